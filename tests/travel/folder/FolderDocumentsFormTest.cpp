// The folder window's document buttons as the user meets them: the invoice window reached by its
// contract, the receipts window, the Delete button and the refund frame, and the two document
// windows FDoc and FDocuments.
#include "core/session/MessageCatalogue.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "support/BooksAgree.h"
#include "support/ui/CompanyFormFixture.h"
#include "travel/folder/FolderColumns.h"
#include "travel/folder/forms/FDoc.h"
#include "travel/folder/forms/FDocuments.h"
#include "travel/folder/forms/FFolder.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using namespace tarvik::travel::folder::forms;

namespace {

// Stands in for FInvoice: records the calls of the folder window; its save lowers and raises the
// folder's vbAutoSuccess as the real one does.
class FakeInvoice : public QWidget, public core::FolderInvoiceWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::FolderInvoiceWindow)
public:
    // Logs the folder number behind a five-character prefix, "load 60" for folder 60; the refund
    // test cuts those five characters off to learn the number of the copy.
    void SelectFolderDetails(const QString &folderNo) override { calls << "load " + folderNo; }
    void cmbInvoiceNo_Change() override { calls << QStringLiteral("invoice"); }
    void tickEveryLine() override { calls << QStringLiteral("tick"); }
    // The flag is true again when this returns, so a caller that reads it right after the call
    // sees a finished save.
    void BtnSave_Click() override {
        calls << QStringLiteral("save");
        FolderWindow *folder = folderWindowOf();
        folder->vbAutoSuccess = false;
        folder->vbAutoSuccess = true;
    }
    void closeAsEscape() override { calls << QStringLiteral("close"); }
    // Static, so a test can read the log without holding a pointer to the window that the registry
    // built. SetUp empties it.
    static inline QStringList calls;
};

// Gives the tests user 7, customer 17 and folder 60. The tests reach the windows through the form
// registry and read message boxes through the responder.
class FolderDocumentsFormTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'ann', 'x')");
        core::rt().viUID = 7;
        core::rt().vdProgramDate = QDate(2026, 5, 10);
        addParty(17, "ACME", "Acme Travel", 0, 2);
        // Status 2 marks the folder as invoiced, so opening its invoice does not save it again and
        // Alt+D refuses to delete it. It is the only folder row, which the later count relies on.
        company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE, CUSTOMERNAME, "
                       "DESTINAION, FOLDERDATE) VALUES ('60', 2, 17, 'Acme Travel', 'ROM', "
                       "'2026-05-01')");
        FakeInvoice::calls.clear();
    }
    // The registry outlives each test, so a window left loaded would carry its state into the next
    // one. GoogleTest calls this after a skipped SetUp too, and no test opens all five windows, so
    // names that are not loaded must be accepted.
    void TearDown() override {
        for (const char *name : {"FDoc", "FDocuments", "FAgeIng", "FInvoice", "FFolder"})
            core::FormRegistry::instance().unloadForm(QString::fromLatin1(name));
        CompanyFormTest::TearDown();
    }
    // The folder window with every right granted.
    FFolder *folder() {
        auto *f = qobject_cast<FFolder *>(core::FormRegistry::instance().form("FFolder"));
        // Replaces the context's rights check, so the tests do not depend on rights stored for
        // user 7.
        f->window().context().checkRight = [](const QString &) { return true; };
        return f;
    }
    QString message(qint64 id) { return core::messageText(system(), id, "EN"); }
};

