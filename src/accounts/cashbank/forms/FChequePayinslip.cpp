/*
 * Builds a pay-in slip: the user picks a bank and a date range, ticks the cheques to be banked and
 * adds cash. model_ holds the slip and does the work; the form copies boxes in with pull(), calls
 * a model method and shows the result with push(), or with apply() when the model also names the
 * next control. While pushing_ is above zero, signals caused by the form's own writes are ignored.
 * Grid row 0 is left unfilled, so cheque i stands on row i + 1. Enter in the "To" date lists the
 * cheques, and Enter in txtDocNoRet recalls a slip.
 */
#include "accounts/cashbank/forms/FChequePayinslip.h"

#include "accounts/cashbank/forms/FormWidgets.h"
#include "core/forms/ClassFormSeting.h"
#include "core/grid/KeyFilters.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using SlipFocus = PayInSlipWindow::Focus;

namespace {

// Must match both the heading list and the cells array in showGrid(), which follow the same column
// order.
constexpr int SlipGridColumns = 10;
constexpr int GridDataRows = 13;

// A date that isn't set gives an empty cell.
QString slipDate(const QDate &d) {
    return d.isValid() ? platform::dates::toDisplay(d) : QString();
}

} // namespace

FChequePayinslip::FChequePayinslip(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FChequePayinslip"));
    // The form deletes itself after close(), so callers must not keep using a pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Cheque Pay-in-Slip"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    txtBankName = named<QLineEdit>(this, "txtBankName");
    txtBankName->setReadOnly(true); // only the bank list names the bank
    BtnH2Bank = button(this, "BtnH2Bank", QStringLiteral("..."));
    txtBankCode = named<QLineEdit>(this, "txtBankCode");
    txtBankCtrlCode = named<QLineEdit>(this, "txtBankCtrlCode");
    // The two codes travel with the bank's name through pull() and push() but are never shown.
    txtBankCode->hide();
    txtBankCtrlCode->hide();
    txtDateFrom = named<QLineEdit>(this, "txtDateFrom");
    BtnHDateF = button(this, "BtnHDateF", QStringLiteral("..."));
    txtDateTo = named<QLineEdit>(this, "txtDateTo");
    BtnHDateT = button(this, "BtnHDateT", QStringLiteral("..."));
    TxtPayinslip = named<QLineEdit>(this, "TxtPayinslip");
    txtDateBanked = named<QLineEdit>(this, "txtDateBanked");
    BtnHDateBanked = button(this, "BtnHDateBanked", QStringLiteral("..."));
    txtDocNo = named<QLineEdit>(this, "txtDocNo");
    // The slip's own number comes from the model alone; the number of a slip to recall is typed
    // into txtDocNoRet beside it.
    txtDocNo->setReadOnly(true);
    txtDocNoRet = named<QLineEdit>(this, "txtDocNoRet");
    txtAmount = named<QLineEdit>(this, "txtAmount");
    txtCash = named<QLineEdit>(this, "txtCash");
    txtTotal = named<QLineEdit>(this, "txtTotal");
    // The cheque sum and the total are worked out in the model, so cash is the only amount that
    // can be typed.
    for (QLineEdit *box : {txtAmount, txtTotal})
        box->setReadOnly(true);
    for (QLineEdit *box : {txtAmount, txtCash, txtTotal})
        box->setAlignment(Qt::AlignRight);

    GrdCard = named<QTableWidget>(this, "GrdCard");
    GrdCard->setColumnCount(SlipGridColumns);
    GrdCard->setHorizontalHeaderLabels({QStringLiteral("Date"),
                                        QStringLiteral("Cheque Date"),
                                        QStringLiteral("Cheque No"),
                                        QStringLiteral("Cheque Amount"),
                                        QStringLiteral("Bank"),
                                        QStringLiteral("Customer"),
                                        QStringLiteral("Select"),
                                        {},
                                        {},
                                        {}});
    // The columns after Select hold voucherNo, vrtype and bdocno, which stay with the row without
    // being shown.
    for (int c = PayInSlipWindow::SelectCol + 1; c < SlipGridColumns; ++c)
        GrdCard->setColumnHidden(c, true);
    GrdCard->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdCard->setSelectionMode(QAbstractItemView::SingleSelection);
    GrdCard->setMinimumSize(720, 260);
    // Parented to the viewport because placeCheck() positions it with visualRect(), which uses
    // viewport coordinates.
    chkGrid = named<QCheckBox>(GrdCard->viewport(), "chkGrid");
    chkGrid->hide();

    BtnUpdate = button(this, "BtnUpdate", QStringLiteral("&Update"));
    BtnDelete = button(this, "BtnDelete", QStringLiteral("&Delete"));
    BtnPrint = button(this, "BtnPrint", QStringLiteral("&Print"));
    BtnCancel = button(this, "BtnCancel", QStringLiteral("&Cancel"));

    auto *top = new QGridLayout;
    // Each field takes three layout columns, for the caption, the box and an optional extra
    // widget. Field column 2 therefore uses layout columns 6, 7 and 8.
    auto put = [&](const char *caption, QWidget *w, int row, int col, QWidget *extra = nullptr) {
        top->addWidget(new QLabel(QString::fromLatin1(caption), this), row, col * 3);
        top->addWidget(w, row, col * 3 + 1);
        if (extra)
            top->addWidget(extra, row, col * 3 + 2);
    };
    put(" Bank", txtBankName, 0, 0, BtnH2Bank);
    put("Pay in Slip No", TxtPayinslip, 0, 1);
    put("Doc No", txtDocNo, 0, 2, txtDocNoRet);
    put("Cheques From", txtDateFrom, 1, 0, BtnHDateF);
    put("To", txtDateTo, 1, 1, BtnHDateT);
    put("Date Banked", txtDateBanked, 1, 2, BtnHDateBanked);
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    for (const auto &[caption, box] : {std::pair{"Cheque", txtAmount}, std::pair{"Cash", txtCash},
                                       std::pair{"Total", txtTotal}}) {
        totals->addWidget(new QLabel(QString::fromLatin1(caption), this));
        totals->addWidget(box);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BtnUpdate, BtnDelete, BtnPrint, BtnCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GrdCard, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    connect(BtnUpdate, &QPushButton::clicked, this, &FChequePayinslip::BtnUpdate_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FChequePayinslip::BtnDelete_Click);
    connect(BtnPrint, &QPushButton::clicked, this, &FChequePayinslip::BtnPrint_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FChequePayinslip::BtnCancel_Click);
    connect(BtnH2Bank, &QPushButton::clicked, this, &FChequePayinslip::BtnH2Bank_Click);
    connect(BtnHDateF, &QPushButton::clicked, this, [this] { calendar(BtnHDateF, txtDateFrom); });
    // The cheques are listed as soon as calendar() returns, from whatever txtDateTo then holds.
    // Focus is set to the cash box last, so it wins over the place chosen inside
    // SelectCardReconciliation().
    connect(BtnHDateT, &QPushButton::clicked, this, [this] {
        calendar(BtnHDateT, txtDateTo);
        SelectCardReconciliation();
        txtCash->setFocus();
    });
    connect(BtnHDateBanked, &QPushButton::clicked, this,
            [this] { calendar(BtnHDateBanked, txtDateBanked); });
    connect(GrdCard, &QTableWidget::currentCellChanged, this, [this] { placeCheck(); });
    connect(GrdCard, &QTableWidget::cellClicked, this, [this] { placeCheck(); });
    // pull() runs first because push() rewrites all the boxes; without it, text typed but not yet
    // copied would be replaced by older values.
    connect(chkGrid, &QCheckBox::clicked, this, [this](bool on) {
        if (pushing_)
            return;
        pull();
        model_.tick(GrdCard->currentRow(), on);
        push();
    });
    // The total follows each keystroke in the cash box. Without the guard, the setText() in push()
    // could start this handler again from within itself.
    connect(txtCash, &QLineEdit::textChanged, this, [this] {
        if (pushing_)
            return;
        pull();
        model_.fnSelectedSum();
        push();
    });

    // Runs after all the controls exist, since findChildren() can't find later ones. The form
    // watches itself too, for keys that reach it directly.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // The model prepares the slip before the first push(), so the form opens with the model's
    // values and not with empty boxes.
    model_.fpSetPayinslip();
    push();
}

// Leaves out txtDocNo, txtAmount and txtTotal, which are read-only and whose values start in the
// model. Ticks aren't read either, as they are changed through tick() and toggle().
void FChequePayinslip::pull() {
    model_.txtBankName = txtBankName->text();
    model_.txtBankCode = txtBankCode->text();
    model_.txtBankCtrlCode = txtBankCtrlCode->text();
    model_.txtDateFrom = txtDateFrom->text();
    model_.txtDateTo = txtDateTo->text();
    model_.TxtPayinslip = TxtPayinslip->text();
    model_.txtDateBanked = txtDateBanked->text();
    model_.txtDocNoRet = txtDocNoRet->text();
    model_.txtCash = txtCash->text();
}

// Replaces the content of the boxes and the grid with the model's state. pushing_ is counted up
// and down because placeCheck(), reached through showGrid(), does the same inside this call.
void FChequePayinslip::push() {
    ++pushing_;
    txtBankName->setText(model_.txtBankName);
    txtBankCode->setText(model_.txtBankCode);
    txtBankCtrlCode->setText(model_.txtBankCtrlCode);
    txtDateFrom->setText(model_.txtDateFrom);
    txtDateTo->setText(model_.txtDateTo);
    TxtPayinslip->setText(model_.TxtPayinslip);
    txtDateBanked->setText(model_.txtDateBanked);
    txtDocNo->setText(model_.txtDocNo);
    txtDocNoRet->setText(model_.txtDocNoRet);
    txtAmount->setText(model_.txtAmount);
    // setText() would move the cursor to the end. As push() runs after each key typed in this box,
    // equal text is left alone so that the user can edit in the middle of the amount.
    if (txtCash->text() != model_.txtCash)
        txtCash->setText(model_.txtCash);
    txtTotal->setText(model_.txtTotal);
    // A locked cash box is both read-only and drawn in the button colour, so the user can see that
    // it takes no input.
    txtCash->setReadOnly(model_.cashLocked);
    txtCash->setBackgroundRole(model_.cashLocked ? QPalette::Button : QPalette::Base);
    showGrid();
    --pushing_;
}

// With 11 cheques the larger of 13 and 13 plus one gives 14 rows; with 12 it is 14 plus one, so
// 15.
void FChequePayinslip::showGrid() {
    const auto &cheques = model_.cheques;
    // Thirteen rows to start with; from the twelfth filled row on, one more per row.
    const int rows = 1 + std::max(GridDataRows, int(cheques.size()) + 2);
    // The grid grows but never shrinks. Rows left over from a longer list stay and are emptied by
    // clearContents().
    if (GrdCard->rowCount() < rows)
        GrdCard->setRowCount(rows);
    GrdCard->clearContents();
    for (size_t i = 0; i < cheques.size(); ++i) {
        const SlipCheque &c = cheques[i];
        // Row 0 is skipped, which is why placeCheck() uses row - 1 to get back to the cheque.
        const int r = int(i) + 1;
        const QString cells[SlipGridColumns] = {slipDate(c.received),
                                                slipDate(c.chequeDate),
                                                c.chequeNo,
                                                c.amount.toString(2),
                                                c.drawnOn,
                                                c.party,
                                                c.ticked ? QStringLiteral("Y") : QString(),
                                                QString::number(c.voucherNo),
                                                QString::number(c.vrtype),
                                                QString::number(c.bdocno)};
        for (int col = 0; col < SlipGridColumns; ++col)
            GrdCard->setItem(r, col, new QTableWidgetItem(cells[col]));
    }
    // The list may have changed under the current cell, so the check box has to be set again from
    // the new cheques.
    placeCheck();
}

// Keeps the single check box over the current cell, and only while that cell is in the Select
// column. A current row of -1 (no cell) or 0 hides it.
void FChequePayinslip::placeCheck() {
    const int row = GrdCard->currentRow();
    if (row < 1 || GrdCard->currentColumn() != PayInSlipWindow::SelectCol) {
        chkGrid->hide();
        return;
    }
    const QRect cell =
        GrdCard->visualRect(GrdCard->model()->index(row, PayInSlipWindow::SelectCol));
    ++pushing_;
    chkGrid->move(cell.left() + cell.width() / 3, cell.top() + 2);
    // The row is compared with the cheque count before the index is used. On a blank row below the
    // last cheque the box is shown unticked.
    const bool ticked = row <= int(model_.cheques.size()) && model_.cheques[size_t(row - 1)].ticked;
    chkGrid->setChecked(ticked);
    chkGrid->show();
    --pushing_;
}

// Shows the model's result, then moves to the control it named. Close returns without touching the
// focus, and so does an answer without a case, because target would still be null.
void FChequePayinslip::apply(SlipFocus focus) {
    push();
    QWidget *target = nullptr;
    switch (focus) {
    case SlipFocus::BankName:
        target = txtBankName;
        break;
    case SlipFocus::DateFrom:
        target = txtDateFrom;
        break;
    case SlipFocus::DateTo:
        target = txtDateTo;
        break;
    case SlipFocus::DateBanked:
        target = txtDateBanked;
        break;
    case SlipFocus::Payinslip:
        target = TxtPayinslip;
        break;
    case SlipFocus::Cash:
        target = txtCash;
        break;
    case SlipFocus::Grid:
        // Making this cell current also triggers placeCheck(), so the check box appears on the
        // first cheque row.
        GrdCard->setCurrentCell(1, PayInSlipWindow::SelectCol);
        GrdCard->scrollToTop();
        target = GrdCard;
        break;
    case SlipFocus::Close:
        close();
        return;
    default:
        return;
    }
    if (target->isEnabled())
        target->setFocus();
}

// Lists the cheques for the bank and dates now in the boxes. The first push() comes before
// setCurrentCell(), so the grid and the check box already show the new list when row 1 becomes
// current. apply() then has the last word on the focus.
void FChequePayinslip::SelectCardReconciliation() {
    pull();
    const SlipFocus focus = model_.SelectCardReconciliation();
    push();
    GrdCard->setCurrentCell(1, PayInSlipWindow::SelectCol);
    GrdCard->scrollToTop();
    apply(focus);
}

void FChequePayinslip::fnSelectedSum() {
    pull();
    model_.fnSelectedSum();
    push();
}

// There is no pull() here, so text typed since the last one is replaced by what the model holds.
void FChequePayinslip::fpSetPayinslip() {
    model_.fpSetPayinslip();
    push();
}

// Only the cheques go. push() shows the totals as the model has them and doesn't add them up
// again.
void FChequePayinslip::ClearGrid() {
    model_.cheques.clear();
    push();
}

void FChequePayinslip::BtnUpdate_Click() {
    pull();
    apply(model_.BtnUpdate_Click());
}

void FChequePayinslip::BtnDelete_Click() {
    pull();
    apply(model_.BtnDelete_Click());
}

// Nothing is pushed back, so printing leaves the boxes and the focus as they are.
void FChequePayinslip::BtnPrint_Click() {
    pull();
    model_.BtnPrint_Click();
}

void FChequePayinslip::BtnCancel_Click() {
    apply(model_.BtnCancel_Click());
}

void FChequePayinslip::BtnH2Bank_Click() {
    // Pixels times 15 plus a fixed offset: a button at y 40 with height 25 gives 65 * 15 + 3000 =
    // 3975.
    const qint64 top = qint64(BtnH2Bank->y() + BtnH2Bank->height()) * 15 + 3000;
    lookup::showInvList(this, lookup::LookupQuery(PayInSlipWindow::bankListSql()),
                        PayInSlipWindow::bankListHeading(), QStringLiteral("Bank"), top, 800);
}

// Opens the calendar near the button and tells it by object name which box to fill, so the names
// given in the constructor matter. The position adds the form's own: form x 200 and box x 120 give
// 320 * 15 - 500 = 4300. For the "To" date the focus is left to that button's handler.
void FChequePayinslip::calendar(QPushButton *button, QLineEdit *box) {
    const qint64 top = qint64(y() + button->y()) * 15 + 3000;
    const qint64 left = qint64(x() + box->x()) * 15 - 500;
    core::forms::ClassFormSeting::shared().SetMonthView(top, left, this, box->objectName());
    if (button == BtnHDateF)
        txtDateTo->setFocus();
    else if (button == BtnHDateBanked)
        txtBankName->setFocus();
}

// Handles keys before the control gets them, and true means the key goes no further. The order
// counts: the special cases for Enter must come before the general one that moves to the next
// control.
bool FChequePayinslip::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape) {
            BtnCancel_Click();
            return true;
        }
        // Any key except Escape in these two boxes marks the slip as in use, and this happens
        // before Enter lists or recalls anything.
        if (watched == txtDateTo || watched == txtDocNoRet)
            model_.inUse = true;
        if (enter && watched == txtDateTo) {
            SelectCardReconciliation();
            return true;
        }
        // pull() has to come first, as it carries the typed number into the model for recall().
        if (enter && watched == txtDocNoRet) {
            pull();
            apply(model_.recall());
            return true;
        }
        // Swallowed so that a focused check box doesn't also toggle itself and undo the change.
        // The current row is passed on unchecked, so toggle() may be given -1, 0 or a row below
        // the last cheque.
        if (key->key() == Qt::Key_Space && (watched == GrdCard || watched == chkGrid)) {
            pull();
            model_.toggle(GrdCard->currentRow());
            push();
            return true;
        }
        // A filter result of 0 means the character is refused, and it is dropped here. Backspace
        // and other control keys have no printable text, so they skip the test and still work.
        if (watched == TxtPayinslip && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            core::DigitKeyFilter(key->text().at(0).unicode(), TxtPayinslip->text()) == 0)
            return true;
        // The same test for cash, with the filter that also gets the text already in the box.
        if (watched == txtCash && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            core::NumericKeyFilter(key->text().at(0).unicode(), txtCash->text()) == 0)
            return true;
        // Limited to line edits, so Enter on a button or in the grid keeps its usual meaning.
        if (enter && qobject_cast<QLineEdit *>(watched)) {
            focusNextChild(); // Enter anywhere else moves on as Tab
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == txtCash) {
        // With the old amount selected, the first digit typed replaces it.
        txtCash->selectAll();
    } else if (event->type() == QEvent::FocusOut && watched == txtCash && !pushing_) {
        // Leaving the box lets the model finish the cash entry, and push() shows the result. A
        // focus change caused by push() itself is ignored. The event still goes on to the box, as
        // it isn't swallowed.
        pull();
        model_.cashLeft();
        push();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::accounts::cashbank::forms
