/*
 * Changes a folder's header, invoice lines, flight segments or priced items with plain SQL, has
 * the stored ATOL tables brought up to date, and compares them with literal rows and with a check
 * that counts them again from their sources. Because the SQL bypasses the posting code, the stored
 * rows are stale until a test calls refreshFolderTotals, rebuildFolderTotals or the schema
 * upgrade. Upgrade tests first recreate an older shape by dropping tables and stamping a lower
 * version. The last two tests run the same refresh from two connections at once, inside
 * transactions that can be retried.
 */
#include "core/posting/AtolTotals.h"
#include "core/posting/FolderTotals.h"
#include "core/posting/SaveLocks.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "support/TwoClerks.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;

namespace {

// Folder F1 of 10 June (two categories on invoice 11, and invoice 12) and F2 of 30 June (invoice
// 21, booked by another agent), both open.
class AtolTotalsTest : public test::PostingTest {
protected:
    // Writes source rows only and refreshes nothing, so a test has to refresh, rebuild or upgrade
    // before it reads an ATOL table.
    void SetUp() override {
        PostingTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be tested
        // again here; otherwise the inserts below would run without a database to write to.
        if (IsSkipped())
            return;
        company().exec("INSERT INTO FolderMaster (FOLDERNO, FOLDERDATE, STATUS, BOOKEDBY) VALUES "
                       "('F1', '2026-06-10', 2, 'ann'), ('F2', '2026-06-30', 2, 'bob')");
        // Items 1 and 2 share invoice 11 but differ in category, so that invoice gives two rows.
        // 55.0001 uses the fourth decimal, which would be lost if amounts were kept in pence. Item
        // 3 and F2's line are invoiced in July although their folders are dated June, which shows
        // that a row's month comes from FOLDERDATE and not from INVDATE.
        line(company(), "F1", 11, 1, 3, QDate(2026, 6, 12), "100.25", "110.5");
        line(company(), "F1", 11, 2, 1, QDate(2026, 6, 11), "50.00", "55.0001");
        line(company(), "F1", 12, 3, 3, QDate(2026, 7, 1), "10", "11");
        line(company(), "F2", 21, 1, 3, QDate(2026, 7, 2), "20", "22");
    }

