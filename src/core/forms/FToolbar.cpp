/*
 * Runs the easy menu, a narrow topmost tool bar whose buttons start program commands. A click
 * reaches buttonClick(), which finds the button's row in easyButtons and passes its command to
 * CommandRegistry along with a preparation step that can roll the menu up to a thin strip. The
 * mouse over the strip, or backFromEasyMenuWindow(), brings it down again. Flags in rt() record
 * that the easy menu is in use and whether the import was started from it. Closing is ignored
 * unless exitProgram() asked for it, and then shuts the program down.
 */
#include "core/forms/FToolbar.h"

#include "core/forms/FMain.h"
#include "core/forms/Shutdown.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/WindowUtilities.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvik::core::forms {

namespace {
// Holds the one easy menu that instance() returns. Being a QPointer, it turns null when the widget
// is destroyed.
QPointer<FToolbar> &current() {
    static QPointer<FToolbar> easyMenu;
    return easyMenu;
}
// Integer divisions that give pixels: a width of 316 and a right margin of 70.
constexpr int EasyMenuWidth = 4740 / 15;
constexpr int RightMargin = 1050 / 15;
// The strip left of a rolled-up easy menu; the mouse over it rolls the menu down again.
constexpr int RolledUpHeight = 6;

// What the easy menu does around a button's command.
enum class EasyStep {
    None,      // the command alone
    RollUp,    // rolled up first
    Air,       // rolled up, the reservation import marked as started from the easy menu
    BareFrame, // rolled up, a travel window in the main frame without its menus
};

// One button: key identifies its action on the tool bar, and command is the registry name used
// both to run it and to decide whether it is enabled.
struct EasyButton {
    const char *key;
    const char *tip;
    QStyle::StandardPixmap icon;
    const char *command;
    EasyStep step;
};

constexpr EasyButton easyButtons[] = {
    {"Air", "Air", QStyle::SP_ArrowUp, "travel.import.retrieve", EasyStep::Air},
    {"Folder", "Manual Folder", QStyle::SP_FileDialogNewFolder, "travel.folder.newFolder",
     EasyStep::BareFrame},
    {"Search", "Search", QStyle::SP_FileDialogContentsView, "travel.reference.travelSearch",
     EasyStep::BareFrame},
    {"Reports", "Reports", QStyle::SP_FileDialogDetailedView,
     "reports.travel.travelReportsFromEasyMenu", EasyStep::BareFrame},
    {"Tarvik", "Tarvik", QStyle::SP_ComputerIcon, "core.fullMenu", EasyStep::RollUp},
    {"Help", "Help", QStyle::SP_DialogHelpButton, "core.tarvikHelp", EasyStep::RollUp},
    {"Exit", "Exit", QStyle::SP_DialogCloseButton, "core.exitEasyMenu", EasyStep::None},
};

// The text is also the key that helpMenuClick() compares, so each entry needs a text of its own.
constexpr std::pair<const char *, const char *> helpEntries[] = {
    {"Tarvik Help", "core.tarvikHelp"},
    {"Tarvik HTML Help", "core.tarvikHtmlHelp"},
    {"Tarvik Help Online", "core.tarvikHelpOnline"},
};

const EasyButton *easyButton(const QString &key) {
    for (const EasyButton &b : easyButtons)
        if (key == QLatin1String(b.key))
            return &b;
    return nullptr;
}
} // namespace

FToolbar::FToolbar(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FToolbar"));
    current() = this;
    if (rt().mainWindow)
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    setWindowTitle(QStringLiteral("Tarvik Easy Menu [") + rt().vsCHEAD + QLatin1Char(']'));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(24, 24));
    layout->addWidget(Toolbar1);
    layout->addStretch();

    for (const EasyButton &b : easyButtons) {
        const QString key = QString::fromLatin1(b.key);
        QAction *a = Toolbar1->addAction(style()->standardIcon(b.icon), QString());
        a->setObjectName(key);
        // button() finds an action by this data; the action has no text, only an icon and a tip.
        a->setData(key);
        a->setToolTip(QString::fromLatin1(b.tip));
        connect(a, &QAction::triggered, this, [this, key] { buttonClick(key); });
    }
    auto *helpMenu = new QMenu(this);
    for (const auto &[entry, command] : helpEntries) {
        const QString text = QString::fromLatin1(entry);
        QAction *a = helpMenu->addAction(text);
        a->setObjectName(text);
        a->setData(text);
        connect(a, &QAction::triggered, this, [this, text] { helpMenuClick(text); });
    }
    // Needs the loop above to have added the Help action, as button() returns null for a key it
    // does not find.
    button(QStringLiteral("Help"))->setMenu(helpMenu);
    if (auto *tb =
            qobject_cast<QToolButton *>(Toolbar1->widgetForAction(button(QStringLiteral("Help")))))
        tb->setPopupMode(QToolButton::MenuButtonPopup);

    // backFromEasyMenuWindow() does nothing until this is set.
    rt().vbEasyMenu = true;
    const QRect screen = QApplication::primaryScreen()
                             ? QApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    // On a screen 1920 pixels wide starting at 0, right() is 1919, so the left edge is 1919 - 316
    // - 70 = 1533.
    setGeometry(screen.right() - EasyMenuWidth - RightMargin, screen.top(), EasyMenuWidth,
                fittedHeight());
    short flag = -1;
    SetWindowTopmost(this, flag);
    refreshButtonStates();
}

