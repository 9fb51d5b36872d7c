/*
 * Builds a tool window holding ten stacked report panels and turns the boxes of one panel into a
 * printed travel report. The constructor describes the panels with small helpers, creates their
 * widgets by name and only then connects the buttons and the key handling, so the widgets exist
 * before they are used. An OK handler checks its date boxes, copies the panel into a choice
 * structure and hands run() a function that builds the report from it. Cancel and printing only
 * hide the window, while CloseFrames also has the form registry unload it once pending events are
 * delivered.
 */
#include "reports/travel/forms/FInvTravelRPt2.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "reports/travel/AgentCommissionReports.h"
#include "reports/travel/CommissionReports.h"
#include "reports/travel/FolderReport.h"
#include "reports/travel/HotelReports.h"
#include "reports/travel/TicketRegisterReports.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace tarvik::reports::travel::forms {

using core::rt;
using platform::dates::toDisplay;

namespace {

// In twips, like the other panel measures here; the constructor converts it to pixels for the
// window. The folder panel's tabs start at 100 and are 7400 wide, so they end at 7500 and leave
// 100 on the right.
constexpr int PanelWidth = 7600;
// Serves both as the window's object name and as the name CloseFrames gives the registry to
// unload, so a change here reaches both.
const QString Me = QStringLiteral("FInvTravelRPt2");

} // namespace

// The second window's panels, described with the report kit.
namespace second {

using namespace common;
// The calendar opens below its button, placed from the window's own position.
const common::forms::CalendarPlace Calendar{true, 150, 2100};

// A row captioned "lbl" + its From box's name.
ParamRow row(const char *label, const Field &from, const Field &to = {}) {
    // The caption of a row starting with txtATRDFrom is named "lbltxtATRDFrom". It is unique as
    // long as the From box's name is; rows whose caption needs another name are written out as a
    // ParamRow instead.
    return {QStringLiteral("lbl") + from.name, QString::fromLatin1(label), from, to};
}

// The box's own name is also passed as its key. The folder panel calls dateField directly because
// its dates use the keys FolderDateFrom and FolderDateTo.
Field date(const QString &name, const QString &button, DateDefault d = DateDefault::None) {
    return dateField(name, button, name, d);
}

// A box whose list opens below the panel's row and answers to the box's own name; a modal one
// moves on by itself.
Field pick(const QString &name, const QString &button, const ListSource &list, int dx,
           bool modal = false) {
    Field f = pickField(name, button, list.pick(name, dx, 3500, Anchor::NoWindowTop, modal));
    // The same flag makes the list modal and moves the focus on after a pick, so one cannot be had
    // without the other through this helper.
    f.pick->tabAfter = modal;
    return f;
}

// The From and To boxes of a stem ("txtATRF": txtATRFFrom, cmdATRFFrom, txtATRFTo, cmdATRFTo).
ParamRow range(const char *label, const QString &stem, const ListSource &list, int dx,
               bool modalFrom = false) {
    // Drops the three-letter prefix, so "txtATRF" becomes "cmdATRF". A stem without exactly three
    // leading letters would give button names that the Control members in the header do not match.
    const QString button = QStringLiteral("cmd") + stem.mid(3);
    // Only the From list can be made modal; the To list always takes pick's default.
    return row(label, pick(stem + "From", button + "From", list, dx, modalFrom),
               pick(stem + "To", button + "To", list, dx));
}

// Same naming scheme as range(), for two date boxes. Without explicit defaults both boxes get
// DateDefault::None.
ParamRow dates(const char *label, const QString &stem, DateDefault from = DateDefault::None,
               DateDefault to = DateDefault::None) {
    const QString button = QStringLiteral("cmd") + stem.mid(3);
    return row(label, date(stem + "From", button + "From", from),
               date(stem + "To", button + "To", to));
}

// A list opened from the folder query or the supplier row: below the button in the window.
Field folderPick(const char *name, const char *button, const ListSource &list, const char *key,
                 int dx, const char *code = "") {
    // When code is given it names a second box for the picked entry's code, which cmdFOk_Click
    // reads for the suppliers. The key is passed separately because these lists do not answer to
    // the box's own name.
    return pickField(name, button, list.pick(key, dx, 500), code);
}

// Both user boxes are named txtFilter and are told apart by the index alone, so each call needs
// its own index as well as its own key.
Field userPick(int index, const char *button, const char *key) {
    Field f = pickField("txtFilter", button, users().pick(key, 3350, 4500, Anchor::Fixed, true));
    f.index = index;
    return f;
}

// A panel at the window's top left, its rows in order, its OK and Cancel below them.
PanelPlan panel(const char *name, const char *title, const char *ok, const char *cancel,
                std::vector<ParamRow> rows) {
    // Counted before the rows are moved into the plan below; afterwards the vector's size can no
    // longer be relied on.
    const int lines = int(rows.size());
    // Each row takes 400 twips under a 550 heading. Five rows give a height of 550 + 2000 + 900 =
    // 3450 with the buttons at 2750; seven rows give 4250 with the buttons at 3550, still inside
    // the window's 4600.
    PanelPlan p{name, QStringLiteral("lbl") + name, title, PanelWidth, 550 + lines * 400 + 900};
    p.rows = std::move(rows);
    p.ok = ok, p.cancel = cancel, p.buttonsTop = 550 + lines * 400 + 200;
    return p;
}

// The name comes first and the ID fills the three other columns, while the heading captions just
// two.
const ListSource Hotels{"SELECT HName,HID,HID,HID FROM HOTE101 ORDER BY HName;",
                        listHeading({{"Hotel Name", 71}, {"ID", 34}})};
const ListSource Projects{"SELECT PName,PID,PID,PID FROM PROJ100 ORDER BY PName;",
                          listHeading({{"Project Descrption", 70}, {"ID", 34}})};
// Sorted by party code. The booking panel asks for its own customer list sorted by PRTYNAME
// instead of using this one.
const ListSource Customers = customers(" ORDER BY PRTYCODE");
const ListSource Suppliers = suppliers(" ORDER BY PRTYCODE");

// The agent lists answer to keys of their own.
Field agent(const char *name, const char *button, const char *key) {
    QString heading = listHeading({{"User Name", 70}, {"ID", 35}});
    // Removes the heading's last character, so this heading is one character shorter than what
    // listHeading returns for the other lists.
    heading.chop(1);
    const ListSource agents{"SELECT UNAME,UID,UID,UID FROM USERS ORDER BY UNAME", heading};
    return pickField(name, button, agents.pick(key, 1000, 3500, Anchor::NoWindowTop));
}

} // namespace second

