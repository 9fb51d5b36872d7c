/*
 * Saves, loads, deletes and prints manual invoices and returns, whose lines are accounts with
 * amounts instead of stock items. A save checks amounts and text, draws numbers for a new
 * document, then hands core::saveDocument a DocumentSave whose callbacks refuse, take back and
 * write. Saving and deleting build it through the same manualSave, so both lock and undo a stored
 * version alike. The two kinds share the code and differ in tables, number counter and the side
 * they post on. A credit return also lowers the open balance of the invoice it names, and taking
 * it back restores that balance.
 */
#include "trading/sales/ManualSalesStore.h"

#include "core/lookups/CodeLookups.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/session/AmountField.h"
#include "platform/RowWriter.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentRows.h"
#include "trading/common/ReturnLimits.h"
#include "trading/sales/SalesLedger.h"

namespace tarvik::trading::sales {

using common::numberValue;
using common::textValue;
using platform::Db;
using platform::Money;

namespace {

// The three per-year tables of a kind.
struct ManualTables {
    // The first three are prefixes that yearTable completes for the year; `counter` is no table
    // but the name of the number series a new document draws from.
    const char *header, *lines, *accounts, *counter;
};
// Every type but a return gets the invoice tables, so callers test isManualType first; otherwise a
// foreign type would read or write manual invoices.
ManualTables manualTablesOf(int vrType) {
    if (vrType == ManualReturnType)
        return {"QMANSRH_", "QMANSRD_", "QMANSRO_", "MANSALESREVRNO"};
    return {"QMANSAH_", "QMANSAD_", "QMANSAO_", "MANSALESVRNO"};
}

bool isManualType(int vrType) {
    return vrType == ManualInvoiceType || vrType == ManualReturnType;
}

// Describes a stored document so that its postings can be found again. The settling type must be
// the one writeManualDocument gives the second item of a cash document: a receipt for an invoice,
// a payment for a return. The mode is not looked at, so a credit document names the type too,
// though its save writes no settling item.
core::PostedDocument postedManualSale(int vrType, qint64 vrno, qint64 tranId) {
    core::PostedDocument doc;
    doc.vrtype = vrType;
    doc.vrno = vrno;
    doc.tranId = tranId;
    doc.settlingTypes = {vrType == ManualReturnType ? ledger::CashPaymentType
                                                    : ledger::CashReceiptType};
    return doc;
}

// The named invoice's open item moved by `delta`: a credit return lowers it by its own amount.
void moveManualInvoiceBalance(const Db &db, const core::YearContext &year, qint64 invoiceNo,
                              Money delta) {
    // Zero or less means no invoice is named, so there is no balance to move.
    if (invoiceNo <= 0)
        return;
    // The change is relative, so the sign of `delta` decides the direction: a return of 120 takes
    // an open 500 to 380 with -120, and giving it back adds 120 again. The type is part of the key
    // because returns are numbered from a counter of their own and may carry the same number.
    db.exec(QStringLiteral("UPDATE TACR SET BALANCE = BALANCE + ? WHERE VRNO = ? AND VRTYPE = ? "
                           "AND YEARID = ?"),
            {delta.toVariant(), invoiceNo, ManualInvoiceType, year.yearId});
}

// Gives back what a stored credit return took from the invoice it named.
void giveBackManualReturn(const Db &db, const core::YearContext &year,
                          const platform::Row &stored) {
    // Only mode 1 is given back, because a cash return never touched the invoice. The amount is
    // the stored NETAMT, the same grand total that writeManualDocument took off, and not a figure
    // from the record now being saved.
    if (stored.text(QStringLiteral("MODE")).trimmed() == u"1")
        moveManualInvoiceBalance(db, year, numberValue(stored.text(QStringLiteral("ORDNO"))),
                                 stored.money(QStringLiteral("NETAMT")));
}

// The locks of a save or delete: the customers, the document's own items and, for a return, the
// items of the invoices it names now and named before.
core::SaveLocks manualLocks(const core::YearContext &year, int vrType,
                            std::initializer_list<qint64> parties, qint64 ownNo,
                            std::initializer_list<qint64> invoices) {
    // Zeros mean "none" here: a cash document may have no customer, and a caller that does not
    // know the document's own number passes 0. Invoice numbers are looked at for returns alone,
    // although an invoice row has an ORDNO as well.
    core::SaveLocks locks;
    for (qint64 p : parties)
        if (p != 0)
            locks.parties.insert(p);
    if (ownNo > 0)
        locks.receivables.insert({ownNo, vrType, year.yearId});
    if (vrType == ManualReturnType)
        for (qint64 n : invoices)
            if (n > 0)
                locks.receivables.insert({n, ManualInvoiceType, year.yearId});
    return locks;
}

// Looks the line up by its grid row, not by its place in the vector, and takes the first match
// whether or not that line is filled. A row that is not there gives an empty profit centre.
QString manualProfitCentre(const ManualSalesRecord &r, int row) {
    for (const ManualSalesLine &l : r.lines)
        if (l.row == row)
            return l.profitCentre.trimmed();
    return {};
}

// A code that is not among the references counts as rate zero, so its line is stored without VAT
// and gets no tax entry.
Money manualCodeRate(const common::DocumentReferences &refs, qint64 taxNo) {
    const common::TaxCode *code = refs.taxCode(taxNo);
    return code ? code->rate : Money();
}

// The header row of a document.
platform::RowValues manualHeader(const ManualSalesRecord &r, qint64 tranId, const QString &number,
                                 const ManualSalesTotals &totals, const ManualSalesSaver &saver) {
    // Mode 1 is credit. The header is built twice in a save: once with TRANID 0 and no number, to
    // check its texts, and once with the real numbers, to be stored. Both must come from here so
    // that what is checked is what is written.
    const bool credit = r.mode == 1;
    const Money grand = totals.grand;
    // NETAMT holds the grand total with VAT and LT the VAT alone. giveBackManualReturn relies on
    // NETAMT being exactly what the return took from its invoice.
    platform::RowValues header{{"TRANID", tranId},
                               {"VRTYPE", r.vrType},
                               {"VRREF", textValue(r.reference.trimmed())},
                               {"BNO", number},
                               {"BDATE", r.date},
                               {"ORDNO", textValue(r.salesBillNo.trimmed())},
                               {"ORDDATE", saver.programDate},
                               {"PRTYCODE", r.customer},
                               {"PRTYNAME", textValue(r.customerName.trimmed())},
                               {"PRTYADD1", textValue(r.address1.trimmed())},
                               {"PRTYADD2", textValue(r.address2.trimmed())},
                               {"PRTYADD3", textValue(r.address3.trimmed())},
                               {"MODE", QString::number(r.mode)},
                               {"NETAMT", grand.toVariant()},
                               {"DISCOUNT", 0},
                               {"ROUNDOFF", 0},
                               {"CANCELLED", 0},
                               {"BATCHNO", 0},
                               {"LUPDATE", saver.programDate},
                               {"UID", saver.uid},
                               {"LT", totals.vatTotal.toVariant()},
                               {"DISC", textValue(r.reference)},
                               {"PROJECT", textValue(r.project)}};
    // Just the invoice header gets these two columns, and a cash invoice has nothing left to
    // collect, so its SRECURING is zero. The load tests for REPID before reading it, since a
    // return's header is written without it.
    if (r.vrType != ManualReturnType)
        header.set(QStringLiteral("SRECURING"), (credit ? grand : Money()).toVariant())
            .set(QStringLiteral("REPID"), r.repId);
    return header;
}

// Writes the rows and hands the matching voucher lines to the session. An invoice credits its
// accounts and VAT and debits debtors or cash; a return swaps the sides. Numbers must already be
// drawn and a return's limit checked, because the last step lowers the invoice's balance.
void writeManualDocument(core::DocumentWork &w, const ManualSalesRecord &r, qint64 tranId,
                         const QString &number, qint64 vrno, const common::DocumentReferences &refs,
                         const ManualSalesTotals &totals, const ManualSalesSaver &saver) {
    const Db &db = w.db;
    const core::YearContext &year = w.year;
    core::PostingSession &session = *w.session;
    const bool isReturn = r.vrType == ManualReturnType;
    const bool credit = r.mode == 1;
    const ManualTables t = manualTablesOf(r.vrType);
    const Money grand = totals.grand;
    const QString billNo = r.salesBillNo.trimmed();
    const QString pc1 = manualProfitCentre(r, 1);
    // BillDetails lists credit documents only. Nothing has been paid yet, so SRECURING starts at
    // the full grand total, equal to NETAMT.
    if (credit)
        platform::insertRow(db, QStringLiteral("BillDetails"),
                            {{"TRANID", tranId},
                             {"VRTYPE", r.vrType},
                             {"VRREF", textValue(r.reference.trimmed())},
                             {"BNO", number},
                             {"BDATE", r.date},
                             {"ORDNO", textValue(billNo)},
                             {"PRTYCODE", r.customer},
                             {"NETAMT", grand.toVariant()},
                             {"SRECURING", grand.toVariant()},
                             {"YEARID", year.yearId}});
    const platform::RowValues header = manualHeader(r, tranId, number, totals, saver);
    core::writeHeader(w, header);

    // The register's taxes are worked out for all taxed lines together, before the loop, and then
    // read back one by one through taxIndex. The test here (filled, rate above zero) must
    // therefore pick the same lines in the same order as the loop below, or a line would be
    // entered with another line's tax.
    const QString lines = common::yearTable(year, t.lines);
    std::vector<common::RegisterLine> taxed;
    for (const ManualSalesLine &l : r.lines)
        if (l.filled() && manualCodeRate(refs, l.taxNo) > Money())
            taxed.push_back({l.amount, manualCodeRate(refs, l.taxNo), l.taxNo});
    const std::vector<Money> taxes = common::registerTaxes(taxed);
    size_t taxIndex = 0;
    int k = 0;
    for (const ManualSalesLine &l : r.lines) {
        if (!l.filled())
            continue;
        // `k` numbers the filled lines without gaps for the voucher and the tax entries, while the
        // stored SLNO keeps the grid row. With rows 1 and 3 filled, the voucher lines are 1 and 2
        // and the stored rows 1 and 3.
        ++k;
        const Money rate = manualCodeRate(refs, l.taxNo);
        // RATE holds the net amount and AMT the amount with VAT: a line of 100 with 5 of VAT
        // stores 100 and 105. loadManualSales reads them back as `amount` and `total`. The
        // quantity columns stay zero because a manual line has no stock item.
        platform::insertRow(db, lines,
                            {{"TRANID", tranId},
                             {"VRTYPE", r.vrType},
                             {"PMCODE", l.account},
                             {"PMUNIT", QStringLiteral(" ")},
                             {"FREE", 0},
                             {"QTY", 0},
                             {"RATE", l.amount.toVariant()},
                             {"DISPER", 0},
                             {"TAXPER", rate.toVariant()},
                             {"AMT", common::withVat(l.amount, rate).toVariant()},
                             {"STREATE", 0},
                             {"TAXNO", l.taxNo},
                             {"PF", 0},
                             {"QNTY", 0},
                             {"SLNO", l.row},
                             {"REPID", 0},
                             {"DESCRIPTION", textValue(l.narration.trimmed())},
                             {"PGRCODE", 0},
                             {"CATAG", textValue(QString())},
                             {"BNO", number},
                             {"BDATE", r.date},
                             {"PRTYCODE", r.customer},
                             {"MODE", QString::number(r.mode)},
                             {"QTY_CONVERT", 0},
                             {"REFE", textValue(l.reference.trimmed())},
                             {"PCID", textValue(l.profitCentre.trimmed())}});
        // The line is posted net. Its VAT is not added here but goes to the VAT accounts below,
        // summed by code.
        core::VoucherLine line{.naccode = l.account,
                               .narr = l.reference.trimmed(),
                               .crncycode = 1,
                               .slno = k,
                               .pcid = l.profitCentre.trimmed()};
        (isReturn ? line.debit : line.credit) = l.amount;
        session.addLine(line);
        // taxIndex moves on only inside this branch, which keeps it in step with the taxed lines
        // gathered above; a zero-rated line must not use up a tax.
        if (rate > Money())
            session.addTaxEntry({.tdate = r.date,
                                 .vrtype = r.vrType,
                                 .vrno = number,
                                 .slno = k,
                                 .naccode1 = ledger::Debtors,
                                 .naccode2 = l.account,
                                 .partycode = r.customer,
                                 .amount = l.amount,
                                 .tax = taxes[taxIndex++],
                                 .taxtype = l.taxNo});
    }

    // The VAT rows are stored as well as posted, so that loading can show the account grid from
    // the document's own rows without reading the voucher.
    const QString accounts = common::yearTable(year, t.accounts);
    int v = 0;
    for (const common::CodeVat &c : totals.vat) {
        ++v;
        core::VoucherLine line{
            .naccode = c.account.code, .crncycode = 1, .slno = v, .pcid = manualProfitCentre(r, v)};
        (isReturn ? line.debit : line.credit) = c.vat;
        session.addLine(line);
        // One of DRAMT and CRAMT is zero: VAT of 15 is stored as CRAMT 15 for an invoice and as
        // DRAMT 15 for a return.
        platform::insertRow(db, accounts,
                            {{"NACCODE", c.account.code},
                             {"NANAME", textValue(c.account.name.trimmed())},
                             {"DRAMT", (isReturn ? c.vat : Money()).toVariant()},
                             {"CRAMT", (isReturn ? Money() : c.vat).toVariant()},
                             {"TRANID", tranId}});
    }

    // Debtors (with the customer's party line, which the ledgers and schedules read) or cash take
    // the grand total.
    core::VoucherLine totalLine{.naccode = credit ? ledger::Debtors : ledger::Cash,
                                .prtycode = credit ? r.customer : 0,
                                .acgrpcode = credit ? ledger::DebtorsGroup : ledger::CashGroup,
                                .crncycode = 1,
                                .crncyamt = Money(),
                                .slno = 0,
                                .pcid = pc1};
    (isReturn ? totalLine.credit : totalLine.debit) = grand;
    // This line balances the voucher, as the grand total is the net lines plus the VAT lines.
    // Lines of 100 and 200 with 15 of VAT are credited 315 in all, and debtors or cash is debited
    // 315.
    session.addLine(totalLine);

    // An anonymous cash document has no ledger to show its items in.
    if (!credit && r.customer == 0)
        return;
    // The item stands against itself, with its own number, type and year. A return's amount is
    // negative. Only a credit invoice keeps an open balance: a cash document is settled on the
    // spot, and a credit return takes its amount off the invoice's balance instead of holding one
    // of its own.
    core::ReceivableItem item{.vrdate = r.date,
                              .slno = 0,
                              .vrno = vrno,
                              .vrtype = r.vrType,
                              .prtycode = r.customer,
                              .amount = isReturn ? -grand : grand,
                              .against = vrno,
                              .balance = (!isReturn && credit) ? grand : Money(),
                              .crncycode = QStringLiteral("0"),
                              .ordno = billNo,
                              .vrref = r.reference,
                              .yearid = year.yearId,
                              .avrtype = r.vrType,
                              .ayearid = year.yearId,
                              .pcid = pc1};
    if (!credit) {
        // Settled at once: a receipt for an invoice, a payment for a return.
        core::ReceivableItem settling = item;
        // The copy keeps the document's number in `against`, which ties the settlement to it, and
        // turns the amount round. A cash invoice of 300 gives items of 300 and -300, both with
        // balance zero.
        settling.vrtype = isReturn ? ledger::CashPaymentType : ledger::CashReceiptType;
        settling.amount = -item.amount;
        settling.balance = Money();
        settling.settling = true;
        // The order differs by kind so that the positive amount goes in first: the invoice before
        // its receipt, the payment before its return.
        session.addReceivableItem(isReturn ? settling : item);
        session.addReceivableItem(isReturn ? item : settling);
        return;
    }
    session.addReceivableItem(item);
    // Reached by credit returns alone, since cash documents have left above. giveBackManualReturn
    // is the exact reverse of this step, so a change to one needs the same change in the other.
    if (isReturn)
        moveManualInvoiceBalance(db, year, numberValue(billNo), -grand);
}

// A manual return names its invoice by number (ORDNO holds the invoice's BNO).
const common::ReturnTables ManualSalesReturns{"QMANSAH_", nullptr,  "QMANSRH_", nullptr,
                                              "ORDNO",    "NETAMT", "BNO"};

// A credit return takes off its invoice no more than the invoice's open item holds, read under
// its lock once the stored version gave its own amount back. The invoice the window took the
// return from must still be stored, under its header's lock, the lock its delete takes.
void checkManualReturnFits(const Db &db, const core::YearContext &year, const ManualSalesRecord &r,
                           Money grand) {
    // A returnedTranId of 0 means the bill number was typed or loaded, so there is no picked
    // invoice to look for.
    if (r.vrType == ManualReturnType && r.returnedTranId > 0 &&
        !common::lockedReturnedInvoice(db, year, ManualSalesReturns, r.returnedTranId))
        throw SalesRefused(
            SalesRefusal{common::returnedInvoiceGoneText(), QStringLiteral("txtSalesBillNo")});
    // Cash returns pass without a limit, since they leave the invoice's balance alone.
    const qint64 invoice = numberValue(r.salesBillNo);
    if (r.vrType != ManualReturnType || r.mode != 1 || invoice <= 0)
        return;
    // Suppose an invoice of 500 has a stored return of 120, leaving 380 open. If that return is
    // changed to 450, the 120 is back first, so 450 is measured against 500 and fits; measured
    // against 380 it would be refused. A return equal to the open balance is allowed.
    const auto open = core::lockedOpenBalance(db, true, {invoice, ManualInvoiceType, year.yearId});
    if (open && grand > *open)
        throw SalesRefused(returnAboveInvoice(grand, r.salesBillNo, *open));
}

// The lifecycle of a manual document: its rows, and what its stored version locks, posted and did.
core::DocumentSave manualSave(const core::YearContext &year, int vrType, qint64 tranId) {
    // The callbacks below outlive this function inside the returned DocumentSave, so they capture
    // the year, type and TRANID by value.
    const ManualTables t = manualTablesOf(vrType);
    core::DocumentSave s;
    s.document = {common::yearTable(year, t.header),
                  {{"TRANID", tranId}},
                  {common::yearTable(year, t.lines), common::yearTable(year, t.accounts)}};
    // These locks come from the stored header, because a change may name another customer or
    // invoice than before, and the old ones are touched when the stored version is taken back. The
    // document's own number is locked from here too.
    s.storedLocks = [year, vrType](const platform::Row &h) {
        return manualLocks(year, vrType, {h.integer(QStringLiteral("PRTYCODE"))},
                           numberValue(h.text(QStringLiteral("BNO"))),
                           {numberValue(h.text(QStringLiteral("ORDNO")))});
    };
    // The number is read from the stored header, so a delete works without being told it.
    s.posted = [vrType, tranId](const platform::Row &h) -> std::optional<core::PostedDocument> {
        return postedManualSale(vrType, numberValue(h.text(QStringLiteral("BNO"))), tranId);
    };
    // An invoice changes no other document's balance, so it has nothing of this kind to give back.
    if (vrType == ManualReturnType)
        s.takeBack = [](core::DocumentWork &w) { giveBackManualReturn(w.db, w.year, *w.stored); };
    return s;
}

} // namespace

// The order decides which message the user sees first: the shared sales checks, then the customer,
// then the bill number. An invoice needs a customer in either mode, while this function asks none
// of a return.
std::optional<SalesRefusal> checkManualSalesHeader(const ManualSalesRecord &r) {
    if (auto refusal = checkSalesHeaderStart(r, ManualInvoiceType))
        return refusal;
    // A cash invoice is settled by a receipt of its customer's; without one it has none to show.
    if (r.vrType == ManualInvoiceType && r.customer == 0)
        return SalesRefusal{QStringLiteral("Please Specify the Customer Name"),
                            QStringLiteral("BtnHCust"), true, true};
    if (r.vrType == ManualReturnType && r.salesBillNo.trimmed().isEmpty())
        return SalesRefusal{QStringLiteral("Please specify the Sales Bill No"),
                            QStringLiteral("txtSalesBillNo"), true, true};
    return std::nullopt;
}

// Stops at the first row at fault. Rows without an account are passed over, whatever else they
// hold. A typed 0 is accepted, as only an empty or negative amount is refused.
std::optional<SalesRefusal> checkManualSalesLines(const ManualSalesRecord &r) {
    bool anyAccount = false;
    for (const ManualSalesLine &l : r.lines) {
        if (l.account == 0)
            continue;
        anyAccount = true;
        // A negative amount would post a line the grand total leaves out.
        if (l.amountText.trimmed().isEmpty() || l.amount < Money())
            return SalesRefusal{QStringLiteral("Please Specify the Amount"),
                                {},
                                false,
                                false,
                                SalesRefusal::Then::Nothing,
                                l.row};
    }
    if (!anyAccount)
        return SalesRefusal{QStringLiteral("Please Specify the Account"), {}, true, true};
    return std::nullopt;
}

// Applies to a changed invoice; new documents and returns pass at once. saveManualSales runs it
// again inside the save, so an item added since the window's own check still counts.
std::optional<SalesRefusal> checkStoredManualSales(const Db &db, const core::YearContext &year,
                                                   const ManualSalesRecord &r) {
    if (r.vrType != ManualInvoiceType || !r.editing)
        return std::nullopt;
    // The NOT leaves out the invoice's own item, which stands against itself. For cash invoice 12
    // the receipt also has AGAINST 12 but another VRTYPE, so it is counted and the change is
    // refused.
    const qint64 number = numberValue(r.loadedNo);
    // Any item standing against this invoice but its own: a cash invoice's settling receipt may
    // already be banked, so a cash invoice is never changed.
    const qint64 standing = platform::toInteger(db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM TACR WHERE AGAINST = ? AND AVRTYPE = ? AND YEARID = "
                       "? AND NOT (VRNO = ? AND VRTYPE = ?)"),
        {number, ManualInvoiceType, year.yearId, number, ManualInvoiceType}));
    if (standing > 0)
        return SalesRefusal{common::invoiceStoodAgainstText()};
    return std::nullopt;
}

