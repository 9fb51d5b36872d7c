/*
 * Describes how picks return to FSetAlert, and ties its SelectAction list to the FAction form for
 * new records.
 */
#include "core/forms/Register.h"

#include "core/ui/PickListRows.h"

namespace tarvik::core::forms {

using namespace Qt::Literals::StringLiterals;

void registerReturnRows() {
    ReturnTable &first = firstReturnTable();
    // A picked row with the cells "Call" and "7" puts Call in the text of txtAction and 7 in its
    // tag.
    first.add(u"FSetAlert"_s, {u"SelectAction"_s},
              {step::write(to::text(u"txtAction"_s), src::cell(0)),
               step::write(to::tag(u"txtAction"_s), src::cell(1))});
    first.add(u"FSetAlert"_s, {u"SelectUsers"_s},
              {step::write(to::text(u"TxtASSIGNED"_s), src::cell(0)),
               step::write(to::tag(u"TxtASSIGNED"_s), src::cell(1))});
    first.setClosing(u"FSetAlert"_s, {step::send(u"{TAB}"_s)});

    newRecordRules().push_back(
        {{u"FSetAlert"_s}, {u"SelectAction"_s}, opensForm(u"FAction"_s, true)});
}

} // namespace tarvik::core::forms
