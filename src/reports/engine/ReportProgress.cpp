/*
 * Words a progress count for display, leaving out the total while it is zero or less.
 */
#include "reports/engine/ReportProgress.h"

#include <QLocale>

namespace tarvik::reports::engine {

QString progressText(ProgressUnit unit, qint64 done, qint64 total) {
    // The fixed locale groups digits to suit the English words whatever the machine's settings:
    // 1200 reads as 1,200.
    const QLocale c(QLocale::English, QLocale::UnitedKingdom);
    if (unit == ProgressUnit::Rows)
        return total > 0 ? QStringLiteral("Reading rows: %1 of %2")
                               .arg(c.toString(done), c.toString(total))
                         : QStringLiteral("Reading rows: %1").arg(c.toString(done));
    return total > 0
               ? QStringLiteral("Writing page %1 of %2").arg(c.toString(done), c.toString(total))
               : QStringLiteral("Writing page %1").arg(c.toString(done));
}

} // namespace tarvik::reports::engine
