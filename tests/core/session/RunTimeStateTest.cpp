/*
 * Checks the run-time state that the program shares through rt(). Besides its plain fields it
 * holds one object per register type, made on the first request for that type. The tests follow
 * such objects from creation through later requests to resetRunTimeState, which brings everything
 * back to its defaults.
 */
#include "core/session/RunTimeState.h"
#include "reports/books/Registers.h"

#include <gtest/gtest.h>

using namespace tarvik;
using core::resetRunTimeState;
using core::rt;

namespace {

// A subsystem's registers as the core sees them: a type it knows nothing about.
struct SampleRegisters {
    QString vsSample = QStringLiteral("fresh");
    qint64 vnSample = 7;
};

// The state outlives a single test, so it is reset on both sides to keep values from leaking in or
// out.
class RunTimeStateTest : public ::testing::Test {
protected:
    void SetUp() override { resetRunTimeState(); }
    void TearDown() override { resetRunTimeState(); }
};

TEST_F(RunTimeStateTest, SubsystemRegistersAreCreatedOnFirstUseAndKeepTheirValues) {
    SampleRegisters &first = rt().registers<SampleRegisters>();
    EXPECT_EQ(first.vsSample, "fresh");
    EXPECT_EQ(first.vnSample, 7);
    first.vsSample = QStringLiteral("kept");
    first.vnSample = 40001;

    SampleRegisters &again = rt().registers<SampleRegisters>();
    // Comparing addresses proves that the second request returns the same object and not an equal
    // copy, so a held reference sees later changes.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.vsSample, "kept");
    EXPECT_EQ(again.vnSample, 40001);

    // Another subsystem's registers are a slot of their own.
    auto &books = rt().registers<reports::books::Registers>();
    books.vsLedgerMode = QStringLiteral("CustLedger");
    EXPECT_EQ(rt().registers<SampleRegisters>().vsSample, "kept");
    EXPECT_EQ(rt().registers<reports::books::Registers>().vsLedgerMode, "CustLedger");
}

TEST_F(RunTimeStateTest, ResetGivesFreshRegistersAndSections) {
    rt().registers<SampleRegisters>().vnSample = 12;
    rt().registers<reports::books::Registers>().viDayBookKind = 2;
    rt().vsCOCODE = QStringLiteral("001");
    rt().vbRefreshOnActivate = true;

    resetRunTimeState();

    // Each register set is requested again after the reset instead of going through a reference
    // taken before it.
    EXPECT_EQ(rt().registers<SampleRegisters>().vnSample, 7);
    EXPECT_EQ(rt().registers<reports::books::Registers>().viDayBookKind, 0);
    EXPECT_EQ(rt().vsCOCODE, "");
    EXPECT_FALSE(rt().vbRefreshOnActivate);
}

} // namespace
