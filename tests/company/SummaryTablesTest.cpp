/*
 * Checks that the summary tables agree with the rows they are counted from, however they got out
 * of step. The fixture writes the source rows by hand and builds the summaries once with
 * rebuildSummaries; from then on faults() lists the differences, an empty list meaning agreement.
 * The tests spoil summary rows and repair them with two tools, clear source tables one at a time
 * inside a transaction that is rolled back, and compare a bulk rebuild of customer months with a
 * rewrite party by party.
 */
#include "core/posting/SummaryTables.h"
#include "company/ClearData.h"
#include "company/RebuildTools.h"
#include "core/posting/BalanceCarryForward.h"
#include "core/posting/CustomerMonths.h"
#include "platform/RowWriter.h"
#include "support/AdministratorRight.h"
#include "support/PostingFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tarvik;

namespace {

// One year holding a source row of every summary, written by hand so that only the repair builds
// the summaries: a cash sale voucher of 30 (account 1 against 40), customer 1001's party line and
// open item, a credit sales invoice of 4 PCS of product 5 (opening 10), its VAT line, and folder
// F1 with an invoiced air line and a flight.
class SummaryTablesTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(1, 20, "CASH", "Cash");
        addAccount(40, 30, "SALES", "Sales");
        addParty(1001, "C1", "Alba", 0, 2);
        const QDate day(2026, 5, 1);
        // Writes one row to the open year's table of a family: year.table() turns the base name
        // into the table name, and there are as many placeholders as values, so columns and values
        // must be given in the same order and number.
        const auto into = [&](const char *base, const char *columns, QVariantList values) {
            company().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(year.table(QString::fromLatin1(base)),
                                    QString::fromLatin1(columns),
                                    platform::placeholders(values.size())),
                           values);
        };
        into("QEL0013_", "VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, CRAMT",
             {day, 1, 1, 10, 1, 30, 0});
        into("QEL0013_", "VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, CRAMT",
             {day, 2, 1, 10, 40, 0, 30});
        into("QEL0023_", "VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, DRAMT, CRAMT",
             {day, 1, 1, 10, 1001, 30, 0});
        company().exec("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) VALUES "
                       "(?, 1, 10, 1001, 30, '2026')",
                       {day});
        into("QEL0008SA_", "TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, NETAMT",
             {1, 10, "1", day, 1001, "1", 30});
        into("QEL0009SA_", "TRANID, PMCODE, PMUNIT, QTY, AMT", {1, 5, "PCS", "4.5", 30});
        into("TAXTAB_", "TDATE, VRTYPE, VRNO, SLNO, AMOUNT, TAX, VATSIDE",
             {day, 10, "1", 1, 30, "5.25", "O"});
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT) VALUES (5, 'P5', "
                       "'Guide', 'PCS')");
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL) VALUES (5, "
                       "'PCS', 1, 10)");
        // Stock rows for both ends of the year hold the opening 10 in millionths with nothing out;
        // the rebuild brings the closing row's out to 4,500,000.
        for (const QDate &date : {year.start, year.end})
            company().exec("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES (?, "
                           "5, 10000000, 0)",
                           {date});
        company().exec("INSERT INTO FolderMaster (FOLDERNO, FOLDERDATE, STATUS, BOOKEDBY, "
                       "CUSTOMERNAME, DESTINAION, NOOFPASS) VALUES ('F1', ?, 2, 'ann', 'Alba', "
                       "'Paris', 2)",
                       {day});
        company().exec(
            "INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, PMCODE, SUPPNAME, BUYAMT, "
            "COMMAMT, SELLAMT) VALUES ('F1', 1, 1, 'Sky Air', 100, 10, 110)");
        company().exec("INSERT INTO Invoice (FOLDERNO, INVOICENO, INVDATE, YEARID) VALUES ('F1', "
                       "7, ?, '2026')",
                       {day});
        company().exec(
            "INSERT INTO InvoiceDetails (FOLDERNO, INVOICENO, ITEMNO, TYPEOFINV, INVDATE, "
            "BUYAMT, SELLAMT, PAYABLE, CREDITAMT) VALUES ('F1', 7, 1, 3, ?, 100, 110, "
            "100, 0)",
            {day});
        company().exec("INSERT INTO AirSegDetails (FOLDERNO, AIRDATE) VALUES ('F1', '2026-05-10')");
        // Has to come last, as the summaries are counted from the rows written above.
        core::rebuildSummaries(company(), year);
    }
    QStringList faults() { return core::summaryFaults(company(), year); }
    core::RightHolder admin() { return test::administrator(system()); }
};

