#include "travel/invoicing/forms/InvoiceForm.h"
#include "InvoicingFixture.h"
#include "accounts/cashbank/ClassCredit.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "travel/folder/forms/FFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

namespace tarvik::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using InvoiceFormTest = InvoicingTest;

// Both windows answer the folder's contract and show what their model loads; what is typed into
// a box reaches the model and its cascade comes back into the other boxes.
TEST_F(InvoiceFormTest, WindowsTakeTheFolderContractAndFollowTypedAmounts) {
    company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 1 WHERE FOLDERNO = 'F1'"));
    company().exec(QStringLiteral("INSERT INTO QEL0012 (TAXNO, TAXRATE) VALUES (3, 20)"));
    company().exec(QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMNAME, TAXNO, TAXRATE) VALUES "
                                  "(5, 'Package', 3, 20)"));
    company().exec(QStringLiteral("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, TYPE, PMCODE, "
                                  "DESCRIPTION, INVOICED, BUYAMT, COMMAMT, SELLAMT, VAT) VALUES "
                                  "('F1', 1, 'Ticket', 1, 'LHR-JFK', '', 400, 50, 450, 0)"));
    for (const char *name : {"FInvoice", "FInvPackage"}) {
        SCOPED_TRACE(name);
        QWidget *form = core::GetFormByName(QString::fromLatin1(name));
        ASSERT_TRUE(form);
        auto *window = qobject_cast<core::FolderInvoiceWindow *>(form);
        ASSERT_TRUE(window);
        window->SelectFolderDetails(u"F1"_s);
        auto *list = form->findChild<QTreeWidget *>(u"lstFolder"_s);
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(1), u"LHR-JFK"_s);
        auto box = [&](const char *control) {
            return form->findChild<QLineEdit *>(QString::fromLatin1(control));
        };
        EXPECT_EQ(box("txtCustomerName")->text(), u"Alba Tours"_s);
        ASSERT_TRUE(box("txtPayTerms") && box("txtCostCenter") && box("txtProfitCentreName"));
        box("txtCreditCardPer")->setText(u"10"_s);
        if (QString::fromLatin1(name) == u"FInvoice"_s) {
            EXPECT_EQ(box("txtTotal")->text(), u"450.00"_s);
            EXPECT_EQ(box("txtCreditAmount")->text(), u"45.00"_s);
            EXPECT_EQ(box("txtTotPay")->text(), u"495.00"_s);
        } else {
            // The line loads unticked in the package window; a typed commission sets the sell.
            box("txtBuy")->setText(u"100.00"_s);
            box("txtComm")->setText(u"20"_s);
            EXPECT_EQ(box("txtSellAmt")->text(), u"120.00"_s);
            EXPECT_EQ(box("txtTaxAmount")->text(), u"24.00"_s);
            EXPECT_EQ(box("txtTotal")->text(), u"144.00"_s);
        }
        window->closeAsEscape();
        EXPECT_FALSE(core::FormRegistry::instance().loadedForm(QString::fromLatin1(name)));
    }
}