    // Static and given its connection, so that a clerk's thread can insert through its own
    // connection inside its own transaction instead of using the fixture's company(). PAYABLE is
    // not filled in; tests that read payable amounts set it afterwards.
    static void line(const platform::Db &db, const char *folder, qint64 invoice, qint64 item,
                     int category, const QDate &invoiced, const char *buy, const char *sell) {
        db.exec(
            "INSERT INTO InvoiceDetails (FOLDERNO, INVOICENO, ITEMNO, TYPEOFINV, INVDATE, "
            "BUYAMT, SELLAMT) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {folder, invoice, item, category, invoiced, m(buy).toVariant(), m(sell).toVariant()});
    }

    // An empty list means that stored and recounted rows agree. Returning the messages rather than
    // a flag lets a failed EXPECT_EQ print which row differs and by how much.
    QStringList disagreements() {
        QStringList faults;
        test::books::atolRunningRows(company(), faults);
        return faults;
    }

    // A folder's rows as "month invoice category status first-invoiced buy sell lines".
    QStringList rowsOf(const char *folder) {
        // Units are ten-thousandths of the currency, so 100.25 reads as 1002500. The ORDER BY
        // fixes the sequence, because the tests compare whole lists and SQL promises no order
        // without it.
        QStringList out;
        for (const platform::Row &r : company().rows(
                 "SELECT FOLDERMONTH, INVOICENO, TYPEOFINV, STATUS, INVDATE, BUYUNITS, SELLUNITS, "
                 "LINES FROM AtolFolderInvoices WHERE FOLDERNO = ? ORDER BY INVOICENO, TYPEOFINV",
                 {folder}))
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(r.text("FOLDERMONTH"), r.text("INVOICENO"), r.text("TYPEOFINV"),
                            r.text("STATUS"), r.date("INVDATE").toString(Qt::ISODate))
                       .arg(r.integer("BUYUNITS"))
                       .arg(r.integer("SELLUNITS"))
                       .arg(r.integer("LINES"));
        return out;
    }
};

// The saves' refresh after each kind of change to a folder's lines or header: the folder's rows
// are its lines' again, and a folder left without lines or a date has none.
TEST_F(AtolTotalsTest, EachChangeRewritesTheFolderRowsFromItsLines) {
    TARVIK_REQUIRE_DATABASE();
    // The list is out of order and names F1 twice on purpose: a folder handled twice must still
    // end with its lines counted once, hence the 1 at the end of each row below.
    refreshFolderTotals(company(), QStringList{"F2", "F1", "F1"});
    EXPECT_EQ(disagreements(), QStringList());
    EXPECT_EQ(rowsOf("F1"), (QStringList{"2026-06 11 1 2 2026-06-11 500000 550001 1",
                                         "2026-06 11 3 2 2026-06-12 1002500 1105000 1",
                                         "2026-06 12 3 2 2026-07-01 100000 110000 1"}));

    // The steps build on each other, so their order matters and each expects the state left by the
    // one before. On invoice 12, 10 and -0.0001 give 9.9999, stored as 99999, 11 and 5 give
    // 160000, and the earlier date 2026-06-20 wins. Moving item 2 to category 3 then merges
    // invoice 11 into one row: 100.25 + 50.00 is 1502500 and 110.5 + 55.0001 is 1655001, with the
    // category 1 row gone.
    const struct {
        const char *change;
        std::function<void()> apply;
        const char *folder;
        QStringList rows;
    } steps[] = {
        {"a second line on invoice 12, invoiced earlier",
         [&] { line(company(), "F1", 12, 4, 3, QDate(2026, 6, 20), "-0.0001", "5"); },
         "F1",
         {"2026-06 11 1 2 2026-06-11 500000 550001 1",
          "2026-06 11 3 2 2026-06-12 1002500 1105000 1",
          "2026-06 12 3 2 2026-06-20 99999 160000 2"}},
        {"a line moved to the other category",
         [&] {
             company().exec("UPDATE InvoiceDetails SET TYPEOFINV = 3 WHERE FOLDERNO = 'F1' AND "
                            "ITEMNO = 2");
         },
         "F1",
         {"2026-06 11 3 2 2026-06-11 1502500 1655001 2",
          "2026-06 12 3 2 2026-06-20 99999 160000 2"}},
        {"the folder refunded and moved to May",
         [&] {
             company().exec("UPDATE FolderMaster SET STATUS = 3, FOLDERDATE = '2026-05-31' WHERE "
                            "FOLDERNO = 'F1'");
         },
         "F1",
         {"2026-05 11 3 3 2026-06-11 1502500 1655001 2",
          "2026-05 12 3 3 2026-06-20 99999 160000 2"}},
        {"a line deleted",
         [&] {
             company().exec("DELETE FROM InvoiceDetails WHERE FOLDERNO = 'F1' AND INVOICENO = 12");
         },
         "F1",
         {"2026-05 11 3 3 2026-06-11 1502500 1655001 2"}},
        {"the folder's date cleared",
         [&] { company().exec("UPDATE FolderMaster SET FOLDERDATE = NULL WHERE FOLDERNO = 'F1'"); },
         "F1",
         {}},
        {"the other folder deleted",
         [&] {
             for (const char *t : {"FolderMaster", "InvoiceDetails"})
                 company().exec(QStringLiteral("DELETE FROM %1 WHERE FOLDERNO = 'F2'").arg(t));
         },
         "F2",
         {}},
    };
    // Only the changed folder is refreshed, while the check covers the whole company, so a refresh
    // that disturbed the other folder's rows would show here too. The last step refreshes a folder
    // that no longer has a header, which must remove its rows rather than fail.
    for (const auto &s : steps) {
        s.apply();
        refreshFolderTotals(company(), QString::fromLatin1(s.folder));
        EXPECT_EQ(disagreements(), QStringList()) << s.change;
        EXPECT_EQ(rowsOf(s.folder), s.rows) << s.change;
    }
    // At this point F1 still holds its two lines of invoice 11 but has no date, so the wider check
    // must also accept lines that have no ATOL row.
    test::expectBooksAgree(company(), year);
}

// The agreement check names a row that drifted from the lines; the upgrade builds the rows for a
// company of the previous version, and a rebuild mends them.
TEST_F(AtolTotalsTest, TheCheckNamesWhatDriftedAndTheUpgradeBuildsTheRowsOfTheLinesHeld) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // No refresh ran before this, so the rows found after the upgrade can only have been built
    // from the invoice lines. The stamp must precede the upgrade, since the stored version decides
    // which steps are run.
    platform::dialect::dropTable(co, QStringLiteral("AtolFolderInvoices"));
    platform::schema::stamp(co, platform::schema::Family::Company, 79);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    EXPECT_EQ(disagreements(), QStringList());
    EXPECT_EQ(rowsOf("F2"), QStringList{"2026-06 21 3 2 2026-07-02 200000 220000 1"});

