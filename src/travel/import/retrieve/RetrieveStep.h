#pragma once

#include "travel/import/retrieve/BookingMapping.h"

namespace tarvik::travel::folder {
class FolderWindow;
}

namespace tarvik::travel::import::retrieve {

// Why ticket rows of the window lack their fare or their vendor, one line a ticket ("JANE DOE,
// ticket 1234567891: ..."); `withoutFare` the rows whose booking staged no fare. A ticket
// without a vendor gets no pricing line. None when every ticket has both.
QStringList unpricedTickets(const core::STDGRID &tickets, const std::set<int> &withoutFare);

// How a retrieve ended.
enum class RetrieveResult {
    Nothing, // no row chosen, or an empty row: nothing changed
    Ended,   // stopped at a question or a refusal: the window as far as it came, the list open
    Mapped   // the booking is in the window: the list closes
};

// The retrieve step: a chosen staged booking into the folder window, as a consultant would fill
// it. It writes only the window (boxes, grids, frames' saves, the pricing rebuild); the folder
// save stores the folder and clears the upload's staged rows.
class RetrieveStep {
public:
    explicit RetrieveStep(folder::FolderWindow &window);

    // `rowChosen`: the list's txtGrpId is not empty. The computer's date comes from the window's
    // context (its clock when unset).
    RetrieveResult cmdUpload_Click(const ChosenUpload &chosen, bool rowChosen);

    // The ticket pass: every ticket row with a passenger through the ticket frame and its save,
    // a commission-only mark "C" kept.
    void ticketPass();
    // txtNoofPass: the passenger rows with a first name; empty for none.
    void countPassengers();

    // Kept across the bookings of one run.
    RetrieveLookups lookups;
    // The pending list's data rows, for the uploads that share the chosen row's locator.
    std::vector<ChosenUpload> listRows;
    // What opens a reference record the booking's code check offers to add (the forms set it).
    std::function<void(const QString &view, const QString &code)> openReferenceRecord;

private:
    struct StoredFolder {
        QString folderNo;
        QDate uploadDate;
        int status = 0;
    };
    std::optional<StoredFolder> folderOfLocator(const QString &locator) const;
    bool hasInvoicedLine(const QString &folderNo) const;
    bool ask(qint64 messageId, const QString &p1 = {}) const;
    void setUploadBoxes(const ChosenUpload &chosen);
    QDate computerDate() const;

    folder::FolderWindow &window_;
};

} // namespace tarvik::travel::import::retrieve
