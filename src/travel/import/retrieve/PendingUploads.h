#pragma once

#include "platform/Db.h"

#include <QString>
#include <vector>

namespace tarvik::travel::import::retrieve {

// One row of the pending uploads list: a passenger of a staged booking of any system.
struct PendingUpload {
    QString source;  // "GALILEO", "SABRE", "AMADEUS", "WORLDSPAN"
    QString staff;   // the booking agent's sign
    QString booking; // record locator
    qint64 uploadNo = 0;
    QString name; // LAST/FIRST*TITLE as staged
    QString date; // the booking's date as staged; Sabre's day and month with the year id
    QString code; // "MIR", "FIL", "AIR", "PRT"
};

// The system name the list shows for a staging code.
QString systemNameOfCode(const QString &code);

// Every staged booking of the four systems, one row per passenger, in record-locator order, read
// with one statement. Galileo rows come without their header too (the number from the passenger
// rows); Sabre only for the booking types a folder takes; Worldspan only with an agent line.
std::vector<PendingUpload> pendingUploads(const platform::Db &db, const QString &yearId);

} // namespace tarvik::travel::import::retrieve
