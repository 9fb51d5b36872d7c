/*
 * Shows the current company database and offers two ways on: Browse closes the dialog and runs the
 * stored restart function, Cancel closes it and ends the program. The restart function is shared
 * by all instances and has to be set beforehand, or Browse just closes the dialog.
 */
#include "core/forms/frmDbPath.h"

#include "core/forms/Shutdown.h"
#include "core/session/RunTimeState.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvik::core::forms {

namespace {
std::function<void()> &restartHook() {
    static std::function<void()> restart;
    return restart;
}
} // namespace

void frmDbPath::setRestart(std::function<void()> restart) {
    restartHook() = std::move(restart);
}

frmDbPath::frmDbPath(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDbPath"));
    setWindowTitle(QStringLiteral("Select Path"));
    auto *layout = new QVBoxLayout(this);
    labchPath = new QLabel(this);
    labchPath->setObjectName(QStringLiteral("labchPath"));
    layout->addWidget(labchPath);
    auto *buttons = new QHBoxLayout;
    cmdBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(cmdBrowse);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDbPath::cancel);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        // Closed first, so the dialog is already gone when start-up begins again.
        accept();
        if (restartHook())
            restartHook()();
    });
}

void frmDbPath::showEvent(QShowEvent *event) {
    // Filled at each showing, so a path changed since construction still appears.
    labchPath->setText(rt().vsCompanyDatabase);
    QDialog::showEvent(event);
    // Focus goes to the dialog itself instead of a button.
    setFocus();
}

void frmDbPath::cancel() {
    // Ending the program belongs to this function; a plain reject only closes the dialog.
    reject();
    shutDownProgram(Shutdown::Immediate);
}

void frmDbPath::keyPressEvent(QKeyEvent *event) {
    // Esc acts when it is released, not through the dialog's own reject.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void frmDbPath::keyReleaseEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

} // namespace tarvik::core::forms
