/*
 * Feeds a table view with report rows that are read from a source block by block, and can also
 * pour a whole source into a ReportGrid. Row 0 of the table holds the headings, so data row n
 * stands at table row n + 1. The model starts with the first block and adds another whenever the
 * view asks for more, remembering for each block its key, first row and length. Only a few blocks
 * keep their rows in memory; when the view returns to one that was dropped, it is read again by
 * its key. The colours and bold type of a cell follow the same precedence in the grid and in the
 * model.
 */
#include "reports/engine/PagedReportModel.h"

#include "platform/Errors.h"

#include <QColor>
#include <QFont>
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcPagedReport, "tarvik.reports.paged")

namespace tarvik::reports::engine {

namespace {

// cell() returns a reference, so a missing cell needs a string that outlives the call.
const QString noText;

// "-12.50 ": a negative amount as the report cells write it.
bool readsNegative(const QString &text) {
    const QString t = text.trimmed();
    if (!t.startsWith(u'-'))
        return false;
    // The minus sign alone is not enough: "-" or "-n/a" does not read as a number and is not
    // coloured.
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

} // namespace

void ReportRow::set(int col, QString text) {
    if (col < 0)
        return;
    // The row grows as far as the column needs; columns skipped on the way stay empty and cell()
    // reads them as such.
    if (cells.size() <= size_t(col))
        cells.resize(size_t(col) + 1);
    cells[size_t(col)] = std::move(text);
}

const QString &ReportRow::cell(int col) const {
    return col >= 0 && size_t(col) < cells.size() ? cells[size_t(col)] : noText;
}

Qt::Alignment ReportLayout::alignment(int col) const {
    return col >= 0 && size_t(col) < alignments.size() ? alignments[size_t(col)] : Qt::AlignLeft;
}

double ReportLayout::widthPercent(int col) const {
    // Without given widths the columns share the page equally, 25 each for four. Once widths are
    // given, a column beyond the list gets 0.
    if (widthPercents.isEmpty())
        return cols > 0 ? 100.0 / cols : 0;
    return col >= 0 && col < widthPercents.size() ? widthPercents.at(col) : 0;
}

bool ReportRowSource::readWhole(const RowReader &onRow, const ReadProgress &progress) {
    return readBlocks(onRow, progress);
}

bool ReportRowSource::readBlocks(const RowReader &onRow, const ReadProgress &progress) {
    // An invalid key asks for the first block, and an invalid `next` marks the last. A block
    // without rows does not end the reading as long as it names a next one.
    QVariant key;
    qint64 read = 0;
    do {
        Block block = this->read(key);
        for (const ReportRow &r : block.rows)
            if (!onRow(r))
                return false;
        read += qint64(block.rows.size());
        // Called after each block with the rows read so far. A false from here or from onRow stops
        // the reading, and the caller gets false.
        if (progress && !progress(read))
            return false;
        key = std::move(block.next);
    } while (key.isValid());
    return true;
}

bool readAllRows(ReportRowSource &source, const std::function<bool(const ReportRow &)> &onRow,
                 const ReadProgress &progress) {
    return source.readWhole(onRow, progress);
}

ReportLayout layoutOf(const ReportGrid &grid) {
    ReportLayout l;
    l.cols = grid.cols();
    for (int c = 0; c < l.cols; ++c) {
        // Row 0 of the grid is its heading row.
        l.headings << grid.text(0, c);
        l.alignments.push_back(grid.alignment(c));
        l.widthPercents << grid.widthPercent(c);
    }
    return l;
}

ReportGrid gridOf(const ReportLayout &layout, ReportRowSource &source,
                  const ReadProgress &progress) {
    // Starts with the heading row alone and grows with each row read, since the source does not
    // say beforehand how many there are.
    ReportGrid g(layout.cols, 1);
    g.setHeadings(layout.headings);
    for (int c = 0; c < layout.cols; ++c)
        g.setAlignment(c, layout.alignment(c));
    g.styleHeadingRow();
    if (!layout.widthPercents.isEmpty())
        g.setWidthPercents(layout.widthPercents);
    int row = 1;
    readAllRows(
        source,
        [&](const ReportRow &r) {
            g.setRows(row + 1);
            for (int c = 0; c < layout.cols; ++c) {
                const QString &text = r.cell(c);
                if (!text.isEmpty())
                    g.setText(row, c, text);
                // A layout with its own look decides alone: marks, shading, red negatives and row
                // kinds below are skipped.
                if (layout.look) {
                    const CellLook look = layout.look(r, c);
                    if (look.back)
                        g.setBack(row, c, *look.back);
                    if (look.fore)
                        g.setFore(row, c, *look.fore);
                    if (look.bold)
                        g.setBold(row, c);
                    if (look.align)
                        g.setCellAlignment(row, c, *look.align);
                    continue;
                }
                // The masks hold one bit per column: a value of 5 means columns 0 and 2. A mark
                // goes before shading, and both go before the red of a negative amount.
                if (r.marked & (1u << c)) {
                    g.setBack(row, c, layout.markBack);
                    g.setFore(row, c, layout.markFore);
                } else if (r.shaded & (1u << c)) {
                    g.setBack(row, c, layout.shadeBack);
                    g.setFore(row, c, layout.shadeFore);
                } else if (layout.redNegatives && readsNegative(text)) {
                    g.setFore(row, c, colour::Red);
                }
                if (r.kind == ReportRow::Kind::Total)
                    g.setBold(row, c);
                else if (r.kind == ReportRow::Kind::Light && !((r.marked | r.shaded) & (1u << c)))
                    g.setBack(row, c, colour::LightRow);
            }
            ++row;
            return true;
        },
        progress);
    return g;
}

PagedReportModel::PagedReportModel(QObject *parent) : ReportTable(parent) {}

void PagedReportModel::setSource(ReportLayout layout, std::shared_ptr<ReportRowSource> source) {
    // Read before anything is changed: if the source throws, the model still shows its old report.
    ReportRowSource::Block first = source->read({});
    beginResetModel();
    layout_ = std::move(layout);
    source_ = std::move(source);
    blocks_.clear();
    cache_.clear();
    readRows_ = int(first.rows.size());
    // The first block has an invalid key, with which it can be read again like any other. It
    // starts at row 0, which rowAt relies on.
    blocks_.push_back({QVariant(), 0, readRows_});
    nextKey_ = std::move(first.next);
    keep(0, std::move(first.rows));
    endResetModel();
}

void PagedReportModel::setCachedBlocks(int blocks) {
    // At least two, so that a view standing across the border of two blocks does not read them in
    // turn at every paint. It also means keep() cannot drop the block it has just added.
    cachedBlocks_ = size_t(std::max(blocks, 2));
}

bool PagedReportModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && !atEnd();
}

void PagedReportModel::fetchMore(const QModelIndex &parent) {
    if (parent.isValid() || atEnd())
        return;
    ReportRowSource::Block block;
    try {
        block = source_->read(nextKey_);
    } catch (const platform::UserError &e) {
        // The view asks from its paint: the rows read so far stay and the grid grows no more.
        qCWarning(lcPagedReport) << "block not read:" << e.message();
        nextKey_ = QVariant();
        emit readFailed(e.message());
        return;
    }
    // The key that fetched this block is stored with it for reading it again, while nextKey_ moves
    // on to the following one.
    const QVariant key = std::exchange(nextKey_, std::move(block.next));
    // No rows means no insertion to announce: the range given to beginInsertRows would end before
    // it starts.
    if (block.rows.empty())
        return;
    const int first = readRows_;
    const int n = int(block.rows.size());
    // The heading shifts everything by one: with 200 rows read and 100 new ones, table rows 201 to
    // 300 are inserted.
    beginInsertRows({}, 1 + first, first + n);
    blocks_.push_back({key, first, n});
    readRows_ += n;
    keep(blocks_.size() - 1, std::move(block.rows));
    endInsertRows();
}

void PagedReportModel::keep(size_t block, std::vector<ReportRow> rows) const {
    // The cache runs from the least to the most recently used block, so the front is what goes
    // when it is full.
    cache_.emplace_back(block, std::move(rows));
    while (cache_.size() > cachedBlocks_)
        cache_.erase(cache_.begin());
}

// Gives the rows from the cache or reads them again. The reference holds only until the next call,
// which may reorder the cache or drop blocks from it.
const std::vector<ReportRow> &PagedReportModel::blockRows(size_t block) const {
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->first == block) {
            if (it + 1 != cache_.end())
                std::rotate(it, it + 1, cache_.end()); // most recently used last
            return cache_.back().second;
        }
    std::vector<ReportRow> rows = source_->read(blocks_[block].key).rows;
    // The same key gives the same block; should the data have changed meanwhile, the rows the
    // view counted still read (empty past the block's end).
    rows.resize(size_t(blocks_[block].rows));
    keep(block, std::move(rows));
    return cache_.back().second;
}

