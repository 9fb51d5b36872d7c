/*
 * Stores, loads and deletes manual purchase invoices and returns, whose lines are amounts on
 * nominal accounts. A save runs its checks, works out totals and VAT, draws numbers for a new
 * document and hands core::saveDocument a DocumentSave filled with functions for locking,
 * refusing, taking back and writing; deletion uses the same plan without the writing. A document
 * is found by its TRANID, while vouchers and open items carry its document number. A return also
 * changes the invoice it gives back, so taking the return back has to lower that invoice's item
 * again and recount its returns.
 */
#include "trading/purchase/ManualPurchaseStore.h"

#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/session/AmountField.h"
#include "platform/RowWriter.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentRows.h"
#include "trading/common/ReturnLimits.h"
#include "trading/purchase/ManualPurchaseTotals.h"
#include "trading/purchase/PurchaseVoucher.h"

namespace tarvik::trading::purchase {

using common::numberValue;
using common::textValue;
using platform::Db;
using platform::Money;

namespace {

struct ManualTables {
    const char *header, *lines, *accounts;
};

// Any type but the return falls to the invoice tables, so the public functions test manualKind
// before they come here. The names are stems that common::yearTable turns into the tables of the
// year in hand.
ManualTables manualTablesOf(int vrType) {
    if (vrType == ManualReturnType)
        return {"QMANPRH_", "QMANPRD_", "QMANPRO_"};
    return {"QMANPUH_", "QMANPUD_", "QMANPUO_"};
}

bool manualKind(int vrType) {
    return vrType == ManualInvoiceType || vrType == ManualReturnType;
}

// A returned invoice: its TRANID, document number (BSLNO) and supplier's invoice number.
struct ReturnedInvoice {
    qint64 tranId = 0;
    // Open items in TACP are matched by this number, not by TRANID; the supplier's own number
    // below is for showing and messages.
    qint64 voucherNo = 0;
    QString number;
};

// Empty both for a return that names no invoice (id 0 or less) and for an id whose header is no
// longer stored. Callers that must tell the two apart look at the id themselves, as
// checkManualReturnFits does.
std::optional<ReturnedInvoice> manualReturnedInvoice(const Db &db, const core::YearContext &year,
                                                     qint64 invoiceTranId) {
    if (invoiceTranId <= 0)
        return std::nullopt;
    const auto row = db.row(QStringLiteral("SELECT BSLNO, BNO FROM %1 WHERE TRANID = ? AND "
                                           "VRTYPE = ?")
                                .arg(common::yearTable(year, "QMANPUH_")),
                            {invoiceTranId, ManualInvoiceType});
    if (!row)
        return std::nullopt;
    return ReturnedInvoice{invoiceTranId, row->integer(QStringLiteral("BSLNO")),
                           row->text(QStringLiteral("BNO"))};
}

const common::ReturnTables ManualReturns{"QMANPUH_", nullptr,         "QMANPRH_",
                                         nullptr,    "TRANID_RETURN", "INVAMTPUR"};

// A return gives back no more than its invoice's amount less its other returns', read under the
// invoice header's lock, so two returns of one invoice count in turn. The lines are accounts,
// without quantities.
void checkManualReturnFits(const Db &db, const core::YearContext &year, qint64 invoiceTranId,
                           const Money &amount, qint64 tranId) {
    const auto invoice = common::lockedReturnedInvoice(db, year, ManualReturns, invoiceTranId);
    // An id of 0 is a return entered without an invoice: it has no limit and passes. An id above 0
    // without a row is refused, since the return would point at nothing.
    if (!invoice) {
        if (invoiceTranId > 0) // deleted by another clerk since the window took it
            throw PurchaseRefused(
                {common::returnedInvoiceGoneText(), QStringLiteral("txtRetBillNo")});
        return;
    }
    // The return's own TRANID goes along so that its stored amount does not count against itself.
    // With an invoice of 100 and another return of 30, 70 is left: saving this return at 70
    // passes, at 70.01 it is refused, whatever it was stored with before.
    const Money left = common::amountLeftToReturn(db, year, ManualReturns, invoiceTranId, tranId);
    if (amount > left)
        throw PurchaseRefused(
            {common::returnAboveInvoiceText(amount, invoice->text(QStringLiteral("BNO")), left),
             QStringLiteral("txtRetBillNo")});
}

// The invoice a stored credit return raised: its document number; none for a cash return.
std::optional<qint64> manualRaisedInvoice(const Db &db, const core::YearContext &year,
                                          const platform::Row &storedReturn) {
    // MODE is stored as text, so it is trimmed and compared with "1", the credit mode. A cash
    // return was refunded at once and has raised no invoice, so there is nothing to lock or lower
    // for it.
    if (storedReturn.text(QStringLiteral("MODE")).trimmed() != u"1")
        return std::nullopt;
    const auto invoice =
        manualReturnedInvoice(db, year, storedReturn.integer(QStringLiteral("TRANID_RETURN")));
    if (!invoice)
        return std::nullopt;
    return invoice->voucherNo;
}

// The returned invoice's open item goes up (or back down) by a credit return's amount.
void raiseInvoiceItem(const Db &db, const core::YearContext &year, qint64 invoiceNo,
                      const Money &by) {
    // A credit invoice's balance is stored below 0, so adding brings it nearer to settled: an
    // invoice of 100 stands at -100, a return of 30 makes it -70, and taking that return back adds
    // -30 and gives -100 again. The item is found by document number, type and year together, as
    // numbers repeat between types.
    db.exec(QStringLiteral("UPDATE TACP SET BALANCE = BALANCE + ? WHERE VRNO = ? AND VRTYPE = ? "
                           "AND YEARID = ?"),
            {by.toVariant(), invoiceNo, ManualInvoiceType, year.yearId});
}

// The returned invoice's bill record holds what all its returns give back.
// `leaving`: a return whose header is still stored but is being taken back.
void updateManualReturnedAmount(const Db &db, const core::YearContext &year, qint64 invoiceTranId,
                                qint64 leaving = 0) {
    if (invoiceTranId <= 0)
        return;
    // The sum is taken afresh from the return headers, cash and credit alike, and not added to, so
    // saving a return twice cannot count it twice. COALESCE gives 0 when no return is left. While
    // a return is being taken back its header is still in the table and would be counted, hence
    // the excluded TRANID.
    const Money returned = Money::fromVariant(db.scalar(
        QStringLiteral("SELECT COALESCE(SUM(INVAMTPUR), 0) FROM %1 WHERE TRANID_RETURN = ? AND "
                       "TRANID <> ?")
            .arg(common::yearTable(year, "QMANPRH_")),
        {invoiceTranId, leaving}));
    db.exec(QStringLiteral("UPDATE BillDetails SET RETURNAMT = ? WHERE TRANID = ? AND VRTYPE = ? "
                           "AND YEARID = ?"),
            {returned.toVariant(), invoiceTranId, ManualInvoiceType, year.yearId});
}

// The settling type has to match the second item postManualVoucher writes for a cash document: a
// cash payment for an invoice, a cash receipt for a return. With another type here the lifecycle
// would not be told of the entry that belongs to the document.
core::PostedDocument postedManual(int vrType, qint64 voucherNo, qint64 tranId) {
    core::PostedDocument doc;
    doc.vrtype = vrType;
    doc.vrno = voucherNo;
    doc.tranId = tranId;
    doc.payable = true;
    doc.settlingTypes = {vrType == ManualReturnType ? CashReceiptType : CashPaymentType};
    return doc;
}

// A return has no BSLNO column of its own; manualHeaderRow writes its document number as text into
// BNO, and it is read back from there. For an invoice BNO holds the supplier's number, which must
// not be used as a key.
qint64 storedManualNo(int vrType, const platform::Row &stored) {
    return vrType == ManualInvoiceType ? stored.integer(QStringLiteral("BSLNO"))
                                       : numberValue(stored.text(QStringLiteral("BNO")));
}

// The lifecycle of a manual document. The stored version locks its supplier, its own item and
// the invoice a credit return raised; taking it back lowers that raise again and recounts the
// invoice's returns.
core::DocumentSave manualSave(const Db &db, const core::YearContext &year, int vrType,
                              qint64 tranId) {
    // db, year and the ids are captured by value because these functions run later, inside
    // saveDocument or deleteDocument, after this function has returned.
    const ManualTables t = manualTablesOf(vrType);
    core::DocumentSave s;
    s.document = {common::yearTable(year, t.header),
                  {{"TRANID", tranId}},
                  {common::yearTable(year, t.lines), common::yearTable(year, t.accounts)}};
    s.storedLocks = [db, year, vrType](const platform::Row &h) {
        core::SaveLocks l;
        // A cash document may be stored with supplier 0, and then there is no party to lock.
        if (const qint64 supplier = h.integer(QStringLiteral("PRTYCODE")); supplier != 0)
            l.parties.insert(supplier);
        l.payables.insert({storedManualNo(vrType, h), vrType, year.yearId});
        if (vrType == ManualReturnType)
            if (const auto raised = manualRaisedInvoice(db, year, h))
                l.payables.insert({*raised, ManualInvoiceType, year.yearId});
        return l;
    };
    s.posted = [vrType, tranId](const platform::Row &h) -> std::optional<core::PostedDocument> {
        return postedManual(vrType, storedManualNo(vrType, h), tranId);
    };
    // Taking back works with the stored amount, not the new one. A credit return changed from 30
    // to 50 first adds -30 to the invoice's item here, and the write then adds 50. The invoice is
    // also the stored one, so a return moved to another invoice lowers the old one and raises the
    // new one.
    if (vrType == ManualReturnType)
        s.takeBack = [tranId](core::DocumentWork &w) {
            const platform::Row &stored = *w.stored;
            if (const auto raised = manualRaisedInvoice(w.db, w.year, stored))
                raiseInvoiceItem(w.db, w.year, *raised, -stored.money(QStringLiteral("INVAMTPUR")));
            updateManualReturnedAmount(w.db, w.year,
                                       stored.integer(QStringLiteral("TRANID_RETURN")), tranId);
        };
    return s;
}

// The lines as the totals read them, each with its code's rate.
std::vector<ManualLineCells> lineCells(const ManualPurchaseRecord &r,
                                       const common::DocumentReferences &refs) {
    // Lines that do not count get an entry too, so cells[i] belongs to r.lines[i];
    // writeManualLines relies on that. A VAT code that is not found gives a rate of 0 and so no
    // VAT register line.
    std::vector<ManualLineCells> cells;
    for (const ManualPurchaseLine &l : r.lines) {
        const common::TaxCode *code = refs.taxCode(l.vatCode);
        cells.push_back({l.counts(), l.amount, code ? code->rate : Money(), l.vatCode});
    }
    return cells;
}

// Left at its zeros, it serves for the trial header row whose texts are checked before any number
// is drawn.
struct ManualWritten {
    qint64 tranId = 0;
    qint64 voucherNo = 0; // BSLNO of an invoice, the number of a return
};

// Both dates are dereferenced, so they must be set before this is called. BDATE takes the document
// date and ORDDATE the bill date, and loadManualPurchase reads them back the same way; the
// document's lines carry the bill date in their BDATE. PRECURING is the whole amount for a credit
// invoice and 0 for a cash one.
platform::RowValues manualHeaderRow(const ManualPurchaseRecord &r, const ManualWritten &w,
                                    const ManualTotals &totals, const Money &vat,
                                    const Money &amount, const PurchaseSaver &saver) {
    const bool invoice = r.vrType == ManualInvoiceType;
    platform::RowValues row{
        {"TRANID", w.tranId},
        {"VRTYPE", r.vrType},
        {"VRREF", textValue(r.reference)},
        {"BNO", textValue(invoice ? r.number.trimmed() : QString::number(w.voucherNo))},
        {"BDATE", *r.date},
        {"PRTYCODE", r.supplier},
        {"PRTYNAME", textValue(r.supplierName)},
        {"PRTYADD1", textValue(r.address1)},
        {"PRTYADD2", textValue(r.address2)},
        {"PRTYADD3", textValue(r.address3)},
        {"MODE", QString::number(r.mode)},
        {"NETAMT", totals.net.toVariant()},
        {"BATCHNO", 0},
        {"FRIGHTPUR", Money().toVariant()},
        {"INVAMTPUR", amount.toVariant()},
        {"ORDDATE", *r.billDate},
        {"LUPDATE", saver.programDate},
        {"UID", saver.uid},
        {"NETTAXPUR", vat.toVariant()},
        {"DISC", textValue(r.narration())}};
    if (invoice)
        row.set(QStringLiteral("BSLNO"), w.voucherNo)
            .set(QStringLiteral("PRECURING"), (r.mode == 1 ? amount : Money()).toVariant())
            .set(QStringLiteral("PROJECT"), textValue(r.project));
    else
        row.set(QStringLiteral("TRANID_RETURN"), r.returnedTranId);
    return row;
}

// The lines that count, numbered 1, 2, ..., each with its VAT register line when it has a rate.
void writeManualLines(const Db &db, const core::YearContext &year, const ManualPurchaseRecord &r,
                      const ManualWritten &w, const std::vector<ManualLineCells> &cells,
                      core::PostingSession &session) {
    const QString lines = common::yearTable(year, manualTablesOf(r.vrType).lines);
    const QString number =
        r.vrType == ManualInvoiceType ? r.number.trimmed() : QString::number(w.voucherNo);
    // The taxes are worked out for all taxed lines in one call and come back in the same order,
    // without places for untaxed lines. The test here must therefore stay the same as the one that
    // takes them out below. With rates 20, 0 and 10 there are two taxes, and the third line takes
    // taxes[1] while its SLNO is 3.
    std::vector<common::RegisterLine> taxed;
    for (size_t i = 0; i < r.lines.size(); ++i)
        if (r.lines[i].counts() && cells[i].vatRate > Money())
            taxed.push_back({r.lines[i].amount, cells[i].vatRate, r.lines[i].vatCode});
    const std::vector<Money> taxes = common::registerTaxes(taxed);
    size_t taxIndex = 0;
    int slno = 0;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const ManualPurchaseLine &l = r.lines[i];
        // A line that does not count is passed over before slno goes up, so the stored numbers
        // have no gaps.
        if (!l.counts())
            continue;
        ++slno;
        const Money rate = cells[i].vatRate;
        platform::insertRow(db, lines,
                            {{"TRANID", w.tranId},
                             {"VRTYPE", r.vrType},
                             {"PMCODE", l.account},
                             {"PMUNIT", QStringLiteral(" ")},
                             {"QTY", 0},
                             {"FREE", 0},
                             {"RATE", 0},
                             {"AMT", l.amount.toVariant()},
                             {"SLNO", slno},
                             {"DESCRIPTION", textValue(l.narration.trimmed())},
                             {"TAXNO", l.vatCode},
                             {"TAXPER", rate.toVariant()},
                             {"BNO", textValue(number)},
                             {"BDATE", *r.billDate},
                             {"PRTYCODE", r.supplier},
                             {"MODE", QString::number(r.mode)},
                             {"QTY_CONVERT", 0},
                             {"PGRCODE", 0},
                             {"REFE", textValue(l.reference.trimmed())},
                             {"PCID", textValue(l.profitCentre.trimmed())}});
        // The register line is entered under the document number, also for an invoice, whose
        // stored line above carries the supplier's number in BNO. It shares slno with that stored
        // line.
        if (rate > Money())
            session.addTaxEntry({.tdate = *r.billDate,
                                 .vrtype = r.vrType,
                                 .vrno = QString::number(w.voucherNo),
                                 .slno = slno,
                                 .naccode1 = CreditorsAccount,
                                 .naccode2 = l.account,
                                 .partycode = r.supplier,
                                 .amount = l.amount,
                                 .tax = taxes[taxIndex++],
                                 .taxtype = l.vatCode});
    }
}

struct VoucherAmounts {
    qint64 voucherNo = 0;
    Money amount;
    Money settled;                // what a stored credit invoice's item had been settled by
    qint64 returnedInvoiceNo = 0; // the document number of the invoice a return gives back
};

// Each line on its own account with its net amount, the VAT rows, the contra for the whole
// amount on creditors (3, with the supplier's party line) or cash (1), and the supplier's open
// items.
void postManualVoucher(core::PostingSession &session, const ManualPurchaseRecord &r,
                       const ManualVatRows &vat, const VoucherAmounts &n,
                       const core::YearContext &year) {
    const bool invoice = r.vrType == ManualInvoiceType;
    const bool credit = r.mode == 1;
    // An invoice debits the accounts and a return credits them; the contra takes the other side. A
    // credit invoice with a line of 100, a VAT row of 20 and an amount of 120 posts debits of 100
    // and 20 and a credit of 120 on creditors, and a return of the same amounts posts the reverse.
    const auto sided = [invoice](core::VoucherLine line, const Money &amount) {
        (invoice ? line.debit : line.credit) = amount;
        return line;
    };
    int slno = 0;
    for (const ManualPurchaseLine &l : r.lines)
        if (l.counts())
            session.addLine(sided({.naccode = l.account,
                                   .narr = l.reference.trimmed(),
                                   .crncycode = 1,
                                   .slno = ++slno,
                                   .pcid = l.profitCentre.trimmed()},
                                  l.amount));
    // The VAT rows are numbered from 1 again and do not go on from the account lines. A row
    // without a value on the side asked for posts 0.
    slno = 0;
    for (const common::AccountLine &a : vat.rows)
        session.addLine(sided(
            {.naccode = a.code, .narr = a.narration.trimmed(), .crncycode = 1, .slno = ++slno},
            invoice ? a.debit.value_or(Money()) : a.credit.value_or(Money())));
    // A credit document's supplier line 1 beside creditors line 2, as the other purchase windows.
    core::VoucherLine contra{.naccode = credit ? CreditorsAccount : CashAccount,
                             .prtycode = credit ? r.supplier : 0,
                             .narr = r.narration(),
                             .crncycode = 1,
                             .slno = (!credit && !invoice) ? 1 : 2};
    (invoice ? contra.credit : contra.debit) = n.amount;
    if (credit)
        contra.partySlno = 1;
    session.addLine(contra);

    // A cash document without a supplier has no ledger to show its items in.
    if (!credit && r.supplier == 0)
        return;
    // An invoice's item is below 0 and a return's above 0. As first filled, the item stands
    // against its own number with nothing open, which is what a cash document needs; the credit
    // cases change it below.
    core::PayableItem item{.vrdate = *r.date,
                           .slno = 1,
                           .vrno = n.voucherNo,
                           .vrtype = r.vrType,
                           .prtycode = r.supplier,
                           .amount = invoice ? -n.amount : n.amount,
                           .against = n.voucherNo,
                           .balance = Money(),
                           .crncycode = QStringLiteral("0"),
                           .ordno = credit ? QStringLiteral("0") : QString(),
                           .vrref = r.reference,
                           .yearid = year.yearId,
                           .supinvno = invoice ? r.number.trimmed() : QString::number(n.voucherNo),
                           .avrtype = r.vrType,
                           .ayearid = year.yearId,
                           .pcid = r.profitCentre()};
    // An invoice of 120 with 50 already settled is left with -120 + 50 = -70 open. Starting again
    // from -120 would open the settled part anew each time the invoice is saved.
    if (invoice && credit) {
        item.balance = -n.amount + n.settled;
    } else if (!invoice && credit) {
        // Settled at once against the invoice it gives back.
        item.against = n.returnedInvoiceNo;
        item.avrtype = ManualInvoiceType;
    }
    session.addPayableItem(item);
    // The copy keeps the number, the supplier and the document it stands against, and reverses the
    // amount. A cash invoice of 120 thus has items of -120 and 120, which cancel out, and neither
    // leaves a balance.
    if (!credit) {
        // Paid (or refunded) at once: the settling item of the document's own number.
        core::PayableItem settling = item;
        settling.slno = invoice ? 2 : 1;
        settling.vrtype = invoice ? CashPaymentType : CashReceiptType;
        settling.amount = -item.amount;
        settling.settling = true;
        session.addPayableItem(settling);
    }
}

// Totals, VAT and texts come first because they need no number; a refusal among them leaves the
// number series untouched. Numbers are then drawn or read back, the DocumentSave is filled, and
// saveDocument at the end runs it.
SavedPurchase saveStoredOrNew(const Db &db, const core::YearContext &year,
                              const ManualPurchaseRecord &r, const PurchaseSaver &saver) {
    const bool invoice = r.vrType == ManualInvoiceType;
    const ManualTables t = manualTablesOf(r.vrType);
    common::DocumentReferences refs(db);
    const std::vector<ManualLineCells> cells = lineCells(r, refs);
    const ManualTotals totals = fnCalculate(cells);
    const ManualVatRows vat = CalculatePurchaseVAT(cells, refs.taxCodes(), !invoice);
    const Money amount = manualPurchaseAmount(totals, vat);
    // The texts of the header and of the lines that count are tried against a header row with ids
    // of 0. Lines that do not count are left out, as they are not written.
    if (r.date && r.billDate) {
        std::vector<common::LineTexts> texts;
        for (const ManualPurchaseLine &l : r.lines)
            if (l.counts())
                texts.push_back(
                    common::manualLineTexts(l.row, l.narration, l.reference, l.profitCentre));
        // These captions replace or join the shared ones, so a message about a column uses words
        // fitting this window, such as "Bill No" for BNO.
        QHash<QString, QString> fields = common::documentFields();
        fields.insert(QStringLiteral("PRTYNAME"), QStringLiteral("Supplier"));
        fields.insert(QStringLiteral("BNO"), QStringLiteral("Bill No"));
        fields.insert(QStringLiteral("DESCRIPTION"), QStringLiteral("Narration"));
        common::checkDocumentTexts(
            db, year, t.header,
            manualHeaderRow(r, {}, totals, vat.netVat.value_or(Money()), amount, saver), t.lines,
            texts, core::VoucherHeader{.vrref = r.reference.trimmed(), .pcid = r.profitCentre()},
            fields);
    }

    ManualWritten w{r.tranId, 0};
    core::DrawnNumbers drawn;
    // A new document takes its TRANID from one series for both kinds and its document number from
    // a series of its own kind. The draws are handed on in s.drawn, so the save knows which
    // numbers it was given.
    if (!r.loaded) {
        w.tranId = drawn.draw(db, year, QStringLiteral("TRANID"));
        w.voucherNo = drawn.draw(
            db, year, invoice ? QStringLiteral("MANPURCHVRNO") : QStringLiteral("MANPURCHRENO"));
    } else if (const auto stored = db.row(QStringLiteral("SELECT * FROM %1 WHERE TRANID = ?")
                                              .arg(common::yearTable(year, t.header)),
                                          {r.tranId})) {
        // A stored document keeps its number (the lifecycle refuses one deleted meanwhile).
        w.voucherNo = storedManualNo(r.vrType, *stored);
    }
    // Looked up ahead of the save because the voucher keys need the invoice's document number. It
    // is 0 when the return names no invoice or the invoice is gone; in the second case
    // checkManualReturnFits refuses the save.
    const std::optional<ReturnedInvoice> returned =
        invoice ? std::nullopt : manualReturnedInvoice(db, year, r.returnedTranId);
    const qint64 returnedNo = returned ? returned->voucherNo : 0;

    core::DocumentSave s = manualSave(db, year, r.vrType, w.tranId);
    s.drawn = drawn;
    // What allocations and returns settled of a stored credit invoice stays settled.
    StoredSettlement before;
    // s.write reads `before` by reference, for the settled part of the item and the returned
    // amount of the bill record, so it has to live until saveDocument is done.
    setUpPurchaseVoucher(
        s, year, purchaseVoucherKeys(r, ManualInvoiceType, w.tranId, w.voucherNo, returnedNo),
        ManualReturns, before);
    if (!invoice)
        s.refuse = [&r, amount, tranId = w.tranId](core::DocumentWork &work) {
            checkManualReturnFits(work.db, work.year, r.returnedTranId, amount, tranId);
        };
    // Captures the locals by reference, which holds because saveDocument runs it before this
    // function returns. The header goes first: for a return, the recount at the end sums the
    // stored headers and must find this one among them.
    s.write = [&](core::DocumentWork &work) {
        core::writeHeader(
            work, manualHeaderRow(r, w, totals, vat.netVat.value_or(Money()), amount, saver));
        writeManualLines(db, year, r, w, cells, *work.session);
        common::writeAccountRows(db, common::yearTable(year, manualTablesOf(r.vrType).accounts),
                                 vat.rows, w.tranId, false);
        postManualVoucher(*work.session, r, vat, {w.voucherNo, amount, before.settled, returnedNo},
                          year);
        if (invoice) {
            // The bill record is inserted as a new row, so RETURNAMT is carried over from before;
            // at 0, an invoice saved again would lose what its returns have given back.
            platform::insertRow(db, QStringLiteral("BillDetails"),
                                {{"TRANID", w.tranId},
                                 {"VRTYPE", ManualInvoiceType},
                                 {"VRREF", textValue(r.reference)},
                                 {"BNO", textValue(r.number.trimmed())},
                                 {"BDATE", *r.date},
                                 {"PRTYCODE", r.supplier},
                                 {"NETAMT", amount.toVariant()},
                                 {"SRECURING", (r.mode == 1 ? amount : Money()).toVariant()},
                                 {"YEARID", year.yearId},
                                 {"RETURNAMT", before.returned.toVariant()}});
        } else {
            // A cash return was refunded and leaves the invoice's balance as it is, but it still
            // counts in the returned amount, so the recount runs for both modes. No TRANID is left
            // out this time, as the new header belongs in the sum.
            if (r.mode == 1 && returnedNo > 0)
                raiseInvoiceItem(db, year, returnedNo, amount);
            updateManualReturnedAmount(db, year, r.returnedTranId);
        }
    };
    core::saveDocument(db, year, s);
    // The number given back is the document number, also for an invoice, and not the supplier's
    // number the clerk typed.
    return SavedPurchase{w.tranId, QString::number(w.voucherNo), amount};
}

} // namespace

