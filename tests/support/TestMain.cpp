// One main for every test executable: a QApplication on the offscreen platform, so widget
// tests and database tests share the same set-up.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // A PostgreSQL run without a server is reported as skipped to ctest.
    if (rc == 0 && qEnvironmentVariable("TARVIK_TEST_BACKEND") == QLatin1String("pg") &&
        qEnvironmentVariableIsEmpty("TARVIK_TEST_PG"))
        return 77;
    return rc;
}
