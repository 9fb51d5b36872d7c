// The folder window's header, notes, history and Cancel, without widgets: what choosing a
// customer, a booked-by user or an arrival point fills, the charges a customer brings, the canned
// messages and what Cancel does to a new or a stored folder.
#include "core/session/MessageCatalogue.h"
#include "platform/Messages.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "travel/folder/FolderWindow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using platform::Answer;

namespace {

// Builds the window from a context filled by hand, so a test controls the user, both dates and the
// answer to each rights question.
class FolderHeaderTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        system().exec(
            QStringLiteral("INSERT INTO PROFITCENTRE (PCID, PCNAME) VALUES ('PC1', 'Centre')"));
        system().exec(QStringLiteral("INSERT INTO BRANCH (BRID, BRNAME, PCID) VALUES "
                                     "('LON', 'London', 'PC1')"));
        // User 7 leads to branch LON and through it to profit centre PC1, while user 8 has no
        // branch. The booked-by test walks this chain.
        system().exec(QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD, BRID) VALUES "
                                     "(7, 'ann', 'x', 'LON'), (8, 'bob', 'x', NULL)"));
        addParty(12, QStringLiteral("ACME"), QStringLiteral("Acme Travel"), 0, 2);
        addParty(13, QStringLiteral("BETA"), QStringLiteral("Beta Tours"), 0, 2);
        addParty(40, QStringLiteral("AIRCO"), QStringLiteral("Air Charges Ltd"), 1, 3);
        // PRTYADD2 is left empty to show that an empty part makes no blank line in the address.
        // ActiveAddrType starts as NULL, which selects the PRTYADD1 address; 'P' selects the one
        // from PRTYADD1P.
        company().exec(QStringLiteral(
            "UPDATE QEL0002 SET PRTYADD1 = 'High St 1', PRTYADD2 = '', PRTYPOSTALB = 'AB1', "
            "PRTYADD1P = 'Home Rd 2', PRTYPHONE = '0100', PRTYEMAIL = 'a@acme', PRTYFAX = '0199', "
            "ActiveAddrType = NULL WHERE PRTYCODE = 12"));
        FolderWindowContext c;
        c.company = company();
        c.system = system();
        c.year = year;
        c.userId = 7;
        c.workingDate = QDate(2026, 5, 10);
        // One day after the working date, so a result shows which of the two dates it used; the
        // alert in the history test gets 11 May, the value from here.
        c.today = [] { return QDate(2026, 5, 11); };
        // Records each module id asked for and reads rightGranted at the time of the call, so a
        // test can change the answer after the window is built.
        c.checkRight = [this](const QString &moduleId) {
            rightsAsked << moduleId;
            return rightGranted;
        };
        window = std::make_unique<FolderWindow>(c);
    }

    std::unique_ptr<FolderWindow> window;
    QStringList rightsAsked;
    bool rightGranted = true;
};

