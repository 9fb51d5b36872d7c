/*
 * Runs the main window: it builds menus, toolbar and status bar from tables, and frames the
 * program's forms as sub-windows. Menu entries, buttons, drop-downs and quick codes end in
 * runCommand(), which hands the id to the command registry. refreshCommandStates() and
 * activateWindowState() decide together what is enabled, from the registry, the open company and
 * the logged-in user in the shared run-time state. showForm(), eventFilter() and
 * releaseSubWindow() share the life of a form's frame: the form outlives it. Two timers look for
 * due alerts and for a stop request.
 */
#include "core/forms/FMain.h"

#include "core/forms/DeveloperPanel.h"
#include "core/forms/FToolbar.h"
#include "core/forms/MainMenu.h"
#include "core/forms/Shutdown.h"
#include "core/forms/frmLogin.h"
#include "core/session/CompanyContext.h"
#include "core/session/ProgramTitle.h"
#include "core/session/Rights.h"
#include "core/session/StopFileWatch.h"
#include "core/ui/AlertWindow.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/WindowUtilities.h"
#include "platform/Dates.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QNetworkInterface>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

namespace tarvik::core::forms {

using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

// Twips of the window rules, at the usual 15 twips a pixel.
constexpr int twips(int value) {
    // Whole-number division drops the remainder: 400 twips give 26 pixels and -100 give -6.
    return value / 15;
}

QString latin(const char *text) {
    return QString::fromLatin1(text);
}

} // namespace

FMain::FMain(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FMain"));
    setWindowTitle(programTitle());
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MDIArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    buildDeveloperPanel();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &FMain::alertTimerTick);
    TimerEnd = new QTimer(this);
    TimerEnd->setObjectName(QStringLiteral("TimerEnd"));
    TimerEnd->setInterval(StopFileWatch::IntervalMs);
    connect(TimerEnd, &QTimer::timeout, this, &FMain::stopFileTick);
    Timer1->start();
    TimerEnd->start();

    // This reads entries_, buttons_ and panel_, so it has to come after the build methods above.
    refreshCommandStates();
}

FMain::~FMain() {
    // The shared pointer is cleared only if it names this window; destroying another FMain must
    // not cut off the registered one.
    if (rt().mainWindow == this)
        rt().mainWindow = nullptr;
}

// ---- Building the window from the menu table ----

void FMain::buildMenus() {
    using Kind = MenuEntry::Kind;
    // Menus by name, filled while the table is read. A parent therefore has to stand before its
    // children in the table, or the lookup below finds nothing.
    QMap<QString, QMenu *> menus;
    for (const MenuEntry &e : mainMenuEntries()) {
        const QString name = latin(e.name), caption = latin(e.caption);
        if (e.kind == Kind::TopMenu) {
            QMenu *menu = menuBar()->addMenu(caption);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            // Top menus are kept in topMenus_ and not in entries_, which is why command() searches
            // both.
            topMenus_.push_back(menu);
            menus.insert(name, menu);
            continue;
        }
        QMenu *parentMenu = menus.value(latin(e.parent));
        Q_ASSERT(parentMenu);
        if (e.kind == Kind::SubMenu) {
            QMenu *menu = parentMenu->addMenu(caption);
            menu->setObjectName(name);
            // The action stands for the menu in its parent, and it is the action that is shown,
            // hidden or disabled; it gets the same name so that it can be found by it.
            menu->menuAction()->setObjectName(name);
            menu->menuAction()->setVisible(e.visible);
            entries_.insert(name, menu->menuAction());
            menus.insert(name, menu);
            continue;
        }
        QAction *a = parentMenu->addAction(caption);
        a->setObjectName(name);
        if (e.shortcut) {
            a->setShortcut(QKeySequence(e.shortcut));
            // The window carries the menu table's key too, so that it reaches the entry from
            // inside any open window (Ctrl+F6 is Cash Receipts there, not the next window).
            addAction(a);
        }
        a->setVisible(e.visible);
        if (e.kind == Kind::Toggle) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        // An entry tied to a toolbar button takes the button's path, so the list flags are reset
        // just as by a click on the button. The button number wins over a command of the entry's
        // own.
        if (e.toolbarButton) {
            const int index = e.toolbarButton;
            connect(a, &QAction::triggered, this, [this, index] { TBar_ButtonClick(index); });
        } else if (e.command) {
            const QString id = latin(e.command);
            connect(a, &QAction::triggered, this, [this, id] { runCommand(id); });
        }
        entries_.insert(name, a);
    }
    // Selecting a company waits for the activation's company rules.
    command(QStringLiteral("mnuSelectComp"))->setEnabled(false);
    // The window list is made anew each time the menu opens, so opening, closing or renaming a
    // window needs no update here.
    if (QMenu *windows = menus.value(QStringLiteral("mnuWindow")))
        connect(windows, &QMenu::aboutToShow, this, [this, windows] { listOpenWindows(windows); });
    // The next and the previous open window.
    auto *next = new QAction(this);
    next->setObjectName(QStringLiteral("mnuNextWindow"));
    next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    // Application-wide, so that the keys also work while a separate window of the program is
    // active.
    next->setShortcutContext(Qt::ApplicationShortcut);
    connect(next, &QAction::triggered, mdi_, &QMdiArea::activateNextSubWindow);
    auto *previous = new QAction(this);
    previous->setObjectName(QStringLiteral("mnuPreviousWindow"));
    previous->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
    previous->setShortcutContext(Qt::ApplicationShortcut);
    connect(previous, &QAction::triggered, mdi_, &QMdiArea::activatePreviousSubWindow);
    addActions({next, previous});
}

