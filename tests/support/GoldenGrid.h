#pragma once

#include "reports/engine/ReportGrid.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace tarvik::test {

// One line a grid row, heading row included: the cells joined by "|", each as `cellText` writes
// it.
template <typename CellText>
QStringList gridLines(const reports::engine::ReportGrid &g, CellText &&cellText) {
    QStringList lines;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << cellText(g.cell(r, c));
        lines << cells.join(u'|');
    }
    return lines;
}

// A cyan cell's text in [brackets], any other as it is.
inline QString markCyan(const reports::engine::ReportCell &cell) {
    return cell.back == 0x00FFFFu ? u'[' + cell.text + u']' : cell.text;
}

// The grid as text: cells with their trailing blanks, a coloured cell followed by its colour.
inline QString gridText(const reports::engine::ReportGrid &g) {
    return gridLines(g,
                     [](const reports::engine::ReportCell &cell) {
                         return cell.text + (cell.back ? QStringLiteral("{#%1}").arg(*cell.back, 6,
                                                                                     16, QChar('0'))
                                                       : QString());
                     })
               .join(u'\n') +
           u'\n';
}

// Compares `actual` with the file `path`; TARVIK_REWRITE_GOLDEN=1 writes it anew after a
// deliberate change (review the diff).
inline void expectGoldenText(const QString &path, const QString &actual) {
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

inline void expectGoldenGrid(const QString &path, const reports::engine::ReportGrid &g) {
    expectGoldenText(path, gridText(g));
}

} // namespace tarvik::test
