/*
 * Works out a running calculation key by key, keeping operands as text and evaluating strictly
 * left to right. numOps_ counts the operands held, lastInput_ tells whether the next digit extends
 * the display or starts a new number, and pending_ is the operator applied once the second operand
 * is complete.
 */
#include "core/ui/CalculatorEngine.h"

#include "core/ui/CallerKeyedReturn.h"

#include <QRegularExpression>

namespace tarvik::core::inline ui {

namespace {

bool isNumber(const QString &text) {
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)\s*$)"));
    return number.match(text).hasMatch();
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
QString numberText(double v) {
    if (v == 0)
        v = 0; // no "-0"
    return QString::number(v, 'g', 15);
}

} // namespace

void CalculatorEngine::reset() {
    decimalOn_ = false;
    numOps_ = 0;
    lastInput_ = Input::None;
    pending_ = QStringLiteral(" ");
    display_ = QStringLiteral("0.");
}

void CalculatorEngine::digit(int d) {
    const QString digitText = QString::number(d);
    if (lastInput_ != Input::Digits) {
        display_ = QStringLiteral(".");
        decimalOn_ = false;
    }
    if (decimalOn_) {
        display_ += digitText;
    } else {
        // The digit goes in before the trailing point: "12." and 5 give "125.". After a typed
        // decimal point it is appended instead, giving "12.5".
        const int point = display_.indexOf(u'.');
        display_ = (point < 0 ? display_ : display_.left(point)) + digitText + u'.';
    }
    if (lastInput_ == Input::Negative)
        display_.prepend(u'-');
    lastInput_ = Input::Digits;
}

void CalculatorEngine::decimalPoint() {
    if (lastInput_ == Input::Negative)
        display_ = QStringLiteral("-0.");
    else if (lastInput_ != Input::Digits)
        display_ = QStringLiteral("0.");
    decimalOn_ = true;
    lastInput_ = Input::Digits;
}

QString CalculatorEngine::operatorKey(const QString &caption) {
    QString message;
    displayCopy_ = display_;
    if (lastInput_ == Input::Digits)
        ++numOps_;
    // For 12 + 3 =, the "+" stores "12." as op1_ with one operand held; the "=" makes it two, so
    // 15 is computed and becomes op1_ for the next operator.
    switch (numOps_) {
    case 0:
        if (caption == QLatin1String("-") && lastInput_ != Input::Negative) {
            display_.prepend(u'-');
            lastInput_ = Input::Negative;
        }
        break;
    case 1:
        op1_ = display_;
        // A minus right after another operator is a sign: in 5 * - 3 the "*" stays pending and the
        // result is -15. After "=" it subtracts.
        if (caption == QLatin1String("-") && lastInput_ != Input::Digits &&
            pending_ != QLatin1String("=")) {
            display_ = QStringLiteral("-");
            lastInput_ = Input::Negative;
        }
        break;
    default: {
        op2_ = displayCopy_;
        // A lone sign in an operand counts as 0 rather than failing.
        const double a = leadingNumber(op1_);
        const double b = leadingNumber(op2_);
        if (pending_ == QLatin1String("+"))
            op1_ = numberText(a + b);
        else if (pending_ == QLatin1String("-"))
            op1_ = numberText(a - b);
        else if (pending_ == QLatin1String("*") || pending_ == QLatin1String("%"))
            op1_ = numberText(a * b);
        else if (pending_ == QLatin1String("/")) {
            // On a zero divisor op1_ is kept, so the display falls back to the dividend.
            if (b == 0)
                message = QString::fromLatin1(DivideByZero);
            else
                op1_ = numberText(a / b);
        } else if (pending_ == QLatin1String("="))
            op1_ = numberText(b);
        display_ = op1_;
        numOps_ = 1;
        break;
    }
    }
    if (lastInput_ != Input::Negative) {
        lastInput_ = Input::Operator;
        pending_ = caption;
    }
    return message;
}

QString CalculatorEngine::percent() {
    if (!isNumber(display_))
        return QStringLiteral("Type mismatch");
    // For 200 * 10 % = the display becomes 0.1 and "%" replaces the pending operator, so "="
    // multiplies 200 by 0.1 and shows 20.
    display_ = numberText(display_.trimmed().toDouble() / 100);
    lastInput_ = Input::Operator;
    pending_ = QStringLiteral("%");
    // Held at 2: a third count would leave every later operator without effect.
    numOps_ = qMin(numOps_ + 1, 2);
    decimalOn_ = true;
    return {};
}

void CalculatorEngine::clear() {
    display_ = QStringLiteral("0.");
    op1_ = op2_ = QStringLiteral("0");
    reset();
}

// The operand count, op1_ and pending_ survive, so 5 + 3 CE 4 = gives 9.
void CalculatorEngine::clearEntry() {
    display_ = QStringLiteral("0.");
    decimalOn_ = false;
    lastInput_ = Input::ClearedEntry;
}

QString CalculatorEngine::returnText(const QString &display) {
    QString t = QString::number(leadingNumber(display), 'f', 2);
    // A tiny negative such as -0.001 rounds to "-0.00", which would go back with a sign.
    if (t == QLatin1String("-0.00"))
        t = QStringLiteral("0.00");
    return t;
}

} // namespace tarvik::core::inline ui
