#include "reports/trading/Ageing.h"

#include "core/posting/PostingSql.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "reports/trading/StatementKinds.h"

namespace tarvik::reports::trading {

using platform::Money;

namespace {

struct AgeingSide {
    QString header;     // year table base name
    QString openColumn; // the part of NETAMT still open
    QString partyTable;
    int vrType = 0; // the allocations' type of the invoices
    QString partyTitle, allocatedTitle;
};

Statement ageing(const platform::Db &db, const core::YearContext &year,
                 const InventorySelection &selection, const AgeingSide &side,
                 const QDate &workingDate, const Progress &progress) {
    Statement s;
    s.grid =
        statementGrid(8,
                      {side.partyTitle, QStringLiteral("Inv.No"), QStringLiteral("Inv.Date"),
                       QStringLiteral("Ref"), QStringLiteral("Net Amount"), side.allocatedTitle,
                       QStringLiteral("Balance"), QStringLiteral("Ex. [Days]")},
                      {4, 5, 6});
    QString sql =
        QStringLiteral(
            "SELECT p.PRTYNAME, h.BNO, h.BDATE, h.VRREF, h.NETAMT, h.%1 AS OPENAMT, h.PRTYCODE, "
            "h.VRTYPE, h.TRANID, a.ALLOCATED FROM %2 h INNER JOIN %3 p ON p.PRTYCODE = h.PRTYCODE "
            "LEFT JOIN (SELECT TRANID, %4 AS ALLOCATED FROM QEL0024 WHERE VRTYPE = ? AND "
            "YEARID = ? GROUP BY TRANID, VRTYPE, YEARID) a ON a.TRANID = h.TRANID WHERE h.%1 > 0 "
            "AND h.MODE = '1'")
            .arg(side.openColumn, year.table(side.header), side.partyTable,
                 core::unitsSum(QStringLiteral("AGEAMT")));
    QVariantList values{side.vrType, year.yearId};
    if (selection.recordCode > 0) {
        sql += QStringLiteral(" AND h.PRTYCODE = ?");
        values << selection.recordCode;
    }
    sql += QStringLiteral(" ORDER BY h.TRANID, h.BDATE, h.PRTYCODE");

    engine::ReportGrid &g = s.grid;
    Money total;
    int row = 0;
    db.forEach(sql, values, [&](const platform::Row &r) {
        if (row == 0)
            g.setCols(10);
        ++row;
        if (row >= g.rows())
            g.setRows(row + 1);
        stepOn(progress);
        g.setText(row, 0, r.text(QStringLiteral("PRTYNAME")));
        g.setText(row, 1, r.text(QStringLiteral("BNO")));
        const QDate date = r.date(QStringLiteral("BDATE"));
        g.setText(row, 2, platform::dates::toDisplay(date));
        g.setText(row, 3, r.text(QStringLiteral("VRREF")));
        const bool hasNet = !r.isNull(QStringLiteral("NETAMT"));
        const Money net = r.money(QStringLiteral("NETAMT"));
        if (hasNet)
            g.setText(row, 4, amountText(net, 0));
        const Money open =
            r.isNull(QStringLiteral("OPENAMT")) ? net : r.money(QStringLiteral("OPENAMT"));
        g.setText(row, 6, amountText(open, 0));
        total += open;
        g.setText(row, 8, r.text(QStringLiteral("PRTYCODE")));
        g.setText(row, 9, r.text(QStringLiteral("VRTYPE")));
        const Money allocated = Money::fromUnitsVariant(r.value(QStringLiteral("ALLOCATED")));
        if (allocated > Money())
            g.setText(row, 5, amountText(allocated, 0));
        if (date.isValid() && workingDate.isValid())
            g.setText(row, 7, QString::number(date.daysTo(workingDate)));
        return true;
    });
    if (row > 0)
        s.total = amountText(total, 0);
    return s;
}

} // namespace

Statement AgeingReceivable(const platform::Db &db, const core::YearContext &year,
                           const InventorySelection &selection, const AgeingOptions &options,
                           const Progress &progress) {
    const AgeingSide side{QStringLiteral("QEL0008SA_"),
                          QStringLiteral("SRECURING"),
                          options.extCustomer ? QStringLiteral("CQEL0002")
                                              : QStringLiteral("QEL0002"),
                          10,
                          QStringLiteral("Customer"),
                          QStringLiteral("Received")};
    return ageing(db, year, selection, side, options.workingDate, progress);
}

Statement AgeingPayable(const platform::Db &db, const core::YearContext &year,
                        const InventorySelection &selection, const AgeingOptions &options,
                        const Progress &progress) {
    const AgeingSide side{QStringLiteral("QEL0008PU_"), QStringLiteral("PRECURING"),
                          QStringLiteral("QEL0002"),    12,
                          QStringLiteral("Supplier"),   QStringLiteral("Paid")};
    return ageing(db, year, selection, side, options.workingDate, progress);
}

std::vector<StatementKind> ageingKinds() {
    const auto options = [] {
        const core::RunTimeState &s = core::rt();
        return AgeingOptions{s.vdProgramDate, s.vbExtCustomer};
    };
    const StatementBuilder receivable =
        [options](const platform::Db &db, const core::YearContext &year,
                  const InventorySelection &sel, const Progress &progress) {
            return AgeingReceivable(db, year, sel, options(), progress);
        };
    const StatementBuilder payable =
        [options](const platform::Db &db, const core::YearContext &year,
                  const InventorySelection &sel, const Progress &progress) {
            return AgeingPayable(db, year, sel, options(), progress);
        };
    // The party code and VRTYPE columns stay hidden; the rows open nothing.
    return {{.heading = QStringLiteral("Receivable Ageing Reports"),
             .build = receivable,
             .widths = {18, 11, 13, 12, 11, 11, 12.5, 8, 0, 0},
             .ageingTotals = true},
            {.heading = QStringLiteral("Payable Ageing Reports"),
             .build = payable,
             .widths = {16, 11, 15, 12, 11, 11, 12.5, 8, 0, 0},
             .ageingTotals = true}};
}

} // namespace tarvik::reports::trading
