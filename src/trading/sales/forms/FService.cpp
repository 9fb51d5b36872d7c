/*
 * Builds a two-page service invoice form in code and connects it to a ServiceWindow model. The
 * model has to exist before build, which binds its line grid to the view, and the widgets before
 * connectControls; push then gives the first display. Button clicks, type changes and the public
 * methods run their model call inside act, and showModel copies the model's boxes, indexes and
 * visibility to the widgets. Enter and Escape are caught in eventFilter, where the model's
 * mEnterAsTab decides whether focus moves on.
 */
#include "trading/sales/forms/FService.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"

#include <QComboBox>
#include <QFrame>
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

using core::rt;

namespace {

// addBoxes gets this list and build then fetches each entry through box(), so a name added or
// changed here needs the matching call there.
const char *const ServiceBoxNames[] = {
    "txtInvNo",     "DtpBDate",         "txtRef",      "txtCust",    "txtCustId",  "txtOrderNo",
    "txtServiceAc", "txtServiceAcCode", "txtCustName", "txtCustAd1", "txtCustAd2", "txtCustAd3"};

// The values are matched by position, so their order must follow what ServiceContext expects.
ServiceContext serviceRunTimeContext() {
    const auto &r = rt();
    return {r.voConData, core::YearContext::fromRunTime(), r.vdProgramDate, r.viUID};
}

// The label has no parent until a layout places it, and no object name, so it can't be looked up
// by name. Text is read as Latin-1, which rules out characters beyond that set.
QLabel *caption(const char *text) {
    return new QLabel(QString::fromLatin1(text));
}

} // namespace

FService::FService(QWidget *parent) : SalesForm(parent) {
    setObjectName(QStringLiteral("FService"));
    setWindowTitle(QStringLiteral("Service Invoice"));
    ServiceWindowPorts ports;
    ports.checkRight = [](const QString &id) { return core::CheckUserRights(id); };
    // The registry is given the object name as it stands at closing time, so it must stay the one
    // set above.
    ports.closeWindow = [this] { core::FormRegistry::instance().unloadFormLater(objectName()); };
    model_ = std::make_unique<ServiceWindow>(serviceRunTimeContext(), std::move(ports));
    build();
    connectControls();
    push();
}

FService::~FService() = default;

