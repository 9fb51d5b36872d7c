#include "reports/trading/forms/FInventoryRpt.h"

#include "core/forms/ClassFormSeting.h"
#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/YearContext.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/trading/PurchaseOrderReport.h"
#include "reports/trading/Registers.h"
#include "reports/trading/UkVatReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>

namespace tarvik::reports::trading::forms {

using core::rt;
using core::twipsToPixels;
using platform::dates::toDisplay;

namespace {

constexpr int px(qint64 twips) {
    return twipsToPixels(twips);
}

// A pick list's heading: each caption padded to its width, joined and closed by "|".
QString heading(std::initializer_list<std::pair<const char *, int>> captions) {
    QString h;
    for (const auto &[caption, width] : captions)
        h += QString::fromLatin1(caption).leftJustified(width, u' ') + u'|';
    return h;
}

const QString SupplierHeading = heading({{"<Supplier Name", 71}, {"<Code", 36}});
const QString CustomerHeading = heading({{"<Customer Name", 71}, {"<Code", 36}});
const QString GroupHeading = heading({{"<Group Name", 66}, {"<Code", 41}});
const QString ProductHeading = heading({{"<Product Name", 68}, {"<Code", 41}});
const QString GroupSql = QStringLiteral("SELECT PGRROUP,PGRCODE,PGRCODE,PGRCODE FROM QEL0016");
const QString ProductSql = QStringLiteral("SELECT PMNAME,PMCODE,PMCODE,PMCODE FROM QEL0004");

// Suppliers (1) or customers (0) with their accounts; customers from the outside customer table
// when the installation keeps them there.
QString partySql(int kind, bool byCode = false) {
    const QString parties =
        kind == 0 && rt().vbExtCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
    return QStringLiteral("SELECT %1.PRTYNAME, %1.PRTYUSRCODE, QEL0011.ACGRPCODE, %1.NACCODE, "
                          "%1.PRTYCODE FROM QEL0010 INNER JOIN (%1 INNER JOIN QEL0011 ON "
                          "%1.NACCODE = QEL0011.NACCODE) ON QEL0010.ACGRPCODE = QEL0011.ACGRPCODE "
                          "WHERE PRTYCUSTORSUPP=%2%3;")
        .arg(parties)
        .arg(kind)
        .arg(byCode ? QStringLiteral(" ORDER BY PRTYCODE") : QString());
}

// "The value of" a box: the number its text begins with, 0 for none.
qint64 valueOf(const QLineEdit *box) {
    return core::valueText(box->text()).toLongLong();
}

QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top,
              int width = 1500) {
    return core::namedAt<QLabel>(parent, name, left, top, width, 285, text);
}

QLineEdit *box(QWidget *parent, const char *name, int left, int top, int width = 2400) {
    return core::namedAt<QLineEdit>(parent, name, left, top, width, 300);
}

// A hidden code box beside its name box.
QLineEdit *codeBox(QWidget *parent, const char *name) {
    auto *b = core::namedChild<QLineEdit>(parent, QString::fromLatin1(name));
    b->hide();
    return b;
}

QPushButton *smallButton(QWidget *parent, const char *name, int left, int top,
                         QStyle::StandardPixmap icon) {
    auto *b = core::namedAt<QPushButton>(parent, name, left, top, 350, 300);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QPushButton *pickButton(QWidget *parent, const char *name, int left, int top) {
    return smallButton(parent, name, left, top, QStyle::SP_FileDialogContentsView);
}

QPushButton *calendarButton(QWidget *parent, const char *name, int left, int top) {
    return smallButton(parent, name, left, top, QStyle::SP_FileDialogDetailedView);
}

QPushButton *okButton(QWidget *parent, const char *name, int left, int top) {
    auto *b = core::namedAt<QPushButton>(parent, name, left, top, 1000, 380, QStringLiteral("OK"));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_DialogOkButton));
    return b;
}

QPushButton *cancelButton(QWidget *parent, const char *name, int left, int top) {
    auto *b =
        core::namedAt<QPushButton>(parent, name, left, top, 1000, 380, QStringLiteral("Cancel"));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_DialogCancelButton));
    return b;
}

QFrame *line(QWidget *form, const char *name) {
    auto *l = core::namedChild<QFrame>(form, QString::fromLatin1(name));
    l->setFrameShape(QFrame::VLine);
    l->setFrameShadow(QLatin1String(name) == QLatin1String("lineWhite") ? QFrame::Plain
                                                                        : QFrame::Sunken);
    return l;
}

QLabel *arrayLabel(QWidget *parent, const char *name, int index) {
    auto *l = core::namedChild<QLabel>(parent, QString::fromLatin1(name));
    l->setProperty("Index", index);
    return l;
}

} // namespace

FInventoryRpt::FInventoryRpt(QWidget *parent) : engine::ReportGridWindow(parent) {
    setObjectName(QStringLiteral("FInventoryRpt"));
    setWindowTitle(QStringLiteral("Inventory Reports"));
    lblHeading = core::namedChild<QLabel>(this, QStringLiteral("lblHeading"),
                                          QStringLiteral("Select Details"));
    lblHeading->move(px(180), px(360));
    TreeM = core::namedChild<QTreeWidget>(this, QStringLiteral("TreeM"));
    TreeM->setHeaderHidden(true);
    Pct = core::namedChild<QFrame>(this, QStringLiteral("Pct"));
    lblSub0 = arrayLabel(Pct, "lblSub", 0);
    lblSub1 = arrayLabel(Pct, "lblSub", 1);
    QFont title = lblSub0->font();
    title.setBold(true);
    title.setPointSize(title.pointSize() + 6);
    lblSub0->setFont(title);
    lblSub1->setFont(title);
    lblSub1->setStyleSheet(QStringLiteral("color: #808080"));
    lblSub0->move(8, 8);
    lblSub1->move(10, 10);
    lblSub0->raise();
    lblSub0->installEventFilter(this);
    lineBlack = line(this, "lineBlack");
    lineWhite = line(this, "lineWhite");

    buildPanels();
    buildTree();
    setDefaults();
    connectControls();
    setMinimumTwips(10200, 6700);
    resize(px(10200), px(6700));
    previewKeys();
}

FInventoryRpt::~FInventoryRpt() {
    delete statementWindow_.data();
    delete stockWindow_.data();
}

