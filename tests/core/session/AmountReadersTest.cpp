/*
 * Checks how typed text becomes an amount or a quantity, and when it is refused. A strict reader
 * judges the whole text and reports a fault, while a lenient one takes the number a grid cell
 * begins with. On top of them, checkedAmount and checkedQuantity throw at once with a message
 * naming the field. GatheredCells instead returns zero for a bad cell, remembers it and throws
 * when refuseUnread is called, so a save must make that call before it stores anything.
 */
#include "core/session/AmountField.h"
#include "core/session/TextFormat.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace tarvik::core;
using tarvik::platform::Money;
using Fault = TypedAmount::Fault;

namespace {

// Both readers on the same texts, with results worked out by hand.
TEST(AmountReaders, TypedAndLeadingRulesByHand) {
    struct Case {
        const char *text;
        int decimals;
        Fault typed;            // the strict reader's verdict
        const char *typedValue; // its amount when it reads one
        const char *leading;    // the grid rule's amount; nullptr: none
    };
    // The two readers part at the comma: the strict one accepts proper groups of three, so
    // "1,000.50" is 1000.50, while the lenient one stops there and gets 1. "1,00" and "1000,000"
    // are wrongly grouped, which makes them faults for the strict reader.
    const Case cases[] = {
        {"1,000.50", 2, Fault::None, "1000.50", "1"},
        {" 1000.50 ", 2, Fault::None, "1000.50", "1000.50"},
        {"-1,234,567.5", 2, Fault::None, "-1234567.50", "-1"},
        {"+12", 0, Fault::None, "12", "12"},
        {".5", 2, Fault::None, "0.50", "0.5"},
        {"12.340", 2, Fault::None, "12.34", "12.34"},
        {"12.345", 2, Fault::TooManyDecimals, nullptr, "12.345"},
        {"12.5", 0, Fault::TooManyDecimals, nullptr, "12.5"},
        {"0.00001", 4, Fault::TooManyDecimals, nullptr, "0"},
        {"1e5", 2, Fault::NotANumber, nullptr, "1"},
        {"abc", 2, Fault::NotANumber, nullptr, nullptr},
        {"nan", 2, Fault::NotANumber, nullptr, nullptr},
        {"inf", 2, Fault::NotANumber, nullptr, nullptr},
        {"-", 2, Fault::NotANumber, nullptr, nullptr},
        {".", 2, Fault::NotANumber, nullptr, nullptr},
        {"1,00", 2, Fault::NotANumber, nullptr, "1"},
        {"1000,000", 2, Fault::NotANumber, nullptr, "1000"},
        {",100", 2, Fault::NotANumber, nullptr, nullptr},
        {"1,000,", 2, Fault::NotANumber, nullptr, "1"},
        {"12 North", 2, Fault::NotANumber, nullptr, "12"},
        {"12.5%", 2, Fault::NotANumber, nullptr, "12.5"},
        {"1 000", 2, Fault::NotANumber, nullptr, "1"},
        {"", 2, Fault::Empty, nullptr, nullptr},
        {"   ", 2, Fault::Empty, nullptr, nullptr},
        {"99999999999999999999", 2, Fault::OutOfRange, nullptr, nullptr},
        {"922,337,203,685,477.5807", 4, Fault::None, "922337203685477.5807", "922"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const TypedAmount typed = readTypedAmount(text, c.decimals);
        EXPECT_EQ(typed.fault, c.typed) << c.text;
        // With a fault there is no expected amount, so just the fault itself is compared.
        if (c.typedValue) {
            EXPECT_EQ(typed.amount, Money::parse(QString::fromLatin1(c.typedValue))) << c.text;
        }
        const auto leading = readLeadingAmount(text);
        EXPECT_EQ(leading.has_value(), c.leading != nullptr) << c.text;
        if (c.leading && leading) {
            EXPECT_EQ(*leading, Money::parse(QString::fromLatin1(c.leading))) << c.text;
        }
        // leadingAmount is the same rule with zero in place of nothing. A caller that must tell
        // "abc" from "0" needs readLeadingAmount.
        EXPECT_EQ(leadingAmount(text), leading.value_or(Money())) << c.text;
    }
}

// The edge check: the message names the field and says why; empty is zero.
TEST(AmountReaders, EdgeCheckNamesTheField) {
    struct Case {
        const char *text;
        AmountRule rule;
        const char *message; // nullptr: taken
        const char *value;
    };
    // An empty rule means two decimals and no negative amounts. Exactly 99,999,999,999.99 is still
    // taken, and 100,000,000,000.00 is refused.
    const Case cases[] = {
        {"1,000.50", {}, nullptr, "1000.50"},
        {"", {}, nullptr, "0"},
        {"99,999,999,999.99", {}, nullptr, "99999999999.99"},
        {"-99,999,999,999.99", {.sign = AmountSign::Any}, nullptr, "-99999999999.99"},
        {"99999999999.9999", {.decimals = 4}, nullptr, "99999999999.9999"},
        {"100,000,000,000.00",
         {},
         "Sell: the amount 100,000,000,000.00 is larger than 99,999,999,999.99, the largest "
         "amount the books keep exactly. Nothing was saved.",
         nullptr},
        {"99999999999.99991",
         {.decimals = 4},
         "Sell: the amount 99999999999.99991 has more than 4 decimals. Nothing was saved.",
         nullptr},
        {"123,456,789,012,345.67",
         {},
         "Sell: the amount 123,456,789,012,345.67 is larger than 99,999,999,999.99, the largest "
         "amount the books keep exactly. Nothing was saved.",
         nullptr},
        {"99999999999999999999",
         {},
         "Sell: the amount 99999999999999999999 is larger than 99,999,999,999.99, the largest "
         "amount the books keep exactly. Nothing was saved.",
         nullptr},
        {"1e5", {}, "Sell: \"1e5\" is not an amount. Nothing was saved.", nullptr},
        {"-", {}, "Sell: \"-\" is not an amount. Nothing was saved.", nullptr},
        {"12.345",
         {},
         "Sell: the amount 12.345 has more than 2 decimals. Nothing was saved.",
         nullptr},
        {"-10.00", {}, "Sell: the amount -10.00 may not be negative. Nothing was saved.", nullptr},
        {"-10.00", {.sign = AmountSign::Any}, nullptr, "-10"},
        {"3.5",
         {.decimals = 0},
         "Sell: the amount 3.5 may have no decimals. Nothing was saved.",
         nullptr},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        try {
            const Money m = checkedAmount(QStringLiteral("Sell"), text, c.rule);
            // Reaching this line means that the text was taken, so a case that expects a message
            // fails here.
            EXPECT_EQ(c.message, nullptr) << c.text << " was taken";
            if (c.value) {
                EXPECT_EQ(m, Money::parse(QString::fromLatin1(c.value))) << c.text;
            }
        } catch (const tarvik::platform::UserError &e) {
            // A refusal of a text that should pass is caught here as well: its null message turns
            // into an empty string, which does not match the error's text.
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message)) << c.text;
        }
    }
    // Worked-out amounts: one step beyond the limit, either way.
    EXPECT_NO_THROW(checkAmount("Total", Money::fromUnits(999'999'999'999'999), {.decimals = 4}));
    EXPECT_THROW(checkAmount("Total", Money::fromUnits(1'000'000'000'000'000), {.decimals = 4}),
                 tarvik::platform::UserError);
    EXPECT_THROW(checkAmount("Total", Money::fromUnits(-1'000'000'000'000'000),
                             {.decimals = 4, .sign = AmountSign::Any}),
                 tarvik::platform::UserError);
}

// Cells gathered for a save: the grid rule reads them (an empty cell is zero), the first that holds
// no number, or a typed box that is no amount, is refused at the save naming its field; the
// quantity reader keeps six places.
TEST(AmountReaders, GatheredCellsAreRefusedAtTheSaveByTheFirstUnread) {
    struct Case {
        std::vector<std::pair<const char *, const char *>> cells; // field, text
        const char *refusal;                                      // nullptr: none
    };
    // "3 each" passes as 3 and an empty cell as zero. In the second case both "abc" and "-" are
    // unreadable, and the message names row 2 because it was gathered first.
    const Case cases[] = {
        {{{"Row 1, Rate", "12.50"}, {"Row 1, Qty", ""}, {"Row 2, Rate", "3 each"}}, nullptr},
        {{{"Row 1, Rate", "12.50"}, {"Row 2, Rate", "abc"}, {"Row 3, Rate", "-"}},
         "Row 2, Rate: \"abc\" is not an amount. Nothing was saved."},
        {{{"Row 1, Qty", "nan"}}, "Row 1, Qty: \"nan\" is not an amount. Nothing was saved."},
    };
    for (const Case &c : cases) {
        GatheredCells cells;
        // The order of these calls decides which field is named, so cells should be gathered in
        // the order in which the user sees them.
        for (const auto &[field, text] : c.cells)
            cells.amount(QString::fromLatin1(field), QString::fromLatin1(text));
        if (!c.refusal) {
            EXPECT_NO_THROW(cells.refuseUnread());
            // A case without a refusal ends here; the part below expects an exception.
            continue;
        }
        try {
            cells.refuseUnread();
            // Reached when nothing was thrown; without it a missing refusal would go unnoticed.
            ADD_FAILURE() << c.refusal << ": not refused";
        } catch (const tarvik::platform::UserError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.refusal));
        }
    }
    GatheredCells cells;
    // The bad cell yields zero and no exception, so the caller can go on adding up until the save.
    EXPECT_EQ(cells.amount("Rate", "abc"), Money());
    // The lenient rule applies to quantities too: the unit after the number is ignored and the six
    // places are kept.
    EXPECT_EQ(cells.quantity("Qty", "2.125125 kg"),
              tarvik::platform::Quantity::parse(QStringLiteral("2.125125")));
    // A typed box follows the strict rule even when gathered, so the comma is read as a thousands
    // separator here, where a grid cell would give 1.
    EXPECT_EQ(cells.typed("Freight", "1,000.50"), Money::parse(QStringLiteral("1000.50")));
    // Three decimals are a fault in a typed box, so the value is zero and not a rounded 12.35 or
    // 12.34.
    EXPECT_EQ(cells.typed("Invoice amount", "12.345"), Money());
    // Good cells read after "Rate" do not clear the fault it left behind.
    EXPECT_THROW(cells.refuseUnread(), tarvik::platform::UserError);
}

} // namespace

