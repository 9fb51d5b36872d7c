/*
 * Puts a folder's model on the screen and carries input back to it: typing, status picks, ticks
 * and tab changes go into FolderWindow, and its signals bring box texts, locks, visible tabs and
 * focus requests back to the controls. While values are pushed to the controls, the counter
 * pushing_ is above zero, and the handlers of typing, status and tabs then send nothing back. Key
 * presses run through one event filter, which deals with a few special boxes first and hands the
 * rest to a keyboard table. Closing the window also unloads it from the form registry, so the next
 * opening starts with a new model.
 */
#include "travel/folder/forms/FFolder.h"

#include "core/forms/FToolbar.h"
#include "core/forms/GridBinding.h"
#include "core/forms/Shutdown.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "platform/ProgramFolder.h"
#include "travel/reference/Registers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvik::travel::folder::forms {

using core::rt;

namespace {

// The position is the tab number handed to buildItineraryTab and itineraryTabVisible; F6 relies on
// 1 being "Air Tickets". The loops in buildShell and applyState run to a fixed 10, so a caption
// added or removed here needs both changed.
const char *const kItineraryCaptions[] = {"Air Segments", "Air Tickets", "Hotel",  "Car",
                                          "Tour",         "Rail",        "Cruise", "Insurance",
                                          "Others",       "Transfers"};
const char *const kDocumentCaptions[] = {"Documents", "Receipts", "Payments", "Purchase",
                                         "Package",   "Invoice",  "Refund",   "Save"};

// The key a control's text is kept under in the window: its name, or name(index) for an element
// of a control array.
QString boxKey(const QWidget *w) {
    // Only elements of a control array carry the property; testing that it is valid, not that it
    // is nonzero, keeps element 0 apart from a control that stands alone.
    const QVariant index = w->property("Index");
    return index.isValid() ? FolderWindow::arrayName(w->objectName(), index.toInt())
                           : w->objectName();
}

// A multi-line box shows lines; the window keeps them with CR LF, as the folder stores them.
QString windowText(const QPlainTextEdit *box) {
    // toPlainText separates lines with a bare LF, so each one becomes CR LF. The way back needs no
    // counterpart, because setPlainText takes CR LF as a single line break.
    return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Turns a Qt key into the code that handleKey works with. The function keys run on from 112, so F6
// gives 112 + 5 = 117, and Return and the keypad's Enter both give 13. 0 means a key outside the
// table, which eventFilter does not pass to handleKey.
int vbKeyCode(const QKeyEvent *key) {
    const int k = key->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return 112 + (k - Qt::Key_F1);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k; // the letters share their codes
    switch (k) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    default:
        return 0;
    }
}

// Each modifier has its own bit, so combinations add up: Ctrl+Alt gives 2 + 4 = 6. handleKey
// compares with the exact sum, so that is not the same as Alt alone.
int vbShift(Qt::KeyboardModifiers m) {
    return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

constexpr int kAlt = 4;

} // namespace

// The nearest FFolder above the given widget wins, so a control inside a folder window gets its
// own window's model even if the registry holds another or none. A null argument skips the climb
// and goes straight to the registry. The pointer belongs to the form and is only good while that
// form lives.
FolderWindow *folderWindowOf(QWidget *from) {
    for (QWidget *w = from; w; w = w->parentWidget())
        if (auto *folder = qobject_cast<FFolder *>(w))
            return &folder->window();
    auto *folder = qobject_cast<FFolder *>(
        core::FormRegistry::instance().loadedForm(QStringLiteral("FFolder")));
    return folder ? &folder->window() : nullptr;
}

FFolder::FFolder(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FFolder"));
    setWindowTitle(QStringLiteral("Folder Master"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    // The model has to exist before buildShell, since the handlers connected there use it.
    model_ = std::make_unique<FolderWindow>(FolderWindowContext::fromRunTime());
    buildShell();
    installDocumentCommands();
    connectServiceGrids();
    connect(model_.get(), &FolderWindow::boxChanged, this, &FFolder::boxFromWindow);
    connect(model_.get(), &FolderWindow::stateChanged, this, &FFolder::applyState);
    connect(model_.get(), &FolderWindow::focusRequested, this, &FFolder::focusControl);
    connect(model_.get(), &FolderWindow::busyChanged, this, [this](bool busy) {
        // A save in progress takes no further input.
        setEnabled(!busy);
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const auto inItinerary = [this](QWidget *w) {
            return w && (w == SSItinerary || SSItinerary->isAncestorOf(w));
        };
        // When the application loses the focus altogether, now is null; that counts as outside the
        // itinerary too.
        model_->vbItineraryUnfocused = !inItinerary(now);
        // Enter adds a line in the notes and goes to the grid editors, instead of moving on.
        if (now == txtNotes || now == txtNotesPrint || now == txtNoofPass)
            model_->iKeyPress = 1;
        else if (old == txtNotes || old == txtNotesPrint)
            model_->iKeyPress = 0;
    });
    model_->vbItineraryUnfocused = true;
    model_->vbShowMessage = true;
    // Runs after the connections above, so that what the model signals while it sets up the form
    // already reaches the controls.
    SetFolderForm();
    installEventFilter(this);
    // Comes last because only the widgets that exist by now get the filter; a control created
    // later has to install it itself to take part in the keyboard handling.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

FFolder::~FFolder() {
    // The bindings go before the grids they show, and the relays before the model they read: the
    // widgets still send focus and key events while they are destroyed.
    for (auto *b : std::as_const(bindings_))
        delete b;
    bindings_.clear();
    // The QPointer turns null when a relay has already been destroyed with its parent, and
    // deleting null does nothing, so no relay is deleted twice.
    for (const QPointer<QObject> &r : std::as_const(relays_))
        delete r.data();
    relays_.clear();
    // The focus handler reads widgets that are going; the frames still read the model while
    // their widgets go, so the widgets go before it.
    disconnect(qApp, nullptr, this, nullptr);
    // Left to C++, the members would go first and ~QWidget would delete the children afterwards,
    // when model_ is already gone. Deleting them here turns that order round.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void FFolder::buildShell() {
    auto *labFolder = new QLabel(QStringLiteral("Folder No"), this);
    txtFolder = core::namedChild<QLineEdit>(this, QStringLiteral("txtFolder"));
    cmbStatus = core::namedChild<QComboBox>(this, QStringLiteral("cmbStatus"));
    // Entries are added in the order of FolderStatus, so the list index is the status value
    // itself: applyState sets the index from status(), and a pick hands its index to setStatus.
    for (int s = 0; s <= int(FolderStatus::PartialRefund); ++s)
        cmbStatus->addItem(folderStatusWord(s));
    lblStatus = core::namedChild<QLabel>(this, QStringLiteral("lblStatus"));
    txtReCan = core::namedChild<QLabel>(this, QStringLiteral("txtReCan"));
    lblReCan = core::namedChild<QLabel>(this, QStringLiteral("lblReCan"));
    txtReCan->hide();
    lblReCan->hide();
    txtFolderSearch = core::namedChild<QLineEdit>(this, QStringLiteral("txtFolderSearch"));
    txtFolderSearch->setPlaceholderText(QStringLiteral("Folder search"));
    cmdSelect =
        core::namedChild<QPushButton>(this, QStringLiteral("cmdSelect"), QStringLiteral("Select"));
    cmdUpload =
        core::namedChild<QPushButton>(this, QStringLiteral("cmdUpload"), QStringLiteral("Upload"));

    SSTab1 = core::namedChild<QTabWidget>(this, QStringLiteral("SSTab1"));
    SSFolder = core::namedChild<QTabWidget>(SSTab1, QStringLiteral("SSFolder"));
    sstBuy = core::namedChild<QTabWidget>(SSFolder, QStringLiteral("sstBuy"));
    SSItinerary = core::namedChild<QTabWidget>(this, QStringLiteral("SSItinerary"));
    SSTab1->addTab(SSFolder, QStringLiteral("Folder"));
    SSTab1->addTab(buildHistoryTab(), QStringLiteral("History"));
    SSTab1->addTab(new QWidget, QStringLiteral("Documents"));
    // The order of the addTab calls fixes the numbers that selectTab is called with. In SSFolder
    // the header is 0, the bookings 1 and the pricing 2; in sstBuy the passengers are 0 and the
    // itinerary 1. A tab put in between would send F6 and the start of passenger entry to the
    // wrong page.
    SSFolder->addTab(buildHeader(), QStringLiteral("No:"));
    SSFolder->addTab(sstBuy, QStringLiteral("Bookings"));
    SSFolder->addTab(buildPricingTab(), QStringLiteral("Pricing"));
    sstBuy->addTab(buildPassengerTab(), QStringLiteral("Passengers"));
    // The itinerary tab control is hidden while no tab of it is shown.
    auto *itinerary = new QWidget;
    (new QVBoxLayout(itinerary))->addWidget(SSItinerary);
    sstBuy->addTab(itinerary, QStringLiteral("Itinerary"));
    for (int tab = 0; tab < 10; ++tab)
        SSItinerary->addTab(buildItineraryTab(tab), QString::fromLatin1(kItineraryCaptions[tab]));

    buildTicketFrame();
    buildSegmentFrame();
    buildHotelFrame();
    for (int i = 0; i < 8; ++i) {
        auto *b = core::namedChild<QPushButton>(this, QStringLiteral("cmdDocuments"),
                                                QString::fromLatin1(kDocumentCaptions[i]));
        b->setProperty("Index", i);
        b->setAutoDefault(false);
        cmdDocuments.push_back(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdDocuments_Click(i); });
    }
    // The easy menu's air button opens a folder without its accounting buttons.
    if (rt().vbEasyMenuAir)
        for (int i : {0, 1, 2, 3, 6})
            cmdDocuments[std::size_t(i)]->hide();
    BtnCancel =
        core::namedChild<QPushButton>(this, QStringLiteral("BtnCancel"), QStringLiteral("Cancel"));
    for (QPushButton *b : {cmdSelect, cmdUpload, BtnCancel})
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(labFolder);
    top->addWidget(txtFolder);
    top->addWidget(new QLabel(QStringLiteral("Status"), this));
    top->addWidget(cmbStatus);
    top->addWidget(lblStatus);
    top->addStretch();
    top->addWidget(txtFolderSearch);
    top->addWidget(cmdSelect);
    top->addWidget(cmdUpload);
    auto *bottom = new QHBoxLayout;
    for (QPushButton *b : cmdDocuments)
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(bottom);

    connectHeader();
    // This search finds only boxes that are already built, so it has to follow the tabs and frames
    // above. An object name is the key of a box in the window, so nameless edits are left out, as
    // are the grids' cell editors, which are not boxes of the folder.
    for (auto *edit : findChildren<QLineEdit *>()) {
        if (edit->objectName().isEmpty() || edit->property("gridEditor").toBool())
            continue;
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { boxFromControl(edit); });
    }
    for (auto *edit : findChildren<QPlainTextEdit *>())
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] { boxFromControl(edit); });
    connect(DtpDate, &QDateEdit::dateChanged, this, [this] { boxFromControl(DtpDate); });
    // The signal activated comes only from a choice by the user, not from setCurrentIndex, so
    // applyState can set the list without changing the folder's status.
    connect(cmbStatus, &QComboBox::activated, this, [this](int index) {
        if (!pushing_)
            model_->setStatus(index);
    });
    for (int i = 0; i < int(chkItinerary.size()); ++i)
        connect(chkItinerary[std::size_t(i)], &QCheckBox::clicked, this,
                [this, i](bool ticked) { model_->setChkItinerary(i, ticked); });
    // The position in this array is cast to FolderTabs, so the order must be that of the enum,
    // here and in the matching array of applyState. An index of -1, sent when no tab is current,
    // is not passed on.
    const QTabWidget *tabs[] = {SSTab1, SSFolder, sstBuy, SSItinerary};
    for (int t = 0; t < 4; ++t)
        connect(tabs[t], &QTabWidget::currentChanged, this, [this, t](int index) {
            if (!pushing_ && index >= 0)
                model_->selectTab(FolderTabs(t), index);
        });
    connect(BtnCancel, &QPushButton::clicked, this, &FFolder::BtnCancel_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &FFolder::cmdSelect_Click);
    connect(cmdUpload, &QPushButton::clicked, this, &FFolder::cmdUpload_Click);
}

