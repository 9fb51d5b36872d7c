/*
 * Fills the tables that tell a popup (pick list, calendar or calculator) what to do with its
 * result once the user has chosen. A row is found by the calling form's name and a return key, and
 * holds an ordered list of steps: write a column or the key into a control, close, move the focus,
 * send keys. The row builders take the table they fill, apart from codeTableRows, which fetches
 * two itself; registerReturnRows pairs builders with tables. Control and member names are plain
 * strings, so renaming a control on a form means changing it here as well.
 */
#include "accounts/masters/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

#include <QTabWidget>

namespace tarvik::accounts::masters::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

namespace {

// "number of cN": a text that does not convert ends the row.
double numberOf(const QString &text) {
    // The conversion follows the C locale after trimming: " 12 " gives 12, while "1,200" and an
    // empty cell both leave ok false and so throw.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw ReturnFailed(u"not a number: "_s + text);
    return v;
}

void subListRows(ReturnTable &t) {
    // `w` and `c` shorten the rows below: c(0) is the picked row's first column, and `key` stands
    // for the row's key.
    auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };
    const auto key = src::key();

    t.add(u"FAccGroup"_s, {u"SelectGRP"_s},
          {w(to::text(u"txtSubGroup"_s), c(0)), w(to::text(u"txtSubGrpId"_s), key)});
    // The edit variant puts the key into a control of the popup itself, then has the calling form
    // show the group whose number stands in the last column.
    t.add(u"FAccGroup"_s, {u"SelectGRP_EDIT"_s},
          {w(to::popupControl(u"txtGrpId"_s), key),
           step::custom(
               [](ReturnContext &ctx) {
                   // A cell of "41" becomes the integer 41. If the cell is not a number, numberOf
                   // throws here and fmDisplayAcGroup is not called. The ReachedName after the
                   // lambda repeats the member's name, so the two change together.
                   const qint64 group = qRound64(numberOf(ctx.cell(ctx.lastColumn())));
                   invokeMember(&ctx.callerForm(), u"fmDisplayAcGroup"_s, {group});
               },
               {ReachedName::member(u"fmDisplayAcGroup"_s, 1)})});
    t.add(u"FRecord"_s, {u"SelectGRP"_s},
          {w(to::text(u"txtAccountName"_s), c(0)), w(to::text(u"txtAccountCode"_s), key),
           step::close(), step::focus(u"txtAddress1"_s)});
    t.add(u"FRecord"_s, {u"txtReconcilAccId"_s},
          {w(to::text(u"txtReconcilAccName"_s), c(0)), w(to::text(u"txtReconcilAccId"_s), key),
           step::close(), step::focus(u"txtBNKREPAIDCCODE"_s)});
    // One box serves for both values: its text takes the name from column 0 and its tag takes the
    // key.
    t.add(u"FRecord"_s, {u"txtBNKREPAIDCCODE"_s},
          {w(to::text(u"txtBNKREPAIDCCODE"_s), c(0)), w(to::tag(u"txtBNKREPAIDCCODE"_s), key),
           step::close(), step::focus(u"BtnFinish"_s)});
    // The code comes from column 2 here, not from the row's key as in the account picks above.
    t.add(u"FRecord"_s, {u"SelectType"_s},
          {w(to::text(u"txtType"_s), c(0)), w(to::text(u"txtPmCode"_s), c(2)), step::close(),
           step::focus(u"txtDefultComm"_s)});
    // The wizard's rows share return keys with FRecord but carry no close or focus step of their
    // own.
    t.add(u"FMWizard"_s, {u"txtAccountCode"_s},
          {w(to::text(u"txtAccountName"_s), c(0)), w(to::text(u"txtAccountCode"_s), key)});
    t.add(u"FMWizard"_s, {u"txtReconcilAccId"_s},
          {w(to::text(u"txtReconcilAccName"_s), c(0)), w(to::text(u"txtReconcilAccId"_s), key)});
    t.add(u"FMWizard"_s, {u"txtBNKREPAIDCCODE"_s},
          {w(to::text(u"txtBNKREPAIDCCODE"_s), c(0)), w(to::tag(u"txtBNKREPAIDCCODE"_s), key)});
    // No return key is given, so this one row has to suit whichever pick FNomRecord starts.
    t.addAnyKey(u"FNomRecord"_s,
                {w(to::text(u"txtAccountName"_s), c(0)), w(to::text(u"txtAccountCode"_s), key),
                 step::close(), step::focus(u"OptPl"_s)});
    // The picked name goes into txtGrid while columns 3 and 2 and the program date go straight
    // into grid cells 2, 6 and 4. Focus must be on txtGrid before the keys are sent, because Enter
    // goes to whatever has the focus.
    t.add(u"FMemberDetails"_s, {u"CreditName"_s},
          {w(to::text(u"txtGrid"_s), c(0)), w(to::cell(u"grdCreditor"_s, 2), c(3)),
           w(to::cell(u"grdCreditor"_s, 4), src::programDate()),
           w(to::cell(u"grdCreditor"_s, 6), c(2)), step::close(), step::focus(u"txtGrid"_s),
           step::send(u" {ENTER}"_s)});
    // ClearControl runs ahead of the four writes, so whatever it resets cannot undo them.
    t.add(u"FMemberDetails"_s, {u"CustomerName"_s},
          {step::run(u"ClearControl"_s), w(to::text(u"txtRefNo"_s), c(1)),
           w(to::text(u"txtCustomerName"_s), c(0)), w(to::text(u"txtPartyCode"_s), c(3)),
           w(to::text(u"txtAddress1"_s), c(4)), step::close(), step::focus(u"txtAddress1"_s)});
    t.add(u"FMultMaster"_s, {u"txtGroup"_s},
          {w(to::text(u"txtGroup"_s), c(0)), w(to::text(u"txtAccountCode"_s), c(2))});
}

