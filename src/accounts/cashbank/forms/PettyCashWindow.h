#pragma once

#include "accounts/cashbank/PettyCashVoucher.h"
#include "core/grid/STDGRID.h"

#include <QString>
#include <vector>

namespace tarvik::accounts::cashbank::forms {

// The petty cash window without widgets: its boxes as texts, the line grid on the grid
// controller, the VAT rows, and the commands, each returning where the focus goes. FPettyCash
// shows it; a test drives it alone. Messages and questions go through platform::Messages.
//
//     PettyCashWindow w;
//     w.Form_Load();
//     w.txtPIDTag = "PC1"; w.boxChosen();      // as the box list returns
//     ... lines through w.GrdTrans ...
//     w.BtnSave_Click();
class PettyCashWindow {
public:
    enum class Focus { Unchanged, Box, Date, Retrive, Grid, Close };

    enum Column {
        CodeCol = 0,
        NameCol = 1,
        NarrCol = 2,
        NetCol = 3,
        TaxCol = 4,
        GrossCol = 5,
        GroupCol = 6,
        RateCol = 7,
        AccountCol = 8,
        ColumnCount = 9
    };
    static constexpr int GridRows = 12; // heading and eleven line rows

    PettyCashWindow();

    QString txtDocNo;
    QString txtDocNoTag;
    QString txtPID;
    QString txtPIDTag; // the box's code
    QString DtpPDate;
    QString txtPLimit;
    QString txtOpening;
    QString txtClosing;
    QString txtNetTax;
    QString TxtGrossTotal;
    QString TxtGrossTotalTag; // the sum of Net
    QString txtRetrive;
    bool BtnDeleteEnabled = false;

    core::STDGRID GrdTrans;
    std::vector<PettyCashVat> GrdAdd;

    bool editMode = false;
    platform::Money recalledTotal;
    qint64 boxAccount = 0;
    qint64 boxGroup = 0;
    bool idle = true;
    bool enterAsTab = true;

    void Form_Load();
    void NewPettyCashVoucher();
    void ClearGrid();
    // The box list wrote txtPID and its Tag: the box's limit, balance and account are read.
    Focus boxChosen();
    void fnCalculate();
    void CalculateVAT();
    // The tax list wrote a tax code: totals and VAT again, then the next row's Account Name.
    void taxPicked();
    // The date box is left: false (a message shown) keeps the focus there.
    bool dateLeft();
    Focus BtnSave_Click();
    // Posts the voucher shown; a refusal of the database is shown. True when saved.
    bool fnSavePettyash();
    Focus retriveEnter();
    Focus DisplayDetails(qint64 docNo);
    Focus BtnDelete_Click();
    Focus BtnCancel_Click();

    std::vector<PettyCashLine> lines() const;
    PettyCashVoucher voucher() const;

    // The pick lists of the grid: accounts (column 1) and tax codes (column 4).
    struct PickList {
        QString sql;
        QString heading;
        QString key;
    };
    std::optional<PickList> pickList() const;
    static PickList boxList();

private:
    void setupGrid();
    void showTotals(const PettyCashTotals &t);
};

} // namespace tarvik::accounts::cashbank::forms
