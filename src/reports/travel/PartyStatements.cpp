/*
 * Builds the customer and supplier statements from the same kind of choice. The customer's becomes
 * a bound SQL statement over CustStmt, the supplier's a selection formula over SuppStmt. Both
 * first build their condition, since an empty one is a reason for refusal, and only then fill the
 * parameters and pick the template. The open-balance test is put in front afterwards, so it never
 * counts as a criterion. For ageing headings both read their lines through ageingLines.
 */
#include "reports/travel/PartyStatements.h"

#include "platform/Dates.h"
#include "reports/engine/FormulaText.h"

namespace tarvik::reports::travel {

using engine::FormulaText;

namespace {

// Which of the folder and party pieces a choice gives.
struct Ranges {
    // At most one folder flag and one party flag is set; with neither of a pair set, that piece is
    // left out.
    bool folderRange = false, oneFolder = false, partyRange = false, oneParty = false;
};

// Folder "120" with an empty To is one folder, and so is "120" to "abc", as text without a leading
// number counts as blank. A To without a From gives nothing. Parties are stricter: a To name typed
// without a pick has a name but no code, so it blocks both the range and the single party.
Ranges rangesOf(const StatementChoice &c) {
    const bool folderFrom = leadingNumber(c.folderFrom) != 0;
    const bool folderTo = leadingNumber(c.folderTo) != 0;
    const bool partyRange =
        c.partyFrom.named() && c.partyTo.named() && c.partyFrom.code && c.partyTo.code;
    return {.folderRange = folderFrom && folderTo,
            .oneFolder = folderFrom && !folderTo,
            .partyRange = partyRange,
            .oneParty =
                !partyRange && c.partyFrom.named() && !c.partyTo.named() && c.partyFrom.code != 0};
}

QString statementFile(const QString &family, const StatementChoice &c, const char *ageingHeading) {
    return family + (c.summary ? QStringLiteral("Summary") : QString()) +
           (c.heading == QLatin1String(ageingHeading) ? QStringLiteral("Ageing") : QString()) +
           QStringLiteral(".rpt");
}

// Parameters 0 to 8, the supplier's names in the customer slots.
void statementParameters(engine::TemplatePrint &p, const StatementChoice &c) {
    // The position in this list is the parameter's number, so a new entry in the middle would
    // shift those after it, and a tenth would collide with ShowPass in slot 9. The ageing date
    // goes out twice, as AgedDt and AgedAsOn.
    const std::pair<const char *, QString> fields[] = {
        {"AgedDt", c.agedText},    {"DateF", c.dates.fromText}, {"DateT", c.dates.toText},
        {"FolF", c.folderFrom},    {"FolT", c.folderTo},        {"CustF", c.partyFrom.text},
        {"CustT", c.partyTo.text}, {"AgedAsOn", c.agedText},    {"VrType", c.voucherType.text},
    };
    int index = 0;
    for (const auto &[name, value] : fields)
        p.parameterFields[index++] = engine::parameterField(QString::fromLatin1(name), value);
}

// An empty result means the print may go ahead. The ageing date is asked for first and under every
// heading, not just the ageing ones.
QString refusalOf(const StatementChoice &c, bool emptyCondition) {
    if (c.agedText.isEmpty())
        return EnterAgeingDate;
    return emptyCondition ? EnterCriteria : QString();
}

// Both texts begin with a space because they are glued straight onto the condition.
QString customerOrder(const StatementChoice &c) {
    return c.summary ? QStringLiteral(" ORDER BY CustStmt.PRTYNAME")
                     : QStringLiteral(" ORDER BY CustStmt.PRTYNAME, CustStmt.SO1, CustStmt.SO2, "
                                      "CustStmt.SO3, CustStmt.SO4, CustStmt.VRDATE");
}

// The statement view's lines with each open balance in the age bucket its date falls in, aged as
// on the chosen date: 0-30, 31-60, 61-90 and over 90 days. Both ageing reports read these.
engine::ReportStatement ageingLines(const QString &view, const QDate &aged) {
    // Aged on 31 March 2006 the limits are 1 March, 30 January and 31 December 2005, so a line of
    // 15 February falls in AGE60. AGE30 has no upper limit and also takes lines dated after the
    // ageing date. The six values follow the question marks from left to right, each limit closing
    // one bucket and opening the next.
    const QDate d30 = aged.addDays(-30), d60 = aged.addDays(-60), d90 = aged.addDays(-90);
    // A line exactly 30 days old is still in 0-30, one 31 days old in 31-60.
    return {QStringLiteral("select %1.*, CASE WHEN %1.VRDATE >= ? THEN %1.BALANCE ELSE 0 END AS "
                           "AGE30, CASE WHEN %1.VRDATE < ? AND %1.VRDATE >= ? THEN %1.BALANCE "
                           "ELSE 0 END AS AGE60, CASE WHEN %1.VRDATE < ? AND %1.VRDATE >= ? THEN "
                           "%1.BALANCE ELSE 0 END AS AGE90, CASE WHEN %1.VRDATE < ? THEN "
                           "%1.BALANCE ELSE 0 END AS AGEOVER90 from %1")
                .arg(view),
            {d30, d30, d60, d60, d90, d90}};
}

// Ends in "and", so a condition has to follow; customerStatementPrint has refused an empty one
// before it gets here.
QString balanceFilter(const StatementChoice &c) {
    return c.alreadyPaid ? QString() : QStringLiteral("CustStmt.BALANCE <> 0 and ");
}

} // namespace

// Each piece is given twice, with placeholders and with its values pasted in. The two wordings
// have to be changed together, or customerStatementLegacyQuery no longer describes the same
// selection.
BoundCondition customerStatementCondition(const StatementChoice &c) {
    BoundCondition w;
    const Ranges r = rangesOf(c);
    if (c.dates.both())
        w.add(QStringLiteral("(CustStmt.VRDATE BETWEEN ? AND ?)"), {c.dates.from, c.dates.to},
              QStringLiteral("(CustStmt.VRDATE between '%1' and '%2')")
                  .arg(platform::dates::toDisplay(c.dates.from),
                       platform::dates::toDisplay(c.dates.to)));
    // The folder numbers are bound as typed, not as the numbers rangesOf tested.
    if (r.folderRange)
        w.add(QStringLiteral("CustStmt.FOLDERNO BETWEEN ? AND ?"), {c.folderFrom, c.folderTo},
              QStringLiteral("CustStmt.FOLDERNO between '%1' and '%2'")
                  .arg(legacyQuoted(c.folderFrom), legacyQuoted(c.folderTo)));
    else if (r.oneFolder)
        w.add(QStringLiteral("CustStmt.FOLDERNO = ?"), {c.folderFrom},
              QStringLiteral("CustStmt.FOLDERNO = '%1' ").arg(legacyQuoted(c.folderFrom)));
    // Both ends are included and are not swapped: codes 7 to 12 take in 7 and 12, while 12 to 7
    // matches nothing.
    if (r.partyRange)
        w.add(QStringLiteral("CustStmt.PRTYCODE BETWEEN ? AND ?"),
              {c.partyFrom.code, c.partyTo.code},
              QStringLiteral("CustStmt.PRTYCODE between %1 and %2")
                  .arg(c.partyFrom.code)
                  .arg(c.partyTo.code));
    else if (r.oneParty)
        w.add(QStringLiteral("CustStmt.PRTYCODE = ?"), {c.partyFrom.code},
              QStringLiteral("CustStmt.PRTYCODE = %1 ").arg(c.partyFrom.code));
    if (c.voucherType.named())
        w.add(QStringLiteral("CustStmt.VRTYPE = ?"), {c.voucherType.code},
              QStringLiteral("CustStmt.VRTYPE = %1").arg(c.voucherType.code));
    return w;
}

StatementOutcome customerStatementPrint(const StatementChoice &c) {
    const BoundCondition w = customerStatementCondition(c);
    StatementOutcome out;
    out.refusal = refusalOf(c, w.isEmpty());
    if (!out.refusal.isEmpty())
        return out;
    engine::TemplatePrint &p = out.print;
    statementParameters(p, c);
    // Slot 9 belongs to the customer statement alone and follows the nine shared ones.
    p.parameterFields[9] = engine::parameterField(
        QStringLiteral("ShowPass"), c.showPassengers ? QStringLiteral("1") : QStringLiteral("0"));
    QString select = QStringLiteral("select * from CustStmt where ");
    QVariantList values;
    const QDate aged = platform::dates::parseDisplay(c.agedText);
    // "Ageing" anywhere in the heading is enough, which covers both the ageing report and the
    // outstanding statement with ageing. If the text gives no valid date, the plain select stays
    // and the rows have no AGE columns.
    if (c.heading.contains(QLatin1String("Ageing")) && aged.isValid()) {
        // The ageing templates sum each line's open amount into the month it falls in.
        const engine::ReportStatement lines = ageingLines(QStringLiteral("CustStmt"), aged);
        select = lines.sql + QStringLiteral(" where ");
        values = lines.values;
    }
    // The ageing limits stand in the select list, ahead of the WHERE, so their values must come
    // before the condition's. The balance test binds nothing.
    p.statement = engine::ReportStatement{select + balanceFilter(c) + w.sql() + customerOrder(c),
                                          values + w.values};
    // The outstanding statement with ageing has one template whether or not a summary is asked
    // for; the summary choice then changes only the row order.
    p.fileName = c.heading == QLatin1String("Customer Outstanding With Ageing")
                     ? QStringLiteral("CustStmtOutstandingWithAgeing.rpt")
                     : statementFile(QStringLiteral("CustStmt"), c, "Customer Ageing Report");
    return out;
}

// Starts from the plain select under every heading, so the age buckets do not appear here.
QString customerStatementLegacyQuery(const StatementChoice &c) {
    return QStringLiteral("select * from CustStmt where ") + balanceFilter(c) +
           customerStatementCondition(c).legacy() + customerOrder(c);
}

// Follows customerStatementCondition piece by piece in formula syntax, so a change to one
// selection usually concerns the other. It carries no row order.
QString supplierStatementFormula(const StatementChoice &c) {
    FormulaText f;
    const Ranges r = rangesOf(c);
    if (c.dates.both())
        f.dateRange(QStringLiteral("{SuppStmt.VRDATE}"), c.dates.from, c.dates.to);
    if (r.folderRange)
        f.range(QStringLiteral("{SuppStmt.FOLDERNO}"), c.folderFrom, c.folderTo);
    else if (r.oneFolder)
        f.add(QStringLiteral("{SuppStmt.FOLDERNO} = ") + FormulaText::quoted(c.folderFrom) +
              QLatin1Char(' '));
    if (r.partyRange)
        f.range(QStringLiteral("{SuppStmt.PRTYCODE}"), c.partyFrom.code, c.partyTo.code);
    else if (r.oneParty)
        f.add(QStringLiteral("{SuppStmt.PRTYCODE} = %1 ").arg(c.partyFrom.code));
    if (c.voucherType.named())
        f.add(QStringLiteral("{SuppStmt.VRTYPE} = %1").arg(c.voucherType.code));
    return f.text();
}

StatementOutcome supplierStatementPrint(const StatementChoice &c) {
    const QString condition = supplierStatementFormula(c);
    StatementOutcome out;
    out.refusal = refusalOf(c, condition.isEmpty());
    if (!out.refusal.isEmpty())
        return out;
    engine::TemplatePrint &p = out.print;
    statementParameters(p, c);
    // Added only after the refusal test has seen the bare condition; otherwise the balance test
    // alone would pass as a criterion.
    p.selectionFormula =
        (c.alreadyPaid ? QString() : QStringLiteral("{SuppStmt.BALANCE} <> 0.00 and ")) + condition;
    p.fileName = statementFile(QStringLiteral("SuppStmt"), c, "Supplier Ageing Report");
    // The ageing report reads the lines with their age buckets, as the customer's does; the
    // formula then selects among them.
    const QDate aged = platform::dates::parseDisplay(c.agedText);
    // These lines come without a WHERE, so the chosen ranges and the balance test rest wholly on
    // the formula set above.
    if (c.heading == QLatin1String("Supplier Ageing Report") && aged.isValid())
        p.statement = ageingLines(QStringLiteral("SuppStmt"), aged);
    return out;
}

} // namespace tarvik::reports::travel
