/*
 * Holds a list as texts in one flat vector, row after row, with optional colours, and feeds it to
 * Qt views. Rows come in whole through setRows, or in blocks: setFirstRows continues by row
 * number, while setKeyedRows continues by key and can hold a moving window of the list. setRows
 * ends any reading in progress, so code that replaces rows but wants to go on reading must put the
 * reader back afterwards. Each change is announced to the views through the matching begin and end
 * calls. sort reads the remaining rows before it reorders anything.
 */
#include "core/ui/TextTableModel.h"

#include "platform/Dates.h"
#include "platform/Errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace tarvik::core::inline ui {

namespace {

// cell returns a reference, so it needs an empty text that outlives the call.
const QString NoText;

// "-12.5000": PostgreSQL's text of a NUMERIC(19,4) value.
bool isFourPlaceNumber(const QString &text) {
    const qsizetype n = text.size();
    // Six characters are the least that fit, as in "0.5000"; the point must stand fifth from the
    // end.
    if (n < 6 || text.at(n - 5) != u'.')
        return false;
    qsizetype i = text.at(0) == u'-' ? 1 : 0;
    // At least one digit must stand before the point: "-.5000" stops here.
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
    // Within these bounds the 'g' format with 15 digits would not use an exponent either, so both
    // ways give the same form. Zero lies outside them and takes the general way below.
    if (magnitude >= 1e-4 && magnitude < 1e15) {
        char text[48];
        const auto [end, error] =
            std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed);
        // Counts significant digits, leaving out leading zeros: 0.05 has one. 0.1 + 0.2 comes out
        // as 0.30000000000000004 with 17 digits, so it goes to the general way and is shown as
        // "0.3".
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
            // The zeros go first, then a point left at the end: "12.5000" becomes "12.5" and
            // "12.0000" becomes "12". The point stops the loop, so "100.0000" keeps the zeros of
            // its whole part.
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
    // The count normally follows from the cells. knownRows_ overrides it for the moment in
    // appendRows when the cells are ahead of what the views have been told.
    return knownRows_ >= 0 ? knownRows_ : int(cells_.size() / size_t(columns_));
}

int TextTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : columns_;
}

const QString &TextTableModel::cell(int row, int column) const {
    // Out-of-range positions give the empty text. Otherwise the cell sits at row * columns +
    // column: with 4 columns, row 2 column 1 is cell 9. The reference holds until the rows next
    // change.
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
    // colours_ may be shorter than the list or empty, and 0 stands for no colour; in these cases
    // the invalid QColor makes data leave the foreground to the view.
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
    // Without columns the last section would be -1, which is no valid range to announce.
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
    // Drops the readers, the count and the keys of the earlier list, which would not fit the new
    // rows.
    stopReading();
    beginResetModel();
    columns_ = qMax(0, columns);
    cells_ = std::move(cells);
    // An incomplete last row is cut off: 10 cells in 3 columns leave 9. The other methods rely on
    // the cells being whole rows.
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
    // value gives an empty text past the end, so a short list still fills the row, and texts
    // beyond the last column are dropped.
    for (int c = 0; c < columns_; ++c)
        cells_.push_back(cells.value(c));
    // The colours stay empty until a row brings one. From then on each appended row gets an entry,
    // with 0 for none, so that they stay in step with the row numbers.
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
    // Keys and colours may end before the rows do, so the end of the range is capped. With 5 rows
    // and 3 colours, removing rows 2 and 3 erases colour 2 alone.
    if (size_t(row) < keys_.size())
        keys_.erase(keys_.begin() + row,
                    keys_.begin() + qMin(qsizetype(row + count), qsizetype(keys_.size())));
    cells_.erase(cells_.begin() + qsizetype(size_t(row) * width),
                 cells_.begin() + qsizetype(size_t(row + count) * width));
    if (size_t(row) < colours_.size())
        colours_.erase(colours_.begin() + row,
                       colours_.begin() + qMin(qsizetype(row + count), qsizetype(colours_.size())));
    endRemoveRows();
    return true;
}

