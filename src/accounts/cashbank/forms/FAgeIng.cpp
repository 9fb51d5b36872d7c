/*
 * Shows the receipts and payments window as Qt widgets over the AgeingWindow model. A user action
 * pulls the boxes into model_, calls the model and pushes its state back; apply also acts on the
 * control name the model returns. The pushing_ counter stops signals raised by a push from
 * starting another round. Widgets are found by object name, so the names in boxMembers, in the
 * constructor and in the model's answers must agree. The constructor builds and binds everything
 * before its closing Form_Load and push.
 */
#include "accounts/cashbank/forms/FAgeIng.h"

#include "core/forms/ClassFormSeting.h"
#include "core/grid/KeyFilters.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"
#include "lookup/FSubList.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using namespace Qt::Literals::StringLiterals;

namespace {

// The object name is not decoration: box(), apply() and the event filter find or recognise widgets
// by it.
template <class W> W *ageingNamed(QWidget *parent, const QString &name) {
    auto *w = new W(parent);
    w->setObjectName(name);
    return w;
}

QPushButton *ageingButton(QWidget *parent, const QString &name, const QString &caption) {
    auto *b = ageingNamed<QPushButton>(parent, name);
    b->setText(caption);
    b->setAutoDefault(false);
    return b;
}

// The window's text boxes by their given names, each bound to the model's text of that name.
struct BoxMember {
    // Hidden boxes are still real line edits, because code that writes into the window by control
    // name needs a widget to write to, and their change signals drive the model.
    const char *name;
    QString AgeingWindow::*member;
    bool hidden;
};
// pull and push walk this table and use box() without a null check, so each name needs its line
// edit; the constructor creates them from the same table. A new row is therefore enough to bind a
// box, but a visible one must also be placed in a layout.
const BoxMember boxMembers[] = {
    {"txtVrType", &AgeingWindow::txtVrType, true},
    {"txtFind", &AgeingWindow::txtFind, true},
    {"txtFlag", &AgeingWindow::txtFlag, true},
    {"txtVouNo", &AgeingWindow::txtVouNo, false},
    {"DtpDate", &AgeingWindow::DtpDate, false},
    {"txtAcCode", &AgeingWindow::txtAcCode, false},
    {"TxtName", &AgeingWindow::TxtName, false},
    {"txtCustID", &AgeingWindow::txtCustID, true},
    {"txtRef", &AgeingWindow::txtRef, false},
    {"txtCurrency", &AgeingWindow::txtCurrency, false},
    {"txtAmount", &AgeingWindow::txtAmount, false},
    {"txtBillsTotal", &AgeingWindow::txtBillsTotal, false},
    {"txtVNoPay", &AgeingWindow::txtVNoPay, false},
    {"DtpDatePay", &AgeingWindow::DtpDatePay, false},
    {"txtAcCodePay", &AgeingWindow::txtAcCodePay, false},
    {"txtNamePay", &AgeingWindow::txtNamePay, false},
    {"txtCustIDPay", &AgeingWindow::txtCustIDPay, true},
    {"txtRefPay", &AgeingWindow::txtRefPay, false},
    {"txtCurrencyPay", &AgeingWindow::txtCurrencyPay, false},
    {"txtAmountPay", &AgeingWindow::txtAmountPay, false},
    {"txtGtPay", &AgeingWindow::txtGtPay, false},
    {"txtBank", &AgeingWindow::txtBank, false},
    {"txtBankUCode", &AgeingWindow::txtBankUCode, false},
    {"txtBankNaCCode", &AgeingWindow::txtBankNaCCode, true},
    {"BnkBankGrpId", &AgeingWindow::BnkBankGrpId, true},
    {"BnkBankCtrlId", &AgeingWindow::BnkBankCtrlId, true},
    {"txtChqNo", &AgeingWindow::txtChqNo, false},
    {"dtpChkDate", &AgeingWindow::dtpChkDate, false},
    {"txtDrnBank", &AgeingWindow::txtDrnBank, false},
    {"txtNCRef", &AgeingWindow::txtNCRef, false},
    {"dtpNCDate", &AgeingWindow::dtpNCDate, false},
};

// The boxes that take numbers only.
const QStringList numericBoxes{u"txtAmount"_s, u"txtAmountPay"_s, u"txtCurrency"_s,
                               u"txtCurrencyPay"_s};

} // namespace