// QWidget is the first base, so the widget part is already constructed when its pointer is handed
// to FolderPanelControls. The builders must run before the steps after them, which all reach
// widgets the builders create.
FInvTravelRPt2::FInvTravelRPt2(QWidget *parent)
    : QWidget(parent, Qt::Tool), FolderPanelControls(this) {
    setObjectName(Me);
    setWindowTitle(QStringLiteral("Travel Report"));
    buildFolderPanel();
    buildCommissionPanel();
    buildHotelPanels();
    buildAgentPanels();
    buildTicketPanels();
    // Every panel sits at the same corner, so they cover one another until one is brought forward
    // from outside this class.
    for (QFrame *f : panels())
        f->move(0, 0);
    txtTOPCSNoR->setText(QStringLiteral("1"));
    // Called by hand because the combo's activated signal fires only on a user's choice; without
    // this the Tag would be unset until the user picked a type.
    ComTOPCSType_Click();
    connectButtons();
    connectCommissionPicks();
    // findChildren sees only widgets that exist at this moment, so a box created later would get
    // no Enter or Escape handling.
    watchEnter();
    // The height of 4600 twips leaves room for the tallest panel, the folder query at 4400.
    resize(core::twipsToPixels(PanelWidth), core::twipsToPixels(4600));
}

// The constructor and resizeEvent position whatever is listed here, so a new panel has to be added
// to this list as well as built. frFolder comes from the FolderPanelControls base.
QList<QFrame *> FInvTravelRPt2::panels() const {
    return {frFolder, FrPOP, FrHGL, FrHBR, FrHInvSt, FrAgentPC, FrAgentSC, FrATR, FrASwT, FrTOPCS};
}

// ---- Panels ----

void FInvTravelRPt2::buildFolderPanel() {
    using namespace second;
    // The plan carries no rows: the frame gets only its heading and buttons here, and the rows go
    // onto the two tab pages below.
    PanelPlan p{"frFolder", "Label3", "Folder Query", PanelWidth, 4400};
    p.ok = "cmdFOk", p.cancel = "cmdFCancel", p.buttonsTop = 3850;
    // The tabs cover 450 to 3750, which ends just above the buttons at 3850.
    auto *tabs = core::namedAt<QTabWidget>(common::forms::buildPanel(this, p), "SSTab1", 100, 450,
                                           7400, 3300);
    // The page is created as a child of the tab widget and then added to it; buildRows fills it
    // afterwards, so the order of the calls is the order of the tabs.
    const auto page = [tabs](const char *name, const char *title) {
        auto *w = core::namedChild<QWidget>(tabs, QString::fromLatin1(name));
        tabs->addTab(w, QString::fromLatin1(title));
        return w;
    };
    // The To list's SQL differs from the From list's by a single trailing space, which does not
    // change the rows it returns.
    ListSource foldersTo = folders();
    foldersTo.sql += u' ';
    // Written out rather than made with row(), since the caption has a name of its own and the row
    // also takes a narrower box and a check box.
    ParamRow branch{"lblFBranch", "Branch",
                    folderPick("txtFBRIDFrom", "cmdFBRIDFrom", branches(), "SelectBranch", 60)};
    branch.from.width = 1200;
    branch.options = {check("chkFCanclled", "Include Cancelled", 4300, 2500)};
    common::forms::buildRows(
        this, page("SSTab1General", "General"),
        {row("Folder Date", dateField("txtDateFrom", "BtnHDatefrom", "FolderDateFrom"),
             dateField("txtdateto", "BtnHDateto", "FolderDateTo")),
         row("Folder No",
             folderPick("TXTFOLDERNOFROM", "BtnH2FNo1", folders(), "SelectFolderno1", -1000),
             folderPick("TXTFOLDERNOTO", "BtnH2FNo2", foldersTo, "SelectFolderno2", 60)),
         row("Product",
             folderPick("txtFProFrom", "BtnH2Prod1", products(), "Product1", 500,
                        "txtFProCodeFrom"),
             folderPick("txtFproTo", "BtnH2Prod2", products(), "Product2", 500, "txtFproCodeTo")),
         row("Customer",
             folderPick("txtFcustFrom", "BtnH2Cust1", Customers, "SelectCust1", 60,
                        "txtFcustCodeFrom"),
             folderPick("txtFCustTo", "BtnH2Cust2", Customers, "SelectCust2", 60,
                        "txtFCustCodeTo")),
         row("Supplier",
             folderPick("txtFsuppFrom", "BtnH2Supp1", Suppliers, "SelectSupp1", 60,
                        "txtFsuppCodeFrom"),
             folderPick("txtFSuppTo", "BtnH2Supp2", Suppliers, "SelectSupp2", 60,
                        "txtFSuppCodeTo")),
         branch},
        {-1}, Calendar);
    // Keys no other box of the window uses, read on the system connection.
    common::forms::buildRows(this, page("SSTab1Optional", "Optional"),
                             {{"lblFStatus", "Status",
                               choiceField("cmbStatus", {"All", "Saved", "Invoiced", "Refund",
                                                         "Cancelled", "Partial Refund"})},
                              {"lblFUser", "User", userPick(0, "BtnUser", "SelectUsers2"),
                               userPick(1, "BtnUser1", "SelectUsers3")}},
                             {-1}, Calendar);
}

