/*
 * Describes, as table rows, what happens when the user picks something in a popup: which cells of
 * the chosen row go into which boxes, tags or grid cells of the calling window, and what follows.
 * A row is found by the window's name and the popup's key, in some cases also by a guard on the
 * open tab page. Its steps run in the order listed, so values are written before the popup closes,
 * and focus, keystrokes or named routines come last. registerReturnRows sends the rows to separate
 * tables for first lists, sub-lists, the calendar and the calculator.
 */
#include "accounts/cashbank/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

#include <QTabWidget>

namespace tarvik::accounts::cashbank::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

namespace {

// The voucher form's rows hold while its tabSub shows the page.
Guard tabPage(int page) {
    // The page is looked up each time the guard is asked, because the user can change tabs between
    // two popups. A window without a QTabWidget called tabSub gives false, so the row does not
    // apply and nothing is dereferenced. The second part of the guard names the control that it
    // reaches.
    return {[page](const ReturnContext &c) {
                auto *tab = qobject_cast<QTabWidget *>(callerControl(c.callerForm(), u"tabSub"_s));
                return tab && tab->currentIndex() == page;
            },
            {ReachedName::control(u"tabSub"_s)}};
}

void subListRows(ReturnTable &t) {
    auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };
    const auto key = src::key();

    // The voucher form: by the open page of tabSub.
    struct TranPage {
        int page;
        QString editor, grid;
        int taxCol, cost1Col, cost2Col, otherCols[3];
    };
    // The column numbers must follow the headings in TranWindow. The cash grid has one Amount
    // column at 4, so its cost centres are 5 and 6 and its hidden keys start at 7. The journal has
    // Debit at 4 and Credit at 5, which moves everything behind them by one: 6 and 7, then 8 to
    // 10.
    const TranPage pages[2] = {{0, u"txtAccountName"_s, u"GrdTrans"_s, 3, 5, 6, {7, 8, 9}},
                               {1, u"txtJouAccName"_s, u"GrdJrnl"_s, 3, 6, 7, {8, 9, 10}}};
    for (const TranPage &p : pages) {
        // These steps end every row built in this loop. The list closes first, then the editor
        // takes the focus, and only then is Enter sent, so that the keystroke reaches the editor
        // and moves the entry on.
        const std::vector<Step> after{step::close(), step::focus(p.editor),
                                      step::send(u"{Enter}"_s)};
        auto rowOf = [&](std::vector<Step> writes) {
            writes.insert(writes.end(), after.begin(), after.end());
            return writes;
        };
        // The tax code is written twice, into the floating editor and into the grid cell under it,
        // so both agree when Enter is sent. On page 0 that is txtAccountName and column 3 of
        // GrdTrans.
        t.addGuarded(u"FTran"_s, {u"SelectTax"_s}, tabPage(p.page),
                     rowOf({w(to::text(p.editor), c(2)), w(to::cell(p.grid, p.taxCol), c(2))}));
        t.addGuarded(u"FTran"_s, {u"SelectCost1"_s}, tabPage(p.page),
                     rowOf({w(to::text(p.editor), c(2)), w(to::cell(p.grid, p.cost1Col), c(2))}));
        t.addGuarded(u"FTran"_s, {u"SelectCost2"_s}, tabPage(p.page),
                     rowOf({w(to::text(p.editor), c(2)), w(to::cell(p.grid, p.cost2Col), c(2))}));
        // The account pick: the name goes into the editor only, the code into column 0, and cells
        // 2 to 4 into the three hidden columns. On the cash page those are 7, 8 and 9, the group,
        // account code and own columns of TranWindow. The row's key goes into the last column,
        // which TranWindow reads as the kind.
        std::vector<Step> other{w(to::text(p.editor), c(0)),
                                w(to::cell(p.grid, 0), c(1)),
                                w(to::cell(p.grid, p.otherCols[0]), c(2)),
                                w(to::cell(p.grid, p.otherCols[1]), c(3)),
                                w(to::cell(p.grid, p.otherCols[2]), c(4)),
                                w(to::cellFromLast(p.grid, 0), key)};
        // Added before rowOf appends the closing steps, so the editor is enabled by the time it is
        // given the focus; a disabled Qt widget would not accept it.
        if (p.page == 0)
            other.push_back(step::setProperty(p.editor, "enabled", true));
        t.addGuarded(u"FTran"_s, {}, tabPage(p.page), rowOf(other));
    }
    // Cells 3 and 4 are taken crosswise here: cell 4 is the control id and cell 3 the bank id. The
    // party row below takes them straight, 3 for the control id and 4 for the account id, so the
    // two rows cannot be merged by renaming boxes.
    t.addGuarded(u"FTran"_s, {u"txtBank"_s}, tabPage(2),
                 {w(to::text(u"txtBank"_s), c(0)), w(to::text(u"txtBankUCode"_s), c(1)),
                  w(to::text(u"BnkBankGrpId"_s), c(2)), w(to::text(u"BnkBankCtrlId"_s), c(4)),
                  w(to::text(u"BnkBankId"_s), src::valueOf(c(3))), step::close(),
                  step::focus(u"txtBank"_s), step::send(u"{TAB}"_s)});
    t.addGuarded(u"FTran"_s, {u"TxtParty"_s}, tabPage(2),
                 {w(to::text(u"TxtParty"_s), c(0)), w(to::text(u"txtPartyUCode"_s), c(1)),
                  w(to::text(u"BnkAccGrpId"_s), c(2)),
                  w(to::text(u"BnkAccCtrlId"_s), src::valueOf(c(3))),
                  w(to::text(u"BnkAccId"_s), src::valueOf(c(4))),
                  w(to::text(u"BnkTablType"_s),
                    [](const ReturnContext &ctx) {
                        // Only "0011" in the last column is kept. Any other content, a blank
                        // included, becomes "0002", so BnkTablType ends up with one of two values.
                        return ctx.cell(ctx.lastColumn()) == u"0011"_s ? u"0011"_s : u"0002"_s;
                    }),
                  step::close(), step::focus(u"TxtParty"_s), step::send(u"{TAB}"_s)});
    t.addGuarded(u"FTran"_s, {u"TxtDrawnBank"_s}, tabPage(2),
                 {w(to::text(u"TxtDrawnBank"_s), c(0)), w(to::text(u"TxtDrawnBankUCode"_s), c(1)),
                  w(to::text(u"BnkDrawnBankId"_s), src::valueOf(c(2))), step::close(),
                  step::focus(u"TxtDrawnBank"_s), step::send(u"{Enter}"_s)});

