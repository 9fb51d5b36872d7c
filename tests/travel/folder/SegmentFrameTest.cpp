// The segment frame over GrdAirSeg without widgets: saving, editing and deleting keep every row
// pointing at its own store item; the frame's date checks are the user's only; the day-change
// code; the city tooltip; segments entered in the frame reach AirSegDetails with the folder.
#include "core/session/MessageCatalogue.h"
#include "platform/Messages.h"
#include "support/BooksAgree.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/FolderWindowFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using platform::Answer;

namespace {

// The helpers work through box names and event handlers and leave the frame hidden when they
// return. A test that needs it shown presses Add or double-clicks a row itself, which matters
// because Save behaves differently in the two states.
class SegmentFrameTest : public test::FolderWindowFixture {
protected:
    // Expected box texts come from the catalogue by id, so the tests depend on which message is
    // shown and not on its wording.
    QString message(qint64 id) { return core::messageText(system(), id, QStringLiteral("EN")); }

    // Fills the frame's boxes and presses Save, as the import does with the frame hidden.
    void enterSegment(const QString &airline, const QString &flight, const QString &date,
                      const QString &slno = {}) {
        FolderWindow &w = *window;
        w.setBox(QStringLiteral("txtAirLine"), airline);
        w.setBox(QStringLiteral("txtFlightNo"), flight);
        w.setBox(QStringLiteral("DtpAirSegDate"), date);
        // One date serves both departure and arrival, so a segment entered here never lasts past
        // its day.
        w.setBox(QStringLiteral("DtpArrDate"), date);
        w.setBox(QStringLiteral("txtDepCity"), QStringLiteral("LON"));
        w.setBox(QStringLiteral("txtArrCity"), QStringLiteral("PAR"));
        w.setBox(QStringLiteral("txtAirSegStatus"), QStringLiteral("HK"));
        w.setBox(QStringLiteral("txtDepTime"), QStringLiteral("0930"));
        // Left empty, the serial number is worked out by Save; a number given here is kept as it
        // is.
        w.setBox(QStringLiteral("txtSlno"), slno);
        w.cmdAirSegSave_Click();
    }
    // The first date is entered as 1/jun/2026 on purpose of form: the grid must hold it as
    // 01/Jun/2026, while the other two already have that form.
    void threeFlights() {
        enterSegment(QStringLiteral("BA"), QStringLiteral("304"), QStringLiteral("1/jun/2026"));
        enterSegment(QStringLiteral("AF"), QStringLiteral("1680"), QStringLiteral("05/Jun/2026"));
        enterSegment(QStringLiteral("LH"), QStringLiteral("900"), QStringLiteral("09/Jun/2026"));
    }
    // Rows count from 1. The default of four reads one row more than threeFlights fills, so the
    // empty text expected last shows that nothing was written below the segments.
    QStringList column(int col, int rows = 4) {
        QStringList texts;
        for (int r = 1; r <= rows; ++r)
            texts << window->GrdAirSeg.Grd(r, col);
        return texts;
    }
    // Double-clicks a row: the frame shows the row's own segment.
    QString openedFlight(int row) {
        // The double-click handler takes no row and works on the current one, so the cell has to
        // be entered first.
        window->GrdAirSeg.gridCellChanged(row, 0);
        window->GrdAirSeg_DblClick();
        // The flight is read before Cancel, so the result does not depend on what Cancel does to
        // the boxes. Cancel then hides the frame without saving, which lets the helper run between
        // other checks.
        const QString flight = window->box(QStringLiteral("txtFlightNo"));
        window->cmdFrmCancel_Click();
        return flight;
    }
};

TEST_F(SegmentFrameTest, NewSegmentsTakeTheNextRowAndSerialNumber) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    threeFlights();
    EXPECT_EQ(column(segCol::Flight), (QStringList{"304", "1680", "900", ""}));
    // Store positions in the grid count from 1, but the lists in ClassFol count from 0: row 1
    // holds position 1, and its date is AirDate.at(0).
    EXPECT_EQ(column(segCol::StorePosition), (QStringList{"1", "2", "3", ""}));
    EXPECT_EQ(column(segCol::Slno), (QStringList{"1", "2", "3", ""}));
    EXPECT_EQ(w.GrdAirSeg.Grd(1, segCol::Date), "01/Jun/2026");
    EXPECT_EQ(w.GrdAirSeg.Grd(1, segCol::Status), "HK");
    EXPECT_EQ(w.GrdAirSeg.Grd(1, segCol::StatusCode), "HK");
    EXPECT_EQ(w.GrdAirSeg.Grd(1, segCol::OpenSeg), "0");
    EXPECT_EQ(w.ClassFol.count(), 3);
    // The store gives back a real date where the grid holds formatted text, so both sides of the
    // save are checked.
    EXPECT_EQ(w.ClassFol.AirDate.at(0).toDate(), QDate(2026, 6, 1));
    // The frame is empty again for the next one, but for the serial number it never clears.
    EXPECT_EQ(w.box(QStringLiteral("txtAirLine")), "");
    EXPECT_EQ(w.box(QStringLiteral("DtpAirSegDate")), "10/May/2026");

