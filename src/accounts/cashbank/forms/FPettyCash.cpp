/*
 * Shows a petty cash voucher and passes each action to a PettyCashWindow model. A handler pulls
 * the editable boxes into the model, calls it, and hands the returned Focus to apply(), which
 * pushes the fields back and then moves the focus or closes the window. The voucher lines take
 * another path: GridBinding ties the table to the model's GrdTrans, whose hooks are wrapped here
 * so that a grid edit also refreshes the boxes. The counter pushing_ marks a refresh in progress
 * and keeps the hooks and the date check from acting during it.
 */
#include "accounts/cashbank/forms/FPettyCash.h"

#include "accounts/cashbank/forms/FormWidgets.h"
#include "core/forms/ClassFormSeting.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using PettyFocus = PettyCashWindow::Focus;

namespace {} // namespace

// The order matters: the widgets come first, then the grid binding and hooks, then the event
// filter, and the model is loaded last, when everything that shows it is in place. Closing deletes
// the window, so it has to be created with new.
FPettyCash::FPettyCash(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FPettyCash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Petty Cash Payment Details"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    txtDocNo = named<QLineEdit>(this, "txtDocNo");
    txtPID = named<QLineEdit>(this, "txtPID");
    txtPID->setReadOnly(true); // only a box chosen from the list gives the voucher its box
    BtnHPettyCash = button(this, "BtnHPettyCash", QStringLiteral("..."));
    DtpPDate = named<QLineEdit>(this, "DtpPDate");
    BtnHDate = button(this, "BtnHDate", QStringLiteral("..."));
    txtPLimit = named<QLineEdit>(this, "txtPLimit");
    txtOpening = named<QLineEdit>(this, "txtOpening");
    txtClosing = named<QLineEdit>(this, "txtClosing");
    txtNetTax = named<QLineEdit>(this, "txtNetTax");
    TxtGrossTotal = named<QLineEdit>(this, "TxtGrossTotal");
    // These boxes only display model figures. pull() does not read them, so text typed here would
    // be lost at the next push().
    for (QLineEdit *box : {txtPLimit, txtOpening, txtClosing, txtNetTax, TxtGrossTotal}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
    }
    txtRetrive = named<QLineEdit>(this, "txtRetrive");

    StabGen = named<QTabWidget>(this, "StabGen");
    auto *lines = new QWidget(StabGen);
    auto *vat = new QWidget(StabGen);
    StabGen->addTab(lines, QStringLiteral("Details"));
    StabGen->addTab(vat, QStringLiteral("VAT"));
    // The VAT page stays out of sight, yet push() fills its table all the same. The index 1
    // depends on the order of the two addTab() calls.
    StabGen->setTabVisible(1, false);
    GrdTrans = named<QTableView>(lines, "GrdTrans");
    GrdTrans->setMinimumSize(640, 240);
    // The edit box and its button are left out of the page's layout, which holds just the table;
    // both are handed to the grid binding below.
    txtGrid = named<QLineEdit>(lines, "txtGrid");
    BtnHGrd = button(lines, "BtnHGrd", QStringLiteral("..."));
    (new QVBoxLayout(lines))->addWidget(GrdTrans);
    GrdAdd = named<QTableWidget>(vat, "GrdAdd");
    GrdAdd->setColumnCount(5);
    GrdAdd->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Account Name"),
                                       QStringLiteral("Narration"), QStringLiteral("Debit"),
                                       QStringLiteral("Credit")});
    (new QVBoxLayout(vat))->addWidget(GrdAdd);

    BtnSave = button(this, "BtnSave", QStringLiteral("&Save"));
    BtnDelete = button(this, "BtnDelete", QStringLiteral("&Delete"));
    BtnCancel = button(this, "BtnCancel", QStringLiteral("&Cancel"));

    auto *heading = new QLabel(QStringLiteral("Petty Cash Payment Details"), this);
    auto *top = new QGridLayout;
    // Each field takes three grid columns: caption, widget and optional button. Date has col 2, so
    // its parts land in columns 6, 7 and 8.
    auto put = [&](const char *caption, QWidget *w, int row, int col, QWidget *extra = nullptr) {
        top->addWidget(new QLabel(QString::fromLatin1(caption), this), row, col * 3);
        top->addWidget(w, row, col * 3 + 1);
        if (extra)
            top->addWidget(extra, row, col * 3 + 2);
    };
    put("Doc No", txtDocNo, 0, 0);
    put("Petty Cash", txtPID, 0, 1, BtnHPettyCash);
    put("Date", DtpPDate, 0, 2, BtnHDate);
    put("Limit", txtPLimit, 1, 0);
    put("Opening", txtOpening, 1, 1);
    put("Closing", txtClosing, 1, 2);
    put("Retrive", txtRetrive, 2, 0);
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Total Tax"), this));
    totals->addWidget(txtNetTax);
    totals->addWidget(new QLabel(QStringLiteral("Total"), this));
    totals->addWidget(TxtGrossTotal);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BtnSave, BtnDelete, BtnCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(top);
    layout->addWidget(StabGen, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    binding_ = new core::forms::GridBinding(model_.GrdTrans, this);
    binding_->SetAllObjects(GrdTrans, txtGrid, nullptr, nullptr, nullptr);
    binding_->SetPickerButton(BtnHGrd);
    // Setting handled tells the grid that the pick is dealt with here, by the same code that
    // serves the button.
    model_.GrdTrans.WhenPick = [this](core::GridPicker, int, int, bool &handled) {
        handled = true;
        BtnHGrd_Click();
    };
    // The window shows what the grid's hooks changed.
    auto editing = model_.GrdTrans.WhenEditing;
    model_.GrdTrans.WhenEditing = [this, editing](core::GridEditor o, int r, int c) {
        editing(o, r, c);
        if (!pushing_)
            push();
    };
    auto start = model_.GrdTrans.WhenStart;
    model_.GrdTrans.WhenStart = [this, start](core::GridEditor o, int r, int c) {
        start(o, r, c);
        if (!pushing_)
            push();
    };
    auto finish = model_.GrdTrans.WhenFinish;
    model_.GrdTrans.WhenFinish = [this, finish](core::GridEditor o, int r, int c, bool &f) {
        finish(o, r, c, f);
        if (!pushing_)
            push();
    };

    connect(BtnSave, &QPushButton::clicked, this, &FPettyCash::BtnSave_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FPettyCash::BtnDelete_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FPettyCash::BtnCancel_Click);
    connect(BtnHPettyCash, &QPushButton::clicked, this, &FPettyCash::BtnHPettyCash_Click);
    connect(BtnHDate, &QPushButton::clicked, this, [this] {
        // Widget positions are multiplied by 15 before the fixed offset is added: a combined y of
        // 200 gives 200 * 15 + 3000 = 6000. The qint64 conversion comes before the multiplication,
        // so the product is not limited to int.
        const qint64 calendarTop = qint64(y() + BtnHDate->y()) * 15 + 3000;
        const qint64 left = qint64(x() + DtpPDate->x()) * 15 - 500;
        core::forms::ClassFormSeting::shared().SetMonthView(calendarTop, left, this,
                                                            QStringLiteral("BtnHDate"));
    });

    // findChildren() also reaches nested widgets, so the keys work from inside the tab pages too.
    // Widgets created after this loop are not covered.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    model_.Form_Load();
    push();
    // The columns are hidden in the view only; the grid model keeps them. The loop includes both
    // ends and needs the column constants between them to be consecutive.
    for (int c = PettyCashWindow::GroupCol; c <= PettyCashWindow::AccountCol; ++c)
        GrdTrans->setColumnHidden(c, true);
}