void FMain::listOpenWindows(QMenu *menu) {
    // Entries of the last listing are known by their "openWindow" property; the fixed entries of
    // the menu lack it and stay. actions() returns its own list, so deleting while looping does
    // not disturb it.
    for (QAction *a : menu->actions())
        if (a->property("openWindow").isValid())
            delete a;
    const QList<QMdiSubWindow *> windows = mdi_->subWindowList();
    if (windows.isEmpty())
        return;
    QAction *line = menu->addSeparator();
    // The separator is marked too, or one more line would be left behind at each opening.
    line->setProperty("openWindow", true);
    int n = 0;
    for (QMdiSubWindow *sub : windows) {
        ++n;
        // The number doubles as the access key. The title is put in last, so a "%1" inside a title
        // is not taken for a placeholder.
        QAction *a = menu->addAction(QStringLiteral("&%1 %2").arg(n).arg(sub->windowTitle()));
        a->setObjectName(QStringLiteral("mnuOpenWindow%1").arg(n));
        a->setProperty("openWindow", true);
        a->setCheckable(true);
        a->setChecked(sub == mdi_->activeSubWindow());
        // The menu entry can outlive the window it names; the QPointer turns null when the window
        // is deleted, and the click then does nothing.
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (!sub)
                return;
            if (sub->isMinimized())
                sub->showNormal();
            mdi_->setActiveSubWindow(sub);
        });
    }
}

void FMain::arrangeWindows(Arrangement how) {
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : mdi_->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            windows << sub;
    // Maximized windows go back to normal size first, since they would otherwise keep covering the
    // arranged ones.
    for (QMdiSubWindow *sub : windows)
        if (sub->isMaximized())
            sub->showNormal();
    if (how == Arrangement::Cascade) {
        mdi_->cascadeSubWindows();
        return;
    }
    // Without this, the divisions below would divide by zero when no window is open and
    // unminimized.
    if (windows.isEmpty())
        return;
    const QRect area = mdi_->viewport()->rect();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        QRect r;
        if (how == Arrangement::TileHorizontally) {
            // Equal strips from the top: three windows in an area 1000 high get 333 each, at 0,
            // 333 and 666, and one pixel stays free at the bottom.
            const int h = area.height() / count;
            r = QRect(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / count;
            r = QRect(i * w, 0, w, area.height());
        }
        windows[i]->setGeometry(r);
    }
}