// A wrong row planted in each family is named by the check and put right by either repair tool.
TEST_F(SummaryTablesTest, EachFamilysPlantedRowIsNamedAndRepaired) {
    ASSERT_EQ(faults(), QStringList());
    struct Case {
        // One statement that spoils a single summary row, by a wrong figure or by deleting it.
        const char *plant;
        // The beginning of the expected message; it is matched with startsWith, so it may stop
        // wherever the case has said enough.
        const char *named;
    };
    // Amounts in the customer month rows are whole ten-thousandths, so NET02 = 1 reads as 0.0001,
    // and column 02 is May, the second month of a year that starts in April. The deleting cases
    // show that a missing row is reported as well as a wrong one.
    const Case cases[] = {
        {"UPDATE QEL0014 SET DRAMT = DRAMT + 1 WHERE NACCODE = 1 AND BDATE = '2027-03-31'",
         "account running row NACCODE 1: stored DR 31.0000, CR 0.0000; counted from its sources "
         "DR 30.0000"},
        {"UPDATE QEL0014M SET CRAMT = 7 WHERE NACCODE = 40", "account month row NACCODE 40, "
                                                             "YEARMONTH 202605: stored DR 0.0000, "
                                                             "CR 7.0000"},
        {"UPDATE QEL0022 SET CRAMT = 5 WHERE PRTYCODE = 1001 AND BDATE = '2027-03-31'",
         "party running row PRTYCODE 1001: stored DR 30.0000, CR 5.0000"},
        {"UPDATE CustomerMonths SET NET02 = 1 WHERE PRTYCODE = 1001",
         "customer month row PRTYCODE 1001, YEARMONTH 202605: stored CREDITSALES 1, CREDITUNITS "
         "0.0001"},
        {"UPDATE SalesMonths SET QTYUNITS = 1", "sales month row YEARMONTH 202605, PMCODE 5"},
        {"DELETE FROM VatRegisterDays", "VAT register day row TDATE 2026-05-01, VRTYPE 10"},
        {"UPDATE QEL0015 SET PMSTOCKOUT = 9000000 WHERE BDATE = '2027-03-31'",
         "stock row of product PMCODE 5: stored QIN 10.000000, QOUT 9.000000; counted from its "
         "sources QIN 10.000000, QOUT 4.500000"},
        {"UPDATE AirTicketMonths SET TICKETS = 5 WHERE KIND = 'S'",
         "air ticket running row KIND S, KEYNULL 0, KEYNAME Sky Air, INVMONTH 2026-05: stored "
         "TICKETS 5"},
        {"DELETE FROM AgentDays", "agent day row INVDATE 2026-05-01, KEYNULL 0, BOOKEDBY ann"},
        {"UPDATE AtolRangeInvoices SET LINES = 9",
         "ATOL range row AIRDATE 2026-05-10, FOLDERNO F1"},
    };
    const std::pair<const char *, std::function<void()>> repairs[] = {
        {"Rebuilt Files", [&] { company::rebuildFiles(admin(), company(), year, false); }},
        {"Balance Updation", [&] { core::updateBalances(admin(), company(), year, std::nullopt); }},
    };
    // Ten cases by two tools: the row is spoiled afresh for either tool, and the check after a
    // repair leaves agreement for the next round to start from.
    for (const Case &c : cases)
        for (const auto &[tool, repair] : repairs) {
            SCOPED_TRACE(std::string(c.plant) + " / " + tool);
            company().exec(QString::fromLatin1(c.plant));
            const QStringList named = faults();
            // Stops the test on any other count: first() below needs an element, and a second name
            // would mean that the fault spread.
            ASSERT_EQ(named.size(), 1) << named.join("\n").toStdString();
            EXPECT_TRUE(named.first().startsWith(QString::fromLatin1(c.named)))
                << named.first().toStdString();
            repair();
            EXPECT_EQ(faults(), QStringList());
        }
}

// Emptying any table a summary is counted from leaves the summary equal to what is left.
TEST_F(SummaryTablesTest, ClearingEachSourceLeavesItsSummariesEqualToWhatIsLeft) {
    // Walks the list the program itself keeps, so a summary or source added there is covered
    // without a change here. A source shared by several summaries is cleared once for each of
    // them.
    for (const core::SummaryTable &t : core::summaryTables())
        for (const QString &source : t.sources) {
            // A trailing underscore marks a per-year family, such as QEL0013_, whose table name
            // depends on the year.
            const QString table = source.endsWith(u'_') ? year.table(source) : source;
            SCOPED_TRACE((t.name + QStringLiteral(": ") + table).toStdString());
            // Never committed, so its destructor puts the cleared rows back before the next source
            // is tried.
            platform::Transaction undo(company());
            ASSERT_EQ(company::clearTables(admin(), company(), year.yearId, {table}),
                      QStringList());
            EXPECT_EQ(faults(), QStringList());
        } // each clear rolls back
}

