// The travel reference windows driven as a user drives them: typing, Enter, the buttons, the
// pick list; every box answered by the scripted responder.
#include "ReferenceFixture.h"
#include "core/ui/CompanyFormUnload.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"
#include "travel/reference/Airlines.h"
#include "travel/reference/CityCodes.h"
#include "travel/reference/Projects.h"
#include "travel/reference/RoomTypes.h"
#include "travel/reference/forms/FAirways.h"
#include "travel/reference/forms/FCity.h"
#include "travel/reference/forms/FInsurance.h"
#include "travel/reference/forms/FProject.h"
#include "travel/reference/forms/FRoomTypemaster.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace tarvik;
using namespace tarvik::travel::reference;
using namespace tarvik::travel::reference::forms;
using platform::Answer;

namespace {

// Adds to the company fixture the means to work a window from the keyboard. The tests start as
// user 1, who holds every right, and read what the boxes said from the inherited messages.
class ReferenceFormsTest : public test::ReferenceTest {
protected:
    // The window shown and active, so that keys and the focus behave as for a user.
    template <typename F> std::unique_ptr<F> open() {
        // The caller owns the window, so it is destroyed when the test body ends, before TearDown
        // unloads the company's forms and resets the run time state.
        auto f = std::make_unique<F>();
        f->show();
        QApplication::setActiveWindow(f.get());
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    // Sends real key presses, which pass through a box's validator and key handling; setText skips
    // validation. Nothing is selected first, so the keys join any text already there and a test
    // that replaces text must clear the box itself.
    static void type(QWidget *box, const QString &text) {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    static void enterIn(QWidget *box) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    }
    // A table name cannot be a bound parameter, so it is put into the SQL text; pass only
    // literals.
    qint64 count(const char *table) {
        return platform::toInteger(
            company().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))));
    }
};

// Follows one airline through add, load and recode. The window remembers the number of the loaded
// row, and that number, not the typed code, decides which row a save replaces.
TEST_F(ReferenceFormsTest, AirlineIsNumberedLoadedRecodedAndNeedsAName) {
    TARVIK_REQUIRE_DATABASE();
    auto f = open<FAirways>();
    type(f->txtID, "BA");
    type(f->txtName, "British Airways");
    f->BtnSave->click();
    EXPECT_TRUE(messages.texts().isEmpty()) << "a save says nothing";
    EXPECT_TRUE(f->txtID->text().isEmpty());
    EXPECT_TRUE(f->txtName->text().isEmpty());
    EXPECT_TRUE(f->txtID->hasFocus());
    EXPECT_EQ(loadAirline(company(), "BA")->number, 1);

    // Loading BA, then an unknown code with Enter, then Save: BA's row takes the new code.
    type(f->txtID, "BA");
    // Enter looks the typed code up. BA is on file, so its name is filled in and its number, 1, is
    // kept for the next save.
    enterIn(f->txtID);
    EXPECT_EQ(f->txtName->text(), "British Airways");
    EXPECT_EQ(f->loadedNumber(), 1);
    // Cleared first, or the keys would be added to the BA still in the box.
    f->txtID->clear();
    type(f->txtID, "BX");
    enterIn(f->txtID);
    EXPECT_EQ(f->txtName->text(), "British Airways") << "an unknown code changes nothing";
    // Number 1 is still the loaded one, so this save writes BX over BA's row: the count stays 1
    // and BX loads with number 1.
    f->BtnSave->click();
    EXPECT_EQ(count("AirwaysMaster"), 1);
    EXPECT_EQ(loadAirline(company(), "BX")->number, 1);

    type(f->txtID, "LH");
    f->BtnSave->click();
    // The list holds this one text, which also shows that the two saves before it raised no box.
    EXPECT_EQ(messages.texts(), QStringList{"Please Specify the Name"});
    EXPECT_EQ(messages.lastTitle(), "Morvane");
    EXPECT_EQ(f->txtID->text(), "LH");
    EXPECT_EQ(count("AirwaysMaster"), 1);
}

