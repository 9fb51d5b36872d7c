/*
 * Runs the entry window for manual sales invoices and returns without widgets: boxes are texts in
 * boxes_, lines sit in GrdTrans and VAT postings in GrdAdd. setText and the grid's callbacks turn
 * typing into rates and totals; BtnSave_Click gathers the entry into a record, checks it in stages
 * and hands it to the store. Loading goes the other way, from the store through showDocument into
 * the same boxes and grids, either for editing or as a copy for a new return. The text in
 * txtVrType decides the kind, and ClearGrid has to run before a document is shown.
 */
#include "trading/sales/ManualSalesWindow.h"
#include "trading/common/DocumentListRight.h"

#include "core/lookups/CodeLookups.h"
#include "core/posting/NumberSeries.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentSave.h"
#include "trading/common/LineGridRules.h"
#include "trading/common/VatByCode.h"

namespace tarvik::trading::sales {

using platform::Messages;
using platform::Money;
namespace msg = platform;

namespace {

const QString kManualTitle = QStringLiteral("Morvane");
// The ten entries follow the mcol order, so a new column has to be added in both places. The last
// entry is empty because the tenth column, Account, has no heading.
const QString kManualLineHeadings =
    QStringList{QStringLiteral("<Code") + QString(8, u' '),
                QStringLiteral("<Account Name") + QString(50, u' '),
                QStringLiteral("<Reference") + QString(27, u' '),
                QStringLiteral(">Amount") + QString(12, u' '),
                QStringLiteral(">VAT Code"),
                QStringLiteral(">Total Amount") + QString(4, u' '),
                QStringLiteral(">V.A.T") + QString(6, u' '),
                QStringLiteral("<Narration") + QString(38, u' '),
                QStringLiteral("<Profit Centre") + QString(12, u' '),
                QString()}
        .join(u'|');
// Counting from 0, Debit is column 3 and Credit is column 4. The constructor, CalculateVAT and
// showDocument use those numbers directly, so moving a heading here means changing them too.
const QString kManualAccountHeadings =
    QStringLiteral("<Code") + QString(11, u' ') + QStringLiteral("|<Account Name") +
    QString(63, u' ') + QStringLiteral("|<Narration") + QString(27, u' ') +
    QStringLiteral("|<Debit") + QString(25, u' ') + QStringLiteral("|<Credit") + QString(21, u' ') +
    QStringLiteral("||");

// What differs between the two kinds. BtnSave_Click picks newRight or editRight by mEditing, and
// the texts are plain char literals that are converted with fromLatin1 where they are used.
struct ManualKind {
    int type;
    const char *title, *numberCaption, *counter;
    const char *newRight, *editRight, *printRight, *deleteRight;
};
const ManualKind kManualKinds[] = {
    {ManualInvoiceType, "Manual Sales Details", "  Inv No", "MANSALESVRNO", "08.02.03", "08.02.04",
     "08.02.01", "08.02.02"},
    {ManualReturnType, "Manual Sales Returns", "  Credit No", "MANSALESREVRNO", "08.06.02.03",
     "08.06.02.04", "08.06.02.01", "08.06.02.02"},
};
const ManualKind *manualKind(int type) {
    for (const ManualKind &k : kManualKinds)
        if (k.type == type)
            return &k;
    // An unknown type gives null, so callers have to test the pointer before they read from it.
    return nullptr;
}

} // namespace

// refs_ is built from context_.db, not from the parameter, which has been moved from by then.
// Members are initialised in declaration order, so context_ must stay declared before refs_.
ManualSalesWindow::ManualSalesWindow(ManualSalesContext context, ManualSalesPorts ports)
    : context_(std::move(context)), ports_(std::move(ports)), refs_(context_.db) {
    GrdTrans.cells().setCols(mcol::Count);
    // The loops over lines start at row 1, which leaves rows 1 to 11 for entry at first. Longer
    // documents add rows as they need them.
    GrdTrans.cells().setRows(12);
    GrdAdd.setRows(6);
    GrdAdditional.setRows(6);
    // Money shows with two decimals; the texts the window computes stay as they are.
    GrdTrans.cells().setAmountColumns({mcol::Amount, mcol::Total});
    for (core::GridCells *g : {&GrdAdd, &GrdAdditional})
        g->setAmountColumns({3, 4});
    configureLineGrid();
    // A removed line takes its amount out of the totals and the account grid.
    QObject::connect(&GrdTrans.cells(), &QAbstractItemModel::rowsRemoved, [this] {
        fnCalculate();
        CalculateVAT();
    });
    boxes_[QStringLiteral("DtpBDate")] = platform::dates::toDisplay(context_.workingDate);
    // This ends in modeSwitch and showCounter, so building the window already reads the database
    // for the next number. It has to come after the members and grids are set up.
    ResetToNew();
}

int ManualSalesWindow::vrType() const {
    return int(core::leadingWhole(text(QStringLiteral("txtVrType"))));
}

// ---- Boxes ----

void ManualSalesWindow::setText(const QString &control, const QString &value) {
    // Handlers run for a real change, which lets a caller write the same value again without
    // reloading anything. Code that must not start a handler writes to boxes_ directly, as
    // showDocument does.
    const bool changed = boxes_.value(control) != value;
    boxes_[control] = value;
    if (control == u"txtVrType") {
        modeSwitch(); // writing the kind always switches, even to the same kind
        return;
    }
    if (!changed)
        return;
    if (control == u"txtCustUCode")
        customerCodeTyped();
    else if (control == u"txtCust")
        boxes_[QStringLiteral("txtCust1")] = value;
    else if (control == u"txtCustId")
        customerChanged();
}

void ManualSalesWindow::customerCodeTyped() {
    setText(QStringLiteral("txtCustId"),
            customerOfUserCode(context_.db, context_.extCustomer, QStringLiteral("txtCustUCode")));
}

void ManualSalesWindow::customerChanged() {
    if (vrType() != ManualReturnType)
        return;
    // The list is emptied before the customer is looked at, so a customer id of 0 leaves no bills
    // of the previous customer behind.
    salesBillList.clear();
    const qint64 customer = core::leadingWhole(text(QStringLiteral("txtCustId")));
    if (customer != 0)
        salesBillList = manualInvoiceNumbers(context_.db, context_.year, customer);
}

// ---- Kinds, reset and clearing ----

void ManualSalesWindow::modeSwitch() {
    // The text must be exactly 54 or 55. Anything else becomes 0, matches no kind and leaves
    // captions, grids and number as they were; just the tab goes back to 0.
    const ManualKind *k = manualKind(text(QStringLiteral("txtVrType")) == u"54" ? ManualInvoiceType
                                     : text(QStringLiteral("txtVrType")) == u"55" ? ManualReturnType
                                                                                  : 0);
    if (k) {
        boxes_[QStringLiteral("lblName")] = QString::fromLatin1(k->title);
        boxes_[QStringLiteral("lab(0)")] = QString::fromLatin1(k->numberCaption);
        // txtVrType and txtInvNo are not among the boxes ClearGrid empties, so the kind just
        // chosen survives this call.
        ClearGrid();
        salesBillVisible = k->type == ManualReturnType;
        if (salesBillVisible)
            boxes_[QStringLiteral("lblSalesBill")] = QStringLiteral("Sales Bill No.");
        showCounter();
    }
    tab = 0;
}

void ManualSalesWindow::showCounter() {
    const ManualKind *k = manualKind(vrType());
    if (!k)
        return;
    // This is a preview for the number box. The number a document really gets comes back from
    // saveManualSales, and save() uses that one for printing. A result of 0 or less leaves the box
    // as it is.
    const qint64 next =
        core::PeekNextNumber(context_.db, context_.year, QString::fromLatin1(k->counter));
    if (next > 0)
        boxes_[QStringLiteral("txtInvNo")] = QString::number(next);
}

// Goes back to an empty invoice whatever kind was open, since it writes 54 into txtVrType. To stay
// with returns, use ClearGrid and modeSwitch instead, as save() does.
void ManualSalesWindow::ResetToNew() {
    for (auto it = boxes_.begin(); it != boxes_.end(); ++it)
        if (it.key().startsWith(u"txt") || it.key().startsWith(u"Txt"))
            it.value().clear();
    mBlank = true;
    mEnterAsTab = true;
    mEditing = false;
    mTranId = 0;
    mLoadedNo.clear();
    mLoadedParty = 0;
    mLoadedMode = 0;
    mReturnedTranId = 0;
    mTakingOver = false;
    GrdTrans.HideAll();
    // The loop above has emptied this box, and writing it runs modeSwitch, which clears the grids
    // and fetches the next invoice number. The flags reset above must not depend on that, because
    // ClearGrid covers just some of them.
    setText(QStringLiteral("txtVrType"), QStringLiteral("54"));
    mInvType = 0;
    cmMode = 1;
    // ClearGrid has just put "0" into lblGrandTotal and lblTotal. Clearing them afterwards makes a
    // blank window show no totals at all, so this loop must stay below the setText call.
    for (const char *box : {"lblGrandTotal", "lblTotal", "txtSalesBillNo", "lblNetTaxAmt",
                            "lblGnetvat", "lblGGrandTotal", "lblNetVAT"})
        boxes_[QString::fromLatin1(box)].clear();
    deleteEnabled = false;
    tab = 0;
}

// Empties the document but not its identity: mLoadedNo, mLoadedParty, mLoadedMode, mReturnedTranId
// and deleteEnabled stay, and callers that start a new document reset them. With mEditing false
// and mTranId 0, a load that finds nothing cannot leave the window editing the earlier document.
void ManualSalesWindow::ClearGrid() {
    for (const char *box :
         {"labLastM", "labLUName", "txtRef", "txtCustId", "txtCust", "txtCust1", "txtCustAd1",
          "txtCustAd2", "txtCustAd3", "txtSalesBillNo", "lblNetTaxAmt", "lblGnetvat",
          "lblGGrandTotal", "lblNetVAT", "txtDesc1", "txtDesc2", "txtDesc3"})
        boxes_[QString::fromLatin1(box)].clear();
    mEditing = false;
    mTranId = 0;
    boxes_[QStringLiteral("DtpBDate")] = platform::dates::toDisplay(context_.workingDate);
    salesBillList.clear();
    cmMode = 1;
    boxes_[QStringLiteral("lblGrandTotal")] = QStringLiteral("0");
    boxes_[QStringLiteral("lblTotal")] = QStringLiteral("0");
    mInvType = 0;
    GrdTrans.HideAll();
    clearLineGrid();
    clearAccountGrids();
    refs_.reset(); // a new document reads its codes and names afresh
}

void ManualSalesWindow::clearLineGrid() {
    GrdTrans.cells().clearTexts();
    GrdTrans.cells().setFormatString(kManualLineHeadings);
    boxes_[QStringLiteral("lblNetTax")] =
        context_.vatMode ? QStringLiteral("  Net V.A.T") : QStringLiteral("  Net Tax");
}

void ManualSalesWindow::clearAccountGrids() {
    for (core::GridCells *g : {&GrdAdd, &GrdAdditional}) {
        // The row count is read first and written back after the headings, so rows that were added
        // for further accounts stay in place.
        const int rows = g->Rows();
        g->clearTexts();
        g->setFormatString(kManualAccountHeadings);
        g->setRows(rows);
    }
}

// ---- Cancel and keys ----

bool ManualSalesWindow::exitConfirmed() const {
    return Messages::confirmDiscard(QStringLiteral("Do you want to Exit this Form"), kManualTitle,
                                    msg::Icon::None);
}

void ManualSalesWindow::BtnCancel_Click() {
    // On a blank window Cancel means leaving it, after a question. Otherwise it drops the entry
    // and starts a new document of the same kind.
    if (mBlank) {
        if (exitConfirmed() && ports_.closeWindow)
            ports_.closeWindow();
        return;
    }
    const ManualKind *k = manualKind(vrType());
    if (k && ports_.checkRight && !ports_.checkRight(QString::fromLatin1(k->newRight))) {
        // Without the right to start a new document the present one stays on screen, and setting
        // mBlank makes the next Cancel offer to close the window.
        mBlank = true;
        return;
    }
    ClearGrid();
    modeSwitch();
    mLoadedNo.clear();
    mLoadedParty = 0;
    mLoadedMode = 0;
    mReturnedTranId = 0;
    mTakingOver = false;
    deleteEnabled = false;
    focus(QStringLiteral("txtInvNo"));
}

bool ManualSalesWindow::Form_KeyDown(int key) {
    if (key != Qt::Key_Escape)
        return false;
    BtnCancel_Click();
    return true;
}

void ManualSalesWindow::txtInvNo_Enter() {
    if (vrType() == ManualInvoiceType) {
        mEditing = false;
        DisplaySalesDetails(text(QStringLiteral("txtInvNo")), ManualInvoiceType);
    } else if (vrType() == ManualReturnType) {
        DisplaySalesReturnsDetails(text(QStringLiteral("txtInvNo")), ManualReturnType);
    }
}

void ManualSalesWindow::TxtProject_Enter() {
    GrdTrans.StartEdit(1, mcol::Name);
}

// ---- The line grid ----

void ManualSalesWindow::configureLineGrid() {
    core::STDGRID &g = GrdTrans;
    // One entry for each mcol column. Total, Vat and Account have an empty one because code fills
    // them: fnCalculate, rateFromCode and the account pick.
    g.SetObjToArray({"T", "T", "T", "T", "T", QString(), QString(), "T", "T", QString()});
    // Enter: Account Name, Reference, Amount, VAT Code, Narration, Profit Centre, next row.
    g.SetMoveCols({mcol::Name, mcol::Reference, mcol::Amount, mcol::VatCode, mcol::Narration,
                   mcol::ProfitCentre, -1});
    g.ArrowRule = core::STDGRID::Arrows::ByMoveList;
    common::setLineGridRules(g, mcol::Code, mcol::Name, mcol::ProfitCentre,
                             {mcol::Name, mcol::VatCode, mcol::ProfitCentre});
    g.column(mcol::Amount).formatOnLeave = core::formatNumber(2, true);
    g.BeforeStart = [this](core::GridEditor, int row, int c, bool &freeze) {
        // Starting to edit a cell ends the blank state, so Cancel now clears the entry instead of
        // asking to close the window.
        mBlank = false;
        mEnterAsTab = false;
        // Sending Code on to Name cannot go round in circles, since Name itself is not redirected.
        if (c == mcol::Code) {
            // The code is not typed: its row is entered on the account name.
            freeze = true;
            GrdTrans.StartEdit(row, mcol::Name);
        }
    };
    // Live totals while the amount is typed.
    g.WhenEditing = [this](core::GridEditor, int row, int c) {
        if (c != mcol::Amount || GrdTrans.editor().text.isEmpty())
            return;
        // fnCalculate and CalculateVAT read cells, not the editor, so the half-typed amount has to
        // be stored first. An emptied editor returns above and leaves the cell and totals at their
        // last values.
        GrdTrans.setGrd(row, mcol::Amount, GrdTrans.editor().text);
        fnCalculate();
        CalculateVAT();
    };
    // A VAT code typed by hand brings that code's rate.
    g.WhenFinish = [this](core::GridEditor, int row, int c, bool &) {
        // rateFromCode reads the code from the cell, so it relies on the grid having stored the
        // typed text before this callback runs.
        if (c == mcol::VatCode)
            rateFromCode(row);
    };
    g.WhenPick = [this](core::GridPicker, int, int c, bool &handled) {
        // The pick counts as handled even when no lookup port is set. What the user chooses comes
        // back later through accountPicked() or taxPicked().
        handled = true;
        if (!ports_.openLookup)
            return;
        if (c == mcol::Name)
            ports_.openLookup(QStringLiteral("AccountItem"));
        else if (c == mcol::VatCode)
            ports_.openLookup(QStringLiteral("SelectTax"));
        else if (c == mcol::ProfitCentre)
            ports_.openLookup(QStringLiteral("SelectProCentre"));
    };
    // Enter on the last row's narration adds a row and goes to its account name.
    g.BeforeEnter = [this](int row, int c, bool &handled) {
        // With the initial 12 rows, Enter on the narration of row 11 adds row 12 and opens its
        // account name. Profit Centre, next in the move list, is passed over on that last row.
        if (c != mcol::Narration || row != GrdTrans.Rows() - 1)
            return;
        handled = true;
        GrdTrans.leaveCell();
        GrdTrans.cells().appendRow();
        GrdTrans.StartEdit(row + 1, mcol::Name);
    };
}

// Returning true stops the grid's own arrow rule, which would move along the column list. Right in
// columns other than Profit Centre and Narration returns false and follows that rule.
bool ManualSalesWindow::editorKey(int key) {
    const core::STDGRID &g = GrdTrans;
    if (!g.editor().visible || key != Qt::Key_Right)
        return false;
    // Right counts as leaving the text when nothing is selected and the caret is behind the last
    // character: for "ABC" that is caret 3, while caret 2 still moves inside the text.
    const bool atEnd = g.editor().selLength == 0 && g.editor().caret >= g.editor().text.size();
    if (g.Col() == mcol::ProfitCentre && atEnd) {
        GrdTrans.leaveCell();
        GrdTrans.StartEdit(g.Row(), mcol::ProfitCentre);
        return true;
    }
    // The narration keeps Right for its text.
    return g.Col() == mcol::Narration;
}

void ManualSalesWindow::rateFromCode(int row) {
    const qint64 taxNo = core::leadingWhole(GrdTrans.Grd(row, mcol::VatCode));
    const common::TaxCode *code = refs_.taxCode(taxNo);
    // The Vat column holds the rate of the code, not a tax amount; fnCalculate reads it from
    // there. An unknown code writes a zero rate, so the rate of the code before it does not
    // linger.
    GrdTrans.setGrd(row, mcol::Vat, (code ? code->rate : Money()).toPlainText());
    fnCalculate();
    CalculateVAT();
}

void ManualSalesWindow::accountPicked() {
    const int row = GrdTrans.Row();
    if (row < 1)
        return;
    // Picking an account again on a filled line also sets its amount back to 0.00. The VAT code
    // has to be written before rateFromCode, which reads it from the cell.
    GrdTrans.setGrd(row, mcol::Amount, QStringLiteral("0.00"));
    GrdTrans.setGrd(row, mcol::VatCode, QStringLiteral("1"));
    GrdTrans.setGrd(row, mcol::Total, QStringLiteral("0.00"));
    rateFromCode(row);
}

void ManualSalesWindow::taxPicked() {
    const int row = GrdTrans.Row();
    if (row >= 1)
        rateFromCode(row);
}

void ManualSalesWindow::lineRowClicked(int row) {
    markRangeRow(row);
}

void ManualSalesWindow::fnCalculate() {
    std::vector<common::VatLine> lines;
    std::vector<int> rows;
    // Only rows with both a code and a name count. Because rows are skipped, rows[i] remembers
    // where lines[i] came from: with rows 1 and 3 filled, the second total goes to row 3, not row
    // 2.
    for (int r = 1; r < GrdTrans.Rows(); ++r) {
        if (GrdTrans.Grd(r, mcol::Code).isEmpty() || GrdTrans.Grd(r, mcol::Name).isEmpty())
            continue;
        lines.push_back({core::leadingAmount(GrdTrans.Grd(r, mcol::Amount)), 0,
                         core::leadingAmount(GrdTrans.Grd(r, mcol::Vat))});
        rows.push_back(r);
    }
    const common::LineTotals t = common::lineTotals(lines);
    for (size_t i = 0; i < rows.size(); ++i)
        if (t.totals[i])
            GrdTrans.setGrd(rows[i], mcol::Total, t.totals[i]->toString(2));
    boxes_[QStringLiteral("lblGnetvat")] = t.vat.toString(2);
    boxes_[QStringLiteral("lblTotal")] = t.net.toString(2);
    boxes_[QStringLiteral("lblGGrandTotal")] = t.grand.toString(2);
    boxes_[QStringLiteral("lblNetTaxAmt")] = t.vat.toString(2);
    boxes_[QStringLiteral("lblGrandTotal")] = t.grand.toString(2);
}

// Groups the lines by VAT code into one account row per result. Unlike fnCalculate it passes the
// code number and a zero rate, since vatByCode gets the code list itself, and it passes blank rows
// along too.
void ManualSalesWindow::CalculateVAT() {
    std::vector<common::VatLine> lines;
    for (int r = 1; r < GrdTrans.Rows(); ++r)
        lines.push_back({core::leadingAmount(GrdTrans.Grd(r, mcol::Amount)),
                         core::leadingWhole(GrdTrans.Grd(r, mcol::VatCode)), Money()});
    GrdAdd.clearTexts();
    GrdAdd.setFormatString(kManualAccountHeadings);
    // mAccountRow is the next free row of GrdAdd, with row 0 left to the headings. The six rows
    // made in the constructor hold five accounts; a sixth makes the loop add a row.
    mAccountRow = 1;
    const auto &codes = refs_.taxCodes();
    if (codes.empty())
        return;
    const bool isReturn = vrType() == ManualReturnType;
    Money total;
    for (const common::CodeVat &c : common::vatByCode(lines, codes)) {
        if (mAccountRow >= GrdAdd.Rows())
            GrdAdd.appendRow();
        GrdAdd.setText(mAccountRow, 0, QString::number(c.account.code));
        GrdAdd.setText(mAccountRow, 1, c.account.name);
        // VAT on a sale is a credit, column 4; on a return it is reversed into a debit, column 3.
        GrdAdd.setText(mAccountRow, isReturn ? 3 : 4, c.vat.toString(2));
        total += c.vat;
        ++mAccountRow;
    }
    boxes_[QStringLiteral("lblNetVAT")] = total.toString(2);
}

// ---- Save ----

ManualSalesRecord ManualSalesWindow::gatherRecord() const {
    ManualSalesRecord r;
    readHeader(r, vrType());
    r.project = text(QStringLiteral("TxtProject"));
    r.salesBillNo = text(QStringLiteral("txtSalesBillNo"));
    // Still the invoice the return was taken over from: it must be stored when the return is.
    if (vrType() == ManualReturnType && mReturnedTranId > 0 &&
        core::leadingWhole(r.salesBillNo) == mReturnedBillNo)
        r.returnedTranId = mReturnedTranId;
    r.repId = core::leadingWhole(text(QStringLiteral("txtRepId")));
    for (int row = 1; row < GrdTrans.Rows(); ++row) {
        const auto cell = [&](int c) { return GrdTrans.Grd(row, c); };
        // Blank rows go into the record as well. The grid row travels with each line so that
        // refuse() can open the right one, and the amount is kept both as typed and as a number.
        r.lines.push_back({.row = row,
                           .account = core::leadingWhole(cell(mcol::Account)),
                           .code = cell(mcol::Code),
                           .name = cell(mcol::Name),
                           .reference = cell(mcol::Reference),
                           .narration = cell(mcol::Narration),
                           .profitCentre = cell(mcol::ProfitCentre),
                           .amountText = cell(mcol::Amount),
                           .amount = core::leadingAmount(cell(mcol::Amount)),
                           .taxNo = core::leadingWhole(cell(mcol::VatCode))});
    }
    return r;
}

// Always returns false, so a check can show its refusal and end the save in one statement. A
// refusal that names a row also opens the amount of that line.
bool ManualSalesWindow::refuse(const SalesRefusal &refusal) {
    showRefusal(refusal);
    if (refusal.row > 0) {
        tab = 0;
        GrdTrans.StartEdit(refusal.row, mcol::Amount);
    }
    return false;
}

bool ManualSalesWindow::BtnSave_Click() {
    const ManualKind *k = manualKind(vrType());
    if (!k)
        return false;
    // An empty checkRight port means no check is made. A loaded document asks the edit right, a
    // new one the new right.
    if (ports_.checkRight &&
        !ports_.checkRight(QString::fromLatin1(mEditing ? k->editRight : k->newRight)))
        return false;
    const ManualSalesRecord record = gatherRecord();
    if (k->type == ManualInvoiceType && mInvType == 1)
        return refuse(*checkManualSalesHeader(record));
    core::rt().vbRefreshOnActivate = true;
    // The checks run in a fixed order, and the first refusal ends the save: header, date, lines,
    // and last the one that reads the database. The store can still refuse during the save itself,
    // which save() handles.
    if (auto refusal = checkManualSalesHeader(record))
        return refuse(*refusal);
    if (!dateAccepted())
        return false;
    if (auto refusal = checkManualSalesLines(record))
        return refuse(*refusal);
    if (auto refusal = checkStoredManualSales(context_.db, context_.year, record))
        return refuse(*refusal);
    const bool saved = k->type == ManualInvoiceType ? fnSaveSales() : fnSaveSalesReturn();
    focus(QStringLiteral("txtInvNo"));
    return saved;
}

bool ManualSalesWindow::save() {
    // The record is gathered before anything is cleared, and the code below asks record.vrType
    // because resetting rewrites the boxes.
    const ManualSalesRecord record = gatherRecord();
    const ManualSalesSaver saver{core::rt().viUID, context_.workingDate};
    QString number;
    const bool saved = common::runDocumentSave<SalesRefused>(
        [&] { number = saveManualSales(context_.db, context_.year, record, saver).number; },
        [this](const SalesRefusal &refusal) { refuse(refusal); });
    if (!saved)
        return false;
    if (record.vrType == ManualInvoiceType) {
        // Resetting puts the next free number into txtInvNo, so the print below has to use the
        // number returned by the store.
        ResetToNew();
        if (chkSavePrint)
            PrintSales(number);
    } else {
        // ResetToNew would switch the window back to invoices. ClearGrid and modeSwitch keep 55 in
        // txtVrType, ready for the next return.
        ClearGrid();
        modeSwitch();
        mLoadedNo.clear();
        mLoadedParty = 0;
        mTakingOver = false;
        deleteEnabled = false;
    }
    return true;
}

bool ManualSalesWindow::fnSaveSales() {
    return vrType() == ManualInvoiceType && save();
}

bool ManualSalesWindow::fnSaveSalesReturn() {
    return vrType() == ManualReturnType && save();
}

// ---- Loading and take-over ----

void ManualSalesWindow::DisplaySalesDetails(const QString &number, int vrType) {
    // The blank number and the rights check come before ClearGrid, so neither of them costs the
    // user what is on screen.
    if (number.trimmed().isEmpty())
        return;
    if (ports_.checkRight && !ports_.checkRight(common::documentListRight(vrType)))
        return;
    const bool takeOver = mTakingOver;
    ClearGrid();
    // The vrType parameter hides the method of that name here. In a take-over it is the invoice
    // type while the window itself stays on returns, which is what showDocument sees through
    // vrType().
    const auto doc = loadManualSales(context_.db, context_.year, vrType, number);
    if (!doc) {
        nothingLoaded();
        return;
    }
    showDocument(*doc, takeOver);
}

void ManualSalesWindow::DisplaySalesReturnsDetails(const QString &number, int vrType) {
    // A number entered in the return's own box opens that return for editing and must not be
    // treated as an invoice to copy.
    mTakingOver = false;
    DisplaySalesDetails(number, vrType);
}

void ManualSalesWindow::txtSalesBillNo_KeyDown(int keyCode, int) {
    if (keyCode != Qt::Key_Return && keyCode != Qt::Key_Enter)
        return;
    if (vrType() != ManualReturnType)
        return;
    const QString bill = text(QStringLiteral("txtSalesBillNo")).trimmed();
    if (bill.isEmpty())
        return;
    // Kept so that gatherRecord can tell later whether the box still names this bill.
    mReturnedBillNo = core::leadingWhole(bill);
    // The return keeps its own number box; the invoice is only copied.
    const QString ownNumber = text(QStringLiteral("txtInvNo"));
    mTakingOver = true;
    // ClearGrid empties txtSalesBillNo on the way, which is why bill is a copy and the box is
    // written again below. The flag is dropped right after the call so that later loads are
    // ordinary ones.
    DisplaySalesDetails(bill, ManualInvoiceType);
    mTakingOver = false;
    boxes_[QStringLiteral("txtInvNo")] = ownNumber;
    boxes_[QStringLiteral("txtSalesBillNo")] = QString::number(mReturnedBillNo);
}

// Expects grids emptied by ClearGrid, because it writes just the rows the document has. It fills
// boxes_ directly, so no change handlers run in between.
void ManualSalesWindow::showDocument(const ManualSalesDocument &d, bool takeOver) {
    mBlank = false;
    if (takeOver) {
        // A new return holding a copy of the invoice.
        mEditing = false;
        mTranId = 0;
        mLoadedNo.clear();
        mLoadedParty = 0;
        mLoadedMode = 0;
        deleteEnabled = false;
        cmMode = 1;
        // Links the new return to its invoice. mTranId stays 0, so saving and deleting do not take
        // the invoice for the loaded document.
        mReturnedTranId = d.tranId;
        boxes_[QStringLiteral("txtSalesBillNo")] = d.number;
    } else {
        mEditing = true;
        mReturnedTranId = 0;
        deleteEnabled = true;
        // mTranId and mLoadedNo identify the stored document from here on. BtnDelete_Click uses
        // them rather than the number box, which the user can overwrite.
        mTranId = d.tranId;
        mLoadedNo = d.number.trimmed();
        boxes_[QStringLiteral("txtInvNo")] = mLoadedNo;
        if (vrType() == ManualInvoiceType)
            mInvType = d.invType;
        boxes_[QStringLiteral("txtSalesBillNo")] = d.salesBillNo;
        mLoadedParty = d.party;
        mLoadedMode = d.mode;
        cmMode = d.mode;
    }
    boxes_[QStringLiteral("txtRef")] = d.reference;
    boxes_[QStringLiteral("TxtProject")] = d.project;
    boxes_[QStringLiteral("DtpBDate")] = platform::dates::toDisplay(d.date);
    boxes_[QStringLiteral("txtCust")] = d.partyName;
    boxes_[QStringLiteral("txtCust1")] = d.partyName;
    // The name stored in the document is already in the boxes; a name delivered by the lookup
    // replaces it. userCode is a local caught by reference, so it has to be filled before
    // LookupParty returns.
    QString userCode;
    const QString code = core::LookupParty(
        context_.db, context_.extCustomer, QStringLiteral("PRTYCODE"), QString::number(d.party),
        core::LookupTarget::custom([&userCode](const QString &t) { userCode = t; }),
        core::LookupTarget::custom([this](const QString &t) {
            boxes_[QStringLiteral("txtCust")] = t;
            boxes_[QStringLiteral("txtCust1")] = t;
        }),
        QStringLiteral("C"));
    boxes_[QStringLiteral("txtCustUCode")] = userCode;
    boxes_[QStringLiteral("txtCustId")] = code;
    // Called by hand because txtCustId was written without its handler, and it must come after
    // that line since it reads the box. A take-over skips it and keeps the bill list empty.
    if (!takeOver)
        customerChanged();
    boxes_[QStringLiteral("txtCustAd1")] = d.address1;
    boxes_[QStringLiteral("txtCustAd2")] = d.address2;
    boxes_[QStringLiteral("txtCustAd3")] = d.address3;
    boxes_[QStringLiteral("lblGrandTotal")] = d.netAmount.toString(2);
    boxes_[QStringLiteral("txtDesc1")] = d.disc.mid(0, 30);
    boxes_[QStringLiteral("txtDesc2")] = d.disc.mid(30, 60);
    boxes_[QStringLiteral("txtDesc3")] = d.disc.mid(60, 90);
    if (d.repId > 0)
        boxes_[QStringLiteral("txtRepId")] = QString::number(d.repId);

    int row = 1;
    for (const ManualSalesLoadedLine &l : d.lines) {
        if (row >= GrdTrans.Rows())
            GrdTrans.cells().appendRow();
        core::STDGRID &g = GrdTrans;
        g.setGrd(row, mcol::Code, l.code);
        g.setGrd(row, mcol::Name, l.name);
        g.setGrd(row, mcol::Reference, l.reference);
        g.setGrd(row, mcol::Amount, l.amount.toString(2));
        g.setGrd(row, mcol::VatCode, QString::number(l.taxNo));
        g.setGrd(row, mcol::Total, l.total.toString(2));
        // The rate stored with the line is shown, not the present rate of its code. Typing or
        // picking the VAT code again replaces it through rateFromCode.
        g.setGrd(row, mcol::Vat, l.rate.toPlainText());
        g.setGrd(row, mcol::Narration, l.narration);
        g.setGrd(row, mcol::ProfitCentre, l.profitCentre);
        g.setGrd(row, mcol::Account, QString::number(l.account));
        ++row;
    }
    // Recomputes the line totals and the total labels from the loaded cells, replacing the stored
    // net amount in lblGrandTotal. CalculateVAT is not called, as it would wipe GrdAdd, which is
    // filled below from the stored postings.
    fnCalculate();

    const bool isReturn = vrType() == ManualReturnType;
    int a = 1;
    for (const common::AccountLine &line : d.accounts) {
        if (a >= GrdAdd.Rows())
            GrdAdd.appendRow();
        GrdAdd.setText(a, 0, QString::number(line.code));
        GrdAdd.setText(a, 1, line.name);
        // A take-over turns the invoice's credits into the return's debits.
        if (takeOver) {
            GrdAdd.setText(a, 3, line.credit.value_or(Money()).toString(2));
        } else if (isReturn) {
            // A stored return shows both sides, an invoice just its credits. A side without a
            // value appears as zero.
            GrdAdd.setText(a, 3, line.debit.value_or(Money()).toString(2));
            GrdAdd.setText(a, 4, line.credit.value_or(Money()).toString(2));
        } else {
            GrdAdd.setText(a, 4, line.credit.value_or(Money()).toString(2));
        }
        ++a;
    }
    if (!takeOver)
        showLastModified(d);
}

void ManualSalesWindow::showLastModified(const ManualSalesDocument &d) {
    if (d.lastUpdate)
        showLastChange(context_.system, *d.lastUpdate, d.uid);
}

// ---- Delete and print ----

void ManualSalesWindow::BtnDelete_Click() {
    const ManualKind *k = manualKind(vrType());
    if (!k)
        return;
    if (ports_.checkRight && !ports_.checkRight(QString::fromLatin1(k->deleteRight)))
        return;
    if (Messages::show(QStringLiteral("Do you Want To Delete"), kManualTitle,
                       msg::Buttons::YesNo) != msg::Answer::Yes)
        return;
    // 0 means that no stored document is open, as after ClearGrid or a take-over, so there is
    // nothing to delete.
    if (mTranId == 0)
        return;
    const bool deleted = common::runDocumentSave<SalesRefused>(
        [&] { deleteManualSales(context_.db, context_.year, k->type, mTranId, mLoadedNo); },
        [this](const SalesRefusal &refusal) { refuse(refusal); });
    // A refused delete leaves the document on screen. After a successful one the window is back on
    // invoices, even if a return was deleted.
    if (deleted)
        ResetToNew();
}

std::optional<SalesPrintRequest> ManualSalesWindow::BtnPrint_Click() {
    const ManualKind *k = manualKind(vrType());
    if (!k)
        return std::nullopt;
    // Every print asks the right, loaded document or not.
    if (ports_.checkRight && !ports_.checkRight(QString::fromLatin1(k->printRight)))
        return std::nullopt;
    // Prints by the number in the box, which need not be the loaded document. The request is
    // returned to the caller even when no print port is set.
    auto request = manualSalesPrintRequest(context_.db, context_.year, k->type,
                                           text(QStringLiteral("txtInvNo")));
    if (request && ports_.print)
        ports_.print(*request);
    return request;
}

// Always prints an invoice and asks the same right as the invoice's Print button. It takes the
// number as an argument because save() calls it when the boxes already belong to the next
// document.
std::optional<SalesPrintRequest> ManualSalesWindow::PrintSales(const QString &number) {
    if (ports_.checkRight && !ports_.checkRight(QStringLiteral("08.02.01")))
        return std::nullopt;
    auto request = manualSalesPrintRequest(context_.db, context_.year, ManualInvoiceType, number);
    if (request && ports_.print)
        ports_.print(*request);
    return request;
}

} // namespace tarvik::trading::sales
