// The folder window's pricing: the rebuild of GrdPricing from the service grids, the serial
// numbers of the service rows, and the editing of the priced lines' amounts.
#include "platform/Rounding.h"
#include "travel/folder/FolderWindow.h"

#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "core/session/TextFormat.h"
#include "platform/Messages.h"
#include "travel/folder/PricingLines.h"
#include "travel/folder/SupplierCommission.h"

#include <QMetaObject>

namespace tarvik::travel::folder {

using platform::Money;
namespace pc = priceCol;

namespace {

// The editor opens over these columns alone. VAT is left out because it is set through its own
// button and the tax lookup.
bool isAmountCell(int col) {
    return col == pc::Tax || col == pc::Other || col == pc::Comm || col == pc::Sell;
}

} // namespace

// ---- The rebuild ----

PricingReferences &FolderWindow::pricingReferences() {
    const QString folderNo = box(QStringLiteral("txtFolder"));
    // The references are kept for one folder number. When txtFolder holds another number they are
    // replaced, which destroys the old object, so a caller must not hold on to the returned
    // reference while the folder changes.
    if (!pricingReferences_ || pricingReferences_->folderNo() != folderNo)
        pricingReferences_ = std::make_unique<PricingReferences>(context_.company, folderNo);
    return *pricingReferences_;
}

void FolderWindow::dropPricingReferences() {
    pricingReferences_.reset();
}

// Asks for a rebuild instead of doing it at once. Further calls before the queued one runs return
// early, so a burst of changes costs one rebuild.
void FolderWindow::SelectPricingDetails() {
    if (pricingPending_)
        return;
    pricingPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // If rebuildNow() has already run by the time this call is delivered, the flag is down
            // and there is nothing left to do.
            if (!pricingPending_)
                return;
            // Nothing may leave the event loop's turn: a failed read is shown, the grid stays
            // as far as it got.
            try {
                rebuildNow();
            } catch (const platform::UserError &e) {
                platform::Messages::show(e.message(), core::programTitle());
            }
        },
        Qt::QueuedConnection);
}

void FolderWindow::rebuildNow() {
    // Lowered before any work, so that a request made during the rebuild queues a new one, and an
    // exception further down can't leave the flag up and block all later requests.
    pricingPending_ = false;
    // The rows move: an open editor would stand over another line's cell. What it holds is in
    // its cell already (each keystroke writes it) and kept below with the shown prices.
    const bool editorOpen = pricingEditor_.visible || pricingEditor_.vatButtonVisible;
    pricingEditor_ = PricingEditor{};
    // What the grid shows, typed prices included, is kept for the lines whose keys stay.
    const KeptPrices shown = KeptPrices::ofGrid(GrdPricing.cells());
    // The texts go and the headings come back; the grid keeps its shape, so a view over it
    // keeps its columns.
    GrdPricing.cells().clearTexts();
    // The format string holds the headings separated by '|', and the position in the split list is
    // the column number. They go to row 0, so the lines begin at row 1.
    const QStringList headings =
        QString::fromLatin1(folderGrid(FolderGrid::GrdPricing).formatString)
            .split(QLatin1Char('|'));
    for (int c = 0; c < headings.size(); ++c)
        GrdPricing.setGrd(0, c, headings.at(c).trimmed());
    // The service rows get their numbers before priceFolderLines() reads the grids, so the lines
    // are built from the current numbering.
    GenSLNO();

    // The sources only point at the live grids and at the local copy of the shown prices, so they
    // must not outlive this call.
    PricingSources sources;
    sources.arrivalPoint = box(QStringLiteral("txtArrivalPt"));
    sources.pnr = GrdAirSeg.Grd(1, segCol::Pnr);
    sources.tickets = &GrdAirTickets.cells();
    sources.hotel = &GrdHotel.cells();
    sources.car = &GrdCar.cells();
    sources.tour = &GrdTour.cells();
    sources.rail = &GrdRail.cells();
    sources.cruise = &GrdCruise.cells();
    sources.insurance = &GrdInsurance.cells();
    sources.others = &GrdOthers.cells();
    sources.transfers = &GrdTransfers.cells();
    sources.passengerType = [this](const QString &pax) { return FindPTypeFromPassGrid(pax); };
    sources.shownPrices = &shown;
    const PricedFolder priced = priceFolderLines(sources, pricingReferences());

    // The grid grows one row at a time and never shrinks.
    int row = 1;
    // A grid of 5 rows has indexes 0 to 4, so a row is appended when the line index reaches 5. If
    // there are fewer lines than before, the rows left over stay blank, as their texts were
    // cleared above.
    for (const PricingLine &line : priced.lines) {
        if (GrdPricing.Rows() == row)
            GrdPricing.cells().appendRow();
        for (int c = 0; c < PricingLine::Columns; ++c)
            GrdPricing.setGrd(row, c, line[c]);
        ++row;
    }
    for (const QString &message : priced.airlineMessages)
        appendNotes(message, true);
    // The total is taken once all the lines are in the grid.
    SelectTotlalPrice();
    if (editorOpen)
        emit stateChanged();
}