void FService::build() {
    lblHeadName = core::namedChild<QLabel>(this, QStringLiteral("lblHeadName"));
    cmbType = core::namedChild<QComboBox>(this, QStringLiteral("cmbType"));
    // The order is a contract with the model, which receives and supplies plain indexes: Invoice
    // is 0, Quota 1 and Proforma 2. Inserting an entry in the middle would shift the meaning of
    // those after it.
    cmbType->addItems(
        {QStringLiteral("Invoice"), QStringLiteral("Quota"), QStringLiteral("Proforma")});
    lblInvNo = core::namedChild<QLabel>(this, QStringLiteral("lblInvNo"));
    addBoxes(ServiceBoxNames);
    txtInvNo = box("txtInvNo");
    DtpBDate = box("DtpBDate");
    txtRef = box("txtRef");
    txtCust = box("txtCust");
    txtCustId = box("txtCustId");
    txtOrderNo = box("txtOrderNo");
    txtServiceAc = box("txtServiceAc");
    txtServiceAcCode = box("txtServiceAcCode");
    txtCustName = box("txtCustName");
    txtCustAd1 = box("txtCustAd1");
    txtCustAd2 = box("txtCustAd2");
    txtCustAd3 = box("txtCustAd3");
    // Neither of these two boxes is put in a layout; hidden, they stay available to code without
    // floating over the form.
    txtCustId->hide();
    txtServiceAcCode->hide();
    BtnHDate =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnHDate"), QStringLiteral("..."));
    BtnHCust =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnHCust"), QStringLiteral("..."));
    BtnHAcc = core::namedChild<QPushButton>(this, QStringLiteral("BtnHAcc"), QStringLiteral("..."));
    addModeList();
    lblOrderNo =
        core::namedChild<QLabel>(this, QStringLiteral("lblOrderNo"), QStringLiteral("Order No"));
    lblTotal = core::namedChild<QLabel>(this, QStringLiteral("lblTotal"));
    lblNetAmt = core::namedChild<QLabel>(this, QStringLiteral("lblNetAmt"));
    lblNetVAT = core::namedChild<QLabel>(this, QStringLiteral("lblNetVAT"));
    lblGtTotal = core::namedChild<QLabel>(this, QStringLiteral("lblGtTotal"));

    SSTab1 = core::namedChild<QTabWidget>(this, QStringLiteral("SSTab1"));
    auto *details = new QWidget;
    auto *other = new QWidget;
    // The model's page number is the tab index, 0 for the service details and 1 for the other
    // details, so the tabs must be added in this order.
    SSTab1->addTab(details, QStringLiteral("Service Details"));
    SSTab1->addTab(other, QStringLiteral("Other Details"));
    // Grid and editor share the tab page as parent, so they appear and vanish with it. The editor
    // gets no layout cell, which would pin it in a fixed place.
    GrdTrans = core::namedChild<QTableView>(details, QStringLiteral("GrdTrans"));
    txtGrid = core::namedChild<QLineEdit>(details, QStringLiteral("txtGrid"));

    // This layout has no owner until it joins detailsLayout. At that point Qt moves its widgets,
    // created as children of the form, under the tab page.
    auto *header = new QGridLayout;
    header->addWidget(caption("Type"), 0, 0);
    header->addWidget(cmbType, 0, 1);
    header->addWidget(lblInvNo, 0, 2);
    header->addWidget(txtInvNo, 0, 3);
    header->addWidget(caption("Date"), 0, 4);
    header->addWidget(DtpBDate, 0, 5);
    header->addWidget(BtnHDate, 0, 6);
    header->addWidget(caption("Reference"), 1, 0);
    header->addWidget(txtRef, 1, 1);
    header->addWidget(caption("Customer"), 1, 2);
    header->addWidget(txtCust, 1, 3);
    header->addWidget(BtnHCust, 1, 4);
    header->addWidget(caption("Mode"), 2, 0);
    header->addWidget(cmMode, 2, 1);
    header->addWidget(lblOrderNo, 2, 2);
    header->addWidget(txtOrderNo, 2, 3);
    auto *detailsLayout = new QVBoxLayout(details);
    detailsLayout->addLayout(header);
    // The stretch of 1 gives the grid the spare height, so the header and total row keep their own
    // size when the window grows.
    detailsLayout->addWidget(GrdTrans, 1);
    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(caption("Total"));
    total->addWidget(lblTotal);
    detailsLayout->addLayout(total);

    auto *account = new QHBoxLayout;
    account->addWidget(caption("Service A/c"));
    account->addWidget(txtServiceAc);
    account->addWidget(BtnHAcc);
    fraAddress = core::namedChild<QFrame>(other, QStringLiteral("fraAddress"));
    auto *address = new QVBoxLayout(fraAddress);
    address->addWidget(caption("Customer Address"));
    for (QLineEdit *e : {txtCustName, txtCustAd1, txtCustAd2, txtCustAd3})
        address->addWidget(e);
    fraSummary = core::namedChild<QFrame>(other, QStringLiteral("fraSummary"));
    auto *summary = new QGridLayout(fraSummary);
    summary->addWidget(caption("Summary"), 0, 0);
    summary->addWidget(caption("  Net Amt"), 1, 0);
    summary->addWidget(lblNetAmt, 1, 1);
    summary->addWidget(caption("  Net VAT"), 2, 0);
    summary->addWidget(lblNetVAT, 2, 1);
    summary->addWidget(caption("  Grand Total"), 3, 0);
    summary->addWidget(lblGtTotal, 3, 1);
    auto *otherLayout = new QVBoxLayout(other);
    otherLayout->addLayout(account);
    otherLayout->addWidget(fraAddress);
    otherLayout->addWidget(fraSummary);
    // Takes up the leftover height, keeping the account row and both frames together at the top.
    otherLayout->addStretch();

    // Has to come before the button row is laid out below, which uses the record buttons.
    addRecordButtons();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeadName);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttonRow({BtnBack, BtnNext, BtnSave, BtnDelete, BtnCancel}));

    bindGrid(model_->GrdTrans, GrdTrans, txtGrid);
    selectOnFocus(txtInvNo, 10);
}

