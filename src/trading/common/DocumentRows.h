#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>

namespace tarvik::trading::common {

// What the sales and purchase saves do alike with a document's stored rows: numbers drawn before
// the transaction, the stored header re-read under its lock, the rows of a TRANID removed.

// The full name of a per-year table from its base name ("QEL0008SA_").
QString yearTable(const core::YearContext &year, const char *base);

// Text is written as '' rather than NULL, as the rows have always been.
QVariant textValue(const QString &value);

// A box's whole number; text that is none counts 0.
qint64 numberValue(const QString &text);

// The next number of a series; a year without the series refuses the save before anything is
// written.
qint64 drawnNumber(const platform::Db &db, const core::YearContext &year, const QString &counter);

// The stored header (a full table name) under its row lock; none when another user deleted it.
std::optional<platform::Row> lockedHeader(const platform::Db &db, const QString &headerTable,
                                          qint64 tranId);

// Refuses the save of a document that is no longer stored.
void requireStored(const std::optional<platform::Row> &header);

// Deletes the rows of one TRANID from the year's tables of these base names.
void removeRowsOf(const platform::Db &db, const core::YearContext &year, qint64 tranId,
                  std::initializer_list<const char *> bases);

// PGRCODE of a product; 0 for none.
qint64 productGroup(const platform::Db &db, qint64 product);

} // namespace tarvik::trading::common
