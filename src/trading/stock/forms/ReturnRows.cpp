/*
 * Tells the pick lists what to do with a chosen row. A form name and a list key lead to a series
 * of steps that copy cells into named controls, close the list and move the focus on. For the
 * product forms the keys are those ProductEntry::pick() passes, and cell numbers count the columns
 * of its SELECT from 0, so the two must change together. Further lists set rules for the
 * new-record button.
 */
#include "trading/stock/forms/Register.h"

#include "core/session/RunTimeState.h"
#include "core/ui/PickListRows.h"

#include <QWidget>

namespace tarvik::trading::stock::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

namespace {

// The picks of the product record and the wizard: name and code into the form, then on.
void productPickRows(ReturnTable &t) {
    const auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };
    for (const QString &form : {u"FInvRecord"_s, u"FInvWizard"_s}) {
        const bool record = form == u"FInvRecord"_s;
        // The group query repeats PGRCODE, so cell 1 already holds the code; the account picks
        // below need cell 3.
        t.add(form, {u"GroupName"_s},
              {w(to::text(u"txtGroupName"_s), c(0)), w(to::text(u"txtGroupCode"_s), c(1)),
               step::close(), step::focus(u"CmdH3Account"_s)});
        // Cell 3 is NACCODE, the number gather() saves; cell 1 would be NACCUSRCODE.
        t.add(form, {u"AccountName"_s},
              {w(to::text(u"txtAccountName"_s), c(0)), w(to::text(u"txtAccountCode"_s), c(3)),
               step::close(), step::focus(u"cmdPMPURAC"_s)});
        t.add(form, {u"PMPURAC"_s},
              {w(to::text(u"txtPMPURAC"_s), c(0)), w(to::text(u"txtPMPURACCode"_s), c(3)),
               step::close(), step::focus(u"cmdPMCOMMAC"_s)});
        // Held in a vector because the last step differs between the two forms.
        std::vector<Step> commission{w(to::text(u"txtPMCOMMAC"_s), c(0)),
                                     w(to::text(u"txtPMCOMMACCode"_s), c(3)), step::close()};
        if (record) {
            // On to the ingredient pick with batch-wise stock, else to the tax pick.
            commission.push_back(step::custom(
                [](ReturnContext &ctx) {
                    // The batch setting is read when the pick returns, not at registration, which
                    // a fixed focus step could not do.
                    callerControl(ctx.callerForm(),
                                  core::rt().vbBatchStock ? u"cmdH2Chemecl"_s : u"Command4"_s)
                        ->setFocus();
                },
                {ReachedName::control(u"cmdH2Chemecl"_s), ReachedName::control(u"Command4"_s)}));
        } else {
            commission.push_back(step::focus(u"cmbItemType"_s));
        }
        t.add(form, {u"PMCOMMAC"_s}, commission);
        t.add(form, {u"CHEMICAL"_s},
              {w(to::text(u"txtChemCode"_s), src::valueOf(c(1))),
               w(to::text(u"txtChemical"_s), src::trimmed(c(0))), step::close(),
               step::focus(u"txttaxNo"_s)});
        // The record passes the number and rate through valueOf and fixed2, while the wizard takes
        // both cell texts as they are.
        t.add(form, {u"TaxNo"_s},
              {w(to::text(u"txttaxNo"_s), record ? src::valueOf(c(3)) : c(3)),
               w(to::text(u"txtTaxRate"_s), record ? src::fixed2(c(1)) : c(1)), step::close(),
               step::focus(u"txtReorder"_s)});
    }
    t.add(u"FInvRecord"_s, {u"CommAccountName"_s},
          {w(to::text(u"txtCommNom"_s), c(0)), w(to::text(u"txtCommNomCode"_s), c(3)),
           step::close(), step::focus(u"BtnFinish"_s)});
    // The transfer's party: name and code (party code or representative id), then the lines.
    t.add(u"FStockTransfer"_s, {u"TransferCS"_s},
          {w(to::text(u"txtSupp"_s), c(0)), w(to::text(u"txtRepCustSuppId"_s), c(3)), step::close(),
           step::focus(u"GrdTrans"_s)});
    t.add(u"FChemical"_s, {u"CHEMICAL"_s},
          {w(to::text(u"txtCheCode"_s), src::valueOf(c(1))), step::close()});
    t.add(u"FPrdGroup"_s, {u"SelectPgrGRP"_s},
          {w(to::text(u"txtSubGroup"_s), c(0)), w(to::text(u"txtSubGrpId"_s), src::valueOf(c(1))),
           step::close()});
    // The list closes before the form is asked to find the group.
    t.add(u"FPrdGroup"_s, {u"SelectPGRP_EDIT"_s},
          {step::close(), step::custom(
                              [](ReturnContext &ctx) {
                                  const double code = valueText(ctx.cell(1)).toDouble();
                                  // Called by name with one argument, so renaming the member or
                                  // changing its arguments breaks this pick without a compile
                                  // error.
                                  invokeMember(&ctx.callerForm(), u"FindPMGroup"_s, {code});
                              },
                              {ReachedName::member(u"FindPMGroup"_s, 1)})});
}

} // namespace

// The return steps go into the first table, while the button rules are pushed onto shared lists
// that other code may fill too.
void registerReturnRows() {
    productPickRows(firstReturnTable());
    auto &rules = newRecordRules();
    for (const QString &form : {u"FInvRecord"_s, u"FInvWizard"_s}) {
        rules.push_back({{form}, {u"BrandName"_s}, opensForm(u"FBrand"_s, true)});
        rules.push_back({{form}, {u"CHEMICAL"_s}, opensForm(u"FChemical"_s, true)});
    }
    newButtonOnFill().push_back({u"FInvWizard"_s, {u"BrandName"_s}, false});
    newButtonOnFill().push_back({u"FPrdGroup"_s, {u"SelectPGRP_EDIT"_s}, false});
    // The ingredient picks hide the new-record button.
    for (const QString &form : {u"FInvRecord"_s, u"FInvWizard"_s, u"FChemical"_s})
        newButtonOnFill().push_back({form, {u"CHEMICAL"_s}, false});
    // The fill and show lists are separate: the wizard's CHEMICAL pick has false in the first and
    // true in the second, so a change to one does not carry over.
    newButtonOnShow().push_back({u"FInvRecord"_s, {}, true});
    newButtonOnShow().push_back({u"FInvWizard"_s, {u"BrandName"_s, u"CHEMICAL"_s}, true});
    newButtonOnShow().push_back({u"FStockTransfer"_s, {u"TransferCS"_s}, false});
}

} // namespace tarvik::trading::stock::forms
