#pragma once

#include <QFile>
#include <QString>
#include <QTextStream>

#include <gtest/gtest.h>

namespace tarvik::test {

// Compares a report dump with its file in the statements folder beside the tests;
// TARVIK_REWRITE_GOLDEN=1 writes the files afresh.
inline void expectGolden(const QString &name, const QString &actual) {
    const QString path =
        QStringLiteral(TARVIK_STATEMENT_GOLDEN "/") + name + QStringLiteral(".txt");
    if (qEnvironmentVariableIntValue("TARVIK_REWRITE_GOLDEN") == 1) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream(&f) << actual;
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), actual.toStdString())
        << name.toStdString();
}

} // namespace tarvik::test
