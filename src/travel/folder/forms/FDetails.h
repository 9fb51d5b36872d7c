#pragma once

#include <QDialog>
#include <QHash>
#include <functional>

namespace tarvik::travel::folder::forms {

// The details dialog of the folder: one dialog that shows one of its frames per opening (the
// folder's options, a refund date, a void or memo of the supplier bills ...). Each subsystem
// registers its frames from its own files; every registered frame is built, hidden, with the
// dialog, so the return rows find their controls by name.
//
//     FDetails::registerDetailsFrame("FrmHistory", [](FDetails &d) { return new QFrame(&d); });
//     auto *d = FDetails::loaded();
//     d->showFrame("FrmHistory"); // modal
class FDetails : public QDialog {
    Q_OBJECT
public:
    // Builds the frame as a child of the dialog; the dialog names it `name`.
    using FrameFactory = std::function<QWidget *(FDetails &details)>;
    static void registerDetailsFrame(const QString &name, FrameFactory factory);

    explicit FDetails(QWidget *parent = nullptr);

    // The registry's dialog, loaded when needed.
    static FDetails *loaded();
    QWidget *frame(const QString &name) const { return frames_.value(name); }
    // Shows that frame alone, in front, and runs the dialog modally.
    int showFrame(const QString &name);
    // Closes the dialog and lets it go, as the frames' OK and Cancel buttons do.
    void unload();
    // Places and sizes the dialog for the frame shown (FItemDialog.cpp); run at each showing.
    Q_INVOKABLE void PositionMe();

private:
    QHash<QString, QWidget *> frames_;
};

} // namespace tarvik::travel::folder::forms
