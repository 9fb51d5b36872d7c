/*
 * Runs small report templates through ReportData against the test company database and checks
 * which rows come back and in what order. A test fills its tables, parses a JSON template or loads
 * one from the reports folder, sets up a ReportInput with a formula, year, session or replacing
 * statement, and compares one field's text over the fetched rows. The input is often changed and
 * fetched again, so that the same data shows the effect of one setting. Wrong templates are
 * expected to throw while they are parsed, and inputs that do not suit the template to throw
 * platform::UserError from fetch.
 */
#include "ReportTestSupport.h"

#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportTemplate.h"

#include <QJsonDocument>

using namespace tarvik;
using namespace tarvik::reports::engine;

namespace {

// Adds to the shared report fixture three helpers that the tests chain: ensureColumns prepares a
// table, parse makes the template, and column fetches and flattens the result.
class ReportDataTest : public test::ReportTest {
protected:
    // Malformed JSON gives a null document, whose object() is empty, so a typing slip in a test's
    // literal reaches the loader as an empty template and not as a JSON error.
    ReportTemplate parse(const char *json) {
        return TemplateLoader::fromJson(QJsonDocument::fromJson(json).object(), "Test.rpt");
    }

    // Creates the table or adds the columns it lacks, and empties it.
    void ensureColumns(const QString &table, const QStringList &columns) {
        // A table created here has just the given columns and no rows, so it needs neither the
        // probing nor the delete below.
        if (!platform::dialect::tableExists(company(), table)) {
            company().exec("CREATE TABLE " + table + " (" + columns.join(", ") + ")");
            return;
        }
        for (const QString &column : columns) {
            try {
                // The condition 1 = 0 returns no rows but still makes the database resolve the
                // column name, so an absent column shows up as a DbError. The name is the part of
                // the definition before the first blank: "INVDATE DATE" is probed as INVDATE.
                company().scalar("SELECT " + column.section(' ', 0, 0) + " FROM " + table +
                                 " WHERE 1 = 0");
            } catch (const platform::DbError &) {
                // Here the whole definition is used, because ALTER TABLE needs the type as well as
                // the name.
                company().exec("ALTER TABLE " + table + " ADD COLUMN " + column);
            }
        }
        // Rows that were already in the table would otherwise join the test's own and upset the
        // expected lists and counts.
        company().exec("DELETE FROM " + table);
    }

