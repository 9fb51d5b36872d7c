#include "core/posting/NumberSeries.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dialect.h"
#include "support/BooksAgree.h"
#include "support/ui/CompanyFormFixture.h"
#include "trading/purchase/forms/FPurch.h"
#include "trading/sales/forms/FSales.h"
#include "trading/sales/forms/FSales2.h"
#include "trading/sales/forms/FService.h"
#include "trading/stock/forms/FStockTransfer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace tarvik;
namespace sales = trading::sales;
namespace purchase = trading::purchase;
using trading::stock::forms::FStockTransfer;

namespace {

// Every row of every company table, by table: "COLUMN=value|..." sorted, without the columns that
// say who saved last and when (a save stamps them even when it changes nothing).
using StoredRows = std::map<QString, QStringList>;

// Goes by the column's name alone, in any letter case and in every table, so a difference in a
// column called UID is never reported, whatever that table keeps in it.
bool isSaveStamp(const QString &column) {
    static const QStringList stamps = {QStringLiteral("LUPDATE"), QStringLiteral("LUTIME"),
                                       QStringLiteral("UID")};
    return stamps.contains(column.toUpper());
}

// Table and column names go to upper case so that two snapshots share the same keys. A table
// without rows gets no entry, which rowsDiff reads as an empty list.
StoredRows storedRows(const platform::Db &db) {
    StoredRows out;
    for (const QString &table : platform::dialect::listTables(db)) {
        QStringList rows;
        for (const platform::Row &r : db.rows(QStringLiteral("SELECT * FROM %1").arg(table))) {
            QStringList cells;
            for (int c = 0; c < r.size(); ++c)
                if (!isSaveStamp(r.columnName(c)))
                    cells << r.columnName(c).toUpper() + u'=' + platform::toText(r.at(c));
            rows << cells.join(u'|');
        }
        // The SELECT asks for no order, so the database may hand the same rows back differently
        // after a save; sorting gives the snapshot and the failure text a steady order.
        rows.sort();
        if (!rows.isEmpty())
            out[table.toUpper()] = rows;
    }
    return out;
}

// What one set of rows has that the other lacks, table by table: "" when they agree.
std::string rowsDiff(const StoredRows &before, const StoredRows &after) {
    // A changed row comes out as two lines, the old text after "-" and the new one after "+",
    // because rows are compared as whole strings and no key pairs them up.
    QStringList out;
    // The merged map serves for its keys: a table filled or emptied by the save is in one snapshot
    // alone and would be missed by walking just the other. The insert keeps the entries already
    // there, which does no harm as the values are not read.
    StoredRows all = before;
    all.insert(after.begin(), after.end());
    for (const auto &[table, unused] : all) {
        const QStringList was = before.count(table) ? before.at(table) : QStringList();
        const QStringList is = after.count(table) ? after.at(table) : QStringList();
        for (const QString &row : was)
            if (!is.contains(row))
                out << QStringLiteral("- %1: %2").arg(table, row);
        for (const QString &row : is)
            if (!was.contains(row))
                out << QStringLiteral("+ %1: %2").arg(table, row);
    }
    return out.join(u'\n').toStdString();
}

// A click where a person clicks a cell (rows from 1): on whatever lies under the pointer there,
// the grid's viewport or the editor left open over the cell.
void clickCellUnderPointer(QTableView *grid, int row, int col) {
    // The caller's row 1 is the model's row 0.
    const QModelIndex cell = grid->model()->index(row - 1, col);
    // Scrolling comes before the position is taken: a cell outside the visible part has a
    // rectangle outside the viewport, and the click would land on some other widget.
    grid->scrollTo(cell);
    const QPoint onScreen = grid->viewport()->mapToGlobal(grid->visualRect(cell).center());
    QWidget *under = QApplication::widgetAt(onScreen);
    // Nothing at that point, or a widget of another window lying over it, would take the click
    // away from the grid, so the viewport gets it instead.
    if (!under || under->window() != grid->window())
        under = grid->viewport();
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(onScreen));
}

