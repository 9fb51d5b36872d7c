/*
 * Brings one chosen staged booking into the folder window. The click handler picks a mapper by the
 * staging code, looks for a stored folder with the same locator, and settles by questions whether
 * the booking may go in and into which folder. The mapper then fills the window, the tickets go
 * through their frame one by one, and the passengers are counted before the pricing is rebuilt.
 * Tickets still lacking a fare or vendor are reported at the end. The upload boxes and vsULGDS
 * carry the chosen upload through these steps and are set again when the form is reset.
 */
#include "travel/import/retrieve/RetrieveStep.h"

#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "travel/folder/FolderTables.h"
#include "travel/folder/FolderWindow.h"

namespace tarvik::travel::import::retrieve {

namespace tc = folder::ticketCol;

// The set holds grid row numbers, so it must belong to this grid with its rows still in the same
// places.
QStringList unpricedTickets(const core::STDGRID &tickets, const std::set<int> &withoutFare) {
    QStringList out;
    for (int r = 1; r < tickets.Rows(); ++r) {
        const QString pax = tickets.Grd(r, tc::Pax).trimmed();
        if (pax.isEmpty())
            continue;
        QStringList why;
        if (withoutFare.count(r) > 0)
            why << QStringLiteral("the booking holds no fare for it");
        // The vendor counts as missing when the amount read from its code is zero; the BSP column
        // then decides which of two explanations the user gets.
        if (core::leadingAmount(tickets.Grd(r, tc::SupplierCode)).isZero())
            why << (core::leadingAmount(tickets.Grd(r, tc::Bsp)).isZero()
                        ? QStringLiteral("no vendor, as it is no BSP ticket (it lacks a ticket "
                                         "number or a ticket date) and the booking names no "
                                         "other; choose the vendor in the ticket")
                        : QStringLiteral("no vendor, as the BSP supplier is not set (Settings > "
                                         "Company Preferences)"));
        if (why.isEmpty())
            continue;
        // A staged blank ticket number may read 0.
        const QString number = tickets.Grd(r, tc::TicketNo).trimmed();
        const bool ticketed = !core::leadingAmount(number).isZero();
        // A row for DOE JANE with number 1234567891 and no fare gives "DOE JANE, ticket
        // 1234567891: the booking holds no fare for it."; without a number the ticket part is left
        // out.
        out << (ticketed ? pax + QStringLiteral(", ticket ") + number : pax) +
                   QStringLiteral(": ") + why.join(QStringLiteral("; ")) + QLatin1Char('.');
    }
    return out;
}

RetrieveStep::RetrieveStep(folder::FolderWindow &window) : window_(window) {}

QDate RetrieveStep::computerDate() const {
    const auto &today = window_.context().today;
    return today ? today() : QDate::currentDate();
}

bool RetrieveStep::ask(qint64 messageId, const QString &p1) const {
    const auto &c = window_.context();
    return platform::Messages::yes(core::messageText(c.system, messageId, c.languageId, p1),
                                   core::programTitle());
}

std::optional<RetrieveStep::StoredFolder>
RetrieveStep::folderOfLocator(const QString &locator) const {
    // An empty locator would find every folder made by hand.
    if (locator.trimmed().isEmpty())
        return std::nullopt;
    // When several folders carry the locator, the first by folder number is taken.
    const auto row = window_.context().company.row(
        QStringLiteral("SELECT FOLDERNO, UPLOADDTE, STATUS FROM FolderMaster WHERE UPLOADRCL = ? "
                       "ORDER BY FOLDERNO"),
        {locator});
    if (!row)
        return std::nullopt;
    return StoredFolder{platform::toText(row->at(0)), platform::dates::fromVariant(row->at(1)),
                        int(platform::toInteger(row->at(2)))};
}

// One price line marked Y or C is enough to treat the whole folder as invoiced.
bool RetrieveStep::hasInvoicedLine(const QString &folderNo) const {
    return window_.context()
               .company
               .scalar(
                   QStringLiteral("SELECT COUNT(*) FROM FolderPriceDetails WHERE FOLDERNO = ? AND "
                                  "INVOICED IN ('Y', 'C')"),
                   {folderNo})
               .toLongLong() > 0;
}

void RetrieveStep::setUploadBoxes(const ChosenUpload &chosen) {
    window_.setBox(QStringLiteral("txtUploadNo"), chosen.uploadNo);
    window_.setBox(QStringLiteral("txtUploadGDS"), chosen.system);
}

RetrieveResult RetrieveStep::cmdUpload_Click(const ChosenUpload &chosen, bool rowChosen) {
    if (!rowChosen)
        return RetrieveResult::Nothing;
    const qint64 uploadNo = chosen.uploadNumber();
    if (uploadNo == 0)
        return RetrieveResult::Nothing;
    folder::FolderWindow &w = window_;
    const auto &c = w.context();
    // A booking mapped before and never saved: the new one replaces that folder, not joins it.
    const bool heldImport =
        !w.mStoredFolder && !w.refundMode() && !w.box(QStringLiteral("txtUploadNo")).isEmpty();
    BookingMapping mapping{w, c.company, chosen, uploadNo, c.year.yearId, computerDate(), lookups};
    mapping.listRows = &listRows;
    mapping.openReferenceRecord = openReferenceRecord;
    const BookingMapper *mapper = bookingMapper(chosen.code);
    // A system whose bookings nothing maps yet leaves the window as it is.
    if (!mapper)
        return RetrieveResult::Nothing;
    // A booking of a stored folder goes into it only for a user who may open folders; refused,
    // the window is left as it was.
    const auto stored = folderOfLocator(chosen.locator);
    if (stored && !w.mayOpenFolders())
        return RetrieveResult::Ended;
    // A prepare step may reset the folder form, as the Sabre one does, so it has to run before the
    // upload boxes are filled and the stored folder is loaded.
    if (mapper->prepare && !mapper->prepare(mapping))
        return RetrieveResult::Ended;

    w.GrdPass.HideAll(); // txtGridPass
    // This fills txtUploadNo, the box heldImport was worked out from, so that test has to stay
    // above this call.
    setUploadBoxes(chosen);
    w.vsULGDS = w.box(QStringLiteral("txtUploadGDS"));

    bool addUploadsOnly = false;
    if (stored) {
        // The stored folder is loaded before the questions are asked, and a No further down
        // returns without undoing this.
        w.fnSelectFolderDetails(stored->folderNo);
        const bool cancelled = stored->status == int(folder::FolderStatus::Cancelled);
        // An invoiced folder takes no booking: unless it is cancelled the retrieve ends here, and
        // if it is cancelled a Yes moves the booking to a fresh form. That path still meets the
        // date question below.
        if (hasInvoicedLine(stored->folderNo)) {
            if (!cancelled) {
                const auto &ctx = w.context();
                platform::Messages::show(core::messageText(ctx.system, 63, ctx.languageId),
                                         core::programTitle());
                return RetrieveResult::Ended;
            }
            if (!ask(62, stored->folderNo))
                return RetrieveResult::Ended;
            w.SetFolderForm();
            setUploadBoxes(chosen);
        } else if (w.vsULGDS == QLatin1String("AMADEUS") ||
                   w.vsULGDS == QLatin1String("WORLDSPAN")) {
            const bool hasLines =
                c.company
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM "
                                           "FolderPriceDetails WHERE FOLDERNO = ?"),
                            {stored->folderNo})
                    .toLongLong() > 0;
            if (hasLines) {
                if (!platform::Messages::yes(
                        QStringLiteral("Do you want to update the folder with this PNR ?"),
                        core::programTitle(), nullptr, platform::Icon::None))
                    return RetrieveResult::Ended;
                setUploadBoxes(chosen);
                // From here the date question, the clearing of the grids and the booked-by box are
                // skipped, so the rows the folder already has stay and the mapper works on top of
                // them.
                addUploadsOnly = true;
                // The folder's own system maps the uploads, whatever the chosen row's.
                mapper =
                    bookingMapper(w.vsULGDS == QLatin1String("AMADEUS") ? QStringLiteral("AIR")
                                                                        : QStringLiteral("PRT"));
            }
        }
        if (!addUploadsOnly) {
            // A folder without a stored upload date, or a row without a date, cannot tell which
            // is newer: the question of a newer booking is the safe one.
            const QDate rowDate = platform::dates::parseDisplay(chosen.date.trimmed());
            // Equal dates count as newer: a folder uploaded on 10 March and a row of 10 March ask
            // message 64, a folder of 11 March asks 65.
            const bool newer = !stored->uploadDate.isValid() || !rowDate.isValid() ||
                               stored->uploadDate <= rowDate;
            if (!ask(newer ? 64 : 65))
                return RetrieveResult::Ended;
        }
    } else if (w.mStoredFolder || heldImport) {
        // The window shows another folder, stored or imported and left unsaved: the booking
        // starts a folder of its own, keeping nothing of it (its Your Ref, customer, notes).
        w.SetFolderForm();
        setUploadBoxes(chosen);
        w.vsULGDS = w.box(QStringLiteral("txtUploadGDS"));
    }

    if (!addUploadsOnly) {
        // The grids are emptied before mapping because a mapper may write from row 1, as the Sabre
        // one does.
        w.ClearGrid();
        w.setBox(folder::FolderWindow::arrayName(QStringLiteral("txtBookedBy"), 0),
                 lookups.gdsUser(c.company, chosen.system, chosen.agentSign));
    }
    mapper->map(mapping);
    // The order matters: the ticket pass needs the mapped rows, the pricing is rebuilt from saved
    // tickets, and the check for missing vendors reads the grid after both.
    ticketPass();
    countPassengers();
    w.SelectPricingDetails();
    w.rebuildNow();
    const QStringList unpriced = unpricedTickets(w.GrdAirTickets, mapping.ticketsWithoutFare);
    if (!unpriced.isEmpty())
        platform::Messages::inform(
            QStringLiteral("Imported tickets without a fare or a vendor (a ticket without a "
                           "vendor has no pricing line until it has one):\n\n") +
                unpriced.join(QLatin1Char('\n')),
            core::programTitle());
    return RetrieveResult::Mapped;
}