// The tax code form's six account picks: name and NACCODE, then on to the next pick.
void taxAccountRows(ReturnTable &t) {
    const auto c = [](int i) { return src::cell(i); };
    // What differs between the picks: the two boxes to fill and the steps that follow the close.
    struct Pick {
        QString name, code;
        std::vector<Step> after;
    };
    // Despite its name this step turns the page and leaves the focus alone; a separate focus step
    // follows it. Index 2 is the third tab, and a control that is missing or not a QTabWidget is
    // passed over.
    const auto tabThenFocus = step::custom(
        [](ReturnContext &ctx) {
            if (auto *tabs =
                    qobject_cast<QTabWidget *>(callerControl(ctx.callerForm(), u"sTabTax"_s)))
                tabs->setCurrentIndex(2);
        },
        {ReachedName::control(u"sTabTax"_s)});
    // The picks form a chain, each ending on the button that starts the next: tax on sales, sales,
    // sales return, then the purchase side in the same order, and finally BtnFinish. The step from
    // sales return to purchase tax also changes the tab, and does so before focusing the button.
    const Pick picks[] = {
        {u"txtTaxAcSales"_s, u"txtTaxAcSalesCD"_s, {step::focus(u"BtnH2Sales"_s)}},
        {u"txtSalesAc"_s, u"txtSalesAcCD"_s, {step::focus(u"BtnH2SReturn"_s)}},
        {u"txtSalesReturnAc"_s,
         u"txtSalesReturnAcCD"_s,
         {tabThenFocus, step::focus(u"BtnH2PurTax"_s)}},
        {u"txtTaxAcPur"_s, u"txtTaxAcPurCD"_s, {step::focus(u"BtnH2Pur"_s)}},
        {u"txtPurchaseaAc"_s, u"txtPurchaseaAcCD"_s, {step::focus(u"BtnH2PReturn"_s)}},
        {u"txtPurReturnAc"_s, u"txtPurReturnAcCD"_s, {step::focus(u"BtnFinish"_s)}},
    };
    // The name box doubles as the return key. For txtSalesReturnAc the list comes out as five
    // steps: write column 0, write column 3, close, change tab, focus BtnH2PurTax. The other picks
    // have four.
    for (const Pick &p : picks) {
        std::vector<Step> steps{step::write(to::text(p.name), c(0)),
                                step::write(to::text(p.code), c(3)), step::close()};
        steps.insert(steps.end(), p.after.begin(), p.after.end());
        t.add(u"FVat"_s, {p.name}, steps);
    }
}

