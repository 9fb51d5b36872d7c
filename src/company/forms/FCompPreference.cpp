/*
 * Edits the open company's preferences on six tabs, each with its own Finish button and save
 * function. SelectRecord() fills the boxes when the dialog is built, except the sequence numbers,
 * which SelectSequenceNumber() reads whenever the Parameters tab is opened. Both keep a copy of
 * the stored state in copy_, which all saves but the one for pictures are given along with the new
 * values. Where a box shows a name, the code behind it usually sits in the widget's "Tag"
 * property, and the save must take both. A successful save closes the dialog, so edits on the
 * other tabs are dropped.
 */
#include "company/forms/FCompPreference.h"

#include "company/CompanyPreferences.h"
#include "core/forms/FImageList.h"
#include "core/grid/KeyFilters.h"
#include "core/session/CompanyContext.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "lookup/FInvSubList.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::company::forms {

using core::rt;
using platform::Messages;

namespace {
using core::named;
// Set once while the program loads, unlike core::programTitle(), which is asked for at each
// message. familyTitle() must therefore work before any session exists.
const QString kMorvane = core::familyTitle();

// The object name is more than a label: a failed check returns the name of its box, and the Finish
// handlers find the box through findChild. Renaming one means renaming it in the checks too.
QLineEdit *box(const char *name) {
    return named(new QLineEdit, name);
}

// A widget without the property gives an empty text, which the callers' toLongLong() turns into 0.
QString tagOf(const QWidget *w) {
    return w->property("Tag").toString();
}

// Text that is not a whole number counts as 0: " 42 " gives 42, while an empty box or "12a" gives
// 0. Callers cannot tell such a 0 from one that was typed.
qint64 numberOf(const QLineEdit *box) {
    return box->text().trimmed().toLongLong();
}

// The eight number boxes take only the keys the numeric filter lets through.
class NumericBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Only single printable characters are put to the filter, together with the text so far; a
    // result of 0 swallows the key. Backspace, arrows and shortcuts carry no printable character
    // and go straight to QLineEdit, so editing keeps working.
    void keyPressEvent(QKeyEvent *event) override {
        const QString typed = event->text();
        if (typed.size() == 1 && typed.at(0).isPrint() &&
            core::NumericKeyFilter(typed.at(0).unicode(), text()) == 0)
            return;
        QLineEdit::keyPressEvent(event);
    }
};

QLineEdit *numberBox(const char *name) {
    return named(new NumericBox, name);
}

// A tab page: its form rows, then its save and cancel buttons.
QFormLayout *page(QTabWidget *tabs, const QString &caption, QPushButton *save,
                  QPushButton *cancel) {
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *form = new QFormLayout;
    // The form joins the page while it is still empty, so the fields a caller adds later become
    // children of the page at once. The two buttons also arrive without a parent and are taken
    // over through their layout.
    v->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    tabs->addTab(w, caption);
    return form;
}

// The returned layout has no owner until the caller adds it to a form row. Callers may append to
// it first, as the supplier and expense rows do with their code boxes.
QHBoxLayout *withButton(QWidget *field, QPushButton *button) {
    auto *h = new QHBoxLayout;
    h->addWidget(field);
    h->addWidget(button);
    return h;
}

// Shared by the expense, income and net VAT lookups; it leaves out accounts whose CTRLACC is not
// 'F'. The GRNI and bank queries select the same five fields in the same order, and a change to
// the field order here should be made there too.
const QString kAccountSql = QStringLiteral(
    "SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, QEL0011.NACCODE, "
    "QEL0011.NACCODE FROM QEL0011 WHERE QEL0011.CTRLACC = 'F' ORDER BY QEL0011.NANAME");
} // namespace

