#include "travel/invoicing/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

namespace tarvik::travel::invoicing::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

void registerReturnRows() {
    dateRows(monthViewReturnTable(), {u"FInvoice"_s, u"FInvPackage"_s},
             {{u"InvoiceDate"_s, u"DtpInvDate"_s}, {u"dtpChkDate"_s, {}}, {u"dtpNCDate"_s, {}}});
    newButtonOnShow().push_back({u"FInvoice"_s, {u"SelectPayTer"_s}, false});
}

} // namespace tarvik::travel::invoicing::forms
