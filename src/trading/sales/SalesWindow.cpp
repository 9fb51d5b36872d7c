/*
 * Runs the stock sales window for invoices (10), returns (11) and orders (14), with txtVrType
 * choosing the mode. setText passes typed boxes to their handlers, and grid callbacks recompute a
 * line, then the sums, the account grid and the labels, in that order because later steps read
 * what earlier ones wrote. Charges are held in GrdAdditional, while GrdAdd is rebuilt from the
 * item rows and those charges. loadDocument fills the same boxes and grids from storage, to edit a
 * document or take it over into a new one. A save gathers one record, checks it and writes it.
 */
#include "trading/sales/SalesWindow.h"
#include "trading/common/DocumentListRight.h"

#include "core/grid/KeyFilters.h"
#include "core/lookups/CodeLookups.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/StockQuantities.h"
#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentSave.h"
#include "trading/common/ExtraAccountRows.h"
#include "trading/common/LineFigures.h"
#include "trading/common/LineGridRules.h"
#include "trading/stock/ProductSearch.h"
#include <QDateTime>

namespace tarvik::trading::sales {

using platform::Messages;
using platform::Money;
namespace msg = platform;

namespace {

const QString kTitle = QStringLiteral("Morvane");
// Heading, alignment and width in characters of each item column; hidden columns have none.
const QString kItemHeadings = QStringList{QStringLiteral("<Code         "),
                                          QStringLiteral("<Description") + QString(37, u' '),
                                          QStringLiteral(">Unit") + QString(14, u' '),
                                          QStringLiteral(">Qty") + QString(14, u' '),
                                          QStringLiteral(">Rate            "),
                                          QStringLiteral(">Discount    "),
                                          QStringLiteral(">Amount") + QString(10, u' '),
                                          QStringLiteral(">V.A.T Code"),
                                          QStringLiteral(">Total          "),
                                          QStringLiteral(">VAT       "),
                                          QStringLiteral(">Description") + QString(25, u' '),
                                          QString(),
                                          QStringLiteral(">Profit Centre") + QString(51, u' '),
                                          QString(),
                                          QString(),
                                          QString(),
                                          QString(),
                                          QString(),
                                          QString(),
                                          QString()}
                                  .join(u'|');
const QString kAccountHeadings = QStringLiteral("<Code|<Account Name|<Narration|<Debit|<Credit|");

// What changes with the voucher type: labels, the number series, the right to a new document and
// whether the reference box shows. cancelRight uses newRight as well, so a changed code affects
// Cancel too.
struct ModeRow {
    int type;
    const char *heading, *numberLabel, *referenceLabel, *counter, *newRight;
    bool reference;
};
const ModeRow kModes[] = {
    {10, "Sales Details", "  Inv No", " Order No.", "SALESVRNO", "08.01.03", true},
    {11, "Sales Returns", "  Credit No", " Sales Bill No.", "SALESREVRNO", "08.06.01.03", true},
    {14, "Sales Order Details", "  Order No", "", "QUOTATIONNO", "09.01.03", false},
};
const ModeRow *modeRow(int type) {
    for (const ModeRow &m : kModes)
        if (m.type == type)
            return &m;
    return nullptr;
}

QString money2(Money m) {
    return m.toString(2);
}
QString fixed2(const QString &text) {
    return money2(core::leadingAmount(text));
}
} // namespace

// Members are built in the order the class declares them, so context_ must be declared before
// refs_, which reads context_.db.
SalesWindow::SalesWindow(SalesContext context, SalesWindowPorts ports)
    : context_(std::move(context)), ports_(std::move(ports)), refs_(context_.db) {
    GrdTrans.cells().setCols(col::Count);
    GrdTrans.cells().setRows(12);
    GrdAdd.setRows(10);
    GrdAdditional.setRows(5);
    GrdSal.setRows(6);
    GrdSal.setCols(5);
    // Money shows with two decimals; the texts the window computes stay as they are.
    GrdTrans.cells().setAmountColumns({col::Rate, col::Amount, col::Total});
    for (core::GridCells *g : {&GrdAdd, &GrdAdditional})
        g->setAmountColumns({3, 4});
    configureItemGrid();
    // A deleted item row takes its amount out of the totals and the account grid.
    QObject::connect(&GrdTrans.cells(), &QAbstractItemModel::rowsRemoved, [this] {
        // The sums come first because CalculateSales ends in setLabels, which reads the quantity
        // recomputeSums leaves in lblNetQty.
        recomputeSums();
        CalculateSales();
    });
    mEnterAsTab = 1;
    boxes_[QStringLiteral("DtpBDate")] = platform::dates::toDisplay(context_.workingDate);
    mAdditionalRow = 1;
    ResetToNewSale();
}

int SalesWindow::vrType() const {
    return int(core::leadingWhole(text(QStringLiteral("txtVrType"))));
}

bool SalesWindow::cancelRight() const {
    const ModeRow *m = modeRow(vrType());
    return !m || !ports_.checkRight || ports_.checkRight(QString::fromLatin1(m->newRight));
}

// ---- Boxes ----

void SalesWindow::setText(const QString &control, const QString &value) {
    // The comparison needs the old value, so it precedes the write; the handlers run after the
    // write because they read the new value back through text().
    const bool changed = boxes_.value(control) != value;
    boxes_[control] = value;
    if (control == u"txtVrType") {
        modeSwitch(); // writing the type always switches, even to the same mode
        return;
    }
    // An unchanged value runs no handler. Writing the same customer id again therefore keeps the
    // chosen reference number and the reference list.
    if (!changed)
        return;
    if (control == u"txtCustUcode")
        customerCodeTyped();
    else if (control == u"txtCust")
        boxes_[QStringLiteral("txtCust1")] = value;
    else if (control == u"txtCust1")
        boxes_[QStringLiteral("txtCust")] = value;
    else if (control == u"txtCustId")
        customerChanged();
    else if (control == u"txtRepId")
        representativeChanged();
}

void SalesWindow::customerCodeTyped() {
    setText(QStringLiteral("txtCustId"),
            customerOfUserCode(context_.db, context_.extCustomer, QStringLiteral("txtCustUcode")));
}

// Empties the chosen reference together with the list, since both belong to the previous customer.
// Code that sets a customer and a reference must write txtSalesBillNo after txtCustId, as
// loadDocument does.
void SalesWindow::customerChanged() {
    referenceList.clear();
    boxes_[QStringLiteral("txtSalesBillNo")].clear();
    const qint64 customer = core::leadingWhole(text(QStringLiteral("txtCustId")));
    if (const auto k = kind(); k && customer != 0)
        referenceList = referenceNumbers(context_.db, context_.year, *k, customer);
}

void SalesWindow::representativeChanged() {
    const qint64 id = core::leadingWhole(text(QStringLiteral("txtRepId")));
    if (id == 0)
        return;
    const auto r = context_.db.row(
        QStringLiteral("SELECT REPUCODE, REPNAME FROM QEL0002_REP WHERE REPID = ?"), {id});
    if (!r)
        return;
    boxes_[QStringLiteral("txtRepCodeM")] = r->text(QStringLiteral("REPUCODE"));
    boxes_[QStringLiteral("txtRepNameM")] = r->text(QStringLiteral("REPNAME"));
}

// ---- Modes and clearing ----

void SalesWindow::modeSwitch() {
    // The text must be exactly 10, 11 or 14. Any other text only moves the window to the first tab
    // and leaves the document, labels and number as they are.
    const ModeRow *m = modeRow(text(QStringLiteral("txtVrType")) == u"10"   ? 10
                               : text(QStringLiteral("txtVrType")) == u"11" ? 11
                               : text(QStringLiteral("txtVrType")) == u"14" ? 14
                                                                            : 0);
    tab = 0;
    if (!m)
        return;
    // A takeover left unsaved must not turn the next document of another mode into a copy.
    mCopying = false;
    boxes_[QStringLiteral("lblName")] = QString::fromLatin1(m->heading);
    boxes_[QStringLiteral("lab(0)")] = QString::fromLatin1(m->numberLabel);
    ClearGrid();
    referenceVisible = m->reference;
    if (m->reference)
        boxes_[QStringLiteral("lblSalesBill")] = QString::fromLatin1(m->referenceLabel);
    showCounter();
}

// Proposes the next number of the mode's series. A result of 0 or less leaves txtInvNo with its
// former text, because ClearGrid does not empty that box.
void SalesWindow::showCounter() {
    const ModeRow *m = modeRow(vrType());
    if (!m)
        return;
    const qint64 next =
        core::PeekNextNumber(context_.db, context_.year, QString::fromLatin1(m->counter));
    if (next > 0)
        boxes_[QStringLiteral("txtInvNo")] = QString::number(next);
    tab = 0;
}

// Empties the document but not the window's state: txtInvNo, mEditing, mCopying, deleteEnabled and
// mBlank keep their values, so a caller that abandons a loaded document has to reset those itself.
void SalesWindow::ClearGrid() {
    for (const char *box :
         {"labLastM",       "labLUName",      "txtRef",     "txtCustId",  "txtCust",
          "txtCust1",       "txtCustAd1",     "txtCustAd2", "txtCustAd3", "txtSalesBillNo",
          "lblGtCrr",       "lblNetQuantity", "lblNetVAT",  "lblNetGQty", "lblGnetvat",
          "lblGGrandTotal", "Label9",         "lblQty",     "lblNetQty",  "lblNetTaxAmt",
          "txtDesc1",       "txtDesc2",       "txtDesc3"})
        boxes_[QString::fromLatin1(box)].clear();
    // loadDocument relies on this: during a takeover it does not set the id again, so the record
    // of the copy carries id 0.
    mTranId = 0;
    boxes_[QStringLiteral("DtpBDate")] = platform::dates::toDisplay(context_.workingDate);
    referenceList.clear();
    cmMode = 1;
    unitList.clear();
    boxes_[QStringLiteral("lblGrandTotal")] = QStringLiteral("0");
    boxes_[QStringLiteral("lblTotal")] = QStringLiteral("0");
    mInvType = 0;
    categoryFrameVisible = false;
    GrdTrans.HideAll();
    clearItemGrid();
    clearAccountGrids();
    clearCategoryGrid();
    refs_.reset(); // a new document reads its codes and names afresh
}

void SalesWindow::clearItemGrid() {
    GrdTrans.HideAll();
    GrdTrans.cells().clearTexts();
    QString headings = kItemHeadings;
    // The searched text must match the entry in kItemHeadings to the last space or nothing is
    // replaced. Both texts are 13 characters long, so the column keeps its width.
    if (context_.discountByRate)
        headings.replace(QStringLiteral(">Discount    "), QStringLiteral(">Discount %  "));
    GrdTrans.cells().setFormatString(headings);
    boxes_[QStringLiteral("lblNetTax")] =
        context_.vatMode ? QStringLiteral("  Net V.A.T") : QStringLiteral("  Net Tax");
}

void SalesWindow::clearAccountGrids() {
    for (core::GridCells *g : {&GrdAdd, &GrdAdditional}) {
        g->clearTexts();
        // The count is taken before the headings are set and put back after, so a grid that grew
        // for earlier lines keeps its rows whatever the heading text does to them.
        const int rows = g->Rows();
        g->setFormatString(kAccountHeadings);
        g->setRows(rows);
    }
}

// Row 0 holds the headings and rows 1 to 5 one category each. Column 0 is T for a ticked category,
// and columns 2 and 3 are its first and last item row; the save and the load use the same layout.
void SalesWindow::clearCategoryGrid() {
    GrdCatagory.clearTexts();
    GrdCatagory.setFormatString(QStringLiteral("^       |<Category          |^From         |^To  "
                                               "        ||||||"));
    GrdCatagory.setRows(6);
    for (int r = 1; r <= 5; ++r)
        GrdCatagory.setText(r, 1, QStringLiteral("CT/.%1").arg(r));
}

// Returns the window to a blank invoice whatever mode it was in. The text boxes are emptied
// directly in the map so that no handler runs, then writing txtVrType runs modeSwitch, which
// clears the grids and proposes a number.
void SalesWindow::ResetToNewSale() {
    for (auto it = boxes_.begin(); it != boxes_.end(); ++it)
        if (it.key().startsWith(u"txt"))
            it.value().clear();
    mBlank = true;
    mEnterAsTab = 1;
    itemListVisible = false;
    mSearchField = 1;
    mEditing = false;
    mTranId = 0;
    mCopying = false;
    setText(QStringLiteral("txtVrType"), QStringLiteral("10"));
    mInvType = 0;
    cmMode = 1;
    // This has to follow the mode switch, because ClearGrid sets lblTotal and lblGrandTotal to 0
    // and a blank window shows them empty.
    for (const char *box : {"lblGrandTotal", "lblTotal", "lblQty", "txtSalesBillNo", "lblNetQty",
                            "lblNetTaxAmt", "Label9"})
        boxes_[QString::fromLatin1(box)].clear();
    deleteEnabled = false;
    tab = 0;
}

// ---- Cancel, tabs and keys ----

void SalesWindow::BtnCancel_Click() {
    // Cancel works in stages: an open category frame is closed first, then a document in progress
    // is dropped, and only a blank window asks whether to exit.
    if (categoryFrameVisible) {
        categoryFrameVisible = false;
        return;
    }
    if (!mBlank) {
        // Without the right the entries stay in the boxes, but the window counts as blank, so the
        // next Cancel asks to exit.
        if (!cancelRight()) {
            mBlank = true;
            return;
        }
        mCopying = false;
        mEditing = false;
        deleteEnabled = false;
        // modeSwitch clears as well, but it returns early for an unlisted type; this call covers
        // that case.
        ClearGrid();
        modeSwitch();
        focus(QStringLiteral("txtInvNo"));
        return;
    }
    if (exitConfirmed() && ports_.closeWindow)
        ports_.closeWindow();
}

bool SalesWindow::exitConfirmed() const {
    return Messages::confirmDiscard(QStringLiteral("Do you want to Exit this Form"), kTitle,
                                    msg::Icon::None);
}

void SalesWindow::BtnNext_Click() {
    if (tab < 2)
        ++tab;
    if (tab == 1)
        focus(QStringLiteral("txtAccountName"));
    else if (tab == 2)
        focus(QStringLiteral("txtCust1"));
}

void SalesWindow::BtnBack_Click() {
    if (tab > 0)
        --tab;
}

// True means the key was used here. With Alt, an unlisted key is reported as unused, while Alt+F12
// outside its own case drops through to the plain F12 branch, which shows the earlier sales.
bool SalesWindow::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool alt = modifiers & Qt::AltModifier;
    if (alt) {
        switch (key) {
        case Qt::Key_C:
            BtnCancel_Click();
            return true;
        case Qt::Key_B:
            BtnBack_Click();
            return true;
        case Qt::Key_N:
            BtnNext_Click();
            return true;
        case Qt::Key_F12:
            if ((vrType() == 10 || vrType() == 14) && GrdTrans.Row() > 0) {
                categoryFrameVisible = true;
                return true;
            }
            break; // as F12
        default:
            return false;
        }
    }
    switch (key) {
    case Qt::Key_F12:
        if (!GrdTrans.Grd(GrdTrans.Row(), col::Product).isEmpty() &&
            !text(QStringLiteral("txtCustId")).isEmpty())
            ShowEarlierSales();
        return true;
    case Qt::Key_F10:
        core::rt().registers<SalesRegisters>().vsRangeSourceForm = QStringLiteral("FSales");
        // With no end marked, the range runs to the last grid row. The start is left as it is, and
        // rangeSum gives no value while that is 0.
        if (core::rt().vnRowTo == 0)
            core::rt().vnRowTo = GrdTrans.Rows() - 1;
        if (ports_.openRangeDialog)
            ports_.openRangeDialog();
        return true;
    // Escape closes one thing at a time, in this order: product list, category frame, earlier
    // sales. With none of them open it acts as Cancel.
    case Qt::Key_Escape:
        if (itemListVisible) {
            itemListVisible = false;
            if (ports_.closeProductList)
                ports_.closeProductList();
            GrdTrans.enterCell();
        } else if (categoryFrameVisible) {
            categoryFrameVisible = false;
            GrdTrans.enterCell();
        } else if (lastPurchaseVisible) {
            lastPurchaseVisible = false;
            itemListVisible = false;
        } else {
            BtnCancel_Click();
        }
        return true;
    default:
        return false;
    }
}

