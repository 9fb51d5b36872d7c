/*
 * Describes, as lists of steps, what a pick in a pop-up writes back into the three purchase
 * windows. The helpers build the lists, purchaseRows files them under form name and lookup key,
 * and registerReturnRows adds the calendar rows and the rules for new records before calling it.
 * Boxes and columns are named, not held, so the names must match those the forms give their
 * widgets.
 */
#include "trading/purchase/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"
#include "lookup/LookupReturns.h"
#include "trading/purchase/PurchaseWindow.h"

namespace tarvik::trading::purchase::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

namespace {

Step write(Target target, Source source) {
    return step::write(std::move(target), std::move(source));
}

// The focus after a supplier pick goes by the document kind in txtmVrType.
Step focusByMode(const QString &mode, const QString &control) {
    return step::when(guard::controlTextIs(u"txtmVrType"_s, mode), {step::focus(control)});
}

// The supplier, the purchase account and the extra account entry: the same on the three windows.
void supplierAndAccountRows(ReturnTable &t, const QString &form, std::vector<Step> supplierSteps) {
    // Just the supplier steps are passed in, since the focus after that pick differs between the
    // windows; the two account rows are identical.
    t.add(form, {u"SelectSupp"_s}, std::move(supplierSteps));
    t.add(form, {u"AccountName"_s},
          {write(to::text(u"txtPurchase"_s), src::cell(0)),
           write(to::text(u"txtPurchGrpId"_s), src::cell(2)),
           write(to::text(u"txtPurchId"_s), src::key()), step::close()});
    t.add(form, {u"txtAccountName"_s},
          {write(to::text(u"txtAccountName"_s), src::cell(0)),
           write(to::text(u"txtAccCode"_s), src::cell(3)),
           write(to::text(u"txtAcgrpCode"_s), src::cell(2)), step::close(),
           step::focus(u"txtNarration"_s)});
}

std::vector<Step> supplierWrites() {
    return {write(to::text(u"txtSupp"_s), src::cell(0)),
            write(to::text(u"txtSuppId"_s), src::key()),
            write(to::text(u"txtSuppUCode"_s), src::cell(1))};
}

// A VAT code onto the current line: the code into the editor and the two code columns, the rate
// into the two rate columns, then the totals and Enter on the editor.
std::vector<Step> taxCodeSteps() {
    // The tax list must keep its column order: cell 3 is the code and cell 1 the rate. A picked
    // row with 2 in cell 3 and 5 in cell 1 puts 2 into the editor, VatCode and TaxNo, and 5 into
    // Vat and VatRate. The totals run after these writes because they need the new rate.
    const QString grid = u"GrdTrans"_s;
    return {write(to::text(u"txtGrid"_s), src::cell(3)),
            write(to::cell(grid, col::VatCode), src::cell(3)),
            write(to::cell(grid, col::TaxNo), src::cell(3)),
            write(to::cell(grid, col::Vat), src::cell(1)),
            write(to::cell(grid, col::VatRate), src::cell(1)),
            step::close(),
            step::run(u"CalCulateTotalPurchase"_s),
            step::focus(u"txtGrid"_s),
            step::send(u"{ENTER}"_s)};
}

// The editor and the cell get the same value, so the Enter sent at the end finds them in
// agreement. The focus step comes before it to put that key on the editor.
std::vector<Step> profitCentreSteps() {
    return {write(to::text(u"txtGrid"_s), src::cell(1)),
            write(to::cell(u"GrdTrans"_s, col::ProfitCentre), src::cell(1)), step::close(),
            step::focus(u"txtGrid"_s), step::send(u"{ENTER}"_s)};
}

void purchaseRows() {
    ReturnTable &first = firstReturnTable();
    auto fpurch = supplierWrites();
    fpurch.push_back(step::close());
    // txtmVrType holds one value, so at most one of these three guards passes: 13 moves to
    // txtRetBillNo, for example, and a value other than 12, 13 or 15 moves the focus nowhere.
    fpurch.push_back(focusByMode(u"12"_s, u"txtPOrderId"_s));
    fpurch.push_back(focusByMode(u"13"_s, u"txtRetBillNo"_s));
    fpurch.push_back(focusByMode(u"15"_s, u"DtpBDate"_s));
    // Names the box that supplierWrites has filled by then, so it belongs after those writes.
    fpurch.push_back(lookup::partyBalance(u"txtSuppId"_s));
    supplierAndAccountRows(first, u"FPurch"_s, fpurch);
    // The project's id goes in first, so the name's change finds it.
    first.add(u"FPurch"_s, {u"txtPID"_s},
              {write(to::tag(u"txtPID"_s), src::key()), write(to::text(u"txtPID"_s), src::cell(0)),
               step::close(), step::focus(u"txtSupp"_s)});
    first.add(u"FPurch"_s, {u"SelectTax"_s}, taxCodeSteps());
    secondReturnTable().add(u"FPurch"_s, {u"SelectProCentre"_s}, profitCentreSteps());

    // The manual window needs no guard, as its focus goes to the mode list for both kinds. Its tax
    // and profit centre rows are added by registerManualPurchaseRows, because its grid has other
    // columns.
    auto manual = supplierWrites();
    manual.push_back(step::close());
    manual.push_back(step::focus(u"cmMode"_s));
    manual.push_back(lookup::partyBalance(u"txtSuppId"_s));
    supplierAndAccountRows(first, u"FPurch2"_s, manual);

    auto multiple = supplierWrites();
    multiple.push_back(step::close());
    multiple.push_back(step::focus(u"DateFrom"_s));
    multiple.push_back(lookup::partyBalance(u"txtSuppId"_s));
    supplierAndAccountRows(first, u"FMultiPurch"_s, multiple);
    first.add(u"FMultiPurch"_s, {u"SelectTax"_s}, taxCodeSteps());
    // Filed in the first table, while the same steps for FPurch are in the second; a change to
    // where this pick returns has to look at both.
    first.add(u"FMultiPurch"_s, {u"SelectProCentre"_s}, profitCentreSteps());
}

} // namespace

void registerReturnRows() {
    ReturnTable &t = monthViewReturnTable();
    // Both windows share one calendar for two boxes: the key DtpDate returns to DtpDate, and the
    // any-key row sends the date to DtpBDate.
    for (const QString &f : {u"FPurch"_s, u"FPurch2"_s}) {
        t.add(f, {u"DtpDate"_s}, {dateInto(u"DtpDate"_s)});
        t.addAnyKey(f, {dateInto(u"DtpBDate"_s)});
    }
    sameNamedDateRows(t, {u"FMultiPurch"_s},
                      {u"DateFrom"_s, u"DateTo"_s, u"DtpDate"_s, u"DtpBDate"_s});
    newRecordRules().push_back(
        {{u"FPurch"_s}, {u"txtAccountName"_s}, opensForm(u"FMWizard"_s, true, u"Nominal"_s)});
    for (const QString &f : {u"FPurch2"_s, u"FPurch"_s})
        newButtonOnShow().push_back({f, {u"SelectSupp"_s}, true});
    purchaseRows();
}

} // namespace tarvik::trading::purchase::forms