// The big list's rows of the party record: the business area, and the country of the address set
// on show.
void recordPickRows(ReturnTable &t) {
    const auto c = [](int i) { return src::cell(i); };
    t.add(u"FRecord"_s, {u"SelectArea"_s},
          {step::write(to::text(u"txtArea"_s), c(0)), step::write(to::text(u"txtAreaCode"_s), c(1)),
           step::close(), step::focus(u"txtPhone"_s)});
    // Builds the same steps for either country box. focusWritten comes before the Tab so that the
    // key leaves from the box just filled and moves on from there.
    const auto country = [&c](const QString &box) {
        return std::vector<Step>{step::write(to::text(box), c(0)), step::close(),
                                 step::focusWritten(), step::send(u"{TAB}"_s)};
    };
    // With cmbType showing "Business Address" the pick goes to txtPRTYCOUNTRYB; with another text
    // it goes to txtPRTYCOUNTRYP. The literal must match the combo's entry, or business countries
    // end up in the other box.
    t.add(u"FRecord"_s, {u"SelectCountry"_s},
          {step::when(guard::controlTextIs(u"cmbType"_s, u"Business Address"_s),
                      country(u"txtPRTYCOUNTRYB"_s), country(u"txtPRTYCOUNTRYP"_s))});
}

void calendarRows(ReturnTable &t) {
    // Return keys such as "Refund" are not control names, so each is paired with the box that
    // takes the date. The txtGrid entry names no separate box.
    dateRows(t, {u"FMemberDetails"_s},
             {{u"txtGrid"_s, {}},
              {u"Refund"_s, u"txtRefundDate"_s},
              {u"Setup"_s, u"txtSetupDate"_s},
              {u"Cancel"_s, u"txtCancelDate"_s},
              {u"Join"_s, u"txtJoiningDate"_s}});
    // The two grid boxes need separate calls because the closing step names its own box: Enter
    // must go to txtGridRec for one and to txtGridPay for the other.
    sameNamedDateRows(t, {u"FBank"_s}, {u"txtGridRec"_s}, {step::enterIn(u"txtGridRec"_s)});
    sameNamedDateRows(t, {u"FBank"_s}, {u"txtGridPay"_s}, {step::enterIn(u"txtGridPay"_s)});
    sameNamedDateRows(
        t, {u"FList"_s},
        {u"txtChqReStmtDateFrom"_s, u"TxtChqReStmtDateTo"_s, u"txtChqReStmtDateBanked"_s});
}

void calculatorRows(ReturnTable &t) {
    t.add(u"FMWizard"_s, {u"txtDebit"_s},
          {step::write(to::text(u"txtDebit"_s), src::popupValue())});
    t.add(u"FMWizard"_s, {u"txtCredit"_s},
          {step::write(to::text(u"txtCredit"_s), src::popupValue())});
    // The key "Amount" is not a control; the value lands in the grid's edit box, txtGrid.
    t.add(u"FMemberDetails"_s, {u"Amount"_s},
          {step::write(to::text(u"txtGrid"_s), src::popupValue())});
    // Here the return key and the box to fill are the same name, so one loop variable serves as
    // both.
    for (const QString &box : {u"txtDebit"_s, u"txtCredit"_s, u"txtBankMinBalance"_s})
        t.add(u"FRecord"_s, {box}, {step::write(to::text(box), src::popupValue())});
}

