/*
 * Builds the browser window and turns typed addresses and toolbar clicks into calls on its
 * BrowserView. Typed text, the home page and the search page all go through navigate, which passes
 * only a valid WebUrl result to the view. The view answers with signals: loadFinished leads to
 * pageLoaded, which updates the address box, and refused leads to the same message box that
 * navigate uses.
 */
#include "core/browser/FExplorer.h"

#include "core/browser/BrowserView.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/WindowUtilities.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvik::core::browser {

namespace {

// Asked for on each call; the window keeps no copy of the setting.
QString browserSetting(const char *key, const char *defaultValue) {
    return platform::ReadIni(platform::settingsFile(), QStringLiteral("Browser"),
                             QString::fromLatin1(key), QString::fromLatin1(defaultValue));
}

} // namespace

QString FExplorer::homePage() {
    return browserSetting("HomePage", DefaultHomePage);
}

QString FExplorer::searchPage() {
    return browserSetting("SearchPage", DefaultSearchPage);
}

FExplorer::FExplorer(BrowserView *view, QWidget *parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("FExplorer"));
    setWindowTitle(QStringLiteral("Exploring......."));
    if (rt().mainWindow)
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    // The window becomes the view's parent, so the view is deleted with it and the caller must not
    // delete it.
    view_->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *bars = new QVBoxLayout(Picture1);
    bars->setContentsMargins(0, 0, 0, 0);
    Toolbar1 = new QToolBar(Picture1);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    struct Button {
        const char *caption;
        QStyle::StandardPixmap icon;
    };
    static const Button buttons[] = {
        {"Back", QStyle::SP_ArrowBack},   {"Forward", QStyle::SP_ArrowForward},
        {"Stop", QStyle::SP_BrowserStop}, {"Refresh", QStyle::SP_BrowserReload},
        {"Home", QStyle::SP_DirHomeIcon}, {"Search", QStyle::SP_FileDialogContentsView}};
    int index = 0;
    for (const Button &b : buttons) {
        // Counted from 1 in the order of the table, so a new row order must be matched in
        // Toolbar1_ButtonClick.
        const int i = ++index;
        QAction *a =
            Toolbar1->addAction(style()->standardIcon(b.icon), QString::fromLatin1(b.caption));
        a->setObjectName(QStringLiteral("Toolbar1Button%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i); });
    }
    bars->addWidget(Toolbar1);
    Toolbar2 = new QToolBar(Picture1);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->addWidget(new QLabel(QStringLiteral("Address "), Toolbar2));
    cmbItem = new QComboBox(Toolbar2);
    cmbItem->setObjectName(QStringLiteral("cmbItem"));
    cmbItem->setEditable(true);
    // Return would otherwise put the typed text in the list; pageLoaded alone adds to it, and only
    // addresses that loaded.
    cmbItem->setInsertPolicy(QComboBox::NoInsert);
    cmbItem->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Toolbar2->addWidget(cmbItem);
    bars->addWidget(Toolbar2);
    layout->addWidget(Picture1);
    WebBrowser1 = view_->widget();
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The stretch of 1 gives the page all the height the bars leave.
    layout->addWidget(WebBrowser1, 1);
    connect(cmbItem->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { navigate(cmbItem->currentText()); });
    connect(view_, &BrowserView::loadFinished, this, &FExplorer::pageLoaded);
    connect(view_, &BrowserView::refused, this, &FExplorer::refuse);
    resize(800, 560);
}

void FExplorer::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!loaded_) {
        // Set before navigate, so another show event, even one during that call, does not load the
        // home page again.
        loaded_ = true;
        navigate(homePage());
    }
}

void FExplorer::refuse(const QString &message) {
    platform::Messages::show(message, programTitle(), platform::Buttons::Ok,
                             platform::Icon::Exclamation, this);
}

// True means only that the view was asked to load; whether the page came is told later by
// loadFinished.
bool FExplorer::navigate(const QString &address) {
    const QString text = address.trimmed();
    if (text.isEmpty())
        return false;
    const QUrl url = WebUrl(text);
    if (!url.isValid()) {
        refuse(QStringLiteral("Only web pages (http or https) can be opened here:\n") + text);
        return false;
    }
    view_->load(url);
    return true;
}

void FExplorer::Toolbar1_ButtonClick(int index) {
    switch (index) {
    case 1:
        view_->back();
        break;
    case 2:
        view_->forward();
        break;
    case 3:
        view_->stop();
        break;
    case 4:
        view_->reload();
        break;
    case 5:
        // The home and search addresses come from settings, so they pass the same check as typed
        // text and can be refused too.
        navigate(homePage());
        break;
    case 6:
        navigate(searchPage());
        break;
    default:
        break;
    }
}

void FExplorer::pageLoaded(bool ok, const QUrl &url, const QString &title) {
    if (!ok)
        return; // the view shows why; the address stays out of the list
    // An address is listed once, however often its page loads. The box then shows the title while
    // the list keeps the address; a page without a title shows its address.
    const QString address = url.toString();
    // Adding the first item selects it, which would put the address over the title.
    if (cmbItem->findText(address) < 0)
        cmbItem->addItem(address);
    cmbItem->setCurrentText(title.isEmpty() ? address : title);
}

} // namespace tarvik::core::browser
