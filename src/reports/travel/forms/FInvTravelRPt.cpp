/*
 * Offers a tree of travel reports and the panels where their criteria are entered, then hands the
 * choices to the print builders. A tree key is looked up with travelNodeAction, which decides
 * whether one of this window's panels, a panel of FInvTravelRPt2 or another form opens. An OK
 * button checks the dates, copies its boxes into a choice structure and passes a builder to print.
 * The tree selection is read again at OK time for some reports, so the current node is shared
 * state between opening and printing. Controls must be built before connectControls uses them.
 */
#include "reports/travel/forms/FInvTravelRPt.h"

#include "core/forms/FToolbar.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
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

using common::forms::codeOf;
using common::forms::tagOf;
using core::rt;

// Converts the twips used for sizes and positions throughout this window into pixels.
static constexpr int px(qint64 twips) {
    return core::twipsToPixels(twips);
}

// Creates the tree and the panels under fixed object names, then fills and connects them.
// connectControls needs the buttons and boxes of every panel, so it follows all the build steps.
FInvTravelRPt::FInvTravelRPt(QWidget *parent)
    : engine::ReportGridWindow(parent), FolderPanelControls(this) {
    setObjectName(QStringLiteral("FInvTravelRPt"));
    setWindowTitle(QStringLiteral("Travel Report"));
    auto *strip = core::namedChild<QFrame>(this, QStringLiteral("Picture1"));
    strip->setGeometry(0, 0, px(3600), px(500));
    core::namedAt<QLabel>(strip, "lblTravel", 150, 80, 3000, 350, QStringLiteral("Travel"));
    core::namedAt<QLabel>(this, "lblSelectDetails", 150, 600, 3000, 285,
                          QStringLiteral("Select Details"));
    core::namedChild<QTreeWidget>(this, QStringLiteral("Tree"))->setHeaderHidden(true);
    // The icon is taken over only if the main window is set and really is a widget; otherwise the
    // window keeps its default.
    if (auto *main = dynamic_cast<QWidget *>(rt().mainWindow))
        setWindowIcon(main->windowIcon());

    buildFolderPanel();
    buildAirTicketPanel();
    buildStatementPanels();
    buildAtolPanel();
    buildOtherPanels();
    buildTree();
    connectControls();
    setMinimumTwips(11000, 7500);
    resize(px(11000), px(7500));
    previewKeys();
}

// Turns the flat node list into a tree, keeping each item under its key so children can find their
// parent. A parent must come before its children in travelNodes(), and the key "Travel" must
// exist, because at() throws for an unknown key.
void FInvTravelRPt::buildTree() {
    Tree->clear();
    std::map<QString, QTreeWidgetItem *> byKey;
    const QIcon image = style()->standardIcon(QStyle::SP_FileIcon);
    for (const TravelNode &n : travelNodes()) {
        auto *item = n.parent.isEmpty() ? new QTreeWidgetItem(Tree)
                                        : new QTreeWidgetItem(byKey.at(n.parent));
        item->setText(0, n.caption);
        // The key stored here is what selectedKey, node and the click handler read back; the
        // caption is for display only.
        item->setData(0, Qt::UserRole, n.key);
        item->setIcon(0, image);
        byKey[n.key] = item;
    }
    byKey.at(QStringLiteral("Travel"))->setExpanded(true);
}

