#pragma once

#include "travel/import/retrieve/BookingMapping.h"

namespace tarvik::travel::import::retrieve {

// Before the folder look-up of a Sabre booking: a booking with a back-office line starts a new
// folder, then the airline and city codes of its air segments are checked against the lists
// (messages 60 and 61; Yes opens the record after the rights check). False when a rights check
// refused: the retrieve ends there.
bool prepareSabreBooking(BookingMapping &mapping);

// A staged Sabre booking into the folder window: the tickets and the air segments through the
// segment frame's save, the hotel, rail and transfer lines, the passengers through the ticket
// frame, the remarks to print, the back-office lines and the other remarks as notes.
void mapSabreBooking(BookingMapping &mapping);

// The pieces of a Sabre hotel line's rate text (IU3VR2): "125.00GBP/98.50/.../INFO/...@ADDRESS
// FONE 0123 FAX 0456@". A piece whose markers are missing is empty.
struct SabreHotelRate {
    QString currency, amount, homeAmount, generalInfo, address, phone, fax;
};
SabreHotelRate sabreHotelRate(const QString &rateText);

// The arrival date of a segment: the departure moved by the day-change code (1 to 3 days on, 4
// and 5 one and two days back); any other code arrives on the departure date.
QDate sabreArrivalDate(const QDate &departure, const QString &dayChange);

} // namespace tarvik::travel::import::retrieve
