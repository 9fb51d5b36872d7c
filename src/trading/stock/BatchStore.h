#pragma once

#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tarvik::trading::stock {

// Batches of a product (QEL0004BATCH) as the batch master keeps them.

struct BatchRow {
    QString batch;
    QString unit;
    platform::Quantity unitValue;
    QDate made;
    QDate expires;
    platform::Quantity quantity; // OPTBAL
    platform::Money salesRate;
    platform::Money specialRate;
    platform::Money purchaseRate;
    QString loadedBatch; // the number as loaded; empty for a row added in the window
};

struct ProductBatches {
    QString userCode;
    QString name;
    QString ingredient;
    std::vector<BatchRow> rows; // equal rows once, by batch number
};

ProductBatches loadBatches(const platform::Db &db, qint64 product);
// The product's batches as the batch master loads them, read before them: a save writes only while
// no batch was changed, added or removed since (StoredCopy). The stock a purchase moves in or out
// of a batch is left out: it is not the batch master's to write.
platform::StoredCopy batchCopy(const platform::Db &db, qint64 product);

// Stores the rows that have a batch number, an expiry date and a quantity above 0, top to bottom,
// in one transaction; the others are passed over. First entry (`loaded` false): a number the
// product already has is passed over. Batches loaded: a row with its loaded number updates that
// batch, renamed to the row's number when no batch of the product has it yet; a row added in the
// window is inserted, also under a number already on file.
void saveBatches(const platform::Db &db, qint64 product, const std::vector<BatchRow> &rows,
                 bool loaded);

} // namespace tarvik::trading::stock
