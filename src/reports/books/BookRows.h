#pragma once

#include "platform/Money.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tarvik::reports::books {

// The kind of a book row, which says how the window draws it; a drill-down reads only its cells.
enum class BookRowKind {
    Heading,      // an account's or party's name
    Opening,      // "Opening Balance"
    Line,         // a voucher line
    Balance,      // a general ledger's "By/To Balance c/d"
    Total,        // "Total"
    PartyBalance, // a party ledger's balance text
    Blank,        // between two accounts
    Plain,        // a row of a register or schedule
};

// One grid row below the headings: its kind and its texts, one a column.
struct BookRow {
    BookRowKind kind = BookRowKind::Plain;
    QStringList cells;
};

// A book as the window shows it: row 0's format string, the period label and the rows.
struct Book {
    QString format;
    QString title;
    QString period;
    std::vector<BookRow> rows;
};

// Colours of the book grids as 0xRRGGBB, besides the engine's own.
namespace bookColour {
inline constexpr quint32 NearBlack = 0x0C0000;   // red 12, green 0, blue 0
inline constexpr quint32 Cyan = 0x00FFFF;        // balances carried and brought down
inline constexpr quint32 Light3D = 0xE3E3E3;     // the system's 3D light
inline constexpr quint32 Highlight3D = 0xF5F5F5; // the system's 3D highlight
} // namespace bookColour

// Amount text of the books: two decimals, no grouping ("0.00").
inline QString amountText(const platform::Money &amount) {
    return amount.toString(2);
}

} // namespace tarvik::reports::books