FAgeIng::FAgeIng(QWidget *parent) : QWidget(parent) {
    setObjectName(u"FAgeIng"_s);
    // Closing destroys the window and the model in it, so a caller must not keep a pointer to it
    // past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    lblName = ageingNamed<QLabel>(this, u"lblName"_s);
    sTab = ageingNamed<QTabWidget>(this, u"sTab"_s);
    QWidget *pages[2] = {new QWidget(sTab), new QWidget(sTab)};
    sTab->addTab(pages[0], model_.receiptCaption);
    sTab->addTab(pages[1], model_.paymentCaption);
    for (const BoxMember &b : boxMembers) {
        const QString name = QString::fromLatin1(b.name);
        // The name decides the page: txtVNoPay goes to the payment page, txtChqNo to the receipt
        // page. The visible bank boxes start on the receipt page too and get FrameBank or
        // fraNotCheque as parent when they are laid out below.
        const bool payment = name.endsWith(u"Pay"_s);
        auto *e = ageingNamed<QLineEdit>(payment ? pages[1] : pages[0], name);
        if (b.hidden)
            e->hide();
    }
    // The two grid editors are left out of boxMembers on purpose: they belong to the grid
    // bindings, and a pull or push must not touch a cell being edited.
    txtGrid = ageingNamed<QLineEdit>(pages[0], u"txtGrid"_s);
    txtGrdPay = ageingNamed<QLineEdit>(pages[1], u"txtGrdPay"_s);
    GrdTrans = ageingNamed<QTableView>(pages[0], u"GrdTrans"_s);
    GrdPay = ageingNamed<QTableView>(pages[1], u"GrdPay"_s);
    BtnHCust = ageingButton(pages[0], u"BtnHCust"_s, u"..."_s);
    Command1 = ageingButton(pages[1], u"Command1"_s, u"..."_s);
    auto *BtnHDate = ageingButton(pages[0], u"BtnHDate"_s, u"..."_s);
    auto *Command2 = ageingButton(pages[1], u"Command2"_s, u"..."_s);
    auto *labCustBalance = ageingNamed<QLabel>(pages[0], u"labCustBalance"_s);
    auto *labCustBalancePay = ageingNamed<QLabel>(pages[1], u"labCustBalancePay"_s);

    // The two sides: their boxes, the grid and the total.
    for (int side = 0; side < 2; ++side) {
        const bool pay = side == 1;
        QWidget *p = pages[side];
        auto *grid = new QGridLayout;
        // Places a caption and its box as a pair: pair 0 takes grid columns 0 and 1, pair 1 takes
        // 2 and 3, which leaves column 4 for the "..." button. The "A/c Code" labels are
        // remembered because push gives them the model's caption.
        auto row = [&](int r, const QString &caption, const QString &name, int col) {
            auto *l = new QLabel(caption, p);
            if (caption == u"A/c Code")
                acCodeCaptions_.push_back(l);
            grid->addWidget(l, r, col * 2);
            grid->addWidget(box(name), r, col * 2 + 1);
        };
        // Most box names differ between the sides only by this suffix, as in txtRef and txtRefPay.
        // The document number, name and total boxes do not follow that pattern and are picked by
        // hand.
        const QString s = pay ? u"Pay"_s : QString();
        row(0, u"Doc.No"_s, pay ? u"txtVNoPay"_s : u"txtVouNo"_s, 0);
        row(0, u"Date"_s, u"DtpDate"_s + s, 1);
        grid->addWidget(pay ? Command2 : BtnHDate, 0, 4);
        row(1, u"A/c Code"_s, u"txtAcCode"_s + s, 0);
        row(1, u"Name"_s, pay ? u"txtNamePay"_s : u"TxtName"_s, 1);
        grid->addWidget(pay ? Command1 : BtnHCust, 1, 4);
        row(2, u"Ref"_s, u"txtRef"_s + s, 0);
        row(2, u"Currency"_s, u"txtCurrency"_s + s, 1);
        row(3, u"Amount"_s, u"txtAmount"_s + s, 0);
        auto *v = new QVBoxLayout(p);
        v->addLayout(grid);
        v->addWidget(pay ? labCustBalancePay : labCustBalance);
        v->addWidget(pay ? GrdPay : GrdTrans, 1);
        auto *total = new QHBoxLayout;
        total->addStretch();
        total->addWidget(new QLabel(u"Total"_s, p));
        total->addWidget(box(pay ? u"txtGtPay"_s : u"txtBillsTotal"_s));
        v->addLayout(total);
    }

    // Payment method and bank details.
    OptCash = ageingNamed<QRadioButton>(this, u"OptCash"_s);
    OptCash->setText(u"Cash"_s);
    OptBank = ageingNamed<QRadioButton>(this, u"OptBank"_s);
    OptBank->setText(u"Bank"_s);
    OptCredit = ageingNamed<QRadioButton>(this, u"OptCredit"_s);
    OptCredit->setText(u"Credit Card"_s);
    FrameBank = ageingNamed<QFrame>(this, u"FrameBank"_s);
    cmbPAYMTH = ageingNamed<QComboBox>(FrameBank, u"cmbPAYMTH"_s);
    // The order of the items matters, since the model receives the chosen index and not the text.
    cmbPAYMTH->addItems({u"Cheque"_s, u"Bacs"_s, u"Bank Transfer"_s, u"Others"_s});
    Command3 = ageingButton(FrameBank, u"Command3"_s, u"Code & Name"_s);
    auto *Command4 = ageingButton(FrameBank, u"Command4"_s, u"..."_s);
    // Being a child of FrameBank, this frame disappears with it, whatever its own visibility says.
    fraNotCheque = ageingNamed<QFrame>(FrameBank, u"fraNotCheque"_s);
    auto *cmdNCDate = ageingButton(fraNotCheque, u"cmdNCDate"_s, u"..."_s);
    auto *bank = new QGridLayout(FrameBank);
    bank->addWidget(new QLabel(u"Bank Details"_s, FrameBank), 0, 0);
    bank->addWidget(new QLabel(u"Payment Method"_s, FrameBank), 1, 0);
    bank->addWidget(cmbPAYMTH, 1, 1);
    bank->addWidget(box(u"txtBank"_s), 2, 1);
    bank->addWidget(box(u"txtBankUCode"_s), 2, 2);
    bank->addWidget(Command3, 2, 0);
    bank->addWidget(new QLabel(u"Cheque No"_s, FrameBank), 3, 0);
    bank->addWidget(box(u"txtChqNo"_s), 3, 1);
    bank->addWidget(new QLabel(u"Cheque Date"_s, FrameBank), 4, 0);
    bank->addWidget(box(u"dtpChkDate"_s), 4, 1);
    bank->addWidget(Command4, 4, 2);
    bank->addWidget(new QLabel(u"Drawn Bank"_s, FrameBank), 5, 0);
    bank->addWidget(box(u"txtDrnBank"_s), 5, 1);
    auto *nc = new QGridLayout(fraNotCheque);
    box(u"txtNCRef"_s)->setParent(fraNotCheque);
    box(u"dtpNCDate"_s)->setParent(fraNotCheque);
    nc->addWidget(new QLabel(u"Reference"_s, fraNotCheque), 0, 0);
    nc->addWidget(box(u"txtNCRef"_s), 0, 1);
    nc->addWidget(new QLabel(u"Date"_s, fraNotCheque), 1, 0);
    nc->addWidget(box(u"dtpNCDate"_s), 1, 1);
    nc->addWidget(cmdNCDate, 1, 2);
    bank->addWidget(fraNotCheque, 6, 0, 1, 3);
    frmCreditCard = ageingNamed<QFrame>(this, u"frmCreditCard"_s);
    BtnCreditCard = ageingButton(frmCreditCard, u"BtnCreditCard"_s, u"Credit Card Details --->"_s);
    (new QHBoxLayout(frmCreditCard))->addWidget(BtnCreditCard);

    CmdSave = ageingButton(this, u"CmdSave"_s, u"&Save"_s);
    CmdDelete = ageingButton(this, u"CmdDelete"_s, u"&Delete"_s);
    cmdCancel = ageingButton(this, u"cmdCancel"_s, u"&Cancel"_s);

    auto *options = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(OptCash), static_cast<QWidget *>(OptBank),
                       static_cast<QWidget *>(OptCredit)})
        options->addWidget(w);
    options->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {CmdSave, CmdDelete, cmdCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblName);
    layout->addWidget(sTab, 1);
    layout->addLayout(options);
    layout->addWidget(FrameBank);
    layout->addWidget(frmCreditCard);
    layout->addLayout(buttons);

    // Each binding joins one of the model's grids to its table view and cell editor; the window
    // owns both bindings as their parent.
    receiptBinding_ = new core::forms::GridBinding(model_.GrdTrans, this);
    receiptBinding_->SetAllObjects(GrdTrans, txtGrid, nullptr, nullptr, nullptr);
    paymentBinding_ = new core::forms::GridBinding(model_.GrdPay, this);
    paymentBinding_->SetAllObjects(GrdPay, txtGrdPay, nullptr, nullptr, nullptr);
    // The totals follow the allocation column as it is typed.
    for (core::STDGRID *g : {&model_.GrdTrans, &model_.GrdPay}) {
        // The handler already in place is kept and called first, so the totals copied afterwards
        // include the new value. It is called without a check and must therefore be set by now.
        // Only the two total boxes are refreshed, because a full push would also refresh the grid
        // under the open editor.
        auto editing = g->WhenEditing;
        g->WhenEditing = [this, editing](core::GridEditor o, int r, int c) {
            editing(o, r, c);
            box(u"txtBillsTotal"_s)->setText(model_.txtBillsTotal);
            box(u"txtGtPay"_s)->setText(model_.txtGtPay);
        };
    }
    // The columns after AllocCol hold data the user does not see. Hiding them has to follow the
    // binding, as a table header ignores a request to hide a column it does not have yet.
    for (QTableView *g : {GrdTrans, GrdPay})
        for (int c = AgeingWindow::AllocCol + 1; c < AgeingWindow::ColumnCount; ++c)
            g->setColumnHidden(c, true);

    // clicked is raised by the user and not by setChecked, so the options need no pushing_ guard.
    connect(OptCash, &QRadioButton::clicked, this, [this] {
        pull();
        apply(model_.OptCash_Click());
    });
    connect(OptBank, &QRadioButton::clicked, this, [this] {
        pull();
        apply(model_.OptBank_Click());
    });
    connect(OptCredit, &QRadioButton::clicked, this, [this] {
        pull();
        apply(model_.OptCredit_Click());
    });
    // Qt reports -1 for a click beside the tabs, which is dropped here.
    connect(sTab, &QTabWidget::tabBarClicked, this, [this](int tab) {
        if (tab < 0 || pushing_)
            return;
        pull();
        apply(model_.sTab_Click(tab));
    });
    // activated comes only from a choice by the user, so setting the index in push does not lead
    // back here.
    connect(cmbPAYMTH, &QComboBox::activated, this, [this](int index) {
        pull();
        model_.cmbPAYMTH_Click(index);
        push();
    });
    // textEdited reacts to typing alone. Text set by push or by other code does not start another
    // party lookup.
    for (const auto &[code, side] : {std::pair{u"txtAcCode"_s, AgeingSide::Receipt},
                                     std::pair{u"txtAcCodePay"_s, AgeingSide::Payment}})
        connect(box(code), &QLineEdit::textEdited, this, [this, side = side](const QString &text) {
            pull();
            model_.partyCodeChanged(side, text);
            push();
        });
    // These id boxes are hidden and filled by code, so textChanged is needed to notice a new
    // party. Since push sets them as well, the guard keeps the model from handling its own value
    // as a fresh choice.
    for (const auto &[id, side] : {std::pair{u"txtCustID"_s, AgeingSide::Receipt},
                                   std::pair{u"txtCustIDPay"_s, AgeingSide::Payment}})
        connect(box(id), &QLineEdit::textChanged, this, [this, side = side] {
            if (pushing_)
                return;
            pull();
            model_.partyIdChanged(side);
            push();
        });
    // As with the party id, a bank code written into this hidden box makes the model look at the
    // bank again, unless the change came from push.
    connect(box(u"txtBankNaCCode"_s), &QLineEdit::textChanged, this, [this] {
        if (pushing_)
            return;
        pull();
        model_.bankCodeChanged();
        push();
    });
    connect(BtnHCust, &QPushButton::clicked, this, [this] { pickParty(AgeingSide::Receipt); });
    connect(Command1, &QPushButton::clicked, this, [this] { pickParty(AgeingSide::Payment); });
    connect(Command3, &QPushButton::clicked, this, &FAgeIng::pickBank);
    connect(BtnHDate, &QPushButton::clicked, this,
            [this, BtnHDate] { calendar(u"DtpDate"_s, BtnHDate, 2500); });
    connect(Command2, &QPushButton::clicked, this,
            [this, Command2] { calendar(u"DtpDatePay"_s, Command2, 2500); });
    connect(Command4, &QPushButton::clicked, this,
            [this, Command4] { calendar(u"dtpChkDate"_s, Command4, 4550); });
    connect(cmdNCDate, &QPushButton::clicked, this,
            [this, cmdNCDate] { calendar(u"dtpNCDate"_s, cmdNCDate, 4550); });
    connect(BtnCreditCard, &QPushButton::clicked, this, [this] {
        pull();
        apply(model_.BtnCreditCard_Click());
    });
    connect(CmdSave, &QPushButton::clicked, this, &FAgeIng::CmdSave_Click);
    connect(CmdDelete, &QPushButton::clicked, this, &FAgeIng::CmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FAgeIng::cmdCancel_Click);

    // The filter goes on the window and on each child that exists at this point. A widget created
    // later would miss the shortcuts and the Return handling unless it gets the filter too.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // Loading comes last because push touches nearly every widget and both bindings, which must
    // all exist by then.
    model_.Form_Load(rt().mainWindow ? rt().mainWindow->panelText(4) : QString());
    push();
}

