/*
 * Builds the window for purchase invoices and returns and keeps it in step with bill, which holds
 * the item grid, account rows, header and totals. A supplier code is resolved to txtSuppId, which
 * loads the address and lists the open orders; picking one loads it into bill, and showHeader and
 * showTotals copy the result to the widgets. Cell edits change bill through the grid's callbacks
 * and ask for new totals. Many steps are started by textChanged, so code that writes several boxes
 * sets loading_ to quiet those handlers. The widgets must be built and connected before the first
 * reset.
 */
#include "travel/supplier/forms/FPurchFolder.h"

#include "core/forms/FloatingEditorGrid.h"
#include "core/forms/GridBinding.h"
#include "core/lookups/CodeLookups.h"
#include "core/lookups/LookupTarget.h"
#include "core/posting/StockQuantities.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "travel/supplier/BillAmounts.h"
#include "travel/supplier/BillProducts.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <tuple>

namespace tarvik::travel::supplier::forms {

using core::rt;
using platform::Messages;

namespace {

const QString FormName = QStringLiteral("FPurchFolder");

QLineEdit *box(QWidget *parent, const char *name, qint64 left, qint64 top, qint64 width) {
    return core::namedChildAt<QLineEdit>(parent, QString::fromLatin1(name), left, top, width, 285);
}

QLabel *caption(QWidget *parent, const char *name, const char *text, qint64 left, qint64 top,
                qint64 width = 1200) {
    return core::namedChildAt<QLabel>(parent, QString::fromLatin1(name), left, top, width, 285,
                                      QString::fromLatin1(text));
}

// Hidden boxes serve as fields, and some do more than store: writing txtSuppId, txtmVrType or
// txtPOrderTranId fires textChanged and starts the work that hangs on the value.
QLineEdit *hiddenBox(QWidget *parent, const char *name) {
    auto *b = core::namedChild<QLineEdit>(parent, QString::fromLatin1(name));
    b->hide();
    return b;
}

QPushButton *pickButton(QWidget *parent, const char *name, qint64 left, qint64 top) {
    return core::namedChildAt<QPushButton>(parent, QString::fromLatin1(name), left, top, 330, 285,
                                           QStringLiteral("..."));
}

// clear() drops headings and cells together, so the headings are set anew at each fill. The column
// count comes first, as labels are given just to columns that exist; a row count of 0 leaves the
// headings alone.
void setTableRows(QTableWidget *t, const QStringList &heading, int rows) {
    t->clear();
    t->setColumnCount(int(heading.size()));
    t->setHorizontalHeaderLabels(heading);
    t->setRowCount(rows);
}

} // namespace

FPurchFolder::FPurchFolder(QWidget *parent) : QWidget(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Purchase Details"));
    StabGen =
        core::namedChildAt<QTabWidget>(this, QStringLiteral("StabGen"), 120, 480, 11400, 6600);
    fmeGeneral = new QWidget;
    fmeGeneral->setObjectName(QStringLiteral("fmeGeneral"));
    auto *other = new QWidget;
    auto *footer = new QWidget;
    StabGen->addTab(fmeGeneral, QStringLiteral("General Details"));
    StabGen->addTab(other, QStringLiteral("Other Details"));
    StabGen->addTab(footer, QStringLiteral("Footer Details"));
    lblName = caption(this, "lblName", "Purchase Details", 120, 60, 6000);
    buildGeneral();
    buildOtherDetails(other);
    buildFooter(footer);

    // The buttons run left to right in steps of 1000 twips and are 950 wide: Cancel starts at 5400
    // and Save, the sixth, at 10400, ending at 11350 inside the form's 11700. The tuples hold the
    // addresses of the member pointers, so the loop fills the members themselves.
    int left = 5400;
    for (auto [member, name, text] :
         {std::tuple{&CmdCancel, "CmdCancel", "&Cancel"}, std::tuple{&CmdSearch, "CmdSearch", ""},
          std::tuple{&CmdBack, "CmdBack", "&Back"}, std::tuple{&CmdNext, "CmdNext", "&Next"},
          std::tuple{&CmdDelete, "CmdDelete", "&Delete"},
          std::tuple{&CmdSave, "CmdSave", "&Save"}}) {
        *member = core::namedChildAt<QPushButton>(this, QString::fromLatin1(name), left, 7200, 950,
                                                  400, QString::fromLatin1(text));
        left += 1000;
    }
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    // Back and Next stop at the ends. Tab indexes run from 0 to 2: on tab 0 Back gives max(0, -1)
    // = 0, and the 2 used for Next must grow if a tab is added.
    connect(CmdBack, &QPushButton::clicked, this,
            [this] { StabGen->setCurrentIndex(std::max(0, StabGen->currentIndex() - 1)); });
    connect(CmdNext, &QPushButton::clicked, this,
            [this] { StabGen->setCurrentIndex(std::min(2, StabGen->currentIndex() + 1)); });
    // The two lists float over the item grid and belong to the cell being edited, so a change of
    // tab puts them away.
    connect(StabGen, &QTabWidget::currentChanged, this, [this](int tab) {
        fmeItemList->hide();
        fmeLastPurchase->hide();
        if (tab == 2)
            txtDesc1->setFocus();
    });
    resize(core::twipsToPixels(11700), core::twipsToPixels(7800));

    // Load: the reset, then the GRNI account, which the window asks for but opens without.
    core::runGuarded(this, [this] {
        // The settings are read first because the reset ends in a recalculation of bill. Both run
        // in one guard: if the read fails, the reset is skipped as well.
        bill.settings = BillSettings::read(rt().voConData);
        ClearPurchaseForm();
        if (!bill.settings.grniMessage.isEmpty())
            Messages::inform(bill.settings.grniMessage, core::programTitle());
    });
    // Covers line edits and combos, including the inner line edit of an editable combo; GrdAdd
    // gets the filter where it is built. txtGrid has it already, and installing it again moves it
    // to the front instead of calling it twice.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
            w->installEventFilter(this);
    connectSaveControls();
}

FPurchFolder::~FPurchFolder() = default;

void FPurchFolder::buildGeneral() {
    QWidget *g = fmeGeneral;
    caption(g, "lblType", "  Type", 120, 120);
    cmbType = core::namedChildAt<QComboBox>(g, QStringLiteral("cmbType"), 1350, 120, 1900, 285);
    // The order is fixed: kind() reads index 1 as a return and the rest as an invoice, and
    // ClearPurchaseForm goes back to 0.
    cmbType->addItems({QStringLiteral("Invoice"), QStringLiteral("Purchase Return")});
    caption(g, "lblDocNo", "  Doc. No.", 3400, 120);
    txtSlNo = box(g, "txtSlNo", 4650, 120, 1200);
    lblProject = caption(g, "lblProject", "  Project", 6000, 120);
    txtPID = box(g, "txtPID", 7250, 120, 2400);
    btnPID = pickButton(g, "btnPID", 9680, 120);
    caption(g, "lblRef", "  Ref", 120, 480);
    txtRef = box(g, "txtRef", 1350, 480, 1900);
    caption(g, "lblDate", "  Posting Date", 3400, 480);
    DtpDate = box(g, "DtpDate", 4650, 480, 1200);
    caption(g, "lblSupp", "  Supp.Code", 120, 840);
    txtSuppUCode = box(g, "txtSuppUCode", 1350, 840, 1100);
    BtnHSupp = pickButton(g, "BtnHSupp", 2480, 840);
    txtSupp = box(g, "txtSupp", 2850, 840, 3000);
    cmbSearchBy =
        core::namedChildAt<QComboBox>(g, QStringLiteral("cmbSearchBy"), 6000, 840, 900, 285);
    // search() depends on this order: 0 is PO, 1 Folder, 2 Project.
    cmbSearchBy->addItems(
        {QStringLiteral("PO"), QStringLiteral("Folder"), QStringLiteral("Project")});
    txtPOrderId =
        core::namedChildAt<QComboBox>(g, QStringLiteral("txtPOrderId"), 6950, 840, 1800, 285);
    txtPOrderId->setEditable(true);
    lblYEARIDPO = caption(g, "lblYEARIDPO", "", 8800, 840, 700);
    caption(g, "lblBDate", "  Inv. Date", 120, 1200);
    DtpBDate = box(g, "DtpBDate", 1350, 1200, 1200);
    lblInvNo = caption(g, "lblInvNo", "  Inv.No", 2700, 1200);
    TxtINVNO = box(g, "TxtINVNO", 3900, 1200, 1500);
    caption(g, "lblInvAmtA", "  Inv. Amount", 5550, 1200);
    txtInvAmtA = box(g, "txtInvAmtA", 6800, 1200, 1200);
    caption(g, "lblTaxAmt", "  Tax. Amount", 8100, 1200);
    txtTaxAmt = box(g, "txtTaxAmt", 9350, 1200, 1200);
    caption(g, "lblBalance", "  Balance", 120, 1560);
    txtBalAmt = box(g, "txtBalAmt", 1350, 1560, 1200);
    caption(g, "lblDisch", "  Desc", 2700, 1560);
    txtDISCH = box(g, "txtDISCH", 3900, 1560, 1500);
    caption(g, "lblMode", " Mode ", 5550, 1560);
    cmMode = core::namedChildAt<QComboBox>(g, QStringLiteral("cmMode"), 6800, 1560, 1200, 285);
    cmMode->setEditable(true);
    cmMode->addItems({QStringLiteral("Cash"), QStringLiteral("Credit")});
    caption(g, "lblFright", "  Freight", 8100, 1560);
    txtFright = box(g, "txtFright", 9350, 1560, 1200);
    txtInvAmt = box(g, "txtInvAmt", 9350, 1920, 1200);
    // Written by showTotals, which then reads it back to work out the balance; a typed value would
    // be overwritten at the next total.
    txtInvAmt->setReadOnly(true);
    lblRetBillNo = caption(g, "lblRetBillNo", " P.Bill No", 120, 1920);
    txtRetBillNo = box(g, "txtRetBillNo", 1350, 1920, 1200);
    TranID = hiddenBox(g, "TranID");
    TranFind = hiddenBox(g, "TranFind");
    txtmVrType = hiddenBox(g, "txtmVrType");
    txtSuppId = hiddenBox(g, "txtSuppId");
    txtPOrderTranId = hiddenBox(g, "txtPOrderTranId");
    txtPurchId = hiddenBox(g, "txtPurchId");
    txtPurchGrpId = hiddenBox(g, "txtPurchGrpId");
    txtPBillNo_Return = hiddenBox(g, "txtPBillNo_Return");
    txtFolderNo = hiddenBox(g, "txtFolderNo");

    GrdTrans =
        core::namedChildAt<QTableView>(g, QStringLiteral("GrdTrans"), 120, 2300, 11000, 2900);
    // These three are made without a position: the binding set up in configureItemGrid puts them
    // over the cell being edited. ClearPurchaseForm hides them until then.
    txtGrid = core::namedChild<QLineEdit>(g, QStringLiteral("txtGrid"));
    BtnHGrd = core::namedChild<QPushButton>(g, QStringLiteral("BtnHGrd"), QStringLiteral("..."));
    CmUnit = core::namedChild<QComboBox>(g, QStringLiteral("CmUnit"));
    caption(g, "lblTotalQty", "  Total Qty", 120, 5300);
    lblGQty = caption(g, "lblGQty", "", 1350, 5300);
    caption(g, "lblNetVatCaption", "  Net VAT", 2700, 5300);
    lblGVAT = caption(g, "lblGVAT", "", 3900, 5300);
    caption(g, "lblTotalCaption", "  Total", 5250, 5300);
    lblTotal = caption(g, "lblTotal", "", 6450, 5300);
    caption(g, "lblGrandCaption", "   Grand Total", 7800, 5300);
    lblGGrandTotal = caption(g, "lblGGrandTotal", "", 9000, 5300);
    lblGtCrr = caption(g, "lblGtCrr", "", 120, 5650, 5000);
    labConvert = caption(g, "labConvert", "", 5250, 5650, 3000);

    fmeItemList =
        core::namedChildAt<QFrame>(g, QStringLiteral("fmeItemList"), 1000, 2600, 6200, 2700);
    fmeItemList->setFrameShape(QFrame::Box);
    fmeItemList->setAutoFillBackground(true);
    TxtSS = box(fmeItemList, "TxtSS", 60, 60, 3000);
    lblChr = caption(fmeItemList, "lblChr", "", 3100, 60, 3000);
    Grid =
        core::namedChildAt<QTableWidget>(fmeItemList, QStringLiteral("Grid"), 60, 400, 6000, 1800);
    Command3 = core::namedChildAt<QPushButton>(fmeItemList, QStringLiteral("Command3"), 60, 2300,
                                               900, 330, QStringLiteral("&New"));
    BtnFinish = core::namedChildAt<QPushButton>(fmeItemList, QStringLiteral("BtnFinish"), 1000,
                                                2300, 900, 330, QStringLiteral("&Select"));
    BtnCancel = core::namedChildAt<QPushButton>(fmeItemList, QStringLiteral("BtnCancel"), 1940,
                                                2300, 900, 330, QStringLiteral("Cancel"));
    PctRefresh = core::namedChildAt<QPushButton>(fmeItemList, QStringLiteral("PctRefresh"), 2880,
                                                 2300, 330, 330, QStringLiteral("R"));
    fmeLastPurchase =
        core::namedChildAt<QFrame>(g, QStringLiteral("fmeLastPurchase"), 1000, 2900, 6200, 1900);
    fmeLastPurchase->setFrameShape(QFrame::Box);
    fmeLastPurchase->setAutoFillBackground(true);
    GrdPur = core::namedChildAt<QTableWidget>(fmeLastPurchase, QStringLiteral("GrdPur"), 60, 60,
                                              6050, 1750);
    fmePurBillNoRet =
        core::namedChildAt<QFrame>(g, QStringLiteral("fmePurBillNoRet"), 3900, 1500, 5000, 1800);
    fmePurBillNoRet->setFrameShape(QFrame::Box);
    GrdRet = core::namedChildAt<QTableWidget>(fmePurBillNoRet, QStringLiteral("GrdRet"), 60, 60,
                                              4850, 1650);
    FrameBatch =
        core::namedChildAt<QFrame>(g, QStringLiteral("FrameBatch"), 3900, 2600, 4000, 1500);

    // The same-number picker: saved documents of the supplier with the typed bill number.
    setTableRows(GrdRet,
                 {QStringLiteral("Inv.No"), QStringLiteral("Inv.Date"),
                  QStringLiteral("Inv.Amount"), QString()},
                 0);
    GrdRet->setColumnHidden(3, true);
    configureItemGrid();

    // Connected after the combos have their items: adding the first item moves the index from -1
    // to 0, which would otherwise run kindChanged while the form is half built.
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this] { kindChanged(); });
    connect(cmbSearchBy, &QComboBox::currentIndexChanged, this, [this] { rebuildOrderList(); });
    // activated comes from a choice by the user and not from setCurrentIndex, so filling the list
    // in rebuildOrderList loads no order.
    connect(txtPOrderId, &QComboBox::activated, this, [this] { pickEntry(); });
    connect(txtmVrType, &QLineEdit::textChanged, this, [this] { SetDocumentCaptions(); });
    connect(txtSuppUCode, &QLineEdit::textChanged, this, [this] { supplierCodeChanged(); });
    connect(txtSuppId, &QLineEdit::textChanged, this, [this] { supplierChanged(); });
    connect(txtSupp, &QLineEdit::textChanged, this,
            [this](const QString &t) { Text1->setText(t); });
    connect(txtPOrderTranId, &QLineEdit::textChanged, this, [this] { orderTranIdChanged(); });
    connect(txtFright, &QLineEdit::textChanged, this, [this] { CalCulateTotalPurchase(); });
    connect(txtTaxAmt, &QLineEdit::textChanged, this, [this] { showTotals(); });
    connect(txtInvAmtA, &QLineEdit::textChanged, this, [this] { showTotals(); });
    connect(txtPID, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.trimmed().isEmpty())
            txtPID->setProperty("Tag", QString());
    });
    connect(BtnHSupp, &QPushButton::clicked, this, [this] {
        openPickList(QStringLiteral(
                         "SELECT QEL0002.PRTYNAME, QEL0002.PRTYUSRCODE, QEL0011.ACGRPCODE, "
                         "QEL0002.NACCODE, QEL0002.PRTYCODE FROM QEL0010 INNER JOIN (QEL0002 INNER "
                         "JOIN QEL0011 ON QEL0002.NACCODE = QEL0011.NACCODE) ON QEL0010.ACGRPCODE "
                         "= QEL0011.ACGRPCODE WHERE PRTYCUSTORSUPP=1 ORDER BY PRTYNAME"),
                     QStringLiteral("<Supplier Name                                                "
                                    "         |<Code                               |"),
                     QStringLiteral("SelectSupp"), true);
        txtPOrderId->setFocus();
    });
    connect(btnPID, &QPushButton::clicked, this, [this] {
        openPickList(QStringLiteral("SELECT PName,PID,PID,PID FROM PROJ100 ORDER BY PName"),
                     QStringLiteral("<Project Descrption                                           "
                                    "        |<ID                               |"),
                     QStringLiteral("txtPID"), true);
    });
    connect(TxtSS, &QLineEdit::textChanged, this, [this](const QString &t) {
        refreshProductList();
        lblChr->setText(t.isEmpty() ? QString() : QStringLiteral("{ Description like %1 }").arg(t));
    });
    connect(PctRefresh, &QPushButton::clicked, this, [this] { refreshProductList(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { fmeItemList->hide(); });
    connect(BtnFinish, &QPushButton::clicked, this, [this] { pickProduct(); });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { pickProduct(); });
    connect(Command3, &QPushButton::clicked, this, [] {
        if (rt().mainWindow)
            rt().mainWindow->setPanelText(6, QStringLiteral("Product"));
        if (QWidget *wizard = core::GetFormByName(QStringLiteral("FInvWizard")))
            wizard->show();
    });
}

