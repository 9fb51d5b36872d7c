/*
 * Builds the purchase form's widgets over a PurchaseWindow model and keeps the two in step. The
 * constructor fills the ports through which the model calls back, makes the model, builds the
 * controls and pushes the first display. After that, user actions run as model calls inside act,
 * typed text enters through writeBox, and showModel copies the model's state back to the widgets.
 * Model grids count their heading as row 0 while the table views do not, so row numbers shift by
 * one between them.
 */
#include "trading/purchase/forms/FPurch.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
#include "trading/purchase/forms/PurchaseFormParts.h"
#include "trading/stock/forms/ItemListPanel.h"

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
using common::forms::pickHeading;
using core::rt;

namespace {

// Boxes the user never sees: the mode, the document's state and keys, the supplier's code.
const char *const kHiddenBoxes[] = {"txtmVrType",  "TranFind",        "TranID",
                                    "txtSuppId",   "txtPOrderTranId", "txtPBillNo_Return",
                                    "txtFolderNo", "txtAccCode",      "txtAcgrpCode",
                                    "txtPurchId",  "txtPurchGrpId"};
const char *const kBoxes[] = {
    "TxtINVNO",       "DtpDate",      "txtRef",     "txtPID",    "txtSuppUCode", "txtSupp",
    "txtSlNo",        "txtRetBillNo", "DtpBDate",   "txtInvAmt", "txtFright",    "Text1",
    "txtSuppAd1",     "txtSuppAd2",   "txtSuppAd3", "txtDesc1",  "txtDesc2",     "txtDesc3",
    "txtAccountName", "txtNarration", "txtDebit",   "txtCredit", "txtPurchase"};
// Later code looks these labels up by the same spelling, such as labConvert in build and lblGtQty
// in buildFooter, so a rename must be made in both places.
const char *const kLabels[] = {"lblName",   "lblInvNo",       "lblTotal",  "lblGQty",
                               "lblGVAT",   "lblGGrandTotal", "lblGtQty",  "lblGtFreeQty",
                               "lblGtVAT",  "lblGtTotal",     "lblGtCrr",  "lblNetVat",
                               "labLUName", "labLastM",       "labConvert"};

// Read once for each form, as its model is made, so the form works with the session values of that
// moment.
PurchaseContext runTimeContext() {
    const auto &r = rt();
    return {r.voConData, r.voConSystem, core::YearContext::fromRunTime(), r.vdProgramDate};
}

} // namespace

// The plain form passes its own name, caption and model factory to the shared constructor;
// FMultiPurch passes others.
FPurch::FPurch(QWidget *parent)
    : FPurch(
          QStringLiteral("FPurch"), QStringLiteral("Purchase Details"),
          [](PurchaseContext context, PurchaseWindowPorts ports) {
              return std::make_unique<PurchaseWindow>(std::move(context), std::move(ports));
          },
          parent) {}

// The ports must be complete before makeModel, since they are moved into the model. Their lambdas
// look at model_ and fmeItemList only when called, so the model must not ask for the product list
// until build has made it.
FPurch::FPurch(const QString &name, const QString &title, const ModelFactory &makeModel,
               QWidget *parent)
    : PurchaseForm(parent) {
    setObjectName(name);
    setWindowTitle(title);
    PurchaseWindowPorts ports;
    ports.checkRight = [](const QString &id) { return core::CheckUserRights(id); };
    // The form is unloaded by its object name, so a derived form with another name closes itself
    // and not the plain one.
    ports.closeWindow = [this] { core::FormRegistry::instance().unloadFormLater(objectName()); };
    // The shared product list; the window's search column is 1 for the name, 0 for the code.
    ports.openProductList = [this](int searchColumn) {
        // The panel numbers its searches differently: column 1 becomes 2, and anything else
        // becomes 1.
        fmeItemList->setSearchBy(searchColumn == 1 ? 2 : 1);
        // The model's row 3 is the view's row 2, because the view does not count the heading.
        fmeItemList->placeBy(this, GrdTrans, model_->GrdTrans.Row() - 1);
        fmeItemList->open();
    };
    ports.closeProductList = [this] { fmeItemList->close(); };
    ports.openLookup = [this](const QString &key) { pickTaxOrProfitCentre(key); };
    model_ = makeModel(runTimeContext(), std::move(ports));
    build();
    push();
}

