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

// The list a block of parties at a time by code: each block names its parties by one keyed
// statement and reads their running rows, last lines and latest items by one statement over their
// code range, so a block reads only a few rows of each of its own parties.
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
        block.rows.reserve(codes.size() + 1);
        const bool more = codes.size() > size_t(PartiesPerBlock);
        if (!codes.empty()) {
            const qint64 last = codes[std::min(codes.size(), size_t(PartiesPerBlock)) - 1];
            list(after, last, [&](engine::ReportRow &row) {
                block.rows.push_back(std::move(row));
                return true;
            });
            if (more)
                block.next = last;
        }
        if (!more)
            block.rows.emplace_back(); // the grid keeps one empty row below the last
        return block;
    }

    // Every party by one statement, each row handed on as it is read: the blocks' keyed reads
    // serve the window's grid.
    bool readWhole(const engine::RowReader &onRow, const engine::ReadProgress &progress) override {
        qint64 read = 0;
        const bool whole = list(std::nullopt, std::nullopt, [&](engine::ReportRow &row) {
            ++read;
            return onRow(row) && (!progress || read % PartiesPerBlock != 0 || progress(read));
        });
        return whole && onRow(engine::ReportRow()); // the grid keeps one empty row below the last
    }

private:
    // The parties after `after` up to `last` (each end open when absent) to `sink`, which may
    // take the row's cells; false when it stopped the read.
    bool list(std::optional<qint64> after, std::optional<qint64> last,
              const std::function<bool(engine::ReportRow &)> &sink) {
        QString range;
        QVariantList inRange;
        if (after) {
            range += QStringLiteral(" AND p.PRTYCODE > ?");
            inRange << *after;
        }
        if (last) {
            range += QStringLiteral(" AND p.PRTYCODE <= ?");
            inRange << *last;
        }
        // Each party's reference line (its next-to-last line in the order of date, voucher type,
        // number and line, or its only line) is found through its index without a sort: only its
        // date and type are shown, and those are the second of the party's (date, type) pairs in
        // descending order. The last date is sought first (a party without lines costs that one
        // probe), the next-to-last in the index's order; its type is the highest of that date's,
        // or the one below it when both last lines are of that date and only one of that type.
        // The closing balance is the party's running row, and the balance at the reference date
        // that less its open items dated after it (none to read when the reference date is the
        // year end), so no party's lines or items are read beyond the few at its end.
        const QString lines = year_.table(QStringLiteral("QEL0023_"));
        const QString ofParty =
            QStringLiteral("FROM %1 x WHERE x.PRTYCODE = a.PRTYCODE").arg(lines);
        const QString laterItems = QStringLiteral(
            "CASE WHEN c.REFDATE < ? THEN (SELECT SUM(%1) FROM %2 i WHERE i.PRTYCODE = c.PRTYCODE "
            "AND i.YEARID = ? AND i.VRDATE > c.REFDATE AND i.VRDATE <= ?) END");
        const QString sql =
            QStringLiteral(
                "WITH a AS (SELECT p.PRTYUSRCODE, p.PRTYNAME, p.PRTYCODE, %3 - %4 AS CLOSING FROM "
                "QEL0002 p INNER JOIN QEL0022 e ON e.PRTYCODE = p.PRTYCODE AND e.BDATE = ? WHERE "
                "p.PRTYCUSTORSUPP = ?%6), "
                "n AS MATERIALIZED (SELECT a.*, (SELECT MAX(x.VRDATE) %5) AS D1 FROM a), "
                "m AS MATERIALIZED (SELECT a.*, CASE WHEN a.D1 IS NOT NULL THEN (SELECT x.VRDATE %5 "
                "ORDER BY x.VRDATE DESC LIMIT 1 OFFSET 1) END AS D2 FROM n a), "
                "c AS (SELECT a.PRTYUSRCODE, a.PRTYNAME, a.PRTYCODE, a.CLOSING, CASE WHEN a.D2 IS "
                "NOT NULL THEN a.D2 ELSE a.D1 END AS VRDATE, CASE WHEN a.D1 IS NULL THEN NULL WHEN "
                "a.D2 IS NULL THEN (SELECT MAX(x.VRTYPE) %5) WHEN a.D1 > a.D2 OR (SELECT COUNT(*) "
                "%5 AND x.VRDATE = a.D2 AND x.VRTYPE = %7) > 1 THEN %7 ELSE (SELECT MAX(x.VRTYPE) "
                "%5 AND x.VRDATE = a.D2 AND x.VRTYPE < %7) END AS VRTYPE, CASE WHEN a.D2 IS NOT "
                "NULL THEN a.D2 WHEN a.D1 IS NOT NULL THEN ? ELSE ? END AS REFDATE FROM m a) "
                "SELECT c.PRTYUSRCODE, c.PRTYNAME, c.PRTYCODE, c.CLOSING, c.VRDATE, t.VRNAME, %1 "
                "AS AFTERR, %2 AS AFTERP FROM c LEFT JOIN QEL1000 t ON t.VRTYPE = c.VRTYPE ORDER "
                "BY c.PRTYCODE")
                .arg(
                    laterItems.arg(unitsOrZero(QStringLiteral("i.AMOUNT")), QStringLiteral("TACR")),
                    laterItems.arg(unitsOrZero(QStringLiteral("i.AMOUNT")), QStringLiteral("TACP")),
                    unitsOrZero(QStringLiteral("e.DRAMT")), unitsOrZero(QStringLiteral("e.CRAMT")),
                    ofParty, range,
                    // The highest type of the next-to-last date.
                    QStringLiteral("(SELECT MAX(y.VRTYPE) FROM %1 y WHERE y.PRTYCODE = a.PRTYCODE "
                                   "AND y.VRDATE = a.D2)")
                        .arg(lines));
        const QVariantList values = QVariantList{year_.end, partyKind_} + inRange +
                                    QVariantList{year_.start, asOn_,     year_.end,    year_.yearId,
                                                 year_.end,   year_.end, year_.yearId, year_.end};
        bool whole = true;
        engine::ReportRow row;
        db_.forEach(sql, values, [&](const platform::Row &r) {
            stepOn(progress_);
            row.cells.assign(11, QString());
            row.set(0, r.text(QStringLiteral("PRTYUSRCODE")));
            row.set(1, r.text(QStringLiteral("PRTYNAME")));
            row.set(10, r.text(QStringLiteral("PRTYCODE")));
            if (!r.isNull(QStringLiteral("VRDATE"))) {
                row.set(2, platform::dates::toDisplay(r.date(QStringLiteral("VRDATE"))));
                row.set(3, r.text(QStringLiteral("VRNAME")));
            }
            const Money closing = Money::fromUnitsVariant(r.value(QStringLiteral("CLOSING")));
            const Money later = Money::fromUnitsVariant(r.value(QStringLiteral("AFTERR"))) +
                                Money::fromUnitsVariant(r.value(QStringLiteral("AFTERP")));
            row.set(4, amountText(closing - later, 0));
            row.set(5, amountText(closing, 0));
            whole = sink(row);
            return whole;
        });
        return whole;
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
    // The sum of the closing balances: the listed parties' running rows.
    p.totals = [db, year, partyKind]() -> std::optional<QString> {
        const QVariant units =
            db.scalar(QStringLiteral("SELECT SUM(%1 - %2) FROM %3")
                          .arg(unitsOrZero(QStringLiteral("e.DRAMT")),
                               unitsOrZero(QStringLiteral("e.CRAMT")), listedParties()),
                      {year.end, partyKind});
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