void FInventoryRpt::buildPanels() {
    frmStateMent = core::panelFrame(this, "frmStateMent", 5200, 2500);
    lblCaptionStateMent = label(frmStateMent, "lblCaptionStateMent", {}, 150, 100, 4800);
    lblCustSupp = label(frmStateMent, "lblCustSupp", QStringLiteral("Account Name"), 150, 550);
    txtStatement = box(frmStateMent, "txtStatement", 1700, 550, 3000);
    txtStatmentId = codeBox(frmStateMent, "txtStatmentId");
    cmdH1 = pickButton(frmStateMent, "cmdH1", 4350, 550);
    label(frmStateMent, "lblStateFrom", QStringLiteral("Start Date"), 150, 1000);
    DtpState1 = box(frmStateMent, "DtpState1", 1700, 1000, 1500);
    BtnH2StSDate = calendarButton(frmStateMent, "BtnH2StSDate", 3250, 1000);
    label(frmStateMent, "lblStateTo", QStringLiteral("End Date"), 150, 1400);
    DtpState2 = box(frmStateMent, "DtpState2", 1700, 1400, 1500);
    BtnH2StEDate = calendarButton(frmStateMent, "BtnH2StEDate", 3250, 1400);
    cmdLedger = okButton(frmStateMent, "cmdLedger", 2400, 1950);
    CancelLedger = cancelButton(frmStateMent, "CancelLedger", 3600, 1950);

    frmDayBook = core::panelFrame(this, "frmDayBook", 4800, 2200);
    lblCaptionDayBook = label(frmDayBook, "lblCaptionDayBook", {}, 150, 100, 4400);
    label(frmDayBook, "lblDayFrom", QStringLiteral("Start Date"), 150, 550);
    DtpDay1 = box(frmDayBook, "DtpDay1", 1700, 550, 1500);
    BtnHReSDate = calendarButton(frmDayBook, "BtnHReSDate", 3250, 550);
    label(frmDayBook, "lblDayTo", QStringLiteral("End Date"), 150, 950);
    DtpDay2 = box(frmDayBook, "DtpDay2", 1700, 950, 1500);
    BtnHReEDate = calendarButton(frmDayBook, "BtnHReEDate", 3250, 950);
    Command2 = okButton(frmDayBook, "Command2", 2200, 1600);
    Command3 = cancelButton(frmDayBook, "Command3", 3400, 1600);

    frmConsolidate = core::panelFrame(this, "frmConsolidate", 5200, 2900);
    lblConSolidate = label(frmConsolidate, "lblConSolidate", {}, 150, 100, 4800);
    opt1 = core::namedAt<QRadioButton>(frmConsolidate, "opt1", 150, 500, 1800, 285,
                                       QStringLiteral("Group Wise"));
    Opt2 = core::namedAt<QRadioButton>(frmConsolidate, "Opt2", 2100, 500, 1800, 285,
                                       QStringLiteral("Product Wise"));
    Label4 = label(frmConsolidate, "Label4", QStringLiteral("Product Name"), 150, 950);
    txtConSolidate = box(frmConsolidate, "txtConSolidate", 1700, 950, 3000);
    txtConSolidateId = codeBox(frmConsolidate, "txtConSolidateId");
    Command1 = pickButton(frmConsolidate, "Command1", 4750, 950);
    label(frmConsolidate, "lblConFrom", QStringLiteral("Start Date"), 150, 1400);
    DtpConsolidate1 = box(frmConsolidate, "DtpConsolidate1", 1700, 1400, 1500);
    BtnH2ConSDate = calendarButton(frmConsolidate, "BtnH2ConSDate", 3250, 1400);
    label(frmConsolidate, "lblConTo", QStringLiteral("End Date"), 150, 1800);
    DtpConsolidate2 = box(frmConsolidate, "DtpConsolidate2", 1700, 1800, 1500);
    BtnH2ConEDate = calendarButton(frmConsolidate, "BtnH2ConEDate", 3250, 1800);
    Command4 = okButton(frmConsolidate, "Command4", 2400, 2350);
    Command5 = cancelButton(frmConsolidate, "Command5", 3600, 2350);

    frmStockRegister = core::panelFrame(this, "frmStockRegister", 4800, 2500);
    labStkRegHead = label(frmStockRegister, "labStkRegHead", {}, 150, 100, 4400);
    optStkRegPos1 = core::namedAt<QRadioButton>(frmStockRegister, "optStkRegPos1", 150, 500, 1800,
                                                285, QStringLiteral("Group Wise"));
    optStkRegPos2 = core::namedAt<QRadioButton>(frmStockRegister, "optStkRegPos2", 2100, 500, 1800,
                                                285, QStringLiteral("Product Wise"));
    label(frmStockRegister, "lblStockFrom", QStringLiteral("Start Date"), 150, 950);
    DtpStockStart = box(frmStockRegister, "DtpStockStart", 1700, 950, 1500);
    BtnH2StockSDate = calendarButton(frmStockRegister, "BtnH2StockSDate", 3250, 950);
    label(frmStockRegister, "lblStockTo", QStringLiteral("End Date"), 150, 1350);
    DtpStockEnd = box(frmStockRegister, "DtpStockEnd", 1700, 1350, 1500);
    BtnH2StockEDate = calendarButton(frmStockRegister, "BtnH2StockEDate", 3250, 1350);
    cmdStockRegister = okButton(frmStockRegister, "cmdStockRegister", 2200, 1950);
    cmdCancelStockRegister = cancelButton(frmStockRegister, "cmdCancelStockRegister", 3400, 1950);

    FmePriceList = core::panelFrame(this, "FmePriceList", 5200, 1700);
    lblPriceList = label(FmePriceList, "lblPriceList", {}, 150, 100, 4800);
    label(FmePriceList, "lblPriceProduct", QStringLiteral("Product Name"), 150, 550);
    txtPriceList = box(FmePriceList, "txtPriceList", 1700, 550, 3000);
    txtPriceListId = codeBox(FmePriceList, "txtPriceListId");
    Command10 = pickButton(FmePriceList, "Command10", 4750, 550);
    Command9 = okButton(FmePriceList, "Command9", 2400, 1100);
    Command8 = cancelButton(FmePriceList, "Command8", 3600, 1100);

    FrameSalesGroup = core::panelFrame(this, "FrameSalesGroup", 5200, 1900);
    label(FrameSalesGroup, "lblGroupFrom", QStringLiteral("Prd. Group From"), 150, 350);
    txtPrdGroup = box(FrameSalesGroup, "txtPrdGroup", 1700, 350, 3000);
    txtPrdGroupId = codeBox(FrameSalesGroup, "txtPrdGroupId");
    label(FrameSalesGroup, "lblGroupTo", QStringLiteral("Prd. Group To"), 150, 800);
    txtPrdGroup2 = box(FrameSalesGroup, "txtPrdGroup2", 1700, 800, 3000);
    txtPrdGroupId2 = codeBox(FrameSalesGroup, "txtPrdGroupId2");
    cmd16 = pickButton(FrameSalesGroup, "cmd16", 4750, 360);
    cmdGWSalesOk = okButton(FrameSalesGroup, "cmdGWSalesOk", 2400, 1350);
    Command18 = cancelButton(FrameSalesGroup, "Command18", 3600, 1350);

    FrameQuantitativeSales = core::panelFrame(this, "FrameQuantitativeSales", 5200, 2055);
    label(FrameQuantitativeSales, "lblQuanTitle", QStringLiteral("Quantitative Sales"), 150, 80,
          2200);
    lblQuantSub = label(FrameQuantitativeSales, "lblQuantSub", {}, 2400, 80, 2600);
    lblQuanHead = label(FrameQuantitativeSales, "lblQuanHead", {}, 150, 400, 2000);
    OptQunCust = core::namedAt<QRadioButton>(FrameQuantitativeSales, "OptQunCust", 150, 700, 1600,
                                             285, QStringLiteral("Customer WIse"));
    OptQunGroup = core::namedAt<QRadioButton>(FrameQuantitativeSales, "OptQunGroup", 1800, 700,
                                              1600, 285, QStringLiteral("Group Wise"));
    OptQunProduct = core::namedAt<QRadioButton>(FrameQuantitativeSales, "OptQunProduct", 3400, 700,
                                                1600, 285, QStringLiteral("Product Wise"));
    label(FrameQuantitativeSales, "lblQuanFrom", QStringLiteral("From....."), 150, 1050, 1000);
    txtQuanFrom = box(FrameQuantitativeSales, "txtQuanFrom", 1200, 1050, 3400);
    txtQuanFromId = codeBox(FrameQuantitativeSales, "txtQuanFromId");
    label(FrameQuantitativeSales, "lblQuanTo", QStringLiteral("To........"), 150, 1420, 1000);
    txtQuanTo = box(FrameQuantitativeSales, "txtQuanTo", 1200, 1420, 3400);
    txtQuanToId = codeBox(FrameQuantitativeSales, "txtQuanToId");
    CmdHQuan = pickButton(FrameQuantitativeSales, "CmdHQuan", 4650, 1075);
    cmdQuanOk = okButton(FrameQuantitativeSales, "cmdQuanOk", 2400, 1600);
    Command22 = cancelButton(FrameQuantitativeSales, "Command22", 3600, 1600);

    FmeCatagory = core::panelFrame(this, "FmeCatagory", 5200, 1900);
    label(FmeCatagory, "lblCataCust", QStringLiteral("Customer Name"), 150, 350);
    txtCataCust = box(FmeCatagory, "txtCataCust", 1700, 350, 3000);
    txtCataCustId = codeBox(FmeCatagory, "txtCataCustId");
    btnCataCust = pickButton(FmeCatagory, "btnCataCust", 4750, 350);
    label(FmeCatagory, "lblCataBill", QStringLiteral("Bill No"), 150, 800);
    cmCataBNo = core::namedAt<QComboBox>(FmeCatagory, "cmCataBNo", 1700, 800, 2000, 300);
    cmCataTranid = core::namedChild<QComboBox>(FmeCatagory, QStringLiteral("cmCataTranid"));
    cmCataTranid->hide();
    Command7 = okButton(FmeCatagory, "Command7", 2400, 1350);
    Command6 = cancelButton(FmeCatagory, "Command6", 3600, 1350);

    FrameRepresentative = core::panelFrame(this, "FrameRepresentative", 5600, 2000);
    Label15 = label(FrameRepresentative, "Label15", {}, 150, 100, 5200);
    label(FrameRepresentative, "lblRepName", QStringLiteral("Representative"), 150, 550);
    txtRepresnet = box(FrameRepresentative, "txtRepresnet", 1700, 550, 3000);
    txtRepId = codeBox(FrameRepresentative, "txtRepId");
    Command11 = pickButton(FrameRepresentative, "Command11", 4750, 550);
    Label18 = label(FrameRepresentative, "Label18", QStringLiteral("Area "), 150, 950);
    txtRepresnetProduct = box(FrameRepresentative, "txtRepresnetProduct", 1700, 950, 3000);
    txtrepProductId = codeBox(FrameRepresentative, "txtrepProductId");
    Command14 = pickButton(FrameRepresentative, "Command14", 4750, 950);
    Command12 = okButton(FrameRepresentative, "Command12", 2800, 1450);
    Command13 = cancelButton(FrameRepresentative, "Command13", 4000, 1450);

    FrPOP = core::panelFrame(this, "FrPOP", 6300, 2900);
    label(FrPOP, "lblPOPTitle", QStringLiteral("Purchase Order Report"), 150, 80, 4000);
    label(FrPOP, "lblPOPDate", QStringLiteral("Date"), 150, 500, 1000);
    txtPOPDFrom = box(FrPOP, "txtPOPDFrom", 1200, 500, 1500);
    cmdPOPDFrom = calendarButton(FrPOP, "cmdPOPDFrom", 2750, 500);
    txtPOPDTo = box(FrPOP, "txtPOPDTo", 3500, 500, 1500);
    cmdPOPDTo = calendarButton(FrPOP, "cmdPOPDTo", 5050, 500);
    label(FrPOP, "lblPOPSupplier", QStringLiteral("Supplier"), 150, 900, 1000);
    txtPOPSFrom = box(FrPOP, "txtPOPSFrom", 1200, 900, 1500);
    cmdPOPSFrom = pickButton(FrPOP, "cmdPOPSFrom", 2750, 900);
    txtPOPSTo = box(FrPOP, "txtPOPSTo", 3500, 900, 1500);
    cmdPOPSTo = pickButton(FrPOP, "cmdPOPSTo", 5050, 900);
    lblPOPProduct = label(FrPOP, "lblPOPProduct", QStringLiteral("Product"), 150, 1300, 1000);
    txtPOPPFrom = box(FrPOP, "txtPOPPFrom", 1200, 1300, 1500);
    cmdPOPPFrom = pickButton(FrPOP, "cmdPOPPFrom", 2750, 1300);
    txtPOPPTo = box(FrPOP, "txtPOPPTo", 3500, 1300, 1500);
    cmdPOPPTo = pickButton(FrPOP, "cmdPOPPTo", 5050, 1300);
    label(FrPOP, "lblPOPStatus", QStringLiteral("Ststus"), 150, 1700, 1000);
    cmbPOPStatus = core::namedAt<QComboBox>(FrPOP, "cmbPOPStatus", 1200, 1700, 1500, 300);
    cmbPOPStatus->addItems(
        {QStringLiteral("All"), QStringLiteral("Posted"), QStringLiteral("Not-Posted")});
    chkPOPSummary = core::namedAt<QCheckBox>(FrPOP, "chkPOPSummary", 3500, 1700, 1500, 300,
                                             QStringLiteral("Summary"));
    cmdPOPOK = okButton(FrPOP, "cmdPOPOK", 3500, 2300);
    cmdPOPCancel = cancelButton(FrPOP, "cmdPOPCancel", 4700, 2300);

    FrUKVat = core::panelFrame(this, "FrUKVat", 5200, 2400);
    label(FrUKVat, "lblUKVTitle", QStringLiteral("VAT Report"), 150, 80, 4000);
    label(FrUKVat, "lblUKVFrom", QStringLiteral("From"), 150, 500);
    txtUKVDFrom = box(FrUKVat, "txtUKVDFrom", 1700, 500, 1500);
    cmdUKVDFrom = calendarButton(FrUKVat, "cmdUKVDFrom", 3250, 500);
    label(FrUKVat, "lblUKVTo", QStringLiteral("To"), 150, 900);
    txtUKVDTo = box(FrUKVat, "txtUKVDTo", 1700, 900, 1500);
    cmdUKVDTo = calendarButton(FrUKVat, "cmdUKVDTo", 3250, 900);
    label(FrUKVat, "lblUKVDue", QStringLiteral("Ret. Due Date"), 150, 1300);
    txtUKVDRetDue = box(FrUKVat, "txtUKVDRetDue", 1700, 1300, 1500);
    cmdUKVDRetDue = calendarButton(FrUKVat, "cmdUKVDRetDue", 3250, 1300);
    cmdUKVOK = okButton(FrUKVat, "cmdUKVOK", 2400, 1850);
    cmdUKVCancel = cancelButton(FrUKVat, "cmdUKVCancel", 3600, 1850);
}