FPurch::~FPurch() = default;

// Mode 15 shows the project even when show is false; in the other modes show alone decides.
void FPurch::setShowProject(bool show) {
    model_->ShowProject = show;
    model_->projectVisible = show || model_->vrType() == 15;
    push();
}

// Creates the named boxes and labels first, because the pointers, pages and connections set up
// afterwards refer to them. The children are watched last, once all controls exist.
void FPurch::build() {
    lblName = core::namedChild<QLabel>(this, QStringLiteral("lblName"));
    for (const char *name : kHiddenBoxes)
        core::namedChild<QLineEdit>(this, QString::fromLatin1(name))->hide();
    addBoxes(kBoxes);
    addLabels(kLabels);
    takeBoxes();
    txtPOrderTranId = box("txtPOrderTranId");
    txtFolderNo = box("txtFolderNo");
    txtPID = box("txtPID");
    txtAccCode = box("txtAccCode");
    txtAcgrpCode = box("txtAcgrpCode");
    txtPurchId = box("txtPurchId");
    txtPurchGrpId = box("txtPurchGrpId");
    limitHeaderBoxes(this);
    // The freight is not typed here; the box keeps a loaded document's freight.
    txtFright->hide();
    // Read-only stops typing and NoFocus keeps Tab and clicks from landing here, yet code can
    // still fill the box. FMultiPurch reverses both.
    txtInvAmt->setReadOnly(true);
    txtInvAmt->setFocusPolicy(Qt::NoFocus);
    for (const char *name : {"labConvert", "lblGtCrr", "lblNetVat"})
        label(name)->hide();

    addRecordButtons();
    CmdSearch =
        core::namedChild<QPushButton>(this, QStringLiteral("CmdSearch"), QStringLiteral("Search"));
    CmdSearch->hide();

    // The next three calls fill these pages, so the pages have to be made first.
    const auto [other, footer] = addPages();
    buildHeader(fmeGeneral);
    fillOtherDetails(other, QStringLiteral("fraAccountDetails"));
    buildFooter(footer);
    layOut({CmdBack, CmdNext, CmdSave, CmdDelete, CmdCancel, CmdSearch});
    connectControls();
    watchChildren();
}

// Makes the controls first and lays them out near the end, then binds the line grid and hides the
// columns the user does not need to see.
void FPurch::buildHeader(QWidget *general) {
    addModeList();
    btnPID = core::namedChild<QPushButton>(this, QStringLiteral("btnPID"), QStringLiteral("..."));
    addHeaderButtons();
    (new QHBoxLayout(Picture3))->addWidget(txtPOrderId);
    FieldRows top(new QGridLayout);
    // The label names matter beyond display: showModel uses lblProject, lblPOrder, lblSlNo and
    // lblRetBill to show or hide a caption together with its field.
    const auto put = [&](const char *labelName, const QString &caption, QWidget *field,
                         QWidget *extra = nullptr) {
        putLabelled(top, labelName, caption, field, extra);
    };
    put("lblInvNo", QString(), TxtINVNO);
    put("lblDate", QStringLiteral(" Date"), DtpDate, BtnHDate);
    put("lblRef", QStringLiteral("  Ref"), txtRef);
    put("lblMode", QStringLiteral(" Mode "), cmMode);
    put("lblProject", QStringLiteral("  Project"), txtPID, btnPID);
    put("lblSupp", QStringLiteral("  Supp.Detail"), txtSuppUCode, BtnHSupp);
    put("lblSuppName", QString(), txtSupp);
    put("lblPOrder", QStringLiteral(" P.Order No"), Picture3);
    put("lblSlNo", QStringLiteral(" Sl No."), txtSlNo);
    put("lblRetBill", QStringLiteral(" P.Bill No"), txtRetBillNo);
    put("lblBDate", QStringLiteral("  Inv. Date"), DtpBDate);
    put("lblInvAmt", QStringLiteral("  Inv. Amount"), txtInvAmt);
    put("lblFright", QStringLiteral("  Freight"), txtFright);
    label("lblFright")->hide();

    addLineGrid(general);
    fmeItemList = new stock::forms::ItemListPanel(general);
    connect(fmeItemList, &stock::forms::ItemListPanel::productChosen, this,
            [this](const stock::ProductSearchRow &p) {
                act([this, p] { model_->pickProduct(p.product); });
            });
    // Cancelling picks no product: the model is told the list is closed, then the current grid
    // cell is entered again.
    connect(fmeItemList, &stock::forms::ItemListPanel::cancelled, this, [this] {
        act([this] {
            model_->itemListVisible = false;
            model_->GrdTrans.enterCell();
        });
    });
    addBillLists(general);
    fmeItemList->hide();
    auto *totals = new QHBoxLayout;
    for (const char *name : {"lblTotal", "lblGQty", "lblGVAT", "lblGGrandTotal"})
        totals->addWidget(label(name));
    // FMultiPurch inserts its range row at position 1 of this layout. It must therefore stay a
    // QVBoxLayout with the header grid as its first item, or the range lands elsewhere.
    auto *layout = new QVBoxLayout(general);
    layout->addLayout(top.grid());
    layout->addWidget(GrdTrans, 1);
    layout->addWidget(fmeLastPurchase);
    layout->addWidget(fmePurBillNoRet);
    layout->addLayout(totals);

    bindLines(CmUnit, {col::Description, col::VatCode, col::ProfitCentre});
    // Hidden columns still count as data; the product number, for one, is gathered from each line
    // on saving.
    for (int c : {col::VatRate, col::TaxNo, col::Product})
        GrdTrans->setColumnHidden(c, true);
}

