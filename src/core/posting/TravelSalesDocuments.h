#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
#include <optional>

namespace tarvik::core::inline posting {

// The sales headers that travel invoicing wrote. A travel invoice and a travel credit note sit
// in the stock documents' tables (QEL0008SA_, QEL0008SR_) so that the trading registers read
// them, but they are not stock documents: an invoice carries INVTYPE 1; a credit note has the
// bill record (BillDetails, type 10, its own TRANID) that no stock return writes. Their MODE is
// the position of the travel payment mode, not the stock documents' cash or credit. Only the
// travel invoice window shows them for what they are; no trading window changes them.
//
//     if (auto travel = travelSalesDocumentByBill(db, year, 10, billNo))
//         openTravelInvoice(travel->folderNo, travel->invoiceNo);

struct TravelSalesDocument {
    QString folderNo; // "" when the invoice row is gone
    qint64 invoiceNo = 0;
};

// The travel document behind the sales invoice (10) or return (11) of a bill number; none for a
// stock document, another type or no such header.
std::optional<TravelSalesDocument> travelSalesDocumentByBill(const platform::Db &db,
                                                             const YearContext &year, int vrType,
                                                             const QString &billNo);
// The same for the header of a TRANID.
std::optional<TravelSalesDocument> travelSalesDocumentByTranId(const platform::Db &db,
                                                               const YearContext &year, int vrType,
                                                               qint64 tranId);

// The right that opens a travel sales document of a type: the credit note's for a return (11),
// else the invoice's.
QString travelSalesDocumentRight(int vrType);

} // namespace tarvik::core::inline posting
