/*
 * Holds window helpers, web address opening, transfer of files into and out of column values, and
 * a signed account total. The item that AddAlwaysOnTopMenu puts on a window is found again by its
 * object name, which keeps it from being added twice and lets RestoreWindowProc take it off. Both
 * file transfers cut their work with fieldPieces and throw a UserError at the first piece that
 * fails. OpenUrl runs the address through AddWebScheme before checking it.
 */
#include "core/WindowUtilities.h"

#include "core/Balances.h"
#include "core/RunTimeState.h"
#include "platform/Errors.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QPainterPath>
#include <QRegion>
#include <QToolBar>
#include <QUrl>
#include <QWidget>

namespace tarvik::core {

void PlaceUnderToolbar(QWidget *form) {
    if (!form || !rt().mainWindow)
        return;
    QWidget *main = rt().mainWindow->widget();
    if (!main)
        return;
    int toolbarHeight = 0;
    // A hidden or absent toolbar counts as height 0, so the form then starts at the main window's
    // own top.
    if (auto *bar = main->findChild<QToolBar *>(QStringLiteral("TBar")); bar && bar->isVisible())
        toolbarHeight = bar->height();
    form->move((main->width() - form->width()) / 2, main->y() + toolbarHeight);
}

void RoundFormCorners(QWidget *form) {
    if (!form)
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, form->width(), form->height()), 5, 5);
    // The mask is cut from the size the form has now; after a resize it must be made again to fit.
    form->setMask(QRegion(path.toFillPolygon().toPolygon()));
    form->update();
}

void SetWindowTopmost(QWidget *form, short &flag) {
    if (!form) {
        flag = 0;
        return;
    }
    const bool onTop = flag == -1;
    const bool wasVisible = form->isVisible();
    // Taken before the flag changes, because setWindowFlag can make the native window anew and
    // lose its place.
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
    if (!window || window->findChild<QAction *>(QString::fromLatin1(AlwaysOnTopName)))
        return;
    auto *separator = new QAction(window);
    separator->setSeparator(true);
    auto *item = new QAction(QStringLiteral("Always on top"), window);
    item->setObjectName(QString::fromLatin1(AlwaysOnTopName));
    item->setCheckable(true);
    window->addAction(separator);
    window->addAction(item);
    // Only the default policy is replaced, so a window with another way of handling its context
    // menu keeps it.
    if (window->contextMenuPolicy() == Qt::DefaultContextMenu)
        window->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(item, &QAction::toggled, window, [](bool checked) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FToolbar")) {
                // SetWindowTopmost overwrites its flag, so each window gets a fresh one; -2 merely
                // has to differ from -1.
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
        // The separator goes only when it stands directly before the item. The test at > 0 also
        // covers an item no longer in the list, where indexOf gives -1.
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

bool OpenUrl(const QString &address) {
    const QUrl url(AddWebScheme(address.trimmed()), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

// For length 40000 and limit 16384 the pieces are 16384, 16384 and 7232. Length 0 gives one piece
// of 0 when limit is 0 or more, and an empty list when limit is negative.
QList<qint64> fieldPieces(qint64 length, qint64 limit) {
    QList<qint64> pieces;
    if (limit >= 0 && length <= limit) {
        pieces << length;
        return pieces;
    }
    for (qint64 done = 0; done < length; done += FieldPieceSize)
        pieces << qMin(FieldPieceSize, length - done);
    return pieces;
}

QVariant FileToField(const QString &path, FieldKind kind, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::UserError(file.errorString() + QStringLiteral(": ") + path);
    QByteArray bytes;
    for (qint64 piece : fieldPieces(file.size(), limit)) {
        const QByteArray part = file.read(piece);
        // A short read also ends here, so a file that shrank after its size was taken gives no
        // partial value.
        if (part.size() != piece)
            throw platform::UserError(file.errorString() + QStringLiteral(": ") + path);
        bytes += part;
    }
    if (kind == FieldKind::LongText)
        return QString::fromUtf8(bytes);
    return bytes;
}

void FieldToFile(const QVariant &value, FieldKind kind, const QString &path, qint64 size,
                 qint64 limit) {
    QByteArray bytes =
        kind == FieldKind::LongText ? value.toString().toUtf8() : value.toByteArray();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::UserError(file.errorString() + QStringLiteral(": ") + path);
    QList<qint64> pieces;
    // A size beyond the value is cut down to what is there. With 50000 bytes, size 20000 and limit
    // 16384, the pieces are 16384 and 3616.
    if (size == -1)
        pieces = fieldPieces(bytes.size(), -1);
    else if (size > limit)
        pieces = fieldPieces(qMin<qint64>(size, bytes.size()), -1);
    else
        pieces << bytes.size();
    qint64 at = 0;
    for (qint64 piece : pieces) {
        if (file.write(bytes.constData() + at, piece) != piece)
            throw platform::UserError(file.errorString() + QStringLiteral(": ") + path);
        at += piece;
    }
}

void CloseWindowByTitle(const QString &title) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->windowTitle() == title) {
            // Only the first match is closed; others with the same title stay open.
            w->close();
            return;
        }
}

// With debits of 500 and credits of 300, code 1 gives 500, -300 and 0 for sides 1, 2 and 3;
// another code gives -300, 500 and 200.
platform::Money SignedAccountTotal(const platform::Db &db, const YearContext &year, qint64 code,
                                   const QString &ledgerKind, int side) {
    const bool cash = code == 1;
    if (side == 1)
        return cash ? TotalDebit(db, year, code, ledgerKind)
                    : -TotalCredit(db, year, code, ledgerKind);
    if (side == 2)
        return cash ? -TotalCredit(db, year, code, ledgerKind)
                    : TotalDebit(db, year, code, ledgerKind);
    if (cash)
        return {};
    return TotalDebit(db, year, code, ledgerKind) - TotalCredit(db, year, code, ledgerKind);
}

} // namespace tarvik::core
