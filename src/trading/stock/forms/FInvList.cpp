/*
 * Runs the inventory explorer: it describes three views and a toolbar to the base form, then
 * answers listings, row selections and commands. The text of panel 6 names the view in force,
 * while the controller's listed view tells which rows are on screen. Selecting a row writes
 * vnPMCODE and vnSelectedTRANID to the session, where the toolbar commands and the FInvRecord
 * window pick up the product. Order rows are turned into openings for runOpening, and products go
 * through openProduct.
 */
#include "trading/stock/forms/FInvList.h"

#include "core/forms/frmSubMenu.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Log.h"
#include "trading/stock/InventoryExplorer.h"
#include "trading/stock/ProductStore.h"
#include "trading/stock/forms/ExplorerOpenings.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace tarvik::trading::stock::forms {

using core::rt;

namespace {

// A free function, because its result is an argument of the base constructor and is needed before
// the form itself exists. The three views share one reader and one counter and are told apart by
// name.
core::ExplorerProfile inventoryProfile() {
    core::ExplorerProfile p;
    p.formName = QStringLiteral("FInvList");
    p.mirroredPanel = 6;
    p.keyColumn = inventoryColumn::Key;
    p.comboViews = inventorySelectorItems();
    p.comboImages = {12, 12};
    for (const QString &name : {ProductList, SalesOrderList, PurchaseOrderList})
        // The order lists run to years of orders: every view is read as it shows.
        p.views.push_back(explorerView(name, name == ProductList ? 11 : 12, inventoryColumns(name),
                                       name, readInventoryView, ViewCounter(countInventoryView)));
    for (const InventoryButton &b : inventoryToolbar()) {
        core::ExplorerButton button{b.key, b.caption, {}, {}};
        if (b.key == u"View") {
            // Keys and captions run in parallel: an entry added or moved in one list needs the
            // same change in the other.
            button.menuKeys = {QStringLiteral("LargeIcon"), QStringLiteral("smallIcon"),
                               QStringLiteral("List"), QStringLiteral("Detail")};
            button.menuCaptions = {QStringLiteral("Large Icon"), QStringLiteral("Small Icon"),
                                   QStringLiteral("List "), QStringLiteral("Details")};
        }
        p.toolbar.push_back(std::move(button));
    }
    p.buttonShown = inventoryButtonShown;
    p.popupMenu = core::forms::frmSubMenu::itemMenu;
    return p;
}

bool allowed(const char *moduleId) {
    return core::CheckUserRights(QString::fromLatin1(moduleId));
}

} // namespace

FInvList::FInvList(QWidget *parent)
    : ExploringForm(QStringLiteral("FInvList"), inventoryProfile(), parent) {
    // The panel text left by whoever set it last picks the starting view: the purchase list
    // selects entry 1, any other text entry 0.
    const QString kind = mirroredPanelText();
    lblHead->setCurrentIndex(kind == PurchaseOrderList ? 1 : 0);
    lblHead->lineEdit()->selectAll();
    setWindowTitle(core::ExploringController::caption(kind));
    rt().vbListFullWidth = false;
    rt().vbEditRecord = false;
    setMFlag(true);
}

FInvList::~FInvList() {
    // afterListing may have left this on; without the reset it would still announce an open
    // product list after the window is gone.
    rt().vbProductListOpen = false;
}

// Gives the text of each column of a row. A row out of range, such as -1, gives an empty list;
// callers read it with value(), so a missing key becomes empty text and then 0.
QStringList FInvList::rowCells(int row) {
    const core::TextTableModel &m = controller().model();
    QStringList cells;
    if (row < 0 || row >= m.rowCount())
        return cells;
    for (int c = 0; c < m.columnCount(); ++c)
        cells << m.cell(row, c);
    return cells;
}

void FInvList::afterListing(const QString &view) {
    // The panel follows the listing, since toolbarCommand decides by the panel text and openRow by
    // the listed view.
    setMirroredPanelText(view);
    BtnDelete->setVisible(view == ProductList);
    // A new product saved elsewhere is added to this list while it shows the products.
    rt().vbProductListOpen = view == ProductList;
}

