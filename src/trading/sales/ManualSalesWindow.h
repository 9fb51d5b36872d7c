#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "trading/common/AccountGrid.h"
#include "trading/sales/ManualSalesStore.h"
#include "trading/sales/SalesDocumentWindow.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tarvik::trading::sales {

// Line grid columns of the manual sales window.
namespace mcol {
inline constexpr int Code = 0, Name = 1, Reference = 2, Amount = 3, VatCode = 4, Total = 5, Vat = 6,
                     Narration = 7, ProfitCentre = 8, Account = 9;
inline constexpr int Count = 10;
} // namespace mcol

// What the window needs from the program around it.
struct ManualSalesPorts {
    // The rights check, which shows its own refusal.
    std::function<bool(const QString &moduleId)> checkRight;
    std::function<void()> closeWindow;
    // The lookup dialog for "AccountItem", "SelectTax" and "SelectProCentre".
    std::function<void(const QString &key)> openLookup;
    // Hands a template print to the report engine.
    std::function<void(const SalesPrintRequest &request)> print;
};

struct ManualSalesContext {
    platform::Db db;
    platform::Db system;
    core::YearContext year;
    QDate workingDate;
    bool vatMode = true;
    bool extCustomer = false;
};

// FSales2 without widgets: the manual sales invoice (54) and return (55) window. Boxes and labels
// are texts under their control names, the line grid a grid controller, the account grids cells.
class ManualSalesWindow : public SalesDocumentWindow {
public:
    ManualSalesWindow(ManualSalesContext context, ManualSalesPorts ports);

    // A box changed by the user or a caller: runs the control's change handler.
    void setText(const QString &control, const QString &value);
    QStringList salesBillList; // txtSalesBillNo's list
    bool salesBillVisible = false;

    // ---- Form variables ----
    bool mEnterAsTab = true;
    int mLoadedMode = 0;
    qint64 mReturnedBillNo = 0;
    qint64 mReturnedTranId = 0; // the invoice a new return was taken over from
    bool mTakingOver = false;

    // ---- The form's members ----
    void ResetToNew();
    void ClearGrid();
    void fnCalculate();
    void CalculateVAT();
    bool BtnSave_Click();
    bool fnSaveSales();
    bool fnSaveSalesReturn();
    void DisplaySalesDetails(const QString &number, int vrType);
    void DisplaySalesReturnsDetails(const QString &number, int vrType);
    void txtSalesBillNo_KeyDown(int keyCode, int shift);
    void BtnDelete_Click();
    // The Print button: the print right, then the template print of the number box's document.
    std::optional<SalesPrintRequest> BtnPrint_Click();
    // After a save with "Save/Print": the saved invoice through the report.
    std::optional<SalesPrintRequest> PrintSales(const QString &number);
    void BtnCancel_Click();
    // The question Cancel asks on a blank window, asked of the title bar's X too: Yes to close.
    bool exitConfirmed() const;
    void BtnNext_Click() { tab = 2; }
    void BtnBack_Click() { tab = 0; }
    // Esc runs Cancel; true when taken.
    bool Form_KeyDown(int key);
    void txtInvNo_Enter();
    void TxtProject_Enter();
    ManualSalesRecord gatherRecord() const;

    // ---- Line entry ----
    // A key in the grid's editor, before the controller's own rules; true when taken.
    bool editorKey(int key);
    // The account pick wrote the line's name, code and account: the default amount, VAT code 1
    // and that code's rate.
    void accountPicked();
    // The tax pick wrote the code: its rate, the totals.
    void taxPicked();
    // A click on a line row marks the range of the value dialog.
    void lineRowClicked(int row);

    int vrType() const;
    const ManualSalesContext &context() const { return context_; }

private:
    void modeSwitch();
    void showCounter();
    void clearLineGrid();
    void clearAccountGrids();
    void configureLineGrid();
    void rateFromCode(int row);
    void customerCodeTyped();
    void customerChanged();
    void showDocument(const ManualSalesDocument &doc, bool takeOver);
    void showLastModified(const ManualSalesDocument &doc);
    bool refuse(const SalesRefusal &refusal);
    bool save();

    ManualSalesContext context_;
    ManualSalesPorts ports_;
    common::DocumentReferences refs_;
};

} // namespace tarvik::trading::sales
