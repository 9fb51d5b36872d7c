/*
 * Builds the two write-off windows from one constructor and keeps their widgets and the
 * WriteOffWindow model in step. A handler that needs the boxes runs pull() to copy them into the
 * model, calls the model method, then, if the window stays open, writes the result back with
 * push() or apply(). While push() writes, pushing_ is above zero and the code boxes' change
 * handlers return at once, so a write is not taken for typing. One event filter over the window
 * and its children handles Enter, Esc and the tidying of the amounts.
 */
#include "accounts/cashbank/forms/FWriteOff.h"

#include "accounts/cashbank/forms/FormWidgets.h"
#include "core/forms/ClassFormSeting.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using namespace Qt::Literals::StringLiterals;

// The kind decides what is built and connected, and name becomes the object name of the window.
// The order matters at the end: the event filter is installed on the children found at that
// moment, so a control created after that loop would miss the Enter and Esc handling.
WriteOffForm::WriteOffForm(WriteOffWindow::Kind kind, const QString &name, QWidget *parent)
    : QWidget(parent), model_(kind) {
    const bool customers = kind == WriteOffWindow::Customers;
    setObjectName(name);
    // Closing the window also deletes it, so a pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(model_.caption());
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    SSTab1 = named<QTabWidget>(this, "SSTab1");
    auto *page = new QWidget(SSTab1);
    SSTab1->addTab(page, model_.caption());
    // The two windows spell this object name differently. findChild matches case, so a focus name
    // passed to apply() must use the spelling of its own window.
    txtUcodeFrom = named<QLineEdit>(page, customers ? "txtUcodeFrom" : "txtUCodeFrom");
    txtNameFrom = named<QLineEdit>(page, "txtNameFrom");
    txtUCodeTo = named<QLineEdit>(page, "txtUCodeTo");
    txtNameTo = named<QLineEdit>(page, "txtNameTo");
    txtAmount = named<QLineEdit>(page, "txtAmount");
    txtAmountTo = named<QLineEdit>(page, "txtAmountTo");
    txtDate = named<QLineEdit>(page, "txtDate");
    txtGLCode = named<QLineEdit>(page, "txtGLCode");
    BtnCust1 = button(page, "BtnCust1", u"..."_s);
    BtnCust2 = button(page, "BtnCust2", u"..."_s);
    BtnHCStmtAged = button(page, "BtnHCStmtAged", u"..."_s);
    CmdH3Account = button(page, "CmdH3Account", u"..."_s);
    prbStatus = named<QProgressBar>(page, "prbStatus");
    Label6 = label(page, "Label6", model_.Label6);
    // These three belong to the window and not to the tab page, so they stay in the row below the
    // tabs.
    cmdSimulate = button(this, "cmdSimulate", u"Simulate"_s);
    cmdUpdate = button(this, "cmdUpdate", u"Update"_s);
    cmdExit = button(this, "cmdExit", u"Exit"_s);

    auto *grid = new QGridLayout(page);
    grid->addWidget(label(page, "lblParty", customers ? u"Customer"_s : u"Supplier"_s), 0, 0);
    grid->addWidget(label(page, "lblFrom", u"From"_s), 1, 0);
    grid->addWidget(txtUcodeFrom, 1, 1);
    grid->addWidget(BtnCust1, 1, 2);
    grid->addWidget(txtNameFrom, 1, 3);
    grid->addWidget(label(page, "lblTo", u"To"_s), 2, 0);
    grid->addWidget(txtUCodeTo, 2, 1);
    grid->addWidget(BtnCust2, 2, 2);
    grid->addWidget(txtNameTo, 2, 3);
    // For customers both labels stay null, so code outside this branch has to test the kind before
    // touching them.
    if (!customers) {
        lblSuppNameFrom = label(page, "lblSuppNameFrom");
        lblSuppNameTo = label(page, "lblSuppNameTo");
        grid->addWidget(lblSuppNameFrom, 1, 4);
        grid->addWidget(lblSuppNameTo, 2, 4);
    }
    grid->addWidget(label(page, "lblAmount", u"Amount"_s), 3, 0);
    grid->addWidget(txtAmount, 3, 1);
    grid->addWidget(txtAmountTo, 3, 3);
    grid->addWidget(label(page, "lblDate", u"Posting Date"_s), 4, 0);
    grid->addWidget(txtDate, 4, 1);
    grid->addWidget(BtnHCStmtAged, 4, 2);
    grid->addWidget(label(page, "lblGLCode", u"GL Code"_s), 5, 0);
    grid->addWidget(txtGLCode, 5, 1, 1, 3);
    grid->addWidget(CmdH3Account, 5, 4);
    grid->addWidget(prbStatus, 6, 0, 1, 4);
    grid->addWidget(Label6, 6, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cmdSimulate, cmdUpdate, cmdExit})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    // Hidden explicitly, so that showing the window does not show them; push() reveals both once
    // the model sets progressVisible.
    prbStatus->hide();
    Label6->hide();

    // The model sees the other boxes as they stand before it handles the new code, and push() then
    // shows whatever it changed. Without the pushing_ test, the setText inside push() would come
    // back here and pull half-written boxes over the model's new values.
    connect(txtUcodeFrom, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (pushing_)
            return;
        pull();
        model_.txtUcodeFrom_Change(text);
        push();
    });
    connect(txtUCodeTo, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (pushing_)
            return;
        pull();
        model_.txtUCodeTo_Change(text);
        push();
    });
    if (!customers) {
        // These connections do not look at pushing_, so the labels follow a name written by push()
        // as well as one that is typed.
        connect(txtNameFrom, &QLineEdit::textChanged, lblSuppNameFrom, &QLabel::setText);
        connect(txtNameTo, &QLineEdit::textChanged, lblSuppNameTo, &QLabel::setText);
        // Nothing is asked of these for suppliers.
        cmdSimulate->setEnabled(false);
        cmdUpdate->setEnabled(false);
    } else {
        connect(BtnCust1, &QPushButton::clicked, this, [this] { BtnCust_Click(true); });
        connect(BtnCust2, &QPushButton::clicked, this, [this] { BtnCust_Click(false); });
        connect(CmdH3Account, &QPushButton::clicked, this, &WriteOffForm::CmdH3Account_Click);
        connect(cmdSimulate, &QPushButton::clicked, this, &WriteOffForm::cmdSimulate_Click);
        connect(cmdUpdate, &QPushButton::clicked, this, &WriteOffForm::cmdUpdate_Click);
    }
    connect(BtnHCStmtAged, &QPushButton::clicked, this, &WriteOffForm::BtnHCStmtAged_Click);
    connect(cmdExit, &QPushButton::clicked, this, &WriteOffForm::cmdExit_Click);
    // The model calls this while it works. push() moves the bar and its label, and processEvents
    // lets them be painted before the work goes on, since the event loop is not running meanwhile.
    model_.progress = [this] {
        push();
        QApplication::processEvents();
    };

    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Copies the inputs only. Progress, the Label6 text and the Update button's state travel the other
