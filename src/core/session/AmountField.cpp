/*
 * Reads and checks amounts and quantities for a save, in two ways. The free functions throw a
 * UserError at the first fault, apart from typedBoxAmount, which returns nothing instead.
 * GatheredCells returns zero for a value it cannot take and keeps the first refusal in refusal_,
 * so a window can gather all its cells before refuseUnread throws. Both ways build their messages
 * with the same helpers, so the wording agrees.
 */
#include "core/session/AmountField.h"

#include "core/session/TextFormat.h"
#include "platform/Errors.h"
#include "platform/ExactAmount.h"

namespace tarvik::core::inline session {

namespace {

// Both texts go into one arg() call, which fills the places in a single pass, so a %2 inside the
// field name is not taken for a placeholder.
QString refusalText(const QString &field, const QString &what) {
    return QStringLiteral("%1: %2 Nothing was saved.").arg(field, what);
}

// Marked noreturn because the switches below rely on it: a case that ends in refuse() has no break
// and cannot run into the next.
[[noreturn]] void refuse(const QString &field, const QString &what) {
    throw platform::UserError(refusalText(field, what));
}

QString notAnAmount(const QString &text) {
    return QStringLiteral("\"%1\" is not an amount.").arg(text.trimmed());
}

QString tooLarge(const QString &shown, int decimals) {
    return QStringLiteral("the amount %1 is larger than %2, the largest amount the books keep "
                          "exactly.")
        .arg(shown, platform::exactAmountLimitText(decimals));
}

QString tooManyDecimals(const QString &shown, int decimals,
                        const QString &what = QStringLiteral("amount")) {
    return decimals == 0 ? QStringLiteral("the %1 %2 may have no decimals.").arg(what, shown)
                         : QStringLiteral("the %1 %2 has more than %3 decimals.")
                               .arg(what, shown)
                               .arg(decimals);
}

// The checks on a value read, naming it as the user gave it.
void checkShown(const QString &field, platform::Money amount, AmountRule rule,
                const QString &shown) {
    // The limit is tested first, then the sign, then the decimals, so an amount with several
    // faults is refused for the earliest of these.
    if (!platform::isExactAmount(amount))
        refuse(field, tooLarge(shown, rule.decimals));
    if (rule.sign == AmountSign::NotNegative && amount < platform::Money())
        refuse(field, QStringLiteral("the amount %1 may not be negative.").arg(shown));
    // Rounding must leave the amount as it was: 12.005 held to two decimals changes and is
    // refused, while 12.50 does not.
    if (amount.rounded(rule.decimals) != amount)
        refuse(field, tooManyDecimals(shown, rule.decimals));
}

} // namespace

// No sign rule is applied here, so a caller that takes no negative amounts has to test for them.
std::optional<platform::Money> typedBoxAmount(const QString &text, int decimals) {
    const TypedAmount t = readTypedAmount(text, decimals);
    if (t.fault == TypedAmount::Fault::Empty)
        return platform::Money();
    if (!t.ok() || !platform::isExactAmount(t.amount))
        return std::nullopt;
    return t.amount;
}

platform::Money checkedAmount(const QString &field, const QString &text, AmountRule rule) {
    using Fault = TypedAmount::Fault;
    const TypedAmount typed = readTypedAmount(text, rule.decimals);
    switch (typed.fault) {
    case Fault::None:
        break;
    // Empty text returns zero at once and skips the checks below.
    case Fault::Empty:
        return {};
    case Fault::NotANumber:
        refuse(field, notAnAmount(text));
    case Fault::TooManyDecimals:
        refuse(field, tooManyDecimals(text.trimmed(), rule.decimals));
    case Fault::OutOfRange:
        refuse(field, tooLarge(text.trimmed(), rule.decimals));
    }
    // The reader has settled only the form of the text; the exact limit and the sign still have to
    // be checked. The refusal quotes the text as typed.
    checkShown(field, typed.amount, rule, text.trimmed());
    return typed.amount;
}

void checkAmount(const QString &field, platform::Money amount, AmountRule rule) {
    // There is no typed text to quote here, so the refusal shows the amount's own plain form.
    checkShown(field, amount, rule, amount.toPlainText());
}

// Follows the same steps as checkedAmount, but the number of decimals comes from Quantity itself,
// so the caller chooses only the sign rule.
platform::Quantity checkedQuantity(const QString &field, const QString &text, AmountSign sign) {
    using Fault = TypedFault;
    const TypedQuantity typed = readTypedQuantity(text);
    const QString shown = text.trimmed();
    switch (typed.fault) {
    case Fault::None:
        break;
    case Fault::Empty:
        return {};
    case Fault::NotANumber:
        refuse(field, QStringLiteral("\"%1\" is not a quantity.").arg(shown));
    case Fault::TooManyDecimals:
        refuse(field, QStringLiteral("the quantity %1 has more than %2 decimals.")
                          .arg(shown)
                          .arg(platform::Quantity::Decimals));
    case Fault::OutOfRange:
        refuse(field, QStringLiteral("the quantity %1 is outside %2.")
                          .arg(shown, platform::Quantity::rangeText()));
    }
    if (sign == AmountSign::NotNegative && typed.quantity < platform::Quantity())
        refuse(field, QStringLiteral("the quantity %1 may not be negative.").arg(shown));
    return typed.quantity;
}

// A cell the leading-number reader cannot read gives zero, and unread() decides whether that is a
// refusal; the caller cannot tell the two zeros apart from the result.
platform::Money GatheredCells::amount(const QString &field, const QString &text) {
    if (const auto read = readLeadingAmount(text))
        return *read;
    unread(field, text);
    return {};
}

QString rowField(int row, const char *column) {
    return QStringLiteral("Row %1, %2").arg(row).arg(QLatin1String(column));
}

platform::Money GatheredCells::amount(int row, const char *column, const QString &text) {
    return amount(rowField(row, column), text);
}

platform::Money GatheredCells::amount(const QString &field, const QString &text, int decimals) {
    const platform::Money read = amount(field, text);
    // Skipped once a refusal is held, whether from an earlier cell or from the read just above, so
    // the first message stands. The amount is returned unrounded even when its decimals are
    // refused.
    if (refusal_.isEmpty() && hasDecimalsBeyond(text, decimals))
        refusal_ = refusalText(field, tooManyDecimals(text.trimmed(), decimals));
    return read;
}

platform::Money GatheredCells::amount(int row, const char *column, const QString &text,
                                      int decimals) {
    return amount(rowField(row, column), text, decimals);
}

platform::Quantity GatheredCells::quantity(const QString &field, const QString &text) {
    if (const auto read = readLeadingQuantity(text))
        return *read;
    unread(field, text);
    return {};
}

platform::Quantity GatheredCells::quantity(int row, const char *column, const QString &text) {
    return quantity(rowField(row, column), text);
}

platform::Quantity GatheredCells::quantity(const QString &field, const QString &text,
                                           int decimals) {
    // Calls the two-argument quantity(), which may itself record a refusal before the decimals are
    // looked at.
    const platform::Quantity read = quantity(field, text);
    if (refusal_.isEmpty() && hasDecimalsBeyond(text, decimals))
        refusal_ = refusalText(
            field, tooManyDecimals(text.trimmed(), decimals, QStringLiteral("quantity")));
    return read;
}

platform::Quantity GatheredCells::quantity(int row, const char *column, const QString &text,
                                           int decimals) {
    return quantity(rowField(row, column), text, decimals);
}

// The value `read` gives, or zero with its refusal kept (the first one only).
template <class Read> auto GatheredCells::kept(Read &&read) -> decltype(read()) {
    // Only a UserError becomes a kept refusal; any other exception passes through to the caller.
    // The return type is that of the reader, so the same code gives a zero Money or a zero
    // Quantity.
    try {
        return read();
    } catch (const platform::UserError &e) {
        if (refusal_.isEmpty())
            refusal_ = e.message();
        return {};
    }
}

platform::Money GatheredCells::typed(const QString &field, const QString &text, AmountRule rule) {
    // The lambda holds its arguments by reference, which works because kept() runs it before
    // returning.
    return kept([&] { return checkedAmount(field, text, rule); });
}

platform::Quantity GatheredCells::typedQuantity(const QString &field, const QString &text,
                                                AmountSign sign) {
    return kept([&] { return checkedQuantity(field, text, sign); });
}

void GatheredCells::unread(const QString &field, const QString &text) {
    // Blank text is not a refusal, since an empty cell simply means zero.
    if (refusal_.isEmpty() && !text.trimmed().isEmpty())
        refusal_ = refusalText(field, notAnAmount(text));
}

// Throwing does not clear the refusal, and no other method does either, so a second call throws
// the same message and a new gathering needs a fresh object.
void GatheredCells::refuseUnread() const {
    if (!refusal_.isEmpty())
        throw platform::UserError(refusal_);
}

} // namespace tarvik::core::inline session