FToolbar::~FToolbar() {
    // Clears the pointer only if it is still this window, since a later easy menu may have taken
    // its place.
    if (current() == this)
        current() = nullptr;
}

FToolbar *FToolbar::instance() {
    return current();
}

int FToolbar::fittedHeight() const {
    return Toolbar1->sizeHint().height();
}

QAction *FToolbar::button(const QString &key) const {
    for (QAction *a : Toolbar1->actions())
        if (a->data().toString() == key)
            return a;
    return nullptr;
}

void FToolbar::refreshButtonStates() {
    const auto &commands = CommandRegistry::instance();
    // Takes for granted that each key in the table has its action, so it may run only after the
    // constructor's first loop.
    for (const EasyButton &b : easyButtons)
        button(QString::fromLatin1(b.key))
            ->setEnabled(commands.isEnabled(QString::fromLatin1(b.command)));
}

void FToolbar::SetFmain(bool state) {
    if (FMain *main = mainWindow())
        main->SetMainMenusVisible(state);
}

void FToolbar::rollUp() {
    // The flag is what makes enterEvent() react to the mouse; without it the strip would stay
    // rolled up.
    rolledUp_ = true;
    Toolbar1->hide();
    setFixedHeight(RolledUpHeight);
}

void FToolbar::restoreFromRollUp() {
    rolledUp_ = false;
    // A minimized window has to be brought back first, as changing its height alone would not show
    // it.
    if (isMinimized())
        showNormal();
    Toolbar1->show();
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    setFixedHeight(fittedHeight());
}

void FToolbar::backFromEasyMenuWindow() {
    // Windows opened while the full menu is in use leave the easy menu as it is.
    if (!rt().vbEasyMenu || rt().vbFullMenu)
        return;
    if (FToolbar *easy = instance()) {
        easy->showNormal();
        easy->restoreFromRollUp();
    }
}

void FToolbar::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    if (rolledUp_)
        restoreFromRollUp();
}

void FToolbar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Puts the window back on top if the flag has been lost. The test also stops a resize caused
    // by SetWindowTopmost() from repeating the call once the flag is set.
    if (!isMinimized() && !windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        short flag = -1;
        SetWindowTopmost(this, flag);
    }
}

void FToolbar::buttonClick(const QString &key) {
    const EasyButton *b = easyButton(key);
    if (!b)
        return;
    FMain *main = mainWindow();
    RunTimeState &s = rt();
    // What the easy menu does once the command may run: it rolls itself up, and a travel window
    // gets a bare main frame around it.
    auto prepare = [&] {
        // Air sets the mark and BareFrame clears it, so a folder opened after an import does not
        // count as one; the other steps leave it alone.
        if (b->step == EasyStep::Air || b->step == EasyStep::BareFrame)
            s.vbEasyMenuAir = b->step == EasyStep::Air;
        if (b->step != EasyStep::None)
            rollUp();
        if (b->step == EasyStep::BareFrame)
            SetFmain(false);
    };
    // The steps are handed over as a callback, not run beforehand, so a command that is refused
    // leaves the menu and the main frame as they were.
    const bool ran =
        CommandRegistry::instance().run(QString::fromLatin1(b->command), *main, prepare);
    // Only the import brings the main window to the front, and only if the command ran and the
    // window is visible.
    if (ran && b->step == EasyStep::Air && main->isVisible())
        main->activateWindow();
}

void FToolbar::helpMenuClick(const QString &entry) {
    for (const auto &[text, command] : helpEntries)
        if (entry == QLatin1String(text))
            CommandRegistry::instance().run(QString::fromLatin1(command), *mainWindow(),
                                            [this] { rollUp(); });
}

void FToolbar::exitProgram() {
    // Must be set before close(), because closeEvent() reads it during that call.
    exiting_ = true;
    close();
}

void FToolbar::closeEvent(QCloseEvent *event) {
    // Only the Exit button closes the easy menu, and with it the program.
    if (!exiting_) {
        event->ignore();
        return;
    }
    // Undone while the window still exists, before the shutdown begins.
    RestoreWindowProc(this);
    event->accept();
    shutDownProgram(Shutdown::Orderly);
}

} // namespace tarvik::core::forms
