// The segment frame and the passenger grid as FFolder shows them: the pick-list returns of the
// airline, the cities and the passenger profile, typing and keys in the frame and in the grid's
// editors.
#include "core/forms/GridBinding.h"
#include "core/session/MessageCatalogue.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "support/ui/CompanyFormFixture.h"
#include "travel/folder/forms/FFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using namespace tarvik::travel::folder::forms;

namespace {

class FolderSegmentFormTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        core::rt().vdProgramDate = QDate(2026, 5, 10);
    }
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FFolder");
        CompanyFormTest::TearDown();
    }
    FFolder *folder() {
        return qobject_cast<FFolder *>(core::FormRegistry::instance().form("FFolder"));
    }
    // The folder window shown and active, so that focus moves can be seen.
    FFolder *shownFolder() {
        FFolder *f = folder();
        if (!f)
            return nullptr;
        f->resize(1000, 700);
        f->show();
        return QTest::qWaitForWindowActive(f) ? f : nullptr;
    }
    template <typename W> W *named(const QString &name) {
        return qobject_cast<W *>(core::callerControl(*folder(), name));
    }
    void pick(const QString &key, const QStringList &cells) {
        core::ReturnContext ctx = core::makeReturnContext("FFolder", key, nullptr);
        ctx.cells = cells;
        core::firstReturnTable().run(ctx, core::FailurePolicy::StopAtFirstFailure);
    }
};

TEST_F(FolderSegmentFormTest, TheFrameTakesTheLookupsTypingAndItsKeys) {
    FFolder *f = shownFolder();
    ASSERT_TRUE(f);
    FolderWindow &w = f->window();
    named<QPushButton>("cmdAirSegAdd")->click();
    ASSERT_TRUE(f->FrmAirSegment->isVisible());

    auto *airline = named<QLineEdit>("txtAirLine");
    airline->setFocus();
    QTest::keyClicks(airline, "ab");
    EXPECT_EQ(airline->text(), "AB");
    EXPECT_EQ(w.box("txtAirLine"), "AB");

    struct Return {
        const char *key, *box, *next;
    };
    for (const Return &r : {Return{"SelectAirLine", "txtAirLine", "txtFlightNo"},
                            Return{"SelectDepCity", "txtDepCity", "txtArrCity"},
                            Return{"SelectArrCity", "txtArrCity", "txtDepTime"}}) {
        pick(r.key, {"Name", "XY", "7", "7"});
        EXPECT_EQ(w.box(r.box), "XY") << r.key;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), r.next) << r.key;
    }
    auto *seats = named<QLineEdit>("txtSeats");
    QTest::keyClicks(seats, "2a");
    EXPECT_EQ(seats->text(), "2");
    named<QCheckBox>("chkOpening")->click();
    EXPECT_EQ(w.box("chkOpening"), "1");

    // Alt+S saves the shown frame; Esc closes an opened one and clears it.
    QTest::keyClick(seats, Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(f->FrmAirSegment->isVisible());
    EXPECT_EQ(w.GrdAirSeg.Grd(1, segCol::Airline), "XY");
    EXPECT_EQ(w.GrdAirSeg.Grd(1, segCol::OpenSeg), "1");
    w.GrdAirSeg.gridCellChanged(1, 0);
    w.GrdAirSeg_DblClick();
    ASSERT_TRUE(f->FrmAirSegment->isVisible());
    EXPECT_EQ(named<QLineEdit>("txtSeats")->text(), "2");
    QTest::keyClick(named<QLineEdit>("txtFlightNo"), Qt::Key_Escape);
    EXPECT_FALSE(f->FrmAirSegment->isVisible());
    EXPECT_EQ(w.box("txtAirLine"), "");
    EXPECT_EQ(w.GrdAirSeg.Grd(1, segCol::Airline), "XY");
}

TEST_F(FolderSegmentFormTest, ThePassengerEditorsAndTheProfileReturn) {
    FFolder *f = shownFolder();
    ASSERT_TRUE(f);
    FolderWindow &w = f->window();
    core::STDGRID &g = w.GrdPass;
    // The passenger page of the bookings.
    w.selectTab(FolderTabs::SSFolder, 1);
    w.selectTab(FolderTabs::sstBuy, 0);
    ASSERT_TRUE(f->GrdPass->isVisible());

    // Each list column has its own list box.
    g.StartEdit(1, passCol::Title);
    EXPECT_TRUE(f->cmbTitle->isVisible());
    EXPECT_FALSE(f->cmbType->isVisible());
    QTest::keyClick(f->cmbTitle, Qt::Key_Return);
    EXPECT_EQ(g.Col(), passCol::Type);
    EXPECT_TRUE(f->cmbType->isVisible());
    EXPECT_FALSE(f->cmbTitle->isVisible());
    EXPECT_EQ(f->cmbType->itemText(2), "Infant");

    // Right in the notes stays there; Enter on a flag moves to the next flag.
    g.StartEdit(1, passCol::Notes);
    QLineEdit *editor = f->txtGridPass();
    ASSERT_TRUE(editor && editor->isVisible());
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(g.Col(), passCol::Notes);
    QTest::keyClicks(editor, "window");
    EXPECT_EQ(g.Grd(1, passCol::Notes), "window");

    // The profile cell takes no typing; the pick list and the profile window write it and move on.
    g.StartEdit(1, passCol::ProfileId);
    QTest::keyClicks(editor, "12");
    EXPECT_EQ(g.Grd(1, passCol::ProfileId), "");
    pick("PassPro", {"Smith John", "42", "42", "42"});
    EXPECT_EQ(g.Grd(1, passCol::ProfileId), "42");
    EXPECT_EQ(editor->text(), "42");
    EXPECT_FALSE(f->BtnHPass->isVisible());
    core::callMember(f, "txtGridPass_KeyDown", {13, 0});
    EXPECT_EQ(g.Col(), passCol::Air);
    EXPECT_TRUE(f->chkGrid->isVisible());
    QTest::keyClick(f->chkGrid, Qt::Key_Space);
    EXPECT_EQ(g.Grd(1, passCol::Air), "Y");
    QTest::keyClick(f->chkGrid, Qt::Key_Return);
    EXPECT_EQ(g.Col(), passCol::Air + 1);
}

} // namespace
