#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::trading::common {

// What an invoice still has to give back to a return, read inside the return's save after the
// invoice's header is locked, so two returns of one invoice count one after the other:
//
//   const ReturnTables purchases{"QEL0008PU_", "QEL0009PU_", "QEL0008PR_", "QEL0009PR_",
//                                "TRANID_RETURN", "NETAMT"};
//   if (const auto invoice = lockedReturnedInvoice(db, year, purchases, invoiceTranId)) {
//       Money left = amountLeftToReturn(db, year, purchases, invoiceTranId, returnTranId);
//       auto beyond = firstLineBeyondInvoice(db, year, purchases, invoiceTranId, returnTranId,
//                                            lines);
//   }
//
// The return being saved is left out by its TRANID, so a change of a stored return counts only
// the other returns. A product the invoice does not hold has nothing left to return.

struct ReturnTables {
    const char *invoiceHeader, *invoiceLines; // invoiceLines none: a document without quantities
    const char *returnHeader, *returnLines;
    const char *link;   // the return header's column naming the invoice
    const char *amount; // the header column holding what a document is worth, invoice and return
    // The invoice header's column the link holds: TRANID, or BNO where a return names its
    // invoice by number.
    const char *invoiceKey = "TRANID";
};

// The invoice's header under its row lock; none when it is not stored.
std::optional<platform::Row> lockedReturnedInvoice(const platform::Db &db,
                                                   const core::YearContext &year,
                                                   const ReturnTables &tables,
                                                   qint64 invoiceTranId);

// Whether a stored return names the invoice (its link column holds the invoice's key), cash
// or credit, with or without an open item. The invoice's delete asks it under the lock on the
// invoice's header, the lock a return's save holds while it counts what the invoice has left, so
// the two never both stand: a return saved first refuses the delete, and a delete committed first
// leaves the return no invoice to lock (returnedInvoiceGoneText).
bool returnStandsAgainst(const platform::Db &db, const core::YearContext &year,
                         const ReturnTables &tables, qint64 invoiceTranId);

// The invoice's amount less what its other returns gave back.
platform::Money amountLeftToReturn(const platform::Db &db, const core::YearContext &year,
                                   const ReturnTables &tables, qint64 invoiceTranId,
                                   qint64 returnTranId);

// A return's line as the check reads it: its product and quantity in base units.
struct ReturnedQuantity {
    qint64 product = 0;
    platform::Quantity base;
};
// The first of `lines` that takes its product, with the lines before it, beyond the invoice's
// base quantity less what its other returns gave back; none when every line fits.
std::optional<size_t> firstLineBeyondInvoice(const platform::Db &db, const core::YearContext &year,
                                             const ReturnTables &tables, qint64 invoiceTranId,
                                             qint64 returnTranId,
                                             const std::vector<ReturnedQuantity> &lines);

// "You Cann't Edit this Invoice,Related transaction Found!": a change of an invoice that a return
// or an allocated receipt or payment stands against, refused on the sales and purchase sides alike.
QString invoiceStoodAgainstText();

// "The invoice this return gives back is no longer stored (another user deleted it); nothing was
// saved."
QString returnedInvoiceGoneText();
// "The return of 500.00 is more than invoice 120 has left to return (423.00); nothing was saved."
QString returnAboveInvoiceText(platform::Money amount, const QString &invoiceNo,
                               platform::Money left);
// "Item 8: the quantity returned is more than invoice 55 bought less its returns; nothing was
// saved." `dealt` is what the invoice did with the goods: "sold" or "bought".
QString quantityAboveInvoiceText(const QString &item, const QString &invoiceNo, const char *dealt);

} // namespace tarvik::trading::common
