#pragma once

#include "accounts/cashbank/AdvanceAllocation.h"
#include "core/grid/STDGRID.h"
#include "lookup/LookupQuery.h"

#include <QString>
#include <functional>

namespace tarvik::accounts::cashbank::forms {

// The advance allocation window without widgets: the party, the advance grid flxadv and the
// bill grid flxTran on the grid controller (only column 6 takes input), the total and the save.
// FAllocation shows it; a test drives it alone. Messages go through platform::Messages.
//
//     AllocationWindow w;
//     w.Form_Activate("Customer");
//     w.txtAcCode_Change("100");             // the party; both grids filled
//     w.flxadv.setGrd(1, 6, "100") ... w.flxadv.leaveCell();
//     w.BtnSave_Click();
//
// The side ("Customer" or "Supplier") is the main window's AccountKindPanel; with another text
// the party pick does not open and the save writes nothing.
class AllocationWindow {
public:
    static constexpr int AllocCol = 6;
    static constexpr int BalanceCol = 7;
    static constexpr int ColumnCount = 11;
    static constexpr int DataRows = 8;

    AllocationWindow();

    QString caption;
    QString accountKind;
    QString txtTransNo, txtRef, dtpDate, txtAcCode, txtName, txtID, txtTotal;
    bool AllocationEnterMode = false;

    core::STDGRID flxadv;
    core::STDGRID flxTran;
    // Asked to move the focus ("flxTran", "BtnSave", "txtTotal" ...); the widget applies it.
    std::function<void(const QString &)> focusRequest;

    void Form_Load();
    // Activation: party, grids and number cleared; returns the control that takes the focus.
    QString Form_Activate(const QString &accountKindPanel);
    void clrform();
    void txtAcCode_Change(const QString &userCode);
    void txtID_Change(const QString &prtycode);
    void FillAllocationGrids();
    // The party pick list of the side; an empty statement when the side is neither.
    struct PickList {
        lookup::LookupQuery query;
        QString heading;
        QString returnKey;
    };
    PickList partyPickList() const;

    // The totals of column 6 (leading-number reading of each cell).
    platform::Money SumAdvanceAllocations() const;
    platform::Money SumBillAllocations() const;
    // Returns the control that takes the focus ("" to leave it).
    QString BtnSave_Click();
    void BtnDelete_Click();
    QString BtnCancel_Click();
    // Escape: true when the window is to close.
    bool confirmExit();

    std::optional<AllocationParty> party() const;
    AllocationEntry entry() const;

    static QString advanceHeading();
    static QString billHeading();

private:
    void setupGrid(core::STDGRID &g, bool advances);
    void clearGrids();
    void cellLeft(core::STDGRID &g, int row, bool advances);
    void showCounter();
};

} // namespace tarvik::accounts::cashbank::forms
