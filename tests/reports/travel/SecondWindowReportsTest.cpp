/*
 * Checks the travel report panels in two stages. The tests that need no database fill a choice
 * struct, turn it into a print and compare the selection formula, file name and parameter texts
 * with expected strings. The tests on the fixture class insert folders, invoices and passengers
 * into the company database, then run the print or its SQL statement and read back rows, pages or
 * PDF text. Printed output is read from the report control's last preview, so each result has to
 * be taken before the next print. Query plans are examined on SQLite only.
 */
#include "TravelReportsFixture.h"
#include "core/posting/FolderTotals.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/travel/AgentCommissionReports.h"
#include "reports/travel/CommissionReports.h"
#include "reports/travel/FolderReport.h"
#include "reports/travel/HotelReports.h"
#include "reports/travel/TicketRegisterReports.h"
#include "support/BooksAgree.h"

#include <gtest/gtest.h>
#include <map>

using namespace tarvik;
using namespace tarvik::reports::travel;
namespace engine = tarvik::reports::engine;

namespace {

// Builds both halves of a date box pair, the text as typed and the date as read, from one source
// so that they can't disagree. An invalid date gives an empty text, and leaving out `to` stands
// for a period with an open end.
DatePair pair(const QDate &from, const QDate &to = {}) {
    return {from.isValid() ? from.toString("dd/MMM/yyyy") : QString(),
            to.isValid() ? to.toString("dd/MMM/yyyy") : QString(), from, to};
}
// The same day as the working date the fixture sets, and the day most test rows are dated.
const QDate May15(2026, 5, 15);

// ---- Selections: each case a formula as the panel builds it ----

struct FormulaCase {
    const char *name;
    // Held by value and built when the case is added, so changing the choice afterwards for the
    // next case leaves this one as it was.
    engine::TemplatePrint print;
    const char *formula;
    const char *file;
};

// Each block fills one panel's choice. Where a block adds two cases it goes on with the same
// choice, so the second case keeps every field that isn't set again.
std::vector<FormulaCase> formulaCases() {
    std::vector<FormulaCase> cases;
    {
        TicketRegisterChoice c;
        c.dates = pair({}, May15); // only To: no date piece
        // A To without a From is ignored for the supplier as it is for the dates, so code 9
        // appears nowhere and the whole formula is empty.
        c.supplierTo = {"Sky Air", "9"};
        cases.push_back(
            {"RegisterToOnly", ticketRegisterPrint(c), "", "CrptAirTicketRegister.rpt"});
        // A From alone is an open period and becomes >=, whereas a From alone in a code box
        // becomes an equality, as with supplier 8 below.
        c.dates = pair(May15);
        c.folderFrom = "F1";
        c.supplierFrom = {"Sun Air", "8"};
        // The choice still holds supplier 9 from the case above; it is cleared so that this case
        // has a From alone.
        c.supplierTo = {};
        cases.push_back({"RegisterFromOnly", ticketRegisterPrint(c),
                         "{AirTicketDetails.TICKDATE} >= Date(2026,05,15) AND "
                         "{AirTicketDetails.FOLDERNO} = 'F1' AND {AirTicketDetails.PRTYCODE} = 8",
                         "CrptAirTicketRegister.rpt"});
    }
    {
        // The status piece is written even when nothing is chosen, and it stays last once other
        // pieces join it.
        AirlineSalesChoice c;
        cases.push_back({"AirlineSalesEmpty", airlineSalesPrint(c), "{FolderMaster.STATUS}<>4",
                         "CrptAirlinesaleswtax.rpt"});
        // Both ends filled give an "in ... to ..." range. Airline codes are text and stand in
        // quotes; the customer code is a number and stands without them.
        c.airlineFrom = {"British", "BA"};
        c.airlineTo = {"Lufthansa", "LH"};
        c.customerFrom = {"Ann", "7001"};
        cases.push_back({"AirlineSalesRanges", airlineSalesPrint(c),
                         "{AirTicketDetails.AIRLINE} in 'BA' to 'LH' AND {FolderMaster.PRTYCODE} = "
                         "7001 AND {FolderMaster.STATUS}<>4",
                         "CrptAirlinesaleswtax.rpt"});
    }
    {
        // The type text is left empty here, and the print then uses the supplier view and the
        // supplier file.
        TopPartiesChoice c;
        c.dates = pair({2026, 4, 1}, {2027, 3, 31});
        cases.push_back({"TopSuppliersAtLoad", topPartiesPrint(c),
                         "{QTOPSupp.VRDATE} in Date(2026,04,01) to Date(2027,03,31)",
                         "CrptQTOPSupp.rpt"});
    }
    {
        GuestListChoice c;
        c.hotelFrom = {"Grand", "H7"};
        c.stayDates = pair(May15); // In/Out From alone: no stay piece
        // The layout number ends up in the file name: 3 gives HotelGuestList3.rpt.
        c.layout = 3;
        c.layoutText = "Guest List with Commission Details";
        cases.push_back({"GuestListHotelFromOnly", guestListPrint(c),
                         "{QHotelGuestList.HOTELLOC} = 'H7'", "HotelGuestList3.rpt"});
        c.hotelTo = {"Plaza", "H9"};
        // With both ends present the stay has to lie inside the period: arrival on or after 15 May
        // and departure on or before 20 May. The "and" within this piece is lower case while the
        // joins between pieces are upper case, and the comparison is exact.
        c.stayDates = pair(May15, {2026, 5, 20});
        cases.push_back({"GuestListRangesAndStay", guestListPrint(c),
                         "{QHotelGuestList.HOTELLOC} in 'H7' to 'H9' AND "
                         "{QHotelGuestList.DATEIN} >= Date(2026,05,15) and "
                         "{QHotelGuestList.DATEOUT} <= Date(2026,05,20)",
                         "HotelGuestList3.rpt"});
    }
    {
        // A customer name typed without a pick carries no code and adds nothing.
        BookingChoice c;
        c.dates = pair({}, May15);
        c.customer = {"Typed Name", ""};
        c.hotel = {"Grand", "H7"};
        // The quote in the name has to be doubled inside the quoted literal, so O'Hara is expected
        // as O''Hara.
        c.passenger = "O'Hara Ann";
        cases.push_back({"BookingTypedCustomer", bookingReportPrint(c, {}),
                         "{QHotelBookingReport.HOTELLOC} = 'H7' AND "
                         "{QHotelBookingReport.Guest} = 'O''Hara Ann'",
                         "HotelBookingReport.rpt"});
    }
    {
        // The date piece comes before the project piece, and the project code is quoted as text.
        InventoryStatusChoice c;
        c.dates = pair(May15);
        c.project = {"Summer", "P1"};
        cases.push_back({"InventoryStatus", inventoryStatusPrint(c),
                         "{QHotelInvStatus.RBDate} >= Date(2026,05,15) AND {QHotelInvStatus.PID} = "
                         "'P1'",
                         "HotelInventoryStatus.rpt"});
    }
    return cases;
}

// The strings are compared character for character, so spacing and the order of the pieces count.
// The checks don't stop at a failure, and the case name tells which panel differs.
TEST(SecondWindowSelections, EachPanelWritesItsPiecesInOrder) {
    for (const FormulaCase &c : formulaCases()) {
        EXPECT_EQ(c.print.selectionFormula, c.formula) << c.name;
        EXPECT_EQ(c.print.fileName, c.file) << c.name;
    }
}

// The type text decides both the plural in the heading and the file. The record count goes through
// a number: "10" stays 10, while "many" can't be read as one and becomes 0. Parameters are held as
// text of the form "name; value ;true", including the blanks around the value.
TEST(SecondWindowSelections, TopListHeadingFollowsTheTypeAndTheNumberGoesAsTyped) {
    TopPartiesChoice c;
    c.records = "10";
    c.typeText = "Customer";
    engine::TemplatePrint p = topPartiesPrint(c);
    EXPECT_EQ(p.parameterFields.at(2), " Header; TOP 10 CUSTOMERS ;true");
    EXPECT_EQ(p.parameterFields.at(3), " NOR; 10 ;true");
    EXPECT_EQ(p.fileName, "CrptQTOPCust.rpt");
    c.records = "many";
    c.typeText = "Supplier";
    p = topPartiesPrint(c);
    EXPECT_EQ(p.parameterFields.at(2), " Header; TOP 0 SUPPLIERS ;true");
    // Without dates there is nothing to select by, so the formula is empty.
    EXPECT_EQ(p.selectionFormula, "");
}

// The tag of a run: the node's, "woCC" when the charges are shown and unticked, and for the
// sales summary "Sum" in the file only.
TEST(SecondWindowSelections, AgentReportsDeriveViewAndFileFromTheNodeAndTheBoxes) {
    // Some rows tick boxes that are not shown, to prove that a hidden tick has no effect: the
    // first has the summary ticked but hidden and its file gets no "Sum". The product rows with a
    // summary tick show that this report has no summary file even when the box is visible.
    struct Case {
        bool product;
        const char *nodeTag;
        bool ccShown, ccTicked, summaryTicked;
        // The view name goes into the formula and the file name picks the template. Profit with
        // the charges shown but unticked reads QAgentSCProfitwoCC4; ticking the summary as well
        // leaves that view alone and only lengthens the file name to
        // CrptAgentSalesCommProfitwoCCSum.rpt.
        const char *view, *file;
    } cases[] = {
        {false, "", false, true, true, "QAgentSC4", "CrptAgentSalesComm.rpt"},
        {false, "Profit", true, true, false, "QAgentSCProfit4", "CrptAgentSalesCommProfit.rpt"},
        {false, "Profit", true, false, false, "QAgentSCProfitwoCC4",
         "CrptAgentSalesCommProfitwoCC.rpt"},
        {false, "Profit", true, true, true, "QAgentSCProfit4", "CrptAgentSalesCommProfitSum.rpt"},
        {false, "Profit", true, false, true, "QAgentSCProfitwoCC4",
         "CrptAgentSalesCommProfitwoCCSum.rpt"},
        {true, "", false, true, true, "QAgentPC4", "CrptAgentProductComm.rpt"},
        {true, "Profit", true, true, true, "QAgentPCProfit4", "CrptAgentProductCommProfit.rpt"},
        {true, "Profit", true, false, true, "QAgentPCProfitwoCC4",
         "CrptAgentProductCommProfitwoCC.rpt"},
    };
    for (const Case &k : cases) {
        AgentChoice c;
        c.product = k.product;
        c.nodeTag = k.nodeTag;
        // The two boxes are shown or hidden together, so one column of the table drives both.
        c.ccShown = c.summaryShown = k.ccShown;
        c.ccTicked = k.ccTicked;
        c.summaryTicked = k.summaryTicked;
        c.dates = pair(May15, May15);
        c.customerTo = {"Ann", "7001"}; // a To without a From adds nothing
        c.agent = "O'Neil";
        const auto p = agentCommissionPrint(c);
        // The print is optional, so it has to be checked before the lines below read through it.
        ASSERT_TRUE(p) << k.file;
        // Both %1 marks take the same view name. The blank after the agent's name belongs to the
        // expected text.
        EXPECT_EQ(p->selectionFormula,
                  QStringLiteral("{%1.INVDATE} in Date(2026,05,15) to Date(2026,05,15) AND "
                                 "{%1.BOOKEDBY} = 'O''Neil' ")
                      .arg(k.view))
            << k.file;
        EXPECT_EQ(p->fileName, k.file);
    }
    // A choice with neither dates nor any other condition gives no print at all, rather than one
    // over every row.
    AgentChoice empty;
    EXPECT_FALSE(agentCommissionPrint(empty));
}

// The heading decides which boxes count. One choice is used for both halves, so values left from
// the first half show whether the second heading picks them up or drops them.
TEST(SecondWindowSelections, CommissionReportsByHeadingIgnoreTheHiddenDocumentBox) {
    CommissionChoice c;
    c.heading = "Request for Commission";
    c.dates = pair(May15, May15);
    c.documentNo = "12"; // typed under another heading, hidden now
    c.statusText = "Not Reconciled";
    c.supplier = {"Sky Air", "8"};
    auto p = commissionPrint(c);
    ASSERT_TRUE(p);
    // "Not Reconciled" is translated to status 'GR'. The typed document number 12 is missing from
    // the formula, and its parameter is sent empty.
    EXPECT_EQ(p->selectionFormula, "{QTRCOM200.FIDATE} in Date(2026,05,15) to Date(2026,05,15) AND "
                                   "{QTRCOM200.Status}='GR' AND{QEL0002.PRTYCODE} = 8");
    EXPECT_EQ(p->parameterFields.at(1), " DocNo;  ;true");
    EXPECT_EQ(p->parameterFields.at(7), " Scode; 8 ;true");
    EXPECT_EQ(p->fileName, "CrptReqForCommission.rpt");

    // Under this heading the document number still held in the choice takes effect and gives DOCNO
    // = 12. The supplier is still held too, but now adds neither a formula piece nor parameter 7.
    c.heading = "Travel Commission Report";
    c.statusText = "Holded";
    c.invoiceNo = "0"; // no number: no piece
    p = commissionPrint(c);
    // "Holded" tests two columns: SELC for the hold itself and Status to leave out 'D'.
    EXPECT_EQ(p->selectionFormula,
              "{QTRCOM200.FIDATE} in Date(2026,05,15) to Date(2026,05,15) AND "
              "{QTRCOM200.DOCNO} = 12  AND {QTRCOM200.SELC}='H' AND {QTRCOM200.Status}<>'D'");
    EXPECT_EQ(p->parameterFields.count(7), 0u);
    EXPECT_EQ(p->fileName, "CrptTravelCommission.rpt");
}

// The folder condition has two forms: legacy() writes the dates into the text, month first, while
// the statement that is run keeps ? marks and carries its values separately. The cancelled
// folders, status 4, are left out by default.
TEST(SecondWindowSelections, FolderQueryWithTheDefaultsAndItsFourteenParameters) {
    FolderChoice c;
    c.kind = FolderReportKind::Query;
    c.dates = test::dates(May15, May15);
    EXPECT_EQ(folderCondition(c).legacy(),
              "([FolderMaster].[FOLDERDATE] Between '05/15/2026' And '05/15/2026')  AND "
              "([FolderMaster].[STATUS] <> 4)");
    // Only the From boxes are filled, so each becomes an equality on the folder's price lines,
    // product before supplier, and the suppTo parameter is sent empty.
    c.supplierFrom = {"Sky Air", 8};
    c.productFrom = {"Hotel", 2};
    const auto p = folderReportPrint(c);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->fileName, "crptFolderQuery.rpt");
    EXPECT_EQ(p->parameterFields.size(), 14u);
    EXPECT_EQ(p->parameterFields.at(13), "suppFrom; Sky Air ;true");
    EXPECT_EQ(p->parameterFields.at(14), "suppTo;  ;true");
    ASSERT_TRUE(p->statement);
    EXPECT_TRUE(p->statement->sql.contains("(FolderPriceDetails.PMCODE = ?) AND "
                                           "(FolderPriceDetails.SUPPPRTYCODE = ?)"))
        << p->statement->sql.toStdString();