TEST_F(FolderDocumentsFormTest, InvoiceOpensTheRegisteredWindowByItsContractOnly) {
    FFolder *f = folder();
    f->fnSelectFolderDetails("60");
    // A window without the contract opens nothing.
    core::FormRegistry::instance().registerForm("FInvoice", [] { return new QWidget; });
    f->cmdDocuments[5]->click();
    EXPECT_FALSE(f->window().vbAutoSuccess);
    EXPECT_EQ(main.panelText(4), "Folder");

    // Drops a plain widget that may still be held under this name, so that the next click builds
    // its window from the factory registered below.
    core::FormRegistry::instance().unloadForm("FInvoice");
    core::FormRegistry::instance().registerForm("FInvoice", [] { return new FakeInvoice; });
    f->cmdDocuments[5]->click(); // invoiced: not saved again
    EXPECT_EQ(FakeInvoice::calls, (QStringList{"load 60", "invoice"}));
    EXPECT_TRUE(f->window().vbAutoSuccess);
    EXPECT_TRUE(core::FormRegistry::instance().loadedForm("FInvoice")->isVisible());
    EXPECT_TRUE(responder.texts().isEmpty());
}

// Saves a folder, marks it invoiced by direct SQL and cancels it from the refund frame. The log
// proves the order of the calls to the invoice window, and the stored AGAINST value proves that
// the copy points back to its source.
TEST_F(FolderDocumentsFormTest, TheRefundFrameRunsTheChainThroughTheInvoiceWindow) {
    core::FormRegistry::instance().registerForm("FInvoice", [] { return new FakeInvoice; });
    FFolder *f = folder();
    // isVisible is true only when the parents are shown too, so the frame could not pass the check
    // below in a window never shown.
    f->show();
    // A folder with a car sold at 100, saved, then invoiced with its open item.
    FolderWindow &w = f->window();
    w.setBox("txtPartyCode", "17");
    w.setBox("txtCustomerName", "Acme Travel");
    w.setBox("txtDestination", "PAR");
    w.GrdPass.setGrd(1, passCol::Last, "Smith");
    w.GrdPass.setGrd(1, passCol::FirstName, "John");
    w.GrdCar.setGrd(1, 0, "Hertz");
    w.GrdCar.setGrd(1, carCol::Payable, "80.00");
    w.GrdCar.setGrd(1, 12, "40");
    w.GrdCar.setGrd(1, carCol::Slno, "1");
    w.GrdPricing.setGrd(1, priceCol::Type, "Car");
    w.GrdPricing.setGrd(1, priceCol::Product, "3");
    w.GrdPricing.setGrd(1, priceCol::Buy, "80.00");
    w.GrdPricing.setGrd(1, priceCol::Sell, "100.00");
    w.GrdPricing.setGrd(1, priceCol::Slno, "1");
    w.SelectTotlalPrice();
    f->cmdDocuments[7]->click();
    const QString source = w.box("txtFolder");
    // The fake invoice window stores nothing, so the invoiced state is written by hand: status 2,
    // invoice 900 and an open item whose VRNO and AGAINST are both 900. Its amount of 0 adds
    // nothing to a sum.
    company().exec("UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = ?", {source});
    company().exec("INSERT INTO Invoice (INVOICENO, FOLDERNO, YEARID) VALUES (900, ?, '2026')",
                   {source});
    company().exec("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, AGAINST, YEARID, "
                   "AVRTYPE, AYEARID) VALUES ('2026-05-03', 900, 10, 17, 0, 900, '2026', 10, "
                   "'2026')");
    // The status changed in the database behind the window, so the folder is loaded again to pick
    // it up.
    f->fnSelectFolderDetails(source);
    responder.clear();

    EXPECT_TRUE(f->FrmReCan->isHidden());
    f->cmdDocuments[6]->click();
    ASSERT_TRUE(f->FrmReCan->isVisible());
    EXPECT_EQ(f->cmdPaRe[2]->text(), "Delete");
    QTest::keyClick(f->txtFolderSearch, Qt::Key_Escape);
    EXPECT_TRUE(f->FrmReCan->isHidden());

    // Cancellation: the copy is saved, invoiced and closed by the invoice window's contract.
    f->cmdDocuments[6]->click();
    f->cmdPaRe[2]->click();
    EXPECT_EQ(responder.texts(), QStringList{message(42)});
    // Must stop the test on failure, since front() below may not be called on an empty list.
    ASSERT_EQ(FakeInvoice::calls.size(), 4);
    EXPECT_EQ(FakeInvoice::calls.mid(1), (QStringList{"invoice", "save", "close"}));
    const QString copy = FakeInvoice::calls.front().mid(5);
    EXPECT_NE(copy, source);
    EXPECT_EQ(company().scalar("SELECT AGAINST FROM FolderMaster WHERE FOLDERNO = ?", {copy}),
              QVariant(source));
    test::expectBooksAgree(company(), year);
}

