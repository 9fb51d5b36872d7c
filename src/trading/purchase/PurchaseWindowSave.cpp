/*
 * Turns what is typed in the purchase window into one record, checks it and writes it to the
 * database. CmdSave_Click runs the steps in a fixed order: user right, header, date, entry,
 * totals, price-difference questions, confirmation, write. gatherRecord only reads the window, so
 * it runs twice, the second time after the totals are recalculated. A PurchaseRefusal from a check
 * or from the write itself ends in refuse, which shows the message and moves the user to the place
 * to correct.
 */
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentSave.h"
#include "trading/common/LineFigures.h"
#include "trading/purchase/PurchaseWindow.h"

namespace tarvik::trading::purchase {

using core::leadingAmount;
using platform::Messages;
using platform::Money;
namespace msg = platform;

namespace {

// What PriceDifferenceAnswer holds after a Yes; gatherRecord and CmdSave_Click both compare with
// it.
constexpr int AnswerYes = 6;

// A date box: none when empty, an invalid date when its text is no date.
std::optional<QDate> boxDate(const QString &text) {
    // Spaces count as empty, so a box holding only blanks gives none and not an invalid date.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return platform::dates::parseDisplay(text.trimmed());
}

// The right the save asks by mode, new or loaded.
QString saveRight(int vrType, bool loaded) {
    // A loaded document asks for a different right than a new one: mode 12 gives 08.04.02 when new
    // and 08.04.03 when loaded. A mode without a case gives an empty string, which CmdSave_Click
    // takes as no right to ask for.
    switch (vrType) {
    case 12:
        return loaded ? QStringLiteral("08.04.03") : QStringLiteral("08.04.02");
    case 13:
        return loaded ? QStringLiteral("08.06.03.03") : QStringLiteral("08.06.03.02");
    case 15:
        return loaded ? QStringLiteral("10.01.03") : QStringLiteral("10.01.02");
    default:
        return {};
    }
}

// Reads an account grid from row 1, as row 0 is not data. The caller passes the record's own cells
// object, so these amounts are read through the same object as the line cells.
std::vector<common::AccountLine> accountRows(const core::GridCells &grid, const char *name,
                                             core::GatheredCells &cells) {
    std::vector<common::AccountLine> rows;
    for (int row = 1; row < grid.Rows(); ++row) {
        const auto amount = [&](int column, const char *side) -> std::optional<Money> {
            const QString cell = grid.text(row, column);
            if (cell.trimmed().isEmpty())
                return std::nullopt;
            // Reached only for a filled cell: a blank side stays without an amount, which keeps it
            // apart from a typed zero.
            return cells.amount(common::gridSideField(name, row, side), cell, 2);
        };
        rows.push_back({core::leadingWhole(grid.text(row, 0)), grid.text(row, 1), grid.text(row, 2),
                        amount(3, "Debit"), amount(4, "Credit")});
    }
    return rows;
}

} // namespace

// Copies boxes, labels and grids into a new record without changing the window. A later change to
// the window does not reach a record already gathered.
PurchaseRecord PurchaseWindow::gatherRecord() const {
    PurchaseRecord r;
    r.vrType = vrType();
    r.loaded = text(QStringLiteral("TranFind")) == u"T";
    r.tranId = core::leadingWhole(text(QStringLiteral("TranID")));
    r.number = text(QStringLiteral("TxtINVNO"));
    r.date = boxDate(text(QStringLiteral("DtpDate")));
    r.billDate = boxDate(text(QStringLiteral("DtpBDate")));
    // A blank invoice amount stays unset, while the freight below is read whether its box is
    // filled or not.
    if (!text(QStringLiteral("txtInvAmt")).trimmed().isEmpty())
        r.invoiceAmount =
            r.cells.typed(QStringLiteral("Invoice amount"), text(QStringLiteral("txtInvAmt")));
    r.mode = cmMode;
    r.supplierName = text(QStringLiteral("txtSupp"));
    r.supplier = core::leadingWhole(text(QStringLiteral("txtSuppId")));
    r.address1 = text(QStringLiteral("txtSuppAd1"));
    r.address2 = text(QStringLiteral("txtSuppAd2"));
    r.address3 = text(QStringLiteral("txtSuppAd3"));
    r.reference = text(QStringLiteral("txtRef"));
    r.freight = r.cells.typed(QStringLiteral("Freight"), text(QStringLiteral("txtFright")));
    r.desc1 = text(QStringLiteral("txtDesc1"));
    r.desc2 = text(QStringLiteral("txtDesc2"));
    r.desc3 = text(QStringLiteral("txtDesc3"));
    r.projectName = text(QStringLiteral("txtPID"));
    r.projectId = txtPIDTag;
    // These two totals are taken from the labels' text and not added up from the lines, so they
    // are as current as the labels.
    r.totalQty = leadingAmount(text(QStringLiteral("lblGtQty")));
    r.netVat = leadingAmount(text(QStringLiteral("lblNetVat")));
    r.orderNo = text(QStringLiteral("txtPOrderId"));
    r.orderTranId = core::leadingWhole(text(QStringLiteral("txtPOrderTranId")));
    r.returnedBillNo = text(QStringLiteral("txtRetBillNo"));
    r.returnedTranId = core::leadingWhole(text(QStringLiteral("txtPBillNo_Return")));
    r.orderInvType = OrderInvType;
    r.postPriceDifferences = PriceDifferenceAnswer == AnswerYes;
    r.multipleOrders = options().multipleOrders;
    const core::STDGRID &g = GrdTrans;
    const auto given = [&](int row, int c) { return !g.Grd(row, c).trimmed().isEmpty(); };
    // Blank rows are gathered too, so the first entry of lines is grid row 1. The row number goes
    // with each line, and the three given flags tell a blank cell from a typed zero.
    for (int row = 1; row < g.Rows(); ++row) {
        PurchaseLine l;
        l.row = row;
        l.code = g.Grd(row, col::Code);
        l.description = g.Grd(row, col::Description);
        l.unit = g.Grd(row, col::Unit);
        l.qtyGiven = given(row, col::Qty);
        l.rateGiven = given(row, col::Rate);
        l.amountGiven = given(row, col::Amount);
        // The typed quantity, money and rate cells show two places; more is refused, not rounded.
        l.qty = r.cells.quantity(row, "Qty", g.Grd(row, col::Qty), common::lineCellDecimals);
        l.rate = r.cells.amount(row, "Rate", g.Grd(row, col::Rate), common::lineCellDecimals);
        l.amount = r.cells.amount(row, "Amount", g.Grd(row, col::Amount), common::lineCellDecimals);
        l.total = r.cells.amount(row, "Total", g.Grd(row, col::Total));
        l.vatPercent = r.cells.amount(row, "VAT", g.Grd(row, col::Vat));
        l.vatCode = core::leadingWhole(g.Grd(row, col::VatCode));
        l.lineText = g.Grd(row, col::LineText);
        l.profitCentre = g.Grd(row, col::ProfitCentre);
        l.purchaseAccount = core::leadingWhole(g.Grd(row, col::PurchaseAccount));
        l.product = core::leadingWhole(g.Grd(row, col::Product));
        // The order amount is looked up by grid row in LineOrderAmount, not read from a cell, so
        // its rows must keep step with the grid's.
        l.orderAmount = LineOrderAmount.value(row);
        r.lines.push_back(std::move(l));
    }
    r.accounts = accountRows(GrdAdd, "Accounts", r.cells);
    r.extras = accountRows(GrdAdditional, "Additional charges", r.cells);
    return r;
}

// Shows the message first and then moves the user. It returns false in every case, so a caller can
// end its own work with "return refuse(...)".
bool PurchaseWindow::refuse(const PurchaseRefusal &refusal) {
    Messages::show(refusal.message, core::programTitle(), msg::Buttons::Ok,
                   refusal.information ? msg::Icon::Information : msg::Icon::None);
    if (!refusal.focus.isEmpty())
        focus(refusal.focus);
    switch (refusal.then) {
    case PurchaseRefusal::Then::UnitCell:
        NextLineRow = refusal.row;
        // The tab is switched before StartEdit, so the page is already chosen when the unit cell
        // opens for editing.
        tab = 1;
        GrdTrans.StartEdit(refusal.row, col::Unit);
        break;
    case PurchaseRefusal::Then::FirstTab:
        NextLineRow = refusal.row;
        tab = 0;
        break;
    case PurchaseRefusal::Then::Nothing:
        break;
    }
    return false;
}

// Returns true only when the document has been written and the window reset through
// CmdCancel_Click; each earlier way out returns false.
bool PurchaseWindow::CmdSave_Click() {
    const int type = vrType();
    const bool loaded = text(QStringLiteral("TranFind")) == u"T";
    const QString right = saveRight(type, loaded);
    // The question is skipped when the mode has no right or no checkRight port was given. A denied
    // right ends the save before anything is gathered.
    if (!right.isEmpty() && ports_.checkRight && !ports_.checkRight(right))
        return false;
    PurchaseRecord record = gatherRecord();
    if (auto refusal = checkPurchaseHeader(record))
        return refuse(*refusal);
    if (!common::documentDateAccepted(text(QStringLiteral("DtpDate")))) {
        focus(QStringLiteral("DtpDate"));
        return false;
    }
    if (auto refusal = checkPurchaseEntry(context_.db, record))
        return refuse(*refusal);
    core::rt().vbRefreshOnActivate = true;
    // Totals are recalculated only once the header, date and entry checks have passed.
    CalCulateTotalPurchase();
    if (!purchaseKind(type))
        return false;
    // The first record dates from before the recalculation. Without gathering again, the old
    // totals would be compared and saved.
    record = gatherRecord();
    // One question is asked for each difference, and the first answer other than Yes stops the
    // save. With three differences answered Yes, No, the third is not asked and nothing is
    // written.
    const size_t questions = priceDifferences(record).size();
    for (size_t i = 0; i < questions; ++i) {
        const auto answer =
            Messages::show(QStringLiteral("Price difference between PO and Supplier invoice - Do "
                                          "you want to post"),
                           core::programTitle(), msg::Buttons::YesNo, msg::Icon::Information);
        if (answer != msg::Answer::Yes) {
            PriceDifferenceAnswer = 7;
            return false;
        }
        PriceDifferenceAnswer = AnswerYes;
    }
    // The record was gathered before the questions, so its flag must be set again from the answer
    // just given.
    record.postPriceDifferences = PriceDifferenceAnswer == AnswerYes;
    if (!saveConfirmed(record))
        return false;
    // The clock is read once here, so the whole write works with a single time.
    const PurchaseSaver saver{core::rt().viUID, context_.workingDate, QDateTime::currentDateTime(),
                              CashInvoiceItems};
    // A refusal met during the write is shown through refuse, just like one from the checks above.
    // When saved is false, the window is not reset.
    const bool saved = common::runDocumentSave<PurchaseRefused>(
        [&] { savePurchaseDocument(context_.db, context_.year, record, saver); },
        [this](const PurchaseRefusal &refusal) { refuse(refusal); });
    if (!saved)
        return false;
    // IsNewEntry must already be false when CmdCancel_Click runs; both steps are reached only
    // after a successful write.
    IsNewEntry = false;
    CmdCancel_Click();
    return true;
}

} // namespace tarvik::trading::purchase