    co.exec("UPDATE AtolFolderInvoices SET SELLUNITS = SELLUNITS + 1 WHERE FOLDERNO = 'F2'");
    // Copies an existing row so that one key is stored twice, which relies on the table accepting
    // duplicates. The check adds up stored rows of the same key: the copy turns 10 and 11 with one
    // line into 20.0000 and 22.0000 with two. The update above is the other kind of drift, where
    // one unit shows as 22.0001 against 22.0000.
    co.exec("INSERT INTO AtolFolderInvoices (FOLDERMONTH, INVOICENO, FOLDERNO, TYPEOFINV, "
            "FOLDERDATE, STATUS, INVDATE, BUYUNITS, SELLUNITS, LINES) SELECT FOLDERMONTH, "
            "INVOICENO, FOLDERNO, TYPEOFINV, FOLDERDATE, STATUS, INVDATE, BUYUNITS, SELLUNITS, "
            "LINES FROM AtolFolderInvoices WHERE FOLDERNO = 'F1' AND INVOICENO = 12");
    // Exactly two messages are expected, although month rows and whole invoices carry the same
    // amounts. Those tables must therefore be checked against the source lines and not against
    // AtolFolderInvoices, or one drifted row would be reported several times. The text and the
    // order, invoice 12 before 21, are part of the comparison.
    EXPECT_EQ(disagreements(),
              (QStringList{"ATOL row FOLDERMONTH 2026-06, INVOICENO 12, FOLDERNO F1, TYPEOFINV 3, "
                           "FOLDERDATE 2026-06-10, STATUS 2, INVDATE 2026-07-01: stored BUYUNITS "
                           "20.0000, SELLUNITS 22.0000, LINES 2; counted from its sources "
                           "BUYUNITS 10.0000, SELLUNITS 11.0000, LINES 1",
                           "ATOL row FOLDERMONTH 2026-06, INVOICENO 21, FOLDERNO F2, TYPEOFINV 3, "
                           "FOLDERDATE 2026-06-30, STATUS 2, INVDATE 2026-07-02: stored BUYUNITS "
                           "20.0000, SELLUNITS 22.0001, LINES 1; counted from its sources "
                           "BUYUNITS 20.0000, SELLUNITS 22.0000, LINES 1"}));
    // A rebuild has to remove the duplicate as well as correct the amount, so updating the
    // existing rows in place would not be enough.
    rebuildFolderTotals(co);
    EXPECT_EQ(disagreements(), QStringList());
}

// The return's month rows after each change to a folder's lines or header: a folder's
// passengers count once a category and not at all on a refund or cancellation copy.
TEST_F(AtolTotalsTest, TheMonthRowsCountAFoldersPassengersOnceACategory) {
    TARVIK_REQUIRE_DATABASE();
    // The folders get different passenger counts so that a total shows whose were included. In
    // category 3, F1 has two lines and F2 one, and the expected 5 is 2 + 3; counting per line
    // would give 7.
    company().exec("UPDATE FolderMaster SET NOOFPASS = CASE FOLDERNO WHEN 'F1' THEN 2 ELSE 3 END");
    // Each month row as "month category lines sell-units passengers".
    const auto monthRows = [&] {
        QStringList out;
        for (const platform::Row &r :
             company().rows("SELECT FOLDERMONTH, TYPEOFINV, LINES, SELLUNITS, PASSENGERS FROM "
                            "AtolMonths ORDER BY FOLDERMONTH, TYPEOFINV"))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.text("FOLDERMONTH"), r.text("TYPEOFINV"))
                       .arg(r.integer("LINES"))
                       .arg(r.integer("SELLUNITS"))
                       .arg(r.integer("PASSENGERS"));
        return out;
    };
    // Once F2 has AGAINST set, its line and amount stay in the month row and only its 3 passengers
    // leave, taking 5 down to 2. After F1 moves to July, June keeps a row with one line and 0
    // passengers: a month row lasts as long as it has a line, not as long as it has passengers.
    // Deleting F1's only category 1 line removes that row altogether.
    const struct {
        const char *change;
        const char *sql;
        QStringList rows;
    } steps[] = {
        {"both folders refreshed", "", {"2026-06 1 1 550001 2", "2026-06 3 3 1435000 5"}},
        {"F2 made F1's refund copy",
         "UPDATE FolderMaster SET AGAINST = 'F1' WHERE FOLDERNO = 'F2'",
         {"2026-06 1 1 550001 2", "2026-06 3 3 1435000 2"}},
        {"F1's passengers changed",
         "UPDATE FolderMaster SET NOOFPASS = 4 WHERE FOLDERNO = 'F1'",
         {"2026-06 1 1 550001 4", "2026-06 3 3 1435000 4"}},
        {"F1 moved to July",
         "UPDATE FolderMaster SET FOLDERDATE = '2026-07-31' WHERE FOLDERNO = 'F1'",
         {"2026-06 3 1 220000 0", "2026-07 1 1 550001 4", "2026-07 3 2 1215000 4"}},
        {"F1's line of category 1 deleted",
         "DELETE FROM InvoiceDetails WHERE FOLDERNO = 'F1' AND TYPEOFINV = 1",
         {"2026-06 3 1 220000 0", "2026-07 3 2 1215000 4"}},
    };
    for (const auto &step : steps) {
        // An empty statement marks a step that only refreshes, so the first step shows the
        // starting rows before anything is changed.
        if (*step.sql)
            company().exec(QString::fromLatin1(step.sql));
        refreshFolderTotals(company(), QStringList{"F1", "F2"});
        EXPECT_EQ(disagreements(), QStringList()) << step.change;
        EXPECT_EQ(monthRows(), step.rows) << step.change;
    }
    test::expectBooksAgree(company(), year);
}