void FInvList::rowSelected(int row) {
    // Cleared before the row is read, so an order selected earlier cannot outlive a row that
    // yields none.
    rt().vnSelectedTRANID = 0;
    const QString view = controller().listedView();
    const InventorySelection s = selectInventoryRow(view, rowCells(row), rt().vsYEARID);
    // vnPMCODE changes only for a product row with a code. Selecting an order therefore keeps the
    // last product for commands such as Activity.
    if (view == ProductList && s.product != 0)
        rt().vnPMCODE = s.product;
    rt().vnSelectedTRANID = s.order;
}

void FInvList::headerClicked(int column) {
    // The order stays ascending, whichever heading is clicked.
    controller().model().sort(column, Qt::AscendingOrder);
}

void FInvList::listCleared() {
    // With no product selected, deleteRow and Activity stop early, and Record shows the product
    // window without loading a row.
    rt().vnPMCODE = 0;
}

void FInvList::openProduct(qint64 code) {
    auto &forms = core::FormRegistry::instance();
    if (!forms.isRegistered(QStringLiteral("FInvRecord")))
        return;
    // The order matters: closing FInvRecord turns vbEditProduct off, so the old window goes first.
    // The code and the flag must then be set before the new window is made, because its
    // constructor reads both to decide whether to load a product.
    forms.unloadForm(QStringLiteral("FInvRecord"));
    rt().vnPMCODE = code;
    rt().vbEditProduct = true;
    core::selectTab(core::showRegisteredForm(QStringLiteral("FInvRecord")), QStringLiteral("STab"),
                    0);
}

void FInvList::openRow(int row) {
    const QStringList cells = rowCells(row);
    if (cells.isEmpty() || cells.front().isEmpty())
        return;
    const QString view = controller().listedView();
    if (view == ProductList) {
        // A product needs only its key, while an order's opening is worked out from the whole row.
        openProduct(cells.value(inventoryColumn::Key).trimmed().toLongLong());
        return;
    }
    runOpening(openOrderRow(rt().voConData, view, cells, rt().vsYEARID));
}

void FInvList::deleteRow() {
    // Heading and listing can differ while another view is chosen but not yet listed; deletion
    // needs both to be the products.
    if (heading() != ProductList || controller().listedView() != ProductList)
        return;
    // The selected row's own product, not whichever was opened last.
    const qint64 code = rowCells(selectedRow()).value(inventoryColumn::Key).trimmed().toLongLong();
    // vnPMCODE is only tested for zero here. With 12 in it and 57 in the selected row, 57 is the
    // code passed on.
    if (code == 0 || rt().vnPMCODE == 0)
        return;
    askAndDeleteProduct(rt().voConData, rt().vsYEARID, code, rt().vvDEL_D != 0, mirroredPanelText(),
                        this);
}

void FInvList::ActivateNewRecordFInvList(const QString &StrlblHead, double mRecordCode) {
    // The code arrives as a double, which holds whole numbers exactly up to 2^53, and is cut back
    // to an integer.
    appendSavedRecord(StrlblHead, qint64(mRecordCode));
}

QWidget *FInvList::showStatement(const QString &caption) {
    // Stored before the form is shown, so the caption is already in the session when the form
    // comes up. Callers must expect null when no form could be shown.
    rt().vsStatementCaption = caption;
    QWidget *f = core::showRegisteredForm(QStringLiteral("FRptStock"));
    if (!f)
        return nullptr;
    core::writeText(f, QStringLiteral("lblRptMainHead"), caption);
    f->setPalette(palette());
    return f;
}

