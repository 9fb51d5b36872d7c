#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "reports/engine/TemplatePrint.h"

#include <QDate>
#include <QString>

namespace tarvik::reports::trading {

// The UK VAT return of a period, printed through "UKVATReport.rpt" with every figure a parameter
// field (no formula, no connection):
//
//     const engine::TemplatePrint p = ukVatReportPrint(db, year, from, to, dueText);
//     engine::printTemplate(p);
//
// The sums are those of the VAT return (final::vatViewTotals): box 1 output VAT, box 4 input VAT,
// box 5 their difference, box 6 sales and box 7 purchases without VAT; boxes 2, 8 and 9 are 0
// and box 3 is box 1. From and To are checked dates; the return-due text is shown as given
// ("dd MMM yyyy" when it reads as a date). Reads only.

// The company block of the year's QEL0001 row: name and address lines upper-cased, joined by
// CR LF; both empty without a row.
struct VatCompanyBlock {
    QString address;
    QString vatNumber;
};
VatCompanyBlock vatCompanyBlock(const platform::Db &db, const QString &yearId);

engine::TemplatePrint ukVatReportPrint(const platform::Db &db, const core::YearContext &year,
                                       const QDate &from, const QDate &to,
                                       const QString &returnDueText);

} // namespace tarvik::reports::trading
