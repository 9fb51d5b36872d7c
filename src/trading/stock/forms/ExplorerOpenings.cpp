/*
 * Carries out form openings that are described as data, and turns column lists and reader
 * functions into explorer views. An opening runs through the form registry in a fixed order:
 * optional unload, fetching the form, the steps before showing, the showing itself, the steps
 * after. A view wraps its reader in a closure that translates the window's fill into a ListRequest
 * and trims the answer to the block asked for.
 */
#include "trading/stock/forms/ExplorerOpenings.h"

#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"

#include <QWidget>

namespace tarvik::trading::stock::forms {

namespace {

// Steps run in list order, so a later one may build on an earlier one. Write and Property use the
// step's value, Member its args; Focus and Enter need just the name.
void applySteps(QWidget *form, const std::vector<FormStep> &steps) {
    for (const FormStep &s : steps) {
        switch (s.kind) {
        case FormStep::Kind::Write:
            core::writeText(form, s.name, s.value.toString());
            break;
        case FormStep::Kind::Property:
            form->setProperty(s.name.toLatin1().constData(), s.value);
            break;
        case FormStep::Kind::Member:
            core::callMember(form, s.name, s.args);
            break;
        case FormStep::Kind::Focus:
            core::focusControl(form, s.name);
            break;
        case FormStep::Kind::Enter:
            // Queued, so the box's own handler runs once the form is up.
            core::postKeyTo(core::namedControl(form, s.name), Qt::Key_Return);
            break;
        }
    }
}

} // namespace

QWidget *runOpening(const FormOpening &opening) {
    auto &forms = core::FormRegistry::instance();
    if (opening.isEmpty() || !forms.isRegistered(opening.form))
        return nullptr;
    // Unloading comes before the form is fetched, so the steps below are not applied to the
    // instance being dropped.
    if (opening.unloadFirst)
        forms.unloadForm(opening.form);
    QWidget *form = forms.form(opening.form);
    if (!form)
        return nullptr;
    applySteps(form, opening.beforeShow);
    // Showing may hand back another widget, and the later steps and the result then follow that
    // one. When it gives nullptr, the form fetched above stays in use and still gets its afterShow
    // steps.
    if (QWidget *shown = core::showRegisteredForm(opening.form, opening.modal))
        form = shown;
    applySteps(form, opening.afterShow);
    return form;
}

// An empty list asks nothing and is allowed.
bool rightsAllowed(const QStringList &rights) {
    for (const QString &right : rights)
        if (!core::CheckUserRights(right))
            return false;
    return true;
}

core::ExplorerView explorerView(const QString &name, int image,
                                const std::vector<ViewColumn> &columns, const QString &criteriaList,
                                ViewReader read, ViewCounter count) {
    core::ExplorerView v;
    v.name = name;
    v.image = image;
    v.criteriaList = criteriaList;
    for (const ViewColumn &c : columns)
        v.columns.push_back({c.caption, c.percent, Qt::AlignLeft, c.twips});
    // The name is copied into the closure, since the view's functions are called after
    // explorerView has returned.
    const auto request = [name](const core::ExplorerFill &fill) {
        ListRequest r;
        r.view = name;
        r.yearId = fill.yearId;
        r.yearEnd = fill.yearEnd;
        r.extCustomer = fill.extCustomer;
        r.filter = fill.filter.condition;
        r.filterValues = fill.filter.values;
        r.onlyKey = fill.onlyKey;
        r.skip = fill.skip;
        // One row more than the limit tells whether more lie beyond it.
        r.limit = fill.limit < 0 ? -1 : fill.limit + 1;
        return r;
    };
    const size_t width = columns.size();
    v.fill = [request, width, read = std::move(read)](const core::ExplorerFill &fill,
                                                      core::ExplorerRows &rows) {
        // The reader appends, and rows may already hold cells from before, so the cut below is
        // measured from this size. It also relies on the reader adding exactly one cell per column
        // for a row.
        const size_t before = rows.cells.size();
        int count = read(fill.db, request(fill), rows.cells);
        // With a limit of 50 the reader is asked for 51 rows: if 51 come, the last row's cells are
        // cut off, the count becomes 50 and more is set; if 50 or fewer come, nothing is cut. A
        // negative limit means no limit and skips this.
        if (fill.limit >= 0 && count > fill.limit) {
            rows.cells.resize(before + size_t(fill.limit) * width);
            count = fill.limit;
            rows.more = true;
        }
        // One colour entry of 0 per row kept. The qMax stops a negative count from turning into a
        // huge size_t.
        rows.colours.resize(rows.colours.size() + size_t(qMax(count, 0)), 0);
    };
    // Without a counter v.count stays unset.
    if (count)
        v.count = [request, count = std::move(count)](const core::ExplorerFill &fill) {
            return count(fill.db, request(fill));
        };
    return v;
}

} // namespace tarvik::trading::stock::forms