// Cancel has two meanings: with a record shown it empties the boxes silently, and with none shown
// it asks whether to leave. Escape sent to the window takes the first path here.
TEST_F(ReferenceFormsTest, CancelClearsAShownRecordElseAsksToExit) {
    TARVIK_REQUIRE_DATABASE();
    saveAirline(company(), {"BA", "British Airways", "UK"}, std::nullopt);
    auto f = open<FAirways>();
    f->SelectDetails("BA");
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_TRUE(f->txtName->text().isEmpty());
    EXPECT_FALSE(f->recordShown());
    EXPECT_TRUE(messages.texts().isEmpty());
    // An answer has to be queued before the click, since the box is raised and answered while
    // click() runs.
    messages.queue(Answer::No);
    f->BtnCancel->click();
    EXPECT_EQ(messages.texts(), QStringList{"Do you want to Exit this Form?"});
    EXPECT_TRUE(f->isVisible());
    // Text in the code box without a load is not a shown record, so Cancel asks again instead of
    // just clearing. After Yes the window is hidden and the text is gone.
    f->txtID->setText("LH");
    messages.queue(Answer::Yes);
    f->BtnCancel->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->txtID->text().isEmpty()) << "it opens again as new";
}

TEST_F(ReferenceFormsTest, CityIsUpperCasedAndASaveRewritesEveryColumn) {
    TARVIK_REQUIRE_DATABASE();
    auto f = open<FCity>();
    type(f->txtID, "lhr");
    EXPECT_EQ(f->txtID->text(), "LHR");
    type(f->txtName, "Heathrow");
    type(f->txtId1, "lon");
    EXPECT_EQ(f->txtId1->text(), "LON");
    // Stored with the first save, so that the second save has an old description to overwrite.
    f->txtDesc[0]->setText("old");
    f->BtnSave->click();
    EXPECT_EQ(loadCity(company(), "LHR")->number, 1);

    f->txtID->setText("LHR");
    f->txtid_KeyDown(13, 0); // as the folder fires it
    EXPECT_EQ(f->txtName->text(), "Heathrow");
    // The same pairs fill the boxes and later check them. Each text differs from the others, so a
    // column written to or read from the wrong place shows up as a mismatch.
    const std::vector<std::pair<QLineEdit *, QString>> typed = {
        {f->txtName, "London Heathrow"}, {f->txtId1, "LON2"},        {f->txtName1, "London"},
        {f->txtCountry, "UK"},           {f->txtGlobalRegion, "EU"}, {f->txtGlobalName, "Europe"},
        {f->txtDesc[0], "d1"},           {f->txtDesc[1], "d2"},      {f->txtDesc[2], "d3"},
        {f->txtDesc[3], "d4"},           {f->txtDesc[4], "d5"},      {f->txtURL, "example.org"}};
    for (const auto &[box, text] : typed)
        box->setText(text);
    // Leaves the first tab on purpose, so that the save's return to tab 0 can be seen.
    f->SSTab1->setCurrentIndex(1);
    f->BtnSave->click();
    EXPECT_EQ(f->SSTab1->currentIndex(), 0);
    EXPECT_TRUE(f->txtURL->text().isEmpty());
    EXPECT_EQ(count("CityCodes"), 1);
    // Loads the city afresh into boxes the save had emptied, so the texts compared below come from
    // the table.
    f->SelectDetails("LHR");
    for (const auto &[box, text] : typed)
        EXPECT_EQ(box->text(), text) << box->objectName().toStdString();
}

