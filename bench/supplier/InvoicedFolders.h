#pragma once

#include "platform/Db.h"
#include "support/BenchCompany.h"

namespace tarvik::bench {

// Folders F1 .. F`count`, invoiced: each with invoice n's one line of product `product`
// ("description") to customer 2001 on 1 June 2026.
inline void addInvoicedFolders(const platform::Db &db, qint64 count, int product,
                               const QString &description) {
    db.exec(sequence(count) + QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, STATUS) SELECT "
                                             "'F' || n, 2 FROM seq"));
    db.exec(sequence(count) +
                QStringLiteral("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, "
                               "PRTYCODE, ITEMNO, PMCODE, DESCRIPTION, YEARID) SELECT n, 'F' || "
                               "n, '2026-06-01', 2001, 1, ?, ?, '2026' FROM seq"),
            {product, description});
}

} // namespace tarvik::bench
