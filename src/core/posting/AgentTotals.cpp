#include "core/posting/AgentTotals.h"

#include "platform/Money.h"

#include <map>
#include <tuple>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Money;

namespace {

// A folder's share of one month, or a running row's move.
struct BookerSums {
    qint64 lines = 0;
    Money sell, profit, profitWoCc;
    bool operator==(const BookerSums &) const = default;
    void add(const BookerSums &s, int sign) {
        lines += sign * s.lines;
        sell = sign > 0 ? sell + s.sell : sell - s.sell;
        profit = sign > 0 ? profit + s.profit : profit - s.profit;
        profitWoCc = sign > 0 ? profitWoCc + s.profitWoCc : profitWoCc - s.profitWoCc;
    }
    bool none() const { return *this == BookerSums{}; }
};

// A running row's key: whether the booker is missing, the booker, the month.
struct BookerMonth {
    int keyNull = 0;
    QString booker, month;
    bool operator<(const BookerMonth &o) const {
        return std::tie(keyNull, booker, month) < std::tie(o.keyNull, o.booker, o.month);
    }
    bool operator==(const BookerMonth &) const = default;
};

using BookerShares = std::map<BookerMonth, BookerSums>;

BookerShares bookerShares(const std::vector<platform::Row> &rows) {
    BookerShares out;
    for (const platform::Row &r : rows) {
        const QVariant booker = r.value(QStringLiteral("BOOKEDBY"));
        // A missing booker is kept as an empty one (not NULL: the key is the row's primary key).
        out[{booker.isNull() ? 1 : 0, booker.isNull() ? QStringLiteral("") : booker.toString(),
             r.text(QStringLiteral("INVMONTH"))}]
            .add({r.integer(QStringLiteral("LINES")), r.money(QStringLiteral("SELLAMT")),
                  r.money(QStringLiteral("PROFIT")), r.money(QStringLiteral("PROFITWOCC"))},
                 +1);
    }
    return out;
}

} // namespace

QString agentFolderShares(const QString &where) {
    return QStringLiteral(
               "SELECT I.FOLDERNO, SUBSTR(CAST(I.INVDATE AS VARCHAR(10)), 1, 7) AS INVMONTH, "
               "M.BOOKEDBY, COUNT(*) AS LINES, ROUND(COALESCE(SUM(I.SELLAMT), 0), 4) AS SELLAMT, "
               "ROUND(COALESCE(SUM(I.SELLAMT + I.CREDITAMT - I.BUYAMT), 0), 4) AS PROFIT, "
               "ROUND(COALESCE(SUM(I.SELLAMT - I.BUYAMT), 0), 4) AS PROFITWOCC "
               "FROM FolderMaster M INNER JOIN InvoiceDetails I ON I.FOLDERNO = M.FOLDERNO "
               "WHERE I.INVDATE IS NOT NULL%1 "
               "GROUP BY I.FOLDERNO, SUBSTR(CAST(I.INVDATE AS VARCHAR(10)), 1, 7), M.BOOKEDBY")
        .arg(where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
}

namespace {

// Writes the folder's share again; its moves of the running rows are added to `moves`.
void moveShare(const Db &db, const QString &folderNo, BookerShares &moves) {
    const BookerShares before =
        bookerShares(db.rows(QStringLiteral("SELECT INVMONTH, BOOKEDBY, LINES, SELLAMT, PROFIT, "
                                            "PROFITWOCC FROM AgentFolderMonths WHERE FOLDERNO = ?"),
                             {folderNo}));
    const BookerShares after =
        bookerShares(db.rows(agentFolderShares(QStringLiteral("M.FOLDERNO = ?")), {folderNo}));
    if (before == after)
        return;
    for (const auto &[key, s] : after)
        moves[key].add(s, +1);
    for (const auto &[key, s] : before)
        moves[key].add(s, -1);

    db.exec(QStringLiteral("DELETE FROM AgentFolderMonths WHERE FOLDERNO = ?"), {folderNo});
    for (const auto &[key, s] : after)
        db.exec(QStringLiteral("INSERT INTO AgentFolderMonths (FOLDERNO, INVMONTH, BOOKEDBY, "
                               "LINES, SELLAMT, PROFIT, PROFITWOCC) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {folderNo, key.month, key.keyNull ? QVariant() : QVariant(key.booker), s.lines,
                 s.sell.toVariant(), s.profit.toVariant(), s.profitWoCc.toVariant()});
}

} // namespace

void moveAgentRows(const Db &db, const std::set<QString> &folderNos) {
    BookerShares moves;
    for (const QString &folderNo : folderNos)
        moveShare(db, folderNo, moves);
    // In key order, so two saves never wait on each other's running rows in a circle.
    for (const auto &[key, m] : moves) {
        if (m.none())
            continue;
        const QVariantList k{key.keyNull, key.booker, key.month};
        db.exec(QStringLiteral("INSERT INTO AgentMonths (KEYNULL, BOOKEDBY, INVMONTH, LINES, "
                               "SELLAMT, PROFIT, PROFITWOCC) VALUES (?, ?, ?, ?, ?, ?, ?) ON "
                               "CONFLICT (KEYNULL, BOOKEDBY, INVMONTH) DO UPDATE SET LINES = "
                               "AgentMonths.LINES + excluded.LINES, SELLAMT = "
                               "ROUND(AgentMonths.SELLAMT + excluded.SELLAMT, 4), PROFIT = "
                               "ROUND(AgentMonths.PROFIT + excluded.PROFIT, 4), PROFITWOCC = "
                               "ROUND(AgentMonths.PROFITWOCC + excluded.PROFITWOCC, 4)"),
                k + QVariantList{m.lines, m.sell.toVariant(), m.profit.toVariant(),
                                 m.profitWoCc.toVariant()});
        if (m.lines < 0)
            db.exec(QStringLiteral("DELETE FROM AgentMonths WHERE KEYNULL = ? AND BOOKEDBY = ? "
                                   "AND INVMONTH = ? AND LINES <= 0"),
                    k);
    }
}

void rebuildAgentTotals(const Db &db) {
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM AgentFolderMonths"));
    db.exec(QStringLiteral("DELETE FROM AgentMonths"));
    db.exec(QStringLiteral("INSERT INTO AgentFolderMonths (FOLDERNO, INVMONTH, BOOKEDBY, LINES, "
                           "SELLAMT, PROFIT, PROFITWOCC) ") +
            agentFolderShares(QString()));
    db.exec(QStringLiteral(
        "INSERT INTO AgentMonths (KEYNULL, BOOKEDBY, INVMONTH, LINES, SELLAMT, PROFIT, "
        "PROFITWOCC) SELECT CASE WHEN BOOKEDBY IS NULL THEN 1 ELSE 0 END, COALESCE(BOOKEDBY, "
        "''), INVMONTH, SUM(LINES), SUM(SELLAMT), SUM(PROFIT), SUM(PROFITWOCC) FROM "
        "AgentFolderMonths GROUP BY BOOKEDBY, INVMONTH"));
    tx.commit();
}

} // namespace tarvik::core::inline posting
