#include "reports/trading/RepresentativeReports.h"

#include "core/posting/PostingSql.h"
#include "platform/Dialect.h"
#include "reports/trading/StatementDocuments.h"

#include <unordered_map>

namespace tarvik::reports::trading {

using platform::Money;
using platform::Row;

namespace {

constexpr quint32 Cyan = 0x00FFFF;
const QString Indent(14, QLatin1Char(' '));
const QString Performance = QStringLiteral("Representative Performance");

using Amounts = std::unordered_map<qint64, Money>;

// One exact amount per party code from rows of (PRTYCODE, units); a code repeated adds up.
Amounts amountsByParty(const platform::Db &db, const QString &sql, const QVariantList &params) {
    Amounts out;
    db.forEach(sql, params, [&](const Row &r) {
        out[platform::toInteger(r.at(0))] += core::unitsToMoney(r.at(1));
        return true;
    });
    return out;
}

QString units(const QString &column) {
    return QStringLiteral("CAST(ROUND((%1) * 10000) AS BIGINT)").arg(column);
}

// The customers a report covers, as a sub-select with its parameters; an empty sub-select covers
// every party, whose figures the caller picks.
struct Customers {
    QString sql;
    QVariantList params;
    // " AND PRTYCODE IN (...)" (or after `join`), or nothing for every party.
    QString filter(QLatin1StringView join = QLatin1StringView(" AND ")) const {
        return sql.isEmpty() ? QString() : join + QStringLiteral("PRTYCODE IN (%1)").arg(sql);
    }
};

// The year-start rows (debit +, credit -).
Amounts yearStart(const platform::Db &db, const core::YearContext &year, const Customers &c) {
    return amountsByParty(
        db,
        QStringLiteral("SELECT PRTYCODE, %1 - %2 FROM QEL0022 WHERE BDATE = ?%3")
            .arg(units(QStringLiteral("DRAMT")), units(QStringLiteral("CRAMT")), c.filter()),
        QVariantList{year.start} + c.params);
}

Amounts plus(Amounts sum, const Amounts &more) {
    for (const auto &[party, amount] : more)
        sum[party] += amount;
    return sum;
}

// The open items of the year dated up to the period's end (debit +, credit -), each table
// grouped on its own party index.
Amounts openItems(const platform::Db &db, const core::YearContext &year, const QDate &to,
                  const Customers &c) {
    const QString items = QStringLiteral("SELECT PRTYCODE, %1 FROM %2 WHERE YEARID = ? AND VRDATE "
                                         "<= ?%3 GROUP BY PRTYCODE")
                              .arg(core::unitsSum(QStringLiteral("AMOUNT")));
    QVariantList params{year.yearId, to};
    params += c.params;
    params << year.yearId << to;
    params += c.params;
    return amountsByParty(db,
                          items.arg(QStringLiteral("TACR"), c.filter()) +
                              QStringLiteral(" UNION ALL ") +
                              items.arg(QStringLiteral("TACP"), c.filter()),
                          params);
}

// The party lines dated before the period's first day (debit +, credit -).
Amounts linesBefore(const platform::Db &db, const core::YearContext &year, const QDate &from,
                    const Customers &c) {
    return amountsByParty(db,
                          QStringLiteral("SELECT PRTYCODE, SUM(%1 - %2) FROM %3 WHERE VRDATE < "
                                         "?%4 GROUP BY PRTYCODE")
                              .arg(units(QStringLiteral("DRAMT")), units(QStringLiteral("CRAMT")),
                                   year.table(QStringLiteral("QEL0023_")), c.filter()),
                          QVariantList{from} + c.params);
}

// Ledger balances at the period's end: the year-start row and the open items dated up to it.
Amounts ledgerBalances(const platform::Db &db, const core::YearContext &year, const QDate &to,
                       const Customers &c) {
    return plus(yearStart(db, year, c), openItems(db, year, to, c));
}

// Balances before the period's first day: the year-start row and the party lines before it.
Amounts openingBalances(const platform::Db &db, const core::YearContext &year, const QDate &from,
                        const Customers &c) {
    return plus(yearStart(db, year, c), linesBefore(db, year, from, c));
}

// Sales returns of the whole year, cash and credit; a party without any is absent. Every party's
// are read from the table and sorted, which costs less than visiting the table from the party
// index for each return.
Amounts yearReturns(const platform::Db &db, const core::YearContext &year, const Customers &c) {
    const QString group = c.sql.isEmpty()
                              ? platform::dialect::unindexed(db, QStringLiteral("PRTYCODE"))
                              : QStringLiteral("PRTYCODE");
    return amountsByParty(db,
                          QStringLiteral("SELECT PRTYCODE, %1 FROM %2%3 GROUP BY %4")
                              .arg(core::unitsSum(QStringLiteral("NETAMT")),
                                   year.table(QStringLiteral("QEL0008SR_")),
                                   c.filter(QLatin1StringView(" WHERE ")), group),
                          c.params);
}

// Cash (type 1) and bank (type 3) receipts of a period, read from the party index alone: the
// voucher type is kept off the type index, which would visit the table for most lines.
QString receiptsSql(const platform::Db &db, const core::YearContext &year, const QString &parties) {
    return QStringLiteral("SELECT PRTYCODE, %1 FROM %2 WHERE VRDATE >= ? AND VRDATE <= ? AND %4 "
                          "IN (1, 3)%3 GROUP BY PRTYCODE")
        .arg(core::unitsSum(QStringLiteral("CRAMT")), year.table(QStringLiteral("QEL0023_")),
             parties, platform::dialect::unindexed(db, QStringLiteral("VRTYPE")));
}

Amounts receipts(const platform::Db &db, const core::YearContext &year, const QDate &from,
                 const QDate &to, const Customers &c) {
    return amountsByParty(db, receiptsSql(db, year, c.filter()), QVariantList{from, to} + c.params);
}

Money amountOf(const Amounts &amounts, qint64 party) {
    const auto it = amounts.find(party);
    return it == amounts.end() ? Money() : it->second;
}

// A cell's amount as the grid shows it; an empty cell counts 0.
Money cellAmount(const engine::ReportGrid &g, int row, int col) {
    return Money::parse(g.text(row, col).trimmed());
}

// The builders' row cursor: after a row is written an empty row follows when it was the last.
void nextRow(engine::ReportGrid &g, int &row) {
    if (row == g.rows() - 1)
        g.appendRow();
    ++row;
}

const QList<double> &areaWidths() {
    static const QList<double> widths{25, 14, 14, 14, 14, 16, 0, 0};
    return widths;
}

void prepare(RepresentativeReportGrids &out, const QString &format, const QString &totalsFormat,
             const QList<double> &widths) {
    out.grid = engine::ReportGrid(12, 100);
    out.grid.setFormatString(format);
    out.grid.setWidthPercents(widths);
    out.totals = engine::ReportGrid(int(totalsFormat.count(QLatin1Char('|'))) + 1, 1);
    out.totals.setFormatString(totalsFormat);
    out.totals.setWidthPercents(widths);
}

// The totals row of the two area reports: figures 1..5 of `totals`.
void writeAreaTotals(engine::ReportGrid &t, const Money (&totals)[6]) {
    t.setText(0, 0, QStringLiteral("    Total  -----------> "));
    for (int c = 1; c <= 4; ++c)
        t.setText(0, c, amountText(totals[c], 0));
    t.setText(0, 5, amountText(totals[5], 5));
}

void step(const std::function<void()> &progress) {
    if (progress)
        progress();
}

QString partyTable(const RepresentativeSelection &s) {
    return s.extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
}

void fillSummary(const platform::Db &db, const core::YearContext &year,
                 const RepresentativeSelection &s, RepresentativeReportGrids &out,
                 const std::function<void()> &progress) {
    const QString sales = year.table(QStringLiteral("QEL0008SA_"));
    // Each customer's sales summed first, then named: one look-up per customer, not per sale.
    const QString sql =
        QStringLiteral("SELECT P.PRTYCODE, P.PRTYNAME, C.REPNAME, C.GTBALANCE FROM (SELECT "
                       "S.PRTYCODE, R.REPNAME, %1 AS GTBALANCE FROM %3 S INNER JOIN QEL0002_REP "
                       "R ON S.REPID = R.REPID WHERE S.BDATE >= ? AND S.BDATE <= ? AND R.REPID = "
                       "? GROUP BY S.PRTYCODE, R.REPNAME) C INNER JOIN %2 P ON P.PRTYCODE = "
                       "C.PRTYCODE ORDER BY P.PRTYNAME, P.PRTYCODE")
            .arg(core::unitsSum(QStringLiteral("S.SRECURING")), partyTable(s), sales);
    const QVariantList params{s.from, s.to, s.representative};
    const auto rows = db.rows(sql, params);
    if (rows.empty())
        return;
    const Amounts balances = ledgerBalances(
        db, year, s.to,
        {QStringLiteral("SELECT S.PRTYCODE FROM %1 S INNER JOIN QEL0002_REP R ON S.REPID = "
                        "R.REPID WHERE S.BDATE >= ? AND S.BDATE <= ? AND R.REPID = ?")
             .arg(sales),
         params});
    engine::ReportGrid &g = out.grid;
    int row = 1;
    g.setText(row, 0, QStringLiteral("Rep ---> ") + rows.front().text(QStringLiteral("REPNAME")));
    g.setBack(row, 0, Cyan);
    nextRow(g, row);
    Money total;
    for (const Row &r : rows) {
        step(progress);
        if (core::unitsToMoney(r.value(QStringLiteral("GTBALANCE"))) <= Money())
            continue;
        const qint64 party = r.integer(QStringLiteral("PRTYCODE"));
        g.setText(row, 0, Indent + r.text(QStringLiteral("PRTYNAME")));
        g.setText(row, 1, amountText(amountOf(balances, party), 4));
        total += cellAmount(g, row, 1);
        nextRow(g, row);
    }
    out.totals.setText(0, 1, amountText(total, 2));
}

void fillAreaWise(const platform::Db &db, const core::YearContext &year,
                  const RepresentativeSelection &s, RepresentativeReportGrids &out,
                  const std::function<void()> &progress) {
    engine::ReportGrid &g = out.grid;
    int row = 1;
    const bool oneArea = s.area != 0;
    if (oneArea) {
        g.setText(row, 0, QStringLiteral("Area ---> ") + GetAreaName(db, s.area));
        g.setBack(row, 0, Cyan);
        nextRow(g, row);
    }
    const QString sales = year.table(QStringLiteral("QEL0008SA_"));
    // Each customer's credit sales summed first, then named and placed in its area.
    QString sql =
        QStringLiteral("SELECT C.PRTYCODE, P.PRTYNAME, A.AREACODE, C.NSALE, C.BALANCE FROM "
                       "(SELECT S.PRTYCODE, %1 AS NSALE, %2 AS BALANCE FROM %4 S INNER JOIN "
                       "QEL0002_REP R ON S.REPID = R.REPID WHERE S.BDATE >= ? AND S.BDATE <= ? "
                       "AND R.REPID = ? AND S.MODE = '1' GROUP BY S.PRTYCODE) C INNER JOIN %3 P "
                       "ON P.PRTYCODE = C.PRTYCODE INNER JOIN QEL0002AREA A ON P.PRTYAREACODE = "
                       "A.AREACODE")
            .arg(core::unitsSum(QStringLiteral("S.NETAMT")),
                 core::unitsSum(QStringLiteral("S.SRECURING")), partyTable(s), sales);
    QVariantList params{s.from, s.to, s.representative};
    if (oneArea) {
        sql += QStringLiteral(" WHERE A.AREACODE = ?");
        params << s.area;
    }
    sql += QStringLiteral(" ORDER BY A.AREACODE, P.PRTYNAME, C.PRTYCODE");
    const auto rows = db.rows(sql, params);
    Money totals[6], open;
    if (!rows.empty()) {
        const Customers customers{
            QStringLiteral("SELECT PRTYCODE FROM %1 WHERE BDATE >= ? AND BDATE <= ? AND REPID = "
                           "? AND MODE = '1'")
                .arg(sales),
            {s.from, s.to, s.representative}};
        const Amounts openings = openingBalances(db, year, s.from, customers);
        const Amounts returns = yearReturns(db, year, customers);
        const Amounts received = receipts(db, year, s.from, s.to, customers);
        for (const Row &r : rows) {
            step(progress);
            const qint64 party = r.integer(QStringLiteral("PRTYCODE"));
            const Money sale = core::unitsToMoney(r.value(QStringLiteral("NSALE")));
            g.setText(row, 0, (oneArea ? Indent : QString()) + r.text(QStringLiteral("PRTYNAME")));
            g.setText(row, 1, amountOf(openings, party).toPlainText());
            g.setText(row, 2, amountText(sale, 0));
            if (const auto it = returns.find(party); it != returns.end())
                g.setText(row, 3, amountText(it->second, 1));
            g.setText(row, 4, amountText(amountOf(received, party), 1));
            g.setText(row, 5,
                      amountText(cellAmount(g, row, 1) + sale -
                                     (cellAmount(g, row, 3) + cellAmount(g, row, 4)),
                                 6));
            for (int c = 1; c <= 5; ++c)
                totals[c] += cellAmount(g, row, c);
            open += core::unitsToMoney(r.value(QStringLiteral("BALANCE")));
            nextRow(g, row);
        }
    }
    out.openTotal = amountText(open, 2);
    writeAreaTotals(out.totals, totals);
}

void fillAreaSummary(const platform::Db &db, const core::YearContext &year,
                     const RepresentativeSelection &s, RepresentativeReportGrids &out,
                     const std::function<void()> &progress) {
    if (s.representative == 0)
        return;
    const QString sales = year.table(QStringLiteral("QEL0008SA_"));
    // The period holds most of a year's sales: a scan of the representatives' covering index
    // costs less than a walk of the date index, or of the party index, that fetches every row.
    // Only the sales have a BDATE, so it needs no alias.
    const QString date = platform::dialect::unindexed(db, QStringLiteral("BDATE"));
    // Each customer's credit sales of the period with the customer's area and year-start balance;
    // customers of no known area are left out.
    const QString sql =
        QStringLiteral("SELECT C.PRTYCODE, P.PRTYAREACODE, C.SSALE, %6 - %7 FROM (SELECT "
                       "PRTYCODE, %1 AS SSALE FROM %3 WHERE MODE = '1' AND %4 >= ? AND %4 <= ? "
                       "GROUP BY %5) C INNER JOIN %2 P ON P.PRTYCODE = C.PRTYCODE INNER JOIN "
                       "QEL0002AREA A ON P.PRTYAREACODE = A.AREACODE LEFT JOIN QEL0022 B ON "
                       "B.PRTYCODE = C.PRTYCODE AND B.BDATE = ?")
            .arg(core::unitsSum(QStringLiteral("NETAMT")), partyTable(s), sales, date,
                 platform::dialect::unindexed(db, QStringLiteral("PRTYCODE")),
                 units(QStringLiteral("COALESCE(B.DRAMT, 0)")),
                 units(QStringLiteral("COALESCE(B.CRAMT, 0)")));
    struct Sold {
        qint64 party;
        Money sale, yearStart;
    };
    std::unordered_map<qint64, std::vector<Sold>> byArea;
    db.forEach(sql, {s.from, s.to, year.start}, [&](const Row &r) {
        byArea[platform::toInteger(r.at(1))].push_back({platform::toInteger(r.at(0)),
                                                        core::unitsToMoney(r.at(2)),
                                                        core::unitsToMoney(r.at(3))});
        return true;
    });
    Money totals[6];
    if (!byArea.empty()) {
        // The other figures of every party, each read once from its own index; most parties of a
        // long period are among the customers, and a list of them would cost a scan of the sales
        // for every figure.
        const Customers everyParty{};
        const Amounts before = linesBefore(db, year, s.from, everyParty);
        const Amounts returns = yearReturns(db, year, everyParty);
        const Amounts received = receipts(db, year, s.from, s.to, everyParty);
        const Amounts items = openItems(db, year, s.to, everyParty);
        engine::ReportGrid &g = out.grid;
        int row = 1;
        qint64 lastArea = 0;
        bool written = false;
        Money area[6];
        // An area's row is written once, when its last customer has been added.
        const auto writeArea = [&] {
            static constexpr int blanks[6] = {0, 1, 1, 1, 1, 7};
            for (int c = 1; c <= 5; ++c)
                g.setText(row, c, amountText(area[c], blanks[c]));
        };
        // Areas in name order, then by code.
        db.forEach(QStringLiteral("SELECT AREACODE, AREANAME FROM QEL0002AREA ORDER BY AREANAME, "
                                  "AREACODE"),
                   {}, [&](const Row &r) {
                       const qint64 areaCode = platform::toInteger(r.at(0));
                       const auto customers = byArea.find(areaCode);
                       if (customers == byArea.end())
                           return true;
                       step(progress);
                       if (areaCode != lastArea) {
                           if (written)
                               writeArea();
                           nextRow(g, row);
                           for (Money &m : area)
                               m = Money();
                           g.setText(row, 0, r.text(QStringLiteral("AREANAME")));
                           lastArea = areaCode;
                       }
                       for (const Sold &c : customers->second) {
                           const Money figures[6] = {Money(),
                                                     c.yearStart + amountOf(before, c.party),
                                                     c.sale,
                                                     amountOf(returns, c.party),
                                                     amountOf(received, c.party),
                                                     c.yearStart + amountOf(items, c.party)};
                           for (int col = 1; col <= 5; ++col) {
                               area[col] += figures[col];
                               totals[col] += figures[col];
                           }
                       }
                       written = true;
                       return true;
                   });
        writeArea();
    }
    writeAreaTotals(out.totals, totals);
}

} // namespace

RepresentativeReport representativeReportOf(const QString &kind) {
    if (kind == QLatin1String("Summary"))
        return RepresentativeReport::Summary;
    if (kind == QLatin1String("Area Wise"))
        return RepresentativeReport::AreaWise;
    if (kind == QLatin1String("Area Wise Summary"))
        return RepresentativeReport::AreaWiseSummary;
    return RepresentativeReport::None;
}

void buildRepresentativeReport(const platform::Db &db, const core::YearContext &year,
                               const RepresentativeSelection &selection,
                               RepresentativeReportGrids &out,
                               const std::function<void()> &progress) {
    out = RepresentativeReportGrids();
    out.report = representativeReportOf(selection.kind);
    out.grid = engine::ReportGrid(12, 100);
    switch (out.report) {
    case RepresentativeReport::None:
        return;
    case RepresentativeReport::Summary:
        prepare(out, QStringLiteral("<Party Description|>Balance"), QStringLiteral("<|>"),
                {70, 25, 0, 0, 0, 0, 0, 0});
        out.heading = Performance + QStringLiteral(" [Summary]");
        out.totals.setText(0, 0, QStringLiteral("     Total ------->  "));
        out.grid.styleHeadingRow();
        fillSummary(db, year, selection, out, progress);
        return;
    case RepresentativeReport::AreaWise:
        prepare(out,
                QStringLiteral("<Party Description|>Op.Balance|>Sales|S.Return|>Receipts|>Balance"),
                QStringLiteral("<|>|>||>|>"), areaWidths());
        out.heading = Performance + (selection.area != 0 ? QStringLiteral(" [Area Wise Summary]")
                                                         : QStringLiteral(" Summary"));
        out.grid.styleHeadingRow();
        fillAreaWise(db, year, selection, out, progress);
        return;
    case RepresentativeReport::AreaWiseSummary:
        prepare(out,
                QStringLiteral("<Area Description|>Op.Balance|>Sales|S.Return|>Receipts|>Balance"),
                QStringLiteral("<|>|>||>|>"), areaWidths());
        out.heading = Performance + (selection.area != 0 ? QStringLiteral(" [Area Wise Summary]")
                                                         : QStringLiteral("[Area Wise Summary]"));
        out.grid.styleHeadingRow();
        fillAreaSummary(db, year, selection, out, progress);
        return;
    }
}

QString GetAreaName(const platform::Db &db, qint64 areaCode) {
    const auto r =
        db.row(QStringLiteral("SELECT AREANAME FROM QEL0002AREA WHERE AREACODE = ?"), {areaCode});
    return r ? r->text(QStringLiteral("AREANAME")) : QString();
}

Money PartyReceipts(const platform::Db &db, const core::YearContext &year, qint64 party,
                    const QDate &from, const QDate &to) {
    return amountOf(amountsByParty(db, receiptsSql(db, year, QStringLiteral(" AND PRTYCODE = ?")),
                                   {from, to, party}),
                    party);
}

} // namespace tarvik::reports::trading
