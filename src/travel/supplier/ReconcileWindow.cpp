/*
 * Keeps a reconciliation's two grids as cell text and works out how much of a report balance the
 * marked ticket lines and the extra nominal lines cover. The layout given to the constructor tells
 * the shared code which column holds what, a negative index standing for an optional column the
 * grid lacks. Grids are cleared, then grown for a listing, and after that marks and left cells
 * rewrite the text. Both sum methods read the cells afresh, so they have to be called again after
 * a change.
 */
#include "travel/supplier/ReconcileWindow.h"

#include "core/session/AmountField.h"

namespace tarvik::travel::supplier {

using platform::Money;

namespace {

// The two empty titles at the end make room for OtherCol::Group and OtherCol::Account; the sums
// depend on the latter.
const QString otherFormat = QStringLiteral(
    "<Code              |<Account Name                                                  |<Narration"
    "                              |<Debit                           |<Credit                 "
    "      ||");

bool blank(const QString &text) {
    return text.trimmed().isEmpty();
}

} // namespace

ReconcileLayout bspLayout() {
    ReconcileLayout l;
    // Mark, Folder, Date and Ticket keep the struct's defaults 0 to 3, which must stay equal to
    // CardCol's. The format's 15 titles, the last three empty, match CardCol::Count.
    l.cardFormat = QStringLiteral(
        "^Select|<Folder           |<Date                  |<Ticket               |>Fare       "
        "       |>Taxes             |>Comm           |<CC          |>PO          |>Payable      "
        "    |<Type        |Passanger                                 |||");
    l.cardColumns = CardCol::Count;
    l.poColumn = CardCol::PO;
    l.payableColumn = CardCol::Payable;
    l.typeColumn = CardCol::Type;
    return l;
}

Money ReconcileWindow::amount(const QString &text) {
    return core::typedBoxAmount(text, 4).value_or(Money());
}

ReconcileWindow::ReconcileWindow(ReconcileLayout l) : layout(std::move(l)) {
    // Reads the member, since the parameter has been moved from. Formats and row counts are set
    // before ClearGrid, which keeps the counts.
    GrdCard.TheFormatString = layout.cardFormat;
    GrdCard.InitialRows = 0;
    GrdCardOther.TheFormatString = otherFormat;
    GrdCard.cells().setRows(layout.initialRows);
    GrdCardOther.cells().setRows(layout.initialRows);
    ClearGrid();
}

void ReconcileWindow::ClearGrid() {
    GrdCard.Clear();
    GrdCardOther.Clear();
}

void ReconcileWindow::growCardRows(int lines) {
    // With the defaults, 11 lines add nothing and 20 lines add 20 - 12 + 1 = 9 rows, giving 23.
    // The rows are added to the present count, so a second call grows the grid again.
    const int added = std::max(0, lines - layout.growFromRow + 1);
    GrdCard.cells().setRows(GrdCard.Rows() + added);
}

void ReconcileWindow::growOtherRows(int lines) {
    const int added = std::max(0, lines - layout.initialRows + 1);
    GrdCardOther.cells().setRows(GrdCardOther.Rows() + added);
}

bool ReconcileWindow::isFreeLine(int row) const {
    if (row < 1 || reconciled() || !layout.typedLines)
        return false;
    // Type "Other" keeps a typed line open once its folder is filled in; without a Type column the
    // row closes at that point.
    return blank(GrdCard.Grd(row, layout.folderColumn)) ||
           (layout.typeColumn >= 0 &&
            GrdCard.Grd(row, layout.typeColumn).trimmed() == QLatin1String("Other"));
}

bool ReconcileWindow::isMarked(int row) const {
    const QString m = GrdCard.Grd(row, layout.markColumn).trimmed();
    return m == QLatin1String("H") || m == QLatin1String("R");
}

bool ReconcileWindow::canMark(int row) const {
    if (row < 1 || row >= GrdCard.Rows())
        return false;
    // Without a Payable column the date alone decides.
    const bool noPayable =
        layout.payableColumn < 0 || amount(GrdCard.Grd(row, layout.payableColumn)).isZero();
    return !(blank(GrdCard.Grd(row, layout.dateColumn)) && noPayable);
}

bool ReconcileWindow::setMark(int row, bool on) {
    if (!canMark(row))
        return false;
    GrdCard.setGrd(row, layout.markColumn, on ? QStringLiteral("H") : QString());
    return true;
}

bool ReconcileWindow::payableEditable(int row) const {
    return row >= 1 && !reconciled() && layout.payableColumn >= 0 &&
           GrdCard.Grd(row, layout.markColumn).trimmed() == QLatin1String("H") &&
           (layout.typeColumn < 0 ||
            GrdCard.Grd(row, layout.typeColumn).trimmed() != QLatin1String("Other"));
}

ReconcileWindow::Sums ReconcileWindow::fnCalculateSumOther(const Money &reportBalance) const {
    Sums s;
    for (int r = 1; r < GrdCard.Rows(); ++r)
        if (isMarked(r) && layout.payableColumn >= 0)
            s.payable += amount(GrdCard.Grd(r, layout.payableColumn));
    // An extra line counts once its Account cell is above zero, whatever its Debit and Credit
    // hold.
    for (int r = 1; r < GrdCardOther.Rows(); ++r)
        if (amount(GrdCardOther.Grd(r, OtherCol::Account)) > Money()) {
            s.debit += amount(GrdCardOther.Grd(r, OtherCol::Debit));
            s.credit += amount(GrdCardOther.Grd(r, OtherCol::Credit));
        }
    // Payable 100, debit 20 and credit 5 assign 115; a report balance of 120 leaves a difference
    // of 5.
    s.assigned = s.payable + (s.debit - s.credit);
    s.difference = reportBalance - s.assigned;
    return s;
}

Money ReconcileWindow::fnSelectedSum() {
    // Reset first, so repeated calls do not add up.
    mSumPO = Money();
    mSumPayable = Money();
    for (int r = 1; r < GrdCard.Rows(); ++r)
        if (isMarked(r)) {
            if (layout.poColumn >= 0)
                mSumPO += amount(GrdCard.Grd(r, layout.poColumn));
            if (layout.payableColumn >= 0)
                mSumPayable += amount(GrdCard.Grd(r, layout.payableColumn));
        }
    return mSumPayable;
}

std::optional<QString> ReconcileWindow::leaveCardCell(int row, int col, const QString &text) {
    // Tested before isFreeLine, because a marked register line is not free yet may have its
    // Payable changed. An edit that is not allowed is dropped without a message, so nullopt does
    // not prove that the text was stored.
    if (col == layout.payableColumn) {
        if (payableEditable(row))
            GrdCard.setGrd(row, col, amount(text).toString(2));
        return std::nullopt;
    }
    if (!isFreeLine(row))
        return std::nullopt;
    if (col == layout.ticketColumn && blank(text))
        return QStringLiteral("Please enter Ticket No!");
    if (col == layout.poColumn) {
        const QString value = amount(text).toString(2);
        GrdCard.setGrd(row, col, value);
        GrdCard.setGrd(row, layout.payableColumn, value); // a typed line's Payable follows PO
        return std::nullopt;
    }
    if (col == CardCol::Fare || col == CardCol::Taxes || col == CardCol::Comm) {
        GrdCard.setGrd(row, col, amount(text).toString(2));
        return std::nullopt;
    }
    GrdCard.setGrd(row, col, text);
    if (col == layout.folderColumn && !blank(text)) {
        if (layout.typeColumn >= 0)
            GrdCard.setGrd(row, layout.typeColumn, QStringLiteral("Other"));
        // Written directly rather than through setMark, which would refuse a new line that has
        // neither date nor Payable yet.
        GrdCard.setGrd(row, layout.markColumn, QStringLiteral("H"));
    }
    return std::nullopt;
}

void ReconcileWindow::leaveOtherCell(int row, int col, const QString &text) {
    if (row < 1)
        return;
    if (col == OtherCol::Debit || col == OtherCol::Credit) {
        const Money value = amount(text);
        GrdCardOther.setGrd(row, col, value.toString(2));
        // A zero leaves the other side alone, so passing through an empty Debit does not wipe a
        // Credit already typed.
        if (!value.isZero())
            GrdCardOther.setGrd(row, col == OtherCol::Debit ? OtherCol::Credit : OtherCol::Debit,
                                QStringLiteral("0.00"));
        return;
    }
    GrdCardOther.setGrd(row, col, text);
}

std::optional<int> ReconcileWindow::search(int column, const QString &text, int fromRow) const {
    if (column < 0 || column >= GrdCard.Cols())
        return std::nullopt;
    // Starts below the heading row. The match is case-sensitive, and an empty text matches the
    // first row looked at; passing the found row plus one finds the next hit.
    for (int r = std::max(1, fromRow); r < GrdCard.Rows(); ++r)
        if (GrdCard.Grd(r, column).startsWith(text))
            return r;
    return std::nullopt;
}

} // namespace tarvik::travel::supplier