    // With the serial box empty the fourth segment gets number 4.
    enterSegment(QStringLiteral("BA"), QStringLiteral("305"), QStringLiteral("12/Jun/2026"));
    EXPECT_EQ(w.GrdAirSeg.Grd(4, segCol::Slno), "4");
    // A typed serial number wins even when another row has it already: row 5 becomes a second
    // number 2, and the store takes the same value at index 4.
    enterSegment(QStringLiteral("BA"), QStringLiteral("306"), QStringLiteral("13/Jun/2026"),
                 QStringLiteral("2"));
    EXPECT_EQ(w.GrdAirSeg.Grd(5, segCol::Slno), "2");
    EXPECT_EQ(w.ClassFol.SlNo.at(4).toString(), "2");

    // Past the last row the grid grows by one.
    const int rows = w.GrdAirSeg.Rows();
    for (int i = 0; i < rows; ++i)
        enterSegment(QStringLiteral("BA"), QString::number(400 + i), QStringLiteral("14/Jun/2026"));
    // Five segments are in the grid before the loop and it adds as many as there are rows, R. The
    // last one lands in row R + 5, and with row 0 on top that makes R + 6 rows. The first R - 6 of
    // them still fit in free rows; the remaining six each add one.
    EXPECT_EQ(w.GrdAirSeg.Rows(), rows + 6);
    EXPECT_EQ(w.GrdAirSeg.Grd(rows + 5, segCol::StorePosition), QString::number(rows + 5));
}

