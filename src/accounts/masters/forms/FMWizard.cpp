/*
 * Runs a modal step-by-step dialog that gathers the details of a new account and saves it. The
 * account kind is read afresh from the main window's panel 4 and decides which boxes show, which
 * steps are visited and which save path is taken. Next and Back ask wizardStep for a page, and
 * goTo shows it with its buttons, title and focus. Finish checks a snapshot from entry(), saves
 * through saveWizardEntry and hands the new code to a loaded FList. The event filter on the child
 * widgets turns Enter, Tab and the arrow keys into moves between boxes and steps.
 */
#include "accounts/masters/forms/FMWizard.h"

#include "accounts/masters/AccountGroups.h"
#include "accounts/masters/Registers.h"
#include "accounts/masters/forms/RecordControls.h"
#include "core/forms/ClassFormSeting.h"
#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "lookup/FSubList.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace tarvik::accounts::masters::forms {

using core::rt;
using platform::Messages;

namespace {

const QString WizardBoxTitle = QStringLiteral("Morvane");

// The object name is more than a label: lookups are given a target box by name, and a refusal from
// checkWizardEntry names the box to focus, which findChild then searches for. Renaming a box here
// breaks those links without a compile error.
QLineEdit *wizardBox(QWidget *parent, QGridLayout *g, int row, int column, const char *name,
                     int maxLength) {
    auto *b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMaxLength(maxLength);
    g->addWidget(b, row, column);
    return b;
}

QLabel *wizardCaption(QWidget *parent, QGridLayout *g, int row, int column, const char *text) {
    auto *l = new QLabel(QString::fromLatin1(text), parent);
    g->addWidget(l, row, column);
    return l;
}

// Auto default is switched off because QDialog would otherwise let Enter press whichever "..."
// button is in line for it.
QPushButton *wizardPick(QWidget *parent, const char *name) {
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    return b;
}

} // namespace

