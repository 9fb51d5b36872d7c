#pragma once

#include <QWidget>

class QFrame;
class QLineEdit;
class QPushButton;

namespace tarvik::reports::travel::forms {

// The ATOL range report's dialog: a start and an end date typed day/month/year, each checked
// against the open year as its box is left. OK keeps the range as the report period, fills the
// run's rows of the range work tables and prints them; Cancel hides the dialog, Esc closes it.
class FRange : public QWidget {
    Q_OBJECT
public:
    explicit FRange(QWidget *parent = nullptr);

    void cmdCashOk_Click();
    void cmdCashCancel_Click();

    QFrame *Frame1 = nullptr;
    QLineEdit *DtpStart = nullptr, *DtpEnd = nullptr;
    QPushButton *cmdCashOk = nullptr, *cmdCashCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StoreReportRange();
    bool checkLeaving(QLineEdit *box);
    bool checking_ = false;
};

} // namespace tarvik::reports::travel::forms
