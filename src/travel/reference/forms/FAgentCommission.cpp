/*
 * Moves one agent's commission scheme between the store and a window of input boxes and a rule
 * grid. Picking an agent runs SelectDetails, which shows the stored scheme locked or leaves a new
 * one to fill in; gathered turns the window back into an entry for saving. The record cycle tracks
 * whether the scheme is stored and the inputs open, while acid_ holds its number, so the two have
 * to change together. The agent's id sits in the Tag of txtUser and the rule codes in hidden
 * columns, so names and ids must be set and cleared in step.
 */
#include "travel/reference/forms/FAgentCommission.h"

#include "core/forms/ClassFormSeting.h"
#include "core/forms/FloatingEditorGrid.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/YearContext.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "travel/reference/TravelParameters.h"
#include "travel/reference/forms/NumberBoxes.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::GridEditor;
using core::GridPicker;
using core::rt;
using platform::Messages;

namespace {

// Twelve rule rows are offered at first; row 0 is the heading, so grid sizes add one to this,
// giving 13.
constexpr int shownRules = 12;
constexpr int productColumn = 0;
constexpr int customerColumn = 1;
constexpr int percentColumn = 4;
constexpr int customerCodeColumn = 5; // Cols - 2
constexpr int productCodeColumn = 6;  // Cols - 1
// Twips in a pixel at 96 pixels to the inch (1440 / 96); the pickers are given positions in twips
// while widgets report pixels.
constexpr qint64 commissionTwips = 15;

} // namespace

