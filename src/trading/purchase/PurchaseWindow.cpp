/*
 * Keeps the purchase window's state as named texts and grids and carries each typed or picked
 * value to its effects. A text set through setText runs the handler of its box, and the voucher
 * type in txtmVrType selects the mode that sets captions, visibility and the number shown. Edits
 * in the line grid arrive through the callbacks of configureLineGrid and end in
 * CalCulateTotalPurchase, which reads the cells, writes the amounts back, rebuilds the account
 * grid with the extra rows and then shows the totals. Lists, rights and closing go through ports_,
 * each tested before it is called.
 */
#include "trading/purchase/PurchaseWindow.h"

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
#include "trading/common/EarlierPrices.h"
#include "trading/common/ExtraAccountRows.h"
#include "trading/common/LineGridRules.h"
#include "trading/stock/ProductSearch.h"

#include <algorithm>

namespace tarvik::trading::purchase {

using core::leadingAmount;
using platform::Messages;
using platform::Money;
namespace msg = platform;

namespace {

const QString kTitle = QStringLiteral("Morvane");

// A heading segment: its text padded with blanks to the width it sets.
QString segment(const char *text, int width) {
    // The leading alignment mark counts in the width: "<Code" has 5 characters, so a width of 13
    // adds 8 blanks. A text as long as the width or longer stays whole.
    QString s = QString::fromLatin1(text);
    if (s.size() < width)
        s += QString(width - s.size(), u' ');
    return s;
}

// A segment's position is its column, so the empty ones hold the places of columns without a
// heading; dropping one would shift Profit Centre to the left.
QString lineHeadings() {
    return QStringList{segment("<Code", 13),
                       segment("<Description", 64),
                       segment("<Unit", 12),
                       segment(">Qty", 19),
                       segment(">Rate", 20),
                       segment(">Amount", 19),
                       segment(">VAT Code", 9),
                       segment(">Total Amount", 17),
                       segment(">V.A.T", 8),
                       segment(">Description", 26),
                       QString(),
                       QString(),
                       segment(">Profit Centre", 51),
                       QString(),
                       QString()}
        .join(u'|');
}

// Takes at most five widths, one for each name in order; a sixth would read past the end of names.
QString accountHeadings(std::initializer_list<int> widths) {
    const char *names[] = {"<Code", "<Account Name", "<Narration", "<Debit", "<Credit"};
    QStringList parts;
    int i = 0;
    for (int w : widths)
        parts << segment(names[i++], w);
    return parts.join(u'|');
}

QString money2(Money m) {
    return m.toString(2);
}
// Every text box of the window, hidden ones included: the reset empties them all.
const char *const kTextBoxes[] = {
    "TxtINVNO",    "DtpDate",      "txtRef",        "txtPID",          "txtSuppUCode",
    "txtSupp",     "txtSuppId",    "txtSlNo",       "txtRetBillNo",    "DtpBDate",
    "txtInvAmt",   "txtFright",    "Text1",         "txtSuppAd1",      "txtSuppAd2",
    "txtSuppAd3",  "txtDesc1",     "txtDesc2",      "txtDesc3",        "txtAccountName",
    "txtAccCode",  "txtAcgrpCode", "txtNarration",  "txtDebit",        "txtCredit",
    "txtPurchase", "txtPurchId",   "txtPurchGrpId", "txtPOrderTranId", "txtPBillNo_Return",
    "txtFolderNo", "TranID",       "TranFind",      "txtmVrType"};

const char *const kTotalLabels[] = {"lblTotal", "lblGQty",      "lblGVAT",  "lblGGrandTotal",
                                    "lblGtQty", "lblGtFreeQty", "lblGtVAT", "lblGtTotal",
                                    "lblGtCrr", "lblNetVat"};

} // namespace

PurchaseWindowOptions PurchaseWindowOptions::fpurch() {
    PurchaseWindowOptions o;
    o.formName = QStringLiteral("FPurch");
    o.modes = {{12, QStringLiteral("Purchase Details"), QStringLiteral("  Inv No"),
                QStringLiteral("PURCHASEVRNO"), QStringLiteral("txtSlNo"),
                QStringLiteral("08.04.02"), true, true, false},
               {13, QStringLiteral("Purchase Return Details"), QStringLiteral("  Inv No"),
                QStringLiteral("PURCHASERENO"), QStringLiteral("TxtINVNO"),
                QStringLiteral("08.06.03.02"), false, false, true},
               {15, QStringLiteral("Purchase Order Details"), QStringLiteral("  Order No"),
                QStringLiteral("PURCHASEORDERNO"), QStringLiteral("TxtINVNO"),
                QStringLiteral("10.01.02"), false, false, false}};
    // ClearPurchaseForm puts this type in when the type box reads 0, so a window opened without a
    // type starts as an order.
    o.defaultMode = 15;
    // Orders show the project even when ShowProject is off; projectShown joins the two conditions.
    o.projectAlwaysIn = {15};
    return o;
}

PurchaseWindow::PurchaseWindow(PurchaseContext context, PurchaseWindowPorts ports,
                               PurchaseWindowOptions options)
    : context_(std::move(context)), ports_(std::move(ports)), options_(std::move(options)),
      refs_(context_.db) {
    GrdTrans.cells().setCols(col::Count);
    GrdAdd.setRows(10);
    GrdAdditional.setRows(5);
    GrdPur.setRows(6);
    GrdPur.setCols(4);
    // Money shows with two decimals; the texts the window computes stay as they are.
    GrdTrans.cells().setAmountColumns({col::Rate, col::Amount, col::Total});
    for (core::GridCells *g : {&GrdAdd, &GrdAdditional})
        g->setAmountColumns({3, 4});
    // The callbacks set here and the removal handler below capture this, so the window must stay
    // at its address once built.
    configureLineGrid();
    // A removed line takes its amount out of the totals and the account grid.
    QObject::connect(&GrdTrans.cells(), &QAbstractItemModel::rowsRemoved,
                     [this] { CalCulateTotalPurchase(); });
    // Comes last because the reset fills the account grid and applies the default mode, which
    // needs the grids, options and references set up above.
    ClearPurchaseForm();
}

// Hands the requested control over once: the request is emptied as it is read, so a second call
// gives an empty name until focus is asked for again.
QString PurchaseWindow::takeFocus() {
    return std::exchange(focus_, QString());
}

int PurchaseWindow::vrType() const {
    return int(core::leadingWhole(text(QStringLiteral("txtmVrType"))));
}

// Null when the type is not among the options, as while the reset has the type box empty. The
// pointer leads into options_.modes and holds only while that list is unchanged.
const PurchaseMode *PurchaseWindow::mode() const {
    const int type = vrType();
    for (const PurchaseMode &m : options_.modes)
        if (m.type == type)
            return &m;
    return nullptr;
}

bool PurchaseWindow::projectShown() const {
    const auto &always = options_.projectAlwaysIn;
    return ShowProject || std::find(always.begin(), always.end(), vrType()) != always.end();
}

// ---- Boxes ----

void PurchaseWindow::setText(const QString &control, const QString &value) {
    // A box that was never set reads as empty, so setting it to empty counts as no change and runs
    // no handler.
    const bool changed = boxes_.value(control) != value;
    boxes_[control] = value;
    // Runs even when the type is the same text, so setting it again refreshes the captions, the
    // visible boxes and the next number.
    if (control == u"txtmVrType") {
        SetPurchaseMode();
        return;
    }
    // boxRule has the first say on a changed box; when it returns true, the handlers below are
    // skipped.
    if (!changed || boxRule(control))
        return;
    // Only texts set through this method reach these handlers. Code that writes to boxes_
    // directly, such as showTotals and supplierChanged, fills a box without setting off another
    // round.
    if (control == u"txtSuppUCode")
        supplierCodeTyped();
    else if (control == u"txtSuppId")
        supplierChanged();
    else if (control == u"txtSupp")
        boxes_[QStringLiteral("Text1")] = value;
    else if (control == u"txtPID" && value.trimmed().isEmpty())
        txtPIDTag.clear();
    else if (control == u"txtFright")
        CalCulateTotalPurchase();
    else if (control == u"TranID")
        TranID_Change();
    else if (control == u"txtPOrderTranId")
        txtPOrderTranId_Change();
}

void PurchaseWindow::supplierCodeTyped() {
    QString name;
    const QString code = core::LookupParty(
        context_.db, false, QStringLiteral("PRTYUSRCODE"), text(QStringLiteral("txtSuppUCode")), {},
        core::LookupTarget::custom([&name](const QString &t) { name = t; }), QStringLiteral("S"));
    // Both go through setText: the name is copied on to Text1, and the id runs supplierChanged, so
    // a typed code brings the address and open orders just as an id set directly does.
    setText(QStringLiteral("txtSupp"), name);
    setText(QStringLiteral("txtSuppId"), code);
}

void PurchaseWindow::supplierChanged() {
    const qint64 supplier = core::leadingWhole(text(QStringLiteral("txtSuppId")));
    if (const auto address = purchase::partyAddress(context_.db, supplier)) {
        boxes_[QStringLiteral("txtSuppAd1")] = (*address)[0];
        boxes_[QStringLiteral("txtSuppAd2")] = (*address)[1];
        boxes_[QStringLiteral("txtSuppAd3")] = (*address)[2];
    }
    // Emptied before the test below, so that without a supplier no order numbers of the previous
    // one remain.
    orderNumbers.clear();
    if (supplier == 0)
        return;
    // None when the project box is hidden, and the trimmed tag when it shows, which may be empty:
    // the query can tell "no project box" from "no project chosen".
    std::optional<QString> project;
    if (projectVisible)
        project = txtPIDTag.trimmed();
    orderNumbers = openOrderNumbers(context_.db, context_.year, supplier, project);
}

void PurchaseWindow::focusBySupplierMode() {
    switch (vrType()) {
    case 12:
        focus(QStringLiteral("txtPOrderId"));
        break;
    case 13:
        focus(QStringLiteral("txtRetBillNo"));
        break;
    case 15:
        focus(QStringLiteral("DtpBDate"));
        break;
    default:
        break;
    }
}

void PurchaseWindow::supplierListClosed() {
    focusBySupplierMode();
}

// ---- Modes and the reset ----

void PurchaseWindow::SetPurchaseMode() {
    IsNewEntry = true;
    // Set before the mode is looked up, so an unlisted type still gets the plain setting; the call
    // to projectShown further down adds the modes that always show it.
    projectVisible = ShowProject;
    const PurchaseMode *m = mode();
    if (!m)
        return;
    boxes_[QStringLiteral("lblName")] = m->title;
    boxes_[QStringLiteral("lblInvNo")] = m->numberCaption;
    retBillVisible = m->returnedBill;
    slNoVisible = m->slNo;
    // Only switched on here. Switching it off is left to ClearPurchaseForm, which does so for
    // every type but 12.
    if (m->orderList)
        orderListVisible = true;
    projectVisible = projectShown();
    // The number is only put on view here; a result of 0 or less leaves the number box as it
    // stands.
    const qint64 next = core::PeekNextNumber(context_.db, context_.year, m->counter);
    if (next > 0)
        boxes_[m->numberBox] = QString::number(next);
}

void PurchaseWindow::Form_Activate() {
    if (auto *shell = core::rt().mainWindow)
        shell->setPanelText(6, QStringLiteral("POP"));
    // The reset sets TranFind to F, so the next activation applies the mode again. That brings
    // back the returned-bill box and the number in TxtINVNO, which the reset takes away after it
    // has set the mode.
    if (text(QStringLiteral("TranFind")) == u"F")
        SetPurchaseMode();
}

void PurchaseWindow::ClearPurchaseForm() {
    CalendarTarget = QStringLiteral("DtpDate");
    for (const char *box : {"txtDesc1", "txtDesc2", "txtDesc3"})
        boxes_[QString::fromLatin1(box)].clear();
    // Written directly, so the mode is not applied yet; that waits until the type is put back
    // further down.
    if (vrType() == 0)
        boxes_[QStringLiteral("txtmVrType")] = QString::number(options_.defaultMode);
    // The loop below empties the type box with the others, so the type has to be kept aside and
    // restored.
    const QString remembered = text(QStringLiteral("txtmVrType"));
    // Emptied before the boxes, because emptying txtFright recalculates and would book the old
    // extra rows once more.
    clearExtraRows();
    for (const char *box : kTextBoxes)
        setText(QString::fromLatin1(box), QString());
    clearLineGrid();
    IsNewEntry = true;
    boxes_[QStringLiteral("TranFind")] = QStringLiteral("F");
    GrdTrans.cells().setRows(12);
    SupplierCode = 0;
    cmMode = 1;
    OrderInvType = 0;
    // Goes through setText so that the mode's title, caption and next number are applied to the
    // emptied form.
    setText(QStringLiteral("txtmVrType"), remembered);
    EnterActsAsTab = 1;
    NextLineRow = 1;
    GrdTrans.HideAll();
    itemListVisible = false;
    lastPurchaseVisible = false;
    retBillVisible = false;
    if (vrType() != 12)
        orderListVisible = false;
    returnBillListVisible = false;
    ItemSearchColumn = 1;
    NextExtraRow = 1;
    unitList.clear();
    const QString today = platform::dates::toDisplay(context_.workingDate);
    boxes_[QStringLiteral("DtpDate")] = today;
    boxes_[QStringLiteral("DtpBDate")] = today;
    tab = 0;
    // Empties a number the mode has just put here; it returns when SetPurchaseMode runs again.
    boxes_[QStringLiteral("TxtINVNO")].clear();
    PriceDifferenceAnswer = 7;
    TakenOrderTranId = 0;
    LineOrderAmount.clear();
    refs_.reset(); // a new document reads its codes and names afresh
    fillAccountGrid(lineTotals());
    // After the account grid is filled, because that writes 0.00 into lblNetVat, and a
    // recalculation during the reset may have written the other labels.
    for (const char *label : kTotalLabels)
        boxes_[QString::fromLatin1(label)].clear();
    // Emptied a second time: txtFright follows this box in kTextBoxes, and when emptying it
    // recalculates, the grand total is written back here.
    boxes_[QStringLiteral("txtInvAmt")].clear();
}

void PurchaseWindow::clearLineGrid() {
    // A clearLines option replaces the whole step, so the column count and the headings are then
    // its task too.
    if (options_.clearLines)
        return options_.clearLines(*this);
    GrdTrans.HideAll();
    GrdTrans.cells().clearTexts();
    GrdTrans.cells().setCols(col::Count);
    GrdTrans.cells().setFormatString(lineHeadings());
}

void PurchaseWindow::clearExtraRows() {
    GrdAdditional.clearTexts();
    // The row count is noted before the headings are set and put back afterwards, so clearing does
    // not change the size of the grid.
    const int rows = GrdAdditional.Rows();
    GrdAdditional.setFormatString(accountHeadings({16, 63, 27, 28, 25}));
    GrdAdditional.setRows(rows);
}

// ---- Cancel, tabs, keys and dates ----

void PurchaseWindow::CmdCancel_Click() {
    // Cancel has two stages: a document that is not a new entry is first dropped for an empty
    // form, and only on a new entry does it ask to leave the window.
    if (!IsNewEntry) {
        const PurchaseMode *m = mode();
        // Without the right to start a new document the present one stays on view but is marked as
        // new, so the next Cancel asks to exit. A mode without a named right, or no checkRight
        // port, passes.
        if (m && !m->newRight.isEmpty() && ports_.checkRight && !ports_.checkRight(m->newRight)) {
            IsNewEntry = true;
            return;
        }
        ClearPurchaseForm();
        focus(QStringLiteral("TxtINVNO"));
        return;
    }
    if (exitConfirmed() && ports_.closeWindow)
        ports_.closeWindow();
}

bool PurchaseWindow::exitConfirmed() const {
    return Messages::confirmDiscard(QStringLiteral("Are you sure you want to Exit this Form"),
                                    kTitle, msg::Icon::None);
}

void PurchaseWindow::CmdNext_Click() {
    // Tabs run from 0 to 2; Next on the last one and Back on the first do nothing.
    if (tab < 2)
        tabChosen(tab + 1);
}

void PurchaseWindow::CmdBack_Click() {
    if (tab > 0)
        tabChosen(tab - 1);
}

void PurchaseWindow::tabChosen(int index) {
    tab = index;
    itemListVisible = false;
    if (ports_.closeProductList)
        ports_.closeProductList();
    lastPurchaseVisible = false;
    if (index == 2)
        focus(QStringLiteral("txtDesc1"));
}

bool PurchaseWindow::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Returns whether the key was used. Alt with another key ends here, so Alt+F12 or Alt+Escape
    // does not reach the plain keys below.
    if (modifiers & Qt::AltModifier) {
        switch (key) {
        case Qt::Key_C:
            CmdCancel_Click();
            return true;
        case Qt::Key_B:
            CmdBack_Click();
            return true;
        case Qt::Key_N:
            CmdNext_Click();
            return true;
        default:
            return false;
        }
    }
    switch (key) {
    case Qt::Key_F12:
        // Earlier prices need both a product on the current row and a supplier. The key counts as
        // used even when one is missing.
        if (core::leadingWhole(GrdTrans.Grd(GrdTrans.Row(), col::Product)) > 0 &&
            core::leadingWhole(text(QStringLiteral("txtSuppId"))) > 0)
            ShowLastPurchases();
        return true;
    case Qt::Key_Escape:
        // Each Escape closes one list, in this order; only when none is open does it act as
        // Cancel.
        if (returnBillListVisible) {
            returnBillListVisible = false;
        } else if (lastPurchaseVisible) {
            lastPurchaseVisible = false;
        } else if (itemListVisible) {
            itemListVisible = false;
            if (ports_.closeProductList)
                ports_.closeProductList();
        } else {
            CmdCancel_Click();
        }
        return true;
    default:
        return false;
    }
}

