// The passenger grid's editors over GrdPass: the title and type lists, the service flag box and
// the profile pick. The moves and links are the window's (FolderWindowPassengers.cpp); this file
// hands it the keys before the grid binding sees them.
#include "travel/folder/forms/FFolder.h"

#include "core/forms/GridBinding.h"
#include "core/session/CompanionPrograms.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace tarvik::travel::folder::forms {

namespace {

bool isPassengerMoveKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Left ||
           key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

int qtKeyOf(int vbKeyCode) {
    switch (vbKeyCode) {
    case 13:
        return Qt::Key_Return;
    case 37:
        return Qt::Key_Left;
    case 38:
        return Qt::Key_Up;
    case 39:
        return Qt::Key_Right;
    case 40:
        return Qt::Key_Down;
    default:
        return 0;
    }
}

// Installed after the grid binding's filter, so it sees the editors' keys first: the passenger
// grid moves by its own table, not the binding's.
class PassengerKeys : public QObject {
public:
    PassengerKeys(FFolder &folder) : QObject(&folder), folder_(folder) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        FolderWindow &w = folder_.window();
        if (event->type() == QEvent::MouseButtonDblClick && watched == folder_.txtGridPass()) {
            QTimer::singleShot(0, &folder_, [this] { folder_.openProfile(); });
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool combo = watched == folder_.cmbTitle || watched == folder_.cmbType;
        if (isPassengerMoveKey(key->key())) {
            if (combo)
                return key->key() != Qt::Key_Up && key->key() != Qt::Key_Down &&
                       w.cmbPass_KeyDown(key->key());
            if (w.txtGridPass_KeyDown(key->key()))
                return true;
            // Not a move here: the editor's own handling (the caret), without the binding's.
            return static_cast<QObject *>(watched)->event(event);
        }
        const QString typed = key->text();
        // Control keys (Esc, Ctrl+A) are the editor's, not typed characters.
        if (watched == folder_.txtGridPass() && !typed.isEmpty() && typed.at(0).isPrint() &&
            typed.at(0).unicode() < 128 && w.txtGridPass_KeyPress(typed.at(0).unicode()) == 0)
            return true;
        return false;
    }

private:
    FFolder &folder_;
};

} // namespace

QLineEdit *FFolder::txtGridPass() const {
    return GrdPass ? GrdPass->findChild<QLineEdit *>(QStringLiteral("txtGridPass")) : nullptr;
}

void FFolder::bindPassengerEditors() {
    core::forms::GridBinding *b = binding(FolderGrid::GrdPass);
    cmbTitle = core::namedChild<QComboBox>(GrdPass, QStringLiteral("cmbTitle"));
    cmbType = core::namedChild<QComboBox>(GrdPass, QStringLiteral("cmbType"));
    chkGrid = core::namedChild<QCheckBox>(GrdPass, QStringLiteral("chkGrid"));
    BtnHPass =
        core::namedChild<QPushButton>(GrdPass, QStringLiteral("BtnHPass"), QStringLiteral("..."));
    for (QWidget *editor : std::initializer_list<QWidget *>{cmbTitle, cmbType, chkGrid})
        editor->setProperty("gridEditor", true);
    b->SetColumnCombo(cmbTitle, {passCol::Title});
    b->SetColumnCombo(cmbType, {passCol::Type});
    b->SetCheckBox(chkGrid);
    // The profile pick beside the editor; the profile window hides it after its pick.
    b->SetPickerButton(BtnHPass);
    auto *keys = new PassengerKeys(*this);
    relay(keys);
    for (QWidget *editor :
         std::initializer_list<QWidget *>{txtGridPass(), cmbTitle, cmbType, chkGrid})
        editor->installEventFilter(keys);
    model_->GrdPass.WhenPick = [this](core::GridPicker, int, int, bool &handled) {
        handled = true;
        openLookup(model_->passengerProfileLookup());
        // The pick (or none) is committed and the cursor moves on.
        if (QLineEdit *editor = txtGridPass();
            editor && editor->isVisible() && editor->isEnabled()) {
            editor->setFocus();
            model_->txtGridPass_KeyDown(Qt::Key_Return);
        }
    };
    // The profile button takes the focus once the binding has placed the editor.
    connect(model_.get(), &FolderWindow::focusRequested, this, [this](const QString &control) {
        if (control == QLatin1String("BtnHPass"))
            QTimer::singleShot(0, this, [this] {
                if (BtnHPass->isVisible() && BtnHPass->isEnabled())
                    BtnHPass->setFocus();
            });
    });
}

void FFolder::openProfile() {
    const qint64 profile = model_->txtGridPass_DblClick();
    if (profile == 0)
        return;
    if (core::rt().vbExtPassengerProfile) {
        core::LaunchPassengerProfileApp(profile);
        return;
    }
    auto &forms = core::FormRegistry::instance();
    if (!forms.isRegistered(QStringLiteral("FPassenger")))
        return;
    QWidget *form = forms.form(QStringLiteral("FPassenger"));
    core::writeText(form, QStringLiteral("txtID"), QString::number(profile));
    core::callMember(form, QStringLiteral("txtid_KeyDown"), {13, 0});
    core::showRegisteredForm(QStringLiteral("FPassenger"), true);
}

void FFolder::txtGridPass_KeyDown(int KeyCode, int Shift) {
    if (Shift == 0 && qtKeyOf(KeyCode) != 0)
        model_->txtGridPass_KeyDown(qtKeyOf(KeyCode));
}

void FFolder::GrdPass_EnterCell() {
    binding(FolderGrid::GrdPass)->EnterCell();
}

void FFolder::GrdPass_LeaveCell() {
    binding(FolderGrid::GrdPass)->LeaveCell();
}

} // namespace tarvik::travel::folder::forms
