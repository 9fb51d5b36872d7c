/*
 * Builds the quantitative sales statements: a summary by customer, group or product, a customer
 * form with totals, and a bill-wise list of sales lines. The first two are made as paged
 * statements whose row source reads a block of masters at a time: it picks the next masters, lets
 * forEachMaster run summaryQuery over just those, and turns each master into rows. The
 * whole-statement versions wrap the same pages, while the bill-wise form fills its grid directly
 * in one pass. Group and product figures go through salesOfPeriod, which joins stored month rows
 * with single lines for the days outside whole months. quantitativeKinds ties the builders to
 * their headings, widths and drill settings.
 */
#include "reports/trading/QuantitativeSales.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"
#include "core/posting/SalesMonths.h"
#include "core/posting/StockQuantities.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"
#include "reports/trading/StatementKinds.h"

namespace tarvik::reports::trading {

using platform::Money;
using platform::Quantity;
using QuantitativeMode = InventorySelection::Quantitative;

namespace {

// The last of the 15 columns, which has no title. It holds the product code in the summary and
// customer forms and the TRANID in the bill-wise form.
constexpr int QuantitativeKeyColumn = 14;

// Both ends must be above zero; with only one of them set, the range is ignored and the whole list
// is taken.
bool hasQuantitativeRange(const InventorySelection &s) {
    return s.rangeFrom > 0 && s.rangeTo > 0;
}

engine::ReportGrid quantitativeGrid(const QStringList &headings, int leftColumns) {
    engine::ReportGrid g(15, 50);
    g.setHeadings(headings);
    for (int c = 0; c < leftColumns; ++c)
        g.setAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    return g;
}

// By product the first column has no title, because the product is its own master and its name
// stands in column 1. quantitativeKinds gives that first column a width of 0.
QStringList summaryHeadings(QuantitativeMode mode) {
    const QString first =
        mode == QuantitativeMode::Customer ? QStringLiteral(" Customer Name..........")
        : mode == QuantitativeMode::Group  ? QStringLiteral(" Group Description......")
                                           : QString();
    return {first, QStringLiteral(" Product Name..........."), QStringLiteral(" Base Unit"),
            QStringLiteral(" Quantity"), QStringLiteral(" Amount")};
}

// Customers by name, then code; a party without a name sorts first on both back ends.
QString customerOrder() {
    // customersAfter compares its key with these same two expressions. If one of the two places
    // changed alone, blocks would skip or repeat customers.
    return QStringLiteral("COALESCE(m.PRTYNAME, ''), m.PRTYCODE");
}

// One row per master, product and line unit of the period, in the master list's order and by
// product code within a master, so a product's units follow each other.
struct SummaryQuery {
    // The values stand in the order of the question marks in sql; whoever adds a condition must
    // add its values at the matching place.
    QString sql;
    QVariantList values;
};

// `only` narrows the masters further (with its values): by customer a condition over the party
// `m`, by group or product one over the lines `l`.
SummaryQuery summaryQuery(const core::YearContext &year, const InventorySelection &s,
                          QuantitativeMode mode, bool extCustomer, const SummaryQuery &only = {}) {
    // Each mode sets the master's name, code and sort order, and the two statements below put them
    // into the same result columns. That is why forEachMaster can read either statement without
    // knowing the mode.
    QString masterJoin, name, code, order;
    switch (mode) {
    case QuantitativeMode::Customer:
        masterJoin = QStringLiteral("INNER JOIN %1 m ON m.PRTYCODE = h.PRTYCODE")
                         .arg(extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002"));
        name = QStringLiteral("m.PRTYNAME");
        code = QStringLiteral("m.PRTYCODE");
        order = customerOrder();
        break;
    case QuantitativeMode::Group:
        // The group comes from the sales row (l.PGRCODE), not from the product row p, so a sale
        // counts under the group stored with it.
        masterJoin = QStringLiteral("INNER JOIN QEL0016 m ON m.PGRCODE = l.PGRCODE");
        name = QStringLiteral("m.PGRROUP");
        code = QStringLiteral("m.PGRCODE");
        // By name over the whole list, by code over a range.
        order = hasQuantitativeRange(s) ? QStringLiteral("m.PGRCODE")
                                        : QStringLiteral("m.PGRROUP, m.PGRCODE");
        break;
    default:
        // No join is set here: the product table is already joined as p and serves as the master
        // itself.
        name = QStringLiteral("p.PMNAME");
        code = QStringLiteral("p.PMCODE");
        order = QStringLiteral("p.PMNAME, p.PMCODE");
        break;
    }
    SummaryQuery q;
    if (mode != QuantitativeMode::Customer) {
        // By group or product the period's sales come from the month rows and its odd days'
        // lines, narrowed to the block's masters (`only`, over the lines `l`).
        const SalesOfPeriod sales = salesOfPeriod(year, s.from, s.to, only.sql, only.values);
        // The sales subquery stands before the WHERE in the text, so its values must come before
        // those of the range.
        q.values = sales.values;
        QString range;
        if (hasQuantitativeRange(s)) {
            range = QStringLiteral(" WHERE %1 BETWEEN ? AND ?").arg(code);
            q.values << s.rangeFrom << s.rangeTo;
        }
        q.sql = QStringLiteral("SELECT %1 AS MNAME, %2 AS MCODE, l.PMCODE, p.PMNAME, p.PMUNIT AS "
                               "BASEUNIT, l.PMUNIT, SUM(l.QTYUNITS) AS GTQTY, SUM(l.AMTUNITS) AS "
                               "GTAMT FROM (%3) l INNER JOIN QEL0004 p ON p.PMCODE = l.PMCODE "
                               "%4%5 GROUP BY %1, %2, l.PMCODE, l.PMUNIT, p.PMNAME, p.PMUNIT "
                               "ORDER BY %6, l.PMCODE, l.PMUNIT")
                    .arg(name, code, sales.sql, masterJoin, range, order);
        return q;
    }
    // The customer form reads the sales lines directly, because the month rows that salesOfPeriod
    // selects carry no party column. The values follow the text: the two dates, then the code
    // range, then those of `only`.
    q.values = {platform::dates::toVariant(s.from), platform::dates::toVariant(s.to)};
    QString range;
    if (hasQuantitativeRange(s)) {
        range = QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(code);
        q.values << s.rangeFrom << s.rangeTo;
    }
    if (!only.sql.isEmpty()) {
        range += QStringLiteral(" AND ") + only.sql;
        q.values += only.values;
    }
    q.sql =
        QStringLiteral("SELECT %1 AS MNAME, %2 AS MCODE, l.PMCODE, p.PMNAME, p.PMUNIT AS "
                       "BASEUNIT, l.PMUNIT, %3 AS GTQTY, %4 AS GTAMT FROM %5 h INNER JOIN %6 "
                       "l ON l.TRANID = h.TRANID INNER JOIN QEL0004 p ON p.PMCODE = l.PMCODE "
                       "%7 WHERE h.BDATE >= ? AND h.BDATE <= ?%8 GROUP BY %1, %2, l.PMCODE, "
                       "l.PMUNIT, p.PMNAME, p.PMUNIT ORDER BY %9, l.PMCODE, l.PMUNIT")
            .arg(name, code, quantitySum(QStringLiteral("l.QTY")),
                 core::unitsSum(QStringLiteral("l.AMT")), year.table(QStringLiteral("QEL0008SA_")),
                 year.table(QStringLiteral("QEL0009SA_")), masterJoin, range, order);
    return q;
}

// A master's products as they are read: one entry per product, its units already summed in
// the base unit.
struct ProductSales {
    // The quantity adds up across the product's units, so it only has meaning once each part has
    // been converted to baseUnit.
    qint64 code = 0;
    QString name, baseUnit;
    Quantity quantity;
    Money amount;
};
struct MasterSales {
    QString name;
    std::vector<ProductSales> products;
};

// Reads the summary statement master by master, handing each master with its products on.
void forEachMaster(const platform::Db &db, const core::YearContext &year,
                   const InventorySelection &s, QuantitativeMode mode, bool extCustomer,
                   const Progress &progress,
                   const std::function<void(const MasterSales &)> &onMaster,
                   const SummaryQuery &only = {}, const core::UnitFactors *factors = nullptr) {
    // This optional lives as long as the whole read, so the pointer to its content stays valid. It
    // is filled only when the caller passes no factors; the row sources pass their own to avoid a
    // load for each block.
    std::optional<core::UnitFactors> loaded;
    if (!factors)
        factors = &loaded.emplace(core::UnitFactors::load(db));
    const core::UnitFactors &units = *factors;
    const SummaryQuery q = summaryQuery(year, s, mode, extCustomer, only);
    std::optional<qint64> masterCode;
    MasterSales master;
    db.forEach(q.sql, q.values, [&](const platform::Row &r) {
        const qint64 code = r.integer(QStringLiteral("MCODE"));
        // A master is recognised by a change of code, which works because the statement sorts by
        // master. Two masters with the same name stay apart, since the code is part of the sort
        // and of this test.
        if (masterCode != code) {
            // The previous master is complete only when the next one begins, so it is handed on
            // here. On the first row there is none to hand on.
            if (masterCode)
                onMaster(master);
            masterCode = code;
            master = {r.text(QStringLiteral("MNAME")), {}};
            stepOn(progress);
        }
        const qint64 product = r.integer(QStringLiteral("PMCODE"));
        // A new master starts with an empty product list, so a product that also ended the
        // previous master still gets its own entry here.
        if (master.products.empty() || master.products.back().code != product) {
            master.products.push_back({product,
                                       r.text(QStringLiteral("PMNAME")),
                                       r.text(QStringLiteral("BASEUNIT")),
                                       {},
                                       {}});
            stepOn(progress);
        }
        // Rows of the same product in different units fall into one entry. If a box holds 12
        // pieces and the piece is the base unit, rows of 2 boxes and 5 pieces give 29 pieces. The
        // sums arrive as whole numbers of small units, a quantity in millionths, hence the
        // fromUnitsVariant calls.
        ProductSales &p = master.products.back();
        p.quantity += units.toBase(product, r.text(QStringLiteral("PMUNIT")),
                                   Quantity::fromUnitsVariant(r.value(QStringLiteral("GTQTY"))));
        p.amount += Money::fromUnitsVariant(r.value(QStringLiteral("GTAMT")));
        return true;
    });
    // The last master has no successor to trigger its hand-over. With no rows at all, onMaster is
    // never called.
    if (masterCode)
        onMaster(master);
}

QString centredTotal(const char *text, int width) {
    return core::CenterText(QString::fromLatin1(text), width);
}

// The two forms by customer: the summary (a party row, its products, two spare rows below the
// last party) and the customer form (each party's products followed by its total row and one
// empty row).
enum class CustomerForm { Summary, Totals };

// A block of customers at a time in name order: each block names its customers with sales in the
// period by one statement that walks the parties in name order from the last one shown (the name
// order's index), probing each party's invoices through its index, and stops at the block's end;
// it then reads its customers' products by one grouped statement over those customers' invoices.
// A block's key is its last customer's name and code and the number of rows above it (the grid
// keeps 50 rows at least).
class CustomerSummaryRows : public engine::ReportRowSource {
public:
    // A read asks for one customer more than this, so at most 251 are fetched and 250 shown.
    static constexpr int CustomersPerBlock = 250;
    static constexpr int LeastDataRows = 49;

    CustomerSummaryRows(const platform::Db &db, const core::YearContext &year,
                        const InventorySelection &selection, bool extCustomer, CustomerForm form,
                        Progress progress)
        : db_(db), year_(year), selection_(selection), extCustomer_(extCustomer), form_(form),
          units_(core::UnitFactors::load(db)), progress_(std::move(progress)) {}

    // The key is a list of name, code and rows above, in that order, as set in block.next below.
    // An empty key starts at the first customer.
    Block read(const QVariant &from) override {
        const QVariantList key = from.toList();
        const qint64 rowsBefore = key.isEmpty() ? 0 : key[2].toLongLong();
        std::vector<Customer> customers = customersAfter(key);
        const bool more = customers.size() > size_t(CustomersPerBlock);
        if (more)
            customers.resize(size_t(CustomersPerBlock));
        Block block;
        // An empty customer list would give "IN ()", which is not valid SQL, so the detail
        // statement is skipped.
        if (!customers.empty())
            list(customers, block.rows);
        if (more) {
            // The list has already been cut, so back() is the last customer shown and not the
            // extra one; the next block starts with that extra one. The row count covers all
            // blocks so far.
            block.next = QVariantList{customers.back().nameKey, customers.back().code,
                                      rowsBefore + qint64(block.rows.size())};
        } else {
            if (form_ == CustomerForm::Summary)
                block.rows.resize(block.rows.size() + 2); // two spare rows below the last
            // Only the last block is filled up. If it is also the first and holds 10 rows, 39
            // empty ones follow, which with the heading row makes 50. When earlier blocks already
            // gave 49 rows or more, nothing is added.
            while (rowsBefore + qint64(block.rows.size()) < LeastDataRows)
                block.rows.emplace_back();
        }
        return block;
    }

private:
    struct Customer {
        qint64 code = 0;
        QString nameKey; // the name as the order takes it
    };

    // The customers with a line of a product on file in the period, in name order, after the
    // one `key` names (from the first when empty): one block's and one more, which tells
    // whether the list goes on.
    std::vector<Customer> customersAfter(const QVariantList &key) const {
        // The joins and dates match those of summaryQuery, including the join to the product
        // table. A customer named here therefore also gets at least one product row when its block
        // is read.
        QString sql =
            QStringLiteral("SELECT m.PRTYCODE, COALESCE(m.PRTYNAME, '') AS NAMEKEY FROM %1 m "
                           "WHERE EXISTS (SELECT 1 FROM %2 h INNER JOIN %3 l ON l.TRANID = "
                           "h.TRANID INNER JOIN QEL0004 p ON p.PMCODE = l.PMCODE WHERE h.PRTYCODE "
                           "= m.PRTYCODE AND h.BDATE >= ? AND h.BDATE <= ?)")
                .arg(extCustomer_ ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002"),
                     year_.table(QStringLiteral("QEL0008SA_")),
                     year_.table(QStringLiteral("QEL0009SA_")));
        QVariantList values{platform::dates::toVariant(selection_.from),
                            platform::dates::toVariant(selection_.to)};
        if (hasQuantitativeRange(selection_)) {
            sql += QStringLiteral(" AND m.PRTYCODE BETWEEN ? AND ?");
            values << selection_.rangeFrom << selection_.rangeTo;
        }
        if (!key.isEmpty()) {
            // The pair is compared as a whole: the name first, the code only between equal names.
            // After ("A", 12), both ("A", 15) and ("B", 3) follow, while ("A", 12) itself does
            // not. This lets customers with equal names spread over two blocks without loss.
            sql += QStringLiteral(" AND (COALESCE(m.PRTYNAME, ''), m.PRTYCODE) > (?, ?)");
            values << key[0] << key[1];
        }
        sql += QStringLiteral(" ORDER BY %1 LIMIT ?").arg(customerOrder());
        // The limit is the last question mark in the text, so its value goes in last.
        values << qint64(CustomersPerBlock) + 1;
        std::vector<Customer> customers;
        db_.forEach(sql, values, [&](const platform::Row &r) {
            customers.push_back(
                {r.integer(QStringLiteral("PRTYCODE")), r.text(QStringLiteral("NAMEKEY"))});
            return true;
        });
        return customers;
    }

    // Appends the rows of the given customers. Their codes become the `only` condition, and the
    // statement sorts them in the same name order in which customersAfter named them, so the rows
    // continue the previous block without a break.
    void list(const std::vector<Customer> &customers, std::vector<engine::ReportRow> &rows) {
        SummaryQuery only;
        for (const Customer &c : customers)
            only.values << c.code;
        only.sql =
            QStringLiteral("m.PRTYCODE IN (%1)").arg(platform::placeholders(only.values.size()));
        forEachMaster(
            db_, year_, selection_, QuantitativeMode::Customer, extCustomer_, progress_,
            [&](const MasterSales &m) {
                // This reference points into the vector and may dangle once another row is added.
                // The name row is therefore finished before the first product row is created; the
                // same holds for the rows below.
                engine::ReportRow &name = rows.emplace_back();
                name.set(0, m.name);
                name.mark(0);
                Quantity quantity;
                Money amount;
                for (const ProductSales &p : m.products) {
                    engine::ReportRow &row = rows.emplace_back();
                    row.set(1, p.name);
                    row.set(2, p.baseUnit);
                    row.set(3, quantityText(p.quantity, 1));
                    row.set(4, amountText(p.amount, 4));
                    row.set(QuantitativeKeyColumn, QString::number(p.code));
                    quantity += p.quantity;
                    amount += p.amount;
                }
                // This return ends the work for the current party only; the next one is still
                // handed over. The summary form needs no total row, so the sums gathered above go
                // unused there.
                if (form_ != CustomerForm::Totals)
                    return;
                engine::ReportRow &total = rows.emplace_back();
                total.set(1, centredTotal("Total --------> ", 17));
                total.set(2, QStringLiteral(" "));
                total.set(3, quantityText(quantity, 1));
                total.set(4, amountText(amount, 4));
                for (int c = 1; c <= 4; ++c)
                    total.shade(c);
                rows.emplace_back(); // one empty row before the next party
            },
            only, &units_);
    }

    // These are copies held by value, because blocks are read later, after the function that made
    // this source has returned.
    platform::Db db_;
    core::YearContext year_;
    InventorySelection selection_;
    bool extCustomer_ = false;
    CustomerForm form_;
    // Loaded once when the source is made and used for every block, so all blocks convert units by
    // the same factors.
    core::UnitFactors units_;
    Progress progress_;
};

// By group or product, a few masters at a time in the master list's order: the masters with a
// line of a product on file in the period are named once (each probed through the month rows and
// odd days' lines of its code); each block then reads its masters' rows alone by one grouped
// statement. A block's
// key is its first master's place in that list and the number of rows above it (the grid keeps 50
// rows at least, two spare rows below the last).
class MasterSummaryRows : public engine::ReportRowSource {
public:
    static constexpr int LeastDataRows = 49;

    MasterSummaryRows(const platform::Db &db, const core::YearContext &year,
                      const InventorySelection &selection, Progress progress)
        : db_(db), year_(year), selection_(selection), mode_(selection.quantitative),
          units_(core::UnitFactors::load(db)), progress_(std::move(progress)) {}

    // Whether any master has sales in the period.
    bool any() {
        // The optional tells "not read yet" from "read and empty", so a period without sales does
        // not run the query again. Later calls and every block use the same list.
        if (!masters_)
            masters_ = mastersOfPeriod();
        return !masters_->empty();
    }

    Block read(const QVariant &from) override {
        // Called for its side effect: it fills the master list if nobody has asked before. The
        // rest of this method dereferences that list.
        any();
        const QVariantList key = from.toList();
        const size_t first = key.isEmpty() ? 0 : size_t(key[0].toLongLong());
        const qint64 rowsBefore = key.isEmpty() ? 0 : key[1].toLongLong();
        // A product is one row; a group, its row and one for each of its products.
        const size_t perBlock = mode_ == QuantitativeMode::Product ? 30 : 1;
        // Blocks are half-open index ranges. With 65 products they are 0 to 30, 30 to 60 and 60 to
        // 65; with groups each block holds one group.
        const size_t end = std::min(masters_->size(), first + perBlock);
        Block block;
        if (first < end)
            list(first, end, block.rows);
        if (end < masters_->size()) {
            // The key is an index into masters_, so it only has meaning for this object and its
            // fixed list. The customer source can use a name and code instead, because it queries
            // its masters afresh for each block.
            block.next = QVariantList{qint64(end), rowsBefore + qint64(block.rows.size())};
            return block;
        }
        if (!masters_->empty())
            block.rows.resize(block.rows.size() + 2); // two spare rows below the last
        while (rowsBefore + qint64(block.rows.size()) < LeastDataRows)
            block.rows.emplace_back();
        return block;
    }

private:
    // The lines' column of the master's code.
    QString lineCode() const {
        // Both kinds of part in salesOfPeriod call their rows `l`, so a condition on this column
        // fits the month rows as well as the single lines.
        return mode_ == QuantitativeMode::Group ? QStringLiteral("l.PGRCODE")
                                                : QStringLiteral("l.PMCODE");
    }

    // The codes of the masters with a line of a product on file in the period, in list order.
    std::vector<qint64> mastersOfPeriod() const {
        const bool byGroup = mode_ == QuantitativeMode::Group;
        const QString master = byGroup ? QStringLiteral("QEL0016 m") : QStringLiteral("QEL0004 m");
        const QString code = byGroup ? QStringLiteral("m.PGRCODE") : QStringLiteral("m.PMCODE");
        // By name over the whole list; a group range by code.
        const QString order = !byGroup ? QStringLiteral("m.PMNAME, m.PMCODE")
                              : hasQuantitativeRange(selection_)
                                  ? QStringLiteral("m.PGRCODE")
                                  : QStringLiteral("m.PGRROUP, m.PGRCODE");
        // Each master probes the month rows and odd days' lines of its own code.
        const SalesOfPeriod sales = salesOfPeriod(year_, selection_.from, selection_.to,
                                                  QStringLiteral("%1 = %2").arg(lineCode(), code));
        // The condition inside compares two columns and brings no values of its own. The values of
        // the sales parts come first because they stand in the EXISTS, before the range.
        QString sql = QStringLiteral("SELECT %1 AS CODE FROM %2 WHERE EXISTS (SELECT 1 FROM (%3) "
                                     "l INNER JOIN QEL0004 p ON p.PMCODE = l.PMCODE)")
                          .arg(code, master, sales.sql);
        QVariantList values = sales.values;
        if (hasQuantitativeRange(selection_)) {
            sql += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(code);
            values << selection_.rangeFrom << selection_.rangeTo;
        }
        // summaryQuery sorts each block by the same expressions. If the two differed, rows would
        // be in order within a block but not across the whole list.
        sql += QStringLiteral(" ORDER BY %1").arg(order);
        std::vector<qint64> codes;
        db_.forEach(sql, values, [&](const platform::Row &r) {
            codes.push_back(r.integer(QStringLiteral("CODE")));
            return true;
        });
        return codes;
    }

    // Appends the rows of masters first up to, but not including, end. The caller makes sure that
    // the range is not empty and that masters_ is filled.
    void list(size_t first, size_t end, std::vector<engine::ReportRow> &rows) {
        SummaryQuery only;
        for (size_t i = first; i < end; ++i)
            only.values << (*masters_)[i];
        only.sql = QStringLiteral("%1 IN (%2)")
                       .arg(lineCode(), platform::placeholders(only.values.size()));
        const bool byProduct = mode_ == QuantitativeMode::Product;
        // The customer table switch is passed as false because only the customer mode reads it,
        // and this class serves groups and products.
        forEachMaster(
            db_, year_, selection_, mode_, false, progress_,
            [&](const MasterSales &m) {
                // By product the product's figures go on its own name row.
                engine::ReportRow *row = &rows.emplace_back();
                row->set(byProduct ? 1 : 0, m.name);
                row->mark(byProduct ? 1 : 0);
                for (const ProductSales &p : m.products) {
                    // By group each product needs a row of its own, and the pointer is set anew
                    // after each addition, so it never refers to a moved row. By product the
                    // master has exactly one product, so the loop runs once and fills the name
                    // row.
                    if (!byProduct)
                        row = &rows.emplace_back();
                    row->set(1, p.name);
                    row->set(2, p.baseUnit);
                    row->set(3, quantityText(p.quantity, 1));
                    row->set(4, amountText(p.amount, 4));
                    row->set(QuantitativeKeyColumn, QString::number(p.code));
                }
            },
            only, &units_);
    }

    platform::Db db_;
    core::YearContext year_;
    InventorySelection selection_;
    QuantitativeMode mode_;
    core::UnitFactors units_;
    Progress progress_;
    std::optional<std::vector<qint64>> masters_;
};

// The summary's layout: the first column left and centred, the others left; masters cyan.
engine::ReportLayout summaryLayout(QuantitativeMode mode) {
    // The alignments are set for all 15 columns, so the key column is covered as well.
    engine::ReportLayout l = statementLayout(15, summaryHeadings(mode), {});
    l.alignments.assign(15, Qt::AlignLeft);
    l.alignments[0] = Qt::AlignLeft | Qt::AlignVCenter;
    return l;
}

// The paged grid of a form by customer, with "found" from one probe for any line of the period.
PagedStatement customerPages(const platform::Db &db, const core::YearContext &year,
                             const InventorySelection &selection, bool extCustomer,
                             CustomerForm form, const Progress &progress) {
    // Prepares everything but the rows: period text, layout, the found flag and a source that has
    // not yet read a customer. The rows are read when the source is asked for a block.
    PagedStatement p;
    p.period = quantitativePeriod(selection, form == CustomerForm::Summary ? 7 : 22);
    p.layout = summaryLayout(QuantitativeMode::Customer);
    p.layout.shadeBack = TotalBack;
    p.layout.shadeFore = engine::colour::Black;
    // Found when any customer bought in the period (the window then maximises).
    p.found =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 h INNER JOIN %2 l "
                                 "ON l.TRANID = h.TRANID INNER JOIN QEL0004 p ON p.PMCODE = "
                                 "l.PMCODE INNER JOIN %3 m ON m.PRTYCODE = h.PRTYCODE "
                                 "WHERE h.BDATE >= ? AND h.BDATE <= ?%4 LIMIT 1) f")
                      .arg(year.table(QStringLiteral("QEL0008SA_")),
                           year.table(QStringLiteral("QEL0009SA_")),
                           extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002"),
                           hasQuantitativeRange(selection)
                               ? QStringLiteral(" AND m.PRTYCODE BETWEEN ? AND ?")
                               : QString()),
                  hasQuantitativeRange(selection)
                      ? QVariantList{platform::dates::toVariant(selection.from),
                                     platform::dates::toVariant(selection.to), selection.rangeFrom,
                                     selection.rangeTo}
                      : QVariantList{platform::dates::toVariant(selection.from),
                                     platform::dates::toVariant(selection.to)})
            .toLongLong() > 0;
    p.rows =
        std::make_shared<CustomerSummaryRows>(db, year, selection, extCustomer, form, progress);
    return p;
}

} // namespace

