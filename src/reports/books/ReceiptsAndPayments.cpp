#include "reports/books/ReceiptsAndPayments.h"

#include "platform/Dates.h"
#include "reports/books/BookRows.h"
#include "reports/books/VoucherDrillDown.h"

namespace tarvik::reports::books {

using platform::Money;
using platform::Row;

namespace {

// Voucher types whose open items of suppliers are looked at before those of customers.
const QString SupplierFirstTypes = QStringLiteral("1, 4, 7, 12, 13, 51, 53, 56, 57, 58, 63");

QString kindCondition(const RecPayRequest &r, int kind) {
    switch (kind) {
    case 1:
        if (r.receipts && r.payments)
            return QStringLiteral(" AND (L.VRTYPE = 1 OR L.VRTYPE = 2) AND L.NACCODE <> 1");
        return r.receipts ? QStringLiteral(" AND L.VRTYPE = 1 AND L.NACCODE <> 1")
                          : QStringLiteral(" AND L.VRTYPE = 2 AND L.NACCODE <> 1");
    case 2:
        return QStringLiteral(" AND L.VRTYPE = 5 AND L.NACCODE <> 1");
    default:
        return {};
    }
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

RecPayReport buildReceiptsAndPayments(const platform::Db &db, const core::YearContext &year,
                                      const RecPayRequest &request) {
    RecPayReport out;
    out.kind = recPayKind(request.kind);
    out.heading = recPayHeading(out.kind);
    engine::ReportGrid &g = out.grid;
    g.setCols(9);
    g.setFormatString(recPayFormat());
    g.setWidthPercents({10, 10, 10, 38, 10, 10, 9, 0, 0});
    g.styleHeadingRow();
    if (out.kind == 1 && !request.receipts && !request.payments) {
        out.refusal = QStringLiteral("Select Receipt Or Payment");
        return out;
    }
    // Each open-item part of the name is bound to the period, as is the line's own date.
    const QString sql =
        QStringLiteral("SELECT L.VRDATE, L.VRTYPE, L.VRNO, L.DRAMT, L.CRAMT, L.NARR, L.NACCODE, "
                       "T.Vrfstr AS SHORTFORM, %1 AS NAME FROM %2 L LEFT JOIN QEL0011 A ON "
                       "A.NACCODE = L.NACCODE LEFT JOIN QEL1000 T ON T.VRTYPE = L.VRTYPE WHERE "
                       "L.VRDATE BETWEEN ? AND ?%3 ORDER BY L.VRDATE, L.VRTYPE, L.VRNO, L.SLNO")
            .arg(nameSql(request.extCustomer), year.table(QStringLiteral("QEL0013_")),
                 kindCondition(request, out.kind));
    QVariantList params;
    for (int i = 0; i < 5; ++i)
        params << request.from << request.to;
    const bool fromCash = out.kind != 3;
    Money debit, credit;
    int j = 1;
    bool first = true;
    qint64 lastNo = 0, lastType = 0;
    db.forEach(sql, params, [&](const Row &row) {
        const qint64 no = row.integer(QStringLiteral("VRNO"));
        const qint64 type = row.integer(QStringLiteral("VRTYPE"));
        if (out.kind == 3 && !first && (no != lastNo || type != lastType))
            ++j; // an empty row between two vouchers
        first = false;
        lastNo = no;
        lastType = type;
        g.setText(j, 0, platform::dates::toDisplay(row.date(QStringLiteral("VRDATE"))));
        g.setText(j, 1, row.text(QStringLiteral("SHORTFORM")));
        g.setText(j, 2, QString::number(no));
        if (!row.isNull(QStringLiteral("NAME"))) {
            const QString name = row.text(QStringLiteral("NAME"));
            const qint64 account = row.integer(QStringLiteral("NACCODE"));
            const Money dr = row.money(QStringLiteral("DRAMT")).rounded(2);
            const Money cr = row.money(QStringLiteral("CRAMT")).rounded(2);
            const bool party = account == 2 || account == 3;
            const bool debitLine = party ? dr > Money() : !dr.isZero();
            if (fromCash) {
                g.setText(j, 3, (debitLine ? QStringLiteral("By ") : QStringLiteral("To ")) + name);
                g.setText(j, debitLine ? 5 : 4, amountText(debitLine ? dr : cr));
                (debitLine ? credit : debit) += debitLine ? dr : cr;
            } else {
                g.setText(j, 3, name);
                g.setText(j, debitLine ? 4 : 5, amountText(debitLine ? dr : cr));
                (debitLine ? debit : credit) += debitLine ? dr : cr;
            }
        }
        g.setText(j, 6, amountText((debit - credit).abs()));
        g.setText(j, 7, row.text(QStringLiteral("NARR")));
        for (int c = 0; c <= 7; ++c) {
            g.setBack(j, c, engine::colour::LightRow);
            g.setFore(j, c, engine::colour::Black);
        }
        ++j;
        return true;
    });
    out.records = QString::number(j - 1) + QStringLiteral(" Records Found");
    return out;
}

std::vector<QVariantList> recPayPrintRows(const std::vector<QStringList> &gridRows,
                                          const QString &company, const QString &street,
                                          const QString &heading) {
    std::vector<QVariantList> out;
    for (const QStringList &c : gridRows) {
        const qint64 no = cellValue(c.value(2));
        if (no == 0)
            continue; // empty rows and the journal report's separators
        out.push_back({c.value(0), c.value(1), no, c.value(3), Money::parse(c.value(4)).toVariant(),
                       Money::parse(c.value(5)).toVariant(), Money::parse(c.value(6)).toVariant(),
                       company, street, heading});
    }
    return out;
}

} // namespace tarvik::reports::books
