#include "core/posting/AirTicketTotals.h"

#include "core/posting/PostingSql.h"
#include "platform/Money.h"

#include <array>
#include <map>
#include <tuple>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Money;

namespace {

// One folder's share of one invoice month, supplier, destination and customer.
struct Share {
    QString month;
    QVariant supplier, destination, customer;
    qint64 tickets = 0;
    Money buy, comm, sell;
};

std::vector<Share> shares(const std::vector<platform::Row> &rows) {
    std::vector<Share> out;
    out.reserve(rows.size());
    for (const platform::Row &r : rows)
        out.push_back({r.text(QStringLiteral("INVMONTH")), r.value(QStringLiteral("SUPPNAME")),
                       r.value(QStringLiteral("DESTINAION")),
                       r.value(QStringLiteral("CUSTOMERNAME")),
                       r.integer(QStringLiteral("TICKETS")), r.money(QStringLiteral("BUYAMT")),
                       r.money(QStringLiteral("COMMAMT")), r.money(QStringLiteral("SELLAMT"))});
    return out;
}

// A running row's key: kind, whether the name is missing, the name, the month.
using Key = std::tuple<QString, int, QString, QString>;

struct Move {
    qint64 tickets = 0;
    Money buy, comm, sell;
    bool none() const { return tickets == 0 && buy.isZero() && comm.isZero() && sell.isZero(); }
};

Key keyOf(const char *kind, const QVariant &name, const QString &month) {
    // A missing name is kept as an empty one (not NULL: the key is the row's primary key).
    return {QLatin1String(kind), name.isNull() ? 1 : 0,
            name.isNull() ? QStringLiteral("") : name.toString(), month};
}

void add(std::map<Key, Move> &moves, const QString &folderNo, const Share &s, int sign) {
    const std::array<Key, 4> keys{keyOf("S", s.supplier, s.month),
                                  keyOf("D", s.destination, s.month),
                                  keyOf("C", s.customer, s.month), keyOf("F", folderNo, s.month)};
    for (const Key &k : keys) {
        Move &m = moves[k];
        m.tickets += sign * s.tickets;
        m.buy = sign > 0 ? m.buy + s.buy : m.buy - s.buy;
        m.comm = sign > 0 ? m.comm + s.comm : m.comm - s.comm;
        m.sell = sign > 0 ? m.sell + s.sell : m.sell - s.sell;
    }
}

bool sameShares(const std::vector<Share> &a, const std::vector<Share> &b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].month != b[i].month || a[i].supplier != b[i].supplier ||
            a[i].destination != b[i].destination || a[i].customer != b[i].customer ||
            a[i].tickets != b[i].tickets || a[i].buy != b[i].buy || a[i].comm != b[i].comm ||
            a[i].sell != b[i].sell)
            return false;
    return true;
}

const QString ShareOrder = QStringLiteral(" ORDER BY INVMONTH, SUPPNAME, DESTINAION, CUSTOMERNAME");

} // namespace

QString airItemBilledOn(const QString &item, const QString &invoice) {
    return QStringLiteral("EXISTS (SELECT 1 FROM InvoiceDetails D WHERE D.FOLDERNO = %1.FOLDERNO "
                          "AND D.ITEMNO = %1.ITEMNO AND D.INVOICENO = %2.INVOICENO)")
        .arg(item, invoice);
}

