#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tarvik::company::forms {

// "Year End": closes the open financial year and opens the next one.
class FYearEnd : public QDialog {
    Q_OBJECT
public:
    explicit FYearEnd(QWidget *parent = nullptr);

    // The whole year end: right, question, closed-year guard, the run, the company reopened.
    void cmdOk_Click();

    QLabel *lblYearEndDate = nullptr;
    QLabel *lblCurrentDate = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;
    QProgressBar *pBr1 = nullptr;
    QLabel *LBuP = nullptr;
    QTableWidget *GrdFYEnd = nullptr;
};

} // namespace tarvik::company::forms
