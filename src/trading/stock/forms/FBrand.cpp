/*
 * Edits one entry of a table of codes and names; the brand and area forms are the same form with
 * another table, other captions and another name for the code box. The form is either on a new
 * entry, showing the next code, or on a loaded one, with editing_ set and copy_ holding what was
 * read. SelectRecord returns it to the first state, lookUpCode moves it to the second, and a
 * successful save ends in SelectRecord again.
 */
#include "trading/stock/forms/FBrand.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/Guarded.h"
#include "platform/Messages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::trading::stock::forms {

using platform::Messages;

// The table is kept by reference, so it must outlive the form.
CodeNameForm::CodeNameForm(const QString &formName, const QString &caption, const CodeTable &table,
                           const QString &codeBoxName, const QString &codeCaption,
                           const QString &nameCaption, QWidget *parent)
    : QWidget(parent), table_(table) {
    setObjectName(formName);
    setWindowTitle(caption);
    core::namedChildAt<QLabel>(this, QStringLiteral("lblCode"), 120, 240, 1500, 285, codeCaption);
    codeBox = core::namedChildAt<QLineEdit>(this, codeBoxName, 1700, 240, 1500, 285);
    core::namedChildAt<QLabel>(this, QStringLiteral("lblName"), 120, 600, 1500, 285, nameCaption);
    txtName = core::namedChildAt<QLineEdit>(this, QStringLiteral("txtName"), 1700, 600, 3000, 285);
    CmdSave = core::namedChildAt<QPushButton>(this, QStringLiteral("CmdSave"), 2300, 1080, 1100,
                                              400, QStringLiteral("&Save"));
    CmdCancel = core::namedChildAt<QPushButton>(this, QStringLiteral("CmdCancel"), 3550, 1080, 1100,
                                                400, QStringLiteral("&Cancel"));
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    setFixedSize(core::twipsToPixels(4900), core::twipsToPixels(1700));
    SelectRecord();
}

// The state is emptied before the database is asked: if reading the next code fails, the form is
// still on a new entry, with an empty code box.
void CodeNameForm::SelectRecord() {
    codeBox->clear();
    txtName->clear();
    editing_ = false;
    shown_ = false;
    copy_ = {};
    core::runGuarded(this, [this] {
        nextCode_ = nextCode(core::rt().voConData, table_);
        codeBox->setText(QString::number(nextCode_));
    });
}

void CodeNameForm::lookUpCode() {
    core::runGuarded(this, [this] {
        // Text that is not a number reads as code 0.
        const qint64 code = codeBox->text().trimmed().toLongLong();
        platform::StoredCopy copy = codeCopy(core::rt().voConData, table_, code);
        const auto name = codeName(core::rt().voConData, table_, code);
        // An unknown code gets an empty copy, so the save that follows is not compared with rows
        // of an entry loaded earlier. In that case shown_ keeps its value, and after an earlier
        // load Cancel still clears the form before it offers to close.
        copy_ = name ? std::move(copy) : platform::StoredCopy();
        if (name) {
            txtName->setText(*name);
            editing_ = true;
            shown_ = true;
        } else {
            editing_ = false;
        }
    });
}

void CodeNameForm::CmdSave_Click() {
    if (const auto refusal = checkCodeName(table_, txtName->text())) {
        Messages::inform(refusal->message, QStringLiteral("Morvane"), this);
        return;
    }
    // No code is passed for a new entry; the number shown in the box is for information and
    // saveCode works without it.
    const std::optional<qint64> editing =
        editing_ ? std::optional<qint64>(codeBox->text().trimmed().toLongLong()) : std::nullopt;
    // A refused or failed save keeps the typed name and the editing state, so it can be tried
    // again.
    if (core::runGuarded(this, [&] {
            platform::saveUnchanged(core::rt().voConData, copy_, [&] {
                saveCode(core::rt().voConData, table_, editing, txtName->text());
            });
        }))
        SelectRecord();
}

// After an entry has been loaded, the first Cancel goes back to a new entry; without one it asks
// before closing.
void CodeNameForm::CmdCancel_Click() {
    if (shown_) {
        SelectRecord();
        return;
    }
    if (Messages::yes(QStringLiteral("Do you want to Exit this wizard"), QStringLiteral("Morvane"),
                      this))
        close();
}

void CodeNameForm::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        CmdCancel_Click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The lookup runs before the focus moves on, so the name box already holds the loaded name
        // when it is reached.
        if (codeBox->hasFocus())
            lookUpCode();
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(event);
}

FBrand::FBrand(QWidget *parent)
    : CodeNameForm(QStringLiteral("FBrand"), QStringLiteral("Brand Detail"), brandTable(),
                   QStringLiteral("txtBrandCode"), QStringLiteral("Brand Code"),
                   QStringLiteral("Brand Name"), parent) {
    // A second name for the base form's code box, not another widget; the base constructor has
    // already created it.
    txtBrandCode = codeBox;
}

FArea::FArea(QWidget *parent)
    : CodeNameForm(QStringLiteral("FArea"), QStringLiteral("Area"), areaTable(),
                   QStringLiteral("txtAreaCode"), QStringLiteral("Area Code"),
                   QStringLiteral("Area Name"), parent) {
    txtAreaCode = codeBox;
}

} // namespace tarvik::trading::stock::forms