void FolderWindow::GenSLNO() {
    for (FolderGrid which : kPricedGrids)
        numberServiceRows(grid(which).cells(), which);
}

// Splits the name at the slash, or at a space if it has none, and compares the parts with first
// and last name in that order: "A/B" finds the row with first name A and last name B. The
// comparison is exact, the first matching row wins, and no match gives an empty type.
QString FolderWindow::FindPTypeFromPassGrid(const QString &passenger) const {
    const QString separator =
        passenger.contains(QLatin1Char('/')) ? QStringLiteral("/") : QStringLiteral(" ");
    const QStringList parts = core::SplitPadded(passenger, separator, 2);
    for (int r = 1; r < GrdPass.Rows(); ++r) {
        if (GrdPass.Grd(r, passCol::FirstName) == parts.at(0) &&
            GrdPass.Grd(r, passCol::Last) == parts.at(1))
            return GrdPass.Grd(r, passCol::Type);
    }
    return {};
}

// ---- Editing ----

bool FolderWindow::pricingLineLocked(int row) const {
    const QString state = GrdPricing.Grd(row, pc::Invoiced);
    return state == priceLineState::Invoiced || state == priceLineState::Refunded ||
           state == priceLineState::PartlyRefunded;
}

// A row without a type holds no priced line and gets no tooltip.
QString FolderWindow::GrdPricing_ToolTip(int row) const {
    return GrdPricing.Grd(row, pc::Type).isEmpty() ? QString()
                                                   : GrdPricing.Grd(row, pc::SupplierName);
}

void FolderWindow::moveToPricingCell(int row, int col) {
    // Leaving comes first because it writes the editor's text to the cell named by pricingRow_ and
    // pricingCol_. With the new position already set, the old text would land in the new cell.
    GrdPricing_LeaveCell();
    pricingRow_ = row;
    pricingCol_ = col;
    GrdPricing_EnterCell();
    emit stateChanged();
}

void FolderWindow::GrdPricing_EnterCell() {
    if (pricingRow_ < 1)
        return;
    iKeyPress = 1;
    if (isAmountCell(pricingCol_)) {
        // Loading the editor is not typing: the line is recomputed only by what the user types.
        pricingEditor_.text = core::amountShown(GrdPricing.Grd(pricingRow_, pricingCol_));
        pricingEditor_.visible = true;
        // The whole line is remembered, not just this cell, because typing one amount recomputes
        // others. cancelPricingCell() writes it all back.
        pricingLineEntered_.clear();
        for (int c = 0; c < GrdPricing.Cols(); ++c)
            pricingLineEntered_ << GrdPricing.Grd(pricingRow_, c);
        emit focusRequested(QStringLiteral("txtGrdPricing"));
    } else if (pricingCol_ == pc::VAT &&
               GrdPricing.Grd(pricingRow_, pc::Type) != QLatin1String("Ticket")) {
        // A VAT cell shows the button in place of the editor. Ticket lines show neither.
        pricingEditor_.visible = false;
        pricingEditor_.vatButtonVisible = true;
        emit focusRequested(QStringLiteral("cmdVat"));
    }
}