// The search is recursive, so a box is found even after a layout has moved it to another parent.
// An unknown name gives null, which most callers do not check.
QLineEdit *FAgeIng::box(const QString &name) const {
    return findChild<QLineEdit *>(name);
}

// Brings typed text into the model and must run before a model call, or the push that follows
// would overwrite the typing with old values. The options and the current tab are not read,
// because their click handlers report them to the model.
void FAgeIng::pull() {
    for (const BoxMember &b : boxMembers)
        model_.*b.member = box(QString::fromLatin1(b.name))->text();
    // This Tag travels one way: it is read from the box here, and push does not write it back.
    model_.BnkBankCtrlIdTag = box(u"BnkBankCtrlId"_s)->property("Tag").toString();
    model_.cmbPAYMTH = cmbPAYMTH->currentIndex();
}

void FAgeIng::push() {
    // A counter instead of a flag, so that a push started inside another one does not lift the
    // guard too early.
    ++pushing_;
    for (const BoxMember &b : boxMembers) {
        QLineEdit *e = box(QString::fromLatin1(b.name));
        // Equal text is skipped because setText moves the cursor to the end, which would disturb
        // someone typing in the middle of an account code while each keystroke causes a push.
        if (e->text() != model_.*b.member)
            e->setText(model_.*b.member);
    }
    lblName->setText(model_.lblName);
    sTab->setTabText(0, model_.receiptCaption);
    sTab->setTabText(1, model_.paymentCaption);
    sTab->setCurrentIndex(model_.sTab);
    for (QLabel *l : acCodeCaptions_)
        l->setText(model_.acCodeCaption);
    findChild<QLabel *>(u"labCustBalance"_s)->setText(model_.labCustBalance);
    findChild<QLabel *>(u"labCustBalancePay"_s)->setText(model_.labCustBalancePay);
    OptCash->setChecked(model_.OptCash);
    OptBank->setChecked(model_.OptBank);
    OptCredit->setChecked(model_.OptCredit);
    FrameBank->setVisible(model_.FrameBankVisible);
    fraNotCheque->setVisible(model_.fraNotChequeVisible);
    frmCreditCard->setVisible(model_.frmCreditCardVisible);
    cmbPAYMTH->setCurrentIndex(model_.cmbPAYMTH);
    receiptBinding_->gridChanged();
    paymentBinding_->gridChanged();
    // Runs after the frames have been shown or hidden, since the space needed depends on them.
    growToFit();
    --pushing_;
}