// Unfilled lines are left out, as they are in writeManualDocument; both must use the same test, or
// the voucher's lines would not add up to the grand total. A line with a zero-rated code still
// counts in the net.
ManualSalesTotals manualSalesTotals(const ManualSalesRecord &r,
                                    const common::DocumentReferences &refs) {
    std::vector<common::VatLine> lines;
    for (const ManualSalesLine &l : r.lines)
        if (l.filled())
            lines.push_back({l.amount, l.taxNo, manualCodeRate(refs, l.taxNo)});
    ManualSalesTotals t;
    t.vat = common::vatByCode(lines, refs.taxCodes());
    t.net = common::lineTotals(lines).net;
    for (const common::CodeVat &c : t.vat)
        t.vatTotal += c.vat;
    t.grand = t.net + t.vatTotal;
    return t;
}

namespace {

// Each filled line's amount as typed, before a number is drawn.
void checkManualSalesAmounts(const ManualSalesRecord &r) {
    for (const ManualSalesLine &l : r.lines)
        if (l.filled())
            core::checkedAmount(QStringLiteral("Row %1, Amount").arg(l.row), l.amountText);
}

} // namespace

// The caller runs checkManualSalesHeader and checkManualSalesLines first, since neither is called
// here. All checks that need no lock come before the draw, so a refused amount or text uses up no
// number.
SavedManualSales saveManualSales(const Db &db, const core::YearContext &year,
                                 const ManualSalesRecord &r, const ManualSalesSaver &saver) {
    checkManualSalesAmounts(r);
    // Must come before manualTablesOf, which would give any other type the invoice tables.
    if (!isManualType(r.vrType))
        throw platform::UserError(QStringLiteral("Only a manual sales document is saved here."));
    const ManualTables t = manualTablesOf(r.vrType);
    const common::DocumentReferences refs(db);
    const ManualSalesTotals totals = manualSalesTotals(r, refs);
    // Only filled lines are checked for text, because the others are never stored.
    std::vector<common::LineTexts> texts;
    for (const ManualSalesLine &l : r.lines)
        if (l.filled())
            texts.push_back(
                common::manualLineTexts(l.row, l.narration, l.reference, l.profitCentre));
    // Maps column names to the words the user sees in the window, so a refused text is reported by
    // its field. The entries added here replace or extend the common ones for this window.
    QHash<QString, QString> fields = common::documentFields();
    fields.insert(QStringLiteral("PRTYNAME"), QStringLiteral("Customer"));
    fields.insert(QStringLiteral("ORDNO"), QStringLiteral("Sales Bill No"));
    fields.insert(QStringLiteral("DISC"), QStringLiteral("Reference"));
    fields.insert(QStringLiteral("DESCRIPTION"), QStringLiteral("Narration"));
    common::checkDocumentTexts(
        db, year, t.header, manualHeader(r, 0, QString(), totals, saver), t.lines, texts,
        core::VoucherHeader{.vrref = r.reference.trimmed(), .pcid = manualProfitCentre(r, 1)},
        fields);
    // A changed document keeps its TRANID and number; just a new one draws both. The draws happen
    // before saveDocument and are passed on in `drawn`.
    qint64 tranId = r.tranId;
    QString number = r.loadedNo.trimmed();
    core::DrawnNumbers drawn;
    if (!r.editing) {
        tranId = drawn.draw(db, year, QStringLiteral("TRANID"));
        number = QString::number(drawn.draw(db, year, QString::fromLatin1(t.counter)));
    }
    const qint64 vrno = numberValue(number);
    core::DocumentSave s = manualSave(year, r.vrType, tranId);
    s.change = r.editing;
    s.drawn = drawn;
    // The own number is given as 0: a stored version adds its own through storedLocks. What is
    // named here is the customer and invoice of the new version, which may differ from the stored
    // ones.
    s.locks = manualLocks(year, r.vrType, {r.customer}, 0, {numberValue(r.salesBillNo)});
    s.voucher = core::VoucherHeader{.vrdate = r.date,
                                    .vrno = vrno,
                                    .vrtype = r.vrType,
                                    .vrref = r.reference.trimmed(),
                                    .tranid = tranId,
                                    .pcid = manualProfitCentre(r, 1)};
    // These callbacks capture locals by reference, which holds because saveDocument is called
    // before this function returns.
    s.refuse = [&](core::DocumentWork &w) {
        if (auto refusal = checkStoredManualSales(w.db, w.year, r))
            throw SalesRefused(*refusal);
    };
    // The limit is tested before the write, because the write itself lowers the balance. With 500
    // open, a return of 300 fits; tested afterwards it would meet only 200 and be refused.
    s.write = [&](core::DocumentWork &w) {
        checkManualReturnFits(w.db, w.year, r, totals.grand);
        writeManualDocument(w, r, tranId, number, vrno, refs, totals, saver);
    };
    core::saveDocument(db, year, s);
    return SavedManualSales{tranId, number};
}

