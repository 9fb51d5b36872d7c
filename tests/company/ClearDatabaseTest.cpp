/*
 * Empties company tables and resets opening balances and number series, partly through the
 * FClearDatabase form and partly by calling clearTables directly. The form takes the user and the
 * open year from the run-time state, its answers from the scripted responder, and reports progress
 * in a panel of the main window. clearTables takes the names as a list, refuses unlisted ones
 * before it empties anything, skips tables that do not exist and returns their names. Summary rows
 * that depend on an emptied table have to be brought into line in the same call.
 */
#include "company/ClearData.h"
#include "company/forms/FClearDatabase.h"
#include "core/posting/CustomerMonths.h"
#include "core/posting/NumberSeries.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dialect.h"
#include "support/AdministratorRight.h"
#include "support/BooksAgree.h"
#include "support/ui/CompanyFormFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tarvik;
using company::forms::FClearDatabase;
using core::rt;
using platform::Answer;

namespace {

// The year 2026 open; 2025 before it and 2027 after it, so that year and company series land in
// different rows.
class ClearDatabaseTest : public test::CompanyFormTest {
protected:
    // The base class comes first because the databases used here are its work; if it skipped the
    // test, there is nothing to prepare.
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        rt().viUID = 1;
        test::administrator(system());
        test::rows::addYear(company(), "2025", QDate(2025, 4, 1), QDate(2026, 3, 31));
        test::rows::addYear(company(), "2027", QDate(2027, 4, 1), QDate(2028, 3, 31));
        // There is no WHERE, so all the years get the same numbers. A reset in one row can then be
        // told from the untouched rows of the others.
        company().exec("UPDATE QEL0001 SET NRECTNO = 77, FOLDERNO = 10500, NPYMTNO = 9, "
                       "TRANID = 40, PRTYCODENO = 12, NBNKRECTNO = 6");
    }
    // Set the year in the run-time state before calling this, since the lists of the form name the
    // tables of that year.
    std::unique_ptr<FClearDatabase> openForm() { return std::make_unique<FClearDatabase>(); }
    // Matches the whole name. The null for a missing name lets a test assert absence; callers that
    // use the item directly rely on the name being listed.
    static QTreeWidgetItem *item(QTreeWidget *list, const QString &name) {
        const auto found = list->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    qint64 next(const char *series) {
        return core::PeekNextNumber(company(), year, QString::fromLatin1(series));
    }
};

TEST_F(ClearDatabaseTest, ListsShowPerYearNamesOfTheOpenYear) {
    // The year 2006 is not the fixture's, so its tables have to be created before the form is
    // opened on it. The suffix _2006 in the names below comes from vsYEARID.
    platform::dialect::createYearTables(company(), "2006");
    rt().vsYEARID = "2006";
    auto form = openForm();
    EXPECT_EQ(form->windowTitle(), "Clear Database");
    EXPECT_EQ(form->lstTran->headerItem()->text(0), "TABLE NAME ");
    EXPECT_EQ(form->lstTran->topLevelItem(0)->text(0), "AirSegDetails");
    EXPECT_NE(item(form->lstTran, "QEL0013_2006"), nullptr);
    EXPECT_NE(item(form->lstTran, "QEL0008TR_INOUT_2006"), nullptr);
    EXPECT_EQ(form->lstMaster->topLevelItem(0)->text(0), "QEL0002");
    // These tables are held back from the master list, so the form offers no way to tick them.
    for (const char *never : {"QEL0000", "QEL0001", "File", "QEL0010", "QEL0011", "QEL0014"})
        EXPECT_EQ(item(form->lstMaster, never), nullptr) << never;
    form->chk1->setChecked(true);
    EXPECT_EQ(item(form->lstTran, "TACR")->checkState(0), Qt::Checked);
    form->chk1->setChecked(false);
    EXPECT_EQ(item(form->lstTran, "TACR")->checkState(0), Qt::Unchecked);
}

TEST_F(ClearDatabaseTest, NothingTickedStillAsksAndSucceeds) {
    // One default answers both boxes, the question and the closing message.
    responder.setDefault(Answer::Yes);
    auto form = openForm();
    form->cmdClear->click();
    ASSERT_EQ(responder.texts().size(), 2);
    EXPECT_EQ(responder.texts()[0],
              "Do you want to Clear the Datebase ?\r\r Warning :Before Clearing the Database take "
              "Two BackUp Copies  \r                    of Your Database  ");
    EXPECT_EQ(responder.texts()[1], "Data's Cleared Successfully");
}

TEST_F(ClearDatabaseTest, TickedPerYearTableOfTheOpenYearIsTheOnlyOneEmptied) {
    test::rows::addYear(company(), "2006", QDate(2006, 4, 1), QDate(2007, 3, 31));
    platform::dialect::createYearTables(company(), "2006");
    rt().vsYEARID = "2006";
    // Both years get the same voucher line and the same month, 200605. Only the table suffix and
    // the YEARID differ, so a clear that ignored the year would take both.
    for (const char *yearId : {"2006", "2026"}) {
        // A table name cannot be a bound parameter, so the year goes into the text here, while the
        // next statement binds it.
        company().exec(
            QStringLiteral("INSERT INTO QEL0013_%1 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, "
                           "DRAMT, CRAMT) VALUES ('2006-05-01', 1, 1, 5, 1, 10, 0)")
                .arg(QLatin1String(yearId)));
        company().exec("INSERT INTO QEL0014M (NACCODE, YEARID, YEARMONTH, DRAMT, CRAMT) VALUES "
                       "(1, ?, 200605, 10, 0)",
                       {QString::fromLatin1(yearId)});
    }
    addParty(1001, "C1", "Alba", 0, 2);
    responder.setDefault(Answer::Yes);
    auto form = openForm();
    item(form->lstTran, "QEL0013_2006")->setCheckState(0, Qt::Checked);
    form->cmdClear->click();
    EXPECT_EQ(count("QEL0013_2006"), 0);
    EXPECT_EQ(count("QEL0013_2026"), 1);
    // The year's month rows go with its lines.
    EXPECT_EQ(count("QEL0014M", "YEARID = '2006'"), 0);
    EXPECT_EQ(count("QEL0014M", "YEARID = '2026'"), 1);
    EXPECT_EQ(count("QEL0002"), 1);
    // The panel is blank again once the clear ends, so the progress text can be found in the
    // recorded history alone.
    EXPECT_TRUE(main.panelHistory_.contains("2:Clearing  QEL0013_2006"));
    EXPECT_EQ(main.panelText(2), "");
    EXPECT_EQ(responder.lastText(), "Data's Cleared Successfully");
}

// The parties' month rows count the party lines, open items and sales headers: a clear of one of
// them builds them again from what is left.
TEST_F(ClearDatabaseTest, ClearingASourceOfThePartiesMonthRowsBuildsThemAgain) {
    addParty(1001, "C1", "Alba", 0, 2);
    company().exec("INSERT INTO QEL0023_2026 (VRDATE, VRNO, VRTYPE, PRTYCODE, DRAMT, CRAMT) "
                   "VALUES ('2026-06-10', 1, 1, 1001, 0, 40)");
    company().exec("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) VALUES "
                   "('2026-05-10', 2, 10, 1001, 100, '2026')");
    company().exec("INSERT INTO QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, "
                   "NETAMT) VALUES (1, 10, '1', '2026-05-10', 1001, '1', 100)");
    // The rows above were put in by plain SQL, which does not keep the month rows. They are built
    // once here so that the books agree before the first clear.
    core::rewriteCustomerMonths(company(), year, 1001);
    // Gathers the differences between the stored month rows and their sources; an empty list means
    // they agree.
    const auto agree = [&] {
        QStringList faults;
        test::books::customerMonthRows(company(), year, faults);
        return faults;
    };
    ASSERT_EQ(agree(), QStringList());
    // The clears add up: after the first pass two sources are left, after the second one, after
    // the third none. That is why no month rows remain at the end.
    for (const char *table : {"QEL0023_2026", "TACR", "QEL0008SA_2026"}) {
        company::clearTables(test::administrator(system()), company(), "2026",
                             {QString::fromLatin1(table)});
        EXPECT_EQ(agree(), QStringList()) << table;
    }
    EXPECT_EQ(count("CustomerMonths"), 0);
}

TEST_F(ClearDatabaseTest, MissingTablesAreSkippedAndNamedTheRestClearedWhole) {
    addParty(1001, "C1", "Alba", 0, 2);
    // "Cash" is on the lists but has no table in this database, so it is returned as skipped while
    // QEL0002 is still emptied.
    const QStringList skipped =
        company::clearTables(test::administrator(system()), company(), "2026", {"Cash", "QEL0002"});
    EXPECT_EQ(skipped, QStringList{"Cash"});
    EXPECT_EQ(count("QEL0002"), 0);
    // A name outside the two lists is refused before anything is emptied.
    addParty(1002, "C2", "Brio", 0, 2);
    // The permitted QEL0002 stands first in the list, so its surviving row proves that the names
    // are checked before the first delete.
    EXPECT_THROW(company::clearTables(test::administrator(system()), company(), "2026",
                                      {"QEL0002", "QEL0011"}),
                 platform::UserError);
    EXPECT_EQ(count("QEL0002"), 1);

    responder.setDefault(Answer::Yes);
    auto form = openForm();
    item(form->lstTran, "Cash")->setCheckState(0, Qt::Checked);
    form->cmdClear->click();
    // Three boxes: the question, the names of the skipped tables, and the success message, which
    // appears in spite of the skip.
    EXPECT_EQ(responder.texts().size(), 3);
    EXPECT_TRUE(responder.texts()[1].contains("Cash"));
    EXPECT_EQ(responder.lastText(), "Data's Cleared Successfully");
}

TEST_F(ClearDatabaseTest, UpdateZeroesBalancesAndResetsTheSeriesWhereTheyAreRead) {
    // Account 1 has its 100 and 5 set to zero, while the row with account code 0 keeps its 3. Rows
    // are zeroed and not deleted, as the count for party 1001 shows below.
    addNominalRow(1, year.start, "100", "5");
    addNominalRow(0, year.start, "3", "0");
    addPartyRow(1001, year.end, "40", "0");
    auto form = openForm();
    form->cmdUpdate->click();
    // Unlike cmdClear, this button asks nothing and reports nothing.
    EXPECT_TRUE(responder.texts().isEmpty());
    EXPECT_EQ(count("QEL0014", "NACCODE > 0 AND (DRAMT <> 0 OR CRAMT <> 0)"), 0);
    EXPECT_EQ(count("QEL0014", "NACCODE = 0 AND DRAMT = 3"), 1);
    EXPECT_EQ(count("QEL0022", "PRTYCODE > 0 AND (DRAMT <> 0 OR CRAMT <> 0)"), 0);
    EXPECT_EQ(count("QEL0022", "PRTYCODE = 1001"), 1);

    // These series restart at 1. They are read with GetNextNumber, the call that finds the row a
    // series is kept in, so a reset written to the wrong year's row would show.
    const auto series = {"NPYMTNO",         "NJRNLNO",      "TRANID",         "SALESVRNO",
                         "SALESREVRNO",     "QUOTATIONNO",  "PURCHASEVRNO",   "PURCHASERENO",
                         "PURCHASEORDERNO", "SERVICENO",    "SERVICEORDERNO", "SERVICEPERNO",
                         "SUPPALLOC",       "CUSTALLOC",    "UPLOADNO",       "MANPURCHVRNO",
                         "MANPURCHRENO",    "MANSALESVRNO", "MANSALESREVRNO", "BSPVRNO",
                         "PETTYPAYVRNO",    "PRDVRNO",      "PAYISLIPVRNO",   "HRRMVRNO",
                         "BDOCNO",          "GRNI",         "TRCOMMVRNO"};
    for (const char *s : series)
        EXPECT_EQ(core::GetNextNumber(company(), year, QString::fromLatin1(s)), 1) << s;
    // Receipts and folders restart from bases of their own, 1001 and 10001, instead of 1.
    EXPECT_EQ(core::GetNextNumber(company(), year, "NRECTNO"), 1001);
    EXPECT_EQ(core::GetNextNumber(company(), year, "FOLDERNO"), 10001);
    // Series it does not name keep their numbers; other years keep theirs.
    EXPECT_EQ(next("PRTYCODENO"), 12);
    EXPECT_EQ(next("NBNKRECTNO"), 6);
    // The year 2025 keeps both numbers from SetUp; for 2027 the receipt number alone is checked.
    EXPECT_EQ(count("QEL0001", "YEARID = '2025' AND NRECTNO = 77 AND FOLDERNO = 10500"), 1);
    EXPECT_EQ(count("QEL0001", "YEARID = '2027' AND NRECTNO = 77"), 1);
}

} // namespace
