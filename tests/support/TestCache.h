#pragma once

#include <QString>
#include <functional>

// The test cache in the build folder: what is slow to make (blank databases, password hashes)
// is made once for each build of a test executable and kept between its processes, since every
// test case runs in a process of its own.
namespace tarvik::test::cache {

// The cache folder, created when missing.
QString folder();
// Names this test executable whatever its build: the prefix of its entries.
QString executableKey();
// Names this build of the test executable (its path, size and time): a rebuilt executable makes
// its entries anew, as its schema files or the code that makes them may have changed.
QString buildKey();
// Removes the entries `<prefix><other build key>` that earlier builds left in the folder.
void removeEarlierBuilds(const QString &prefix);
// A text made once by make() and kept under `name` for this build; parallel processes may both
// make it, and either result is kept.
QString keptText(const QString &name, const std::function<QString()> &make);

} // namespace tarvik::test::cache
