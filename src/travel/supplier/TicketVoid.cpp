/*
 * Voids an airline ticket, or takes such a void back, by writing to the ticket register table, the
 * folder's ticket and the register's status marks. Void trims the typed values once, reads the
 * folder's status and hands over to the open-folder or the stored-ticket path; DeleteVoid removes
 * the line that either path may have inserted. Checks run before the first write, and the writes
 * of a void share one transaction that must reach its commit. The result travels back as a
 * VoidOutcome, whose flags tell the dialog whether to close, reload the folder and treat data as
 * changed.
 */
#include "travel/supplier/TicketVoid.h"

#include "platform/Dates.h"
#include "platform/RowWriter.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderTables.h"

#include <optional>

namespace tarvik::travel::supplier {

using platform::Db;
using platform::Row;

// The helpers sit in the TicketVoid namespace: the folder is built as one unit with its
// neighbours, whose own helpers share some of these names.
namespace TicketVoid {
namespace {

// Shared by the empty-field checks and the ticket lookup, so those refusals read the same.
const QString InvalidEntry = QStringLiteral("invalid Entry!");

// Trimmed copies of the typed texts, made once so that checks, queries and writes compare the same
// values. A number typed as " 123 " is handled as "123" throughout.
struct Trimmed {
    QString folder, voided, replacement, passenger;
    explicit Trimmed(const VoidInput &in)
        : folder(in.folderNo.trimmed()), voided(in.voidedNo.trimmed()),
          replacement(in.newNo.trimmed()), passenger(in.passenger.trimmed()) {}
};

// One message with close, reloadFolder and written all false, so the user can correct the entry in
// the open dialog.
VoidOutcome stayOpen(const QString &text) {
    return {{text}, false, false, false};
}

void insertVoidLine(const Db &db, const VoidInput &in, const Trimmed &t) {
    // DeleteVoid finds this line again by folder, date, number, Remarks and TTYPE, so a change to
    // any of these values here must be made in its DELETE too.
    platform::insertRow(db, QStringLiteral("QBSP200"),
                        {{QStringLiteral("FOLDER"), t.folder},
                         {QStringLiteral("PASSNAME"), t.passenger},
                         {QStringLiteral("TKTDTE"), platform::dates::toVariant(in.ticketDate)},
                         {QStringLiteral("TKTNO"), t.voided},
                         {QStringLiteral("FARE"), 0},
                         {QStringLiteral("TAX"), 0},
                         {QStringLiteral("COMM"), 0},
                         {QStringLiteral("PO"), 0},
                         {QStringLiteral("PAYB"), 0},
                         {QStringLiteral("TYPE"), QString()},
                         {QStringLiteral("IATANO"), QString()},
                         {QStringLiteral("PRTYCODE"), 0},
                         {QStringLiteral("VairlineAIRWAYSCODE"), 0},
                         {QStringLiteral("BRID"), QString()},
                         {QStringLiteral("PCID"), QString()},
                         {QStringLiteral("Remarks"), QStringLiteral("CANX")},
                         {QStringLiteral("TTYPE"), QStringLiteral("VTKT")},
                         {QStringLiteral("Status"), QStringLiteral("GR")}});
}

// The folder belongs to the condition: the same number in another folder keeps its value.
void renumberFolderTicket(const Db &db, const Trimmed &t) {
    db.exec(QStringLiteral(
                "UPDATE AirTicketDetails SET TICKETNO = ? WHERE TICKETNO = ? AND FOLDERNO = ?"),
            {t.replacement, t.voided, t.folder});
}

// The TTYPE test limits the change to the sale line. Void lines carry 'VTKT' and stay on the
// voided number, where DeleteVoid looks for them.
void renumberRegisterLine(const Db &db, const Trimmed &t) {
    db.exec(QStringLiteral("UPDATE QBSP200 SET TKTNO = ? WHERE TKTNO = ? AND FOLDER = ? AND TTYPE "
                           "= 'TKT'"),
            {t.replacement, t.voided, t.folder});
}

// Both marks are written inside the caller's transaction, so one number is not marked without the
// other.
void markVoidedAndIssued(const Db &db, const Trimmed &t) {
    folder::TicketStatus(db, t.voided, QStringLiteral("V"), t.folder);
    folder::TicketStatus(db, t.replacement, QStringLiteral("I"), t.folder);
}

// With the register in use a void needs at least one of its two numbers there; the refusal has
// one message per missing number.
std::vector<QString> registerRefusal(const Db &db, const VoidInput &in, const Trimmed &t) {
    if (!in.ticketRegister)
        return {};
    // Gathers the missing numbers first and judges afterwards. With only the replacement missing
    // the list holds one message, which is below 2, so the void goes on; with both missing the two
    // messages are returned.
    std::vector<QString> missing;
    for (const QString &number : {t.voided, t.replacement})
        if (folder::TicketStatus(db, number, t.folder) == QLatin1String("E"))
            missing.push_back(QStringLiteral("Ticket No '%1'is not found in Register").arg(number));
    if (missing.size() < 2)
        return {};
    return missing;
}

// The state of the bill holding the ticket's register lines: "R", "H", "" when free; none
// without a line.
std::optional<QString> registerLineState(const Db &db, const Trimmed &t) {
    // Several lines can match, and the strictest state wins: "R" ends the search, "H" replaces a
    // free state, and a free line never replaces "H". Lines reading "", "H", "" therefore give
    // "H".
    std::optional<QString> state;
    for (const Row &r : db.rows(QStringLiteral("SELECT SELC FROM QBSP200 WHERE TKTNO = ? AND "
                                               "FOLDER = ?"),
                                {t.voided, t.folder})) {
        const QString selc = r.text(QStringLiteral("SELC")).trimmed();
        if (selc == QLatin1String("R"))
            return selc;
        if (selc == QLatin1String("H"))
            state = selc;
        else if (!state)
            state = QString();
    }
    return state;
}

// Needs no replacement number, because no ticket is renumbered on this path.
VoidOutcome voidInOpenFolder(const Db &db, const VoidInput &in, const Trimmed &t) {
    if (t.voided.isEmpty() || t.folder.isEmpty())
        return stayOpen(InvalidEntry);
    platform::Transaction tx(db);
    insertVoidLine(db, in, t);
    if (in.ticketRegister)
        folder::TicketStatus(db, t.voided, QStringLiteral("V"), t.folder);
    tx.commit();
    return {{}, true, false, true};
}

// Runs its checks from the cheapest to the most specific and opens the transaction only when none
// has refused. The invoiced flag adds the bill check and the register renumbering; the rest is
// common to saved and invoiced folders.
VoidOutcome voidStoredTicket(const Db &db, const VoidInput &in, const Trimmed &t, bool invoiced) {
    if (t.replacement.isEmpty() || t.voided.isEmpty() || t.folder.isEmpty())
        return stayOpen(InvalidEntry);
    if (!folder::TicketExsistsInFolder(db, t.voided, t.folder))
        return {{InvalidEntry}, true, false, false};
    VoidOutcome done{{}, true, true, false};
    const bool bsp = folder::GetIsBSPTicket(db, t.voided, t.folder);
    // Only an invoiced BSP ticket has its register lines examined; a saved folder's ticket goes
    // straight on to the register refusal.
    if (invoiced && bsp) {
        const auto state = registerLineState(db, t);
        if (!state)
            return done;
        if (*state == QLatin1String("R"))
            return {{QStringLiteral("You can't void this ticket.Ticket Already Reconciled.")},
                    true,
                    true,
                    false};
        if (*state == QLatin1String("H"))
            return {{QStringLiteral(
                        "You can't void this ticket.Ticket Already Held for Reconciliation.")},
                    true,
                    true,
                    false};
    }
    // An empty list means no refusal, so done can carry the messages and still serve as the
    // success result below.
    done.messages = registerRefusal(db, in, t);
    if (!done.messages.empty())
        return done;
    // The renumbering and the new void line belong together: a failure between them must not leave
    // the folder on the new number without its void line.
    platform::Transaction tx(db);
    renumberFolderTicket(db, t);
    if (invoiced && bsp)
        renumberRegisterLine(db, t);
    if (bsp)
        insertVoidLine(db, in, t);
    if (in.ticketRegister)
        markVoidedAndIssued(db, t);
    tx.commit();
    // Set only after the commit, so written does not report changes that were not stored.
    done.written = true;
    return done;
}

} // namespace

// The folder's stored status alone picks the path. A status of -1 is treated like an open folder,
// and a status outside the listed cases is refused with a closing message.
VoidOutcome Void(const Db &db, const VoidInput &in) {
    const Trimmed t(in);
    switch (folder::GetFolderStatus(db, t.folder)) {
    case -1:
    case int(folder::FolderStatus::Open):
        return voidInOpenFolder(db, in, t);
    case int(folder::FolderStatus::Saved):
        return voidStoredTicket(db, in, t, false);
    case int(folder::FolderStatus::Invoiced):
        return voidStoredTicket(db, in, t, true);
    default:
        return {{QStringLiteral("You can't Void this ticket. Folder already Refunded/Deleted")},
                true,
                false,
                false};
    }
}

VoidOutcome DeleteVoid(const Db &db, const VoidInput &in) {
    const Trimmed t(in);
    if (t.voided.isEmpty() || t.folder.isEmpty())
        return stayOpen(InvalidEntry);
    // Read before the delete, since both the refusal and the mark below depend on it.
    const bool inRegister = folder::TicketStatus(db, t.voided, t.folder) != QLatin1String("E");
    platform::Transaction tx(db);
    // The ticket date is part of the key, so the same date must be entered as for the void. The
    // count of removed rows drives the decisions that follow.
    const int removed =
        db.exec(QStringLiteral("DELETE FROM QBSP200 WHERE FOLDER = ? AND TKTDTE = ? AND TKTNO = ? "
                               "AND Remarks = 'CANX' AND TTYPE = 'VTKT'"),
                {t.folder, platform::dates::toVariant(in.ticketDate), t.voided});
    // A number the register lacks is refused unless a void was written for it (a void of an open
    // folder needs no register), which can then be taken out again.
    if (removed == 0 && !inRegister)
        return stayOpen(InvalidEntry);
    // A void that was never written leaves the register's mark alone.
    if (removed > 0 && inRegister)
        folder::TicketStatus(db, t.voided, QStringLiteral("N"), QString());
    tx.commit();
    return {{}, true, false, removed > 0};
}

} // namespace TicketVoid

} // namespace tarvik::travel::supplier