// Dispatches on the button's key; a key that matches no branch does nothing further.
void FInvList::toolbarCommand(const QString &key) {
    setMFlag(true);
    core::RunTimeState &s = rt();
    const QString view = mirroredPanelText();
    const int rows = controller().model().rowCount();
    if (key == u"New") {
        // The wizard takes its wording from the panel, which the last explorer may have left.
        if (s.mainWindow)
            s.mainWindow->setPanelText(6, QStringLiteral("Product"));
        core::showRegisteredForm(QStringLiteral("FInvWizard"), true);
    } else if (key == u"Enter") {
        // A view without an order command yields an empty result, which ends the test before its
        // rights are looked at.
        if (const auto c = enterOrderCommand(view); c && rightsAllowed(c->rights))
            runOpening(c->opening);
    } else if (key == u"Record") {
        if (view == PurchaseOrderList) {
            if (allowed("10.01.03") && rows > 0)
                openRow(selectedRow());
        } else if (view == SalesOrderList) {
            if (!allowed("09.01.04") || rows == 0)
                return;
            const QStringList cells = rowCells(selectedRow());
            // Of the sales rows, those with a positive key and type 14 are opened; the others are
            // passed over without a message.
            if (cells.value(inventoryColumn::Key).toLongLong() > 0 &&
                cells.value(inventoryColumn::Type).trimmed() == u"14")
                openRow(selectedRow());
        } else if (view == ProductList) {
            // A selected product goes through openRow and gets a fresh window. Otherwise the
            // record window is shown without setting vbEditProduct.
            if (s.vnPMCODE != 0) {
                openRow(selectedRow());
                return;
            }
            core::selectTab(core::showRegisteredForm(QStringLiteral("FInvRecord")),
                            QStringLiteral("STab"), 0);
        }
    } else if (key == u"PriceList") {
        if (QWidget *f = showStatement(QStringLiteral("Price List")))
            core::callMember(f, QStringLiteral("PriceList"));
    } else if (key == u"Activity") {
        if (s.vnPMCODE <= 0 ||
            !core::FormRegistry::instance().isRegistered(QStringLiteral("FInvRecord")))
            return;
        QWidget *f = core::FormRegistry::instance().form(QStringLiteral("FInvRecord"));
        // The window may already exist with another product in it, so it is told to load vnPMCODE
        // before it is shown.
        core::callMember(f, QStringLiteral("fnSelectRecord"));
        core::selectTab(core::showRegisteredForm(QStringLiteral("FInvRecord")),
                        QStringLiteral("STab"), 1);
    } else if (key == u"In" || key == u"Out") {
        auto &forms = core::FormRegistry::instance();
        if (!forms.isRegistered(QStringLiteral("FStockTransfer")))
            return;
        // The result of form() is used at once, hence the registration test above. The transfer
        // type, 31 for In and 41 for Out, is set before the window is shown.
        forms.form(QStringLiteral("FStockTransfer"))
            ->setProperty("mTransferType", key == u"In" ? 31 : 41);
        core::showRegisteredForm(QStringLiteral("FStockTransfer"));
    } else if (key == u"Boom") {
        // Both rights are needed; lacking either one ends the command.
        if (!allowed("09.03") || !allowed("10.03"))
            return;
        QWidget *f = showStatement(QStringLiteral("Product Boom"));
        if (!f)
            return;
        core::writeText(f, QStringLiteral("lblAsOn"),
                        QStringLiteral(" From ") + platform::dates::toDisplay(s.vdReportFrom) +
                            QStringLiteral(" To ") + platform::dates::toDisplay(s.vdReportTo));
        s.vbGroupWise = false;
        core::focusControl(f, QStringLiteral("GridTrial"));
        core::callMember(f, QStringLiteral("ProductBoom"), {-1});
    } else if (key == u"Reports") {
        if (!allowed("09.04") || !allowed("10.04"))
            return;
        QWidget *f = core::showRegisteredForm(QStringLiteral("FInventoryRpt"));
        core::writeText(f, QStringLiteral("lblSub(0)"), QStringLiteral("Inventory"));
        core::focusControl(f, QStringLiteral("TreeM"));
    }
}

} // namespace tarvik::trading::stock::forms
