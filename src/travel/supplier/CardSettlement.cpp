/*
 * Lists the pending card payments of a terminal and turns the ones ticked as confirmed into one
 * bank receipt. The listing supplies the lines, the caller sets their confirmed flags, and
 * settleCardPayments takes them back with the amount as typed. Its tests come first and refuse
 * before a receipt number is drawn; after that one retried save marks the payments and posts the
 * voucher. The state stored in TCUSTCARD, not the caller's list, decides at that moment whether a
 * payment can still be settled.
 */
#include "travel/supplier/CardSettlement.h"

#include "accounts/cashbank/CardTables.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/SaveLocks.h"
#include "core/session/AmountField.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "travel/supplier/SliceStatements.h"

namespace tarvik::travel::supplier {

using platform::Db;
using platform::Money;

namespace {

// Used both to list the payments and to mark them, so the two statements agree on which rows
// qualify.
constexpr int CardReceiptType = 50;
constexpr int BankReceiptType = 3;
// The card type whose commission the processor keeps: the bank pays in the amount less it.
constexpr qint64 NetOfCommissionCard = 5;

// Filled in member order: not done, the message, the control to focus, and receipt number 0
// because nothing was posted.
SettlementOutcome refuseSettlement(const QString &message, const QString &focus = {}) {
    return {false, message, focus, 0};
}

} // namespace

// Both ends of the period are included. The confirmed flag keeps its default of false, so a fresh
// list settles nothing until the caller ticks lines.
std::vector<CardPayment> listCardPayments(const Db &db, qint64 cardNo, const QDate &from,
                                          const QDate &to) {
    std::vector<CardPayment> out;
    db.forEach(QStringLiteral("SELECT CARDDATE, PRTYNAME, AUTHORISATION, AMOUNT, COMMISSION, "
                              "CARDID, PRTYCODE, CREDITNO, VRTYPE, YEARID FROM TCUSTCARD WHERE "
                              "CARDNO = ? AND RECONCILED = ? AND CARDDATE BETWEEN ? AND ? AND "
                              "CREDITVRTYPE = ? ORDER BY CARDDATE, CREDITNO"),
               {cardNo, QString::fromLatin1(accounts::cashbank::CardReconState::Pending),
                platform::dates::toVariant(from), platform::dates::toVariant(to), CardReceiptType},
               [&](const platform::Row &r) {
                   CardPayment p;
                   p.date = r.date(QStringLiteral("CARDDATE"));
                   p.customer = r.text(QStringLiteral("PRTYNAME"));
                   p.authorisation = r.text(QStringLiteral("AUTHORISATION"));
                   p.amount = r.money(QStringLiteral("AMOUNT"));
                   // A payment of 100.00 with a commission of 1.50 is listed as 98.50 for this
                   // card type and as 100.00 for others; the confirmed sum and the receipt use the
                   // listed figure.
                   if (r.integer(QStringLiteral("CARDID")) == NetOfCommissionCard)
                       p.amount -= r.money(QStringLiteral("COMMISSION"));
                   p.party = r.integer(QStringLiteral("PRTYCODE"));
                   // The credit number and the year together find the row again when it is marked,
                   // so both travel with the line.
                   p.creditNo = r.integer(QStringLiteral("CREDITNO"));
                   p.vrType = int(r.integer(QStringLiteral("VRTYPE")));
                   p.yearId = r.text(QStringLiteral("YEARID"));
                   out.push_back(std::move(p));
                   return true;
               });
    return out;
}

// With no line ticked the sum is zero, which settleCardPayments refuses.
Money confirmedSum(const std::vector<CardPayment> &lines) {
    Money sum;
    for (const CardPayment &p : lines)
        if (p.confirmed)
            sum += p.amount;
    return sum;
}

// Bank, date, amount and terminal are tested in that order and come back as a refusal. A payment
// settled meanwhile shows only inside the save and leaves as a thrown UserError, so a caller has
// to expect both forms.
SettlementOutcome settleCardPayments(const Db &db, const core::YearContext &year,
                                     const SettlementInput &in) {
    if (in.bankName.trimmed().isEmpty() || in.bankCode <= 0)
        return refuseSettlement(QStringLiteral("Please select the Bank"),
                                QStringLiteral("txtBankName"));
    const QDate posting = platform::dates::parseDisplay(in.postingDate);
    if (!posting.isValid())
        return refuseSettlement(QStringLiteral("Invalid Date.           "),
                                QStringLiteral("txtDate"));
    if (posting < year.start || posting > year.end)
        return refuseSettlement(QStringLiteral("Date should be within the Financial Year."),
                                QStringLiteral("txtDate"));
    // The typed amount has to match to the cent: with 98.50 and 40.00 ticked only 138.50 passes. A
    // zero sum is refused even when zero was typed.
    const Money sum = confirmedSum(in.lines);
    const auto amount = core::typedBoxAmount(in.amount, 2);
    if (sum.isZero() || !amount || *amount != sum)
        return refuseSettlement(QStringLiteral("Invalid Entry!"));
    // Without its terminal the receipt would have no clearing account to credit.
    const auto terminal =
        db.row(QStringLiteral("SELECT NACCODEAC FROM TCPDQ WHERE CARDNO = ?"), {in.cardNo});
    const qint64 clearing = terminal ? terminal->integer(QStringLiteral("NACCODEAC")) : 0;
    if (clearing <= 0)
        return refuseSettlement(QStringLiteral("Invalid Entry!"));
    // These point into in.lines, which does not change during the call, so they stay valid across
    // the retries.
    std::vector<const CardPayment *> confirmed;
    for (const CardPayment &p : in.lines)
        if (p.confirmed)
            confirmed.push_back(&p);
    core::DrawnNumbers drawn;
    const qint64 receiptNo = drawn.draw(db, year, QStringLiteral("NBNKRECTNO"));

    // The card rows are taken before the running rows, as every save takes them; the receipt's
    // number stays drawn across the tries and is given back only if the save is finally refused.
    core::giveBackIfRefused(db, year, drawn, [&] {
        core::retryConcurrentSave(db, [&] {
            // Only payments still open are marked: one settled meanwhile by another clerk stops the
            // save.
            namespace state = accounts::cashbank::CardReconState;
            // The first argument puts %1 back as itself, leaving it for inSlices to fill with the
            // row placeholders.
            const int marked = inSlices(
                db, confirmed,
                QStringLiteral(
                    "WITH m (CREDITNO, YEARID) AS (VALUES %1) UPDATE TCUSTCARD SET RECONCILED "
                    "= '%2' WHERE (CREDITNO, YEARID) IN (SELECT CREDITNO, YEARID FROM m) AND "
                    "RECONCILED = '%3' AND CARDNO = ? AND CREDITVRTYPE = ?")
                    .arg(QStringLiteral("%1"), QString::fromLatin1(state::Reconciled),
                         QString::fromLatin1(state::Pending)),
                QStringLiteral("(CAST(? AS BIGINT), CAST(? AS VARCHAR(4)))"),
                [](const CardPayment *p, QVariantList &params) {
                    params << p->creditNo << p->yearId;
                },
                {in.cardNo, CardReceiptType});
            // Three ticked and two updated means one was no longer pending. The throw comes before
            // the voucher is built.
            if (marked != int(confirmed.size()))
                throw platform::UserError(QStringLiteral("A confirmed card payment was settled or "
                                                         "deleted meanwhile. Nothing was saved."));

            core::PostingSession voucher(
                db, year, {.vrdate = posting, .vrno = receiptNo, .vrtype = BankReceiptType});
            // Both lines differ only in account and side, and both carry the same sum, so the
            // voucher balances.
            const auto line = [&](qint64 account) {
                core::VoucherLine l;
                l.naccode = account;
                l.slno = 1; // both lines of a settlement share SLNO 1
                l.crncycode = 1;
                l.crncyamt = Money();
                return l;
            };
            core::VoucherLine bank = line(in.bankCode);
            bank.debit = sum;
            core::VoucherLine terminalLine = line(clearing);
            terminalLine.credit = sum;
            voucher.addLine(bank);
            voucher.addLine(terminalLine);
            voucher.post();
            return true;
        });
    });
    return {true, {}, {}, receiptNo};
}

} // namespace tarvik::travel::supplier
