/*
 * Fills two shared tables that say what happens when the user picks a row in a list or a date in
 * the calendar. A row is found by the form's name and the key under which the list was opened, and
 * holds steps that run in order. Writes to box texts, tags and grid cells come first; closing the
 * list, moving the focus, sending a key or firing a grid's event again follow where a row has
 * them. One function per form adds the list rows, and registerReturnRows calls them along with the
 * calendar rows.
 */
#include "travel/supplier/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"
#include "lookup/LookupReturns.h"
#include "travel/supplier/SupplierBillModel.h"

namespace tarvik::travel::supplier::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

namespace {

// The supplier bill's pick-list returns.
void supplierBillRows() {
    ReturnTable &t = firstReturnTable();
    const QString form = u"FPurchFolder"_s;
    const QString grid = u"GrdTrans"_s;
    // Short names for this form's long rows: w moves a value from a source to a target, c names a
    // column of the picked list row.
    const auto w = [](Target to, Source from) {
        return step::write(std::move(to), std::move(from));
    };
    const auto c = [](int i) { return src::cell(i); };
    // The balance step is given txtSuppId, so it stands after the write that puts the picked key
    // there. The focus moves to txtPOrderId just when txtmVrType holds 12.
    t.add(form, {u"SelectSupp"_s},
          {w(to::text(u"txtSupp"_s), c(0)), w(to::text(u"txtSuppId"_s), src::key()),
           w(to::text(u"txtSuppUCode"_s), c(1)), step::close(),
           step::when(guard::controlTextIs(u"txtmVrType"_s, u"12"_s),
                      {step::focus(u"txtPOrderId"_s)}),
           lookup::partyBalance(u"txtSuppId"_s)});
    // The box shows the first column while its tag keeps the key, so the code behind the name
    // isn't lost.
    t.add(form, {u"txtPID"_s},
          {w(to::text(u"txtPID"_s), c(0)), w(to::tag(u"txtPID"_s), src::key()), step::close(),
           step::focus(u"txtSupp"_s)});
    t.add(form, {u"AccountName"_s},
          {w(to::text(u"txtPurchase"_s), c(0)), w(to::text(u"txtPurchGrpId"_s), c(2)),
           w(to::text(u"txtPurchId"_s), c(3)), step::close()});
    t.add(form, {u"txtAccountName"_s},
          {w(to::text(u"txtAccountName"_s), c(0)), w(to::text(u"txtAccCode"_s), c(3)),
           w(to::text(u"txtAcgrpCode"_s), c(2)), step::close(), step::focus(u"txtNarration"_s)});
    // One picked tax fills five places: column 2 goes to the editor, VatCode and TaxNo, column 1
    // to Vat and VatRate. The cells are written before CalCulateTotalPurchase runs, so that a
    // total taken from the grid counts the new tax. Enter is sent last, when txtGrid has the focus
    // to receive it.
    t.add(form, {u"SelectTax"_s},
          {w(to::text(u"txtGrid"_s), c(2)), w(to::cell(grid, ItemCol::VatCode), c(2)),
           w(to::cell(grid, ItemCol::TaxNo), c(2)), w(to::cell(grid, ItemCol::Vat), c(1)),
           w(to::cell(grid, ItemCol::VatRate), c(1)), step::close(),
           step::run(u"CalCulateTotalPurchase"_s), step::focus(u"txtGrid"_s),
           step::send(u"{ENTER}"_s)});
    // Editor and cell get the same text, so the Enter sent to txtGrid finds the two in agreement.
    t.add(form, {u"SelectProCentre"_s},
          {w(to::text(u"txtGrid"_s), c(1)), w(to::cell(grid, ItemCol::ProfitCentre), c(1)),
           step::close(), step::focus(u"txtGrid"_s), step::send(u"{ENTER}"_s)});
}

// The BSP bill's pick-list returns: a stored bill's number, an extra line's account.
void bspBillRows() {
    ReturnTable &t = firstReturnTable();
    const QString form = u"FBSPReconcile"_s;
    const QString grid = u"GrdCardOther"_s;
    t.add(form, {u"TxtINVNO"_s}, {step::write(to::text(u"TxtINVNO"_s), src::key())});
    // Besides the visible name, the line takes the key and the key's neighbour at -1 into cells
    // counted from the grid's last column. The grid's event is fired again at the end, when the
    // line is complete.
    t.add(form, {u"AccountItem"_s},
          {step::write(to::text(u"txtGridOther"_s), src::cell(0)),
           step::write(to::cell(grid, 0), src::cell(1)),
           step::write(to::cellFromLast(grid, 0), src::key()),
           step::write(to::cellFromLast(grid, 1), src::key(-1)), step::refire(grid)});
}

// The commission claim's pick-list returns: claim numbers, products, tax code and customer.
void commissionClaimRows() {
    ReturnTable &t = firstReturnTable();
    const QString form = u"FTravelCommission"_s;
    t.add(form, {u"txtSelINVNO"_s}, {step::write(to::text(u"txtSelINVNO"_s), src::key())});
    t.add(form, {u"TxtINVNO"_s}, {step::write(to::text(u"TxtINVNO"_s), src::key())});
    // The box name serves as key, text target and tag target, so both ends of the product range
    // follow one rule.
    for (const QString &box : {u"txtPFrom"_s, u"txtPTo"_s})
        t.add(form, {box},
              {step::write(to::text(box), src::cell(0)), step::write(to::tag(box), src::key())});
    t.add(form, {u"txtTaxNo"_s},
          {step::write(to::text(u"txtTaxPer"_s), src::cell(2)),
           step::write(to::text(u"txtTaxNo"_s), src::key())});
    t.add(form, {u"txtCUSTPRTYCODE"_s},
          {step::write(to::text(u"txtCUSTPRTYCODE"_s), src::cell(0)),
           step::write(to::tag(u"txtCUSTPRTYCODE"_s), src::key()),
           step::write(to::text(u"txtCUSTPRTYUCODE"_s), src::cell(1))});
}

// The card settlement's terminal and bank lists.
void creditReconRows() {
    ReturnTable &t = firstReturnTable();
    const QString form = u"FCreditRecon"_s;
    // Here the key isn't a box name: the shown text and the code go to two boxes, and the focus
    // moves on to the next entry.
    t.add(form, {u"CreditNo"_s},
          {step::write(to::text(u"txtPDQ"_s), src::cell(0)),
           step::write(to::text(u"txtCardNo"_s), src::key()), step::close(),
           step::focus(u"txtDateFrom"_s)});
    t.add(form, {u"Bank"_s},
          {step::write(to::text(u"txtBankName"_s), src::cell(0)),
           step::write(to::text(u"txtBankCode"_s), src::key()), step::close(),
           step::focus(u"txtDate"_s)});
}

} // namespace