// way, from the model to the widgets. The dynamic property "Tag" holds a second string beside the
// visible text; where it was never set, the model gets an empty string.
void WriteOffForm::pull() {
    model_.txtUcodeFrom = txtUcodeFrom->text();
    model_.txtNameFrom = txtNameFrom->text();
    model_.txtNameFromTag = txtNameFrom->property("Tag").toString();
    model_.txtUCodeTo = txtUCodeTo->text();
    model_.txtNameTo = txtNameTo->text();
    model_.txtNameToTag = txtNameTo->property("Tag").toString();
    model_.txtAmount = txtAmount->text();
    model_.txtAmountTo = txtAmountTo->text();
    model_.txtDate = txtDate->text();
    model_.txtGLCode = txtGLCode->text();
    model_.txtGLCodeTag = txtGLCode->property("Tag").toString();
}

// pushing_ is a counter and not a flag, so a push() inside another one would not lift the guard
// early. Each increment needs its decrement at the end, or the code boxes would stop reporting
// typing.
void WriteOffForm::push() {
    ++pushing_;
    const std::pair<QLineEdit *, const QString *> boxes[] = {
        {txtUcodeFrom, &model_.txtUcodeFrom}, {txtNameFrom, &model_.txtNameFrom},
        {txtUCodeTo, &model_.txtUCodeTo},     {txtNameTo, &model_.txtNameTo},
        {txtAmount, &model_.txtAmount},       {txtAmountTo, &model_.txtAmountTo},
        {txtDate, &model_.txtDate},           {txtGLCode, &model_.txtGLCode}};
    // Equal text is left alone because setText moves the cursor to the end, which would disturb
    // someone typing in the middle of a code.
    for (const auto &[box, text] : boxes)
        if (box->text() != *text)
            box->setText(*text);
    txtNameFrom->setProperty("Tag", model_.txtNameFromTag);
    txtNameTo->setProperty("Tag", model_.txtNameToTag);
    txtGLCode->setProperty("Tag", model_.txtGLCodeTag);
    // With minimum and maximum both 0, a QProgressBar shows an endless busy animation; a
    // progressMaximum of 0 therefore becomes 1 and the bar simply stands empty.
    prbStatus->setMaximum(std::max(model_.progressMaximum, 1));
    prbStatus->setValue(model_.progressValue);
    prbStatus->setVisible(model_.progressVisible);
    Label6->setText(model_.Label6);
    Label6->setVisible(model_.progressVisible);
    // The supplier window's button was disabled in the constructor, and this test keeps the
    // model's flag from enabling it.
    if (model_.kind() == WriteOffWindow::Customers)
        cmdUpdate->setEnabled(model_.cmdUpdateEnabled);
    --pushing_;
}

