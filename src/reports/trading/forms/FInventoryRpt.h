#pragma once

#include "reports/common/forms/ReportPanel.h"
#include "reports/engine/ReportGridWindow.h"
#include "reports/trading/InventoryReportTree.h"
#include "reports/trading/InventorySelection.h"

#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik::reports::trading::forms {

using common::forms::Control;

// The inventory report centre: the tree of reports (InventoryReportTree.h) and eleven parameter
// panels, at most one shown. A node click asks the node's right, then shows its panel or opens
// its window; a panel's OK hands an InventorySelection to the report window, or prints the VAT
// report or the purchase order reports itself. Esc and Alt+C close the open panel, or the
// centre when none is open; Alt+O presses the OK of the statement, stock-register, day-book or
// consolidated panel.
class FInventoryRpt : public engine::ReportGridWindow {
    Q_OBJECT
public:
    explicit FInventoryRpt(QWidget *parent = nullptr);
    // The statement and stock windows of the centre's own go with it.
    ~FInventoryRpt() override;

    // Node click (also Enter on the tree), by the node's key.
    void TreeM_Click(const QString &key);
    // The main menu's opener collapses node 1.
    Q_INVOKABLE void CollapseFirstNode();
    // The item of a node key; nullptr for none.
    QTreeWidgetItem *node(const QString &key) const;
    // The panel shown, None when all are hidden.
    InventoryPanel visiblePanel() const;

    void cmdH1_Click();
    void Command1_Click();
    void Command10_Click();
    void cmd16_Click();
    void CmdHQuan_Click();
    void btnCataCust_Click();
    void Command11_Click();
    void Command14_Click();

    void cmdLedger_Click();
    void Command2_Click();
    void cmdQuanOk_Click();
    void Command4_Click();
    void cmdStockRegister_Click();
    void cmdGWSalesOk_Click();
    void Command9_Click();
    void Command12_Click();
    void Command7_Click();
    void cmdPOPOK_Click();
    void cmdUKVOK_Click();
    // Fills the bill lists from the year's sales documents (the customer's when one is chosen).
    void fillCategoryBills();

    Control<QLabel> lblHeading{this, "lblHeading"};
    Control<QFrame> Pct{this, "Pct"};
    Control<QLabel> lblSub0{this, "lblSub", 0}; // lblSub(0)
    Control<QLabel> lblSub1{this, "lblSub", 1}; // lblSub(1), the shadow
    Control<QTreeWidget> TreeM{this, "TreeM"};
    Control<QFrame> lineBlack{this, "lineBlack"};
    Control<QFrame> lineWhite{this, "lineWhite"};

    Control<QFrame> frmStateMent{this, "frmStateMent"};
    Control<QLabel> lblCaptionStateMent{this, "lblCaptionStateMent"};
    Control<QLabel> lblCustSupp{this, "lblCustSupp"};
    Control<QLineEdit> txtStatement{this, "txtStatement"};
    Control<QLineEdit> txtStatmentId{this, "txtStatmentId"};
    Control<QLineEdit> DtpState1{this, "DtpState1"};
    Control<QLineEdit> DtpState2{this, "DtpState2"};
    Control<QPushButton> cmdH1{this, "cmdH1"};
    Control<QPushButton> BtnH2StSDate{this, "BtnH2StSDate"};
    Control<QPushButton> BtnH2StEDate{this, "BtnH2StEDate"};
    Control<QPushButton> cmdLedger{this, "cmdLedger"};
    Control<QPushButton> CancelLedger{this, "CancelLedger"};

    Control<QFrame> frmDayBook{this, "frmDayBook"};
    Control<QLabel> lblCaptionDayBook{this, "lblCaptionDayBook"};
    Control<QLineEdit> DtpDay1{this, "DtpDay1"};
    Control<QLineEdit> DtpDay2{this, "DtpDay2"};
    Control<QPushButton> BtnHReSDate{this, "BtnHReSDate"};
    Control<QPushButton> BtnHReEDate{this, "BtnHReEDate"};
    Control<QPushButton> Command2{this, "Command2"};
    Control<QPushButton> Command3{this, "Command3"};

