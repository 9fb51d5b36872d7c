/*
 * Builds the grid of stock transfer lines dated in a period, one direction at a time, and supplies
 * the voucher type names for its first column. The names are loaded into a map before the lines
 * are read, so naming a line's type costs a lookup and not another query. Each line from the
 * year's two joined transfer tables then fills one grid row, including the hidden cells that
 * identify its document.
 */
#include "platform/Dates.h"
#include "reports/trading/StockReportCells.h"
#include "reports/trading/StockReports.h"

namespace tarvik::reports::trading {

using platform::Row;

VoucherTypeTexts VoucherTypeTexts::load(const platform::Db &db) {
    VoucherTypeTexts t;
    db.forEach(QStringLiteral("SELECT VRTYPE, VRNAME, VRREFSTR FROM QEL1000"), {},
               [&](const Row &r) {
                   // Assigning through the key means that a type occurring twice keeps the row
                   // read last.
                   t.names_[int(platform::toInteger(r.at(0)))] = {platform::toText(r.at(1)),
                                                                  platform::toText(r.at(2))};
                   return true;
               });
    return t;
}

QString VoucherTypeTexts::VoucherTypeText(int vrType, const QString &kind) const {
    const auto it = names_.find(vrType);
    if (it == names_.end())
        return {};
    return kind == QLatin1String("1") ? it->second.first : it->second.second;
}

engine::ReportGrid StockTransferList(const platform::Db &db, const core::YearContext &year,
                                     const InventorySelection &selection,
                                     TransferDirection direction, const ProgressStep &step) {
    const bool in = direction == TransferDirection::In;
    // The quantity stands in column 4 for inward lines and in column 5 for outward ones; the
    // line's text has the wide column 6.
    engine::ReportGrid g =
        stockGrid(in ? QStringLiteral("<Tr.Type|<Tr.Date|<Tr.No|<Party|>Quantity|"
                                      ">|<Description")
                     : QStringLiteral("<Tr.Type|<Tr.Date|<Tr.No|<Party|>|"
                                      ">Quantity|<Description"));
    const VoucherTypeTexts types = VoucherTypeTexts::load(db);
    const QString lines = year.table(QStringLiteral("QEL0009TR_INOUT_"));
    const QString sql =
        QStringLiteral("SELECT L.TRANID, L.VRTYPE, L.BDATE, L.BNO, L.QTY, L.DISC, H.PRTYNAME FROM "
                       "%1 H INNER JOIN %2 L ON H.TRANID = L.TRANID WHERE L.BDATE BETWEEN ? AND ? "
                       "AND L.VRTYPE BETWEEN ? AND ? ORDER BY L.BDATE, L.TRANID, L.VRTYPE, L.SLNO")
            .arg(year.table(QStringLiteral("QEL0008TR_INOUT_")), lines);
    // Data starts at row 1, below the headings. `row` is the next free row and so ends as the row
    // count: three lines leave it at 4, no lines at 1.
    int row = 1;
    db.forEach(sql, {selection.from, selection.to, in ? 30 : 40, in ? 40 : 50}, [&](const Row &r) {
        if (step)
            step();
        const int type = int(r.integer(QStringLiteral("VRTYPE")));
        g.setText(row, 0, types.VoucherTypeText(type, QStringLiteral("1")));
        g.setText(row, 1, platform::dates::toDisplay(r.date(QStringLiteral("BDATE"))));
        g.setText(row, 2, r.text(QStringLiteral("BNO")));
        g.setText(row, 3, r.text(QStringLiteral("PRTYNAME")));
        const QString qty = qtyCell(r.quantity(QStringLiteral("QTY")));
        // The comparisons are strict, while the query's BETWEEN includes its ends: type 33 puts
        // its quantity in column 4 and type 43 in column 5, but 30, 40 or 50 leaves both empty.
        if (type > 30 && type < 40)
            g.setText(row, 4, qty);
        else if (type > 40 && type < 50)
            g.setText(row, 5, qty);
        g.setText(row, 6, r.text(QStringLiteral("DISC")));
        g.setText(row, 8, r.text(QStringLiteral("TRANID")));
        g.setText(row, 10, QString::number(type));
        ++row;
        return true;
    });
    g.setRows(row);
    return g;
}

} // namespace tarvik::reports::trading
