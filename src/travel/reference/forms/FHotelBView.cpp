/*
 * Takes a hotel booking enquiry from search to printout. The search boxes hold two dates as text
 * and two codes as Tags; OK turns them into the summary grid and copies them into the summary
 * panel's read-only boxes, which the folder list and both previews read from then on. A double
 * click on a summary line fetches the folders behind it, the clicked column deciding the status,
 * and the details preview works from that same current cell. Each database read finishes before a
 * grid or panel is touched, so a failed one leaves the shown panel as it was.
 */
#include "travel/reference/forms/FHotelBView.h"

#include "core/forms/ClassFormSeting.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/Commands.h"
#include "core/ui/CompanyFormUnload.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "travel/reference/HotelBookingView.h"
#include "travel/reference/Hotels.h"
#include "travel/reference/Projects.h"
#include "travel/reference/Registers.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::rt;
namespace dates = platform::dates;

namespace {

// Least number of rows fill() leaves in the summary and details grids, so a short result still
// shows a full sheet. The padding rows hold no items, and the double-click handlers ignore them.
constexpr int summaryRows = 12;
constexpr int detailRows = 19;

// Makes an empty grid with one column per heading, which is also the limit on what fill() writes
// to a row. Editing is switched off because a table's default triggers would open a cell editor on
// the double click that both grids use to go one level deeper.
QTableWidget *displayGrid(QWidget *parent, const char *name, const QStringList &headings) {
    auto *g = new QTableWidget(0, int(headings.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(headings);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Empties the grid, keeping at least `minimum` rows, and writes the lines from its first row.
void fill(QTableWidget *g, int minimum, const std::vector<QStringList> &lines) {
    // Drops the old items but keeps the headings; without it a shorter result would leave lines of
    // the previous one below its own.
    g->clearContents();
    // With a minimum of 12, 5 lines give 12 rows, of which rows 5 to 11 stay blank, while 30 lines
    // give 30 rows.
    g->setRowCount(std::max(minimum, int(lines.size())));
    // Values beyond the last column are dropped. The table takes ownership of each item set, so
    // none is deleted here.
    for (int r = 0; r < int(lines.size()); ++r)
        for (int c = 0; c < lines[size_t(r)].size() && c < g->columnCount(); ++c)
            g->setItem(r, c, new QTableWidgetItem(lines[size_t(r)].at(c)));
}

// Padding rows have no item, so item() returns null there; they read as empty text, which the
// callers take to mean no line.
QString cellText(const QTableWidget *g, int row, int col) {
    const QTableWidgetItem *item = g->item(row, col);
    return item ? item->text() : QString();
}

} // namespace

FHotelBView::FHotelBView(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FHotelBView"), QStringLiteral("Hotel Booking View"),
                            parent) {
    // Modeless, so the main window and a folder opened from the list can be used while this window
    // exists.
    setModal(false);
    frSearch = new QFrame(this);
    frSearch->setObjectName(QStringLiteral("frSearch"));
    txtHInvStDFrom = textBox("txtHInvStDFrom", 11);
    cmdHInvStDFrom = button("cmdHInvStDFrom", QStringLiteral("..."));
    txtHInvStDTo = textBox("txtHInvStDTo", 11);
    cmdHInvStDTo = button("cmdHInvStDTo", QStringLiteral("..."));
    txtHInvStHFrom = textBox("txtHInvStHFrom", 100);
    cmdHInvStHFrom = button("cmdHInvStHFrom", QStringLiteral("..."));
    txtHInvStPFrom = textBox("txtHInvStPFrom", 100);
    cmdHInvStPFrom = button("cmdHInvStPFrom", QStringLiteral("..."));
    cmdHInvStOK = button("cmdHInvStOK", QStringLiteral("&OK"));
    cmdHInvStCancel = button("cmdHInvStCancel", QStringLiteral("&Cancel"));
    // Hotel and project come from their pick lists, with their codes in the Tags.
    txtHInvStHFrom->setReadOnly(true);
    txtHInvStPFrom->setReadOnly(true);
    auto *search = new QFormLayout;
    search->addRow(QStringLiteral("From"), withButton(txtHInvStDFrom, cmdHInvStDFrom));
    search->addRow(QStringLiteral("To"), withButton(txtHInvStDTo, cmdHInvStDTo));
    search->addRow(QStringLiteral("Hotel"), withButton(txtHInvStHFrom, cmdHInvStHFrom));
    search->addRow(QStringLiteral("Project"), withButton(txtHInvStPFrom, cmdHInvStPFrom));
    // Adding the boxes and buttons to a layout installed on the frame makes them the frame's
    // children, so showPanel() hides a whole panel by hiding its frame.
    auto *searchLayout = new QVBoxLayout(frSearch);
    searchLayout->addLayout(search);
    searchLayout->addLayout(buttonRow({cmdHInvStOK, cmdHInvStCancel}));

    FrHotelSummary = new QFrame(this);
    FrHotelSummary->setObjectName(QStringLiteral("FrHotelSummary"));
    txtHotel = textBox("txtHotel");
    txtProject = textBox("txtProject");
    txtDFrom = textBox("txtDFrom");
    txtDTo = textBox("txtDTo");
    for (QLineEdit *box : {txtHotel, txtProject, txtDFrom, txtDTo})
        box->setReadOnly(true);
    GrdTrans = displayGrid(FrHotelSummary, "GrdTrans",
                           {QStringLiteral("Date"), QStringLiteral("Room Type"),
                            QStringLiteral("Commitment"), QStringLiteral("Confirmed"),
                            QStringLiteral("Invoiced"), QStringLiteral("Balance")});
    GrdTrans->setMinimumSize(620, 300);
    cmdHSReport = button("cmdHSReport", QStringLiteral("&Preview"));
    auto *boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("Hotel"), txtHotel);
    boxes->addRow(QStringLiteral("Project"), txtProject);
    boxes->addRow(QStringLiteral("From"), txtDFrom);
    boxes->addRow(QStringLiteral("To"), txtDTo);
    auto *summaryLayout = new QVBoxLayout(FrHotelSummary);
    summaryLayout->addLayout(boxes);
    summaryLayout->addWidget(GrdTrans, 1);
    summaryLayout->addLayout(buttonRow({cmdHSReport}));

    FrHotelDetails = new QFrame(this);
    FrHotelDetails->setObjectName(QStringLiteral("FrHotelDetails"));
    GrdHDetails = displayGrid(FrHotelDetails, "GrdHDetails",
                              {QStringLiteral("Folder"), QStringLiteral("Customer"),
                               QStringLiteral("Lead Guest"), QStringLiteral("Rooms"),
                               QStringLiteral("Comments"), QStringLiteral("Amount Due"),
                               QStringLiteral("Already Paid"), QStringLiteral("Balance")});
    GrdHDetails->setMinimumSize(760, 400);
    cmdHDReport = button("cmdHDReport", QStringLiteral("&Preview"));
    auto *detailsLayout = new QVBoxLayout(FrHotelDetails);
    detailsLayout->addWidget(GrdHDetails, 1);
    detailsLayout->addLayout(buttonRow({cmdHDReport}));

    auto *layout = new QVBoxLayout(this);
    for (QFrame *f : {frSearch, FrHotelSummary, FrHotelDetails})
        layout->addWidget(f);

    connect(cmdHInvStOK, &QPushButton::clicked, this, &FHotelBView::cmdHInvStOK_Click);
    connect(cmdHInvStCancel, &QPushButton::clicked, this, &FHotelBView::cmdHInvStCancel_Click);
    connect(cmdHInvStDFrom, &QPushButton::clicked, this, &FHotelBView::cmdHInvStDFrom_Click);
    connect(cmdHInvStDTo, &QPushButton::clicked, this, &FHotelBView::cmdHInvStDTo_Click);
    connect(cmdHInvStHFrom, &QPushButton::clicked, this, &FHotelBView::cmdHInvStHFrom_Click);
    connect(cmdHInvStPFrom, &QPushButton::clicked, this, &FHotelBView::cmdHInvStPFrom_Click);
    connect(cmdHSReport, &QPushButton::clicked, this, &FHotelBView::cmdHSReport_Click);
    connect(cmdHDReport, &QPushButton::clicked, this, &FHotelBView::cmdHDReport_Click);
    connect(GrdTrans, &QTableWidget::cellDoubleClicked, this, &FHotelBView::GrdTrans_DblClick);
    // The column is dropped here because a row of this grid stands for one folder whichever cell
    // is clicked, unlike the summary, where the column picks the status.
    connect(GrdHDetails, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { GrdHDetails_DblClick(row); });
    rt().registers<Registers>().vbHotelViewOpen = true;
    // Has to come last: it clears the search boxes and calls showPanel(), which uses the three
    // frames built above.
    startOver();
}

// Raises the flag again on each show, since CloseFrames() lowers it when the window is closed from
// the search.
void FHotelBView::showEvent(QShowEvent *event) {
    rt().registers<Registers>().vbHotelViewOpen = true;
    core::ReferenceDialog::showEvent(event);
}

// Lowers the flag for a window destroyed without passing through CloseFrames().
FHotelBView::~FHotelBView() {
    rt().registers<Registers>().vbHotelViewOpen = false;
}

// Clears the Tags along with the texts, because the query takes its codes from the Tags and an old
// code would outlive its name. The two grids keep their lines; each is refilled before its panel
// is entered from the one before.
void FHotelBView::startOver() {
    for (QLineEdit *box : {txtHInvStDFrom, txtHInvStDTo, txtHInvStHFrom, txtHInvStPFrom}) {
        box->clear();
        box->setProperty("Tag", QString());
    }
    showPanel(0);
}

// Shows one frame, hides the other two and sets the title to match. The title of panel 2 comes
// from detailStatus_ (1 is Confirmed, otherwise Invoiced), so that field must be set before the
// call.
void FHotelBView::showPanel(int panel) {
    panel_ = panel;
    frSearch->setVisible(panel == 0);
    FrHotelSummary->setVisible(panel == 1);
    FrHotelDetails->setVisible(panel == 2);
    if (panel == 0)
        setWindowTitle(QStringLiteral("Hotel Booking View (Search)"));
    else if (panel == 1)
        setWindowTitle(QStringLiteral("Hotel Booking Summary View"));
    else
        setWindowTitle(detailStatus_ == 1
                           ? QStringLiteral("Hotel Booking Detailed View (Confirmed)")
                           : QStringLiteral("Hotel Booking Detailed View (Invoiced)"));
    // Hidden frames take no room in the layout, so the window is fitted again to the one now
    // showing.
    adjustSize();
}

// Enter in the project box, the last of the search, moves to OK without pressing it. For other
// boxes the result is false and nothing is done here.
bool FHotelBView::enterPressed(QWidget *focused) {
    if (focused == txtHInvStPFrom) {
        cmdHInvStOK->setFocus();
        return true;
    }
    return false;
}

// Goes back one panel per call, 2 to 1 to 0, without querying again, so the earlier grid shows as
// it was left. From 0 it lowers the open flag, closes the window and brings the main window
// forward.
void FHotelBView::CloseFrames() {
    if (panel_ > 0) {
        showPanel(panel_ - 1);
        return;
    }
    rt().registers<Registers>().vbHotelViewOpen = false;
    closeForm();
    if (rt().mainWindow && rt().mainWindow->widget())
        rt().mainWindow->widget()->activateWindow();
}

void FHotelBView::cmdHInvStCancel_Click() {
    // Setting 0 first makes CloseFrames() take its closing branch whatever panel was recorded, so
    // Cancel closes at once where Esc would step back.
    panel_ = 0;
    CloseFrames();
}

// Passes the vertical position first, then the horizontal one. With the window at y 100 and the
// button at y 20 the first value is 120 * 15 + 2100 = 3900. The box's object name goes along to
// say which box the date is for.
void FHotelBView::pickDate(QLineEdit *box, QPushButton *button) {
    core::forms::ClassFormSeting::shared().SetMonthView(qint64(y() + button->y()) * 15 + 2100,
                                                        qint64(x() + box->x()) * 15 + 150, this,
                                                        box->objectName());
}

void FHotelBView::cmdHInvStDFrom_Click() {
    pickDate(txtHInvStDFrom, cmdHInvStDFrom);
}

void FHotelBView::cmdHInvStDTo_Click() {
    pickDate(txtHInvStDTo, cmdHInvStDTo);
}

// Sets the list's position from the button's lower edge and the box's left edge: a button at y 60
// with height 25 gives 85 * 15 + 3500 = 4775. The box's object name is passed as the target of the
// pick.
void FHotelBView::pick(const QString &sql, const QString &heading, QLineEdit *box,
                       QPushButton *button) {
    pickFromList(sql, heading, qint64(button->y() + button->height()) * 15 + 3500,
                 qint64(x() + box->x()) * 15 - 1000, box->objectName());
}

void FHotelBView::cmdHInvStHFrom_Click() {
    pick(hotelPickSql(), core::padded("<Hotel Name", 71) + u'|' + core::padded("<ID", 34) + u'|',
         txtHInvStHFrom, cmdHInvStHFrom);
}

void FHotelBView::cmdHInvStPFrom_Click() {
    pick(projectPickSql(),
         core::padded("<Project Descrption", 70) + u'|' + core::padded("<ID", 34) + u'|',
         txtHInvStPFrom, cmdHInvStPFrom);
}

void FHotelBView::cmdHInvStOK_Click() {
    const QDate from = dates::parseDisplay(txtHInvStDFrom->text().trimmed());
    const QDate to = dates::parseDisplay(txtHInvStDTo->text().trimmed());
    // An empty or unreadable date fails isValid(), and the search panel then simply stays up
    // without a message.
    if (txtHInvStHFrom->text().trimmed().isEmpty() || txtHInvStPFrom->text().trimmed().isEmpty() ||
        !from.isValid() || !to.isValid())
        return;
    std::vector<BookingSummaryLine> lines;
    if (!core::runGuarded(this, [&] {
            lines = bookingSummary(rt().voConData, core::tagText(txtHInvStHFrom),
                                   core::tagText(txtHInvStPFrom), from, to);
        }))
        return;
    std::vector<QStringList> shown;
    // The order must follow the headings of GrdTrans: GrdTrans_DblClick() and cmdHDReport_Click()
    // read the night from column 0 and the room type from column 1.
    for (const BookingSummaryLine &l : lines)
        shown.push_back({dates::toDisplay(l.night), l.type, l.commitment.toString(0),
                         QString::number(l.confirmed), QString::number(l.invoiced),
                         l.balance.toString(0)});
    fill(GrdTrans, summaryRows, shown);
    // Fixes the search the summary was built from, names and codes alike. The dates are written
    // back from the parsed values, so the previews can parse them again whatever form they were
    // typed in.
    txtHotel->setText(txtHInvStHFrom->text());
    txtHotel->setProperty("Tag", core::tagText(txtHInvStHFrom));
    txtProject->setText(txtHInvStPFrom->text());
    txtProject->setProperty("Tag", core::tagText(txtHInvStPFrom));
    txtDFrom->setText(dates::toDisplay(from));
    txtDTo->setText(dates::toDisplay(to));
    showPanel(1);
}

// The night and room type are read back from the grid's own text, so the date format written by
// cmdHInvStOK_Click() must remain one that parseDisplay() reads.
void FHotelBView::GrdTrans_DblClick(int row, int column) {
    const QString night = cellText(GrdTrans, row, 0).trimmed();
    if (night.isEmpty())
        return;
    // Makes the clicked cell current even when this is called directly, since cmdHDReport_Click()
    // takes its row and status from the current cell.
    GrdTrans->setCurrentCell(row, column);
    const int status = statusForColumn(column);
    std::vector<BookingFolderLine> lines;
    if (!core::runGuarded(this, [&] {
            lines =
                bookingFolders(rt().voConData, core::tagText(txtHotel), core::tagText(txtProject),
                               dates::parseDisplay(night), cellText(GrdTrans, row, 1), status);
        }))
        return;
    std::vector<QStringList> shown;
    for (const BookingFolderLine &l : lines)
        shown.push_back({l.folderNo, l.customer, l.leadGuest, QString::number(l.rooms), l.comments,
                         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    fill(GrdHDetails, detailRows, shown);
    // Stored only after the read succeeded, and before showPanel(), which chooses the title by it.
    detailStatus_ = status;
    showPanel(2);
}

void FHotelBView::GrdHDetails_DblClick(int row) {
    if (!core::CheckUserRights(QStringLiteral("01.12.01")))
        return;
    const QString folderNo = cellText(GrdHDetails, row, 0).trimmed();
    auto &registry = core::FormRegistry::instance();
    // Tested before hide(), so a blank row or a missing folder form leaves this window on screen.
    if (folderNo.isEmpty() || !registry.isRegistered(core::formNames::Folder))
        return;
    hide();
    // A folder window already loaded is dropped first, so the chosen folder is not opened over its
    // contents.
    registry.unloadForm(core::formNames::Folder);
    QWidget *folder = core::showRegisteredForm(core::formNames::Folder);
    if (!folder)
        return;
    try {
        core::invokeMember(folder, QStringLiteral("fnSelectFolderDetails"), {folderNo});
    } catch (const core::ReturnFailed &e) {
        // Thrown again as a UserError inside runGuarded, so a failed load is handled like the
        // other errors of this window.
        core::runGuarded(this, [&] { throw platform::UserError(QString::fromUtf8(e.what())); });
    }
}

void FHotelBView::preview(const QString &formula, const QString &report, const QString &head) {
    hide();
    if (rt().mainWindow && rt().mainWindow->widget())
        rt().mainWindow->widget()->activateWindow();
    auto &crpt = reports::engine::reportControl();
    // The report control is shared, so settings left by an earlier report are cleared before these
    // are made.
    crpt.reset();
    const QStringList parameters =
        previewParameters(txtDFrom->text(), txtDTo->text(), txtHotel->text(), txtProject->text());
    for (int i = 0; i < parameters.size(); ++i)
        crpt.setParameterField(i, parameters.at(i));
    // Only the details preview supplies this heading; the summary passes none and field 4 is not
    // set here.
    if (!head.isEmpty())
        crpt.setParameterField(4, head);
    crpt.setSelectionFormula(formula);
    crpt.setReportFileName(report);
    for (int i = 0; i < 4; ++i)
        crpt.setDisplaySwitch(i, true);
    crpt.setWindowState(2);
    crpt.setConnect(QStringLiteral("DSN=Morvane"));
    // Comes last because the action works on the settings made above.
    crpt.setAction(1);
}

void FHotelBView::cmdHSReport_Click() {
    preview(summarySelectionFormula(
                dates::parseDisplay(txtDFrom->text().trimmed()),
                dates::parseDisplay(txtDTo->text().trimmed()),
                txtHotel->text().isEmpty() ? QString() : core::tagText(txtHotel),
                txtProject->text().isEmpty() ? QString() : core::tagText(txtProject)),
            QStringLiteral("HotelBookSummary.rpt"), QString());
}

// With no current cell currentRow() is -1, which is raised to 0 so the first line is used. The
// status is worked out from the column again, just as GrdTrans_DblClick() did for the list on
// screen.
void FHotelBView::cmdHDReport_Click() {
    const int row = std::max(GrdTrans->currentRow(), 0);
    const int status = statusForColumn(GrdTrans->currentColumn());
    preview(detailsSelectionFormula(dates::parseDisplay(cellText(GrdTrans, row, 0).trimmed()),
                                    core::tagText(txtHotel), core::tagText(txtProject),
                                    cellText(GrdTrans, row, 1).trimmed(), status),
            QStringLiteral("HotelBookDetails.rpt"), detailsHeadParameter(status));
}

void registerHotelBookingViewForm() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FHotelBView"),
                                                [] { return new FHotelBView(); });
    core::addCompanyForm(QStringLiteral("FHotelBView"));
}

} // namespace tarvik::travel::reference::forms