// Takes the object name of the control to focus. An empty or unknown name leaves the focus where
// it is. push() comes first because it may enable a control, and a disabled one cannot take the
// focus.
void WriteOffForm::apply(const QString &focus) {
    push();
    if (QWidget *w = focus.isEmpty() ? nullptr : findChild<QWidget *>(focus))
        w->setFocus();
}

// A true result closes the window; on false it stays open and the boxes keep what was typed.
void WriteOffForm::cmdSimulate_Click() {
    pull();
    if (model_.cmdSimulate_Click())
        close();
}

void WriteOffForm::cmdUpdate_Click() {
    pull();
    // Override cursors are stacked, so this needs exactly one restoreOverrideCursor, done before
    // apply() hands the window back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString focus = model_.cmdUpdate_Click();
    QApplication::restoreOverrideCursor();
    apply(focus);
}

void WriteOffForm::cmdExit_Click() {
    if (model_.confirmExit())
        close();
}

void WriteOffForm::pick(const WriteOffWindow::PickList &list, qint64 top, qint64 left) {
    lookup::showInvList(this, list.query, list.heading, list.returnKey, top, left);
}

// from chooses both the list and its place: the one for the From code opens at left 1000, the one
// for the To code at 2750.
void WriteOffForm::BtnCust_Click(bool from) {
    pick(model_.customerPickList(from), 4000, from ? 1000 : 2750);
}

void WriteOffForm::CmdH3Account_Click() {
    pick(WriteOffWindow::accountPickList(), 5300, 5100);
}

void WriteOffForm::BtnHCStmtAged_Click() {
    core::forms::ClassFormSeting::shared().SetMonthView(6000, 6500, this, u"Date"_s);
}

// Sees the events of the window and its children before they do. Returning true swallows the key;
// everything else, including the FocusOut handled first, goes on to its widget.
bool WriteOffForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut && (watched == txtAmount || watched == txtAmountTo)) {
        // The cast holds because only the two amount boxes pass the test above. The rewritten text
        // reaches the model with the next pull().
        auto *box = static_cast<QLineEdit *>(watched);
        box->setText(WriteOffWindow::amountLeft(box->text()));
    }
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Escape) {
            cmdExit_Click();
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // A filled code box sends the focus to its own pick button; an empty one falls through
            // to the next control in tab order, like the rest.
            if (watched == txtUcodeFrom && !txtUcodeFrom->text().isEmpty())
                BtnCust1->setFocus();
            else if (watched == txtUCodeTo && !txtUCodeTo->text().isEmpty())
                BtnCust2->setFocus();
            else
                focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

FWriteOff::FWriteOff(QWidget *parent)
    : WriteOffForm(WriteOffWindow::Customers, u"FWriteOff"_s, parent) {}

FWriteOffSupp::FWriteOffSupp(QWidget *parent)
    : WriteOffForm(WriteOffWindow::Suppliers, u"FWriteOffSupp"_s, parent) {}

} // namespace tarvik::accounts::cashbank::forms
