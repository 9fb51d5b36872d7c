/*
 * Enters up to fifty accounts of one kind in a grid and stores them with one Save. Choosing a tab
 * writes its caption to the hidden MultyType, whose change signal sets up the group and the code
 * column's key filter, and then the grid is emptied. Checks and stores go by kind(), which reads
 * MultyType and not the tab. Save copies the rows out of Gx, has checkMultiMaster look at them and
 * stores them when nothing is refused. A refusal or a failed store leaves the rows as typed.
 */
#include "accounts/masters/forms/FMultMaster.h"

#include "accounts/masters/AccountGroups.h"
#include "accounts/masters/MultipleMaster.h"
#include "accounts/masters/RecordChecks.h"
#include "core/forms/GridBinding.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "lookup/FSubList.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::accounts::masters::forms {

using core::GridEditor;
using core::rt;
using platform::Messages;

namespace {

constexpr int GridRows = 51; // the heading and fifty entries
const QString MultiMasterTitle = QStringLiteral("Morvane");

} // namespace

FMultMaster::FMultMaster(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FMultMaster"));
    setWindowTitle(QStringLiteral("Multiple Master Creation"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    auto *layout = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    for (const char *tab : {"Customer", "Supplier", "Nominal"})
        SSTab1->addTab(new QWidget(SSTab1), QString::fromLatin1(tab));
    // The pages are blank widgets, so the height is held to the tab bar and 4 pixels more; one
    // grid below serves all the tabs.
    SSTab1->setMaximumHeight(SSTab1->tabBar()->sizeHint().height() + 4);
    layout->addWidget(SSTab1);
    // Not shown, but its textChanged signal runs MultyType_Change, so setting the text to a new
    // kind is enough to switch the window.
    MultyType = new QLineEdit(this);
    MultyType->setObjectName(QStringLiteral("MultyType"));
    MultyType->hide();
    auto *group = new QHBoxLayout;
    group->addWidget(new QLabel(QStringLiteral("Under Group"), this));
    txtGroup = new QLineEdit(this);
    txtGroup->setObjectName(QStringLiteral("txtGroup"));
    txtGroup->setReadOnly(true);
    txtGroup->setMaxLength(80);
    group->addWidget(txtGroup, 1);
    cmdH21 = new QPushButton(QStringLiteral("..."), this);
    cmdH21->setObjectName(QStringLiteral("cmdH21"));
    cmdH21->setAutoDefault(false);
    group->addWidget(cmdH21);
    // Holds the code of the picked group for the check and the store; txtGroup shows the name.
    txtAccountCode = new QLineEdit(this);
    txtAccountCode->setObjectName(QStringLiteral("txtAccountCode"));
    txtAccountCode->hide();
    layout->addLayout(group);
    Grd = new QTableView(this);
    Grd->setObjectName(QStringLiteral("Grd"));
    layout->addWidget(Grd, 1);
    txtGrd = new QLineEdit(this);
    txtGrd->setObjectName(QStringLiteral("txtGrd"));
    auto *buttons = new QHBoxLayout;
    BtnSave = new QPushButton(QStringLiteral("&Save"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);

    binding = new core::forms::GridBinding(Gx, this);
    binding->SetAllObjects(Grd, txtGrd, nullptr, nullptr, nullptr);
    Gx.SetObjToArray({QString(), QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T"),
                      QStringLiteral("T")});
    Gx.SetMoveCols({1, 2, 3, 4, -1});
    Gx.FirstColumn = 1;
    Gx.setLastColumn(4);
    Gx.ArrowRule = core::STDGRID::Arrows::Adjacent;
    Gx.InitialRows = GridRows;
    Gx.TheFormatString = QStringLiteral(
        "<S.No |<Code                        |<Name                                   "
        "                                                                    "
        "|>Opening Balance                 |^Dr/Cr    ||");
    Gx.TheResizes = {8, 17, 45, 20, 10, 0, 0};
    Gx.column(3).keyFilter = core::GridKeyFilter::Numeric;
    Gx.column(4).keyFilter = core::GridKeyFilter::UpperCase;
    Gx.WhenStart = [this](GridEditor, int row, int) { Gx.setGrd(row, 0, QString::number(row)); };
    // Enter in Dr/Cr with nothing typed takes "Dr".
    Gx.BeforeEnter = [this](int row, int col, bool &) {
        // The last row is left out: with 51 rows the default is given in rows 1 to 49, not in row
        // 50.
        if (col == 4 && row < Gx.Rows() - 1 && Gx.Grd(row, 4).trimmed().isEmpty())
            Gx.setGrd(row, 4, QStringLiteral("Dr"));
    };
    // A side is required just when the row has an opening balance. With 100 in column 3, "dr"
    // passes because it is upper-cased first, while a blank or "X" brings the message and sets
    // freeze; with a zero amount anything passes.
    Gx.BeforeFinish = [this](GridEditor, int row, int col, QVariant &value, bool &freeze) {
        if (col != 4)
            return;
        const QString side = value.toString().trimmed().toUpper();
        if (!core::readTypedAmount(Gx.Grd(row, 3), 4).amount.isZero() && side != u"DR" &&
            side != u"CR") {
            Messages::inform(QStringLiteral("Please Enter Dr Or Cr"), MultiMasterTitle, this);
            freeze = true;
        }
    };
    // Setting MultyType runs MultyType_Change at once, so the group is ready before ClearGrid
    // runs. The tabs were added before this connection, so the first tab becoming current did not
    // fill MultyType.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        MultyType->setText(SSTab1->tabText(tab));
        if (rt().mainWindow)
            rt().mainWindow->setPanelText(4, SSTab1->tabText(tab));
        ClearGrid();
    });
    connect(MultyType, &QLineEdit::textChanged, this, &FMultMaster::MultyType_Change);
    connect(cmdH21, &QPushButton::clicked, this, &FMultMaster::cmdH21_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FMultMaster::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &QWidget::close);
    txtGrd->hide();
    ClearGrid();
}

QString FMultMaster::kind() const {
    return MultyType->text().trimmed();
}

void FMultMaster::Grd_EnterCell() {
    binding->EnterCell();
}

void FMultMaster::Grd_LeaveCell() {
    binding->LeaveCell();
}

void FMultMaster::SelectGridCell(int row, int col) {
    Gx.StartEdit(row, col);
}

void FMultMaster::txtPositionOthers() {
    binding->EnterCell();
}

// The group is cleared for the Nominal tab (index 2) alone. On the party tabs txtGroup holds the
// fixed group's name that MultyType_Change has just read, and it must also outlast a Save, since
// nothing reads it again until the kind changes.
void FMultMaster::ClearGrid() {
    if (SSTab1->currentIndex() == 2) {
        txtGroup->clear();
        txtAccountCode->clear();
    }
    Gx.cells().clearTexts();
    Gx.cells().setRows(GridRows);
    txtGrd->clear();
    Gx.DoFString();
    Gx.DoResize();
}

// Starts from the nominal set-up, with the pick button shown and no group, and returns there when
// the kind has no fixed group. For a customer or supplier it then hides the button and reads the
// group's name.
void FMultMaster::MultyType_Change() {
    cmdH21->setEnabled(true);
    cmdH21->show();
    txtGroup->clear();
    // Nominal codes are numbers.
    Gx.column(1).keyFilter =
        kind() == u"Nominal" ? core::GridKeyFilter::Numeric : core::GridKeyFilter::None;
    const qint64 group = kind() == u"Customer" ? 21 : kind() == u"Supplier" ? 16 : 0;
    if (group == 0)
        return;
    cmdH21->hide();
    cmdH21->setEnabled(false);
    // If the name can't be read, txtGroup stays blank from the clear above and the window remains
    // usable.
    core::runGuarded(
        this,
        [&] {
            txtGroup->setText(platform::toText(rt().voConData.scalar(
                QStringLiteral("SELECT ACGRPNAME FROM QEL0010 WHERE ACGRPCODE = ?"), {group})));
        },
        {}, platform::Icon::Critical);
    if (kind() == u"Customer")
        SelectGridCell(1, 1);
}

void FMultMaster::cmdH21_Click() {
    // Pixels become twips at 15 each: a button ending at pixel 85 gives 85 * 15 + 2100 = 3375 as
    // the top of the list.
    lookup::showSubList(this, GroupPickSql, {}, GroupPickHeading, QStringLiteral("txtGroup"),
                        qint64(cmdH21->y() + cmdH21->height()) * 15 + 2100, 800);
}

void FMultMaster::BtnSave_Click() {
    // The current cell is left first, as the rows are read from Gx and not from the editor txtGrd.
    Gx.leaveCell();
    std::vector<MultiMasterRow> rows;
    // Row 0 is the heading. Blank rows are passed on too, so rows[0] is grid row 1 and the order
    // matches the grid.
    for (int r = 1; r < Gx.Rows(); ++r)
        rows.push_back({Gx.Grd(r, 1), Gx.Grd(r, 2), Gx.Grd(r, 3), Gx.Grd(r, 4)});
    std::optional<MultiMasterRefusal> refusal;
    if (!core::runGuarded(
            this,
            [&] {
                refusal = checkMultiMaster(rt().voConData, kind(), txtAccountCode->text(), rows);
            },
            {}, platform::Icon::Critical))
        return;
    if (refusal) {
        Messages::inform(refusal->message, MultiMasterTitle, this);
        // A row above 0 is used as the grid row to open for correction. A refusal without a row is
        // told apart by its full text, so this wording must stay the same as the one
        // checkMultiMaster gives.
        if (refusal->row > 0)
            SelectGridCell(refusal->row, refusal->column);
        else if (refusal->message == u"Please Specify the Group Name")
            cmdH21->setFocus();
        return;
    }
    // Both ways end in store(), which passes kind() on to storeMultiMaster.
    const bool stored = kind() == u"Nominal" ? fnAddNewNominal() : fnAddNewCustomers();
    if (!stored)
        return;
    Messages::inform(QStringLiteral("Added Successfully"), MultiMasterTitle, this);
    ClearGrid();
}

// Reads the grid again rather than taking the checked rows, so nothing may change the cells
// between the check and this call. A UserError is shown here and becomes false, which keeps
// BtnSave_Click from clearing the grid; other exceptions pass through.
bool FMultMaster::store() {
    std::vector<MultiMasterRow> rows;
    for (int r = 1; r < Gx.Rows(); ++r)
        rows.push_back({Gx.Grd(r, 1), Gx.Grd(r, 2), Gx.Grd(r, 3), Gx.Grd(r, 4)});
    try {
        storeMultiMaster(rt().voConData, core::YearContext::fromRunTime(), kind(),
                         txtAccountCode->text(), rows, rt().viUID, rt().vdProgramDate);
        return true;
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                       platform::Icon::Critical, this);
        return false;
    }
}

bool FMultMaster::fnAddNewCustomers() {
    return store();
}

bool FMultMaster::fnAddNewNominal() {
    return store();
}

void FMultMaster::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace tarvik::accounts::masters::forms
