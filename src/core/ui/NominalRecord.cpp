/*
 * Opens one nominal account for editing by handing the record code to the form through the shared
 * run-time state.
 */
#include "core/ui/NominalRecord.h"

#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"

#include <QTabBar>
#include <QTabWidget>

namespace tarvik::core::inline ui {

namespace {
constexpr int AccountKindPanel = 4;
} // namespace

bool openNominalRecord(qint64 code) {
    const QString name = QStringLiteral("FNomRecord");
    FormRegistry &forms = FormRegistry::instance();
    if (!forms.isRegistered(name) || !mayOpenRecord(QStringLiteral("Nominal")))
        return false;
    RunTimeState &s = rt();
    if (s.mainWindow)
        s.mainWindow->setPanelText(AccountKindPanel, QStringLiteral("Nominal"));
    // The order matters: the old instance goes first and the request is stored next, so that
    // form() creates a new instance with both values already in place.
    forms.unloadForm(name);
    s.vnRecordCode = code;
    s.vbEditRecord = true;
    QWidget *form = forms.form(name);
    if (!form)
        return false;
    const QString tabs = QStringLiteral("SNominalRecord");
    // The form may carry its tabs as either class; with neither, the tab is left alone.
    if (auto *t = form->findChild<QTabWidget *>(tabs))
        t->setCurrentIndex(0);
    else if (auto *b = form->findChild<QTabBar *>(tabs))
        b->setCurrentIndex(0);
    showRegisteredForm(name);
    return true;
}

} // namespace tarvik::core::inline ui