void FAgeIng::growToFit() {
    // A frame shown below the tabs makes the window taller rather than squashing the boxes.
    QLayout *l = layout();
    if (!l)
        return;
    // The layout is recalculated at once; otherwise the minimum size could still be that of the
    // frames shown before.
    l->activate();
    // Inside an MDI area the surrounding subwindow has to be resized, since it sets the size of
    // this widget.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    QWidget *outer = sub ? static_cast<QWidget *>(sub) : this;
    const QSize room = sub ? sub->contentsRect().size() : size();
    // Negative differences become 0, so the window grows but does not shrink. If 600 x 500 is
    // needed and 640 x 420 is there, the difference of -40 x 80 becomes 0 x 80 and the window gets
    // 80 pixels taller.
    const QSize grow = (l->totalMinimumSize() - room).expandedTo(QSize(0, 0));
    if (grow.width() > 0 || grow.height() > 0)
        outer->resize(outer->size() + grow);
}

// The model answers with an object name to focus, with "close", or with nothing. The push comes
// first so that a frame holding the target is already visible and the text to select is the new
// one. A name that matches no widget is ignored.
void FAgeIng::apply(const QString &focus) {
    push();
    if (focus == u"close") {
        close();
        return;
    }
    if (focus.isEmpty())
        return;
    if (QWidget *w = findChild<QWidget *>(focus)) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->selectAll();
        w->setFocus();
    }
}

