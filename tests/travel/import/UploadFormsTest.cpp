/*
 * Drives the two upload windows, Galileo for MIR files and Sabre for FIL files, by their buttons
 * and click handlers, and checks messages, widgets, files and staged rows together. The fixture
 * places the open company and its directory settings in the global run-time state before a window
 * is built, since the windows take their directories from there. Messages go to a scripted
 * responder, which keeps their texts and gives the queued answers, so no dialog waits for a user.
 * Both windows work on the same directories, which lets the tests show that each one reads its own
 * kind of file alone.
 */
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"
#include "travel/import/ImportFixture.h"
#include "travel/import/forms/FSabreUpload.h"
#include "travel/import/forms/FUpload.h"
#include "travel/import/forms/Register.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace tarvik;
using namespace tarvik::travel::import::forms;
namespace booking = tarvik::test::booking;
using booking::record;
using core::rt;
using platform::Answer;
using platform::Icon;

// The open company of the run-time state, with the reader directories in its settings row.
class UploadFormsTest : public test::ImportFixture {
protected:
    // A skip in the base only leaves the base's SetUp(), so it is tested for here before the
    // company is used. The two status flags are set differently, 1 and 0, so that a window reading
    // the other system's flag shows the wrong check box.
    void SetUp() override {
        ImportFixture::SetUp();
        if (IsSkipped())
            return;
        core::resetRunTimeState();
        rt().voConData = company();
        rt().vsYEARID = "2026";
        company().exec("UPDATE File SET UPLOADDIRNAME = ?, DESTDIRNAME = ?, STATUS = 1, "
                       "SABREUPLOADDIRNAME = ?, SABREDESTDIRNAME = ?, SABRESTATUS = 0",
                       {uploadDir(), archiveDir(), uploadDir(), archiveDir()});
    }
    // The run-time state is global and refers to the fixture's company, so it is cleared before
    // the base takes that company down, and the next test starts without it.
    void TearDown() override {
        core::resetRunTimeState();
        ImportFixture::TearDown();
    }
    platform::ScriptedResponder messages_;
};

TEST_F(UploadFormsTest, TheWindowsShowTheirSettingsAndControls) {
    FUpload galileo;
    EXPECT_EQ(galileo.windowTitle(), "Galileo Uploading...");
    EXPECT_EQ(galileo.txtDirName->text(), uploadDir());
    EXPECT_EQ(galileo.txtRelLocation->text(), archiveDir());
    EXPECT_TRUE(galileo.chkGal->isChecked());
    EXPECT_EQ(galileo.chkGal->objectName(), "chkGal");
    FSabreUpload sabre;
    EXPECT_EQ(sabre.windowTitle(), "Sabre Uploading...");
    EXPECT_EQ(sabre.txtDirName->text(), uploadDir());
    EXPECT_FALSE(sabre.chkSabre->isChecked());
    EXPECT_EQ(sabre.chkSabre->objectName(), "chkSabre");
    // Looks the widgets up by object name and not by member, so a control whose name was not set
    // is found missing even though its pointer works.
    for (const char *name : {"txtDirName", "txtRelLocation", "File1", "txtFileName", "Pgr",
                             "cmdDirUpload", "cmdLoad", "cmdDelete"}) {
        EXPECT_NE(galileo.findChild<QWidget *>(name), nullptr) << name;
        EXPECT_NE(sabre.findChild<QWidget *>(name), nullptr) << name;
    }
    EXPECT_EQ(galileo.cmdDirUpload->text(), "DirUpload");
    EXPECT_EQ(galileo.cmdLoad->text(), "Upload");
    EXPECT_EQ(galileo.cmdDelete->text(), "Files Delete");
    EXPECT_TRUE(messages_.texts().isEmpty());
}

// Reaches the same message in two ways: the Galileo window has a directory without a MIR file, the
// Sabre window has an empty directory field. Neither is an error, hence the Information icon, and
// neither draws a number.
TEST_F(UploadFormsTest, AnEmptyUploadDirectoryStoresNothingAndTakesNoNumber) {
    put("OTHER.TXT", "not a booking");
    const qint64 number = nextUploadNo();
    FUpload galileo;
    galileo.cmdDirUpload_Click();
    FSabreUpload sabre;
    sabre.txtDirName->clear();
    sabre.cmdDirUpload_Click();
    EXPECT_EQ(messages_.texts(), (QStringList{"MIR Files Not Found", "FIL Files Not Found"}));
    EXPECT_EQ(messages_.records().front().icon, Icon::Information);
    EXPECT_EQ(nextUploadNo(), number);
    EXPECT_EQ(count("GalHeader1") + count("SabreHeader"), 0);
}