FCompPreference::FCompPreference(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FCompPreference"));
    setWindowTitle(QStringLiteral("Company Preference"));
    STab = named(new QTabWidget, "STab");

    cmdAddFinish = named(new QPushButton(QStringLiteral("&Finish")), "cmdAddFinish");
    cmdAddCancel = named(new QPushButton(QStringLiteral("&Cancel")), "cmdAddCancel");
    // The order of the page() calls fixes the tab numbers. Details must stay 0 and Parameters 1,
    // because the currentChanged handler and keyPressEvent() test for those numbers.
    auto *details = page(STab, QStringLiteral("Company Details"), cmdAddFinish, cmdAddCancel);
    txtComName = box("txtComName");
    txtStreet1 = box("txtStreet1");
    txtStreet2 = box("txtStreet2");
    txtTown = box("txtTown");
    txtCountry = box("txtCountry");
    txtPin = box("txtPin");
    txtPhone = box("txtPhone");
    txtFax = box("txtFax");
    txtEmail = box("txtEmail");
    txtWeb = box("txtWeb");
    txtVatNo = box("txtVatNo");
    txtRegNo = box("txtRegNo");
    txtDlNo1 = box("txtDlNo1");
    txtDlNo2 = box("txtDlNo2");
    chkDefault = named(new QCheckBox(QStringLiteral("Default Selection")), "chkDefault");
    details->addRow(QStringLiteral("Name"), txtComName);
    details->addRow(QStringLiteral("Street 1"), txtStreet1);
    details->addRow(QStringLiteral("Street 2"), txtStreet2);
    details->addRow(QStringLiteral("Town"), txtTown);
    details->addRow(QStringLiteral("Country"), txtCountry);
    details->addRow(QStringLiteral("PIN"), txtPin);
    details->addRow(QStringLiteral("Phone"), txtPhone);
    details->addRow(QStringLiteral("Fax"), txtFax);
    details->addRow(QStringLiteral("E-mail"), txtEmail);
    details->addRow(QStringLiteral("Web Site"), txtWeb);
    details->addRow(QStringLiteral("VAT No"), txtVatNo);
    details->addRow(QStringLiteral("Reg. No"), txtRegNo);
    // Though hidden, these two boxes still carry data: SelectRecord() fills them, and both
    // cmdAddFinish_Click() and Command1_Click() pass their text to the save. Taking them out would
    // lose the stored numbers' way back.
    auto *dl = new QHBoxLayout;
    dl->addWidget(txtDlNo1);
    dl->addWidget(txtDlNo2);
    auto *dlLabel = named(new QLabel(QStringLiteral("Dl. Nos")), "lblDlNo");
    details->addRow(dlLabel, dl);
    details->addRow(chkDefault);
    // The licence numbers stay hidden here.
    for (QWidget *w : {static_cast<QWidget *>(dlLabel), static_cast<QWidget *>(txtDlNo1),
                       static_cast<QWidget *>(txtDlNo2)})
        w->setVisible(false);

    cmdParFinish = named(new QPushButton(QStringLiteral("&Finish")), "cmdParFinish");
    cmdParCancel = named(new QPushButton(QStringLiteral("&Cancel")), "cmdParCancel");
    auto *params = page(STab, QStringLiteral("Parameters"), cmdParFinish, cmdParCancel);
    txtReceiptNo = numberBox("txtReceiptNo");
    txtBankReceiptNo = numberBox("txtBankReceiptNo");
    txtPaymentNo = numberBox("txtPaymentNo");
    txtBankPaymentNo = numberBox("txtBankPaymentNo");
    txtSalesNo = numberBox("txtSalesNo");
    txtSalesOrderNo = numberBox("txtSalesOrderNo");
    txtSalesReturnNo = numberBox("txtSalesReturnNo");
    txtPurchaseOrderNo = numberBox("txtPurchaseOrderNo");
    params->addRow(QStringLiteral("Receipt No"), txtReceiptNo);
    params->addRow(QStringLiteral("Bank Receipt No"), txtBankReceiptNo);
    params->addRow(QStringLiteral("Payment No"), txtPaymentNo);
    params->addRow(QStringLiteral("Bank Payment No"), txtBankPaymentNo);
    params->addRow(QStringLiteral("Sales No"), txtSalesNo);
    params->addRow(QStringLiteral("Sales Order No"), txtSalesOrderNo);
    params->addRow(QStringLiteral("Sales Return No"), txtSalesReturnNo);
    params->addRow(QStringLiteral("Purchase Order No"), txtPurchaseOrderNo);
    // The two radio buttons exclude each other because they share the page as parent, so setting
    // one is enough to clear the other.
    optByVal = named(new QRadioButton(QStringLiteral("By Val")), "optByVal");
    optByRate = named(new QRadioButton(QStringLiteral("By Rate")), "optByRate");
    auto *discount = new QHBoxLayout;
    discount->addWidget(optByVal);
    discount->addWidget(optByRate);
    params->addRow(QStringLiteral("Sales Discount Type"), discount);

    Command1 = named(new QPushButton(QStringLiteral("&Finish")), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("&Cancel")), "Command2");
    // This tab and the next have the same caption but separate saves. Command1_Click() handles the
    // flags and BSP accounts here, cmdSettings_Click() the currency, profit centre, GRNI and VAT
    // fields there.
    auto *bsp = page(STab, QStringLiteral("Optional Settings"), Command1, Command2);
    chkAutoCoding = named(new QCheckBox(QStringLiteral("Auto Coding")), "chkAutoCoding");
    chkTicketReg = named(new QCheckBox(QStringLiteral("Enable Ticket Register")), "chkTicketReg");
    chkInvAirTax = named(new QCheckBox(QStringLiteral("Invoice with Air Tax")), "chkInvAirTax");
    chkPrintToFile =
        named(new QCheckBox(QStringLiteral("Print Details To File")), "chkPrintToFile");
    chkIgnoreVrNo = named(new QCheckBox(QStringLiteral("Ignore Voucher No")), "chkIgnoreVrNo");
    cmbBillFormat = named(new QComboBox, "cmbBillFormat");
    txtPartyName = box("txtPartyName");
    txtPartyCode = box("txtPartyCode");
    txtAccountName = box("txtAccountName");
    txtAccountCode = box("txtAccountCode");
    // Unlike supplier and expense, the income account has no code box; its code lives in this
    // box's Tag.
    TxtBSPIncomeAC = box("TxtBSPIncomeAC");
    cmdH2Cust = named(new QPushButton(QStringLiteral("...")), "cmdH2Cust");
    CmdH3Account = named(new QPushButton(QStringLiteral("...")), "CmdH3Account");
    CmdHBSPIncomeAC = named(new QPushButton(QStringLiteral("...")), "CmdHBSPIncomeAC");
    for (QCheckBox *c : {chkAutoCoding, chkTicketReg, chkInvAirTax, chkPrintToFile, chkIgnoreVrNo})
        bsp->addRow(c);
    bsp->addRow(QStringLiteral("Select Bill Format................."), cmbBillFormat);
    auto *supplier = withButton(txtPartyName, cmdH2Cust);
    supplier->addWidget(txtPartyCode);
    bsp->addRow(QStringLiteral("BSP Supplier"), supplier);
    auto *expense = withButton(txtAccountName, CmdH3Account);
    expense->addWidget(txtAccountCode);
    bsp->addRow(QStringLiteral("BSP expense A/c"), expense);
    bsp->addRow(QStringLiteral("BSP income A/c"), withButton(TxtBSPIncomeAC, CmdHBSPIncomeAC));

    cmdSettings = named(new QPushButton(QStringLiteral("&Finish")), "cmdSettings");
    cmdCancel = named(new QPushButton(QStringLiteral("&Cancel")), "cmdCancel");
    auto *settings = page(STab, QStringLiteral("Optional Settings"), cmdSettings, cmdCancel);
    chkMultiCurrency = named(new QCheckBox(QStringLiteral("Multi Currency")), "chkMultiCurrency");
    chkProfitCentre = named(new QCheckBox(QStringLiteral("Profit Centre")), "chkProfitCentre");
    txtCOMCID = box("txtCOMCID");
    txtGRNI = box("txtGRNI");
    txtNetvat = box("txtNetvat");
    cmdCOMCID = named(new QPushButton(QStringLiteral("...")), "cmdCOMCID");
    cmdGRNI = named(new QPushButton(QStringLiteral("...")), "cmdGRNI");
    cmdNetvat = named(new QPushButton(QStringLiteral("...")), "cmdNetvat");
    settings->addRow(chkMultiCurrency);
    settings->addRow(QStringLiteral("Company Currency"), withButton(txtCOMCID, cmdCOMCID));
    settings->addRow(chkProfitCentre);
    settings->addRow(QStringLiteral("GRNI A/c"), withButton(txtGRNI, cmdGRNI));
    settings->addRow(QStringLiteral("Net Vat A/c"), withButton(txtNetvat, cmdNetvat));

    cmdBank = named(new QPushButton(QStringLiteral("&Finish")), "cmdBank");
    cmdBankCancel = named(new QPushButton(QStringLiteral("&Cancel")), "cmdBankCancel");
    auto *bank = page(STab, QStringLiteral("Bank"), cmdBank, cmdBankCancel);
    txtOurBank = box("txtOurBank");
    cmdOurBank = named(new QPushButton(QStringLiteral("...")), "cmdOurBank");
    chkPrintOnInvoice =
        named(new QCheckBox(QStringLiteral("Print on Invoice")), "chkPrintOnInvoice");
    bank->addRow(QStringLiteral("Our Bank"), withButton(txtOurBank, cmdOurBank));
    bank->addRow(chkPrintOnInvoice);

    cmdLogos = named(new QPushButton(QStringLiteral("&Finish")), "cmdLogos");
    cmdLogoCancel = named(new QPushButton(QStringLiteral("&Cancel")), "cmdLogoCancel");
    auto *logos = page(STab, QStringLiteral("Logos"), cmdLogos, cmdLogoCancel);
    cmdComLogo = named(new QPushButton(QStringLiteral("Company Logo")), "cmdComLogo");
    cmdFooter = named(new QPushButton(QStringLiteral("Invoice Footer")), "cmdFooter");
    cmdProtected = named(new QPushButton(QStringLiteral("Invoice Protected Logo")), "cmdProtected");
    cmdIATA = named(new QPushButton(QStringLiteral("Invoice IATA/PATA Logo")), "cmdIATA");
    for (QPushButton *b : {cmdComLogo, cmdFooter, cmdProtected, cmdIATA})
        logos->addRow(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(STab);

    connect(cmdAddFinish, &QPushButton::clicked, this, &FCompPreference::cmdAddFinish_Click);
    connect(cmdParFinish, &QPushButton::clicked, this, &FCompPreference::cmdParFinish_Click);
    connect(Command1, &QPushButton::clicked, this, &FCompPreference::Command1_Click);
    connect(cmdSettings, &QPushButton::clicked, this, &FCompPreference::cmdSettings_Click);
    connect(cmdBank, &QPushButton::clicked, this, &FCompPreference::cmdBank_Click);
    connect(cmdLogos, &QPushButton::clicked, this, &FCompPreference::cmdLogos_Click);
    // Every Cancel closes the whole dialog, discarding what was typed on all tabs and not just on
    // its own.
    for (QPushButton *c :
         {cmdAddCancel, cmdParCancel, Command2, cmdCancel, cmdBankCancel, cmdLogoCancel})
        connect(c, &QPushButton::clicked, this, &QDialog::reject);
    // The numbers are read here and not in the constructor, so they are as recent as the last
    // visit to the tab. Going to another tab and back reads them again and replaces anything typed
    // but not finished.
    connect(STab, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) {
            SelectSequenceNumber();
            txtReceiptNo->setFocus();
        }
    });
    cmbBillFormat->addItem(QStringLiteral("General Format"));

    // The query returns four fields but the heading names two, Supplier Name and Code; the
    // internal code follows them. The last argument is the key by which the list knows what the
    // choice is for.
    connect(cmdH2Cust, &QPushButton::clicked, this, [this] {
        lookup(cmdH2Cust,
               QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE "
                              "PRTYCUSTORSUPP=1"),
               QStringLiteral("Supplier Name|Code"), QStringLiteral("SelectCust"));
    });
    connect(CmdH3Account, &QPushButton::clicked, this, [this] {
        lookup(CmdH3Account, kAccountSql, QStringLiteral("Nominal A/c|Code"),
               QStringLiteral("AccountName"));
    });
    connect(CmdHBSPIncomeAC, &QPushButton::clicked, this, [this] {
        lookup(CmdHBSPIncomeAC, kAccountSql, QStringLiteral("Nominal A/c|Code"),
               QStringLiteral("TxtBSPIncomeAC"));
    });
    connect(cmdNetvat, &QPushButton::clicked, this, [this] {
        lookup(cmdNetvat, kAccountSql, QStringLiteral("Nominal A/c|Code"),
               QStringLiteral("txtNetvat"));
    });
    // Narrower than kAccountSql: besides CTRLACC = 'F' the account must belong to group 6.
    connect(cmdGRNI, &QPushButton::clicked, this, [this] {
        lookup(cmdGRNI,
               QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                              "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE "
                              "QEL0011.CTRLACC = 'F' AND QEL0011.ACGRPCODE=6 ORDER BY "
                              "QEL0011.NANAME"),
               QStringLiteral("Nominal A/c|Code"), QStringLiteral("txtGRNI"));
    });
    // Picks by NATYPE = 'B' alone, so control accounts are not filtered out as they are in
    // kAccountSql.
    connect(cmdOurBank, &QPushButton::clicked, this, [this] {
        lookup(cmdOurBank,
               QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                              "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE "
                              "QEL0011.NATYPE = 'B' ORDER BY QEL0011.NANAME"),
               QStringLiteral("Bank A/c|Code"), QStringLiteral("txtOurBank"));
    });
    // ExRate stands where the account queries have the group code. It is selected because the
    // currency box needs a rate as well as an id.
    connect(cmdCOMCID, &QPushButton::clicked, this, [this] {
        lookup(cmdCOMCID,
               QStringLiteral("SELECT CDesc, CID, ExRate, CID, CID FROM CURN100 ORDER BY CDesc"),
               QStringLiteral("Currency Description|CID"), QStringLiteral("txtCOMCID"));
    });
    connect(cmdComLogo, &QPushButton::clicked, this,
            [this] { choosePicture(cmdComLogo, QStringLiteral("Select Company Logo")); });
    connect(cmdFooter, &QPushButton::clicked, this,
            [this] { choosePicture(cmdFooter, QStringLiteral("Select Invoice Footer")); });
    connect(cmdProtected, &QPushButton::clicked, this, [this] {
        choosePicture(cmdProtected, QStringLiteral("Select Invoice Protected Logo"));
    });
    connect(cmdIATA, &QPushButton::clicked, this,
            [this] { choosePicture(cmdIATA, QStringLiteral("Select IATA/PATA Logo")); });

    // Has to come after all widgets and layouts are built, since it writes to boxes on nearly
    // every tab.
    SelectRecord();
    STab->setCurrentIndex(0);
}