// The centre's panels, described with the report kit.
namespace centre {

using namespace common;

// The page is named as well as titled so that it can be found by name like the other controls.
QWidget *page(QTabWidget *tabs, const char *name, const char *title) {
    auto *p = core::namedChild<QWidget>(tabs, QString::fromLatin1(name));
    tabs->addTab(p, QString::fromLatin1(title));
    return p;
}

// A list opened below its button, `dx` from the box and `dy` below.
Field pick(const QString &box, const QString &button, const ListSource &list, const QString &key,
           int dx, int dy, const QString &code = {}) {
    return pickField(box, button, list.pick(key, dx, dy), code);
}

// The folder list again, a blank apart, for the To boxes.
ListSource foldersTo() {
    ListSource l = folders();
    l.sql += u' ';
    return l;
}

// The user boxes share the name txtFilter and differ by index: 0 and 1 are on the folder panel, 2
// and 3 on the ATOL panel. The index must match the one used when the box is read, as in
// txtFilter[2].
Field userField(int index, const char *button, const char *key) {
    Field f = pickField("txtFilter", button, users().pick(key, 3350, 4500, Anchor::Fixed, true));
    f.index = index;
    return f;
}

// A single branch box, narrower than the default, used by both the folder and the ATOL panel.
Field branchField(const char *name, const char *button, const char *key) {
    Field f = pick(name, button, branches(), key, 60, 1400);
    f.width = 1200;
    return f;
}

// The customer and supplier statement panels: the same rows under the names of each.
PanelPlan statementPanel(bool customer) {
    // Fills the ? in a name pattern with C or S, so "txt?StmtFrom" becomes txtCStmtFrom for
    // customers and txtSStmtFrom for suppliers. Names that do not follow the pattern on both sides
    // are written out with a condition instead.
    const auto n = [customer](const char *pattern) {
        return QString::fromLatin1(pattern).replace(u'?', customer ? u'C' : u'S');
    };
    const ListSource parties = customer ? customers() : suppliers();
    // The common start of the code boxes: txtCStmtCust or txtSStmtSupp. With "CodeFrom" added it
    // names the box that statementOk reads, such as txtCStmtCustCodeFrom.
    const QString code = n("txt?Stmt") + (customer ? "Cust" : "Supp");
    const ListSource vouchers{"SELECT VRNAME,VRTYPE,VRTYPE,VRTYPE FROM QEL1000",
                              listHeading({{"Vr Name", 65}, {"Code", 36}})};
    Field folderFrom = pick(n("Txt?StmtFNoFrom"), n("BtnH2?StmtFNo1"), folders(),
                            n("Select?StmtFolderno1"), -1000, 3500);
    // The anchor can be changed only after pick has filled in the field's list description, as the
    // pointer-like member is dereferenced here.
    folderFrom.pick->anchor = Anchor::NoHeight;
    PanelPlan p{customer ? "FrCustStmt" : "FrSuppStmt", customer ? "Label9" : "Label36"};
    p.rows = {{n("lbl?StmtDate"), "Date",
               dateField(n("txt?StmtDateFrom"), n("BtnH?StmtDatefrom"), n("?StmtDateFrom")),
               dateField(n("Txt?StmtDateTo"), n("BtnH?StmtDateto"),
                         n(customer ? "?StmtDateTo" : "SCStmtDateTo"))},
              {n("lbl?StmtFolder"), "Folder No", folderFrom,
               pick(n("Txt?StmtFNoTo"), n("BtnH2?StmtFNo2"), foldersTo(), n("Select?StmtFolderno2"),
                    60, 1400)},
              {customer ? "lblCStmtCustomer" : "lblSStmtSupplier",
               customer ? "Customer" : "Supplier",
               pick(n("txt?StmtFrom"), n("BtnH2?StmtCust1"), parties, n("Select?StmtCust1"), -1000,
                    3500, code + "CodeFrom"),
               pick(n("txt?StmtTo"), customer ? "BtnH2CStmtCust2" : "BtnH2SStmtSupp2", parties,
                    n("Select?StmtCust2"), 60, 1400, code + "CodeTo")},
              {n("lbl?StmtAged"), "Aged as on",
               dateField(n("Txt?StmtAged"), n("BtnH?StmtAged"), n("?StmtAged"))},
              {n("lbl?StmtVrtype"), "Vr Type",
               pick(n("txt?StmtVrtype"), n("BtnH2?StmtVrtype"), vouchers, n("Select?StmtVrtype"),
                    -1000, 3500, code + "VrCode")},
              optionRow({check(n("chk?StmtSummary"), "Summary", 150)})};
    // The option row must be the last one, because back() is used to extend it. Only customers get
    // the passenger box, placed between Summary at 150 and Already Paid at 3800; suppliers have a
    // gap there.
    if (customer)
        p.rows.back().options.push_back(check("chkCStmtShowPass", "Passenger Name", 1700, 2000));
    p.rows.back().options.push_back(
        check(customer ? "chkAlreadyPaid" : "chkSAlreadyPaid", "Already Paid", 3800, 2000));
    p.ok = customer ? "cmdCustOK" : "cmdSuppOK";
    p.cancel = customer ? "cmdcustCancel" : "cmdSuppCancel";
    return p;
}

} // namespace centre

// The frame with its report kind and buttons comes first, then a tab control inside it, and last
// the rows on each page. The kind choices sit below the tabs, so they apply whichever page is
// open.
void FInvTravelRPt::buildFolderPanel() {
    using namespace centre;
    PanelPlan p{"frFolder", "Label3", "Folder Activity"};
    p.rows = {
        optionRow({radio("OptFDet", "Detailed", 150, true), radio("OptFSummary", "Summary", 1700),
                   radio("OptFNotInvoice", "Not Invoiced", 3250, false, 1800)},
                  3450)};
    p.ok = "cmdFOk", p.cancel = "cmdFCancel";
    QFrame *f = common::forms::buildPanel(this, p);
    auto *tabs = core::namedAt<QTabWidget>(f, "SSTab1", 100, 450, 7400, 2900);
    // This panel lists customers by PRTYCODE, unlike the air ticket and statement panels, which
    // use the default order of customers().
    const ListSource byCode = customers(" ORDER BY PRTYCODE");
    ParamRow date{"Label4", "FolderDate",
                  dateField("txtDateFrom", "BtnHDatefrom", "FolderDateFrom"),
                  dateField("txtdateto", "BtnHDateto", "FolderDateTo")};
    // Label4 is shared with the ATOL panel and told apart by index. This one is reached as
    // Label4_0, whose text showOwnPanel changes for each report.
    date.captionIndex = 0;
    ParamRow branch{"lblFBranch", "Branch",
                    branchField("txtFBRIDFrom", "cmdFBRIDFrom", "SelectBranch")};
    branch.options = {check("chkFCanclled", "Include Cancelled", 4300, 2500)};
    common::forms::buildRows(
        this, page(tabs, "SSTab1General", "General"),
        {date,
         {"lblFFolder", "Folder No",
          pick("TXTFOLDERNOFROM", "BtnH2FNo1", folders(), "SelectFolderno1", -1000, 3500),
          pick("TXTFOLDERNOTO", "BtnH2FNo2", foldersTo(), "SelectFolderno2", 60, 1400)},
         {"lblFProduct", "Product",
          pick("txtFProFrom", "BtnH2Prod1", products(), "Product1", 2780, 4230, "txtFProCodeFrom"),
          pick("txtFproTo", "BtnH2Prod2", products(), "Product2", 2780, 4230, "txtFproCodeTo")},
         {"lblFCustomer", "Customer",
          pick("txtFcustFrom", "BtnH2Cust1", byCode, "SelectCust1", 60, 1400, "txtFcustCodeFrom"),
          pick("txtFCustTo", "BtnH2Cust2", byCode, "SelectCust2", 60, 1400, "txtFCustCodeTo")},
         branch},
        {-1});
    // The second page holds the optional limits. Its user boxes are numbered 0 and 1 so they do
    // not collide with the ATOL panel's 2 and 3.
    common::forms::buildRows(this, page(tabs, "SSTab1Optional", "Optional"),
                             {{"lblFUser", "User", userField(0, "BtnUser", "SelectUsers"),
                               userField(1, "BtnUser1", "SelectUsers1")},
                              {"lblFStatus", "Status",
                               choiceField("cmbStatus", {"All", "Saved", "Invoiced", "Refund",
                                                         "Cancelled", "Partial Refund"})}},
                             {-1});
}

