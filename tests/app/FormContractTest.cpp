// The names that must stay strings (return rows of every table, rights rows, commands) checked
// against the real forms: every registered form is built and asked for each control and member
// that a table names for it. A form not registered yet is skipped until its subsystem registers
// it.
#include "app/Subsystems.h"
#include "core/forms/MainMenu.h"
#include "core/forms/frmSubMenu.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/Commands.h"
#include "core/ui/Controls.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"
#include "platform/Messages.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QPointer>
#include <map>

using namespace tarvik;
using core::FormRegistry;
using core::ReachedName;

namespace {

// One name a table gives for a form.
struct NamedUse {
    QString form;
    ReachedName name;
    QString table;
};

struct NamedTable {
    const char *name;
    core::ReturnTable &(*table)();
    const char *popupForm; // the form of the pop-up's own controls
};

const NamedTable returnTables[] = {
    {"first pick-list returns", core::firstReturnTable, "FInvSubList"},
    {"second pick-list returns", core::secondReturnTable, "FInvSubList"},
    {"small pick-list returns", core::subListReturnTable, "FSubList"},
    {"calendar returns", core::monthViewReturnTable, "MonthView"},
    {"calculator returns", core::calculatorReturnTable, "Calculator"},
};

std::vector<NamedUse> returnRowUses() {
    std::vector<NamedUse> uses;
    for (const NamedTable &t : returnTables)
        for (const QString &form : t.table().forms())
            for (const ReachedName &n : t.table().reachedNames(form)) {
                // A control of the pop-up is looked for on the pop-up, whoever the caller is.
                const bool onPopup = n.kind == ReachedName::Kind::PopupControl;
                uses.push_back({onPopup ? QString::fromLatin1(t.popupForm) : form, n,
                                QString::fromLatin1(t.name) + QStringLiteral(" of ") + form});
            }
    return uses;
}

// The rights rows: a module row that names a form and one of its controls.
std::vector<NamedUse> rightsRowUses(const platform::Db &system) {
    std::vector<NamedUse> uses;
    for (const auto &r : system.rows(QStringLiteral(
             "SELECT MID, CONT, OForm, ContIndex FROM MODULES WHERE CONT <> '' AND OForm <> '' "
             "ORDER BY MID"))) {
        const QString index = r.text(QStringLiteral("ContIndex")).trimmed();
        uses.push_back({r.text(QStringLiteral("OForm")),
                        ReachedName::control(r.text(QStringLiteral("CONT")),
                                             index.isEmpty() ? -1 : index.toInt()),
                        QStringLiteral("rights row ") + r.text(QStringLiteral("MID"))});
    }
    return uses;
}

// The command ids that the menu table and the quick-menu codes name, each with where it is named.
std::vector<std::pair<QString, QString>> namedCommandIds() {
    std::vector<std::pair<QString, QString>> ids;
    for (const auto &e : core::forms::mainMenuEntries())
        if (e.command)
            ids.emplace_back(QString::fromLatin1(e.command),
                             QStringLiteral("menu entry ") + QString::fromLatin1(e.name));
    for (const auto &b : core::forms::toolbarButtons())
        if (b.command)
            ids.emplace_back(QString::fromLatin1(b.command),
                             QStringLiteral("toolbar button %1").arg(b.index));
    for (const auto &d : core::forms::toolbarDropDowns())
        if (d.command)
            ids.emplace_back(QString::fromLatin1(d.command),
                             QStringLiteral("drop-down entry ") + QString::fromLatin1(d.key));
    for (const auto &[code, id] : core::CommandRegistry::instance().quickCodes())
        ids.emplace_back(id, QStringLiteral("quick-menu code ") + code);
    return ids;
}

QString describe(const ReachedName &n) {
    switch (n.kind) {
    case ReachedName::Kind::Member:
        return n.arguments < 0
                   ? QStringLiteral("member ") + n.name
                   : QStringLiteral("member %1 (%2 arguments)").arg(n.name).arg(n.arguments);
    case ReachedName::Kind::Grid:
        return QStringLiteral("grid ") + n.name;
    default:
        return n.index < 0 ? QStringLiteral("control ") + n.name
                           : QStringLiteral("control %1(%2)").arg(n.name).arg(n.index);
    }
}

// Whether the form answers the name as the return engine would look for it.
bool answers(QWidget &form, const ReachedName &n) {
    if (n.kind == ReachedName::Kind::Member)
        return core::hasInvokable(form.metaObject(), n.name, n.arguments);
    try {
        QWidget *control = core::callerControl(form, n.name, n.index);
        return n.kind != ReachedName::Kind::Grid || qobject_cast<QAbstractItemView *>(control);
    } catch (const core::ReturnFailed &) {
        return false;
    }
}

class FormContractTest : public test::DatabaseTest {
protected:
    platform::ScriptedResponder responder;

    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        app::registerSubsystems();
        core::resetRunTimeState();
        core::rt().voConSystem = system();
        core::rt().voConData = company();
    }
    void TearDown() override {
        deleteBuilt();
        core::resetRunTimeState();
        DatabaseTest::TearDown();
    }