void FMain::buildToolbar() {
    TBar = addToolBar(QStringLiteral("TBar"));
    TBar->setObjectName(QStringLiteral("TBar"));
    TBar->setMovable(false);
    TBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Thirty places for indexes 1 to 29, so that an index can be used as it is; place 0 stays
    // null.
    buttons_.assign(30, nullptr);
    for (int index = 1; index <= 29; ++index) {
        const ToolbarButton *b = toolbarButtonEntry(index);
        QAction *a = nullptr;
        // A number without a table entry becomes a separator but still takes its place, so the
        // numbers after it do not shift.
        if (!b) {
            a = TBar->addSeparator();
        } else {
            a = TBar->addAction(style()->standardIcon(b->icon), latin(b->caption));
            connect(a, &QAction::triggered, this, [this, index] { TBar_ButtonClick(index); });
        }
        a->setObjectName(QStringLiteral("TBarButton%1").arg(index));
        a->setProperty("Index", index);
        buttons_[index] = a;
    }
    // Buttons 28 and 29 belong to the accounts installation.
    buttons_[28]->setVisible(false);
    buttons_[29]->setVisible(false);

    for (const DropDownEntry &d : toolbarDropDowns()) {
        QAction *button = buttons_[d.button];
        QMenu *menu = button->menu();
        // The first entry of a button creates its menu; later entries for the same button join it.
        if (!menu) {
            menu = new QMenu(this);
            menu->setObjectName(QStringLiteral("TBarMenu%1").arg(d.button));
            button->setMenu(menu);
            // The arrow opens the menu while a click on the button itself still triggers the
            // button's own action.
            if (auto *tb = qobject_cast<QToolButton *>(TBar->widgetForAction(button)))
                tb->setPopupMode(QToolButton::MenuButtonPopup);
        }
        const QString key = latin(d.key);
        QAction *a = menu->addAction(latin(d.caption));
        a->setObjectName(key);
        // refreshCommandStates() finds the entry again by this data.
        a->setData(key);
        connect(a, &QAction::triggered, this, [this, key] { TBar_ButtonMenuClick(key); });
    }

    txtQuickMenu = new QLineEdit(TBar);
    txtQuickMenu->setObjectName(QStringLiteral("txtQuickMenu"));
    txtQuickMenu->setToolTip(QStringLiteral("Quick Menu"));
    txtQuickMenu->setMaximumWidth(90);
    connect(txtQuickMenu, &QLineEdit::returnPressed, this, [this] {
        const QString code = txtQuickMenu->text().trimmed();
        if (!code.isEmpty())
            QuickMenu(code);
    });
    TBar->addWidget(txtQuickMenu);
    // The stretching empty widget pushes the emblem to the right end of the toolbar.
    auto *spacer = new QWidget(TBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    TBar->addWidget(spacer);
    pctEmbl = new QLabel(TBar);
    pctEmbl->setObjectName(QStringLiteral("pctEmbl"));
    pctEmbl->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    pctEmbl->setContentsMargins(0, 0, twips(400), 0);
    TBar->addWidget(pctEmbl);
}

void FMain::buildStatusBar() {
    StBar = statusBar();
    StBar->setObjectName(QStringLiteral("StBar"));
    for (int i = 1; i <= 6; ++i) {
        auto *panel = new QLabel(StBar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // Panels 1 and 3 hold the date and the time and get 96 pixels (1440 twips); panel 2 takes
        // the remaining width.
        panel->setMinimumWidth(i == 1 || i == 3 ? twips(1440) : 60);
        panels_[i] = panel;
        StBar->addPermanentWidget(panel, i == 2 ? 1 : 0);
    }
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, &FMain::updateClock);
    clock_->start(1000);
    // Called once directly, as the timer would leave date and time blank for the first second.
    updateClock();
}

void FMain::updateClock() {
    panels_[1]->setText(platform::dates::toDisplay(QDate::currentDate()));
    panels_[3]->setText(QTime::currentTime().toString(QStringLiteral("hh:mm AP")));
}

void FMain::buildDeveloperPanel() {
    panel_ = new DeveloperPanel(*this, this);
    addToolBar(Qt::BottomToolBarArea, panel_);
    // These are the panel's own widgets under a second name, not copies; they are valid only as
    // long as the panel exists.
    Picture1 = panel_->Picture1;
    Command5 = panel_->Command5;
    cmdWorkShop = panel_->cmdWorkShop;
    Combo2 = panel_->Combo2;
    Command1 = panel_->Command1;
    Combo1 = panel_->Combo1;
    Command4 = panel_->Command4;
    Command3 = panel_->Command3;
    Command2 = panel_->Command2;
}

// ---- MainWindowPort ----

void FMain::setMainCaption(const QString &caption) {
    setWindowTitle(caption);
}

void FMain::setToolbarEnabled(bool enabled) {
    TBar->setEnabled(enabled);
}

void FMain::setCompanyMenusEnabled(bool enabled) {
    // Only these two top menus depend on an open company; the others keep their state.
    for (QMenu *menu : topMenus_)
        if (menu->objectName() == QLatin1String("mnuModules") ||
            menu->objectName() == QLatin1String("mnuSettings"))
            menu->menuAction()->setEnabled(enabled);
}

void FMain::setPanelText(int panel, const QString &text) {
    // panels_ is counted from 1 to 6; other numbers are ignored rather than reaching outside it.
    if (panel >= 1 && panel <= 6)
        panels_[panel]->setText(text);
}

QString FMain::panelText(int panel) const {
    return panel >= 1 && panel <= 6 ? panels_[panel]->text() : QString();
}

// Returns null for an unknown name. activateWindowState() and the two toggle methods use the
// result without a test, so the entries they name must stay in the menu table.
QAction *FMain::command(const QString &name) const {
    if (QAction *a = entries_.value(name))
        return a;
    for (QMenu *menu : topMenus_)
        if (menu->objectName() == name)
            return menu->menuAction();
    return nullptr;
}

QAction *FMain::toolbarButton(int index) const {
    // A valid index can also give the action of a separator.
    return index >= 1 && index <= 29 ? buttons_[index] : nullptr;
}

void FMain::SetMainMenusVisible(bool visible) {
    TBar->setVisible(visible);
    for (QMenu *menu : topMenus_)
        menu->menuAction()->setVisible(visible);
}

void FMain::useAccountsToolbar() {
    buttons_[1]->setVisible(false);
    buttons_[2]->setVisible(false);
    buttons_[28]->setVisible(true);
    buttons_[29]->setVisible(true);
}

void FMain::refreshCommandStates() {
    const auto &commands = CommandRegistry::instance();
    for (const MenuEntry &e : mainMenuEntries()) {
        // Entries without a command of their own keep the state they have.
        if (!e.command)
            continue;
        QAction *a = entries_.value(latin(e.name));
        bool enabled = commands.isEnabled(latin(e.command));
        // Selecting a company also needs a company to select: the activation decides.
        if (a->objectName() == QLatin1String("mnuSelectComp"))
            enabled = enabled && a->isEnabled();
        a->setEnabled(enabled);
    }
    for (const ToolbarButton &b : toolbarButtons())
        if (b.command)
            buttons_[b.index]->setEnabled(commands.isEnabled(latin(b.command)));
    // A drop-down entry is matched by its key and follows its own command, whatever the state of
    // the button that carries it.
    for (const DropDownEntry &d : toolbarDropDowns())
        if (QMenu *menu = buttons_[d.button]->menu())
            for (QAction *a : menu->actions())
                if (a->data().toString() == QLatin1String(d.key))
                    a->setEnabled(commands.isEnabled(latin(d.command)));
    panel_->refreshStates();
}

// ---- Showing forms ----

QWidget *FMain::showForm(const QString &name) {
    QWidget *form = FormRegistry::instance().formForShowing(name);
    if (!form)
        return nullptr;
    // The size the form gave itself: a form placed without a layout would otherwise get the
    // sub-window's small default.
    QSize chosen;
    // Only a form that is no dialog and has no parent gets a new frame. One that is still framed
    // skips this part and keeps its size and place.
    if (!qobject_cast<QDialog *>(form) && !form->parentWidget()) {
        // The attribute is set when the form was given an explicit size; without it chosen stays
        // invalid and the resizing below is skipped.
        if (form->testAttribute(Qt::WA_Resized))
            chosen = form->size();
        QMdiSubWindow *sub = mdi_->addSubWindow(form);
        // Closing must not delete the frame by itself: the form inside it would go too. The event
        // filter installed below lets go of the frame instead.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        // The other direction: a form that is deleted takes its empty frame with it.
        connect(form, &QObject::destroyed, sub, &QObject::deleteLater);
        form->installEventFilter(this);
    }
    if (!isVisible() && !rt().vbFullMenu && rt().vbEasyMenu)
        show(); // a bare frame around the window the easy menu opened
    form->show();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget())) {
        // A window closed while minimised keeps its frame: asked for again, it opens whole.
        if (sub->isMinimized())
            sub->showNormal();
        sub->show();
        if (chosen.isValid() && !sub->isMaximized()) {
            // The frame's own part is its margins (title bar and border): a frame made again for
            // a loaded form is not laid out yet, so the form's size says nothing of it.
            sub->resize(chosen.grownBy(sub->contentsMargins()));
        }
        keepInside(sub);
        mdi_->setActiveSubWindow(sub);
    } else {
        form->raise();
        form->activateWindow();
    }
    return form;
}

