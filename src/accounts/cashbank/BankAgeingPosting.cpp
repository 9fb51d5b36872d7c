/*
 * Builds the ledger lines for receipts and payments and posts the bank ones. The pair functions
 * put one amount on opposite sides of two lines, so a voucher balances, and leave posting to the
 * owner of the session. The bank poster installed in AgeingPosters is called by saveAgeingVoucher
 * inside its transaction; it posts the pair and then inserts the register row. The register number
 * travels both ways through a reference, so the allocation that follows uses the same one.
 */
#include "accounts/cashbank/BankAgeingPosting.h"

#include "accounts/cashbank/ChequeRegister.h"
#include "core/posting/PostingSession.h"
#include "platform/Dates.h"

namespace tarvik::accounts::cashbank {

using platform::Money;
using namespace Qt::Literals::StringLiterals;

namespace {

// bdocno is both input and output: a positive number is kept, otherwise one is drawn, and the
// number used is handed back. When the result is false it is left untouched and nothing has been
// written.
bool postBank(const platform::Db &db, const core::YearContext &year, const AgeingVoucher &v,
              qint64 &bdocno, qint64 userId, int type) {
    // The installed poster sends every type other than BankReceipt to the payment function, so
    // this test is what keeps a cash or card type from being posted as a bank payment.
    if (v.vrtype != type || v.kind == PartyKind::Other)
        return false;
    const bool receipt = type == BankReceipt;
    const bool customer = v.kind == PartyKind::Customer;
    const Money amount = cellAmount(v.amount);
    const qint64 vrno = cellWhole(v.number);
    const qint64 prtycode = cellWhole(v.prtycode);
    const qint64 crncy = cellWhole(v.currency);
    // Used for both the nominal line and the register row, which must name the same account.
    const qint64 bankSide = bankSideAccount(v);
    const QString narr = receipt ? u"Ageing As Bank Receipts"_s : u"Ageing As Bank Payment"_s;

    // The T mark is what recallAgeing looks for; without it the stored voucher could not be read
    // back.
    core::PostingSession s(
        db, year,
        {.vrdate = v.date, .vrno = vrno, .vrtype = type, .vrref = v.ref, .ageingtran = u"T"_s});
    core::VoucherLine bank{.naccode = bankSide,
                           .narr = narr,
                           .acgrpcode = cellWhole(v.bankDetails.grpId),
                           .crncycode = crncy,
                           .crncyamt = Money(),
                           .slno = 1};
    // Only the control line carries the party. The numbers are those of CustomerControl and
    // SupplierControl with their groups.
    core::VoucherLine control{.naccode = customer ? 2 : 3,
                              .prtycode = prtycode,
                              .narr = narr,
                              .acgrpcode = customer ? 21 : 16,
                              .crncycode = crncy,
                              .crncyamt = Money(),
                              .slno = 2};
    addBankPair(s, receipt, amount, bank, control);
    s.post();

    const BankDetails &b = v.bankDetails;
    // The window's list counts from 0 and the register's codes from 1, hence the added one here
    // and in paymth.
    const bool cheque = b.method + 1 == PaymentMethodCode::Cheque;
    ChequeEntry e;
    e.chqridate = v.date;
    e.nbnkvrno = vrno;
    e.vrtype = type;
    // One row layout serves every method: without a cheque the number stays empty, and the
    // transfer's date and reference take the places of cheque date and drawn bank.
    e.chqno = cheque ? b.chequeNo : QString();
    e.chqdate = platform::dates::parseDisplay(cheque ? b.chequeDate : b.ncDate);
    e.bankname = cheque ? b.drawnBank : b.ncRef;
    e.prtycode = prtycode;
    e.naccode = bankSide;
    e.chqamt = amount;
    e.crncycode = crncy;
    // The bank's own account, even where naccode above is the clearing account. With ctrlId 500
    // and bank account 120, a cheque stores 500 and 120, a transfer 120 twice.
    e.bnkcode = cellWhole(b.naccode);
    e.bnkctrlcode = cellWhole(b.ctrlId);
    e.uid = userId;
    e.ref = v.ref;
    e.paymth = b.method + 1;
    e.bdocno = bdocno > 0 ? bdocno : ChequeRegister::nextDocNo(db, year);
    e.yearid = year.yearId;
    ChequeRegister::insert(db, e);
    bdocno = e.bdocno;
    return true;
}

} // namespace

// The lines are copies, so the caller's stay without amounts. A receipt of 250 debits the bank and
// credits the other line with 250; a payment does the reverse.
void addBankPair(core::PostingSession &s, bool receipt, Money amount, core::VoucherLine bank,
                 core::VoucherLine other) {
    (receipt ? bank.debit : bank.credit) = amount;
    (receipt ? other.credit : other.debit) = amount;
    s.addLine(bank);
    s.addLine(other);
}

// Adds an open item to the receivable or the payable ledger. The sign of the amount is the
// caller's choice; nothing here derives it from the ledger.
void addPartyItem(core::PostingSession &s, const core::YearContext &year, const PartyItem &item) {
    // Both kinds of item carry the same values.
    auto fill = [&](auto it) {
        it.vrdate = item.date;
        it.slno = item.slno;
        it.vrno = item.vrno;
        it.vrtype = item.vrtype;
        it.prtycode = item.party;
        // A new item is wholly open, so its balance starts equal to its amount.
        it.amount = it.balance = item.amount;
        it.crncycode = QStringLiteral("0");
        it.ayearid = year.yearId;
        return it;
    };
    if (item.receivable)
        s.addReceivableItem(fill(core::ReceivableItem{}));
    else
        s.addPayableItem(fill(core::PayableItem{}));
}

// The line numbers come from the caller, because the cash line is first on a receipt and second on
// a payment.
void addCashPair(core::PostingSession &s, const CashPair &pair) {
    core::VoucherLine cash{.naccode = CashAccount,
                           .narr = pair.narr,
                           .acgrpcode = CashAccountGroup,
                           .crncycode = pair.crncycode,
                           .crncyamt = pair.crncyamt,
                           .slno = pair.cashSlno};
    core::VoucherLine control{.naccode = pair.customer ? CustomerControl : SupplierControl,
                              .prtycode = pair.prtycode,
                              .narr = pair.narr,
                              .acgrpcode =
                                  pair.customer ? CustomerControlGroup : SupplierControlGroup,
                              .crncycode = pair.crncycode,
                              .crncyamt = pair.crncyamt,
                              .slno = pair.controlSlno};
    (pair.receipt ? cash.debit : cash.credit) = pair.amount;
    (pair.receipt ? control.credit : control.debit) = pair.amount;
    s.addLine(cash);
    s.addLine(control);
}

// With ctrlId 500 a cheque gives 500. A cheque with ctrlId 0, or any other method, gives the
// bank's own account.
qint64 bankSideAccount(const AgeingVoucher &v) {
    const BankDetails &b = v.bankDetails;
    const qint64 clearing = cellWhole(b.ctrlId);
    if (b.method + 1 == PaymentMethodCode::Cheque && clearing != 0)
        return clearing;
    return cellWhole(b.naccode);
}

bool SaveBankReceiptAgeing(const platform::Db &db, const core::YearContext &year,
                           const AgeingVoucher &v, qint64 &bdocno, qint64 userId) {
    return postBank(db, year, v, bdocno, userId, BankReceipt);
}

bool SaveBankPaymentAgeing(const platform::Db &db, const core::YearContext &year,
                           const AgeingVoucher &v, qint64 &bdocno, qint64 userId) {
    return postBank(db, year, v, bdocno, userId, BankPayment);
}

void installBankAgeingPosting(std::function<qint64()> userId) {
    // The function is copied into the poster and asked at each posting, so the register row gets
    // the user current at that moment, not at installation. An empty function gives user 0.
    AgeingPosters::instance().bank = [userId](const platform::Db &db, const core::YearContext &year,
                                              AgeingVoucher &v, qint64 &paydoc) {
        const qint64 uid = userId ? userId() : 0;
        return v.vrtype == BankReceipt ? SaveBankReceiptAgeing(db, year, v, paydoc, uid)
                                       : SaveBankPaymentAgeing(db, year, v, paydoc, uid);
    };
}

} // namespace tarvik::accounts::cashbank