// The title is left empty because the heading is filled in from outside this class. The heading's
// text matters beyond display: the pick lists and the OK handler read it to tell which commission
// report is wanted.
void FInvTravelRPt2::buildCommissionPanel() {
    using namespace second;
    // The invoice and document lists depend on the report (connectCommissionPicks).
    Field invoice, document;
    // Only the box and its button are named, with no list attached; connectCommissionPicks
    // supplies the list when the button is clicked.
    invoice.name = "txtPOPInvoice", invoice.button = "cmdPOPInvoice";
    document.name = "txtPOPDocNo", document.button = "cmdPOPDocNo";
    PanelPlan p =
        panel("FrPOP", "", "cmdPOPOK", "cmdPOPCancel",
              {dates("Date", "txtPOPD", DateDefault::Working, DateDefault::Working),
               row("Invoice NO", invoice),
               {"Label12_57", "Document NO", document},
               range("Product", "txtPOPP", products(), 1000),
               {"lblPOPStatus", "Status",
                choiceField("cmbPOPStatus", {"All", "Reconciled", "Holded", "Not Reconciled"})},
               {"Label12_55", "Supplier",
                folderPick("txtSupplier", "cmdSupp", Suppliers, "txtSupplier", 60)}});
    // Replaces the name "lblFrPOP" that panel() gave the heading, so that the Label8 member finds
    // it. It has to be set before buildPanel creates the label.
    p.headingName = "Label8";
    common::forms::buildPanel(this, p, Calendar);
    // The supplier row is built and then hidden, so the widgets exist for cmdPOPOK_Click, which
    // still reads txtSupplier. The list type is spelled out because the three members have
    // different types and none could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{Label12_55, txtSupplier, cmdSupp})
        w->hide();
}

// Describes the three hotel panels in one list and builds them in turn; the temporary plans live
// until the loop ends, so holding each by reference is fine.
void FInvTravelRPt2::buildHotelPanels() {
    using namespace second;
    // The same name expression is used for display and for sorting, so the list runs by last name
    // and then first name. A change to one needs the same change to the other.
    const ListSource passengers{// The passenger's name is built with the portable concatenation.
                                "SELECT LastName || ' ' || FirstName,PPID,PPID,PPID FROM QTP100 "
                                "ORDER BY LastName || ' ' || FirstName;",
                                listHeading({{"Name", 81}, {"ID", 27}})};
    // Fills all five columns with the room type, as there is no separate ID to return, and the
    // heading captions only one.
    const ListSource rooms{
        "SELECT ROOMTYPE,ROOMTYPE,ROOMTYPE,ROOMTYPE,ROOMTYPE FROM HOTE100 ORDER BY ROOMTYPE",
        listHeading({{"Room Type", 109}})};
    // The order matters: cmdHGLOK_Click passes the chosen position on as the layout, 0 for the
    // plain guest list up to 3 for the one with commission details. Moving an entry changes which
    // layout its text selects.
    const QStringList guestLists{"Guest List", "Guest List with Sales Price",
                                 "Guest List with Purchase Price",
                                 "Guest List with Commission Details"};
    for (const PanelPlan &p :
         {panel("FrHGL", "Hotel Guest List", "cmdHGLOK", "cmdHGLCancel",
                {range("Hotel", "txtHGLH", Hotels, -1000),
                 range("Project", "txtHGLP", Projects, -1000),
                 dates("Invoice Date", "txtHGLID"),
                 dates("In/Out Date", "txtHGLIOD"),
                 {"lblHGLType", "Type", choiceField("ComHGLType", guestLists, 0, 3500)}}),
          panel("FrHBR", "Hotel Booking Report", "cmdHBROK", "cmdHBRCancel",
                {dates("Date", "txtHBRD"),
                 row("Hotel", pick("txtHBRHFrom", "cmdHBRHFrom", Hotels, -1000)),
                 row("Project", pick("txtHBRPFrom", "cmdHBRPFrom", Projects, -1000)),
                 row("Passenger", pick("txtHBRPass", "cmdHBRPass", passengers, -1000)),
                 row("Customer",
                     pick("txtHBRCFrom", "cmdHBRCFrom", customers(" ORDER BY PRTYNAME"), 1000)),
                 row("Room Type", pick("txtHBRRoomTyFrom", "cmdHBRRoomTyFrom", rooms, 1000)),
                 row("Folder", pick("txtHBRFFrom", "cmdHBRFFrom", folders(), -1000))}),
          panel("FrHInvSt", "Hotel Inventory Status", "cmdHInvStOK", "cmdHInvStCancel",
                {dates("Date", "txtHInvStD"),
                 row("Hotel", pick("txtHInvStHFrom", "cmdHInvStHFrom", Hotels, -1000)),
                 row("Project", pick("txtHInvStPFrom", "cmdHInvStPFrom", Projects, -1000))})})
        common::forms::buildPanel(this, p, Calendar);
}

