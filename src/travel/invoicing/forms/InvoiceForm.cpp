/*
 * Builds the window that the travel and the package invoice share and keeps it in step with an
 * InvoiceWindowModel, which holds the state. Edits go from the controls into the model through
 * small handlers; the model's changed signal runs push, which writes the state back to the
 * controls. The pushing_ flag keeps those writes from coming back as edits. The model reaches the
 * payment frame, dialogs and focus through ports set in the constructor. The folder window can
 * come and go on its own, so handlers that need it refresh the model's pointer first.
 */
#include "travel/invoicing/forms/InvoiceForm.h"

#include "accounts/cashbank/ClassCredit.h"
#include "core/forms/ClassFormSeting.h"
#include "core/session/CompanyContext.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "core/ui/WindowUtilities.h"
#include "lookup/FInvSubList.h"
#include "reports/engine/TemplatePrint.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/forms/FFolder.h"
#include "travel/invoicing/forms/FrameMode.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvik::travel::invoicing::forms {

using namespace Qt::Literals::StringLiterals;

namespace {

// The folder window's state, when the folder window is loaded.
folder::FolderWindow *folderWindow() {
    return folder::forms::folderWindowOf();
}

// Headings of lstFolder; the working columns after them have none.
QStringList headings(InvoiceWindowKind kind) {
    const InvoiceColumns &c = invoiceColumns(kind);
    // setHeaderLabels takes the tree's column count from this list, so it must be as long as the
    // columns pushLines fills, headed or not.
    QStringList h(c.count);
    h[InvoiceColumns::Type] = u"Sel "_s;
    h[InvoiceColumns::Description] = u"Description         "_s;
    h[InvoiceColumns::Buy] = u"Buy     "_s;
    h[InvoiceColumns::Commission] = u"Comm    "_s;
    h[InvoiceColumns::Sell] = u"Sell    "_s;
    h[InvoiceColumns::LineVat] = u"sellVAT Amount"_s;
    h[InvoiceColumns::Payable] = u"Tot Payable"_s;
    // From here on the positions depend on the window kind, so they come from c and not from the
    // fixed constants.
    h[c.ptype] = u"PType"_s;
    h[c.airid] = u"Airline"_s;
    h[c.arrivalPoint] = u"Dest"_s;
    h[c.agentCommission] = u"AGTCOMAMT"_s;
    return h;
}

// What the payment button beside the mode opens: the cash or bank details frame, else the card
// payment.
QString paymentEntryTip(int mode) {
    // A mode that is neither cash nor bank, credit included, gets the card text.
    switch (PaymentMode(mode)) {
    case PaymentMode::Cash:
        return u"Cash Details"_s;
    case PaymentMode::Bank:
        return u"Bank Details"_s;
    default:
        return u"Card details"_s;
    }
}

} // namespace

