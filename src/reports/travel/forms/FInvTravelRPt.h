/*
 * Turns a tree node's key into a parameter panel in this window or a second window, and a panel's
 * OK click into a report. A node's TravelNodeAction goes to showOwnPanel or showSecondWindow,
 * while the apply methods set panels up from the node's settings. The click handlers take no
 * arguments and the class declares no data besides its control handles, so a report's parameters
 * travel through the widgets, the selected node and inherited state. Typed dates go through
 * datesOf, and print receives a function that yields the ReportRun.
 */
#pragma once

#include "reports/engine/ReportGridWindow.h"
#include "reports/travel/TravelChoice.h"
#include "reports/travel/TravelReportTree.h"
#include "reports/travel/forms/FolderPanelControls.h"

// These four types appear below only as pointers or template arguments, so forward declarations
// are enough here. A source file that calls their members has to include the Qt headers itself.
class QLabel;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik::reports::travel::forms {

// The travel report centre: the tree of reports (TravelReportTree.h) and eight parameter panels,
// at most one shown; nodes of the second window place and show FInvTravelRPt2. A node click asks
// the node's right, then shows its panel. The folder, air ticket and statement panels print their
// reports; Esc closes the second window, then the visible panel, then the centre.
class FInvTravelRPt : public engine::ReportGridWindow, public FolderPanelControls {
    Q_OBJECT
public:
    // With a null parent Qt makes this a top-level window; with a parent, that parent deletes it.
    // The control members are initialised after both base classes and in declaration order, so
    // code running in a base constructor can't use them yet.
    explicit FInvTravelRPt(QWidget *parent = nullptr);

    // Node click (also Enter on the tree), by the node's key.
    void Tree_Click(const QString &key);
    // The tree widget owns its items, so the returned pointer is borrowed and goes stale once the
    // item is removed or the tree is cleared.
    QTreeWidgetItem *node(const QString &key) const;
    // A single value is enough as the answer because at most one panel is shown at a time.
    TravelPanel visiblePanel() const;
    QFrame *panel(TravelPanel p) const;
    // The innermost open thing closes: the second window, the visible panel, or the centre.
    Q_INVOKABLE void CloseFrames();

    // The click handlers are plain public methods, not declared as slots: connect them by member
    // pointer, since the string-based SLOT() form won't find them. This one serves the folder
    // panel, whose controls are partly inherited from FolderPanelControls.
    void cmdFOk_Click();
    void cmdATOk_Click();
    void cmdCustOK_Click();
    void cmdSuppOK_Click();
    // One button serves several reports, and the click carries no argument, so the choice has to
    // be recovered from the panel's widgets or the selected node.
    void cmdOK_Click(); // the ATOL panel's dispatch
    void cmdOr_Click();
    void cmdPCOK_Click();
    void cmdCuSaSuOK_Click();
    void cmdCCReOK_Click();

    // The key of the tree's selected node ("" for none).
    QString selectedKey() const;

    // As with the controls below, the string repeats the member's spelling exactly, capitals
    // included. Rename both together, or the handle and its registered name drift apart.
    Control<QTreeWidget> Tree{this, "Tree"};
    Control<QLabel> lblTravel{this, "lblTravel"};

    Control<QLabel> Label3{this, "Label3"};
    // Members that stand for one element of an indexed group share the group's name and differ by
    // the last argument: this is "Label4" with 0, and Label4_14 is "Label4" with 14. The index
    // isn't a position, so the gap between them is harmless.
    Control<QLabel> Label4_0{this, "Label4", 0}; // Label4(0), the date row's caption
    // The folder panel's users and, as elements 2 and 3, the ATOL panel's.
    Control<QLineEdit> txtFilter[4] = {{this, "txtFilter", 0},
                                       {this, "txtFilter", 1},
                                       {this, "txtFilter", 2},
                                       {this, "txtFilter", 3}};
    Control<QPushButton> BtnUser2{this, "BtnUser2"};
    Control<QPushButton> BtnUser3{this, "BtnUser3"};
    // Qt makes radio buttons with the same parent mutually exclusive by default, so the parent
    // given to these three decides which other buttons a click clears.
    Control<QRadioButton> OptFDet{this, "OptFDet"};
    Control<QRadioButton> OptFSummary{this, "OptFSummary"};
    Control<QRadioButton> OptFNotInvoice{this, "OptFNotInvoice"};

