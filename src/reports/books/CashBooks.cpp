/*
 * Builds the cash account's books over a period in two shapes. The summary runs one statement
 * grouped by day and carries each day's closing balance into the next row's opening. The
 * descriptive book is written in blocks of vouchers: a short-lived writer takes up the state left
 * by the block before, appends rows and hands its state on, so blocks must be written in order and
 * the closing rows last. Its closing caption comes from a separate aggregate, which has to use the
 * same line filter and the same debit and credit rules as the rows, or the two would disagree.
 */
#include "reports/books/CashBooks.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"
#include "platform/Dates.h"
#include "reports/books/BookPages.h"
#include "reports/books/BookRows.h"
#include "reports/books/VoucherNames.h"

namespace tarvik::reports::books {

using engine::ReportGrid;
using platform::Db;
using platform::Money;
using platform::Row;

namespace {

// Sides are compared as text. An opening or carried balance whose side is not DR, an empty side
// included, is put on the credit side.
const QString DR = QStringLiteral("DR");
const QString CR = QStringLiteral("CR");

// Voucher types whose other-side lines the descriptive book shows; of every other type it shows
// the cash line itself, so no voucher is counted from both sides.
const QString OtherSideTypes = QStringLiteral("1, 2, 5, 6, 56, 54, 10, 11, 12, 13, 14, 61");

QString summaryAmount(const Money &amount) {
    return amountText(amount) + QStringLiteral("   ");
}

// `side` goes in as the caller's value and comes back as the opening's, so it must be read after
// this call. The balance is rounded to two decimals like the line amounts it is added to.
Money opening(const Db &db, const core::YearContext &year, const QDate &from, QString &side) {
    return core::NominalBalanceAsAt(db, year, CashAccount, from, QStringLiteral("<"), true, side)
        .rounded(2);
}

QString closingCaption(const QString &amount, const QString &side) {
    return QStringLiteral("Closing Balance ---->") + amount + QString(6, QLatin1Char(' ')) + side;
}

// Candidate lines of the descriptive book: the other side of the cash vouchers' types and the
// cash lines of the other types; `touchesCash` narrows the first kind to vouchers with a line on
// the cash account. The lines' FROM clause and the condition over them beside the period.
QString candidateSource(const QString &lines) {
    // The inner join drops a line whose account is not in QEL0011. The rows, the first day and the
    // closing caption share this source, so they drop the same lines.
    return QStringLiteral("FROM %1 L INNER JOIN QEL0011 A ON A.NACCODE = L.NACCODE").arg(lines);
}

QString candidateFilter(const QString &lines, bool touchesCash) {
    // EXISTS rather than a join: a voucher with two cash lines would otherwise bring in its other
    // lines twice.
    const QString semiJoin =
        touchesCash ? QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 C WHERE C.VRTYPE = L.VRTYPE "
                                     "AND C.VRNO = L.VRNO AND C.NACCODE = 1)")
                          .arg(lines)
                    : QString();
    // A type 1 voucher gives its lines on accounts other than 1, a type 3 voucher its line on
    // account 1. The outer brackets keep the OR under the period condition put before it; without
    // them the second half would match lines of any date.
    return QStringLiteral(" AND ((L.VRTYPE IN (%1) AND L.NACCODE <> 1%2) OR (L.NACCODE = 1 AND "
                          "L.VRTYPE NOT IN (%1)))")
        .arg(OtherSideTypes, semiJoin);
}

// The descriptive book's row kinds: a balance carried or brought down (its amount cyan and bold,
// the banded one on the 3D light of columns 3..5) and the shaded totals.
enum CashStyle : quint8 { CashPlain, BalanceStyle, BandedBalanceStyle, ShadedStyle };

engine::CellLook cashLook(const engine::ReportRow &row, int col) {
    engine::CellLook look;
    const bool inBand = col >= 3 && col <= 5;
    switch (row.style) {
    case BalanceStyle:
    case BandedBalanceStyle:
        // `marked` holds one bit a column: column 5 is bit 32. The marked amount stands in column
        // 4 or 5, inside the band, so it is tested first, or the band's colour would replace the
        // cyan.
        if (row.marked & (1u << col)) {
            look.back = bookColour::Cyan;
            look.bold = true;
        } else if (row.style == BandedBalanceStyle && inBand) {
            look.back = bookColour::Light3D;
        }
        break;
    case ShadedStyle:
        if (inBand)
            look.back = bookColour::Highlight3D;
        break;
    default:
        break;
    }
    return look;
}

// The descriptive book as it is written, a block of rows at a time: the carried balance, the
// day's totals, the block number and the rows written so far travel from block to block.
class DescriptiveWriter {
public:
    DescriptiveWriter(std::vector<engine::ReportRow> &rows, Money carried, QString side)
        : rows_(rows), carried_(carried), side_(std::move(side)) {}

