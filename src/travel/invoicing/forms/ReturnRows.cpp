/*
 * Fills the shared core::ui tables with what a picked date or list row writes back into the
 * invoice windows, both forms using the same box names.
 */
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
    for (const QString &form : {u"FInvoice"_s, u"FInvPackage"_s}) {
        firstReturnTable().add(form, {u"SelectPayTer"_s},
                               {step::write(to::text(u"txtPayTerms"_s), src::cell(0))});
        // One pick fills two boxes: the row's first cell goes to txtProfitCentreName and its key
        // to txtCostCenter.
        secondReturnTable().add(form, {u"SelectProCentre"_s},
                                {step::write(to::text(u"txtProfitCentreName"_s), src::cell(0)),
                                 step::write(to::text(u"txtCostCenter"_s), src::key())});
    }
}

} // namespace tarvik::travel::invoicing::forms
