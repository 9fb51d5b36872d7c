#include "reports/books/BookPages.h"

#include "core/session/FormatString.h"
#include "platform/Dialect.h"

namespace tarvik::reports::books {

using engine::ReportRow;

engine::ReportLayout bookLayout(int cols, const QString &format, const QList<double> &widths,
                                LookRule look) {
    engine::ReportLayout l;
    l.cols = cols;
    l.alignments.assign(size_t(cols), Qt::AlignLeft);
    const auto headings = core::parseFormatString(format);
    for (size_t c = 0; c < headings.size() && c < size_t(cols); ++c) {
        l.headings << headings[c].text.trimmed();
        l.alignments[c] = headings[c].alignment;
    }
    l.widthPercents = widths;
    l.look = std::move(look);
    return l;
}

QString centsSql(const QString &column) {
    const QString units = QStringLiteral("CAST(ROUND(%1 * 10000) AS BIGINT)").arg(column);
    return QStringLiteral("(CASE WHEN %1 >= 0 THEN (%1 + 50) / 100 ELSE (%1 - 50) / 100 END)")
        .arg(units);
}

platform::Money fromCents(qint64 cents) {
    return platform::Money::fromUnits(cents * (platform::Money::Scale / 100));
}

engine::ReportGrid wholeGrid(const PagedBook &book) {
    return engine::gridOf(book.layout, *book.rows);
}

bool writeBookPrint(const platform::Db &db, const QVariant &session, const engine::WorkTable &table,
                    int cols, const std::function<bool(const engine::RowReader &onRow)> &readAll,
                    const PrintRow &printRow) {
    return table.replace(db, session, [&](const engine::WorkTable::RowWriter &write) {
        QStringList cells;
        return readAll([&](const ReportRow &r) {
            cells.clear();
            for (int c = 0; c < cols; ++c)
                cells << r.cell(c);
            if (const std::optional<QVariantList> row = printRow(cells))
                write(*row);
            return true;
        });
    });
}

VoucherBlockRows::VoucherBlockRows(const platform::Db &db, QString source, QString filter,
                                   QVariantList filterValues, const QDate &from, const QDate &to,
                                   int vouchersPerBlock)
    : db_(db), source_(std::move(source)), filter_(std::move(filter)),
      filterValues_(std::move(filterValues)), from_(from), to_(to),
      perBlock_(std::max(vouchersPerBlock, 1)) {}

void VoucherBlockRows::forEachLine(const QString &columns, const QVariantList &columnValues,
                                   const Range &range,
                                   const std::function<void(const platform::Row &)> &onLine) const {
    db_.forEach(QStringLiteral("SELECT ") + columns + QLatin1Char(' ') + source_ +
                    QStringLiteral(" WHERE ") + range.sql + filter_ +
                    QStringLiteral(" ORDER BY L.VRDATE, L.VRTYPE, L.VRNO, L.SLNO"),
                columnValues + range.values + filterValues_, [&](const platform::Row &r) {
                    onLine(r);
                    return true;
                });
}

VoucherBlockRows::Block VoucherBlockRows::read(const QVariant &from) {
    // The block starts after the key's voucher (or at the period's start) and ends at its last
    // voucher, or at the period's end; both ends bound the index search, so a block reads its
    // own lines only. Each voucher bound comes with its date bound as well, for PostgreSQL: it
    // takes a row comparison for a third of the table, and would rather read another index whole
    // than fetch that many lines, where the dates tell it the block's few days. SQLite would
    // search by the dates alone, so they are kept off its index.
    const QString date = platform::dialect::unindexed(db_, QStringLiteral("L.VRDATE"));
    Range range;
    QVariantList carried;
    QString start;
    QVariantList startValues;
    if (from.isValid()) {
        const QVariantList key = from.toList();
        start = date + QStringLiteral(" >= ? AND (L.VRDATE, L.VRTYPE, L.VRNO) > (?, ?, ?)");
        startValues = QVariantList{key.value(0)} + key.mid(0, 3);
        carried = key.mid(3);
    } else {
        start = QStringLiteral("L.VRDATE >= ?");
        startValues = {from_};
    }
    // The block's last voucher and the one after it, if any.
    std::vector<QVariantList> ends;
    db_.forEach(
        QStringLiteral("SELECT L.VRDATE, L.VRTYPE, L.VRNO ") + source_ + QStringLiteral(" WHERE ") +
            start + QStringLiteral(" AND L.VRDATE <= ?") + filter_ +
            QStringLiteral(" GROUP BY L.VRDATE, L.VRTYPE, L.VRNO ORDER BY L.VRDATE, "
                           "L.VRTYPE, L.VRNO LIMIT 2 OFFSET ?"),
        startValues + QVariantList{to_} + filterValues_ + QVariantList{perBlock_ - 1},
        [&](const platform::Row &r) {
            ends.push_back({r.date(QStringLiteral("VRDATE")), r.integer(QStringLiteral("VRTYPE")),
                            r.integer(QStringLiteral("VRNO"))});
            return true;
        });
    Block block;
    if (ends.size() == 2) {
        range.sql = start + QStringLiteral(" AND ") + date +
                    QStringLiteral(" <= ? AND (L.VRDATE, L.VRTYPE, L.VRNO) <= (?, ?, ?)");
        range.values = startValues + QVariantList{ends.front().value(0)} + ends.front();
        writeVouchers(range, block.rows, carried);
        block.next = ends.front() + carried;
        return block;
    }
    range.sql = start + QStringLiteral(" AND L.VRDATE <= ?");
    range.values = startValues + QVariantList{to_};
    writeVouchers(range, block.rows, carried);
    writeEnd(block.rows, carried);
    return block;
}

} // namespace tarvik::reports::books