FMWizard::FMWizard(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FMWizard"));
    setModal(true);
    // The icon is copied from the main window, which may be absent; the dialog then keeps its
    // default icon.
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    auto *layout = new QVBoxLayout(this);
    lblHead = new QLabel(this);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(lblHead);
    layout->addWidget(lblTitle);
    STab = new QTabWidget(this);
    STab->setObjectName(QStringLiteral("STab"));
    // With the tab bar hidden the user can't jump to a page, so page changes go through goTo,
    // which keeps buttons, titles and focus in step.
    STab->tabBar()->hide();
    layout->addWidget(STab, 1);
    // Indexed by page number, which is also the step number goTo and setCaptions use: page 0 is
    // the welcome page, page 5 the opening balance.
    QGridLayout *g[6];
    for (int i = 0; i < 6; ++i) {
        auto *page = new QWidget(STab);
        auto *v = new QVBoxLayout(page);
        Fme[i] = new QFrame(page);
        Fme[i]->setObjectName(QStringLiteral("Fme(%1)").arg(i));
        v->addWidget(Fme[i]);
        v->addStretch(1);
        g[i] = new QGridLayout(Fme[i]);
        STab->addTab(page, QString::number(i));
    }
    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(Fme[0]);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[i]->setWordWrap(true);
        g[0]->addWidget(Label1[i], i, 0);
    }
    // Step 1: code, name, alias.
    g[1]->addWidget(new QLabel(QStringLiteral("Please Enter the 15 Digit User Code ,Name and Other "
                                              "Informations"),
                               Fme[1]),
                    0, 0, 1, 2);
    wizardCaption(Fme[1], g[1], 1, 0, "Code");
    TxtCode = wizardBox(Fme[1], g[1], 1, 1, "TxtCode", 15);
    wizardCaption(Fme[1], g[1], 2, 0, "Name");
    txtName = wizardBox(Fme[1], g[1], 2, 1, "txtName", 50);
    lblAlias = wizardCaption(Fme[1], g[1], 3, 0, "Alias");
    txtAlias = wizardBox(Fme[1], g[1], 3, 1, "txtAlias", 10);
    // Step 2: the two address sets in one place, phones, mails, fax and licence numbers.
    lblType = wizardCaption(Fme[2], g[2], 0, 0, " Type");
    cmbType = new QComboBox(Fme[2]);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->addItems({QStringLiteral("Business Address"), QStringLiteral("Postal Address")});
    g[2]->addWidget(cmbType, 0, 1);
    // Each row pairs a caption with its business and postal box; b and p point at the class's own
    // pointers, so the loop below can fill them in.
    const struct {
        const char *caption, *business, *postal;
        QLineEdit **b, **p;
    } lines[] = {
        {"Address 1", "txtAddress1", "txtAddress1P", &txtAddress1, &txtAddress1P},
        {"Address 2", "txtAddress2", "txtAddress2P", &txtAddress2, &txtAddress2P},
        {"Address 3", "txtAddress3", "txtAddress3P", &txtAddress3, &txtAddress3P},
        {"City", "txtAddress4", "txtAddress4P", &txtAddress4, &txtAddress4P},
        {"Area", "txtArea", "txtAreaP", &txtArea, &txtAreaP},
        {"Postal", "txtPRTYPOSTALB", "txtPRTYPOSTALP", &txtPRTYPOSTALB, &txtPRTYPOSTALP},
        {"Country", "txtPRTYCOUNTRYB", "txtPRTYCOUNTRYP", &txtPRTYCOUNTRYB, &txtPRTYCOUNTRYP}};
    // Both boxes of a pair go into the same grid cell, one row down because row 0 holds the
    // address type: "Address 1" lands in row 1, "Country" in row 7. fuAddress decides which set
    // shows. The bound 7 must match the table's rows.
    for (int i = 0; i < 7; ++i) {
        wizardCaption(Fme[2], g[2], i + 1, 0, lines[i].caption);
        *lines[i].b = wizardBox(Fme[2], g[2], i + 1, 1, lines[i].business, 50);
        *lines[i].p = wizardBox(Fme[2], g[2], i + 1, 1, lines[i].postal, 50);
    }
    lab8 = wizardCaption(Fme[2], g[2], 0, 2, "B.Ph.");
    lab8->setObjectName(QStringLiteral("lab(8)"));
    // The four phone boxes share one cell, as do the three mail boxes below. The alternates are
    // hidden at opening, and fuPhones and fuEmails change which one is seen.
    txtPhone = wizardBox(Fme[2], g[2], 0, 3, "txtPhone", 25);
    txtPhoneH = wizardBox(Fme[2], g[2], 0, 3, "txtPhoneH", 25);
    txtPhoneM = wizardBox(Fme[2], g[2], 0, 3, "txtPhoneM", 25);
    txtPhoneP = wizardBox(Fme[2], g[2], 0, 3, "txtPhoneP", 25);
    CmdPhone = wizardPick(Fme[2], "CmdPhone");
    g[2]->addWidget(CmdPhone, 0, 4);
    lab9 = wizardCaption(Fme[2], g[2], 1, 2, "B.Email");
    lab9->setObjectName(QStringLiteral("lab(9)"));
    txtEmail = wizardBox(Fme[2], g[2], 1, 3, "txtEmail", 50);
    txtEmailP = wizardBox(Fme[2], g[2], 1, 3, "txtEmailP", 50);
    txtEmailO = wizardBox(Fme[2], g[2], 1, 3, "txtEmailO", 50);
    CmdEmail = wizardPick(Fme[2], "CmdEmail");
    g[2]->addWidget(CmdEmail, 1, 4);
    wizardCaption(Fme[2], g[2], 2, 2, "Fax");
    txtFax = wizardBox(Fme[2], g[2], 2, 3, "txtFax", 25);
    lblDlNos = wizardCaption(Fme[2], g[2], 3, 2, "Dl. Nos");
    txtDlno1 = wizardBox(Fme[2], g[2], 3, 3, "txtDlno1", 20);
    txtDlno2 = wizardBox(Fme[2], g[2], 4, 3, "txtDlno2", 20);
    // Step 3: the group, and the nominal or bank frame.
    g[3]->addWidget(new QLabel(QStringLiteral("Please Enter the Accout Group Information"), Fme[3]),
                    0, 0, 1, 3);
    wizardCaption(Fme[3], g[3], 1, 0, "A/C Group");
    txtAccountName = wizardBox(Fme[3], g[3], 1, 1, "txtAccountName", 100);
    txtAccountName->setReadOnly(true);
    cmdH2Grd = wizardPick(Fme[3], "cmdH2Grd");
    g[3]->addWidget(cmdH2Grd, 1, 2);
    // Hidden partner of txtAccountName: the user sees the group's name, while the lookup targets
    // this box and entry() takes the group code from it.
    txtAccountCode = wizardBox(Fme[3], g[3], 1, 3, "txtAccountCode", 20);
    txtAccountCode->hide();
    FrmNominal = new QFrame(Fme[3]);
    FrmNominal->setObjectName(QStringLiteral("FrmNominal"));
    auto *n = new QGridLayout(FrmNominal);
    // The doubled ampersand shows as one; a single one would be taken as a shortcut marker.
    auto *balance = new QGroupBox(QStringLiteral(" Balance Sheet/P&&L Account"), FrmNominal);
    auto *bl = new QHBoxLayout(balance);
    OptBalSheet = new QRadioButton(QStringLiteral("B/S"), balance);
    OptBalSheet->setObjectName(QStringLiteral("OptBalSheet"));
    OptPl = new QRadioButton(QStringLiteral("P&&L"), balance);
    OptPl->setObjectName(QStringLiteral("OptPl"));
    bl->addWidget(OptBalSheet);
    bl->addWidget(OptPl);
    // The second pair of radio buttons needs its own group box: radio buttons exclude each other
    // among siblings, so under one parent choosing "No" would clear "B/S" or "P&L".
    auto *blocked = new QGroupBox(QStringLiteral(" Blocked Or Not"), FrmNominal);
    auto *bk = new QHBoxLayout(blocked);
    OptBlYes = new QRadioButton(QStringLiteral("Yes"), blocked);
    OptBlYes->setObjectName(QStringLiteral("OptBlYes"));
    OptBlNo = new QRadioButton(QStringLiteral("No"), blocked);
    OptBlNo->setObjectName(QStringLiteral("OptBlNo"));
    bk->addWidget(OptBlYes);
    bk->addWidget(OptBlNo);
    n->addWidget(balance, 0, 0);
    n->addWidget(blocked, 0, 1);
    n->addWidget(new QLabel(QStringLiteral(" Currency "), FrmNominal), 1, 0);
    txtCurrency = new QLineEdit(FrmNominal);
    txtCurrency->setObjectName(QStringLiteral("txtCurrency"));
    txtCurrency->setMaxLength(50);
    n->addWidget(txtCurrency, 1, 1);
    g[3]->addWidget(FrmNominal, 2, 0, 1, 3);
    FmeBank = new QFrame(Fme[3]);
    FmeBank->setObjectName(QStringLiteral("FmeBank"));
    auto *b = new QGridLayout(FmeBank);
    wizardCaption(FmeBank, b, 0, 0, "Sort Code");
    txtBankSortCode = wizardBox(FmeBank, b, 0, 1, "txtBankSortCode", 25);
    wizardCaption(FmeBank, b, 1, 0, "A/c No");
    txtBankAcNo = wizardBox(FmeBank, b, 1, 1, "txtBankAcNo", 25);
    wizardCaption(FmeBank, b, 2, 0, "Min Balance");
    txtBankMinBalance = wizardBox(FmeBank, b, 2, 1, "txtBankMinBalance", 25);
    wizardCaption(FmeBank, b, 3, 0, "Chq. Received");
    txtReconcilAccName = wizardBox(FmeBank, b, 3, 1, "txtReconcilAccName", 100);
    txtReconcilAccName->setReadOnly(true);
    CmdH3Reconsil = wizardPick(FmeBank, "CmdH3Reconsil");
    b->addWidget(CmdH3Reconsil, 3, 2);
    // Hidden box for the code of the "Chq. Received" account, whose name is shown beside it.
    txtReconcilAccId = wizardBox(FmeBank, b, 3, 3, "txtReconcilAccId", 20);
    txtReconcilAccId->hide();
    wizardCaption(FmeBank, b, 4, 0, "Chq. Paid");
    // Unlike the received account, this one has no hidden partner: the box shows the name and its
    // "Tag" property carries the account code that entry() reads.
    txtBNKREPAIDCCODE = wizardBox(FmeBank, b, 4, 1, "txtBNKREPAIDCCODE", 100);
    txtBNKREPAIDCCODE->setReadOnly(true);
    cmdBNKREPAIDCCODE = wizardPick(FmeBank, "cmdBNKREPAIDCCODE");
    b->addWidget(cmdBNKREPAIDCCODE, 4, 2);
    g[3]->addWidget(FmeBank, 3, 0, 1, 3);
    // Step 4: tax numbers; step 5: the opening balance.
    g[4]->addWidget(new QLabel(QStringLiteral("Enter the IT And VAT Reference Numbers"), Fme[4]), 0,
                    0, 1, 2);
    wizardCaption(Fme[4], g[4], 1, 0, "IT. No");
    txtITNo = wizardBox(Fme[4], g[4], 1, 1, "txtITNo", 25);
    wizardCaption(Fme[4], g[4], 2, 0, "VAT. No");
    txtVatNo = wizardBox(Fme[4], g[4], 2, 1, "txtVatNo", 30);
    g[5]->addWidget(new QLabel(QStringLiteral("Enter the Opening Balance,Specify whether it is  "
                                              "Debit or Credit Balance"),
                               Fme[5]),
                    0, 0, 1, 3);
    wizardCaption(Fme[5], g[5], 1, 0, "Debit");
    txtDebit = wizardBox(Fme[5], g[5], 1, 1, "txtDebit", 12);
    wizardCaption(Fme[5], g[5], 2, 0, "Credit");
    txtCredit = wizardBox(Fme[5], g[5], 2, 1, "txtCredit", 12);
    cmbH2DrCr = wizardPick(Fme[5], "cmbH2DrCr");
    g[5]->addWidget(cmbH2DrCr, 1, 2);
    // The buttons.
    auto *buttons = new QHBoxLayout;
    const struct {
        QPushButton **button;
        const char *name, *text;
    } bs[] = {{&BtnCancel, "BtnCancel", "&Cancel"},
              {&BtnBack, "BtnBack", "< &Back"},
              {&BtnNext, "BtnNext", "&Next >"},
              {&BtnFinish, "BtnFinish", "&Finish"}};
    buttons->addStretch(1);
    // Auto default is off for these buttons too, so the default button is the one set explicitly
    // here, in goTo or by the group box's focus handling.
    for (const auto &d : bs) {
        *d.button = new QPushButton(QString::fromLatin1(d.text), this);
        (*d.button)->setObjectName(QString::fromLatin1(d.name));
        (*d.button)->setAutoDefault(false);
        buttons->addWidget(*d.button);
    }
    layout->addLayout(buttons);
    // Enter on the first page moves on.
    BtnNext->setDefault(true);
    connect(BtnCancel, &QPushButton::clicked, this, &FMWizard::BtnCancel_Click);
    connect(BtnBack, &QPushButton::clicked, this, &FMWizard::BtnBack_Click);
    connect(BtnNext, &QPushButton::clicked, this, &FMWizard::BtnNext_Click);
    connect(BtnFinish, &QPushButton::clicked, this, &FMWizard::BtnFinish_Click);
    connect(cmdH2Grd, &QPushButton::clicked, this, &FMWizard::cmdH2Grd_Click);
    connect(CmdH3Reconsil, &QPushButton::clicked, this, [this] { chequeAccountPick(true); });
    connect(cmdBNKREPAIDCCODE, &QPushButton::clicked, this, [this] { chequeAccountPick(false); });
    // The calculator is placed at the pick button's lower right corner, the vertical value first,
    // each scaled by 15. With the dialog at y 100 and the corner at 40 inside it, the first value
    // is (100 + 40) * 15 = 2100. vsPopupControl names the amount box that last took the focus, so
    // it must be set before this click.
    connect(cmbH2DrCr, &QPushButton::clicked, this, [this] {
        const QPoint at = cmbH2DrCr->mapTo(this, QPoint(cmbH2DrCr->width(), cmbH2DrCr->height()));
        core::forms::ClassFormSeting::shared().SetCalculator(
            qint64(y() + at.y()) * 15, qint64(x() + at.x()) * 15, this, rt().vsPopupControl);
    });
    // The menu form is reached by name, so the button does nothing when frmSubMenu isn't
    // registered or can't be had. The inner lambda copies the menu name because it outlives this
    // call.
    const auto popup = [this](QPushButton *button, const QString &menu) {
        connect(button, &QPushButton::clicked, this, [menu] {
            auto &forms = core::FormRegistry::instance();
            if (forms.isRegistered(QStringLiteral("frmSubMenu")))
                if (QWidget *f = forms.form(QStringLiteral("frmSubMenu")))
                    QMetaObject::invokeMethod(f, "ShowPopup", Q_ARG(QString, menu));
        });
    };
    popup(CmdPhone, QStringLiteral("mnuFMWizardPhone"));
    popup(CmdEmail, QStringLiteral("mnuFMWizardEmail"));
    // The activated signal fires on a user's choice and not on setCurrentIndex, which is why code
    // that sets the index also has to call fuAddress itself.
    connect(cmbType, &QComboBox::activated, this, [this] {
        fuAddress(cmbType->currentIndex() == 1 ? QStringLiteral("P") : QStringLiteral("B"));
    });
    // The alias follows the name's first 10 characters, the length its box allows. Any later edit
    // of the name replaces an alias typed by hand.
    connect(txtName, &QLineEdit::textChanged, this,
            [this](const QString &t) { txtAlias->setText(t.left(10)); });
    // An account opens with a debit or a credit, so an amount above zero on one side empties the
    // other. A zero clears nothing, so a zero written back when a box loses the focus leaves the
    // other side's amount alone.
    connect(txtDebit, &QLineEdit::textChanged, this, [this] {
        if (core::readTypedAmount(txtDebit->text(), 2).amount > platform::Money())
            txtCredit->clear();
    });
    connect(txtCredit, &QLineEdit::textChanged, this, [this] {
        if (core::readTypedAmount(txtCredit->text(), 2).amount > platform::Money())
            txtDebit->clear();
    });
    // This reaches the widgets that exist now, so it has to follow all the building above; a box
    // added later would miss the key and focus handling.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // Opening.
    BtnBack->setEnabled(false);
    // The licence number boxes belong to batch stock. The Fax box's key handling tests whether
    // they are visible to choose where to go next.
    for (QWidget *w : {static_cast<QWidget *>(lblDlNos), static_cast<QWidget *>(txtDlno1),
                       static_cast<QWidget *>(txtDlno2)})
        w->setVisible(rt().vbBatchStock);
    FmeBank->hide();
    // The starting choice is a P&L account that isn't blocked. CleareText empties line edits and
    // doesn't touch these radio buttons, so they keep the last choice after a reset.
    OptPl->setChecked(true);
    OptBlNo->setChecked(true);
    cmbType->setCurrentIndex(0);
    fuAddress(QStringLiteral("B"));
    for (QLineEdit *alt : {txtPhoneH, txtPhoneM, txtPhoneP, txtEmailP, txtEmailO})
        alt->hide();
    // The kind is applied here for the first showing and again in event() at each activation,
    // since panel 4 may have changed in between.
    const QString k = kind();
    if (k == u"Nominal" || k == u"Bank") {
        txtAlias->hide();
        lblAlias->hide();
    }
    FmeBank->setVisible(k == u"Bank");
    STab->setCurrentIndex(0);
    setCaptions();
    CleareText();
}

