/*
 * Reads the accounting sources as plain text and collects the names of those that include a travel
 * header, so that one failure lists them all.
 */
#include "support/TestPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Accounting builds on the core alone: no file of src/accounts includes a header of src/travel.
TEST(AccountsLayering, NoFileOfAccountsIncludesATravelHeader) {
    QStringList offenders;
    QDirIterator it(tarvik::test::sourcePath(QStringLiteral("src/accounts")),
                    {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        ++files;
        if (f.readAll().contains("#include \"travel/"))
            offenders << f.fileName();
    }
    // A wrong path would give no files and so no offenders; this keeps such an empty search from
    // passing.
    EXPECT_GT(files, 0);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QStringLiteral("\n")).toStdString();
}

} // namespace
