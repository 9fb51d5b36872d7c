#pragma once

#include "platform/Money.h"

#include <QString>
#include <QStringList>

namespace tarvik::core::inline session {

// The number a text begins with ("12 North" -> 12, "-3.5x" -> -3.5); 0 when it begins with none.
double leadingNumber(const QString &text);
// The amount a text begins with, exactly ("12.5%" -> 12.5); zero when it begins with none.
platform::Money leadingAmount(const QString &text);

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
