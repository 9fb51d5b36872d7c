#include "travel/invoicing/TravelInvoiceSave.h"

#include "accounts/cashbank/ClassCredit.h"
#include "core/lookups/CodeLookups.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/SaveLocks.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/Rights.h"
#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "platform/Errors.h"
#include "platform/Rounding.h"
#include "travel/folder/FolderColumns.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderTables.h"
#include "travel/folder/FolderWindow.h"
#include "travel/invoicing/InvoiceDocumentRows.h"
#include "travel/invoicing/InvoiceSaveChecks.h"
#include "travel/invoicing/InvoiceSupplierRows.h"
#include "travel/invoicing/PaymentDetails.h"

#include <algorithm>

namespace tarvik::travel::invoicing {

using platform::Db;
using platform::Money;
using platform::UserError;
using namespace Qt::Literals::StringLiterals;

namespace {

Money amountOf(const QString &text) {
    return core::leadingAmount(text);
}

QString counterOf(bool refund) {
    return refund ? u"SALESREVRNO"_s : u"SALESVRNO"_s;
}

} // namespace

// ---- The folder window ----

RefundMode InvoiceFolderContext::mode() const {
    if (txtReCan == u"PR")
        return RefundMode::PartialRefund;
    if (txtReCan == u"R")
        return lblReCan == u"C" ? RefundMode::Cancellation : RefundMode::Refund;
    return RefundMode::Normal;
}

bool InvoiceFolderContext::booksAllotments() const {
    return txtReCan.trimmed().isEmpty() && statusText == u"Saved";
}

InvoiceFolderContext InvoiceFolderContext::fromFolderWindow(const folder::FolderWindow &w) {
    namespace tc = folder::ticketCol;
    InvoiceFolderContext f;
    f.txtFolder = w.box(u"txtFolder"_s);
    f.txtReCan = w.txtReCan;
    f.lblReCan = w.lblReCan;
    f.statusText = folder::folderStatusWord(w.status());
    f.businessArea = w.box(folder::FolderWindow::arrayName(u"txtBookedBy"_s, 2)).trimmed();
    f.MCID = w.MCID.trimmed();
    f.temp = w.temp;
    const core::STDGRID &t = w.GrdAirTickets;
    for (int r = 1; r < t.Rows(); ++r) {
        TicketGridRow row;
        row.passenger = t.Grd(r, tc::Pax);
        row.ticketNo = t.Grd(r, tc::TicketNo);
        row.type = t.Grd(r, tc::Type);
        row.supplier = t.Grd(r, tc::SupplierCode);
        row.iataNo = t.Grd(r, 14);
        row.fare = t.Grd(r, 45);
        row.totalCost = t.Grd(r, 60);
        row.commission = t.Grd(r, 62);
        row.bsp = t.Grd(r, tc::Bsp);
        row.ticketDate = t.Grd(r, tc::TicketDate);
        row.validating = t.Grd(r, tc::ValidatingCode);
        row.slno = codeOf(t.Grd(r, tc::Slno));
        f.tickets.push_back(row);
    }
    f.vsULGDS = w.vsULGDS;
    for (int r = 1; r < t.Rows(); ++r)
        f.ticketFiles.push_back({t.Grd(r, tc::Pax), t.Grd(r, tc::FileName)});
    const core::STDGRID &h = w.GrdHotel;
    for (int r = 1; r < h.Rows(); ++r)
        f.hotels.push_back({h.Grd(r, 3), h.Grd(r, folder::hotelCol::SupplierCode), h.Grd(r, 21),
                            h.Grd(r, 37), h.Grd(r, 39), codeOf(h.Grd(r, folder::hotelCol::Slno))});
    const core::STDGRID &n = w.flxHotelZoom;
    for (int r = 1; r < n.Rows(); ++r)
        f.nights.push_back({n.Grd(r, 0), n.Grd(r, 3), n.Grd(r, 4)});
    return f;
}

void TravelInvoiceResult::takeNumbers(InvoiceNumbers &&numbers) {
    salesTranId = numbers.salesTranId;
    invoiceNo = numbers.invoiceNo;
    costTranId = numbers.costTranId;
    grniVoucherNo = numbers.grniVoucherNo;
    orderTranIds = std::move(numbers.orderTranIds);
    orderNumbers = std::move(numbers.orderNumbers);
    poNumbers = numbers.poNumbers;
}

// ---- Line classes and amounts ----

bool TravelInvoiceSave::isHandled(const InvoiceLine &line, bool refund) {
    return line.ticked && (refund || line.state.trimmed() != u"Y");
}

bool TravelInvoiceSave::isCommissionOnly(const InvoiceLine &line) {
    return line.comonly == u"C" || isCustomerPaid(line.paymode);
}

bool TravelInvoiceSave::isPayable(const InvoiceLine &line, bool refund) {
    return isHandled(line, refund) && line.comonly != u"C" && line.comonly != u"D" &&
           !isCustomerPaid(line.paymode);
}

Money TravelInvoiceSave::invoiceTotal(const TravelInvoiceInput &in) {
    const bool refund = in.folder.refund();
    Money total;
    for (const InvoiceLine &l : in.lines)
        if (isPayable(l, refund))
            total += l.sellAmount() + l.vatAmount();
    return total + amountOf(in.txtCreditAmount) - amountOf(in.txtAgentTotal);
}

Money TravelInvoiceSave::cardShare(const Money &charge, const Money &sell, const Money &sellTotal) {
    if (sellTotal.isZero())
        return {};
    // One rounding, straight to pence, half away from zero.
    const qint64 pence = platform::roundedQuotient(__int128(charge.units()) * sell.units(),
                                                   __int128(sellTotal.units()) * 100);
    return Money::fromUnitsVariant(QVariant(pence * 100));
}

const TicketGridRow *TravelInvoiceSave::ticketRow(const InvoiceLine &line, int position,
                                                  const std::vector<TicketGridRow> &tickets) {
    if (line.type != u"Ticket")
        return nullptr;
    if (line.slno != 0) {
        for (const TicketGridRow &t : tickets)
            if (t.slno == line.slno)
                return &t;
        return nullptr;
    }
    if (position >= 1 && position <= int(tickets.size()))
        return &tickets[size_t(position - 1)];
    return nullptr;
}

// ---- Hotel allotments ----

std::vector<int> allotmentHotelRows(const TravelInvoiceInput &in) {
    const bool refund = in.folder.refund();
    QSet<qint64> serials;
    std::vector<bool> byOrder; // the folder's "Hotel" lines in order, handled or not
    for (const InvoiceLine &l : in.lines) {
        if (l.type != u"Hotel")
            continue;
        const bool handled = TravelInvoiceSave::isHandled(l, refund);
        if (handled && l.slno != 0)
            serials.insert(l.slno);
        byOrder.push_back(handled && l.slno == 0);
    }
    std::vector<int> rows;
    for (int r = 1; r <= int(in.folder.hotels.size()); ++r) {
        const HotelGridRow &h = in.folder.hotels[size_t(r - 1)];
        if (h.source.trimmed() != u"Inventory" || codeOf(h.supplier) == 0)
            continue;
        const bool onDocument = h.slno != 0 ? serials.contains(h.slno)
                                            : (r <= int(byOrder.size()) && byOrder[size_t(r - 1)]);
        if (onDocument)
            rows.push_back(r);
    }
    return rows;
}

namespace {

struct NightRun {
    QDate from, to;
    qint64 rooms = 0;
};

// The nights of one hotel row, in date order, merged into runs of consecutive equal nights.
std::vector<NightRun> nightRuns(const TravelInvoiceInput &in, int hotelRow,
                                const QDate &workingDate) {
    std::vector<NightRun> nights;
    for (const HotelNightRow &n : in.folder.nights) {
        const qint64 row = codeOf(n.hotelRow);
        if (row == 0 || row != hotelRow)
            continue;
        const QDate date =
            n.date.trimmed().isEmpty() ? workingDate : core::parseDateText(n.date.trimmed());
        if (!date.isValid())
            throw UserError(u"The hotel night \"%1\" is not a date."_s.arg(n.date));
        nights.push_back({date, date, codeOf(n.rooms)});
    }
    std::stable_sort(nights.begin(), nights.end(),
                     [](const NightRun &a, const NightRun &b) { return a.from < b.from; });
    std::vector<NightRun> runs;
    for (const NightRun &n : nights) {
        if (!runs.empty() && runs.back().rooms == n.rooms && runs.back().to.addDays(1) == n.from)
            runs.back().to = n.to;
        else
            runs.push_back(n);
    }
    return runs;
}

} // namespace

void HotelInvUpdation(const Db &db, const TravelInvoiceInput &in, const QDate &workingDate) {
    const int sign = in.folder.booksAllotments() ? 1 : -1;
    static const QString sql =
        u"UPDATE HOTE104 SET Booked = COALESCE(Booked, 0) + ?, "
        u"Balance = COALESCE(Balance, 0) - ? "
        u"WHERE RRID IN (SELECT RRID FROM HOTE102 WHERE HID = ? AND "
        u"PRTYCODE = ? AND PID = ?) AND RBDate BETWEEN ? AND ? AND TYPE = ?"_s;
    for (const int r : allotmentHotelRows(in)) {
        const HotelGridRow &h = in.folder.hotels[size_t(r - 1)];
        for (const NightRun &run : nightRuns(in, r, workingDate)) {
            const qint64 rooms = sign * run.rooms;
            db.exec(sql, {rooms, rooms, h.hotelId.trimmed(), codeOf(h.supplier),
                          h.project.trimmed(), run.from, run.to, h.roomType.trimmed()});
        }
    }
}

// ---- Checks ----

SaveRefusal TravelInvoiceSave::refusal(qint64 id, const QString &fallback,
                                       const QStringList &values) const {
    return invoiceRefusal(id, fallback, values);
}

std::optional<SaveRefusal> TravelInvoiceSave::allotmentCheck(const TravelInvoiceInput &in) const {
    if (!in.folder.booksAllotments())
        return std::nullopt;
    static const QString sql =
        u"SELECT HOTE104.Balance FROM HOTE102 INNER JOIN HOTE104 ON HOTE102.RRID = HOTE104.RRID "
        u"WHERE HOTE102.HID = ? AND HOTE102.PRTYCODE = ? AND HOTE102.PID = ? AND "
        u"HOTE104.RBDate = ? AND HOTE104.TYPE = ?"_s;
    for (const int r : allotmentHotelRows(in)) {
        if (in.allotmentAccepted.contains(r))
            continue;
        const HotelGridRow &h = in.folder.hotels[size_t(r - 1)];
        for (const HotelNightRow &n : in.folder.nights) {
            const qint64 row = codeOf(n.hotelRow);
            if (row == 0 || row != r)
                continue;
            const QDate date = n.date.trimmed().isEmpty() ? ctx_.workingDate
                                                          : core::parseDateText(n.date.trimmed());
            const auto night =
                ctx_.company.row(sql, {h.hotelId.trimmed(), codeOf(h.supplier), h.project.trimmed(),
                                       date, h.roomType.trimmed()});
            if (!night)
                continue;
            const Money balance = night->money(u"Balance"_s);
            if (Money::fromVariant(codeOf(n.rooms)) > balance) {
                SaveRefusal s = refusal(80,
                                        u"Only <<1>> rooms are left in the allotment. "
                                        u"Do you want to continue?"_s,
                                        {balance.toPlainText()});
                s.action = SaveRefusal::Action::AllotmentQuestion;
                s.morvaneTitle = true;
                s.icon = platform::Icon::Question;
                s.hotelRow = r;
                return s;
            }
        }
    }
    return std::nullopt;
}

std::optional<SaveRefusal> TravelInvoiceSave::check(const TravelInvoiceInput &in) const {
    const bool refund = in.folder.refund();
    const Db &db = ctx_.company;

    // The save asks again for the right its window was opened with.
    if (auto r = invoiceRightRefusal(ctx_.system, ctx_.userId,
                                     refund ? u"01.12.01.06"_s : u"01.12.01.09"_s))
        return r;

    if (auto r = folderInvoiceRefusal(
            db, ctx_.year,
            {.folderNo = in.folder.txtFolder,
             .folderMessage = 69,
             .folderText = u"The folder must be saved before it is invoiced."_s,
             .partyCode = in.txtPartyCode,
             .date = in.DtpInvDate,
             .refund = refund,
             .openLines = in.openLines}))
        return r;

    if (std::none_of(in.lines.begin(), in.lines.end(),
                     [](const InvoiceLine &l) { return l.ticked; }))
        return refusal(25, u"Please select the items to invoice."_s);

    for (const InvoiceLine &l : in.lines) {
        if (!l.ticked)
            continue;
        const QVariant account =
            db.scalar(u"SELECT PMNACCODE FROM QEL0004 WHERE PMCODE = ?"_s, {l.productCode()});
        if (!account.isValid() || account.isNull() || platform::toInteger(account) <= 0) {
            SaveRefusal r = refusal(72, u"Sales account is not set for <<1>>"_s, {l.type});
            r.icon = platform::Icon::None;
            return r;
        }
    }

    // Every ticked line already invoiced: there is nothing to write.
    if (std::none_of(in.lines.begin(), in.lines.end(),
                     [&](const InvoiceLine &l) { return isHandled(l, refund); }))
        return refusal(25, u"Please select the items to invoice."_s);

    if (auto r = profitCentreRefusal(db, in.txtCostCenter))
        return r;

    const auto mode = PaymentMode(in.cmMode);
    if (auto r =
            paymentEntryRefusal(mode, ctx_.cards ? int(ctx_.cards->count()) : 0, in.txtModeAmount))
        return r;
    if (auto r = bankFrameRefusal(db, mode, in.bank))
        return r;

    if (in.cmbType < 0) {
        SaveRefusal r = refusal(75, u"Please select the ATOL type of the invoice."_s);
        r.focus = u"cmbType"_s;
        return r;
    }

    const bool bspTicket = std::any_of(in.folder.tickets.begin(), in.folder.tickets.end(),
                                       [](const TicketGridRow &t) { return codeOf(t.bsp) == 1; });
    if (auto r = invoiceAccountsRefusal(db, bspTicket, accounts_))
        return r;

    if (!refund)
        return allotmentCheck(in);
    return std::nullopt;
}

// ---- The save ----

TravelInvoiceResult TravelInvoiceSave::save(const TravelInvoiceInput &in) const {
    if (const auto refused = check(in))
        throw UserError(refused->text);
    const Db &db = ctx_.company;
    const core::YearContext &year = ctx_.year;
    const RefundMode mode = in.folder.mode();
    const bool refund = mode != RefundMode::Normal;
    const QString folderNo = refund ? in.folder.txtFolder : in.folderNo;
    const auto payment = PaymentMode(in.cmMode);

    TravelInvoiceResult res;
    for (const InvoiceLine &l : in.lines)
        if (isPayable(l, refund)) {
            res.sellTotal += l.sellAmount();
            res.vatTotal += l.vatAmount();
        }
    res.invoiceTotal = invoiceTotal(in);

    // Numbers first, each in its own short step: a failed save leaves them used.
    const int handled =
        int(std::count_if(in.lines.begin(), in.lines.end(),
                          [&](const InvoiceLine &l) { return isHandled(l, refund); }));
    InvoiceNumbers numbers = drawInvoiceNumbers(db, year, counterOf(refund), handled);
    res.takeNumbers(std::move(numbers));

    InvoiceReceipt receipt =
        invoiceReceipt(res.invoiceNo, folderNo, in.txtPartyCode, in.DtpInvDate, in.txtModeAmount,
                       in.txtBrID, in.txtCostCenter, in.folder.businessArea, ctx_.userId);
    if (payment == PaymentMode::Cash || payment == PaymentMode::Bank)
        drawReceiptNumbers(db, year, payment, receipt);

    const QDate invDate = receipt.invoiceDate;
    const qint64 party = receipt.prtycode;
    const QString brid = in.txtBrID.trimmed();
    const QString pcid = in.txtCostCenter.trimmed();
    const QString pono = in.txtPurchaseOrder.trimmed();
    const int vrtype = refund ? CreditNoteType : TravelInvoiceType;
    const QString modeText = QString::number(in.cmMode);
    const Money creditAmount = amountOf(in.txtCreditAmount);
    const Money alreadyPaid = amountOf(in.txtAlrPaid);
    const int sign = refund ? -1 : 1;

    platform::Transaction tx(db);
    core::SaveLocks locks;
    locks.addFolder(folderNo);
    if (refund)
        locks.addFolder(in.folder.temp);
    locks.parties.insert(party);
    core::lockForSave(db, locks);

    // The payment taken at invoicing.
    res.modeAmount = takePaymentAtInvoicing(db, year, payment, ctx_.cards, receipt, in.bank);

    const CustomerAddress address = readCustomerAddress(db, ctx_.extCustomer, party);
    const qint64 invoiceNumber = res.invoiceNo.toLongLong();
    insertInvoiceRow(db, {.invoiceNo = invoiceNumber,
                          .folderNo = folderNo,
                          .invoiceDate = invDate,
                          .party = party,
                          .netAmount = res.invoiceTotal,
                          .creditAmount = creditAmount,
                          .pono = pono,
                          .ccno = qint64(core::leadingNumber(in.txtCostCenter)),
                          .yearId = year.yearId,
                          .brid = brid,
                          .baid = in.folder.businessArea,
                          .mcid = in.folder.MCID,
                          .agentCommission = amountOf(in.txtAgentComSum) * sign,
                          .agentVat = amountOf(in.txtAgentVAT) * sign,
                          .vrtype = vrtype});
    insertBillDetails(db, {.tranId = res.salesTranId,
                           .vrtype = vrtype,
                           .bno = res.invoiceNo,
                           .date = invDate,
                           .party = party,
                           .netAmount = res.invoiceTotal,
                           .yearId = year.yearId});

    HotelInvUpdation(db, in, ctx_.workingDate);

    insertSalesDocumentHeader(db, year, refund,
                              {.tranId = res.salesTranId,
                               .bno = res.invoiceNo,
                               .date = invDate,
                               .party = party,
                               .customerName = in.txtCustomerName,
                               .address = address,
                               .mode = modeText,
                               .netAmount = res.invoiceTotal,
                               .lupdate = ctx_.workingDate,
                               .userId = ctx_.userId,
                               .lineVat = res.vatTotal,
                               .folderNo = folderNo});

    // The folder takes the status, purchase order and profit centre once for the whole save.
    markFolderInvoiced(db, folderNo, pono, pcid);

    const InvoiceSupplierRows supplierRows(db, year,
                                           {.invoiceDate = invDate,
                                            .today = ctx_.workingDate,
                                            .folderNo = folderNo,
                                            .invoiceNo = res.invoiceNo,
                                            .mode = modeText,
                                            .brid = brid,
                                            .pcid = pcid,
                                            .userId = ctx_.userId,
                                            .refund = refund,
                                            .cancellation = mode == RefundMode::Cancellation},
                                           in.lines);
    size_t handledIndex = 0;
    for (size_t i = 0; i < in.lines.size(); ++i) {
        const InvoiceLine &l = in.lines[i];
        if (!isHandled(l, refund))
            continue;
        const int position = int(i) + 1;
        // Only the lines inside the sell total share the charge, so the shares add up to it.
        const Money share =
            isPayable(l, refund) ? cardShare(creditAmount, l.sellAmount(), res.sellTotal) : Money();
        insertInvoiceDetail(db, {.invoiceNo = invoiceNumber,
                                 .folderNo = folderNo,
                                 .invoiceDate = invDate,
                                 .party = party,
                                 .itemNo = codeOf(l.itemNo),
                                 .pmcode = l.productCode(),
                                 .description = l.description,
                                 .buy = l.buyAmount() * sign,
                                 .commission = l.commissionAmount() * sign,
                                 .sell = l.sellAmount() * sign,
                                 .vat = l.vatAmount() * sign,
                                 .payable = l.payableAmount() * sign,
                                 .paid = alreadyPaid * sign,
                                 .typeOfInvoice = in.cmbType,
                                 .mode = in.cmMode,
                                 .paymentTerms = in.txtPayTerms,
                                 .creditPercent = amountOf(in.txtCreditCardPer),
                                 .creditAmount = share,
                                 .pono = pono,
                                 .yearId = year.yearId,
                                 .bookedBy = in.txtBookedBy,
                                 .brid = brid,
                                 .ccno = pcid,
                                 .comonly = isCommissionOnly(l) ? u"C"_s : u"N"_s,
                                 .baid = in.folder.businessArea,
                                 .mcid = in.folder.MCID});

        const bool fullLine =
            refund || ((l.comonly.isEmpty() || l.comonly == u"N") && !isCustomerPaid(l.paymode));
        insertSalesDocumentLine(
            db, year, refund,
            {.tranId = res.salesTranId,
             .pmcode = l.productCode(),
             .priced = fullLine,
             .rate = l.sellAmount(),
             .taxPer = amountOf(l.salesVatRate),
             .taxNo = codeOf(l.taxNo),
             .slno = position,
             .description = fullLine ? l.description.trimmed() : u"Commission Sales"_s,
             .pgrcode = supplierRows.productGroup(l.productCode()),
             .bno = res.invoiceNo,
             .date = invDate,
             .party = party,
             .mode = modeText,
             .brid = brid,
             .pcid = pcid});

        const TicketGridRow *ticket = ticketRow(l, position, in.folder.tickets);
        if (ticket && codeOf(ticket->bsp) == 1)
            insertBspRegisterRow(db, *ticket,
                                 {.folderNo = folderNo,
                                  .comonly = l.comonly,
                                  .refund = refund,
                                  .brid = brid,
                                  .pcid = pcid});
        supplierRows.raise(l, position, ticket && codeOf(ticket->bsp) == 1,
                           res.orderTranIds[handledIndex], res.orderNumbers[handledIndex]);
        ++handledIndex;
    }

    postLedger(in, res, folderNo);
    tx.commit();
    if (payment == PaymentMode::Card)
        while (ctx_.cards->count() > 0)
            ctx_.cards->RemoveItem(ctx_.cards->count());
    // Files cannot take part in the transaction: they go back once the cancellation stands.
    if (mode == RefundMode::Cancellation)
        res.filesPutBack = RollBackUploadFile(db, in.folder.vsULGDS, in.folder.ticketFiles);
    return res;
}

} // namespace tarvik::travel::invoicing