    // BnkBankCtrlId carries two values, cell 4 as its text and cell 5 as its tag. Cell 3 goes to
    // txtBankNaCCode, not to a bank id as on the voucher form.
    t.add(u"FAgeIng"_s, {u"txtBank"_s},
          {w(to::text(u"txtBank"_s), c(0)), w(to::text(u"txtBankUCode"_s), c(1)),
           w(to::text(u"BnkBankGrpId"_s), c(2)), w(to::text(u"BnkBankCtrlId"_s), c(4)),
           w(to::tag(u"BnkBankCtrlId"_s), c(5)),
           w(to::text(u"txtBankNaCCode"_s), src::valueOf(c(3)))});
    t.add(u"FBankReconcile"_s, {u"txtBank"_s},
          {w(to::text(u"txtBank"_s), c(0)), w(to::text(u"BnkBankGrpId"_s), c(2)),
           w(to::text(u"BnkBankCtrlId"_s), c(4)), w(to::text(u"BankNaCCode"_s), src::valueOf(c(3))),
           step::close(), step::focus(u"DtpDate"_s)});
}

void calendarRows(ReturnTable &t) {
    // Where the calendar's key is also the name of the date box, the name is given once. Windows
    // with a single date box take the date under any key, and the others below map a key to a
    // differently named box, such as BtnHDate to txtDate.
    sameNamedDateRows(t, {u"FTran"_s}, {u"dtpTransDate"_s, u"DtpChqDate"_s});
    t.addAnyKey(u"FPettyCash"_s, {dateInto(u"DtpPDate"_s)});
    t.addAnyKey(u"FAllocation"_s, {dateInto(u"dtpDate"_s)});
    sameNamedDateRows(t, {u"FBankReconcile"_s}, {u"DtpDate"_s});
    sameNamedDateRows(t, {u"FAgeIng"_s},
                      {u"DtpDate"_s, u"DtpDatePay"_s, u"dtpChkDate"_s, u"dtpNCDate"_s});
    sameNamedDateRows(t, {u"FChequePayinslip"_s},
                      {u"txtDateFrom"_s, u"txtDateTo"_s, u"txtDateBanked"_s});
    for (const QString &f : {u"FWriteOff"_s, u"FWriteOffSupp"_s}) {
        dateRows(t, {f}, {{u"Date"_s, u"txtDate"_s}});
        // Set per window after its date row, so that a TAB follows the picked date.
        t.setClosing(f, {step::send(u"{TAB}"_s)});
    }
    dateRows(t, {u"FCustCard"_s}, {{u"BtnHDate"_s, u"txtDate"_s}});
}

} // namespace