void FService::connectControls() {
    connectBoxes();
    // The activated signal comes from a user's choice and not from setCurrentIndex, so showModel
    // can set the type without setting off cmbType_Click.
    connect(cmbType, &QComboBox::activated, this,
            [this](int index) { act([&] { model_->cmbType_Click(index); }); });
    // Unlike activated, currentChanged also fires when code switches the tab. The pushing() test
    // keeps showModel's own switch from being written back: if a push moves the tab from 0 to 1,
    // the model's page is left alone, while a user's click on the same tab stores 1.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (!pushing())
            model_->page = index;
    });
    connect(BtnSave, &QPushButton::clicked, this,
            [this] { act([&] { model_->BtnSave_Click(); }); });
    connect(BtnDelete, &QPushButton::clicked, this,
            [this] { act([&] { model_->BtnDelete_Click(); }); });
    connect(BtnCancel, &QPushButton::clicked, this,
            [this] { act([&] { model_->BtnCancel_Click(); }); });
    connect(BtnNext, &QPushButton::clicked, this,
            [this] { act([&] { model_->BtnNext_Click(); }); });
    connect(BtnBack, &QPushButton::clicked, this,
            [this] { act([&] { model_->BtnBack_Click(); }); });
    // The pressed signal comes on mouse down, before the click is complete. The model is told of
    // the press without a row, and no act surrounds the call.
    connect(GrdTrans, &QTableView::pressed, this, [this] { model_->GrdTrans_Click(); });
    // Customers of the company's own list only.
    connect(BtnHCust, &QPushButton::clicked, this, [this] {
        // The inner join leaves out a customer whose NACCODE has no row in QEL0011, because the
        // list needs that row's ACGRPCODE.
        pickList(QStringLiteral("SELECT p.PRTYNAME, p.PRTYUSRCODE, n.ACGRPCODE, p.PRTYCODE FROM "
                                "QEL0002 p JOIN QEL0011 n ON n.NACCODE = p.NACCODE WHERE "
                                "p.PRTYCUSTORSUPP = 0 ORDER BY p.PRTYNAME"),
                 common::forms::pickHeading("<Customer Name", 71, "<Code", 36),
                 QStringLiteral("SelectCust"));
    });
    // The service accounts are those of group 15.
    connect(BtnHAcc, &QPushButton::clicked, this, [this] {
        // NACCODE is selected twice, so the fourth and fifth columns of each row carry the same
        // account code. Changing the column order would change what the return step receives.
        pickList(QStringLiteral("SELECT NANAME, NACCUSRCODE, ACGRPCODE, NACCODE, NACCODE FROM "
                                "QEL0011 WHERE ACGRPCODE = 15 ORDER BY NANAME"),
                 common::forms::pickHeading("<Nominal A/c", 72, "<Code", 31),
                 QStringLiteral("txtServiceAc"), 2500);
    });
    connectCalendar();
    watchChildren();
}

// Setting the indexes here can raise widget signals, so a new control connected to a change signal
// needs the same pushing() guard as the tab.
void FService::showModel() {
    const ServiceWindow &m = *model_;
    showBoxes(m.boxes());
    cmbType->setCurrentIndex(m.cmbType);
    cmMode->setCurrentIndex(m.cmMode);
    SSTab1->setCurrentIndex(m.page);
    // Label and box follow one flag, so the caption can't be left standing without its box.
    lblOrderNo->setVisible(m.orderBoxVisible);
    txtOrderNo->setVisible(m.orderBoxVisible);
}

void FService::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    txtInvNo->setFocus();
}

bool FService::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn) {
        // The model is told about focus here, but the event isn't consumed: the widget still needs
        // it to show its cursor and selection.
        if (watched == txtInvNo)
            model_->txtInvNo_GotFocus();
        else if (watched == cmbType)
            model_->cmbType_GotFocus();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Tested ahead of the number filter and the grid exception, so Escape cancels from any watched
    // control, the cell editor included, and never reaches that control.
    if (key->key() == Qt::Key_Escape) {
        act([&] { model_->BtnCancel_Click(); });
        return true;
    }
    const bool enter = common::forms::isEnter(key);
    // Runs for every key and not just Enter, so it has to stand before the test that lets other
    // keys go. A refused key is swallowed and the box's text stays unchanged.
    if ((watched == txtInvNo || watched == txtOrderNo) &&
        common::forms::refusedByNumberBox(static_cast<QLineEdit *>(watched), key))
        return true;
    // The grid and its editor take their own Enter.
    if (!enter || watched == GrdTrans || watched == txtGrid || watched == GrdTrans->viewport())
        return QWidget::eventFilter(watched, event);
    if (watched == txtInvNo) {
        // The model's step runs before mEnterAsTab is read below, so a change it makes to the flag
        // already counts for this same key press.
        act([&] { model_->txtInvNo_Enter(); });
    } else if (watched == txtOrderNo) {
        act([&] { model_->txtOrderNo_Enter(); });
    } else if (watched == cmbType) {
        act([&] { model_->cmbType_Enter(); });
        // Enter on the type list stops here, so the focus step below doesn't apply to it whatever
        // the flag says.
        return true;
    }
    // Just the value 1 moves the focus. With another value the key goes on to the widget, even
    // when a model step has already run for it.
    if (model_->mEnterAsTab == 1) {
        focusNextChild();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FService::fnSelectServiceDetails(const QString &VouNo, int VouType) {
    // The lambda captures the arguments by reference, here and in the two methods that follow, so
    // act must run it before returning; a deferred call would find them gone.
    act([&] { model_->fnSelectServiceDetails(VouNo, VouType); });
}

void FService::fnSelectServiceOrderDetails(const QString &VouNo, int VouType) {
    act([&] { model_->fnSelectServiceOrderDetails(VouNo, VouType); });
}

void FService::fnSelectServiceProformaDetails(const QString &VouNo, int VouType) {
    act([&] { model_->fnSelectServiceProformaDetails(VouNo, VouType); });
}

void FService::ClearGrid() {
    act([&] { model_->ClearGrid(); });
}

void FService::SelectNumber() {
    act([&] { model_->SelectNumber(); });
}

} // namespace tarvik::trading::sales::forms