// The check names a month row or a folder's share that drifted from the lines; the upgrade builds
// them for a company of the version before them, and a rebuild mends them.
TEST_F(AtolTotalsTest, TheCheckNamesADriftedMonthRowAndTheUpgradeBuildsThem) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    co.exec("UPDATE FolderMaster SET NOOFPASS = 2");
    // Fills the tables that are kept, so that only the two dropped below are missing when the
    // upgrade starts, as in a company that was already running at version 89.
    refreshFolderTotals(co, QStringList{"F1", "F2"});
    for (const char *table : {"AtolMonths", "AtolFolderCategories"})
        platform::dialect::dropTable(co, QLatin1String(table));
    platform::schema::stamp(co, platform::schema::Family::Company, 89);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    EXPECT_EQ(disagreements(), QStringList());
    // Both folders have 2 passengers and a category 3 line in June, so the month holds 4, even
    // though F1 has two such lines.
    EXPECT_EQ(co.scalar("SELECT PASSENGERS FROM AtolMonths WHERE FOLDERMONTH = '2026-06' AND "
                        "TYPEOFINV = 3")
                  .toLongLong(),
              4);

    co.exec("UPDATE AtolMonths SET PASSENGERS = PASSENGERS + 1 WHERE TYPEOFINV = 1");
    // A missing share is reported as stored zeros against the recount. June's category 3 month row
    // is not reported along with it, so month rows are checked against the sources and not against
    // the shares.
    co.exec("DELETE FROM AtolFolderCategories WHERE FOLDERNO = 'F2'");
    EXPECT_EQ(disagreements(),
              (QStringList{"ATOL share FOLDERNO F2, TYPEOFINV 3, FOLDERMONTH 2026-06: stored "
                           "LINES 0, SELLUNITS 0.0000, PASSENGERS 0; counted from its sources "
                           "LINES 1, SELLUNITS 22.0000, PASSENGERS 2",
                           "ATOL month row FOLDERMONTH 2026-06, TYPEOFINV 1: stored LINES 1, "
                           "SELLUNITS 55.0001, PASSENGERS 3; counted from its sources LINES 1, "
                           "SELLUNITS 55.0001, PASSENGERS 2"}));
    rebuildFolderTotals(co);
    EXPECT_EQ(disagreements(), QStringList());
}

