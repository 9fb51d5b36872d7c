/*
 * Saves a travel invoice or refund from a copy of the folder window's values. The check runs first
 * and stops at the first refusal; the save repeats it, tests amounts and texts, draws the numbers
 * and only then hands its write step to the shared document save. That step writes the invoice,
 * allotments, sales document, supplier rows and ledger in turn. Three line classes steer it all:
 * handled lines get rows, payable ones also count in the total, and commission-only ones are those
 * billed for commission or paid by the customer direct.
 */
#include "travel/invoicing/TravelInvoiceSave.h"

#include "accounts/cashbank/ClassCredit.h"
#include "core/lookups/CodeLookups.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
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
#include "travel/invoicing/InvoiceSaveSteps.h"
#include "travel/invoicing/InvoiceSupplierRows.h"
#include "travel/invoicing/PaymentDetails.h"

#include <algorithm>

namespace tarvik::travel::invoicing {

using platform::Db;
using platform::Money;
using platform::UserError;
using namespace Qt::Literals::StringLiterals;

namespace {

// Refunds are numbered from a counter of their own, so the two series do not use up each other's
// numbers.
QString counterOf(bool refund) {
    return refund ? u"SALESREVRNO"_s : u"SALESVRNO"_s;
}

} // namespace

// ---- The folder window ----

RefundMode InvoiceFolderContext::mode() const {
    // "R" is split by the label: with lblReCan "C" it is a cancellation, with other text a refund.
    // An empty txtReCan, like other unknown text, gives Normal.
    if (txtReCan == u"PR")
        return RefundMode::PartialRefund;
    if (txtReCan == u"R")
        return lblReCan == u"C" ? RefundMode::Cancellation : RefundMode::Refund;
    return RefundMode::Normal;
}

// Looks at the folder's tickets, not at the ticked lines. The check passes the answer on when it
// tests the invoice accounts, so one such ticket counts even if it is not being invoiced.
bool InvoiceFolderContext::hasBspTicket() const {
    return std::any_of(tickets.begin(), tickets.end(),
                       [](const TicketGridRow &t) { return codeOf(t.bsp) == 1; });
}

// True only for a folder with no refund mark whose status word is "Saved". It decides both whether
// the allotment question is asked and which way the room counts move.
bool InvoiceFolderContext::booksAllotments() const {
    return txtReCan.trimmed().isEmpty() && statusText == u"Saved";
}

// Copies the window into plain values, so the checks and the save read this copy and not the
// controls. A change made in the window afterwards has no effect on a context already built.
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
    // The grid is read from row 1, so grid row r lands at index r - 1. The lookups by position
    // further down rely on that offset.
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

// The two order lists are moved out of numbers, so the caller must not read them there afterwards.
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
    // A normal invoice passes over lines in state "Y", while a refund takes them, since there the
    // tick alone decides.
    return line.ticked && (refund || line.state.trimmed() != u"Y");
}

bool TravelInvoiceSave::isCommissionOnly(const InvoiceLine &line) {
    return line.comonly == u"C" || isCustomerPaid(line.paymode);
}

// Comonly "D" is not payable although isCommissionOnly does not cover it, so neither test is
// simply the opposite of the other.
bool TravelInvoiceSave::isPayable(const InvoiceLine &line, bool refund) {
    return isHandled(line, refund) && line.comonly != u"C" && line.comonly != u"D" &&
           !isCustomerPaid(line.paymode);
}

// Adds up sell and VAT of the payable lines, then the card charge, less the agent's total. With
// 200.00 sell, 40.00 VAT, a charge of 5.00 and an agent total of 12.00 the result is 233.00. The
// amounts are taken as typed, without the refund sign.
Money TravelInvoiceSave::invoiceTotal(const TravelInvoiceInput &in) {
    const bool refund = in.folder.refund();
    Money total;
    for (const InvoiceLine &l : in.lines)
        if (isPayable(l, refund))
            total += l.sellAmount() + l.vatAmount();
    return total + core::readTypedAmount(in.txtCreditAmount, 2).amount -
           core::readTypedAmount(in.txtAgentTotal, 2).amount;
}

// Gives a line its part of the card charge by its part of the sell total: a charge of 3.00 with a
// line of 100.00 out of 400.00 gives 0.75. A zero total gives zero, as there is nothing to divide
// by.
Money TravelInvoiceSave::cardShare(const Money &charge, const Money &sell, const Money &sellTotal) {
    if (sellTotal.isZero())
        return {};
    // One rounding, straight to pence, half away from zero.
    return platform::shareOf(charge, sell, sellTotal, platform::Round::Cent);
}

