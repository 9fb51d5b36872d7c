#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Quantity.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace tarvik::trading::stock {

// What happened to a product in the year, in base units, read from the year's line tables
// (nothing written):
//
//   ProductActivity a = readProductActivity(db, year, product);       // the activity list
//   ActivityTotals t = activityTotals(a, withOpening ? GetOpeningStock(...) : std::nullopt);
//   auto vouchers = readProductVouchers(db, year, product, a.rows[i].type);
//   ProductMonthlySales m = readMonthlySales(db, year, product);
//
// Sales and purchase lines count QTY x their unit's factor, transfers their QTY_CONVERT, as the
// stock recount does; dates and numbers come from the documents' headers.

struct ProductActivityRow {
    QString kind; // "Sales", "Sales Return", "Purchase", "Purchase Return", or the VRNAME
    bool reportPeriod = false; // "From - To" shows the report period, not the lines' dates
    QDate first, last;
    qint64 count = 0;
    std::optional<platform::Quantity> in, out;
    int type = 0; // VRTYPE: 10, 11, 12, 13, or the transfer type
};

struct ProductActivity {
    std::vector<ProductActivityRow> rows;
    platform::Quantity movementsIn;
    platform::Quantity movementsOut;
};

ProductActivity readProductActivity(const platform::Db &db, const core::YearContext &year,
                                    qint64 product);

struct ActivityTotals {
    platform::Quantity opening; // 0 without the opening
    platform::Quantity totalIn; // movements in plus the opening
    platform::Quantity totalOut;
    platform::Quantity balance; // in - out
};
ActivityTotals activityTotals(const ProductActivity &activity,
                              const std::optional<platform::Quantity> &opening);

// One document of the product: every line of it summed.
struct ProductVoucher {
    QString number; // BNO
    QDate date;
    std::optional<platform::Quantity> in, out;
    int type = 0;
    qint64 tranId = 0;
};
// The documents of one type (10 to 13, 31 to 46) holding the product, by date and number; none
// for another type.
std::vector<ProductVoucher> readProductVouchers(const platform::Db &db,
                                                const core::YearContext &year, qint64 product,
                                                int type);

// The product's sales quantity per calendar month; the previous year only when QEL0001 has it
// (previousYearId empty otherwise).
struct ProductMonthlySales {
    std::array<std::optional<platform::Quantity>, 12> current;
    std::array<std::optional<platform::Quantity>, 12> previous;
    QString previousYearId;
    bool previousHasSales = false;
};
ProductMonthlySales readMonthlySales(const platform::Db &db, const core::YearContext &year,
                                     qint64 product);

} // namespace tarvik::trading::stock
