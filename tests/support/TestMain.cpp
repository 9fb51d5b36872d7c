// One main for every test executable. Widget tests get a QApplication on the offscreen
// platform, logic tests a QCoreApplication. Listing the tests (ctest's discovery) needs neither
// a display nor a database, so it creates no application at all.
#ifdef TARVIK_TEST_WIDGETS
#include <QApplication>
#include <QFont>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <cstdio>
#include <gtest/gtest.h>

namespace {
// Told to ctest (SKIP_RETURN_CODE) when a whole run is skipped.
constexpr int skippedRun = 77;
} // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    // A PostgreSQL run without a server skips every case of the run.
    if (qEnvironmentVariable("TARVIK_TEST_BACKEND") == QLatin1String("pg") &&
        qEnvironmentVariableIsEmpty("TARVIK_TEST_PG")) {
        std::puts("[  SKIPPED ] TARVIK_TEST_PG is not set");
        return skippedRun;
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What a case sees of dates, numbers and text is the same on every machine: the time zone
    // and the locale are pinned before the application reads them, and widgets draw in the
    // family the scripts install, not the one the machine's fonts make the default.
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    TestApplication app(argc, argv);
#ifdef TARVIK_TEST_WIDGETS
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
#endif
    return RUN_ALL_TESTS();
}
