#pragma once

// A company with its year open and an empty folder window over it, working on 10/May/2026, every
// right granted.
#include "support/PostingFixture.h"
#include "travel/folder/FolderWindow.h"

#include <memory>

namespace tarvik::test {

class FolderWindowFixture : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        travel::folder::FolderWindowContext c;
        c.company = company();
        c.system = system();
        c.year = year;
        c.workingDate = QDate(2026, 5, 10);
        c.checkRight = [](const QString &) { return true; };
        window = std::make_unique<travel::folder::FolderWindow>(c);
    }

    std::unique_ptr<travel::folder::FolderWindow> window;
};

} // namespace tarvik::test
