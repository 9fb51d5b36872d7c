#include "trading/purchase/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

namespace tarvik::trading::purchase::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

void registerReturnRows() {
    ReturnTable &t = monthViewReturnTable();
    for (const QString &f : {u"FPurch"_s, u"FPurch2"_s}) {
        t.add(f, {u"DtpDate"_s}, {dateInto(u"DtpDate"_s)});
        t.addAnyKey(f, {dateInto(u"DtpBDate"_s)});
    }
    sameNamedDateRows(t, {u"FMultiPurch"_s},
                      {u"DateFrom"_s, u"DateTo"_s, u"DtpDate"_s, u"DtpBDate"_s});
    newRecordRules().push_back(
        {{u"FPurch"_s}, {u"txtAccountName"_s}, opensForm(u"FMWizard"_s, true, u"Nominal"_s)});
    for (const QString &f : {u"FPurch2"_s, u"FPurch"_s})
        newButtonOnShow().push_back({f, {u"SelectSupp"_s}, true});
}

} // namespace tarvik::trading::purchase::forms