// The two panels keep parallel box names, txtAPCR and txtASCR plus the same endings, which lets
// agentOk read either of them. Their agent boxes must keep separate keys, SelectUsers1 and
// SelectUsers.
void FInvTravelRPt2::buildAgentPanels() {
    using namespace second;
    // Despite the name this is DateDefault::Working, the default the commission panel's dates take
    // too.
    const DateDefault today = DateDefault::Working;
    for (const PanelPlan &p :
         {panel("FrAgentPC", "Agent Product Commission Report", "cmdAPCROK", "cmdAPCRCancel",
                {dates("Date", "txtAPCRD", today, today),
                 range("Folder No", "txtAPCRF", folders(), -1000),
                 range("Product", "txtAPCRP", products(), 1000),
                 range("Customer", "txtAPCRC", Customers, 1000, true),
                 row("Agent", agent("txtAPCRAFrom", "cmdAPCRAFrom", "SelectUsers1")),
                 optionRow({check("chkAPCRCC", "Include CC charges", 150, 2500, true)})}),
          panel("FrAgentSC", "Agent Sales Commission Report", "cmdASCROK", "cmdASCRCancel",
                {dates("Date", "txtASCRD", today, today),
                 range("Folder No", "txtASCRF", folders(), -1000),
                 range("Customer", "txtASCRC", Customers, 1000, true),
                 row("Agent", agent("txtASCRAFrom", "cmdASCRAFrom", "SelectUsers")),
                 optionRow({check("chkASCRCC", "Include CC charges", 150, 2500, true),
                            check("chkASCRSummary", "Summary", 2800, 1500, true)})})})
        common::forms::buildPanel(this, p, Calendar);
}

void FInvTravelRPt2::buildTicketPanels() {
    using namespace second;
    // Has neither button nor list: the number is typed, and the constructor puts "1" in it.
    Field records;
    records.name = "txtTOPCSNoR", records.width = 1000;
    for (const PanelPlan &p :
         {panel("FrATR", "Air Ticket Register", "cmdATROK", "cmdATRCancel",
                {dates("Date", "txtATRD"), range("Folder No", "txtATRF", folders(), -1000),
                 range("Supplier", "txtATRS", Suppliers, 1000, true)}),
          panel("FrASwT", "Airline Sales with Tax", "cmdASwTOK", "cmdASwTCancel",
                {dates("Date", "txtASwTD"), range("Folder No", "txtASwTF", folders(), -1000),
                 range("Airline", "txtASwTS", airlines(), 1000),
                 range("Customer", "txtASwTC", Customers, 1000)}),
          panel("FrTOPCS", "TOP Customer/Supplier", "cmdTOPCSOK", "cmdTOPCSCancel",
                {dates("Date", "txtTOPCSD", DateDefault::YearStart, DateDefault::YearEnd),
                 row("No.of records", records),
                 {"lblTOPCSType", "Type",
                  choiceField("ComTOPCSType", {"Customer", "Supplier"}, 1)}})})
        common::forms::buildPanel(this, p, Calendar);
}

// Keeps the view that belongs to the chosen type in the combo's Tag property. It depends on the
// displayed text, so the captions given to choiceField must be ones topPartiesView knows.
void FInvTravelRPt2::ComTOPCSType_Click() {
    ComTOPCSType->setProperty("Tag", topPartiesView(ComTOPCSType->currentText()));
}

// ---- Window ----

void FInvTravelRPt2::resizeEvent(QResizeEvent *event) {
    // Puts the panels back in the corner at each resize, undoing any move made since.
    for (QFrame *f : panels())
        f->move(0, 0);
    QWidget::resizeEvent(event);
}

