#include "core/ui/TextTableModel.h"

#include "platform/Dates.h"
#include "platform/Errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace tarvik::core::inline ui {

namespace {

const QString NoText;

// "-12.5000": PostgreSQL's text of a NUMERIC(19,4) value.
bool isFourPlaceNumber(const QString &text) {
    const qsizetype n = text.size();
    if (n < 6 || text.at(n - 5) != u'.')
        return false;
    qsizetype i = text.at(0) == u'-' ? 1 : 0;
    if (i >= n - 5)
        return false;
    for (; i < n; ++i)
        if (i != n - 5 && !text.at(i).isDigit())
            return false;
    return true;
}

// A double as the lists show it: 'g' with 15 digits. Where the shortest text that reads back as
// the same double has at most 15 digits and needs no exponent, it is that same text, and far
// cheaper to find (the 15-digit conversion often falls back to big-number arithmetic).
QString doubleText(double value) {
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-4 && magnitude < 1e15) {
        char text[48];
        const auto [end, error] =
            std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed);
        int digits = 0;
        bool leading = true;
        for (const char *c = text; c != end; ++c)
            if (*c >= '0' && *c <= '9' && !(leading && *c == '0')) {
                leading = false;
                ++digits;
            }
        if (error == std::errc() && digits <= 15)
            return QString::fromLatin1(text, end - text);
    }
    return QString::number(value, 'g', 15);
}

struct SortKey {
    bool isNumber = false;
    double number = 0;
    QString folded;
};

} // namespace

QString listCellText(const QVariant &value, platform::Backend backend) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString: {
        QString text = value.toString();
        if (backend == platform::Backend::Postgres && isFourPlaceNumber(text)) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        return text;
    }
    case QMetaType::LongLong:
        return platform::integerText(value.toLongLong());
    case QMetaType::Int:
        return QString::number(value.toInt());
    case QMetaType::QDate:
        return platform::dates::toDisplay(value.toDate());
    case QMetaType::QDateTime:
        return platform::dates::toDisplay(value.toDateTime().date());
    case QMetaType::Double:
    case QMetaType::Float:
        return doubleText(value.toDouble());
    default:
        return value.toString();
    }
}

TextTableModel::TextTableModel(QObject *parent) : QAbstractTableModel(parent) {}

int TextTableModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid() || columns_ == 0)
        return 0;
    return knownRows_ >= 0 ? knownRows_ : int(cells_.size() / size_t(columns_));
}

int TextTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : columns_;
}

const QString &TextTableModel::cell(int row, int column) const {
    if (row < 0 || column < 0 || column >= columns_ || row >= rowCount())
        return NoText;
    return cells_[size_t(row) * size_t(columns_) + size_t(column)];
}

QStringList TextTableModel::rowTexts(int row) const {
    QStringList out;
    if (row < 0 || row >= rowCount())
        return out;
    out.reserve(columns_);
    for (int c = 0; c < columns_; ++c)
        out << cell(row, c);
    return out;
}

QColor TextTableModel::rowColour(int row) const {
    if (row < 0 || size_t(row) >= colours_.size() || colours_[size_t(row)] == 0)
        return {};
    return QColor::fromRgba(colours_[size_t(row)]);
}