TEST_F(FolderHeaderTest, ACustomerFillsItsNameAndTheAddressOfItsActiveType) {
    TARVIK_REQUIRE_DATABASE();
    window->SetFolderForm();
    window->setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
    EXPECT_EQ(window->box(QStringLiteral("txtCustomerName")), QStringLiteral("Acme Travel"));
    EXPECT_EQ(window->box(QStringLiteral("txtPartyUserCode")), QStringLiteral("ACME"));
    EXPECT_EQ(window->box(QStringLiteral("txtAddress")),
              QStringLiteral("High St 1\r\nAB1\r\n0100\r\na@acme\r\n0199"));

    company().exec(QStringLiteral("UPDATE QEL0002 SET ActiveAddrType = 'P' WHERE PRTYCODE = 12"));
    // Emptying the box first makes the second 12 a real change, which has the party row read again
    // with its new address type.
    window->setBox(QStringLiteral("txtPartyCode"), QString());
    window->setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
    EXPECT_EQ(window->box(QStringLiteral("txtAddress")),
              QStringLiteral("Home Rd 2\r\n0100\r\na@acme\r\n0199"));

    // The pick list's return: the code as a number, then the reference takes the focus.
    QStringList focused;
    QObject::connect(window.get(), &FolderWindow::focusRequested,
                     [&](const QString &control) { focused << control; });
    // The pick carries the code both plain and padded, "13" and "00013"; the box must end up with
    // the plain form.
    window->SelectCust({QStringLiteral("Beta Tours"), QStringLiteral("BETA"), QStringLiteral("13"),
                        QStringLiteral("00013")});
    EXPECT_EQ(window->box(QStringLiteral("txtPartyCode")), QStringLiteral("13"));
    EXPECT_EQ(window->box(QStringLiteral("txtPartyUserCode")), QStringLiteral("BETA"));
    // A typed user code finds the customer too; an unknown one empties code and name.
    window->setBox(QStringLiteral("txtPartyUserCode"), QStringLiteral("ACME"));
    EXPECT_EQ(window->box(QStringLiteral("txtPartyCode")), QStringLiteral("12"));
    window->setBox(QStringLiteral("txtPartyUserCode"), QStringLiteral("NOPE"));
    EXPECT_EQ(window->box(QStringLiteral("txtPartyCode")), QString());
    EXPECT_EQ(window->box(QStringLiteral("txtCustomerName")), QString());

    company().exec(QStringLiteral(
        "INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME, URL) VALUES (1, 'PAR', 'Paris', "
        "'https://paris.example')"));
    window->SelectDest({QStringLiteral("Paris"), QStringLiteral("PAR")});
    EXPECT_EQ(window->box(QStringLiteral("txtArrivalPt")), QStringLiteral("PAR"));
    EXPECT_EQ(window->box(QStringLiteral("txtDestination")), QStringLiteral("Paris"));
    EXPECT_EQ(window->box(QStringLiteral("txtCityInfo(6)")),
              QStringLiteral("https://paris.example"));
    // Only the two picks ask for the focus: the customer pick sends it to txtPO, the destination
    // pick to DtpDate. The user codes typed in between move nothing.
    EXPECT_EQ(focused, (QStringList{QStringLiteral("txtPO"), QStringLiteral("DtpDate")}));
    // A code with no row in CityCodes comes back unchanged, not empty.
    EXPECT_EQ(window->FindCityNameFromID(QStringLiteral("XXX")), QStringLiteral("XXX"));
}

// With EnableTOVU on, the charge line comes for a customer whose ATOL is NULL, stays away for one
// with a number and for a saved folder, and is not repeated when the customer is chosen again.
TEST_F(FolderHeaderTest, ACustomerWithoutAtolBringsTheAirwaysChargesOnce) {
    TARVIK_REQUIRE_DATABASE();
    company().exec(QStringLiteral("UPDATE File SET EnableTOVU = 1"));
    company().exec(QStringLiteral("INSERT INTO QEL0002CUST (PRTYCODE, ATOL) VALUES (12, NULL), "
                                  "(13, 'T1234')"));
    company().exec(
        QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMNAME) VALUES (9, 'Airways Charge')"));
    company().exec(QStringLiteral("INSERT INTO QELTOVU (PMCODE, UNIT, QTY, PRATE, SRATE, PRTYCODE) "
                                  "VALUES (9, 'Each', 2, 10, 12, 40)"));
    window->SetFolderForm();
    window->setBox(QStringLiteral("txtPartyCode"), QStringLiteral("13"));
    EXPECT_EQ(window->GrdOthers.Grd(1, 0), QString()); // its own ATOL number: nothing

    window->setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
    const auto &g = window->GrdOthers;
    // With QTY 2, PRATE 10 and SRATE 12, 2 x 10 gives the 20.00 in columns 6 and 8, and 2 x 12 the
    // 24.00 in column 15. Columns 9 and 11 hold the name and code of party 40.
    const std::vector<std::pair<int, QString>> expected = {{0, "9"},     {1, "Airways Charge"},
                                                           {2, "Each"},  {3, "2"},
                                                           {4, "10.00"}, {5, "0"},
                                                           {6, "20.00"}, {7, "1"},
                                                           {8, "20.00"}, {9, "Air Charges Ltd"},
                                                           {11, "40"},   {12, "0"},
                                                           {15, "24.00"}};
    for (const auto &[col, text] : expected)
        EXPECT_EQ(g.Grd(1, col), text) << col;
    EXPECT_TRUE(window->chkItinerary(7));

    // Choosing the customer again (the box changes back and forth) adds no second line.
    window->setBox(QStringLiteral("txtPartyCode"), QStringLiteral("13"));
    window->setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
    EXPECT_EQ(g.Grd(2, 0), QString());

    // A saved folder takes no charges.
    window->SetFolderForm();
    // The status must be set before the customer, because the charges are added while the customer
    // box changes. SetFolderForm has emptied the grid, so an empty row 1 means that none were
    // added.
    window->setStatus(1);
    window->setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
    EXPECT_EQ(window->GrdOthers.Grd(1, 0), QString());
}

