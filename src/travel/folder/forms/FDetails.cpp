/*
 * Keeps one name-to-factory map for the whole program, builds the dialog's frames from it once in
 * the constructor and then swaps between them by visibility, so a frame must be registered before
 * the dialog is loaded.
 */
#include "travel/folder/forms/FDetails.h"

#include "core/ui/FormRegistry.h"

#include <QTimer>
#include <QVBoxLayout>
#include <map>

namespace tarvik::travel::folder::forms {

namespace {

std::map<QString, FDetails::FrameFactory> &frameFactories() {
    static std::map<QString, FDetails::FrameFactory> factories;
    return factories;
}

} // namespace

void FDetails::registerDetailsFrame(const QString &name, FrameFactory factory) {
    frameFactories()[name] = std::move(factory);
}

FDetails::FDetails(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FDetails"));
    setWindowTitle(QStringLiteral("Hotel Details"));
    auto *layout = new QVBoxLayout(this);
    for (const auto &[name, factory] : frameFactories()) {
        QWidget *f = factory(*this);
        // A factory may return null: the name then stays out of frames_, and showFrame answers
        // Rejected for it without opening anything.
        if (!f)
            continue;
        f->setObjectName(name);
        f->hide();
        layout->addWidget(f);
        frames_.insert(name, f);
    }
}

FDetails *FDetails::loaded() {
    return qobject_cast<FDetails *>(
        core::FormRegistry::instance().form(QStringLiteral("FDetails")));
}

int FDetails::showFrame(const QString &name) {
    QWidget *shown = frame(name);
    if (!shown)
        return QDialog::Rejected;
    // The other frames are hidden before adjustSize, because a layout leaves hidden widgets out of
    // its size.
    for (QWidget *f : std::as_const(frames_))
        f->setVisible(f == shown);
    shown->raise();
    adjustSize();
    PositionMe();
    return exec();
}

void FDetails::unload() {
    done(QDialog::Accepted);
    // Deleted once the button that asked for it has returned.
    QTimer::singleShot(
        0, [] { core::FormRegistry::instance().unloadForm(QStringLiteral("FDetails")); });
}

} // namespace tarvik::travel::folder::forms
