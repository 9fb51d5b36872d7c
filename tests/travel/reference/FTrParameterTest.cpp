/*
 * Checks the travel parameter window: a grid mapping GDS users to back-office users (Gx), a grid
 * of invoice directories by condition (Gi), and flags kept in the File table. The window opens for
 * viewing and writes only after Edit; a save drops incomplete rows, refuses faulty ones and then
 * returns to viewing. The last tests cover the two pickers, which fill a grid cell from a list of
 * users or from a folder below the report root.
 */
#include "travel/reference/forms/FTrParameter.h"
#include "ReferenceFormFixture.h"
#include "lookup/FInvSubList.h"
#include "travel/reference/forms/FDirList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarvik;
using namespace tarvik::travel::reference;
using travel::reference::forms::FDirList;
using travel::reference::forms::FTrParameter;

namespace {

class FTrParameterTest : public test::ReferenceFormTest<FTrParameter> {
protected:
    // Puts one mapping row and some parameters in place for the window to read when it opens. The
    // tests count on this row being in row 1 of the grid.
    void beforeForm() override {
        company().exec("INSERT INTO QGUS100 (GDS, GDSUSER, QELUSER) VALUES ('Sabre', 'S1', 'ann')");
        company().exec("UPDATE File SET IATANo = '912', ShowBAREA = 1, AGTCOMNACODE = 901, "
                       "AGTCOMNANAME = 'Commission Paid'");
    }
    // Turns each result row into one text with its columns joined by a bar, so a complete result
    // is compared at once and an extra or missing row also fails.
    QStringList texts(const QString &sql) {
        QStringList out;
        for (const auto &r : company().rows(sql)) {
            QStringList cols;
            for (int i = 0; i < r.size(); ++i)
                cols << platform::toText(r.at(i));
            out << cols.join(u'|');
        }
        return out;
    }
    void pickFirstLine() {
        // Must be called before the click that opens the list. The modal list runs its own event
        // loop and the click does not return until it closes, so the timer fires inside that loop
        // and finishes the list.
        QTimer::singleShot(0, [] {
            if (auto *list = qobject_cast<lookup::FInvSubList *>(QApplication::activeModalWidget()))
                list->BtnFinish_Click();
        });
    }
};

TEST_F(FTrParameterTest, OpensInViewStateWithTheStoredValues) {
    TARVIK_REQUIRE_DATABASE();
    EXPECT_EQ(form->windowTitle(), "Travel Parameter");
    EXPECT_EQ(form->SSTabUser->currentIndex(), 1);
    EXPECT_FALSE(form->SSTabUser->isTabVisible(0));
    EXPECT_FALSE(form->isEditing());
    EXPECT_EQ(form->Gx.Grd(1, 0), "Sabre");
    EXPECT_EQ(form->Gx.Grd(1, 2), "ann");
    EXPECT_EQ(form->Gx.Rows(), 20);
    EXPECT_EQ(form->Gi.Rows(), 20);
    EXPECT_EQ(form->txtIATANo->text(), "912");
    EXPECT_TRUE(form->chkShowBAREA->isChecked());
    EXPECT_FALSE(form->chkEnableTOVU->isChecked());
    EXPECT_EQ(form->txtAGTCOMNACODE->text(), "Commission Paid");
    // The box shows the account name while its code is kept in the Tag property.
    EXPECT_EQ(form->txtAGTCOMNACODE->property("Tag").toString(), "901");

    // Save in view state does nothing and says nothing.
    form->Gx.setGrd(1, 2, "bob");
    form->BtnSave->click();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(texts("SELECT QELUSER FROM QGUS100"), QStringList{"ann"});
}

TEST_F(FTrParameterTest, ASaveInEditStateStoresTheCompleteRowsAndTheFlags) {
    TARVIK_REQUIRE_DATABASE();
    form->BtnEdit->click();
    ASSERT_TRUE(form->isEditing());
    form->Gx.setGrd(2, 0, "Galileo"); // no back-office user
    form->Gx.setGrd(2, 1, "G7");
    form->Gi.setGrd(2, 0, "B1");
    form->Gi.setGrd(2, 1, "A1");
    form->Gi.setGrd(2, 2, "Acme");
    // The row has a branch, an area and a customer, but without a directory there is nothing to
    // choose, so it is not stored.
    form->Gi.setGrd(2, 4, "7"); // no directory: dropped
    form->Gi.setGrd(3, 3, "");
    form->chkShowBAREA->setChecked(false);
    form->chkEnableTOVU->setChecked(true);
    // A row with only a directory is a condition for any branch, area and customer.
    QTemporaryDir home;
    ASSERT_TRUE(QDir().mkpath(home.filePath("Reports/SQL/Agency")));
    const QByteArray programHome = qgetenv("MORVANE_HOME");
    // The report root is taken from this variable, so the save finds Agency below the temporary
    // home. The old value is put back right after the save, because the variable belongs to the
    // whole process.
    qputenv("MORVANE_HOME", home.path().toUtf8());
    form->Gi.setGrd(1, 3, "\\Agency");

    form->BtnSave->click();
    qputenv("MORVANE_HOME", programHome);

    EXPECT_EQ(messages.texts(), QStringList{"Saved Successfully"});
    EXPECT_FALSE(form->isEditing());
    EXPECT_EQ(texts("SELECT GDS, GDSUSER, QELUSER FROM QGUS100"), QStringList{"Sabre|S1|ann"});
    // Empty conditions are stored as two empty texts and customer 0.
    EXPECT_EQ(texts("SELECT BRID, BAID, PRTYCODE, InvoiceRPT FROM INVPRNCON"),
              QStringList{"||0|\\Agency"});
    // One flag was cleared, one was set, and the number that was not touched keeps its value.
    EXPECT_EQ(texts("SELECT ShowBAREA, EnableTOVU, IATANo FROM File"), QStringList{"0|1|912"});

    open(); // the incomplete map row is gone at the next opening
    EXPECT_EQ(form->Gx.Grd(2, 0), "");
}

TEST_F(FTrParameterTest, RefusalsAndAMissingRightWriteNothing) {
    TARVIK_REQUIRE_DATABASE();
    form->BtnEdit->click();
    // Row 2 repeats the GDS and GDS user of row 1 with another back-office user. The first two
    // columns alone decide what counts as a duplicate.
    form->Gx.setGrd(2, 0, "Sabre");
    form->Gx.setGrd(2, 1, "S1");
    form->Gx.setGrd(2, 2, "bob");
    form->BtnSave->click();
    EXPECT_EQ(messages.texts(),
              QStringList{"The GDS user S1 of Sabre is entered twice (rows 1 and 2)."});
    EXPECT_TRUE(form->isEditing());

    messages.clear();
    form->Gx.setGrd(2, 1, "S2");
    // This path climbs out of the report folder, so it is refused by row number.
    form->Gi.setGrd(1, 3, "\\..\\..");
    form->BtnSave->click();
    EXPECT_EQ(messages.texts(), QStringList{"The invoice directory \"\\..\\..\" of row 1 is not "
                                            "the report folder or a folder in it."});

    messages.clear();
    // Both faults are now gone, so the missing right is the one thing left to stop the save.
    form->Gi.setGrd(1, 3, "");
    asUserWith({});
    form->BtnSave->click();
    EXPECT_EQ(messages.texts().size(), 1); // the rights refusal
    // Still just the row from the start: S2, valid by now, was not written either.
    EXPECT_EQ(texts("SELECT GDSUSER FROM QGUS100"), QStringList{"S1"});
}

TEST_F(FTrParameterTest, DeletingARowKeepsTheRowCount) {
    TARVIK_REQUIRE_DATABASE();
    form->BtnEdit->click();
    form->Gx.setGrd(2, 0, "Galileo");
    form->Gx.StartEdit(1, 1);
    ASSERT_TRUE(form->txtGrid->isVisible());
    messages.queue(platform::Answer::Yes);
    QTest::keyClick(form->txtGrid, Qt::Key_Delete);
    EXPECT_EQ(messages.lastText(), "Do you want to Delete the Current Row");
    // The row below moves up into row 1, and the grid is filled up to 20 rows again.
    EXPECT_EQ(form->Gx.Rows(), 20);
    EXPECT_EQ(form->Gx.Grd(1, 0), "Galileo");
}

TEST_F(FTrParameterTest, AUserPickFillsTheCellAndMovesOn) {
    TARVIK_REQUIRE_DATABASE();
    // Makes sure that the list has at least one user to pick.
    system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'zoe', 'x')");
    form->BtnEdit->click();
    form->Gx.StartEdit(3, 2);
    ASSERT_TRUE(form->cmdUser->isVisible());
    pickFirstLine();
    form->cmdUser->click();
    EXPECT_FALSE(form->Gx.Grd(3, 2).isEmpty());
    // The user is the last column of a mapping, so the pick goes on to the start of the next row.
    EXPECT_EQ(form->Gx.Row(), 4);
    EXPECT_EQ(form->Gx.Col(), 0);
}

