/*
 * Builds the day book of a period, either as blocks read on demand or as one whole grid.
 * pagedDayBookRows first settles the opening cash balance and its side, which both the row source
 * and dayBookFigures need. The row source then writes vouchers block by block, passes its two
 * running totals on through `carried`, and ends with a total row made from them. dayBookFigures
 * reaches the same totals through a separate SQL aggregate, so its joins, filter and rule for
 * counting a line must stay in step with those of the rows.
 */
#include "reports/books/DayBook.h"

#include "core/posting/Balances.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "reports/books/BookPages.h"
#include "reports/books/BookRows.h"
#include "reports/books/CashBooks.h"
#include "reports/books/VoucherNames.h"

namespace tarvik::reports::books {

using platform::Money;
using platform::Row;

// Each heading starts with its alignment mark (< left, ^ centre, > right), bars part the columns
// and the blanks widen them. Seven columns are headed, though the layout has nine: the two code
// columns at the end go without.
QString dayBookFormat() {
    const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
    return QStringLiteral("<Date ") + blanks(14) + QStringLiteral(" |<Type ") + blanks(9) +
           QStringLiteral("|^Voucher No|<Description ") + blanks(74) + QStringLiteral(" |>Debit") +
           blanks(20) + QStringLiteral("|>Credit ") + blanks(18) + QStringLiteral(" |>Balance") +
           blanks(20);
}

namespace {

// The total row's figures in bold.
enum DayBookStyle : quint8 { DayBookPlain, DayBookTotal };

engine::CellLook dayBookLook(const engine::ReportRow &row, int col) {
    engine::CellLook look;
    look.bold = row.style == DayBookTotal && col >= 3 && col <= 6;
    return look;
}

// One width per column, in cell order. The last two are 0 because those cells only carry the
// account and voucher type codes. A new column also needs the count passed to bookLayout changed.
const QList<double> DayBookWidths{10, 10, 10, 35, 10, 10, 12, 0, 0};

// The day book's rows, 250 vouchers a block, each block carrying the running totals, which the
// totals row under the last line shows.
class DayBookRows : public VoucherBlockRows {
public:
    // The inner joins drop a line whose account or voucher type has no row, and the cash account's
    // own lines are filtered out. dayBookFigures repeats both conditions, so a change here belongs
    // there too.
    DayBookRows(const platform::Db &db, const core::YearContext &year,
                const DayBookRequest &request, Money opening, bool openingDebit,
                int vouchersPerBlock)
        : VoucherBlockRows(db,
                           QStringLiteral("FROM %1 L INNER JOIN QEL0011 B ON L.NACCODE = "
                                          "B.NACCODE INNER JOIN QEL1000 C ON L.VRTYPE = C.VRTYPE")
                               .arg(year.table(QStringLiteral("QEL0013_"))),
                           QStringLiteral(" AND L.NACCODE <> 1"), {}, request.from, request.to,
                           vouchersPerBlock),
          columns_(QStringLiteral("L.VRDATE, L.VRNO, L.VRTYPE, B.NANAME, L.DRAMT, L.CRAMT, "
                                  "L.NACCODE, C.VRNAME, %1 AS PRTYNAME")
                       .arg(controlLinePartySql(year, QStringLiteral("L"), request.extCustomer))),
          opening_(opening), openingDebit_(openingDebit) {}

protected:
    // `carried` holds the debit total, then the credit total, in Money units. It is empty until a
    // line has been written; its missing values then read as 0, which starts both sums at nothing.
    void writeVouchers(const Range &range, std::vector<engine::ReportRow> &rows,
                       QVariantList &carried) override {
        bool opened = !carried.isEmpty();
        Money debit = Money::fromUnits(carried.value(0).toLongLong());
        Money credit = Money::fromUnits(carried.value(1).toLongLong());
        forEachLine(columns_, {}, range, [&](const Row &row) {
            // The opening is written from inside the line callback, so a period without lines
            // shows no opening row. With an opening of 100.00 on the debit side and a first line
            // of debit 30.00, debit goes to 100.00, then 130.00, and the balance is 0 - 130.00 =
            // -130.00.
            if (!opened && opening_ > Money()) {
                engine::ReportRow &o = rows.emplace_back();
                o.set(3, QStringLiteral("Opening Balance :"));
                o.set(openingDebit_ ? 4 : 5, amountText(opening_));
                (openingDebit_ ? debit : credit) += opening_;
            }
            opened = true;
            engine::ReportRow &r = rows.emplace_back();
            r.set(0, platform::dates::toDisplay(row.date(QStringLiteral("VRDATE"))));
            r.set(1, row.text(QStringLiteral("VRNAME")));
            r.set(2, QString::number(row.integer(QStringLiteral("VRNO"))));
            r.set(3, row.isNull(QStringLiteral("PRTYNAME")) ? row.text(QStringLiteral("NANAME"))
                                                            : row.text(QStringLiteral("PRTYNAME")));
            // Rounding comes before adding, so the totals are sums of the figures shown. A line
            // with debit 5.00 and credit 3.00 shows both amounts but adds only the 5.00.
            const Money dr = row.money(QStringLiteral("DRAMT")).rounded(2);
            const Money cr = row.money(QStringLiteral("CRAMT")).rounded(2);
            if (dr > Money())
                r.set(4, amountText(dr));
            if (cr > Money())
                r.set(5, amountText(cr));
            // A line counts on one side: its debit when it has one, else its credit.
            if (dr > Money())
                debit += dr;
            else if (cr > Money())
                credit += cr;
            r.set(6, amountText(credit - debit));
            r.set(7, QString::number(row.integer(QStringLiteral("NACCODE"))));
            r.set(8, QString::number(row.integer(QStringLiteral("VRTYPE"))));
        });
        // Without a line `carried` stays empty, which leaves the opening row still due and makes
        // writeEnd write nothing.
        if (opened)
            carried = {qint64(debit.units()), qint64(credit.units())};
    }

