#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "travel/supplier/TicketGridLine.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::travel::supplier {

// Agency debit and credit memos (ADM, ACM): lines of the folder's ticket grid without a
// passenger, each saved as a folder ticket row, an invoice line "ADM-"/"ACM-" + its document
// number, a BSP register line and a cost voucher (type 63) between the BSP expense and the GRNI
// account.
//
//     MemoOutcome o = AgencyMemos::Save(db, year, folder, entry, memoLines, currentRow);
//     // o.messages to show; o.done: write o.lines back into the grid and close
//
// Save writes the frame into the current line and rewrites every memo of the folder from the
// grid in one transaction: each keeps its GRNI number (column 73) and gets a new TRANID, both
// drawn before the transaction. A memo whose register line is on a BSP bill keeps that line as
// it stands. Save and Delete refuse a line on a held or reconciled bill, and a folder the user
// may not edit; a refusal writes nothing.

// Grid columns of a memo line.
namespace memoCol {
inline constexpr int Pax = 0, DocNo = 1, TicketType = 2, Payable = 6, SupplierName = 7,
                     SupplierCode = 10, Iata = 14, Fare = 19, Tax = 22, SellTotal = 30,
                     SupplierShown = 31, Buy = 45, Rate = 46, Commission = 47, BuyTax = 49,
                     BuyTotal = 60, RateTotal = 61, CommissionTotal = 62, Bsp = 64, Issued = 65,
                     CommissionOnly = 66, Remarks = 68, Airline = 69, Type = 71, Mode = 72,
                     Grni = 73;
}

// "ADM" or "ACM" in column 71.
bool isMemoLine(const TicketGridLine &line);

// What the folder window hands over.
struct MemoFolder {
    QString folderNo;
    qint64 partyCode = 0;         // txtPartyCode
    QString bookedBy;             // txtBookedBy(0)
    QString branch, profitCentre; // txtBookedBy(1), txtCC
    bool editable = true;         // false while the folder is "No Edit"
};

// The frame's boxes; an amount box left empty is none.
struct MemoEntry {
    QString type = QStringLiteral("ADM");  // CmbAType
    QString docNo;                         // txtADocno
    QDate issued;                          // DtpAIDate
    QString mode = QStringLiteral("Cash"); // cmbAMode
    std::optional<platform::Money> fare, tax, rate, commission, payable;
    QString remarks;
};

// The frame's sums: commission = fare × rate / 100, Payable = fare + tax − commission (to cents).
platform::Money memoCommission(platform::Money fare, platform::Money rate);
platform::Money memoPayable(platform::Money fare, platform::Money tax, platform::Money commission);

struct MemoMessage {
    QString text;
    bool information = true; // the information icon; false: none
};

struct MemoOutcome {
    bool done = false;
    std::vector<MemoMessage> messages;
    std::vector<TicketGridLine> lines; // Save: the memo lines as written, for the grid
};

namespace AgencyMemos {
// lines: the grid's lines that hold a memo, and the current line (row currentRow) whatever it
// holds; every other line is left alone.
MemoOutcome Save(const platform::Db &db, const core::YearContext &year, const MemoFolder &folder,
                 const MemoEntry &entry, std::vector<TicketGridLine> lines, int currentRow);
// Removes the memo of the line from the books; the caller takes the line out of the grid.
MemoOutcome Delete(const platform::Db &db, const core::YearContext &year, const MemoFolder &folder,
                   const TicketGridLine &line);
} // namespace AgencyMemos

} // namespace tarvik::travel::supplier
