/*
 * Builds a bank window with a payment tab and a receipt tab, both made by buildTab() from the same
 * set of controls, each tied to its own half of the BankWindow model. Typed codes go into the
 * model through pull(), the model works out names, balances and totals, and push() writes both
 * halves back. The model's DocType says which kind of document is being worked on, and
 * openForDocType() shows only the matching tab. Leaving a code box, finishing a grid cell or
 * choosing from a list each ends in a refresh, with pushing_ stopping the refresh from setting
 * itself off again.
 */
#include "accounts/cashbank/forms/FBank.h"

#include "accounts/cashbank/forms/FormWidgets.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using BankFocus = BankWindow::Focus;

namespace {

// Gives the twin controls distinct object names: "txtCID" with "Pay" becomes "txtCIDPay", and with
// "Rec" it becomes "txtCIDRec".
QString nameOf(const char *base, const char *suffix) {
    return QString::fromLatin1(base) + QString::fromLatin1(suffix);
}

// The parent owns the new widget, so callers keep the pointer but do not delete it.
template <class W> W *namedAs(QWidget *parent, const QString &name) {
    auto *w = new W(parent);
    w->setObjectName(name);
    return w;
}

QPushButton *pickButton(QWidget *parent, const QString &name) {
    auto *b = namedAs<QPushButton>(parent, name);
    b->setText(QStringLiteral("..."));
    b->setAutoDefault(false);
    return b;
}

} // namespace