// One good file, one without its header record, and one for the other window. The bad file must
// not stop the run: A.MIR is staged and archived, B.MIR is reported and stays. The total says "1
// of 2", as C.FIL is not counted by the Galileo window.
TEST_F(UploadFormsTest, DirUploadReadsEveryFileShowsEachFaultAndHides) {
    put("A.MIR", booking::file(booking::galileoSized(booking::galileoBooking())));
    put("B.MIR", booking::file({record({{1, "X99"}})}));
    put("C.FIL",
        booking::file({record({{1, "AA"}, {3, "05"}, {5, "JUN"}}, 60),
                       record({{1, "M1"}, {5, "PAX/ONE MR"}}), record({{1, "M7"}, {5, "SABRE"}})}));
    FUpload galileo;
    galileo.show();
    galileo.cmdDirUpload->click();

    // Each fault, then what the run staged.
    EXPECT_EQ(
        messages_.texts(),
        (QStringList{travel::import::incompleteMessage(
                         uploadPath("B.MIR"), "its header record (T5, with the size of the "
                                              "file) is missing"),
                     "1 of 2 MIR files staged. Not staged, left in the upload directory: B.MIR."}));
    EXPECT_EQ(messages_.records().front().icon, Icon::Critical);
    EXPECT_FALSE(galileo.isVisible());
    // The bar reaches the end although one file failed, since it follows the files handled and not
    // those stored.
    EXPECT_EQ(galileo.Pgr->value(), 100);
    EXPECT_TRUE(galileo.cmdDirUpload->isEnabled());
    ASSERT_EQ(galileo.File1->count(), 1); // B.MIR stays listed, with the reason
    EXPECT_EQ(galileo.File1->item(0)->text(),
              "B.MIR - incomplete: its header record (T5, with the size of the file) is missing");
    EXPECT_TRUE(QFileInfo::exists(archivePath("A.MIR")));
    EXPECT_EQ(count("GalPassenger"), 2);
    EXPECT_EQ(count("SabreM7"), 0); // the Galileo window reads no Sabre file

    // Cleared so that the list below holds just the Sabre window's message. C.FIL is still in the
    // directory at this point because the Galileo run left it alone.
    messages_.clear();
    FSabreUpload sabre;
    sabre.cmdDirUpload_Click();
    EXPECT_EQ(messages_.texts(), QStringList{"1 of 1 FIL files staged."});
    EXPECT_EQ(count("SabreM7", "IU7RMK = 'SABRE'"), 1);
}

TEST_F(UploadFormsTest, TheUploadButtonReadsTheNamedFileOfTheUploadDirectoryOnly) {
    put("ONE.MIR", booking::galileoFile({record({{1, "A14"}, {4, "ONE"}})}));
    FUpload galileo;
    galileo.txtFileName->clear();
    galileo.cmdLoad_Click(); // nothing named: nothing happens
    FSabreUpload sabre;
    sabre.cmdLoad_Click();
    sabre.cmdDelete->click(); // the Sabre window's "Files Delete" does nothing
    EXPECT_TRUE(messages_.texts().isEmpty());

    // A file of this name does exist in the upload directory, yet the path into the archive is
    // turned down: the window goes by the full path and does not fall back on the bare name. The
    // attempt must also leave the file in place, or the load that follows would have nothing to
    // read.
    galileo.txtFileName->setText(archivePath("ONE.MIR"));
    galileo.cmdLoad_Click();
    EXPECT_EQ(messages_.lastText(), "The file " + archivePath("ONE.MIR") +
                                        " is not a file of the upload directory " + uploadDir() +
                                        ".");
    galileo.txtFileName->setText(uploadPath("ONE.MIR"));
    galileo.cmdLoad_Click();
    EXPECT_EQ(count("GalA14", "A14RMK = 'ONE'"), 1);
    EXPECT_TRUE(QFileInfo::exists(archivePath("ONE.MIR")));
    EXPECT_TRUE(galileo.cmdLoad->isEnabled());
}

