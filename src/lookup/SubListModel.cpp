/*
 * Serves a lookup list to a Qt view: the text rows live in the shared table model, and this class
 * adds headings, the search marker and one highlighted line. Display text falls through to the
 * base model, while colours, alignment and headings are answered here from the three fields. Rows
 * can arrive whole, as a first block with a reader, or through a keyed reader, and each of these
 * ways drops the highlight first. The setters emit change signals so that attached views repaint.
 */
#include "lookup/SubListModel.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace tarvik::lookup {

SubListModel::SubListModel(QObject *parent) : TextTableModel(parent) {
    setSortRule(SortRule::NumbersFirst);
}

QVariant SubListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    // The last column is the key column: with 7 columns, a highlighted row is coloured in columns
    // 0 to 5 and stays white in column 6.
    case Qt::BackgroundRole:
        // The key column keeps its colour.
        if (index.row() == highlight_ && index.column() < columnCount() - 1)
            return HighlightColour;
        return QColor(Qt::white);
    case Qt::TextAlignmentRole:
        // There may be fewer headings than columns; a column without one is aligned left.
        if (index.column() < int(headings_.size()))
            return int(headings_[size_t(index.column())].alignment | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return TextTableModel::data(index, role);
    }
}

QVariant SubListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return shownHeading(section);
    case Qt::FontRole:
        if (section <= 1) {
            QFont f = QApplication::font();
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::BackgroundRole:
        if (section <= 1)
            return QApplication::palette().color(QPalette::Button);
        return {};
    default:
        return {};
    }
}

QString SubListModel::headingText(int column) const {
    if (column < 0 || column >= int(headings_.size()))
        return {};
    QString t = headings_[size_t(column)].text;
    // Carets go before the trim, so "Name ^" gives "Name" without the space that stood before the
    // caret.
    t.remove(u'^');
    return t.trimmed();
}

QString SubListModel::shownHeading(int column) const {
    // The marker goes onto the cleaned text, so a heading that already carries a caret does not
    // show two.
    if (column == markerColumn_)
        return headingText(column) + Marker;
    return column < int(headings_.size()) ? headings_[size_t(column)].text : QString();
}

void SubListModel::setHeadings(const std::vector<Heading> &headings) {
    headings_ = headings;
    // Without columns the last section would be -1, which is no range to signal.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void SubListModel::setMarkerColumn(int column) {
    markerColumn_ = column;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void SubListModel::setHighlightRow(int row) {
    // Both the old and the new line need a repaint. The old number is checked against the present
    // row count, and a row outside the list, such as -1, only takes the highlight away.
    const int old = highlight_;
    highlight_ = row;
    if (old >= 0 && old < rowCount())
        emit dataChanged(index(old, 0), index(old, columnCount() - 1), {Qt::BackgroundRole});
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::BackgroundRole});
}

void SubListModel::setLines(int columns, std::vector<QString> cells) {
    highlight_ = -1;
    setRows(columns, std::move(cells));
}

void SubListModel::setFirstLines(int columns, std::vector<QString> first, bool more, ReadLines read,
                                 CountRows count, Failed failed) {
    highlight_ = -1;
    // The shared model's reader also takes a vector of numbers per block; these lists have none,
    // so the adapter leaves it untouched and passes only the texts on.
    setFirstRows(
        columns, {std::move(first), {}, more},
        [read = std::move(read)](int skip, int limit, std::vector<QString> &cells,
                                 std::vector<quint32> &) { return read(skip, limit, cells); },
        std::move(count), std::move(failed));
}

void SubListModel::setKeyedLines(int columns, std::shared_ptr<core::KeyedRows> reader,
                                 core::KeyedRows::Block first, Failed failed) {
    highlight_ = -1;
    setKeyedRows(columns, std::move(reader), std::move(first), std::move(failed));
}

void SubListModel::clear(int columns) {
    // Headings and the marker column stay as they were; only the lines and the highlight go.
    setLines(columns, {});
}

} // namespace tarvik::lookup
