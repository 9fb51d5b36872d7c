/*
 * Saves, shows and deletes the single voucher of the bank tab together with its row in the cheque
 * register. The voucher lines and the register row are two records of one document, tied by
 * voucher type, number and year, so saving and deleting change both inside one core document save.
 * DisplayBankTransaction rebuilds an entry from the register row and looks up the names and codes;
 * SaveBankTransaction takes such an entry back, with `recalled` set, and replaces the voucher
 * under its old number. Vouchers owned by the allocation window can be shown here but are neither
 * replaced nor deleted.
 */
#include "accounts/cashbank/BankTransaction.h"

#include "accounts/cashbank/BankAgeingPosting.h"
#include "accounts/cashbank/ChequeRegister.h"
#include "accounts/cashbank/JournalVoucher.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/VoucherAmount.h"
#include "core/session/AmountField.h"
#include "platform/Dates.h"
#include "platform/Errors.h"

namespace tarvik::accounts::cashbank {

using platform::Money;
using platform::Row;
using platform::UserError;
using namespace Qt::Literals::StringLiterals;

namespace {

bool emptyOrZero(const QString &text) {
    return text.trimmed().isEmpty() || cellNumber(text) == 0;
}

// Adds the two ledger lines to the caller's session and posts nothing itself. For table type 0002
// `accountId` is a party code and the ledger account is `accountCtrlId`; otherwise `accountId` is
// the ledger account. The bank line goes to the bank itself even when a cheque number was entered.
void addLines(core::PostingSession &s, const platform::Db &db, const core::YearContext &year,
              const BankTransactionEntry &e, qint64 vrno) {
    const bool receipt = e.vrtype == BankReceipt;
    const Money amount = lineAmount(e.amount);
    const qint64 crncy = cellNumber(e.currency);
    const bool party = e.tablType == u"0002";
    core::VoucherLine bank{.naccode = cellNumber(e.bankId),
                           .narr = e.narration.trimmed(),
                           .acgrpcode = cellNumber(e.bankGrpId),
                           .crncycode = crncy,
                           .crncyamt = Money(),
                           .slno = 1};
    // A party as the other account posts to its control account with its party line beside.
    core::VoucherLine other{.naccode =
                                party ? cellNumber(e.accountCtrlId) : cellNumber(e.accountId),
                            .prtycode = party ? cellNumber(e.accountId) : 0,
                            .narr = e.narration.trimmed(),
                            .acgrpcode = cellNumber(e.accountGrpId),
                            .crncycode = crncy,
                            .crncyamt = Money(),
                            .slno = 2};
    addBankPair(s, receipt, amount, bank, other);
    // The item's sign follows the party's ledger line, debit above zero: 100.00 received becomes
    // an item of -100.00, 100.00 paid one of 100.00. It also carries that line's slno.
    if (party)
        addPartyItem(s, year,
                     {.receivable = isCustomerParty(db, other.prtycode),
                      .date = e.date,
                      .slno = other.slno.value_or(2),
                      .vrno = vrno,
                      .vrtype = e.vrtype,
                      .party = other.prtycode,
                      .amount = receipt ? -amount : amount});
}

// The save of the voucher numbered vrno, new or in place of its stored version (`change`).
core::DocumentSave bankSave(const platform::Db &db, const core::YearContext &year,
                            const BankTransactionEntry &e, qint64 vrno, bool change) {
    core::DocumentSave save = core::voucherSave(
        db, year, {.vrdate = e.date, .vrno = vrno, .vrtype = e.vrtype, .vrref = e.ref.trimmed()},
        change);
    if (e.tablType == u"0002")
        save.locks.parties.insert(cellNumber(e.accountId));
    return save;
}

// Builds the register row for both kinds of save but does not set `bdocno`: a new voucher is given
// one before the insert, a replaced one goes to ChequeRegister::replace without.
ChequeEntry registerEntry(const core::YearContext &year, const BankTransactionEntry &e, qint64 vrno,
                          qint64 userId) {
    ChequeEntry c;
    c.chqridate = e.date;
    c.nbnkvrno = vrno;
    c.vrtype = e.vrtype;
    c.chqno = e.chequeNo;
    c.chqdate = platform::dates::parseDisplay(e.chequeDate);
    c.bankname = e.drawnBank;
    // Holds a party code or a ledger account, and only partyTablType tells which; an empty type is
    // written as 0011, so that DisplayBankTransaction looks the key up among the ledger accounts.
    c.prtycode = cellNumber(e.accountId);
    // The account of the voucher's bank line, by which DisplayBankTransaction finds the narration
    // again.
    c.naccode = cellNumber(e.bankId);
    c.chqamt = lineAmount(e.amount);
    c.partyTablType = e.tablType.isEmpty() ? u"0011"_s : e.tablType;
    c.crncycode = cellNumber(e.currency);
    c.bnkcode = cellNumber(e.bankId);
    c.bnkctrlcode = cellNumber(e.bankCtrlId);
    c.uid = userId;
    c.ref = e.ref;
    c.paymth = PaymentMethodCode::Others;
    c.yearid = year.yearId;
    return c;
}

// What the window may not replace or delete.
void refuseForeign(const platform::Db &db, const core::YearContext &year, int vrtype, qint64 vrno) {
    if (ownedByAllocationWindow(db, year, vrtype, vrno))
        throw UserError(allocationWindowMessage());
    if (vrtype == BankReceipt || vrtype == BankPayment)
        if (auto refusal = ChequeRegister::removalRefusal(db, vrtype, vrno, year.yearId))
            throw UserError(*refusal);
}

} // namespace

// Returns the first failure only. Name, code and id must all be present for the bank and for the
// account, so a typed name whose id was never filled in is refused.
std::optional<Refusal> checkBankTransaction(const BankTransactionEntry &e,
                                            const std::function<bool()> &dateOk) {
    const QString title = u"Morvane"_s;
    if (e.bank.isEmpty() || e.bankUCode.isEmpty() || emptyOrZero(e.bankId))
        return Refusal{u"Please Specify the Bank Name"_s, title, u"txtBank"_s};
    if (e.account.isEmpty() || e.accountUCode.isEmpty() || emptyOrZero(e.accountId))
        return Refusal{u"Please Specify the Account Name"_s, title, u"TxtParty"_s};
    // This refusal has no message, only the box to go to, so callers must test for the refusal and
    // not for its text. An empty `dateOk` skips the check.
    if (dateOk && !dateOk())
        return Refusal{{}, title, u"dtpTransDate"_s};
    if (e.amount.trimmed().isEmpty() || lineAmount(e.amount).isZero())
        return Refusal{u"Please Specify the amount"_s, title, u"txtAmount"_s};
    if (cellNumber(e.accountId) == cellNumber(e.bankId))
        return Refusal{u"Duplicate A/c name found, please varify."_s, title, u"TxtParty"_s};
    return std::nullopt;
}

// Returns the voucher's number, or 0 with nothing written when a recalled entry carries no number.
qint64 SaveBankTransaction(const platform::Db &db, const core::YearContext &year,
                           const BankTransactionEntry &e, qint64 userId) {
    if (e.vrtype != BankReceipt && e.vrtype != BankPayment)
        throw UserError(u"Only a bank receipt or payment can be saved on the bank tab."_s);
    core::checkVoucherAmount(core::checkedAmount(u"Amount"_s, e.amount, core::anyColumnAmount));
    // The texts the voucher will write (bank line, then the other account's), before its number.
    const core::VoucherLine line{.narr = e.narration.trimmed()};
    core::checkVoucherTexts(db, year, {.vrref = e.ref.trimmed()}, {line, line});
    if (e.recalled) {
        const qint64 vrno = cellNumber(e.number);
        if (vrno <= 0)
            return 0;
        core::DocumentSave save = bankSave(db, year, e, vrno, true);
        save.refuse = [&](core::DocumentWork &) { refuseForeign(db, year, e.vrtype, vrno); };
        // The register row is replaced in the same save as the lines, so that amount, bank and
        // account agree in both. The lambdas hold `e` and `vrno` by reference, so saveDocument has
        // to run before this block ends.
        save.write = [&](core::DocumentWork &w) {
            addLines(*w.session, db, year, e, vrno);
            ChequeRegister::replace(db, year, registerEntry(year, e, vrno, userId));
        };
        core::saveDocument(db, year, save);
        return vrno;
    }
    // Numbers first, each in its own short step.
    core::DrawnNumbers drawn;
    const qint64 next =
        drawn.draw(db, year, e.vrtype == BankReceipt ? u"NBNKRECTNO"_s : u"NBNKPYMTNO"_s);
    ChequeEntry c = registerEntry(year, e, next, userId);
    // Drawn through the same `drawn` as the voucher number; `save.drawn` is set only after this,
    // so that the save holds both numbers.
    c.bdocno = ChequeRegister::nextDocNo(db, year, drawn);
    core::DocumentSave save = bankSave(db, year, e, next, false);
    save.drawn = drawn;
    save.write = [&](core::DocumentWork &w) {
        addLines(*w.session, db, year, e, next);
        ChequeRegister::insert(db, c);
    };
    core::saveDocument(db, year, save);
    return next;
}

std::optional<ShownBankTransaction> DisplayBankTransaction(const platform::Db &db,
                                                           const core::YearContext &year,
                                                           qint64 voucherNo, int voucherType) {
    const auto c = ChequeRegister::find(db, voucherType, voucherNo, year.yearId);
    if (!c)
        return std::nullopt;
    const QString lines = year.table(u"QEL0013_"_s);
    // The register row counts only with its voucher's lines in the year.
    const auto line =
        db.row(u"SELECT VRREF FROM %1 WHERE VRNO = ? AND VRTYPE = ? ORDER BY SLNO"_s.arg(lines),
               {voucherNo, voucherType});
    if (!line)
        return std::nullopt;
    ShownBankTransaction shown;
    BankTransactionEntry &e = shown.entry;
    e.vrtype = c->vrtype;
    e.recalled = true;
    e.number = QString::number(c->nbnkvrno);
    e.ref = line->text(u"VRREF"_s);
    e.currency = QString::number(c->crncycode);
    e.date = c->chqridate;
    e.bankId = QString::number(c->bnkcode);
    e.bankCtrlId = QString::number(c->bnkctrlcode);
    e.tablType = c->partyTablType.isEmpty() ? u"0011"_s : c->partyTablType;
    e.accountId = QString::number(c->prtycode);
    e.drawnBank = c->bankname;
    e.chequeNo = c->chqno;
    e.chequeDate = c->chqdate.isValid() ? platform::dates::toDisplay(c->chqdate) : QString();
    e.amount = c->chqamt.toString(2);

    if (const auto b = db.row(u"SELECT NANAME, NACCUSRCODE, ACGRPCODE FROM QEL0011 WHERE "
                              "NACCODE = ?"_s,
                              {c->bnkcode})) {
        e.bank = b->text(u"NANAME"_s);
        e.bankUCode = b->text(u"NACCUSRCODE"_s);
        e.bankGrpId = b->text(u"ACGRPCODE"_s);
    }
    // Both queries return the same column names, so the code below need not know which one ran.
    // For a ledger account CTRL is the account itself; for a party it is the control account, and
    // the inner join finds no row when that account is missing.
    const auto a =
        e.tablType == u"0002"
            ? db.row(u"SELECT P.PRTYUSRCODE AS UCODE, P.PRTYNAME AS NAME, P.NACCODE AS CTRL, "
                     "N.ACGRPCODE FROM QEL0002 P INNER JOIN QEL0011 N ON P.NACCODE = N.NACCODE "
                     "WHERE P.PRTYCODE = ?"_s,
                     {c->prtycode})
            : db.row(u"SELECT NACCUSRCODE AS UCODE, NANAME AS NAME, NACCODE AS CTRL, ACGRPCODE "
                     "FROM QEL0011 WHERE NACCODE = ?"_s,
                     {c->prtycode});
    if (a) {
        e.account = a->text(u"NAME"_s);
        e.accountUCode = a->text(u"UCODE"_s);
        e.accountCtrlId = a->text(u"CTRL"_s);
        e.accountGrpId = a->text(u"ACGRPCODE"_s);
    } else {
        // The account could not be read: its name and code stay blank, so checkBankTransaction
        // refuses the entry until an account is picked.
        e.accountCtrlId = QString::number(c->naccode);
    }
    // The narration of the line that posts to the register row's account.
    e.narration = platform::toText(
        db.scalar(u"SELECT NARR FROM %1 WHERE VRNO = ? AND VRTYPE = ? AND NACCODE = ? ORDER BY "
                  "SLNO"_s.arg(lines),
                  {voucherNo, voucherType, c->naccode}));
    // The allocation test that refuseForeign makes too. A refusal that comes from the cheque
    // register is not reflected here and appears only on saving or deleting.
    shown.readOnly = ownedByAllocationWindow(db, year, voucherType, voucherNo);
    return shown;
}

void DeleteTranVoucher(const platform::Db &db, const core::YearContext &year, int vrtype,
                       qint64 vrno) {
    // A type outside the range from CashReceipt to Journal is ignored without an error.
    if (vrtype < CashReceipt || vrtype > Journal)
        return;
    core::DocumentSave removal =
        core::voucherSave(db, year, {.vrno = vrno, .vrtype = vrtype}, true);
    removal.refuse = [&](core::DocumentWork &) { refuseForeign(db, year, vrtype, vrno); };
    // Only the two bank types have a register row to take back; it goes in the same save as the
    // lines, so no cheque row is left without its voucher.
    if (vrtype == BankReceipt || vrtype == BankPayment)
        removal.takeBack = [&](core::DocumentWork &) {
            ChequeRegister::remove(db, vrtype, vrno, year.yearId);
        };
    core::deleteDocument(db, year, removal);
}

} // namespace tarvik::accounts::cashbank