// Every shown cell of the line rows and of the first empty row after them.
void clickEveryCell(QTableView *grid, int lineRows) {
    // With one line this clicks rows 1 and 2; row 2 matters because entering an empty row could
    // start a line that the save then writes. The row count is asked again on every round, since a
    // click may change it, and a grid that ends at its last line is not overrun.
    for (int row = 1; row <= lineRows + 1 && row <= grid->model()->rowCount(); ++row)
        for (int col = 0; col < grid->model()->columnCount(); ++col)
            if (!grid->isColumnHidden(col) && grid->columnWidth(col) > 0)
                clickCellUnderPointer(grid, row, col);
}

// Declared ahead because the case table below takes the fixture in its functions while the fixture
// itself comes later.
class TradingWindowsTest;

// A kind of stored document: how its window lays one down (its own save, on the window's model),
// and how a person opens it again in a fresh window.
struct UntouchedCase {
    // Becomes the last part of the test's name, so it has to be unique in its suite and made of
    // letters and digits.
    const char *name;
    const char *form;
    // Runs before the snapshot and reports trouble through fatal assertions, which end the helper
    // but not the test; the test has to ask HasFatalFailure itself.
    std::function<void(TradingWindowsTest &)> store;
    // Gets a window that is already shown but still without a document.
    std::function<void(TradingWindowsTest &, QWidget *)> open;
    // The object name of the button, looked up with findChild, so a renamed button fails the test
    // at its ASSERT.
    const char *saveButton;
    int lineRows;
    int filledColumn; // a column the stored line fills, empty in a new document
};