void SalesWindow::txtInvNo_Enter() {
    const QString number = text(QStringLiteral("txtInvNo"));
    switch (vrType()) {
    case 10:
        DisplaySalesDetails(number, 10);
        break;
    case 11:
        DisplaySalesReturnDetails(number, 11);
        break;
    case 14:
        DisplayOrderDetails(number, 14);
        break;
    default:
        break;
    }
}

void SalesWindow::txtRef_Enter() {
    GrdTrans.StartEdit(1, col::Description);
}

bool SalesWindow::DtpBDate_Validate() {
    if (core::IsDateInFinancialYear(text(QStringLiteral("DtpBDate"))))
        return true;
    focus(QStringLiteral("DtpBDate"));
    return false;
}

void SalesWindow::ShowLastModified(qint64 tranId) {
    const auto k = kind();
    if (!k) {
        boxes_[QStringLiteral("labLastM")].clear();
        boxes_[QStringLiteral("labLUName")].clear();
        return;
    }
    const auto change = lastChange(context_.db, context_.year, *k, tranId);
    if (change)
        showLastChange(context_.system, change->date, change->uid);
}

// False as soon as one row with a code and a description has a blank profit centre; rows lacking
// either are ignored, so an empty grid gives true.
bool SalesWindow::ProfitCentreUndo() const {
    for (int r = 1; r < GrdTrans.Rows(); ++r)
        if (!GrdTrans.Grd(r, col::Code).isEmpty() && !GrdTrans.Grd(r, col::Description).isEmpty() &&
            GrdTrans.Grd(r, col::ProfitCentre).trimmed().isEmpty())
            return false;
    return true;
}

