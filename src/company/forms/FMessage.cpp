/*
 * Edits the texts of program messages, which are found by ID and language. A change of ID loads
 * the whole entry through numberChanged, while a change of language, or Enter in the type box,
 * goes through reloadText and refreshes part of it. Both also read copy_, which BtnSave_Click
 * hands to saveUnchanged along with the edit, so a load has to come before a save. The loading_
 * flag keeps the language handler quiet while code, not the user, changes that combo box.
 */
#include "company/forms/FMessage.h"

#include "company/MessageSettings.h"
#include "company/UserAccounts.h"
#include "company/forms/AdminRecordForm.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "lookup/FInvSubList.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::company::forms {

using core::rt;
using platform::Messages;

namespace {
// The object name is needed later: BtnSave_Click finds the box to focus by the field name in a
// refusal.
QLineEdit *messageBox(QWidget *parent, const char *name) {
    auto *b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

FMessage::FMessage(QWidget *parent) : QWidget(parent) {
    nameWindow(this, QStringLiteral("FMessage"), QStringLiteral("Message Settings"));

    sstMessage = new QTabWidget(this);
    sstMessage->setObjectName(QStringLiteral("sstMessage"));
    auto *page = new QWidget;
    sstMessage->addTab(page, QStringLiteral("Message"));
    txtMsgID = messageBox(page, "txtMsgID");
    BtnID = new QPushButton(QStringLiteral("..."), page);
    BtnID->setObjectName(QStringLiteral("BtnID"));
    BtnID->setAutoDefault(false);
    CmbLanguage = new QComboBox(page);
    CmbLanguage->setObjectName(QStringLiteral("CmbLanguage"));
    txtDescription = messageBox(page, "txtDescription");
    txtDisplay = messageBox(page, "txtDisplay");
    txtHelp = messageBox(page, "txtHelp");
    CmbMsgType = new QComboBox(page);
    CmbMsgType->setObjectName(QStringLiteral("CmbMsgType"));
    CmbMsgType->setEditable(true);
    // The type can be typed freely, and this keeps typed text from being added to the four
    // choices.
    CmbMsgType->setInsertPolicy(QComboBox::NoInsert);
    CmbMsgType->addItems({QStringLiteral("Information"), QStringLiteral("Exclamation"),
                          QStringLiteral("Critical"), QStringLiteral("Question")});
    labMessage = new QLabel(QStringLiteral("System Message"), page);
    labMessage->setObjectName(QStringLiteral("labMessage"));
    labMessage->hide();

    auto *id = new QHBoxLayout;
    id->addWidget(txtMsgID, 1);
    id->addWidget(BtnID);
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral(" ID"), id);
    form->addRow(QStringLiteral("Language"), CmbLanguage);
    form->addRow(QStringLiteral("Description"), txtDescription);
    form->addRow(QStringLiteral("Display"), txtDisplay);
    form->addRow(QStringLiteral("Help Id"), txtHelp);
    form->addRow(QStringLiteral("Message Type"), CmbMsgType);
    form->addRow(QString(), labMessage);

    BtnSave = new QPushButton(QStringLiteral("&Save"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstMessage, 1);
    layout->addLayout(buttons);

    connect(BtnID, &QPushButton::clicked, this, &FMessage::BtnID_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FMessage::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FMessage::BtnCancel_Click);
    // textChanged also fires when code sets the text, so clearing the box resets the form too. It
    // runs on each keystroke: typing 120 looks up 1, then 12, then 120.
    connect(txtMsgID, &QLineEdit::textChanged, this, [this] { numberChanged(); });
    connect(CmbLanguage, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_)
            reloadText(false);
    });
    // A shortcut on the window, so Escape acts as Cancel whichever field has the focus.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &FMessage::BtnCancel_Click);
    // Covers the children that exist now, including the line edit inside the editable type box. A
    // widget added after this loop would not get the Enter handling.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    sstMessage->setCurrentIndex(0);
    // ClearText switches editing_ off, so the flag is set after it. Loading the languages comes
    // last because it ends in a reload that uses the finished controls.
    ClearText();
    core::SetControlsEnabled(this, true, QString());
    editing_ = true;
    loadLanguages();
}

// If the languages cannot be read or there are none, the combo box is left as it is and nothing is
// reloaded.
void FMessage::loadLanguages() {
    QStringList names;
    if (!core::runGuarded(this, [&] { names = catalogueLanguages(rt().voConSystem); }) ||
        names.isEmpty())
        return;
    // Clearing and filling change the current index, and each change would start a reload without
    // this flag.
    loading_ = true;
    CmbLanguage->clear();
    CmbLanguage->addItems(names);
    loading_ = false;
    // Filling an empty combo box has already selected its first row, so this raises no signal and
    // the reload is called directly.
    CmbLanguage->setCurrentIndex(0);
    reloadText(false);
}

// Emptying the ID box runs numberChanged, which resets the label and the type box. The copy is
// dropped so that a later save is not compared with an entry no longer shown.
void FMessage::ClearText() {
    core::ClearAllTextBoxes(this);
    editing_ = false;
    copy_ = {};
}

