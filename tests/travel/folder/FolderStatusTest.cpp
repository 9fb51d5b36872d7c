// The folder's status commands without widgets: deletion, the refund button's refusals, the
// cancellation checks in their order, the refund, cancellation and partial refund copies with a
// stand-in invoice window, the Invoice and Package buttons, and the document lists.
#include "travel/folder/FolderStatus.h"
#include "core/posting/FolderTotals.h"
#include "core/posting/NumberSeries.h"
#include "core/session/MessageCatalogue.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "support/TwoClerks.h"
#include "travel/folder/FolderDocuments.h"
#include "travel/folder/FolderTables.h"
#include "travel/folder/FolderWindow.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using platform::Answer;

namespace {

// Drives a FolderWindow against a test company with no widgets. Dates, time and rights come from
// lambdas in the window's context, message boxes from a scripted responder, and what the window
// asks for or opens is recorded in members that the tests read afterwards.
class FolderStatusTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip in the base SetUp does not end this one, so it has to return by itself before it
        // touches the databases.
        if (IsSkipped())
            return;
        system().exec(
            QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'ann', 'x')"));
        addParty(12, QStringLiteral("ACME"), QStringLiteral("Acme Travel"), 0, 2);
        FolderWindowContext c;
        c.company = company();
        c.system = system();
        c.year = year;
        c.userId = 7;
        // The working date and today differ by a day, so a test can tell which of them was used.
        // The refund without an invoice line date relies on this and expects 10 May, not 11 May.
        c.workingDate = QDate(2026, 5, 10);
        c.today = [] { return QDate(2026, 5, 11); };
        c.timeNow = [] { return QStringLiteral("10:15:00"); };
        // A right is recorded even when it is refused. The refused list starts empty, so
        // everything is granted until a test adds a module number to it.
        c.checkRight = [this](const QString &moduleId) {
            rightsAsked << moduleId;
            return !refused.contains(moduleId);
        };
        window = std::make_unique<FolderWindow>(c);
        window->SetFolderForm();
    }

    // Expected texts are looked up in the English catalogue by number, so a test states which
    // message appears and does not repeat its wording.
    QString message(qint64 id) { return core::messageText(system(), id, QStringLiteral("EN")); }
    // The column can be given because FolderDocuments keeps its folder in SOURCEDOC, not in
    // FOLDERNO. Table and column names are joined into the SQL and must be literals of the test;
    // the folder number is bound.
    qint64 rowsOf(const QString &table, const QString &folder,
                  const QString &column = QStringLiteral("FOLDERNO")) {
        return count(table, column + QStringLiteral(" = ?"), {folder});
    }

    // Customer 12 to "PAR", one passenger and a car sold at 100, typed into a new folder.
    void enterParisFolder() {
        FolderWindow &w = *window;
        // Starts from a blank form, so that a second call types a new folder and does not write
        // over the one shown before.
        w.SetFolderForm();
        w.setBox(QStringLiteral("txtPartyCode"), QStringLiteral("12"));
        w.setBox(QStringLiteral("txtCustomerName"), QStringLiteral("Acme Travel"));
        w.setBox(QStringLiteral("txtDestination"), QStringLiteral("PAR"));
        w.GrdPass.setGrd(1, passCol::Last, QStringLiteral("Smith"));
        w.GrdPass.setGrd(1, passCol::FirstName, QStringLiteral("John"));
        w.GrdCar.setGrd(1, 0, QStringLiteral("Hertz"));
        w.GrdCar.setGrd(1, carCol::Payable, QStringLiteral("80.00"));
        w.GrdCar.setGrd(1, 12, QStringLiteral("40"));
        w.GrdCar.setGrd(1, carCol::Slno, QStringLiteral("1"));
        w.GrdPricing.setGrd(1, priceCol::Type, QStringLiteral("Car"));
        w.GrdPricing.setGrd(1, priceCol::Product, QStringLiteral("3"));
        w.GrdPricing.setGrd(1, priceCol::Buy, QStringLiteral("80.00"));
        w.GrdPricing.setGrd(1, priceCol::Sell, QStringLiteral("100.00"));
        w.GrdPricing.setGrd(1, priceCol::Slno, QStringLiteral("1"));
        w.setChkItinerary(2, true);
        // The totals are worked out after the car and price lines are in the grids: bought at
        // 80.00, sold at 100.00.
        w.SelectTotlalPrice();
    }
    // The same, saved through the window; returns the folder number.
    QString saveParisFolder() {
        enterParisFolder();
        // Button 7 is the save. Its message is then cleared, so a test that compares the whole
        // list of texts starts from an empty one.
        window->cmdDocuments_Click(7);
        boxes.clear();
        return window->box(QStringLiteral("txtFolder"));
    }

    // The folder marked invoiced by invoice 900 of `invoiceYear` (NULL: none), with the
    // invoice's open item in TACR, and shown in the window.
    void invoice(const QString &folder, const QVariant &invoiceYear, bool openItem = true) {
        // The invoice is written with plain SQL, not through an invoice window. The folder's
        // status and the INVOICED mark on its lines are set separately because the window checks
        // them separately; the delete tests set one without the other.
        company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = ?"),
                       {folder});
        company().exec(QStringLiteral("UPDATE FolderPriceDetails SET INVOICED = 'Y' WHERE "
                                      "FOLDERNO = ?"),
                       {folder});
        // The net amount of 100 matches the car's selling price in the folder made by
        // saveParisFolder. The year may be NULL here, while the open item below is given the open
        // year in either case.
        company().exec(QStringLiteral("INSERT INTO Invoice (INVOICENO, FOLDERNO, INVDATE, "
                                      "PRTYCODE, NETAMOUNT, YEARID) VALUES (900, ?, "
                                      "'2026-05-03', 12, 100, ?)"),
                       {folder, invoiceYear});
        company().exec(QStringLiteral("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE) "
                                      "VALUES (900, ?, '2026-05-03')"),
                       {folder});
        core::refreshFolderTotals(company(), folder); // as the invoice save does
        // The open item is voucher 900 of type 10 set against itself, with amount 0. Passing false
        // leaves it out, which is how the refusal for a missing open item is reached.
        if (openItem)
            company().exec(QStringLiteral("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, "
                                          "AMOUNT, AGAINST, YEARID, AVRTYPE, AYEARID) VALUES "
                                          "('2026-05-03', 900, 10, 12, 0, 900, ?, 10, ?)"),
                           {year.yearId, year.yearId});
        // The window still holds the folder as it was before the SQL above, so it is blanked and
        // loaded again to see status 2 and the invoiced line.
        window->SetFolderForm();
        window->fnSelectFolderDetails(folder);
    }

    // A stand-in invoice window: its save lowers and raises vbAutoSuccess as the real one does.
    void fakeInvoiceWindow() {
        // Calling this again sets the same callbacks anew but does not reset the counters or
        // lists, so a test that calls it in a loop sees them add up.
        auto &w = window->documentWindows;
        w.invoice = [this](const QString &folder) {
            opened << folder;
            return true;
        };
        w.saveInvoice = [this] {
            ++saves;
            // The flag ends raised, which tells the window's code that the save went through.
            // Nothing is written to the database, so a copy credited this way keeps the status it
            // was saved with.
            window->vbAutoSuccess = false;
            window->vbAutoSuccess = true;
        };
        w.closeInvoice = [this] { ++closes; };
        // Plays a user who accepts the date as offered: the proposal is recorded and written back
        // as display text, the form in which the window holds it.
        w.refundDate = [this](const QDate &proposed) {
            proposedDates << proposed;
            window->vsRefundINVDate = platform::dates::toDisplay(proposed);
        };
    }

    platform::ScriptedResponder boxes; // every message box of a test, answered and recorded
    std::unique_ptr<FolderWindow> window;
    // These hold the module numbers asked for, the ones to refuse, and the folders handed to the
    // invoice window, each in the order added.
    QStringList rightsAsked, refused, opened;
    QList<QDate> proposedDates;
    int saves = 0, closes = 0;
};

