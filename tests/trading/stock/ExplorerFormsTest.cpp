/*
 * Drives the two stock explorer windows against a company database and checks which form a listed
 * row, a toolbar button or a menu command opens, and with what values. The document forms are
 * replaced in the form registry by recording ones, so a test puts rows in the tables, lists a
 * view, acts on the window and then reads the recorded calls and boxes. Rights are checked by
 * switching the current user between user 1 and a clerk with few privileges. The registry, the
 * call list and the runtime globals outlive a single test, so the fixture sets them up and clears
 * them around each one.
 */
#include "DocumentFormStandIn.h"
#include "ExplorerRows.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/SearchCriteria.h"
#include "support/BooksAgree.h"
#include "support/ScrolledToEnd.h"
#include "support/StatementPlans.h"
#include "support/ui/CompanyFormFixture.h"
#include "trading/stock/DocumentExplorer.h"
#include "trading/stock/forms/ExplorerOpenings.h"
#include "trading/stock/forms/FInvList.h"
#include "trading/stock/forms/FInvoiceList.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::stock;
using namespace tarvik::trading::stock::forms;
using test::DocumentFormStandIn;
using test::explorerRows::addDocument;
using test::explorerRows::addProduct;

namespace {

// Names the explorers look up in the registry. SetUp registers a recording form under each and
// TearDown unloads the same list, so a form added here is covered by both.
const QStringList standIns{"FSales",   "FSales2",     "FPurch",       "FPurch2",
                           "FService", "FMultiPurch", "FPurchFolder", "FAgeIng"};

class ExplorerFormsTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this return the lines
        // below would go on without a prepared company.
        if (IsSkipped())
            return;
        auto &forms = core::FormRegistry::instance();
        // The lambda copies the name because the form is built later, when an explorer first asks
        // for it.
        for (const QString &name : standIns)
            forms.registerForm(name, [name] { return new DocumentFormStandIn(name); });
        // The list is a static shared by every test in the process, so entries of an earlier test
        // would otherwise show up in this one's expectations.
        DocumentFormStandIn::calls().clear();
        core::rt().viUID = 1;
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)");
    }
    void TearDown() override {
        // The two explorers are unloaded along with the recording forms, since the registry is a
        // singleton and would hand a form with the last test's heading and rows to the next. This
        // runs before the base class takes its own set-up down.
        auto &forms = core::FormRegistry::instance();
        for (const QString &name : standIns + QStringList{"FInvList", "FInvoiceList"})
            forms.unloadForm(name);
        CompanyFormTest::TearDown();
    }
    // User 2 holds only these rights.
    void asUserWith(const QStringList &moduleIds) {
        // Builds role 2, gives it to user 2 and adds one privilege per module id, then makes user
        // 2 current. Forms already loaded stay loaded, so a test can open a list as user 1 and go
        // on as the clerk.
        system().exec("INSERT INTO ROLES (RID, Role) VALUES (2, 'Clerk')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (2, 2)");
        for (const QString &mid : moduleIds)
            system().exec("INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (2, ?, 'All')", {mid});
        core::rt().viUID = 2;
    }
    template <typename F> F *explorer(const char *name, const char *view) {
        auto *f = qobject_cast<F *>(core::FormRegistry::instance().form(name));
        // The heading names the view that ShowListView reads, so it has to be set first.
        f->setHeading(view);
        f->ShowListView();
        return f;
    }
    DocumentFormStandIn *opened(const char *name) {
        // Asks for a loaded form only, so looking at the result does not itself create the form; a
        // form that was not opened gives null.
        return qobject_cast<DocumentFormStandIn *>(core::FormRegistry::instance().loadedForm(name));
    }
    static QStringList calls() {
        QApplication::processEvents(); // the queued Enter
        return DocumentFormStandIn::calls();
    }
};