// The label, the lock on the type box and the copy are reset before the ID is looked at, so an ID
// that reads as 0 leaves nothing behind from the previous message.
void FMessage::numberChanged() {
    labMessage->hide();
    CmbMsgType->setEnabled(true);
    copy_ = {};
    const qint64 id = typedId(txtMsgID->text());
    if (id == 0)
        return;
    std::optional<CatalogueText> text;
    if (!core::runGuarded(this, [&] {
            // The copy is read before the text. If someone changes the entry between the two
            // reads, the copy is older than what is shown, not newer.
            copy_ = catalogueCopy(rt().voConSystem, id);
            text = readCatalogueText(rt().voConSystem, id);
        }))
        return;
    // No entry for this ID: the texts are emptied, but the language and type stay as chosen, ready
    // for a new message.
    if (!text) {
        txtDescription->clear();
        txtDisplay->clear();
        txtHelp->clear();
        return;
    }
    txtDescription->setText(text->description);
    // The flag stops the language handler from reading the same entry a second time.
    loading_ = true;
    CmbLanguage->setCurrentText(text->languageName);
    loading_ = false;
    txtDisplay->setText(text->display);
    txtHelp->setText(text->helpId);
    CmbMsgType->setCurrentText(text->msgType);
    // A system message shows its label and has its type locked; the next change of ID unlocks it.
    if (text->systemMessage) {
        labMessage->show();
        CmbMsgType->setEnabled(false);
    }
}

// With withType false, the chosen language picks the entry and the type is taken from it. With
// true, the type also takes part in the search and the language is taken from the result.
void FMessage::reloadText(bool withType) {
    const qint64 id = typedId(txtMsgID->text());
    std::optional<CatalogueText> text;
    if (!core::runGuarded(this, [&] {
            copy_ = catalogueCopy(rt().voConSystem, id, CmbLanguage->currentText());
            text = readCatalogueText(rt().voConSystem, id, CmbLanguage->currentText(),
                                     withType ? CmbMsgType->currentText() : QString());
        }))
        return;
    // No text in this language: display and help are emptied, while the description stays.
    if (!text) {
        txtDisplay->clear();
        txtHelp->clear();
        return;
    }
    txtDisplay->setText(text->display);
    txtHelp->setText(text->helpId);
    if (!withType) {
        CmbMsgType->setCurrentText(text->msgType);
        return;
    }
    loading_ = true;
    CmbLanguage->setCurrentText(text->languageName);
    loading_ = false;
}

void FMessage::BtnID_Click() {
    auto *list = lookup::invSubList();
    if (!list)
        return;
    // Lists the English entries with the first 50 characters of their text, so a message is picked
    // by its English wording whatever language is selected.
    list->Fill_InvList(
        lookup::LookupQuery(QStringLiteral("SELECT ID, SUBSTR(DISPLAY, 1, 50), ID, ID FROM "
                                           "QMES100 WHERE LID = 'EN' ORDER BY ID")),
        padded(QStringLiteral("<ID"), 20) + u'|' + padded(QStringLiteral("<Message"), 80) + u'|',
        3255, 5625, txtMsgID->y() + 4500, txtMsgID->x() + 3350, objectName(),
        QStringLiteral("SelectMessage"));
    if (list->gridRows() > 2)
        list->exec();
}

void FMessage::BtnSave_Click() {
    if (!txtMsgID->isEnabled())
        return;
    // The six values are all strings matched by position, so a swapped pair would still compile
    // and would save text in the wrong field.
    const CatalogueEdit edit{txtMsgID->text(),       CmbLanguage->currentText(),
                             txtDescription->text(), txtDisplay->text(),
                             txtHelp->text(),        CmbMsgType->currentText()};
    // A refusal shows its message, moves to the named box if there is one, and keeps what was
    // typed.
    if (const auto refusal = checkCatalogueEdit(edit)) {
        Messages::inform(refusal->message, refusal->title, this);
        if (auto *box = findChild<QWidget *>(refusal->field))
            box->setFocus();
        return;
    }
    // On failure the form stays filled, so the user can correct it or try again. It is cleared
    // after a successful save.
    if (!core::runGuarded(this, [&] {
            platform::saveUnchanged(rt().voConSystem, copy_, [&] {
                saveCatalogueText(rt().voConSystem, edit, rt().viUID, QDate::currentDate());
            });
        }))
        return;
    Messages::inform(QStringLiteral("Saved Successfully"), core::familyTitle(), this);
    ClearText();
    core::SetControlsEnabled(this, true, QString());
    labMessage->hide();
    txtMsgID->setFocus();
}

// Works in stages. On a newly opened form the first Cancel just switches editing_ off and the
// second asks before closing; with the ID box disabled it closes at once.
void FMessage::BtnCancel_Click() {
    if (!txtMsgID->isEnabled()) {
        close();
        return;
    }
    if (editing_) {
        editing_ = false;
        return;
    }
    if (Messages::yes(QStringLiteral("Are you sure you want to Exit this Form"),
                      core::familyTitle(), this))
        close();
}

bool FMessage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on a button is left to the button. In the other fields it is handled here and goes
        // no further.
        if (enter && !qobject_cast<QPushButton *>(watched)) {
            // The focus may be on the combo box or on the line edit inside it, so both are tested.
            if (watched == CmbMsgType || watched == CmbMsgType->lineEdit()) {
                reloadText(true);
                return true;
            }
            if (watched == txtHelp) {
                // For a system message the type box is disabled, so the focus stays in the help
                // box.
                if (CmbMsgType->isEnabled())
                    CmbMsgType->setFocus();
                return true;
            }
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::company::forms
