/*
 * Puts rows straight into the company tables with plain INSERT statements, past the program's own
 * save code, so a test can start from whatever state it names. Values are bound as parameters,
 * while table names and conditions are joined into the SQL text. Nothing here opens a transaction
 * or checks that a related row, such as a party's control account, exists.
 */
#include "support/Rows.h"

namespace tarvik::test::rows {

void addYear(const platform::Db &company, const QString &yearId, const QDate &start,
             const QDate &end) {
    company.exec(QStringLiteral("INSERT INTO QEL0001 (YEARID, SDATE, EDATE) VALUES (?, ?, ?)"),
                 {yearId, start, end});
}

// The delete goes by NACCODE alone: an account that has the same user code under another code
// stays.
void addAccount(const platform::Db &company, qint64 code, qint64 group, const QString &userCode,
                const QString &name, const QString &type) {
    // A test's account takes the place of a delivered account of the same code.
    company.exec(QStringLiteral("DELETE FROM QEL0011 WHERE NACCODE = ?"), {code});
    company.exec(QStringLiteral("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, ACGRPCODE, "
                                "NATYPE) VALUES (?, ?, ?, ?, ?)"),
                 {code, userCode, name, group, type});
}

void addParty(const platform::Db &company, qint64 code, const QString &userCode,
              const QString &name, int kind, qint64 control, const QString &table) {
    // The table name comes from the test itself, never from data.
    company.exec(QStringLiteral("INSERT INTO %1 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, "
                                "NACCODE) VALUES (?, ?, ?, ?, ?)")
                     .arg(table),
                 {code, userCode, name, kind, control});
}

void addNominalBalance(const platform::Db &company, qint64 code, const QDate &date,
                       const platform::Money &debit, const platform::Money &credit) {
    // FLAG1 is 0 on these rows but 1 on those of addPartyBalance, so a query that picks rows by
    // flag needs the value of its own table.
    company.exec(QStringLiteral("INSERT INTO QEL0014 (BDATE, NACCODE, FLAG1, FLAG2, DRAMT, CRAMT, "
                                "EXTRA1, EXTRA2) VALUES (?, ?, 0, 0, ?, ?, 0, 0)"),
                 {date, code, debit.toVariant(), credit.toVariant()});
}

void addPartyBalance(const platform::Db &company, qint64 code, const QDate &date,
                     const platform::Money &debit, const platform::Money &credit) {
    company.exec(QStringLiteral("INSERT INTO QEL0022 (BDATE, PRTYCODE, FLAG1, FLAG2, DRAMT, "
                                "CRAMT) VALUES (?, ?, 1, 0, ?, ?)"),
                 {date, code, debit.toVariant(), credit.toVariant()});
}

qint64 count(const platform::Db &db, const QString &table, const QString &where,
             const QVariantList &params) {
    // An empty `where` drops the clause and counts the whole table. Otherwise its text follows
    // WHERE as given, each ? filled from `params` in order: "NACCODE = ?" with {7} counts the rows
    // of account 7.
    return platform::toInteger(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                      (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                  params));
}

} // namespace tarvik::test::rows