// Finds the ticket behind a line, or null for another type of line. The pointer leads into the
// caller's vector and holds only while that vector is unchanged.
const TicketGridRow *TravelInvoiceSave::ticketRow(const InvoiceLine &line, int position,
                                                  const std::vector<TicketGridRow> &tickets) {
    if (line.type != u"Ticket")
        return nullptr;
    // A serial number that matches no ticket ends in null and does not fall back on the position,
    // which could pick another passenger's ticket.
    if (line.slno != 0) {
        for (const TicketGridRow &t : tickets)
            if (t.slno == line.slno)
                return &t;
        return nullptr;
    }
    // For lines without a serial number. Position counts from 1: of three tickets, position 2
    // gives index 1 and position 4 gives null.
    if (position >= 1 && position <= int(tickets.size()))
        return &tickets[size_t(position - 1)];
    return nullptr;
}

// ---- Hotel allotments ----

std::vector<int> allotmentHotelRows(const TravelInvoiceInput &in) {
    // Returns the 1-based hotel rows whose rooms this document books or releases. A row with a
    // serial number is matched by it; one without is matched by its place among the hotel lines.
    const bool refund = in.folder.refund();
    QSet<qint64> serials;
    std::vector<bool> byOrder; // the folder's "Hotel" lines in order, handled or not
    for (const InvoiceLine &l : in.lines) {
        if (l.type != u"Hotel")
            continue;
        const bool handled = TravelInvoiceSave::isHandled(l, refund);
        if (handled && l.slno != 0)
            serials.insert(l.slno);
        // An entry is added even when it is false, so the places stay in step with the grid. If
        // the first of two hotel lines is unticked and the second is handled, both without
        // serials, the list is {false, true} and only row 2 can match.
        byOrder.push_back(handled && l.slno == 0);
    }
    std::vector<int> rows;
    for (int r = 1; r <= int(in.folder.hotels.size()); ++r) {
        const HotelGridRow &h = in.folder.hotels[size_t(r - 1)];
        // Only rows from the inventory that name a supplier have an allotment to change.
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

// A stretch of dates, both ends included, with the same number of rooms on each night.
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
        // A blank night date stands for the working date, here and in allotmentCheck, so both look
        // at the same night.
        const QDate date =
            n.date.trimmed().isEmpty() ? workingDate : core::parseDateText(n.date.trimmed());
        if (!date.isValid())
            throw UserError(u"The hotel night \"%1\" is not a date."_s.arg(n.date));
        nights.push_back({date, date, codeOf(n.rooms)});
    }
    // Merging compares a night only with the run before it, so the nights have to be in date order
    // first.
    std::stable_sort(nights.begin(), nights.end(),
                     [](const NightRun &a, const NightRun &b) { return a.from < b.from; });
    std::vector<NightRun> runs;
    for (const NightRun &n : nights) {
        // Nights of 1 and 2 May with 2 rooms and 3 May with 3 rooms give two runs: 1 to 2 May, and
        // 3 May. A date that occurs twice starts a new run, so both room counts are applied.
        if (!runs.empty() && runs.back().rooms == n.rooms && runs.back().to.addDays(1) == n.from)
            runs.back().to = n.to;
        else
            runs.push_back(n);
    }
    return runs;
}

} // namespace

