/*
 * Answers questions about the running program's screen over a local socket: where a widget, grid
 * cell, tool bar button or tab is, what it shows, and which windows are open. A client sends one
 * JSON object per line; `answer` picks a handler by its "ask" value, the handler finds the target
 * among the visible widgets, and one JSON line goes back. Positions are relative to the top
 * window, whose id is sent along. Handlers run in the GUI thread from the socket's signals, so
 * they can read widgets directly, and a slow one holds up the interface.
 */
#include "app/ScreenProbe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace tarvik::app {

namespace {

Q_LOGGING_CATEGORY(lcProbe, "tarvik.probe")

// Places are given inside the top window ("wid", its X window), whose place on the screen the
// X server knows better than the program does while the window manager moves it.
void putWindow(QJsonObject &o, const QWidget *w) {
    // Sent as a string because a JSON number is a double, which holds integers exactly only up to
    // 2^53. Asking for winId makes Qt create the native window if there is none yet.
    o[QStringLiteral("wid")] = QString::number(w->window()->winId());
}

void putRect(QJsonObject &o, const QWidget *w, QRect local) {
    // `local` is in w's own coordinates: for a widget at (10, 20) in its window, a rectangle
    // starting at (5, 5) is reported at (15, 25).
    const QPoint at = w->mapTo(w->window(), local.topLeft());
    putWindow(o, w);
    o[QStringLiteral("x")] = at.x();
    o[QStringLiteral("y")] = at.y();
    o[QStringLiteral("w")] = local.width();
    o[QStringLiteral("h")] = local.height();
}

QJsonObject describe(const QWidget *w) {
    QJsonObject o;
    // With no widget the object stays empty, without even "found"; stateAnswer relies on this when
    // nothing has the focus.
    if (!w)
        return o;
    o[QStringLiteral("found")] = true;
    o[QStringLiteral("name")] = w->objectName();
    o[QStringLiteral("class")] = QString::fromLatin1(w->metaObject()->className());
    o[QStringLiteral("visible")] = w->isVisible();
    o[QStringLiteral("enabled")] = w->isEnabled();
    o[QStringLiteral("focus")] = w->hasFocus();
    o[QStringLiteral("window")] = w->window()->windowTitle();
    putRect(o, w, w->rect());
    if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
        if (edit->echoMode() == QLineEdit::Normal)
            o[QStringLiteral("text")] = edit->text();
        o[QStringLiteral("caret")] = edit->cursorPosition();
        o[QStringLiteral("selected")] = edit->selectedText();
    } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
        o[QStringLiteral("text")] = combo->currentText();
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
        o[QStringLiteral("text")] = button->text();
        // "checked" is left out for plain push buttons, so its absence means the button cannot be
        // checked, not that it is off.
        if (button->isCheckable())
            o[QStringLiteral("checked")] = button->isChecked();
    } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
        o[QStringLiteral("text")] = label->text();
    }
    return o;
}

// The shown control of that name; one in the active window first, then one inside `in`. An
// `index` of 0 or more chooses among a control array's members by their "Index" property.
QWidget *findShown(const QString &name, const QString &in, int index = -1) {
    // A negative index accepts every widget. Otherwise the "Index" property must exist and
    // convert: without the `numbered` test, a widget lacking the property would read as 0 and pass
    // for member 0.
    const auto member = [index](const QWidget *w) {
        bool numbered = false;
        const int i = w->property("Index").toInt(&numbered);
        return index < 0 || (numbered && i == index);
    };
    QList<QWidget *> shown;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        // A window is matched by name alone; the index applies to the controls inside it.
        if (top->objectName() == name)
            shown << top;
        // The search goes through all levels and also enters child dialogs, which are top-level
        // widgets too, so a widget can be listed twice. That does no harm, as one entry is
        // returned.
        for (QWidget *w : top->findChildren<QWidget *>(name))
            if (w->isVisible() && member(w))
                shown << w;
    }
    if (!in.isEmpty()) {
        QList<QWidget *> inside;
        // Walks up from the parent, so a widget does not count as being inside itself. `in` may be
        // an object name or a window title, and the break adds the widget once even if several
        // ancestors match.
        for (QWidget *w : std::as_const(shown))
            for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
                if (p->objectName() == in || p->windowTitle() == in) {
                    inside << w;
                    break;
                }
        shown = inside;
    }
    // The same name may be shown in several windows; the active one wins, then the first found.
    // With nothing found, value(0) gives a null pointer.
    for (QWidget *w : std::as_const(shown))
        if (w->window() == QApplication::activeWindow())
            return w;
    return shown.value(0);
}