// Two like folders are made, so that a delete that forgot to filter by folder would show up as
// missing rows in the other one.
TEST_F(FolderStatusTest, DeleteAsksThenRemovesTheFolderFromEveryTableInOneGo) {
    TARVIK_REQUIRE_DATABASE();
    const QString no = saveParisFolder();
    const QString other = saveParisFolder();
    for (const QString &f : {no, other}) {
        // These are tables that a folder with just a car does not fill. Without a row in each, the
        // check for zero rows after the delete would pass even if a table were left out of it. A
        // new folder table needs a row here too.
        for (const char *table :
             {"AirSegDetails", "AirTicketDetails", "HotelDetails", "HOTELTRANS", "InsuranceDetails",
              "OthersDetails", "TourDetails", "RailDetails", "CruiseDetails", "TransfersDetails"})
            company().exec(QStringLiteral("INSERT INTO %1 (FOLDERNO) VALUES (?)")
                               .arg(QString::fromLatin1(table)),
                           {f});
        company().exec(QStringLiteral("INSERT INTO FolderDocuments (DOCNO, PATH, SOURCEDOC) "
                                      "VALUES (1, '/tmp/a.pdf', ?)"),
                       {f});
    }
    window->fnSelectFolderDetails(no);
    ASSERT_TRUE(window->mStoredFolder);

    // Answering No leaves the question as the one message shown, and the folder's row stays.
    boxes.queue(Answer::No);
    EXPECT_FALSE(window->BtnDelete_Click());
    EXPECT_EQ(boxes.texts(), QStringList{message(4)});
    EXPECT_EQ(rowsOf(QStringLiteral("FolderMaster"), no), 1);

    boxes.queue(Answer::Yes);
    EXPECT_TRUE(window->BtnDelete_Click());
    EXPECT_EQ(rightsAsked.last(), QStringLiteral("01.12.01.10"));
    // Goes through the whole table list, so a table added to kFolderTables is checked here without
    // a change to the test.
    for (const FolderTable table : kFolderTables)
        EXPECT_EQ(rowsOf(folderTableName(table), no), 0) << folderTableName(table).toStdString();
    // Checked apart from the loop because the folder number stands in SOURCEDOC, which the loop's
    // default column would miss.
    EXPECT_EQ(rowsOf(QStringLiteral("FolderDocuments"), no, QStringLiteral("SOURCEDOC")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("Message"), no), 0);
    // Another folder keeps every row.
    EXPECT_EQ(rowsOf(QStringLiteral("TransfersDetails"), other), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("FolderDocuments"), other, QStringLiteral("SOURCEDOC")), 1);
    // Nothing in this test inserts into Message, so this row was written by the save of the
    // folder; the zero checked above for the deleted folder is therefore a real removal.
    EXPECT_EQ(rowsOf(QStringLiteral("Message"), other), 1);
    // The window lets go of the deleted folder, so a later save from it is not taken for a change
    // to a stored one.
    EXPECT_FALSE(window->mStoredFolder);
    test::expectBooksAgree(company(), year);
}

