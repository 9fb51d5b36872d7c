/*
 * Checks the runs that bspReportRun builds from a report title and a set of panel values. The
 * fixture stores one bill, six ticket lines and one nominal line, panel() makes the input, and
 * run() executes the returned SQL with its bound values and collects one column. Tests that stop
 * at the outcome read no rows, so they do without TARVIK_REQUIRE_DATABASE; the others compare the
 * listed tickets, their order and the parameter fields. The last test checks how menu keys map to
 * report titles and starting panel choices.
 */
#include "travel/reference/BspReports.h"
#include "ExplorerFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::reference;

namespace {

const QString BspStatementTitle = QStringLiteral("BSP Reconciliation");
const QString BspAnalysisTitle = QStringLiteral("Agent Billing Analysis");
const QString BspTrialTitle = QStringLiteral("BSP Report");

class BspReportsTest : public test::ExplorerTest {
protected:
    // A skip in the base SetUp only marks the test and returns here, so this method has to leave
    // by itself before it touches the company database.
    void SetUp() override {
        ExplorerTest::SetUp();
        if (IsSkipped())
            return;
        const platform::Db &db = company();
        db.exec("INSERT INTO QBSP100 (INVNO, IATANO, IDATE, SELC) VALUES (12, '9123', "
                "'2026-05-31', 'H')");
        // Ticket number, date, bill, mark, type.
        const std::tuple<const char *, const char *, int, const char *, const char *> lines[] = {
            {"100", "2026-05-03", 12, "H", "TKT"},   {"99", "2026-05-04", 12, "R", "TKT"},
            {"250", "2026-05-05", 12, "", "TKT"},    {"300", "2026-05-06", 0, "", "TKT"},
            {"400", "2026-01-01", 12, "H", "Other"}, {"500", "2026-05-07", 0, "", "TKT"}};
        // The lines differ in one point at a time: 100 is marked H and 99 marked R on bill 12, 250
        // is unmarked on it, 300 and 500 have bill 0, and 400 has type Other and a January date.
        // The pair 99 and 100 also tells a numeric sort from a text sort, which would put 100
        // first.
        for (const auto &[ticket, date, bill, mark, type] : lines)
            db.exec("INSERT INTO QBSP200 (TKTNO, TKTDTE, INVNO, SELC, TYPE, IATANO, FOLDER, PAYB) "
                    "VALUES (?, ?, ?, ?, ?, '9123', 'F1', 10)",
                    {ticket, date, bill, mark, type});
        // This line has no ticket number, so it shows up as an empty string when a test collects
        // TICKETNO.
        db.exec("INSERT INTO QBSP201 (INVNO, SLNO, NANAME, NARRATION, DRAMT, CRAMT) VALUES "
                "(12, 1, 'Memo', 'ADM', 5, 0)");
    }
    // The three empty members between the dates and the status are left for a test to set by name.
    // The closing "Agency" comes back in parameter field 6 of the analysis.
    static BspPanelValues panel(const char *from, const char *to, const char *status,
                                const char *sortBy = "Ticket Date") {
        return {QString::fromLatin1(from),
                QString::fromLatin1(to),
                {},
                {},
                {},
                QString::fromLatin1(status),
                QString::fromLatin1(sortBy),
                QStringLiteral("Agency")};
    }
    // The column of the run's rows.
    QStringList run(const BspRun &r, const char *column) {
        QStringList out;
        // Rows are kept in the order the query returns them, so comparing with an expected list
        // checks the sort as well as the filter.
        for (const auto &row : company().rows(r.sql, r.values))
            out << row.text(QString::fromLatin1(column));
        return out;
    }
};

// Status All adds no condition, so an otherwise empty panel leaves these two reports nothing to
// filter by and they refuse to run.
TEST_F(BspReportsTest, TheStatementAndTheAnalysisNeedACriterion) {
    for (const QString &title : {BspStatementTitle, BspAnalysisTitle})
        EXPECT_EQ(bspReportRun(title, panel("", "", "All")).outcome, BspRun::Outcome::NoCriteria);
    // Only one date of the range makes no condition either.
    EXPECT_EQ(bspReportRun(BspStatementTitle, panel("01/May/2026", "", "All")).outcome,
              BspRun::Outcome::NoCriteria);
    // The panel has no criteria here either, yet the outcome is UnknownReport: the title is judged
    // before the criteria.
    EXPECT_EQ(bspReportRun(QStringLiteral("Other"), panel("", "", "All")).outcome,
              BspRun::Outcome::UnknownReport);
}

// BspTrialTitle is in the list too, because that report runs without criteria but still refuses a
// date it cannot read.
TEST_F(BspReportsTest, ABoxHoldingNoDateStopsTheRun) {
    for (const QString &title : {BspStatementTitle, BspAnalysisTitle, BspTrialTitle}) {
        BspPanelValues p = panel("01/May/2026", "abc", "All");
        EXPECT_EQ(bspReportRun(title, p).outcome, BspRun::Outcome::InvalidDate)
            << title.toStdString();
        p = panel("", "", "All");
        // Month 13 does not exist. The rest of the panel is empty, so InvalidDate also has to win
        // over NoCriteria.
        p.billDate = QStringLiteral("31/13/2026");
        EXPECT_EQ(bspReportRun(title, p).outcome, BspRun::Outcome::InvalidDate)
            << title.toStdString();
    }
}

TEST_F(BspReportsTest, TheStatementListsItsStatusAndHeadsWithIt) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *status;
        QStringList tickets;
    };
    // Holded selects mark H, Reconciled mark R, Not Reconciled the unmarked line that has a bill,
    // and Not Invoiced the lines with bill 0. Ticket 400 is missing even under All, as its January
    // date lies outside the May range. Lists follow the ticket date, which is why 100 of 3 May
    // precedes 99 of 4 May.
    const Case cases[] = {{"Holded", {"100"}},
                          {"Reconciled", {"99"}},
                          {"Not Reconciled", {"250"}},
                          {"Not Invoiced", {"300", "500"}},
                          {"All", {"100", "99", "250", "300", "500"}}};
    for (const Case &c : cases) {
        const BspRun r =
            bspReportRun(BspStatementTitle, panel("01/May/2026", "31/May/2026", c.status));
        ASSERT_EQ(r.outcome, BspRun::Outcome::Print);
        EXPECT_EQ(run(r, "TKTNO"), c.tickets) << c.status;
        // The heading carries the chosen status, and the match is exact, including the spaces
        // around the separators.
        EXPECT_EQ(r.parameterFields.at(1),
                  QStringLiteral(" Header; BSP Reconcilation Statement - %1 ;true")
                      .arg(QString::fromLatin1(c.status)));
        EXPECT_EQ(r.fileName, "BSPStmt.rpt");
    }
}

