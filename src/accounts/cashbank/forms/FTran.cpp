/*
 * Shows and drives the voucher window, whose rules and data live in the TranWindow model; cash,
 * journal and bank vouchers share it, one page each. An action runs in a fixed order: pull()
 * copies the boxes into the model, the model works and returns a Focus, and apply() pushes the
 * model back and moves the focus. Leaving out the pull would let the push overwrite what the user
 * has typed. The grids' rows stay in the model and reach the screen through two GridBindings and
 * wrapped hooks. An event filter on the window and its children handles the keys and the checks on
 * leaving a date.
 */
#include "accounts/cashbank/forms/FTran.h"

#include "accounts/cashbank/ReceiptPrint.h"
#include "accounts/cashbank/forms/BankTab.h"
#include "accounts/cashbank/forms/JournalTab.h"

#include "accounts/cashbank/forms/FormWidgets.h"
#include "core/forms/ClassFormSeting.h"
#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FSubList.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using Focus = TranWindow::Focus;

namespace {

// The boxes of the bank tab with their captions; the hidden ones hold codes ("" caption).
struct BankBoxSpec {
    const char *name;
    // Null hides the box, an empty string puts it in column 2 of the row begun by the entry before
    // it, and other text starts a new row with that caption.
    const char *caption;
    // Ties the widget to its model field, so that pullBank() and pushBank() can copy both ways
    // from this one table.
    QString BankTab::*member;
};
// The order is the layout and the tab order. txtBank opens row 0 and txtBankUCode joins it there,
// TxtParty opens row 1, and so on to txtNarration in row 7; a "" entry must therefore stay behind
// its captioned box.
const BankBoxSpec bankBoxes[] = {{"txtBank", "Bank", &BankTab::txtBank},
                                 {"txtBankUCode", "", &BankTab::txtBankUCode},
                                 {"BnkBankId", nullptr, &BankTab::BnkBankId},
                                 {"BnkBankGrpId", nullptr, &BankTab::BnkBankGrpId},
                                 {"BnkBankCtrlId", nullptr, &BankTab::BnkBankCtrlId},
                                 {"TxtParty", "Account Name", &BankTab::TxtParty},
                                 {"txtPartyUCode", "", &BankTab::txtPartyUCode},
                                 {"BnkAccId", nullptr, &BankTab::BnkAccId},
                                 {"BnkAccCtrlId", nullptr, &BankTab::BnkAccCtrlId},
                                 {"BnkAccGrpId", nullptr, &BankTab::BnkAccGrpId},
                                 {"BnkTablType", nullptr, &BankTab::BnkTablType},
                                 {"TxtDrawnBank", "Drawn On", &BankTab::TxtDrawnBank},
                                 {"TxtDrawnBankUCode", "", &BankTab::TxtDrawnBankUCode},
                                 {"BnkDrawnBankId", nullptr, &BankTab::BnkDrawnBankId},
                                 {"txtChequeNo", "Cheque No", &BankTab::txtChequeNo},
                                 {"DtpChqDate", "Cheque Date", &BankTab::DtpChqDate},
                                 {"TxtCharge", "Charge", &BankTab::TxtCharge},
                                 {"txtAmount", "Amount", &BankTab::txtAmount},
                                 {"txtNarration", "Narration", &BankTab::txtNarration}};

// Both ends are included, so 8 to 11 hides four columns.
void hideKeyColumns(QTableView *grid, int from, int to) {
    for (int c = from; c <= to; ++c)
        grid->setColumnHidden(c, true);
}

} // namespace

