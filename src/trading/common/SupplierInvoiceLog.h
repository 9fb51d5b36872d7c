#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tarvik::trading::common {

// The folder history line a supplier invoice writes for each of its lines (action 8, "System"):
// "Sl No:<voucher> Supplier invoice:<bill number>, Amount:<line total>", and ", PD:<difference>"
// when the price differences were posted.
struct SupplierInvoiceLine {
    QString folderNo;
    qint64 uid = 0;
    QDateTime at;
    qint64 voucherNo = 0;
    QString billNo;
    platform::Money total;
    std::optional<platform::Money> priceDifference;
};
void logSupplierInvoiceLine(const platform::Db &db, const SupplierInvoiceLine &line);

} // namespace tarvik::trading::common
