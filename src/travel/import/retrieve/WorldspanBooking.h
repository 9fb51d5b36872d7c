#pragma once

#include "travel/import/retrieve/BookingMapping.h"

namespace tarvik::travel::import::retrieve {

// A staged Worldspan booking into the folder window: every upload of its record locator in turn.
void mapWorldspanBooking(BookingMapping &mapping);
// Before the folder look-up: every upload of the locator holds one header row and the passenger
// of each of its fares and commissions (by PassengerID); otherwise the retrieve ends, naming the
// file.
bool prepareWorldspanBooking(BookingMapping &mapping);

// One staged Worldspan upload: header boxes and the customer, passengers by name, the segments
// through the segment frame's save, the tickets with fares, taxes and commission, and the notes.
// A placeholder ticket "N" holds a passenger's row until the real ticket arrives.
void UploadWorldspanBooking(BookingMapping &mapping, qint64 uploadNo);

} // namespace tarvik::travel::import::retrieve
