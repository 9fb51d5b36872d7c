/*
 * Drives the passenger profile window through its own boxes and buttons and compares three things:
 * the messages shown, the rows stored in the company database and the state of the widgets. A test
 * either types a profile and saves it, or stores one directly and loads it by its number, as Enter
 * in the number box does. Messages pile up during a test, so they are cleared before a check that
 * compares the complete list. File picking and document opening are replaced by callbacks, and a
 * small fake folder window receives what Finish hands over.
 */
#include "travel/reference/forms/FPassenger.h"
#include "ReferenceFormFixture.h"
#include "core/forms/frmSubMenu.h"
#include "core/ui/FormRegistry.h"
#include "travel/reference/PassengerProfiles.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace tarvik;
using namespace tarvik::travel::reference;
using travel::reference::forms::FPassenger;

namespace {

// The folder window as far as Finish reaches it: its passenger grid, the grid's editor and pick
// button, and the editor's Enter handling.
class FakeFolder : public QWidget {
    Q_OBJECT
public:
    // The object names equal the field names, so the window and its parts can be found by name.
    // The current cell is in row 2, which is where Finish is expected to write. The grid has ten
    // columns so that column 7 exists, but no items: the test reads item(2, 7) directly and would
    // crash if Finish had not created it.
    FakeFolder() {
        setObjectName(QStringLiteral("FFolder"));
        GrdPass = new QTableWidget(3, 10, this);
        GrdPass->setObjectName(QStringLiteral("GrdPass"));
        GrdPass->setCurrentCell(2, 0);
        txtGridPass = new QLineEdit(this);
        txtGridPass->setObjectName(QStringLiteral("txtGridPass"));
        BtnHPass = new QPushButton(this);
        BtnHPass->setObjectName(QStringLiteral("BtnHPass"));
    }
    // Q_INVOKABLE lets this be called by name through Qt's meta-object system, so the caller need
    // not know this class. Each key code is recorded, which shows a second call as well as a
    // missing one.
    Q_INVOKABLE void txtGridPass_KeyDown(int keyCode, int) { enterKeys << keyCode; }

    QTableWidget *GrdPass;
    QLineEdit *txtGridPass;
    QPushButton *BtnHPass;
    QList<int> enterKeys;
};

class FPassengerTest : public test::ReferenceFormTest<FPassenger> {
protected:
    // Gives the number counter a known start: the first new profile is offered 8 and the one after
    // it 9.
    void beforeForm() override { company().exec(QStringLiteral("UPDATE QEL0001 SET QTPNO = 8")); }
    // Stores a profile without going through the form and returns the number it was given. Storing
    // also moves the counter on, so a window opened afterwards offers the returned number plus
    // one. The fixed date keeps the result independent of the day the tests run.
    qint64 storedProfile(const char *first, const char *last,
                         std::vector<PassengerDocument> documents = {}) {
        PassengerProfile p;
        p.fields.insert(QStringLiteral("FirstName"), QString::fromLatin1(first));
        p.fields.insert(QStringLiteral("LastName"), QString::fromLatin1(last));
        p.documents = std::move(documents);
        return savePassengerProfile(company(), core::YearContext::fromRunTime(), p, false, 1,
                                    QDate(2026, 5, 1));
    }
    // Writes the number and calls the Enter handler itself (13 is the Enter key code), so neither
    // focus nor a visible box is needed. It also works for a number that is not stored, which
    // starts an empty profile.
    void load(qint64 ppid) {
        form->txtID->setText(QString::number(ppid));
        form->txtid_KeyDown(13, 0);
    }
    // Rows count from 1. Column 0 holds the document number, 1 its description and 2 its path;
    // column 3 shows the profile number once the profile is saved.
    QString cell(int row, int col) { return form->Gx.Grd(row, col); }
    qint64 documents(qint64 ppid) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM QTP200 WHERE PPID = ?"), {ppid});
    }
};