void FCompPreference::showError(const QString &text) {
    Messages::inform(text, core::programTitle(), this);
}

// The two connections are tested separately: the system database supplies the company record and
// its flags, the data database the accounts, bank and currency. A closed connection or an unknown
// company leaves the matching boxes as they were.
void FCompPreference::SelectRecord() {
    auto &s = rt();
    core::runGuarded(this, [&] {
        if (s.voConSystem.isOpen() && s.voConData.isOpen()) {
            // The copy is taken before the values are read for display. A change made by someone
            // else in between then shows as a difference from the copy; the other way round it
            // would look like the state the user had seen.
            PreferencesCopy loaded = preferencesCopy(s.voConSystem, s.voConData, s.vsCOCODE);
            // Assigning `loaded` replaces copy_ as a whole, so the numbers part has to be carried
            // over first or it would be lost.
            loaded.numbers = std::move(copy_.numbers); // read with the "Parameters" tab
            copy_ = std::move(loaded);
        }
        CompanyDetails d;
        CompanyFlags f;
        if (s.voConSystem.isOpen() && loadCompany(s.voConSystem, s.vsCOCODE, d, f)) {
            txtComName->setText(d.name);
            txtStreet1->setText(d.street1);
            txtStreet2->setText(d.street2);
            txtTown->setText(d.town);
            txtCountry->setText(d.country);
            txtPin->setText(d.pin);
            txtPhone->setText(d.phone);
            txtFax->setText(d.fax);
            txtEmail->setText(d.email);
            txtWeb->setText(d.web);
            txtVatNo->setText(d.vatNo);
            txtRegNo->setText(d.regNo);
            txtDlNo1->setText(d.dlNo1);
            txtDlNo2->setText(d.dlNo2);
            chkDefault->setChecked(d.isDefault);
            chkAutoCoding->setChecked(f.autoCode);
            chkTicketReg->setChecked(f.ticketRegister);
            chkInvAirTax->setChecked(f.invoiceWithAirTax);
            chkPrintToFile->setChecked(f.printToFile);
            chkIgnoreVrNo->setChecked(f.ignoreVoucherNo);
        }
        if (s.voConData.isOpen()) {
            const FileSettings fs = loadFileSettings(s.voConData);
            // The supplier and expense codes go into visible boxes, the codes after them into
            // Tags. Command1_Click() reads each from the same place, so moving one means changing
            // both methods.
            txtPartyCode->setText(QString::number(fs.bspSupplierCode));
            txtPartyName->setText(fs.bspSupplierName);
            txtAccountName->setText(fs.bspExpenseName);
            txtAccountCode->setText(QString::number(fs.bspExpenseCode));
            TxtBSPIncomeAC->setText(fs.bspIncomeName);
            TxtBSPIncomeAC->setProperty("Tag", QString::number(fs.bspIncomeCode));
            txtNetvat->setText(fs.netVatName);
            txtNetvat->setProperty("Tag", QString::number(fs.netVatCode));
            txtOurBank->setText(fs.ourBankName);
            txtOurBank->setProperty("Tag", QString::number(fs.ourBankCode));
            chkPrintOnInvoice->setChecked(fs.bankPrintOnInvoice);
            txtGRNI->setText(fs.grniName);
            txtGRNI->setProperty("Tag", QString::number(fs.grniCode));
            chkProfitCentre->setChecked(fs.profitCentre);
            txtCOMCID->setText(fs.companyCurrency);
            // The currency box differs from the account boxes: its text is the currency itself and
            // its Tag the exchange rate, kept as text. cmdSettings_Click() relies on this split.
            txtCOMCID->setProperty("Tag", fs.exchangeRate);
            chkMultiCurrency->setChecked(fs.multiCurrency);
        }
    });
    // Stored pictures are not loaded into the buttons. An empty Tag therefore means that no
    // picture has been chosen since the dialog was filled.
    for (QPushButton *b : {cmdComLogo, cmdFooter, cmdProtected, cmdIATA})
        b->setProperty("Tag", QString());
}

