#pragma once

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"
#include "trading/stock/StockRefusal.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

// Small steps the stock forms share.
namespace tarvik::trading::stock::forms {

// A text box the form keeps for codes and flags but never shows.
inline QLineEdit *hiddenBox(QWidget *parent, const char *name) {
    auto *box = core::namedChild<QLineEdit>(parent, QString::fromLatin1(name));
    box->hide();
    return box;
}

// The window's own keys: Esc cancels, Enter moves on as Tab does. False for any other key.
inline bool windowKey(QWidget *form, QKeyEvent *event, const std::function<void()> &cancel) {
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget *from = form->focusWidget() ? form->focusWidget() : form;
        for (QWidget *next = from->nextInFocusChain(); next && next != from;
             next = next->nextInFocusChain())
            if (next->isVisibleTo(form) && next->isEnabled() &&
                (next->focusPolicy() & Qt::TabFocus) && form->isAncestorOf(next)) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        return true;
    }
    default:
        return false;
    }
}

// Shows a refusal (information ones titled "Morvane", the others with `otherIcon` under the
// program title) and puts the focus on its box.
inline void showRefusal(QWidget *form, const StockRefusal &r,
                        platform::Icon otherIcon = platform::Icon::None) {
    platform::Messages::show(r.message, r.information ? core::familyTitle() : core::programTitle(),
                             platform::Buttons::Ok,
                             r.information ? platform::Icon::Information : otherIcon, form);
    if (auto *box = form->findChild<QWidget *>(r.focus))
        box->setFocus();
}

// A product just made joins the product list on screen, the inventory explorer's or the products
// explorer's, while one of them lists the products and the item-kind panel reads `kind`.
inline void showNewProduct(const QString &kind, qint64 code) {
    if (!core::rt().vbProductListOpen || kind != QLatin1String("Product"))
        return;
    for (const char *explorer : {"FInvList", "FInvOthers"})
        if (QWidget *list =
                core::FormRegistry::instance().loadedForm(QString::fromLatin1(explorer)))
            core::callMember(list, QStringLiteral("ActivateNewRecordFInvList"), {kind, code});
}

} // namespace tarvik::trading::stock::forms
