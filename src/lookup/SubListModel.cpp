#include "lookup/SubListModel.h"

#include "platform/Db.h"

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
    case Qt::BackgroundRole:
        // The key column keeps its colour.
        if (index.row() == highlight_ && index.column() < columnCount() - 1)
            return HighlightColour;
        return QColor(Qt::white);
    case Qt::TextAlignmentRole:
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

void SubListModel::sort(int column, Qt::SortOrder order) {
    fetchThrough(-1);
    TextTableModel::sort(column, order);
}

QString SubListModel::headingText(int column) const {
    if (column < 0 || column >= int(headings_.size()))
        return {};
    QString t = headings_[size_t(column)].text;
    t.remove(u'^');
    return t.trimmed();
}

QString SubListModel::shownHeading(int column) const {
    if (column == markerColumn_)
        return headingText(column) + Marker;
    return column < int(headings_.size()) ? headings_[size_t(column)].text : QString();
}

void SubListModel::setHeadings(const std::vector<Heading> &headings) {
    headings_ = headings;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void SubListModel::setMarkerColumn(int column) {
    markerColumn_ = column;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void SubListModel::setHighlightRow(int row) {
    const int old = highlight_;
    highlight_ = row;
    if (old >= 0 && old < rowCount())
        emit dataChanged(index(old, 0), index(old, columnCount() - 1), {Qt::BackgroundRole});
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::BackgroundRole});
}

void SubListModel::setLines(int columns, std::vector<QString> cells) {
    stopReading();
    highlight_ = -1;
    setRows(columns, std::move(cells));
}

void SubListModel::setFirstLines(int columns, Block first, ReadLines read, CountLines count,
                                 Failed failed) {
    setLines(columns, std::move(first.cells));
    if (!first.more)
        return;
    read_ = std::move(read);
    count_ = std::move(count);
    failed_ = std::move(failed);
}

void SubListModel::stopReading() {
    read_ = nullptr;
    count_ = nullptr;
    failed_ = nullptr;
    counted_ = -1;
}

int SubListModel::totalLines() const {
    if (!read_)
        return rowCount();
    if (counted_ < 0) {
        try {
            counted_ = count_();
        } catch (const platform::DbError &) {
            return rowCount(); // the next read tells the failure
        }
    }
    return qMax(counted_, rowCount());
}

bool SubListModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && bool(read_);
}

void SubListModel::fetchMore(const QModelIndex &parent) {
    // Blocks double, so stepping over the lines already read costs no more than reading them.
    if (!parent.isValid() && read_)
        readMore(qMax(rowCount(), FirstBlock));
}

void SubListModel::fetchThrough(int row) {
    if (read_ && (row < 0 || row >= rowCount()))
        readMore(row < 0 ? -1 : qMax(row + 1 - rowCount(), rowCount()));
}

void SubListModel::readMore(int limit) {
    const int have = rowCount();
    const int columns = columnCount();
    // The run starts at the last line read, which must come back unchanged.
    const QStringList last = line(have - 1);
    bool more = false;
    bool same = true;
    try {
        appendRows([&](std::vector<QString> &cells) {
            const size_t at = cells.size();
            more = read_(have - 1, limit < 0 ? -1 : limit + 1, cells);
            same = cells.size() >= at + size_t(columns);
            for (int c = 0; same && c < columns; ++c)
                same = cells[at + size_t(c)] == last.at(c);
            if (same)
                cells.erase(cells.begin() + qsizetype(at), cells.begin() + qsizetype(at) + columns);
            else
                cells.resize(at);
        });
        if (!same) {
            // Lines came or went before it: the list is read again from its start.
            Block all;
            all.more = read_(0, limit < 0 ? -1 : have + limit, all.cells);
            const ReadLines read = read_;
            const CountLines count = count_;
            const Failed failed = failed_;
            const int row = highlight_;
            setFirstLines(columns, std::move(all), read, count, failed);
            setHighlightRow(row);
            return;
        }
    } catch (const platform::DbError &e) {
        const Failed failed = failed_;
        stopReading();
        if (failed)
            failed(e.message());
        return;
    }
    if (!more)
        stopReading();
}

void SubListModel::clear(int columns) {
    setLines(columns, {});
}

} // namespace tarvik::lookup
