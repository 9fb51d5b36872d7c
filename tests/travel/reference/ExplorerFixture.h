/*
 * Prepares the state and rows that the explorer tests share. SetUp puts the year and working date
 * into core::rt() and stores the same year in the company; the builders then insert one row per
 * call, linked by folder number. A test calls addFolder first and adds what its list reads.
 */
#pragma once

#include "ReferenceFixture.h"
#include "platform/Dates.h"
#include "support/Rows.h"

#include <QDate>

namespace tarvik::test {

// The travel explorer's lists: a company whose working date is 1 June 2026, with builders for
// folders, their invoices, passengers, segments and tickets (only the columns the lists read).
class ExplorerTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        if (IsSkipped())
            return;
        // This is a reference to the shared state, so the assignments below take effect for the
        // code under test and not for a copy.
        auto &s = core::rt();
        s.vsYEARID = QStringLiteral("2026");
        s.vdSDATE = QDate(2026, 4, 1);
        s.vdEDATE = QDate(2027, 3, 31);
        s.vdProgramDate = today;
        rows::addYear(company(), s.vsYEARID, s.vdSDATE, s.vdEDATE);
    }

    // Number, date and customer come first and the rest has defaults, so a test can stop its
    // initialiser after the third value.
    struct Folder {
        const char *no;
        QDate date;
        const char *customer;
        int status = 1;
        qint64 party = 0;
        const char *destination = "";
        const char *bookedBy = "";
        int ticketDelivered = 0;
    };
    void addFolder(const Folder &f) {
        // Receipt is fixed to 'Not Paid' and cannot be set through Folder.
        company().exec("INSERT INTO FolderMaster (FOLDERNO, FOLDERDATE, CUSTOMERNAME, STATUS, "
                       "PRTYCODE, DESTINAION, BOOKEDBY, TicketDelivered, Receipt) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?, 'Not Paid')",
                       {f.no, platform::dates::toVariant(f.date), f.customer, f.status, f.party,
                        f.destination, f.bookedBy, f.ticketDelivered});
    }
    // The net amount is passed as text, which keeps a decimal such as "10.10" from going through a
    // floating-point value.
    void addInvoice(const char *folder, qint64 number, const QDate &date, const char *net) {
        company().exec("INSERT INTO Invoice (FOLDERNO, INVOICENO, INVDATE, NETAMOUNT) VALUES "
                       "(?, ?, ?, ?)",
                       {folder, number, platform::dates::toVariant(date), net});
    }
    void addPassenger(const char *folder, const char *last, const char *first) {
        company().exec("INSERT INTO PassengerMaster (FOLDERNO, LASTNAME, FIRSTNAME) VALUES "
                       "(?, ?, ?)",
                       {folder, last, first});
    }
    void addSegment(const char *folder, const char *pnr) {
        company().exec("INSERT INTO AirSegDetails (FOLDERNO, PNRNO) VALUES (?, ?)", {folder, pnr});
    }
    void addTicket(const char *folder, const char *ticket) {
        company().exec("INSERT INTO AirTicketDetails (FOLDERNO, TICKETNO) VALUES (?, ?)",
                       {folder, ticket});
    }

    // Initialised with the object, so tests and SetUp read the same day.
    const QDate today{2026, 6, 1};
};

} // namespace tarvik::test
