/*
 * Builds the allocation window and keeps its line edits in step with an AllocationWindow model.
 * Most handlers follow one path: pull() copies the boxes into the model, a model method does the
 * work, and push() or apply() shows the result and places the focus. The two grids are not copied,
 * because their bindings work directly on the model's own grids. Writing a box raises the same
 * signal as typing in it, so push() raises pushing_ to keep the text handlers quiet meanwhile.
 */
#include "accounts/cashbank/forms/FAllocation.h"

#include "accounts/cashbank/forms/FormWidgets.h"
#include "core/forms/ClassFormSeting.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormActivation.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using namespace Qt::Literals::StringLiterals;

// The order matters: the widgets come first, then the bindings and hooks that use them, then the
// signals and event filters, and last the model's load with a push() that shows its starting
// values.
FAllocation::FAllocation(QWidget *parent) : QWidget(parent) {
    setObjectName(u"FAllocation"_s);
    // An accepted close() also deletes the object, so a pointer to this window must not be kept
    // beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    sstAllocation = named<QTabWidget>(this, "sstAllocation");
    auto *page = new QWidget(sstAllocation);
    // The tab has no title yet; Form_Activate() fills it in from the model's caption.
    sstAllocation->addTab(page, QString());
    txtTransNo = named<QLineEdit>(page, "txtTransNo");
    txtRef = named<QLineEdit>(page, "txtRef");
    dtpDate = named<QLineEdit>(page, "dtpDate");
    Command2 = button(page, "Command2", u"..."_s);
    txtAcCode = named<QLineEdit>(page, "txtAcCode");
    Command1 = button(page, "Command1", u"..."_s);
    txtName = named<QLineEdit>(page, "txtName");
    txtID = named<QLineEdit>(page, "txtID");
    // Hidden but still in use: it takes part in pull() and push(), and a change of its text runs
    // txtID_Change on the model.
    txtID->hide();
    txtTotal = named<QLineEdit>(page, "txtTotal");
    flxadv = named<QTableView>(page, "flxadv");
    flxTran = named<QTableView>(page, "flxTran");
    // The editor is a child of the grid, so its position counts from the grid's corner and not
    // from the page's.
    txtGridAdv = named<QLineEdit>(flxadv, "txtGridAdv");
    txtGridTran = named<QLineEdit>(flxTran, "txtGridTran");
    BtnSave = button(this, "BtnSave", u"&Save"_s);
    BtnDelete = button(this, "BtnDelete", u"&Delete"_s);
    BtnCancel = button(this, "BtnCancel", u"&Cancel"_s);

    auto *head = new QGridLayout;
    head->addWidget(label(page, "lblTransNo", u"Trans. No."_s), 0, 0);
    head->addWidget(txtTransNo, 0, 1);
    head->addWidget(label(page, "lblRef", u"Reference"_s), 0, 2);
    head->addWidget(txtRef, 0, 3);
    head->addWidget(label(page, "lblDate", u"Date"_s), 0, 4);
    head->addWidget(dtpDate, 0, 5);
    head->addWidget(Command2, 0, 6);
    head->addWidget(label(page, "lblAcCode", u"A/c Code"_s), 1, 0);
    head->addWidget(txtAcCode, 1, 1);
    head->addWidget(Command1, 1, 2);
    head->addWidget(label(page, "lblName", u"Name"_s), 1, 3);
    head->addWidget(txtName, 1, 4, 1, 3);
    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(label(page, "lblTotal", u"Total Allocation"_s));
    total->addWidget(txtTotal);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(head);
    pageLayout->addWidget(flxadv, 1);
    pageLayout->addWidget(flxTran, 1);
    pageLayout->addLayout(total);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BtnSave, BtnDelete, BtnCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstAllocation, 1);
    layout->addLayout(buttons);

    advanceBinding_ = new core::forms::GridBinding(model_.flxadv, this);
    advanceBinding_->SetAllObjects(flxadv, txtGridAdv, nullptr, nullptr, nullptr);
    billBinding_ = new core::forms::GridBinding(model_.flxTran, this);
    billBinding_->SetAllObjects(flxTran, txtGridTran, nullptr, nullptr, nullptr);
    // The columns after BalanceCol are hidden in the view only; the model's grids keep them.
    for (QTableView *g : {flxadv, flxTran})
        for (int c = AllocationWindow::BalanceCol + 1; c < AllocationWindow::ColumnCount; ++c)
            g->setColumnHidden(c, true);
    // The total follows every cell left.
    for (core::STDGRID *g : {&model_.flxadv, &model_.flxTran}) {
        // The model's own handler is copied before it is replaced and runs first inside the new
        // one. Without that call its work would be lost, and the box would show the total from
        // before this cell.
        auto finish = g->WhenFinish;
        g->WhenFinish = [this, finish](core::GridEditor o, int r, int c, bool &freeze) {
            finish(o, r, c, freeze);
            txtTotal->setText(model_.txtTotal);
        };
    }
    // The bill grid is entered through its binding, which is refreshed before EnterCell() so that
    // it works on current rows. Other names take the ordinary route through apply().
    model_.focusRequest = [this](const QString &focus) {
        if (focus == u"flxTran") {
            billBinding_->gridChanged();
            flxTran->setFocus();
            billBinding_->EnterCell();
        } else {
            apply(focus);
        }
    };

    connect(txtAcCode, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Without this guard a push() would undo itself. It writes txtAcCode before txtName, so
        // the signal from the first would pull() the old name out of txtName and over the new one
        // in the model.
        if (pushing_)
            return;
        pull();
        model_.txtAcCode_Change(text);
        push();
    });
    connect(txtID, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (pushing_)
            return;
        pull();
        model_.txtID_Change(text);
        push();
    });
    connect(Command1, &QPushButton::clicked, this, &FAllocation::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FAllocation::Command2_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FAllocation::BtnSave_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FAllocation::BtnDelete_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FAllocation::BtnCancel_Click);

    installEventFilter(this);
    // The search goes through all levels, so the editors inside the grids are covered too. A
    // widget created after this loop would need its own installEventFilter call.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    new core::FormActivation(this, [this] { Form_Activate(); });

    model_.Form_Load();
    push();
}