    Control<QFrame> frmConsolidate{this, "frmConsolidate"};
    Control<QLabel> lblConSolidate{this, "lblConSolidate"};
    Control<QRadioButton> opt1{this, "opt1"};
    Control<QRadioButton> Opt2{this, "Opt2"};
    Control<QLabel> Label4{this, "Label4"};
    Control<QLineEdit> txtConSolidate{this, "txtConSolidate"};
    Control<QLineEdit> txtConSolidateId{this, "txtConSolidateId"};
    Control<QLineEdit> DtpConsolidate1{this, "DtpConsolidate1"};
    Control<QLineEdit> DtpConsolidate2{this, "DtpConsolidate2"};
    Control<QPushButton> Command1{this, "Command1"};
    Control<QPushButton> BtnH2ConSDate{this, "BtnH2ConSDate"};
    Control<QPushButton> BtnH2ConEDate{this, "BtnH2ConEDate"};
    Control<QPushButton> Command4{this, "Command4"};
    Control<QPushButton> Command5{this, "Command5"};

    Control<QFrame> frmStockRegister{this, "frmStockRegister"};
    Control<QLabel> labStkRegHead{this, "labStkRegHead"};
    Control<QRadioButton> optStkRegPos1{this, "optStkRegPos1"};
    Control<QRadioButton> optStkRegPos2{this, "optStkRegPos2"};
    Control<QLineEdit> DtpStockStart{this, "DtpStockStart"};
    Control<QLineEdit> DtpStockEnd{this, "DtpStockEnd"};
    Control<QPushButton> BtnH2StockSDate{this, "BtnH2StockSDate"};
    Control<QPushButton> BtnH2StockEDate{this, "BtnH2StockEDate"};
    Control<QPushButton> cmdStockRegister{this, "cmdStockRegister"};
    Control<QPushButton> cmdCancelStockRegister{this, "cmdCancelStockRegister"};

    Control<QFrame> FmePriceList{this, "FmePriceList"};
    Control<QLabel> lblPriceList{this, "lblPriceList"};
    Control<QLineEdit> txtPriceList{this, "txtPriceList"};
    Control<QLineEdit> txtPriceListId{this, "txtPriceListId"};
    Control<QPushButton> Command10{this, "Command10"};
    Control<QPushButton> Command9{this, "Command9"};
    Control<QPushButton> Command8{this, "Command8"};

    Control<QFrame> FrameSalesGroup{this, "FrameSalesGroup"};
    Control<QLineEdit> txtPrdGroup{this, "txtPrdGroup"};
    Control<QLineEdit> txtPrdGroupId{this, "txtPrdGroupId"};
    Control<QLineEdit> txtPrdGroup2{this, "txtPrdGroup2"};
    Control<QLineEdit> txtPrdGroupId2{this, "txtPrdGroupId2"};
    Control<QPushButton> cmd16{this, "cmd16"};
    Control<QPushButton> cmdGWSalesOk{this, "cmdGWSalesOk"};
    Control<QPushButton> Command18{this, "Command18"};

    Control<QFrame> FrameQuantitativeSales{this, "FrameQuantitativeSales"};
    Control<QLabel> lblQuantSub{this, "lblQuantSub"};
    Control<QLabel> lblQuanHead{this, "lblQuanHead"};
    Control<QRadioButton> OptQunCust{this, "OptQunCust"};
    Control<QRadioButton> OptQunGroup{this, "OptQunGroup"};
    Control<QRadioButton> OptQunProduct{this, "OptQunProduct"};
    Control<QLineEdit> txtQuanFrom{this, "txtQuanFrom"};
    Control<QLineEdit> txtQuanFromId{this, "txtQuanFromId"};
    Control<QLineEdit> txtQuanTo{this, "txtQuanTo"};
    Control<QLineEdit> txtQuanToId{this, "txtQuanToId"};
    Control<QPushButton> CmdHQuan{this, "CmdHQuan"};
    Control<QPushButton> cmdQuanOk{this, "cmdQuanOk"};
    Control<QPushButton> Command22{this, "Command22"};

    Control<QFrame> FmeCatagory{this, "FmeCatagory"};
    Control<QLineEdit> txtCataCust{this, "txtCataCust"};
    Control<QLineEdit> txtCataCustId{this, "txtCataCustId"};
    Control<QComboBox> cmCataBNo{this, "cmCataBNo"};
    Control<QComboBox> cmCataTranid{this, "cmCataTranid"};
    Control<QPushButton> btnCataCust{this, "btnCataCust"};
    Control<QPushButton> Command7{this, "Command7"};
    Control<QPushButton> Command6{this, "Command6"};