void FMain::keepInside(QMdiSubWindow *sub) {
    const QRect area = mdi_->viewport()->rect();
    // A maximized window fills the area anyway, and before the main window is laid out the area
    // has no useful size.
    if (sub->isMaximized() || !mdi_->isVisible() || area.isEmpty())
        return;
    // No larger than the work area, and moved back in where its place would leave part of it
    // outside.
    QRect g = sub->geometry();
    g.setSize(g.size().boundedTo(area.size()));
    // In an area 1000 wide, a window 500 wide at 700 moves to 500; one 1300 wide is first cut to
    // 1000 and then sits at 0. The cut has to come first, because std::clamp needs an upper bound
    // that is not below the lower one.
    g.moveLeft(std::clamp(g.left(), 0, area.width() - g.width()));
    g.moveTop(std::clamp(g.top(), 0, area.height() - g.height()));
    if (g != sub->geometry())
        sub->setGeometry(g);
}

QWidget *FMain::showModal(const QString &name) {
    QWidget *form = FormRegistry::instance().formForShowing(name);
    if (!form)
        return nullptr;
    if (auto *dialog = qobject_cast<QDialog *>(form)) {
        dialog->exec();
        // The form may have been unloaded while the dialog ran, so it is looked up again instead
        // of returning a pointer that may no longer be valid.
        return FormRegistry::instance().loadedForm(name);
    }
    // A form that is no dialog has no exec(): it blocks the other windows, but this method returns
    // at once while the form is still open.
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    return form;
}