// A document view longer than the window's first block, some invoices without lines: the grid
// counts every row at once, and scrolled to its end reads as the view read whole, in the numbers'
// order across the blocks.
TEST_F(ExplorerFormsTest, TheSalesViewReadsInBlocksAsItDoesWhole) {
    {
        platform::Transaction tx(company());
        for (int i = 1; i <= 600; ++i) {
            // 601 is prime, so i * 37 mod 601 gives each number from 1 to 600 once but out of
            // order: i = 1 gives 37 and i = 17 gives 28. Insertion order therefore cannot pass for
            // number order. Every fiftieth invoice gets no lines, which is 12 of the 600.
            const QByteArray number = QByteArray::number((i * 37) % 601);
            addDocument(company(), "2026",
                        {"QEL0008SA_", "QEL0009SA_", i, 10, number.constData(), i % 50 ? 1 : 0});
        }
        tx.commit();
    }
    ListRequest r{QStringLiteral("Sales"), QStringLiteral("2026")};
    // The whole view as a grid of its data rows.
    struct Whole {
        // Cells lie row after row in one vector, so with 8 columns row 2, column 3 is cell 2 * 8 +
        // 3 = 19.
        std::vector<QString> cells;
        int columns = int(documentColumns(QStringLiteral("Sales")).size());
        int rows() const { return int(cells.size()) / columns; }
        int cols() const { return columns; }
        QString text(int row, int col) const { return cells[size_t(row * columns + col)]; }
    } whole;
    // The 12 invoices without lines are left out: 600 - 12 = 588.
    ASSERT_EQ(readDocumentView(company(), r, whole.cells), 588);
    auto *list = explorer<FInvoiceList>("FInvoiceList", "Sales");
    EXPECT_EQ(list->controller().model().totalRows(), 588);
    test::expectScrolledToEndAsWhole(&list->controller().model(), whole);

    // A block walks the invoices in their numbers' order by its index, with no sort of the year.
    if (company().backend() == platform::Backend::Sqlite) {
        // A limit makes the reader run its block statement, whose plan is then collected. SQLite
        // reports a sort it has to do itself as a TEMP B-TREE, so that text must be absent while
        // the index on the number order is named.
        r.limit = 257;
        const QString plans = test::plansOfStatements(company(), [&] {
            std::vector<QString> cells;
            readDocumentView(company(), r, cells);
        });
        EXPECT_TRUE(plans.contains("NUMBERORDER")) << plans.toStdString();
        EXPECT_FALSE(plans.contains("TEMP B-TREE")) << plans.toStdString();
    }
}

TEST_F(ExplorerFormsTest, DocumentRowsOpenTheirFormsOnTheirNumbers) {
    addDocument(company(), "2026", {"QEL0008SA_", "QEL0009SA_", 5, 10, "12"});
    addDocument(company(), "2026", {"QEL0008PU_", "QEL0009PU_", 6, 13, "P-9"});
    // The purchase view shows BSLNO in its first column, which is why the document number P-9 is
    // looked for in cell 1 below.
    company().exec("UPDATE QEL0008PU_2026 SET BSLNO = 3");
    auto *list = explorer<FInvoiceList>("FInvoiceList", "Sales");
    list->selectRow(0);
    list->CallGrdTransDoubleClick();
    // A sales invoice is loaded by its number: the form is shown first, then Enter is sent to the
    // number box. The purchase below is loaded by its TRANID, 6, and no Enter is recorded for it.
    EXPECT_EQ(calls(), (QStringList{"FSales.shown", "FSales.Enter txtInvNo 12"}));
    EXPECT_EQ(opened("FSales")->text("txtVrType"), "10");

    DocumentFormStandIn::calls().clear();
    list->setHeading("Purchase");
    list->ShowListView();
    ASSERT_EQ(list->controller().model().rowCount(), 1);
    EXPECT_EQ(list->controller().model().cell(0, 1), "P-9");
    list->selectRow(0);
    list->CallGrdTransDoubleClick();
    EXPECT_EQ(calls(), QStringList{"FPurchFolder.shown"});
    EXPECT_EQ(opened("FPurchFolder")->text("txtmVrType"), "13");
    EXPECT_EQ(opened("FPurchFolder")->text("TranID"), "6");
    EXPECT_EQ(runOpening({QStringLiteral("FNotRegistered")}), nullptr);
}

TEST_F(ExplorerFormsTest, ToolbarListsTheKindAndOpensItsFormAfterTheRight) {
    addDocument(company(), "2026", {"QEL0008SA_", "QEL0009SA_", 5, 10, "12"});
    auto *list = explorer<FInvoiceList>("FInvoiceList", "Service");
    asUserWith({"08.06.03"});
    // The clerk lacks the right for sales, so the heading stays and no form is shown.
    list->Toolbar1_Click("Sales");
    EXPECT_EQ(list->heading(), "Service");
    EXPECT_EQ(calls(), QStringList{});

    list->Toolbar1_Click("RetPur");
    EXPECT_EQ(list->heading(), "Purchase Return");
    EXPECT_EQ(list->controller().listedView(), "Service") << "named, not listed";
    // The recording form starts with ShowProject true, so false can only come from the opening.
    EXPECT_FALSE(opened("FPurch")->ShowProject);
    EXPECT_EQ(opened("FPurch")->text("txtmVrType"), "13");

    core::rt().viUID = 1;
    list->Toolbar1_Click("Sales");
    EXPECT_EQ(list->controller().listedView(), "Sales");
    EXPECT_EQ(list->controller().model().rowCount(), 1);
    EXPECT_EQ(opened("FSales")->text("cmMode"), "Credit");
    EXPECT_EQ(opened("FSales")->text("txtVrType"), "10");
    EXPECT_TRUE(main.panelHistory_.isEmpty()) << "the document list leaves the status bar alone";
}