// Without a main window the kind is empty; it then matches none of the four kinds, and Finish
// saves nothing.
QString FMWizard::kind() const {
    return rt().mainWindow ? rt().mainWindow->panelText(4).trimmed() : QString();
}

void FMWizard::setCaptions() {
    const QString k = kind();
    // Set before the step titles below, because the title of page 0 is built from it: for "Bank"
    // this gives "Bank Record Wizard", then "Welcome to the Bank Record Wizard".
    setWindowTitle(k + QStringLiteral(" Record Wizard"));
    lblHead->setText(k.trimmed() + QStringLiteral(" Information"));
    Label1[0]->setText(
        QStringLiteral("Use the ") + k +
        QStringLiteral(" record wizard to guide you through creating a new ") + k +
        QStringLiteral(" A/c. The wizard will ask you for the following information :"));
    Label1[1]->setText(QStringLiteral("-") + k +
                       QStringLiteral(" name and unique Reference code."));
    Label1[2]->setText(QStringLiteral("-The ") + k + QStringLiteral("  preferences."));
    const int step = STab->currentIndex();
    const QString titles[] = {
        QStringLiteral("Welcome to the ") + windowTitle(),
        QStringLiteral("Entering your ") + k + QStringLiteral(" name and unique reference."),
        QStringLiteral("Enter Address Details"),
        QStringLiteral("Account Group Details"),
        QStringLiteral("Additional Details"),
        QStringLiteral("Entering your ") + k + QStringLiteral(" opening balance.")};
    // The bound keeps the index inside the six titles even if the tab widget reports -1 for no
    // current page.
    lblTitle->setText(titles[qBound(0, step, 5)]);
}