void FolderWindow::GrdPricing_LeaveCell() {
    if (pricingRow_ < 1 || !(isAmountCell(pricingCol_) || pricingCol_ == pc::VAT))
        return;
    if (isAmountCell(pricingCol_)) {
        // A hidden editor has nothing to store. This makes a second leave harmless, as when
        // Key_Down leaves the cell and the move then leaves it again: the emptied editor text
        // doesn't overwrite the amount.
        if (!pricingEditor_.visible)
            return;
        GrdPricing.setGrd(pricingRow_, pricingCol_, pricingEditor_.text);
    }
    pricingEditor_ = PricingEditor{};
}

void FolderWindow::GrdPricing_Scroll() {
    // Hiding the editor first keeps GrdPricing_LeaveCell() from writing its text. The cell keeps
    // what the last keystroke put there, and the reset below covers the early return.
    pricingEditor_.visible = false;
    GrdPricing_LeaveCell();
    pricingEditor_ = PricingEditor{};
}

void FolderWindow::typeIntoPricingEditor(const QString &text) {
    if (pricingEditor_.text == text)
        return;
    // Stored before the change handler runs, since the handler reads the text from the editor.
    pricingEditor_.text = text;
    txtGrdPricing_Change();
}

void FolderWindow::cancelPricingCell() {
    if (!(pricingEditor_.visible || pricingEditor_.vatButtonVisible) || pricingRow_ < 1)
        return;
    // The VAT button's cell has nothing typed to take back.
    if (pricingEditor_.visible)
        for (int c = 0; c < pricingLineEntered_.size(); ++c)
            GrdPricing.setGrd(pricingRow_, c, pricingLineEntered_.at(c));
    // The editor is reset directly. GrdPricing_LeaveCell() would write the typed text over the
    // amount just restored.
    pricingEditor_ = PricingEditor{};
    SelectTotlalPrice();
    emit stateChanged();
    emit focusRequested(QStringLiteral("GrdPricing"));
}

// On a locked line the answer is 0 for every key. Otherwise the numeric filter decides from the
// key and the text typed so far.
int FolderWindow::txtGrdPricing_KeyPress(int keyAscii) const {
    if (pricingLineLocked(pricingRow_))
        return 0;
    return core::NumericKeyFilter(keyAscii, pricingEditor_.text);
}

void FolderWindow::txtGrdPricing_KeyDown(int key) {
    const int row = pricingRow_;
    const int col = pricingCol_;
    if (row < 1)
        return;
    const auto move = [this](int r, int c) {
        GrdPricing_LeaveCell();
        pricingRow_ = r;
        pricingCol_ = c;
        GrdPricing_EnterCell();
        emit stateChanged();
    };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter walks the amounts from left to right and goes on past Sell, where the Right key
        // stops. The step from Other to Comm is named outright and doesn't rely on neighbouring
        // column numbers.
        if (col == pc::Tax || col == pc::Comm || col == pc::Sell)
            move(row, col + 1);
        else if (col == pc::Other)
            move(row, pc::Comm);
        break;
    case Qt::Key_Right:
        if (col != pc::Sell)
            move(row, col == pc::Other ? pc::Comm : col + 1);
        break;
    case Qt::Key_Left:
        if (col != pc::Tax)
            move(row, col == pc::Comm ? pc::Other : col - 1);
        break;
    case Qt::Key_Down:
        // On the last row there is no move, but the typed amount is still stored and the editor
        // closed.
        GrdPricing_LeaveCell();
        if (row < GrdPricing.Rows() - 1)
            move(row + 1, col);
        break;
    case Qt::Key_Up:
        if (row > 1)
            move(row - 1, col);
        break;
    default:
        break;
    }
}

void FolderWindow::txtGrdPricing_Change() {
    if (pricingRow_ < 1 || !isAmountCell(pricingCol_) || pricingEditor_.text.trimmed().isEmpty())
        return;
    // The cell gets the number at the start of the text in plain form, and the line is recomputed
    // from the cells, so this write must come first. Empty text never gets here and leaves the
    // computed amounts as they are.
    GrdPricing.setGrd(pricingRow_, pricingCol_,
                      pricingPlain(core::leadingAmount(pricingEditor_.text.trimmed())));
    recomputePricingLine(pricingRow_, pricingCol_);
    SelectTotlalPrice();
}

