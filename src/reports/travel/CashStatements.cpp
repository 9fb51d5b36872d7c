/*
 * Turns the choices made for the petty cash, customer sales and card statements into a report
 * template, its parameters and a selection formula. Each print function calls its own formula
 * function first or while filling the print. Petty cash and customer sales return nothing when no
 * condition was chosen, while the card statement can always be printed. Petty cash of 2005 also
 * carries a bound SQL statement, whose conditions must match the formula's.
 */
#include "reports/travel/CashStatements.h"

#include "platform/Dialect.h"
#include "reports/engine/FormulaText.h"

namespace tarvik::reports::travel {

using engine::FormulaText;

namespace {

// Both boxes named with codes give a range; the From box alone one value; anything else nothing.
void codedRange(FormulaText &f, const QString &field, const CodedBox &from, const CodedBox &to) {
    // Codes 5 and 9 give "in 5 To 9", and 5 with an unnamed To box gives "= 5". A To box that is
    // named but has code 0 adds no condition at all; it does not fall back to the From value.
    if (from.named() && to.named() && from.code != 0 && to.code != 0)
        f.add(QStringLiteral("%1 in %2 To %3").arg(field).arg(from.code).arg(to.code));
    else if (from.named() && !to.named() && from.code != 0)
        f.add(QStringLiteral("%1 = %2").arg(field).arg(from.code));
}

// Parameters are numbered from 0 in the order listed, so the order in each caller's list counts. A
// second call on the same print would start at 0 again and replace the first ones.
void addParameters(engine::TemplatePrint &p,
                   std::initializer_list<std::pair<const char *, QString>> fields) {
    int index = 0;
    for (const auto &[name, value] : fields)
        p.parameterFields[index++] = engine::parameterField(QString::fromLatin1(name), value);
}

} // namespace

// The id becomes part of a table name and a file name, which cannot be bound as values, so it is
// checked before use. 2005 gives PCashPay, 2006 gives PCashPay_2006.
QString pettyCashSource(const QString &yearId) {
    platform::dialect::checkYearId(yearId);
    return yearId == QLatin1String("2005") ? QStringLiteral("PCashPay")
                                           : QStringLiteral("PCashPay_") + yearId;
}

QString pettyCashFormula(const PettyCashChoice &c) {
    const QString t = pettyCashSource(c.yearId);
    FormulaText f;
    if (c.dates.both())
        f.dateRange(FormulaText::field(t, QStringLiteral("PDate")), c.dates.from, c.dates.to);
    const QString pid = FormulaText::field(t, QStringLiteral("PID"));
    // A box counts when it has both text and a tag, and the tag is what gets compared. If To has
    // text but no tag, neither branch applies and PID is not restricted.
    if (!c.boxFrom.text.isEmpty() && !c.boxTo.text.isEmpty() && !c.boxFrom.tag.isEmpty() &&
        !c.boxTo.tag.isEmpty())
        f.range(pid, c.boxFrom.tag, c.boxTo.tag);
    else if (!c.boxFrom.text.isEmpty() && c.boxTo.text.isEmpty() && !c.boxFrom.tag.isEmpty())
        f.equals(pid, c.boxFrom.tag);
    codedRange(f, FormulaText::field(t, QStringLiteral("NACCODE")), c.accountFrom, c.accountTo);
    return f.text();
}

std::optional<engine::TemplatePrint> pettyCashPrint(const PettyCashChoice &c) {
    const QString formula = pettyCashFormula(c);
    // An empty formula would select every payment, so nothing is printed. The 2005 statement below
    // relies on this too: past this point at least one condition exists.
    if (formula.trimmed().isEmpty())
        return std::nullopt;
    engine::TemplatePrint p;
    addParameters(p, {{"Header", QStringLiteral("PETTY CASH PAYMENTS")},
                      {"PFrom", c.boxFrom.text},
                      {"PTo", c.boxTo.text},
                      {"DFrom", c.dates.fromText},
                      {"DTo", c.dates.toText},
                      {"AFrom", c.accountFrom.text},
                      {"ATo", c.accountTo.text}});
    p.selectionFormula = formula;
    if (c.yearId == QLatin1String("2005")) {
        // The 2005 template reads its rows under the family's bare name: a statement that
        // carries the formula's conditions, bound, since a statement takes the formula's place.
        QStringList where;
        // Each condition is added together with its values, keeping marks and values in step.
        // Dates plus the single account 40 give "P.PDate BETWEEN ? AND ? AND P.NACCODE = ?" with
        // three values.
        QVariantList values;
        if (c.dates.both()) {
            where << QStringLiteral("P.PDate BETWEEN ? AND ?");
            values << c.dates.from << c.dates.to;
        }
        // These tests repeat those of pettyCashFormula and must change with them; otherwise the
        // 2005 report would choose other rows than its formula says.
        if (!c.boxFrom.text.isEmpty() && !c.boxTo.text.isEmpty() && !c.boxFrom.tag.isEmpty() &&
            !c.boxTo.tag.isEmpty()) {
            where << QStringLiteral("P.PID BETWEEN ? AND ?");
            values << c.boxFrom.tag << c.boxTo.tag;
        } else if (!c.boxFrom.text.isEmpty() && c.boxTo.text.isEmpty() &&
                   !c.boxFrom.tag.isEmpty()) {
            where << QStringLiteral("P.PID = ?");
            values << c.boxFrom.tag;
        }
        // The same rule as codedRange, written out again because the codes are bound here instead
        // of placed in the text.
        if (c.accountFrom.named() && c.accountTo.named() && c.accountFrom.code != 0 &&
            c.accountTo.code != 0) {
            where << QStringLiteral("P.NACCODE BETWEEN ? AND ?");
            values << c.accountFrom.code << c.accountTo.code;
        } else if (c.accountFrom.named() && !c.accountTo.named() && c.accountFrom.code != 0) {
            where << QStringLiteral("P.NACCODE = ?");
            values << c.accountFrom.code;
        }
        // The list after WHERE cannot be empty, since the formula was not and both use the same
        // tests. The left joins keep a payment whose PID or account code has no match, with those
        // names empty.
        p.statement = engine::ReportStatement{
            QStringLiteral("SELECT P.DocNo, P.PID, P.PDate, P.SLNO, P.NACCODE, P.Narr, P.Net, "
                           "P.TaxRate, P.Tax, P.Gross, B.Pettycash, A.NANAME FROM PCashPay_2005 P "
                           "LEFT JOIN QPCAS100 B ON B.PID = P.PID LEFT JOIN QEL0011 A ON "
                           "A.NACCODE = P.NACCODE WHERE ") +
                where.join(QStringLiteral(" AND ")) +
                QStringLiteral(" ORDER BY P.PDate, P.DocNo, P.SLNO"),
            values};
    }
    // The year's source name also picks the template: CrptPCashPay.rpt for 2005,
    // CrptPCashPay_2006.rpt for 2006.
    p.fileName = QStringLiteral("Crpt") + pettyCashSource(c.yearId) + QStringLiteral(".rpt");
    return p;
}

QString customerSalesFormula(const CustomerSalesChoice &c) {
    FormulaText f;
    if (c.dates.both())
        f.dateRange(QStringLiteral("{CustSalesSum.VRDATE}"), c.dates.from, c.dates.to);
    codedRange(f, QStringLiteral("{CustSalesSum.PRTYCODE}"), c.customerFrom, c.customerTo);
    return f.text();
}

std::optional<engine::TemplatePrint> customerSalesPrint(const CustomerSalesChoice &c) {
    const QString formula = customerSalesFormula(c);
    // Without dates or a customer there is no condition, and the caller gets no print instead of a
    // summary of everything.
    if (formula.trimmed().isEmpty())
        return std::nullopt;
    engine::TemplatePrint p;
    addParameters(p, {{"DFrom", c.dates.fromText},
                      {"DTo", c.dates.toText},
                      {"Header", QStringLiteral("Customer Sales Summary")},
                      {"CFrom", c.customerFrom.text},
                      {"CTo", c.customerTo.text}});
    p.selectionFormula = formula;
    p.fileName = QStringLiteral("CustSalesSum.rpt");
    return p;
}

QString cardStatementFormula(const CardStatementChoice &c) {
    FormulaText f;
    if (c.dates.both())
        f.dateRange(QStringLiteral("{CCReStmt.CARDDATE}"), c.dates.from, c.dates.to);
    // The number is used when a processor name is present as well; either one missing leaves all
    // processors in.
    if (!c.processorName.isEmpty() && c.processor != 0)
        f.add(QStringLiteral("{CCReStmt.Cardno} = %1 ").arg(c.processor));
    // Any other entries choice adds no condition, so payments and receipts both appear.
    if (c.entries == CardEntries::Payments)
        f.add(QStringLiteral("{CCReStmt.CREDITVRTYPE} = 51 "));
    else if (c.entries == CardEntries::Receipts)
        f.add(QStringLiteral("{CCReStmt.CREDITVRTYPE} = 50 "));
    // "Not reconciled" is tested as anything but 'Y', which would also let the deleted 'D' entries
    // through; the condition added last takes them out again.
    if (c.state == CardState::NotReconciled)
        f.add(QStringLiteral("{CCReStmt.RECONCILED} <>'Y'"));
    else if (c.state == CardState::Reconciled)
        f.add(QStringLiteral("{CCReStmt.RECONCILED} ='Y'"));
    // Entries deleted with their voucher never show.
    f.add(QStringLiteral("{CCReStmt.RECONCILED} <>'D'"));
    return f.text();
}

// There is no empty case here, because the formula always holds at least the condition on deleted
// entries. With nothing chosen, the statement covers every other entry.
engine::TemplatePrint cardStatementPrint(const CardStatementChoice &c) {
    engine::TemplatePrint p;
    addParameters(p, {{"DFrom", c.dates.fromText},
                      {"DTo", c.dates.toText},
                      {"PDQName", c.processorName},
                      {"VrType", c.entriesText}});
    p.selectionFormula = cardStatementFormula(c);
    p.fileName = QStringLiteral("CCReStmt.rpt");
    return p;
}

} // namespace tarvik::reports::travel
