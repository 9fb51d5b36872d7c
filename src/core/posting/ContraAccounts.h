#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <optional>
#include <vector>

namespace tarvik::core::inline posting {

// The other side of each nominal line, kept in the line's CONTRACODE so that a ledger names it
// without looking through the voucher again:
//
//   lines[i].contra = contraCodes(sides)[i];        // PostingSession, before it writes the lines
//   RewriteContraCodes(db, year, vrtype, vrno);       // after SQL of one's own changed a voucher
//
// A debit line's contra is the account of the voucher's first credit line, a credit line's that
// of its first debit line, first in SLNO and then account order; a line with neither side, or
// with no line on the other side, has none (NULL).

struct LineSide {
    qint64 slno = 0;
    qint64 naccode = 0;
    platform::Money debit, credit;
};

// Each line's contra account, in the lines' order.
std::vector<std::optional<qint64>> contraCodes(const std::vector<LineSide> &lines);

// Writes CONTRACODE of every line of one voucher from the voucher's lines as they stand.
void RewriteContraCodes(const platform::Db &db, const YearContext &year, int vrtype, qint64 vrno);

// The same for every line of the year (lines laid down by a tool of one's own).
void RewriteContraCodes(const platform::Db &db, const YearContext &year);

} // namespace tarvik::core::inline posting