// Opening and saving the frame for each row puts an imported ticket through the same steps as one
// entered by hand.
void RetrieveStep::ticketPass() {
    folder::FolderWindow &w = window_;
    // The earlier callback is put back after the loop, so a return added inside the loop must
    // restore it too.
    const auto previous = w.isRetrieveVisible;
    // The frames open and save unseen while the list is up.
    w.isRetrieveVisible = [] { return true; };
    for (int r = 1; r < w.GrdAirTickets.Rows(); ++r) {
        if (w.GrdAirTickets.Grd(r, tc::Pax).isEmpty())
            continue;
        w.moveToTicketCell(r, tc::Pax);
        // The mark has to be read before the next line overwrites it with N; a C is then set again
        // through the frame's check box, ahead of the save.
        const QString mark = w.GrdAirTickets.Grd(r, tc::CommissionOnly).trimmed();
        w.GrdAirTickets.setGrd(r, tc::CommissionOnly, QStringLiteral("N"));
        w.txtGrdAirTick_DblClick();
        if (mark == QLatin1String("C"))
            w.setChkComOnly(true);
        w.cmdTickSave_Click();
    }
    w.isRetrieveVisible = previous;
}

// Counts rows of the passenger grid and not of the ticket grid, so a second ticket row for someone
// does not raise the number.
void RetrieveStep::countPassengers() {
    folder::FolderWindow &w = window_;
    int count = 0;
    for (int r = 1; r < w.GrdPass.Rows(); ++r)
        if (!w.GrdPass.Grd(r, folder::passCol::FirstName).isEmpty())
            ++count;
    w.setBox(QStringLiteral("txtNoofPass"), count == 0 ? QString() : QString::number(count));
}

} // namespace tarvik::travel::import::retrieve
