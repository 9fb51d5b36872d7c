/*
 * Builds the month-wise profit and loss as a grid and turns that grid into print rows and report
 * headings. readMonthWiseAccounts loads the accounts of the section groups with twelve
 * credit-minus-debit movements each, and both views add these up through a MonthWiseSheet. Income
 * is normally positive and cost negative, so every result is a plain sum: one running array leads
 * to the gross result, another holds indirect income and overheads, and netResult joins them. The
 * marker column written during the build decides which rows monthWisePrintRows passes on, so a new
 * kind of row needs a marker to be printed.
 */
#include "reports/final/MonthWiseProfitLoss.h"

#include "core/posting/PostingSql.h"
#include "platform/Dates.h"
#include "reports/engine/WorkTable.h"
#include "reports/final/StatementSource.h"

#include <QSqlQuery>
#include <algorithm>
#include <unordered_map>

namespace tarvik::reports::final {

using platform::Money;
using Months = std::array<Money, 12>;

std::array<MonthPeriod, 12> monthPeriods(const QDate &yearStart) {
    std::array<MonthPeriod, 12> periods;
    // Starting a day early lets the first pass yield yearStart itself. Each period is chained to
    // the end of the one before, so there are no gaps or overlaps even where addMonths shortens a
    // date: from 31 January 2023 the first period ends on 27 February and the second starts on the
    // 28th.
    QDate end = yearStart.addDays(-1);
    for (MonthPeriod &p : periods) {
        p.from = end.addDays(1);
        p.to = p.from.addMonths(1).addDays(-1);
        end = p.to;
    }
    return periods;
}

std::vector<MonthWiseAccount> readMonthWiseAccounts(const platform::Db &db,
                                                    const core::YearContext &year,
                                                    const std::vector<qint64> &groups) {
    // Without groups the SQL below would read "IN ()", and without a valid start there are no
    // periods to search.
    if (groups.empty() || !year.start.isValid())
        return {};
    const auto periods = monthPeriods(year.start);
    QStringList marks;
    QVariantList values;
    for (qint64 g : groups) {
        marks << QStringLiteral("?");
        values << g;
    }
    const QString groupList = marks.join(QStringLiteral(", "));
    std::vector<MonthWiseAccount> accounts;
    // Maps an account code to its index in accounts. An index stays valid while the vector grows,
    // where a pointer would not.
    std::unordered_map<qint64, std::size_t> at;
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT NACCODE, NANAME, ACGRPCODE FROM QEL0011 WHERE ACGRPCODE "
                                "IN (%1) ORDER BY NACCODE")
                     .arg(groupList),
                 values)) {
        MonthWiseAccount a;
        a.code = platform::toInteger(r.at(0));
        a.name = r.at(1).isNull() ? QString() : r.at(1).toString();
        a.group = platform::toInteger(r.at(2));
        at.emplace(a.code, accounts.size());
        accounts.push_back(std::move(a));
    }
    // Accounts without lines in the year stay in the list with twelve zero movements, so only a
    // missing account list ends the read early.
    if (accounts.empty())
        return accounts;
    // The lines summed by account and day in one grouped statement, which runs in the order of
    // the account index without sorting; the days fall into their periods here.
    const QString sql =
        QStringLiteral("SELECT L.NACCODE, L.VRDATE, %1, %2 FROM %3 L WHERE L.VRDATE >= ? AND "
                       "L.VRDATE <= ? AND L.NACCODE IN (SELECT NACCODE FROM QEL0011 WHERE "
                       "ACGRPCODE IN (%4)) GROUP BY L.NACCODE, L.VRDATE")
            .arg(core::unitsSum(QStringLiteral("L.DRAMT")),
                 core::unitsSum(QStringLiteral("L.CRAMT")), year.table(QStringLiteral("QEL0013_")),
                 groupList);
    // The values must follow the order of the question marks in the statement: the two dates
    // first, then the groups of the subquery.
    QVariantList params{periods.front().from, periods.back().to};
    params << values;
    db.forEachRecord(sql, params, [&](const QSqlQuery &q) {
        const auto found = at.find(platform::toInteger(q.value(0)));
        if (found == at.end())
            return true;
        const QDate day = platform::dates::fromVariant(q.value(1));
        // Finds the first period that ends on or after the day. With periods from 1 April, 30
        // April falls in index 0 and 1 May in index 1. The search doesn't look at p.from; the
        // lower date bound in the statement keeps earlier days out.
        const auto period =
            std::lower_bound(periods.begin(), periods.end(), day,
                             [](const MonthPeriod &p, const QDate &d) { return p.to < d; });
        if (period == periods.end())
            return true;
        Money &cell = accounts[found->second].movement[std::size_t(period - periods.begin())];
        // Columns 2 and 3 are the debit and credit sums of one day, so credit 500 and debit 120
        // add 380. The sum is needed because many days share a period.
        cell += core::unitsToMoney(q.value(3)) - core::unitsToMoney(q.value(2));
        return true;
    });
    return accounts;
}

