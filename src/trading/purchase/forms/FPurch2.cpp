/*
 * Puts the manual purchase window on screen. The constructor makes the model with three ports back
 * into the form, builds the widgets over it and then pushes its state onto them. After that the
 * model holds the document and the form follows: clicks wired in connectControls call the model,
 * and showModel copies its state to the boxes, tabs and lists. Lookups asked for through a port
 * come back as return rows, which write boxes and cells by name, so those names and the order of
 * steps in build must hold.
 */
#include "trading/purchase/forms/FPurch2.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
#include "trading/purchase/forms/PurchaseFormParts.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::trading::purchase::forms {

using common::forms::CaptionRows;
using common::forms::FieldRows;
using core::rt;

namespace {

// Boxes the user never sees: the mode, the document's state and keys, the supplier's code, the
// amount the save reads and the freight a manual document never has.
const char *const kManualHiddenBoxes[] = {
    "txtmVrType",      "TranFind",   "TranID",       "txtSuppId",  "txtPBillNo_Return",
    "txtFolderNo",     "txtAccCode", "txtAcgrpCode", "txtPurchId", "txtPurchGrpId",
    "txtPOrderTranId", "txtInvAmt",  "txtFright",    "txtPID"};
// Made before anything looks them up: takeBoxes, limitHeaderBoxes, putSupplierDetails and the
// return rows find these boxes by the same strings. A header or description box dropped here would
// leave limitHeaderBoxes calling through a null pointer.
const char *const kManualBoxes[] = {
    "TxtINVNO",   "DtpDate",      "txtRef",     "TxtProject", "txtSuppUCode",   "txtSupp",
    "txtSlNo",    "txtRetBillNo", "DtpBDate",   "Text1",      "txtSuppAd1",     "txtSuppAd2",
    "txtSuppAd3", "txtDesc1",     "txtDesc2",   "txtDesc3",   "txtAccountName", "txtNarration",
    "txtDebit",   "txtCredit",    "txtPurchase"};
const char *const kManualLabels[] = {"lblName",        "lblInvNo",  "lblTotal",   "lblGVAT",
                                     "lblGGrandTotal", "lblGtVAT",  "lblGtTotal", "lblNetVat",
                                     "lblNetVatHEad",  "labLUName", "labLastM",   "labConvert"};

} // namespace

FPurch2::FPurch2(QWidget *parent) : PurchaseForm(parent) {
    setObjectName(QStringLiteral("FPurch2"));
    setWindowTitle(QStringLiteral("Manual Purchase Details"));
    PurchaseWindowPorts ports;
    ports.checkRight = [](const QString &id) { return core::CheckUserRights(id); };
    // The registry is asked by object name, so that name must stay the one registerForms uses,
    // FPurch2.
    ports.closeWindow = [this] { core::FormRegistry::instance().unloadFormLater(objectName()); };
    ports.openLookup = [this](const QString &key) { openLookup(key); };
    const auto &r = rt();
    // The model has to exist before build, which binds the bill lists, the account grids and the
    // line grid to tables inside it.
    model_ = std::make_unique<ManualPurchaseWindow>(
        PurchaseContext{r.voConData, r.voConSystem, core::YearContext::fromRunTime(),
                        r.vdProgramDate},
        std::move(ports));
    build();
    push();
}

FPurch2::~FPurch2() = default;

void FPurch2::build() {
    lblName = core::namedChild<QLabel>(this, QStringLiteral("lblName"));
    // Hidden, yet real boxes: the supplier and account picks write txtSuppId, txtPurchId,
    // txtAccCode and others by name, and open passes the mode and TRANID through two of them.
    for (const char *name : kManualHiddenBoxes)
        core::namedChild<QLineEdit>(this, QString::fromLatin1(name))->hide();
    addBoxes(kManualBoxes);
    addLabels(kManualLabels);
    // Fills the member pointers by name, so it follows the making of the boxes and precedes
    // buildHeader and fillOtherDetails, which lay those members out.
    takeBoxes();
    TxtProject = box("TxtProject");
    limitHeaderBoxes(this);
    label("labConvert")->hide();
    label("lblNetVatHEad")->setText(QStringLiteral("  Net VAT"));

    addRecordButtons();

    // addPages also sets fmeGeneral, which buildHeader needs as its page.
    const auto [other, footer] = addPages();
    buildHeader(fmeGeneral);
    FmeAccounts = fillOtherDetails(other, QStringLiteral("FmeAccounts"));
    buildFooter(footer);
    layOut({CmdBack, CmdNext, CmdSave, CmdDelete, CmdCancel});
    connectControls();
    watchChildren();
}