// ---- The item grid ----

void SalesWindow::configureItemGrid() {
    core::STDGRID &g = GrdTrans;
    g.SetObjToArray({QString(), "T", "L", "T", "T", "T", QString(), "T", QString(), QString(), "T",
                     QString(), "T"});
    // Enter: Description, Unit, Qty, Rate, Discount, then Profit Centre, then the next row.
    g.SetMoveCols(
        {col::Description, col::Unit, col::Qty, col::Rate, col::Discount, col::ProfitCentre, -1});
    g.ArrowRule = core::STDGRID::Arrows::Adjacent;
    common::setLineGridRules(g, col::Code, col::Description, col::ProfitCentre,
                             {col::Description, col::VatCode, col::ProfitCentre});
    for (int c : {col::Description, col::VatCode, col::ProfitCentre})
        g.column(c).maxLength = 100;
    g.column(col::LineText).maxLength = 100;
    for (int c : {col::Qty, col::Rate, col::Discount, col::VatCode}) {
        g.column(c).keyFilter = core::GridKeyFilter::Numeric;
        g.column(c).maxLength = 12;
    }
    // A percentage takes two digits.
    if (context_.discountByRate)
        g.column(col::Discount).maxLength = 2;
    for (int c : {col::Qty, col::Rate, col::Discount})
        g.column(c).formatOnLeave = core::formatNumber(2);
    g.column(col::Unit).comboIsList = true;
    // Opening any cell marks the window as in use, so Cancel clears the document from now on
    // instead of asking to exit.
    g.BeforeStart = [this](core::GridEditor, int row, int c, bool &) {
        mBlank = false;
        mEnterAsTab = 0;
        if (c == col::Unit) {
            const qint64 product = core::leadingWhole(GrdTrans.Grd(row, col::Product));
            // The units are read afresh whenever a Unit cell opens, since each row may hold
            // another product. A row without a product gets an empty list, which keeps the
            // previous row's units from being offered.
            unitList.clear();
            if (product != 0)
                for (const auto &r : context_.db.rows(
                         QStringLiteral("SELECT PMUNIT FROM QEL0004UNIT WHERE PMCODE = ?"),
                         {product}))
                    unitList << r.text(QStringLiteral("PMUNIT"));
            GrdTrans.column(col::Unit).items = unitList;
            if (GrdTrans.Grd(row, col::Unit).isEmpty() && !unitList.isEmpty())
                GrdTrans.setGrd(row, col::Unit, unitList.first());
        }
    };
    // Entering an amount cell that holds a number takes it into the line again (a rate set by a
    // unit choice reaches the amount here).
    g.WhenStart = [this](core::GridEditor, int row, int c) {
        if ((c == col::Qty || c == col::Rate || c == col::Discount) &&
            !core::leadingAmount(GrdTrans.Grd(row, c)).isZero())
            recomputeLine(row);
    };
    // recomputeLine reads the cells, not the editor, so the typed text must already stand in the
    // cell when this callback runs.
    g.WhenEditing = [this](core::GridEditor, int row, int c) {
        if (c == col::Qty || c == col::Rate || c == col::Discount) {
            // A text that reads as zero leaves the line as it is.
            if (!core::leadingAmount(GrdTrans.editor().text).isZero())
                recomputeLine(row);
        } else if (c == col::Unit && GrdTrans.Grd(row, col::Unit) != GrdTrans.editor().tag) {
            // Only another unit brings its rate: the unit the cell held keeps the line's own.
            unitChosen(GrdTrans.Grd(row, col::Unit));
        }
    };
    // Every pick is marked as handled, also for columns without a list of their own. The ports
    // only open a list; pickProduct, taxCodePicked and profitCentrePicked put a choice into the
    // current row.
    g.WhenPick = [this](core::GridPicker, int, int c, bool &handled) {
        handled = true;
        if (c == col::Description) {
            itemListVisible = true;
            mSearchField = 1;
            if (ports_.openProductList)
                ports_.openProductList(mSearchField);
        } else if (c == col::VatCode && ports_.openLookup) {
            ports_.openLookup(QStringLiteral("SelectTax"));
        } else if (c == col::ProfitCentre && ports_.openLookup) {
            ports_.openLookup(QStringLiteral("SelectProCentre"));
        }
    };
    // Acts only on the Profit Centre cell of the last row. If category 5 was ticked at row 9 and
    // Enter is pressed in last row 11, column 3 of that category becomes 11; leaving handled false
    // lets the grid go on with its own Enter step. Categories 1 to 4 get their end in
    // categoryTicked when the next one is ticked.
    g.BeforeEnter = [this](int row, int c, bool &handled) {
        if (c != col::ProfitCentre || row != GrdTrans.Rows() - 1)
            return;
        // The fifth category, left open, ends on the last row before a row is added.
        if (GrdCatagory.text(5, 0) == u"T" && core::leadingWhole(GrdCatagory.text(5, 2)) > 0)
            GrdCatagory.setText(5, 3, QString::number(row));
        handled = false;
    };
    common::setTypedProductCode(
        g, col::Code, col::Description, col::Product,
        [this](const QString &code) { return stock::productByUserCode(context_.db, code); },
        [this](qint64 product) { pickProduct(product); });
    g.cells().setRows(12);
}

// Works from the cells of the row to its amount and total, then outwards: the sums read the Amount
// cells, CalculateSales reads those and lblNetQty, and CalculateTotalAmount refreshes the Total of
// the taxed rows. Running CalculateSales before the sums would show the quantity from before the
// change.
void SalesWindow::recomputeLine(int row) {
    core::STDGRID &g = GrdTrans;
    const Money amount = common::lineAmount(
        core::leadingAmount(g.Grd(row, col::Qty)), core::leadingAmount(g.Grd(row, col::Rate)),
        core::leadingAmount(g.Grd(row, col::Discount)), context_.discountByRate);
    // The amount does not pass through money2, because the sums and the accounts are computed from
    // this cell and would inherit the rounding; the Total beside it does.
    g.setGrd(row, col::Amount, amount.toPlainText());
    g.setGrd(row, col::Total,
             money2(common::withVat(amount, core::leadingAmount(g.Grd(row, col::Vat)))));
    recomputeSums();
    CalculateSales();
    CalculateTotalAmount();
}

