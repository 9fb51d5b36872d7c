/*
 * Draws a two-series bar chart by hand: setChart() stores a copy of the data and asks for a
 * repaint, and paintEvent() works out the rest from that copy and the current widget size.
 * Painting goes from scale to grid lines, then the zero line, then labels and bars month by month.
 * Bars start at the zero line, so negative values hang below it.
 */
#include "core/ui/MonthlyChartView.h"

#include <QPainter>
#include <algorithm>

namespace tarvik::core {

MonthlyChartView::MonthlyChartView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MSChart1"));
    setMinimumSize(300, 200);
    for (int m = 0; m < 12; ++m)
        chart_.labels[size_t(m)] = QString();
}

QColor MonthlyChartView::currentColour() {
    return QColor(0, 0, 192);
}

QColor MonthlyChartView::previousColour() {
    return QColor(192, 0, 0);
}

void MonthlyChartView::setChart(const ChartMonths &chart) {
    chart_ = chart;
    update();
}

void MonthlyChartView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QFontMetrics fm = p.fontMetrics();
    const int left = fm.horizontalAdvance(QStringLiteral("-000000000.00")) + 8;
    const int bottom = height() - fm.height() - 6;
    const int top = 8;
    const int right = width() - 8;
    if (right <= left || bottom <= top)
        return;

    // The scale takes in zero and every value of both years.
    double high = 0, low = 0;
    for (const auto *series : {&chart_.current, &chart_.previous})
        for (const auto &v : *series)
            if (v) {
                high = std::max(high, *v);
                low = std::min(low, *v);
            }
    // Both start at 0, so they are equal only when every value is zero or absent; a scale of 0 to
    // 1 then avoids dividing by zero in yOf.
    if (high == low)
        high = low + 1;
    // Pixel rows grow downwards, hence the subtraction. With low -50, high 150, top 8 and bottom
    // 208, value 0 gives 208 - 50 / 200 * 200 = 158.
    const auto yOf = [&](double value) {
        return bottom - int((value - low) / (high - low) * (bottom - top));
    };

    p.setPen(palette().color(QPalette::Mid));
    for (int i = 0; i <= 4; ++i) {
        const double value = low + (high - low) * i / 4;
        const int y = yOf(value);
        p.drawLine(left, y, right, y);
        p.drawText(QRect(0, y - fm.height() / 2, left - 4, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(value, 'f', 2));
    }
    const int zero = yOf(0);
    p.setPen(palette().color(QPalette::Text));
    p.drawLine(left, zero, right, zero);

    const double slot = double(right - left) / 12;
    const int bar = std::max(2, int(slot / 3));
    for (int m = 0; m < 12; ++m) {
        const int x = left + int(slot * m);
        p.drawText(QRect(x, bottom + 3, int(slot), fm.height()), Qt::AlignHCenter,
                   chart_.labels[size_t(m)]);
        const std::pair<const std::optional<double> *, QColor> bars[] = {
            {&chart_.current[size_t(m)], currentColour()},
            {&chart_.previous[size_t(m)], previousColour()}};
        // The pair is centred in its slot: with slot 60 and bar 20, this year covers x+10 to x+29
        // and the previous year x+30 to x+49.
        int bx = x + int(slot / 2) - bar;
        for (const auto &[value, colour] : bars) {
            if (*value) {
                const int y = yOf(**value);
                p.fillRect(
                    QRect(QPoint(bx, std::min(y, zero)), QPoint(bx + bar - 1, std::max(y, zero))),
                    colour);
            }
            // Advances for a missing value too, so the previous year's bar keeps its place.
            bx += bar;
        }
    }
}

} // namespace tarvik::core