void FPurchFolder::configureItemGrid() {
    core::STDGRID &g = bill.GrdTrans;
    g.SetObjToArray({{},
                     QStringLiteral("T"),
                     QStringLiteral("L"),
                     QStringLiteral("T"),
                     QStringLiteral("T"),
                     QStringLiteral("T"),
                     QStringLiteral("T"),
                     {},
                     {},
                     QStringLiteral("T"),
                     {},
                     {},
                     QStringLiteral("T")});
    // Enter: Description, Unit, Qty, Rate, Amount, VAT Code, Profit Centre, next line.
    core::forms::useFloatingEditor(
        g, {.firstColumn = ItemCol::Description,
            .lastColumn = ItemCol::ProfitCentre,
            .enterOrder = {ItemCol::Description, ItemCol::Unit, ItemCol::Qty, ItemCol::Rate,
                           ItemCol::Amount, ItemCol::VatCode, ItemCol::ProfitCentre, -1},
            .deleteTestColumn = ItemCol::Code,
            .deleteMovesTo = ItemCol::Code,
            .rows = 12});
    // The columns with a pick button are the ones lookupButton has a case for; a column added here
    // needs a case there, or its button does nothing.
    for (int c : {ItemCol::Description, ItemCol::VatCode, ItemCol::ProfitCentre}) {
        g.column(c).picker = core::GridPicker::Lookup;
        g.column(c).focusPickerWhenEmpty = true;
        g.column(c).enterClicksPicker = core::GridColumn::EnterClicks::WhenEmpty;
    }
    for (int c : {ItemCol::Qty, ItemCol::Rate, ItemCol::Amount}) {
        g.column(c).keyFilter = core::GridKeyFilter::Numeric;
        g.column(c).formatOnLeave = core::formatNumber(2);
        g.column(c).maxLength = 12;
    }
    g.cells().setAmountColumns({ItemCol::Rate, ItemCol::Amount, ItemCol::Total});
    // Quantity, rate and VAT code recompute the totals as they are typed.
    for (int c : {ItemCol::Qty, ItemCol::Rate, ItemCol::VatCode})
        g.column(c).commitEachKeystroke = true;
    g.column(ItemCol::Code).keyFilter = core::GridKeyFilter::Numeric;
    // The typed text goes into the cell as a two-place amount, 12.5 as 12.50, before the totals
    // are worked out, so they take in the new value. An emptied editor skips that step. A rate
    // also sets mCurrentRow, the row whose rate is reopened when FrameBatch is closed with Escape.
    g.WhenEditing = [this](core::GridEditor, int row, int col) {
        core::STDGRID &grid = bill.GrdTrans;
        if (col == ItemCol::Qty || col == ItemCol::Rate) {
            const QString typed = grid.editor().text;
            if (!typed.isEmpty())
                grid.setGrd(row, col, twoPlaces(core::leadingAmount(typed)));
            if (col == ItemCol::Rate)
                bill.mCurrentRow = row;
        }
        if (col == ItemCol::Description && !grid.editor().text.isEmpty()) {
            TxtSS->setText(grid.editor().text);
            // Called even though the setText above may have done it: setText sends no signal when
            // the text is unchanged, and the list must open then as well.
            refreshProductList();
        }
        if (col == ItemCol::Qty || col == ItemCol::Rate || col == ItemCol::VatCode)
            CalCulateTotalPurchase();
    };
    // Remembers the row being edited, because pickProduct fills mCurrentRow after the focus has
    // moved to the product list. Setting mEnterAsTab to 0 stops eventFilter from using Enter as
    // Tab until ClearPurchaseForm sets it to 1 again.
    g.WhenStart = [this](core::GridEditor, int row, int col) {
        bill.mCurrentRow = row;
        mEnterAsTab = 0;
        fmeLastPurchase->hide();
        const qint64 product = core::leadingWhole(bill.GrdTrans.Grd(row, ItemCol::Product));
        if (col == ItemCol::Unit) {
            fmeItemList->hide();
            // The combo gets the units of this row's product on entry to the cell, so the list of
            // the previous row does not stay. A row without a product gets an empty list silently;
            // a product without units gets an empty list and a message.
            core::runGuarded(this, [&] {
                const QStringList units =
                    product > 0 ? productUnits(rt().voConData, product) : QStringList{};
                if (product > 0 && units.isEmpty())
                    Messages::inform(QStringLiteral("Set the unit for this product before any "
                                                    "transaction."),
                                     core::programTitle());
                bill.GrdTrans.column(ItemCol::Unit).items = units;
            });
        }
        // Entering Amount proposes the unit's purchase rate, as the rate, for a line without one.
        if (col == ItemCol::Amount && product > 0 &&
            core::leadingAmount(bill.GrdTrans.Grd(row, ItemCol::Rate)).isZero())
            core::runGuarded(this, [&] {
                if (const auto rate = unitPurchaseRate(rt().voConData, product,
                                                       bill.GrdTrans.Grd(row, ItemCol::Unit)))
                    bill.GrdTrans.setGrd(row, ItemCol::Rate, twoPlaces(*rate));
            });
    };
    g.WhenFinish = [this](core::GridEditor obj, int, int col, bool &) {
        if (obj == core::GridEditor::Combo && col == ItemCol::Unit)
            unitChosen();
    };
    g.WhenPick = [this](core::GridPicker, int, int, bool &handled) {
        handled = true;
        lookupButton();
    };
    binding_ = new core::forms::GridBinding(g, this);
    binding_->SetAllObjects(GrdTrans, txtGrid, nullptr, CmUnit, nullptr);
    binding_->SetPickerButton(BtnHGrd);
    // Working columns that the user does not see. They are hidden after the binding, as the view
    // drops a hide request for a column its model does not have yet.
    for (int c : {ItemCol::VatRate, ItemCol::TaxNo, ItemCol::PurchaseAccount, ItemCol::Product})
        GrdTrans->setColumnHidden(c, true);
    txtGrid->installEventFilter(this);

    GrdTrans->setObjectName(QStringLiteral("GrdTrans"));
}