void PurchaseWindow::dateFocused(const QString &box) {
    CalendarTarget = box;
    // Undoes the 0 that the line grid sets when one of its editors opens.
    if (box == u"DtpDate")
        EnterActsAsTab = 1;
}

bool PurchaseWindow::DtpDate_Validate() {
    if (core::IsDateInFinancialYear(text(QStringLiteral("DtpDate"))))
        return true;
    focus(QStringLiteral("DtpDate"));
    return false;
}

void PurchaseWindow::txtInvAmt_LostFocus() {
    // A typed amount is read whole ("1,000.50"); text that is none stays for the save to refuse.
    const core::TypedAmount typed = core::readTypedAmount(text(QStringLiteral("txtInvAmt")), 2);
    if (typed.ok() && !typed.amount.isZero())
        boxes_[QStringLiteral("txtInvAmt")] = money2(typed.amount);
}

// ---- The line grid ----

void PurchaseWindow::configureLineGrid() {
    core::STDGRID &g = GrdTrans;
    g.SetObjToArray({QString(), "T", "L", "T", "T", "T", "T", QString(), QString(), "T", QString(),
                     QString(), "T"});
    // Enter: Description, Unit, Qty, Rate, Amount, VAT Code, then Profit Centre, then the next row.
    g.SetMoveCols({col::Description, col::Unit, col::Qty, col::Rate, col::Amount, col::VatCode,
                   col::ProfitCentre, -1});
    g.ArrowRule = core::STDGRID::Arrows::Adjacent;
    common::setLineGridRules(g, col::Code, col::Description, col::ProfitCentre,
                             {col::Description, col::VatCode, col::ProfitCentre});
    for (int c : {col::Qty, col::Rate, col::Amount}) {
        g.column(c).keyFilter = core::GridKeyFilter::Numeric;
        g.column(c).formatOnLeave = core::formatNumber(2);
    }
    // The same limit of 12 is applied again with left(12) when a quantity or rate is taken over in
    // WhenEditing.
    for (int c : {col::Unit, col::Qty, col::Rate})
        g.column(c).maxLength = 12;
    g.column(col::Unit).comboIsList = true;
    g.BeforeStart = [this](core::GridEditor, int row, int c, bool &) {
        EnterActsAsTab = 0;
        lastPurchaseVisible = false;
        if (c != col::Unit)
            return;
        if (itemListVisible) {
            itemListVisible = false;
            if (ports_.closeProductList)
                ports_.closeProductList();
        }
        const qint64 product = core::leadingWhole(GrdTrans.Grd(row, col::Product));
        // A row without a product has no units to offer, so the list is left as it was.
        if (product == 0)
            return;
        // Sorted by PMUNITVALUE and then by name, so the first entry, which serves as the default
        // below, is the unit with the smallest value.
        unitList.clear();
        for (const auto &r :
             context_.db.rows(QStringLiteral("SELECT PMUNIT FROM QEL0004UNIT WHERE PMCODE = ? "
                                             "ORDER BY PMUNITVALUE, PMUNIT"),
                              {product}))
            unitList << r.text(QStringLiteral("PMUNIT"));
        GrdTrans.column(col::Unit).items = unitList;
        if (unitList.isEmpty()) {
            Messages::inform(
                QStringLiteral("Set the unit for this product before any transaction."),
                core::programTitle());
            return;
        }
        // A unit the product does have is kept; an empty cell, or one left from another product,
        // takes the first of the list.
        if (!unitList.contains(GrdTrans.Grd(row, col::Unit)))
            GrdTrans.setGrd(row, col::Unit, unitList.first());
    };
    g.WhenEditing = [this](core::GridEditor, int row, int c) {
        if (c == col::Unit || c == col::Qty) {
            // Emptied first because the recalculation writes only rows that count: with the
            // quantity set to 0, the old Total Amount would otherwise stay.
            GrdTrans.setGrd(row, col::Total, QString());
            // Only another unit brings its rate: the unit the cell held keeps the line's own.
            if (c == col::Unit) {
                if (GrdTrans.Grd(row, col::Unit) != GrdTrans.editor().tag)
                    unitChosen(GrdTrans.Grd(row, col::Unit));
            } else
                GrdTrans.setGrd(row, c, core::formatNumber(2)(GrdTrans.editor().text.left(12)));
            // Must follow the writes above, since the totals are read from the cells and not from
            // the editor.
            CalCulateTotalPurchase();
        } else if (c == col::Rate) {
            GrdTrans.setGrd(row, c, core::formatNumber(2)(GrdTrans.editor().text.left(12)));
            // During the recalculation NextLineRow names the edited row, which a calculateLines
            // option can read; afterwards it moves on to the row below.
            NextLineRow = row;
            CalCulateTotalPurchase();
            NextLineRow = row + 1;
        } else if (c == col::VatCode) {
            CalCulateTotalPurchase();
        }
    };
    g.WhenPick = [this](core::GridPicker, int, int c, bool &handled) {
        // Set for every column, so a pick counts as dealt with even where no list is opened.
        handled = true;
        if (c == col::Description) {
            lastPurchaseVisible = false;
            itemListVisible = true;
            if (ports_.openProductList)
                ports_.openProductList(ItemSearchColumn);
        } else if (c == col::VatCode && ports_.openLookup) {
            ports_.openLookup(QStringLiteral("SelectTax"));
        } else if (c == col::ProfitCentre && ports_.openLookup) {
            ports_.openLookup(QStringLiteral("SelectProCentre"));
        }
    };
    // A typed code ends in the same pickProduct as a choice from the list, so both pass the same
    // checks and fill the line alike.
    common::setTypedProductCode(
        g, col::Code, col::Description, col::Product,
        [this](const QString &code) { return stock::productByUserCode(context_.db, code); },
        [this](qint64 product) { pickProduct(product); });
}

