#pragma once

#include "core/posting/PostingSession.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/RowWriter.h"
#include "trading/common/AccountGrid.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace tarvik::trading::common {

// What the sales and purchase saves do alike with a document's rows: numbers drawn before the
// transaction, values written as the rows have always held them.

// The full name of a per-year table from its base name ("QEL0008SA_").
QString yearTable(const core::YearContext &year, const char *base);

// Text is written as '' rather than NULL, as the rows have always been.
QVariant textValue(const QString &value);

// A box's whole number; text that is none counts 0.
qint64 numberValue(const QString &text);

// The trading documents' fields as their windows label them, by column in capitals, for a
// refusal to name: headers, lines and account rows alike. A store adds or changes its own
// (fields.insert("BNO", "Bill No")).
QHash<QString, QString> documentFields();

// The texts a document will write, checked before its numbers are drawn so a refusal uses none
// up: the header row as the save builds it (drawn numbers left 0) in the year's `headerTable`,
// each line's texts in `lineTable`, named "Row N, <field>" by the line's grid row, then the
// voucher's (a document that posts). UserError naming the field of the first text its column
// cannot hold, by `fields`.
struct LineTexts {
    int row = 0;
    platform::RowValues texts;
};
void checkDocumentTexts(const platform::Db &db, const core::YearContext &year,
                        const char *headerTable, const platform::RowValues &header,
                        const char *lineTable, const std::vector<LineTexts> &lines,
                        const std::optional<core::VoucherHeader> &voucher,
                        const QHash<QString, QString> &fields);
// A purchase line's texts as stored: unit, line text (trimmed) and profit centre (trimmed).
LineTexts itemLineTexts(int row, const QString &unit, const QString &lineText,
                        const QString &profitCentre);
// A manual document's line texts as stored: narration, reference and profit centre, trimmed.
LineTexts manualLineTexts(int row, const QString &narration, const QString &reference,
                          const QString &profitCentre);

// PGRCODE of a product; 0 for none.
qint64 productGroup(const platform::Db &db, qint64 product);

// A document's account rows (its extra or VAT rows) into `table` under its TRANID, each side
// written as 0 when empty. With `postedOnly`, a row without an account or an amount is left out.
void writeAccountRows(const platform::Db &db, const QString &table,
                      const std::vector<AccountLine> &rows, qint64 tranId, bool postedOnly = true);

} // namespace tarvik::trading::common
