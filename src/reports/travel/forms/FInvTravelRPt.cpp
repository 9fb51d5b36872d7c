#include "reports/travel/forms/FInvTravelRPt.h"
#include "reports/travel/forms/TravelPanelControls.h"

#include "core/forms/ClassFormSeting.h"
#include "core/forms/FToolbar.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/travel/AirTicketReport.h"
#include "reports/travel/AtolReports.h"
#include "reports/travel/CashStatements.h"
#include "reports/travel/FolderReport.h"
#include "reports/travel/PartyStatements.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace tarvik::reports::travel::forms {

using core::rt;
using core::twipsToPixels;
using platform::dates::toDisplay;

FInvTravelRPt::FInvTravelRPt(QWidget *parent) : engine::ReportGridWindow(parent) {
    setObjectName(QStringLiteral("FInvTravelRPt"));
    setWindowTitle(QStringLiteral("Travel Report"));
    auto *strip = core::namedChild<QFrame>(this, QStringLiteral("Picture1"));
    strip->setGeometry(0, 0, px(3600), px(500));
    lblTravel =
        core::namedAt<QLabel>(strip, "lblTravel", 150, 80, 3000, 350, QStringLiteral("Travel"));
    core::namedAt<QLabel>(this, "lblSelectDetails", 150, 600, 3000, 285,
                          QStringLiteral("Select Details"));
    Tree = core::namedChild<QTreeWidget>(this, QStringLiteral("Tree"));
    Tree->setHeaderHidden(true);

    buildFolderPanel();
    buildAirTicketPanel();
    buildStatementPanels();
    buildAtolPanel();
    buildOtherPanels();
    buildTree();
    setDefaults();
    connectControls();
    connectPicks();
    setMinimumTwips(11000, 7500);
    resize(px(11000), px(7500));
    previewKeys();
}

void FInvTravelRPt::buildTree() {
    Tree->clear();
    std::map<QString, QTreeWidgetItem *> byKey;
    const QIcon image = style()->standardIcon(QStyle::SP_FileIcon);
    for (const TravelNode &n : travelNodes()) {
        auto *item = n.parent.isEmpty() ? new QTreeWidgetItem(Tree)
                                        : new QTreeWidgetItem(byKey.at(n.parent));
        item->setText(0, n.caption);
        item->setData(0, Qt::UserRole, n.key);
        item->setIcon(0, image);
        byKey[n.key] = item;
    }
    byKey.at(QStringLiteral("Travel"))->setExpanded(true);
}

void FInvTravelRPt::buildFolderPanel() {
    frFolder = core::panelFrame(this, "frFolder", 7600, 4600);
    Label3 = heading(frFolder, "Label3", "Folder Activity");
    SSTab1 = core::namedAt<QTabWidget>(frFolder, "SSTab1", 100, 450, 7400, 2900);
    auto *general = core::namedChild<QWidget>(SSTab1, QStringLiteral("SSTab1General"));
    auto *optional = core::namedChild<QWidget>(SSTab1, QStringLiteral("SSTab1Optional"));
    SSTab1->addTab(general, QStringLiteral("General"));
    SSTab1->addTab(optional, QStringLiteral("Optional"));
    Label4_0 = element(caption(general, "Label4", "FolderDate", -1), 0);
    txtDateFrom = box(general, "txtDateFrom", FromLeft, -1);
    BtnHDatefrom = dateButton(general, "BtnHDatefrom", txtDateFrom);
    txtdateto = box(general, "txtdateto", ToLeft, -1);
    BtnHDateto = dateButton(general, "BtnHDateto", txtdateto);
    caption(general, "lblFFolder", "Folder No", 0);
    TXTFOLDERNOFROM = box(general, "TXTFOLDERNOFROM", FromLeft, 0);
    BtnH2FNo1 = pickButton(general, "BtnH2FNo1", TXTFOLDERNOFROM);
    TXTFOLDERNOTO = box(general, "TXTFOLDERNOTO", ToLeft, 0);
    BtnH2FNo2 = pickButton(general, "BtnH2FNo2", TXTFOLDERNOTO);
    caption(general, "lblFProduct", "Product", 1);
    txtFProFrom = box(general, "txtFProFrom", FromLeft, 1);
    txtFProCodeFrom = codeBox(general, "txtFProCodeFrom");
    BtnH2Prod1 = pickButton(general, "BtnH2Prod1", txtFProFrom);
    txtFproTo = box(general, "txtFproTo", ToLeft, 1);
    txtFproCodeTo = codeBox(general, "txtFproCodeTo");
    BtnH2Prod2 = pickButton(general, "BtnH2Prod2", txtFproTo);
    caption(general, "lblFCustomer", "Customer", 2);
    txtFcustFrom = box(general, "txtFcustFrom", FromLeft, 2);
    txtFcustCodeFrom = codeBox(general, "txtFcustCodeFrom");
    BtnH2Cust1 = pickButton(general, "BtnH2Cust1", txtFcustFrom);
    txtFCustTo = box(general, "txtFCustTo", ToLeft, 2);
    txtFCustCodeTo = codeBox(general, "txtFCustCodeTo");
    BtnH2Cust2 = pickButton(general, "BtnH2Cust2", txtFCustTo);
    caption(general, "lblFBranch", "Branch", 3);
    txtFBRIDFrom = box(general, "txtFBRIDFrom", FromLeft, 3, 1200);
    cmdFBRIDFrom = pickButton(general, "cmdFBRIDFrom", txtFBRIDFrom);
    chkFCanclled = core::namedAt<QCheckBox>(general, "chkFCanclled", ToLeft, rowTop(3), 2500, 300,
                                            QStringLiteral("Include Cancelled"));

    caption(optional, "lblFUser", "User", -1);
    for (int i = 0; i < 2; ++i)
        txtFilter[i] = element(box(optional, "txtFilter", i == 0 ? FromLeft : ToLeft, -1), i);
    BtnUser = pickButton(optional, "BtnUser", txtFilter[0]);
    BtnUser1 = pickButton(optional, "BtnUser1", txtFilter[1]);
    caption(optional, "lblFStatus", "Status", 0);
    cmbStatus = core::namedAt<QComboBox>(optional, "cmbStatus", FromLeft, rowTop(0), BoxWidth, 300);
    cmbStatus->addItems({QStringLiteral("All"), QStringLiteral("Saved"), QStringLiteral("Invoiced"),
                         QStringLiteral("Refund"), QStringLiteral("Cancelled"),
                         QStringLiteral("Partial Refund")});

    OptFDet = core::namedAt<QRadioButton>(frFolder, "OptFDet", 150, 3450, 1500, 300,
                                          QStringLiteral("Detailed"));
    OptFSummary = core::namedAt<QRadioButton>(frFolder, "OptFSummary", 1700, 3450, 1500, 300,
                                              QStringLiteral("Summary"));
    OptFNotInvoice = core::namedAt<QRadioButton>(frFolder, "OptFNotInvoice", 3250, 3450, 1800, 300,
                                                 QStringLiteral("Not Invoiced"));
    cmdFOk = okButton(frFolder, "cmdFOk", 5200, 4000);
    cmdFCancel = cancelButton(frFolder, "cmdFCancel", 6400, 4000);
}

