#pragma once

#include "reports/engine/ReportGridWindow.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/travel/TravelChoice.h"
#include "reports/travel/TravelReportTree.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik::reports::travel::forms {

// The travel report centre: the tree of reports (TravelReportTree.h) and eight parameter panels,
// at most one shown; nodes of the second window place and show FInvTravelRPt2. A node click asks
// the node's right, then shows its panel. The folder, air ticket and statement panels print their
// reports; Esc closes the second window, then the visible panel, then the centre.
class FInvTravelRPt : public engine::ReportGridWindow {
    Q_OBJECT
public:
    explicit FInvTravelRPt(QWidget *parent = nullptr);

    // Node click (also Enter on the tree), by the node's key.
    void Tree_Click(const QString &key);
    QTreeWidgetItem *node(const QString &key) const;
    TravelPanel visiblePanel() const;
    QFrame *panel(TravelPanel p) const;
    // The innermost open thing closes: the second window, the visible panel, or the centre.
    Q_INVOKABLE void CloseFrames();

    void cmdFOk_Click();
    void cmdATOk_Click();
    void cmdCustOK_Click();
    void cmdSuppOK_Click();
    void cmdOK_Click(); // the ATOL panel's dispatch
    void cmdOr_Click();
    void cmdPCOK_Click();
    void cmdCuSaSuOK_Click();
    void cmdCCReOK_Click();

    // The key of the tree's selected node ("" for none).
    QString selectedKey() const;

    QTreeWidget *Tree = nullptr;
    QLabel *lblTravel = nullptr;

    QFrame *frFolder = nullptr;
    QLabel *Label3 = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QLabel *Label4_0 = nullptr; // Label4(0), the date row's caption
    QLineEdit *txtDateFrom = nullptr, *txtdateto = nullptr;
    QPushButton *BtnHDatefrom = nullptr, *BtnHDateto = nullptr;
    QLineEdit *TXTFOLDERNOFROM = nullptr, *TXTFOLDERNOTO = nullptr;
    QPushButton *BtnH2FNo1 = nullptr, *BtnH2FNo2 = nullptr;
    QLineEdit *txtFProFrom = nullptr, *txtFproTo = nullptr;
    QLineEdit *txtFProCodeFrom = nullptr, *txtFproCodeTo = nullptr;
    QPushButton *BtnH2Prod1 = nullptr, *BtnH2Prod2 = nullptr;
    QLineEdit *txtFcustFrom = nullptr, *txtFCustTo = nullptr;
    QLineEdit *txtFcustCodeFrom = nullptr, *txtFCustCodeTo = nullptr;
    QPushButton *BtnH2Cust1 = nullptr, *BtnH2Cust2 = nullptr;
    QLineEdit *txtFBRIDFrom = nullptr;
    QPushButton *cmdFBRIDFrom = nullptr;
    QCheckBox *chkFCanclled = nullptr;
    QLineEdit *txtFilter[4] = {};
    QPushButton *BtnUser = nullptr, *BtnUser1 = nullptr, *BtnUser2 = nullptr, *BtnUser3 = nullptr;
    QComboBox *cmbStatus = nullptr;
    QRadioButton *OptFDet = nullptr, *OptFSummary = nullptr, *OptFNotInvoice = nullptr;
    QPushButton *cmdFOk = nullptr, *cmdFCancel = nullptr;

