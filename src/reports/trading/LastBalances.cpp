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

Statement DisplayLastBalanceParty(const platform::Db &db, const core::YearContext &year,
                                  const InventorySelection &selection, int partyKind,
                                  const Progress &progress) {
    Statement s;
    s.grid = statementGrid(11,
                           {QStringLiteral("Cust.Code"), QStringLiteral("Customer Name"),
                            QStringLiteral("Last Tran.Date"), QStringLiteral("Last Tran.Type"),
                            QStringLiteral("Last Balance"), QStringLiteral("Closing Balance")},
                           {4, 5});
    for (int c : {0, 2})
        s.grid.setAlignment(c, Qt::AlignLeft | Qt::AlignTop);

    // The reference line is the next-to-last of the party's lines by date, or its only line; its
    // balance is taken at its date, or at the year start for an only line.
    const QString sql =
        QStringLiteral(
            "WITH numbered AS (SELECT PRTYCODE, VRDATE, VRTYPE, ROW_NUMBER() OVER (PARTITION BY "
            "PRTYCODE ORDER BY VRDATE DESC, VRTYPE DESC, VRNO DESC, SLNO DESC) AS RN, COUNT(*) "
            "OVER (PARTITION BY PRTYCODE) AS LINES FROM %1), "
            "refline AS (SELECT PRTYCODE, VRDATE, VRTYPE, CASE WHEN LINES = 1 THEN ? ELSE VRDATE "
            "END AS REFDATE FROM numbered WHERE RN = 2 OR (RN = 1 AND LINES = 1)), "
            "items AS (SELECT PRTYCODE, VRDATE, AMOUNT FROM TACR WHERE YEARID = ? AND VRDATE <= ? "
            "UNION ALL SELECT PRTYCODE, VRDATE, AMOUNT FROM TACP WHERE YEARID = ? AND VRDATE <= "
            "?), "
            "moves AS (SELECT i.PRTYCODE, SUM(%2) AS CLOSING, SUM(CASE WHEN i.VRDATE <= "
            "COALESCE(r.REFDATE, ?) THEN %2 ELSE 0 END) AS LASTMOVES FROM items i LEFT JOIN "
            "refline r ON r.PRTYCODE = i.PRTYCODE GROUP BY i.PRTYCODE) "
            "SELECT p.PRTYUSRCODE, p.PRTYNAME, p.PRTYCODE, r.VRDATE, t.VRNAME, %3 - %4 AS "
            "OPENING, m.LASTMOVES, m.CLOSING FROM QEL0002 p INNER JOIN QEL0022 e ON e.PRTYCODE = "
            "p.PRTYCODE AND e.BDATE = ? LEFT JOIN QEL0022 o ON o.PRTYCODE = p.PRTYCODE AND "
            "o.BDATE = ? LEFT JOIN refline r ON r.PRTYCODE = p.PRTYCODE LEFT JOIN QEL1000 t ON "
            "t.VRTYPE = r.VRTYPE LEFT JOIN moves m ON m.PRTYCODE = p.PRTYCODE WHERE "
            "p.PRTYCUSTORSUPP = ? ORDER BY p.PRTYCODE")
            .arg(year.table(QStringLiteral("QEL0023_")), unitsOrZero(QStringLiteral("i.AMOUNT")),
                 unitsOrZero(QStringLiteral("o.DRAMT")), unitsOrZero(QStringLiteral("o.CRAMT")));
    // A party without lines shows its balance at the end of the report period.
    const QDate asOn = selection.to.isValid() ? selection.to : year.end;
    const QVariantList values{year.start, year.yearId, year.end,   year.yearId, year.end,
                              asOn,       year.end,    year.start, partyKind};

    engine::ReportGrid &g = s.grid;
    Money total;
    int row = 0;
    db.forEach(sql, values, [&](const platform::Row &r) {
        ++row;
        keepSpareRow(g, row);
        stepOn(progress);
        g.setText(row, 0, r.text(QStringLiteral("PRTYUSRCODE")));
        g.setText(row, 1, r.text(QStringLiteral("PRTYNAME")));
        g.setText(row, 10, r.text(QStringLiteral("PRTYCODE")));
        if (!r.isNull(QStringLiteral("VRDATE"))) {
            g.setText(row, 2, platform::dates::toDisplay(r.date(QStringLiteral("VRDATE"))));
            g.setText(row, 3, r.text(QStringLiteral("VRNAME")));
        }
        const Money opening = Money::fromUnitsVariant(r.value(QStringLiteral("OPENING")));
        const Money closing = opening + Money::fromUnitsVariant(r.value(QStringLiteral("CLOSING")));
        g.setText(
            row, 4,
            amountText(opening + Money::fromUnitsVariant(r.value(QStringLiteral("LASTMOVES"))), 0));
        g.setText(row, 5, amountText(closing, 0));
        total += closing;
        return true;
    });
    s.found = row > 0;
    s.total = amountText(total, 0);
    return s;
}

std::vector<StatementKind> lastBalanceKinds() {
    // The account explorer's pop-up builds the list; activation only tidies the totals.
    const QList<double> widths{12, 23, 15, 15, 15, 15, 0, 0, 0, 0, 0};
    std::vector<StatementKind> kinds;
    for (int partyKind : {0, 1}) {
        StatementKind k{.heading = lastBalanceHeading(partyKind),
                        .build =
                            [partyKind](const platform::Db &db, const core::YearContext &year,
                                        const InventorySelection &sel, const Progress &progress) {
                                return DisplayLastBalanceParty(db, year, sel, partyKind, progress);
                            },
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