// Cash 1, debtors 2, creditors 3, sales 41, purchases 51, output VAT 25 and input VAT 26 under tax
// code 2 at 20 %; customer 12, supplier 30; product 7 (P7, "Guide book") in NOS at a sales rate
// of 10.00 and a purchase rate of 6.00, with 100 in stock. The clerk 7 holds every right.
class TradingWindowsTest : public test::CompanyFormTest {
public:
    // The members are public because the case tables at the end of the suites call the helpers
    // from lambdas outside the class.
    void SetUp() override {
        CompanyFormTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // statements below would still run against databases that were not set up.
        if (IsSkipped())
            return;
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'Clerk', 'x')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (7, 1)");
        core::RunTimeState &s = core::rt();
        s.viUID = 7;
        s.vdProgramDate = QDate(2026, 6, 15);
        addAccount(1, 19, "CASH", "Cash", "C");
        addAccount(2, 21, "DEBT", "Debtors");
        addAccount(3, 16, "CRED", "Creditors");
        company().exec("UPDATE QEL0011 SET CTRLACC = 'T' WHERE NACCODE IN (2, 3)");
        addAccount(41, 13, "S41", "Sales");
        addAccount(51, 13, "P51", "Purchases");
        addAccount(61, 13, "F61", "Fees");
        addAccount(25, 15, "V25", "Output VAT");
        addAccount(26, 15, "V26", "Input VAT");
        addParty(12, "C12", "Alpha Travel", 0, 2);
        addParty(30, "S30", "Paper Mill", 1, 3);
        company().exec(
            "INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE, TAXACNAME, SALEACCCODE, "
            "SALEACNAME, SALESRACCCODE, SALESRACNAME, PURchACCCODE, PURchNAME, PURchRetACCCODE, "
            "PURchRetNAME, TAXACCCODE_PUR, TAXACNAME_PUR) VALUES (2, 'Standard', 20, 25, "
            "'Output VAT', 41, 'Sales', 41, 'Sales', 51, 'Purchases', 51, 'Purchases', 26, "
            "'Input VAT')");
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PMNACCODE, "
                       "PMPURAC, TAXNO, TAXRATE, PGRCODE) VALUES (7, 'P7', 'Guide book', 'NOS', "
                       "41, 51, 2, 20, 0)");
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, SRATE, PRATE) "
                       "VALUES (7, 'NOS', 1, 10, 6)");
        // The same stock is entered at both ends of the year, so the product has it on the first
        // day as on the last.
        for (const QDate &d : {year.start, year.end})
            company().exec("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES "
                           "(?, 7, 100000000, 0)",
                           {d});
        // Questions a window asks during a save or a load get Yes unless a test says otherwise, so
        // no helper waits for an answer.
        responder.setDefault(platform::Answer::Yes);
    }
    void TearDown() override {
        // The registry holds the windows beyond a single test, so they are unloaded while the
        // databases of the base fixture are still there.
        unload();
        CompanyFormTest::TearDown();
    }

    // Unloading first makes sure that what the window shows was read from the database and is not
    // left over from storing the document. Pointers and references into an earlier window must not
    // be used after this call. The window is shown because the clicks look for widgets on the
    // screen.
    QWidget *freshForm(const char *name) {
        unload();
        QWidget *f = core::FormRegistry::instance().form(QString::fromLatin1(name));
        f->show();
        return f;
    }
    void unload() {
        // A window used by a new case has to be added here, or it would keep its state from one
        // freshForm to the next.
        for (const char *f : {"FSales", "FSales2", "FService", "FPurch", "FStockTransfer"})
            core::FormRegistry::instance().unloadForm(QString::fromLatin1(f));
    }

    // The number typed over the number box, then Enter, which loads that document.
    static void typeNumber(QWidget *form, const QString &number) {
        auto *box = form->findChild<QLineEdit *>(QStringLiteral("txtInvNo"));
        box->setFocus();
        // Without the selection the digits would be added to a number the box already shows.
        box->selectAll();
        QTest::keyClicks(box, number);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // A value typed into a model grid's cell and left, as the window's editor hands it on.
    static void typeInto(core::STDGRID &g, int row, int col, const QString &text) {
        // The order matters: the cell is made current first, the text goes to that cell, and
        // leaving it ends the edit as moving on would.
        g.gridCellChanged(row, col);
        g.editorTextChanged(text);
        g.leaveCell();
    }

    // ---- Sales: invoice 10, return 11, order 14 of 4.25 P7 at 15.50 to customer 12 ----
    sales::forms::FSales *salesForm(int type) {
        // The type is written before anything else is filled in, as it decides which kind of sales
        // document this one window holds.
        auto *f = qobject_cast<sales::forms::FSales *>(freshForm("FSales"));
        core::writeText(f, "txtVrType", QString::number(type));
        return f;
    }
    // The window with customer 12 and product 7 at 15.50 on row 1, the quantity not yet typed.
    sales::forms::FSales *saleWithoutQty(int type) {
        auto *f = salesForm(type);
        sales::SalesWindow &w = f->window();
        // As the customer pick leaves the boxes.
        w.setText(QStringLiteral("txtCust"), QStringLiteral("Alpha Travel"));
        w.setText(QStringLiteral("txtCustId"), QStringLiteral("12"));
        w.cmMode = 1;
        core::STDGRID &g = w.GrdTrans;
        // pickProduct is given no row, so the current cell has to be on row 1 before the product
        // is picked.
        g.gridCellChanged(1, sales::col::Description);
        w.pickProduct(7);
        // Typed after the pick, and different from the product's own rate of 10.00: if loading or
        // clicking took the rate from the product again, the saved row would differ.
        typeInto(g, 1, sales::col::Rate, QStringLiteral("15.50"));
        typeInto(g, 1, sales::col::LineText, QStringLiteral("shelf copy"));
        g.HideAll();
        return f;
    }
    void storeSale(int type) {
        sales::SalesWindow &w = saleWithoutQty(type)->window();
        typeInto(w.GrdTrans, 1, sales::col::Qty, QStringLiteral("4.25"));
        // 4.25 x 15.50 is 65.875, shown as 65.88. An amount that had to be rounded is the useful
        // case here, as a sloppy recomputation on opening would move it by a cent.
        ASSERT_EQ(w.GrdTrans.Grd(1, sales::col::Amount), QStringLiteral("65.88"));
        ASSERT_TRUE(w.BtnSave_Click()) << responder.lastText().toStdString();
    }
    // A return of invoice 4.25 P7 taken over whole from the invoice, as its reference box does.
    void storeSaleReturn() {
        storeSale(10);
        // Read from the table because the next salesForm unloads the window that stored the
        // invoice.
        const QString invoice =
            company().scalar(QStringLiteral("SELECT MAX(BNO) FROM QEL0008SA_2026")).toString();
        sales::SalesWindow &w = salesForm(11)->window();
        w.setText(QStringLiteral("txtSalesBillNo"), invoice);
        // 13 is the key code of Enter, which takes the invoice's lines over; no line is typed
        // here.
        w.txtSalesBillNo_KeyDown(13, 0);
        ASSERT_TRUE(w.BtnSave_Click()) << responder.lastText().toStdString();
    }
    // Each type has its own table, 14 in QT, 11 in SR and the invoice in SA, and the highest
    // number in it is the document just stored. The type goes in before the number, because Enter
    // in the number box loads at once.
    void openSale(QWidget *form, int type) {
        const QString number =
            company()
                .scalar(QStringLiteral("SELECT MAX(BNO) FROM %1")
                            .arg(year.table(type == 14   ? QStringLiteral("QEL0008QT_")
                                            : type == 11 ? QStringLiteral("QEL0008SR_")
                                                         : QStringLiteral("QEL0008SA_"))))
                .toString();
        core::writeText(form, "txtVrType", QString::number(type));
        typeNumber(form, number);
    }

    // ---- Manual sales invoice: 100.00 on fees 61 at code 2 to customer 12 ----
    void storeManualSale() {
        auto *f = qobject_cast<sales::forms::FSales2 *>(freshForm("FSales2"));
        sales::ManualSalesWindow &w = f->window();
        w.setText(QStringLiteral("txtCust"), QStringLiteral("Alpha Travel"));
        w.setText(QStringLiteral("txtCustId"), QStringLiteral("12"));
        w.setText(QStringLiteral("txtRef"), QStringLiteral("REF1"));
        core::STDGRID &g = w.GrdTrans;
        namespace mcol = sales::mcol;
        // Stands in for a choice from the account list: the text goes in as typed, the cells name,
        // code and account are then set as the choice would leave them, and accountPicked lets the
        // window act on them.
        g.StartEdit(1, mcol::Name);
        g.editorTextChanged(QStringLiteral("Fees"));
        g.setGrd(1, mcol::Name, QStringLiteral("Fees"));
        g.setGrd(1, mcol::Code, QStringLiteral("F61"));
        g.setGrd(1, mcol::Account, QStringLiteral("61"));
        w.accountPicked();
        g.StartEdit(1, mcol::Amount);
        g.editorTextChanged(QStringLiteral("100.25"));
        // The tax code follows the same pattern as the account, and comes after the amount so that
        // taxPicked finds an amount on the line: 100.25 at 20 % makes 20.05 of tax.
        g.StartEdit(1, mcol::VatCode);
        g.editorTextChanged(QStringLiteral("2"));
        g.setGrd(1, mcol::VatCode, QStringLiteral("2"));
        w.taxPicked();
        g.HideAll();
        ASSERT_TRUE(w.BtnSave_Click()) << responder.lastText().toStdString();
    }
    // This window needs no type first, unlike openSale; the number is enough.
    void openManualSale(QWidget *form) {
        const QString number =
            company().scalar(QStringLiteral("SELECT MAX(BNO) FROM QMANSAH_2026")).toString();
        typeNumber(form, number);
    }

    // ---- Service invoice: "Visa handling" at 80.50 to customer 12 on account 61 ----
    void storeService() {
        auto *f = qobject_cast<sales::forms::FService *>(freshForm("FService"));
        sales::ServiceWindow &w = f->window();
        w.cmMode = 1;
        w.cmbType = 0;
        w.setText(QStringLiteral("txtCustId"), QStringLiteral("12"));
        w.setText(QStringLiteral("txtServiceAcCode"), QStringLiteral("61"));
        w.setText(QStringLiteral("txtServiceAc"), QStringLiteral("Fees"));
        core::STDGRID &g = w.GrdTrans;
        // Both cells go through the same steps as typed text, the details before the price.
        for (auto [col, text] : {std::pair{sales::servicecol::Details, "Visa handling"},
                                 std::pair{sales::servicecol::Price, "80.50"}}) {
            g.StartEdit(1, col);
            g.editorTextChanged(QString::fromLatin1(text));
            g.leaveCell();
        }
        ASSERT_TRUE(w.BtnSave_Click()) << responder.lastText().toStdString();
    }
    void openService(QWidget *form) {
        const QString number =
            company().scalar(QStringLiteral("SELECT MAX(VRNO) FROM QEL0008SINV_2026")).toString();
        // Opened by calling the window's member by name with the number as an argument, not by
        // typing into a number box as the sales windows are.
        core::invokeMember(form, "fnSelectServiceDetails", {number, 16});
    }

    // ---- Purchase: bill 12, return 13, order 15 of 4.25 P7 at 6.20 from supplier 30 ----
    // The window with supplier 30's bill INV-77 and product 7 at 6.20 on row 1, no quantity yet.
    purchase::forms::FPurch *purchaseWithoutQty(int type) {
        // The cells are set straight into the grid and not typed, so a caller that stores the
        // document sets the quantity and then calls CalCulateTotalPurchase itself. The rate of
        // 6.20 differs from the product's 6.00, so a rate fetched anew would show.
        auto *f = qobject_cast<purchase::forms::FPurch *>(freshForm("FPurch"));
        purchase::PurchaseWindow &w = f->window();
        w.setText(QStringLiteral("txtmVrType"), QString::number(type));
        w.setText(QStringLiteral("TxtINVNO"), QStringLiteral("INV-77"));
        w.setText(QStringLiteral("DtpDate"), QStringLiteral("20/May/2026"));
        w.setText(QStringLiteral("DtpBDate"), QStringLiteral("18/May/2026"));
        w.setText(QStringLiteral("txtSupp"), QStringLiteral("Paper Mill"));
        w.setText(QStringLiteral("txtSuppId"), QStringLiteral("30"));
        w.cmMode = 1;
        core::STDGRID &g = w.GrdTrans;
        namespace col = purchase::col;
        g.setGrd(1, col::Code, QStringLiteral("P7"));
        g.setGrd(1, col::Description, QStringLiteral("Guide book"));
        g.setGrd(1, col::Unit, QStringLiteral("NOS"));
        g.setGrd(1, col::Rate, QStringLiteral("6.20"));
        g.setGrd(1, col::Vat, QStringLiteral("20.00"));
        g.setGrd(1, col::VatRate, QStringLiteral("20.00"));
        g.setGrd(1, col::TaxNo, QStringLiteral("2"));
        g.setGrd(1, col::VatCode, QStringLiteral("2"));
        g.setGrd(1, col::PurchaseAccount, QStringLiteral("51"));
        g.setGrd(1, col::Product, QStringLiteral("7"));
        return f;
    }
    void storePurchase(int type) {
        purchase::PurchaseWindow &w = purchaseWithoutQty(type)->window();
        w.GrdTrans.setGrd(1, purchase::col::Qty, QStringLiteral("4.25"));
        // Has to follow the quantity, as the totals are worked out from the line: 4.25 x 6.20 is
        // 26.35 before tax.
        w.CalCulateTotalPurchase();
        ASSERT_TRUE(w.CmdSave_Click()) << responder.lastText().toStdString();
    }
    // A return of 1.00 of the bill's P7.
    void storePurchaseReturn() {
        storePurchase(12);
        // The fixture starts with no bills, so the single row is the one storePurchase just wrote.
        // It is read before the return's window is opened.
        const auto bill = company().row(QStringLiteral("SELECT TRANID, BNO FROM QEL0008PU_2026"));
        purchase::PurchaseWindow &w = purchaseWithoutQty(13)->window();
        w.setText(QStringLiteral("txtRetBillNo"), bill->text(QStringLiteral("BNO")));
        // The return refers to its bill twice, by the number a person sees and by the TRANID that
        // identifies it in the tables.
        w.setText(QStringLiteral("txtPBillNo_Return"), bill->text(QStringLiteral("TRANID")));
        // Less than the 4.25 bought, so the return covers part of the bill and cannot be mistaken
        // for a copy of it.
        w.GrdTrans.setGrd(1, purchase::col::Qty, QStringLiteral("1.00"));
        w.CalCulateTotalPurchase();
        ASSERT_TRUE(w.CmdSave_Click()) << responder.lastText().toStdString();
    }
    // Purchases are opened by TRANID and not by number, through the interface the window offers to
    // other forms. The type picks the table, 15 in PO, 13 in PR and the bill in PU, and goes to
    // open with the id.
    void openPurchase(QWidget *form, int type) {
        const qint64 tranId =
            company()
                .scalar(QStringLiteral("SELECT MAX(TRANID) FROM %1")
                            .arg(year.table(type == 15   ? QStringLiteral("QEL0008PO_")
                                            : type == 13 ? QStringLiteral("QEL0008PR_")
                                                         : QStringLiteral("QEL0008PU_"))))
                .toLongLong();
        qobject_cast<core::PurchaseDocumentWindow *>(form)->open(type, tranId);
    }

    // ---- Transfer inwards 31 of 4.25 P7 ----
    // The inwards window with product 7 in NOS on row 1, the quantity not yet typed.
    FStockTransfer *transferWithoutQty() {
        auto *f = qobject_cast<FStockTransfer *>(freshForm("FStockTransfer"));
        // The transfer type is set before the reset, so that the form is reset as an inwards one;
        // openTransfer keeps the same order.
        f->mTransferType = 31;
        f->ResetTransferForm();
        f->cmInvType_Click(0);
        f->Gx.gridCellChanged(1, FStockTransfer::Code);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the window.
        EXPECT_TRUE(f->LoadProductIntoLine(7));
        f->Gx.gridCellChanged(1, FStockTransfer::Unit);
        // The index is that of the first entry; NOS is the one unit the fixture gives product 7.
        f->Gx.comboClicked(0); // NOS
        f->Gx.leaveCell();
        f->Gx.HideAll();
        return f;
    }
    void storeTransfer() {
        FStockTransfer *f = transferWithoutQty();
        typeInto(f->Gx, 1, FStockTransfer::Qty, QStringLiteral("4.25"));
        f->BtnSave_Click();
        // The result of the save is judged by the table: one line row must be there, and a refused
        // save would leave none.
        ASSERT_EQ(count("QEL0009TR_INOUT_2026"), 1) << responder.lastText().toStdString();
    }
    void openTransfer(QWidget *form) {
        auto *f = qobject_cast<FStockTransfer *>(form);
        f->mTransferType = 31;
        f->ResetTransferForm();
        // No MAX is needed, as the case stores a single transfer.
        const QString number =
            company().scalar(QStringLiteral("SELECT BNO FROM QEL0008TR_INOUT_2026")).toString();
        f->DisplayTransferDetail(31, number);
    }
};