// The order matters: the ports go into the model, the model tells build the window kind, and
// Form_Load runs when the controls exist to show what it sets.
InvoiceForm::InvoiceForm(InvoiceWindowKind kind, const QString &name, const QString &caption,
                         QWidget *parent)
    : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    // Several ports use frameMode or SSTab1, which build creates further down, so the model may
    // call those only after that.
    InvoiceWindowPorts ports;
    // Its Cancel and Esc handlers run on: the window goes once they have returned.
    ports.unloadWindow = [this] { core::FormRegistry::instance().unloadFormLater(objectName()); };
    ports.openUrl = [](const QUrl &url) {
        core::WaitPointer wait;
        return core::OpenUrl(url.toString(QUrl::FullyEncoded));
    };
    ports.showAlert = [] { core::openFormByName(u"FSetAlert"_s, true); };
    ports.print = [](const reports::engine::TemplatePrint &p) {
        core::WaitPointer wait;
        reports::engine::printTemplate(p);
    };
    ports.frameModeVisible = [this] { return frameMode->isVisible(); };
    ports.frameModeCancel = [this] { frameMode->BtnModeCancel_Click(); };
    ports.cardDialogVisible = [] {
        // A dialog that is not loaded comes back as null and counts as not visible.
        QWidget *card = core::FormRegistry::instance().loadedForm(u"FCustCard"_s);
        return card && card->isVisible();
    };
    // Unloaded for good, so that it no longer only hides itself when closed.
    ports.unloadCardDialog = [] { core::FormRegistry::instance().unloadForm(u"FCustCard"_s); };
    ports.removePendingCard = [] {
        auto &cards = accounts::cashbank::ClassCredit::instance();
        // Items count from 1, so with three cards pending the last one, item 3, is removed; with
        // none pending nothing happens.
        if (cards.count() > 0)
            cards.RemoveItem(cards.count());
    };
    ports.modeAmount = [this] { return frameMode->txtModeAmount->text(); };
    ports.bankValues = [this] { return frameMode->bankValues(); };
    ports.openPaymentEntry = [this] {
        SSTab1->setCurrentIndex(0);
        openPaymentEntry();
    };
    // The save's bank check goes through the frame's OK handler, so the user gets the same
    // messages as on pressing OK there.
    ports.checkBankFrame = [this] { frameMode->BtnModeSave_Click(); };
    // The search covers nested children, so boxes inside the payment frame are found too. An
    // unknown or invisible control leaves the focus where it is.
    ports.setFocus = [this](const QString &control) {
        if (QWidget *w = findChild<QWidget *>(control); w && w->isVisible())
            w->setFocus();
    };
    model_ = std::make_unique<InvoiceWindowModel>(kind, InvoiceWindowContext::fromRunTime(),
                                                  std::move(ports), folderWindow());
    build();
    // Connected before Form_Load, so that a change it signals already reaches push.
    connect(model_.get(), &InvoiceWindowModel::changed, this, &InvoiceForm::push);
    model_->Form_Load();
    if (frameMode->cmbPAYMTH && !model_->isPackage())
        frameMode->cmbPAYMTH->setCurrentIndex(0);
    // Shows the loaded state even if Form_Load signalled no change.
    push();
}

InvoiceForm::~InvoiceForm() = default;

// Creates a text box and enters it in boxes_ under its object name, which is also the key of its
// text in the model; from then on push and boxEdited keep the two in step. A null label adds no
// form row and leaves the placing to the caller, while "" adds a row with an empty label.
QLineEdit *InvoiceForm::box(const char *name, QWidget *parent, const char *label) {
    auto *edit = core::namedChild<QLineEdit>(parent, QString::fromLatin1(name));
    boxes_.insert(edit->objectName(), edit);
    if (label && parent->layout())
        if (auto *form = qobject_cast<QFormLayout *>(parent->layout()))
            form->addRow(QString::fromLatin1(label), edit);
    connect(edit, &QLineEdit::textChanged, this,
            [this, edit](const QString &text) { boxEdited(edit->objectName(), text); });
    return edit;
}