void putCaretPoint(QJsonObject &o, const QWidget *w, QPoint local) {
    const QPoint at = w->mapTo(w->window(), local);
    o[QStringLiteral("caretX")] = at.x();
    o[QStringLiteral("caretY")] = at.y();
}

// Where the box draws the boundary before character `caret` of its text (a short text, left
// aligned, not scrolled).
void putEditCaret(QJsonObject &o, const QLineEdit *edit, int caret) {
    // QLineEdit keeps its own style option protected, so an equal one is put together here to ask
    // the style for the contents rectangle. A frameless box must count with a line width of 0, or
    // the text would appear shifted.
    QStyleOptionFrame panel;
    panel.initFrom(edit);
    panel.lineWidth = edit->hasFrame()
                          ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit)
                          : 0;
    QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
    r = r.marginsRemoved(edit->textMargins());
    constexpr int horizontalMargin = 2; // QLineEdit's own, inside its contents
    // With contents starting at x 3 and "ab" 14 pixels wide, caret 2 in "abcd" lies at 3 + 2 + 14
    // = 19. A caret past the end measures the whole text, since left() then returns all of it.
    const int x =
        r.x() + horizontalMargin + edit->fontMetrics().horizontalAdvance(edit->text().left(caret));
    putCaretPoint(o, edit, QPoint(x, r.center().y()));
}

// Where a view draws the boundary before character `caret` of a cell's text.
void putCellCaret(QJsonObject &o, const QAbstractItemView *view, const QModelIndex &index,
                  int caret) {
    const QRect cell = view->visualRect(index);
    const QString text = index.data().toString();
    // Qt's common style insets item text by the focus frame margin plus one pixel; the same sum is
    // needed to land on the drawn characters.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QFontMetrics metrics(view->font());
    const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    // Right-aligned text is measured back from the right edge: for "1200" and caret 1, the width
    // of "200" is taken off. Other cells are measured forward from the left.
    const int x = align & Qt::AlignRight
                      ? cell.right() - margin - metrics.horizontalAdvance(text.mid(caret))
                      : cell.left() + margin + metrics.horizontalAdvance(text.left(caret));
    // visualRect is given in viewport coordinates, so the viewport, not the view, is the widget to
    // map from.
    putCaretPoint(o, view->viewport(), QPoint(x, cell.center().y()));
}

QJsonObject widgetAnswer(const QJsonObject &ask) {
    // Without an "index" in the question, -1 is passed and findShown does not filter by array
    // member.
    QWidget *w = findShown(ask.value(QStringLiteral("name")).toString(),
                           ask.value(QStringLiteral("in")).toString(),
                           ask.value(QStringLiteral("index")).toInt(-1));
    if (!w)
        return {{QStringLiteral("found"), false}};
    QJsonObject o = describe(w);
    // A caret position is added just for line edits, and when the question asks for one; for other
    // widgets the key is ignored.
    if (const auto *edit = qobject_cast<const QLineEdit *>(w);
        edit && ask.contains(QStringLiteral("caret")))
        putEditCaret(o, edit, ask.value(QStringLiteral("caret")).toInt());
    return o;
}