void FInventoryRpt::buildTree() {
    TreeM->clear();
    std::map<QString, QTreeWidgetItem *> byKey;
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon chosen = style()->standardIcon(QStyle::SP_ArrowRight);
    static const QStringList noPicture{
        "SCatagory", "QuantitativeSUM", "QuantitativeBILL",         "QuantitativeCUST",
        "NetVat",    "VAT Report",      "P&L Analysis (Month Wise)"};
    for (const InventoryNode &n : inventoryNodes()) {
        auto *item = n.parent.isEmpty() ? new QTreeWidgetItem(TreeM)
                                        : new QTreeWidgetItem(byKey.at(n.parent));
        item->setText(0, n.caption);
        item->setData(0, Qt::UserRole, n.key);
        if (n.bold) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
            item->setForeground(0, QColor(0, 0, 128));
        }
        QIcon icon;
        if (n.parent.isEmpty()) {
            icon.addPixmap(folder.pixmap(16), QIcon::Normal);
            icon.addPixmap(open.pixmap(16), QIcon::Selected);
        } else if (!noPicture.contains(n.key)) {
            icon.addPixmap(chosen.pixmap(16), QIcon::Selected);
        }
        item->setIcon(0, icon);
        byKey[n.key] = item;
    }
    byKey.at(ExpandedAtLoad)->setExpanded(true);
}