void FPurch2::buildHeader(QWidget *general) {
    addModeList();
    addHeaderButtons();
    // The order list of the purchase window is never shown here.
    Picture3->hide();
    FieldRows top(new QGridLayout);
    const auto put = [&](const char *labelName, const QString &caption, QWidget *field,
                         QWidget *extra = nullptr) {
        putLabelled(top, labelName, caption, field, extra);
    };
    put("lblInvNo", QString(), TxtINVNO);
    put("lblDate", QStringLiteral(" Doc Date"), DtpDate, BtnHDate);
    put("lblRef", QStringLiteral("  Ref"), txtRef);
    put("lblMode", QStringLiteral(" Mode "), cmMode);
    put("lblProject", QStringLiteral("  Project"), TxtProject);
    put("lblSupp", QStringLiteral("  Supp.Detail"), txtSuppUCode, BtnHSupp);
    put("lblSuppName", QString(), txtSupp);
    put("lblSlNo", QStringLiteral(" Doc No."), txtSlNo);
    put("lblRetBill", QStringLiteral(" P.Bill No"), txtRetBillNo);
    put("lblBDate", QStringLiteral("  Inv. Date"), DtpBDate);

    addLineGrid(general);
    // addLineGrid makes the unit list for both windows; manual lines have none, which is why
    // bindLines below is given a null list.
    CmUnit->hide();
    addBillLists(general);
    auto *totals = new QHBoxLayout;
    for (const char *name : {"lblTotal", "lblGVAT", "lblGGrandTotal"})
        totals->addWidget(label(name));
    auto *layout = new QVBoxLayout(general);
    layout->addLayout(top.grid());
    layout->addWidget(GrdTrans, 1);
    layout->addWidget(fmeLastPurchase);
    layout->addWidget(fmePurBillNoRet);
    layout->addLayout(totals);

    // The picker button serves three columns, and openLookup has a branch for each. The Account
    // column is hidden after the binding, because a header view without a model has no section to
    // hide.
    bindLines(nullptr, {mcol::AccountName, mcol::VatCode, mcol::ProfitCentre});
    GrdTrans->setColumnHidden(mcol::Account, true);
}

void FPurch2::buildFooter(QWidget *page) {
    CaptionRows rows(new QGridLayout(page));
    putSupplierDetails(rows, this);
    rows.put(label("lblNetVatHEad"), label("lblGtVAT"));
    rows.put(QStringLiteral("  Grand Total"), label("lblGtTotal"));
    rows.put(QString(), label("labLUName"));
    rows.put(QString(), label("labLastM"));
}

void FPurch2::connectControls() {
    connectRecord(nullptr);
    connect(BtnHSupp, &QPushButton::clicked, this,
            [this] { pickSupplier(QStringLiteral("SelectSupp")); });
    connect(BtnHDate, &QPushButton::clicked, this, [this] {
        const PurchaseWindow &w = model_->base();
        // With CalendarTarget at DtpBDate the calendar works on DtpBDate and the focus goes on to
        // txtRef; with another value it works on DtpDate and the focus goes to txtSuppUCode. The
        // same string is passed as the key by which the calendar's return row is chosen.
        QLineEdit *target = w.CalendarTarget == u"DtpBDate" ? DtpBDate : DtpDate;
        openCalendar(BtnHDate, target, w.CalendarTarget);
        (target == DtpDate ? static_cast<QWidget *>(txtSuppUCode) : txtRef)->setFocus();
    });
}

// A key that is neither AccountItem nor SelectTax ends at the profit centre list. The column order
// of the query matters: the AccountItem return row takes cell 0 as the name and cell 1 as the
// code.
void FPurch2::openLookup(const QString &key) {
    if (key == u"AccountItem")
        pickList(QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                                "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE "
                                "QEL0011.CTRLACC='F' ORDER BY QEL0011.NANAME"),
                 common::forms::pickHeading("<Account Name", 69, "<Code", 36), key);
    else if (key == u"SelectTax")
        pickTax(key);
    else
        pickProfitCentre(key);
}

void FPurch2::showModel() {
    const PurchaseWindow &m = model_->base();
    showBoxes(m.boxes());
    cmMode->setCurrentIndex(m.cmMode);
    // Tab 1 is Other Details, the second page added by addPages. Its visibility is set first,
    // since Qt moves to another tab when the current one is hidden; the model's own tab is then
    // put back.
    StabGen->setTabVisible(1, model_->otherDetailsVisible);
    StabGen->setCurrentIndex(m.tab);
    const bool isReturn = model_->vrType() == ManualReturnType;
    // A return's own number is drawn at the save; it names the invoice it gives back instead.
    showLabelled("lblInvNo", TxtINVNO, !isReturn);
    showLabelled("lblProject", TxtProject, m.projectVisible);
    showLabelled("lblSlNo", txtSlNo, true);
    showLabelled("lblRetBill", txtRetBillNo, isReturn);
    showBillLists();
}

// Emptying TranID between the two writes makes even the same id a change of text: 42 over 42 alone
// would emit no textChanged.
void FPurch2::open(int vrType, qint64 tranId) {
    openDocument(vrType, tranId);
}

// Return rows run this by its name as a string, so a rename breaks them without a compile error.
// The push brings the new figures onto the widgets.
void FPurch2::fnCalculate() {
    model_->fnCalculate();
    push();
}

// The SelectTax row runs this after fnCalculate, once the line has its new code and rate.
void FPurch2::CalculatePurchaseVAT() {
    model_->CalculatePurchaseVAT();
    push();
}

} // namespace tarvik::trading::purchase::forms