QJsonObject cellAnswer(const QJsonObject &ask) {
    auto *view = qobject_cast<QAbstractItemView *>(findShown(
        ask.value(QStringLiteral("grid")).toString(), ask.value(QStringLiteral("in")).toString()));
    // A name that belongs to something other than an item view ends here as well, because the cast
    // gives null.
    if (!view || !view->model())
        return {{QStringLiteral("found"), false}};
    // The grids count their heading as row 0; their models hold the data rows only.
    const QModelIndex index = view->model()->index(ask.value(QStringLiteral("row")).toInt() - 1,
                                                   ask.value(QStringLiteral("col")).toInt());
    // Row 1 in the question is model row 0. Asking for the heading, row 0, gives -1 and so an
    // invalid index, as does a row or column past the end.
    if (!index.isValid())
        return {{QStringLiteral("found"), false}};
    // Must come before the rectangle is taken: a cell scrolled out of sight would be reported at a
    // place where it cannot be seen. The question therefore moves the view.
    view->scrollTo(index);
    QJsonObject o;
    o[QStringLiteral("found")] = true;
    o[QStringLiteral("text")] = index.data().toString();
    o[QStringLiteral("current")] = view->currentIndex() == index;
    o[QStringLiteral("enabled")] = view->isEnabled();
    putRect(o, view->viewport(), view->visualRect(index));
    if (ask.contains(QStringLiteral("caret")))
        putCellCaret(o, view, index, ask.value(QStringLiteral("caret")).toInt());
    return o;
}

// The shown button of a command (a tool bar's action), by the action's name.
QJsonObject actionAnswer(const QJsonObject &ask) {
    const QString name = ask.value(QStringLiteral("name")).toString();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        // An action can sit in menus as well as tool bars, so its associated objects are searched
        // for a visible tool bar, and the button that bar made for it is described. "name" in the
        // reply is the button's own object name, not the action's.
        for (QAction *action : top->findChildren<QAction *>(name))
            for (QObject *o : action->associatedObjects())
                if (auto *bar = qobject_cast<QToolBar *>(o); bar && bar->isVisible())
                    if (QWidget *button = bar->widgetForAction(action);
                        button && button->isVisible())
                        return describe(button);
    }
    return {{QStringLiteral("found"), false}};
}

// A tab of a tab widget, by its index or its text.
QJsonObject tabAnswer(const QJsonObject &ask) {
    auto *tabs = qobject_cast<QTabWidget *>(findShown(ask.value(QStringLiteral("name")).toString(),
                                                      ask.value(QStringLiteral("in")).toString()));
    if (!tabs)
        return {{QStringLiteral("found"), false}};
    // Here "index" is the tab's position, whereas in a widget question it selects a member of a
    // control array.
    int index = ask.value(QStringLiteral("index")).toInt(-1);
    const QString text = ask.value(QStringLiteral("text")).toString();
    // The text search runs only if no index was given and stops at the first match. Mnemonic marks
    // are dropped before comparing, so "&Details" is found as "Details".
    for (int i = 0; index < 0 && i < tabs->count(); ++i)
        if (tabs->tabText(i).remove(QLatin1Char('&')) == text)
            index = i;
    // A text without a match leaves index at -1 and is turned away here, along with a position
    // past the last tab and a tab that is hidden.
    if (index < 0 || index >= tabs->count() || !tabs->tabBar()->isTabVisible(index))
        return {{QStringLiteral("found"), false}};
    QJsonObject o;
    o[QStringLiteral("found")] = true;
    // The reply carries the text as set, ampersand included, unlike the comparison above.
    o[QStringLiteral("text")] = tabs->tabText(index);
    o[QStringLiteral("current")] = tabs->currentIndex() == index;
    putRect(o, tabs->tabBar(), tabs->tabBar()->tabRect(index));
    return o;
}

