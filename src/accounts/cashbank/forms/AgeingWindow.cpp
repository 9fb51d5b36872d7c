/*
 * Runs the receipts and payments window as plain state, without widgets. txtVrType steers it:
 * setVrType stores a new type, prepares the matching side and fills that side's grid with the
 * party's open items. Typing in the allocation column caps the amount and refreshes the side's
 * total, and CmdSave_Click passes the checks before voucher() gathers the boxes for posting.
 * txtFind tells a new voucher ("F") from a recalled one ("T"), and windowClear tells
 * cmdCancel_Click whether to clear or to ask about closing. Since many methods read the type, the
 * tab and the option flags, these must be set before the call that uses them.
 */
#include "accounts/cashbank/forms/AgeingWindow.h"

#include "accounts/cashbank/AgeingRecall.h"
#include "accounts/cashbank/ChequeRegister.h"
#include "accounts/cashbank/VoucherReversal.h"

#include "core/lookups/CodeLookups.h"
#include "core/posting/Balances.h"
#include "core/posting/NumberSeries.h"
#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <algorithm>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Messages;
using platform::Money;
using namespace Qt::Literals::StringLiterals;

namespace {

// Adds three columns without heading text. The headings above the grids have seven columns (0 to
// 6), so these separators bring the total to ColumnCount = 10, and columns 7 to 9 carry the item's
// year, type and transaction id.
const QString ageingKeyColumns = u"|||"_s;
const QString closeFocus = u"close"_s;

Answer askAgeing(const QString &text, Icon icon) {
    return Messages::show(text, core::programTitle(), Buttons::YesNo, icon);
}

void tellAgeing(const QString &text, Icon icon = Icon::None) {
    Messages::show(text, core::programTitle(), Buttons::Ok, icon);
}

} // namespace

QString AgeingWindow::receiptHeading() {
    return u"<Inv.No         |<Inv.Date                      |<Ord.No          |>Ref               "
           "|>Net Amount                        |>Balance                         |>Receipts     "
           "                 "_s;
}

QString AgeingWindow::paymentHeading() {
    return u"<Inv.No           |<Inv.Date                     |<Ord.No          |>Ref              "
           " |>Net Amount                       |>Balance                        |>Payments     "
           "                "_s;
}

// Both default hooks work on the window they are given, not on a captured one, and can be replaced
// by the caller. The recall compares an optional side with Payment, so a type without a side would
// go to the receipt branch; ZoomingAgeing turns such types away first.
AgeingWindow::AgeingWindow() {
    setupGrid(GrdTrans, AgeingSide::Receipt);
    setupGrid(GrdPay, AgeingSide::Payment);
    // Stored vouchers are recalled and deleted by their side.
    recall = [](AgeingWindow &w, int vrtype) {
        return sideOfType(vrtype) == AgeingSide::Payment ? w.recallPayment() : w.recallReceipt();
    };
    deleteVoucher = [](AgeingWindow &w) { return w.deleteRecalled(); };
}

// The handlers below capture this window and the grid by reference, so they hold only while the
// window stays at the address where it was built. A copied handler would still work on the
// original window.
void AgeingWindow::setupGrid(core::STDGRID &g, AgeingSide s) {
    g.TheFormatString =
        (s == AgeingSide::Receipt ? receiptHeading() : paymentHeading()) + ageingKeyColumns;
    // Fifteen item rows plus row 0 for the headings, 16 in all. This is why the loops over the
    // grid start at row 1.
    g.InitialRows = GridRows + 1;
    // Only the allocation column takes input; the item's year and type stay as the fill wrote.
    g.SetObjToArray({u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"T"_s});
    g.SetMoveCols({AllocCol, -1});
    g.ForceNewRow = false;
    g.AllowDeleteRow = false;
    g.ArrowRule = core::STDGRID::Arrows::Adjacent;
    g.FirstColumn = AllocCol;
    g.setLastColumn(AllocCol);
    g.TheIDRow = 1;
    g.TheSLNORow = -1;
    core::GridColumn &col = g.column(AllocCol);
    col.keyFilter = core::GridKeyFilter::Numeric;
    col.commitEachKeystroke = false;
    // A row without an open item takes nothing.
    col.readOnlyWhen = [&g](int row) { return g.Grd(row, 1).isEmpty(); };
    g.WhenEditing = [this, &g, s](core::GridEditor, int row, int c) {
        // With a balance of 120.00, typing 150 writes 120.00 into the cell and typing 80 writes
        // 80.00. Zero or a negative amount is not written here.
        const Money typed = cellAmount(g.editor().text);
        // The cell takes no more than the balance the row shows.
        if (c == AllocCol && typed > Money() && !g.Grd(row, 1).isEmpty())
            g.setGrd(row, c, std::min(typed, cellAmount(g.Grd(row, BalanceCol))).toString(2));
        // The total follows each edit rather than waiting for the cell to be left. Either routine
        // returns at once when txtVrType belongs to the other side.
        s == AgeingSide::Receipt ? CalculateBillsTotal() : CalculatePaymentTotal();
    };
    // What the editor held is already in the cell, or was refused (0 or less leaves the cell).
    g.BeforeFinish = [&g](core::GridEditor, int row, int c, QVariant &value, bool &) {
        // Hands the capped cell value back to the grid. Without it the raw text of the editor, say
        // 150 against a balance of 120.00, could replace the capped amount.
        value = g.Grd(row, c);
    };
    g.WhenFinish = [this, s](core::GridEditor, int, int, bool &) {
        s == AgeingSide::Receipt ? CalculateBillsTotal() : CalculatePaymentTotal();
    };
}