// Takes over just what the user or a pick list can change. Run it before a model call, or the
// model works on old entries and the following push() overwrites what was typed.
void FPettyCash::pull() {
    model_.txtDocNo = txtDocNo->text();
    model_.txtPID = txtPID->text();
    model_.txtPIDTag = txtPID->property("Tag").toString();
    model_.DtpPDate = DtpPDate->text();
    model_.txtRetrive = txtRetrive->text();
}

// A counter rather than a flag, so that a nested push() does not end the protection early. An
// early return added before the decrement would leave the hooks' refresh and the date check
// switched off for good.
void FPettyCash::push() {
    ++pushing_;
    txtDocNo->setText(model_.txtDocNo);
    txtPID->setText(model_.txtPID);
    txtPID->setProperty("Tag", model_.txtPIDTag);
    DtpPDate->setText(model_.DtpPDate);
    txtPLimit->setText(model_.txtPLimit);
    txtOpening->setText(model_.txtOpening);
    txtClosing->setText(model_.txtClosing);
    txtNetTax->setText(model_.txtNetTax);
    TxtGrossTotal->setText(model_.TxtGrossTotal);
    TxtGrossTotal->setProperty("Tag", model_.TxtGrossTotalTag);
    txtRetrive->setText(model_.txtRetrive);
    BtnDelete->setEnabled(model_.BtnDeleteEnabled);
    // Row 0 stays blank, so the table needs one row more than there are entries: 25 entries give
    // 26 rows and the last one sits in row 25. With 3 entries the minimum of 20 applies.
    GrdAdd->setRowCount(std::max<int>(20, int(model_.GrdAdd.size()) + 1));
    // Removes the old cells but keeps the headers. Without it, rows of a longer earlier list would
    // remain below a shorter new one.
    GrdAdd->clearContents();
    int r = 1;
    for (const PettyCashVat &v : model_.GrdAdd) {
        GrdAdd->setItem(r, 0, new QTableWidgetItem(QString::number(v.naccode)));
        GrdAdd->setItem(r, 1, new QTableWidgetItem(v.name));
        GrdAdd->setItem(r, 3, new QTableWidgetItem(v.debit.toString(2)));
        ++r;
    }
    --pushing_;
}

