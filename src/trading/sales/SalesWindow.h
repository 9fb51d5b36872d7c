#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "trading/common/AccountGrid.h"
#include "trading/sales/SalesBillPrint.h"
#include "trading/sales/SalesDocumentStore.h"
#include "trading/sales/SalesDocumentWindow.h"
#include "trading/sales/SalesDocuments.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tarvik::trading::sales {

// Item grid columns; hidden ones count from the right in the callers' code.
namespace col {
inline constexpr int Code = 0, Description = 1, Unit = 2, Qty = 3, Rate = 4, Discount = 5,
                     Amount = 6, VatCode = 7, Total = 8, Vat = 9, LineText = 10, Spacer = 11,
                     ProfitCentre = 12, Subtitle = 13, Spare = 14, CategoryColour = 15,
                     Category = 16, SalesAccount = 17, TaxNo = 18, Product = 19;
inline constexpr int Count = 20;
} // namespace col

// The sales subsystem's registers: the form whose grid marked the value dialog's range.
struct SalesRegisters {
    QString vsRangeSourceForm;
};

// What the window needs from the program around it: the rights check (which shows its own
// refusal), closing the window, opening the pick-lists and the row range dialog.
struct SalesWindowPorts {
    std::function<bool(const QString &moduleId)> checkRight;
    std::function<void()> closeWindow;
    // The product list over the item grid (fmeItemList), searching by mSearchField.
    std::function<void(int searchField)> openProductList;
    std::function<void()> closeProductList;
    // The lookup dialog for "SelectTax" and "SelectProCentre".
    std::function<void(const QString &key)> openLookup;
    std::function<void()> openRangeDialog;
    // The folder window shows this folder again (a return marked it); unset: nothing shown.
    std::function<void(const QString &folderNo)> showFolder;
    // A sales invoice (10) or return (11) of this number that travel invoicing wrote is shown in
    // the invoice window that raised it (or refused there); false for a stock document, which
    // this window loads. Unset: every document loads here.
    std::function<bool(int vrType, const QString &number)> openTravelDocument;
};

// The company context a window works in.
struct SalesContext {
    platform::Db db;
    platform::Db system;
    core::YearContext year;
    QDate workingDate;
    bool discountByRate = false;
    bool vatMode = true;
    bool categoryColour = true;
    bool extCustomer = false;
};

// FSales without widgets: the sales invoice (10), return (11) and order (14) window. Boxes and
// labels are texts under their control names; the item grid is a grid controller, the account,
// charge, category and earlier-sales grids are cells. The widget shows this state after every
// call and hands the user's input back through the setters and members named as the form's.
class SalesWindow : public SalesDocumentWindow {
public:
    SalesWindow(SalesContext context, SalesWindowPorts ports);

    // A box changed by the user or a caller: runs the control's change handler.
    void setText(const QString &control, const QString &value);
    QStringList referenceList; // txtSalesBillNo's list
    QStringList unitList;      // cmbUnit's list on the current row
    bool referenceVisible = true;
    bool categoryFrameVisible = false;
    bool itemListVisible = false;
    bool lastPurchaseVisible = false;

    // ---- Form variables ----
    int mEnterAsTab = 1;
    bool mCopying = false;
    QString mLoadedMode;
    int mAdditionalRow = 1;
    int mSearchField = 1;
    QString mCategoryColour = QStringLiteral("16777215");
    QString mReturnedBillNo;

    // ---- Grids ----
    core::GridCells GrdCatagory, GrdSal;

    // ---- The form's members ----
    void ClearGrid();
    void ResetToNewSale();
    void CalculateSales();
    void CalculateTotalAmount();
    bool ProfitCentreUndo() const;
    void ShowLastModified(qint64 tranId);
    void DisplaySalesDetails(const QString &number, int vrType);
    void DisplaySalesReturnDetails(const QString &number, int vrType);
    void DisplayOrderDetails(const QString &number, int vrType);
    void txtSalesBillNo_KeyDown(int keyCode, int shift);
    void SetSalesPosting();