    // The values of one field over the rows the report reads, in report order.
    QStringList column(const ReportTemplate &t, const ReportInput &input, const QString &key) {
        // Every call fetches afresh, so a test may change the formula or session between two calls
        // and compare the results.
        const ReportRows rows = ReportData::fetch(company(), t, input);
        QStringList out;
        for (size_t i = 0; i < rows.rows.size(); ++i)
            out << platform::toText(rows.value(i, fieldKey(key)));
        return out;
    }
};

// Checks a formula that reaches over three joined tables, with a date range whose two ends both
// count as inside.
TEST_F(ReportDataTest, JoinedTablesAreFilteredByTheAirTicketFormula) {
    // The company schema may already hold these tables; the test needs only these columns.
    ensureColumns("FolderMaster", {"FOLDERNO VARCHAR(20)", "PRTYCODE INTEGER", "STATUS INTEGER"});
    ensureColumns("FolderPriceDetails",
                  {"FOLDERNO VARCHAR(20)", "ITEMNO INTEGER", "PMCODE INTEGER"});
    ensureColumns("Invoice", {"FOLDERNO VARCHAR(20)", "INVDATE DATE"});
    struct Folder {
        const char *no;
        int status;
        int pmcode;
        QDate invoiced;
    };
    // F1 passes every condition, and the others probe one edge each: F2 has the excluded status 4,
    // F3 another PMCODE, F4 is a day after the range, F5 on its last day, F6 on its first day, and
    // F7 a day before it. That leaves F1, F5 and F6.
    const Folder folders[] = {{"F1", 2, 1, QDate(2007, 2, 1)},  {"F2", 4, 1, QDate(2007, 2, 1)},
                              {"F3", 2, 2, QDate(2007, 2, 1)},  {"F4", 2, 1, QDate(2007, 4, 1)},
                              {"F5", 2, 1, QDate(2007, 3, 31)}, {"F6", 1, 1, QDate(2007, 1, 1)},
                              {"F7", 2, 1, QDate(2006, 12, 31)}};
    // Each folder gets one row in each of the three tables, so the joins cannot multiply rows and
    // the unfiltered count equals the number of folders.
    for (const Folder &f : folders) {
        company().exec("INSERT INTO FolderMaster (FOLDERNO, PRTYCODE, STATUS) VALUES (?, 1, ?)",
                       {f.no, f.status});
        company().exec("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, PMCODE) VALUES (?, 1, ?)",
                       {f.no, f.pmcode});
        company().exec("INSERT INTO Invoice (FOLDERNO, INVDATE) VALUES (?, ?)", {f.no, f.invoiced});
    }
    const ReportTemplate t = parse(R"({"format": "tarvik-report", "version": 1,
        "data": {"tables": [
            {"name": "FolderPriceDetails", "columns": ["FOLDERNO", "PMCODE"]},
            {"name": "FolderMaster", "columns": "*",
             "on": [["FolderPriceDetails.FOLDERNO", "FolderMaster.FOLDERNO"]]},
            {"name": "Invoice", "join": "left", "columns": ["INVDATE"],
             "on": [["FolderMaster.FOLDERNO", "Invoice.FOLDERNO"]]}]},
        "sort": [{"field": "FolderMaster.FOLDERNO"}],
        "bands": {}})");
    ReportInput input;
    input.selectionFormula = "{FolderPriceDetails.PMCODE} = 1 And {Invoice.INVDATE} in "
                             "Date(2007,01,01) to Date(2007,03,31) AND {FolderMaster.STATUS}<>4";
    EXPECT_EQ(column(t, input, "FolderMaster.FOLDERNO"), QStringList({"F1", "F5", "F6"}));
    // An empty formula filters nothing, so the folders dropped above return and the count is
    // seven.
    input.selectionFormula.clear();
    EXPECT_EQ(column(t, input, "FolderMaster.FOLDERNO").size(), 7);
}

// A joined table that names a "first" column joins, of the rows a row matches, the one lowest
// there, so a name held twice neither repeats the row nor drops it; a formula on the joined
// table sees that one row.
TEST_F(ReportDataTest, AJoinedTableWithAFirstColumnJoinsOneMatchingRow) {
    ensureColumns("JoinTrips", {"TRIPNO INTEGER", "CITY VARCHAR(20)"});
    ensureColumns("JoinCities", {"CODE INTEGER", "NAME VARCHAR(20)", "COUNTRY VARCHAR(20)"});
    company().exec("INSERT INTO JoinTrips (TRIPNO, CITY) VALUES (1, 'Rome'), (2, 'Oslo'), "
                   "(3, 'Nowhere')");
    // The Rome row with the lower CODE, 4, is inserted after the one with 7, so getting IT shows
    // that the choice follows CODE and not the order of insertion.
    company().exec("INSERT INTO JoinCities (CODE, NAME, COUNTRY) VALUES (7, 'Rome', 'US'), "
                   "(4, 'Rome', 'IT'), (5, 'Oslo', 'NO')");
    const ReportTemplate t = parse(R"({"format": "tarvik-report", "version": 1,
        "data": {"tables": [
            {"name": "JoinTrips", "columns": ["TRIPNO", "CITY"]},
            {"name": "JoinCities", "join": "left", "first": "CODE", "columns": ["COUNTRY"],
             "on": [["JoinTrips.CITY", "JoinCities.NAME"]]}]},
        "sort": [{"field": "JoinTrips.TRIPNO"}],
        "bands": {}})");
    ReportInput input;
    // Trip 3 has no matching city; the left join still keeps it, with an empty COUNTRY.
    EXPECT_EQ(column(t, input, "JoinCities.COUNTRY"), (QStringList{"IT", "NO", ""}));
    // A US row for Rome exists but was not the one joined, since code 4 comes before 7. If the
    // formula were applied before that choice, trip 1 would wrongly appear here.
    input.selectionFormula = "{JoinCities.COUNTRY} = 'US'";
    EXPECT_TRUE(column(t, input, "JoinTrips.TRIPNO").isEmpty());
    // A "first" column on the opening table is refused, as there is no earlier row for it to be
    // matched with.
    EXPECT_THROW(parse(R"({"format": "tarvik-report", "version": 1,
        "data": {"tables": [{"name": "JoinTrips", "first": "TRIPNO"}]}, "bands": {}})"),
                 std::exception);
}

