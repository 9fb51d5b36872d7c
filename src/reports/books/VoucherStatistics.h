#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "reports/engine/ReportGrid.h"

namespace tarvik::reports::books {

// Every voucher type of QEL1000 (by type code) with the number of its vouchers in the year's
// nominal lines: a voucher counts once however many lines it has, a type without vouchers 0.
// One statement: the distinct numbers counted per type, joined from QEL1000. Grid of seven
// columns, headings "Type Of Vouchers" and "Count", at least ten rows.
engine::ReportGrid buildVoucherStatistics(const platform::Db &db, const core::YearContext &year);

} // namespace tarvik::reports::books
