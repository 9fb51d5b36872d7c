/*
 * Fills a purchase invoice from a supplier's open orders and remembers, for each grid row, which
 * order the line came from. Choosing the supplier or entering the end date runs the selection,
 * which empties the grid, writes the order lines and recomputes the totals. Three parallel lists
 * of ties, indexed by grid row, follow the grid through its row signals. Gathering the record
 * copies them into its lines, so that a save knows the orders, folders and order amounts. A loaded
 * invoice gets its ties from a lookup instead, and a loading flag keeps its supplier from starting
 * a selection.
 */
#include "trading/purchase/MultiOrderPurchaseWindow.h"

#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentRows.h"
#include "trading/common/ExtraAccountRows.h"
#include "trading/purchase/PurchaseVoucher.h"

#include <QSet>

namespace tarvik::trading::purchase {

using core::leadingAmount;
using platform::Messages;
using platform::Money;
namespace msg = platform;

namespace {

// Stores a value under its grid row number and fills skipped rows with T(). The first order line,
// at row 1, turns a missing list into one of two elements, of which element 0 stays unused.
template <typename T> void setTie(std::optional<std::vector<T>> &ties, int row, T value) {
    if (!ties)
        ties.emplace();
    if (int(ties->size()) <= row)
        ties->resize(size_t(row) + 1);
    (*ties)[size_t(row)] = std::move(value);
}

// A row past the end of the list was never tied and reads as zero or empty, just like a row whose
// tie is blank. Callers therefore need no check for lines typed by hand.
template <typename T> T tieOf(const std::optional<std::vector<T>> &ties, int row) {
    if (!ties || row < 0 || row >= int(ties->size()))
        return T();
    return (*ties)[size_t(row)];
}

// The test keeps ArrayRemoveItem from throwing: error 13 for a missing list, error 9 for a row
// beyond its end. Removing an untied row below the tied ones changes nothing.
template <typename T> void removeTies(std::optional<std::vector<T>> &ties, int row) {
    if (ties && row < int(ties->size()))
        ArrayRemoveItem(ties, row);
}

// An insertion at or beyond the end needs no elements, since tieOf reads such rows as blank and
// setTie grows the list when one is tied.
template <typename T> void insertTies(std::optional<std::vector<T>> &ties, int row, int count) {
    if (ties && row < int(ties->size()))
        ties->insert(ties->begin() + row, size_t(count), T());
}

} // namespace

PurchaseWindowOptions multiOrderPurchaseOptions() {
    PurchaseWindowOptions o;
    o.formName = QStringLiteral("FMultiPurch");
    // The order list stays hidden; the Cancel button asks no right.
    o.modes = {{12, QStringLiteral("Purchase Details"), QStringLiteral("  Inv No"),
                QStringLiteral("PURCHASEVRNO"), QStringLiteral("txtSlNo"), QString(), false, true,
                false}};
    o.defaultMode = 12;
    o.multipleOrders = true;
    return o;
}

MultiOrderPurchaseWindow::MultiOrderPurchaseWindow(PurchaseContext context,
                                                   PurchaseWindowPorts ports)
    : PurchaseWindow(std::move(context), std::move(ports), multiOrderPurchaseOptions()) {
    // A cash invoice from orders writes no supplier items.
    CashInvoiceItems = false;
    core::GridCells &cells = GrdTrans.cells();
    // The model reports rows from 0 while the ties count grid rows from 1, so both ends move up by
    // one: model rows 2 to 3 are grid rows 3 to 4.
    QObject::connect(
        &cells, &QAbstractItemModel::rowsRemoved,
        [this](const QModelIndex &, int first, int last) { rowsRemoved(first + 1, last + 1); });
    QObject::connect(
        &cells, &QAbstractItemModel::rowsInserted,
        [this](const QModelIndex &, int first, int last) { rowsInserted(first + 1, last + 1); });
    // Runs this class's override, which a call from the base constructor could not reach, so the
    // ties and the date range start out set.
    ClearPurchaseForm();
}

// ---- Boxes ----

bool MultiOrderPurchaseWindow::boxRule(const QString &control) {
    if (control == u"txtSuppId") {
        // A loaded invoice shows its supplier without taking orders.
        if (!loading_)
            takeOpenOrders();
        return true;
    }
    if (control == u"txtPOrderTranId") {
        appendOrder(common::numberValue(text(control)));
        return true;
    }
    return false;
}

// The range starts as the single working day. NextOrderLineRow must return to 1 together with the
// ties, or the next order would be written below rows that are empty again.
void MultiOrderPurchaseWindow::ClearPurchaseForm() {
    PurchaseWindow::ClearPurchaseForm();
    forgetTies();
    orderNumbers.clear();
    NextOrderLineRow = 1;
    const QString today = platform::dates::toDisplay(context().workingDate);
    box(QStringLiteral("DateFrom")) = today;
    box(QStringLiteral("DateTo")) = today;
}

QString MultiOrderPurchaseWindow::rightsKind() const {
    auto *shell = core::rt().mainWindow;
    return shell ? shell->panelText(4) : QString();
}

// ---- Taking the orders ----

void MultiOrderPurchaseWindow::forgetTies() {
    // The three lists are dropped together because one row number indexes them all.
    LineOrderTranId.reset();
    LineFolderNo.reset();
    LineOrderAmount.reset();
    orderNumberOf_.clear();
}

void MultiOrderPurchaseWindow::takeOpenOrders() {
    const qint64 supplier = common::numberValue(text(QStringLiteral("txtSuppId")));
    // This address lasts only when no line is found; otherwise appendLines replaces it with the
    // one on the last order's header.
    if (const auto address = partyAddress(context().db, supplier)) {
        box(QStringLiteral("txtSuppAd1")) = (*address)[0];
        box(QStringLiteral("txtSuppAd2")) = (*address)[1];
        box(QStringLiteral("txtSuppAd3")) = (*address)[2];
    }
    // The grid is emptied before the ties go, so row signals raised by the clearing can only touch
    // ties and a list of orders that are discarded next.
    clearLineGrid();
    forgetTies();
    orderNumbers.clear();
    NextOrderLineRow = 1;
    const auto date = [this](const char *name) {
        return platform::dates::parseDisplay(text(QString::fromLatin1(name)).trimmed());
    };
    const OrderSelection s =
        selectOpenOrders(context().db, context().year, supplier, date("DateFrom"), date("DateTo"));
    for (const OpenOrder &o : s.orders) {
        orderNumbers << o.number;
        orderNumberOf_.insert(o.tranId, o.number);
    }
    // The orders come oldest first, so the last one is the newest. Its id must not reach the rule
    // of txtPOrderTranId, which would append that order's lines a second time.
    if (!s.orders.empty()) {
        box(QStringLiteral("txtPOrderId")) = s.orders.back().number;
        box(QStringLiteral("txtPOrderTranId")) = QString::number(s.orders.back().tranId);
    }
    if (s.lines.empty())
        CalCulateTotalPurchase(); // nothing taken: the totals and account grid of an empty grid
    appendLines(s.lines);
}

void MultiOrderPurchaseWindow::appendOrder(qint64 orderTranId) {
    if (orderTranId <= 0)
        return;
    // An order that is already taken, or has no usable lines, comes back empty and leaves the grid
    // and header as they were.
    const std::vector<OrderLine> lines = openOrderLines(context().db, context().year, orderTranId);
    if (lines.empty())
        return;
    if (!orderNumberOf_.contains(orderTranId)) {
        orderNumbers << lines.front().orderNumber;
        orderNumberOf_.insert(orderTranId, lines.front().orderNumber);
    }
    appendLines(lines);
}

void MultiOrderPurchaseWindow::appendLines(const std::vector<OrderLine> &lines) {
    if (lines.empty())
        return;
    core::GridCells &cells = GrdTrans.cells();
    for (const OrderLine &l : lines) {
        // Writing starts at NextOrderLineRow, so a further order continues below the lines taken
        // before it.
        const int row = NextOrderLineRow;
        writeLine(row, l.line);
        setTie(LineOrderTranId, row, l.orderTranId);
        setTie(LineFolderNo, row, l.folderNo);
        setTie(LineOrderAmount, row, l.line.orderAmount);
        ++NextOrderLineRow;
        // Keeps a spare row below the next one to write. With Rows() at 10 the last row is 9:
        // after row 8 is written the next is 9, and a row is appended. That insertion lies beyond
        // the ties, so it does not shift them.
        if (NextOrderLineRow >= cells.Rows() - 1)
            cells.appendRow();
    }
    // The header shows the order taken last.
    const OrderLine &last = lines.back();
    IsNewEntry = false;
    box(QStringLiteral("txtPOrderId")) = last.orderNumber;
    OrderInvType = last.invType;
    box(QStringLiteral("txtRef")) = last.reference;
    cmMode = 1;
    box(QStringLiteral("txtInvAmt")) = last.invoiceAmount.toString(2);
    // The supplier's box rule must not run here: it would start takeOpenOrders again from inside
    // the selection.
    box(QStringLiteral("txtSuppId")) = QString::number(last.supplier);
    setText(QStringLiteral("txtSupp"), last.supplierName);
    SupplierCode = last.supplier;
    box(QStringLiteral("txtSuppAd1")) = last.address1;
    box(QStringLiteral("txtSuppAd2")) = last.address2;
    box(QStringLiteral("txtSuppAd3")) = last.address3;
    box(QStringLiteral("txtFright")) = last.freight.toString(2);
    // Once per selection: the amounts of every line from quantity and rate, the account grid; the
    // invoice amount becomes the grand total.
    box(QStringLiteral("lblGtTotal")).clear();
    CalCulateTotalPurchase();
    NextLineRow = NextOrderLineRow;
    if (NextLineRow >= cells.Rows() - 1)
        cells.appendRow();
    GrdTrans.GoRow(NextLineRow);
}

// ---- Ties that follow the grid rows ----

void MultiOrderPurchaseWindow::rowsRemoved(int firstRow, int lastRow) {
    // Goes from the last row up so that the rows still to be removed keep their numbers. With ties
    // A to E on rows 1 to 5, removing rows 3 to 4 takes D, then C; going down would take C, then
    // E.
    for (int row = lastRow; row >= firstRow; --row) {
        removeTies(LineOrderTranId, row);
        removeTies(LineFolderNo, row);
        removeTies(LineOrderAmount, row);
    }
    // During a load the ties still belong to the previous contents, and TranID_Change replaces
    // them afterwards.
    if (!loading_)
        rebuildOrderList();
}

void MultiOrderPurchaseWindow::rowsInserted(int firstRow, int lastRow) {
    // The new rows get blank ties and belong to no order, so the order list needs no rebuilding.
    const int count = lastRow - firstRow + 1;
    insertTies(LineOrderTranId, firstRow, count);
    insertTies(LineFolderNo, firstRow, count);
    insertTies(LineOrderAmount, firstRow, count);
}

// The order list names the orders that lines still come from, in line order.
void MultiOrderPurchaseWindow::rebuildOrderList() {
    if (!LineOrderTranId)
        return;
    QStringList list;
    QSet<qint64> seen;
    // Zero stands for the unused element 0 and for lines without an order. Ties of 0, 7, 7, 0, 9
    // give the numbers of orders 7 and 9, once each.
    for (qint64 order : *LineOrderTranId)
        if (order > 0 && !seen.contains(order) && orderNumberOf_.contains(order)) {
            seen.insert(order);
            list << orderNumberOf_.value(order);
        }
    orderNumbers = list;
}

// ---- Dates ----

bool MultiOrderPurchaseWindow::rangeDateLeft(const QString &boxName) {
    if (core::IsValidDate(text(boxName)))
        return true;
    focus(boxName);
    return false;
}

void MultiOrderPurchaseWindow::DateTo_Enter() {
    if (!core::IsValidDate(text(QStringLiteral("DateTo")))) {
        focus(QStringLiteral("DateTo"));
        return;
    }
    takeOpenOrders();
}

// ---- Totals ----

PurchaseTotals MultiOrderPurchaseWindow::lineTotals() const {
    PurchaseTotals t = PurchaseWindow::lineTotals();
    // A line with a negative rate is left out of every total.
    for (int row = 1; row < GrdTrans.Rows(); ++row) {
        auto &line = t.lines[size_t(row - 1)];
        // The base has already counted the line, so its amount and quantity are taken out again.
        // With lines of 100 and -20 the amount goes from 80 back to 100. Resetting the entry also
        // keeps the line out of accountGrid.
        if (line && leadingAmount(GrdTrans.Grd(row, col::Rate)) < Money()) {
            t.amount -= line->amount;
            t.qty -= leadingAmount(GrdTrans.Grd(row, col::Qty));
            line.reset();
        }
    }
    return t;
}

common::AccountGrid MultiOrderPurchaseWindow::accountGrid(const PurchaseTotals &totals) const {
    std::vector<common::ItemAmount> items;
    for (int row = 1; row < GrdTrans.Rows(); ++row)
        if (const auto &line = totals.lines[size_t(row - 1)])
            items.push_back({common::numberValue(GrdTrans.Grd(row, col::Product)),
                             common::numberValue(GrdTrans.Grd(row, col::PurchaseAccount)),
                             common::numberValue(GrdTrans.Grd(row, col::TaxNo)), line->amount,
                             leadingAmount(GrdTrans.Grd(row, col::Vat))});
    return multiOrderAccountGrid(items, references(), common::extraLines(GrdAdditional));
}

void MultiOrderPurchaseWindow::CalCulateTotalPurchase() {
    // Both texts are read before the base recalculates, as it may overwrite them. If the total was
    // 120.00 and stays so, a typed 118.50 is put back; if it becomes 130.00, the base's invoice
    // amount stands.
    const QString typed = text(QStringLiteral("txtInvAmt"));
    const QString before = text(QStringLiteral("lblGtTotal"));
    PurchaseWindow::CalCulateTotalPurchase();
    // The invoice amount follows the grand total only when the total changes, so an amount the
    // user typed survives totals that stay the same.
    if (text(QStringLiteral("lblGtTotal")) == before)
        box(QStringLiteral("txtInvAmt")) = typed;
}

// ---- Save, load, delete ----

PurchaseRecord MultiOrderPurchaseWindow::gatherRecord() const {
    PurchaseRecord r = PurchaseWindow::gatherRecord();
    // The tie is looked up by the line's grid row, not by its position in the record. The save
    // uses the order to mark it as taken, and the folder and amount to write the price difference.
    for (PurchaseLine &l : r.lines) {
        l.orderTranId = tieOf(LineOrderTranId, l.row);
        l.folderNo = tieOf(LineFolderNo, l.row);
        l.orderAmount = tieOf(LineOrderAmount, l.row);
    }
    return r;
}

bool MultiOrderPurchaseWindow::CmdSave_Click() {
    const bool loaded = text(QStringLiteral("TranFind")) == u"T";
    const auto &state = core::rt();
    // A loaded document needs the right to edit, a new one the right to add; zero denies it before
    // the base does anything.
    if (loaded ? state.vvEDIT_D == 0 : state.vvADD_D == 0) {
        Messages::show((loaded ? QStringLiteral("Your Permission To Edit ")
                               : QStringLiteral("Your Permission To Create New ")) +
                           rightsKind() + QStringLiteral(" Is Denied"),
                       core::programTitle(), msg::Buttons::Ok, msg::Icon::Exclamation);
        return false;
    }
    return PurchaseWindow::CmdSave_Click();
}

bool MultiOrderPurchaseWindow::saveConfirmed(const PurchaseRecord &record) {
    // This is only a notice: the save goes on in either case. An invoice amount of 118.50 against
    // a computed 120.00 shows the message; if either amount is missing, nothing is shown.
    const auto posted = purchaseVoucherAmount(record);
    if (record.invoiceAmount && posted && *record.invoiceAmount != *posted)
        Messages::show(QStringLiteral("The invoice amount %1 differs from the lines' total %2: "
                                      "the lines' total is posted, the invoice amount is kept.")
                           .arg(record.invoiceAmount->toString(2), posted->toString(2)),
                       core::programTitle(), msg::Buttons::Ok, msg::Icon::Exclamation);
    return true;
}

void MultiOrderPurchaseWindow::TranID_Change() {
    // While the flag is set, the supplier written by the load does not replace the stored lines
    // with open orders.
    loading_ = true;
    PurchaseWindow::TranID_Change();
    loading_ = false;
    if (text(QStringLiteral("TranFind")) != u"T")
        return;
    cmMode = 1;
    forgetTies();
    // Stored invoice lines carry no order, so the ties are worked out from the products. Every row
    // adds an entry, even one without a product, because the result is matched by position: entry
    // 0 belongs to row 1. Saving the invoice again needs these ties to write its price differences
    // anew.
    std::vector<qint64> products;
    for (int row = 1; row < NextLineRow; ++row)
        products.push_back(common::numberValue(GrdTrans.Grd(row, col::Product)));
    const std::vector<OrderTie> ties =
        invoiceOrderTies(context().db, context().year,
                         common::numberValue(text(QStringLiteral("TranID"))), products);
    for (size_t i = 0; i < ties.size(); ++i) {
        const int row = int(i) + 1;
        setTie(LineOrderTranId, row, ties[i].orderTranId);
        setTie(LineFolderNo, row, ties[i].folderNo);
        setTie(LineOrderAmount, row, ties[i].orderAmount);
    }
}

void MultiOrderPurchaseWindow::TxtINVNO_LostFocus() {
    // A loaded invoice would find its own number, so only a new entry is checked.
    if (text(QStringLiteral("TranFind")) == u"T")
        return;
    const std::vector<PurchaseBill> found =
        returnableInvoices(context().db, context().year, text(QStringLiteral("TxtINVNO")));
    if (found.empty())
        return;
    Messages::show(QStringLiteral("Purchase bill already exists!"), core::programTitle());
    // A single match is loaded directly through TranID; several are listed for the user to choose
    // from.
    if (found.size() == 1)
        setText(QStringLiteral("TranID"), QString::number(found.front().tranId));
    else
        showBills(found, false);
}

bool MultiOrderPurchaseWindow::CmdDelete_Click() {
    if (core::rt().vvDEL_D == 0) {
        Messages::show(QStringLiteral("Your Permission To Delete Particular ") +
                           text(QStringLiteral("lblName")) + QStringLiteral(" Is Denied"),
                       core::programTitle(), msg::Buttons::Ok, msg::Icon::Exclamation);
        return false;
    }
    return PurchaseWindow::CmdDelete_Click();
}

} // namespace tarvik::trading::purchase