QTreeWidgetItem *FInventoryRpt::node(const QString &key) const {
    for (QTreeWidgetItemIterator it(TreeM); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

void FInventoryRpt::CollapseFirstNode() {
    if (TreeM->topLevelItemCount() > 0)
        TreeM->topLevelItem(0)->setExpanded(false);
}

void FInventoryRpt::setDefaults() {
    const auto &s = rt();
    for (QLineEdit *b : {DtpState1, DtpDay1, DtpConsolidate1, txtPOPDFrom})
        b->setText(toDisplay(s.vdReportFrom));
    for (QLineEdit *b : {DtpState2, DtpDay2, DtpConsolidate2, DtpStockEnd, txtPOPDTo})
        b->setText(toDisplay(s.vdReportTo));
    DtpStockStart->setText(toDisplay(s.vdSDATE));
    for (QLineEdit *b : {txtStatement, txtStatmentId, txtConSolidate, txtConSolidateId, txtCataCust,
                         txtCataCustId, txtUKVDRetDue})
        b->clear();
    cmCataBNo->clear();
    cmCataTranid->clear();
    txtUKVDFrom->setText(toDisplay(s.vdSDATE));
    txtUKVDTo->setText(toDisplay(s.vdEDATE));
    cmbPOPStatus->setCurrentIndex(0);
    Opt2->setChecked(true);
    optStkRegPos2->setChecked(true);
}

QFrame *FInventoryRpt::panel(InventoryPanel p) const {
    switch (p) {
    case InventoryPanel::Statement:
        return frmStateMent;
    case InventoryPanel::DayBook:
        return frmDayBook;
    case InventoryPanel::Consolidate:
        return frmConsolidate;
    case InventoryPanel::StockRegister:
        return frmStockRegister;
    case InventoryPanel::PriceList:
        return FmePriceList;
    case InventoryPanel::SalesGroup:
        return FrameSalesGroup;
    case InventoryPanel::Quantitative:
        return FrameQuantitativeSales;
    case InventoryPanel::Category:
        return FmeCatagory;
    case InventoryPanel::Representative:
        return FrameRepresentative;
    case InventoryPanel::PurchaseOrder:
        return FrPOP;
    case InventoryPanel::UkVat:
        return FrUKVat;
    case InventoryPanel::None:
        break;
    }
    return nullptr;
}

InventoryPanel FInventoryRpt::visiblePanel() const {
    for (int i = int(InventoryPanel::Statement); i <= int(InventoryPanel::UkVat); ++i)
        if (panel(InventoryPanel(i))->isVisible())
            return InventoryPanel(i);
    return InventoryPanel::None;
}

void FInventoryRpt::hidePanels(bool keepPurchaseOrders) {
    for (int i = int(InventoryPanel::Statement); i <= int(InventoryPanel::UkVat); ++i)
        if (!keepPurchaseOrders || InventoryPanel(i) != InventoryPanel::PurchaseOrder)
            panel(InventoryPanel(i))->hide();
}

void FInventoryRpt::showPanel(InventoryPanel p, QWidget *focus) {
    QFrame *f = panel(p);
    f->move(int(width() / 2.4), int(height() / 2.6));
    f->show();
    f->raise();
    if (focus)
        focus->setFocus();
}

QString FInventoryRpt::reportName() const {
    return lblCaptionStateMent->text();
}

void FInventoryRpt::TreeM_Click(const QString &key) {
    hidePanels(true);
    const InventoryNodeAction a = inventoryNodeAction(key);
    if (!a.rightsCode.isEmpty() && !core::CheckUserRights(a.rightsCode, 0))
        return;
    // A heading leaves an open purchase-order panel alone.
    if (a.effect != NodeEffect::Nothing && a.panel != InventoryPanel::PurchaseOrder)
        FrPOP->hide();
    const QTreeWidgetItem *item = node(key);
    const QString caption = item ? item->text(0) : QString();
    const QString name = a.reportName.isEmpty() ? caption : a.reportName;
    if (!a.partyCaption.isEmpty())
        lblCustSupp->setText(a.partyCaption);

    switch (a.effect) {
    case NodeEffect::Nothing:
        return;
    case NodeEffect::ShowForm:
        core::showRegisteredForm(a.form);
        return;
    case NodeEffect::ReportNameOnly:
        lblCaptionStateMent->setText(name);
        return;
    case NodeEffect::StockWindowNow: {
        lblCaptionStateMent->setText(name);
        QDate from, to;
        if (!periodOf(DtpState1, DtpState2, from, to))
            return;
        openReportWindow(QStringLiteral("FRptStock"), {.heading = name, .from = from, .to = to},
                         true);
        return;
    }
    case NodeEffect::ShowPanel:
        break;
    }

    switch (a.panel) {
    case InventoryPanel::Statement:
        lblCaptionStateMent->setText(name);
        showPanel(a.panel, txtStatement);
        return;
    case InventoryPanel::DayBook:
        lblCaptionStateMent->setText(name);
        lblCaptionDayBook->setText(name);
        showPanel(a.panel, DtpDay1);
        return;
    case InventoryPanel::Category:
        lblCaptionStateMent->setText(name);
        showPanel(a.panel, txtCataCust);
        return;
    case InventoryPanel::SalesGroup:
        lblCaptionStateMent->setText(name);
        labStkRegHead->setText(name);
        showPanel(a.panel, txtPrdGroup);
        return;
    case InventoryPanel::Quantitative:
        quantitativeNode(a);
        return;
    case InventoryPanel::Consolidate:
        lblConSolidate->setText(name);
        lblCaptionStateMent->setText(name);
        Label4->setText(QStringLiteral("Group Name"));
        showPanel(a.panel, txtConSolidate);
        return;
    case InventoryPanel::PriceList:
        txtPriceList->clear();
        txtPriceListId->clear();
        rt().vnPMCODE = 0;
        lblPriceList->setText(name);
        lblCaptionStateMent->setText(name);
        showPanel(a.panel, txtPriceList);
        return;
    case InventoryPanel::StockRegister:
        lblCaptionStateMent->setText(name);
        labStkRegHead->setText(name);
        showPanel(a.panel, DtpStockStart);
        return;
    case InventoryPanel::UkVat:
        showPanel(a.panel, txtUKVDFrom);
        return;
    case InventoryPanel::PurchaseOrder:
        showPanel(a.panel, txtPOPDFrom);
        return;
    case InventoryPanel::Representative:
        representativeNode(a, caption);
        return;
    case InventoryPanel::None:
        return;
    }
}

void FInventoryRpt::quantitativeNode(const InventoryNodeAction &a) {
    FrameQuantitativeSales->resize(FrameQuantitativeSales->width(), px(a.quantitativeHeight));
    lblQuanHead->setText(a.quantitativePrompt);
    lblQuantSub->setText(a.quantitativeSub);
    lblCaptionStateMent->setText(a.reportName);
    QuanPickTarget = 1;
    // The option's own rule (empty boxes, prompt) runs as it is chosen.
    QRadioButton *option = a.option == QuantitativeOption::Product ? OptQunProduct : OptQunCust;
    option->setChecked(true);
    quantitativeOption(a.option == QuantitativeOption::Product
                           ? InventorySelection::Quantitative::Product
                           : InventorySelection::Quantitative::Customer);
    for (QRadioButton *o : {OptQunCust, OptQunGroup, OptQunProduct})
        o->setVisible(a.optionsVisible);
    showPanel(InventoryPanel::Quantitative, txtQuanFrom);
}

void FInventoryRpt::representativeNode(const InventoryNodeAction &a, const QString &caption) {
    for (QWidget *w : std::initializer_list<QWidget *>{Label18, Command14, txtRepresnetProduct})
        w->setVisible(a.areaLine);
    lblCaptionStateMent->setText(a.reportName);
    Label18->setText(QStringLiteral("Area "));
    Label15->setText(QStringLiteral("Representative Performance [") + a.reportName +
                     QStringLiteral("]"));
    for (QLineEdit *b : {txtRepId, txtrepProductId, txtRepresnet, txtRepresnetProduct})
        b->clear();
    rt().vnRepID = 0;
    rt().vnPMCODE = 0;
    labStkRegHead->setText(caption);
    showPanel(InventoryPanel::Representative, txtRepresnet);
}

// ---- Picks and calendars ----

void FInventoryRpt::pick(const QString &sql, const QString &headingText, qint64 top, qint64 left,
                         const QString &key, bool modal) {
    try {
        lookup::showInvList(this, sql, headingText, key, top, left, modal);
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
}

void FInventoryRpt::calendar(QPushButton *button, const QString &target) {
    const QWidget *p = button->parentWidget();
    const qint64 left = qint64(x() + button->x() + p->x()) * 15 - 2000;
    const qint64 top =
        qint64(y() + p->y() + button->y()) * 15 + (button == BtnH2StEDate ? 2050 : 2200);
    core::forms::ClassFormSeting::shared().SetMonthView(top, left, this, target);
}

void FInventoryRpt::cmdH1_Click() {
    // By report name: the party kind (1 suppliers, 0 customers, -1 areas) and the return key.
    struct StatementPick {
        const char *report;
        int kind;
        const char *key;
    };
    static const StatementPick picks[] = {
        {"Purchase Statement", 1, "txtStatement"},   {"Purchase Register", 1, "txtStatement"},
        {"P.Return Statement", 1, "txtStatementPR"}, {"P.Return Register", 1, "txtStatementPR"},
        {"Sales Statement", 0, "txtStatement"},      {"Sales Register", 0, "txtStatement"},
        {"Area Wise Sales", -1, "AreaName"},         {"Receivable Ageing Reports", 0, "txtAgeCust"},
        {"Payable Ageing Reports", 1, "txtAgeCust"},
    };
    const QString name = reportName();
    for (const StatementPick &p : picks) {
        if (name != QLatin1String(p.report))
            continue;
        qint64 top = qint64(frmStateMent->y() + cmdH1->y()) * 15;
        if (p.kind == 1)
            top += qint64(txtStatement->y()) * 15 + 1100;
        const QString sql =
            p.kind < 0
                ? QStringLiteral("SELECT AREANAME,AREACODE,AREACODE,AREACODE FROM QEL0002AREA")
                : partySql(p.kind);
        const QString headingText = p.kind < 0    ? heading({{"<Area Name", 67}, {"<Code", 36}})
                                    : p.kind == 1 ? SupplierHeading
                                                  : CustomerHeading;
        pick(sql, headingText, top, qint64(frmStateMent->x()) * 15, QLatin1String(p.key), false);
        return;
    }
}

void FInventoryRpt::Command1_Click() {
    const bool groups = opt1->isChecked();
    pick(groups ? GroupSql : ProductSql, groups ? GroupHeading : ProductHeading,
         qint64(y()) * 15 + 4500, qint64(x()) * 15 + 4200, QStringLiteral("PrdGrpConsolidate"),
         true);
}

void FInventoryRpt::Command10_Click() {
    pick(ProductSql + QStringLiteral(" ORDER BY PMNAME"), ProductHeading, qint64(y()) * 15 + 5150,
         qint64(x()) * 15 + 4200, QStringLiteral("PrdPriceList"), true);
}

void FInventoryRpt::cmd16_Click() {
    pick(GroupSql + QStringLiteral(" ORDER BY PGRROUP"), GroupHeading,
         qint64(y() + cmd16->y() + cmd16->height()) * 15 + 1750, qint64(width()) * 15 / 3,
         GroupPickTarget == 1 ? QStringLiteral("GroupName1") : QStringLiteral("GroupName2"), true);
}

void FInventoryRpt::CmdHQuan_Click() {
    const QString target = QString::number(QuanPickTarget);
    const qint64 panelLeft = qint64(FrameQuantitativeSales->x()) * 15;
    const qint64 panelTop = qint64(FrameQuantitativeSales->y()) * 15;
    if (OptQunCust->isChecked())
        pick(partySql(0, true), CustomerHeading, panelTop + qint64(CmdHQuan->y()) * 15 - 2350,
             panelLeft, QStringLiteral("txtQuanCust") + target, true);
    else if (OptQunGroup->isChecked())
        pick(GroupSql, GroupHeading, panelTop + qint64(CmdHQuan->y()) * 15 - 1950,
             panelLeft + qint64(txtQuanFrom->x()) * 15, QStringLiteral("txtQuanPrdGroup") + target,
             true);
    else if (OptQunProduct->isChecked())
        pick(ProductSql, ProductHeading, qint64(y()) * 15 + panelTop - 990, qint64(x()) * 15 + 4200,
             QStringLiteral("txtQuanProduct") + target, true);
}

void FInventoryRpt::btnCataCust_Click() {
    pick(partySql(0), CustomerHeading, qint64(frmStateMent->y() + cmdH1->y()) * 15,
         qint64(frmStateMent->x()) * 15, QStringLiteral("txtCataGoryCust"), false);
}

void FInventoryRpt::Command11_Click() {
    Command11->setDefault(false);
    pick(
        QStringLiteral("SELECT REPNAME,REPUCODE,REPALIAS,REPID FROM QEL0002_REP ORDER BY REPNAME;"),
        heading({{"<Representative Name", 71}, {"<Code", 36}}),
        qint64(FrameRepresentative->y() + Command11->y()) * 15 + 1655,
        qint64(FrameRepresentative->x() + txtRepresnet->x()) * 15, QStringLiteral("txtRepresnet"),
        false);
}

void FInventoryRpt::Command14_Click() {
    Command14->setDefault(false);
    if (reportName() != QLatin1String("Area Wise"))
        return;
    pick(QStringLiteral("SELECT AREANAME,AREACODE,AREACODE,AREACODE FROM QEL0002AREA"),
         heading({{"<Area Name", 74}, {"<Code", 31}}), qint64(y()) * 15 + 5150,
         qint64(x()) * 15 + 4200, QStringLiteral("SelectArea"), true);
}

void FInventoryRpt::cmdPOPPick_Click(QLineEdit *boxOf, bool modal) {
    const bool supplier = boxOf == txtPOPSFrom || boxOf == txtPOPSTo;
    QPushButton *button = supplier ? (boxOf == txtPOPSFrom ? cmdPOPSFrom : cmdPOPSTo)
                                   : (boxOf == txtPOPPFrom ? cmdPOPPFrom : cmdPOPPTo);
    const qint64 top = qint64(button->y() + button->height()) * 15 + 3500;
    const qint64 left = qint64(x() + boxOf->x()) * 15 + 1000;
    if (supplier)
        pick(QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE "
                            "PRTYCUSTORSUPP=1 ORDER BY PRTYCODE"),
             heading({{"<Supplier Name", 71}, {"<Code", 36}}), top, left, boxOf->objectName(),
             modal);
    else
        pick(ProductSql + QStringLiteral(" ORDER BY PMCODE"),
             heading({{"<Product Name", 70}, {"<Code", 36}}), top, left, boxOf->objectName(),
             modal);
    // Supplier From is shown modal and moves on by itself; the others' return sends the Tab.
    if (modal)
        core::sendKeys(QStringLiteral("{TAB}"), boxOf);
}

// ---- OK buttons ----

bool FInventoryRpt::periodOf(QLineEdit *fromBox, QLineEdit *toBox, QDate &from, QDate &to) {
    for (QLineEdit *b : {fromBox, toBox})
        if (!core::IsValidDate(b->text())) {
            b->setFocus();
            return false;
        }
    from = platform::dates::parseDisplay(fromBox->text());
    to = platform::dates::parseDisplay(toBox->text());
    return true;
}

QWidget *FInventoryRpt::openReportWindow(const QString &form, InventorySelection selection,
                                         bool periodLine) {
    auto &s = rt();
    s.vbRefreshOnActivate = true;
    if (selection.heading.isEmpty())
        return nullptr;
    s.vsStatementCaption = selection.heading;
    auto &forms = core::FormRegistry::instance();
    if (!forms.isRegistered(form))
        return nullptr;
    // The statement and stock windows opened from here are instances of the centre's own.
    QPointer<QWidget> &own =
        form == QLatin1String("FInvStateMent") ? statementWindow_ : stockWindow_;
    if (!own)
        own = forms.form(form, true);
    QWidget *w = own;
    core::writeText(w, QStringLiteral("lblRptMainHead"), selection.heading);
    if (periodLine)
        core::writeText(w, QStringLiteral("lblAsOn"),
                        QStringLiteral("From  ") + toDisplay(selection.from) +
                            QStringLiteral("  To ") + toDisplay(selection.to));
    if (auto *target = qobject_cast<InventoryReportWindow *>(w))
        target->setInventorySelection(selection);
    w->show();
    w->raise();
    core::focusControl(w, QStringLiteral("GridTrial"));
    return w;
}

void FInventoryRpt::cmdLedger_Click() {
    QDate from, to;
    if (!reportName().isEmpty() && !periodOf(DtpState1, DtpState2, from, to))
        return;
    rt().vnRecordCode = valueOf(txtStatmentId);
    openReportWindow(
        QStringLiteral("FInvStateMent"),
        {.heading = reportName(), .from = from, .to = to, .recordCode = rt().vnRecordCode}, true);
}

void FInventoryRpt::Command2_Click() {
    QDate from, to;
    if (!reportName().isEmpty() && !periodOf(DtpDay1, DtpDay2, from, to))
        return;
    openReportWindow(QStringLiteral("FInvStateMent"),
                     {.heading = reportName(), .from = from, .to = to}, true);
}

void FInventoryRpt::cmdQuanOk_Click() {
    if (QWidget *aux = rt().voSubListAux)
        aux->close();
    InventorySelection::Quantitative kind = InventorySelection::Quantitative::None;
    if (OptQunCust->isChecked())
        kind = InventorySelection::Quantitative::Customer;
    else if (OptQunGroup->isChecked())
        kind = InventorySelection::Quantitative::Group;
    else if (OptQunProduct->isChecked())
        kind = InventorySelection::Quantitative::Product;
    if (kind == InventorySelection::Quantitative::None) {
        rt().vbRefreshOnActivate = true;
        return;
    }
    openReportWindow(QStringLiteral("FInvStateMent"),
                     {.heading = reportName(),
                      .from = rt().vdReportFrom,
                      .to = rt().vdReportTo,
                      .quantitative = kind,
                      .rangeFrom = valueOf(txtQuanFromId),
                      .rangeTo = valueOf(txtQuanToId)},
                     false);
}

void FInventoryRpt::Command4_Click() {
    QDate from, to;
    if (!reportName().isEmpty() && !periodOf(DtpConsolidate1, DtpConsolidate2, from, to))
        return;
    rt().vnRecordCode = valueOf(txtConSolidateId);
    QWidget *w = openReportWindow(QStringLiteral("FRptStock"),
                                  {.heading = reportName(),
                                   .from = from,
                                   .to = to,
                                   .recordCode = rt().vnRecordCode,
                                   .groupWise = opt1->isChecked()},
                                  true);
    if (w)
        core::writeText(w, QStringLiteral("txtGrp"),
                        opt1->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
}

void FInventoryRpt::cmdStockRegister_Click() {
    QDate from, to;
    if (!reportName().isEmpty() && !periodOf(DtpStockStart, DtpStockEnd, from, to))
        return;
    auto &s = rt();
    s.vsStatementCaption2 = reportName();
    s.vbGroupWise = optStkRegPos1->isChecked();
    s.vnRecordCode = valueOf(txtConSolidateId);
    openReportWindow(QStringLiteral("FRptStock"),
                     {.heading = reportName(),
                      .from = from,
                      .to = to,
                      .recordCode = s.vnRecordCode,
                      .groupWise = s.vbGroupWise},
                     true);
}

void FInventoryRpt::cmdGWSalesOk_Click() {
    if (valueOf(txtPrdGroupId) == 0 && valueOf(txtPrdGroupId2) == 0) {
        try {
            const QVariant highest =
                rt().voConData.scalar(QStringLiteral("SELECT Max(PGRCODE) AS GTN FROM QEL0016"));
            // With no group at all the range stays empty rather than 1 to nothing.
            if (!highest.isNull()) {
                txtPrdGroupId->setText(QStringLiteral("1"));
                txtPrdGroupId2->setText(QString::number(highest.toLongLong()));
            }
        } catch (const platform::UserError &e) {
            platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                     platform::Icon::Critical, this);
            return;
        }
    }
    auto &s = rt();
    s.vsStatementCaption2 = reportName();
    s.vnRecordCode = valueOf(txtConSolidateId);
    openReportWindow(QStringLiteral("FRptStock"),
                     {.heading = reportName(),
                      .from = s.vdReportFrom,
                      .to = s.vdReportTo,
                      .recordCode = s.vnRecordCode,
                      .rangeFrom = valueOf(txtPrdGroupId),
                      .rangeTo = valueOf(txtPrdGroupId2)},
                     true);
}

void FInventoryRpt::Command9_Click() {
    auto &s = rt();
    s.vbRefreshOnActivate = true;
    if (reportName().isEmpty())
        return;
    if (valueOf(txtPriceListId) > 0)
        s.vnPMCODE = valueOf(txtPriceListId);
    s.vsStatementCaption = QStringLiteral("Price List");
    const QString name = QStringLiteral("FRptStock");
    if (!core::FormRegistry::instance().isRegistered(name))
        return;
    // The price list goes to the program-wide stock window, not the centre's own.
    QWidget *w = core::FormRegistry::instance().form(name);
    core::writeText(w, QStringLiteral("lblRptMainHead"), QStringLiteral("Price List"));
    if (auto *grid =
            qobject_cast<QTableView *>(core::namedControl(w, QStringLiteral("GridTrial")))) {
        grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: white; }"));
        grid->verticalHeader()->setMinimumSectionSize(px(290));
    }
    w->setPalette(palette());
    if (auto *target = qobject_cast<InventoryReportWindow *>(w))
        target->setInventorySelection({.heading = QStringLiteral("Price List"),
                                       .from = s.vdReportFrom,
                                       .to = s.vdReportTo,
                                       .recordCode = s.vnPMCODE});
    w->show();
}

void FInventoryRpt::Command12_Click() {
    if (reportName().isEmpty())
        return;
    auto &s = rt();
    s.vbEditRecord = true;
    auto &reg = s.registers<Registers>();
    reg.vsRepReportKind = reportName().trimmed();
    if (txtRepresnetProduct->text().isEmpty())
        txtrepProductId->clear();
    s.vbRefreshOnActivate = true;
    s.vnRepID = valueOf(txtRepId);
    reg.vnRepAreaCode = valueOf(txtrepProductId);
    const QString name = QStringLiteral("FRptRepresent");
    if (!core::FormRegistry::instance().isRegistered(name))
        return;
    QWidget *w = core::FormRegistry::instance().form(name);
    if (auto *target = qobject_cast<InventoryReportWindow *>(w))
        target->setInventorySelection({.heading = reportName(),
                                       .from = s.vdReportFrom,
                                       .to = s.vdReportTo,
                                       .representative = s.vnRepID,
                                       .area = reg.vnRepAreaCode,
                                       .representativeKind = reg.vsRepReportKind});
    w->show();
}

void FInventoryRpt::fillCategoryBills() {
    cmCataBNo->clear();
    cmCataTranid->clear();
    const core::YearContext year = core::YearContext::fromRunTime();
    const qint64 customer = valueOf(txtCataCustId);
    QString sql =
        QStringLiteral("SELECT BNO, TRANID FROM %1").arg(year.table(QStringLiteral("QEL0008SA_")));
    QVariantList values;
    if (customer > 0) {
        sql += QStringLiteral(" WHERE PRTYCODE = ?");
        values << customer;
    }
    sql += QStringLiteral(" ORDER BY BDATE");
    try {
        for (const auto &r : rt().voConData.rows(sql, values)) {
            cmCataBNo->addItem(r.text(QStringLiteral("BNO")));
            cmCataTranid->addItem(QString::number(r.integer(QStringLiteral("TRANID"))));
        }
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
}

void FInventoryRpt::Command7_Click() {
    const auto &s = rt();
    const int bill = cmCataBNo->currentIndex();
    const qint64 tranId =
        bill >= 0 && bill < cmCataTranid->count() ? cmCataTranid->itemText(bill).toLongLong() : 0;
    const QString name = QStringLiteral("FRptCataGory");
    if (!core::FormRegistry::instance().isRegistered(name))
        return;
    QWidget *w = core::FormRegistry::instance().form(name);
    if (auto *target = qobject_cast<InventoryReportWindow *>(w))
        target->setInventorySelection({.heading = reportName(),
                                       .from = s.vdReportFrom,
                                       .to = s.vdReportTo,
                                       .recordCode = valueOf(txtCataCustId),
                                       .billTranId = tranId});
    w->show();
}

void FInventoryRpt::cmdPOPOK_Click() {
    PurchaseOrderChoice c;
    c.yearId = rt().vsYEARID;
    c.summary = chkPOPSummary->isChecked();
    // A date box that is filled must hold a date; the range needs both.
    for (QLineEdit *b : {txtPOPDFrom, txtPOPDTo})
        if (!b->text().trimmed().isEmpty() && !core::IsValidDate(b->text())) {
            b->setFocus();
            return;
        }
    if (!txtPOPDFrom->text().trimmed().isEmpty() && !txtPOPDTo->text().trimmed().isEmpty()) {
        c.from = platform::dates::parseDisplay(txtPOPDFrom->text());
        c.to = platform::dates::parseDisplay(txtPOPDTo->text());
    }
    c.fromText = txtPOPDFrom->text();
    c.toText = txtPOPDTo->text();
    const auto picked = [](const QLineEdit *b) {
        return PickedCode{b->text(), b->property("Tag").toString().trimmed().toLongLong()};
    };
    c.supplierFrom = picked(txtPOPSFrom);
    c.supplierTo = picked(txtPOPSTo);
    c.productFrom = picked(txtPOPPFrom);
    c.productTo = picked(txtPOPPTo);
    c.statusText = cmbPOPStatus->currentText();
    c.status = postingStatus(c.statusText);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const engine::TemplatePrint p = purchaseOrderPrint(c);
    QApplication::restoreOverrideCursor();
    engine::printTemplate(p);
}

void FInventoryRpt::cmdUKVOK_Click() {
    QDate from, to;
    if (!periodOf(txtUKVDFrom, txtUKVDTo, from, to))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const engine::TemplatePrint p = ukVatReportPrint(
            rt().voConData, core::YearContext::fromRunTime(), from, to, txtUKVDRetDue->text());
        QApplication::restoreOverrideCursor();
        engine::printTemplate(p);
    } catch (const platform::UserError &e) {
        QApplication::restoreOverrideCursor();
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, this);
    }
}

