#pragma once

#include "platform/Db.h"

#include <QVariantList>

namespace tarvik::core::inline posting {

// The folder status repair: a folder that has an invoice is closed (STATUS 2). The folders are
// found for one status at a time (0 open, 1 part-invoiced) and closed one by one, each its own
// statement, as the repair always ran.

// The numbers of the folders in `status` that have at least one invoice.
QVariantList invoicedFolders(const platform::Db &db, int status);
void closeFolders(const platform::Db &db, const QVariantList &folderNumbers);

} // namespace tarvik::core::inline posting
