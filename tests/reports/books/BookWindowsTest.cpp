#include "reports/books/forms/FSubLedger.h"

#include "BooksFixture.h"
#include "core/ui/FormRegistry.h"
#include "reports/books/Registers.h"
#include "support/ui/CompanyFormFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::books;

namespace {

// The dialog as its openers show it: unloaded, the mode set, ClearSubLedger called.
forms::FSubLedger *openDialog(const QString &mode) {
    auto &registry = core::FormRegistry::instance();
    registry.unloadForm(QStringLiteral("FSubLedger"));
    core::rt().registers<Registers>().vsLedgerMode = mode;
    auto *dialog = qobject_cast<forms::FSubLedger *>(registry.form(QStringLiteral("FSubLedger")));
    dialog->ClearSubLedger();
    return dialog;
}

} // namespace

class BookWindowsTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        core::rt().vdReportFrom = year.start;
        core::rt().vdReportTo = year.end;
    }
    void TearDown() override {
        for (const char *name : {"FSubLedger", "FRptLedger", "FScheduleRegister", "FSchedule"})
            core::FormRegistry::instance().unloadForm(QString::fromLatin1(name));
        CompanyFormTest::TearDown();
    }
};

TEST_F(BookWindowsTest, DialogShowsTheCaptionsOfItsMode) {
    forms::FSubLedger *dialog = openDialog(QStringLiteral("SuppLedger"));
    EXPECT_EQ(dialog->lblCaption->text(), "Supplier Ledger");
    EXPECT_EQ(dialog->lblLHead->text(), "Select Party Name");
    EXPECT_EQ(dialog->cmbBalance->currentText(), "YES");
    dialog = openDialog(QStringLiteral("Schedule"));
    EXPECT_EQ(dialog->lblCaption->text(), "Schedule Register");
    EXPECT_EQ(dialog->lblLHead->text(), "Select Account Group ");
}

TEST_F(BookWindowsTest, DateBoxWithoutADateBuildsNothing) {
    forms::FSubLedger *dialog = openDialog(QStringLiteral("General"));
    dialog->txtDateFrom->setText(QStringLiteral("yesterday"));
    dialog->cmdLedger_Click();
    EXPECT_EQ(responder.lastText(), "Invalid Date.");
    EXPECT_EQ(core::FormRegistry::instance().loadedForm(QStringLiteral("FRptLedger")), nullptr);
    EXPECT_EQ(core::rt().vdReportFrom, year.start);
}
