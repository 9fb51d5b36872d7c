/*
 * Holds the decisions of the ledger and schedule selection dialog, keyed by a mode string.
 * modeCaptions and rangeLookup turn the mode into texts and SQL and touch no shared state.
 * ledgerOk is the part that acts: it records the opening choice in the run-time state, has
 * choosePeriod read the date boxes, and lends the chosen period to that state while the ledger
 * callback runs.
 */
#include "reports/books/LedgerSelection.h"

#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "platform/Dates.h"

namespace tarvik::reports::books {

namespace {

// The blanks widen the two columns; < aligns them left.
QString heading(const QString &first) {
    return QStringLiteral("<") + first + QString(61, QLatin1Char(' ')) + QStringLiteral("|<Code") +
           QString(31, QLatin1Char(' ')) + QStringLiteral("|");
}

// The inner joins leave out a party whose account, or whose account's group, is missing. Kind 0
// selects customers and 1 suppliers. The party's own code comes fifth; the other modes repeat a
// code to return five columns as well.
QString partySql(const QString &table, int kind) {
    return QStringLiteral(
               "SELECT %1.PRTYNAME, %1.PRTYUSRCODE, QEL0011.ACGRPCODE, %1.NACCODE, %1.PRTYCODE "
               "FROM QEL0010 INNER JOIN (%1 INNER JOIN QEL0011 ON %1.NACCODE = QEL0011.NACCODE) "
               "ON QEL0010.ACGRPCODE = QEL0011.ACGRPCODE WHERE PRTYCUSTORSUPP=%2 ;")
        .arg(table)
        .arg(kind);
}

} // namespace

// The comparison is exact, case included.
std::optional<ModeCaptions> modeCaptions(const QString &mode) {
    if (mode == QLatin1String("General"))
        return ModeCaptions{QStringLiteral("General Ledger"),
                            QStringLiteral("Select Accounts Name")};
    if (mode == QLatin1String("CustLedger"))
        return ModeCaptions{QStringLiteral("Customer Ledger"), QStringLiteral("Select Party Name")};
    if (mode == QLatin1String("SuppLedger"))
        return ModeCaptions{QStringLiteral("Supplier Ledger"), QStringLiteral("Select Party Name")};
    if (mode == QLatin1String("Schedule"))
        return ModeCaptions{QStringLiteral("Schedule Register"),
                            QStringLiteral("Select Account Group ")};
    return std::nullopt;
}

std::optional<RangeLookup> rangeLookup(const QString &mode, int index, bool extCustomer) {
    // The suffix keeps the two ends of the range apart: "Ledger" for the first, "Ledger1" for the
    // last. An index other than 1 counts as the first.
    const QString suffix = index == 1 ? QStringLiteral("1") : QString();
    if (mode == QLatin1String("General"))
        return RangeLookup{
            // Accounts of type 'BN' are not offered, nor are those with a NULL type, since SQL's
            // <> is not true for NULL.
            QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                           "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE "
                           "QEL0011.NATYPE<>'BN' ORDER BY QEL0011.NACCUSRCODE;"),
            heading(QStringLiteral("Account Name")), QStringLiteral("Ledger") + suffix};
    if (mode == QLatin1String("Schedule"))
        return RangeLookup{
            QStringLiteral("SELECT QEL0010.ACGRPNAME, QEL0010.ACGRPUSRCODE, QEL0010.ACGRPCODE,"
                           "QEL0010.ACGRPCODE,QEL0010.ACGRPCODE FROM QEL0010 ORDER BY ACGRPNAME") +
                (index == 1 ? QStringLiteral(" ;") : QStringLiteral(";")),
            heading(QStringLiteral("A/c Group Name")), QStringLiteral("Schedule") + suffix};
    if (mode == QLatin1String("CustLedger"))
        return RangeLookup{
            partySql(extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002"), 0),
            heading(QStringLiteral("PartyName")), QStringLiteral("CustLedger") + suffix};
    if (mode == QLatin1String("SuppLedger"))
        return RangeLookup{partySql(QStringLiteral("QEL0002"), 1),
                           heading(QStringLiteral("PartyName")),
                           QStringLiteral("SuppLedger") + suffix};
    return std::nullopt;
}

PeriodChoice choosePeriod(const QString &fromText, const QString &toText, const QDate &from,
                          const QDate &to) {
    PeriodChoice c{from, to, {}};
    // Each box is paired with the bound it may replace. A blank "from" with a valid "to" changes
    // the end alone.
    for (auto [text, bound] : {std::pair{&fromText, &c.from}, std::pair{&toText, &c.to}}) {
        if (text->trimmed().isEmpty())
            continue;
        const QDate d = core::parseDateText(text->trimmed());
        // Returns the bounds as passed in, so a good first date is dropped when the second is
        // refused.
        if (!d.isValid())
            return {from, to, InvalidDateMessage};
        *bound = d;
    }
    return c;
}

QString ledgerOk(const QString &mode, bool withOpening, const QString &fromText,
                 const QString &toText, const LedgerOkActions &actions) {
    auto &s = core::rt();
    // Set before the mode and the dates are looked at, so it stays changed even when a date is
    // refused.
    s.vbWithOpening = withOpening;
    if (mode == QLatin1String("Schedule")) {
        // Calling an empty std::function throws, hence the test.
        if (actions.showRegister)
            actions.showRegister();
        return {};
    }
    if (mode != QLatin1String("General") && mode != QLatin1String("CustLedger") &&
        mode != QLatin1String("SuppLedger"))
        return {};
    const PeriodChoice period = choosePeriod(fromText, toText, s.vdReportFrom, s.vdReportTo);
    if (!period.error.isEmpty())
        return period.error;
    // The period holds only while the ledger is built; every later report sees the old one.
    struct Restore {
        QDate from, to;
        // Runs on every way out of the function, an exception from showLedger included.
        ~Restore() {
            core::rt().vdReportFrom = from;
            core::rt().vdReportTo = to;
        }
    } restore{s.vdReportFrom, s.vdReportTo};
    // Must follow the making of `restore`, which would otherwise save the new dates as the old
    // ones. showLedger has to read the period before it returns.
    s.vdReportFrom = period.from;
    s.vdReportTo = period.to;
    if (actions.showLedger)
        actions.showLedger();
    return {};
}

} // namespace tarvik::reports::books