// An insurance product is found by its type and supplier together. Picking a supplier from the
// list or typing its code must therefore look the product up again and drop the figures of the
// previous one.
TEST_F(ReferenceFormsTest, InsuranceProductFollowsTheSupplierPicked) {
    TARVIK_REQUIRE_DATABASE();
    // Each supplier row points to account 9001, which belongs to group 900, so the group and the
    // account are put in first.
    company().exec("INSERT INTO QEL0010 (ACGRPCODE, ACGRPNAME) VALUES (900, 'Suppliers')");
    company().exec("INSERT INTO QEL0011 (NACCODE, NANAME, ACGRPCODE) VALUES (9001, 'Creditors', "
                   "900)");
    for (const auto &[code, user, name] :
         {std::tuple{41, "AB1", "Alpha Cover"}, std::tuple{42, "BE2", "Beta Assist"}})
        company().exec("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, "
                       "NACCODE) VALUES (?, ?, ?, 1, 9001)",
                       {code, QString::fromLatin1(user), QString::fromLatin1(name)});
    // Only supplier 42 has an Annual product; the same type under supplier 41 finds nothing, which
    // the second half of the test relies on.
    company().exec("INSERT INTO Insurance (SuppCode, Type, \"Desc\", VAT, Comm, Cond) VALUES "
                   "(42, 'Annual', 'Beta annual', 5, 10, 'Europe only')");
    auto f = open<FInsurance>();
    type(f->txtType, "Annual");
    f->txtDesc->setText("typed");
    f->txtVAT->setText("3");
    f->txtComm->setText("4");
    f->txtCond->setPlainText("c");
    QStringList whileListShown;
    // Set before the click because the list is modal: click() does not return until the list
    // closes, and the timer fires inside the list's own event loop. The boxes are read there
    // before a supplier is chosen.
    QTimer::singleShot(0, [&] {
        whileListShown = {f->txtDesc->text(), f->txtVAT->text(), f->txtComm->text(),
                          f->txtCond->toPlainText()};
        if (auto *list = qobject_cast<lookup::FInvSubList *>(QApplication::activeModalWidget())) {
            list->setCurrentLine(2); // Beta Assist
            list->BtnFinish_Click();
        }
    });
    f->BtnHSupp->click();
    // The typed figures were already gone while the list was open, so they are cleared before the
    // choice and not by the product loaded after it.
    EXPECT_EQ(whileListShown, (QStringList{"", "", "", ""}));
    EXPECT_EQ(f->txtSup->text(), "Beta Assist");
    EXPECT_EQ(f->txtSupUcode->text(), "BE2");
    EXPECT_EQ(f->txtSuppId->text(), "42");
    EXPECT_EQ(f->txtDesc->text(), "Beta annual");
    EXPECT_EQ(f->txtVAT->text(), "5");
    EXPECT_EQ(f->txtComm->text(), "10");
    EXPECT_EQ(f->txtCond->toPlainText(), "Europe only");
    EXPECT_TRUE(f->recordShown());

    // Typing the other supplier's code selects it: no such product, the boxes empty.
    f->txtSupUcode->clear();
    // No Enter or Tab is sent: the last key completes the code AB1, and that alone selects
    // supplier 41.
    type(f->txtSupUcode, "AB1");
    EXPECT_EQ(f->txtSup->text(), "Alpha Cover");
    EXPECT_EQ(f->txtSuppId->text(), "41");
    EXPECT_TRUE(f->txtDesc->text().isEmpty());
    EXPECT_FALSE(f->recordShown());

    // Letters do not go into the figures; empty figures are stored as 0.
    type(f->txtDesc, "Alpha annual");
    // The keys x and y are refused one by one, which leaves 7.5.
    type(f->txtVAT, "x7.5y");
    EXPECT_EQ(f->txtVAT->text(), "7.5");
    // setText goes past the check on typed keys, so the save itself has to cope with the letters:
    // 12abc is stored as 12. The Comm box was emptied with the supplier change and is stored as 0.
    f->txtVAT->setText("12abc"); // pasted: its leading number counts
    f->BtnSave->click();
    EXPECT_TRUE(f->txtType->text().isEmpty());
    const auto row = company().row("SELECT VAT, Comm FROM Insurance WHERE SuppCode = 41 AND "
                                   "Type = 'Annual'");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->money("VAT"), platform::Money::parse("12"));
    EXPECT_TRUE(row->money("Comm").isZero());
}

