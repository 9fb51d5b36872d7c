/*
 * Turns a saved purchase invoice or return into ledger lines and supplier items, and ties an
 * invoice's checks into the document save. The balance found by purchaseVoucherAmount comes back
 * in through the numbers given to PostPurchaseVoucher, which only adds to the session. On a
 * change, the take-back step reads what the stored invoice had settled, and that sum has to reach
 * the new item's balance through the same numbers.
 */
#include "trading/purchase/PurchaseVoucher.h"

#include "core/posting/OpenItems.h"

namespace tarvik::trading::purchase {

using platform::Money;

namespace {

// Shared by the sum and the posting, so the contra amount covers exactly the rows that are posted.
// The amounts are tested for presence, not value: an entered 0 still counts as a row.
bool posts(const common::AccountLine &a) {
    return a.code != 0 && !a.name.isEmpty() && (a.debit || a.credit);
}

} // namespace

std::optional<Money> purchaseVoucherAmount(const PurchaseRecord &r) {
    Money debits, credits;
    for (const common::AccountLine &a : r.accounts)
        if (posts(a)) {
            debits += a.debit.value_or(Money());
            credits += a.credit.value_or(Money());
        }
    // Debits of 100 and 5 with a credit of 10 make 95 for an invoice; a return with the sides
    // swapped also gives 95.
    const Money amount = r.vrType == ReturnType ? credits - debits : debits - credits;
    if (amount <= Money())
        return std::nullopt;
    return amount;
}

void PostPurchaseVoucher(core::PostingSession &session, const PurchaseRecord &r,
                         const PurchaseVoucherNumbers &n) {
    if (r.vrType != InvoiceType && r.vrType != ReturnType)
        return;
    const bool invoice = r.vrType == InvoiceType;
    // Mode 1 is credit; any other value is handled as cash.
    const bool credit = r.mode == 1;
    int slno = 0;
    for (const common::AccountLine &a : r.accounts) {
        if (!posts(a))
            continue;
        // A row with both amounts posts what is left on the larger side.
        const Money net = a.debit.value_or(Money()) - a.credit.value_or(Money());
        // 30 debit and 50 credit net to -20 and post as 20 credit; equal amounts post a line with
        // 0 on both sides. Skipped rows take no number, so slno has no gaps.
        session.addLine({.naccode = a.code,
                         .debit = net > Money() ? net : Money(),
                         .credit = net < Money() ? -net : Money(),
                         .narr = a.narration.trimmed(),
                         .crncycode = 1,
                         .slno = ++slno});
    }
    core::VoucherLine contra{.naccode = credit ? CreditorsAccount : CashAccount,
                             .prtycode = credit ? r.supplier : 0,
                             .narr = r.narration(),
                             .crncycode = 1,
                             .slno = 2};
    (invoice ? contra.credit : contra.debit) = n.amount;
    if (credit)
        contra.partySlno = 1;
    session.addLine(contra);

    // A cash document without a supplier has no ledger to show its items in.
    if (!credit && (r.supplier == 0 || (invoice && !n.cashInvoiceItems)))
        return;
    // An invoice's amount is negative and a return's positive. The date is read without a test, so
    // the record must have one; the balance of 0 stands for cash documents and for returns.
    core::PayableItem item{.vrdate = *r.date,
                           .slno = 1,
                           .vrno = n.voucherNo,
                           .vrtype = r.vrType,
                           .prtycode = r.supplier,
                           .amount = invoice ? -n.amount : n.amount,
                           .against = n.voucherNo,
                           .balance = Money(),
                           .crncycode = QStringLiteral("0"),
                           .ordno = r.orderNo,
                           .vrref = r.reference,
                           .yearid = n.yearId,
                           .supinvno = n.supplierBillNo,
                           .avrtype = r.vrType,
                           .ayearid = n.yearId,
                           .pcid = r.profitCentre()};
    if (invoice && credit) {
        // An invoice of 1000 with 300 already settled opens at -700, so a change keeps the earlier
        // payments.
        item.balance = -n.amount + n.settled;
    } else if (!invoice && credit) {
        // Settled at once against the bill it gives back.
        item.against = n.returnedInvoiceNo;
        item.supinvno.clear();
        item.avrtype = InvoiceType;
    }
    session.addPayableItem(item);
    if (!credit) {
        // Paid (or refunded) at once: the settling item of the document's own number.
        core::PayableItem settling = item;
        // The copy keeps the document's own number and type in its against fields; only its type,
        // its sign and the settling mark differ, so an item of -500 and its settling 500 cancel
        // out.
        settling.vrtype = invoice ? CashPaymentType : CashReceiptType;
        settling.amount = -item.amount;
        settling.settling = true;
        session.addPayableItem(settling);
    }
}

StoredSettlement storedSettlement(const platform::Db &db, const core::YearContext &year, int vrType,
                                  qint64 voucherNo, qint64 tranId, bool credit) {
    StoredSettlement out;
    // The reverse of the balance set at posting: -700 less -1000 gives 300. Without the credit
    // test a cash invoice, 0 less -500, would read as 500 settled.
    if (const auto item = db.row(QStringLiteral("SELECT SUM(AMOUNT) AS A, SUM(BALANCE) AS B FROM "
                                                "TACP WHERE VRNO = ? AND VRTYPE = ? AND YEARID = "
                                                "? AND BALANCE IS NOT NULL"),
                                 {voucherNo, vrType, year.yearId});
        item && credit)
        out.settled = item->money(QStringLiteral("B")) - item->money(QStringLiteral("A"));
    // Keyed by transaction, not by voucher number; without a bill record the returned amount keeps
    // its default.
    if (const auto bill = db.row(QStringLiteral("SELECT RETURNAMT FROM BillDetails WHERE TRANID = "
                                                "? AND VRTYPE = ? AND YEARID = ?"),
                                 {tranId, vrType, year.yearId}))
        out.returned = bill->money(QStringLiteral("RETURNAMT"));
    return out;
}

bool returnOrPaymentStandsAgainst(const platform::Db &db, const core::YearContext &year,
                                  const common::ReturnTables &returns, int invoiceType,
                                  qint64 tranId, qint64 voucherNo) {
    // Asked first because a cash return's item points at its own number, not at the invoice, so
    // the ledger query below would not find it.
    if (common::returnStandsAgainst(db, year, returns, tranId))
        return true;
    return db
        .row(QStringLiteral("SELECT VRNO FROM TACP WHERE AGAINST = ? AND AVRTYPE = ? AND AYEARID = "
                            "? AND NOT (VRNO = ? AND VRTYPE = ?) AND NOT %1")
                 .arg(core::settlesItsDocument(QStringLiteral("TACP"))),
             {voucherNo, invoiceType, year.yearId, voucherNo, invoiceType})
        .has_value();
}

namespace {

// The number drawn is held by another invoice: it stays drawn, so the next save takes the next.
class NumberHeldRefused : public PurchaseRefused, public core::DrawnNumberHeld {
public:
    using PurchaseRefused::PurchaseRefused;
};

} // namespace

void setUpPurchaseVoucher(core::DocumentSave &s, const core::YearContext &year,
                          const PurchaseVoucherKeys &keys, const common::ReturnTables &returns,
                          StoredSettlement &before) {
    const bool invoice = keys.vrType == keys.invoiceType;
    s.change = keys.loaded;
    if (keys.supplier != 0)
        s.locks.parties.insert(keys.supplier);
    if (keys.returnedInvoiceNo > 0)
        s.locks.payables.insert({keys.returnedInvoiceNo, keys.invoiceType, year.yearId});
    s.voucher = core::VoucherHeader{.vrdate = keys.date,
                                    .vrno = keys.voucherNo,
                                    .vrtype = keys.vrType,
                                    .vrref = keys.reference.trimmed(),
                                    .tranid = keys.tranId,
                                    .pcid = keys.profitCentre};
    // A return needs only the locks and the header; the refusals and the read of the stored
    // settlement below are for invoices.
    if (!invoice)
        return;
    // The number is drawn from the series, but a series set back would hand out one that an
    // invoice of the year holds: its voucher and items would merge with that invoice's.
    s.refuse = [keys, returns, base = s.refuse](core::DocumentWork &w) {
        // The earlier hook was copied into base when this one replaced it, so it has to be called
        // here or its checks are lost.
        if (base)
            base(w);
        // What a return gave back or a payment settled would be left against an invoice that no
        // longer holds it.
        if (w.stored && returnOrPaymentStandsAgainst(w.db, w.year, returns, keys.vrType,
                                                     keys.tranId, keys.voucherNo))
            throw PurchaseRefused({common::invoiceStoodAgainstText()});
        // Leaving out the document's own TRANID lets a changed invoice keep its number.
        if (w.db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE BSLNO = ? AND VRTYPE = ? AND "
                                       "TRANID <> ?")
                            .arg(w.document.header),
                        {keys.voucherNo, keys.vrType, keys.tranId})
                .isValid())
            throw NumberHeldRefused(
                {QStringLiteral("Invoice number %1 is already held by another invoice; nothing "
                                "was saved. Save again to take the next number.")
                     .arg(keys.voucherNo),
                 {},
                 false});
    };
    s.takeBack = [keys, &before, year, base = s.takeBack](core::DocumentWork &w) {
        // The stored MODE decides, not the newly entered one, and the read comes before base so
        // that it sees the record as it was stored.
        before = storedSettlement(w.db, year, keys.invoiceType, keys.voucherNo, keys.tranId,
                                  w.stored->text(QStringLiteral("MODE")).trimmed() == u"1");
        if (base)
            base(w);
    };
}

} // namespace tarvik::trading::purchase
