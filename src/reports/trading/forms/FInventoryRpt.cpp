/*
 * Lets the user pick an inventory report from a tree, fill in a small panel and open the result in
 * a report window. A click on a node looks up its action, stores the report name in
 * lblCaptionStateMent and shows the matching panel; that label is the register the OK handlers
 * read through reportName(). They turn the boxes into an InventorySelection and pass it to
 * openReportWindow or openProgramWindow, or print directly for purchase orders and VAT. Names and
 * codes sit in paired boxes, the code box hidden, and the run-time state is filled alongside for
 * windows that read it.
 */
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

using common::DateDefault;
using common::Field;
using common::listHeading;
using common::PanelPlan;
using common::ParamRow;

const QString SupplierHeading = listHeading({{"Supplier Name", 71}, {"Code", 36}});
const QString CustomerHeading = listHeading({{"Customer Name", 71}, {"Code", 36}});
const QString GroupHeading = listHeading({{"Group Name", 66}, {"Code", 41}});
const QString ProductHeading = listHeading({{"Product Name", 68}, {"Code", 41}});
// The code is repeated so the row has the same four columns as the area and representative lists.
// There is no sort order here, as some callers append their own ORDER BY to these texts.
const QString GroupSql = QStringLiteral("SELECT PGRROUP,PGRCODE,PGRCODE,PGRCODE FROM QEL0016");
const QString ProductSql = QStringLiteral("SELECT PMNAME,PMCODE,PMCODE,PMCODE FROM QEL0004");

// Suppliers (1) or customers (0) with their accounts; customers from the outside customer table
// when the installation keeps them there.
QString partySql(int kind, bool byCode = false) {
    const QString parties =
        kind == 0 && rt().vbExtCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
    // The markers are filled in the order 1, 2, 3. For customers sorted by code the end reads
    // "PRTYCUSTORSUPP=0 ORDER BY PRTYCODE;", without sorting it is "PRTYCUSTORSUPP=0;". The inner
    // joins leave out a party that has no matching account or account group.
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
    return common::forms::codeOf(box);
}

// The centre's panels: captions at 150, boxes at 1700, rows placed by their tops.
PanelPlan centrePanel(const char *name, int width, int height, int okLeft, int buttonsTop,
                      const char *ok, const char *cancel) {
    PanelPlan p{name, {}, {}, width, height};
    // These are starting values in twips. The plan is returned by value, so a panel can change its
    // own copy before it is built, as the quantitative and order panels do with their narrower
    // captions.
    p.layout.captionWidth = 1500, p.layout.fromLeft = 1700, p.layout.boxWidth = 1500;
    p.okLeft = okLeft, p.buttonsTop = buttonsTop, p.ok = ok, p.cancel = cancel;
    return p;
}

ParamRow at(int top, const QString &label, const QString &caption, const Field &from = {},
            const Field &to = {}, int captionWidth = 0) {
    // The row's top is given outright, so inserting a row in a panel means shifting the tops of
    // those below it and, if needed, the panel's height and button line.
    ParamRow r{label, caption, from, to};
    r.top = top, r.captionWidth = captionWidth;
    return r;
}

// A date box whose calendar answers to the button's name.
Field date(const char *box, const char *button, DateDefault d) {
    return common::dateField(box, button, button, d);
}

// A name box with its hidden code box and a pick button the centre answers itself.
Field named(const char *box, const char *code, const char *button = "", int width = 3000) {
    Field f;
    f.name = box, f.code = code, f.button = button, f.width = width;
    return f;
}

common::Option option(const char *name, const char *text, int left, bool checked = false,
                      int width = 1800) {
    return common::radio(name, text, left, checked, width);
}

} // namespace

FInventoryRpt::FInventoryRpt(QWidget *parent) : engine::ReportGridWindow(parent) {
    setObjectName(QStringLiteral("FInventoryRpt"));
    setWindowTitle(QStringLiteral("Inventory Reports"));
    core::namedChild<QLabel>(this, QStringLiteral("lblHeading"), QStringLiteral("Select Details"))
        ->move(px(180), px(360));
    core::namedChild<QTreeWidget>(this, QStringLiteral("TreeM"))->setHeaderHidden(true);
    auto *pct = core::namedChild<QFrame>(this, QStringLiteral("Pct"));
    // Index 1 is created first so that index 0 lies above it, since later siblings are stacked on
    // top in Qt. With offsets of 10 and 8 pixels and the same font, the grey label shows as a
    // shadow behind the front one. The Index property tells the two apart, as they share a name.
    for (int i : {1, 0}) {
        auto *l = core::namedChild<QLabel>(pct, QStringLiteral("lblSub"));
        l->setProperty("Index", i);
        QFont title = l->font();
        title.setBold(true);
        title.setPointSize(title.pointSize() + 6);
        l->setFont(title);
        l->move(8 + 2 * i, 8 + 2 * i);
    }
    lblSub1->setStyleSheet(QStringLiteral("color: #808080"));
    // The filter copies the front label's text to the shadow when it is painted, so code that
    // writes the subtitle needs to know only the front label.
    lblSub0->installEventFilter(this);
    for (const char *name : {"lineBlack", "lineWhite"}) {
        auto *l = core::namedChild<QFrame>(this, QString::fromLatin1(name));
        l->setFrameShape(QFrame::VLine);
        // The fifth letter of the name decides: 'W' in lineWhite gives a plain line, 'B' in
        // lineBlack a sunken one.
        l->setFrameShadow(name[4] == 'W' ? QFrame::Plain : QFrame::Sunken);
    }

    // The order matters: connectControls attaches handlers to the boxes and buttons that
    // buildPanels creates and to the tree, so it has to come after them.
    buildPanels();
    buildTree();
    connectControls();
    setMinimumTwips(10200, 6700);
    resize(px(10200), px(6700));
    previewKeys();
}

