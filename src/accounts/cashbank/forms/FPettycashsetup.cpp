/*
 * Edits one petty cash box at a time: a typed code loads the stored box into the widgets, and Save
 * gathers them into a PettyCashBox that is checked before it is written. Account and user are held
 * twice, as readable text and as an id in the line edit's Tag property. The members shown_,
 * existing_ and copy_ change together in ClearText and SelectDetails, and decide whether a save
 * counts as a change or a new box. An event filter on the form and its children turns Enter into
 * Tab, sends Escape and Alt+C to Cancel and guards the limit.
 */
#include "accounts/cashbank/forms/FPettycashsetup.h"

#include "accounts/cashbank/PettyCashBoxes.h"
#include "accounts/cashbank/forms/FormWidgets.h"
#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

// A box without a Tag gives an empty string, which toLongLong() in the callers turns into 0, so 0
// stands for no account chosen.
QString tagOf(const QLineEdit *box) {
    return box->property("Tag").toString();
}

QString fixed2(const QString &text) {
    return cellAmount(text).toString(2);
}

} // namespace

FPettycashsetup::FPettycashsetup(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FPettycashsetup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Petty Cash Setup"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    TxtPID = named<QLineEdit>(this, "TxtPID");
    TxtPID->setMaxLength(20);
    BtnPettycashPID = button(this, "BtnPettycashPID", QStringLiteral("..."));
    TxtPettycash = named<QLineEdit>(this, "TxtPettycash");
    TxtPettycash->setMaxLength(100);
    BtnPettycash = button(this, "BtnPettycash", QStringLiteral("..."));
    TxtNACCODE = named<QLineEdit>(this, "TxtNACCODE");
    TxtNACCODE->setReadOnly(true); // only an account chosen from the list sets its Tag
    BtnNACCODE = button(this, "BtnNACCODE", QStringLiteral("..."));
    TxtPLimit = named<QLineEdit>(this, "TxtPLimit");
    TxtUID = named<QLineEdit>(this, "TxtUID");
    BtnUID = button(this, "BtnUID", QStringLiteral("..."));
    ComBlocked = named<QComboBox>(this, "ComBlocked");
    ComBlocked->addItems({QStringLiteral("No"), QStringLiteral("Yes")});
    TxtBalance = named<QLineEdit>(this, "TxtBalance");
    TxtBalance->setReadOnly(true); // the cash in the box is its account's balance
    for (QLineEdit *amount : {TxtPLimit, TxtBalance})
        amount->setAlignment(Qt::AlignRight);
    BtnSave = button(this, "BtnSave", QStringLiteral("&Save"));
    BtnCancel = button(this, "BtnCancel", QStringLiteral("&Cancel"));

    auto *grid = new QGridLayout;
    auto put = [&](int row, const char *caption, QWidget *w, QWidget *pick = nullptr) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        grid->addWidget(w, row, 1);
        if (pick)
            grid->addWidget(pick, row, 2);
    };
    put(0, "Code", TxtPID, BtnPettycashPID);
    put(1, "Petty Cash", TxtPettycash, BtnPettycash);
    put(2, "Account", TxtNACCODE, BtnNACCODE);
    put(3, "Payment Limit", TxtPLimit);
    put(4, "User", TxtUID, BtnUID);
    put(5, "Blocked", ComBlocked);
    put(6, "Balance", TxtBalance);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(BtnSave, &QPushButton::clicked, this, &FPettycashsetup::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FPettycashsetup::BtnCancel_Click);
    connect(BtnPettycashPID, &QPushButton::clicked, this, &FPettycashsetup::pickBox);
    connect(BtnPettycash, &QPushButton::clicked, this, &FPettycashsetup::pickBox);
    connect(BtnNACCODE, &QPushButton::clicked, this, &FPettycashsetup::BtnNACCODE_Click);
    connect(BtnUID, &QPushButton::clicked, this, &FPettycashsetup::BtnUID_Click);
    // Codes are kept in capitals.
    connect(TxtPID, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText() moves the caret to the end, so its place is kept and put back; otherwise
        // typing in the middle of a code would throw the caret out. setText() does not emit
        // textEdited, so this handler does not call itself.
        const int caret = TxtPID->cursorPosition();
        TxtPID->setText(text.toUpper());
        TxtPID->setCursorPosition(caret);
    });
    // An emptied user box leaves the box to every user.
    connect(TxtUID, &QLineEdit::textChanged, this, [this](const QString &text) {
        // BtnSave_Click takes userId from the Tag, so without this the id of the earlier user
        // would be saved beside an empty name.
        if (text.isEmpty())
            TxtUID->setProperty("Tag", QString());
    });

    // Done after the widgets exist, because findChildren() returns what has been created so far. A
    // widget added below this loop would have no filter of its own.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    ClearText();
}