// A table joined by "exists" keeps the rows before it that one of its rows matches, each once
// however many match, and exposes no column of its own.
TEST_F(ReportDataTest, ATableJoinedByExistsKeepsEachMatchedRowOnce) {
    ensureColumns("ExistsTrips", {"TRIPNO INTEGER", "CITY VARCHAR(20)"});
    ensureColumns("ExistsVisits", {"TRIPNO INTEGER", "CITY VARCHAR(20)"});
    company().exec("INSERT INTO ExistsTrips (TRIPNO, CITY) VALUES (1, 'Rome'), (2, 'Oslo'), "
                   "(3, 'Rome')");
    // Trip 1 has three visits equal in both number and city, trip 2 has none, and trip 3 has one
    // whose city differs. Both pairs under "on" must match, so trip 1 alone remains, and once.
    company().exec("INSERT INTO ExistsVisits (TRIPNO, CITY) VALUES (1, 'Rome'), (1, 'Rome'), "
                   "(1, 'Rome'), (3, 'Oslo')");
    const ReportTemplate t = parse(R"({"format": "tarvik-report", "version": 1,
        "data": {"tables": [
            {"name": "ExistsTrips", "columns": ["TRIPNO", "CITY"]},
            {"name": "ExistsVisits", "join": "exists",
             "on": [["ExistsTrips.TRIPNO", "ExistsVisits.TRIPNO"],
                    ["ExistsTrips.CITY", "ExistsVisits.CITY"]]}]},
        "sort": [{"field": "ExistsTrips.TRIPNO"}],
        "bands": {}})");
    ReportInput input;
    EXPECT_EQ(column(t, input, "ExistsTrips.TRIPNO"), QStringList{"1"});
    // Trip 2 is the Oslo trip, and it has no visit, so the formula narrows what the exists join
    // kept and does not replace that condition.
    input.selectionFormula = "{ExistsTrips.CITY} = 'Oslo'";
    EXPECT_TRUE(column(t, input, "ExistsTrips.TRIPNO").isEmpty());
    // Naming columns on an exists table is an error in the template itself, so it throws at parse
    // and needs no database rows.
    EXPECT_THROW(parse(R"({"format": "tarvik-report", "version": 1,
        "data": {"tables": [{"name": "ExistsTrips"},
            {"name": "ExistsVisits", "join": "exists", "columns": ["CITY"],
             "on": [["ExistsTrips.TRIPNO", "ExistsVisits.TRIPNO"]]}]}, "bands": {}})"),
                 std::exception);
}

