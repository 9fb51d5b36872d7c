/*
 * Stores a row under a number taken from its own table: either the number it already has, or the
 * highest one plus 1. The outer transaction spans the whole save, while each try at a new number
 * runs in a nested one, so a failed try can be repeated.
 */
#include "travel/reference/NumberedRows.h"

#include "platform/Log.h"

namespace tarvik::travel::reference {

TARVIK_LOG_CATEGORY(logReference, "tarvik.reference")

using platform::Db;
using platform::RowValues;
using platform::Transaction;

namespace {

// One try at the next number, in a savepoint so that a clash leaves the save's transaction
// usable for the second try.
qint64 insertUnderNextNumber(const Db &db, const QString &table, const QString &numberColumn,
                             RowValues &row) {
    Transaction attempt(db);
    const qint64 next = platform::toInteger(db.scalar(
                            QStringLiteral("SELECT MAX(%1) FROM %2").arg(numberColumn, table))) +
                        1;
    // The row is the caller's, so a second try overwrites the number that the first one left in
    // it.
    row.set(numberColumn, next);
    platform::insertRow(db, table, row);
    attempt.commit();
    return next;
}

} // namespace

qint64 saveNumberedRow(const Db &db, const QString &table, const QString &numberColumn,
                       RowValues row, std::optional<qint64> replacing) {
    Transaction tx(db);
    qint64 number = 0;
    if (replacing) {
        number = *replacing;
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, numberColumn), {number});
        row.set(numberColumn, number);
        platform::insertRow(db, table, row);
    } else {
        try {
            number = insertUnderNextNumber(db, table, numberColumn, row);
        } catch (const platform::ConnectionLostError &) {
            // Caught ahead of DbError because a second try is pointless once the connection is
            // gone.
            throw;
        } catch (const platform::DbError &e) {
            qCInfo(logReference) << "number clash in" << table << "retried:" << e.message();
            // A second failure is not caught: it leaves before the commit below.
            number = insertUnderNextNumber(db, table, numberColumn, row);
        }
    }
    tx.commit();
    return number;
}

} // namespace tarvik::travel::reference