// Places labels that build has already created, below the supplier's details. The last two rows
// have no caption of their own.
void FPurch::buildFooter(QWidget *page) {
    CaptionRows rows(new QGridLayout(page));
    putSupplierDetails(rows, this);
    rows.put(QStringLiteral("  Net Qty"), label("lblGtQty"));
    rows.put(QStringLiteral("  Free Qty"), label("lblGtFreeQty"));
    rows.put(QStringLiteral("  Net VAT"), label("lblGtVAT"));
    rows.put(QStringLiteral("  Grand Total"), label("lblGtTotal"));
    rows.put(QString(), label("labLUName"));
    rows.put(QString(), label("labLastM"));
}

// Most handlers change the model inside act and leave the widgets to showModel, so a new control
// should follow the same path.
void FPurch::connectControls() {
    connectRecord(fmeItemList);
    // The activated signal comes only from a user's choice, not when showModel refills the list,
    // so a refresh cannot choose an order again. The text is stored before txtPOrderId_Chosen so
    // that the model already holds the new number.
    connect(txtPOrderId, &QComboBox::activated, this, [this](int) {
        act([this] {
            model_->setText(QStringLiteral("txtPOrderId"), txtPOrderId->currentText());
            model_->txtPOrderId_Chosen();
        });
    });
    connect(cmdAdd, &QPushButton::clicked, this,
            [this] { act([this] { model_->cmdAdd_Click(); }); });
    connect(BtnHSupp, &QPushButton::clicked, this, [this] {
        pickSupplier(QStringLiteral("SelectSupp"));
        act([this] { model_->supplierListClosed(); });
    });
    connect(btnPID, &QPushButton::clicked, this, [this] {
        pickList(QStringLiteral("SELECT PName,PID,PID,PID FROM PROJ100 ORDER BY PName"),
                 pickHeading("<Project Descrption", 70, "<ID", 34), QStringLiteral("txtPID"));
    });
    connect(BtnH2Acc, &QPushButton::clicked, this, [this] { pickAdditionalAccount(3000); });
    connect(BtnHAcc, &QPushButton::clicked, this, [this] {
        // The list offers only accounts of group 10 with CTRLACC 'F', and leaves out account 1.
        pickList(QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                                "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE NACCODE <> 1 "
                                "AND CTRLACC = 'F' and ACGRPCODE = 10"),
                 pickHeading("<Nominal A/c", 72, "<Code", 31), QStringLiteral("AccountName"));
        focusNextChild();
    });
    connect(BtnHDate, &QPushButton::clicked, this, [this] {
        // One calendar button serves both dates: unless CalendarTarget names DtpBDate, the
        // document date is used. Afterwards the document date leads on to the reference box, the
        // other back to a cell.
        QLineEdit *target = model_->CalendarTarget == u"DtpBDate" ? DtpBDate : DtpDate;
        openCalendar(BtnHDate, target, model_->CalendarTarget);
        if (target == DtpDate)
            txtRef->setFocus();
        else
            binding_->EnterCell();
    });
}

