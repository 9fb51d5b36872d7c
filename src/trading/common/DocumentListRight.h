#pragma once

#include <QString>

namespace tarvik::trading::common {

// The right of the explorer list a stored document stands in, which every opening of such a
// document asks, whichever way it comes (its number typed into the window, an explorer, a
// report's drill-down): the sales orders' list "09", the purchase orders' list "10", and the
// document explorer's "08" for invoices, returns and the other documents.
//
//     if (checkRight && !checkRight(documentListRight(14)))
//         return; // "Permission Denied!" shown, nothing loaded
QString documentListRight(int vrType);

} // namespace tarvik::trading::common