void SalesWindow::recomputeSums() {
    Money total, qty;
    for (int r = 1; r < GrdTrans.Rows(); ++r) {
        total += core::leadingAmount(GrdTrans.Grd(r, col::Amount));
        qty += core::leadingAmount(GrdTrans.Grd(r, col::Qty));
    }
    boxes_[QStringLiteral("lblTotal")] = total.toPlainText();
    boxes_[QStringLiteral("lblQty")] = qty.toPlainText();
    boxes_[QStringLiteral("Label9")] = QStringLiteral("0");
    boxes_[QStringLiteral("lblNetQty")] = qty.toPlainText();
}

// True only when the current row was filled. A missing sales account stops the choice, while stock
// of 0 or below only brings a message, and for a return not even that.
bool SalesWindow::pickProduct(qint64 product) {
    if (product <= 0)
        return false;
    if (!core::GetProductSalesAccount(context_.db, product)) {
        Messages::show(QStringLiteral("Set Sales A/c for this product!"), kTitle);
        return false;
    }
    const auto stock = core::StockInHand(context_.db, context_.year, product);
    // Example: on an invoice, a product with a stock of 0 is announced and still taken; one
    // without a stock figure is announced here and then left out below, after the product list has
    // closed.
    if (vrType() != 11 && (!stock || *stock <= platform::Quantity()))
        Messages::show(QStringLiteral("There is no stock for sales "), kTitle);
    const auto p = context_.db.row(
        QStringLiteral("SELECT p.PMCODE, p.PMNACCODE, p.PMUSERCODE, p.PMNAME, p.TAXRATE, p.TAXNO, "
                       "u.SRATE FROM QEL0004 p LEFT JOIN QEL0004UNIT u ON u.PMCODE = p.PMCODE "
                       "AND u.PMUNIT = p.PMUNIT WHERE p.PMCODE = ?"),
        {product});
    itemListVisible = false;
    if (ports_.closeProductList)
        ports_.closeProductList();
    // Without a stock row in the year the line is left as it was.
    if (!p || !stock)
        return false;
    if (core::rt().mainWindow)
        core::rt().mainWindow->setPanelText(
            2, QStringLiteral("Current Stock, %1 is %2")
                   .arg(p->text(QStringLiteral("PMNAME")), stock->toString(2)));
    const int row = GrdTrans.Row();
    setLineCategory(product, row);
    core::STDGRID &g = GrdTrans;
    g.setGrd(row, col::Code, p->text(QStringLiteral("PMUSERCODE")));
    g.setGrd(row, col::Description, p->text(QStringLiteral("PMNAME")));
    g.setGrd(row, col::Rate, money2(p->money(QStringLiteral("SRATE"))));
    // The tax number goes into two cells: VatCode is the one with typing rules in the grid, TaxNo
    // the one CalculateSales and CalculateTotalAmount work with.
    const QString taxNo = QString::number(p->integer(QStringLiteral("TAXNO")));
    g.setGrd(row, col::VatCode, taxNo);
    g.setGrd(row, col::Vat, p->money(QStringLiteral("TAXRATE")).toPlainText());
    g.setGrd(row, col::SalesAccount, QString::number(p->integer(QStringLiteral("PMNACCODE"))));
    g.setGrd(row, col::TaxNo, taxNo);
    g.setGrd(row, col::Product, QString::number(product));
    g.HideAll();
    // Product must already be in the row here, because opening the Unit cell reads the product's
    // units from that cell.
    g.StartEdit(row, col::Unit);
    return true;
}

void SalesWindow::setLineCategory(qint64 product, int row) {
    // The default is set before the first test, so each early return leaves mCategoryColour at it
    // and not at the colour of the previous product.
    mCategoryColour = QStringLiteral("16777215");
    if (!context_.categoryColour)
        return;
    const auto r = context_.db.row(
        QStringLiteral("SELECT g.CATAG, g.CATACLOUR, g.SUBTITLE FROM QEL0004 p JOIN QEL0016 g "
                       "ON g.PGRCODE = p.PGRCODE WHERE p.PMCODE = ?"),
        {product});
    if (!r || r->isNull(QStringLiteral("CATAG")) ||
        r->text(QStringLiteral("CATACLOUR")).isEmpty() || r->isNull(QStringLiteral("SUBTITLE")))
        return;
    GrdTrans.setGrd(row, col::Category, r->text(QStringLiteral("CATAG")));
    GrdTrans.setGrd(row, col::CategoryColour, r->text(QStringLiteral("CATACLOUR")));
    GrdTrans.setGrd(row, col::Subtitle, r->text(QStringLiteral("SUBTITLE")));
    mCategoryColour = r->text(QStringLiteral("CATACLOUR"));
}

void SalesWindow::taxCodePicked(qint64 taxNo, const QString &rate) {
    const int row = GrdTrans.Row();
    GrdTrans.setGrd(row, col::VatCode, QString::number(taxNo));
    GrdTrans.setGrd(row, col::TaxNo, QString::number(taxNo));
    GrdTrans.setGrd(row, col::Vat, rate);
    CalculateSales();
    CalculateTotalAmount();
    GrdTrans.StartEdit(row, col::Total);
}

void SalesWindow::profitCentrePicked(const QString &pcid) {
    const int row = GrdTrans.Row();
    GrdTrans.setGrd(row, col::ProfitCentre, pcid);
    // Reopening the cell and sending Return makes the grid take its normal Enter step, as if the
    // code had been typed, so its own rules choose the next cell.
    GrdTrans.StartEdit(row, col::ProfitCentre);
    GrdTrans.editorKey(Qt::Key_Return);
}

// Changes only the Rate cell. The amount follows when the move through the row opens Qty or Rate,
// where WhenStart recomputes the line. A unit without a row keeps the old rate.
void SalesWindow::unitChosen(const QString &unit) {
    const int row = GrdTrans.Row();
    const auto r = context_.db.row(
        QStringLiteral("SELECT SRATE FROM QEL0004UNIT WHERE PMCODE = ? AND PMUNIT = ?"),
        {core::leadingWhole(GrdTrans.Grd(row, col::Product)), unit});
    if (r)
        GrdTrans.setGrd(row, col::Rate, money2(r->money(QStringLiteral("SRATE"))));
}

void SalesWindow::itemRowClicked(int row) {
    markRangeRow(row);
}

std::optional<Money> SalesWindow::rangeSum() const {
    auto &rt = core::rt();
    // Both ends must be marked and the range must have been asked for by this window; the row
    // marks are shared run-time state and may come from another grid.
    if (rt.vvRowFrom <= 0 || rt.vnRowTo <= 0 ||
        rt.registers<SalesRegisters>().vsRangeSourceForm != u"FSales")
        return std::nullopt;
    // The dialog sums the amounts: column 6, not the VAT code beside it.
    Money sum;
    // Both ends count and only positive amounts are added: rows 2 to 4 with 100, -20 and 50 give
    // 150. A start of 5 with an end of 3 runs no step and gives 0.
    for (qint64 r = rt.vvRowFrom; r <= rt.vnRowTo; ++r) {
        const Money value = core::leadingAmount(GrdTrans.Grd(int(r), col::Amount));
        if (value > Money())
            sum += value;
    }
    return sum;
}

