#pragma once

#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace tarvik::accounts::cashbank::forms {

// Controls made under their given names, as the windows of this folder build them.
template <class W> W *named(QWidget *parent, const char *name) {
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A button that Enter in another control never presses.
inline QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
    auto *b = named<QPushButton>(parent, name);
    b->setText(caption);
    b->setAutoDefault(false);
    return b;
}

inline QLabel *label(QWidget *parent, const char *name, const QString &caption = {}) {
    auto *l = named<QLabel>(parent, name);
    l->setText(caption);
    return l;
}

} // namespace tarvik::accounts::cashbank::forms