// A class of its own, so that the parameter stays out of TradingWindowsTest, which also serves a
// plain TEST_F.
class StoredDocumentUntouchedTest : public TradingWindowsTest,
                                    public testing::WithParamInterface<UntouchedCase> {};

// A save may rewrite the document's rows as long as the values come out the same: an id, a number
// or an amount that moved would show as a difference, as would a row added for the empty line that
// was clicked.
TEST_P(StoredDocumentUntouchedTest, ClickingEveryCellAndSavingWritesNothingDifferent) {
    TARVIK_REQUIRE_DATABASE();
    const UntouchedCase &c = GetParam();
    c.store(*this);
    if (HasFatalFailure())
        return;
    // Taken after the storing, so the document and its postings are in both snapshots and just the
    // second save is measured.
    const StoredRows before = storedRows(company());
    // Messages from storing are dropped, so the text printed with a failure comes from opening or
    // saving again.
    responder.clear();

    QWidget *form = freshForm(c.form);
    c.open(*this, form);
    auto *grid = form->findChild<QTableView *>(QStringLiteral("GrdTrans"));
    ASSERT_TRUE(grid);
    // If no document had loaded, the clicks would fall on an empty grid and the comparison below
    // would say nothing about the document.
    ASSERT_FALSE(grid->model()->index(0, 0).data().toString().isEmpty())
        << "nothing loaded: " << responder.lastText().toStdString();
    clickEveryCell(grid, c.lineRows);
    auto *save = form->findChild<QPushButton *>(QString::fromLatin1(c.saveButton));
    ASSERT_TRUE(save);
    // A real click on the button, while an editor may still be open over the last cell clicked. A
    // refused save would leave the tables equal too, which is why the emptied grid is checked
    // before the rows.
    QTest::mouseClick(save, Qt::LeftButton);
    // Saved, not refused: the window went on to a new document.
    EXPECT_TRUE(grid->model()->index(0, c.filledColumn).data().toString().isEmpty())
        << responder.lastText().toStdString();

    EXPECT_EQ(rowsDiff(before, storedRows(company())), "") << responder.lastText().toStdString();
    test::expectBooksAgree(company(), year);
}