    Control<QFrame> FrameRepresentative{this, "FrameRepresentative"};
    Control<QLabel> Label15{this, "Label15"};
    Control<QLineEdit> txtRepresnet{this, "txtRepresnet"};
    Control<QLineEdit> txtRepId{this, "txtRepId"};
    Control<QLabel> Label18{this, "Label18"};
    Control<QLineEdit> txtRepresnetProduct{this, "txtRepresnetProduct"};
    Control<QLineEdit> txtrepProductId{this, "txtrepProductId"};
    Control<QPushButton> Command11{this, "Command11"};
    Control<QPushButton> Command14{this, "Command14"};
    Control<QPushButton> Command12{this, "Command12"};
    Control<QPushButton> Command13{this, "Command13"};

    Control<QFrame> FrPOP{this, "FrPOP"};
    Control<QLineEdit> txtPOPDFrom{this, "txtPOPDFrom"};
    Control<QLineEdit> txtPOPDTo{this, "txtPOPDTo"};
    Control<QPushButton> cmdPOPDFrom{this, "cmdPOPDFrom"};
    Control<QPushButton> cmdPOPDTo{this, "cmdPOPDTo"};
    Control<QLineEdit> txtPOPSFrom{this, "txtPOPSFrom"};
    Control<QLineEdit> txtPOPSTo{this, "txtPOPSTo"};
    Control<QPushButton> cmdPOPSFrom{this, "cmdPOPSFrom"};
    Control<QPushButton> cmdPOPSTo{this, "cmdPOPSTo"};
    Control<QLabel> lblPOPProduct{this, "lblPOPProduct"};
    Control<QLineEdit> txtPOPPFrom{this, "txtPOPPFrom"};
    Control<QLineEdit> txtPOPPTo{this, "txtPOPPTo"};
    Control<QPushButton> cmdPOPPFrom{this, "cmdPOPPFrom"};
    Control<QPushButton> cmdPOPPTo{this, "cmdPOPPTo"};
    Control<QComboBox> cmbPOPStatus{this, "cmbPOPStatus"};
    Control<QCheckBox> chkPOPSummary{this, "chkPOPSummary"};
    Control<QPushButton> cmdPOPOK{this, "cmdPOPOK"};
    Control<QPushButton> cmdPOPCancel{this, "cmdPOPCancel"};

    Control<QFrame> FrUKVat{this, "FrUKVat"};
    Control<QLineEdit> txtUKVDFrom{this, "txtUKVDFrom"};
    Control<QLineEdit> txtUKVDTo{this, "txtUKVDTo"};
    Control<QLineEdit> txtUKVDRetDue{this, "txtUKVDRetDue"};
    Control<QPushButton> cmdUKVDFrom{this, "cmdUKVDFrom"};
    Control<QPushButton> cmdUKVDTo{this, "cmdUKVDTo"};
    Control<QPushButton> cmdUKVDRetDue{this, "cmdUKVDRetDue"};
    Control<QPushButton> cmdUKVOK{this, "cmdUKVOK"};
    Control<QPushButton> cmdUKVCancel{this, "cmdUKVCancel"};

    // Which box the shared quantitative and group picks fill (1 From, 2 To).
    int QuanPickTarget = 1;
    int GroupPickTarget = 1;

protected:
    void escape() override;
    void layoutControls() override;
    bool previewKey(QObject *watched, QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanels();
    void buildTree();
    void connectControls();
    QFrame *panel(InventoryPanel p) const;
    void showPanel(InventoryPanel p, QWidget *focus = nullptr);
    void hidePanels(bool keepPurchaseOrders);
    void quantitativeNode(const InventoryNodeAction &a);
    void representativeNode(const InventoryNodeAction &a, const QString &caption);
    // Fills the big pick list and shows it (modal or not) when it holds a row.
    void pick(const QString &sql, const QString &heading, qint64 top, qint64 left,
              const QString &key, bool modal);
    // The period of two date boxes, both checked ("Invalid Date" said at the first bad one).
    bool periodOf(QLineEdit *fromBox, QLineEdit *toBox, QDate &from, QDate &to);
    // Steps 1 to 7 of an OK that opens the statement or stock window with `selection`.
    QWidget *openReportWindow(const QString &form, InventorySelection selection, bool periodLine);
    // Opens the program-wide window `form` (not the centre's own) on `selection`; `prepare` sees
    // the window before the selection reaches it.
    void openProgramWindow(const QString &form, const InventorySelection &selection,
                           const std::function<void(QWidget *)> &prepare = {});
    QString reportName() const;
    void quantitativeOption(InventorySelection::Quantitative option);
    void consolidatedOption(bool groupWise);

    QPointer<QWidget> statementWindow_;
    QPointer<QWidget> stockWindow_;
    bool checkingQuanTo_ = false;
};

} // namespace tarvik::reports::trading::forms