// Walks the refusals made before the question is asked. The order shows in the results: an unsaved
// folder stops first, then a missing right, then the folder's status, then its invoiced lines.
TEST_F(FolderStatusTest, DeleteRefusesWhatIsNotASavedFolderWithoutInvoicedLines) {
    TARVIK_REQUIRE_DATABASE();
    // A new folder: nothing at all, not even the right.
    EXPECT_FALSE(window->BtnDelete_Click());
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(rightsAsked.isEmpty());

    // The line is invoiced while the status is still the one given by the save, so message 3 can
    // come from the line alone.
    const QString no = saveParisFolder();
    company().exec(
        QStringLiteral("UPDATE FolderPriceDetails SET INVOICED = 'Y' WHERE FOLDERNO = ?"), {no});
    window->fnSelectFolderDetails(no);
    EXPECT_FALSE(window->BtnDelete_Click());
    EXPECT_EQ(boxes.lastText(), message(3));

    // The line is still marked invoiced, yet the answer changes from 3 to 2: the status is looked
    // at before the lines.
    company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = ?"), {no});
    window->fnSelectFolderDetails(no);
    EXPECT_FALSE(window->BtnDelete_Click());
    EXPECT_EQ(boxes.lastText(), message(2));

    // The folder would still be refused with message 2, so the empty list of texts proves that the
    // right is checked ahead of the status, and that its refusal shows no message box through this
    // path.
    refused << QStringLiteral("01.12.01.10");
    boxes.clear();
    EXPECT_FALSE(window->BtnDelete_Click());
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(rowsOf(QStringLiteral("FolderMaster"), no), 1);
}

// Clerk A shows the folder as "Saved" and answers Yes to the delete while clerk B, on a
// connection and thread of its own, invoices it and commits: the delete waits for B's lock,
// reads the invoiced folder and refuses, and B's invoice keeps its folder.
TEST_F(FolderStatusTest, DeleteRefusesAFolderAnotherClerkInvoicedMeanwhile) {
    TARVIK_REQUIRE_DATABASE();
    const QString no = saveParisFolder();
    window->fnSelectFolderDetails(no);
    // The test depends on the window holding the older state. If it already knew of the invoice,
    // the delete would stop before asking and never reach the lock.
    ASSERT_EQ(window->status(), int(FolderStatus::Saved));

    QString clerkError;
    boxes.queue(Answer::Yes);
    // The first function writes as clerk B on B's own connection, the last runs the delete as
    // clerk A. The delete's result comes back as the return value, while an error on B's side
    // lands in clerkError and is checked below, so a failed write by B cannot pass for a refusal.
    const bool deleted = test::whileAnotherClerkWrites(
        db(),
        [&](const platform::Db &b) {
            b.exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = ?"), {no});
            b.exec(QStringLiteral("UPDATE FolderPriceDetails SET INVOICED = 'Y' WHERE FOLDERNO = "
                                  "?"),
                   {no});
            b.exec(QStringLiteral("INSERT INTO Invoice (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, "
                                  "NETAMOUNT, YEARID) VALUES (900, ?, '2026-05-03', 12, 100, ?)"),
                   {no, year.yearId});
        },
        clerkError, [&] { return window->BtnDelete_Click(); });

    EXPECT_EQ(clerkError, QString());
    EXPECT_FALSE(deleted);
    // The question appears because the window's own copy still says "Saved"; message 2 follows
    // from what is read in the database once B has committed.
    EXPECT_EQ(boxes.texts(), (QStringList{message(4), message(2)}));
    EXPECT_EQ(rowsOf(QStringLiteral("FolderMaster"), no), 1);
    // The lines and passengers are counted as well as the header, because a delete that stopped
    // halfway could leave the header standing without them.
    EXPECT_EQ(rowsOf(QStringLiteral("FolderPriceDetails"), no), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("PassengerMaster"), no), 1);
    EXPECT_TRUE(window->mStoredFolder);
    test::expectBooksAgree(company(), year);
}

// The header says "Saved" but a priced line was invoiced after the window loaded it.
TEST_F(FolderStatusTest, DeleteRefusesAStoredInvoicedLineTheWindowHasNotSeen) {
    // The status in the database stays as saved here, so the stored line by itself must cause the
    // refusal. Compare message 3, given when the window has already loaded the invoiced line;
    // found after the question, the same mark gives message 2.
    TARVIK_REQUIRE_DATABASE();
    const QString no = saveParisFolder();
    window->fnSelectFolderDetails(no);
    company().exec(
        QStringLiteral("UPDATE FolderPriceDetails SET INVOICED = 'Y' WHERE FOLDERNO = ?"), {no});
    boxes.queue(Answer::Yes);
    EXPECT_FALSE(window->BtnDelete_Click());
    EXPECT_EQ(boxes.lastText(), message(2));
    EXPECT_EQ(rowsOf(QStringLiteral("FolderMaster"), no), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("FolderPriceDetails"), no), 1);
    test::expectBooksAgree(company(), year);
}

