/*
 * Reads open credit invoices and their allocations from the database and lays them out as text
 * grids with totals. agedSideOf picks the side, and that side decides the tables, the open-amount
 * column, the headings and the voucher type bound to the allocation queries. buildAgedList fills
 * one row per invoice and keeps the ids in zero-width columns; the TRANID from there leads
 * buildAgedCollection to the single allocations. allocatedAmount and the list share one grouped
 * sub-select, so both arrive at the same allocated sum for an invoice.
 */
#include "reports/books/AgedBalance.h"

#include "core/posting/PostingSql.h"
#include "core/posting/SalePayment.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"

namespace tarvik::reports::books {

using platform::Money;

namespace {

// The leading bar leaves column 0 without a heading: the party's name is still written there, but
// the customer grid gives it no width and shows the name in partyHead.
const QString customerFormat = QStringLiteral(
    "|<Inv.No         |<Inv.Date              |<Type                                           "
    "         |>Net Amount             |>Balance                 |>Received               |<Ex. "
    "[Month]");
const QString supplierFormat = QStringLiteral(
    "<Supplier                                                 |<Inv.No     |<Inv.Date          "
    "|>Ref        |>Net Amount          |>Balance               |>Payable                |<Ex. "
    "[Month]");
// The same eight headings in the same order as supplierFormat, only padded differently. The order
// must match the column numbers buildAgedList writes to.
const QString emptySupplierFormat = QStringLiteral(
    "<Supplier                                              |<Inv.No     |<Inv.Date          |>Ref "
    "       |>Net Amount          |>Balance               |>Payable                |<Ex. "
    "[Month]");
const QString collectionFormat =
    QStringLiteral("<Inv.No         |<Inv.Date              |<Type                             "
                   "                         |>Amount               ");

constexpr int DesignRows = 15;

// The VRTYPE under which QEL0024 keeps the allocations of this side's invoices.
int invoiceType(AgedSide side) {
    return side == AgedSide::Customer ? 10 : side == AgedSide::Supplier ? 12 : 0;
}

// The allocations of the year per invoice, as one grouped sub-select.
QString allocatedSums() {
    // Has two placeholders, voucher type then year, which a caller must bind before any that
    // follow the sub-select. The sum comes from unitsSum, so it has to be read back with
    // unitsToMoney.
    return QStringLiteral("SELECT TRANID, VRTYPE, YEARID, %1 AS GtReceipt FROM QEL0024 "
                          "WHERE VRTYPE = ? AND YEARID = ? GROUP BY TRANID, VRTYPE, YEARID")
        .arg(core::unitsSum(QStringLiteral("AGEAMT")));
}

engine::ReportGrid emptyGrid(const QString &format, bool customer) {
    engine::ReportGrid g(AgedGridCols, DesignRows);
    g.setFormatString(format);
    // The format strings name eight columns; the grid needs all twelve for the ids to the right of
    // them.
    g.setCols(AgedGridCols);
    g.styleHeadingRow();
    if (customer)
        g.setWidthPercents({0, 11, 13, 24, 14, 13, 12, 9, 0, 0, 0, 0});
    else
        g.setWidthPercents({24, 9, 12, 10, 12, 11, 11, 8, 0, 0, 0, 0});
    return g;
}

} // namespace

// The match is exact and case-sensitive, so "customer" gives None and with it an empty list.
AgedSide agedSideOf(const QString &accountKind) {
    if (accountKind == QLatin1String("Customer"))
        return AgedSide::Customer;
    if (accountKind == QLatin1String("Supplier"))
        return AgedSide::Supplier;
    return AgedSide::None;
}

int ageInMonths(const QDate &invoice, const QDate &at) {
    if (!invoice.isValid() || !at.isValid())
        return 0;
    // From 15 November 2025 to 3 February 2026 this is 1 * 12 + (2 - 11) = 3. An invalid date
    // gives 0 above, the same as an invoice of the current month.
    return (at.year() - invoice.year()) * 12 + (at.month() - invoice.month());
}

AgedList buildAgedList(const platform::Db &db, const QString &yearId, AgedSide side, qint64 party,
                       const QDate &programDate) {
    AgedList list;
    if (side == AgedSide::None)
        return list;
    // The year becomes part of a table name, where no value can be bound, so it is checked before
    // any SQL is built.
    platform::dialect::checkYearId(yearId);
    const bool customer = side == AgedSide::Customer;
    list.caption = (customer ? QStringLiteral("Customer Ageing Balance As On ")
                             : QStringLiteral("Supplier Ageing Balance As On ")) +
                   platform::dates::toDisplay(programDate);
    const QString open = customer ? QStringLiteral("SRECURING") : QStringLiteral("PRECURING");
    const QString header = platform::dialect::yearTable(
        customer ? QStringLiteral("QEL0008SA_") : QStringLiteral("QEL0008PU_"), yearId);
    // The sub-select is already held to one voucher type and year, so it has at most one row per
    // TRANID and the join can't double an invoice. The left joins keep invoices without a type
    // name or allocation; the inner join drops those whose party is not in QEL0002.
    QString sql =
        QStringLiteral("SELECT P.PRTYNAME AS PARTYNAME, H.BNO, H.BDATE, H.VRREF, H.NETAMT, "
                       "H.%1 AS OPENAMT, H.PRTYCODE, H.VRTYPE, H.TRANID, T.VRNAME, A.GtReceipt "
                       "FROM %2 H INNER JOIN QEL0002 P ON P.PRTYCODE = H.PRTYCODE "
                       "LEFT JOIN QEL1000 T ON T.VRTYPE = H.VRTYPE AND H.VRTYPE > 0 "
                       "LEFT JOIN (%3) A ON A.TRANID = H.TRANID "
                       "WHERE H.%1 > 0 AND %4")
            .arg(open, header, allocatedSums(),
                 // A purchase keeps 1 for credit; a stock sale too, and a travel invoice counts
                 // by what it leaves open, whatever its mode.
                 customer ? core::openCreditTest(QStringLiteral("H."))
                          : QStringLiteral("H.MODE = '1'"));
    // In the order of the placeholders in the text: the sub-select's two come before the party's.
    QVariantList params{invoiceType(side), yearId};
    if (party > 0) {
        sql += QStringLiteral(" AND H.PRTYCODE = ?");
        params << party;
    }
    sql += QStringLiteral(" ORDER BY H.TRANID, H.BDATE, H.PRTYCODE");
    const std::vector<platform::Row> rows = db.rows(sql, params);

    Money net, balance, received;
    if (rows.empty()) {
        list.grid = emptyGrid(customer ? customerFormat : emptySupplierFormat, customer);
    } else {
        list.grid = emptyGrid(customer ? customerFormat : supplierFormat, customer);
        if (customer)
            list.partyHead =
                QStringLiteral("Customer Name : ") + rows.front().text(QStringLiteral("PARTYNAME"));
    }
    engine::ReportGrid &g = list.grid;
    int r = 0;
    for (const platform::Row &row : rows) {
        // Row 0 holds the headings, so the first invoice goes to row 1.
        ++r;
        const QDate date = row.date(QStringLiteral("BDATE"));
        g.setText(r, 0, row.text(QStringLiteral("PARTYNAME")));
        g.setText(r, 1, row.text(QStringLiteral("BNO")));
        g.setText(r, 2, platform::dates::toDisplay(date));
        g.setText(r, 3,
                  customer ? row.text(QStringLiteral("VRNAME"))
                           : row.text(QStringLiteral("VRREF")));
        const Money netAmount = row.money(QStringLiteral("NETAMT"));
        const Money openAmount = row.money(QStringLiteral("OPENAMT"));
        // A null net amount leaves the cell blank instead of showing a zero.
        if (!row.isNull(QStringLiteral("NETAMT")))
            g.setText(r, 4, netAmount.toString(2));
        g.setText(r, 5, openAmount.toString(2));
        g.setText(r, 10, QString::number(row.integer(QStringLiteral("PRTYCODE"))));
        g.setText(r, 11, QString::number(row.integer(QStringLiteral("VRTYPE"))));
        // Both sides keep the invoice's id, so that the double-click finds its allocations.
        g.setText(r, AgedTranIdCol, QString::number(row.integer(QStringLiteral("TRANID"))));
        const Money allocated = core::unitsToMoney(row.value(QStringLiteral("GtReceipt")));
        if (allocated > Money())
            g.setText(r, 6, allocated.toString(2));
        g.setText(r, 7, QString::number(ageInMonths(date, programDate)));
        if (netAmount > Money())
            net += netAmount;
        if (openAmount > Money())
            balance += openAmount;
        // Adds up the text shown in column 6, not the exact sum, so the total agrees with the
        // column: two allocations of 10.004 show as 10.00 each and give 20.00.
        if (allocated > Money())
            received += Money::parse(g.text(r, 6));
        // Keeps a blank row below the last invoice. With the 15 design rows, the 14th invoice
        // fills row 14 and 15 > 14 appends row 15, which the next invoice then finds ready.
        if (r + 1 > g.rows() - 1)
            g.appendRow();
    }
    list.netTotal = net.toString(2);
    list.balanceTotal = balance.toString(2);
    list.receivedTotal = received.toString(2);
    return list;
}

Money allocatedAmount(const platform::Db &db, const QString &yearId, AgedSide side, qint64 tranId) {
    if (side == AgedSide::None)
        return {};
    // Placeholders again run from the sub-select outwards: type, year, then the invoice.
    const QVariant sum = db.scalar(
        QStringLiteral("SELECT GtReceipt FROM (%1) A WHERE TRANID = ?").arg(allocatedSums()),
        {invoiceType(side), yearId, tranId});
    return core::unitsToMoney(sum);
}

AgedCollection buildAgedCollection(const platform::Db &db, AgedSide side, qint64 tranId) {
    AgedCollection c;
    c.grid = engine::ReportGrid(AgedGridCols, 2);
    c.grid.setFormatString(collectionFormat);
    c.grid.setCols(AgedGridCols);
    c.grid.styleHeadingRow();
    c.grid.setWidthPercents({18, 20, 36, 20, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::vector<platform::Row> rows = db.rows(
        QStringLiteral("SELECT A.AGEDATE, A.AGEVRTYPE, A.AGEBNO, A.AGEAMT, A.AGEAINST, A.TRANID, "
                       "T.VRNAME, A.BNO, A.VRTYPE FROM QEL0024 A "
                       "INNER JOIN QEL1000 T ON A.AGEVRTYPE = T.VRTYPE "
                       "WHERE A.TRANID = ? AND A.VRTYPE = ? ORDER BY A.AGEDATE, A.AGEBNO"),
        {tranId, invoiceType(side)});
    // Without allocations the caller gets the headings and one blank row, with found still false
    // and no caption.
    if (rows.empty())
        return c;
    c.found = true;
    c.caption = QStringLiteral("Collection Details Of [") +
                rows.front().text(QStringLiteral("AGEAINST")) + u']';
    for (const platform::Row &row : rows) {
        // Each allocation goes into the last row, and a new blank one is appended after it, so the
        // last row is free at the start of every pass.
        const int r = c.grid.rows() - 1;
        c.grid.setText(r, 0, row.text(QStringLiteral("AGEBNO")));
        c.grid.setText(r, 1, platform::dates::toDisplay(row.date(QStringLiteral("AGEDATE"))));
        c.grid.setText(r, 2, row.text(QStringLiteral("VRNAME")));
        c.grid.setText(r, 3, row.money(QStringLiteral("AGEAMT")).toString(2));
        // The hidden columns differ from the list's: here 10 is the voucher type and 11 the
        // TRANID, while the list has the party code in 10, the type in 11 and the TRANID in 9.
        c.grid.setText(r, 10, QString::number(row.integer(QStringLiteral("VRTYPE"))));
        c.grid.setText(r, 11, QString::number(row.integer(QStringLiteral("TRANID"))));
        c.grid.appendRow();
    }
    // Adds ten blank rows under the one the loop left: three allocations make 5 rows with the
    // heading, then 15.
    for (int i = 0; i < 10; ++i)
        c.grid.appendRow();
    return c;
}

} // namespace tarvik::reports::books
