/*
 * Builds the manual sales form in code and turns its clicks, keys and pop-up returns into calls on
 * a ManualSalesWindow model. The constructor creates the model first, then the widgets, then the
 * connections, because build hands the model's grids to the views; a final push gives the first
 * display. Most model calls are wrapped in act or followed by push or refresh, while showModel
 * supplies the header part of the display. Key presses pass through eventFilter to keyPressed, and
 * the model's mEnterAsTab flag, set here as focus moves, decides whether Enter steps to the next
 * control.
 */
#include "trading/sales/forms/FSales2.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
#include "trading/sales/forms/SalesPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::trading::sales::forms {

using common::forms::FieldRows;
using common::forms::listView;
using core::rt;

namespace {

// buildHeader gets these names, and build later asks box() for two of them by the same spelling,
// so a rename has to be made in both places.
const char *const kManualBoxes[] = {"txtInvNo",   "DtpBDate",  "txtCustUCode", "txtCust",
                                    "txtCust1",   "txtCustId", "txtCustAd1",   "txtCustAd2",
                                    "txtCustAd3", "txtRef",    "TxtProject",   "txtRepId",
                                    "txtDesc1",   "txtDesc2",  "txtDesc3"};
// Nine of these are placed by name in build, four on the summary page and five in the totals row.
const char *const kManualLabels[] = {
    "lblName",       "lblSalesBill", "lblTotal",  "lblGnetvat", "lblGGrandTotal", "lblNetTaxAmt",
    "lblGrandTotal", "lblNetVAT",    "lblNetTax", "labLastM",   "labLUName"};

// The values are matched by position, so their order must follow what ManualSalesContext expects.
ManualSalesContext manualRunTimeContext() {
    const auto &r = rt();
    return {r.voConData,     r.voConSystem, core::YearContext::fromRunTime(),
            r.vdProgramDate, r.vbVATMode,   r.vbExtCustomer};
}

} // namespace

FSales2::FSales2(QWidget *parent) : SalesBillForm(parent) {
    setObjectName(QStringLiteral("FSales2"));
    setWindowTitle(QStringLiteral("Manual Sales Details"));
    ManualSalesPorts ports;
    ports.checkRight = [](const QString &id) { return core::CheckUserRights(id); };
    // The name is read when the model asks to close, so the form must keep the object name it was
    // given above.
    ports.closeWindow = [this] { core::FormRegistry::instance().unloadFormLater(objectName()); };
    ports.openLookup = [this](const QString &key) { openLookup(key); };
    ports.print = printSalesRequest;
    model_ = std::make_unique<ManualSalesWindow>(manualRunTimeContext(), std::move(ports));
    build();
    connectControls();
    push();
}

FSales2::~FSales2() = default;

