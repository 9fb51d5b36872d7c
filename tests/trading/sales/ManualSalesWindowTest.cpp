/*
 * Drives the manual sales window as a clerk would and checks the grid, the stored rows and the
 * ledger balances. Tests open a window whose ports record rights asked, lookups, prints and
 * closings in the fixture, while a scripted responder answers its questions. Lines go through the
 * same edit and pick calls as real entry, because the picks set rates and totals. One long test
 * carries an invoice through save, reload, return and deletion, so its steps depend on their order
 * and on the numbers 120 and 7.
 */
#include "ManualSalesFixture.h"
#include "reports/engine/ReportTemplate.h"
#include "support/TestPaths.h"

using namespace tarvik;
using namespace tarvik::trading::sales;
using platform::Money;

namespace {

class ManualSalesWindowTest : public test::ManualSalesTest {
protected:
    std::unique_ptr<ManualSalesWindow> open() {
        ManualSalesPorts ports;
        // The ports capture the fixture, so a window must not outlive its test. A right is granted
        // unless its id is in refused, and it is recorded either way.
        ports.checkRight = [this](const QString &id) {
            asked << id;
            return !refused.contains(id);
        };
        ports.closeWindow = [this] { ++closed; };
        ports.openLookup = [this](const QString &key) { lookups << key; };
        ports.print = [this](const SalesPrintRequest &r) { printed.push_back(r); };
        return std::make_unique<ManualSalesWindow>(
            ManualSalesContext{company(), system(), year, QDate(2026, 5, 15)}, ports);
    }
    // A line as the account pick leaves it, then its amount typed and the VAT code picked.
    static void enterLine(ManualSalesWindow &w, int row, qint64 account, const char *amount,
                          const char *taxNo) {
        // Code and account must be in the row before accountPicked runs, since the pick works on
        // what the grid holds.
        core::STDGRID &g = w.GrdTrans;
        g.StartEdit(row, mcol::Name);
        g.editorTextChanged(QStringLiteral("Account %1").arg(account));
        g.setGrd(row, mcol::Name, QStringLiteral("Account %1").arg(account));
        g.setGrd(row, mcol::Code, QStringLiteral("A%1").arg(account));
        g.setGrd(row, mcol::Account, QString::number(account));
        w.accountPicked();
        // The amount is typed after the account pick because that pick resets it to 0.00; the
        // other order would lose it.
        g.StartEdit(row, mcol::Amount);
        g.editorTextChanged(QString::fromLatin1(amount));
        g.StartEdit(row, mcol::VatCode);
        g.editorTextChanged(QString::fromLatin1(taxNo));
        g.setGrd(row, mcol::VatCode, QString::fromLatin1(taxNo));
        w.taxPicked();
        // Closes the editor so that the next line or the save starts with no cell being edited.
        g.HideAll();
    }
    // Everything the saves write, in one figure.
    qint64 written() {
        // Row counts cannot be negative, so a sum of 0 proves that all six are empty.
        return rowsOf("QMANSAH_") + rowsOf("QMANSRH_") + rowsOf("QMANSAD_") + rowsOf("QEL0013_") +
               count("TACR") + count("BillDetails");
    }

