#pragma once

#include "core/grid/STDGRID.h"
#include "platform/Money.h"

#include <QString>
#include <optional>

namespace tarvik::travel::supplier {

// The reconciliation window without widgets: a grid of register lines with a mark column
// (GrdCard), a grid of extra nominal lines (GrdCardOther), the sums (Assigned, Difference) and the
// search. The BSP bill, the commission claim and the card-terminal settlement each give their own
// ticket-grid layout; the forms (forms/ReconcileForm) show it, and a test drives it alone.
//
//     ReconcileWindow w(bspLayout());
//     w.ClearGrid();
//     w.growCardRows(20);                       // a listing of 20 lines
//     w.setMark(1, true);
//     ReconcileWindow::Sums s = w.fnCalculateSumOther(reportBalance);

// Where the kinds' ticket grids keep what the window reads.
struct ReconcileLayout {
    QString cardFormat;
    int cardColumns = 0;
    int markColumn = 0;
    int folderColumn = 1;
    int dateColumn = 2;
    int ticketColumn = 3;
    int poColumn = -1;
    int payableColumn = -1;
    int typeColumn = -1;
    // Rows (heading included) a fresh grid has; the row from which a listing adds one a line.
    int initialRows = 14;
    int growFromRow = 12;
    // Whether empty rows take lines typed by hand (the BSP bill); otherwise every line is listed.
    bool typedLines = true;
};

// Columns of the extra-lines grid.
namespace OtherCol {
enum : int { Code = 0, Name = 1, Narration = 2, Debit = 3, Credit = 4, Group = 5, Account = 6 };
}

class ReconcileWindow {
public:
    explicit ReconcileWindow(ReconcileLayout layout);
    ReconcileWindow(const ReconcileWindow &) = delete;
    ReconcileWindow &operator=(const ReconcileWindow &) = delete;

    const ReconcileLayout layout;
    core::STDGRID GrdCard;
    core::STDGRID GrdCardOther;
    QString statusTag; // TxtSELC's tag: "" not stored, "H" held, "R" reconciled
    bool mBillLoaded = false;
    int mEnterAsTab = 1;
    platform::Money mSumPO, mSumPayable;

    struct Sums {
        platform::Money payable, debit, credit, assigned, difference;
    };

    // Both grids emptied (their row counts stay) with their headings.
    void ClearGrid();
    // A listing of `lines` lines written from row 1: a row added for each line from growFromRow.
    void growCardRows(int lines);
    void growOtherRows(int lines);

    bool reconciled() const { return statusTag == QLatin1String("R"); }
    // A line typed by hand (or a row still empty), open for typing while the bill is not
    // reconciled.
    bool isFreeLine(int row) const;
    bool isMarked(int row) const;
    // A line without date and with Payable 0 takes no mark.
    bool canMark(int row) const;
    // Marks ("H") or clears a line; false when the line refused the mark.
    bool setMark(int row, bool on);
    // A marked register line on a bill not reconciled: its Payable may be changed.
    bool payableEditable(int row) const;

    // Totals of the marked lines and the extra lines, Assigned and Difference.
    Sums fnCalculateSumOther(const platform::Money &reportBalance) const;
    // Payable of the marked lines; sets mSumPO and mSumPayable.
    platform::Money fnSelectedSum();

    // A typed value written back into a free line's cell, formatted as the column shows it; a
    // refusal message when the cell may not be left so.
    std::optional<QString> leaveCardCell(int row, int col, const QString &text);
    // An extra line's cell; a Debit clears the Credit and the reverse.
    void leaveOtherCell(int row, int col, const QString &text);

    // The first row from `fromRow` whose cell in `column` begins with `text`; none past the end.
    std::optional<int> search(int column, const QString &text, int fromRow) const;

    // An amount cell as the sums read it: its number, 0 for text that is none.
    static platform::Money amount(const QString &text);
};

// The BSP bill's ticket grid.
namespace CardCol {
enum : int {
    Mark = 0,
    Folder = 1,
    Date = 2,
    Ticket = 3,
    Fare = 4,
    Taxes = 5,
    Comm = 6,
    CC = 7,
    PO = 8,
    Payable = 9,
    Type = 10,
    Passenger = 11,
    Party = 12,
    Branch = 13,
    ProfitCentre = 14,
    Count = 15,
};
}
ReconcileLayout bspLayout();

} // namespace tarvik::travel::supplier