TEST_F(FolderHeaderTest, TheBookedByUserBringsBranchAndProfitCentre) {
    TARVIK_REQUIRE_DATABASE();
    window->SetFolderForm();
    EXPECT_EQ(window->box(QStringLiteral("txtBookedBy(0)")), QStringLiteral("ann"));
    EXPECT_EQ(window->box(QStringLiteral("txtBookedBy(1)")), QStringLiteral("LON"));
    EXPECT_EQ(window->box(QStringLiteral("txtCC")), QStringLiteral("PC1"));
    // Bob has no branch, so both boxes must be emptied, not left with ann's values.
    window->SelectUsers({QStringLiteral("bob"), QStringLiteral("8")});
    EXPECT_EQ(window->box(QStringLiteral("txtBookedBy(1)")), QString());
    EXPECT_EQ(window->box(QStringLiteral("txtCC")), QString());
    window->SelectBranch({QStringLiteral("London"), QStringLiteral("LON"), QStringLiteral("LON"),
                          QStringLiteral("LON")});
    EXPECT_EQ(window->box(QStringLiteral("txtCC")), QStringLiteral("PC1"));

    // "D" for another user needs the right; refused, bob keeps no branch.
    platform::ScriptedResponder boxes;
    rightGranted = false;
    EXPECT_FALSE(window->cmdBook_DefaultBranch());
    EXPECT_EQ(rightsAsked, QStringList{QStringLiteral("01.12.01.12")});
    EXPECT_TRUE(system().scalar(QStringLiteral("SELECT BRID FROM USERS WHERE UID = 8")).isNull());
    rightGranted = true;
    // Stores the branch now in the window, LON, in the USERS row of the booked-by user, bob, not
    // of the running user, ann.
    EXPECT_TRUE(window->cmdBook_DefaultBranch());
    EXPECT_EQ(
        platform::toText(system().scalar(QStringLiteral("SELECT BRID FROM USERS WHERE UID = 8"))),
        QStringLiteral("LON"));
    // One's own default branch needs no right.
    rightsAsked.clear();
    window->SelectUsers({QStringLiteral("ann"), QStringLiteral("7")});
    window->setBox(QStringLiteral("txtBookedBy(1)"), QString());
    // With the right refused, a true result shows that it was not needed for the user's own row.
    rightGranted = false;
    EXPECT_TRUE(window->cmdBook_DefaultBranch());
    EXPECT_TRUE(rightsAsked.isEmpty());
    // An emptied branch box clears the stored default, which was LON from SetUp.
    EXPECT_EQ(
        platform::toText(system().scalar(QStringLiteral("SELECT BRID FROM USERS WHERE UID = 7"))),
        QString());
}