// The refusals are reached one after another by changing one thing at a time: a folder merely
// saved gives 21, a blank customer name 19, a missing open item 20, and a folder already refunded
// or cancelled one of 13 to 18.
TEST_F(FolderStatusTest, TheRefundButtonSaysWhyItCannotOpenTheFrame) {
    TARVIK_REQUIRE_DATABASE();
    const QString no = saveParisFolder();
    window->cmdDocuments_Click(6);
    EXPECT_EQ(rightsAsked.last(), QStringLiteral("01.12.01.06"));
    EXPECT_EQ(boxes.lastText(), message(21)); // Saved

    invoice(no, year.yearId, false);
    // Two spaces count as no name at all. Putting the name back lets the next press get as far as
    // the open item.
    window->setBox(QStringLiteral("txtCustomerName"), QStringLiteral("  "));
    window->cmdDocuments_Click(6);
    EXPECT_EQ(boxes.lastText(), message(19));
    window->setBox(QStringLiteral("txtCustomerName"), QStringLiteral("Acme Travel"));
    window->cmdDocuments_Click(6);
    EXPECT_EQ(boxes.lastText(), message(20)); // no open item of type 10
    EXPECT_FALSE(window->FrmReCanVisible);

    // Each status comes once with a related folder and once without. With one, the message number
    // is one higher and the folder number is added to the text: status 3 against "1001" expects
    // message 16 followed by 1001, and status 3 with an empty AGAINST expects message 15 alone.
    const struct {
        int status;
        const char *against;
        qint64 messageId;
    } done[] = {{3, "1001", 16}, {3, "", 15},     {5, "1001", 14},
                {5, "", 13},     {4, "1001", 18}, {4, "", 17}};
    for (const auto &c : done) {
        company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = ?, AGAINST = ? WHERE "
                                      "FOLDERNO = ?"),
                       {c.status, QString::fromLatin1(c.against), no});
        // Status and AGAINST were changed beneath the window, so the folder is loaded again before
        // the button is pressed.
        window->fnSelectFolderDetails(no);
        window->cmdDocuments_Click(6);
        EXPECT_EQ(boxes.lastText(), message(c.messageId) + QString::fromLatin1(c.against))
            << c.status << c.against;
        EXPECT_FALSE(window->FrmReCanVisible);
    }
}

// The opposite of the refusals: status 2, a customer name and an open item together open the frame
// without a message.
TEST_F(FolderStatusTest, AnInvoicedFolderWithItsOpenItemOpensTheFrame) {
    TARVIK_REQUIRE_DATABASE();
    const QString no = saveParisFolder();
    invoice(no, QVariant()); // an invoice without a year is one of the open year
    window->cmdDocuments_Click(6);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(window->FrmReCanVisible);
    // The NULL year of the invoice has become the open year by the time it is remembered. The
    // number and year kept here are what the cancellation checks use when a button in the frame is
    // pressed.
    EXPECT_EQ(window->again, 900);
    EXPECT_EQ(window->againYearID, year.yearId);
    EXPECT_EQ(window->mRefundInvoiceNo, 900);
    EXPECT_EQ(window->mRefundInvoiceYear, year.yearId);
}

// All five obstacles exist from the start, so the message shown at each press tells which check
// runs first among those still standing.
TEST_F(FolderStatusTest, TheCancellationChecksRefuseInTheirOrder) {
    TARVIK_REQUIRE_DATABASE();
    const QString no = saveParisFolder();
    invoice(no, year.yearId);
    // This table's name depends on the year, so it is made through the year object; the other two
    // tables below are named directly.
    const QString po = year.table(QStringLiteral("QEL0008PO_"));
    // Every refusal at once; each is lifted in turn to reach the next.
    company().exec(QStringLiteral("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, "
                                  "AGAINST, YEARID, AVRTYPE, AYEARID) VALUES ('2026-05-04', 55, "
                                  "1, 12, -40, 900, ?, 10, ?)"),
                   {year.yearId, year.yearId});
    company().exec(
        QStringLiteral("INSERT INTO %1 (TRANID, FOLDERNO, STATUS) VALUES (1, ?, 'IR')").arg(po),
        {no});
    company().exec(QStringLiteral("INSERT INTO QBSP200 (FOLDER, Status) VALUES (?, 'IR')"), {no});
    company().exec(QStringLiteral("INSERT INTO QTRCOM200 (FOLDERNO, Status) VALUES (?, 'IR')"),
                   {no});
    // The index is the distance from message 37. Entry 0 is empty because the wrong year is put
    // right in the window's field, not by SQL. At i = 1 message 38 appears and entry 1 deletes
    // receipt 55; at i = 4 message 41 appears and entry 4 changes the last obstacle.
    const QString lifts[] = {QString(), QStringLiteral("DELETE FROM TACR WHERE VRNO = 55"),
                             QStringLiteral("UPDATE %1 SET STATUS = 'GR'").arg(po),
                             QStringLiteral("UPDATE QBSP200 SET Status = 'GR'"),
                             QStringLiteral("UPDATE QTRCOM200 SET Status = 'D'")};
    // The invoice is set by hand because this test presses the frame's button without first going
    // through the refund button.
    window->mRefundInvoiceNo = 900;
    window->mRefundInvoiceYear = QStringLiteral("2005"); // another year goes before the rest
    window->cmdPaRe_Click(2);
    EXPECT_EQ(boxes.lastText(), message(37));
    window->mRefundInvoiceYear = year.yearId;
    for (int i = 1; i < 5; ++i) {
        window->cmdPaRe_Click(2);
        EXPECT_EQ(boxes.lastText(), message(37 + i)) << i;
        EXPECT_EQ(window->box(QStringLiteral("txtFolder")), no); // nothing copied
        company().exec(lifts[i]);
    }
    // With the fourth obstacle lifted the check itself returns 0, its value for "no refusal". It
    // is asked directly, since pressing the button now would go on to make the copy.
    EXPECT_EQ(cancellationRefusal(company(), year, 900, year.yearId, no), 0);
}