    // Status "Cancelled" asks for the cancelled folders even with "Include Cancelled" unticked.
    c.status = 4;
    EXPECT_FALSE(folderCondition(c).sql().contains("<> 4"));
    // Starting over drops the dates, and including the cancelled folders removes the last default
    // condition. With no condition left there is no print.
    c = {};
    c.kind = FolderReportKind::Query;
    c.includeCancelled = true;
    EXPECT_FALSE(folderReportPrint(c));
}

// ---- Running the templates over the views ----

class SecondWindowReportsTest : public test::TravelReportsTest {
protected:
    // Adds an invoice dated 15 May in the year 2026. Amounts are passed as text and converted by
    // m(). The folder comes first among the arguments but second among the columns, so the bound
    // values are in a different order from the parameters.
    void invoice(const char *folder, qint64 no, qint64 customer, const char *net,
                 const char *returned = "0") {
        company().exec("INSERT INTO Invoice (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, NETAMOUNT, "
                       "RETURNAMT, YEARID) VALUES (?, ?, ?, ?, ?, ?, '2026')",
                       {no, folder, May15, customer, m(net).toVariant(), m(returned).toVariant()});
    }
};

// Folder H1 is invoiced 600.00 and 400.00 with 200.00 returned, which makes 800.00 due; 300.00 is
// already paid, so the balance is 500.00.
TEST_F(SecondWindowReportsTest, BookingMoneyIsInvoicedNetLessReturnsLessPaid) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    folder("H1", May15, 7001, "Ann Travel", 2);
    folder("H2", May15, 7001, "Ann Travel", 1);
    company().exec("UPDATE FolderMaster SET ALREADYPAID = 300 WHERE FOLDERNO = 'H1'");
    invoice("H1", 1, 7001, "600.00");
    invoice("H1", 2, 7001, "400.00", "200.00");
    company().exec("INSERT INTO HotelDetails (FOLDERNO, HOTELLOC, HOTELNAME, TYPE, Guest, "
                   "DATEIN, DATEOUT) VALUES ('H1', 'HT1', 'Grand', 'DBL', 'Ann Lee', ?, ?)",
                   {May15, QDate(2026, 5, 17)});
    company().exec("INSERT INTO HOTELTRANS (FOLDERNO, ROOMDATE, ROOMS, TOTLC) VALUES ('H1', ?, 1, "
                   "80)",
                   {May15});

    // The amounts are read first and handed to the print, which passes them on as parameters 9 to
    // 11.
    const FolderMoney money = folderMoney(company(), "H1");
    BookingChoice c;
    c.folder = "H1";
    const engine::TemplatePrint p = bookingReportPrint(c, money);
    EXPECT_EQ(p.parameterFields.at(9), " AmountDue; 800.00 ;true");
    EXPECT_EQ(p.parameterFields.at(10), " AmountPaid; 300.00 ;true");
    EXPECT_EQ(p.parameterFields.at(11), " Balance; 500.00 ;true");
    EXPECT_EQ(p.parameterFields.at(8), " Status;   ;true");
    // The PDF text is taken from the preview this print leaves behind, so going on after a failed
    // print would have nothing to read.
    ASSERT_TRUE(engine::printTemplate(p)) << responder.lastText().toStdString();
    const QString text = pdfText();
    EXPECT_TRUE(text.contains("500.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("Ann Lee"));

    // A folder without invoices and a folder that doesn't exist both give zero amounts instead of
    // an error.
    EXPECT_EQ(folderMoney(company(), "H2").amountDue.toString(2), "0.00");
    EXPECT_EQ(folderMoney(company(), "H2").balance.toString(2), "0.00");
    EXPECT_EQ(folderMoney(company(), "NOPE").amountPaid.toString(2), "0.00");
}

// Each folder's row names the passenger the PassengerKey view names: the first by last name, then
// first name, blank names counting as empty; a folder without passengers has none.
TEST_F(SecondWindowReportsTest, FolderQueryNamesEachFoldersLeadPassenger) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    for (const char *no : {"P1", "P2", "P3"}) {
        folder(no, May15, 7001, "Ann Travel", 2);
        item(no, 1, "Flight", 7001, "100.00");
    }
    // A nullptr is stored as NULL. In P1 three passengers share the last name Adams, and the one
    // without a first name comes first, ahead of Al and Bob. In P3 the missing last name puts Cy
    // ahead of Brown. P2 has no passengers.
    const char *passengers[][3] = {{"P1", "Young", "Zed"}, {"P1", "Adams", "Bob"},
                                   {"P1", "Adams", "Al"},  {"P1", "Adams", nullptr},
                                   {"P3", nullptr, "Cy"},  {"P3", "Brown", "Di"}};
    for (const auto &p : passengers)
        company().exec(
            "INSERT INTO PassengerMaster (FOLDERNO, LASTNAME, FIRSTNAME) VALUES (?, ?, "
            "?)",
            {p[0], p[1] ? QVariant(p[1]) : QVariant(), p[2] ? QVariant(p[2]) : QVariant()});
    FolderChoice c;
    c.kind = FolderReportKind::Query;
    c.dates = test::dates(May15, May15);
    const auto p = folderReportPrint(c);
    ASSERT_TRUE(p && p->statement);
    std::map<QString, QString> named, byView;
    qint64 rows = 0;
    company().forEach(p->statement->sql, p->statement->values, [&](const platform::Row &r) {
        ++rows;
        // A NULL last name in the result means that the folder has no passenger, shown here as
        // "-". A passenger stored without a last name arrives with an empty text instead, which is
        // why P3 is expected as "/Cy" and not "-".
        named[r.text("FOLDERNO")] =
            r.isNull("LASTNAME") ? QStringLiteral("-")
                                 : r.text("LASTNAME") + QLatin1Char('/') + r.text("FIRSTNAME");
        return true;
    });
    // The same names read straight from the view, so that the query's own way of finding the lead
    // passenger can't drift away from it.
    company().forEach("SELECT FOLDERNO, LASTNAME, FIRSTNAME FROM PassengerKey", {},
                      [&](const platform::Row &r) {
                          byView[r.text("FOLDERNO")] =
                              r.text("LASTNAME") + QLatin1Char('/') + r.text("FIRSTNAME");
                          return true;
                      });
    const std::map<QString, QString> expected{{"P1", "Adams/"}, {"P2", "-"}, {"P3", "/Cy"}};
    EXPECT_EQ(named, expected);
    EXPECT_EQ(byView["P1"], named["P1"]);
    EXPECT_EQ(byView["P3"], named["P3"]);
    // A print counts the rows without their passengers: one row a folder still.
    EXPECT_EQ(company().scalar(p->statement->countSql, p->statement->values).toLongLong(), rows);
    EXPECT_EQ(rows, 3);
}