// Decides which lines exist for the store: one that fails is neither written nor posted, without a
// message. An amount of 0 or below fails, and so does an amount typed beside an account that was
// not found.
bool ManualPurchaseLine::counts() const {
    return !code.isEmpty() && !accountName.isEmpty() && account != 0 && amount > Money();
}

QString ManualPurchaseRecord::narration() const {
    // An empty middle text leaves its spaces: "a", "" and "b" give "a  b" with two. The outer trim
    // takes care of empty first and last texts.
    return (desc1.trimmed() + u' ' + desc2.trimmed() + u' ' + desc3.trimmed()).trimmed();
}

QString ManualPurchaseRecord::profitCentre() const {
    // The first line speaks for the whole document, even if that line does not count.
    return lines.empty() ? QString() : lines.front().profitCentre.trimmed();
}

std::optional<PurchaseRefusal> checkManualPurchaseHeader(const ManualPurchaseRecord &r) {
    // A return is not asked for a number because it gets a drawn one on saving.
    if (r.vrType == ManualInvoiceType && r.number.trimmed().isEmpty())
        return PurchaseRefusal{QStringLiteral("Invoice No should not be empty!"),
                               QStringLiteral("TxtINVNO")};
    if (!r.date || !r.date->isValid())
        return PurchaseRefusal{QStringLiteral("Doc date should not be empty!"),
                               QStringLiteral("DtpDate")};
    return std::nullopt;
}

