#include "reports/trading/AreaRepSales.h"

#include "core/posting/PostingSql.h"
#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "reports/trading/QuantitativeSales.h"
#include "reports/trading/StatementKinds.h"

#include <QLocale>

namespace tarvik::reports::trading {

using platform::Money;
using platform::Quantity;

namespace {

QString areaDateText(const QDate &date, const QString &format) {
    if (format.isEmpty())
        return platform::dates::toDisplay(date);
    return QLocale::c().toString(date, format);
}

} // namespace

Statement AreaWiseSales(const platform::Db &db, const core::YearContext &year,
                        const InventorySelection &selection, bool extCustomer,
                        const QString &dateFormat, const Progress &progress) {
    Statement st;
    engine::ReportGrid &g = st.grid;
    g = engine::ReportGrid(6, 2);
    g.setHeadings({QStringLiteral("Area"), QStringLiteral("Customer"), QStringLiteral("Bill No"),
                   QStringLiteral("Bill Date"), QStringLiteral("Net Amount"),
                   QStringLiteral("Balance")});
    g.setAlignment(2, Qt::AlignCenter);
    g.setAlignment(3, Qt::AlignLeft | Qt::AlignVCenter);
    g.styleHeadingRow();

    // Every area of the selection with the year's invoices of its parties (no date, type or
    // order of their own): areas by code, an area's invoices by date and document.
    QVariantList values;
    QString where;
    if (selection.recordCode != 0) {
        where = QStringLiteral(" WHERE a.AREACODE = ?");
        values << selection.recordCode;
    }
    const QString sql =
        QStringLiteral("SELECT a.AREACODE, a.AREANAME, pt.PRTYNAME, h.TRANID, h.BNO, h.BDATE, "
                       "h.NETAMT, h.SRECURING FROM QEL0002AREA a LEFT JOIN (%1 pt INNER JOIN %2 h "
                       "ON h.PRTYCODE = pt.PRTYCODE) ON pt.PRTYAREACODE = a.AREACODE%3 ORDER BY "
                       "a.AREACODE, h.BDATE, h.TRANID")
            .arg(extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002"),
                 year.table(QStringLiteral("QEL0008SA_")), where);

    int cursor = 1;
    std::optional<qint64> area;
    Money net, balance;
    bool found = false;
    const auto closeArea = [&] {
        if (net > Money()) {
            g.setText(cursor, 3, QStringLiteral("Total"));
            g.setCellAlignment(cursor, 3, Qt::AlignRight | Qt::AlignVCenter);
            g.setText(cursor, 4, net.toString(2));
            g.setText(cursor, 5, balance.toString(2));
            for (int c = 3; c <= 5; ++c)
                g.setBold(cursor, c);
            g.setRowBack(cursor, 3, 5, TotalBack);
        }
        // An area without invoices keeps no row of its own: its place stays empty.
        ++cursor;
    };
    db.forEach(sql, values, [&](const platform::Row &r) {
        const qint64 code = r.integer(QStringLiteral("AREACODE"));
        if (area != code) {
            if (area)
                closeArea();
            area = code;
            net = balance = Money();
            found = false;
        }
        if (r.isNull(QStringLiteral("TRANID")))
            return true;
        stepOn(progress);
        if (!found) {
            g.setText(cursor, 0, r.text(QStringLiteral("AREANAME")));
            markParty(g, cursor, 0);
        }
        // The totals add the amounts as shown, to two decimals.
        const Money lineNet = r.money(QStringLiteral("NETAMT")).rounded(2);
        const Money open = r.money(QStringLiteral("SRECURING")).rounded(2);
        g.setText(cursor, 1, r.text(QStringLiteral("PRTYNAME")));
        g.setText(cursor, 2, r.text(QStringLiteral("BNO")));
        g.setText(cursor, 3, areaDateText(r.date(QStringLiteral("BDATE")), dateFormat));
        g.setText(cursor, 4, lineNet.toString(2));
        g.setText(cursor, 5, open.toString(2));
        net += lineNet;
        balance += open;
        found = true;
        st.found = true;
        ++cursor;
        return true;
    });
    if (area)
        closeArea();
    return st;
}

std::map<RepProductKey, RepProductSales> repProductSales(const platform::Db &db,
                                                         const core::YearContext &year,
                                                         const QDate &from, const QDate &to,
                                                         qint64 representative, qint64 product) {
    std::map<RepProductKey, RepProductSales> list;
    if (representative < 0 || (representative == 0 && product > 0))
        return list;
    const QString inPeriod = QStringLiteral("h.BDATE >= ? AND h.BDATE <= ?");
    const QVariant start = platform::dates::toVariant(from), end = platform::dates::toVariant(to);
    QVariantList values{start, end, start, end, start, end, start, end};
    QString where;
    if (representative > 0) {
        where = QStringLiteral(" WHERE l.REPID = ?");
        values << representative;
        if (product > 0) {
            where += QStringLiteral(" AND l.PMCODE = ?");
            values << product;
        }
    }
    const QString sql =
        QStringLiteral(
            "SELECT l.REPID, l.PMCODE, l.PMUNIT, r.REPNAME, r.REPQTY, r.REPAMT, p.PMNAME, "
            "p.PMCODE AS PRODUCT, COUNT(CASE WHEN %1 THEN 1 END) AS PERIODLINES, %2 AS GTQTY, "
            "%3 AS GTCREDITAMT, %4 AS GTCASHAMT FROM %5 l INNER JOIN %6 h ON h.TRANID = l.TRANID "
            "INNER JOIN QEL0002_REP r ON r.REPID = l.REPID LEFT JOIN QEL0004 p ON p.PMCODE = "
            "l.PMCODE%7 GROUP BY l.REPID, l.PMCODE, l.PMUNIT, r.REPNAME, r.REPQTY, r.REPAMT, "
            "p.PMNAME, p.PMCODE")
            .arg(
                inPeriod,
                quantitySum(QStringLiteral("CASE WHEN %1 THEN l.QTY ELSE 0 END").arg(inPeriod)),
                core::unitsSum(QStringLiteral("CASE WHEN %1 AND h.MODE = '1' THEN l.AMT ELSE 0 END")
                                   .arg(inPeriod)),
                core::unitsSum(QStringLiteral("CASE WHEN %1 AND h.MODE = '0' THEN l.AMT ELSE 0 END")
                                   .arg(inPeriod)),
                year.table(QStringLiteral("QEL0009SA_")), year.table(QStringLiteral("QEL0008SA_")),
                where);
    std::map<RepProductKey, QString> firstUnit;
    db.forEach(sql, values, [&](const platform::Row &r) {
        const RepProductKey key{r.integer(QStringLiteral("REPID")),
                                r.integer(QStringLiteral("PMCODE"))};
        RepProductSales &s = list[key];
        s.repName = r.text(QStringLiteral("REPNAME"));
        s.targetQty = r.quantity(QStringLiteral("REPQTY"));
        s.targetAmount = r.money(QStringLiteral("REPAMT"));
        s.productName = r.text(QStringLiteral("PMNAME"));
        s.credit += Money::fromUnitsVariant(r.value(QStringLiteral("GTCREDITAMT")));
        s.cash += Money::fromUnitsVariant(r.value(QStringLiteral("GTCASHAMT")));
        if (r.isNull(QStringLiteral("PRODUCT")) || r.integer(QStringLiteral("PERIODLINES")) == 0)
            return true;
        // The quantity of one unit only: the first by name that was sold in the period.
        const QString unit = r.text(QStringLiteral("PMUNIT"));
        auto [chosen, first] = firstUnit.try_emplace(key, unit);
        if (first || unit < chosen->second) {
            chosen->second = unit;
            s.quantity = Quantity::fromUnitsVariant(r.value(QStringLiteral("GTQTY")));
        }
        s.soldInPeriod = true;
        return true;
    });
    return list;
}

Statement RepresentPerformance(const platform::Db &db, const core::YearContext &year,
                               const InventorySelection &selection, const Progress &progress) {
    Statement st;
    engine::ReportGrid &g = st.grid;
    g = engine::ReportGrid(15, 100);
    g.setHeadings({QStringLiteral("Representative"), QStringLiteral("Target Qty"),
                   QStringLiteral("Target Amount"), QStringLiteral("Ach Qty"),
                   QStringLiteral("Ach Cr.Amt"), QStringLiteral("Ach Cash.Amt")});
    for (int c = 1; c <= 5; ++c)
        g.setAlignment(c, Qt::AlignRight | Qt::AlignBottom);
    g.styleHeadingRow();

    int cursor = 1, current = 1;
    std::optional<qint64> representative;
    Quantity quantity;
    Money credit, cash;
    const auto writeTotal = [&] {
        g.setText(cursor, 0, core::CenterText(QStringLiteral("Total --------> "), 30));
        g.setText(cursor, 3, quantityText(quantity, 1));
        g.setText(cursor, 4, amountText(credit, 1));
        g.setText(cursor, 5, amountText(cash, 2));
        markTotal(g, cursor, 0, 5);
    };
    const auto positive = [](auto value) { return value > decltype(value)(); };
    for (const auto &[key, s] : repProductSales(db, year, selection.from, selection.to,
                                                selection.representative, selection.product)) {
        stepOn(progress);
        if (representative != key.first) {
            if (current > 1) {
                writeTotal();
                cursor += 2;
                if (cursor >= g.rows() - 1)
                    g.setRows(g.rows() + 2);
            }
            g.setText(cursor, 0, QStringLiteral(" ") + s.repName);
            markParty(g, cursor, 0);
            if (positive(s.targetQty))
                g.setText(cursor, 1, quantityText(s.targetQty, 1));
            if (positive(s.targetAmount))
                g.setText(cursor, 2, amountText(s.targetAmount, 1));
            representative = key.first;
            quantity = Quantity();
            credit = cash = Money();
            reachRow(g, ++cursor);
            current = cursor;
        }
        if (s.soldInPeriod) {
            g.setText(cursor, 0, QStringLiteral("   [+] ") + s.productName);
            g.setText(cursor, 14, QString::number(key.second));
            if (positive(s.quantity)) {
                g.setText(cursor, 3, quantityText(s.quantity, 1));
                quantity += s.quantity;
            }
            // The money totals add the amounts as shown, to two decimals.
            if (positive(s.credit)) {
                g.setText(cursor, 4, amountText(s.credit, 1));
                credit += s.credit.rounded(2);
            }
            if (positive(s.cash)) {
                g.setText(cursor, 5, amountText(s.cash, 2));
                cash += s.cash.rounded(2);
            }
        }
        // A product without sales in the period leaves its row empty.
        reachRow(g, ++cursor);
    }
    if (current > 1) {
        if (cursor >= g.rows() - 1)
            g.setRows(g.rows() + 2);
        writeTotal();
        st.found = true;
    }
    return st;
}

std::vector<StatementKind> areaRepKinds() {
    using T = StatementDrill::Target;
    StatementKind area{.heading = QStringLiteral("Area Wise Sales"),
                       .build =
                           [](const platform::Db &db, const core::YearContext &year,
                              const InventorySelection &sel, const Progress &progress) {
                               return AreaWiseSales(db, year, sel, core::rt().vbExtCustomer,
                                                    core::GetLocaleString(core::LOCALE_SSHORTDATE),
                                                    progress);
                           },
                       .hideHelp = false,
                       .emptyCaption = true,
                       .widths = {23, 22, 7, 14, 14, 15},
                       .drill = {.target = T::Sales, .keyColumn = 2, .vrType = 10}};
    StatementKind performance{.heading = QStringLiteral("Representative Performance"),
                              .build = RepresentPerformance,
                              .emptyTotal = false,
                              .hideTotalCaption = true,
                              .centrePeriod = true,
                              .widths = {35, 12.25, 12.25, 12.25, 12.25, 12.25, 0, 0},
                              .drill = {.target = T::Product}};
    return {area, performance};
}

} // namespace tarvik::reports::trading
