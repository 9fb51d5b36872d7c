/*
 * Fills in the template name, parameter texts and display switches for two closing trial balance
 * prints. The period print also brings its own query with bound dates, while the instant one sets
 * no statement.
 */
#include "reports/final/FinalAccountPrints.h"

#include "platform/Dates.h"
#include "platform/Dialect.h"

namespace tarvik::reports::final {

using platform::dates::toDisplay;

namespace {

engine::TemplatePrint hubPrint() {
    engine::TemplatePrint p;
    p.displaySwitches = {true, true, true, false};
    return p;
}

} // namespace

engine::TemplatePrint closingTrialPrint(const QString &yearId, const QDate &from, const QDate &to) {
    // The year id becomes part of a table name, which can't be bound as a value, so it is checked
    // before any text is built from it.
    platform::dialect::checkYearId(yearId);
    engine::TemplatePrint p = hubPrint();
    p.fileName = yearId == QLatin1String("2005")
                     ? QStringLiteral("crptClsTrial.rpt")
                     : QStringLiteral("crptClsTrial_%1.rpt").arg(yearId);
    // BETWEEN takes in both end dates, and the values are bound in the order from, to.
    p.statement = engine::ReportStatement{
        QStringLiteral("SELECT QEL0011.NACCODE, QEL0011.NACCUSRCODE, QEL0011.NANAME, L.VRDATE, "
                       "L.DRAMT, L.CRAMT FROM QEL0013_%1 L INNER JOIN QEL0011 ON "
                       "L.NACCODE = QEL0011.NACCODE WHERE L.VRDATE BETWEEN ? AND ? "
                       "ORDER BY QEL0011.NACCODE, L.VRDATE")
            .arg(yearId),
        {platform::dates::toVariant(from), platform::dates::toVariant(to)}};
    p.parameterFields[1] = QStringLiteral("Frm; ") + toDisplay(from) + QStringLiteral(";true");
    p.parameterFields[2] = QStringLiteral("To; ") + toDisplay(to) + QStringLiteral(";true");
    return p;
}

engine::TemplatePrint instantClosingTrialPrint(const QDate &yearEnd) {
    engine::TemplatePrint p = hubPrint();
    p.fileName = QStringLiteral("crptInstClsTrial.rpt");
    // Only index 2 is set here; index 1, the start date in the period print, stays out.
    p.parameterFields[2] = QStringLiteral("Date; ") + toDisplay(yearEnd) + QStringLiteral(";true");
    return p;
}

} // namespace tarvik::reports::final
