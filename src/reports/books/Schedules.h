#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "reports/books/BookRows.h"

#include <QDate>

namespace tarvik::reports::books {

// The schedule register and the schedule of one group, each one statement over the year's lines.
//
// Register: every account group with lines in the period, with its debit and credit sums as
// plain numbers, the size of their difference and "[DR]" (debit larger) or "[CR]" (otherwise);
// column 5 holds the group code. Groups by name.
// Schedule: every nominal account of the group (by code), or for the debtors (21) and creditors
// (16) groups every party of the control account 2 or 3, with the year-start row when asked and
// the movements of the period: debit, credit, balance and "DR"/"CR" ("" and "" when equal);
// column 5 holds the code. At least 24 rows below the headings, and one empty row after the last
// account.

struct RegisterRequest {
    QDate from, to;
};

struct ScheduleRequest {
    qint64 group = 0;
    QDate from, to;
    bool withOpening = true;
    bool extCustomer = false; // customers in CQEL0002
};

inline constexpr qint64 DebtorsGroup = 21;
inline constexpr qint64 CreditorsGroup = 16;

QString registerFormat();
QString scheduleFormat();

Book buildScheduleRegister(const platform::Db &db, const core::YearContext &year,
                           const RegisterRequest &request);
Book buildSchedule(const platform::Db &db, const core::YearContext &year,
                   const ScheduleRequest &request);

} // namespace tarvik::reports::books
