#pragma once

#include "travel/import/retrieve/BookingMapping.h"

namespace tarvik::travel::import::retrieve {

// A staged Galileo booking into the folder window: record locator, date and notes, the air
// segments through the segment frame's save, the passengers, and the tickets with their fares,
// taxes and commission. Passengers and fares pair by their order in the booking file.
void mapGalileoBooking(BookingMapping &mapping);

// The commission rate of a Galileo header: the reader stores the four digits as a number, read
// as hundredths (950 is 9.50, 1000 is 10.00).
platform::Money galileoCommissionRate(const QVariant &staged);

} // namespace tarvik::travel::import::retrieve
