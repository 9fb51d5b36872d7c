#pragma once

#include "reports/engine/ReportGridWindow.h"
#include "reports/trading/InventoryReportTree.h"
#include "reports/trading/InventorySelection.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik::reports::trading::forms {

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
    void cmdPOPPick_Click(QLineEdit *box, bool modal);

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

    QLabel *lblHeading = nullptr;
    QFrame *Pct = nullptr;
    QLabel *lblSub0 = nullptr; // lblSub(0)
    QLabel *lblSub1 = nullptr; // lblSub(1), the shadow
    QTreeWidget *TreeM = nullptr;
    QFrame *lineBlack = nullptr;
    QFrame *lineWhite = nullptr;

    QFrame *frmStateMent = nullptr;
    QLabel *lblCaptionStateMent = nullptr;
    QLabel *lblCustSupp = nullptr;
    QLineEdit *txtStatement = nullptr;
    QLineEdit *txtStatmentId = nullptr;
    QLineEdit *DtpState1 = nullptr;
    QLineEdit *DtpState2 = nullptr;
    QPushButton *cmdH1 = nullptr;
    QPushButton *BtnH2StSDate = nullptr;
    QPushButton *BtnH2StEDate = nullptr;
    QPushButton *cmdLedger = nullptr;
    QPushButton *CancelLedger = nullptr;

    QFrame *frmDayBook = nullptr;
    QLabel *lblCaptionDayBook = nullptr;
    QLineEdit *DtpDay1 = nullptr;
    QLineEdit *DtpDay2 = nullptr;
    QPushButton *BtnHReSDate = nullptr;
    QPushButton *BtnHReEDate = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

    QFrame *frmConsolidate = nullptr;
    QLabel *lblConSolidate = nullptr;
    QRadioButton *opt1 = nullptr;
    QRadioButton *Opt2 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtConSolidate = nullptr;
    QLineEdit *txtConSolidateId = nullptr;
    QLineEdit *DtpConsolidate1 = nullptr;
    QLineEdit *DtpConsolidate2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *BtnH2ConSDate = nullptr;
    QPushButton *BtnH2ConEDate = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command5 = nullptr;

    QFrame *frmStockRegister = nullptr;
    QLabel *labStkRegHead = nullptr;
    QRadioButton *optStkRegPos1 = nullptr;
    QRadioButton *optStkRegPos2 = nullptr;
    QLineEdit *DtpStockStart = nullptr;
    QLineEdit *DtpStockEnd = nullptr;
    QPushButton *BtnH2StockSDate = nullptr;
    QPushButton *BtnH2StockEDate = nullptr;
    QPushButton *cmdStockRegister = nullptr;
    QPushButton *cmdCancelStockRegister = nullptr;

    QFrame *FmePriceList = nullptr;
    QLabel *lblPriceList = nullptr;
    QLineEdit *txtPriceList = nullptr;
    QLineEdit *txtPriceListId = nullptr;
    QPushButton *Command10 = nullptr;
    QPushButton *Command9 = nullptr;
    QPushButton *Command8 = nullptr;

    QFrame *FrameSalesGroup = nullptr;
    QLineEdit *txtPrdGroup = nullptr;
    QLineEdit *txtPrdGroupId = nullptr;
    QLineEdit *txtPrdGroup2 = nullptr;
    QLineEdit *txtPrdGroupId2 = nullptr;
    QPushButton *cmd16 = nullptr;
    QPushButton *cmdGWSalesOk = nullptr;
    QPushButton *Command18 = nullptr;

    QFrame *FrameQuantitativeSales = nullptr;
    QLabel *lblQuantSub = nullptr;
    QLabel *lblQuanHead = nullptr;
    QRadioButton *OptQunCust = nullptr;
    QRadioButton *OptQunGroup = nullptr;
    QRadioButton *OptQunProduct = nullptr;
    QLineEdit *txtQuanFrom = nullptr;
    QLineEdit *txtQuanFromId = nullptr;
    QLineEdit *txtQuanTo = nullptr;
    QLineEdit *txtQuanToId = nullptr;
    QPushButton *CmdHQuan = nullptr;
    QPushButton *cmdQuanOk = nullptr;
    QPushButton *Command22 = nullptr;

    QFrame *FmeCatagory = nullptr;
    QLineEdit *txtCataCust = nullptr;
    QLineEdit *txtCataCustId = nullptr;
    QComboBox *cmCataBNo = nullptr;
    QComboBox *cmCataTranid = nullptr;
    QPushButton *btnCataCust = nullptr;
    QPushButton *Command7 = nullptr;
    QPushButton *Command6 = nullptr;

    QFrame *FrameRepresentative = nullptr;
    QLabel *Label15 = nullptr;
    QLineEdit *txtRepresnet = nullptr;
    QLineEdit *txtRepId = nullptr;
    QLabel *Label18 = nullptr;
    QLineEdit *txtRepresnetProduct = nullptr;
    QLineEdit *txtrepProductId = nullptr;
    QPushButton *Command11 = nullptr;
    QPushButton *Command14 = nullptr;
    QPushButton *Command12 = nullptr;
    QPushButton *Command13 = nullptr;

    QFrame *FrPOP = nullptr;
    QLineEdit *txtPOPDFrom = nullptr;
    QLineEdit *txtPOPDTo = nullptr;
    QPushButton *cmdPOPDFrom = nullptr;
    QPushButton *cmdPOPDTo = nullptr;
    QLineEdit *txtPOPSFrom = nullptr;
    QLineEdit *txtPOPSTo = nullptr;
    QPushButton *cmdPOPSFrom = nullptr;
    QPushButton *cmdPOPSTo = nullptr;
    QLabel *lblPOPProduct = nullptr;
    QLineEdit *txtPOPPFrom = nullptr;
    QLineEdit *txtPOPPTo = nullptr;
    QPushButton *cmdPOPPFrom = nullptr;
    QPushButton *cmdPOPPTo = nullptr;
    QComboBox *cmbPOPStatus = nullptr;
    QCheckBox *chkPOPSummary = nullptr;
    QPushButton *cmdPOPOK = nullptr;
    QPushButton *cmdPOPCancel = nullptr;

    QFrame *FrUKVat = nullptr;
    QLineEdit *txtUKVDFrom = nullptr;
    QLineEdit *txtUKVDTo = nullptr;
    QLineEdit *txtUKVDRetDue = nullptr;
    QPushButton *cmdUKVDFrom = nullptr;
    QPushButton *cmdUKVDTo = nullptr;
    QPushButton *cmdUKVDRetDue = nullptr;
    QPushButton *cmdUKVOK = nullptr;
    QPushButton *cmdUKVCancel = nullptr;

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
    void setDefaults();
    void connectControls();
    QFrame *panel(InventoryPanel p) const;
    void showPanel(InventoryPanel p, QWidget *focus = nullptr);
    void hidePanels(bool keepPurchaseOrders);
    void quantitativeNode(const InventoryNodeAction &a);
    void representativeNode(const InventoryNodeAction &a, const QString &caption);
    void calendar(QPushButton *button, const QString &target);
    // Fills the big pick list and shows it (modal or not) when it holds a row.
    void pick(const QString &sql, const QString &heading, qint64 top, qint64 left,
              const QString &key, bool modal);
    // The period of two date boxes, both checked ("Invalid Date" said at the first bad one).
    bool periodOf(QLineEdit *fromBox, QLineEdit *toBox, QDate &from, QDate &to);
    // Steps 1 to 7 of an OK that opens the statement or stock window with `selection`.
    QWidget *openReportWindow(const QString &form, InventorySelection selection, bool periodLine);
    QString reportName() const;
    void quantitativeOption(InventorySelection::Quantitative option);
    void consolidatedOption(bool groupWise);

    QPointer<QWidget> statementWindow_;
    QPointer<QWidget> stockWindow_;
    bool checkingQuanTo_ = false;
};

} // namespace tarvik::reports::trading::forms