void FInvTravelRPt::buildAirTicketPanel() {
    QFrame *f = frAirTicket = core::panelFrame(this, "frAirTicket", 7600, 4600);
    Label17 = heading(f, "Label17");
    caption(f, "lblATDate", "Date", 0);
    txtATDateFrom = box(f, "txtATDateFrom", FromLeft, 0);
    BtnHATDatefrom = dateButton(f, "BtnHATDatefrom", txtATDateFrom);
    txtATDateTo = box(f, "txtATDateTo", ToLeft, 0);
    BtnHATDateTo = dateButton(f, "BtnHATDateTo", txtATDateTo);
    caption(f, "lblATFolder", "Folder No", 1);
    txtATFNoFrom = box(f, "txtATFNoFrom", FromLeft, 1);
    BtnHATFNo1 = pickButton(f, "BtnHATFNo1", txtATFNoFrom);
    txtATFnoTo = box(f, "txtATFnoTo", ToLeft, 1);
    BtnHATFNo2 = pickButton(f, "BtnHATFNo2", txtATFnoTo);
    caption(f, "lblATCustomer", "Customer", 2);
    txtATCNameFrom = box(f, "txtATCNameFrom", FromLeft, 2);
    txtATCNoFrom = codeBox(f, "txtATCNoFrom");
    BtnHATCust1 = pickButton(f, "BtnHATCust1", txtATCNameFrom);
    txtATCNameTo = box(f, "txtATCNameTo", ToLeft, 2);
    txtATCNoTo = codeBox(f, "txtATCNoTo");
    BtnHATCust2 = pickButton(f, "BtnHATCust2", txtATCNameTo);
    caption(f, "lblATSupplier", "Supplier", 3);
    txtATSNameFrom = box(f, "txtATSNameFrom", FromLeft, 3);
    txtATSNoFrom = codeBox(f, "txtATSNoFrom");
    BtnHATSuppFrom = pickButton(f, "BtnHATSuppFrom", txtATSNameFrom);
    txtATSNameTo = box(f, "txtATSNameTo", ToLeft, 3);
    txtATSNoTo = codeBox(f, "txtATSNoTo");
    BtnHATSuppTo = pickButton(f, "BtnHATSuppTo", txtATSNameTo);
    caption(f, "lblATDest", "Destination", 4);
    txtATDestNameFrom = box(f, "txtATDestNameFrom", FromLeft, 4);
    BtnHATDestFrom = pickButton(f, "BtnHATDestFrom", txtATDestNameFrom);
    txtATDestNameTo = box(f, "txtATDestNameTo", ToLeft, 4);
    BtnHATDestTo = pickButton(f, "BtnHATDestTo", txtATDestNameTo);
    caption(f, "lblATCountry", "Dest. Country", 5);
    txtDCountryF = box(f, "txtDCountryF", FromLeft, 5);
    BtnCF = pickButton(f, "BtnCF", txtDCountryF);
    caption(f, "lblATAirline", "Airline", 6);
    txtATALFrom = box(f, "txtATALFrom", FromLeft, 6);
    cmdATALFrom = pickButton(f, "cmdATALFrom", txtATALFrom);
    txtATALTo = box(f, "txtATALTo", ToLeft, 6);
    cmdATALTo = pickButton(f, "cmdATALTo", txtATALTo);
    OptATDetail = core::namedAt<QRadioButton>(f, "OptATDetail", 150, rowTop(7), 1500, 300,
                                              QStringLiteral("Detailed"));
    OptATSummary = core::namedAt<QRadioButton>(f, "OptATSummary", 1700, rowTop(7), 1500, 300,
                                               QStringLiteral("Summary"));
    cmdATOk = okButton(f, "cmdATOk", 5200, 4000);
    cmdATCancel = cancelButton(f, "cmdATCancel", 6400, 4000);
}

void FInvTravelRPt::buildStatementPanels() {
    QFrame *f = FrCustStmt = core::panelFrame(this, "FrCustStmt", 7600, 4600);
    Label9 = heading(f, "Label9");
    caption(f, "lblCStmtDate", "Date", 0);
    txtCStmtDateFrom = box(f, "txtCStmtDateFrom", FromLeft, 0);
    BtnHCStmtDatefrom = dateButton(f, "BtnHCStmtDatefrom", txtCStmtDateFrom);
    TxtCStmtDateTo = box(f, "TxtCStmtDateTo", ToLeft, 0);
    BtnHCStmtDateto = dateButton(f, "BtnHCStmtDateto", TxtCStmtDateTo);
    caption(f, "lblCStmtFolder", "Folder No", 1);
    TxtCStmtFNoFrom = box(f, "TxtCStmtFNoFrom", FromLeft, 1);
    BtnH2CStmtFNo1 = pickButton(f, "BtnH2CStmtFNo1", TxtCStmtFNoFrom);
    TxtCStmtFNoTo = box(f, "TxtCStmtFNoTo", ToLeft, 1);
    BtnH2CStmtFNo2 = pickButton(f, "BtnH2CStmtFNo2", TxtCStmtFNoTo);
    caption(f, "lblCStmtCustomer", "Customer", 2);
    txtCStmtFrom = box(f, "txtCStmtFrom", FromLeft, 2);
    txtCStmtCustCodeFrom = codeBox(f, "txtCStmtCustCodeFrom");
    BtnH2CStmtCust1 = pickButton(f, "BtnH2CStmtCust1", txtCStmtFrom);
    txtCStmtTo = box(f, "txtCStmtTo", ToLeft, 2);
    txtCStmtCustCodeTo = codeBox(f, "txtCStmtCustCodeTo");
    BtnH2CStmtCust2 = pickButton(f, "BtnH2CStmtCust2", txtCStmtTo);
    caption(f, "lblCStmtAged", "Aged as on", 3);
    TxtCStmtAged = box(f, "TxtCStmtAged", FromLeft, 3);
    BtnHCStmtAged = dateButton(f, "BtnHCStmtAged", TxtCStmtAged);
    caption(f, "lblCStmtVrtype", "Vr Type", 4);
    txtCStmtVrtype = box(f, "txtCStmtVrtype", FromLeft, 4);
    txtCStmtCustVrCode = codeBox(f, "txtCStmtCustVrCode");
    BtnH2CStmtVrtype = pickButton(f, "BtnH2CStmtVrtype", txtCStmtVrtype);
    chkCStmtSummary = core::namedAt<QCheckBox>(f, "chkCStmtSummary", 150, rowTop(5), 1500, 300,
                                               QStringLiteral("Summary"));
    chkCStmtShowPass = core::namedAt<QCheckBox>(f, "chkCStmtShowPass", 1700, rowTop(5), 2000, 300,
                                                QStringLiteral("Passenger Name"));
    chkAlreadyPaid = core::namedAt<QCheckBox>(f, "chkAlreadyPaid", 3800, rowTop(5), 2000, 300,
                                              QStringLiteral("Already Paid"));
    cmdCustOK = okButton(f, "cmdCustOK", 5200, 4000);
    cmdcustCancel = cancelButton(f, "cmdcustCancel", 6400, 4000);

    f = FrSuppStmt = core::panelFrame(this, "FrSuppStmt", 7600, 4600);
    Label36 = heading(f, "Label36");
    caption(f, "lblSStmtDate", "Date", 0);
    txtSStmtDateFrom = box(f, "txtSStmtDateFrom", FromLeft, 0);
    BtnHSStmtDatefrom = dateButton(f, "BtnHSStmtDatefrom", txtSStmtDateFrom);
    TxtSStmtDateTo = box(f, "TxtSStmtDateTo", ToLeft, 0);
    BtnHSStmtDateto = dateButton(f, "BtnHSStmtDateto", TxtSStmtDateTo);
    caption(f, "lblSStmtFolder", "Folder No", 1);
    TxtSStmtFNoFrom = box(f, "TxtSStmtFNoFrom", FromLeft, 1);
    BtnH2SStmtFNo1 = pickButton(f, "BtnH2SStmtFNo1", TxtSStmtFNoFrom);
    TxtSStmtFNoTo = box(f, "TxtSStmtFNoTo", ToLeft, 1);
    BtnH2SStmtFNo2 = pickButton(f, "BtnH2SStmtFNo2", TxtSStmtFNoTo);
    caption(f, "lblSStmtSupplier", "Supplier", 2);
    txtSStmtFrom = box(f, "txtSStmtFrom", FromLeft, 2);
    txtSStmtSuppCodeFrom = codeBox(f, "txtSStmtSuppCodeFrom");
    BtnH2SStmtCust1 = pickButton(f, "BtnH2SStmtCust1", txtSStmtFrom);
    txtSStmtTo = box(f, "txtSStmtTo", ToLeft, 2);
    txtSStmtSuppCodeTo = codeBox(f, "txtSStmtSuppCodeTo");
    BtnH2SStmtSupp2 = pickButton(f, "BtnH2SStmtSupp2", txtSStmtTo);
    caption(f, "lblSStmtAged", "Aged as on", 3);
    TxtSStmtAged = box(f, "TxtSStmtAged", FromLeft, 3);
    BtnHSStmtAged = dateButton(f, "BtnHSStmtAged", TxtSStmtAged);
    caption(f, "lblSStmtVrtype", "Vr Type", 4);
    txtSStmtVrtype = box(f, "txtSStmtVrtype", FromLeft, 4);
    txtSStmtSuppVrCode = codeBox(f, "txtSStmtSuppVrCode");
    BtnH2SStmtVrtype = pickButton(f, "BtnH2SStmtVrtype", txtSStmtVrtype);
    chkSStmtSummary = core::namedAt<QCheckBox>(f, "chkSStmtSummary", 150, rowTop(5), 1500, 300,
                                               QStringLiteral("Summary"));
    chkSAlreadyPaid = core::namedAt<QCheckBox>(f, "chkSAlreadyPaid", 3800, rowTop(5), 2000, 300,
                                               QStringLiteral("Already Paid"));
    cmdSuppOK = okButton(f, "cmdSuppOK", 5200, 4000);
    cmdSuppCancel = cancelButton(f, "cmdSuppCancel", 6400, 4000);
}