PagedStatement QuantitativeSalesSummaryPages(const platform::Db &db, const core::YearContext &year,
                                             const InventorySelection &selection, bool extCustomer,
                                             const Progress &progress) {
    // Without a chosen mode the result is an empty paged statement with no row source. The
    // customer mode has its own source because it pages by name; groups and products share the
    // other one, where extCustomer plays no part.
    switch (selection.quantitative) {
    case QuantitativeMode::None:
        return {};
    case QuantitativeMode::Customer:
        return customerPages(db, year, selection, extCustomer, CustomerForm::Summary, progress);
    default:
        break;
    }
    PagedStatement p;
    p.period = quantitativePeriod(selection, 7);
    p.layout = summaryLayout(selection.quantitative);
    // The pointer keeps its concrete type until any() has been called. That call also fills the
    // master list, so the first block does not have to query it again.
    auto rows = std::make_shared<MasterSummaryRows>(db, year, selection, progress);
    p.found = rows->any(); // the window then maximises
    p.rows = std::move(rows);
    return p;
}

// Does not look at selection.quantitative and works by customer in any case; the check of the mode
// is made in quantitativeKinds.
PagedStatement QuantitativeSalesCustomerPages(const platform::Db &db, const core::YearContext &year,
                                              const InventorySelection &selection, bool extCustomer,
                                              const Progress &progress) {
    return customerPages(db, year, selection, extCustomer, CustomerForm::Totals, progress);
}

