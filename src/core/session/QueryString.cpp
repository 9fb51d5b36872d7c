/*
 * Keeps a parameter string both as text and as parsed pairs, which are brought into line only by
 * Init. setQuery calls it at once; after Add, Item does not see the new key until Init runs.
 */
#include "core/session/QueryString.h"

#include "platform/Errors.h"

#include <QStringList>

namespace tarvik::core::inline session {

void QueryString::setQuery(const QString &text) {
    query_ = text;
    Init();
}

void QueryString::Init() {
    pairs_.clear();
    const QStringList parts = query_.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const QStringList pieces = part.split(QLatin1Char('='));
        // Only "key=value" is a pair; an empty key could never be asked for, so it is skipped.
        if (pieces.size() != 2 || pieces[0].isEmpty())
            continue;
        for (const auto &pair : pairs_) {
            if (pair.first.compare(pieces[0], Qt::CaseInsensitive) == 0)
                throw platform::UserError(
                    QStringLiteral("The key %1 appears twice in the parameter string.")
                        .arg(pieces[0]));
        }
        pairs_.emplace_back(pieces[0], pieces[1]);
    }
}

void QueryString::Add(const QString &key, const QString &value) {
    query_ += key + QLatin1Char('=') + value + QLatin1Char(';');
}

QString QueryString::Item(const QString &key) const {
    for (const auto &pair : pairs_) {
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    // A missing key and a key stored with an empty value give the same result.
    return {};
}

} // namespace tarvik::core::inline session
