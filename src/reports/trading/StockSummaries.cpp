#include "core/posting/StockQuantities.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"
#include "reports/trading/StockReportCells.h"
#include "reports/trading/StockReports.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace tarvik::reports::trading {

using platform::Quantity;
using platform::Row;

namespace {

const Quantity zero;

// Sum of the kinds present; unset when none is (the cell then stays empty).
std::optional<Quantity> present(std::initializer_list<const std::optional<Quantity> *> kinds) {
    std::optional<Quantity> sum;
    for (const std::optional<Quantity> *k : kinds)
        if (*k)
            sum = sum.value_or(zero) + **k;
    return sum;
}

struct SummaryProduct {
    qint64 group = 0, code = 0;
    QString groupName, name, userCode;
    Quantity reorderQty, reorderLevel, rate; // the stock position's
};

// The product line of the consolidated stock and the products never sold: opening, inwards
// (twice), outwards and the closing of the displayed figures.
void movementLine(engine::ReportRow &row, const SummaryProduct &product, Quantity opening,
                  const std::optional<Quantity> &in, const std::optional<Quantity> &out) {
    row.set(0, product.name + QStringLiteral("       "));
    if (!opening.isZero())
        row.set(1, qtyCell(opening));
    if (in) {
        row.set(2, qtyCell(*in));
        if (!in->isZero())
            row.set(3, in->toString(2));
    }
    if (out)
        row.set(4, qtyCell(*out));
    const Quantity closing =
        opening.rounded(2) + in.value_or(zero).rounded(2) - out.value_or(zero).rounded(2);
    if (!closing.rounded(2).isZero())
        row.set(5, closing.toString(2) + QStringLiteral("   "));
    row.set(9, QString::number(product.code));
}

// StockInQty - StockOutQty of the year.
Quantity balanceOf(const core::StockMovements &m, Quantity opening) {
    const Quantity in = m.in(opening);
    return in - m.out();
}

// Re-order quantity and level, balance, rate and value of the stock position.
void positionLine(engine::ReportRow &row, const SummaryProduct &product, Quantity balance) {
    row.set(0, QStringLiteral("          ") + product.name + QStringLiteral("  [") +
                   product.userCode + QLatin1Char(']'));
    if (product.reorderQty > zero)
        row.set(1, qtyCell(product.reorderQty));
    if (product.reorderLevel > zero)
        row.set(2, qtyCell(product.reorderLevel));
    if (!balance.isZero())
        row.set(3, qtyCell(balance));
    if (product.rate > zero)
        row.set(4, qtyCell(product.rate));
    // The value is what the two cells show multiplied, as a reader would check it.
    const Quantity value =
        balance.rounded(2) * (product.rate > zero ? product.rate.rounded(2) : zero);
    row.set(5, qtyCell(value));
    row.set(9, QString::number(product.code));
}

QString summaryFormat(StockReport report) {
    switch (report) {
    case StockReport::StockPosition:
        return QStringLiteral("<Description|>Re.Qty|>Re.Level|>Balance Qty|>Price|>Value");
    case StockReport::ConsolidatedStock:
        return QStringLiteral("<Description|>Op.Balance|>Inwards|>In.Total|>Outwards|>Closing");
    default:
        return QStringLiteral("<Description|>Opp.Balance|>Inwards|>In.Total|>Outwards|>Closing");
    }
}

// The products of a summary in group and product order, each with what its line shows beyond
// its stock.
std::vector<SummaryProduct> summaryProducts(const platform::Db &db, StockReport report,
                                            const InventorySelection &selection) {
    QString sql;
    QVariantList values;
    if (report == StockReport::StockPosition) {
        sql = QStringLiteral("SELECT P.PGRCODE, G.PGRROUP, P.PMCODE, P.PMUSERCODE, P.PMNAME, "
                             "P.PMREORDER, P.PMREORDERQty, U.SRATE FROM (QEL0004 P INNER JOIN "
                             "QEL0016 G ON P.PGRCODE = G.PGRCODE) INNER JOIN QEL0004UNIT U ON "
                             "P.PMUNIT = U.PMUNIT AND P.PMCODE = U.PMCODE ORDER BY P.PGRCODE, "
                             "P.PMCODE");
    } else if (report == StockReport::ConsolidatedStock && !selection.groupWise) {
        // Every product, with or without a group, or the one chosen.
        sql =
            QStringLiteral("SELECT P.PGRCODE, P.PMCODE, P.PMNAME FROM QEL0004 P %1 "
                           "ORDER BY P.PGRCODE, P.PMCODE")
                .arg(selection.recordCode != 0 ? QStringLiteral("WHERE P.PMCODE = ?") : QString());
        if (selection.recordCode != 0)
            values << selection.recordCode;
    } else {
        const bool oneGroup = report == StockReport::ConsolidatedStock && selection.recordCode != 0;
        sql = QStringLiteral("SELECT G.PGRCODE, G.PGRROUP, P.PMNAME, P.PMCODE FROM QEL0016 G "
                             "INNER JOIN QEL0004 P ON G.PGRCODE = P.PGRCODE %1 "
                             "ORDER BY G.PGRCODE, P.PMCODE")
                  .arg(oneGroup ? QStringLiteral("WHERE G.PGRCODE = ?") : QString());
        if (oneGroup)
            values << selection.recordCode;
    }
    std::vector<SummaryProduct> products;
    db.forEach(sql, values, [&](const Row &r) {
        SummaryProduct &p = products.emplace_back();
        p.group = r.integer(QStringLiteral("PGRCODE"));
        p.code = r.integer(QStringLiteral("PMCODE"));
        p.name = r.text(QStringLiteral("PMNAME"));
        if (r.has(QStringLiteral("PGRROUP")))
            p.groupName = r.text(QStringLiteral("PGRROUP"));
        if (report == StockReport::StockPosition) {
            p.userCode = r.text(QStringLiteral("PMUSERCODE"));
            p.reorderQty = r.quantity(QStringLiteral("PMREORDERQty"));
            p.reorderLevel = r.quantity(QStringLiteral("PMREORDER"));
            p.rate = r.quantity(QStringLiteral("SRATE"));
        }
        return true;
    });
    return products;
}

// A stock summary's rows, a block of products at a time in group and product order: each block
// reads its products' openings and year's movements (and, for the products never sold, their
// sales of the period) through the product indexes, so the first screen costs the same whatever
// the length of the year. A block's key is the index of its first product and whether the line
// of that product's group is already written (the products never sold write a group's line
// above its first product listed, so a group of products all sold has none).
class StockSummaryRows : public engine::ReportRowSource {
public:
    static constexpr int ProductsPerBlock = 50;

