/*
 * Runs the service document screen without touching a widget: box and label texts sit in a map
 * under their control names, and the lines sit in a grid controller. Choosing a type sets
 * VoucherTypeCode and clears the form; Enter in a number box looks up a stored document and copies
 * it in; Save gathers everything into a ServiceRecord, has it checked and writes it. mEditing,
 * mLoadedNo and mLoadedParty mark a stored document as open, and Save and Delete act on that
 * number, not on the number box. ClearGrid resets the three, so a loader has to clear first and
 * set them afterwards.
 */
#include "trading/sales/ServiceWindow.h"
#include "trading/common/DocumentListRight.h"

#include "core/posting/NumberSeries.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentRows.h"
#include "trading/common/DocumentSave.h"

#include <utility>

namespace tarvik::trading::sales {

using platform::Messages;
using platform::Money;

namespace {

const QString MorvaneTitle = QStringLiteral("Morvane");
// Rows the grid starts with, the heading among them.
constexpr int GridRows = 16;

// Ids handed to the checkRight port. Save asks for the first or the second depending on mEditing,
// Delete for the third.
const char *const ServiceNewRight = "08.07.03";
const char *const ServiceChangeRight = "08.07.04";
const char *const ServiceDeleteRight = "08.07.02";

void inform(const QString &text) {
    Messages::inform(text, MorvaneTitle);
}

QString amountText(Money m) {
    return m.toString(2);
}

} // namespace

ServiceWindow::ServiceWindow(ServiceContext context, ServiceWindowPorts ports)
    : context_(std::move(context)), ports_(std::move(ports)) {
    // The grid gets its columns, formats and handlers before the clears below touch its cells.
    configureGrid();
    // Opening: Enter walks the header, the form is set to invoices and cleared.
    mFresh = true;
    mEnterAsTab = 1;
    cmbType_Click(0);
    ClearGrid();
}

// The request is emptied as it is read, so a second call returns an empty string and the focus is
// not moved twice.
QString ServiceWindow::takeFocus() {
    return std::exchange(focus_, QString());
}

void ServiceWindow::setText(const QString &control, const QString &value) {
    // Compared before the write, and a box not set yet counts as empty. Writing the same customer
    // again therefore keeps a txtCustName that was edited separately in the address frame.
    const bool changed = boxes_.value(control) != value;
    boxes_[control] = value;
    // The address frame's name follows the customer box.
    if (changed && control == u"txtCust")
        boxes_[QStringLiteral("txtCustName")] = value;
}

// ---- The grid ----

void ServiceWindow::configureGrid() {
    core::STDGRID &g = GrdTrans;
    g.SetObjToArray({QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T")});
    // Enter: Details, Price, then Details of the next row (a row appended after the last).
    g.SetMoveCols({servicecol::Details, servicecol::Price, -1});
    g.FirstColumn = servicecol::Details;
    g.setLastColumn(servicecol::Vat);
    g.ArrowRule = core::STDGRID::Arrows::Adjacent;
    g.AllowDeleteRow = false;
    g.ForceNewRow = true;
    g.InitialRows = GridRows;
    g.TheFormatString = QStringLiteral("<Details|>Price|>VAT");
    g.TheResizes = {70, 15, 15};
    // "|" joins the pieces of a stored narration.
    g.column(servicecol::Details).refusedChars = QString(NarrationSeparator);
    g.column(servicecol::Price).keyFilter = core::GridKeyFilter::Numeric;
    g.column(servicecol::Price).formatOnLeave = core::formatNumber(2, true);
    g.cells().setAmountColumns({servicecol::Price});
    // The VAT cell is derived from the price by recomputeRowVat, so it refuses typing in every
    // row.
    g.column(servicecol::Vat).readOnlyWhen = [](int) { return true; };
    // Once a cell is being edited, Enter belongs to the grid's own moves and no longer walks the
    // header.
    g.BeforeStart = [this](core::GridEditor, int, int, bool &) { mEnterAsTab = 0; };
    // Only a price changes amounts. The row's VAT is worked out before the totals, because the
    // totals add up the VAT cells as they stand.
    g.WhenEditing = [this](core::GridEditor, int row, int c) {
        if (c != servicecol::Price)
            return;
        recomputeRowVat(row);
        recomputeTotals();
    };
    g.Clear();
}

void ServiceWindow::clearGridCells() {
    GrdTrans.Clear();
}

// The rate is read from the database on each call, so a changed rate applies from the next price
// edit and rows already filled keep their VAT. A price of 200.00 at rate 5 gives 10.00.
void ServiceWindow::recomputeRowVat(int row) {
    const auto code = serviceTaxCode(context_.db);
    if (!code)
        return; // without a service VAT code the cell keeps its value
    const Money price = core::leadingAmount(GrdTrans.Grd(row, servicecol::Price));
    GrdTrans.setGrd(row, servicecol::Vat, amountText(serviceLineVat(price, code->rate)));
}

// Sums the cells as shown: rows of 100.00 with VAT 5.00 and 50.00 with VAT 2.50 give net 150.00,
// VAT 7.50 and grand total 157.50. The net goes into two labels, which have to stay equal.
void ServiceWindow::recomputeTotals() {
    const ServiceTotals t = serviceTotals(gridRows());
    boxes_[QStringLiteral("lblTotal")] = amountText(t.net);
    boxes_[QStringLiteral("lblNetAmt")] = amountText(t.net);
    boxes_[QStringLiteral("lblNetVAT")] = amountText(t.vat);
    boxes_[QStringLiteral("lblGtTotal")] = amountText(t.grand());
}

std::vector<ServiceGridRow> ServiceWindow::gridRows() const {
    std::vector<ServiceGridRow> rows;
    // Row 0 is the heading. Blank rows are handed on as well, so a grid of 16 rows gives 15
    // entries; leaving out rows without Details is the business of packServiceLines.
    for (int r = 1; r < GrdTrans.Rows(); ++r)
        rows.push_back({GrdTrans.Grd(r, servicecol::Details), GrdTrans.Grd(r, servicecol::Price),
                        GrdTrans.Grd(r, servicecol::Vat)});
    return rows;
}

// ---- Type, number, clearing ----

void ServiceWindow::cmbType_Click(int index) {
    // An index outside 0 to 2 is remembered here but leaves VoucherTypeCode at the previous type,
    // so the labels and the number shown by the clear below still belong to that type.
    cmbType = index;
    if (const auto k = serviceKindAt(index))
        VoucherTypeCode = int(*k);
    ClearGrid();
}

// Shows the number a new document would get together with the type's labels. The number is only
// looked at, not taken: saveServiceDocument draws the real one, which can differ if another
// document was saved in the meantime.
void ServiceWindow::SelectNumber() {
    const auto k = kind();
    if (!k)
        return;
    const ServiceKindInfo &info = serviceKindInfo(*k);
    // Without a positive number the box keeps its text, since ClearGrid does not empty txtInvNo
    // either.
    if (const qint64 next =
            core::PeekNextNumber(context_.db, context_.year, QString::fromLatin1(info.counter));
        next > 0)
        boxes_[QStringLiteral("txtInvNo")] = QString::number(next);
    boxes_[QStringLiteral("lblHeadName")] = QString::fromLatin1(info.heading);
    boxes_[QStringLiteral("lblInvNo")] = QString::fromLatin1(info.numberLabel);
    orderBoxVisible = info.orderBoxShown;
}

// Returns the form to a new document of the current type. The type and mFresh are left alone, so
// callers that load or cancel set mFresh themselves. SelectNumber comes last and overwrites
// txtInvNo, which is why loaders fill that box only after this call.
void ServiceWindow::ClearGrid() {
    for (const char *name : {"txtRef", "txtCust", "txtCustName", "txtCustAd1", "txtCustAd2",
                             "txtCustAd3", "txtOrderNo", "txtCustId", "txtServiceAcCode",
                             "txtServiceAc", "lblNetAmt", "lblNetVAT", "lblTotal"})
        boxes_[QString::fromLatin1(name)].clear();
    boxes_[QStringLiteral("DtpBDate")] = platform::dates::toDisplay(context_.workingDate);
    boxes_[QStringLiteral("lblGtTotal")] = QStringLiteral("0");
    // These three are reset together. A leftover mEditing with its number would make the next Save
    // replace the earlier document instead of adding one.
    mEditing = false;
    mLoadedNo.clear();
    mLoadedParty = 0;
    cmMode = 0;
    clearGridCells();
    page = 0;
    SelectNumber();
}

// ---- Loading ----

void ServiceWindow::showDocument(const ServiceHeader &h, const std::vector<ServiceLine> &lines) {
    // Fills everything except the number box, the order number box and the editing state. Those
    // are left to the caller, because an order copied into an invoice needs other values there
    // than a document opened for change.
    boxes_[QStringLiteral("DtpBDate")] = platform::dates::toDisplay(h.date);
    boxes_[QStringLiteral("txtRef")] = h.reference;
    // A customer of 0 means none and is shown as an empty box.
    boxes_[QStringLiteral("txtCustId")] = h.customer == 0 ? QString() : QString::number(h.customer);
    setText(QStringLiteral("txtCust"), h.customerName);
    // Written directly as well, because setText passes the name on only when txtCust really
    // changed.
    boxes_[QStringLiteral("txtCustName")] = h.customerName;
    boxes_[QStringLiteral("txtCustAd1")] = h.address1;
    boxes_[QStringLiteral("txtCustAd2")] = h.address2;
    boxes_[QStringLiteral("txtCustAd3")] = h.address3;
    boxes_[QStringLiteral("txtServiceAcCode")] =
        h.serviceAccount == 0 ? QString() : QString::number(h.serviceAccount);
    boxes_[QStringLiteral("txtServiceAc")] = h.serviceAccountName;
    cmMode = h.mode;
    // The totals shown are those stored in the header; they are worked out from the grid again
    // only when a price is edited.
    boxes_[QStringLiteral("lblTotal")] = amountText(h.net);
    boxes_[QStringLiteral("lblNetAmt")] = amountText(h.net);
    boxes_[QStringLiteral("lblNetVAT")] = amountText(h.vat);
    boxes_[QStringLiteral("lblGtTotal")] = amountText(h.net + h.vat);
    // One stored line can fill several rows: "Labour|Two days" at 80.00 becomes a row "Labour" and
    // a row "Two days", and only the second carries the price and the VAT.
    const std::vector<ServiceGridRow> rows = unpackServiceLines(lines);
    // The grid holds every row of the document.
    if (int(rows.size()) + 1 > GrdTrans.Rows())
        GrdTrans.cells().setRows(int(rows.size()) + 1);
    // Entry 0 goes to grid row 1, below the heading. For the same reason 18 entries need a grid of
    // 19 rows.
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        GrdTrans.setGrd(r, servicecol::Details, rows[i].details);
        GrdTrans.setGrd(r, servicecol::Price, rows[i].price);
        GrdTrans.setGrd(r, servicecol::Vat, rows[i].vat);
    }
}

// With no checkRight port set, documents of every type may be shown.
bool ServiceWindow::mayShowStored(int vouType) const {
    return !ports_.checkRight || ports_.checkRight(common::documentListRight(vouType));
}

bool ServiceWindow::loadForEditing(const QString &number, int vouType, bool clearFirst) {
    if (clearFirst)
        ClearGrid();
    const auto k = serviceKind(vouType);
    // The lookup comes before the second clear, so without clearFirst a failed load leaves the
    // form untouched. The right is asked only once a document was found, so an unknown number
    // brings up no refusal.
    const auto doc = k ? loadServiceDocument(context_.db, context_.year, *k, number) : std::nullopt;
    if (!doc || !mayShowStored(vouType))
        return false;
    // Has to run before the fields below are set, because it resets the editing state and puts the
    // next free number into txtInvNo.
    ClearGrid();
    mFresh = false;
    mEditing = true;
    mLoadedNo = doc->header.number;
    mLoadedParty = doc->header.customer;
    boxes_[QStringLiteral("txtInvNo")] = doc->header.number;
    boxes_[QStringLiteral("txtOrderNo")] = doc->header.orderNo;
    showDocument(doc->header, doc->lines);
    return true;
}

// A number not on file leaves the invoice shown as it was.
void ServiceWindow::fnSelectServiceDetails(const QString &number, int vouType) {
    loadForEditing(number, vouType, false);
}

// A number not on file leaves a cleared form showing the next proforma number.
void ServiceWindow::fnSelectServiceProformaDetails(const QString &number, int vouType) {
    loadForEditing(number, vouType, true);
}

void ServiceWindow::fnSelectServiceOrderDetails(const QString &number, int vouType) {
    // Any other type than an order counts as not found, without a query.
    const auto doc =
        vouType == int(ServiceKind::Order)
            ? loadServiceDocument(context_.db, context_.year, ServiceKind::Order, number)
            : std::nullopt;
    if (!doc) {
        // An unknown order is reported only when the order number box holds something; otherwise
        // the form stays as it is without a word.
        if (!text(QStringLiteral("txtOrderNo")).trimmed().isEmpty())
            inform(QStringLiteral("Invalid Service Order Number"));
        return;
    }
    if (!mayShowStored(vouType))
        return;
    ClearGrid();
    mFresh = false;
    // The number label tells which type is on screen; the clear above has just set it again
    // through SelectNumber. In the invoice case mEditing stays false, so Save makes a new invoice
    // that carries the order's number.
    if (text(QStringLiteral("lblInvNo")).trimmed() == u"Inv.No") {
        // Copied into a new invoice: the number box keeps the next invoice number.
        boxes_[QStringLiteral("txtOrderNo")] = doc->header.number;
    } else {
        boxes_[QStringLiteral("txtInvNo")] = doc->header.number;
        mEditing = true;
        mLoadedNo = doc->header.number;
        mLoadedParty = doc->header.customer;
    }
    showDocument(doc->header, doc->lines);
}

void ServiceWindow::txtInvNo_Enter() {
    // Taken as a copy, because the proforma loader clears the form before its lookup and that
    // rewrites txtInvNo.
    const QString number = text(QStringLiteral("txtInvNo"));
    switch (VoucherTypeCode) {
    case int(ServiceKind::Invoice):
        fnSelectServiceDetails(number, VoucherTypeCode);
        break;
    case int(ServiceKind::Order):
        fnSelectServiceOrderDetails(number, VoucherTypeCode);
        break;
    case int(ServiceKind::Proforma):
        fnSelectServiceProformaDetails(number, VoucherTypeCode);
        break;
    default:
        break;
    }
}

void ServiceWindow::txtOrderNo_Enter() {
    fnSelectServiceOrderDetails(text(QStringLiteral("txtOrderNo")), int(ServiceKind::Order));
}

void ServiceWindow::cmbType_Enter() {
    GrdTrans.StartEdit(1, servicecol::Details);
}

// ---- Save, delete, cancel ----

ServiceRecord ServiceWindow::gatherRecord() const {
    ServiceRecord r;
    // With nothing chosen, VoucherTypeCode still names the last type, so the kind is left empty
    // here for the Save checks to refuse.
    if (cmbType >= 0)
        r.kind = kind();
    r.editing = mEditing;
    r.loadedNo = mLoadedNo;
    r.loadedParty = mLoadedParty;
    r.date = platform::dates::parseDisplay(text(QStringLiteral("DtpBDate")));
    r.reference = text(QStringLiteral("txtRef"));
    r.orderNo = text(QStringLiteral("txtOrderNo"));
    r.customer = common::numberValue(text(QStringLiteral("txtCustId")));
    r.customerName = text(QStringLiteral("txtCust"));
    r.address1 = text(QStringLiteral("txtCustAd1"));
    r.address2 = text(QStringLiteral("txtCustAd2"));
    r.address3 = text(QStringLiteral("txtCustAd3"));
    r.serviceAccount = common::numberValue(text(QStringLiteral("txtServiceAcCode")));
    r.mode = cmMode;
    r.rows = gridRows();
    return r;
}

// Runs a write and turns a database or user error into a message and false; any other exception
// passes through. The text for a database error relies on save and delete each doing their writing
// in one transaction.
bool ServiceWindow::run(const std::function<void()> &write) {
    try {
        write();
        return true;
    } catch (const platform::DbError &error) {
        Messages::show(QStringLiteral("Nothing was written: ") + error.message(), MorvaneTitle,
                       platform::Buttons::Ok, platform::Icon::Critical);
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), MorvaneTitle, platform::Buttons::Ok,
                       platform::Icon::Critical);
    }
    return false;
}

