#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tarvik::travel::invoicing {

// The cost voucher (type 63) of a travel or package invoice, one for both saves:
//
//     if (CostVoucher::BSPUndo(tickets)) ...           // the save asks for the BSP accounts
//     CostVoucher::PO13(db, year, input);               // inside the save's transaction
//
// Normal direction, per handled line at list position i (refunds swap every side):
//   cost line       purchase account of the product (BSP ticket: BSP expense) Dr net cost, SLNO i+1
//   commission line GRNI Dr, commission account (BSP ticket: BSP income) Cr, both SLNO i
//   closing line    GRNI Cr the sum of the net costs, SLNO count+1, when that sum is not 0
// A handled line is ticked and not invoiced yet (every ticked line on a refund). A commission
// line has COMONLY "C" or is paid by the customer to the supplier; a COMONLY "D" line posts
// nothing; every other line is a cost line.

// One line of the invoice window's line list as the voucher reads it; the column numbers are the
// travel invoice window's (the package window's in brackets).
struct CostLine {
    bool ticked = false;
    QString invoiced;           // 8: "Y" when invoiced before
    QString type;               // the item text: "Ticket" for an air ticket
    platform::Money buy;        // 2: cost, VAT included when the purchase VAT code carries VAT
    platform::Money commission; // 3
    qint64 pmcode = 0;          // 9
    QString comonly;            // 14 (16)
    QString paymode;            // 15 (17)
    qint64 buyTaxNo = 0;        // 16 (18)
    platform::Money buyTaxRate; // 17 (19), per cent
    qint64 slno = 0;            // the priced line's SLNO: for a ticket, its ticket row's
};

// One row of the folder window's ticket grid GrdAirTickets: the BSP flag (column 64) and the
// row's SLNO (column 99).
struct TicketRow {
    qint64 bspFlag = 0;
    qint64 slno = 0;
};

struct CostVoucherInput {
    QDate invoiceDate;                     // DtpInvDate
    QString folderNo;                      // vsFolderNo
    qint64 grniVoucherNo = 0;              // vvGRNINo: the voucher number, from GRNI
    qint64 costTranId = 0;                 // vlCostTranID: the save's second TRANID
    bool refund = false;                   // the folder window's txtReCan is "R" or "PR"
    QString brid;                          // txtBrID
    QString pcid;                          // txtCostCenter
    QString baid;                          // the folder's txtBookedBy(2)
    qint64 grniAccount = 0, grniGroup = 0; // vvGRNIAcc, viGRNIGroup
    qint64 bspExpenseAccount = 0, bspExpenseGroup = 0; // loaded when BSPUndo is true
    qint64 bspIncomeAccount = 0, bspIncomeGroup = 0;
    std::vector<CostLine> lines;
    std::vector<TicketRow> tickets;
};

class CostVoucher {
public:
    // True when some ticket row carries the BSP flag 1.
    static bool BSPUndo(const std::vector<TicketRow> &tickets);

    // Posts the voucher through core::PostingSession; false when no line posts anything. A
    // product without the purchase or commission account its line needs is refused (UserError),
    // nothing written.
    static bool PO13(const platform::Db &db, const core::YearContext &year,
                     const CostVoucherInput &in);

    // Whether the line at list position `position` (from 1) is a BSP ticket: its ticket row is
    // the one with the line's SLNO, or the row at its position when the line has none.
    static bool isBspTicket(const CostLine &line, int position,
                            const std::vector<TicketRow> &tickets);

    // The buy amount net of its purchase VAT when the code carries VAT (code above 1), to two
    // decimals: buy x 100 / (100 + rate).
    static platform::Money netCost(const CostLine &line);
};

} // namespace tarvik::travel::invoicing