    Control<QFrame> frAirTicket{this, "frAirTicket"};
    Control<QLabel> Label17{this, "Label17"};
    Control<QLineEdit> txtATDateFrom{this, "txtATDateFrom"};
    Control<QLineEdit> txtATDateTo{this, "txtATDateTo"};
    Control<QPushButton> BtnHATDatefrom{this, "BtnHATDatefrom"};
    Control<QPushButton> BtnHATDateTo{this, "BtnHATDateTo"};
    Control<QLineEdit> txtATFNoFrom{this, "txtATFNoFrom"};
    Control<QLineEdit> txtATFnoTo{this, "txtATFnoTo"};
    Control<QPushButton> BtnHATFNo1{this, "BtnHATFNo1"};
    Control<QPushButton> BtnHATFNo2{this, "BtnHATFNo2"};
    Control<QLineEdit> txtATCNameFrom{this, "txtATCNameFrom"};
    Control<QLineEdit> txtATCNameTo{this, "txtATCNameTo"};
    // The name and number ranges together have four boxes but only two buttons, BtnHATCust1 and
    // BtnHATCust2. The supplier boxes below follow the same pattern.
    Control<QLineEdit> txtATCNoFrom{this, "txtATCNoFrom"};
    Control<QLineEdit> txtATCNoTo{this, "txtATCNoTo"};
    Control<QPushButton> BtnHATCust1{this, "BtnHATCust1"};
    Control<QPushButton> BtnHATCust2{this, "BtnHATCust2"};
    Control<QLineEdit> txtATSNameFrom{this, "txtATSNameFrom"};
    Control<QLineEdit> txtATSNameTo{this, "txtATSNameTo"};
    Control<QLineEdit> txtATSNoFrom{this, "txtATSNoFrom"};
    Control<QLineEdit> txtATSNoTo{this, "txtATSNoTo"};
    Control<QPushButton> BtnHATSuppFrom{this, "BtnHATSuppFrom"};
    Control<QPushButton> BtnHATSuppTo{this, "BtnHATSuppTo"};
    Control<QLineEdit> txtATDestNameFrom{this, "txtATDestNameFrom"};
    Control<QLineEdit> txtATDestNameTo{this, "txtATDestNameTo"};
    Control<QPushButton> BtnHATDestFrom{this, "BtnHATDestFrom"};
    Control<QPushButton> BtnHATDestTo{this, "BtnHATDestTo"};
    // A single box without a "To" partner, unlike the ranges around it, so code that walks from/to
    // pairs must treat it separately.
    Control<QLineEdit> txtDCountryF{this, "txtDCountryF"};
    Control<QPushButton> BtnCF{this, "BtnCF"};
    Control<QLineEdit> txtATALFrom{this, "txtATALFrom"};
    Control<QLineEdit> txtATALTo{this, "txtATALTo"};
    Control<QPushButton> cmdATALFrom{this, "cmdATALFrom"};
    Control<QPushButton> cmdATALTo{this, "cmdATALTo"};
    Control<QRadioButton> OptATDetail{this, "OptATDetail"};
    Control<QRadioButton> OptATSummary{this, "OptATSummary"};
    Control<QPushButton> cmdATOk{this, "cmdATOk"};
    Control<QPushButton> cmdATCancel{this, "cmdATCancel"};

