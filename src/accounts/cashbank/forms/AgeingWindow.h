#pragma once

#include "accounts/cashbank/AgeingVoucher.h"
#include "core/grid/STDGRID.h"
#include "lookup/LookupQuery.h"

#include <QString>
#include <functional>

namespace tarvik::accounts::cashbank::forms {

// The receipts and payments window without widgets: its two sides (tab 0 receipts, tab 1
// payments) as texts, the payment-method options, the bank details, the two open-item grids on
// the grid controller, and the commands, each returning the control that takes the focus ("" to
// leave it, "close" to close the window). FAgeIng shows it; a test drives it alone. Messages
// and questions go through platform::Messages.
//
//     AgeingWindow w;
//     w.Form_Load("Customer");
//     w.openFromExplorer();                  // receipts tab, Bank chosen
//     w.setText(w.txtAcCode, "100");         // the party by its user code
//     w.GrdTrans ... column 6 ...            // allocate
//     w.CmdSave_Click();
//
// The window keeps txtVrType on the chosen option: activation, tabs and options all set the
// type of the option for the open side.
class AgeingWindow {
public:
    static constexpr int BalanceCol = 5;
    static constexpr int AllocCol = 6;
    static constexpr int ColumnCount = 10;
    static constexpr int GridRows = 15;

    AgeingWindow();

    // ---- The boxes ----
    QString txtVrType;
    QString txtFind = QStringLiteral("F");
    QString txtFlag;
    int sTab = 0;
    QString receiptCaption = QStringLiteral("Cash Receipts");
    QString paymentCaption = QStringLiteral("Cash Payments");
    QString acCodeCaption = QStringLiteral("A/c Code");
    QString lblName = QStringLiteral("Customer/Supplier Receipts & Payments");
    bool OptCash = false;
    bool OptBank = false;
    bool OptCredit = false;
    bool FrameBankVisible = false;
    bool frmCreditCardVisible = false;
    bool fraNotChequeVisible = false;
    // Receipt side.
    QString txtVouNo, DtpDate, txtAcCode, TxtName, txtCustID, txtRef, txtCurrency, txtAmount,
        txtBillsTotal, labCustBalance;
    // Payment side.
    QString txtVNoPay, DtpDatePay, txtAcCodePay, txtNamePay, txtCustIDPay, txtRefPay,
        txtCurrencyPay, txtAmountPay, txtGtPay, labCustBalancePay;
    // Bank details.
    int cmbPAYMTH = 0; // Cheque
    QString txtBank, txtBankUCode, txtBankNaCCode, BnkBankGrpId, BnkBankCtrlId, BnkBankCtrlIdTag,
        txtChqNo, dtpChkDate, txtDrnBank, txtNCRef, dtpNCDate;
    QString accountKind; // the main window's AccountKindPanel
    bool windowClear = true;

    core::STDGRID GrdTrans;
    core::STDGRID GrdPay;

    // ---- Plug-in points of the recall, the delete and the card dialog ----
    std::function<QString(AgeingWindow &, int vrtype)> recall; // ZoomingAgeing, Enter in a number
    std::function<QString(AgeingWindow &)> deleteVoucher;      // CmdDelete
    std::function<void(AgeingWindow &)> cardDialog;            // BtnCreditCard
    std::function<bool()> cardPending;                         // ClassCredit.ColNo not empty
    std::function<void()> cardSaved; // a card voucher was saved: its pending entry goes

    // ---- Opening ----
    void Form_Load(const QString &accountKindPanel);
    // The account explorer's button: receipts for customers, payments for suppliers, Bank.
    QString openFromExplorer();
    // The folder's documents button: a receipt from its customer or a payment to a supplier.
    QString openForFolder(bool receipt, const QString &folderNo, const QString &userCode,
                          const QString &name, const QString &prtycode);
    // The window became active.
    void Form_Activate();

    // ---- Commands ----
    QString OptCash_Click();
    QString OptBank_Click();
    QString OptCredit_Click();
    QString sTab_Click(int tab);
    void cmbPAYMTH_Click(int index);
    // Any change of the type: the side is prepared and its grid filled.
    void setVrType(const QString &type);
    void PrepareVoucherSide();
    void FillReceiptGrid();
    void FillPaymentGrid();
    void ClearVoucherFields();
    void CalculateBillsTotal();
    void CalculatePaymentTotal();
    // The party's user code typed (either side): the party looked up, the grid refilled.
    void partyCodeChanged(AgeingSide side, const QString &userCode);
    void partyIdChanged(AgeingSide side);
    // The party pick list of a side (statement, heading, return key).
    struct PickList {
        lookup::LookupQuery query;
        QString heading;
        QString returnKey;
    };
    PickList partyPickList(AgeingSide side);
    static lookup::LookupQuery bankPickQuery();
    static QString bankPickHeading();
    // After the bank pick: a bank payment uses the cheques-paid account.
    void bankPicked();
    void bankCodeChanged();
    QString BtnCreditCard_Click();
    QString CmdSave_Click();
    QString CmdDelete_Click();
    QString cmdCancel_Click();
    QString ZoomingAgeing(int vrType);
    // Set by a save for a folder: the folder window shows the folder again (reference).
    QString folderToReload;

    // The voucher the side of txtVrType holds.
    AgeingVoucher voucher() const;
    AgeingSide side() const { return sTab == 1 ? AgeingSide::Payment : AgeingSide::Receipt; }
    PayMethod method() const;
    core::STDGRID &grid(AgeingSide s) { return s == AgeingSide::Receipt ? GrdTrans : GrdPay; }
    QString folderNo() const;

    static QString receiptHeading();
    static QString paymentHeading();

    // ---- Recall and delete of a stored voucher (the default recall and deleteVoucher) ----
    // Enter in txtVouNo / txtVNoPay: the side's voucher of txtVrType and the number shown.
    QString recallReceipt();
    QString recallPayment();
    // The recalled bank voucher's register row into the bank boxes, its method restored.
    void ShowChequeDetails();
    // CmdDelete: rights, "Are you sure to Delete ?", the full reversal of the recalled voucher.
    QString deleteRecalled();

private:
    QString recallSide(AgeingSide s);
    void setupGrid(core::STDGRID &g, AgeingSide s);
    void layOut(core::STDGRID &g, AgeingSide s);
    void fillGrid(AgeingSide s);
    QString showCounter(AgeingSide s);
    QString saveChecks();
};

} // namespace tarvik::accounts::cashbank::forms
