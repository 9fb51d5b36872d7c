#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>
#include <utility>

namespace tarvik::core::inline ui {

// Building a form's controls: each control is a child named as its member (objectName = the
// given name), so tests and the return rows find it; places and sizes come in twips, the unit
// the forms are laid out in.

// Twips to pixels (15 twips a pixel).
constexpr int twipsToPixels(qint64 twips) {
    return int(twips / 15);
}

// A control of type W made with `args` and the form as parent, named `name`.
template <typename W, typename... Args>
W *namedChild(QWidget *form, const QString &name, Args &&...args) {
    auto *w = new W(std::forward<Args>(args)..., form);
    w->setObjectName(name);
    return w;
}

// Gives a widget made elsewhere its given name.
template <typename W> W *named(W *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The same, placed at (left, top) with the size (width, height), in twips.
template <typename W, typename... Args>
W *namedChildAt(QWidget *form, const QString &name, qint64 left, qint64 top, qint64 width,
                qint64 height, Args &&...args) {
    W *w = namedChild<W>(form, name, std::forward<Args>(args)...);
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
    return w;
}

// A named child placed in twips, its name given as a literal.
template <typename W, typename... Args>
W *namedAt(QWidget *parent, const char *name, qint64 left, qint64 top, qint64 width, qint64 height,
           Args &&...args) {
    return namedChildAt<W>(parent, QString::fromLatin1(name), left, top, width, height,
                           std::forward<Args>(args)...);
}

// A report centre's parameter panel: a framed, hidden child of the given size in twips.
inline QFrame *panelFrame(QWidget *form, const char *name, qint64 width, qint64 height) {
    auto *f = namedChild<QFrame>(form, QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    f->resize(twipsToPixels(width), twipsToPixels(height));
    f->hide();
    return f;
}

} // namespace tarvik::core::inline ui
