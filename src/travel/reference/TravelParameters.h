#pragma once

#include "core/session/RecordRefusal.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvik::travel::reference {

// The company's travel parameters: the reservation-system user map (QGUS100), the invoice print
// conditions (INVPRNCON) and the travel keys of the settings row File. The window hands over its
// grid rows as typed; the store keeps the rows that are complete and writes all three in one
// transaction.
//
//     TravelParameters p = loadTravelParameters(db, vbExtCustomer);
//     if (const auto refusal = checkTravelParameters(p, reportsRoot())) ...  // nothing written
//     saveTravelParameters(db, p, reportsRoot());
//
// Refused, with nothing written: two map rows with the same reservation system and agent sign,
// and a condition whose directory is not the report folder or one plain folder directly in it.

// The reservation systems of the map, in the order the window lists them.
QStringList reservationSystems();

// One row of the user map as the grid holds it.
struct GdsUserRow {
    QString gds;     // GDS
    QString gdsUser; // GDSUSER, the agent sign
    QString qelUser; // QELUSER, the back-office user's name

    friend bool operator==(const GdsUserRow &, const GdsUserRow &) = default;
};

// One print condition as the grid holds it.
struct InvoiceConditionRow {
    QString branch;         // BRID; "" any branch
    QString area;           // BAID; "" any business area
    QString customer;       // the customer's name as shown
    QString directory;      // InvoiceRPT: "" or "\" + folder name
    qint64 customerCode{0}; // PRTYCODE; 0 any customer

    friend bool operator==(const InvoiceConditionRow &, const InvoiceConditionRow &) = default;
};

// The travel keys of File.
struct TravelKeys {
    QString iataNo;                     // IATANo
    bool showBusinessArea{false};       // ShowBAREA
    bool showAgentCommission{false};    // ShowAGTCOMONINV
    bool showPassengerList{false};      // ShowPASSONINV
    qint64 agentCommissionAccount{0};   // AGTCOMNACODE
    QString agentCommissionAccountName; // AGTCOMNANAME
    bool enableTovu{false};             // EnableTOVU

    friend bool operator==(const TravelKeys &, const TravelKeys &) = default;
};

struct TravelParameters {
    std::vector<GdsUserRow> gdsUsers; // grid rows 1.. in order
    std::vector<InvoiceConditionRow> invoiceConditions;
    TravelKeys keys;
};

// Both tables (the map ordered by GDS, the conditions with the customer's name from QEL0002, or
// CQEL0002 with the customer companion) and the File keys; Nulls read as "" and 0.
TravelParameters loadTravelParameters(const platform::Db &db, bool extCustomer);
// What the window loads, read before it: the travel keys of File and every row of both tables. A
// save replaces them only while none changed since (StoredCopy).
platform::StoredCopy travelParametersCopy(const platform::Db &db);

// The map rows a save writes: trimmed, all three values filled.
std::vector<GdsUserRow> storedGdsUsers(const std::vector<GdsUserRow> &rows);
// The condition rows a save writes: those with a directory, trimmed; the customer code only
// while the customer cell is filled, else 0.
std::vector<InvoiceConditionRow>
storedInvoiceConditions(const std::vector<InvoiceConditionRow> &rows);

// The first refusal of a save, naming the rows (1-based grid rows); nothing when it may go.
std::optional<core::RecordRefusal> checkTravelParameters(const TravelParameters &parameters,
                                                         const QString &reportsRoot);
// Checks, then in one transaction replaces both tables and updates the File keys. A refusal
// is thrown as RecordRefused before anything is written.
void saveTravelParameters(const platform::Db &db, const TravelParameters &parameters,
                          const QString &reportsRoot);

// The customers' table: CQEL0002 while the customer companion is on, else QEL0002.
QString customerTable(bool extCustomer);

// The pick lists of the travel windows.
QString userPickSql();
QString branchPickSql();
QString businessAreaPickSql();
QString customerPickSql(bool extCustomer);
// Nominal accounts of groups of type 3 (expenses) or 4 (income).
QString agentCommissionAccountPickSql();

} // namespace tarvik::travel::reference