// The range report's rows after each change a save refreshes: the folder's first flight dates
// them, the supplier is the line's priced item's, a cancelled folder and the categories outside
// the range report's (Agency, 4) have none.
TEST_F(AtolTotalsTest, TheRangeRowsFollowTheFirstFlightTheSupplierAndTheStatus) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // Must run before the lines of invoice 22 are added, because it touches every line present;
    // those get their own payable of 4 below. The expected units follow from it: 110.5 - 1 is
    // 1095000, 55.0001 - 1 is 540001, 11 - 1 is 100000 and 22 - 1 is 210000.
    co.exec("UPDATE InvoiceDetails SET PAYABLE = SELLAMT - 1");
    line(co, "F2", 22, 2, 6, QDate(2026, 7, 2), "5", "7");
    line(co, "F2", 22, 3, 4, QDate(2026, 7, 2), "5", "7"); // Agency: in neither query
    co.exec("UPDATE InvoiceDetails SET PAYABLE = 4 WHERE INVOICENO = 22");
    // Each row as "first-flight folder invoice category supplier passengers payable-units".
    const auto rangeRows = [&] {
        // A row without a supplier shows two spaces in a row, which the expected strings below
        // depend on. Sorting by first flight means that a changed flight date also moves a
        // folder's rows within the list.
        QStringList out;
        for (const platform::Row &r :
             co.rows("SELECT AIRDATE, FOLDERNO, INVOICENO, TYPEOFINV, SUPPNAME, NOOFPASS, "
                     "PAYABLEUNITS FROM AtolRangeInvoices ORDER BY AIRDATE, FOLDERNO, INVOICENO, "
                     "TYPEOFINV"))
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(r.date("AIRDATE").toString(Qt::ISODate), r.text("FOLDERNO"),
                            r.text("INVOICENO"), r.text("TYPEOFINV"), r.text("SUPPNAME"),
                            r.text("NOOFPASS"))
                       .arg(r.integer("PAYABLEUNITS"));
        return out;
    };
    // Without segments a folder is dated by its own FOLDERDATE; with flights on 1 August and 20
    // May, F2 takes 20 May. Suppliers match on item number, so F1's category 1 line, item 2, stays
    // blank while items 1 and 3 get names, one containing a quote. F2's segments are deleted while
    // it is cancelled, so reopening it must bring back 2026-06-30 and not the earlier flight date.
    const struct {
        const char *change;
        const char *sql;
        QStringList rows;
    } steps[] = {
        {"both folders refreshed",
         "",
         {"2026-06-10 F1 11 1  0 540001", "2026-06-10 F1 11 3  0 1095000",
          "2026-06-10 F1 12 3  0 100000", "2026-06-30 F2 21 3  0 210000",
          "2026-06-30 F2 22 6  0 40000"}},
        {"a flight before F2's date, one after",
         "INSERT INTO AirSegDetails (FOLDERNO, ITEMNO, AIRDATE) VALUES ('F2', 1, '2026-08-01'), "
         "('F2', 2, '2026-05-20')",
         {"2026-05-20 F2 21 3  0 210000", "2026-05-20 F2 22 6  0 40000",
          "2026-06-10 F1 11 1  0 540001", "2026-06-10 F1 11 3  0 1095000",
          "2026-06-10 F1 12 3  0 100000"}},
        {"F1's priced items",
         "INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, SUPPNAME) VALUES ('F1', 1, 'O''Hara "
         "Air'), ('F1', 3, 'Sky')",
         {"2026-05-20 F2 21 3  0 210000", "2026-05-20 F2 22 6  0 40000",
          "2026-06-10 F1 11 1  0 540001", "2026-06-10 F1 11 3 O'Hara Air 0 1095000",
          "2026-06-10 F1 12 3 Sky 0 100000"}},
        {"F1's passengers",
         "UPDATE FolderMaster SET NOOFPASS = 2 WHERE FOLDERNO = 'F1'",
         {"2026-05-20 F2 21 3  0 210000", "2026-05-20 F2 22 6  0 40000",
          "2026-06-10 F1 11 1  2 540001", "2026-06-10 F1 11 3 O'Hara Air 2 1095000",
          "2026-06-10 F1 12 3 Sky 2 100000"}},
        {"F2 cancelled",
         "UPDATE FolderMaster SET STATUS = 4 WHERE FOLDERNO = 'F2'",
         {"2026-06-10 F1 11 1  2 540001", "2026-06-10 F1 11 3 O'Hara Air 2 1095000",
          "2026-06-10 F1 12 3 Sky 2 100000"}},
        {"F2's segments deleted",
         "DELETE FROM AirSegDetails WHERE FOLDERNO = 'F2'",
         {"2026-06-10 F1 11 1  2 540001", "2026-06-10 F1 11 3 O'Hara Air 2 1095000",
          "2026-06-10 F1 12 3 Sky 2 100000"}},
        {"F2 open again, under its own date",
         "UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = 'F2'",
         {"2026-06-10 F1 11 1  2 540001", "2026-06-10 F1 11 3 O'Hara Air 2 1095000",
          "2026-06-10 F1 12 3 Sky 2 100000", "2026-06-30 F2 21 3  0 210000",
          "2026-06-30 F2 22 6  0 40000"}},
    };
    for (const auto &step : steps) {
        if (*step.sql)
            co.exec(QString::fromLatin1(step.sql));
        refreshFolderTotals(co, QStringList{"F1", "F2"});
        EXPECT_EQ(disagreements(), QStringList()) << step.change;
        EXPECT_EQ(rangeRows(), step.rows) << step.change;
    }
    test::expectBooksAgree(co, year);
}

