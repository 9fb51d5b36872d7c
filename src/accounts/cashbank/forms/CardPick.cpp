#include "accounts/cashbank/forms/CardPick.h"

#include "core/ui/FormRegistry.h"
#include "lookup/FInvSubList.h"

#include <QWidget>

namespace tarvik::accounts::cashbank::forms {

void cardPick(QWidget *form, const lookup::LookupQuery &query, const QString &heading,
              const QString &returnKey, qint64 topTwips, qint64 leftTwips, bool modal) {
    auto *list =
        qobject_cast<lookup::FInvSubList *>(core::GetFormByName(QStringLiteral("FInvSubList")));
    if (!list)
        return;
    list->Fill_InvList(query, heading, 3255, 5625, topTwips, leftTwips, form->objectName(),
                       returnKey);
    if (list->gridRows() <= 1)
        return;
    if (modal)
        list->exec();
    else
        list->show();
}

} // namespace tarvik::accounts::cashbank::forms
