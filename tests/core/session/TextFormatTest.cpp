/*
 * Pins down the exact text that the formatting helpers produce for fixed-width columns, split
 * lists, amounts in words and amounts on screen. Most tests run a table of inputs through one
 * helper. AmountInWords differs: it takes its figure from the shared run-time state and leaves its
 * result there, so its test resets that state before and after.
 */
#include "core/session/TextFormat.h"
#include "core/session/RunTimeState.h"

#include <gtest/gtest.h>

using namespace tarvik::core;
using tarvik::platform::Money;

namespace {

// Right alignment pads in front and cuts a long text to its first characters. Left alignment trims
// before it cuts or pads. Centring puts the odd blank behind: "abc" in 8 has five blanks, two
// before and three after.
TEST(TextFormat, ColumnsHaveTheirWidth) {
    struct Case {
        const char *fn;
        QString text;
        int width;
        QString expected;
    };
    const Case cases[] = {
        {"right", "123.45", 10, "    123.45"},
        {"right", "1234567890123", 10, "1234567890"},
        {"right", "abc", 0, ""},
        {"right", "", 3, "   "},
        // Always exactly the width: the blanks trimmed away are made up behind.
        {"left", " ab", 5, "ab   "},
        {"left", "ab", 5, "ab   "},
        {"left", "  ab  ", 6, "ab    "},
        {"left", "abcdefg", 5, "abcde"},
        {"left", "     ", 3, "   "},
        {"center", "abc", 8, "  abc   "},
        {"center", "abc", 7, "  abc  "},
        {"center", "abc", 2, "abc"},
        {"center", "abc", 3, "abc"},
    };
    for (const Case &c : cases) {
        const QString fn = QString::fromLatin1(c.fn);
        QString got = fn == "right"  ? RightAlignText(c.text, c.width)
                      : fn == "left" ? LeftAlignText(c.text, c.width)
                                     : CenterText(c.text, c.width);
        EXPECT_EQ(got, c.expected) << c.fn << " '" << c.text.toStdString() << "' " << c.width;
        // Centring is left out because it returns a text wider than the column uncut, as "abc" in
        // width 2 shows.
        if (fn != "center" && c.width > 0) {
            EXPECT_EQ(got.size(), c.width);
        }
    }
}

// A list that already has the requested number of parts is left alone: three parts asked for 3
// stay three. A shorter one is filled up to one more than the number: two parts asked for 4 become
// five. An empty separator does not split.
TEST(TextFormat, SplitPaddedGuaranteesTheParts) {
    EXPECT_EQ(SplitPadded("a;b", ";", 4), (QStringList{"a", "b", "", "", ""}));
    EXPECT_EQ(SplitPadded("a;b", ";", 1), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitPadded("a;b;c", ";", 3), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(SplitPadded("", ";", 2), (QStringList{"", "", ""}));
    EXPECT_EQ(SplitPadded("a||b", "||", 0), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitPadded("ab", "", 1), (QStringList{"ab"}));
}

// 100 and 1000 give the bare group word without "One"; zero, negatives and other numbers above 99
// such as 101 give an empty text.
TEST(AmountInWords, NumberWords) {
    const std::pair<int, const char *> cases[] = {
        {1, "One"},       {13, "Thirteen"},    {20, "Twenty"},
        {40, "Forty"},    {47, "Forty Seven"}, {99, "Ninety Nine"},
        {100, "Hundred"}, {1000, "Thousand"},  {0, ""},
        {-5, ""},         {101, ""},           {999, ""}};
    for (const auto &[n, word] : cases)
        EXPECT_EQ(NumberWord(n), QString::fromLatin1(word)) << n;
}

// Digits are grouped as crores, lakhs, thousands and hundreds: 25012345.10 splits into 2, 50, 12,
// 3 and 45, plus 10 paise. The double blanks are part of the expected text and appear where no
// tens or units follow a group. 99.999 is rounded to paise before it is spelled, which carries it
// to one hundred.
TEST(AmountInWords, SpellsIndianGroupingAndPaise) {
    const std::pair<const char *, const char *> cases[] = {
        {"1210", "One Thousand Two Hundred and Ten Only"},
        {"200", "Two Hundred  Only"},
        {"125000.50", "One Lakhs Twenty Five Thousand  and Fifty Paise Only"},
        {"47.75", "Forty Seven and Seventy Five Paise Only"},
        {"1210.25", "One Thousand Two Hundred and Ten and Twenty Five Paise Only"},
        {"0.05", " and Five Paise Only"},
        {"0", " Only"},
        {"40", "Forty Only"},
        {"99.999", "One Hundred  Only"},
        {"10000000", "One Crores  Only"},
        {"25012345.10", "Two Crores Fifty Lakhs Twelve Thousand Three Hundred and Forty Five and "
                        "Ten Paise Only"},
        {"1500000000", "One Hundred and Fifty Crores  Only"},
        {"-47", "Minus Forty Seven Only"},
    };
    for (const auto &[amount, words] : cases)
        EXPECT_EQ(spellAmount(Money::parse(QString::fromLatin1(amount))),
                  QString::fromLatin1(words))
            << amount;
}

TEST(AmountInWords, SpellsGrandTotalAndKeepsTheWords) {
    resetRunTimeState();
    rt().vnGrandTotal = Money::parse("1210");
    // The passed 5 is ignored and overwritten: the function spells vnGrandTotal and hands that
    // amount back through its argument.
    Money argument = Money::parse("5");
    EXPECT_EQ(AmountInWords(argument), QStringLiteral("One Thousand Two Hundred and Ten Only"));
    EXPECT_EQ(argument, Money::parse("1210"));
    EXPECT_EQ(rt().vsAmountInWords, QStringLiteral("One Thousand Two Hundred and Ten Only"));
    resetRunTimeState();
}

// Short fractions are filled to two places, and surplus zeros are dropped down to two, so
// "12.3450" becomes "12.345". Text that is not a plain number, such as "1,000" or " 5", comes back
// unchanged.
TEST(TextFormat, AmountsShowTwoDecimalsAndLoseNoDigit) {
    const std::pair<QString, QString> cases[] = {
        {"250", "250.00"},      {"250.5", "250.50"},   {"250.0000", "250.00"},
        {"12.3456", "12.3456"}, {"12.3450", "12.345"}, {"-7", "-7.00"},
        {"0", "0.00"},          {"3.", "3.00"},        {"", ""},
        {"abc", "abc"},         {"1,000", "1,000"},    {" 5", " 5"},
        {"12.5%", "12.5%"}};
    for (const auto &[text, shown] : cases) {
        EXPECT_EQ(amountShown(text), shown) << text.toStdString();
        // Showing never changes the amount.
        if (shown != text)
            EXPECT_EQ(leadingAmount(shown), leadingAmount(text)) << text.toStdString();
    }
}

} // namespace
