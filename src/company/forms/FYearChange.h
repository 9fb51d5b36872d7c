#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace tarvik::company::forms {

// "Year Change": reopens the company in another of its financial years.
class FYearChange : public QDialog {
    Q_OBJECT
public:
    explicit FYearChange(QWidget *parent = nullptr);
    ~FYearChange() override;

    // Fills both lists from the year rows, the last selected; year-change mode on.
    void fillYears();
    void cmdOk_Click();

    QComboBox *cmbYear = nullptr;
    QComboBox *cmYearID = nullptr;
    QLabel *lblFinacialYear = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tarvik::company::forms
