#pragma once

#include "core/ui/CalculatorEngine.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace tarvik::core::forms {

// The calculator pop-up. Every change of the display goes at once, "0.00"-formatted, into the
// caller's box named by (vsPopupForm, vsPopupControl) through the calculator's return table.
// Number(i) and Operator(i) are control arrays: objectName "Number" / "Operator", property Index.
class Calculator : public QDialog {
    Q_OBJECT
public:
    explicit Calculator(QWidget *parent = nullptr);

    std::array<QPushButton *, 10> Number{};
    std::array<QPushButton *, 5> Operator{}; // "/", "+", "*", "-", "="
    QPushButton *Decimal = nullptr;
    QPushButton *Percent = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *CancelEntry = nullptr;
    QLabel *Readout = nullptr;

    // Moves the window to the given top and left (twips).
    void MyOwnPosition(qint64 myTop, qint64 myLeft);
    const CalculatorEngine &engine() const { return engine_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    void showDisplay();
    void operatorClicked(int index);
    void percentClicked();

    CalculatorEngine engine_;
};

} // namespace tarvik::core::forms
