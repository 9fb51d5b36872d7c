/*
 * Small window and web helpers for the rest of the program. The window functions that take a
 * widget do nothing to a null one. The topmost state is switched in SetWindowTopmost, which the
 * menu command built by AddAlwaysOnTopMenu calls, and RestoreWindowProc takes that command away
 * again. OpenUrl hands the desktop only an address that WebUrl has accepted, and WebUrl relies on
 * AddWebScheme to complete the text before it is parsed.
 */
#include "core/ui/WindowUtilities.h"

#include "core/session/RunTimeState.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QPainterPath>
#include <QRegion>
#include <QRegularExpression>
#include <QToolBar>
#include <QUrl>
#include <QWidget>

namespace tarvik::core::inline ui {

void PlaceUnderToolbar(QWidget *form) {
    if (!form || !rt().mainWindow)
        return;
    QWidget *main = rt().mainWindow->widget();
    if (!main)
        return;
    int toolbarHeight = 0;
    if (auto *bar = main->findChild<QToolBar *>(QStringLiteral("TBar")); bar && bar->isVisible())
        toolbarHeight = bar->height();
    form->move((main->width() - form->width()) / 2, main->y() + toolbarHeight);
}

void RoundFormCorners(QWidget *form) {
    if (!form)
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, form->width(), form->height()), 5, 5);
    form->setMask(QRegion(path.toFillPolygon().toPolygon()));
    form->update();
}

// flag is read as the request and then overwritten with the result, so a caller must set it again
// before another call.
void SetWindowTopmost(QWidget *form, short &flag) {
    if (!form) {
        flag = 0;
        return;
    }
    const bool onTop = flag == -1;
    const bool wasVisible = form->isVisible();
    // Taken before the flag changes, because the change may rebuild the native window and lose its
    // place.
    const QRect geometry = form->geometry();
    form->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    form->setGeometry(geometry);
    // Changing a window flag hides the window; bring it back as it was.
    if (wasVisible)
        form->show();
    flag = 1;
}

namespace {
const char *AlwaysOnTopName = "mnuAlwaysOnTop";
}

void AddAlwaysOnTopMenu(QWidget *window) {
    // The object name marks a window that already has the command, so a second call adds nothing.
    if (!window || window->findChild<QAction *>(QString::fromLatin1(AlwaysOnTopName)))
        return;
    auto *separator = new QAction(window);
    separator->setSeparator(true);
    auto *item = new QAction(QStringLiteral("Always on top"), window);
    item->setObjectName(QString::fromLatin1(AlwaysOnTopName));
    item->setCheckable(true);
    window->addAction(separator);
    window->addAction(item);
    // Qt shows a widget's actions as its context menu only under ActionsContextMenu; a policy
    // other than the default is left alone.
    if (window->contextMenuPolicy() == Qt::DefaultContextMenu)
        window->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(item, &QAction::toggled, window, [](bool checked) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FToolbar")) {
                short flag = checked ? -1 : -2;
                SetWindowTopmost(w, flag);
            }
    });
}

void RestoreWindowProc(QWidget *window) {
    if (!window)
        return;
    if (auto *item = window->findChild<QAction *>(QString::fromLatin1(AlwaysOnTopName))) {
        const auto actions = window->actions();
        const int at = actions.indexOf(item);
        // indexOf gives -1 when the item is not among the actions and 0 when nothing stands before
        // it; both skip the separator.
        if (at > 0 && actions[at - 1]->isSeparator())
            window->removeAction(actions[at - 1]);
        window->removeAction(item);
        delete item;
    }
}

QString AddWebScheme(const QString &text) {
    if (text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return text;
    return QStringLiteral("http://") + text;
}

namespace {
bool isWebScheme(const QString &scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}
} // namespace

QUrl WebUrl(const QString &address) {
    const QString text = address.trimmed();
    // "file:...", "javascript:..." would otherwise pass as a host "file" with an empty port; a
    // host followed by a port number ("localhost:8080") names no scheme.
    static const QRegularExpression schemePrefix(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
    const QRegularExpressionMatch named = schemePrefix.match(text);
    if (named.hasMatch() && !isWebScheme(named.captured(1)))
        return {};
    // StrictMode makes malformed text invalid instead of repairing it.
    const QUrl url(AddWebScheme(text), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !isWebScheme(url.scheme()))
        return {};
    return url;
}

bool OpenUrl(const QString &address) {
    const QUrl url = WebUrl(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void CloseWindowByTitle(const QString &title) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->windowTitle() == title) {
            w->close();
            // The first match ends the search, so of two windows with one title one is closed.
            return;
        }
}

} // namespace tarvik::core::inline ui