QString quantitySum(const QString &expression) {
    // Rounds every row to whole millionths before adding, so the sum is exact integer arithmetic.
    // For example, 0.1 and 0.2 become 100000 and 200000 and give 300000. forEachMaster reads the
    // result back as units.
    return QStringLiteral("SUM(CAST(ROUND((%1) * 1000000) AS BIGINT))").arg(expression);
}

// Returns a subquery and its values, not figures: the same product can appear in several of its
// rows, so the caller has to group and add. For 10 April to 20 June it takes the lines of 10 to 30
// April, the month rows of May and the lines of 1 to 20 June.
SalesOfPeriod salesOfPeriod(const core::YearContext &year, const QDate &from, const QDate &to,
                            const QString &where, const QVariantList &whereValues) {
    // The extra condition is repeated in every part, which is why whereValues is appended once for
    // each part and not once at the end.
    const QString narrowed = where.isEmpty() ? QString() : QStringLiteral(" AND ") + where;
    // The months that lie whole within the period.
    const QDate firstWhole =
        from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
    const QDate lastWhole =
        to.day() == to.daysInMonth() ? to : QDate(to.year(), to.month(), 1).addDays(-1);
    QStringList parts;
    SalesOfPeriod s;
    // Gives single lines the shape of month rows: a line count of 1, the quantity in millionths
    // and the amount in ten-thousandths, with null counted as 0. The columns must keep the order
    // of the month part, since a union matches them by position.
    const auto fromLines = [&](const QDate &first, const QDate &last) {
        parts << QStringLiteral("SELECT %1, 1 AS LINES, CAST(ROUND(COALESCE(l.QTY, 0) * "
                                "1000000) AS BIGINT) AS QTYUNITS, CAST(ROUND(COALESCE(l.AMT, 0) * "
                                "10000) AS BIGINT) AS AMTUNITS FROM %2 l INNER JOIN %3 h ON "
                                "h.TRANID = l.TRANID WHERE h.BDATE >= ? AND h.BDATE <= ?%4")
                     .arg(core::salesLineKey(), year.table(QStringLiteral("QEL0009SA_")),
                          year.table(QStringLiteral("QEL0008SA_")), narrowed);
        s.values << platform::dates::toVariant(first) << platform::dates::toVariant(last);
        s.values += whereValues;
    };
    // No whole month fits. For 5 to 20 May the first whole month would start on 1 June and the
    // last would end on 30 April. The entire period then comes from lines, also when it crosses a
    // month end, as from 5 April to 10 May.
    if (firstWhole > lastWhole) {
        fromLines(from, to);
    } else {
        // When the period starts on the first of a month the two dates are equal and no line part
        // is needed; the end of the period is handled likewise below.
        if (from < firstWhole)
            fromLines(from, firstWhole.addDays(-1));
        parts << QStringLiteral("SELECT l.PMCODE, l.PMUNIT, l.PGRCODE, l.REPID, l.MODE, l.LINES, "
                                "l.QTYUNITS, l.AMTUNITS FROM "
                                "SalesMonths l WHERE l.YEARID = ? AND l.YEARMONTH >= ? AND "
                                "l.YEARMONTH <= ?%1")
                     .arg(narrowed);
        s.values << year.yearId << core::monthKey(firstWhole) << core::monthKey(lastWhole);
        s.values += whereValues;
        if (lastWhole < to)
            fromLines(lastWhole.addDays(1), to);
    }
    // UNION ALL is essential: a plain UNION would drop equal rows, and two sales lines with the
    // same product, unit, quantity and amount would count once.
    s.sql = parts.join(QStringLiteral(" UNION ALL "));
    return s;
}

