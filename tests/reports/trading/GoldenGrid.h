#pragma once

#include "reports/engine/ReportGrid.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace tarvik::test {

// The grid as text, heading row included: cells joined by "|" with their trailing blanks, a
// coloured cell followed by its colour.
inline QString gridText(const reports::engine::ReportGrid &g) {
    QStringList lines;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c) {
            const auto &cell = g.cell(r, c);
            cells << cell.text + (cell.back
                                      ? QStringLiteral("{#%1}").arg(*cell.back, 6, 16, QChar('0'))
                                      : QString());
        }
        lines << cells.join('|');
    }
    return lines.join('\n') + '\n';
}

// Compares with the file `path`; TARVIK_REWRITE_GOLDEN=1 writes it anew after a deliberate
// change (review the diff).
inline void expectGoldenGrid(const QString &path, const reports::engine::ReportGrid &g) {
    const QString actual = gridText(g);
    QFile f(path);
    if (qEnvironmentVariableIntValue("TARVIK_REWRITE_GOLDEN") == 1) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(actual.toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), actual.toStdString())
        << path.toStdString();
}

} // namespace tarvik::test