// The window is in one of three states: viewing, adding or editing. Each step below checks which
// boxes are open in that state, what Save or Cancel says, and which state follows.
TEST_F(ReferenceFormsTest, RoomTypesAddEditCancelAndTheirMessages) {
    TARVIK_REQUIRE_DATABASE();
    auto f = open<FRoomTypemaster>();
    EXPECT_FALSE(f->txtType->isEnabled()) << "opens in view state";
    EXPECT_TRUE(f->BtnAdd->hasFocus());
    f->BtnSave->click();
    EXPECT_EQ(messages.lastText(), "Enter room type.");
    EXPECT_EQ(messages.lastTitle(), "Tarvik");

    f->BtnAdd->click();
    EXPECT_TRUE(f->txtType->isEnabled());
    type(f->txtType, "DBL");
    type(f->txtDesc, "Guest's choice");
    f->BtnSave->click();
    EXPECT_EQ(messages.lastText(), "New Room Type Added.");
    EXPECT_FALSE(f->txtType->isEnabled());
    EXPECT_EQ(roomTypeDescription(company(), "DBL"), "Guest's choice");

    f->BtnAdd->click();
    // Setting the text is enough to bring up the stored description; no Enter is needed.
    f->txtType->setText("DBL");
    EXPECT_EQ(f->txtDesc->text(), "Guest's choice") << "a type on file shows its description";
    f->BtnSave->click();
    EXPECT_EQ(messages.lastText(), "Room Type Already Exist!");
    // A refused save stays in the adding state, so the user can correct the type and try again.
    EXPECT_TRUE(f->adding());

    f->BtnCancel->click(); // while adding: no question
    // Cancel has emptied the type box, so Edit has nothing to work on and stays out of the editing
    // state.
    f->BtnEdit->click();
    EXPECT_EQ(messages.lastText(), "please find an item to edit!");
    EXPECT_FALSE(f->editing());

    f->txtType->setText("DBL");
    // Editing opens only the description. The type is the key of the row and stays locked.
    f->BtnEdit->click();
    EXPECT_FALSE(f->txtType->isEnabled());
    EXPECT_TRUE(f->txtDesc->isEnabled());
    // Empties the record of boxes, so that the next check sees only what Cancel raises.
    messages.clear();
    f->BtnCancel->click();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(f->editing());
    EXPECT_TRUE(f->txtType->text().isEmpty());
    EXPECT_TRUE(f->txtDesc->text().isEmpty());
    EXPECT_FALSE(f->txtDesc->isEnabled());

    f->txtType->setText("DBL");
    f->BtnEdit->click();
    f->txtDesc->setText("Double");
    f->BtnSave->click();
    EXPECT_EQ(messages.lastText(), "Updated Room Type.");
    EXPECT_EQ(roomTypeDescription(company(), "DBL"), "Double");
}

// Takes a project through typing, the refusals, a first save, an edit and a delete. Apart from the
// project under edit there is a stored one, TAKEN, which serves as the duplicate and later as the
// one deleted.
TEST_F(ReferenceFormsTest, ProjectIsTypedCheckedSavedAndEditedUnderItsId) {
    TARVIK_REQUIRE_DATABASE();
    auto f = open<FProject>();
    EXPECT_TRUE(f->txtPID->isEnabled()) << "a new project at once";
    type(f->txtPID, "ab");
    EXPECT_EQ(f->txtPID->text(), "AB");
    f->txtSponsor->setText("left over");
    // No project AB is stored yet, so Enter keeps the id and clears the other boxes for a new
    // project.
    enterIn(f->txtPID);
    EXPECT_EQ(f->txtPID->text(), "AB");
    EXPECT_TRUE(f->txtSponsor->text().isEmpty());

    // One refused save: the id and name put in, the message expected and the box that must have
    // the focus afterwards.
    struct Check {
        const char *pid;
        const char *name;
        const char *message;
        const char *focus;
    };
    saveProject(company(), {"TAKEN", "Taken", "", "", {}, {}}, false, 1, QDate::currentDate());
    // Each case gets one check further than the last: a blank id, then a good id with a blank
    // name, then both filled but the id already stored. A single space counts as blank.
    for (const Check &c : {Check{" ", "", "Please Specify the Project ID", "txtPID"},
                           Check{"AB", " ", "Please Specify Project Descrption", "txtPName"},
                           Check{"TAKEN", "x", "ID is Already Exists!", "txtPID"}}) {
        f->txtPID->setText(QString::fromLatin1(c.pid));
        f->txtPName->setText(QString::fromLatin1(c.name));
        messages.clear();
        f->BtnSave->click();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
    }
    // Only TAKEN is there, so none of the three refused saves wrote a row.
    EXPECT_EQ(count("PROJ100"), 1);

    f->txtPID->setText("AB");
    f->txtPName->setText("Alpine Congress");
    // The box takes day/month name/year. The end date is left empty and comes back as an invalid
    // QDate.
    f->txtSDate->setText("05/Jun/2026");
    f->BtnSave->click();
    EXPECT_EQ(messages.lastText(), "Saved Successfully");
    EXPECT_FALSE(f->txtPName->isEnabled());
    EXPECT_TRUE(f->loaded());
    EXPECT_EQ(loadProject(company(), "AB")->start, QDate(2026, 6, 5));
    EXPECT_FALSE(loadProject(company(), "AB")->end.isValid());

    // Edit keeps the id: the box is read-only, so the save replaces AB.
    f->BtnEdit->click();
    EXPECT_TRUE(f->txtPID->isEnabled());
    EXPECT_TRUE(f->txtPID->isReadOnly());
    f->txtPName->setText("Alpine Congress 2026");
    // The read-only box still receives keys; a reload here would lose the name just changed.
    enterIn(f->txtPID);
    EXPECT_EQ(f->txtPName->text(), "Alpine Congress 2026") << "Enter does not reload the project";
    f->BtnSave->click();
    EXPECT_EQ(loadProject(company(), "AB")->name, "Alpine Congress 2026");
    // TAKEN and AB: the edit replaced AB's row and added none.
    EXPECT_EQ(count("PROJ100"), 2);

    f->SelectDetails("TAKEN");
    EXPECT_TRUE(f->txtSDate->text().isEmpty());
    EXPECT_TRUE(f->btnPID->hasFocus());
    // Delete asks first, so a Yes is queued. TAKEN goes and AB remains.
    messages.queue(Answer::Yes);
    f->BtnDelete->click();
    EXPECT_EQ(count("PROJ100"), 1);
    EXPECT_TRUE(f->txtPName->text().isEmpty());
}

