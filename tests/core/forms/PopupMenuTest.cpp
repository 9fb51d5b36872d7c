/*
 * Drives the pop-up menus of frmSubMenu and checks what their entries do to the forms they serve.
 * The fixture puts the database and a recording main window into the run-time state and fetches
 * the menu form from the registry. A test then registers the target form it needs, sets the panel
 * texts and the selected code that the entries read, triggers an entry by name and looks at what
 * the target recorded. Some effects arrive through the event queue, so those tests call
 * processEvents before they check.
 */
#include "TargetForms.h"

#include "core/forms/frmSubMenu.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "support/ui/MainWindowFixture.h"
#include "support/ui/RecordingMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace tarvik;
using namespace tarvik::core;
using namespace tarvik::core::forms;
using test::ListForm;

namespace {

class PopupMenuTest : public test::MainWindowTestBase {
protected:
    test::RecordingMainWindow main;

    void SetUp() override {
        test::MainWindowTestBase::SetUp();
        // A skip in the base SetUp leaves only that function, so without this return the set-up
        // would go on without its database.
        if (IsSkipped())
            return;
        rt().voConData = company();
        // The window is a member of the fixture, and googletest builds a new fixture for each
        // test, so the pointer has to be set again every time.
        rt().mainWindow = &main;
        menus = qobject_cast<frmSubMenu *>(GetFormByName("frmSubMenu"));
        ASSERT_NE(menus, nullptr);
    }
    void TearDown() override {
        // The registry is shared by all tests in the program. Unloading the menu form and the
        // target forms here keeps a later test from meeting a form with old calls and counts. A
        // test that registers a target under a new name must add it to this list.
        for (const char *name :
             {"frmSubMenu", "FList", "FInvList", "FInvStateMent", "FMemberDetails", "FRecord"})
            FormRegistry::instance().unloadForm(QString::fromLatin1(name));
        test::MainWindowTestBase::TearDown();
    }
    // Registers a factory under the name, has the registry build the form and shows it. The cast
    // is unchecked, so make must really build an F for that name. Callers passing a lambda name F
    // themselves, since it can't be deduced through std::function.
    template <typename F> F *target(const QString &name, std::function<F *()> make) {
        FormRegistry::instance().registerForm(name, [make] { return make(); });
        auto *form = static_cast<F *>(FormRegistry::instance().form(name));
        form->show();
        return form;
    }
    ListForm *list(const QString &name) {
        return target<ListForm>(name, [name] { return new ListForm(name); });
    }
    void trigger(const char *entry) {
        QAction *a = menus->entry(QString::fromLatin1(entry));
        // This assertion leaves only trigger(), not the calling test, which goes on after an entry
        // that was not found.
        ASSERT_NE(a, nullptr) << entry;
        a->trigger();
    }
    // Gives the object names of the menus on screen. Qt promises no order for topLevelWidgets(),
    // so the result is compared only where at most one menu should show.
    static QStringList visibleMenus() {
        QStringList names;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu *>(w) && w->isVisible())
                names << w->objectName();
        return names;
    }

    frmSubMenu *menus = nullptr;
};

TEST_F(PopupMenuTest, AListShowsTheMenuOfItsPanelsKindAndNoneForAnotherHeading) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        // The kind is matched by letter case: "Customer" gives "cust", while "customer" gives no
        // menu, just as the unrelated "Folder" does.
        const char *panel, *menu;
    } accounts[] = {{"Customer", "cust"}, {"Supplier", "supp"}, {"Nominal", "Nominal"},
                    {"Bank", "bank"},     {"Folder", ""},       {"customer", ""}};
    for (const Case &c : accounts) {
        const QString menu = frmSubMenu::accountMenu(QString::fromLatin1(c.panel));
        EXPECT_EQ(menu, QString::fromLatin1(c.menu)) << c.panel;
        invokeMember(menus, "ShowPopup", {menu});
        EXPECT_EQ(visibleMenus(), menu.isEmpty() ? QStringList() : QStringList{menu}) << c.panel;
        // The menu is hidden before the next round, or it would still be in visibleMenus() then.
        // For an empty name menu() gives null and there is nothing to hide.
        if (QMenu *m = menus->menu(menu))
            m->hide();
    }
    const Case items[] = {
        {"SOP", "MNUsop"}, {"POP", "mnuPop"}, {"Product", "mnuProduct"}, {"Folder", ""}};
    for (const Case &c : items)
        EXPECT_EQ(frmSubMenu::itemMenu(QString::fromLatin1(c.panel)), QString::fromLatin1(c.menu));
    // A list may name its panel's kind instead of the menu.
    for (const Case &c : accounts) {
        menus->ShowPopup(QString::fromLatin1(c.panel));
        const QString menu = QString::fromLatin1(c.menu);
        EXPECT_EQ(visibleMenus(), menu.isEmpty() ? QStringList() : QStringList{menu}) << c.panel;
        if (QMenu *m = menus->menu(menu))
            m->hide();
    }
    // A record form's chooser is a sub-menu shown on its own.
    menus->ShowPopup("mnuFRecordPhone");
    EXPECT_EQ(visibleMenus(), QStringList{"mnuFRecordPhone"});
    EXPECT_EQ(menus->entry("CUSTnew")->text(), "Create New Customer");
    EXPECT_EQ(menus->entry("mnuSoPost")->text(), "Post Sales Order...   ");
    EXPECT_EQ(menus->menu("mnuPop")->title(), "POP");
}