TEST_F(SegmentFrameTest, EditingAndDeletingKeepEveryRowOnItsOwnItem) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    threeFlights();
    // The row count is kept because deleting must empty the last used row and not shrink the grid.
    const int rows = w.GrdAirSeg.Rows();

    w.GrdAirSeg.gridCellChanged(2, 0);
    w.GrdAirSeg_DblClick();
    EXPECT_TRUE(w.frmAirSegmentVisible());
    EXPECT_EQ(w.box(QStringLiteral("txtSlno")), "2");
    // Row 2 and store position 2 are still the same number here; they part once the edited segment
    // is saved.
    EXPECT_EQ(w.box(QStringLiteral("txtCollCount")), "2");
    EXPECT_EQ(w.box(QStringLiteral("txtDepTime")), "0930");
    EXPECT_EQ(w.box(QStringLiteral("DtpAirSegDate")), "05/Jun/2026");
    w.setBox(QStringLiteral("txtFlightNo"), QStringLiteral("1681"));
    w.cmdAirSegSave_Click();
    EXPECT_FALSE(w.frmAirSegmentVisible());
    EXPECT_EQ(column(segCol::Flight), (QStringList{"304", "1681", "900", ""}));
    // Saving an edit takes the old item out and puts the new one at the end of the store. Row 2
    // goes from position 2 to 3, and row 3 moves down from 3 to 2 to close the gap. The rows
    // themselves stay in place.
    EXPECT_EQ(column(segCol::StorePosition), (QStringList{"1", "3", "2", ""}));
    // Opening the rows one by one proves that the positions lead to the right items, which the
    // numbers alone would not show.
    EXPECT_EQ(openedFlight(1), "304");
    EXPECT_EQ(openedFlight(2), "1681");
    EXPECT_EQ(openedFlight(3), "900");
    EXPECT_EQ(w.ClassFol.count(), 3);

    // Deleting asks first; No keeps everything.
    platform::ScriptedResponder boxes;
    // Answers are queued before the call that asks, since the question is put and answered inside
    // it.
    boxes.queue(Answer::No);
    w.GrdAirSeg.gridCellChanged(1, 0);
    w.cmdAirSegDelete_Click();
    EXPECT_EQ(boxes.texts(), QStringList{message(6)});
    EXPECT_EQ(w.ClassFol.count(), 3);
    boxes.queue(Answer::Yes);
    // Row 1 is still current after the refused delete, so it need not be entered again.
    w.cmdAirSegDelete_Click();
    EXPECT_EQ(column(segCol::Flight), (QStringList{"1681", "900", "", ""}));
    // Item 1 leaves the store, so the positions above it drop by one: 3 becomes 2 and 2 becomes 1.
    // The rows move up at the same time, giving 2 and 1 from the top.
    EXPECT_EQ(column(segCol::StorePosition), (QStringList{"2", "1", "", ""}));
    EXPECT_EQ(w.GrdAirSeg.Rows(), rows);
    EXPECT_EQ(openedFlight(1), "1681");
    EXPECT_EQ(openedFlight(2), "900");
    // A row without a segment neither opens nor deletes.
    w.GrdAirSeg.gridCellChanged(3, 0);
    w.GrdAirSeg_DblClick();
    w.cmdAirSegDelete_Click();
    EXPECT_FALSE(w.frmAirSegmentVisible());
    // The two texts are the questions asked for row 1; the empty row must not even ask.
    EXPECT_EQ(boxes.texts().size(), 2);
}

TEST_F(SegmentFrameTest, TheShownFrameChecksItsDatesTheHiddenOneDoesNot) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    platform::ScriptedResponder boxes;
    struct Case {
        const char *departure, *arrival;
        qint64 message;
    };
    // A good departure with an empty arrival gives message 8. 31 February has the form of a date
    // but is none, and gives message 7 although the arrival is valid.
    for (const Case &c : {Case{"10/May/2026", "", 8}, Case{"31/Feb/2007", "01/Mar/2007", 7}}) {
        boxes.clear();
        // Add shows the frame, and that is what turns the date checks on for the Save below.
        w.cmdAirSegAdd_Click();
        w.setBox(QStringLiteral("txtAirLine"), QStringLiteral("BA"));
        w.setBox(QStringLiteral("DtpAirSegDate"), QString::fromLatin1(c.departure));
        w.setBox(QStringLiteral("DtpArrDate"), QString::fromLatin1(c.arrival));
        w.cmdAirSegSave_Click();
        EXPECT_EQ(boxes.texts(), QStringList{message(c.message)}) << c.departure;
        // A refused save leaves the frame open and both store and grid untouched, so the user can
        // correct the date.
        EXPECT_TRUE(w.frmAirSegmentVisible());
        EXPECT_EQ(w.ClassFol.count(), 0);
        EXPECT_EQ(w.GrdAirSeg.Grd(1, segCol::Airline), "");
        // The same boxes pass with the frame hidden, as the import presses Save.
        w.cmdFrmCancel_Click();
        w.setBox(QStringLiteral("txtAirLine"), QStringLiteral("BA"));
        w.setBox(QStringLiteral("DtpAirSegDate"), QString::fromLatin1(c.departure));
        w.setBox(QStringLiteral("DtpArrDate"), QString::fromLatin1(c.arrival));
        w.cmdAirSegSave_Click();
        // The count stays at the one message from the shown frame, so the hidden save asked
        // nothing.
        EXPECT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(w.ClassFol.count(), 1);
        // The date text reaches the grid unchanged, even 31/Feb/2007.
        EXPECT_EQ(w.GrdAirSeg.Grd(1, segCol::Date), QString::fromLatin1(c.departure));
        // The folder is emptied so that the next case starts again from no segments and a free row
        // 1.
        w.SetFolderForm();
    }
}