QString airTicketFolderShares(const QString &where) {
    // Every join runs through the folder number, so a folder's share is the join of its own rows.
    return QStringLiteral(
               "SELECT P.FOLDERNO, SUBSTR(CAST(I.INVDATE AS VARCHAR(10)), 1, 7) AS INVMONTH, "
               "P.SUPPNAME, M.DESTINAION, M.CUSTOMERNAME, COUNT(*) AS TICKETS, SUM(P.BUYAMT) AS "
               "BUYAMT, SUM(P.COMMAMT) AS COMMAMT, SUM(P.SELLAMT) AS SELLAMT "
               "FROM FolderPriceDetails P "
               "INNER JOIN FolderMaster M ON P.FOLDERNO = M.FOLDERNO "
               "INNER JOIN Invoice I ON I.FOLDERNO = P.FOLDERNO "
               "WHERE P.PMCODE = 1 AND M.STATUS <> 4 AND I.INVDATE IS NOT NULL AND %1%2 "
               "GROUP BY P.FOLDERNO, SUBSTR(CAST(I.INVDATE AS VARCHAR(10)), 1, 7), P.SUPPNAME, "
               "M.DESTINAION, M.CUSTOMERNAME")
        .arg(airItemBilledOn(QStringLiteral("P"), QStringLiteral("I")),
             where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
}

namespace {

// Writes the folder's share again; its moves of the running rows are added to `moves`.
void moveShare(const Db &db, const QString &folderNo, std::map<Key, Move> &moves) {
    const std::vector<Share> before = shares(
        db.rows(QStringLiteral("SELECT INVMONTH, SUPPNAME, DESTINAION, CUSTOMERNAME, TICKETS, "
                               "BUYAMT, COMMAMT, SELLAMT FROM AirTicketFolderMonths WHERE "
                               "FOLDERNO = ?") +
                    ShareOrder,
                {folderNo}));
    const std::vector<Share> after =
        shares(db.rows(QStringLiteral("SELECT * FROM (%1) S")
                               .arg(airTicketFolderShares(QStringLiteral("P.FOLDERNO = ?"))) +
                           ShareOrder,
                       {folderNo}));
    if (sameShares(before, after))
        return;
    for (const Share &s : before)
        add(moves, folderNo, s, -1);
    for (const Share &s : after)
        add(moves, folderNo, s, +1);

    db.exec(QStringLiteral("DELETE FROM AirTicketFolderMonths WHERE FOLDERNO = ?"), {folderNo});
    std::vector<QVariantList> rows;
    for (const Share &s : after)
        rows.push_back({folderNo, s.month, s.supplier, s.destination, s.customer, s.tickets,
                        s.buy.toVariant(), s.comm.toVariant(), s.sell.toVariant()});
    platform::insertRows(db, QStringLiteral("AirTicketFolderMonths"),
                         {"FOLDERNO", "INVMONTH", "SUPPNAME", "DESTINAION", "CUSTOMERNAME",
                          "TICKETS", "BUYAMT", "COMMAMT", "SELLAMT"},
                         rows);
}

} // namespace

void moveAirTicketRows(const Db &db, const std::set<QString> &folderNos) {
    std::map<Key, Move> moves;
    for (const QString &folderNo : folderNos)
        moveShare(db, folderNo, moves);
    // In key order, so two saves never wait on each other's running rows in a circle.
    std::vector<QVariantList> rows, emptied;
    for (const auto &[key, m] : moves) {
        if (m.none())
            continue;
        const auto &[kind, keyNull, name, month] = key;
        const QVariantList k{kind, keyNull, name, month};
        rows.push_back(
            k + QVariantList{m.tickets, m.buy.toVariant(), m.comm.toVariant(), m.sell.toVariant()});
        if (m.tickets < 0)
            emptied.push_back(k);
    }
    addToRunningRows(db, QStringLiteral("AirTicketMonths"),
                     {"KIND", "KEYNULL", "KEYNAME", "INVMONTH"},
                     {{"TICKETS"}, {"BUYAMT", 4}, {"COMMAMT", 4}, {"SELLAMT", 4}}, rows, emptied);
}

void rebuildAirTicketTotals(const Db &db) {
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM AirTicketFolderMonths"));
    db.exec(QStringLiteral("DELETE FROM AirTicketMonths"));
    db.exec(QStringLiteral("INSERT INTO AirTicketFolderMonths (FOLDERNO, INVMONTH, SUPPNAME, "
                           "DESTINAION, CUSTOMERNAME, TICKETS, BUYAMT, COMMAMT, SELLAMT) ") +
            airTicketFolderShares(QString()));
    const QString kind = QStringLiteral(
        "INSERT INTO AirTicketMonths (KIND, KEYNULL, KEYNAME, INVMONTH, TICKETS, BUYAMT, COMMAMT, "
        "SELLAMT) SELECT '%1', CASE WHEN %2 IS NULL THEN 1 ELSE 0 END, COALESCE(%2, ''), "
        "INVMONTH, SUM(TICKETS), SUM(BUYAMT), SUM(COMMAMT), SUM(SELLAMT) FROM "
        "AirTicketFolderMonths GROUP BY %2, INVMONTH");
    for (const auto &[k, column] : {std::pair{"S", "SUPPNAME"}, std::pair{"D", "DESTINAION"},
                                    std::pair{"C", "CUSTOMERNAME"}, std::pair{"F", "FOLDERNO"}})
        db.exec(kind.arg(QLatin1String(k), QLatin1String(column)));
    tx.commit();
}

} // namespace tarvik::core::inline posting