// The names are checked one at a time, first name before last, and focus goes to the box that is
// missing its text.
TEST_F(FPassengerTest, ANewProfileNeedsItsNamesAndIsStoredUnderTheCountersNumber) {
    TARVIK_REQUIRE_DATABASE();
    EXPECT_EQ(form->txtID->text(), QStringLiteral("8"));
    form->BtnSave->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Please Specify First Name"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("Morvane"));
    EXPECT_TRUE(form->txtFN->hasFocus());
    form->txtFN->setText(QStringLiteral("Ada"));
    form->BtnSave->click();
    EXPECT_EQ(messages.lastText(), QStringLiteral("Please Specify Last Name"));
    EXPECT_TRUE(form->txtLN->hasFocus());
    form->txtLN->setText(QStringLiteral("Lovelace"));
    // 55 is free, yet the save does not use it: the profile is stored under 8 from the counter,
    // and the box is set back to 8.
    form->txtID->setText(QStringLiteral("55"));
    form->txtTel[1]->setText(QStringLiteral("0161 1"));
    form->chkSeat->setChecked(true);
    // Two rows are filled but one has no path, so a single document is expected in the table.
    form->Gx.setGrd(1, 1, QStringLiteral("Passport"));
    form->Gx.setGrd(1, 2, QStringLiteral("/docs/passport.pdf"));
    form->Gx.setGrd(2, 1, QStringLiteral("No path: not stored"));
    messages.clear();
    form->BtnSave->click();
    // Comparing the complete list also proves that no second message came up.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Saved Successfully")});
    EXPECT_EQ(form->txtID->text(), QStringLiteral("8"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QTP100 WHERE PPID = 55")), 0);
    const auto stored = readPassengerProfile(company(), 8);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->field(QStringLiteral("POTel")), QStringLiteral("0161 1"));
    EXPECT_EQ(stored->field(QStringLiteral("Seat")), QStringLiteral("Y"));
    // The meal choice was not touched, so this is the window's default being stored.
    EXPECT_EQ(stored->field(QStringLiteral("Meal")), QStringLiteral("No pref"));
    EXPECT_EQ(documents(8), 1);
    // Saved: read-only, and its documents now keep their numbers.
    EXPECT_FALSE(form->txtFN->isEnabled());
    EXPECT_EQ(cell(1, 3), QStringLiteral("8"));

    // A stored number typed for a new profile is refused.
    form->BtnNew->click();
    EXPECT_EQ(form->txtID->text(), QStringLiteral("9"));
    // Unlike 55 above, which was free and quietly replaced, 8 belongs to a stored profile and
    // stops the save with a message.
    form->txtID->setText(QStringLiteral("8"));
    form->txtFN->setText(QStringLiteral("Bob"));
    form->txtLN->setText(QStringLiteral("Byron"));
    messages.clear();
    form->BtnSave->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("ID is Already Exists!")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM QTP100")), 1);
}

// Starts from a profile with one stored document, number 3, and tries three added rows: a number
// already used, a missing number and a missing path.
TEST_F(FPassengerTest, AddedDocumentsOfAStoredProfileAreCheckedAndTheEditorOpensOnTheRow) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 ppid = storedProfile(
        "Ada", "Lovelace",
        {{1, QStringLiteral("3"), QStringLiteral("Passport"), QStringLiteral("/docs/p.pdf")}});
    load(ppid);
    EXPECT_TRUE(form->isRecordLoaded());
    EXPECT_FALSE(form->txtFN->isEnabled());
    form->BtnSave->click(); // viewed only: nothing
    EXPECT_TRUE(messages.texts().isEmpty());
    form->BtnEdit->click();
    EXPECT_TRUE(form->txtID->isReadOnly());
    // A stored number cannot be edited; an added one can.
    form->sstPassenger->setCurrentIndex(2);
    // A widget on a tab page that is not current is never visible, so the documents page is chosen
    // first. Otherwise the check that the editor stays closed would prove nothing.
    form->Gx.StartEdit(1, 0);
    EXPECT_FALSE(form->txtGrd->isVisible());
    // Row 2 repeats the number of the stored row 1, which is the clash the save has to find.
    form->Gx.setGrd(2, 0, QStringLiteral("3"));
    form->Gx.setGrd(2, 2, QStringLiteral("/docs/visa.pdf"));
    form->BtnSave->click();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Document no already exists.Please try another.")});
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("Tarvik"));
    // A refusal takes the user to the fault: the documents page, row 2, the number column, with
    // the editor open on the rejected text.
    EXPECT_EQ(form->sstPassenger->currentIndex(), 2);
    EXPECT_EQ(form->Gx.Row(), 2);
    EXPECT_EQ(form->Gx.Col(), 0);
    EXPECT_TRUE(form->txtGrd->isVisible());
    EXPECT_EQ(form->txtGrd->text(), QStringLiteral("3"));

    // The refusal left the editor open with 3 in it, so it is closed before the cell under it is
    // changed.
    form->Gx.HideAll();
    // The row has a path but no number. The first test saves such a row with a new profile; when
    // added to a stored profile it is refused.
    form->Gx.setGrd(2, 0, QString());
    messages.clear();
    form->BtnSave->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please enter Document no")});
    EXPECT_EQ(documents(ppid), 1);

    form->Gx.HideAll();
    form->Gx.setGrd(2, 0, QStringLiteral("4"));
    // Row 3 has a number and a description but no path. It is neither refused nor stored, so the
    // count becomes 2: document 3 from before and document 4 added here.
    form->Gx.setGrd(3, 0, QStringLiteral("5"));
    form->Gx.setGrd(3, 1, QStringLiteral("No path"));
    messages.clear();
    form->BtnSave->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Saved Successfully")});
    EXPECT_EQ(documents(ppid), 2);
    EXPECT_EQ(form->txtID->text(), QString::number(ppid));
}

