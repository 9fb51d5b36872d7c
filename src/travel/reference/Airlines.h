#pragma once

#include "core/session/RecordRefusal.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <optional>

namespace tarvik::travel::reference {

// Airlines (AirwaysMaster): a row number given by the master, the airline code used on air
// segments and tickets, its name and country. Codes are not checked for duplicates; a load by
// code takes the row with the lowest number, so the result never varies.
//
//     if (const auto refusal = checkAirline(a)) ...       // "Please Specify the Name"
//     const qint64 n = saveAirline(db, a, loadedNumber);  // replaces that row, or adds one

struct Airline {
    QString airId;   // AIRID, as typed
    QString name;    // AIRNAME
    QString country; // AIRCOUNTRY
};

struct StoredAirline {
    qint64 number = 0; // AIRWAYSCODE
    Airline airline;
};

// The airline of a code (trimmed); nothing for an unknown or blank code. Null texts read as "".
std::optional<StoredAirline> loadAirline(const platform::Db &db, const QString &airId);
// The stored rows the window shows, read before the record itself: a change is saved only while
// they are unchanged (StoredCopy).
platform::StoredCopy airlineCopy(const platform::Db &db, const QString &airId);
// The check before a save: a blank name.
std::optional<core::RecordRefusal> checkAirline(const Airline &airline);
// Replaces row `replacing` (its number kept) or adds the airline under the next number, in one
// transaction; returns the number.
qint64 saveAirline(const platform::Db &db, const Airline &airline, std::optional<qint64> replacing);

} // namespace tarvik::travel::reference