// Describes the whole panel as rows and builds it in one step. Customer and supplier fields name a
// companion code box, which the OK handler reads with codeOf beside the visible name; folder and
// destination fields have none and are read as text.
void FInvTravelRPt::buildAirTicketPanel() {
    using namespace centre;
    const ListSource cities{
        "SELECT CITYNAME,CITYID,CITYCODE,CITYCODE FROM CITYCODES order by cityname",
        listHeading({{"City Name", 67}, {"CityId", 38}})};
    const ListSource countries{
        "SELECT DISTINCT(COUNTRY),'','1','1' FROM CITYCODES WHERE COUNTRY <> '' ",
        listHeading({{"Country Name", 70}, {"", 31}})};
    // Kept in a variable because its list anchor has to be changed before the row is put together.
    // The two airline fields below are handled the same way.
    Field country = pick("txtDCountryF", "BtnCF", countries, "SelectAirTicketRegion1", 3000, 3230);
    country.pick->anchor = Anchor::Fixed;
    Field airlineFrom = pick("txtATALFrom", "cmdATALFrom", airlines(), "txtATALFrom", 1000, 3500);
    Field airlineTo = pick("txtATALTo", "cmdATALTo", airlines(), "txtATALTo", 1000, 3500);
    airlineFrom.pick->anchor = airlineTo.pick->anchor = Anchor::NoWindowTop;
    // No title is given here; the heading label Label17 gets its text from the tree node when the
    // panel opens.
    PanelPlan p{"frAirTicket", "Label17"};
    p.rows = {
        {"lblATDate", "Date", dateField("txtATDateFrom", "BtnHATDatefrom", "AirTicketDateFrom"),
         dateField("txtATDateTo", "BtnHATDateTo", "AirTicketDateTo")},
        {"lblATFolder", "Folder No",
         pick("txtATFNoFrom", "BtnHATFNo1", folders(), "AirTicketFolderno1", -1000, 3500),
         pick("txtATFnoTo", "BtnHATFNo2", foldersTo(), "AirTicketFolderno2", -2750, 3500)},
        {"lblATCustomer", "Customer",
         pick("txtATCNameFrom", "BtnHATCust1", customers(), "AirTicketCust1", -1000, 4000,
              "txtATCNoFrom"),
         pick("txtATCNameTo", "BtnHATCust2", customers(), "AirTicketCust2", -2750, 4000,
              "txtATCNoTo")},
        {"lblATSupplier", "Supplier",
         pick("txtATSNameFrom", "BtnHATSuppFrom", suppliers(), "SelectAirTicketSupp1", -1000, 3230,
              "txtATSNoFrom"),
         pick("txtATSNameTo", "BtnHATSuppTo", suppliers(), "SelectAirTicketSupp2", -2700, 3230,
              "txtATSNoTo")},
        {"lblATDest", "Destination",
         pick("txtATDestNameFrom", "BtnHATDestFrom", cities, "SelectAirTicketCity1", -1000, 3230),
         pick("txtATDestNameTo", "BtnHATDestTo", cities, "SelectAirTicketCity2", -2750, 3230)},
        {"lblATCountry", "Dest. Country", country},
        {"lblATAirline", "Airline", airlineFrom, airlineTo},
        optionRow(
            {radio("OptATDetail", "Detailed", 150, true), radio("OptATSummary", "Summary", 1700)})};
    p.ok = "cmdATOk", p.cancel = "cmdATCancel";
    common::forms::buildPanel(this, p);
}

void FInvTravelRPt::buildStatementPanels() {
    using namespace centre;
    // One plan serves both panels; the flag chooses the names, the party list and the extra
    // passenger option.
    common::forms::buildPanel(this, statementPanel(true));
    common::forms::buildPanel(this, statementPanel(false));
}