bool FMain::eventFilter(QObject *watched, QEvent *event) {
    // The main window coming back (a pick list, file dialog or wizard closed) activates every form
    // in it; a form behind the current one that took the focus then would come to the front over
    // the window that opened the dialog. Only the current form hears of it.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::ActivationChange) {
        auto *form = qobject_cast<QWidget *>(watched);
        auto *sub = form ? qobject_cast<QMdiSubWindow *>(form->parentWidget()) : nullptr;
        if (sub && mdi_->currentSubWindow() && sub != mdi_->currentSubWindow())
            return true;
    }
    // A form that closes or hides itself (Esc, Cancel, its own Exit) takes its sub-window frame
    // along; the form stays loaded and is framed again when shown. Maximizing hides and shows the
    // form again at once, and minimizing hides it inside a minimized frame: neither lets go.
    if ((event->type() == QEvent::Close || event->type() == QEvent::Hide) && !event->spontaneous())
        if (auto *form = qobject_cast<QWidget *>(watched))
            QTimer::singleShot(0, this, [this, form = QPointer<QWidget>(form)] {
                // The check waits for the event loop, so a form shown again at once is kept.
                // isHidden() is true only for a form hidden itself; one that is out of sight
                // because the main window was hidden keeps its frame.
                if (!form || !form->isHidden())
                    return;
                if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
                    sub && !sub->isMinimized())
                    releaseSubWindow(form);
            });
    return QMainWindow::eventFilter(watched, event);
}

void FMain::releaseSubWindow(QWidget *form) {
    auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    if (!sub)
        return;
    // The filter goes first, or the hide() below would schedule another release of the same form.
    form->removeEventFilter(this);
    disconnect(form, &QObject::destroyed, sub, nullptr);
    // This takes the form out of the frame and leaves it without a parent, so deleting the frame
    // does not delete the form, and showForm() will frame it again.
    sub->setWidget(nullptr);
    form->hide();
    mdi_->removeSubWindow(sub);
    delete sub;
}

