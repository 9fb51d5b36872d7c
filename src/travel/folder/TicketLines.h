#pragma once

#include "core/grid/GridCells.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tarvik::travel::folder {

// The ticket frame's pricing lines without a window: the frame's grid flxPrice (lines 1 to 4:
// fare and three taxes; columns Type, Descp, Buy, Comm %, Comm Amt, Sell), where each line sits
// in a ticket row, the row recalculation and the payable step. Amounts are cell texts; every rule
// reads them as the number they begin with and writes "0.00" or a plain decimal.
//
//     initTicketPriceGrid(flxPrice);
//     recalcTicketLine(flxPrice, 1, priceCol::Sell, {.imported = true});
//     const TicketPriceTotals t = pickBuyAmounts(flxPrice, false, defaultCommissionOf);
//
// A zero divisor never stops a step half-way: the quotient is 0 for that line and the step goes on.

namespace ticketPriceCol {
inline constexpr int Type = 0, Descp = 1, Buy = 2, CommPercent = 3, CommAmount = 4, Sell = 5;
}
inline constexpr int kTicketPriceLines = 4;
inline constexpr int kTicketPriceRows = 10;
inline constexpr int kTicketPriceCols = 6;

// The ticket-row column of each cell of line 1..4, and the product its supplier terms are under.
struct TicketPriceLineMap {
    int type, descp, buy, commPercent, commAmount, sell;
    int signColumn; // -1: none (the Sabre sign before the Sell)
    qint64 product;
    const char *name; // "Fare", "Tax1" ...
};
const TicketPriceLineMap &ticketPriceLine(int line);

// Empties the grid, gives it its headings and writes the line names into column 0 of lines 1..4.
void initTicketPriceGrid(core::GridCells &price);

// The totals boxes txtBuyT, txtCommPT, txtCommAT, txtSellT as plain decimals; unset: untouched.
struct TicketPriceTotals {
    std::optional<QString> buy, commPercent, commAmount, sell;
};
// The four sums over lines 1..4.
TicketPriceTotals ticketPriceSums(const core::GridCells &price);

struct TicketPricingMode {
    bool directSale = false; // chkComOnly(0)
    bool bsp = false;        // chkBSP: its lines are not recalculated
    bool imported = false;   // txtUploadNo not empty: priced from the Sell
};
// The row recalculation after a change in column col of line row; returns the four sums.
TicketPriceTotals recalcTicketLine(core::GridCells &price, int row, int col,
                                   const TicketPricingMode &mode);

// The payable step. Imported: Buy = Sell - Comm Amt and Comm % from them, four sums. Typed:
// Buy = Sell x 100 / (100 + k), k the supplier's default commission for the line's product
// (defaultCommission), else line 1's own Comm %; the Sell total stays as it is.
TicketPriceTotals pickBuyAmounts(
    core::GridCells &price, bool imported,
    const std::function<std::optional<platform::Money>(qint64 product)> &defaultCommission);

// The ticket date of a ticket row as the frame shows it: "12MAR" gets its year (the financial
// year, or the next when that month lies before the current one), the empty date 1900 becomes "".
QString openedTicketDate(const QString &stored, int financialYear, const QDate &today);

// A Sabre fare over its equivalent in local currency, "0.00"; "" when the equivalent is 0.
QString sabreExchangeRate(const QString &fare, const QString &equivalent);

// The type texts of column 2's codes 0..3; "" for another value, -1 for another text.
const QStringList &ticketTypeNames();
QString ticketTypeName(const QString &code);
int ticketTypeCode(const QString &name);

// Whether a box's text is a date the frame takes ("dd/MMM/yyyy", "dd/MM/yyyy" or ISO).
bool isTicketDate(const QString &text);

// The reservation-system file a ticket came from, for "View Record": only a bare file name (no
// folder part, no "..") that is an existing regular file inside the system's archive folder, by
// canonical paths. "" otherwise.
QString reservationFilePath(const QString &archiveFolder, const QString &fileName);
// The [File] column holding a reservation system's archive folder; "" for another system.
QString archiveFolderColumn(const QString &gds);

} // namespace tarvik::travel::folder