// Builds the panel used for the ATOL and the sale analysis reports, with the orientation question
// as a smaller frame inside it. applyAtolSettings later adapts it to the chosen node.
void FInvTravelRPt::buildAtolPanel() {
    using namespace centre;
    PanelPlan p{"frATOL", "Label23", {}, 7600, 4000};
    p.rows = {
        optionRow({radio("optS", "Summary", 150), radio("optD", "Detailed", 1700, true)}, 2900)};
    p.ok = "cmdOK", p.cancel = "cmdCancel1", p.buttonsTop = 3400;
    QFrame *f = common::forms::buildPanel(this, p);
    auto *tabs = core::namedAt<QTabWidget>(f, "SSTab2", 100, 450, 7400, 2300);
    // The position in this list is passed on as the report's category, so reordering or inserting
    // entries changes what the reports receive. The combo starts at index 8, which is "All".
    const QStringList types{"Provider",
                            "Scheduled Bonded (Cat 2)",
                            "Supplier ATOL",
                            "Fully Bonded (Cat 1)",
                            "Agency( Cat 3)",
                            "Other Faciliteis (Cat 3)",
                            "ATOL to ATOL (Cat 4)",
                            "Non Air",
                            "All"};
    ParamRow branch{"Label4", "Branch",
                    branchField("txtATOLBRIDFrom", "cmdATOLBRIDFrom", "SelectBranchSAS")};
    // Index 14 makes this label Label4_14, the one applyAtolSettings shows and hides together with
    // the branch box and its button.
    branch.captionIndex = 14;
    common::forms::buildRows(this, page(tabs, "SSTab2General", "General"),
                             {{"lblATOLType", "Type", choiceField("cmbType", types, 8, 3500)},
                              {"lblATOLDate", "Date", dateField("txtATOLfrm", "dtpFrm", "ATOLFrom"),
                               dateField("txtATOLTo", "dtpTo", "ATOLTo")},
                              branch},
                             {-1}, {false, -900, 1700});
    common::forms::buildRows(this, page(tabs, "SSTab2Optional", "Optional"),
                             {{"lblATOLUser", "User", userField(2, "BtnUser2", "SelectUsers2"),
                               userField(3, "BtnUser3", "SelectUsers3")}},
                             {-1});
    // The orientation frame is a child of the ATOL frame, so its position is relative to that
    // frame and it disappears with it. It is opened by cmdOK_Click for detailed reports and closed
    // by cmdOr_Click.
    PanelPlan o{"frOr", {}, {}, 3400, 1500};
    o.rows = {{"lblOrientation", "Orientation"},
              optionRow({radio("optL", "Landscape", 150), radio("optP", "Portrait", 1700, true)})};
    // The rows are placed by hand here, which needs both of them to exist already.
    o.rows[0].top = 100, o.rows[1].top = 450;
    o.ok = "cmdOr", o.cancel = "cmdCancel2", o.okLeft = 1000, o.buttonsTop = 950;
    common::forms::buildPanel(this, o, {}, f)->move(px(2000), px(1000));
}

// Builds the petty cash, customer sales and credit card panels. The plan variable p is assigned
// afresh for each, so rows and button settings do not carry over from the panel before.
void FInvTravelRPt::buildOtherPanels() {
    using namespace centre;
    const ListSource petty{"SELECT QPCAS100.Pettycash, QPCAS100.PID, QPCAS100.PID, QPCAS100.PID, "
                           "QPCAS100.PID FROM QPCAS100 ORDER BY PID;",
                           listHeading({{"Petty Cash", 70}, {"Code", 36}})};
    // Restricts the list to accounts whose group has TYPEOFGRP 3 or 4, through the join on
    // ACGRPCODE.
    const ListSource accounts{
        "SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, QEL0011.NACCODE, "
        "QEL0011.NACCODE FROM QEL0011 INNER JOIN QEL0010 ON QEL0011.ACGRPCODE = QEL0010.ACGRPCODE "
        "Where (((QEL0010.TYPEOFGRP) = 3 Or (QEL0010.TYPEOFGRP) = 4)) ORDER BY QEL0011.NACCODE;",
        listHeading({{"Account Name", 70}, {"Code", 36}})};
    // A range whose lists answer to the boxes' names.
    const auto range = [](const char *label, const char *caption, const QString &box,
                          const QString &button, const ListSource &list, int dx, int dy, int toDx,
                          int toDy) {
        // The box name is the stem for everything else: "txtPCP" gives the boxes txtPCPFrom and
        // txtPCPTo and lists under the same keys. No code box is named, and the OK handlers read
        // these boxes with tagOf instead.
        return ParamRow{label, caption,
                        pick(box + "From", button + "From", list, box + "From", dx, dy),
                        pick(box + "To", button + "To", list, box + "To", toDx, toDy)};
    };
    const auto dates = [](const char *box, const char *button, DateDefault from, DateDefault to) {
        // The label name takes up to four characters after the first three: "txtPCD" gives
        // lblPCDDate and "txtCuSaSuD" gives lblCuSaDate. Both callers replace it afterwards
        // through captionName.
        return ParamRow{QStringLiteral("lbl%1Date").arg(QLatin1String(box).mid(3, 4)), "Date",
                        dateField(box + QStringLiteral("From"), button + QStringLiteral("From"),
                                  box + QStringLiteral("From"), from),
                        dateField(box + QStringLiteral("To"), button + QStringLiteral("To"),
                                  box + QStringLiteral("To"), to)};
    };
    PanelPlan p{"FrPettyCash", "Label56", "Petty Cash", 7600, 2700};
    p.rows = {
        dates("txtPCD", "cmdPCD", DateDefault::Working, DateDefault::Working),
        range("lblPCPetty", "Petty Cash", "txtPCP", "cmdPCP", petty, -1000, 3500, 60, 1400),
        range("lblPCAccount", "Account", "txtPCA", "cmdPCA", accounts, 2780, 4230, 2780, 4230)};
    // Must follow the filling of p.rows and come before buildPanel, which reads the name.
    p.rows[0].captionName = "lblPCDate";
    p.ok = "cmdPCOK", p.cancel = "cmdPCCancel", p.buttonsTop = 2100;
    common::forms::buildPanel(this, p);

    p = {"FrCuSaSu", "Label60", "Customer Sales Summary", 7600, 2300};
    p.rows = {dates("txtCuSaSuD", "cmdCuSaSuD", DateDefault::YearStart, DateDefault::YearEnd),
              range("lblCuSaSuCustomer", "Customer", "txtCuSaSuC", "cmdCuSaSuC", customers(), -1000,
                    3500, 60, 1400)};
    p.rows[0].captionName = "lblCuSaSuDate";
    p.ok = "cmdCuSaSuOK", p.cancel = "cmdCuSaSuCancel", p.buttonsTop = 1700;
    common::forms::buildPanel(this, p);

    const ListSource cards{"SELECT PDID,CARDNO,CARDNO,CARDNO FROM TCPDQ",
                           listHeading({{"Credit Card", 69}, {"CardNo", 38}})};
    p = {"FrCCReStmt", "Label44", "Credit Card Reconciliation Statement", 7600, 2700};
    // The order of the two choice lists matters: cmdCCReOK_Click casts their indexes straight to
    // CardEntries and CardState, so the entries have to stay in step with those enumerations.
    p.rows = {{"lblCCReDate", "Date",
               dateField("txtCCReStmtDateFrom", "BtnCCReStmtDatefrom", "CCReStmtDateFrom"),
               dateField("TxtCCReStmtDateTo", "BtnCCReStmtDateto", "CCReStmtDateTo")},
              {"lblCCReCard", "Credit Card",
               pickField("txtCCReStmtPDQ", "BtnCCReStmtPDQ",
                         cards.pick("CCReStatement", -1180, 3500, Anchor::NoHeight, true),
                         "txtCCReStmtPDQCode")},
              {"lblCCReType", "Type",
               choiceField("ComCCReStmtType", {"All", "Payments", "Receipts"}),
               choiceField("ComCCReStmtStatus", {"Not Reconciled", "Reconciled", "All"})}};
    p.ok = "cmdCCReOK", p.cancel = "cmdCCReCancel", p.buttonsTop = 2100;
    common::forms::buildPanel(this, p);
}