engine::ReportGrid emptyMonthWiseGrid() {
    engine::ReportGrid g(MonthWiseColumns, MonthWiseStartRows);
    g.setAlignment(0, Qt::AlignLeft);
    for (int c = 1; c <= 12; ++c)
        g.setAlignment(c, Qt::AlignRight);
    // The label takes 25 and the months 12 x 6.2 = 74.4, together 99.4 percent. The remaining
    // columns get width 0, which keeps the account code and the marker in the grid but out of
    // sight.
    QList<double> widths{25};
    for (int c = 1; c <= 12; ++c)
        widths << 6.2;
    while (widths.size() < MonthWiseColumns)
        widths << 0;
    g.setWidthPercents(widths);
    return g;
}

namespace {

const QString Dashes(50, QLatin1Char('-'));
const QString Equals(50, QLatin1Char('='));

// "(x.xx)" below 0; empty at 0 unless zeroShown; "x.xx" otherwise.
QString bracketed(const Money &value, bool zeroShown) {
    if (value.isZero())
        return zeroShown ? QStringLiteral("0.00") : QString();
    if (value < Money())
        return QLatin1Char('(') + value.abs().toString(2) + QLatin1Char(')');
    return value.toString(2);
}

// Builds the rows of one view; the arrays G, S and N hold two-decimal month totals.
class MonthWiseSheet {
public:
    MonthWiseSheet(const QDate &yearStart, const std::function<void()> &progress)
        : grid_(emptyMonthWiseGrid()), w_(grid_), progress_(progress) {
        grid_.setText(0, 0, QStringLiteral("Particulars") + QString(34, QLatin1Char(' ')));
        // Month headings follow the year start, so a year from April has April in column 1.
        // monthWiseParameters reads them back from row 0.
        for (int m = 1; m <= 12; ++m)
            grid_.setText(0, m, platform::dates::monthAbbrev(yearStart.addMonths(m - 1).month()));
        grid_.styleHeadingRow();
    }

    // An account's figures: the month texts shown on a detailed line and the two-decimal
    // figures the totals take.
    struct Figures {
        std::array<QString, 12> texts;
        Months values;
        bool zeroYear = true;
    };
    Figures figures(const MonthWiseAccount &a) {
        if (progress_)
            progress_();
        Figures f;
        Money year;
        for (int m = 0; m < 12; ++m) {
            // The text is made from the exact movement, while the totals take the movement rounded
            // to two decimals, so that they add up from two-decimal figures.
            const Money v = a.movement[m];
            year += v;
            f.values[m] = v.rounded(2);
            // Only an exact 0 shows nothing; a fraction below a cent shows as 0.00.
            f.texts[m] = v.isZero()    ? QString()
                         : v < Money() ? QLatin1Char('(') + v.abs().toString(2) + QLatin1Char(')')
                                       : v.toString(2);
        }
        // Tests the exact sum of the year: movements of 100 and -100 count as a zero year.
        f.zeroYear = year.isZero();
        return f;
    }

    void marker(int row, const QString &mark) { w_.text(row, MonthWiseMarkerColumn, mark); }
    // Sets no marker, so monthWisePrintRows leaves the ruled rows out and they exist in the grid
    // only.
    void rule(int row, const QString &text) {
        for (int m = 1; m <= 12; ++m)
            w_.text(row, m, text);
    }
    // The "BL" marker is what carries an empty row into the print; a row left without one would be
    // dropped.
    void blank(int row) { marker(row, QStringLiteral("BL")); }
    // A section or total line: the array's figures, negatives bracketed, zeros empty.
    void line(int row, const QString &label, const Months &values, const QString &mark, bool bold) {
        w_.text(row, 0, label, bold);
        for (int m = 0; m < 12; ++m)
            w_.text(row, m + 1, bracketed(values[m], false), bold);
        marker(row, mark);
    }
    void heading(int row, const QString &label) {
        w_.text(row, 0, label, true);
        marker(row, QStringLiteral("B"));
    }
    // The three rows B/D, NET and C/D from `row` on; the carried figures are the shown ones.
    void netResult(int row, const Months &g, const Months &n) {
        const QString labels[3] = {QStringLiteral("NET PROFIT/LOSS B/D"),
                                   QStringLiteral("NET PROFIT/LOSS"),
                                   QStringLiteral("NET PROFIT/LOSS C/D")};
        for (int i = 0; i < 3; ++i) {
            w_.text(row + i, 0, labels[i], true);
            marker(row + i, QStringLiteral("B"));
        }
        Money carried;
        // Each month's C/D becomes the next month's B/D, and the first month starts from 0. With
        // net results of 70 and -20, the first month shows 0.00, 70.00, 70.00 and the second
        // 70.00, (20.00), 50.00.
        for (int m = 0; m < 12; ++m) {
            const Money brought = m == 0 ? Money() : carried;
            const Money net = g[m] + n[m];
            carried = (brought + net).rounded(2);
            w_.text(row, m + 1, bracketed(brought, true), true);
            w_.text(row + 1, m + 1, bracketed(net, true), true);
            w_.text(row + 2, m + 1, bracketed(carried, true), true);
        }
    }