FInventoryRpt::~FInventoryRpt() {
    // The centre owns the two report windows it opened. The pointers turn null when a window has
    // already been destroyed, and deleting null does nothing.
    delete statementWindow_.data();
    delete stockWindow_.data();
}

void FInventoryRpt::buildPanels() {
    using common::forms::buildPanel;
    using common::forms::caption;
    const common::forms::CalendarPlace calendar{true, -500, 2200};
    // Makes the pair of date rows that four panels share, the second 400 twips below the first: a
    // top of 1000 gives rows at 1000 and 1400. The caller chooses the default of the start date,
    // while the end date is set to ReportTo.
    const auto startEnd = [](int top, const char *stem, const char *from, const char *fromButton,
                             const char *to, const char *toButton, DateDefault fromDate) {
        const QByteArray s(stem);
        return std::vector<ParamRow>{
            at(top, s + "From", "Start Date", date(from, fromButton, fromDate)),
            at(top + 400, s + "To", "End Date", date(to, toButton, DateDefault::ReportTo))};
    };
    // Joins a panel's own rows with the shared date rows. The plan comes in by value, so the
    // caller's p is unchanged and can be assigned the next panel.
    const auto withRows = [](PanelPlan p, std::vector<ParamRow> head,
                             const std::vector<ParamRow> &tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        p.rows = std::move(head);
        return p;
    };

    PanelPlan p = centrePanel("frmStateMent", 5200, 2500, 2400, 1950, "cmdLedger", "CancelLedger");
    buildPanel(this,
               withRows(p,
                        {at(100, "lblCaptionStateMent", "", {}, {}, 4800),
                         at(550, "lblCustSupp", "Account Name",
                            named("txtStatement", "txtStatmentId", "cmdH1"))},
                        startEnd(1000, "lblState", "DtpState1", "BtnH2StSDate", "DtpState2",
                                 "BtnH2StEDate", DateDefault::ReportFrom)),
               calendar);
    // The button is put on the account row, whose top is 550 as well. Its place is worked out
    // again from the box when txtStatement gets the focus.
    cmdH1->move(px(4350), px(550));

    p = centrePanel("frmDayBook", 4800, 2200, 2200, 1600, "Command2", "Command3");
    buildPanel(this,
               withRows(p, {at(100, "lblCaptionDayBook", "", {}, {}, 4400)},
                        startEnd(550, "lblDay", "DtpDay1", "BtnHReSDate", "DtpDay2", "BtnHReEDate",
                                 DateDefault::ReportFrom)),
               calendar);

    p = centrePanel("frmConsolidate", 5200, 2900, 2400, 2350, "Command4", "Command5");
    // This row has no caption and no boxes, just option buttons. The variable is used again for
    // the stock register and the quantitative panel, which replace its options; the top of 500
    // carries over to the stock register and is changed to 700 for the quantitative one.
    ParamRow options{
        {},
        {},
        {},
        {},
        {option("opt1", "Group Wise", 150), option("Opt2", "Product Wise", 2100, true)}};
    options.top = 500;
    buildPanel(this,
               withRows(p,
                        {at(100, "lblConSolidate", "", {}, {}, 4800), options,
                         at(950, "Label4", "Product Name",
                            named("txtConSolidate", "txtConSolidateId", "Command1"))},
                        startEnd(1400, "lblCon", "DtpConsolidate1", "BtnH2ConSDate",
                                 "DtpConsolidate2", "BtnH2ConEDate", DateDefault::ReportFrom)),
               calendar);

    p = centrePanel("frmStockRegister", 4800, 2500, 2200, 1950, "cmdStockRegister",
                    "cmdCancelStockRegister");
    options.options = {option("optStkRegPos1", "Group Wise", 150),
                       option("optStkRegPos2", "Product Wise", 2100, true)};
    buildPanel(this,
               withRows(p, {at(100, "labStkRegHead", "", {}, {}, 4400), options},
                        startEnd(950, "lblStock", "DtpStockStart", "BtnH2StockSDate", "DtpStockEnd",
                                 "BtnH2StockEDate", DateDefault::YearStart)),
               calendar);

    p = centrePanel("FmePriceList", 5200, 1700, 2400, 1100, "Command9", "Command8");
    p.rows = {at(100, "lblPriceList", "", {}, {}, 4800),
              at(550, "lblPriceProduct", "Product Name",
                 named("txtPriceList", "txtPriceListId", "Command10"))};
    buildPanel(this, p);

    p = centrePanel("FrameSalesGroup", 5200, 1900, 2400, 1350, "cmdGWSalesOk", "Command18");
    p.rows = {at(350, "lblGroupFrom", "Prd. Group From", named("txtPrdGroup", "txtPrdGroupId")),
              at(800, "lblGroupTo", "Prd. Group To", named("txtPrdGroup2", "txtPrdGroupId2"))};
    // One pick button serves both group boxes. The event filter moves it beside the box that has
    // the focus and notes in GroupPickTarget which box that is. CmdHQuan works the same way for
    // the quantitative range.
    common::forms::smallButton(buildPanel(this, p), "cmd16", 4750, 360,
                               QStyle::SP_FileDialogContentsView);

    p = centrePanel("FrameQuantitativeSales", 5200, 2055, 2400, 1600, "cmdQuanOk", "Command22");
    // Narrower captions make room for boxes 3400 wide: starting at 1200 they end at 4600, just
    // short of the pick button at 4650.
    p.layout.captionWidth = 1000, p.layout.fromLeft = 1200;
    options.options = {option("OptQunCust", "Customer WIse", 150, false, 1600),
                       option("OptQunGroup", "Group Wise", 1800, false, 1600),
                       option("OptQunProduct", "Product Wise", 3400, false, 1600)};
    options.top = 700;
    p.rows = {at(80, "lblQuanTitle", "Quantitative Sales", {}, {}, 2200),
              at(400, "lblQuanHead", "", {}, {}, 2000), options,
              at(1050, "lblQuanFrom", "From.....", named("txtQuanFrom", "txtQuanFromId", "", 3400)),
              at(1420, "lblQuanTo", "To........", named("txtQuanTo", "txtQuanToId", "", 3400))};
    QFrame *f = buildPanel(this, p);
    caption(f, "lblQuantSub", {}, 2400, 80, 2600);
    common::forms::smallButton(f, "CmdHQuan", 4650, 1075, QStyle::SP_FileDialogContentsView);

    p = centrePanel("FmeCatagory", 5200, 1900, 2400, 1350, "Command7", "Command6");
    p.rows = {at(350, "lblCataCust", "Customer Name",
                 named("txtCataCust", "txtCataCustId", "btnCataCust")),
              at(800, "lblCataBill", "Bill No")};
    f = buildPanel(this, p);
    core::namedAt<QComboBox>(f, "cmCataBNo", 1700, 800, 2000, 300);
    // The hidden list holds the transaction ids at the same positions as the bill numbers in the
    // visible one. The two have to be filled and cleared together, because the id is found by
    // index.
    core::namedChild<QComboBox>(f, QStringLiteral("cmCataTranid"))->hide();

    p = centrePanel("FrameRepresentative", 5600, 2000, 2800, 1450, "Command12", "Command13");
    p.rows = {
        at(100, "Label15", "", {}, {}, 5200),
        at(550, "lblRepName", "Representative", named("txtRepresnet", "txtRepId", "Command11")),
        at(950, "Label18", "Area ", named("txtRepresnetProduct", "txtrepProductId", "Command14"))};
    buildPanel(this, p);

    // The order panel's lists open below its row, answer to the box's name, and Supplier From
    // is shown modal and moves on by itself.
    const auto pickBox = [](const char *box, const char *button, const common::ListSource &list,
                            bool modal = false) {
        Field f = common::pickField(box, button,
                                    list.pick(box, 1000, 3500, common::Anchor::NoWindowTop, modal));
        // A modal list is also the one that moves on to the next box after a choice, so one
        // argument sets both behaviours. In this panel it is given for Supplier From.
        f.pick->tabAfter = modal;
        f.width = 1500;
        return f;
    };
    p = centrePanel("FrPOP", 6300, 2900, 3500, 2300, "cmdPOPOK", "cmdPOPCancel");
    p.layout.captionWidth = 1000, p.layout.fromLeft = 1200, p.layout.toLeft = 3500;
    const common::ListSource suppliers = common::suppliers(" ORDER BY PRTYCODE");
    ParamRow status =
        at(1700, "lblPOPStatus", "Ststus",
           common::choiceField("cmbPOPStatus", {"All", "Posted", "Not-Posted"}, 0, 1500));
    // The summary tick shares the status row. Ticking it hides the product row above, which the
    // toggle handler in connectControls takes care of.
    status.options = {common::check("chkPOPSummary", "Summary", 3500)};
    p.rows = {
        at(80, "lblPOPTitle", "Purchase Order Report", {}, {}, 4000),
        at(500, "lblPOPDate", "Date",
           common::dateField("txtPOPDFrom", "cmdPOPDFrom", "txtPOPDFrom", DateDefault::ReportFrom),
           common::dateField("txtPOPDTo", "cmdPOPDTo", "txtPOPDTo", DateDefault::ReportTo)),
        at(900, "lblPOPSupplier", "Supplier",
           pickBox("txtPOPSFrom", "cmdPOPSFrom", suppliers, true),
           pickBox("txtPOPSTo", "cmdPOPSTo", suppliers)),
        at(1300, "lblPOPProduct", "Product",
           pickBox("txtPOPPFrom", "cmdPOPPFrom", common::products()),
           pickBox("txtPOPPTo", "cmdPOPPTo", common::products())),
        status};
    buildPanel(this, p);

    p = centrePanel("FrUKVat", 5200, 2400, 2400, 1850, "cmdUKVOK", "cmdUKVCancel");
    // Here the calendar answers to the name of the box, unlike date() above, which passes the
    // button's name. A receiver that looks at the key has to expect the right one of the two.
    const auto vatDate = [](const char *box, const char *button, DateDefault d) {
        return common::dateField(box, button, box, d);
    };
    p.rows = {at(80, "lblUKVTitle", "VAT Report", {}, {}, 4000),
              at(500, "lblUKVFrom", "From",
                 vatDate("txtUKVDFrom", "cmdUKVDFrom", DateDefault::YearStart)),
              at(900, "lblUKVTo", "To", vatDate("txtUKVDTo", "cmdUKVDTo", DateDefault::YearEnd)),
              at(1300, "lblUKVDue", "Ret. Due Date",
                 vatDate("txtUKVDRetDue", "cmdUKVDRetDue", DateDefault::None))};
    buildPanel(this, p);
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
    // A child is attached to its parent through the map, so the list has to give a parent before
    // its children. A parent key that has not been seen yet makes at() throw out_of_range.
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
        // Top-level nodes show a closed folder and an open one when selected. Others get an arrow
        // for the selected state, except the keys in noPicture, whose icon stays empty.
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
    // The key has to be among the nodes just built, otherwise at() throws while the window is
    // being constructed.
    byKey.at(ExpandedAtLoad)->setExpanded(true);
}