void PurchaseWindow::lineRowClicked(int row) {
    if (row > 0)
        NextLineRow = row;
}

// Returns true only when the line was filled. The checks run in order: purchase account, units,
// then product and stock row; the first two tell the user why they refuse.
bool PurchaseWindow::pickProduct(qint64 product) {
    if (product <= 0)
        return false;
    // Kept even when a check below refuses the product.
    PickedProductCode = product;
    if (!core::GetProductPurchaseAccount(context_.db, product)) {
        Messages::show(QStringLiteral("Set Purchase A/c for this product!"), kTitle);
        return false;
    }
    const auto stock = core::StockInHand(context_.db, context_.year, product);
    // The left join keeps a product whose base unit has no unit row, so p is none only when the
    // product itself is not found.
    const auto p = context_.db.row(
        QStringLiteral("SELECT p.PMUSERCODE, p.PMNAME, p.PMPURAC, p.TAXNO, p.TAXRATE, u.PRATE "
                       "FROM QEL0004 p LEFT JOIN QEL0004UNIT u ON u.PMCODE = p.PMCODE AND "
                       "u.PMUNIT = p.PMUNIT WHERE p.PMCODE = ?"),
        {product});
    itemListVisible = false;
    if (ports_.closeProductList)
        ports_.closeProductList();
    // A product without units cannot be counted on a line.
    if (p && !context_.db.row(QStringLiteral("SELECT PMUNIT FROM QEL0004UNIT WHERE PMCODE = ?"),
                              {product})) {
        Messages::inform(QStringLiteral("Set the unit for this product before any transaction."),
                         core::programTitle());
        return false;
    }
    if (p && stock)
        if (auto *shell = core::rt().mainWindow)
            shell->setPanelText(2, QStringLiteral("Current Stock, %1 is %2")
                                       .arg(p->text(QStringLiteral("PMNAME")), stock->toString(2)));
    // Without its base unit or a stock row in the year the line is left as it was.
    if (!p || !stock) {
        // The Unit editor opens although the result is false; the cells of the row are not
        // written.
        GrdTrans.StartEdit(std::max(GrdTrans.Row(), 1), col::Unit);
        return false;
    }
    // Row 0 holds the headings, so a grid without a current line falls back on row 1.
    const int row = std::max(GrdTrans.Row(), 1);
    core::STDGRID &g = GrdTrans;
    const QString taxNo = QString::number(p->integer(QStringLiteral("TAXNO")));
    const QString rate = money2(p->money(QStringLiteral("TAXRATE")));
    g.setGrd(row, col::Code, p->text(QStringLiteral("PMUSERCODE")));
    g.setGrd(row, col::Description, p->text(QStringLiteral("PMNAME")));
    g.setGrd(row, col::Rate, money2(p->money(QStringLiteral("PRATE"))));
    // Rate and code are each written twice. The totals and the account grid work from the Vat and
    // TaxNo cells, not from the VatRate and VatCode copies.
    g.setGrd(row, col::Vat, rate);
    g.setGrd(row, col::VatCode, taxNo);
    g.setGrd(row, col::VatRate, rate);
    g.setGrd(row, col::TaxNo, taxNo);
    g.setGrd(row, col::PurchaseAccount, QString::number(p->integer(QStringLiteral("PMPURAC"))));
    g.setGrd(row, col::Product, QString::number(product));
    NextLineRow = row;
    g.HideAll();
    // Comes after the cells are filled: opening the Unit editor runs BeforeStart, which reads the
    // row's Product cell to load its units.
    g.StartEdit(row, col::Unit);
    return true;
}