// Loads a profile with a document first, so that leftovers from it would show up in the empty one.
TEST_F(FPassengerTest, ANumberNotStoredStartsAnEmptyProfileDocumentsIncluded) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 ppid = storedProfile(
        "Ada", "Lovelace", {{1, QStringLiteral("1"), QString(), QStringLiteral("/docs/p.pdf")}});
    load(ppid);
    EXPECT_EQ(cell(1, 2), QStringLiteral("/docs/p.pdf"));
    form->BtnEdit->click();
    form->BtnNew->click();
    form->txtID->setText(QStringLiteral("77"));
    // 77 is not stored, so Enter keeps the typed number but leaves the window as a new profile:
    // boxes open for typing and no record loaded.
    load(77);
    EXPECT_EQ(form->txtID->text(), QStringLiteral("77"));
    EXPECT_TRUE(form->txtFN->text().isEmpty());
    EXPECT_TRUE(cell(1, 2).isEmpty());
    EXPECT_FALSE(form->isRecordLoaded());
    EXPECT_TRUE(form->txtFN->isEnabled());
}

TEST_F(FPassengerTest, WithAutomaticCodesTheNumberCannotBeTypedYetEnterLoadsIt) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 ppid = storedProfile("Ada", "Lovelace");
    // The setting is changed before open(), so the window comes up under it with its number box
    // read-only.
    core::rt().vbAutoCode = true;
    open();
    EXPECT_TRUE(form->txtID->isReadOnly());
    EXPECT_EQ(form->txtID->text(), QString::number(ppid + 1));
    form->txtID->setFocus();
    // A read-only line edit ignores typed keys but still accepts setText(), which is why the 5 has
    // no effect while the number written below does.
    QTest::keyClicks(form->txtID, QStringLiteral("5"));
    EXPECT_EQ(form->txtID->text(), QString::number(ppid + 1));
    form->txtID->setText(QString::number(ppid)); // as the pick list writes it
    QTest::keyClick(form->txtID, Qt::Key_Return);
    EXPECT_TRUE(form->isRecordLoaded());
    EXPECT_EQ(form->txtFN->text(), QStringLiteral("Ada"));
}

TEST_F(FPassengerTest, AKindChosenInTheMenuShowsItsBoxAndTextTicksItsEntry) {
    TARVIK_REQUIRE_DATABASE();
    // The menus act on the window the registry holds.
    auto &forms = core::FormRegistry::instance();
    // This is the registry's own window, not the fixture's form, which the menu entries would not
    // reach.
    auto *shown = qobject_cast<FPassenger *>(forms.form(QStringLiteral("FPassenger")));
    auto *menus = qobject_cast<core::forms::frmSubMenu *>(forms.form(QStringLiteral("frmSubMenu")));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(menus, nullptr);
    // isVisible() is false for any child of a hidden window, so the window must be shown before
    // the boxes are checked.
    shown->show();
    QAction *office = menus->entry(QStringLiteral("mnuTelOffice"));
    ASSERT_NE(office, nullptr);
    office->trigger();
    EXPECT_TRUE(shown->txtTel[1]->isVisible());
    EXPECT_FALSE(shown->txtTel[0]->isVisible());
    EXPECT_EQ(shown->lblTel->text(), QStringLiteral("Office No."));
    shown->txtTel[1]->setText(QStringLiteral("0161 2"));
    EXPECT_TRUE(office->isChecked());
    // Blanks count as no text, so the tick goes away although the box is not empty.
    shown->txtTel[1]->setText(QStringLiteral("  "));
    EXPECT_FALSE(office->isChecked());
    shown->txtEmail1[2]->setText(QStringLiteral("a@b.c"));
    EXPECT_TRUE(menus->entry(QStringLiteral("mnuCMailMobile"))->isChecked());
    menus->entry(QStringLiteral("mnuCMailMobile"))->trigger();
    EXPECT_EQ(shown->lblEmail1->text(), QStringLiteral("Mobile ID"));
    // The registry outlives the test, so its window is unloaded to keep it from reaching later
    // tests.
    forms.unloadForm(QStringLiteral("FPassenger"));
}