// The travel invoice window on folder F1 as a clerk works it, with a card processor (3, "Desk")
// and the accounts a card sale posts to.
class InvoiceFormSaveTest : public InvoiceSaveTest {
protected:
    void SetUp() override {
        InvoiceSaveTest::SetUp();
        if (IsSkipped())
            return;
        company().exec(u"INSERT INTO TCPDQ (CARDNO, PDID, NACCODEAC, NACCODECOM) VALUES (3, "
                       u"'Desk', ?, ?)"_s,
                       {Bank, CardCharges});
        setCounter("CREDITCARDNO", 40);
        company().exec(u"UPDATE QEL0004 SET PMNACCODE = ?, PGRCODE = PMCODE + 20"_s, {Sales});
        company().exec(u"INSERT INTO QEL0012 (TAXNO, TAXRATE, TAXACCCODE_PUR, TAXACNAME_PUR, "
                       u"SALEACCCODE, TAXACCCODE) VALUES (2, 20, ?, 'Input VAT', ?, ?), "
                       u"(1, 0, 0, '', ?, ?)"_s,
                       {InputVat, Sales, OutputVat, Sales, OutputVat});
    }
    void TearDown() override {
        for (const char *form : {"FCustCard", "FInvoice", "FFolder"})
            core::FormRegistry::instance().unloadForm(QString::fromLatin1(form));
        accounts::cashbank::ClassCredit::instance().bindDialog(nullptr);
        InvoiceSaveTest::TearDown();
    }
    void addPricedLine(int item, const char *description, int sell) {
        company().exec(u"INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, TYPE, PMCODE, "
                       u"DESCRIPTION, INVOICED, BUYAMT, COMMAMT, SELLAMT, VAT) VALUES ('F1', ?, "
                       u"'Ticket', 1, ?, '', ?, 50, ?, 0)"_s,
                       {item, QString::fromLatin1(description), sell - 50, sell});
    }
    // The invoice window on F1, which its folder window shows: the window invoices the folder its
    // folder window shows.
    QWidget *invoiceWindow() {
        auto *folderForm =
            qobject_cast<travel::folder::forms::FFolder *>(core::GetFormByName(u"FFolder"_s));
        EXPECT_TRUE(folderForm);
        if (!folderForm)
            return nullptr;
        folderForm->window().setBox(u"txtFolder"_s, u"F1"_s);
        QWidget *form = core::GetFormByName(u"FInvoice"_s);
        auto *window = qobject_cast<core::FolderInvoiceWindow *>(form);
        EXPECT_TRUE(window);
        if (!window)
            return nullptr;
        window->SelectFolderDetails(u"F1"_s);
        form->show();
        return form;
    }
    static QLineEdit *box(QWidget *form, const char *control) {
        return form->findChild<QLineEdit *>(QString::fromLatin1(control));
    }
    // A box's text replaced by typed keys.
    static void typeOver(QLineEdit *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Card Payment chosen by the arrow key and its button pressed: the card window opens for the
    // invoice's customer and takes the processor's payment of `amount`.
    void payByCard(QWidget *form, const QString &amount) {
        auto *mode = form->findChild<QComboBox *>(u"cmMode"_s);
        auto *payment = form->findChild<QPushButton *>(u"cmdCreditCard"_s);
        ASSERT_TRUE(mode && payment);
        ASSERT_EQ(mode->itemText(1), u"Card Payment"_s);
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Down);
        ASSERT_EQ(mode->currentIndex(), 1);
        QTest::mouseClick(payment, Qt::LeftButton);
        QWidget *card = core::FormRegistry::instance().loadedForm(u"FCustCard"_s);
        ASSERT_TRUE(card);
        ASSERT_TRUE(card->isVisible()) << responder.texts().join(u'|').toStdString();
        EXPECT_EQ(box(card, "txtCustomer")->text(), u"Alba Tours"_s);
        EXPECT_EQ(box(card, "txtPRTYCODE")->text(), box(form, "txtPartyCode")->text());
        EXPECT_FALSE(box(form, "txtPartyCode")->text().isEmpty());
        // What the processor and card type picks write.
        box(card, "txtCardNo")->setText(u"3"_s);
        box(card, "txtCardName")->setText(u"Desk"_s);
        box(card, "txtCardType")->setText(u"Visa"_s);
        typeOver(box(card, "txtDate"), u"15/May/2026"_s);
        typeOver(box(card, "txtAmount"), amount);
        QTest::mouseClick(card->findChild<QPushButton *>(u"BtnSave"_s), Qt::LeftButton);
        ASSERT_FALSE(card->isVisible()) << responder.texts().join(u'|').toStdString();
    }
    // The invoice dated 15 May and saved by its button.
    void save(QWidget *form) {
        typeOver(box(form, "DtpInvDate"), u"15/May/2026"_s);
        QTest::mouseClick(form->findChild<QPushButton *>(u"BtnSave"_s), Qt::LeftButton);
    }
};