void FCompPreference::SelectSequenceNumber() {
    auto &s = rt();
    core::runGuarded(this, [&] {
        // Copied before the numbers are loaded, for the same reason as in SelectRecord().
        copy_.numbers = sequenceNumbersCopy(s.voConData, s.vsYEARID);
        // A year without a number record gives no value, and the boxes then keep what they had.
        // The discount type below is set regardless, because it comes from the run-time state and
        // not from this record.
        if (auto n = loadSequenceNumbers(s.voConData, s.vsYEARID)) {
            txtReceiptNo->setText(QString::number(n->receipt));
            txtPaymentNo->setText(QString::number(n->payment));
            txtBankReceiptNo->setText(QString::number(n->bankReceipt));
            txtBankPaymentNo->setText(QString::number(n->bankPayment));
            txtSalesNo->setText(QString::number(n->sales));
            txtSalesOrderNo->setText(QString::number(n->salesOrder));
            txtSalesReturnNo->setText(QString::number(n->salesReturn));
            txtPurchaseOrderNo->setText(QString::number(n->purchaseOrder));
        }
    });
    (s.vbDiscountByRate ? optByRate : optByVal)->setChecked(true);
}

void FCompPreference::cmdAddFinish_Click() {
    CompanyDetails d;
    d.name = txtComName->text();
    d.street1 = txtStreet1->text();
    d.street2 = txtStreet2->text();
    d.town = txtTown->text();
    d.country = txtCountry->text();
    d.pin = txtPin->text();
    d.phone = txtPhone->text();
    d.fax = txtFax->text();
    d.email = txtEmail->text();
    d.web = txtWeb->text();
    d.vatNo = txtVatNo->text();
    d.regNo = txtRegNo->text();
    d.dlNo1 = txtDlNo1->text();
    d.dlNo2 = txtDlNo2->text();
    d.isDefault = chkDefault->isChecked();
    // The check runs before anything is written. It reports one failure with message, title and
    // box name; the focus moves to that box and the dialog stays open with all entries intact.
    if (auto failed = checkCompanyDetails(d)) {
        Messages::inform(failed->message, failed->title, this);
        if (auto *w = findChild<QWidget *>(failed->field))
            w->setFocus();
        return;
    }
    auto &s = rt();
    // On an error the dialog stays open and the boxes keep their text, so the user can try again.
    if (!core::runGuarded(
            this, [&] { saveCompanyDetails(s.voConData, s.voConSystem, s.vsCOCODE, d, copy_); }))
        return;
    // Clearing is possible only now: `d` holds the values and the save is through. Done earlier, a
    // failed save would leave the user with empty boxes.
    core::ClearAllTextBoxes(this);
    accept();
    // Must follow the save, since opening the company sooner would read the old record.
    core::OpenCompany(s.vsCOCODE);
}