// Lets the caller write straight into the model's vectors, which saves a copy of the block. The
// writer must add at the end and leave the existing entries alone, because the rollback and the
// row numbers below count on them. The views hear of the rows only after the writer has returned.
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
        // Cuts both vectors back to the earlier rows. The views have not been told of any
        // insertion yet, so nothing has to be undone there.
        cells_.resize(before);
        colours_.resize(size_t(first));
        throw;
    }
    // Drops an incomplete last row of the new part. With 3 columns, 6 cells before and 13 now, one
    // of the 7 new cells goes, leaving 12 cells and 3 as the last row.
    cells_.resize(cells_.size() - (cells_.size() - before) % size_t(columns_));
    const int last = int(cells_.size() / size_t(columns_)) - 1;
    colours_.resize(size_t(qMax(last + 1, first)), 0);
    for (size_t r = size_t(first); r < colours_.size(); ++r)
        if (colours_[r] != 0)
            colours_[r] |= 0xFF000000u; // a colour given as 0xRRGGBB is opaque
    if (last < first)
        return;
    // The new cells are already stored, but beginInsertRows has to run while the model still
    // reports the old count. knownRows_ holds rowCount at that figure until the call is over.
    knownRows_ = first;
    beginInsertRows({}, first, last);
    knownRows_ = -1;
    endInsertRows();
}

void TextTableModel::setFirstRows(int columns, Block first, ReadRows read, CountRows count,
                                  Failed failed) {
    // Comes before the functions are stored, since setRows clears them. Without more rows they
    // stay unset, and canFetchMore answers false.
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
    keyed_.reset();
    keys_.clear();
    moreBefore_ = false;
    moreAfter_ = false;
}

int TextTableModel::totalRows() const {
    if (!hasMoreRows())
        return rowCount();
    if (counted_ < 0) {
        try {
            // Asked once and kept in counted_ until reading stops. A failure leaves it at -1, so
            // the next call asks again.
            counted_ = keyed_ ? keyed_->count() : count_ ? count_() : rowCount();
        } catch (const platform::DbError &) {
            return rowCount(); // the next read tells the failure
        }
    }
    // The count may be older than the rows read since, so the total is not allowed to fall below
    // the rows held.
    return qMax(counted_, rowCount());
}

bool TextTableModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && (bool(read_) || moreAfter_);
}

void TextTableModel::fetchMore(const QModelIndex &parent) {
    if (!parent.isValid() && keyed_ && moreAfter_) {
        // Reads on at the end and lets rows at the start go, so scrolling down does not make the
        // list grow without bound.
        readKeyed(true, FirstBlock, true);
        return;
    }
    // Blocks double, so stepping over the rows already read costs no more than reading them.
    if (!parent.isValid() && read_)
        readMore(qMax(rowCount(), FirstBlock));
}

// Reads until the given row is held; a negative row means the whole list. For a keyed list, the
// rows are counted from the start of the window held.
void TextTableModel::fetchThrough(int row) {
    if (keyed_) {
        if (row < 0 && (moreBefore_ || moreAfter_)) {
            // The whole list, from its start: it is then held as any list read to its end.
            KeyedRows::Block all;
            try {
                keyed_->after({}, false, -1, all);
            } catch (const platform::DbError &e) {
                keyedFailed(e);
                return;
            }
            // setRows also drops the keyed reader and the keys, so rowOfKey and showAround answer
            // -1 from here on.
            setRows(columns_, std::move(all.cells));
        } else if (row >= rowCount() && moreAfter_) {
            // Nothing is let go here: removing rows at the start would shift the row number that
            // was asked for.
            readKeyed(true, row + 1 - rowCount(), false);
        }
        return;
    }
    if (read_ && (row < 0 || row >= rowCount()))
        readMore(row < 0 ? -1 : qMax(row + 1 - rowCount(), rowCount()));
}

// Continues a list that is read by row number. It reads the last known row once more as a check:
// if that row comes back the same, the rest of the block follows on; if not, the positions have
// shifted and the list is read afresh. A negative limit reads to the end.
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
            // One row more than the limit, to make room for the repeated row.
            more = read_(have - 1, limit < 0 ? -1 : limit + 1, cells, colours);
            same = cells.size() >= at + size_t(columns);
            for (int c = 0; same && c < columns; ++c)
                same = cells[at + size_t(c)] == last.at(c);
            if (same) {
                // The repeated row is already in the list, so it goes from the block together with
                // its colour; otherwise the new colours would sit one row too low.
                cells.erase(cells.begin() + qsizetype(at), cells.begin() + qsizetype(at) + columns);
                if (colours.size() > colourAt)
                    colours.erase(colours.begin() + qsizetype(colourAt));
            } else {
                // Nothing of this block may stay. appendRows then finds no new rows and tells the
                // views nothing.
                cells.resize(at);
                colours.resize(colourAt);
            }
        });
        if (!same) {
            // Rows came or went before it: the list is read again from its start.
            Block all;
            // Asks for the rows held plus the new ones, so the fresh list reaches as far as this
            // read was meant to.
            all.more = read_(0, limit < 0 ? -1 : have + limit, all.cells, all.colours);
            // setFirstRows ends the present reading before it stores what it is given, so the
            // three functions are copied out and handed back.
            const ReadRows read = read_;
            const CountRows count = count_;
            const Failed failed = failed_;
            setFirstRows(columns, std::move(all), read, count, failed);
            return;
        }
    } catch (const platform::DbError &e) {
        // Copied because stopReading clears the member. Reading ends before the listener is told,
        // so the views do not ask for the same rows again; the rows already read stay.
        const Failed failed = failed_;
        stopReading();
        if (failed)
            failed(e.message());
        return;
    }
    if (!more)
        stopReading();
}