// The lambdas take the fixture as auto and are turned into the std::function members of the case.
// A new window needs its store and open helpers, an entry here and its name in unload.
INSTANTIATE_TEST_SUITE_P(
    Windows, StoredDocumentUntouchedTest,
    testing::Values(
        UntouchedCase{"SalesInvoice", "FSales", [](auto &t) { t.storeSale(10); },
                      [](auto &t, QWidget *f) { t.openSale(f, 10); }, "BtnSave", 1,
                      sales::col::Description},
        UntouchedCase{"SalesOrder", "FSales", [](auto &t) { t.storeSale(14); },
                      [](auto &t, QWidget *f) { t.openSale(f, 14); }, "BtnSave", 1,
                      sales::col::Description},
        UntouchedCase{"SalesReturn", "FSales", [](auto &t) { t.storeSaleReturn(); },
                      [](auto &t, QWidget *f) { t.openSale(f, 11); }, "BtnSave", 1,
                      sales::col::Description},
        UntouchedCase{"ManualSalesInvoice", "FSales2", [](auto &t) { t.storeManualSale(); },
                      [](auto &t, QWidget *f) { t.openManualSale(f); }, "BtnSave", 1,
                      sales::mcol::Name},
        UntouchedCase{"ServiceInvoice", "FService", [](auto &t) { t.storeService(); },
                      [](auto &t, QWidget *f) { t.openService(f); }, "BtnSave", 1,
                      sales::servicecol::Details},
        UntouchedCase{"PurchaseBill", "FPurch", [](auto &t) { t.storePurchase(12); },
                      [](auto &t, QWidget *f) { t.openPurchase(f, 12); }, "CmdSave", 1,
                      purchase::col::Description},
        UntouchedCase{"PurchaseReturn", "FPurch", [](auto &t) { t.storePurchaseReturn(); },
                      [](auto &t, QWidget *f) { t.openPurchase(f, 13); }, "CmdSave", 1,
                      purchase::col::Description},
        UntouchedCase{"PurchaseOrder", "FPurch", [](auto &t) { t.storePurchase(15); },
                      [](auto &t, QWidget *f) { t.openPurchase(f, 15); }, "CmdSave", 1,
                      purchase::col::Description},
        UntouchedCase{"TransferInwards", "FStockTransfer", [](auto &t) { t.storeTransfer(); },
                      [](auto &t, QWidget *f) { t.openTransfer(f); }, "BtnSave", 1,
                      FStockTransfer::Product}),
    [](const testing::TestParamInfo<UntouchedCase> &info) { return std::string(info.param.name); });