TEST_F(PopupMenuTest, EveryEntryDoesNothingWhileItsFormIsMissing) {
    TARVIK_REQUIRE_DATABASE();
    // The codes are set and the panels name real kinds, so an entry can't stop early for want of a
    // selection; only the missing form is left to hold it back.
    rt().vnRecordCode = rt().vnPMCODE = rt().vnSelectedTRANID = 5;
    main.setPanelText(4, "Customer");
    main.setPanelText(6, "POP");
    // The forms each entry serves: those it reaches into, and those it only shows.
    std::map<QString, QStringList> servedBy{
        {"CUSTnew", {"FMWizard"}},      {"SuppNew", {"FMWizard"}},
        {"NomiNew", {"FMWizard"}},      {"BnkNew", {"FMWizard"}},
        {"mnuPrdNew", {"FInvWizard"}},  {"CustCriteria", {"FSearch"}},
        {"SuppCriterias", {"FSearch"}}, {"NomCriteria", {"FSearch"}},
        {"bnkCriteria", {"FSearch"}},   {"mnuP4rdCriteria", {"FSearch"}}};
    for (const auto &use : frmSubMenu::targetUses())
        servedBy[use.entry] << use.form;
    // Widgets that exist already are noted, so that the last loop judges only those the entries
    // created.
    const auto before = QApplication::topLevelWidgets();
    int triggered = 0;
    for (QAction *a : menus->findChildren<QAction *>()) {
        // Actions that open a sub-menu and actions without a name, such as separators, are not
        // entries.
        if (a->menu() || a->objectName().isEmpty())
            continue;
        // An entry missing from the map gets an empty list here, so it counts as served by no form
        // and is triggered.
        const QStringList forms = servedBy[a->objectName()];
        if (std::any_of(forms.begin(), forms.end(),
                        [](const QString &f) { return FormRegistry::instance().isRegistered(f); }))
            continue; // a form of a later subsystem is here already
        a->trigger();
        ++triggered;
    }
    // Work the entries have queued must run before the checks, or a late message or window would
    // go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_GT(triggered, 0); // fewer as the subsystems register their forms
    EXPECT_TRUE(responder->records().empty()) << responder->texts().join(", ").toStdString();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // An entry may create a widget as long as it stays hidden; only a visible new one fails.
        if (!before.contains(w)) {
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        }
    }
}

TEST_F(PopupMenuTest, EditNeedsASelectedAccountAndSendsEnterToTheList) {
    TARVIK_REQUIRE_DATABASE();
    ListForm *accounts = list("FList");
    QApplication::setActiveWindow(accounts);
    rt().vnRecordCode = 0;
    trigger("CustEdit");
    trigger("CUSTactivity");
    // The queue is emptied before the zero counts are checked, so an Enter that was merely delayed
    // would show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(accounts->listEnters, 0);
    EXPECT_TRUE(accounts->calls.isEmpty());

    rt().vnRecordCode = 42;
    trigger("CustEdit");
    QCoreApplication::processEvents();
    // The count comes from the event filter of ListForm, so the key must really have reached
    // ListV.
    EXPECT_EQ(accounts->listEnters, 1);
    trigger("NomAct");
    EXPECT_EQ(accounts->calls, QStringList{"CsutActivity_flist"});
}

