/*
 * Holds the shared tables and rules that decide what a pick list does for its caller, and opens
 * forms by name for those rules. Each accessor returns a reference to one static object built on
 * its first call, so rows can be added in any order of subsystems. opensForm() makes the actions,
 * which end in openFormByName().
 */
#include "core/ui/PickListRows.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"

#include <QDialog>
#include <QEventLoop>

namespace tarvik::core::inline ui {

ReturnTable &firstReturnTable() {
    static ReturnTable table;
    return table;
}

ReturnTable &secondReturnTable() {
    static ReturnTable table;
    return table;
}

ReturnTable &subListReturnTable() {
    static ReturnTable table;
    return table;
}

std::vector<NewRecordRule> &newRecordRules() {
    static std::vector<NewRecordRule> rules;
    return rules;
}

std::vector<NewButtonRule> &newButtonOnFill() {
    static std::vector<NewButtonRule> rules;
    return rules;
}

std::vector<NewButtonRule> &newButtonOnShow() {
    static std::vector<NewButtonRule> rules;
    return rules;
}

void openFormByName(const QString &name, bool modal) {
    QWidget *form = FormRegistry::instance().form(name);
    if (!form)
        return;
    if (!modal) {
        form->show();
        form->raise();
        return;
    }
    // A dialog brings its own modal loop; any other widget gets one made by hand below, so both
    // kinds block the caller until the form closes.
    if (auto *dialog = qobject_cast<QDialog *>(form)) {
        dialog->exec();
        return;
    }
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    // Closing may delete the form while events run, so the pointer is checked again after each
    // round and before the last use.
    QPointer<QWidget> guard(form);
    QEventLoop loop;
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    // The default instance can be shown again later, possibly non-modal, so the modality must not
    // stay on it.
    if (guard)
        guard->setWindowModality(Qt::NonModal);
}

std::function<void(QDialog &)> opensForm(const QString &form, bool modal,
                                         const QString &accountKind, const QString &itemKind) {
    // Captures copies, since the action outlives this call. The panels are set first because a
    // modal form returns only once it has closed.
    return [=](QDialog &) {
        if (rt().mainWindow) {
            if (!accountKind.isEmpty())
                rt().mainWindow->setPanelText(4, accountKind);
            if (!itemKind.isEmpty())
                rt().mainWindow->setPanelText(6, itemKind);
        }
        openFormByName(form, modal);
    };
}

} // namespace tarvik::core::inline ui
