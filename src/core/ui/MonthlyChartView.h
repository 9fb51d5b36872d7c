#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <optional>

namespace tarvik::core {

// Twelve months of this year and the previous one, as the chart draws them; a month without a
// value has no bar.
struct ChartMonths {
    std::array<QString, 12> labels;
    std::array<std::optional<double>, 12> current;
    std::array<std::optional<double>, 12> previous;

    // From the records' own fixed-point values (Money, Quantity: anything with toDouble()).
    template <typename Value>
    static ChartMonths of(const std::array<QString, 12> &labels,
                          const std::array<std::optional<Value>, 12> &current,
                          const std::array<std::optional<Value>, 12> &previous) {
        ChartMonths c;
        c.labels = labels;
        for (size_t m = 0; m < 12; ++m) {
            if (current[m])
                c.current[m] = current[m]->toDouble();
            if (previous[m])
                c.previous[m] = previous[m]->toDouble();
        }
        return c;
    }
};

// The records' monthly chart (MSChart1): twelve calendar months, a bar for this year and one for
// the previous year in each, painted by hand.
class MonthlyChartView : public QWidget {
    Q_OBJECT
public:
    explicit MonthlyChartView(QWidget *parent = nullptr);

    void setChart(const ChartMonths &chart);
    const ChartMonths &chart() const { return chart_; }

    static QColor currentColour();
    static QColor previousColour();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChartMonths chart_;
};

} // namespace tarvik::core
