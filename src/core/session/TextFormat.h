#pragma once

#include "platform/Money.h"
#include "platform/Quantity.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvik::core::inline session {

// The two ways a text is read as an amount:
//
//     const TypedAmount typed = readTypedAmount(box, 2); // a typed amount: all of it, or a fault
//     if (!typed.ok()) refuse, naming the field;
//     const auto cell = readLeadingAmount(gridText);    // a grid cell: the number it begins with
//
// Neither turns a text without a number into 0; the caller says what none means.

// Why a typed text is no number.
enum class TypedFault { None, Empty, NotANumber, TooManyDecimals, OutOfRange };
// A typed amount as read, or why it is none.
struct TypedAmount {
    using Fault = TypedFault;
    Fault fault = Fault::Empty;
    platform::Money amount;
    bool ok() const { return fault == Fault::None; }
};
// A typed quantity as read, or why it is none.
struct TypedQuantity {
    using Fault = TypedFault;
    Fault fault = Fault::Empty;
    platform::Quantity quantity;
    bool ok() const { return fault == Fault::None; }
};
// Reads the whole text, blanks around it aside: an optional sign, digits with or without
// thousands separators ("1,000.50"; groups after the first of exactly three digits), and at most
// `decimals` (0 to 4) decimals that are not 0 ("12.340" reads in a two-decimal field, "12.345"
// does not). Refuses "1e5", "abc", "nan", "-", "1,00"; Empty for blanks; OutOfRange beyond
// Money's range.
TypedAmount readTypedAmount(const QString &text, int decimals);
// The same rule for a typed quantity box (a unit factor, an opening, a reorder level), with at
// most `decimals` (0 to 6) decimals; OutOfRange beyond Quantity's range.
TypedQuantity readTypedQuantity(const QString &text, int decimals = platform::Quantity::Decimals);

// The amount a text begins with ("12 North" -> 12, "12.5%" -> 12.5, "1,200" -> 1, "1e5" -> 1),
// digits beyond four decimals rounded half away from zero; none when it begins with no number or
// with one beyond Money's range.
std::optional<platform::Money> readLeadingAmount(const QString &text);
// The same rule for a quantity cell, to the quantity's six places.
std::optional<platform::Quantity> readLeadingQuantity(const QString &text);
// The number a text begins with has a digit other than 0 past `decimals` places ("12.005" past
// 2; "12.500" not): a cell showing that many places would hide it.
bool hasDecimalsBeyond(const QString &text, int decimals);
// The grid cells' rule: the amount a text begins with, zero when it begins with none.
inline platform::Money leadingAmount(const QString &text) {
    return readLeadingAmount(text).value_or(platform::Money());
}
// The grid cells' rule for a code or a count: the whole number a text begins with, its fraction
// dropped ("12.7 North" -> 12); 0 when it begins with none.
inline qint64 leadingWhole(const QString &text) {
    return leadingAmount(text).units() / platform::Money::Scale;
}
// The number a text begins with ("12 North" -> 12, "-3.5x" -> -3.5); 0 when it begins with none.
double leadingNumber(const QString &text);
// A plain number as an amount shows: two decimals at least, none of its digits lost ("250" ->
// "250.00", "12.5000" -> "12.50", "12.3456" stays); any other text stays as it is.
QString amountShown(const QString &text);

// Fixed-width columns of the plain-text reports.
// The first width characters, padded in front with spaces: always exactly width characters.
QString RightAlignText(const QString &text, int width);
// The text without surrounding blanks, padded behind: always exactly width characters.
QString LeftAlignText(const QString &text, int width);
// The text between spaces (the odd one behind); a longer text comes back unchanged.
QString CenterText(const QString &text, int width);

// The parts of value at every delimiter, extended with empty parts to indexes 0..count when
// there are fewer than count, so parts 0..count-1 can always be read.
QStringList SplitPadded(const QString &value, const QString &delimiter, int count);

// The word of a number below a hundred, and of 100 and 1000; "" for anything else.
QString NumberWord(int n);
// The amount in words with the Indian grouping (crores, lakhs, thousands, hundreds) and the
// paise spelled: "One Thousand Two Hundred and Ten and Twenty Five Paise Only".
QString spellAmount(platform::Money amount);
// Spells vnGrandTotal: copies it into `amount`, keeps the words in vsAmountInWords.
QString AmountInWords(platform::Money &amount);

} // namespace tarvik::core::inline session
