#pragma once

#include "reports/engine/ReportData.h"

#include <QDate>
#include <QString>
#include <map>
#include <optional>

namespace tarvik::reports::final {

// What the hub hands the report control for its two closing trial balance prints.
struct PrintRequest {
    QString fileName;
    std::map<int, QString> parameterFields;
    std::optional<engine::ReportStatement> statement;
};

// The closing trial balance of a period: the year's nominal lines dated from..to (both checked
// dates, bound) with their accounts, by account code; "Frm; dd/MMM/yyyy;true" and
// "To; dd/MMM/yyyy;true"; "crptClsTrial.rpt" for the year 2005, else "crptClsTrial_<year>.rpt".
PrintRequest closingTrialPrint(const QString &yearId, const QDate &from, const QDate &to);
// The instant closing trial balance: parameter 2 "Date; " + the year end + ";true".
PrintRequest instantClosingTrialPrint(const QDate &yearEnd);

} // namespace tarvik::reports::final
