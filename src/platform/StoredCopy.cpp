#include "platform/StoredCopy.h"

#include "platform/Dialect.h"

#include <algorithm>

namespace tarvik::platform {

namespace {

// The part's WHERE clause; empty for a part without a key (every row of its table).
QString keyWhere(const StoredCopy::Part &part) {
    if (!dialect::isIdentifier(part.table))
        throw UserError(QStringLiteral("A record's copy names no valid table: %1").arg(part.table));
    for (const QString &column : part.columns)
        if (!dialect::isIdentifier(column))
            throw UserError(
                QStringLiteral("A record's copy names no valid column: %1").arg(column));
    QStringList terms;
    for (const QString &column : part.key.columns()) {
        if (!dialect::isIdentifier(column))
            throw UserError(QStringLiteral("A record's copy names no valid key: %1").arg(column));
        terms << column + QStringLiteral(" = ?");
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(" AND ");
}

// A value as text that tells null from empty and reads alike on every read of one connection.
QString valueText(const QVariant &v) {
    return v.isNull() ? QStringLiteral("\x01null") : v.toString();
}

QString keyText(const RowValues &key) {
    QStringList values;
    for (const QVariant &v : key.values())
        values << valueText(v);
    return values.join(u'|');
}

} // namespace

StoredCopy::Rows StoredCopy::rowsOf(const Db &db, const Part &part, bool lock) {
    const bool rowLock = lock && db.backend() == Backend::Postgres;
    Rows rows;
    const QString where = keyWhere(part);
    const QString columns =
        part.columns.isEmpty() ? QStringLiteral("*") : part.columns.join(QStringLiteral(", "));
    for (const Row &r : db.rows(QStringLiteral("SELECT %1 FROM %2%3%4")
                                    .arg(columns, part.table, where,
                                         rowLock ? QStringLiteral(" FOR UPDATE") : QString()),
                                part.key.values())) {
        QStringList values;
        for (int i = 0; i < r.size(); ++i)
            values << r.columnName(i).toUpper() + QLatin1Char('=') + valueText(r.at(i));
        values.sort();
        rows.push_back(std::move(values));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

StoredCopy StoredCopy::read(const Db &db, std::vector<Part> parts) {
    StoredCopy copy;
    copy.parts_ = std::move(parts);
    copy.reread(db);
    return copy;
}

void StoredCopy::reread(const Db &db) {
    rows_.clear();
    for (const Part &part : parts_)
        rows_.push_back(rowsOf(db, part, false));
}

void StoredCopy::checkUnchanged(const Db &db) const {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        // Row locks cannot hold a row that is not there yet: two saves of one part wait for each
        // other here, so the second reads the rows the first added.
        const Part &part = parts_[i];
        dialect::holdTransactionLock(
            db, QStringLiteral("stored copy ") + part.table,
            int(qHash(part.key.columns().join(u'|') + u'=' + keyText(part.key)) & 0x7fffffff),
            dialect::LockMode::Exclusive);
        const Rows now = rowsOf(db, part, true);
        if (now == rows_[i])
            continue;
        // The first part is the record's own row: its absence means the record is gone.
        throw StaleCopyError(i == 0 && now.empty());
    }
}

StaleCopyError::StaleCopyError(bool gone)
    : UserError(gone ? QStringLiteral("Another user deleted this record after you opened it. "
                                      "Nothing was saved.")
                     : QStringLiteral("Another user changed this record after you opened it. "
                                      "Nothing was saved: open the record again to see their "
                                      "change, then make yours.")) {}

void saveUnchanged(const Db &db, StoredCopy &copy, const std::function<void()> &write) {
    saveUnchanged(db, copy, write, {});
}

void saveUnchanged(const Db &db, StoredCopy &copy, const std::function<void()> &write,
                   const std::function<std::vector<StoredCopy::Part>()> &written) {
    if (copy.isEmpty() && !written) {
        write();
        return;
    }
    Transaction tx(db);
    copy.checkUnchanged(db);
    write();
    StoredCopy after = written ? StoredCopy::read(db, written()) : copy;
    if (!written)
        after.reread(db);
    tx.commit();
    copy = std::move(after);
}

} // namespace tarvik::platform