// Only the invoice's own item is left out: a receipt that happens to carry the invoice's
// number is another voucher allocated to it.
TEST_F(FolderStatusTest, TheCancellationSeesAReceiptNumberedLikeTheInvoice) {
    TARVIK_REQUIRE_DATABASE();
    const QString no = saveParisFolder();
    invoice(no, year.yearId);
    // Zero here shows that the invoice's own open item, which also stands against 900, is not
    // counted as an allocation.
    EXPECT_EQ(cancellationRefusal(company(), year, 900, year.yearId, no), 0);
    company().exec(QStringLiteral("INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, "
                                  "AGAINST, YEARID, AVRTYPE, AYEARID) VALUES ('2026-05-04', 900, "
                                  "1, 12, -100, 900, ?, 10, ?)"),
                   {year.yearId, year.yearId});
    // The new row differs from the invoice's own item in its voucher type, 1 and not 10. A test on
    // the number alone would leave both out and return 0.
    EXPECT_EQ(cancellationRefusal(company(), year, 900, year.yearId, no), 38);
    fakeInvoiceWindow();
    window->cmdDocuments_Click(6);
    window->cmdPaRe_Click(2);
    EXPECT_EQ(boxes.lastText(), message(38));
    EXPECT_EQ(saves, 0);
    // One folder means that the refusal came before a copy was made, not merely before the credit
    // note.
    EXPECT_EQ(count(QStringLiteral("FolderMaster")), 1);
    // The receipt stood in TACR alone, without its voucher: it goes before the books are read.
    company().exec(QStringLiteral("DELETE FROM TACR WHERE VRTYPE = 1"));
    test::expectBooksAgree(company(), year);
}

// A refund or partial refund copy abandoned with Cancel leaves no source behind: the next
// ordinary folder is saved without AGAINST, and a stored copy keeps its own when saved again.
TEST_F(FolderStatusTest, AnAbandonedCopyLeavesNoSourceOnTheNextFolder) {
    TARVIK_REQUIRE_DATABASE();
    const QString no = saveParisFolder();
    invoice(no, year.yearId);
    // Reads the source as stored, not as the window shows it. In Qt a null and an empty QString
    // compare equal, so the comparisons with QString() below accept either.
    const auto against = [this](const QString &folder) {
        return platform::toText(company().scalar(
            QStringLiteral("SELECT AGAINST FROM FolderMaster WHERE FOLDERNO = ?"), {folder}));
    };
    // Mode 0 is the partial refund, which stops at an unsaved copy; mode 1 is the full refund,
    // which saves its copy and runs the invoice window. Both must leave the window clean after
    // Cancel.
    for (int mode : {0, 1}) {
        window->SetFolderForm();
        window->fnSelectFolderDetails(no);
        fakeInvoiceWindow(); // its save leaves the window in refund mode
        window->cmdDocuments_Click(6);
        window->cmdPaRe_Click(mode);
        // temp holds the number of the source folder while a copy is in hand, and the save writes
        // it to AGAINST. If Cancel left it set, the next ordinary folder would be stored as a
        // refund of this one.
        ASSERT_EQ(window->temp, no) << mode;
        EXPECT_EQ(window->BtnCancel_Click(), FolderWindow::CancelOutcome::NewFolder) << mode;
        EXPECT_TRUE(window->temp.isEmpty()) << mode;
        const QString next = saveParisFolder();
        ASSERT_NE(next, no) << mode;
        EXPECT_EQ(against(next), QString()) << mode;
    }

    // A partial refund copy saved in its mode names its source, and keeps it when saved again
    // as an ordinary folder.
    window->SetFolderForm();
    // The source is loaded again, because the window still shows the last ordinary folder from the
    // loop.
    window->fnSelectFolderDetails(no);
    window->cmdDocuments_Click(6);
    window->cmdPaRe_Click(0);
    window->cmdDocuments_Click(7);
    const QString copy = window->box(QStringLiteral("txtFolder"));
    EXPECT_EQ(against(copy), no);
    // Cancel empties temp before the copy is loaded again, so the second save has no refund mode
    // to take the source from and must keep the stored AGAINST.
    window->BtnCancel_Click();
    window->fnSelectFolderDetails(copy);
    ASSERT_TRUE(window->mStoredFolder);
    window->cmdDocuments_Click(7);
    EXPECT_EQ(against(copy), no);
    test::expectBooksAgree(company(), year);
}

// Follows a full refund from the frame to the end: date proposed, copy saved, invoice window
// opened on it, saved and closed, with one message at the end.
TEST_F(FolderStatusTest, ARefundCopiesTheFolderSavesItAndPostsTheCreditNoteOnce) {
    TARVIK_REQUIRE_DATABASE();
    const QString no = saveParisFolder();
    invoice(no, year.yearId);
    fakeInvoiceWindow();
    // Looked up before the refund, because the copy is expected to take exactly this number.
    const qint64 next = core::PeekNextNumber(company(), year, QStringLiteral("FOLDERNO"));
    window->cmdDocuments_Click(6);
    window->cmdPaRe_Click(1);

    EXPECT_EQ(proposedDates, QList<QDate>{QDate(2026, 5, 3)}); // the invoice line's date
    const QString copy = QString::number(next);
    const auto stored = company().row(
        QStringLiteral("SELECT AGAINST, STATUS FROM FolderMaster WHERE FOLDERNO = ?"), {copy});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text(QStringLiteral("AGAINST")), no);
    EXPECT_EQ(stored->integer(QStringLiteral("STATUS")), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("CarDetails"), copy), 1);
    EXPECT_EQ(opened, QStringList{copy});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(closes, 1);
    // Message 36 is the only text, so the copy was saved without a message of its own;
    // vbShowMessage is raised again afterwards for ordinary saves.
    EXPECT_EQ(boxes.texts(), QStringList{message(36)});
    EXPECT_TRUE(window->vbShowMessage);
    // The refund date belongs to one refund. It is emptied at the end, so it cannot carry over to
    // the next credit note.
    EXPECT_TRUE(window->vsRefundINVDate.isEmpty());
    test::expectBooksAgree(company(), year);
}

