#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <optional>

namespace tarvik::reports::travel {

// One tab of the ATOL variation return: the category it covers (its position in the invoice's
// ATOL category list) and the names of its controls.
struct AtolTab {
    int category;
    const char *caption;
    const char *grid;
    const char *editor;
    const char *currentLabel;
    const char *newLabel;
};
// Fully Bonded, Scheduled Bonded, Agency, ATOL-ATOL, in tab order.
const std::array<AtolTab, 4> &atolTabs();

// First and last day of quarter q (1 to 4) of the calendar year `year`.
QDate atolQuarterStart(int year, int quarter);
QDate atolQuarterEnd(int year, int quarter);

// The 14 x 6 text grid of one category: row labels in column 0, the quarters in 1 to 4, totals
// in 5. Cells are read by the number they begin with; an empty cell counts 0.
class AtolGrid {
public:
    static constexpr int Rows = 14;
    static constexpr int Cols = 6;
    enum Row {
        From = 1,
        To = 2,
        Current = 3,
        Change = 4,
        New = 5,
        Actual = 6,
        Percent = 7,
        Passengers = 8,
        PassCurrent = 9,
        PassChange = 10,
        PassNew = 11,
        PassActual = 12,
        PassPercent = 13
    };

    AtolGrid() { InitGrid(); }
    // Empties every cell and writes the headings, row labels and quarter dates.
    void InitGrid();

    QString cell(int row, int col) const { return cells_[row][col]; }
    void setCell(int row, int col, const QString &text) { cells_[row][col] = text; }
    platform::Money number(int row, int col) const;

    static bool isEditable(int row, int col);
    // Bold, grey rows: the dates and the passengers' heading.
    static bool isHeadingRow(int row) { return row == From || row == To || row == Passengers; }

    // The averages per passenger; a label keeps its caption when its divisor is 0 (no value).
    struct Averages {
        std::optional<QString> current;
        std::optional<QString> next;
    };
    // After an edit of (row, col): that column's new requirement and percentage, the edited
    // row's total, the totals of the computed rows, and the averages.
    Averages RecalculateAtolGrid(int row, int col);

    // The editor's value written back: 0 or nothing leaves the cell empty.
    void writeBack(int row, int col, const QString &editorText);
    // The actual turnover and passengers of quarter q (1 to 4).
    void setActuals(int quarter, platform::Money turnover, qint64 passengers);

    // Where Enter takes the editor from an editable cell: right along the quarters, then to the
    // first quarter of the next row (the passengers after the turnover change).
    static std::pair<int, int> enterMove(int row, int col);

private:
    std::array<std::array<QString, Cols>, Rows> cells_;
};

// "00.00": at least two digits before the point.
QString atolPercentText(platform::Money value);
// A number as plain decimal text, blank when zero (sums and totals).
QString atolPlainText(platform::Money value, bool blankWhenZero);

struct AtolQuarterActual {
    platform::Money turnover;
    qint64 passengers = 0;
};
using AtolActuals = std::map<int, std::array<AtolQuarterActual, 4>>;

// Actual turnover and passengers of the four categories in the four quarters of the calendar
// year `year`, from the invoice lines of folders dated in each quarter (every line status,
// refunds negative; every folder status). A folder's passengers count once per category, and
// not again on its refund or cancellation copy. Read from the running rows by folder month and
// category that the saves keep (core AtolTotals), so the cost does not grow with the year.
AtolActuals atolQuarterActuals(const platform::Db &db, int year);

struct AtolHeader {
    qint64 version = 0;
    QString licenceHolder;
    platform::Money atol;
    platform::Money value;
    QDate expiryDate;
    QString reason;
};

// One version of the return: its header and the 16 rows of its four grids.
class AtolReturnStore {
public:
    static std::optional<AtolHeader> loadHeader(const platform::Db &db, qint64 version);
    // Fills the quarters the version holds for the category (in quarter order); columns without
    // a stored row keep what they show.
    static void loadGrid(const platform::Db &db, qint64 version, int category, AtolGrid &grid);
    // Replaces the version (header and 16 rows) in one transaction; quarters of `year`.
    static void save(const platform::Db &db, int year, const AtolHeader &header,
                     const std::array<const AtolGrid *, 4> &grids);
};

} // namespace tarvik::reports::travel