// The explorer command calls this by name after showing the form. The constructor read the party
// kind only once, so a window still open from a supplier list has to be switched here when it is
// opened for customers. Other panel texts leave the kind as it was.
void FAgeIng::openFromExplorer() {
    pull();
    // A window kept from an earlier opening takes the party kind of this one.
    if (core::MainWindowPort *main = rt().mainWindow)
        if (const QString kind = main->panelText(4); kind == u"Customer" || kind == u"Supplier")
            model_.accountKind = kind;
    apply(model_.openFromExplorer());
}

void FAgeIng::openForFolder(bool receipt, const QString &folderNo, const QString &userCode,
                            const QString &name, const QString &prtycode) {
    pull();
    apply(model_.openForFolder(receipt, folderNo, userCode, name, prtycode));
}

void FAgeIng::ZoomingAgeing(int VrType) {
    pull();
    apply(model_.ZoomingAgeing(VrType));
}

// Lays the editor over the grid's current cell, slightly inside its lines. With the grid at (10,
// 60) and a cell at (100, 40) of 80 x 20, the editor lands at (111, 103) with 77 x 14. Both
// widgets need the same parent, because the grid's own position is part of the sum.
void FAgeIng::txtPositionAccountName(QLineEdit *editor, QTableView *grid) {
    if (!editor || !grid)
        return;
    const QRect cell = grid->visualRect(grid->currentIndex());
    editor->setGeometry(grid->x() + cell.x() + 1, grid->y() + cell.y() + 3, cell.width() - 3,
                        cell.height() - 6);
    editor->setAlignment(Qt::AlignRight);
    editor->show();
    // Enabling has to come before setFocus, as a disabled widget does not accept the focus.
    editor->setEnabled(true);
    editor->selectAll();
    editor->setFocus();
}

