#pragma once

#include "reports/books/forms/CashBookWindow.h"

namespace tarvik::reports::books::forms {

// The descriptive cash book of the report period (CashBooks.h), built when the window loads. A
// double-click on a voucher row opens its voucher (a journal row opens nothing); the picture
// shows the selected row's voucher type code.
class FCashBook : public CashBookWindow {
    Q_OBJECT
public:
    explicit FCashBook(QWidget *parent = nullptr);

    void GenerateCashDetailed();
    void GridTrial_DblClick();
    void Image1_Click();

protected:
    void generate() override { GenerateCashDetailed(); }
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tarvik::reports::books::forms