TEST_F(FPassengerTest, DisplayOpensOnlyADocumentAndBrowsingMovesToTheNextRow) {
    TARVIK_REQUIRE_DATABASE();
    QTemporaryDir dir;
    // Creates an empty file on disk and returns its full path. The file closes when f goes out of
    // scope.
    const auto make = [&](const char *name) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    };
    QList<QUrl> opened;
    // Stands in for the desktop's opener: it records the address and reports success, so no
    // program is started.
    form->openDocument = [&](const QUrl &url) {
        opened << url;
        return true;
    };
    const QString pdf = make("passport.pdf");
    const QString exe = make("setup.exe");
    form->chooseFile = [&](const QString &) { return pdf; };
    form->sstPassenger->setCurrentIndex(2);
    // The pick in row 9 writes the path and moves to the start of row 10. Rows() is 11 because it
    // also counts row 0.
    form->Gx.StartEdit(9, 2);
    ASSERT_TRUE(form->BtnHGrd->isVisible());
    form->BtnHGrd->click();
    EXPECT_EQ(cell(9, 2), pdf);
    EXPECT_EQ(form->Gx.Rows(), 11);
    EXPECT_EQ(form->Gx.Row(), 10);
    EXPECT_EQ(form->Gx.Col(), 0);

    // The current cell is the description, yet Display opens the path: it works on the row, not on
    // the cell.
    form->Gx.StartEdit(9, 1);
    form->cmdDisplay->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    // The exe exists on disk, so it is refused for its kind. The list of opened addresses must
    // stay at one.
    form->Gx.setGrd(9, 2, exe);
    form->cmdDisplay->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Not associated with any application")});
    EXPECT_EQ(opened.size(), 1);
    form->Gx.StartEdit(1, 1);
    form->cmdDisplay->click(); // no path: nothing
    EXPECT_EQ(messages.texts().size(), 1);

    // Delete in the editor removes a numbered row and keeps the number of rows.
    form->Gx.setGrd(9, 0, QStringLiteral("2"));
    form->Gx.StartEdit(9, 1);
    ASSERT_TRUE(form->txtGrd->isVisible());
    // The answer is queued before the key press, because the question is asked and answered while
    // the key is handled.
    messages.queue(platform::Answer::Yes);
    QTest::keyClick(form->txtGrd, Qt::Key_Delete);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Do you want to Delete the Current Row"));
    EXPECT_EQ(form->Gx.Rows(), 11);
    EXPECT_TRUE(cell(9, 2).isEmpty());
}

TEST_F(FPassengerTest, FinishHandsTheNumberToTheFolderAndCancelClosesOverIt) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 ppid = storedProfile("Ada", "Lovelace");
    // Without a folder Finish only closes.
    load(ppid);
    form->BtnFinish->click();
    EXPECT_FALSE(form->isVisible());

    FakeFolder folder;
    folder.show();
    open();
    // A profile that is not stored has no number to hand over, so the window stays open.
    form->BtnFinish->click(); // a new profile: nothing
    EXPECT_TRUE(form->isVisible());
    load(ppid);
    form->BtnFinish->click();
    EXPECT_FALSE(form->isVisible());
    // Row 2 is the grid's current row. The number goes both into the cell and into the editor, and
    // then Enter is passed on once.
    EXPECT_EQ(folder.GrdPass->item(2, 7)->text(), QString::number(ppid));
    EXPECT_EQ(folder.txtGridPass->text(), QString::number(ppid));
    // isHidden() is true here because the button was hidden itself; the folder is shown, so its
    // children would otherwise not be hidden.
    EXPECT_TRUE(folder.BtnHPass->isHidden());
    EXPECT_EQ(folder.enterKeys, QList<int>{13});

    // Over an open folder, Esc on a profile shown closes at once.
    core::rt().vbFolderOpen = true;
    open();
    load(ppid);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace

#include "FPassengerTest.moc"