    Control<QFrame> FrCustStmt{this, "FrCustStmt"};
    Control<QLabel> Label9{this, "Label9"};
    Control<QLineEdit> txtCStmtDateFrom{this, "txtCStmtDateFrom"};
    Control<QLineEdit> TxtCStmtDateTo{this, "TxtCStmtDateTo"};
    Control<QLineEdit> TxtCStmtAged{this, "TxtCStmtAged"};
    Control<QPushButton> BtnHCStmtDatefrom{this, "BtnHCStmtDatefrom"};
    Control<QPushButton> BtnHCStmtDateto{this, "BtnHCStmtDateto"};
    Control<QPushButton> BtnHCStmtAged{this, "BtnHCStmtAged"};
    Control<QLineEdit> TxtCStmtFNoFrom{this, "TxtCStmtFNoFrom"};
    Control<QLineEdit> TxtCStmtFNoTo{this, "TxtCStmtFNoTo"};
    Control<QPushButton> BtnH2CStmtFNo1{this, "BtnH2CStmtFNo1"};
    Control<QPushButton> BtnH2CStmtFNo2{this, "BtnH2CStmtFNo2"};
    Control<QLineEdit> txtCStmtFrom{this, "txtCStmtFrom"};
    Control<QLineEdit> txtCStmtTo{this, "txtCStmtTo"};
    Control<QLineEdit> txtCStmtCustCodeFrom{this, "txtCStmtCustCodeFrom"};
    Control<QLineEdit> txtCStmtCustCodeTo{this, "txtCStmtCustCodeTo"};
    Control<QPushButton> BtnH2CStmtCust1{this, "BtnH2CStmtCust1"};
    Control<QPushButton> BtnH2CStmtCust2{this, "BtnH2CStmtCust2"};
    Control<QLineEdit> txtCStmtVrtype{this, "txtCStmtVrtype"};
    Control<QLineEdit> txtCStmtCustVrCode{this, "txtCStmtCustVrCode"};
    Control<QPushButton> BtnH2CStmtVrtype{this, "BtnH2CStmtVrtype"};
    Control<QCheckBox> chkCStmtSummary{this, "chkCStmtSummary"};
    // The supplier panel has no counterpart to this box: there are three check boxes here and two
    // there. Code shared by both statement panels needs a customer-only branch for it.
    Control<QCheckBox> chkCStmtShowPass{this, "chkCStmtShowPass"};
    Control<QCheckBox> chkAlreadyPaid{this, "chkAlreadyPaid"};
    Control<QPushButton> cmdCustOK{this, "cmdCustOK"};
    Control<QPushButton> cmdcustCancel{this, "cmdcustCancel"};

    Control<QFrame> FrSuppStmt{this, "FrSuppStmt"};
    Control<QLabel> Label36{this, "Label36"};
    Control<QLineEdit> txtSStmtDateFrom{this, "txtSStmtDateFrom"};
    Control<QLineEdit> TxtSStmtDateTo{this, "TxtSStmtDateTo"};
    Control<QLineEdit> TxtSStmtAged{this, "TxtSStmtAged"};
    Control<QPushButton> BtnHSStmtDatefrom{this, "BtnHSStmtDatefrom"};
    Control<QPushButton> BtnHSStmtDateto{this, "BtnHSStmtDateto"};
    Control<QPushButton> BtnHSStmtAged{this, "BtnHSStmtAged"};
    Control<QLineEdit> TxtSStmtFNoFrom{this, "TxtSStmtFNoFrom"};
    Control<QLineEdit> TxtSStmtFNoTo{this, "TxtSStmtFNoTo"};
    Control<QPushButton> BtnH2SStmtFNo1{this, "BtnH2SStmtFNo1"};
    Control<QPushButton> BtnH2SStmtFNo2{this, "BtnH2SStmtFNo2"};
    Control<QLineEdit> txtSStmtFrom{this, "txtSStmtFrom"};
    Control<QLineEdit> txtSStmtTo{this, "txtSStmtTo"};
    Control<QLineEdit> txtSStmtSuppCodeFrom{this, "txtSStmtSuppCodeFrom"};
    Control<QLineEdit> txtSStmtSuppCodeTo{this, "txtSStmtSuppCodeTo"};
    // Belongs to the supplier panel despite "Cust" in its name; its partner is BtnH2SStmtSupp2.
    Control<QPushButton> BtnH2SStmtCust1{this, "BtnH2SStmtCust1"};
    Control<QPushButton> BtnH2SStmtSupp2{this, "BtnH2SStmtSupp2"};
    Control<QLineEdit> txtSStmtVrtype{this, "txtSStmtVrtype"};
    Control<QLineEdit> txtSStmtSuppVrCode{this, "txtSStmtSuppVrCode"};
    Control<QPushButton> BtnH2SStmtVrtype{this, "BtnH2SStmtVrtype"};
    Control<QCheckBox> chkSStmtSummary{this, "chkSStmtSummary"};
    Control<QCheckBox> chkSAlreadyPaid{this, "chkSAlreadyPaid"};
    Control<QPushButton> cmdSuppOK{this, "cmdSuppOK"};
    Control<QPushButton> cmdSuppCancel{this, "cmdSuppCancel"};

