/*
 * Checks how a form name leads to a widget: the table of known names, the GetFormByName lookup and
 * the registry of factories behind it. A name must be both in the table and registered to be
 * answered; without a second argument the lookup gives a default instance, with true a new widget.
 * The fixture's add registers a factory and notes the name, so that TearDown can unload it. The
 * registry and the run-time state are shared by the tests, so each test has to leave both as it
 * found them.
 */
#include "core/ui/FormRegistry.h"
#include "core/session/RunTimeState.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tarvik::core;

namespace {

class FormRegistryTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const QString &name : registered)
            FormRegistry::instance().unloadForm(name);
        resetRunTimeState();
    }
    void add(const QString &name) {
        // The name is captured by copy because the factory runs later, at lookup time, when the
        // caller's string may be gone, as with the loop variable n below.
        FormRegistry::instance().registerForm(name, [name] {
            auto *w = new QWidget;
            w->setObjectName(name);
            return w;
        });
        registered << name;
    }
    QStringList registered;
};

TEST_F(FormRegistryTest, TableHoldsTheProgramsFormNames) {
    const QStringList &names = FormRegistry::knownFormNames();
    EXPECT_EQ(names.size(), 110);
    // Folding to upper case merges names that differ only in case. As 110 remain, each entry is
    // still unique for a lookup that ignores case.
    QSet<QString> upper;
    for (const QString &n : names)
        upper.insert(n.toUpper());
    EXPECT_EQ(upper.size(), 110);
    EXPECT_EQ(names.first(), QStringLiteral("Calculator"));
    EXPECT_EQ(names.last(), QStringLiteral("MonthView"));
    EXPECT_TRUE(names.contains(AdminExplorerFormName));
    // The answer is the table's own spelling, here with a small f, not the spelling that was asked
    // for.
    EXPECT_EQ(FormRegistry::knownFormName(QStringLiteral("FCTRLACC")), QStringLiteral("fCtrlAcc"));
}

TEST_F(FormRegistryTest, FormsOutsideTheTableAreNeverAnswered) {
    const char *const outside[] = {"FAction",
                                   "FAgentCommission",
                                   "FAirClass",
                                   "FAlert",
                                   "FBank",
                                   "FBranch",
                                   "FBusinessarea",
                                   "FCountry",
                                   "FDelete",
                                   "FDetails",
                                   "FDirList",
                                   "FDoc",
                                   "FHMaster",
                                   "FHotelBView",
                                   "FHotelCRS",
                                   "FHotelmaster",
                                   "FImageList",
                                   "FInvTravelRPt2",
                                   "FMarketingcode",
                                   "FMessage",
                                   "FPandLVertical",
                                   "FPassenger",
                                   "FProfitcentre",
                                   "FProject",
                                   "FPurchFolder",
                                   "FReport",
                                   "FRoomRates",
                                   "FRoomTypemaster",
                                   "FServers",
                                   "FShowMeHotel",
                                   "FTicketMaster",
                                   "FToolbar",
                                   "FTrParameter",
                                   "FTravelCommission",
                                   "FWorkshop",
                                   "FWriteOffSupp",
                                   ""};
    for (const char *name : outside) {
        const QString n = QString::fromLatin1(name);
        // Each non-empty name gets a factory first, so a null answer comes from the table and not
        // from a missing registration. The empty name is looked up without one.
        if (!n.isEmpty())
            add(n);
        EXPECT_EQ(GetFormByName(n), nullptr) << name;
        EXPECT_EQ(GetFormByName(n, true), nullptr) << name;
        EXPECT_TRUE(FormRegistry::knownFormName(n).isEmpty()) << name;
    }
    // Registered, the form itself still opens through the registry.
    EXPECT_NE(FormRegistry::instance().form(QStringLiteral("FAlert")), nullptr);
}

TEST_F(FormRegistryTest, DefaultInstanceOnceNewInstanceOnRequest) {
    add(QStringLiteral("FMain"));
    QWidget *a = GetFormByName(QStringLiteral("fmain"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->objectName(), QStringLiteral("FMain"));
    EXPECT_EQ(GetFormByName(QStringLiteral("FMAIN")), a);
    QWidget *n1 = GetFormByName(QStringLiteral("FMain"), true);
    QWidget *n2 = GetFormByName(QStringLiteral("FMain"), true);
    EXPECT_NE(n1, a);
    EXPECT_NE(n1, n2);
    // The test frees the widgets it asked for as new; the default instance a is left to unloadForm
    // in TearDown.
    delete n1;
    delete n2;
    // A name of the table that no subsystem has registered yet gives none.
    EXPECT_EQ(GetFormByName(QStringLiteral("FYearEnd")), nullptr);
}

TEST_F(FormRegistryTest, SubListDefaultInstanceIsTheSharedLookup) {
    add(QStringLiteral("FSubList"));
    QWidget shared;
    // While the register holds a widget, the default lookup returns that one and builds nothing;
    // asking for a new instance passes it by.
    rt().voSubList = &shared;
    EXPECT_EQ(GetFormByName(QStringLiteral("FSubList")), &shared);
    QWidget *fresh = GetFormByName(QStringLiteral("FSubList"), true);
    EXPECT_NE(fresh, &shared);
    delete fresh;
    // With the register empty, the default lookup has to make a form and note it there, which the
    // next two lines check.
    rt().voSubList = nullptr;
    QWidget *made = GetFormByName(QStringLiteral("FSubList"));
    EXPECT_EQ(rt().voSubList, made);
    rt().voSubList = nullptr;
}

} // namespace
