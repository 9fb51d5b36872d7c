/*
 * Turns a document kind and a selection into bound SQL conditions, and walks the matching
 * documents in TRANID ranges to fill report rows. A read first picks up to 250 matching TRANIDs
 * from the header table, then hands that range to the derived class's writeDocuments, which can
 * fetch the joined lines through forEachLine. Filter text and filter values travel as a pair, and
 * a range appends its own condition and values after them, so placeholders and values must stay in
 * the same order. The remaining functions format cells, set up grids and layouts, and convert a
 * paged statement into a whole one.
 */
#include "reports/trading/StatementDocuments.h"

#include "platform/Dates.h"
#include "platform/Dialect.h"

namespace tarvik::reports::trading {

// The initialisers are positional: header table, lines table, voucher type, sales flag, tax total
// flag. A value outside the four kinds falls through to the defaults, with empty table names and
// type 0.
DocumentTables documentTables(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::Sale:
        return {QStringLiteral("QEL0008SA_"), QStringLiteral("QEL0009SA_"), 10, true, true};
    case DocumentKind::SalesReturn:
        return {QStringLiteral("QEL0008SR_"), QStringLiteral("QEL0009SR_"), 11, true, false};
    case DocumentKind::Purchase:
        return {QStringLiteral("QEL0008PU_"), QStringLiteral("QEL0009PU_"), 12, false, true};
    case DocumentKind::PurchaseReturn:
        return {QStringLiteral("QEL0008PR_"), QStringLiteral("QEL0009PR_"), 13, false, true};
    }
    return {};
}

// Only the exact prefix "S." selects the return; every other heading, an empty one included,
// counts as a sale.
DocumentKind salesKindOf(const QString &heading) {
    return heading.startsWith(QLatin1String("S.")) ? DocumentKind::SalesReturn : DocumentKind::Sale;
}

DocumentKind purchaseKindOf(const QString &heading) {
    return heading.startsWith(QLatin1String("P.")) ? DocumentKind::PurchaseReturn
                                                   : DocumentKind::Purchase;
}

DocumentFilter documentFilter(const DocumentTables &tables, const InventorySelection &selection,
                              bool byParty, const QString &date) {
    DocumentFilter f;
    // Both %1 marks take the same date term, so the period includes both of its end days. The
    // three question marks match the order of the three values below.
    f.sql = QStringLiteral("%1 >= ? AND %1 <= ? AND h.VRTYPE = ?").arg(date);
    f.values = {platform::dates::toVariant(selection.from),
                platform::dates::toVariant(selection.to), tables.vrType};
    // A record code of 0 or less leaves the statement open to every party even when byParty is
    // set.
    if (byParty && selection.recordCode > 0) {
        f.sql += QStringLiteral(" AND h.PRTYCODE = ?");
        f.values << selection.recordCode;
    }
    return f;
}

DocumentFilter documentFilter(const platform::Db &db, const DocumentTables &tables,
                              const InventorySelection &selection, bool byParty,
                              DocumentOrder order) {
    return documentFilter(tables, selection, byParty,
                          order == DocumentOrder::TranId
                              ? platform::dialect::unindexed(db, QStringLiteral("h.BDATE"))
                              : QStringLiteral("h.BDATE"));
}

// The lower bound is exclusive and the upper inclusive, so adjoining ranges share no document. The
// test on `after` must match the one in values(), or the number of placeholders and bound values
// would differ.
QString TranRange::sql() const {
    return after ? QStringLiteral(" AND h.TRANID > ? AND h.TRANID <= ?")
                 : QStringLiteral(" AND h.TRANID <= ?");
}

QVariantList TranRange::values(const DocumentFilter &filter) const {
    QVariantList v = filter.values;
    if (after)
        v << *after;
    v << last;
    return v;
}

DocumentBlockRows::DocumentBlockRows(const platform::Db &db, const core::YearContext &year,
                                     const DocumentTables &tables,
                                     const InventorySelection &selection, bool byParty,
                                     SpareRow spare, Progress progress)
    : db_(db), year_(year), tables_(tables), header_(year.table(tables.header)),
      lines_(year.table(tables.lines)),
      filter_(documentFilter(db, tables, selection, byParty, DocumentOrder::TranId)),
      progress_(std::move(progress)), spare_(spare) {}

DocumentBlockRows::Block DocumentBlockRows::read(const QVariant &from) {
    TranRange range;
    QString carried;
    // An invalid key means the first block: `after` stays unset and the range has no lower bound.
    if (from.isValid()) {
        const QVariantList key = from.toList();
        range.after = key.value(0).toLongLong();
        carried = key.value(1).toString();
    }
    Block block;
    // Documents that give no rows (no lines) do not end a block: it reads on to the next range.
    for (;;) {
        std::vector<qint64> ids;
        QVariantList values = filter_.values;
        if (range.after)
            values << *range.after;
        // One id beyond the block is requested just to learn whether more follow. With 600
        // matching documents the queries return 251, 251 and 100 ids, and the third ends the walk.
        values << DocumentsPerBlock + 1;
        db_.forEach(QStringLiteral("SELECT h.TRANID FROM %1 h WHERE %2%3 ORDER BY h.TRANID LIMIT ?")
                        .arg(header_, filter_.sql,
                             range.after ? QStringLiteral(" AND h.TRANID > ?") : QString()),
                    values, [&](const platform::Row &r) {
                        ids.push_back(r.integer(QStringLiteral("TRANID")));
                        return true;
                    });
        const bool more = ids.size() > size_t(DocumentsPerBlock);
        if (!ids.empty()) {
            // With 251 ids this takes index 249, the 250th document, and leaves the extra one to
            // open the next range; with 40 ids it takes index 39.
            range.last = ids[std::min(ids.size(), size_t(DocumentsPerBlock)) - 1];
            writeDocuments(range, block.rows, carried);
        }
        if (!more)
            break;
        // The key is built after writeDocuments has updated `carried`, so the next block continues
        // from the text these rows left.
        if (!block.rows.empty()) {
            block.next = QVariantList{range.last, carried};
            return block;
        }
        range.after = range.last;
    }
    // Reached only once no documents remain. A valid key proves that an earlier block had rows,
    // because a next key is set only for a block with rows; so WhenNothingFound adds its row only
    // on a first read that stayed empty.
    if (spare_ == SpareRow::Always || (!from.isValid() && block.rows.empty()))
        block.rows.emplace_back(); // the grid keeps one empty row below the last
    return block;
}