QTreeWidgetItem *FInventoryRpt::node(const QString &key) const {
    // Walks the whole tree, children included, and returns the first item whose stored key
    // matches, or null. The comparison is on the key in UserRole and not on the caption.
    for (QTreeWidgetItemIterator it(TreeM); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

void FInventoryRpt::CollapseFirstNode() {
    // The menu command calls this by name before it shows the window. An empty tree is left alone.
    if (TreeM->topLevelItemCount() > 0)
        TreeM->topLevelItem(0)->setExpanded(false);
}

QFrame *FInventoryRpt::panel(InventoryPanel p) const {
    // In the order of InventoryPanel, from Statement.
    QFrame *const frames[] = {frmStateMent,
                              frmDayBook,
                              frmConsolidate,
                              frmStockRegister,
                              FmePriceList,
                              FrameSalesGroup,
                              FrameQuantitativeSales,
                              FmeCatagory,
                              FrameRepresentative,
                              FrPOP,
                              FrUKVat};
    // The enum value is turned into an index by taking away that of Statement, so Statement gives
    // 0 and frmStateMent, and the next value gives 1 and frmDayBook. The loops below use the
    // result without a null check, so a panel added to the enum needs its frame at the same place
    // in this array.
    const int i = int(p) - int(InventoryPanel::Statement);
    return i >= 0 && i < int(std::size(frames)) ? frames[i] : nullptr;
}

InventoryPanel FInventoryRpt::visiblePanel() const {
    // The first visible panel in enum order wins. isVisible also depends on the window itself, so
    // None comes back while the centre is hidden, even if a panel is marked as shown.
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
    // The place follows from the current size: a window of 1000 by 700 puts the panel at 416, 269.
    // Showing and raising it come before the focus, as a hidden box cannot take it at once. The
    // panel has to be one that panel() knows, since the frame is used unchecked.
    f->move(int(width() / 2.4), int(height() / 2.6));
    f->show();
    f->raise();
    if (focus)
        focus->setFocus();
}

QString FInventoryRpt::reportName() const {
    // The label of the statement panel serves as the store for the chosen report, even when a
    // different panel is open. An OK handler that finds it empty opens nothing.
    return lblCaptionStateMent->text();
}

void FInventoryRpt::TreeM_Click(const QString &key) {
    // The panels are hidden before the rights are checked, so a refused node still closes what was
    // open, apart from the purchase-order panel.
    hidePanels(true);
    const InventoryNodeAction a = inventoryNodeAction(key);
    if (!a.rightsCode.isEmpty() && !core::CheckUserRights(a.rightsCode, 0))
        return;
    // A heading leaves an open purchase-order panel alone.
    if (a.effect != NodeEffect::Nothing && a.panel != InventoryPanel::PurchaseOrder)
        FrPOP->hide();
    const QTreeWidgetItem *item = node(key);
    const QString caption = item ? item->text(0) : QString();
    // The name given by the action wins over the caption. It ends up as the heading of the report
    // window, where the statement kind is looked up by it, so a change of caption can change which
    // report is built for nodes without a name of their own.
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
        // No panel is shown for this node. The period is taken from the date boxes of the
        // statement panel, which hold their values while hidden, and an invalid date stops the
        // opening.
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
    case InventoryPanel::Quantitative:
        return quantitativeNode(a);
    case InventoryPanel::Representative:
        return representativeNode(a, caption);
    case InventoryPanel::Consolidate:
        Label4->setText(QStringLiteral("Group Name"));
        break;
    case InventoryPanel::PriceList:
        txtPriceList->clear();
        txtPriceListId->clear();
        // Command9_Click replaces this code only when a product has been picked. Without the
        // reset, a price list opened with an empty box would use the product of an earlier action.
        rt().vnPMCODE = 0;
        break;
    default:
        break;
    }
    // The report name goes into the statement panel's register (but for the VAT and order
    // panels) and the panel's own heading; the focus into the panel's first box.
    const struct {
        InventoryPanel panel;
        QLabel *heading;
        QWidget *focus;
    } shown[] = {{InventoryPanel::Statement, lblCaptionStateMent, txtStatement},
                 {InventoryPanel::DayBook, lblCaptionDayBook, DtpDay1},
                 {InventoryPanel::Category, lblCaptionStateMent, txtCataCust},
                 {InventoryPanel::SalesGroup, labStkRegHead, txtPrdGroup},
                 {InventoryPanel::Consolidate, lblConSolidate, txtConSolidate},
                 {InventoryPanel::PriceList, lblPriceList, txtPriceList},
                 {InventoryPanel::StockRegister, labStkRegHead, DtpStockStart},
                 {InventoryPanel::UkVat, nullptr, txtUKVDFrom},
                 {InventoryPanel::PurchaseOrder, nullptr, txtPOPDFrom}};
    // Panels are matched against the table, and the row found supplies the heading label and the
    // box that gets the focus. A new panel without a row here would not be shown, unless it
    // returns early from the switch above as the quantitative and representative ones do.
    for (const auto &s : shown)
        if (s.panel == a.panel) {
            if (s.heading) {
                lblCaptionStateMent->setText(name);
                s.heading->setText(name);
            }
            showPanel(a.panel, s.focus);
        }
}

void FInventoryRpt::quantitativeNode(const InventoryNodeAction &a) {
    FrameQuantitativeSales->resize(FrameQuantitativeSales->width(), px(a.quantitativeHeight));
    lblQuanHead->setText(a.quantitativePrompt);
    lblQuantSub->setText(a.quantitativeSub);
    lblCaptionStateMent->setText(a.reportName);
    // Picks start with the From box. The event filter changes this to 2 once To gets the focus.
    QuanPickTarget = 1;
    // The option's own rule (empty boxes, prompt) runs as it is chosen.
    QRadioButton *option = a.option == QuantitativeOption::Product ? OptQunProduct : OptQunCust;
    // setChecked does not emit clicked, and the option's handler is connected to that signal. The
    // rule is therefore called by hand on the next line; without it the boxes would keep the range
    // of the previous node.
    option->setChecked(true);
    quantitativeOption(a.option == QuantitativeOption::Product
                           ? InventorySelection::Quantitative::Product
                           : InventorySelection::Quantitative::Customer);
    for (QRadioButton *o : {OptQunCust, OptQunGroup, OptQunProduct})
        o->setVisible(a.optionsVisible);
    showPanel(InventoryPanel::Quantitative, txtQuanFrom);
}

void FInventoryRpt::representativeNode(const InventoryNodeAction &a, const QString &caption) {
    // The caption, button and box of the area belong together and are shown just for nodes that
    // ask for an area.
    for (QWidget *w : std::initializer_list<QWidget *>{Label18, Command14, txtRepresnetProduct})
        w->setVisible(a.areaLine);
    lblCaptionStateMent->setText(a.reportName);
    Label18->setText(QStringLiteral("Area "));
    Label15->setText(QStringLiteral("Representative Performance [") + a.reportName +
                     QStringLiteral("]"));
    for (QLineEdit *b : {txtRepId, txtrepProductId, txtRepresnet, txtRepresnetProduct})
        b->clear();
    // The boxes and the run-time codes are cleared as a pair, so a representative or product from
    // an earlier action does not slip into the new report.
    rt().vnRepID = 0;
    rt().vnPMCODE = 0;
    labStkRegHead->setText(caption);
    showPanel(InventoryPanel::Representative, txtRepresnet);
}

// ---- Picks and calendars ----

void FInventoryRpt::pick(const QString &sql, const QString &headingText, qint64 top, qint64 left,
                         const QString &key, bool modal) {
    // The list takes the key before the position, the reverse of this method's order. Positions
    // are in twips, while widget coordinates are in pixels, which is why the callers multiply by
    // 15.
    common::forms::openPickList(this, sql, headingText, key, top, left, modal);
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
        // The report name has to match an entry exactly. For a name outside the table the loop
        // ends and no list opens.
        if (name != QLatin1String(p.report))
            continue;
        // A panel at y 300 with the button at 36 gives (300 + 36) * 15 = 5040 twips. The supplier
        // lists are then moved further down by the height of the box's position plus 1100.
        qint64 top = qint64(frmStateMent->y() + cmdH1->y()) * 15;
        if (p.kind == 1)
            top += qint64(txtStatement->y()) * 15 + 1100;
        const QString sql =
            p.kind < 0
                ? QStringLiteral("SELECT AREANAME,AREACODE,AREACODE,AREACODE FROM QEL0002AREA")
                : partySql(p.kind);
        const QString headingText = p.kind < 0    ? listHeading({{"Area Name", 67}, {"Code", 36}})
                                    : p.kind == 1 ? SupplierHeading
                                                  : CustomerHeading;
        pick(sql, headingText, top, qint64(frmStateMent->x()) * 15, QLatin1String(p.key), false);
        return;
    }
}

