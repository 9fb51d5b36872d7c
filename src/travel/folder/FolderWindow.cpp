/*
 * Keeps the state behind a travel folder screen (named text boxes, grids, tab strips and the
 * status lock) and moves it to and from the database. A load reads one FolderRecord and spreads it
 * over header boxes, grids, history and totals, in that order, because the totals add up the
 * pricing grid. It does not blank the boxes and grids first, so SetFolderForm has to run before
 * it, as afterSave does. A save runs the other way: runSave settles pending pricing, folderRecord
 * gathers boxes and grids into a new record, and the folder is then cleared and reloaded from what
 * was stored. The refund mode in txtReCan, mStoredFolder and pricingPending_ are shared by both
 * directions and decide what is treated as new, left out or rebuilt.
 */
#include "travel/folder/FolderWindow.h"

#include "core/lookups/CodeLookups.h"
#include "core/posting/NumberSeries.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/Rights.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "platform/Money.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderStore.h"
#include "travel/folder/PricingLines.h"
#include "travel/folder/ServiceGrids.h"

#include <QDateTime>
#include <QHash>
#include <map>

namespace tarvik::travel::folder {

using platform::Money;
using platform::RowValues;

namespace {

using T = FolderTable;

// Stands for "no option date", both on a cleared form and when the stored text does not parse. It
// is itself a valid date, so folderRecord writes it out as a date and not as empty text.
const QDate kNoOptionDate(1900, 1, 1);

// "0.00" of a stored amount; a missing value stays empty.
QString twoDecimals(const QString &text) {
    return text.isEmpty() ? QString() : core::leadingAmount(text).toString(2);
}

// Falls back on empty text alone; a single blank or a "0" counts as a value and is kept.
QString orDefault(const QString &text, const QString &fallback) {
    return text.isEmpty() ? fallback : text;
}

QString column(const RowValues &row, const char *name) {
    return rowText(row, QString::fromLatin1(name));
}

// The grid each detail table is shown in.
FolderGrid gridOf(FolderTable table) {
    switch (table) {
    case T::PassengerMaster:
        return FolderGrid::GrdPass;
    case T::AirSegDetails:
        return FolderGrid::GrdAirSeg;
    case T::AirTicketDetails:
        return FolderGrid::GrdAirTickets;
    case T::FolderPriceDetails:
        return FolderGrid::GrdPricing;
    case T::CarDetails:
        return FolderGrid::GrdCar;
    case T::HotelDetails:
        return FolderGrid::GrdHotel;
    case T::HOTELTRANS:
        return FolderGrid::flxHotelZoom;
    case T::InsuranceDetails:
        return FolderGrid::GrdInsurance;
    case T::OthersDetails:
        return FolderGrid::GrdOthers;
    case T::TourDetails:
        return FolderGrid::GrdTour;
    case T::RailDetails:
        return FolderGrid::GrdRail;
    case T::CruiseDetails:
        return FolderGrid::GrdCruise;
    case T::TransfersDetails:
        return FolderGrid::GrdTransfers;
    // The header table has no grid. folderRecord skips it before asking, so the history grid
    // returned below is merely the result for a table without a grid of its own.
    case T::FolderMaster:
        break;
    }
    return FolderGrid::GrdHistory;
}

// Writes a stored row's mapped columns into a grid row.
void writeMapped(core::STDGRID &grid, int row, FolderTable table, const RowValues &values) {
    for (const FolderColumn &c : folderTable(table).columns) {
        // A negative grid column means the stored column has no cell. folderRecord applies the
        // same test, so such columns are neither shown here nor gathered for the save.
        if (c.gridColumn >= 0)
            grid.setGrd(row, c.gridColumn, rowText(values, QString::fromLatin1(c.name)));
    }
}

// The load's row filling: the row exists before it is written, and from the eighth row on the
// grid grows by one row per row written.
class RowFiller {
public:
    explicit RowFiller(core::STDGRID &grid) : grid_(grid) {}
    // Asks for the row on each call, so take the number once per stored row and keep it, then call
    // next() when the row is written.
    int row() {
        grid_.AddOptional(row_);
        return row_;
    }
    void next() {
        ++row_;
        // After row 7 is written row_ becomes 8 and nothing is added; after row 8 it becomes 9 and
        // the first extra row is asked for.
        if (row_ > 8)
            grid_.AddOptional(grid_.Rows());
    }

private:
    core::STDGRID &grid_;
    // Row 0 belongs to the headings, so data starts at 1; folderRecord reads back from row 1 as
    // well.
    int row_ = 1;
};

// The priced lines a ticket or service row was bought by, indexed once per load: a row finds the
// line of its product with the same serial number or, without one, the first of its product with
// the same buy amount.
class PricedLines {
public:
    // Keeps pointers into the given vector, so the vector must outlive this object and must not
    // change meanwhile. try_emplace leaves an existing entry alone, so of two lines with the same
    // key the earlier one stays: two lines of product 2 bought at 150.00 give the first for that
    // amount.
    explicit PricedLines(const std::vector<RowValues> &lines) {
        for (const RowValues &line : lines) {
            const qint64 product = core::leadingWhole(column(line, "PMCODE"));
            bySerial_.try_emplace({product, core::leadingWhole(column(line, "SLNO"))}, &line);
            byBuy_.try_emplace({product, core::leadingAmount(column(line, "BUYAMT")).units()},
                               &line);
        }
    }
    // A non-zero serial decides alone: product 2 with serial "5" looks up {2, 5}, and if that is
    // missing the result is null without a try by amount. With serial "0" and amount "120.50" the
    // key is product 2 and the units of 120.50, which must agree exactly.
    const RowValues *find(qint64 product, const QString &serial, const QString &amount) const {
        const qint64 slno = core::leadingWhole(serial);
        const auto &index = slno != 0 ? bySerial_ : byBuy_;
        const auto it =
            index.find({product, slno != 0 ? slno : core::leadingAmount(amount).units()});
        return it == index.end() ? nullptr : it->second;
    }

private:
    std::map<std::pair<qint64, qint64>, const RowValues *> bySerial_, byBuy_;
};

// The position in this list is the index of the itinerary check box, on load in fillHeader and on
// save in folderRecord. Reordering the names would tie stored switches to other tabs.
const QStringList kShowColumns = {
    QStringLiteral("ShowAir"),       QStringLiteral("ShowHotel"),  QStringLiteral("ShowCar"),
    QStringLiteral("ShowTour"),      QStringLiteral("ShowRail"),   QStringLiteral("ShowCruise"),
    QStringLiteral("ShowInsurance"), QStringLiteral("ShowOthers"), QStringLiteral("ShowTransfers")};

} // namespace

// Takes a snapshot of the run-time state, with English when no language is set. The today, timeNow
// and checkRight hooks are not set here; where they are empty the window uses the system clock and
// the stored user rights.
FolderWindowContext FolderWindowContext::fromRunTime() {
    const auto &state = core::rt();
    FolderWindowContext c;
    c.company = state.voConData;
    c.system = state.voConSystem;
    c.year = core::YearContext::fromRunTime();
    c.userId = state.viUID;
    c.languageId = state.vsLID.isEmpty() ? QStringLiteral("EN") : state.vsLID;
    c.workingDate = state.vdProgramDate;
    c.ticketRegister = state.vbTICKETREG;
    c.extCustomer = state.vbExtCustomer;
    return c;
}

// Sizes come first, because the passenger set-up and the clearing work on grids that already have
// their columns. The service grids are created after that and so receive a window whose grids are
// sized, headed and empty.
FolderWindow::FolderWindow(FolderWindowContext context, QObject *parent)
    : QObject(parent), context_(std::move(context)) {
    for (int g = 0; g < kFolderGridCount; ++g) {
        const FolderGridSpec &spec = folderGrid(FolderGrid(g));
        core::STDGRID &target = grid(FolderGrid(g));
        target.cells().setCols(spec.cols);
        target.cells().setRows(spec.rows);
        target.cells().setAmountColumns(spec.amountColumns);
        target.TheIDRow = 0;
    }
    setUpPassengerGrid();
    ClearGrid();
    services_ = new ServiceGrids(*this);
    InitTickeGrd();
}

FolderWindow::~FolderWindow() = default;

// Shares the switch of the const overload. Casting the const away is valid here because this
// overload is called on a non-const window, whose grids are non-const too.
core::STDGRID &FolderWindow::grid(FolderGrid which) {
    return const_cast<core::STDGRID &>(std::as_const(*this).grid(which));
}

const core::STDGRID &FolderWindow::grid(FolderGrid which) const {
    switch (which) {
    case FolderGrid::GrdPass:
        return GrdPass;
    case FolderGrid::GrdAirSeg:
        return GrdAirSeg;
    case FolderGrid::GrdAirTickets:
        return GrdAirTickets;
    case FolderGrid::GrdPricing:
        return GrdPricing;
    case FolderGrid::GrdHotel:
        return GrdHotel;
    case FolderGrid::GrdCar:
        return GrdCar;
    case FolderGrid::GrdOthers:
        return GrdOthers;
    case FolderGrid::GrdTour:
        return GrdTour;
    case FolderGrid::GrdRail:
        return GrdRail;
    case FolderGrid::GrdCruise:
        return GrdCruise;
    case FolderGrid::GrdInsurance:
        return GrdInsurance;
    case FolderGrid::GrdTransfers:
        return GrdTransfers;
    case FolderGrid::GrdHistory:
        return GrdHistory;
    // Leaves the switch to share the final return, so that each path yields a reference to a real
    // grid.
    case FolderGrid::flxHotelZoom:
        break;
    }
    return flxHotelZoom;
}

// ---- Boxes, status and lock ----

QString FolderWindow::arrayName(const QString &name, int index) {
    // Names one element of a control array: "txtBookedBy" with index 1 gives "txtBookedBy(1)", the
    // form in which headerBoxes and the box store know it.
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

// Stores the text first, then announces it and runs boxEdited, so whatever reacts already reads
// the new value and may set further boxes. Setting the same text again stops here, which ends such
// chains but also means no reaction runs. A box not seen before counts as changed even when the
// text is empty.
void FolderWindow::setBox(const QString &name, const QString &text) {
    auto it = boxes_.find(name);
    if (it != boxes_.end() && *it == text)
        return;
    boxes_.insert(name, text);
    emit boxChanged(name);
    boxEdited(name);
}

// Pairs a stored header column with its box. folderRecord walks the whole list on save, while on
// load fillHeader picks columns in an order of its own and fillTotals sets the due dates, due
// amounts and the amount paid. A pair added here is therefore saved at once but needs its own
// place in the load.
const QList<std::pair<QString, QString>> &FolderWindow::headerBoxes() {
    static const QList<std::pair<QString, QString>> boxes = {
        {QStringLiteral("CUSTOMERNAME"), QStringLiteral("txtCustomerName")},
        {QStringLiteral("PRTYCODE"), QStringLiteral("txtPartyCode")},
        {QStringLiteral("ADDRESS"), QStringLiteral("txtAddress")},
        {QStringLiteral("BOOKEDBY"), QStringLiteral("txtBookedBy(0)")},
        {QStringLiteral("ARRIVALPT"), QStringLiteral("txtArrivalPt")},
        {QStringLiteral("DESTINAION"), QStringLiteral("txtDestination")},
        {QStringLiteral("FOLDERDATE"), QStringLiteral("DtpDate")},
        {QStringLiteral("NOOFPASS"), QStringLiteral("txtNoofPass")},
        {QStringLiteral("NOTES"), QStringLiteral("txtNotes")},
        {QStringLiteral("NOTESTOPRINT"), QStringLiteral("txtNotesPrint")},
        {QStringLiteral("UPLOADRCL"), QStringLiteral("txtRcl")},
        {QStringLiteral("UPLOADDTE"), QStringLiteral("txtDte")},
        {QStringLiteral("DEPDUEDATE"), QStringLiteral("dtpDepDue")},
        {QStringLiteral("DEPAMT"), QStringLiteral("txtDepDue")},
        {QStringLiteral("BALDUEDATE"), QStringLiteral("dtpBalDue")},
        {QStringLiteral("BALAMT"), QStringLiteral("txtBalDue")},
        {QStringLiteral("PONO"), QStringLiteral("txtPO")},
        {QStringLiteral("CCNO"), QStringLiteral("txtCC")},
        {QStringLiteral("ALREADYPAID"), QStringLiteral("txtAlrPaid")},
        {QStringLiteral("BRID"), QStringLiteral("txtBookedBy(1)")},
        {QStringLiteral("BAID"), QStringLiteral("txtBookedBy(2)")},
    };
    return boxes;
}

// Controls that stay usable while the status locks the rest. isInputEnabled compares exact names,
// so an entry has to match the name the control asks with.
const QStringList &FolderWindow::inputsOpenWhenLocked() {
    static const QStringList open = {
        QStringLiteral("txtNotes"), QStringLiteral("txtNotesPrint"), QStringLiteral("txtAddress"),
        QStringLiteral("txtPO"), QStringLiteral("txtFolderSearch"),
        // The segment frame's boxes: segments of an invoiced folder may still change.
        QStringLiteral("txtAirLine"), QStringLiteral("txtFlightNo"), QStringLiteral("txtClass"),
        QStringLiteral("txtSeats"), QStringLiteral("txtAirSegStatus"),
        QStringLiteral("DtpAirSegDate"), QStringLiteral("txtDepCity"), QStringLiteral("txtArrCity"),
        QStringLiteral("chkOpening"), QStringLiteral("txtDepTime"), QStringLiteral("txtArrTime"),
        QStringLiteral("txtPNRNo"), QStringLiteral("txtFareBasis"), QStringLiteral("txtDepTerm"),
        QStringLiteral("txtChkIn"), QStringLiteral("txtBookedVia"), QStringLiteral("DtpArrDate"),
        QStringLiteral("txts"), QStringLiteral("txtArrTerm"), QStringLiteral("txtFltTime"),
        QStringLiteral("txtBaggAllow"), QStringLiteral("txtMealInfo"),
        QStringLiteral("txtSeatInfo"), QStringLiteral("txtSlno")};
    return open;
}

void FolderWindow::setStatus(int index) {
    status_ = index;
    // Runs for the same index too: a folder loaded over one of the same status is locked again.
    cmbStatus_Click();
}

// Locks by numeric range, both ends included, so the enum values from Invoiced to PartialRefund
// must stay contiguous; runSave tests the same range to choose the restricted save. A narrower
// list in onlyOpenInputs_ ends with each status change, while reopenedInputs_ is left as it is.
void FolderWindow::cmbStatus_Click() {
    onlyOpenInputs_.clear();
    inputsLocked_ =
        status_ >= int(FolderStatus::Invoiced) && status_ <= int(FolderStatus::PartialRefund);
    emit stateChanged();
}

// The tests go from strongest to weakest. The two check boxes obey their own flags first, then a
// non-empty onlyOpenInputs_ decides alone, and the status lock with its exceptions comes last. On
// a locked folder with no such list txtPO is open, while txtPartyCode is closed unless it is in
// reopenedInputs_.
bool FolderWindow::isInputEnabled(const QString &control) const {
    if (control == QLatin1String("chkBSP") && !chkBSPEnabled)
        return false;
    if (control == QLatin1String("chkComOnly(0)") && !chkComOnlyEnabled)
        return false;
    if (!onlyOpenInputs_.isEmpty())
        return onlyOpenInputs_.contains(control);
    return !inputsLocked_ || inputsOpenWhenLocked().contains(control) ||
           reopenedInputs_.contains(control);
}

// True for full and partial refunds alike. Code that must tell them apart asks partialRefundMode
// or looks at txtReCan itself.
bool FolderWindow::refundMode() const {
    return txtReCan == QLatin1String("R") || txtReCan == QLatin1String("PR");
}

// Needs the status label as well as the code. SetFolderForm switches the label off, so a load
// straight after it brings the hotels in again even though txtReCan still reads "PR".
bool FolderWindow::partialRefundMode() const {
    return txtReCan == QLatin1String("PR") && lblStatusVisible;
}

// ---- Tabs ----

void FolderWindow::setChkItinerary(int index, bool ticked) {
    if (index < 0 || index >= int(itinerary_.size()))
        return;
    itinerary_[std::size_t(index)] = ticked;
    ChkItinerary_Click(index);
}

// The first check box governs two tabs, segments and tickets, which shifts the others by one: box
// 2 (ShowCar) opens tab 3, the tab fillGrids marks for cars. Each change also moves the selection
// to the first open tab, so a load ends with its own selection call.
void FolderWindow::ChkItinerary_Click(int index) {
    const bool ticked = itinerary_.at(std::size_t(index));
    if (index == 0) {
        itineraryTabs_[0] = ticked;
        itineraryTabs_[1] = ticked;
    } else {
        itineraryTabs_[std::size_t(index) + 1] = ticked;
    }
    SelectFirstVisibleItinerary();
    emit stateChanged();
}

bool FolderWindow::itineraryVisible() const {
    return std::find(itineraryTabs_.begin(), itineraryTabs_.end(), true) != itineraryTabs_.end();
}

// With no tab open nothing is selected anew; the previous index stays and no signal is sent.
void FolderWindow::SelectFirstVisibleItinerary() {
    for (int tab = 0; tab < int(itineraryTabs_.size()); ++tab) {
        if (itineraryTabs_[std::size_t(tab)]) {
            selectTab(FolderTabs::SSItinerary, tab);
            return;
        }
    }
}

void FolderWindow::selectTab(FolderTabs tabs, int tab) {
    selected_[std::size_t(tabs)] = tab;
    emit stateChanged();
}

bool FolderWindow::tabMarked(FolderTabs tabs, int tab) const {
    // One integer holds strip and tab: strip 2, tab 1 becomes 201. This stays unique while a strip
    // has fewer than 100 tabs. A tab that was not marked reads as false.
    return markers_.value(int(tabs) * 100 + tab, false);
}

void FolderWindow::markTab(FolderTabs tabs, int tab, bool marked) {
    markers_.insert(int(tabs) * 100 + tab, marked);
}

// ---- Clearing ----

void FolderWindow::ClearGrid() {
    markers_.clear();
    for (int i = 0; i < int(itinerary_.size()); ++i) {
        // Writing the tick alone would leave the tab open, so the click handler is run by hand for
        // each box to close its tabs.
        itinerary_[std::size_t(i)] = false;
        ChkItinerary_Click(i);
    }
    for (int g = 0; g < kFolderGridCount; ++g) {
        const FolderGridSpec &spec = folderGrid(FolderGrid(g));
        core::STDGRID &target = grid(FolderGrid(g));
        target.Clear();
        // Headings name the first columns only; the grid keeps its full width.
        target.cells().setFormatString(QString::fromLatin1(spec.formatString));
        target.cells().setCols(spec.cols);
    }
    emit stateChanged();
}

// Turns the window into a blank folder that counts as not stored. Refund mode itself is not
// touched, so a refund copy remains one across the reset. Anything that must survive, such as the
// folder number in afterSave, has to be read before this call.
void FolderWindow::SetFolderForm() {
    for (auto it = boxes_.begin(); it != boxes_.end(); ++it) {
        if (!it->isEmpty()) {
            // Cleared in place and not through setBox, so the views hear of it but boxEdited does
            // not run and cannot fill one box again from another that is half cleared.
            it->clear();
            emit boxChanged(it.key());
        }
    }
    // The number the next save would draw; the save draws it for good.
    try {
        const qint64 next =
            core::PeekNextNumber(context_.company, context_.year, QStringLiteral("FOLDERNO"));
        setBox(QStringLiteral("txtFolder"), next > 0 ? QString::number(next) : QString());
        folderTabCaption_ = next > 0 ? QStringLiteral("No:") + QString::number(next) : QString();
    } catch (const platform::UserError &) {
        // A failing number lookup must not keep the form from opening, so the number just stays
        // blank.
        setBox(QStringLiteral("txtFolder"), {});
    }
    try {
        // Proposes the current user as the one who booked. If the lookup fails the box stays empty
        // as cleared above, and the form opens all the same.
        setBox(QStringLiteral("txtBookedBy(0)"),
               platform::toText(context_.system.scalar(
                   QStringLiteral("SELECT UNAME FROM USERS WHERE UID = ?"), {context_.userId})));
    } catch (const platform::UserError &) {
    }
    // Goes through setStatus so that the lock of the previous folder is lifted along with its
    // status.
    setStatus(int(FolderStatus::Open));
    iKeyPress = 0;
    selectTab(FolderTabs::SSFolder, 0);
    SelectFirstVisibleItinerary();
    setBox(QStringLiteral("DtpDate"), platform::dates::toDisplay(context_.workingDate));
    mCancelFol = false;
    // Together with the zero stamp this makes the next save treat the contents as a new folder,
    // until fillHeader finds a stored one.
    mStoredFolder = false;
    savedStamp_ = 0;
    mInvoicedLine = 0;
    // A refund copy keeps its source while it is saved and reloaded; any other folder has none.
    if (!refundMode())
        temp.clear();
    lblStatusVisible = false;
    ClearGrid();
    dropPricingReferences();
    // Comes after the box writes above, so a pricing rebuild still waiting is not carried into the
    // empty grid.
    pricingPending_ = false;
    selectTab(FolderTabs::SSTab1, 0);
    selectTab(FolderTabs::sstBuy, 0);
    ClassFol.clear();
    mPackagedBefore = false;
    Quotesonly = 0;
    TicketDelivered = 0;
    Optdate = kNoOptionDate;
    MCID.clear();
    // Uploads applied to an abandoned folder are not this folder's to remove.
    FolderUploadedFiles.clear();
    try {
        // Without a row in File the setting is not asked for and the visibility keeps its present
        // value. An error here also skips the default message text, but the form is still ready
        // for use.
        if (context_.company.row(QStringLiteral("SELECT 1 FROM File")))
            businessAreaVisible =
                core::GetFileSetting(context_.company, QStringLiteral("ShowBAREA")).trimmed() ==
                QLatin1String("1");
        DefaultCannedMessage();
    } catch (const platform::UserError &) {
    }
    emit stateChanged();
}

// ---- Load ----

void FolderWindow::fnSelectFolderDetails(const QString &FolderNo) {
    // Fills on top of what the window holds: tab marks, ticks and the segment store are reset
    // here, boxes and grids are not. An unknown number is not an error; history and totals are
    // still filled, with no record to draw on.
    dropPricingReferences();
    markers_.clear();
    for (int i = 0; i < int(itinerary_.size()); ++i) {
        itinerary_[std::size_t(i)] = false;
        ChkItinerary_Click(i);
    }
    // The store follows the grid from row 1; what it held belonged to another folder.
    ClassFol.clear();
    const auto record = loadFolder(context_.company, FolderNo);
    if (record) {
        fillHeader(*record);
        fillGrids(*record);
    } else if (!refundMode()) {
        // A number without a folder leaves nothing stored to rewrite or delete.
        mStoredFolder = false;
        mCancelFol = false;
    }
    fillHistory(FolderNo);
    // Has to follow fillGrids, since the sums are taken from the pricing grid and not from the
    // record.
    fillTotals(FolderNo, record ? &*record : nullptr);
    // The loaded lines stand as stored, whatever a header change asked for on the way.
    pricingPending_ = false;
    SelectFirstVisibleItinerary();
    // Taken after all the filling, so it holds the contents as loaded, including the defaults and
    // formatting the load applied itself.
    loadedContents_ = contentsSnapshot();
    emit stateChanged();
}

void FolderWindow::fillHeader(const FolderRecord &record) {
    const auto header = [&](const char *name) {
        return record.headerText(QString::fromLatin1(name));
    };
    // A refund copy is not the folder it is filled from. Its stored mark and stamp stay as
    // SetFolderForm left them, so the source is not taken for the folder to rewrite.
    if (!refundMode()) {
        mStoredFolder = true;
        mCancelFol = true;
        savedStamp_ = record.savedStamp;
    }
    setBox(QStringLiteral("txtFolder"), record.folderNo);
    folderTabCaption_ = QStringLiteral("No:") + record.folderNo;
    setStatus(record.status);
    // In this order: a code's change fills name and address, a booked-by user's fills branch and
    // profit centre, an arrival point's the destination; the stored values come after each.
    for (const char *columnName : {"CUSTOMERNAME", "PRTYCODE", "BOOKEDBY", "BRID", "BAID",
                                   "ARRIVALPT", "DESTINAION", "FOLDERDATE", "NOOFPASS", "NOTES",
                                   "NOTESTOPRINT", "UPLOADRCL", "UPLOADDTE", "PONO", "CCNO"}) {
        const QString name = QString::fromLatin1(columnName);
        // Searched once per name so that the order of the names above applies, and not the order
        // of the pairs in headerBoxes.
        for (const auto &[column, boxName] : headerBoxes()) {
            if (column == name)
                setBox(boxName, record.headerText(name));
        }
    }
    MCID = header("MCID");
    if (!box(QStringLiteral("txtNotes")).isEmpty() ||
        !box(QStringLiteral("txtNotesPrint")).isEmpty())
        markTab(FolderTabs::SSTab1, 2);
    bool anyShow = false;
    for (int i = 0; i < kShowColumns.size(); ++i) {
        const QString value = record.headerText(kShowColumns.at(i));
        // Any stored text counts, even "0". A folder with "0" in all nine columns shows no
        // itinerary tab, while one with all nine empty falls into the case below and shows them
        // all.
        anyShow = anyShow || !value.isEmpty();
        const bool ticked = core::leadingAmount(value).units() != 0;
        if (ticked != itinerary_.at(std::size_t(i)))
            setChkItinerary(i, ticked);
    }
    Quotesonly = int(core::leadingWhole(header("Quotesonly")));
    TicketDelivered = int(core::leadingWhole(header("TicketDelivered")));
    Receipt = header("Receipt");
    // Empty or unreadable text becomes kNoOptionDate, so Optdate holds a valid date after a load.
    const QDate option = platform::dates::parseDisplay(header("Optdate"));
    Optdate = option.isValid() ? option : kNoOptionDate;
    // A folder stored before the switches existed shows every itinerary tab.
    if (!anyShow) {
        for (int i = 0; i < kShowColumns.size(); ++i)
            setChkItinerary(i, true);
    }
}

// Fills each grid in the same steps: mapped columns first, then formatting and defaults over them,
// then the marks copied from the matching priced line. The index of priced lines points into the
// record, which therefore has to stay unchanged until this returns.
void FolderWindow::fillGrids(const FolderRecord &record) {
    const auto &priced = record.table(T::FolderPriceDetails);
    const PricedLines pricedLines(priced);
    const auto markService = [&](int itineraryTab) {
        markTab(FolderTabs::SSFolder, 1);
        markTab(FolderTabs::sstBuy, 1);
        markTab(FolderTabs::SSItinerary, itineraryTab);
    };
    // Payable and invoiced mark of the priced line that bought a row.
    const auto match = [&](core::STDGRID &grid, int row, qint64 product, const QString &amount,
                           int payableCol, int invoicedCol) {
        // Reads the serial number from the row's last column, so the row must be written, with its
        // "0" default, before match is called. A row that finds no line keeps the cells it has.
        const RowValues *line = pricedLines.find(product, grid.Grd(row, grid.Cols() - 1), amount);
        if (!line)
            return;
        // A negative column means the grid has no cell for the priced payable, as with tours.
        if (payableCol >= 0)
            grid.setGrd(row, payableCol, column(*line, "PAYABLEAMT"));
        // An empty mark is shown as one blank, the same form the pricing grid uses below for a
        // line without a mark.
        grid.setGrd(row, invoicedCol, orDefault(column(*line, "INVOICED"), QStringLiteral(" ")));
    };

    // Passengers.
    {
        const auto &rows = record.table(T::PassengerMaster);
        if (!rows.empty()) {
            markTab(FolderTabs::SSFolder, 1);
            markTab(FolderTabs::sstBuy, 0);
        }
        RowFiller fill(GrdPass);
        for (const RowValues &values : rows) {
            writeMapped(GrdPass, fill.row(), T::PassengerMaster, values);
            fill.next();
        }
        for (int c = passCol::Air; c <= passCol::Transfers; ++c)
            GrdPass.cells().setAlignment(c, Qt::AlignCenter);
    }
    // Segments.
    if (ClassFol.fnFillCollection(record.table(T::AirSegDetails), GrdAirSeg)) {
        markTab(FolderTabs::SSFolder, 1);
        markTab(FolderTabs::SSItinerary, 0);
    }
    // Tickets.
    {
        const auto &rows = record.table(T::AirTicketDetails);
        if (!rows.empty())
            markService(1);
        RowFiller fill(GrdAirTickets);
        for (const RowValues &values : rows) {
            const int r = fill.row();
            // Comes first because the lines below overwrite some of the mapped cells with two
            // decimals or a default; in the other order the raw values would win.
            writeMapped(GrdAirTickets, r, T::AirTicketDetails, values);
            GrdAirTickets.setGrd(r, ticketCol::Payable, twoDecimals(column(values, "PAYABLE")));
            GrdAirTickets.setGrd(r, ticketCol::Slno, orDefault(column(values, "SLNO"), "0"));
            // Tickets are product 1. One with SLNO 0 and a PAYABLE of 320.00 takes the first line
            // of product 1 whose BUYAMT is 320.00, and shows that line's PAYABLEAMT beside its
            // own.
            match(GrdAirTickets, r, 1, column(values, "PAYABLE"), ticketCol::PricedPayable,
                  ticketCol::PricedInvoiced);
            const QString file = column(values, "FNAME").trimmed();
            if (!file.isEmpty())
                vsULFilename = file;
            // The last ticket that names a system wins. folderRecord later prefers this text over
            // the upload box when it determines the reservation system of an upload.
            const QString gds = column(values, "GDS").trimmed();
            if (!gds.isEmpty())
                vsULGDS = gds;
            const QString commissionOnly = orDefault(column(values, "COMONLY"), "N");
            GrdAirTickets.setGrd(r, ticketCol::CommissionOnly, commissionOnly);
            chkComOnlyEnabled = commissionOnly == QLatin1String("C");
            GrdAirTickets.setGrd(r, ticketCol::ValidatingCode,
                                 orDefault(column(values, "VairlineAIRWAYSCODE"), "0"));
            GrdAirTickets.setGrd(r, ticketCol::Grnino, orDefault(column(values, "GRNINO"), "0"));
            fill.next();
        }
    }
    // Hotel items and their nights; a partial refund leaves the hotels out.
    if (!partialRefundMode()) {
        const auto &rows = record.table(T::HotelDetails);
        if (!rows.empty())
            markService(2);
        RowFiller fill(GrdHotel);
        for (const RowValues &values : rows) {
            const int r = fill.row();
            writeMapped(GrdHotel, r, T::HotelDetails, values);
            GrdHotel.setGrd(r, hotelCol::Payable, twoDecimals(column(values, "PAYABLE")));
            GrdHotel.setGrd(r, hotelCol::CommOn,
                            orDefault(column(values, "CommOn"), QStringLiteral("Purchase")));
            GrdHotel.setGrd(r, hotelCol::AmountHc, orDefault(column(values, "AMTHC"), "0"));
            GrdHotel.setGrd(r, hotelCol::Slno, orDefault(column(values, "SLNO"), "0"));
            // Hotels are product 2 and are matched by serial or buy amount just as tickets are.
            match(GrdHotel, r, 2, column(values, "PAYABLE"), hotelCol::PricedPayable,
                  hotelCol::PricedInvoiced);
            fill.next();
        }
        // The copy of a refund takes the number the next save draws.
        QString copyNumber;
        if (refundMode()) {
            // Peeks without drawing, so loading a copy uses up no number.
            const qint64 next =
                core::PeekNextNumber(context_.company, context_.year, QStringLiteral("FOLDERNO"));
            if (next > 0)
                copyNumber = QString::number(next);
        }
        int r = 1;
        for (const RowValues &night : record.table(T::HOTELTRANS)) {
            flxHotelZoom.AddOptional(r);
            writeMapped(flxHotelZoom, r, T::HOTELTRANS, night);
            // Each night carries the folder number in a cell of its own, and writeMapped has just
            // put the source's there. The copy's number has to replace it, or the nights would go
            // on pointing at the source folder.
            if (!copyNumber.isEmpty())
                flxHotelZoom.setGrd(r, zoomCol::FolderNo, copyNumber);
            flxHotelZoom.setGrd(r, zoomCol::Kind, QStringLiteral("Hotel"));
            ++r;
            flxHotelZoom.AddOptional(flxHotelZoom.Rows());
        }
    }
    // The other services: car, insurance, others, tours, rail, cruises, transfers.
    struct Service {
        FolderTable table;
        core::STDGRID *grid;
        int itineraryTab;
        // Cells rewritten with two decimals after the mapped values are in; an empty cell stays
        // empty.
        std::vector<int> amountColumns;
        // Grid column and the text it gets when the stored value is empty.
        std::vector<std::pair<int, QString>> defaults;
    };
    const QString purchase = QStringLiteral("Purchase");
    // The tab numbers agree with ChkItinerary_Click, where a check box opens the tab one above its
    // index: ShowHotel is box 1 and tab 2, ShowTransfers box 8 and tab 9. A service moved here has
    // to move there too.
    const std::vector<Service> services = {
        {T::CarDetails,
         &GrdCar,
         3,
         {carCol::Payable},
         {{carCol::AmountLc, "0"}, {carCol::AmountHc, "0"}, {carCol::CommOn, purchase}}},
        {T::InsuranceDetails, &GrdInsurance, 7, {insuranceCol::Gross, insuranceCol::Payable}, {}},
        {T::OthersDetails, &GrdOthers, 8, {othersCol::Amount}, {}},
        {T::TourDetails,
         &GrdTour,
         4,
         {tourCol::Payable},
         {{tourCol::AmountLc, "0"}, {tourCol::AmountHc, "0"}, {tourCol::CommOn, purchase}}},
        {T::RailDetails,
         &GrdRail,
         5,
         {railCol::DepTime, railCol::ArrTime, railCol::Amount},
         {{railCol::AmountLc, "0"}, {railCol::AmountHc, "0"}, {railCol::CommOn, purchase}}},
        {T::CruiseDetails,
         &GrdCruise,
         6,
         {cruiseCol::DepTime, cruiseCol::ArrTime, cruiseCol::Amount},
         {}},
        {T::TransfersDetails, &GrdTransfers, 9, {transferCol::DepTime, transferCol::Payable}, {}},
    };
    for (const Service &service : services) {
        const auto &rows = record.table(service.table);
        if (!rows.empty())
            markService(service.itineraryTab);
        core::STDGRID &g = *service.grid;
        RowFiller fill(g);
        for (const RowValues &values : rows) {
            const int r = fill.row();
            writeMapped(g, r, service.table, values);
            // Reads back the cell just mapped. The times listed as amount columns go through this
            // as well, so 9.3 is shown as 9.30.
            for (int c : service.amountColumns)
                g.setGrd(r, c, twoDecimals(g.Grd(r, c)));
            for (const auto &[c, fallback] : service.defaults)
                g.setGrd(r, c, orDefault(g.Grd(r, c), fallback));
            // The last column is the serial number. The "0" makes the lookup below go by amount,
            // so it has to be in place before match runs.
            g.setGrd(r, g.Cols() - 1, orDefault(g.Grd(r, g.Cols() - 1), "0"));
            // The product number is fixed for cars (3), insurance (4) and tours (6), while a row
            // of the other services names its product in CODE. Rail, cruises and transfers take no
            // marks from the priced lines.
            switch (service.table) {
            case T::CarDetails:
                match(g, r, 3, column(values, "PAYABLE"), carCol::PricedPayable,
                      carCol::PricedInvoiced);
                break;
            case T::InsuranceDetails:
                match(g, r, 4, column(values, "PAYABLE"), insuranceCol::PricedPayable,
                      insuranceCol::PricedInvoiced);
                break;
            case T::OthersDetails:
                match(g, r, core::leadingWhole(column(values, "CODE")), column(values, "AMOUNT"),
                      othersCol::PricedPayable, othersCol::PricedInvoiced);
                break;
            case T::TourDetails:
                match(g, r, 6, column(values, "PAYABLE"), -1, tourCol::PricedInvoiced);
                break;
            default:
                break;
            }
            fill.next();
        }
    }
    // Priced lines.
    {
        RowFiller fill(GrdPricing);
        bool any = false;
        for (const RowValues &line : priced) {
            const QString type = column(line, "TYPE");
            // Hotel lines are left out of a partial refund along with the hotel grid above. They
            // are skipped before any flag is set, so an invoiced hotel line does not raise
            // mInvoicedLine here.
            if (partialRefundMode() && type == QLatin1String("Hotel"))
                continue;
            any = true;
            const int r = fill.row();
            writeMapped(GrdPricing, r, T::FolderPriceDetails, line);
            // Zero and negative amounts are shown as an empty cell, which SelectTotlalPrice then
            // adds as nothing.
            const auto positive = [&](const char *name) {
                const QString value = column(line, name);
                return core::leadingAmount(value) > Money() ? twoDecimals(value) : QString();
            };
            GrdPricing.setGrd(r, priceCol::NetFare, positive("TICKETAMT"));
            GrdPricing.setGrd(r, priceCol::Tax, positive("OTHERTAX"));
            GrdPricing.setGrd(r, priceCol::Buy, positive("BUYAMT"));
            const QString commission = column(line, "COMMAMT");
            // Unlike the other amounts a negative commission stays visible: -15.00 is shown here,
            // where a buy amount of -15.00 would be blank.
            GrdPricing.setGrd(r, priceCol::Comm,
                              core::leadingAmount(commission).isZero() ? QString()
                                                                       : twoDecimals(commission));
            GrdPricing.setGrd(r, priceCol::Sell, positive("SELLAMT"));
            const QString vat = column(line, "VAT");
            // Keeps the stored text as it is, without cutting it to two decimals; rounding happens
            // when the totals are added up.
            GrdPricing.setGrd(r, priceCol::VAT,
                              core::leadingAmount(vat) > Money() ? vat : QString());
            GrdPricing.setGrd(r, priceCol::Payable, positive("PAYABLEAMT"));
            GrdPricing.setGrd(r, priceCol::TicketAmount, positive("TICKETAMT"));
            GrdPricing.setGrd(r, priceCol::ArrivalPoint, column(line, "ARRIVALPT"));
            GrdPricing.setGrd(r, priceCol::Slno, orDefault(column(line, "SLNO"), "0"));

            const QString invoiced = column(line, "INVOICED");
            const bool isInvoiced = invoiced == priceLineState::Invoiced;
            // In a refund copy the source's invoiced lines are opened again with a blank mark,
            // while other marks stay as stored. Elsewhere an empty mark becomes the blank.
            if (refundMode())
                GrdPricing.setGrd(r, priceCol::Invoiced,
                                  isInvoiced ? QStringLiteral(" ") : invoiced);
            else
                GrdPricing.setGrd(r, priceCol::Invoiced, orDefault(invoiced, " "));
            // Goes by the stored mark and not by the cell, so it is set for a refund copy too,
            // although the cell was just blanked.
            if (isInvoiced)
                mInvoicedLine = 1;
            // Once a line with PRP "Y" is found the flag holds for the rest of the lines.
            // Cancelled ("C") and fully refunded ("R") folders do not look at all; a partial
            // refund does.
            if (lblReCan != QLatin1String("C") && txtReCan != QLatin1String("R") &&
                !mPackagedBefore)
                mPackagedBefore = column(line, "PRP") == QLatin1String("Y");
            const QString buyTax = column(line, "BUYTAXNO");
            // The stored number wins. An invoiced line without one takes the TaxNo already in its
            // row, which is why writeMapped must have run, and any other line gets "1".
            GrdPricing.setGrd(r, priceCol::BuyTaxNo,
                              !buyTax.isEmpty() ? buyTax
                              : isInvoiced      ? GrdPricing.Grd(r, priceCol::TaxNo)
                                                : QStringLiteral("1"));
            fill.next();
        }
        if (any)
            markTab(FolderTabs::SSFolder, 2);
    }
}

void FolderWindow::fillHistory(const QString &folderNo) {
    const auto messages = context_.company.rows(
        QStringLiteral("SELECT * FROM Message WHERE FOLDERNO = ? ORDER BY ACTIONDATE, ACTIONTIME"),
        {folderNo});
    if (!messages.empty())
        markTab(FolderTabs::SSTab1, 1);
    // Users and actions are looked up once per id, since a long history tends to repeat the same
    // few. The two names come from different databases, users from the system one and actions from
    // the company one.
    QHash<qint64, QString> users;
    // An empty optional remembers that the action id has no row, so the query is not repeated and
    // the action cell is left unwritten.
    QHash<qint64, std::optional<QString>> actions;
    RowFiller fill(GrdHistory);
    int number = 0;
    for (const platform::Row &m : messages) {
        const int r = fill.row();
        const qint64 userId = m.integer(QStringLiteral("USERID"));
        if (!users.contains(userId))
            users.insert(userId,
                         platform::toText(context_.system.scalar(
                             QStringLiteral("SELECT UNAME FROM USERS WHERE UID = ?"), {userId})));
        const qint64 actionId = m.integer(QStringLiteral("ACTIONID"));
        if (!actions.contains(actionId)) {
            const QVariant description = context_.company.scalar(
                QStringLiteral("SELECT DESCRIPTION FROM ACTION WHERE ID = ?"), {actionId});
            actions.insert(actionId, description.isValid()
                                         ? std::optional<QString>(platform::toText(description))
                                         : std::nullopt);
        }
        // A running number from 1 in date and time order, separate from the message's own id,
        // which goes into the Id column.
        GrdHistory.setGrd(r, historyCol::SlNo, QString::number(++number));
        GrdHistory.setGrd(r, historyCol::User, users.value(userId));
        GrdHistory.setGrd(r, historyCol::Date,
                          platform::dates::toDisplay(m.date(QStringLiteral("ACTIONDATE"))));
        // Keeps hours and minutes: "14:05:33" becomes "14:05".
        GrdHistory.setGrd(r, historyCol::Time, m.text(QStringLiteral("ACTIONTIME")).left(5));
        if (const auto &description = actions.value(actionId))
            GrdHistory.setGrd(r, historyCol::Action, *description);
        GrdHistory.setGrd(r, historyCol::Details, m.text(QStringLiteral("DETAILS")));
        const QDate alert = m.date(QStringLiteral("ALERTDATE"));
        // A date in 1900 means no alert was set, so it is shown as empty, like an invalid one.
        GrdHistory.setGrd(r, historyCol::AlertDate,
                          alert.isValid() && alert.year() != 1900
                              ? platform::dates::toDisplay(alert)
                              : QString());
        GrdHistory.setGrd(r, historyCol::AlertTime, m.text(QStringLiteral("ALERTTIME")));
        GrdHistory.setGrd(r, historyCol::Status, m.text(QStringLiteral("STATUS")));
        GrdHistory.setGrd(r, historyCol::Assigned, m.text(QStringLiteral("ASSIGNED")));
        GrdHistory.setGrd(r, historyCol::ActionId, QString::number(actionId));
        GrdHistory.setGrd(r, historyCol::Id, QString::number(m.integer(QStringLiteral("ID"))));
        fill.next();
    }
}

// Empties all the boxes first, including those for which no sum follows, so nothing from an
// earlier folder remains.
void FolderWindow::SelectTotlalPrice() {
    for (const char *name :
         {"txtBuy", "txtComm", "txtSellAmt", "txtPkgSell", "txtTotalSellAmt", "txtTotPay",
          "txtGross", "txtVAT", "txtUBTax", "txtYQR", "txtOthCharge", "txtDiscount", "txtTVAT"})
        setBox(QString::fromLatin1(name), {});
    // Just the heading row: the boxes stay empty and do not show 0.00.
    if (GrdPricing.Rows() < 2)
        return;
    // Each box shows its running sum to the cent, as the boxes have always added up.
    Money buy, commission, sell, vat, payable;
    const auto add = [&](Money &sum, int col, int r) {
        // Rounds after each addition, which can differ from rounding once at the end. Three VAT
        // cells of 10.004 give 10.00, 20.00 and 30.00, while the plain sum of 30.012 would give
        // 30.01.
        sum = (sum + core::leadingAmount(GrdPricing.Grd(r, col))).rounded(2);
    };
    for (int r = 1; r < GrdPricing.Rows(); ++r) {
        add(buy, priceCol::Buy, r);
        add(commission, priceCol::Comm, r);
        add(sell, priceCol::Sell, r);
        add(vat, priceCol::VAT, r);
        add(payable, priceCol::Payable, r);
    }
    setBox(QStringLiteral("txtBuy"), buy.toString(2));
    setBox(QStringLiteral("txtComm"), commission.toString(2));
    for (const char *name : {"txtSellAmt", "txtTotalSellAmt", "txtGross"})
        setBox(QString::fromLatin1(name), sell.toString(2));
    for (const char *name : {"txtVAT", "txtTVAT"})
        setBox(QString::fromLatin1(name), vat.toString(2));
    setBox(QStringLiteral("txtTotPay"), payable.toString(2));
    setBox(QStringLiteral("txtPkgSell"), QStringLiteral("0.00"));
}

void FolderWindow::fillTotals(const QString &folderNo, const FolderRecord *record) {
    SelectTotlalPrice();
    // Once a folder has invoices, the amount to pay comes from them and replaces the sum of the
    // priced lines: net 500.00 with 80.00 returned gives 420.00. The count is needed because the
    // aggregate query yields a row even when no invoice matches.
    const auto invoices = context_.company.row(
        QStringLiteral("SELECT SUM(NETAMOUNT) AS NetAmt, SUM(RETURNAMT) AS RetAmt, COUNT(*) AS N "
                       "FROM Invoice WHERE FOLDERNO = ?"),
        {folderNo});
    if (invoices && invoices->integer(QStringLiteral("N")) > 0)
        setBox(QStringLiteral("txtTotPay"), (invoices->money(QStringLiteral("NetAmt")) -
                                             invoices->money(QStringLiteral("RetAmt")))
                                                .toString(2));
    const QString todayText = platform::dates::toDisplay(today());
    // Without a folder there is nothing paid or due, so just the two due dates are proposed as
    // today.
    if (!record) {
        setBox(QStringLiteral("dtpDepDue"), todayText);
        setBox(QStringLiteral("dtpBalDue"), todayText);
        return;
    }
    const auto header = [&](const char *name) {
        return record->headerText(QString::fromLatin1(name));
    };
    // Read back from the box, so it is the invoiced amount where there is one and otherwise the
    // pricing sum.
    const Money total = core::leadingAmount(box(QStringLiteral("txtTotPay")));
    const Money paid = core::leadingAmount(header("ALREADYPAID"));
    setBox(QStringLiteral("txtAlrPaid"), paid.toString(2));
    // With 420.00 to pay and 100.00 paid the balance is 320.00. The same figure goes into
    // txtBalDue below, worked out afresh on each load and not taken from the record.
    setBox(QStringLiteral("txtbal"), (total - paid).toString(2));
    setBox(QStringLiteral("dtpDepDue"), orDefault(header("DEPDUEDATE"), todayText));
    setBox(QStringLiteral("txtDepDue"), core::leadingAmount(header("DEPAMT")).toString(2));
    setBox(QStringLiteral("dtpBalDue"), orDefault(header("BALDUEDATE"), todayText));
    setBox(QStringLiteral("txtBalDue"), (total - paid).toString(2));
}

// ---- Save ----

FolderRecord FolderWindow::folderRecord() const {
    // The reverse of the load: builds a complete record from the boxes and grids as they stand and
    // changes nothing in the window. A pending pricing rebuild has to be done before, or the
    // record carries the old lines.
    FolderRecord record;
    record.folderNo = box(QStringLiteral("txtFolder"));
    record.stored = mStoredFolder;
    // The stamp read at load time goes back with the record; it is zero for a folder that was not
    // loaded as stored.
    record.savedStamp = savedStamp_;
    record.status = status_;
    record.refundMode = txtReCan;
    record.sourceFolder = temp;
    record.totalSell = box(QStringLiteral("txtTotalSellAmt"));
    for (const auto &[columnName, boxName] : headerBoxes())
        record.header.set(columnName, box(boxName));
    // Writes "0" as well as "1", so the columns are not left empty and the record does not look
    // like a folder from before the switches, for which fillHeader opens each tab.
    for (int i = 0; i < kShowColumns.size(); ++i)
        record.header.set(kShowColumns.at(i), itinerary_.at(std::size_t(i)) ? QStringLiteral("1")
                                                                            : QStringLiteral("0"));
    record.header.set(QStringLiteral("Quotesonly"), QString::number(Quotesonly));
    record.header.set(QStringLiteral("TicketDelivered"), QString::number(TicketDelivered));
    record.header.set(QStringLiteral("Optdate"),
                      Optdate.isValid() ? platform::dates::toDisplay(Optdate) : QString());
    record.header.set(QStringLiteral("MCID"), MCID);
    for (FolderTable table : kFolderTables) {
        // The header has no grid to read; its values were taken from the boxes above.
        if (table == T::FolderMaster)
            continue;
        const core::STDGRID &g = grid(gridOf(table));
        auto &rows = record.table(table);
        // Rows are passed on as they are, blank ones included; no filtering happens here.
        for (int r = 1; r < g.Rows(); ++r) {
            RowValues row;
            for (const FolderColumn &c : folderTable(table).columns) {
                if (c.gridColumn >= 0)
                    row.set(QString::fromLatin1(c.name), g.Grd(r, c.gridColumn));
            }
            rows.push_back(row);
        }
    }
    const QString uploadNo = box(QStringLiteral("txtUploadNo")).trimmed();
    if (!uploadNo.isEmpty()) {
        const QString systemText = orDefault(vsULGDS, box(QStringLiteral("txtUploadGDS")));
        // An upload is attached when a number is given and its system is recognised. With an
        // unknown system text the record goes out without one.
        if (const auto system = import::reservationSystemFromText(systemText))
            record.upload = StagedUpload{core::leadingWhole(uploadNo), *system};
    }
    record.uploadedFiles = FolderUploadedFiles;
    return record;
}

QDate FolderWindow::today() const {
    return context_.today ? context_.today() : QDate::currentDate();
}

// A hook decides alone and no message is shown for it here. Without one the stored rights are
// asked, and a refusal is shown before returning, so a caller can simply stop on false.
bool FolderWindow::checkRight(const QString &moduleId) const {
    if (context_.checkRight)
        return context_.checkRight(moduleId);
    if (core::evaluateUserRights(context_.system, context_.userId, moduleId).allowed)
        return true;
    platform::Messages::show(QStringLiteral("Permission Denied!"), core::programTitle(),
                             platform::Buttons::Ok, platform::Icon::Exclamation);
    return false;
}

void FolderWindow::showMessage(qint64 id, bool warning, const QString &p1,
                               const QString &p2) const {
    platform::Messages::show(core::messageText(context_.system, id, context_.languageId, p1, p2),
                             core::programTitle(), platform::Buttons::Ok,
                             warning ? platform::Icon::Exclamation : platform::Icon::Information);
}

// Runs the full save without the checks of checkFolder, which runSave makes beforehand. Failures
// are shown here and returned as false, so the caller must not show them again.
bool FolderWindow::fnSaveFolderDetails() {
    FolderSaveContext save;
    save.year = context_.year;
    save.userId = context_.userId;
    save.workingDate = context_.workingDate;
    save.today = today();
    save.timeText = context_.timeNow ? context_.timeNow()
                                     : QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    save.ticketRegister = context_.ticketRegister;
    save.system = context_.system;
    save.languageId = context_.languageId;
    try {
        // Stands inside the try so that a rebuild that fails is reported like a failed save, with
        // nothing passed to saveFolder.
        if (pricingPending_)
            rebuildNow();
        const QString number = saveFolder(context_.company, folderRecord(), save, SaveKind::Full);
        // The number comes from the save, because the one in the box may have been a mere peek at
        // the series.
        setBox(QStringLiteral("txtFolder"), number);
        // Emptied after success only; when the save throws, the list stays for the next attempt.
        FolderUploadedFiles.clear();
        return true;
    } catch (const platform::UserError &e) {
        // A refusal speaks for itself; a database error comes with its code.
        const auto *error = dynamic_cast<const platform::DbError *>(&e);
        platform::Messages::show(
            error ? QStringLiteral("Error: %1\n\n%2").arg(error->code(), e.message()) : e.message(),
            core::programTitle());
        return false;
    }
}

void FolderWindow::afterSave(qint64 messageId) {
    // Must be read before SetFolderForm, which empties this box and puts the next free number in
    // it.
    rememberedFolder_ = box(QStringLiteral("txtFolder"));
    SetFolderForm();
    // Reloads from the database, so the window shows what was stored, with the new stamp, and not
    // what was typed.
    fnSelectFolderDetails(rememberedFolder_);
    if (messageId != 0)
        showMessage(messageId);
    core::rt().vbRefreshTravelList = true;
    selectTab(FolderTabs::SSFolder, 0);
    SelectFirstVisibleItinerary();
    // Set as the last step. runSave resets it at the start, so a save that stops on the way leaves
    // it false.
    vbAutoSuccess = true;
}

// Index 7 is the save; the other indexes go to documentCommand and are not held back by the busy
// flag.
void FolderWindow::cmdDocuments_Click(int Index) {
    if (Index != 7) {
        documentCommand(Index);
        return;
    }
    // The save can show message boxes, which keep handling events, so another click could arrive
    // in the middle of it. It is dropped and not queued.
    if (busy_)
        return;
    busy_ = true;
    emit busyChanged(true);
    try {
        // A rebuild or a restricted save may throw out of runSave. Catching it here lets the lines
        // below release the busy flag, without which the save button would stay dead.
        runSave();
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle());
    }
    busy_ = false;
    emit busyChanged(false);
}

// Works in stages, each of which may end the save: close the pricing editor, check the right,
// rebuild pending pricing, then either the restricted save for a locked status or the checks
// followed by the full save. Both ways end in afterSave, the one place where success is noted.
void FolderWindow::runSave() {
    vbAutoSuccess = false;
    // The amount open in the pricing editor is the line's before the save, and its editor closes.
    if (pricingEditor_.visible || pricingEditor_.vatButtonVisible) {
        GrdPricing_LeaveCell();
        emit stateChanged();
    }
    // The right is asked for when changing a stored folder; a new folder goes on without it.
    if (mStoredFolder && !checkRight(QStringLiteral("01.12.01.11")))
        return;
    if (lblStatusVisible && vbShowMessage)
        showMessage(22);
    // Done before the branch, because the restricted save and checkFolder both read the pricing
    // grid through folderRecord.
    if (pricingPending_)
        rebuildNow();
    // The same range in which cmbStatus_Click locks the inputs. These folders skip checkFolder and
    // the booked-by check and are stored with the restricted kind.
    if (status_ >= int(FolderStatus::Invoiced) && status_ <= int(FolderStatus::PartialRefund)) {
        FolderSaveContext save;
        save.year = context_.year;
        save.userId = context_.userId;
        save.workingDate = context_.workingDate;
        save.today = today();
        save.timeText = context_.timeNow
                            ? context_.timeNow()
                            : QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
        save.system = context_.system;
        // Not wrapped in a try here: a failure leaves runSave before the form is reset, so the
        // user's entries remain on screen.
        saveFolder(context_.company, folderRecord(), save, SaveKind::Restricted);
        afterSave(vbFromInvoiceButton ? 0 : 23);
        return;
    }
    FolderSaveContext checks;
    checks.ticketRegister = context_.ticketRegister;
    checks.system = context_.system;
    checks.languageId = context_.languageId;
    // Checked before anything is written. A refusal leaves the window as it is, so the user can
    // correct the entry and save again.
    if (const auto refusal = checkFolder(context_.company, folderRecord(), checks)) {
        // The BSP date and register refusals are warnings; the others information.
        const bool warning =
            refusal->messageId == 31 || refusal->messageId == 32 || refusal->messageId == 33;
        platform::Messages::show(refusal->message, core::programTitle(), platform::Buttons::Ok,
                                 warning ? platform::Icon::Exclamation
                                         : platform::Icon::Information);
        // The focus request follows the message box, once the user has closed it.
        if (!refusal->focus.isEmpty())
            emit focusRequested(refusal->focus);
        return;
    }
    // An unknown booked-by user brings a warning and nothing more; the save goes on.
    if (vbShowMessage &&
        !FoundUser(context_.system, box(QStringLiteral("txtBookedBy(0)")).trimmed()))
        showMessage(34, true);
    // The reason has already been shown, and returning here keeps the entries on screen, since
    // afterSave would clear them.
    if (!fnSaveFolderDetails())
        return;
    // Zero keeps afterSave silent, for a save started from the invoice button or with messages
    // switched off.
    afterSave(!vbFromInvoiceButton && vbShowMessage ? 35 : 0);
}

} // namespace tarvik::travel::folder
