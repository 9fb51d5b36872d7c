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

// The customers a report covers, as a sub-select with its parameters.
struct Customers {
    QString sql;
    QVariantList params;
    QVariantList repeated(int times) const {
        QVariantList out;
        for (int i = 0; i < times; ++i)
            out += params;
        return out;
    }
};

// Ledger balances at the period's end (debit +, credit -): the year-start row and the open items
// of the year dated up to it.
Amounts ledgerBalances(const platform::Db &db, const core::YearContext &year, const QDate &to,
                       const Customers &c) {
    const QString sql =
        QStringLiteral(
            "SELECT PRTYCODE, SUM(U) FROM (SELECT PRTYCODE, %1 - %2 AS U FROM QEL0022 WHERE "
            "BDATE = ? AND PRTYCODE IN (%4) UNION ALL SELECT PRTYCODE, %3 FROM TACR WHERE "
            "YEARID = ? AND VRDATE <= ? AND PRTYCODE IN (%4) UNION ALL SELECT PRTYCODE, %3 FROM "
            "TACP WHERE YEARID = ? AND VRDATE <= ? AND PRTYCODE IN (%4)) T GROUP BY PRTYCODE")
            .arg(units(QStringLiteral("DRAMT")), units(QStringLiteral("CRAMT")),
                 units(QStringLiteral("AMOUNT")), c.sql);
    QVariantList params{year.start};
    params += c.params;
    params << year.yearId << to;
    params += c.params;
    params << year.yearId << to;
    params += c.params;
    return amountsByParty(db, sql, params);
}

// Balances before the period's first day (debit +, credit -): the year-start row and the party
// lines dated before it.
Amounts openingBalances(const platform::Db &db, const core::YearContext &year, const QDate &from,
                        const Customers &c) {
    const QString sql =
        QStringLiteral("SELECT PRTYCODE, SUM(U) FROM (SELECT PRTYCODE, %1 - %2 AS U FROM QEL0022 "
                       "WHERE BDATE = ? AND PRTYCODE IN (%3) UNION ALL SELECT PRTYCODE, SUM(%1 - "
                       "%2) FROM %4 WHERE VRDATE < ? AND PRTYCODE IN (%3) GROUP BY PRTYCODE) T "
                       "GROUP BY PRTYCODE")
            .arg(units(QStringLiteral("DRAMT")), units(QStringLiteral("CRAMT")), c.sql,
                 year.table(QStringLiteral("QEL0023_")));
    QVariantList params{year.start};
    params += c.params;
    params << from;
    params += c.params;
    return amountsByParty(db, sql, params);
}

// Sales returns of the whole year, cash and credit; a party without any is absent.
Amounts yearReturns(const platform::Db &db, const core::YearContext &year, const Customers &c) {
    return amountsByParty(db,
                          QStringLiteral("SELECT PRTYCODE, %1 FROM %2 WHERE PRTYCODE IN (%3) "
                                         "GROUP BY PRTYCODE")
                              .arg(core::unitsSum(QStringLiteral("NETAMT")),
                                   year.table(QStringLiteral("QEL0008SR_")), c.sql),
                          c.params);
}

QString receiptsSql(const core::YearContext &year, const QString &parties) {
    return QStringLiteral("SELECT PRTYCODE, %1 FROM %2 WHERE VRDATE >= ? AND VRDATE <= ? AND "
                          "VRTYPE IN (1, 3) AND PRTYCODE IN (%3) GROUP BY PRTYCODE")
        .arg(core::unitsSum(QStringLiteral("CRAMT")), year.table(QStringLiteral("QEL0023_")),
             parties);
}

