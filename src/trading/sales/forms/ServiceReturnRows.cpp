/*
 * Adds the steps that carry a picked customer or service account from the pop-up into the service
 * window's boxes, then close the pop-up and place the focus.
 */
#include "trading/sales/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

namespace tarvik::trading::sales::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

// The service window's picks: the customer and the service account.
void registerServiceReturnRows() {
    ReturnTable &t = firstReturnTable();
    const QString form = u"FService"_s;
    const auto w = [](Target target, Source source) { return step::write(target, source); };
    // Unlike the customer picks of the other two sales windows, this one has no ClearGrid step, so
    // changing the customer does not by itself start a new document.
    t.add(form, {u"SelectCust"_s},
          {w(to::text(u"txtCust"_s), src::cell(0)), w(to::text(u"txtCustId"_s), src::key()),
           step::close(), step::focus(u"DtpBDate"_s)});
    t.add(form, {u"txtServiceAc"_s},
          {w(to::text(u"txtServiceAc"_s), src::cell(0)),
           w(to::text(u"txtServiceAcCode"_s), src::cell(3)), step::close(),
           step::focus(u"txtServiceAc"_s)});
}

} // namespace tarvik::trading::sales::forms