QPushButton *InvoiceForm::button(const char *name, QWidget *parent, const QString &caption,
                                 const QString &tooltip) {
    auto *b = core::namedChild<QPushButton>(parent, QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(tooltip);
    b->setAutoDefault(false);
    return b;
}

// Creates the controls first and connects most handlers at the end. The text boxes are the
// exception: box connects each one as it is made. Controls that only one window kind has are
// created only for that kind, so code that looks them up must check the kind too.
void InvoiceForm::build() {
    InvoiceWindowModel &m = *model_;
    const bool package = m.isPackage();
    auto *outer = new QVBoxLayout(this);
    SSTab1 = core::namedChild<QTabWidget>(this, u"SSTab1"_s);
    outer->addWidget(SSTab1);

    // Header
    auto *main = new QWidget;
    auto *mainLayout = new QGridLayout(main);
    auto *header = new QWidget;
    auto *headerForm = new QFormLayout(header);
    cmbInvoiceNo = core::namedChild<QComboBox>(header, u"cmbInvoiceNo"_s);
    cmbInvoiceNo->setEditable(true);
    headerForm->addRow(u" Invoice No"_s, cmbInvoiceNo);
    auto *dateRow = new QWidget;
    auto *dateLayout = new QHBoxLayout(dateRow);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    QLineEdit *date = box("DtpInvDate", dateRow, nullptr);
    date->setInputMask(u"99/AAA/9999;_"_s);
    QPushButton *hdate = button("BtnHDate", dateRow, u"..."_s);
    dateLayout->addWidget(date);
    dateLayout->addWidget(hdate);
    headerForm->addRow(u" Inv. Date"_s, dateRow);
    cmMode = core::namedChild<QComboBox>(header, u"cmMode"_s);
    auto *modeRow = new QWidget;
    auto *modeLayout = new QHBoxLayout(modeRow);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    cmMode->setParent(modeRow);
    QPushButton *card = button("cmdCreditCard", modeRow, u"V"_s);
    card->setToolTip(paymentEntryTip(0));
    modeLayout->addWidget(cmMode);
    modeLayout->addWidget(card);
    headerForm->addRow(u" Mode "_s, modeRow);
    cmbType = core::namedChild<QComboBox>(header, u"cmbType"_s);
    headerForm->addRow(u" ATOL"_s, cmbType);
    box("txtCustUcode", header, " Customer Code");
    box("txtCustomerName", header, "");
    // A hidden box still mirrors the model's text of that name.
    box("txtPartyCode", header, nullptr)->hide();
    box("txtOwner", header, " Contact Person ");
    auto *termsRow = new QWidget;
    auto *termsLayout = new QHBoxLayout(termsRow);
    termsLayout->setContentsMargins(0, 0, 0, 0);
    termsLayout->addWidget(box("txtPayTerms", termsRow, nullptr));
    QPushButton *terms = button("cmdH2Ter", termsRow, u"..."_s);
    termsLayout->addWidget(terms);
    headerForm->addRow(u" Pay. Terms"_s, termsRow);
    // Both kinds create this box, so lookups by its name work in either window; the package window
    // just does not show it.
    if (!package)
        box("txtPurchaseOrder", header, " Purchase Order No");
    else
        box("txtPurchaseOrder", header, nullptr)->hide();
    auto *centreRow = new QWidget;
    auto *centreLayout = new QHBoxLayout(centreRow);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(box("txtCostCenter", centreRow, nullptr));
    QPushButton *pcid = button("cmdPCID", centreRow, u"..."_s);
    centreLayout->addWidget(pcid);
    centreLayout->addWidget(box("txtProfitCentreName", centreRow, nullptr));
    headerForm->addRow(u" Profit Centre ID"_s, centreRow);
    auto *branchRow = new QWidget;
    auto *branchLayout = new QHBoxLayout(branchRow);
    branchLayout->setContentsMargins(0, 0, 0, 0);
    branchLayout->addWidget(box("txtBrID", branchRow, nullptr));
    branchLayout->addWidget(box("txtBranchName", branchRow, nullptr));
    headerForm->addRow(u" Branch ID"_s, branchRow);
    box("txtEmployeeNo", header, " Employee No");
    box("txtProjectNo", header, " Project No ");
    if (package)
        box("txtDescription", header, " Description");
    for (const char *hidden : {"txtBookedBy", "txtAgainst", "txtAgainstYearID"})
        box(hidden, header, nullptr)->hide();
    mainLayout->addWidget(header, 0, 0);

    // Lines
    lstFolder = core::namedChild<QTreeWidget>(main, u"lstFolder"_s);
    lstFolder->setToolTip(u"Select the Item And Check the Itm to Invoice"_s);
    lstFolder->setRootIsDecorated(false);
    lstFolder->setHeaderLabels(headings(m.kind()));
    lstFolder->setColumnWidth(InvoiceColumns::Description, core::twipsToPixels(1900));
    mainLayout->addWidget(lstFolder, 1, 0, 1, 2);

    // Amounts
    auto *amounts = new QWidget;
    auto *amountForm = new QFormLayout(amounts);
    box("txtBuy", amounts, " Buy");
    box("txtComm", amounts, " Comm");
    // txtCommPer exists in the package window alone, which is why its handler is connected under
    // the same condition below.
    if (package) {
        box("txtCommPer", amounts, " Comm %");
        box("txtTaxNo", amounts, nullptr)->hide();
        box("txtTaxRate", amounts, nullptr)->hide();
    }
    box("txtSellAmt", amounts, " Sell");
    box("txtTaxAmount", amounts, " VAT");
    auto *creditRow = new QWidget;
    auto *creditLayout = new QHBoxLayout(creditRow);
    creditLayout->setContentsMargins(0, 0, 0, 0);
    creditLayout->addWidget(box("txtCreditCardPer", creditRow, nullptr));
    creditLayout->addWidget(box("txtCreditAmount", creditRow, nullptr));
    amountForm->addRow(u" Credit Card"_s, creditRow);
    box("txtTotal", amounts, " Total");
    auto *agentRow = new QWidget;
    auto *agentLayout = new QHBoxLayout(agentRow);
    agentLayout->setContentsMargins(0, 0, 0, 0);
    agentLayout->addWidget(box("txtAgentCom", agentRow, nullptr));
    cmdAgentDetails = button("cmdAgentDetails", agentRow, u"..."_s);
    agentLayout->addWidget(cmdAgentDetails);
    lblAgentCom = core::namedChild<QLabel>(amounts, u"lblAgentCom"_s);
    lblAgentCom->setText(u" Agent Com."_s);
    amountForm->addRow(lblAgentCom, agentRow);
    box("txtTotPay", amounts, " Total Payable");
    box("txtAlrPaid", amounts, " Already Paid");
    box("txtBalDue", amounts, " Balance Due");
    if (!package) {
        box("txtDepDue", amounts, " Deposit Due");
        box("dtpDepDue", amounts, "");
        box("dtpBalDue", amounts, "");
        box("txtbal", amounts, " Balance        ");
        box("txtTotalSellAmt", amounts, "");
    } else {
        for (const char *name : {"Text10", "Text11", "Text12"})
            box(name, amounts, "");
        amountForm->addRow(core::namedChild<QCheckBox>(amounts, u"Check1"_s, u"Invoice Company"_s));
        amountForm->addRow(button("Command1", amounts, QString()));
    }
    chkShowAGTCOMONINV =
        core::namedChild<QCheckBox>(amounts, u"chkShowAGTCOMONINV"_s, u"Agent Com. on INV "_s);
    chkINVwAirTax =
        core::namedChild<QCheckBox>(amounts, u"chkINVwAirTax"_s, u"Invoice with Air Tax"_s);
    ChkItinerary = core::namedChild<QCheckBox>(amounts, u"ChkItinerary"_s, u"Print Itinerary"_s);
    amountForm->addRow(chkShowAGTCOMONINV);
    amountForm->addRow(chkINVwAirTax);
    amountForm->addRow(ChkItinerary);
    mainLayout->addWidget(amounts, 0, 1);
    SSTab1->addTab(main, u"Invoice"_s);
    SSTab1->addTab(new QWidget, u"Details"_s);

    // Agent commission frame
    FrameAgentComm = core::namedChild<QGroupBox>(this, u"FrameAgentComm"_s);
    FrameAgentComm->setTitle(u"Agent Commissoin on Invoice"_s);
    auto *agentForm = new QFormLayout(FrameAgentComm);
    box("txtAgentComSum", FrameAgentComm, "Agent Commission");
    box("txtAgentVAT", FrameAgentComm, "VAT");
    box("txtAgentTotal", FrameAgentComm, "Total");
    QPushButton *agentOk = button("cmdAgentOk", FrameAgentComm, u"OK"_s);
    agentForm->addRow(agentOk);
    // No layout of the form holds this frame, so it has to size itself; the cmdAgentDetails
    // handler places it and push shows and raises it.
    FrameAgentComm->adjustSize();
    FrameAgentComm->hide();

    frameMode = new FrameMode(this);
    // Lets the frame's OK check the mode selected now and not the one it was opened for. An index
    // of -1, for no selection, counts as mode 0.
    frameMode->currentMode = [this] {
        return PaymentMode(model_->cmMode < 0 ? 0 : model_->cmMode);
    };

    // Buttons
    auto *buttons = new QHBoxLayout;
    // The object names change meaning with the kind: BtnPrint prints the invoice in the package
    // window but the booking confirmation in the travel window, where the invoice button is
    // BtnFormat. Code that finds a button by name must know the kind.
    QPushButton *invoicePrint =
        button(package ? "BtnPrint" : "BtnFormat", this, u"Print"_s, u"Print"_s);
    QPushButton *booking =
        button(package ? "BtnBookConf" : "BtnPrint", this, u"Book Conf"_s, u"Book Conf"_s);
    QPushButton *save = button("BtnSave", this, u"&Save"_s);
    QPushButton *cancel = button("BtnCancel", this, u"&Cancel"_s, u"Cancel"_s);
    // Null in the package window, hence the tests before it is added to the row and before it is
    // connected.
    QPushButton *alert = package ? nullptr : button("cmdAlert", this, u"Set Alert"_s);
    QPushButton *communication =
        button("cmdCommunication", this, u"Communication"_s, u"Vostrik Communication"_s);
    for (QPushButton *b : {invoicePrint, booking, save, cancel, alert, communication})
        if (b)
            buttons->addWidget(b);
    outer->addLayout(buttons);

    // Handlers
    connect(cmbInvoiceNo, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        // The list is editable, so this runs as the user types as well as on a choice. Without the
        // guard, push filling the list would set the number again.
        if (!pushing_)
            model_->setInvoiceNumber(text);
    });
    connect(cmMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!pushing_)
            model_->cmMode = index;
    });
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!pushing_)
            model_->cmbType = index;
    });
    for (QCheckBox *check : {chkShowAGTCOMONINV, chkINVwAirTax, ChkItinerary})
        connect(check, &QCheckBox::toggled, this, [this, check](bool on) {
            if (pushing_)
                return;
            // One handler serves the three boxes and tells them apart by pointer; the last branch
            // stands for ChkItinerary.
            if (check == chkShowAGTCOMONINV)
                model_->chkShowAGTCOMONINV = on;
            else if (check == chkINVwAirTax)
                model_->chkINVwAirTax = on;
            else
                model_->ChkItinerary = on;
        });
    connect(lstFolder, &QTreeWidget::itemChanged, this, &InvoiceForm::lineChanged);
    connect(lstFolder, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        model_->currentLine = lstFolder->indexOfTopLevelItem(item) + 1;
        lstFolder_Click();
    });
    hdate_ = hdate;
    connect(hdate, &QPushButton::clicked, this, [this, date] {
        // Pixels become twips at 15 each, as in the payment frame. The key "InvoiceDate" tells the
        // calendar which date is being picked.
        const qint64 top = qint64(y() + hdate_->y()) * 15 + 2150;
        const qint64 left = qint64(x() + date->x()) * 15 - 1000;
        core::forms::ClassFormSeting::shared().SetMonthView(top, left, this, u"InvoiceDate"_s);
    });
    connect(card, &QPushButton::clicked, this, [this] {
        SSTab1->setCurrentIndex(0);
        openPaymentEntry();
    });
    connect(pcid, &QPushButton::clicked, this,
            [this, pcid] { openPickList(model_->profitCentrePickList(), pcid); });
    connect(terms, &QPushButton::clicked, this,
            [this, terms] { openPickList(model_->paymentTermsPickList(), terms); });
    connect(cmdAgentDetails, &QPushButton::clicked, this, [this] {
        // Placed before the model makes it visible, so it does not appear elsewhere first. In a
        // 1000 by 600 window a 300 by 150 frame goes to x 350, y 125.
        FrameAgentComm->move((width() - FrameAgentComm->width()) / 2,
                             height() / 3 - FrameAgentComm->height() / 2);
        model_->cmdAgentDetails_Click();
    });
    connect(agentOk, &QPushButton::clicked, this, [this] { model_->cmdAgentOk_Click(); });
    connect(invoicePrint, &QPushButton::clicked, this, [this] {
        // The print handlers refresh the pointer because the folder window may have been closed or
        // reopened since this window was loaded.
        refreshFolderWindow();
        model_->printInvoice();
    });
    connect(booking, &QPushButton::clicked, this, [this] {
        refreshFolderWindow();
        model_->printBookingConfirmation();
    });
    connect(save, &QPushButton::clicked, this, &InvoiceForm::BtnSave_Click);
    connect(cancel, &QPushButton::clicked, this, [this] { model_->BtnCancel_Click(); });
    if (alert)
        connect(alert, &QPushButton::clicked, this, [this] { model_->cmdAlert_Click(); });
    connect(communication, &QPushButton::clicked, this, [this] {
        refreshFolderWindow();
        model_->cmdCommunication_Click();
    });
    if (package) {
        // These two boxes recalculate on Enter or on leaving them; txtComm, connected next, does
        // so on Enter alone, so passing through it changes nothing.
        for (const char *name : {"txtCommPer", "txtSellAmt"})
            connect(boxes_.value(QString::fromLatin1(name)), &QLineEdit::editingFinished, this,
                    [this] { model_->packageAmountEntered(); });
        connect(boxes_.value(u"txtComm"_s), &QLineEdit::returnPressed, this,
                [this] { model_->packageAmountEntered(); });
    }
    if (QLineEdit *name = boxes_.value(u"txtCustomerName"_s))
        name->installEventFilter(this);

    // Keys before the controls: Alt+C, Alt+P, Alt+S and Esc.
    const std::pair<QKeySequence, std::pair<int, int>> keys[] = {
        {QKeySequence(Qt::ALT | Qt::Key_C), {67, 4}},
        {QKeySequence(Qt::ALT | Qt::Key_P), {80, 4}},
        {QKeySequence(Qt::ALT | Qt::Key_S), {83, 4}},
        {QKeySequence(Qt::Key_Escape), {27, 0}}};
    // The second pair is the key code and shift value Form_KeyDown expects: Alt+S sends 83 and 4,
    // Esc sends 27 and 0.
    for (const auto &[sequence, code] : keys) {
        auto *shortcut = new QShortcut(sequence, this);
        // Limits the keys to a focus in this window or its children, so other open windows keep
        // their own.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const auto [keyCode, shift] = code;
        // The two names are restated in the capture because structured bindings cannot be captured
        // directly before C++20.
        connect(shortcut, &QShortcut::activated, this, [this, keyCode = keyCode, shift = shift] {
            refreshFolderWindow();
            model_->Form_KeyDown(keyCode, shift);
        });
    }
}

