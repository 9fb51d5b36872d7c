/*
 * Pins down how the dates typed into a report panel are checked, read and defaulted, and what SQL
 * and headings its pick lists carry. checkDates judges a row of boxes under one DateRule,
 * enteredDate reads one box and dateRange reads a pair. The last test builds a PanelPlan by hand
 * and follows its date boxes through dateBoxes and defaultDate. The checks and defaults share one
 * constant OpenYear, so their expected dates are fixed.
 */
#include "reports/common/ReportParameters.h"

#include <gtest/gtest.h>

using namespace tarvik::reports::common;

namespace {

// The five dates all differ, so a default taken from the wrong one fails: the third is what a box
// with no stated default gets, and the fifth is ReportTo.
const OpenYear Year{{2026, 4, 1}, {2027, 3, 31}, {2026, 5, 15}, {2026, 5, 1}, {2026, 5, 31}};

struct DateCase {
    DateRule rule;
    QStringList texts;
    int refusedBox; // -1: passes
    const char *message;
};

TEST(ReportParametersTest, DatesAreCheckedByThePanelsRuleAndTheFirstBadBoxIsNamed) {
    // A blank passes under both Filled rules but is refused by AreValid. AreValid sets no year
    // limit, so 01/Jan/2030 passes. InOpenYear takes both end days, 1 April 2026 and 31 March
    // 2027, and refuses the day on either side. Text that is no date gets the invalid-date message
    // even there.
    const DateCase cases[] = {
        {DateRule::FilledAreDates, {"", "15/May/2026"}, -1, ""},
        {DateRule::FilledAreDates, {"15/May/2026", "31/Feb/2026"}, 1, "Invalid Date"},
        {DateRule::FilledAreValid, {"", " "}, -1, ""},
        {DateRule::FilledAreValid, {"tomorrow", ""}, 0, "Invalid Date.           "},
        {DateRule::AreValid, {"01/May/2026", ""}, 1, "Invalid Date.           "},
        {DateRule::AreValid, {"01/Jan/2030"}, -1, ""},
        {DateRule::InOpenYear, {"01/Apr/2026", "31/Mar/2027"}, -1, ""},
        {DateRule::InOpenYear,
         {"01/Apr/2026", "01/Apr/2027"},
         1,
         "Date should be within the Financial Year."},
        {DateRule::InOpenYear, {"31/Mar/2026"}, 0, "Date should be within the Financial Year."},
        {DateRule::InOpenYear, {"nonsense"}, 0, "Invalid Date.           "},
    };
    for (const DateCase &c : cases) {
        const auto refusal = checkDates(c.texts, c.rule, Year);
        SCOPED_TRACE(c.texts.join(u',').toStdString());
        if (c.refusedBox < 0) {
            EXPECT_FALSE(refusal) << refusal->message.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->box, c.refusedBox);
        EXPECT_EQ(refusal->message, c.message);
    }
}

TEST(ReportParametersTest, EnterTakesADateNotBeforeFromAndARangeNeedsBothBoxes) {
    EXPECT_EQ(enteredDate("1/jun/2026"), QDate(2026, 6, 1));
    EXPECT_EQ(enteredDate("01/Jun/2026", "15/May/2026"), QDate(2026, 6, 1));
    EXPECT_FALSE(enteredDate("31/May/2026", "01/Jun/2026"));
    // A from text that cannot be read sets no lower limit, so the entered date stands.
    EXPECT_EQ(enteredDate("31/May/2026", "no date"), QDate(2026, 5, 31));
    EXPECT_FALSE(enteredDate("nonsense"));

    EXPECT_EQ(dateRange("01/May/2026", "31/May/2026"),
              std::pair(QDate(2026, 5, 1), QDate(2026, 5, 31)));
    // One blank box voids the pair: the good from date is dropped too.
    EXPECT_EQ(dateRange("01/May/2026", " "), std::pair(QDate(), QDate()));
}

TEST(ReportParametersTest, DateBoxesStartFromTheirDefaultsAndRangesFromTheirLists) {
    PanelPlan p{"FrCuSaSu"};
    p.rows = {{"lblDate", "Date",
               dateField("txtFrom", "cmdFrom", "txtFrom", DateDefault::YearStart),
               dateField("txtTo", "cmdTo", "txtTo", DateDefault::YearEnd)},
              {"lblCustomer", "Customer",
               pickField("txtCFrom", "cmdCFrom",
                         customers(" ORDER BY PRTYCODE").pick("k1", 60, 1400), "txtCCodeFrom")},
              {"lblDue", "Due", dateField("txtDue", "cmdDue", "txtDue")}};
    std::vector<std::pair<QString, QDate>> starts;
    for (const auto &[box, d] : p.dateBoxes())
        starts.emplace_back(box, defaultDate(d, Year));
    EXPECT_EQ(starts, (std::vector<std::pair<QString, QDate>>{{"txtFrom", QDate(2026, 4, 1)},
                                                              {"txtTo", QDate(2027, 3, 31)},
                                                              {"txtDue", QDate(2026, 5, 15)}}));
    EXPECT_EQ(defaultDate(DateDefault::ReportTo, Year), QDate(2026, 5, 31));
    EXPECT_FALSE(defaultDate(DateDefault::None, Year).isValid());

    const PickList &list = *p.rows[1].from.pick;
    EXPECT_EQ(list.sql, "SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE "
                        "PRTYCUSTORSUPP=0 ORDER BY PRTYCODE");
    EXPECT_EQ(list.heading, QString("<Customer Name").leftJustified(71) + "|" +
                                QString("<Code").leftJustified(36) + "|");
    EXPECT_EQ(list.key, "k1");
    // The last 16 characters are the condition itself, so without an argument no ORDER BY follows
    // it.
    EXPECT_EQ(suppliers().sql.right(16), "PRTYCUSTORSUPP=1");
}

} // namespace