TEST_F(FolderDocumentsFormTest, ReceiptsDeleteAndTheDocumentListNeedAStoredFolder) {
    FFolder *f = folder();
    f->cmdDocuments[0]->click(); // a new folder has no document list
    EXPECT_FALSE(core::FormRegistry::instance().loadedForm("FDoc"));

    f->fnSelectFolderDetails("60");
    f->cmdDocuments[1]->click();
    QWidget *ageing = core::FormRegistry::instance().loadedForm("FAgeIng");
    ASSERT_TRUE(ageing);
    EXPECT_TRUE(ageing->isVisible());
    EXPECT_EQ(main.panelText(4), "Customer");
    // The flag joins the word and the number, "Folder" and "60", while the reference holds the
    // number alone. Both boxes are found by object name, so renaming one breaks the lookup.
    EXPECT_EQ(ageing->findChild<QLineEdit *>("txtFlag")->text(), "Folder60");
    EXPECT_EQ(ageing->findChild<QLineEdit *>("txtRef")->text(), "60");
    EXPECT_EQ(ageing->findChild<QLineEdit *>("TxtName")->text(), "Acme Travel");
    EXPECT_EQ(ageing->findChild<QLabel *>("lblName")->text(), "Customer Receipts & Payments");

    // Alt+D on an invoiced folder: message 2, nothing deleted.
    QTest::keyClick(f->txtFolderSearch, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(responder.lastText(), message(2));
    EXPECT_EQ(count("FolderMaster"), 1);
}

// Document numbers are unique within a folder, not across folders: 1 is taken in folder 60, while
// 2 belongs to folder 61 and stays free for 60.
TEST_F(FolderDocumentsFormTest, FDocListsTheFolderAndRefusesANumberItAlreadyUses) {
    company().exec("INSERT INTO FolderDocuments (DOCNO, DESCRIPTION, PATH, SOURCEDOC) VALUES "
                   "(1, 'visa', '/d/visa.pdf', '60'), (2, 'other', '/d/o.pdf', '61')");
    FFolder *f = folder();
    f->fnSelectFolderDetails("60");
    f->cmdDocuments[0]->click();
    auto *doc = qobject_cast<FDoc *>(core::FormRegistry::instance().loadedForm("FDoc"));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->isVisible());
    EXPECT_EQ(doc->windowTitle(), "Documents");
    QTableWidget *grid = doc->mshDoc;
    EXPECT_EQ(grid->item(0, 1)->text(), "visa");
    EXPECT_EQ(grid->item(1, 0)->text(), "");

    // Nothing is typed before Add/Edit; a stored number never.
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    doc->cmdAdd->click();
    EXPECT_TRUE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);

    // A pick adds a row and moves to it; a cancelled pick writes nothing.
    QStringList picks{"/d/ticket.pdf", ""};
    // Each click takes one entry, the empty one meaning a cancelled dialog. The list must hold an
    // entry for every click, since takeFirst needs a non-empty list.
    doc->chooseFile = [&picks] { return picks.takeFirst(); };
    grid->setCurrentCell(1, 2);
    doc->BtnHGrd->click();
    EXPECT_EQ(grid->item(1, 2)->text(), "/d/ticket.pdf");
    EXPECT_EQ(grid->currentRow(), 2);
    const int rows = grid->rowCount();
    grid->setCurrentCell(2, 2);
    doc->BtnHGrd->click();
    EXPECT_EQ(grid->item(2, 2)->text(), "");
    EXPECT_EQ(grid->rowCount(), rows);

    grid->item(1, 0)->setText("1");
    doc->cmdSave->click();
    EXPECT_EQ(responder.lastText(), "Document no already exists.Please try another.");
    EXPECT_EQ(count("FolderDocuments"), 2);
    // The cursor stood on row 2 before the save, so the refusal moved it back to the row with the
    // repeated number.
    EXPECT_EQ(grid->currentRow(), 1);

    grid->item(1, 0)->setText("2"); // another folder's number is free here
    doc->cmdSave->click();
    EXPECT_EQ(responder.lastText(), "Documents saved successfully.");
    EXPECT_EQ(count("FolderDocuments", "SOURCEDOC = '60'"), 2);
    EXPECT_FALSE(doc->editing());

    // Display opens only an existing document.
    QStringList opened;
    doc->openDocument = [&opened](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    };
    // Row 0 holds /d/visa.pdf, a path the test never creates a file for, so the opener must not be
    // called.
    grid->setCurrentCell(0, 0);
    doc->cmdDisplay->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(responder.lastText(), "Not associated with any application");
    test::expectBooksAgree(company(), year);
}