TEST_F(PopupMenuTest, EachRefreshEntryIsOnePressOfTheListsRefreshButton) {
    TARVIK_REQUIRE_DATABASE();
    ListForm *accounts = list("FList");
    ListForm *items = list("FInvList");
    const struct {
        const char *entry;
        ListForm *form;
    } cases[] = {{"custRefresh", accounts}, {"suppRefresh", accounts}, {"nomRefresh", accounts},
                 {"bnkRefresh", accounts},  {"mnuPrdRefesh", items},   {"mnuPopRefresh", items},
                 {"mnuSOpRefresh", items}};
    for (const auto &c : cases) {
        // Several entries share one form and its counter keeps growing, so each entry is measured
        // against the count just before it: one press, neither none nor two.
        const int before = c.form->refreshPresses;
        trigger(c.entry);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.form->refreshPresses, before + 1) << c.entry;
    }
}

TEST_F(PopupMenuTest, LastBalanceHandsTheStatementThePartyKindAndTheReportDate) {
    TARVIK_REQUIRE_DATABASE();
    auto *statement =
        target<test::StatementForm>("FInvStateMent", [] { return new test::StatementForm; });
    // target() has shown the form, so it is hidden again; otherwise isVisible() could not tell
    // whether the entry showed it.
    statement->hide();
    rt().vdReportTo = QDate(2027, 3, 31);

    // The customer entry while the list shows suppliers only marks the refresh.
    main.setPanelText(4, "Supplier");
    trigger("mnuLastBalCust");
    EXPECT_TRUE(rt().vbRefreshOnActivate);
    EXPECT_TRUE(statement->calls.isEmpty());
    EXPECT_TRUE(statement->lblRptMainHead->text().isEmpty());
    EXPECT_FALSE(statement->isVisible());

    trigger("mnuLAstSupp");
    EXPECT_EQ(statement->calls, QStringList{"DisplayLastBalanceParty"});
    EXPECT_EQ(statement->lblRptMainHead->text(), "Supplier Last Balance");
    EXPECT_EQ(rt().vsStatementCaption, "Supplier Last Balance");
    EXPECT_EQ(statement->lblAsOn->text(), "As On 31/Mar/2027");
    EXPECT_TRUE(statement->isVisible());
    // Suppliers are kind 1 and customers, further down, kind 0. The field starts at -1, so neither
    // value can be a leftover from construction.
    EXPECT_EQ(statement->partyKind, 1);
    EXPECT_EQ(statement->asOn, QDate(2027, 3, 31));

    main.setPanelText(4, "Customer");
    trigger("mnuLastBalCust");
    EXPECT_EQ(statement->partyKind, 0);
}

TEST_F(PopupMenuTest, MemberDetailsTakeTheSelectedAccount) {
    TARVIK_REQUIRE_DATABASE();
    auto *member = target<test::MemberForm>("FMemberDetails", [] { return new test::MemberForm; });
    // The panel starts on another kind, so the test can see that the entry leaves it alone with no
    // account selected and turns it to "Customer" once 42 is selected.
    main.setPanelText(4, "Nominal");
    rt().vnRecordCode = 0;
    trigger("CUSTmember");
    EXPECT_TRUE(member->txtPartyCode->text().isEmpty());
    EXPECT_EQ(main.panelText(4), "Nominal");

    rt().vnRecordCode = 42;
    trigger("CUSTmember");
    EXPECT_EQ(member->txtPartyCode->text(), "42");
    EXPECT_EQ(rt().vsMemberKind, "Customer");
    EXPECT_EQ(main.panelText(4), "Customer");
}

TEST_F(PopupMenuTest, ChoosersPassTheirKindToTheRecordForm) {
    TARVIK_REQUIRE_DATABASE();
    auto *record =
        target<test::RecordForm>("FRecord", [] { return new test::RecordForm("FRecord"); });
    for (const char *entry :
         {"mnuFRecordPhoneMobile", "mnuFRecordEmailOther", "mnuFRecordPhoneBusiness"})
        trigger(entry);
    // Each entry passes a single letter: M for Mobile, O for Other, B for Business. The list also
    // proves that each choice makes one call, in the order triggered.
    EXPECT_EQ(record->calls, (QStringList{"fuPhones M", "fuEmails O", "fuPhones B"}));
    EXPECT_TRUE(menus->entry("mnuTelFax")->isCheckable());
}

} // namespace