// Ensures that the row exists and that at least one more lies below it. In a grid of 50 rows, row
// 48 changes nothing, while row 49 brings the grid to 51.
void reachRow(engine::ReportGrid &g, int row) {
    while (row >= g.rows() - 1)
        g.appendRow();
}

// Both bounds are inclusive, and the text colour is set cell by cell.
void markTotal(engine::ReportGrid &grid, int row, int first, int last) {
    grid.setRowBack(row, first, last, TotalBack);
    for (int c = first; c <= last; ++c)
        grid.setFore(row, c, engine::colour::Black);
}

QString quantitativePeriod(const InventorySelection &selection, int blanks) {
    return QString(blanks, QLatin1Char(' ')) + QStringLiteral("From  ") +
           platform::dates::toDisplay(selection.from) + QStringLiteral("  To ") +
           platform::dates::toDisplay(selection.to);
}

Statement QuantitativeSalesSummary(const platform::Db &db, const core::YearContext &year,
                                   const InventorySelection &selection, bool extCustomer,
                                   const Progress &progress) {
    // With no mode chosen the statement carries no new table and asks, through keepsGrid, for the
    // present one to stay.
    if (selection.quantitative == QuantitativeMode::None) {
        Statement st;
        st.keepsGrid = true;
        return st;
    }
    // Built from the same pages as the scrolling form, so both forms get their rows from one
    // source.
    return wholeStatement(
        QuantitativeSalesSummaryPages(db, year, selection, extCustomer, progress));
}

