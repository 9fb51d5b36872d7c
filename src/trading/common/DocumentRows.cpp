#include "trading/common/DocumentRows.h"

#include "core/posting/NumberSeries.h"
#include "platform/Errors.h"

namespace tarvik::trading::common {

using platform::Db;

QVariant textValue(const QString &value) {
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

qint64 numberValue(const QString &text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

qint64 drawnNumber(const Db &db, const core::YearContext &year, const QString &counter) {
    const auto n = core::GetNextNumber(db, year, counter);
    if (!n)
        throw platform::UserError(
            QStringLiteral("The number series of this year is missing; nothing was saved."));
    return *n;
}

std::optional<platform::Row> lockedHeader(const Db &db, const QString &headerTable, qint64 tranId) {
    db.exec(QStringLiteral("UPDATE %1 SET TRANID = TRANID WHERE TRANID = ?").arg(headerTable),
            {tranId});
    return db.row(QStringLiteral("SELECT * FROM %1 WHERE TRANID = ?").arg(headerTable), {tranId});
}

QString yearTable(const core::YearContext &year, const char *base) {
    return year.table(QString::fromLatin1(base));
}

void requireStored(const std::optional<platform::Row> &header) {
    if (!header)
        throw platform::UserError(QStringLiteral(
            "The document is no longer stored (another user deleted it); nothing was saved."));
}

void removeRowsOf(const Db &db, const core::YearContext &year, qint64 tranId,
                  std::initializer_list<const char *> bases) {
    for (const char *base : bases)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE TRANID = ?").arg(yearTable(year, base)),
                {tranId});
}

qint64 productGroup(const Db &db, qint64 product) {
    return platform::toInteger(
        db.scalar(QStringLiteral("SELECT PGRCODE FROM QEL0004 WHERE PMCODE = ?"), {product}));
}

} // namespace tarvik::trading::common
