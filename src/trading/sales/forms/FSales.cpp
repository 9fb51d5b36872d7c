/*
 * Puts widgets around the sales model: it builds the controls, passes clicks, keys and picked
 * values to the model, and copies the model's state back with push. Handlers either go through act
 * or call the model and push themselves, as Back does to leave the focus alone. What the model
 * needs from outside, such as rights, lists and dialogs, reaches it through ports filled in the
 * constructor. Grid rows in the model count the heading as row 0 while the views start at the
 * first item, so row numbers shift by one on the way.
 */
#include "trading/sales/forms/FSales.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/TravelBillOpener.h"
#include "core/ui/UserRights.h"
#include "platform/Messages.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/engine/WorkTable.h"
#include "trading/sales/forms/FFormula.h"
#include "trading/sales/forms/SalesPrint.h"
#include "trading/stock/forms/ItemListPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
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

// Object names of the text boxes that buildHeader receives. The box calls in build ask for
// controls by these names, so a name changed here has to change there too.
const char *const kBoxes[] = {
    "txtInvNo",       "DtpBDate",     "txtCustUcode", "txtCust",  "txtCust1",     "txtCustId",
    "txtCustAd1",     "txtCustAd2",   "txtCustAd3",   "txtRef",   "txtRepId",     "txtRepCodeM",
    "txtRepNameM",    "txtDesc1",     "txtDesc2",     "txtDesc3", "txtSelection", "txtAccCode",
    "txtAccountName", "txtNarration", "txtDebit",     "txtCredit"};
const char *const kLabels[] = {
    "lblName",       "lblSalesBill", "lblTotal",       "lblQty",   "lblNetQty",      "Label9",
    "lblGrandTotal", "lblNetTaxAmt", "lblNetTax",      "lblGtCrr", "lblNetQuantity", "lblNetVAT",
    "lblNetGQty",    "lblGnetvat",   "lblGGrandTotal", "labLastM", "labLUName"};

// The values are matched to SalesContext by position, so a member added or moved there needs the
// same change here.
SalesContext runTimeContext() {
    const auto &r = rt();
    return {r.voConData,        r.voConSystem,      core::YearContext::fromRunTime(),
            r.vdProgramDate,    r.vbDiscountByRate, r.vbVATMode,
            r.vbCategoryColour, r.vbExtCustomer};
}

} // namespace

FSales::FSales(QWidget *parent) : SalesBillForm(parent) {
    setObjectName(QStringLiteral("FSales"));
    setWindowTitle(QStringLiteral("Sales Details"));
    // Several of these lambdas use model_, fmeItemList or GrdTrans at the time they are called.
    // Those are set only further down, so the model must not call such a port from its own
    // constructor.
    SalesWindowPorts ports;
    ports.checkRight = [](const QString &id) { return core::CheckUserRights(id); };
    // The unload is the deferred one, because the model asks for it in the middle of a handler and
    // this form is still in use until that handler returns.
    ports.closeWindow = [this] { core::FormRegistry::instance().unloadFormLater(objectName()); };
    // The shared product list; the line's search field is 1 for the name, 0 for the code.
    ports.openProductList = [this](int searchField) {
        fmeItemList->setSearchBy(searchField == 1 ? 2 : 1);
        // The model's row 1 is the view's row 0, hence the 1 taken off.
        fmeItemList->placeBy(this, GrdTrans, model_->GrdTrans.Row() - 1);
        fmeItemList->open();
    };
    ports.closeProductList = [this] { fmeItemList->close(); };
    ports.openLookup = [this](const QString &key) { pickTaxOrProfitCentre(key); };
    // The folder window is known only by name here.
    ports.showFolder = [](const QString &folderNo) {
        // While the folder window is not loaded, the request does nothing.
        if (QWidget *folder = core::FormRegistry::instance().loadedForm(QStringLiteral("FFolder")))
            core::callMember(folder, QStringLiteral("fnSelectFolderDetails"), {folderNo});
    };
    // exec returns only when the dialog is closed, and by then FFormula has set the row range back
    // to 0.
    ports.openRangeDialog = [this] {
        FFormula dialog(this);
        dialog.exec();
    };
    ports.openTravelDocument = core::openTravelBill;
    // The model comes first, because build hands the addresses of its grids to the views. The
    // controls are connected once they exist, and push then shows the model's starting state.
    model_ = std::make_unique<SalesWindow>(runTimeContext(), std::move(ports));
    build();
    connectControls();
    push();
}

