#include "trading/purchase/ManualPurchaseWindow.h"
#include "trading/purchase/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

namespace tarvik::trading::purchase::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

// The manual window's line picks: each writes the editor and its cells, then moves on through the
// window's own cell handlers (the account to the Reference, a VAT code to the Narration).
void registerManualPurchaseRows() {
    const QString form = u"FPurch2"_s;
    const QString grid = u"GrdTrans"_s;
    const auto write = [](Target target, Source source) {
        return step::write(std::move(target), std::move(source));
    };
    // The account's default line; fnCalculate gives it VAT code 1's rate.
    firstReturnTable().add(form, {u"AccountItem"_s},
                           {write(to::text(u"txtGrid"_s), src::cell(0)),
                            write(to::cell(grid, mcol::AccountName), src::cell(0)),
                            write(to::cell(grid, mcol::Code), src::cell(1)),
                            write(to::cell(grid, mcol::Amount), src::literal(u"0.00"_s)),
                            write(to::cell(grid, mcol::VatCode), src::literal(u"1"_s)),
                            write(to::cell(grid, mcol::Total), src::literal(u"0.00"_s)),
                            write(to::cell(grid, mcol::Vat), src::literal(u"0"_s)),
                            write(to::cellFromLast(grid, 0), src::key()), step::close(),
                            step::run(u"fnCalculate"_s), step::refire(grid)});
    firstReturnTable().add(form, {u"SelectTax"_s},
                           {write(to::text(u"txtGrid"_s), src::cell(3)),
                            write(to::cell(grid, mcol::VatCode), src::cell(3)),
                            write(to::cell(grid, mcol::Vat), src::cell(1)), step::close(),
                            step::run(u"fnCalculate"_s), step::run(u"CalculatePurchaseVAT"_s),
                            step::refire(grid, 3), step::send(u"{BREAK}"_s)});
    secondReturnTable().add(form, {u"SelectProCentre"_s},
                            {write(to::text(u"txtGrid"_s), src::key()),
                             write(to::cell(grid, mcol::ProfitCentre), src::key()), step::close(),
                             step::refire(grid)});
}

} // namespace tarvik::trading::purchase::forms
