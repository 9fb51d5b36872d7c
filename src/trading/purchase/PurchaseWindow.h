#pragma once

#include "core/grid/STDGRID.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "trading/common/AccountGrid.h"
#include "trading/purchase/PurchaseDocumentStore.h"
#include "trading/purchase/PurchaseDocuments.h"
#include "trading/purchase/PurchaseQueries.h"
#include "trading/purchase/PurchaseTotals.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tarvik::trading::purchase {

// Line grid columns; 10 and 11 and the purchase account are hidden, the product code is last.
namespace col {
inline constexpr int Code = 0, Description = 1, Unit = 2, Qty = 3, Rate = 4, Amount = 5,
                     VatCode = 6, Total = 7, Vat = 8, LineText = 9, VatRate = 10, TaxNo = 11,
                     ProfitCentre = 12, PurchaseAccount = 13, Product = 14;
inline constexpr int Count = 15;
} // namespace col

// One document kind of a purchase window: its title, the caption of the number box, the series
// whose next number it shows and in which box, and the right that clears a shown document.
struct PurchaseMode {
    int type = 0;
    QString title, numberCaption, counter, numberBox, newRight;
    bool orderList = false, slNo = false, returnedBill = false;
};

class PurchaseWindow;

// What makes FPurch, FPurch2 and FMultiPurch one window: their name (the pop-ups' caller), the
// modes they take and the mode a window opened without one gets.
struct PurchaseWindowOptions {
    QString formName;
    std::vector<PurchaseMode> modes;
    int defaultMode = 0;
    // The project field shows in every mode of this list, else only while ShowProject is set.
    std::vector<int> projectAlwaysIn;
    static PurchaseWindowOptions fpurch();
    // A window whose lines are not products (FPurch2) clears and totals its own line grid.
    std::function<void(PurchaseWindow &)> clearLines;
    std::function<void(PurchaseWindow &)> calculateLines;
    // One invoice from several orders: the store's multiple-order rules, an invoice with a folder
    // reference deleted like any other.
    bool multipleOrders = false;
};

// What the window needs from the program around it: the rights check (which shows its own
// refusal), closing the window, the product list over the line grid, the lookup dialog.
struct PurchaseWindowPorts {
    std::function<bool(const QString &moduleId)> checkRight;
    std::function<void()> closeWindow;
    std::function<void(int searchColumn)> openProductList;
    std::function<void()> closeProductList;
    std::function<void(const QString &key)> openLookup;
};

struct PurchaseContext {
    platform::Db db;
    platform::Db system;
    core::YearContext year;
    QDate workingDate;
};

// A purchase window without widgets: boxes and labels as texts under their control names, the
// hidden state boxes with their change rules, the line grid on the grid controller and the
// account grids as cells. The widget shows this state after every call and hands the user's
// input back through setText and the members named as the form's.
class PurchaseWindow {
public:
    PurchaseWindow(PurchaseContext context, PurchaseWindowPorts ports,
                   PurchaseWindowOptions options = PurchaseWindowOptions::fpurch());
    virtual ~PurchaseWindow() = default;

    // ---- Boxes and labels by control name ----
    QString text(const QString &control) const { return boxes_.value(control); }
    // A box changed by the user or a caller: runs the control's change rule.
    void setText(const QString &control, const QString &value);
    const QMap<QString, QString> &boxes() const { return boxes_; }
    // The control the window wants focused after the last call; taken once.
    QString takeFocus();

    QString txtPIDTag;        // the chosen project's PID
    QStringList orderNumbers; // txtPOrderId's list
    QStringList unitList;     // CmUnit's list on the current row
    int cmMode = 1;           // 0 Cash, 1 Credit
    int tab = 0;              // StabGen
    bool ShowProject = false;
    bool projectVisible = false;
    bool orderListVisible = false; // " P.Order No", txtPOrderId and Picture3
    bool slNoVisible = false;
    bool retBillVisible = false;
    bool itemListVisible = false;
    bool lastPurchaseVisible = false;
    bool returnBillListVisible = false; // fmePurBillNoRet

    // ---- Window variables ----
    bool IsNewEntry = true;
    int EnterActsAsTab = 1;
    QString CalendarTarget = QStringLiteral("DtpDate");
    int NextLineRow = 1;
    int NextExtraRow = 1;
    int ItemSearchColumn = 1;
    qint64 PickedProductCode = 0;
    qint64 SupplierCode = 0;
    int OrderInvType = 0;
    qint64 TakenOrderTranId = 0;
    int PriceDifferenceAnswer = 7; // No
    // Per line row: the amount of the order line of the same product (the load and the order
    // taken fill it); a row without one counts 0.
    QMap<int, platform::Money> LineOrderAmount;
    // What the saves differ in between the windows (FMultiPurch writes no cash items).
    bool CashInvoiceItems = true;