void FPurch::writeBox(const QString &name, const QString &text) {
    // The project's id travels in the box's Tag property. It is taken over before the text, so the
    // model never handles a new project name with the previous id; gatherRecord later saves this
    // id.
    if (name == u"txtPID")
        model_->txtPIDTag = txtPID->property("Tag").toString();
    model_->setText(name, text);
}

// Copies in one direction, from model to widgets, and may run after any change, so it must not
// alter the model's data.
void FPurch::showModel() {
    const PurchaseWindow &m = *model_;
    showBoxes(m.boxes());
    // When the model has dropped its project, the old Tag must go too, or the next writeBox would
    // bring that id back.
    if (m.txtPIDTag.isEmpty())
        txtPID->setProperty("Tag", QString());
    QStringList shown;
    for (int i = 0; i < txtPOrderId->count(); ++i)
        shown << txtPOrderId->itemText(i);
    // The list is rebuilt only when it differs, because clear() would also drop the current choice
    // on every refresh.
    if (shown != m.orderNumbers) {
        txtPOrderId->clear();
        txtPOrderId->addItems(m.orderNumbers);
    }
    cmMode->setCurrentIndex(m.cmMode);
    StabGen->setCurrentIndex(m.tab);
    showLabelled("lblProject", txtPID, m.projectVisible);
    btnPID->setVisible(m.projectVisible);
    showLabelled("lblPOrder", Picture3, m.orderListVisible);
    showLabelled("lblSlNo", txtSlNo, m.slNoVisible);
    showLabelled("lblRetBill", txtRetBillNo, m.retBillVisible);
    showBillLists();
    // An order number that is not in the list is skipped, and the box keeps what it shows.
    if (const QString order = m.text(QStringLiteral("txtPOrderId"));
        txtPOrderId->currentText() != order && txtPOrderId->findText(order) >= 0)
        txtPOrderId->setCurrentText(order);
}

void FPurch::open(int vrType, qint64 tranId) {
    openDocument(vrType, tranId);
}

// Callable by name through Qt's meta-object system; the push makes the new totals visible, since
// the model is called here without act.
void FPurch::CalCulateTotalPurchase() {
    model_->CalCulateTotalPurchase();
    push();
}

// Focus arriving in txtPurchase is passed on to the save button. The move is queued because the
// focus event is still being handled.
void FPurch::focusEntered(QObject *watched) {
    if (watched == txtPurchase)
        QMetaObject::invokeMethod(CmdSave, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
}

// A refused document date takes the focus back, queued for the same reason as in focusEntered.
// Leaving the invoice amount lets the model react to the finished entry.
void FPurch::focusLeft(QObject *watched) {
    if (watched == DtpDate && !model_->DtpDate_Validate())
        QMetaObject::invokeMethod(DtpDate, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    if (watched == txtInvAmt)
        act([this] { model_->txtInvAmt_LostFocus(); });
}

// True means the key is used up here; false leaves it to normal handling. The number filter covers
// only the invoice amount and freight boxes.
bool FPurch::keyPressed(QObject *watched, QKeyEvent *key) {
    if ((watched == txtInvAmt || watched == txtFright) &&
        common::forms::refusedByNumberBox(static_cast<QLineEdit *>(watched), key))
        return true;
    // View row 0 is model row 1, hence the added one. With no current cell Qt reports row -1, so
    // the model receives 0, its heading row.
    if (watched == GrdAdd && key->key() == Qt::Key_Delete) {
        act([this] { model_->GrdAdd_Delete(GrdAdd->currentIndex().row() + 1); });
        return true;
    }
    return false;
}

} // namespace tarvik::trading::purchase::forms