// Reads the header first, then uses its TRANID to fetch the lines and VAT rows. An empty number,
// another type or a missing header gives no document. If several headers match, the one with the
// lowest TRANID is taken.
std::optional<ManualSalesDocument> loadManualSales(const Db &db, const core::YearContext &year,
                                                   int vrType, const QString &number) {
    const QString trimmed = number.trimmed();
    if (trimmed.isEmpty() || !isManualType(vrType))
        return std::nullopt;
    const ManualTables t = manualTablesOf(vrType);
    const auto h = db.row(QStringLiteral("SELECT * FROM %1 WHERE BNO = ? AND VRTYPE = ? ORDER BY "
                                         "TRANID")
                              .arg(common::yearTable(year, t.header)),
                          {trimmed, vrType});
    if (!h)
        return std::nullopt;
    ManualSalesDocument d;
    d.tranId = h->integer(QStringLiteral("TRANID"));
    d.reference = h->text(QStringLiteral("VRREF"));
    d.number = h->text(QStringLiteral("BNO"));
    d.salesBillNo = h->text(QStringLiteral("ORDNO"));
    d.partyName = h->text(QStringLiteral("PRTYNAME"));
    d.address1 = h->text(QStringLiteral("PRTYADD1"));
    d.address2 = h->text(QStringLiteral("PRTYADD2"));
    d.address3 = h->text(QStringLiteral("PRTYADD3"));
    d.project = h->text(QStringLiteral("PROJECT"));
    d.disc = h->text(QStringLiteral("DISC"));
    d.date = h->date(QStringLiteral("BDATE"));
    // Any text other than 0 loads as credit.
    d.mode = h->text(QStringLiteral("MODE")).trimmed() == u"0" ? 0 : 1;
    // INVTYPE and REPID are read only where the row has such a column, and are 0 otherwise; a
    // return's header is saved without REPID.
    d.invType = h->has(QStringLiteral("INVTYPE")) ? int(h->integer(QStringLiteral("INVTYPE"))) : 0;
    d.party = h->integer(QStringLiteral("PRTYCODE"));
    d.repId = h->has(QStringLiteral("REPID")) ? h->integer(QStringLiteral("REPID")) : 0;
    d.netAmount = h->money(QStringLiteral("NETAMT"));
    // A header with no update date leaves lastUpdate empty, so a reader can tell "never set" from
    // a date.
    if (!h->isNull(QStringLiteral("LUPDATE")))
        d.lastUpdate = h->date(QStringLiteral("LUPDATE"));
    d.uid = h->integer(QStringLiteral("UID"));
    // The values fill ManualSalesLoadedLine by position, so their order must follow its fields:
    // RATE becomes `amount`, AMT `total` and TAXPER `rate`. Swapping two of the money values would
    // still compile.
    for (const platform::Row &l : db.rows(
             QStringLiteral("SELECT A.NACCUSRCODE, A.NANAME, L.PMCODE, L.RATE, L.AMT, L.TAXNO, "
                            "L.DESCRIPTION, L.PCID, L.REFE, L.TAXPER FROM %1 L LEFT JOIN QEL0011 A "
                            "ON A.NACCODE = L.PMCODE WHERE L.TRANID = ? ORDER BY L.SLNO")
                 .arg(common::yearTable(year, t.lines)),
             {d.tranId}))
        d.lines.push_back({l.integer(QStringLiteral("PMCODE")),
                           l.text(QStringLiteral("NACCUSRCODE")), l.text(QStringLiteral("NANAME")),
                           l.text(QStringLiteral("REFE")), l.text(QStringLiteral("DESCRIPTION")),
                           l.text(QStringLiteral("PCID")), l.money(QStringLiteral("RATE")),
                           l.money(QStringLiteral("AMT")), l.money(QStringLiteral("TAXPER")),
                           l.integer(QStringLiteral("TAXNO"))});
    for (const platform::Row &a :
         db.rows(QStringLiteral("SELECT NACCODE, NANAME, DRAMT, CRAMT FROM %1 WHERE TRANID = ?")
                     .arg(common::yearTable(year, t.accounts)),
                 {d.tranId})) {
        common::AccountLine line{a.integer(QStringLiteral("NACCODE")),
                                 a.text(QStringLiteral("NANAME")), QString(), std::nullopt,
                                 std::nullopt};
        // Both sides are set, so the unused side shows as zero and not as an empty value.
        line.debit = a.money(QStringLiteral("DRAMT"));
        line.credit = a.money(QStringLiteral("CRAMT"));
        d.accounts.push_back(line);
    }
    return d;
}