// ---- Window and view in step ----

QWidget *FFolder::control(const QString &boxName) const {
    // Takes a name such as "txtCityInfo(6)" apart: the bracket is at 11, so the name is
    // "txtCityInfo", the rest is "6)", and without its last character it gives 6. The elements
    // share one object name, so the property "Index" decides which is meant. The result is null
    // when nothing matches.
    const qsizetype open = boxName.indexOf(QLatin1Char('('));
    if (open < 0)
        return findChild<QWidget *>(boxName);
    const QString name = boxName.left(open);
    const int index = boxName.mid(open + 1).chopped(1).toInt();
    for (QWidget *w : findChildren<QWidget *>(name))
        if (w->property("Index").toInt() == index)
            return w;
    return nullptr;
}

void FFolder::boxFromWindow(const QString &name) {
    QWidget *w = control(name);
    if (!w)
        return;
    const QString text = model_->box(name);
    // A counter rather than a flag, so that a push started inside another does not lift the guard
    // when it ends; only the outermost decrement lets typing through again.
    ++pushing_;
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // Setting a text moves the cursor to the end. If the window reports back the text the user
        // is just typing, leaving an equal text alone keeps the cursor in its place.
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
        // Both sides must have CR LF here; compared with the raw box text, any note of several
        // lines would look changed and be set anew each time.
        if (windowText(plain) != text)
            plain->setPlainText(text);
    } else if (auto *date = qobject_cast<QDateEdit *>(w)) {
        // A text that is no date, an empty one included, leaves the picker on its previous date,
        // as a QDateEdit has no empty state.
        const QDate d = platform::dates::parseDisplay(text);
        if (d.isValid())
            date->setDate(d);
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        label->setText(text);
    }
    --pushing_;
}

