#include "core/session/AmountField.h"

#include "core/session/TextFormat.h"
#include "platform/Errors.h"
#include "platform/ExactAmount.h"

namespace tarvik::core::inline session {

namespace {

[[noreturn]] void refuse(const QString &field, const QString &what) {
    throw platform::UserError(QStringLiteral("%1: %2 Nothing was saved.").arg(field, what));
}

QString tooLarge(const QString &shown, int decimals) {
    return QStringLiteral("the amount %1 is larger than %2, the largest amount the books keep "
                          "exactly.")
        .arg(shown, platform::exactAmountLimitText(decimals));
}

QString tooManyDecimals(const QString &shown, int decimals) {
    return decimals == 0 ? QStringLiteral("the amount %1 may have no decimals.").arg(shown)
                         : QStringLiteral("the amount %1 has more than %2 decimals.")
                               .arg(shown)
                               .arg(decimals);
}

// The checks on a value read, naming it as the user gave it.
void checkShown(const QString &field, platform::Money amount, AmountRule rule,
                const QString &shown) {
    if (!platform::isExactAmount(amount))
        refuse(field, tooLarge(shown, rule.decimals));
    if (rule.sign == AmountSign::NotNegative && amount < platform::Money())
        refuse(field, QStringLiteral("the amount %1 may not be negative.").arg(shown));
    if (amount.rounded(rule.decimals) != amount)
        refuse(field, tooManyDecimals(shown, rule.decimals));
}

} // namespace

platform::Money checkedAmount(const QString &field, const QString &text, AmountRule rule) {
    using Fault = TypedAmount::Fault;
    const TypedAmount typed = readTypedAmount(text, rule.decimals);
    switch (typed.fault) {
    case Fault::None:
        break;
    case Fault::Empty:
        return {};
    case Fault::NotANumber:
        refuse(field, QStringLiteral("\"%1\" is not an amount.").arg(text.trimmed()));
    case Fault::TooManyDecimals:
        refuse(field, tooManyDecimals(text.trimmed(), rule.decimals));
    case Fault::OutOfRange:
        refuse(field, tooLarge(text.trimmed(), rule.decimals));
    }
    checkShown(field, typed.amount, rule, text.trimmed());
    return typed.amount;
}

void checkAmount(const QString &field, platform::Money amount, AmountRule rule) {
    checkShown(field, amount, rule, amount.toPlainText());
}

} // namespace tarvik::core::inline session