void FPurchFolder::buildOtherDetails(QWidget *p) {
    GrdAdditional =
        core::namedChildAt<QTableView>(p, QStringLiteral("GrdAdditional"), 120, 120, 11000, 1800);
    // The two grids on this tab use the bill's own cells as their model, so account rows changed
    // in bill appear without being copied here.
    GrdAdditional->setModel(&bill.GrdAdditional.cells());
    txtAccCode = hiddenBox(p, "txtAccCode");
    txtAcgrpCode = hiddenBox(p, "txtAcgrpCode");
    txtAccountName = box(p, "txtAccountName", 120, 2000, 3300);
    BtnH2Acc = pickButton(p, "BtnH2Acc", 3450, 2000);
    txtNarration = box(p, "txtNarration", 3850, 2000, 3000);
    txtDebit = box(p, "txtDebit", 6900, 2000, 1500);
    txtCredit = box(p, "txtCredit", 8450, 2000, 1500);
    cmdAdd = core::namedChildAt<QPushButton>(p, QStringLiteral("cmdAdd"), 10000, 2000, 500, 285,
                                             QStringLiteral("^"));
    FmeAccounts =
        core::namedChildAt<QFrame>(p, QStringLiteral("FmeAccounts"), 120, 2400, 11000, 2600);
    caption(FmeAccounts, "lblAccountDetails", "Account Details", 60, 0, 3000);
    GrdAdd =
        core::namedChildAt<QTableView>(FmeAccounts, QStringLiteral("GrdAdd"), 60, 300, 10850, 2200);
    GrdAdd->setModel(&bill.GrdAdd.cells());
    GrdAdd->setColumnHidden(AccountCol::Code, true);
    // The filter loop in the constructor takes in line edits and combos, so this grid needs its
    // own call for the Delete key.
    GrdAdd->installEventFilter(this);
    lblNetVat = caption(p, "lblNetVat", "", 9000, 5100);
    caption(p, "lblPurchase", "  Purchase A/c", 120, 5100);
    txtPurchase = box(p, "txtPurchase", 1350, 5100, 3000);
    BtnHAcc = pickButton(p, "BtnHAcc", 4380, 5100);

    connect(BtnH2Acc, &QPushButton::clicked, this, [this] {
        openPickList(extraAccountListSql(),
                     QStringLiteral("<Nominal A/c                                          |<Code  "
                                    "          |"),
                     QStringLiteral("txtAccountName"), true);
    });
    connect(BtnHAcc, &QPushButton::clicked, this, [this] {
        openPickList(
            QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, "
                           "QEL0011.ACGRPCODE, QEL0011.NACCODE, QEL0011.NACCODE FROM "
                           "QEL0011 WHERE NACCODE <> 1 AND CTRLACC = 'F' and ACGRPCODE = 10"),
            QStringLiteral("<Nominal A/c                                          |<Code  "
                           "          |"),
            QStringLiteral("AccountName"), true);
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
}

// The summary labels are filled by showTotals from the same BillTotals as those on the first tab,
// and Text1 repeats txtSupp through that box's textChanged handler.
void FPurchFolder::buildFooter(QWidget *p) {
    caption(p, "lblSupplierAddress", "Supplier Address", 120, 120, 3000);
    Text1 = box(p, "Text1", 120, 450, 4500);
    txtSuppAd1 = box(p, "txtSuppAd1", 120, 800, 4500);
    txtSuppAd2 = box(p, "txtSuppAd2", 120, 1150, 4500);
    txtSuppAd3 = box(p, "txtSuppAd3", 120, 1500, 4500);
    caption(p, "lblSummary", "Summary", 5000, 120, 3000);
    caption(p, "lblNetQtyCaption", "  Net Qty", 5000, 450);
    lblGtQty = caption(p, "lblGtQty", "", 6300, 450);
    caption(p, "lblFreeQtyCaption", "  Free Qty", 5000, 800);
    lblGtFreeQty = caption(p, "lblGtFreeQty", "", 6300, 800);
    lblNetVatHEad = caption(p, "lblNetVatHEad", "  Net VAT", 5000, 1150);
    lblGtVAT = caption(p, "lblGtVAT", "", 6300, 1150);
    caption(p, "lblGrandTotalCaption", "  Grand Total", 5000, 1500);
    lblGtTotal = caption(p, "lblGtTotal", "", 6300, 1500);
    caption(p, "lblDescription", "Description", 120, 2000);
    txtDesc1 = box(p, "txtDesc1", 120, 2350, 6000);
    txtDesc2 = box(p, "txtDesc2", 120, 2700, 6000);
    txtDesc3 = box(p, "txtDesc3", 120, 3050, 6000);
    labLastM = caption(p, "labLastM", "", 120, 3500, 4000);
    labLUName = caption(p, "labLUName", "", 4200, 3500, 4000);
}

void FPurchFolder::setShowProject(bool show) {
    ShowProject = show;
    lblProject->setVisible(show);
    txtPID->setVisible(show);
    btnPID->setVisible(show);
}

// Anything but index 1 counts as an invoice, a combo with no selection (-1) included.
BillKind FPurchFolder::kind() const {
    return cmbType->currentIndex() == 1 ? BillKind::PurchaseReturn : BillKind::Invoice;
}

OrderSearch FPurchFolder::search() const {
    switch (cmbSearchBy->currentIndex()) {
    case 1:
        return OrderSearch::Folder;
    case 2:
        return OrderSearch::Project;
    default:
        return OrderSearch::PO;
    }
}

core::YearContext FPurchFolder::year() const {
    return core::YearContext::fromRunTime();
}

// Resets the window to a new invoice. While loading_ is true the handlers for supplier, order and
// kind return at once, so emptying the boxes starts no queries for them; bill is emptied in one
// call instead. loading_ must be false again before the kind is set at the end, since kindChanged
// would return as well.
void FPurchFolder::ClearPurchaseForm() {
    loading_ = true;
    mDateTarget = QStringLiteral("DtpDate");
    // An empty or zero type becomes 12, the invoice. A 13 is kept for the moment, and kindChanged
    // turns it into 12 at the end. The box is left out of the clearing loop, because emptying it
    // would run SetDocumentCaptions without a known type.
    const QString keptKind =
        txtmVrType->text().toInt() == 0 ? QStringLiteral("12") : txtmVrType->text();
    for (QLineEdit *b : findChildren<QLineEdit *>())
        if (b != txtmVrType)
            b->clear();
    txtPID->setProperty("Tag", QString());
    bill.ClearPurchaseForm();
    // The loop above emptied this box too. F makes changeEvent ask for the next document number
    // again; T would lock the type combo.
    TranFind->setText(QStringLiteral("F"));
    cmMode->setCurrentIndex(1);
    txtmVrType->setText(keptKind);
    mEnterAsTab = 1;
    // This has to follow the clearing loop: emptying TxtSS fires its handler, and that fills and
    // shows the product list.
    for (QWidget *w : std::initializer_list<QWidget *>{
             txtGrid, BtnHGrd, CmUnit, fmeItemList, fmeLastPurchase, fmePurBillNoRet, lblRetBillNo,
             txtRetBillNo, FrameBatch, labConvert})
        w->hide();
    lblYEARIDPO->clear();
    const QString today = platform::dates::toDisplay(rt().workingDate());
    DtpDate->setText(today);
    DtpBDate->setText(today);
    StabGen->setCurrentIndex(0);
    mPriceAnswer = 7;
    entries_.clear();
    txtPOrderId->clear();
    loading_ = false;
    cmbSearchBy->setCurrentIndex(0);
    // Either way kindChanged runs once: moving the index fires it through the signal, while an
    // index already at 0 sends none and needs the direct call.
    if (cmbType->currentIndex() != 0)
        cmbType->setCurrentIndex(0);
    else
        kindChanged();
    showTotals();
}

// Runs when the type box changes, from kindChanged, and when the window becomes active with
// TranFind at F, so the proposed number is renewed. Types other than 12 and 13 leave the captions
// as they are. An empty answer from nextDocumentNumber leaves the number box untouched.
void FPurchFolder::SetDocumentCaptions() {
    const int kindCode = txtmVrType->text().toInt();
    bill.mFormEmpty = true;
    setShowProject(ShowProject);
    if (kindCode != 12 && kindCode != 13)
        return;
    lblName->setText(QStringLiteral("Purchase Details"));
    lblInvNo->setText(QStringLiteral("  Inv No"));
    lblRetBillNo->hide();
    txtRetBillNo->hide();
    txtPOrderId->show();
    core::runGuarded(this, [&] {
        const QString next = nextDocumentNumber(
            rt().voConData, year(), kindCode == 12 ? BillKind::Invoice : BillKind::PurchaseReturn);
        if (!next.isEmpty())
            txtSlNo->setText(next);
    });
}

// bill gets the kind before the totals are worked out again, and the type box gets its code, 12 or
// 13. SetDocumentCaptions is called directly as well, because setText sends no signal when the
// code is unchanged, as after a reset from one invoice to the next.
void FPurchFolder::kindChanged() {
    if (loading_)
        return;
    bill.kind = kind();
    bill.mNextOrderRow = 1;
    txtmVrType->setText(kind() == BillKind::Invoice ? QStringLiteral("12") : QStringLiteral("13"));
    SetDocumentCaptions();
    rebuildOrderList();
    CalCulateTotalPurchase();
}

// Runs at each change of the typed code. The lookup writes into two local strings, so the boxes
// change once the result is known. Setting txtSuppId comes last and starts supplierChanged; an
// unknown code empties name and id, which clears the items and the order list.
void FPurchFolder::supplierCodeChanged() {
    if (loading_)
        return;
    core::runGuarded(this, [this] {
        QString userCode, name;
        const QString code = core::LookupParty(
            rt().voConData, rt().vbExtCustomer, QStringLiteral("PRTYUSRCODE"), txtSuppUCode->text(),
            core::LookupTarget::custom([&](const QString &t) { userCode = t; }),
            core::LookupTarget::custom([&](const QString &t) { name = t; }), QStringLiteral("S"));
        if (!code.isEmpty()) {
            // Without the block, writing back the stored spelling would call this handler again
            // from inside itself.
            const QSignalBlocker quiet(txtSuppUCode);
            txtSuppUCode->setText(userCode);
        }
        txtSupp->setText(code.isEmpty() ? QString() : name);
        txtSuppId->setText(code);
    });
}

// Loads the address lines and drops the item rows, which belong to the supplier chosen before. The
// order list is built after that, and the totals come last, on the emptied grid.
void FPurchFolder::supplierChanged() {
    if (loading_)
        return;
    core::runGuarded(this, [this] {
        const qint64 supplier = txtSuppId->text().toLongLong();
        if (const auto r = rt().voConData.row(
                QStringLiteral(
                    "SELECT PRTYADD1, PRTYADD2, PRTYADD3 FROM QEL0002 WHERE PRTYCODE = ?"),
                {supplier})) {
            txtSuppAd1->setText(r->text(QStringLiteral("PRTYADD1")));
            txtSuppAd2->setText(r->text(QStringLiteral("PRTYADD2")));
            txtSuppAd3->setText(r->text(QStringLiteral("PRTYADD3")));
        }
        bill.clearItems();
        rebuildOrderList();
        CalCulateTotalPurchase();
    });
}

// entries_ and the combo are filled in the same order, because pickEntry uses the combo index to
// find the entry. With no supplier both are left empty.
void FPurchFolder::rebuildOrderList() {
    if (loading_)
        return;
    bill.mNextOrderRow = 1;
    txtPOrderId->clear();
    entries_.clear();
    const qint64 supplier = txtSuppId->text().toLongLong();
    if (supplier == 0)
        return;
    core::runGuarded(this, [&] {
        entries_ = listOpenOrders(rt().voConData, rt().vsYEARID, supplier, kind(), search());
        for (const PickEntry &e : entries_)
            txtPOrderId->addItem(e.text);
        // The first addItem selects itself, and -1 undoes that. Otherwise leaving the box would
        // have pickEntry load the first order unasked.
        txtPOrderId->setCurrentIndex(-1);
        txtPOrderId->setEditText(QString());
    });
}

// Runs when an entry is chosen and when the box loses the focus. The index alone is not enough:
// with entry 2 selected and its text typed over, the index can still be 2, so the text must match
// too.
void FPurchFolder::pickEntry() {
    const QString text = txtPOrderId->currentText();
    if (text.isEmpty())
        return;
    const int index = txtPOrderId->currentIndex();
    // A typed text that is no entry of the list stands for nothing.
    if (index < 0 || index >= int(entries_.size()) || entries_[size_t(index)].text != text)
        return;
    core::runGuarded(this, [&] {
        const PickEntry entry = entries_[size_t(index)];
        bill.loadOrders(rt().voConData,
                        pickOpenOrders(rt().voConData, rt().vsYEARID,
                                       txtSuppId->text().toLongLong(), kind(), search(), entry));
        // Kept for orderTranIdChanged, which reads a further order from the same year.
        YearIDPO = entry.yearId;
        lblYEARIDPO->setText(entry.yearId);
        showHeader();
        showTotals();
        bill.GrdTrans.gridCellChanged(1, ItemCol::Code);
    });
}

// Adds one order to what bill already holds. The number is looked up in the year YearIDPO, so that
// must be set before the box is written. Text that is no number reads as 0 and is ignored.
void FPurchFolder::orderTranIdChanged() {
    const qint64 tranId = txtPOrderTranId->text().toLongLong();
    if (loading_ || tranId <= 0)
        return;
    core::runGuarded(this, [&] {
        if (const auto order = loadOrder(rt().voConData, YearIDPO, tranId)) {
            bill.appendOrder(rt().voConData, *order);
            showHeader();
            showTotals();
        }
    });
}

// Writes nothing while bill counts as empty. loading_ keeps the freight box's handler from
// recalculating on the way; the two callers run showTotals right after.
void FPurchFolder::showHeader() {
    if (bill.mFormEmpty)
        return;
    loading_ = true;
    txtRef->setText(bill.header.reference);
    DtpDate->setText(bill.header.postingDate);
    cmMode->setCurrentIndex(1);
    txtFright->setText(twoPlaces(bill.header.freight));
    loading_ = false;
}

// Shows the totals even when the calculation fails, so the labels match what bill then holds.
void FPurchFolder::CalCulateTotalPurchase() {
    if (loading_)
        return;
    core::runGuarded(this, [this] { bill.CalCulateTotalPurchase(); });
    showTotals();
}

// Changes nothing in bill: it copies the finished texts and works out just the balance itself. The
// labels under the item grid are brought to two places, and an empty total stays empty instead of
// becoming 0.00.
void FPurchFolder::showTotals() {
    const BillTotals &t = bill.totals();
    lblTotal->setText(t.lblTotal);
    lblGtQty->setText(t.lblGtQty);
    lblGtVAT->setText(t.lblGtVAT);
    lblGtFreeQty->clear();
    lblGtTotal->setText(t.lblGtTotal);
    lblGtCrr->setText(t.lblGtCrr);
    lblNetVat->setText(t.lblNetVat);
    const auto copy = [](const QString &text) {
        return text.isEmpty() ? QString() : twoPlaces(core::leadingAmount(text));
    };
    lblGGrandTotal->setText(copy(t.lblGtTotal));
    lblGQty->setText(copy(t.lblGtQty));
    lblGVAT->setText(copy(t.lblGtVAT));
    // Must come before the balance, which reads this box back: a typed 1,000.50 against a total of
    // 950.00 leaves 50.50.
    txtInvAmt->setText(t.txtInvAmt);
    // Typed amounts read whole ("1,000.50"); one that is none counts 0 here and is refused at the
    // save.
    txtBalAmt->setText(twoPlaces(core::readTypedAmount(txtInvAmtA->text(), 2).amount -
                                 core::readTypedAmount(txtInvAmt->text(), 2).amount));
}

void FPurchFolder::GrdTrans_LeaveCell() {
    binding_->LeaveCell();
}

void FPurchFolder::GrdTrans_EnterCell() {
    binding_->EnterCell();
}

// The guard takes in the query, so a failed list ends here and the caller goes on, BtnHSupp with
// its focus change for example.
void FPurchFolder::openPickList(const QString &sql, const QString &heading, const QString &key,
                                bool modal) {
    core::runGuarded(this, [&] {
        lookup::showInvList(this, lookup::LookupQuery(sql), heading, key,
                            qint64(y() + StabGen->y() + 1370) * 15, qint64(x() + StabGen->x()) * 15,
                            modal);
    });
}

// Goes by the grid's current column. Products open in the frame on this form, tax codes and profit
// centres in the shared pick list.
void FPurchFolder::lookupButton() {
    core::STDGRID &g = bill.GrdTrans;
    switch (g.Col()) {
    case ItemCol::Description:
        fmeLastPurchase->hide();
        refreshProductList();
        // refreshProductList shows the frame inside its guard, so a failed query can leave it
        // hidden, and the focus then stays in the cell.
        if (fmeItemList->isVisible())
            TxtSS->setFocus();
        break;
    case ItemCol::VatCode:
        openPickList(QStringLiteral("SELECT TAXNAME,TAXRATE,TAXNO,TAXNO FROM QEL0012"),
                     QStringLiteral("<Tax Name                                  |<Rate          |"),
                     QStringLiteral("SelectTax"), false);
        break;
    case ItemCol::ProfitCentre:
        openPickList(
            QStringLiteral("SELECT PCNAME,PCID,PCID,PCID FROM PROFITCENTRE ORDER BY PCNAME"),
            QStringLiteral("<Profit Centre Name                        |<ID            |"),
            QStringLiteral("SelectProCentre"), false);
        break;
    default:
        break;
    }
}

// Column 2 is hidden and carries the product number that pickProduct reads back. The first line is
// made current, so Enter in TxtSS takes the top match without touching the grid.
void FPurchFolder::refreshProductList() {
    core::runGuarded(this, [this] {
        const auto lines = productList(rt().voConData, TxtSS->text());
        setTableRows(Grid,
                     {QStringLiteral("Code"), QStringLiteral("Description          ^"), QString()},
                     int(lines.size()));
        for (int i = 0; i < int(lines.size()); ++i) {
            Grid->setItem(i, 0, new QTableWidgetItem(lines[size_t(i)].userCode));
            Grid->setItem(i, 1, new QTableWidgetItem(lines[size_t(i)].name));
            Grid->setItem(i, 2, new QTableWidgetItem(QString::number(lines[size_t(i)].code)));
        }
        Grid->setColumnHidden(2, true);
        if (!lines.empty())
            Grid->setCurrentCell(0, 0);
        fmeItemList->show();
        fmeItemList->raise();
    });
}

// Takes the current line of the product list into row mCurrentRow of the item grid. With no
// current line, or a code of 0, it empties the search text and changes no item row.
void FPurchFolder::pickProduct() {
    const int line = Grid->currentRow();
    const qint64 code =
        line >= 0 && Grid->item(line, 2) ? Grid->item(line, 2)->text().toLongLong() : 0;
    if (code <= 0) {
        TxtSS->clear();
        return;
    }
    mPickedProduct = code;
    core::runGuarded(this, [&] {
        const platform::Db &db = rt().voConData;
        // Must come before the test below: purchaseAccount is given no database and answers from
        // what the settings have learned. Without an account the row is not filled.
        bill.settings.learnProducts(db, {code});
        if (!bill.settings.purchaseAccount(code)) {
            Messages::inform(QStringLiteral("Set Purchase A/c for this product!"),
                             core::programTitle());
            return;
        }
        if (rt().mainWindow) {
            const auto stock = core::StockInHand(db, year(), code);
            rt().mainWindow->setPanelText(
                2, QStringLiteral("Current Stock, %1 is %2")
                       .arg(Grid->item(line, 1)->text(),
                            stock ? stock->toString(2) : QStringLiteral("0.00")));
        }
        if (const auto product = readProductRow(db, year(), code))
            bill.FillProductRow(db, bill.mCurrentRow, *product);
        fmeItemList->hide();
        // Opening the unit cell runs WhenStart, which loads the units of the product on the row,
        // so FillProductRow has to come first.
        bill.GrdTrans.StartEdit(bill.mCurrentRow, ItemCol::Unit);
        TxtSS->clear();
        CalCulateTotalPurchase();
    });
}

// A new unit replaces the rate even where one stands, unlike entry to the Amount cell, which fills
// just a zero rate. A unit with no known rate leaves the old rate and totals.
void FPurchFolder::unitChosen() {
    const int row = bill.GrdTrans.Row();
    const qint64 product = core::leadingWhole(bill.GrdTrans.Grd(row, ItemCol::Product));
    if (product <= 0)
        return;
    core::runGuarded(this, [&] {
        if (const auto rate =
                unitPurchaseRate(rt().voConData, product, bill.GrdTrans.Grd(row, ItemCol::Unit))) {
            bill.GrdTrans.setGrd(row, ItemCol::Rate, twoPlaces(*rate));
            CalCulateTotalPurchase();
        }
    });
}

// Opened by F12 in a cell; it needs a product on the row and a supplier. The item list is hidden
// first, since both frames use the same part of the tab: 2900 to 4800 down the page lies within
// the list's 2600 to 5300.
void FPurchFolder::ShowLastPurchases() {
    const int row = bill.GrdTrans.Row();
    const qint64 product = core::leadingWhole(bill.GrdTrans.Grd(row, ItemCol::Product));
    const qint64 supplier = txtSuppId->text().toLongLong();
    fmeItemList->hide();
    if (product <= 0 || supplier <= 0)
        return;
    core::runGuarded(this, [&] {
        const auto lines = lastPurchases(rt().voConData, year(), product, supplier, kind(),
                                         TranID->text().toLongLong());
        if (lines.empty()) {
            fmeLastPurchase->hide();
            return;
        }
        setTableRows(
            GrdPur,
            {QStringLiteral("Description:_   [%1]").arg(bill.GrdTrans.Grd(row, ItemCol::Code)),
             QString(), QString(), QString()},
            int(lines.size()));
        for (int i = 0; i < int(lines.size()); ++i) {
            const LastPurchase &l = lines[size_t(i)];
            GrdPur->setItem(
                i, 0,
                new QTableWidgetItem(
                    QStringLiteral("Inv : %1  Dt. %2")
                        .arg(l.billNo, l.billDate.toString(QStringLiteral("dd/MM/yyyy")))));
            GrdPur->setItem(i, 1, new QTableWidgetItem(l.unit));
            GrdPur->setItem(i, 2, new QTableWidgetItem(l.qty.toString(2)));
            GrdPur->setItem(i, 3, new QTableWidgetItem(twoPlaces(l.rate) + QStringLiteral("  ")));
        }
        fmeLastPurchase->show();
        fmeLastPurchase->raise();
    });
}

void FPurchFolder::cmdAdd_Click() {
    core::runGuarded(this, [this] {
        bill.addExtraAccount({txtAccCode->text().toLongLong(), txtAccountName->text(),
                              txtNarration->text(), txtDebit->text(), txtCredit->text()});
    });
    showTotals();
    // The hidden account code is cleared with the rest, so the next row cannot take over the code
    // of this one.
    for (QLineEdit *b : {txtAccCode, txtAccountName, txtNarration, txtDebit, txtCredit})
        b->clear();
    BtnH2Acc->setFocus();
}

void FPurchFolder::deleteAccountRow() {
    // The view counts rows from 0 and bill from 1. Without a current cell the view's row is -1,
    // which gives 0 and ends here.
    const int row = GrdAdd->currentIndex().row() + 1;
    if (row < 1 || !bill.accountRowHasCode(row))
        return;
    if (!Messages::yes(QStringLiteral("Do you want To Delete the Current Row"),
                       core::familyTitle()))
        return;
    bool removed = false;
    core::runGuarded(this, [&] { removed = bill.removeExtraAccount(row); });
    if (!removed)
        Messages::inform(QStringLiteral("Deletion is Not Possiable"), core::familyTitle());
    showTotals();
    GrdAdd->setFocus();
}

// Works in two steps: a filled form is reset, and an empty one asks before closing. Without the
// right, an invoice stays on screen but counts as empty, so the next Cancel goes to the closing
// question.
void FPurchFolder::CmdCancel_Click() {
    if (!bill.mFormEmpty) {
        if (kind() == BillKind::Invoice && !core::CheckUserRights(QStringLiteral("08.03.02"))) {
            bill.mFormEmpty = true;
            return;
        }
        ClearPurchaseForm();
        if (cmbType->isEnabled())
            cmbType->setFocus();
        return;
    }
    if (Messages::yes(QStringLiteral("Are you sure you want to Exit this Form"),
                      core::familyTitle()))
        close();
}

// Acts when the window becomes active and not when it loses activation, which sends the same
// event.
void FPurchFolder::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (rt().mainWindow)
        rt().mainWindow->setPanelText(6, QStringLiteral("POP"));
    if (TranFind->text() == QLatin1String("F"))
        SetDocumentCaptions();
    else if (TranFind->text() == QLatin1String("T"))
        cmbType->setEnabled(false);
}