// A window whose line 1 lacks only its quantity, and the quantity's column.
struct TypedQuantityCase {
    // Unique in this suite, as it ends up in the test's name.
    const char *name;
    std::function<QWidget *(TradingWindowsTest &)> prepare;
    int qtyColumn;
    const char *saveButton;
};

// Separate from the suite above because a fixture carries one parameter type.
class QuantityPlacesTest : public TradingWindowsTest,
                           public testing::WithParamInterface<TypedQuantityCase> {};

// Compared word for word by two tests, so the windows have to agree on the text. The row counts
// from 1 and the quantity stands as it was typed.
const char *const kQuantityRefusal =
    "Row 1, Qty: the quantity 4.125 has more than 2 decimals. Nothing was saved.";

// The cell shows two places: a third typed is refused naming the cell, never rounded to 4.13.
TEST_P(QuantityPlacesTest, AQuantityWithMorePlacesThanItsCellShowsIsRefusedByName) {
    TARVIK_REQUIRE_DATABASE();
    const TypedQuantityCase &c = GetParam();
    QWidget *form = c.prepare(*this);
    const StoredRows before = storedRows(company());
    responder.clear();
    auto *grid = form->findChild<QTableView *>(QStringLiteral("GrdTrans"));
    ASSERT_TRUE(grid);
    clickCellUnderPointer(grid, 1, c.qtyColumn);
    const QModelIndex cell = grid->model()->index(0, c.qtyColumn);
    // Looks at the same point again after the click: what lies there now has to be the line
    // editor. The cast gives null for the bare viewport and for nothing at all, and the ASSERT
    // stops before keys are sent to it.
    QWidget *editor =
        QApplication::widgetAt(grid->viewport()->mapToGlobal(grid->visualRect(cell).center()));
    ASSERT_TRUE(qobject_cast<QLineEdit *>(editor));
    QTest::keyClicks(editor, QStringLiteral("4.125"));
    // Save is clicked with the editor still open, without Enter or Tab first, so the text just
    // typed has to reach the check. A save that overlooked it would not name 4.125.
    QTest::mouseClick(form->findChild<QPushButton *>(QString::fromLatin1(c.saveButton)),
                      Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), kQuantityRefusal);
    // The refusal has to come before the first write: no header, line or posting may be left
    // behind.
    EXPECT_EQ(rowsDiff(before, storedRows(company())), "");
    test::expectBooksAgree(company(), year);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, QuantityPlacesTest,
    testing::Values(
        TypedQuantityCase{"SalesInvoice", [](auto &t) { return t.saleWithoutQty(10); },
                          sales::col::Qty, "BtnSave"},
        TypedQuantityCase{"SalesOrder", [](auto &t) { return t.saleWithoutQty(14); },
                          sales::col::Qty, "BtnSave"},
        TypedQuantityCase{"PurchaseBill", [](auto &t) { return t.purchaseWithoutQty(12); },
                          purchase::col::Qty, "CmdSave"},
        TypedQuantityCase{"PurchaseOrder", [](auto &t) { return t.purchaseWithoutQty(15); },
                          purchase::col::Qty, "CmdSave"},
        TypedQuantityCase{"TransferInwards", [](auto &t) { return t.transferWithoutQty(); },
                          FStockTransfer::Qty, "BtnSave"}),
    [](const testing::TestParamInfo<TypedQuantityCase> &info) {
        return std::string(info.param.name);
    });

