#pragma once

#include "accounts/cashbank/AccountCandidates.h"
#include "accounts/cashbank/JournalVoucher.h"
#include "accounts/cashbank/forms/TranWindow.h"

namespace tarvik::accounts::cashbank::forms {

// The journal tab of the voucher window without widgets: the debit and credit grid GrdJrnl on
// the grid controller, its candidate list, the balancing credit, the totals, the save and the
// recall. The window's boxes (number, date, reference, currency) stay TranWindow's.
//
//     TranWindow w;  w.Form_Load("Nominal", "Transaction");
//     w.GrdJrnl ... typed through the controller ...
//     w.BtnSave_Click();            // type 5: JournalValidation, then the save
class JournalTab {
public:
    enum Column {
        CodeCol = 0,
        NameCol = 1,
        NarrCol = 2,
        TaxCol = 3,
        DebitCol = 4,
        CreditCol = 5,
        Cost1Col = 6,
        Cost2Col = 7,
        GroupCol = 8,
        NacCol = 9,
        OwnCol = 10,
        KindCol = 11,
        ColumnCount = 12
    };

    explicit JournalTab(TranWindow &window);

    // The grid's rows as plain values, heading left out.
    std::vector<JournalRow> rows() const;
    JournalEntry entry() const;
    // lblDrTotal and lblCrTotal from the grid.
    void refreshTotals();
    // The pick list of the current cell: accounts in column 1, tax codes in column 3.
    std::optional<CashPickList> pickList() const;

    // The save of type 5: checks, then the post; where the focus goes.
    TranWindow::Focus save();
    // Posts the grid (replacing the recalled journal when txtFind is "True"); a refusal of the
    // database is shown. True when written.
    bool post();
    void ClearJourGrid();
    TranWindow::Focus DisplayJournalDetails(qint64 voucherNo);
    // Enter in the currency box: row 1, column 1 of the grid.
    TranWindow::Focus currencyEnter();

    std::vector<AccountCandidate> candidates;

private:
    void setupGrid();
    void fillCandidates(const QString &typed);
    void takeCandidate();
    void leftCell(int row, int col);

    TranWindow &w_;
};

} // namespace tarvik::accounts::cashbank::forms
