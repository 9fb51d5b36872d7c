#include "trading/sales/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "lookup/LookupReturns.h"
#include "trading/sales/ManualSalesWindow.h"

namespace tarvik::trading::sales::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

// The manual sales window's picks: the customer, and on the line grid the account, the VAT code
// and the profit centre.
void registerManualSalesRows() {
    ReturnTable &t = firstReturnTable();
    const QString form = u"FSales2"_s;
    const QString grid = u"GrdTrans"_s;
    const auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };
    // A new customer starts a new document.
    t.add(form, {u"SelectCust"_s},
          {step::run(u"ClearGrid"_s), w(to::text(u"txtCust"_s), c(0)),
           w(to::text(u"txtCust1"_s), c(0)), w(to::text(u"txtCustId"_s), src::key()),
           w(to::text(u"txtCustUCode"_s), c(1)), step::close(), step::focus(u"DtpBDate"_s),
           lookup::partyBalance(u"txtCustId"_s)});
    // The default line: amount 0.00, VAT code 1 with its rate, total 0.00, the hidden account.
    t.add(form, {u"AccountItem"_s},
          {w(to::text(u"txtGrid"_s), c(0)), w(to::cell(grid, mcol::Name), c(0)),
           w(to::cell(grid, mcol::Code), c(1)), w(to::cellFromLast(grid, 0), src::key()),
           step::run(u"accountPicked"_s), step::close(), step::focus(u"txtGrid"_s),
           step::send(u"{ENTER}"_s)});
    t.add(form, {u"SelectTax"_s},
          {w(to::text(u"txtGrid"_s), c(3)), w(to::cell(grid, mcol::VatCode), c(3)),
           w(to::cell(grid, mcol::Vat), c(1)), step::close(), step::run(u"fnCalculate"_s),
           step::run(u"CalculateVAT"_s), step::run(u"taxPicked"_s), step::focus(u"txtGrid"_s),
           step::send(u"{ENTER}"_s)});
    t.add(form, {u"SelectProCentre"_s},
          {w(to::text(u"txtGrid"_s), src::key()), w(to::cell(grid, mcol::ProfitCentre), src::key()),
           step::close(), step::focus(u"txtGrid"_s), step::run(u"profitCentrePicked"_s),
           step::send(u"{ENTER}"_s)});
}

} // namespace tarvik::trading::sales::forms
