/*
 * Shows the cheques of one bank in a grid and lets the user tick them off against a date of
 * reconciliation. The rules and the data sit in model_; the widgets hold only a copy. A handler
 * normally calls pull() to copy the boxes into the model, then a model method, then push() to
 * redraw from the model. push() and placeCheck() raise pushing_ while they write, and the change
 * handlers return at once when it is set, so a redraw never counts as user input. Grid row 0 stays
 * unfilled, so cheque i is on row i + 1.
 */
#include "accounts/cashbank/forms/FBankReconcile.h"

#include "accounts/cashbank/forms/FormWidgets.h"
#include "core/forms/ClassFormSeting.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FSubList.h"
#include "platform/Dates.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using ReconcileFocus = BankReconcileWindow::Focus;

namespace {

// The heading list and the cells array in push() both follow this count and order, so a new column
// has to be added in all three places.
constexpr int ReconcileColumns = 13;
constexpr int ReconcileRows = 500; // the heading and 499 cheque rows, grown when filled

// An invalid date becomes an empty cell, so a cheque without a date shows a blank.
QString reconcileDate(const QDate &d) {
    return d.isValid() ? platform::dates::toDisplay(d) : QString();
}

} // namespace

FBankReconcile::FBankReconcile(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FBankReconcile"));
    // close() also deletes the form, so no pointer to it may be used once it has been closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Bank Reconcilation"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    auto *heading = new QLabel(QStringLiteral("Reconcilation"), this);
    txtBank = named<QLineEdit>(this, "txtBank");
    txtBank->setReadOnly(true); // only the bank list names the bank
    cmdH1 = button(this, "cmdH1", QStringLiteral("..."));
    cmdH1->setDefault(true);
    BankNaCCode = named<QLineEdit>(this, "BankNaCCode");
    BnkBankGrpId = named<QLineEdit>(this, "BnkBankGrpId");
    BnkBankCtrlId = named<QLineEdit>(this, "BnkBankCtrlId");
    txtFind = named<QLineEdit>(this, "txtFind");
    // These boxes are never shown, but pull() and push() carry them like the visible ones. The
    // bank list fills them, so they must exist under these object names.
    for (QLineEdit *hidden : {BankNaCCode, BnkBankGrpId, BnkBankCtrlId, txtFind})
        hidden->hide();
    DtpDate = named<QLineEdit>(this, "DtpDate");
    // The mask takes two digits, three letters and four digits, as in 05/MAR/2024. The slashes
    // belong to the text, so a box with nothing typed reads as "//" and not as an empty string.
    DtpDate->setInputMask(QStringLiteral("99/AAA/9999"));
    cmdH2 = button(this, "cmdH2", QStringLiteral("..."));

    Grd = named<QTableWidget>(this, "Grd");
    Grd->setColumnCount(ReconcileColumns);
    Grd->setRowCount(ReconcileRows);
    Grd->setHorizontalHeaderLabels({QStringLiteral("Date"),
                                    QStringLiteral("Vou.Type"),
                                    QStringLiteral("Description"),
                                    QStringLiteral("Chq.No"),
                                    QStringLiteral("Chq.Date"),
                                    QStringLiteral("Amount"),
                                    QStringLiteral("[Y/N]"),
                                    {},
                                    {},
                                    {},
                                    {},
                                    {},
                                    {}});
    // Column 12 holds bdocno, which is kept with the row but not shown.
    Grd->setColumnHidden(12, true);
    // The widths are divided by 15 to get pixels, in whole numbers: 500 gives 33 and 600 gives 40.
    const int keyWidths[] = {500, 600, 500, 600, 500}; // twips, columns 7 to 11
    for (int i = 0; i < 5; ++i)
        Grd->setColumnWidth(7 + i, keyWidths[i] / 15);
    // Cells can't be typed into; a tick changes only through chkGrid or the space bar, and both go
    // through the model.
    Grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grd->setMinimumSize(720, 280);
    // The check box is a child of the viewport because visualRect() in placeCheck() gives viewport
    // coordinates; with another parent it would sit beside its cell.
    chkGrid = named<QCheckBox>(Grd->viewport(), "chkGrid");
    chkGrid->hide();

    CmdSave = button(this, "CmdSave", QStringLiteral("&Save"));
    CmdDelete = button(this, "CmdDelete", QStringLiteral("&Delete"));
    CmdCancel = button(this, "CmdCancel", QStringLiteral("&Cancel"));

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Reconcil Bank"), this), 0, 0);
    top->addWidget(txtBank, 0, 1);
    top->addWidget(cmdH1, 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Date of Reconcilation"), this), 1, 0);
    top->addWidget(DtpDate, 1, 1);
    top->addWidget(cmdH2, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {CmdSave, CmdDelete, CmdCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(top);
    layout->addWidget(Grd, 1);
    layout->addLayout(buttons);

    connect(CmdSave, &QPushButton::clicked, this, &FBankReconcile::CmdSave_Click);
    connect(CmdDelete, &QPushButton::clicked, this, &FBankReconcile::CmdDelete_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FBankReconcile::CmdCancel_Click);
    connect(cmdH1, &QPushButton::clicked, this, &FBankReconcile::cmdH1_Click);
    connect(cmdH2, &QPushButton::clicked, this, &FBankReconcile::cmdH2_Click);
    // A new bank code is the signal to list that bank's cheques. pull() takes the other boxes as
    // they are at this moment, so the bank's name and ids must be written before the code if
    // bankChanged() is to see them. Writing the code already shown emits no signal and lists
    // nothing again.
    connect(BankNaCCode, &QLineEdit::textChanged, this, [this] {
        if (pushing_)
            return;
        pull();
        model_.bankChanged();
        push();
    });
    connect(Grd, &QTableWidget::currentCellChanged, this, [this] { placeCheck(); });
    connect(Grd, &QTableWidget::cellClicked, this, [this] { placeCheck(); });
    // clicked comes from the user and not from setChecked(). tick() gets the grid row, where row 1
    // stands for the first cheque.
    connect(chkGrid, &QCheckBox::clicked, this, [this](bool on) {
        if (pushing_)
            return;
        model_.tick(Grd->currentRow(), on);
        push();
    });
    for (QPushButton *b : {CmdSave, CmdDelete, CmdCancel})
        b->setShortcut(QKeySequence(Qt::ALT | (b == CmdSave     ? Qt::Key_S
                                               : b == CmdDelete ? Qt::Key_D
                                                                : Qt::Key_C)));

    // This must come after the last control is built, because findChildren() finds only widgets
    // that exist by now. It also covers chkGrid inside the grid's viewport.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // The model sets its opening state first and push() then shows it. The guard in push() keeps
    // the write to BankNaCCode from running bankChanged() here.
    model_.Form_Load();
    push();
}

// Only the text boxes are read back. The cheques and their ticks are never taken from the grid,
// because the model already holds them.
void FBankReconcile::pull() {
    model_.txtBank = txtBank->text();
    model_.BankNaCCode = BankNaCCode->text();
    model_.BnkBankGrpId = BnkBankGrpId->text();
    model_.BnkBankCtrlId = BnkBankCtrlId->text();
    model_.txtFind = txtFind->text();
    model_.DtpDate = DtpDate->text();
}

// Redraws everything from the model, so text typed since the last pull() is replaced. pushing_ is
// a counter and not a flag because placeCheck() raises and lowers it again inside this method; a
// flag would be cleared too early.
void FBankReconcile::push() {
    ++pushing_;
    txtBank->setText(model_.txtBank);
    BankNaCCode->setText(model_.BankNaCCode);
    BnkBankGrpId->setText(model_.BnkBankGrpId);
    BnkBankCtrlId->setText(model_.BnkBankCtrlId);
    txtFind->setText(model_.txtFind);
    DtpDate->setText(model_.DtpDate);
    const auto &cheques = model_.cheques;
    // One row is added for the unfilled row 0. With 499 cheques the grid keeps its 500 rows, with
    // 600 it gets 601.
    Grd->setRowCount(std::max(ReconcileRows, int(cheques.size()) + 1));
    // Rows of a longer earlier list would otherwise stay visible below a shorter one.
    Grd->clearContents();
    for (size_t i = 0; i < cheques.size(); ++i) {
        const PaidCheque &c = cheques[i];
        // ticked runs parallel to cheques, so it needs an entry for each cheque. The "T" under
        // [Y/N] is the user's present tick, while the "T" three columns further on is the cleared
        // flag that came with the cheque.
        const QString cells[ReconcileColumns] = {reconcileDate(c.date),
                                                 c.voucherName,
                                                 c.party,
                                                 c.chequeNo,
                                                 reconcileDate(c.chequeDate),
                                                 c.amount.toString(2),
                                                 model_.ticked[i] ? QStringLiteral("T") : QString(),
                                                 QString::number(c.vrtype),
                                                 QString::number(c.voucherNo),
                                                 c.cleared ? QStringLiteral("T") : QString(),
                                                 QString::number(c.partyCode),
                                                 QString::number(c.naccode),
                                                 QString::number(c.bdocno)};
        for (int col = 0; col < ReconcileColumns; ++col)
            Grd->setItem(int(i) + 1, col, new QTableWidgetItem(cells[col]));
    }
    placeCheck();
    --pushing_;
}

void FBankReconcile::placeCheck() {
    const int row = Grd->currentRow();
    // The row is -1 when no cell is current, 0 for the unfilled first row, and above the cheque
    // count for blank rows. None of these has an entry in ticked, so the box is hidden before the
    // index is used.
    if (row < 1 || row > int(model_.cheques.size())) {
        chkGrid->hide();
        return;
    }
    // The tick of the current row, over its [Y/N] cell.
    const QRect cell = Grd->visualRect(Grd->model()->index(row, BankReconcileWindow::TickCol));
    ++pushing_;
    // The box goes a third of the way into the cell: with a left edge of 400 and a width of 90 it
    // lands at 430.
    chkGrid->move(cell.left() + cell.width() / 3, cell.top() + 2);
    chkGrid->setChecked(model_.ticked[size_t(row - 1)]);
    chkGrid->show();
    --pushing_;
}

// Shows the result of a model call and then follows its answer about where to go next. Answers
// without a case here leave the focus where it is.
void FBankReconcile::apply(ReconcileFocus focus) {
    push();
    switch (focus) {
    case ReconcileFocus::Bank:
        txtBank->setFocus();
        break;
    case ReconcileFocus::Date:
        DtpDate->setFocus();
        break;
    case ReconcileFocus::Close:
        close();
        break;
    default:
        break;
    }
}

void FBankReconcile::CmdSave_Click() {
    pull();
    apply(model_.CmdSave_Click());
}

void FBankReconcile::CmdDelete_Click() {
    model_.CmdDelete_Click();
}

void FBankReconcile::CmdCancel_Click() {
    pull();
    apply(model_.CmdCancel_Click());
}

void FBankReconcile::cmdH1_Click() {
    // Pixels times 15 plus a fixed offset: a button at y 40 with height 25 gives 65 * 15 + 1750 =
    // 2725.
    const qint64 top = qint64(cmdH2->y() + cmdH2->height()) * 15 + 1750;
    lookup::showSubList(this, lookup::LookupQuery(BankReconcileWindow::bankListSql()), {},
                        BankReconcileWindow::bankListHeading(), QStringLiteral("txtBank"), top,
                        1500);
}

void FBankReconcile::cmdH2_Click() {
    // The form's own position is added here, unlike in cmdH1_Click(). A form at y 100 with the
    // button at y 40 gives 140 * 15 + 2500 = 4600.
    const qint64 top = qint64(y() + cmdH2->y()) * 15 + 2500;
    const qint64 left = qint64(x() + DtpDate->x()) * 15 - 500;
    core::forms::ClassFormSeting::shared().SetMonthView(top, left, this, QStringLiteral("DtpDate"));
}

// Sees each key before the control does; returning true keeps it from the control. Escape works
// from any control, while Enter opens the bank list or the calendar only from their own boxes.
bool FBankReconcile::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape) {
            CmdCancel_Click();
            return true;
        }
        if (enter && watched == txtBank) {
            cmdH1_Click();
            return true;
        }
        if (enter && watched == DtpDate) {
            cmdH2_Click();
            return true;
        }
        // The key is swallowed because a focused check box would toggle itself on space as well,
        // and the tick would change twice.
        if (key->key() == Qt::Key_Space && (watched == Grd || watched == chkGrid)) {
            const int row = Grd->currentRow();
            if (row >= 1 && row <= int(model_.ticked.size()))
                model_.tick(row, !model_.ticked[size_t(row - 1)]);
            push();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::accounts::cashbank::forms
