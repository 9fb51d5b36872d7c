/*
 * Describes, as table rows, what happens when the user picks a line in a pick list or a date in
 * the month view opened from the inventory centre. A row is found by window and list name and
 * holds steps: write the name and its code, close the list, then in most rows move the focus.
 * Nothing is written to the boxes here; the rows are added to shared tables at registration.
 */
#include "reports/trading/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

namespace tarvik::reports::trading::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

namespace {

// The pick lists of the centre's panels: the name into the box, the code into its hidden box (or
// the box's tag on the purchase-order panel), then the focus moves on.
void pickRows(ReturnTable &t) {
    const QString form = u"FInventoryRpt"_s;
    const auto w = [](Target target, Source source) { return step::write(target, source); };
    // The code source is a parameter because lists differ in where they hold the code: in the
    // row's key or in one of its cells.
    const auto nameAndCode = [&](const QString &name, const QString &code, Source codeSource) {
        return std::vector<Step>{w(to::text(name), src::cell(0)), w(to::text(code), codeSource),
                                 step::close()};
    };
    // Takes the steps by value and appends one, so the extra step comes after the close, when the
    // list no longer has the focus.
    const auto then = [](std::vector<Step> steps, Step last) {
        steps.push_back(std::move(last));
        return steps;
    };
    t.add(form, {u"txtStatement"_s, u"txtStatementPR"_s, u"txtAgeCust"_s},
          then(nameAndCode(u"txtStatement"_s, u"txtStatmentId"_s, src::key()),
               step::focus(u"DtpState1"_s)));
    // Fills the same two boxes as the statement lists above, but an area's code is read from cell
    // 1 and not from the key.
    t.add(form, {u"AreaName"_s},
          then(nameAndCode(u"txtStatement"_s, u"txtStatmentId"_s, src::cell(1)),
               step::focus(u"DtpState1"_s)));
    t.add(form, {u"PrdGrpConsolidate"_s},
          then(nameAndCode(u"txtConSolidate"_s, u"txtConSolidateId"_s, src::key()),
               step::focus(u"DtpConsolidate1"_s)));
    // This row ends with the close and moves no focus.
    t.add(form, {u"PrdPriceList"_s},
          nameAndCode(u"txtPriceList"_s, u"txtPriceListId"_s, src::key()));
    t.add(form, {u"GroupName1"_s},
          then(nameAndCode(u"txtPrdGroup"_s, u"txtPrdGroupId"_s, src::key()),
               step::focus(u"txtPrdGroup2"_s)));
    t.add(form, {u"GroupName2"_s},
          then(nameAndCode(u"txtPrdGroup2"_s, u"txtPrdGroupId2"_s, src::key()),
               step::focus(u"cmdGWSalesOk"_s)));
    t.add(form, {u"txtQuanCust1"_s, u"txtQuanPrdGroup1"_s, u"txtQuanProduct1"_s},
          then(nameAndCode(u"txtQuanFrom"_s, u"txtQuanFromId"_s, src::key()),
               step::focus(u"txtQuanTo"_s)));
    t.add(form, {u"txtQuanCust2"_s, u"txtQuanPrdGroup2"_s, u"txtQuanProduct2"_s},
          then(nameAndCode(u"txtQuanTo"_s, u"txtQuanToId"_s, src::key()),
               step::focus(u"cmdQuanOk"_s)));
    t.add(form, {u"txtCataGoryCust"_s},
          then(nameAndCode(u"txtCataCust"_s, u"txtCataCustId"_s, src::key()),
               step::focus(u"cmCataBNo"_s)));
    // The code comes from cell 3 of this list, so a change to its column order must be followed
    // here.
    t.add(
        form, {u"txtRepresnet"_s},
        then(nameAndCode(u"txtRepresnet"_s, u"txtRepId"_s, src::cell(3)), step::send(u"{TAB}"_s)));
    t.add(form, {u"SelectArea"_s},
          then(nameAndCode(u"txtRepresnetProduct"_s, u"txtrepProductId"_s, src::cell(1)),
               step::focus(u"Command12"_s)));
    // Supplier From is shown modal: its button sends the Tab once the list is closed.
    t.add(form, {u"txtPOPSFrom"_s},
          {w(to::keyBox(), src::cell(0)), w(to::keyBoxTag(), src::key()), step::close()});
    // One row serves several boxes because it writes to the box that opened the list and to that
    // box's tag, and names neither.
    t.add(form, {u"txtPOPSTo"_s, u"txtPOPPFrom"_s, u"txtPOPPTo"_s},
          {w(to::keyBox(), src::cell(0)), w(to::keyBoxTag(), src::key()), step::close(),
           step::send(u"{TAB}"_s)});
}

} // namespace

void registerReturnRows() {
    pickRows(firstReturnTable());
    ReturnTable &t = monthViewReturnTable();
    // Each pair is the button that opens the month view and the date box that receives the day, as
    // their names differ.
    dateRows(t, {u"FInventoryRpt"_s},
             {{u"BtnH2StockSDate"_s, u"DtpStockStart"_s},
              {u"BtnH2StockEDate"_s, u"DtpStockEnd"_s},
              {u"BtnH2ConSDate"_s, u"DtpConsolidate1"_s},
              {u"BtnH2ConEDate"_s, u"DtpConsolidate2"_s},
              {u"BtnHReSDate"_s, u"DtpDay1"_s},
              {u"BtnHReEDate"_s, u"DtpDay2"_s},
              {u"BtnH2StSDate"_s, u"DtpState1"_s},
              {u"BtnH2StEDate"_s, u"DtpState2"_s}});
    // Here one name stands for both the opener and the receiving box, so no pairs are needed.
    sameNamedDateRows(
        t, {u"FInventoryRpt"_s},
        {u"txtPOPDFrom"_s, u"txtPOPDTo"_s, u"txtUKVDFrom"_s, u"txtUKVDTo"_s, u"txtUKVDRetDue"_s});
    newButtonOnFill().push_back({u"FInventoryRpt"_s, {}, false});
    newButtonOnShow().push_back({u"FInventoryRpt"_s, {}, false});
}

} // namespace tarvik::reports::trading::forms