// The payment button in card mode opens the card window for the invoice's customer. The card
// window's save leaves the invoice's card surcharge boxes as typed, and the invoice saved with the
// card payment shows its own stored surcharge again.
TEST_F(InvoiceFormSaveTest, TheCardWindowIsTheInvoiceCustomers) {
    addPricedLine(1, "LHR-JFK", 450);
    QWidget *form = invoiceWindow();
    ASSERT_TRUE(form);
    auto *number = form->findChild<QComboBox *>(u"cmbInvoiceNo"_s);
    QLineEdit *percent = box(form, "txtCreditCardPer");
    QLineEdit *surcharge = box(form, "txtCreditAmount");
    ASSERT_TRUE(number && percent && surcharge);

    ASSERT_EQ(box(form, "txtTotal")->text(), u"450.00"_s);
    typeOver(percent, u"5"_s);
    ASSERT_EQ(surcharge->text(), u"22.50"_s);
    payByCard(form, u"472.50"_s);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(percent->text(), u"5"_s);
    EXPECT_EQ(surcharge->text(), u"22.50"_s);

    save(form);
    const auto stored = company().row(
        u"SELECT INVOICENO, NETAMOUNT, CREDITAMT FROM Invoice WHERE CREDITAMT <> 0"_s);
    ASSERT_TRUE(stored) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(stored->money(u"NETAMOUNT"_s).toString(2), u"472.50"_s);
    EXPECT_EQ(number->currentText(), QString::number(stored->integer(u"INVOICENO"_s)));
    EXPECT_EQ(percent->text(), u"5"_s);
    EXPECT_EQ(surcharge->text(), u"22.5"_s);
    EXPECT_EQ(company().scalar(u"SELECT COUNT(*) FROM TCUSTCARD"_s).toInt(), 1);
    expectBooksAgree(company(), year);
}

// A folder's second invoice, paid by card with a surcharge, is the one the window shows once it
// is saved: its number, its mode and its own card boxes, not those of the folder's first invoice,
// raised on credit without a surcharge, which the folder lists first.
TEST_F(InvoiceFormSaveTest, ASecondInvoicePaidByCardShowsItsOwnSurcharge) {
    addPricedLine(1, "LHR-JFK", 450);
    addPricedLine(2, "JFK-LHR", 300);
    QWidget *form = invoiceWindow();
    ASSERT_TRUE(form);
    auto *number = form->findChild<QComboBox *>(u"cmbInvoiceNo"_s);
    auto *mode = form->findChild<QComboBox *>(u"cmMode"_s);
    auto *lines = form->findChild<QTreeWidget *>(u"lstFolder"_s);
    QLineEdit *percent = box(form, "txtCreditCardPer");
    QLineEdit *surcharge = box(form, "txtCreditAmount");
    ASSERT_TRUE(number && number->lineEdit() && mode && lines && percent && surcharge);

    // The first invoice: the second line's tick taken off by a click on its check box, found as
    // the view's style places it; on credit.
    ASSERT_EQ(lines->topLevelItemCount(), 2);
    ASSERT_EQ(box(form, "txtTotal")->text(), u"750.00"_s);
    QStyleOptionViewItem cell;
    cell.initFrom(lines->viewport());
    cell.rect = lines->visualRect(lines->model()->index(1, 0));
    cell.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect checkBox =
        lines->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, lines);
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, checkBox.center());
    ASSERT_EQ(lines->topLevelItem(1)->checkState(0), Qt::Unchecked);
    ASSERT_EQ(box(form, "txtTotal")->text(), u"450.00"_s);
    ASSERT_EQ(mode->currentText(), u"Credit"_s);
    save(form);
    const QVariant first = company().scalar(u"SELECT MAX(INVOICENO) FROM Invoice"_s);
    ASSERT_FALSE(first.isNull()) << responder.texts().join(u'|').toStdString();
    ASSERT_EQ(number->currentText(), first.toString());
    ASSERT_EQ(percent->text(), u"0"_s);

    // The window raises a sale only on a folder not yet Invoiced: put back to Saved and shown
    // again, the folder's open line takes a second invoice, a new one once the number box is
    // emptied.
    company().exec(u"UPDATE FolderMaster SET STATUS = 1 WHERE FOLDERNO = 'F1'"_s);
    qobject_cast<core::FolderInvoiceWindow *>(form)->SelectFolderDetails(u"F1"_s);
    ASSERT_EQ(number->currentText(), first.toString());
    number->lineEdit()->setFocus();
    number->lineEdit()->selectAll();
    QTest::keyClick(number->lineEdit(), Qt::Key_Backspace);
    ASSERT_EQ(number->currentText(), QString());
    typeOver(percent, u"5"_s);
    const QString typedSurcharge = surcharge->text();
    ASSERT_NE(platform::Money::parse(typedSurcharge), platform::Money());
    payByCard(form, u"315.00"_s);
    ASSERT_FALSE(HasFatalFailure());
    save(form);
    const auto stored =
        company().row(u"SELECT INVOICENO, CREDITAMT FROM Invoice WHERE INVOICENO <> ?"_s, {first});
    ASSERT_TRUE(stored) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(stored->money(u"CREDITAMT"_s), platform::Money::parse(typedSurcharge));
    EXPECT_EQ(number->currentText(), QString::number(stored->integer(u"INVOICENO"_s)));
    EXPECT_EQ(mode->currentText(), u"Card Payment"_s);
    EXPECT_EQ(percent->text(), u"5"_s);
    EXPECT_EQ(surcharge->text(), stored->money(u"CREDITAMT"_s).toPlainText());
    EXPECT_EQ(company().scalar(u"SELECT COUNT(*) FROM TCUSTCARD"_s).toInt(), 1);
    expectBooksAgree(company(), year);
}