bool FMain::closeUserWindows() {
    for (QMdiSubWindow *window : mdi_->subWindowList()) {
        QPointer<QMdiSubWindow> sub = window;
        // Closing a form can run its own code and delete the form or its frame; the guarded
        // pointers show what is left afterwards.
        QPointer<QWidget> form = sub->widget();
        // Each form asks what its own closing asks; a refusal keeps the user logged in.
        if (form && !form->isHidden() && !form->close())
            return false;
        // The frame is released right here instead of waiting for the event filter's timer, so
        // none is left when the method returns.
        if (form)
            releaseSubWindow(form);
        else if (sub)
            delete sub;
    }
    // Forms shown as windows of their own (modeless dialogs) close too.
    auto &registry = FormRegistry::instance();
    for (const QString &name : registry.registeredNames())
        if (QWidget *form = registry.loadedForm(name);
            form && !qobject_cast<FMain *>(form) && form->isVisible())
            if (!form->close())
                return false;
    return true;
}

bool FMain::hasDeveloperRight() {
    const RunTimeState &s = rt();
    try {
        // The order matters: the rights are read from the system database only for a logged-in
        // user and an open connection. A UserError on the way counts as no right.
        return s.vbLoggedIn && s.voConSystem.isOpen() &&
               evaluateUserRights(s.voConSystem, s.viUID,
                                  QString::fromLatin1(DeveloperPanel::DeveloperModuleId))
                   .allowed;
    } catch (const platform::UserError &e) {
        platform::logIgnored(platform::logForms(), QStringLiteral("developer right"), e.message());
        return false;
    }
}

// To be called after the user changes. activateWindowState() comes last, because it corrects the
// company entries that refreshCommandStates() has set by command alone.
void FMain::applyUserRights() {
    panel_->setDeveloper(hasDeveloperRight());
    refreshCommandStates();
    activateWindowState();
}

void FMain::changeUser() {
    // If one form refuses to close, the login dialog does not appear and the present user stays;
    // forms closed before that stay closed.
    if (!closeUserWindows())
        return;
    showLoginDialog();
    applyUserRights();
}

bool FMain::runCommand(const QString &id) {
    return CommandRegistry::instance().run(id, *this);
}

// ---- Toolbar, drop-down menus and quick menu ----

void FMain::resetListFlags() {
    RunTimeState &s = rt();
    s.vbListFromToolbar = false;
    s.vbCustomerListOpen = s.vbSupplierListOpen = s.vbNominalListOpen = s.vbBankListOpen =
        s.vbProductListOpen = false;
}

void FMain::TBar_ButtonClick(int index) {
    // Every button starts with no explorer list flagged; 11 and 21 act through their drop-down
    // entries, 27 and the separators do nothing.
    resetListFlags();
    if (const ToolbarButton *b = toolbarButtonEntry(index); b && b->command)
        runCommand(latin(b->command));
}

void FMain::TBar_ButtonMenuClick(const QString &key) {
    // An unknown key does nothing. Unlike a button click, this path leaves the list flags as they
    // are.
    if (const DropDownEntry *d = dropDownEntry(key))
        runCommand(latin(d->command));
}

void FMain::QuickMenu(const QString &code) {
    // Cleared before the command runs, so the box is already empty while a window opened by it is
    // on screen, and also after an unknown code.
    txtQuickMenu->clear();
    const QString id = CommandRegistry::instance().quickCommand(code);
    if (!id.isEmpty())
        runCommand(id);
}

// ---- Load, activation, resize, exit ----

