/*
 * Opens 2026 as the working year on the company database that DatabaseTest sets up, and gives
 * tests short calls for the rows that posting reads. SetUp fills the shared `year` and writes its
 * table row from it, so the two agree. The helpers then hand company() to the rows builders,
 * turning amount text into Money on the way.
 */
#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "support/Rows.h"
#include "support/TestDatabase.h"

#include <QDate>

namespace tarvik::test {

// A company with the year 2026 (April to March) open, and helpers that write master rows.
// Shared by the tests of every subsystem that posts.
class PostingTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base SetUp returns from that function only, so it is asked for
        // again here; otherwise the insert below would run in a skipped test.
        if (IsSkipped())
            return;
        year = {QStringLiteral("2026"), QDate(2026, 4, 1), QDate(2027, 3, 31), QDate()};
        addYearRow(year);
    }

    static platform::Money m(const char *text) {
        return platform::Money::parse(QString::fromLatin1(text));
    }

    // Stores the id, start and end only; the fourth date of `y` is not written, and `year` is left
    // as it is.
    void addYearRow(const core::YearContext &y) {
        rows::addYear(company(), y.yearId, y.start, y.end);
    }
    void addAccount(qint64 code, qint64 group, const QString &userCode, const QString &name,
                    const QString &type = QStringLiteral("N")) {
        rows::addAccount(company(), code, group, userCode, name, type);
    }
    // kind 0 customer, 1 supplier; control 2 or 3.
    void addParty(qint64 code, const QString &userCode, const QString &name, int kind,
                  qint64 control, const QString &table = QStringLiteral("QEL0002")) {
        rows::addParty(company(), code, userCode, name, kind, control, table);
    }
    // Inserts a row and never adds to one already there, so a test gives the full debit and credit
    // in one call.
    void addNominalRow(qint64 code, const QDate &date, const char *dr, const char *cr) {
        rows::addNominalBalance(company(), code, date, m(dr), m(cr));
    }
    void addPartyRow(qint64 code, const QDate &date, const char *dr, const char *cr) {
        rows::addPartyBalance(company(), code, date, m(dr), m(cr));
    }
    qint64 count(const QString &table, const QString &where = {}, const QVariantList &params = {}) {
        return rows::count(company(), table, where, params);
    }

    core::YearContext year;
};

} // namespace tarvik::test