// Sends one control's content to the window under its key. Every change the user makes passes
// here, and also those made by setText or setDate, which emit the same signals; the test of
// pushing_ drops the latter when they come from the window.
void FFolder::boxFromControl(QWidget *w) {
    if (pushing_)
        return;
    QString text;
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        text = edit->text();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        text = windowText(plain);
    else if (auto *date = qobject_cast<QDateEdit *>(w))
        text = platform::dates::toDisplay(date->date());
    model_->setBox(boxKey(w), text);
}

void FFolder::applyState() {
    // Covers the whole method, because hiding a tab can make Qt move to another one and emit
    // currentChanged. Without the guard that jump would be stored as the user's choice before
    // selectedTab is read below.
    ++pushing_;
    const FolderWindow &m = *model_;
    cmbStatus->setCurrentIndex(m.status());
    lblStatus->setVisible(m.lblStatusVisible);
    lblStatus->setText(m.lblStatus);
    txtReCan->setText(m.txtReCan);
    lblReCan->setText(m.lblReCan);
    // The input lock: text boxes, lists, check boxes and date pickers; buttons, labels, tabs and
    // grids are never locked.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || w->property("gridEditor").toBool())
            continue;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
            qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w) ||
            qobject_cast<QDateEdit *>(w))
            w->setEnabled(m.isInputEnabled(boxKey(w)));
    }
    // The check boxes are connected through clicked, which setChecked does not emit, so ticks set
    // here do not go back to the model.
    for (int i = 0; i < int(chkItinerary.size()); ++i)
        chkItinerary[std::size_t(i)]->setChecked(m.chkItinerary(i));
    for (int tab = 0; tab < 10; ++tab)
        SSItinerary->setTabVisible(tab, m.itineraryTabVisible(tab));
    SSItinerary->setVisible(m.itineraryVisible());
    QTabWidget *tabs[] = {SSTab1, SSFolder, sstBuy, SSItinerary};
    for (int t = 0; t < 4; ++t) {
        const int selected = m.selectedTab(FolderTabs(t));
        // The model may name a tab that is hidden or does not exist; the control then stays on the
        // tab it shows. Visibility must therefore be set first, as it is above.
        if (selected < tabs[t]->count() && tabs[t]->isTabVisible(selected))
            tabs[t]->setCurrentIndex(selected);
        // A tab whose part of the folder holds data is marked.
        for (int i = 0; i < tabs[t]->count(); ++i)
            tabs[t]->setTabIcon(i, m.tabMarked(FolderTabs(t), i)
                                       ? style()->standardIcon(QStyle::SP_FileIcon)
                                       : QIcon());
    }
    SSFolder->setTabText(0, m.folderTabCaption().isEmpty() ? QStringLiteral("No:")
                                                           : m.folderTabCaption());
    // These three belong together although their indices differ: the label, box 2 of txtBookedBy
    // and button 3 of cmdBook. Header building must have filled both vectors that far before the
    // first applyState.
    for (QWidget *w : {static_cast<QWidget *>(labBArea), static_cast<QWidget *>(txtBookedBy[2]),
                       static_cast<QWidget *>(cmdBook[3])})
        w->setVisible(m.businessAreaVisible);
    --pushing_;
}

