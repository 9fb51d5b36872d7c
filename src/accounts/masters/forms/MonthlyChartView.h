#pragma once

#include "accounts/masters/AccountActivity.h"

#include <QWidget>

namespace tarvik::accounts::masters::forms {

// The account records' monthly chart (MSChart1): twelve calendar months, a bar for this year and
// one for the previous year in each, painted by hand; a month without lines has no bar.
class MonthlyChartView : public QWidget {
    Q_OBJECT
public:
    explicit MonthlyChartView(QWidget *parent = nullptr);

    void setChart(const MonthlyChart &chart);
    const MonthlyChart &chart() const { return chart_; }

    static QColor currentColour();
    static QColor previousColour();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MonthlyChart chart_;
};

} // namespace tarvik::accounts::masters::forms