// Leaves the grid empty under the side's headings. Rows must be written after this call, because
// Clear discards what the grid held.
void AgeingWindow::layOut(core::STDGRID &g, AgeingSide s) {
    g.TheFormatString =
        (s == AgeingSide::Receipt ? receiptHeading() : paymentHeading()) + ageingKeyColumns;
    g.Clear();
    g.DoFString();
    g.HideAll();
    g.GoRow(1);
}

// The three option handlers each set one flag and clear the other two, so the order of the tests
// matters only if flags are set from outside. None means that no option has been chosen yet.
PayMethod AgeingWindow::method() const {
    return OptCredit ? PayMethod::Card
           : OptBank ? PayMethod::Bank
           : OptCash ? PayMethod::Cash
                     : PayMethod::None;
}

// The flag is the word "Folder" followed by the number, so cutting six characters turns
// "Folder123" into "123". Without that prefix the result is empty, and the open items are then
// asked for with an empty folder number.
QString AgeingWindow::folderNo() const {
    return txtFlag.startsWith(u"Folder"_s) ? txtFlag.mid(6) : QString();
}

// ---- Opening ----

void AgeingWindow::Form_Load(const QString &accountKindPanel) {
    accountKind = accountKindPanel;
    // Nothing has been entered yet, so a first cancel goes straight to the exit question.
    windowClear = true;
    cmbPAYMTH = 0;
    layOut(GrdTrans, AgeingSide::Receipt);
    layOut(GrdPay, AgeingSide::Payment);
}

// The tab is set before OptBank_Click because that handler derives the voucher type from side().
// Any account kind other than "Supplier" opens on the receipts tab.
QString AgeingWindow::openFromExplorer() {
    const bool supplier = accountKind == u"Supplier";
    sTab = supplier ? 1 : 0;
    lblName = supplier ? u"Supplier Receipts & Payments"_s : u"Customer Receipts & Payments"_s;
    acCodeCaption = supplier ? u"Supplier"_s : u"Customer"_s;
    return OptBank_Click();
}

// Account kind, tab and folder flag come before OptBank_Click, since the type, the captions and
// the fill it sets off depend on them. For a payment only the folder number is taken over; the
// user code, name and party code are used for receipts alone.
QString AgeingWindow::openForFolder(bool receipt, const QString &folder, const QString &userCode,
                                    const QString &name, const QString &prtycode) {
    accountKind = receipt ? u"Customer"_s : u"Supplier"_s;
    sTab = receipt ? 0 : 1;
    txtFlag = u"Folder"_s + folder;
    lblName = receipt ? u"Customer Receipts & Payments"_s : u"Supplier Receipts & Payments"_s;
    acCodeCaption = accountKind;
    const QString focus = OptBank_Click();
    // partyIdChanged fills the grid only while this is "F", so it has to be set before the party
    // is put in.
    txtFind = u"F"_s;
    if (receipt) {
        txtRef = folder;
        txtAcCode = userCode;
        TxtName = name;
        txtCustID = prtycode;
        // The party boxes were assigned directly, which fills nothing by itself. This call loads
        // the customer's open items for the folder.
        partyIdChanged(AgeingSide::Receipt);
    } else {
        txtRefPay = folder;
    }
    return focus;
}

void AgeingWindow::Form_Activate() {
    // With no option chosen the type falls back to Bank, though the option flags stay off. When
    // the type comes out unchanged setVrType returns early, so coming back to the window keeps
    // what was typed.
    const PayMethod m = method();
    setVrType(QString::number(typeOf(side(), m == PayMethod::None ? PayMethod::Bank : m)));
}

// ---- Options, tabs, type ----

QString AgeingWindow::showCounter(AgeingSide s) {
    // A type without a counter empties the number box, so no number of an earlier type stays on
    // show.
    const QString counter = counterOfType(txtVrType.toInt());
    const QString value = counter.isEmpty()
                              ? QString()
                              : QString::number(core::PeekNextNumber(
                                    rt().voConData, core::YearContext::fromRunTime(), counter));
    (s == AgeingSide::Receipt ? txtVouNo : txtVNoPay) = value;
    return s == AgeingSide::Receipt ? u"txtVouNo"_s : u"txtVNoPay"_s;
}