TEST_F(ReportDataTest, PerYearViewFormulaTakesTheDateRangeOrTheMode) {
    company().exec("CREATE TABLE Vat_2006 (NO INTEGER, BDATE DATE, MODE VARCHAR(1))");
    // Row 1 lies a day before the range, rows 2 and 3 on its ends and row 4 a day after it. Row 5
    // is far outside but has mode H, so the "or" lets it in.
    const std::tuple<int, QDate, const char *> rows[] = {{1, QDate(2006, 3, 31), "S"},
                                                         {2, QDate(2006, 4, 1), "S"},
                                                         {3, QDate(2007, 3, 31), "P"},
                                                         {4, QDate(2007, 4, 1), "S"},
                                                         {5, QDate(2005, 1, 1), "H"}};
    for (const auto &[no, date, mode] : rows)
        company().exec("INSERT INTO Vat_2006 VALUES (?, ?, ?)", {no, date, mode});
    // The {yr} mark stands in both the table name and the sort field and is filled from yearId,
    // while the formula and the requested field use the finished name Vat_2006.
    const ReportTemplate t = parse(R"({"format": "tarvik-report", "version": 1,
        "data": {"tables": [{"name": "Vat_{yr}"}]}, "sort": [{"field": "Vat_{yr}.NO"}],
        "bands": {}})");
    ReportInput input;
    input.yearId = "2006";
    input.selectionFormula =
        "{Vat_2006.BDATE} in Date(2006,04,01) to Date(2007,03,31) or {Vat_2006.MODE}='H'";
    EXPECT_EQ(column(t, input, "Vat_2006.NO"), QStringList({"2", "3", "5"}));

    // The third character is the letter O. The year becomes part of a table name, which SQL cannot
    // take as a bound value, so a yearId that is not a number has to be refused before any
    // statement runs.
    input.yearId = "20O6";
    EXPECT_THROW(ReportData::fetch(company(), t, input), platform::UserError);
}

TEST_F(ReportDataTest, CardStatementLeavesOutReconciledAndDeletedEntries) {
    // A table of its own in place of the company's card statement view.
    company().exec("DROP VIEW IF EXISTS CCReStmt");
    // Tables and views share one set of names, so this CREATE would fail if the view were still
    // there.
    company().exec("CREATE TABLE CCReStmt (NO INTEGER, RECONCILED VARCHAR(1))");
    int no = 0;
    // The states are numbered from 1 as they are inserted, so Y is 2 and D is 3. The empty state,
    // 4, differs from both letters and must stay in the result.
    for (const char *state : {"N", "Y", "D", "", "N"})
        company().exec("INSERT INTO CCReStmt VALUES (?, ?)", {++no, state});
    const ReportTemplate t = parse(R"({"format": "tarvik-report", "version": 1,
        "data": {"tables": [{"name": "CCReStmt", "columns": ["NO", "RECONCILED"]}]},
        "sort": [{"field": "CCReStmt.NO"}], "bands": {}})");
    ReportInput input;
    input.selectionFormula = "{CCReStmt.RECONCILED} <>'Y' AND {CCReStmt.RECONCILED} <>'D'";
    EXPECT_EQ(column(t, input, "CCReStmt.NO"), QStringList({"1", "4", "5"}));
}

TEST_F(ReportDataTest, QuotesAndSqlInValuesAreOnlyEverBoundValues) {
    addSales();
    const ReportTemplate t = TemplateLoader::load(reportsDir, "SalesByParty.rpt");
    ReportInput input;
    // Inside a formula literal a doubled quote stands for one, so the values compared are O'Brien
    // Ltd and a note that itself holds a quote and a DROP statement.
    input.selectionFormula = "{RptSale.PARTY} = 'O''Brien Ltd' and {RptSale.NOTE} = "
                             "'x''); DROP TABLE RptSale; --'";
    const ReportData::Query q = ReportData::buildQuery(company(), t, input);
    // The built statement is inspected as well as run: if a piece of either value stood in its
    // text, the value would be taking part as SQL.
    EXPECT_FALSE(q.sql.contains("Brien"));
    EXPECT_FALSE(q.sql.contains("DROP"));
    // Finding sale 15 shows that the bound text still equals the stored note, character for
    // character.
    EXPECT_EQ(column(t, input, "RptSale.SALENO"), QStringList({"15"}));
    input.selectionFormula = "{RptSale.PARTY} = 'O''Brien Ltd'";
    EXPECT_EQ(column(t, input, "RptSale.SALENO").size(), 6);
    EXPECT_TRUE(platform::dialect::tableExists(company(), "RptSale"));
}