// ---- Tree ----

QTreeWidgetItem *FInvTravelRPt::node(const QString &key) const {
    // Walks the whole tree, nested items included, and returns the first item with the key, or
    // null when there is none.
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

// Gives an empty key when no item is current, so callers compare strings without a null check.
QString FInvTravelRPt::selectedKey() const {
    const QTreeWidgetItem *item = Tree->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// Maps a panel value to its frame; None and values not in the list give null. A new panel has to
// be added here and to EscapeOrder, because the loops over that array dereference the result
// without checking it.
QFrame *FInvTravelRPt::panel(TravelPanel p) const {
    for (auto [key, frame] : {std::pair{TravelPanel::Folder, frFolder.get()},
                              {TravelPanel::AirTicket, frAirTicket.get()},
                              {TravelPanel::CustStmt, FrCustStmt.get()},
                              {TravelPanel::SuppStmt, FrSuppStmt.get()},
                              {TravelPanel::Atol, frATOL.get()},
                              {TravelPanel::PettyCash, FrPettyCash.get()},
                              {TravelPanel::CuSaSu, FrCuSaSu.get()},
                              {TravelPanel::CCReStmt, FrCCReStmt.get()}})
        if (key == p)
            return frame;
    return nullptr;
}

// The order Esc looks for an open panel in.
static constexpr TravelPanel EscapeOrder[] = {
    TravelPanel::Folder,   TravelPanel::CustStmt,  TravelPanel::SuppStmt, TravelPanel::AirTicket,
    TravelPanel::CCReStmt, TravelPanel::PettyCash, TravelPanel::CuSaSu,   TravelPanel::Atol};

// Returns the first visible panel in EscapeOrder. isVisible is false for children of a hidden
// window, so None is also the answer while this window itself is not shown.
TravelPanel FInvTravelRPt::visiblePanel() const {
    for (TravelPanel p : EscapeOrder)
        if (panel(p)->isVisible())
            return p;
    return TravelPanel::None;
}

// Goes through EscapeOrder, so a panel left out of that array would stay open when another one is
// chosen.
void FInvTravelRPt::hidePanels() {
    for (TravelPanel p : EscapeOrder)
        panel(p)->hide();
}

// Looks up what the node does and checks the user's rights before anything on screen changes. A
// refused click therefore leaves the panel that was open in place.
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
    // This report has a window of its own. The second window is hidden only if it is already
    // loaded, so it is not created just to be hidden.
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

// Hides the other panels, sets the chosen one up for its report and only then shows it, so it does
// not appear with the previous report's heading. The action must name a panel that exists, since
// the frame is used unchecked.
void FInvTravelRPt::showOwnPanel(const TravelNodeAction &a) {
    hidePanels();
    QFrame *f = panel(a.panel);
    f->move(px(5500), px(1800));
    switch (a.panel) {
    case TravelPanel::Folder:
        // The panel reopens on its first page, whatever page was left open.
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
        // The node's ATOL settings are dereferenced without a test, so an action for this panel
        // has to carry them.
        applyAtolSettings(*a.atol);
        break;
    default:
        break;
    }
    f->show();
    f->raise();
    // The second window is unloaded rather than hidden, so its contents do not return the next
    // time it is opened.
    core::FormRegistry::instance().unloadForm(QStringLiteral("FInvTravelRPt2"));
}

// Sets the heading and the Summary and Already Paid boxes for the chosen statement. Both settings
// are dereferenced, so a statement node must supply them.
void FInvTravelRPt::applyStatementSettings(const TravelNodeAction &a) {
    const bool customer = a.panel == TravelPanel::CustStmt;
    (customer ? Label9 : Label36)->setText(a.heading);
    const auto apply = [](QCheckBox *box, const CheckSetting &s) {
        // A setting without a value keeps the user's last tick. When the tick on the customer
        // Summary box changes, the toggled signal also shows or hides the passenger box.
        if (s.checked)
            box->setChecked(*s.checked);
        box->setEnabled(s.enabled);
        box->setVisible(s.visible);
    };
    apply(customer ? chkCStmtSummary : chkSStmtSummary, *a.summary);
    apply(customer ? chkAlreadyPaid : chkSAlreadyPaid, *a.alreadyPaid);
}

// Adapts the shared panel to the node: the optional page and the branch controls appear together
// or not at all.
void FInvTravelRPt::applyAtolSettings(const AtolSetting &s) {
    SSTab2->setTabVisible(1, s.optionalTab);
    // Returns to the General page so that the hidden page is not left as the current one.
    if (!s.optionalTab)
        SSTab2->setCurrentIndex(0);
    for (QWidget *w : std::initializer_list<QWidget *>{Label4_14, txtATOLBRIDFrom, cmdATOLBRIDFrom})
        w->setVisible(s.optionalTab);
    optD->setEnabled(s.detailedEnabled);
    optS->setEnabled(s.summaryEnabled);
    // Only the wanted button is checked; exclusive radio buttons clear the other by themselves.
    // Without a value the previous choice stays.
    if (s.detailedChosen)
        (*s.detailedChosen ? optD : optS)->setChecked(true);
}

// Prepares one frame of FInvTravelRPt2 and fits that window around it. This window's panels are
// hidden first, so they stay hidden even if the form is not registered or the frame is not found.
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
    // Tests whether a value is present, not what it is: a present false also enters the block and
    // hides the boxes. FrAgentSC has two such boxes, the other frame one.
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
        // The document row and the supplier row exclude each other: documentRow shows these three
        // controls and hides the three below, and false does the reverse.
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
            // Only the vertical position is copied, so each control keeps its own x. A pair is
            // skipped if either control is missing, and repeating the move on a later call gives
            // the same place.
            for (const auto &[moved, place] : rows)
                if (QWidget *m = control(moved); m && control(place))
                    m->move(m->x(), control(place)->y());
            if (QWidget *w = control("txtSupplier")) {
                core::setControlText(w, QString());
                // The tag is emptied with the text, so that it does not keep a value belonging to
                // the supplier shown before.
                w->setProperty("Tag", QString());
            }
        }
    }
    f->show();
    f->raise();
    // The window takes the size of the frame, so it shows no more than that one panel's area.
    second->setGeometry(px(5500), px(3500), f->width(), f->height());
    second->show();
}