// The order of the tests matters: the special keys of single widgets come before the general Enter
// rule, which would otherwise move the focus first. Returning true keeps the key from the widget.
bool FPurchFolder::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == txtGrid && key->key() == Qt::Key_F12) {
            ShowLastPurchases();
            return true;
        }
        if (watched == GrdAdd && key->key() == Qt::Key_Delete) {
            deleteAccountRow();
            return true;
        }
        if (watched == TxtSS && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !TxtSS->text().isEmpty()) {
            pickProduct();
            return true;
        }
        if (watched == txtSuppUCode &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !txtSuppUCode->text().isEmpty()) {
            BtnHSupp->setFocus();
            return true;
        }
        // keyPressEvent accepts the event at its start and ignores it again at its end, so
        // isAccepted tells whether the key was used. Alt+X, for example, is not, and goes on to
        // the box.
        if (key->key() == Qt::Key_Escape || (key->modifiers() & Qt::AltModifier)) {
            keyPressEvent(key);
            return event->isAccepted();
        }
        // txtGrid and CmUnit are left out because Enter there moves through the grid in the order
        // set in configureItemGrid.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mEnterAsTab == 1 &&
            watched != txtGrid && watched != CmUnit) {
            focusNextChild();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == txtPOrderId)
        pickEntry();
    if (event->type() == QEvent::FocusOut && watched == TxtINVNO)
        TxtINVNO_LostFocus();
    return QWidget::eventFilter(watched, event);
}

