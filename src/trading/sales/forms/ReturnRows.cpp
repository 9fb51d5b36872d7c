#include "trading/sales/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

namespace tarvik::trading::sales::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

void registerReturnRows() {
    dateRows(monthViewReturnTable(), {u"FSales"_s, u"FSales2"_s, u"FService"_s},
             {{u"BtnHDate"_s, u"DtpBDate"_s}});
    auto &rules = newRecordRules();
    rules.push_back(
        {{u"FSales"_s}, {u"txtAccountName"_s}, opensForm(u"FMWizard"_s, true, u"Nominal"_s)});
    rules.push_back({{u"FSales"_s},
                     {u"txtRepNameM"_s, u"txtRepresent"_s},
                     opensForm(u"FRepresentative"_s, false)});
    newButtonOnFill().push_back({u"FSales"_s, {u"txtRepNameM"_s}, true});
    newButtonOnShow().push_back({u"FSales"_s, {u"txtRepresent"_s}, true});
}

} // namespace tarvik::trading::sales::forms
