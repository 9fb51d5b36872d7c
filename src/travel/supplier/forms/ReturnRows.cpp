#include "travel/supplier/forms/Register.h"

#include "core/ui/PopupReturns.h"

namespace tarvik::travel::supplier::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

void registerReturnRows() {
    ReturnTable &t = monthViewReturnTable();
    t.add(u"FPurchFolder"_s, {u"DtpDate"_s}, {dateInto(u"DtpDate"_s)});
    t.addAnyKey(u"FPurchFolder"_s, {dateInto(u"DtpBDate"_s)});
    sameNamedDateRows(t, {u"FCreditRecon"_s}, {u"txtDateFrom"_s, u"txtDateTo"_s, u"txtDate"_s});
    sameNamedDateRows(t, {u"FBSPReconcile"_s}, {u"txtDateFrom"_s, u"txtDateTo"_s, u"txtIDATE"_s});
    sameNamedDateRows(t, {u"FBSPReconcile"_s}, {u"txtGrid"_s}, {step::refire(u"GrdCard"_s)});
}

} // namespace tarvik::travel::supplier::forms
