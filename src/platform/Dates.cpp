#include "platform/Dates.h"

#include <QDateTime>
#include <QRegularExpression>
#include <array>

namespace tarvik::platform::dates {

namespace {
constexpr std::array<const char *, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

QString monthAbbrev(int month) {
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(kMonths[month - 1]);
}

QString toDisplay(const QDate &date) {
    if (!date.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(monthAbbrev(date.month()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QDate parseDisplay(const QString &text) {
    const QString t = text.trimmed();
    static const QRegularExpression display(
        QStringLiteral("^(\\d{1,2})[/\\-. ]([A-Za-z]{3})[/\\-. ](\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    if (auto m = display.match(t); m.hasMatch()) {
        const QString mon = m.captured(2);
        for (int i = 0; i < 12; ++i) {
            if (mon.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0)
                return QDate(m.captured(3).toInt(), i + 1, m.captured(1).toInt());
        }
        return {};
    }
    if (auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

QString toIso(const QDate &date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QVariant toVariant(const QDate &date) {
    if (!date.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return QVariant(toIso(date));
}

QDate fromVariant(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        return parseDisplay(value.toString());
    }
}

} // namespace tarvik::platform::dates
