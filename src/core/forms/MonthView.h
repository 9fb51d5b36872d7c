#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QFrame;
class QLineEdit;

namespace tarvik::core::forms {

// The calendar pop-up. Opened through ClassFormSeting::SetMonthView with the caller's form name
// and target key in vsPopupForm / vsPopupControl; the picked day goes into the caller's control
// as "dd/mmm/yyyy" through the calendar's return table.
class MonthView : public QDialog {
    Q_OBJECT
public:
    explicit MonthView(QWidget *parent = nullptr);

    QCalendarWidget *MonthView1 = nullptr;
    QLineEdit *mskDATE = nullptr;
    QFrame *Shape1 = nullptr;

    // Whether the pick for the current caller and key must lie inside the financial year.
    bool fnIsFinancial() const;
    // A click on a day or Enter in the calendar; false when the date was refused (stays open).
    bool pick(const QDate &date);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showWorkingDate();
    void runReturn(const QString &text);
};

} // namespace tarvik::core::forms
