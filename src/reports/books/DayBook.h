#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "reports/books/BookPages.h"
#include "reports/engine/ReportGrid.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tarvik::reports::books {

// The day book: every nominal line of the period but the cash account's, in date, type and
// number order, opened by the cash account's balance before the period (year-start row
// included) when it is above 0. The lines with the account, type and party names joined in, read
// a block of vouchers at a time; the totals and the count from one statement over the period. A
// line whose voucher type has no QEL1000 row is left out. Columns: 0 date, 1 type name,
// 2 VRNO, 3 account or party name, 4 debit, 5 credit, 6 the running credit total less the debit
// total, 7 NACCODE, 8 VRTYPE.

struct DayBookRequest {
    QDate from, to;
    QString balanceSide; // the side a zero opening keeps (vsBalanceSide)
    bool extCustomer = false;
};

struct DayBookTotals {
    QString debit, credit, balance; // "0.00"
};

struct DayBook {
    engine::ReportGrid grid;
    // The labels under the grid; none when the period has no line (they keep what they showed).
    std::optional<DayBookTotals> totals;
    QString records; // "11 Records Found"
    QString title;   // " From '01/Apr/2026' To '30/Apr/2026'  "
    QString balanceSide;
};

QString dayBookFormat();

DayBook buildDayBook(const platform::Db &db, const core::YearContext &year,
                     const DayBookRequest &request);

// The same book as its window shows it: read a block of vouchers at a time as the grid scrolls,
// each block's running balance carried from the one before; the totals and the record count
// from one aggregate over the period's lines.
struct PagedDayBook {
    PagedBook book;
    std::optional<DayBookTotals> totals;
    QString records;
    QString title;
    QString balanceSide;
    platform::Money opening; // the cash balance before the period, on balanceSide
};
PagedDayBook pagedDayBook(const platform::Db &db, const core::YearContext &year,
                          const DayBookRequest &request,
                          int vouchersPerBlock = VoucherBlockRows::VouchersPerBlock);
// The book's first screen without the totals and the count, which grow with the period: the
// window shows the rows first and takes those from dayBookFigures after. The totals row under the
// last line comes from the running totals the blocks carry, the same figures.
PagedDayBook pagedDayBookRows(const platform::Db &db, const core::YearContext &year,
                              const DayBookRequest &request,
                              int vouchersPerBlock = VoucherBlockRows::VouchersPerBlock);
// Fills `book`'s totals and record count from one aggregate over the period's lines.
void dayBookFigures(const platform::Db &db, const core::YearContext &year,
                    const DayBookRequest &request, PagedDayBook &book);

} // namespace tarvik::reports::books
