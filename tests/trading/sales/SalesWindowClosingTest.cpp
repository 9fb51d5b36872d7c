/*
 * Runs the shared window-closing checks on three sales windows, with the form name, button, field
 * and question of each case supplied as a test parameter. The fixture hands the form name to its
 * base, and the test bodies only pass the parameter and the scripted responder to the shared
 * helpers.
 */
#include "trading/TradingFormFixture.h"
#include "trading/WindowClosing.h"

#include <QWidget>

using namespace tarvik;

namespace {

class SalesWindowClosingTest : public test::TradingFormTest<QWidget>,
                               public testing::WithParamInterface<test::WindowClosing> {
protected:
    // GetParam() already works here because gtest sets the parameter before it constructs the
    // fixture.
    SalesWindowClosingTest() : TradingFormTest(GetParam().form) {}
};

TEST_P(SalesWindowClosingTest, YesClosesTheWindowWithoutTouchingItAfter) {
    TARVIK_REQUIRE_DATABASE();
    test::expectClosesOnYes(GetParam(), responder);
}

TEST_P(SalesWindowClosingTest, EscInACellTypedOrNotTakesBackTheCellOnly) {
    TARVIK_REQUIRE_DATABASE();
    test::expectEscInAnEditedCellKeepsTheWindow(GetParam(), responder);
}

const char *const kQuestion = "Do you want to Exit this Form";

// Each window comes twice, differing only in the last flag, so the two tests above run six times
// each.
INSTANTIATE_TEST_SUITE_P(
    Windows, SalesWindowClosingTest,
    testing::Values(test::WindowClosing{"FSales", "BtnCancel", "txtInvNo", kQuestion, false},
                    test::WindowClosing{"FSales", "BtnCancel", "txtInvNo", kQuestion, true},
                    test::WindowClosing{"FSales2", "BtnCancel", "txtInvNo", kQuestion, false},
                    test::WindowClosing{"FSales2", "BtnCancel", "txtInvNo", kQuestion, true},
                    test::WindowClosing{"FService", "BtnCancel", "txtInvNo", kQuestion, false},
                    test::WindowClosing{"FService", "BtnCancel", "txtInvNo", kQuestion, true}),
    test::closingName);

// The title bar's X, once per window.
using SalesWindowTitleBarTest = SalesWindowClosingTest;

TEST_P(SalesWindowTitleBarTest, TheXAsksAsCancelAsks) {
    TARVIK_REQUIRE_DATABASE();
    test::expectTitleBarCloseAsksAsCancel(GetParam(), responder);
}

// TEST_P registers under the name as written, so the alias forms a suite of its own. It takes this
// shorter list, and the title bar test does not run for the entries of the first one.
INSTANTIATE_TEST_SUITE_P(
    Windows, SalesWindowTitleBarTest,
    testing::Values(test::WindowClosing{"FSales", "BtnCancel", "txtInvNo", kQuestion, false},
                    test::WindowClosing{"FSales2", "BtnCancel", "txtInvNo", kQuestion, false},
                    test::WindowClosing{"FService", "BtnCancel", "txtInvNo", kQuestion, false}),
    test::closingName);

} // namespace