// The flags are set before the type, because setVrType leads to PrepareVoucherSide, which hides
// the bank frame when OptCash is on.
QString AgeingWindow::OptCash_Click() {
    OptCash = true;
    OptBank = OptCredit = false;
    setVrType(QString::number(typeOf(side(), PayMethod::Cash)));
    frmCreditCardVisible = FrameBankVisible = false;
    receiptCaption = tabCaption(AgeingSide::Receipt, PayMethod::Cash);
    paymentCaption = tabCaption(AgeingSide::Payment, PayMethod::Cash);
    // Called here as well because setVrType does nothing for an unchanged type. Clicking the
    // option again therefore still reads a current number.
    showCounter(side());
    return {};
}

// Both openers rely on this handler to choose the type, set the captions and return the first
// control to focus. They must have set sTab by then, since side() is read here.
QString AgeingWindow::OptBank_Click() {
    OptBank = true;
    OptCash = OptCredit = false;
    setVrType(QString::number(typeOf(side(), PayMethod::Bank)));
    frmCreditCardVisible = false;
    FrameBankVisible = true;
    receiptCaption = tabCaption(AgeingSide::Receipt, PayMethod::Bank);
    paymentCaption = tabCaption(AgeingSide::Payment, PayMethod::Bank);
    showCounter(side());
    return u"txtBank"_s;
}

QString AgeingWindow::OptCredit_Click() {
    OptCredit = true;
    OptCash = OptBank = false;
    FrameBankVisible = false;
    frmCreditCardVisible = true;
    receiptCaption = tabCaption(AgeingSide::Receipt, PayMethod::Card);
    paymentCaption = tabCaption(AgeingSide::Payment, PayMethod::Card);
    // Sets the type for the open side. Switching from bank to card on the same tab changes the
    // type and so also empties and refills the grid.
    setVrType(QString::number(typeOf(side(), PayMethod::Card)));
    showCounter(side());
    return {};
}

QString AgeingWindow::sTab_Click(int tab) {
    // Must run before the tab and type change: the boxes to clear are chosen from txtVrType, which
    // still names the side being left.
    ClearVoucherFields();
    sTab = tab;
    // Without a payment method there is no type to set, so the tab changes and the rest of the
    // side stays unprepared.
    const PayMethod m = method();
    if (m == PayMethod::None)
        return {};
    if (accountKind == u"Customer" || accountKind == u"Supplier")
        acCodeCaption = accountKind;
    setVrType(QString::number(typeOf(side(), m)));
    // setVrType prepares the side only if the type changed. Preparing it here covers the unchanged
    // case too, and in both cases the tab ends with an empty grid, since this call lays it out
    // after any fill.
    PrepareVoucherSide();
    return tab == 1 ? u"txtVNoPay"_s : u"txtVouNo"_s;
}

void AgeingWindow::cmbPAYMTH_Click(int index) {
    cmbPAYMTH = index;
    // Index 0 is the cheque, which has its own boxes. Any other index reveals the boxes for the
    // reference and date of the other methods.
    fraNotChequeVisible = index != 0;
}

// The early return keeps repeated calls with the same type from emptying a voucher in progress.
// For a new type the text is stored first because PrepareVoucherSide reads it, and the grid is
// chosen afterwards because that call may move sTab to the type's side.
void AgeingWindow::setVrType(const QString &type) {
    if (type == txtVrType)
        return;
    txtVrType = type;
    PrepareVoucherSide();
    if (sTab == 1)
        FillPaymentGrid();
    else
        FillReceiptGrid();
}

// Starts a new voucher on the side of the current type: "F" state, empty grid, next number and the
// working date. The party and amount boxes are left alone; ClearVoucherFields empties those.
void AgeingWindow::PrepareVoucherSide() {
    GrdTrans.HideAll();
    GrdPay.HideAll();
    if (OptCash)
        FrameBankVisible = false;
    const auto s = sideOfType(txtVrType.toInt());
    // A type of neither side stops here, before the state, grid, number or date is touched.
    if (!s)
        return;
    txtFind = u"F"_s;
    layOut(grid(*s), *s);
    showCounter(*s);
    // The type decides the tab, so side() and sideOfType(txtVrType) agree after this line.
    sTab = *s == AgeingSide::Payment ? 1 : 0;
    const QString date = platform::dates::toDisplay(rt().workingDate());
    (*s == AgeingSide::Receipt ? DtpDate : DtpDatePay) = date;
}