bool ServiceWindow::BtnSave_Click() {
    if (ports_.checkRight &&
        !ports_.checkRight(QString::fromLatin1(mEditing ? ServiceChangeRight : ServiceNewRight)))
        return false;
    // The open cell is left before the rows are read, so that whatever leaving does to its text is
    // in the record too.
    GrdTrans.leaveCell();
    const ServiceRecord record = gatherRecord();
    if (auto refusal = checkServiceDocument(record)) {
        // The page is switched before the message and the focus request, since the control may be
        // on the other page. A page of -1 stays where it is.
        if (refusal->page >= 0)
            page = refusal->page;
        inform(refusal->message);
        if (!refusal->focus.isEmpty())
            focus(refusal->focus);
        return false;
    }
    if (!common::documentDateAccepted(text(QStringLiteral("DtpBDate")))) {
        focus(QStringLiteral("DtpBDate"));
        return false;
    }
    const bool saved =
        run([&] { saveServiceDocument(context_.db, context_.year, record, {context_.uid}); });
    // After a failed write the texts, the rows and the editing state are all kept, so the user can
    // correct them and save again.
    if (!saved)
        return false;
    core::rt().vbRefreshOnActivate = true;
    inform(QStringLiteral("Added Successfully"));
    ClearGrid();
    focus(QStringLiteral("txtInvNo"));
    return true;
}

