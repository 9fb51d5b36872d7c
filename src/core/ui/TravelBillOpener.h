#pragma once

#include "core/posting/TravelSalesDocuments.h"

#include <QString>

class QWidget;

namespace tarvik::core::inline ui {

// The invoice window that raised the document (the package or the travel invoice window) loaded
// with the folder's document through its own contract and shown; nullptr, showing nothing, when
// no window keeps that contract or the folder no longer lists the document. The caller has asked
// the right.
QWidget *showTravelInvoice(const TravelSalesDocument &document);

// A sales bill (10 invoice, 11 return) that travel invoicing wrote, opened in the invoice window
// that raised it under that window's right; false, opening nothing, for a stock bill, which the
// caller opens in the sales window. A refused right and a database fault (shown) count as handled.
bool openTravelBill(int vrType, const QString &billNo);

} // namespace tarvik::core::inline ui
