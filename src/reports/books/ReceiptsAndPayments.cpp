#include "reports/books/ReceiptsAndPayments.h"

#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "reports/books/BookPages.h"
#include "reports/books/BookRows.h"
#include "reports/books/VoucherDrillDown.h"

#include <algorithm>

namespace tarvik::reports::books {

using platform::Money;
using platform::Row;

namespace {

// Voucher types whose open items of suppliers are looked at before those of customers.
const QString SupplierFirstTypes = QStringLiteral("1, 4, 7, 12, 13, 51, 53, 56, 57, 58, 63");

// The voucher types of the kind's lines, over the type column `type`; the journal report takes
// every type.
QString typeCondition(const RecPayRequest &r, int kind, const QString &type) {
    switch (kind) {
    case 1:
        if (r.receipts && r.payments)
            return QStringLiteral("(%1 = 1 OR %1 = 2)").arg(type);
        return type + (r.receipts ? QStringLiteral(" = 1") : QStringLiteral(" = 2"));
    case 2:
        return type + QStringLiteral(" = 5");
    default:
        return {};
    }
}

// The kind's lines: its types', but for the cash and nominal books not those on cash itself.
QString kindCondition(const RecPayRequest &r, int kind) {
    const QString types = typeCondition(r, kind, QStringLiteral("L.VRTYPE"));
    return types.isEmpty() ? QString() : QStringLiteral(" AND %1 AND L.NACCODE <> 1").arg(types);
}

// The name of a line: for the control accounts the party of the voucher's first open item of the
// period (each part bound to the period), else the account's own name.
QString nameSql(bool extCustomer) {
    const QString item = QStringLiteral(
        "(SELECT P.PRTYNAME FROM %1 O INNER JOIN %2 P ON P.PRTYCODE = O.PRTYCODE INNER JOIN "
        "QEL0011 N ON N.NACCODE = P.NACCODE WHERE O.VRDATE BETWEEN ? AND ? AND O.VRNO = L.VRNO "
        "AND O.VRTYPE = L.VRTYPE ORDER BY O.SLNO, O.PRTYCODE LIMIT 1)");
    const QString supplier = item.arg(QStringLiteral("TACP"), QStringLiteral("QEL0002"));
    const QString customer =
        item.arg(QStringLiteral("TACR"),
                 extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002"));
    return QStringLiteral("CASE WHEN L.NACCODE IN (2, 3) THEN CASE WHEN L.VRTYPE IN (%1) THEN "
                          "COALESCE(%2, %3) ELSE COALESCE(%3, %2) END ELSE A.NANAME END")
        .arg(SupplierFirstTypes, supplier, customer);
}

} // namespace

int recPayKind(qint64 dayBookKind) {
    return dayBookKind == 1 || dayBookKind == 2 ? int(dayBookKind) : 3;
}

QString recPayHeading(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral(" Cash Receipts And Payments");
    case 2:
        return QStringLiteral("Nominal Journal");
    default:
        return QStringLiteral("Journal Report");
    }
}

QString recPayFormat() {
    return QStringLiteral(
        "^Date                    |^Type         |^Voucher No    |<Description                  "
        "                                                   |>Debit                       "
        "|>Credit                     |>Balance                ");
}

engine::ReportGrid recPayGrid() {
    engine::ReportGrid g;
    g.setCols(9);
    g.setFormatString(recPayFormat());
    g.setWidthPercents({10, 10, 10, 38, 10, 10, 9, 0, 0});
    g.styleHeadingRow();
    return g;
}

namespace {

// The voucher lines of the report: shaded in the light row colour over black text.
enum RecPayStyle : quint8 { RecPayPlain, RecPayLine };

engine::CellLook recPayLook(const engine::ReportRow &row, int col) {
    engine::CellLook look;
    if (row.style == RecPayLine && col <= 7) {
        look.back = engine::colour::LightRow;
        look.fore = engine::colour::Black;
    }
    return look;
}

QString linesTable(const core::YearContext &year) {
    return year.table(QStringLiteral("QEL0013_"));
}

// The report's rows, 250 vouchers a block; a block carries the running totals and the voucher
// last written (for the empty row between two vouchers).
class RecPayRows : public VoucherBlockRows {
public:
    RecPayRows(const platform::Db &db, const core::YearContext &year, const RecPayRequest &request,
               int kind, int vouchersPerBlock)
        : VoucherBlockRows(db,
                           QStringLiteral("FROM %1 L LEFT JOIN QEL0011 A ON A.NACCODE = L.NACCODE "
                                          "LEFT JOIN QEL1000 T ON T.VRTYPE = L.VRTYPE")
                               .arg(linesTable(year)),
                           kindCondition(request, kind), {}, request.from, request.to,
                           vouchersPerBlock),
          kind_(kind),
          columns_(QStringLiteral("L.VRDATE, L.VRTYPE, L.VRNO, L.DRAMT, L.CRAMT, L.NARR, "
                                  "L.NACCODE, T.Vrfstr AS SHORTFORM, %1 AS NAME")
                       .arg(nameSql(request.extCustomer))) {
        // Each open-item part of the name is bound to the period, as is the line's own date.
        for (int i = 0; i < 4; ++i)
            nameValues_ << request.from << request.to;
    }

protected:
    void writeVouchers(const Range &range, std::vector<engine::ReportRow> &rows,
                       QVariantList &carried) override {
        Money debit = Money::fromUnits(carried.value(0).toLongLong());
        Money credit = Money::fromUnits(carried.value(1).toLongLong());
        bool first = carried.isEmpty();
        qint64 lastType = carried.value(2).toLongLong(), lastNo = carried.value(3).toLongLong();
        const bool fromCash = kind_ != 3;
        forEachLine(columns_, nameValues_, range, [&](const Row &row) {
            const qint64 no = row.integer(QStringLiteral("VRNO"));
            const qint64 type = row.integer(QStringLiteral("VRTYPE"));
            if (kind_ == 3 && !first && (no != lastNo || type != lastType))
                rows.emplace_back(); // an empty row between two vouchers
            first = false;
            lastNo = no;
            lastType = type;
            engine::ReportRow &r = rows.emplace_back();
            r.style = RecPayLine;
            r.set(0, platform::dates::toDisplay(row.date(QStringLiteral("VRDATE"))));
            r.set(1, row.text(QStringLiteral("SHORTFORM")));
            r.set(2, QString::number(no));
            if (!row.isNull(QStringLiteral("NAME"))) {
                const QString name = row.text(QStringLiteral("NAME"));
                const qint64 account = row.integer(QStringLiteral("NACCODE"));
                const Money dr = row.money(QStringLiteral("DRAMT")).rounded(2);
                const Money cr = row.money(QStringLiteral("CRAMT")).rounded(2);
                const bool party = account == 2 || account == 3;
                const bool debitLine = party ? dr > Money() : !dr.isZero();
                if (fromCash) {
                    r.set(3, (debitLine ? QStringLiteral("By ") : QStringLiteral("To ")) + name);
                    r.set(debitLine ? 5 : 4, amountText(debitLine ? dr : cr));
                    (debitLine ? credit : debit) += debitLine ? dr : cr;
                } else {
                    r.set(3, name);
                    r.set(debitLine ? 4 : 5, amountText(debitLine ? dr : cr));
                    (debitLine ? debit : credit) += debitLine ? dr : cr;
                }
            }
            r.set(6, amountText((debit - credit).abs()));
            r.set(7, row.text(QStringLiteral("NARR")));
        });
        if (!first)
            carried = {qint64(debit.units()), qint64(credit.units()), lastType, lastNo};
    }

