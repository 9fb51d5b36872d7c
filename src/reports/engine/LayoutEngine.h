#pragma once

#include "reports/engine/ReportData.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportTemplate.h"

#include <QDate>
#include <QFont>
#include <QString>
#include <QVariant>
#include <map>

namespace tarvik::reports::engine {

QFont toQFont(const FontSpec &font);

// Height in millimetres that a text takes when wrapped into a width; font metrics at a fixed
// resolution so the layout does not depend on the screen.
double wrappedTextHeight(const QString &text, const FontSpec &font, double widthMm);

// A value as a report shows it: numbers with "0.00", "#,##0.00", "0" (rounded half away from
// zero, no floating point), dates with a date pattern such as "dd/MMM/yyyy"; without a format
// dates show as "dd/MMM/yyyy" and everything else as its text.
QString formatValue(const QVariant &value, const QString &format);

struct LayoutInput {
    std::map<QString, QString> parameters; // lower-cased names
    std::map<QString, QString> formulas;   // lower-cased names
    QString imageFolder;                   // where image elements are found
    QDate printDate;
};

// The banded layout: report header, page header, group headers, detail, group footers,
// report footer and page footer, paginated; running totals by group, page and report.
class LayoutEngine {
public:
    static RenderedReport layout(const ReportTemplate &t, const ReportRows &rows,
                                 const LayoutInput &input);
};

} // namespace tarvik::reports::engine