void FFolder::focusControl(const QString &name) {
    QWidget *w = control(name);
    // An unknown name or a locked box leaves the focus where it is. A box that the same step
    // unlocks can therefore take the focus only after applyState has run.
    if (w && w->isEnabled())
        w->setFocus();
}

// ---- Window commands ----

void FFolder::fnSelectFolderDetails(const QString &FolderNo) {
    // Every other window opens a folder through here: each is held to the right to open one.
    if (!model_->mayOpenFolders())
        return;
    model_->fnSelectFolderDetails(FolderNo);
    applyState();
}

void FFolder::SetFolderForm() {
    model_->SetFolderForm();
    applyState();
}

void FFolder::FindCustomer() {
    model_->FindCustomer();
}

void FFolder::SelectFirstVisibleItinerary() {
    model_->SelectFirstVisibleItinerary();
}

void FFolder::cmdDocuments_Click(int Index) {
    model_->cmdDocuments_Click(Index);
}

void FFolder::cmdSelect_Click() {
    // The retrieval window afresh, so that it reads the pending bookings again.
    auto &forms = core::FormRegistry::instance();
    if (!forms.isRegistered(QStringLiteral("FRetrieve")))
        return;
    forms.unloadForm(QStringLiteral("FRetrieve"));
    core::showRegisteredForm(QStringLiteral("FRetrieve"), true);
}

