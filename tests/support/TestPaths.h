#pragma once

#include <QString>

// Files of the checkout and of the build folder that tests read or run. Test objects name them
// relative to these roots, so that they do not change from one checkout to the next.
namespace tarvik::test {

// `relative` inside the checkout, e.g. sourcePath("Reports/SQL").
QString sourcePath(const QString &relative);
// `relative` inside the build folder.
QString buildPath(const QString &relative);

} // namespace tarvik::test