// Petty cash: the box, account and tax lists of the voucher window, and the box, account and user
// lists of the box setup.
void pettyCashRows(ReturnTable &t) {
    auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };
    const QString voucher = u"FPettyCash"_s;
    const QString grid = u"GrdTrans"_s;
    t.add(voucher, {u"txtPID"_s},
          {w(to::text(u"txtPID"_s), c(0)), w(to::tag(u"txtPID"_s), src::key()), step::close()});
    // Columns of the grid: code 0, name 1, net 3, tax 4, gross 5; from the last: the account,
    // the rate, the group.
    t.add(voucher, {u"AccountItem"_s},
          {w(to::cell(grid, 1), c(0)), w(to::cell(grid, 0), c(1)),
           w(to::cell(grid, 3), src::literal(u"0.00"_s)),
           w(to::cell(grid, 4), src::literal(u"1"_s)),
           w(to::cell(grid, 5), src::literal(u"0.00"_s)),
           w(to::cellFromLast(grid, 1), src::literal(u"0"_s)), w(to::cellFromLast(grid, 2), c(2)),
           w(to::cellFromLast(grid, 0), src::key()), w(to::text(u"txtGrid"_s), c(0)), step::close(),
           step::focus(u"txtGrid"_s), step::send(u"{Enter}"_s)});
    // The tax code from cell 3 goes into both the editor and column 4, and the rate from cell 1
    // into the hidden rate column. taxPicked runs last because by then the code and the rate are
    // in the grid.
    t.add(voucher, {u"SelectTax"_s},
          {w(to::text(u"txtGrid"_s), c(3)), w(to::cell(grid, 4), c(3)),
           w(to::cellFromLast(grid, 1), c(1)), step::close(), step::run(u"taxPicked"_s)});

    const QString setup = u"FPettycashsetup"_s;
    // The key is stored in TxtPID and also passed as the argument of SelectDetails, which runs
    // after the list has closed.
    t.add(setup, {u"TxtPettycash"_s},
          {w(to::text(u"TxtPettycash"_s), c(0)), w(to::text(u"TxtPID"_s), src::key()),
           step::close(), step::run(u"SelectDetails"_s, {src::key()})});
    // The account's key is in the tag before ShowBalance runs, and the focus moves to TxtPLimit
    // only after that.
    t.add(setup, {u"TxtNACCODE"_s},
          {w(to::text(u"TxtNACCODE"_s), c(0)), w(to::tag(u"TxtNACCODE"_s), src::key()),
           step::close(), step::run(u"ShowBalance"_s), step::focus(u"TxtPLimit"_s)});
    t.add(setup, {u"TxtUID"_s},
          {w(to::text(u"TxtUID"_s), c(0)), w(to::tag(u"TxtUID"_s), src::key()), step::close(),
           step::focus(u"ComBlocked"_s)});
}

