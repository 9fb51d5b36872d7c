#include "core/posting/AirTicketTotals.h"
#include "core/posting/FolderTotals.h"
#include "platform/SchemaUpgrade.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;

namespace {

// Folders F1 (Alba Tours to Paris) and F2 (Bora Tours to Rome): F1 with two invoiced air lines
// of Sky Air in May and June, a hotel line and an air line not invoiced; F2 with one air line of
// Sun Air invoiced in May.
class AirTicketTotalsTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        folder("F1", "Alba Tours", "Paris");
        folder("F2", "Bora Tours", "Rome");
        line("F1", 1, 1, "Sky Air", "100.00", "10.00", "110.25");
        line("F1", 2, 1, "Sky Air", "200.00", "20.00", "220.50");
        line("F1", 3, 2, "Inn", "50.00", "5.00", "55.00");
        line("F1", 4, 1, "Sky Air", "70.00", "7.00", "77.00");
        line("F2", 1, 1, "Sun Air", "80.00", "8.00", "88.10");
        invoice("F1", 11, {1, 3}, QDate(2026, 5, 20));
        invoice("F1", 12, {2}, QDate(2026, 6, 3));
        invoice("F2", 21, {1}, QDate(2026, 5, 31));
    }

    void folder(const char *no, const char *customer, const char *destination) {
        company().exec("INSERT INTO FolderMaster (FOLDERNO, CUSTOMERNAME, DESTINAION, STATUS) "
                       "VALUES (?, ?, ?, 2)",
                       {no, customer, destination});
    }
    void line(const char *no, qint64 item, qint64 product, const char *supplier, const char *buy,
              const char *comm, const char *sell) {
        company().exec("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, PMCODE, SUPPNAME, "
                       "BUYAMT, COMMAMT, SELLAMT) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {no, item, product, supplier, m(buy).toVariant(), m(comm).toVariant(),
                        m(sell).toVariant()});
    }
    void invoice(const char *no, qint64 invoiceNo, std::initializer_list<qint64> items,
                 const QDate &date) {
        company().exec("INSERT INTO Invoice (FOLDERNO, INVOICENO, INVDATE, YEARID) VALUES (?, ?, "
                       "?, '2026')",
                       {no, invoiceNo, date});
        for (qint64 item : items)
            company().exec("INSERT INTO InvoiceDetails (FOLDERNO, INVOICENO, ITEMNO, INVDATE) "
                           "VALUES (?, ?, ?, ?)",
                           {no, invoiceNo, item, date});
    }

    QStringList disagreements() {
        QStringList faults;
        test::books::airTicketRunningRows(company(), faults);
        return faults;
    }

    // A running row as "tickets buy comm sell", "" when there is none.
    QString running(const char *kind, const char *name, const char *month) {
        const auto r = company().row("SELECT TICKETS, BUYAMT, COMMAMT, SELLAMT FROM "
                                     "AirTicketMonths WHERE KIND = ? AND KEYNAME = ? AND "
                                     "INVMONTH = ?",
                                     {kind, name, month});
        if (!r)
            return {};
        return QStringLiteral("%1 %2 %3 %4")
            .arg(r->integer("TICKETS"))
            .arg(r->money("BUYAMT").toString(), r->money("COMMAMT").toString(),
                 r->money("SELLAMT").toString());
    }

    qint64 rows(const char *table) {
        return company().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
    }
};