    QFrame *frAirTicket = nullptr;
    QLabel *Label17 = nullptr;
    QLineEdit *txtATDateFrom = nullptr, *txtATDateTo = nullptr;
    QPushButton *BtnHATDatefrom = nullptr, *BtnHATDateTo = nullptr;
    QLineEdit *txtATFNoFrom = nullptr, *txtATFnoTo = nullptr;
    QPushButton *BtnHATFNo1 = nullptr, *BtnHATFNo2 = nullptr;
    QLineEdit *txtATCNameFrom = nullptr, *txtATCNameTo = nullptr;
    QLineEdit *txtATCNoFrom = nullptr, *txtATCNoTo = nullptr;
    QPushButton *BtnHATCust1 = nullptr, *BtnHATCust2 = nullptr;
    QLineEdit *txtATSNameFrom = nullptr, *txtATSNameTo = nullptr;
    QLineEdit *txtATSNoFrom = nullptr, *txtATSNoTo = nullptr;
    QPushButton *BtnHATSuppFrom = nullptr, *BtnHATSuppTo = nullptr;
    QLineEdit *txtATDestNameFrom = nullptr, *txtATDestNameTo = nullptr;
    QPushButton *BtnHATDestFrom = nullptr, *BtnHATDestTo = nullptr;
    QLineEdit *txtDCountryF = nullptr;
    QPushButton *BtnCF = nullptr;
    QLineEdit *txtATALFrom = nullptr, *txtATALTo = nullptr;
    QPushButton *cmdATALFrom = nullptr, *cmdATALTo = nullptr;
    QRadioButton *OptATDetail = nullptr, *OptATSummary = nullptr;
    QPushButton *cmdATOk = nullptr, *cmdATCancel = nullptr;

    QFrame *FrCustStmt = nullptr;
    QLabel *Label9 = nullptr;
    QLineEdit *txtCStmtDateFrom = nullptr, *TxtCStmtDateTo = nullptr, *TxtCStmtAged = nullptr;
    QPushButton *BtnHCStmtDatefrom = nullptr, *BtnHCStmtDateto = nullptr, *BtnHCStmtAged = nullptr;
    QLineEdit *TxtCStmtFNoFrom = nullptr, *TxtCStmtFNoTo = nullptr;
    QPushButton *BtnH2CStmtFNo1 = nullptr, *BtnH2CStmtFNo2 = nullptr;
    QLineEdit *txtCStmtFrom = nullptr, *txtCStmtTo = nullptr;
    QLineEdit *txtCStmtCustCodeFrom = nullptr, *txtCStmtCustCodeTo = nullptr;
    QPushButton *BtnH2CStmtCust1 = nullptr, *BtnH2CStmtCust2 = nullptr;
    QLineEdit *txtCStmtVrtype = nullptr, *txtCStmtCustVrCode = nullptr;
    QPushButton *BtnH2CStmtVrtype = nullptr;
    QCheckBox *chkCStmtSummary = nullptr, *chkCStmtShowPass = nullptr, *chkAlreadyPaid = nullptr;
    QPushButton *cmdCustOK = nullptr, *cmdcustCancel = nullptr;

    QFrame *FrSuppStmt = nullptr;
    QLabel *Label36 = nullptr;
    QLineEdit *txtSStmtDateFrom = nullptr, *TxtSStmtDateTo = nullptr, *TxtSStmtAged = nullptr;
    QPushButton *BtnHSStmtDatefrom = nullptr, *BtnHSStmtDateto = nullptr, *BtnHSStmtAged = nullptr;
    QLineEdit *TxtSStmtFNoFrom = nullptr, *TxtSStmtFNoTo = nullptr;
    QPushButton *BtnH2SStmtFNo1 = nullptr, *BtnH2SStmtFNo2 = nullptr;
    QLineEdit *txtSStmtFrom = nullptr, *txtSStmtTo = nullptr;
    QLineEdit *txtSStmtSuppCodeFrom = nullptr, *txtSStmtSuppCodeTo = nullptr;
    QPushButton *BtnH2SStmtCust1 = nullptr, *BtnH2SStmtSupp2 = nullptr;
    QLineEdit *txtSStmtVrtype = nullptr, *txtSStmtSuppVrCode = nullptr;
    QPushButton *BtnH2SStmtVrtype = nullptr;
    QCheckBox *chkSStmtSummary = nullptr, *chkSAlreadyPaid = nullptr;
    QPushButton *cmdSuppOK = nullptr, *cmdSuppCancel = nullptr;

