#pragma once

#include "reports/trading/StatementDocuments.h"
#include "reports/trading/StatementKinds.h"
#include "support/GoldenGrid.h"
#include "support/TestPaths.h"

#include <QStringList>
#include <optional>

#include <gtest/gtest.h>

namespace tarvik::test {

// The grid as text: row 0 the headings, cyan cells in brackets, the total label last. Kept as a
// file per statement beside the tests; TARVIK_REWRITE_GOLDEN=1 writes the files afresh.
inline QString dumpStatement(const reports::trading::Statement &s) {
    QStringList out = gridLines(s.grid, markCyan);
    out << QStringLiteral("LblCrtot: ") +
               (s.total ? u'"' + *s.total + u'"' : QStringLiteral("(left alone)"));
    return out.join(u'\n') + u'\n';
}

inline void expectGolden(const QString &name, const QString &actual) {
    expectGoldenText(test::sourcePath(QStringLiteral(TARVIK_STATEMENT_GOLDEN "/")) + name +
                         QStringLiteral(".txt"),
                     actual);
}

// What a double-click on `row` of a statement named `heading` opens; vrType is checked when given.
struct DrillCase {
    const char *heading;
    int row;
    reports::trading::StatementDrill::Target target;
    qint64 key;
    std::optional<int> vrType;
};

inline void expectDrills(const reports::engine::ReportGrid &g,
                         std::initializer_list<DrillCase> cases) {
    using namespace reports::trading;
    for (const DrillCase &c : cases) {
        const DrillRequest d = statementDrillDown(statementKind(c.heading), g, c.row);
        EXPECT_EQ(d.target, c.target) << c.heading << " row " << c.row;
        EXPECT_EQ(d.key, c.key) << c.heading << " row " << c.row;
        if (c.vrType) {
            EXPECT_EQ(d.vrType, *c.vrType) << c.heading << " row " << c.row;
        }
    }
}

} // namespace tarvik::test
