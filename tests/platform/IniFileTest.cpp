/*
 * Checks writing and reading of INI entries through one temporary file, where later reads depend
 * on the writes before them.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvik::platform;

TEST(IniFile, ReadsWritesByPrivateProfileRules) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Morvane.ini"));
    EXPECT_EQ(ReadIni(file, "QelServer", "Installed", "No"), QStringLiteral("No"));
    ASSERT_TRUE(WriteIni(file, "QelServer", "Installed", "Yes"));
    ASSERT_TRUE(WriteIni(file, "General", "Server", "host1"));
    // The same entry in another letter case, so it replaces host1; the CR and the LF each come
    // back as a space.
    ASSERT_TRUE(WriteIni(file, "general", "server", "line1\r\nline2"));
    ASSERT_TRUE(WriteIni(file, "General", "Database", "  x  "));
    EXPECT_EQ(ReadIni(file, "qelserver", "INSTALLED", "No"), QStringLiteral("Yes"));
    EXPECT_EQ(ReadIni(file, "General", "Server", ""), QStringLiteral("line1  line2"));
    EXPECT_EQ(ReadIni(file, "General", "Database", ""), QStringLiteral("x"));
    EXPECT_EQ(ReadIni(file, "General", "Missing", "dflt"), QStringLiteral("dflt"));
    // A value of 300 characters reads back cut to 254.
    ASSERT_TRUE(WriteIni(file, "General", "Long", QString(300, QLatin1Char('a'))));
    EXPECT_EQ(ReadIni(file, "General", "Long", "").size(), 254);
}
