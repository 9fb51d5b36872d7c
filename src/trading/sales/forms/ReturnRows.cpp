/*
 * Fills the shared return tables that say what happens when a row is picked in a pop-up of the
 * stock sales window. Each entry joins a form name and pick names to a list of steps: write cells
 * into boxes, close the pop-up, then run a named follow-up or move the focus. The date button's
 * returns, the rules for new records and the New button settings are added as well, and the
 * service window's rows come last.
 */
#include "trading/sales/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"
#include "lookup/LookupReturns.h"

namespace tarvik::trading::sales::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

namespace {

// The sales window's picks: customer, representative, account entry, and on the item grid the
// VAT code and the profit centre.
void salesPickRows(ReturnTable &t) {
    const QString form = u"FSales"_s;
    const auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };
    // The document is emptied first: a new customer starts a new document.
    t.add(form, {u"SelectCust"_s},
          {step::run(u"ClearGrid"_s), w(to::text(u"txtCust"_s), c(0)),
           w(to::text(u"txtCust1"_s), c(0)), w(to::text(u"txtCustUcode"_s), c(1)),
           w(to::text(u"txtCustId"_s), c(3)), step::close(), step::run(u"customerPicked"_s),
           lookup::partyBalance(u"txtCustId"_s)});
    // Both boxes are written before accountPicked runs, so that the follow-up finds the new name
    // and code in place.
    t.add(form, {u"txtAccountName"_s},
          {w(to::text(u"txtAccountName"_s), c(0)), w(to::text(u"txtAccCode"_s), c(3)),
           step::close(), step::run(u"accountPicked"_s)});
    // Two pick names share this entry: whichever box opened the list, the id goes to txtRepId and
    // the focus to txtRepNameM.
    t.add(form, {u"txtRepNameM"_s, u"txtRepresent"_s},
          {w(to::text(u"txtRepId"_s), src::valueOf(c(3))), step::close(),
           step::focus(u"txtRepNameM"_s)});
    // The row's cell 2 goes to the edit box over the grid and its cell 1 straight into grid column
    // 9, both ahead of taxPicked.
    t.add(form, {u"SelectTax"_s},
          {w(to::text(u"txtGrid"_s), c(2)), w(to::cell(u"GrdTrans"_s, 9), c(1)), step::close(),
           step::run(u"taxPicked"_s)});
    t.add(form, {u"SelectProCentre"_s},
          {w(to::text(u"txtGrid"_s), c(1)), step::close(), step::run(u"profitCentrePicked"_s)});
}

} // namespace

void registerReturnRows() {
    salesPickRows(firstReturnTable());
    dateRows(monthViewReturnTable(), {u"FSales"_s, u"FSales2"_s, u"FService"_s},
             {{u"BtnHDate"_s, u"DtpBDate"_s}});
    auto &rules = newRecordRules();
    rules.push_back(
        {{u"FSales"_s}, {u"txtAccountName"_s}, opensForm(u"FMWizard"_s, true, u"Nominal"_s)});
    rules.push_back({{u"FSales"_s},
                     {u"txtRepNameM"_s, u"txtRepresent"_s},
                     opensForm(u"FRepresentative"_s, false)});
    // The two representative picks share one new-record rule above but sit in different button
    // lists, txtRepNameM on fill and txtRepresent on show.
    newButtonOnFill().push_back({u"FSales"_s, {u"txtRepNameM"_s}, true});
    newButtonOnShow().push_back({u"FSales"_s, {u"txtRepresent"_s}, true});
    registerServiceReturnRows();
}

} // namespace tarvik::trading::sales::forms
