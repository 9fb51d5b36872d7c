#include "reports/trading/LastBalances.h"

#include "core/posting/PostingSql.h"
#include "platform/Dates.h"
#include "reports/trading/StatementKinds.h"

namespace tarvik::reports::trading {

using platform::Money;

namespace {

// One amount as exact ten-thousandths (NULL as 0).
QString unitsOrZero(const QString &expression) {
    return QStringLiteral("CAST(ROUND(COALESCE(%1, 0) * 10000) AS BIGINT)").arg(expression);
}

} // namespace

QString lastBalanceHeading(int partyKind) {
    return partyKind == 0 ? QStringLiteral("Customer Last Balance")
                          : QStringLiteral("Supplier Last Balance");
}

namespace {

// The parties listed: of the kind, with a running balance row at the year end (bound: year end,
// kind).
QString listedParties() {
    return QStringLiteral("QEL0002 p INNER JOIN QEL0022 e ON e.PRTYCODE = p.PRTYCODE AND e.BDATE = "
                          "? WHERE p.PRTYCUSTORSUPP = ?");
}

// The open items of the year up to its end, customers' and suppliers' (bound: year id, year end,
// year id, year end), with `range` over their PRTYCODE.
QString yearItems(const QString &range) {
    return QStringLiteral("SELECT PRTYCODE, VRDATE, AMOUNT FROM TACR WHERE YEARID = ? AND VRDATE "
                          "<= ?%1 UNION ALL SELECT PRTYCODE, VRDATE, AMOUNT FROM TACP WHERE YEARID "
                          "= ? AND VRDATE <= ?%1")
        .arg(range);
}

// The list a block of parties at a time by code: each block names its parties by one keyed
// statement and reads their lines, items and balance rows by one statement over their code range,
// so the first screen reads only its own parties' rows.
class LastBalanceRows : public engine::ReportRowSource {
public:
    static constexpr int PartiesPerBlock = 250;

    LastBalanceRows(const platform::Db &db, const core::YearContext &year,
                    const InventorySelection &selection, int partyKind, Progress progress)
        : db_(db), year_(year), partyKind_(partyKind),
          // A party without lines shows its balance at the end of the report period.
          asOn_(selection.to.isValid() ? selection.to : year.end), progress_(std::move(progress)) {}