bool FMWizard::event(QEvent *e) {
    // Activation also happens on return from a lookup or message window, so what stands here must
    // bear repeating; it doesn't touch typed text. The event still goes on to QDialog.
    if (e->type() == QEvent::WindowActivate) {
        const QString k = kind();
        core::RunTimeState &s = rt();
        // The comparison is worked out first and its one result is stored in all three flags.
        s.vbCustomerListOpen = s.vbSupplierListOpen = s.vbBankListOpen = k == s.vsListHead;
        setCaptions();
        // Both frames are hidden before one is chosen, so customers and suppliers see neither and
        // a changed kind leaves no old frame behind.
        FmeBank->hide();
        FrmNominal->hide();
        if (k == u"Nominal") {
            txtAlias->hide();
            lblAlias->hide();
            FrmNominal->show();
        } else if (k == u"Bank") {
            txtAlias->hide();
            lblAlias->hide();
            FmeBank->show();
            // A bank has no choice of address type, phone or mail here, so the business address
            // set is forced into view below.
            for (QWidget *w :
                 std::initializer_list<QWidget *>{CmdPhone, CmdEmail, cmbType, lblType})
                w->hide();
            fuAddress(QStringLiteral("B"));
        }
        // With automatic codes the box can't be typed in; CleareText fills it with the proposed
        // code.
        TxtCode->setReadOnly(s.vbAutoCode);
    }
    return QDialog::event(e);
}