void SalesWindow::ShowEarlierSales() {
    itemListVisible = false;
    const int row = GrdTrans.Row();
    const qint64 product = core::leadingWhole(GrdTrans.Grd(row, col::Product));
    const auto prices =
        earlierPrices(context_.db, context_.year,
                      {QStringLiteral("QEL0008SA_"), QStringLiteral("QEL0009SA_"), 10}, product,
                      core::leadingWhole(text(QStringLiteral("txtCustId"))), mTranId);
    if (prices.empty()) {
        lastPurchaseVisible = false;
        GrdTrans.enterCell();
        return;
    }
    GrdSal.clearTexts();
    GrdSal.setFormatString(QStringLiteral("<Description|<Unit|>Qty|>Rate|"));
    GrdSal.setRows(6);
    // Written after setFormatString, which puts its own heading into the same cell; the other
    // order would lose the product number.
    GrdSal.setText(0, 0,
                   QStringLiteral("Description of :_   [%1]").arg(GrdTrans.Grd(row, col::Product)));
    int r = 1;
    for (const EarlierPrice &p : prices) {
        GrdSal.setText(r, 0,
                       QStringLiteral("Inv : %1  Dt. %2")
                           .arg(p.number, p.date.toString(QStringLiteral("dd/MM/yyyy"))));
        GrdSal.setText(r, 1, p.unit);
        GrdSal.setText(r, 2, money2(p.qty));
        GrdSal.setText(r, 3, money2(p.rate) + QStringLiteral("  "));
        ++r;
    }
    lastPurchaseVisible = true;
}

void SalesWindow::categoryTicked(int row, bool ticked) {
    if (row < 1 || row >= GrdCatagory.Rows())
        return;
    const int itemRow = GrdTrans.Row();
    GrdCatagory.setText(row, 0, ticked ? QStringLiteral("T") : QString());
    GrdCatagory.setText(row, 2, ticked ? QString::number(itemRow) : QString());
    // Starting a category ends the one before it. With category 1 begun at row 3, ticking category
    // 2 at row 6 writes 6 as its start and 5 as the end of category 1. At item row 1 there is no
    // earlier row, so nothing is ended.
    if (ticked && itemRow > 1 && row > 1 && core::leadingWhole(GrdCatagory.text(row - 1, 2)) > 0)
        GrdCatagory.setText(row - 1, 3, QString::number(itemRow - 1));
}

// ---- The account grid ----

void SalesWindow::CalculateSales() {
    // Rebuilds GrdAdd from scratch. Each item row goes in with its product, sales account, tax
    // number, amount and rate; buildAccountGrid turns them into account lines and totals, which
    // the rest of the method lays out before setLabels shows the totals.
    std::vector<common::ItemAmount> items;
    for (int r = 1; r < GrdTrans.Rows(); ++r)
        items.push_back({core::leadingWhole(GrdTrans.Grd(r, col::Product)),
                         core::leadingWhole(GrdTrans.Grd(r, col::SalesAccount)),
                         core::leadingWhole(GrdTrans.Grd(r, col::TaxNo)),
                         core::leadingAmount(GrdTrans.Grd(r, col::Amount)),
                         core::leadingAmount(GrdTrans.Grd(r, col::Vat))});
    const std::vector<common::AccountLine> charges = common::extraLines(GrdAdditional);
    common::AccountGridRules rules;
    // A return posts the other way round: its lines go to the debit side, and the tax code's sales
    // returns account takes the place of the default one.
    if (vrType() == 11) {
        rules.side = common::PostingSide::Debit;
        rules.codeAccount = &common::TaxCode::salesReturns;
    }
    const common::AccountGrid grid = common::buildAccountGrid(items, refs_, rules, charges);
    const int rows = GrdAdd.Rows();
    GrdAdd.clearTexts();
    GrdAdd.setFormatString(kAccountHeadings);
    GrdAdd.setRows(rows);
    mAccountRow = 1;
    // This takes the charges to be the last lines of the result, one for each passed in: with 5
    // lines and 2 charges, the first 3 are computed. The charges are copied from GrdAdditional
    // below instead.
    const size_t computed = grid.lines.size() - charges.size();
    for (size_t i = 0; i < computed; ++i) {
        const common::AccountLine &l = grid.lines[i];
        if (mAccountRow == GrdAdd.Rows())
            GrdAdd.appendRow();
        GrdAdd.setText(mAccountRow, 0, QString::number(l.code));
        GrdAdd.setText(mAccountRow, 1, l.name);
        GrdAdd.setText(mAccountRow, 2, l.narration);
        GrdAdd.setText(mAccountRow, 3, l.debit ? l.debit->toPlainText() : QString());
        GrdAdd.setText(mAccountRow, 4, l.credit ? l.credit->toPlainText() : QString());
        ++mAccountRow;
    }
    // The charges as they were entered.
    for (int r = 1; r < GrdAdditional.Rows(); ++r) {
        // A row without an account code is no charge; skipping it leaves no gap, as mAccountRow
        // moves on only for copied rows.
        if (core::leadingWhole(GrdAdditional.text(r, 0)) == 0)
            continue;
        if (mAccountRow == GrdAdd.Rows())
            GrdAdd.appendRow();
        for (int c = 0; c < 5; ++c)
            GrdAdd.setText(mAccountRow, c, GrdAdditional.text(r, c));
        ++mAccountRow;
    }
    setLabels(grid);
}

void SalesWindow::setLabels(const common::AccountGrid &grid) {
    const QString netTax = grid.netTax ? grid.netTax->toPlainText() : QString();
    boxes_[QStringLiteral("lblNetTaxAmt")] = netTax;
    boxes_[QStringLiteral("lblGrandTotal")] = grid.grandTotal.toPlainText();
    // The quantity is taken from the box, not from the grid, so recomputeSums or the load must
    // have written lblNetQty before this runs.
    const QString qty = fixed2(text(QStringLiteral("lblNetQty")));
    const QString vat = netTax.isEmpty() ? QString() : fixed2(netTax);
    boxes_[QStringLiteral("lblGtCrr")] = QStringLiteral("Grand Total : ") + money2(grid.grandTotal);
    boxes_[QStringLiteral("lblNetQuantity")] = QStringLiteral("Net Quantity: ") + qty;
    boxes_[QStringLiteral("lblNetVAT")] = QStringLiteral("Net VAT Amount: ") + vat;
    boxes_[QStringLiteral("lblNetGQty")] = qty;
    boxes_[QStringLiteral("lblGnetvat")] = vat;
    boxes_[QStringLiteral("lblGGrandTotal")] = money2(grid.grandTotal);
}

void SalesWindow::CalculateTotalAmount() {
    for (int r = 1; r < GrdTrans.Rows(); ++r) {
        const qint64 taxNo = core::leadingWhole(GrdTrans.Grd(r, col::TaxNo));
        // Rows without a tax number or product keep the Total they have, as do rows whose tax code
        // refs_ does not know.
        if (taxNo == 0 || core::leadingWhole(GrdTrans.Grd(r, col::Product)) == 0)
            continue;
        // The line's own rate, as its VAT line and its register row take it.
        if (refs_.taxCode(taxNo))
            GrdTrans.setGrd(
                r, col::Total,
                money2(common::withVat(core::leadingAmount(GrdTrans.Grd(r, col::Amount)),
                                       core::leadingAmount(GrdTrans.Grd(r, col::Vat)))));
    }
}

// The entry goes into GrdAdditional and not straight into GrdAdd, because CalculateSales empties
// GrdAdd and copies the charges in again.
void SalesWindow::cmdAdd_Click() {
    common::takeExtraRowEntry(boxes_, GrdAdditional, mAdditionalRow);
    CalculateSales();
    focus(QStringLiteral("BtnH2Acc"));
}

void SalesWindow::GrdAdd_Delete(int row) {
    switch (common::deleteExtraRow(GrdAdd, GrdAdditional, row, mAdditionalRow)) {
    case common::ExtraRowDeletion::Removed:
        CalculateSales();
        focus(QStringLiteral("GrdAdd"));
        break;
    case common::ExtraRowDeletion::Refused:
        focus(QStringLiteral("GrdAdd"));
        break;
    default:
        break;
    }
}

void SalesWindow::accountPicked(const QString &name, const QString &code) {
    // Account 9 is the one that proposes an amount: the round-off of the present grand total, on
    // the side roundOffToWhole names. The other box is emptied, so that one side at most is
    // filled; for other accounts both boxes stay as they are.
    if (core::leadingWhole(code) == 9) {
        const common::RoundOff r =
            common::roundOffToWhole(core::leadingAmount(text(QStringLiteral("lblGrandTotal"))));
        boxes_[QStringLiteral("txtDebit")] = r.debit ? r.amount.toPlainText() : QString();
        boxes_[QStringLiteral("txtCredit")] = r.debit ? QString() : r.amount.toPlainText();
    }
    boxes_[QStringLiteral("txtAccountName")] = name;
    boxes_[QStringLiteral("txtAccCode")] = code;
    focus(QStringLiteral("txtNarration"));
}

