#pragma once

#include "platform/Db.h"
#include "platform/Money.h"
#include "reports/travel/SecondWindowChoice.h"

namespace tarvik::reports::travel {

// The hotel guest list (four layouts), the hotel booking report with one folder's money
// position and the hotel inventory status: selection formulas over the views QHotelGuestList,
// QHotelBookingReport and QHotelInvStatus; none refuses an empty selection.

struct GuestListChoice {
    TaggedBox hotelFrom, hotelTo;     // hotel ids
    TaggedBox projectFrom, projectTo; // project ids
    DatePair invoiceDates, stayDates;
    int layout = 0; // ComHGLType: 0 "Guest List" .. 3 "Guest List with Commission Details"
    QString layoutText = QStringLiteral("Guest List");
};
engine::TemplatePrint guestListPrint(const GuestListChoice &c);

// A folder's money position: invoiced net less returns, what the folder records as already
// paid, and what is left.
struct FolderMoney {
    platform::Money amountDue, amountPaid, balance;
};
// All three 0 for an empty folder number; a folder without invoices owes 0, one that is not on
// file has nothing paid.
FolderMoney folderMoney(const platform::Db &db, const QString &folderNo);

struct BookingChoice {
    DatePair dates;
    TaggedBox hotel, project, customer;
    QString passenger, roomType, folder; // as typed or picked
};
// A hotel, project or customer piece enters only when its pick left a code.
engine::TemplatePrint bookingReportPrint(const BookingChoice &c, const FolderMoney &money);

struct InventoryStatusChoice {
    DatePair dates;
    TaggedBox hotel, project;
};
engine::TemplatePrint inventoryStatusPrint(const InventoryStatusChoice &c);

} // namespace tarvik::reports::travel