// A folder invoiced as a package is refunded and cancelled through the package window: every
// line of the copy ticked and clicked, its save, then Esc; the travel invoice window stays shut.
TEST_F(FolderStatusTest, APackageInvoicedFolderIsCreditedThroughThePackageWindow) {
    TARVIK_REQUIRE_DATABASE();
    // The refund and the cancellation share this path and differ in their closing message, 36 for
    // mode 1 and 42 for mode 2.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        const QString no = saveParisFolder();
        invoice(no, year.yearId);
        company().exec(QStringLiteral("UPDATE FolderPriceDetails SET PRP = 'Y' WHERE FOLDERNO = "
                                      "?"),
                       {no});
        // The invoice helper loaded the folder before PRP was set, so it is loaded again; the
        // window learns from the stored lines that the folder was invoiced as a package.
        window->SetFolderForm();
        window->fnSelectFolderDetails(no);
        ASSERT_TRUE(window->mPackagedBefore);
        fakeInvoiceWindow();
        // The callbacks below write to this list by reference and it lives for one pass, so they
        // are set anew in each pass before a button is pressed.
        QStringList package;
        auto &w = window->documentWindows;
        w.packageCredit = [&](const QString &folder) {
            package << QStringLiteral("credit ") + folder;
            window->vbAutoSuccess = false; // the line click lowers and raises it
            window->vbAutoSuccess = true;
            return true;
        };
        w.savePackage = [&] {
            package << QStringLiteral("save");
            window->vbAutoSuccess = false;
            window->vbAutoSuccess = true;
        };
        w.closePackage = [&] { package << QStringLiteral("close"); };
        window->cmdDocuments_Click(6);
        ASSERT_TRUE(window->FrmReCanVisible);
        window->cmdPaRe_Click(mode);
        const QString copy = window->box(QStringLiteral("txtFolder"));
        // One list for all three steps checks their order as well as their number: credit on the
        // copy, save, close.
        EXPECT_EQ(package, (QStringList{QStringLiteral("credit ") + copy, QStringLiteral("save"),
                                        QStringLiteral("close")}));
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(boxes.lastText(), message(mode == 1 ? 36 : 42));
        // Both passes use invoice number 900, so the first pass's invoice, details and open item
        // are removed before the second makes its own.
        company().exec(QStringLiteral("DELETE FROM Invoice"));
        company().exec(QStringLiteral("DELETE FROM InvoiceDetails"));
        company().exec(QStringLiteral("DELETE FROM TACR"));
        core::rebuildFolderTotals(company()); // the running rows without the invoice again
        // The refund marks and the source folder are cleared by hand, so the second pass starts
        // from an ordinary folder and not in the mode of the first.
        window->txtReCan.clear();
        window->lblReCan.clear();
        window->temp.clear();
    }
    test::expectBooksAgree(company(), year);
}

// The copy takes over the empty destination, its save is refused with message 27, and the refund
// must stop there without calling the invoice window.
TEST_F(FolderStatusTest, ARefundWhoseCopyIsRefusedStopsWithOnlyTheNotesOpen) {
    TARVIK_REQUIRE_DATABASE();
    const QString no = saveParisFolder();
    company().exec(QStringLiteral("UPDATE FolderMaster SET DESTINAION = '' WHERE FOLDERNO = ?"),
                   {no});
    invoice(no, year.yearId);
    // Without its detail row the invoice has no line date to propose. The totals are refreshed
    // afterwards because this delete, too, goes past the code that keeps them.
    company().exec(QStringLiteral("DELETE FROM InvoiceDetails"));
    core::refreshFolderTotals(company(), no);
    fakeInvoiceWindow();
    window->cmdDocuments_Click(6);
    window->cmdPaRe_Click(1);

    EXPECT_EQ(proposedDates, QList<QDate>{QDate(2026, 5, 10)}); // no line date: the working date
    EXPECT_EQ(boxes.texts(), QStringList{message(27)});
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(window->vbAutoSuccess);
    // The window stays in refund mode with the unsaved copy on screen: the mode is "R", temp still
    // names the source, and the copy is not a stored folder.
    EXPECT_EQ(window->txtReCan, QStringLiteral("R"));
    EXPECT_EQ(window->temp, no);
    EXPECT_FALSE(window->mStoredFolder);
    // Of the four inputs checked, the two notes are open, while the address and even the refused
    // destination are closed.
    EXPECT_TRUE(window->isInputEnabled(QStringLiteral("txtNotes")));
    EXPECT_TRUE(window->isInputEnabled(QStringLiteral("txtNotesPrint")));
    EXPECT_FALSE(window->isInputEnabled(QStringLiteral("txtAddress")));
    EXPECT_FALSE(window->isInputEnabled(QStringLiteral("txtDestination")));
    EXPECT_EQ(count(QStringLiteral("FolderMaster")), 1);
    test::expectBooksAgree(company(), year);
}

