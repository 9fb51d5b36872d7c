#pragma once

#include "platform/Db.h"

#include <QString>
#include <optional>

namespace tarvik::travel::supplier {

// A held reconciliation (a BSP bill, a commission claim) carries a stamp (STAMP) that every Hold,
// Save and delete of held lines moves on. A window that shows a stored one keeps the stamp it
// loaded, or its own last Hold left, and stores or deletes it only while the stored header, read
// under its lock, is still the held one of that stamp:
//
//   if (const auto why = staleHeld(w.stored, in.stamp))
//       refuse(staleHeldText(QStringLiteral("Bill"), 12, *why, "deleted"));
//       // "Bill 12 was reconciled by another user after it was loaded; nothing was deleted."

enum class StaleHeld { Deleted, Reconciled, Changed };

// Why the stored header (none: deleted) is no longer the held one of the stamp; none while it is.
std::optional<StaleHeld> staleHeld(const std::optional<platform::Row> &stored, qint64 stamp);

// "<Document> 12 was <deleted|reconciled|changed> by another user after it was loaded; nothing was
// <nothing>." A changed one asks for the document to be loaded again.
QString staleHeldText(const QString &document, qint64 number, StaleHeld why, const char *nothing);

} // namespace tarvik::travel::supplier