// ---- Boxes ----

void FMWizard::CleareText() {
    // Hidden boxes are found as well, so both address sets and the hidden account codes are
    // emptied with the visible ones.
    for (QLineEdit *b : findChildren<QLineEdit *>())
        b->clear();
    // Clearing a box leaves its properties alone; without this line the paid account chosen for
    // one bank would be saved with the next.
    txtBNKREPAIDCCODE->setProperty("Tag", QString());
    cmbH2DrCr->hide();
    if (!rt().vbAutoCode)
        return;
    const QString k = kind();
    core::runGuarded(
        this,
        [&] {
            // A proposal of 0 means no code, and the box stays empty.
            if (const qint64 code =
                    proposedWizardCode(rt().voConData, core::YearContext::fromRunTime(), k))
                TxtCode->setText(QString::number(code));
        },
        {}, platform::Icon::Critical);
    if (k != u"Nominal")
        fuAddress(QStringLiteral("B"));
}

void FMWizard::fuPhones(const QString &kind) {
    showPhoneBox(kind, {txtPhone, txtPhoneH, txtPhoneM, txtPhoneP}, lab8);
}

// BtnFinish_Click passes a refusal's emailKind here, to switch the shared cell to the mail box
// concerned.
void FMWizard::fuEmails(const QString &kind) {
    showMailBox(kind, {txtEmail, txtEmailP, txtEmailO}, lab9);
}

void FMWizard::fuAddress(const QString &kind) {
    // "B" stands for the business set and "P" for the postal set. Both lists keep the same line
    // order, which is also the order entry() uses.
    showAddressBoxes(kind,
                     {txtAddress1, txtAddress2, txtAddress3, txtAddress4, txtArea, txtPRTYPOSTALB,
                      txtPRTYCOUNTRYB},
                     {txtAddress1P, txtAddress2P, txtAddress3P, txtAddress4P, txtAreaP,
                      txtPRTYPOSTALP, txtPRTYCOUNTRYP});
}

// ---- Steps ----

void FMWizard::goTo(int step) {
    STab->setCurrentIndex(step);
    // The steps depend on the kind, so the last one is looked up instead of assumed to be 5. An
    // empty list gives no last step, and Next stays enabled.
    const std::vector<int> steps = wizardSteps(kind());
    const bool last = !steps.empty() && step == steps.back();
    BtnBack->setEnabled(step > 0);
    BtnNext->setEnabled(!last);
    // Next is the default button on the welcome page alone; on later pages the event filter
    // decides what Enter does.
    BtnNext->setDefault(step == 0);
    // Must follow the page change, since the step title is taken from the current page.
    setCaptions();
    switch (step) {
    case 1:
        TxtCode->setFocus();
        break;
    // Focus goes to the address set on show. If neither first line is visible the business one is
    // used.
    case 2:
        (txtAddress1->isVisible() || !txtAddress1P->isVisible() ? txtAddress1 : txtAddress1P)
            ->setFocus();
        break;
    case 3:
        // Taking the focus has an effect of its own: the event filter then fills in the fixed
        // group or shows the pick button.
        txtAccountName->setFocus();
        break;
    case 4:
        // For a bank or nominal account this focus makes the event filter call goTo(5), so the
        // call nests and the opening balance page ends up on show.
        txtITNo->setFocus();
        break;
    case 5:
        txtDebit->setFocus();
        break;
    default:
        break;
    }
}