void PurchaseWindow::taxCodePicked() {
    CalCulateTotalPurchase();
    focus(QStringLiteral("txtGrid"));
}

void PurchaseWindow::profitCentrePicked() {
    focus(QStringLiteral("txtGrid"));
}

void PurchaseWindow::unitChosen(const QString &unit) {
    // Works on the grid's current row. A unit that has no row for the product leaves the rate
    // unchanged.
    const int row = GrdTrans.Row();
    const auto r = context_.db.row(
        QStringLiteral("SELECT PRATE FROM QEL0004UNIT WHERE PMCODE = ? AND PMUNIT = ?"),
        {core::leadingWhole(GrdTrans.Grd(row, col::Product)), unit.trimmed()});
    if (r)
        GrdTrans.setGrd(row, col::Rate, money2(r->money(QStringLiteral("PRATE"))));
}

void PurchaseWindow::ShowLastPurchases() {
    itemListVisible = false;
    if (ports_.closeProductList)
        ports_.closeProductList();
    const int row = GrdTrans.Row();
    const auto prices = common::earlierPrices(
        context_.db, context_.year,
        {QStringLiteral("QEL0008PU_"), QStringLiteral("QEL0009PU_"), vrType()},
        core::leadingWhole(GrdTrans.Grd(row, col::Product)),
        core::leadingWhole(text(QStringLiteral("txtSuppId"))),
        core::leadingWhole(text(QStringLiteral("TranID"))));
    // With nothing to show, the user is put back in the cell and no empty list appears.
    if (prices.empty()) {
        lastPurchaseVisible = false;
        GrdTrans.enterCell();
        return;
    }
    GrdPur.clearTexts();
    GrdPur.setFormatString(QStringLiteral("<Description|^Unit|>Qty|>Rate"));
    // One heading row and room for five prices; the loop below adds no rows.
    GrdPur.setRows(6);
    GrdPur.setText(0, 0, QStringLiteral("Description:_   [%1]").arg(GrdTrans.Grd(row, col::Code)));
    int r = 1;
    for (const common::EarlierPrice &p : prices) {
        GrdPur.setText(r, 0,
                       QStringLiteral("Inv : %1  Dt. %2")
                           .arg(p.number, p.date.toString(QStringLiteral("dd/MM/yyyy"))));
        GrdPur.setText(r, 1, p.unit);
        GrdPur.setText(r, 2, money2(p.qty));
        GrdPur.setText(r, 3, money2(p.rate) + QStringLiteral("  "));
        ++r;
    }
    lastPurchaseVisible = true;
}