// ---- Small rules ----

void FInventoryRpt::quantitativeOption(InventorySelection::Quantitative option) {
    for (QLineEdit *b : {txtQuanFrom, txtQuanFromId, txtQuanTo, txtQuanToId})
        b->clear();
    switch (option) {
    case InventorySelection::Quantitative::Group:
        lblQuanHead->setText(QStringLiteral("Select Group "));
        break;
    case InventorySelection::Quantitative::Product:
        lblQuanHead->setText(QStringLiteral("Select Product "));
        break;
    default:
        lblQuanHead->setText(QStringLiteral("Select Customer "));
        break;
    }
}

void FInventoryRpt::consolidatedOption(bool groupWise) {
    txtConSolidate->clear();
    txtConSolidateId->clear();
    Label4->setText(groupWise ? QStringLiteral("Group Name") : QStringLiteral("Product Name "));
}

void FInventoryRpt::connectControls() {
    connect(TreeM, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { TreeM_Click(item->data(0, Qt::UserRole).toString()); });
    const auto click = [this](QPushButton *b, auto fn) {
        connect(b, &QPushButton::clicked, this, fn);
    };
    click(cmdH1, [this] { cmdH1_Click(); });
    click(Command1, [this] { Command1_Click(); });
    click(Command10, [this] { Command10_Click(); });
    click(cmd16, [this] { cmd16_Click(); });
    click(CmdHQuan, [this] { CmdHQuan_Click(); });
    click(btnCataCust, [this] { btnCataCust_Click(); });
    click(Command11, [this] { Command11_Click(); });
    click(Command14, [this] { Command14_Click(); });
    click(cmdPOPSFrom, [this] { cmdPOPPick_Click(txtPOPSFrom, true); });
    click(cmdPOPSTo, [this] { cmdPOPPick_Click(txtPOPSTo, false); });
    click(cmdPOPPFrom, [this] { cmdPOPPick_Click(txtPOPPFrom, false); });
    click(cmdPOPPTo, [this] { cmdPOPPick_Click(txtPOPPTo, false); });

    click(cmdLedger, [this] { cmdLedger_Click(); });
    click(Command2, [this] { Command2_Click(); });
    click(cmdQuanOk, [this] { cmdQuanOk_Click(); });
    click(Command4, [this] { Command4_Click(); });
    click(cmdStockRegister, [this] { cmdStockRegister_Click(); });
    click(cmdGWSalesOk, [this] { cmdGWSalesOk_Click(); });
    click(Command9, [this] { Command9_Click(); });
    click(Command12, [this] { Command12_Click(); });
    click(Command7, [this] { Command7_Click(); });
    click(cmdPOPOK, [this] { cmdPOPOK_Click(); });
    click(cmdUKVOK, [this] { cmdUKVOK_Click(); });

    for (auto [cancel, frame] : {std::pair{CancelLedger, frmStateMent},
                                 {Command3, frmDayBook},
                                 {Command5, frmConsolidate},
                                 {cmdCancelStockRegister, frmStockRegister},
                                 {Command8, FmePriceList},
                                 {Command18, FrameSalesGroup},
                                 {Command22, FrameQuantitativeSales},
                                 {Command6, FmeCatagory},
                                 {Command13, FrameRepresentative},
                                 {cmdPOPCancel, FrPOP},
                                 {cmdUKVCancel, FrUKVat}})
        connect(cancel, &QPushButton::clicked, frame, &QWidget::hide);

    for (auto [button, target] : {std::pair{BtnH2StSDate, "BtnH2StSDate"},
                                  {BtnH2StEDate, "BtnH2StEDate"},
                                  {BtnHReSDate, "BtnHReSDate"},
                                  {BtnHReEDate, "BtnHReEDate"},
                                  {BtnH2ConSDate, "BtnH2ConSDate"},
                                  {BtnH2ConEDate, "BtnH2ConEDate"},
                                  {BtnH2StockSDate, "BtnH2StockSDate"},
                                  {BtnH2StockEDate, "BtnH2StockEDate"}})
        connect(button, &QPushButton::clicked, this, [this, button = button, target = target] {
            calendar(button, QString::fromLatin1(target));
        });
    // The panels' own boxes are the calendar's targets, placed beside the box.
    for (auto [button, dateBox] : {std::pair{cmdPOPDFrom, txtPOPDFrom},
                                   {cmdPOPDTo, txtPOPDTo},
                                   {cmdUKVDFrom, txtUKVDFrom},
                                   {cmdUKVDTo, txtUKVDTo},
                                   {cmdUKVDRetDue, txtUKVDRetDue}})
        connect(button, &QPushButton::clicked, this, [this, button = button, dateBox = dateBox] {
            const QWidget *p = button->parentWidget();
            core::forms::ClassFormSeting::shared().SetMonthView(
                qint64(p->y() + button->y()) * 15 + 2100, qint64(p->x() + dateBox->x()) * 15 + 150,
                this, dateBox->objectName());
        });

    connect(txtStatement, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.isEmpty())
            txtStatmentId->clear();
    });
    connect(txtConSolidate, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.isEmpty())
            txtConSolidateId->clear();
    });
    connect(opt1, &QRadioButton::clicked, this, [this] { consolidatedOption(true); });
    connect(Opt2, &QRadioButton::clicked, this, [this] { consolidatedOption(false); });
    connect(OptQunCust, &QRadioButton::clicked, this,
            [this] { quantitativeOption(InventorySelection::Quantitative::Customer); });
    connect(OptQunGroup, &QRadioButton::clicked, this,
            [this] { quantitativeOption(InventorySelection::Quantitative::Group); });
    connect(OptQunProduct, &QRadioButton::clicked, this,
            [this] { quantitativeOption(InventorySelection::Quantitative::Product); });
    connect(cmCataBNo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < cmCataTranid->count())
            cmCataTranid->setCurrentIndex(index);
    });
    connect(chkPOPSummary, &QCheckBox::toggled, this, [this](bool summary) {
        for (QWidget *w : std::initializer_list<QWidget *>{lblPOPProduct, txtPOPPFrom, txtPOPPTo,
                                                           cmdPOPPFrom, cmdPOPPTo})
            w->setVisible(!summary);
    });

    for (QWidget *w : std::initializer_list<QWidget *>{txtStatement, txtQuanFrom, txtQuanTo,
                                                       txtPrdGroup, txtPrdGroup2, cmCataBNo,
                                                       txtRepresnet, txtRepresnetProduct})
        w->installEventFilter(this);
}