void FMain::loadWindow() {
    RunTimeState &s = rt();
    if (QScreen *screen = QApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    // With a company already chosen it is opened directly; otherwise the company form comes up
    // with the focus on its list, if that form is registered.
    if (!s.vsCOCODE.isEmpty()) {
        // The company's own database (its CPATH) is opened by the company opening itself.
        OpenCompany(s.vsCOCODE);
    } else if (FormRegistry::instance().isRegistered(formNames::Company)) {
        QWidget *f = showForm(formNames::Company);
        focusControl(f, QStringLiteral("ListSelect"));
    }
    // The developer panel belongs to an administration right, asked without a message.
    panel_->setDeveloper(hasDeveloperRight());
    // Last, because the outcome depends on whether a company is now open.
    activateWindowState();
}

void FMain::activateWindowState() {
    RunTimeState &s = rt();
    // Starts from the state with a company open; the branch without one takes back what it must.
    TBar->setEnabled(true);
    setCompanyMenusEnabled(true);
    QAction *rebuilt = command(QStringLiteral("mnuRewriteFile"));
    QAction *select = command(QStringLiteral("mnuSelectComp"));
    const auto &commands = CommandRegistry::instance();
    rebuilt->setEnabled(commands.isEnabled(QStringLiteral("company.rebuildFiles")));
    if (s.vsCOCODE.isEmpty()) {
        rebuilt->setEnabled(false);
        TBar->setEnabled(false);
        setCompanyMenusEnabled(false);
        // Switched off before the query, so that an error in it leaves the entry disabled; the
        // empty catch below relies on this.
        select->setEnabled(false);
        try {
            const QVariant any =
                s.voConSystem.isOpen()
                    ? s.voConSystem.scalar(QStringLiteral("SELECT COUNT(*) FROM QEL0000"))
                    : QVariant();
            // A closed connection gives an empty value, which counts as 0 and keeps the entry
            // disabled.
            select->setEnabled(any.toLongLong() > 0 &&
                               commands.isEnabled(QStringLiteral("company.select")));
        } catch (const platform::UserError &) {
        }
    } else {
        select->setEnabled(commands.isEnabled(QStringLiteral("company.select")));
    }
    if (s.vbEasyMenu)
        if (auto *easy = FToolbar::instance())
            easy->rollUp();
}

void FMain::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only gaining it
    // refreshes the states.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activateWindowState();
}

// Works on plain numbers without touching the window. On a screen 768 high, a top of -10 lies
// above the limit of -6 and gives top 33, height 702 and width 733.
FMain::Geometry FMain::resizeRule(Geometry g, bool minimised, int screenHeight) {
    if (minimised)
        return g;
    if (g.top < twips(-100)) {
        g.top = twips(500);
        g.height = screenHeight - twips(1000);
        g.width = twips(11000);
    }
    if (g.width < twips(8000)) {
        // A window of 400 by 200 becomes 533 by 200 here, and the next call raises the height to
        // 333.
        g.width = twips(8000);
        return g; // the height waits for the next resize
    }
    if (g.height < twips(5000))
        g.height = twips(5000);
    return g;
}

void FMain::applyResizeRules() {
    // setGeometry() below sends move and resize events that lead back here; adjusting_ stops that
    // from nesting.
    if (adjusting_ || isMaximized() || isFullScreen())
        return;
    const int screenHeight =
        QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry().height() : 768;
    const Geometry now{geometry().top(), width(), height()};
    const Geometry rule = resizeRule(now, isMinimized(), screenHeight);
    if (rule.top == now.top && rule.width == now.width && rule.height == now.height)
        return;
    adjusting_ = true;
    setGeometry(geometry().left(), rule.top, rule.width, rule.height);
    adjusting_ = false;
}

void FMain::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    applyResizeRules();
}

void FMain::moveEvent(QMoveEvent *event) {
    QMainWindow::moveEvent(event);
    // Moving needs the rules as well, since one of them depends on the top edge.
    applyResizeRules();
}

void FMain::exitCommand() {
    // Under the easy menu nothing is asked, because close() then only hides this window.
    if (!rt().vbEasyMenu &&
        !Messages::yes(QStringLiteral("DO YOU REALLY WANT TO EXIT FROM THIS PROGRAM [Y/N] ? "),
                       programTitle(), this, Icon::Critical))
        return;
    close();
}

void FMain::closeEvent(QCloseEvent *event) {
    RunTimeState &s = rt();
    if (s.vbEasyMenu) {
        // The program keeps running behind the easy menu.
        event->ignore();
        hide();
        // showForm() reads this flag to decide whether it must show the window as a bare frame for
        // a form.
        s.vbFullMenu = false;
        if (auto *easy = FToolbar::instance())
            easy->restoreFromRollUp();
        return;
    }
    event->accept();
    shutDownProgram(Shutdown::Orderly);
}

// ---- Timers ----

