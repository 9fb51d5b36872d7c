/*
 * Builds and runs one record form that serves customers, suppliers and bank accounts; the text of
 * the main window's panel 4 decides which. The constructor makes five tabs and the buttons, wires
 * the handlers, sets the mode and, if rt().vbEditRecord is set, loads rt().vnRecordCode. The
 * "Boxes" methods pair text boxes with fields, and both showing and gathering run over these
 * pairs. recordCode_ tells an edit from a new record, copy_ holds the rows as loaded, and
 * mbFormEmpty decides what Cancel does. BtnFinish_Click goes from rights through checks to one of
 * four save methods, then empties or closes the form.
 */
#include "accounts/masters/forms/FRecord.h"

#include "accounts/masters/AccountGroups.h"
#include "accounts/masters/RecordChecks.h"
#include "accounts/masters/forms/AccountActivityPanel.h"
#include "accounts/masters/forms/RecordControls.h"
#include "core/forms/frmSubMenu.h"
#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Controls.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MonthlyChartView.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "lookup/FSubList.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

namespace tarvik::accounts::masters::forms {

using core::rt;
using platform::Messages;
using platform::Money;

namespace {

// The first three are compared with panelText(), so they must match the main window's panel text
// letter for letter. The last two are the entries of cmbType and also the values that
// PartyEntry::activeAddress carries.
const QString Customer = QStringLiteral("Customer");
const QString Supplier = QStringLiteral("Supplier");
const QString Bank = QStringLiteral("Bank");
const QString BusinessAddress = QStringLiteral("Business Address");
const QString PostalAddress = QStringLiteral("Postal Address");

constexpr qint64 Row = 360; // twips between two rows of boxes

// Makes a small lookup button beside a box. Qt::TabFocus means that a mouse click does not move
// the focus to the button, so the box next to it keeps it.
QPushButton *pickButton(QWidget *parent, const char *name, qint64 left, qint64 top,
                        const QString &tip = {}) {
    auto *b =
        core::namedChildAt<QPushButton>(parent, QString::fromLatin1(name), left, top, 330, 285);
    b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// The three group and cheque buttons share the object name "cmdH2Grd" and differ by their "Index"
// property, so a search by name cannot tell them apart; the form uses the members cmdH2Grd0,
// cmdH2Grd1 and cmdH2Grd3.
QPushButton *groupPick(QWidget *parent, int index, qint64 left, qint64 top) {
    auto *b = pickButton(parent, "cmdH2Grd", left, top);
    b->setProperty("Index", index);
    return b;
}

// A QComboBox selects its first entry when items are added to an empty list, so a list that should
// start without a choice needs setCurrentIndex(-1), as CleareText does for cmbMode and
// CmbSuppPayment.
QComboBox *listAt(QWidget *parent, const char *name, qint64 left, qint64 top, qint64 width,
                  const QStringList &items, const QString &tip = {}) {
    auto *c =
        core::namedChildAt<QComboBox>(parent, QString::fromLatin1(name), left, top, width, 315);
    c->addItems(items);
    c->setToolTip(tip);
    return c;
}

// Text that is not in the list gives findText -1, which leaves the list with no selection instead
// of keeping the previous one.
void selectItem(QComboBox *c, const QString &text) {
    c->setCurrentIndex(c->findText(text));
}

} // namespace

// The build order matters: connectHandlers needs the widgets of the build methods, and the event
// filter goes to the children that exist when the loop runs. Loading comes last, so that the
// handlers, such as the menu ticks, already follow the values being set.
FRecord::FRecord(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FRecord"));
    STab = core::namedChildAt<QTabWidget>(this, QStringLiteral("STab"), 60, 60, 10100, 6700);
    buildGeneralTab();
    buildTermsTab();
    buildOtherTabs();
    buildButtons();
    connectHandlers();
    // Every child existing by now gets the filter, those of the activity panel and the memo
    // included. A widget created later would miss the key handling of eventFilter until the filter
    // is installed on it too.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    setMinimumSize(core::twipsToPixels(9870), core::twipsToPixels(5715));
    resize(core::twipsToPixels(10300), core::twipsToPixels(7500));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    // Load.
    mbFormEmpty = true;
    BtnBack->setEnabled(true);
    core::ClearAllTextBoxes(this);
    // Follows ClearAllTextBoxes because it calls CleareText, which may write a proposed code into
    // TxtCode; the other order would wipe that code.
    fnSetUpMode();
    if (rt().vbEditRecord && !mayOpenStoredRecord())
        rt().vbEditRecord = false; // refused: the form opens on a new record
    if (rt().vbEditRecord) {
        if (bankMode())
            fnSelectBankRecord();
        else
            fnSelectRecord();
        // Set even if the read failed or found no row, so the first Cancel then empties the form
        // and the second one asks to exit.
        mbFormEmpty = false;
    }
    // The two boxes are hidden in each mode, yet partyBoxes still fills and gathers them, so the
    // stored values pass through an edit unchanged.
    lblDlNos->hide();
    txtDlno1->hide();
    txtDlno2->hide();
    activationMode();
}

// Lays out the first tab in twips. Several groups and boxes share one position on purpose, and the
// mode, the address type or the phone and mail kind decides which of them is visible. The object
// names matter: filterKey and showRefusal find boxes by them.
void FRecord::buildGeneralTab() {
    auto *general = new QWidget;
    FmeRecord = core::namedChildAt<QGroupBox>(general, QStringLiteral("FmeRecord"), 120, 60, 9800,
                                              1100, QStringLiteral("Account Details"));
    captionAt(FmeRecord, "lblCode", 120, 300, 1100, QStringLiteral(" Code"));
    TxtCode = textBoxAt(FmeRecord, "TxtCode", 1300, 300, 1800, QStringLiteral("Enter Code"));
    // setMaxLength cuts text set by the program as well as typed text, so a limit here must not be
    // shorter than the values that can be stored.
    TxtCode->setMaxLength(20);
    captionAt(FmeRecord, "lblName", 3400, 300, 1300, QStringLiteral(" Name"));
    txtName = textBoxAt(FmeRecord, "txtName", 4800, 300, 4800, QStringLiteral("Enter Name"));
    txtName->setMaxLength(100);
    captionAt(FmeRecord, "lblAlias", 120, 300 + Row, 1100, QStringLiteral(" Alias "));
    txtAlias =
        textBoxAt(FmeRecord, "txtAlias", 1300, 300 + Row, 1800, QStringLiteral("Enter Alias"));
    txtAlias->setMaxLength(100);
    captionAt(FmeRecord, "lblGroup", 3400, 300 + Row, 1300, QStringLiteral(" Account Group"));
    txtAccountName = textBoxAt(FmeRecord, "txtAccountName", 4800, 300 + Row, 4400,
                               QStringLiteral("Select A/C Group"));
    cmdH2Grd0 = groupPick(FmeRecord, 0, 9250, 300 + Row);
    // Hidden partner of txtAccountName: the box shows the group's name, while this one holds the
    // group code that partyEntry and bankEntry save.
    txtAccountCode = textBoxAt(FmeRecord, "txtAccountCode", 9250, 300, 300);
    txtAccountCode->hide();

    fmeAddress = core::namedChildAt<QGroupBox>(general, QStringLiteral("fmeAddress"), 120, 1200,
                                               9800, 3075, QStringLiteral("Address Details"));
    QWidget *a = fmeAddress;
    lblType = captionAt(a, "lblType", 120, 300, 1100, QStringLiteral(" Type"));
    cmbType = listAt(a, "cmbType", 1300, 300, 3200, {BusinessAddress, PostalAddress});
    const char *captions[] = {" Addr 1", " Addr 2", " Addr 3", " City"};
    // Both sets sit at the same coordinates, the postal boxes over the business ones. fuAddress
    // shows one set at a time, and both are loaded and saved whichever is visible.
    QLineEdit **business[] = {&txtAddress1, &txtAddress2, &txtAddress3, &txtAddress4};
    QLineEdit **postal[] = {&txtAddress1P, &txtAddress2P, &txtAddress3P, &txtAddress4P};
    const char *businessNames[] = {"txtAddress1", "txtAddress2", "txtAddress3", "txtAddress4"};
    const char *postalNames[] = {"txtAddress1P", "txtAddress2P", "txtAddress3P", "txtAddress4P"};
    for (int i = 0; i < 4; ++i) {
        const qint64 top = 300 + Row * (i + 1);
        captionAt(a, (QByteArray("lblAddr") + QByteArray::number(i + 1)).constData(), 120, top,
                  1100, QString::fromLatin1(captions[i]));
        *business[i] =
            textBoxAt(a, businessNames[i], 1300, top, 3200, QStringLiteral("Enter Address"));
        *postal[i] = textBoxAt(a, postalNames[i], 1300, top, 3200, QStringLiteral("Enter Address"));
        (*business[i])->setMaxLength(100);
        (*postal[i])->setMaxLength(100);
    }
    const qint64 areaTop = 300 + Row * 5;
    captionAt(a, "lblArea", 120, areaTop, 1100, QStringLiteral(" Area"));
    txtArea = textBoxAt(a, "txtArea", 1300, areaTop, 2800, QStringLiteral("Enter Area"));
    txtAreaP = textBoxAt(a, "txtAreaP", 1300, areaTop, 2800, QStringLiteral("Enter Area"));
    txtArea->setMaxLength(60);
    txtAreaP->setMaxLength(60);
    cmdH2Area = pickButton(a, "cmdH2Area", 4170, areaTop);
    // Holds the code behind the area name; being hidden, it can overlap cmdH2Area without harm.
    // There is one code box, although the area name has a business and a postal box.
    txtAreaCode = textBoxAt(a, "txtAreaCode", 4170, areaTop, 300);
    txtAreaCode->hide();
    const qint64 postalTop = 300 + Row * 6;
    captionAt(a, "lblPostal", 120, postalTop, 1100, QStringLiteral("Postal"));
    txtPRTYPOSTALB =
        textBoxAt(a, "txtPRTYPOSTALB", 1300, postalTop, 1300, QStringLiteral("Enter Postal"));
    txtPRTYPOSTALP =
        textBoxAt(a, "txtPRTYPOSTALP", 1300, postalTop, 1300, QStringLiteral("Enter Postal"));
    captionAt(a, "lblCountry", 2700, postalTop, 800, QStringLiteral(" Country"));
    txtPRTYCOUNTRYB =
        textBoxAt(a, "txtPRTYCOUNTRYB", 3500, postalTop, 1400, QStringLiteral("Enter Country"));
    txtPRTYCOUNTRYP =
        textBoxAt(a, "txtPRTYCOUNTRYP", 3500, postalTop, 1400, QStringLiteral("Enter Country"));
    cmdCountry = pickButton(a, "cmdCountry", 4950, postalTop);
    for (QLineEdit *b : {txtPRTYPOSTALB, txtPRTYPOSTALP})
        b->setMaxLength(20);
    for (QLineEdit *b : {txtPRTYCOUNTRYB, txtPRTYCOUNTRYP})
        b->setMaxLength(60);

    lblPhone = captionAt(a, "lblPhone", 5500, 300 + Row, 1000, QStringLiteral("B.Ph."));
    // The four phone boxes are stacked on one spot, as are the three mail boxes below. fuPhones
    // and fuEmails bring one to the front, and the hidden ones still take part in loading and
    // saving.
    txtPhone = textBoxAt(a, "txtPhone", 6600, 300 + Row, 2500,
                         QStringLiteral("Enter Business Phone Number"));
    txtPhoneH =
        textBoxAt(a, "txtPhoneH", 6600, 300 + Row, 2500, QStringLiteral("Enter Home Phone Number"));
    txtPhoneM = textBoxAt(a, "txtPhoneM", 6600, 300 + Row, 2500,
                          QStringLiteral("Enter Mobile Phone Number"));
    txtPhoneP = textBoxAt(a, "txtPhoneP", 6600, 300 + Row, 2500,
                          QStringLiteral("Enter Personal Phone Number"));
    CmdPhone = pickButton(a, "CmdPhone", 9150, 300 + Row);
    lblEmail = captionAt(a, "lblEmail", 5500, 300 + Row * 2, 1000, QStringLiteral("B.Email"));
    txtEmail = textBoxAt(a, "txtEmail", 6600, 300 + Row * 2, 2500,
                         QStringLiteral("Enter Business E-Mail ID"));
    txtEmailP = textBoxAt(a, "txtEmailP", 6600, 300 + Row * 2, 2500,
                          QStringLiteral("Enter Personal E-Mail ID"));
    txtEmailO = textBoxAt(a, "txtEmailO", 6600, 300 + Row * 2, 2500,
                          QStringLiteral("Enter Other E-Mail ID"));
    CmdEmail = pickButton(a, "CmdEmail", 9150, 300 + Row * 2);
    captionAt(a, "lblFax", 5500, 300 + Row * 3, 1000, QStringLiteral("Fax"));
    txtFax = textBoxAt(a, "txtFax", 6600, 300 + Row * 3, 2500, QStringLiteral("Enter Fax Number"));
    lblDlNos = captionAt(a, "lblDlNos", 5500, 300 + Row * 4, 1000, QStringLiteral("Dl. Nos"));
    txtDlno1 = textBoxAt(a, "txtDlno1", 6600, 300 + Row * 4, 1200);
    txtDlno2 = textBoxAt(a, "txtDlno2", 7900, 300 + Row * 4, 1200);
    for (QLineEdit *b : {txtPhone, txtPhoneH, txtPhoneM, txtPhoneP, txtFax, txtDlno1, txtDlno2})
        b->setMaxLength(40);
    for (QLineEdit *b : {txtEmail, txtEmailP, txtEmailO})
        b->setMaxLength(100);

    const qint64 lowTop = 4350;
    // Shares its place with FmeBankDetails, as fmeAdditional does with FmeBank on the right.
    // fnSetUpMode shows one of each pair: opening balance and tax numbers for a party, bank
    // details and cheque accounts for a bank.
    fmeOpening = core::namedChildAt<QGroupBox>(general, QStringLiteral("fmeOpening"), 120, lowTop,
                                               4800, 1300, QStringLiteral("Opening Balance"));
    captionAt(fmeOpening, "lblDebit", 120, 330, 900, QStringLiteral(" Debit"));
    txtDebit =
        textBoxAt(fmeOpening, "txtDebit", 1100, 330, 1900, QStringLiteral("Enter Debit Balance"));
    captionAt(fmeOpening, "lblCredit", 120, 330 + Row, 900, QStringLiteral(" Credit"));
    txtCredit = textBoxAt(fmeOpening, "txtCredit", 1100, 330 + Row, 1900,
                          QStringLiteral("Enter Credit Balance"));
    for (QLineEdit *b : {txtDebit, txtCredit})
        b->setAlignment(Qt::AlignRight);
    FmeBankDetails =
        core::namedChildAt<QGroupBox>(general, QStringLiteral("FmeBankDetails"), 120, lowTop, 4800,
                                      1300, QStringLiteral("Bank Details"));
    struct Detail {
        const char *caption, *name;
        QLineEdit **box;
        int maxLength;
        qint64 left, top;
    };
    // left is an offset in twips and top a row number. For the IBAN entry, 2400 and 1, the caption
    // goes to 100 + 2400 = 2500 and the box to 1100 + 2400 = 3500, both at 300 + 360 * 1 = 660.
    const Detail details[] = {
        {"A/c No", "txtBankAcNo", &txtBankAcNo, 40, 0, 0},
        {"Sort Code", "txtBankSortCode", &txtBankSortCode, 20, 2400, 0},
        {"SWIFTBIC", "txtBankSwiftbic", &txtBankSwiftbic, 20, 0, 1},
        {"IBAN", "txtBankIban", &txtBankIban, 40, 2400, 1},
        {"Account Name", "txtBankAccountName", &txtBankAccountName, 100, 0, 2},
        {"Bank Name", "txtBankName", &txtBankName, 100, 2400, 2},
    };
    for (const Detail &d : details) {
        const qint64 top = 300 + Row * d.top;
        captionAt(FmeBankDetails, (QByteArray("lbl") + d.name + 3).constData(), 100 + d.left, top,
                  1000, QString::fromLatin1(d.caption));
        *d.box = textBoxAt(FmeBankDetails, d.name, 1100 + d.left, top, 1250);
        (*d.box)->setMaxLength(d.maxLength);
    }

    fmeAdditional =
        core::namedChildAt<QGroupBox>(general, QStringLiteral("fmeAdditional"), 5100, lowTop, 4820,
                                      1300, QStringLiteral("Additional Details"));
    captionAt(fmeAdditional, "lblITNo", 120, 330, 1100, QStringLiteral(" IT. No"));
    txtITNo = textBoxAt(fmeAdditional, "txtITNo", 1300, 330, 3200,
                        QStringLiteral("Enter Income Tax Number"));
    captionAt(fmeAdditional, "lblVATNo", 120, 330 + Row, 1100, QStringLiteral(" VAT.No"));
    txtVATNo = textBoxAt(fmeAdditional, "txtVATNo", 1300, 330 + Row, 3200,
                         QStringLiteral("Enter VAT Number"));
    for (QLineEdit *b : {txtITNo, txtVATNo})
        b->setMaxLength(40);
    FmeBank = core::namedChildAt<QGroupBox>(general, QStringLiteral("FmeBank"), 5100, lowTop, 4820,
                                            1300, QStringLiteral("Additional Details"));
    captionAt(FmeBank, "lblChqReceived", 120, 300, 1300, QStringLiteral(" Chq. Received"));
    // The visible box carries the account's name and the hidden txtReconcilAccId its id. The
    // cheque-paid account below has no hidden box: its id is kept in the "Tag" property of
    // txtBNKREPAIDCCODE.
    txtReconcilAccName = textBoxAt(FmeBank, "txtReconcilAccName", 1450, 300, 2800);
    cmdH2Grd3 = groupPick(FmeBank, 3, 4300, 300);
    txtReconcilAccId = textBoxAt(FmeBank, "txtReconcilAccId", 4300, 300 + Row, 300);
    txtReconcilAccId->hide();
    captionAt(FmeBank, "lblChqPaid", 120, 300 + Row, 1300, QStringLiteral(" Chq. Paid"));
    txtBNKREPAIDCCODE = textBoxAt(FmeBank, "txtBNKREPAIDCCODE", 1450, 300 + Row, 2800);
    cmdH2Grd1 = groupPick(FmeBank, 1, 4300, 300 + Row);
    captionAt(FmeBank, "lblMinBalance", 120, 300 + Row * 2, 1300, QStringLiteral(" Min Balance"));
    txtBankMinBalance = textBoxAt(FmeBank, "txtBankMinBalance", 1450, 300 + Row * 2, 1900);
    txtBankMinBalance->setAlignment(Qt::AlignRight);

    lab15 = captionAt(general, "lab", 120, 5750, 1500, QString());
    lab15->setProperty("Index", 15);
    lblLDate = captionAt(general, "lblLDate", 1700, 5750, 1800, QString());
    labUserName = captionAt(general, "labUserName", 3700, 5750, 5000, QString());
    STab->addTab(general, QStringLiteral("General Details"));
}

// Lays out the customer and the supplier terms as two groups at the same place on one tab;
// activationMode shows the one that fits the mode. Boxes of the group that stays hidden exist all
// the same and are gathered by partyEntry.
void FRecord::buildTermsTab() {
    auto *terms = new QWidget;
    FrmCustomer =
        core::namedChildAt<QGroupBox>(terms, QStringLiteral("FrmCustomer"), 120, 60, 9800, 6000);
    QWidget *c = FrmCustomer;
    auto *pay = core::namedChildAt<QGroupBox>(c, QStringLiteral("fmePayment"), 60, 60, 4800, 3300,
                                              QStringLiteral("Payment Details"));
    captionAt(pay, "lblMode", 120, 300, 1500, QStringLiteral(" Payment Terms"));
    // The position of the chosen entry, not its text, is stored as the customer's mode, so the
    // entries must keep their order; inserting one in the middle would change the meaning of
    // stored records.
    cmbMode = listAt(pay, "cmbMode", 1700, 300, 2900,
                     {QStringLiteral("A-Creditcard"), QStringLiteral("B-Days After Invoice"),
                      QStringLiteral("C-Day of Month following"), QStringLiteral("D-On Invoice"),
                      QStringLiteral("E-Days before Travel")});
    struct Box {
        const char *caption, *name;
        QLineEdit **box;
    };
    // Stacks caption and box pairs downwards, 360 twips apart, with the box 60 twips right of the
    // caption. The caption's object name drops the first three letters of the box's name, so
    // "txtDays" gives "lblDays"; names passed here therefore need a prefix of three letters.
    const auto column = [](QWidget *parent, qint64 left, qint64 top, qint64 captionWidth,
                           std::initializer_list<Box> boxes) {
        qint64 y = top;
        for (const Box &b : boxes) {
            captionAt(parent, (QByteArray("lbl") + (b.name + 3)).constData(), left, y, captionWidth,
                      QString::fromLatin1(b.caption));
            *b.box = textBoxAt(parent, b.name, left + captionWidth + 60, y, 1200);
            y += Row;
        }
    };
    column(pay, 120, 300 + Row, 2400,
           {{" Days", "txtDays", &txtDays},
            {" Credit Limit", "txtCreditlimit", &txtCreditlimit},
            {" Current Debt", "txtCurrentDebt", &txtCurrentDebt},
            {" CC Only", "txtCCOnly", &txtCCOnly},
            {"Pay by Direct Debit ?.", "txtDirectDebit", &txtDirectDebit},
            {"Stop if exceeded ?.", "txtExceeded", &txtExceeded}});
    // The six boxes above start at 300 + 360 = 660 and end with the row at 2460, so row 7, at 300
    // + 360 * 7 = 2820, is the first free one. Another box in that column has to move this button
    // down.
    Command1 = core::namedChildAt<QPushButton>(pay, QStringLiteral("Command1"), 120, 300 + Row * 7,
                                               1800, 330, QStringLiteral("Credit Card >"));
    auto *fees = core::namedChildAt<QGroupBox>(c, QStringLiteral("fmeFees"), 60, 3450, 4800, 1500,
                                               QStringLiteral("Fee Structure"));
    column(fees, 120, 300, 2400,
           {{" Charge 1", "txtCharge1", &txtCharge1},
            {" Charge 2", "txtCharge2", &txtCharge2},
            {" Charge 3", "txtCharge3", &txtCharge3}});
    auto *more = core::namedChildAt<QGroupBox>(c, QStringLiteral("fmePayment2"), 4950, 60, 4800,
                                               4890, QStringLiteral("Payment Details"));
    column(more, 120, 300, 2800,
           {{" Consolidated invoices", "txtCosolidInv", &txtCosolidInv},
            {" Rebat on Invoice", "txtRebatInv", &txtRebatInv},
            {" Statements", "txtStatement", &txtStatement},
            {" Cost Center", "txtCostCentre", &txtCostCentre},
            {" Purchase Order", "txtPurOrder", &txtPurOrder},
            {" Start of Yr.DD/MM", "txtStartYear", &txtStartYear},
            {" Discount/Commission%", "txtDiscount", &txtDiscount},
            {" Ibank handoff", "txtIbankHand", &txtIbankHand},
            {" ATOL", "txtAtol", &txtAtol},
            {" Walk In Customers", "txtWalkInCust", &txtWalkInCust}});
    txtAtol->setMaxLength(40);
    txtStartYear->setMaxLength(10);

    FrmSupplier =
        core::namedChildAt<QGroupBox>(terms, QStringLiteral("FrmSupplier"), 120, 60, 9800, 6000);
    QWidget *s = FrmSupplier;
    column(s, 60, 120, 1700,
           {{" ATOL Number", "txtATOLNo", &txtATOLNo},
            {" Agent for ATOL", "txtAgentATOL", &txtAgentATOL},
            {" Agency a/c No", "txtAgentAcNo", &txtAgentAcNo},
            {" IATA Code", "txtIATACode", &txtIATACode},
            {" Comm on UB Tax", "txtCommUBTax", &txtCommUBTax},
            {" Com on YQ/R tax", "txtCommYQTax", &txtCommYQTax},
            {" Diners code", "txtDinersCode", &txtDinersCode},
            {" Preferred", "txtPreferred", &txtPreferred},
            {" A/c Document", "txtAcDocument", &txtAcDocument}});
    // Placed by hand because column makes text boxes and this field is a list. The nine boxes
    // above use rows 0 to 8, so it takes row 9, at 120 + 360 * 9 = 3360, and "Pay gross" follows
    // in row 10.
    captionAt(s, "lblSelfBilling", 60, 120 + Row * 9, 1700, QStringLiteral(" BSP"));
    // A QComboBox despite the "txt" in its name. Its text, not its position, is what partyEntry
    // saves.
    txtSelfBilling = listAt(s, "txtSelfBilling", 1820, 120 + Row * 9, 1200,
                            {QStringLiteral("No"), QStringLiteral("Yes")});
    column(s, 60, 120 + Row * 10, 1700, {{" Pay gross", "txtPayGross", &txtPayGross}});
    captionAt(s, "lblSuppPayment", 3200, 120, 1500, QStringLiteral(" Payment Terms"));
    // As with cmbMode, the position is what gets saved: "C-Immediately" is 0 and "-Undefined" is
    // 6. Reordering the entries would change what stored suppliers show.
    CmbSuppPayment =
        listAt(s, "CmbSuppPayment", 4760, 120, 1800,
               {QStringLiteral("C-Immediately"), QStringLiteral("D-Direct Debit"),
                QStringLiteral("E-BACS"), QStringLiteral("F-BSP"), QStringLiteral("G-SPS"),
                QStringLiteral("H-CAPS"), QStringLiteral("-Undefined")},
               QStringLiteral("Specify Payment Terms"));
    column(s, 3200, 120 + Row, 1500, {{" Full Fare Class Codes", "txtFullFare", &txtFullFare}});
    column(s, 6700, 120, 1700,
           {{" Days Credit", "txtDaysCr", &txtDaysCr},
            {" Defult Nominal", "txtDefultNom", &txtDefultNom},
            {" Balance due from", "txtBalanceDueFrom", &txtBalanceDueFrom},
            {" Balance due to", "txtBalanceDueto", &txtBalanceDueto},
            {" Defult Deposit", "txtDefDeposit", &txtDefDeposit},
            {" Defult  Deposit.%", "txtDefultDepositPer", &txtDefultDepositPer}});
    const std::pair<QLineEdit *, const char *> tips[] = {
        {txtATOLNo, "Enter the ATOL Number"},
        {txtAgentATOL, "Enter the Agent for ATOL"},
        {txtAgentAcNo, "Enter the Agency A/c No"},
        {txtIATACode, "Enter the IATA Code"},
        {txtCommUBTax, "Enter Comm. on UB Tax"},
        {txtCommYQTax, "Enter the Comm. on YQ/R Tax"},
        {txtDinersCode, "Enter the Diners Code"},
        {txtPreferred, "Specify Preferred [Y/N]"},
        {txtAcDocument, "Specify Account Document [Y/N]"},
        {txtPayGross, "Specify Pay Gross [Y/N]"},
        {txtFullFare, "Enter Full Fare Class Codes"},
        {txtDaysCr, "Enter Days of credit"},
        {txtDefultNom, "Enter Default Nominal"},
        {txtBalanceDueFrom, "Enter Balance Due from"},
        {txtBalanceDueto, "Enter Balance due to"},
        {txtDefDeposit, "Enter Deposit Amount"},
        {txtDefultDepositPer, "Enter Deposit Percentage"}};
    for (const auto &[box, tip] : tips)
        box->setToolTip(QString::fromLatin1(tip));
    for (QLineEdit *b : {txtATOLNo, txtIATACode, txtDinersCode})
        b->setMaxLength(40);
    txtFullFare->setMaxLength(60);

    captionAt(s, "lblTypeEdit", 3200, 120 + Row * 3, 800, QStringLiteral(" Type"));
    txtType = textBoxAt(s, "txtType", 4000, 120 + Row * 3, 2000,
                        QStringLiteral("Enter the Product Type"));
    txtType->setMaxLength(100);
    cmdH2Type = pickButton(s, "cmdH2Type", 6050, 120 + Row * 3);
    txtPmCode = textBoxAt(s, "txtPmCode", 6050, 120 + Row * 2, 300);
    // Carries the product code that belongs to the name in txtType; cmdAdd_Click copies it into
    // the hidden column of the grid.
    txtPmCode->hide();
    captionAt(s, "lblDefultComm", 3200, 120 + Row * 4, 800, QStringLiteral("Comm.%"));
    txtDefultComm = textBoxAt(s, "txtDefultComm", 4000, 120 + Row * 4, 900,
                              QStringLiteral("Enter Commission Percentage"));
    // The empty first entry stands for no choice and is what the resets to index 0 select.
    CmbCommOn = listAt(
        s, "CmbCommOn", 4950, 120 + Row * 4, 1100,
        {QString(), QStringLiteral("Purchase"), QStringLiteral("Gross"), QStringLiteral("Sales")});
    cmdAdd = core::namedChildAt<QPushButton>(s, QStringLiteral("cmdAdd"), 6100, 120 + Row * 4, 330,
                                             315, QStringLiteral("V"));
    GrdType = core::namedChildAt<QTableWidget>(s, QStringLiteral("GrdType"), 3200, 120 + Row * 5,
                                               6400, 3200);
    // Columns 0 to 2 show type, commission and basis; column 3 is hidden and keeps the product
    // code, so that a row can be saved or taken back into the boxes with its code.
    GrdType->setColumnCount(4);
    GrdType->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdType->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdType->verticalHeader()->hide();
    GrdType->setColumnHidden(3, true);
    // Needs the column count set above, since QTableWidget puts header labels only on columns that
    // exist.
    clearTypeGrid();
    STab->addTab(terms, QStringLiteral("&Other Details. . . "));
}

// Adds the tabs with index 2 (Activity), 3 (Graph) and 4 (Memo) after the two built before.
// tabChanged, FRecordTransactionSummary and activationMode test these numbers, so a tab added or
// moved here has to be followed there.
void FRecord::buildOtherTabs() {
    activity = new AccountActivityPanel(AccountActivityPanel::Owner::PartyRecord);
    STab->addTab(activity, QStringLiteral("Activity"));
    STab->addTab(monthlyChartTab(MSChart1), QStringLiteral("Graph"));
    auto *memo = new QWidget;
    auto *memoLayout = new QVBoxLayout(memo);
    rtbMemo = core::namedChild<QTextEdit>(memo, QStringLiteral("rtbMemo"));
    // The memo is saved with toPlainText, so formatting in pasted text would be lost at the save;
    // refusing rich text shows the user from the start what will be kept.
    rtbMemo->setAcceptRichText(false);
    memoLayout->addWidget(rtbMemo);
    STab->addTab(memo, QStringLiteral("Memo"));
}

// Places the buttons at 6850, below the tab widget that ends at 60 + 6700 = 6760. There are two
// sets for the same four actions: the "cmd" set has Alt shortcuts through its captions, and the
// tab steps enable and disable just BtnBack and BtnNext.
void FRecord::buildButtons() {
    const auto button = [this](const char *name, qint64 left, qint64 top, const QString &caption,
                               const QString &tip) {
        auto *b = core::namedChildAt<QPushButton>(this, QString::fromLatin1(name), left, top, 1000,
                                                  400, caption);
        b->setToolTip(tip);
        return b;
    };
    BtnBack = button("BtnBack", 5700, 6850, QStringLiteral("<<"),
                     QStringLiteral("Back --> Move Backward"));
    BtnNext = button("BtnNext", 6800, 6850, QStringLiteral(">>"),
                     QStringLiteral("Next --> Move Forward"));
    BtnFinish = button("BtnFinish", 7900, 6850, QStringLiteral("Finish"), QStringLiteral("Finish"));
    BtnCancel = button("BtnCancel", 9000, 6850, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    cmdBack = button("cmdBack", 120, 6850, QStringLiteral("&Back"), {});
    cmdNext = button("cmdNext", 1220, 6850, QStringLiteral("&Next"), {});
    cmdFinish = button("cmdFinish", 2320, 6850, QStringLiteral("&Finish"), {});
    cmdCancel = button("cmdCancel", 3420, 6850, QStringLiteral("&Cancel"), {});
}

// Runs once, after the build methods, because it connects widgets they create. The connections
// react to values set by the program as well as by the user, except where a signal such as
// activated or clicked limits them, and the show methods rely on that difference.
void FRecord::connectHandlers() {
    const auto click = [this](QPushButton *b, void (FRecord::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click(BtnBack, &FRecord::BtnBack_Click);
    click(cmdBack, &FRecord::BtnBack_Click);
    click(BtnNext, &FRecord::BtnNext_Click);
    click(cmdNext, &FRecord::BtnNext_Click);
    click(BtnFinish, &FRecord::BtnFinish_Click);
    click(cmdFinish, &FRecord::BtnFinish_Click);
    click(BtnCancel, &FRecord::BtnCancel_Click);
    click(cmdCancel, &FRecord::BtnCancel_Click);
    click(cmdCountry, &FRecord::cmdCountry_Click);
    click(cmdH2Area, &FRecord::cmdH2Area_Click);
    click(cmdH2Type, &FRecord::cmdH2Type_Click);
    click(cmdAdd, &FRecord::cmdAdd_Click);
    // The number is the same as the button's "Index" property and picks the lookup in
    // cmdH2Grd_Click: 0 the account group, 1 the account for cheques paid, 3 the one for cheques
    // received.
    for (auto [b, i] : {std::pair{cmdH2Grd0, 0}, std::pair{cmdH2Grd1, 1}, std::pair{cmdH2Grd3, 3}})
        connect(b, &QPushButton::clicked, this, [this, i = i] { cmdH2Grd_Click(i); });
    // The menu form is looked up at each click and not kept, so no pointer to it can go stale.
    // ShowPopup is called by name, and without a registered frmSubMenu the button does nothing.
    const auto popup = [this](QPushButton *b, const QString &menu) {
        connect(b, &QPushButton::clicked, this, [menu] {
            auto &forms = core::FormRegistry::instance();
            if (forms.isRegistered(QStringLiteral("frmSubMenu")))
                if (QWidget *f = forms.form(QStringLiteral("frmSubMenu")))
                    QMetaObject::invokeMethod(f, "ShowPopup", Q_ARG(QString, menu));
        });
    };
    popup(CmdPhone, QStringLiteral("mnuFRecordPhone"));
    popup(CmdEmail, QStringLiteral("mnuFRecordEmail"));
    // Commanding a chart type is all the credit-card button does.
    connect(Command1, &QPushButton::clicked, this, [this] { MSChart1->update(); });
    connect(GrdType, &QTableWidget::cellDoubleClicked, this, [this] { GrdType_DblClick(); });
    // activated is sent for a choice by the user and not for setCurrentIndex, so code that selects
    // an entry has to call fuAddress itself, as showParty and CleareText do.
    connect(cmbType, &QComboBox::activated, this, [this] {
        if (cmbType->currentText() == BusinessAddress)
            fuAddress(QStringLiteral("B"));
        else if (cmbType->currentText() == PostalAddress)
            fuAddress(QStringLiteral("P"));
    });
    // Each change of the name rewrites the alias with its first ten characters: "Harbour Stores"
    // gives "Harbour St". Setting a name from code does so too, so a stored alias has to be
    // written after the name or it is lost.
    connect(txtName, &QLineEdit::textChanged, this,
            [this](const QString &t) { txtAlias->setText(t.left(10)); });
    // An account opens on one side only: an amount above 0 in one box clears the other. The
    // cleared box sends its own textChanged, but empty text is not above 0, so the two handlers
    // cannot chase each other.
    connect(txtDebit, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (above0(t))
            txtCredit->clear();
    });
    connect(txtCredit, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (above0(t))
            txtDebit->clear();
    });
    const std::pair<QLineEdit *, const char *> ticks[] = {
        {txtPhone, "mnuFRecordPhoneBusiness"}, {txtPhoneH, "mnuFRecordPhoneHome"},
        {txtPhoneM, "mnuFRecordPhoneMobile"},  {txtPhoneP, "mnuFRecordPhonePersonal"},
        {txtEmail, "mnuFRecordEmailBusiness"}, {txtEmailP, "mnuFRecordEmailPersonal"},
        {txtEmailO, "mnuFRecordEmailOther"}};
    // Follows the boxes rather than the load, so the ticks in the menu are right after typing,
    // clearing and showing a record alike.
    for (const auto &[box, entry] : ticks)
        connect(box, &QLineEdit::textChanged, this,
                [this, entry = QString::fromLatin1(entry)](const QString &t) {
                    tickMenuEntry(entry, t);
                });
    // Connected after the tabs were added, because QTabWidget already sends currentChanged when
    // the first tab goes in, and tabChanged uses the activity panel, which is created after that.
    connect(STab, &QTabWidget::currentChanged, this, [this](int i) { tabChanged(i); });
    // The panel's switch changes what the totals contain, so they are blanked and built again.
    // This applies to a loaded record with a name; a new one has no activity to sum.
    connect(activity, &AccountActivityPanel::openingToggled, this, [this] {
        if (recordCode_ > 0 && !txtName->text().isEmpty()) {
            activity->blankTotals();
            FRecordTransactionSummary(double(recordCode_), STab->currentIndex());
        }
    });
}

// Gives an empty text when there is no main window, which then matches none of the three modes, so
// bankMode() is false.
QString FRecord::panelText() const {
    return rt().mainWindow ? rt().mainWindow->panelText(4) : QString();
}

bool FRecord::bankMode() const {
    return panelText() == Bank;
}

// Marks a phone or mail entry of the popup menu when its box holds more than blanks, so the user
// sees which of the stacked boxes are filled without opening each.
void FRecord::tickMenuEntry(const QString &entry, const QString &text) {
    auto &forms = core::FormRegistry::instance();
    if (!forms.isRegistered(QStringLiteral("frmSubMenu")))
        return;
    if (auto *menus =
            qobject_cast<core::forms::frmSubMenu *>(forms.form(QStringLiteral("frmSubMenu"))))
        if (QAction *a = menus->entry(entry))
            a->setChecked(!text.trimmed().isEmpty());
}

// ---- Modes ----

void FRecord::fnSetUpMode() {
    // Puts the form into the party layout first and then changes it for a bank, so each widget
    // that differs gets a defined state. The constructor calls it before anything is loaded, since
    // CleareText empties the account boxes.
    setWindowTitle(panelText());
    // Hidden until the group box gets the focus in bank mode; a customer or supplier has its group
    // filled in by fillFixedGroup instead of picked.
    cmdH2Grd0->hide();
    FmeBank->hide();
    fmeAdditional->show();
    txtAlias->setEnabled(true);
    FmeBankDetails->hide();
    CleareText();
    selectItem(cmbType, BusinessAddress);
    // A bank has no alias, opening balance group or area lookup here, but shows bank details and
    // the two cheque accounts. The balance boxes stay filled and are saved although their group is
    // hidden.
    if (bankMode()) {
        FmeBank->show();
        fmeAdditional->hide();
        txtAlias->setEnabled(false);
        fmeOpening->hide();
        FmeBankDetails->show();
        cmdH2Area->hide();
    } else {
        fmeOpening->show();
    }
    // Repeats the state CleareText leaves: with automatic codes the proposed code cannot be
    // edited, otherwise the user types one.
    TxtCode->setReadOnly(rt().vbAutoCode);
}

// Fits the form to the mode each time its window becomes active, and once at the end of the
// constructor. The mode comes from the main window's panel, which is shared with other forms, so
// it is read again here instead of being remembered.
void FRecord::activationMode() {
    activity->hideVoucherFrame();
    if (STab->currentIndex() < 2) {
        BtnNext->setEnabled(true);
        BtnBack->setEnabled(false);
    }
    const QString mode = panelText();
    if (mode == Customer) {
        FrmCustomer->show();
        FrmSupplier->hide();
    } else if (mode == Supplier) {
        FrmCustomer->hide();
        FrmSupplier->show();
    } else if (mode == Bank) {
        // A bank has no terms tab. It is hidden and not removed, so Activity, Graph and Memo keep
        // the numbers 2, 3 and 4; BtnNext_Click and BtnBack_Click step over the hidden one.
        STab->setTabVisible(1, false);
        lblPhone->setText(QStringLiteral("Phone"));
        lblEmail->setText(QStringLiteral("Email"));
        for (QWidget *w : std::initializer_list<QWidget *>{CmdPhone, CmdEmail, cmbType, lblType})
            w->hide();
        // cmbType is hidden for a bank, so the user could not switch back from the postal boxes;
        // bankBoxes reads the business ones.
        fuAddress(QStringLiteral("B"));
    }
}

// ---- Clearing and loading ----

void FRecord::clearTypeGrid() {
    // Empties the grid and brings it back to nine rows, which also drops rows that a longer
    // commission list had added. The caller resets mNextTypeRow, the counter that goes with the
    // grid.
    GrdType->clearContents();
    GrdType->setRowCount(9);
    GrdType->setHorizontalHeaderLabels(
        {QStringLiteral("Type                                       "),
         QStringLiteral("Commission            "), QStringLiteral("Default                  "),
         QString()});
}

// Empties the account boxes and, with automatic codes, proposes the next code for the mode. The
// terms and bank detail boxes are not in its list, so the constructor and resetForNew run
// ClearAllTextBoxes before it. It leaves recordCode_ and copy_ alone; forgetting the record is the
// work of resetForNew.
void FRecord::CleareText() {
    // The counter starts at 1, not 0: it is the number of the next free grid row, and the row
    // index is one less.
    mNextTypeRow = 1;
    activity->hideVoucherFrame();
    for (QLineEdit *b :
         {txtName,        TxtCode,         txtAccountName, txtAccountCode,  txtAlias,
          txtAddress1,    txtAddress2,     txtAddress3,    txtAddress4,     txtArea,
          txtPRTYPOSTALB, txtPRTYCOUNTRYB, txtAddress1P,   txtAddress2P,    txtAddress3P,
          txtAddress4P,   txtAreaP,        txtPRTYPOSTALP, txtPRTYCOUNTRYP, txtAreaCode,
          txtEmail,       txtEmailP,       txtEmailO,      txtPhone,        txtPhoneH,
          txtPhoneM,      txtPhoneP,       txtFax,         txtDlno1,        txtDlno2,
          txtCredit,      txtDebit,        txtITNo,        txtVATNo})
        b->clear();
    cmbType->setCurrentIndex(0);
    // Called by hand because setCurrentIndex above does not send activated.
    fuAddress(QStringLiteral("B"));
    // The business phone and mail on top of their stacks, whichever the last record showed.
    showPhoneBox(QStringLiteral("B"), {txtPhone, txtPhoneH, txtPhoneM, txtPhoneP}, lblPhone, false);
    showMailBox(QStringLiteral("B"), {txtEmail, txtEmailP, txtEmailO}, lblEmail, false);
    // The two calls above were given the labels to caption for the business kind; a bank has one
    // phone and one mail, so its plain captions are put back.
    if (bankMode()) {
        lblPhone->setText(QStringLiteral("Phone"));
        lblEmail->setText(QStringLiteral("Email"));
    }
    cmbMode->setCurrentIndex(-1);
    CmbSuppPayment->setCurrentIndex(-1);
    clearTypeGrid();
    CmbCommOn->setCurrentIndex(0);
    selectItem(txtSelfBilling, QStringLiteral("No"));
    // Opens the box for typing; this is also the final state when codes are not automatic, since
    // the method then returns just below.
    TxtCode->setReadOnly(false);
    if (!rt().vbAutoCode)
        return;
    const QString mode = panelText();
    // A failed read shows its message and leaves the code box empty, and the form goes on. Without
    // one of the three modes proposed stays 0, and 0 is not written into the box.
    core::runGuarded(
        this,
        [&] {
            const core::YearContext year = core::YearContext::fromRunTime();
            qint64 proposed = 0;
            if (mode == Customer)
                proposed = proposedPartyCode(rt().voConData, year, PartyKind::Customer);
            else if (mode == Supplier)
                proposed = proposedPartyCode(rt().voConData, year, PartyKind::Supplier);
            else if (mode == Bank)
                proposed = proposedBankCode(rt().voConData, year);
            if (proposed > 0)
                TxtCode->setText(QString::number(proposed));
        },
        {}, platform::Icon::Critical);
    // Set after the guarded read and whatever its result, so an automatic code cannot be typed
    // over.
    TxtCode->setReadOnly(true);
    fuAddress(QStringLiteral("B"));
}

bool FRecord::mayOpenStoredRecord() const {
    // The right of the kind's list in the account explorer, whoever opens the record: the
    // explorer, a folder's client profile, a drill-down.
    const QString mode = panelText();
    // Each kind asks for its own right, "02" for customers, "03" for suppliers and "05" for banks;
    // LoadRecord and the constructor test it before a stored record is read.
    const char *right = mode == Customer   ? "02"
                        : mode == Supplier ? "03"
                        : mode == Bank     ? "05"
                                           : nullptr;
    return !right || core::CheckUserRights(QString::fromLatin1(right));
}

// Lets other code load a record into a form that is already open. The code arrives as a double and
// its fraction is dropped by qint64. When the right is refused, the form keeps what it shows.
void FRecord::LoadRecord(double code) {
    if (!mayOpenStoredRecord())
        return;
    // Has to come before the two settings below, because resetForNew sets vnRecordCode to 0 and
    // vbEditRecord to false. It also brings mNextTypeRow back to 1, which showParty needs to fill
    // the grid from the top.
    resetForNew();
    rt().vnRecordCode = qint64(code);
    rt().vbEditRecord = true;
    if (bankMode())
        fnSelectBankRecord();
    else
        fnSelectRecord();
    mbFormEmpty = false;
}

void FRecord::SelectFirstTab() {
    STab->setCurrentIndex(0);
}

// Shows when and by whom the record was last changed. An invalid date gives an empty label, and so
// does a user id of 0 or less or one without a name, so no name from the previous record is left
// standing.
void FRecord::showLastChange(const QDate &date, qint64 uid, const QString &caption) {
    lab15->setText(caption);
    lblLDate->setText(date.isValid() ? platform::dates::toDisplay(date) : QString());
    labUserName->clear();
    if (uid <= 0)
        return;
    // User names are read from voConSystem and not from the company data connection. A failure
    // costs just the name; the record stays shown.
    core::runGuarded(
        this,
        [&] {
            const QString user = userName(rt().voConSystem, uid);
            if (!user.isEmpty())
                labUserName->setText(QStringLiteral("User Name    :        ") + user);
        },
        {}, platform::Icon::Critical);
}

// Loads the customer or supplier rt().vnRecordCode; 0 means none was asked for. When the read
// fails or finds no row, showParty is not called and the boxes stay as the caller left them.
void FRecord::fnSelectRecord() {
    labUserName->clear();
    mOpeningVrNo = 0;
    const qint64 code = rt().vnRecordCode;
    if (code == 0)
        return;
    std::optional<Party> p;
    if (!core::runGuarded(
            this,
            [&] {
                const core::YearContext year = core::YearContext::fromRunTime();
                // The copy is taken before the values. If someone changes the record between the
                // two reads, the copy is the older one and the later save is refused; the other
                // order would let the save replace a change that was never on the screen.
                copy_ = partyCopy(rt().voConData, year, code);
                p = readParty(rt().voConData, year, code);
            },
            {}, platform::Icon::Critical))
        return;
    if (p)
        showParty(*p);
}

// Pairs each box with its field for both directions: showParty writes text into boxes and
// partyEntry writes boxes into text. The pointers lead into e, so e must outlive the result. Code
// and name stand before alias on purpose: setting the name rewrites the alias, and the stored
// alias then replaces it. A new party field needs a line here to be both shown and saved.
FRecord::TextBoxes FRecord::partyBoxes(PartyEntry &e) const {
    return {{TxtCode, &e.code},
            {txtName, &e.name},
            {txtAlias, &e.alias},
            {txtAddress1, &e.business.line1},
            {txtAddress2, &e.business.line2},
            {txtAddress3, &e.business.line3},
            {txtAddress4, &e.business.city},
            {txtArea, &e.business.area},
            {txtPRTYPOSTALB, &e.business.postal},
            {txtPRTYCOUNTRYB, &e.business.country},
            {txtAddress1P, &e.postal.line1},
            {txtAddress2P, &e.postal.line2},
            {txtAddress3P, &e.postal.line3},
            {txtAddress4P, &e.postal.city},
            {txtAreaP, &e.postal.area},
            {txtPRTYPOSTALP, &e.postal.postal},
            {txtPRTYCOUNTRYP, &e.postal.country},
            {txtAreaCode, &e.areaCode},
            {txtPhone, &e.phone},
            {txtPhoneH, &e.phoneHome},
            {txtPhoneM, &e.phoneMobile},
            {txtPhoneP, &e.phonePersonal},
            {txtEmail, &e.email},
            {txtEmailP, &e.emailPersonal},
            {txtEmailO, &e.emailOther},
            {txtFax, &e.fax},
            {txtDlno1, &e.licence1},
            {txtDlno2, &e.licence2},
            {txtITNo, &e.itNo},
            {txtVATNo, &e.vatNo}};
}

// The customer's text boxes for both directions, like partyBoxes. cmbMode is a list and not in
// this table, so showParty and partyEntry treat it separately.
FRecord::TextBoxes FRecord::customerBoxes(CustomerTerms &c) const {
    return {{txtCCOnly, &c.ccOnly},
            {txtDays, &c.days},
            {txtCreditlimit, &c.creditLimit},
            {txtCurrentDebt, &c.currentDebt},
            {txtDirectDebit, &c.directDebit},
            {txtExceeded, &c.stopIfExceeded},
            {txtWalkInCust, &c.walkIn},
            {txtIbankHand, &c.ibankHandoff},
            {txtAtol, &c.atol},
            {txtDiscount, &c.discount},
            {txtStatement, &c.statements},
            {txtPurOrder, &c.purchaseOrder},
            {txtCostCentre, &c.costCentre},
            {txtStartYear, &c.startYear},
            {txtCharge1, &c.charge1},
            {txtCharge2, &c.charge2},
            {txtCharge3, &c.charge3},
            {txtRebatInv, &c.rebate},
            {txtCosolidInv, &c.consolidated}};
}

// The supplier's counterpart of customerBoxes. The self-billing and payment lists are left out for
// the same reason, and the commission rows go through the grid.
FRecord::TextBoxes FRecord::supplierBoxes(SupplierTerms &s) const {
    return {{txtATOLNo, &s.atolNo},
            {txtAgentATOL, &s.agentAtol},
            {txtAgentAcNo, &s.agencyNo},
            {txtIATACode, &s.iataCode},
            {txtCommUBTax, &s.commUbTax},
            {txtCommYQTax, &s.commYqTax},
            {txtDinersCode, &s.dinersCode},
            {txtPreferred, &s.preferred},
            {txtAcDocument, &s.acDocument},
            {txtPayGross, &s.payGross},
            {txtFullFare, &s.fullFare},
            {txtDefultDepositPer, &s.depositPercent},
            {txtDefDeposit, &s.deposit},
            {txtBalanceDueto, &s.balanceDueTo},
            {txtBalanceDueFrom, &s.balanceDueFrom},
            {txtDefultNom, &s.defaultNominal},
            {txtDaysCr, &s.daysCredit}};
}

void FRecord::showParty(const Party &p) {
    // The form keeps its own account: another record form may set vnRecordCode meanwhile.
    recordCode_ = p.code;
    // A working copy, because the box tables take a modifiable entry while p is const.
    PartyEntry e = p.entry;
    for (const auto &[box, text] : partyBoxes(e))
        box->setText(*text);
    // Selecting the entry does not switch the boxes, so fuAddress follows. An active address other
    // than the business one, an empty one included, shows the postal boxes.
    selectItem(cmbType, e.activeAddress);
    fuAddress(e.activeAddress == BusinessAddress ? QStringLiteral("B") : QStringLiteral("P"));
    rtbMemo->setPlainText(e.memo);
    showLastChange(p.lastUpdate, p.uid, QStringLiteral("Last Modified : "));
    if (e.kind == PartyKind::Customer) {
        CustomerTerms &c = e.customer;
        // A stored position beyond the list shows as no choice: with five entries, 4 selects
        // "E-Days before Travel" and 5 gives -1.
        cmbMode->setCurrentIndex(c.mode < cmbMode->count() ? c.mode : -1);
        for (const auto &[box, text] : customerBoxes(c))
            box->setText(*text);
    } else {
        SupplierTerms &s = e.supplier;
        for (const auto &[box, text] : supplierBoxes(s))
            box->setText(*text);
        // A stored value outside "No" and "Yes" is added to the list, so that it can be shown and
        // a save returns it as it was instead of an empty text.
        if (txtSelfBilling->findText(s.selfBilling) < 0)
            txtSelfBilling->addItem(s.selfBilling);
        selectItem(txtSelfBilling, s.selfBilling);
        CmbSuppPayment->setCurrentIndex(s.paymentTerm < CmbSuppPayment->count() ? s.paymentTerm
                                                                                : -1);
        // Appends from mNextTypeRow, so the grid must have been cleared before. With the counter
        // at 10 and nine rows, the grid grows to ten and the row goes to index 9; afterwards the
        // counter stands at the next free row, where cmdAdd_Click goes on.
        for (const CommissionRow &r : e.commissions) {
            if (mNextTypeRow > GrdType->rowCount())
                GrdType->setRowCount(mNextTypeRow);
            const int row = mNextTypeRow - 1;
            const QString cells[] = {r.type, r.commission, r.on, r.productCode};
            for (int c = 0; c < 4; ++c)
                GrdType->setItem(row, c, new QTableWidgetItem(cells[c]));
            ++mNextTypeRow;
        }
    }
    // Whichever amount is above 0 clears the opposite box through textChanged. A debit of 100 with
    // a credit of 0 keeps both texts, since a 0 clears nothing.
    txtDebit->setText(e.debit);
    txtCredit->setText(e.credit);
    mOpeningVrNo = p.openingVoucher;
    txtAccountName->setText(p.groupName);
    txtAccountCode->setText(e.groupCode);
    mbFormEmpty = false;
}

// Bank counterpart of fnSelectRecord, with the same order of copy and values and the same outcome
// when nothing is found.
void FRecord::fnSelectBankRecord() {
    const qint64 code = rt().vnRecordCode;
    if (code == 0)
        return;
    std::optional<BankAccount> b;
    if (!core::runGuarded(
            this,
            [&] {
                const core::YearContext year = core::YearContext::fromRunTime();
                copy_ = bankAccountCopy(rt().voConData, year, code);
                b = readBankAccount(rt().voConData, year, code);
            },
            {}, platform::Icon::Critical))
        return;
    if (b)
        showBank(*b);
}

// Pairs boxes and fields for showBank and bankEntry, under the same rules as partyBoxes. A bank
// uses the business address, phone and mail boxes. Code, name, group and balances are not in the
// table and are handled by the two callers, as is the id of the cheque-paid account.
FRecord::TextBoxes FRecord::bankBoxes(BankEntry &e) const {
    return {{txtAddress1, &e.address1},
            {txtAddress2, &e.address2},
            {txtAddress3, &e.address3},
            {txtAddress4, &e.address4},
            {txtArea, &e.area},
            {txtEmail, &e.email},
            {txtFax, &e.fax},
            {txtPhone, &e.phone},
            {txtPRTYPOSTALB, &e.postal},
            {txtPRTYCOUNTRYB, &e.country},
            {txtReconcilAccId, &e.receivedAccount},
            {txtBankSortCode, &e.sortCode},
            {txtBankAcNo, &e.accountNo},
            {txtBankMinBalance, &e.minBalance},
            {txtBankName, &e.bankName},
            {txtBankAccountName, &e.accountName},
            {txtBankIban, &e.iban},
            {txtBankSwiftbic, &e.swift},
            {txtReconcilAccName, &e.receivedName},
            {txtBNKREPAIDCCODE, &e.paidName}};
}

// Fills the form from a bank account. recordCode_ is set here, and from then on the form counts as
// an edit.
void FRecord::showBank(const BankAccount &b) {
    recordCode_ = b.code;
    BankEntry e = b.entry;
    TxtCode->setText(e.code);
    txtName->setText(e.name);
    txtAccountName->setText(b.groupName);
    // Setting the name above has just put its first ten characters here; a bank has no alias, so
    // the box is emptied after it.
    txtAlias->clear();
    txtAccountCode->setText(e.groupCode);
    for (const auto &[box, text] : bankBoxes(e))
        box->setText(*text);
    // The box shows the account's name, so the id travels in this property. bankEntry reads it
    // back, and Delete in the box sets it to "0".
    txtBNKREPAIDCCODE->setProperty("Tag", e.paidAccount);
    FmeBank->show();
    fmeOpening->hide();
    FmeBankDetails->show();
    showLastChange(b.lastUpdate, b.uid, QStringLiteral("Last Modified :"));
    // Filled although the group is hidden: bankEntry sends both amounts back, so leaving them
    // empty would change the balance at the next save.
    txtDebit->setText(e.debit);
    txtCredit->setText(e.credit);
    mbFormEmpty = false;
}

// ---- Phones, mails, addresses ----

void FRecord::fuPhones(const QString &kind) {
    // Brings the phone box of the given kind to the front, with its caption; the order of the
    // boxes, business, home, mobile, personal, must stay the same as in CleareText.
    showPhoneBox(kind, {txtPhone, txtPhoneH, txtPhoneM, txtPhoneP}, lblPhone);
}

void FRecord::fuEmails(const QString &kind) {
    showMailBox(kind, {txtEmail, txtEmailP, txtEmailO}, lblEmail);
}

// Shows one of the two address sets, "B" for business and "P" for postal. The lists must name
// matching fields in the same order.
void FRecord::fuAddress(const QString &kind) {
    showAddressBoxes(kind,
                     {txtAddress1, txtAddress2, txtAddress3, txtAddress4, txtArea, txtPRTYPOSTALB,
                      txtPRTYCOUNTRYB},
                     {txtAddress1P, txtAddress2P, txtAddress3P, txtAddress4P, txtAreaP,
                      txtPRTYPOSTALP, txtPRTYCOUNTRYP});
}

// ---- Gathering ----

PartyEntry FRecord::partyEntry() const {
    // Gathers the form into an entry without checking it. Customer and supplier terms are both
    // read whatever the kind is, so the receiving code has to use the part that fits e.kind.
    PartyEntry e;
    e.kind = panelText() == Customer ? PartyKind::Customer : PartyKind::Supplier;
    for (const auto &[box, text] : partyBoxes(e))
        *text = box->text();
    for (const auto &[box, text] : customerBoxes(e.customer))
        *text = box->text();
    for (const auto &[box, text] : supplierBoxes(e.supplier))
        *text = box->text();
    e.groupCode = txtAccountCode->text();
    e.activeAddress = cmbType->currentText();
    e.memo = rtbMemo->toPlainText();
    e.debit = txtDebit->text();
    e.credit = txtCredit->text();
    // -1, no choice, is passed on as it is.
    e.customer.mode = cmbMode->currentIndex();
    e.supplier.selfBilling = txtSelfBilling->currentText();
    e.supplier.paymentTerm = CmbSuppPayment->currentIndex();
    const auto cell = [this](int row, int column) {
        const QTableWidgetItem *item = GrdType->item(row, column);
        return item ? item->text() : QString();
    };
    // Takes every grid row, the empty ones too: a grid with two commissions still gives nine
    // entries, seven of them blank. A cell never filled has no item, and cell turns that into an
    // empty text.
    for (int row = 0; row < GrdType->rowCount(); ++row)
        e.commissions.push_back({cell(row, 0), cell(row, 1), cell(row, 2), cell(row, 3)});
    return e;
}

// Gathers the bank boxes. The edit flag comes from recordCode_, so the entry itself says whether
// it changes an account or adds one, and both the check and the saves use it.
BankEntry FRecord::bankEntry() const {
    BankEntry e;
    e.recordCode = recordCode_;
    e.editing = recordCode_ > 0;
    e.code = TxtCode->text();
    e.name = txtName->text();
    e.groupCode = txtAccountCode->text();
    for (const auto &[box, text] : bankBoxes(e))
        *text = box->text();
    // Hidden in bank mode, and checked all the same.
    e.emailPersonal = txtEmailP->text();
    e.emailOther = txtEmailO->text();
    e.paidAccount = txtBNKREPAIDCCODE->property("Tag").toString();
    e.debit = txtDebit->text();
    e.credit = txtCredit->text();
    return e;
}

// ---- Saves ----

bool FRecord::saveFailed(const platform::UserError &e) {
    // Shows why a save was refused and returns false, so that a save method can end with this call
    // and BtnFinish_Click leaves the form as the user typed it.
    Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                   platform::Icon::Critical, this);
    return false;
}

// Adds a customer or supplier. The kind comes from mPartyType, which BtnFinish_Click sets just
// before, and replaces the one partyEntry derived. A UserError is shown here and gives false,
// while the DbError clause in front passes database errors on to the handler in BtnFinish_Click.
bool FRecord::fnAddNewCustomers() {
    const core::RunTimeState &s = rt();
    PartyEntry e = partyEntry();
    e.kind = PartyKind(mPartyType);
    qint64 code = 0;
    try {
        code = addParty(s.voConData, core::YearContext::fromRunTime(), e, s.viUID,
                        QDate::currentDate());
    } catch (const platform::DbError &) {
        throw;
    } catch (const platform::UserError &err) {
        return saveFailed(err);
    }
    const QString mode = panelText();
    // An open list of the same kind is told of the new record by name and code. Both the flag and
    // the loaded form are needed, so without the list the save is complete all the same.
    if ((s.vbCustomerListOpen && mode == Customer) || (s.vbSupplierListOpen && mode == Supplier))
        if (QWidget *list = core::FormRegistry::instance().loadedForm(QStringLiteral("FList")))
            core::callMember(list, QStringLiteral("ActivateNewRecord"), {mode, double(code)});
    return true;
}

// Saves a changed customer or supplier under recordCode_, with the kind and the error paths of
// fnAddNewCustomers.
bool FRecord::fnUpdateCustomers() {
    const core::RunTimeState &s = rt();
    PartyEntry e = partyEntry();
    e.kind = PartyKind(mPartyType);
    try {
        // The update runs inside saveUnchanged, which compares the stored rows with copy_; if
        // another user has changed them since the load, nothing is overwritten. copy_ is not
        // renewed afterwards, so a further edit needs the record loaded again.
        platform::saveUnchanged(s.voConData, copy_, [&] {
            updateParty(s.voConData, core::YearContext::fromRunTime(), recordCode_, e, s.viUID,
                        QDate::currentDate());
        });
    } catch (const platform::DbError &) {
        throw;
    } catch (const platform::UserError &err) {
        return saveFailed(err);
    }
    mOpeningVrNo = 0;
    return true;
}

// Adds a bank account and tells an open bank list, in the manner of fnAddNewCustomers.
bool FRecord::fnAddNewBank() {
    const core::RunTimeState &s = rt();
    qint64 code = 0;
    try {
        code = addBankAccount(s.voConData, core::YearContext::fromRunTime(), bankEntry(), s.viUID,
                              QDate::currentDate());
    } catch (const platform::DbError &) {
        throw;
    } catch (const platform::UserError &err) {
        return saveFailed(err);
    }
    // From here the form belongs to the stored account, until resetForNew sets the code back to 0.
    recordCode_ = code;
    if (s.vbBankListOpen && panelText() == Bank)
        if (QWidget *list = core::FormRegistry::instance().loadedForm(QStringLiteral("FList")))
            core::callMember(list, QStringLiteral("ActivateNewRecord"),
                             {panelText(), double(code)});
    return true;
}

// Changes a bank account if its rows still equal copy_. bankEntry carries the record code, so no
// separate code is passed as for a party.
bool FRecord::fnUpdateBank() {
    const core::RunTimeState &s = rt();
    try {
        platform::saveUnchanged(s.voConData, copy_, [&] {
            updateBankAccount(s.voConData, core::YearContext::fromRunTime(), bankEntry(), s.viUID,
                              QDate::currentDate());
        });
    } catch (const platform::DbError &) {
        throw;
    } catch (const platform::UserError &err) {
        return saveFailed(err);
    }
    return true;
}

// Tells why the entry cannot be saved and leads to the box concerned. An empty title falls back to
// the program's.
void FRecord::showRefusal(const RecordRefusal &r) {
    Messages::inform(r.message, r.title.isEmpty() ? core::programTitle() : r.title, this);
    // The mail boxes are stacked, so the one at fault may be hidden; fuEmails brings it forward.
    // Other boxes are found by object name, and a name that matches no child moves nothing.
    if (!r.emailKind.isEmpty())
        fuEmails(r.emailKind);
    else if (auto *w = findChild<QWidget *>(r.focus))
        w->setFocus();
}

// The save runs in this order: rights, checks, the save method for mode and kind of change, a
// message, then the form is emptied or closed. A refusal or an error on the way leaves the boxes
// as they are, so the user can correct them.
void FRecord::BtnFinish_Click() {
    const QString mode = panelText();
    // Taken from the form's own recordCode_ and not from rt().vbEditRecord, which other forms can
    // change while this one is open.
    const bool edit = recordCode_ > 0;
    if (mode == Customer || mode == Supplier) {
        // The last digit separates adding from changing: a new customer needs "02.02.01", a
        // changed supplier "03.02.02".
        const QString prefix =
            mode == Customer ? QStringLiteral("02.02.0") : QStringLiteral("03.02.0");
        if (!core::CheckUserRights(prefix + (edit ? QLatin1Char('2') : QLatin1Char('1'))))
            return;
    } else {
        // A bank needs two rights, for example "05.02.02" and "05.03.02" for a change; the second
        // is asked for only when the first is granted.
        if (!core::CheckUserRights(edit ? QStringLiteral("05.02.02")
                                        : QStringLiteral("05.02.01")) ||
            !core::CheckUserRights(edit ? QStringLiteral("05.03.02") : QStringLiteral("05.03.01")))
            return;
    }
    bool saved = false;
    try {
        const platform::Db &db = rt().voConData;
        // The checks read the database, so they stand inside the try. The record's own code is
        // passed for an edit and nothing for a new one, which lets checkParty tell the record
        // itself from others.
        const std::optional<RecordRefusal> refusal =
            bankMode() ? checkBankAccount(db, bankEntry())
                       : checkParty(db, partyEntry(),
                                    edit ? std::optional<qint64>(recordCode_) : std::nullopt,
                                    rt().vbExtCustomer && mode == Customer);
        if (refusal) {
            showRefusal(*refusal);
            return;
        }
        // Must be set before the save methods, which turn it into the party kind. A bank also gets
        // 1, but its methods do not read it.
        mPartyType = mode == Customer ? 0 : 1;
        if (edit) {
            if (mode == Bank)
                saved = fnUpdateBank();
            else if (mode == Customer || mode == Supplier)
                saved = fnUpdateCustomers();
        } else {
            if (mode == Bank)
                saved = fnAddNewBank();
            else if (mode == Customer || mode == Supplier)
                saved = fnAddNewCustomers();
        }
    } catch (const std::exception &e) {
        // Nothing was stored: every save is one transaction.
        const auto *user = dynamic_cast<const platform::UserError *>(&e);
        Messages::inform(QStringLiteral("Error Occured") +
                             (user ? QStringLiteral("\n") + user->message() : QString()),
                         QStringLiteral("Morvane"), this);
        return;
    }
    if (!saved)
        return;
    // Reached after a successful save. The wording follows the edit flag taken at the start,
    // because fnAddNewBank has changed recordCode_ by now.
    Messages::inform(edit ? QStringLiteral("Updated successfully")
                          : QStringLiteral("Added successfully"),
                     QStringLiteral("Morvane"), this);
    // If the open folder belongs to the party just changed, its address is rewritten and the form
    // closes, so the user is back in the folder. The codes are compared as numbers, so the way the
    // folder writes its code does not matter; a folder of another party takes the normal way
    // below.
    if (edit && mode != Bank && rt().vbFolderOpen) {
        if (QWidget *folder =
                core::FormRegistry::instance().loadedForm(QStringLiteral("FFolder"))) {
            const auto *party = folder->findChild<QWidget *>(QStringLiteral("txtPartyCode"));
            const std::optional<QString> text = party ? core::readControlText(party) : std::nullopt;
            if (text && wholeNumberOf(*text) == recordCode_) {
                rebuildFolderAddress();
                close();
                return;
            }
        }
    }
    // Makes BtnCancel_Click take its emptying branch and not the question about leaving, also
    // after a new record, for which the flag was still true. An open voucher frame is closed first
    // and takes up that call.
    mbFormEmpty = false;
    BtnCancel_Click();
}

// Writes the address from the boxes as they stand, so it has to run before the form is cleared or
// closed. Without the folder or its txtAddress box nothing happens.
void FRecord::rebuildFolderAddress() {
    QWidget *folder = core::FormRegistry::instance().loadedForm(QStringLiteral("FFolder"));
    if (!folder)
        return;
    if (auto *box = folder->findChild<QWidget *>(QStringLiteral("txtAddress")))
        core::writeControlText(box, folderAddress(partyEntry()), core::TextWrite::Strict);
}

// ---- Cancel and navigation ----

void FRecord::resetForNew() {
    // Turns the form back into an empty one for a new record. ClearAllTextBoxes comes before
    // CleareText, since the latter proposes a code that would otherwise be wiped. The stored copy
    // is dropped with the code, so that neither belongs to a record no longer shown.
    core::ClearAllTextBoxes(this);
    activity->clear();
    CleareText();
    MSChart1->setChart(core::ChartMonths{});
    for (QLabel *l : {lblLDate, lab15, labUserName})
        l->clear();
    activity->blankTotals();
    rtbMemo->clear();
    mbFormEmpty = true;
    mOpeningVrNo = 0;
    recordCode_ = 0;
    copy_ = {};
    // The shared state is reset too, or the next record form would open on the old record.
    // LoadRecord sets both values again after this method.
    rt().vnRecordCode = 0;
    rt().vbEditRecord = false;
    // Follows the reset of recordCode_: if the tab changes here, tabChanged sees 0 and builds no
    // summary for the record just left.
    STab->setCurrentIndex(0);
    txtName->setFocus();
    cmdH2Grd0->hide();
}

// Undoes one level at a time: an open voucher frame is closed, else a filled form is emptied
// without a question, else the user is asked whether to leave. From a loaded record with the frame
// open it takes three presses to reach that question.
void FRecord::BtnCancel_Click() {
    if (activity->voucherFrameVisible()) {
        activity->hideVoucherFrame();
        return;
    }
    if (!mbFormEmpty) {
        resetForNew();
        return;
    }
    if (Messages::yes(QStringLiteral("Are you sure you want to Exit this Form"),
                      QStringLiteral("Morvane"), this))
        close();
}

// Goes one tab forward. On the last tab there is nowhere to go, so the press just switches the
// button off and Back on.
void FRecord::BtnNext_Click() {
    const int current = STab->currentIndex();
    if (current == STab->count() - 1) {
        BtnNext->setEnabled(false);
        BtnBack->setEnabled(true);
        return;
    }
    BtnNext->setEnabled(true);
    BtnBack->setEnabled(true);
    int next = current + 1;
    // Steps over a hidden tab. For a bank, tab 1 is hidden: from 0, next is 1, invisible, and 1 +
    // 1 is below the count of 5, so tab 2 opens.
    if (!STab->isTabVisible(next) && next + 1 < STab->count())
        ++next;
    STab->setCurrentIndex(next);
}

// Mirror of BtnNext_Click: the button goes off when pressed on tab 0, and a hidden tab is skipped,
// so a bank goes from 2 straight to 0.
void FRecord::BtnBack_Click() {
    BtnNext->setEnabled(true);
    const int current = STab->currentIndex();
    if (current == 0) {
        BtnBack->setEnabled(false);
        return;
    }
    int previous = current - 1;
    if (!STab->isTabVisible(previous) && previous > 0)
        --previous;
    STab->setCurrentIndex(previous);
    BtnBack->setEnabled(true);
}

// Runs for a change by click, by the step buttons and by code. It closes the voucher frame, puts
// the focus on the terms tab's first field and fills the tabs that read the database when they are
// opened, so loading a record does not wait for them.
void FRecord::tabChanged(int index) {
    activity->hideVoucherFrame();
    if (index == 1)
        (panelText() == Customer ? static_cast<QWidget *>(cmbMode) : txtATOLNo)->setFocus();
    // Needs a stored record and a name: a new record has code 0 and nothing to sum.
    const bool shown = recordCode_ > 0 && !txtName->text().isEmpty();
    if (shown && index == 4) {
        FRecordTransactionSummary(double(recordCode_), index);
        return;
    }
    if (shown && index >= 1 && index <= 3)
        FRecordTransactionSummary(double(recordCode_), index);
    if (index > 0) {
        BtnBack->setEnabled(true);
        BtnNext->setEnabled(true);
    }
    // The chart is read at each visit, for a new record too, with code 0.
    if (index == 3)
        SelectChart();
}

// Builds the activity summary for the terms tab (1) and the Activity tab (2); other tab numbers
// return at once, so callers may pass the current index untested. Tab 2 also needs a code above 0.
void FRecord::FRecordTransactionSummary(double code, int tab) {
    if (!(tab == 1 || (tab == 2 && code > 0)))
        return;
    const auto kind = activityKind(panelText());
    if (!kind)
        return;
    activity->buildSummary(*kind, qint64(code));
}

// Reads the monthly figures of this and the previous period and hands them to the chart. A mode
// without an activity kind leaves the chart as it is, and a failed read shows its message and
// changes nothing.
void FRecord::SelectChart() {
    const auto kind = activityKind(panelText());
    if (!kind)
        return;
    core::runGuarded(
        this,
        [&] {
            const MonthlyChart chart = readMonthlyChart(
                rt().voConData, core::YearContext::fromRunTime(), *kind, recordCode_);
            MSChart1->setChart(core::ChartMonths::of(chart.labels, chart.current, chart.previous));
        },
        {}, platform::Icon::Critical);
}

// ---- Lookups and the commission grid ----

void FRecord::fillFixedGroup() {
    // A customer or supplier belongs to a given group, so the form fills the hidden code and the
    // visible name instead of offering the lookup. Called when txtAccountName gets the focus.
    const QString mode = panelText();
    if (mode != Customer && mode != Supplier)
        return;
    cmdH2Grd0->hide();
    showPartyGroup(this, mode == Customer ? PartyKind::Customer : PartyKind::Supplier,
                   txtAccountCode, txtAccountName);
}

// Opens the lookup for one of the three pick buttons. The name passed at the end says where the
// choice goes: "SelectGRP" for the group, or the box for cheques received or paid.
void FRecord::cmdH2Grd_Click(int index) {
    QPushButton *button = index == 0 ? cmdH2Grd0 : index == 1 ? cmdH2Grd1 : cmdH2Grd3;
    // The list's position is given in twips, 15 to a pixel at 96 dpi. A button at y 40 that is 19
    // pixels high gives (40 + 19) * 15 + 2450 = 3335. y() counts from the button's group box, and
    // the added amount covers the rest.
    const qint64 top = qint64(button->y() + button->height()) * 15 + 2450;
    if (index == 0)
        lookup::showSubList(this, GroupPickSql, {}, GroupPickHeading, QStringLiteral("SelectGRP"),
                            top, 800);
    else
        lookup::showSubList(this, lookup::LookupQuery(ChequeAccountPickSql, {recordCode_}), {},
                            ChequeAccountPickHeading,
                            index == 3 ? QStringLiteral("txtReconcilAccId")
                                       : QStringLiteral("txtBNKREPAIDCCODE"),
                            top, 800);
}

void FRecord::cmdCountry_Click() {
    // Same conversion to twips as in cmdH2Grd_Click, measured from this button.
    const qint64 top = qint64(cmdCountry->y() + cmdCountry->height()) * 15 + 2450;
    lookup::showInvList(
        this,
        lookup::LookupQuery(QStringLiteral("SELECT Country, CID, CID, CID, CID FROM CNTRY100 ORDER "
                                           "BY Country")),
        QStringLiteral("<Country Name                                                 |<Country "
                       "ID                                |"),
        QStringLiteral("SelectCountry"), top, 800);
}

void FRecord::cmdH2Area_Click() {
    // With the button at y 140 and 19 pixels high, the list opens at (140 + 19) * 15 + 2450 = 4835
    // twips.
    const qint64 top = qint64(cmdH2Area->y() + cmdH2Area->height()) * 15 + 2450;
    lookup::showInvList(
        this,
        lookup::LookupQuery(QStringLiteral("SELECT AREANAME,AREACODE,AREACODE,AREACODE FROM "
                                           "QEL0002AREA")),
        QStringLiteral("<Area Name                                                        |<Code  "
                       "                        |"),
        QStringLiteral("SelectArea"), top, 800);
}

void FRecord::cmdH2Type_Click() {
    // Uses panel 6, not panel 4, so the form's mode is not disturbed. It is set before the lookup
    // opens.
    if (rt().mainWindow)
        rt().mainWindow->setPanelText(6, QStringLiteral("Product"));
    const qint64 top = qint64(cmdH2Type->y() + cmdH2Type->height()) * 15 + 4150;
    lookup::showSubList(
        this,
        lookup::LookupQuery(QStringLiteral(
            "SELECT QEL0004.PMNAME, ProductMaster.PMTYPE, QEL0004.PMCODE, QEL0004.PMCODE FROM "
            "QEL0004 INNER JOIN ProductMaster ON QEL0004.PMCODE = ProductMaster.PMCODE")),
        {},
        QStringLiteral("<Product Name                                                        |<Id "
                       "                         |"),
        QStringLiteral("SelectType"), top, 4100);
}

// Puts the product, its commission and the basis into the next free grid row and empties the boxes
// for another. Without a product name nothing is added. The row reaches the database when the
// whole record is saved.
void FRecord::cmdAdd_Click() {
    if (txtType->text().isEmpty())
        return;
    // The grid starts with nine rows and grows by one when they are used up: with mNextTypeRow at
    // 10 and nine rows it becomes ten, and the new entry goes to index 9.
    if (GrdType->rowCount() < mNextTypeRow)
        GrdType->setRowCount(mNextTypeRow);
    const int row = mNextTypeRow - 1;
    // The commission read exactly; text that is none stays as typed, so the save names it.
    const core::TypedAmount commission = core::readTypedAmount(txtDefultComm->text(), 4);
    // The four texts follow the grid's columns, the product code last in the hidden one. The code
    // passes through wholeNumberOf, so the column holds a number's text even when txtPmCode is
    // empty.
    const QString cells[] = {
        txtType->text(),
        commission.ok() ? commission.amount.toPlainText() : txtDefultComm->text().trimmed(),
        CmbCommOn->currentText(), QString::number(wholeNumberOf(txtPmCode->text()))};
    for (int c = 0; c < 4; ++c)
        GrdType->setItem(row, c, new QTableWidgetItem(cells[c]));
    ++mNextTypeRow;
    txtType->clear();
    txtDefultComm->clear();
    CmbCommOn->setCurrentIndex(0);
}

// Takes a commission row back into the boxes for a change; cmdAdd_Click then appends it again at
// the end of the list. An empty row, or no current one, is ignored. What the boxes held before is
// replaced.
void FRecord::GrdType_DblClick() {
    const int row = GrdType->currentRow();
    const QTableWidgetItem *first = row >= 0 ? GrdType->item(row, 0) : nullptr;
    if (!first || first->text().isEmpty())
        return;
    const auto cell = [this, row](int c) {
        const QTableWidgetItem *i = GrdType->item(row, c);
        return i ? i->text() : QString();
    };
    txtType->setText(cell(0));
    txtDefultComm->setText(cell(1));
    // A basis that is not in the list gives -1, and max turns it into 0, the empty entry.
    CmbCommOn->setCurrentIndex(std::max(0, CmbCommOn->findText(cell(2))));
    txtPmCode->setText(cell(3));
    GrdType->removeRow(row);
    // Removing a row moves the later ones up, so the next free row moves too. With three rows
    // filled and the counter at 4, taking the second leaves two and the counter at 3; the added
    // blank row keeps the grid at its size.
    --mNextTypeRow;
    GrdType->setRowCount(GrdType->rowCount() + 1);
}

// ---- Keys ----

bool FRecord::filterKey(QLineEdit *b, const QString &text) {
    // Decides by the box's object name whether a typed character is refused; true means the key is
    // used up and the box does not see it. Keys without text, such as the arrows, pass. A box not
    // named in the lists and not tested below takes any character.
    if (text.isEmpty())
        return false;
    const int key = text.at(0).unicode();
    static const QStringList yesNo{
        QStringLiteral("txtCCOnly"),     QStringLiteral("txtDirectDebit"),
        QStringLiteral("txtExceeded"),   QStringLiteral("txtCosolidInv"),
        QStringLiteral("txtRebatInv"),   QStringLiteral("txtStatement"),
        QStringLiteral("txtCostCentre"), QStringLiteral("txtPurOrder"),
        QStringLiteral("txtIbankHand"),  QStringLiteral("txtWalkInCust"),
        QStringLiteral("txtAgentATOL"),  QStringLiteral("txtCommUBTax"),
        QStringLiteral("txtCommYQTax"),  QStringLiteral("txtPreferred"),
        QStringLiteral("txtAcDocument"), QStringLiteral("txtPayGross")};
    static const QStringList numeric{QStringLiteral("txtDays"),
                                     QStringLiteral("txtCreditlimit"),
                                     QStringLiteral("txtCurrentDebt"),
                                     QStringLiteral("txtCharge1"),
                                     QStringLiteral("txtCharge2"),
                                     QStringLiteral("txtCharge3"),
                                     QStringLiteral("txtDiscount"),
                                     QStringLiteral("txtDaysCr"),
                                     QStringLiteral("txtDefultNom"),
                                     QStringLiteral("txtBalanceDueFrom"),
                                     QStringLiteral("txtBalanceDueto"),
                                     QStringLiteral("txtDefDeposit"),
                                     QStringLiteral("txtDefultDepositPer"),
                                     QStringLiteral("txtDefultComm")};
    const QString name = b->objectName();
    if (yesNo.contains(name)) {
        // A yes/no box holds one letter at most by typing. Backspace empties it, y or n replaces
        // the content with the capital letter, and any other printable character is swallowed, so
        // typing "n" over "Y" gives "N" with nothing to delete first.
        if (key == 8) {
            b->clear();
            return true;
        }
        if (key < 32)
            return false;
        const QChar c = text.at(0).toUpper();
        if (c == QLatin1Char('Y') || c == QLatin1Char('N'))
            b->setText(QString(c));
        return true;
    }
    // Control characters go on to the box, except backspace (8), which the filters below judge
    // themselves.
    if (key < 32 && key != 8)
        return false;
    // The filter gets the key and the present text and answers 0 for a key it refuses, which
    // becomes true here.
    if (numeric.contains(name))
        return core::NumericKeyFilter(key, b->text()) == 0;
    if (b == txtDebit || b == txtCredit) {
        // While the opposite side holds an amount above 0, typing is refused, so an existing
        // balance is not cleared by a stray key. The user empties that side first; the textChanged
        // handlers cover values that arrive in other ways.
        if (above0((b == txtDebit ? txtCredit : txtDebit)->text()))
            return true;
        return core::NumericKeyFilter(key, b->text()) == 0;
    }
    // A bank's code takes digits; a customer's or supplier's code may hold other characters.
    if (b == TxtCode && bankMode())
        return core::DigitKeyFilter(key, b->text()) == 0;
    return false;
}

// Sees the events of the children before they do. Focus changes prepare the pick buttons and are
// passed on; key presses go through the form's keys, Delete, Enter and the character filters in
// that order, and the first one that acts ends the way by returning true.
bool FRecord::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtAccountName) {
            if (bankMode()) {
                cmdH2Grd0->show();
                // Marks the button that Enter will use. Qt lets Enter press a default button only
                // inside a QDialog, and this form is a plain QWidget, so the Enter branch below
                // opens the lookup itself.
                cmdH2Grd0->setDefault(true);
            } else {
                fillFixedGroup();
            }
        } else if (watched == txtDebit || watched == txtCredit || watched == txtBankMinBalance) {
            if (watched != txtBankMinBalance)
                cmdH2Grd0->hide();
            // Leaves the name of the focused amount box in the shared state for code outside this
            // form.
            rt().vsPopupControl = watched->objectName();
        } else if (watched == txtReconcilAccName) {
            cmdH2Grd3->setDefault(true);
        } else if (watched == txtBNKREPAIDCCODE) {
            cmdH2Grd1->setDefault(true);
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == txtAccountName)
            cmdH2Grd0->setDefault(false);
        else if (watched == txtReconcilAccName)
            cmdH2Grd3->setDefault(false);
        else if (watched == txtBNKREPAIDCCODE)
            cmdH2Grd1->setDefault(false);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    // The form's own keys come first, so they work from any child, the grid and the memo included.
    // The four actions are given in the order cancel, next, back, finish.
    if (handleRecordKey(k, {[this] { BtnCancel_Click(); }, [this] { BtnNext_Click(); },
                            [this] { BtnBack_Click(); }, [this] { BtnFinish_Click(); }}))
        return true;
    // In the two cheque boxes Delete removes the whole account: the name is emptied and the id set
    // to "0" together, since a name without its id, or the reverse, would save the wrong account.
    // In other boxes the key keeps its usual effect.
    if (k->key() == Qt::Key_Delete) {
        if (watched == txtReconcilAccName) {
            txtReconcilAccId->setText(QStringLiteral("0"));
            txtReconcilAccName->clear();
            return true;
        }
        if (watched == txtBNKREPAIDCCODE) {
            txtBNKREPAIDCCODE->setProperty("Tag", QStringLiteral("0"));
            txtBNKREPAIDCCODE->clear();
            return true;
        }
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // A pick button standing as the default opens its lookup.
        if (watched == txtAccountName && bankMode()) {
            cmdH2Grd_Click(0);
            return true;
        }
        if (watched == txtReconcilAccName) {
            cmdH2Grd_Click(3);
            return true;
        }
        if (watched == txtBNKREPAIDCCODE) {
            cmdH2Grd_Click(1);
            return true;
        }
        // The grid, the buttons and the memo have their own use for Enter. The memo's inner
        // widgets are recognised by their parent, since the filter is installed on them too.
        if (qobject_cast<QTableWidget *>(watched) || qobject_cast<QPushButton *>(watched) ||
            qobject_cast<QTextEdit *>(watched) || watched->parent() == rtbMemo)
            return QWidget::eventFilter(watched, event);
        // Elsewhere Enter works like Tab, so a record can be typed in from box to box.
        focusNextChild();
        return true;
    }
    // The last test, for text boxes alone: filterKey sees what the branches above have not used.
    if (auto *b = qobject_cast<QLineEdit *>(watched); b && filterKey(b, k->text()))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Coming back to this window may mean that the panel shows another mode by now, so the layout is
// fitted again. The event still goes to QWidget.
bool FRecord::event(QEvent *e) {
    if (e->type() == QEvent::WindowActivate)
        activationMode();
    return QWidget::event(e);
}

// Clears the shared edit flag, so that a record form opened later starts on a new record unless
// its opener sets the flag again.
void FRecord::closeEvent(QCloseEvent *e) {
    rt().vbEditRecord = false;
    QWidget::closeEvent(e);
}

} // namespace tarvik::accounts::masters::forms