void FFolder::cmdUpload_Click() {
    core::runCommand(QStringLiteral("travel.import.folderUpload"));
}

void FFolder::cmdInventory_Click() {
    if (openHotelInventory)
        openHotelInventory();
}

void FFolder::BtnCancel_Click() {
    runOutcome(model_->BtnCancel_Click());
}

// Carries out what the model decided, for the Cancel button and Esc alike. Only CloseWindow and
// EndProgram leave the window; NewFolder keeps it open and redraws it from the model.
void FFolder::runOutcome(FolderWindow::CancelOutcome outcome) {
    switch (outcome) {
    case FolderWindow::CancelOutcome::CloseWindow:
        // Deleted once the click that asked for it has returned.
        QTimer::singleShot(0, this, [this] { close(); });
        break;
    case FolderWindow::CancelOutcome::EndProgram:
        endProgram();
        break;
    case FolderWindow::CancelOutcome::NewFolder:
        applyState();
        break;
    case FolderWindow::CancelOutcome::Nothing:
        break;
    }
}

void FFolder::endProgram() {
    // Once only: the orderly end unloads this window too.
    model_->FromAlertOpen = false;
    // The timer hangs on qApp, not on this window: closeEvent has asked for the window to be
    // unloaded, and a timer bound to it would be dropped with it before the program ends.
    QTimer::singleShot(0, qApp,
                       [] { core::forms::shutDownProgram(core::forms::Shutdown::Orderly); });
}

void FFolder::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    activated();
}

// Reached both from showEvent and from the WindowActivate event in the filter, so one opening can
// run it more than once; what it does has to bear repeating.
void FFolder::activated() {
    // Form_Activate: an invoice of the folder saved meanwhile reloads it.
    model_->Form_Activate();
    applyState();
}

void FFolder::closeEvent(QCloseEvent *event) {
    // The base class decides first whether the close is accepted. If it is not, nothing below may
    // run, as the folder stays open with its model in use.
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    auto &state = rt();
    model_->vsULGDS.clear();
    auto &forms = core::FormRegistry::instance();
    // Closing unloads: whoever reaches the folder window next (an import, the explorer) gets one
    // built afresh, never the boxes of a folder the clerk left (Cancel or the title bar's X).
    if (forms.loadedForm(QStringLiteral("FFolder")) == this)
        forms.unloadFormLater(QStringLiteral("FFolder"));
    if (QWidget *alerts = forms.loadedForm(QStringLiteral("FAlert")); alerts && alerts->isVisible())
        alerts->raise();
    state.vbFolderOpen = false;
    if (state.registers<reference::Registers>().vbHotelViewOpen)
        if (QWidget *view = core::showRegisteredForm(QStringLiteral("FHotelBView")))
            view->setFocus();
    if (state.vbEasyMenu && !state.vbFullMenu) {
        // With the easy menu alone the main window goes, and the easy menu comes back small.
        if (state.mainWindow && state.mainWindow->widget())
            state.mainWindow->widget()->hide();
        if (auto *easy = core::forms::FToolbar::instance()) {
            easy->showNormal();
            easy->restoreFromRollUp();
        }
    }
    // Stands last so that the other windows are settled before the end of the program is queued.
    // endProgram clears the flag, so the second close during shutdown does not get in here again.
    if (model_->FromAlertOpen)
        endProgram();
}