void FMain::alertTimerTick() {
    RunTimeState &s = rt();
    try {
        if (s.vbExtInbox)
            return;
        // While the alert list is on screen no second look is taken, even if one is due.
        if (!alertClock_.due(s.vvLastAlertCheck) || alertWindowVisible())
            return;
        const auto alerts = dueAlerts(s.voConData, s.vsUNAME, QDateTime::currentDateTime());
        if (!alerts.empty())
            showAlertRows(alerts);
        // Written even when nothing was due, so the next wait counts from this look. An exception
        // above skips both lines and leaves the last check time as it was.
        s.vvLastAlertCheck = secondsSinceMidnight();
        alertClock_.restart(s.vvLastAlertCheck);
    } catch (...) {
        // The next tick tries again.
    }
}

void FMain::stopFileTick() {
    const QString folder = platform::programFolder();
    if (!StopFileWatch::stopRequested(folder, commandLine_))
        return;
    // Stopped first, so that a further tick cannot start the shutdown again; the answer is written
    // before the shutdown, while the program is still running.
    TimerEnd->stop();
    StopFileWatch::writeAnswer(folder);
    shutDownProgram(Shutdown::Immediate);
}

// ---- Window and help commands ----

void FMain::applyToolBarToggle() {
    // The tick in the menu is the state that counts: Qt has already switched it when the command
    // runs, and the bar just follows.
    TBar->setVisible(command(QStringLiteral("mnuToolBar"))->isChecked());
}

void FMain::applyStatusBarToggle() {
    StBar->setVisible(command(QStringLiteral("mnuStatusBar"))->isChecked());
}

void FMain::openHelpFile(const QString &relative) {
    const QString root = QDir(platform::programFolder()).canonicalPath();
    const QFileInfo file(QDir(root).filePath(relative));
    // Links and ".." are resolved before the comparison, so a relative path that climbs out of the
    // folder is refused. A missing file gives an empty path and ends in the same message.
    const QString path = file.canonicalFilePath();
    // Only files that exist inside the program's folder are handed to the desktop.
    if (path.isEmpty() || !path.startsWith(root + QLatin1Char('/'))) {
        Messages::inform(QStringLiteral("The help file cannot be found: ") +
                             QDir::toNativeSeparators(file.absoluteFilePath()),
                         programTitle(), this);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void FMain::runHelpCommand(const QString &entry) {
    // Without a language set the English folder is used, for example "Help/EN/WebHelp/index.htm".
    // An entry name not listed below does nothing.
    const QString language = rt().vsLID.isEmpty() ? QStringLiteral("EN") : rt().vsLID;
    if (entry == QLatin1String("Tarvik Help"))
        openHelpFile(QStringLiteral("Help/") + language + QStringLiteral("/HTML Help.chm"));
    else if (entry == QLatin1String("Tarvik HTML Help"))
        openHelpFile(QStringLiteral("Help/") + language + QStringLiteral("/WebHelp/index.htm"));
    else if (entry == QLatin1String("Tarvik Help Online"))
        OpenUrl(QStringLiteral("https://help.tarvik.travel/"));
}

void FMain::pickWallpaper() {
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Wallpaper"), QString(),
                                     QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.png *.gif)"));
    if (file.isEmpty())
        return;
    QPixmap picture(file);
    // A cancelled dialog or a file that is no readable picture keeps the present background.
    if (picture.isNull())
        return;
    mdi_->setBackground(picture);
}

void FMain::pickBackgroundColour() {
    const QColor colour = QColorDialog::getColor(mdi_->background().color(), this);
    // Cancelling the colour dialog returns an invalid colour.
    if (colour.isValid())
        mdi_->setBackground(colour);
}

QString FMain::localAddress() const {
    // The first IPv4 address that is not loopback wins; with several network adapters that depends
    // on the order the system lists them in.
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

// ---- The one main window ----

FMain *mainWindow() {
    // The guarded pointer turns null when the window is destroyed, so a later call builds a new
    // one instead of returning a dead pointer.
    static QPointer<FMain> window;
    if (!window) {
        window = new FMain();
        // Set only after the constructor has returned: code that runs during construction does not
        // find this window in the run-time state yet.
        rt().mainWindow = window;
    }
    return window;
}

} // namespace tarvik::core::forms
