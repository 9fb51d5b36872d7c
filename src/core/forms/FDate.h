#pragma once

#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;

namespace tarvik::core::forms {

// The program date and report period dialog: one of its two frames is shown by the caller.
class FDate : public QDialog {
    Q_OBJECT
public:
    enum class Mode { ReportPeriod, WorkingDate };

    explicit FDate(QWidget *parent = nullptr);

    // Shows the one frame of the mode and hides the other.
    void setMode(Mode mode);

    // A box's date ("dd/mm/yyyy"); invalid when the text is no date.
    static QDate boxDate(const QLineEdit *box);

    QFrame *FrameSDateEDate = nullptr;
    QLineEdit *DtpStart = nullptr;
    QLineEdit *DtpEnd = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QFrame *FrameCrrDate = nullptr;
    QLineEdit *dtpCrrDate = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadDates();
    bool checkBox(QLineEdit *box);
    void storePeriod();
    void storeWorkingDate();

    bool closing_ = false;
};

} // namespace tarvik::core::forms
