/*
 * Turns staged day-and-month, clock and amount values into texts and dates for the folder window.
 * The functions share no state and work on their arguments alone. Unusable input gives a fallback
 * instead of an error: the reference date for an unreadable day and month, empty text for a rate
 * over a zero fare.
 */
#include "travel/import/retrieve/StagedConversions.h"

#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Rounding.h"

namespace tarvik::travel::import::retrieve {

QDate dayMonthOn(const QString &staged, const QDate &reference) {
    const QString text = staged.trimmed();
    if (text.size() < 5)
        return reference;
    bool dayOk = false;
    const int day = text.left(2).toInt(&dayOk);
    // Day and month are read from the two ends, so "05 JAN" works like "05JAN", while "05JAN24"
    // ends in "N24" and falls back to the reference.
    const QString month = text.right(3);
    int monthNo = 0;
    for (int m = 1; m <= 12 && monthNo == 0; ++m)
        if (platform::dates::monthAbbrev(m).compare(month, Qt::CaseInsensitive) == 0)
            monthNo = m;
    if (!dayOk || monthNo == 0)
        return reference;
    // Only months are compared: against 20 December 2023, "05JAN" becomes 5 January 2024, but
    // "05DEC" stays in 2023.
    const int year = reference.year() + (monthNo < reference.month() ? 1 : 0);
    const QDate date(year, monthNo, day);
    return date.isValid() ? date : reference;
}

QString fourDigitTime(const QString &staged) {
    const qint64 value = qint64(core::leadingNumber(staged.trimmed()));
    return QString::number(value).rightJustified(4, QLatin1Char('0'));
}

QString flightDuration(const QString &staged) {
    const QString text = staged.trimmed().rightJustified(4, QLatin1Char(' '));
    return text.left(2) + QLatin1Char('.') + text.right(2);
}

QString twelveHourTime(const QString &staged) {
    if (staged.isEmpty())
        return {};
    const bool afternoon = staged.endsWith(QLatin1Char('P'), Qt::CaseInsensitive);
    // The last character is dropped whatever it is: "1215A" leaves "1215" and becomes "0015".
    const QString digits = staged.left(staged.size() - 1);
    const QString minutes = digits.right(2);
    QString hour = digits.left(qMax<qsizetype>(0, digits.size() - 2));
    const int hourNo = hour.trimmed().toInt();
    if (afternoon && hourNo >= 1 && hourNo <= 11)
        hour = QString::number(hourNo + 12);
    else if (!afternoon && hourNo == 12)
        hour = QStringLiteral("00");
    return hour + minutes;
}

QString exchangeRateText(platform::Money home, platform::Money fare) {
    if (fare.isZero())
        return {};
    // Five decimals of home / fare, in whole hundred-thousandths.
    const __int128 quotient =
        platform::roundedQuotient(__int128(home.units()) * 100000, fare.units());
    const auto magnitude = [](__int128 v) { return v < 0 ? -v : v; };
    // The sign is kept apart because a quotient of -50000 has whole part 0, which would lose it;
    // the result is "-0.50000".
    const bool negative = quotient < 0;
    const qint64 whole = qint64(magnitude(quotient) / 100000);
    const qint64 fraction = qint64(magnitude(quotient) % 100000);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(whole) +
           QLatin1Char('.') + QString::number(fraction).rightJustified(5, QLatin1Char('0'));
}

QString plainNumber(platform::Money amount) {
    return amount.toPlainText();
}

} // namespace tarvik::travel::import::retrieve
