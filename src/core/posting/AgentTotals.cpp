#include "core/posting/AgentTotals.h"

#include "core/posting/PostingSql.h"
#include "platform/Money.h"

#include <map>
#include <tuple>
#include <vector>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Money;

namespace {

// A folder's share of one day, or a running row's move.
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

// A booker's day: whether the booker is missing, the booker, the invoice day. Ordered as
// AgentDays' key (the day first), the order its rows are taken in.
struct BookerDay {
    QDate day;
    int keyNull = 0;
    QString booker;
    bool operator<(const BookerDay &o) const {
        return std::tie(day, keyNull, booker) < std::tie(o.day, o.keyNull, o.booker);
    }
    bool operator==(const BookerDay &) const = default;
};

// A booker's month, ordered as AgentMonths' key.
struct BookerMonth {
    int keyNull = 0;
    QString booker, month;
    bool operator<(const BookerMonth &o) const {
        return std::tie(keyNull, booker, month) < std::tie(o.keyNull, o.booker, o.month);
    }
};

using BookerShares = std::map<BookerDay, BookerSums>;

BookerShares bookerShares(const std::vector<platform::Row> &rows) {
    BookerShares out;
    for (const platform::Row &r : rows) {
        const QVariant booker = r.value(QStringLiteral("BOOKEDBY"));
        // A missing booker is kept as an empty one (not NULL: the key is the row's primary key).
        out[{r.date(QStringLiteral("INVDATE")), booker.isNull() ? 1 : 0,
             booker.isNull() ? QStringLiteral("") : booker.toString()}]
            .add({r.integer(QStringLiteral("LINES")), r.money(QStringLiteral("SELLAMT")),
                  r.money(QStringLiteral("PROFIT")), r.money(QStringLiteral("PROFITWOCC"))},
                 +1);
    }
    return out;
}

QVariantList sumValues(const BookerSums &s) {
    return {s.lines, s.sell.toVariant(), s.profit.toVariant(), s.profitWoCc.toVariant()};
}

// Adds each move (its key's values, then the sums) to its running row in the moves' order,
// creating a missing row, and deletes the rows left with no line.
template <typename Key>
void addMoves(const Db &db, const QString &table, const QStringList &keyColumns,
              const std::map<Key, BookerSums> &moves, QVariantList (*keyValues)(const Key &)) {
    std::vector<QVariantList> rows, emptied;
    for (const auto &[key, m] : moves) {
        if (m.none())
            continue;
        rows.push_back(keyValues(key) + sumValues(m));
        if (m.lines < 0)
            emptied.push_back(keyValues(key));
    }
    addToRunningRows(db, table, keyColumns,
                     {{"LINES"}, {"SELLAMT", 4}, {"PROFIT", 4}, {"PROFITWOCC", 4}}, rows, emptied);
}

} // namespace

QString agentFolderShares(const QString &where) {
    return QStringLiteral(
               "SELECT I.FOLDERNO, I.INVDATE, M.BOOKEDBY, COUNT(*) AS LINES, "
               "ROUND(COALESCE(SUM(I.SELLAMT), 0), 4) AS SELLAMT, "
               "ROUND(COALESCE(SUM(I.SELLAMT + I.CREDITAMT - I.BUYAMT), 0), 4) AS PROFIT, "
               "ROUND(COALESCE(SUM(I.SELLAMT - I.BUYAMT), 0), 4) AS PROFITWOCC "
               "FROM FolderMaster M INNER JOIN InvoiceDetails I ON I.FOLDERNO = M.FOLDERNO "
               "WHERE I.INVDATE IS NOT NULL%1 GROUP BY I.FOLDERNO, I.INVDATE, M.BOOKEDBY")
        .arg(where.isEmpty() ? QString() : QStringLiteral(" AND ") + where);
}