// ---- Totals and the account grid ----

PurchaseTotals PurchaseWindow::lineTotals() const {
    // Takes every row from 1 on, blank ones included, so that entry r - 1 always belongs to grid
    // row r. The callers index the result that way.
    std::vector<PurchaseLineCells> cells;
    for (int r = 1; r < GrdTrans.Rows(); ++r)
        cells.push_back(
            {!GrdTrans.Grd(r, col::Code).isEmpty() && !GrdTrans.Grd(r, col::Description).isEmpty(),
             leadingAmount(GrdTrans.Grd(r, col::Qty)), leadingAmount(GrdTrans.Grd(r, col::Rate)),
             leadingAmount(GrdTrans.Grd(r, col::Vat))});
    return purchase::CalCulateTotalPurchase(cells);
}

void PurchaseWindow::CalCulateTotalPurchase() {
    // A calculateLines option replaces everything below, the account grid and the total labels
    // included.
    if (options_.calculateLines)
        return options_.calculateLines(*this);
    // A described line of 2 at 50.00 with 5 percent VAT gets 100.00 as Amount and 105.00 as Total
    // Amount; rows that do not count are passed over in the loop.
    const PurchaseTotals totals = lineTotals();
    for (int r = 1; r < GrdTrans.Rows(); ++r)
        if (const auto &line = totals.lines[size_t(r - 1)]) {
            GrdTrans.setGrd(r, col::Amount, money2(line->amount));
            GrdTrans.setGrd(r, col::Total, money2(line->total));
        }
    // The account grid is filled before showTotals runs, since the VAT and the grand total are
    // taken from it.
    showTotals(totals, fillAccountGrid(totals));
}

