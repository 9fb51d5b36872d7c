/*
 * Reads, checks and writes nominal accounts, each an account row in QEL0011 with dated balance
 * rows in QEL0014. checkNominalAccount returns the first problem as data and is meant to run
 * first, because the writing functions do not repeat its duplicate-code test. Those that write an
 * opening parse the amounts again through checkedOpening and throw on bad text. addNominalAccount
 * draws a key and wraps insertNominalAccount, while updateNominalAccount reads the stored account
 * again inside its transaction before deciding what may change.
 */
#include "accounts/masters/NominalAccounts.h"

#include "accounts/masters/RecordChecks.h"
#include "core/posting/Balances.h"
#include "core/posting/NumberSeries.h"
#include "platform/RowWriter.h"

namespace tarvik::accounts::masters {

using platform::Db;
using platform::Money;
using platform::UserError;

namespace {

// An entry's two opening amounts once parsed, so that the writers below handle numbers and not
// typed text.
struct Opening {
    Money debit;
    Money credit;
};

// The typed amounts; no value when one of them is not a number.
std::optional<Opening> openingOf(const NominalEntry &e) {
    // Both sides are parsed together: one unreadable side rejects the pair, so no half-read
    // opening reaches a balance row.
    const auto o = typedOpening(e.debit, e.credit);
    if (!o)
        return std::nullopt;
    return Opening{o->debit, o->credit};
}

// The user code as stored: the typed digits taken as a number.
QString storedCode(const QString &typed) {
    // " 0012 " becomes "12", so codes differing only in leading zeros are the same code. Text that
    // is not a number, or is too large for 64 bits, would become "0"; checkNominalAccount refuses
    // such codes beforehand.
    return QString::number(typed.trimmed().toLongLong());
}

QString amountText(const Money &m) {
    return m.toString(2);
}

// The columns that an add and a change have in common. HARDCODE, CTRLACC and NATYPE are left out
// on purpose, so updateNominalAccount cannot alter what kind of account a row is; the functions
// that may set them add them themselves.
platform::RowValues shownColumns(const NominalEntry &e, qint64 uid, const QDate &today) {
    platform::RowValues row{{"NACCUSRCODE", storedCode(e.code)},
                            {"NANAME", e.name},
                            {"ACGRPCODE", e.groupCode.trimmed().toLongLong()},
                            {"LUPDATE", today},
                            {"UID", uid}};
    // Leaving these columns out, rather than writing blanks, is what lets an insert use the
    // table's defaults and an update keep the stored values.
    if (e.kindColumns)
        row.set(QStringLiteral("BALPAL"),
                e.balanceSheet ? QStringLiteral("B") : QStringLiteral("P"))
            .set(QStringLiteral("BLOCKED"), e.blocked ? QStringLiteral("Y") : QStringLiteral("N"))
            .set(QStringLiteral("CRNCYCODE"), e.currency);
    return row;
}

// The throwing form of openingOf, for writers that cannot return a refusal. Call it before the
// first write, so that a bad amount leaves nothing half done.
Opening checkedOpening(const NominalEntry &e) {
    const auto opening = openingOf(e);
    if (!opening)
        throw UserError(QStringLiteral("Please specify the Opening Balance as an amount"));
    return *opening;
}

// The key is account and date, so writing the same date again replaces the amounts instead of
// adding a second row. Both sides are stored as given, without netting.
void writeBalanceRow(const Db &db, const QDate &date, qint64 code, const Opening &o) {
    platform::upsertRow(db, QStringLiteral("QEL0014"),
                        {QStringLiteral("NACCODE"), QStringLiteral("BDATE")},
                        {{"BDATE", date},
                         {"NACCODE", code},
                         {"FLAG1", 0},
                         {"FLAG2", 0},
                         {"DRAMT", o.debit.toVariant()},
                         {"CRAMT", o.credit.toVariant()},
                         {"EXTRA1", 0},
                         {"EXTRA2", 0}});
}

} // namespace

// The year-end row is not part of the copy, so a change to that row alone does not count as a
// change to the account.
platform::StoredCopy nominalAccountCopy(const Db &db, const core::YearContext &year, qint64 code) {
    return platform::StoredCopy::read(
        db, {{QStringLiteral("QEL0011"), {{"NACCODE", code}}},
             {QStringLiteral("QEL0014"), {{"NACCODE", code}, {"BDATE", year.start}}}});
}

std::optional<NominalAccount> readNominalAccount(const Db &db, const core::YearContext &year,
                                                 qint64 code) {
    // The left join keeps an account whose group row is missing; an inner join would make such an
    // account look deleted.
    const auto r = db.row(QStringLiteral("SELECT a.NACCODE, a.NACCUSRCODE, a.NANAME, a.ACGRPCODE, "
                                         "a.HARDCODE, a.CTRLACC, a.NATYPE, a.BALPAL, a.BLOCKED, "
                                         "a.CRNCYCODE, a.LUPDATE, a.UID, g.ACGRPNAME FROM QEL0011 "
                                         "a LEFT JOIN QEL0010 g ON g.ACGRPCODE = a.ACGRPCODE "
                                         "WHERE a.NACCODE = ?"),
                          {code});
    if (!r)
        return std::nullopt;
    NominalAccount a;
    a.code = r->integer(QStringLiteral("NACCODE"));
    a.userCode = r->text(QStringLiteral("NACCUSRCODE"));
    a.name = r->text(QStringLiteral("NANAME"));
    a.group = r->integer(QStringLiteral("ACGRPCODE"));
    a.groupName = r->text(QStringLiteral("ACGRPNAME"));
    // The flags are stored as letters and compared after trimming. Any other content, including an
    // empty column, reads as false.
    a.hardCode = r->text(QStringLiteral("HARDCODE")).trimmed() == QLatin1String("T");
    a.control = r->text(QStringLiteral("CTRLACC")).trimmed() == QLatin1String("T");
    a.type = r->text(QStringLiteral("NATYPE")).trimmed();
    a.balanceSheet = r->text(QStringLiteral("BALPAL")).trimmed() == QLatin1String("B");
    a.blocked = r->text(QStringLiteral("BLOCKED")).trimmed() == QLatin1String("Y");
    a.currency = r->text(QStringLiteral("CRNCYCODE"));
    a.lastUpdate = r->date(QStringLiteral("LUPDATE"));
    a.uid = r->integer(QStringLiteral("UID"));
    // Without a year-start row both texts stay empty and the account is still returned.
    if (const auto o = db.row(QStringLiteral("SELECT DRAMT, CRAMT FROM QEL0014 WHERE NACCODE = ? "
                                             "AND BDATE = ?"),
                              {code, year.start})) {
        a.debitText = amountText(o->money(QStringLiteral("DRAMT")));
        a.creditText = amountText(o->money(QStringLiteral("CRAMT")));
    }
    // A control account's opening comes from its parties, so their sums take the place of the
    // stored row. With debits of 500 and credits of 200 the debit text shows 300 and the credit
    // text is cleared.
    if (a.control) {
        const Money dr = core::ControlAccountOpeningDebit(db, year, code);
        const Money cr = core::ControlAccountOpeningCredit(db, year, code);
        if (dr > cr) {
            a.debitText = amountText(dr - cr);
            a.creditText.clear();
        } else if (cr > dr) {
            a.creditText = amountText(cr - dr);
            a.debitText.clear();
        }
    }
    return a;
}

// The order decides which message the user sees first. The tests on the typed text come before the
// one that queries the database.
std::optional<NominalRefusal> checkNominalAccount(const Db &db, const NominalEntry &e) {
    if (e.name.trimmed().isEmpty())
        return NominalRefusal{
            QStringLiteral("Please specify the Account Name"), {}, QStringLiteral("txtName")};
    if (e.code.trimmed().isEmpty())
        return NominalRefusal{
            QStringLiteral("Please specify the Account Code"), {}, QStringLiteral("TxtCode")};
    if (e.groupCode.trimmed().isEmpty())
        return NominalRefusal{QStringLiteral("Please specify the Account Group"),
                              {},
                              QStringLiteral("txtAccountName")};
    // The conversion is run for its success flag only. It fails on letters and on numbers beyond
    // 64 bits, which storedCode would otherwise turn into 0.
    bool digits = false;
    e.code.trimmed().toLongLong(&digits);
    if (!digits)
        return NominalRefusal{
            QStringLiteral("Please specify the Account Code"), {}, QStringLiteral("TxtCode")};
    if (!openingOf(e))
        return NominalRefusal{QStringLiteral("Please specify the Opening Balance as an amount"),
                              {},
                              QStringLiteral("txtDebit")};
    // The search uses the stored form, so a typed "0012" finds an existing account 12.
    QString sql = QStringLiteral("SELECT NANAME FROM QEL0011 WHERE NACCUSRCODE = ?");
    QVariantList params{storedCode(e.code)};
    // Without this exclusion, an account saved with its code unchanged would be reported as its
    // own duplicate.
    if (e.editing) {
        sql += QStringLiteral(" AND NACCODE <> ?");
        params << e.recordCode;
    }
    if (const auto other = db.row(sql, params))
        return NominalRefusal{QStringLiteral("'") + other->text(QStringLiteral("NANAME")) +
                                  (e.editing ? QStringLiteral("' has the Same Code ,Please "
                                                              "specify Another Code")
                                             : QStringLiteral("' has the Same code ,Please "
                                                              "specify Another Code")),
                              QStringLiteral("Morvane"), QStringLiteral("TxtCode")};
    return std::nullopt;
}

void insertNominalAccount(const Db &db, const core::YearContext &year, qint64 code,
                          const NominalEntry &e, qint64 uid, const QDate &today) {
    // Parsed before the transaction opens, so a bad amount throws before anything is written.
    const Opening opening = checkedOpening(e);
    platform::Transaction tx(db);
    platform::RowValues row;
    row.set(QStringLiteral("NACCODE"), code);
    // The key goes in first and the shared columns are copied after it; columns() and values() run
    // in parallel, so one index serves both.
    const platform::RowValues shown = shownColumns(e, uid, today);
    for (int i = 0; i < shown.columns().size(); ++i)
        row.set(shown.columns()[i], shown.values()[i]);
    row.set(QStringLiteral("COSTCENTER"), 0)
        .set(QStringLiteral("DEPARTMENT"), 0)
        .set(QStringLiteral("HARDCODE"), e.hardCode ? QStringLiteral("T") : QStringLiteral("F"))
        .set(QStringLiteral("CTRLACC"), e.control ? QStringLiteral("T") : QStringLiteral("F"))
        .set(QStringLiteral("NATYPE"), e.type);
    platform::insertRow(db, QStringLiteral("QEL0011"), row);
    // A new account has no postings yet, so both ends of the year start with the same amounts: an
    // opening debit of 500 is written as 500 at the start and at the end.
    writeBalanceRow(db, year.start, code, opening);
    writeBalanceRow(db, year.end, code, opening);
    tx.commit();
}

// Touches the account row alone, found by e.recordCode and not by the typed code. Balance rows are
// left as they are, and no transaction is opened here, so a caller with more to write should hold
// one.
void rewriteNominalAccountRow(const Db &db, const NominalEntry &e, qint64 uid, const QDate &today) {
    platform::RowValues row = shownColumns(e, uid, today);
    row.set(QStringLiteral("HARDCODE"), e.hardCode ? QStringLiteral("T") : QStringLiteral("F"))
        .set(QStringLiteral("CTRLACC"), e.control ? QStringLiteral("T") : QStringLiteral("F"))
        .set(QStringLiteral("NATYPE"), e.type);
    platform::updateRow(db, QStringLiteral("QEL0011"), row, {{"NACCODE", e.recordCode}});
}

// The year-end row is not updated here. Unlike updateNominalAccount, this does not call
// RewriteRunningRow, so a caller that needs the running row to follow must do that itself.
void writeNominalOpening(const Db &db, const core::YearContext &year, qint64 code,
                         const NominalEntry &e) {
    writeBalanceRow(db, year.start, code, checkedOpening(e));
}

qint64 addNominalAccount(const Db &db, const core::YearContext &year, const NominalEntry &e,
                         qint64 uid, const QDate &today) {
    // The result is dropped; the call is there to throw on a bad amount before an account number
    // is used up.
    checkedOpening(e);
    const qint64 code = core::drawNumber(db, year, QStringLiteral("NACCODENO"));
    platform::Transaction tx(db);
    insertNominalAccount(db, year, code, e, uid, today);
    // Advanced in the same transaction as the rows, so a failed add does not use up an automatic
    // code. The counter moves whether or not the typed code was the proposed one.
    if (!e.autoCounter.isEmpty())
        core::GetNextNumber(db, year, e.autoCounter);
    tx.commit();
    return code;
}

void updateNominalAccount(const Db &db, const core::YearContext &year, const NominalEntry &e,
                          qint64 uid, const QDate &today) {
    const Opening opening = checkedOpening(e);
    platform::Transaction tx(db);
    // Read inside the transaction, so the decision rests on the account as stored now and not on
    // what the window loaded earlier.
    const auto stored = readNominalAccount(db, year, e.recordCode);
    if (!stored)
        throw UserError(QStringLiteral("The account is no longer there; nothing was saved."));
    // Judged on the stored flags and type, not on the entry's, so an entry cannot present a bank
    // or control account as an ordinary one.
    if (!stored->savable())
        throw UserError(QStringLiteral("'%1' is kept by the system and is not changed here.")
                            .arg(stored->name));
    // For the cash account only the opening changes; a new name, code or group in the entry is
    // ignored without a message.
    if (stored->code != CashAccount)
        platform::updateRow(db, QStringLiteral("QEL0011"), shownColumns(e, uid, today),
                            {{"NACCODE", e.recordCode}});
    writeBalanceRow(db, year.start, e.recordCode, opening);
    // Runs once the new opening is in place, and before the commit, so that the opening and
    // running rows change together or not at all.
    core::RewriteRunningRow(db, year.wholeYear(), core::NominalLedger, e.recordCode);
    tx.commit();
}

// With the counter at 41 this proposes 42. Nothing is reserved: two windows can be offered the
// same code, and the duplicate test in checkNominalAccount then refuses the later one.
qint64 proposedNominalCode(const Db &db, const core::YearContext &year) {
    return core::PeekNextNumber(db, year, QStringLiteral("AUTONOMINAL")) + 1;
}

QString userName(const Db &system, qint64 uid) {
    // Takes the system database, not the company data the other functions use. An invalid value
    // means no user was found.
    const QVariant v =
        system.scalar(QStringLiteral("SELECT UNAME FROM USERS WHERE UID = ?"), {uid});
    return v.isValid() ? platform::toText(v) : QString();
}

} // namespace tarvik::accounts::masters
