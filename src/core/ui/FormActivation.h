#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace tarvik::core::inline ui {

// A form's activation: `activate` runs when the form is opened (its first showing after it was
// created or closed) and when its sub-window of the main window becomes the active one again
// after another form's. Showing the form again without either (its sub-window maximised or
// restored) runs nothing, so what the user typed stays.
//
//     new FormActivation(this, [this] { Form_Activate(); });
class FormActivation : public QObject {
    Q_OBJECT
public:
    FormActivation(QWidget *form, std::function<void()> activate);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchArea();
    void subWindowActivated(QMdiSubWindow *window);
    QMdiSubWindow *ownSubWindow() const;

    QWidget *form_;
    std::function<void()> activate_;
    bool closed_ = true;
    bool closing_ = false;
    QPointer<QMdiArea> area_;
    QPointer<QMdiSubWindow> lastActive_;
};

} // namespace tarvik::core::inline ui
