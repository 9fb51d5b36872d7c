#pragma once

#include <QString>
#include <QVariantList>

class QWidget;

namespace tarvik::core::inline ui {

// The steps a command takes on a form it opened, reaching a given control or member by name
// through the caller-keyed return helpers (CallerKeyedReturn.h), but leniently: a step on a
// control or member the form lacks (a form not built to its full design yet, or none at all) is
// skipped and written to the ui log, so a command never fails half-way on one.

QWidget *namedControl(QWidget *form, const QString &name);
QString readText(QWidget *form, const QString &control);
// Text of a text box, label, combo box or button; another control takes the property "Text".
void writeText(QWidget *form, const QString &control, const QString &text);
void showControl(QWidget *form, const QString &control, bool visible);
// Focus moves only to an enabled control.
void focusControl(QWidget *form, const QString &control);
void selectTab(QWidget *form, const QString &tabs, int index);
bool tabVisible(QWidget *form, const QString &tabs, int index);
void callMember(QWidget *form, const QString &member, const QVariantList &args = {});
// A list window that is open lists its rows again at once, so a record saved in another window
// shows there; nothing when it is not loaded.
void refreshOpenList(const QString &form, const QString &member = QStringLiteral("ShowListView"));
// A key pressed and released on the form's focused control.
void postKey(QWidget *form, int key);

} // namespace tarvik::core::ui