    // What the rows written leave for the next block, and taking it back.
    QVariantList state() const {
        // Values are told apart by position alone, so a new field has to be added at the same
        // place here and in restore(). Money travels as its integer units.
        return {qint64(carried_.units()),
                side_,
                qint64(debit_.units()),
                qint64(credit_.units()),
                day_,
                block_,
                written_,
                pendingDate_,
                opened_};
    }
    void restore(const QVariantList &s) {
        // value() gives an invalid variant beyond the list's end, so a short list leaves zeros and
        // empty texts instead of failing.
        carried_ = Money::fromUnits(s.value(0).toLongLong());
        side_ = s.value(1).toString();
        debit_ = Money::fromUnits(s.value(2).toLongLong());
        credit_ = Money::fromUnits(s.value(3).toLongLong());
        day_ = s.value(4).toDate();
        block_ = s.value(5).toInt();
        written_ = s.value(6).toInt();
        pendingDate_ = s.value(7).toString();
        opened_ = s.value(8).toBool();
    }

    bool opened() const { return opened_; }

    void openingRow(const QDate &firstDay) {
        // The opening is shown here but not added to debit_ or credit_. carryIn() adds it when the
        // day closes, and adding it here too would count it twice.
        const bool debit = side_ == DR;
        engine::ReportRow &r = newRow();
        r.set(debit ? 4 : 5, amountText(carried_));
        r.set(3, debit ? QStringLiteral("To Balance") : QStringLiteral("By Balance"));
        r.set(8, QStringLiteral("1"));
        // The first day's date stands on the row below the opening.
        pendingDate_ = platform::dates::toDisplay(firstDay);
        // Lines of the first day then go straight below the opening. If the first line shown falls
        // later, say on the 3rd with firstDay the 1st, line() first closes a day that holds
        // nothing but the opening.
        day_ = firstDay;
        opened_ = true;
    }

    void line(const Row &row, const std::map<int, QString> &typeNames) {
        const QDate date = row.date(QStringLiteral("VRDATE"));
        // Counts on the lines of a day arriving together: a date that came back later would open
        // another day block. The old day is closed before this line's amounts are added, so they
        // fall into the new day's totals.
        if (date != day_) {
            closeDay(date);
            day_ = date;
        }
        const int type = int(row.integer(QStringLiteral("VRTYPE")));
        const qint64 vrno = row.integer(QStringLiteral("VRNO"));
        const qint64 account = row.integer(QStringLiteral("NACCODE"));
        // Rounded before they are added up, so the day's total equals the sum of the amounts shown
        // above it.
        const Money dr = row.money(QStringLiteral("DRAMT")).rounded(2);
        const Money cr = row.money(QStringLiteral("CRAMT")).rounded(2);
        engine::ReportRow &r = newRow();
        // A type without a name leaves column 0 empty; its code still goes into column 13.
        if (const auto t = typeNames.find(type); t != typeNames.end())
            r.set(0, t->second);
        r.set(1, QString::number(vrno));
        QString name = row.text(QStringLiteral("NANAME"));
        // Tested for null, not for emptiness, so an empty party name still replaces the account's
        // name.
        if (!row.isNull(QStringLiteral("PRTYNAME")))
            name = row.text(QStringLiteral("PRTYNAME"));
        // The other side's credit is money received into cash; a cash line speaks for itself.
        const bool cashLine = account == CashAccount;
        // A credit of 500 on a sales account and a debit of 500 on the cash account both give
        // received 500, shown under Debit as "To " and the name.
        const Money received = cashLine ? dr : cr;
        const Money paid = cashLine ? cr : dr;
        QString wording = name;
        if (received > Money())
            wording = QStringLiteral("To ") + name;
        // Comes second, so "By " wins if a line has both amounts. A negative amount gets neither
        // word but is still shown and added to the totals.
        if (paid > Money())
            wording = QStringLiteral("By ") + name;
        r.set(3, wording);
        if (!received.isZero())
            r.set(4, amountText(received));
        if (!paid.isZero())
            r.set(5, amountText(paid));
        debit_ += received;
        credit_ += paid;
        r.set(7, row.text(QStringLiteral("NARR")) + QStringLiteral("   ") +
                     row.text(QStringLiteral("VRREF")));
        r.set(8, QString::number(block_));
        r.set(13, QString::number(type));
        const qint64 tranId = row.integer(QStringLiteral("TRANID"));
        r.set(14, QString::number(tranId > 0 ? tranId : vrno));
    }

