/*
 * Prepares what the final accounts' windows need beyond the books: a home folder with the report
 * templates and a freshly reset report control. It also opens the two windows the tests drive, and
 * after each test it removes windows and the last preview before the base fixture is torn down.
 */
#pragma once

#include "FinalAccountsFixture.h"
#include "core/ui/FormRegistry.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "reports/final/forms/FFinalAcc.h"
#include "reports/final/forms/FTrialBalance.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>

namespace tarvik::test {

// The final accounts' windows with the delivered report templates where the report control looks
// for them; every window of the folder is unloaded after each test.
class FinalAccountFormsTest : public FinalAccountsTest {
protected:
    void SetUp() override {
        FinalAccountsTest::SetUp();
        if (IsSkipped())
            return;
        // The delivered templates, where the report control looks for them.
        qputenv("MORVANE_HOME", db().folder().toUtf8());
        const QString target = QDir(db().folder()).filePath("Reports/SQL");
        QDir().mkpath(target);
        const QDir source(test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES)));
        for (const QString &f : source.entryList(QDir::Files))
            QFile::copy(source.filePath(f), QDir(target).filePath(f));
        // The report control is shared by the tests of one run, so it is reset lest an earlier
        // print show through.
        reports::engine::reportControl().reset();
    }
    void TearDown() override {
        auto &forms = core::FormRegistry::instance();
        for (const char *name : {"FFinalAcc", "FTrialBalance", "FNomRecord", "FProfitLoss",
                                 "FBalanceSheet", "FPandLVertical", "FEntryTrialBalance"})
            forms.unloadForm(name);
        // A test that printed nothing may have no preview; deleting null does nothing.
        delete reports::engine::reportControl().lastPreview();
        FinalAccountsTest::TearDown();
    }
    reports::final::forms::FTrialBalance *trial(int type) {
        auto &forms = core::FormRegistry::instance();
        // Unloading first gives a new window, whose type is set before it is shown. A pointer from
        // an earlier call must not be used afterwards.
        forms.unloadForm("FTrialBalance");
        auto *f = qobject_cast<reports::final::forms::FTrialBalance *>(forms.form("FTrialBalance"));
        f->cmRptType = type;
        f->show();
        return f;
    }
    reports::final::forms::FFinalAcc *hub() {
        auto *f = qobject_cast<reports::final::forms::FFinalAcc *>(
            core::FormRegistry::instance().form("FFinalAcc"));
        f->show();
        return f;
    }
};

} // namespace tarvik::test