std::optional<PurchaseRefusal> checkManualPurchaseEntry(const ManualPurchaseRecord &r) {
    if (!r.billDate || !r.billDate->isValid())
        return PurchaseRefusal{QStringLiteral("Invoice date should not be empty!"),
                               QStringLiteral("DtpBDate")};
    if (!r.amountShown)
        return PurchaseRefusal{QStringLiteral("Invoice amount should not be empty!"),
                               QStringLiteral("txtInvAmt")};
    // Asked for credit alone, since the amount is then owed to a supplier's account; a cash
    // document may go without one. An empty name is reported before a missing id, so the clerk
    // first hears that nothing was entered.
    if (r.mode == 1 && r.supplierName.trimmed().isEmpty())
        return PurchaseRefusal{QStringLiteral("Supplier should not be empty!"),
                               QStringLiteral("txtSuppUCode")};
    if (r.mode == 1 && r.supplier == 0)
        return PurchaseRefusal{QStringLiteral("Invalid Supplier!"), QStringLiteral("txtSuppUCode")};
    // A document without a line that counts would post nothing but a contra of 0.
    if (std::none_of(r.lines.begin(), r.lines.end(),
                     [](const ManualPurchaseLine &l) { return l.counts(); }))
        return PurchaseRefusal{QStringLiteral("Invoice amount should not be empty!"),
                               QStringLiteral("GrdTrans")};
    return std::nullopt;
}