void PurchaseWindow::showTotals(const PurchaseTotals &totals, const common::AccountGrid &grid) {
    // VAT comes from the account grid, not from the lines' totals, because rounding can part the
    // two. Two lines of 1.10 at 5 percent carry 0.055 each, which rounded singly gives 0.12 or
    // 0.10, while 2.20 together gives 0.11.
    const Money vat = grid.netTax.value_or(Money());
    const Money grand = purchaseGrandTotal(totals, grid);
    const auto shown = [](Money m, bool show) { return show ? money2(m) : QString(); };
    boxes_[QStringLiteral("lblTotal")] = shown(totals.amount, !totals.amount.isZero());
    boxes_[QStringLiteral("lblGtQty")] =
        totals.qty > Money() ? money2(totals.qty) + QStringLiteral(" ") : QString();
    boxes_[QStringLiteral("lblGtVAT")] = shown(vat, !vat.isZero());
    boxes_[QStringLiteral("lblGtFreeQty")].clear();
    boxes_[QStringLiteral("lblGQty")] = shown(totals.qty, totals.qty > Money());
    boxes_[QStringLiteral("lblGVAT")] = shown(vat, !vat.isZero());
    boxes_[QStringLiteral("lblGtTotal")] = money2(grand);
    boxes_[QStringLiteral("lblGGrandTotal")] = money2(grand);
    // Every recalculation replaces the invoice amount, a typed one included. Unlike the labels for
    // amount, quantity and VAT, the grand total is shown as 0.00 when it is zero.
    boxes_[QStringLiteral("txtInvAmt")] = money2(grand);
    boxes_[QStringLiteral("lblGtCrr")] =
        grand.isZero() ? QString() : QStringLiteral("Grand Total : ") + money2(grand);
}