void FInventoryRpt::Command1_Click() {
    // The query and the heading must follow the same option, as the code that comes back is read
    // as a group when opt1 is checked and as a product otherwise.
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
    // The single pick button answers for two boxes: the key is GroupName1 while GroupPickTarget is
    // 1 and GroupName2 in other cases, so the choice can go to the box that last had the focus.
    pick(GroupSql + QStringLiteral(" ORDER BY PGRROUP"), GroupHeading,
         qint64(y() + cmd16->y() + cmd16->height()) * 15 + 1750, qint64(width()) * 15 / 3,
         GroupPickTarget == 1 ? QStringLiteral("GroupName1") : QStringLiteral("GroupName2"), true);
}

void FInventoryRpt::CmdHQuan_Click() {
    // The number of the box becomes the end of the key: a customer picked with the focus last in
    // To is returned under "txtQuanCust2". If none of the three options is checked, no list opens.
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
    // The position is taken from the statement panel and its button, not from the category panel,
    // so moving those two moves this list as well.
    pick(partySql(0), CustomerHeading, qint64(frmStateMent->y() + cmdH1->y()) * 15,
         qint64(frmStateMent->x()) * 15, QStringLiteral("txtCataGoryCust"), false);
}

void FInventoryRpt::Command11_Click() {
    // The event filter makes this the default button when the name box gets the focus. It is
    // switched back here, so that a later Enter does not open the list again.
    Command11->setDefault(false);
    pick(
        QStringLiteral("SELECT REPNAME,REPUCODE,REPALIAS,REPID FROM QEL0002_REP ORDER BY REPNAME;"),
        listHeading({{"Representative Name", 71}, {"Code", 36}}),
        qint64(FrameRepresentative->y() + Command11->y()) * 15 + 1655,
        qint64(FrameRepresentative->x() + txtRepresnet->x()) * 15, QStringLiteral("txtRepresnet"),
        false);
}