void FCompPreference::cmdParFinish_Click() {
    // An empty box arrives here as 0, so it is left to checkSequenceNumbers() to accept or refuse
    // it.
    SequenceNumbers n;
    n.receipt = numberOf(txtReceiptNo);
    n.bankReceipt = numberOf(txtBankReceiptNo);
    n.payment = numberOf(txtPaymentNo);
    n.bankPayment = numberOf(txtBankPaymentNo);
    n.sales = numberOf(txtSalesNo);
    n.salesOrder = numberOf(txtSalesOrderNo);
    n.salesReturn = numberOf(txtSalesReturnNo);
    n.purchaseOrder = numberOf(txtPurchaseOrderNo);
    auto &s = rt();
    // Check and save both use the database and share this handler. A UserError from either is
    // shown, and the dialog stays open with the numbers as typed.
    try {
        if (auto failed = checkSequenceNumbers(s.voConData, s.vsYEARID, n)) {
            Messages::inform(failed->message, kMorvane, this);
            if (auto *w = findChild<QWidget *>(failed->field))
                w->setFocus();
            return;
        }
        // The discount type is not part of `n`. It goes to the run-time state, which is also where
        // SelectSequenceNumber() reads it from.
        s.vbDiscountByRate = optByRate->isChecked();
        // copy_.numbers is filled by this point: the button sits on the Parameters tab, and
        // opening that tab runs SelectSequenceNumber().
        platform::saveUnchanged(s.voConData, copy_.numbers,
                                [&] { saveSequenceNumbers(s.voConData, s.vsYEARID, n); });
    } catch (const platform::UserError &e) {
        return showError(e.message());
    }
    accept();
}