FBank::FBank(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FBank"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Bank Tranaction"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    SSTab1 = named<QTabWidget>(this, "SSTab1");
    // Payment must be added first: openForDocType() counts on payment being tab 0 and receipt tab
    // 1.
    SSTab1->addTab(buildTab(Pay, model_.Pay, "Pay"), QStringLiteral("Bank Payment"));
    SSTab1->addTab(buildTab(Rec, model_.Rec, "Rec"), QStringLiteral("Bank Receipt"));
    BtnSave = button(this, "BtnSave", QStringLiteral("&Save"));
    BtnCancel = button(this, "BtnCancel", QStringLiteral("&Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    connect(BtnSave, &QPushButton::clicked, this, &FBank::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FBank::BtnCancel_Click);

    installEventFilter(this);
    // Runs after both tabs are built, since only widgets that exist by now get the filter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // The model is prepared first and then shown. The last call hides the buttons that belong to
    // grid cells, so that none is visible before a cell asks for it.
    model_.SetForm();
    push();
    SSTab1_Click();
}

// Fills c with new widgets and ties them to t, so c and t must describe the same side. Both are
// members of this window or its model, which the binding made here relies on, as it keeps working
// on t.Grd after the method returns.
QWidget *FBank::buildTab(TabControls &c, BankWindow::Tab &t, const char *suffix) {
    auto *page = new QWidget(SSTab1);
    c.txtBankUCode = namedAs<QLineEdit>(page, nameOf("txtBankUCode", suffix));
    c.lblBankName = namedAs<QLabel>(page, nameOf("lblBankName", suffix));
    c.cmdBankUCode = pickButton(page, nameOf("cmdBankUCode", suffix));
    c.lblCurrency = new QLabel(QStringLiteral("Currency"), page);
    c.txtCID = namedAs<QLineEdit>(page, nameOf("txtCID", suffix));
    c.lblCurrencyName = namedAs<QLabel>(page, nameOf("lblCurrencyName", suffix));
    c.cmdCID = pickButton(page, nameOf("cmdCID", suffix));
    c.txtLastBal = namedAs<QLineEdit>(page, nameOf("txtLastBal", suffix));
    c.txtCurBal = namedAs<QLineEdit>(page, nameOf("txtCurBal", suffix));
    c.txtSumTotalHC = namedAs<QLineEdit>(page, nameOf("txtSumTotalHC", suffix));
    // These three are output only: push() fills them from the model and pull() does not read them
    // back.
    for (QLineEdit *box : {c.txtLastBal, c.txtCurBal, c.txtSumTotalHC}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
    }
    c.GrdTrans = namedAs<QTableView>(page, nameOf("GrdTrans", suffix));
    c.GrdTrans->setMinimumSize(760, 240);
    c.txtGrid = namedAs<QLineEdit>(page, nameOf("txtGrid", suffix));
    c.BtnDATE = pickButton(page, nameOf("BtnDATE", suffix));
    c.cmdGrid = pickButton(page, nameOf("cmdGrid", suffix));

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Bank"), page), 0, 0);
    top->addWidget(c.txtBankUCode, 0, 1);
    top->addWidget(c.cmdBankUCode, 0, 2);
    top->addWidget(c.lblBankName, 0, 3);
    top->addWidget(c.lblCurrency, 1, 0);
    top->addWidget(c.txtCID, 1, 1);
    top->addWidget(c.cmdCID, 1, 2);
    top->addWidget(c.lblCurrencyName, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Last Balance"), page), 0, 4);
    top->addWidget(c.txtLastBal, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("Current Balance"), page), 1, 4);
    top->addWidget(c.txtCurBal, 1, 5);
    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Total in HC"), page));
    total->addWidget(c.txtSumTotalHC);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(c.GrdTrans, 1);
    layout->addLayout(total);

    c.binding = new core::forms::GridBinding(t.Grd, this);
    c.binding->SetAllObjects(c.GrdTrans, c.txtGrid, nullptr, nullptr, nullptr);
    c.binding->SetPickerButton(c.cmdGrid);
    // The date column gets a button of its own, separate from the general picker button set just
    // above.
    c.binding->SetColumnPicker(BankWindow::DateCol, c.BtnDATE);
    // Everything from VatGroupCol on is kept in the grid but not shown.
    for (int col = BankWindow::VatGroupCol; col < BankWindow::ColumnCount; ++col)
        c.GrdTrans->setColumnHidden(col, true);

    // The lists of columns 1, 4 and 7 are the window's; the date column keeps the calendar.
    t.Grd.WhenPick = [this](core::GridPicker picker, int, int, bool &handled) {
        // Returning with handled untouched leaves the other pickers to the grid's usual treatment;
        // only a lookup is taken over here.
        if (picker != core::GridPicker::Lookup)
            return;
        handled = true;
        gridPick();
    };
    // The window shows what the grid's hooks changed.
    auto finish = t.Grd.WhenFinish;
    t.Grd.WhenFinish = [this, finish](core::GridEditor o, int r, int col, bool &f) {
        finish(o, r, col, f);
        // A cell that finishes while push() is writing must not start a second push inside the
        // first.
        if (!pushing_)
            push();
    };

    connect(c.txtBankUCode, &QLineEdit::textChanged, this, [this] {
        // push() writes the receipt side before the payment side. Without this test, the signal
        // from the receipt code would pull() the payment boxes while they still hold old text, and
        // the model's new payment values would be lost.
        if (pushing_)
            return;
        pull();
        model_.bankCodeChanged();
        push();
    });
    connect(c.txtCID, &QLineEdit::textChanged, this, [this] {
        if (pushing_)
            return;
        pull();
        model_.currencyChanged();
        push();
    });
    connect(c.cmdBankUCode, &QPushButton::clicked, this, &FBank::bankPick);
    connect(c.cmdCID, &QPushButton::clicked, this, &FBank::currencyPick);
    return page;
}

// Changes the model only; the visible tab stays as it is. Use openForDocType() to switch the tab
// as well.
void FBank::setDocType(int type) {
    model_.DocType = type;
}

// Bank code and currency are the only boxes carried back, and always for both tabs. The remaining
// fields are results that the model supplies.
void FBank::pull() {
    for (auto [c, t] : {std::pair{&Rec, &model_.Rec}, std::pair{&Pay, &model_.Pay}}) {
        t->txtBankUCode = c->txtBankUCode->text();
        t->txtCID = c->txtCID->text();
    }
}

// Writes both tabs whichever is showing. It does not refresh the grids, so callers that changed
// grid rows call gridChanged() on the binding themselves.
void FBank::push() {
    ++pushing_;
    for (auto [c, t] : {std::pair{&Rec, &model_.Rec}, std::pair{&Pay, &model_.Pay}}) {
        c->txtBankUCode->setText(t->txtBankUCode);
        c->txtBankUCode->setProperty("Tag", t->txtBankUCodeTag);
        c->lblBankName->setText(t->lblBankName);
        c->lblBankName->setProperty("Tag", t->lblBankNameTag);
        c->txtCID->setText(t->txtCID);
        c->txtCID->setProperty("Tag", t->txtCIDTag);
        c->lblCurrencyName->setText(t->lblCurrencyName);
        // The casts give the list a single element type; a braced list of mixed pointer types
        // would not compile here.
        for (QWidget *w :
             {static_cast<QWidget *>(c->lblCurrency), static_cast<QWidget *>(c->txtCID),
              static_cast<QWidget *>(c->cmdCID), static_cast<QWidget *>(c->lblCurrencyName)})
            w->setVisible(t->currencyVisible);
        c->txtLastBal->setText(t->txtLastBal);
        c->txtCurBal->setText(t->txtCurBal);
        c->txtSumTotalHC->setText(t->txtSumTotalHC);
    }
    --pushing_;
}

// The model's answer decides what follows the refresh. Values without a case of their own leave
// the focus alone, and Close also deletes the window, because of WA_DeleteOnClose.
void FBank::apply(BankFocus focus) {
    push();
    switch (focus) {
    case BankFocus::BankCode:
        controls().txtBankUCode->setFocus();
        break;
    case BankFocus::Grid:
        controls().binding->gridChanged();
        break;
    case BankFocus::Close:
        close();
        break;
    default:
        break;
    }
}

void FBank::SetForm() {
    pull();
    model_.SetForm();
    push();
}

// Hides the cell buttons on both sides, so one left over from the previous tab cannot stay
// visible. The argument has no effect.
void FBank::SSTab1_Click(int PreviousTab) {
    Q_UNUSED(PreviousTab);
    for (TabControls *c : {&Rec, &Pay}) {
        c->BtnDATE->hide();
        c->cmdGrid->hide();
    }
}

// DocType is set before the model is asked which side to show. For a payment, shown is 0: tab 0 is
// made visible and current, and then tab 1 - 0 = 1 is hidden. The wanted tab is current before the
// other disappears, so the tab widget has no need to choose a new current tab.
void FBank::openForDocType(int type) {
    model_.DocType = type;
    const int shown = model_.isPayment() ? 0 : 1;
    SSTab1->setTabVisible(shown, true);
    SSTab1->setCurrentIndex(shown);
    SSTab1->setTabVisible(1 - shown, false);
    SetForm();
    SSTab1_Click();
    // Lets waiting events run before the focus is set, so they cannot move it away afterwards.
    QApplication::processEvents();
    controls().txtBankUCode->setFocus();
}

// Takes numeric key codes and translates the two that differ from Qt's: 13 becomes Key_Return and
// 46 becomes Key_Delete. Untranslated, 46 would be read as Qt::Key_Period. Other codes pass
// through unchanged. The key goes straight to the model's grid, so the binding has to be told of
// the change afterwards.
void FBank::gridKeyDown(bool payment, int keyCode) {
    TabControls &c = payment ? Pay : Rec;
    BankWindow::Tab &t = payment ? model_.Pay : model_.Rec;
    int key = keyCode;
    if (keyCode == 13)
        key = Qt::Key_Return;
    else if (keyCode == 46)
        key = Qt::Key_Delete;
    t.Grd.editorKey(key);
    c.binding->gridChanged();
    push();
}

void FBank::txtGridRec_KeyDown(int KeyCode, int Shift) {
    Q_UNUSED(Shift);
    gridKeyDown(false, KeyCode);
}

void FBank::txtGridPay_KeyDown(int KeyCode, int Shift) {
    Q_UNUSED(Shift);
    gridKeyDown(true, KeyCode);
}

void FBank::GrdTransPay_EnterCell() {
    Pay.binding->EnterCell();
}

void FBank::GrdTransRec_EnterCell() {
    Rec.binding->EnterCell();
}

// Works on the receipt side whatever document is open: DocType is switched for the one calculation
// and put back before push(). An early return added in between would have to restore it too.
void FBank::fnCalculateTotalRec() {
    pull();
    const int type = model_.DocType;
    model_.DocType = BankReceipt;
    model_.fnCalculateTotal();
    model_.DocType = type;
    push();
}

// The payment counterpart, with the same switch and restore of DocType.
void FBank::fnCalculateTotalPay() {
    pull();
    const int type = model_.DocType;
    model_.DocType = BankPayment;
    model_.fnCalculateTotal();
    model_.DocType = type;
    push();
}

void FBank::BtnSave_Click() {
    // Picks up the codes as they stand in the boxes before the model saves.
    pull();
    apply(model_.BtnSave_Click());
}

void FBank::BtnCancel_Click() {
    apply(model_.BtnCancel_Click());
}

// A cancelled list changes nothing. After a choice the model goes through the same two steps as
// when a code is typed and its box is then left: bankCodeChanged(), then bankCodeLeft().
void FBank::bankPick() {
    const BankWindow::PickList l = model_.bankList();
    TabControls &c = controls();
    // Places the list from the button's lower edge. With the tab widget at y 10 and a button at y
    // 30 that is 20 high, top is 60 * 15 + 1370 = 2270.
    const qint64 top =
        qint64(SSTab1->y() + c.cmdBankUCode->y() + c.cmdBankUCode->height()) * 15 + 1370;
    const qint64 left = qint64(SSTab1->x() + c.txtBankUCode->x()) * 15 + 50;
    if (!lookup::showInvList(this, lookup::LookupQuery(l.sql), l.heading, l.key, top, left))
        return;
    pull();
    model_.bankCodeChanged();
    model_.bankCodeLeft();
    push();
    // Focus returns to the code box first, so that the step to the next widget is counted from
    // there and not from wherever the list left it.
    c.txtBankUCode->setFocus();
    focusNextChild();
}

void FBank::currencyPick() {
    const BankWindow::PickList l = model_.currencyList();
    TabControls &c = controls();
    const qint64 top = qint64(SSTab1->y() + c.cmdCID->y() + c.cmdCID->height()) * 15 + 1370;
    const qint64 left = qint64(SSTab1->x() + c.txtCID->x()) * 15 + 50;
    if (!lookup::showInvList(this, lookup::LookupQuery(l.sql), l.heading, l.key, top, left))
        return;
    pull();
    model_.currencyChanged();
    // Leaving the currency box by hand recalculates the total as well, so both ways of setting a
    // currency end with the same figures.
    model_.fnCalculateTotal();
    push();
    c.txtCID->setFocus();
    focusNextChild();
}

void FBank::gridPick() {
    const auto request = model_.gridPickList();
    // No request from the model means there is no list to show, and the pick ends here.
    if (!request)
        return;
    TabControls &c = controls();
    // Unlike the two picks above, this adds the window's own position, and it starts from cmdGrid
    // on both axes.
    const qint64 top = qint64(y() + SSTab1->y() + c.cmdGrid->y() + c.cmdGrid->height()) * 15 + 1370;
    const qint64 left = qint64(x() + SSTab1->x() + c.cmdGrid->x()) * 15 + 50;
    lookup::showInvList(this, lookup::LookupQuery(request->sql), request->heading, request->key,
                        top, left);
}

// Sees the events of the window and its children before they do. Returning true stops the event
// there; the cases that only update state fall through, so the widget still gets its focus event.
bool FBank::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            BtnCancel_Click();
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        TabControls &c = controls();
        // Tested before the general Enter rule, so these two boxes behave the same whatever
        // enterAsTab holds.
        if (enter && (watched == c.txtBankUCode || watched == c.txtCID)) {
            // A box that holds text opens its list; an empty one moves on.
            auto *box = static_cast<QLineEdit *>(watched);
            if (!box->text().isEmpty())
                (watched == c.txtBankUCode ? c.cmdBankUCode : c.cmdCID)->setFocus();
            else
                focusNextChild();
            return true;
        }
        // The grid and its editor are left out so that Enter stays available to them for moving
        // between cells.
        if (enter && model_.enterAsTab && watched != c.txtGrid && watched != c.GrdTrans &&
            qobject_cast<QLineEdit *>(watched)) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        TabControls &c = controls();
        // Entering the bank code turns stepping by Enter on, and entering the grid or its editor
        // turns it off. Focus on any other widget keeps the last setting.
        if (watched == c.txtBankUCode)
            model_.enterAsTab = true;
        else if (watched == c.GrdTrans || watched == c.txtGrid)
            model_.enterAsTab = false;
    } else if (event->type() == QEvent::FocusOut && !pushing_) {
        TabControls &c = controls();
        if (watched == c.txtBankUCode) {
            pull();
            model_.bankCodeLeft();
            push();
        } else if (watched == c.txtCID) {
            pull();
            model_.fnCalculateTotal();
            push();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::accounts::cashbank::forms