void InvoiceForm::boxEdited(const QString &name, const QString &text) {
    // push sets the texts too; without this test each of those writes would go back into the model
    // as if typed.
    if (pushing_)
        return;
    model_->setText(name, text);
}

// The tree reports changes of text and font here as well as ticks. Only column 0 carries the check
// box, and the line number passed on counts from 1.
void InvoiceForm::lineChanged(QTreeWidgetItem *item, int column) {
    if (pushing_ || column != 0)
        return;
    model_->setTicked(lstFolder->indexOfTopLevelItem(item) + 1, item->checkState(0) == Qt::Checked);
}

// Writes the model's state into the controls. A change signalled while it runs is ignored, which
// stops the two from calling each other without end.
void InvoiceForm::push() {
    if (pushing_)
        return;
    pushing_ = true;
    InvoiceWindowModel &m = *model_;
    // Boxes that already agree are left alone, since setting the text again would move the cursor
    // of the box being typed in.
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        if (it.value()->text() != m.text(it.key()))
            it.value()->setText(m.text(it.key()));
    if (cmMode->count() != m.cmModeItems.size()) {
        cmMode->clear();
        cmMode->addItems(m.cmModeItems);
    }
    // Set after the list is filled, because clearing it drops the selection.
    cmMode->setCurrentIndex(m.cmMode);
    if (auto *card = findChild<QPushButton *>(u"cmdCreditCard"_s))
        card->setToolTip(paymentEntryTip(m.cmMode));
    if (cmbType->count() != m.cmbTypeItems.size()) {
        cmbType->clear();
        cmbType->addItems(m.cmbTypeItems);
    }
    cmbType->setCurrentIndex(m.cmbType);
    // The invoice numbers are compared one by one, so another folder with equally many invoices
    // still replaces the list.
    QStringList shown;
    for (int i = 0; i < cmbInvoiceNo->count(); ++i)
        shown << cmbInvoiceNo->itemText(i);
    if (shown != m.cmbInvoiceNoItems) {
        cmbInvoiceNo->clear();
        cmbInvoiceNo->addItems(m.cmbInvoiceNoItems);
    }
    // Comes after the refill, which changes the edit text, so that the model's number is what
    // stays shown.
    cmbInvoiceNo->setEditText(m.cmbInvoiceNo);
    chkShowAGTCOMONINV->setChecked(m.chkShowAGTCOMONINV);
    chkINVwAirTax->setChecked(m.chkINVwAirTax);
    ChkItinerary->setChecked(m.ChkItinerary);
    // The label, the box and the button of the agent commission appear and go together.
    lblAgentCom->setVisible(m.agentCommissionVisible);
    boxes_.value(u"txtAgentCom"_s)->setVisible(m.agentCommissionVisible);
    cmdAgentDetails->setVisible(m.agentCommissionVisible);
    FrameAgentComm->setVisible(m.FrameAgentCommVisible);
    if (FrameAgentComm->isVisible())
        FrameAgentComm->raise();
    // Must run while pushing_ is set: filling rows and ticks makes the tree report changes, which
    // lineChanged would otherwise take for the user's ticks.
    pushLines();
    pushing_ = false;
}