    // Must stay declared before w_, since members are initialised in this order and the writer is
    // constructed on the grid.
    engine::ReportGrid grid_;
    StatementWriter w_;

private:
    std::function<void()> progress_;
};

void add(Months &to, const Months &values) {
    for (int m = 0; m < 12; ++m)
        to[m] += values[m];
}

// The groups of the sections, in the order the lines read them.
const std::vector<qint64> SectionGroups{13, 14, 10, 11, 15, 12, 3};

// The result points into accounts, so that vector must outlive it and not change. It keeps the
// order of accounts, whatever the order of the groups, so groups asked for together come out mixed
// by account code.
std::vector<const MonthWiseAccount *> ofGroups(const std::vector<MonthWiseAccount> &accounts,
                                               std::initializer_list<qint64> groups) {
    std::vector<const MonthWiseAccount *> out;
    for (const MonthWiseAccount &a : accounts)
        if (std::find(groups.begin(), groups.end(), a.group) != groups.end())
            out.push_back(&a);
    return out;
}

} // namespace

MonthWiseBuild BuildMonthWiseSummary(const platform::Db &db, const core::YearContext &year,
                                     const std::function<void()> &progress) {
    const std::vector<MonthWiseAccount> accounts = readMonthWiseAccounts(db, year, SectionGroups);
    MonthWiseSheet sheet(year.start, progress);
    Months g{}, s{}, n{};
    // Adds the groups' figures into one array and, when also is given, into a running total as
    // well, so a section's own line and the result below it come from the same figures.
    const auto sum = [&](std::initializer_list<qint64> groups, Months &into, Months *also) {
        for (const MonthWiseAccount *a : ofGroups(accounts, groups)) {
            const auto f = sheet.figures(*a);
            add(into, f.values);
            if (also)
                add(*also, f.values);
        }
    };
    sum({13}, g, nullptr);
    sheet.line(1, QStringLiteral("SALES"), g, QStringLiteral("1"), false);
    const struct {
        int row;
        const char *label;
        qint64 group;
    } trading[] = {{2, "DIRECT INCOME", 14}, {3, "PURCHASES", 10}, {4, "DIRECT EXPENSE", 11}};
    // s is emptied for each section while g runs on from the sales. Sales 1000, direct income 50,
    // purchases -600 and direct expense -100 leave a gross result of 350.
    for (const auto &t : trading) {
        s = Months{};
        sum({t.group}, s, &g);
        sheet.line(t.row, QString::fromLatin1(t.label), s, QString::number(t.row), false);
    }
    sheet.rule(5, Dashes);
    sheet.line(6, QStringLiteral("GROSS PROFIT/LOSS"), g, QStringLiteral("B"), true);
    sheet.rule(7, Equals);
    sheet.blank(8);
    s = Months{};
    sum({15}, s, &n);
    sheet.line(9, QStringLiteral("INDIRECT INCOME"), s, QStringLiteral("9"), false);
    s = Months{};
    // Overheads go into n and not into g, so the gross line above stays untouched and netResult
    // can add the two arrays without counting anything twice.
    sum({12, 3}, s, &n);
    sheet.line(10, QStringLiteral("OVERHEADS"), s, QStringLiteral("10"), false);
    sheet.rule(11, Dashes);
    sheet.line(12, QStringLiteral("NET INCOME/OVERHEADS"), n, QStringLiteral("B"), true);
    sheet.rule(13, Equals);
    sheet.blank(14);
    sheet.rule(15, Dashes);
    sheet.netResult(16, g, n);
    sheet.rule(19, Equals);
    // Row 19 is the last one written, and 19 + 2 = 21. The two extra rows have no marker and so
    // add nothing to the print.
    return {std::move(sheet.grid_), 21};
}

