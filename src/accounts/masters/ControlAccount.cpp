/*
 * Finds the control account of a party group and maintains its two balance rows, one dated at the
 * year's start for openings and one at the year's end for the running balance. The caller looks up
 * the account, writes the party, then calls one of the two updating functions in the same
 * transaction, because the sums read what the party rows hold by then. The usual path moves the
 * running row by the change, and the rebuild path sums again.
 */
#include "accounts/masters/ControlAccount.h"

#include "core/posting/Balances.h"
#include "platform/RowWriter.h"

namespace tarvik::accounts::masters {

using platform::Db;
using platform::Money;

namespace {

bool hasRow(const Db &db, qint64 control, const QDate &date) {
    return db
        .row(QStringLiteral("SELECT NACCODE FROM QEL0014 WHERE NACCODE = ? AND BDATE = ?"),
             {control, date})
        .has_value();
}

// The upsert is keyed by account and date, so writing the same pair again replaces its amounts
// instead of adding a second row.
void writeRow(const Db &db, qint64 control, const QDate &date, const Money &dr, const Money &cr) {
    platform::upsertRow(db, QStringLiteral("QEL0014"),
                        {QStringLiteral("NACCODE"), QStringLiteral("BDATE")},
                        {{"BDATE", date},
                         {"NACCODE", control},
                         {"FLAG1", 0},
                         {"FLAG2", 0},
                         {"DRAMT", dr.toVariant()},
                         {"CRAMT", cr.toVariant()},
                         {"EXTRA1", 0},
                         {"EXTRA2", 0}});
}

void writeOpeningRow(const Db &db, const core::YearContext &year, qint64 control) {
    writeRow(db, control, year.start, core::ControlAccountOpeningDebit(db, year, control),
             core::ControlAccountOpeningCredit(db, year, control));
}

void writeRunningRow(const Db &db, const core::YearContext &year, qint64 control) {
    writeRow(db, control, year.end, core::ControlAccountDebit(db, year, control),
             core::ControlAccountCredit(db, year, control));
}

} // namespace

// The CASE puts HARDCODE 'T' first, and a NULL there falls to the ELSE: of accounts 40 (unmarked)
// and 75 (marked), 75 is taken. No row is turned into 0, so it meets the same refusal as a code of
// zero or less.
qint64 controlAccountOfGroup(const Db &db, qint64 group) {
    const QVariant code = db.scalar(
        QStringLiteral("SELECT NACCODE FROM QEL0011 WHERE ACGRPCODE = ? AND CTRLACC = 'T' ORDER "
                       "BY CASE WHEN HARDCODE = 'T' THEN 0 ELSE 1 END, NACCODE"),
        {group});
    const qint64 control = code.isValid() ? platform::toInteger(code) : 0;
    if (control <= 0)
        throw platform::UserError(NoControlAccountMessage);
    return control;
}

void keepControlAccountRows(const Db &db, const core::YearContext &year, qint64 control,
                            const Money &debitChange, const Money &creditChange) {
    writeOpeningRow(db, year, control);
    // The whole sums already contain the party just written, so a created row must not also be
    // moved by the change: a first opening of 100 would become 200. An existing row is only moved,
    // and a change of zero on both sides leaves it alone.
    if (!hasRow(db, control, year.end))
        writeRunningRow(db, year, control);
    else if (debitChange != Money() || creditChange != Money())
        core::AddToRunningRow(db, year, core::NominalLedger, control, debitChange, creditChange);
}

void rebuildControlAccountRows(const Db &db, const core::YearContext &year, qint64 control) {
    writeOpeningRow(db, year, control);
    writeRunningRow(db, year, control);
}

std::vector<ControlAccountRow> readControlAccounts(const Db &db) {
    std::vector<ControlAccountRow> out;
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.NACCODE, "
                                "QEL0011.ACGRPCODE, QEL0010.ACGRPNAME FROM QEL0011 INNER JOIN "
                                "QEL0010 ON QEL0011.ACGRPCODE = QEL0010.ACGRPCODE WHERE "
                                "QEL0011.CTRLACC = 'T'")))
        out.push_back({r.text(QStringLiteral("NANAME")), r.text(QStringLiteral("NACCUSRCODE")),
                       r.integer(QStringLiteral("NACCODE")), r.integer(QStringLiteral("ACGRPCODE")),
                       r.text(QStringLiteral("ACGRPNAME"))});
    return out;
}

} // namespace tarvik::accounts::masters