TEST_F(FolderHeaderTest, CannedMessagesAreAddedOnceAndPicksAsOftenAsChosen) {
    TARVIK_REQUIRE_DATABASE();
    // Message 2 is inserted before message 1, so the order Visas, Passports does not follow the
    // order of insertion. Messages 3 and 4 are not defaults and wait for their condition, arrival
    // point PAR or airline BA.
    company().exec(QStringLiteral(
        "INSERT INTO CMES001 (MSGID, MSGDESCR, MESSAGE, DFAULT) VALUES (2, 'B', 'Passports', 1), "
        "(1, 'A', 'Visas', 1), (3, 'C', 'Paris tips', 0), (4, 'D', 'Never default', 0)"));
    company().exec(QStringLiteral("INSERT INTO CMES002 (MSGID, TYPE, CONDITION) VALUES "
                                  "(3, 2, 'PAR'), (4, 1, 'BA')"));
    window->SetFolderForm();
    const QString defaults = QStringLiteral("Visas\r\n\r\nPassports\r\n\r\n");
    EXPECT_EQ(window->box(QStringLiteral("txtNotesPrint")), defaults);

    window->setBox(QStringLiteral("txtArrivalPt"), QStringLiteral("PAR"));
    // "PA" matches no condition and makes the second "PAR" a new change, so the message has two
    // chances to be added.
    window->setBox(QStringLiteral("txtArrivalPt"), QStringLiteral("PA"));
    window->setBox(QStringLiteral("txtArrivalPt"), QStringLiteral("PAR"));
    window->AirlineCannedMessage(QStringLiteral("BA"));
    window->AirlineCannedMessage(QStringLiteral("BA"));
    window->DefaultCannedMessage();
    // Each message ends with two CR LF pairs and appears once, in the order of its first trigger,
    // although PAR, BA and the defaults were each triggered twice.
    const QString rebuilt = defaults + QStringLiteral("Paris tips\r\n\r\nNever default\r\n\r\n");
    EXPECT_EQ(window->box(QStringLiteral("txtNotesPrint")), rebuilt);

    // A message chosen by hand is appended even though Paris tips is already there.
    window->SelectCanMes({QStringLiteral("C"), QStringLiteral("3"), QStringLiteral("Paris tips")});
    EXPECT_EQ(window->box(QStringLiteral("txtNotesPrint")),
              rebuilt + QStringLiteral("Paris tips\r\n\r\n"));
    EXPECT_EQ(window->cannedMessageLookup().returnKey, QStringLiteral("SelectCanMes"));
}

TEST_F(FolderHeaderTest, CancelAsksOnANewFolderAndRenewsAStoredOne) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    window->SetFolderForm();
    window->setBox(QStringLiteral("txtDestination"), QStringLiteral("PAR"));
    boxes.queue(Answer::No);
    EXPECT_EQ(window->BtnCancel_Click(), FolderWindow::CancelOutcome::Nothing);
    EXPECT_EQ(boxes.lastText(), core::messageText(system(), 1, QStringLiteral("EN")));
    EXPECT_EQ(window->box(QStringLiteral("txtDestination")), QStringLiteral("PAR"));
    boxes.queue(Answer::Yes);
    // The outcome only tells the caller what to do; the window object itself lives on, and the
    // test goes on using it.
    EXPECT_EQ(window->BtnCancel_Click(), FolderWindow::CancelOutcome::CloseWindow);

    company().exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, STATUS, DESTINAION, "
                                  "FOLDERDATE) VALUES ('60', 2, 'ROM', '2026-05-01')"));
    window->fnSelectFolderDetails(QStringLiteral("60"));
    // Loading the invoiced folder locks the inputs; without this check the later unlock would
    // prove nothing.
    ASSERT_TRUE(window->inputsLocked());
    boxes.clear();
    EXPECT_EQ(window->BtnCancel_Click(), FolderWindow::CancelOutcome::NewFolder);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_FALSE(window->inputsLocked());
    EXPECT_FALSE(window->mStoredFolder);
    EXPECT_EQ(window->box(QStringLiteral("txtDestination")), QString());

    // Cancel has emptied the window, so the folder is loaded again. With FromAlertOpen set, the
    // same Cancel ends the program instead of starting a new folder.
    window->fnSelectFolderDetails(QStringLiteral("60"));
    window->FromAlertOpen = true;
    EXPECT_EQ(window->BtnCancel_Click(), FolderWindow::CancelOutcome::EndProgram);
    test::expectBooksAgree(company(), year);
}