QVariant TextTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(index.row(), index.column());
    case Qt::ForegroundRole:
        if (const QColor c = rowColour(index.row()); c.isValid())
            return c;
        return {};
    case Qt::DecorationRole:
        if (index.column() == 0 && !icon_.isNull())
            return icon_;
        return {};
    case Qt::TextAlignmentRole:
        return int(columnAlignment(index.column()) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions_.value(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(columnAlignment(section) | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TextTableModel::setCaptions(const QStringList &captions) {
    captions_ = captions;
    if (columns_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void TextTableModel::setColumnAlignment(int column, Qt::Alignment alignment) {
    if (column < 0)
        return;
    if (alignments_.size() <= size_t(column))
        alignments_.resize(size_t(column) + 1, Qt::AlignLeft);
    alignments_[size_t(column)] = alignment;
}

Qt::Alignment TextTableModel::columnAlignment(int column) const {
    return column >= 0 && size_t(column) < alignments_.size() ? alignments_[size_t(column)]
                                                              : Qt::AlignLeft;
}

void TextTableModel::setIcon(const QIcon &icon) {
    icon_ = icon;
}

void TextTableModel::setRows(int columns, std::vector<QString> cells,
                             std::vector<quint32> colours) {
    stopReading();
    beginResetModel();
    columns_ = qMax(0, columns);
    cells_ = std::move(cells);
    if (columns_ > 0)
        cells_.resize(cells_.size() - cells_.size() % size_t(columns_));
    else
        cells_.clear();
    colours_ = std::move(colours);
    for (quint32 &c : colours_)
        if (c != 0)
            c |= 0xFF000000u; // a colour given as 0xRRGGBB is opaque
    endResetModel();
}

void TextTableModel::clearRows(int columns) {
    setRows(columns, {});
}

void TextTableModel::appendRow(const QStringList &cells, const QColor &colour) {
    if (columns_ == 0)
        return;
    const int row = rowCount();
    beginInsertRows({}, row, row);
    for (int c = 0; c < columns_; ++c)
        cells_.push_back(cells.value(c));
    if (colour.isValid() || !colours_.empty()) {
        colours_.resize(size_t(row) + 1, 0);
        colours_[size_t(row)] = colour.isValid() ? colour.rgba() : 0;
    }
    endInsertRows();
}

bool TextTableModel::removeRows(int row, int count, const QModelIndex &parent) {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    const size_t width = size_t(columns_);
    cells_.erase(cells_.begin() + qsizetype(size_t(row) * width),
                 cells_.begin() + qsizetype(size_t(row + count) * width));
    if (size_t(row) < colours_.size())
        colours_.erase(colours_.begin() + row,
                       colours_.begin() + qMin(qsizetype(row + count), qsizetype(colours_.size())));
    endRemoveRows();
    return true;
}

void TextTableModel::appendRows(
    const std::function<void(std::vector<QString> &cells, std::vector<quint32> &colours)> &write) {
    if (columns_ == 0)
        return;
    const size_t before = cells_.size();
    const int first = rowCount();
    // The colours of the rows already there, so a block that brings colours lines up with them.
    if (colours_.size() != size_t(first))
        colours_.resize(size_t(first), 0);
    try {
        write(cells_, colours_);
    } catch (...) {
        cells_.resize(before);
        colours_.resize(size_t(first));
        throw;
    }
    cells_.resize(cells_.size() - (cells_.size() - before) % size_t(columns_));
    const int last = int(cells_.size() / size_t(columns_)) - 1;
    colours_.resize(size_t(qMax(last + 1, first)), 0);
    for (size_t r = size_t(first); r < colours_.size(); ++r)
        if (colours_[r] != 0)
            colours_[r] |= 0xFF000000u; // a colour given as 0xRRGGBB is opaque
    if (last < first)
        return;
    knownRows_ = first;
    beginInsertRows({}, first, last);
    knownRows_ = -1;
    endInsertRows();
}

void TextTableModel::setFirstRows(int columns, Block first, ReadRows read, CountRows count,
                                  Failed failed) {
    setRows(columns, std::move(first.cells), std::move(first.colours));
    if (!first.more)
        return;
    read_ = std::move(read);
    count_ = std::move(count);
    failed_ = std::move(failed);
}

void TextTableModel::stopReading() {
    read_ = nullptr;
    count_ = nullptr;
    failed_ = nullptr;
    counted_ = -1;
}

int TextTableModel::totalRows() const {
    if (!read_)
        return rowCount();
    if (counted_ < 0) {
        try {
            counted_ = count_ ? count_() : rowCount();
        } catch (const platform::DbError &) {
            return rowCount(); // the next read tells the failure
        }
    }
    return qMax(counted_, rowCount());
}

bool TextTableModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && bool(read_);
}

void TextTableModel::fetchMore(const QModelIndex &parent) {
    // Blocks double, so stepping over the rows already read costs no more than reading them.
    if (!parent.isValid() && read_)
        readMore(qMax(rowCount(), FirstBlock));
}

void TextTableModel::fetchThrough(int row) {
    if (read_ && (row < 0 || row >= rowCount()))
        readMore(row < 0 ? -1 : qMax(row + 1 - rowCount(), rowCount()));
}

void TextTableModel::readMore(int limit) {
    const int have = rowCount();
    const int columns = columnCount();
    // The run starts at the last row read, which must come back unchanged.
    const QStringList last = rowTexts(have - 1);
    bool more = false;
    bool same = true;
    try {
        appendRows([&](std::vector<QString> &cells, std::vector<quint32> &colours) {
            const size_t at = cells.size();
            const size_t colourAt = colours.size();
            more = read_(have - 1, limit < 0 ? -1 : limit + 1, cells, colours);
            same = cells.size() >= at + size_t(columns);
            for (int c = 0; same && c < columns; ++c)
                same = cells[at + size_t(c)] == last.at(c);
            if (same) {
                cells.erase(cells.begin() + qsizetype(at), cells.begin() + qsizetype(at) + columns);
                if (colours.size() > colourAt)
                    colours.erase(colours.begin() + qsizetype(colourAt));
            } else {
                cells.resize(at);
                colours.resize(colourAt);
            }
        });
        if (!same) {
            // Rows came or went before it: the list is read again from its start.
            Block all;
            all.more = read_(0, limit < 0 ? -1 : have + limit, all.cells, all.colours);
            const ReadRows read = read_;
            const CountRows count = count_;
            const Failed failed = failed_;
            setFirstRows(columns, std::move(all), read, count, failed);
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

void TextTableModel::sort(int column, Qt::SortOrder order) {
    fetchThrough(-1);
    if (column < 0 || column >= columns_)
        return;
    const size_t rows = size_t(rowCount());
    const size_t width = size_t(columns_);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();

    std::vector<SortKey> keys(rows);
    for (size_t r = 0; r < rows; ++r) {
        const QString &text = cells_[r * width + size_t(column)];
        SortKey &k = keys[r];
        if (sortRule_ == SortRule::NumbersFirst) {
            bool ok = false;
            const QString trimmed = text.trimmed();
            const double v = trimmed.isEmpty() ? 0 : trimmed.toDouble(&ok);
            if (ok) {
                k.isNumber = true;
                k.number = v;
                continue;
            }
        }
        k.folded = text.toCaseFolded();
    }
    auto less = [&keys](size_t a, size_t b) {
        const SortKey &x = keys[a], &y = keys[b];
        if (x.isNumber != y.isNumber)
            return x.isNumber; // numbers before texts
        if (x.isNumber)
            return x.number < y.number;
        return x.folded < y.folded;
    };
    std::vector<size_t> orderOfRows(rows);
    for (size_t i = 0; i < rows; ++i)
        orderOfRows[i] = i;
    std::stable_sort(orderOfRows.begin(), orderOfRows.end(), [&](size_t a, size_t b) {
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });

    std::vector<QString> sorted;
    sorted.reserve(cells_.size());
    std::vector<quint32> sortedColours;
    if (!colours_.empty())
        sortedColours.reserve(rows);
    std::vector<int> newRowOf(rows);
    for (size_t i = 0; i < rows; ++i) {
        const size_t from = orderOfRows[i];
        for (size_t c = 0; c < width; ++c)
            sorted.push_back(std::move(cells_[from * width + c]));
        if (!colours_.empty())
            sortedColours.push_back(from < colours_.size() ? colours_[from] : 0);
        newRowOf[from] = int(i);
    }
    cells_ = std::move(sorted);
    colours_ = std::move(sortedColours);

    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after << index(newRowOf[size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace tarvik::core::inline ui
