/*
 * Sets up and clears away what a trading report test needs, and writes the rows such a test
 * prints. Set-up builds on the company fixture, copies the report templates into the test's own
 * folder, then fills the run-time state that stands for a login. The row helpers insert straight
 * into the year's tables, so a test calls them before it prints. Products and parties must exist
 * before an order that names them, because the order copies their names as it is written.
 */
#pragma once

#include "core/posting/VatRegister.h"
#include "core/ui/FormRegistry.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "support/ScrolledToEnd.h"
#include "support/TestPaths.h"
#include "support/ui/CompanyFormFixture.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarvik::test {

// The year 2026 with the delivered report templates where the report control looks for them, an
// administrator logged in and the report period the whole year.
class TradingReportsTest : public CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        // A skip in the base set-up returns only from that function, so it is checked again here
        // before the database is used.
        if (IsSkipped())
            return;
        qputenv("MORVANE_HOME", db().folder().toUtf8());
        const QString target = QDir(db().folder()).filePath("Reports/SQL");
        QDir().mkpath(target);
        const QDir source(test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES)));
        for (const QString &f : source.entryList(QDir::Files))
            QFile::copy(source.filePath(f), QDir(target).filePath(f));
        reports::engine::reportControl().reset();
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (1, 'admin', 'x')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)");
        core::RunTimeState &s = core::rt();
        s.vbLoggedIn = true;
        s.viUID = 1;
        s.vsUNAME = "admin";
        s.vdReportFrom = year.start;
        s.vdReportTo = year.end;
    }
    void TearDown() override {
        // GoogleTest runs this even after a skipped set-up. The preview is fetched from the
        // control, so it is deleted before the control is reset.
        core::FormRegistry::instance().unloadForm("FInventoryRpt");
        delete reports::engine::reportControl().lastPreview();
        reports::engine::reportControl().reset();
        CompanyFormTest::TearDown();
    }

    static reports::engine::ReportControl &crpt() { return reports::engine::reportControl(); }

    // A VAT register line of the year: the Vat_ view reads it.
    void vatLine(int vrtype, const QDate &date, const char *amount, const char *tax) {
        // Counts on through the whole test process, so voucher numbers do not restart at 1 in each
        // test.
        static int number = 0;
        company().exec(
            QStringLiteral("INSERT INTO %1 (TDATE, VRTYPE, VRNO, AMOUNT, TAX) "
                           "VALUES (?, ?, ?, ?, ?)")
                .arg(year.table("TAXTAB_")),
            {date, vrtype, QString::number(++number), m(amount).toVariant(), m(tax).toVariant()});
        core::RebuildVatDayRows(company(), year);
    }

    // A purchase order of the year with its lines (product, amount), named as the party and the
    // products are.
    void order(qint64 tranId, const QDate &date, qint64 supplier, const char *posted, int status,
               const std::vector<std::pair<qint64, const char *>> &lines) {
        platform::Money total;
        int slno = 0;
        for (const auto &[product, amount] : lines) {
            // MAX without GROUP BY yields one row even when no product matches, so the line is
            // still written, with a null description. Quantity is 1, which lets the amount serve
            // as the rate too.
            company().exec(QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, PMCODE, SLNO, QTY, "
                                          "RATE, AMT, BDATE, PRTYCODE, DESCRIPTION) SELECT ?, 15, "
                                          "?, ?, 1, ?, ?, ?, ?, MAX(PMNAME) FROM QEL0004 WHERE "
                                          "PMCODE = ?")
                               .arg(year.table("QEL0009PO_")),
                           {tranId, product, ++slno, m(amount).toVariant(), m(amount).toVariant(),
                            date, supplier, product});
            total += m(amount);
        }
        // Written last because it needs the sum: lines of 10 and 2.50 get SLNO 1 and 2 and a
        // NETAMT of 12.50.
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, BNO, PRTYCODE, BDATE, NETAMT, "
                                      "POSTEDYN, STATUS, PRTYNAME) SELECT ?, ?, ?, ?, ?, ?, ?, "
                                      "MAX(PRTYNAME) FROM QEL0002 WHERE PRTYCODE = ?")
                           .arg(year.table("QEL0008PO_")),
                       {tranId, QStringLiteral("PO%1").arg(tranId), supplier, date,
                        total.toVariant(), QString::fromLatin1(posted), status, supplier});
    }
    void product(qint64 code, const QString &name) {
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) VALUES (?, ?, ?)",
                       {code, QString::number(code), name});
    }
};

} // namespace tarvik::test
