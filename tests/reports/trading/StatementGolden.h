#pragma once

#include "reports/trading/StatementDocuments.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

namespace tarvik::test {

// The grid as text: row 0 the headings, cyan cells in brackets, the total label last. Kept as a
// file per statement beside the tests; TARVIK_REWRITE_GOLDEN=1 writes the files afresh.
inline QString dumpStatement(const reports::trading::Statement &s) {
    QStringList out;
    for (int r = 0; r < s.grid.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < s.grid.cols(); ++c) {
            const auto &cell = s.grid.cell(r, c);
            cells << (cell.back == 0x00FFFFu ? u'[' + cell.text + u']' : cell.text);
        }
        out << cells.join(u'|');
    }
    out << QStringLiteral("LblCrtot: ") +
               (s.total ? u'"' + *s.total + u'"' : QStringLiteral("(left alone)"));
    return out.join(u'\n') + u'\n';
}

inline void expectGolden(const QString &name, const QString &actual) {
    const QString path = test::sourcePath(QStringLiteral(TARVIK_STATEMENT_GOLDEN "/")) + name +
                         QStringLiteral(".txt");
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