// Receives Escape when the focused widget let it pass, a button for instance; edit boxes, combos
// and check boxes have it taken earlier by eventFilter.
void FInvTravelRPt2::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        CloseFrames();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FInvTravelRPt2::CloseFrames() {
    // Hidden before the focus moves, so the activation change that follows finds the window
    // invisible and changeEvent does not start a second close.
    hide();
    // When there is no main window, or it is not a widget, the cast gives null and the focus is
    // simply not moved.
    if (auto *main = dynamic_cast<QWidget *>(rt().mainWindow))
        main->setFocus();
    // Unloaded once the key or focus event that asked for it has been delivered.
    // A node clicked in between shows it again and keeps it.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            core::FormRegistry::instance().unloadForm(Me);
    });
}

void FInvTravelRPt2::changeEvent(QEvent *event) {
    // Reacts only to losing activation while shown; gaining it, or being hidden by Cancel or a
    // run, does nothing here.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        // Decided once the activation has settled: a pick list or calendar opened from here
        // becomes the active window and must not take this window away under itself.
        QTimer::singleShot(0, this, [this] { unloadIfLeft(); });
    QWidget::changeEvent(event);
}

void FInvTravelRPt2::unloadIfLeft() {
    // Checked again because this runs from a timer: the window may have been hidden or activated
    // again in the meantime.
    if (!isVisible() || isActiveWindow())
        return;
    QWidget *active = QApplication::activeWindow();
    // No active window means that none of this application's windows has the focus, as when the
    // user switches to another program. The window then stays open with its contents.
    if (!active)
        return;
    if (qobject_cast<QDialog *>(active) || QApplication::activeModalWidget())
        return; // one of its pop-ups, or a message it showed
    // Reached when another non-dialog window of the application is active, for example after a
    // click in the main window.
    CloseFrames();
}

// ---- Buttons ----

void FInvTravelRPt2::connectButtons() {
    // Using this as the context object ends each connection with the window, so no handler runs on
    // a destroyed form.
    const auto click = [this](QPushButton *b, auto fn) {
        connect(b, &QPushButton::clicked, this, fn);
    };
    click(cmdFOk, [this] { cmdFOk_Click(); });
    click(cmdPOPOK, [this] { cmdPOPOK_Click(); });
    click(cmdHGLOK, [this] { cmdHGLOK_Click(); });
    click(cmdHBROK, [this] { cmdHBROK_Click(); });
    click(cmdHInvStOK, [this] { cmdHInvStOK_Click(); });
    click(cmdAPCROK, [this] { cmdAPCROK_Click(); });
    click(cmdASCROK, [this] { cmdASCROK_Click(); });
    click(cmdATROK, [this] { cmdATROK_Click(); });
    click(cmdASwTOK, [this] { cmdASwTOK_Click(); });
    click(cmdTOPCSOK, [this] { cmdTOPCSOK_Click(); });
    // Cancel bypasses CloseFrames, so nothing is unloaded and what was typed is still in the boxes
    // if the window is shown again.
    for (QPushButton *cancel :
         {cmdFCancel, cmdPOPCancel, cmdHGLCancel, cmdHBRCancel, cmdHInvStCancel, cmdAPCRCancel,
          cmdASCRCancel, cmdATRCancel, cmdASwTCancel, cmdTOPCSCancel})
        connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    // Fires on a user's choice only; code that changes the combo's index has to call
    // ComTOPCSType_Click itself.
    connect(ComTOPCSType, &QComboBox::activated, this, [this] { ComTOPCSType_Click(); });
}

// ---- Enter ----

void FInvTravelRPt2::watchEnter() {
    // Buttons are left out, so Enter and Escape on a button reach it in the ordinary way.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QCheckBox *>(w))
            w->installEventFilter(this);
}

bool FInvTravelRPt2::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true stops the key here, before the focused box can use it, for example to
        // close something of its own.
        if (key->key() == Qt::Key_Escape) {
            CloseFrames();
            return true;
        }
        // Enter is swallowed only when the focus was moved; in a box without an entry in the table
        // it goes on to the box as usual.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && enterMoves(watched))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Looks the focused box up in a table of pairs, from and to. The table is rebuilt on each key
