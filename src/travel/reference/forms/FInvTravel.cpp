/*
 * Sets up the travel explorer: folders, bookings, insurance, city and airline codes and other
 * travel lists under one toolbar, with a floating panel for the BSP reports. The heading decides
 * what ShowListView lists, and each read builds its request from the current flag, folder order
 * and stored search. Toolbar commands check the user's rights and then switch the view, open a
 * form or both, while opening a row goes by the view that was listed. The BSP panel collects the
 * criteria, and its title tells OK which report to run.
 */
#include "travel/reference/forms/FInvTravel.h"

#include "core/forms/ClassFormSeting.h"
#include "core/session/CompanionPrograms.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/InputFilters.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "travel/reference/BspReports.h"
#include "travel/reference/forms/ExplorerForms.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace tarvik::travel::reference::forms {

using core::rt;

namespace {

// Tells the buttons from their menu entries, which reach toolbarCommand with keys of their own. A
// button puts the list back to the limited view; a menu entry leaves that choice alone and empties
// three labels instead. A new button needs its key here as well as in the profile.
const QStringList toolbarButtonKeys{
    QStringLiteral("New"),       QStringLiteral("Hotel"),   QStringLiteral("ATOL"),
    QStringLiteral("Activity"),  QStringLiteral("CRS"),     QStringLiteral("Insurance"),
    QStringLiteral("CityCodes"), QStringLiteral("Airways"), QStringLiteral("Package"),
    QStringLiteral("Settings"),  QStringLiteral("BSP"),     QStringLiteral("TrvlComm"),
    QStringLiteral("Reports"),   QStringLiteral("View")};

// Splits each menu pair into the key list and the caption list, so the two cannot fall out of
// step: subPay and Payment both become entry 0 of the Settings button.
core::ExplorerButton
toolButton(const char *key, const char *caption,
           std::initializer_list<std::pair<const char *, const char *>> menu = {}) {
    core::ExplorerButton b{QString::fromLatin1(key), QString::fromLatin1(caption), {}, {}};
    for (const auto &[k, c] : menu) {
        b.menuKeys << QString::fromLatin1(k);
        b.menuCaptions << QString::fromLatin1(c);
    }
    return b;
}

// Called before the base class of self is constructed, so self is only captured here and not used
// until a list is read.
core::ExplorerProfile travelProfile(const FInvTravel *self) {
    core::ExplorerProfile p;
    p.formName = core::formNames::TravelExplorer;
    p.mirroredPanel = 6;
    p.keyColumn = 6;
    p.comboViews = travelViewNames();
    p.comboImages = {14, 14, 14, 13, 14, 13, 14};
    for (const QString &name : p.comboViews) {
        core::ExplorerView v = explorerView(name, false);
        if (name == u"CityCodes")
            v.criteriaList = name;
        // Evaluated at each fill and not once here, so a new flag, folder order or city filter
        // takes effect at the next read. The view's name is captured as a copy and does not depend
        // on the profile's list staying in place.
        const auto request = [self, name](const core::ExplorerFill &fill) {
            TravelListRequest r = travelListRequest(name, self->mFlag(), self->folderOrder());
            r.cityCondition = fill.filter.condition;
            r.cityValues = fill.filter.values;
            return r;
        };
        // The folders run to a million rows; the reference lists are read the same way: each is
        // read as it shows.
        readViewRows(v, false, request);
        p.views.push_back(std::move(v));
    }
    p.toolbar = {
        toolButton("New", "New"),
        toolButton("Hotel", "Hotel"),
        toolButton("ATOL", "ATOL"),
        toolButton("Activity", "Activity"),
        toolButton("CRS", "CRS", {{"mnuUpload", "Galilieo"}, {"mnuUpload1", "Sabre"}}),
        toolButton("Insurance", "Insurance"),
        toolButton("CityCodes", "CityCodes"),
        toolButton("Airways", "Airways"),
        toolButton("Package", "Package"),
        toolButton("Settings", "Settings",
                   {{"subPay", "Payment"}, {"subAction", "Action"}, {"Project", "Project"}}),
        toolButton("BSP", "BSP",
                   {{"TicketMaster", "Ticket Master"},
                    {"BSPReconcile", "Reconcile"},
                    {"BSPReport", "BSP Reconcilation Statement"},
                    {"AgentBillingAnalysis", "Agent Billing Analysis"},
                    {"BSPTrial", "BSP Report"}}),
        toolButton("TrvlComm", "Trvl. Comm"),
        toolButton("Reports", "Reports"),
        toolButton("View", "View",
                   {{"LargeIcon", "Large Icon"},
                    {"smallIcon", "Small Icon"},
                    {"List", "List "},
                    {"Detail", "Details"},
                    {"", ""},
                    {"rptRackWise", "Rack Wise"}})};
    p.popupMenu = listPopupMenu;
    return p;
}

// The object name matters: the calendar and the invoice list are handed a box's name, not a
// pointer to it.
QLineEdit *bspBox(QWidget *parent, const char *name) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QPushButton *bspButton(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog an auto-default button can answer Enter. Switched off, it leaves Enter to the
    // walk through the panel's boxes in eventFilter.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Reads the working date and the search from the run-time state at the moment of the call, so the
// result describes one listing and is not meant to be kept for a later one.
TravelListRequest travelListRequest(const QString &view, bool filtered, const FolderOrder &order) {
    TravelListRequest r;
    r.view = view;
    r.filtered = filtered;
    r.workingDate = rt().vdProgramDate;
    r.order = order;
    // A search is attached only while searching is switched on and the stored value really
    // converts to a FolderSearch. Otherwise the request keeps its default search.
    if (rt().vbTravelSearch && rt().vsTravelSearchSQL.canConvert<FolderSearch>())
        r.search = rt().vsTravelSearchSQL.value<FolderSearch>();
    return r;
}

FInvTravel::FInvTravel(QWidget *parent)
    : ExploringForm(core::formNames::TravelExplorer, travelProfile(this), parent) {
    if (QAction *hotel = Toolbar1->findChild<QAction *>(QStringLiteral("Hotel")))
        hotel->setToolTip(QStringLiteral("Hotel Booking View"));
    fmeSearch = new QFrame(this);
    fmeSearch->setObjectName(QStringLiteral("fmeSearch"));
    fmeSearch->hide();
    buildBspPanel();
    // The opener writes its view; with the folders mirrored the top item stands first.
    if (mirroredPanelText() == u"Folder")
        lblHead->setCurrentIndex(0);
    setWindowTitle(core::ExploringController::caption(mirroredPanelText()));
    rt().vbListFullWidth = false;
    rt().vbEditRecord = false;
    setMFlag(true);
    // Must follow buildBspPanel, which creates the children found here. Without the filter, Enter
    // would not move through the panel's boxes.
    for (QWidget *w : FrBSPReStmt->findChildren<QWidget *>())
        w->installEventFilter(this);
}

void FInvTravel::buildBspPanel() {
    FrBSPReStmt = new QFrame(this);
    FrBSPReStmt->setObjectName(QStringLiteral("FrBSPReStmt"));
    FrBSPReStmt->setFrameShape(QFrame::Panel);
    FrBSPReStmt->setAutoFillBackground(true);
    auto *g = new QGridLayout(FrBSPReStmt);
    Label44 = new QLabel(QStringLiteral("BSP Reconciliation"), FrBSPReStmt);
    Label44->setObjectName(QStringLiteral("Label44"));
    const QString today = platform::dates::toDisplay(rt().vdProgramDate);
    txtBSPReStmtDateFrom = bspBox(FrBSPReStmt, "txtBSPReStmtDateFrom");
    TxtBSPReStmtDateTo = bspBox(FrBSPReStmt, "TxtBSPReStmtDateTo");
    // Without a valid program date both boxes start empty.
    txtBSPReStmtDateFrom->setText(rt().vdProgramDate.isValid() ? today : QString());
    TxtBSPReStmtDateTo->setText(rt().vdProgramDate.isValid() ? today : QString());
    TxtBSPReInvoiceno = bspBox(FrBSPReStmt, "TxtBSPReInvoiceno");
    txtBSPReStmtIATANo = bspBox(FrBSPReStmt, "txtBSPReStmtIATANo");
    txtBSPReStmtDate = bspBox(FrBSPReStmt, "txtBSPReStmtDate");
    ComBSPReStmtStatus = new QComboBox(FrBSPReStmt);
    ComBSPReStmtStatus->setObjectName(QStringLiteral("ComBSPReStmtStatus"));
    ComBSPReStmtStatus->addItems(bspStatusItems());
    ComBSPReStmtSortby = new QComboBox(FrBSPReStmt);
    ComBSPReStmtSortby->setObjectName(QStringLiteral("ComBSPReStmtSortby"));
    ComBSPReStmtSortby->addItems(bspSortItems());
    ComBSPReStmtSortby->setCurrentIndex(1);
    BtnBSPReStmtDatefrom = bspButton(FrBSPReStmt, "BtnBSPReStmtDatefrom", QStringLiteral("..."));
    BtnBSPReStmtDateto = bspButton(FrBSPReStmt, "BtnBSPReStmtDateto", QStringLiteral("..."));
    BtnBSPReStmtDate = bspButton(FrBSPReStmt, "BtnBSPReStmtDate", QStringLiteral("..."));
    btnInvoiceno = bspButton(FrBSPReStmt, "btnInvoiceno", QStringLiteral("..."));
    cmdBSPReOK = bspButton(FrBSPReStmt, "cmdBSPReOK", QStringLiteral("OK"));
    cmdBSPReCancel = bspButton(FrBSPReStmt, "cmdBSPReCancel", QStringLiteral("Cancel"));
    const auto label = [this](const char *text) {
        return new QLabel(QString::fromLatin1(text), FrBSPReStmt);
    };
    g->addWidget(Label44, 0, 0, 1, 4);
    g->addWidget(label("Ticket Date"), 1, 0);
    g->addWidget(label("From"), 1, 1);
    g->addWidget(label("To"), 1, 3);
    g->addWidget(txtBSPReStmtDateFrom, 2, 1);
    g->addWidget(BtnBSPReStmtDatefrom, 2, 2);
    g->addWidget(TxtBSPReStmtDateTo, 2, 3);
    g->addWidget(BtnBSPReStmtDateto, 2, 4);
    g->addWidget(label("Invoice No"), 3, 0);
    g->addWidget(TxtBSPReInvoiceno, 3, 1);
    g->addWidget(btnInvoiceno, 3, 2);
    g->addWidget(label("IATA No"), 4, 0);
    g->addWidget(txtBSPReStmtIATANo, 4, 1);
    g->addWidget(label("Invoice Date"), 5, 0);
    g->addWidget(txtBSPReStmtDate, 5, 1);
    g->addWidget(BtnBSPReStmtDate, 5, 2);
    g->addWidget(label("Status"), 6, 0);
    g->addWidget(ComBSPReStmtStatus, 6, 1);
    g->addWidget(label("Sort By"), 7, 0);
    g->addWidget(ComBSPReStmtSortby, 7, 1);
    g->addWidget(cmdBSPReOK, 8, 1);
    g->addWidget(cmdBSPReCancel, 8, 3);
    // The panel is a child of the window but is not added to a layout here, so it takes its own
    // size and showBspPanel places it over the list.
    FrBSPReStmt->adjustSize();
    FrBSPReStmt->hide();
    connect(cmdBSPReOK, &QPushButton::clicked, this, [this] { cmdBSPReOK_Click(); });
    // Cancel only hides the panel. Dates, invoice number and IATA number stay for the next report,
    // while showBspPanel sets the title, status and sort order anew.
    connect(cmdBSPReCancel, &QPushButton::clicked, FrBSPReStmt, &QWidget::hide);
    connect(btnInvoiceno, &QPushButton::clicked, this, [this] { btnInvoiceno_Click(); });
    connect(BtnBSPReStmtDatefrom, &QPushButton::clicked, this,
            [this] { calendarFor(BtnBSPReStmtDatefrom, txtBSPReStmtDateFrom); });
    connect(BtnBSPReStmtDateto, &QPushButton::clicked, this,
            [this] { calendarFor(BtnBSPReStmtDateto, TxtBSPReStmtDateTo); });
    connect(BtnBSPReStmtDate, &QPushButton::clicked, this,
            [this] { calendarFor(BtnBSPReStmtDate, txtBSPReStmtDate); });
}

void FInvTravel::calendarFor(QPushButton *button, QLineEdit *target) {
    // Twips, as the calendar is placed: 15 to a pixel.
    const qint64 left = qint64(FrBSPReStmt->x() + target->x()) * 15 + 150;
    const qint64 top = qint64(FrBSPReStmt->y() + button->y()) * 15 + 2100;
    core::forms::ClassFormSeting::shared().SetMonthView(top, left, this, target->objectName());
}

// ---- Listing ----

void FInvTravel::ShowListView(int sortIndex) {
    // The view comes from the heading, so callers write that first. A sortIndex of -1, as showView
    // and activated pass it, names no column.
    const QString view = heading();
    // The list's frame (details and icon views) is hidden while a view cannot be listed.
    QWidget *list = ListV->parentWidget();
    // Shown again before anything is decided, because an earlier call for a refused or unknown
    // view may have left it hidden.
    list->show();
    if (view == u"Airways" && !core::CheckUserRights(QStringLiteral("01.08.01"))) {
        // The rows and captions of the previous view are removed as well, so the model does not
        // keep another list under the Airways heading.
        controller().model().clearRows(0);
        controller().model().setCaptions({});
        ListV->setEnabled(false);
        list->hide();
        return;
    }
    if (view == u"Folder") {
        // One toggle: each listing of the folders reverses the direction, the first descending.
        const bool descending = controller().descendingNext();
        // The order is stored before the base lists, because the request built during that read
        // takes it from here. If the toggle stands at descending, listing by column 3 twice gives
        // descending and then ascending. The direction turns at each folder listing, even when the
        // column is a different one.
        order_ = {sortIndex, descending};
        controller().setDescendingNext(!descending);
    }
    ExploringForm::ShowListView(sortIndex);
    // The heading can hold a text that is no travel view. The frame is then hidden after the base
    // has run.
    if (!travelViewNames().contains(view)) {
        list->hide();
        return;
    }
    core::TextTableModel &m = controller().model();
    // The model has just been filled anew, so a sort chosen on a header is applied again. The
    // range check leaves out -1, which means no such sort, and a column the new list does not
    // have.
    if (localSortColumn_ >= 0 && localSortColumn_ < m.columnCount())
        m.sort(localSortColumn_, localSortOrder_);
    // An empty folder list is reported only while the search window is visible, since only then is
    // it the answer to a search. Other empty listings stay silent.
    if (mFlag() && view == u"Folder" && m.rowCount() == 0) {
        auto &forms = core::FormRegistry::instance();
        QWidget *searchForm = forms.loadedForm(core::formNames::TravelSearch);
        if (searchForm && searchForm->isVisible()) {
            // Unloaded once its own Search click has returned; it closes empty at once.
            searchForm->hide();
            core::ClearAllTextBoxes(searchForm);
            // When the timer fires, the window may be gone or another may have taken its place.
            // The QPointer is null in the first case, and the comparison leaves the new window
            // alone in the second. With qApp as context the call does not depend on this explorer
            // still being open.
            QTimer::singleShot(0, qApp, [searchForm = QPointer<QWidget>(searchForm)] {
                auto &registry = core::FormRegistry::instance();
                if (searchForm &&
                    registry.loadedForm(core::formNames::TravelSearch) == searchForm.data())
                    registry.unloadForm(core::formNames::TravelSearch);
            });
            platform::Messages::inform(QStringLiteral("No Match Found."), core::programTitle(),
                                       this);
        }
    }
}

void FInvTravel::afterListing(const QString &) {
    BtnDelete->hide(); // the travel lists delete nothing
    applyTwipsWidths();
}

void FInvTravel::listCleared() {
    rt().vnPMCODE = 0;
}

// Gives the folder columns their set widths, from twips to pixels: 1500 / 15 = 100. A column with
// no width of its own stays as the base left it. Called after each listing and each resize, so
// that these widths have the last word.
void FInvTravel::applyTwipsWidths() {
    if (controller().listedView() != u"Folder")
        return;
    const std::vector<ViewColumn> columns = viewColumns(QStringLiteral("Folder"));
    QHeaderView *h = ListV->header();
    // Stops at the shorter of the two, because the header may hold fewer sections than the column
    // table describes.
    for (int c = 0; c < int(columns.size()) && c < h->count(); ++c)
        if (columns[size_t(c)].twips > 0) {
            h->setSectionHidden(c, false);
            h->resizeSection(c, columns[size_t(c)].twips / 15);
        }
}

void FInvTravel::resizeEvent(QResizeEvent *event) {
    // The base handles the resize first; the other way round, its own column layout could replace
    // the folder widths.
    ExploringForm::resizeEvent(event);
    applyTwipsWidths();
}

// Folder columns that the query can order by are listed again, so the order covers the whole list
// and not just the rows already read. Header columns count from 0 and sort indexes from 1: a click
// on column 2 asks for index 3. Other columns are sorted on screen, and the choice is remembered
// for the next listing.
void FInvTravel::headerClicked(int column) {
    if (controller().listedView() == u"Folder" && ordersFolders(column + 1)) {
        // Drops any remembered screen sort, which ShowListView would otherwise apply over the
        // order just asked for.
        localSortColumn_ = -1;
        ShowListView(column + 1);
        return;
    }
    localSortOrder_ = controller().headerClicked(column);
    localSortColumn_ = column;
}

void FInvTravel::rowSelected(int) {
    rt().vnSelectedTRANID = 0; // travel rows select no document
}

// Coming back to the window keeps the rows on screen unless a refresh was asked for through the
// run-time state. In that case the limited view is listed.
void FInvTravel::activated() {
    if (core::MainWindowPort *main = rt().mainWindow)
        main->setPanelText(2, QString());
    setMirroredPanelText(heading());
    if (rt().vbRefreshTravelList) {
        setMFlag(true);
        ShowListView(-1);
    }
}

// ---- Rows ----

void FInvTravel::CallGrdTransDoubleClick() {
    openRow(selectedRow());
}

// The listed view chooses the form, because the heading may have been retyped since the rows were
// read. A form that is not registered, or a right that is refused, leaves the row unopened. The
// branches differ in whether the form is filled before or after it is shown.
void FInvTravel::openRow(int row) {
    fmeSearch->hide();
    const core::TextTableModel &m = controller().model();
    const QString text = openableRowText(m, row);
    if (text.isEmpty())
        return;
    const QString view = controller().listedView();
    auto &forms = core::FormRegistry::instance();
    if (view == u"Folder") {
        if (!forms.isRegistered(core::formNames::Folder) ||
            !core::CheckUserRights(QStringLiteral("01.12.01")))
            return;
        // A fresh folder window, hidden while the folder loads.
        forms.unloadForm(core::formNames::Folder);
        QWidget *f = forms.form(core::formNames::Folder);
        // Column 6, the profile's key column, identifies the folder. The details are loaded before
        // the window is shown.
        core::callMember(f, QStringLiteral("fnSelectFolderDetails"), {m.cell(row, 6)});
        showRegisteredForm(core::formNames::Folder, false);
    } else if (view == u"BSP") {
        QWidget *f = forms.isRegistered(QStringLiteral("FBSPReconcile"))
                         ? forms.form(QStringLiteral("FBSPReconcile"))
                         : nullptr;
        if (!f)
            return;
        showRegisteredForm(QStringLiteral("FBSPReconcile"), false);
        // This form is shown first. Then the invoice number is written to its box and its key
        // handler is called with 13, the Enter key, and no shift, as if the user had typed the
        // number.
        core::writeText(f, QStringLiteral("TxtINVNO"), m.cell(row, 6));
        core::callMember(f, QStringLiteral("txtInvNo_KeyDown"), {13, 0});
    } else if (view == u"Hotel Booking View") {
        if (!forms.isRegistered(QStringLiteral("FRoomRates")) ||
            !core::CheckUserRights(QStringLiteral("01.14.01")))
            return;
        QWidget *f = forms.form(QStringLiteral("FRoomRates"));
        const char *boxes[] = {"txtHID", "txtPRTYCODE", "txtPID"};
        // Each box takes its text from columns 1 to 3 and its Tag from the column four further on:
        // txtHID gets column 1 with Tag 5, txtPID column 3 with Tag 7. SelectRoomRate is called
        // only once all three are filled.
        for (int i = 0; i < 3; ++i) {
            const QString name = QString::fromLatin1(boxes[i]);
            core::writeText(f, name, m.cell(row, 1 + i));
            if (QWidget *w = core::namedControl(f, name))
                w->setProperty("Tag", m.cell(row, 5 + i));
        }
        core::callMember(f, QStringLiteral("SelectRoomRate"));
        showRegisteredForm(QStringLiteral("FRoomRates"), true);
    } else if (view == u"ATOL") {
        if (!forms.isRegistered(QStringLiteral("FAtol")) ||
            !core::CheckUserRights(QStringLiteral("01.02.01")))
            return;
        QWidget *f = showRegisteredForm(QStringLiteral("FAtol"), false);
        core::callMember(f, QStringLiteral("SelectDetails"), {text.trimmed().toLongLong()});
        core::focusControl(f, QStringLiteral("txtVer"));
    } else if (view == u"Insurance") {
        if (!forms.isRegistered(QStringLiteral("FInsurance")) ||
            !core::CheckUserRights(QStringLiteral("01.06.01")))
            return;
        // The row's text is the product type and column 5 the supplier code, the pair that
        // FInsurance::SelectDetails loads by. It runs before the dialog is shown.
        core::callMember(forms.form(QStringLiteral("FInsurance")), QStringLiteral("SelectDetails"),
                         {text, m.cell(row, 5)});
        showRegisteredForm(QStringLiteral("FInsurance"), true);
    } else if (view == u"CityCodes" || view == u"Airways") {
        openCityOrAirline(view, text,
                          view == u"CityCodes" ? QStringLiteral("01.07.01")
                                               : QStringLiteral("01.08.01"));
    }
}

// ---- Toolbar ----

void FInvTravel::showView(const QString &view) {
    // The heading must be written first, because ShowListView takes the view from it.
    setHeading(view);
    ShowListView(-1);
}

void FInvTravel::toolbarCommand(const QString &key) {
    if (toolbarButtonKeys.contains(key))
        setMFlag(true); // a button click lists the limited view
    else
        for (int i = 3; i < 6; ++i)
            lblV[i]->clear();
    const auto allowed = [](const char *moduleId) {
        return core::CheckUserRights(QString::fromLatin1(moduleId));
    };
    if (key == u"New") {
        if (!allowed("01.01"))
            return;
        // The folders are not listed again if they already stand there. Another listing would also
        // reverse their sort direction.
        if (heading() != u"Folder")
            showView(QStringLiteral("Folder"));
        SQL = QStringLiteral("SELECT UNAME FROM USERS WHERE UID = ?");
        // The folder command opens a fresh folder with the user as its booker.
        if (auto *shell = dynamic_cast<core::CommandShell *>(rt().mainWindow))
            core::CommandRegistry::instance().run(QStringLiteral("travel.folder.newFolder"),
                                                  *shell);
    } else if (key == u"Hotel") {
        if (!allowed("01.14"))
            return;
        // The view is switched before the form opens, so the list behind the form matches it. The
        // other list buttons keep the same order.
        showView(QStringLiteral("Hotel Booking View"));
        showRegisteredForm(QStringLiteral("FRoomRates"), true);
    } else if (key == u"ATOL") {
        if (!allowed("01.02"))
            return;
        showView(QStringLiteral("ATOL"));
        showRegisteredForm(QStringLiteral("FAtol"), false);
    } else if (key == u"Insurance") {
        if (!allowed("01.06"))
            return;
        showView(QStringLiteral("Insurance"));
        showRegisteredForm(QStringLiteral("FInsurance"), true);
    } else if (key == u"CityCodes") {
        if (!allowed("01.07"))
            return;
        showView(QStringLiteral("CityCodes"));
        showRegisteredForm(QStringLiteral("FCity"), true);
    } else if (key == u"Airways") {
        if (!allowed("01.08"))
            return;
        showView(QStringLiteral("Airways"));
        // Depending on the session setting, airlines are kept in a separate program or in the form
        // here; the list shows them in either case.
        if (rt().vbExtAirways)
            core::LaunchAirwaysApp(QString(), QStringLiteral("0"));
        else
            showRegisteredForm(QStringLiteral("FAirways"), true);
    } else if (key == u"TrvlComm") {
        if (allowed("01.16"))
            showRegisteredForm(QStringLiteral("FTravelCommission"), false);
    } else if (key == u"Reports") {
        if (!allowed("01.11"))
            return;
        if (core::MainWindowPort *main = rt().mainWindow)
            main->setPanelText(4, QStringLiteral("TravelRep"));
        core::focusControl(showRegisteredForm(QStringLiteral("FInvTravelRPt"), false),
                           QStringLiteral("Tree"));
    } else if (key == u"mnuUpload" || key == u"mnuUpload1") {
        const QString form =
            key == u"mnuUpload" ? QStringLiteral("FUpload") : QStringLiteral("FSabreUpload");
        // Unloading first makes each upload start in a new window, without entries from the last
        // one.
        core::FormRegistry::instance().unloadForm(form);
        showRegisteredForm(form, true);
    } else if (key == u"subPay") {
        if (allowed("01.15.01"))
            showRegisteredForm(QStringLiteral("FPayTerms"), false);
    } else if (key == u"subAction") {
        if (allowed("01.15.02"))
            showRegisteredForm(QStringLiteral("FAction"), false);
    } else if (key == u"Project") {
        if (allowed("01.15.03"))
            showRegisteredForm(QStringLiteral("FProject"), true);
    } else if (key == u"TicketMaster") {
        if (allowed("01.13.01"))
            showRegisteredForm(QStringLiteral("FTicketMaster"), true);
    } else if (key == u"BSPReconcile") {
        if (allowed("01.13.02"))
            showRegisteredForm(QStringLiteral("FBSPReconcile"), false);
    } else if (const BspReportKind *k = bspReportByMenuKey(key)) {
        // Keys not handled above are looked up among the BSP reports, and each report brings its
        // own rights code. A key that is no report does nothing.
        if (core::CheckUserRights(k->moduleId))
            showBspPanel(key);
    }
}

// ---- The BSP panel ----

void FInvTravel::showBspPanel(const QString &menuKey) {
    const BspReportKind *k = bspReportByMenuKey(menuKey);
    if (!k)
        return;
    // cmdBSPReOK_Click reads this title back to tell which report to run, so it must stay exactly
    // the report's title. It is set before adjustSize because its length affects the panel's
    // width.
    Label44->setText(k->title);
    FrBSPReStmt->adjustSize();
    // Centres the panel across the window and rests its lower edge on the middle of the list. With
    // window width 1200 and panel width 400, x is 600 - 200 = 400. With the list at y 100, 500
    // high, and the panel 300 high, y is 100 + 250 - 300 = 50. In a small window qMax keeps the
    // top left corner visible.
    FrBSPReStmt->move(qMax(0, width() / 2 - FrBSPReStmt->width() / 2),
                      qMax(0, ListV->y() + ListV->height() / 2 - FrBSPReStmt->height()));
    FrBSPReStmt->show();
    FrBSPReStmt->raise();
    txtBSPReStmtDateFrom->setFocus();
    ComBSPReStmtStatus->setCurrentIndex(k->statusIndex);
    ComBSPReStmtSortby->setCurrentText(k->sortBy);
}

void FInvTravel::btnInvoiceno_Click() {
    const QString heading = QStringLiteral("<Invice No").leftJustified(69, u' ') +
                            QStringLiteral("|") + QStringLiteral("Status").leftJustified(34) +
                            QStringLiteral("|");
    lookup::showInvList(this,
                        lookup::LookupQuery(QStringLiteral(
                            "SELECT QBSP100.INVNO, case QBSP100.SELC when 'R' then 'Reconciled' "
                            "else 'Holded' end as Status,QBSP100.INVNO,QBSP100.INVNO From QBSP100 "
                            "ORDER BY QBSP100.INVNO")),
                        heading, QStringLiteral("TxtBSPReInvoiceno"),
                        qint64(TxtBSPReInvoiceno->y()) * 15 + 4500,
                        qint64(TxtBSPReInvoiceno->x()) * 15 + 3350);
    // Focus moves on to the IATA number whether or not an invoice was chosen.
    txtBSPReStmtIATANo->setFocus();
}

void FInvTravel::cmdBSPReOK_Click() {
    BspPanelValues values{txtBSPReStmtDateFrom->text(),      TxtBSPReStmtDateTo->text(),
                          TxtBSPReInvoiceno->text(),         txtBSPReStmtIATANo->text(),
                          txtBSPReStmtDate->text(),          ComBSPReStmtStatus->currentText(),
                          ComBSPReStmtSortby->currentText(), rt().vsCHEAD};
    // The criteria are checked before the wait cursor or the shared report control is touched, so
    // the early returns below have nothing to undo. The panel stays open in each outcome, ready
    // for a correction or another report.
    const BspRun run = bspReportRun(Label44->text(), values);
    const QString title = QStringLiteral("Travel Report");
    switch (run.outcome) {
    case BspRun::Outcome::UnknownReport:
        return;
    case BspRun::Outcome::InvalidDate:
        platform::Messages::inform(QStringLiteral("Invalid Date"), title, this);
        return;
    case BspRun::Outcome::NoCriteria:
        platform::Messages::inform(QStringLiteral("Please Enter Criteria....."), title, this);
        return;
    case BspRun::Outcome::Print:
        break;
    }
    core::MainWindowPort *main = rt().mainWindow;
    if (main)
        main->setWaitCursor(true);
    reports::engine::ReportControl &crpt = reports::engine::reportControl();
    // The control is shared, so settings left by an earlier report are cleared before this one's
    // are made.
    crpt.reset();
    for (const auto &[index, text] : run.parameterFields)
        crpt.setParameterField(index, text);
    crpt.setSqlQuery({run.sql, run.values});
    for (int i = 0; i < 4; ++i)
        crpt.setDisplaySwitch(i, true);
    if (main && main->widget())
        crpt.setWindowParent(main->widget());
    crpt.setWindowState(2);
    crpt.setReportFileName(run.fileName);
    // The report runs on the open company connection; no login travels with it.
    crpt.setConnect(QStringLiteral("DSN=Morvane"));
    // Has to come last: the parameters, query, window and file name set above belong to the run
    // that this call starts.
    crpt.setAction(1);
    if (main)
        main->setWaitCursor(false);
}

// ---- Search, cancel, keys ----

void FInvTravel::search() {
    const QString view = heading();
    if (view == u"Folder") {
        showRegisteredForm(core::formNames::TravelSearch, false);
    } else if (view == u"CityCodes") {
        // The search kind is set before the form is shown, so the form can find out what it is to
        // search. Views without a branch here have no search.
        rt().vsSearchKind = QStringLiteral("CityCodes");
        showRegisteredForm(QStringLiteral("FSearch"), true);
    } else if (view == u"Hotel Booking View") {
        showRegisteredForm(QStringLiteral("FHotelBView"), false);
    }
}

void FInvTravel::cancel() {
    rt().vnRecordCode = 0;
    // The first cancel closes only the search frame if it is open; the next one closes the window.
    if (fmeSearch->isVisible()) {
        fmeSearch->hide();
        return;
    }
    close();
}

// Escape closes one layer at a time: the BSP panel first, then the search frame, then the window
// itself.
void FInvTravel::escape() {
    if (FrBSPReStmt->isVisible()) {
        FrBSPReStmt->hide();
        return;
    }
    cancel();
}

void FInvTravel::closeEvent(QCloseEvent *event) {
    // The base decides first whether the window may close. If it refuses, the menus must stay as
    // they are, because the explorer remains open.
    ExploringForm::closeEvent(event);
    if (!event->isAccepted() || !rt().vbEasyMenu || rt().vbFullMenu)
        return;
    // With the easy menu alone the main window goes, and the easy menu comes back.
    if (core::MainWindowPort *main = rt().mainWindow; main && main->widget())
        main->widget()->hide();
    if (QWidget *easy = core::FormRegistry::instance().loadedForm(QStringLiteral("FToolbar")))
        easy->showNormal();
}

bool FInvTravel::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter walks the BSP panel's boxes to OK.
        const QWidget *order[] = {txtBSPReStmtDateFrom, TxtBSPReStmtDateTo, TxtBSPReInvoiceno,
                                  txtBSPReStmtIATANo,   txtBSPReStmtDate,   ComBSPReStmtStatus,
                                  ComBSPReStmtSortby,   cmdBSPReOK};
        // Enter moves from a box to its successor in the array, for example from the second date
        // to the invoice number. OK has no successor, and the small buttons beside the boxes are
        // not in the array, so Enter on those goes on to the base.
        if (enter && FrBSPReStmt->isVisible())
            for (size_t i = 0; i + 1 < std::size(order); ++i)
                if (watched == order[i]) {
                    const_cast<QWidget *>(order[i + 1])->setFocus();
                    return true;
                }
        if (key->key() == Qt::Key_F6 && key->modifiers() == Qt::NoModifier &&
            heading() == u"Folder") {
            // The folder is opened before the key is passed on, so that its window is loaded by
            // the time F6 reaches it. Returning true ends the event here.
            CallGrdTransDoubleClick();
            core::callMember(core::FormRegistry::instance().loadedForm(core::formNames::Folder),
                             QStringLiteral("Form_KeyDown"), {117, 0}); // 117: F6, no shift
            return true;
        }
    }
    return ExploringForm::eventFilter(watched, event);
}

} // namespace tarvik::travel::reference::forms
