/*
 * Takes a customer's or supplier's receipt or payment from the window's text values to posted and
 * allocated ledger rows. The voucher type fixes the side and the number counter, openItems offers
 * what can be settled, and the check functions return the first refusal for the window to show.
 * saveAgeingVoucher repeats the checks that guard the ledgers, draws the numbers, and then hands
 * locks and callbacks to core::saveDocument. Within that save a recalled voucher is reversed
 * first, then the method's voucher is posted, and the allocation comes last because it needs the
 * register number the earlier steps settle.
 */
#include "accounts/cashbank/AgeingVoucher.h"

#include "accounts/cashbank/AgeingAllocation.h"
#include "accounts/cashbank/BankAgeingPosting.h"
#include "accounts/cashbank/ChequeRegister.h"
#include "accounts/cashbank/VoucherReversal.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/VoucherAmount.h"
#include "platform/Dates.h"
#include "platform/Errors.h"

namespace tarvik::accounts::cashbank {

using platform::Money;
using namespace Qt::Literals::StringLiterals;

// The comparison is exact, including case. Any other text gives Other, for which openItems returns
// no rows and saveAgeingVoucher posts nothing.
PartyKind partyKindOf(const QString &accountKindPanel) {
    if (accountKindPanel == u"Customer")
        return PartyKind::Customer;
    if (accountKindPanel == u"Supplier")
        return PartyKind::Supplier;
    return PartyKind::Other;
}

// AgeingVoucher::side() turns the empty result into Receipt, so code that must tell an unknown
// type from a receipt calls this function directly, as saveAgeingVoucher and checkVoucherBoxes do.
std::optional<AgeingSide> sideOfType(int vrtype) {
    switch (vrtype) {
    case CashReceipt:
    case BankReceipt:
    case CardReceipt:
        return AgeingSide::Receipt;
    case CashPayment:
    case BankPayment:
    case CardPayment:
        return AgeingSide::Payment;
    default:
        return std::nullopt;
    }
}

// The reverse of sideOfType: Bank on the payment side gives 4, and sideOfType(4) gives Payment
// again. None gives 0, which matches no type with a side, so a voucher without a method fails the
// type comparison in saveAgeingVoucher. A new type has to be added to both functions and to
// counterOfType.
int typeOf(AgeingSide side, PayMethod method) {
    const bool receipt = side == AgeingSide::Receipt;
    switch (method) {
    case PayMethod::Cash:
        return receipt ? CashReceipt : CashPayment;
    case PayMethod::Bank:
        return receipt ? BankReceipt : BankPayment;
    case PayMethod::Card:
        return receipt ? CardReceipt : CardPayment;
    case PayMethod::None:
        break;
    }
    return 0;
}

// Each type has a counter of its own, so cash and bank receipts are numbered independently. The
// save draws from the counter named here, which is why it first makes sure that the type has a
// side.
QString counterOfType(int vrtype) {
    switch (vrtype) {
    case CashReceipt:
        return u"NRECTNO"_s;
    case BankReceipt:
        return u"NBNKRECTNO"_s;
    case CardReceipt:
        return u"CREDITCARDNO"_s;
    case CashPayment:
        return u"NPYMTNO"_s;
    case BankPayment:
        return u"NBNKPYMTNO"_s;
    case CardPayment:
        return u"CREDITPAYNO"_s;
    default:
        return {};
    }
}

QString tabCaption(AgeingSide side, PayMethod method) {
    const QString what = side == AgeingSide::Receipt ? u"Receipts"_s : u"Payments"_s;
    switch (method) {
    case PayMethod::Cash:
        return u"Cash "_s + what;
    case PayMethod::Bank:
        return u"Bank "_s + what;
    case PayMethod::Card:
        return u"Credit Card "_s + what;
    case PayMethod::None:
        break;
    }
    return {};
}

// The difference keeps its sign beside the marker: debit 100 and credit 300 give minus 200 with
// [Cr]. Equal totals also take [Cr], since only a larger debit gives [Dr].
QString balanceLabel(Money debit, Money credit) {
    return u"Current Balance : "_s + (debit - credit).toString(2) +
           (debit > credit ? u" [Dr] "_s : u" [Cr] "_s);
}

namespace {

QString cellText(const QVariant &v) {
    return v.isNull() ? QString() : platform::toText(v);
}

// A null amount stays an empty cell and is not shown as 0.00.
QString amountCell(const platform::Row &r, const QString &column, bool absolute) {
    if (r.isNull(column))
        return {};
    const Money m = r.money(column);
    return (absolute ? m.abs() : m).toString(2);
}

} // namespace

// Side and kind choose one of four queries: customers' items come from TACR, suppliers' from TACP,
// the receipt side takes positive balances and the payment side negative ones. All four return the
// same column names, so a single loop can read them, and a new branch must keep those names and
// the alias T that the shared tail uses.
std::vector<AgeingGridRow> openItems(const platform::Db &db, AgeingSide side, PartyKind kind,
                                     qint64 prtycode, const QString &folderNo) {
    if (kind == PartyKind::Other)
        return {};
    const bool receipt = side == AgeingSide::Receipt;
    const bool customer = kind == PartyKind::Customer;
    // A receipt-grid row carries its document's TRANID, found by the bill's number and type.
    const QString tranOfBill =
        u"(SELECT MIN(B.TRANID) FROM BillDetails B WHERE B.BNO = CAST(T.AGAINST AS VARCHAR(30)) "
        "AND B.VRTYPE = T.VRTYPE AND B.YEARID = T.YEARID)"_s;
    // MIN holds the subquery to one TRANID when several bills share number, type and year, and it
    // gives null when there is none. A customer's receipt row then has an empty tranId, while a
    // supplier's falls back to its own number: with AGAINST 0, VRNO 57 and no matching bill, both
    // INVNO and DOCID are 57.
    QString sql;
    QVariantList params{prtycode};
    if (receipt && customer)
        sql = u"SELECT T.AGAINST AS INVNO, T.VRDATE, T.ORDNO, T.VRREF, T.AMOUNT, T.BALANCE, "
              "T.VRTYPE, T.YEARID, %1 AS DOCID FROM TACR T WHERE T.PRTYCODE = ? AND T.BALANCE > 0 "
              "AND T.VRTYPE IN (10, 54, 64)"_s.arg(tranOfBill);
    else if (receipt)
        // A supplier's own debit (a payment, a debit note) has no bill: it is keyed by its own
        // number, as the customer-payment side keys its items.
        sql = u"SELECT %2 AS INVNO, T.VRDATE, T.ORDNO, T.VRREF, T.AMOUNT, T.BALANCE, "
              "T.VRTYPE, T.YEARID, COALESCE(%1, %2) AS DOCID FROM TACP T WHERE T.PRTYCODE = ? "
              "AND T.BALANCE > 0"_s.arg(tranOfBill, u"COALESCE(NULLIF(T.AGAINST, 0), T.VRNO)"_s);
    else if (customer)
        sql = u"SELECT T.AGAINST AS INVNO, T.VRDATE, T.ORDNO, T.VRREF, T.AMOUNT, T.BALANCE, "
              "T.VRTYPE, T.YEARID, T.AGAINST AS DOCID FROM TACR T WHERE T.PRTYCODE = ? "
              "AND T.BALANCE < 0"_s;
    else
        sql = u"SELECT T.SUPINVNO AS INVNO, T.VRDATE, T.ORDNO, T.VRREF, T.AMOUNT, T.BALANCE, "
              "T.VRTYPE, T.YEARID, T.AGAINST AS DOCID FROM TACP T WHERE T.PRTYCODE = ? "
              "AND T.BALANCE < 0 AND T.VRTYPE IN (12, 56, 58)"_s;
    // The condition and its value are added together, after the party's, so placeholders and
    // parameters stay in step. Both must precede the ORDER BY. For a supplier a folder number has
    // no effect.
    if (customer && !folderNo.isEmpty()) {
        sql += u" AND T.ASSIGN = ?"_s;
        params << folderNo;
    }
    sql += u" ORDER BY T.VRDATE, T.VRNO"_s;

    std::vector<AgeingGridRow> out;
    // The payment side selects negative balances, and its grid shows them positive: -120 becomes
    // 120.00.
    const bool absolute = !receipt;
    // The alloc cell is left empty, because an offered item has nothing allocated from this
    // voucher yet.
    db.forEach(sql, params, [&](const platform::Row &r) {
        AgeingGridRow g;
        g.invNo = cellText(r.value(u"INVNO"_s));
        g.invDate =
            r.isNull(u"VRDATE"_s) ? QString() : platform::dates::toDisplay(r.date(u"VRDATE"_s));
        g.ordNo = cellText(r.value(u"ORDNO"_s));
        g.ref = cellText(r.value(u"VRREF"_s));
        g.net = amountCell(r, u"AMOUNT"_s, absolute);
        g.balance = amountCell(r, u"BALANCE"_s, absolute);
        g.yearId = cellText(r.value(u"YEARID"_s));
        g.vrType = cellText(r.value(u"VRTYPE"_s));
        g.tranId = cellText(r.value(u"DOCID"_s));
        out.push_back(std::move(g));
        return true;
    });
    return out;
}

Money allocatedTotal(const std::vector<AgeingGridRow> &rows) {
    Money total;
    for (const AgeingGridRow &r : rows)
        total += cellAmount(r.alloc);
    return total;
}

// Allocating the exact amount is allowed: 100.00 against rows of 60.00 and 40.00 passes, while
// rows adding up to 100.01 are refused. The sum is taken from the rows themselves, not from the
// billsTotal box.
std::optional<Refusal> checkAllocationLimit(const AgeingVoucher &v) {
    const bool receipt = v.side() == AgeingSide::Receipt;
    if (cellAmount(v.amount) < allocatedTotal(v.rows))
        return Refusal{receipt ? u"You cannot allocate more than receipt"_s
                               : u"You cannot allocate more than payment"_s,
                       {},
                       receipt ? u"txtAmount"_s : u"txtAmountPay"_s};
    return std::nullopt;
}

// Works from the billsTotal box: an amount of 100 with a box of 80 or 0 asks, a box of 100 does
// not, and a zero amount never asks. saveAgeingVoucher does not call this, so the question has to
// be put before saving.
bool leavesUnallocated(const AgeingVoucher &v) {
    const Money amount = cellAmount(v.amount);
    const Money box = cellAmount(v.billsTotal);
    return amount > Money() && (box.isZero() || amount > box);
}

QString unallocatedQuestion(AgeingSide side) {
    return side == AgeingSide::Receipt ? u"Do you want to save unallocated receipts?"_s
                                       : u"Do you want to save unallocated payments?"_s;
}

// The order of the tests decides which message appears when several fields are wrong. A cheque and
// the other methods need different fields, and those of the unused branch are not looked at, so
// leftovers there refuse nothing. saveAgeingVoucher does not run this check itself.
std::optional<Refusal> checkBankDetails(const AgeingVoucher &v) {
    const BankDetails &b = v.bankDetails;
    const bool cheque = b.method == 0;
    auto refuse = [](const QString &message, const QString &control) {
        return std::optional<Refusal>(Refusal{message, {}, control});
    };
    auto isDate = [](const QString &text) { return platform::dates::parseDisplay(text).isValid(); };
    if (b.bank.trimmed().isEmpty())
        return refuse(u"Bank  should not be empty"_s, u"txtBank"_s);
    // The posting takes its accounts from these codes, so a bank name alone is not enough. A
    // ctrlId of 0 passes here and is judged below, for cheques only.
    if (b.ctrlId.isEmpty() || b.grpId.isEmpty() || b.naccode.isEmpty())
        return refuse(u"Invalid bank, Please verify"_s, u"txtBank"_s);
    if (cheque) {
        if (b.chequeNo.trimmed().isEmpty())
            return refuse(u"Cheque no should not be empty"_s, u"txtChqNo"_s);
        if (!isDate(b.chequeDate))
            return refuse(u"Invalid date"_s, u"dtpChkDate"_s);
        // A cheque is posted to the bank's clearing account. With a zero ctrlId bankSideAccount
        // would use the bank's own account instead, so both bank types are refused here first.
        const bool noClearing = cellAmount(b.ctrlId).isZero();
        if (noClearing && v.vrtype == BankReceipt)
            return refuse(u"Cheque Received A/c not set for this bank"_s, {});
        if (noClearing && v.vrtype == BankPayment)
            return refuse(u"Cheque Paid A/c not set for this bank"_s, {});
        if (b.drawnBank.trimmed().isEmpty())
            return refuse(u"Drawn Bank  should not be empty"_s, u"txtDrnBank"_s);
        return std::nullopt;
    }
    // Both values go into the register row: postBank stores ncDate as the cheque date and ncRef as
    // the bank name.
    if (!isDate(b.ncDate))
        return refuse(u"Invalid date"_s, u"dtpNCDate"_s);
    if (b.ncRef.trimmed().isEmpty())
        return refuse(u"Reference should not be empty"_s, u"txtNCRef"_s);
    return std::nullopt;
}

// Only emptiness is tested, in the order number, name, party code, amount. A type without a side
// passes unchecked, since saveAgeingVoucher posts nothing for it.
std::optional<BoxRefusal> checkVoucherBoxes(const AgeingVoucher &v) {
    const auto side = sideOfType(v.vrtype);
    if (!side)
        return std::nullopt;
    const bool receipt = *side == AgeingSide::Receipt;
    auto refuse = [](const QString &message, const QString &control, const QString &counter = {}) {
        return std::optional<BoxRefusal>(BoxRefusal{Refusal{message, {}, control}, counter});
    };
    if (v.number.trimmed().isEmpty())
        return refuse(u"Voucher no should not be empty"_s, receipt ? u"txtVouNo"_s : u"txtVNoPay"_s,
                      counterOfType(v.vrtype));
    // The card payment sends the cursor to the code box, the other payments to the name.
    const QString partyBox = receipt                   ? u"txtAcCode"_s
                             : v.vrtype == CardPayment ? u"txtAcCodePay"_s
                                                       : u"txtNamePay"_s;
    if (v.name.trimmed().isEmpty())
        return refuse(u"Name should not be empty"_s, partyBox);
    // The posting identifies the party by this code, so a name with no code behind it is refused
    // even though the name box is filled.
    if (v.prtycode.trimmed().isEmpty())
        return refuse(receipt ? u"Invalid name selected"_s : u"Invalid Name selected"_s, partyBox);
    if (v.amount.trimmed().isEmpty())
        return refuse(u"Amount should not be empty"_s,
                      receipt ? u"txtAmount"_s : u"txtAmountPay"_s);
    return std::nullopt;
}

// One object serves the whole program and is created on first use. Its functions stay empty until
// a posting is installed, and until then bank or card vouchers come back from the save unposted.
AgeingPosters &AgeingPosters::instance() {
    static AgeingPosters posters;
    return posters;
}

QString voucherTypeName(const platform::Db &db, int vrtype) {
    return platform::toText(db.scalar(u"SELECT VRNAME FROM QEL1000 WHERE VRTYPE = ?"_s, {vrtype}));
}

// There are three outcomes: posted false when the voucher has no posting, an exception when it is
// refused, or the number it was stored under. The voucher is taken by value because the save
// writes the drawn number into it and the posters may change it.
AgeingSaveResult saveAgeingVoucher(const platform::Db &db, const core::YearContext &year,
                                   AgeingVoucher v, const AgeingContext &ctx) {
    AgeingSaveResult result;
    const auto side = sideOfType(v.vrtype);
    // The window keeps its type on the chosen method; a voucher whose type and method differ,
    // or whose party is neither customer nor supplier, has no posting.
    if (!side || v.vrtype != v.allocationType() || v.kind == PartyKind::Other)
        return result;
    // A missing poster is found before a number is drawn. Calling an empty std::function later
    // would throw in the middle of the transaction.
    const AgeingPosters &posters = AgeingPosters::instance();
    if ((v.method == PayMethod::Bank && !posters.bank) ||
        (v.method == PayMethod::Card && !posters.card))
        return result;

    // Refusals that need no lock come before the number is drawn, so they use none up.
    core::checkVoucherAmount(cellAmount(v.amount));
    // Repeated here so that a caller who skipped the check still cannot allocate too much. Only
    // the message is passed on; the control name is dropped.
    if (const auto refusal = checkAllocationLimit(v))
        throw platform::UserError(refusal->message);
    // A recalled voucher's earlier allocations are still in force at this point and are undone
    // only in takeBack, so its items cannot be judged yet.
    if (!v.recalled)
        AgeingAllocation::checkOpenItems(db, v); // again under the locks, inside the save

    core::DrawnNumbers drawn;
    if (!v.recalled) {
        // The number is drawn before the transaction opens, so a long save never blocks it.
        const qint64 next = drawn.draw(db, year, counterOfType(v.vrtype));
        // Replaces whatever number the window showed. The posting and the allocation read
        // v.number, so it must be set before either runs.
        v.number = QString::number(next);
    }
    // Money counts in scaled units, so dividing by the scale gives the whole number: the text 31
    // becomes 31.
    const qint64 vrno = cellAmount(v.number).units() / Money::Scale;
    const qint64 prtycode = cellAmount(v.prtycode).units() / Money::Scale;
    // A bank voucher's register row: a new voucher's document number is drawn here too; an
    // edited one keeps the number of the row it replaces.
    qint64 paydoc = 0;
    // Stays 0 for a new cash or card voucher. postBank draws a number itself when it is handed 0.
    if (!v.recalled && v.method == PayMethod::Bank)
        paydoc = ChequeRegister::nextDocNo(db, year, drawn);

    // Every method and the reversal take their locks in the one order: folders and the party,
    // then the paid items (a recalled voucher's old ones too); the postings take the running rows
    // last.
    core::DocumentSave save;
    // A recalled voucher that another clerk deleted meanwhile is not posted again.
    save.document = core::voucherRows(year, v.vrtype, vrno);
    save.change = v.recalled;
    // Set after both draws, so that it covers the voucher number and the register number.
    save.drawn = drawn;
    save.locks = allocationLocks(v);
    // The stored voucher may have paid other items than the ones now in the grid, so its locks are
    // worked out from what is stored and added to those of v. The callbacks capture locals by
    // reference and are valid only while this function runs.
    save.storedLocks = [&](const platform::Row &) {
        return VoucherReversal::locks(db, v.vrtype, vrno, year.yearId);
    };
    // Has to run before write, which passes the old register number found here to the bank poster
    // and the allocation.
    save.takeBack = [&](core::DocumentWork &) {
        paydoc = VoucherReversal::reverse(db, year, v.vrtype, vrno).bdocno;
    };
    // Only cash posts its lines through the session of this save. postBank opens a session of its
    // own with its own header.
    if (v.method == PayMethod::Cash)
        save.voucher = core::VoucherHeader{.vrdate = v.date,
                                           .vrno = vrno,
                                           .vrtype = v.vrtype,
                                           .vrref = v.ref,
                                           .ageingtran = u"T"_s};
    // A method whose poster declines leaves nothing of the save.
    struct Declined {};
    // For cash, the ledger lines and the allocation share one session. For bank and card the
    // poster has already written its voucher, so the allocation is run without a session.
    save.write = [&](core::DocumentWork &w) {
        if (v.method == PayMethod::Cash) {
            const bool receipt = v.side() == AgeingSide::Receipt;
            // The debit line gets number 1 on either side: a receipt debits cash, a payment debits
            // the control account.
            addCashPair(*w.session, {.receipt = receipt,
                                     .amount = cellAmount(v.amount),
                                     .customer = v.kind == PartyKind::Customer,
                                     .prtycode = prtycode,
                                     .narr = receipt ? u"Ageing as Cash Receipts"_s
                                                     : u"Ageing As Cash Payment"_s,
                                     .cashSlno = receipt ? 1 : 2,
                                     .controlSlno = receipt ? 2 : 1,
                                     .crncycode = cellAmount(v.currency).units() / Money::Scale,
                                     .crncyamt = receipt ? Money() : Money::fromWhole(1)});
            AgeingAllocation(db, year, v, ctx).run(w.session);
            return;
        }
        // None was ruled out by the type comparison at the start, so a method that is not Bank
        // here is Card.
        const bool posted = v.method == PayMethod::Bank ? posters.bank(db, year, v, paydoc)
                                                        : posters.card(db, year, v);
        // A plain return would let saveDocument complete with the old voucher already taken back
        // and nothing posted in its place. Throwing abandons that work too.
        if (!posted)
            throw Declined{};
        AgeingAllocation allocation(db, year, v, ctx);
        // Read after the poster has run, because the bank poster may have drawn the number and
        // returned it through its reference.
        allocation.paydoc = paydoc;
        allocation.run(nullptr);
    };
    try {
        // Only Declined is turned into an unposted result. Other exceptions, UserError among them,
        // go on to the caller.
        core::saveDocument(db, year, save);
    } catch (const Declined &) {
        return result;
    }
    result.posted = true;
    result.vrno = vrno;
    return result;
}

} // namespace tarvik::accounts::cashbank