TEST_F(ExplorerFormsTest, TheDocumentMenuEntriesAskTheDocumentsRight) {
    asUserWith({"01"});
    EXPECT_FALSE(core::runCommand("trading.stock.salesInvoices"));
    // The refusal comes before the window is made, so nothing is loaded.
    EXPECT_EQ(core::FormRegistry::instance().loadedForm("FInvoiceList"), nullptr);
    core::rt().viUID = 1;
    EXPECT_TRUE(core::runCommand("trading.stock.purchaseReturns"));
    auto *list =
        qobject_cast<FInvoiceList *>(core::FormRegistry::instance().loadedForm("FInvoiceList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->controller().listedView(), "Purchase Return");
}

TEST_F(ExplorerFormsTest, OrderRowsOpenTheSalesAndPurchaseForms) {
    addDocument(company(), "2026", {"QEL0008QT_", "QEL0009QT_", 3, 14, "21"});
    addDocument(company(), "2026", {"QEL0008PO_", "QEL0009PO_", 4, 15, "22"});
    auto *list = explorer<FInvList>("FInvList", "SOP");
    EXPECT_EQ(main.panelText(6), "SOP");
    list->selectRow(0);
    // For a sales order the shared selection holds the document number, 21, not its TRANID, 3. For
    // the purchase order further down it holds the TRANID, 4, not the number 22.
    EXPECT_EQ(core::rt().vnSelectedTRANID, 21);
    list->CallGrdTransDoubleClick();
    EXPECT_EQ(calls(), (QStringList{"FSales.shown", "FSales.Enter txtInvNo 21"}));
    EXPECT_EQ(opened("FSales")->text("txtVrType"), "14");

    list->setHeading("POP");
    // The new heading alone does not relist; the click on it does.
    list->lblHead_Click();
    list->selectRow(0);
    EXPECT_EQ(core::rt().vnSelectedTRANID, 4);
    list->Toolbar1_Click("Record");
    EXPECT_EQ(opened("FPurch")->text("txtmVrType"), "15");
    EXPECT_EQ(opened("FPurch")->text("TranID"), "4");
}

TEST_F(ExplorerFormsTest, TheSavedFilterCountsAndTheRefreshShowsAll) {
    addProduct(company(), 1, "A1", "ABACUS");
    addProduct(company(), 2, "A2", "ABBEY");
    addProduct(company(), 3, "X1", "XYLOPHONE");
    const core::SearchCriteria criteria(QStringLiteral("Product"), false);
    // The filter has to be stored before the window opens, as the first listing already applies
    // it. AB matches the names ABACUS and ABBEY, and none of the codes.
    criteria.write(company(), criteria.toStore(0, 0, QStringLiteral("AB")));
    auto *list = explorer<FInvList>("FInvList", "Product");
    EXPECT_EQ(list->controller().model().rowCount(), 2);
    EXPECT_EQ(list->lbl1_3->text(), "(2 Records Found)");
    EXPECT_TRUE(core::rt().vbProductListOpen);
    list->InvlistRefresh();
    EXPECT_EQ(list->controller().model().rowCount(), 3);
    EXPECT_EQ(list->lbl1_3->text(), "(All Records)");

    // A product saved elsewhere joins the list in the highlight colour.
    list->InvlistRefresh();
    addProduct(company(), 4, "A4", "ABOVE");
    // Quantities are stored in millionths: 7000000 in less 2000000 out is 5000000, shown as 5.00.
    // The row is dated at the year end held in the runtime.
    company().exec("INSERT INTO QEL0015 (PMCODE, BDATE, PMSTOCKIN, PMSTOCKOUT) VALUES (4, ?, "
                   "7000000, 2000000)",
                   {platform::dates::toVariant(core::rt().vdEDATE)});
    core::rt().vlHighlightColour = 0x0000FF;
    list->ActivateNewRecordFInvList("Product", 4);
    const core::TextTableModel &m = list->controller().model();
    // Four products are stored by now, yet three rows are expected, with the new one last at index
    // 2.
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.cell(2, 0), "A4");
    EXPECT_EQ(m.cell(2, 5), "5.00"); // its stock in hand, as the full list shows it
    // The low byte of the highlight colour is read as blue.
    EXPECT_EQ(m.rowColour(2), QColor(0, 0, 255));
}

TEST_F(ExplorerFormsTest, DeleteTakesTheSelectedProductAfterTheQuestion) {
    addProduct(company(), 1, "A1", "Unused");
    company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT) VALUES (1, 'NOS')");
    core::rt().vvDEL_D = 1;
    auto *list = explorer<FInvList>("FInvList", "Product");
    // isVisibleTo asks whether the button would show once its window does, so the window need not
    // be on screen.
    EXPECT_TRUE(list->BtnDelete->isVisibleTo(list));
    list->selectRow(0);
    // The answer is queued first because the question is asked and answered inside the click.
    responder.queue(platform::Answer::Yes);
    list->BtnDelete_Click();
    EXPECT_EQ(responder.texts(), QStringList{"Do you Want to Delete ?"});
    EXPECT_EQ(count("QEL0004"), 0);
    EXPECT_EQ(count("QEL0004UNIT"), 0);
    test::expectBooksAgree(company(), year);
}

} // namespace