// ---- Keyboard ----

bool FFolder::eventFilter(QObject *watched, QEvent *event) {
    if (watched == this && event->type() == QEvent::WindowActivate)
        activated();
    // A click in this filled box opens its text as a web address, and the box itself does not see
    // the release. An empty box handles the click as usual.
    if (event->type() == QEvent::MouseButtonRelease && watched == txtCityInfo[6] &&
        !txtCityInfo[6]->text().trimmed().isEmpty()) {
        openWebAddress(txtCityInfo[6]->text().trimmed());
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int code = vbKeyCode(key);
        // The grids and their editors take Enter themselves; Esc in a cell's editor or picker
        // takes back that cell only (they accept it, so it never reaches the window from there).
        const bool inEditor = watched->property("gridEditor").toBool();
        const bool inGrid = inEditor || qobject_cast<QTableView *>(watched) != nullptr;
        if ((code == 13 && inGrid) ||
            (code == 27 && (inEditor || watched->property("cellPicker").toBool())))
            return QWidget::eventFilter(watched, event);
        if (code == 13 && watched == txtFolder) {
            // Enter is used up here whatever the model answers, so it does not move the focus on;
            // the view is redrawn only when the model returns true.
            if (model_->txtFolder_Enter())
                applyState();
            return true;
        }
        if (code == 13 && watched == txtFolderSearch) {
            model_->txtFolderSearch_Enter();
            applyState();
            return true;
        }
        if (code == 13 && watched == txtNoofPass) {
            chkItinerary[0]->setFocus();
            return true;
        }
        if (code == 13 && qobject_cast<QCheckBox *>(watched) &&
            watched->objectName() == QLatin1String("chkItinerary")) {
            // Passenger entry starts.
            model_->selectTab(FolderTabs::SSFolder, 1);
            model_->selectTab(FolderTabs::sstBuy, 0);
            applyState();
            // The tabs are selected and shown before this, because a grid on a page that is not
            // showing cannot take the keyboard focus at once.
            model_->GrdPass.StartEdit(1, 0);
            GrdPass->setFocus();
            return true;
        }
        // A key that handleKey refuses goes on to the widget. If the widget ignores it too, Qt
        // offers it to the parent, whose filter leads here again, so a handler may be asked
        // several times about one key press and should change nothing when it returns false.
        if (code != 0 && handleKey(code, vbShift(key->modifiers())))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Works through the key in a fixed order: the added handlers, first come first served, then F1
// with any modifiers, then keys without a modifier, and last the letters with Alt alone. Alt+S
// arrives as 83 with Shift 4 and saves; Ctrl+Alt+S arrives with 6 and is refused.
bool FFolder::handleKey(int KeyCode, int Shift) {
    for (const KeyHandler &handler : keyHandlers_)
        if (handler(KeyCode, Shift))
            return true;
    if (KeyCode == 112) { // F1
        const QString path = model_->helpTopicPath(platform::programFolder());
        if (!path.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        // F1 counts as taken even when there is no help topic to open.
        return true;
    }
    if (Shift == 0) {
        switch (KeyCode) {
        case 27: // Esc
            runOutcome(model_->escapePressed());
            return true;
        case 117: // F6: the bookings on their ticket tab
            model_->selectTab(FolderTabs::SSFolder, 1);
            model_->selectTab(FolderTabs::sstBuy, 1);
            // Without a visible ticket tab F6 stops at the itinerary page, and openCurrentTicket
            // is not called.
            if (model_->itineraryTabVisible(1)) {
                model_->selectTab(FolderTabs::SSItinerary, 1);
                if (openCurrentTicket)
                    openCurrentTicket();
            }
            applyState();
            return true;
        case 13:
            // With iKeyPress at 0 Enter acts like Tab. Any other value refuses the key, so that
            // the focused box gets it and a notes box can start a new line.
            if (model_->iKeyPress == 0) {
                focusNextChild();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
    if (Shift != kAlt)
        return false;
    switch (KeyCode) {
    case 'C':
        BtnCancel_Click();
        return true;
    case 'R':
        cmdDocuments_Click(1);
        return true;
    case 'A':
        cmdDocuments_Click(2);
        return true;
    case 'I':
        cmdDocuments_Click(5);
        return true;
    case 'O':
        cmdDocuments_Click(0);
        return true;
    case 'S':
        cmdDocuments_Click(7);
        return true;
    default:
        return false;
    }
}

} // namespace tarvik::travel::folder::forms
