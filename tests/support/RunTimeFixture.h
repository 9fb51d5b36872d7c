#pragma once

#include "core/session/RunTimeState.h"
#include "support/PostingFixture.h"

namespace tarvik::test {

// A company year whose run-time state starts and ends reset, so that no test sees another's.
class RunTimeTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        core::resetRunTimeState();
    }
    void TearDown() override {
        core::resetRunTimeState();
        PostingTest::TearDown();
    }
};

} // namespace tarvik::test
