// The hotel windows driven as a user drives them: typing, Enter, the grids, the pick list; every
// box answered by the scripted responder.
#include "ReferenceFixture.h"
#include "core/ui/CompanyFormUnload.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "support/Rows.h"
#include "support/TestPaths.h"
#include "travel/reference/Hotels.h"
#include "travel/reference/Projects.h"
#include "travel/reference/RateContracts.h"
#include "travel/reference/Registers.h"
#include "travel/reference/forms/FHMaster.h"
#include "travel/reference/forms/FHotelBView.h"
#include "travel/reference/forms/FHotelmaster.h"
#include "travel/reference/forms/FRoomRates.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace tarvik;
using namespace tarvik::travel::reference;
using namespace tarvik::travel::reference::forms;

namespace {

// Base of the form tests. It sets the working year both in the runtime globals and as a stored
// row, and offers helpers that act on a form through focus, key presses and clicks.
class HotelFormsTest : public test::ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        if (IsSkipped())
            return;
        auto &s = core::rt();
        s.vsYEARID = QStringLiteral("2026");
        s.vdSDATE = QDate(2026, 4, 1);
        s.vdEDATE = QDate(2027, 3, 31);
        test::rows::addYear(company(), s.vsYEARID, s.vdSDATE, s.vdEDATE);
    }
    // Shows the form and waits until it is active, because focus and key presses depend on an
    // active window. The caller owns the form, so it is destroyed when the test ends.
    template <typename F> std::unique_ptr<F> open() {
        auto f = std::make_unique<F>();
        f->show();
        QApplication::setActiveWindow(f.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    // Sends single key presses, so the box's own key handling takes part. Text already in the box
    // is not cleared first.
    static void type(QWidget *box, const QString &text) {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    static void key(QWidget *w, Qt::Key k) { QTest::keyClick(w, k); }
    // The pick list, once shown, takes its line `line` (1 = first).
    static void pickLine(int line) {
        // The click that opens the pick list blocks until the list closes, so the choice has to be
        // scheduled before that click. The timer fires inside the list's own event loop; if no
        // pick list is open by then, it does nothing. The line is captured by value because
        // pickLine has returned long before.
        QTimer::singleShot(0, [line] {
            if (auto *list =
                    qobject_cast<lookup::FInvSubList *>(QApplication::activeModalWidget())) {
                list->setCurrentLine(line);
                list->BtnFinish_Click();
            }
        });
    }
    qint64 count(const char *table, const char *where = "") {
        return test::rows::count(company(), QString::fromLatin1(table), QString::fromLatin1(where));
    }
    // Types into the grid's editor at (row, col) and leaves the cell with Enter.
    static void typeInCell(core::STDGRID &g, QLineEdit *editor, int row, int col,
                           const QString &text) {
        g.StartEdit(row, col);
        // The cell's present text is selected so that the typing replaces it and is not added to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
};

TEST_F(HotelFormsTest, TheHotelIdIsTypedInCapitalsAndRoomsKeepTheirRows) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("INSERT INTO HOTE100 (ROOMTYPE, DESCRIPTION) VALUES ('DBL', 'Double, sea "
                   "view'), ('SGL', 'Single')");
    auto f = open<FHMaster>();
    type(f->txtHID, "ab1");
    EXPECT_EQ(f->txtHID->text(), "AB1");
    key(f->txtHID, Qt::Key_Return);
    type(f->txtHName, "Grand");
    // Picking a room type fills type and facilities and moves on to the number of rooms.
    f->SSTab1->setCurrentIndex(1);
    core::STDGRID &g = f->grid();
    // The pick writes into the current cell's row, so the test first makes sure the grid stands on
    // row 1, room type.
    ASSERT_EQ(g.Row(), 1);
    ASSERT_EQ(g.Col(), 0);
    pickLine(1);
    f->cmdRoomtype->click();
    EXPECT_EQ(g.Grd(1, 0), "DBL");
    EXPECT_EQ(g.Grd(1, 2), "Double, sea view");
    EXPECT_EQ(g.Col(), 1);
    typeInCell(g, f->txtGrid, 1, 1, "4");
    EXPECT_EQ(g.Grd(1, 1), "4");
    // Row 2 stays empty on purpose, to see which row numbers the save uses.
    g.setGrd(3, 0, "SGL"); // Enter in the room-type cell opens the list
    f->BtnSave->click();
    EXPECT_EQ(messages.lastText(), "Saved Successfully");
    // The rooms are stored as numbers 1 and 3, the rows they stood on, without closing the gap.
    // The second count makes sure the empty row was not stored too.
    EXPECT_EQ(count("HOTE201", "HID = 'AB1' AND SLNO IN (1, 3)"), 2);
    EXPECT_EQ(count("HOTE201"), 2);

    // Stored rows 1 and 3 load onto rows 1 and 2.
    f->BtnNew->click();
    // setText puts the id in without key presses; it is the Enter that follows which looks up the
    // hotel.
    f->txtHID->setText("AB1");
    key(f->txtHID, Qt::Key_Return);
    EXPECT_TRUE(f->loaded());
    EXPECT_EQ(g.Grd(1, 0), "DBL");
    EXPECT_EQ(g.Grd(2, 0), "SGL");
    // Edit keeps the id: the box is read-only.
    f->BtnEdit->click();
    EXPECT_TRUE(f->txtHID->isReadOnly());
    // An id not on file starts a new hotel with an empty room grid.
    f->BtnNew->click();
    // AB1 is loaded again so that there are rooms and a name on screen, which the unknown id typed
    // next must not inherit.
    f->txtHID->setText("AB1");
    key(f->txtHID, Qt::Key_Return);
    f->BtnNew->click();
    type(f->txtHID, "zz9");
    key(f->txtHID, Qt::Key_Return);
    EXPECT_FALSE(f->loaded());
    EXPECT_EQ(f->txtHID->text(), "ZZ9");
    EXPECT_TRUE(g.Grd(1, 0).isEmpty());
    EXPECT_TRUE(f->txtHName->text().isEmpty());
}

TEST_F(HotelFormsTest, TheHotelPictureShowsOnlyInsideTheGallery) {
    TARVIK_REQUIRE_DATABASE();
    const QString gallery = FHMaster::galleryFolder();
    QDir().mkpath(gallery);
    QImage(4, 4, QImage::Format_RGB32).save(QDir(gallery).filePath("h.png"));
    // This file really exists, one folder above the gallery. The missing picture at the end
    // therefore comes from its place and not from a file that cannot be found.
    QImage(4, 4, QImage::Format_RGB32).save(QDir(gallery).filePath("../outside.png"));
    auto f = open<FHMaster>();
    // The path starts with a backslash and is taken from the gallery folder. Changing the text is
    // enough to load the picture; no Enter is needed.
    f->txtIMAGE->setText("\\h.png");
    EXPECT_FALSE(f->Image1->pixmap().isNull());
    f->txtIMAGE->setText("\\..\\outside.png");
    EXPECT_TRUE(f->Image1->pixmap().isNull());
}

TEST_F(HotelFormsTest, ASecondRowForTheSameSupplierAndHotelIsRefused) {
    TARVIK_REQUIRE_DATABASE();
    test::rows::addParty(company(), 20, "S20", "Supplier", 1, 3);
    company().exec("INSERT INTO HOTE101 (HID, HName, STAR) VALUES ('H1', 'Grand', 4)");
    auto f = open<FHotelmaster>();
    // Both rounds enter the same supplier and hotel: the first is stored and the second has to be
    // refused.
    for (int round = 0; round < 2; ++round) {
        f->BtnAdd->click();
        pickLine(1);
        f->BtnSupp->click();
        pickLine(1);
        f->BtnHotel->click();
        // The stars are copied from the hotel's own record once it is picked.
        EXPECT_EQ(f->txtStar->text(), "4");
        f->txtPerson->setText("Ann");
        f->BtnSave->click();
    }
    // The whole list is compared, so an extra box in either round would fail the test as well.
    EXPECT_EQ(messages.texts(), (QStringList{"New Hotel Added.", "Item already exist."}));
    EXPECT_EQ(count("HOTE101S"), 1);
    // Choosing the pair shows its row, which Edit opens.
    f->BtnAdd->click();
    pickLine(1);
    f->BtnSupp->click();
    pickLine(1);
    f->BtnHotel->click();
    // Ann comes from the stored row: after Add, picking a pair that is on file brings up its data.
    EXPECT_EQ(f->txtPerson->text(), "Ann");
    f->BtnEdit->click();
    f->txtPerson->setText("Bob");
    f->BtnSave->click();
    EXPECT_EQ(messages.lastText(), "Record Updated.");
    // With the earlier count of one row, this shows that the edit changed the row in place.
    EXPECT_EQ(count("HOTE101S", "CPERSON = 'Bob'"), 1);
}

// Adds the supplier, hotel and project that the rate contract form has to pick before it can save.
class RoomRatesFormTest : public HotelFormsTest {
protected:
    void SetUp() override {
        HotelFormsTest::SetUp();
        if (IsSkipped())
            return;
        test::rows::addParty(company(), 20, "S20", "Supplier", 1, 3);
        company().exec("INSERT INTO HOTE101 (HID, HName) VALUES ('H1', 'Grand')");
        saveProject(company(), {"P1", "Congress", "", "", {}, {}}, false, 1, QDate(2026, 5, 1));
    }
    // Hotel, supplier and project picked.
    void chooseAll(FRoomRates &f) {
        // Every pick list needs its own scheduled choice, made just before its button is clicked.
        // Two choices scheduled together could both run on the first list.
        pickLine(1);
        f.BtnHID->click();
        pickLine(1);
        f.BtnPRTYCODE->click();
        pickLine(1);
        f.cmdPID->click();
    }
};

TEST_F(RoomRatesFormTest, TheSaveChecksHotelThenDates) {
    TARVIK_REQUIRE_DATABASE();
    auto f = open<FRoomRates>();
    // With the form empty, the missing hotel is the first thing reported, before any line is
    // looked at.
    f->BtnSave->click();
    EXPECT_EQ(messages.lastText(), "Please Specify the Hotel");
    chooseAll(*f);
    EXPECT_EQ(f->txtPRTYCODE->text(), "Supplier");
    EXPECT_EQ(f->txtPartyUCode->text(), "S20");
    core::STDGRID &g = f->rateGrid();
    // The line has a start and a rate but no end date. The rate matters, since a line without one
    // is not checked.
    g.setGrd(1, 0, "01/Jun/2026");
    typeInCell(g, f->txtGrid, 1, 3, "100");
    f->BtnSave->click();
    EXPECT_EQ(messages.lastText(), "Invalid Date");
    EXPECT_EQ(messages.lastTitle(), core::programTitle());
    // The refusal comes before anything is written, so not even the head of the contract is
    // stored.
    EXPECT_EQ(count("HOTE102"), 0);
}

TEST_F(RoomRatesFormTest, LinesBuildUpStoreUnderTheirRowsAndBalanceFollowsCommitment) {
    TARVIK_REQUIRE_DATABASE();
    auto f = open<FRoomRates>();
    chooseAll(*f);
    f->txtExRate->setText("2");
    // Rows 1 and 4 get the same entries with a gap between them, so that later differences come
    // from one changed cell and the stored row numbers can be seen.
    core::STDGRID &g = f->rateGrid();
    // Dates come through the calendar (Enter in a date cell opens it): written as it writes.
    for (int row : {1, 4}) {
        g.setGrd(row, 0, "01/Jun/2026");
        g.setGrd(row, 1, "30/Jun/2026");
        for (const auto &[col, value] : {std::pair{3, "100"}, std::pair{5, "25"}, std::pair{7, "5"},
                                         std::pair{10, "10"}, std::pair{13, "3"}})
            typeInCell(g, f->txtGrid, row, col, value);
    }
    // A rate-0 line with dates is neither checked nor stored.
    g.setGrd(2, 0, "01/Jun/2026");
    // The two figures fit together at exchange rate 2: 93.50 times 2 is 187.00, and the 3 typed in
    // column 13 makes 190.00.
    EXPECT_EQ(g.Grd(1, 14), "190.00");
    EXPECT_EQ(g.Grd(1, 11), "93.50");
    // Enter after Comm % skips Buy.
    g.StartEdit(1, 5);
    key(f->txtGrid, Qt::Key_Return);
    EXPECT_EQ(g.Col(), 7);
    g.StartEdit(4, 4);
    // The check box edits column 4: a click writes "Y", moves on to column 5 and recomputes the
    // line. Row 4 held the same entries as row 1, so the step from 190.00 to 289.00 is due to this
    // mark alone.
    f->chkGrid->click();
    EXPECT_EQ(g.Col(), 5);
    EXPECT_EQ(g.Grd(4, 4), "Y");
    EXPECT_EQ(g.Grd(4, 14), "289.00");
    // A new exchange rate recomputes every priced line.
    f->txtExRate->setText("1");
    EXPECT_EQ(g.Grd(1, 9), "85.00");
    f->txtExRate->setText("2");

    // The night and the rooms invoicing booked, then the commitment typed.
    core::STDGRID &a = f->allotmentGrid();
    // Night, room type and the 3 booked rooms are set straight into the cells, because they are
    // not what the user types here.
    a.setGrd(1, 0, "01/Jun/2026");
    a.setGrd(1, 1, "DBL");
    a.setGrd(1, 3, "3.00");
    f->SSTab1->setCurrentIndex(1);
    typeInCell(a, f->txtInvGrid, 1, 2, "10");
    EXPECT_EQ(a.Grd(1, 2), "10.00");
    // 10 committed less 3 booked leaves 7, worked out as soon as the commitment is entered and
    // stored with the line further down.
    EXPECT_EQ(a.Grd(1, 4), "7.00");
    f->BtnSave->click();
    EXPECT_EQ(messages.lastText(), "Saved Successfully");
    EXPECT_EQ(count("HOTE103"), 2);
    // The rates keep their grid rows 1 and 4 as line numbers. Row 2, which has a date but no rate,
    // is not among them.
    EXPECT_EQ(count("HOTE103", "SLNO IN (1, 4)"), 2);
    EXPECT_EQ(count("HOTE104"), 1);
    EXPECT_EQ(count("HOTE104", "Balance = 7"), 1);
    // After the save the form counts as showing a stored contract, and the exchange rate can no
    // longer be changed.
    EXPECT_TRUE(f->loaded());
    EXPECT_FALSE(f->txtExRate->isEnabled());
}

// Stores one contracted night with three folders, confirmed, invoiced and cancelled, and adds
// helpers to run a search and read the result tables.
class HotelBookingFormTest : public HotelFormsTest {
protected:
    void SetUp() override {
        HotelFormsTest::SetUp();
        if (IsSkipped())
            return;
        test::rows::addParty(company(), 10, "C10", "Customer", 0, 2);
        company().exec("INSERT INTO HOTE101 (HID, HName) VALUES ('H1', 'Grand')");
        saveProject(company(), {"P1", "Congress", "", "", {}, {}}, false, 1, QDate(2026, 5, 1));
        // The allotment line below belongs to this contract through RRID 1. Hotel, supplier and
        // project must match those of the folders' hotel items for the night to show up.
        company().exec("INSERT INTO HOTE102 (RRID, HID, PRTYCODE, PID) VALUES (1, 'H1', 20, 'P1')");
        company().exec("INSERT INTO HOTE104 (RRID, SLNO, RBDate, TYPE, Commitment) VALUES (1, 1, "
                       "'2008-03-05', 'DBL', 10)");
        for (const auto &[folder, status, rooms] :
             {std::tuple{"A", 1, 2}, std::tuple{"B", 2, 3}, std::tuple{"C", 4, 1}}) {
            company().exec(
                "INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE) VALUES (?, ?, 10)",
                {folder, status});
            company().exec("INSERT INTO HotelDetails (FOLDERNO, SLNO, HOTELLOC, SUPPRTYCODE, TYPE, "
                           "PID) VALUES (?, 1, 'H1', 20, 'DBL', 'P1')",
                           {folder});
            company().exec("INSERT INTO HOTELTRANS (FOLDERNO, ROOMDATE, ROOMS) VALUES (?, "
                           "'2008-03-05', ?)",
                           {folder, rooms});
            // The folder number doubles as the guest's first name, which makes each guest
            // traceable to a folder.
            company().exec("INSERT INTO PassengerMaster (FOLDERNO, LASTNAME, FIRSTNAME) VALUES "
                           "(?, 'Lead', ?)",
                           {folder, folder});
        }
    }
    // A QTableWidget returns a null item for a cell that was never filled, so an unset cell reads
    // as empty text.
    static QString cell(QTableWidget *g, int row, int col) {
        return g->item(row, col) ? g->item(row, col)->text() : QString();
    }
    // Fills in both dates, picks the first hotel and the first project and confirms. A test with
    // more than one project has to make sure the wanted one comes first in the list.
    void search(FHotelBView &f, const char *from, const char *to) {
        f.txtHInvStDFrom->setText(from);
        f.txtHInvStDTo->setText(to);
        pickLine(1);
        f.cmdHInvStHFrom->click();
        pickLine(1);
        f.cmdHInvStPFrom->click();
        f.cmdHInvStOK->click();
    }
};

TEST_F(HotelBookingFormTest, AFigureListsTheFoldersBehindItAndEscStepsBack) {
    TARVIK_REQUIRE_DATABASE();
    auto f = open<FHotelBView>();
    // The open form announces itself through this register; the end of the test checks that
    // closing clears it again.
    EXPECT_TRUE(core::rt().registers<Registers>().vbHotelViewOpen);
    EXPECT_EQ(f->windowTitle(), "Hotel Booking View (Search)");
    // Confirming with nothing filled in stays on the search panel, number 0.
    f->cmdHInvStOK->click();
    EXPECT_EQ(f->shownPanel(), 0);
    search(*f, "05/Mar/2008", "05/Mar/2008");
    ASSERT_EQ(f->shownPanel(), 1);
    EXPECT_EQ(f->windowTitle(), "Hotel Booking Summary View");
    // Night, type, committed, confirmed, invoiced and balance: 10 less 2 and 3 leaves 5.
    EXPECT_EQ(
        (QStringList{cell(f->GrdTrans, 0, 0), cell(f->GrdTrans, 0, 1), cell(f->GrdTrans, 0, 2),
                     cell(f->GrdTrans, 0, 3), cell(f->GrdTrans, 0, 4), cell(f->GrdTrans, 0, 5)}),
        (QStringList{"05/Mar/2008", "DBL", "10", "2", "3", "5"}));
    // Column 1 holds the room type, not a figure, and opens the invoiced folders like column 4.
    struct Case {
        int column;
        const char *folder, *caption;
    } cases[] = {{3, "A", "Hotel Booking Detailed View (Confirmed)"},
                 {4, "B", "Hotel Booking Detailed View (Invoiced)"},
                 {1, "B", "Hotel Booking Detailed View (Invoiced)"}};
    for (const Case &c : cases) {
        // Calls the handler directly with row and column, so the test needs no mouse position.
        f->GrdTrans_DblClick(0, c.column);
        ASSERT_EQ(f->shownPanel(), 2);
        EXPECT_EQ(cell(f->GrdHDetails, 0, 0), c.folder);
        // The second row must be empty, which shows that folders of another status did not slip
        // in.
        EXPECT_TRUE(cell(f->GrdHDetails, 1, 0).isEmpty());
        EXPECT_EQ(f->windowTitle(), c.caption);
        QTest::keyClick(f.get(), Qt::Key_Escape);
        EXPECT_EQ(f->shownPanel(), 1);
    }
    // An empty summary row opens nothing.
    f->GrdTrans_DblClick(3, 3);
    EXPECT_EQ(f->shownPanel(), 1);
    f->GrdTrans_DblClick(0, 3);
    // The form is on the details again. The first Esc goes back to the summary, the second to the
    // search, and the third closes the window.
    for (int press = 0; press < 3; ++press)
        QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(core::rt().registers<Registers>().vbHotelViewOpen);
}

TEST_F(HotelBookingFormTest, TheSummaryPreviewSelectsHotelProjectAndNights) {
    TARVIK_REQUIRE_DATABASE();
    // Set before the form is opened, so that the report files copied below are looked up in the
    // test's own folder. The variable holds for the whole process, not just for this test.
    qputenv("MORVANE_HOME", db().folder().toUtf8());
    const QString target = QDir(db().folder()).filePath("Reports/SQL");
    QDir().mkpath(target);
    const QDir source(test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES)));
    for (const QString &file : source.entryList({"HotelBook*.rpt"}, QDir::Files))
        QFile::copy(source.filePath(file), QDir(target).filePath(file));
    auto &crpt = reports::engine::reportControl();
    // The report control is shared, so whatever an earlier test left in it is cleared before its
    // contents are compared.
    crpt.reset();
    company().exec("INSERT INTO PROJ100 (PID, PName) VALUES ('P0', 'Another')");
    company().exec("UPDATE PROJ100 SET PName = 'AAA' WHERE PID = 'P1'");
    auto f = open<FHotelBView>();
    // January 2006 lies well before the one booked night, so the preview is asked for a period
    // without bookings and must still open without a message.
    search(*f, "01/Jan/2006", "31/Jan/2006");
    f->cmdHSReport->click();
    EXPECT_EQ(crpt.input().selectionFormula,
              "{QHotelBVSummary.ROOMDATE} in Date(2006,01,01) to Date(2006,01,31) AND "
              "{QHotelBVSummary.HOTELLOC} = 'H1' AND {QHotelBVSummary.PID} = 'P1'");
    // The formula selects by the ids H1 and P1, while the parameters carry the names for printing.
    // The keys 0 to 3 follow the order in which previewParameters lists them.
    EXPECT_EQ(crpt.input().parameterFields,
              (std::map<int, QString>{{0, " DFrom; 01/Jan/2006 ;true"},
                                      {1, " DTo; 31/Jan/2006 ;true"},
                                      {2, " Hotel; Grand ;true"},
                                      {3, " Project; AAA ;true"}}));
    EXPECT_EQ(crpt.reportFileName(), "HotelBookSummary.rpt");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    // The preview is a window apart from the form, so it is deleted here and does not stay open
    // into the next test.
    delete crpt.lastPreview();
}

} // namespace

namespace {

TEST_F(HotelFormsTest, TheBookingViewClosesWithTheCompany) {
    TARVIK_REQUIRE_DATABASE();
    auto &registry = core::FormRegistry::instance();
    // Asks the registry for the form by name, so the registry knows of it and can close it. A form
    // made with open() would belong to the test instead.
    QWidget *view = registry.form(QStringLiteral("FHotelBView"));
    ASSERT_NE(view, nullptr);
    view->show();
    core::UnloadCompanyForms();
    // Only the registry may be asked now: the view pointer from above must not be used once the
    // company's forms are unloaded.
    EXPECT_EQ(registry.loadedForm(QStringLiteral("FHotelBView")), nullptr);
    // Unloading has to clear the open mark just as closing with Esc does.
    EXPECT_FALSE(core::rt().registers<Registers>().vbHotelViewOpen);
}

} // namespace