// press so that the conditional targets follow the current state of the widgets.
bool FInvTravelRPt2::enterMoves(QObject *watched) {
    const auto visibleOr = [](QWidget *w, QWidget *otherwise) {
        // isHidden is true only for a widget hidden itself, not for one whose parent is hidden, so
        // it tells whether the row was switched off.
        return w->isHidden() ? otherwise : w;
    };
    const auto enabledOr = [](QWidget *w, QWidget *otherwise) {
        return w->isEnabled() ? w : otherwise;
    };
    // With txtPOPDocNo hidden, Enter in the invoice box skips to the first product box; with
    // cmbPOPStatus disabled, the last product box leads straight to OK. The folder query's boxes
    // have no entries, so Enter does not move the focus there.
    const std::vector<std::pair<QWidget *, QWidget *>> moves = {
        {txtPOPDFrom, txtPOPDTo},
        {txtPOPDTo, txtPOPInvoice},
        {txtPOPInvoice, visibleOr(txtPOPDocNo, txtPOPPFrom)},
        {txtPOPDocNo, txtPOPPFrom},
        {txtPOPPFrom, txtPOPPTo},
        {txtPOPPTo, enabledOr(cmbPOPStatus, cmdPOPOK)},
        {cmbPOPStatus, cmdPOPOK},
        {txtHGLHFrom, txtHGLHTo},
        {txtHGLHTo, txtHGLPFrom},
        {txtHGLPFrom, txtHGLPTo},
        {txtHGLPTo, txtHGLIDFrom},
        {txtHGLIDFrom, txtHGLIDTo},
        {txtHGLIDTo, txtHGLIODFrom},
        {txtHGLIODFrom, txtHGLIODTo},
        {txtHGLIODTo, ComHGLType},
        {ComHGLType, cmdHGLOK},
        {txtHBRDFrom, txtHBRHFrom},
        {txtHBRDTo, txtHBRHFrom},
        {txtHBRHFrom, txtHBRPFrom},
        {txtHBRPFrom, txtHBRPass},
        {txtHBRPass, txtHBRCFrom},
        {txtHBRCFrom, txtHBRRoomTyFrom},
        {txtHBRRoomTyFrom, txtHBRFFrom},
        {txtHBRFFrom, cmdHBROK},
        {txtHInvStDFrom, txtHInvStDTo},
        {txtHInvStDTo, txtHInvStHFrom},
        {txtHInvStHFrom, txtHInvStPFrom},
        {txtHInvStPFrom, cmdHInvStOK},
        {txtTOPCSDFrom, txtTOPCSDTo},
        {txtTOPCSDTo, txtTOPCSNoR},
        {txtTOPCSNoR, ComTOPCSType},
        {ComTOPCSType, cmdTOPCSOK},
        {txtASwTDFrom, txtASwTDTo},
        {txtASwTDTo, txtASwTFFrom},
        {txtASwTFFrom, txtASwTFTo},
        {txtASwTFTo, txtASwTSFrom},
        {txtASwTSFrom, txtASwTSTo},
        {txtASwTSTo, txtASwTCFrom},
        {txtASwTCFrom, txtASwTCTo},
        {txtASwTCTo, cmdASwTOK},
        {txtATRDFrom, txtATRDTo},
        {txtATRDTo, txtATRFFrom},
        {txtATRFFrom, txtATRFTo},
        {txtATRFTo, txtATRSFrom},
        {txtATRSFrom, txtATRSTo},
        {txtATRSTo, cmdATROK},
        {txtAPCRDFrom, txtAPCRDTo},
        {txtAPCRDTo, txtAPCRFFrom},
        {txtAPCRFFrom, txtAPCRFTo},
        {txtAPCRFTo, txtAPCRPFrom},
        {txtAPCRPFrom, txtAPCRPTo},
        {txtAPCRPTo, txtAPCRCFrom},
        {txtAPCRCFrom, txtAPCRCTo},
        {txtAPCRCTo, txtAPCRAFrom},
        {txtAPCRAFrom, cmdAPCROK},
        {chkAPCRCC, cmdAPCROK},
        {txtASCRDFrom, txtASCRDTo},
        {txtASCRDTo, txtASCRFFrom},
        {txtASCRFFrom, txtASCRFTo},
        {txtASCRFTo, txtASCRCFrom},
        {txtASCRCFrom, txtASCRCTo},
        {txtASCRCTo, txtASCRAFrom},
        {txtASCRAFrom, visibleOr(chkASCRCC, cmdASCROK)},
        {chkASCRCC, cmdASCROK},
    };
    for (const auto &[from, to] : moves)
        if (from == watched) {
            // Where the target is an OK button it only receives the focus; the report is not
            // started by this step.
            to->setFocus();
            return true;
        }
    return false;
}

// ---- Gathering ----

bool FInvTravelRPt2::datesOf(std::initializer_list<QLineEdit *> boxes) {
    // Under this rule an empty box passes, so a caller may go on with open-ended dates. The
    // handlers call it first and stop when it fails, before anything is collected.
    return common::forms::datesPass(this, boxes, common::DateRule::FilledAreDates);
}

// Keeps each date both as typed and parsed. The handlers call it after datesOf, so a filled box is
// known to hold a date by then.
DatePair FInvTravelRPt2::datePair(QLineEdit *from, QLineEdit *to) const {
    return {from->text(), to->text(), platform::dates::parseDisplay(from->text()),
            platform::dates::parseDisplay(to->text())};
}

// Pairs what the box shows with the tag stored on it, for boxes where the shown text alone does
// not carry the code.
TaggedBox FInvTravelRPt2::tagged(QLineEdit *box) const {
    return {box->text(), common::forms::tagOf(box)};
}

// The handlers' build functions hold their local choice by reference, so build may be called only
// until run returns. Keeping one for later would read a destroyed object.
void FInvTravelRPt2::run(const std::function<common::forms::ReportRun()> &build) {
    common::forms::printReport(
        this,
        [&] {
            common::forms::ReportRun r = build();
            // Set after build, so it replaces whatever refusal text the report function may have
            // put there.
            r.refusal = EnterCriteria;
            return r;
        },
        TravelReportTitle,
        [this] {
            hide();
            if (auto *main = dynamic_cast<QWidget *>(rt().mainWindow))
                main->setFocus();
            // Delivers the pending hide, focus and paint events now, so the screen is up to date
            // before the work that follows. Other queued events are handled here as well.
            QApplication::processEvents();
        });
}

// ---- OK ----