common::AccountGrid PurchaseWindow::accountGrid(const PurchaseTotals &totals) const {
    // Only the lines that count are booked, with the amounts the totals gave them.
    std::vector<common::ItemAmount> items;
    // The totals must have been taken from this same grid: the rows are matched by position, and a
    // grid grown since then would be read past the end of lines.
    for (int r = 1; r < GrdTrans.Rows(); ++r)
        if (const auto &line = totals.lines[size_t(r - 1)])
            items.push_back({core::leadingWhole(GrdTrans.Grd(r, col::Product)),
                             core::leadingWhole(GrdTrans.Grd(r, col::PurchaseAccount)),
                             core::leadingWhole(GrdTrans.Grd(r, col::TaxNo)), line->amount,
                             leadingAmount(GrdTrans.Grd(r, col::Vat))});
    const std::vector<common::AccountLine> extras = common::extraLines(GrdAdditional);
    const auto kind = purchaseKind(vrType());
    // Only a purchase document's lines are booked; the extra rows stand in any mode.
    if (!kind)
        items.clear();
    // Without a purchase kind the items are already empty, so the fallback to Invoice books no
    // line.
    return purchase::BuildAccountDetails(items, refs_, kind.value_or(PurchaseKind::Invoice),
                                         extras);
}

common::AccountGrid PurchaseWindow::fillAccountGrid(const PurchaseTotals &totals) {
    common::AccountGrid grid = accountGrid(totals);
    // Keeps the size the grid has grown to, with at least 10 rows; the loop appends a row only
    // when the lines outnumber it.
    const int rows = std::max(GrdAdd.Rows(), 10);
    GrdAdd.clearTexts();
    GrdAdd.setCols(7);
    GrdAdd.setFormatString(accountHeadings({16, 76, 37, 31, 28}));
    GrdAdd.setRows(rows);
    int k = 1;
    for (const common::AccountLine &l : grid.lines) {
        if (k == GrdAdd.Rows())
            GrdAdd.appendRow();
        GrdAdd.setText(k, 0, QString::number(l.code));
        GrdAdd.setText(k, 1, l.name);
        GrdAdd.setText(k, 2, l.narration);
        // A side without an amount stays blank, while an amount of 0 on it shows as 0.00.
        GrdAdd.setText(k, 3, l.debit ? money2(*l.debit) : QString());
        GrdAdd.setText(k, 4, l.credit ? money2(*l.credit) : QString());
        ++k;
    }
    boxes_[QStringLiteral("lblNetVat")] = money2(grid.netTax.value_or(Money()));
    return grid;
}