TEST_F(UploadFormsTest, FilesDeleteAsksThenMovesTheListedFilesToTheTrash) {
    // The desktop's trash of this test, in a home whose data folder does not exist yet.
    const QString home = QDir(folders_.path()).filePath("home");
    QDir().mkpath(home);
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // Both variables decide where the desktop trash lies, so they are redirected before the first
    // delete. Otherwise the test would put its files in the real trash of whoever runs it.
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home).filePath(".local/share").toUtf8());
    put("A.MIR", "x");
    // The small-letter ending is deliberate: the question below must count 2 files, so the match
    // on the extension ignores case.
    put("B.mir", "y");
    FUpload galileo;

    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    messages_.queue(Answer::No);
    galileo.cmdDelete->click();
    EXPECT_EQ(messages_.lastText(), "Do you want to Delete the 2 MIR Files ?");
    EXPECT_EQ(messages_.records().back().buttons, platform::Buttons::YesNo);
    EXPECT_TRUE(QFileInfo::exists(uploadPath("A.MIR")));

    messages_.queue(Answer::Yes);
    galileo.cmdDelete->click();
    // Two texts are the two questions; a third would be a failed move.
    EXPECT_EQ(messages_.texts().size(), 2) << messages_.lastText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(uploadPath("A.MIR")));
    EXPECT_FALSE(QFileInfo::exists(uploadPath("B.mir")));
    EXPECT_EQ(galileo.txtFileName->text(), uploadPath("B.mir"));
    QStringList trashed;
    // Hidden entries must be included, as the trash lies below ".local" and the search would
    // otherwise not enter that folder.
    for (QDirIterator it(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        trashed << QFileInfo(it.next()).fileName();
    EXPECT_TRUE(trashed.contains("A.MIR")) << trashed.join(", ").toStdString();
    EXPECT_TRUE(trashed.contains("B.mir")) << trashed.join(", ").toStdString();
    // The environment belongs to the whole process, so it is put back for the tests that run
    // later.
    qputenv("HOME", oldHome);
    qputenv("XDG_DATA_HOME", oldData);

    // A file that cannot go to the trash is named.
    galileo.DeleteFileToRecycleBin(uploadPath("GONE.MIR"));
    // Only the beginning and the end are compared, which leaves room between them for a reason
    // that may differ from system to system.
    EXPECT_TRUE(messages_.lastText().startsWith("The file " + uploadPath("GONE.MIR") +
                                                " cannot be moved to the trash"));
    EXPECT_TRUE(messages_.lastText().endsWith(". Invalid Drive Location"));

    put("C.MIR", "z");
    messages_.clear();
    // C.MIR is present, so the message comes from the empty directory field alone, and no question
    // is asked first.
    galileo.txtDirName->clear();
    galileo.cmdDelete_Click();
    EXPECT_EQ(messages_.texts(), QStringList{"MIR Files Not Found"});
}

TEST_F(UploadFormsTest, TheRegisteredWindowsAreUnloadedByEsc) {
    registerAll();
    auto &registry = core::FormRegistry::instance();
    auto *galileo = qobject_cast<FUpload *>(core::GetFormByName("FUpload"));
    ASSERT_NE(galileo, nullptr);
    ASSERT_NE(qobject_cast<FSabreUpload *>(core::GetFormByName("FSabreUpload")), nullptr);
    galileo->txtFileName->setText("typed");
    QTest::keyClick(galileo, Qt::Key_Escape);
    // Esc only schedules the deletion, and no event loop runs here to carry it out. Sending the
    // deferred deletes by hand makes the registry forget the window before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(registry.loadedForm("FUpload"), nullptr);
    // Asking for the form again builds a new one, so the typed text is gone; a window merely
    // hidden would still show "typed".
    EXPECT_TRUE(
        qobject_cast<FUpload *>(core::GetFormByName("FUpload"))->txtFileName->text().isEmpty());
    // The registry outlives the test, so both windows are unloaded here and none is left holding
    // on to this test's company.
    registry.unloadForm("FUpload");
    registry.unloadForm("FSabreUpload");
}

} // namespace
