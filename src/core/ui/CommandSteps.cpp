/*
 * Lets a command set up a form step by step without stopping when a control is missing. Each step
 * on a control goes through namedControl, which turns the ReturnFailed of callerControl into
 * nullptr; the step then does nothing, or gives back an empty text or false. callMember catches
 * the same exception from invokeMember, and refreshOpenList reuses it once FormRegistry has the
 * list loaded.
 */
#include "core/ui/CommandSteps.h"

#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormRegistry.h"
#include "platform/Log.h"

#include <QTabWidget>
#include <QWidget>

namespace tarvik::core::inline ui {

QWidget *namedControl(QWidget *form, const QString &name) {
    if (!form)
        return nullptr;
    // callerControl looks among the form's descendants, so the form's own name is answered here;
    // showControl or focusControl can then act on the window itself.
    if (form->objectName() == name)
        return form;
    try {
        return callerControl(*form, name);
    } catch (const ReturnFailed &) {
        return nullptr;
    }
}

QString readText(QWidget *form, const QString &control) {
    QWidget *w = namedControl(form, control);
    if (!w)
        return {};
    try {
        return controlText(w);
    } catch (const ReturnFailed &) {
        // The same property writeText falls back to, so a text stored there on such a control
        // reads back.
        return w->property("Text").toString();
    }
}

void writeText(QWidget *form, const QString &control, const QString &text) {
    QWidget *w = namedControl(form, control);
    if (!w)
        return;
    try {
        setControlText(w, text);
    } catch (const ReturnFailed &) {
        w->setProperty("Text", text);
    }
}

void showControl(QWidget *form, const QString &control, bool visible) {
    if (QWidget *w = namedControl(form, control))
        w->setVisible(visible);
}

void focusControl(QWidget *form, const QString &control) {
    if (QWidget *w = namedControl(form, control); w && w->isEnabled())
        w->setFocus();
}

void selectTab(QWidget *form, const QString &tabs, int index) {
    if (auto *t = qobject_cast<QTabWidget *>(namedControl(form, tabs)))
        t->setCurrentIndex(index);
}

bool tabVisible(QWidget *form, const QString &tabs, int index) {
    auto *t = qobject_cast<QTabWidget *>(namedControl(form, tabs));
    // With three tabs, index 3 gives false before the tab is asked for.
    return t && index < t->count() && t->isTabVisible(index);
}

void refreshOpenList(const QString &form, const QString &member) {
    if (QWidget *list = FormRegistry::instance().loadedForm(form))
        callMember(list, member);
}

void callMember(QWidget *form, const QString &member, const QVariantList &args) {
    if (!form)
        return;
    try {
        invokeMember(form, member, args);
    } catch (const ReturnFailed &e) {
        qCInfo(platform::logUi) << "command step skipped:" << e.what();
    }
}

void postKey(QWidget *form, int key) {
    postKeyTo(form, key);
}

} // namespace tarvik::core::ui
