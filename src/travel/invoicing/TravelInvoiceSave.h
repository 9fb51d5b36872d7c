#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Messages.h"
#include "platform/Money.h"
#include "travel/invoicing/InvoiceLine.h"
#include "travel/invoicing/InvoicePayment.h"
#include "travel/invoicing/RollBackUploadFile.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvik::accounts::cashbank {
class ClassCredit;
}
namespace tarvik::travel::folder {
class FolderWindow;
}

namespace tarvik::travel::invoicing {

// The save of the travel invoice window, without widgets:
//
//     TravelInvoiceInput in = ...;                 // the window's values and its folder's
//     if (auto refusal = save.check(in)) ...       // first refusal, nothing written
//     TravelInvoiceResult r = save.save(in);       // numbers first, then one transaction
//
// A credit note (the folder window in refund mode) writes the same documents under the
// SALESREVRNO series with voucher type 11.

enum class RefundMode { Normal, Refund, PartialRefund, Cancellation };

// One row of the folder window's ticket grid GrdAirTickets as the BSP register reads it.
struct TicketGridRow {
    QString passenger;  // 0
    QString ticketNo;   // 1
    QString type;       // 2
    QString supplier;   // 10
    QString iataNo;     // 14
    QString fare;       // 45: cost of the first fare line
    QString totalCost;  // 60
    QString commission; // 62
    QString bsp;        // 64: "1" for a BSP ticket
    QString ticketDate; // 65
    QString validating; // 69
    qint64 slno = 0;    // 99: the serial its priced line carries
};

// One row of the hotel grid GrdHotel, and one night of flxHotelZoom.
struct HotelGridRow {
    QString roomType; // 3
    QString supplier; // 10
    QString hotelId;  // 21
    QString source;   // 37: "Inventory" for a contract allotment
    QString project;  // 39
    qint64 slno = 0;  // 99
};
struct HotelNightRow {
    QString hotelRow; // 0: the GrdHotel row (from 1)
    QString date;     // 3
    QString rooms;    // 4
};

// What the save reads of the folder window.
struct InvoiceFolderContext {
    QString txtFolder;    // the folder shown (the refund folder in refund mode)
    QString txtReCan;     // "R", "PR" or ""
    QString lblReCan;     // "C" with "R" for a cancellation
    QString statusText;   // cmbStatus's text
    QString businessArea; // txtBookedBy(2)
    QString MCID;
    QString temp; // the folder being refunded
    std::vector<TicketGridRow> tickets;
    std::vector<HotelGridRow> hotels;
    std::vector<HotelNightRow> nights;
    QString vsULGDS;                             // the reservation system of the tickets
    std::vector<UploadedTicketFile> ticketFiles; // GrdAirTickets columns 0 and 32

    RefundMode mode() const;
    bool refund() const { return mode() != RefundMode::Normal; }
    // A ticket of the grid is a BSP ticket ("1").
    bool hasBspTicket() const;
    // Allotments are booked (and checked) only for a saved folder invoiced in normal mode.
    bool booksAllotments() const;

    static InvoiceFolderContext fromFolderWindow(const folder::FolderWindow &window);
};

// The values both invoice windows hold at the press of Save.
struct InvoiceWindowValues {
    InvoiceFolderContext folder;
    QString folderNo; // the folder the window loaded (mFolderNo, vsFolderNo)
    int openLines = 0;
    std::vector<InvoiceLine> lines;
    QString txtPartyCode, txtCustomerName, DtpInvDate, txtCostCenter, txtBrID, txtPurchaseOrder,
        txtCreditAmount, txtCreditCardPer, txtAgentComSum, txtAgentVAT, txtAgentTotal, txtAlrPaid,
        txtPayTerms, txtBookedBy, txtModeAmount;
    QString txtAgainst, txtAgainstYearID; // the invoice a credit note refunds
    int cmMode = 0;
    BankFrameValues bank;
};

// The travel invoice window's values at the press of Save.
struct TravelInvoiceInput : InvoiceWindowValues {
    int cmbType = -1;
    // Hotel rows (from 1) whose short allotment the user accepted with Yes to message 80.
    QSet<int> allotmentAccepted;
};

// Where the save runs and with what.
struct TravelInvoiceContext {
    platform::Db company;
    platform::Db system;
    core::YearContext year;
    qint64 userId = 0;
    QDate workingDate;
    bool extCustomer = false;
    QString languageId = QStringLiteral("EN");
    accounts::cashbank::ClassCredit *cards = nullptr; // pending card payment (card mode)
};

// A check that stops the save, as data.
struct SaveRefusal {
    enum class Action { None, OpenPaymentEntry, BankFrame, AllotmentQuestion, DateBox };
    qint64 messageId = 0; // catalogue message; 0 for a fixed text
    QStringList values;   // the message's <<n>> values
    QString text;         // what the box says
    QString focus;        // the control that takes the focus
    int tab = -1;         // SSTab1's tab to show
    platform::Icon icon = platform::Icon::Information;
    bool morvaneTitle = false; // the box's title is "Morvane", not the program's
    Action action = Action::None;
    int hotelRow = 0; // message 80: the hotel row asked about
};

struct TravelInvoiceResult {
    QString invoiceNo;
    qint64 salesTranId = 0;
    qint64 costTranId = 0;
    qint64 grniVoucherNo = 0;
    std::vector<qint64> orderTranIds; // per handled line
    std::vector<qint64> orderNumbers;
    QString poNumbers; // joined with " , "
    platform::Money invoiceTotal;
    platform::Money modeAmount;
    core::OpenItemKey
        paymentItem; // the receipt taken at the save (cash, bank or card); vrno 0: none
    platform::Money sellTotal, vatTotal;
    platform::Money openBalance;     // the invoice's open item after the folder's money
    QString receipt;                 // the folder's payment word
    bool reloadRefundFolder = false; // the refund folder's lines changed
    QStringList filesPutBack;        // reservation files a cancellation returned