void FInventoryRpt::Command14_Click() {
    Command14->setDefault(false);
    // The button is the default no longer even when this check ends the method. The area list
    // belongs to the "Area Wise" report alone; under another name the click does nothing.
    if (reportName() != QLatin1String("Area Wise"))
        return;
    pick(QStringLiteral("SELECT AREANAME,AREACODE,AREACODE,AREACODE FROM QEL0002AREA"),
         listHeading({{"Area Name", 74}, {"Code", 31}}), qint64(y()) * 15 + 5150,
         qint64(x()) * 15 + 4200, QStringLiteral("SelectArea"), true);
}

// ---- OK buttons ----

bool FInventoryRpt::periodOf(QLineEdit *fromBox, QLineEdit *toBox, QDate &from, QDate &to) {
    // The check runs on both boxes before either is parsed. On failure from and to are left
    // untouched, so callers have to return on false instead of using them.
    if (!common::forms::datesPass(this, {fromBox, toBox}, common::DateRule::AreValid))
        return false;
    from = platform::dates::parseDisplay(fromBox->text());
    to = platform::dates::parseDisplay(toBox->text());
    return true;
}

QWidget *FInventoryRpt::openReportWindow(const QString &form, InventorySelection selection,
                                         bool periodLine) {
    auto &s = rt();
    // The flag tells the report window to run its builder when it is activated. It is raised even
    // if the empty heading on the next line ends the method.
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
    // The window is created at its first use and kept for later reports. A form name other than
    // FInvStateMent lands in stockWindow_, so a third kind of window would need a pointer of its
    // own. After the window has been destroyed the pointer is null and a new one is made.
    if (!own)
        own = forms.form(form, true);
    QWidget *w = own;
    // The heading and the selection are both in place before show(), because activation builds
    // from them. The statement window accepts the selection only when its heading equals the
    // label, so the same text is used for the two.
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
    // With no report name the dates go unchecked and stay null. That does no harm, as
    // openReportWindow returns null for an empty heading before it uses them.
    if (!reportName().isEmpty() && !periodOf(DtpState1, DtpState2, from, to))
        return;
    // The code goes into the run-time state as well as the selection, because a window that sets
    // the selection aside falls back on the state. An empty code box gives 0.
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
    // A list still open would refer to boxes whose values are about to be read, so it is closed
    // first.
    if (QWidget *aux = rt().voSubListAux)
        aux->close();
    InventorySelection::Quantitative kind = InventorySelection::Quantitative::None;
    if (OptQunCust->isChecked())
        kind = InventorySelection::Quantitative::Customer;
    else if (OptQunGroup->isChecked())
        kind = InventorySelection::Quantitative::Group;
    else if (OptQunProduct->isChecked())
        kind = InventorySelection::Quantitative::Product;
    // Without a chosen option there is nothing to group by. The refresh flag is raised as on the
    // normal path, but no window opens.
    if (kind == InventorySelection::Quantitative::None) {
        rt().vbRefreshOnActivate = true;
        return;
    }
    // This panel has no date boxes, so the report period of the run-time state is used and the
    // period line is left to the report window. A range box without a code gives 0.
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
    // The stock window may not have been opened, hence the test. The choice reaches it twice, as
    // groupWise in the selection and as "T" or "F" in its txtGrp box.
    if (w)
        core::writeText(w, QStringLiteral("txtGrp"),
                        opt1->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
}

void FInventoryRpt::cmdStockRegister_Click() {
    QDate from, to;
    if (!reportName().isEmpty() && !periodOf(DtpStockStart, DtpStockEnd, from, to))
        return;
    auto &s = rt();
    // The stock register leaves its name and grouping in the run-time state too, before the window
    // is opened and can read them on activation.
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
    // With both codes empty the range is widened to cover the groups from 1 to the highest code: a
    // maximum of 48 gives 1 to 48. If one of the two is filled, the pair is passed on as it
    // stands.
    if (valueOf(txtPrdGroupId) == 0 && valueOf(txtPrdGroupId2) == 0) {
        try {
            // Max over a table without rows gives a null value and not zero, which is what the
            // check below relies on.
            const QVariant highest =
                rt().voConData.scalar(QStringLiteral("SELECT Max(PGRCODE) AS GTN FROM QEL0016"));
            // With no group at all the range stays empty rather than 1 to nothing.
            if (!highest.isNull()) {
                txtPrdGroupId->setText(QStringLiteral("1"));
                txtPrdGroupId2->setText(QString::number(highest.toLongLong()));
            }
        } catch (const platform::UserError &e) {
            // A failed query is reported and the method ends, so no report opens on a range that
            // could not be determined.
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
    // A picked product replaces the code in the run-time state. With none picked the state's own
    // value is used, which the tree set to 0 when the panel was opened.
    if (valueOf(txtPriceListId) > 0)
        s.vnPMCODE = valueOf(txtPriceListId);
    s.vsStatementCaption = QStringLiteral("Price List");
    // The price list goes to the program-wide stock window, not the centre's own.
    openProgramWindow(
        QStringLiteral("FRptStock"),
        {.heading = QStringLiteral("Price List"),
         .from = s.vdReportFrom,
         .to = s.vdReportTo,
         .recordCode = s.vnPMCODE},
        [this](QWidget *w) {
            core::writeText(w, QStringLiteral("lblRptMainHead"), QStringLiteral("Price List"));
            // The grid is changed only if the window has a table view under that name. This runs
            // before the window is shown, as openProgramWindow calls the function ahead of show().
            if (auto *grid = qobject_cast<QTableView *>(
                    core::namedControl(w, QStringLiteral("GridTrial")))) {
                grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: white; }"));
                grid->verticalHeader()->setMinimumSectionSize(px(290));
            }
            w->setPalette(palette());
        });
}

void FInventoryRpt::openProgramWindow(const QString &form, const InventorySelection &selection,
                                      const std::function<void(QWidget *)> &prepare) {
    // Unlike openReportWindow this sets neither the heading label nor the refresh flag, so callers
    // that need them do it themselves. The window is the registry's own instance, is not kept in
    // the centre's pointers and is not deleted with it. An unregistered form is passed over
    // silently.
    if (!core::FormRegistry::instance().isRegistered(form))
        return;
    QWidget *w = core::FormRegistry::instance().form(form);
    if (prepare)
        prepare(w);
    if (auto *target = qobject_cast<InventoryReportWindow *>(w))
        target->setInventorySelection(selection);
    w->show();
}

void FInventoryRpt::Command12_Click() {
    if (reportName().isEmpty())
        return;
    auto &s = rt();
    s.vbEditRecord = true;
    auto &reg = s.registers<Registers>();
    reg.vsRepReportKind = reportName().trimmed();
    // Emptying the area's name by hand leaves its hidden code behind. It is dropped before the
    // code is read below, so an empty box means area 0.
    if (txtRepresnetProduct->text().isEmpty())
        txtrepProductId->clear();
    s.vbRefreshOnActivate = true;
    // The codes are written to the run-time state and the registers first and copied from there
    // into the selection, so both routes give the window the same values.
    s.vnRepID = valueOf(txtRepId);
    reg.vnRepAreaCode = valueOf(txtrepProductId);
    openProgramWindow(QStringLiteral("FRptRepresent"), {.heading = reportName(),
                                                        .from = s.vdReportFrom,
                                                        .to = s.vdReportTo,
                                                        .representative = s.vnRepID,
                                                        .area = reg.vnRepAreaCode,
                                                        .representativeKind = reg.vsRepReportKind});
}

void FInventoryRpt::fillCategoryBills() {
    // Clearing the visible list reports index -1, and the handler in connectControls passes that
    // on to the hidden one.
    cmCataBNo->clear();
    cmCataTranid->clear();
    const core::YearContext year = core::YearContext::fromRunTime();
    const qint64 customer = valueOf(txtCataCustId);
    // The table name depends on the year and has to be put into the text, as a table cannot be
    // bound as a parameter. The customer's code is bound instead.
    QString sql =
        QStringLiteral("SELECT BNO, TRANID FROM %1").arg(year.table(QStringLiteral("QEL0008SA_")));
    QVariantList values;
    // Without a customer the condition is left out and the bills of the whole year are listed, in
    // order of their date.
    if (customer > 0) {
        sql += QStringLiteral(" WHERE PRTYCODE = ?");
        values << customer;
    }
    sql += QStringLiteral(" ORDER BY BDATE");
    try {
        for (const auto &r : rt().voConData.rows(sql, values)) {
            // Number and id are added in the same step, which keeps the two lists at equal
            // positions for Command7_Click.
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
    // No chosen bill means index -1, which gives the id 0. The upper bound covers a hidden list
    // that is shorter than the visible one.
    const qint64 tranId =
        bill >= 0 && bill < cmCataTranid->count() ? cmCataTranid->itemText(bill).toLongLong() : 0;
    openProgramWindow(QStringLiteral("FRptCataGory"), {.heading = reportName(),
                                                       .from = s.vdReportFrom,
                                                       .to = s.vdReportTo,
                                                       .recordCode = valueOf(txtCataCustId),
                                                       .billTranId = tranId});
}

void FInventoryRpt::cmdPOPOK_Click() {
    // A date box that is filled must hold a date; the range needs both.
    if (!common::forms::datesPass(this, {txtPOPDFrom, txtPOPDTo}, common::DateRule::FilledAreValid))
        return;
    PurchaseOrderChoice c;
    c.yearId = rt().vsYEARID;
    c.summary = chkPOPSummary->isChecked();
    // The parsed dates and the texts as typed are both kept in the choice, so the report can
    // select by the former and print the latter.
    std::tie(c.from, c.to) = common::dateRange(txtPOPDFrom->text(), txtPOPDTo->text());
    c.fromText = txtPOPDFrom->text();
    c.toText = txtPOPDTo->text();
    const auto picked = [](const QLineEdit *b) {
        // The visible text and the code behind it travel together. The code is kept in the box's
        // tag, and a tag that is empty or not a number gives 0.
        return PickedCode{b->text(), common::forms::tagOf(b).trimmed().toLongLong()};
    };
    c.supplierFrom = picked(txtPOPSFrom);
    c.supplierTo = picked(txtPOPSTo);
    c.productFrom = picked(txtPOPPFrom);
    c.productTo = picked(txtPOPPTo);
    c.statusText = cmbPOPStatus->currentText();
    c.status = postingStatus(c.statusText);
    // The function holds the choice by reference, so it has to be run before this method returns.
    // The same goes for the dates in the VAT handler.
    common::forms::printReport(
        this, [&] { return common::forms::ReportRun{purchaseOrderPrint(c)}; },
        core::programTitle());
}

void FInventoryRpt::cmdUKVOK_Click() {
    QDate from, to;
    if (!periodOf(txtUKVDFrom, txtUKVDTo, from, to))
        return;
    common::forms::printReport(
        this,
        [&] {
            return common::forms::ReportRun{ukVatReportPrint(
                rt().voConData, core::YearContext::fromRunTime(), from, to, txtUKVDRetDue->text())};
        },
        core::programTitle());
}

// ---- Small rules ----

void FInventoryRpt::quantitativeOption(InventorySelection::Quantitative option) {
    // The same boxes hold a customer, a group or a product in turn. Changing the option clears
    // names and codes, otherwise a customer's code would be read as that of a product.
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
    // Group and product share this pair of boxes, so a switch between them has to drop the old
    // code along with the name.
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

    // Emptying the name drops the hidden code too, so the report does not run for an account that
    // is no longer shown. Other edits leave the code as it was.
    connect(txtStatement, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.isEmpty())
            txtStatmentId->clear();
    });
    connect(txtConSolidate, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.isEmpty())
            txtConSolidateId->clear();
    });
    // The signal is clicked and not toggled, so the rule runs when the user chooses and not when
    // code calls setChecked.
    connect(opt1, &QRadioButton::clicked, this, [this] { consolidatedOption(true); });
    connect(Opt2, &QRadioButton::clicked, this, [this] { consolidatedOption(false); });
    connect(OptQunCust, &QRadioButton::clicked, this,
            [this] { quantitativeOption(InventorySelection::Quantitative::Customer); });
    connect(OptQunGroup, &QRadioButton::clicked, this,
            [this] { quantitativeOption(InventorySelection::Quantitative::Group); });
    connect(OptQunProduct, &QRadioButton::clicked, this,
            [this] { quantitativeOption(InventorySelection::Quantitative::Product); });
    connect(cmCataBNo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // While the lists are being filled, the visible one gets its first entry and reports index
        // 0 before the hidden one has any. The check skips that moment.
        if (index < cmCataTranid->count())
            cmCataTranid->setCurrentIndex(index);
    });
    // A summary has no product range on screen: its caption, boxes and buttons are hidden
    // together. nextOnEnter counts on this when it looks for the next box.
    connect(chkPOPSummary, &QCheckBox::toggled, this, [this](bool summary) {
        for (QWidget *w : std::initializer_list<QWidget *>{lblPOPProduct, txtPOPPFrom, txtPOPPTo,
                                                           cmdPOPPFrom, cmdPOPPTo})
            w->setVisible(!summary);
    });

    // These are the boxes whose focus changes are handled in eventFilter. A new branch there does
    // nothing until its box is added here.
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
    // The first pair that starts at the focused control decides. A control outside the chain gives
    // null, and the key then goes on to the base class.
    for (const auto &[from, to] : chain)
        if (from == watched)
            // With "Summary" ticked the product boxes are hidden: Supplier To goes to the status.
            return to->isVisible() ? to : f->cmbPOPStatus;
    return nullptr;
}