void TextTableModel::setKeyedRows(int columns, std::shared_ptr<KeyedRows> reader,
                                  KeyedRows::Block first, Failed failed) {
    // Sets the column count that setKeyedBlock works with and clears the old reader. The new
    // reader and listener must therefore be stored after it.
    setRows(columns, {});
    keyed_ = std::move(reader);
    failed_ = std::move(failed);
    setKeyedBlock({}, std::move(first));
}

void TextTableModel::setKeyedBlock(KeyedRows::Block before, KeyedRows::Block from) {
    // The rows are replaced; the reader, the count and the failure's listener stay.
    std::shared_ptr<KeyedRows> reader = keyed_;
    Failed failed = failed_;
    const int counted = counted_;
    std::vector<QString> cells = std::move(before.cells);
    cells.insert(cells.end(), std::make_move_iterator(from.cells.begin()),
                 std::make_move_iterator(from.cells.end()));
    std::vector<QVariantList> keys = std::move(before.keys);
    keys.insert(keys.end(), std::make_move_iterator(from.keys.begin()),
                std::make_move_iterator(from.keys.end()));
    setRows(columns_, std::move(cells));
    keyed_ = std::move(reader);
    failed_ = std::move(failed);
    counted_ = counted;
    keys_ = std::move(keys);
    // One key for each row: an incomplete last row was cut by setRows, and its key has to go too.
    // readKeyed continues from the first and last key.
    keys_.resize(size_t(rowCount()));
    moreBefore_ = before.more;
    moreAfter_ = from.more;
}

void TextTableModel::keyedFailed(const platform::DbError &e) {
    // The list stops where it is.
    const Failed failed = failed_;
    moreBefore_ = false;
    moreAfter_ = false;
    if (failed)
        failed(e.message());
}

// Extends a keyed list at its end or its start, from the outermost key held. With letGo, rows
// beyond WindowRows are then removed at the opposite end. A failed read changes no rows.
void TextTableModel::readKeyed(bool forward, int limit, bool letGo) {
    if (!keyed_ || keys_.empty())
        return;
    KeyedRows::Block b;
    try {
        if (forward)
            keyed_->after(keys_.back(), false, limit, b);
        else
            keyed_->before(keys_.front(), limit, b);
    } catch (const platform::DbError &e) {
        keyedFailed(e);
        return;
    }
    // Takes only rows that have both a key and a full set of cells: 10 keys with 29 cells in 3
    // columns give 9 rows. qMax keeps a model without columns from dividing by zero.
    const int n = int(qMin(b.keys.size(), b.cells.size() / size_t(qMax(1, columns_))));
    b.cells.resize(size_t(n) * size_t(columns_));
    b.keys.resize(size_t(n));
    const size_t width = size_t(columns_);
    // Keyed blocks bring no colours, and colours kept by row number would be wrong once rows enter
    // at the start.
    colours_.clear();
    if (forward) {
        moreAfter_ = b.more;
        if (n > 0) {
            const int first = rowCount();
            beginInsertRows({}, first, first + n - 1);
            cells_.insert(cells_.end(), std::make_move_iterator(b.cells.begin()),
                          std::make_move_iterator(b.cells.end()));
            keys_.insert(keys_.end(), std::make_move_iterator(b.keys.begin()),
                         std::make_move_iterator(b.keys.end()));
            endInsertRows();
        }
    } else {
        moreBefore_ = b.more;
        if (n > 0) {
            beginInsertRows({}, 0, n - 1);
            cells_.insert(cells_.begin(), std::make_move_iterator(b.cells.begin()),
                          std::make_move_iterator(b.cells.end()));
            keys_.insert(keys_.begin(), std::make_move_iterator(b.keys.begin()),
                         std::make_move_iterator(b.keys.end()));
            endInsertRows();
            // Sent after the insertion is complete, so a listener that adjusts its position by n
            // already sees the new rows.
            emit rowsPrepended(n);
        }
    }
    const int over = rowCount() - WindowRows;
    if (!letGo || over <= 0)
        return;
    // The rows at the other end go: the list holds a window, whatever was scrolled through.
    if (forward) {
        // With 50 rows over the window, rows 0 to 49 go here; a backward read drops the last 50
        // instead.
        beginRemoveRows({}, 0, over - 1);
        cells_.erase(cells_.begin(), cells_.begin() + qsizetype(size_t(over) * width));
        keys_.erase(keys_.begin(), keys_.begin() + over);
        endRemoveRows();
        // The dropped rows still exist in the source, so fetchBefore may read them back from the
        // new first key.
        moreBefore_ = true;
    } else {
        const int keep = rowCount() - over;
        beginRemoveRows({}, keep, rowCount() - 1);
        cells_.resize(size_t(keep) * width);
        keys_.resize(size_t(keep));
        endRemoveRows();
        moreAfter_ = true;
    }
    emit rowsLetGo(forward, over);
}