void FSales2::build() {
    const auto [title, numberLabel] = buildHeader(kManualBoxes, kManualLabels);
    txtCustUCode = box("txtCustUCode");
    TxtProject = box("TxtProject");

    addTabs();
    auto *address = new QWidget;
    auto *summary = new QWidget;
    StabGen->addTab(address, QStringLiteral("A&ddress"));
    StabGen->addTab(summary, QStringLiteral("&Summary"));
    GrdTrans = core::namedChild<QTableView>(fmeGeneral, QStringLiteral("GrdTrans"));
    // The editor and its picker button share the grid's parent but get no layout cell, since the
    // editor is shown over whichever cell is current.
    txtGrid = core::namedChild<QLineEdit>(fmeGeneral, QStringLiteral("txtGrid"));
    BtnHGrd =
        core::namedChild<QPushButton>(fmeGeneral, QStringLiteral("BtnHGrd"), QStringLiteral("..."));
    (new QVBoxLayout(fmeGeneral))->addWidget(GrdTrans);
    fillAddressPage(address);
    GrdAdd = listView(summary, QStringLiteral("GrdAdd"), &model_->GrdAdd);
    GrdAdditional = listView(summary, QStringLiteral("GrdAdditional"), &model_->GrdAdditional);
    GrdAdd->setColumnHidden(0, true);
    // This view has no cell in the summary layout, so unless hidden it would float over the page's
    // other widgets.
    GrdAdditional->hide();
    auto *summaryLayout = new QGridLayout(summary);
    int s = 0;
    for (const char *name : {"lblNetTax", "lblNetTaxAmt", "lblGrandTotal", "lblNetVAT"})
        summaryLayout->addWidget(label(name), 0, s++);
    // The loop leaves s at 4 after four labels, so the grid spans columns 0 to 3; another label in
    // the list widens it by itself.
    summaryLayout->addWidget(GrdAdd, 1, 0, 1, s);

    addBillButtons();

    FieldRows top(new QGridLayout);
    putHeaderFields(top, numberLabel, txtCustUCode);
    top.put(new QLabel(QStringLiteral("Project")), TxtProject);
    top.put(lblSalesBill, Picture3);
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    for (const char *name : {"lblTotal", "lblGnetvat", "lblGGrandTotal", "labLastM", "labLUName"})
        totals->addWidget(label(name));
    layOut(title, top, totals);

    bindGrid(model_->GrdTrans, GrdTrans, txtGrid);
    binding_->SetPickerButton(BtnHGrd);
    // A view ignores hiding a column it doesn't have yet, so this has to follow bindGrid.
    GrdTrans->setColumnHidden(mcol::Account, true);
    showAfterFinish(model_->GrdTrans);
    showAfterRowsRemoved(model_->GrdTrans);
    selectOnFocus(txtInvNo, -1);
}

void FSales2::connectControls() {
    connectHeader();
    const auto button = [this](QPushButton *b, void (ManualSalesWindow::*member)()) {
        // The member pointer is applied to *model_ because unique_ptr offers no ->* operator. The
        // helper takes only void methods without parameters.
        connect(b, &QPushButton::clicked, this,
                [this, member] { act([this, member] { ((*model_).*member)(); }); });
    };
    button(BtnCancel, &ManualSalesWindow::BtnCancel_Click);
    button(BtnDelete, &ManualSalesWindow::BtnDelete_Click);
    button(BtnNext, &ManualSalesWindow::BtnNext_Click);
    button(BtnBack, &ManualSalesWindow::BtnBack_Click);
    connect(BtnSave, &QPushButton::clicked, this,
            [this] { act([this] { model_->BtnSave_Click(); }); });
    connect(BtnPrint, &QPushButton::clicked, this, &FSales2::BtnPrint_Click);
    connect(GrdTrans, &QTableView::clicked, this,
            [this](const QModelIndex &index) { model_->lineRowClicked(index.row() + 1); });
    connectCalendar(txtRef);
    watchChildren();
}

// The model chooses the list through its openLookup port. Any key other than the two named opens
// the profit centre list. The account query selects NACCODE twice, so its fourth and fifth columns
// hold the same value.
void FSales2::openLookup(const QString &key) {
    if (key == u"AccountItem")
        pickList(QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                                "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE "
                                "QEL0011.CTRLACC='F' ORDER BY QEL0011.NANAME"),
                 common::forms::pickHeading("<Account Name", 70, "<Code", 36), key);
    else if (key == u"SelectTax")
        pickTax(key);
    else
        pickProfitCentre(key, 76, 34);
}

void FSales2::showModel() {
    showHeader(model_->salesBillList, model_->salesBillVisible);
}

void FSales2::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    txtInvNo->setFocus();
    // With the whole number selected, the first typed character replaces it.
    txtInvNo->selectAll();
}

// ---- Members the pop-ups and callers run ----

