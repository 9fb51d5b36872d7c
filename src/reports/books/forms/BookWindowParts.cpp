#include "reports/books/forms/BookWindowParts.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"

#include <QFrame>
#include <QLabel>

namespace tarvik::reports::books::forms {

void nameWindow(QWidget *window, const QString &name, const QString &caption) {
    window->setObjectName(name);
    window->setWindowTitle(caption);
    if (core::rt().mainWindow && core::rt().mainWindow->widget())
        window->setWindowIcon(core::rt().mainWindow->widget()->windowIcon());
}

QFrame *frameShape(QWidget *window) {
    auto *shp = core::namedChild<QFrame>(window, QStringLiteral("shp"));
    shp->setFrameShape(QFrame::Box);
    return shp;
}

QLabel *headingLabel(QWidget *window, const QString &name, const QString &text) {
    auto *label = core::namedChild<QLabel>(window, name, text);
    QFont head = label->font();
    head.setBold(true);
    head.setPointSize(head.pointSize() + 4);
    label->setFont(head);
    return label;
}

} // namespace tarvik::reports::books::forms
