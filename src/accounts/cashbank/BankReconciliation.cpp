/*
 * Lists the cheques paid out of a bank that are still uncleared, and clears the ones handed back.
 * The list is only a snapshot, so clearCheques reads each register row again inside that cheque's
 * own transaction before marking it, and posts the clearing voucher, if the bank needs one, in the
 * same transaction as the mark. A cheque found cleared since the list was read is undone through a
 * private exception and reported as skipped, and the run goes on; any other exception ends the
 * run.
 */
#include "accounts/cashbank/BankReconciliation.h"

#include "accounts/cashbank/ChequeRegister.h"

#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/SaveLocks.h"

namespace tarvik::accounts::cashbank {

using platform::Db;
using platform::Money;
using platform::UserError;

namespace {

// The inner join drops a cheque whose party is not in `partyTable`, while the left join keeps one
// whose voucher type has no name. A null CHQRECDPYMT counts as not cleared. The text has one
// placeholder, the bank, so a caller joining two of these binds it twice.
QString paidChequeSelect(const QString &partyTable, bool suppliersOnly) {
    return QStringLiteral("SELECT R.CHQRIDATE, V.VRNAME, P.PRTYNAME, R.CHQNO, R.CHQDATE, R.CHQAMT, "
                          "R.VRTYPE, R.NBNKVRNO, R.CHQRECDPYMT, R.PRTYCODE, R.NACCODE, R.BDOCNO "
                          "FROM QEL0019 R INNER JOIN %1 P ON R.PRTYCODE = P.PRTYCODE LEFT JOIN "
                          "QEL1000 V ON R.VRTYPE = V.VRTYPE WHERE R.BNKCODE = ? AND "
                          "COALESCE(R.CHQRECDPYMT, 'F') = 'F' AND R.STATUS = 'P' AND "
                          "R.PAYMTH = 1%2")
        .arg(partyTable, suppliersOnly ? QStringLiteral(" AND P.PRTYCUSTORSUPP = 1") : QString());
}

// Marks one cheque cleared while it is still 'P' and not cleared; false when it no longer is.
bool markCleared(const Db &db, qint64 bdocno, const QDate &date, qint64 uid, const QDate &today) {
    const auto row = ChequeRegister::findByDocNo(db, bdocno);
    // A row that is gone counts like one already cleared, so the caller reports it as skipped.
    if (!row || row->status != ChequeStatus::Paid || row->chqrecdpymt == u"T")
        return false;
    ChequeRegister::move(db, bdocno, ChequeStatus::Cleared,
                         {{QStringLiteral("CHQCLEARDATE"), date},
                          {QStringLiteral("CHQRECDPYMT"), QStringLiteral("T")},
                          {QStringLiteral("CRNCYCODE"), 1},
                          {QStringLiteral("CRNCYAMT"), Money().toVariant()},
                          {QStringLiteral("LUPDATE"), today},
                          {QStringLiteral("UID"), uid}});
    return true;
}

} // namespace

std::vector<PaidCheque> unclearedCheques(const Db &db, qint64 bank, bool extCustomer) {
    std::vector<platform::Row> rows;
    // UNION ALL removes no repeats, so the QEL0002 half is limited to suppliers and leaves the
    // customers to CQEL0002. The outer ORDER BY needs bare column names, since R is not visible
    // outside T.
    if (extCustomer)
        rows = db.rows(QStringLiteral("SELECT * FROM (") +
                           paidChequeSelect(QStringLiteral("CQEL0002"), false) +
                           QStringLiteral(" UNION ALL ") +
                           paidChequeSelect(QStringLiteral("QEL0002"), true) +
                           QStringLiteral(") T ORDER BY CHQRIDATE, BDOCNO"),
                       {bank, bank});
    else
        rows = db.rows(paidChequeSelect(QStringLiteral("QEL0002"), false) +
                           QStringLiteral(" ORDER BY R.CHQRIDATE, R.BDOCNO"),
                       {bank});
    std::vector<PaidCheque> out;
    out.reserve(rows.size());
    for (const platform::Row &r : rows) {
        PaidCheque c;
        c.date = r.date(QStringLiteral("CHQRIDATE"));
        c.voucherName = r.text(QStringLiteral("VRNAME"));
        c.party = r.text(QStringLiteral("PRTYNAME"));
        c.chequeNo = r.text(QStringLiteral("CHQNO"));
        c.chequeDate = r.date(QStringLiteral("CHQDATE"));
        c.amount = r.money(QStringLiteral("CHQAMT"));
        c.vrtype = int(r.integer(QStringLiteral("VRTYPE")));
        c.voucherNo = r.integer(QStringLiteral("NBNKVRNO"));
        c.cleared = r.text(QStringLiteral("CHQRECDPYMT")) == u"T";
        c.partyCode = r.integer(QStringLiteral("PRTYCODE"));
        c.naccode = r.integer(QStringLiteral("NACCODE"));
        c.bdocno = r.integer(QStringLiteral("BDOCNO"));
        out.push_back(c);
    }
    return out;
}

QString reconciliationNarration(const QString &dateText) {
    return QStringLiteral("Reconcilation as on ") + dateText + QLatin1Char(' ');
}

ClearedCheques clearCheques(const Db &db, const core::YearContext &year, const Reconciliation &rec,
                            const std::vector<PaidCheque> &ticked, qint64 uid, const QDate &today) {
    ClearedCheques done;
    const QString narration = reconciliationNarration(rec.dateText);
    for (const PaidCheque &c : ticked) {
        // Passed over silently: such a row appears in none of the three result lists.
        if (c.vrtype != 4 || c.bdocno <= 0)
            continue;
        // Stays empty without a cheques-paid account, and so decides below whether a voucher is
        // posted and reported.
        std::optional<qint64> number;
        // Fresh for each cheque, so a refusal gives back this cheque's number and not those
        // already used.
        core::DrawnNumbers drawn;
        // Drawn before the cheque's transaction opens, as every number is.
        if (rec.chequesPaidAccount > 0)
            number = drawn.draw(db, year, QStringLiteral("NBNKPYMTNO"));
        // Cleared by someone else meanwhile: rolled back, its number given back.
        struct ClearedMeanwhile {};
        try {
            core::giveBackIfRefused(db, year, drawn, [&] {
                // The register row is taken before the running rows, as every save takes them.
                core::retryConcurrentSave(db, [&] {
                    // Thrown, not returned, so that it passes through both the retry and the
                    // give-back on its way to the catch.
                    if (!markCleared(db, c.bdocno, rec.date, uid, today))
                        throw ClearedMeanwhile{};
                    if (!number)
                        return true;
                    core::PostingSession s(db, year,
                                           {.vrdate = rec.date,
                                            .vrno = *number,
                                            .vrtype = 4,
                                            .vrref = narration,
                                            .tranid = std::nullopt});
                    // A cheque payment credits the cheques-paid account when it is saved; this
                    // debit takes the amount out again and moves it to the bank. A cheque of
                    // 250.00 gives cheques paid Dr 250.00 and bank Cr 250.00, leaving nothing of
                    // it in the clearing account.
                    s.addLine({.naccode = rec.chequesPaidAccount,
                               .debit = c.amount,
                               .narr = narration,
                               .acgrpcode = ChequesPaidGroup,
                               .crncycode = 1,
                               .crncyamt = Money()});
                    s.addLine({.naccode = rec.bank,
                               .credit = c.amount,
                               .narr = narration,
                               .acgrpcode = rec.bankGroup,
                               .crncycode = 1,
                               .crncyamt = Money()});
                    s.post();
                    return true;
                });
            });
        } catch (const ClearedMeanwhile &) {
            done.skipped.push_back(c.bdocno);
            continue;
        }
        // Reached only when the save went through. `vouchers` is therefore either empty or in step
        // with `bdocnos`, index by index.
        if (number)
            done.vouchers.push_back(*number);
        done.bdocnos.push_back(c.bdocno);
    }
    return done;
}

} // namespace tarvik::accounts::cashbank