    // The period's c/d, Total and b/d rows.
    void closePeriod() {
        // With 100 DR carried in, 50 received and 30 paid, the debits come to 150 and the balance
        // to 120. The rows read "By Balance c/d" 120 under Credit, "Total" 150 on both sides and
        // "To Balance b/d" 120 under Debit.
        const auto [b, debitCase] = carryIn();
        if (debitCase)
            balanceRow(QStringLiteral("By Balance c/d"), 5, b, DR, false, BandedBalanceStyle);
        else
            balanceRow(QStringLiteral("To Balance c/d"), 4, b, CR, true, BalanceStyle);
        // The larger side is the total, because the c/d row has just raised the smaller one to it:
        // 30 + 120 = 150.
        totalRow(debitCase ? debit_ : credit_, false);
        engine::ReportRow &bd = newRow();
        bd.set(3, debitCase ? QStringLiteral("To Balance b/d") : QStringLiteral("By Balance b/d"));
        bd.set(debitCase ? 4 : 5, amountText(b));
        bd.style = ShadedStyle;
    }

    // Empty rows up to `dataRows` in all.
    void fillTo(int dataRows) {
        // written_ counts the rows of the earlier blocks too, as it travels in the state. A book
        // already this long gets no rows.
        while (written_ < dataRows)
            newRow();
    }
    int written() const { return written_; }

private:
    // The reference holds until the next call: emplace_back may move the rows in memory, so a row
    // must be filled before another is begun.
    engine::ReportRow &newRow() {
        rows_.emplace_back();
        ++written_;
        // The first day's date waits for the row after the opening, whichever kind that is and
        // even if it falls in the next block. Clearing it shows the date once.
        if (!pendingDate_.isEmpty() && written_ > 1) {
            rows_.back().set(2, pendingDate_);
            pendingDate_.clear();
        }
        return rows_.back();
    }

    // Adds the carried balance to its side of the day; the balance and whether debits lead.
    std::pair<Money, bool> carryIn() {
        (side_ == DR ? debit_ : credit_) += carried_;
        // Equal sides count as a debit balance of 0.00, so the balance returned is not negative.
        // The carried amount has been added to the totals by now: a second call for the same day
        // would add it again.
        const bool debitCase = debit_ >= credit_;
        return {debitCase ? debit_ - credit_ : credit_ - debit_, debitCase};
    }

    engine::ReportRow &balanceRow(const QString &text, int col, const Money &amount,
                                  const QString &side, bool withBlock, CashStyle style) {
        engine::ReportRow &r = newRow();
        r.set(3, text);
        r.set(col, amountText(amount));
        r.set(6, side);
        if (withBlock)
            r.set(8, QString::number(block_));
        r.style = style;
        // The mark is what makes cashLook() paint this amount cyan and bold.
        r.mark(col);
        return r;
    }

    void totalRow(const Money &total, bool shaded) {
        engine::ReportRow &r = newRow();
        r.set(3, QStringLiteral("Total"));
        r.set(4, amountText(total));
        r.set(5, amountText(total));
        if (shaded)
            r.style = ShadedStyle;
    }

