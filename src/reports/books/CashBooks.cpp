#include "reports/books/CashBooks.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"
#include "platform/Dates.h"
#include "reports/books/BookRows.h"
#include "reports/books/VoucherNames.h"

namespace tarvik::reports::books {

using engine::ReportGrid;
using platform::Db;
using platform::Money;
using platform::Row;

namespace {

const QString DR = QStringLiteral("DR");
const QString CR = QStringLiteral("CR");

// Voucher types whose other-side lines the descriptive book shows; of every other type it shows
// the cash line itself, so no voucher is counted from both sides.
const QString OtherSideTypes = QStringLiteral("1, 2, 5, 6, 56, 54, 10, 11, 12, 13, 14, 61");

QString summaryAmount(const Money &amount) {
    return amountText(amount) + QStringLiteral("   ");
}

Money opening(const Db &db, const core::YearContext &year, const QDate &from, QString &side) {
    return core::NominalBalanceAsAt(db, year, CashAccount, from, QStringLiteral("<"), true, side)
        .rounded(2);
}

QString closingCaption(const QString &amount, const QString &side) {
    return QStringLiteral("Closing Balance ---->") + amount + QString(6, QLatin1Char(' ')) + side;
}

// Candidate lines of the descriptive book: the other side of the cash vouchers' types and the
// cash lines of the other types; `touchesCash` narrows the first kind to vouchers with a line on
// the cash account.
QString candidateLines(const QString &lines, bool touchesCash) {
    const QString semiJoin =
        touchesCash ? QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 C WHERE C.VRTYPE = L.VRTYPE "
                                     "AND C.VRNO = L.VRNO AND C.NACCODE = 1)")
                          .arg(lines)
                    : QString();
    return QStringLiteral("FROM %1 L INNER JOIN QEL0011 A ON A.NACCODE = L.NACCODE WHERE "
                          "L.VRDATE BETWEEN ? AND ? AND ((L.VRTYPE IN (%2) AND L.NACCODE <> 1%3) "
                          "OR (L.NACCODE = 1 AND L.VRTYPE NOT IN (%2)))")
        .arg(lines, OtherSideTypes, semiJoin);
}

// The descriptive book as it is written: the row being written, the carried balance, the day's
// totals and the block number.
class DescriptiveWriter {
public:
    DescriptiveWriter(ReportGrid &grid, Money carried, QString side)
        : g_(grid), carried_(carried), side_(std::move(side)) {}

    void openingRow(const QDate &firstDay) {
        const bool debit = side_ == DR;
        g_.setText(1, debit ? 4 : 5, amountText(carried_));
        g_.setText(1, 3, debit ? QStringLiteral("To Balance") : QStringLiteral("By Balance"));
        g_.setText(1, 8, QStringLiteral("1"));
        g_.setText(2, 2, platform::dates::toDisplay(firstDay));
        day_ = firstDay;
    }

    void line(const Row &row, const std::map<int, QString> &typeNames) {
        const QDate date = row.date(QStringLiteral("VRDATE"));
        if (date != day_) {
            closeDay(date);
            day_ = date;
        }
        const int type = int(row.integer(QStringLiteral("VRTYPE")));
        const qint64 vrno = row.integer(QStringLiteral("VRNO"));
        const qint64 account = row.integer(QStringLiteral("NACCODE"));
        const Money dr = row.money(QStringLiteral("DRAMT")).rounded(2);
        const Money cr = row.money(QStringLiteral("CRAMT")).rounded(2);
        if (const auto t = typeNames.find(type); t != typeNames.end())
            g_.setText(r_, 0, t->second);
        g_.setText(r_, 1, QString::number(vrno));
        QString name = row.text(QStringLiteral("NANAME"));
        if (!row.isNull(QStringLiteral("PRTYNAME")))
            name = row.text(QStringLiteral("PRTYNAME"));
        // The other side's credit is money received into cash; a cash line speaks for itself.
        const bool cashLine = account == CashAccount;
        const Money received = cashLine ? dr : cr;
        const Money paid = cashLine ? cr : dr;
        QString wording = name;
        if (received > Money())
            wording = QStringLiteral("To ") + name;
        if (paid > Money())
            wording = QStringLiteral("By ") + name;
        g_.setText(r_, 3, wording);
        if (!received.isZero())
            g_.setText(r_, 4, amountText(received));
        if (!paid.isZero())
            g_.setText(r_, 5, amountText(paid));
        debit_ += received;
        credit_ += paid;
        g_.setText(r_, 7,
                   row.text(QStringLiteral("NARR")) + QStringLiteral("   ") +
                       row.text(QStringLiteral("VRREF")));
        g_.setText(r_, 8, QString::number(block_));
        g_.setText(r_, 13, QString::number(type));
        const qint64 tranId = row.integer(QStringLiteral("TRANID"));
        g_.setText(r_, 14, QString::number(tranId > 0 ? tranId : vrno));
        ++r_;
    }

    // The period's c/d, Total and b/d rows; returns the closing caption.
    QString closePeriod() {
        const auto [b, debitCase] = carryIn();
        if (debitCase) {
            balanceRow(r_, QStringLiteral("By Balance c/d"), 5, b, DR, false);
            g_.setRowBack(r_, 3, 4, bookColour::Light3D);
        } else {
            balanceRow(r_, QStringLiteral("To Balance c/d"), 4, b, CR, true);
        }
        totalRow(r_ + 1, debitCase ? debit_ : credit_, false);
        g_.setText(r_ + 2, 3,
                   debitCase ? QStringLiteral("To Balance b/d") : QStringLiteral("By Balance b/d"));
        g_.setText(r_ + 2, debitCase ? 4 : 5, amountText(b));
        g_.setRowBack(r_ + 2, 3, 5, bookColour::Highlight3D);
        last_ = r_ + 2;
        return closingCaption(groupedAmount(b), debitCase ? DR : CR);
    }

