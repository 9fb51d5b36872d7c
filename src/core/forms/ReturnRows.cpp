#include "core/forms/Register.h"

#include "core/ui/PickListRows.h"

namespace tarvik::core::forms {

using namespace Qt::Literals::StringLiterals;

void registerReturnRows() {
    newRecordRules().push_back(
        {{u"FSetAlert"_s}, {u"SelectAction"_s}, opensForm(u"FAction"_s, true)});
}

} // namespace tarvik::core::forms
