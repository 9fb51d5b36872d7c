/*
 * Finds one supplier's unposted purchase orders in the yearly order tables, first as entries to
 * pick from and then as full orders with their lines. listOpenOrders produces the entries and
 * pickOpenOrders takes a chosen one back; both build on searchYears, entryColumn and
 * openCondition, so they need the same kind and search for an entry to find its orders again.
 * loadOrder goes straight to one order by year and id, without the open conditions. Both loading
 * paths end in ordersFrom, which folds joined rows into orders.
 */
#include "travel/supplier/OpenOrders.h"

#include "platform/Rounding.h"
#include "travel/supplier/BillAmounts.h"

namespace tarvik::travel::supplier {

using platform::Db;
using platform::Money;

namespace {

// The open-order conditions on the header H, with the supplier bound and the sign fixed by kind.
QString openCondition(BillKind kind) {
    // Holds the first placeholder of the open-order queries, so the supplier must lead their bound
    // values. The NULL test is needed because NULL <> 1 is not true in SQL and would drop orders
    // never marked. An order with a net amount of 0 matches neither kind.
    return QStringLiteral("H.PRTYCODE = ? AND (H.POSTED <> 1 OR H.POSTED IS NULL) AND "
                          "H.STATUS = 'GR' AND H.COMONLY = 'N' AND ") +
           (kind == BillKind::Invoice ? QStringLiteral("H.NETAMT > 0")
                                      : QStringLiteral("H.NETAMT < 0"));
}

QString entryColumn(OrderSearch search) {
    switch (search) {
    case OrderSearch::PO:
        return QStringLiteral("H.BNO");
    case OrderSearch::Folder:
        return QStringLiteral("H.FOLDERNO");
    case OrderSearch::Project:
        return QStringLiteral("H.PID");
    }
    return {};
}

// The years a search reads: every order year, or the current one for projects.
QStringList searchYears(const Db &db, const QString &currentYear, OrderSearch search) {
    if (search != OrderSearch::Project)
        return orderYears(db);
    // A current year without order tables gives an empty list, so no query names a missing table.
    return orderYears(db).contains(currentYear) ? QStringList{currentYear} : QStringList{};
}

// Ends in AND, so a caller must append a condition. The inner joins leave out an order without
// lines, and a line whose product is not in QEL0004. The year is selected as a column to tell
// apart equal TRANIDs from different years.
const QString orderWithLines = QStringLiteral(
    "SELECT H.TRANID, H.VRREF, H.BNO, H.FOLDERNO, H.PID, H.PRTYCODE, H.NETAMT, H.INVAMTPUR, "
    "H.FRIGHTPUR, L.SLNO, L.PMCODE, P.PMUSERCODE, P.PMNAME, L.PMUNIT, L.QTY, L.RATE, L.AMT, "
    "L.DESCRIPTION, L.TAXNO, L.TAXPER, L.PCID, '{Y}' AS YEARID "
    "FROM QEL0008PO_{Y} H INNER JOIN QEL0009PO_{Y} L ON L.TRANID = H.TRANID "
    "INNER JOIN QEL0004 P ON P.PMCODE = L.PMCODE WHERE H.VRTYPE = 15 AND ");

std::vector<OpenOrder> ordersFrom(const Db &db, const YearsQuery &q) {
    std::vector<OpenOrder> out;
    if (q.sql.isEmpty())
        return out;
    // The sort wraps the combined query so that all rows of one order arrive together; the
    // grouping below compares only with the last order built.
    const QString sql =
        QStringLiteral("SELECT * FROM (%1) O ORDER BY YEARID, TRANID, SLNO").arg(q.sql);
    for (const platform::Row &r : db.rows(sql, q.values)) {
        const qint64 tranId = r.integer(QStringLiteral("TRANID"));
        const QString yearId = r.text(QStringLiteral("YEARID"));
        if (out.empty() || out.back().tranId != tranId || out.back().yearId != yearId) {
            OpenOrder o;
            o.tranId = tranId;
            o.yearId = yearId;
            o.reference = r.text(QStringLiteral("VRREF"));
            o.orderNo = r.text(QStringLiteral("BNO"));
            o.folderNo = r.text(QStringLiteral("FOLDERNO"));
            o.projectId = r.text(QStringLiteral("PID"));
            o.supplier = r.integer(QStringLiteral("PRTYCODE"));
            o.netAmount = r.money(QStringLiteral("NETAMT"));
            o.grossAmount = r.money(QStringLiteral("INVAMTPUR"));
            o.freight = r.money(QStringLiteral("FRIGHTPUR"));
            out.push_back(std::move(o));
        }
        OrderLine l;
        l.slno = int(r.integer(QStringLiteral("SLNO")));
        l.productCode = r.integer(QStringLiteral("PMCODE"));
        l.productUserCode = r.text(QStringLiteral("PMUSERCODE"));
        l.productName = r.text(QStringLiteral("PMNAME"));
        l.unit = r.text(QStringLiteral("PMUNIT"));
        l.qty = r.quantity(QStringLiteral("QTY"));
        l.rate = r.money(QStringLiteral("RATE"));
        l.amount = r.money(QStringLiteral("AMT"));
        l.description = r.text(QStringLiteral("DESCRIPTION"));
        l.taxNo = r.integer(QStringLiteral("TAXNO"));
        l.taxPercent = r.money(QStringLiteral("TAXPER"));
        l.profitCentre = r.text(QStringLiteral("PCID"));
        out.back().lines.push_back(std::move(l));
    }
    return out;
}

} // namespace

QString billKindText(BillKind kind) {
    return kind == BillKind::Invoice ? QStringLiteral("Invoice")
                                     : QStringLiteral("Purchase Return");
}

QStringList orderYears(const Db &db) {
    return core::yearsHolding(db, {QStringLiteral("QEL0008PO_"), QStringLiteral("QEL0009PO_")});
}

Money OrderLine::amountWithVat() const {
    const Money net = amount.rounded(2);
    return net + platform::percentOf(net, taxPercent, platform::Round::Cent);
}

// A reference stored as a single space counts as none, and the folder number stands in for it.
QString OpenOrder::billReference() const {
    return reference == QLatin1String(" ") ? folderNo : reference;
}

std::vector<PickEntry> listOpenOrders(const Db &db, const QString &currentYear, qint64 supplier,
                                      BillKind kind, OrderSearch search) {
    // One entry per order under "PO" (a number used twice in a year stays twice), else one per
    // folder or project.
    const QString distinct = search == OrderSearch::PO ? QString() : QStringLiteral("DISTINCT ");
    // DISTINCT works on the entry together with its year, so a folder with open orders in two
    // years is listed once for each.
    const QString select =
        QStringLiteral("SELECT %1%2 AS ENTRY, '{Y}' AS YEARID FROM QEL0008PO_{Y} H WHERE ")
            .arg(distinct, entryColumn(search)) +
        openCondition(kind);
    const YearsQuery q = acrossYears(searchYears(db, currentYear, search), select, {supplier});
    std::vector<PickEntry> out;
    if (q.sql.isEmpty())
        return out;
    // Blank entries, such as those of orders without a folder, are left out; pickOpenOrders
    // returns nothing for an empty text.
    for (const platform::Row &r : db.rows(
             QStringLiteral("SELECT ENTRY, YEARID FROM (%1) E ORDER BY YEARID, ENTRY").arg(q.sql),
             q.values))
        if (!r.text(QStringLiteral("ENTRY")).isEmpty())
            out.push_back({r.text(QStringLiteral("ENTRY")), r.text(QStringLiteral("YEARID"))});
    return out;
}

std::vector<OpenOrder> pickOpenOrders(const Db &db, const QString &currentYear, qint64 supplier,
                                      BillKind kind, OrderSearch search, const PickEntry &entry) {
    if (entry.text.isEmpty())
        return {};
    // The entry's own year matters only for order numbers: a folder picked under one year brings
    // its open orders from every order year.
    QStringList years = searchYears(db, currentYear, search);
    // An order number stands for the orders of its own year only.
    if (search == OrderSearch::PO)
        years = years.contains(entry.yearId) ? QStringList{entry.yearId} : QStringList{};
    const QString select = orderWithLines + openCondition(kind) +
                           QStringLiteral(" AND %1 = ?").arg(entryColumn(search));
    return ordersFrom(db, acrossYears(years, select, {supplier, entry.text}));
}

// The year is checked first because it becomes part of the table names. The order is returned
// whether posted or not, but one without any joined line yields none. Grouping by year and id
// leaves at most one order in the result.
std::optional<OpenOrder> loadOrder(const Db &db, const QString &yearId, qint64 tranId) {
    if (!orderYears(db).contains(yearId))
        return std::nullopt;
    auto orders = ordersFrom(
        db, acrossYears({yearId}, orderWithLines + QStringLiteral("H.TRANID = ?"), {tranId}));
    if (orders.empty())
        return std::nullopt;
    return std::move(orders.front());
}

} // namespace tarvik::travel::supplier
