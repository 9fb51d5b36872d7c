#pragma once

#include "platform/Db.h"
#include "platform/Money.h"
#include "reports/engine/PagedReportModel.h"
#include "reports/engine/ReportGrid.h"
#include "reports/engine/WorkTable.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace tarvik::reports::books {

// A book's columns as the paged grid draws them: headings and alignments from the window's format
// string, the width percentages and the book's own rule for its row kinds (ReportRow::style).
using LookRule = std::function<engine::CellLook(const engine::ReportRow &row, int col)>;
engine::ReportLayout bookLayout(int cols, const QString &format, const QList<double> &widths,
                                LookRule look);

// An amount column of the lines in whole cents, each rounded half away from zero as the rows show
// it (Money::rounded): for totals summed in SQL that agree with the rows to the cent.
QString centsSql(const QString &column);
platform::Money fromCents(qint64 cents);

// What a paged book gives its window: the layout and the rows read in blocks as the grid scrolls.
struct PagedBook {
    engine::ReportLayout layout;
    std::shared_ptr<engine::ReportRowSource> rows;
};
// The paged book read whole into a grid (the builders' whole result, tests).
engine::ReportGrid wholeGrid(const PagedBook &book);

// A book's print: every row `readAll` hands over (from the first, as PagedReportModel::readAll
// reads them), its first `cols` texts made into a print row by `printRow` (none: the row is not
// printed) and written into `table` as it comes, so a print holds a row at a time whatever the
// period. False, and the session's old rows kept, when the read was stopped (a Cancel).
using PrintRow = std::function<std::optional<QVariantList>(const QStringList &cells)>;
bool writeBookPrint(const platform::Db &db, const QVariant &session, const engine::WorkTable &table,
                    int cols, const std::function<bool(const engine::RowReader &onRow)> &readAll,
                    const PrintRow &printRow);

// A book's rows read a block of vouchers at a time in the order they print (date, type, number,
// line), each block by its own statements over the date index (QEL0013_VRDATE), so the first
// screen costs the same whatever the period. A block's key is its first voucher's predecessor
// (date, type, number) and what the rows before it leave: running totals, the day being written.
class VoucherBlockRows : public engine::ReportRowSource {
public:
    static constexpr int VouchersPerBlock = 250;

    Block read(const QVariant &from) override;

    // The vouchers of a block: a condition over the lines `L` and its values.
    struct Range {
        QString sql;
        QVariantList values;
    };

protected:
    // `source`: "FROM <year lines> L ..." with any joins; `filter`: " AND ..." over them, with its
    // values; the period from..to is the block's own condition.
    VoucherBlockRows(const platform::Db &db, QString source, QString filter,
                     QVariantList filterValues, const QDate &from, const QDate &to,
                     int vouchersPerBlock);

    // Appends the rows of the vouchers within `range`; `carried` holds what the rows before left
    // (empty at the start) and takes what these leave.
    virtual void writeVouchers(const Range &range, std::vector<engine::ReportRow> &rows,
                               QVariantList &carried) = 0;
    // Appends the rows below the last voucher.
    virtual void writeEnd(std::vector<engine::ReportRow> &rows, QVariantList &carried) = 0;

    // Calls `onLine` for each line of `range` in print order: "SELECT <columns> " + source +
    // range + filter; `columnValues` are bound before the range's.
    void forEachLine(const QString &columns, const QVariantList &columnValues, const Range &range,
                     const std::function<void(const platform::Row &)> &onLine) const;

    platform::Db db_;

private:
    QString source_, filter_;
    QVariantList filterValues_;
    QDate from_, to_;
    int perBlock_;
};

} // namespace tarvik::reports::books
