/*
 * Reads a product's batches for the batch master and writes the edited rows back. loadBatches
 * gives each row its number twice, once to edit and once as loadedBatch, and saveBatches uses the
 * second copy to find the stored batch after the user has changed the first. batchCopy reads the
 * same stored columns for the check against changes made meanwhile. batchValues is the one place
 * that maps a row to columns, for inserts and updates alike.
 */
#include "trading/stock/BatchStore.h"

#include "platform/RowWriter.h"

namespace tarvik::trading::stock {

using platform::Db;
using platform::Row;

namespace {

// The number is passed separately because an update may have to keep the loaded number instead of
// the one in the row. A missing manufacture date is stored as NULL; the expiry date needs no such
// test, since saveBatches passes over rows without a valid one.
platform::RowValues batchValues(const BatchRow &r, const QString &number) {
    return {{"PMUNIT", r.unit.trimmed()},
            {"PMBATCH", number},
            {"PMUNITVALUE", r.unitValue.toVariant()},
            {"MANUDATE", r.made.isValid() ? QVariant(r.made) : QVariant()},
            {"EXPDATE", r.expires},
            {"SRATE", r.salesRate.toVariant()},
            {"SSRATE", r.specialRate.toVariant()},
            {"PRATE", r.purchaseRate.toVariant()},
            {"OPTBAL", r.quantity.toVariant()}};
}

// The product code is added here and is not part of batchValues, so an update uses it only to find
// the batch and never rewrites it.
void insertBatch(const Db &db, qint64 product, const BatchRow &r) {
    platform::RowValues row{{"PMCODE", product}};
    const platform::RowValues values = batchValues(r, r.batch.trimmed());
    for (int i = 0; i < values.columns().size(); ++i)
        row.set(values.columns().at(i), values.values().at(i));
    platform::insertRow(db, QStringLiteral("QEL0004BATCH"), row);
}

} // namespace

ProductBatches loadBatches(const Db &db, qint64 product) {
    ProductBatches b;
    // The inner join gives no rows for a product without batches, and then the user code and name
    // stay empty too. Grouping by all the selected columns folds identical rows into one.
    for (const Row &r :
         db.rows(QStringLiteral("SELECT P.PMCODE, P.PMUSERCODE, P.PMNAME, B.PMBATCH, B.MANUDATE, "
                                "B.EXPDATE, B.OPTBAL, B.PMUNIT, B.PMUNITVALUE, B.SRATE, B.SSRATE, "
                                "B.PRATE FROM QEL0004 P INNER JOIN QEL0004BATCH B ON B.PMCODE = "
                                "P.PMCODE WHERE P.PMCODE = ? GROUP BY P.PMCODE, P.PMUSERCODE, "
                                "P.PMNAME, B.PMBATCH, B.MANUDATE, B.EXPDATE, B.OPTBAL, B.PMUNIT, "
                                "B.PMUNITVALUE, B.SRATE, B.SSRATE, B.PRATE ORDER BY B.PMBATCH"),
                 {product})) {
        b.userCode = r.text(QStringLiteral("PMUSERCODE"));
        b.name = r.text(QStringLiteral("PMNAME"));
        const QString number = r.text(QStringLiteral("PMBATCH"));
        b.rows.push_back(
            {number, r.text(QStringLiteral("PMUNIT")), r.quantity(QStringLiteral("PMUNITVALUE")),
             r.date(QStringLiteral("MANUDATE")), r.date(QStringLiteral("EXPDATE")),
             r.quantity(QStringLiteral("OPTBAL")), r.money(QStringLiteral("SRATE")),
             r.money(QStringLiteral("SSRATE")), r.money(QStringLiteral("PRATE")), number});
    }
    // The ingredient has a query of its own, so a product with no ingredient still shows its
    // batches and one with no batches can still show its ingredient.
    const auto ingredient = db.row(QStringLiteral("SELECT C.CHEMICALNAME FROM QEL0004 P INNER JOIN "
                                                  "QEL0004CHEMICAL C ON C.CHEMCODE = P.CHEMCODE "
                                                  "WHERE P.PMCODE = ?"),
                                   {product});
    if (ingredient)
        b.ingredient = ingredient->text(QStringLiteral("CHEMICALNAME"));
    return b;
}

// The list is PMCODE and the nine columns that batchValues writes. A column added there belongs
// here too, or another user's change to it would go unnoticed.
platform::StoredCopy batchCopy(const Db &db, qint64 product) {
    return platform::StoredCopy::read(
        db, {{QStringLiteral("QEL0004BATCH"),
              {{"PMCODE", product}},
              {QStringLiteral("PMCODE"), QStringLiteral("PMUNIT"), QStringLiteral("PMUNITVALUE"),
               QStringLiteral("PMBATCH"), QStringLiteral("MANUDATE"), QStringLiteral("EXPDATE"),
               QStringLiteral("SRATE"), QStringLiteral("SSRATE"), QStringLiteral("PRATE"),
               QStringLiteral("OPTBAL")}}});
}

void saveBatches(const Db &db, qint64 product, const std::vector<BatchRow> &rows, bool loaded) {
    platform::Transaction tx(db);
    for (const BatchRow &r : rows) {
        if (r.batch.trimmed().isEmpty() || !r.expires.isValid() ||
            r.quantity <= platform::Quantity())
            continue;
        // Asked afresh for each row, so it also sees rows stored earlier in this loop: on first
        // entry, a number typed twice is inserted for the upper row and passed over for the lower
        // one.
        const bool onFile =
            db.row(QStringLiteral("SELECT PMCODE FROM QEL0004BATCH WHERE PMCODE = ? AND "
                                  "PMBATCH = ?"),
                   {product, r.batch.trimmed()})
                .has_value();
        // True only for a row that came from the database, which is updated; the others are
        // inserted.
        const bool keyed = loaded && !r.loadedBatch.isEmpty();
        if (!loaded && onFile)
            continue;
        if (!keyed) {
            insertBatch(db, product, r);
            continue;
        }
        // A loaded batch keeps its number when the new one is taken by another batch.
        const QString number = onFile ? r.loadedBatch : r.batch.trimmed();
        // The row is found by its loaded number. If A1 is changed to B2 and B2 is free, the batch
        // becomes B2; if B2 is on file, it stays A1 but its other values are still written. An
        // unchanged number is found on file as itself and so stays as it is.
        platform::updateRow(db, QStringLiteral("QEL0004BATCH"), batchValues(r, number),
                            {{"PMCODE", product}, {"PMBATCH", r.loadedBatch}});
    }
    tx.commit();
}

} // namespace tarvik::trading::stock
