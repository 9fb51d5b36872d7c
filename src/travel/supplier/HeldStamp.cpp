/*
 * Compares a header row the caller has already read with the stamp its window kept, and words the
 * refusal when the two no longer agree. Neither function reads the database, so the answer is only
 * as current as the row passed in.
 */
#include "travel/supplier/HeldStamp.h"

namespace tarvik::travel::supplier {

std::optional<StaleHeld> staleHeld(const std::optional<platform::Row> &stored, qint64 stamp) {
    if (!stored)
        return StaleHeld::Deleted;
    // Tested before the stamp because reconciling can move that too: a document loaded at stamp 3
    // and since reconciled at stamp 4 reports Reconciled, not Changed.
    if (stored->text(QStringLiteral("SELC")).trimmed() == QLatin1String("R"))
        return StaleHeld::Reconciled;
    if (stored->integer(QStringLiteral("STAMP")) != stamp)
        return StaleHeld::Changed;
    return std::nullopt;
}

QString staleHeldText(const QString &document, qint64 number, StaleHeld why, const char *nothing) {
    const QString what = why == StaleHeld::Deleted      ? QStringLiteral("deleted")
                         : why == StaleHeld::Reconciled ? QStringLiteral("reconciled")
                                                        : QStringLiteral("changed");
    QString text = QStringLiteral("%1 %2 was %3 by another user after it was loaded; nothing was "
                                  "%4.")
                       .arg(document)
                       .arg(number)
                       .arg(what, QString::fromLatin1(nothing));
    if (why == StaleHeld::Changed)
        text += QStringLiteral(" Please load the %1 again.").arg(document.toLower());
    return text;
}

} // namespace tarvik::travel::supplier