TEST_F(ReportDataTest, ReplacingStatementKeepsItsBoundValuesAndTakesTheFormula) {
    addSales();
    const ReportTemplate t = TemplateLoader::load(reportsDir, "SalesByParty.rpt");
    ReportInput input;
    // The statement brings its own bound value, a descending order and a closing semicolon, and
    // the engine must cope with these when it adds its own sorting or condition. Sales 7, 8 and 9
    // lie above 100; sale 6, at exactly 100.00, does not.
    input.sqlQuery = ReportStatement{"SELECT SALENO, PARTY, AMOUNT FROM RptSale WHERE AMOUNT > ? "
                                     "ORDER BY SALENO DESC;",
                                     {QVariant::fromValue(platform::Money::fromWhole(100))}};
    // The template groups by party and sorts by number, whatever order the statement had.
    EXPECT_EQ(column(t, input, "RptSale.SALENO"), QStringList({"7", "8", "9"}));
    // The formula is applied on top of the statement's own condition, so sale 8 goes and the limit
    // of 100 still holds.
    input.selectionFormula = "{RptSale.SALENO} <> 8";
    EXPECT_EQ(column(t, input, "RptSale.SALENO"), QStringList({"7", "9"}));
    // A column the statement does not return is not a field of this run.
    input.selectionFormula = "{RptSale.NOTE} = 'x'";
    EXPECT_THROW(ReportData::fetch(company(), t, input), platform::UserError);
}

// A statement that gives its rows in the template's order runs as it is, so the database does
// not sort them again; with a formula to apply, the engine orders them itself.
TEST_F(ReportDataTest, AStatementInTheTemplatesOrderRunsAsItIs) {
    addSales();
    const ReportTemplate t = TemplateLoader::load(reportsDir, "SalesByParty.rpt");
    // The field ordered is the caller's word that the rows already come in the template's order,
    // and asItIs says whether the built SQL must equal the given text. In the second case the same
    // ORDER BY is present but not declared, so the engine sorts anyway: the flag decides, not the
    // SQL.
    const struct {
        bool ordered;
        const char *formula;
        bool asItIs;
        QStringList numbers;
    } cases[] = {{true, "", true, {"7", "8", "9"}},
                 {false, "", false, {"7", "8", "9"}},
                 {true, "{RptSale.SALENO} <> 8", false, {"7", "9"}}};
    for (const auto &k : cases) {
        ReportInput input;
        input.selectionFormula = k.formula;
        input.sqlQuery = ReportStatement{
            "SELECT SALENO, PARTY, AMOUNT FROM RptSale WHERE AMOUNT > ? ORDER BY PARTY, SALENO",
            {QVariant::fromValue(platform::Money::fromWhole(100))},
            k.ordered};
        // Comparing the SQL text is what tells the cases apart, since the first two give the same
        // rows either way.
        EXPECT_EQ(ReportData::buildQuery(company(), t, input).sql == input.sqlQuery->sql, k.asItIs)
            << k.ordered << k.formula;
        EXPECT_EQ(column(t, input, "RptSale.SALENO"), k.numbers) << k.ordered << k.formula;
    }
}