// Loads the open items of the party on one side as rows without an allocation. It replaces the
// grid's contents, so amounts already allocated there are lost.
void AgeingWindow::fillGrid(AgeingSide s) {
    const bool receipt = s == AgeingSide::Receipt;
    const QString &party = receipt ? txtCustID : txtCustIDPay;
    // The two sides differ when there is no party: a payment grid keeps its rows, while a receipt
    // grid goes on with an empty list and is cleared below.
    if (!receipt && party.isEmpty())
        return;
    core::STDGRID &g = grid(s);
    const PartyKind kind = partyKindOf(accountKind);
    // The code is read as an amount and its units are divided by the scale, which leaves the whole
    // number: "100" becomes 100 * Scale units and then 100 again.
    const qint64 code = cellAmount(party).units() / Money::Scale;
    const auto items = party.isEmpty() ? std::vector<AgeingGridRow>{}
                                       : openItems(rt().voConData, s, kind, code, folderNo());
    // Done before the test for items, so a party with nothing open does not show the rows of the
    // one before it.
    layOut(g, s);
    if (items.empty())
        return;
    const core::YearContext year = core::YearContext::fromRunTime();
    (receipt ? labCustBalance : labCustBalancePay) =
        balanceLabel(core::TotalDebit(rt().voConData, year, code, core::PartyLedger),
                     core::TotalCredit(rt().voConData, year, code, core::PartyLedger));
    int r = 1;
    for (const AgeingGridRow &i : items) {
        // The grid starts with 16 rows including the heading, so 15 items fit. The sixteenth
        // arrives with r = 16, which equals Rows(), and gets a row of its own.
        if (r >= g.Rows())
            g.AddOptional(r);
        // The order is the column order of the grid, and voucher() reads the cells back by the
        // same positions. Column 6 starts empty because nothing is allocated yet.
        const QString cells[ColumnCount] = {i.invNo,   i.invDate, i.ordNo,  i.ref,    i.net,
                                            i.balance, QString(), i.yearId, i.vrType, i.tranId};
        for (int c = 0; c < ColumnCount; ++c)
            g.setGrd(r, c, cells[c]);
        ++r;
    }
    g.GoRow(1);
}

void AgeingWindow::FillReceiptGrid() {
    fillGrid(AgeingSide::Receipt);
}

void AgeingWindow::FillPaymentGrid() {
    fillGrid(AgeingSide::Payment);
}

// The bank boxes listed first are shared by both sides and are cleared in either case. The side's
// own boxes follow txtVrType, and a type without a side falls into the payment branch.
void AgeingWindow::ClearVoucherFields() {
    labCustBalance.clear();
    labCustBalancePay.clear();
    dtpChkDate.clear();
    txtChqNo.clear();
    txtDrnBank.clear();
    txtBankNaCCode.clear();
    BnkBankCtrlId.clear();
    txtFind = u"F"_s;
    const auto s = sideOfType(txtVrType.toInt());
    if (s == AgeingSide::Receipt)
        for (QString *box : {&txtVouNo, &txtRef, &txtCurrency, &txtAcCode, &TxtName, &txtAmount,
                             &txtBillsTotal, &txtCustID})
            box->clear();
    else
        for (QString *box : {&txtVNoPay, &txtRefPay, &txtCurrencyPay, &txtCustIDPay, &txtNamePay,
                             &txtAmountPay, &txtGtPay, &txtAcCodePay})
            box->clear();
    // Puts the folder's number back as the receipt reference after the clearing, so the next
    // receipt for the folder keeps it. An empty flag gives an empty text.
    txtRef = txtFlag.mid(6);
}

void AgeingWindow::CalculateBillsTotal() {
    // Leaves txtBillsTotal alone while a payment type is active, which lets callers run both total
    // routines without testing the side.
    if (sideOfType(txtVrType.toInt()) != AgeingSide::Receipt)
        return;
    Money total;
    // Row 0 holds the headings. Allocations of 100.00 and 50.50 give "150.50".
    for (int r = 1; r < GrdTrans.Rows(); ++r)
        total += cellAmount(GrdTrans.Grd(r, AllocCol));
    txtBillsTotal = total.toString(2);
}

// The payment counterpart of CalculateBillsTotal: it sums GrdPay into txtGtPay, and only while the
// type is a payment.
void AgeingWindow::CalculatePaymentTotal() {
    if (sideOfType(txtVrType.toInt()) != AgeingSide::Payment)
        return;
    Money total;
    for (int r = 1; r < GrdPay.Rows(); ++r)
        total += cellAmount(GrdPay.Grd(r, AllocCol));
    txtGtPay = total.toString(2);
}

// ---- Party and bank ----