    Block read(const QVariant &from) override {
        const std::optional<qint64> after =
            from.isValid() ? std::optional<qint64>(from.toLongLong()) : std::nullopt;
        QVariantList values{year_.end, partyKind_};
        if (after)
            values << *after;
        values << PartiesPerBlock + 1;
        std::vector<qint64> codes;
        db_.forEach(QStringLiteral("SELECT p.PRTYCODE FROM %1%2 ORDER BY p.PRTYCODE LIMIT ?")
                        .arg(listedParties(),
                             after ? QStringLiteral(" AND p.PRTYCODE > ?") : QString()),
                    values, [&](const platform::Row &r) {
                        codes.push_back(r.integer(QStringLiteral("PRTYCODE")));
                        return true;
                    });
        Block block;
        const bool more = codes.size() > size_t(PartiesPerBlock);
        if (!codes.empty()) {
            const qint64 last = codes[std::min(codes.size(), size_t(PartiesPerBlock)) - 1];
            list(after, last, block.rows);
            if (more)
                block.next = last;
        }
        if (!more)
            block.rows.emplace_back(); // the grid keeps one empty row below the last
        return block;
    }

private:
    void list(std::optional<qint64> after, qint64 last, std::vector<engine::ReportRow> &rows) {
        const QString range = after ? QStringLiteral(" AND PRTYCODE > ? AND PRTYCODE <= ?")
                                    : QStringLiteral(" AND PRTYCODE <= ?");
        QVariantList inRange;
        if (after)
            inRange << *after;
        inRange << last;
        // The reference line is the next-to-last of the party's lines by date, or its only line;
        // its balance is taken at its date, or at the year start for an only line.
        const QString sql =
            QStringLiteral(
                "WITH numbered AS (SELECT PRTYCODE, VRDATE, VRTYPE, ROW_NUMBER() OVER (PARTITION "
                "BY PRTYCODE ORDER BY VRDATE DESC, VRTYPE DESC, VRNO DESC, SLNO DESC) AS RN, "
                "COUNT(*) OVER (PARTITION BY PRTYCODE) AS LINES FROM %1 WHERE %5), "
                "refline AS (SELECT PRTYCODE, VRDATE, VRTYPE, CASE WHEN LINES = 1 THEN ? ELSE "
                "VRDATE END AS REFDATE FROM numbered WHERE RN = 2 OR (RN = 1 AND LINES = 1)), "
                "items AS (%6), "
                "moves AS (SELECT i.PRTYCODE, SUM(%2) AS CLOSING, SUM(CASE WHEN i.VRDATE <= "
                "COALESCE(r.REFDATE, ?) THEN %2 ELSE 0 END) AS LASTMOVES FROM items i LEFT JOIN "
                "refline r ON r.PRTYCODE = i.PRTYCODE GROUP BY i.PRTYCODE) "
                "SELECT p.PRTYUSRCODE, p.PRTYNAME, p.PRTYCODE, r.VRDATE, t.VRNAME, %3 - %4 AS "
                "OPENING, m.LASTMOVES, m.CLOSING FROM QEL0002 p INNER JOIN QEL0022 e ON "
                "e.PRTYCODE = p.PRTYCODE AND e.BDATE = ? LEFT JOIN QEL0022 o ON o.PRTYCODE = "
                "p.PRTYCODE AND o.BDATE = ? LEFT JOIN refline r ON r.PRTYCODE = p.PRTYCODE LEFT "
                "JOIN QEL1000 t ON t.VRTYPE = r.VRTYPE LEFT JOIN moves m ON m.PRTYCODE = "
                "p.PRTYCODE WHERE p.PRTYCUSTORSUPP = ?%7 ORDER BY p.PRTYCODE")
                .arg(year_.table(QStringLiteral("QEL0023_")),
                     unitsOrZero(QStringLiteral("i.AMOUNT")), unitsOrZero(QStringLiteral("o.DRAMT")),
                     unitsOrZero(QStringLiteral("o.CRAMT")),
                     range.mid(QStringLiteral(" AND ").size()), yearItems(range),
                     QString(range).replace(QStringLiteral("PRTYCODE"),
                                            QStringLiteral("p.PRTYCODE")));
        const QVariantList values = inRange + QVariantList{year_.start, year_.yearId, year_.end} +
                                    inRange + QVariantList{year_.yearId, year_.end} + inRange +
                                    QVariantList{asOn_, year_.end, year_.start, partyKind_} +
                                    inRange;
        db_.forEach(sql, values, [&](const platform::Row &r) {
            stepOn(progress_);
            engine::ReportRow &row = rows.emplace_back();
            row.set(0, r.text(QStringLiteral("PRTYUSRCODE")));
            row.set(1, r.text(QStringLiteral("PRTYNAME")));
            row.set(10, r.text(QStringLiteral("PRTYCODE")));
            if (!r.isNull(QStringLiteral("VRDATE"))) {
                row.set(2, platform::dates::toDisplay(r.date(QStringLiteral("VRDATE"))));
                row.set(3, r.text(QStringLiteral("VRNAME")));
            }
            const Money opening = Money::fromUnitsVariant(r.value(QStringLiteral("OPENING")));
            row.set(4, amountText(opening + Money::fromUnitsVariant(
                                                r.value(QStringLiteral("LASTMOVES"))),
                                  0));
            row.set(5, amountText(opening + Money::fromUnitsVariant(
                                                r.value(QStringLiteral("CLOSING"))),
                                  0));
            return true;
        });
    }

