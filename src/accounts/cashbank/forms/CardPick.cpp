/*
 * Hands a card window's pick list request unchanged to lookup::showInvList, keeping that call in
 * one place for callers of cardPick.
 */
#include "accounts/cashbank/forms/CardPick.h"

#include "lookup/FInvSubList.h"

#include <QWidget>

namespace tarvik::accounts::cashbank::forms {

void cardPick(QWidget *form, const lookup::LookupQuery &query, const QString &heading,
              const QString &returnKey, qint64 topTwips, qint64 leftTwips, bool modal) {
    lookup::showInvList(form, query, heading, returnKey, topTwips, leftTwips, modal);
}

} // namespace tarvik::accounts::cashbank::forms