TEST_F(BspReportsTest, TicketNumbersSortAsNumbersAndTheBillByItsLeadingNumber) {
    TARVIK_REQUIRE_DATABASE();
    BspPanelValues p = panel("", "", "All", "Ticket No");
    // The text begins with 12, so the condition is on bill 12 and the rest of the box is ignored.
    p.invoiceNo = QStringLiteral("12 May");
    const BspRun r = bspReportRun(BspAnalysisTitle, p);
    ASSERT_EQ(r.outcome, BspRun::Outcome::Print);
    // Bill 12 leaves out 300 and 500, and with no date range ticket 400 is listed despite its
    // January date.
    EXPECT_EQ(run(r, "TICKETNO"), (QStringList{"99", "100", "250", "400"}));
    // The printed field repeats the box as typed, not the number taken from it.
    EXPECT_EQ(r.parameterFields.at(0), " Invoiceno; 12 May ;true");
    EXPECT_EQ(r.parameterFields.at(6), " Agent; Agency ;true");
    // A bill box that begins with no number makes no condition.
    p.invoiceNo = QStringLiteral("abc");
    EXPECT_EQ(bspReportRun(BspAnalysisTitle, p).outcome, BspRun::Outcome::NoCriteria);
}

TEST_F(BspReportsTest, TheReportAlwaysListsItsNominalLinesAndTypedLinesWhateverTheirDate) {
    TARVIK_REQUIRE_DATABASE();
    const BspRun empty = bspReportRun(BspTrialTitle, panel("", "", "All", "Ticket No"));
    ASSERT_EQ(empty.outcome, BspRun::Outcome::Print);
    // With no criteria no ticket line qualifies, and the one row left is the nominal line, shown
    // with status M.
    EXPECT_EQ(run(empty, "STATUS"), QStringList{"M"});
    EXPECT_EQ(empty.parameterFields.at(1), " Header; BSP Report ;true");
    // Field 6 holds the agent in the analysis; this report must not send it at all.
    EXPECT_EQ(empty.parameterFields.count(6), 0u);

    BspPanelValues p = panel("05/May/2026", "06/May/2026", "All");
    p.iataNo = QStringLiteral("9123");
    const BspRun ranged = bspReportRun(BspTrialTitle, p);
    // Tickets 250 and 300 fall on 5 and 6 May, while 100, 99 and 500 fall outside. Ticket 400
    // comes in through its type Other and follows them although its date is earlier, and the empty
    // string is the nominal line.
    EXPECT_EQ(run(ranged, "TICKETNO"), (QStringList{"250", "300", "400", ""}));
}

TEST_F(BspReportsTest, EachMenuEntryOpensItsReport) {
    const std::tuple<const char *, const char *, int, const char *> cases[] = {
        {"BSPReport", "BSP Reconciliation", 0, "Ticket Date"},
        {"AgentBillingAnalysis", "Agent Billing Analysis", 4, "Ticket Date"},
        {"BSPTrial", "BSP Report", 4, "Ticket No"}};
    for (const auto &[key, title, status, sortBy] : cases) {
        const BspReportKind *k = bspReportByMenuKey(QString::fromLatin1(key));
        ASSERT_TRUE(k);
        EXPECT_EQ(k->title, title);
        // The table gives list positions: 0 must select the text "Reconciled" and 4 the text
        // "All", so reordering the status items breaks this test.
        EXPECT_EQ(bspStatusItems().value(k->statusIndex), status == 0 ? "Reconciled" : "All");
        EXPECT_EQ(k->sortBy, sortBy);
    }
    // A key of another menu entry yields a null pointer, so callers have to test the result before
    // using it.
    EXPECT_FALSE(bspReportByMenuKey(QStringLiteral("TicketMaster")));
}

} // namespace