// Fits the number of rows to the model's lines and then overwrites them in place, so rows that
// remain are not rebuilt. Row i shows line i of the model's list; lineChanged depends on this
// order.
void InvoiceForm::pushLines() {
    InvoiceWindowModel &m = *model_;
    const int columns = m.columns().count;
    // takeTopLevelItem hands the row over to the caller, so it is deleted here. Going from five
    // lines to three drops the last two rows.
    while (lstFolder->topLevelItemCount() > int(m.lstFolder.size()))
        delete lstFolder->takeTopLevelItem(lstFolder->topLevelItemCount() - 1);
    while (lstFolder->topLevelItemCount() < int(m.lstFolder.size()))
        lstFolder->addTopLevelItem(new QTreeWidgetItem);
    QFont bold = lstFolder->font();
    bold.setBold(true);
    for (int i = 0; i < int(m.lstFolder.size()); ++i) {
        const InvoiceLine &line = m.lstFolder[std::size_t(i)];
        QTreeWidgetItem *item = lstFolder->topLevelItem(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        for (int c = 0; c < columns; ++c) {
            item->setText(c, line.column(c, m.kind()));
            if (c <= InvoiceColumns::Payable)
                item->setFont(c, bold);
        }
        item->setCheckState(0, line.ticked ? Qt::Checked : Qt::Unchecked);
        item->setSelected(line.selected);
    }
}

// Fills the shared pick list from the query and opens it beside the button. The window's object
// name and the return key go along to say where the choice belongs. Without a picker nothing
// happens.
void InvoiceForm::openPickList(const InvoicePickList &list, QWidget *beside) {
    auto *picker = lookup::invSubList();
    if (!picker)
        return;
    // The list's corner is the button's lower left one, in window coordinates and then in twips: a
    // 24 pixel high button at x 200, y 120 gives 3000 and 2160.
    const QPoint at = beside->mapTo(window(), QPoint(0, beside->height()));
    picker->Fill_InvList(list.sql, list.heading, list.height, list.width, qint64(at.y()) * 15,
                         qint64(at.x()) * 15, objectName(), list.returnKey);
    // A grid of one row or none is filled but not opened.
    if (picker->gridRows() <= 1)
        return;
    // exec returns when the list is closed, show returns at once with the list still open.
    if (list.modal)
        picker->exec();
    else
        picker->show();
}

// Gives the model the folder window as it is now, or null when none is loaded. The model keeps a
// plain pointer, so an entry point that may use the folder calls this first; otherwise the pointer
// could be out of date.
void InvoiceForm::refreshFolderWindow() {
    model_->setFolderWindow(folderWindow());
}

void InvoiceForm::SelectFolderDetails(const QString &folderNo) {
    refreshFolderWindow();
    model_->SelectFolderDetails(folderNo);
}

// Puts the shown number into the model and runs its change handler directly, even when the number
// is the same as before.
void InvoiceForm::cmbInvoiceNo_Change() {
    refreshFolderWindow();
    model_->cmbInvoiceNo = cmbInvoiceNo->currentText();
    model_->cmbInvoiceNo_Change();
}

// Loads the folder first, because the list of its invoices comes from that. If the number is not
// among them it returns false, and the folder stays loaded.
bool InvoiceForm::showFolderInvoice(const QString &folderNo, qint64 invoiceNo) {
    SelectFolderDetails(folderNo);
    const QString number = QString::number(invoiceNo);
    if (!model_->cmbInvoiceNoItems.contains(number))
        return false;
    model_->setInvoiceNumber(number);
    return true;
}

void InvoiceForm::tickEveryLine() {
    refreshFolderWindow();
    model_->tickEveryLine();
}

// The save reads the folder's tickets, hotels and refund state through the model's pointer, so
// that pointer must be current before it starts.
void InvoiceForm::BtnSave_Click() {
    refreshFolderWindow();
    model_->BtnSave_Click();
}

// Sends the same key code and shift value as the Esc shortcut, so closing this way takes the same
// path through the model.
void InvoiceForm::closeAsEscape() {
    refreshFolderWindow();
    model_->Form_KeyDown(27, 0);
}

void InvoiceForm::lstFolder_Click() {
    refreshFolderWindow();
    model_->lstFolder_Click();
}

// The selection is queued so that it is made after the box has handled the focus event, which can
// set a selection or cursor of its own. The event itself is passed on. With the box as the call's
// context, the call is dropped if the box is destroyed first.
bool InvoiceForm::eventFilter(QObject *watched, QEvent *event) {
    // The customer name box selects its first 25 characters when it takes the focus.
    if (event->type() == QEvent::FocusIn)
        if (auto *name = qobject_cast<QLineEdit *>(watched))
            QMetaObject::invokeMethod(
                name, [name] { name->setSelection(0, 25); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// Hands the mode, the invoice number and the customer to the frame, which decides between the card
// dialog and its own fields. Mode -1, for no selection, goes in as 0.
void InvoiceForm::openPaymentEntry() {
    frameMode->cmdCreditCard_Click(
        PaymentMode(qMax(0, model_->cmMode)), model_->cmbInvoiceNo,
        {model_->text(u"txtPartyCode"_s), model_->text(u"txtCustomerName"_s)});
}

// The model's unload step runs first, while the controls and the ports that use them still exist.
void InvoiceForm::closeEvent(QCloseEvent *event) {
    model_->Form_Unload();
    QWidget::closeEvent(event);
}

} // namespace tarvik::travel::invoicing::forms