    Control<QFrame> frATOL{this, "frATOL"};
    Control<QLabel> Label23{this, "Label23"};
    Control<QTabWidget> SSTab2{this, "SSTab2"};
    Control<QComboBox> cmbType{this, "cmbType"};
    Control<QLineEdit> txtATOLfrm{this, "txtATOLfrm"};
    Control<QLineEdit> txtATOLTo{this, "txtATOLTo"};
    Control<QPushButton> dtpFrm{this, "dtpFrm"};
    Control<QPushButton> dtpTo{this, "dtpTo"};
    Control<QLabel> Label4_14{this, "Label4", 14}; // Label4(14), the branch row's caption
    Control<QLineEdit> txtATOLBRIDFrom{this, "txtATOLBRIDFrom"};
    Control<QPushButton> cmdATOLBRIDFrom{this, "cmdATOLBRIDFrom"};
    Control<QRadioButton> optS{this, "optS"};
    Control<QRadioButton> optD{this, "optD"};
    Control<QPushButton> cmdOK{this, "cmdOK"};
    Control<QPushButton> cmdCancel1{this, "cmdCancel1"};
    Control<QFrame> frOr{this, "frOr"};
    // To be chosen independently of optS and optD, this pair needs a different parent or a button
    // group, because Qt's default exclusivity works per parent.
    Control<QRadioButton> optL{this, "optL"};
    Control<QRadioButton> optP{this, "optP"};
    Control<QPushButton> cmdOr{this, "cmdOr"};
    Control<QPushButton> cmdCancel2{this, "cmdCancel2"};

    Control<QFrame> FrPettyCash{this, "FrPettyCash"};
    Control<QLineEdit> txtPCDFrom{this, "txtPCDFrom"};
    Control<QLineEdit> txtPCDTo{this, "txtPCDTo"};
    Control<QPushButton> cmdPCDFrom{this, "cmdPCDFrom"};
    Control<QPushButton> cmdPCDTo{this, "cmdPCDTo"};
    Control<QLineEdit> txtPCPFrom{this, "txtPCPFrom"};
    Control<QLineEdit> txtPCPTo{this, "txtPCPTo"};
    Control<QPushButton> cmdPCPFrom{this, "cmdPCPFrom"};
    Control<QPushButton> cmdPCPTo{this, "cmdPCPTo"};
    Control<QLineEdit> txtPCAFrom{this, "txtPCAFrom"};
    Control<QLineEdit> txtPCATo{this, "txtPCATo"};
    Control<QPushButton> cmdPCAFrom{this, "cmdPCAFrom"};
    Control<QPushButton> cmdPCATo{this, "cmdPCATo"};
    Control<QPushButton> cmdPCOK{this, "cmdPCOK"};
    Control<QPushButton> cmdPCCancel{this, "cmdPCCancel"};