void AgeingWindow::partyCodeChanged(AgeingSide s, const QString &userCode) {
    const bool receipt = s == AgeingSide::Receipt;
    (receipt ? txtAcCode : txtAcCodePay) = userCode;
    QString &name = receipt ? TxtName : txtNamePay;
    // Limits the lookup to the window's kind of party. Any other account kind passes an empty
    // text.
    const QString kind = accountKind == u"Customer"   ? u"C"_s
                         : accountKind == u"Supplier" ? u"S"_s
                                                      : QString();
    // The lookup yields two results: the party's code as the return value and the name through the
    // callback. The code must be stored before partyIdChanged runs, because the fill reads it from
    // the box.
    const QString code = core::LookupParty(
        rt().voConData, rt().vbExtCustomer, u"PRTYUSRCODE"_s, userCode, {},
        core::LookupTarget::custom([&name](const QString &t) { name = t; }), kind);
    (receipt ? txtCustID : txtCustIDPay) = code;
    partyIdChanged(s);
}

void AgeingWindow::partyIdChanged(AgeingSide s) {
    // A recalled voucher is in state "T" and keeps the rows it was stored with; a fill would
    // replace them with the party's open items.
    if (txtFind == u"F")
        fillGrid(s);
}

// The account kind decides which parties are listed, and the side decides the return key. A
// payment to a customer thus lists customers but returns through "SelectSupp". The side's balance
// label is emptied at once, since it belongs to the party being replaced.
AgeingWindow::PickList AgeingWindow::partyPickList(AgeingSide s) {
    const bool receipt = s == AgeingSide::Receipt;
    (receipt ? labCustBalance : labCustBalancePay).clear();
    const bool suppliers = accountKind == u"Supplier";
    PickList p;
    p.query = lookup::LookupQuery(
        u"SELECT QEL0002.PRTYNAME, QEL0002.PRTYUSRCODE, QEL0011.ACGRPCODE, QEL0002.PRTYCODE FROM "
        "QEL0010 INNER JOIN (QEL0002 INNER JOIN QEL0011 ON QEL0002.NACCODE = QEL0011.NACCODE) ON "
        "QEL0010.ACGRPCODE = QEL0011.ACGRPCODE WHERE PRTYCUSTORSUPP = ? ORDER BY "
        "QEL0002.PRTYNAME"_s,
        {suppliers ? 1 : 0});
    p.heading = (suppliers ? u"<Supplier Name"_s : u"<Customer Name"_s) +
                u"                                                         |<Code          "
                "                     |"_s;
    p.returnKey = receipt ? u"SelectCust"_s : u"SelectSupp"_s;
    return p;
}

lookup::LookupQuery AgeingWindow::bankPickQuery() {
    return lookup::LookupQuery(
        u"SELECT QEL0011.NANAME,QEL0011.NACCUSRCODE,QEL0011.ACGRPCODE,QEL0011.NACCODE,"
        "QEL0020.BNKRECONSILACCODE,QEL0020.BNKREPAIDCCODE FROM QEL0011 INNER JOIN QEL0020 ON "
        "QEL0011.NACCODE = QEL0020.NACCODE"_s);
}

QString AgeingWindow::bankPickHeading() {
    return u"<Bank Name"_s + QString(70, u' ') + u"   |<Bank Code                   |"_s;
}

// Has to run after the pick has filled the tag, because it copies the tag's account over the
// control account. For other types the control account stays as picked.
void AgeingWindow::bankPicked() {
    if (txtVrType.toInt() == BankPayment)
        BnkBankCtrlId = BnkBankCtrlIdTag;
}

void AgeingWindow::bankCodeChanged() {
    const qint64 code = cellAmount(txtBankNaCCode).units() / Money::Scale;
    const auto r = rt().voConData.row(
        u"SELECT QEL0011.NACCODE, QEL0011.NACCUSRCODE, QEL0011.NANAME, QEL0011.ACGRPCODE, "
        "QEL0020.BNKRECONSILACCODE FROM QEL0011 INNER JOIN QEL0020 ON QEL0011.NACCODE = "
        "QEL0020.NACCODE WHERE QEL0011.NACCODE = ?"_s,
        {code});
    // An unknown code leaves the group, user code and name as they were.
    if (!r)
        return;
    BnkBankGrpId = r->text(u"ACGRPCODE"_s);
    txtBankUCode = r->text(u"NACCUSRCODE"_s);
    txtBank = r->text(u"NANAME"_s);
}

QString AgeingWindow::BtnCreditCard_Click() {
    // Does nothing unless the card option is on and a dialog has been plugged in.
    if (OptCredit && cardDialog)
        cardDialog(*this);
    return {};
}

// ---- Save ----