// The upgrade builds the range rows and the invoices whole for a company of the version before
// them; the check names a drifted row and a rebuild mends it.
TEST_F(AtolTotalsTest, TheUpgradeBuildsTheRangeRowsAndInvoiceTotalsAndTheCheckNamesDrift) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    co.exec("UPDATE InvoiceDetails SET PAYABLE = BUYAMT");
    co.exec("INSERT INTO AirSegDetails (FOLDERNO, ITEMNO, AIRDATE) VALUES ('F1', 1, '2026-09-01')");
    refreshFolderTotals(co, QStringList{"F1", "F2"}); // the running rows of the older version
    for (const char *table : {"AtolRangeInvoices", "AtolInvoiceTotals"})
        platform::dialect::dropTable(co, QLatin1String(table));
    co.exec("DROP INDEX AtolFolderInvoices_INVOICENO");
    platform::schema::stamp(co, platform::schema::Family::Company, 91);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    EXPECT_EQ(disagreements(), QStringList());
    // All three of F1's rows, two categories on invoice 11 and one on invoice 12, take the
    // September flight although the folder is dated June: the first flight replaces the folder's
    // date even when it is later.
    EXPECT_EQ(
        co.scalar("SELECT COUNT(*) FROM AtolRangeInvoices WHERE AIRDATE = '2026-09-01'").toInt(),
        3);
    // This table keeps one row per invoice across categories, so invoice 11 holds 1105000 + 550001
    // = 1655001.
    EXPECT_EQ(
        co.scalar("SELECT SELLUNITS FROM AtolInvoiceTotals WHERE INVOICENO = 11").toLongLong(),
        1655001);

    co.exec("UPDATE AtolRangeInvoices SET PAYABLEUNITS = PAYABLEUNITS + 1 WHERE FOLDERNO = 'F2'");
    co.exec("DELETE FROM AtolInvoiceTotals WHERE INVOICENO = 12");
    EXPECT_EQ(disagreements(),
              (QStringList{"ATOL invoice FOLDERMONTH 2026-06, INVOICENO 12, FOLDERNO F1, "
                           "FOLDERDATE 2026-06-10, STATUS 2, INVDATE 2026-07-01: stored BUYUNITS "
                           "0.0000, SELLUNITS 0.0000, LINES 0; counted from its sources BUYUNITS "
                           "10.0000, SELLUNITS 11.0000, LINES 1",
                           "ATOL range row AIRDATE 2026-06-30, FOLDERNO F2, INVOICENO 21, "
                           "TYPEOFINV 3, SUPPNAME (none), NOOFPASS 0: stored PAYABLEUNITS "
                           "20.0001, LINES 1; counted from its sources PAYABLEUNITS 20.0000, "
                           "LINES 1"}));
    rebuildFolderTotals(co);
    EXPECT_EQ(disagreements(), QStringList());
}