    void closeDay(const QDate &next) {
        // With nothing carried in, 40 received and 70 paid, the day closes at 30 CR: "To Balance
        // c/d" 30 under Debit, "Total" 70 on both sides, an empty row, then "By Balance b/d" 30
        // under Credit with the next line's date.
        const auto [b, debitCase] = carryIn();
        const QString side = debitCase ? DR : CR;
        balanceRow(debitCase ? QStringLiteral("By Balance c/d") : QStringLiteral("To Balance c/d"),
                   debitCase ? 5 : 4, b, side, true, BalanceStyle);
        totalRow(debitCase ? debit_ : credit_, true);
        newRow();
        // Raised between the two balance rows, so c/d bears the number of the day that ends and
        // b/d that of the day that begins.
        ++block_;
        balanceRow(debitCase ? QStringLiteral("To Balance b/d") : QStringLiteral("By Balance b/d"),
                   debitCase ? 4 : 5, b, side, true, BandedBalanceStyle)
            .set(2, platform::dates::toDisplay(next));
        // The new day's totals start at nothing and the balance waits in carried_ until the next
        // close, although its b/d row is already written.
        carried_ = b;
        side_ = side;
        debit_ = credit_ = Money();
    }

    std::vector<engine::ReportRow> &rows_;
    Money carried_;
    QString side_;
    Money debit_, credit_;
    QDate day_;
    int block_ = 1;
    int written_ = 0;
    QString pendingDate_;
    bool opened_ = false;
};

// The descriptive book's rows, 250 vouchers a block.
class DescriptiveRows : public VoucherBlockRows {
public:
    // The filter is built with the semi-join, so a voucher of the other-side types gives rows only
    // when it has a line on the cash account. The type names are read once here and serve every
    // block.
    DescriptiveRows(const Db &db, const core::YearContext &year, const CashBookRequest &request,
                    Money opening, QString side, QDate firstDay, int vouchersPerBlock)
        : VoucherBlockRows(db, candidateSource(year.table(QStringLiteral("QEL0013_"))),
                           candidateFilter(year.table(QStringLiteral("QEL0013_")), true), {},
                           request.from, request.to, vouchersPerBlock),
          columns_(QStringLiteral("L.VRTYPE, L.VRNO, L.VRDATE, A.NANAME, L.NARR, L.DRAMT, "
                                  "L.CRAMT, L.VRREF, L.TRANID, L.NACCODE, %1 AS PRTYNAME")
                       .arg(controlLinePartySql(year, QStringLiteral("L"), request.extCustomer))),
          opening_(opening), side_(std::move(side)), firstDay_(firstDay),
          typeNames_(voucherTypeNames(db)), progress_(request.progress) {}

protected:
    void writeVouchers(const Range &range, std::vector<engine::ReportRow> &rows,
                       QVariantList &carried) override {
        DescriptiveWriter w = writer(rows, carried);
        forEachLine(columns_, {}, range, [&](const Row &row) {
            if (progress_)
                progress_();
            // The first line opens the book, whatever the opening amounts to. When no line comes,
            // writeEnd() decides whether the opening is shown.
            if (!w.opened())
                w.openingRow(firstDay_);
            w.line(row, typeNames_);
        });
        // Taken after the last line, so the next block goes on with this day's totals, block
        // number and row count.
        carried = w.state();
    }

    void writeEnd(std::vector<engine::ReportRow> &rows, QVariantList &carried) override {
        DescriptiveWriter w = writer(rows, carried);
        if (!firstDay_.isValid()) {
            w.fillTo(24); // no line at all: headings only
            return;
        }
        // No line was shown but there is a balance: the book is the opening row and the period's
        // closing rows. cashBookClosing() makes the same test, and the two must change together.
        if (!w.opened() && opening_ > Money()) {
            w.openingRow(firstDay_);
        } else if (!w.opened()) {
            // Lines, but none of a cash voucher, and nothing brought forward: headings only.
            w.fillTo(2);
            return;
        }
        w.closePeriod();
        // A book of 19 rows or fewer is filled up to 24; one of 20 or more stays as long as it is.
        w.fillTo(w.written() > 19 ? w.written() : 24);
    }

private:
    DescriptiveWriter writer(std::vector<engine::ReportRow> &rows, const QVariantList &carried) {
        DescriptiveWriter w(rows, opening_, side_);
        // An empty state means nothing has been written yet, and the writer then starts from the
        // period's opening balance and side.
        if (!carried.isEmpty())
            w.restore(carried);
        return w;
    }

    QString columns_;
    Money opening_;
    QString side_;
    QDate firstDay_;
    std::map<int, QString> typeNames_;
    std::function<void()> progress_;
};

} // namespace

QString cashBookFormat() {
    return QStringLiteral(
        "<Vr. Type   |^Vr. No      |^Date                |<Account Name                        "
        "                 |>Debit                 |>Credit               |^Type  |<Narration     "
        "                                             ");
}