std::optional<PurchaseRefusal> checkManualPurchase(const core::YearContext &year,
                                                   const ManualPurchaseRecord &r) {
    // The header check has to come first: it makes sure of the date that the next test
    // dereferences. Both the first and the last day of the year are accepted.
    if (auto refusal = checkManualPurchaseHeader(r))
        return refusal;
    if (*r.date < year.start || *r.date > year.end)
        return PurchaseRefusal{QStringLiteral("Date should be within the Financial Year."),
                               QStringLiteral("DtpDate")};
    return checkManualPurchaseEntry(r);
}

namespace {

// Each line's amount, before a number is drawn.
void checkManualPurchaseAmounts(const ManualPurchaseRecord &r) {
    r.cells.refuseUnread();
    // Goes over all lines, also those that do not count, and names the grid row so the clerk can
    // find the amount.
    for (const ManualPurchaseLine &l : r.lines)
        core::checkAmount(QStringLiteral("Row %1, Amount").arg(l.row), l.amount);
}

} // namespace

// The order matters: saveStoredOrNew writes both dates without asking, and takes any type but the
// return's tables for the invoice's, so the kind and the entries must have passed here first. A
// refusal from the checks is thrown as PurchaseRefused with the name of the control to go to.
SavedPurchase saveManualPurchase(const Db &db, const core::YearContext &year,
                                 const ManualPurchaseRecord &r, const PurchaseSaver &saver) {
    checkManualPurchaseAmounts(r);
    if (!manualKind(r.vrType))
        throw platform::UserError(
            QStringLiteral("Only a manual purchase invoice or return is saved here."));
    if (auto refusal = checkManualPurchase(year, r))
        throw PurchaseRefused(*refusal);
    return saveStoredOrNew(db, year, r, saver);
}