int SalesWindow::amountKeyFilter(const QString &box, int key) const {
    const QString other =
        box == u"txtDebit" ? QStringLiteral("txtCredit") : QStringLiteral("txtDebit");
    // A charge has one side. With 25 in txtDebit, each key typed in txtCredit gives 0 until the
    // debit is emptied; a box of blanks counts as empty.
    if (!text(other).trimmed().isEmpty())
        return 0;
    return core::NumericKeyFilter(key, text(box));
}

// ---- Loading and takeover ----

void SalesWindow::DisplaySalesDetails(const QString &number, int vrType) {
    loadDocument(SalesKind::Invoice, number, vrType);
}

void SalesWindow::DisplaySalesReturnDetails(const QString &number, int vrType) {
    loadDocument(SalesKind::Return, number, vrType);
}

void SalesWindow::DisplayOrderDetails(const QString &number, int vrType) {
    loadDocument(SalesKind::Order, number, vrType);
}

// Loads a stored document for editing or, while mCopying is set, takes its content into a new one.
// The order matters: the rights and the travel check come before any clearing, the customer before
// the reference box that a customer change empties, the lines before the account grid, and the
// computed accounts before the charges, which are told apart by them.
void SalesWindow::loadDocument(SalesKind kind, const QString &number, int type) {
    if (number.trimmed().isEmpty())
        return;
    // For an order the right of type 14 is asked for, whatever type the caller passes; without it
    // the window keeps its present document.
    if (ports_.checkRight &&
        !ports_.checkRight(common::documentListRight(kind == SalesKind::Order ? 14 : type)))
        return;
    // Only an invoice is taken over (into a return) or an order (into a sale).
    const bool copying = mCopying && kind != SalesKind::Return;
    if (!copying && kind != SalesKind::Order && ports_.openTravelDocument &&
        ports_.openTravelDocument(type, number.trimmed())) {
        // Its MODE means a travel payment mode and its rows keep the folder's: it is never held
        // here as a stock document. This window starts a new one.
        ClearGrid();
        mEditing = false;
        deleteEnabled = false;
        boxes_[QStringLiteral("txtInvNo")].clear();
        showCounter();
        return;
    }
    mAdditionalRow = 1;
    ClearGrid();
    // Posting lines are asked for only when an invoice or a return is loaded as itself. A takeover
    // has its accounts computed anew from the lines, and orders are loaded without them.
    const auto doc =
        loadSalesDocument(context_.db, context_.year, kind, number, type,
                          !(copying && kind == SalesKind::Invoice) && kind != SalesKind::Order);
    if (!doc) {
        nothingLoaded();
        return;
    }
    const SalesHeader &h = doc->header;
    // A takeover keeps mTranId at 0 and leaves the number proposed for the new document in
    // txtInvNo. Only a real load records the id and number that the save and the delete work with.
    if (copying) {
        mEditing = false;
    } else {
        boxes_[QStringLiteral("txtInvNo")] = number.trimmed();
        mEditing = true;
        deleteEnabled = true;
        mBlank = false;
        mTranId = h.tranId;
        mLoadedNo = number.trimmed();
        if (kind == SalesKind::Invoice)
            mInvType = h.invType;
    }
    if (kind == SalesKind::Order)
        mBlank = false;
    mLoadedParty = h.party;
    mLoadedMode = h.mode;
    boxes_[QStringLiteral("txtRef")] = h.reference;
    // An invoice shown as an invoice is cash for a stored 0 and credit for anything else; taken
    // into a return it starts as credit. Returns and orders use the stored number itself.
    if (kind == SalesKind::Invoice)
        cmMode = vrType() == 10 ? (h.mode == u"0" ? 0 : 1) : 1;
    else
        cmMode = int(core::leadingWhole(h.mode));
    boxes_[QStringLiteral("DtpBDate")] = platform::dates::toDisplay(h.date);
    boxes_[QStringLiteral("txtCust")] = h.partyName;
    boxes_[QStringLiteral("txtCust1")] = h.partyName;
    // A changed id runs customerChanged, which empties txtSalesBillNo and reads the reference
    // list, so the bill number is written further down.
    setText(QStringLiteral("txtCustId"), QString::number(h.party));
    // The party's present code and name replace what the document stored.
    QString userCode, name;
    const QString party = core::LookupParty(
        context_.db, context_.extCustomer, QStringLiteral("PRTYCODE"), QString::number(h.party),
        core::LookupTarget::custom([&userCode](const QString &t) { userCode = t; }),
        core::LookupTarget::custom([&name](const QString &t) { name = t; }), QStringLiteral("C"));
    boxes_[QStringLiteral("txtCustUcode")] = userCode;
    boxes_[QStringLiteral("txtCust")] = name;
    boxes_[QStringLiteral("txtCust1")] = name;
    if (party != text(QStringLiteral("txtCustId")))
        setText(QStringLiteral("txtCustId"), party);
    if (!copying && kind != SalesKind::Order)
        boxes_[QStringLiteral("txtSalesBillNo")] = h.orderNo;
    // A sale made from an order names that order as its reference. For a return the bill number is
    // put back by txtSalesBillNo_KeyDown after this load.
    if (copying && kind == SalesKind::Order)
        boxes_[QStringLiteral("txtSalesBillNo")] = number.trimmed();
    boxes_[QStringLiteral("txtCustAd1")] = h.address1;
    boxes_[QStringLiteral("txtCustAd2")] = h.address2;
    boxes_[QStringLiteral("txtCustAd3")] = h.address3;
    boxes_[QStringLiteral("lblGrandTotal")] =
        kind == SalesKind::Order ? h.netAmount.toPlainText() : money2(h.netAmount);
    // The one stored remark is shown in three boxes of 30 characters: a remark of 70 fills the
    // first two and puts the last 10 in the third.
    boxes_[QStringLiteral("txtDesc1")] = h.remark.mid(0, 30);
    boxes_[QStringLiteral("txtDesc2")] = h.remark.mid(30, 30);
    boxes_[QStringLiteral("txtDesc3")] = h.remark.mid(60, 30);
    if (h.representative > 0)
        setText(QStringLiteral("txtRepId"), QString::number(h.representative));

    core::STDGRID &g = GrdTrans;
    Money qty, free, total;
    int row = 1;
    for (const SalesLine &l : doc->lines) {
        if (row == g.Rows())
            g.cells().appendRow();
        setLineCategory(l.product, row);
        const QString amount =
            kind == SalesKind::Return ? l.amount.toPlainText() : common::storedFigure(l.amount);
        g.setGrd(row, col::Code, l.userCode);
        g.setGrd(row, col::Description, l.name);
        g.setGrd(row, col::Unit, l.unit);
        g.setGrd(row, col::Qty, common::storedFigure(l.qty));
        g.setGrd(row, col::Rate, common::storedFigure(l.rate));
        g.setGrd(row, col::Discount, common::storedFigure(l.discount));
        g.setGrd(row, col::Amount, amount);
        g.setGrd(row, col::VatCode, QString::number(l.taxNo));
        g.setGrd(row, col::Vat, l.taxPercent.toPlainText());
        g.setGrd(row, col::Total, money2(common::withVat(l.amount, l.taxPercent)));
        g.setGrd(row, col::LineText, l.description);
        g.setGrd(row, col::ProfitCentre, l.profitCentre);
        g.setGrd(row, col::Product, QString::number(l.product));
        g.setGrd(row, col::TaxNo, QString::number(l.taxNo));
        g.setGrd(row, col::SalesAccount, QString::number(l.salesAccount));
        qty += l.qty;
        free += l.free;
        total += l.amount;
        ++row;
    }
    // These come before CalculateSales, since setLabels reads lblNetQty.
    boxes_[QStringLiteral("lblQty")] = money2(qty);
    boxes_[QStringLiteral("lblNetQty")] = money2(qty);
    boxes_[QStringLiteral("Label9")] = money2(free);
    boxes_[QStringLiteral("lblTotal")] = money2(total);
    CalculateSales();
    if (kind != SalesKind::Invoice)
        CalculateTotalAmount();
    if (!doc->extraAccounts.empty()) {
        // The posting mixes computed accounts with typed charges, and the account code tells them
        // apart. If GrdAdd already holds 501 and 620 and the posting has 501, 620 and 733, only
        // 733 becomes a charge. GrdAdd is not rebuilt inside the loop, so two charges to one
        // account are both kept.
        for (const common::AccountLine &l : doc->extraAccounts) {
            bool computed = false;
            for (int r = 1; r < GrdAdd.Rows(); ++r)
                computed = computed || core::leadingWhole(GrdAdd.text(r, 0)) == l.code;
            if (computed)
                continue;
            if (mAdditionalRow == GrdAdditional.Rows())
                GrdAdditional.appendRow();
            const QStringList values = {QString::number(l.code), l.name, l.narration,
                                        money2(l.debit.value_or(Money())),
                                        money2(l.credit.value_or(Money()))};
            for (int c = 0; c < 5; ++c)
                GrdAdditional.setText(mAdditionalRow, c, values.at(c));
            ++mAdditionalRow;
        }
        CalculateSales();
    }
    int k = 1;
    for (const SalesCategory &c : doc->categories) {
        if (k >= GrdCatagory.Rows())
            break;
        GrdCatagory.setText(k, 0, QStringLiteral("T"));
        GrdCatagory.setText(k, 2, QString::number(c.rowFrom));
        GrdCatagory.setText(k, 3, QString::number(c.rowTo));
        ++k;
    }
    ShowLastModified(mTranId);
    // The takeover is this one load: a later load in the same mode opens its own document.
    mCopying = false;
}