void FAllocation::pull() {
    model_.txtTransNo = txtTransNo->text();
    model_.txtRef = txtRef->text();
    model_.dtpDate = dtpDate->text();
    model_.txtAcCode = txtAcCode->text();
    model_.txtName = txtName->text();
    model_.txtID = txtID->text();
    model_.txtTotal = txtTotal->text();
}

// Boxes whose text already matches are left alone, since setText would move the cursor to the end
// and drop the selection.
void FAllocation::push() {
    ++pushing_;
    const std::pair<QLineEdit *, const QString *> boxes[] = {
        {txtTransNo, &model_.txtTransNo}, {txtRef, &model_.txtRef},   {dtpDate, &model_.dtpDate},
        {txtAcCode, &model_.txtAcCode},   {txtName, &model_.txtName}, {txtID, &model_.txtID},
        {txtTotal, &model_.txtTotal}};
    for (const auto &[box, text] : boxes)
        if (box->text() != *text)
            box->setText(*text);
    setWindowTitle(model_.caption);
    advanceBinding_->gridChanged();
    billBinding_->gridChanged();
    --pushing_;
}

// The push comes first so that selectAll() marks the new text. The name is matched against object
// names; an empty or unknown one leaves the focus where it is.
void FAllocation::apply(const QString &focus) {
    push();
    if (focus.isEmpty())
        return;
    if (QWidget *w = findChild<QWidget *>(focus)) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->selectAll();
        w->setFocus();
    }
}

void FAllocation::Form_Activate() {
    pull();
    // With no main window the model is given an empty string in place of the panel text.
    const QString focus =
        model_.Form_Activate(rt().mainWindow ? rt().mainWindow->panelText(4) : QString());
    sstAllocation->setTabText(0, model_.caption);
    apply(focus);
}

void FAllocation::clrform() {
    pull();
    model_.clrform();
    push();
}

void FAllocation::BtnSave_Click() {
    // Leaves the current advance cell before anything is saved, so the binding can finish with it
    // first.
    advanceBinding_->LeaveCell();
    pull();
    apply(model_.BtnSave_Click());
}

void FAllocation::BtnDelete_Click() {
    model_.BtnDelete_Click();
}

void FAllocation::BtnCancel_Click() {
    pull();
    apply(model_.BtnCancel_Click());
}

void FAllocation::Command1_Click() {
    pull();
    const AllocationWindow::PickList list = model_.partyPickList();
    // An empty query means there is nothing to pick from, and no list opens.
    if (list.query.isEmpty())
        return;
    // Widened to 64 bits before the multiplication. With the tab widget at y 10 and the button at
    // y 40, top is 50 * 15 + 1700 = 2450.
    const qint64 top = qint64(sstAllocation->y() + Command1->y()) * 15 + 1700;
    const qint64 left = qint64(sstAllocation->x() + txtName->x()) * 15 - 400;
    lookup::showInvList(this, list.query, list.heading, list.returnKey, top, left, false);
}

void FAllocation::Command2_Click() {
    const qint64 top = qint64(y() + Command2->y()) * 15 + 2200;
    const qint64 left = qint64(x() + dtpDate->x()) * 15 - 500;
    // The target box is passed by name, so this text must stay equal to the name given to dtpDate
    // in the constructor.
    core::forms::ClassFormSeting::shared().SetMonthView(top, left, this, u"dtpDate"_s);
    txtAcCode->setFocus();
}

bool FAllocation::eventFilter(QObject *watched, QEvent *event) {
    // From here on Enter no longer steps from box to box, because the test further down requires
    // this flag to be false.
    if (event->type() == QEvent::FocusIn && watched == flxadv)
        model_.AllocationEnterMode = true;
    if (event->type() == QEvent::FocusIn && watched == txtGridTran)
        advanceBinding_->LeaveCell();
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        // The key is consumed whether or not the exit is confirmed, so a refusal leaves the window
        // open and nothing else reacts to Escape.
        if (k == Qt::Key_Escape) {
            if (model_.confirmExit())
                close();
            return true;
        }
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        // Enter on a filled code goes to the pick button. On an empty code it falls through to the
        // general rule below, which moves to the next widget.
        if (enter && watched == txtAcCode && !txtAcCode->text().isEmpty()) {
            Command1->setFocus();
            return true;
        }
        auto *e = qobject_cast<QLineEdit *>(watched);
        // The two grid editors are excepted so that Enter still reaches them and their bindings.
        if (enter && e && e != txtGridAdv && e != txtGridTran && !model_.AllocationEnterMode) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::accounts::cashbank::forms
