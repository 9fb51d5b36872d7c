#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGrid.h"
#include "reports/trading/InventorySelection.h"

#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace tarvik::reports::trading {

// What the statement window's builders share: the four stock document kinds with their year
// tables, the result a builder hands the window, and the cell texts they all write.

// What a builder gives the window: the grid, the total label's text (none leaves the label as
// the window had it) and whether any document was found (the window then maximises).
struct Statement {
    engine::ReportGrid grid;
    std::optional<QString> total;
    bool found = false;
    std::optional<QString> period; // the period line (lblAsOn); none leaves it
    bool keepsGrid = false;        // nothing built: the window keeps its grid
};

// What a builder of a long statement gives the window instead: the layout and a source that
// reads the rows in blocks as the grid scrolls, with the total label from an aggregate query over
// the whole selection. No rows: the builder leaves this selection to the kind's whole-grid
// builder.
struct PagedStatement {
    engine::ReportLayout layout;
    std::shared_ptr<engine::ReportRowSource> rows;
    std::optional<QString> total;
    bool found = false;
    std::optional<QString> period; // the period line (lblAsOn); none leaves it
    // Set: the total is not read yet; this reads it (the aggregate over the whole selection), so
    // a window can show the first block before it. "found" is known already.
    std::function<std::optional<QString>()> totals;
};

// The paged statement read whole into a grid, with its total (tests, and callers that need every
// row at once).
Statement wholeStatement(const PagedStatement &paged);

// One "|" on the progress panel per document or line read; empty in tests and benchmarks.
using Progress = std::function<void()>;
inline void stepOn(const Progress &progress) {
    if (progress)
        progress();
}

// Each builder: the open company, its year and the centre's selection in, the window's grid out.
using StatementBuilder = std::function<Statement(const platform::Db &, const core::YearContext &,
                                                 const InventorySelection &, const Progress &)>;
using PagedStatementBuilder = std::function<PagedStatement(
    const platform::Db &, const core::YearContext &, const InventorySelection &, const Progress &)>;

// `screen`, which may leave the total to the statement's `totals`, with the total read at once.
PagedStatementBuilder withTotal(PagedStatementBuilder screen);

enum class DocumentKind { Sale, SalesReturn, Purchase, PurchaseReturn };

struct DocumentTables {
    QString header; // base names of the year tables
    QString lines;
    int vrType = 0;
    bool sales = true;
    bool hasTaxTotal = true; // the sales return header keeps no LT
};
DocumentTables documentTables(DocumentKind kind);

// The kind a heading names by its first two characters: "Sa"/"S." of the sales builders,
// "Pu"/"P." of the purchase builders.
DocumentKind salesKindOf(const QString &heading);
DocumentKind purchaseKindOf(const QString &heading);

// The documents of the kind within the selection's period (and of its party when one is given),
// as a WHERE condition over the header aliased `h`, with its bound values. A statement that walks
// the documents in TRANID order (DocumentOrder::TranId) keeps its date test off SQLite's date
// index, which it would take for a year's range and then sort every row; PostgreSQL weighs both
// plans and walks the TRANID index by itself.
struct DocumentFilter {
    QString sql;
    QVariantList values;
};
// `date` is the term the period is tested on: "h.BDATE", or the same kept off its index when a
// TRANID range drives the statement.
DocumentFilter documentFilter(const DocumentTables &tables, const InventorySelection &selection,
                              bool byParty, const QString &date = QStringLiteral("h.BDATE"));
// The same for a statement read in `order`: in TRANID order the date test is kept off its index.
enum class DocumentOrder { Date, TranId };
DocumentFilter documentFilter(const platform::Db &db, const DocumentTables &tables,
                              const InventorySelection &selection, bool byParty,
                              DocumentOrder order = DocumentOrder::Date);

// A block of documents by TRANID: those within (after, last] of a statement's filter, as a
// condition over the header `h` appended to the filter's, with the values of both.
struct TranRange {
    std::optional<qint64> after;
    qint64 last = 0;

    QString sql() const;
    QVariantList values(const DocumentFilter &filter) const;
};

// A statement's rows read a block of documents at a time in TRANID order: each block names the
// documents of its range by one keyed query on the header and reads their rows by statements
// over that range, so the first screen costs the same whatever the length of the period. The key
// of a block is the last document before it and the text the rows before it leave for the next
// (the last party name shown, where a name shows only when it changes).
class DocumentBlockRows : public engine::ReportRowSource {
public:
    static constexpr int DocumentsPerBlock = 250;
    // The empty row below the last: always, or only when nothing at all was found.
    enum class SpareRow { Always, WhenNothingFound };

    // The documents of `tables` within the selection's period (of its party too when `byParty`),
    // walked in TRANID order. A kind's rows take this constructor as theirs.
    DocumentBlockRows(const platform::Db &db, const core::YearContext &year,
                      const DocumentTables &tables, const InventorySelection &selection,
                      bool byParty, SpareRow spare, Progress progress);

    Block read(const QVariant &from) override;

protected:
    // Appends the rows of the range's documents; `carried` holds what the rows before left and
    // takes what these leave.
    virtual void writeDocuments(const TranRange &range, std::vector<engine::ReportRow> &rows,
                                QString &carried) = 0;

    // Every line of the range's documents with its document and product, in TRANID order and
    // `lineOrder` within a document: `columns` over the header `h`, the lines `l` and the product
    // `p`, joined by `lineJoin` and `productJoin` ("LEFT JOIN" keeps a document without lines, or
    // a line whose product is gone).
    enum class Join { Inner, Left };
    void forEachLine(const TranRange &range, const QString &columns, Join lineJoin, Join productJoin,
                     const QString &lineOrder,
                     const std::function<bool(const platform::Row &)> &onRow) const;
    // A document's number, date and party (marked) on its first row.
    static void writeDocumentCells(engine::ReportRow &row, const platform::Row &r);

    platform::Db db_;
    core::YearContext year_;
    DocumentTables tables_;
    QString header_; // the year tables of the documents and their lines
    QString lines_;
    DocumentFilter filter_; // over the header `h`
    Progress progress_;

private:
    SpareRow spare_;
};

// Cell texts: two decimals followed by `blanks` blanks ("0.00 ", "0.00   ").
QString amountText(platform::Money amount, int blanks);
QString quantityText(platform::Quantity quantity, int blanks);

// A fresh statement grid: headings in row 0 (bold, white), columns 0 and 1 left-centred, the
// amount columns right-aligned, one empty data row.
engine::ReportGrid statementGrid(int cols, const QStringList &headings,
                                 std::initializer_list<int> amountCols);

// The same columns as the rules of a paged statement (party cells marked cyan with black text).
engine::ReportLayout statementLayout(int cols, const QStringList &headings,
                                     std::initializer_list<int> amountCols);

// The party cells of the documents: cyan with black text.
void markParty(engine::ReportGrid &grid, int row, int col);

// Keeps one empty row below `lastFilled`.
void keepSpareRow(engine::ReportGrid &grid, int lastFilled);

} // namespace tarvik::reports::trading