TEST_F(FolderDocumentsFormTest, FDocumentsKeepsFourPathListsAndOpensASelectedFile) {
    auto *docs = qobject_cast<FDocuments *>(core::FormRegistry::instance().form("FDocuments"));
    ASSERT_TRUE(docs);
    docs->txtFolderNo->setText("60");
    docs->cmdSave->click();
    EXPECT_EQ(responder.lastText(), "Invalid Documents");
    EXPECT_EQ(count("DocumentDetails"), 0);

    QTemporaryDir dir;
    const QString a = dir.filePath("a.pdf");
    QFile file(a);
    // Opening for writing creates the empty file, so the first path exists. The test never creates
    // /d/b.pdf, and picking it works all the same.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList picks{a, "/d/b.pdf", ""};
    docs->chooseFile = [&picks] { return picks.takeFirst(); };
    docs->cmdTicket->click();
    docs->cmdTicket->click();
    docs->cmdTicket->click(); // cancelled
    // Each pick adds its path and a line break, so the text ends in a break; the cancelled third
    // pick adds nothing.
    EXPECT_EQ(docs->txtTicket->toPlainText(), a + "\n/d/b.pdf\n");

    QStringList opened;
    docs->openDocument = [&opened](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    };
    docs->Command1->click(); // no selection: nothing
    QTextCursor cursor = docs->txtTicket->textCursor();
    cursor.setPosition(0);
    // The selection spans exactly the first path and leaves out the line break after it.
    cursor.setPosition(int(a.size()), QTextCursor::KeepAnchor);
    docs->txtTicket->setTextCursor(cursor);
    docs->Command1->click();
    EXPECT_EQ(opened, QStringList{a});

    docs->cmdSave->click();
    // Saving drops the last line break and writes the one between the paths as CR LF, so two paths
    // have one separator.
    EXPECT_EQ(company().scalar("SELECT TicketDet FROM DocumentDetails WHERE FolderNo = '60'"),
              QVariant(a + "\r\n/d/b.pdf"));
    // A new window starts without the picked paths, so the text checked below has to come from the
    // database.
    core::FormRegistry::instance().unloadForm("FDocuments");
    docs = qobject_cast<FDocuments *>(core::FormRegistry::instance().form("FDocuments"));
    docs->txtFolderNo->setText("60");
    docs->SelectDetails();
    EXPECT_EQ(docs->txtTicket->toPlainText(), a + "\n/d/b.pdf");
    test::expectBooksAgree(company(), year);
}

} // namespace

#include "FolderDocumentsFormTest.moc"