QString cashBookPeriod(const QDate &from, const QDate &to) {
    return QStringLiteral(" As on ") + platform::dates::toDisplay(from) + QStringLiteral(" To ") +
           platform::dates::toDisplay(to);
}

QString groupedAmount(const Money &amount) {
    // The sign is taken off first and put back at the end, since a minus would count as a digit:
    // "-123.00" would become "-,123.00".
    QString text = amount.abs().toString(2);
    // Works leftwards, so an inserted comma does not shift the places still to come: "1234567.50"
    // has its point at 7, gets commas at 4 and then 1, and ends as "1,234,567.50".
    for (int i = int(text.indexOf(QLatin1Char('.'))) - 3; i > 0; i -= 3)
        text.insert(i, QLatin1Char(','));
    return amount < Money() ? QStringLiteral("-") + text : text;
}

CashBook cashSummary(const Db &db, const core::YearContext &year, const CashBookRequest &request) {
    CashBook out;
    out.balanceSide = request.balanceSide;
    ReportGrid &g = out.grid;
    g.setCols(CashSummaryColumns);
    g.setFormatString(QStringLiteral("<Date|>Opening Balance |>Debit |>Credit|>Balance|^Type"));
    g.setWidthPercents({14.5, 16, 18, 18, 22, 15, 0, 0, 0});
    g.styleHeadingRow();
    // Updates out.balanceSide, which the first row below reads to place the opening.
    const Money open = opening(db, year, request.from, out.balanceSide);
    // Sorted by date because every row takes its opening from the row before it.
    const QString sql = QStringLiteral("SELECT VRDATE, %1 AS DR, %2 AS CR FROM %3 WHERE NACCODE = "
                                       "1 AND VRDATE BETWEEN ? AND ? GROUP BY VRDATE ORDER BY "
                                       "VRDATE")
                            .arg(core::posting::unitsSum(QStringLiteral("DRAMT")),
                                 core::posting::unitsSum(QStringLiteral("CRAMT")),
                                 year.table(QStringLiteral("QEL0013_")));
    Money debit, credit;
    // The grid row being written, below the headings in row 0. After the loop it is one past the
    // last day.
    int r = 1;
    QString closingSide;
    db.forEach(sql, {request.from, request.to}, [&](const Row &row) {
        if (request.progress)
            request.progress();
        // The opening enters with the first day that has a movement. It is shown even when it is
        // zero; without such a day it is not shown at all.
        if (r == 1) {
            (out.balanceSide == DR ? debit : credit) += open;
            g.setText(r, 1, summaryAmount(open));
        }
        const Money dr = core::posting::unitsToMoney(row.value(QStringLiteral("DR"))).rounded(2);
        const Money cr = core::posting::unitsToMoney(row.value(QStringLiteral("CR"))).rounded(2);
        g.setText(r, 0, platform::dates::toDisplay(row.date(QStringLiteral("VRDATE"))));
        if (!dr.isZero())
            g.setText(r, 2, summaryAmount(dr));
        if (!cr.isZero())
            g.setText(r, 3, summaryAmount(cr));
        debit += dr;
        credit += cr;
        // A day whose receipts equal its payments closes at nothing and carries nothing.
        const Money balance = debit > credit ? debit - credit : credit - debit;
        // An opening of 100 DR, 50 in and 30 out make 150 against 30, so the day closes at 120 DR.
        // That 120 is written as this row's balance and the next row's opening, and the next day's
        // debits start from it.
        closingSide = debit > credit ? DR : credit > debit ? CR : QString();
        // Cleared before the balance is put on its side, or the day's own amounts would be counted
        // again the next day.
        debit = credit = Money();
        if (!closingSide.isEmpty()) {
            g.setText(r, 4, summaryAmount(balance));
            g.setText(r, 5, closingSide);
            g.setText(r + 1, 1, summaryAmount(balance));
            (closingSide == DR ? debit : credit) = balance;
            if (closingSide == CR)
                g.setBack(r, 5, bookColour::Cyan);
        }
        ++r;
        return true;
    });
    if (r > 1) {
        // The balance carried into the row after the last day, then taken out of it again.
        const QString carried = g.text(r, 1);
        out.closingCaption = closingCaption(
            carried.isEmpty() ? QString() : groupedAmount(Money::parse(carried)), closingSide);
        g.setText(r, 1, QString());
    }
    // With 19 days r is 20, and rows 0 to 19 hold the headings and the days exactly. With 25 days
    // r is 26 and the grid gets 27 rows.
    g.setRows(r > 20 ? r + 1 : 20);
    return out;
}

