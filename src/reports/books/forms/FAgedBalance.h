#pragma once

#include "core/ui/FormContracts.h"
#include "reports/books/AgedBalance.h"
#include "reports/engine/ReportGridWindow.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tarvik::reports::books::forms {

// The open credit invoices of a customer or a supplier with their age in months
// (AgedBalance.h), built when the window loads and on CmdSave; the side is the account kind
// register's text at that moment, the party vnRecordCode (0 or less: every party). A
// double-click shows the invoice's allocations in FrameCollection; Esc hides that frame first.
class FAgedBalance : public engine::ReportGridWindow, public core::RequestBuiltWindow {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::RequestBuiltWindow)
public:
    explicit FAgedBalance(QWidget *parent = nullptr);

    // Builds again from the period, range and choices its opener set.
    void buildFromRequest() override;

    Q_INVOKABLE void ShowAgedBalance();
    // The allocations of one invoice; the pop-up menu's "Collection Detail" calls it too.
    Q_INVOKABLE void CollectionAged(double mTransCode);
    Q_INVOKABLE void CmdSave_Click();
    void GrdAged_DblClick(int row);

    const engine::ReportGrid &agedGrid() const { return aged_->grid(); }
    const engine::ReportGrid &collectionGrid() const { return collection_->grid(); }

    QTabWidget *sTab = nullptr;
    QLabel *Picture2 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lblAcBalance = nullptr;
    QLabel *LBLHEAD = nullptr;
    QTableView *GrdAged = nullptr;
    QLabel *lab3 = nullptr;
    QLineEdit *NetGt = nullptr;
    QLineEdit *BalGt = nullptr;
    QLineEdit *RecGt = nullptr;
    QFrame *FrameCollection = nullptr;
    QLabel *lblFrameCollection = nullptr; // the frame's caption
    QTableView *GrdColl = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdCancel = nullptr;

protected:
    void escape() override;

private:
    void build(AgedSide side);

    engine::ReportGridModel *aged_;
    engine::ReportGridModel *collection_;
};

} // namespace tarvik::reports::books::forms
