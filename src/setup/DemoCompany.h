#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QDate>
#include <QString>

namespace tarvik::setup {

// What a travel agent's and an accounts clerk's first day needs in the demo company, written
// through the masters' own stores:
//
//   addDemoDay(company, year, {adminUid, today, programFolder});
//
// the travel products under the codes the folder lines use (1 Ticket, 2 Hotel, 3 Car,
// 4 Insurance, 5 Package, 6 Tour, 7 Rail, 8 Cruise, 9 Others, 18 Transfers) with their sales,
// purchase and commission accounts, and the product counter moved past them; the tax codes 1
// (zero) and 2 (standard 20 %) with their VAT accounts; a product group and the trading
// accounts; a card processor taking Visa; the BSP supplier (self-billing) with its expense and
// income accounts; the goods received not invoiced, Net VAT and agent commission accounts in the
// settings; an upload and a done folder for each reservation system, made under the program
// folder; and a few airlines (BA, UA, AF, EK) and cities (LON, NYC, PAR, DXB), so that a flight
// can be booked. Throws UserError when a store refuses.
struct DemoDayContext {
    qint64 uid = 0;
    QDate today;
    QString programFolder;
};

void addDemoDay(const platform::Db &company, const core::YearContext &year,
                const DemoDayContext &context);

} // namespace tarvik::setup