PagedCashBook pagedCashBookRows(const Db &db, const core::YearContext &year,
                                const CashBookRequest &request, int vouchersPerBlock) {
    PagedCashBook out;
    out.balanceSide = request.balanceSide;
    // Settles balanceSide as well, so it has to run before the rows are built from both values.
    out.opening = opening(db, year, request.from, out.balanceSide);
    const QString lines = year.table(QStringLiteral("QEL0013_"));
    // The first day block opens on the first candidate line's day, even when that line's voucher
    // does not touch the cash account.
    const QVariant first =
        db.scalar(QStringLiteral("SELECT L.VRDATE ") + candidateSource(lines) +
                      QStringLiteral(" WHERE L.VRDATE BETWEEN ? AND ?") +
                      candidateFilter(lines, false) + QStringLiteral(" ORDER BY L.VRDATE LIMIT 1"),
                  {request.from, request.to});
    // An invalid day stands for a period without candidate lines: writeEnd() then writes empty
    // rows and cashBookClosing() gives no caption.
    out.firstDay = first.isValid() ? platform::dates::fromVariant(first) : QDate();
    out.book.layout = bookLayout(CashBookColumns, cashBookFormat(),
                                 {11, 5.5, 10, 26, 12, 12, 6, 20, 0}, cashLook);
    out.book.rows = std::make_shared<DescriptiveRows>(
        db, year, request, out.opening, out.balanceSide, out.firstDay, vouchersPerBlock);
    return out;
}

std::optional<QString> cashBookClosing(const Db &db, const core::YearContext &year,
                                       const CashBookRequest &request, const PagedCashBook &book) {
    if (!book.firstDay.isValid())
        return std::nullopt;
    // The closing balance: the opening and every line's receipt less its payment.
    const QString lines = year.table(QStringLiteral("QEL0013_"));
    // `net` is money received less money paid, in cents. A cash line counts its debit less its
    // credit, another line its credit less its debit, as line() does for the rows.
    qint64 shownLines = 0, net = 0;
    db.forEach(
        QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN L.NACCODE = 1 THEN %1 - %2 ELSE "
                       "%2 - %1 END) ")
                .arg(centsSql(QStringLiteral("L.DRAMT")), centsSql(QStringLiteral("L.CRAMT"))) +
            candidateSource(lines) + QStringLiteral(" WHERE L.VRDATE BETWEEN ? AND ?") +
            candidateFilter(lines, true),
        {request.from, request.to}, [&](const Row &r) {
            // SUM over no lines is null in SQL while COUNT is zero, so the count is what tells an
            // empty period from one whose lines cancel out.
            shownLines = platform::toInteger(r.at(0));
            net = platform::toInteger(r.at(1));
            return true;
        });
    if (shownLines == 0 && !(book.opening > Money()))
        return std::nullopt;
    // A debit balance counts as positive. An opening of 100 CR with a net of 40 gives -60, shown
    // as 60.00 CR; with a net of 250 it gives 150.00 DR. Zero reads DR, as in carryIn().
    const Money closing = (book.balanceSide == DR ? book.opening : -book.opening) + fromCents(net);
    return closingCaption(groupedAmount(closing.abs()), closing >= Money() ? DR : CR);
}

PagedCashBook pagedCashBook(const Db &db, const core::YearContext &year,
                            const CashBookRequest &request, int vouchersPerBlock) {
    // The rows come first because the caption needs the first day, opening and side they settle.
    PagedCashBook out = pagedCashBookRows(db, year, request, vouchersPerBlock);
    out.closingCaption = cashBookClosing(db, year, request, out);
    return out;
}

CashBook cashBookDescriptive(const Db &db, const core::YearContext &year,
                             const CashBookRequest &request) {
    // Built from the paged book, so the whole grid follows the same rules for rows and caption as
    // the scrolling window.
    PagedCashBook paged = pagedCashBook(db, year, request);
    return {wholeGrid(paged.book), std::move(paged.closingCaption), std::move(paged.balanceSide)};
}

} // namespace tarvik::reports::books
