#include "lookup/SubListModel.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <algorithm>

namespace tarvik::lookup {

namespace {
const QString Empty;

struct SortKey {
    bool isNumber = false;
    double number = 0;
    QString text;
};

SortKey sortKey(const QString &text) {
    SortKey k;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok && !text.trimmed().isEmpty()) {
        k.isNumber = true;
        k.number = v;
    } else {
        k.text = text;
    }
    return k;
}

bool lessThan(const SortKey &a, const SortKey &b) {
    if (a.isNumber != b.isNumber)
        return a.isNumber; // numbers before texts
    if (a.isNumber)
        return a.number < b.number;
    return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
}
} // namespace

SubListModel::SubListModel(QObject *parent) : QAbstractTableModel(parent) {}

std::vector<SubListModel::Heading> SubListModel::parseFormatString(const QString &format) {
    std::vector<Heading> out;
    if (format.isEmpty())
        return out;
    for (QString segment : format.split(u'|')) {
        Heading h;
        if (!segment.isEmpty()) {
            const QChar c = segment.front();
            if (c == u'<' || c == u'>' || c == u'^') {
                h.alignment = c == u'<'   ? Qt::AlignLeft
                              : c == u'>' ? Qt::AlignRight
                                          : Qt::AlignHCenter;
                segment.remove(0, 1);
            }
        }
        h.text = segment;
        out.push_back(h);
    }
    // A closing "|" names no further column.
    if (!out.empty() && out.back().text.isEmpty())
        out.pop_back();
    return out;
}

int SubListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

int SubListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : columns_;
}

const QString &SubListModel::cell(int row, int column) const {
    if (row < 0 || row >= int(lines_.size()))
        return Empty;
    const QStringList &l = lines_[size_t(row)];
    return column >= 0 && column < l.size() ? l.at(column) : Empty;
}

QVariant SubListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(index.row(), index.column());
    case Qt::BackgroundRole:
        // The key column keeps its colour.
        if (index.row() == highlight_ && index.column() < columns_ - 1)
            return HighlightColour;
        return QColor(Qt::white);
    case Qt::TextAlignmentRole:
        if (index.column() < int(headings_.size()))
            return int(headings_[size_t(index.column())].alignment | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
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
    if (columns_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void SubListModel::setMarkerColumn(int column) {
    markerColumn_ = column;
    if (columns_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void SubListModel::setHighlightRow(int row) {
    const int old = highlight_;
    highlight_ = row;
    if (old >= 0 && old < rowCount())
        emit dataChanged(index(old, 0), index(old, columns_ - 1), {Qt::BackgroundRole});
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columns_ - 1), {Qt::BackgroundRole});
}

void SubListModel::setLines(int columns, std::vector<QStringList> lines) {
    beginResetModel();
    columns_ = columns;
    lines_ = std::move(lines);
    highlight_ = -1;
    endResetModel();
}

void SubListModel::clear(int columns) {
    setLines(columns, {});
}

void SubListModel::appendLines(std::vector<QStringList> lines) {
    if (lines.empty())
        return;
    beginInsertRows({}, int(lines_.size()), int(lines_.size() + lines.size()) - 1);
    for (QStringList &l : lines)
        lines_.push_back(std::move(l));
    endInsertRows();
}

void SubListModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columns_)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<SortKey> keys;
    keys.reserve(lines_.size());
    for (const QStringList &l : lines_)
        keys.push_back(sortKey(column < l.size() ? l.at(column) : QString()));
    std::vector<int> order_(lines_.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = int(i);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? lessThan(keys[size_t(a)], keys[size_t(b)])
                                           : lessThan(keys[size_t(b)], keys[size_t(a)]);
    });
    std::vector<QStringList> sorted;
    sorted.reserve(lines_.size());
    std::vector<int> newRowOf(lines_.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        sorted.push_back(std::move(lines_[size_t(order_[i])]));
        newRowOf[size_t(order_[i])] = int(i);
    }
    lines_ = std::move(sorted);
    QModelIndexList after;
    for (const QModelIndex &i : before)
        after << index(newRowOf[size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace tarvik::lookup
