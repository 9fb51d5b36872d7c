#pragma once

#include <QDate>
#include <QString>

namespace tarvik::reports::books {

// Ledger and schedule selections handed from the ledger dialog, its openers and the account
// pick list to the book windows; reached as core::rt().registers<Registers>().
struct Registers {
    // "General", "CustLedger", "SuppLedger" or "Schedule".
    QString vsLedgerMode;
    // First and last code of the range (nominal or group code) and of the party range.
    qint64 vnLedgerFromCode = 0;
    qint64 vnLedgerToCode = 0;
    qint64 viLedgerFromParty = 0;
    qint64 viLedgerToParty = 0;
    // The account group the schedule register hands to the schedule window.
    qint64 viScheduleGroup = 0;
    // The start the register hands the schedule for its next build (the year start), leaving
    // the report period alone; invalid: the schedule starts at vdReportFrom.
    QDate vdScheduleFrom;
    bool vbScheduleOpening = false;
    // The book the receipts and payments window builds (1, 2 or 3).
    qint64 viDayBookKind = 0;
};

} // namespace tarvik::reports::books
