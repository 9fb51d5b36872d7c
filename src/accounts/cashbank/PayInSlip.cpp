/*
 * Moves received cheques onto bank pay-in slips and back off them, keeping the cheque register and
 * the slip's voucher in step. A new slip goes from chequesToBank through checkPayInSlip to
 * savePayInSlip, which marks the ticked cheques and adds the voucher lines in one document save.
 * recallPayInSlip rebuilds a slip from its register rows, and reducePayInSlip takes that result to
 * free some cheques and post the rest again. The slip's number, cash and document number are
 * repeated on each of its cheque rows, and the recall depends on those copies.
 */
#include "accounts/cashbank/PayInSlip.h"

#include "accounts/cashbank/ChequeRegister.h"

#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/session/ProgramTitle.h"
#include "platform/Dates.h"

#include <algorithm>

namespace tarvik::accounts::cashbank {

using platform::Db;
using platform::Money;
using platform::UserError;

namespace {

// The cheques of a party table with the conditions of the list; the table name is a constant.
QString chequeSelect(const QString &partyTable, bool suppliersOnly) {
    // The three placeholders are bank, first and last cheque date, in that order, and both dates
    // are included. COALESCE lets a row with a null PAYINSLIP count as being on no slip. The inner
    // join leaves out a cheque whose party is not in the given table.
    return QStringLiteral(
               "SELECT R.CHQRIDATE, R.CHQDATE, R.CHQNO, R.CHQAMT, R.BANKNAME, R.NBNKVRNO, "
               "R.VRTYPE, R.BDOCNO, P.PRTYNAME FROM QEL0019 R INNER JOIN %1 P ON R.PRTYCODE = "
               "P.PRTYCODE WHERE R.PAYMTH = 1 AND R.BNKCODE = ? AND R.CHQDATE BETWEEN ? AND ? "
               "AND COALESCE(R.PAYINSLIP, 0) = 0 AND R.STATUS = 'R'%2")
        .arg(partyTable, suppliersOnly ? QStringLiteral(" AND P.PRTYCUSTORSUPP = 1") : QString());
}

// Reads by column name, so both the list query and the recall query must return these columns
// under the same names. The tick stays false here; recallPayInSlip sets it itself.
SlipCheque chequeOf(const platform::Row &r) {
    SlipCheque c;
    c.received = r.date(QStringLiteral("CHQRIDATE"));
    c.chequeDate = r.date(QStringLiteral("CHQDATE"));
    c.chequeNo = r.text(QStringLiteral("CHQNO"));
    c.amount = r.money(QStringLiteral("CHQAMT"));
    c.drawnOn = r.text(QStringLiteral("BANKNAME"));
    c.party = r.text(QStringLiteral("PRTYNAME"));
    c.voucherNo = r.integer(QStringLiteral("NBNKVRNO"));
    c.vrtype = int(r.integer(QStringLiteral("VRTYPE")));
    c.bdocno = r.integer(QStringLiteral("BDOCNO"));
    return c;
}

// Puts one received cheque on a slip: only a row still 'R' and on no slip moves.
void markBanked(const Db &db, const SlipCheque &c, qint64 slipNo, const QDate &dateBanked,
                qint64 bank, const Money &cash, qint64 docNo) {
    // The list may be old by the time of the save, so the register row is read again here. The
    // exception leaves through the save's write step and stops the whole slip, not just this
    // cheque.
    const auto row = ChequeRegister::findByDocNo(db, c.bdocno);
    if (!row || row->status != ChequeStatus::Received || row->payinslip != 0)
        throw UserError(QStringLiteral("The cheque %1 is already on a Pay-in-Slip; nothing was "
                                       "saved.")
                            .arg(c.chequeNo));
    // The slip's whole cash and its document number go onto each cheque row, not a share of them,
    // because recallPayInSlip reads them back from there.
    ChequeRegister::move(db, c.bdocno, ChequeStatus::Banked,
                         {{QStringLiteral("PAYINSLIP"), slipNo},
                          {QStringLiteral("DATEBANK"), dateBanked},
                          {QStringLiteral("BANK"), bank},
                          {QStringLiteral("PISCash"), cash.toVariant()},
                          {QStringLiteral("PISDocNo"), docNo}});
}

// Takes one cheque off its slip; DATEBANK and BANK keep their values.
void markUnbanked(const Db &db, qint64 bdocno) {
    // A zero PAYINSLIP together with the received status brings the cheque back into the list of
    // chequesToBank, and a zero PISDocNo detaches it from the slip's document.
    ChequeRegister::move(db, bdocno, ChequeStatus::Received,
                         {{QStringLiteral("PAYINSLIP"), 0},
                          {QStringLiteral("PISCash"), Money().toVariant()},
                          {QStringLiteral("PISDocNo"), 0}});
}

// The slip's voucher header: number `docNo`, dated the day it was banked.
core::VoucherHeader slipHeader(qint64 docNo, const QDate &dateBanked) {
    // savePayInSlip and reducePayInSlip both build their header here, so a slip is taken back and
    // posted again under the same type, number and date.
    return {.vrdate = dateBanked,
            .vrno = docNo,
            .vrtype = PayInSlipVoucherType,
            .vrref = QString(),
            .tranid = 0};
}

// Bank Dr the whole slip (SLNO 1), cheques-received account Cr the cheques (SLNO 2), cash account
// Cr the cash (SLNO 3); a zero side writes no line.
void addSlipLines(core::PostingSession &s, qint64 slipNo, qint64 bank, qint64 chequesAccount,
                  const Money &cheques, const Money &cash) {
    // The debit is the sum of the two credits, so the voucher balances. Cheques of 700.00 and cash
    // of 50.00 give debit 750.00, credit 700.00 and credit 50.00. Without cheques the cash line
    // still has SLNO 3. The bank line is added without a zero test; for a new slip checkPayInSlip
    // has already required a total above zero.
    s.addLine(
        {.naccode = bank, .debit = cheques + cash, .crncycode = 1, .assign = slipNo, .slno = 1});
    if (!cheques.isZero())
        s.addLine({.naccode = chequesAccount,
                   .credit = cheques,
                   .crncycode = 1,
                   .assign = slipNo,
                   .slno = 2});
    if (!cash.isZero())
        s.addLine({.naccode = CashAccount,
                   .credit = cash,
                   .acgrpcode = CashAccountGroup,
                   .crncycode = 1,
                   .assign = slipNo,
                   .slno = 3});
}

// The text goes through fromLatin1, so messages must stay within Latin-1. The flag chooses the
// family title instead of the program title for the window.
Refusal slipRefusal(const char *message, const char *control, bool familyTitled = false) {
    return {QString::fromLatin1(message), familyTitled ? core::familyTitle() : core::programTitle(),
            QString::fromLatin1(control)};
}

} // namespace

std::vector<SlipCheque> chequesToBank(const Db &db, qint64 bank, const QDate &from, const QDate &to,
                                      bool extCustomer) {
    const QVariantList range{bank, from, to};
    std::vector<platform::Row> rows;
    // The supplier condition on the second half keeps customers stored in QEL0002 out of the list
    // when they come from CQEL0002. Each half has its own three placeholders, hence the doubled
    // range. The outer ORDER BY names plain columns because the alias R is not visible outside the
    // subquery.
    if (extCustomer) {
        // Customers kept by the companion program, suppliers from the party table.
        rows = db.rows(
            QStringLiteral("SELECT * FROM (") + chequeSelect(QStringLiteral("CQEL0002"), false) +
                QStringLiteral(" UNION ALL ") + chequeSelect(QStringLiteral("QEL0002"), true) +
                QStringLiteral(") T ORDER BY CHQDATE, BDOCNO"),
            range + range);
    } else {
        rows = db.rows(chequeSelect(QStringLiteral("QEL0002"), false) +
                           QStringLiteral(" ORDER BY R.CHQDATE, R.BDOCNO"),
                       range);
    }
    std::vector<SlipCheque> out;
    out.reserve(rows.size());
    for (const platform::Row &r : rows)
        out.push_back(chequeOf(r));
    return out;
}

// With a ticked cheque of 100.00 and an unticked one of 250.00, the result is 100.00 for a new
// slip and 250.00 for a recalled one. An empty list gives zero.
Money slipChequeTotal(const std::vector<SlipCheque> &cheques, bool recalled) {
    Money total;
    for (const SlipCheque &c : cheques)
        if (c.ticked != recalled)
            total += c.amount;
    return total;
}

std::optional<Refusal> checkPayInSlip(const Db &db, const core::YearContext &year,
                                      const PayInSlipEntry &slip) {
    const qint64 slipNo = cellNumber(slip.slipNo);
    if (slipNo == 0)
        return slipRefusal("Please enter the Pay-in-Slip no!", "TxtPayinslip");
    if (slip.chequesAccount <= 0)
        return slipRefusal("Temporary A/c not set for this bank", "");
    // A slip number may be used once per bank, whatever the year; the same number on another bank
    // is accepted.
    if (db.row(QStringLiteral("SELECT BDOCNO FROM QEL0019 WHERE PAYINSLIP = ? AND BNKCODE = ?"),
               {slipNo, slip.bank}))
        return slipRefusal("Pay-in-Slip is Already Exists!", "TxtPayinslip", true);
    if (slip.bankName.trimmed().isEmpty() || slip.bank <= 0)
        return slipRefusal("Please select the Bank", "txtBankName");
    const QDate banked = platform::dates::parseDisplay(slip.dateBanked);
    if (!banked.isValid())
        return slipRefusal("Invalid Date.           ", "txtDateBanked");
    if (banked < year.start || banked > year.end)
        return slipRefusal("Date should be within the Financial Year.", "txtDateBanked");
    // Cash counts towards the total, so a slip without ticked cheques passes when its cash is
    // above zero. Cheques of 100.00 with cash of -100.00 come to zero and are refused.
    if ((slipChequeTotal(slip.cheques, false) + slip.cash) <= Money())
        return slipRefusal("The Pay-in-Slip has no amount", "txtCash");
    return std::nullopt;
}

// Runs the checks again itself, so a caller that skipped checkPayInSlip still gets the refusal, as
// a UserError carrying only the message.
qint64 savePayInSlip(const Db &db, const core::YearContext &year, const PayInSlipEntry &slip) {
    if (auto r = checkPayInSlip(db, year, slip))
        throw UserError(r->message);
    core::DrawnNumbers drawn;
    const qint64 docNo = drawn.draw(db, year, QStringLiteral("PAYISLIPVRNO"));
    const qint64 slipNo = cellNumber(slip.slipNo);
    const QDate banked = platform::dates::parseDisplay(slip.dateBanked);
    // The last argument is false for a new voucher, while reducePayInSlip passes true for one
    // already stored.
    core::DocumentSave save = core::voucherSave(db, year, slipHeader(docNo, banked), false);
    save.drawn = drawn;
    // The lambda holds references to locals of this function, so saveDocument has to run before it
    // returns. Cheques are marked first, so one that is already banked stops the save before any
    // line is added.
    save.write = [&](core::DocumentWork &w) {
        for (const SlipCheque &c : slip.cheques)
            if (c.ticked)
                markBanked(db, c, slipNo, banked, slip.bank, slip.cash, docNo);
        addSlipLines(*w.session, slipNo, slip.bank, slip.chequesAccount,
                     slipChequeTotal(slip.cheques, false), slip.cash);
    };
    core::saveDocument(db, year, save);
    return docNo;
}

// Document numbers are looked up together with the year's dates, so the same number banked in
// another year is not found. The party name comes from QEL0002 first and from CQEL0002 when that
// has none; the left joins keep a cheque whose party is in neither.
std::optional<RecalledPayInSlip> recallPayInSlip(const Db &db, const core::YearContext &year,
                                                 qint64 docNo) {
    if (docNo <= 0)
        return std::nullopt;
    // Customers from either party table: a slip may hold cheques of both.
    const auto rows = db.rows(
        QStringLiteral("SELECT R.CHQRIDATE, R.CHQDATE, R.CHQNO, R.CHQAMT, R.BANKNAME, R.NBNKVRNO, "
                       "R.VRTYPE, R.BDOCNO, R.PAYINSLIP, R.BANK, R.BNKCTRLCODE, R.DATEBANK, "
                       "R.PISCash, COALESCE(P.PRTYNAME, C.PRTYNAME) AS PRTYNAME, B.NANAME FROM "
                       "QEL0019 R INNER JOIN QEL0011 B ON R.BANK = B.NACCODE LEFT JOIN QEL0002 P "
                       "ON R.PRTYCODE = P.PRTYCODE LEFT JOIN CQEL0002 C ON R.PRTYCODE = "
                       "C.PRTYCODE WHERE R.PISDocNo = ? AND R.STATUS = 'RB' AND R.DATEBANK "
                       "BETWEEN ? AND ? ORDER BY R.CHQDATE, R.BDOCNO"),
        {docNo, year.start, year.end});
    if (rows.empty())
        return std::nullopt;
    RecalledPayInSlip s;
    s.docNo = docNo;
    for (const platform::Row &r : rows) {
        SlipCheque c = chequeOf(r);
        c.ticked = true;
        s.cheques.push_back(c);
        // The last row's values win, as the window shows them.
        s.slipNo = r.integer(QStringLiteral("PAYINSLIP"));
        s.bank = r.integer(QStringLiteral("BANK"));
        s.bankName = r.text(QStringLiteral("NANAME"));
        s.chequesAccount = r.integer(QStringLiteral("BNKCTRLCODE"));
        s.dateBanked = r.date(QStringLiteral("DATEBANK"));
        s.cash = r.money(QStringLiteral("PISCash"));
    }
    return s;
}

// Slip cheques of 300.00 and 200.00 with cash of 50.00, less the 200.00 cheque, are posted again
// as debit 350.00, credit 300.00 and credit 50.00. The cash is never reduced on its own; it goes
// only when no cheque stays.
void reducePayInSlip(const Db &db, const core::YearContext &year, const RecalledPayInSlip &slip,
                     const std::vector<qint64> &takenOff) {
    // The stored voucher is taken back whole; what stays on the slip is posted again in its own
    // voucher, or nothing when no cheque stays.
    core::DocumentSave save =
        core::voucherSave(db, year, slipHeader(slip.docNo, slip.dateBanked), true);
    // With the voucher removed from the save, the write step below opens its own PostingSession,
    // and does so only when there is something to post.
    save.voucher.reset();
    // Each cheque is read again under its row lock, in document order: another clerk may have
    // taken it off the slip since the window recalled it, and only what is still on it stays.
    std::vector<qint64> recalled;
    for (const SlipCheque &c : slip.cheques)
        recalled.push_back(c.bdocno);
    // A fixed ascending order means two reductions of overlapping cheques take their row locks in
    // the same sequence and do not deadlock on each other.
    std::sort(recalled.begin(), recalled.end());
    Money staying;
    save.takeBack = [&](core::DocumentWork &) {
        // Starting from zero inside the step keeps the sum right even if the step were run more
        // than once.
        staying = Money();
        for (const qint64 bdocno : recalled) {
            const auto row = core::lockedHeader(
                db, {QStringLiteral("QEL0019"), {{QStringLiteral("BDOCNO"), bdocno}}});
            // Trimming lets a blank-padded STATUS compare equal. A skipped cheque is neither
            // released nor counted in the amount that stays.
            if (!row || row->integer(QStringLiteral("PISDocNo")) != slip.docNo ||
                row->text(QStringLiteral("STATUS")).trimmed() != ChequeStatus::Banked)
                continue;
            // The loop walks the recalled cheques, so a BDOCNO in takenOff that is not on this
            // slip has no effect.
            if (std::find(takenOff.begin(), takenOff.end(), bdocno) != takenOff.end())
                markUnbanked(db, bdocno);
            else
                staying += row->money(QStringLiteral("CHQAMT"));
        }
    };
    save.write = [&](core::DocumentWork &) {
        // This must run after the take-back step: it sees the statuses changed there, and the
        // amount posted below is the sum collected there. The year's dates are the same limits
        // recallPayInSlip uses.
        const bool chequesStay =
            db.row(QStringLiteral("SELECT BDOCNO FROM QEL0019 WHERE PISDocNo = ? AND STATUS = "
                                  "'RB' AND DATEBANK BETWEEN ? AND ?"),
                   {slip.docNo, year.start, year.end})
                .has_value();
        if (!chequesStay)
            return;
        core::PostingSession s(db, year, slipHeader(slip.docNo, slip.dateBanked));
        addSlipLines(s, slip.slipNo, slip.bank, slip.chequesAccount, staying, slip.cash);
        s.post();
    };
    core::saveDocument(db, year, save);
}

} // namespace tarvik::accounts::cashbank