// The receipts and payments window's party picks: the chosen row's user code, name and party
// code (its last column) into the side's boxes.
void partyPickRows(ReturnTable &t) {
    const auto c = [](int i) { return src::cell(i); };
    // One loop serves both sides, since only the box names differ. For SelectSupp, cell 1 goes to
    // txtAcCodePay, cell 0 to txtNamePay and the row's key to txtCustIDPay, and the focus then
    // moves to txtAmountPay. The loop variable key is the popup's key, while src::key() is the key
    // of the chosen row.
    for (const auto &[key, code, name, id, amount] :
         {std::tuple{u"SelectCust"_s, u"txtAcCode"_s, u"TxtName"_s, u"txtCustID"_s, u"txtAmount"_s},
          std::tuple{u"SelectSupp"_s, u"txtAcCodePay"_s, u"txtNamePay"_s, u"txtCustIDPay"_s,
                     u"txtAmountPay"_s}})
        t.add(u"FAgeIng"_s, {key},
              {step::write(to::text(code), c(1)), step::write(to::text(name), c(0)),
               step::write(to::text(id), src::key()), step::close(), step::focus(amount)});
}

// The corrections: the allocation's party, Delete Transaction's voucher type, and the write-off
// window's customers and account.
void correctionRows(ReturnTable &t) {
    auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };
    t.addAnyKey(u"FAllocation"_s,
                {w(to::text(u"txtAcCode"_s), c(1)), w(to::text(u"txtName"_s), c(0)),
                 w(to::text(u"txtID"_s), src::key()), step::close(), step::focus(u"flxadv"_s)});
    t.add(u"FDelete"_s, {u"SelectVType"_s},
          {w(to::text(u"txtType"_s), c(0)), w(to::tag(u"txtType"_s), c(1)), step::close(),
           step::send(u"{TAB}"_s)});
    // The code boxes are listed in full because their spelling differs, txtUcodeFrom against
    // txtUCodeTo, and could not be built from a suffix. The tag of the name box keeps cell 2
    // beside the visible name.
    for (const auto &[key, name, code] :
         {std::tuple{u"Cust1"_s, u"txtNameFrom"_s, u"txtUcodeFrom"_s},
          std::tuple{u"Cust2"_s, u"txtNameTo"_s, u"txtUCodeTo"_s}})
        t.add(u"FWriteOff"_s, {key},
              {w(to::text(name), c(0)), w(to::tag(name), c(2)), w(to::text(code), c(1)),
               step::close(), step::send(u"{TAB}"_s)});
    t.add(u"FWriteOff"_s, {u"AccountName"_s},
          {w(to::text(u"txtGLCode"_s), c(0)), w(to::tag(u"txtGLCode"_s), c(3)), step::close(),
           step::send(u"{TAB}"_s)});
}

