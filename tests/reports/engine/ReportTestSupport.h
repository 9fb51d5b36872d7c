/*
 * Prepares what the report tests share: a company database with a sales table, a folder of
 * installed templates, and run-time state that points at both the company and a year. A derived
 * test adds rows or templates after the set-up and then runs a report against them. Tear-down goes
 * the opposite way and ends with the database. A separate helper runs outside programs and hands
 * back their output.
 */
#pragma once

#include "core/session/RunTimeState.h"
#include "platform/Messages.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <memory>

// Readable QString values in failed expectations.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace tarvik::test {

// A company database with the sales table of the test templates, the templates installed in
// MORVANE_HOME/Reports/SQL and the run-time state pointing at the company.
class ReportTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base set-up returns only from the base, so without this check the lines
        // below would run without a usable database.
        if (IsSkipped())
            return;
        qputenv("MORVANE_HOME", db().folder().toUtf8());
        reportsDir = QDir(db().folder()).filePath(QStringLiteral("Reports/SQL"));
        QDir().mkpath(reportsDir);
        // The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
        const QDir source(test::sourcePath(QStringLiteral(TARVIK_TEST_TEMPLATES)));
        for (const QString &f : source.entryList(QDir::Files))
            QFile::copy(source.filePath(f), QDir(reportsDir).filePath(f));
        // NUMERIC(19,4) leaves fifteen digits before the point; a test with larger amounts must
        // widen the column on servers that enforce it.
        company().exec(QStringLiteral("CREATE TABLE RptSale (SALENO INTEGER, PARTY VARCHAR(40), "
                                      "SALEDATE DATE, AMOUNT NUMERIC(19,4), NOTE VARCHAR(60))"));
        // Reset comes before the assignments, so nothing from an earlier test remains and the new
        // values are not wiped.
        core::resetRunTimeState();
        core::rt().voConData = company();
        core::rt().vsYEARID = QStringLiteral("2006");
        messages = std::make_unique<platform::ScriptedResponder>();
    }

    void TearDown() override {
        // Also runs after a skipped set-up, when this pointer is still null; resetting it is
        // harmless then.
        messages.reset();
        // The state was given the company connection, so it is cleared before the base takes the
        // database down.
        core::resetRunTimeState();
        DatabaseTest::TearDown();
    }

    // Fifteen sales of three parties: 150.75, 1000.00 and 23.10.
    void addSales() {
        struct Sale {
            int no;
            const char *party;
            const char *amount;
            const char *note;
        };
        // Amounts are kept as text so that no binary fraction gets in. The apostrophe in a party
        // and the SQL in the last note would break any statement that pasted values in instead of
        // binding them. Dates follow the number: sale 1 falls on 2 April, sale 15 on 16 April.
        const Sale sales[] = {{1, "Alpha Travel", "10.00", ""},
                              {2, "Alpha Travel", "20.50", "deposit"},
                              {3, "Alpha Travel", "30.25", ""},
                              {4, "Alpha Travel", "40.00", ""},
                              {5, "Alpha Travel", "50.00", ""},
                              {6, "Beta Tours", "100.00", ""},
                              {7, "Beta Tours", "200.00", ""},
                              {8, "Beta Tours", "300.00", ""},
                              {9, "Beta Tours", "400.00", ""},
                              {10, "O'Brien Ltd", "1.10", ""},
                              {11, "O'Brien Ltd", "2.20", ""},
                              {12, "O'Brien Ltd", "3.30", ""},
                              {13, "O'Brien Ltd", "4.40", ""},
                              {14, "O'Brien Ltd", "5.50", ""},
                              {15, "O'Brien Ltd", "6.60", "x'); DROP TABLE RptSale; --"}};
        for (const Sale &s : sales)
            company().exec(QStringLiteral("INSERT INTO RptSale (SALENO, PARTY, SALEDATE, AMOUNT, "
                                          "NOTE) VALUES (?, ?, ?, ?, ?)"),
                           {s.no, QString::fromUtf8(s.party), QDate(2006, 4, 1).addDays(s.no),
                            QString::fromLatin1(s.amount), QString::fromUtf8(s.note)});
    }

    // Replaces an installed template of the same name; call it after the set-up, which creates the
    // folder.
    void writeTemplate(const QString &name, const QByteArray &json) {
        QFile f(QDir(reportsDir).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    }

    QString reportsDir;
    std::unique_ptr<platform::ScriptedResponder> messages;
};

// Runs a program and returns its standard output; the exit code goes to exitCode.
inline QString runProgram(const QString &program, const QStringList &args, int &exitCode,
                          QString *errors = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    // A program that crashed gives -1, so it cannot be taken for one that ended with code 0.
    exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace tarvik::test
