/*
 * Keeps the petty cash boxes in QPCAS100, each tied to a ledger account, and works out what a box
 * holds from that account's postings. A form's data passes checkPettyCashBox and then
 * savePettyCashBox, which writes the row and refreshes its stored balance in one transaction.
 * SelectDetails loads a box back with a freshly computed balance and marks it as existing, which
 * steers both the checks and the save. The remaining functions supply headings and queries for
 * pick lists.
 */
#include "accounts/cashbank/PettyCashBoxes.h"

#include "core/posting/Balances.h"
#include "core/session/ProgramTitle.h"
#include "platform/RowWriter.h"

namespace tarvik::accounts::cashbank {

using platform::Db;
using platform::Money;

namespace {

Refusal refuse(const char *message, const char *control) {
    return Refusal{QString::fromLatin1(message), core::familyTitle(), QString::fromLatin1(control)};
}

// The column name becomes part of the SQL text, so pass only constants; the value itself is bound.
// No matching row gives an invalid variant, hence false.
bool exists(const Db &db, const char *column, const QString &value) {
    return db
        .scalar(
            QStringLiteral("SELECT 1 FROM QPCAS100 WHERE %1 = ?").arg(QString::fromLatin1(column)),
            {value})
        .isValid();
}

} // namespace

// Debits less credits: a running row with DRAMT 1000.00 and CRAMT 350.00 gives 650.00, and the
// result is negative when more was paid out than put in.
Money pettyCashBalance(const Db &db, const core::YearContext &year, qint64 naccode) {
    // At the year end the account's running row holds the opening and the whole year's postings,
    // so a save reads one row however many lines the box has paid.
    if (year.totalsTo() >= year.end) {
        if (const auto running = db.row(QStringLiteral("SELECT DRAMT, CRAMT FROM QEL0014 WHERE "
                                                       "NACCODE = ? AND BDATE = ?"),
                                        {naccode, year.end}))
            return running->money(QStringLiteral("DRAMT")) -
                   running->money(QStringLiteral("CRAMT"));
    }
    // Reached when the running totals do not extend to the year end or the account has no row for
    // that date; the balance then comes from the ledger totals instead.
    return core::TotalDebit(db, year, naccode, core::NominalLedger) -
           core::TotalCredit(db, year, naccode, core::NominalLedger);
}

// The update matches on the account, not on PID, so all boxes sharing an account receive the same
// balance. With no box on the account nothing changes.
void refreshPettyCashBalance(const Db &db, const core::YearContext &year, qint64 naccode) {
    db.exec(QStringLiteral("UPDATE QPCAS100 SET Balance = ? WHERE NACCODE = ?"),
            {pettyCashBalance(db, year, naccode).toString(4), naccode});
}

std::optional<Refusal> checkPettyCashBox(const Db &db, const PettyCashBox &box) {
    if (box.pid.trimmed().isEmpty())
        return refuse("Please Specify the Petty Cash", "TxtPID");
    if (box.name.trimmed().isEmpty())
        return refuse("Please Specify the Petty Cash", "TxtPettycash");
    // Only a picked account gives the box its cash account.
    if (box.accountName.trimmed().isEmpty() || box.naccode <= 0)
        return refuse("Please Specify Account Name", "TxtNACCODE");
    // These tests are for new boxes only, because an existing box would find its own row and be
    // refused.
    if (!box.existing) {
        // Compared in the form savePettyCashBox stores: typing " pc1 " looks for "PC1".
        if (exists(db, "PID", box.pid.trimmed().toUpper()))
            return refuse("Code is Already Exists!", "TxtPID");
        if (exists(db, "Pettycash", box.name.trimmed()))
            return refuse("Petty Cash is Already Exists!", "TxtPettycash");
    }
    return std::nullopt;
}

// Does not run checkPettyCashBox; the caller has to do that first.
void savePettyCashBox(const Db &db, const core::YearContext &year, const PettyCashBox &box,
                      qint64 uid, const QDate &today) {
    const QString pid = box.pid.trimmed().toUpper();
    // PID is left out because it is the key of an update and is added only for an insert. Balance
    // is left out because it is computed after the row is written.
    platform::RowValues row{{QStringLiteral("Pettycash"), box.name.trimmed()},
                            {QStringLiteral("Type"), PettyCashVoucherType},
                            {QStringLiteral("NACCODE"), box.naccode},
                            {QStringLiteral("PLimit"), cellAmount(box.limit).toString(4)},
                            {QStringLiteral("UserID"), box.userId.trimmed()},
                            {QStringLiteral("UNAME"), box.userName.trimmed()},
                            {QStringLiteral("Blocked"), box.blocked},
                            {QStringLiteral("UID"), uid},
                            {QStringLiteral("LUPDATE"), today}};
    platform::Transaction tx(db);
    // A box marked as existing whose row is no longer there is inserted again instead of being
    // updated without effect.
    if (box.existing && exists(db, "PID", pid)) {
        platform::updateRow(db, QStringLiteral("QPCAS100"), row, {{QStringLiteral("PID"), pid}});
    } else {
        row.set(QStringLiteral("PID"), pid);
        platform::insertRow(db, QStringLiteral("QPCAS100"), row);
    }
    // Must follow the row write, since the refresh finds the box through the NACCODE just stored.
    // Being inside the transaction, it is committed together with the row.
    refreshPettyCashBalance(db, year, box.naccode);
    tx.commit();
}

// Balance is not among the columns read, so the copy does not reflect a change made by
// refreshPettyCashBalance alone.
platform::StoredCopy pettyCashBoxCopy(const Db &db, const QString &code) {
    return platform::StoredCopy::read(
        db, {{QStringLiteral("QPCAS100"),
              {{QStringLiteral("PID"), code.trimmed()}},
              {QStringLiteral("PID"), QStringLiteral("Pettycash"), QStringLiteral("Type"),
               QStringLiteral("NACCODE"), QStringLiteral("PLimit"), QStringLiteral("UserID"),
               QStringLiteral("UNAME"), QStringLiteral("Blocked"), QStringLiteral("UID"),
               QStringLiteral("LUPDATE")}}});
}

// The inner join means a box whose account is missing from QEL0011 is reported as not found.
std::optional<PettyCashBox> SelectDetails(const Db &db, const core::YearContext &year,
                                          const QString &code) {
    const auto r =
        db.row(QStringLiteral("SELECT P.PID, P.Pettycash, P.NACCODE, P.PLimit, P.UserID, P.UNAME, "
                              "P.Blocked, A.NANAME FROM QPCAS100 P INNER JOIN QEL0011 A ON "
                              "A.NACCODE = P.NACCODE WHERE P.PID = ?"),
               {code.trimmed()});
    if (!r)
        return std::nullopt;
    PettyCashBox b;
    b.pid = r->text(QStringLiteral("PID"));
    b.name = r->text(QStringLiteral("Pettycash"));
    b.naccode = r->integer(QStringLiteral("NACCODE"));
    b.accountName = r->text(QStringLiteral("NANAME"));
    b.limit = r->money(QStringLiteral("PLimit")).toString(2);
    b.userId = r->isNull(QStringLiteral("UserID")) ? QString() : r->text(QStringLiteral("UserID"));
    b.userName = r->isNull(QStringLiteral("UNAME")) ? QString() : r->text(QStringLiteral("UNAME"));
    b.blocked = int(r->integer(QStringLiteral("Blocked")));
    // Computed from the ledger, not read from the stored Balance column, so postings made since
    // the last refresh are included.
    b.balance = pettyCashBalance(db, year, b.naccode).toString(2);
    b.existing = true;
    return b;
}

// Pads the titles to 69 and 35 characters, which makes 108 with the markers. leftJustified does
// not cut, so a longer title widens the heading.
QString pickListHeading(const char *title, const char *codeTitle) {
    return QLatin1Char('<') + QString::fromLatin1(title).leftJustified(69) + QStringLiteral("|<") +
           QString::fromLatin1(codeTitle).leftJustified(35) + QLatin1Char('|');
}

QString pettyCashBoxListSql() {
    return QStringLiteral("SELECT Pettycash, PID FROM QPCAS100 ORDER BY Pettycash");
}

QString pettyCashAccountListSql() {
    return QStringLiteral("SELECT NANAME, NACCUSRCODE, NACCODE FROM QEL0011 WHERE ACGRPCODE = 19 "
                          "ORDER BY NANAME");
}

QString pettyCashUserListSql() {
    return QStringLiteral("SELECT UNAME, UID FROM USERS ORDER BY UNAME");
}

// Takes one bound value, the user to match. Boxes with no user assigned are offered to everyone,
// and blocked boxes to nobody.
QString pettyCashVoucherBoxListSql() {
    return QStringLiteral("SELECT Pettycash, PID FROM QPCAS100 WHERE Blocked = 0 AND "
                          "(UserID = ? OR UserID IS NULL OR UserID = '') ORDER BY Pettycash");
}

} // namespace tarvik::accounts::cashbank