// The folder query lists the period's folders in number order as it walks them, the date and
// status tested on the index entries, so its first page waits for no sort (plan looked at on
// SQLite). Folder numbers run against the dates; one folder is outside, one cancelled.
TEST_F(SecondWindowReportsTest, FolderQueryWalksTheFoldersInNumberOrder) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    // By number the expected folders are Q0, Q1, Q3; by date they would be Q3, Q0, Q1, so a list
    // in date order can't pass. Q4 is dated in June and Q2 has the cancelled status 4.
    const struct {
        const char *no;
        QDate date;
        int status;
    } folders[] = {{"Q3", {2026, 5, 2}, 2},
                   {"Q1", {2026, 5, 30}, 2},
                   {"Q4", {2026, 6, 1}, 2},
                   {"Q2", {2026, 5, 15}, 4},
                   {"Q0", {2026, 5, 20}, 1}};
    for (const auto &f : folders) {
        folder(f.no, f.date, 7001, "Ann Travel", f.status);
        item(f.no, 1, "Flight", 7001, "100.00", f.date);
    }
    FolderChoice c;
    c.kind = FolderReportKind::Query;
    c.dates = test::dates(QDate(2026, 5, 1), QDate(2026, 5, 31));
    const auto p = folderReportPrint(c);
    ASSERT_TRUE(p && p->statement);
    QStringList numbers;
    company().forEach(p->statement->sql, p->statement->values, [&](const platform::Row &r) {
        numbers << r.text("FOLDERNO");
        return true;
    });
    EXPECT_EQ(numbers, QStringList({"Q0", "Q1", "Q3"}));
    // On PostgreSQL the plan is empty and this loop does nothing. SQLite reports a sort as a TEMP
    // B-TREE step.
    for (const QString &step : sqlitePlan(p->statement->sql, p->statement->values)) {
        EXPECT_FALSE(step.contains("TEMP B-TREE")) << step.toStdString();
        // The blank after the name matches the table itself and not the index whose name starts
        // the same way.
        if (step.contains("FolderMaster "))
            EXPECT_TRUE(step.contains("FolderMaster_FOLDERNO_DATE")) << step.toStdString();
    }
}

