/*
 * Turns a double-clicked report row into an opened window. drillDown has a plan worked out from
 * the row's cells and the database, and performDrillDown carries it out: permission check, loading
 * the form, filling it step by step, then showing it if the plan's condition holds. The form is
 * filled while loaded but before it is shown, because that condition may depend on what the steps
 * left in its boxes.
 */
#include "reports/books/forms/VoucherDrillDownPerformer.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/TravelBillOpener.h"
#include "platform/Log.h"
#include "platform/Messages.h"

#include <QWidget>

namespace tarvik::reports::books::forms {

using core::rt;
using Kind = DrillDownStep::Kind;
using Show = DrillDownPlan::Show;

namespace {

constexpr int AccountKindPanel = 4;
constexpr int TransactionPanel = 5;

// Enter in a box, handled before the next step: the box's key handler runs at once.
void enterAndWait(const QString &formName, const QString &box) {
    core::ReturnContext c = core::makeReturnContext(formName, QString(), nullptr);
    try {
        core::step::enterIn(box)(c);
    } catch (const core::ReturnFailed &e) {
        // A failed Enter is logged and swallowed, so the remaining steps of the plan still run.
        qCInfo(platform::logUi) << "drill-down step skipped:" << e.what();
    }
}

void runStep(QWidget *form, const QString &formName, const DrillDownStep &s) {
    switch (s.kind) {
    case Kind::Write:
        core::writeText(form, s.name, s.text);
        break;
    case Kind::Focus:
        core::focusControl(form, s.name);
        break;
    case Kind::Enter:
        // With wait set, the box's handler has finished before the next step, which may rely on
        // what it filled in. Otherwise the key is posted, and the steps that follow do not wait
        // for it.
        if (s.wait) {
            enterAndWait(formName, s.name);
        } else if (QWidget *box = core::namedControl(form, s.name)) {
            core::postKeyTo(box, Qt::Key_Return);
        }
        break;
    case Kind::Call:
        core::callMember(form, s.name, s.arguments);
        break;
    }
}

bool wantsShow(QWidget *form, const DrillDownPlan &plan) {
    switch (plan.show) {
    case Show::Never:
        return false;
    case Show::Always:
        return true;
    case Show::WhenFound:
        // The comparison is exact, so "true" in lower case does not count as found.
        return core::readText(form, QStringLiteral("txtFind")) == QLatin1String("True");
    case Show::WhenTranId:
        // A TranID of nothing but spaces counts as none.
        return !core::readText(form, QStringLiteral("TranID")).trimmed().isEmpty();
    }
    return false;
}

} // namespace

QWidget *performDrillDown(const DrillDownPlan &plan) {
    // Applied before the early returns, so it takes effect even for a plan that opens nothing.
    if (plan.refreshOff)
        rt().vbRefreshOnActivate = false;
    if (plan.isEmpty())
        return nullptr;
    if (!plan.right.isEmpty() && !core::commandAllowed(plan.right))
        return nullptr;
    // A travel invoice has its own opener and skips the form, panels and steps below, but not the
    // permission check above.
    if (plan.travelInvoice)
        return core::showTravelInvoice(*plan.travelInvoice);
    // Must come before the form is fetched, so that the steps fill a new instance and not one
    // holding earlier entries.
    if (plan.unloadFirst)
        core::FormRegistry::instance().unloadForm(plan.form);
    QWidget *form = core::GetFormByName(plan.form);
    if (!form)
        return nullptr;
    // An empty panel text leaves the main window's panel as it is.
    if (rt().mainWindow) {
        if (!plan.accountKindPanel.isEmpty())
            rt().mainWindow->setPanelText(AccountKindPanel, plan.accountKindPanel);
        if (!plan.transactionPanel.isEmpty())
            rt().mainWindow->setPanelText(TransactionPanel, plan.transactionPanel);
    }
    for (const DrillDownStep &s : plan.steps)
        runStep(form, plan.form, s);
    // Null here means not shown; the form has still been loaded and its steps have run.
    if (!wantsShow(form, plan))
        return nullptr;
    QWidget *shown = core::showLoadedForm(plan.form, form);
    if (!plan.focusAfterShow.isEmpty())
        core::focusControl(shown, plan.focusAfterShow);
    return shown;
}

QWidget *drillDown(DrillDownVariant variant, const QStringList &cells) {
    // Declared outside the try block so that only the planning and its look-ups are covered by the
    // handler; performDrillDown runs after it.
    DrillDownPlan plan;
    try {
        const core::YearContext year = core::YearContext::fromRunTime();
        plan = planDrillDown(variant, cells, databaseLookups(rt().voConData, year));
    } catch (const platform::UserError &e) {
        // The look-ups could not be read: said, and nothing opens.
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical);
        return nullptr;
    }
    return performDrillDown(plan);
}

} // namespace tarvik::reports::books::forms