// Closes one layer per call: first a visible second window, then an open panel, and the window
// itself only when neither is left. With a panel open, the first call hides it and the second
// closes the window.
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

// The second window goes with this one. If only the easy menu is in use, the main window is hidden
// and control goes back to that menu; with the full menu on, this step is skipped.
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

// ---- OK ----

bool FInvTravelRPt::datesOf(std::initializer_list<QLineEdit *> boxes) {
    // Every print path passes through here before it collects its choices, and stops when the
    // answer is false.
    return common::forms::datesPass(this, boxes, common::DateRule::FilledAreDates);
}

// Keeps the typed texts beside the dates worked out from them, so a report has both the wording
// and the values.
DateBoxes FInvTravelRPt::dateBoxes(QLineEdit *from, QLineEdit *to) const {
    const auto [f, t] = common::dateRange(from->text(), to->text());
    return {from->text(), to->text(), f, t};
}

// The builder is passed as a function and run by printReport. The callers capture local choices by
// reference, so it has to be run before this call returns and must not be kept for later.
void FInvTravelRPt::print(const std::function<common::forms::ReportRun()> &build) {
    common::forms::printReport(this, build, TravelReportTitle);
}

// A statement's outcome as the print call takes it.
static common::forms::ReportRun statementRun(const StatementOutcome &out) {
    // A refusal text means there is nothing to print: the print part is left empty and the text
    // goes along instead. Without one, the print goes through and the text stays empty.
    if (out.refusal.isEmpty())
        return {out.print, {}};
    return {std::nullopt, out.refusal};
}

