/*
 * Edits the travel parameters as one set: a grid of GDS users, a grid of invoice printout
 * conditions and a page of single settings. SelectGDSUser loads all three together with a copy of
 * what is stored, and leaves the controls disabled until Edit. On Save the open cell editors are
 * committed first, gathered() reads the controls back into one structure, and that is checked and
 * then written against the copy. Each grid has a binding that floats its editors and pick button
 * over the cells; a pick is followed by a simulated Enter so that the cell takes it.
 */
#include "travel/reference/forms/FTrParameter.h"

#include "core/forms/FloatingEditorGrid.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/RecordCycle.h"
#include "core/ui/UserRights.h"
#include "platform/Messages.h"
#include "travel/reference/ReportDirectories.h"
#include "travel/reference/forms/FDirList.h"
#include "travel/reference/forms/NumberBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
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

constexpr int gridRows = 20; // the heading and 19 empty rows
constexpr int userColumn = 2;
constexpr int directoryColumn = 3;
// The column after the last one the user can edit. It carries the customer's code alongside the
// name shown in column 2.
constexpr int conditionCodeColumn = 4;
// Factor from an editor's pixel position to the units the pick windows are placed in: an x of 100
// gives 100 * 15 = 1500, to which the callers add a fixed offset.
constexpr qint64 parameterTwips = 15;

QString spaces(int n) {
    return QString(n, QLatin1Char(' '));
}

// The rows a grid shows for the lines loaded: one more for every line after the first.
int rowsFor(size_t lines) {
    // No lines and one line both give 20 rows, and 5 lines give 24. From the first line on, 18
    // empty rows remain for new entries. The size is cast before 1 is taken off, as an unsigned 0
    // would wrap to a huge number.
    return gridRows + std::max(0, int(lines) - 1);
}

