#pragma once

#include "accounts/cashbank/AccountCandidates.h"
#include "accounts/cashbank/CashVoucher.h"
#include "core/grid/STDGRID.h"

#include <QString>
#include <memory>
#include <vector>

namespace tarvik::accounts::cashbank::forms {

class BankTab;
class JournalTab;

// The voucher window without widgets: its boxes as texts, the cash grid on the grid controller,
// the in-form candidate list, and the commands, each returning where the focus goes. FTran shows
// it; a test drives it alone. Messages and questions go through platform::Messages.
//
//     TranWindow w;
//     w.Form_Load("Customer", "Transaction");     // panels 4 and 5 as the window opens
//     w.functionKey(Qt::Key_F6);                  // a cash receipt with the next NRECTNO shown
//     ... grid input through w.GrdTrans ...
//     w.BtnSave_Click();
class TranWindow {
public:
    // Where the focus goes after a command.
    enum class Focus {
        Unchanged,
        Number,
        Date,
        Reference,
        Currency,
        Grid,
        JournalGrid,
        Close,
        BankBox // the bank tab's focusBox
    };

    // Grid columns.
    enum Column {
        CodeCol = 0,
        NameCol = 1,
        NarrCol = 2,
        TaxCol = 3,
        AmountCol = 4,
        Cost1Col = 5,
        Cost2Col = 6,
        GroupCol = 7,
        NacCol = 8,
        OwnCol = 9,
        KindCol = 11,
        ColumnCount = 12
    };
    static constexpr int GridRows = 16; // heading and 15 data rows

    TranWindow();
    ~TranWindow();

    // ---- The frame's boxes ----
    QString mVrType;
    QString txtFind = QStringLiteral("False");
    QString txtRecVouNo;
    QString dtpTransDate;
    QString txtRefNo;
    QString txtCurrency;
    QString lblName;
    QString lblHelp;
    QString lblTotal = QStringLiteral("0");
    QString lblDrTotal = QStringLiteral("0");
    QString lblCrTotal = QStringLiteral("0");
    bool chkSavePrint = false;
    bool FreshVoucher = true;
    bool EnterMovesOn = true;
    // The recalled voucher belongs to the receipts and payments window: shown, never saved.
    bool readOnly = false;
    int tabPage = -1; // the frame shown: 0 cash, 1 journal, 2 bank; -1 none
    // The number the shown voucher was recalled under (0: none): its save replaces that voucher
    // even when the number box was typed over since.
    qint64 recalledNo = 0;
    QString accountKind;      // status-bar panel 4 as read when the window opened
    QString transactionPanel; // panel 5

    core::STDGRID GrdTrans;
    core::STDGRID GrdJrnl;

    // The journal tab over GrdJrnl.
    JournalTab &journal() { return *journal_; }
    // The bank tab (types 3 and 4).
    BankTab &bank() { return *bank_; }
    // The number the last save wrote (0: none yet).
    qint64 savedNo = 0;

    // The in-form candidate list of the code column; its current row is the last one.
    std::vector<AccountCandidate> candidates;
    bool candidatesShown = false;

    // ---- Commands ----
    void Form_Load(const QString &accountKindPanel, const QString &transactionPanelText);
    void SetFormDetailTran();
    void ClearGrid();
    // F5 payment, F6 receipt, F7 journal.
    Focus functionKey(int key);
    Focus BtnSave_Click();
    // Posts the grid as a voucher of mVrType: replaced under its number when recalled (txtFind
    // "True"), else numbered from its counter. A refusal of the database is shown; true when
    // the voucher was written.
    bool postCash();
    Focus BtnCancel_Click();
    // Deletes the recalled voucher (types 1 to 5) after the rights and "Are you sure to Delete";
    // the window closes when it is gone.
    Focus BtnDelete_Click();
    // Enter in the number box: recalls the voucher of that number.
    Focus numberEnter();
    Focus DisplayDetails(qint64 voucherNo, int vrType);
    // The date box is left: false (a message shown) keeps the focus there.
    bool dateLeft();
    Focus currencyEnter();
    // The test button: the words of 1210.25 in a box.
    void Command1_Click();
    // The receipt of the voucher just saved, when Save/Print is ticked; a failed print is shown.
    void printSaved();

    int vrType() const { return mVrType.toInt(); }
    bool isCash() const { return vrType() == CashReceipt || vrType() == CashPayment; }
    // The grid's rows as plain values, heading left out.
    std::vector<CashRow> rows() const;
    CashVoucherEntry entry() const;
    // The pick list of the current cell, when its column has one.
    std::optional<CashPickList> pickList() const;

    static QString receiptHeading();
    static QString paymentHeading();
    static QString journalHeading();

private:
    void setupCashGrid();
    void fillCandidates(const QString &typed);
    void takeCandidate();
    void refreshTotal();
    QString counter() const;
    void showNextNumber();

    std::unique_ptr<JournalTab> journal_;
    std::unique_ptr<BankTab> bank_;
};

} // namespace tarvik::accounts::cashbank::forms