// Collects the common criteria through folderChoice and adds the node key and the kind. Detailed
// is the fallback when neither of the other two buttons is checked.
void FInvTravelRPt::cmdFOk_Click() {
    if (!datesOf({txtDateFrom, txtdateto}))
        return;
    FolderChoice c = folderChoice();
    c.nodeKey = selectedKey();
    c.kind = OptFSummary->isChecked()      ? FolderReportKind::Summary
             : OptFNotInvoice->isChecked() ? FolderReportKind::NotInvoiced
                                           : FolderReportKind::Detailed;
    // EnterCriteria takes the place in ReportRun that holds the refusal text in a statement's run.
    print([&] { return common::forms::ReportRun{folderReportPrint(c), EnterCriteria}; });
}

// The heading is read back from the panel's label, where showOwnPanel put the node's text, so one
// handler serves every node that opens this panel.
void FInvTravelRPt::cmdATOk_Click() {
    if (!datesOf({txtATDateFrom, txtATDateTo}))
        return;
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
    print([&] {
        // The summary flag selects between two builders that take the same choice.
        return common::forms::ReportRun{c.summary ? airTicketSummaryPrint(c)
                                                  : airTicketDetailPrint(c)};
    });
}

// Serves both statement panels: the flag picks each box from the customer or the supplier set, and
// at the end the builder. A new criterion therefore needs a box on both sides or an explicit
// condition.
void FInvTravelRPt::statementOk(bool customer) {
    QLineEdit *from = customer ? txtCStmtDateFrom : txtSStmtDateFrom;
    QLineEdit *to = customer ? TxtCStmtDateTo : TxtSStmtDateTo;
    QLineEdit *aged = customer ? TxtCStmtAged : TxtSStmtAged;
    // The aged date is checked together with the range, so a bad one stops the print too.
    if (!datesOf({from, to, aged}))
        return;
    StatementChoice c;
    c.heading = (customer ? Label9 : Label36)->text();
    c.dates = dateBoxes(from, to);
    c.folderFrom = (customer ? TxtCStmtFNoFrom : TxtSStmtFNoFrom)->text();
    c.folderTo = (customer ? TxtCStmtFNoTo : TxtSStmtFNoTo)->text();
    QLineEdit *partyFrom = customer ? txtCStmtFrom : txtSStmtFrom;
    QLineEdit *partyTo = customer ? txtCStmtTo : txtSStmtTo;
    QLineEdit *voucher = customer ? txtCStmtVrtype : txtSStmtVrtype;
    c.partyFrom = {partyFrom->text(),
                   codeOf(customer ? txtCStmtCustCodeFrom : txtSStmtSuppCodeFrom)};
    c.partyTo = {partyTo->text(), codeOf(customer ? txtCStmtCustCodeTo : txtSStmtSuppCodeTo)};
    c.agedText = aged->text();
    c.voucherType = {voucher->text(), codeOf(customer ? txtCStmtCustVrCode : txtSStmtSuppVrCode)};
    c.summary = (customer ? chkCStmtSummary : chkSStmtSummary)->isChecked();
    c.alreadyPaid = (customer ? chkAlreadyPaid : chkSAlreadyPaid)->isChecked();
    // Suppliers have no passenger box, so the flag is always false for them. For customers,
    // Summary only hides the box and does not untick it, so both flags can be set at once.
    c.showPassengers = customer && chkCStmtShowPass->isChecked();
    print([&] {
        return statementRun(customer ? customerStatementPrint(c) : supplierStatementPrint(c));
    });
}

void FInvTravelRPt::cmdCustOK_Click() {
    statementOk(true);
}

void FInvTravelRPt::cmdSuppOK_Click() {
    statementOk(false);
}

// The panel is shared, so the current tree node decides which report is printed. A detailed ATOL
// report first asks for the orientation and is printed from cmdOr_Click; a summary is printed at
// once.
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

// Prints before hiding the question. The frame is hidden even when a date fails the check in
// PrintAtolReport.
void FInvTravelRPt::cmdOr_Click() {
    PrintAtolReport();
    frOr->hide();
}

// Reads the orientation from the radio buttons in frOr, whether or not that frame was opened for
// this print.
void FInvTravelRPt::PrintAtolReport() {
    if (!datesOf({txtATOLfrm, txtATOLTo}))
        return;
    AtolChoice c;
    c.heading = Label23->text();
    c.detailed = optD->isChecked();
    c.landscape = optL->isChecked();
    c.dates = dateBoxes(txtATOLfrm, txtATOLTo);
    c.category = cmbType->currentIndex();
    c.categoryText = cmbType->currentText();
    print([&] {
        // The invoice walk is decided only for a summary that does not read the running rows. It
        // needs the connection, so it is done inside the builder and changes the captured choice
        // just before the print is made.
        if (!c.detailed && !atolSummaryReadsRunningRows(c))
            c.walkInvoices = atolWalksInvoices(rt().voConData, c.dates);
        return common::forms::ReportRun{atolReportPrint(rt().voConData, c)};
    });
}

// Uses the ATOL panel's dates and type and adds the optional user and branch limits. The node key
// tells the two sale analysis reports apart.
void FInvTravelRPt::PrintSaleAnalysisSummary() {
    if (!datesOf({txtATOLfrm, txtATOLTo}))
        return;
    SaleAnalysisChoice c;
    c.heading = Label23->text();
    c.withoutCommission = selectedKey() == QLatin1String("SASwoCOMONLY");
    c.dates = dateBoxes(txtATOLfrm, txtATOLTo);
    c.category = cmbType->currentIndex();
    c.categoryText = cmbType->currentText();
    // Indexes 2 and 3 are this panel's user boxes; 0 and 1 belong to the folder panel.
    c.userFrom = txtFilter[2]->text();
    c.userTo = txtFilter[3]->text();
    c.branch = txtATOLBRIDFrom->text();
    print([&] { return common::forms::ReportRun{saleAnalysisPrint(c)}; });
}

