/*
 * Edits card types one at a time, either a new one or one loaded by its number. ClearText() puts
 * the dialog into the new state, txtCardId_Enter() moves it to the loaded state, and a successful
 * save or a first Cancel brings it back. edit_, loaded_, cardId_ and copy_ describe that state
 * together and have to change together. Keys pass through eventFilter(), which makes Enter load a
 * typed number and then step to the next control.
 */
#include "accounts/cashbank/forms/FCard.h"

#include "accounts/cashbank/CardMasters.h"
#include "accounts/cashbank/forms/FormWidgets.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/UserRights.h"
#include "platform/Messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

FCard::FCard(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FCard"));
    setWindowTitle(QStringLiteral("Card Details"));
    txtCardId = named<QLineEdit>(this, "txtCardId");
    txtCardDesp = named<QLineEdit>(this, "txtCardDesp");
    txtCardDesp->setMaxLength(100);
    BtnSave = button(this, "BtnSave", QStringLiteral("&Save"));
    BtnCancel = button(this, "BtnCancel", QStringLiteral("&Cancel"));

    auto *grid = new QGridLayout;
    grid->addWidget(label(this, "lblCardId", QStringLiteral(" Card Id")), 0, 0);
    grid->addWidget(txtCardId, 0, 1);
    grid->addWidget(label(this, "lblCardDesp", QStringLiteral(" Card Desp.")), 1, 0);
    grid->addWidget(txtCardDesp, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(BtnSave, &QPushButton::clicked, this, &FCard::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FCard::BtnCancel_Click);
    // Only the children are watched, not the dialog itself, so this has to follow their creation.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    ClearText();
}

// Drops any loaded type and its stored copy, then asks the database for the next free number. That
// number is only a display value for a new type; the save doesn't use it.
void FCard::ClearText() {
    txtCardId->clear();
    txtCardDesp->clear();
    edit_ = loaded_ = false;
    copy_ = {};
    cardId_ = nextCardTypeId(rt().voConData);
    txtCardId->setText(QString::number(cardId_));
}

void FCard::txtCardId_Enter() {
    const qint64 id = cellNumber(txtCardId->text());
    if (id == 0)
        return;
    // Taken before the type is read, so the copy is never newer than the text the user sees. In
    // the other order a change made between the two reads would already be in the copy but not on
    // the screen.
    platform::StoredCopy copy = cardTypeCopy(rt().voConData, id);
    const auto type = findCardType(rt().voConData, id);
    if (!type)
        return; // the number kept is still the next free one
    // ClearText() resets the copy, the flags and the number, so it must run before they are set.
    // That is why the copy waits in a local variable.
    ClearText();
    copy_ = std::move(copy);
    edit_ = loaded_ = true;
    cardId_ = type->cardId;
    txtCardId->setText(QString::number(type->cardId));
    txtCardDesp->setText(type->description);
}

void FCard::BtnSave_Click() {
    if (!core::CheckUserRights(QStringLiteral("05.07.02.01")))
        return;
    // Zero marks a new type. If the box shows 7 but nothing was loaded, the id passed on is 0 and
    // not 7.
    const CardType type{edit_ ? cardId_ : 0, txtCardDesp->text()};
    if (const auto refusal = checkCardType(type)) {
        Messages::inform(refusal->message, refusal->title, this);
        txtCardDesp->setFocus();
        return;
    }
    try {
        // Only an edit writes over the type loaded; a new one takes the next free number.
        platform::StoredCopy none;
        platform::saveUnchanged(rt().voConData, edit_ ? copy_ : none,
                                [&] { saveCardType(rt().voConData, type); });
    } catch (const platform::UserError &error) {
        // The boxes and the loaded state stay as they are after a refusal, so the user can correct
        // the text and save again.
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical, this);
        return;
    }
    ClearText();
    txtCardId->setFocus();
}

void FCard::BtnCancel_Click() {
    // The first Cancel only drops a loaded type; with nothing loaded, Cancel asks whether to
    // leave. Escape takes the same path.
    if (loaded_) {
        ClearText();
        txtCardId->setFocus();
        return;
    }
    if (Messages::yes(QStringLiteral("Do you want to Exit this Form?"), core::familyTitle(), this))
        reject();
}

bool FCard::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        if (key->key() == Qt::Key_Escape || (alt && key->key() == Qt::Key_C)) {
            BtnCancel_Click();
            return true;
        }
        if (alt && key->key() == Qt::Key_S) {
            BtnSave_Click();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The type is loaded before the focus moves on, so the description box is already
            // filled when the cursor arrives.
            if (watched == txtCardId)
                txtCardId_Enter();
            // On the two buttons Enter isn't swallowed, so it can still press them.
            if (watched != BtnSave && watched != BtnCancel) {
                focusNextChild(); // Enter acts as Tab
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvik::accounts::cashbank::forms