    void writeEnd(std::vector<engine::ReportRow> &, QVariantList &) override {}

private:
    int kind_;
    QString columns_;
    QVariantList nameValues_;
};

} // namespace

PagedRecPay pagedRecPayRows(const platform::Db &db, const core::YearContext &year,
                            const RecPayRequest &request, int vouchersPerBlock) {
    PagedRecPay out;
    out.kind = recPayKind(request.kind);
    out.heading = recPayHeading(out.kind);
    if (out.kind == 1 && !request.receipts && !request.payments) {
        out.refusal = QStringLiteral("Select Receipt Or Payment");
        return out;
    }
    out.book.layout = bookLayout(9, recPayFormat(), {10, 10, 10, 38, 10, 10, 9, 0, 0}, recPayLook);
    out.book.rows = std::make_shared<RecPayRows>(db, year, request, out.kind, vouchersPerBlock);
    return out;
}

namespace {

// The lines of the cash and nominal books: the period's lines of their types, read from the date
// index, less those on cash, read from the account index; neither visits the table.
qint64 bookLines(const platform::Db &db, const QString &lines, const RecPayRequest &request,
                 const QString &types) {
    const std::optional<Row> count =
        db.row(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1 L WHERE L.VRDATE >= ? AND "
                              "L.VRDATE <= ? AND %2) - (SELECT COUNT(*) FROM %1 L WHERE "
                              "L.NACCODE = 1 AND L.VRDATE >= ? AND L.VRDATE <= ? AND %2)")
                   .arg(lines, types),
               {request.from, request.to, request.from, request.to});
    return count ? platform::toInteger(count->at(0)) : 0;
}

// The journal report's rows: every line of the period, and an empty row between two vouchers,
// one voucher's lines read in a row whatever their dates. The runs of a voucher's lines are its
// (date, type, number) groups, less a day's last voucher that opens the next day with lines too.
qint64 journalRows(const platform::Db &db, const QString &lines, const RecPayRequest &request) {
    qint64 count = 0, runs = 0;
    db.forEach(QStringLiteral("SELECT SUM(N), COUNT(*) FROM (SELECT COUNT(*) AS N FROM %1 L WHERE "
                              "L.VRDATE >= ? AND L.VRDATE <= ? GROUP BY L.VRDATE, L.VRTYPE, "
                              "L.VRNO) G")
                   .arg(lines),
               {request.from, request.to}, [&](const Row &r) {
                   count = platform::toInteger(r.at(0));
                   runs = platform::toInteger(r.at(1));
                   return true;
               });
    // Each day of lines with its first and last voucher, a few seeks of the date index a day,
    // put in date order here (a handful of rows, which the statement would sort apart).
    const QString voucher = QStringLiteral("(SELECT %1 FROM %2 WHERE VRDATE = D.DAY ORDER BY "
                                           "VRTYPE %3, VRNO %3 LIMIT 1)");
    using Voucher = std::pair<qint64, qint64>;
    struct Day {
        QDate date;
        Voucher first, last;
    };
    std::vector<Day> days;
    db.forEach(
        QStringLiteral("WITH RECURSIVE D(DAY) AS (SELECT MIN(VRDATE) FROM %1 WHERE VRDATE >= ? AND "
                       "VRDATE <= ? UNION ALL SELECT (SELECT MIN(VRDATE) FROM %1 WHERE VRDATE > "
                       "D.DAY AND VRDATE <= ?) FROM D WHERE D.DAY IS NOT NULL) SELECT D.DAY, %2, "
                       "%3, %4, %5 FROM D WHERE D.DAY IS NOT NULL")
            .arg(lines, voucher.arg(QStringLiteral("VRTYPE"), lines, QStringLiteral("ASC")),
                 voucher.arg(QStringLiteral("VRNO"), lines, QStringLiteral("ASC")),
                 voucher.arg(QStringLiteral("VRTYPE"), lines, QStringLiteral("DESC")),
                 voucher.arg(QStringLiteral("VRNO"), lines, QStringLiteral("DESC"))),
        {request.from, request.to, request.to}, [&](const Row &r) {
            days.push_back({r.date(QStringLiteral("DAY")),
                            {platform::toInteger(r.at(1)), platform::toInteger(r.at(2))},
                            {platform::toInteger(r.at(3)), platform::toInteger(r.at(4))}});
            return true;
        });
    std::sort(days.begin(), days.end(), [](const Day &a, const Day &b) { return a.date < b.date; });
    for (size_t i = 1; i < days.size(); ++i)
        if (days[i - 1].last == days[i].first)
            --runs;
    return count + (runs > 0 ? runs - 1 : 0);
}

} // namespace