    StockSummaryRows(const platform::Db &db, const core::YearContext &year, StockReport report,
                     const InventorySelection &selection, ProgressStep step)
        : db_(db), year_(year), report_(report), selection_(selection), step_(std::move(step)),
          products_(summaryProducts(db, report, selection)) {}

    Block read(const QVariant &from) override {
        const QVariantList key = from.toList();
        size_t next = key.isEmpty() ? 0 : size_t(key[0].toLongLong());
        bool groupWritten = !key.isEmpty() && key[1].toBool();
        Block block;
        // A block of products all sold lists nothing: the next products are read into it.
        do {
            const size_t end = std::min(products_.size(), next + ProductsPerBlock);
            QVariantList codes;
            for (size_t i = next; i < end; ++i)
                codes << products_[i].code;
            list(next, end, stocksOf(codes), groupWritten, block.rows);
            next = end;
        } while (block.rows.empty() && next < products_.size());
        if (next < products_.size())
            block.next = QVariantList{qint64(next), groupWritten};
        return block;
    }

    // Every product's stock by one grouped statement a table over the year's lines (the blocks
    // seek each product's lines through the product indexes), written as the blocks write them.
    bool readWhole(const engine::RowReader &onRow, const engine::ReadProgress &progress) override {
        if (products_.size() <= size_t(ProductsPerBlock)) // one product or a few: sought alone
            return readBlocks(onRow, progress);
        const ProductStocks stocks = stocksOf({});
        bool groupWritten = false;
        qint64 read = 0;
        std::vector<engine::ReportRow> rows;
        for (size_t next = 0; next < products_.size(); next += ProductsPerBlock) {
            list(next, std::min(products_.size(), next + ProductsPerBlock), stocks, groupWritten,
                 rows);
            for (const engine::ReportRow &r : rows)
                if (!onRow(r))
                    return false;
            read += qint64(rows.size());
            rows.clear();
            if (progress && !progress(read))
                return false;
        }
        return true;
    }

private:
    struct ProductStocks {
        std::map<qint64, Quantity> openings;
        std::map<qint64, core::StockMovements> moves;
        std::set<qint64> sold; // the products never sold: those sold in the period
    };

    // The stocks of the products `codes` names, or of every product when it is empty.
    ProductStocks stocksOf(const QVariantList &codes) const {
        ProductStocks s;
        s.openings = codes.isEmpty() ? core::openingStocks(db_) : core::openingStocks(db_, codes);
        s.moves = codes.isEmpty() ? core::stockMovements(db_, year_)
                                  : core::stockMovements(db_, year_, codes);
        if (report_ == StockReport::ProductsNeverSold)
            s.sold = soldOf(codes);
        return s;
    }