const ReportRow *PagedReportModel::rowAt(int dataRow) const {
    if (dataRow < 0 || dataRow >= readRows_)
        return nullptr;
    // Finds the first block that starts after the row; the one before it holds the row. With
    // blocks starting at 0, 200 and 400, row 250 gives block 1 and its row 50.
    const auto it = std::upper_bound(blocks_.begin(), blocks_.end(), dataRow,
                                     [](int r, const BlockInfo &b) { return r < b.firstRow; });
    const size_t block = size_t(it - blocks_.begin()) - 1;
    try {
        const std::vector<ReportRow> &rows = blockRows(block);
        return &rows[size_t(dataRow - blocks_[block].firstRow)];
    } catch (const platform::UserError &e) {
        qCWarning(lcPagedReport) << "block not read again:" << e.message();
        // A failed read leaves the cells of this row empty instead of throwing into the view's
        // paint.
        return nullptr;
    }
}

QString PagedReportModel::text(int row, int col) const {
    if (col < 0 || col >= layout_.cols)
        return {};
    if (row == 0)
        return layout_.headings.value(col);
    const ReportRow *r = rowAt(row - 1);
    return r ? r->cell(col) : QString();
}

QVariant PagedReportModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const int col = index.column();
    if (role == Qt::TextAlignmentRole) {
        // The row is fetched only if the layout has its own look; otherwise the alignment depends
        // on the column alone and no block has to be read for it.
        const ReportRow *r = layout_.look && index.row() > 0 ? rowAt(index.row() - 1) : nullptr;
        if (const std::optional<Qt::Alignment> own = r ? layout_.look(*r, col).align : std::nullopt)
            return int(*own);
        return int(layout_.alignment(col) | Qt::AlignVCenter);
    }
    if (index.row() == 0) {
        switch (role) {
        case Qt::DisplayRole:
            return layout_.headings.value(col);
        case Qt::FontRole: {
            QFont f;
            f.setBold(true);
            return f;
        }
        case Qt::ForegroundRole:
            return QColor::fromRgb(QRgb(colour::White));
        case Qt::BackgroundRole:
            return QColor::fromRgb(QRgb(colour::HeadingBand));
        default:
            return {};
        }
    }
    const ReportRow *r = rowAt(index.row() - 1);
    if (!r)
        return {};
    // The text still comes from the row itself, further down; everything else is up to the look,
    // and what it leaves open falls back on the view's default.
    if (layout_.look && role != Qt::DisplayRole) {
        const CellLook look = layout_.look(*r, col);
        switch (role) {
        case Qt::FontRole:
            if (look.bold) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::ForegroundRole:
            return look.fore ? QVariant(QColor::fromRgb(QRgb(*look.fore))) : QVariant();
        case Qt::BackgroundRole:
            return look.back ? QVariant(QColor::fromRgb(QRgb(*look.back))) : QVariant();
        default:
            return {};
        }
    }
    // The same precedence as in gridOf, so screen and grid look alike.
    const bool marked = r->marked & (1u << col);
    const bool shaded = !marked && (r->shaded & (1u << col));
    switch (role) {
    case Qt::DisplayRole:
        return r->cell(col);
    case Qt::FontRole:
        if (r->kind == ReportRow::Kind::Total) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        if (marked)
            return QColor::fromRgb(QRgb(layout_.markFore));
        if (shaded)
            return QColor::fromRgb(QRgb(layout_.shadeFore));
        if (layout_.redNegatives && readsNegative(r->cell(col)))
            return QColor::fromRgb(QRgb(colour::Red));
        return {};
    case Qt::BackgroundRole:
        if (marked)
            return QColor::fromRgb(QRgb(layout_.markBack));
        if (shaded)
            return QColor::fromRgb(QRgb(layout_.shadeBack));
        if (r->kind == ReportRow::Kind::Light)
            return QColor::fromRgb(QRgb(colour::LightRow));
        return {};
    default:
        return {};
    }
}

bool PagedReportModel::readAll(const std::function<bool(const ReportRow &)> &onRow,
                               const ReadProgress &progress) const {
    // Goes through the source from its first row, whatever the view has fetched, and leaves the
    // cached blocks alone. Without a source there is nothing to read, which counts as success.
    return source_ ? readAllRows(*source_, onRow, progress) : true;
}

} // namespace tarvik::reports::engine
