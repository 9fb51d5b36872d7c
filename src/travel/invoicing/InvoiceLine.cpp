/*
 * Turns a folder's priced lines into the text rows of the invoice list and answers questions about
 * them. loadInvoiceLines reads the rows in one statement and formats their amounts as text; the
 * amount methods parse that text back whenever a sum or a save needs a number, so the text is the
 * working value. The column numbers depend on the window, and `column` resolves them through one
 * shared table. isChargeable decides which lines may enter the sums.
 */
#include "travel/invoicing/InvoiceLine.h"

#include "core/session/TextFormat.h"

namespace tarvik::travel::invoicing {

using platform::Money;

// Both layouts are built once and live until the program ends, so callers may keep the reference.
// The package layout puts its two extra columns at 14 and 15, which moves each later column up by
// two: `comonly` is 14 in the travel list and 16 in the package list.
const InvoiceColumns &invoiceColumns(InvoiceWindowKind kind) {
    static const InvoiceColumns travel;
    static const InvoiceColumns package = [] {
        InvoiceColumns c;
        c.sellAsLoaded = 14;
        c.commissionAsLoaded = 15;
        c.comonly = 16;
        c.paymode = 17;
        c.buyTaxNo = 18;
        c.buyTaxRate = 19;
        c.pid = 20;
        c.pname = 21;
        c.ptype = 22;
        c.airid = 23;
        c.arrivalPoint = 24;
        c.agentCommission = 25;
        c.count = 26;
        return c;
    }();
    return kind == InvoiceWindowKind::Travel ? travel : package;
}

namespace {

// The member holding column n of the window's list; nullptr for a number it does not have.
template <typename Line> auto *columnField(Line &line, int n, InvoiceWindowKind kind) {
    using C = InvoiceColumns;
    const InvoiceColumns &c = invoiceColumns(kind);
    // Columns 0 to 13 are compile-time constants shared by both windows and can be case labels;
    // the later ones are runtime values of the layout and need the table below.
    switch (n) {
    case C::Type:
        return &line.type;
    case C::Description:
        return &line.description;
    case C::Buy:
        return &line.buy;
    case C::Commission:
        return &line.commission;
    case C::Sell:
        return &line.sell;
    case C::LineVat:
        return &line.lineVat;
    case C::Payable:
        return &line.payable;
    case C::ItemNo:
        return &line.itemNo;
    case C::State:
        return &line.state;
    case C::Product:
        return &line.product;
    case C::TaxNo:
        return &line.taxNo;
    case C::SalesAccount:
        return &line.salesAccount;
    case C::SalesVatRate:
        return &line.salesVatRate;
    case C::Supplier:
        return &line.supplier;
    default:
        break;
    }
    // The pointer type follows the constness of `line`, so the one template serves const and
    // mutable lines. A new working column needs an entry here as well as a number in both layouts.
    const std::pair<int, decltype(&line.type)> rest[] = {
        {c.sellAsLoaded, &line.sellAsLoaded},
        {c.commissionAsLoaded, &line.commissionAsLoaded},
        {c.comonly, &line.comonly},
        {c.paymode, &line.paymode},
        {c.buyTaxNo, &line.buyTaxNo},
        {c.buyTaxRate, &line.buyTaxRate},
        {c.pid, &line.pid},
        {c.pname, &line.pname},
        {c.ptype, &line.ptype},
        {c.airid, &line.airid},
        {c.arrivalPoint, &line.arrivalPoint},
        {c.agentCommission, &line.agentCommission}};
    // The same number can mean different members: 16 finds `buyTaxNo` for the travel window and
    // `comonly` for the package window, while 24 finds nothing in the travel list and
    // `arrivalPoint` in the package list.
    for (const auto &[number, field] : rest)
        if (number == n)
            return field;
    // The null is cast because every return must deduce the same pointer type; a bare nullptr
    // would not compile.
    return decltype(&line.type)(nullptr);
}

} // namespace

QString InvoiceLine::column(int n, InvoiceWindowKind kind) const {
    const QString *field = columnField(*this, n, kind);
    return field ? *field : QString();
}

Money InvoiceLine::buyAmount() const {
    return core::leadingAmount(buy);
}
Money InvoiceLine::commissionAmount() const {
    return core::leadingAmount(commission);
}
Money InvoiceLine::sellAmount() const {
    return core::leadingAmount(sell);
}
Money InvoiceLine::vatAmount() const {
    return core::leadingAmount(lineVat);
}
Money InvoiceLine::payableAmount() const {
    return core::leadingAmount(payable);
}
qint64 InvoiceLine::productCode() const {
    return qint64(core::leadingNumber(product));
}

// The comparisons are exact, so case and stray blanks matter. A "D" line is refused in the travel
// window but stays chargeable in the package window unless the customer pays the supplier.
bool InvoiceLine::isChargeable(InvoiceWindowKind kind) const {
    if (comonly == QLatin1String("C"))
        return false;
    if (kind == InvoiceWindowKind::Travel && comonly == QLatin1String("D"))
        return false;
    return !isCustomerPaid(paymode);
}

qint64 codeOf(const QString &text) {
    return qint64(core::leadingNumber(text));
}

bool isCustomerPaid(const QString &paymode) {
    return paymode == QLatin1String("Customer Paid") ||
           paymode == QLatin1String("Customer Pay Locally");
}

// The left joins keep a line whose product or VAT code is not on file; its looked-up columns are
// then null. Each join has to match at most one row, or the line would come back twice. The buy
// code's CASE is written twice because a select alias can't be used in a join condition, and both
// copies must stay the same.
std::vector<InvoiceLine> loadInvoiceLines(const platform::Db &db, const QString &folderNo) {
    // The buy VAT code: an invoiced line falls back on its sales code, an open one on code 1.
    static const QString sql = QStringLiteral(
        "SELECT p.TYPE, p.DESCRIPTION, p.BUYAMT, p.COMMAMT, p.SELLAMT, p.VAT, p.PAYABLEAMT, "
        "p.ITEMNO, p.INVOICED, p.PMCODE, p.TAXNO, p.SUPPPRTYCODE, p.COMONLY, p.PAYMODE, p.PID, "
        "p.PName, p.PTYPE, p.AIRID, p.ARRIVALPT, p.PACKDES, p.SLNO, q.PMCODE AS FOUNDPRODUCT, "
        "q.PMNACCODE, q.TAXRATE AS PRODUCTRATE, s.TAXRATE AS SALESRATE, b.TAXNO AS BUYCODE, "
        "b.TAXRATE AS BUYRATE, CASE WHEN p.INVOICED = 'Y' THEN COALESCE(p.BUYTAXNO, p.TAXNO) "
        "ELSE COALESCE(p.BUYTAXNO, 1) END AS BUYTAXCODE "
        "FROM FolderPriceDetails p "
        "LEFT JOIN QEL0004 q ON q.PMCODE = p.PMCODE "
        "LEFT JOIN QEL0012 s ON s.TAXNO = p.TAXNO "
        "LEFT JOIN QEL0012 b ON b.TAXNO = CASE WHEN p.INVOICED = 'Y' "
        "THEN COALESCE(p.BUYTAXNO, p.TAXNO) ELSE COALESCE(p.BUYTAXNO, 1) END "
        "WHERE p.FOLDERNO = ? ORDER BY p.ITEMNO");
    std::vector<InvoiceLine> lines;
    for (const platform::Row &r : db.rows(sql, {folderNo})) {
        InvoiceLine l;
        l.type = r.text(QStringLiteral("TYPE"));
        l.description = r.text(QStringLiteral("DESCRIPTION"));
        l.buy = amountText(r.money(QStringLiteral("BUYAMT")));
        l.commission = amountText(r.money(QStringLiteral("COMMAMT")));
        l.sell = amountText(r.money(QStringLiteral("SELLAMT")));
        l.lineVat = amountText(r.money(QStringLiteral("VAT")));
        const Money payable = r.money(QStringLiteral("PAYABLEAMT"));
        l.payable = payable > Money() ? amountText(payable) : QString();
        l.itemNo = QString::number(r.integer(QStringLiteral("ITEMNO")));
        // The trimmed copy keeps what the database said, even after the window blanks `state` for
        // a refund.
        l.storedState = r.text(QStringLiteral("INVOICED")).trimmed();
        l.state = r.text(QStringLiteral("INVOICED"));
        l.product = QString::number(r.integer(QStringLiteral("PMCODE")));
        l.taxNo = QString::number(r.integer(QStringLiteral("TAXNO")));
        Money rate = r.money(QStringLiteral("SALESRATE"));
        // FOUNDPRODUCT is the joined product's own key, so it is null exactly when the product is
        // unknown; the sales account then stays empty and the rate remains that of the sales VAT
        // code.
        if (!r.isNull(QStringLiteral("FOUNDPRODUCT"))) {
            l.salesAccount = QString::number(r.integer(QStringLiteral("PMNACCODE")));
            const Money productRate = r.money(QStringLiteral("PRODUCTRATE"));
            // A product's own rate wins over the sales code's unless it is zero: code 20 and
            // product 5 give 5, code 20 and product 0 give 20.
            if (!productRate.isZero())
                rate = productRate;
        }
        l.salesVatRate = rate.toPlainText();
        l.supplier = QString::number(r.integer(QStringLiteral("SUPPPRTYCODE")));
        // Snapshots of the loaded texts, taken after `sell` and `commission` are set. They are
        // filled for both windows, though only the package layout gives them a column.
        l.sellAsLoaded = l.sell;
        l.commissionAsLoaded = l.commission;
        l.comonly = r.text(QStringLiteral("COMONLY"));
        l.paymode = r.text(QStringLiteral("PAYMODE"));
        l.buyTaxNo = QString::number(r.integer(QStringLiteral("BUYTAXCODE")));
        // Tests the joined key and not the rate, so a code that exists with a zero rate still
        // yields a text and differs from a missing code.
        if (!r.isNull(QStringLiteral("BUYCODE")))
            l.buyTaxRate = r.money(QStringLiteral("BUYRATE")).toPlainText();
        l.pid = r.text(QStringLiteral("PID"));
        l.pname = r.text(QStringLiteral("PName"));
        l.ptype = r.text(QStringLiteral("PTYPE"));
        l.airid = r.text(QStringLiteral("AIRID"));
        l.arrivalPoint = r.text(QStringLiteral("ARRIVALPT"));
        l.packageDescription = r.text(QStringLiteral("PACKDES"));
        l.slno = r.integer(QStringLiteral("SLNO"));
        lines.push_back(std::move(l));
    }
    return lines;
}

} // namespace tarvik::travel::invoicing