TEST_F(FolderHeaderTest, HistoryRowsOpenTheirAlertAndOptionsComeBackAsTyped) {
    TARVIK_REQUIRE_DATABASE();
    company().exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, STATUS, FOLDERDATE) "
                                  "VALUES ('61', 2, '2026-05-01')"));
    // The rows are inserted newest first, so the order in the grid shows the sort. User 99 has no
    // USERS row, and 1900-01-01 is the stored form of no alert date.
    company().exec(QStringLiteral(
        "INSERT INTO Message (FOLDERNO, USERID, ACTIONDATE, ACTIONTIME, ACTIONID, DETAILS, "
        "ALERTDATE, ALERTTIME, STATUS, ASSIGNED) VALUES "
        "('61', 7, '2026-05-02', '09:00:00', 1, 'Folder Saved', '1900-01-01', '', 'System', ''), "
        "('61', 99, '2026-05-01', '08:00:00', 2, 'Call back', '1900-01-01', '10:00', '', 'ann')"));
    window->SetFolderForm();
    window->fnSelectFolderDetails(QStringLiteral("61"));
    const auto &h = window->GrdHistory;
    EXPECT_EQ(h.Grd(1, historyCol::Details), QStringLiteral("Call back")); // oldest first
    EXPECT_EQ(h.Grd(1, historyCol::User), QString());                      // no such user
    EXPECT_EQ(h.Grd(1, historyCol::Time), QStringLiteral("08:00"));
    EXPECT_TRUE(window->tabMarked(FolderTabs::SSTab1, 1));
    EXPECT_FALSE(window->GrdHistory_DblClick(2)); // the program's own row
    EXPECT_FALSE(window->GrdHistory_DblClick(5)); // an empty row
    // The row has no alert date and no status, so the alert takes today, 11 May, and "Open".
    const auto alert = window->GrdHistory_DblClick(1);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->date, QStringLiteral("11/May/2026"));
    EXPECT_EQ(alert->status, QStringLiteral("Open"));
    EXPECT_EQ(alert->assigned, QStringLiteral("ann"));

    FolderOptions options = window->optionsForDetails();
    EXPECT_FALSE(options.quotesOnlyEnabled); // invoiced
    EXPECT_EQ(options.optionDate, QString());
    options.optionDate = QStringLiteral("20/Jun/2026");
    options.ticketDelivered = true;
    options.mcid = QStringLiteral("WEB");
    window->cmdHisOK(options);
    EXPECT_EQ(window->Optdate, QDate(2026, 6, 20));
    EXPECT_EQ(window->TicketDelivered, 1);
    options.optionDate.clear();
    window->cmdHisOK(options);
    // Clearing the text does not leave Optdate invalid but sets it to 1900-01-01, so code that
    // reads it must treat that day as no date.
    EXPECT_EQ(window->Optdate, QDate(1900, 1, 1));
}

TEST_F(FolderHeaderTest, HelpOpensOnlyAnExistingTopicOfALanguageOfLetters) {
    TARVIK_REQUIRE_DATABASE();
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("Help/EN"));
    QFile topic(program.filePath(QStringLiteral("Help/EN/New Item2.htm")));
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.close();
    EXPECT_EQ(window->helpTopicPath(program.path()), topic.fileName());
    // With the flag false the itinerary tab decides the topic, and tab 5 has none.
    window->vbItineraryUnfocused = false;
    window->selectTab(FolderTabs::SSItinerary, 5); // tabs past the car have none
    EXPECT_EQ(window->helpTopicPath(program.path()), QString());
    window->vbItineraryUnfocused = true;
    // The flag is true again as in the first check, so the language is what makes the difference.
    // "../EN" is not made of letters alone and gives an empty path.
    window->context().languageId = QStringLiteral("../EN");
    EXPECT_EQ(window->helpTopicPath(program.path()), QString());
}

} // namespace
