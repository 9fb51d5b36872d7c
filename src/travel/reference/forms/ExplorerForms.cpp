/*
 * Turns the named travel views into what an explorer window needs: columns, an image, and
 * functions that fetch rows or count them as the window asks. readViewRows hangs fillRows on the
 * view, so each fill builds its request afresh and appends to the rows already there. The other
 * half opens forms by their registered names, through the main window where it can show them
 * itself, and opens nothing for a form the registry does not know.
 */
#include "travel/reference/forms/ExplorerForms.h"

#include "core/session/CompanionPrograms.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"

#include <QDialog>
#include <QWidget>

namespace tarvik::travel::reference::forms {

using core::rt;

core::ExplorerView explorerView(const QString &name, bool others) {
    core::ExplorerView v;
    v.name = name;
    v.image = name == u"ATOL" || name == u"CityCodes" ? 13 : 14;
    if (others && name == ProductView)
        v.image = 11;
    for (const ViewColumn &c : viewColumns(name, others))
        v.columns.push_back({c.caption, c.percent});
    return v;
}

void fillRows(const platform::Db &db, TravelListRequest request, core::ExplorerRows &rows, int skip,
              int limit) {
    request.skip = skip;
    // One row more than the limit tells whether more lie beyond it.
    request.limit = limit < 0 ? -1 : limit + 1;
    const size_t before = rows.cells.size();
    int count = readTravelView(db, request, rows.cells);
    if (limit >= 0 && count > limit) {
        // The extra row is cut off by counting cells, not rows: with limit 50 and 51 rows of 4
        // columns read, 204 / 51 * 50 keeps 200 cells after those of earlier fills.
        rows.cells.resize(before + (rows.cells.size() - before) / size_t(count) * size_t(limit));
        count = limit;
        rows.more = true;
    }
    rows.colours.resize(rows.colours.size() + size_t(qMax(count, 0)), 0);
}

void readViewRows(core::ExplorerView &view, bool others, RequestOfFill request) {
    // The request maker is captured by value, since the view calls these functions after this call
    // has returned.
    view.fill = [request](const core::ExplorerFill &fill, core::ExplorerRows &rows) {
        fillRows(fill.db, request(fill), rows, fill.skip, fill.limit);
    };
    if (travelViewInBlocks(view.name, others))
        view.count = [request](const core::ExplorerFill &fill) {
            return countTravelView(fill.db, request(fill));
        };
}

QString openableRowText(const core::TextTableModel &model, int row) {
    if (row < 0 || row >= model.rowCount())
        return {};
    const QString text = model.cell(row, 0);
    return text.trimmed().isEmpty() ? QString() : text;
}

QString listPopupMenu(const QString &panelText) {
    if (panelText == u"SOP")
        return QStringLiteral("MNUsop");
    if (panelText == u"POP")
        return QStringLiteral("mnuPop");
    if (panelText == u"Product")
        return QStringLiteral("mnuProduct");
    return {};
}

void refreshTravelExplorer() {
    core::refreshOpenList(QStringLiteral("FInvTravel"));
}

QWidget *showRegisteredForm(const QString &name, bool modal) {
    auto &forms = core::FormRegistry::instance();
    if (!forms.isRegistered(name))
        return nullptr;
    // Without a main window that is a command shell the form is shown directly, and then only a
    // QDialog can be modal.
    if (auto *shell = dynamic_cast<core::CommandShell *>(rt().mainWindow))
        return modal ? shell->showModal(name) : shell->showForm(name);
    QWidget *f = forms.form(name);
    if (!f)
        return nullptr;
    if (auto *d = qobject_cast<QDialog *>(f); d && modal)
        d->exec();
    else {
        f->show();
        f->raise();
    }
    return f;
}

void openCityOrAirline(const QString &view, const QString &code, const QString &moduleId) {
    if (!moduleId.isEmpty() && !core::CheckUserRights(moduleId))
        return;
    auto &forms = core::FormRegistry::instance();
    if (view == u"Airways" && rt().vbExtAirways) {
        core::LaunchAirwaysApp(code, QStringLiteral("0"));
        return;
    }
    const QString form = view == u"Airways" ? QStringLiteral("FAirways") : QStringLiteral("FCity");
    if (!forms.isRegistered(form))
        return;
    // The code is selected before the form is shown, because a modal dialog's exec returns only
    // once it is closed.
    core::callMember(forms.form(form), QStringLiteral("SelectDetails"), {code});
    showRegisteredForm(form, true);
}

} // namespace tarvik::travel::reference::forms