void FAgeIng::CmdSave_Click() {
    pull();
    const QString focus = model_.CmdSave_Click();
    // apply may close the window, but WA_DeleteOnClose deletes it later from the event loop, so
    // model_ can still be read below.
    apply(focus);
    if (model_.folderToReload.isEmpty())
        return;
    // The folder window shows the folder's new paid amount; accounting knows it only by name.
    if (QWidget *folder = core::FormRegistry::instance().loadedForm(u"FFolder"_s))
        core::callMember(folder, u"fnSelectFolderDetails"_s, {model_.folderToReload});
}

void FAgeIng::CmdDelete_Click() {
    pull();
    apply(model_.CmdDelete_Click());
}

void FAgeIng::cmdCancel_Click() {
    pull();
    apply(model_.cmdCancel_Click());
}

void FAgeIng::pickParty(AgeingSide side) {
    pull();
    const AgeingWindow::PickList list = model_.partyPickList(side);
    // Shows whatever the model changed while preparing the list, before the list opens.
    push();
    QPushButton *b = side == AgeingSide::Receipt ? BtnHCust : Command1;
    QLineEdit *name = box(side == AgeingSide::Receipt ? u"TxtName"_s : u"txtNamePay"_s);
    // Pixels become twips at 15 to one, plus a fixed offset: a sum of 200 pixels gives 200 * 15 +
    // 1390 = 4390. The list is opened with modal false, so no result is read here; a chosen party
    // arrives later through the change signal of the hidden id box.
    const qint64 top = qint64(sTab->y() + b->y() + b->height()) * 15 + 1390;
    const qint64 left = qint64(sTab->x() + name->x()) * 15 + 50;
    lookup::showInvList(this, list.query, list.heading, list.returnKey, top, left, false);
}

