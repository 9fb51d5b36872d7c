/*
 * Opens stored folders, party records and invoices along a table of paths, each run twice: first
 * with one right taken out of the clerk's role, then with none taken out. SetUp seeds one company
 * with the rows the paths look for, and the helpers drive real widgets by key and mouse and hand
 * back the text of one box. The test compares that text and the messages gathered by the
 * responder. The paths share one main window and one form registry, so each unloads the window it
 * will read first; otherwise a record left by an earlier path could pass as its own result.
 */
#include "core/forms/FMain.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "reports/books/Registers.h"
#include "support/Rows.h"
#include "support/ui/MainWindowFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <string_view>

using namespace tarvik;
using namespace tarvik::core;

namespace {

// A travel bill of the fixture and the invoice window that raised it.
struct TravelBill {
    const char *number;
    // The name under which the form registry knows the window. billShown compares it with
    // "FInvoice" to work out which of the two invoice windows must stay unloaded.
    const char *window;
};
const TravelBill TravelInvoice91{"91", "FInvoice"};
const TravelBill PackageInvoice92{"92", "FInvPackage"};

// A stored record opened by every way it can be reached, by a clerk whose role holds every module
// but the one right the record's explorer asks: "Permission Denied!" and nothing of the record on
// screen. The same path with the right shows the record, so each path is known to load.
class LoadRightsTest : public test::MainWindowTestBase {
public:
    // The members are public because the paths are lambdas that reach them through a
    // LoadRightsTest reference. Protected access from the class TEST_F derives would not allow
    // that for the non-static ones.
    void SetUp() override {
        test::MainWindowTestBase::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be asked
        // about here before the setup goes on.
        if (IsSkipped())
            return;
        addCompany("0001", "Alpha", "T");
        addUser(7, "clerk", "clerk-pw");
        // Role 2 is given a name below but no privileges. holdAllBut writes those before each
        // opening.
        giveRole(7, 2);
        system().exec("INSERT INTO ROLES (RID, Role) VALUES (2, 'Clerk')");
        logIn(7, "clerk");
        // The company code and the working date are set before loadWindow, after which the company
        // database is expected to be open. All the seeding below runs on that connection.
        rt().vsCOCODE = "0001";
        rt().vdProgramDate = QDate(2026, 10, 5); // start-up's working date
        window = new forms::FMain();
        rt().mainWindow = window;
        window->loadWindow();
        window->resize(1280, 800);
        window->show();
        // A fatal failure in SetUp keeps the test body from running, so no path is tried against a
        // database that did not open.
        ASSERT_TRUE(rt().voConData.isOpen());
        const platform::Db &co = rt().voConData;
        // Party 100 is the customer of the sales and service bills, party 200 the supplier of the
        // purchase. Their names differ, so the purchase path, which expects "Baltic Air", cannot
        // pass on a customer's record.
        test::rows::addParty(co, 100, "100", "Alba Tours", 0, 2);
        test::rows::addParty(co, 200, "200", "Baltic Air", 1, 3);
        co.exec("INSERT INTO FolderMaster (FOLDERNO, CUSTOMERNAME, PRTYCODE, FOLDERDATE, STATUS) "
                "VALUES ('500', 'Alba Tours', 100, ?, 1)",
                {rt().vdProgramDate});
        // Bill 77 is the stock sale. It shares its table and voucher type 10 with the travel bills
        // 91 and 92 seeded below, but carries no folder number, so a number typed into the sales
        // window can meet either kind.
        co.exec("INSERT INTO QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, PRTYNAME) "
                "VALUES (5, 10, '77', '2026-05-01', 100, 'Alba Tours')");
        // The purchase path asks for this row by its TRANID 6 and type 12, not by the bill number
        // B-9.
        co.exec("INSERT INTO QEL0008PU_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, PRTYNAME) "
                "VALUES (6, 12, 'B-9', '2026-05-01', 200, 'Baltic Air')");
        co.exec("INSERT INTO QEL0009PU_2026 (TRANID, SLNO, PMCODE, QTY, RATE, AMT) "
                "VALUES (6, 1, 0, 1, 10, 10)");
        co.exec("INSERT INTO QEL0008SINV_2026 (TRANID, VRNO, VRTYPE, VRDATE, PRTYCODE, PRTYNAME) "
                "VALUES (8, '55', 16, '2026-05-01', 100, 'Alba Tours')");
        test::rows::addPartyBalance(co, 100, rt().vdEDATE, {}, {});
        // Folder 500's travel invoice 91, raised on credit (payment mode 0), and its line in the
        // debtors' account.
        co.exec("INSERT INTO QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, PRTYNAME, "
                "MODE, NETAMT, SRECURING, INVTYPE, FOLDERNO) VALUES (9, 10, '91', '2026-05-02', "
                "100, 'Alba Tours', 0, 120, 120, 1, '500')");
        // The bill is stored twice over: as transaction 9 in the sales and account tables, and as
        // number 91 in Invoice and InvoiceDetails. The amount 120 is the same in all of them; keep
        // them in step when changing one.
        co.exec("INSERT INTO Invoice (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, NETAMOUNT, BALANCE, "
                "YEARID) VALUES (91, '500', '2026-05-02', 100, 120, 120, '2026')");
        co.exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, ITEMNO, "
                "PMCODE, DESCRIPTION, SELLAMT, PAYABLE, TYPEOFINV, MODE, YEARID) VALUES (91, "
                "'500', '2026-05-02', 100, 1, 1, 'Ticket', 120, 120, 0, 0, '2026')");
        // NACCODE 2 is the account that the ledger and account activity paths select, VRNO 91 the
        // text they search for, and TRANID 9 the link back to the sales header.
        co.exec("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, CRAMT, "
                "TRANID) VALUES ('2026-05-02', 1, 91, 10, 2, 120, 0, 9)");
        // The invoice's ticket, sold as product 40.
        co.exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PGRCODE) VALUES "
                "(40, 'TK1', 'Ticket', 'NOS', 4)");
        co.exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL, PRATE) VALUES "
                "(40, 'NOS', 1, 0, 0)");
        // This line ties product 40 to transaction 9, which is what the product activity path
        // follows. Bill 92 has no such line, so that path is run for bill 91 alone.
        co.exec("INSERT INTO QEL0009SA_2026 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, AMT, SLNO, BNO, "
                "BDATE, PRTYCODE) VALUES (9, 10, 40, 'NOS', 1, 120, 1, '91', '2026-05-02', 100)");
        // Folder 600's package invoice 92 on credit: its folder line marked as a package's.
        co.exec("INSERT INTO FolderMaster (FOLDERNO, CUSTOMERNAME, PRTYCODE, FOLDERDATE, STATUS) "
                "VALUES ('600', 'Alba Tours', 100, ?, 2)",
                {rt().vdProgramDate});
        co.exec("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, TYPE, PMCODE, DESCRIPTION, "
                "INVOICED, PRP, SELLAMT) VALUES ('600', 1, 'Ticket', 1, 'Tour', 'Y', 'Y', 80)");
        // The first 10 is the transaction number and the second the voucher type. They are equal
        // by chance; the ledger line below refers to the transaction.
        co.exec("INSERT INTO QEL0008SA_2026 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, PRTYNAME, "
                "MODE, NETAMT, SRECURING, INVTYPE, FOLDERNO) VALUES (10, 10, '92', '2026-05-03', "
                "100, 'Alba Tours', 0, 80, 80, 1, '600')");
        co.exec("INSERT INTO Invoice (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, NETAMOUNT, BALANCE, "
                "YEARID) VALUES (92, '600', '2026-05-03', 100, 80, 80, '2026')");
        co.exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, ITEMNO, "
                "PMCODE, DESCRIPTION, SELLAMT, PAYABLE, TYPEOFINV, MODE, YEARID, PACKDES) VALUES "
                "(92, '600', '2026-05-03', 100, 1, 1, 'Tour', 80, 80, 0, 0, '2026', 'Tour')");
        co.exec("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, CRAMT, "
                "TRANID) VALUES ('2026-05-03', 1, 92, 10, 2, 80, 0, 10)");
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, so these names may not be loaded and
        // window may still be null, for which delete does nothing. The forms go while the main
        // window still exists.
        for (const char *name :
             {"FFolder", "FInvTravel", "FRecord", "FSales", "FPurch", "FService", "FList",
              "FRptLedger", "FInvoice", "FInvPackage", "FNomRecord", "FInvRecord"})
            FormRegistry::instance().unloadForm(name);
        delete window;
        test::MainWindowTestBase::TearDown();
    }
    // The clerk's role: every module of the tree but `lacking`.
    void holdAllBut(const QString &lacking) {
        // The role's rows are replaced, not added to, so nothing carries over from the previous
        // path.
        system().exec("DELETE FROM PRIVILEGESS WHERE RID = 2");
        // The right is matched by equality, not by prefix: with "02" lacking, "02.02" is still
        // granted. Module "00", the administrator's right, is left out in every case, since a
        // clerk holding it would no longer test the single right. A value that is no module's MID,
        // such as "none", leaves the role complete.
        system().exec("INSERT INTO PRIVILEGESS (RID, MID, PROP) SELECT 2, MID, 'All' FROM "
                      "MODULES WHERE MID <> '00' AND MID <> ?",
                      {lacking});
    }
    static QString boxText(QWidget *form, const char *name) {
        auto *box = form ? form->findChild<QLineEdit *>(name) : nullptr;
        // An empty string stands for a missing form, a hidden form, a missing box or an empty box.
        // The lacking pass therefore cannot notice a misspelt box name by itself; the held pass,
        // which wants the real text, does.
        return box && form->isVisible() ? box->text() : QString();
    }
    static void typeAndReturn(QWidget *form, const char *box, const QString &text) {
        auto *edit = form->findChild<QLineEdit *>(box);
        // A fatal assertion needs a function returning void, and it leaves this helper alone: the
        // calling path carries on and returns whatever its box shows.
        ASSERT_TRUE(edit) << box;
        edit->setFocus();
        // The old text is selected and deleted by key, so that typing 91 over 77 gives "91" and
        // not a mixture of the two, and the box sees the same key events as from a person.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // Work queued by Return gets its turn before the caller reads the form.
        QCoreApplication::processEvents();
    }
    QWidget *folderWindow() {
        // Unloading first makes showForm build the window anew, with no folder left in it from an
        // earlier path.
        FormRegistry::instance().unloadForm("FFolder");
        return window->showForm("FFolder");
    }
    // Folder 500's Client Profile button clicked: the party record's name as shown.
    QString clientProfile() {
        // The folder is loaded first. The table runs this once without "02" and once without
        // "02.02", and holds the folder's own right 01.12.01 in both, so the refusal has to come
        // from opening the party's record.
        QWidget *f = folderWindow();
        callMember(f, "fnSelectFolderDetails", {QStringLiteral("500")});
        FormRegistry::instance().unloadForm("FRecord");
        // Several buttons may share this object name and are told apart by their Index property;
        // the one with 0 is wanted. A button without the property would read as 0 too.
        for (QPushButton *b : f->findChildren<QPushButton *>("cmdCustAddress"))
            if (b->property("Index").toInt() == 0)
                QTest::mouseClick(b, Qt::LeftButton);
        return boxText(FormRegistry::instance().loadedForm("FRecord"), "txtName");
    }
    // A click and a double-click on the first cell of a list's row, as a person opens it.
    static void doubleClickRow(QAbstractItemView *list, int row) {
        // visualRect gives viewport coordinates, which is why the clicks go to the viewport and
        // not to the list. Nothing scrolls here, so the row has to be in view already.
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
    }
    // The row of a list whose cell in a column reads a text; -1 when none does.
    static int rowReading(const QAbstractItemView *list, int column, const QString &text) {
        // The list must not be null. The first matching row wins, and blanks around the cell's
        // text are ignored.
        for (int i = 0; i < list->model()->rowCount(); ++i)
            if (list->model()->index(i, column).data().toString().trimmed() == text)
                return i;
        return -1;
    }
    // A row of a list chosen by the arrow keys and opened by Enter, as a person does it.
    static void enterOnRow(QTableWidget *list, int row) {
        list->setFocus();
        // Starting from row 0 makes the number of Down keys equal to the row: row 2 takes two of
        // them.
        list->setCurrentCell(0, 0);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // An activity tab's travel bill line opened: the activity shown on its tab, the sales row
    // (type 10) double-clicked, then Enter on the bill among its vouchers.
    static QString openTravelLineFromActivity(QWidget *record, const char *tabs,
                                              const char *panelName, const TravelBill &bill) {
        auto *tab = record ? record->findChild<QTabWidget *>(tabs) : nullptr;
        auto *panel = record ? record->findChild<QWidget *>(panelName) : nullptr;
        // The "no ..." texts returned by the paths are neither empty nor the expected name, so a
        // path that breaks on the way fails in both passes and is not taken for a refusal.
        if (!tab || !panel)
            return QStringLiteral("no activity tab");
        // The tab is brought to the front before its lists are used, because the clicks and keys
        // below need them on screen.
        tab->setCurrentWidget(panel);
        auto *summary = panel->findChild<QTableWidget *>("ListVActivity");
        const int sales = rowReading(summary, 5, QStringLiteral("10"));
        if (sales < 0)
            return QStringLiteral("no sales row");
        // The double-click on the sales row has to come before the search below, which looks for
        // the bill's number among the vouchers of that row.
        doubleClickRow(summary, sales);
        auto *vouchers = panel->findChild<QTableWidget *>("lstVouCher");
        const int line = rowReading(vouchers, 0, QString::fromLatin1(bill.number));
        if (line < 0)
            return QStringLiteral("no invoice line");
        enterOnRow(vouchers, line);
        return billShown(bill);
    }
    // The debtors' account record's activity tab, the bill's line opened.
    QString openBillFromDebtorsActivity(const TravelBill &bill) {
        for (const char *name : {"FNomRecord", "FInvoice", "FInvPackage", "FSales"})
            FormRegistry::instance().unloadForm(name);
        // Both registers are set before showForm, since the record window is given no argument
        // that names the account. Code 2 is the NACCODE of the seeded account lines.
        rt().vnRecordCode = 2;
        rt().vbEditRecord = true;
        return openTravelLineFromActivity(window->showForm("FNomRecord"), "SNominalRecord",
                                          "AccountActivityPanel", bill);
    }
    // The general ledger of the debtors' account asked for, and the bill's line double-clicked.
    QString openBillFromLedger(const TravelBill &bill) {
        auto &forms = FormRegistry::instance();
        for (const char *name : {"FRptLedger", "FInvoice", "FInvPackage", "FSales"})
            forms.unloadForm(name);
        auto &r = rt().registers<reports::books::Registers>();
        r.vsLedgerMode = QStringLiteral("General");
        // The same code at both ends narrows the ledger to one account.
        r.vnLedgerFromCode = r.vnLedgerToCode = 2;
        QWidget *ledger = window->showForm("FRptLedger");
        auto *grid = ledger ? ledger->findChild<QTableView *>("GridTrial") : nullptr;
        if (!grid)
            return QStringLiteral("no ledger");
        int row = -1;
        // The search begins at row 1, and the test on row in the loop's condition ends it at the
        // first match. Unlike rowReading, it compares the text untrimmed.
        for (int i = 1; i < grid->model()->rowCount() && row < 0; ++i)
            if (grid->model()->index(i, 0).data().toString() == QString::fromLatin1(bill.number))
                row = i;
        if (row < 0)
            return QStringLiteral("no invoice line");
        doubleClickRow(grid, row);
        return billShown(bill);
    }
    // The bill's number typed into the trading Sales window's number box, Return pressed, while
    // the window holds stock invoice 77: nothing of 77 stays held, to be saved or deleted.
    QString typeBillIntoSales(const TravelBill &bill) {
        auto &forms = FormRegistry::instance();
        for (const char *name : {"FInvoice", "FInvPackage", "FSales"})
            forms.unloadForm(name);
        QWidget *sales = window->showForm("FSales");
        writeText(sales, "txtVrType", "10");
        typeAndReturn(sales, "txtInvNo", QStringLiteral("77"));
        // These two checks hold in both passes, because the right taken away belongs to the travel
        // bill and not to the sales window. They prove that 77 was really loaded, without which
        // finding the window empty afterwards would mean nothing.
        EXPECT_EQ(boxText(sales, "txtCust"), "Alba Tours");
        EXPECT_TRUE(sales->findChild<QPushButton *>("BtnDelete")->isEnabled());
        typeAndReturn(sales, "txtInvNo", QString::fromLatin1(bill.number));
        return billShown(bill);
    }
    // What a drill-down to a travel bill left on screen: never the trading window holding it,
    // which would read the travel payment mode as a stock sale's and could save or delete it; the
    // bill in the invoice window that raised it, as saved, on credit.
    static QString billShown(const TravelBill &bill) {
        auto &forms = FormRegistry::instance();
        // The sales window is loaded when the bill's number was typed into it, but it may be
        // absent after the other drill-downs, so its boxes are checked only if it is there.
        if (QWidget *sales = forms.loadedForm("FSales")) {
            EXPECT_EQ(boxText(sales, "txtCust"), QString());
            EXPECT_NE(boxText(sales, "txtInvNo"), QString::fromLatin1(bill.number));
            EXPECT_FALSE(sales->findChild<QPushButton *>("BtnDelete")->isEnabled());
        }
        // The window name is a plain character pointer; string_view makes the comparison one of
        // text and not of addresses.
        const char *other =
            std::string_view(bill.window) == "FInvoice" ? "FInvPackage" : "FInvoice";
        EXPECT_EQ(forms.loadedForm(other), nullptr);
        QWidget *invoice = forms.loadedForm(bill.window);
        // In the lacking pass the invoice window may be missing or hidden, and the checks are
        // passed over. If that happens in the held pass, the empty text returned below fails the
        // caller's comparison.
        if (invoice && invoice->isVisible()) {
            EXPECT_EQ(invoice->findChild<QComboBox *>("cmbInvoiceNo")->currentText(),
                      QString::fromLatin1(bill.number));
            // "Credit" is how the seeded payment mode 0 has to read here.
            EXPECT_EQ(invoice->findChild<QComboBox *>("cmMode")->currentText(), "Credit");
        }
        return boxText(invoice, "txtCustomerName");
    }

    // Created in SetUp and deleted in TearDown; null if the base fixture skipped the test.
    forms::FMain *window = nullptr;
};