QString recPayRecords(const platform::Db &db, const core::YearContext &year,
                      const RecPayRequest &request, int kind) {
    // The type is kept off the type index, which would visit the table for the account.
    const QString types =
        typeCondition(request, kind, platform::dialect::unindexed(db, QStringLiteral("L.VRTYPE")));
    const qint64 rows = types.isEmpty() ? journalRows(db, linesTable(year), request)
                                        : bookLines(db, linesTable(year), request, types);
    return QString::number(rows) + QStringLiteral(" Records Found");
}

PagedRecPay pagedReceiptsAndPayments(const platform::Db &db, const core::YearContext &year,
                                     const RecPayRequest &request, int vouchersPerBlock) {
    PagedRecPay out = pagedRecPayRows(db, year, request, vouchersPerBlock);
    if (out.book.rows)
        out.records = recPayRecords(db, year, request, out.kind);
    return out;
}

RecPayReport buildReceiptsAndPayments(const platform::Db &db, const core::YearContext &year,
                                      const RecPayRequest &request) {
    PagedRecPay paged = pagedReceiptsAndPayments(db, year, request);
    RecPayReport out;
    out.kind = paged.kind;
    out.heading = paged.heading;
    out.refusal = paged.refusal;
    if (!paged.book.rows) {
        out.grid = recPayGrid();
        return out;
    }
    out.grid = wholeGrid(paged.book);
    out.records = paged.records;
    return out;
}

std::optional<QVariantList> recPayPrintRow(const QStringList &c, const QString &company,
                                           const QString &street, const QString &heading) {
    const qint64 no = cellValue(c.value(2));
    if (no == 0)
        return std::nullopt; // empty rows and the journal report's separators
    return QVariantList{c.value(0),
                        c.value(1),
                        no,
                        c.value(3),
                        Money::parse(c.value(4)).toVariant(),
                        Money::parse(c.value(5)).toVariant(),
                        Money::parse(c.value(6)).toVariant(),
                        company,
                        street,
                        heading};
}

std::vector<QVariantList> recPayPrintRows(const std::vector<QStringList> &gridRows,
                                          const QString &company, const QString &street,
                                          const QString &heading) {
    std::vector<QVariantList> out;
    for (const QStringList &c : gridRows)
        if (std::optional<QVariantList> row = recPayPrintRow(c, company, street, heading))
            out.push_back(std::move(*row));
    return out;
}

} // namespace tarvik::reports::books
