#pragma once

#include "accounts/cashbank/BankLineVoucher.h"
#include "core/grid/STDGRID.h"

#include <QString>
#include <optional>

namespace tarvik::accounts::cashbank::forms {

// The bank window ("Bank Tranaction") without widgets: one tab per document type, each with its
// bank and currency boxes, balances and line grid on the grid controller. FBank shows it; a test
// drives it alone. Messages go through platform::Messages.
//
//     BankWindow w;
//     w.DocType = 3; w.SetForm();
//     w.tab().txtBankUCode = "1200"; w.bankCodeChanged(); w.bankCodeLeft();
//     ... lines through w.tab().Grd ...
//     w.BtnSave_Click();
class BankWindow {
public:
    enum class Focus { Unchanged, BankCode, Grid, Close };

    enum Column {
        DateCol = 0,
        CodeCol = 1,
        NameCol = 2,
        NetCol = 3,
        VatCol = 4,
        VatAmtCol = 5,
        TotalCol = 6,
        ProfitCentreCol = 7,
        NetHCCol = 8,
        VatHCCol = 9,
        TotalHCCol = 10,
        VatGroupCol = 11,   // last - 4
        VatAccountCol = 12, // last - 3
        TaxNoCol = 13,      // last - 2
        GroupCol = 14,      // last - 1
        AccountCol = 15,    // last
        ColumnCount = 16
    };
    static constexpr int GridRows = 12; // heading and eleven line rows

    // The controls of one tab ("Rec" or "Pay").
    struct Tab {
        QString txtBankUCode;
        QString txtBankUCodeTag; // the bank's NACCODE
        QString lblBankName;
        QString lblBankNameTag; // its ACGRPCODE
        QString txtCID;
        QString txtCIDTag; // the currency's rate
        QString lblCurrencyName;
        bool currencyVisible = false;
        QString txtLastBal;
        QString txtCurBal;
        QString txtSumTotalHC;
        core::STDGRID Grd;
    };

    BankWindow();

    int DocType = BankReceipt;
    Tab Rec;
    Tab Pay;
    bool enterAsTab = true;

    bool isPayment() const { return DocType == BankPayment; }
    // The tab of DocType.
    Tab &tab() { return isPayment() ? Pay : Rec; }
    const Tab &tab() const { return isPayment() ? Pay : Rec; }

    // Empties the window for DocType and shows the currency controls by the settings row.
    void SetForm();
    // The bank-code box changed: name, group and code by the typed user code (bank accounts only).
    void bankCodeChanged();
    // The bank-code box is left: Last and Current Balance.
    void bankCodeLeft();
    // The currency box changed: its name and rate.
    void currencyChanged();
    // Recomputes the lines of DocType's grid and Total in HC, then Current Balance.
    void fnCalculateTotal();
    Focus BtnSave_Click();
    Focus BtnCancel_Click();

    std::vector<BankLine> lines() const;
    BankDocument document() const;

    struct PickList {
        QString sql;
        QString heading;
        QString key;
    };
    PickList bankList() const;
    PickList currencyList() const;
    // The list of the grid's current column (1 accounts, 4 tax codes, 7 profit centres).
    std::optional<PickList> gridPickList() const;

private:
    void setupGrid(Tab &t);
    void showLines(Tab &t, const std::vector<BankLine> &lines);
    void showCurrentBalance();
};

} // namespace tarvik::accounts::cashbank::forms
