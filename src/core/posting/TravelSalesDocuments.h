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
// invoice window that raised them shows them for what they are; no trading window changes them.
// A package invoice or credit note is told from a travel one by its folder lines: the package
// save marks every line it invoices PRP 'Y', which no other save writes and no refund clears.
//
//     if (auto travel = travelSalesDocumentByBill(db, year, 10, billNo))
//         open(travelSalesDocumentWindow(*travel), travelSalesDocumentRight(*travel, 10), ...);

struct TravelSalesDocument {
    QString folderNo; // "" when the invoice row is gone
    qint64 invoiceNo = 0;
    bool package = false; // raised by the package invoice window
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

// The right that opens a travel sales document of a type: the package invoice's for a package
// document, else the credit note's for a return (11) and the invoice's for a sale.
QString travelSalesDocumentRight(const TravelSalesDocument &document, int vrType);
// The name of the window that shows the document: FInvPackage or FInvoice.
QString travelSalesDocumentWindow(const TravelSalesDocument &document);

} // namespace tarvik::core::inline posting
