#pragma once

#include "travel/folder/FolderWindow.h"

// The folder window's context in a test: this company and year, the user, the working date, and
// every right granted.
namespace tarvik::test {

inline travel::folder::FolderWindowContext
folderWindowContext(const platform::Db &company, const platform::Db &system,
                    const core::YearContext &year, qint64 userId, const QDate &workingDate) {
    travel::folder::FolderWindowContext c;
    c.company = company;
    c.system = system;
    c.year = year;
    c.userId = userId;
    c.workingDate = workingDate;
    c.checkRight = [](const QString &) { return true; };
    return c;
}

} // namespace tarvik::test
