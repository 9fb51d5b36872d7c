#pragma once

#include "reports/engine/ReportGrid.h"
#include "reports/engine/ReportTable.h"

#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::reports::engine {

// A report grid that reads as it shows. The rows come from a source in blocks, each read by its
// own keyed query (nothing is held open between blocks, so a write on the same connection is
// never blocked); the view asks for the next block as it scrolls (canFetchMore/fetchMore). Only
// the last few blocks read stay in memory: a block scrolled back to is read again from its key,
// so memory stays bounded whatever the number of rows. Styles come from rules over the row's
// kind and the layout, never stored per cell. Totals over the whole result are the builder's
// business (an aggregate query), not the model's.
//
//     auto model = new PagedReportModel(this);
//     model->setSource(layout, std::make_shared<MyRows>(db, ...)); // reads the first block
//     view->setModel(model);
//     model->readAll([&](const ReportRow &r) { ... return true; }); // copy, export, print

// One data row: its cells' texts, the rule that styles it and the columns it marks.
struct ReportRow {
    enum class Kind : quint8 {
        Plain,
        Total, // bold
        Light, // the light row colour behind it
    };
    std::vector<QString> cells; // missing cells read empty
    Kind kind = Kind::Plain;
    quint32 marked = 0; // bit c: column c in the layout's mark colours
    quint32 shaded = 0; // bit c: column c in the layout's shade colours (a band, e.g. totals)
    quint8 style = 0;   // a report's own row kind, read by its layout's look rule

    void set(int col, QString text);
    void mark(int col) { marked |= 1u << col; }
    void shade(int col) { shaded |= 1u << col; }
    const QString &cell(int col) const;
};

// How one cell is drawn, when a report gives its own rule.
struct CellLook {
    std::optional<quint32> back, fore;
    bool bold = false;
    std::optional<Qt::Alignment> align; // none: the column's
};

// The columns: headings (row 0, the heading band), alignments, widths, and the colour rules.
struct ReportLayout {
    int cols = 0;
    QStringList headings;
    std::vector<Qt::Alignment> alignments; // per column; missing: left
    QList<double> widthPercents;           // empty: the columns share the width equally
    quint32 markBack = 0x00FFFF;           // marked cells: cyan behind black text
    quint32 markFore = colour::Black;
    quint32 shadeBack = colour::LightRow; // shaded cells
    quint32 shadeFore = colour::Black;
    bool redNegatives = false; // cells reading as a negative number in red
    // A report's own rule for its cells (its row kinds in ReportRow::style); set, it replaces the
    // rules above.
    std::function<CellLook(const ReportRow &row, int col)> look;

    Qt::Alignment alignment(int col) const;
    double widthPercent(int col) const;
};

// Called with the number of rows read so far while a whole result is read; false stops it.
using ReadProgress = std::function<bool(qint64 rowsRead)>;
using RowReader = std::function<bool(const ReportRow &)>;

// A report's rows in order, read one block at a time. A block starts at a key the source gave
// for it (an invalid key: the first block) and names the key of the next (invalid: none left).
// The same key always gives the same block.
class ReportRowSource {
public:
    struct Block {
        std::vector<ReportRow> rows;
        QVariant next;
    };
    virtual ~ReportRowSource() = default;
    virtual Block read(const QVariant &from) = 0;

    // Every row from the start, the same rows as the blocks give one after another, none kept;
    // false when `onRow` or `progress` stopped it. By default block after block; a source whose
    // blocks each seek their rows afresh reads the whole result in one ordered scan instead.
    virtual bool readWhole(const RowReader &onRow, const ReadProgress &progress);

protected:
    bool readBlocks(const RowReader &onRow, const ReadProgress &progress);
};

// Reads every row of `source` from the start in order, keeping none (copy, export, print, tests);
// false when `onRow` or `progress` stopped it.
bool readAllRows(ReportRowSource &source, const std::function<bool(const ReportRow &)> &onRow,
                 const ReadProgress &progress = {});

// The whole result as a ReportGrid laid out and styled by the same rules (a small result, or a
// test that reads the figures).
ReportGrid gridOf(const ReportLayout &layout, ReportRowSource &source,
                  const ReadProgress &progress = {});

// The columns of a grid laid out whole (its heading row's texts, its alignments and widths) as
// the layout of the paged grid that shows the same report.
ReportLayout layoutOf(const ReportGrid &grid);

class PagedReportModel : public ReportTable {
    Q_OBJECT
public:
    explicit PagedReportModel(QObject *parent = nullptr);

    // Replaces the rows: reads the first block at once (a database error raises from here).
    void setSource(ReportLayout layout, std::shared_ptr<ReportRowSource> source);
    const ReportLayout &layout() const { return layout_; }
    void setWidthPercents(const QList<double> &percents) { layout_.widthPercents = percents; }
    // Blocks kept in memory at most (at least 2).
    void setCachedBlocks(int blocks);

    int rows() const override { return 1 + readRows_; }
    int cols() const override { return layout_.cols; }
    QString text(int row, int col) const override;
    double widthPercent(int col) const override { return layout_.widthPercent(col); }
    // Every row has been read once (the row count is final).
    bool atEnd() const { return !source_ || !nextKey_.isValid(); }

    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Every row from the start, read again from the source, none kept.
    bool readAll(const std::function<bool(const ReportRow &)> &onRow,
                 const ReadProgress &progress = {}) const;

signals:
    // A block could not be read (the server went away...): the view stops growing here.
    void readFailed(const QString &message);

private:
    struct BlockInfo {
        QVariant key;
        int firstRow = 0; // data row index (0 = grid row 1)
        int rows = 0;
    };
    const ReportRow *rowAt(int dataRow) const;
    const std::vector<ReportRow> &blockRows(size_t block) const;
    void keep(size_t block, std::vector<ReportRow> rows) const;

    ReportLayout layout_;
    std::shared_ptr<ReportRowSource> source_;
    std::vector<BlockInfo> blocks_;
    QVariant nextKey_;
    int readRows_ = 0;
    size_t cachedBlocks_ = 16;
    // Recently used blocks, most recent last.
    mutable std::vector<std::pair<size_t, std::vector<ReportRow>>> cache_;
};

} // namespace tarvik::reports::engine