void FInvTravelRPt::buildAtolPanel() {
    QFrame *f = frATOL = core::panelFrame(this, "frATOL", 7600, 4000);
    Label23 = heading(f, "Label23");
    SSTab2 = core::namedAt<QTabWidget>(f, "SSTab2", 100, 450, 7400, 2300);
    auto *general = core::namedChild<QWidget>(SSTab2, QStringLiteral("SSTab2General"));
    auto *optional = core::namedChild<QWidget>(SSTab2, QStringLiteral("SSTab2Optional"));
    SSTab2->addTab(general, QStringLiteral("General"));
    SSTab2->addTab(optional, QStringLiteral("Optional"));
    caption(general, "lblATOLType", "Type", -1);
    cmbType = core::namedAt<QComboBox>(general, "cmbType", FromLeft, rowTop(-1), 3500, 300);
    cmbType->addItems({QStringLiteral("Provider"), QStringLiteral("Scheduled Bonded (Cat 2)"),
                       QStringLiteral("Supplier ATOL"), QStringLiteral("Fully Bonded (Cat 1)"),
                       QStringLiteral("Agency( Cat 3)"), QStringLiteral("Other Faciliteis (Cat 3)"),
                       QStringLiteral("ATOL to ATOL (Cat 4)"), QStringLiteral("Non Air"),
                       QStringLiteral("All")});
    caption(general, "lblATOLDate", "Date", 0);
    txtATOLfrm = box(general, "txtATOLfrm", FromLeft, 0);
    dtpFrm = dateButton(general, "dtpFrm", txtATOLfrm);
    txtATOLTo = box(general, "txtATOLTo", ToLeft, 0);
    dtpTo = dateButton(general, "dtpTo", txtATOLTo);
    Label4_14 = element(caption(general, "Label4", "Branch", 1), 14);
    txtATOLBRIDFrom = box(general, "txtATOLBRIDFrom", FromLeft, 1, 1200);
    cmdATOLBRIDFrom = pickButton(general, "cmdATOLBRIDFrom", txtATOLBRIDFrom);
    caption(optional, "lblATOLUser", "User", -1);
    for (int i = 2; i < 4; ++i)
        txtFilter[i] = element(box(optional, "txtFilter", i == 2 ? FromLeft : ToLeft, -1), i);
    BtnUser2 = pickButton(optional, "BtnUser2", txtFilter[2]);
    BtnUser3 = pickButton(optional, "BtnUser3", txtFilter[3]);
    optS = core::namedAt<QRadioButton>(f, "optS", 150, 2900, 1500, 300, QStringLiteral("Summary"));
    optD =
        core::namedAt<QRadioButton>(f, "optD", 1700, 2900, 1500, 300, QStringLiteral("Detailed"));
    cmdOK = okButton(f, "cmdOK", 5200, 3400);
    cmdCancel1 = cancelButton(f, "cmdCancel1", 6400, 3400);
    frOr = core::panelFrame(f, "frOr", 3400, 1500);
    frOr->move(px(2000), px(1000));
    core::namedAt<QLabel>(frOr, "lblOrientation", 150, 100, 2000, 285,
                          QStringLiteral("Orientation"));
    optL =
        core::namedAt<QRadioButton>(frOr, "optL", 150, 450, 1500, 300, QStringLiteral("Landscape"));
    optP =
        core::namedAt<QRadioButton>(frOr, "optP", 1700, 450, 1500, 300, QStringLiteral("Portrait"));
    cmdOr = okButton(frOr, "cmdOr", 1000, 950);
    cmdCancel2 = cancelButton(frOr, "cmdCancel2", 2150, 950);
}

void FInvTravelRPt::buildOtherPanels() {
    QFrame *f = FrPettyCash = core::panelFrame(this, "FrPettyCash", 7600, 2700);
    heading(f, "Label56", "Petty Cash");
    caption(f, "lblPCDate", "Date", 0);
    txtPCDFrom = box(f, "txtPCDFrom", FromLeft, 0);
    cmdPCDFrom = dateButton(f, "cmdPCDFrom", txtPCDFrom);
    txtPCDTo = box(f, "txtPCDTo", ToLeft, 0);
    cmdPCDTo = dateButton(f, "cmdPCDTo", txtPCDTo);
    caption(f, "lblPCPetty", "Petty Cash", 1);
    txtPCPFrom = box(f, "txtPCPFrom", FromLeft, 1);
    cmdPCPFrom = pickButton(f, "cmdPCPFrom", txtPCPFrom);
    txtPCPTo = box(f, "txtPCPTo", ToLeft, 1);
    cmdPCPTo = pickButton(f, "cmdPCPTo", txtPCPTo);
    caption(f, "lblPCAccount", "Account", 2);
    txtPCAFrom = box(f, "txtPCAFrom", FromLeft, 2);
    cmdPCAFrom = pickButton(f, "cmdPCAFrom", txtPCAFrom);
    txtPCATo = box(f, "txtPCATo", ToLeft, 2);
    cmdPCATo = pickButton(f, "cmdPCATo", txtPCATo);
    cmdPCOK = okButton(f, "cmdPCOK", 5200, 2100);
    cmdPCCancel = cancelButton(f, "cmdPCCancel", 6400, 2100);

    f = FrCuSaSu = core::panelFrame(this, "FrCuSaSu", 7600, 2300);
    heading(f, "Label60", "Customer Sales Summary");
    caption(f, "lblCuSaSuDate", "Date", 0);
    txtCuSaSuDFrom = box(f, "txtCuSaSuDFrom", FromLeft, 0);
    cmdCuSaSuDFrom = dateButton(f, "cmdCuSaSuDFrom", txtCuSaSuDFrom);
    txtCuSaSuDTo = box(f, "txtCuSaSuDTo", ToLeft, 0);
    cmdCuSaSuDTo = dateButton(f, "cmdCuSaSuDTo", txtCuSaSuDTo);
    caption(f, "lblCuSaSuCustomer", "Customer", 1);
    txtCuSaSuCFrom = box(f, "txtCuSaSuCFrom", FromLeft, 1);
    cmdCuSaSuCFrom = pickButton(f, "cmdCuSaSuCFrom", txtCuSaSuCFrom);
    txtCuSaSuCTo = box(f, "txtCuSaSuCTo", ToLeft, 1);
    cmdCuSaSuCTo = pickButton(f, "cmdCuSaSuCTo", txtCuSaSuCTo);
    cmdCuSaSuOK = okButton(f, "cmdCuSaSuOK", 5200, 1700);
    cmdCuSaSuCancel = cancelButton(f, "cmdCuSaSuCancel", 6400, 1700);

    f = FrCCReStmt = core::panelFrame(this, "FrCCReStmt", 7600, 2700);
    heading(f, "Label44", "Credit Card Reconciliation Statement");
    caption(f, "lblCCReDate", "Date", 0);
    txtCCReStmtDateFrom = box(f, "txtCCReStmtDateFrom", FromLeft, 0);
    BtnCCReStmtDatefrom = dateButton(f, "BtnCCReStmtDatefrom", txtCCReStmtDateFrom);
    TxtCCReStmtDateTo = box(f, "TxtCCReStmtDateTo", ToLeft, 0);
    BtnCCReStmtDateto = dateButton(f, "BtnCCReStmtDateto", TxtCCReStmtDateTo);
    caption(f, "lblCCReCard", "Credit Card", 1);
    txtCCReStmtPDQ = box(f, "txtCCReStmtPDQ", FromLeft, 1);
    txtCCReStmtPDQCode = codeBox(f, "txtCCReStmtPDQCode");
    BtnCCReStmtPDQ = pickButton(f, "BtnCCReStmtPDQ", txtCCReStmtPDQ);
    caption(f, "lblCCReType", "Type", 2);
    ComCCReStmtType =
        core::namedAt<QComboBox>(f, "ComCCReStmtType", FromLeft, rowTop(2), BoxWidth, 300);
    ComCCReStmtType->addItems(
        {QStringLiteral("All"), QStringLiteral("Payments"), QStringLiteral("Receipts")});
    ComCCReStmtStatus =
        core::namedAt<QComboBox>(f, "ComCCReStmtStatus", ToLeft, rowTop(2), BoxWidth, 300);
    ComCCReStmtStatus->addItems(
        {QStringLiteral("Not Reconciled"), QStringLiteral("Reconciled"), QStringLiteral("All")});
    cmdCCReOK = okButton(f, "cmdCCReOK", 5200, 2100);
    cmdCCReCancel = cancelButton(f, "cmdCCReCancel", 6400, 2100);
}