TEST_F(SecondWindowReportsTest, TopCustomersListsTheFirstTenByFallingSales) {
    TARVIK_REQUIRE_DATABASE();
    // Twelve customers with sales of 100 up to 1200. The names are padded to two digits so that
    // searching for one can't match the start of another.
    for (int i = 1; i <= 12; ++i) {
        const qint64 code = 7000 + i;
        addParty(code, QStringLiteral("C%1").arg(i),
                 QStringLiteral("Customer %1").arg(i, 2, 10, QChar('0')), 0, 2);
        // The temporary byte array lives until the end of the whole statement, so the pointer into
        // it is good for the duration of the call.
        folder(QByteArray::number(i).constData(), May15, code, "x", 2);
        // Sales grow with the number; customer 12's second invoice falls outside the year.
        invoice(QByteArray::number(i).constData(), i, code,
                QByteArray::number(i * 100).constData());
    }
    // Invoice 1 is the only one of customer 01, and this date lies after the period's end on 31
    // March 2027, so that customer has no sales to list. Eleven customers remain for ten places,
    // and customer 02 with 200 drops off the end.
    company().exec("UPDATE Invoice SET INVDATE = ? WHERE INVOICENO = 1", {QDate(2027, 5, 1)});
    TopPartiesChoice c;
    c.dates = pair({2026, 4, 1}, {2027, 3, 31});
    c.records = "10";
    c.typeText = "Customer";
    ASSERT_TRUE(engine::printTemplate(topPartiesPrint(c))) << responder.lastText().toStdString();
    const QString text = pdfText();
    EXPECT_TRUE(text.contains("TOP 10 CUSTOMERS")) << text.toStdString();
    // A missing name gives position -1, which is never greater than `last`, so the check below
    // fails for an absent customer as well as for one out of order.
    int last = -1;
    for (int i = 12; i >= 3; --i) {
        const int at = text.indexOf(QStringLiteral("Customer %1").arg(i, 2, 10, QChar('0')));
        EXPECT_GT(at, last) << i;
        last = at;
    }
    EXPECT_FALSE(text.contains("Customer 02"));
    EXPECT_FALSE(text.contains("Customer 01"));
}