// Brings the form to the state of a new, empty box. Tags have to go with the texts, or the next
// save would carry the ids of the box shown before; the flags and the stored copy go too, so that
// save is treated as a new one.
void FPettycashsetup::ClearText() {
    for (QLineEdit *box : findChildren<QLineEdit *>()) {
        box->clear();
        box->setProperty("Tag", QString());
    }
    ComBlocked->setCurrentIndex(0);
    shown_ = existing_ = false;
    copy_ = {};
}

// Reads the account id from the Tag, not the visible name, so the Tag must be set before this is
// called. Without an account the balance is blank rather than zero.
void FPettycashsetup::ShowBalance() {
    const qint64 account = tagOf(TxtNACCODE).toLongLong();
    TxtBalance->setText(
        account > 0 ? pettyCashBalance(rt().voConData, core::YearContext::fromRunTime(), account)
                          .toString(2)
                    : QString());
}

void FPettycashsetup::SelectDetails(const QString &code) {
    // The copy is read before the values, so if the box is changed between the two reads the copy
    // is the older of them and cannot hide that change from the save.
    platform::StoredCopy copy = pettyCashBoxCopy(rt().voConData, code);
    const auto box =
        cashbank::SelectDetails(rt().voConData, core::YearContext::fromRunTime(), code);
    if (!box) {
        // An unknown code is the start of a new box: the code typed is kept over ClearText(),
        // which empties TxtPID as well, and existing_ stays false.
        const QString typed = TxtPID->text();
        ClearText();
        TxtPID->setText(typed);
        return;
    }
    // Must come before the assignments below, since it resets copy_ and both flags and empties the
    // Tags.
    ClearText();
    copy_ = std::move(copy);
    shown_ = existing_ = true;
    TxtPID->setText(box->pid);
    TxtPettycash->setText(box->name);
    TxtNACCODE->setText(box->accountName);
    TxtNACCODE->setProperty("Tag", QString::number(box->naccode));
    TxtPLimit->setText(box->limit);
    TxtUID->setText(box->userName);
    TxtUID->setProperty("Tag", box->userId);
    // Index 1 is "Yes"; a stored value other than 1 shows as "No", and BtnSave_Click then writes
    // it back as 0.
    ComBlocked->setCurrentIndex(box->blocked == 1 ? 1 : 0);
    TxtBalance->setText(box->balance);
}