bool FInventoryRpt::previewKey(QObject *watched, QKeyEvent *event) {
    // The keypad flag is left out of the mask. Enter on the number pad carries it, and without the
    // mask the comparison with NoModifier below would fail for that key.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                            Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_C && mods == Qt::AltModifier) {
        escape();
        return true;
    }
    if (event->key() == Qt::Key_O && mods == Qt::AltModifier) {
        // The shortcut works for these four panels. With another one open, or none, the key is
        // still consumed but no report starts.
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
        // Enter on a node does the same as a click on it. The key is taken even when the tree has
        // no current item.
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
    // The texts are compared first, so the shadow is written just when it differs. Setting it at
    // each paint would call for another repaint and keep the window busy.
    if (watched == lblSub0 && event->type() == QEvent::Paint && lblSub1->text() != lblSub0->text())
        lblSub1->setText(lblSub0->text());
    if (event->type() == QEvent::FocusIn) {
        // right() is the last pixel inside the box, hence the + 1. A box from 113 to 312 with a
        // button 20 wide puts the button at 293, so that both end at 312.
        if (watched == txtStatement)
            cmdH1->move(txtStatement->geometry().right() - cmdH1->width() + 1, txtStatement->y());
        else if (watched == txtQuanFrom || watched == txtQuanTo) {
            // The focus decides which end of the range the next pick fills, and the button moves
            // to the height of that box. It has to be noted here, because a click on the button
            // can take the focus away from the box.
            QuanPickTarget = watched == txtQuanFrom ? 1 : 2;
            CmdHQuan->move(CmdHQuan->x(), static_cast<QWidget *>(watched)->y() + px(25));
        } else if (watched == txtPrdGroup || watched == txtPrdGroup2) {
            GroupPickTarget = watched == txtPrdGroup ? 1 : 2;
            cmd16->move(cmd16->x(), static_cast<QWidget *>(watched)->y() + px(10));
        } else if (watched == cmCataBNo) {
            // The bills are read when the list gets the focus, after the customer has been chosen,
            // so they match the code in the box at that time.
            fillCategoryBills();
        } else if (watched == txtRepresnet) {
            Command11->setDefault(true);
        } else if (watched == txtRepresnetProduct) {
            Command14->setDefault(true);
        }
    }
    // Leaving To empty makes a range of one: From with code 7 becomes 7 to 7. A name in From
    // without a code is not copied, since there would be no code to go with it.
    if (event->type() == QEvent::FocusOut && watched == txtQuanTo && txtQuanTo->text().isEmpty() &&
        !txtQuanFrom->text().isEmpty() && valueOf(txtQuanFromId) > 0) {
        txtQuanTo->setText(txtQuanFrom->text());
        txtQuanToId->setText(txtQuanFromId->text());
    }
    return engine::ReportGridWindow::eventFilter(watched, event);
}