// One row of the table below. The right is withheld in the first pass and held in the second, and
// the name appears in the trace of a failure.
struct LoadPath {
    const char *name;
    const char *right;    // the right the record's explorer asks
    const char *expected; // what the record shows when it is opened
    // Opens the record by this path; returns what of it is on screen.
    std::function<QString(LoadRightsTest &)> open;
};

TEST_F(LoadRightsTest, EveryLoadPathAsksTheRightOfTheRecordsExplorer) {
    const LoadPath paths[] = {
        {"folder number box", "01.12.01", "Alba Tours",
         [](LoadRightsTest &t) {
             // The window is used without a null check, here and in the paths like it, so showForm
             // has to return it in both passes. What the missing right must keep away is the
             // record, not the empty window.
             QWidget *f = t.folderWindow();
             typeAndReturn(f, "txtFolder", "500");
             return boxText(f, "txtCustomerName");
         }},
        {"folder search box", "01.12.01", "Alba Tours",
         [](LoadRightsTest &t) {
             QWidget *f = t.folderWindow();
             typeAndReturn(f, "txtFolderSearch", "500");
             return boxText(f, "txtCustomerName");
         }},
        {"travel explorer", "01.12.01", "Alba Tours",
         [](LoadRightsTest &t) {
             FormRegistry::instance().unloadForm("FFolder");
             EXPECT_TRUE(t.window->runCommand("travel.reference.travelExplorer"));
             QWidget *explorer = FormRegistry::instance().loadedForm("FInvTravel");
             auto *list = explorer ? explorer->findChild<QTreeView *>("ListV") : nullptr;
             if (!list || list->model()->rowCount() == 0)
                 return QStringLiteral("no folder listed");
             // Folders 500 and 600 both belong to Alba Tours, so the expected name holds whichever
             // of them is listed first.
             doubleClickRow(list, 0);
             return boxText(FormRegistry::instance().loadedForm("FFolder"), "txtCustomerName");
         }},
        {"another window opening a folder", "01.12.01", "Alba Tours",
         [](LoadRightsTest &t) {
             // What the alerts, the hotel view, the sales window and launch mode call.
             QWidget *f = t.folderWindow();
             callMember(f, "fnSelectFolderDetails", {QStringLiteral("500")});
             return boxText(f, "txtCustomerName");
         }},
        {"folder's client profile", "02", "Alba Tours",
         [](LoadRightsTest &t) { return t.clientProfile(); }},
        {"folder's client profile without the record's right", "02.02", "Alba Tours",
         [](LoadRightsTest &t) { return t.clientProfile(); }},
        {"customer explorer double-click", "02.02", "Alba Tours",
         [](LoadRightsTest &t) {
             FormRegistry::instance().unloadForm("FRecord");
             FormRegistry::instance().unloadForm("FList");
             EXPECT_TRUE(t.window->runCommand("accounts.masters.customerList"));
             QWidget *explorer = FormRegistry::instance().loadedForm("FList");
             auto *list = explorer ? explorer->findChild<QAbstractItemView *>("ListV") : nullptr;
             if (!list || list->model()->rowCount() == 0)
                 return QStringLiteral("no customer listed");
             // Row 0 has to be Alba Tours; the supplier seeded beside it must not come first in
             // the customer list.
             doubleClickRow(list, 0);
             return boxText(FormRegistry::instance().loadedForm("FRecord"), "txtName");
         }},
        {"ledger drill-down of a travel invoice", "01.12.01.09", "Alba Tours",
         [](LoadRightsTest &t) { return t.openBillFromLedger(TravelInvoice91); }},
        {"ledger drill-down of a package invoice", "01.12.01.03", "Alba Tours",
         [](LoadRightsTest &t) { return t.openBillFromLedger(PackageInvoice92); }},
        {"account activity drill-down of a travel invoice", "01.12.01.09", "Alba Tours",
         [](LoadRightsTest &t) { return t.openBillFromDebtorsActivity(TravelInvoice91); }},
        {"account activity drill-down of a package invoice", "01.12.01.03", "Alba Tours",
         [](LoadRightsTest &t) { return t.openBillFromDebtorsActivity(PackageInvoice92); }},
        {"product activity drill-down of a travel invoice", "01.12.01.09", "Alba Tours",
         [](LoadRightsTest &t) {
             for (const char *name : {"FInvRecord", "FInvoice", "FInvPackage", "FSales"})
                 FormRegistry::instance().unloadForm(name);
             // The product window takes its product from this register, so it is set before
             // showForm.
             rt().vnPMCODE = 40;
             return openTravelLineFromActivity(t.window->showForm("FInvRecord"), "STab",
                                               "ProductActivityPanel", TravelInvoice91);
         }},
        {"travel invoice's number typed into the sales window", "01.12.01.09", "Alba Tours",
         [](LoadRightsTest &t) { return t.typeBillIntoSales(TravelInvoice91); }},
        {"package invoice's number typed into the sales window", "01.12.01.03", "Alba Tours",
         [](LoadRightsTest &t) { return t.typeBillIntoSales(PackageInvoice92); }},
        {"sales invoice number box", "08", "Alba Tours",
         [](LoadRightsTest &t) {
             FormRegistry::instance().unloadForm("FSales");
             QWidget *f = t.window->showForm("FSales");
             // The voucher type goes in before the number, as in typeBillIntoSales.
             writeText(f, "txtVrType", "10");
             typeAndReturn(f, "txtInvNo", "77");
             return boxText(f, "txtCust");
         }},
        {"service invoice number box", "08", "Alba Tours",
         [](LoadRightsTest &t) {
             FormRegistry::instance().unloadForm("FService");
             QWidget *f = t.window->showForm("FService");
             typeAndReturn(f, "txtInvNo", "55");
             return boxText(f, "txtCust");
         }},
        {"purchase invoice from its explorer", "08", "Baltic Air",
         [](LoadRightsTest &t) {
             FormRegistry::instance().unloadForm("FPurch");
             QWidget *f = t.window->showForm("FPurch");
             writeText(f, "txtmVrType", "12");
             // No key is pressed on this path: writing the transaction number has to be enough to
             // bring up the purchase.
             writeText(f, "TranID", "6");
             return boxText(f, "txtSupp");
         }},
    };
    for (const LoadPath &p : paths) {
        SCOPED_TRACE(p.name);
        // Traced for the folder number box: the first pass removes 01.12.01, types 500, and wants
        // an empty name and the refusal; the second restores the right and wants "Alba Tours" and
        // no refusal.
        for (const bool held : {false, true}) {
            SCOPED_TRACE(held ? "right held" : "right lacking");
            holdAllBut(held ? QStringLiteral("none") : QString::fromLatin1(p.right));
            // Cleared before each opening, so that a refusal from the pass before is not counted
            // in this one.
            responder->clear();
            const QString shown = p.open(*this);
            if (held) {
                EXPECT_EQ(shown, QString::fromLatin1(p.expected))
                    << responder->texts().join(" | ").toStdString();
                EXPECT_FALSE(responder->texts().contains("Permission Denied!"));
            } else {
                // Both halves are needed: a message alone could still leave the record on screen,
                // and an empty box alone could come from a path that never reached the record.
                EXPECT_EQ(shown, QString());
                EXPECT_TRUE(responder->texts().contains("Permission Denied!"))
                    << responder->texts().join(" | ").toStdString();
            }
        }
    }
}

} // namespace
