#pragma once

#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <optional>

namespace tarvik::travel::reference {

// Insurance products of suppliers (Insurance): one row per supplier and product type, with
// description, VAT and commission figures and conditions. No field is required: a product may
// have no supplier (code 0) or an empty type. The column Desc is always written double-quoted.

struct InsuranceProduct {
    qint64 suppCode = 0;  // SuppCode: the supplier's PRTYCODE
    QString type;         // Type
    QString description;  // "Desc"
    platform::Money vat;  // VAT: 0 when left empty
    platform::Money comm; // Comm: 0 when left empty
    QString conditions;   // Cond
};

struct LoadedInsuranceProduct {
    InsuranceProduct product;
    QString supplierName; // the supplier's PRTYNAME
};

// The product of a supplier and type, with the supplier's name; nothing when the supplier has
// no such product (or is not a party).
std::optional<LoadedInsuranceProduct> loadInsuranceProduct(const platform::Db &db,
                                                           const QString &type, qint64 suppCode);
// The stored rows the window shows, read before the record itself: a change is saved only while
// they are unchanged (StoredCopy).
platform::StoredCopy insuranceProductCopy(const platform::Db &db, const QString &type,
                                          qint64 suppCode);
// Replaces the supplier's product of that type (delete and insert in one transaction).
void saveInsuranceProduct(const platform::Db &db, const InsuranceProduct &product);

// A figure as the window shows it: up to four decimals, no trailing zeros ("17.5", "0").
QString figureText(platform::Money figure);

// The supplier pick list: name, user code, group, nominal account, party code.
QString supplierPickSql();

} // namespace tarvik::travel::reference