    // The rows of products first..end-1; `groupWritten` says whether the line of the group of
    // the product before them is written, and is left saying it of the last one's.
    void list(size_t first, size_t end, const ProductStocks &stocks, bool &groupWritten,
              std::vector<engine::ReportRow> &rows) const {
        const auto &[openings, moves, sold] = stocks;
        for (size_t i = first; i < end; ++i) {
            const SummaryProduct &p = products_[i];
            if (step_)
                step_();
            const bool groupStarts = i == 0 || products_[i - 1].group != p.group;
            if (groupStarts)
                groupWritten = false;
            const bool listed = !sold.count(p.code);
            // The products never sold keep a group's line only above a product listed, or
            // for the last group.
            const bool lastGroup = products_.back().group == p.group;
            if (selection_.groupWise && !groupWritten &&
                (listed || report_ != StockReport::ProductsNeverSold || lastGroup)) {
                engine::ReportRow &row = rows.emplace_back();
                row.set(0, p.groupName);
                row.mark(0);
                groupWritten = true;
            }
            if (!listed)
                continue;
            const auto opening = openings.find(p.code);
            const Quantity o = opening == openings.end() ? zero : opening->second;
            const auto found = moves.find(p.code);
            const core::StockMovements m =
                found == moves.end() ? core::StockMovements() : found->second;
            engine::ReportRow &row = rows.emplace_back();
            switch (report_) {
            case StockReport::StockPosition:
                positionLine(row, p, balanceOf(m, o));
                break;
            case StockReport::ConsolidatedStock:
                // Sales returns count in and purchase returns out, neither netted.
                movementLine(row, p, o, present({&m.purchases, &m.salesReturns, &m.transfersIn}),
                             present({&m.sales, &m.purchaseReturns, &m.transfersOut}));
                break;
            default:
                // Purchases and sales returns in, purchase returns out, in base units as in the
                // consolidated stock; sales and transfers are not counted here.
                movementLine(row, p, o, present({&m.purchases, &m.salesReturns}),
                             present({&m.purchaseReturns}));
                break;
            }
        }
    }

    // The products among `codes` (every product when it is empty) with a sales line whose invoice
    // is dated in the period: a block's products' lines from the product index, their invoices by
    // TRANID.
    std::set<qint64> soldOf(const QVariantList &codes) const {
        const QString lines = year_.table(QStringLiteral("QEL0009SA_")),
                      invoices = year_.table(QStringLiteral("QEL0008SA_"));
        const QString sql =
            codes.isEmpty()
                ? QStringLiteral("SELECT DISTINCT L.PMCODE FROM %1 H INNER JOIN %2 L ON H.TRANID = "
                                 "L.TRANID WHERE H.BDATE BETWEEN ? AND ?")
                      .arg(invoices, lines)
                : QStringLiteral("SELECT DISTINCT L.PMCODE FROM %1 L CROSS JOIN %2 H WHERE "
                                 "L.PMCODE IN (%3) AND H.TRANID = L.TRANID AND %4 BETWEEN ? AND ?")
                      .arg(lines, invoices, platform::placeholders(codes.size()),
                           platform::dialect::unindexed(db_, QStringLiteral("H.BDATE")));
        std::set<qint64> sold;
        db_.forEach(sql, codes + QVariantList{selection_.from, selection_.to}, [&](const Row &r) {
            sold.insert(platform::toInteger(r.at(0)));
            return true;
        });
        return sold;
    }

    platform::Db db_;
    core::YearContext year_;
    StockReport report_;
    InventorySelection selection_;
    ProgressStep step_;
    std::vector<SummaryProduct> products_;
};

} // namespace

engine::ReportLayout stockSummaryLayout(StockReport report) {
    engine::ReportLayout l = engine::layoutOf(stockGrid(summaryFormat(report)));
    l.widthPercents = stockReportWidths(report);
    l.markBack = stockColour::GroupLine; // the group lines
    l.markFore = engine::colour::Black;
    return l;
}

std::shared_ptr<engine::ReportRowSource>
stockSummaryRows(const platform::Db &db, const core::YearContext &year, StockReport report,
                 const InventorySelection &selection, const ProgressStep &step) {
    return std::make_shared<StockSummaryRows>(db, year, report, selection, step);
}

namespace {

engine::ReportGrid wholeSummary(const platform::Db &db, const core::YearContext &year,
                                StockReport report, const InventorySelection &selection,
                                const ProgressStep &step) {
    StockSummaryRows rows(db, year, report, selection, step);
    return engine::gridOf(stockSummaryLayout(report), rows);
}

} // namespace

engine::ReportGrid stockPosition(const platform::Db &db, const core::YearContext &year,
                                 const InventorySelection &selection, const ProgressStep &step) {
    return wholeSummary(db, year, StockReport::StockPosition, selection, step);
}

engine::ReportGrid consolidatedStock(const platform::Db &db, const core::YearContext &year,
                                     const InventorySelection &selection,
                                     const ProgressStep &step) {
    return wholeSummary(db, year, StockReport::ConsolidatedStock, selection, step);
}

engine::ReportGrid productsNeverSold(const platform::Db &db, const core::YearContext &year,
                                     const InventorySelection &selection,
                                     const ProgressStep &step) {
    return wholeSummary(db, year, StockReport::ProductsNeverSold, selection, step);
}

} // namespace tarvik::reports::trading