FSales::~FSales() = default;

void FSales::build() {
    const auto [heading, numberLabel] = buildHeader(kBoxes, kLabels);
    txtCustUcode = box("txtCustUcode");
    txtRepCodeM = box("txtRepCodeM");
    txtRepNameM = box("txtRepNameM");
    txtAccCode = box("txtAccCode");
    txtAccountName = box("txtAccountName");
    txtNarration = box("txtNarration");
    txtDebit = box("txtDebit");
    txtCredit = box("txtCredit");
    box("txtSelection")->hide();
    btnHRep = core::namedChild<QPushButton>(this, QStringLiteral("btnHRep"), QStringLiteral("..."));

    addTabs();
    auto *accounts = new QWidget;
    auto *address = new QWidget;
    StabGen->addTab(accounts, QStringLiteral("&Account Details"));
    StabGen->addTab(address, QStringLiteral("A&ddress"));

    GrdTrans = core::namedChild<QTableView>(fmeGeneral, QStringLiteral("GrdTrans"));
    txtGrid = core::namedChild<QLineEdit>(fmeGeneral, QStringLiteral("txtGrid"));
    cmbUnit = core::namedChild<QComboBox>(fmeGeneral, QStringLiteral("cmbUnit"));
    BtnHGrd =
        core::namedChild<QPushButton>(fmeGeneral, QStringLiteral("BtnHGrd"), QStringLiteral("..."));
    fmeItemList = new stock::forms::ItemListPanel(fmeGeneral);
    fmeItemList->useSwitchableSearch();
    // The reverse of the mapping in openProductList: the panel counts code as 1 and name as 2, the
    // model code as 0 and name as 1.
    connect(fmeItemList, &stock::forms::ItemListPanel::searchFieldChanged, this,
            [this](int searchBy) { model_->mSearchField = searchBy == 1 ? 0 : 1; });
    connect(
        fmeItemList, &stock::forms::ItemListPanel::productChosen, this,
        [this](const stock::ProductSearchRow &p) { act([&] { model_->pickProduct(p.product); }); });
    // Cancelling clears the model's flag as well and enters the current cell again, so typing goes
    // on in the line that opened the list.
    connect(fmeItemList, &stock::forms::ItemListPanel::cancelled, this, [this] {
        act([this] {
            model_->itemListVisible = false;
            model_->GrdTrans.enterCell();
        });
    });
    fmeLastPurchase = core::namedChild<QFrame>(fmeGeneral, QStringLiteral("fmeLastPurchase"));
    GrdSal = listView(fmeLastPurchase, QStringLiteral("GrdSal"), &model_->GrdSal);
    (new QVBoxLayout(fmeLastPurchase))->addWidget(GrdSal);
    FrameCatagory = core::namedChild<QFrame>(fmeGeneral, QStringLiteral("FrameCatagory"));
    GrdCatagory = listView(FrameCatagory, QStringLiteral("GrdCatagory"), &model_->GrdCatagory);
    chkGrid = core::namedChild<QCheckBox>(FrameCatagory, QStringLiteral("chkGrid"));
    CmdCatagory = core::namedChild<QPushButton>(FrameCatagory, QStringLiteral("CmdCatagory"),
                                                QStringLiteral("&Ok"));
    auto *category = new QVBoxLayout(FrameCatagory);
    category->addWidget(new QLabel(QStringLiteral("Select Catagory")));
    category->addWidget(GrdCatagory);
    category->addWidget(chkGrid);
    category->addWidget(CmdCatagory);
    // Hidden from the start. The category and last purchase frames appear when showModel finds
    // their flags set, the product list when the model calls its port.
    for (QWidget *panel :
         {static_cast<QWidget *>(fmeItemList), static_cast<QWidget *>(fmeLastPurchase),
          static_cast<QWidget *>(FrameCatagory)})
        panel->hide();
    // The product list is left out of this layout on purpose: it lies over the grid, where placeBy
    // puts it.
    auto *general = new QVBoxLayout(fmeGeneral);
    general->addWidget(GrdTrans);
    general->addWidget(fmeLastPurchase);
    general->addWidget(FrameCatagory);

    BtnH2Acc =
        core::namedChild<QPushButton>(accounts, QStringLiteral("BtnH2Acc"), QStringLiteral("..."));
    cmdAdd = core::namedChild<QPushButton>(accounts, QStringLiteral("cmdAdd"), QStringLiteral("^"));
    GrdAdd = listView(accounts, QStringLiteral("GrdAdd"), &model_->GrdAdd);
    GrdAdditional = listView(accounts, QStringLiteral("GrdAdditional"), &model_->GrdAdditional);
    auto *entry = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{txtAccCode, txtAccountName, BtnH2Acc,
                                                       txtNarration, txtDebit, txtCredit, cmdAdd})
        entry->addWidget(w);
    auto *accountLayout = new QVBoxLayout(accounts);
    accountLayout->addLayout(entry);
    accountLayout->addWidget(GrdAdd);
    accountLayout->addWidget(GrdAdditional);
    fillAddressPage(address);
    addBillButtons();

    FieldRows top(new QGridLayout);
    putHeaderFields(top, numberLabel, txtCustUcode);
    top.put(lblSalesBill, Picture3);
    top.put(new QLabel(QStringLiteral("Representative")), txtRepCodeM);
    top.put(new QLabel(QString()), txtRepNameM, btnHRep);
    auto *totals = new QGridLayout;
    int t = 0;
    // Five labels to a row: lblNetTaxAmt has index 5 and lands in row 1, column 0, and the 15
    // names fill three rows.
    for (const char *name :
         {"lblTotal", "lblQty", "lblNetQty", "Label9", "lblNetTax", "lblNetTaxAmt", "lblGrandTotal",
          "lblGtCrr", "lblNetQuantity", "lblNetVAT", "lblNetGQty", "lblGnetvat", "lblGGrandTotal",
          "labLastM", "labLUName"}) {
        totals->addWidget(label(name), t / 5, t % 5);
        ++t;
    }
    layOut(heading, top, totals);

    bindGrid(model_->GrdTrans, GrdTrans, txtGrid, cmbUnit);
    binding_->SetPickerButton(BtnHGrd);
    showAfterRowsRemoved(model_->GrdTrans);
    // Everything from Spacer on is hidden except the profit centre, so a column added after Spacer
    // stays invisible unless it is excepted here too.
    for (int c = col::Spacer; c < col::Count; ++c)
        if (c != col::ProfitCentre)
            GrdTrans->setColumnHidden(c, true);
    selectOnFocus(txtInvNo, 10);
}