void FSales2::ClearGrid() {
    model_->ClearGrid();
    push();
}
void FSales2::fnCalculate() {
    model_->fnCalculate();
    push();
}
void FSales2::CalculateVAT() {
    model_->CalculateVAT();
    push();
}
bool FSales2::fnSaveSales() {
    // The result is kept until after the refresh, so the display is renewed after a failed save
    // too and the caller still learns the outcome.
    const bool saved = model_->fnSaveSales();
    refresh();
    return saved;
}
bool FSales2::fnSaveSalesReturn() {
    const bool saved = model_->fnSaveSalesReturn();
    refresh();
    return saved;
}
void FSales2::DisplaySalesDetails(const QString &InvNo, int VrType) {
    // The lambda holds both arguments by reference, so it relies on act running it before this
    // method returns.
    act([&] { model_->DisplaySalesDetails(InvNo, VrType); });
}
void FSales2::DisplaySalesReturnsDetails(const QString &InvNo, int VrType) {
    act([&] { model_->DisplaySalesReturnsDetails(InvNo, VrType); });
}
void FSales2::txtSalesBillNo_KeyDown(int KeyCode, int Shift) {
    act([&] {
        // Callers may pass 13 for Enter, which differs from Qt::Key_Return. Just that code is
        // translated; others go through unchanged.
        model_->txtSalesBillNo_KeyDown(KeyCode == 13 ? int(Qt::Key_Return) : KeyCode, Shift);
    });
}
void FSales2::PrintSales(const QString &InvNo) {
    model_->PrintSales(InvNo);
}
void FSales2::BtnPrint_Click() {
    model_->BtnPrint_Click();
}
void FSales2::accountPicked() {
    model_->accountPicked();
    push();
}
void FSales2::taxPicked() {
    model_->taxPicked();
    push();
}
void FSales2::profitCentrePicked() {
    // Unlike the other two return steps this one leaves the model alone. In a dialog, a default
    // button would be clicked by Enter.
    BtnHGrd->setDefault(false);
}

// ---- Keys ----

bool FSales2::eventFilter(QObject *watched, QEvent *event) {
    // Focus on other widgets leaves the flag as it was. Further down, the move to BtnHCust is
    // queued so that it runs once the current focus change is over, and isVisible stops it when
    // the form is already hidden.
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtInvNo)
            model_->mEnterAsTab = true;
        else if (watched == GrdTrans || watched == txtGrid)
            model_->mEnterAsTab = false;
    }
    // An empty name sends the user to the customer list.
    if (event->type() == QEvent::FocusOut && watched == txtCust && txtCust->text().isEmpty() &&
        isVisible())
        QMetaObject::invokeMethod(BtnHCust, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    // True swallows the key before the focused widget sees it; false lets the widget handle it.
    if (event->type() == QEvent::KeyPress && keyPressed(watched, static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool FSales2::keyPressed(QObject *watched, QKeyEvent *key) {
    // The model gets first refusal on each key, ahead of the grid editor and the number box.
    if (model_->Form_KeyDown(key->key())) {
        refresh();
        return true;
    }
    if (watched == txtGrid && model_->editorKey(key->key())) {
        refresh();
        return true;
    }
    const bool enter = common::forms::isEnter(key);
    if (watched == txtInvNo && common::forms::refusedByNumberBox(txtInvNo, key))
        return true;
    if (!enter)
        return false;
    if (watched == txtInvNo) {
        model_->txtInvNo_Enter();
    } else if (watched == TxtProject) {
        model_->TxtProject_Enter();
    } else if (watched == txtSalesBillNo || watched == txtSalesBillNo->lineEdit()) {
        // Typing in an editable combo box arrives at its inner line edit, hence the test for both
        // objects.
        model_->txtSalesBillNo_KeyDown(Qt::Key_Return, 0);
    } else if (watched == txtCustUCode && !txtCustUCode->text().isEmpty()) {
        // An empty code fails this branch's condition and falls through to the ordinary Enter
        // handling.
        BtnHCust->setFocus();
        return true;
    } else if (watched == GrdTrans || watched == txtGrid || watched == BtnHGrd) {
        // These three keep their own Enter. The test must precede the flag's, because focus on
        // BtnHGrd doesn't clear mEnterAsTab.
        return false;
    } else if (model_->mEnterAsTab) {
        focusNextChild();
        return true;
    } else {
        return false;
    }
    // Reached just by the branches that ran a model step; the others have returned already.
    refresh();
    return true;
}

} // namespace tarvik::trading::sales::forms
