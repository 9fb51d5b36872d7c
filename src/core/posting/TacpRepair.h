#pragma once

#include "platform/Db.h"

#include <QStringList>
#include <functional>

namespace tarvik::core::inline posting {

// The TACP repair: each payable item takes the voucher type and year of the item it is against
// (AVRTYPE, AYEARID). Per year: the items against themselves first, then every item against one
// of them, then the items against nothing (AVRTYPE 0). All years run in one transaction: a
// failure leaves TACP as it was.

// Progress as the repair goes: "Updating 2005 Master...", "Updating 2005 trans 3"...
using TacpProgress = std::function<void(const QString &)>;

void repairTacp(const platform::Db &db, const QStringList &years,
                const TacpProgress &progress = {});

} // namespace tarvik::core::inline posting