// The profit summary prints a row per booker, totalled in the database from the folders walked in
// booker order (no sort of the period's lines on SQLite); a commission on whole amounts keeps its
// cents.
TEST_F(SecondWindowReportsTest, AgentProfitSummaryTotalsEachBookerWithTheCentsOfItsCommission) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    // Commission rates in percent per booker. For admin, F1 earns 10 and 15, and 5 % of 25.00 is
    // 1.25; for sue, 10 % of 3.00 is 0.30. Both would lose their cents if the result took the
    // scale of the whole amounts they come from.
    company().exec("INSERT INTO COMM100 (ACID, \"User\", Commission) VALUES (1, 'admin', 5), "
                   "(2, 'sue', 10)");
    folder("F1", May15, 7001, "Ann Travel", 2, "London", "admin");
    folder("F2", May15, 7001, "Ann Travel", 2, "London", "sue");
    folder("F3", May15, 7001, "Ann Travel", 2, "London", "admin");
    const struct {
        const char *folder;
        int item;
        QDate date;
        const char *sell, *buy;
    } lines[] = {{"F1", 1, May15, "100", "90"},
                 {"F1", 2, May15, "200", "185"},
                 {"F2", 1, May15, "50", "47"},
                 {"F3", 1, QDate(2026, 6, 1), "1000", "1"}}; // outside the dates
    for (const auto &l : lines)
        company().exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, ITEMNO, INVDATE, PMCODE, "
                       "SELLAMT, BUYAMT, CREDITAMT) VALUES (1, ?, ?, ?, 1, ?, ?, 0)",
                       {l.folder, l.item, l.date, m(l.sell).toVariant(), m(l.buy).toVariant()});
    const bool sqlite = company().backend() == platform::Backend::Sqlite;
    // SQLite's planner chooses by the statistics ANALYZE gathers, so the tables are analysed after
    // the rows are in and before the plan is taken.
    for (const char *table : {"FolderMaster", "InvoiceDetails"})
        if (sqlite)
            company().exec(QStringLiteral("ANALYZE ") + table);
    QStringList plan;
    // Listens to the statements the print itself runs and asks SQLite for the plan of those
    // reading the view. The EXPLAIN goes through the same connection, so without the test on its
    // first word the observer would answer its own query again and again.
    company().observeStatements([&](const QString &sql, const QVariantList &params) {
        if (sqlite && sql.contains("QAgentSCProfit4") && !sql.startsWith("EXPLAIN"))
            for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params))
                plan << r.text("detail");
    });
    AgentChoice c;
    c.nodeTag = "Profit";
    c.ccShown = c.summaryShown = true;
    c.dates = pair(QDate(2026, 5, 1), QDate(2026, 5, 31));
    const auto p = agentCommissionPrint(c);
    ASSERT_TRUE(p);
    ASSERT_TRUE(engine::printTemplate(*p)) << responder.lastText().toStdString();
    // The observer holds a reference to the local `plan`, so it is taken off as soon as the print
    // is done.
    company().observeStatements({});
    QStringList rows;
    for (const engine::ReportPage &page : engine::reportControl().lastPreview()->report().pages)
        for (const QString &line : engine::pageLines(page))
            if (line.contains(".00") || line.contains(".50") || line.contains(".30"))
                rows << line;
    const QStringList expected{"admin | 300.00 | 25.00 | 1.25", "sue | 50.00 | 3.00 | 0.30",
                               "350.00 | 28.00 | 1.55"};
    EXPECT_EQ(rows, expected) << rows.join('\n').toStdString();
    // A COVERING INDEX step is answered from the index entries alone, without fetching the table's
    // rows.
    for (const QString &step : plan) {
        EXPECT_FALSE(step.contains("TEMP B-TREE")) << step.toStdString();
        if (step.contains(" I "))
            EXPECT_TRUE(step.contains("COVERING INDEX")) << step.toStdString();
    }
    // Makes sure that a plan was really caught on SQLite; with an empty one the loop above would
    // pass without checking anything.
    EXPECT_EQ(plan.isEmpty(), !sqlite);
}