    void writeEnd(std::vector<engine::ReportRow> &rows, QVariantList &carried) override {
        if (carried.isEmpty())
            return;
        // The total row two below the last line, two empty rows under it: the running totals,
        // which are the period's.
        const Money debit = Money::fromUnits(carried.value(0).toLongLong());
        const Money credit = Money::fromUnits(carried.value(1).toLongLong());
        rows.emplace_back();
        // `t` must be filled before the next emplace_back, which may move the vector's storage and
        // leave the reference dangling.
        engine::ReportRow &t = rows.emplace_back();
        t.style = DayBookTotal;
        t.set(3, core::CenterText(QStringLiteral("Total ---------->"), 60));
        t.set(4, amountText(debit));
        t.set(5, amountText(credit));
        t.set(6, amountText(credit - debit));
        rows.emplace_back();
        rows.emplace_back();
    }

private:
    QString columns_;
    Money opening_;
    bool openingDebit_;
};

} // namespace

PagedDayBook pagedDayBookRows(const platform::Db &db, const core::YearContext &year,
                              const DayBookRequest &request, int vouchersPerBlock) {
    PagedDayBook out;
    out.balanceSide = request.balanceSide;
    // balanceSide goes into this call holding the requested side and is read again afterwards, so
    // it has to be set before the call, and the row source made after it.
    out.opening = core::NominalBalanceAsAt(db, year, CashAccount, request.from, QStringLiteral("<"),
                                           true, out.balanceSide)
                      .rounded(2);
    out.title = QStringLiteral(" From '") + platform::dates::toDisplay(request.from) +
                QStringLiteral("' To '") + platform::dates::toDisplay(request.to) +
                QStringLiteral("'  ");
    out.book.layout = bookLayout(9, dayBookFormat(), DayBookWidths, dayBookLook);
    out.book.rows = std::make_shared<DayBookRows>(
        db, year, request, out.opening, out.balanceSide == QLatin1String("DR"), vouchersPerBlock);
    return out;
}

// Reads `book.opening` and `book.balanceSide`, so pagedDayBookRows must have filled them first.
void dayBookFigures(const platform::Db &db, const core::YearContext &year,
                    const DayBookRequest &request, PagedDayBook &book) {
    // The lines, their debits and the credits of the lines without a debit, as the rows count
    // them.
    qint64 lines = 0, debitCents = 0, creditCents = 0;
    const QString dr = centsSql(QStringLiteral("L.DRAMT")),
                  cr = centsSql(QStringLiteral("L.CRAMT"));
    // The two CASE sums follow writeVouchers: a line of 500 debit and 300 credit cents adds 500 to
    // the first and 0 to the second. The three-argument arg() fills the repeated markers in a
    // single pass.
    db.forEach(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN %1 > 0 THEN %1 ELSE 0 END), "
                              "SUM(CASE WHEN %1 <= 0 AND %2 > 0 THEN %2 ELSE 0 END) FROM %3 L "
                              "INNER JOIN QEL0011 B ON L.NACCODE = B.NACCODE INNER JOIN QEL1000 C "
                              "ON L.VRTYPE = C.VRTYPE WHERE L.VRDATE >= ? AND L.VRDATE <= ? AND "
                              "L.NACCODE <> 1")
                   .arg(dr, cr, year.table(QStringLiteral("QEL0013_"))),
               {request.from, request.to}, [&](const Row &r) {
                   lines = platform::toInteger(r.at(0));
                   debitCents = platform::toInteger(r.at(1));
                   creditCents = platform::toInteger(r.at(2));
                   return true;
               });
    // The opening counts as a record only beside at least one line: 10 lines and an opening above
    // 0 give "11 Records Found", while no lines give 0 whatever the opening.
    const bool withOpening = lines > 0 && book.opening > Money();
    book.records =
        QString::number(lines + (withOpening ? 1 : 0)) + QStringLiteral(" Records Found");
    // Clears totals left from an earlier call, so an empty period ends with none.
    book.totals.reset();
    if (lines > 0) {
        Money debit = fromCents(debitCents), credit = fromCents(creditCents);
        if (withOpening)
            (book.balanceSide == QLatin1String("DR") ? debit : credit) += book.opening;
        book.totals =
            DayBookTotals{amountText(debit), amountText(credit), amountText(credit - debit)};
    }
}

PagedDayBook pagedDayBook(const platform::Db &db, const core::YearContext &year,
                          const DayBookRequest &request, int vouchersPerBlock) {
    PagedDayBook out = pagedDayBookRows(db, year, request, vouchersPerBlock);
    dayBookFigures(db, year, request, out);
    return out;
}

DayBook buildDayBook(const platform::Db &db, const core::YearContext &year,
                     const DayBookRequest &request) {
    PagedDayBook paged = pagedDayBook(db, year, request);
    // The grid is made from `paged.book`, which the moves leave alone; the other members can be
    // moved out because `paged` ends here.
    return {wholeGrid(paged.book), std::move(paged.totals), std::move(paged.records),
            std::move(paged.title), std::move(paged.balanceSide)};
}

} // namespace tarvik::reports::books