// Moves rooms between Booked and Balance with one update for each run of nights. Booking 2 rooms
// adds 2 to Booked and takes 2 from Balance; with the sign at -1 the same call does the reverse.
void HotelInvUpdation(const Db &db, const TravelInvoiceInput &in, const QDate &workingDate) {
    const int sign = in.folder.booksAllotments() ? 1 : -1;
    // COALESCE lets a NULL count start from zero; without it the sum would stay NULL.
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

// Asks before an allotment is overbooked, and returns the question for the first night that falls
// short. It only reads; the counts are changed later by HotelInvUpdation.
std::optional<SaveRefusal> TravelInvoiceSave::allotmentCheck(const TravelInvoiceInput &in) const {
    if (!in.folder.booksAllotments())
        return std::nullopt;
    static const QString sql =
        u"SELECT HOTE104.Balance FROM HOTE102 INNER JOIN HOTE104 ON HOTE102.RRID = HOTE104.RRID "
        u"WHERE HOTE102.HID = ? AND HOTE102.PRTYCODE = ? AND HOTE102.PID = ? AND "
        u"HOTE104.RBDate = ? AND HOTE104.TYPE = ?"_s;
    for (const int r : allotmentHotelRows(in)) {
        // An accepted row is passed over with all its nights. The numbers are the same 1-based
        // rows that hotelRow carries in the question.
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
            // A night with no allotment row sets no limit, and the update, which uses the same
            // keys, finds no row to change for it either.
            if (!night)
                continue;
            const Money balance = night->money(u"Balance"_s);
            // Taking the last rooms is allowed: 3 rooms against a balance of 3 pass, while against
            // a balance of 2 the question is asked and names 2.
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

// Tests run from the user's right through folder, lines, payment and accounts to the allotments,
// and the first refusal is returned. Nothing returned means the save may go on.
std::optional<SaveRefusal> TravelInvoiceSave::check(const TravelInvoiceInput &in) const {
    const bool refund = in.folder.refund();
    const Db &db = ctx_.company;

    // The save asks again for the right its window was opened with.
    if (auto r = invoiceRightRefusal(ctx_.system, ctx_.userId,
                                     refund ? u"01.12.01.06"_s : u"01.12.01.09"_s))
        return r;

    if (auto r = folderInvoiceRefusal(
            db, ctx_.year,
            folderInvoiceValues(in, 69, u"The folder must be saved before it is invoiced."_s)))
        return r;

    if (std::none_of(in.lines.begin(), in.lines.end(),
                     [](const InvoiceLine &l) { return l.ticked; }))
        return refusal(25, u"Please select the items to invoice."_s);

    for (const InvoiceLine &l : in.lines) {
        if (!l.ticked)
            continue;
        const QVariant account =
            db.scalar(u"SELECT PMNACCODE FROM QEL0004 WHERE PMCODE = ?"_s, {l.productCode()});
        // A product that is not found, a NULL account and a number of zero or less are all refused
        // alike. Ticked lines already invoiced are tested too, since this comes before they are
        // sorted out.
        if (!account.isValid() || account.isNull() || platform::toInteger(account) <= 0) {
            SaveRefusal r = refusal(72, u"Sales account is not set for <<1>>"_s, {l.type});
            r.text += u"\n\nThe product's sales account is set in its record: Modules > Others > "
                      u"Product."_s;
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
    // Without a card store the number of pending card entries is taken as zero.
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

    if (auto r = invoiceAccountsRefusal(db, in.folder.hasBspTicket(), accounts_))
        return r;

    // The allotment question comes last, so it is put to the user only when no other refusal
    // stands in the way. A refund is not asked.
    if (!refund)
        return allotmentCheck(in);
    return std::nullopt;
}

// ---- The save ----

TravelInvoiceResult TravelInvoiceSave::save(const TravelInvoiceInput &in) const {
    // The whole check runs again here, so allotment rows the user agreed to must be in
    // allotmentAccepted, or their question ends the save as an error. Only the refusal's text
    // travels with the exception.
    if (const auto refused = check(in))
        throw UserError(refused->text);
    const Db &db = ctx_.company;
    const core::YearContext &year = ctx_.year;
    const bool refund = in.folder.refund();

    // Amounts are tested before the numbers are drawn, so a refusal here uses none up.
    checkInvoiceAmounts(
        in, [&](const InvoiceLine &l) { return isHandled(l, refund); }, {}, invoiceTotal(in));
    TravelInvoiceResult res;
    // The sell total is also the divisor for the card shares, so it has to be complete before
    // detailOf is first called.
    for (const InvoiceLine &l : in.lines)
        if (isPayable(l, refund)) {
            res.sellTotal += l.sellAmount();
            res.vatTotal += l.vatAmount();
        }
    res.invoiceTotal = invoiceTotal(in);

    const int handled =
        int(std::count_if(in.lines.begin(), in.lines.end(),
                          [&](const InvoiceLine &l) { return isHandled(l, refund); }));
    // The count matters because the order ids and numbers are later read by a line's place among
    // the handled ones.
    InvoiceSaveRun run(ctx_, in, counterOf(refund), handled);
    const Money agentCommission = core::readTypedAmount(in.txtAgentComSum, 2).amount * run.sign;

    // The rows of a handled line, as written below once the numbers are drawn.
    const auto detailOf = [&](const InvoiceLine &l) {
        InvoiceDetailRow detail = run.detailRow(l);
        detail.typeOfInvoice = in.cmbType;
        // Only the lines inside the sell total share the charge, so the shares add up to it.
        if (isPayable(l, refund))
            detail.creditAmount = cardShare(run.creditAmount, l.sellAmount(), res.sellTotal);
        detail.pono = run.pono;
        return detail;
    };
    // Used twice: for the text check with product group 0, and in the write step with the real
    // group. It captures res by reference, so the second call sees the drawn numbers.
    const auto salesLineOf = [&](const InvoiceLine &l, int position, qint64 group) {
        // On a normal invoice a line with comonly "C" or "D", or one the customer paid, is written
        // unpriced as "Commission Sales". On a refund each line keeps its own description and is
        // priced.
        const bool fullLine =
            refund || ((l.comonly.isEmpty() || l.comonly == u"N") && !isCustomerPaid(l.paymode));
        SalesDocumentLineRow line = run.salesLine(res);
        line.pmcode = l.productCode();
        line.priced = fullLine;
        line.rate = l.sellAmount();
        line.taxPer = core::leadingAmount(l.salesVatRate);
        line.taxNo = codeOf(l.taxNo);
        line.slno = position;
        line.description = fullLine ? l.description.trimmed() : u"Commission Sales"_s;
        line.pgrcode = group;
        return line;
    };
    InvoiceTexts texts{run.invoiceRow(res, agentCommission), run.salesHeader(res), {}, {}};
    // The position counts all lines of the input, so with the second of three lines not handled
    // the rows are numbered 1 and 3.
    for (size_t i = 0; i < in.lines.size(); ++i)
        if (isHandled(in.lines[i], refund)) {
            texts.salesLines.push_back(salesLineOf(in.lines[i], int(i) + 1, 0));
            texts.details.emplace_back(int(i) + 1, detailOf(in.lines[i]));
        }
    // Rows are built in full just for this test, so a text that is refused stops the save before
    // numbers are drawn or a row is written.
    checkInvoiceTexts(db, year, refund, texts);

    std::vector<qint64> handledItems;
    for (const InvoiceLine &l : in.lines)
        if (isHandled(l, refund))
            handledItems.push_back(codeOf(l.itemNo));
    FolderInvoiceValues folder =
        folderInvoiceValues(in, 69, u"The folder must be saved before it is invoiced."_s);
    folder.folderNo = run.folderNo;

    // Drawn last before the save, which gives them back when it is refused.
    run.drawNumbers(res);
    core::DocumentSave save = run.newInvoice(res, folder, handledItems);
    // The step works on locals of this method by reference, so it must not be kept and run after
    // save has returned.
    save.write = [&](core::DocumentWork &w) {
        run.takePayment(res);

        insertInvoiceRow(db, run.invoiceRow(res, agentCommission));
        insertBillDetails(db, run.billRow(res));

        HotelInvUpdation(db, in, ctx_.workingDate);

        insertSalesDocumentHeader(db, year, refund, run.salesHeader(res));

        // The folder takes the status, purchase order and profit centre once for the whole save.
        markFolderInvoiced(db, run.folderNo, run.pono, run.pcid);

        const InvoiceSupplierRows supplierRows(db, year, run.supplierValues(res), in.lines);
        // Runs beside the loop index and moves only on handled lines. With the second of three
        // lines not handled, the third has position 3 but takes the order numbers at index 1.
        size_t handledIndex = 0;
        std::vector<qint64> itemNos;
        for (size_t i = 0; i < in.lines.size(); ++i) {
            const InvoiceLine &l = in.lines[i];
            if (!isHandled(l, refund))
                continue;
            const int position = int(i) + 1;
            insertInvoiceDetail(db, detailOf(l));
            insertSalesDocumentLine(
                db, year, refund,
                salesLineOf(l, position, supplierRows.productGroup(l.productCode())));

            // The result goes on to the supplier rows, so this call has to come first for each
            // line.
            const bool bsp = run.raiseBspRow(l, position, true);
            supplierRows.raise(l, position, bsp, res.orderTranIds[handledIndex],
                               res.orderNumbers[handledIndex]);
            itemNos.push_back(codeOf(l.itemNo));
            ++handledIndex;
        }

        InvoiceLedgerInput ledger = run.ledgerFrame(res, accounts_, std::move(itemNos));
        // The ledger gets the unhandled lines too, with flags that tell them apart, whereas the
        // item numbers moved in above are those of handled lines only.
        for (const InvoiceLine &l : in.lines) {
            ledger.voucher.lines.push_back({.handled = isHandled(l, refund),
                                            .payable = isPayable(l, refund),
                                            .taxNo = codeOf(l.taxNo),
                                            .salesAccount = codeOf(l.salesAccount),
                                            .sell = l.sellAmount(),
                                            .vat = l.vatAmount()});
            ledger.cost.lines.push_back(costLineOf(l, l.ticked, l.state));
        }
        run.postLedger(w, ledger, res);
    };
    core::saveDocument(db, year, save);
    // Reached only when the document save has not thrown, so a failed save skips the closing step
    // and returns no result.
    run.finish(res, false);
    return res;
}

} // namespace tarvik::travel::invoicing
