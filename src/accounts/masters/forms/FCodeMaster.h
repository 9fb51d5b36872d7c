#pragma once

#include "accounts/masters/CodeTables.h"
#include "core/ui/RecordCycle.h"
#include "core/ui/ReferenceDialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvik::accounts::masters::forms {

// What sets one id-and-name master apart: its form name, caption, labels, table and pick list.
struct CodeMasterKind {
    QString formName;  // "FBranch"
    QString caption;   // "Branch Master"
    QString idLabel;   // "Branch ID"
    QString nameLabel; // "Branch Name"
    QString nameBox;   // "txtBrname" or "txtPcname"
    const CodeTable *table = nullptr;
    QString heading;               // the pick list's grid format
    QString returnKey;             // "SelectBranch"
    bool closesFromFolder = false; // Cancel closes at once in view mode while a folder is open
};
const CodeMasterKind &branchMaster();
const CodeMasterKind &profitCentreMaster();
const CodeMasterKind &marketingCodeMaster();
const CodeMasterKind &businessAreaMaster();

// The id-and-name masters (FBranch, FProfitcentre, FMarketingcode, FBusinessarea): one class
// configured by its kind. Enter on a stored id shows it read-only (view mode; Save does
// nothing); Edit opens it with its id locked, so a save replaces that row and never another; an
// unknown id keeps what is typed and Save adds it. Saves run in one transaction.
class FCodeMaster : public core::ReferenceDialog {
    Q_OBJECT
public:
    explicit FCodeMaster(const CodeMasterKind &kind, QWidget *parent = nullptr);

    Q_INVOKABLE void ClearText();
    Q_INVOKABLE void SelectDetails(const QString &id);
    Q_INVOKABLE void txtid_KeyDown(int keyCode, int shift);

    void BtnID_Click();
    void cmdPCID_Click();
    void BtnNew_Click();
    void BtnEdit_Click();
    void BtnSave_Click();
    void BtnDelete_Click();
    void BtnCancel_Click();

    bool recordLoaded() const { return cycle_.loaded(); }
    bool recordShown() const { return shown_; }
    const CodeMasterKind &kind() const { return kind_; }

    QTabWidget *SSTab1 = nullptr;
    QLineEdit *txtID = nullptr;
    QLineEdit *nameBox = nullptr; // txtBrname or txtPcname
    QLineEdit *txtPCID = nullptr;
    QPushButton *cmdPCID = nullptr;
    QLabel *lblPCID = nullptr;
    QPushButton *BtnID = nullptr;
    QPushButton *BtnNew = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void startOver() override;
    void cancelRequested() override { BtnCancel_Click(); }
    bool enterPressed(QWidget *focused) override;

private:
    const platform::Db &db() const;

    const CodeMasterKind &kind_;
    core::RecordCycle cycle_;
    QString loadedId_;
    bool shown_ = false;
};

// A check of the stores as the reference windows show it; a database error becomes a refusal
// with its message (critical icon), so the window keeps its boxes.
std::optional<core::RecordRefusal>
refusalOf(const std::function<std::optional<RecordRefusal>()> &check);

// A box of the masters' amounts: only the numeric filter's keys, right-aligned, named `name`.
QLineEdit *amountBox(QWidget *parent, const QString &name);

void registerCodeMasters();

} // namespace tarvik::accounts::masters::forms