void FSales::connectControls() {
    connectHeader();
    connect(BtnCancel, &QPushButton::clicked, this,
            [this] { act([this] { model_->BtnCancel_Click(); }); });
    connect(BtnPrint, &QPushButton::clicked, this, &FSales::BtnPrint_Click);
    connect(BtnSave, &QPushButton::clicked, this,
            [this] { act([this] { model_->BtnSave_Click(); }); });
    connect(BtnDelete, &QPushButton::clicked, this,
            [this] { act([this] { model_->BtnDelete_Click(); }); });
    connect(BtnNext, &QPushButton::clicked, this,
            [this] { act([this] { model_->BtnNext_Click(); }); });
    // Back shows the earlier document and leaves the focus where it is.
    connect(BtnBack, &QPushButton::clicked, this, [this] {
        model_->BtnBack_Click();
        push();
    });
    connect(cmdAdd, &QPushButton::clicked, this,
            [this] { act([this] { model_->cmdAdd_Click(); }); });
    // The frame is closed through the model's flag, since push would show it again if only the
    // widget were hidden. The cell is entered after that, when the frame is gone.
    connect(CmdCatagory, &QPushButton::clicked, this, [this] {
        model_->categoryFrameVisible = false;
        push();
        binding_->EnterCell();
    });
    // toggled also fires when push sets the box from the model; the check keeps that from being
    // taken for a user's tick. With no category row selected the view reports -1, so the model
    // receives row 0, the heading.
    connect(chkGrid, &QCheckBox::toggled, this, [this](bool ticked) {
        if (pushing())
            return;
        model_->categoryTicked(GrdCatagory->currentIndex().row() + 1, ticked);
        push();
    });
    // The click is only reported to the model, with view row 0 passed as grid row 1; no push
    // follows.
    connect(GrdTrans, &QTableView::clicked, this,
            [this](const QModelIndex &index) { model_->itemRowClicked(index.row() + 1); });
    connect(btnHRep, &QPushButton::clicked, this, [this] {
        pickList(QStringLiteral("SELECT REPNAME,REPUCODE,REPALIAS,REPID FROM QEL0002_REP ORDER BY "
                                "REPNAME"),
                 common::forms::pickHeading("<Representative Name", 71, "<Code", 36),
                 QStringLiteral("txtRepNameM"), 2250);
    });
    connect(BtnH2Acc, &QPushButton::clicked, this, [this] { pickAdditionalAccount(2500); });
    // The product list lies over the window: another tab closes it.
    connect(StabGen, &QTabWidget::currentChanged, this, [this] {
        if (!fmeItemList->isOpen())
            return;
        fmeItemList->close();
        model_->itemListVisible = false;
    });
    connectCalendar();
    // Comes after the controls exist, since eventFilter depends on their keys and focus changes
    // reaching it.
    watchChildren();
}

