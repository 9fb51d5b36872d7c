/*
 * Builds the text of a supplier invoice's history line and adds it to the line's folder through
 * the message catalogue, with date and time taken from the same moment.
 */
#include "trading/common/SupplierInvoiceLog.h"

#include "core/session/MessageCatalogue.h"

namespace tarvik::trading::common {

void logSupplierInvoiceLine(const platform::Db &db, const SupplierInvoiceLine &l) {
    // The bill number and the total go in with one arg call, so a bill number holding a text like
    // "%3" stays as it is and is not taken for the total's place.
    QString details = QStringLiteral("Sl No:%1 Supplier invoice:%2, Amount:%3")
                          .arg(l.voucherNo)
                          .arg(l.billNo.trimmed(), l.total.toString(2));
    if (l.priceDifference)
        details += QStringLiteral(", PD:") + l.priceDifference->toString(2);
    core::session::addFolderMessage(db,
                                    {.folderNo = l.folderNo.trimmed(),
                                     .userId = l.uid,
                                     .actionDate = l.at.date(),
                                     .actionTime = l.at.time().toString(QStringLiteral("hh:mm:ss")),
                                     .actionId = 8,
                                     .details = details,
                                     .alertDate = {},
                                     .alertTime = {},
                                     .status = QStringLiteral("System"),
                                     .assigned = {}});
}

} // namespace tarvik::trading::common