    int lastRow() const { return last_; }

private:
    // Adds the carried balance to its side of the day; the balance and whether debits lead.
    std::pair<Money, bool> carryIn() {
        (side_ == DR ? debit_ : credit_) += carried_;
        const bool debitCase = debit_ >= credit_;
        return {debitCase ? debit_ - credit_ : credit_ - debit_, debitCase};
    }

    void balanceRow(int row, const QString &text, int col, const Money &amount, const QString &side,
                    bool withBlock) {
        g_.setText(row, 3, text);
        g_.setText(row, col, amountText(amount));
        g_.setText(row, 6, side);
        if (withBlock)
            g_.setText(row, 8, QString::number(block_));
        g_.setBack(row, col, bookColour::Cyan);
        g_.setBold(row, col);
    }

    void totalRow(int row, const Money &total, bool shaded) {
        g_.setText(row, 3, QStringLiteral("Total"));
        g_.setText(row, 4, amountText(total));
        g_.setText(row, 5, amountText(total));
        if (shaded)
            g_.setRowBack(row, 3, 5, bookColour::Highlight3D);
    }

    void closeDay(const QDate &next) {
        const auto [b, debitCase] = carryIn();
        const QString side = debitCase ? DR : CR;
        balanceRow(r_,
                   debitCase ? QStringLiteral("By Balance c/d") : QStringLiteral("To Balance c/d"),
                   debitCase ? 5 : 4, b, side, true);
        totalRow(r_ + 1, debitCase ? debit_ : credit_, true);
        const int bd = r_ + 3;
        g_.setText(bd, 2, platform::dates::toDisplay(next));
        g_.setRowBack(bd, 3, 5, bookColour::Light3D);
        ++block_;
        balanceRow(bd,
                   debitCase ? QStringLiteral("To Balance b/d") : QStringLiteral("By Balance b/d"),
                   debitCase ? 4 : 5, b, side, true);
        carried_ = b;
        side_ = side;
        debit_ = credit_ = Money();
        r_ += 4;
    }

    ReportGrid &g_;
    Money carried_;
    QString side_;
    Money debit_, credit_;
    QDate day_;
    int block_ = 1;
    int r_ = 2;
    int last_ = 1;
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
    QString text = amount.abs().toString(2);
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
    const Money open = opening(db, year, request.from, out.balanceSide);
    const QString sql = QStringLiteral("SELECT VRDATE, %1 AS DR, %2 AS CR FROM %3 WHERE NACCODE = "
                                       "1 AND VRDATE BETWEEN ? AND ? GROUP BY VRDATE ORDER BY "
                                       "VRDATE")
                            .arg(core::posting::unitsSum(QStringLiteral("DRAMT")),
                                 core::posting::unitsSum(QStringLiteral("CRAMT")),
                                 year.table(QStringLiteral("QEL0013_")));
    Money debit, credit;
    int r = 1;
    QString closingSide;
    db.forEach(sql, {request.from, request.to}, [&](const Row &row) {
        if (request.progress)
            request.progress();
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
        closingSide = debit > credit ? DR : credit > debit ? CR : QString();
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
    g.setRows(r > 20 ? r + 1 : 20);
    return out;
}

CashBook cashBookDescriptive(const Db &db, const core::YearContext &year,
                             const CashBookRequest &request) {
    CashBook out;
    out.balanceSide = request.balanceSide;
    ReportGrid &g = out.grid;
    g.setCols(CashBookColumns);
    g.setFormatString(cashBookFormat());
    g.setWidthPercents({11, 5.5, 10, 26, 12, 12, 6, 20, 0});
    g.styleHeadingRow();
    const Money open = opening(db, year, request.from, out.balanceSide);
    const QString lines = year.table(QStringLiteral("QEL0013_"));
    const QVariantList period{request.from, request.to};
    // The first day block opens on the first candidate line's day, even when that line's voucher
    // does not touch the cash account.
    const QVariant first =
        db.scalar(QStringLiteral("SELECT L.VRDATE ") + candidateLines(lines, false) +
                      QStringLiteral(" ORDER BY L.VRDATE LIMIT 1"),
                  period);
    if (!first.isValid()) {
        g.setRows(25);
        return out;
    }
    DescriptiveWriter w(g, open, out.balanceSide);
    w.openingRow(platform::dates::fromVariant(first));
    const std::map<int, QString> typeNames = voucherTypeNames(db);
    bool shown = open > Money();
    const QString sql =
        QStringLiteral("SELECT L.VRTYPE, L.VRNO, L.VRDATE, A.NANAME, L.NARR, L.DRAMT, L.CRAMT, "
                       "L.VRREF, L.TRANID, L.NACCODE, %1 AS PRTYNAME ")
            .arg(controlLinePartySql(year, QStringLiteral("L"), request.extCustomer)) +
        candidateLines(lines, true) +
        QStringLiteral(" ORDER BY L.VRDATE, L.VRTYPE, L.VRNO, L.SLNO");
    db.forEach(sql, period, [&](const Row &row) {
        if (request.progress)
            request.progress();
        w.line(row, typeNames);
        shown = true;
        return true;
    });
    if (!shown) {
        // Lines, but none of a cash voucher, and nothing brought forward: headings only.
        const int rows = g.rows();
        g.clear();
        g.setFormatString(cashBookFormat());
        g.styleHeadingRow();
        g.setRows(rows);
        return out;
    }
    out.closingCaption = w.closePeriod();
    g.setRows(w.lastRow() > 19 ? w.lastRow() + 1 : 25);
    return out;
}

} // namespace tarvik::reports::books