void registerReturnRows() {
    // Dates come back through the calendar's own table, not the one the pick lists use.
    ReturnTable &t = monthViewReturnTable();
    t.add(u"FPurchFolder"_s, {u"DtpDate"_s}, {dateInto(u"DtpDate"_s)});
    // On this form a calendar opened under a key other than DtpDate writes to DtpBDate.
    t.addAnyKey(u"FPurchFolder"_s, {dateInto(u"DtpBDate"_s)});
    sameNamedDateRows(t, {u"FCreditRecon"_s}, {u"txtDateFrom"_s, u"txtDateTo"_s, u"txtDate"_s});
    sameNamedDateRows(t, {u"FBSPReconcile"_s}, {u"txtDateFrom"_s, u"txtDateTo"_s, u"txtIDATE"_s});
    // Kept apart from the header dates because a date for the grid's editor must also fire
    // GrdCard's event again.
    sameNamedDateRows(t, {u"FBSPReconcile"_s}, {u"txtGrid"_s}, {step::refire(u"GrdCard"_s)});
    supplierBillRows();
    bspBillRows();
    sameNamedDateRows(t, {u"FTravelCommission"_s},
                      {u"txtDateFrom"_s, u"txtDateTo"_s, u"txtIDATE"_s});
    commissionClaimRows();
    creditReconRows();
}

} // namespace tarvik::travel::supplier::forms
