#pragma once

// The folder window on screen as a person has it: shown and active at a size that holds its
// grids, one itinerary service ticked and its grid's tab current (service 0 the tickets on tab 1,
// 1 the hotels on tab 2).
#include "travel/folder/forms/FFolder.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace tarvik::test {

inline void showFolderService(travel::folder::forms::FFolder &f, int service) {
    using travel::folder::FolderTabs;
    f.resize(1280, 900);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    travel::folder::FolderWindow &w = f.window();
    w.setChkItinerary(service, true);
    w.selectTab(FolderTabs::SSFolder, 1);
    w.selectTab(FolderTabs::sstBuy, 1);
    w.selectTab(FolderTabs::SSItinerary, service + 1);
}

} // namespace tarvik::test
