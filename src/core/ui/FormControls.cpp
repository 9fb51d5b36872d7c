/*
 * Switches a form's named widgets on or off, either one by its name or the input controls all
 * together. Both ways start from the same list of named descendants; only the whole-form way then
 * puts each widget to the test that spares buttons, labels, containers and grids.
 */
#include "core/ui/FormControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBox>

namespace tarvik::core::inline ui {

namespace {

// Kinds that a whole-form switch leaves alone. Containers stay enabled so that a control
// enabled again inside one is usable.
bool isLeftAlone(const QWidget *w) {
    if (w->objectName() == QLatin1String("txtFolderSearch"))
        return true;
    // Check boxes and radio buttons are QAbstractButton too, but they hold input, so they are
    // switched with the rest.
    if (qobject_cast<const QAbstractButton *>(w))
        return !qobject_cast<const QCheckBox *>(w) && !qobject_cast<const QRadioButton *>(w);
    if (qobject_cast<const QLabel *>(w) || qobject_cast<const QGroupBox *>(w) ||
        qobject_cast<const QTabWidget *>(w) || qobject_cast<const QTabBar *>(w) ||
        qobject_cast<const QStackedWidget *>(w) || qobject_cast<const QToolBox *>(w) ||
        qobject_cast<const QTableView *>(w) || qobject_cast<const QDialog *>(w) ||
        qobject_cast<const QScrollArea *>(w) || qobject_cast<const QSplitter *>(w))
        return true;
    // Plain frames (also lines and shapes) and plain container widgets.
    const QMetaObject *meta = w->metaObject();
    // Compared for the exact class, since every widget is a QWidget and a cast would spare the
    // edit boxes as well.
    return meta == &QFrame::staticMetaObject || meta == &QWidget::staticMetaObject;
}

} // namespace

QList<QWidget *> formControls(QWidget *form) {
    QList<QWidget *> out;
    if (!form)
        return out;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            out << w;
    }
    return out;
}

void SetControlsEnabled(QWidget *form, bool enabled, const QString &controlName) {
    const QList<QWidget *> controls = formControls(form);
    if (!controlName.isEmpty()) {
        // The sparing test is not asked here, so a button or label can be switched by name; case
        // counts.
        for (QWidget *w : controls)
            if (w->objectName() == controlName) {
                w->setEnabled(enabled);
                return;
            }
        // A name no control bears changes nothing; it must not fall through to the whole-form
        // switch.
        return;
    }
    for (QWidget *w : controls)
        if (!isLeftAlone(w))
            w->setEnabled(enabled);
}

} // namespace tarvik::core::inline ui
