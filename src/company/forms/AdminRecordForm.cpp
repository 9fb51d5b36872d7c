/*
 * Runs the life of one keyed record in a form: propose an id, load, edit, save, delete, cancel.
 * The subclass supplies the reading, checking and storing through virtual methods, while this base
 * decides when each one runs. Whether loaded_ holds an id separates an edit from a new record, and
 * copy_ holds the rows as they stood at loading so that a save can compare them. The subclass
 * constructor must end with finishBuild, which hooks up the keys and performs the first Reset.
 */
#include "company/forms/AdminRecordForm.h"

#include "company/UserAccounts.h"
#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::company::forms {

using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {
// Least number of data rows laid out, so that a short or empty record still shows a full grid.
constexpr int gridDataRows = 12;

bool isEnter(const QKeyEvent *e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}
} // namespace

void nameWindow(QWidget *window, const QString &name, const QString &caption) {
    window->setObjectName(name);
    window->setWindowTitle(caption);
    if (rt().mainWindow && rt().mainWindow->widget())
        window->setWindowIcon(rt().mainWindow->widget()->windowIcon());
}

// Text already longer than width comes back whole, not cut: "AB" at width 5 gains three blanks,
// "ABCDEFG" stays as it is.
QString padded(const QString &text, int width) {
    return text.leftJustified(width, u' ');
}