void FMWizard::BtnNext_Click() {
    goTo(wizardStep(kind(), STab->currentIndex(), true));
}

void FMWizard::BtnBack_Click() {
    goTo(wizardStep(kind(), STab->currentIndex(), false));
}

// ---- Picks ----

void FMWizard::fillFixedGroup() {
    // Customers and suppliers don't choose their group: the pick button goes away and
    // showPartyGroup gets the code and name boxes. Any kind other than "Supplier" is treated as a
    // customer, so the caller must have excluded nominal and bank accounts.
    const QString k = kind();
    cmdH2Grd->hide();
    showPartyGroup(this, k == u"Supplier" ? PartyKind::Supplier : PartyKind::Customer,
                   txtAccountCode, txtAccountName);
}

void FMWizard::cmdH2Grd_Click() {
    // The list is told the name of the hidden code box. Its position comes from the button's lower
    // edge: with y 40 and height 24 that is 64 * 15 + 3000 = 3960.
    lookup::showSubList(this, GroupPickSql, {}, GroupPickHeading, QStringLiteral("txtAccountCode"),
                        qint64(cmdH2Grd->y() + cmdH2Grd->height()) * 15 + 3000, 800);
}

void FMWizard::chequeAccountPick(bool received) {
    // One method serves both cheque accounts. The received one targets its hidden code box, the
    // paid one the visible box, whose code is kept in "Tag".
    QPushButton *button = received ? CmdH3Reconsil : cmdBNKREPAIDCCODE;
    // A new bank has no NACCODE yet: 0 excludes nothing more than the cash account.
    lookup::showSubList(
        this, lookup::LookupQuery(ChequeAccountPickSql, {qint64(0)}), {}, ChequeAccountPickHeading,
        received ? QStringLiteral("txtReconcilAccId") : QStringLiteral("txtBNKREPAIDCCODE"),
        qint64(button->y() + button->height()) * 15 + 3000, 800);
}

// ---- Finish ----

WizardEntry FMWizard::entry() const {
    // A plain snapshot of the boxes: amounts and codes stay as typed text, and nothing is checked
    // here. Finish takes one for the check and save() takes another.
    WizardEntry e;
    e.kind = kind();
    // vsNewCtrlAcc is shared run-time state, so it must still hold "T" when a control account is
    // saved.
    e.control = rt().registers<Registers>().vsNewCtrlAcc == u"T";
    PartyEntry &p = e.party;
    p.code = TxtCode->text();
    p.name = txtName->text();
    p.alias = txtAlias->text();
    p.groupCode = txtAccountCode->text();
    // The order is the contract here: four address lines, the fourth captioned City, then area,
    // postal code and country. The postal set below follows it.
    p.business = {txtAddress1->text(),    txtAddress2->text(), txtAddress3->text(),
                  txtAddress4->text(),    txtArea->text(),     txtPRTYPOSTALB->text(),
                  txtPRTYCOUNTRYB->text()};
    p.postal = {txtAddress1P->text(),   txtAddress2P->text(), txtAddress3P->text(),
                txtAddress4P->text(),   txtAreaP->text(),     txtPRTYPOSTALP->text(),
                txtPRTYCOUNTRYP->text()};
    p.activeAddress = cmbType->currentText();
    p.phone = txtPhone->text();
    p.phoneHome = txtPhoneH->text();
    p.phoneMobile = txtPhoneM->text();
    p.phonePersonal = txtPhoneP->text();
    p.email = txtEmail->text();
    p.emailPersonal = txtEmailP->text();
    p.emailOther = txtEmailO->text();
    p.fax = txtFax->text();
    p.licence1 = txtDlno1->text();
    p.licence2 = txtDlno2->text();
    p.itNo = txtITNo->text();
    p.vatNo = txtVatNo->text();
    p.debit = txtDebit->text();
    p.credit = txtCredit->text();
    // One flag is enough for each radio pair: false stands for P&L here and for not blocked in the
    // next line.
    e.balanceSheet = OptBalSheet->isChecked();
    e.blocked = OptBlYes->isChecked();
    e.currency = txtCurrency->text();
    e.sortCode = txtBankSortCode->text();
    e.accountNo = txtBankAcNo->text();
    e.minBalance = txtBankMinBalance->text();
    e.receivedName = txtReconcilAccName->text();
    e.receivedAccount = txtReconcilAccId->text();
    e.paidName = txtBNKREPAIDCCODE->text();
    e.paidAccount = txtBNKREPAIDCCODE->property("Tag").toString();
    return e;
}