QTableView *gridView(QWidget *parent, const char *name) {
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setMinimumSize(520, 260);
    return grid;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption) {
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

FTrParameter::FTrParameter(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FTrParameter"), QStringLiteral("Travel Parameter"),
                            parent) {
    SSTabUser = new QTabWidget(this);
    SSTabUser->setObjectName(QStringLiteral("SSTabUser"));
    auto *general = new QWidget(SSTabUser);
    auto *users = new QWidget(SSTabUser);
    auto *settings = new QWidget(SSTabUser);
    auto *invoices = new QWidget(SSTabUser);
    SSTabUser->addTab(general, QStringLiteral("Travel Parameters"));
    SSTabUser->addTab(users, QStringLiteral("GDS User Setup"));
    SSTabUser->addTab(settings, QStringLiteral("Settings"));
    SSTabUser->addTab(invoices, QStringLiteral("Invoice Printout Condition"));

    txtHID = textBox("txtHID");
    BtnHID = button("BtnHID", QStringLiteral("..."));
    auto *g = new QHBoxLayout(general);
    g->addWidget(txtHID);
    g->addWidget(BtnHID);

    GrdTrans = gridView(users, "GrdTrans");
    // The floating editors are children of the grid's viewport, so their positions are in cell
    // coordinates and they are clipped with the cells. cmdUser_Click reads its position from
    // txtGrid in the same coordinates.
    CmbGDS = new QComboBox(GrdTrans->viewport());
    CmbGDS->setObjectName(QStringLiteral("CmbGDS"));
    txtGrid = new QLineEdit(GrdTrans->viewport());
    txtGrid->setObjectName(QStringLiteral("txtGrid"));
    cmdUser = new QPushButton(QStringLiteral("..."), GrdTrans->viewport());
    cmdUser->setObjectName(QStringLiteral("cmdUser"));
    (new QVBoxLayout(users))->addWidget(GrdTrans);

    txtIATANo = textBox("txtIATANo");
    chkShowBAREA = checkBox(settings, "chkShowBAREA", QStringLiteral("Business Area"));
    chkShowAgentCommissiononInvoice = checkBox(settings, "chkShowAgentCommissiononInvoice",
                                               QStringLiteral("Agent Commission on invoice"));
    chkShowPASSONINV = checkBox(settings, "chkShowPASSONINV", QStringLiteral("Passenger list"));
    // The box shows the account's name, while its Tag property carries the account number that is
    // saved. The two must be set and cleared together.
    txtAGTCOMNACODE = textBox("txtAGTCOMNACODE");
    cmdAGTCOMNACODE = button("cmdAGTCOMNACODE", QStringLiteral("..."));
    chkEnableTOVU = checkBox(settings, "chkEnableTOVU", QStringLiteral("Enable TOVU"));
    auto *s = new QFormLayout(settings);
    s->addRow(QStringLiteral("IATA No:"), txtIATANo);
    s->addRow(QString(), chkShowBAREA);
    s->addRow(QString(), chkShowAgentCommissiononInvoice);
    s->addRow(QString(), chkShowPASSONINV);
    auto *account = new QHBoxLayout;
    account->addWidget(txtAGTCOMNACODE, 1);
    account->addWidget(cmdAGTCOMNACODE);
    s->addRow(QStringLiteral("Agent Com. A/c"), account);
    s->addRow(QString(), chkEnableTOVU);

    grdInvoice = gridView(invoices, "grdInvoice");
    txtInvoice = new QLineEdit(grdInvoice->viewport());
    txtInvoice->setObjectName(QStringLiteral("txtInvoice"));
    cmdInvoice = new QPushButton(QStringLiteral("..."), grdInvoice->viewport());
    cmdInvoice->setObjectName(QStringLiteral("cmdInvoice"));
    // Kept for its list; the window never shows it.
    cmbInvoice = new QComboBox(grdInvoice->viewport());
    cmbInvoice->setObjectName(QStringLiteral("cmbInvoice"));
    cmbInvoice->addItems({QStringLiteral("Invoice1.rpt"), QStringLiteral("Invoice1mark.rpt")});
    cmbInvoice->hide();
    (new QVBoxLayout(invoices))->addWidget(grdInvoice);

    BtnNew = button("BtnNew", QStringLiteral("New")); // no action of its own
    BtnEdit = button("BtnEdit", QStringLiteral("Edit"));
    BtnSave = button("BtnSave", QStringLiteral("Save"));
    BtnCancel = button("BtnCancel", QStringLiteral("Cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTabUser, 1);
    layout->addLayout(buttonRow({BtnNew, BtnEdit, BtnSave, BtnCancel}));

    // The bindings must exist before the columns are configured and before opening() loads the
    // grids through Gx and Gi.
    transBinding = new core::forms::GridBinding(Gx, this);
    transBinding->SetAllObjects(GrdTrans, txtGrid, nullptr, CmbGDS, nullptr);
    transBinding->SetPickerButton(cmdUser);
    invoiceBinding = new core::forms::GridBinding(Gi, this);
    invoiceBinding->SetAllObjects(grdInvoice, txtInvoice, nullptr, nullptr, nullptr);
    invoiceBinding->SetPickerButton(cmdInvoice);
    configureTransGrid();
    configureInvoiceGrid();

    // The picker is looked up by name at each call, and nothing opens if the registry gives no
    // FDirList. It hands its choice back by names: this form's object name and "SelectInvoice".
    // Being a callable, it can be replaced, and cmdInvoice_Click tests it before use.
    chooseDirectory = [this](const QString &root, const QString &caption, qint64 top, qint64 left) {
        if (auto *picker = qobject_cast<FDirList *>(
                core::FormRegistry::instance().form(QStringLiteral("FDirList"))))
            picker->List(root, caption, top, left, objectName(), QStringLiteral("SelectInvoice"),
                         false);
    };

    connect(BtnEdit, &QPushButton::clicked, this, &FTrParameter::BtnEdit_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FTrParameter::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FTrParameter::BtnCancel_Click);
    connect(cmdAGTCOMNACODE, &QPushButton::clicked, this, &FTrParameter::cmdAGTCOMNACODE_Click);
    connect(SSTabUser, &QTabWidget::currentChanged, this, &FTrParameter::tabChanged);
    for (QWidget *w : std::initializer_list<QWidget *>{txtGrid, txtInvoice})
        w->installEventFilter(this);
    opening();
}

// Gx and Gi are gone by the time QWidget deletes the children. A tab widget losing its pages can
// still emit currentChanged, and tabChanged would then start an edit on a destroyed grid.
FTrParameter::~FTrParameter() {
    disconnect(SSTabUser, nullptr, this, nullptr);
    for (QWidget *w : std::initializer_list<QWidget *>{txtGrid, txtInvoice})
        w->removeEventFilter(this);
}

void FTrParameter::configureTransGrid() {
    // "L" gives the first column the list CmbGDS, "T" gives the other two the text box txtGrid.
    Gx.SetObjToArray({QStringLiteral("L"), QStringLiteral("T"), QStringLiteral("T")});
    Gx.SetMoveCols({0, 1, userColumn, -1});
    Gx.column(0).items = reservationSystems();
    // The combo writes its choice at once; the text columns when they are left.
    core::forms::useFloatingEditor(Gx,
                                   {.deleteTestColumn = 0, .deleteMovesTo = 0, .rows = gridRows});
    Gx.column(1).commitEachKeystroke = false;
    Gx.column(userColumn).commitEachKeystroke = false;
    core::GridColumn &user = Gx.column(userColumn);
    // An empty user cell puts the focus on the pick button, and Enter there opens the list. Once
    // the cell has a user, Enter acts as in a plain text cell.
    user.picker = GridPicker::Lookup;
    user.focusPickerWhenEmpty = true;
    user.enterClicksPicker = core::GridColumn::EnterClicks::WhenEmpty;
    Gx.TheFormatString = QStringLiteral("<GDS") + spaces(38) + QStringLiteral("|GDS User") +
                         spaces(27) + QStringLiteral("|Morvane User") + spaces(27);
    Gx.TheResizes = {30, 34, 34};
    // Freezing every cell outside editing lets tabChanged call StartEdit without asking for the
    // state first.
    Gx.BeforeStart = [this](GridEditor, int, int, bool &freeze) { freeze = !isEditing(); };
    // Setting handled tells the grid that the form opens its own pick list.
    Gx.WhenPick = [this](GridPicker, int, int, bool &handled) {
        handled = true;
        cmdUser_Click();
    };
}

void FTrParameter::configureInvoiceGrid() {
    Gi.SetObjToArray(
        {QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T")});
    Gi.SetMoveCols({0, 1, 2, directoryColumn, -1});
    // Stops editing at the directory, so the cursor cannot reach the code column behind it.
    Gi.setLastColumn(directoryColumn);
    // All four visible columns are filled from pick windows; which one opens is decided in
    // cmdInvoice_Click by the current column.
    for (int c = 0; c <= directoryColumn; ++c) {
        core::GridColumn &col = Gi.column(c);
        col.picker = GridPicker::Lookup;
        col.enterClicksPicker = core::GridColumn::EnterClicks::WhenEmpty;
    }
    core::forms::useFloatingEditor(Gi, {.firstColumn = 0,
                                        .lastColumn = directoryColumn,
                                        .deleteTestColumn = 0,
                                        .deleteMovesTo = 0,
                                        .rows = gridRows});
    // The fifth column, without heading, holds the customer's party code.
    Gi.TheFormatString = QStringLiteral("<Branch") + spaces(12) + QStringLiteral("|Business Area") +
                         spaces(3) + QStringLiteral("|Customer") + spaces(27) +
                         QStringLiteral("|Invoice Directory") + spaces(17) + u'|';
    // The last width is 0 for the code column, which is also hidden outright after each load.
    Gi.TheResizes = {15, 15, 30, 38, 0};
    Gi.BeforeStart = [this](GridEditor, int, int, bool &freeze) { freeze = !isEditing(); };
    Gi.WhenPick = [this](GridPicker, int, int, bool &handled) {
        handled = true;
        cmdInvoice_Click();
    };
}

// There is no separate flag: the state is whether txtGrid is enabled, as switched by
// SetControlsEnabled. Enabling or disabling that box for another reason would change what the
// whole form takes as its state.
bool FTrParameter::isEditing() const {
    return txtGrid->isEnabled();
}

// ---- Loading ----

void FTrParameter::opening() {
    // Signals are blocked because tabChanged would otherwise start an edit in a grid that is not
    // loaded yet. Tab 1 is made current before tab 0 is hidden, so that Qt does not have to choose
    // another tab itself.
    SSTabUser->blockSignals(true);
    SSTabUser->setCurrentIndex(1);
    SSTabUser->setTabVisible(0, false);
    SSTabUser->blockSignals(false);
    ClearText();
    ClearGrid();
    CmbGDS->hide();
    SelectGDSUser();
}

void FTrParameter::ClearGrid() {
    Gx.Clear();
    Gi.Clear();
    grdInvoice->setColumnHidden(conditionCodeColumn, true);
}

void FTrParameter::ClearText() {
    core::ClearAllTextBoxes(this);
    // The Tag is not part of the text, so it is emptied by hand. Left behind, it would make
    // gathered() return the former account number beside an empty name.
    txtAGTCOMNACODE->setProperty("Tag", QString());
    SSTabUser->setCurrentIndex(1);
}

// Loads more than the GDS users: both grids and the single settings come from here. If the read
// fails it returns with the controls disabled, the boxes empty and copy_ unchanged.
void FTrParameter::SelectGDSUser() {
    // Disabled before ClearText, which may switch to tab 1 and so run tabChanged; with the
    // controls disabled, BeforeStart refuses that edit.
    core::SetControlsEnabled(this, false, QString());
    ClearText();
    TravelParameters p;
    platform::StoredCopy copy;
    if (!core::runGuarded(this, [&] {
            // The copy is read before the parameters. A change stored between the two reads then
            // differs from the copy at the save instead of slipping through unnoticed.
            copy = travelParametersCopy(rt().voConData);
            p = loadTravelParameters(rt().voConData, rt().vbExtCustomer);
        }))
        return;
    copy_ = std::move(copy);
    Gx.Clear();
    // Sized before the cells are written. Line i goes to grid row i + 1, as row 0 is the heading.
    Gx.cells().setRows(rowsFor(p.gdsUsers.size()));
    for (int i = 0; i < int(p.gdsUsers.size()); ++i) {
        const GdsUserRow &r = p.gdsUsers[size_t(i)];
        Gx.setGrd(i + 1, 0, r.gds);
        Gx.setGrd(i + 1, 1, r.gdsUser);
        Gx.setGrd(i + 1, userColumn, r.qelUser);
    }
    Gx.gridCellChanged(1, 0);
    Gi.Clear();
    Gi.cells().setRows(rowsFor(p.invoiceConditions.size()));
    for (int i = 0; i < int(p.invoiceConditions.size()); ++i) {
        const InvoiceConditionRow &r = p.invoiceConditions[size_t(i)];
        Gi.setGrd(i + 1, 0, r.branch);
        Gi.setGrd(i + 1, 1, r.area);
        Gi.setGrd(i + 1, 2, r.customer);
        Gi.setGrd(i + 1, directoryColumn, r.directory);
        // The code is kept as text in the hidden column, and gathered() turns it back into a
        // number. This is the only place where the row remembers which customer the name belongs
        // to.
        Gi.setGrd(i + 1, conditionCodeColumn, QString::number(r.customerCode));
    }
    Gi.gridCellChanged(1, 0);
    grdInvoice->setColumnHidden(conditionCodeColumn, true);
    loadKeys(p.keys);
}

void FTrParameter::loadKeys(const TravelKeys &keys) {
    txtIATANo->setText(keys.iataNo);
    chkShowBAREA->setChecked(keys.showBusinessArea);
    chkShowAgentCommissiononInvoice->setChecked(keys.showAgentCommission);
    chkShowPASSONINV->setChecked(keys.showPassengerList);
    txtAGTCOMNACODE->setText(keys.agentCommissionAccountName);
    txtAGTCOMNACODE->setProperty("Tag", QString::number(keys.agentCommissionAccount));
    chkEnableTOVU->setChecked(keys.enableTovu);
}

TravelParameters FTrParameter::gathered() const {
    TravelParameters p;
    for (int r = 1; r < Gx.Rows(); ++r)
        p.gdsUsers.push_back({Gx.Grd(r, 0), Gx.Grd(r, 1), Gx.Grd(r, userColumn)});
    for (int r = 1; r < Gi.Rows(); ++r)
        p.invoiceConditions.push_back({Gi.Grd(r, 0), Gi.Grd(r, 1), Gi.Grd(r, 2),
                                       Gi.Grd(r, directoryColumn),
                                       leadingWholeNumber(Gi.Grd(r, conditionCodeColumn))});
    TravelKeys &k = p.keys;
    k.iataNo = txtIATANo->text();
    k.showBusinessArea = chkShowBAREA->isChecked();
    k.showAgentCommission = chkShowAgentCommissiononInvoice->isChecked();
    k.showPassengerList = chkShowPASSONINV->isChecked();
    // The number comes from the Tag, not from the visible text, which is the account's name.
    k.agentCommissionAccount = leadingWholeNumber(txtAGTCOMNACODE->property("Tag").toString());
    k.agentCommissionAccountName = txtAGTCOMNACODE->text();
    k.enableTovu = chkEnableTOVU->isChecked();
    return p;
}

// ---- Commands ----

void FTrParameter::BtnEdit_Click() {
    core::SetControlsEnabled(this, true, QString());
    // The combo belongs over a cell, so it stays hidden until the grid opens it there.
    CmbGDS->hide();
}

void FTrParameter::BtnSave_Click() {
    if (!isEditing())
        return; // view state: nothing, and nothing said
    // gathered() reads only the cells, so text still in an open editor has to be written back
    // first. Both grids are tested, since either may have an editor open.
    if (Gx.editor().visible)
        transBinding->LeaveCell();
    if (Gi.editor().visible)
        invoiceBinding->LeaveCell();
    if (!core::CheckUserRights(QStringLiteral("01.15.04")))
        return;
    const TravelParameters p = gathered();
    // Read once, so that the check and the save work with the same report directory.
    const QString root = reportsRoot();
    if (const auto refusal = checkTravelParameters(p, root)) {
        core::showRefusal(this, *refusal);
        return;
    }
    if (!core::runGuarded(this, [&] {
            platform::saveUnchanged(rt().voConData, copy_,
                                    [&] { saveTravelParameters(rt().voConData, p, root); });
        }))
        return;
    // Reached only after a successful save. A refusal or failure returns earlier with the controls
    // still enabled, so the entries can be corrected and saved again.
    Gx.HideAll();
    Gi.HideAll();
    core::SetControlsEnabled(this, false, QString());
    CmbGDS->hide();
    Messages::inform(QStringLiteral("Saved Successfully"), core::programTitle(), this);
}

void FTrParameter::BtnCancel_Click() {
    askToExit(QStringLiteral("Are you sure you want to Exit this Form"));
}

// ---- Picks ----

void FTrParameter::enterAfterPick(QLineEdit *editor) {
    // After a pick the editor is sent the Enter the user would have pressed, which lets the grid
    // commit the cell and move on. Nothing is sent if the editor has been hidden meanwhile.
    if (!editor->isVisible())
        return;
    editor->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack;
    // postEvent would need one made with new.
    QApplication::sendEvent(editor, &enter);
}

void FTrParameter::cmdUser_Click() {
    if (!isEditing())
        return;
    // Opens the list near the edited cell: with txtGrid at x 200 and y 40, top is 40 * 15 + 4500 =
    // 5100 and left is 200 * 15 + 3350 = 6350.
    const qint64 top = qint64(txtGrid->y()) * parameterTwips + 4500;
    const qint64 left = qint64(txtGrid->x()) * parameterTwips + 3350;
    if (pickFromList(userPickSql(), QStringLiteral("<User Name") + spaces(93) + u'|', top, left,
                     QStringLiteral("SelectUsers1")))
        enterAfterPick(txtGrid);
}

void FTrParameter::cmdInvoice_Click() {
    if (!isEditing())
        return;
    const qint64 top = qint64(txtInvoice->y()) * parameterTwips + 4500;
    const qint64 left = qint64(txtInvoice->x()) * parameterTwips + 3350;
    bool picked = false;
    // One button serves all four columns, so the current column chooses the list and the name
    // under which the choice comes back. Any other column opens nothing and sends no Enter.
    switch (Gi.Col()) {
    case 0:
        picked = pickFromList(branchPickSql(),
                              QStringLiteral("<Branch Name") + spaces(67) + QStringLiteral("|<ID") +
                                  spaces(20) + u'|',
                              top, left, QStringLiteral("SelectBranch"));
        break;
    case 1:
        picked = pickFromList(businessAreaPickSql(),
                              QStringLiteral("<Business Area") + spaces(65) +
                                  QStringLiteral("|<ID") + spaces(20) + u'|',
                              top, left, QStringLiteral("SelectBusinessarea"));
        break;
    case 2:
        // Takes the same vbExtCustomer setting as the loading, so the names offered and the names
        // shown come from the same kind of customer.
        picked = pickFromList(customerPickSql(rt().vbExtCustomer),
                              QStringLiteral("<Customer Name") + spaces(57) +
                                  QStringLiteral("|<Code") + spaces(31) + u'|',
                              top, left, QStringLiteral("SelectCust"));
        break;
    case directoryColumn:
        if (chooseDirectory)
            chooseDirectory(reportsRoot(), QStringLiteral("Select invoice directory"), top, left);
        // chooseDirectory returns no result, unlike pickFromList, so this column always goes on to
        // enterAfterPick.
        picked = true;
        break;
    default:
        break;
    }
    if (picked)
        enterAfterPick(txtInvoice);
}

void FTrParameter::cmdAGTCOMNACODE_Click() {
    if (!txtAGTCOMNACODE->isEnabled())
        return;
    // The box stands on the settings page and not over a cell, so the list opens at a fixed
    // position and no Enter follows.
    pickFromList(agentCommissionAccountPickSql(),
                 QStringLiteral("<Nominal A/c") + spaces(60) + QStringLiteral("|<Code") +
                     spaces(26) + u'|',
                 5300, 5100, QStringLiteral("txtAGTCOMNACODE"));
}

// ---- Tabs, keys, placement ----

void FTrParameter::tabChanged(int index) {
    // Indexes 1 and 3 are the two grid pages. The hidden tab 0 still counts, so the numbers follow
    // the order of the addTab calls. In view state the StartEdit calls are stopped by BeforeStart.
    if (index == 1)
        Gx.StartEdit(1, 0);
    else if (index == 3)
        Gi.StartEdit(1, 0);
}

void FTrParameter::placeEditors() {
    transBinding->gridChanged();
    invoiceBinding->gridChanged();
}

bool FTrParameter::enterPressed(QWidget *focused) {
    // The pick button of an empty user cell holds the focus: Enter presses it.
    if (focused == cmdUser || focused == cmdInvoice) {
        // Tested before the grids, because the buttons are children of the grids' viewports: the
        // ancestor test below would match them too and swallow Enter without a click.
        static_cast<QPushButton *>(focused)->click();
        return true;
    }
    // The grids and their editors take Enter themselves; it never moves the form's focus.
    for (QWidget *w : std::initializer_list<QWidget *>{GrdTrans, grdInvoice})
        if (focused && (focused == w || w->isAncestorOf(focused)))
            return true;
    return false;
}

bool FTrParameter::eventFilter(QObject *watched, QEvent *event) {
    // Only watches: the event still goes on to the base class, so the editors lose the focus as
    // usual. The main window may be absent, hence the test.
    if ((watched == txtGrid || watched == txtInvoice) && event->type() == QEvent::FocusOut)
        if (auto *main = rt().mainWindow)
            main->setPanelText(2, QString()); // the progress panel
    return core::ReferenceDialog::eventFilter(watched, event);
}

void FTrParameter::changeEvent(QEvent *event) {
    // Hides the first tab again each time the window becomes active, so it stays out of sight even
    // if something has shown it since opening().
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SSTabUser->setTabVisible(0, false);
    core::ReferenceDialog::changeEvent(event);
}

void registerTravelParameterForms() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FTrParameter"),
                                                [] { return new FTrParameter(); });
    // FDirList is registered here as well, since chooseDirectory finds it only through the
    // registry and under exactly this name.
    core::FormRegistry::instance().registerForm(QStringLiteral("FDirList"),
                                                [] { return new FDirList(); });
}

} // namespace tarvik::travel::reference::forms