    // ---- Save and delete ----
    // The Save button: the checks in order, then the save of the type; true when saved.
    bool BtnSave_Click();
    // Writes the invoice or order on screen (the checks passed); true when written.
    bool fnSaveSales();
    bool fnSaveOrderDetails();
    // The Delete button: rights, refusals, then the document with everything its save wrote.
    void BtnDelete_Click();
    // The boxes and grids as plain values.
    SalesRecord gatherRecord() const;
    // The number of the invoice saved last (the one a bill print takes).
    QString mPrintNo;
    // Writes the return on screen (the checks passed); a folder's bill shows its folder again.
    bool fnSaveSalesReturn();

    // ---- Printing ----
    // The Print button: the rights of the window's type, then the template print of the number
    // box's document; none when refused or without a number.
    std::optional<SalesPrintRequest> BtnPrint_Click();
    // The receipt preview's rows (Field1 to Field14) of the open saved invoice; none otherwise.
    std::optional<std::vector<QVariantList>> fnPreviewSalesBill() const;

    void BtnCancel_Click();
    // The question Cancel asks on a blank window, asked of the title bar's X too: Yes to close.
    bool exitConfirmed() const;
    void BtnNext_Click();
    void BtnBack_Click();
    // The window's keys before its controls; true when taken.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Enter in the number box loads the mode's document.
    void txtInvNo_Enter();
    void txtRef_Enter();
    // Date box left: false (and the message shown) when the date lies outside the year.
    bool DtpBDate_Validate();

    // ---- Item lines ----
    // A product taken from the product list: false when refused (no sales account) or the
    // product has no stock row in the year (the line is left as it was).
    bool pickProduct(qint64 product);
    // The lookup returns on the item grid.
    void taxCodePicked(qint64 taxNo, const QString &rate);
    void profitCentrePicked(const QString &pcid);
    // The unit combo's choice on the current row: the unit's sales rate into Rate.
    void unitChosen(const QString &unit);
    // A click on a data row of the item grid marks the range of the value dialog.
    void itemRowClicked(int row);
    // The value dialog's sum of Amount over the marked range; none when no range is set.
    std::optional<platform::Money> rangeSum() const;
    void ShowEarlierSales();
    // Category frame: the tick of category row r changed.
    void categoryTicked(int row, bool ticked);

    // ---- Additional charges ----
    void cmdAdd_Click();
    // Delete on the account grid's row.
    void GrdAdd_Delete(int row);
    // The account pick's return: name and code; account 9 fills the round-off.
    void accountPicked(const QString &name, const QString &code);
    // A key typed into txtDebit / txtCredit: the character to keep, 0 to refuse it.
    int amountKeyFilter(const QString &box, int key) const;

    int vrType() const;
    std::optional<SalesKind> kind() const { return salesKind(vrType()); }
    const SalesContext &context() const { return context_; }

private:
    void modeSwitch();
    void showCounter();
    void clearItemGrid();
    void clearAccountGrids();
    void clearCategoryGrid();
    void recomputeLine(int row);
    void recomputeSums();
    void customerCodeTyped();
    void customerChanged();
    void representativeChanged();
    void loadDocument(SalesKind kind, const QString &number, int vrType);
    void setLineCategory(qint64 product, int row);
    void setLabels(const common::AccountGrid &grid);
    void configureItemGrid();
    bool cancelRight() const;
    // The text bill of the invoice saved last; a failed print is shown, the invoice stays.
    void printSavedBill();
    bool refuse(const SalesRefusal &refusal);
    // Runs a store call; a refusal or error is shown and gives false.
    bool run(const std::function<void()> &write);

    SalesContext context_;
    SalesWindowPorts ports_;
    common::DocumentReferences refs_;
};

} // namespace tarvik::trading::sales
