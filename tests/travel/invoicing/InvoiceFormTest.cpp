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
#include <QTest>
#include <QTreeWidget>

namespace tarvik::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using InvoiceFormTest = InvoicingTest;
using InvoiceFormSaveTest = InvoiceSaveTest;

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

// The payment button in card mode opens the card window for the invoice's customer. The card
// window's save leaves the invoice's card surcharge boxes as typed, and the invoice saved with the
// card payment shows its own stored surcharge again.
TEST_F(InvoiceFormSaveTest, TheCardWindowIsTheInvoiceCustomers) {
    company().exec(u"INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, TYPE, PMCODE, DESCRIPTION, "
                   u"INVOICED, BUYAMT, COMMAMT, SELLAMT, VAT) VALUES ('F1', 1, 'Ticket', 1, "
                   u"'LHR-JFK', '', 400, 50, 450, 0)"_s);
    company().exec(u"INSERT INTO TCPDQ (CARDNO, PDID, NACCODEAC, NACCODECOM) VALUES (3, 'Desk', "
                   u"?, ?)"_s,
                   {Bank, CardCharges});
    setCounter("CREDITCARDNO", 40);
    company().exec(u"UPDATE QEL0004 SET PMNACCODE = ?, PGRCODE = PMCODE + 20"_s, {Sales});
    company().exec(u"INSERT INTO QEL0012 (TAXNO, TAXRATE, TAXACCCODE_PUR, TAXACNAME_PUR, "
                   u"SALEACCCODE, TAXACCCODE) VALUES (2, 20, ?, 'Input VAT', ?, ?), "
                   u"(1, 0, 0, '', ?, ?)"_s,
                   {InputVat, Sales, OutputVat, Sales, OutputVat});
    // The invoice window invoices the folder its folder window shows.
    auto *folderForm =
        qobject_cast<travel::folder::forms::FFolder *>(core::GetFormByName(u"FFolder"_s));
    ASSERT_TRUE(folderForm);
    folderForm->window().setBox(u"txtFolder"_s, u"F1"_s);
    QWidget *form = core::GetFormByName(u"FInvoice"_s);
    ASSERT_TRUE(form);
    auto *window = qobject_cast<core::FolderInvoiceWindow *>(form);
    ASSERT_TRUE(window);
    window->SelectFolderDetails(u"F1"_s);
    form->show();
    auto *mode = form->findChild<QComboBox *>(u"cmMode"_s);
    auto *number = form->findChild<QComboBox *>(u"cmbInvoiceNo"_s);
    auto *payment = form->findChild<QPushButton *>(u"cmdCreditCard"_s);
    auto *save = form->findChild<QPushButton *>(u"BtnSave"_s);
    auto box = [&](const char *control) {
        return form->findChild<QLineEdit *>(QString::fromLatin1(control));
    };
    QLineEdit *percent = box("txtCreditCardPer");
    QLineEdit *surcharge = box("txtCreditAmount");
    ASSERT_TRUE(mode && number && payment && save && percent && surcharge);

    ASSERT_EQ(box("txtTotal")->text(), u"450.00"_s);
    percent->setFocus();
    percent->selectAll();
    QTest::keyClicks(percent, u"5"_s);
    ASSERT_EQ(surcharge->text(), u"22.50"_s);

    ASSERT_EQ(mode->itemText(1), u"Card Payment"_s);
    mode->setFocus();
    QTest::keyClick(mode, Qt::Key_Down);
    ASSERT_EQ(mode->currentIndex(), 1);
    QTest::mouseClick(payment, Qt::LeftButton);
    QWidget *card = core::FormRegistry::instance().loadedForm(u"FCustCard"_s);
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->isVisible());
    auto cardBox = [&](const char *control) {
        return card->findChild<QLineEdit *>(QString::fromLatin1(control));
    };
    EXPECT_EQ(cardBox("txtCustomer")->text(), u"Alba Tours"_s);
    EXPECT_EQ(cardBox("txtPRTYCODE")->text(), box("txtPartyCode")->text());
    EXPECT_FALSE(box("txtPartyCode")->text().isEmpty());
    // What the processor and card type picks write.
    cardBox("txtCardNo")->setText(u"3"_s);
    cardBox("txtCardName")->setText(u"Desk"_s);
    cardBox("txtCardType")->setText(u"Visa"_s);
    QLineEdit *cardDate = cardBox("txtDate");
    cardDate->setFocus();
    cardDate->selectAll();
    QTest::keyClicks(cardDate, u"15/May/2026"_s);
    QLineEdit *amount = cardBox("txtAmount");
    amount->setFocus();
    QTest::keyClicks(amount, u"472.50"_s);
    QTest::mouseClick(card->findChild<QPushButton *>(u"BtnSave"_s), Qt::LeftButton);
    ASSERT_FALSE(card->isVisible()) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(percent->text(), u"5"_s);
    EXPECT_EQ(surcharge->text(), u"22.50"_s);

    QLineEdit *date = box("DtpInvDate");
    ASSERT_TRUE(date);
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, u"15/May/2026"_s);
    QTest::mouseClick(save, Qt::LeftButton);
    const auto stored = company().row(
        u"SELECT INVOICENO, NETAMOUNT, CREDITAMT FROM Invoice WHERE CREDITAMT <> 0"_s);
    ASSERT_TRUE(stored) << responder.texts().join(u'|').toStdString();
    EXPECT_EQ(stored->money(u"NETAMOUNT"_s).toString(2), u"472.50"_s);
    EXPECT_EQ(number->currentText(), QString::number(stored->integer(u"INVOICENO"_s)));
    EXPECT_EQ(percent->text(), u"5"_s);
    EXPECT_EQ(surcharge->text(), u"22.5"_s);
    EXPECT_EQ(company().scalar(u"SELECT COUNT(*) FROM TCUSTCARD"_s).toInt(), 1);
    core::FormRegistry::instance().unloadForm(u"FCustCard"_s);
    accounts::cashbank::ClassCredit::instance().bindDialog(nullptr);
    core::FormRegistry::instance().unloadForm(u"FInvoice"_s);
    core::FormRegistry::instance().unloadForm(u"FFolder"_s);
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