// The saves' refresh after each kind of change to a folder's lines, invoices and header: the
// running rows and the folder's share follow the lines exactly, and rows left with no ticket go.
TEST_F(AirTicketTotalsTest, EachChangeMovesTheRunningRowsByWhatItChanged) {
    TARVIK_REQUIRE_DATABASE();
    refreshFolderTotals(company(), QStringList{"F2", "F1", "F1"});
    EXPECT_EQ(disagreements(), QStringList());
    EXPECT_EQ(running("S", "Sky Air", "2026-05"), "1 100.00 10.00 110.25");
    EXPECT_EQ(running("S", "Sky Air", "2026-06"), "1 200.00 20.00 220.50");
    EXPECT_EQ(running("D", "Paris", "2026-05"), "1 100.00 10.00 110.25");
    EXPECT_EQ(running("C", "Bora Tours", "2026-05"), "1 80.00 8.00 88.10");
    EXPECT_EQ(running("F", "F2", "2026-05"), "1 80.00 8.00 88.10");

    const struct {
        const char *change;
        std::function<void()> apply;
        const char *folder;
        const char *kind, *name, *month, *expected;
    } steps[] = {
        {"a line's amounts",
         [&] {
             company().exec("UPDATE FolderPriceDetails SET SELLAMT = 130.75 WHERE ITEMNO = 1 "
                            "AND FOLDERNO = 'F1'");
         },
         "F1", "S", "Sky Air", "2026-05", "1 100.00 10.00 130.75"},
        {"the air line not invoiced is invoiced in May",
         [&] { invoice("F1", 13, {4}, QDate(2026, 5, 25)); }, "F1", "S", "Sky Air", "2026-05",
         "2 170.00 17.00 207.75"},
        {"the destination and customer renamed",
         [&] {
             company().exec("UPDATE FolderMaster SET DESTINAION = 'Nice', CUSTOMERNAME = NULL "
                            "WHERE FOLDERNO = 'F1'");
         },
         "F1", "D", "Nice", "2026-05", "2 170.00 17.00 207.75"},
        {"Paris lost its tickets", [] {}, "F1", "D", "Paris", "2026-05", ""},
        {"a missing supplier name",
         [&] {
             company().exec("UPDATE FolderPriceDetails SET SUPPNAME = NULL WHERE ITEMNO = 4 "
                            "AND FOLDERNO = 'F1'");
         },
         "F1", "S", "", "2026-05", "1 70.00 7.00 77.00"},
        {"an invoice moved to June",
         [&] { company().exec("UPDATE Invoice SET INVDATE = '2026-06-30' WHERE INVOICENO = 11"); },
         "F1", "S", "Sky Air", "2026-06", "2 300.00 30.00 351.25"},
        {"the folder cancelled",
         [&] {
             company().exec("UPDATE FolderMaster SET STATUS = 4 WHERE "
                            "FOLDERNO = 'F1'");
         },
         "F1", "S", "Sky Air", "2026-06", ""},
        {"the other folder deleted",
         [&] {
             for (const char *t :
                  {"FolderMaster", "FolderPriceDetails", "Invoice", "InvoiceDetails"})
                 company().exec(QStringLiteral("DELETE FROM %1 WHERE FOLDERNO = 'F2'").arg(t));
         },
         "F2", "F", "F2", "2026-05", ""},
    };
    for (const auto &s : steps) {
        s.apply();
        refreshFolderTotals(company(), QString::fromLatin1(s.folder));
        EXPECT_EQ(disagreements(), QStringList()) << s.change;
        EXPECT_EQ(running(s.kind, s.name, s.month), s.expected) << s.change;
    }
    // Every folder's lines are gone from the summaries: no row is left behind.
    EXPECT_EQ(rows("AirTicketMonths"), 0);
    EXPECT_EQ(rows("AirTicketFolderMonths"), 0);
}

// Lines that repeat an invoiced item (a bill's price difference on the item's own invoice, or on
// the folder's first invoice) count it once, on each invoice holding a line of it.
TEST_F(AirTicketTotalsTest, LinesRepeatingAnItemCountItOnce) {
    TARVIK_REQUIRE_DATABASE();
    rebuildAirTicketTotals(company());
    const QString may = running("S", "Sky Air", "2026-05");
    const QString june = running("S", "Sky Air", "2026-06");
    ASSERT_EQ(may, QStringLiteral("1 100.00 10.00 110.25"));
    for (int bill = 1; bill <= 2; ++bill) // two bills' differences on item 1 of invoice 11
        company().exec("INSERT INTO InvoiceDetails (FOLDERNO, INVOICENO, ITEMNO, INVDATE, "
                       "DESCRIPTION, BUYAMT) VALUES ('F1', 11, 1, ?, ?, 5)",
                       {QDate(2026, 5, 20), QStringLiteral("Price difference: BSP-%1").arg(bill)});
    refreshFolderTotals(company(), QStringLiteral("F1"));
    EXPECT_EQ(running("S", "Sky Air", "2026-05"), may);
    EXPECT_EQ(running("S", "Sky Air", "2026-06"), june);
    EXPECT_EQ(running("F", "F1", "2026-05"), QStringLiteral("1 100.00 10.00 110.25"));
    EXPECT_EQ(disagreements(), QStringList());
}