void FCompPreference::Command1_Click() {
    auto &s = rt();
    CompanyFlags f;
    f.autoCode = chkAutoCoding->isChecked();
    f.ticketRegister = chkTicketReg->isChecked();
    f.invoiceWithAirTax = chkInvAirTax->isChecked();
    f.printToFile = chkPrintToFile->isChecked();
    f.ignoreVoucherNo = chkIgnoreVrNo->isChecked();
    // Only the six BSP fields are set; the rest of `fs` keeps its defaults. The save function must
    // not write other fields from it, or this tab would overwrite settings that belong to the next
    // two.
    FileSettings fs;
    fs.bspSupplierCode = numberOf(txtPartyCode);
    fs.bspSupplierName = txtPartyName->text();
    fs.bspExpenseCode = numberOf(txtAccountCode);
    fs.bspExpenseName = txtAccountName->text();
    fs.bspIncomeCode = tagOf(TxtBSPIncomeAC).toLongLong();
    fs.bspIncomeName = TxtBSPIncomeAC->text();
    // Saving and reopening share one guard, so an error in either keeps the dialog open. The
    // licence numbers come from the hidden boxes on the first tab.
    if (!core::runGuarded(this, [&] {
            saveOptionalSettings(s.voConData, s.voConSystem, s.vsCOCODE, f, txtDlNo1->text(),
                                 txtDlNo2->text(), fs, copy_);
            core::OpenCompany(s.vsCOCODE);
        }))
        return;
    accept();
}

