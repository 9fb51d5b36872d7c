/*
 * Brings stored purchase documents into the window, copies a supplier's order into an invoice and
 * deletes the shown document. Handlers pass control by writing an id box through setText: the
 * number search and the bill list set TranID, whose change loads the document, and a chosen order
 * number sets txtPOrderTranId, whose change copies the order. Values written straight to boxes_
 * run no change rule, so the loads use that for plain fields. TranFind holding "T" marks a
 * document as shown; the number search stops on it and deletion requires it. One bill list serves
 * both the number search and the choice of a returned invoice.
 */
#include "core/lookups/CodeLookups.h"
#include "core/session/ProgramTitle.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "trading/common/DocumentListRight.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentSave.h"
#include "trading/common/LineFigures.h"
#include "trading/purchase/PurchaseVoucher.h"
#include "trading/purchase/PurchaseWindow.h"

namespace tarvik::trading::purchase {

using core::leadingAmount;
using platform::Messages;
using platform::Money;
namespace msg = platform;

namespace {

const QString kDeleteTitle = QStringLiteral("Morvane");

QString twoPlaces(const Money &m) {
    return m.toString(2);
}

// An invalid date becomes empty text, so a document without a bill date leaves its box blank.
QString shownDate(const QDate &date) {
    return date.isValid() ? platform::dates::toDisplay(date) : QString();
}

// An unlisted type gives an empty right, which CmdDelete_Click takes as a refusal before it asks
// the rights check anything.
QString deleteRight(int vrType) {
    switch (vrType) {
    case InvoiceType:
        return QStringLiteral("08.04.01");
    case ReturnType:
        return QStringLiteral("08.06.03.01");
    case OrderType:
        return QStringLiteral("10.01.01");
    default:
        return {};
    }
}

} // namespace

// The array is filled by position, so its entries must stay in the order of the col constants. The
// VAT percentage goes into both Vat and VatRate and the VAT code into both VatCode and TaxNo, so
// the visible and hidden cells of a row agree. The total is worked out here from amount and
// percentage.
void PurchaseWindow::writeLine(int row, const StoredPurchaseLine &l) {
    const QString vatCode = QString::number(l.vatCode);
    const QString vat = twoPlaces(l.vatPercent);
    const QString cellsOfRow[col::Count] = {l.userCode,
                                            l.name,
                                            l.unit,
                                            common::storedFigure(l.qty),
                                            common::storedFigure(l.rate),
                                            common::storedFigure(l.amount),
                                            vatCode,
                                            twoPlaces(common::withVat(l.amount, l.vatPercent)),
                                            vat,
                                            l.description,
                                            vat,
                                            vatCode,
                                            l.profitCentre,
                                            QString::number(l.purchaseAccount),
                                            QString::number(l.product)};
    for (int c = 0; c < col::Count; ++c)
        GrdTrans.setGrd(row, c, cellsOfRow[c]);
}

// Replaces the whole line grid with the given lines, from row 1 on, and leaves NextLineRow on the
// first free row. LineOrderAmount is rebuilt with the same row numbers, so each entry belongs to
// the line beside it; without orderAmounts every filled row gets zero.
void PurchaseWindow::fillLines(const std::vector<StoredPurchaseLine> &lines, bool orderAmounts) {
    clearLineGrid();
    core::GridCells &cells = GrdTrans.cells();
    if (cells.Rows() < 12)
        cells.setRows(12);
    LineOrderAmount.clear();
    int row = 1;
    for (const StoredPurchaseLine &l : lines) {
        writeLine(row, l);
        LineOrderAmount[row] = orderAmounts ? l.orderAmount : Money();
        ++row;
        // Keeps a spare row below the next free one. With 12 rows, the tenth line moves row to 11,
        // which reaches 12 - 1, so a thirteenth row is added before line eleven is written.
        if (row >= cells.Rows() - 1)
            cells.setRows(cells.Rows() + 1);
    }
    NextLineRow = row;
    if (NextLineRow >= cells.Rows() - 1)
        cells.setRows(cells.Rows() + 1);
    GrdTrans.GoRow(NextLineRow);
}

// Does nothing for a type that is no purchase kind or for an id that reads as 0, so clearing
// TranID leaves the window's contents alone. An id without a document of this type only refreshes
// the last-modified labels.
void PurchaseWindow::TranID_Change() {
    const int type = vrType();
    const qint64 tranId = core::leadingWhole(text(QStringLiteral("TranID")));
    if (!purchaseKind(type) || tranId == 0)
        return;
    const auto doc = loadPurchaseDocument(context_.db, context_.year, type, tranId);
    if (!doc) {
        ShowLastModified(tranId);
        return;
    }
    // Asked after the document is found but before any box is written, so a refusal leaves the
    // fields and grids as they were.
    if (ports_.checkRight && !ports_.checkRight(common::documentListRight(type)))
        return;
    boxes_[QStringLiteral("TranFind")] = QStringLiteral("T");
    IsNewEntry = false;
    // Written directly because setText would run the change rule of TranID, which is this very
    // load.
    boxes_[QStringLiteral("TranID")] = QString::number(doc->tranId);
    if (type == ReturnType) {
        boxes_[QStringLiteral("txtPBillNo_Return")] = QString::number(doc->returnedTranId);
        if (!doc->returnedBillNo.isEmpty())
            boxes_[QStringLiteral("txtRetBillNo")] = doc->returnedBillNo;
    }
    if (type == OrderType)
        OrderInvType = doc->invType;
    boxes_[QStringLiteral("TxtINVNO")] = doc->number;
    boxes_[QStringLiteral("DtpDate")] = shownDate(doc->date);
    // Every kind's save writes its ORDDATE back from this box.
    boxes_[QStringLiteral("DtpBDate")] = shownDate(doc->billDate);
    // The voucher number and the taken order belong to invoices only; for the other types both
    // keep their earlier values.
    if (type == InvoiceType) {
        boxes_[QStringLiteral("txtSlNo")] = QString::number(doc->voucherNo);
        TakenOrderTranId = doc->takenOrderTranId;
    }
    boxes_[QStringLiteral("txtRef")] = doc->reference;
    // An order is put on credit whatever was stored, an invoice takes its stored mode, and a
    // return leaves cmMode unchanged.
    if (type == InvoiceType)
        cmMode = doc->mode;
    else if (type == OrderType)
        cmMode = 1;
    boxes_[QStringLiteral("txtInvAmt")] = twoPlaces(doc->invoiceAmount);
    // The supplier goes through setText so that the change rules run, first with the document's
    // stored code and name, then with what the party lookup returns. The lookup's callbacks write
    // the user code and the name while it runs.
    setText(QStringLiteral("txtSuppId"), QString::number(doc->supplier));
    setText(QStringLiteral("txtSupp"), doc->supplierName);
    SupplierCode = doc->supplier;
    // The supplier's user code and name as the master holds them now.
    const QString supplier = core::LookupParty(context_.db, false, QStringLiteral("PRTYCODE"),
                                               QString::number(doc->supplier),
                                               core::LookupTarget::custom([this](const QString &t) {
                                                   boxes_[QStringLiteral("txtSuppUCode")] = t;
                                               }),
                                               core::LookupTarget::custom([this](const QString &t) {
                                                   setText(QStringLiteral("txtSupp"), t);
                                               }),
                                               QStringLiteral("S"));
    setText(QStringLiteral("txtSuppId"), supplier);
    // Project and address are written after the last supplier change rule has run, so the values
    // stored with the document are the ones that remain.
    txtPIDTag = doc->projectId;
    boxes_[QStringLiteral("txtPID")] = doc->projectName;
    boxes_[QStringLiteral("txtSuppAd1")] = doc->address1;
    boxes_[QStringLiteral("txtSuppAd2")] = doc->address2;
    boxes_[QStringLiteral("txtSuppAd3")] = doc->address3;
    boxes_[QStringLiteral("txtDesc1")] = doc->description.mid(0, 30);
    boxes_[QStringLiteral("txtDesc2")] = doc->description.mid(30, 60);
    boxes_[QStringLiteral("txtDesc3")] = doc->description.mid(60, 100);
    boxes_[QStringLiteral("txtFright")] = twoPlaces(doc->freight);

    // Old extra rows are cleared first, then the stored ones fill the grid from row 1, which grows
    // when needed. A missing debit or credit is written as zero. NextExtraRow ends on the row
    // after the last one: three extras leave it at 4.
    clearExtraRows();
    int extraRow = 1;
    for (const common::AccountLine &e : doc->extras) {
        if (extraRow >= GrdAdditional.Rows())
            GrdAdditional.appendRow();
        GrdAdditional.setText(extraRow, 0, QString::number(e.code));
        GrdAdditional.setText(extraRow, 1, e.name);
        GrdAdditional.setText(extraRow, 2, e.narration);
        GrdAdditional.setText(extraRow, 3, twoPlaces(e.debit.value_or(Money())));
        GrdAdditional.setText(extraRow, 4, twoPlaces(e.credit.value_or(Money())));
        ++extraRow;
    }
    NextExtraRow = extraRow;
    fillLines(doc->lines, true);
    // Runs once both the lines and the extra rows are in place, since the totals and the account
    // grid are built from them.
    CalCulateTotalPurchase();
    // Set after the totals, so the document's own purchase account is what the boxes finally hold.
    // Orders, and documents with account 0, leave these boxes alone.
    if (type != OrderType && doc->purchaseAccount != 0) {
        boxes_[QStringLiteral("txtPurchase")] = doc->purchaseAccountName;
        boxes_[QStringLiteral("txtPurchId")] = QString::number(doc->purchaseAccount);
        boxes_[QStringLiteral("txtPurchGrpId")] = QStringLiteral("10");
    }
    ShowLastModified(doc->tranId);
}

// Both labels are emptied first, so a document without a stamp does not keep the previous one's
// text. The user name needs a positive user id and an open system database; without them the date
// still shows.
void PurchaseWindow::ShowLastModified(qint64 tranId) {
    boxes_[QStringLiteral("labLastM")].clear();
    boxes_[QStringLiteral("labLUName")].clear();
    const auto stamp = purchaseStamp(context_.db, context_.year, vrType(), tranId);
    if (!stamp)
        return;
    boxes_[QStringLiteral("labLastM")] =
        QStringLiteral("Last Modified : ") + shownDate(stamp->date);
    if (stamp->uid > 0 && context_.system.isOpen())
        if (const auto user = context_.system.row(
                QStringLiteral("SELECT UName FROM USERS WHERE UID = ?"), {stamp->uid}))
            boxes_[QStringLiteral("labLUName")] =
                QStringLiteral("User Name     : ") + user->text(QStringLiteral("UName"));
}

// Fills the bill list and opens it on its first row. Column 3 holds the TRANID and column 4, when
// asked for, the voucher number; neither has a heading, and GrdRet_Take reads both by position.
void PurchaseWindow::showBills(const std::vector<PurchaseBill> &bills, bool withVoucherNo) {
    GrdRet.clearTexts();
    GrdRet.setFormatString(
        QStringLiteral("<Inv.No         |<Inv.Date              |>Inv.Amount           |"));
    GrdRet.setCols(withVoucherNo ? 5 : 4);
    GrdRet.setRows(2);
    int row = 1;
    for (const PurchaseBill &b : bills) {
        // Leaves one blank row under the last bill: starting from 2 rows, three bills end with 5,
        // the heading row, three bills and the blank. GrdRet_Take treats that blank row as no
        // choice.
        if (row >= GrdRet.Rows() - 1)
            GrdRet.appendRow();
        GrdRet.setText(row, 0, b.number);
        GrdRet.setText(row, 1, shownDate(b.date));
        GrdRet.setText(row, 2, twoPlaces(b.amount));
        GrdRet.setText(row, 3, QString::number(b.tranId));
        if (withVoucherNo)
            GrdRet.setText(row, 4, QString::number(b.voucherNo));
        ++row;
    }
    GrdRetRow = 1;
    returnBillListVisible = true;
    focus(QStringLiteral("GrdRet"));
}

// Looks for a saved document with the typed number and the supplier in txtSuppId. A document
// already on show is skipped, otherwise leaving the box after a load would report the document as
// its own duplicate.
void PurchaseWindow::TxtINVNO_LostFocus() {
    if (text(QStringLiteral("TranFind")) == u"T")
        return;
    if (vrType() > 15)
        setText(QStringLiteral("txtmVrType"), QStringLiteral("12"));
    // Read after the possible change above, so the search and the messages use the type the window
    // now has.
    const int type = vrType();
    if (!purchaseKind(type))
        return;
    const QString number = text(QStringLiteral("TxtINVNO"));
    const qint64 supplier = core::leadingWhole(text(QStringLiteral("txtSuppId")));
    const std::vector<PurchaseBill> found =
        purchaseBills(context_.db, context_.year, type, number, supplier);
    if (found.empty())
        return;
    // A return loads the first match without offering a list. The window is cancelled and its mode
    // set again before TranID is written, so that the load comes last and its values stay.
    if (type == ReturnType) {
        Messages::show(QStringLiteral("Purchase return bill already exists!"),
                       core::programTitle());
        IsNewEntry = false;
        CmdCancel_Click();
        SetPurchaseMode();
        setText(QStringLiteral("TranID"), QString::number(found.front().tranId));
        focus(QStringLiteral("TxtINVNO"));
        return;
    }
    Messages::show(type == InvoiceType ? QStringLiteral("Purchase bill already exists!")
                                       : QStringLiteral("Purchase order bill already exists!"),
                   core::programTitle());
    // A single match is loaded at once. Several are listed without voucher numbers, and
    // GrdRet_Take then loads the chosen one through TranID.
    if (found.size() == 1) {
        setText(QStringLiteral("TranID"), QString::number(found.front().tranId));
        return;
    }
    showBills(found, false);
}

// What a pick means depends on the type. In a return the row names the invoice being returned, so
// its id, voucher number and bill number are noted and no document is loaded; otherwise the row's
// document is loaded. The tag goes back to "0" first, so a blank row leaves no earlier invoice's
// number in it.
void PurchaseWindow::GrdRet_Take() {
    txtPBillNoReturnTag = QStringLiteral("0");
    const QString tranId = GrdRet.text(GrdRetRow, 3);
    if (!tranId.isEmpty()) {
        if (vrType() == ReturnType) {
            setText(QStringLiteral("txtPBillNo_Return"), tranId);
            txtPBillNoReturnTag = GrdRet.text(GrdRetRow, 4);
            setText(QStringLiteral("txtRetBillNo"), GrdRet.text(GrdRetRow, 0));
            focus(QStringLiteral("DtpBDate"));
        } else {
            setText(QStringLiteral("TranID"), tranId);
            focus(QStringLiteral("DtpDate"));
        }
    }
    returnBillListVisible = false;
}

// Searches by bill number alone, without the supplier, and shows the list even for a single match,
// so the user confirms the invoice. The voucher column is requested because GrdRet_Take copies it
// into txtPBillNoReturnTag.
bool PurchaseWindow::txtRetBillNo_Validate() {
    const std::vector<PurchaseBill> found =
        returnableInvoices(context_.db, context_.year, text(QStringLiteral("txtRetBillNo")));
    if (found.empty()) {
        Messages::show(QStringLiteral("Purchase bill not found!"), core::programTitle());
        focus(QStringLiteral("txtRetBillNo"));
        return false;
    }
    showBills(found, true);
    return true;
}

void PurchaseWindow::txtPOrderId_Chosen() {
    const QString number = text(QStringLiteral("txtPOrderId"));
    if (number.isEmpty())
        return;
    // Only this supplier's order of that number: another's is never copied.
    const qint64 order = openOrderTranId(context_.db, context_.year, number,
                                         core::leadingWhole(text(QStringLiteral("txtSuppId"))));
    // When no open order matches, the id box is emptied; its change rule then reads 0 and copies
    // nothing.
    setText(QStringLiteral("txtPOrderTranId"), order > 0 ? QString::number(order) : QString());
}

// Fills the window from an order without touching TranID or TranFind, so the order does not count
// as the shown document and CmdDelete_Click cannot act on it through this copy. The order's number
// goes into txtPOrderId, not into TxtINVNO.
void PurchaseWindow::txtPOrderTranId_Change() {
    const qint64 orderTranId = core::leadingWhole(text(QStringLiteral("txtPOrderTranId")));
    if (orderTranId == 0)
        return;
    const auto order = loadPurchaseDocument(context_.db, context_.year, OrderType, orderTranId);
    if (!order)
        return;
    IsNewEntry = false;
    boxes_[QStringLiteral("txtPOrderId")] = order->number;
    OrderInvType = order->invType;
    boxes_[QStringLiteral("DtpDate")] = shownDate(order->date);
    boxes_[QStringLiteral("txtRef")] = order->reference;
    cmMode = 1;
    boxes_[QStringLiteral("txtInvAmt")] = twoPlaces(order->invoiceAmount);
    setText(QStringLiteral("txtSuppId"), QString::number(order->supplier));
    setText(QStringLiteral("txtSupp"), order->supplierName);
    SupplierCode = order->supplier;
    boxes_[QStringLiteral("txtSuppAd1")] = order->address1;
    boxes_[QStringLiteral("txtSuppAd2")] = order->address2;
    boxes_[QStringLiteral("txtSuppAd3")] = order->address3;
    boxes_[QStringLiteral("txtFright")] = twoPlaces(order->freight);
    // A copy, because the lines are altered before they are written. fillLines takes the order
    // amount from orderAmount, so an order line of 500.00 in row 1 gives LineOrderAmount[1] =
    // 500.00, held apart from the Amount cell.
    std::vector<StoredPurchaseLine> lines = order->lines;
    // Each copied line remembers its own order amount, read by the save's price differences.
    for (StoredPurchaseLine &l : lines)
        l.orderAmount = l.amount;
    fillLines(lines, true);
    CalCulateTotalPurchase();
}

// The checks run from the user's right, through the window's own state and the Yes/No question, to
// the store's rules. Nothing is deleted until all have passed, and each failure returns false with
// the document still on show.
bool PurchaseWindow::CmdDelete_Click() {
    const int type = vrType();
    const QString right = deleteRight(type);
    if (right.isEmpty() || (ports_.checkRight && !ports_.checkRight(right)))
        return false;
    const bool shown = text(QStringLiteral("TranFind")) == u"T";
    const qint64 tranId = core::leadingWhole(text(QStringLiteral("TranID")));
    // An invoice whose reference starts with a number above 0 is refused with a message, unless
    // the window takes several orders.
    if (type == InvoiceType && shown && tranId > 0 && !options().multipleOrders &&
        core::leadingNumber(text(QStringLiteral("txtRef"))) > 0) {
        Messages::show(QStringLiteral("You can't delete this invoice!"), core::programTitle(),
                       msg::Buttons::Ok, msg::Icon::Exclamation);
        return false;
    }
    if (!shown || tranId <= 0)
        return false;
    if (Messages::show(QStringLiteral("Are you sure to Delete ?"), kDeleteTitle,
                       msg::Buttons::YesNo) != msg::Answer::Yes)
        return false;
    const auto refused = [](const PurchaseRefusal &refusal) {
        Messages::show(refusal.message, core::programTitle(), msg::Buttons::Ok,
                       refusal.information ? msg::Icon::Information : msg::Icon::Exclamation);
    };
    // The same multipleOrders flag goes to the check and to the deletion, so both follow one set
    // of rules. A refusal from either is shown by the same handler.
    if (auto refusal = checkPurchaseDelete(context_.db, context_.year, type, tranId,
                                           options().multipleOrders)) {
        refused(*refusal);
        return false;
    }
    if (!common::runDocumentSave<PurchaseRefused>(
            [&] {
                deletePurchaseDocument(context_.db, context_.year, type, tranId,
                                       options().multipleOrders);
            },
            refused))
        return false;
    // Reached only after the deletion went through; the window is reset here so that the deleted
    // document does not stay on show.
    IsNewEntry = false;
    CmdCancel_Click();
    return true;
}

} // namespace tarvik::trading::purchase
