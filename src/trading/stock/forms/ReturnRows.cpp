#include "trading/stock/forms/Register.h"

#include "core/ui/PickListRows.h"

namespace tarvik::trading::stock::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

void registerReturnRows() {
    auto &rules = newRecordRules();
    for (const QString &form : {u"FInvRecord"_s, u"FInvWizard"_s}) {
        rules.push_back({{form}, {u"BrandName"_s}, opensForm(u"FBrand"_s, true)});
        rules.push_back({{form}, {u"CHEMICAL"_s}, opensForm(u"FChemical"_s, true)});
    }
    newButtonOnFill().push_back({u"FInvWizard"_s, {u"BrandName"_s}, false});
    newButtonOnFill().push_back({u"FPrdGroup"_s, {u"SelectPGRP_EDIT"_s}, false});
    newButtonOnShow().push_back({u"FInvRecord"_s, {}, true});
    newButtonOnShow().push_back({u"FInvWizard"_s, {u"BrandName"_s, u"CHEMICAL"_s}, true});
    newButtonOnShow().push_back({u"FStockTransfer"_s, {u"TransferCS"_s}, false});
}

} // namespace tarvik::trading::stock::forms