Statement QuantitativeSalesCustomer(const platform::Db &db, const core::YearContext &year,
                                    const InventorySelection &selection, bool extCustomer,
                                    const Progress &progress) {
    return wholeStatement(
        QuantitativeSalesCustomerPages(db, year, selection, extCustomer, progress));
}

// Lists each product's sales lines under a product row and closes them with a total. Quantities
// stay in the unit of their line and are added as they stand, without the conversion to base units
// that the summary makes.
Statement QuantitativeSalesBillWise(const platform::Db &db, const core::YearContext &year,
                                    const InventorySelection &selection, const Progress &progress) {
    Statement st;
    st.period = quantitativePeriod(selection, 7);
    st.grid = quantitativeGrid({QStringLiteral("Date   "), QStringLiteral("Inv.No "),
                                QStringLiteral("Customer Description...."),
                                QStringLiteral(" Base Unit"), QStringLiteral(" Quantity"),
                                QStringLiteral(" Free"), QStringLiteral(" Amount")},
                               3);
    engine::ReportGrid &g = st.grid;
    g.styleHeadingRow();

    QVariantList values{platform::dates::toVariant(selection.from),
                        platform::dates::toVariant(selection.to)};
    QString range;
    if (hasQuantitativeRange(selection)) {
        range = QStringLiteral(" AND p.PMCODE BETWEEN ? AND ?");
        values << selection.rangeFrom << selection.rangeTo;
    }
    // Every line of the period, products in the product list's order, each product's lines by
    // document and line number.
    const QString sql =
        QStringLiteral("SELECT p.PMCODE, p.PMNAME, h.TRANID, h.BNO, h.BDATE, h.PRTYNAME, "
                       "l.PMUNIT, l.QTY, l.FREE, l.AMT FROM %1 h INNER JOIN %2 l ON l.TRANID = "
                       "h.TRANID INNER JOIN QEL0004 p ON p.PMCODE = l.PMCODE WHERE h.BDATE >= ? "
                       "AND h.BDATE <= ?%3 ORDER BY p.PMNAME, p.PMCODE, h.TRANID, h.BDATE, "
                       "l.SLNO")
            .arg(year.table(QStringLiteral("QEL0008SA_")), year.table(QStringLiteral("QEL0009SA_")),
                 range);

    int cursor = 1;
    std::optional<qint64> product;
    Quantity quantity, free;
    Money amount;
    // Closes a product at the cursor and moves on by 2, leaving one empty row. If that comes near
    // the end, two rows are added: in a grid of 50, a total at row 47 puts the cursor at 49 and
    // the grid at 52.
    const auto writeTotal = [&] {
        g.setText(cursor, 2, centredTotal("Total --------> ", 31));
        g.setText(cursor, 3, QStringLiteral(" "));
        g.setText(cursor, 4, quantityText(quantity, 1));
        g.setText(cursor, 5, quantityText(free, 1));
        g.setText(cursor, 6, amountText(amount, 1));
        markTotal(g, cursor, 2, 6);
        cursor += 2;
        if (cursor >= g.rows() - 1)
            g.setRows(g.rows() + 2);
    };
    db.forEach(sql, values, [&](const platform::Row &r) {
        const qint64 code = r.integer(QStringLiteral("PMCODE"));
        if (product != code) {
            // The cursor is above 1 only once a product has been started, so the first product
            // writes no total before it.
            if (cursor > 1)
                writeTotal();
            // Cleared only after the total above has used them, and before the new product's first
            // line is added.
            quantity = free = Quantity();
            amount = Money();
            g.setText(cursor, 0, QStringLiteral("Product Name "));
            markParty(g, cursor, 0);
            g.setText(cursor, 1, core::CenterText(QStringLiteral("------->"), 25));
            markParty(g, cursor, 1);
            g.setFore(cursor, 1, 0xFF6464);
            g.setText(cursor, 2, r.text(QStringLiteral("PMNAME")));
            markParty(g, cursor, 2);
            // The cursor moves first and the grid then grows to fit, so the line written next
            // always has its row. The same step follows every line.
            reachRow(g, ++cursor);
            product = code;
        }
        const Quantity qty = r.quantity(QStringLiteral("QTY"));
        const Quantity lineFree = r.quantity(QStringLiteral("FREE"));
        const Money lineAmount = r.money(QStringLiteral("AMT"));
        g.setText(cursor, 0, platform::dates::toDisplay(r.date(QStringLiteral("BDATE"))));
        g.setText(cursor, 1, r.text(QStringLiteral("BNO")));
        g.setText(cursor, 2, QString(8, QLatin1Char(' ')) + r.text(QStringLiteral("PRTYNAME")));
        g.setText(cursor, 3, r.text(QStringLiteral("PMUNIT")));
        g.setText(cursor, 4, quantityText(qty, 1));
        g.setText(cursor, 5, quantityText(lineFree, 1));
        g.setText(cursor, 6, amountText(lineAmount, 1));
        // Column 14 takes the document's TRANID here, not a product code as in the summary forms.
        g.setText(cursor, QuantitativeKeyColumn,
                  QString::number(r.integer(QStringLiteral("TRANID"))));
        quantity += qty;
        free += lineFree;
        amount += lineAmount;
        reachRow(g, ++cursor);
        stepOn(progress);
        st.found = true;
        return true;
    });
    // Closes the last product. Without any line in the period nothing is written, found stays as
    // it was, and the grid keeps just its headings and empty rows.
    if (cursor > 1)
        writeTotal();
    return st;
}

