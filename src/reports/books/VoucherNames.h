#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
#include <map>

namespace tarvik::reports::books {

// Names the books put on their lines: the voucher types of QEL1000, read once per build, and the
// party of a control-account line, joined into the build's own statement.

// VRTYPE -> VRNAME of every voucher type.
std::map<int, QString> voucherTypeNames(const platform::Db &db);

// A scalar sub-select giving the name of the first party line (QEL0023_, lowest SLNO) of the
// voucher of the line aliased `line`; the customers come from CQEL0002 when extCustomer. NULL
// when the voucher has no party line.
QString voucherPartyNameSql(const core::YearContext &year, const QString &line, bool extCustomer);

// The party name of a line on the debtors (2, customers) or creditors (3, suppliers) control
// account, as a CASE over the line's NACCODE; NULL on any other account.
QString controlLinePartySql(const core::YearContext &year, const QString &line, bool extCustomer);

} // namespace tarvik::reports::books
