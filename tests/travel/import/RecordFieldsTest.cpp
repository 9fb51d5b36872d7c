/*
 * Checks how raw import text becomes values: a byte file is split into numbered records, fields
 * are cut out by one-based position and width, and the cut text is read as a number, a date or
 * trimmed text. Broken or missing input has a defined result as well, so short records and bad
 * dates are pinned next to good ones. The tests share no state and need no database.
 */
#include "travel/import/RecordFields.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvik::travel::import;

// Spaces are dropped even between digits, so " 1 2.5 0" reads as 12.50, and text with no leading
// number gives 0.
TEST(RecordFieldsTest, NumberFieldsReadTheirLeadingNumber) {
    const struct {
        const char *text;
        QVariant value;
    } cases[] = {
        {"12AB", qint64(12)},
        {"AB12", qint64(0)},
        {" 1 2", qint64(12)},
        {"", qint64(0)},
        {"   ", qint64(0)},
        {"0950", qint64(950)},
        {"-7 ", qint64(-7)},
        {"+3X", qint64(3)},
        {"12.50", 12.5},
        {" 1 2.5 0", 12.5},
        {"1.2.3", 1.2},
        {"-", qint64(0)},
        {"12345678901", qint64(12345678901)},
        {"1E5", qint64(1)},
        {".5", 0.5},
        {"9223372036854775807", qint64(9223372036854775807)},
        {"99999999999999999999", 1e20},
    };
    for (const auto &c : cases) {
        const QVariant v = leadingNumber(QString::fromLatin1(c.text));
        // QVariant compares numbers across types, so the type is checked separately: whole numbers
        // are qint64, while a decimal point or a value beyond the qint64 range gives a double.
        EXPECT_EQ(v.typeId(), c.value.typeId()) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // A digit of another script ends the number.
    EXPECT_EQ(leadingNumber(QStringLiteral("7\u0663")), QVariant(qint64(7)));
}

TEST(RecordFieldsTest, DatesReadWithEnglishMonthsAndTheTwoDigitYearWindow) {
    // Year 29 reads as 2029 and 30 as 1930. Text that is no real date is only cut after two and
    // five characters, its letters unchanged.
    const struct {
        const char *field;
        const char *text;
    } cases[] = {
        {"05JUN07", "05/Jun/2007"}, {"05jun07", "05/Jun/2007"},
        {" 5DEC29", "05/Dec/2029"}, {"01JAN30", "01/Jan/1930"},
        {"31DEC99", "31/Dec/1999"}, {"29FEB08", "29/Feb/2008"},
        {"29FEB07", "29/FEB/07"},   {"05XYZ07", "05/XYZ/07"},
        {"       ", "  /   /  "},   {"", "//"},
        {"05JUN", "05/JUN/"},       {"AAJUN07", "AA/JUN/07"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(galileoDate(QString::fromLatin1(c.field)), QString::fromLatin1(c.text))
            << c.field;
}

TEST(RecordFieldsTest, RecordsEndAtCrCrLfOrLfAndKeepTheirLineNumbers) {
    // CR LF counts as one end, but an end straight after another makes an empty record, which
    // still takes a line number.
    const auto records = splitRecords("T5A\rB\r\nC\n\r\nD\r\rE");
    ASSERT_EQ(records.size(), 7u);
    const char *texts[] = {"T5A", "B", "C", "", "D", "", "E"};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].line, int(i) + 1);
        EXPECT_EQ(records[i].text, QString::fromLatin1(texts[i]));
    }
    EXPECT_TRUE(splitRecords("").empty());
    EXPECT_EQ(splitRecords("A\r").size(), 1u);
}

TEST(RecordFieldsTest, PositionsAreBytesOfLatin1Text) {
    // An e with an acute accent is one byte in Latin-1: the field after it keeps its place.
    const auto records = splitRecords("A14CAF\xc9 AU LAIT  X\r");
    ASSERT_EQ(records.size(), 1u);
    // The text starts at position 4 and the X is at 18; counted as UTF-8 bytes the X would be at
    // 19.
    EXPECT_EQ(fnMidValue(records[0].text, 4, 11), QString::fromUtf8("CAF\xc3\x89 AU LAI"));
    EXPECT_EQ(fnMidValue(records[0].text, 18, 1), "X");
}

TEST(RecordFieldsTest, FieldsPastTheEndAreEmptyTextAndOnlySpacesAreTrimmed) {
    const QString record = QStringLiteral("A14 REMARK \t ");
    EXPECT_EQ(fnMidValue(record, 20, 5), "");
    // A null QString also equals "", so the comparison above cannot tell the two apart.
    EXPECT_FALSE(fnMidValue(record, 20, 5).isNull());
    const QVariant past = fieldValue({"A", 40, 3, FieldKind::Text}, record, 0, {});
    EXPECT_FALSE(past.toString().isNull());
    EXPECT_EQ(past.toString(), "");
    EXPECT_EQ(fieldValue({"A", 4, ToEnd, FieldKind::Text}, record, 0, {}).toString(), "REMARK \t");
    EXPECT_EQ(fieldValue({"N", 40, 3, FieldKind::Number}, record, 0, {}), QVariant(qint64(0)));
    EXPECT_EQ(fnMidDate(QStringLiteral("05JUN07"), 1, 7), "05/JUN/07");
}

} // namespace
