#pragma once

#include "core/grid/STDGRID.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tarvik::travel::folder {
class FolderWindow;
}

namespace tarvik::travel::import::retrieve {

// The row of the pending uploads list the consultant chose (FRetrieve's GrdRetrieve).
struct ChosenUpload {
    QString system;    // column 0: "GALILEO", "SABRE", "AMADEUS", "WORLDSPAN"
    QString agentSign; // column 1
    QString locator;   // column 2
    QString uploadNo;  // column 3, as the list shows it
    QString date;      // column 6
    QString code;      // column 7: "MIR", "FIL", "AIR", "PRT"

    qint64 uploadNumber() const;
};

// What the retrieve reads once and keeps for every booking of a run.
struct RetrieveLookups {
    std::optional<std::pair<QString, QString>> bspSupplier; // File: PRTYCODE, PRTYNAME
    QHash<QString, QString> gdsUsers;                       // system + "\n" + sign -> user

    std::pair<QString, QString> supplier(const platform::Db &db);
    QString gdsUser(const platform::Db &db, const QString &system, const QString &sign);
};

// One booking being mapped into the folder window.
struct BookingMapping {
    folder::FolderWindow &window;
    platform::Db db; // voConData
    const ChosenUpload &chosen;
    qint64 uploadNo = 0;
    QString yearId;     // vsYEARID
    QDate computerDate; // today on the computer's clock, not the program date
    RetrieveLookups &lookups;
    // The pending list's rows, for the bookings whose uploads of one locator go together.
    const std::vector<ChosenUpload> *listRows = nullptr;
    // Opens a reference record the consultant chose to add: view "Airways" or "CityCodes", the
    // code. Unset: nothing opens.
    std::function<void(const QString &view, const QString &code)> openReferenceRecord = {};
    // Ticket rows whose booking holds no fare record (a later upload of the booking may bring
    // one): the retrieve names them when it is done.
    std::set<int> ticketsWithoutFare = {};

    // Records whether the booking staged a fare for the ticket row.
    void noteFare(int ticketRow, bool staged);
};

// A reservation system's mapping, by its staging code. `prepare` runs before the folder look-up
// (a system that checks its codes or resets the window there); false ends the retrieve.
struct BookingMapper {
    std::function<void(BookingMapping &)> map;
    std::function<bool(BookingMapping &)> prepare;
};
// The mapper of a staging code ("MIR", "FIL", "AIR", "PRT"); none for a code nothing maps.
const BookingMapper *bookingMapper(const QString &code);

// ---- Rules every mapping shares ----

// A staged day and month (15MAR) as "15/MAR/yyyy": the financial year, or the next one when that
// month of the financial year began before the current month of the computer's date. "" for text
// that is not a day and a month.
QString dayMonthDate(const QString &staged, const QString &yearId, const QDate &computerDate);

// Row filling: the row after `row`; once it passes `threshold` every grid gets one more row.
int nextFilledRow(int row, std::initializer_list<core::STDGRID *> grids, int threshold = 7);
// Gives the grid the row before it is written.
void ensureRow(core::STDGRID &grid, int row);

// A staged value as text: Null gives "".
QString stagedText(const QVariant &value);
// A staged value that holds something: neither Null nor blank.
bool isStaged(const QVariant &value);
// The amount a staged value begins with (Null and text without a number give 0).
platform::Money stagedAmount(const QVariant &value);

// A staged passenger name LAST/FIRST*TITLE in its parts: the last name is empty without "/",
// the first name the whole name then; the title is what follows the first "*".
struct PassengerName {
    QString last, first, title;
};
PassengerName splitPassengerName(const QString &name);

} // namespace tarvik::travel::import::retrieve