void ServiceWindow::BtnDelete_Click() {
    // Whether the document exists is settled before the right and the question, so neither comes
    // up for a document that is not there.
    const auto k = kind();
    // Only a loaded document is deleted: the number box may have been typed over since.
    if (!k || !mEditing || !serviceDocumentExists(context_.db, context_.year, *k, mLoadedNo)) {
        inform(QStringLiteral("Record Not Found"));
        return;
    }
    if (ports_.checkRight && !ports_.checkRight(QString::fromLatin1(ServiceDeleteRight)))
        return;
    if (!Messages::yes(QStringLiteral("Do you Want to Delete ?"), MorvaneTitle, nullptr,
                       platform::Icon::None))
        return;
    // Can still come back false when the document was removed elsewhere while the question was
    // open.
    bool found = false;
    if (!run([&] { found = deleteServiceDocument(context_.db, context_.year, *k, mLoadedNo); }))
        return;
    if (!found)
        inform(QStringLiteral("Record Not Found"));
    core::rt().vbRefreshOnActivate = true;
    ClearGrid();
}

void ServiceWindow::BtnCancel_Click() {
    // Cancel works in two steps once a document was loaded: the first press blanks the form and
    // sets mFresh, the next one asks whether to exit. On a Yes the window closes only if the
    // closeWindow port is set.
    if (mFresh) {
        if (exitConfirmed() && ports_.closeWindow)
            ports_.closeWindow();
        return;
    }
    mFresh = true;
    ClearGrid();
    focus(QStringLiteral("txtInvNo"));
}

bool ServiceWindow::exitConfirmed() const {
    return Messages::confirmDiscard(QStringLiteral("Do you want to Exit this Form"), MorvaneTitle,
                                    platform::Icon::None);
}

} // namespace tarvik::trading::sales