AgeingVoucher AgeingWindow::voucher() const {
    AgeingVoucher v;
    v.vrtype = txtVrType.toInt();
    v.method = method();
    v.kind = partyKindOf(accountKind);
    v.recalled = txtFind == u"T";
    v.folderNo = folderNo();
    // The type decides which set of boxes is read, and the open tab is only the fallback for a
    // type without a side.
    const bool receipt = sideOfType(v.vrtype).value_or(side()) == AgeingSide::Receipt;
    v.number = receipt ? txtVouNo : txtVNoPay;
    v.date = platform::dates::parseDisplay(receipt ? DtpDate : DtpDatePay);
    v.ref = receipt ? txtRef : txtRefPay;
    v.currency = receipt ? txtCurrency : txtCurrencyPay;
    v.accountCode = receipt ? txtAcCode : txtAcCodePay;
    v.name = receipt ? TxtName : txtNamePay;
    v.prtycode = receipt ? txtCustID : txtCustIDPay;
    v.amount = receipt ? txtAmount : txtAmountPay;
    v.billsTotal = receipt ? txtBillsTotal : txtGtPay;
    // The values are matched by position, so this order must follow the members of the bank
    // details structure. The compiler does not notice two swapped texts.
    v.bankDetails = {txtBank,  BnkBankCtrlId, BnkBankGrpId, txtBankNaCCode, cmbPAYMTH,
                     txtChqNo, dtpChkDate,    txtDrnBank,   txtNCRef,       dtpNCDate};
    const core::STDGRID &g = receipt ? GrdTrans : GrdPay;
    // Copies each row below the heading, blank ones included, with cells 0 to 9 in column order.
    for (int r = 1; r < g.Rows(); ++r)
        v.rows.push_back({g.Grd(r, 0), g.Grd(r, 1), g.Grd(r, 2), g.Grd(r, 3), g.Grd(r, 4),
                          g.Grd(r, 5), g.Grd(r, 6), g.Grd(r, 7), g.Grd(r, 8), g.Grd(r, 9)});
    return v;
}

// The checks before the first write, in order; the control that takes the focus, or "ok".
QString AgeingWindow::saveChecks() {
    const QString ok = u"ok"_s;
    if (accountKind == u"Customer" && !core::CheckUserRights(u"02.07.02"_s, 0))
        return {};
    if (accountKind == u"Supplier" && !core::CheckUserRights(u"03.06.02"_s, 0))
        return {};
    if (askAgeing(u"Do you want to save?"_s, Icon::Question) != Answer::Yes)
        return {};
    grid(side()).leaveCell(); // what is being typed belongs to the voucher
    // Only the routine for the current type's side recalculates. It has to happen before voucher()
    // below, which copies the total from its box.
    CalculateBillsTotal();
    CalculatePaymentTotal();
    // The ending of the tab's caption selects the date and allocation checks. If tabCaption gave a
    // text with another ending, these checks would be skipped and the later ones would still run.
    const QString caption = sTab == 1 ? paymentCaption : receiptCaption;
    const bool receiptTab = caption.endsWith(u"Receipts"_s);
    const bool paymentTab = caption.endsWith(u"Payments"_s);
    if (receiptTab || paymentTab) {
        const QString &date = receiptTab ? DtpDate : DtpDatePay;
        const QString box = receiptTab ? u"DtpDate"_s : u"DtpDatePay"_s;
        // Returns the name of the date box so that the focus goes to the rejected date.
        if (!core::IsValidDate(date) || !core::IsDateInFinancialYear(date))
            return box;
        const AgeingVoucher v = voucher();
        if (auto r = checkAllocationLimit(v)) {
            tellAgeing(r->message, Icon::Exclamation);
            return r->control;
        }
        // An amount not fully allocated is allowed, but only after the user agrees. Any answer
        // other than Yes ends the save without moving the focus.
        if (leavesUnallocated(v) &&
            askAgeing(unallocatedQuestion(receiptTab ? AgeingSide::Receipt : AgeingSide::Payment),
                      Icon::Exclamation) != Answer::Yes)
            return {};
    }
    const AgeingVoucher v = voucher();
    if (OptBank) {
        if (auto r = checkBankDetails(v)) {
            tellAgeing(r->message);
            // The control named by the refusal sits in a frame that may be hidden, so that frame
            // is shown before the focus is sent there.
            if (r->control == u"txtNCRef" || r->control == u"dtpNCDate")
                fraNotChequeVisible = true;
            else if (!r->control.isEmpty())
                FrameBankVisible = true;
            return r->control;
        }
    }
    if (auto r = checkVoucherBoxes(v)) {
        tellAgeing(r->refusal.message);
        // A refusal that names a counter also renews the voucher number on show.
        if (!r->counter.isEmpty())
            showCounter(v.side());
        return r->refusal.control;
    }
    const bool card = v.vrtype == CardReceipt || v.vrtype == CardPayment;
    // A missing cardPending hook counts as no card details, so a card voucher cannot pass without
    // one. After the dialog the save ends here, and the user has to start it again.
    if (card && OptCredit && !(cardPending && cardPending())) {
        tellAgeing(u"Please Enter the Credit Card Details"_s, Icon::Information);
        BtnCreditCard_Click();
        return {};
    }
    return ok;
}

