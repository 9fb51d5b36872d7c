#pragma once

#include "platform/Db.h"
#include "platform/Messages.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::travel::reference {

// Booking classes of the airlines (FLIGHTCLASS): per airline its class codes, stored in upper
// case, each with the name the system shows. Rows with a Null AIRID hold for every airline;
// they come with the database and no form writes them.
//
//     const auto refusal = checkFlightClasses(airId, rows);   // the first refusal, as data
//     if (!refusal) replaceFlightClasses(db, airId, rows);     // all of the airline's rows, or
//     none flightClassName(db, "Y", "BA");                          // the airline's own name wins

struct FlightClassRow {
    int gridRow = 0;   // where the row stands on the form (for the cursor of a refusal)
    QString classType; // CLASTYP
    QString name;      // CLASDESC
};

struct FlightClassRefusal {
    QString message;
    platform::Icon icon = platform::Icon::Critical;
    int gridRow = -1; // the row whose name must be given; -1 for none
};

// An airline's classes, ordered by class code; Null texts read as "".
std::vector<FlightClassRow> readFlightClasses(const platform::Db &db, const QString &airId);
// The airline's rows as the grid loads them, read before them: a save replaces them only while
// no row was changed, added or removed since (StoredCopy).
platform::StoredCopy flightClassCopy(const platform::Db &db, const QString &airId);

// Whether a class code occurs twice among the rows that have one (case ignored).
bool hasDuplicateClass(const std::vector<FlightClassRow> &rows);

// The checks before a save, in order: a class twice ("Duplicate Value Detected"), no airline
// ("Please Select Airways"), a row with a class and no name ("Please specify class name").
// Rows without a class are not checked.
std::optional<FlightClassRefusal> checkFlightClasses(const QString &airId,
                                                     const std::vector<FlightClassRow> &rows);

// Replaces the airline's rows with the rows that have a class, codes in upper case, in one
// transaction. Refuses an empty airline with "Please Select Airways".
void replaceFlightClasses(const platform::Db &db, const QString &airId,
                          const std::vector<FlightClassRow> &rows);
// Deletes the airline's rows; refuses an empty airline, so the general rows stay.
void deleteFlightClasses(const platform::Db &db, const QString &airId);

// The name of class `classType` for airline `airId`: the airline's own row, else the general
// row (Null AIRID); "" when neither exists.
QString flightClassName(const platform::Db &db, const QString &classType, const QString &airId);

// The airline pick list: name, then the code in the other columns.
QString airlinePickSql();

} // namespace tarvik::travel::reference