    platform::ScriptedResponder responder;
    QStringList asked, refused, lookups;
    std::vector<SalesPrintRequest> printed;
    int closed = 0;
};

TEST_F(ManualSalesWindowTest, AccountPickGivesTheDefaultLineAndTotalsFollowTheCodesRate) {
    // Account 61 brings VAT code 1 at 5 percent, and code 2 carries 17.5 percent, so an amount of
    // 100 totals 105.00 first and 117.50 after the code changes.
    auto w = open();
    EXPECT_EQ(w->text("lblName"), "Manual Sales Details");
    EXPECT_EQ(w->text("lab(0)"), "  Inv No");
    EXPECT_EQ(w->text("txtInvNo"), "120");
    EXPECT_FALSE(w->salesBillVisible);
    core::STDGRID &g = w->GrdTrans;
    g.StartEdit(1, mcol::Name);
    g.editorTextChanged(QStringLiteral("Fees"));
    g.setGrd(1, mcol::Name, QStringLiteral("Fees"));
    g.setGrd(1, mcol::Code, QStringLiteral("A61"));
    g.setGrd(1, mcol::Account, QStringLiteral("61"));
    g.setGrd(1, mcol::Amount, QStringLiteral("40.00")); // an earlier amount is reset
    w->accountPicked();
    EXPECT_EQ(g.Grd(1, mcol::Amount), "0.00");
    EXPECT_EQ(g.Grd(1, mcol::VatCode), "1");
    EXPECT_EQ(g.Grd(1, mcol::Total), "0.00");
    EXPECT_EQ(g.Grd(1, mcol::Vat), "5");

    // The amount as typed: the line, the totals and the account grid at once.
    g.StartEdit(1, mcol::Amount);
    g.editorTextChanged(QStringLiteral("100"));
    EXPECT_EQ(g.Grd(1, mcol::Total), "105.00");
    EXPECT_EQ(w->text("lblGGrandTotal"), "105.00");
    EXPECT_EQ(w->text("lblGrandTotal"), "105.00");
    EXPECT_EQ(w->GrdAdd.text(1, 0), "25");
    EXPECT_EQ(w->GrdAdd.text(1, 4), "5.00");
    EXPECT_EQ(w->text("lblNetVAT"), "5.00");
    // Until Enter the cell is being typed in; Enter writes it back with two decimals and moves on
    // to the VAT code.
    g.editorKey(Qt::Key_Return);
    EXPECT_EQ(g.Grd(1, mcol::Amount), "100.00");
    EXPECT_EQ(g.Col(), mcol::VatCode);

    // A code typed by hand brings its own rate; Enter goes on to the narration.
    g.editorTextChanged(QStringLiteral("2"));
    g.editorKey(Qt::Key_Return);
    EXPECT_EQ(g.Grd(1, mcol::Vat), "17.5");
    EXPECT_EQ(g.Grd(1, mcol::Total), "117.50");
    EXPECT_EQ(w->GrdAdd.text(1, 4), "17.50");
    EXPECT_EQ(g.Col(), mcol::Narration);

    // A name typed over the account's changes no account.
    g.setGrd(1, mcol::Name, QStringLiteral("Something else"));
    // The name is set without accountPicked, so the record still takes account 61 from the account
    // column.
    EXPECT_EQ(w->gatherRecord().lines[0].account, 61);

    // Delete on the grid removes the row after Yes; the totals follow.
    g.HideAll();
    // Starting and closing an edit leaves row 1 current with no editor open, so Delete reaches the
    // grid and not a text cell.
    g.StartEdit(1, mcol::Name);
    g.HideAll();
    // The answer must be queued before the key, because the question is asked while the key is
    // handled.
    responder.queue(platform::Answer::Yes);
    g.gridKey(Qt::Key_Delete);
    EXPECT_EQ(responder.lastText(), "Do you want to Delete the Current Row");
    EXPECT_EQ(w->text("lblGGrandTotal"), "0.00");
    EXPECT_EQ(g.Rows(), 12);
}

TEST_F(ManualSalesWindowTest, EnterAndArrowsFollowTheLineEntryTable) {
    auto w = open();
    core::STDGRID &g = w->GrdTrans;
    struct Case {
        int row, col, key;
        int toRow, toCol;
    } const cases[] = {
        {1, mcol::Name, Qt::Key_Return, 1, mcol::Reference},
        {1, mcol::Reference, Qt::Key_Return, 1, mcol::Amount},
        {1, mcol::Amount, Qt::Key_Return, 1, mcol::VatCode},
        {1, mcol::VatCode, Qt::Key_Return, 1, mcol::Narration},
        {1, mcol::Narration, Qt::Key_Return, 1, mcol::ProfitCentre},
        {1, mcol::ProfitCentre, Qt::Key_Return, 2, mcol::Name},
        {2, mcol::VatCode, Qt::Key_Right, 2, mcol::Narration},
        {2, mcol::ProfitCentre, Qt::Key_Right, 2, mcol::ProfitCentre},
        {3, mcol::Reference, Qt::Key_Up, 2, mcol::Reference},
        {3, mcol::Reference, Qt::Key_Down, 4, mcol::Reference},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("row %1 col %2 key %3").arg(c.row).arg(c.col).arg(c.key).toStdString());
        g.HideAll();
        g.StartEdit(c.row, c.col);
        g.setGrd(c.row, c.col, QStringLiteral("x")); // a picker column with text takes Enter
        // The edit is started again after the cell is filled, so the key meets an editor opened on
        // text; an empty picker column would open its list instead.
        g.StartEdit(c.row, c.col);
        g.editorCaret(1, 1, 0);
        // The window gets the key first, and the grid handles it only when the window declines.
        if (!w->editorKey(c.key))
            g.editorKey(c.key);
        EXPECT_EQ(g.Row(), c.toRow);
        EXPECT_EQ(g.Col(), c.toCol);
    }
    // Enter on the last row's narration adds a row and skips its profit centre.
    const int last = g.Rows() - 1;
    g.HideAll();
    g.StartEdit(last, mcol::Narration);
    g.editorKey(Qt::Key_Return);
    // Row numbers start at 0, so the count was last + 1 before Enter and is last + 2 with the
    // added row.
    EXPECT_EQ(g.Rows(), last + 2);
    EXPECT_EQ(g.Row(), last + 1);
    EXPECT_EQ(g.Col(), mcol::Name);
    // An empty picker column's Enter opens its list.
    g.HideAll();
    g.StartEdit(last + 1, mcol::Name);
    g.editorKey(Qt::Key_Return);
    // The list covers the whole test, so one entry also shows that Enter on the filled cells above
    // opened no lookup.
    EXPECT_EQ(lookups, QStringList{"AccountItem"});
}