bool FMWizard::save() {
    const WizardEntry e = entry();
    // Only a UserError is turned into a message and a false result; other exceptions pass on to
    // the caller.
    try {
        // The returned code travels to the explorer as a double, to match the signature of
        // ActivateNewRecord, which is invoked by name. A double holds whole numbers of 15 digits
        // exactly, the longest code the box accepts.
        const qint64 code = saveWizardEntry(rt().voConData, core::YearContext::fromRunTime(), e,
                                            rt().viUID, QDate::currentDate());
        // The explorer shows the new account when it lists the kind, however it was opened;
        // control accounts are not listed among the nominal accounts.
        if (!(e.kind == u"Nominal" && e.control))
            if (QWidget *list = core::FormRegistry::instance().loadedForm(QStringLiteral("FList")))
                QMetaObject::invokeMethod(list, "ActivateNewRecord", Q_ARG(QString, e.kind),
                                          Q_ARG(double, double(code)));
        // The save counts as done whether or not an explorer was loaded to show it.
        return true;
    } catch (const platform::UserError &err) {
        Messages::show(err.message(), core::programTitle(), platform::Buttons::Ok,
                       platform::Icon::Critical, this);
        return false;
    }
}

bool FMWizard::fnAddNewCustomers() {
    mPartyType = kind() == u"Supplier" ? 1 : 0;
    return save();
}
bool FMWizard::fnAddNewNominal() {
    return save();
}
bool FMWizard::fnAddNewNominalCtrlAcc() {
    // The flag is dropped after a successful save and not before: entry() reads it during save(),
    // and after a refusal the next Finish must still create a control account.
    const bool saved = save();
    if (saved)
        rt().registers<Registers>().vsNewCtrlAcc = QStringLiteral("F");
    return saved;
}
bool FMWizard::fnAddNewBank() {
    return save();
}

void FMWizard::BtnFinish_Click() {
    if (!BtnFinish->isEnabled())
        return;
    if (rt().vvADD_D == 0) {
        Messages::show(QStringLiteral("Your Permission Is Denied"), core::programTitle(),
                       platform::Buttons::Ok, platform::Icon::Exclamation, this);
        return;
    }
    // From here until a reset, Cancel starts the wizard over instead of asking to leave; a refused
    // Finish leaves it that way.
    mAskBeforeExit = false;
    const QString k = kind();
    // An empty value means the entry was accepted. If the check itself fails, Finish ends before
    // anything is saved.
    std::optional<RecordRefusal> refusal;
    if (!core::runGuarded(
            this, [&] { refusal = checkWizardEntry(rt().voConData, entry()); }, {},
            platform::Icon::Critical))
        return;
    if (refusal) {
        Messages::inform(refusal->message,
                         refusal->title.isEmpty() ? core::programTitle() : refusal->title, this);
        // A refused mail address switches the shared mail cell to the right box; other refusals
        // name the box that should take the focus.
        if (!refusal->emailKind.isEmpty())
            fuEmails(refusal->emailKind);
        else if (QWidget *w = findChild<QWidget *>(refusal->focus)) {
            // Finish on an early page: the page that lacks the value comes forward.
            for (int page = 0; page < STab->count(); ++page)
                if (STab->widget(page)->isAncestorOf(w) && page != STab->currentIndex())
                    goTo(page);
            // Must come after goTo, which puts the focus on a box of its own choosing for the
            // page.
            w->setFocus();
        }
        return;
    }
    // Stays false for a kind outside the four below, so nothing is saved and no success message
    // appears.
    bool saved = false;
    if (k == u"Customer" || k == u"Supplier")
        saved = fnAddNewCustomers();
    else if (k == u"Nominal")
        saved = rt().registers<Registers>().vsNewCtrlAcc == u"T" ? fnAddNewNominalCtrlAcc()
                                                                 : fnAddNewNominal();
    else if (k == u"Bank")
        saved = fnAddNewBank();
    // A refused save keeps what was typed.
    if (!saved)
        return;
    Messages::inform(QStringLiteral("Added successfully"), WizardBoxTitle, this);
    // The dialog is blanked and put back on the first page before it closes, so the same object
    // can be shown again without old values.
    resetAfterFinish();
    rt().vbRefillSubList = true;
    rt().vbRefreshOnActivate = true;
    accept();
}

void FMWizard::resetAfterFinish() {
    mAskBeforeExit = true;
    CleareText();
    goTo(0);
}

void FMWizard::BtnCancel_Click() {
    // After a refused Finish the first Cancel empties the boxes and returns to the welcome page;
    // that reset turns the question back on, so a second Cancel asks before closing.
    if (!mAskBeforeExit) {
        resetAfterFinish();
        return;
    }
    if (Messages::yes(QStringLiteral("Are you wish to exit this wizard"), WizardBoxTitle, this))
        reject();
}

// ---- Keys ----