void SalesWindow::txtSalesBillNo_KeyDown(int keyCode, int /*shift*/) {
    const QString number = text(QStringLiteral("txtSalesBillNo")).trimmed();
    if (keyCode != 13 || number.isEmpty())
        return;
    if (vrType() == 10) {
        // Set before the call because loadDocument reads it to decide between copying and editing.
        // The type passed is that of the source, while vrType() stays that of the new document.
        mCopying = true;
        DisplayOrderDetails(number, 14);
    } else if (vrType() == 11) {
        mCopying = true;
        mReturnedBillNo = number;
        DisplaySalesDetails(number, 10);
        // The load empties this box in ClearGrid and on a customer change, and for an invoice
        // taken over it does not fill it again, so the number is put back here.
        boxes_[QStringLiteral("txtSalesBillNo")] = mReturnedBillNo;
    }
}

void SalesWindow::SetSalesPosting() {
    txtSalesBillNo_KeyDown(13, 0);
}

// ---- Save and delete ----

namespace {

// newRight repeats the code in kModes, where cancelRight reads it; the two tables must be changed
// together.
struct SaveRights {
    int type;
    const char *newRight, *editRight, *deleteRight;
};
const SaveRights kRights[] = {{10, "08.01.03", "08.01.04", "08.01.02"},
                              {11, "08.06.01.03", "08.06.01.04", "08.06.01.02"},
                              {14, "09.01.03", "09.01.04", "09.01.02"}};
const SaveRights *rightsOf(int type) {
    for (const SaveRights &r : kRights)
        if (r.type == type)
            return &r;
    return nullptr;
}

} // namespace

// Takes a snapshot of boxes and grids, so that the checks and the store work on plain values and
// not on the window. Typed figures are read through r.cells, which is given the row and field name
// along with the text.
SalesRecord SalesWindow::gatherRecord() const {
    SalesRecord r;
    readHeader(r, vrType());
    r.referenceNo = text(QStringLiteral("txtSalesBillNo"));
    r.repId = core::leadingWhole(text(QStringLiteral("txtRepId")));
    r.repName = text(QStringLiteral("txtRepNameM"));
    r.remark1 = text(QStringLiteral("txtDesc1"));
    r.remark2 = text(QStringLiteral("txtDesc2"));
    r.remark3 = text(QStringLiteral("txtDesc3"));
    r.selection = text(QStringLiteral("txtSelection"));
    r.netQty = core::leadingAmount(text(QStringLiteral("lblNetQty")));
    r.netTax = core::leadingAmount(text(QStringLiteral("lblNetTaxAmt")));
    const core::STDGRID &g = GrdTrans;
    for (int row = 1; row < g.Rows(); ++row) {
        SalesItemRow i;
        i.row = row;
        i.code = g.Grd(row, col::Code).trimmed();
        i.name = g.Grd(row, col::Description);
        i.unit = g.Grd(row, col::Unit);
        // The typed quantity, money and rate cells show two places; more is refused, not rounded.
        i.qty = r.cells.quantity(row, "Qty", g.Grd(row, col::Qty), common::lineCellDecimals);
        i.rate = r.cells.amount(row, "Rate", g.Grd(row, col::Rate), common::lineCellDecimals);
        i.discount =
            r.cells.amount(row, "Discount", g.Grd(row, col::Discount), common::lineCellDecimals);
        i.amount = r.cells.amount(row, "Amount", g.Grd(row, col::Amount));
        i.vatPercent = r.cells.amount(row, "VAT", g.Grd(row, col::Vat));
        i.vatCode = core::leadingWhole(g.Grd(row, col::VatCode));
        i.lineText = g.Grd(row, col::LineText);
        i.profitCentre = g.Grd(row, col::ProfitCentre);
        i.category = g.Grd(row, col::Category);
        i.salesAccount = core::leadingWhole(g.Grd(row, col::SalesAccount));
        i.taxNo = core::leadingWhole(g.Grd(row, col::TaxNo));
        i.product = core::leadingWhole(g.Grd(row, col::Product));
        r.items.push_back(std::move(i));
    }
    const auto accounts = [&r](const core::GridCells &grid, const char *name) {
        std::vector<SalesAccountRow> rows;
        for (int row = 1; row < grid.Rows(); ++row) {
            rows.push_back(
                {row, core::leadingWhole(grid.text(row, 0)), grid.text(row, 1), grid.text(row, 2),
                 r.cells.amount(common::gridSideField(name, row, "Debit"), grid.text(row, 3), 2),
                 r.cells.amount(common::gridSideField(name, row, "Credit"), grid.text(row, 4), 2)});
        }
        return rows;
    };
    r.accounts = accounts(GrdAdd, "Accounts");
    // These rows are also among r.accounts, because CalculateSales copies each charge into GrdAdd;
    // adding both lists together would count them twice.
    r.charges = accounts(GrdAdditional, "Additional charges");
    for (int row = 1; row < GrdCatagory.Rows(); ++row)
        r.categories.push_back({GrdCatagory.text(row, 0) == u"T", GrdCatagory.text(row, 1),
                                GrdCatagory.text(row, 2),
                                int(core::leadingWhole(GrdCatagory.text(row, 3)))});
    return r;
}

// Gives false in every case so that a handler can return the call directly. The step named in
// refusal.then follows the message and puts the user at the cell or tab concerned.
bool SalesWindow::refuse(const SalesRefusal &refusal) {
    showRefusal(refusal);
    switch (refusal.then) {
    case SalesRefusal::Then::ItemCellEntry:
        tab = 0;
        GrdTrans.enterCell();
        break;
    case SalesRefusal::Then::UnitCellEntry:
        GrdTrans.StartEdit(refusal.row, col::Unit);
        break;
    case SalesRefusal::Then::FirstTab:
        tab = 0;
        break;
    case SalesRefusal::Then::Nothing:
        break;
    }
    return false;
}

// A SalesRefused raised inside write is shown through refuse. The callers take true to mean that
// the document was written, and do the clearing, printing or folder step only then.
bool SalesWindow::run(const std::function<void()> &write) {
    return common::runDocumentSave<SalesRefused>(
        write, [this](const SalesRefusal &refusal) { refuse(refusal); });
}