TEST_F(ManualSalesWindowTest, EachRefusalOfTheSaveWritesNothing) {
    struct Case {
        const char *message;
        // Spoils one thing in a document that could otherwise be saved, so the message can be
        // traced to that one change.
        std::function<void(ManualSalesWindow &)> setUp;
    } const cases[] = {
        {"Please Specify the Invoice Number",
         [](ManualSalesWindow &w) { w.setText("txtInvNo", ""); }},
        {"Please Specify the Customer Name",
         [](ManualSalesWindow &w) { w.setText("txtCustId", ""); }},
        {"Please specify the Sales Bill No",
         [](ManualSalesWindow &w) {
             // The type is changed first, and the customer and a line are entered after it, which
             // leaves the sales bill number as the missing part.
             w.setText("txtVrType", "55");
             w.setText("txtCustId", "12");
             enterLine(w, 1, 61, "10", "2");
         }},
        {"Please Specify the Amount",
         [](ManualSalesWindow &w) { w.GrdTrans.setGrd(2, mcol::Amount, QString()); }},
        {"Please Specify the Amount",
         [](ManualSalesWindow &w) { w.GrdTrans.setGrd(2, mcol::Amount, QStringLiteral("-5")); }},
        {"Please Specify the Account",
         [](ManualSalesWindow &w) {
             // Clears the account of all the lines, which start at row 1; the amounts stay, so the
             // refusal is about the account.
             for (int r = 1; r < w.GrdTrans.Rows(); ++r)
                 w.GrdTrans.setGrd(r, mcol::Account, QString());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        auto w = open();
        w->setText("txtCustId", "12");
        enterLine(*w, 1, 61, "100", "2");
        enterLine(*w, 2, 62, "50", "2");
        c.setUp(*w);
        // Drops messages from the entry steps, so lastText below comes from the save.
        responder.clear();
        EXPECT_FALSE(w->BtnSave_Click());
        EXPECT_EQ(responder.lastText(), QString::fromLatin1(c.message));
        EXPECT_EQ(written(), 0);
    }
}

TEST_F(ManualSalesWindowTest, SavedInvoicePrintsLoadsAndIsTakenOverIntoANewReturn) {
    auto w = open();
    w->setText("txtCustId", "12");
    w->setText("txtRef", "REF1");
    w->setText("TxtProject", "Summer");
    enterLine(*w, 1, 61, "100", "2");
    enterLine(*w, 2, 62, "50", "2");
    w->chkSavePrint = true;
    ASSERT_TRUE(w->BtnSave_Click());
    EXPECT_TRUE(asked.contains("08.02.03"));
    // Lines of 100 and 50 at 17.5 percent carry 17.50 and 8.75 tax: 26.25 in LT and 176.25 in
    // NETAMT.
    EXPECT_EQ(count("QMANSAH_2026", "NETAMT = 176.25 AND LT = 26.25"), 1);
    // Save/Print prints the saved invoice through the report.
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].fileName, "CrptSalesManual_2026.rpt");
    EXPECT_EQ(printed[0].values, (QVariantList{"120", 54}));
    // Runs the request's own SQL with its own values, which proves that they fit together and find
    // one row for each line of the invoice.
    const auto rows = company().rows(printed[0].sql, printed[0].values);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("NANAME"), "Fees");
    // The window holds a new invoice.
    EXPECT_EQ(w->text("txtInvNo"), "121");
    EXPECT_FALSE(w->mEditing);
    test::expectBooksAgree(company(), year);

    w->setText("txtInvNo", "120");
    w->txtInvNo_Enter();
    EXPECT_TRUE(w->mEditing);
    EXPECT_TRUE(w->deleteEnabled);
    // Loading brings back the stored transaction id, which marks the window as editing; the
    // takeover below must leave it at 0, or the save would not be a new return.
    EXPECT_EQ(w->mTranId, 501);
    EXPECT_EQ(w->text("txtCustUCode"), "C12");
    EXPECT_EQ(w->text("lblGrandTotal"), "176.25");
    EXPECT_EQ(w->text("txtDesc1"), "REF1");
    EXPECT_EQ(w->GrdTrans.Grd(2, mcol::Code), "A62");
    EXPECT_EQ(w->GrdTrans.Grd(2, mcol::Total), "58.75");
    EXPECT_EQ(w->GrdAdd.text(1, 4), "26.25");
    EXPECT_EQ(w->text("labLastM"), "Last Modified : 15/MAY/2026");

    // A return takes the invoice over and stays new.
    w->setText("txtVrType", "55");
    EXPECT_EQ(w->text("txtInvNo"), "7");
    EXPECT_TRUE(w->salesBillVisible);
    w->setText("txtSalesBillNo", "120");
    w->txtSalesBillNo_KeyDown(Qt::Key_Return, 0);
    EXPECT_FALSE(w->mEditing);
    EXPECT_EQ(w->mTranId, 0);
    EXPECT_FALSE(w->deleteEnabled);
    EXPECT_EQ(w->cmMode, 1);
    EXPECT_EQ(w->text("txtInvNo"), "7");
    EXPECT_EQ(w->text("txtSalesBillNo"), "120");
    EXPECT_EQ(w->text("txtCustId"), "12");
    EXPECT_EQ(w->text("TxtProject"), "Summer");
    EXPECT_EQ(w->text("DtpBDate"), "15/May/2026");
    EXPECT_EQ(w->GrdTrans.Grd(1, mcol::Account), "61");
    // The invoice showed this tax in column 4; on the return the same 26.25 stands in column 3.
    EXPECT_EQ(w->GrdAdd.text(1, 3), "26.25");
    EXPECT_TRUE(w->text("labLastM").isEmpty());
    w->GrdTrans.setGrd(1, mcol::Amount, QStringLiteral("0.00")); // returned in part
    ASSERT_TRUE(w->BtnSave_Click());
    EXPECT_EQ(invoiceBalance(), "117.50");
    EXPECT_EQ(count("QMANSRH_2026", "BNO = '7' AND ORDNO = '120' AND NETAMT = 58.75"), 1);
    // After a return the window holds the next new return.
    EXPECT_EQ(w->text("lblName"), "Manual Sales Returns");
    EXPECT_EQ(w->text("txtInvNo"), "8");
    test::expectBooksAgree(company(), year);

    // Deleting the loaded return resets to a new manual sales invoice.
    w->setText("txtInvNo", "7");
    w->txtInvNo_Enter();
    EXPECT_EQ(w->text("txtSalesBillNo"), "120");
    responder.queue(platform::Answer::Yes);
    w->BtnDelete_Click();
    EXPECT_EQ(responder.lastText(), "Do you Want To Delete");
    EXPECT_EQ(count("QMANSRH_2026"), 0);
    // Deleting the return undoes its 58.75, so the full 176.25 is owed again.
    EXPECT_EQ(invoiceBalance(), "176.25");
    EXPECT_EQ(w->text("lblName"), "Manual Sales Details");
    test::expectBooksAgree(company(), year);

    // A return taken over from an invoice another clerk deleted since is not saved.
    w->setText("txtVrType", "55");
    w->setText("txtSalesBillNo", "120");
    w->txtSalesBillNo_KeyDown(Qt::Key_Return, 0);
    // Makes sure the takeover succeeded before the invoice disappears; otherwise the save could be
    // refused for a missing customer.
    ASSERT_EQ(w->text("txtCustId"), "12");
    // A second connection deletes the invoice while this window still shows its data, so the save
    // can notice it only by looking at the stored rows.
    platform::Db other = db().openCompanyAgain(QStringLiteral("clerk2"));
    deleteManualSales(other, year, ManualInvoiceType, 501, QStringLiteral("120"));
    other.close();
    EXPECT_FALSE(w->BtnSave_Click());
    EXPECT_EQ(responder.lastText(), "The invoice this return gives back is no longer stored "
                                    "(another user deleted it); nothing was saved.");
    // The header counts of both tables are added: the invoice is gone and no return was written in
    // its place.
    EXPECT_EQ(count("QMANSRH_2026") + count("QMANSAH_2026"), 0);
    test::expectBooksAgree(company(), year);
}