// A company whose invoices kept whole carry no month yet (the shape before it, its rows as that
// version wrote them) gets them again with the folders' months, the month index beside them.
TEST_F(AtolTotalsTest, TheUpgradeGivesTheInvoicesKeptWholeTheirFoldersMonth) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // Has to come first, because the old-shape rows written below are summed from
    // AtolFolderInvoices.
    refreshFolderTotals(co, QStringList{"F1", "F2"});
    platform::dialect::dropTable(co, QStringLiteral("AtolInvoiceTotals"));
    co.exec("CREATE TABLE AtolInvoiceTotals (INVOICENO BIGINT, FOLDERNO VARCHAR(20) NOT NULL, "
            "FOLDERDATE DATE, STATUS BIGINT, INVDATE DATE, BUYUNITS BIGINT, SELLUNITS BIGINT, "
            "LINES BIGINT DEFAULT 0)");
    co.exec("CREATE INDEX AtolInvoiceTotals_INVOICENO ON AtolInvoiceTotals (INVOICENO, FOLDERNO, "
            "FOLDERDATE, STATUS, INVDATE, BUYUNITS, SELLUNITS)");
    co.exec("CREATE INDEX AtolInvoiceTotals_FOLDERNO ON AtolInvoiceTotals (FOLDERNO)");
    // Adds the categories of an invoice together and takes the earliest INVDATE, giving one row
    // per invoice without a month, so the upgrade meets a filled table and not an empty one.
    co.exec("INSERT INTO AtolInvoiceTotals (INVOICENO, FOLDERNO, FOLDERDATE, STATUS, INVDATE, "
            "BUYUNITS, SELLUNITS, LINES) SELECT INVOICENO, FOLDERNO, FOLDERDATE, STATUS, "
            "MIN(INVDATE), SUM(BUYUNITS), SUM(SELLUNITS), SUM(LINES) FROM AtolFolderInvoices "
            "GROUP BY FOLDERNO, INVOICENO, FOLDERDATE, STATUS");
    platform::schema::stamp(co, platform::schema::Family::Company, 96);
    platform::schema::upgrade(co, platform::schema::Family::Company);
    EXPECT_EQ(disagreements(), QStringList());
    QStringList months;
    // Filtering on the month makes an invoice that was left without one drop out of the list, so
    // the comparison below fails for it.
    for (const platform::Row &r :
         co.rows("SELECT FOLDERMONTH, FOLDERNO, INVOICENO FROM AtolInvoiceTotals WHERE "
                 "FOLDERMONTH = '2026-06' ORDER BY FOLDERNO, INVOICENO"))
        months << r.text("FOLDERNO") + '/' + r.text("INVOICENO");
    EXPECT_EQ(months, (QStringList{"F1/11", "F1/12", "F2/21"}));
    test::expectBooksAgree(co, year);
}