std::optional<StoredManualPurchase> loadManualPurchase(const Db &db, const core::YearContext &year,
                                                       int vrType, qint64 tranId) {
    // A type of another window or an id of 0 is answered like a document that is not there,
    // without a query.
    if (!manualKind(vrType) || tranId <= 0)
        return std::nullopt;
    const ManualTables t = manualTablesOf(vrType);
    const bool invoice = vrType == ManualInvoiceType;
    const QString own = invoice ? QStringLiteral(", h.ORDDATE, h.BSLNO, h.PROJECT")
                                : QStringLiteral(", h.ORDDATE, h.TRANID_RETURN");
    // A line whose account was removed still shows, with the account's code and name empty.
    const auto rows = db.rows(
        QStringLiteral("SELECT h.TRANID, h.VRTYPE, h.VRREF, h.BNO, h.BDATE, h.PRTYCODE, "
                       "h.PRTYNAME, h.PRTYADD1, h.PRTYADD2, h.PRTYADD3, h.MODE, h.INVAMTPUR, "
                       "h.NETAMT, h.NETTAXPUR, h.DISC%1, l.PMCODE, l.AMT, l.TAXNO, l.TAXPER, "
                       "l.DESCRIPTION, l.PCID, l.REFE, n.NACCUSRCODE, n.NANAME FROM %2 h INNER "
                       "JOIN %3 l ON l.TRANID = h.TRANID LEFT JOIN QEL0011 n ON n.NACCODE = "
                       "l.PMCODE WHERE h.TRANID = ? AND h.VRTYPE = ? ORDER BY l.SLNO")
            .arg(own, common::yearTable(year, t.header), common::yearTable(year, t.lines)),
        {tranId, vrType});
    // The lines are inner joined, so a header without any line also comes back as not found. The
    // header's columns repeat on each row and are read from the first.
    if (rows.empty())
        return std::nullopt;
    const platform::Row &h = rows.front();
    StoredManualPurchase d;
    d.tranId = h.integer(QStringLiteral("TRANID"));
    d.vrType = vrType;
    d.reference = h.text(QStringLiteral("VRREF"));
    d.number = h.text(QStringLiteral("BNO"));
    d.date = h.date(QStringLiteral("BDATE"));
    d.billDate = h.date(QStringLiteral("ORDDATE"));
    d.supplier = h.integer(QStringLiteral("PRTYCODE"));
    d.supplierName = h.text(QStringLiteral("PRTYNAME"));
    d.address1 = h.text(QStringLiteral("PRTYADD1"));
    d.address2 = h.text(QStringLiteral("PRTYADD2"));
    d.address3 = h.text(QStringLiteral("PRTYADD3"));
    // Anything but "0", an empty text included, loads as credit.
    d.mode = h.text(QStringLiteral("MODE")).trimmed() == u"0" ? 0 : 1;
    d.amount = h.money(QStringLiteral("INVAMTPUR"));
    d.net = h.money(QStringLiteral("NETAMT"));
    d.vat = h.money(QStringLiteral("NETTAXPUR"));
    d.description = h.text(QStringLiteral("DISC"));
    if (invoice) {
        d.voucherNo = h.integer(QStringLiteral("BSLNO"));
        d.project = h.text(QStringLiteral("PROJECT"));
    } else {
        // Here BNO is the return's own document number. If the invoice it gives back is gone,
        // returnedTranId is still filled while the bill and voucher numbers keep their starting
        // values.
        d.voucherNo = numberValue(d.number);
        d.returnedTranId = h.integer(QStringLiteral("TRANID_RETURN"));
        if (const auto returned = manualReturnedInvoice(db, year, d.returnedTranId)) {
            d.returnedBillNo = returned->number;
            d.returnedVoucherNo = returned->voucherNo;
        }
    }
    // The rate is the one stored with the line, so a document shows the VAT it was posted with
    // even after its code's rate has changed.
    for (const platform::Row &r : rows)
        d.lines.push_back({r.integer(QStringLiteral("PMCODE")),
                           r.text(QStringLiteral("NACCUSRCODE")), r.text(QStringLiteral("NANAME")),
                           r.text(QStringLiteral("REFE")), r.text(QStringLiteral("DESCRIPTION")),
                           r.text(QStringLiteral("PCID")), r.money(QStringLiteral("AMT")),
                           r.money(QStringLiteral("TAXPER")), r.integer(QStringLiteral("TAXNO"))});
    for (const auto &r : db.rows(QStringLiteral("SELECT NACCODE, NANAME, NARRATION, DRAMT, CRAMT "
                                                "FROM %1 WHERE TRANID = ?")
                                     .arg(common::yearTable(year, t.accounts)),
                                 {tranId}))
        d.accounts.push_back({r.integer(QStringLiteral("NACCODE")),
                              r.text(QStringLiteral("NANAME")), r.text(QStringLiteral("NARRATION")),
                              r.money(QStringLiteral("DRAMT")), r.money(QStringLiteral("CRAMT"))});
    return d;
}