TEST_F(ManualSalesWindowTest, PrintAlwaysAsksItsRightAndTheYearsTemplate) {
    // Year 2005 still uses the template without a suffix, and from 2006 the year is part of the
    // name; both must load under the same title.
    for (const auto &[yearId, file] : {std::pair{"2005", "CrptSalesManual.rpt"},
                                       std::pair{"2006", "CrptSalesManual_2006.rpt"}}) {
        EXPECT_EQ(manualSalesTemplateName(QString::fromLatin1(yearId)), QString::fromLatin1(file));
        EXPECT_EQ(reports::engine::TemplateLoader::load(
                      test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES)),
                      QString::fromLatin1(file))
                      .title,
                  QStringLiteral("Manual Sales Invoice"));
    }
    auto w = open();
    refused = {"08.02.01"};
    EXPECT_FALSE(w->BtnPrint_Click());
    EXPECT_TRUE(printed.empty());
    refused.clear();
    w->setText("txtVrType", "55");
    // Cleared after the type change, so the list holds just the rights that printing asks.
    asked.clear();
    ASSERT_TRUE(w->BtnPrint_Click());
    EXPECT_EQ(asked, QStringList{"08.06.02.01"});
    // The request carries the number and type on screen, even though return 7 has not been saved.
    EXPECT_EQ(printed.back().values, (QVariantList{"7", 55}));
}

TEST_F(ManualSalesWindowTest, CancelResetsAnEnteredDocumentThenOffersToClose) {
    auto w = open();
    enterLine(*w, 1, 61, "100", "2");
    EXPECT_FALSE(w->mBlank);
    w->BtnCancel_Click();
    EXPECT_TRUE(w->GrdTrans.Grd(1, mcol::Code).isEmpty());
    // Resetting an entered document asks nothing; the question comes only when a blank window is
    // cancelled.
    EXPECT_TRUE(responder.records().empty());
    refused = {"08.02.03"};
    w->BtnCancel_Click();
    EXPECT_TRUE(w->mBlank);
    responder.queue(platform::Answer::Yes);
    w->BtnCancel_Click();
    EXPECT_EQ(responder.lastText(), "Do you want to Exit this Form");
    // A count of exactly 1 also shows that the earlier cancels did not close the window.
    EXPECT_EQ(closed, 1);
}

} // namespace
