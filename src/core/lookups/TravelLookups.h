#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QString>

namespace tarvik::core::inline lookups {

// Read-only lookups of the travel side.

// InvoiceRPT of the best INVPRNCON row for (branch, business area, customer), tried from the
// most to the least specific; the default when none matches. A Null InvoiceRPT gives "".
QString GetInvoiceTemplate(const platform::Db &db, const QString &branch,
                           const QString &businessArea, qint64 customer,
                           const QString &defaultTemplate);

// Agent commission of a folder line from AGTCOMD: the first rate found for (customer, product,
// product type, airline, destination), then (customer, airline, destination), then any airline,
// then any airline and destination. A percentage of the base (four decimals), or the fixed
// AMOUNT when the percentage is 0; 0 without a rate.
platform::Money GetAgentCommission(const platform::Db &db, qint64 customer, qint64 product,
                                   const QString &productType, const QString &airline,
                                   const QString &destination, const platform::Money &base);

// True when AGTCOMH says agent commission carries VAT.
bool GetAgentCommissionVat(const platform::Db &db);

// The user of this system mapped to a reservation-system agent sign; the sign itself when there
// is no mapping.
QString GetGdsUser(const platform::Db &db, const QString &gds, const QString &agentSign);

// One column of a city or airport code (CityCodes; of its lowest-numbered row when the code
// occurs twice); "" for an unknown city or a Null value.
QString GetCityField(const platform::Db &db, const QString &city, const QString &field);

} // namespace tarvik::core::lookups