// Two clerks saving documents over several folders at the same moment, on connections and threads
// of their own: the same folders in opposite orders, and other folders whose running rows are
// shared (one month of one agent each). Every save stands whole and the rows follow the lines.
TEST_F(AtolTotalsTest, TwoClerksSavingDocumentsOverSeveralFoldersBothStand) {
    TARVIK_REQUIRE_DATABASE();
    // With F3 and F4, each agent has two June folders. In the second document the clerks share no
    // folder, but one goes from ann's to bob's and the other from bob's to ann's, so they reach
    // the shared rows in opposite orders.
    company().exec("INSERT INTO FolderMaster (FOLDERNO, FOLDERDATE, STATUS, BOOKEDBY) VALUES "
                   "('F3', '2026-06-15', 2, 'ann'), ('F4', '2026-06-16', 2, 'bob')");
    refreshFolderTotals(company(), QStringList{"F1", "F2"});
    const struct {
        const char *what;
        QStringList first, second; // each clerk's folders, in the document's order
    } documents[] = {
        {"the same folders in opposite orders", {"F1", "F2"}, {"F2", "F1"}},
        {"other folders sharing running rows", {"F1", "F4"}, {"F2", "F3"}},
    };
    // Keeps item numbers unique across documents, rounds, clerks and folders: in the first
    // document, round 2, clerk 1, second folder gives 1000 + 200 + 10 + 1 = 1211. This holds while
    // rounds, clerks and folders per document each stay below ten.
    qint64 items = 0; // each document's own item numbers
    for (const auto &d : documents) {
        items += 1000;
        const int rounds = 6;
        const test::ClerkTally t =
            test::twoClerks(db(), rounds, [&](const platform::Db &on, int clerk, int round) {
                const QStringList &folders = clerk == 0 ? d.first : d.second;
                // The transaction is opened inside the retried body, so another attempt repeats
                // the inserts together with the refresh. Lines and totals commit together, and no
                // other connection sees committed lines whose totals are still missing.
                retryConcurrentSave(on, [&] {
                    platform::Transaction tx(on);
                    for (qint64 i = 0; i < folders.size(); ++i)
                        line(on, folders[i].toLatin1().constData(), 500 + round,
                             items + round * 100 + clerk * 10 + i, 3, QDate(2026, 6, 20), "1.5",
                             "2");
                    refreshFolderTotals(on, folders);
                    tx.commit();
                    return true;
                });
            });
        EXPECT_EQ(t.saved, 2 * rounds) << d.what;
        // front() is safe on an empty list here, since the streamed message is evaluated only when
        // the expectation fails.
        EXPECT_TRUE(t.faults.empty()) << d.what << ": " << t.faults.front();
        EXPECT_TRUE(t.refused.empty()) << d.what << ": " << t.refused.begin()->first;
    }
    EXPECT_EQ(disagreements(), QStringList());
    test::expectBooksAgree(company(), year);
}

// Two clerks moving the same folders between June and July at the same moment, in opposite
// orders: each folder's invoices kept whole follow its month, whichever save came last.
TEST_F(AtolTotalsTest, TwoClerksMovingFoldersBetweenMonthsLeaveTheMonthsOfTheLastSave) {
    TARVIK_REQUIRE_DATABASE();
    refreshFolderTotals(company(), QStringList{"F1", "F2"});
    const int rounds = 6;
    const test::ClerkTally t =
        test::twoClerks(db(), rounds, [&](const platform::Db &on, int clerk, int round) {
            const QStringList folders =
                clerk == 0 ? QStringList{"F1", "F2"} : QStringList{"F2", "F1"};
            retryConcurrentSave(on, [&] {
                platform::Transaction tx(on);
                // Both clerks update the same headers in opposite orders. Without taking the
                // folders up front, each could hold one header and wait for the other's.
                SaveLocks locks;
                locks.folders = {folders.begin(), folders.end()};
                lockForSave(on, locks); // in number order, before the first write
                // In the same round the clerks choose different months: in an even round clerk 0
                // writes June and clerk 1 July, in an odd round the reverse. The final month
                // therefore depends on which save came last.
                for (const QString &folder : folders)
                    on.exec("UPDATE FolderMaster SET FOLDERDATE = ? WHERE FOLDERNO = ?",
                            {(round + clerk) % 2 ? QDate(2026, 7, 3) : QDate(2026, 6, 3), folder});
                refreshFolderTotals(on, folders);
                tx.commit();
                return true;
            });
        });
    EXPECT_EQ(t.saved, 2 * rounds);
    EXPECT_TRUE(t.faults.empty()) << t.faults.front();
    EXPECT_TRUE(t.refused.empty()) << t.refused.begin()->first;
    EXPECT_EQ(disagreements(), QStringList());
    // Does not assume which month won. It counts invoice rows whose month equals the first seven
    // characters of their folder's current date, such as 2026-07 from 2026-07-03, and invoices 11,
    // 12 and 21 must all match; a row left in the losing month would lower the count.
    EXPECT_EQ(company()
                  .scalar("SELECT COUNT(*) FROM AtolInvoiceTotals T INNER JOIN FolderMaster M ON "
                          "M.FOLDERNO = T.FOLDERNO WHERE T.FOLDERMONTH = SUBSTR(CAST(M.FOLDERDATE "
                          "AS VARCHAR(10)), 1, 7)")
                  .toInt(),
              3);
    test::expectBooksAgree(company(), year);
}

} // namespace