QString AgeingWindow::CmdSave_Click() {
    // Emptied first, so a save stopped by the checks does not ask for the folder an earlier save
    // had set.
    folderToReload.clear();
    const QString checked = saveChecks();
    if (checked != u"ok")
        return checked;
    QString focus;
    if (sideOfType(txtVrType.toInt())) {
        try {
            // The voucher is gathered again here rather than handed over by the checks, so it
            // holds the state of the boxes at the moment of posting.
            const AgeingSaveResult saved = saveAgeingVoucher(
                rt().voConData, core::YearContext::fromRunTime(), voucher(), {rt().viUID});
            if (saved.posted) {
                const int type = txtVrType.toInt();
                if ((type == CardReceipt || type == CardPayment) && cardSaved)
                    cardSaved();
                tellAgeing(u"Added sucessfully!"_s, Icon::Information);
                // Makes cmdCancel_Click take its clearing branch. With the flag still true, a
                // successful save would end in the question about leaving the window.
                windowClear = false;
                focus = cmdCancel_Click();
            } else {
                tellAgeing(
                    u"Nothing was saved: this payment method has no posting for the voucher."_s,
                    Icon::Exclamation);
            }
        } catch (const platform::UserError &error) {
            // The boxes are not cleared on this path, so the user can correct the entry and save
            // again.
            tellAgeing(error.message(), Icon::Critical);
        }
    } else {
        tellAgeing(u"Nothing was saved: choose Cash, Bank or Credit Card first."_s,
                   Icon::Exclamation);
    }
    // Reached once the checks have passed, whether or not the posting succeeded. After a posted
    // save, ClearVoucherFields has already put the folder's number back into txtRef.
    if (!txtFlag.isEmpty())
        folderToReload = txtRef;
    return focus;
}

QString AgeingWindow::CmdDelete_Click() {
    return deleteVoucher ? deleteVoucher(*this) : QString();
}

// Works in two steps: the first call clears the voucher, and only a call on an already clear
// window asks whether to leave.
QString AgeingWindow::cmdCancel_Click() {
    if (!windowClear) {
        // Clearing comes before preparing, because PrepareVoucherSide writes the next number into
        // the box that the clearing empties.
        ClearVoucherFields();
        PrepareVoucherSide();
        layOut(GrdTrans, AgeingSide::Receipt);
        layOut(GrdPay, AgeingSide::Payment);
        windowClear = true;
        return sTab == 1 ? u"txtVNoPay"_s : u"txtVouNo"_s;
    }
    if (Messages::confirmDiscard(u"Are you sure you want to Exit this Form"_s, u"Morvane"_s,
                                 Icon::Question))
        return closeFocus;
    return {};
}

QString AgeingWindow::ZoomingAgeing(int vrType) {
    // Keeps out types without a side and types above BankPayment. The default recall uses vrType
    // only to pick the side; the voucher is then looked up by txtVrType and the number box, so
    // both must be filled beforehand.
    if (!sideOfType(vrType) || vrType > BankPayment)
        return {};
    return recall ? recall(*this, vrType) : QString();
}

// ---- Recall and delete of a stored voucher ----

QString AgeingWindow::recallReceipt() {
    return recallSide(AgeingSide::Receipt);
}

QString AgeingWindow::recallPayment() {
    return recallSide(AgeingSide::Payment);
}

// Replaces the side's boxes and grid with a stored voucher. If none is found it returns before the
// state turns to "T", so the window still counts as holding a new voucher.
QString AgeingWindow::recallSide(AgeingSide s) {
    const bool receipt = s == AgeingSide::Receipt;
    QString &numberBox = receipt ? txtVouNo : txtVNoPay;
    const int type = txtVrType.toInt();
    if (type == (receipt ? BankReceipt : BankPayment)) {
        // A copy is needed because numberBox refers to the box itself, and the two handlers below
        // clear it and then show the next free number in it.
        const QString number = numberBox;
        tellAgeing((receipt ? u"Bank Receipt No ["_s : u"Bank Payment No ["_s) + number + u"]"_s);
        // The bank option and the side's tab, as their handlers leave them: a fresh voucher.
        OptBank_Click();
        sTab_Click(receipt ? 0 : 1);
        numberBox = number;
    }
    const qint64 vrno = cellAmount(numberBox).units() / Money::Scale;
    const auto v =
        recallAgeing(rt().voConData, core::YearContext::fromRunTime(), s, txtVrType.toInt(), vrno);
    if (!v)
        return {};
    // Set before the party code is written, so a partyIdChanged that follows does not overwrite
    // the stored rows. The cleared flag below makes the next cancel empty the window.
    txtFind = u"T"_s;
    windowClear = false;
    numberBox = QString::number(v->vrno);
    // Assigned directly instead of through setVrType, which would prepare a new voucher and fill
    // the grid with open items.
    txtVrType = QString::number(v->vrtype);
    (receipt ? DtpDate : DtpDatePay) = platform::dates::toDisplay(v->date);
    (receipt ? txtRef : txtRefPay) = v->ref;
    (receipt ? txtCurrency : txtCurrencyPay) = v->currency;
    (receipt ? txtCustID : txtCustIDPay) = QString::number(v->prtycode);
    (receipt ? txtAcCode : txtAcCodePay) = v->userCode;
    (receipt ? TxtName : txtNamePay) = v->name;
    (receipt ? txtAmount : txtAmountPay) = (receipt ? v->credit : v->debit).toString(2);

    core::STDGRID &g = grid(s);
    layOut(g, s);
    int r = 1;
    for (const AgeingGridRow &i : v->rows) {
        if (r >= g.Rows())
            g.AddOptional(r);
        // Same column order as in fillGrid, but column 6 brings back the stored allocation.
        const QString cells[ColumnCount] = {i.invNo,   i.invDate, i.ordNo,  i.ref,    i.net,
                                            i.balance, i.alloc,   i.yearId, i.vrType, i.tranId};
        for (int c = 0; c < ColumnCount; ++c)
            g.setGrd(r, c, cells[c]);
        ++r;
    }
    g.GoRow(1);
    // Needs the rows in place, since the total is summed from the grid's cells.
    receipt ? CalculateBillsTotal() : CalculatePaymentTotal();
    if (OptBank)
        ShowChequeDetails();
    return receipt ? u"txtVouNo"_s : u"txtVNoPay"_s;
}

