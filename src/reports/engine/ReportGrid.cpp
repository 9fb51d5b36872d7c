/*
 * Holds a report's cells in memory as rows of equal length and offers them to Qt views through a
 * table model. The cell setters go through at(), which adds missing rows but refuses a column
 * outside the grid; reads go through cell(), which falls back to one shared empty cell. Column
 * alignments sit in a vector kept as long as the column count, while the width percentages are a
 * separate list that may be shorter. The model owns its grid and has to announce changes to it, by
 * a reset or by dataChanged().
 */
#include "reports/engine/ReportGrid.h"

#include "core/session/FormatString.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvik::reports::engine {

namespace {
const ReportCell emptyCell{};
} // namespace

// Columns come first so that setRows() makes its rows with the right length.
ReportGrid::ReportGrid(int cols, int rows) {
    setCols(cols);
    setRows(rows);
}

void ReportGrid::setRows(int rows) {
    const size_t n = size_t(std::max(rows, 1));
    // Rows are added one by one as a builder writes past the end: each new row is made in place,
    // without a spare row to copy from.
    if (n <= cells_.size()) {
        cells_.resize(n);
        return;
    }
    while (cells_.size() < n)
        cells_.emplace_back(size_t(cols_));
}

// Keeps each row and alignments_ at exactly cols_ entries, which the indexing in cell(), at() and
// alignment() relies on. Narrowing discards the cells beyond the new count; widening adds blank
// cells and left-aligned columns.
void ReportGrid::setCols(int cols) {
    cols_ = std::max(cols, 0);
    for (auto &row : cells_)
        row.resize(size_t(cols_));
    alignments_.resize(size_t(cols_), Qt::AlignLeft);
}

void ReportGrid::appendRow() {
    cells_.emplace_back(size_t(cols_));
}

void ReportGrid::setFormatString(const QString &format) {
    const auto headings = core::parseFormatString(format);
    // Grows but never narrows: three headings on a seven-column grid fill columns 0 to 2 and leave
    // 3 to 6 as they were. at() would throw for a heading without a column.
    if (int(headings.size()) > cols_)
        setCols(int(headings.size()));
    for (size_t c = 0; c < headings.size(); ++c) {
        at(0, int(c)).text = headings[c].text.trimmed();
        alignments_[c] = headings[c].alignment;
    }
}

// Unlike setFormatString(), this adds no columns: surplus headings are dropped, and columns
// without one keep their text.
void ReportGrid::setHeadings(const QStringList &headings) {
    for (int c = 0; c < headings.size() && c < cols_; ++c)
        at(0, c).text = headings.at(c);
}

Qt::Alignment ReportGrid::alignment(int col) const {
    return col >= 0 && col < cols_ ? alignments_[size_t(col)] : Qt::AlignLeft;
}

void ReportGrid::setAlignment(int col, Qt::Alignment alignment) {
    if (col >= 0 && col < cols_)
        alignments_[size_t(col)] = alignment;
}

const ReportCell &ReportGrid::cell(int row, int col) const {
    if (row < 0 || row >= rows() || col < 0 || col >= cols_)
        return emptyCell;
    return cells_[size_t(row)][size_t(col)];
}

ReportCell &ReportGrid::at(int row, int col) {
    if (row < 0 || col < 0 || col >= cols_)
        throw std::out_of_range("report grid cell outside its columns");
    // Writing to row 5 of a one-row grid makes rows 1 to 5. Columns don't grow here, so the column
    // count has to be set before the cells are written.
    if (row >= rows())
        setRows(row + 1);
    return cells_[size_t(row)][size_t(col)];
}

void ReportGrid::setText(int row, int col, const QString &text) {
    at(row, col).text = text;
}

void ReportGrid::setBold(int row, int col, bool bold) {
    at(row, col).bold = bold;
}

void ReportGrid::setItalic(int row, int col, bool italic) {
    at(row, col).italic = italic;
}

void ReportGrid::setCellAlignment(int row, int col, Qt::Alignment alignment) {
    at(row, col).align = alignment;
}

void ReportGrid::setFore(int row, int col, quint32 rgb) {
    at(row, col).fore = rgb;
}

void ReportGrid::setBack(int row, int col, quint32 rgb) {
    at(row, col).back = rgb;
}

// Clips the column range, so a first of -1 or a last past the end can't make at() throw.
void ReportGrid::setRowBack(int row, int first, int last, quint32 rgb) {
    for (int c = std::max(first, 0); c <= last && c < cols_; ++c)
        setBack(row, c, rgb);
}

// A fresh cell also unsets the optional colours and alignment. Column alignments and width
// percentages are kept.
void ReportGrid::clear() {
    for (auto &row : cells_)
        std::fill(row.begin(), row.end(), ReportCell{});
}

void ReportGrid::styleHeadingRow() {
    for (int c = 0; c < cols_; ++c) {
        at(0, c).bold = true;
        at(0, c).fore = colour::White;
    }
}

void ReportGrid::setWidthPercents(const QList<double> &percents) {
    percents_ = percents;
    // The flag, not the list's size, marks percentages as given: an empty list hides every column
    // instead of restoring the equal shares (25 each for four columns).
    hasPercents_ = true;
}

double ReportGrid::widthPercent(int col) const {
    if (!hasPercents_)
        return cols_ > 0 ? 100.0 / cols_ : 0;
    return col >= 0 && col < percents_.size() ? percents_.at(col) : 0;
}

bool ReportGrid::isHidden(int col) const {
    return widthPercent(col) <= 0;
}

QList<int> ReportGrid::columnWidths(int width) const {
    return columnWidthsOf(*this, width);
}

QString ReportGrid::tabText(int top, int left, int bottom, int right) const {
    return tabTextOf(*this, top, left, bottom, right);
}

QStringList ReportGrid::dump(int cols) const {
    return dumpOf(*this, cols);
}

ReportGridModel::ReportGridModel(QObject *parent) : ReportTable(parent) {}

void ReportGridModel::setGrid(ReportGrid grid) {
    beginResetModel();
    grid_ = std::move(grid);
    endResetModel();
}

void ReportGridModel::setRowBack(int row, int first, int last, quint32 rgb) {
    // The grid's own setRowBack() would add a missing row without the model announcing it, so such
    // a row is refused here.
    if (row < 0 || row >= grid_.rows() || grid_.cols() == 0)
        return;
    last = std::min(last, grid_.cols() - 1);
    grid_.setRowBack(row, first, last, rgb);
    emit dataChanged(index(row, std::max(first, 0)), index(row, last), {Qt::BackgroundRole});
}

QVariant ReportGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const ReportCell &c = grid_.cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return c.text;
    case Qt::FontRole:
        if (c.bold || c.italic) {
            QFont f;
            f.setBold(c.bold);
            f.setItalic(c.italic);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        // Tests whether a colour was set, not its value, so black (0x000000) counts.
        if (c.fore)
            return QColor::fromRgb(QRgb(*c.fore));
        return {};
    case Qt::BackgroundRole:
        if (c.back)
            return QColor::fromRgb(QRgb(*c.back));
        // A cell's own back colour wins over the heading band.
        if (index.row() == 0)
            return QColor::fromRgb(QRgb(colour::HeadingBand));
        return {};
    case Qt::TextAlignmentRole:
        // A cell's own alignment is passed on as it is; vertical centring is added to the column's
        // alignment only.
        if (c.align)
            return int(*c.align);
        return int(grid_.alignment(index.column()) | Qt::AlignVCenter);
    default:
        return {};
    }
}

} // namespace tarvik::reports::engine
