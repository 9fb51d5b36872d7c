/*
 * Runs the two rebuild tools against a small company whose year-end rows are deliberately stale
 * and checks the rows they leave. The fixture writes opening rows, source lines and wrong closing
 * figures directly to the tables; a tool then has to work the closing figures out again, and
 * running() reads them back. Two tests start a tool as a shell command and let the event loop
 * unload its form, while the companion case calls the rebuild function itself.
 */
#include "company/RebuildTools.h"
#include "core/ui/FormRegistry.h"
#include "support/AdministratorRight.h"
#include "support/ui/CompanyFormFixture.h"
#include "support/ui/RecordingShell.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace tarvik;
using core::rt;
using platform::Money;

namespace {

// Accounts 1 and 40, customers 1001 and 1002, supplier 2001; product 5 with an opening of 34 PCS
// (10 PCS and 2 BOX of 12).
class RebuildToolsTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it touches a database.
        if (IsSkipped())
            return;
        rt().viUID = 1;
        test::administrator(system());
        addAccount(1, 20, "CASH", "Cash");
        addAccount(40, 30, "SALES", "Sales");
        addParty(1001, "C1", "Alba", 0, 2);
        addParty(1002, "C2", "Brio", 0, 2);
        addParty(2001, "S1", "Sky Air", 1, 3);
        addNominalRow(1, year.start, "100", "0");
        addNominalRow(1, year.end, "1", "1"); // stale: the lines below were written directly
        // Together with the opening of 100 these give account 1 a true closing of 130 debit and 4
        // credit, in place of the stale 1 and 1.
        company().exec(QStringLiteral("INSERT INTO %1 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, "
                                      "CRAMT) VALUES (?, 1, 1, 5, 1, 30, 0), (?, 2, 2, 5, 1, 0, 4)")
                           .arg(year.table("QEL0013_")),
                       {QDate(2026, 5, 1), QDate(2027, 3, 1)});
        for (qint64 party : {1001, 1002, 2001}) {
            addPartyRow(party, year.start, "10", "0");
            addPartyRow(party, year.end, "1", "1");
        }
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT) VALUES "
                       "(5, 'P5', 'Guide', 'PCS'), (6, 'P6', 'Map', 'PCS')");
        // Product 6 gets an opening here but no QEL0015 row below, for the case that expects none
        // to be added.
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL) VALUES "
                       "(5, 'PCS', 1, 10), (5, 'BOX', 12, 2), (6, 'PCS', 1, 3)");
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, PMCODE, PMUNIT, QTY) VALUES "
                                      "(1, 5, 'PCS', 4)")
                           .arg(year.table("QEL0009SA_")));
        // Quantities are kept in millionths: an out of 3 at the start, and a closing row still at
        // zero.
        company().exec("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES "
                       "(?, 5, 0, 3000000), (?, 5, 0, 0)",
                       {year.start, year.end});
    }
    // Reads the year-end row; the code must have one, as the row is used without a check.
    std::pair<Money, Money> running(const char *table, const char *key, qint64 code) {
        const auto r = company().row(
            QString("SELECT DRAMT, CRAMT FROM %1 WHERE %2 = ? AND BDATE = ?").arg(table, key),
            {code, year.end});
        return {r->money("DRAMT"), r->money("CRAMT")};
    }
    // Runs a Utilities command and lets the tools form unload itself.
    void runTool(const char *command) {
        ASSERT_TRUE(shell.run(QString::fromLatin1(command)));
        QApplication::processEvents();
    }

    test::RecordingShell shell{main};
};

TEST_F(RebuildToolsTest, RebuiltFilesRewritesRunningRowsFromTheLinesWithoutShowingTheForm) {
    rt().vdReportTo = QDate(2026, 6, 30); // the running rows hold the whole year all the same
    runTool("company.rebuildFiles");
    // 100 + 30 debit; the credit of 4 is dated 2027-03-01, after the report date set above, and is
    // counted all the same.
    EXPECT_EQ(running("QEL0014", "NACCODE", 1), std::make_pair(m("130"), m("4")));
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 1001), std::make_pair(m("10"), m("0")));
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 2001), std::make_pair(m("10"), m("0")));
    EXPECT_TRUE(shell.shown.isEmpty());
    EXPECT_EQ(core::FormRegistry::instance().loadedForm("FToolsM"), nullptr);
    // One bar for every account and party worked on, then the panel is emptied.
    const QString bars = QString(qsizetype(count("QEL0011") + count("QEL0002")), QLatin1Char('|'));
    EXPECT_TRUE(main.panelHistory_.contains("2:" + bars));
    EXPECT_EQ(main.panelText(2), "");
    EXPECT_TRUE(responder.texts().isEmpty());
}

TEST_F(RebuildToolsTest, WithTheCustomerCompanionItsCustomersAndOurSuppliersAreRebuilt) {
    addParty(3001, "X1", "Companion customer", 0, 2, "CQEL0002");
    addPartyRow(3001, year.start, "8", "0");
    addPartyRow(3001, year.end, "1", "1");
    company::rebuildFiles(test::administrator(system()), company(), year, true);
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 3001), std::make_pair(m("8"), m("0")));
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 2001), std::make_pair(m("10"), m("0")));
    // Our own customer keeps its stale 1 and 1, which shows that the flag swaps the customer list
    // instead of adding to it.
    EXPECT_EQ(running("QEL0022", "PRTYCODE", 1001), std::make_pair(m("1"), m("1")));
}

TEST_F(RebuildToolsTest, StockUpdationSetsTheOpeningAndKeepsItsOut) {
    runTool("company.stockUpdation");
    const auto start = company().row("SELECT PMSTOCKIN, PMSTOCKOUT FROM QEL0015 WHERE PMCODE = 5 "
                                     "AND BDATE = ?",
                                     {year.start});
    // Whole millionths.
    EXPECT_EQ(start->integer("PMSTOCKIN"), 34000000);
    EXPECT_EQ(start->integer("PMSTOCKOUT"), 3000000);
    const auto end = company().row("SELECT PMSTOCKIN, PMSTOCKOUT FROM QEL0015 WHERE PMCODE = 5 "
                                   "AND BDATE = ?",
                                   {year.end});
    // Closing in is the opening 10 + 2 x 12 = 34. Closing out is the 4 sold; the 3 of the opening
    // row is not added to it.
    EXPECT_EQ(end->integer("PMSTOCKIN"), 34000000);
    EXPECT_EQ(end->integer("PMSTOCKOUT"), 4000000);
    // A product without its rows for the year gets none.
    EXPECT_EQ(count("QEL0015", "PMCODE = 6"), 0);
    EXPECT_EQ(core::FormRegistry::instance().loadedForm("FToolsM"), nullptr);
}

} // namespace