namespace {

// Typed quantity boxes: the strict rule to six places; the edge check names the field.
TEST(AmountReaders, TypedQuantitiesByHand) {
    using tarvik::platform::Quantity;
    struct Case {
        const char *text;
        AmountSign sign;
        const char *message; // nullptr: taken
        const char *value;
    };
    // Quantities have six places, so the seventh decimal of "1.0000001" is refused. "12 kg" is
    // refused as well, although a gathered grid cell would read it as 12. The range in the last
    // message is that of a signed 64-bit number counted in millionths.
    const Case cases[] = {
        {"1,000.125125", AmountSign::NotNegative, nullptr, "1000.125125"},
        {"12", AmountSign::NotNegative, nullptr, "12"},
        {"", AmountSign::NotNegative, nullptr, "0"},
        {"-2.5", AmountSign::Any, nullptr, "-2.5"},
        {"-2.5", AmountSign::NotNegative,
         "Unit value: the quantity -2.5 may not be negative. Nothing was saved.", nullptr},
        {"1.0000001", AmountSign::NotNegative,
         "Unit value: the quantity 1.0000001 has more than 6 decimals. Nothing was saved.",
         nullptr},
        {"abc", AmountSign::NotNegative,
         "Unit value: \"abc\" is not a quantity. Nothing was saved.", nullptr},
        {"1e5", AmountSign::NotNegative,
         "Unit value: \"1e5\" is not a quantity. Nothing was saved.", nullptr},
        {"12 kg", AmountSign::NotNegative,
         "Unit value: \"12 kg\" is not a quantity. Nothing was saved.", nullptr},
        {"99999999999999999999", AmountSign::NotNegative,
         "Unit value: the quantity 99999999999999999999 is outside "
         "-9,223,372,036,854.775807 to 9,223,372,036,854.775807. Nothing was saved.",
         nullptr},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        GatheredCells cells;
        // Called outside the try block because it must not throw, even for a bad text; the fault
        // comes out later through refuseUnread.
        const Quantity gathered = cells.typedQuantity(QStringLiteral("Unit value"), text, c.sign);
        try {
            const Quantity q = checkedQuantity(QStringLiteral("Unit value"), text, c.sign);
            EXPECT_EQ(c.message, nullptr) << c.text << " was taken";
            EXPECT_EQ(q, Quantity::parse(QString::fromLatin1(c.value))) << c.text;
            // Both ways of reading the same box must agree: the same value when it is taken, and
            // zero with a later refusal when it is not.
            EXPECT_EQ(gathered, q) << c.text;
            EXPECT_NO_THROW(cells.refuseUnread()) << c.text;
        } catch (const tarvik::platform::UserError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message)) << c.text;
            EXPECT_EQ(gathered, Quantity()) << c.text;
            // A gathered zero looks like an empty box, so this later throw is what keeps a bad
            // text from being saved as zero.
            EXPECT_THROW(cells.refuseUnread(), tarvik::platform::UserError) << c.text;
        }
    }
    // The second argument lowers the number of places allowed: 1.5 would fit into six, but not
    // into none.
    EXPECT_EQ(readTypedQuantity("1.5", 0).fault, TypedQuantity::Fault::TooManyDecimals);
}

} // namespace