FTran::FTran(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FTran"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    // These two hidden boxes carry the voucher type and the recall mark. pull() reads them like
    // visible ones, so a value put into the model before a pull is lost.
    mVrType = named<QLineEdit>(this, "mVrType");
    mVrType->hide();
    txtFind = named<QLineEdit>(this, "txtFind");
    txtFind->hide();

    SSTab1 = named<QTabWidget>(this, "SSTab1");
    auto *page = new QWidget(SSTab1);
    SSTab1->addTab(page, QString());
    txtRecVouNo = named<QLineEdit>(page, "txtRecVouNo");
    txtRecVouNo->setMaxLength(10);
    dtpTransDate = named<QLineEdit>(page, "dtpTransDate");
    txtRefNo = named<QLineEdit>(page, "txtRefNo");
    txtCurrency = named<QLineEdit>(page, "txtCurrency");
    lblName = label(page, "lblName");
    lblHelp = label(page, "lblHelp");
    BtnHCommon = button(page, "BtnHCommon", QStringLiteral("..."));
    BtnHCommon->hide();
    chkSavePrint = named<QCheckBox>(page, "chkSavePrint");
    chkSavePrint->setText(QStringLiteral("Save/Print"));
    Command1 = button(page, "Command1", QStringLiteral("Command1"));

    tabSub = named<QTabWidget>(page, "tabSub");
    Fme1 = named<QWidget>(tabSub, "Fme1");
    Fme2 = named<QWidget>(tabSub, "Fme2");
    fme3 = named<QWidget>(tabSub, "fme3");
    // The order of the pages matters: model_.tabPage is used as the index, so cash is 0, journal 1
    // and bank 2.
    tabSub->addTab(Fme1, QString());
    tabSub->addTab(Fme2, QString());
    tabSub->addTab(fme3, QString());
    // Without the bar the user cannot switch pages; the page follows from the model alone, in
    // push().
    tabSub->tabBar()->hide();

    // Cash tab.
    GrdTrans = named<QTableView>(Fme1, "GrdTrans");
    GrdTrans->setMinimumSize(640, 260);
    txtAccountName = named<QLineEdit>(Fme1, "txtAccountName");
    cmdH2Grd = button(Fme1, "cmdH2Grd", QStringLiteral("..."));
    lblTotal = label(Fme1, "lblTotal", QStringLiteral("0"));
    auto *cash = new QVBoxLayout(Fme1);
    cash->addWidget(GrdTrans, 1);
    auto *cashTotal = new QHBoxLayout;
    cashTotal->addStretch();
    cashTotal->addWidget(new QLabel(QStringLiteral("Total Amount"), Fme1));
    cashTotal->addWidget(lblTotal);
    cash->addLayout(cashTotal);

    // Journal tab.
    GrdJrnl = named<QTableView>(Fme2, "GrdJrnl");
    txtJouAccName = named<QLineEdit>(Fme2, "txtJouAccName");
    cmdH2Journal = button(Fme2, "cmdH2Journal", QStringLiteral("..."));
    lblDrTotal = label(Fme2, "lblDrTotal", QStringLiteral("0"));
    lblCrTotal = label(Fme2, "lblCrTotal", QStringLiteral("0"));
    auto *journal = new QVBoxLayout(Fme2);
    journal->addWidget(GrdJrnl, 1);
    auto *journalTotal = new QHBoxLayout;
    journalTotal->addStretch();
    journalTotal->addWidget(new QLabel(QStringLiteral("Total Amount"), Fme2));
    journalTotal->addWidget(lblDrTotal);
    journalTotal->addWidget(lblCrTotal);
    journal->addLayout(journalTotal);

    // Bank tab: its boxes, a name box with its user code beside it on one row.
    auto *bank = new QGridLayout(fme3);
    // Starts before the first row because a captioned box steps on before it is placed. After the
    // loop row is 7, and the balance label below takes row 8.
    int row = -1;
    for (const BankBoxSpec &b : bankBoxes) {
        auto *box = named<QLineEdit>(fme3, b.name);
        if (!b.caption) {
            box->hide();
            continue;
        }
        const bool beside = *b.caption == 0;
        if (!beside) {
            ++row;
            bank->addWidget(new QLabel(QString::fromLatin1(b.caption), fme3), row, 0);
        }
        bank->addWidget(box, row, beside ? 2 : 1);
    }
    // Not added to the layout, since placeBankButton() sets its geometry by hand over the box it
    // serves.
    cmdH2Bank = button(fme3, "cmdH2Bank", QStringLiteral("..."));
    cmdH2Bank->hide();
    lblPartyBalance = label(fme3, "lblPartyBalance", model_.bank().lblPartyBalance);
    bank->addWidget(lblPartyBalance, ++row, 0, 1, 3);
    bankBox(QStringLiteral("txtAmount"))->setAlignment(Qt::AlignRight);

    // The in-form candidate list.
    fmeH2 = named<QFrame>(this, "fmeH2");
    GridSubList = named<QTableWidget>(fmeH2, "GridSubList");
    (new QVBoxLayout(fmeH2))->addWidget(GridSubList);
    fmeH2->hide();

    BtnSave = button(this, "BtnSave", QStringLiteral("&Save"));
    BtnCancel = button(this, "BtnCancel", QStringLiteral("&Cancel"));
    BtnDelete = button(this, "BtnDelete", QStringLiteral("&Delete"));
    BtnDelete->setEnabled(false);

    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Vou. No"), page), 0, 0);
    boxes->addWidget(txtRecVouNo, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Date"), page), 0, 2);
    boxes->addWidget(dtpTransDate, 0, 3);
    boxes->addWidget(BtnHCommon, 0, 4);
    boxes->addWidget(new QLabel(QStringLiteral("Ref."), page), 1, 0);
    boxes->addWidget(txtRefNo, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Currency"), page), 1, 2);
    boxes->addWidget(txtCurrency, 1, 3);
    boxes->addWidget(lblName, 0, 5);
    boxes->addWidget(chkSavePrint, 1, 5);
    boxes->addWidget(Command1, 1, 6);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(boxes);
    pageLayout->addWidget(tabSub, 1);
    pageLayout->addWidget(lblHelp);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BtnSave, BtnDelete, BtnCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(fmeH2);
    layout->addLayout(buttons);

    binding_ = new core::forms::GridBinding(model_.GrdTrans, this);
    binding_->SetAllObjects(GrdTrans, txtAccountName, nullptr, nullptr, nullptr);
    binding_->SetPickerButton(cmdH2Grd);
    journalBinding_ = new core::forms::GridBinding(model_.GrdJrnl, this);
    journalBinding_->SetAllObjects(GrdJrnl, txtJouAccName, nullptr, nullptr, nullptr);
    journalBinding_->SetPickerButton(cmdH2Journal);
    // Opening the list from here lets the grid's own pick request and the button beside the cell
    // take the same path through cmdH2Grd_Click().
    model_.GrdTrans.WhenPick = [this](core::GridPicker, int, int, bool &handled) {
        handled = true;
        cmdH2Grd_Click();
    };
    // The grid's own hooks come first; the window shows what they changed.
    auto editing = model_.GrdTrans.WhenEditing;
    // The model's hook is captured by value because the member is replaced here; reading it again
    // inside the lambda would make it call itself. Running it first means lblTotal has its new
    // value when it is shown.
    model_.GrdTrans.WhenEditing = [this, editing](core::GridEditor o, int r, int c) {
        editing(o, r, c);
        lblTotal->setText(model_.lblTotal);
        showCandidates();
    };
    auto finish = model_.GrdTrans.WhenFinish;
    model_.GrdTrans.WhenFinish = [this, finish](core::GridEditor o, int r, int c, bool &f) {
        finish(o, r, c, f);
        lblTotal->setText(model_.lblTotal);
        fmeH2->hide();
    };

    model_.GrdJrnl.WhenPick = [this](core::GridPicker, int, int, bool &handled) {
        handled = true;
        cmdH2Journal_Click();
    };
    // The journal's totals follow its grid.
    for (auto *hook : {&model_.GrdJrnl.WhenEditing, &model_.GrdJrnl.WhenStart}) {
        // A separate copy for each of the two hooks, so that both lambdas call the hook they
        // replaced and not each other's.
        auto inner = *hook;
        *hook = [this, inner](core::GridEditor o, int r, int c) {
            inner(o, r, c);
            lblDrTotal->setText(model_.lblDrTotal);
            lblCrTotal->setText(model_.lblCrTotal);
        };
    }
    auto journalFinish = model_.GrdJrnl.WhenFinish;
    model_.GrdJrnl.WhenFinish = [this, journalFinish](core::GridEditor o, int r, int c, bool &f) {
        journalFinish(o, r, c, f);
        lblDrTotal->setText(model_.lblDrTotal);
        lblCrTotal->setText(model_.lblCrTotal);
    };
    connect(Command1, &QPushButton::clicked, this, &FTran::Command1_Click);

    // The calendar writes the chosen date back into dtpTransDate.
    connect(BtnHCommon, &QPushButton::clicked, this, [this] {
        // A button at y 10 gives a top of 10 * 15 + 2100 = 2250.
        const qint64 top = qint64(BtnHCommon->y()) * 15 + 2100;
        const qint64 left = qint64(dtpTransDate->x()) * 15;
        core::forms::ClassFormSeting::shared().SetMonthView(top, left, this,
                                                            QStringLiteral("dtpTransDate"));
    });
    connect(BtnSave, &QPushButton::clicked, this, &FTran::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FTran::BtnCancel_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FTran::BtnDelete_Click);
    connect(cmdH2Bank, &QPushButton::clicked, this, &FTran::cmdH2Bank_Click);
    // Follows the recall mark however the text gets into txtFind. The comparison is exact, so
    // "true" or "1" would leave Delete disabled.
    connect(txtFind, &QLineEdit::textChanged, this,
            [this](const QString &t) { BtnDelete->setEnabled(t == u"True"); });

    // Comes after the last child is built, because findChildren() cannot return later ones; it
    // also reaches nested widgets such as the bank boxes.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // Opening: the mode as the main window's panels show it now.
    const QString kind = rt().mainWindow ? rt().mainWindow->panelText(4) : QString();
    const QString transaction = rt().mainWindow ? rt().mainWindow->panelText(5) : QString();
    // The model is loaded before the push, so the first push fills the boxes from the opening mode
    // instead of blank fields. Without a main window both texts are empty.
    model_.Form_Load(kind, transaction);
    push();
    hideKeyColumns(GrdTrans, TranWindow::GroupCol, TranWindow::KindCol);
    hideKeyColumns(GrdJrnl, 8, 11);
}

// Call it before the model acts, and set fields such as mVrType after it. Grid cells are not
// copied here, as the grids are part of the model already.
void FTran::pull() {
    model_.mVrType = mVrType->text();
    model_.txtFind = txtFind->text();
    model_.txtRecVouNo = txtRecVouNo->text();
    model_.dtpTransDate = dtpTransDate->text();
    model_.txtRefNo = txtRefNo->text();
    model_.txtCurrency = txtCurrency->text();
    model_.chkSavePrint = chkSavePrint->isChecked();
    pullBank();
}

// Writes the whole model to the widgets. While it runs pushing_ is above zero, which keeps the
// date checks in eventFilter() from pulling half-written boxes back into the model. It is a
// counter, not a flag, so a push inside another does not lift that guard early.
void FTran::push() {
    ++pushing_;
    mVrType->setText(model_.mVrType);
    txtFind->setText(model_.txtFind);
    txtRecVouNo->setText(model_.txtRecVouNo);
    dtpTransDate->setText(model_.dtpTransDate);
    txtRefNo->setText(model_.txtRefNo);
    txtCurrency->setText(model_.txtCurrency);
    lblName->setText(model_.lblName);
    lblHelp->setText(model_.lblHelp);
    lblTotal->setText(model_.lblTotal);
    lblDrTotal->setText(model_.lblDrTotal);
    lblCrTotal->setText(model_.lblCrTotal);
    BtnDelete->setEnabled(model_.txtFind == u"True");
    pushBank();
    // The pages not in use are disabled so that the focus cannot land in their boxes. Disabling
    // the page that has the focus sends a FocusOut, one of the events pushing_ guards against.
    for (QWidget *frame : {Fme1, Fme2, fme3})
        frame->setEnabled(false);
    // A negative page means no voucher mode is set: the three pages stay disabled and the whole
    // tab widget is hidden.
    if (model_.tabPage >= 0) {
        tabSub->setCurrentIndex(model_.tabPage);
        tabSub->widget(model_.tabPage)->setEnabled(true);
    }
    tabSub->setVisible(model_.tabPage >= 0);
    showCandidates();
    --pushing_;
}

// The push has to come first, because it enables the page and a box on a disabled page cannot take
// the focus. By the time setFocus() runs, pushing_ is back down, so leaving a date box this way
// still has the date checked.
void FTran::apply(Focus focus) {
    push();
    switch (focus) {
    case Focus::Number:
        txtRecVouNo->setFocus();
        txtRecVouNo->selectAll();
        break;
    case Focus::Date:
        dtpTransDate->setFocus();
        break;
    case Focus::Reference:
        txtRefNo->setFocus();
        break;
    case Focus::Currency:
        txtCurrency->setFocus();
        break;
    case Focus::Grid:
        binding_->gridChanged();
        break;
    case Focus::JournalGrid:
        journalBinding_->gridChanged();
        break;
    case Focus::Close:
        // Closing also deletes the window, through WA_DeleteOnClose, once control is back in the
        // event loop.
        close();
        break;
    case Focus::BankBox:
        // The model gives the box by object name; a name not found on the bank page leaves the
        // focus where it is.
        if (QLineEdit *b = bankBox(model_.bank().focusBox))
            b->setFocus();
        break;
    default:
        break;
    }
}

void FTran::showCandidates() {
    const bool shown = model_.GrdTrans.Col() == TranWindow::CodeCol &&
                       model_.GrdTrans.editor().visible && !model_.candidates.empty();
    GridSubList->setColumnCount(6);
    GridSubList->setRowCount(int(model_.candidates.size()));
    GridSubList->setHorizontalHeaderLabels({QStringLiteral("PartyName"), QStringLiteral("Code")});
    int r = 0;
    for (const AccountCandidate &c : model_.candidates) {
        const QString cells[6] = {c.name, c.userCode, c.group, c.naccode, c.own, c.kind};
        // The table owns its items and setItem() deletes the one it replaces, so refilling does
        // not pile up old items.
        for (int col = 0; col < 6; ++col)
            GridSubList->setItem(r, col, new QTableWidgetItem(cells[col]));
        ++r;
    }
    // With three candidates the current row is 2. With none the row count is already 0 and no cell
    // is made current.
    if (r > 0)
        GridSubList->setCurrentCell(r - 1, 0);
    // The list stays hidden, as the window has always kept it: Enter takes its last row.
    Q_UNUSED(shown);
    fmeH2->hide();
}

void FTran::SetFormDetailTran() {
    pull();
    model_.SetFormDetailTran();
    push();
}

void FTran::ClearGrid() {
    pull();
    model_.ClearGrid();
    push();
}

void FTran::DisplayDetails(double VoucherNo, int VrType) {
    pull();
    // The number arrives as a double and is cut to a whole one, so 125.0 recalls voucher 125.
    apply(model_.DisplayDetails(qint64(VoucherNo), VrType));
}

bool FTran::ReceiptValidation() {
    pull();
    // The namespace is needed: inside the class the plain name would mean this method.
    const auto refusal = cashbank::ReceiptValidation(model_.entry());
    if (!refusal)
        return true;
    platform::Messages::inform(refusal->message, refusal->title, this);
    // Grid rows count from 1 here, so row 0 means the refusal is not about a cell. For a cell the
    // edit is started in the model first and apply() then brings the grid up to date.
    if (refusal->row > 0) {
        model_.GrdTrans.StartEdit(refusal->row, refusal->col);
        apply(Focus::Grid);
    } else if (!refusal->control.isEmpty()) {
        apply(Focus::Number);
    }
    return false;
}

bool FTran::SaveReceiptTransaction() {
    pull();
    // Set after pull(), which would otherwise put back the type held in the hidden mVrType box.
    // The push below runs whether or not the posting succeeded, so the widgets match the model in
    // both cases.
    model_.mVrType = QString::number(CashReceipt);
    const bool saved = model_.postCash();
    push();
    return saved;
}

bool FTran::SavePaymentTransaction() {
    pull();
    model_.mVrType = QString::number(CashPayment);
    const bool saved = model_.postCash();
    push();
    return saved;
}

// Posts a recalled cash voucher or journal again under its number; false for any other type.
bool FTran::UpdateTransaction(int VrType) {
    pull();
    // Turned down before the model's type or recall mark is touched, so a bank type leaves the
    // window as it was.
    if (VrType != CashReceipt && VrType != CashPayment && VrType != Journal)
        return false;
    model_.mVrType = QString::number(VrType);
    model_.txtFind = QStringLiteral("True");
    const bool saved = VrType == Journal ? model_.journal().post() : model_.postCash();
    push();
    return saved;
}

bool FTran::JournalValidation() {
    pull();
    // The cell being edited is left before entry() gathers the rows, so the check sees the grid as
    // it stands after that step.
    model_.GrdJrnl.leaveCell();
    const auto refusal = cashbank::JournalValidation(model_.journal().entry());
    if (!refusal)
        return true;
    platform::Messages::inform(refusal->message, refusal->title, this);
    if (refusal->row > 0) {
        model_.GrdJrnl.StartEdit(refusal->row, refusal->col);
        apply(Focus::JournalGrid);
    } else if (!refusal->control.isEmpty()) {
        apply(Focus::Number);
    }
    return false;
}

bool FTran::SaveJournalTransaction() {
    pull();
    model_.mVrType = QString::number(Journal);
    const bool saved = model_.journal().post();
    push();
    return saved;
}

void FTran::DisplayJournalDetails(double VoucherNo) {
    pull();
    apply(model_.journal().DisplayJournalDetails(qint64(VoucherNo)));
}

void FTran::ClearJourGrid() {
    pull();
    model_.journal().ClearJourGrid();
    push();
}

void FTran::PrintReceipt(double VoucherNo) {
    // Needed for vrType(), which depends on the mVrType field. Nothing is pushed afterwards, as
    // printing has no result to show in the boxes.
    pull();
    try {
        cashbank::PrintReceipt(rt().voConData, core::YearContext::fromRunTime(), model_.vrType(),
                               QString::number(qint64(VoucherNo)));
    } catch (const platform::UserError &error) {
        platform::Messages::show(error.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
}

void FTran::Command1_Click() {
    model_.Command1_Click();
}

void FTran::BtnSave_Click() {
    pull();
    apply(model_.BtnSave_Click());
}

void FTran::BtnCancel_Click() {
    pull();
    apply(model_.BtnCancel_Click());
}

void FTran::BtnDelete_Click() {
    pull();
    apply(model_.BtnDelete_Click());
}

// Looks among the direct children of the bank page and gives null for an unknown name. pullBank()
// and pushBank() use the result unchecked, which holds because the constructor makes a box for
// each entry of bankBoxes.
QLineEdit *FTran::bankBox(const QString &name) const {
    return fme3->findChild<QLineEdit *>(name, Qt::FindDirectChildrenOnly);
}

void FTran::pullBank() {
    BankTab &b = model_.bank();
    for (const BankBoxSpec &spec : bankBoxes)
        b.*spec.member = bankBox(QString::fromLatin1(spec.name))->text();
}

void FTran::pushBank() {
    BankTab &b = model_.bank();
    for (const BankBoxSpec &spec : bankBoxes)
        bankBox(QString::fromLatin1(spec.name))->setText(b.*spec.member);
    lblPartyBalance->setText(b.lblPartyBalance);
    placeBankButton();
}

// The floating button at the right end of the box it serves, shown as the model says.
void FTran::placeBankButton() {
    const BankTab &b = model_.bank();
    // An empty name is not looked up, since findChild() takes a null name as matching any line
    // edit. The button is a square as high as the box: a box at x 100, 200 wide and 24 high puts
    // it at 100 + 200 - 24 = 276. Both share the parent fme3, so no mapping is needed.
    if (QLineEdit *beside = b.buttonBeside.isEmpty() ? nullptr : bankBox(b.buttonBeside)) {
        const int width = beside->height();
        cmdH2Bank->setGeometry(beside->x() + beside->width() - width, beside->y(), width,
                               beside->height());
        // Keeps the button above the box it overlaps, which would otherwise cover it.
        cmdH2Bank->raise();
    }
    cmdH2Bank->setVisible(b.buttonVisible);
    cmdH2Bank->setDefault(b.buttonDefault);
}

void FTran::DisplayBankTransaction(double VoucherNo, int VoucherType) {
    pull();
    // Type and number go into the model after the pull, so that the push in apply() writes them to
    // the boxes.
    model_.mVrType = QString::number(VoucherType);
    model_.txtRecVouNo = QString::number(qint64(VoucherNo));
    apply(model_.bank().DisplayBankTransaction(qint64(VoucherNo), VoucherType));
}

bool FTran::SaveBankTransaction() {
    pull();
    // savedNo serves as the sign of success: it is zeroed, and a positive number after save()
    // means a voucher was posted. If the last one was 41 and this save is refused, savedNo is set
    // back to 41 and the result is false.
    const qint64 before = model_.savedNo;
    model_.savedNo = 0;
    apply(model_.bank().save());
    const bool saved = model_.savedNo > 0;
    if (!saved)
        model_.savedNo = before;
    return saved;
}

void FTran::cmdH2Bank_Click() {
    pull();
    BankTab &b = model_.bank();
    // Role and list are taken before buttonClicked(), so whatever that changes in the model cannot
    // alter what this click opens.
    const int role = b.BankPickRole;
    const auto list = b.pickList();
    b.buttonClicked();
    push();
    if (list) {
        // With the button at y 40 and 24 high, top is 64 * 15 + 3000 = 3960.
        const qint64 top = qint64(cmdH2Bank->y() + cmdH2Bank->height()) * 15 + 3000;
        lookup::showSubList(this, list->sql, list->sqlMore, list->heading, list->key, top, 800);
        return;
    }
    QLineEdit *target = bankBox(role == BankTab::CalendarRole ? QStringLiteral("DtpChqDate")
                                                              : QStringLiteral("txtAmount"));
    // The box lies inside nested pages, so its own x() and y() are relative to fme3; mapTo() gives
    // the place within the window. With the window at x 200 and the box at 50, the calendar's left
    // is 250 * 15 - 1890 = 1860.
    const QPoint at = target->mapTo(this, QPoint(0, 0));
    if (role == BankTab::CalendarRole) {
        core::forms::ClassFormSeting::shared().SetMonthView(qint64(cmdH2Bank->y()) * 15 + 2100,
                                                            qint64(x() + at.x()) * 15 - 1890, this,
                                                            QStringLiteral("DtpChqDate"));
    } else if (role == BankTab::CalculatorRole) {
        // Names the target box in the shared state before the calculator opens.
        rt().vsPopupControl = QStringLiteral("txtAmount");
        core::forms::ClassFormSeting::shared().SetCalculator(
            qint64(y() + at.y() + target->height()) * 15 + 25, qint64(x() + at.x()) * 15 + 25, this,
            QStringLiteral("txtAmount"));
    }
}

void FTran::cmdH2Grd_Click() {
    // Without a list for the current cell the click does nothing.
    if (const auto list = model_.pickList())
        pickFromList(*list, GrdTrans);
}

void FTran::cmdH2Journal_Click() {
    if (const auto list = model_.journal().pickList())
        pickFromList(*list, GrdJrnl);
}

void FTran::pickFromList(const CashPickList &list, QTableView *grid) {
    // The cast gives null both when no such form is found and when the form has another type;
    // either way no list opens.
    auto *sub = qobject_cast<lookup::FSubList *>(core::GetFormByName(QStringLiteral("FSubList")));
    if (!sub)
        return;
    const QRect cell = grid->visualRect(grid->currentIndex());
    // A grid at y 30 with the cell's bottom at 89 gives 119 * 15 + 3500 = 5285, so the list's
    // place follows the current row.
    const qint64 top = qint64(grid->y() + cell.bottom()) * 15 + 3500;
    // Set before the list is filled, and written for both outcomes, so the value left by an
    // earlier list does not carry over.
    rt().vbCMULTY_LIST = !list.sqlMore.isEmpty();
    sub->Fill_SubList(list.sql, list.sqlMore, list.heading, 3255, 5625, top, 800,
                      QStringLiteral("FTran"), list.key);
    if (sub->gridRows() <= 1)
        return;
    // exec() holds this call until the list is closed, while show() returns at once and the choice
    // comes later.
    if (list.modal)
        sub->exec();
    else
        sub->show();
}

// Returns true when the key is used up, which stops it from reaching the widget. The order counts:
// Escape, function keys and Alt keys are tested ahead of Enter, so they work in the grids and
// their editors too.
bool FTran::windowKey(QObject *watched, int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape) {
        // Esc in a cell's editor, or on its grid beside one, takes back that cell only: the
        // grid's binding does it.
        const bool inVoucherCell =
            (watched == txtAccountName || watched == GrdTrans) && model_.GrdTrans.editor().visible;
        const bool inJournalCell =
            (watched == txtJouAccName || watched == GrdJrnl) && model_.GrdJrnl.editor().visible;
        if (inVoucherCell || inJournalCell)
            return false;
        BtnCancel_Click();
        return true;
    }
    if (key == Qt::Key_F5 || key == Qt::Key_F6 || key == Qt::Key_F7) {
        pull();
        apply(model_.functionKey(key));
        return true;
    }
    if (modifiers & Qt::AltModifier) {
        if (key == Qt::Key_C) {
            BtnCancel_Click();
            return true;
        }
        if (key == Qt::Key_D) {
            // Alt+D is used up even while Delete is disabled, so it does not go on to the focused
            // widget.
            if (BtnDelete->isEnabled())
                BtnDelete_Click();
            return true;
        }
        if (key == Qt::Key_S) {
            BtnSave_Click();
            return true;
        }
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter here runs the model's step for the number, which decides where the focus goes, so it
    // comes before the general move to the next box.
    if (watched == txtRecVouNo) {
        pull();
        apply(model_.numberEnter());
        return true;
    }
    if (watched == txtCurrency) {
        pull();
        apply(model_.currencyEnter());
        return true;
    }
    // Narration is the last bank box, so Enter goes to Save. The parent is checked as well, so a
    // box of the same name elsewhere would not match.
    if (watched->objectName() == u"txtNarration" && watched->parent() == fme3) {
        BtnSave->setFocus();
        return true;
    }
    // In the grids and their editors Enter is left to the bindings, which step through the cells.
    // Elsewhere it acts as Tab while EnterMovesOn is set, and eventFilter() switches that by
    // focus.
    if (watched == txtAccountName || watched == GrdTrans || watched == txtJouAccName ||
        watched == GrdJrnl || !model_.EnterMovesOn)
        return false;
    focusNextChild();
    return true;
}

bool FTran::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (windowKey(watched, key->key(), key->modifiers()))
            return true;
        // The number, currency and amount boxes take numbers only.
        auto *box = qobject_cast<QLineEdit *>(watched);
        // Backspace, Delete and the arrows have no printable text and so pass; of single
        // characters, those for which the filter gives 0 are dropped.
        if ((box == txtRecVouNo || box == txtCurrency ||
             (box && box->objectName() == u"txtAmount")) &&
            key->text().size() == 1 && key->text().at(0).isPrint() &&
            core::NumericKeyFilter(key->text().at(0).unicode(), box->text()) == 0)
            return true;
    } else if (event->type() == QEvent::FocusIn && watched->parent() == fme3 &&
               qobject_cast<QLineEdit *>(watched)) {
        // The model learns the current texts and which box has the focus, and then the button
        // alone is moved. A full push is not needed for that.
        pull();
        model_.bank().boxFocused(watched->objectName());
        placeBankButton();
        // The code box hands the focus on to the name box, whose own FocusIn then comes through
        // here and selects its text.
        if (watched->objectName() == u"TxtDrawnBankUCode")
            bankBox(QStringLiteral("TxtDrawnBank"))->setFocus();
        else
            static_cast<QLineEdit *>(watched)->selectAll();
    } else if (event->type() == QEvent::FocusIn) {
        // Boxes not listed, such as those of the bank page, leave the setting as it was.
        // txtCurrency can be listed because windowKey() handles its Enter before looking at
        // EnterMovesOn.
        if (watched == GrdTrans || watched == txtAccountName || watched == txtCurrency ||
            watched == GrdJrnl || watched == txtJouAccName)
            model_.EnterMovesOn = false;
        else if (watched == txtRecVouNo || watched == dtpTransDate || watched == txtRefNo)
            model_.EnterMovesOn = true;
        // The button stays visible when it takes the focus itself; hiding it on every loss of the
        // date's focus would remove it before its click arrives.
        if (watched == dtpTransDate)
            BtnHCommon->show();
        else if (watched == txtRecVouNo || watched == txtCurrency)
            BtnHCommon->hide();
    } else if (event->type() == QEvent::FocusOut && watched->objectName() == u"DtpChqDate" &&
               !pushing_ && isVisible()) {
        pull();
        // A refused date takes the focus back. The tests on pushing_ and isVisible() keep this
        // from happening during a push or once the window is hidden, when returning the focus
        // would make no sense.
        if (!model_.bank().chequeDateLeft())
            bankBox(QStringLiteral("DtpChqDate"))->setFocus();
        placeBankButton();
    } else if (event->type() == QEvent::FocusOut && watched == dtpTransDate && !pushing_ &&
               isVisible()) {
        // The voucher date follows the same pattern as the cheque date, with the check in the
        // window's model instead of the bank page's.
        pull();
        if (!model_.dateLeft())
            dtpTransDate->setFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// The title is read here and not in the constructor, so it shows the panel's text at the moment
// the window appears.
void FTran::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (rt().mainWindow)
        setWindowTitle(rt().mainWindow->panelText(4));
    SSTab1->setTabText(0, QString());
}

void FTran::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // Read again on activation, because the panel may have changed while another window was in
    // front. ActivationChange also comes when the window loses activation, hence the
    // isActiveWindow() test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && rt().mainWindow)
        setWindowTitle(rt().mainWindow->panelText(4));
}

} // namespace tarvik::accounts::cashbank::forms