void FInvTravelRPt2::cmdFOk_Click() {
    if (!datesOf({txtDateFrom, txtdateto}))
        return;
    // The base class collects the boxes it owns. The supplier boxes belong to this window, so they
    // are added afterwards, with their codes taken from the separate code boxes and not from tags.
    FolderChoice c = folderChoice();
    c.kind = FolderReportKind::Query;
    c.supplierFrom = {txtFsuppFrom->text(), common::forms::codeOf(txtFsuppCodeFrom)};
    c.supplierTo = {txtFSuppTo->text(), common::forms::codeOf(txtFSuppCodeTo)};
    run([&] { return common::forms::ReportRun{folderReportPrint(c)}; });
}

void FInvTravelRPt2::cmdPOPOK_Click() {
    if (!datesOf({txtPOPDFrom, txtPOPDTo}))
        return;
    CommissionChoice c;
    // The heading travels with the choice because this one panel serves more than one commission
    // report.
    c.heading = Label8->text();
    c.dates = datePair(txtPOPDFrom, txtPOPDTo);
    c.invoiceNo = txtPOPInvoice->text();
    c.documentNo = txtPOPDocNo->text();
    c.productFrom = tagged(txtPOPPFrom);
    c.productTo = tagged(txtPOPPTo);
    c.statusText = cmbPOPStatus->currentText();
    c.supplier = tagged(txtSupplier);
    run([&] { return common::forms::ReportRun{commissionPrint(c)}; });
}

void FInvTravelRPt2::cmdHGLOK_Click() {
    // All four dates are checked together, so one bad stay date stops the report even when the
    // invoice dates are in order.
    if (!datesOf({txtHGLIDFrom, txtHGLIDTo, txtHGLIODFrom, txtHGLIODTo}))
        return;
    GuestListChoice c;
    c.hotelFrom = tagged(txtHGLHFrom);
    c.hotelTo = tagged(txtHGLHTo);
    c.projectFrom = tagged(txtHGLPFrom);
    c.projectTo = tagged(txtHGLPTo);
    c.invoiceDates = datePair(txtHGLIDFrom, txtHGLIDTo);
    c.stayDates = datePair(txtHGLIODFrom, txtHGLIODTo);
    // With nothing selected the index is -1, which becomes layout 0, the plain guest list; the
    // text passed below is then empty.
    c.layout = std::max(0, ComHGLType->currentIndex());
    c.layoutText = ComHGLType->currentText();
    run([&] { return common::forms::ReportRun{guestListPrint(c)}; });
}

void FInvTravelRPt2::cmdHBROK_Click() {
    if (!datesOf({txtHBRDFrom, txtHBRDTo}))
        return;
    BookingChoice c;
    c.dates = datePair(txtHBRDFrom, txtHBRDTo);
    c.hotel = tagged(txtHBRHFrom);
    c.project = tagged(txtHBRPFrom);
    c.customer = tagged(txtHBRCFrom);
    c.passenger = txtHBRPass->text();
    c.roomType = txtHBRRoomTyFrom->text();
    c.folder = txtHBRFFrom->text();
    run([&] {
        return common::forms::ReportRun{
            bookingReportPrint(c, folderMoney(rt().voConData, c.folder))};
    });
}

void FInvTravelRPt2::cmdHInvStOK_Click() {
    if (!datesOf({txtHInvStDFrom, txtHInvStDTo}))
        return;
    InventoryStatusChoice c;
    c.dates = datePair(txtHInvStDFrom, txtHInvStDTo);
    c.hotel = tagged(txtHInvStHFrom);
    c.project = tagged(txtHInvStPFrom);
    run([&] { return common::forms::ReportRun{inventoryStatusPrint(c)}; });
}

// The two agent commission panels: products only on the first, the summary only on the second.
void FInvTravelRPt2::agentOk(bool product) {
    // The flag picks the matching widget of each pair throughout, true for the product panel and
    // false for the sales panel, so a box added to both panels needs one more such choice here.
    QLineEdit *from = product ? txtAPCRDFrom : txtASCRDFrom;
    QLineEdit *to = product ? txtAPCRDTo : txtASCRDTo;
    if (!datesOf({from, to}))
        return;
    QCheckBox *cc = product ? chkAPCRCC : chkASCRCC;
    AgentChoice c;
    c.product = product;
    // The frame's Tag is set from outside this class. If it was never set, the property is invalid
    // and this gives an empty string.
    c.nodeTag = (product ? FrAgentPC : FrAgentSC)->property("Tag").toString();
    // Whether the box is shown and whether it is ticked are passed separately, so the report can
    // tell an unticked box from one that was not offered.
    c.ccShown = !cc->isHidden();
    c.ccTicked = cc->isChecked();
    // The fields that belong to the other panel are left at their defaults.
    if (!product) {
        c.summaryShown = !chkASCRSummary->isHidden();
        c.summaryTicked = chkASCRSummary->isChecked();
    } else {
        c.productFrom = tagged(txtAPCRPFrom);
        c.productTo = tagged(txtAPCRPTo);
    }
    c.dates = datePair(from, to);
    c.folderFrom = (product ? txtAPCRFFrom : txtASCRFFrom)->text();
    c.folderTo = (product ? txtAPCRFTo : txtASCRFTo)->text();
    c.customerFrom = tagged(product ? txtAPCRCFrom : txtASCRCFrom);
    c.customerTo = tagged(product ? txtAPCRCTo : txtASCRCTo);
    // The agent is passed by the box's text alone, whereas the customers above are passed with
    // their tags.
    c.agent = (product ? txtAPCRAFrom : txtASCRAFrom)->text();
    run([&] { return common::forms::ReportRun{agentSummaryPrint(c)}; });
}