Amounts receipts(const platform::Db &db, const core::YearContext &year, const QDate &from,
                 const QDate &to, const Customers &c) {
    return amountsByParty(db, receiptsSql(year, c.sql), QVariantList{from, to} + c.params);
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
    const QString sql =
        QStringLiteral("SELECT P.PRTYCODE, P.PRTYNAME, R.REPNAME, %1 AS GTBALANCE FROM %2 P "
                       "INNER JOIN %3 S ON P.PRTYCODE = S.PRTYCODE INNER JOIN QEL0002_REP R ON "
                       "S.REPID = R.REPID WHERE S.BDATE >= ? AND S.BDATE <= ? AND R.REPID = ? "
                       "GROUP BY P.PRTYNAME, P.PRTYCODE, R.REPNAME ORDER BY P.PRTYNAME, "
                       "P.PRTYCODE")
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
    QString sql =
        QStringLiteral("SELECT S.PRTYCODE, P.PRTYNAME, A.AREACODE, %1 AS NSALE, %2 AS BALANCE "
                       "FROM %3 P INNER JOIN %4 S ON P.PRTYCODE = S.PRTYCODE INNER JOIN "
                       "QEL0002_REP R ON S.REPID = R.REPID INNER JOIN QEL0002AREA A ON "
                       "P.PRTYAREACODE = A.AREACODE WHERE S.BDATE >= ? AND S.BDATE <= ? AND "
                       "R.REPID = ? AND S.MODE = '1'")
            .arg(core::unitsSum(QStringLiteral("S.NETAMT")),
                 core::unitsSum(QStringLiteral("S.SRECURING")), partyTable(s), sales);
    QVariantList params{s.from, s.to, s.representative};
    if (oneArea) {
        sql += QStringLiteral(" AND A.AREACODE = ?");
        params << s.area;
    }
    sql += QStringLiteral(" GROUP BY A.AREACODE, P.PRTYNAME, S.PRTYCODE ORDER BY A.AREACODE, "
                          "P.PRTYNAME, S.PRTYCODE");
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
    // Each customer's sales summed first, then areas in name order and, within one, by code then
    // customer, so that each area's rows come together.
    const QString sql =
        QStringLiteral("SELECT P.PRTYAREACODE, A.AREANAME, P.PRTYCODE, C.SSALE FROM (SELECT "
                       "PRTYCODE, %1 AS SSALE FROM %3 WHERE MODE = '1' AND %4 >= ? AND %4 <= ? "
                       "GROUP BY %5) C INNER JOIN %2 P ON P.PRTYCODE = C.PRTYCODE INNER JOIN "
                       "QEL0002AREA A ON P.PRTYAREACODE = A.AREACODE ORDER BY A.AREANAME, "
                       "P.PRTYAREACODE, P.PRTYCODE")
            .arg(core::unitsSum(QStringLiteral("NETAMT")), partyTable(s), sales, date,
                 platform::dialect::unindexed(db, QStringLiteral("PRTYCODE")));
    const auto rows = db.rows(sql, {s.from, s.to});
    Money totals[6];
    if (!rows.empty()) {
        const Customers customers{
            QStringLiteral("SELECT PRTYCODE FROM %1 WHERE %2 >= ? AND %2 <= ? AND MODE = '1'")
                .arg(sales, date),
            {s.from, s.to}};
        const Amounts openings = openingBalances(db, year, s.from, customers);
        const Amounts returns = yearReturns(db, year, customers);
        const Amounts received = receipts(db, year, s.from, s.to, customers);
        const Amounts balances = ledgerBalances(db, year, s.to, customers);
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
        for (const Row &r : rows) {
            step(progress);
            const qint64 areaCode = r.integer(QStringLiteral("PRTYAREACODE"));
            const qint64 party = r.integer(QStringLiteral("PRTYCODE"));
            if (areaCode != lastArea) {
                if (written)
                    writeArea();
                nextRow(g, row);
                for (Money &m : area)
                    m = Money();
                g.setText(row, 0, r.text(QStringLiteral("AREANAME")));
                lastArea = areaCode;
            }
            const Money sale = core::unitsToMoney(r.value(QStringLiteral("SSALE")));
            const Money figures[6] = {Money(),
                                      amountOf(openings, party),
                                      sale,
                                      amountOf(returns, party),
                                      amountOf(received, party),
                                      amountOf(balances, party)};
            for (int c = 1; c <= 5; ++c) {
                area[c] += figures[c];
                totals[c] += figures[c];
            }
            written = true;
        }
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
    return amountOf(amountsByParty(db, receiptsSql(year, QStringLiteral("?")), {from, to, party}),
                    party);
}

} // namespace tarvik::reports::trading