TEST_F(FTrParameterTest, TheDirectoryPickerWritesTheChosenFolderRelativeToTheRoot) {
    TARVIK_REQUIRE_DATABASE();
    QTemporaryDir home;
    const QString root = home.filePath("Reports/SQL");
    ASSERT_TRUE(QDir().mkpath(root + "/Agency/Nested"));
    form->BtnEdit->click();
    form->SSTabUser->setCurrentIndex(3);
    // The picker writes into the cell being edited, so row 2, column 3 is opened first.
    form->Gi.StartEdit(2, 3);
    FDirList picker;
    const struct {
        QString chosen;
        QString stored;
    } cases[] = {{root + "/Agency", "\\Agency"},
                 {root, ""},
                 {root + "/Agency/Nested", ""}, // deeper: back to the root
                 {home.path(), ""}};            // outside: back to the root
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        ASSERT_TRUE(picker.prepare(root, "Select invoice directory", 0, 0, "FTrParameter",
                                   "SelectInvoice", false));
        // Three cases expect an empty cell; starting from x proves that the picker wrote it.
        form->Gi.setGrd(2, 3, "x");
        picker.choose(c.chosen);
        picker.BtnFinish_Click();
        EXPECT_EQ(form->txtInvoice->text(), c.stored);
        EXPECT_EQ(form->Gi.Grd(2, 3), c.stored);
    }
    EXPECT_EQ(picker.windowTitle(), "Select invoice directory");
}

} // namespace