void FInvTravelRPt2::cmdAPCROK_Click() {
    agentOk(true);
}

void FInvTravelRPt2::cmdASCROK_Click() {
    agentOk(false);
}

// Folders go as plain text because the number shown is what identifies them, while suppliers carry
// their tag too.
void FInvTravelRPt2::cmdATROK_Click() {
    if (!datesOf({txtATRDFrom, txtATRDTo}))
        return;
    TicketRegisterChoice c;
    c.dates = datePair(txtATRDFrom, txtATRDTo);
    c.folderFrom = txtATRFFrom->text();
    c.folderTo = txtATRFTo->text();
    c.supplierFrom = tagged(txtATRSFrom);
    c.supplierTo = tagged(txtATRSTo);
    run([&] { return common::forms::ReportRun{ticketRegisterPrint(c)}; });
}

// Follows the ticket register's pattern, with airlines in place of suppliers and a customer range
// added.
void FInvTravelRPt2::cmdASwTOK_Click() {
    if (!datesOf({txtASwTDFrom, txtASwTDTo}))
        return;
    AirlineSalesChoice c;
    c.dates = datePair(txtASwTDFrom, txtASwTDTo);
    c.folderFrom = txtASwTFFrom->text();
    c.folderTo = txtASwTFTo->text();
    c.airlineFrom = tagged(txtASwTSFrom);
    c.airlineTo = tagged(txtASwTSTo);
    c.customerFrom = tagged(txtASwTCFrom);
    c.customerTo = tagged(txtASwTCTo);
    run([&] { return common::forms::ReportRun{airlineSalesPrint(c)}; });
}

void FInvTravelRPt2::cmdTOPCSOK_Click() {
    if (!datesOf({txtTOPCSDFrom, txtTOPCSDTo}))
        return;
    TopPartiesChoice c;
    c.dates = datePair(txtTOPCSDFrom, txtTOPCSDTo);
    // Passed on as typed; nothing here checks that it is a number.
    c.records = txtTOPCSNoR->text();
    // The type goes as the combo's text; the Tag kept by ComTOPCSType_Click is not read here.
    c.typeText = ComTOPCSType->currentText();
    run([&] { return common::forms::ReportRun{topPartiesPrint(c)}; });
}

// The commission lists: every claim under "Travel Commission Report", else the reconciled.
void FInvTravelRPt2::connectCommissionPicks() {
    // get() yields plain pointers, so both tuples have the same type and can share one list. The
    // buttons and boxes are children of this window, so the captured pointers last as long as the
    // connection.
    for (auto [button, target, column] :
         {std::tuple{cmdPOPInvoice.get(), txtPOPInvoice.get(), "INVNO"},
          std::tuple{cmdPOPDocNo.get(), txtPOPDocNo.get(), "DOCNO"}})
        connect(button, &QPushButton::clicked, this, [this, target = target, column = column] {
            const QString c = QString::fromLatin1(column);
            // One arg() call fills all three %1 places with the column, INVNO or DOCNO. A status
            // other than 'R', null included, falls into the else branch and shows as Holded.
            QString sql = QStringLiteral("SELECT QTRCOM100.%1,case QTRCOM100.SELC when 'R' then "
                                         "'Reconciled' else 'Holded' end as Status,QTRCOM100.%1,"
                                         "QTRCOM100.%1 From QTRCOM100")
                              .arg(c);
            // Read at each click, so the list follows a heading changed since the window was
            // built. The comparison is exact, and any other heading limits the list to reconciled
            // rows.
            if (Label8->text() != QLatin1String("Travel Commission Report"))
                sql += QStringLiteral(" where QTRCOM100.SELC='R'");
            sql += QStringLiteral(" ORDER BY QTRCOM100.") + c;
            const bool invoice = c == QLatin1String("INVNO");
            // Both captions end up followed by 59 spaces: "<Invice No" is 10 characters padded to
            // 69 and "<Document No" is 12 padded to 71. The closing bars make the headings 105 and
            // 107 characters long.
            const QString heading =
                (u'<' + QString::fromLatin1(invoice ? "Invice No" : "Document No"))
                    .leftJustified(invoice ? 69 : 71, u' ') +
                u'|' + QStringLiteral("Status").leftJustified(34, u' ') + u'|';
            // The box's top left corner in this window's pixels. The factor 15 below turns it into
            // twips: a box at x 120, y 100 gives 1800 + 3350 = 5150 across and 1500 + 4500 = 6000
            // down, with the vertical value passed first.
            const QPoint box = target->mapTo(this, QPoint());
            common::forms::openPickList(this, sql, heading, target->objectName(),
                                        qint64(box.y()) * 15 + 4500, qint64(box.x()) * 15 + 3350,
                                        true);
        });
}

} // namespace tarvik::reports::travel::forms