void FPettycashsetup::BtnSave_Click() {
    PettyCashBox box;
    box.pid = TxtPID->text();
    box.name = TxtPettycash->text();
    box.accountName = TxtNACCODE->text();
    box.naccode = tagOf(TxtNACCODE).toLongLong();
    box.limit = TxtPLimit->text();
    box.userId = tagOf(TxtUID);
    box.userName = TxtUID->text();
    box.blocked = ComBlocked->currentIndex() == 1 ? 1 : 0;
    box.balance = TxtBalance->text();
    box.existing = existing_;
    if (const auto refusal = checkPettyCashBox(rt().voConData, box)) {
        Messages::inform(refusal->message, refusal->title, this);
        // The refusal names the widget by its object name, so those names must stay as the
        // constructor gives them. A disabled widget cannot take the focus and is passed over.
        if (auto *target = findChild<QWidget *>(refusal->control); target && target->isEnabled())
            target->setFocus();
        return;
    }
    // On a UserError the form keeps its contents, flags and copy, so the user can correct the
    // entry and save again; other exceptions pass on to the caller.
    try {
        // Only a shown box is written over; a new one is checked as new.
        platform::StoredCopy none;
        platform::saveUnchanged(rt().voConData, existing_ ? copy_ : none, [&] {
            savePettyCashBox(rt().voConData, core::YearContext::fromRunTime(), box, rt().viUID,
                             QDate::currentDate());
        });
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical, this);
        return;
    }
    Messages::inform(QStringLiteral("Saved Successfully"), core::familyTitle(), this);
    ClearText();
    TxtPID->setFocus();
}

// Works in two steps: with a saved box loaded the first Cancel clears it, and the next one asks
// about leaving. A new box that is only typed in has shown_ false, so it goes straight to the
// question.
void FPettycashsetup::BtnCancel_Click() {
    if (shown_) {
        ClearText();
        TxtPID->setFocus();
        return;
    }
    if (Messages::yes(QStringLiteral("Do you want to Exit this Form?"), core::familyTitle(), this))
        close();
}

void FPettycashsetup::fillList(QLineEdit *field, const QString &sql, const QString &heading,
                               const QString &key) {
    // The list's position comes from the field's own: a field at x 120, y 100 gives 100 * 15 +
    // 4500 = 6000 and 120 * 15 + 3350 = 5150.
    lookup::showInvList(this, lookup::LookupQuery(sql), heading, key,
                        qint64(field->y()) * 15 + 4500, qint64(field->x()) * 15 + 3350);
}

void FPettycashsetup::pickBox() {
    fillList(TxtPettycash, pettyCashBoxListSql(), pickListHeading("Petty Cash", "Code"),
             QStringLiteral("TxtPettycash"));
}

void FPettycashsetup::BtnNACCODE_Click() {
    fillList(TxtNACCODE, pettyCashAccountListSql(), pickListHeading("Account Name", "Code"),
             QStringLiteral("TxtNACCODE"));
}

void FPettycashsetup::BtnUID_Click() {
    fillList(TxtUID, pettyCashUserListSql(), pickListHeading("User Name", "ID"),
             QStringLiteral("TxtUID"));
}

bool FPettycashsetup::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tested before Enter and the limit's filter, so it works from whichever child has the
        // focus. If the form closes here, its deletion waits for the event loop, so returning
        // through the filter is still valid.
        if (key->key() == Qt::Key_Escape ||
            ((key->modifiers() & Qt::AltModifier) && key->key() == Qt::Key_C)) {
            BtnCancel_Click();
            return true;
        }
        auto *box = qobject_cast<QLineEdit *>(watched);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the code box loads the box and then moves on, whether or not the code was
        // found, so a new box continues with its name.
        if (enter && box == TxtPID) {
            SelectDetails(TxtPID->text());
            focusNextChild();
            return true;
        }
        if (enter && watched != BtnSave && watched != BtnCancel) {
            focusNextChild(); // Enter acts as Tab
            return true;
        }
        // The limit takes numbers only.
        if (box == TxtPLimit && key->text().size() == 1 && key->text().at(0).isPrint() &&
            core::NumericKeyFilter(key->text().at(0).unicode(), box->text()) == 0)
            return true;
    } else if (event->type() == QEvent::FocusOut && watched == TxtPLimit) {
        // Formatted on leaving, not while typing, because rewriting the text on each key would
        // disturb the caret and half-typed decimals.
        TxtPLimit->setText(fixed2(TxtPLimit->text()));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::accounts::cashbank::forms