void TextTableModel::fetchBefore() {
    // canFetchMore and fetchMore look only at the end of the list, so rows before the window need
    // this call of their own.
    if (keyed_ && moreBefore_)
        readKeyed(false, FirstBlock, true);
}

// Replaces the window with the rows on both sides of the key and returns the row to show, or -1
// when there is no reader, the read fails or nothing is found.
int TextTableModel::showAround(const QVariantList &key) {
    if (!keyed_)
        return -1;
    KeyedRows::Block before;
    KeyedRows::Block from;
    try {
        keyed_->before(key, FirstBlock, before);
        keyed_->after(key, true, FirstBlock, from);
    } catch (const platform::DbError &e) {
        keyedFailed(e);
        return -1;
    }
    // The rows before the key come first, so their number is the row where the second block
    // starts: 40 rows before give row 40. It is taken before the block is moved away.
    const int row = int(before.keys.size());
    setKeyedBlock(std::move(before), std::move(from));
    // When nothing follows, the last row stands in; for an empty list that is -1.
    return row < rowCount() ? row : rowCount() - 1;
}

int TextTableModel::showStart() {
    if (!keyed_)
        return 0;
    // Read afresh even when the window starts there: a line added above it since comes in.
    {
        KeyedRows::Block from;
        try {
            keyed_->after({}, false, FirstBlock, from);
        } catch (const platform::DbError &e) {
            keyedFailed(e);
            return 0;
        }
        setKeyedBlock({}, std::move(from));
    }
    return 0;
}

int TextTableModel::showEnd() {
    if (keyed_) {
        KeyedRows::Block before;
        try {
            // An empty key reads back from the end of the list, as it reads on from the start in
            // showStart.
            keyed_->before({}, FirstBlock, before);
        } catch (const platform::DbError &e) {
            keyedFailed(e);
            return rowCount() - 1;
        }
        setKeyedBlock(std::move(before), {});
    }
    return rowCount() - 1;
}

// Searches the rows held now, so a row outside the window gives -1 even if it exists in the
// source.
int TextTableModel::rowOfKey(const QVariantList &key) const {
    for (size_t r = 0; r < keys_.size(); ++r)
        if (keys_[r] == key)
            return int(r);
    return -1;
}

void TextTableModel::sort(int column, Qt::SortOrder order) {
    // A sort of the rows read so far would be wrong as soon as more came in, so the rest is read
    // first.
    fetchThrough(-1);
    if (column < 0 || column >= columns_)
        return;
    const size_t rows = size_t(rowCount());
    const size_t width = size_t(columns_);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, since views may save their selection as persistent indexes in answer
    // to it.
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
    // Sorts row numbers rather than cells. Descending swaps the arguments instead of reversing the
    // result, so equal rows keep their earlier order in both directions.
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
        // The reverse of orderOfRows: for the order 2, 0, 1, old row 2 is now row 0, old row 0 is
        // row 1 and old row 1 is row 2.
        newRowOf[from] = int(i);
    }
    cells_ = std::move(sorted);
    colours_ = std::move(sortedColours);

    QModelIndexList after;
    after.reserve(before.size());
    // Points the saved indexes at the new places of their rows, so a selection or current row
    // stays with its record.
    for (const QModelIndex &i : before)
        after << index(newRowOf[size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace tarvik::core::inline ui