void FSales::showModel() {
    showHeader(model_->referenceList, model_->referenceVisible);
    // The visibility of both frames is taken from the model on every push, so code that opens or
    // closes one changes the flag and not the widget.
    const SalesWindow &m = *model_;
    FrameCatagory->setVisible(m.categoryFrameVisible);
    fmeLastPurchase->setVisible(m.lastPurchaseVisible);
}

void FSales::DisplaySalesDetails(const QString &number, int vrType) {
    act([&] { model_->DisplaySalesDetails(number, vrType); });
}

void FSales::DisplaySalesReturnDetails(const QString &number, int vrType) {
    act([&] { model_->DisplaySalesReturnDetails(number, vrType); });
}

void FSales::DisplayOrderDetails(const QString &number, int vrType) {
    act([&] { model_->DisplayOrderDetails(number, vrType); });
}

void FSales::txtSalesBillNo_KeyDown(int KeyCode, int Shift) {
    // The combo's text is copied over first, because the model works on its own box texts and
    // would otherwise act on an older bill number.
    model_->setText(QStringLiteral("txtSalesBillNo"), txtSalesBillNo->currentText());
    model_->txtSalesBillNo_KeyDown(KeyCode, Shift);
    push();
}

// Repeats what Enter in the sales bill box does: eventFilter passes the same 13 with no shift
// state.
void FSales::SetSalesPosting() {
    txtSalesBillNo_KeyDown(13, 0);
}

void FSales::ClearGrid() {
    // Without the push the widgets would go on showing the old values. Like the calculations
    // below, this does not ask for a focus change.
    model_->ClearGrid();
    push();
}

void FSales::CalculateSales() {
    model_->CalculateSales();
    push();
}

void FSales::CalculateTotalAmount() {
    model_->CalculateTotalAmount();
    push();
}

void FSales::ShowLastModified(qint64 tranId) {
    model_->ShowLastModified(tranId);
    push();
}

bool FSales::ProfitCentreUndo() {
    // Only the model's answer is returned; there is no push, so anything it changes shows up with
    // the next one.
    return model_->ProfitCentreUndo();
}

void FSales::taxPicked() {
    // The picked code is read from the cell editor, and text that is not a number turns into 0.
    // The VAT text goes along from the current row of the model's grid, not from the view.
    model_->taxCodePicked(txtGrid->text().trimmed().toLongLong(),
                          model_->GrdTrans.Grd(model_->GrdTrans.Row(), col::Vat));
    push();
}

void FSales::profitCentrePicked() {
    model_->profitCentrePicked(txtGrid->text().trimmed());
    push();
}

void FSales::accountPicked() {
    act([this] { model_->accountPicked(txtAccountName->text(), txtAccCode->text()); });
}

void FSales::customerPicked() {
    // With type 14 the sales bill box is passed over and the date comes next.
    if (model_->vrType() == 14)
        DtpBDate->setFocus();
    else
        txtSalesBillNo->setFocus();
}

void FSales::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A range marked before the form was hidden must not be summed on the next visit, so both ends
    // start at 0 again.
    rt().vvRowFrom = 0;
    rt().vnRowTo = 0;
    txtInvNo->setFocus();
    txtInvNo->setSelection(0, 10);
}

