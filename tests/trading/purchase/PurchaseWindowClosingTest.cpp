/*
 * Runs shared closing checks against the two purchase forms, FPurch and FPurch2, with the form,
 * its cancel button, a field and the expected question passed in as a parameter. The fixture opens
 * the form named by the parameter, and each test hands that parameter and the scripted responder
 * to a helper that does the checking.
 */
#include "trading/TradingFormFixture.h"
#include "trading/WindowClosing.h"

#include <QWidget>

using namespace tarvik;

namespace {

class PurchaseWindowClosingTest : public test::TradingFormTest<QWidget>,
                                  public testing::WithParamInterface<test::WindowClosing> {
protected:
    // GetParam() is static in GoogleTest, so it may be called here although the parameter base is
    // constructed after TradingFormTest.
    PurchaseWindowClosingTest() : TradingFormTest(GetParam().form) {}
};

TEST_P(PurchaseWindowClosingTest, YesClosesTheWindowWithoutTouchingItAfter) {
    TARVIK_REQUIRE_DATABASE();
    test::expectClosesOnYes(GetParam(), responder);
}

TEST_P(PurchaseWindowClosingTest, EscInACellTypedOrNotTakesBackTheCellOnly) {
    TARVIK_REQUIRE_DATABASE();
    test::expectEscInAnEditedCellKeepsTheWindow(GetParam(), responder);
}

const char *const kQuestion = "Are you sure you want to Exit this Form";

INSTANTIATE_TEST_SUITE_P(
    Windows, PurchaseWindowClosingTest,
    testing::Values(test::WindowClosing{"FPurch", "CmdCancel", "TxtINVNO", kQuestion, false},
                    test::WindowClosing{"FPurch", "CmdCancel", "TxtINVNO", kQuestion, true},
                    test::WindowClosing{"FPurch2", "CmdCancel", "TxtINVNO", kQuestion, false},
                    test::WindowClosing{"FPurch2", "CmdCancel", "TxtINVNO", kQuestion, true}),
    test::closingName);

// The title bar's X, once per window.
using PurchaseWindowTitleBarTest = PurchaseWindowClosingTest;

TEST_P(PurchaseWindowTitleBarTest, TheXAsksAsCancelAsks) {
    TARVIK_REQUIRE_DATABASE();
    test::expectTitleBarCloseAsksAsCancel(GetParam(), responder);
}

// The suite name is an alias of the same fixture, yet GoogleTest registers it separately, so it
// takes its own shorter list: two cases here against four above.
INSTANTIATE_TEST_SUITE_P(
    Windows, PurchaseWindowTitleBarTest,
    testing::Values(test::WindowClosing{"FPurch", "CmdCancel", "TxtINVNO", kQuestion, false},
                    test::WindowClosing{"FPurch2", "CmdCancel", "TxtINVNO", kQuestion, false}),
    test::closingName);

} // namespace
