#pragma once

#include "core/ui/FormRegistry.h"
#include "reports/engine/PreviewPages.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPages.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/travel/TravelChoice.h"
#include "support/ReportPrintout.h"
#include "support/TestPaths.h"
#include "support/ui/CompanyFormFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace tarvik::test {

// A panel's date pair as typed and as read.
inline reports::travel::DateBoxes dates(const QDate &from, const QDate &to) {
    return {from.toString("dd/MMM/yyyy"), to.toString("dd/MMM/yyyy"), from, to};
}

// The year 2026 with the delivered templates where the report control looks for them, an
// administrator logged in, the working date 15/May/2026, and a few folders with their priced
// items, invoice lines and invoices.
class TravelReportsTest : public CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        installReportTemplates(db().folder(), QStringLiteral(TARVIK_REPORT_TEMPLATES));
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (1, 'admin', 'x')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)");
        core::RunTimeState &s = core::rt();
        s.vbLoggedIn = true;
        s.viUID = 1;
        s.vsUNAME = "admin";
        s.vdProgramDate = QDate(2026, 5, 15);
    }
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FInvTravelRPt");
        delete reports::engine::reportControl().lastPreview();
        reports::engine::reportControl().reset();
        CompanyFormTest::TearDown();
    }

    static QString printedText() {
        const auto *preview = reports::engine::reportControl().lastPreview();
        return preview ? reports::engine::textDump(preview->report()) : QString();
    }

    // The last "Total | ..." line of the template printed; "" when it printed none.
    QString printedTotal(const reports::engine::TemplatePrint &p) {
        EXPECT_TRUE(reports::engine::printTemplate(p)) << responder.lastText().toStdString();
        QString last;
        for (const reports::engine::ReportPage &page :
             reports::engine::reportControl().lastPreview()->report().pages)
            for (const QString &line : reports::engine::pageLines(page))
                if (line.startsWith(QLatin1String("Total | ")))
                    last = line;
        return last;
    }

    // The preview of `p`, laid out in parts, against `whole`, the same report laid out whole over
    // more pages than a preview keeps: at first fewer pages are laid out; moved to its end and then
    // a page at a time (PageDown) from the first, each page is the whole layout's.
    static void expectPagedAsWhole(const reports::engine::TemplatePrint &p,
                                   const reports::engine::RenderedReport &whole) {
        namespace engine = reports::engine;
        const size_t count = whole.pages.size();
        ASSERT_GT(count, engine::PreviewPages::Window);
        ASSERT_TRUE(engine::printTemplate(p));
        engine::ReportPreview *preview = engine::reportControl().lastPreview();
        ASSERT_NE(preview->pages(), nullptr);
        EXPECT_LT(preview->pages()->pagesLaidOut(), count);
        QTest::keyClick(preview, Qt::Key_End, Qt::ControlModifier);
        ASSERT_EQ(size_t(preview->pageCount()), count);
        QTest::keyClick(preview, Qt::Key_Home, Qt::ControlModifier);
        for (size_t index = 0; index < count; ++index) {
            ASSERT_EQ(size_t(preview->currentPage()), index);
            ASSERT_EQ(engine::pageDump(*preview->shownPage(), index + 1, count).toStdString(),
                      engine::pageDump(whole.pages[index], index + 1, count).toStdString())
                << index;
            QTest::keyClick(preview, Qt::Key_PageDown);
        }
    }

    // The last preview written to PDF and read back as text.
    static QString pdfText() { return lastPreviewPdfText(); }

    // The steps of a statement's plan on SQLite, its tables analysed as a company in use has
    // them; none on PostgreSQL, whose planner weighs its own statistics.
    QStringList sqlitePlan(const QString &sql, const QVariantList &values) {
        QStringList steps;
        if (company().backend() != platform::Backend::Sqlite)
            return steps;
        company().exec(QStringLiteral("ANALYZE main"));
        for (const platform::Row &r :
             company().rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values))
            steps << r.text(QStringLiteral("detail"));
        EXPECT_FALSE(steps.isEmpty());
        return steps;
    }

    // Customers Ann Travel (7001) and Bob Tours (7002), airlines Sky Air (8001) and Sun Air (8002).
    void airParties() {
        addParty(7001, "C1", "Ann Travel", 0, 2);
        addParty(7002, "C2", "Bob Tours", 0, 2);
        addParty(8001, "S1", "Sky Air", 1, 3);
        addParty(8002, "S2", "Sun Air", 1, 3);
    }
    void folder(const char *no, const QDate &date, qint64 customer, const char *name, int status,
                const char *destination = "London", const char *user = "admin",
                const char *branch = "B1") {
        company().exec("INSERT INTO FolderMaster (FOLDERNO, CUSTOMERNAME, PRTYCODE, FOLDERDATE, "
                       "STATUS, DESTINAION, BOOKEDBY, BRID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       {no, name, customer, date, status, destination, user, branch});
    }
    // A priced item, numbered after the folder's others; invoiced items get their invoice line
    // on the folder's invoice `invoiceNo`, made when the folder does not have it yet.
    void item(const char *no, qint64 product, const char *description, qint64 supplier,
              const char *sell, const QDate &invoiced = {}, qint64 invoiceNo = 1) {
        const qint64 itemNo =
            company()
                .scalar("SELECT COUNT(*) FROM FolderPriceDetails WHERE FOLDERNO = ?", {no})
                .toLongLong() +
            1;
        company().exec("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, PMCODE, DESCRIPTION, "
                       "SUPPPRTYCODE, SUPPNAME, BUYAMT, SELLAMT, INVOICED) SELECT ?, ?, ?, ?, ?, "
                       "MAX(PRTYNAME), ?, ?, ? FROM QEL0002 WHERE PRTYCODE = ?",
                       {no, itemNo, product, description, supplier, m(sell).toVariant(),
                        m(sell).toVariant(), invoiced.isValid() ? "Y" : "", supplier});
        if (!invoiced.isValid())
            return;
        company().exec("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, ITEMNO, INVDATE, PMCODE, "
                       "Description, BUYAMT, SELLAMT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       {invoiceNo, no, itemNo, invoiced, product, description, m(sell).toVariant(),
                        m(sell).toVariant()});
        if (company()
                .scalar("SELECT COUNT(*) FROM Invoice WHERE FOLDERNO = ? AND INVOICENO = ?",
                        {no, invoiceNo})
                .toInt() == 0)
            company().exec("INSERT INTO Invoice (FOLDERNO, INVDATE, INVOICENO, YEARID) VALUES "
                           "(?, ?, ?, '2026')",
                           {no, invoiced, invoiceNo});
    }
};

} // namespace tarvik::test