FAgentCommission::FAgentCommission(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FAgentCommission"),
                            QStringLiteral("Staff Commission Setup"), parent) {
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *page = new QWidget(SSTab1);
    SSTab1->addTab(page, QStringLiteral("Agent Commission Setup"));

    txtUser = textBox("txtUser");
    cmdRep = button("cmdRep", QStringLiteral("..."));
    txtCommission = new core::NumericBox(this);
    txtCommission->setObjectName(QStringLiteral("txtCommission"));
    cmbPayment = new QComboBox(this);
    cmbPayment->setObjectName(QStringLiteral("cmbPayment"));
    cmbPayment->addItems(paymentFrequencies());
    auto *head = new QFormLayout;
    auto *agent = new QHBoxLayout;
    agent->addWidget(txtUser, 1);
    agent->addWidget(cmdRep);
    head->addRow(QStringLiteral("Agent"), agent);
    auto *commission = new QHBoxLayout;
    commission->addWidget(txtCommission, 1);
    commission->addWidget(new QLabel(QStringLiteral("%"), page));
    head->addRow(QStringLiteral("Commission"), commission);
    head->addRow(QStringLiteral("Payment"), cmbPayment);

    GrdTrans = new QTableView(page);
    GrdTrans->setObjectName(QStringLiteral("GrdTrans"));
    GrdTrans->setMinimumSize(620, 260);
    // The editor and the picker buttons are children of the viewport, so their positions count
    // from the grid's visible area and they are clipped to it.
    txtGrid = new QLineEdit(GrdTrans->viewport());
    txtGrid->setObjectName(QStringLiteral("txtGrid"));
    const auto floating = [this](const char *name) {
        auto *b = new QPushButton(QStringLiteral("..."), GrdTrans->viewport());
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdProduct = floating("cmdProduct");
    cmdCutomer = floating("cmdCutomer");
    BtnHDDATE = floating("BtnHDDATE");
    auto *p = new QVBoxLayout(page);
    p->addLayout(head);
    p->addWidget(GrdTrans, 1);

    BtnNew = button("BtnNew", QStringLiteral("New"));
    BtnEdit = button("BtnEdit", QStringLiteral("Edit"));
    BtnSave = button("BtnSave", QStringLiteral("Save"));
    BtnDelete = button("BtnDelete", QStringLiteral("Delete"));
    BtnCancel = button("BtnCancel", QStringLiteral("Cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttonRow({BtnNew, BtnEdit, BtnSave, BtnDelete, BtnCancel}));

    cycle_ = std::make_unique<core::RecordCycle>(this, txtUser);
    binding = new core::forms::GridBinding(Gx, this);
    binding->SetAllObjects(GrdTrans, txtGrid, nullptr, nullptr, nullptr);
    binding->SetPickerButton(cmdProduct, {productColumn});
    binding->SetPickerButton(cmdCutomer, {customerColumn});
    binding->SetPickerButton(BtnHDDATE, {2, 3});
    configureGrid();

    for (QWidget *w : std::initializer_list<QWidget *>{GrdTrans, txtGrid})
        w->installEventFilter(this);
    connect(cmdRep, &QPushButton::clicked, this, &FAgentCommission::cmdRep_Click);
    connect(BtnNew, &QPushButton::clicked, this, &FAgentCommission::BtnNew_Click);
    connect(BtnEdit, &QPushButton::clicked, this, &FAgentCommission::BtnEdit_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FAgentCommission::BtnSave_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FAgentCommission::BtnDelete_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FAgentCommission::BtnCancel_Click);
    opening();
}

FAgentCommission::~FAgentCommission() {
    // The child widgets are destroyed later, by the QWidget base, when this class's own members
    // are already gone. Taking the filter off first keeps events they receive while closing down
    // from being passed to a half-destroyed window.
    for (QWidget *w : findChildren<QWidget *>())
        w->removeEventFilter(this);
}

void FAgentCommission::configureGrid() {
    Gx.SetObjToArray({QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T"),
                      QStringLiteral("T"), QStringLiteral("T")});
    Gx.SetMoveCols({0, 1, 2, 3, percentColumn, -1});
    Gx.setLastColumn(percentColumn); // the arrows never reach the hidden code columns
    core::forms::useFloatingEditor(Gx, {.firstColumn = 0,
                                        .lastColumn = percentColumn,
                                        .deleteTestColumn = productColumn,
                                        .deleteMovesTo = productColumn,
                                        .rows = shownRules + 1});
    Gx.column(productColumn).picker = GridPicker::Lookup;
    Gx.column(customerColumn).picker = GridPicker::Lookup;
    for (int c : {2, 3})
        Gx.column(c).picker = GridPicker::Calendar;
    // Columns 0 to 3 have a picker, so Enter in one of these cells while it is empty opens it; the
    // percent column has none and is left out.
    for (int c = 0; c < percentColumn; ++c)
        Gx.column(c).enterClicksPicker = core::GridColumn::EnterClicks::WhenEmpty;
    Gx.column(percentColumn).formatOnLeave = core::formatNumber(2);
    // The two code columns follow the five headed ones, without heading.
    Gx.TheFormatString = QStringLiteral(
        "<Product                         |<Customer                          |Date From        "
        "      |Date To                  |>%                       ||");
    Gx.TheResizes = {28, 28, 15, 15, 10, 0, 0};
    Gx.BeforeStart = [this](GridEditor, int, int, bool &freeze) {
        // The enabled state of txtUser serves as the lock of the whole form: while a stored scheme
        // is shown locked, no cell opens for editing.
        freeze = !txtUser->isEnabled();
        formKeys_ = false;
    };
    Gx.BeforeFinish = [this](GridEditor, int row, int col, QVariant &value, bool &) {
        // A rule may go without a customer but does not lose its product here: blanking the
        // customer sets the hidden code to 0, so the old customer's code is not saved under an
        // empty name.
        const bool blank = value.toString().trimmed().isEmpty();
        if (col == productColumn && blank)
            value = Gx.Grd(row, col); // a blanked product keeps its name and code
        else if (col == customerColumn && blank)
            Gx.setGrd(row, customerCodeColumn, QStringLiteral("0"));
    };
    Gx.WhenPick = [this](GridPicker picker, int, int col, bool &handled) {
        handled = true;
        if (picker == GridPicker::Calendar)
            BtnHDDATE_Click();
        else if (col == productColumn)
            cmdProduct_Click();
        else
            cmdCutomer_Click();
    };
}

// Puts the window into the state of a new scheme: nothing shown, no number held and the inputs
// open. The constructor, New and startOver all come through here.
void FAgentCommission::opening() {
    ClearText();
    ClearGrid();
    acid_.reset();
    openInputs();
    formKeys_ = true;
}

void FAgentCommission::openInputs() {
    cycle_->openInputs(true);
}

// The code columns are hidden, not removed: showScheme still writes them and gathered still reads
// them.
void FAgentCommission::ClearGrid() {
    Gx.Clear();
    for (int c : {customerCodeColumn, productCodeColumn})
        GrdTrans->setColumnHidden(c, true);
}

// Also forgets the agent's id kept in the Tag; otherwise gathered could pair a newly entered name
// with the id of the agent shown before.
void FAgentCommission::ClearText() {
    cycle_->clear();
    txtUser->setProperty("Tag", QString());
    cmbPayment->setCurrentIndex(0);
    resetOnCancel_ = false;
}

// ---- Loading ----

void FAgentCommission::SelectDetails() {
    if (txtUser->text().trimmed().isEmpty())
        return;
    Gx.HideAll();
    std::optional<CommissionScheme> scheme;
    platform::StoredCopy copy;
    // The copy is read before the scheme, so a change stored between the two reads leaves a copy
    // older than the scheme shown, not newer. When either read fails the window keeps the values
    // it had.
    if (!core::runGuarded(this, [&] {
            copy = commissionSchemeCopy(rt().voConData, txtUser->text());
            scheme = loadCommissionScheme(rt().voConData, txtUser->text(), rt().vbExtCustomer);
        }))
        return;
    if (scheme) {
        // showScheme goes first, since its ClearText clears the cycle; the copy is handed over
        // only after that.
        showScheme(*scheme);
        cycle_->keepCopy(rt().voConData, std::move(copy));
        return;
    }
    if (!cycle_->loaded())
        return; // a new scheme being entered stays as it is
    // Another agent's scheme was shown: a new scheme for the agent picked.
    txtCommission->clear();
    ClearGrid();
    // From here on a save has to create a scheme: with the cycle not loaded BtnSave_Click passes
    // no number, so the other agent's scheme is not overwritten.
    cycle_->setLoaded(false);
    acid_.reset();
    resetOnCancel_ = true;
    openInputs();
}

void FAgentCommission::showScheme(const CommissionScheme &scheme) {
    ClearText();
    // Set after ClearText, which turns it off: the first Cancel then empties the window instead of
    // asking to exit.
    resetOnCancel_ = true;
    acid_ = scheme.acid;
    txtUser->setText(scheme.agent);
    txtUser->setProperty("Tag", QString::number(scheme.agentUid));
    txtCommission->setText(scheme.commission.toString(2));
    cmbPayment->setCurrentText(scheme.payment);
    ClearGrid();
    // The grid grows only for long schemes: 15 rules ask for 12 + 1 + 3 = 16 rows, the heading and
    // one for each rule, while 5 rules ask for no more than 13.
    Gx.cells().setRows(
        std::max(Gx.Rows(), shownRules + 1 + std::max(0, int(scheme.rules.size()) - shownRules)));
    for (int i = 0; i < int(scheme.rules.size()); ++i) {
        const CommissionRule &r = scheme.rules[size_t(i)];
        const int row = i + 1;
        Gx.setGrd(row, productColumn, r.product);
        Gx.setGrd(row, customerColumn, r.customer);
        Gx.setGrd(row, 2, platform::dates::toDisplay(r.dateFrom));
        Gx.setGrd(row, 3, platform::dates::toDisplay(r.dateTo));
        Gx.setGrd(row, percentColumn, r.percent.toString(2));
        Gx.setGrd(row, customerCodeColumn, QString::number(r.customerCode));
        Gx.setGrd(row, productCodeColumn, QString::number(r.productCode));
    }
    cycle_->showStored(cmdRep);
}

// Every row below the heading is handed over, blank ones too, with its row number; the check and
// the save then work on this same entry.
CommissionSchemeEntry FAgentCommission::gathered() const {
    CommissionSchemeEntry e;
    e.agent = txtUser->text();
    e.agentUid = leadingWholeNumber(txtUser->property("Tag").toString());
    e.commission = txtCommission->text();
    e.payment = cmbPayment->currentText();
    for (int r = 1; r < Gx.Rows(); ++r)
        e.rules.push_back({r, Gx.Grd(r, productColumn), Gx.Grd(r, customerColumn), Gx.Grd(r, 2),
                           Gx.Grd(r, 3), Gx.Grd(r, percentColumn),
                           leadingWholeNumber(Gx.Grd(r, customerCodeColumn)),
                           leadingWholeNumber(Gx.Grd(r, productCodeColumn))});
    return e;
}

// ---- Commands ----

void FAgentCommission::BtnNew_Click() {
    opening();
    core::forms::SetFocusIfAble(txtUser);
}

void FAgentCommission::BtnEdit_Click() {
    openInputs();
    formKeys_ = true;
    core::forms::SetFocusIfAble(txtUser);
}

void FAgentCommission::BtnSave_Click() {
    if (!cycle_->inputsOpen())
        return;
    // The open editor is left first, so that the entry is gathered from the grid after the cell
    // being typed in has been finished.
    if (Gx.editor().visible)
        binding->LeaveCell();
    const CommissionSchemeEntry entry = gathered();
    // The window stays on the scheme it wrote: its next save is checked against those rows.
    cycle_->followCopy(rt().voConData, [&] { return commissionSchemeParts(acid_.value_or(0)); });
    const bool saved = cycle_->save([&] { return checkCommissionScheme(entry); },
                                    [&] {
                                        // A loaded scheme is rewritten under its number; a new one
                                        // goes in without, and the number returned is kept so that
                                        // a later save or Delete can name it.
                                        acid_ = saveCommissionScheme(
                                            rt().voConData, core::YearContext::fromRunTime(), entry,
                                            cycle_->loaded() ? acid_ : std::nullopt, rt().viUID,
                                            QDate::currentDate());
                                    },
                                    QStringLiteral("01.15.05"), QString());
    if (!saved)
        return;
    Gx.HideAll();
    Messages::inform(QStringLiteral("Saved Successfully"), core::programTitle(), this);
}

void FAgentCommission::BtnDelete_Click() {
    if (!cycle_->loaded() || !acid_)
        return;
    const qint64 acid = *acid_;
    if (!cycle_->remove([&] { deleteCommissionScheme(rt().voConData, acid); },
                        QStringLiteral("01.15.05")))
        return;
    // A refused or failed delete leaves the scheme on screen. After a completed one the number is
    // dropped too, so nothing still points at the deleted scheme.
    ClearText();
    ClearGrid();
    acid_.reset();
    formKeys_ = false;
    openInputs();
    core::forms::SetFocusIfAble(txtUser);
}

void FAgentCommission::BtnCancel_Click() {
    // Cancel works in two steps: the first press leaves the scheme shown and opens a blank one,
    // the next asks whether to exit.
    if (resetOnCancel_) {
        BtnNew_Click();
        resetOnCancel_ = false;
        return;
    }
    askToExit(QStringLiteral("Are you sure you want to Exit this Form"));
}

// ---- Picks ----

void FAgentCommission::cmdRep_Click() {
    if (!pickFromList(
            userPickSql(),
            QStringLiteral("<User Name                                                    "
                           "        |<ID                                "),
            4500, 3350, QStringLiteral("SelectUsers")))
        return;
    SelectDetails();
    if (txtCommission->isEnabled())
        txtCommission->setFocus();
}

void FAgentCommission::cmdProduct_Click() {
    if (!txtGrid->isEnabled())
        return;
    // The list's position follows the editor in twips: with txtGrid at y 40 and x 100, the
    // arguments are 40 * 15 + 4500 = 5100 and 100 * 15 + 50 = 1550.
    pickFromList(productPickSql(),
                 QStringLiteral("<Product Name                                                    "
                                "     |<Code                               |"),
                 qint64(txtGrid->y()) * commissionTwips + 4500,
                 qint64(txtGrid->x()) * commissionTwips + 50, QStringLiteral("Product"));
}

void FAgentCommission::cmdCutomer_Click() {
    if (!txtGrid->isEnabled())
        return;
    pickFromList(customerPickSql(rt().vbExtCustomer),
                 QStringLiteral("<Customer Name                                                   "
                                "      |<Code                               |"),
                 qint64(txtGrid->y()) * commissionTwips + 4500,
                 qint64(txtGrid->x()) * commissionTwips + 50, QStringLiteral("Customer"));
}

void FAgentCommission::BtnHDDATE_Click() {
    if (!txtGrid->isEnabled())
        return;
    core::forms::ClassFormSeting::shared().SetMonthView(
        qint64(y() + BtnHDDATE->y()) * commissionTwips + 100,
        qint64(x() + txtGrid->x()) * commissionTwips - 500, this, QStringLiteral("txtGrid"));
    if (txtGrid->isVisible())
        txtGrid->setFocus();
}

// ---- Keys ----

bool FAgentCommission::enterPressed(QWidget *focused) {
    // Enter moves on as Tab only while the focus is outside the grid.
    return !formKeys_ || (focused && (focused == GrdTrans || GrdTrans->isAncestorOf(focused)));
}

// Keeps formKeys_ in step with the focus: off when the grid gains it, on again when the cell
// editor loses it, which enterPressed reads to decide about Enter. The event still goes on to the
// base class, as this filter only watches.
bool FAgentCommission::eventFilter(QObject *watched, QEvent *event) {
    if (watched == GrdTrans && event->type() == QEvent::FocusIn)
        formKeys_ = false;
    if (watched == txtGrid && event->type() == QEvent::FocusOut) {
        if (auto *main = rt().mainWindow)
            main->setPanelText(2, QString()); // the progress panel
        formKeys_ = true;
    }
    return core::ReferenceDialog::eventFilter(watched, event);
}

void registerAgentCommissionForm() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FAgentCommission"),
                                                [] { return new FAgentCommission(); });
}

} // namespace tarvik::travel::reference::forms