MonthWiseBuild BuildMonthWiseDetails(const platform::Db &db, const core::YearContext &year,
                                     const std::function<void()> &progress) {
    const std::vector<MonthWiseAccount> accounts = readMonthWiseAccounts(db, year, SectionGroups);
    MonthWiseSheet sheet(year.start, progress);
    Months g{}, s{}, n{};
    int row = 1;
    // One line per account with a movement in the year; every figure counts in the totals.
    const auto accountLines = [&](std::initializer_list<qint64> groups, bool red,
                                  std::initializer_list<Months *> into) {
        for (const MonthWiseAccount *a : ofGroups(accounts, groups)) {
            // The figures join the totals before the zero-year test, so leaving an account's line
            // out doesn't change a total.
            const auto f = sheet.figures(*a);
            for (Months *t : into)
                add(*t, f.values);
            if (f.zeroYear)
                continue;
            sheet.w_.text(row, 0, a->name);
            for (int m = 0; m < 12; ++m) {
                sheet.w_.text(row, m + 1, f.texts[m]);
                if (red)
                    sheet.grid_.setFore(row, m + 1, engine::colour::Red);
            }
            // Kept in a zero-width column, so the account behind a line can be found from the grid
            // without showing its code.
            sheet.w_.text(row, MonthWiseCodeColumn, QString::number(a->code));
            sheet.marker(row, QString::number(row));
            ++row;
        }
    };
    // Takes three rows, or four with the blank one, and moves row past them. A caller that passes
    // g gets the running value at that point, not a section's own sum.
    const auto total = [&](const QString &label, const Months &values, bool blankAfter) {
        sheet.rule(row++, Dashes);
        sheet.line(row++, label, values, QStringLiteral("B"), true);
        sheet.rule(row++, Equals);
        if (blankAfter)
            sheet.blank(row++);
    };

    sheet.heading(row++, QStringLiteral("SALES"));
    // Only group 13 has gone into g when TOTAL SALES is written; direct income and costs join it
    // afterwards for the gross line.
    accountLines({13}, false, {&g});
    total(QStringLiteral("TOTAL SALES"), g, false);
    sheet.heading(row++, QStringLiteral("DIRECT INCOME"));
    accountLines({14}, false, {&g});
    sheet.heading(row++, QStringLiteral("COST OF SALES"));
    // Two calls keep all of group 10 above group 11. The overheads use one call for groups 12 and
    // 3, which lists them together by account code.
    accountLines({10}, true, {&g});
    accountLines({11}, true, {&g});
    total(QStringLiteral("GROSS PROFIT/LOSS"), g, true);
    sheet.heading(row++, QStringLiteral("INDIRECT INCOME"));
    s = Months{};
    accountLines({15}, false, {&s, &n});
    total(QStringLiteral("TOTAL INCOME"), s, true);
    sheet.heading(row++, QStringLiteral("OVERHEADS"));
    s = Months{};
    accountLines({12, 3}, false, {&s, &n});
    total(QStringLiteral("TOTAL OVERHEADS"), s, true);
    total(QStringLiteral("NET INCOME/OVERHEADS"), n, true);
    sheet.rule(row++, Dashes);
    // netResult fills row to row + 2 without moving the counter, hence the step of 3 before the
    // closing rule.
    sheet.netResult(row, g, n);
    row += 3;
    sheet.rule(row, Equals);
    return {std::move(sheet.grid_), row + 2};
}

std::vector<QVariantList> monthWisePrintRows(const engine::ReportGrid &grid, int printRows) {
    std::vector<QVariantList> rows;
    const QString none = QStringLiteral("");
    // The second bound protects the read when printRows reaches past the grid.
    for (int i = 1; i <= printRows && i < grid.rows(); ++i) {
        const QString mark = grid.text(i, MonthWiseMarkerColumn).trimmed();
        if (mark.isEmpty())
            continue;
        const bool blank = mark == QLatin1String("BL");
        // The values must keep the order of MonthWisePrintColumns: the row number twice, the
        // label, twelve months and the marker, 16 in all.
        QVariantList row{i, i, blank ? none : grid.text(i, 0).trimmed()};
        for (int m = 1; m <= 12; ++m)
            row << (blank ? none : grid.text(i, m).trimmed());
        row << (blank ? none : mark);
        rows.push_back(std::move(row));
    }
    return rows;
}

void WriteMonthWisePrint(const platform::Db &db, const QVariant &session,
                         const engine::ReportGrid &grid, int printRows) {
    engine::WorkTable(QStringLiteral("Ledger"), MonthWisePrintColumns)
        .replace(db, session, monthWisePrintRows(grid, printRows));
}

QStringList monthWiseParameters(const engine::ReportGrid &grid, const QDate &yearStart,
                                const QDate &yearEnd) {
    QStringList out{QStringLiteral("Head;Month Wise P & L Analysis Statement (") +
                    platform::dates::toDisplay(yearStart) + QStringLiteral(" - ") +
                    platform::dates::toDisplay(yearEnd) + QStringLiteral(");true")};
    // Month texts come from the heading row, so the grid must be one a build has filled. The head
    // text goes first, which puts month m at index m of the list.
    for (int m = 1; m <= 12; ++m)
        out << QString::number(m) + QLatin1Char(';') + grid.text(0, m).toUpper() +
                   QStringLiteral(";true");
    return out;
}

} // namespace tarvik::reports::final