void FAgeIng::pickBank() {
    const qint64 top = qint64(Command3->y() + Command3->height()) * 15 + 3000;
    lookup::showSubList(this, AgeingWindow::bankPickQuery(), {}, AgeingWindow::bankPickHeading(),
                        u"txtBank"_s, top, 800);
    // Unlike the party list, this one is expected to be finished when the call returns, because
    // the boxes are read straight afterwards.
    pull();
    model_.bankPicked();
    push();
}

// Opens the shared month view near the button and gives it the name of the box to serve. A
// button's y counts from its own parent, not from the window, so the offset makes up the rest:
// 2500 for the buttons on the tabs, 4550 for those in the bank frame. With the window at y 100 and
// the button at y 10, the top is 110 * 15 + 2500 = 4150.
void FAgeIng::calendar(const QString &dateBox, QWidget *button, int offset) {
    QLineEdit *date = box(dateBox);
    const qint64 left = qint64(x() + date->x()) * 15 - 500;
    const qint64 top = qint64(y() + button->y()) * 15 + offset;
    core::forms::ClassFormSeting::shared().SetMonthView(top, left, this, dateBox);
}

// Sees events before the watched widget does; returning true swallows the key. The order of the
// tests matters: Escape and the Alt shortcuts work from any filtered widget, then come the rules
// for Return, and last the check on numeric boxes.
bool FAgeIng::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        if (k == Qt::Key_Escape) {
            cmdCancel_Click();
            return true;
        }
        // Alt with a letter other than C, D or S is passed on, so other shortcuts keep working.
        if (key->modifiers() & Qt::AltModifier) {
            if (k == Qt::Key_C)
                cmdCancel_Click();
            else if (k == Qt::Key_D)
                CmdDelete_Click();
            else if (k == Qt::Key_S)
                CmdSave_Click();
            else
                return QWidget::eventFilter(watched, event);
            return true;
        }
        auto *e = qobject_cast<QLineEdit *>(watched);
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && e) {
            const QString name = e->objectName();
            // Return in a document number calls the recall hook with the model and the voucher
            // type. If no hook is set, Return falls through and moves to the next control.
            if ((name == u"txtVouNo" || name == u"txtVNoPay") && model_.recall) {
                pull();
                apply(model_.recall(model_, model_.txtVrType.toInt()));
                return true;
            }
            // With a code typed, Return moves to the button that opens the party list; with an
            // empty box it goes on to the next control instead.
            if ((name == u"txtAcCode" && !e->text().isEmpty()) ||
                (name == u"txtAcCodePay" && !e->text().isEmpty())) {
                (name == u"txtAcCode" ? BtnHCust : Command1)->setFocus();
                return true;
            }
            // While the grid is in use, Return is left to the grid and its editor, so moving to
            // the next control is suppressed.
            if (!inGrid_ && e != txtGrid && e != txtGrdPay) {
                focusNextChild();
                return true;
            }
        }
        // Only single printable characters are tested, so Backspace and the arrow keys still work
        // in the numeric boxes. A result of 0 from the filter means the character is refused.
        if (e && numericBoxes.contains(e->objectName()) && key->text().size() == 1 &&
            key->text().at(0).isPrint() &&
            core::NumericKeyFilter(key->text().at(0).unicode(), e->text()) == 0)
            return true;
    } else if (event->type() == QEvent::FocusIn) {
        // Focus on a grid or its editor sets the flag, and only the three boxes named below clear
        // it; any other control leaves it as it was. The event itself is still passed on.
        if (watched == GrdTrans || watched == GrdPay || watched == txtGrid || watched == txtGrdPay)
            inGrid_ = true;
        else if (const QString n = watched->objectName();
                 n == u"txtVouNo" || n == u"txtAmount" || n == u"txtAmountPay")
            inGrid_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void FAgeIng::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // ActivationChange is sent on losing activation as well, so isActiveWindow picks out the gain.
    // The pull keeps text typed before the user switched away, which the push would otherwise
    // replace.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !pushing_) {
        pull();
        model_.Form_Activate();
        push();
    }
}

} // namespace tarvik::accounts::cashbank::forms
