#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tarvik::trading::purchase {

// The open purchase orders of a supplier in the year, by number, oldest first:
// not yet taken by an invoice (POSTED not 1) and not dropped by a folder cancellation (STATUS
// 'D'). With a project given only that project's orders ("" for the orders of none).
QStringList openOrderNumbers(const platform::Db &db, const core::YearContext &year, qint64 supplier,
                             const std::optional<QString> &project);

// The three address lines of a party (Null as ""); none when there is no such party.
std::optional<std::array<QString, 3>> partyAddress(const platform::Db &db, qint64 party);

} // namespace tarvik::trading::purchase
