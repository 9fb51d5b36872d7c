#include "reports/trading/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

namespace tarvik::reports::trading::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

void registerReturnRows() {
    ReturnTable &t = monthViewReturnTable();
    dateRows(t, {u"FInventoryRpt"_s},
             {{u"BtnH2StockSDate"_s, u"DtpStockStart"_s},
              {u"BtnH2StockEDate"_s, u"DtpStockEnd"_s},
              {u"BtnH2ConSDate"_s, u"DtpConsolidate1"_s},
              {u"BtnH2ConEDate"_s, u"DtpConsolidate2"_s},
              {u"BtnHReSDate"_s, u"DtpDay1"_s},
              {u"BtnHReEDate"_s, u"DtpDay2"_s},
              {u"BtnH2StSDate"_s, u"DtpState1"_s},
              {u"BtnH2StEDate"_s, u"DtpState2"_s}});
    sameNamedDateRows(
        t, {u"FInventoryRpt"_s},
        {u"txtPOPDFrom"_s, u"txtPOPDTo"_s, u"txtUKVDFrom"_s, u"txtUKVDTo"_s, u"txtUKVDRetDue"_s});
    newButtonOnFill().push_back({u"FInventoryRpt"_s, {}, false});
    newButtonOnShow().push_back({u"FInventoryRpt"_s, {}, false});
}

} // namespace tarvik::reports::trading::forms