// An invoice stored with 4.125 before quantities were held to their cell (63.94 at 15.50): it
// loads showing 4.125, a click on its Rate recomputes nothing from a rounded 4.13, and its Save
// says why it cannot be saved as it stands instead of writing 4.13 and 76.82 for the customer.
TEST_F(TradingWindowsTest, AStoredQuantityWithMorePlacesLoadsWholeAndIsNeverRounded) {
    TARVIK_REQUIRE_DATABASE();
    sales::SalesWindow &w = saleWithoutQty(10)->window();
    typeInto(w.GrdTrans, 1, sales::col::Qty, QStringLiteral("4.125"));
    // 4.125 x 15.50 is 63.9375, shown as 63.94; a quantity of 4.13 would give 64.02.
    ASSERT_EQ(w.GrdTrans.Grd(1, sales::col::Amount), QStringLiteral("63.94"));
    sales::SalesRecord stored = w.gatherRecord();
    stored.cells = {}; // as an earlier version stored it, unchecked
    sales::saveSalesInvoice(company(), year, stored,
                            {7, QDate(2026, 6, 15), QDateTime::currentDateTime()});
    const StoredRows before = storedRows(company());
    const QString number =
        company().scalar(QStringLiteral("SELECT MAX(BNO) FROM QEL0008SA_2026")).toString();

    // This unloads the window w refers to, so w must not be used from here on.
    QWidget *form = freshForm("FSales");
    openSale(form, 10);
    auto *grid = form->findChild<QTableView *>(QStringLiteral("GrdTrans"));
    const auto shown = [grid](int col) { return grid->model()->index(0, col).data().toString(); };
    EXPECT_EQ(shown(sales::col::Qty), "4.125");
    // Entering and leaving cells is where a line is worked out again; the amount and the total
    // below have to stay as they were stored.
    clickCellUnderPointer(grid, 1, sales::col::Rate);
    EXPECT_EQ(shown(sales::col::Amount), "63.94");
    // The tax on 63.94 at 20 % is 12.788, so 12.79, and 63.94 + 12.79 makes 76.73.
    EXPECT_EQ(shown(sales::col::Total), "76.73");
    responder.clear();
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("BtnSave")), Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), kQuantityRefusal);
    EXPECT_EQ(rowsDiff(before, storedRows(company())), "");
    // MAX over an empty table gives no value, so a number here shows that the invoice was really
    // stored and that the equal snapshots were not both without it.
    EXPECT_FALSE(number.isEmpty());
    test::expectBooksAgree(company(), year);
}

} // namespace