// The petty cash boxes pass their tag on as it is, while the account tags are turned into numbers.
// toLongLong gives 0 for a tag that is not a whole number, such as an empty one.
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
    print([&] { return common::forms::ReportRun{pettyCashPrint(c), EnterCriteria}; });
}

// Customer codes come from the boxes' tags and are converted to numbers as in the petty cash
// report, so an unpicked box gives code 0.
void FInvTravelRPt::cmdCuSaSuOK_Click() {
    if (!datesOf({txtCuSaSuDFrom, txtCuSaSuDTo}))
        return;
    CustomerSalesChoice c;
    c.dates = dateBoxes(txtCuSaSuDFrom, txtCuSaSuDTo);
    c.customerFrom = {txtCuSaSuCFrom->text(), core::valueText(tagOf(txtCuSaSuCFrom)).toLongLong()};
    c.customerTo = {txtCuSaSuCTo->text(), core::valueText(tagOf(txtCuSaSuCTo)).toLongLong()};
    print([&] { return common::forms::ReportRun{customerSalesPrint(c), EnterCriteria}; });
}

void FInvTravelRPt::cmdCCReOK_Click() {
    if (!datesOf({txtCCReStmtDateFrom, TxtCCReStmtDateTo}))
        return;
    CardStatementChoice c;
    c.dates = dateBoxes(txtCCReStmtDateFrom, TxtCCReStmtDateTo);
    c.processorName = txtCCReStmtPDQ->text();
    c.processor = codeOf(txtCCReStmtPDQCode);
    c.entriesText = ComCCReStmtType->currentText();
    // currentIndex is -1 when nothing is selected; max turns that into 0, the first entry, so the
    // cast does not receive a negative value.
    c.entries = static_cast<CardEntries>(std::max(0, ComCCReStmtType->currentIndex()));
    c.state = static_cast<CardState>(std::max(0, ComCCReStmtStatus->currentIndex()));
    print([&] { return common::forms::ReportRun{cardStatementPrint(c)}; });
}

// ---- Small rules ----

void FInvTravelRPt::connectControls() {
    // Connects the tree and the OK buttons. The handlers are wrapped in lambdas because clicked
    // carries a bool that they do not take.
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
    // A summary has no passenger option, so the box follows the Summary tick in reverse. It runs
    // only when the tick changes.
    connect(chkCStmtSummary, &QCheckBox::toggled, this,
            [this](bool summary) { chkCStmtShowPass->setVisible(!summary); });
    // Marks the boxes whose text is selected when they gain focus; eventFilter looks for this
    // property rather than for names. A new box joins by being added to this list.
    for (QLineEdit *b :
         {txtDateFrom, txtdateto, txtCStmtDateFrom, TxtCStmtDateTo, TxtCStmtAged, txtATDateFrom,
          txtATDateTo, txtPCDFrom, txtPCDTo, txtPCPFrom, txtPCPTo, txtPCAFrom, txtPCATo,
          txtCuSaSuDFrom, txtCuSaSuDTo, txtCuSaSuCFrom, txtCuSaSuCTo})
        b->setProperty("selectsText", true);
}

// Enter moves along the folder, statement and air ticket panels; a date box first checks its date.
bool FInvTravelRPt::previewKey(QObject *watched, QKeyEvent *event) {
    // Shift and the keypad flag are let through, so both Enter keys count, while Ctrl or Alt with
    // Enter goes to the base class.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!enter)
        return engine::ReportGridWindow::previewKey(watched, event);
    // Enter on the tree does the same as a click on the current item. With no current item the key
    // is empty and is still passed to Tree_Click.
    if (watched == Tree) {
        Tree_Click(selectedKey());
        return true;
    }
    // One step of the Enter order: the box left, the control to go to, whether the box holds a
    // date, and an earlier date box it is checked against, or null.
    struct Move {
        QWidget *box;
        QWidget *next;
        bool date;
        QLineEdit *notBefore;
    };
    // The table is built from the live controls on each Enter. For example, Enter in txtdateto
    // checks its date against txtDateFrom and then goes to TXTFOLDERNOFROM. A box without a row is
    // left to the base class.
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
        // A refused date uses up the key and keeps the focus from moving on. Rows marked as dates
        // must hold a QLineEdit, because the cast is not checked.
        if (m.date &&
            !common::forms::acceptDate(this, static_cast<QLineEdit *>(m.box), m.notBefore))
            return true;
        // A row without a next control, as for TxtCStmtAged, checks the date and leaves the focus
        // where it is.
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
    // The tree takes a third of the width up to a limit and the height left below the headings. At
    // 15 twips to a pixel the limit is 280: a window 600 wide gives 200, one 1200 wide gives 280.
    // The lower bound on the height keeps a very low window from giving a negative size.
    Tree->setGeometry(px(150), px(950), std::min(width() / 3, px(4200)),
                      std::max(height() - px(1100), px(1000)));
}

} // namespace tarvik::reports::travel::forms