    // ---- Grids ----
    core::STDGRID GrdTrans;
    core::GridCells GrdAdd, GrdAdditional, GrdPur;

    // ---- The form's members ----
    void SetPurchaseMode();
    virtual void ClearPurchaseForm();
    // The window activated: a new document shows its mode's next number again.
    void Form_Activate();
    virtual void CalCulateTotalPurchase();
    void BuildAccountDetails();
    void CmdCancel_Click();
    // The question Cancel asks on a blank window, asked of the title bar's X too: Yes to close.
    bool exitConfirmed() const;
    // Checks, asks, saves (and posts) the document, then resets for the next; true when saved.
    virtual bool CmdSave_Click();
    // The window's document as plain values, for the save.
    virtual PurchaseRecord gatherRecord() const;
    void CmdNext_Click();
    void CmdBack_Click();
    void tabChosen(int index);
    // The window's keys before its controls; true when taken.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Date boxes: getting the focus names the calendar's target; DtpDate left outside the year
    // gives false (the message shown) and keeps the focus.
    void dateFocused(const QString &box);
    bool DtpDate_Validate();
    // The supplier list closed (picked or not): the focus goes on by mode.
    void supplierListClosed();
    // txtInvAmt left: a value other than 0 shows two places.
    void txtInvAmt_LostFocus();

    // ---- Lines ----
    // A product taken from the product list into the current row: false when refused (no
    // purchase account), when it has no stock row in the year (the line is left as it was).
    bool pickProduct(qint64 product);
    void taxCodePicked();
    void profitCentrePicked();
    void unitChosen(const QString &unit);
    void lineRowClicked(int row);
    void ShowLastPurchases();

    // ---- Extra account rows ----
    void cmdAdd_Click();
    void GrdAdd_Delete(int row);

    // ---- Loading, the bill list, deleting ----
    // The change of TranID: loads the document of the mode and that TRANID.
    virtual void TranID_Change();
    void ShowLastModified(qint64 tranId);
    // TxtINVNO left: a number of the supplier's saved document brings it up.
    virtual void TxtINVNO_LostFocus();
    // Enter or double-click on the bill list's current row.
    void GrdRet_Take();
    // Asks, then deletes the shown document with everything its save wrote; true when deleted.
    virtual bool CmdDelete_Click();
    // txtPOrderId clicked or left: the supplier's open order of its text is taken.
    void txtPOrderId_Chosen();
    // The change of txtPOrderTranId: copies the order into the new invoice.
    void txtPOrderTranId_Change();
    // txtRetBillNo validated: false (the focus kept) when no invoice carries the number.
    bool txtRetBillNo_Validate();
    core::GridCells GrdRet;                            // the bill list in fmePurBillNoRet
    int GrdRetRow = 1;                                 // its current row
    QString txtPBillNoReturnTag = QStringLiteral("0"); // the returned invoice's BSLNO

    int vrType() const;
    const PurchaseMode *mode() const;
    const PurchaseWindowOptions &options() const { return options_; }
    const PurchaseContext &context() const { return context_; }

protected:
    // A box written without its change rule; the references the account grid reads.
    QString &box(const QString &control) { return boxes_[control]; }
    const common::DocumentReferences &references() const { return refs_; }
    // A window built on this one takes a box's change first; true when it did.
    virtual bool boxRule(const QString &control) {
        Q_UNUSED(control);
        return false;
    }
    // Called once the checks and questions passed, just before the save; false stops it.
    virtual bool saveConfirmed(const PurchaseRecord &record) {
        Q_UNUSED(record);
        return true;
    }

    void configureLineGrid();
    void clearLineGrid();
    void clearExtraRows();
    void supplierCodeTyped();
    void supplierChanged();
    void focusBySupplierMode();
    bool projectShown() const;
    void showTotals(const PurchaseTotals &totals, const common::AccountGrid &grid);
    virtual PurchaseTotals lineTotals() const;
    virtual common::AccountGrid accountGrid(const PurchaseTotals &totals) const;
    // Writes GrdAdd and the net VAT from the counted lines and the extra rows.
    common::AccountGrid fillAccountGrid(const PurchaseTotals &totals);
    void focus(const QString &control) { focus_ = control; }
    void showBills(const std::vector<PurchaseBill> &bills, bool withVoucherNo);
    // Fills the line grid from stored lines; the order amounts per row when asked.
    void fillLines(const std::vector<StoredPurchaseLine> &lines, bool orderAmounts);
    // One stored line's cells into a grid row.
    void writeLine(int row, const StoredPurchaseLine &line);
    bool refuse(const PurchaseRefusal &refusal);

private:
    PurchaseContext context_;
    PurchaseWindowPorts ports_;
    PurchaseWindowOptions options_;
    common::DocumentReferences refs_;
    QMap<QString, QString> boxes_;
    QString focus_;
};

} // namespace tarvik::trading::purchase