void FCompPreference::cmdSettings_Click() {
    FileSettings fs;
    // As the box shows just the name, the code is taken from its Tag; an empty Tag gives 0,
    // meaning no account code is passed on.
    fs.netVatCode = tagOf(txtNetvat).toLongLong();
    fs.netVatName = txtNetvat->text();
    fs.grniCode = tagOf(txtGRNI).toLongLong();
    fs.grniName = txtGRNI->text();
    fs.profitCentre = chkProfitCentre->isChecked();
    fs.companyCurrency = txtCOMCID->text();
    // The rate is passed on as text, without a conversion to a number on the way, so no digits are
    // lost to rounding here.
    fs.exchangeRate = tagOf(txtCOMCID);
    fs.multiCurrency = chkMultiCurrency->isChecked();
    if (!core::runGuarded(this, [&] {
            // Each part of copy_ goes with one group of fields. This save is given the currency
            // part alone, and the bank and number saves are given theirs, so the parts must not be
            // exchanged.
            platform::saveUnchanged(rt().voConData, copy_.currency,
                                    [&] { saveCurrencySettings(rt().voConData, fs); });
        }))
        return;
    accept();
}

void FCompPreference::cmdBank_Click() {
    // Partly filled like the one in Command1_Click(): only the three bank fields are meaningful to
    // saveBankSettings().
    FileSettings fs;
    fs.ourBankCode = tagOf(txtOurBank).toLongLong();
    fs.ourBankName = txtOurBank->text();
    fs.bankPrintOnInvoice = chkPrintOnInvoice->isChecked();
    if (!core::runGuarded(this, [&] {
            platform::saveUnchanged(rt().voConData, copy_.bank,
                                    [&] { saveBankSettings(rt().voConData, fs); });
        }))
        return;
    accept();
}

