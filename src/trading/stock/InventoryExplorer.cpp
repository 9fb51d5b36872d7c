/*
 * Builds the SQL for three list views, reads their rows into a flat vector of text cells, and
 * turns a chosen row or the Enter button into steps for a form. wholeStatement picks the builder
 * of a view; countInventoryView counts over that statement, while inventoryStatement cuts it to a
 * block that readInventoryView runs. Values are bound by position, so a new condition must add its
 * value at the point where its placeholder stands in the text. Cells are positional too: the
 * SELECT lists, inventoryColumns and the inventoryColumn constants must change together, since
 * selectInventoryRow and openOrderRow read keys by index.
 */
#include "trading/stock/InventoryExplorer.h"

#include "core/posting/YearUnion.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Quantity.h"

namespace tarvik::trading::stock {

using platform::Db;

namespace {

using namespace columnShare;

// The parentheses keep an OR inside the filter from loosening the conditions before it: "A OR B"
// becomes " AND (A OR B)". The filter's own placeholders are served by filterValues, which the
// builders append after their other values.
QString andFilter(const ListRequest &r) {
    return r.filter.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(r.filter);
}

ViewStatement productStatement(const ListRequest &r) {
    // Every product is listed: a missing group or brand reads empty, a missing base unit or
    // year-end stock row 0. The stock is in whole millionths.
    ViewStatement s;
    // The year-end date is tested in the join, not in WHERE, where it would drop each product
    // without a stock row for that date.
    s.sql = QStringLiteral(
        "SELECT QEL0004.PMUSERCODE, QEL0004.PMNAME, QEL0016.PGRROUP, QEL0004BRAND.PMBRAND, "
        "QEL0004UNIT.SRATE, QEL0015.PMSTOCKIN - QEL0015.PMSTOCKOUT AS QTY, QEL0004.PMCODE "
        "FROM QEL0004 LEFT JOIN QEL0016 ON QEL0016.PGRCODE = QEL0004.PGRCODE "
        "LEFT JOIN QEL0004BRAND ON QEL0004BRAND.PMBCODE = QEL0004.PMBCODE "
        "LEFT JOIN QEL0004UNIT ON QEL0004UNIT.PMCODE = QEL0004.PMCODE "
        "AND QEL0004UNIT.PMUNIT = QEL0004.PMUNIT "
        "LEFT JOIN QEL0015 ON QEL0015.PMCODE = QEL0004.PMCODE AND QEL0015.BDATE = ? WHERE 1 = 1");
    // Bound first because its placeholder stands in the join, ahead of the optional key and the
    // filter.
    s.values << platform::dates::toVariant(r.yearEnd);
    if (r.onlyKey) {
        s.sql += QStringLiteral(" AND QEL0004.PMCODE = ?");
        s.values << *r.onlyKey;
    }
    // PMCODE breaks ties between equal user codes; without it two blocks could repeat or skip a
    // product.
    s.sql += andFilter(r) + QStringLiteral(" ORDER BY QEL0004.PMUSERCODE, QEL0004.PMCODE");
    s.values += r.filterValues;
    return s;
}

ViewStatement salesOrderStatement(const ListRequest &r) {
    const QString header = platform::dialect::yearTable(QStringLiteral("QEL0008QT_"), r.yearId);
    const QString lines = platform::dialect::yearTable(QStringLiteral("QEL0009QT_"), r.yearId);
    ViewStatement s;
    // Both parts go in with one arg call, which does not look for placeholders inside the text it
    // inserts.
    s.sql = QStringLiteral("SELECT H.BNO, H.BDATE, H.VRREF, H.PRTYNAME, H.NETAMT, H.POSTED, "
                           "H.TRANID, H.VRTYPE FROM %1 H WHERE H.VRTYPE = 14 AND %2")
                .arg(header, hasLines(lines));
    if (r.onlyKey) {
        s.sql += QStringLiteral(" AND H.TRANID = ?");
        s.values << *r.onlyKey;
    }
    // Here arg applies to the ORDER BY text alone, so a percent sign in the filter is left as it
    // is.
    s.sql += andFilter(r) +
             QStringLiteral(" ORDER BY %1, H.TRANID").arg(numericOrder(QStringLiteral("H.BNO")));
    s.values += r.filterValues;
    return s;
}

// Reads the orders from one pair of tables per year, with {Y} standing for the year in the
// template. The year is selected as YEARID because a TRANID alone does not tell which year's table
// a row came from.
ViewStatement purchaseOrderStatement(const Db &db, const ListRequest &r) {
    // A just-saved order is of the open year; the list itself reads every year.
    const QStringList years =
        r.onlyKey
            ? QStringList{r.yearId}
            : core::yearsHolding(db, {QStringLiteral("QEL0008PO_"), QStringLiteral("QEL0009PO_")});
    const core::YearsQuery all = core::acrossYears(
        years, QStringLiteral("SELECT H.BNO, H.BDATE, H.VRREF, H.PRTYNAME, H.NETAMT, H.POSTED, "
                              "H.TRANID, H.VRTYPE, H.STATUS, '{Y}' AS YEARID FROM QEL0008PO_{Y} H "
                              "WHERE H.VRTYPE = 15 AND ") +
                   hasLines(QStringLiteral("QEL0009PO_{Y}"), false));
    ViewStatement s;
    // With no year to read there is no table to select from, so the text stays empty.
    if (all.isEmpty())
        return s;
    // NULL <> 'D' is not true in SQL, so without the IS NULL test orders with no status would
    // vanish. The outer select has no H alias: the key, filter and order here use the bare column
    // names.
    s.sql = QStringLiteral("SELECT BNO, BDATE, VRREF, PRTYNAME, NETAMT, POSTED, TRANID, VRTYPE, "
                           "YEARID FROM (%1) O WHERE (STATUS IS NULL OR STATUS <> 'D')")
                .arg(all.sql);
    // The inner query's values come first, as its text stands before the conditions added below.
    s.values = all.values;
    // TRANID is enough here, because a request for one key reads the open year alone.
    if (r.onlyKey) {
        s.sql += QStringLiteral(" AND TRANID = ?");
        s.values << *r.onlyKey;
    }
    s.sql +=
        andFilter(r) +
        QStringLiteral(" ORDER BY YEARID, %1, TRANID").arg(numericOrder(QStringLiteral("BNO")));
    s.values += r.filterValues;
    return s;
}

// Serves the second column of all views, an order date or a product name, so a value that gives no
// valid date is passed on as plain text.
QString dateOrText(const QVariant &v) {
    if (v.isNull())
        return {};
    const QDate d = platform::dates::fromVariant(v);
    return d.isValid() ? platform::dates::toDisplay(d) : platform::toText(v);
}

} // namespace

QStringList inventorySelectorItems() {
    return {SalesOrderList, PurchaseOrderList};
}

// The number of entries is also the width of a row in the cells: 9 for products, 8 for sales
// orders, 9 for purchase orders. The empty entries hold places for hidden key cells and must not
// be dropped as unused.
std::vector<ViewColumn> inventoryColumns(const QString &view) {
    if (view == ProductList)
        return {{view + QStringLiteral(" Code"), share1},
                {view + QStringLiteral("  Name"), share2},
                {QStringLiteral("Product Group"), share3, -350},
                {QStringLiteral("Brand Name"), share4, -500},
                {QStringLiteral("Sales Price"), share5, 150},
                {QStringLiteral("Qty"), share6, 340},
                {},
                {},
                {}};
    if (view == SalesOrderList)
        return {{QStringLiteral("Sales Ord.No"), share1},
                {QStringLiteral("Sales Ord.Date"), share5},
                {QStringLiteral("Ref"), share6},
                {QStringLiteral("Customer"), share4 * 100 / 60},
                {QStringLiteral("Amount"), share2 * 100 / 120},
                {QStringLiteral("Posted"), share2},
                {},
                {}};
    if (view == PurchaseOrderList)
        return {{QStringLiteral("Pur.Order.No"), share1},
                {QStringLiteral("Pur.Order.Date"), share5},
                {QStringLiteral("Ref"), share6},
                {QStringLiteral("Supplier"), share4 * 100 / 80},
                {QStringLiteral("Amount"), share2 * 100 / 120},
                {QStringLiteral("Posted"), share2 * 100 / 200},
                {},
                {},
                {QStringLiteral("YEARID"), 0, 1500}};
    return {};
}

namespace {

// The view's statement in its order, as every row of it.
std::optional<ViewStatement> wholeStatement(const Db &db, const ListRequest &r) {
    if (r.view == ProductList)
        return productStatement(r);
    if (r.view == SalesOrderList)
        return salesOrderStatement(r);
    if (r.view == PurchaseOrderList)
        return purchaseOrderStatement(db, r);
    // No statement means an unknown view, while a statement with empty text is a known view with
    // nothing to read. The callers turn the first into -1 and the second into 0.
    return std::nullopt;
}

} // namespace

// The block is added last, after the ORDER BY it depends on and once the other values are in the
// list.
std::optional<ViewStatement> inventoryStatement(const Db &db, const ListRequest &r) {
    std::optional<ViewStatement> s = wholeStatement(db, r);
    // Each order ends in the row's own key, so a block starts where the last one ended.
    if (s && !s->sql.isEmpty())
        s->sql += platform::dialect::rowBlock(r.skip, r.limit, s->values);
    return s;
}

// Counts over wholeStatement, not inventoryStatement, so skip and limit do not shrink the result;
// the filter and the single key still do.
int countInventoryView(const Db &db, const ListRequest &r) {
    const std::optional<ViewStatement> s = wholeStatement(db, r);
    if (!s)
        return -1;
    if (s->sql.isEmpty())
        return 0;
    return int(platform::toInteger(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) counted").arg(s->sql), s->values)));
}

// Adds to the cells without clearing them, so successive blocks can be read into one vector. The
// result counts only the rows of this call.
int readInventoryView(const Db &db, const ListRequest &r, std::vector<QString> &cells) {
    const std::optional<ViewStatement> s = inventoryStatement(db, r);
    if (!s)
        return -1;
    if (s->sql.isEmpty())
        return 0;
    const bool product = r.view == ProductList;
    const size_t columns = inventoryColumns(r.view).size();
    int count = 0;
    for (const platform::Row &row : db.rows(s->sql, s->values)) {
        // Remembers where this row starts, since the vector may already hold earlier rows.
        const size_t first = cells.size();
        cells.push_back(platform::toText(row.at(0)));
        cells.push_back(dateOrText(row.at(1)));
        cells.push_back(platform::toText(row.at(2)));
        cells.push_back(platform::toText(row.at(3)));
        cells.push_back(product ? platform::Money::fromVariant(row.at(4)).toString(2)
                                : amountText(row.at(4)));
        // Column 5 has two meanings: the stock of a product, where 2500000 millionths stand for
        // 2.5, and the posted mark of an order. An unposted order must give an empty cell, as
        // selectInventoryRow takes any text there as posted.
        if (product)
            cells.push_back(platform::Quantity::fromUnitsVariant(row.at(5)).toString(2));
        else
            cells.push_back(platform::toInteger(row.at(5)) != 0 ? QStringLiteral("Y") : QString());
        cells.push_back(platform::toText(row.at(6)));
        // The product query selects only seven columns, so index 7 exists for orders alone and a
        // product repeats its code instead.
        cells.push_back(product ? platform::toText(row.at(6)) : platform::toText(row.at(7)));
        if (r.view == PurchaseOrderList)
            cells.push_back(platform::toText(row.at(8)));
        // Brings the row to the full width of its view. A product has 8 cells pushed and gets a
        // ninth, empty one; without it the next row would start one cell early.
        cells.resize(first + columns);
        ++count;
    }
    return count;
}

// Both results stay 0 unless the row gives a usable key. QStringList::value returns an empty
// string past the end and toLongLong gives 0 for text that is no number, so a short or odd row
// selects nothing.
InventorySelection selectInventoryRow(const QString &view, const QStringList &cells,
                                      const QString &yearId) {
    InventorySelection s;
    if (cells.isEmpty() || cells.front().isEmpty())
        return s;
    // Must return before the posted test below, because for a product that cell holds the
    // quantity.
    if (view == ProductList) {
        s.product = cells.value(inventoryColumn::Key).trimmed().toLongLong();
        return s;
    }
    if (!cells.value(inventoryColumn::Posted).isEmpty())
        return s;
    // A sales order is passed on by its visible number, a purchase order by its hidden TRANID and
    // only in the open year: with "2024" open, a row of "2023" leaves the order at 0.
    if (view == SalesOrderList)
        s.order = cells.front().trimmed().toLongLong();
    else if (view == PurchaseOrderList && cells.value(inventoryColumn::Year) == yearId)
        s.order = cells.value(inventoryColumn::Key).trimmed().toLongLong();
    return s;
}

// Posted orders can be opened as well, unlike in selectInventoryRow. A row that cannot be opened
// gives a result with an empty form name.
FormOpening openOrderRow(const Db &db, const QString &view, const QStringList &cells,
                         const QString &yearId) {
    FormOpening o;
    if (cells.isEmpty() || cells.front().isEmpty())
        return o;
    const qint64 tranId = cells.value(inventoryColumn::Key).trimmed().toLongLong();
    const QString type = cells.value(inventoryColumn::Type).trimmed();
    if (view == SalesOrderList) {
        o.form = QStringLiteral("FSales");
        // The steps are listed in working order: the type, then the number, then Enter on the
        // number field. The number is looked up by TRANID, not taken from the row's first cell.
        o.beforeShow = {
            FormStep::write(QStringLiteral("txtVrType"), type),
            FormStep::write(QStringLiteral("txtInvNo"),
                            documentNumber(db, QStringLiteral("QEL0008QT_"), yearId, tranId)),
            FormStep::enter(QStringLiteral("txtInvNo"))};
    } else if (view == PurchaseOrderList) {
        // The purchase form looks the TRANID up in the open year only.
        if (cells.value(inventoryColumn::Year) != yearId)
            return o;
        o.form = QStringLiteral("FPurch");
        o.beforeShow = {FormStep::write(QStringLiteral("txtmVrType"), type),
                        FormStep::write(QStringLiteral("TranID"), QString::number(tranId))};
    }
    // Stays false when no form was chosen, as for the product view.
    o.unloadFirst = !o.form.isEmpty();
    return o;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Its order is the order of the buttons.
const std::vector<InventoryButton> &inventoryToolbar() {
    const QString product = ProductList;
    static const std::vector<InventoryButton> buttons{
        {QStringLiteral("New"), QStringLiteral("New"), {product}},
        {QStringLiteral("Enter"), QStringLiteral("Enter"), {SalesOrderList, PurchaseOrderList}},
        {QStringLiteral("Record"),
         QStringLiteral("Record"),
         {product, SalesOrderList, PurchaseOrderList}},
        {QStringLiteral("PriceList"), QStringLiteral("Price List"), {product}},
        {QStringLiteral("Activity"), QStringLiteral("Activity"), {product}},
        {QStringLiteral("In"), QStringLiteral("In"), {product}},
        {QStringLiteral("Out"), QStringLiteral("Out"), {product}},
        {QStringLiteral("Transfer"), QStringLiteral("Transfer"), {}},
        {QStringLiteral("StkTake"), QStringLiteral("Stk Take"), {product}},
        {QStringLiteral("Boom"),
         QStringLiteral("Boom"),
         {product, SalesOrderList, PurchaseOrderList}},
        {QStringLiteral("Reports"),
         QStringLiteral("Reports"),
         {product, SalesOrderList, PurchaseOrderList}},
        {QStringLiteral("View"),
         QStringLiteral("View"),
         {product, SalesOrderList, PurchaseOrderList}},
    };
    return buttons;
}

// An unknown key is hidden, and so is a button with an empty view list, such as "Transfer",
// whatever the view.
bool inventoryButtonShown(const QString &view, const QString &key) {
    for (const InventoryButton &b : inventoryToolbar())
        if (b.key == key)
            return b.views.contains(view);
    return false;
}

// Prepares a blank order form, so no row or TRANID is involved, unlike in openOrderRow.
std::optional<ExplorerCommand> enterOrderCommand(const QString &view) {
    ExplorerCommand c;
    c.key = QStringLiteral("Enter");
    c.caption = QStringLiteral("Enter");
    c.listHeading = false;
    // Type 14 is the one salesOrderStatement selects; an order saved under another type would not
    // show in that list. Type 15 below pairs with purchaseOrderStatement in the same way.
    if (view == SalesOrderList) {
        c.rights = {QStringLiteral("09.01")};
        c.opening.form = QStringLiteral("FSales");
        c.opening.beforeShow = {FormStep::write(QStringLiteral("txtVrType"), QStringLiteral("14"))};
        return c;
    }
    if (view == PurchaseOrderList) {
        c.rights = {QStringLiteral("10.01")};
        c.opening.form = QStringLiteral("FPurch");
        c.opening.beforeShow = {
            FormStep::write(QStringLiteral("txtmVrType"), QStringLiteral("15"))};
        // The mode and the focus are set in the steps after the form is shown, while the type is
        // written before.
        c.opening.afterShow = {FormStep::write(QStringLiteral("cmMode"), QStringLiteral("Credit")),
                               FormStep::focus(QStringLiteral("txtInvNo"))};
        return c;
    }
    return std::nullopt;
}

} // namespace tarvik::trading::stock
