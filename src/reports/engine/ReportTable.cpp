#include "reports/engine/ReportTable.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace tarvik::reports::engine {

QList<int> ReportTable::columnWidths(int width) const {
    QList<int> out;
    for (int c = 0; c < cols(); ++c)
        out << int(std::lround(widthPercent(c) * width / 100.0));
    return out;
}

QString ReportTable::tabText(int top, int left, int bottom, int right) const {
    QStringList lines;
    for (int r = std::max(top, 0); r <= bottom && r < rows(); ++r) {
        QStringList cells;
        for (int c = std::max(left, 0); c <= right && c < cols(); ++c)
            cells << text(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1String("\r\n"));
}

} // namespace tarvik::reports::engine