// Enter moves along the VAT and purchase-order panels.
static QWidget *nextOnEnter(const FInventoryRpt *f, QObject *watched) {
    const std::vector<std::pair<QObject *, QWidget *>> chain = {
        {f->txtUKVDFrom, f->txtUKVDTo},  {f->txtUKVDTo, f->txtUKVDRetDue},
        {f->txtUKVDRetDue, f->cmdUKVOK}, {f->txtPOPDFrom, f->txtPOPDTo},
        {f->txtPOPDTo, f->txtPOPSFrom},  {f->txtPOPSFrom, f->txtPOPSTo},
        {f->txtPOPSTo, f->txtPOPPFrom},  {f->txtPOPPFrom, f->txtPOPPTo},
        {f->txtPOPPTo, f->cmbPOPStatus}, {f->cmbPOPStatus, f->chkPOPSummary},
        {f->chkPOPSummary, f->cmdPOPOK}};
    for (const auto &[from, to] : chain)
        if (from == watched)
            // With "Summary" ticked the product boxes are hidden: Supplier To goes to the status.
            return to->isVisible() ? to : f->cmbPOPStatus;
    return nullptr;
}

bool FInventoryRpt::previewKey(QObject *watched, QKeyEvent *event) {
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                            Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_C && mods == Qt::AltModifier) {
        escape();
        return true;
    }
    if (event->key() == Qt::Key_O && mods == Qt::AltModifier) {
        if (frmStateMent->isVisible())
            cmdLedger_Click();
        else if (frmStockRegister->isVisible())
            cmdStockRegister_Click();
        else if (frmDayBook->isVisible())
            Command2_Click();
        else if (frmConsolidate->isVisible())
            Command4_Click();
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        mods == Qt::NoModifier) {
        if (watched == TreeM) {
            if (QTreeWidgetItem *item = TreeM->currentItem())
                TreeM_Click(item->data(0, Qt::UserRole).toString());
            return true;
        }
        if (QWidget *next = nextOnEnter(this, watched)) {
            next->setFocus();
            return true;
        }
    }
    // Esc and the rest of the window keys.
    return engine::ReportGridWindow::previewKey(watched, event);
}