TEST_F(SegmentFrameTest, TheDayChangeCodeSetsTheArrivalDate) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    struct Case {
        const char *code, *gds, *arrival;
    };
    // Codes 1 to 4 set the arrival to the departure plus the code less 2 days: 1 is the day
    // before, 2 the same day, and 4 takes 30 December to 1 January of the next year. Other codes
    // leave 15/Jan/2007 standing, and so does code 3 when the upload box says SABRE.
    const Case cases[] = {
        {"1", "", "29/Dec/2006"},       {"2", "", "30/Dec/2006"},        {"3", "", "31/Dec/2006"},
        {"4", "", "01/Jan/2007"},       {"5", "", "15/Jan/2007"},        {"x", "", "15/Jan/2007"},
        {"3", "SABRE ", "15/Jan/2007"}, {"3", "GALILEO", "31/Dec/2006"},
    };
    for (const Case &c : cases) {
        // The code is emptied first and set last. An old code then cannot act on the new dates,
        // the arrival set here is not overwritten later, and the code is a real change even when
        // two cases in a row use 3.
        w.setBox(QStringLiteral("txts"), {});
        w.setBox(QStringLiteral("txtUploadGDS"), QString::fromLatin1(c.gds));
        w.setBox(QStringLiteral("DtpAirSegDate"), QStringLiteral("30/Dec/2006"));
        w.setBox(QStringLiteral("DtpArrDate"), QStringLiteral("15/Jan/2007"));
        w.setBox(QStringLiteral("txts"), QString::fromLatin1(c.code));
        EXPECT_EQ(w.box(QStringLiteral("DtpArrDate")), QString::fromLatin1(c.arrival))
            << c.code << " " << c.gds;
    }
    // A departure that is no date leaves the arrival alone.
    w.setBox(QStringLiteral("txtUploadGDS"), {});
    w.setBox(QStringLiteral("txts"), {});
    w.setBox(QStringLiteral("DtpArrDate"), QStringLiteral("15/Jan/2007"));
    w.setBox(QStringLiteral("DtpAirSegDate"), QStringLiteral("31/Feb/2007"));
    w.setBox(QStringLiteral("txts"), QStringLiteral("3"));
    EXPECT_EQ(w.box(QStringLiteral("DtpArrDate")), "15/Jan/2007");
}

TEST_F(SegmentFrameTest, LeavingEmptyBoxesAndTheCityTooltip) {
    TARVIK_REQUIRE_DATABASE();
    FolderWindow &w = *window;
    // Only LON is known, so XXX further down stands for a code without a city.
    company().exec(QStringLiteral(
        "INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME) VALUES (1, 'LON', 'London')"));
    // Focus requests are collected in order, as there are no widgets to receive them.
    QStringList focused;
    QObject::connect(&w, &FolderWindow::focusRequested,
                     [&](const QString &control) { focused << control; });
    // Hidden: only the arrival city moves on, and only after a departure city.
    w.txtAirLine_LostFocus();
    w.txtDepCity_LostFocus();
    // The departure city is still empty at this call, so it adds nothing to the list.
    w.txtArrCity_LostFocus();
    w.setBox(QStringLiteral("txtDepCity"), QStringLiteral("LON"));
    w.txtArrCity_LostFocus();
    EXPECT_EQ(focused, QStringList{"BtnH2ArrCity"});
    focused.clear();
    w.cmdAirSegAdd_Click();
    w.txtAirLine_LostFocus();
    w.txtDepCity_LostFocus();
    // Leaving the airline asks for its box first and then for its button, so the button ends up
    // with the focus.
    EXPECT_EQ(focused, (QStringList{"txtAirLine", "BtnH2Airine", "BtnH2DepCity"}));

    // The cells are written directly and no segment is stored, so the tooltip has only the grid
    // text to go by.
    w.GrdAirSeg.setGrd(1, segCol::From, QStringLiteral("LON"));
    w.GrdAirSeg.setGrd(1, segCol::To, QStringLiteral("XXX"));
    // The three answers differ: a known city gives its name, an unknown code gives no value, and
    // another column or an empty cell gives an empty text.
    EXPECT_EQ(w.GrdAirSeg_ToolTip(1, segCol::From), std::optional<QString>("London"));
    EXPECT_EQ(w.GrdAirSeg_ToolTip(1, segCol::To), std::nullopt); // the tooltip stays
    EXPECT_EQ(w.GrdAirSeg_ToolTip(1, segCol::Flight), std::optional<QString>(""));
    EXPECT_EQ(w.GrdAirSeg_ToolTip(2, segCol::From), std::optional<QString>(""));
}