void FMWizard::keyPressEvent(QKeyEvent *e) {
    // QDialog would close at once on Escape; going through Cancel keeps the question and the
    // reset.
    if (e->key() == Qt::Key_Escape) {
        BtnCancel_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Returns true when the key is to be swallowed and false when the box may have it.
bool FMWizard::filterKey(QLineEdit *b, const QString &text) {
    if (text.isEmpty())
        return false;
    const int key = text.at(0).unicode();
    // Control characters pass unchecked, so Ctrl+C, whose text has code 3, still works. Backspace,
    // code 8, goes on to the filters below.
    if (key < 32 && key != 8)
        return false;
    if (b == txtDebit || b == txtCredit) {
        // While the other side holds an amount above zero, typing here is ignored: with 100.00 in
        // Debit, a 5 typed in Credit is dropped until Debit is emptied.
        if (core::readTypedAmount((b == txtDebit ? txtCredit : txtDebit)->text(), 2).amount >
            platform::Money())
            return true;
        // The filters answer 0 for a key they refuse.
        return core::NumericKeyFilter(key, b->text()) == 0;
    }
    const QString k = kind();
    if (b == TxtCode && (k == u"Nominal" || k == u"Bank")) {
        // A figure is let through and a refused key that can't be printed is swallowed silently. A
        // printable one such as "A" passes this test and gets the hint below.
        if (core::DigitKeyFilter(key, b->text()) != 0 || !text.at(0).isPrint())
            return core::DigitKeyFilter(key, b->text()) == 0;
        // Said beside the box, not in a message box: a letter dropped unseen would leave another
        // code than the one typed, and a box that takes the focus would eat the keys typed next.
        QToolTip::showText(b->mapToGlobal(QPoint(0, b->height())),
                           QStringLiteral("A %1 code takes figures only: \"%2\" was not taken.")
                               .arg(k.trimmed(), text.left(1)),
                           b);
        return true;
    }
    return false;
}

// Returning true ends an event here, before the watched widget sees it.
bool FMWizard::eventFilter(QObject *watched, QEvent *event) {
    const QString k = kind();
    const bool party = k == u"Customer" || k == u"Supplier";
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtAccountName) {
            // The group is filled in when the focus arrives, so a customer or supplier gets it
            // just by reaching this box.
            if (party) {
                fillFixedGroup();
            } else {
                cmdH2Grd->show();
                cmdH2Grd->setDefault(true);
            }
        } else if (watched == txtDebit || watched == txtCredit) {
            // Records which amount box the calculator button is to serve; a click on that button
            // moves no name of its own.
            rt().vsPopupControl = watched->objectName();
            cmbH2DrCr->show();
        } else if (watched == txtITNo && (k == u"Bank" || k == u"Nominal")) {
            // Bank and nominal accounts have no use for the tax number page, so reaching its first
            // box moves straight to the opening balance.
            goTo(5);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == txtAccountName) {
            cmdH2Grd->setDefault(false);
        } else if (watched == txtDebit || watched == txtCredit) {
            // On leaving, the typed amount is read and written back with two decimals. The cast
            // holds because the test above admits just the two amount boxes.
            auto *b = static_cast<QLineEdit *>(watched);
            b->setText(core::readTypedAmount(b->text(), 2).amount.toString(2));
        }
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool alt = key->modifiers() & Qt::AltModifier;
    if (alt) {
        // Alt+F goes through Finish's own check: a disabled Finish does nothing.
        const std::pair<int, QPushButton *> keys[] = {{Qt::Key_C, BtnCancel},
                                                      {Qt::Key_N, BtnNext},
                                                      {Qt::Key_B, BtnBack},
                                                      {Qt::Key_F, BtnFinish}};
        // A matching key is used up even when its button is disabled, so it can't reach the box as
        // text. Other Alt combinations carry on below.
        for (const auto &[code, button] : keys)
            if (key->key() == code) {
                if (button->isEnabled())
                    button->click();
                return true;
            }
    }
    if (key->key() == Qt::Key_Escape) {
        BtnCancel_Click();
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Where the group is chosen, Enter opens the list; for customers and suppliers it moves on
    // like in any other box.
    if (enter && watched == txtAccountName && !party) {
        cmdH2Grd_Click();
        return true;
    }
    if (qobject_cast<QLineEdit *>(watched) || qobject_cast<QComboBox *>(watched)) {
        // Leaving these boxes moves on a step.
        const bool leaving = enter || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Down;
        // Shift+Tab arrives as a different key, Backtab, so going backwards never counts as
        // leaving.
        if (leaving) {
            // These boxes end their steps: the alias ends step 1, or the name where the alias is
            // hidden, the second licence number ends step 2 and the VAT number step 4.
            if (watched == txtAlias || watched == txtVatNo || watched == txtDlno2 ||
                (watched == txtName && (k == u"Nominal" || k == u"Bank"))) {
                BtnNext_Click();
                return true;
            }
            // Fax is followed by the licence numbers when they are shown; without them it is the
            // last box of step 2.
            if (watched == txtFax) {
                if (txtDlno1->isVisible())
                    txtDlno1->setFocus();
                else
                    BtnNext_Click();
                return true;
            }
        }
        // Tab isn't listed: outside the boxes above it goes to Qt's own focus handling. Down and
        // Up also move between fields in a combo box instead of changing its choice.
        if (enter || key->key() == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    // Comes last, so the filters see just the keys that weren't used for moving. A plain Tab has
    // text code 9, which filterKey lets through.
    if (auto *b = qobject_cast<QLineEdit *>(watched); b && filterKey(b, key->text()))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvik::accounts::masters::forms