bool FSales::eventFilter(QObject *watched, QEvent *event) {
    // The visibility check leaves out the focus lost while the form itself is being hidden.
    // Setting the focus back is queued, because the change to the next control is still under way
    // during this event.
    if (event->type() == QEvent::FocusOut && watched == DtpBDate && isVisible()) {
        // A date outside the year keeps the focus in the box.
        if (!model_->DtpBDate_Validate())
            QMetaObject::invokeMethod(DtpBDate, qOverload<>(&QWidget::setFocus),
                                      Qt::QueuedConnection);
        return false;
    }
    // Entering one of these controls makes Enter walk from field to field again.
    if (event->type() == QEvent::FocusIn &&
        (watched == txtInvNo || watched == txtCust1 || watched == BtnH2Acc))
        model_->mEnterAsTab = 1;
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The model sees each key press first. A key it takes is finished here and reaches neither the
    // filters below nor the control.
    if (model_->Form_KeyDown(key->key(), key->modifiers())) {
        push();
        applyFocus();
        return true;
    }
    const bool enter = common::forms::isEnter(key);
    if (watched == txtInvNo && common::forms::refusedByNumberBox(txtInvNo, key))
        return true;
    // An answer of 0 refuses the character. Enter and keys without text, such as the arrows, are
    // not asked about, so moving around in the amount boxes keeps working.
    if ((watched == txtDebit || watched == txtCredit) && !enter && !key->text().isEmpty() &&
        model_->amountKeyFilter(watched->objectName(), key->text().at(0).unicode()) == 0)
        return true;
    // Delete in the additional accounts list removes the selected entry: view row 0 is passed as
    // row 1, and with nothing selected the model gets row 0.
    if (watched == GrdAdd && key->key() == Qt::Key_Delete) {
        model_->GrdAdd_Delete(GrdAdd->currentIndex().row() + 1);
        push();
        return true;
    }
    if (!enter)
        return QWidget::eventFilter(watched, event);
    // From here on the key is Enter, and the first matching branch wins. Only the number and
    // reference branches run on to the push and focus at the end; the others return by themselves.
    if (watched == txtInvNo) {
        model_->txtInvNo_Enter();
    } else if (watched == txtRef) {
        model_->txtRef_Enter();
    } else if (watched == txtSalesBillNo || watched == txtSalesBillNo->lineEdit()) {
        // An editable combo has its keyboard focus in the inner line edit, so both objects are
        // matched. The call pushes on its own, so nothing is left to do after it.
        txtSalesBillNo_KeyDown(13, 0);
        return true;
    } else if (watched == txtCustUcode && !txtCustUcode->text().isEmpty()) {
        // Only with a code typed in; an empty box falls through and Enter moves on as in any other
        // field.
        BtnHCust->setFocus();
        return true;
    } else if (watched == GrdTrans || watched == txtGrid || watched == cmbUnit) {
        // Tested ahead of mEnterAsTab, so Enter in the grid or its editors stays with the grid
        // even while the flag is 1.
        return QWidget::eventFilter(watched, event);
    } else if (model_->mEnterAsTab == 1) {
        focusNextChild();
        return true;
    } else {
        return QWidget::eventFilter(watched, event);
    }
    push();
    applyFocus();
    return true;
}

void FSales::BtnPrint_Click() {
    // Without a request from the model nothing is printed.
    if (const auto request = model_->BtnPrint_Click())
        printSalesRequest(*request);
}

void FSales::fnPreviewSalesBill() {
    // The model supplies the receipt rows; when it returns none, the work table and the printer
    // are left alone.
    const auto rows = model_->fnPreviewSalesBill();
    if (!rows)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const qint64 session = core::rt().reportSession;
    try {
        // The rows have to be in the work table before the template is printed. The session number
        // links the two: the rows are stored under it and the print is given the same one.
        reports::engine::WorkTable(QStringLiteral("SalesReceipt"), salesReceiptColumns(),
                                   QStringLiteral("reportSession"))
            .replace(model_->context().db, session, *rows);
        reports::engine::TemplatePrint p;
        p.fileName = QStringLiteral("rptSalesReceipt.rpt");
        p.session = session;
        reports::engine::printTemplate(p);
    } catch (const platform::DbError &error) {
        platform::Messages::show(error.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical);
    }
    // Also reached after a database error was shown. Qt stacks override cursors, so the one set
    // above needs exactly one restore.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace tarvik::trading::sales::forms