void DocumentBlockRows::forEachLine(const TranRange &range, const QString &columns, Join lineJoin, Join productJoin,
                                    const QString &lineOrder,
                                    const std::function<bool(const platform::Row &)> &onRow) const {
    const auto join = [](Join j) {
        return j == Join::Left ? QStringLiteral("LEFT JOIN") : QStringLiteral("INNER JOIN");
    };
    // The filter is repeated beside the range because TRANIDs between its ends may belong to
    // documents the filter excludes. An inner product join also drops documents without lines,
    // even when the lines are left-joined, since their null PMCODE matches no product. `lineOrder`
    // must not be empty, as it follows a comma.
    db_.forEach(QStringLiteral("SELECT %1 FROM %2 h %3 %4 l ON l.TRANID = h.TRANID %5 QEL0004 p ON "
                               "p.PMCODE = l.PMCODE WHERE %6%7 ORDER BY h.TRANID, %8")
                    .arg(columns, header_, join(lineJoin), lines_, join(productJoin), filter_.sql,
                         range.sql(), lineOrder),
                range.values(filter_), onRow);
}

void DocumentBlockRows::writeDocumentCells(engine::ReportRow &row, const platform::Row &r) {
    row.set(0, r.text(QStringLiteral("BNO")));
    row.set(1, platform::dates::toDisplay(r.date(QStringLiteral("BDATE"))));
    row.set(2, r.text(QStringLiteral("PRTYNAME")));
    row.mark(2);
}

QString amountText(platform::Money amount, int blanks) {
    return amount.toString(2) + QString(blanks, QLatin1Char(' '));
}

QString quantityText(platform::Quantity quantity, int blanks) {
    return quantity.toString(2) + QString(blanks, QLatin1Char(' '));
}

engine::ReportGrid statementGrid(int cols, const QStringList &headings,
                                 std::initializer_list<int> amountCols) {
    engine::ReportGrid g(cols, 2);
    g.setHeadings(headings);
    for (int c : {0, 1})
        g.setAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c : amountCols)
        g.setAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    g.styleHeadingRow();
    return g;
}

engine::ReportLayout statementLayout(int cols, const QStringList &headings,
                                     std::initializer_list<int> amountCols) {
    engine::ReportLayout l;
    l.cols = cols;
    l.headings = headings;
    l.alignments.assign(size_t(cols), Qt::AlignLeft);
    // These indexes are unchecked: `cols` must be at least 2 and each amount column below `cols`.
    // Amount columns are set last, so they win over the left alignment.
    for (int c : {0, 1})
        l.alignments[size_t(c)] = Qt::AlignLeft | Qt::AlignVCenter;
    for (int c : amountCols)
        l.alignments[size_t(c)] = Qt::AlignRight | Qt::AlignVCenter;
    l.markBack = 0x00FFFF;
    l.markFore = engine::colour::Black;
    return l;
}

PagedStatementBuilder withTotal(PagedStatementBuilder screen) {
    return [screen = std::move(screen)](const platform::Db &db, const core::YearContext &year,
                                        const InventorySelection &selection,
                                        const Progress &progress) {
        PagedStatement paged = screen(db, year, selection, progress);
        if (paged.totals) {
            // Once read, the total replaces the callback, which is cleared so that wholeStatement
            // uses the stored text and does not run the aggregate again.
            paged.total = paged.totals();
            paged.totals = {};
        }
        return paged;
    };
}

Statement wholeStatement(const PagedStatement &paged) {
    Statement s;
    // `rows` must be set here, so a caller has to rule out a statement without a row source first.
    s.grid = engine::gridOf(paged.layout, *paged.rows);
    s.total = paged.totals ? paged.totals() : paged.total;
    s.found = paged.found;
    s.period = paged.period;
    return s;
}

void markParty(engine::ReportGrid &grid, int row, int col) {
    grid.setBack(row, col, 0x00FFFF);
    grid.setFore(row, col, engine::colour::Black);
}

void keepSpareRow(engine::ReportGrid &grid, int lastFilled) {
    // Rows count from 0, so a last filled row of 10 needs 12 rows, with row 11 empty. A grid that
    // is already larger is not shrunk.
    if (grid.rows() < lastFilled + 2)
        grid.setRows(lastFilled + 2);
}

} // namespace tarvik::reports::trading