namespace {

// Writes the folder's share again; its moves of the running rows are added to `moves`.
void moveShare(const Db &db, const QString &folderNo, BookerShares &moves) {
    const BookerShares before =
        bookerShares(db.rows(QStringLiteral("SELECT INVDATE, BOOKEDBY, LINES, SELLAMT, PROFIT, "
                                            "PROFITWOCC FROM AgentFolderDays WHERE FOLDERNO = ?"),
                             {folderNo}));
    const BookerShares after =
        bookerShares(db.rows(agentFolderShares(QStringLiteral("M.FOLDERNO = ?")), {folderNo}));
    if (!addShareMoves(before, after, moves))
        return;
    db.exec(QStringLiteral("DELETE FROM AgentFolderDays WHERE FOLDERNO = ?"), {folderNo});
    std::vector<QVariantList> rows;
    for (const auto &[key, s] : after)
        rows.push_back(
            QVariantList{folderNo, key.day, key.keyNull ? QVariant() : QVariant(key.booker)} +
            sumValues(s));
    platform::insertRows(
        db, QStringLiteral("AgentFolderDays"),
        {"FOLDERNO", "INVDATE", "BOOKEDBY", "LINES", "SELLAMT", "PROFIT", "PROFITWOCC"}, rows);
}

} // namespace

void moveAgentRows(const Db &db, const std::set<QString> &folderNos) {
    BookerShares dayMoves;
    for (const QString &folderNo : folderNos)
        moveShare(db, folderNo, dayMoves);
    std::map<BookerMonth, BookerSums> monthMoves;
    for (const auto &[key, m] : dayMoves)
        monthMoves[{key.keyNull, key.booker, key.day.toString(QStringLiteral("yyyy-MM"))}].add(m,
                                                                                               +1);
    // The months, then the days, each in key order, so two saves never wait on each other's
    // running rows in a circle.
    addMoves<BookerMonth>(
        db, QStringLiteral("AgentMonths"),
        {QStringLiteral("KEYNULL"), QStringLiteral("BOOKEDBY"), QStringLiteral("INVMONTH")},
        monthMoves, [](const BookerMonth &k) {
            return QVariantList{k.keyNull, k.booker, k.month};
        });
    addMoves<BookerDay>(
        db, QStringLiteral("AgentDays"),
        {QStringLiteral("INVDATE"), QStringLiteral("KEYNULL"), QStringLiteral("BOOKEDBY")},
        dayMoves, [](const BookerDay &k) {
            return QVariantList{k.day, k.keyNull, k.booker};
        });
}

void rebuildAgentTotals(const Db &db) {
    platform::Transaction tx(db);
    for (const char *table : {"AgentFolderDays", "AgentMonths", "AgentDays"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    db.exec(QStringLiteral("INSERT INTO AgentFolderDays (FOLDERNO, INVDATE, BOOKEDBY, LINES, "
                           "SELLAMT, PROFIT, PROFITWOCC) ") +
            agentFolderShares(QString()));
    const QString sums = QStringLiteral("SUM(LINES), SUM(SELLAMT), SUM(PROFIT), SUM(PROFITWOCC) "
                                        "FROM AgentFolderDays");
    const QString booker =
        QStringLiteral("CASE WHEN BOOKEDBY IS NULL THEN 1 ELSE 0 END, COALESCE(BOOKEDBY, '')");
    const QString month = QStringLiteral("SUBSTR(CAST(INVDATE AS VARCHAR(10)), 1, 7)");
    db.exec(QStringLiteral("INSERT INTO AgentMonths (KEYNULL, BOOKEDBY, INVMONTH, LINES, SELLAMT, "
                           "PROFIT, PROFITWOCC) SELECT %1, %2, %3 GROUP BY BOOKEDBY, %2")
                .arg(booker, month, sums));
    db.exec(QStringLiteral("INSERT INTO AgentDays (INVDATE, KEYNULL, BOOKEDBY, LINES, SELLAMT, "
                           "PROFIT, PROFITWOCC) SELECT INVDATE, %1, %2 GROUP BY INVDATE, BOOKEDBY")
                .arg(booker, sums));
    tx.commit();
}

} // namespace tarvik::core::inline posting
