#include "core/ui/FormActivation.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace tarvik::core::inline ui {

FormActivation::FormActivation(QWidget *form, std::function<void()> activate)
    : QObject(form), form_(form), activate_(std::move(activate)) {
    form->installEventFilter(this);
}

QMdiSubWindow *FormActivation::ownSubWindow() const {
    return qobject_cast<QMdiSubWindow *>(form_->parentWidget());
}

bool FormActivation::eventFilter(QObject *watched, QEvent *event) {
    if (watched != form_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Close:
        // Only a close that goes through hides the form before control comes back.
        closing_ = true;
        QTimer::singleShot(0, this, [this] { closing_ = false; });
        break;
    case QEvent::Hide:
        if (closing_)
            closed_ = true;
        break;
    case QEvent::ParentChange:
        // Let go by its sub-window: the form was put away and is opened anew.
        if (!form_->parentWidget())
            closed_ = true;
        break;
    case QEvent::Show:
        if (closed_) {
            closed_ = false;
            watchArea();
            lastActive_ = ownSubWindow();
            activate_();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FormActivation::watchArea() {
    QMdiSubWindow *sub = ownSubWindow();
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area || area == area_)
        return;
    if (area_)
        disconnect(area_, nullptr, this, nullptr);
    area_ = area;
    connect(area, &QMdiArea::subWindowActivated, this, &FormActivation::subWindowActivated);
}

void FormActivation::subWindowActivated(QMdiSubWindow *window) {
    // Losing the main window's focus to a dialog activates no other form.
    if (!window)
        return;
    const bool broughtBack = window == ownSubWindow() && lastActive_ && lastActive_ != window;
    lastActive_ = window;
    if (broughtBack && !closed_ && form_->isVisible())
        activate_();
}

} // namespace tarvik::core::inline ui