// Cancel and Esc close both windows once their handler has returned: the window leaves the
// registry at once and is deleted with the next deferred deletions, never inside the handler.
struct InvoiceClosing {
    const char *form;
    bool byEsc;
};

class InvoiceWindowClosingTest : public InvoicingTest,
                                 public testing::WithParamInterface<InvoiceClosing> {};

TEST_P(InvoiceWindowClosingTest, TheWindowGoesAfterItsHandler) {
    const QString name = QString::fromLatin1(GetParam().form);
    QPointer<QWidget> form = core::GetFormByName(name);
    ASSERT_TRUE(form);
    auto *window = qobject_cast<core::FolderInvoiceWindow *>(form.data());
    ASSERT_TRUE(window);
    window->SelectFolderDetails(u"F1"_s);
    form->show();
    QApplication::setActiveWindow(form);
    // The payment button beside the mode names what it opens.
    auto *payment = form->findChild<QPushButton *>(u"cmdCreditCard"_s);
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->text(), u"V"_s);
    EXPECT_EQ(payment->toolTip(), u"Card details"_s);
    if (GetParam().byEsc) {
        auto *box = form->findChild<QLineEdit *>(u"txtCustomerName"_s);
        ASSERT_TRUE(box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
    } else {
        auto *cancel = form->findChild<QPushButton *>(u"BtnCancel"_s);
        ASSERT_TRUE(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    EXPECT_EQ(core::FormRegistry::instance().loadedForm(name), nullptr);
    EXPECT_FALSE(form.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, InvoiceWindowClosingTest,
    testing::Values(InvoiceClosing{"FInvoice", false}, InvoiceClosing{"FInvoice", true},
                    InvoiceClosing{"FInvPackage", false}, InvoiceClosing{"FInvPackage", true}),
    [](const testing::TestParamInfo<InvoiceClosing> &info) {
        return std::string(info.param.form) + (info.param.byEsc ? "ByEsc" : "ByCancel");
    });

} // namespace
} // namespace tarvik::test
