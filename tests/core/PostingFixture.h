/*
 * Prepares a company database with one open year and offers short helpers that insert accounts,
 * parties and ledger rows and count the result. The helpers write plain SQL straight to the
 * tables, so a test decides exactly which rows exist and picks the codes itself. SetUp must have
 * run first, since the helpers use the company connection and tests read the year from it.
 */
#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "support/TestDatabase.h"

#include <QDate>

namespace tarvik::test {

// A company with the year 2026 (April to March) open, and helpers that write master rows.
class PostingTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Without this check, a skip in the base SetUp would be followed by an insert into a
        // database that may not be there.
        if (IsSkipped())
            return;
        year = {QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31), QDate()};
        addYearRow(year);
    }

    // Amounts are given as text, so they never pass through a binary floating-point value.
    static platform::Money m(const char *text) {
        return platform::Money::parse(QString::fromLatin1(text));
    }

    // Stores the identifier and the two limits; the context's remaining date is not written.
    void addYearRow(const core::YearContext &y) {
        company().exec(
            QStringLiteral("INSERT INTO QEL0001 (YEARID, SDATE, EDATE) VALUES (?, ?, ?)"),
            {y.yearId, y.start, y.end});
    }
    // The group is the second argument but the fourth bound value, so keep the two orders apart
    // when adding a column.
    void addAccount(qint64 code, qint64 group, const QString &userCode, const QString &name,
                    const QString &type = QStringLiteral("N")) {
        company().exec(QStringLiteral("INSERT INTO QEL0011 (NACCODE, NACCUSRCODE, NANAME, "
                                      "ACGRPCODE, NATYPE) VALUES (?, ?, ?, ?, ?)"),
                       {code, userCode, name, group, type});
    }
    // kind 0 customer, 1 supplier; control 2 or 3.
    void addParty(qint64 code, const QString &userCode, const QString &name, int kind,
                  qint64 control, const QString &table = QStringLiteral("QEL0002")) {
        // Only the table name is put into the text; the values stay bound. Any table with these
        // five columns can be passed.
        company().exec(QStringLiteral("INSERT INTO %1 (PRTYCODE, PRTYUSRCODE, PRTYNAME, "
                                      "PRTYCUSTORSUPP, NACCODE) VALUES (?, ?, ?, ?, ?)")
                           .arg(table),
                       {code, userCode, name, kind, control});
    }
    // Debit and credit are both required as text; pass "0" for the unused side.
    void addNominalRow(qint64 code, const QDate &date, const char *dr, const char *cr) {
        company().exec(QStringLiteral("INSERT INTO QEL0014 (BDATE, NACCODE, FLAG1, FLAG2, DRAMT, "
                                      "CRAMT, EXTRA1, EXTRA2) VALUES (?, ?, 0, 0, ?, ?, 0, 0)"),
                       {date, code, m(dr).toVariant(), m(cr).toVariant()});
    }
    // Unlike the nominal rows, these carry FLAG1 = 1.
    void addPartyRow(qint64 code, const QDate &date, const char *dr, const char *cr) {
        company().exec(QStringLiteral("INSERT INTO QEL0022 (BDATE, PRTYCODE, FLAG1, FLAG2, DRAMT, "
                                      "CRAMT) VALUES (?, ?, 1, 0, ?, ?)"),
                       {date, code, m(dr).toVariant(), m(cr).toVariant()});
    }
    // The condition is given without the word WHERE, and its question marks are filled from params
    // in order. An empty condition counts the whole table.
    qint64 count(const QString &table, const QString &where = {}, const QVariantList &params = {}) {
        return platform::toInteger(
            company().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                                 (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                             params));
    }

    core::YearContext year;
};

} // namespace tarvik::test
