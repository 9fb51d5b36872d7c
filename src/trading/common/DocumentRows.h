#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
#include <QVariant>

namespace tarvik::trading::common {

// What the sales and purchase saves do alike with a document's rows: numbers drawn before the
// transaction, values written as the rows have always held them.

// The full name of a per-year table from its base name ("QEL0008SA_").
QString yearTable(const core::YearContext &year, const char *base);

// Text is written as '' rather than NULL, as the rows have always been.
QVariant textValue(const QString &value);

// A box's whole number; text that is none counts 0.
qint64 numberValue(const QString &text);

// The next number of a series; a year without the series refuses the save before anything is
// written.
qint64 drawnNumber(const platform::Db &db, const core::YearContext &year, const QString &counter);

// PGRCODE of a product; 0 for none.
qint64 productGroup(const platform::Db &db, qint64 product);

} // namespace tarvik::trading::common
