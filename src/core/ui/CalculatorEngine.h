#pragma once

#include <QString>

namespace tarvik::core::inline ui {

// The four-function calculator of the Calculator pop-up, without its window. The display is a
// text: digits with a trailing point while no decimal point was typed ("125."), or the plain
// number text of a result ("37.5").
class CalculatorEngine {
public:
    enum class Input { None, Digits, Operator, Negative, ClearedEntry };

    CalculatorEngine() { reset(); }

    // The state of a freshly loaded window.
    void reset();
    void digit(int d);
    void decimalPoint();
    // Operator captions "/", "+", "*", "-", "=". Returns the message to show, "" for none.
    QString operatorKey(const QString &caption);
    // Returns the message to show when the display is not a number, "" otherwise.
    QString percent();
    void clear();      // "C"
    void clearEntry(); // "CE"

    const QString &display() const { return display_; }

    // What goes back to the caller: the display's leading value formatted "0.00".
    static QString returnText(const QString &display);
    static constexpr const char *DivideByZero = "Can't divide by zero";

private:
    QString display_;
    QString op1_;
    QString op2_;
    QString displayCopy_;
    bool decimalOn_ = false;
    int numOps_ = 0;
    Input lastInput_ = Input::None;
    QString pending_;
};

} // namespace tarvik::core::ui
