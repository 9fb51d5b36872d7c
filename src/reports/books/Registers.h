#pragma once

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
    qint64 viScheduleGroup = 0;
    bool vbScheduleOpening = false;
    // The book the receipts and payments window builds (1, 2 or 3).
    qint64 viDayBookKind = 0;
};

} // namespace tarvik::reports::books
