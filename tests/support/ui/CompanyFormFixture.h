#pragma once

#include "app/Subsystems.h"
#include "core/session/RunTimeState.h"
#include "platform/Messages.h"
#include "support/PostingFixture.h"
#include "support/ui/RecordingMainWindow.h"

namespace tarvik::test {

// Registers every subsystem and wires the run-time state as the company's forms read it: both
// connections, the year and the main window.
inline void wireCompanyForms(const platform::Db &company, const platform::Db &system,
                             const core::YearContext &year, core::MainWindowPort *main) {
    app::registerSubsystems();
    core::resetRunTimeState();
    core::RunTimeState &s = core::rt();
    s.voConData = company;
    s.voConSystem = system;
    s.vsYEARID = year.yearId;
    s.vdSDATE = year.start;
    s.vdEDATE = year.end;
    s.mainWindow = main;
}

// A company with the year 2026 open and the run-time state wired as the company's forms read it:
// both connections, the year, a recording main window, every message box answered and recorded.
// Every subsystem's forms, commands and return rows are registered.
class CompanyFormTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        wireCompanyForms(company(), system(), year, &main);
    }
    void TearDown() override {
        core::resetRunTimeState();
        PostingTest::TearDown();
    }

    RecordingMainWindow main;
    platform::ScriptedResponder responder;
};

} // namespace tarvik::test