// The profit summary of any period reads the bookers' running rows, its whole months from the
// month rows and its other days from the day rows, and prints what the lines print for either
// layout: bookers with and without a commission scheme, a folder without a booker, card charges,
// periods starting or ending mid-month, one day, across the year end.
TEST_F(SecondWindowReportsTest, AgentProfitSummaryFromTheRunningRowsPrintsWhatTheLinesPrint) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    // Only admin and sue have a rate. bob is left out on purpose, as a booker without a scheme.
    company().exec("INSERT INTO COMM100 (ACID, \"User\", Commission) VALUES (1, 'admin', 5), "
                   "(2, 'sue', 12)");
    folder("F1", May15, 7001, "Ann Travel", 2, "London", "admin");
    folder("F2", May15, 7001, "Ann Travel", 2, "London", "sue");
    folder("F3", May15, 7001, "Ann Travel", 2, "London", "bob");
    folder("F4", May15, 7001, "Ann Travel", 2);
    // The folder helper fills in admin when no user is given, so the booker has to be removed
    // afterwards.
    company().exec("UPDATE FolderMaster SET BOOKEDBY = NULL WHERE FOLDERNO = 'F4'");
    const struct {
        const char *folder;
        int item;
        QDate date;
        // The card charge counts towards the profit: sue's line of 31 May gives 50.00 - 47.00 +
        // 0.75 = 3.75. The last line sells below its cost, so a negative profit is covered as
        // well.
        const char *sell, *buy, *card;
    } lines[] = {{"F1", 1, {2026, 4, 20}, "100.10", "90.05", "1.50"},
                 {"F1", 2, {2026, 5, 3}, "200.00", "185.25", "0"},
                 {"F1", 3, {2026, 6, 30}, "80.33", "70.00", "2.25"},
                 {"F2", 1, {2026, 5, 31}, "50.00", "47.00", "0.75"},
                 {"F2", 2, {2026, 6, 10}, "333.33", "300.00", "0"},
                 {"F2", 3, {2026, 7, 1}, "10.00", "9.99", "0"},
                 {"F3", 1, May15, "70.00", "60.00", "0"},
                 {"F4", 1, {2026, 6, 1}, "25.00", "20.00", "1.00"},
                 {"F1", 4, {2026, 12, 31}, "40.40", "30.00", "0.60"},
                 {"F2", 4, {2027, 1, 5}, "60.00", "45.55", "0"},
                 {"F4", 2, {2026, 12, 20}, "15.00", "17.25", "0"}};
    for (const auto &l : lines)
        company().exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, ITEMNO, INVDATE, PMCODE, "
                       "SELLAMT, BUYAMT, CREDITAMT) VALUES (1, ?, ?, ?, 1, ?, ?, ?)",
                       {l.folder, l.item, l.date, m(l.sell).toVariant(), m(l.buy).toVariant(),
                        m(l.card).toVariant()});
    // The lines were inserted directly, so the running rows have to be brought up to date here,
    // after the last insert and before anything is printed from them.
    core::refreshFolderTotals(company(), QStringList{"F1", "F2", "F3", "F4"}); // as the saves do
    // In 15 April to 1 July, May and June are whole months, while 15 to 30 April and 1 July are
    // single days, each with a line of its own. From 10 November to 20 January only December is
    // whole. The period 2 to 30 May holds no whole month and must leave out sue's line of the
    // 31st.
    const struct {
        const char *name;
        DatePair dates;
        const char *agent;
        TaggedBox customer;
        // Choosing a customer takes the print off the running rows.
        bool running;       // else the lines, through the template
        // Comparing two prints can't show an error they share, so one row is fixed by hand: 12 %
        // of 37.08 is 4.4496, printed as 4.45.
        const char *sueRow; // sue's printed row, where the case pins it
    } cases[] = {
        {"whole months",
         pair({2026, 5, 1}, {2026, 6, 30}),
         "",
         {},
         true,
         "sue | 383.33 | 37.08 | 4.45"},
        {"days on both sides", pair({2026, 4, 15}, {2026, 7, 1}), "", {}, true, nullptr},
        {"one booker", pair({2026, 4, 15}, {2026, 7, 1}), "sue", {}, true, nullptr},
        {"within a month", pair({2026, 5, 2}, {2026, 5, 30}), "", {}, true, nullptr},
        {"mid-month to mid-month", pair({2026, 5, 15}, {2026, 6, 10}), "", {}, true, nullptr},
        {"one day", pair(May15, May15), "", {}, true, nullptr},
        {"one day of one booker", pair({2026, 6, 10}, {2026, 6, 10}), "sue", {}, true, nullptr},
        {"across the year end", pair({2026, 12, 20}, {2027, 1, 5}), "", {}, true, nullptr},
        {"a whole month and the year end",
         pair({2026, 11, 10}, {2027, 1, 20}),
         "",
         {},
         true,
         nullptr},
        {"a customer", pair({2026, 5, 1}, {2026, 6, 30}), "", {"Ann", "7001"}, false, nullptr},
    };
    // Every period runs with and without the card charges, since the two read different profit
    // figures.
    for (bool cards : {true, false})
        for (const auto &k : cases) {
            AgentChoice c;
            c.nodeTag = "Profit";
            c.ccShown = c.summaryShown = true;
            c.ccTicked = cards;
            c.dates = k.dates;
            c.agent = k.agent;
            c.customerFrom = k.customer;
            // The same choice goes down both routes, and apart from where the rows come from the
            // two prints must be alike, starting with the template file.
            const auto p = agentSummaryPrint(c);
            const auto fromLines = agentCommissionPrint(c);
            ASSERT_TRUE(p && fromLines) << k.name;
            EXPECT_EQ(p->fileName, fromLines->fileName);
            // Whether a print brings its own statement tells which route it took; without this
            // check a silent return to the lines would still print equal text.
            EXPECT_EQ(p->statement.has_value(), k.running) << k.name;
            if (p->statement) {
                EXPECT_FALSE(p->statement->sql.contains("QAgentSC")) << k.name;
                // Each span of days is found from the day rows' key, never by reading them all.
                if (company().backend() == platform::Backend::Sqlite) {
                    // Adds one for each plan step that searches AgentDays. SQLite calls a full
                    // read SCAN, so a span that isn't found by key leaves this count below the
                    // number of times the statement reads the table.
                    qsizetype searched = 0;
                    for (const platform::Row &r : company().rows(
                             "EXPLAIN QUERY PLAN " + p->statement->sql, p->statement->values))
                        searched += r.text("detail").startsWith("SEARCH") &&
                                    r.text("detail").contains("AgentDays");
                    EXPECT_EQ(searched, p->statement->sql.count("FROM AgentDays")) << k.name;
                }
            }
            ASSERT_TRUE(engine::printTemplate(*p)) << responder.lastText().toStdString();
            // Copied before the second print, because printedText() reads whichever preview came
            // last.
            const QString text = printedText();
            ASSERT_TRUE(engine::printTemplate(*fromLines)) << responder.lastText().toStdString();
            EXPECT_EQ(text.toStdString(), printedText().toStdString())
                << k.name << (cards ? "" : " woCC");
            // The fixed row includes the 0.75 card charge, so it holds only for the run with the
            // charges.
            if (k.sueRow && cards) { // sue in May and June: 3.75 + 33.33 at 12 %
                QStringList rows;
                for (const engine::ReportPage &page :
                     engine::reportControl().lastPreview()->report().pages)
                    rows << engine::pageLines(page);
                EXPECT_TRUE(rows.contains(k.sueRow)) << text.toStdString();
            }
        }
    test::expectBooksAgree(company(), year);
}