// User 2 holds two of the project rights. They are enough to open the window and press New, but
// Save is denied, and that denial is the only box raised.
TEST_F(ReferenceFormsTest, ProjectSaveWithoutItsRightWritesNothing) {
    TARVIK_REQUIRE_DATABASE();
    // Switches the user before the window is built, so it opens under user 2's rights.
    asUserWith({"01.15.03.01", "01.15.03.02"});
    auto f = open<FProject>();
    f->BtnNew->click();
    f->txtPID->setText("AB");
    f->txtPName->setText("Alpine");
    f->BtnSave->click();
    EXPECT_EQ(messages.texts(), QStringList{"Permission Denied!"});
    EXPECT_EQ(count("PROJ100"), 0);
}

TEST_F(ReferenceFormsTest, AProjectIdIsPickedFromTheList) {
    TARVIK_REQUIRE_DATABASE();
    saveProject(company(), {"P1", "Alpine", "ACME", "", {}, {}}, false, 1, QDate::currentDate());
    auto f = open<FProject>();
    // Answers the modal list from inside its event loop. No line is chosen, because P1 is the only
    // project and the list's current line serves.
    QTimer::singleShot(0, [] {
        if (auto *list = qobject_cast<lookup::FInvSubList *>(QApplication::activeModalWidget()))
            list->BtnFinish_Click();
    });
    f->btnPID->click();
    EXPECT_EQ(f->txtPID->text(), "P1");
    EXPECT_EQ(f->txtSponsor->text(), "ACME");
    EXPECT_TRUE(f->loaded());
}

TEST_F(ReferenceFormsTest, CompanyChangeClosesTheModelessMasters) {
    TARVIK_REQUIRE_DATABASE();
    auto &registry = core::FormRegistry::instance();
    for (const char *name : {"FAirways", "FCity", "FInsurance"}) {
        // These windows are created and kept by the registry, not by the test, so loadedForm() can
        // tell whether they are still there.
        registry.form(QString::fromLatin1(name))->show();
        ASSERT_TRUE(registry.loadedForm(QString::fromLatin1(name)));
    }
    // The same call that TearDown makes, here with three windows open.
    core::UnloadCompanyForms();
    for (const char *name : {"FAirways", "FCity", "FInsurance"})
        EXPECT_FALSE(registry.loadedForm(QString::fromLatin1(name))) << name;
}

} // namespace