bool FInventoryRpt::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lblSub0 && event->type() == QEvent::Paint && lblSub1->text() != lblSub0->text())
        lblSub1->setText(lblSub0->text());
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtStatement)
            cmdH1->move(txtStatement->geometry().right() - cmdH1->width() + 1, txtStatement->y());
        else if (watched == txtQuanFrom || watched == txtQuanTo) {
            QuanPickTarget = watched == txtQuanFrom ? 1 : 2;
            CmdHQuan->move(CmdHQuan->x(), static_cast<QWidget *>(watched)->y() + px(25));
        } else if (watched == txtPrdGroup || watched == txtPrdGroup2) {
            GroupPickTarget = watched == txtPrdGroup ? 1 : 2;
            cmd16->move(cmd16->x(), static_cast<QWidget *>(watched)->y() + px(10));
        } else if (watched == cmCataBNo) {
            fillCategoryBills();
        } else if (watched == txtRepresnet) {
            Command11->setDefault(true);
        } else if (watched == txtRepresnetProduct) {
            Command14->setDefault(true);
        }
    }
    if (event->type() == QEvent::FocusOut && watched == txtQuanTo && txtQuanTo->text().isEmpty() &&
        !txtQuanFrom->text().isEmpty() && valueOf(txtQuanFromId) > 0) {
        txtQuanTo->setText(txtQuanFrom->text());
        txtQuanToId->setText(txtQuanFromId->text());
    }
    return engine::ReportGridWindow::eventFilter(watched, event);
}

void FInventoryRpt::escape() {
    const InventoryPanel open = visiblePanel();
    if (open == InventoryPanel::None)
        close();
    else
        panel(open)->hide();
}

void FInventoryRpt::layoutControls() {
    const int w = width(), h = height();
    TreeM->setGeometry(px(180), px(700), w / 4, std::max(h - px(2000), px(1000)));
    const int lineX = TreeM->geometry().right() + px(200);
    lineBlack->setGeometry(lineX, 0, 2, h);
    lineWhite->setGeometry(lineX + 1, 0, 2, h);
    Pct->setGeometry(lineX + px(5), 0, std::max(w - px(3300), px(1000)), px(900));
    lblSub0->resize(Pct->width() - 20, px(600));
    lblSub1->resize(Pct->width() - 20, px(600));
    for (QFrame *f : {frmStateMent, frmDayBook})
        f->move(int(w / 2.5) + px(500), int(h / 2.5) + px(350));
    frmConsolidate->move(int(w / 2.5) + px(500), int(h / 2.5) + px(150));
}

} // namespace tarvik::reports::trading::forms