    // A fresh instance of each registered form, built once; forms made as children of the main
    // window go with it, so everything is deleted at the end, the main window last.
    QWidget *built(const QString &name) {
        auto it = built_.find(name);
        if (it == built_.end()) {
            QWidget *w = FormRegistry::instance().isRegistered(name)
                             ? FormRegistry::instance().form(name, true)
                             : nullptr;
            it = built_.emplace(name, w).first;
        }
        return it->second;
    }
    void deleteBuilt() {
        std::vector<QPointer<QWidget>> tops;
        for (auto &[name, w] : built_)
            if (w && !w->parentWidget())
                tops.push_back(w);
        for (auto &[name, w] : built_)
            if (w && w->parentWidget())
                delete w;
        for (auto &w : tops)
            delete w;
        built_.clear();
    }

    // The faults of the uses, one line each: form, name, table.
    QStringList faults(const std::vector<NamedUse> &uses) {
        QStringList found;
        for (const NamedUse &u : uses) {
            QWidget *form = built(u.form);
            if (form && !answers(*form, u.name))
                found << QStringLiteral("%1 has no %2, named by the %3")
                             .arg(u.form, describe(u.name), u.table);
        }
        return found;
    }

private:
    std::map<QString, QPointer<QWidget>> built_;
};

TEST_F(FormContractTest, EveryRegisteredFormBuilds) {
    TARVIK_REQUIRE_DATABASE();
    for (const QString &name : FormRegistry::instance().registeredNames())
        EXPECT_NE(built(name), nullptr) << name.toStdString();
}

TEST_F(FormContractTest, ReturnRowsNameRealControlsAndMembers) {
    TARVIK_REQUIRE_DATABASE();
    const auto uses = returnRowUses();
    ASSERT_FALSE(uses.empty()); // the subsystems' rows are registered
    const QStringList found = faults(uses);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST_F(FormContractTest, PopupMenuEntriesNameRealControlsAndMembers) {
    TARVIK_REQUIRE_DATABASE();
    std::vector<NamedUse> uses;
    for (const auto &u : core::forms::frmSubMenu::targetUses())
        uses.push_back({u.form, u.name, QStringLiteral("pop-up entry ") + u.entry});
    ASSERT_FALSE(uses.empty());
    const QStringList found = faults(uses);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST_F(FormContractTest, RightsRowsNameRealControls) {
    TARVIK_REQUIRE_DATABASE();
    const QStringList found = faults(rightsRowUses(system()));
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

// A misspelt command id would leave its entry greyed for good: it is named here instead.
TEST_F(FormContractTest, MenuRowsAndQuickCodesNameRegisteredCommands) {
    TARVIK_REQUIRE_DATABASE();
    const auto &commands = core::CommandRegistry::instance();
    QStringList found;
    for (const auto &[id, where] : namedCommandIds())
        if (!commands.find(id))
            found << QStringLiteral("no command %1, named by the %2").arg(id, where);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

} // namespace
