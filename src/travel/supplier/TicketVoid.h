#pragma once

#include "platform/Db.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tarvik::travel::supplier {

// A ticket voided in the airline's void period: a void line in the BSP register (TTYPE 'VTKT',
// Remarks 'CANX', amounts 0, 'GR') for the bill to match, the folder's ticket moved onto the
// replacement number, and with the ticket register in use the voided number marked 'V' and the
// new one 'I'. What a void does follows the stored status of the folder typed:
//
//     VoidOutcome o = TicketVoid::Void(db, input);   // o.messages, o.close, o.reloadFolder
//
// Open (or no folder row): only the void line and the 'V' mark. Saved: the folder's ticket is
// renumbered (and a BSP ticket's void line written). Invoiced: as Saved, and a BSP ticket's "TKT"
// register line renumbered too; refused while that line is on a held or reconciled bill. Any
// other status takes no void. Each button writes in one transaction or not at all.

struct VoidInput {
    QString folderNo;            // txtFolder
    QString voidedNo;            // txtTickNo
    QString newNo;               // txtTickNoNew
    QString passenger;           // txtPass
    QDate ticketDate;            // dtpTickdate
    bool ticketRegister = false; // vbTICKETREG
};

struct VoidOutcome {
    std::vector<QString> messages; // information boxes, in order
    bool close = false;            // the dialog closes
    bool reloadFolder = false;     // the folder window loads the folder again
    bool written = false;
};

namespace TicketVoid {
VoidOutcome Void(const platform::Db &db, const VoidInput &input);
// Removes the void line written with the same folder, voided number and ticket date, and puts
// the voided number back to 'N' when one was removed.
VoidOutcome DeleteVoid(const platform::Db &db, const VoidInput &input);
} // namespace TicketVoid

} // namespace tarvik::travel::supplier