// Checks rights, header, date and lines, then, for invoices and orders, the stored documents. A
// refusal at any of these ends the save before anything is written; the save method for the type
// then gathers its own record.
bool SalesWindow::BtnSave_Click() {
    const int type = vrType();
    // A loaded document needs the edit right and a new one the new right; a takeover has mEditing
    // false and so counts as new.
    if (const SaveRights *rights = rightsOf(type);
        rights && ports_.checkRight &&
        !ports_.checkRight(QString::fromLatin1(mEditing ? rights->editRight : rights->newRight)))
        return false;
    if (type == 0)
        return false;
    const SalesRecord record = gatherRecord();
    if (type == 10 && mInvType == 1)
        return refuse(*checkSalesHeader(record));
    core::rt().vbRefreshOnActivate = true;
    if (auto refusal = checkSalesHeader(record))
        return refuse(*refusal);
    if (!dateAccepted())
        return false;
    if (auto refusal = checkSalesLines(context_.db, record))
        return refuse(*refusal);
    bool saved = false;
    switch (type) {
    case 10:
        if (auto refusal = checkStoredSales(context_.db, context_.year, record))
            return refuse(*refusal);
        saved = fnSaveSales();
        // The window is reset before printing, so printSavedBill works from mPrintNo; txtInvNo has
        // been emptied and given the next proposal by then.
        if (saved) {
            ResetToNewSale();
            if (chkSavePrint)
                printSavedBill();
        }
        break;
    case 11:
        saved = fnSaveSalesReturn();
        if (saved) {
            ClearGrid();
            modeSwitch();
        }
        break;
    case 14:
        if (auto refusal = checkStoredSales(context_.db, context_.year, record))
            return refuse(*refusal);
        saved = fnSaveOrderDetails();
        if (saved) {
            ClearGrid();
            modeSwitch();
        }
        break;
    default:
        return false;
    }
    focus(QStringLiteral("txtInvNo"));
    return saved;
}

bool SalesWindow::fnSaveSales() {
    const SalesRecord record = gatherRecord();
    const SalesSaver saver{core::rt().viUID, context_.workingDate, QDateTime::currentDateTime()};
    return run([&] {
        // The number is taken from the result and not from the box, and only after
        // saveSalesInvoice has returned, so a refused save leaves mPrintNo as it was.
        const SavedSales saved = saveSalesInvoice(context_.db, context_.year, record, saver);
        mPrintNo = saved.number;
    });
}

void SalesWindow::printSavedBill() {
    try {
        PrintSales(context_.db, context_.year, mPrintNo);
    } catch (const platform::UserError &error) {
        // The invoice stays saved; only its bill did not print.
        Messages::show(error.message(), core::programTitle(), msg::Buttons::Ok,
                       msg::Icon::Critical);
    }
}

std::optional<SalesPrintRequest> SalesWindow::BtnPrint_Click() {
    static const std::pair<int, const char *> printRights[] = {
        {10, "08.01.01"}, {11, "08.06.01.01"}, {14, "09.01.01"}};
    const int type = vrType();
    for (const auto &[t, right] : printRights)
        if (t == type && ports_.checkRight && !ports_.checkRight(QString::fromLatin1(right)))
            return std::nullopt;
    return salesPrintRequest(context_.db, context_.year, type, text(QStringLiteral("txtInvNo")));
}

// Builds the receipt from the boxes and grids, not from the stored document, so changes not yet
// saved appear in it. Only a loaded invoice has a preview; anything else gives no value.
std::optional<std::vector<QVariantList>> SalesWindow::fnPreviewSalesBill() const {
    if (!mEditing || vrType() != 10)
        return std::nullopt;
    const core::RunTimeState &s = core::rt();
    SalesBillHead head;
    readSalesBillHead(head);
    SalesReceiptInput in{.number = text(QStringLiteral("txtInvNo")),
                         .date = text(QStringLiteral("DtpBDate")),
                         .customer = text(QStringLiteral("txtCust")),
                         .address1 = text(QStringLiteral("txtCustAd1")),
                         .netTax = core::leadingAmount(text(QStringLiteral("lblNetTaxAmt"))),
                         .grandTotal = core::leadingAmount(text(QStringLiteral("lblGrandTotal"))),
                         .companyName = s.vsCHEAD,
                         .companyStreet = s.vsCSTREET1,
                         .officePhone = head.officePhone};
    for (int row = 1; row < GrdTrans.Rows(); ++row)
        if (!GrdTrans.Grd(row, col::Code).isEmpty())
            in.items.push_back({GrdTrans.Grd(row, col::Description),
                                core::leadingAmount(GrdTrans.Grd(row, col::Qty)),
                                core::leadingAmount(GrdTrans.Grd(row, col::Discount)),
                                core::leadingAmount(GrdTrans.Grd(row, col::Amount)),
                                core::leadingAmount(GrdTrans.Grd(row, col::Total))});
    for (int row = 1; row < GrdAdditional.Rows(); ++row)
        if (!core::leadingAmount(GrdAdditional.text(row, 0)).isZero())
            in.charges.push_back({GrdAdditional.text(row, 1),
                                  core::leadingAmount(GrdAdditional.text(row, 3)),
                                  core::leadingAmount(GrdAdditional.text(row, 4))});
    return salesReceiptRows(in);
}

bool SalesWindow::fnSaveSalesReturn() {
    const SalesRecord record = gatherRecord();
    const SalesSaver saver{core::rt().viUID, context_.workingDate, QDateTime::currentDateTime()};
    SavedSales saved;
    if (!run([&] { saved = saveSalesReturn(context_.db, context_.year, record, saver); }))
        return false;
    if (!saved.folderNo.isEmpty() && ports_.showFolder)
        ports_.showFolder(saved.folderNo);
    return true;
}

bool SalesWindow::fnSaveOrderDetails() {
    const SalesRecord record = gatherRecord();
    const SalesSaver saver{core::rt().viUID, context_.workingDate, QDateTime::currentDateTime()};
    const bool saved = run([&] { saveSalesOrder(context_.db, context_.year, record, saver); });
    // Without a representative's name the form lets go of the representative too.
    if (saved && text(QStringLiteral("txtRepNameM")).isEmpty()) {
        boxes_[QStringLiteral("txtRepId")].clear();
        boxes_[QStringLiteral("txtRepCodeM")].clear();
    }
    return saved;
}

// The confirmation is asked for invoices only; returns and orders go straight to the stored checks
// once a document is loaded.
void SalesWindow::BtnDelete_Click() {
    const int type = vrType();
    const SaveRights *rights = rightsOf(type);
    if (rights && ports_.checkRight && !ports_.checkRight(QString::fromLatin1(rights->deleteRight)))
        return;
    if (type == 10 && mInvType == 1) {
        Messages::inform(QStringLiteral("You Cannot Delete Travel Sales Invoice From Here!"),
                         core::programTitle());
        return;
    }
    if (!rights)
        return;
    if (type == 10 && Messages::show(QStringLiteral("Do you Want To Delete"), kTitle,
                                     msg::Buttons::YesNo) != msg::Answer::Yes)
        return;
    // An id of 0 means that no stored document is loaded, as after a takeover or for a new entry.
    if (mTranId == 0)
        return;
    // The check reports its refusal before the delete starts. Both calls get the loaded number and
    // not the box, which the user may have overwritten since.
    if (auto refusal = checkSalesDelete(context_.db, context_.year, type, mTranId, mLoadedNo)) {
        refuse(*refusal);
        return;
    }
    if (!run([&] { deleteSalesDocument(context_.db, context_.year, type, mTranId, mLoadedNo); }))
        return;
    // An invoice resets the whole window; the other types stay in their mode, so mEditing and
    // deleteEnabled, which ClearGrid leaves alone, are reset here.
    if (type == 10) {
        ResetToNewSale();
    } else {
        mEditing = false;
        deleteEnabled = false;
        ClearGrid();
        modeSwitch();
    }
}

} // namespace tarvik::trading::sales
