#pragma once

#include <QDate>
#include <QString>

namespace tarvik::core::inline session {

// The financial year a shared posting operation works in, passed explicitly so that year end and
// the maintenance tools can work on a year other than the open one.
struct YearContext {
    QString yearId; // four digits, the per-year tables' suffix
    QDate start;    // year-start balance rows (vdSDATE)
    QDate end;      // running balance rows (vdEDATE)
    QDate reportTo; // the report totals count lines up to here; invalid = the year end

    QDate totalsTo() const { return reportTo.isValid() ? reportTo : end; }
    // The same year with the report period ending at the year end (running balance rows).
    YearContext wholeYear() const {
        YearContext c = *this;
        c.reportTo = end;
        return c;
    }
    // "QEL0013_" -> "QEL0013_2026"; throws UserError for a bad year id.
    QString table(const QString &base) const;

    // The open year of the run-time state (vsYEARID, vdSDATE, vdEDATE, vdReportTo).
    static YearContext fromRunTime();
};

} // namespace tarvik::core::inline session
