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

// A Null, blank or zero setting counts as missing.
bool missing(const platform::Row &r, const QString &column) {
    const QVariant v = r.value(column);
    if (v.isNull())
        return true;
    const QString t = v.toString().trimmed();
    return t.isEmpty() || t == u"0";
}

QString counterOf(bool refund) {
    return refund ? u"SALESREVRNO"_s : u"SALESVRNO"_s;
}

qint64 nextNumber(const Db &db, const core::YearContext &year, const QString &counter) {
    const std::optional<qint64> n = core::GetNextNumber(db, year, counter);
    if (!n)
        throw UserError(u"The number series %1 of year %2 is missing."_s.arg(counter, year.yearId));
    return *n;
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
    SaveRefusal r;
    r.messageId = id;
    r.values = values;
    r.text = core::catalogueText(id, fallback, values.value(0), values.value(1));
    return r;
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
    const auto rights = core::evaluateUserRights(ctx_.system, ctx_.userId,
                                                 refund ? u"01.12.01.06"_s : u"01.12.01.09"_s);
    if (!rights.allowed || rights.noEdit) {
        SaveRefusal r;
        r.text = u"Permission Denied!"_s;
        return r;
    }

    const QString status =
        folder::folderStatusWord(folder::GetFolderStatus(db, in.folder.txtFolder));
    if (status != u"Saved" && status != u"Invoiced")
        return refusal(69, u"The folder must be saved before it is invoiced."_s);

    if (codeOf(in.txtPartyCode) == 0)
        return refusal(70, u"Please select the customer of the folder."_s);

    const QDate date = core::parseDateText(in.DtpInvDate);
    if (!date.isValid() || date < ctx_.year.start || date > ctx_.year.end) {
        SaveRefusal r;
        r.text = date.isValid() ? u"Date should be within the Financial Year."_s
                                : u"Invalid Date.           "_s;
        r.focus = u"DtpInvDate"_s;
        r.action = SaveRefusal::Action::DateBox;
        return r;
    }

    if (!refund && (in.openLines != 1 || status == u"Invoiced"))
        return refusal(71, u"This item of the folder is already invoiced"_s);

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

    if (const auto pc = db.row(u"SELECT ProfitCentre FROM File"_s)) {
        if (pc->text(u"ProfitCentre"_s).trimmed() == u"1" && in.txtCostCenter.trimmed().isEmpty()) {
            SaveRefusal r = refusal(73, u"Please select the profit centre."_s);
            r.tab = 1;
            return r;
        }
    }

    const auto mode = PaymentMode(in.cmMode);
    if (mode == PaymentMode::Card && (ctx_.cards == nullptr || ctx_.cards->count() == 0)) {
        SaveRefusal r = refusal(74, u"Please enter the card details."_s);
        r.action = SaveRefusal::Action::OpenPaymentEntry;
        return r;
    }
    if ((mode == PaymentMode::Cash || mode == PaymentMode::Bank) &&
        amountOf(in.txtModeAmount).isZero()) {
        SaveRefusal r = refusal(91, u"Please enter the amount paid."_s);
        r.action = SaveRefusal::Action::OpenPaymentEntry;
        return r;
    }
    if (mode == PaymentMode::Bank) {
        if (const auto f =
                checkFrameMode(mode, in.bank, chequesReceivedAccount(db, in.bank.bank))) {
            SaveRefusal r;
            r.text = f->message;
            r.focus = f->focus;
            r.action = SaveRefusal::Action::BankFrame;
            return r;
        }
    }

    if (in.cmbType < 0) {
        SaveRefusal r = refusal(75, u"Please select the ATOL type of the invoice."_s);
        r.focus = u"cmbType"_s;
        return r;
    }

    const auto settings =
        db.row(u"SELECT f.GrniNACCODE, g.NANAME AS GrniNANAME, g.ACGRPCODE AS GrniACGRPCODE, "
               u"f.NACCODE, e.NANAME AS NANAME, e.ACGRPCODE AS BSPEACGRPCODE, f.BSPINACCODE, "
               u"i.NANAME AS BSPINANAME, i.ACGRPCODE AS BSPIACGRPCODE, a.NANAME AS AGTCOMNANAME, "
               u"f.AGTCOMNACODE, a.ACGRPCODE AS AGTCOMACGRPCODE FROM File f "
               u"INNER JOIN QEL0011 a ON a.NACCODE = f.AGTCOMNACODE "
               u"LEFT JOIN QEL0011 g ON g.NACCODE = f.GrniNACCODE "
               u"LEFT JOIN QEL0011 e ON e.NACCODE = f.NACCODE "
               u"LEFT JOIN QEL0011 i ON i.NACCODE = f.BSPINACCODE"_s);
    const auto plain = [&](qint64 id, const QString &fallback) {
        SaveRefusal r = refusal(id, fallback);
        r.icon = platform::Icon::None;
        return r;
    };
    if (!settings)
        return plain(79, u"The invoicing accounts of the settings cannot be read."_s);
    const platform::Row &s = *settings;
    const bool bspTicket = std::any_of(in.folder.tickets.begin(), in.folder.tickets.end(),
                                       [](const TicketGridRow &t) { return codeOf(t.bsp) == 1; });
    if (bspTicket) {
        if (missing(s, u"NACCODE"_s) || missing(s, u"NANAME"_s))
            return plain(76, u"Please set the BSP expense account."_s);
        if (missing(s, u"BSPINACCODE"_s) || missing(s, u"BSPINANAME"_s))
            return plain(77, u"Please set the BSP income account."_s);
        accounts_.bspExpense = s.integer(u"NACCODE"_s);
        accounts_.bspExpenseGroup = s.integer(u"BSPEACGRPCODE"_s);
        accounts_.bspIncome = s.integer(u"BSPINACCODE"_s);
        accounts_.bspIncomeGroup = s.integer(u"BSPIACGRPCODE"_s);
    }
    if (missing(s, u"GrniNACCODE"_s) || missing(s, u"GrniNANAME"_s))
        return plain(78, u"Please set the goods received not invoiced account."_s);
    if (core::GetFileSetting(db, u"ShowAGTCOMONINV"_s).trimmed() == u"1" &&
        (missing(s, u"AGTCOMNANAME"_s) || missing(s, u"AGTCOMNACODE"_s))) {
        SaveRefusal r;
        r.text = u"Set Agent commission account"_s;
        r.icon = platform::Icon::None;
        return r;
    }
    accounts_.grni = s.integer(u"GrniNACCODE"_s);
    accounts_.grniGroup = s.integer(u"GrniACGRPCODE"_s);
    accounts_.agentCommission = s.integer(u"AGTCOMNACODE"_s);
    accounts_.agentCommissionGroup = s.integer(u"AGTCOMACGRPCODE"_s);

    const auto tax = db.row(u"SELECT t.TAXACCCODE_PUR, a.ACGRPCODE, t.TAXACNAME_PUR FROM QEL0012 t "
                            u"INNER JOIN QEL0011 a ON a.NACCODE = t.TAXACCCODE_PUR "
                            u"WHERE t.TAXNO = 2"_s);
    if (!tax || missing(*tax, u"TAXACCCODE_PUR"_s) || missing(*tax, u"TAXACNAME_PUR"_s)) {
        SaveRefusal r;
        r.text = u"Please set INPUT tax"_s;
        r.icon = platform::Icon::None;
        return r;
    }
    accounts_.inputVat = tax->integer(u"TAXACCCODE_PUR"_s);
    accounts_.inputVatGroup = tax->integer(u"ACGRPCODE"_s);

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
    res.salesTranId = nextNumber(db, year, u"TRANID"_s);
    res.invoiceNo = QString::number(nextNumber(db, year, counterOf(refund)));
    res.costTranId = nextNumber(db, year, u"TRANID"_s);
    res.grniVoucherNo = nextNumber(db, year, u"GRNI"_s);
    QStringList poNumbers;
    for (const InvoiceLine &l : in.lines) {
        if (!isHandled(l, refund))
            continue;
        res.orderTranIds.push_back(nextNumber(db, year, u"TRANID"_s));
        res.orderNumbers.push_back(nextNumber(db, year, u"PURCHASEORDERNO"_s));
        poNumbers << QString::number(res.orderNumbers.back());
    }
    res.poNumbers = poNumbers.join(u" , "_s);

    InvoiceReceipt receipt;
    receipt.invoiceNo = res.invoiceNo;
    receipt.folderNo = folderNo;
    receipt.prtycode = codeOf(in.txtPartyCode);
    receipt.invoiceDate = core::parseDateText(in.DtpInvDate);
    receipt.modeAmount = in.txtModeAmount;
    receipt.brid = in.txtBrID;
    receipt.pcid = in.txtCostCenter;
    receipt.baid = in.folder.businessArea;
    receipt.userId = ctx_.userId;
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
    switch (payment) {
    case PaymentMode::Card: {
        const auto entry = ctx_.cards->entry(1);
        res.modeAmount = entry ? amountOf(entry->amount) : Money();
        accounts::cashbank::CardSaveContext card;
        card.accountKindPanel = u"Folder"_s;
        card.folderNo = folderNo;
        card.userId = ctx_.userId;
        ctx_.cards->fnSaveCustomerCardDetails(db, year, res.invoiceNo, folderNo, res.modeAmount,
                                              QString(), QString(), card);
        break;
    }
    case PaymentMode::Cash:
        res.modeAmount = receiptAmount(receipt);
        InvoicePayment::SaveCashDetails(db, year, receipt);
        break;
    case PaymentMode::Bank:
        res.modeAmount = receiptAmount(receipt);
        InvoicePayment::SaveBankDetails(db, year, receipt, in.bank);
        break;
    case PaymentMode::Credit:
        break;
    }

    QString add1, add2, add3;
    const QString parties = ctx_.extCustomer ? u"CQEL0002"_s : u"QEL0002"_s;
    if (const auto p =
            db.row(u"SELECT PRTYADD1, PRTYADD2, PRTYADD3 FROM %1 WHERE PRTYCODE = ?"_s.arg(parties),
                   {party})) {
        add1 = p->text(u"PRTYADD1"_s);
        add2 = p->text(u"PRTYADD2"_s);
        add3 = p->text(u"PRTYADD3"_s);
    }

    const qint64 invoiceNumber = res.invoiceNo.toLongLong();
    const Money agentCom = amountOf(in.txtAgentComSum) * sign;
    const Money agentVat = amountOf(in.txtAgentVAT) * sign;
    db.exec(u"INSERT INTO Invoice (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, NETAMOUNT, BALANCE, "
            u"CREDITAMT, PONO, CCNO, YEARID, BRID, BAID, MCID, AGTCOMSUM, AGTCOMVAT, VRTYPE) "
            u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {invoiceNumber, folderNo, invDate, party, res.invoiceTotal.toVariant(),
             res.invoiceTotal.toVariant(), creditAmount.toVariant(), pono,
             qint64(core::leadingNumber(in.txtCostCenter)), year.yearId, brid,
             in.folder.businessArea, in.folder.MCID, agentCom.toVariant(), agentVat.toVariant(),
             vrtype});
    db.exec(u"INSERT INTO BillDetails (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, NETAMT, SRECURING, "
            u"YEARID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {res.salesTranId, vrtype, res.invoiceNo, invDate, party, res.invoiceTotal.toVariant(),
             res.invoiceTotal.toVariant(), year.yearId});

    HotelInvUpdation(db, in, ctx_.workingDate);

    if (!refund)
        db.exec(
            u"INSERT INTO %1 (TRANID, VRTYPE, BNO, BDATE, PRTYCODE, PRTYNAME, PRTYADD1, "
            u"PRTYADD2, PRTYADD3, MODE, NETAMT, CANCELLED, LUPDATE, UID, LT, SRECURING, "
            u"INVTYPE, FOLDERNO) VALUES (?, 10, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 1, ?)"_s
                .arg(year.table(u"QEL0008SA_"_s)),
            {res.salesTranId, res.invoiceNo, invDate, party, in.txtCustomerName, add1, add2, add3,
             modeText, res.invoiceTotal.toVariant(), ctx_.workingDate, ctx_.userId,
             res.vatTotal.toVariant(), res.invoiceTotal.toVariant(), folderNo});
    else
        db.exec(
            u"INSERT INTO %1 (TRANID, VRTYPE, VRREF, BNO, BDATE, TRANIDRETURN, ORDNO, ORDDATE, "
            u"PRTYCODE, PRTYNAME, PRTYADD1, PRTYADD2, PRTYADD3, MODE, NETAMT, DISCOUNT, "
            u"ROUNDOFF, CANCELLED, BATCHNO, LUPDATE, UID, DISC, REPID) VALUES (?, 11, '', ?, ?, "
            u"0, '', ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?, '', 0)"_s.arg(
                year.table(u"QEL0008SR_"_s)),
            {res.salesTranId, res.invoiceNo, invDate, invDate, party, in.txtCustomerName, add1,
             add2, add3, modeText, res.invoiceTotal.toVariant(), ctx_.workingDate, ctx_.userId});

    // The folder takes the status, purchase order and profit centre once for the whole save.
    db.exec(u"UPDATE FolderMaster SET STATUS = 2, PONO = ?, CCNO = ? WHERE FOLDERNO = ?"_s,
            {pono, pcid, folderNo});
    db.exec(u"UPDATE FolderPriceDetails SET CCNO = ? WHERE FOLDERNO = ?"_s, {pcid, folderNo});

    const QString salesLines = year.table(refund ? u"QEL0009SR_"_s : u"QEL0009SA_"_s);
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
        db.exec(u"INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, ITEMNO, "
                u"PMCODE, DESCRIPTION, BUYAMT, COMMAMT, SELLAMT, VATAMT, PAYABLE, PAIDAMT, "
                u"TYPEOFINV, MODE, PAYM, PACKDES, CREDITPER, CREDITAMT, PONO, YEARID, BOOKEDBY, "
                u"BRID, CCNO, COMONLY, BAID, MCID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                u"?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {invoiceNumber,
                 folderNo,
                 invDate,
                 party,
                 codeOf(l.itemNo),
                 l.productCode(),
                 l.description,
                 (l.buyAmount() * sign).toVariant(),
                 (l.commissionAmount() * sign).toVariant(),
                 (l.sellAmount() * sign).toVariant(),
                 (l.vatAmount() * sign).toVariant(),
                 (l.payableAmount() * sign).toVariant(),
                 (alreadyPaid * sign).toVariant(),
                 in.cmbType,
                 in.cmMode,
                 in.txtPayTerms,
                 amountOf(in.txtCreditCardPer).toVariant(),
                 share.toVariant(),
                 pono,
                 year.yearId,
                 in.txtBookedBy,
                 brid,
                 pcid,
                 isCommissionOnly(l) ? u"C"_s : u"N"_s,
                 in.folder.businessArea,
                 in.folder.MCID});

        const qint64 group = supplierRows.productGroup(l.productCode());
        const bool fullLine =
            refund || ((l.comonly.isEmpty() || l.comonly == u"N") && !isCustomerPaid(l.paymode));
        if (refund)
            db.exec(
                u"INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, FREE, QTY, RATE, DISPER, "
                u"TAXPER, AMT, STREATE, TAXNO, PF, QNTY, SLNO, REPID, DESCRIPTION, PGRCODE, "
                u"CATAG, BNO, BDATE, PRTYCODE, MODE, QTY_CONVERT, BRID, PCID) VALUES (?, 11, "
                u"?, 'NOS', 0, 1, ?, 0, ?, ?, 0, ?, 0, 0, ?, 0, ?, ?, '', ?, ?, ?, ?, 0, ?, ?)"_s
                    .arg(salesLines),
                {res.salesTranId, l.productCode(), l.sellAmount().toVariant(),
                 amountOf(l.salesVatRate).toVariant(), l.sellAmount().toVariant(), codeOf(l.taxNo),
                 position, l.description.trimmed(), group, res.invoiceNo, invDate, party, modeText,
                 brid, pcid});
        else if (fullLine)
            db.exec(u"INSERT INTO %1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, RATE, TAXPER, AMT, "
                    u"TAXNO, SLNO, DESCRIPTION, PGRCODE, BNO, BDATE, PRTYCODE, MODE, BRID, PCID) "
                    u"VALUES (?, 10, ?, 'NOS', 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s.arg(
                        salesLines),
                    {res.salesTranId, l.productCode(), l.sellAmount().toVariant(),
                     amountOf(l.salesVatRate).toVariant(), l.sellAmount().toVariant(),
                     codeOf(l.taxNo), position, l.description.trimmed(), group, res.invoiceNo,
                     invDate, party, modeText, brid, pcid});
        else
            db.exec(u"INSERT INTO %1 (TRANID, VRTYPE, PMCODE, SLNO, DESCRIPTION, PGRCODE, BNO, "
                    u"BDATE, PRTYCODE, MODE, BRID, PCID) VALUES (?, 10, ?, ?, 'Commission Sales', "
                    u"?, ?, ?, ?, ?, ?, ?)"_s.arg(salesLines),
                    {res.salesTranId, l.productCode(), position, group, res.invoiceNo, invDate,
                     party, modeText, brid, pcid});

        // The BSP ticket register.
        const TicketGridRow *ticket = ticketRow(l, position, in.folder.tickets);
        if (ticket && codeOf(ticket->bsp) == 1) {
            const Money fare = amountOf(ticket->fare);
            const Money total = amountOf(ticket->totalCost);
            const Money comm = amountOf(ticket->commission);
            Money po = total;
            if (l.comonly == u"D")
                po = Money();
            else if (l.comonly == u"C")
                po = -comm;
            db.exec(
                u"INSERT INTO QBSP200 (FOLDER, PASSNAME, TKTDTE, TKTNO, FARE, TAX, COMM, PO, "
                u"PAYB, TYPE, IATANO, PRTYCODE, VairlineAIRWAYSCODE, Status, BRID, PCID, TTYPE, "
                u"INVNO, SELC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'GR', ?, ?, ?, 0, "
                u"'')"_s,
                {folderNo, ticket->passenger, core::parseDateText(ticket->ticketDate.trimmed()),
                 ticket->ticketNo, (fare * sign).toVariant(), ((total - fare) * sign).toVariant(),
                 (comm * sign).toVariant(), (po * sign).toVariant(), (po * sign).toVariant(),
                 ticket->type, ticket->iataNo, codeOf(ticket->supplier), codeOf(ticket->validating),
                 brid, pcid, refund ? u"RFN"_s : u"TKT"_s});
        }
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
