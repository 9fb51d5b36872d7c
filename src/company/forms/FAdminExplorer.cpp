/*
 * Turns a fixed profile of five SQL-backed lists into the administration explorer and routes its
 * commands. profile() supplies the views, combo entries and toolbar; the constructor hands it to
 * ExploringForm, which calls back with a toolbar key or a row. toolbarCommand() switches the list,
 * shows a form or changes the view mode, while openRow() looks the listed view up in recordForms
 * and loads the chosen id into a fresh form. Forms are reached by name through the form registry,
 * and a name that is not registered there is passed over without a message.
 */
#include "company/forms/FAdminExplorer.h"

#include "company/ModuleTree.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/Controls.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QPushButton>

namespace tarvik::company::forms {

using core::ExplorerColumn;
using core::ExplorerFill;
using core::ExplorerRows;
using core::ExplorerView;
using core::rt;

namespace {

// A view listing the columns of `sql` as text; a null shows empty.
ExplorerView adminView(const QString &name, int image, std::vector<ExplorerColumn> columns,
                       const QString &sql) {
    ExplorerView v;
    v.name = name;
    v.image = image;
    v.columns = std::move(columns);
    // Counted from v.columns because `columns` has just been moved from. The fill reads that many
    // fields by position, so the SELECT must give at least one field per column, in column order.
    const int count = int(v.columns.size());
    v.fill = [sql, count](const ExplorerFill &fill, ExplorerRows &rows) {
        // Cells are appended flat, row after row, with one colour entry per row. In the
        // five-column Users view the third row therefore starts at cell 10.
        fill.db.forEach(sql, {}, [&](const platform::Row &r) {
            for (int c = 0; c < count; ++c)
                rows.cells.push_back(platform::toText(r.at(c)));
            rows.colours.push_back(0);
            return true;
        });
    };
    return v;
}

// The width is a percentage, numerator / denominator. The Users columns come to 10 + 25 + 10 +
// 20/150 (13.33) + 25/60 (41.67) = 100, so changing one width means rebalancing its neighbours.
ExplorerColumn column(const char *caption, double numerator, double denominator = 100) {
    return {QString::fromLatin1(caption), numerator * 100.0 / denominator};
}

// The record form a view's rows open, with its key box and key handler.
struct RecordForm {
    const char *view;
    const char *form;
    const char *keyBox;
    const char *keyHandler;
};
// The view names must match those in profile() exactly, since openRow() compares them as text.
// Modules has no entry, so its rows open nothing. Box and handler names are spelled as each form
// has them, which is why txtID goes with txtid_KeyDown.
constexpr RecordForm recordForms[] = {
    {"Users", "FUsers", "txtInvNo", "txtInvNo_KeyDown"},
    {"Roles", "FRoles", "txtInvNo", "txtInvNo_KeyDown"},
    {"Branch", "FBranch", "txtID", "txtid_KeyDown"},
    {"ProfitCentre", "FProfitcentre", "txtID", "txtid_KeyDown"},
};

} // namespace

core::ExplorerProfile FAdminExplorer::profile() {
    core::ExplorerProfile p;
    p.formName = core::AdminExplorerFormName;
    p.mirroredPanel = 0;
    p.systemConnection = true;
    // openRow() also takes the id from cell 0, so every view's SELECT has to begin with its id
    // field.
    p.keyColumn = 0;
    p.comboViews = {QStringLiteral("Users"), QStringLiteral("Roles"),
                    QStringLiteral("ProfitCentre"), QStringLiteral("Branch")};
    // Paired with comboViews by position, not with the order of p.views: Branch comes fourth and
    // so gets 12.
    p.comboImages = {17, 18, 18, 12};
    p.views = {
        adminView(
            QStringLiteral("Users"), 15,
            {column("User ID", 10), column("User Name", 25), column("Start Date", 10),
             column("End Date", 20, 150), column("Time out", 25, 60)},
            QStringLiteral("SELECT UID, UNAME, SDATE, EDATE, TIMEOUT FROM USERS ORDER BY UID")),
        adminView(QStringLiteral("Roles"), 16, {column("Role ID", 10), column("Role Name", 90)},
                  QStringLiteral("SELECT RID, Role FROM ROLES ORDER BY RID")),
        adminView(QStringLiteral("Modules"), 17,
                  {column("Module ID", 10), column("Module Name", 25), column("Control Name", 65)},
                  QStringLiteral("SELECT MID, MODU, CONT FROM MODULES ORDER BY MID")),
        adminView(QStringLiteral("Branch"), 17,
                  {column("Branch ID", 10), column("Branch Name", 90)},
                  QStringLiteral("SELECT BRID, BRNAME FROM BRANCH ORDER BY BRID")),
        adminView(QStringLiteral("ProfitCentre"), 16,
                  {column("ProfitCentre ID", 10), column("ProfitCentre Name", 90)},
                  QStringLiteral("SELECT PCID, PCNAME FROM PROFITCENTRE ORDER BY PCID")),
    };
    const auto plain = [](const char *key, const char *caption) {
        return core::ExplorerButton{QString::fromLatin1(key), QString::fromLatin1(caption), {}, {}};
    };
    // The first text of a button is the key toolbarCommand() compares, the second its caption.
    // Branch also carries a menu whose keys and captions are two lists matched by position, so an
    // entry must be added to both.
    p.toolbar = {plain("Users", "Users"),
                 plain("Roles", "Roles"),
                 plain("Modules", "Modules"),
                 {QStringLiteral("Branch"),
                  QStringLiteral("Branch"),
                  {QStringLiteral("LargeIcon"), QStringLiteral("SmallIcon"), QStringLiteral("List"),
                   QStringLiteral("Details")},
                  {QStringLiteral("Large Icon"), QStringLiteral("Small Icon"),
                   QStringLiteral("List"), QStringLiteral("Details")}},
                 plain("ProfitCentre", "Profit Centre"),
                 plain("Message", "Message"),
                 plain("Language", "Language"),
                 plain("View", "View")};
    return p;
}

FAdminExplorer::FAdminExplorer(QWidget *parent)
    : ExploringForm(core::AdminExplorerFormName, profile(), parent) {
    lblHead->setCurrentText(QStringLiteral("Users"));
    setWindowTitle(core::ExploringController::caption(QStringLiteral("Users")));
    setMFlag(true);
    // Five small tables: nothing to search, and rows are deleted in their own forms.
    BtnSearch->hide();
    BtnDelete->hide();
}

// Returns null for a form that is not registered. Otherwise a main window that is a CommandShell
// shows the form; with another main window, or none, the cast gives null and the form is shown and
// raised directly.
QWidget *FAdminExplorer::showRecordForm(const QString &form) {
    auto &forms = core::FormRegistry::instance();
    if (!forms.isRegistered(form))
        return nullptr; // the branch and profit-centre forms come with their own subsystem
    auto *shell = dynamic_cast<core::CommandShell *>(rt().mainWindow);
    if (shell)
        return shell->showForm(form);
    QWidget *f = forms.form(form);
    if (f) {
        f->show();
        f->raise();
    }
    return f;
}

// The heading goes first because lblHead_Click() is given no view name of its own.
void FAdminExplorer::showView(const QString &view) {
    setHeading(view);
    lblHead_Click();
}

void FAdminExplorer::toolbarCommand(const QString &key) {
    static const QStringList listed{QStringLiteral("Users"), QStringLiteral("Roles"),
                                    QStringLiteral("Branch"), QStringLiteral("ProfitCentre")};
    if (listed.contains(key)) {
        showView(key);
        // The last branch stands for whatever remains of `listed`. A key added to that list
        // without its own branch here would open FProfitcentre.
        showRecordForm(key == u"Users"    ? QStringLiteral("FUsers")
                       : key == u"Roles"  ? QStringLiteral("FRoles")
                       : key == u"Branch" ? QStringLiteral("FBranch")
                                          : QStringLiteral("FProfitcentre"));
    } else if (key == u"Modules") {
        showRecordForm(QStringLiteral("FModules"));
    } else if (key == u"Message") {
        showRecordForm(QStringLiteral("FMessage"));
    } else if (key == u"SmallIcon") {
        setViewMode(QStringLiteral("smallIcon"));
    } else if (key == u"Details") {
        setViewMode(QStringLiteral("Detail"));
    }
}

void FAdminExplorer::openRow(int row) {
    const core::TextTableModel &m = controller().model();
    if (row < 0 || row >= m.rowCount())
        return;
    const QString id = m.cell(row, 0).trimmed();
    if (id.isEmpty())
        return;
    // The form is chosen by the view whose rows are in the list, and the last matching entry of
    // recordForms would win if a view were entered twice.
    const QString view = controller().listedView();
    const RecordForm *target = nullptr;
    for (const RecordForm &r : recordForms)
        if (view == QLatin1String(r.view))
            target = &r;
    if (!target)
        return;
    if (view == u"Users" && id == u"0") {
        // Starts as false so that an error during the check counts as a refusal: runGuarded ends
        // without setting it and the row stays closed.
        bool may = false;
        core::runGuarded(this, [&] { may = mayChangeModuleTree(rt().voConSystem, rt().viUID); });
        if (!may) {
            platform::Messages::show(QStringLiteral("Access Denied!"), core::programTitle(),
                                     platform::Buttons::Ok, platform::Icon::Critical, this);
            return;
        }
    }
    const QString form = QString::fromLatin1(target->form);
    auto &forms = core::FormRegistry::instance();
    if (!forms.isRegistered(form))
        return;
    // The record form opens fresh on the chosen row.
    forms.unloadForm(form);
    QWidget *f = forms.form(form);
    if (!f)
        return;
    // The box is filled before its handler runs, because the handler is passed two numbers and can
    // learn the id only from the form. Showing comes last, so the form appears with the record
    // already requested.
    core::writeText(f, QString::fromLatin1(target->keyBox), id);
    core::invokeByName(f, QString::fromLatin1(target->keyHandler), {13, 0});
    showRecordForm(form);
}

} // namespace tarvik::company::forms