// Reads the invoice table alone, so returns never appear; cash and credit invoices are both
// listed, in the order of their TRANID.
QStringList manualInvoiceNumbers(const Db &db, const core::YearContext &year, qint64 customer) {
    QStringList out;
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT BNO FROM %1 WHERE PRTYCODE = ? ORDER BY TRANID")
                     .arg(common::yearTable(year, "QMANSAH_")),
                 {customer}))
        out << r.text(QStringLiteral("BNO"));
    return out;
}

// Two things block a delete: an allocation recorded under this TRANID, for both kinds, and a
// return naming the document, which is asked for invoices alone.
std::optional<SalesRefusal> checkManualSalesDelete(const Db &db, const core::YearContext &year,
                                                   int vrType, qint64 tranId) {
    const bool allocated =
        platform::toInteger(db.scalar(QStringLiteral("SELECT COUNT(*) FROM QEL0024 WHERE TRANID "
                                                     "= ? AND VRTYPE = ? AND YEARID = ?"),
                                      {tranId, vrType, year.yearId})) > 0;
    // A payment allocated against the invoice, or a return that gives it back, would be left
    // without it.
    if (allocated || (vrType == ManualInvoiceType &&
                      common::returnStandsAgainst(db, year, ManualSalesReturns, tranId)))
        return SalesRefusal{QStringLiteral("Deletion is not possible, Related transaction found!")};
    return std::nullopt;
}