void AgeingWindow::ShowChequeDetails() {
    const int type = txtVrType.toInt();
    // A type that is neither bank receipt nor bank payment gives an empty text. The constant
    // reference keeps that temporary alive to the end of the method.
    const QString &number = type == BankReceipt   ? txtVouNo
                            : type == BankPayment ? txtVNoPay
                                                  : QString();
    const auto e =
        ChequeRegister::find(rt().voConData, type, cellAmount(number).units() / Money::Scale,
                             core::YearContext::fromRunTime().yearId);
    if (!e)
        return;
    txtBankNaCCode = QString::number(e->bnkcode);
    // Looks up the bank's name and codes from txtBankNaCCode, so it must follow the line that sets
    // that box.
    bankCodeChanged();
    BnkBankCtrlId = QString::number(e->bnkctrlcode);
    // The method the voucher was paid by, with its own boxes.
    const int method = std::clamp(e->paymth, 1, int(PaymentMethodCode::names().size())) - 1;
    // The register counts methods from 1 and the list from 0, so a stored 1 selects index 0. The
    // clamp lifts a stored 0 to 1 and brings a value past the last method down to it.
    cmbPAYMTH_Click(method);
    // An invalid stored date is shown as an empty text.
    const QString date = e->chqdate.isValid() ? platform::dates::toDisplay(e->chqdate) : QString();
    if (method + 1 == PaymentMethodCode::Cheque) {
        txtChqNo = e->chqno;
        dtpChkDate = date;
        txtDrnBank = e->bankname;
    } else {
        // The register keeps one bank name field for both cases: for a cheque it is the drawn
        // bank, for the other methods it fills the reference box.
        txtNCRef = e->bankname;
        dtpNCDate = date;
    }
}

QString AgeingWindow::deleteRecalled() {
    if (accountKind == u"Customer" && !core::CheckUserRights(u"02.07.01"_s, 0))
        return {};
    if (accountKind == u"Supplier" && !core::CheckUserRights(u"03.06.01"_s, 0))
        return {};
    if (Messages::yes(u"Are you sure to Delete ?"_s, u"Morvane"_s)) {
        const int type = txtVrType.toInt();
        const bool receipt = type == CashReceipt || type == BankReceipt;
        const bool bank = type == BankReceipt || type == BankPayment;
        const QString &number = receipt ? txtVouNo : txtVNoPay;
        // Only a recalled voucher ("T") with a number is reversed, and a bank type also needs a
        // bank on show. The upper limit is the one ZoomingAgeing applies, so types above
        // BankPayment are not reversed here either.
        const bool deletable = type >= CashReceipt && type <= BankPayment && txtFind == u"T" &&
                               !number.trimmed().isEmpty() && !(bank && txtBank.isEmpty());
        if (deletable) {
            try {
                VoucherReversal::reverse(rt().voConData, core::YearContext::fromRunTime(), type,
                                         cellAmount(number).units() / Money::Scale);
            } catch (const platform::UserError &error) {
                // Refused (a banked cheque) or failed: nothing changed, the voucher stays shown.
                tellAgeing(error.message(), Icon::Information);
                return {};
            }
        }
    }
    // Sends cmdCancel_Click into its clearing branch, so the window is emptied without the exit
    // question. This also happens when the user answered No.
    windowClear = false;
    return cmdCancel_Click();
}

} // namespace tarvik::accounts::cashbank::forms