// Runs two modes on one source folder. The cancellation goes through to a saved and credited copy;
// the partial refund leaves its copy unsaved for the user to change.
TEST_F(FolderStatusTest, ACancellationEndsWithItsMessageAndAPartialRefundStopsAtTheCopy) {
    TARVIK_REQUIRE_DATABASE();
    const QString no = saveParisFolder();
    invoice(no, year.yearId);
    fakeInvoiceWindow();
    window->cmdDocuments_Click(6);
    window->cmdPaRe_Click(2);
    EXPECT_EQ(boxes.texts(), QStringList{message(42)});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(window->lblReCan, QStringLiteral("C"));
    // Here the inputs are open again after the run, unlike the refund above whose copy was
    // refused.
    EXPECT_TRUE(window->isInputEnabled(QStringLiteral("txtDestination")));
    // A cancellation asks for no date, so the date callback is never reached.
    EXPECT_TRUE(proposedDates.isEmpty());

    // Counted after the cancellation has stored its copy, so the same count further down shows
    // that the partial refund stored none.
    const qint64 folders = count(QStringLiteral("FolderMaster"));
    window->txtReCan.clear();
    window->lblReCan.clear();
    window->SetFolderForm();
    window->fnSelectFolderDetails(no);
    boxes.clear();
    window->cmdPaRe_Click(0);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(window->txtReCan, QStringLiteral("PR"));
    EXPECT_EQ(window->lblStatus, QStringLiteral("Partial Refund"));
    EXPECT_TRUE(window->lblStatusVisible);
    // The copy counts as a new folder with status 0, although the caption beside it reads "Partial
    // Refund".
    EXPECT_EQ(window->status(), 0);
    EXPECT_TRUE(window->isInputEnabled(QStringLiteral("txtPartyCode")));
    EXPECT_EQ(window->GrdCar.Grd(1, 0), QStringLiteral("Hertz"));
    // The car line is copied but the paid total starts at 0, so the source's payments are not
    // carried over.
    EXPECT_EQ(window->box(QStringLiteral("txtTotPay")), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("FolderMaster")), folders);
    EXPECT_EQ(saves, 1);

    // The copy not saved yet cannot be invoiced.
    window->cmdDocuments_Click(5);
    EXPECT_EQ(boxes.lastText(), message(12));
    // The single entry is from the cancellation. Message 12 stopped the button before it could
    // hand over the partial refund copy.
    EXPECT_EQ(opened.size(), 1);
    test::expectBooksAgree(company(), year);
}

// Button 5 is Invoice and button 4 is Package. Invoice saves an unsaved folder by itself, and each
// of the two refuses a folder that was invoiced through the other.
TEST_F(FolderStatusTest, InvoiceSavesANewFolderFirstAndPackageChecksTheStatus) {
    TARVIK_REQUIRE_DATABASE();
    fakeInvoiceWindow();
    QStringList packages;
    window->documentWindows.packageInvoice = [&](const QString &f) { packages << f; };

    // Package of an open folder: 10.
    window->cmdDocuments_Click(4);
    EXPECT_EQ(boxes.lastText(), message(10));

    // A refused save opens nothing.
    enterParisFolder();
    // Party code 0 makes the save fail with message 26, which must also stop the invoice window
    // from opening.
    window->setBox(QStringLiteral("txtPartyCode"), QStringLiteral("0"));
    window->cmdDocuments_Click(5);
    EXPECT_EQ(boxes.lastText(), message(26));
    EXPECT_TRUE(opened.isEmpty());

    // A folder never saved is saved without its message, then the invoice opens on it.
    boxes.clear();
    // This first folder is kept for the invoiced cases further down; the one typed after it is the
    // one the Invoice button has to save.
    const QString no = saveParisFolder();
    enterParisFolder();
    // The number is read before the save, and the invoice window must be opened with the same one,
    // so the save may not give the folder another number.
    const QString before = window->box(QStringLiteral("txtFolder"));
    window->cmdDocuments_Click(5);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(opened, QStringList{before});
    EXPECT_TRUE(window->vbAutoSuccess);
    // The flag marks a save started by the Invoice button. It has to be down again afterwards, or
    // later ordinary saves would be taken for such a save.
    EXPECT_FALSE(window->vbFromInvoiceButton);
    EXPECT_EQ(rightsAsked.last(), QStringLiteral("01.12.01.09"));

    // Invoiced without a package: Package gives 9; invoiced with one, Invoice gives 11.
    invoice(no, year.yearId);
    window->cmdDocuments_Click(4);
    EXPECT_EQ(boxes.lastText(), message(9));
    company().exec(QStringLiteral("UPDATE FolderPriceDetails SET PRP = 'Y' WHERE FOLDERNO = ?"),
                   {no});
    // Package lines are recognised when the folder is loaded, so the change to PRP has no effect
    // on the buttons until this reload.
    window->fnSelectFolderDetails(no);
    ASSERT_TRUE(window->mPackagedBefore);
    window->cmdDocuments_Click(5);
    EXPECT_EQ(boxes.lastText(), message(11));
    window->cmdDocuments_Click(4);
    EXPECT_EQ(packages, QStringList{no});
    test::expectBooksAgree(company(), year);
}