void deleteManualSales(const Db &db, const core::YearContext &year, int vrType, qint64 tranId,
                       const QString &number) {
    Q_UNUSED(number); // the stored header names the number
    // An unknown type or a TRANID of 0, meaning nothing is loaded, is left without an error.
    if (!isManualType(vrType) || tranId == 0)
        return;
    // Uses the same description of the document as a save, so a credit return's amount goes back
    // to its invoice through the same takeBack.
    core::DocumentSave s = manualSave(year, vrType, tranId);
    // The check is made again inside the delete, so an allocation or return stored after the
    // window asked still stops it. The refusal reaches the caller as SalesRefused.
    s.refuse = [&](core::DocumentWork &w) {
        if (auto refusal = checkManualSalesDelete(w.db, w.year, vrType, tranId))
            throw SalesRefused(*refusal);
    };
    core::deleteDocument(db, year, s);
}

QString manualSalesTemplateName(const QString &yearId) {
    return yearId == u"2005" ? QStringLiteral("CrptSalesManual.rpt")
                             : QStringLiteral("CrptSalesManual_") + yearId + QStringLiteral(".rpt");
}

// Only prepares the request: template name, parameters, query and its values. Whether the document
// exists is not looked up, so an unknown number gives a request whose query finds no rows.
std::optional<SalesPrintRequest> manualSalesPrintRequest(const Db &db,
                                                         const core::YearContext &year, int vrType,
                                                         const QString &number) {
    const QString trimmed = number.trimmed();
    if (trimmed.isEmpty() || !isManualType(vrType))
        return std::nullopt;
    const ManualTables t = manualTablesOf(vrType);
    // An empty setting is sent as 0, so the parameter never lacks a value: BankPrintonInvoice
    // without a setting becomes "BankPrintonInvoice;0;true".
    const auto setting = [&db](const char *column) {
        const QString value = core::GetFileSetting(db, QString::fromLatin1(column)).trimmed();
        return value.isEmpty() ? QStringLiteral("0") : value;
    };
    SalesPrintRequest r;
    r.fileName = manualSalesTemplateName(year.yearId);
    r.parameterFields = {QStringLiteral("OurBankNACCODE;") + setting("OurBankNACCODE") +
                             QStringLiteral(";true"),
                         QStringLiteral("BankPrintonInvoice;") + setting("BankPrintonInvoice") +
                             QStringLiteral(";true")};
    // The line's account name comes from the chart of accounts; a removed account prints none.
    r.sql = QStringLiteral("SELECT L.*, H.*, A.NACCUSRCODE, A.NANAME FROM %1 L INNER JOIN %2 H ON "
                           "L.TRANID = H.TRANID LEFT JOIN QEL0011 A ON A.NACCODE = L.PMCODE "
                           "WHERE H.BNO = ? AND H.VRTYPE = ?")
                .arg(common::yearTable(year, t.lines), common::yearTable(year, t.header));
    // The values fill the question marks in order, the number first and then the type.
    r.values = {trimmed, vrType};
    return r;
}

} // namespace tarvik::trading::sales