TEST_F(SegmentFrameTest, SegmentsEnteredInTheFrameAreSavedWithTheFolder) {
    TARVIK_REQUIRE_DATABASE();
    platform::ScriptedResponder boxes;
    company().exec(
        QStringLiteral("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME) VALUES (1, 'BA', "
                       "'British')"));
    addParty(12, QStringLiteral("ACME"), QStringLiteral("Acme Travel"), 0, 2);
    FolderWindow &w = *window;
    w.SetFolderForm();
    w.setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
    w.setBox(QStringLiteral("txtCustomerName"), QStringLiteral("Acme Travel"));
    w.setBox(QStringLiteral("txtDestination"), QStringLiteral("PAR"));
    threeFlights();
    w.GrdAirSeg.gridCellChanged(1, 0);
    boxes.queue(Answer::Yes);
    // Deleting before the save leaves a store shorter than what was entered, so the saved items
    // must be numbered anew.
    w.cmdAirSegDelete_Click();
    // On failure the message boxes shown are printed, since they tell why the save refused.
    ASSERT_TRUE(w.fnSaveFolderDetails()) << boxes.texts().join('|').toStdString();
    const QString no = w.box(QStringLiteral("txtFolder"));
    const auto rows = company().rows(
        QStringLiteral("SELECT ITEMNO, AIRNAME, AIRREALNAME, FLIGHT, DEPTIME, SLNO FROM "
                       "AirSegDetails WHERE FOLDERNO = ? ORDER BY ITEMNO"),
        {no});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text(QStringLiteral("FLIGHT")), "1680");
    // The time typed as 0930 comes back as 930, without its leading zero.
    EXPECT_EQ(rows[0].text(QStringLiteral("DEPTIME")), "930");
    // Serial numbers survive the delete while item numbers close up: the flight entered second
    // keeps serial 2, and the one entered third becomes item 2.
    EXPECT_EQ(rows[0].integer(QStringLiteral("SLNO")), 2);
    EXPECT_EQ(rows[1].integer(QStringLiteral("ITEMNO")), 2);

    // Loaded again, the store follows the grid from row 1.
    w.SetFolderForm();
    w.fnSelectFolderDetails(no);
    EXPECT_EQ(column(segCol::StorePosition, 3), (QStringList{"1", "2", ""}));
    EXPECT_EQ(openedFlight(2), "900");
    test::expectBooksAgree(company(), year);
}

TEST_F(SegmentFrameTest, ALocatorIsTakenOnlyByAnotherLiveFolder) {
    TARVIK_REQUIRE_DATABASE();
    // By the cases below, status 1 and 2 make a locator taken, while 4 and 0 do not.
    company().exec(QStringLiteral(
        "INSERT INTO FolderMaster (FOLDERNO, STATUS, UPLOADRCL) VALUES ('10', 1, 'AAA111'), "
        "('11', 1, 'BBB222'), ('12', 2, 'BBB222'), ('13', 4, 'CCC333'), ('14', 0, 'DDD444')"));
    // The folder is the one asking and is left out of the search. Number 20 is not in the table,
    // so for it every match is another folder. The locator with spaces around it must still match,
    // so it is trimmed.
    struct Case {
        const char *locator, *folder;
        bool found;
    };
    const Case cases[] = {
        {"AAA111", "10", false},                           // this folder alone
        {" AAA111 ", "20", true},                          // saved elsewhere
        {"BBB222", "11", true},                            // this folder and an invoiced one
        {"BBB222", "12", true},   {"CCC333", "20", false}, // cancelled
        {"DDD444", "20", false},                           // open
        {"ZZZ999", "20", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            FoundPNR(company(), QString::fromLatin1(c.locator), QString::fromLatin1(c.folder)),
            c.found)
            << c.locator << " " << c.folder;
}

} // namespace
