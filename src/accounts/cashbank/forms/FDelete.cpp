/*
 * Puts entry boxes and buttons over a DeleteWindow model, which is held by value and makes the
 * decisions. pull() copies the boxes into the model before it acts on them, and push() writes the
 * model's fields back to the boxes. Cancel and Escape both ask the model first, and its bool
 * answer decides whether the window closes.
 */
#include "accounts/cashbank/forms/FDelete.h"

#include "accounts/cashbank/forms/FormWidgets.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using namespace Qt::Literals::StringLiterals;

// Closing deletes the object, so it has to be created with new, and a pointer to it must not be
// used after the close.
FDelete::FDelete(QWidget *parent) : QWidget(parent) {
    setObjectName(u"FDelete"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Delete Transaction"_s);
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    txtType = named<QLineEdit>(this, "txtType");
    txtType->setReadOnly(true);
    cmdType = button(this, "cmdType", u"..."_s);
    txtNo = named<QLineEdit>(this, "txtNo");
    txtYear = named<QLineEdit>(this, "txtYear");
    // The limit also cuts what push() sets: a model year of 20245 would show as 2024.
    txtYear->setMaxLength(4);
    BtnDelete = button(this, "BtnDelete", u"&Delete"_s);
    BtnCancel = button(this, "BtnCancel", u"&Cancel"_s);
    auto *grid = new QGridLayout;
    grid->addWidget(label(this, "lblType", u"Doc. Type"_s), 0, 0);
    grid->addWidget(txtType, 0, 1);
    grid->addWidget(cmdType, 0, 2);
    grid->addWidget(label(this, "lblNo", u"Doc. Number"_s), 1, 0);
    grid->addWidget(txtNo, 1, 1);
    grid->addWidget(label(this, "lblYear", u"Year"_s), 2, 0);
    grid->addWidget(txtYear, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnDelete);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(cmdType, &QPushButton::clicked, this, &FDelete::cmdType_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FDelete::BtnDelete_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FDelete::BtnCancel_Click);
    // The filter goes in after the widgets are built, because findChildren() returns just the
    // children that exist at that moment. A box added further down would miss the Escape and Enter
    // handling.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    push();
}

void FDelete::pull() {
    model_.txtType = txtType->text();
    model_.txtTypeTag = txtType->property("Tag").toString();
    model_.txtNo = txtNo->text();
    model_.txtYear = txtYear->text();
}

void FDelete::push() {
    txtType->setText(model_.txtType);
    // The Tag is written together with the text, so that the next pull() reads back a matching
    // pair.
    txtType->setProperty("Tag", model_.txtTypeTag);
    txtNo->setText(model_.txtNo);
    txtYear->setText(model_.txtYear);
}

void FDelete::cmdType_Click() {
    lookup::showInvList(this, DeleteWindow::typeList(), DeleteWindow::typeListHeading(),
                        u"SelectVType"_s, 4500, 3350);
}

void FDelete::BtnDelete_Click() {
    pull();
    model_.BtnDelete_Click();
}

void FDelete::BtnCancel_Click() {
    if (model_.BtnCancel_Click())
        close();
}

bool FDelete::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Escape) {
            // The model decides on the current entries, so they are pulled first; its fields are
            // shown again even when the answer is to stay open.
            pull();
            const bool close = model_.escape();
            push();
            if (close)
                this->close();
            return true;
        }
        // Enter moves on to the next widget only from an edit box. On a button it falls through to
        // the normal handling.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && qobject_cast<QLineEdit *>(watched)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::accounts::cashbank::forms
