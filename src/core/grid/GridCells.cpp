/*
 * Keeps the grid's texts and tells attached views what changed. Callers count grid rows, with the
 * heading as 0 and data from 1, while rows_ and the model indexes start at the first data row, so
 * the methods shift by one where the two meet. setCols resizes heading_, alignments_ and the data
 * rows together, and setFormatString relies on that before it fills them. Views read back through
 * data() and headerData(), which both fetch from text().
 */
#include "core/grid/GridCells.h"

#include "core/session/TextFormat.h"

namespace tarvik::core::inline grid {

GridCells::GridCells(QObject *parent) : QAbstractTableModel(parent) {}

// rows counts the heading: setRows(5) with 2 data rows wants 4, so model rows 2 to 3 are added. An
// equal count signals nothing.
void GridCells::setRows(int rows) {
    const int data = std::max(rows, 1) - 1;
    const int now = int(rows_.size());
    if (data > now) {
        beginInsertRows({}, now, data - 1);
        rows_.resize(data, QStringList(cols_, QString()));
        endInsertRows();
    } else if (data < now) {
        // Going from 4 data rows to 1 removes model rows 1 to 3, from the end.
        beginRemoveRows({}, data, now - 1);
        rows_.resize(data);
        endRemoveRows();
    }
}

void GridCells::setCols(int cols) {
    cols = std::max(cols, 0);
    if (cols == cols_)
        return;
    // A reset makes views drop their selection and current index; an unchanged count returns
    // before it.
    beginResetModel();
    cols_ = cols;
    heading_.resize(cols);
    // Just the added columns get this default; existing ones keep their alignment.
    alignments_.resize(cols, Qt::AlignLeft | Qt::AlignVCenter);
    for (QStringList &r : rows_)
        r.resize(cols);
    endResetModel();
}

QString GridCells::text(int row, int col) const {
    if (col < 0 || col >= cols_ || row < 0 || row >= Rows())
        return {};
    return row == 0 ? heading_.at(col) : rows_[row - 1].at(col);
}

void GridCells::setText(int row, int col, const QString &text) {
    if (col < 0 || col >= cols_ || row < 0 || row >= Rows())
        return;
    // The heading is no model row, so its change is announced as header data.
    if (row == 0) {
        heading_[col] = text;
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    if (rows_[row - 1].at(col) == text)
        return;
    rows_[row - 1][col] = text;
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i);
}

// A row outside the grid counts as empty, because text() gives "" there.
bool GridCells::isEmptyRow(int row) const {
    for (int c = 0; c < cols_; ++c)
        if (!text(row, c).isEmpty())
            return false;
    return true;
}

void GridCells::appendRow() {
    insertRowAt(Rows());
}

void GridCells::insertRowAt(int row) {
    // Row 1 inserts before the first data row and Rows() after the last; numbers beyond either end
    // are pulled to it.
    row = std::clamp(row, 1, Rows());
    beginInsertRows({}, row - 1, row - 1);
    rows_.insert(rows_.begin() + (row - 1), QStringList(cols_, QString()));
    endInsertRows();
}

void GridCells::removeRowAt(int row) {
    if (row < 1 || row >= Rows())
        return;
    beginRemoveRows({}, row - 1, row - 1);
    rows_.erase(rows_.begin() + (row - 1));
    endRemoveRows();
}

void GridCells::clearTexts() {
    for (QString &h : heading_)
        h.clear();
    for (QStringList &r : rows_)
        for (QString &t : r)
            t.clear();
    emit headerDataChanged(Qt::Horizontal, 0, std::max(cols_ - 1, 0));
    // Without a data row or column there is no valid index to report.
    if (!rows_.empty() && cols_ > 0)
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, cols_ - 1));
}

void GridCells::setFormatString(const QString &format) {
    // Splitting an empty string still gives one entry, so the empty format is tested on its own to
    // reach 0 columns.
    const QStringList entries = format.split(QLatin1Char('|'));
    setCols(format.isEmpty() ? 0 : int(entries.size()));
    for (int c = 0; c < cols_; ++c) {
        QString entry = entries.at(c);
        Qt::Alignment align = Qt::AlignLeft;
        if (entry.startsWith(QLatin1Char('>')))
            align = Qt::AlignRight;
        else if (entry.startsWith(QLatin1Char('^')))
            align = Qt::AlignHCenter;
        // One leading mark is taken off: ">Amount" gives a right-aligned "Amount".
        if (entry.startsWith(QLatin1Char('<')) || entry.startsWith(QLatin1Char('>')) ||
            entry.startsWith(QLatin1Char('^')))
            entry.remove(0, 1);
        heading_[c] = entry.trimmed();
        alignments_[c] = align | Qt::AlignVCenter;
    }
    emit headerDataChanged(Qt::Horizontal, 0, std::max(cols_ - 1, 0));
}

Qt::Alignment GridCells::alignment(int col) const {
    return col >= 0 && col < cols_ ? alignments_[col] : (Qt::AlignLeft | Qt::AlignVCenter);
}

void GridCells::setAlignment(int col, Qt::Alignment alignment) {
    if (col < 0 || col >= cols_)
        return;
    alignments_[col] = alignment;
    if (!rows_.empty())
        emit dataChanged(index(0, col), index(int(rows_.size()) - 1, col));
}

int GridCells::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int GridCells::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : cols_;
}

QVariant GridCells::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        // Formatting happens on the way out, so text() and the stored cell keep what was written.
        const QString t = text(index.row() + 1, index.column());
        return isAmountColumn(index.column()) ? amountShown(t) : t;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(index.column()));
    return {};
}

void GridCells::setAmountColumns(const QList<int> &columns) {
    amountColumns_ = columns;
    if (!rows_.empty() && cols_ > 0)
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, cols_ - 1));
}

bool GridCells::setData(const QModelIndex &index, const QVariant &value, int role) {
    // setText gives no result, so the range is tested here to be able to answer false.
    if (!index.isValid() || (role != Qt::EditRole && role != Qt::DisplayRole) ||
        index.column() >= cols_ || index.row() + 1 >= Rows())
        return false;
    setText(index.row() + 1, index.column(), value.toString());
    return true;
}

QVariant GridCells::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return text(0, section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(section));
    return {};
}

} // namespace tarvik::core::inline grid
