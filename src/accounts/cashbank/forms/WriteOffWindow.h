#pragma once

#include "accounts/cashbank/PriceWriteOff.h"
#include "lookup/LookupQuery.h"

#include <QString>
#include <functional>

namespace tarvik::accounts::cashbank::forms {

// The write-off windows without widgets: the customer window (FWriteOff) and its supplier twin
// (FWriteOffSupp, whose Simulate and Update do nothing). The boxes as texts, the name boxes'
// and the account box's Tags, the progress controls, and the commands. Messages go through
// platform::Messages.
//
//     WriteOffWindow w(WriteOffWindow::Customers);
//     w.txtUcodeFrom_Change("100"); w.txtUCodeTo_Change("100");
//     w.txtAmount = "-5"; w.txtAmountTo = "5"; w.txtDate = "30/Jun/2026";
//     w.txtGLCode = "Discounts"; w.txtGLCodeTag = "60";
//     w.cmdUpdate_Click();
class WriteOffWindow {
public:
    enum Kind { Customers, Suppliers };
    explicit WriteOffWindow(Kind kind) : kind_(kind) {}

    QString txtUcodeFrom, txtNameFrom, txtNameFromTag;
    QString txtUCodeTo, txtNameTo, txtNameToTag;
    QString txtAmount, txtAmountTo, txtDate, txtGLCode, txtGLCodeTag;
    // The supplier window copies each name into its label.
    QString lblSuppNameFrom, lblSuppNameTo;
    bool progressVisible = false;
    int progressValue = 0;
    int progressMaximum = 0;
    QString Label6 = QStringLiteral("1/100");
    bool cmdUpdateEnabled = true;
    // Called after each item of an update, so the window can show the progress.
    std::function<void()> progress;

    Kind kind() const { return kind_; }
    QString caption() const;

    void txtUcodeFrom_Change(const QString &userCode);
    void txtUCodeTo_Change(const QString &userCode);
    // "00.00" when the box is left.
    static QString amountLeft(const QString &text);

    struct PickList {
        lookup::LookupQuery query;
        QString heading;
        QString returnKey;
    };
    PickList customerPickList(bool from) const;
    static PickList accountPickList();

    // The preview through the report control; true when the window is to close.
    bool cmdSimulate_Click();
    // Writes the items off; returns the control that takes the focus ("" to leave it).
    QString cmdUpdate_Click();
    bool confirmExit();

    WriteOffRange range() const;

private:
    void partyChanged(const QString &userCode, QString &code, QString &name, QString &tag,
                      QString &label);

    Kind kind_;
};

} // namespace tarvik::accounts::cashbank::forms
