#pragma once

#include "travel/import/retrieve/BookingMapping.h"

namespace tarvik::travel::import::retrieve {

// A staged Amadeus booking into the folder window: every upload of its record locator in turn.
void mapAmadeusBooking(BookingMapping &mapping);
// Before the folder look-up: every upload of the locator holds one header row and the passengers
// its header counts (TOTPSG, when given); otherwise the retrieve ends, naming the file.
bool prepareAmadeusBooking(BookingMapping &mapping);

// One staged Amadeus upload: header boxes, passengers by name, the segments through the segment
// frame's save, the tickets by number. A later upload of the booking finds its passengers and
// tickets again and writes over them.
void UploadAmadeusBooking(BookingMapping &mapping, qint64 uploadNo);

} // namespace tarvik::travel::import::retrieve