TEST_F(ReportDataTest, WorkTableShowsOnlyTheRunsSession) {
    company().exec("CREATE TABLE RptWork (SESSIONID INTEGER, SLNO INTEGER, NARR VARCHAR(20))");
    company().exec("INSERT INTO RptWork VALUES (7, 1, 'mine'), (8, 1, 'theirs'), (7, 2, 'mine')");
    const ReportTemplate t = parse(R"({"format": "tarvik-report", "version": 1,
        "data": {"workTable": "RptWork", "sessionColumn": "SESSIONID"},
        "sort": [{"field": "RptWork.SLNO"}], "bands": {}})");
    ReportInput input;
    // With no session set the fetch is refused, where running it unfiltered would show the rows of
    // every session.
    EXPECT_THROW(ReportData::fetch(company(), t, input), platform::UserError);
    // Two of the three rows belong to session 7; the row of session 8 must not appear.
    input.session = 7;
    EXPECT_EQ(column(t, input, "RptWork.NARR"), QStringList({"mine", "mine"}));
}

// A summary reads one row per agent with the selected lines summed, not every line.
TEST_F(ReportDataTest, ASummaryGroupsAndSumsTheSelectedRowsInTheDatabase) {
    company().exec("CREATE TABLE RptAgent (BOOKEDBY VARCHAR(10), INVDATE DATE, SELLAMT "
                   "NUMERIC(15, 2), PROFIT NUMERIC(15, 2))");
    company().exec("INSERT INTO RptAgent VALUES ('bo', '2026-05-01', 100.10, 10), "
                   "('ann', '2026-05-02', 50.25, 5), ('bo', '2026-05-03', 0.20, 1), "
                   "('ann', '2026-07-01', 999, 99)");
    // The sort names INVDATE, which the summary does not keep. The fetch is still expected to
    // work, with the rows ordered by the group field.
    const ReportTemplate t = parse(R"({"format": "tarvik-report", "version": 1,
        "data": {"tables": [{"name": "RptAgent", "columns": "*"}],
                 "summary": {"by": ["RptAgent.BOOKEDBY"],
                             "sums": ["RptAgent.SELLAMT", "RptAgent.PROFIT"]}},
        "groups": [{"field": "RptAgent.BOOKEDBY"}],
        "sort": [{"field": "RptAgent.INVDATE"}], "bands": {}})");
    ReportInput input;
    // The range shuts out ann's July line of 999. Had the rows been summed before the filter, her
    // total would be 1049.25 instead of 50.25.
    input.selectionFormula = "{RptAgent.INVDATE} in Date(2026,01,01) to Date(2026,05,31)";
    EXPECT_EQ(column(t, input, "RptAgent.BOOKEDBY"), QStringList({"ann", "bo"}));
    QStringList sums;
    const ReportRows rows = ReportData::fetch(company(), t, input);
    // The sums go through Money to be compared as two-decimal text, so the check does not depend
    // on the type the driver returns. For bo, 100.10 and 0.20 give 100.30.
    for (size_t i = 0; i < rows.rows.size(); ++i)
        sums << platform::Money::fromVariant(rows.value(i, fieldKey("RptAgent.SELLAMT")))
                    .toString(2);
    EXPECT_EQ(sums, QStringList({"50.25", "100.30"}));

    // Only a kept field may group a summary; a ranking is not also a summary.
    EXPECT_THROW(ReportData::fetch(company(), parse(R"({"format": "tarvik-report", "version": 1,
        "data": {"tables": [{"name": "RptAgent", "columns": "*"}],
                 "summary": {"by": ["RptAgent.BOOKEDBY"], "sums": ["RptAgent.PROFIT"]}},
        "groups": [{"field": "RptAgent.INVDATE"}], "bands": {}})"),
                                   input),
                 platform::UserError);
    // Having both "rank" and "summary" is refused at parse, unlike the wrong group field above,
    // which comes to light at fetch.
    EXPECT_ANY_THROW(parse(R"({"format": "tarvik-report", "version": 1,
        "data": {"tables": [{"name": "RptAgent", "columns": "*"}],
                 "rank": {"by": ["RptAgent.BOOKEDBY"], "sum": "RptAgent.PROFIT", "limit": "n"},
                 "summary": {"by": ["RptAgent.BOOKEDBY"], "sums": ["RptAgent.PROFIT"]}},
        "bands": {}})"));
}

} // namespace