// Passes on the four Tags as they stand, so a button that was not used sends an empty text. This
// is the one save that takes no part of copy_.
void FCompPreference::cmdLogos_Click() {
    CompanyPictures p;
    p.logo = tagOf(cmdComLogo);
    p.invoiceFooter = tagOf(cmdFooter);
    p.protectedLogo = tagOf(cmdProtected);
    p.iataLogo = tagOf(cmdIATA);
    if (!core::runGuarded(this, [&] { savePictures(rt().voConData, p); }))
        return;
    accept();
}

// Positions are in twips, 15 to a pixel, while Qt gives pixels. With the dialog at x = 200 and the
// name box at x = 100, left becomes 300 * 15 - 560 = 3940. The other buttons use the fixed
// position.
void FCompPreference::lookup(QPushButton *button, const QString &sql, const QString &heading,
                             const QString &key) {
    qint64 top = 5300, left = 5100;
    if (button == cmdH2Cust) {
        // The supplier list opens beside its box (twips).
        left = (x() + txtPartyName->x()) * 15 - 560;
        top = (y() + button->y() + button->height()) * 15 + 1000;
    }
    // Inside the class a plain `lookup` means this method; before :: the compiler considers only
    // namespaces and types, so the namespace is still reached. Note that top is passed before
    // left.
    lookup::showInvList(this, lookup::LookupQuery(sql), heading, key, top, left);
}

// The gallery lives on the stack, so List() has to be finished with it before returning. It is
// given the form and button names as text, and cmdLogos_Click() later reads the choice from that
// button's Tag, so the object names must stay as they are.
void FCompPreference::choosePicture(QPushButton *button, const QString &caption) {
    core::forms::FImageList gallery(this);
    gallery.List(platform::programFolder(), caption, 4500, 1000, QStringLiteral("FCompPreference"),
                 button->objectName(), true);
}

// Enter works as a way through the form: it presses a focused button and otherwise moves to the
// next field. Passing it to QDialog instead could trigger a default button and save halfway
// through typing.
void FCompPreference::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *b = qobject_cast<QPushButton *>(focusWidget()))
            b->click();
        else
            focusNextChild();
        return;
    }
    // All six tabs use the same F and C mnemonics, so the current tab decides which handler runs.
    // Tabs 0 and 1 are served here; on the others the key goes on to QDialog.
    if ((event->modifiers() & Qt::AltModifier) &&
        (event->key() == Qt::Key_F || event->key() == Qt::Key_C)) {
        const bool save = event->key() == Qt::Key_F;
        if (STab->currentIndex() == 0)
            return save ? cmdAddFinish_Click() : reject();
        if (STab->currentIndex() == 1)
            return save ? cmdParFinish_Click() : reject();
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvik::company::forms
