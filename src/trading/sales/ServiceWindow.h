#pragma once

#include "core/grid/STDGRID.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "trading/sales/ServiceDocuments.h"

#include <QMap>
#include <QString>
#include <functional>

namespace tarvik::trading::sales {

// Service grid columns.
namespace servicecol {
inline constexpr int Details = 0, Price = 1, Vat = 2;
inline constexpr int Count = 3;
} // namespace servicecol

// What the window needs from the program around it: the rights check (which shows its own
// refusal) and closing the window.
struct ServiceWindowPorts {
    std::function<bool(const QString &moduleId)> checkRight;
    std::function<void()> closeWindow;
};

struct ServiceContext {
    platform::Db db;
    core::YearContext year;
    QDate workingDate;
    qint64 uid = 0;
};

// FService without widgets: service invoices (16), orders or quotations (17) and proformas (18).
// Boxes and labels are texts under their control names; the line grid is a grid controller.
// The widget shows this state after every call and hands the user's input back.
class ServiceWindow {
public:
    ServiceWindow(ServiceContext context, ServiceWindowPorts ports);

    // ---- Boxes and labels by control name ----
    QString text(const QString &control) const { return boxes_.value(control); }
    // A box changed by the user or a caller: runs the control's change handler.
    void setText(const QString &control, const QString &value);
    const QMap<QString, QString> &boxes() const { return boxes_; }
    int cmbType = 0; // -1: nothing chosen
    int cmMode = 0;  // 0 Cash, 1 Credit
    int page = 0;    // 0 "Service Details", 1 "Other Details"
    bool orderBoxVisible = true;
    // The control the window wants focused after the last call; taken once.
    QString takeFocus();

    // ---- Form variables ----
    bool mFresh = true;
    bool mEditing = false;
    int mEnterAsTab = 1;
    int VoucherTypeCode = int(ServiceKind::Invoice);
    QString mLoadedNo;
    qint64 mLoadedParty = 0;

    core::STDGRID GrdTrans;

    // ---- The form's members ----
    // The type box's choice: the current type set, the form cleared.
    void cmbType_Click(int index);
    void SelectNumber();
    void ClearGrid();
    void fnSelectServiceDetails(const QString &number, int vouType);
    void fnSelectServiceProformaDetails(const QString &number, int vouType);
    void fnSelectServiceOrderDetails(const QString &number, int vouType);

    // The Save button: rights, the checks in order, then the save of the type; true when saved.
    bool BtnSave_Click();
    // The Delete button: the loaded document with everything its save wrote.
    void BtnDelete_Click();
    void BtnCancel_Click();
    // The question Cancel asks on a blank window, asked of the title bar's X too: Yes to close.
    bool exitConfirmed() const;
    void BtnNext_Click() { page = 1; }
    void BtnBack_Click() { page = 0; }
    // Enter in the number box loads the type's document; in the order number box that order.
    void txtInvNo_Enter();
    void txtOrderNo_Enter();
    // Enter in the type box moves to Details of row 1.
    void cmbType_Enter();
    void txtInvNo_GotFocus() { mEnterAsTab = 1; }
    void cmbType_GotFocus() { mEnterAsTab = 0; }
    void GrdTrans_Click() { mEnterAsTab = 0; }

    // The grid rows as plain values, the boxes and the loaded document as a record.
    std::vector<ServiceGridRow> gridRows() const;
    ServiceRecord gatherRecord() const;
    std::optional<ServiceKind> kind() const { return serviceKind(VoucherTypeCode); }

private:
    void configureGrid();
    void clearGridCells();
    void recomputeRowVat(int row);
    void recomputeTotals();
    void showDocument(const ServiceHeader &h, const std::vector<ServiceLine> &lines);
    // Loads a stored document into the form for editing; false (nothing shown) when not on file.
    bool loadForEditing(const QString &number, int vouType, bool clearFirst);
    void focus(const QString &control) { focus_ = control; }
    bool run(const std::function<void()> &write);

    ServiceContext context_;
    ServiceWindowPorts ports_;
    // A stored document is shown only to a user who holds its list's right; a refusal is shown.
    bool mayShowStored(int vouType) const;
    QMap<QString, QString> boxes_;
    QString focus_;
};

} // namespace tarvik::trading::sales