// An invoice number is taken per supplier: suppliers 5 and 9 may both send an "A1". A return's
// number is looked up without the supplier. The document itself is not left out, so a stored one
// finds its own number; the text is compared as given, untrimmed.
bool manualNumberTaken(const Db &db, const core::YearContext &year, int vrType,
                       const QString &number, qint64 supplier) {
    if (vrType == ManualInvoiceType)
        return db
            .row(QStringLiteral("SELECT TRANID FROM %1 WHERE VRTYPE = ? AND BNO = ? AND PRTYCODE "
                                "= ?")
                     .arg(common::yearTable(year, "QMANPUH_")),
                 {ManualInvoiceType, number, supplier})
            .has_value();
    if (vrType == ManualReturnType)
        return db
            .row(QStringLiteral("SELECT TRANID FROM %1 WHERE VRTYPE = ? AND BNO = ?")
                     .arg(common::yearTable(year, "QMANPRH_")),
                 {ManualReturnType, number})
            .has_value();
    return false;
}

// Suppliers may share a number, so there can be several answers, oldest TRANID first, and the
// caller has to choose. Invoices already given back in full are listed too; the amount is checked
// on saving.
std::vector<PurchaseBill> returnableManualInvoices(const Db &db, const core::YearContext &year,
                                                   const QString &number) {
    std::vector<PurchaseBill> list;
    for (const auto &r : db.rows(QStringLiteral("SELECT BNO, BDATE, INVAMTPUR, TRANID, BSLNO FROM "
                                                "%1 WHERE VRTYPE = ? AND BNO = ? ORDER BY TRANID")
                                     .arg(common::yearTable(year, "QMANPUH_")),
                                 {ManualInvoiceType, number}))
        list.push_back({r.text(QStringLiteral("BNO")), r.date(QStringLiteral("BDATE")),
                        r.money(QStringLiteral("INVAMTPUR")), r.integer(QStringLiteral("TRANID")),
                        r.integer(QStringLiteral("BSLNO"))});
    return list;
}

