/*
 * Checks the functions behind the ledger selection window: captions and pick lists by mode, the
 * reading of the two date boxes, and the OK step that joins them. The first three are asked with
 * plain arguments. `ledgerOk` also works on the session state from `rt()`: it sets the typed
 * period there, runs the action of the mode, and puts the earlier period back, so its test fills
 * that state first.
 */
#include "reports/books/LedgerSelection.h"

#include "core/session/RunTimeState.h"

#include <gtest/gtest.h>

using namespace tarvik::reports::books;

TEST(LedgerSelection, CaptionsOfEachMode) {
    EXPECT_EQ(modeCaptions("SuppLedger")->caption, "Supplier Ledger");
    EXPECT_EQ(modeCaptions("SuppLedger")->prompt, "Select Party Name");
    EXPECT_EQ(modeCaptions("Schedule")->caption, "Schedule Register");
    EXPECT_EQ(modeCaptions("Schedule")->prompt, "Select Account Group ");
    EXPECT_EQ(modeCaptions("General")->prompt, "Select Accounts Name");
    // An unknown mode gives an empty result, so a caller has to test it before using `->`.
    EXPECT_FALSE(modeCaptions("Other"));
}

TEST(LedgerSelection, PickListsOfTheRange) {
    EXPECT_EQ(rangeLookup("CustLedger", 1, false)->returnKey, "CustLedger1");
    EXPECT_TRUE(rangeLookup("CustLedger", 0, true)
                    ->sql.contains("FROM QEL0010 INNER JOIN "
                                   "(CQEL0002 INNER JOIN"));
    // Suppliers come from QEL0002 whatever the companion switch.
    EXPECT_FALSE(rangeLookup("SuppLedger", 0, true)->sql.contains("CQEL0002"));
    EXPECT_TRUE(rangeLookup("SuppLedger", 0, true)->sql.contains("PRTYCUSTORSUPP=1"));
    EXPECT_EQ(rangeLookup("Schedule", 0, false)->returnKey, "Schedule");
    EXPECT_TRUE(rangeLookup("General", 0, false)->heading.startsWith("<Account Name "));
    EXPECT_FALSE(rangeLookup("Other", 0, false));
}

TEST(LedgerSelection, DateBoxes) {
    const QDate from(2026, 4, 1), to(2027, 3, 31);
    // An empty box and one holding only a space both keep the given date of their side.
    const PeriodChoice kept = choosePeriod("", " ", from, to);
    EXPECT_EQ(kept.from, from);
    EXPECT_EQ(kept.to, to);
    const PeriodChoice typed = choosePeriod("05/May/2026", "", from, to);
    EXPECT_EQ(typed.from, QDate(2026, 5, 5));
    EXPECT_EQ(typed.to, to);
    // One unreadable box fails the whole choice, although the other holds a valid date.
    EXPECT_EQ(choosePeriod("05/May/2026", "soon", from, to).error, "Invalid Date.");
}

TEST(LedgerSelection, OkBuildsWithTheTypedPeriodAndPutsTheOldOneBack) {
    auto &s = tarvik::core::rt();
    s.vdReportFrom = QDate(2026, 4, 1);
    s.vdReportTo = QDate(2027, 3, 31);
    QDate seenFrom, seenTo;
    bool registerShown = false;
    // The typed period is in the session only while the action runs, so it is recorded here and
    // compared after the call.
    const LedgerOkActions actions{[&] {
                                      seenFrom = s.vdReportFrom;
                                      seenTo = s.vdReportTo;
                                  },
                                  [&] { registerShown = true; }};
    EXPECT_EQ(ledgerOk("SuppLedger", false, "01/May/2026", "31/May/2026", actions), "");
    EXPECT_EQ(seenFrom, QDate(2026, 5, 1));
    EXPECT_EQ(seenTo, QDate(2026, 5, 31));
    EXPECT_EQ(s.vdReportFrom, QDate(2026, 4, 1));
    EXPECT_EQ(s.vdReportTo, QDate(2027, 3, 31));
    EXPECT_FALSE(s.vbWithOpening);

    // Cleared so that the dates of the first call can't pass for a build by the second.
    seenFrom = {};
    EXPECT_EQ(ledgerOk("General", true, "31/Feb/2026", "", actions), "Invalid Date.");
    EXPECT_FALSE(seenFrom.isValid());
    // The opening switch is stored even when the dates are refused.
    EXPECT_TRUE(s.vbWithOpening);

    EXPECT_EQ(ledgerOk("Schedule", true, "01/May/2026", "", actions), "");
    EXPECT_TRUE(registerShown);
    EXPECT_EQ(s.vdReportFrom, QDate(2026, 4, 1));
}
