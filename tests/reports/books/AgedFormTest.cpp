/*
 * Drives the aged balance window through its load, a double click on a row, Esc and a rebuild over
 * one part-paid invoice, and checks when the explorer's command opens it. The window takes its
 * side from the main window's panel text and its day from the run-time state, so both are set
 * before the form is asked for.
 */
#include "reports/books/forms/FAgedBalance.h"

#include "core/ui/FormRegistry.h"
#include "support/ui/CompanyFormFixture.h"
#include "support/ui/RecordingShell.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using reports::books::forms::FAgedBalance;

namespace {

// A customer with one open credit invoice paid in part, and an administrator logged in.
class AgedFormTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (1, 'admin', 'x')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)");
        core::rt().vbLoggedIn = true;
        core::rt().viUID = 1;
        core::rt().vdProgramDate = QDate(2026, 10, 5);
        addParty(201, "C1", "Ann's Travel", 0, 2);
        // The 60 left open and the 40 allocated below make up the net 100, so the window's three
        // totals differ and cannot be mistaken for each other.
        company().exec("INSERT INTO QEL0008SA_2026 (TRANID, BNO, BDATE, NETAMT, SRECURING, "
                       "PRTYCODE, VRTYPE, MODE) VALUES (11, 'B11', '2026-04-30', 100, 60, 201, "
                       "10, '1')");
        company().exec("INSERT INTO QEL0024 (AGEDATE, AGEVRTYPE, AGEBNO, AGEAMT, AGEAINST, TRANID, "
                       "VRTYPE, YEARID) VALUES ('2026-05-02', 1, 5, 40, 3344, 11, 10, '2026')");
    }
    void TearDown() override {
        // The registry outlives the test, so a window left loaded would be handed to the next one
        // with its old rows.
        core::FormRegistry::instance().unloadForm("FAgedBalance");
        CompanyFormTest::TearDown();
    }
};

TEST_F(AgedFormTest, BuildsOnLoadAndShowsAnInvoicesCollections) {
    TARVIK_REQUIRE_DATABASE();
    main.setPanelText(4, "Customer");
    auto *f = qobject_cast<FAgedBalance *>(core::FormRegistry::instance().form("FAgedBalance"));
    // A child counts as visible only once its window is shown; without this the checks on the
    // frame would be false whatever the double click did.
    f->show();
    EXPECT_EQ(f->windowTitle(), "Customer Ageing Balance As On 05/Oct/2026");
    EXPECT_EQ(f->LBLHEAD->text(), "Customer Name : Ann's Travel");
    EXPECT_EQ(f->agedGrid().text(1, 1), "B11");
    EXPECT_EQ(f->NetGt->text(), "100.00");
    EXPECT_EQ(f->BalGt->text(), "60.00");
    EXPECT_EQ(f->RecGt->text(), "40.00");
    EXPECT_FALSE(f->FrameCollection->isVisible());

    f->GrdAged_DblClick(2); // a spare row
    EXPECT_FALSE(f->FrameCollection->isVisible());
    f->GrdAged_DblClick(1);
    EXPECT_EQ(core::rt().vnSelectedTRANID, 11);
    EXPECT_TRUE(f->FrameCollection->isVisible());
    EXPECT_EQ(f->lblFrameCollection->text(), "Collection Details Of [3344]");
    EXPECT_EQ(f->collectionGrid().text(1, 3), "40.00");

    // The first Esc closes the collection frame and leaves the window itself open.
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(f->FrameCollection->isVisible());
    EXPECT_TRUE(f->isVisible());

    // Another register text leaves the list as it was.
    main.setPanelText(4, "Nominal");
    // With nothing left open a rebuild must empty the list, so B11 staying under Nominal shows
    // that none took place.
    company().exec("UPDATE QEL0008SA_2026 SET SRECURING = 0");
    f->CmdSave_Click();
    EXPECT_EQ(f->agedGrid().text(1, 1), "B11");
    main.setPanelText(4, "Customer");
    f->CmdSave_Click();
    EXPECT_EQ(f->agedGrid().text(1, 1), "");
    EXPECT_EQ(f->BalGt->text(), "0.00");
}

TEST_F(AgedFormTest, ExplorerButtonOpensForACustomerOnly) {
    TARVIK_REQUIRE_DATABASE();
    test::RecordingShell shell(main);
    // The command needs both a customer register and a party code: the first case lacks the one,
    // the second the other.
    const std::tuple<const char *, qint64, bool> cases[] = {
        {"Supplier", 201, false}, {"Customer", 0, false}, {"Customer", 201, true}};
    for (const auto &[kind, party, opens] : cases) {
        // A name recorded in an earlier case must not count for this one.
        shell.shown.clear();
        main.setPanelText(4, kind);
        core::rt().vnRecordCode = party;
        shell.run("reports.books.agedBalance");
        EXPECT_EQ(shell.shown.contains("FAgedBalance"), opens) << kind << " " << party;
    }
}

} // namespace
