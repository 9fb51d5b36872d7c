#include "reports/trading/MonthlyReport.h"

#include <QLocale>

namespace tarvik::reports::trading {

engine::ReportGrid monthlyHeadings() {
    engine::ReportGrid g(20, 50);
    QStringList titles{QStringLiteral("Sl.No "), QStringLiteral("Representative Description"),
                       QStringLiteral("Product...."), QStringLiteral(" Base Unit")};
    const QLocale language;
    for (int month = 4; month <= 12; ++month)
        titles << language.standaloneMonthName(month, QLocale::LongFormat);
    // The first three months of the calendar year are fixed titles, not the language's names.
    titles << QStringLiteral("Janauary") << QStringLiteral("February") << QStringLiteral("March");
    g.setHeadings(titles);
    // Descriptions to the left, the unit and the months' figures to the right.
    for (int col = 3; col <= 15; ++col)
        g.setAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    g.styleHeadingRow();
    QList<double> widths{4, 20, 18.5};
    for (int col = 3; col <= 15; ++col)
        widths << 10;
    g.setWidthPercents(widths);
    return g;
}

} // namespace tarvik::reports::trading