// Rebuilds the account grid and lblNetVat only; the line amounts and the other total labels stay
// as they are.
void PurchaseWindow::BuildAccountDetails() {
    fillAccountGrid(lineTotals());
}

void PurchaseWindow::cmdAdd_Click() {
    // The entry goes into GrdAdditional, not into the visible GrdAdd, because GrdAdd is cleared
    // and rebuilt from it at each recalculation.
    common::takeExtraRowEntry(boxes_, GrdAdditional, NextExtraRow);
    CalCulateTotalPurchase();
    focus(QStringLiteral("BtnH2Acc"));
}

void PurchaseWindow::GrdAdd_Delete(int row) {
    // The row is one of GrdAdd, while the entry to delete lives in GrdAdditional, so the helper
    // gets both. Only a removal changes the sums; a refusal just returns the focus, and other
    // outcomes leave it alone.
    switch (common::deleteExtraRow(GrdAdd, GrdAdditional, row, NextExtraRow)) {
    case common::ExtraRowDeletion::Removed:
        CalCulateTotalPurchase();
        focus(QStringLiteral("GrdAdd"));
        break;
    case common::ExtraRowDeletion::Refused:
        focus(QStringLiteral("GrdAdd"));
        break;
    default:
        break;
    }
}

} // namespace tarvik::trading::purchase