// Representatives and the code tables: the picks of their own lists.
void codeTableRows() {
    const auto c = [](int i) { return src::cell(i); };
    const auto key = src::key();
    auto &first = firstReturnTable();
    for (const QString &form : {u"FCurrency"_s, u"FCountry"_s})
        first.add(
            form, {u"txtCID"_s},
            {step::write(to::text(u"txtDesc"_s), c(0)), step::write(to::text(u"txtCID"_s), key)});
    first.add(u"FRepresentative"_s, {u"txtName"_s},
              {step::custom(
                  [](ReturnContext &ctx) {
                      // Unlike numberOf, this conversion does not throw: a blank or non-numeric
                      // fourth column gives 0, txtRepId then shows "0", and the test below skips
                      // the display call.
                      const qint64 id = qRound64(ctx.cell(3).trimmed().toDouble());
                      setControlText(callerControl(ctx.callerForm(), u"txtRepId"_s),
                                     QString::number(id));
                      // The id goes over as a double, although it was rounded to a whole number
                      // just before.
                      if (id > 0)
                          invokeMember(&ctx.callerForm(), u"DISPLAYReprsentative"_s, {double(id)});
                  },
                  {ReachedName::control(u"txtRepId"_s),
                   ReachedName::member(u"DISPLAYReprsentative"_s, 1)})});
    // The closing steps are set for the form as a whole, apart from the row above, which therefore
    // has no close or focus.
    first.setClosing(u"FRepresentative"_s, {step::close(), step::focus(u"TxtCode"_s)});

    auto &second = secondReturnTable();
    // The shared shape of the code table picks: key into txtID, first column into the form's own
    // name box, then Tab to leave the field.
    const auto pick = [&](const QString &form, const QString &returnKey, const QString &name) {
        second.add(form, {returnKey},
                   {step::write(to::text(u"txtID"_s), key), step::write(to::text(name), c(0)),
                    step::send(u"{TAB}"_s)});
    };
    pick(u"FBranch"_s, u"SelectBranch"_s, u"txtBrname"_s);
    pick(u"FProfitcentre"_s, u"SelectProCentre"_s, u"txtPcname"_s);
    pick(u"FBusinessarea"_s, u"SelectBusinessarea"_s, u"txtBrname"_s);
    pick(u"FMarketingcode"_s, u"SelectMarketingcode"_s, u"txtBrname"_s);
    // A branch can also pick a profit centre. This writes just the key, into txtPCID, so it does
    // not fit the `pick` shape, which would overwrite the branch's own txtID and name.
    second.add(u"FBranch"_s, {u"SelectProCentre"_s},
               {step::write(to::text(u"txtPCID"_s), key), step::send(u"{TAB}"_s)});
}

// The cheque register panel's bank pick: the name and the NACCODE, then on to Date Banked.
void chequeRegisterRows(ReturnTable &t) {
    // The code comes from the row's key, where the tax account picks read theirs from column 3.
    t.add(u"FList"_s, {u"txtChqReStmtBankCode"_s},
          {step::write(to::text(u"txtChqReStmtBankName"_s), src::cell(0)),
           step::write(to::text(u"txtChqReStmtBankCode"_s), src::key()), step::close(),
           step::focus(u"txtChqReStmtDateBanked"_s)});
}

} // namespace

// Three builders and part of codeTableRows add to the first return table, so their form and return
// key pairs share one space: FRecord's area and country picks, for example, sit beside FVat's
// accounts.
void registerReturnRows() {
    subListRows(subListReturnTable());
    taxAccountRows(firstReturnTable());
    recordPickRows(firstReturnTable());
    calendarRows(monthViewReturnTable());
    calculatorRows(calculatorReturnTable());
    // Covers four of FVat's six picks; the two tax accounts, txtTaxAcSales and txtTaxAcPur, are
    // left out. The rule is appended, so running this function twice would list it twice.
    newRecordRules().push_back(
        {{u"FVat"_s},
         {u"txtSalesAc"_s, u"txtPurchaseaAc"_s, u"txtSalesReturnAc"_s, u"txtPurReturnAc"_s},
         opensForm(u"FMWizard"_s, true, u"Nominal"_s)});
    newButtonOnFill().push_back({u"FRepresentative"_s, {}, false});
    codeTableRows();
    chequeRegisterRows(firstReturnTable());
}

} // namespace tarvik::accounts::masters::forms