// click() does nothing on a disabled button, so Alt+S cannot save while Save is off. Cancel has no
// such test, as its method is called directly.
void FPurchFolder::keyPressEvent(QKeyEvent *event) {
    event->accept();
    if (event->modifiers() & Qt::AltModifier) {
        switch (event->key()) {
        case Qt::Key_C:
            CmdCancel_Click();
            return;
        case Qt::Key_B:
            CmdBack->click();
            return;
        case Qt::Key_N:
            CmdNext->click();
            return;
        case Qt::Key_D:
            CmdDelete->click();
            return;
        case Qt::Key_S:
            CmdSave->click();
            return;
        default:
            break;
        }
    }
    // One press closes one frame, tested in this order; with none open it acts as Cancel. Leaving
    // FrameBatch puts the editor back on the rate of mCurrentRow.
    if (event->key() == Qt::Key_Escape) {
        if (FrameBatch->isVisible()) {
            FrameBatch->hide();
            bill.GrdTrans.StartEdit(bill.mCurrentRow, ItemCol::Rate);
        } else if (fmePurBillNoRet->isVisible()) {
            fmePurBillNoRet->hide();
        } else if (fmeLastPurchase->isVisible()) {
            fmeLastPurchase->hide();
        } else if (fmeItemList->isVisible()) {
            fmeItemList->hide();
        } else {
            CmdCancel_Click();
        }
        return;
    }
    event->ignore();
    QWidget::keyPressEvent(event);
}

} // namespace tarvik::travel::supplier::forms
