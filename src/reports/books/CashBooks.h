#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "reports/books/BookPages.h"
#include "reports/engine/ReportGrid.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace tarvik::reports::books {

// The cash account's books (nominal account 1) over a period: the summary by day and the
// descriptive two-sided book. Both open with the cash balance before the period, year-start row
// included (NominalBalanceAsAt(1, from, "<")), whoever opens them.
//
//     CashBook book = cashBookDescriptive(db, year, {from, to, rt().vsBalanceSide});
//     if (book.closingCaption) lblClosingBalance->setText(*book.closingCaption);
//
// Summary: one statement grouped by day. Descriptive: the lines of the vouchers that touch the
// cash account (a semi-join on VRTYPE, VRNO) with the names joined in, read a block of vouchers
// at a time (VoucherBlockRows), one statement reading the date of the period's first candidate
// line, which opens the first day block, and one totalling the lines for the closing caption.

inline constexpr qint64 CashAccount = 1;
inline constexpr int CashBookColumns = 15;
inline constexpr int CashSummaryColumns = 9;

struct CashBookRequest {
    QDate from, to;
    // The side a zero opening keeps (vsBalanceSide as it stood).
    QString balanceSide;
    bool extCustomer = false; // customers in CQEL0002
    // Called once for each day or line written (the progress panel).
    std::function<void()> progress;
};

struct CashBook {
    engine::ReportGrid grid;
    // "Closing Balance ---->" + amount + side; none when the build leaves the caption as it was.
    std::optional<QString> closingCaption;
    // vsBalanceSide after the opening was taken.
    QString balanceSide;
};

// "<Vr. Type   |^Vr. No ..." : the descriptive grid's headings and alignments.
QString cashBookFormat();
// " As on 01/Apr/2026 To 31/Mar/2027": the caption line of the three cash windows.
QString cashBookPeriod(const QDate &from, const QDate &to);
// An amount as the closing captions show it: two decimals with thousands grouped ("1,234.50").
QString groupedAmount(const platform::Money &amount);

// One row per day on which the cash account moved: the day's opening, debit and credit, closing
// balance and its side ("DR"/"CR", nothing when the day closes at zero; a credit close cyan).
// Amounts "0.00   ". No day: headings only and no caption.
CashBook cashSummary(const platform::Db &db, const core::YearContext &year,
                     const CashBookRequest &request);

// The two-sided book: row 1 the opening, then day blocks, each closed by "c/d", "Total", an empty
// row and the next day's "b/d" row; the period closed by "c/d", "Total" and "b/d". Other-side
// lines of cash vouchers read "To " + name (money received, under Debit) or "By " + name (paid,
// under Credit); a debtors or creditors line names its voucher's party. The cash lines of the
// other voucher types (a bank withdrawal into cash) stand on the cash account's own side under
// its own name. Columns 8 block number, 13 VRTYPE, 14 TRANID (or VRNO when none).
CashBook cashBookDescriptive(const platform::Db &db, const core::YearContext &year,
                             const CashBookRequest &request);

// The same book as its window shows it: read a block of vouchers at a time as the grid scrolls,
// each block's opening balance carried from the one before; the closing caption from one
// aggregate over the period's lines.
struct PagedCashBook {
    PagedBook book;
    std::optional<QString> closingCaption;
    QString balanceSide;
    platform::Money opening; // on balanceSide
    QDate firstDay;          // of the period's first line shown; none when it has none
};
PagedCashBook pagedCashBook(const platform::Db &db, const core::YearContext &year,
                            const CashBookRequest &request,
                            int vouchersPerBlock = VoucherBlockRows::VouchersPerBlock);
// The book's first screen without its closing caption, which grows with the period: the window
// shows the rows first and takes the caption from cashBookClosing after.
PagedCashBook pagedCashBookRows(const platform::Db &db, const core::YearContext &year,
                                const CashBookRequest &request,
                                int vouchersPerBlock = VoucherBlockRows::VouchersPerBlock);
std::optional<QString> cashBookClosing(const platform::Db &db, const core::YearContext &year,
                                       const CashBookRequest &request, const PagedCashBook &book);

} // namespace tarvik::reports::books