// A code without a name, such as 9, gives "None", while a NULL status and a folder that does not
// exist both give "Open". The apostrophe in the last number would break a statement that had the
// number pasted into its text.
TEST_F(FolderStatusTest, GetFolderStatusNamesEveryCode) {
    TARVIK_REQUIRE_DATABASE();
    company().exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, STATUS) VALUES ('70', 4), "
                                  "('71', 9), ('72', NULL)"));
    EXPECT_EQ(window->GetFolderStatus(QStringLiteral("70")), QStringLiteral("Cancelled"));
    EXPECT_EQ(window->GetFolderStatus(QStringLiteral("71")), QStringLiteral("None"));
    EXPECT_EQ(window->GetFolderStatus(QStringLiteral("72")), QStringLiteral("Open"));
    EXPECT_EQ(window->GetFolderStatus(QStringLiteral("O'Brien")), QStringLiteral("Open"));
}

// The save takes the whole list of one folder and returns a refusal with message and row, or
// nothing when it was stored. A true result therefore means failure here.
TEST_F(FolderStatusTest, ADocumentListRefusesANumberTheFolderAlreadyUses) {
    TARVIK_REQUIRE_DATABASE();
    company().exec(QStringLiteral("INSERT INTO FolderDocuments (DOCNO, DESCRIPTION, PATH, "
                                  "SOURCEDOC) VALUES (1, 'visa', '/d/visa.pdf', 'F1'), (2, "
                                  "'hotel', '/d/h.pdf', 'F2')"));
    const auto list = [this](const QString &f) { return folderDocuments(company(), f); };
    std::vector<FolderDocumentRow> rows = list(QStringLiteral("F1"));
    rows[0].description = QStringLiteral("visa O'Neil");
    rows.push_back({QStringLiteral("1"), QStringLiteral("again"), QStringLiteral("/d/x.pdf"), {}});
    auto refusal = saveFolderDocuments(company(), QStringLiteral("F1"), rows);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, QStringLiteral("Document no already exists.Please try another."));
    // Rows count from 0, so 1 is the added row that repeats number 1, not the row that held it
    // first. The new description in row 0 must not have been written either.
    EXPECT_EQ(refusal->row, 1U);
    EXPECT_EQ(list(QStringLiteral("F1"))[0].description, QStringLiteral("visa")); // untouched

    // The number of another folder's document is free here; rows without a number or a path
    // are left out.
    rows[1].docNo = QStringLiteral("2");
    // Four rows go in and two are stored: the one with no number and the one with no path are
    // dropped without a refusal.
    rows.push_back({QString(), QStringLiteral("no number"), QStringLiteral("/d/y.pdf"), {}});
    rows.push_back({QStringLiteral("3"), QStringLiteral("no path"), QString(), {}});
    EXPECT_FALSE(saveFolderDocuments(company(), QStringLiteral("F1"), rows));
    const auto saved = list(QStringLiteral("F1"));
    ASSERT_EQ(saved.size(), 2U);
    EXPECT_EQ(saved[0].description, QStringLiteral("visa O'Neil"));
    EXPECT_EQ(saved[1].docNo, QStringLiteral("2"));
    // The added row was given no source document, so the save filled in the folder it was called
    // for.
    EXPECT_EQ(saved[1].sourceDoc, QStringLiteral("F1"));

    // A number that is not one, or used twice in the list, is refused before anything is written.
    for (const auto &numbers : {QStringList{QStringLiteral("4x")},
                                QStringList{QStringLiteral("5"), QStringLiteral("5")}}) {
        // Both lists would replace the stored rows if accepted. The count of 2 after each attempt
        // shows that the old rows were not removed before the numbers were checked.
        std::vector<FolderDocumentRow> fresh;
        for (const QString &n : numbers)
            fresh.push_back({n, {}, QStringLiteral("/d/z.pdf"), {}});
        EXPECT_TRUE(saveFolderDocuments(company(), QStringLiteral("F1"), fresh));
        EXPECT_EQ(list(QStringLiteral("F1")).size(), 2U);
    }
    test::expectBooksAgree(company(), year);
}

// This save returns true when it has stored something, the other way round from the document list
// above, whose result is a refusal.
TEST_F(FolderStatusTest, DocumentDetailsNeedOneListAndReplaceTheRow) {
    TARVIK_REQUIRE_DATABASE();
    // Blanks and bare line breaks count as empty, so four such entries store nothing at all.
    EXPECT_FALSE(saveDocumentDetails(company(), QStringLiteral("F1"), {" ", "\r\n", "", ""}));
    EXPECT_EQ(count(QStringLiteral("DocumentDetails")), 0);
    const QString two = QStringLiteral("/d/a.pdf\r\n/d/b.pdf\r\n");
    EXPECT_TRUE(saveDocumentDetails(company(), QStringLiteral("F1"), {two, "", "", ""}));
    // The second save for the same folder replaces the first: the car path is added, and the count
    // below is still 1.
    EXPECT_TRUE(saveDocumentDetails(company(), QStringLiteral("F1"), {two, "/d/car.pdf", "", ""}));
    const auto stored = documentDetails(company(), QStringLiteral("F1"));
    ASSERT_TRUE(stored);
    // The line break between the two paths is kept and the one at the end is trimmed away.
    EXPECT_EQ(stored->ticket, QStringLiteral("/d/a.pdf\r\n/d/b.pdf"));
    EXPECT_EQ(stored->car, QStringLiteral("/d/car.pdf"));
    EXPECT_EQ(count(QStringLiteral("DocumentDetails")), 1);
    EXPECT_FALSE(documentDetails(company(), QStringLiteral("F2")));
    test::expectBooksAgree(company(), year);
}

} // namespace
