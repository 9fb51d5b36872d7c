#pragma once

#include "reports/books/forms/CashBookWindow.h"

#include <QDate>

namespace tarvik::reports::books::forms {

// The cash book summary: one row per day of the report period on which the cash account moved
// (CashBooks.h), built when the window loads. A double-click on a day opens the descriptive book
// for that day alone; the summary keeps the period it had at its first double-click and builds
// over it again from then on.
class FCashSummary : public CashBookWindow {
    Q_OBJECT
public:
    explicit FCashSummary(QWidget *parent = nullptr);

    // A new request drops the period kept since an earlier double-click.
    void buildFromRequest() override;
    void GenerateCashSummary();
    void GridTrial_DblClick();

protected:
    void generate() override { GenerateCashSummary(); }

private:
    bool periodSaved_ = false;
    QDate savedFrom_, savedTo_;
};

} // namespace tarvik::reports::books::forms
