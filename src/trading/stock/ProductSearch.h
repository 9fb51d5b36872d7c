#pragma once

#include "platform/Db.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::trading::stock {

// The products a line's product list offers, ordered by name: every product for an empty
// search, else those whose name (viProductSearchBy 2) or user code (1) begins with the trimmed
// text. The text is a bound value with % and _ taken literally; letter case is ignored on both
// back ends.
struct ProductSearchRow {
    QString userCode;
    QString name;
    qint64 product = 0;
    qint64 groupCode = 0;
};

enum ProductSearchBy { SearchByCode = 1, SearchByName = 2 };

// Products whose user code (or name) starts with `search`, every product for an empty one;
// ordered by name, or by the field searched when `orderBySearched`.
std::vector<ProductSearchRow> findProducts(const platform::Db &db, const QString &search,
                                           int searchBy, bool orderBySearched = false);
// The product whose PMUSERCODE is the trimmed code (a code typed into a line's code cell); none
// when no product has it.
std::optional<qint64> productByUserCode(const platform::Db &db, const QString &userCode);

} // namespace tarvik::trading::stock