void FInventoryRpt::escape() {
    // One call closes one thing: an open panel is hidden first, and the next call, finding none,
    // closes the window.
    const InventoryPanel open = visiblePanel();
    if (open == InventoryPanel::None)
        close();
    else
        panel(open)->hide();
}

void FInventoryRpt::layoutControls() {
    const int w = width(), h = height();
    // The tree takes a quarter of the width, 170 pixels in a window of 680. The lower bound keeps
    // its height from going negative in a very low window.
    TreeM->setGeometry(px(180), px(700), w / 4, std::max(h - px(2000), px(1000)));
    // The two lines and the subtitle frame are placed from the right edge of the tree, so its
    // geometry has to be set first.
    const int lineX = TreeM->geometry().right() + px(200);
    lineBlack->setGeometry(lineX, 0, 2, h);
    lineWhite->setGeometry(lineX + 1, 0, 2, h);
    Pct->setGeometry(lineX + px(5), 0, std::max(w - px(3300), px(1000)), px(900));
    lblSub0->resize(Pct->width() - 20, px(600));
    lblSub1->resize(Pct->width() - 20, px(600));
    // These three panels are placed again here, whether shown or not, while the rest keep the
    // position showPanel gave them. The hidden statement panel needs a position too, because the
    // category panel's customer list is placed from it.
    for (QFrame *f : {frmStateMent, frmDayBook})
        f->move(int(w / 2.5) + px(500), int(h / 2.5) + px(350));
    frmConsolidate->move(int(w / 2.5) + px(500), int(h / 2.5) + px(150));
}

} // namespace tarvik::reports::trading::forms