    platform::Db db_;
    core::YearContext year_;
    int partyKind_ = 0;
    QDate asOn_;
    Progress progress_;
};

} // namespace

PagedStatement DisplayLastBalancePartyScreen(const platform::Db &db, const core::YearContext &year,
                                             const InventorySelection &selection, int partyKind,
                                             const Progress &progress) {
    engine::ReportGrid g =
        statementGrid(11,
                      {QStringLiteral("Cust.Code"), QStringLiteral("Customer Name"),
                       QStringLiteral("Last Tran.Date"), QStringLiteral("Last Tran.Type"),
                       QStringLiteral("Last Balance"), QStringLiteral("Closing Balance")},
                      {4, 5});
    for (int c : {0, 2})
        g.setAlignment(c, Qt::AlignLeft | Qt::AlignTop);
    PagedStatement p;
    p.layout = engine::layoutOf(g);
    p.layout.widthPercents.clear();
    p.found = !db.rows(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(listedParties()),
                       {year.end, partyKind})
                   .empty();
    p.rows = std::make_shared<LastBalanceRows>(db, year, selection, partyKind, progress);
    // The sum of the closing balances: the listed parties' year-start rows and their open items.
    p.totals = [db, year, partyKind]() -> std::optional<QString> {
        const QVariant units = db.scalar(
            QStringLiteral(
                "SELECT SUM(X) FROM (SELECT %1 - %2 AS X FROM QEL0002 p INNER JOIN QEL0022 e ON "
                "e.PRTYCODE = p.PRTYCODE AND e.BDATE = ? LEFT JOIN QEL0022 o ON o.PRTYCODE = "
                "p.PRTYCODE AND o.BDATE = ? WHERE p.PRTYCUSTORSUPP = ? UNION ALL SELECT %3 AS X "
                "FROM (%4) i WHERE EXISTS (SELECT 1 FROM %5 AND p.PRTYCODE = i.PRTYCODE)) t")
                .arg(unitsOrZero(QStringLiteral("o.DRAMT")), unitsOrZero(QStringLiteral("o.CRAMT")),
                     unitsOrZero(QStringLiteral("i.AMOUNT")), yearItems(QString()),
                     listedParties()),
            {year.end, year.start, partyKind, year.yearId, year.end, year.yearId, year.end,
             year.end, partyKind});
        return amountText(Money::fromUnitsVariant(units), 0);
    };
    return p;
}

Statement DisplayLastBalanceParty(const platform::Db &db, const core::YearContext &year,
                                  const InventorySelection &selection, int partyKind,
                                  const Progress &progress) {
    return wholeStatement(
        DisplayLastBalancePartyScreen(db, year, selection, partyKind, progress));
}

std::vector<StatementKind> lastBalanceKinds() {
    // The account explorer's pop-up builds the list; activation only tidies the totals.
    const QList<double> widths{12, 23, 15, 15, 15, 15, 0, 0, 0, 0, 0};
    std::vector<StatementKind> kinds;
    for (int partyKind : {0, 1}) {
        const PagedStatementBuilder screen =
            [partyKind](const platform::Db &db, const core::YearContext &year,
                        const InventorySelection &sel, const Progress &progress) {
                return DisplayLastBalancePartyScreen(db, year, sel, partyKind, progress);
            };
        StatementKind k{.heading = lastBalanceHeading(partyKind),
                        .build =
                            [partyKind](const platform::Db &db, const core::YearContext &year,
                                        const InventorySelection &sel, const Progress &progress) {
                                return DisplayLastBalanceParty(db, year, sel, partyKind, progress);
                            },
                        // The grid reads its parties as it scrolls; the total follows its first
                        // screen.
                        .pages = withTotal(screen),
                        .screen = screen,
                        .widths = widths,
                        .showTotal = true,
                        .openerBuilds = true};
        if (partyKind == 0)
            k.prepares = false;
        else
            k.hideTotalCaption = true;
        kinds.push_back(std::move(k));
    }
    return kinds;
}

} // namespace tarvik::reports::trading