// Gives the overall picture a client needs before asking about single controls: the active window,
// the focused widget and the visible top-level windows.
QJsonObject stateAnswer() {
    QJsonObject o;
    const QWidget *active = QApplication::activeWindow();
    o[QStringLiteral("activeWindow")] = active ? active->windowTitle() : QString();
    o[QStringLiteral("activeWindowName")] = active ? active->objectName() : QString();
    o[QStringLiteral("focus")] = describe(QApplication::focusWidget());
    QJsonArray tops;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        // Tool tips are top-level widgets too and come and go with the mouse, so they are kept out
        // of the list.
        if (!top->isVisible() || top->windowType() == Qt::ToolTip)
            continue;
        QJsonObject t = describe(top);
        t[QStringLiteral("title")] = top->windowTitle();
        t[QStringLiteral("active")] = top->isActiveWindow();
        // describe has no case for message boxes, so their message is added here.
        if (const auto *box = qobject_cast<const QMessageBox *>(top))
            t[QStringLiteral("text")] = box->text();
        // An open popup menu is a top-level window of its own; its entries are listed without
        // separators and with their mnemonic marks.
        if (const auto *menu = qobject_cast<const QMenu *>(top)) {
            QJsonArray entries;
            for (const QAction *a : menu->actions())
                if (!a->isSeparator())
                    entries.append(a->text());
            t[QStringLiteral("entries")] = entries;
        }
        // Document windows live inside the MDI area and are not top-level widgets, so they would
        // otherwise go unreported. The first area found is used.
        if (const auto *area = top->findChild<QMdiArea *>()) {
            QJsonArray subs;
            for (const QMdiSubWindow *sub : area->subWindowList())
                subs.append(sub->windowTitle());
            t[QStringLiteral("subWindows")] = subs;
            t[QStringLiteral("activeSubWindow")] =
                area->activeSubWindow() ? area->activeSubWindow()->windowTitle() : QString();
        }
        tops.append(t);
    }
    o[QStringLiteral("windows")] = tops;
    return o;
}

QJsonObject answer(const QByteArray &line) {
    // Text that is not a JSON object gives an empty one, so "ask" is empty too and the question
    // falls through to the error reply at the end. The client still gets a line back.
    const QJsonObject ask = QJsonDocument::fromJson(line).object();
    const QString what = ask.value(QStringLiteral("ask")).toString();
    if (what == QLatin1String("widget"))
        return widgetAnswer(ask);
    if (what == QLatin1String("cell"))
        return cellAnswer(ask);
    if (what == QLatin1String("action"))
        return actionAnswer(ask);
    if (what == QLatin1String("tab"))
        return tabAnswer(ask);
    if (what == QLatin1String("state"))
        return stateAnswer();
    return {{QStringLiteral("found"), false}, {QStringLiteral("error"), QStringLiteral("ask")}};
}

} // namespace

void startScreenProbe(const QString &socketName) {
    // An empty name leaves the probe off.
    if (socketName.isEmpty())
        return;
    // The application object owns the server, so it must exist before this call, and the server
    // lives until the application is destroyed.
    auto *server = new QLocalServer(qApp);
    // Limits the socket to the user running the program. The option takes effect when the socket
    // is created, so it has to be set before listen.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Failure to listen is logged and the program carries on without the probe.
    if (!server->listen(socketName)) {
        qCWarning(lcProbe) << "the screen probe cannot listen:" << server->errorString();
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        // One signal may stand for several waiting connections, so they are taken until none is
        // left.
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            // The server would keep a finished socket until its own end; deleting it on disconnect
            // stops them piling up in a long session. deleteLater is used because the socket is
            // still emitting the signal.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                // Data arrives in arbitrary pieces: half a line waits for the next readyRead, and
                // several lines in one piece are answered in turn.
                while (socket->canReadLine()) {
                    const QJsonObject reply = answer(socket->readLine().trimmed());
                    // Compact output contains no line breaks, so the newline added here marks the
                    // end of the reply.
                    socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
                }
            });
        }
    });
}

} // namespace tarvik::app
