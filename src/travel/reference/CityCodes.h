#pragma once

#include "core/session/RecordRefusal.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <array>
#include <optional>

namespace tarvik::travel::reference {

// City and airport codes (CityCodes): a row number given by the master (CITYCODE, which
// hotels carry as their city), the code used on air segments (CITYID) and the city's details.
// Codes are not checked for duplicates; a load by code takes the row with the lowest number.
// A save writes every column, those of the "Other Details" tab included.

struct City {
    QString cityId;                      // CITYID
    QString name;                        // CITYNAME
    QString cityId1;                     // CITYID1: the city served
    QString name1;                       // CITYNAME1
    QString country;                     // COUNTRY
    QString globalRegion;                // GLOBALREGION
    QString regionName;                  // REGIONNAME
    std::array<QString, 5> descriptions; // DESCRIPTION1 to DESCRIPTION5
    QString url;                         // URL
};

struct StoredCity {
    qint64 number = 0; // CITYCODE
    City city;
};

// The city of a code (trimmed); nothing for an unknown or blank code. Null texts read as "".
std::optional<StoredCity> loadCity(const platform::Db &db, const QString &cityId);
// The stored rows the window shows, read before the record itself: a change is saved only while
// they are unchanged (StoredCopy).
platform::StoredCopy cityCopy(const platform::Db &db, const QString &cityId);
// The check before a save: a blank name.
std::optional<core::RecordRefusal> checkCity(const City &city);
// Replaces row `replacing` (its number kept) or adds the city under the next number, in one
// transaction; returns the number.
qint64 saveCity(const platform::Db &db, const City &city, std::optional<qint64> replacing);

} // namespace tarvik::travel::reference