void FInvTravelRPt::setDefaults() {
    const auto &s = rt();
    const QString today = toDisplay(s.vdProgramDate);
    for (QLineEdit *b :
         {txtDateFrom, txtdateto, txtCStmtDateFrom, TxtCStmtDateTo, TxtCStmtAged, txtSStmtDateFrom,
          TxtSStmtDateTo, TxtSStmtAged, txtATDateFrom, txtATDateTo, txtATOLfrm, txtATOLTo,
          txtCCReStmtDateFrom, TxtCCReStmtDateTo, txtPCDFrom, txtPCDTo})
        b->setText(today);
    txtCuSaSuDFrom->setText(toDisplay(s.vdSDATE));
    txtCuSaSuDTo->setText(toDisplay(s.vdEDATE));
    cmbStatus->setCurrentIndex(0);
    cmbType->setCurrentIndex(8);
    ComCCReStmtType->setCurrentIndex(0);
    ComCCReStmtStatus->setCurrentIndex(0);
    OptFDet->setChecked(true);
    OptATDetail->setChecked(true);
    optD->setChecked(true);
    optP->setChecked(true);
    if (auto *main = dynamic_cast<QWidget *>(s.mainWindow))
        setWindowIcon(main->windowIcon());
}

// ---- Tree ----

QTreeWidgetItem *FInvTravelRPt::node(const QString &key) const {
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

QString FInvTravelRPt::selectedKey() const {
    const QTreeWidgetItem *item = Tree->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QFrame *FInvTravelRPt::panel(TravelPanel p) const {
    switch (p) {
    case TravelPanel::Folder:
        return frFolder;
    case TravelPanel::AirTicket:
        return frAirTicket;
    case TravelPanel::CustStmt:
        return FrCustStmt;
    case TravelPanel::SuppStmt:
        return FrSuppStmt;
    case TravelPanel::Atol:
        return frATOL;
    case TravelPanel::PettyCash:
        return FrPettyCash;
    case TravelPanel::CuSaSu:
        return FrCuSaSu;
    case TravelPanel::CCReStmt:
        return FrCCReStmt;
    case TravelPanel::None:
        break;
    }
    return nullptr;
}

// The order Esc looks for an open panel in.
static constexpr TravelPanel EscapeOrder[] = {
    TravelPanel::Folder,   TravelPanel::CustStmt,  TravelPanel::SuppStmt, TravelPanel::AirTicket,
    TravelPanel::CCReStmt, TravelPanel::PettyCash, TravelPanel::CuSaSu,   TravelPanel::Atol};

TravelPanel FInvTravelRPt::visiblePanel() const {
    for (TravelPanel p : EscapeOrder)
        if (panel(p)->isVisible())
            return p;
    return TravelPanel::None;
}

void FInvTravelRPt::hidePanels() {
    for (TravelPanel p : EscapeOrder)
        panel(p)->hide();
}

void FInvTravelRPt::Tree_Click(const QString &key) {
    const TravelNodeAction a = travelNodeAction(key);
    if (a.effect == TravelEffect::Nothing)
        return;
    if (!a.rightsCode.isEmpty() && !core::CheckUserRights(a.rightsCode, 0))
        return;
    switch (a.effect) {
    case TravelEffect::OwnPanel:
        showOwnPanel(a);
        return;
    case TravelEffect::SecondWindow:
        showSecondWindow(a);
        return;
    case TravelEffect::MonthWiseProfitLoss:
        hidePanels();
        if (QWidget *second =
                core::FormRegistry::instance().loadedForm(QStringLiteral("FInvTravelRPt2")))
            second->hide();
        core::showRegisteredForm(QStringLiteral("FPandLVertical"));
        return;
    case TravelEffect::Nothing:
        return;
    }
}

void FInvTravelRPt::showOwnPanel(const TravelNodeAction &a) {
    hidePanels();
    QFrame *f = panel(a.panel);
    f->move(px(5500), px(1800));
    switch (a.panel) {
    case TravelPanel::Folder:
        SSTab1->setCurrentIndex(0);
        Label4_0->setText(a.dateCaption);
        break;
    case TravelPanel::AirTicket:
        Label17->setText(a.heading);
        break;
    case TravelPanel::CustStmt:
    case TravelPanel::SuppStmt:
        applyStatementSettings(a);
        break;
    case TravelPanel::Atol:
        Label23->setText(a.heading);
        applyAtolSettings(*a.atol);
        break;
    default:
        break;
    }
    f->show();
    f->raise();
    core::FormRegistry::instance().unloadForm(QStringLiteral("FInvTravelRPt2"));
}

void FInvTravelRPt::applyStatementSettings(const TravelNodeAction &a) {
    const bool customer = a.panel == TravelPanel::CustStmt;
    (customer ? Label9 : Label36)->setText(a.heading);
    const auto apply = [](QCheckBox *box, const CheckSetting &s) {
        if (s.checked)
            box->setChecked(*s.checked);
        box->setEnabled(s.enabled);
        box->setVisible(s.visible);
    };
    apply(customer ? chkCStmtSummary : chkSStmtSummary, *a.summary);
    apply(customer ? chkAlreadyPaid : chkSAlreadyPaid, *a.alreadyPaid);
}

void FInvTravelRPt::applyAtolSettings(const AtolSetting &s) {
    SSTab2->setTabVisible(1, s.optionalTab);
    if (!s.optionalTab)
        SSTab2->setCurrentIndex(0);
    for (QWidget *w : std::initializer_list<QWidget *>{Label4_14, txtATOLBRIDFrom, cmdATOLBRIDFrom})
        w->setVisible(s.optionalTab);
    optD->setEnabled(s.detailedEnabled);
    optS->setEnabled(s.summaryEnabled);
    if (s.detailedChosen)
        (*s.detailedChosen ? optD : optS)->setChecked(true);
}

void FInvTravelRPt::showSecondWindow(const TravelNodeAction &a) {
    hidePanels();
    auto &forms = core::FormRegistry::instance();
    const QString name = QStringLiteral("FInvTravelRPt2");
    if (!forms.isRegistered(name))
        return;
    QWidget *second = forms.form(name);
    auto *f = qobject_cast<QFrame *>(core::namedControl(second, a.secondPanel));
    if (!f)
        return;
    const auto control = [second](const char *n) {
        return core::namedControl(second, QString::fromLatin1(n));
    };
    if (a.commissionChecksVisible) {
        const bool sales = a.secondPanel == QLatin1String("FrAgentSC");
        for (const char *n :
             sales ? std::initializer_list<const char *>{"chkASCRCC", "chkASCRSummary"}
                   : std::initializer_list<const char *>{"chkAPCRCC"})
            if (QWidget *w = control(n))
                w->setVisible(*a.commissionChecksVisible);
        f->setProperty("Tag", a.commissionTag);
    }
    if (a.commission) {
        if (QWidget *w = control("Label8"))
            core::setControlText(w, a.commission->heading);
        for (const char *n : {"Label12_57", "txtPOPDocNo", "cmdPOPDocNo"})
            if (QWidget *w = control(n))
                w->setVisible(a.commission->documentRow);
        for (const char *n : {"Label12_55", "txtSupplier", "cmdSupp"})
            if (QWidget *w = control(n))
                w->setVisible(!a.commission->documentRow);
        if (QWidget *w = control("cmbPOPStatus")) {
            core::setControlText(w, a.commission->statusText);
            w->setEnabled(a.commission->statusEnabled);
        }
        if (!a.commission->documentRow) {
            // The supplier row takes the document row's place, emptied.
            const std::pair<const char *, const char *> rows[] = {{"Label12_55", "Label12_57"},
                                                                  {"txtSupplier", "txtPOPDocNo"},
                                                                  {"cmdSupp", "cmdPOPDocNo"}};
            for (const auto &[moved, place] : rows)
                if (QWidget *m = control(moved); m && control(place))
                    m->move(m->x(), control(place)->y());
            if (QWidget *w = control("txtSupplier")) {
                core::setControlText(w, QString());
                w->setProperty("Tag", QString());
            }
        }
    }
    f->show();
    f->raise();
    second->setGeometry(px(5500), px(3500), f->width(), f->height());
    second->show();
}

void FInvTravelRPt::CloseFrames() {
    auto &forms = core::FormRegistry::instance();
    if (QWidget *second = forms.loadedForm(QStringLiteral("FInvTravelRPt2"));
        second && second->isVisible()) {
        forms.unloadForm(QStringLiteral("FInvTravelRPt2"));
        return;
    }
    const TravelPanel open = visiblePanel();
    if (open != TravelPanel::None)
        panel(open)->hide();
    else
        close();
}

void FInvTravelRPt::closeEvent(QCloseEvent *event) {
    core::FormRegistry::instance().unloadForm(QStringLiteral("FInvTravelRPt2"));
    const auto &s = rt();
    if (s.vbEasyMenu && !s.vbFullMenu) {
        if (auto *main = dynamic_cast<QWidget *>(s.mainWindow))
            main->hide();
        core::forms::FToolbar::backFromEasyMenuWindow();
    }
    engine::ReportGridWindow::closeEvent(event);
}

// ---- Dates ----

bool FInvTravelRPt::acceptDate(QLineEdit *box, QLineEdit *notBefore) {
    const QDate d = platform::dates::parseDisplay(box->text());
    const bool early = d.isValid() && notBefore &&
                       platform::dates::parseDisplay(notBefore->text()).isValid() &&
                       d < platform::dates::parseDisplay(notBefore->text());
    if (d.isValid() && !early) {
        box->setText(toDisplay(d));
        return true;
    }
    platform::Messages::show(QStringLiteral("Invalid Date"), core::programTitle(),
                             platform::Buttons::Ok, platform::Icon::Information, this);
    box->setText(toDisplay(rt().vdProgramDate));
    box->setFocus();
    return false;
}

bool FInvTravelRPt::datesOf(std::initializer_list<QLineEdit *> boxes) {
    return filledBoxesHoldDates(this, boxes);
}

DateBoxes FInvTravelRPt::dateBoxes(QLineEdit *from, QLineEdit *to) const {
    DateBoxes d{from->text(), to->text(), platform::dates::parseDisplay(from->text()),
                platform::dates::parseDisplay(to->text())};
    if (from->text().trimmed().isEmpty() || to->text().trimmed().isEmpty())
        d.from = d.to = QDate();
    return d;
}

// ---- OK ----

void FInvTravelRPt::print(const engine::TemplatePrint &p) {
    QApplication::restoreOverrideCursor();
    engine::printTemplate(p);
}

void FInvTravelRPt::refuse(const QString &message) {
    QApplication::restoreOverrideCursor();
    platform::Messages::show(message, TravelReportTitle, platform::Buttons::Ok,
                             platform::Icon::Information, this);
}

void FInvTravelRPt::cmdFOk_Click() {
    if (!datesOf({txtDateFrom, txtdateto}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FolderChoice c;
    c.nodeKey = selectedKey();
    c.kind = OptFSummary->isChecked()      ? FolderReportKind::Summary
             : OptFNotInvoice->isChecked() ? FolderReportKind::NotInvoiced
                                           : FolderReportKind::Detailed;
    c.dates = dateBoxes(txtDateFrom, txtdateto);
    c.folderFrom = TXTFOLDERNOFROM->text();
    c.folderTo = TXTFOLDERNOTO->text();
    c.productFrom = {txtFProFrom->text(), codeOf(txtFProCodeFrom)};
    c.productTo = {txtFproTo->text(), codeOf(txtFproCodeTo)};
    c.customerFrom = {txtFcustFrom->text(), codeOf(txtFcustCodeFrom)};
    c.customerTo = {txtFCustTo->text(), codeOf(txtFCustCodeTo)};
    c.userFrom = txtFilter[0]->text();
    c.userTo = txtFilter[1]->text();
    c.branch = txtFBRIDFrom->text();
    c.status = cmbStatus->currentIndex();
    c.statusText = cmbStatus->currentText();
    c.includeCancelled = chkFCanclled->isChecked();
    if (const auto p = folderReportPrint(c))
        print(*p);
    else
        refuse(EnterCriteria);
}

void FInvTravelRPt::cmdATOk_Click() {
    if (!datesOf({txtATDateFrom, txtATDateTo}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AirTicketChoice c;
    c.heading = Label17->text();
    c.summary = OptATSummary->isChecked();
    c.dates = dateBoxes(txtATDateFrom, txtATDateTo);
    c.folderFrom = txtATFNoFrom->text();
    c.folderTo = txtATFnoTo->text();
    c.customerFrom = {txtATCNameFrom->text(), codeOf(txtATCNoFrom)};
    c.customerTo = {txtATCNameTo->text(), codeOf(txtATCNoTo)};
    c.supplierFrom = {txtATSNameFrom->text(), codeOf(txtATSNoFrom)};
    c.supplierTo = {txtATSNameTo->text(), codeOf(txtATSNoTo)};
    c.destinationFrom = txtATDestNameFrom->text();
    c.destinationTo = txtATDestNameTo->text();
    c.country = txtDCountryF->text();
    print(airTicketPrint(c));
}

void FInvTravelRPt::cmdCustOK_Click() {
    if (!datesOf({txtCStmtDateFrom, TxtCStmtDateTo, TxtCStmtAged}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StatementChoice c;
    c.heading = Label9->text();
    c.dates = dateBoxes(txtCStmtDateFrom, TxtCStmtDateTo);
    c.folderFrom = TxtCStmtFNoFrom->text();
    c.folderTo = TxtCStmtFNoTo->text();
    c.partyFrom = {txtCStmtFrom->text(), codeOf(txtCStmtCustCodeFrom)};
    c.partyTo = {txtCStmtTo->text(), codeOf(txtCStmtCustCodeTo)};
    c.agedText = TxtCStmtAged->text();
    c.voucherType = {txtCStmtVrtype->text(), codeOf(txtCStmtCustVrCode)};
    c.summary = chkCStmtSummary->isChecked();
    c.alreadyPaid = chkAlreadyPaid->isChecked();
    c.showPassengers = chkCStmtShowPass->isChecked();
    const StatementOutcome out = customerStatementPrint(c);
    if (out.refusal.isEmpty())
        print(out.print);
    else
        refuse(out.refusal);
}

void FInvTravelRPt::cmdSuppOK_Click() {
    if (!datesOf({txtSStmtDateFrom, TxtSStmtDateTo, TxtSStmtAged}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StatementChoice c;
    c.heading = Label36->text();
    c.dates = dateBoxes(txtSStmtDateFrom, TxtSStmtDateTo);
    c.folderFrom = TxtSStmtFNoFrom->text();
    c.folderTo = TxtSStmtFNoTo->text();
    c.partyFrom = {txtSStmtFrom->text(), codeOf(txtSStmtSuppCodeFrom)};
    c.partyTo = {txtSStmtTo->text(), codeOf(txtSStmtSuppCodeTo)};
    c.agedText = TxtSStmtAged->text();
    c.voucherType = {txtSStmtVrtype->text(), codeOf(txtSStmtSuppVrCode)};
    c.summary = chkSStmtSummary->isChecked();
    c.alreadyPaid = chkSAlreadyPaid->isChecked();
    const StatementOutcome out = supplierStatementPrint(c);
    if (out.refusal.isEmpty())
        print(out.print);
    else
        refuse(out.refusal);
}

void FInvTravelRPt::cmdOK_Click() {
    const QString key = selectedKey();
    if (key == QLatin1String("ATOL") || key == QLatin1String("ATOLSum")) {
        if (optD->isChecked()) {
            frOr->show();
            frOr->raise();
        } else {
            PrintAtolReport();
        }
    } else if (key == QLatin1String("SAS") || key == QLatin1String("SASwoCOMONLY")) {
        PrintSaleAnalysisSummary();
    }
    // "ATOL_1101.1" prints nothing.
}

void FInvTravelRPt::cmdOr_Click() {
    PrintAtolReport();
    frOr->hide();
}

void FInvTravelRPt::PrintAtolReport() {
    if (!datesOf({txtATOLfrm, txtATOLTo}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AtolChoice c;
    c.heading = Label23->text();
    c.detailed = optD->isChecked();
    c.landscape = optL->isChecked();
    c.dates = dateBoxes(txtATOLfrm, txtATOLTo);
    c.category = cmbType->currentIndex();
    c.categoryText = cmbType->currentText();
    print(atolReportPrint(c));
}

void FInvTravelRPt::PrintSaleAnalysisSummary() {
    if (!datesOf({txtATOLfrm, txtATOLTo}))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaleAnalysisChoice c;
    c.heading = Label23->text();
    c.withoutCommission = selectedKey() == QLatin1String("SASwoCOMONLY");
    c.dates = dateBoxes(txtATOLfrm, txtATOLTo);
    c.category = cmbType->currentIndex();
    c.categoryText = cmbType->currentText();
    c.userFrom = txtFilter[2]->text();
    c.userTo = txtFilter[3]->text();
    c.branch = txtATOLBRIDFrom->text();
    print(saleAnalysisPrint(c));
}

void FInvTravelRPt::cmdPCOK_Click() {
    if (!datesOf({txtPCDFrom, txtPCDTo}))
        return;
    PettyCashChoice c;
    c.yearId = rt().vsYEARID;
    c.dates = dateBoxes(txtPCDFrom, txtPCDTo);
    c.boxFrom = {txtPCPFrom->text(), tagOf(txtPCPFrom)};
    c.boxTo = {txtPCPTo->text(), tagOf(txtPCPTo)};
    c.accountFrom = {txtPCAFrom->text(), core::valueText(tagOf(txtPCAFrom)).toLongLong()};
    c.accountTo = {txtPCATo->text(), core::valueText(tagOf(txtPCATo)).toLongLong()};
    if (const auto p = pettyCashPrint(c))
        print(*p);
    else
        refuse(EnterCriteria);
}

void FInvTravelRPt::cmdCuSaSuOK_Click() {
    if (!datesOf({txtCuSaSuDFrom, txtCuSaSuDTo}))
        return;
    CustomerSalesChoice c;
    c.dates = dateBoxes(txtCuSaSuDFrom, txtCuSaSuDTo);
    c.customerFrom = {txtCuSaSuCFrom->text(), core::valueText(tagOf(txtCuSaSuCFrom)).toLongLong()};
    c.customerTo = {txtCuSaSuCTo->text(), core::valueText(tagOf(txtCuSaSuCTo)).toLongLong()};
    if (const auto p = customerSalesPrint(c))
        print(*p);
    else
        refuse(EnterCriteria);
}

void FInvTravelRPt::cmdCCReOK_Click() {
    if (!datesOf({txtCCReStmtDateFrom, TxtCCReStmtDateTo}))
        return;
    CardStatementChoice c;
    c.dates = dateBoxes(txtCCReStmtDateFrom, TxtCCReStmtDateTo);
    c.processorName = txtCCReStmtPDQ->text();
    c.processor = codeOf(txtCCReStmtPDQCode);
    c.entriesText = ComCCReStmtType->currentText();
    c.entries = static_cast<CardEntries>(std::max(0, ComCCReStmtType->currentIndex()));
    c.state = static_cast<CardState>(std::max(0, ComCCReStmtStatus->currentIndex()));
    print(cardStatementPrint(c));
}

// ---- Picks and calendars ----

void FInvTravelRPt::connectPicks() {
    const QString folderSql = QStringLiteral(
        "SELECT FOLDERNO,CUSTOMERNAME,FOLDERNO,FOLDERNO FROM FOLDERMASTER ORDER BY FOLDERNO");
    const QString folderHeading = listHeading({{"Folder No", 67}, {"Customer Name", 45}});
    const QString customerSql = QStringLiteral(
        "SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE PRTYCUSTORSUPP=0");
    const QString supplierSql = QStringLiteral(
        "SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE PRTYCUSTORSUPP=1");
    const QString customerHeading = listHeading({{"Customer Name", 71}, {"Code", 36}});
    const QString supplierHeading = listHeading({{"Supplier Name", 71}, {"Code", 36}});
    const QString userSql = QStringLiteral("SELECT UNAME,UID FROM USERS");
    const QString userHeading = listHeading({{"User Name", 67}, {"Id", 34}});
    const QString branchSql =
        QStringLiteral("SELECT BRNAME,BRID,BRID,BRID FROM BRANCH ORDER BY BRID;");
    const QString branchHeading = listHeading({{"Branch Name", 79}, {"ID", 23}});
    const QString vrSql = QStringLiteral("SELECT VRNAME,VRTYPE,VRTYPE,VRTYPE FROM QEL1000");
    const QString vrHeading = listHeading({{"Vr Name", 65}, {"Code", 36}});
    const QString citySql =
        QStringLiteral("SELECT CITYNAME,CITYID,CITYCODE,CITYCODE FROM CITYCODES order by cityname");
    const QString cityHeading = listHeading({{"City Name", 67}, {"CityId", 38}});
    const QString airlineSql =
        QStringLiteral("SELECT AIRNAME,AIRID,AIRWAYSCODE,AIRID FROM AIRWAYSMASTER ORDER BY AIRID");
    const QString airlineHeading = listHeading({{"Airline Name", 70}, {"Code", 36}});
    const QString pettySql = QStringLiteral(
        "SELECT QPCAS100.Pettycash, QPCAS100.PID, QPCAS100.PID, QPCAS100.PID, QPCAS100.PID FROM "
        "QPCAS100 ORDER BY PID;");
    const QString pettyHeading = listHeading({{"Petty Cash", 70}, {"Code", 36}});
    const QString accountSql = QStringLiteral(
        "SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, QEL0011.NACCODE, "
        "QEL0011.NACCODE FROM QEL0011 INNER JOIN QEL0010 ON QEL0011.ACGRPCODE = "
        "QEL0010.ACGRPCODE Where (((QEL0010.TYPEOFGRP) = 3 Or (QEL0010.TYPEOFGRP) = 4)) ORDER BY "
        "QEL0011.NACCODE;");
    const QString accountHeading = listHeading({{"Account Name", 70}, {"Code", 36}});

    enum class Place { Beside, NoHeight, Fixed, NoWindowTop };
    struct Pick {
        QPushButton *button;
        QString sql, heading, key;
        QLineEdit *target;
        int dx, dy;
        bool modal;
        Place place;
    };
    const std::vector<Pick> picks = {
        {BtnH2FNo1, folderSql, folderHeading, "SelectFolderno1", TXTFOLDERNOFROM, -1000, 3500,
         false, Place::Beside},
        {BtnH2FNo2, folderSql + u' ', folderHeading, "SelectFolderno2", TXTFOLDERNOTO, 60, 1400,
         false, Place::Beside},
        {BtnH2Prod1, "SELECT PMNAME,PMCODE,PMCODE,PMCODE FROM QEL0004 ORDER BY PMCODE",
         listHeading({{"Product Name", 70}, {"Code", 36}}), "Product1", txtFProFrom, 2780, 4230,
         false, Place::Beside},
        {BtnH2Prod2, "SELECT PMNAME,PMCODE,PMCODE,PMCODE FROM QEL0004 ORDER BY PMCODE",
         listHeading({{"Product Name", 70}, {"Code", 36}}), "Product2", txtFproTo, 2780, 4230,
         false, Place::Beside},
        {BtnH2Cust1, customerSql + QStringLiteral(" ORDER BY PRTYCODE"), customerHeading,
         "SelectCust1", txtFcustFrom, 60, 1400, false, Place::Beside},
        {BtnH2Cust2, customerSql + QStringLiteral(" ORDER BY PRTYCODE"), customerHeading,
         "SelectCust2", txtFCustTo, 60, 1400, false, Place::Beside},
        {cmdFBRIDFrom, branchSql, branchHeading, "SelectBranch", txtFBRIDFrom, 60, 1400, false,
         Place::Beside},
        {BtnUser, userSql, userHeading, "SelectUsers", txtFilter[0], 3350, 4500, true,
         Place::Fixed},
        {BtnUser1, userSql, userHeading, "SelectUsers1", txtFilter[1], 3350, 4500, true,
         Place::Fixed},
        {BtnHATFNo1, folderSql, folderHeading, "AirTicketFolderno1", txtATFNoFrom, -1000, 3500,
         false, Place::Beside},
        {BtnHATFNo2, folderSql + u' ', folderHeading, "AirTicketFolderno2", txtATFnoTo, -2750, 3500,
         false, Place::Beside},
        {BtnHATCust1, customerSql, customerHeading, "AirTicketCust1", txtATCNameFrom, -1000, 4000,
         false, Place::Beside},
        {BtnHATCust2, customerSql, customerHeading, "AirTicketCust2", txtATCNameTo, -2750, 4000,
         false, Place::Beside},
        {BtnHATSuppFrom, supplierSql, supplierHeading, "SelectAirTicketSupp1", txtATSNameFrom,
         -1000, 3230, false, Place::Beside},
        {BtnHATSuppTo, supplierSql, supplierHeading, "SelectAirTicketSupp2", txtATSNameTo, -2700,
         3230, false, Place::Beside},
        {BtnHATDestFrom, citySql, cityHeading, "SelectAirTicketCity1", txtATDestNameFrom, -1000,
         3230, false, Place::Beside},
        {BtnHATDestTo, citySql, cityHeading, "SelectAirTicketCity2", txtATDestNameTo, -2750, 3230,
         false, Place::Beside},
        {BtnCF, "SELECT DISTINCT(COUNTRY),'','1','1' FROM CITYCODES WHERE COUNTRY <> '' ",
         listHeading({{"Country Name", 70}, {"", 31}}), "SelectAirTicketRegion1", txtDCountryF,
         3000, 3230, false, Place::Fixed},
        {cmdATALFrom, airlineSql, airlineHeading, "txtATALFrom", txtATALFrom, 1000, 3500, false,
         Place::NoWindowTop},
        {cmdATALTo, airlineSql, airlineHeading, "txtATALTo", txtATALTo, 1000, 3500, false,
         Place::NoWindowTop},
        {BtnH2CStmtFNo1, folderSql, folderHeading, "SelectCStmtFolderno1", TxtCStmtFNoFrom, -1000,
         3500, false, Place::NoHeight},
        {BtnH2CStmtFNo2, folderSql + u' ', folderHeading, "SelectCStmtFolderno2", TxtCStmtFNoTo, 60,
         1400, false, Place::Beside},
        {BtnH2CStmtCust1, customerSql, customerHeading, "SelectCStmtCust1", txtCStmtFrom, -1000,
         3500, false, Place::Beside},
        {BtnH2CStmtCust2, customerSql, customerHeading, "SelectCStmtCust2", txtCStmtTo, 60, 1400,
         false, Place::Beside},
        {BtnH2CStmtVrtype, vrSql, vrHeading, "SelectCStmtVrtype", txtCStmtVrtype, -1000, 3500,
         false, Place::Beside},
        {BtnH2SStmtFNo1, folderSql, folderHeading, "SelectSStmtFolderno1", TxtSStmtFNoFrom, -1000,
         3500, false, Place::NoHeight},
        {BtnH2SStmtFNo2, folderSql + u' ', folderHeading, "SelectSStmtFolderno2", TxtSStmtFNoTo, 60,
         1400, false, Place::Beside},
        {BtnH2SStmtCust1, supplierSql, supplierHeading, "SelectSStmtCust1", txtSStmtFrom, -1000,
         3500, false, Place::Beside},
        {BtnH2SStmtSupp2, supplierSql, supplierHeading, "SelectSStmtCust2", txtSStmtTo, 60, 1400,
         false, Place::Beside},
        {BtnH2SStmtVrtype, vrSql, vrHeading, "SelectSStmtVrtype", txtSStmtVrtype, -1000, 3500,
         false, Place::Beside},
        {BtnUser2, userSql, userHeading, "SelectUsers2", txtFilter[2], 3350, 4500, true,
         Place::Fixed},
        {BtnUser3, userSql, userHeading, "SelectUsers3", txtFilter[3], 3350, 4500, true,
         Place::Fixed},
        {cmdATOLBRIDFrom, branchSql, branchHeading, "SelectBranchSAS", txtATOLBRIDFrom, 60, 1400,
         false, Place::Beside},
        {cmdPCPFrom, pettySql, pettyHeading, "txtPCPFrom", txtPCPFrom, -1000, 3500, false,
         Place::Beside},
        {cmdPCPTo, pettySql, pettyHeading, "txtPCPTo", txtPCPTo, 60, 1400, false, Place::Beside},
        {cmdPCAFrom, accountSql, accountHeading, "txtPCAFrom", txtPCAFrom, 2780, 4230, false,
         Place::Beside},
        {cmdPCATo, accountSql, accountHeading, "txtPCATo", txtPCATo, 2780, 4230, false,
         Place::Beside},
        {cmdCuSaSuCFrom, customerSql, customerHeading, "txtCuSaSuCFrom", txtCuSaSuCFrom, -1000,
         3500, false, Place::Beside},
        {cmdCuSaSuCTo, customerSql, customerHeading, "txtCuSaSuCTo", txtCuSaSuCTo, 60, 1400, false,
         Place::Beside},
        {BtnCCReStmtPDQ, "SELECT PDID,CARDNO,CARDNO,CARDNO FROM TCPDQ",
         listHeading({{"Credit Card", 69}, {"CardNo", 38}}), "CCReStatement", txtCCReStmtPDQ, -1180,
         3500, true, Place::NoHeight},
    };
    for (const Pick &p : picks)
        connect(p.button, &QPushButton::clicked, this, [this, p] {
            const QPoint box = p.target->mapTo(this, QPoint());
            const QPoint button = p.button->mapTo(this, QPoint());
            qint64 left = qint64(x() + box.x()) * 15 + p.dx;
            qint64 top = qint64(button.y()) * 15 + p.dy;
            switch (p.place) {
            case Place::Beside:
                top += qint64(y() + p.button->height()) * 15;
                break;
            case Place::NoHeight:
                top += qint64(y()) * 15;
                break;
            case Place::NoWindowTop:
                top += qint64(p.button->height()) * 15;
                break;
            case Place::Fixed:
                left = p.dx;
                top = p.dy;
                break;
            }
            openPickList(this, p.sql, p.heading, p.key, top, left, p.modal);
        });

    struct Calendar {
        QPushButton *button;
        QLineEdit *target;
        const char *key;
    };
    const Calendar calendars[] = {
        {BtnHDatefrom, txtDateFrom, "FolderDateFrom"},
        {BtnHDateto, txtdateto, "FolderDateTo"},
        {BtnHATDatefrom, txtATDateFrom, "AirTicketDateFrom"},
        {BtnHATDateTo, txtATDateTo, "AirTicketDateTo"},
        {BtnHCStmtDatefrom, txtCStmtDateFrom, "CStmtDateFrom"},
        {BtnHCStmtDateto, TxtCStmtDateTo, "CStmtDateTo"},
        {BtnHCStmtAged, TxtCStmtAged, "CStmtAged"},
        {BtnHSStmtDatefrom, txtSStmtDateFrom, "SStmtDateFrom"},
        {BtnHSStmtDateto, TxtSStmtDateTo, "SCStmtDateTo"},
        {BtnHSStmtAged, TxtSStmtAged, "SStmtAged"},
        {dtpFrm, txtATOLfrm, "ATOLFrom"},
        {dtpTo, txtATOLTo, "ATOLTo"},
        {BtnCCReStmtDatefrom, txtCCReStmtDateFrom, "CCReStmtDateFrom"},
        {BtnCCReStmtDateto, TxtCCReStmtDateTo, "CCReStmtDateTo"},
        {cmdPCDFrom, txtPCDFrom, "txtPCDFrom"},
        {cmdPCDTo, txtPCDTo, "txtPCDTo"},
        {cmdCuSaSuDFrom, txtCuSaSuDFrom, "txtCuSaSuDFrom"},
        {cmdCuSaSuDTo, txtCuSaSuDTo, "txtCuSaSuDTo"},
    };
    for (const Calendar &c : calendars)
        connect(c.button, &QPushButton::clicked, this, [this, c] {
            const QPoint box = c.target->mapTo(this, QPoint());
            const QPoint button = c.button->mapTo(this, QPoint());
            const bool atol = c.button == dtpFrm || c.button == dtpTo;
            const qint64 left = qint64(box.x()) * 15 + (atol ? -900 : 150);
            const qint64 top = qint64(atol ? box.y() : button.y()) * 15 + (atol ? 1700 : 2100);
            core::forms::ClassFormSeting::shared().SetMonthView(top, left, this,
                                                                QString::fromLatin1(c.key));
        });
}

// ---- Small rules ----

void FInvTravelRPt::connectControls() {
    connect(Tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { Tree_Click(item->data(0, Qt::UserRole).toString()); });
    const auto click = [this](QPushButton *b, auto fn) {
        connect(b, &QPushButton::clicked, this, fn);
    };
    click(cmdFOk, [this] { cmdFOk_Click(); });
    click(cmdATOk, [this] { cmdATOk_Click(); });
    click(cmdCustOK, [this] { cmdCustOK_Click(); });
    click(cmdSuppOK, [this] { cmdSuppOK_Click(); });
    click(cmdOK, [this] { cmdOK_Click(); });
    click(cmdOr, [this] { cmdOr_Click(); });
    click(cmdPCOK, [this] { cmdPCOK_Click(); });
    click(cmdCuSaSuOK, [this] { cmdCuSaSuOK_Click(); });
    click(cmdCCReOK, [this] { cmdCCReOK_Click(); });
    for (auto [cancel, frame] : {std::pair{cmdFCancel, frFolder},
                                 {cmdATCancel, frAirTicket},
                                 {cmdcustCancel, FrCustStmt},
                                 {cmdSuppCancel, FrSuppStmt},
                                 {cmdCancel1, frATOL},
                                 {cmdCancel2, frOr},
                                 {cmdPCCancel, FrPettyCash},
                                 {cmdCuSaSuCancel, FrCuSaSu},
                                 {cmdCCReCancel, FrCCReStmt}})
        connect(cancel, &QPushButton::clicked, frame, &QWidget::hide);
    connect(chkCStmtSummary, &QCheckBox::toggled, this,
            [this](bool summary) { chkCStmtShowPass->setVisible(!summary); });
    for (QLineEdit *b :
         {txtDateFrom, txtdateto, txtCStmtDateFrom, TxtCStmtDateTo, TxtCStmtAged, txtATDateFrom,
          txtATDateTo, txtPCDFrom, txtPCDTo, txtPCPFrom, txtPCPTo, txtPCAFrom, txtPCATo,
          txtCuSaSuDFrom, txtCuSaSuDTo, txtCuSaSuCFrom, txtCuSaSuCTo})
        b->setProperty("selectsText", true);
}

// Enter moves along the folder, statement and air ticket panels; a date box first checks its date.
bool FInvTravelRPt::previewKey(QObject *watched, QKeyEvent *event) {
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!enter)
        return engine::ReportGridWindow::previewKey(watched, event);
    if (watched == Tree) {
        Tree_Click(selectedKey());
        return true;
    }
    struct Move {
        QWidget *box;
        QWidget *next;
        bool date;
        QLineEdit *notBefore;
    };
    const Move moves[] = {
        {txtDateFrom, txtdateto, true, nullptr},
        {txtdateto, TXTFOLDERNOFROM, true, txtDateFrom},
        {TXTFOLDERNOFROM, TXTFOLDERNOTO, false, nullptr},
        {TXTFOLDERNOTO, txtFProFrom, false, nullptr},
        {txtFProFrom, txtFproTo, false, nullptr},
        {txtFproTo, txtFcustFrom, false, nullptr},
        {txtFcustFrom, txtFCustTo, false, nullptr},
        {txtFCustTo, OptFDet, false, nullptr},
        {txtCStmtDateFrom, TxtCStmtDateTo, true, nullptr},
        {TxtCStmtDateTo, TxtCStmtFNoFrom, true, txtCStmtDateFrom},
        {TxtCStmtFNoFrom, TxtCStmtFNoTo, false, nullptr},
        {TxtCStmtFNoTo, txtCStmtFrom, false, nullptr},
        {txtCStmtFrom, txtCStmtTo, false, nullptr},
        {txtCStmtTo, TxtCStmtAged, false, nullptr},
        {TxtCStmtAged, nullptr, true, nullptr},
        {txtATDateFrom, txtATDateTo, true, nullptr},
        {txtATDateTo, txtATFNoFrom, true, nullptr},
        {txtATALFrom, txtATALTo, false, nullptr},
        {txtPCDFrom, txtPCDTo, true, nullptr},
        {txtPCDTo, txtPCPFrom, true, nullptr},
        {txtPCPFrom, txtPCPTo, false, nullptr},
        {txtPCPTo, txtPCAFrom, false, nullptr},
        {txtPCAFrom, txtPCATo, false, nullptr},
        {txtPCATo, cmdPCOK, false, nullptr},
        {txtCuSaSuDFrom, txtCuSaSuDTo, true, nullptr},
        {txtCuSaSuDTo, txtCuSaSuCFrom, true, nullptr},
        {txtCuSaSuCFrom, txtCuSaSuCTo, false, nullptr},
        {txtCuSaSuCTo, cmdCuSaSuOK, false, nullptr},
        {txtCCReStmtDateFrom, TxtCCReStmtDateTo, false, nullptr},
        {TxtCCReStmtDateTo, txtCCReStmtPDQ, false, nullptr},
        {txtCCReStmtPDQ, ComCCReStmtType, false, nullptr},
        {ComCCReStmtType, ComCCReStmtStatus, false, nullptr},
        {ComCCReStmtStatus, cmdCCReOK, false, nullptr},
    };
    for (const Move &m : moves) {
        if (m.box != watched)
            continue;
        if (m.date && !acceptDate(static_cast<QLineEdit *>(m.box), m.notBefore))
            return true;
        if (m.next)
            m.next->setFocus();
        return true;
    }
    return engine::ReportGridWindow::previewKey(watched, event);
}

bool FInvTravelRPt::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn && watched->property("selectsText").toBool())
        if (auto *b = qobject_cast<QLineEdit *>(watched))
            // A date or pick box selects its whole text as it gets the focus.
            QTimer::singleShot(0, b, [b] { b->selectAll(); });
    return engine::ReportGridWindow::eventFilter(watched, event);
}

void FInvTravelRPt::layoutControls() {
    Tree->setGeometry(px(150), px(950), std::min(width() / 3, px(4200)),
                      std::max(height() - px(1100), px(1000)));
}

} // namespace tarvik::reports::travel::forms