    void takeNumbers(InvoiceNumbers &&numbers);
};

// The fixed accounts the checks read from the settings row and tax code 2.
struct InvoiceAccounts {
    qint64 bspExpense = 0, bspExpenseGroup = 0;
    qint64 bspIncome = 0, bspIncomeGroup = 0;
    qint64 grni = 0, grniGroup = 0;
    qint64 agentCommission = 0, agentCommissionGroup = 0;
    qint64 inputVat = 0, inputVatGroup = 0;
};

class TravelInvoiceSave {
public:
    explicit TravelInvoiceSave(TravelInvoiceContext context) : ctx_(std::move(context)) {}

    // The checks in their order; the first refusal, or none. Nothing is written.
    std::optional<SaveRefusal> check(const TravelInvoiceInput &in) const;

    // Checks again, draws the numbers, then writes the payment and the documents in one
    // transaction, in which the folder is checked again after its lock (another clerk may have
    // invoiced it or, for a credit, credited the refund folder meanwhile). A refusal or a failure
    // throws UserError with nothing of the save written; a lost race ConcurrentSaveError.
    TravelInvoiceResult save(const TravelInvoiceInput &in) const;

    // The accounts the last check read.
    const InvoiceAccounts &accounts() const { return accounts_; }

    // Handled: ticked and, in normal mode, not invoiced yet.
    static bool isHandled(const InvoiceLine &line, bool refund);
    // Handled and neither commission-only nor COMONLY "D": enters the sell and VAT totals.
    static bool isPayable(const InvoiceLine &line, bool refund);
    static bool isCommissionOnly(const InvoiceLine &line);
    // Sell + VAT + card charge - agent total, over the payable lines.
    static platform::Money invoiceTotal(const TravelInvoiceInput &in);
    // The line's share of the card charge, to two decimals; 0 when the sell total is 0.
    static platform::Money cardShare(const platform::Money &charge, const platform::Money &sell,
                                     const platform::Money &sellTotal);
    // The ticket grid row of a "Ticket" line at list position `position` (from 1): the row with
    // the line's serial, or the row at its position when the line has none.
    static const TicketGridRow *ticketRow(const InvoiceLine &line, int position,
                                          const std::vector<TicketGridRow> &tickets);

private:
    std::optional<SaveRefusal> allotmentCheck(const TravelInvoiceInput &in) const;
    SaveRefusal refusal(qint64 id, const QString &fallback, const QStringList &values = {}) const;

    TravelInvoiceContext ctx_;
    mutable InvoiceAccounts accounts_;
};

// The hotel rows whose allotment this document moves: "Inventory" rows with a supplier whose
// priced line is handled here, paired by serial (by order among the hotel lines without one).
std::vector<int> allotmentHotelRows(const TravelInvoiceInput &in);

// Books (or gives back) the allotment nights of those rows: one statement per run of
// consecutive nights with the same rooms.
void HotelInvUpdation(const platform::Db &db, const TravelInvoiceInput &in,
                      const QDate &workingDate);

} // namespace tarvik::travel::invoicing