// Refreshes before moving the focus, so the user lands in a box that already shows the new value.
// The focus calls run after push() has ended, so leaving the date box this way still triggers its
// check. After Close the window is due for deletion, so callers should do nothing more with it.
void FPettyCash::apply(PettyFocus focus) {
    push();
    switch (focus) {
    case PettyFocus::Box:
        txtPID->setFocus();
        break;
    case PettyFocus::Date:
        DtpPDate->setFocus();
        break;
    case PettyFocus::Retrive:
        txtRetrive->setFocus();
        break;
    case PettyFocus::Grid:
        binding_->gridChanged();
        break;
    case PettyFocus::Close:
        close();
        break;
    default:
        break;
    }
}

// The conversion to qint64 drops any fraction, so 12.9 would ask for document 12. VrType has no
// effect.
void FPettyCash::DisplayDetails(double DocNo, int VrType) {
    Q_UNUSED(VrType);
    pull();
    apply(model_.DisplayDetails(qint64(DocNo)));
}

// Refreshes the boxes whether or not the save succeeded and leaves the focus and the window alone;
// the caller acts on the result.
bool FPettyCash::fnSavePettyash() {
    pull();
    const bool saved = model_.fnSavePettyash();
    push();
    return saved;
}

void FPettyCash::fnCalculate() {
    pull();
    model_.fnCalculate();
    push();
}

void FPettyCash::CalculateVAT() {
    pull();
    model_.CalculateVAT();
    push();
}

void FPettyCash::ClearGrid() {
    pull();
    model_.ClearGrid();
    push();
}

// Ends in apply() rather than a bare push(), because the grid binding must also be told that the
// lines changed.
void FPettyCash::taxPicked() {
    pull();
    model_.taxPicked();
    apply(PettyFocus::Grid);
}

void FPettyCash::BtnSave_Click() {
    pull();
    apply(model_.BtnSave_Click());
}

void FPettyCash::BtnDelete_Click() {
    pull();
    apply(model_.BtnDelete_Click());
}

void FPettyCash::BtnCancel_Click() {
    pull();
    apply(model_.BtnCancel_Click());
}

void FPettyCash::BtnHPettyCash_Click() {
    rt().vbRefreshOnActivate = false;
    const PettyCashWindow::PickList box = PettyCashWindow::boxList();
    const qint64 top = qint64(BtnHPettyCash->y() + BtnHPettyCash->height()) * 15 + 1400;
    const qint64 left = qint64(txtPID->x()) * 15 + 60;
    // The viUID value goes in as a separate query argument, not as part of the SQL text. A false
    // result leaves the model untouched.
    if (!lookup::showInvList(this, lookup::LookupQuery(box.sql, {QString::number(rt().viUID)}),
                             box.heading, box.key, top, left))
        return;
    // The pull has to follow the list, so that boxChosen() works with the box name and Tag as they
    // stand after the choice.
    pull();
    apply(model_.boxChosen());
}

void FPettyCash::BtnHGrd_Click() {
    const auto request = model_.pickList();
    // An empty request means there is no list to offer, so nothing opens.
    if (!request)
        return;
    const qint64 top = qint64(StabGen->y() + BtnHGrd->y() + BtnHGrd->height()) * 15 + 1370;
    // In the tax column the list opens much further left. With x positions adding up to 320, the
    // base is 4800, giving 150 for TaxCol and 4850 for other columns.
    const qint64 left = qint64(StabGen->x() + txtGrid->x()) * 15 +
                        (model_.GrdTrans.Col() == PettyCashWindow::TaxCol ? -4650 : 50);
    lookup::showInvList(this, lookup::LookupQuery(request->sql), request->heading, request->key,
                        top, left, false);
}

bool FPettyCash::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            BtnCancel_Click();
            return true;
        }
        // Alt+C is caught here for each watched widget, so it cancels whichever of them has the
        // focus, just as Escape does.
        if ((key->modifiers() & Qt::AltModifier) && key->key() == Qt::Key_C) {
            BtnCancel_Click();
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == txtRetrive) {
            pull();
            apply(model_.retriveEnter());
            return true;
        }
        if (enter && watched == DtpPDate) {
            pull();
            // Only an accepted date leads on to the name cell of row 1. Otherwise the focus stays
            // in the date box, and Enter is used up in both cases.
            if (model_.dateLeft()) {
                model_.GrdTrans.StartEdit(1, PettyCashWindow::NameCol);
                apply(PettyFocus::Grid);
            }
            return true;
        }
        if (enter && (watched == txtDocNo || watched == txtPID)) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == DtpPDate && !pushing_ &&
               isVisible()) {
        // Leaving the date by mouse or Tab gets the same check as Enter, and a refused date takes
        // the focus back. A refresh in progress or a hidden window skips it. The event still goes
        // on to the base class, so the box finishes its own focus handling.
        pull();
        if (!model_.dateLeft())
            DtpPDate->setFocus();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::accounts::cashbank::forms