// Card payments: the card dialog's processor, party and card type picks, and the processor
// window's processor, account and card type picks.
void cardPickRows(ReturnTable &t) {
    auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };
    const QString dialog = u"FCustCard"_s;
    t.add(dialog, {u"CreditNo"_s},
          {w(to::text(u"txtCardName"_s), c(0)), w(to::text(u"txtCardNo"_s), c(1)), step::close(),
           step::focus(u"txtDate"_s)});
    t.add(dialog, {u"CustNo"_s},
          {w(to::text(u"txtCustomer"_s), c(0)), w(to::text(u"txtPRTYCODE"_s), src::key()),
           step::close(), step::focus(u"BtnH2CardId"_s)});
    t.add(dialog, {u"CardType"_s},
          {w(to::text(u"txtCardType"_s), c(0)), w(to::text(u"txtCardId"_s), c(1)),
           w(to::text(u"txtPosting"_s), c(2)), step::close(), step::focus(u"txtCardNumber"_s)});

    const QString processor = u"FCreditCard"_s;
    // txtPdId_Enter runs after the box has been filled, as if the user had typed the id and
    // pressed Enter.
    t.add(processor, {u"PdId"_s},
          {w(to::text(u"txtPdId"_s), c(0)), step::close(), step::run(u"txtPdId_Enter"_s)});
    t.add(processor, {u"AccountName1"_s},
          {w(to::text(u"txtNaccodeAc"_s), c(1)), w(to::text(u"txtCCAccount"_s), c(0)),
           step::close()});
    t.add(processor, {u"AccountName2"_s},
          {w(to::text(u"txtNacCodeCom"_s), c(1)), w(to::text(u"txtCommission"_s), c(0)),
           step::close()});
    // The card type goes into the editor and column 0, and its second cell into column 6 of the
    // same grid row. The Enter at the end then continues from the editor.
    t.add(processor, {u"CardID"_s},
          {w(to::text(u"txtGrdCard"_s), c(0)), w(to::cell(u"GrdCard"_s, 0), c(0)),
           w(to::cell(u"GrdCard"_s, 6), c(1)), step::close(), step::focus(u"txtGrdCard"_s),
           step::send(u"{Enter}"_s)});
}

// The bank desk's picks: the bank window's boxes and grid editors, the pay-in slip's bank.
void bankDeskRows(ReturnTable &t) {
    auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };
    const QString bank = u"FBank"_s;
    // The four keys are the names of the boxes themselves, so keyBox() lets one row write cell 1
    // into whichever box opened the list.
    t.add(bank, {u"txtBankUCodeRec"_s, u"txtBankUCodePay"_s, u"txtCIDRec"_s, u"txtCIDPay"_s},
          {w(to::keyBox(), c(1)), step::close()});
    // The boxes and grids of the two sides differ by suffix only, but the popup keys do not:
    // receipts use AccountRec and TaxRec, payments plain Account and Tax. So the keys are spelled
    // out while txtGridRec and GrdTransRec are put together from the suffix.
    for (const auto &[suffix, account, centre, tax] :
         {std::tuple{u"Rec"_s, u"AccountRec"_s, u"SelectProCentreRec"_s, u"TaxRec"_s},
          std::tuple{u"Pay"_s, u"Account"_s, u"SelectProCentre"_s, u"Tax"_s}}) {
        const QString editor = u"txtGrid"_s + suffix;
        const QString grid = u"GrdTrans"_s + suffix;
        t.add(bank, {account, centre},
              {w(to::text(editor), c(1)), step::close(), step::enterIn(editor)});
        // The tax code, its VAT account and that account's group go behind the headed columns.
        t.add(bank, {tax},
              {w(to::text(editor), c(1)), w(to::cellFromLast(grid, -2), src::key()),
               w(to::cellFromLast(grid, -3), c(3)), w(to::cellFromLast(grid, -4), c(2)),
               step::close(), step::enterIn(editor)});
    }
    t.add(u"FChequePayinslip"_s, {u"Bank"_s},
          {w(to::text(u"txtBankName"_s), c(0)), w(to::text(u"txtBankCode"_s), c(1)),
           w(to::text(u"txtBankCtrlCode"_s), c(2)), step::close(), step::focus(u"txtDateFrom"_s)});
}

void registerReturnRows() {
    pettyCashRows(firstReturnTable());
    partyPickRows(firstReturnTable());
    correctionRows(firstReturnTable());
    cardPickRows(firstReturnTable());
    bankDeskRows(firstReturnTable());
    subListRows(subListReturnTable());
    // The same window may have rows in several tables. FTran has its picks in the sub-list table,
    // its dates in the month view table and its amount in the calculator table.
    calendarRows(monthViewReturnTable());
    calculatorReturnTable().add(u"FTran"_s, {u"txtAmount"_s},
                                {step::write(to::text(u"txtAmount"_s), src::popupValue())});
}

} // namespace tarvik::accounts::cashbank::forms
