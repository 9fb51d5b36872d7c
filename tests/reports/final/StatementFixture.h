/*
 * Writes trial rows straight into GEN_TRIAL or INSTANT_TRIAL and turns statement grid rows into
 * text, so statement tests need no vouchers and can compare whole lines. The free functions do the
 * work and serve fixtures that have another base class. StatementTest wraps them and supplies the
 * company database and the year start.
 */
#pragma once

#include "FinalAccountsFixture.h"
#include "reports/engine/ReportGrid.h"
#include "reports/final/StatementSource.h"

#include <QStringList>
#include <initializer_list>

namespace tarvik::test {

// A GEN_TRIAL or INSTANT_TRIAL row written directly.
struct TrialRow {
    qint64 account;
    const char *name;
    qint64 group;
    const char *groupUserCode;
    const char *groupName;
    // In the tests 3 puts a group on the debit side and 4 on the credit side.
    int type;
    // 1 places the row in the trading section, 0 in the profit and loss section below it.
    int trading;
    // Amounts are text such as "1000" or "-50", parsed to Money on insertion.
    const char *debit;
    const char *credit;
};

// Rows of a session and build mode (GEN_TRIAL) or of the saved set (INSTANT_TRIAL), dated from
// the year start.
inline void addTrialRows(const platform::Db &db, const QDate &yearStart, qint64 session,
                         const QString &mode, std::initializer_list<TrialRow> rows,
                         const char *table = "GEN_TRIAL") {
    // Numbering starts at 1 again in each call, so rows added by two calls can share a SLNO.
    qint64 slno = 0;
    const bool instant = QLatin1String(table) == QLatin1String("INSTANT_TRIAL");
    for (const TrialRow &r : rows) {
        // The order must follow the column list below, as the values are bound by position.
        QVariantList values{yearStart,
                            r.account,
                            QStringLiteral("U%1").arg(r.account),
                            r.name,
                            r.group,
                            r.groupUserCode,
                            r.groupName,
                            r.type,
                            r.trading,
                            platform::Money::parse(r.debit).toVariant(),
                            platform::Money::parse(r.credit).toVariant(),
                            ++slno};
        QString sql = QStringLiteral("INSERT INTO %1 (INDATEB, NACCODE, NACCUSRCODE, NANAME, "
                                     "ACGRPCODE, ACGRPUSRCODE, ACGRPNAME, TYPEOFGRP, GROSSPRFTYN, "
                                     "INDEBIT, INCREDIT, SLNO")
                          .arg(QLatin1String(table));
        if (instant) {
            sql += QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        } else {
            sql += QStringLiteral(", SESSIONID, BUILDMODE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?)");
            // These two match SESSIONID and BUILDMODE, which come after SLNO, and bring the bound
            // values from 12 to 14.
            values << session << mode;
        }
        db.exec(sql, values);
    }
}

// Columns 0, 1, 3 and 4 of a statement row as shown (blanks kept), "|" between them.
inline QString statementLine(const reports::engine::ReportGrid &g, int row) {
    // Column 2, between the two sides, is left out.
    return QStringList{g.text(row, 0), g.text(row, 1), g.text(row, 3), g.text(row, 4)}.join(
        QLatin1Char('|'));
}

// Both first and last are included.
inline QStringList statementLines(const reports::engine::ReportGrid &g, int first, int last) {
    QStringList out;
    for (int r = first; r <= last; ++r)
        out << statementLine(g, r);
    return out;
}

class StatementTest : public FinalAccountsTest {
protected:
    void addTrialRows(qint64 session, const QString &mode, std::initializer_list<TrialRow> rows,
                      const char *table = "GEN_TRIAL") {
        // The qualifier is needed: inside the class the plain name finds this method, which hides
        // the free function.
        test::addTrialRows(company(), year.start, session, mode, rows, table);
    }
    static QString line(const reports::engine::ReportGrid &g, int row) {
        return statementLine(g, row);
    }
    static QStringList lines(const reports::engine::ReportGrid &g, int first, int last) {
        return statementLines(g, first, last);
    }
};

} // namespace tarvik::test
