#include "core/forms/FToolbar.h"

#include "core/forms/FMain.h"
#include "core/session/CompanyContext.h"
#include "core/session/Rights.h"
#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "core/ui/CompanyFormUnload.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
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
QPointer<FToolbar> &current() {
    static QPointer<FToolbar> easyMenu;
    return easyMenu;
}
constexpr int EasyMenuWidth = 4740 / 15;
constexpr int RightMargin = 1050 / 15;
// The strip left of a rolled-up easy menu; the mouse over it rolls the menu down again.
constexpr int RolledUpHeight = 6;

bool rightsGranted(const char *moduleId) {
    try {
        return CheckUserRights(QString::fromLatin1(moduleId), 0);
    } catch (const std::exception &) {
        return false;
    }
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

    struct Button {
        const char *key;
        const char *tip;
        QStyle::StandardPixmap icon;
    };
    static const Button buttons[] = {
        {"Air", "Air", QStyle::SP_ArrowUp},
        {"Folder", "Manual Folder", QStyle::SP_FileDialogNewFolder},
        {"Search", "Search", QStyle::SP_FileDialogContentsView},
        {"Reports", "Reports", QStyle::SP_FileDialogDetailedView},
        {"Tarvik", "Tarvik", QStyle::SP_ComputerIcon},
        {"Help", "Help", QStyle::SP_DialogHelpButton},
        {"Exit", "Exit", QStyle::SP_DialogCloseButton},
    };
    for (const Button &b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction *a = Toolbar1->addAction(style()->standardIcon(b.icon), QString());
        a->setObjectName(key);
        a->setData(key);
        a->setToolTip(QString::fromLatin1(b.tip));
        connect(a, &QAction::triggered, this, [this, key] { buttonClick(key); });
    }
    auto *helpMenu = new QMenu(this);
    for (const char *entry : {"Tarvik Help", "Tarvik HTML Help", "Tarvik Help Online"}) {
        const QString text = QString::fromLatin1(entry);
        QAction *a = helpMenu->addAction(text);
        a->setObjectName(text);
        a->setData(text);
        connect(a, &QAction::triggered, this, [this, text] { helpMenuClick(text); });
    }
    button(QStringLiteral("Help"))->setMenu(helpMenu);
    if (auto *tb =
            qobject_cast<QToolButton *>(Toolbar1->widgetForAction(button(QStringLiteral("Help")))))
        tb->setPopupMode(QToolButton::MenuButtonPopup);

    rt().vbEasyMenu = true;
    const QRect screen = QApplication::primaryScreen()
                             ? QApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    setGeometry(screen.right() - EasyMenuWidth - RightMargin, screen.top(), EasyMenuWidth,
                fittedHeight());
    short flag = -1;
    SetWindowTopmost(this, flag);
    refreshButtonStates();
}

FToolbar::~FToolbar() {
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
    const auto &registry = FormRegistry::instance();
    button(QStringLiteral("Air"))->setEnabled(registry.isRegistered(QStringLiteral("FRetrieve")));
    button(QStringLiteral("Folder"))->setEnabled(registry.isRegistered(QStringLiteral("FFolder")));
    button(QStringLiteral("Search"))
        ->setEnabled(registry.isRegistered(QStringLiteral("FTravelSearch")));
    button(QStringLiteral("Reports"))
        ->setEnabled(registry.isRegistered(QStringLiteral("FInvTravelRPt")));
}

void FToolbar::SetFmain(bool state) {
    if (FMain *main = mainWindow())
        main->SetMainMenusVisible(state);
}

void FToolbar::rollUp() {
    rolledUp_ = true;
    Toolbar1->hide();
    setFixedHeight(RolledUpHeight);
}

void FToolbar::restoreFromRollUp() {
    rolledUp_ = false;
    if (isMinimized())
        showNormal();
    Toolbar1->show();
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    setFixedHeight(fittedHeight());
}

void FToolbar::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    if (rolledUp_)
        restoreFromRollUp();
}

void FToolbar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (!isMinimized() && !windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        short flag = -1;
        SetWindowTopmost(this, flag);
    }
}

void FToolbar::buttonClick(const QString &key) {
    RunTimeState &s = rt();
    FMain *main = mainWindow();
    auto &registry = FormRegistry::instance();
    if (key == QLatin1String("Air")) {
        if (!registry.isRegistered(QStringLiteral("FRetrieve")) || !rightsGranted("01.01"))
            return;
        s.vbEasyMenuAir = true;
        rollUp();
        registry.unloadForm(QStringLiteral("FRetrieve"));
        main->showModal(QStringLiteral("FRetrieve"));
        if (main->isVisible())
            main->activateWindow();
    } else if (key == QLatin1String("Folder")) {
        if (!registry.isRegistered(QStringLiteral("FFolder")))
            return;
        s.vbEasyMenuAir = false;
        rollUp();
        SetFmain(false);
        main->openFreshFolder();
        if (QWidget *f = registry.loadedForm(QStringLiteral("FFolder")))
            f->showMaximized();
    } else if (key == QLatin1String("Search")) {
        if (!registry.isRegistered(QStringLiteral("FTravelSearch")))
            return;
        s.vbEasyMenuAir = false;
        rollUp();
        SetFmain(false);
        main->showForm(QStringLiteral("FTravelSearch"));
    } else if (key == QLatin1String("Reports")) {
        if (!registry.isRegistered(QStringLiteral("FInvTravelRPt")) || !rightsGranted("01.11"))
            return;
        s.vbEasyMenuAir = false;
        rollUp();
        SetFmain(false);
        main->setPanelText(4, QStringLiteral("TravelRep"));
        if (QWidget *f = main->showForm(QStringLiteral("FInvTravelRPt")))
            if (QWidget *tree = f->findChild<QWidget *>(QStringLiteral("Tree")))
                tree->setFocus();
    } else if (key == QLatin1String("Tarvik")) {
        s.vbEasyMenuAir = false;
        s.vbFullMenu = true;
        rollUp();
        SetFmain(true);
        main->show();
        main->activateWindow();
    } else if (key == QLatin1String("Help")) {
        rollUp();
        main->runHelpCommand(QStringLiteral("Tarvik Help"));
    } else if (key == QLatin1String("Exit")) {
        exitProgram();
    }
}

void FToolbar::helpMenuClick(const QString &entry) {
    rollUp();
    mainWindow()->runHelpCommand(entry);
}

void FToolbar::exitProgram() {
    exiting_ = true;
    close();
}

void FToolbar::closeEvent(QCloseEvent *event) {
    // Only the Exit button closes the easy menu, and with it the program.
    if (!exiting_) {
        event->ignore();
        return;
    }
    FormRegistry::instance().unloadForm(QStringLiteral("FTravelSearch"));
    UnloadCompanyForms();
    RestoreShortDateFormat();
    RestoreWindowProc(this);
    event->accept();
    FMain::endProgram();
}

} // namespace tarvik::core::forms