std::vector<StatementKind> quantitativeKinds() {
    using T = StatementDrill::Target;
    // The bill-wise and customer forms build only under the option their node chose.
    const auto under = [](QuantitativeMode option, auto build) -> StatementBuilder {
        // The option and the builder are captured by value because the returned function is kept
        // and called after this one has ended.
        return [option, build](const platform::Db &db, const core::YearContext &year,
                               const InventorySelection &sel, const Progress &progress) {
            if (sel.quantitative != option) {
                Statement none;
                none.keepsGrid = true;
                return none;
            }
            return build(db, year, sel, progress);
        };
    };
    const QList<double> byMaster{26, 30.5, 9.5, 15.5, 15.5};
    StatementKind summary{
        .heading = QStringLiteral("Quantitative Sales Summary"),
        .build =
            [](const platform::Db &db, const core::YearContext &year, const InventorySelection &sel,
               const Progress &progress) {
                // The customer table switch is read from the run-time state at each build, so a
                // change made after this list was created still takes effect.
                return QuantitativeSalesSummary(db, year, sel, core::rt().vbExtCustomer, progress);
            },
        // By customer the grid reads its rows as it scrolls.
        .pages =
            [](const platform::Db &db, const core::YearContext &year, const InventorySelection &sel,
               const Progress &progress) {
                return QuantitativeSalesSummaryPages(db, year, sel, core::rt().vbExtCustomer,
                                                     progress);
            },
        .hideTotalCaption = true,
        .restWidth = 0,
        .widthsFor =
            [byMaster](const InventorySelection &sel) {
                // By product the first column is unused and gets no width; the name column takes
                // 56 in place of the 26 and 30.5 that the two columns have otherwise.
                return sel.quantitative == QuantitativeMode::Product
                           ? QList<double>{0, 56, 9.5, 15.5, 15.5}
                           : byMaster;
            },
        .drill = {.target = T::Product}};
    StatementKind billWise{
        .heading = QStringLiteral("Quantitative Sales [Bill Wise.]"),
        .build = under(QuantitativeMode::Product,
                       [](const platform::Db &db, const core::YearContext &year,
                          const InventorySelection &sel, const Progress &progress) {
                           return QuantitativeSalesBillWise(db, year, sel, progress);
                       }),
        .hideTotalCaption = true,
        .widths = {10, 8, 32.8, 8.25, 12.5, 11, 13.5},
        .restWidth = 0,
        .drill = {.target = T::Sales, .keyColumn = 1, .lastColumnPositive = true, .vrType = 10}};
    StatementKind customer{
        .heading = QStringLiteral("Quantitative Sales [Customer Wise.]"),
        .build = under(QuantitativeMode::Customer,
                       [](const platform::Db &db, const core::YearContext &year,
                          const InventorySelection &sel, const Progress &progress) {
                           return QuantitativeSalesCustomer(db, year, sel, core::rt().vbExtCustomer,
                                                            progress);
                       }),
        // The grid reads its parties as it scrolls.
        .pages =
            [](const platform::Db &db, const core::YearContext &year, const InventorySelection &sel,
               const Progress &progress) {
                // The paged builder is not wrapped by `under`, so it checks the mode itself. For
                // another mode it returns an empty statement without a row source.
                if (sel.quantitative != QuantitativeMode::Customer)
                    return PagedStatement();
                return QuantitativeSalesCustomerPages(db, year, sel, core::rt().vbExtCustomer,
                                                      progress);
            },
        .hideTotalCaption = true,
        .widths = byMaster,
        .restWidth = 0,
        .drill = {.target = T::Product}};
    return {summary, billWise, customer};
}

} // namespace tarvik::reports::trading
