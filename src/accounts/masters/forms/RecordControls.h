#pragma once

#include "core/ui/FormBuilder.h"
#include "platform/Money.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace tarvik::accounts::masters::forms {

// The one-line boxes and captions of the record forms, placed in twips at the forms' height.
inline QLineEdit *textBoxAt(QWidget *parent, const char *name, qint64 left, qint64 top,
                            qint64 width, const QString &tip = {}) {
    auto *b =
        core::namedChildAt<QLineEdit>(parent, QString::fromLatin1(name), left, top, width, 285);
    b->setToolTip(tip);
    return b;
}

inline QLabel *captionAt(QWidget *parent, const char *name, qint64 left, qint64 top, qint64 width,
                         const QString &text) {
    return core::namedChildAt<QLabel>(parent, QString::fromLatin1(name), left, top, width, 285,
                                      text);
}

// An opening-amount box holding an amount above 0 (which locks the other box).
inline bool above0(const QString &text) {
    bool ok = false;
    const platform::Money m = platform::Money::parse(text, &ok);
    return ok && m > platform::Money();
}

// The record forms' window keys: Esc and Alt+C cancel, Alt+N and Alt+B the next and previous
// tab, Alt+F finish. True when the key was one of them and has been handled.
struct RecordKeys {
    std::function<void()> cancel, next, back, finish;
};
inline bool handleRecordKey(const QKeyEvent *k, const RecordKeys &keys) {
    const bool alt = k->modifiers() & Qt::AltModifier;
    const std::function<void()> *action = nullptr;
    if (k->key() == Qt::Key_Escape || (alt && k->key() == Qt::Key_C))
        action = &keys.cancel;
    else if (alt && k->key() == Qt::Key_N)
        action = &keys.next;
    else if (alt && k->key() == Qt::Key_B)
        action = &keys.back;
    else if (alt && k->key() == Qt::Key_F)
        action = &keys.finish;
    if (!action)
        return false;
    (*action)();
    return true;
}

} // namespace tarvik::accounts::masters::forms
