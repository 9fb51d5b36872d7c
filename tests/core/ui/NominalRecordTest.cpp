#include "core/ui/NominalRecord.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "support/IdentityFixture.h"

#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace tarvik::core;

namespace {

// The record form's stand-in: what it saw of the registers when it loaded.
struct Loaded {
    qint64 code = 0;
    bool edit = false;
    int loads = 0;
};
// Lives for the whole process and is not reset between tests, so loads keeps counting.
Loaded loaded;

void registerStandIn() {
    FormRegistry::instance().registerForm(QStringLiteral("FNomRecord"), [] {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("FNomRecord"));
        auto *tabs = new QTabWidget(w);
        tabs->setObjectName(QStringLiteral("SNominalRecord"));
        tabs->addTab(new QWidget, QStringLiteral("General"));
        tabs->addTab(new QWidget, QStringLiteral("History"));
        // Starts on the second tab, so that index 0 later can only come from openNominalRecord.
        tabs->setCurrentIndex(1);
        loaded = {rt().vnRecordCode, rt().vbEditRecord, loaded.loads + 1};
        return w;
    });
}

// The clerk (user 7) holds the nominal record's right through role 2.
class NominalRecord : public tarvik::test::IdentityTest {
protected:
    void SetUp() override {
        IdentityTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked before
        // the database is used.
        if (IsSkipped())
            return;
        addRole(2, QStringLiteral("Clerk"));
        grant(2, QStringLiteral("04.02"), QStringLiteral("All"));
        giveRole(7, 2);
        rt().viUID = 7;
    }
    void TearDown() override {
        FormRegistry::instance().unloadForm(QStringLiteral("FNomRecord"));
        IdentityTest::TearDown();
    }
};

TEST_F(NominalRecord, OpensTheAccountAfreshOnItsFirstTab) {
    EXPECT_FALSE(openNominalRecord(5)); // nobody registered the record form yet
    registerStandIn();

    ASSERT_TRUE(openNominalRecord(42));
    // QPointer turns null when its widget is destroyed, which is how the unloading of the first
    // form is seen below.
    QPointer<QWidget> first = FormRegistry::instance().loadedForm(QStringLiteral("FNomRecord"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(loaded.code, 42);
    EXPECT_TRUE(loaded.edit);
    EXPECT_EQ(first->findChild<QTabWidget *>(QStringLiteral("SNominalRecord"))->currentIndex(), 0);

    // A second account unloads the first form and loads it again with the new code.
    ASSERT_TRUE(openNominalRecord(43));
    EXPECT_FALSE(first);
    EXPECT_EQ(loaded.code, 43);
    EXPECT_EQ(loaded.loads, 2);
}

TEST_F(NominalRecord, WithoutTheRecordsRightNothingOpens) {
    registerStandIn();
    system().exec(QStringLiteral("DELETE FROM PRIVILEGESS WHERE MID = '04.02'"));
    // The count is taken beforehand, since an earlier test may already have loaded the form.
    const int loads = loaded.loads;
    EXPECT_FALSE(openNominalRecord(42));
    EXPECT_EQ(responder->lastText(), "Permission Denied!");
    EXPECT_EQ(FormRegistry::instance().loadedForm(QStringLiteral("FNomRecord")), nullptr);
    EXPECT_EQ(loaded.loads, loads);
}

} // namespace