// The agreement check names a running row or a share that drifted from the lines, and a rebuild
// from the lines mends both.
TEST_F(AirTicketTotalsTest, TheCheckNamesWhatDriftedAndARebuildMendsIt) {
    TARVIK_REQUIRE_DATABASE();
    rebuildAirTicketTotals(company());
    EXPECT_EQ(disagreements(), QStringList());
    company().exec("UPDATE AirTicketMonths SET SELLAMT = SELLAMT + 1 WHERE KIND = 'C' AND "
                   "KEYNAME = 'Bora Tours'");
    company().exec("DELETE FROM AirTicketFolderMonths WHERE FOLDERNO = 'F1' AND INVMONTH = "
                   "'2026-06'");
    EXPECT_EQ(disagreements(),
              (QStringList{"air ticket share FOLDERNO F1, INVMONTH 2026-06, SUPPNAME Sky Air, "
                           "DESTINAION Paris, CUSTOMERNAME Alba Tours: stored TICKETS 0, BUYAMT "
                           "0.0000, COMMAMT 0.0000, SELLAMT 0.0000; counted from its sources "
                           "TICKETS 1, BUYAMT 200.0000, COMMAMT 20.0000, SELLAMT 220.5000",
                           "air ticket running row KIND C, KEYNULL 0, KEYNAME Bora Tours, "
                           "INVMONTH 2026-05: stored TICKETS 1, BUYAMT 80.0000, COMMAMT 8.0000, "
                           "SELLAMT 89.1000; counted from its sources TICKETS 1, BUYAMT 80.0000, "
                           "COMMAMT 8.0000, SELLAMT 88.1000"}));
    rebuildAirTicketTotals(company());
    EXPECT_EQ(disagreements(), QStringList());
    EXPECT_EQ(running("S", "Sky Air", "2026-05"), "1 100.00 10.00 110.25");
}

// A company of the previous version gets the running rows of the lines it holds.
TEST_F(AirTicketTotalsTest, TheUpgradeBuildsTheRunningRowsOfTheLinesHeld) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    platform::dialect::dropTable(co, QStringLiteral("AirTicketMonths"));
    platform::dialect::dropTable(co, QStringLiteral("AirTicketFolderMonths"));
    platform::schema::stamp(co, platform::schema::Family::Company, 74);

    platform::schema::upgrade(co, platform::schema::Family::Company);

    EXPECT_EQ(disagreements(), QStringList());
    EXPECT_EQ(running("S", "Sun Air", "2026-05"), "1 80.00 8.00 88.10");
    EXPECT_EQ(running("F", "F1", "2026-06"), "1 200.00 20.00 220.50");
}

// A company of the version before, whose running rows counted an air item again for each line
// repeating it (a bill's price difference), has them counted once.
TEST_F(AirTicketTotalsTest, TheUpgradeCountsAnItemRepeatedByAnotherLineOnce) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    rebuildAirTicketTotals(co);
    co.exec("INSERT INTO InvoiceDetails (FOLDERNO, INVOICENO, ITEMNO, INVDATE, DESCRIPTION, "
            "BUYAMT) VALUES ('F1', 11, 1, ?, 'Price difference: BSP-1', 5)",
            {QDate(2026, 5, 20)});
    // As the earlier rule kept them: May's item of F1 counted twice.
    co.exec("UPDATE AirTicketMonths SET TICKETS = 2, BUYAMT = 200, COMMAMT = 20, SELLAMT = 220.5 "
            "WHERE KEYNAME IN ('Sky Air', 'Paris', 'Alba Tours', 'F1') AND INVMONTH = '2026-05'");
    co.exec("UPDATE AirTicketFolderMonths SET TICKETS = 2, BUYAMT = 200, COMMAMT = 20, SELLAMT = "
            "220.5 WHERE FOLDERNO = 'F1' AND INVMONTH = '2026-05'");
    ASSERT_FALSE(disagreements().isEmpty());
    platform::schema::stamp(co, platform::schema::Family::Company, 88);

    platform::schema::upgrade(co, platform::schema::Family::Company);

    EXPECT_EQ(disagreements(), QStringList());
    EXPECT_EQ(running("S", "Sky Air", "2026-05"), "1 100.00 10.00 110.25");
    EXPECT_EQ(running("F", "F1", "2026-05"), "1 100.00 10.00 110.25");
    EXPECT_EQ(running("S", "Sun Air", "2026-05"), "1 80.00 8.00 88.10");
}

} // namespace