std::optional<PurchaseStamp> manualPurchaseStamp(const Db &db, const core::YearContext &year,
                                                 int vrType, qint64 tranId) {
    if (!manualKind(vrType))
        return std::nullopt;
    // TRANID is enough here because invoices and returns have separate header tables.
    const auto r = db.row(QStringLiteral("SELECT LUPDATE, UID FROM %1 WHERE TRANID = ?")
                              .arg(common::yearTable(year, manualTablesOf(vrType).header)),
                          {tranId});
    if (!r)
        return std::nullopt;
    return PurchaseStamp{r->date(QStringLiteral("LUPDATE")), r->integer(QStringLiteral("UID"))};
}

namespace {

// Concerns invoices alone; a return is never refused here. It is asked both by
// checkManualPurchaseDelete and again during the deletion.
std::optional<PurchaseRefusal> manualDeleteRefusal(const Db &db, const core::YearContext &year,
                                                   int vrType, qint64 tranId) {
    // A payment allocated against the invoice, or a return that gives it back, would be left
    // without it.
    if (vrType == ManualInvoiceType &&
        (db.row(QStringLiteral("SELECT TRANID FROM QEL0024 WHERE TRANID = ? AND VRTYPE = ? AND "
                               "YEARID = ?"),
                {tranId, ManualInvoiceType, year.yearId}) ||
         common::returnStandsAgainst(db, year, ManualReturns, tranId)))
        return PurchaseRefusal{QStringLiteral("!Related transaction found")};
    return std::nullopt;
}

} // namespace

// Lets a window ask ahead of the deletion. An empty answer is no promise, since a payment or
// return may still be entered before deleteManualPurchase runs.
std::optional<PurchaseRefusal>
checkManualPurchaseDelete(const Db &db, const core::YearContext &year, int vrType, qint64 tranId) {
    if (!manualKind(vrType) || tranId <= 0)
        return std::nullopt;
    return manualDeleteRefusal(db, year, vrType, tranId);
}

void deleteManualPurchase(const Db &db, const core::YearContext &year, int vrType, qint64 tranId) {
    if (!manualKind(vrType) || tranId <= 0)
        return;
    core::DocumentSave s = manualSave(db, year, vrType, tranId);
    // The question is put again as part of the deletion itself, so an allocation made after the
    // window asked still stops it. The throw leaves deleteDocument before this function can go on.
    s.refuse = [&](core::DocumentWork &w) {
        if (auto refusal = manualDeleteRefusal(w.db, w.year, vrType, tranId))
            throw PurchaseRefused(*refusal);
    };
    core::deleteDocument(db, year, s);
}

} // namespace tarvik::trading::purchase
