#pragma once

#include "platform/Money.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <variant>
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

// A voucher line of a ledger as read. A ledger may hold hundreds of thousands of them, so its
// numbers and amounts stay numbers, written out only when a cell is read, and its texts are
// shared with the other rows that show the same type, day, account or narration.
struct LedgerLine {
    static constexpr int Columns = 15;

    qint64 vrno = 0;
    qint64 tranId = 0;             // 0: none, column 14 shows the number
    platform::Money debit, credit; // as shown, on the ledger's side: zero is an empty cell
    int vrtype = 0;
    bool typed = false; // the type has a name: columns 1 and 13 are shown
    QString typeName, date, account, narration;

    // Columns: 0 Vr.No, 1 type name, 2 date, 3 account, 4 debit, 5 credit, 6 narration,
    // 13 type code, 14 TRANID (or Vr.No).
    QString cell(int col) const;
};

// One row's texts, one a column: given as texts, or a ledger line written out as it is read. A
// line is held apart from the row, so a long book's list of rows stays small as it grows.
class BookCells {
public:
    BookCells() = default;
    // Not explicit: the books build their rows as {kind, list of texts}.
    BookCells(QStringList texts) : cells_(std::move(texts)) {}
    explicit BookCells(LedgerLine line)
        : cells_(std::make_unique<LedgerLine>(std::move(line))) {}
    BookCells(const BookCells &other) { *this = other; }
    BookCells &operator=(const BookCells &other);
    BookCells(BookCells &&) noexcept = default;
    BookCells &operator=(BookCells &&) noexcept = default;
    ~BookCells() = default;

    qsizetype size() const;
    QString at(qsizetype col) const;
    QString operator[](qsizetype col) const { return at(col); }
    // Empty beyond the last column.
    QString value(qsizetype col) const;
    QStringList mid(qsizetype pos, qsizetype length = -1) const;
    QStringList toList() const { return mid(0); }

    // The line, when the row is one; null otherwise.
    LedgerLine *line() { return lineOf(cells_); }
    const LedgerLine *line() const { return lineOf(cells_); }

private:
    using Line = std::unique_ptr<LedgerLine>;
    static LedgerLine *lineOf(const std::variant<QStringList, Line> &cells) {
        const Line *line = std::get_if<Line>(&cells);
        return line ? line->get() : nullptr;
    }
    std::variant<QStringList, Line> cells_;
};

// One grid row below the headings: its kind and its texts.
struct BookRow {
    BookRowKind kind = BookRowKind::Plain;
    BookCells cells;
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