// Every template of the window runs over its views, with nothing chosen.
TEST_F(SecondWindowReportsTest, EveryTemplateRunsOverItsViews) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    folder("F1", May15, 7001, "Ann Travel", 2);
    item("F1", 1, "Flight", 7001, "100.00", May15);
    std::vector<engine::TemplatePrint> prints;
    prints.push_back(ticketRegisterPrint({}));
    prints.push_back(airlineSalesPrint({}));
    prints.push_back(topPartiesPrint({}));
    for (int layout = 0; layout < 4; ++layout) {
        GuestListChoice g;
        g.layout = layout;
        prints.push_back(guestListPrint(g));
    }
    prints.push_back(bookingReportPrint({}, {}));
    prints.push_back(inventoryStatusPrint({}));
    for (const char *heading :
         {"Travel Commission Report", "Travel Commission Invoice", "Request for Commission"}) {
        CommissionChoice c;
        c.heading = heading;
        // Gives the choice a condition of its own, as the optional print is used below without a
        // check.
        c.invoiceNo = "5";
        prints.push_back(*commissionPrint(c));
    }
    for (bool product : {false, true})
        for (const char *tag : {"", "Profit"})
            for (bool cc : {true, false})
                for (bool summary : {true, false}) {
                    AgentChoice a;
                    a.product = product;
                    a.nodeTag = tag;
                    // The charges and summary boxes exist for the Profit reports only, so for the
                    // plain tag the two inner loops repeat the same print with hidden ticks.
                    a.ccShown = a.summaryShown = QString(tag) == "Profit";
                    a.ccTicked = cc;
                    a.summaryTicked = summary;
                    // An agent alone is enough to get a print; an entirely empty choice gives
                    // none, and reading through it here would be undefined.
                    a.agent = "admin";
                    prints.push_back(*agentCommissionPrint(a));
                }
    FolderChoice f;
    f.kind = FolderReportKind::Query;
    f.dates = test::dates(May15, May15);
    // Has to stay last in the list, because the closing check looks for this report's item in the
    // last preview.
    prints.push_back(*folderReportPrint(f));
    // A failed print doesn't end the loop, so one run names all the templates that don't work,
    // each with the last message shown.
    for (const engine::TemplatePrint &p : prints) {
        EXPECT_TRUE(engine::printTemplate(p))
            << p.fileName.toStdString() << ": " << responder.lastText().toStdString();
    }
    EXPECT_TRUE(printedText().contains("Flight")) << printedText().toStdString();
}

} // namespace