    Control<QFrame> FrCuSaSu{this, "FrCuSaSu"};
    Control<QLineEdit> txtCuSaSuDFrom{this, "txtCuSaSuDFrom"};
    Control<QLineEdit> txtCuSaSuDTo{this, "txtCuSaSuDTo"};
    Control<QPushButton> cmdCuSaSuDFrom{this, "cmdCuSaSuDFrom"};
    Control<QPushButton> cmdCuSaSuDTo{this, "cmdCuSaSuDTo"};
    Control<QLineEdit> txtCuSaSuCFrom{this, "txtCuSaSuCFrom"};
    Control<QLineEdit> txtCuSaSuCTo{this, "txtCuSaSuCTo"};
    Control<QPushButton> cmdCuSaSuCFrom{this, "cmdCuSaSuCFrom"};
    Control<QPushButton> cmdCuSaSuCTo{this, "cmdCuSaSuCTo"};
    Control<QPushButton> cmdCuSaSuOK{this, "cmdCuSaSuOK"};
    Control<QPushButton> cmdCuSaSuCancel{this, "cmdCuSaSuCancel"};

    Control<QFrame> FrCCReStmt{this, "FrCCReStmt"};
    Control<QLineEdit> txtCCReStmtDateFrom{this, "txtCCReStmtDateFrom"};
    Control<QLineEdit> TxtCCReStmtDateTo{this, "TxtCCReStmtDateTo"};
    Control<QPushButton> BtnCCReStmtDatefrom{this, "BtnCCReStmtDatefrom"};
    Control<QPushButton> BtnCCReStmtDateto{this, "BtnCCReStmtDateto"};
    Control<QLineEdit> txtCCReStmtPDQ{this, "txtCCReStmtPDQ"};
    // Shares the one button BtnCCReStmtPDQ with txtCCReStmtPDQ, so there are two boxes to keep
    // consistent.
    Control<QLineEdit> txtCCReStmtPDQCode{this, "txtCCReStmtPDQCode"};
    Control<QPushButton> BtnCCReStmtPDQ{this, "BtnCCReStmtPDQ"};
    Control<QComboBox> ComCCReStmtType{this, "ComCCReStmtType"};
    Control<QComboBox> ComCCReStmtStatus{this, "ComCCReStmtStatus"};
    Control<QPushButton> cmdCCReOK{this, "cmdCCReOK"};
    Control<QPushButton> cmdCCReCancel{this, "cmdCCReCancel"};

protected:
    // Esc takes the same path as a call to CloseFrames, so each press closes one layer: with a
    // second window over a visible panel, the centre closes on the third.
    void escape() override { CloseFrames(); }
    void closeEvent(QCloseEvent *event) override;
    bool previewKey(QObject *watched, QKeyEvent *event) override;
    // Returning true stops the event before the watched object sees it; false lets it through.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A call made from a base constructor would not reach this override, because virtual dispatch
    // stops at the class under construction.
    void layoutControls() override;

private:
    void buildTree();
    void buildFolderPanel();
    void buildAirTicketPanel();
    void buildStatementPanels();
    void buildAtolPanel();
    void buildOtherPanels();
    // Has to run after the widgets exist, since Qt refuses a connection whose sender is null.
    void connectControls();
    // The rule of at most one visible panel depends on hiding before showing: moving from the air
    // ticket panel to the ATOL panel without it would leave both frames visible.
    void hidePanels();
    void showOwnPanel(const TravelNodeAction &a);
    void showSecondWindow(const TravelNodeAction &a);
    void applyStatementSettings(const TravelNodeAction &a);
    void applyAtolSettings(const AtolSetting &s);
    // The panel's date boxes at OK: false (after "Invalid Date") when a filled one is no date.
    bool datesOf(std::initializer_list<QLineEdit *> boxes);
    // Packs two borrowed boxes into one value; it takes no ownership of them.
    DateBoxes dateBoxes(QLineEdit *from, QLineEdit *to) const;
    void PrintAtolReport();
    void PrintSaleAnalysisSummary();
    // One routine for both statement panels: true selects the customer's controls, false the
    // supplier's.
    void statementOk(bool customer);
    // Takes a function instead of a finished ReportRun, so the report is built when print calls
    // it. It must not be empty, as calling an empty std::function throws. A lambda that captures
    // locals by reference is valid only while those locals live.
    void print(const std::function<common::forms::ReportRun()> &build);
};

} // namespace tarvik::reports::travel::forms