// The customer month rows are rebuilt for every party of the sources, a master of more parties
// than the rebuild reads at once and codes missing from it below and above included: each row as
// the party's own rewrite sets it, what falls outside the year in none.
TEST_F(SummaryTablesTest, CustomerMonthRowsAreRebuiltForEveryPartyOfTheSources) {
    // Parties 2001 .. 7000 besides 1001: the second block of 4096 starts at 6096.
    company().exec("WITH RECURSIVE n(x) AS (SELECT 2001 UNION ALL SELECT x + 1 FROM n WHERE x < "
                   "7000) INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, "
                   "NACCODE) SELECT x, 'P' || CAST(x AS VARCHAR(10)), 'Party', 0, 2 FROM n");
    const auto line = [&](qint64 party, const char *date, int type, int dr, int cr) {
        company().exec(QStringLiteral("INSERT INTO %1 (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, "
                                      "DRAMT, CRAMT) VALUES (?, 1, 9, ?, ?, ?, ?)")
                           .arg(year.table(QStringLiteral("QEL0023_"))),
                       {QString::fromLatin1(date), type, party, dr, cr});
    };
    const auto item = [&](qint64 party, const char *date, const char *yearId, int amount) {
        company().exec("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, YEARID) VALUES "
                       "(?, 9, 10, ?, ?, ?)",
                       {QString::fromLatin1(date), party, amount, QString::fromLatin1(yearId)});
    };
    // Each sale nets 40. The date is a QVariant so that a null one can be bound for an undated
    // invoice.
    const auto sale = [&](int tranId, qint64 party, const QVariant &date, const char *mode) {
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, MODE, "
                                      "NETAMT) VALUES (?, 10, ?, ?, ?, ?, 40)")
                           .arg(year.table(QStringLiteral("QEL0008SA_"))),
                       {tranId, QString::number(tranId), date, party, QString::fromLatin1(mode)});
    };
    // 6095 is the last party of the first block: 1001 and 2001 to 6095 make 4096. 6096 opens the
    // second, so both sides of the border have rows to lose.
    line(6095, "2026-03-15", 10, 5, 0);    // before the year: the first set
    sale(2, 6095, QDate(2026, 6, 1), "0"); // paid at once: no credit sale
    line(6096, "2027-03-31", 1, 0, 7);     // a cash receipt on the year's last day
    sale(3, 6096, QDate(2026, 12, 1), "1");
    sale(4, 6096, QVariant(), "1"); // undated: counts nowhere
    // Code 0 lies below the master's codes and 90000 above them, so neither is reached by reading
    // the master alone.
    item(0, "2026-06-01", "2026", -3);
    item(0, "2026-06-01", "2025", 8); // another year's item
    item(90000, "2026-06-01", "2026", 12);
    line(90000, "2027-04-02", 10, 6, 0); // after the year's end
    core::rebuildCustomerMonths(company(), year);

    // Narrowed to this summary because it is the one rebuilt since the new rows were written.
    EXPECT_EQ(core::summaryFaults(company(), year, {QStringLiteral("customer month rows")}),
              QStringList());
    const auto rows = [&] {
        QStringList all;
        for (const platform::Row &r :
             company().rows("SELECT * FROM CustomerMonths ORDER BY YEARID, PRTYCODE")) {
            QStringList values;
            for (int i = 0; i < r.size(); ++i)
                values << platform::toText(r.at(i));
            all << values.join(u' ');
        }
        return all;
    };
    const QStringList rebuilt = rows();
    std::vector<qint64> parties;
    for (const platform::Row &r :
         company().rows("SELECT PRTYCODE FROM CustomerMonths ORDER BY PRTYCODE"))
        parties.push_back(platform::toInteger(r.at(0)));
    // Thousands of parties have no source row and get no month row; 1001 is here through SetUp's
    // rows.
    EXPECT_EQ(parties, (std::vector<qint64>{0, 1001, 6095, 6096, 90000}));
    // The number in a column is the month of the year, 03 for June and 12 for March, and 00 is for
    // what came before. LIN is debit less credit, so the receipt of 7 gives -70000 there and 70000
    // in REC12. CNT09 stays at 1 as the undated sale is left out, and ITM03 of party 0 is -30000
    // because the 8 belongs to 2025.
    const struct {
        qint64 party;
        const char *column;
        qint64 units;
    } expected[] = {{0, "ITM03", -30000},    {6095, "LIN00", 50000},   {6095, "CNT03", 0},
                    {6096, "REC12", 70000},  {6096, "LIN12", -70000},  {6096, "CNT09", 1},
                    {6096, "NET09", 400000}, {90000, "ITM03", 120000}, {90000, "LIN12", 0}};
    for (const auto &e : expected)
        EXPECT_EQ(platform::toInteger(company().scalar(
                      QStringLiteral("SELECT %1 FROM CustomerMonths WHERE PRTYCODE = ?")
                          .arg(QLatin1String(e.column)),
                      {e.party})),
                  e.units)
            << e.party << " " << e.column;
    for (const qint64 party : parties)
        core::rewriteCustomerMonths(company(), year, party);
    EXPECT_EQ(rows(), rebuilt);
}

} // namespace