// Each step reads the cells as the step before left them, so every result carries two decimals.
void FolderWindow::recomputePricingLine(int r, int col) {
    const auto amount = [&](int c) { return core::leadingAmount(GrdPricing.Grd(r, c).trimmed()); };
    const auto write = [&](int c, Money value) { GrdPricing.setGrd(r, c, value.toString(2)); };
    // Drops the decimals, so a code shown as 12.00 is looked up as 12.
    const auto whole = [&](int c) { return amount(c).units() / Money::Scale; };
    PricingReferences &refs = pricingReferences();
    // With Buy 500, Tax 60 and Other 15 the net fare is 425.00. A default commission of 10 percent
    // then gives Comm 42.50 and Sell 542.50. Without a default commission Comm stays and Sell is
    // Buy plus the old Comm.
    if (col == pc::Tax || col == pc::Other) {
        // The cost stays; the net fare takes the change.
        write(pc::NetFare, amount(pc::Buy) - amount(pc::Other) - amount(pc::Tax));
        if (const auto percent =
                refs.defaultCommission(whole(pc::SupplierCode), whole(pc::Product)))
            write(pc::Comm,
                  platform::percentOf(amount(pc::NetFare), *percent, platform::Round::Cent));
        write(pc::Sell, amount(pc::Buy) + amount(pc::Comm));
    } else if (col == pc::Sell) {
        // Cost is fixed, so the commission takes the difference: Buy 500 and Sell 560 give 60.00,
        // while Sell 480 gives -20.00.
        write(pc::Comm, amount(pc::Sell) - amount(pc::Buy));
    } else if (col == pc::Comm) {
        write(pc::Sell, amount(pc::Buy) + amount(pc::Comm));
    }
    // VAT comes last because it is a share of the Sell just written: 20 percent of 542.50 is
    // 108.50. A rate picked by the user goes before the product's own tax, and with neither the
    // VAT cell is left alone.
    if (!GrdPricing.Grd(r, pc::ChosenVatRate).isEmpty()) {
        write(pc::VAT, platform::percentOf(amount(pc::Sell), amount(pc::ChosenVatRate),
                                           platform::Round::Cent));
    } else if (const auto tax = refs.productTax(whole(pc::Product)); tax && tax->taxNo > 0) {
        write(pc::VAT, platform::percentOf(amount(pc::Sell), tax->rate, platform::Round::Cent));
    }
}

FolderLookup FolderWindow::vatLookup() const {
    FolderLookup lookup;
    // SelectTax() takes the rate from the second column and the tax number from the last, so the
    // column order here and the reading there must change together.
    lookup.sql = QStringLiteral("SELECT TAXNAME,TAXRATE,TAXNO,TAXNO FROM QEL0012");
    lookup.heading =
        QStringLiteral("<Tax Name                                                         |<Rate  "
                       "                             |");
    lookup.returnKey = QStringLiteral("SelectTax");
    lookup.left = 4650;
    lookup.top = 3370;
    return lookup;
}

void FolderWindow::SelectTax(const QStringList &row) {
    const int r = pricingRow_;
    if (r < 1 || row.isEmpty())
        return;
    const QString taxNo = pricingPlain(core::leadingAmount(row.last()));
    const Money rate = core::leadingAmount(row.value(1));
    GrdPricing.setGrd(r, pc::TaxNo, taxNo);
    GrdPricing.setGrd(r, pc::BuyTaxNo, taxNo);
    // Keeping the rate in the line lets recomputePricingLine() apply it again when an amount
    // changes later.
    GrdPricing.setGrd(r, pc::ChosenVatRate, pricingPlain(rate));
    GrdPricing.setGrd(r, pc::VAT,
                      platform::percentOf(core::leadingAmount(GrdPricing.Grd(r, pc::Sell)), rate,
                                          platform::Round::Cent)
                          .toString(2));
    SelectTotlalPrice();
    pricingEditor_.vatButtonVisible = false;
    GrdPricing_LeaveCell();
    // The entry moves on to the Tax cell of the next line, so a row is added when this was the
    // last one.
    if (r == GrdPricing.Rows() - 1)
        GrdPricing.cells().appendRow();
    pricingRow_ = r + 1;
    pricingCol_ = pc::Tax;
    GrdPricing_EnterCell();
    emit stateChanged();
}

} // namespace tarvik::travel::folder
