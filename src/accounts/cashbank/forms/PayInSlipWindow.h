#pragma once

#include "accounts/cashbank/PayInSlip.h"

#include <QString>
#include <vector>

namespace tarvik::accounts::cashbank::forms {

// The pay-in slip window ("Cheque Pay-in-Slip") without widgets: its boxes as texts, the cheque
// list with its ticks, the new and recalled states, and the commands, each returning where the
// focus goes. FChequePayinslip shows it; a test drives it alone.
//
//     PayInSlipWindow w;
//     w.fpSetPayinslip();
//     w.txtBankName = ...; w.txtBankCode = ...; w.txtBankCtrlCode = ...;  // the bank list
//     w.SelectCardReconciliation();
//     w.tick(1); w.TxtPayinslip = "501";
//     w.BtnUpdate_Click();
class PayInSlipWindow {
public:
    enum class Focus {
        Unchanged,
        BankName,
        DateFrom,
        DateTo,
        DateBanked,
        Payinslip,
        Cash,
        Grid,
        Close
    };
    static constexpr int SelectCol = 6;

    QString txtBankName;
    QString txtBankCode;
    QString txtBankCtrlCode;
    QString txtDateFrom;
    QString txtDateTo;
    QString TxtPayinslip;
    QString txtDateBanked;
    QString txtDocNo;
    QString txtDocNoRet;
    QString txtAmount;
    QString txtCash;
    QString txtTotal;
    bool cashLocked = false;

    std::vector<SlipCheque> cheques; // grid rows 1, 2, ...
    bool recalled = false;
    bool inUse = false;
    RecalledPayInSlip slip; // the recalled slip

    // Resets the window to a new slip and shows the next document number.
    void fpSetPayinslip();
    // Lists the cheques of the bank and date range; the window is then a new slip.
    Focus SelectCardReconciliation();
    // Ticks or unticks the cheque of grid row `row` (1-based); a row without amount stays.
    void tick(int row, bool on);
    void toggle(int row);
    // The cheque total of what is ticked (new) or stays (recalled), and the slip total.
    void fnSelectedSum();
    // Cash typed and left: "0.00" when empty, else its value to two places.
    void cashLeft();
    Focus BtnUpdate_Click();
    // Enter in txtDocNoRet: the slip of that document number.
    Focus recall();
    Focus BtnDelete_Click();
    // Runs the report; false when nothing was printed.
    bool BtnPrint_Click();
    Focus BtnCancel_Click();

    PayInSlipEntry entry() const;
    // The bank list's statement and heading.
    static QString bankListSql();
    static QString bankListHeading();
};

} // namespace tarvik::accounts::cashbank::forms