// Builds the shared widgets without calling a pure virtual method, since the subclass part does
// not exist yet. Object names matter here: a refused save finds the box to focus by its name.
AdminRecordForm::AdminRecordForm(const QString &name, const QString &caption,
                                 const QString &heading, QWidget *parent)
    : QWidget(parent), heading_(heading) {
    nameWindow(this, name, caption);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *general = new QWidget;
    SSTab1->addTab(general, QStringLiteral("General Details"));
    auto *page = new QVBoxLayout(general);
    details = new QFormLayout;
    page->addLayout(details);

    txtInvNo = new QLineEdit(general);
    txtInvNo->setObjectName(QStringLiteral("txtInvNo"));
    txtInvNo->setMaxLength(6);
    txtCust = new QLineEdit(general);
    txtCust->setObjectName(QStringLiteral("txtCust"));
    details->addRow(QStringLiteral("ID"), txtInvNo);
    details->addRow(QStringLiteral("Name"), txtCust);

    GrdTrans = new QTableView(general);
    GrdTrans->setObjectName(QStringLiteral("GrdTrans"));
    GrdTrans->setMinimumSize(420, 200);
    page->addWidget(GrdTrans, 1);
    // The editor and the picker are children of the viewport, so their positions are in the same
    // coordinates as the cells they float over.
    txtGrid = new QLineEdit(GrdTrans->viewport());
    txtGrid->setObjectName(QStringLiteral("txtGrid"));
    BtnHGrd = new QPushButton(QStringLiteral("..."), GrdTrans->viewport());
    BtnHGrd->setObjectName(QStringLiteral("BtnHGrd"));
    BtnHGrd->setAutoDefault(false);

    BtnSave = namedButton("BtnSave", QStringLiteral("&Save"));
    BtnDelete = namedButton("BtnDelete", QStringLiteral("&Delete"));
    BtnCancel = namedButton("BtnCancel", QStringLiteral("&Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {BtnSave, BtnDelete, BtnCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);

    binding = new core::forms::GridBinding(Gx, this);
    Gx.Delete = core::STDGRID::DeletePolicy::KeepRowCount;
    Gx.DeleteTestColumn = 0;
    Gx.ArrowRule = core::STDGRID::Arrows::Adjacent;
    Gx.TheIDRow = 0;
    // Row 0 is the heading. An edit begun in row 1 or below makes the form unclean, so the next
    // Cancel empties it instead of offering to close.
    Gx.BeforeStart = [this](core::GridEditor, int row, int, bool &) {
        if (row >= 1)
            clean_ = false;
    };
    Gx.WhenPick = [this](core::GridPicker, int, int, bool &handled) {
        handled = true;
        pickRow();
    };

    connect(BtnSave, &QPushButton::clicked, this, &AdminRecordForm::BtnSave_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &AdminRecordForm::BtnDelete_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &AdminRecordForm::BtnCancel_Click);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &AdminRecordForm::BtnCancel_Click);
}

QPushButton *AdminRecordForm::namedButton(const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The filter goes on the widgets that exist at this moment; a box added later would miss
// Enter-as-Tab. Reset comes last because it calls the subclass's virtual methods and needs the
// finished grid.
void AdminRecordForm::finishBuild() {
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // A form first shown in an already active main window is never activated: its tabs
    // without a caption are hidden from the start.
    hideUncaptionedTabs();
    Reset();
}

// Starts at 1 because tab 0 carries the general details. Hidden tabs keep their index, so the
// numbering of the others does not shift.
void AdminRecordForm::hideUncaptionedTabs() {
    for (int i = 1; i < SSTab1->count(); ++i)
        if (SSTab1->tabText(i).isEmpty())
            SSTab1->setTabVisible(i, false);
}

// Adds the heading row to the larger of the two counts: 0 or 5 data rows give 13 grid rows, 20
// give 21.
void AdminRecordForm::setGridRows(int dataRows) {
    Gx.cells().setRows(qMax(dataRows, gridDataRows) + 1);
}

void AdminRecordForm::clearGrid() {
    Gx.HideAll();
    Gx.cells().clearTexts();
    setGridRows(0);
    Gx.DoFString();
    Gx.DoResize();
}

// If the id cannot be worked out, the box keeps what it held, which after Reset is nothing.
void AdminRecordForm::proposeNextId() {
    qint64 next = 1;
    if (!core::runGuarded(this, [&] { next = proposedId(); }))
        return;
    txtInvNo->setText(QString::number(next));
}

// The text boxes are emptied before the id is proposed, or the new id would be wiped with them.
// Dropping loaded_ is what turns the next save into a new record.
void AdminRecordForm::Reset() {
    core::ClearAllTextBoxes(this);
    clean_ = true;
    loaded_.reset();
    copy_ = {};
    BtnDelete->setEnabled(false);
    clearRecord();
    newRecord();
    proposeNextId();
    clearGrid();
    SSTab1->setCurrentIndex(0);
}

// Selecting the proposed id lets the first typed digit replace it.
void AdminRecordForm::focusKeyBox() {
    if (!txtInvNo->isEnabled())
        return;
    txtInvNo->setFocus();
    txtInvNo->selectAll();
}

// Accepts 13 as well as Qt's own codes, because eventFilter passes the plain carriage return
// value, which differs from Qt::Key_Return.
void AdminRecordForm::txtInvNo_KeyDown(int KeyCode, int) {
    if (KeyCode == 13 || KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter)
        loadTyped();
}

// A blank key box changes nothing. Otherwise the old record's boxes and grid are emptied first, so
// no value of it remains beside the new id.
void AdminRecordForm::loadTyped() {
    const QString typed = txtInvNo->text().trimmed();
    if (typed.isEmpty())
        return;
    txtCust->clear();
    clearRecord();
    clearGrid();
    const qint64 id = typedId(typed);
    bool found = false;
    platform::StoredCopy copy;
    // The copy is taken before the boxes are filled. If someone changes the rows between the two
    // reads, the copy is the older one and the save notices the difference; the other way round
    // the change would go unseen.
    if (!core::runGuarded(this, [&] {
            copy = copyOf(id);
            found = loadRecord(id);
        }))
        return;
    // An id with no record leaves the form in new mode with the typed id still in the box, ready
    // to be saved as a new record.
    if (!found) {
        loaded_.reset();
        BtnDelete->setEnabled(false);
        txtInvNo->setFocus();
        return;
    }
    loaded_ = id;
    copy_ = std::move(copy);
    // A loaded record counts as unclean even when untouched, so the first Cancel leaves the record
    // and the second offers to close.
    clean_ = false;
    BtnDelete->setEnabled(true);
    Gx.DoFString();
}

// Commits the open cell, checks the entry, stores it, then resets. A refusal or a failed store
// returns early and leaves the entry on screen for correction.
void AdminRecordForm::BtnSave_Click() {
    rt().vbRefreshOnActivate = true;
    binding->LeaveCell(); // the cell being edited counts
    if (const auto refusal = check()) {
        Messages::inform(refusal->message, refusal->title, this);
        if (auto *box = findChild<QWidget *>(refusal->field))
            box->setFocus();
        return;
    }
    // Only an edit-mode save writes over the record loaded; a new one is checked as new.
    platform::StoredCopy none;
    if (!core::runGuarded(this, [&] {
            platform::saveUnchanged(rt().voConSystem, loaded_ ? copy_ : none, [&] { store(); });
        }))
        return;
    // The administration explorer, when open, lists the saved record at once.
    core::refreshOpenList(core::AdminExplorerFormName);
    Messages::inform(QStringLiteral("Saved Successfully"), core::familyTitle(), this);
    Reset();
    focusKeyBox();
}

// The delete right is tested before anything else, so a user without it gets the refusal even when
// no record is loaded.
void AdminRecordForm::BtnDelete_Click() {
    if (rt().vvDEL_D == 0) {
        Messages::show(QStringLiteral("Your Permission To Delete Particular ") + heading_ +
                           QStringLiteral(" Is Denied"),
                       core::programTitle(), Buttons::Ok, Icon::Exclamation, this);
        return;
    }
    if (!loaded_)
        return;
    if (!Messages::yes(QStringLiteral("Do you Want To Delete"), core::familyTitle(), this))
        return;
    const qint64 id = *loaded_;
    if (!core::runGuarded(this, [&] { remove(id); }))
        return;
    Reset();
    focusKeyBox();
}

// Works in two stages. With record 7 loaded, the first Cancel empties the form and proposes the
// next id; the second finds it clean and asks whether to close.
void AdminRecordForm::BtnCancel_Click() {
    if (clean_) {
        if (Messages::yes(QStringLiteral("Do you want to Exit this Form"), core::familyTitle(),
                          this))
            close();
        return;
    }
    clean_ = true;
    txtCust->clear();
    clearRecord();
    clearGrid();
    proposeNextId();
    // copy_ can keep its old rows, because a save without loaded_ passes an empty copy instead.
    loaded_.reset();
    BtnDelete->setEnabled(false);
    newRecord();
    focusKeyBox();
}

void AdminRecordForm::activated() {
    hideUncaptionedTabs();
    if (core::MainWindowPort *main = rt().mainWindow)
        main->setPanelText(2, QString());
    rt().vvRowFrom = 0;
    rt().vnRowTo = 0;
    focusKeyBox();
}

void AdminRecordForm::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // The event also arrives when the window loses activation, hence the test for being active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activated();
}

bool AdminRecordForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn && watched == txtCust)
        BtnHGrd->hide();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == txtInvNo) {
        if (isEnter(key)) {
            txtInvNo_KeyDown(13, 0);
            return true;
        }
        const QString typed = key->text();
        // A filter result of 0 rejects the character and swallows the key. Keys without printable
        // text, such as Backspace and the arrows, go on to the box.
        if (typed.size() == 1 && typed.at(0).isPrint() &&
            core::NumericKeyFilter(typed.at(0).unicode(), txtInvNo->text()) == 0)
            return true;
        return false;
    }
    // The grid and its editors take their own keys.
    auto *w = qobject_cast<QWidget *>(watched);
    // Buttons are left out so that Enter on one is not turned into a move to the next field.
    if (!w || w == GrdTrans || GrdTrans->isAncestorOf(w) || !isEnter(key) ||
        qobject_cast<QPushButton *>(w))
        return QWidget::eventFilter(watched, event);
    // The subclass gets Enter first; focus moves on when it declines.
    if (enterIn(w))
        return true;
    focusNextChild(); // Enter-as-Tab
    return true;
}

} // namespace tarvik::company::forms