    QFrame *frATOL = nullptr;
    QLabel *Label23 = nullptr;
    QTabWidget *SSTab2 = nullptr;
    QComboBox *cmbType = nullptr;
    QLineEdit *txtATOLfrm = nullptr, *txtATOLTo = nullptr;
    QPushButton *dtpFrm = nullptr, *dtpTo = nullptr;
    QLabel *Label4_14 = nullptr; // Label4(14), the branch row's caption
    QLineEdit *txtATOLBRIDFrom = nullptr;
    QPushButton *cmdATOLBRIDFrom = nullptr;
    QRadioButton *optS = nullptr, *optD = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel1 = nullptr;
    QFrame *frOr = nullptr;
    QRadioButton *optL = nullptr, *optP = nullptr;
    QPushButton *cmdOr = nullptr, *cmdCancel2 = nullptr;

    QFrame *FrPettyCash = nullptr;
    QLineEdit *txtPCDFrom = nullptr, *txtPCDTo = nullptr;
    QPushButton *cmdPCDFrom = nullptr, *cmdPCDTo = nullptr;
    QLineEdit *txtPCPFrom = nullptr, *txtPCPTo = nullptr;
    QPushButton *cmdPCPFrom = nullptr, *cmdPCPTo = nullptr;
    QLineEdit *txtPCAFrom = nullptr, *txtPCATo = nullptr;
    QPushButton *cmdPCAFrom = nullptr, *cmdPCATo = nullptr;
    QPushButton *cmdPCOK = nullptr, *cmdPCCancel = nullptr;

    QFrame *FrCuSaSu = nullptr;
    QLineEdit *txtCuSaSuDFrom = nullptr, *txtCuSaSuDTo = nullptr;
    QPushButton *cmdCuSaSuDFrom = nullptr, *cmdCuSaSuDTo = nullptr;
    QLineEdit *txtCuSaSuCFrom = nullptr, *txtCuSaSuCTo = nullptr;
    QPushButton *cmdCuSaSuCFrom = nullptr, *cmdCuSaSuCTo = nullptr;
    QPushButton *cmdCuSaSuOK = nullptr, *cmdCuSaSuCancel = nullptr;

    QFrame *FrCCReStmt = nullptr;
    QLineEdit *txtCCReStmtDateFrom = nullptr, *TxtCCReStmtDateTo = nullptr;
    QPushButton *BtnCCReStmtDatefrom = nullptr, *BtnCCReStmtDateto = nullptr;
    QLineEdit *txtCCReStmtPDQ = nullptr, *txtCCReStmtPDQCode = nullptr;
    QPushButton *BtnCCReStmtPDQ = nullptr;
    QComboBox *ComCCReStmtType = nullptr, *ComCCReStmtStatus = nullptr;
    QPushButton *cmdCCReOK = nullptr, *cmdCCReCancel = nullptr;

protected:
    void escape() override { CloseFrames(); }
    void closeEvent(QCloseEvent *event) override;
    bool previewKey(QObject *watched, QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void layoutControls() override;

private:
    void buildTree();
    void buildFolderPanel();
    void buildAirTicketPanel();
    void buildStatementPanels();
    void buildAtolPanel();
    void buildOtherPanels();
    void setDefaults();
    void connectControls();
    void connectPicks();
    void hidePanels();
    void showOwnPanel(const TravelNodeAction &a);
    void showSecondWindow(const TravelNodeAction &a);
    void applyStatementSettings(const TravelNodeAction &a);
    void applyAtolSettings(const AtolSetting &s);
    // Enter in a date box: rewritten when a date, else "Invalid Date" and the working date back.
    bool acceptDate(QLineEdit *box, QLineEdit *notBefore = nullptr);
    // The panel's date boxes at OK: false (after "Invalid Date") when a filled one is no date.
    bool datesOf(std::initializer_list<QLineEdit *> boxes);
    DateBoxes dateBoxes(QLineEdit *from, QLineEdit *to) const;
    void PrintAtolReport();
    void PrintSaleAnalysisSummary();
    void print(const engine::TemplatePrint &p);
    void refuse(const QString &message);
};

} // namespace tarvik::reports::travel::forms
