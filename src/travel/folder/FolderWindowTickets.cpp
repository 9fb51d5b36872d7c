// The folder window's air tickets: the ticket grid's floating editors, the ticket frame with its
// pricing lines and payable step, the BSP box, the ticket-status buttons and the register link.
#include "travel/folder/FolderWindow.h"

#include "core/grid/KeyFilters.h"
#include "core/lookups/CodeLookups.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/PricingLines.h"
#include "travel/folder/TicketLines.h"
#include "travel/reference/TicketRegister.h"

#include <QLoggingCategory>

namespace tarvik::travel::folder {

using platform::Money;
namespace tc = ticketCol;
namespace tp = ticketPriceCol;

namespace {

Q_LOGGING_CATEGORY(lcTickets, "tarvik.folder.tickets")

constexpr int kLastEditedColumn = 9;
constexpr int kVendorCredit = 31; // the BSP party's name, beside columns 7 and 10

// The frame's boxes that opening it empties.
const QStringList kTicketClearedBoxes = {
    QStringLiteral("txtTickNo"), QStringLiteral("txtTickTyp"), QStringLiteral("txtAirLn"),
    QStringLiteral("txtDepCty"), QStringLiteral("txtArrCty"),  QStringLiteral("txtBookBy"),
    QStringLiteral("txtIATA"),   QStringLiteral("txtVendor"),  QStringLiteral("txtGDS"),
    QStringLiteral("txtCurr"),   QStringLiteral("txtFare"),    QStringLiteral("txtEx"),
    QStringLiteral("txtFN"),     QStringLiteral("txtFB"),      QStringLiteral("txtRemarks"),
    QStringLiteral("txtBuyT"),   QStringLiteral("txtCommPT"),  QStringLiteral("txtCommAT"),
    QStringLiteral("txtSellT")};

// Boxes written straight into a ticket column by the save and read back by the opening.
const std::pair<const char *, int> kTicketPlainBoxes[] = {
    {"txtBookBy", 13}, {"txtIATA", 14},     {"txtCurr", 15},  {"txtRemarks", 38},
    {"txtFare", 39},   {"txtEx", 40},       {"txtFN", 41},    {"txtFB", 42},
    {"txtAirLn", 3},   {"txtDepCty", 4},    {"txtArrCty", 5}, {"txtVenCode", 69},
    {"txtVendor", 70}, {"txtFName", 32},    {"txtGDS", 34},   {"txtBDate", 36},
    {"txtADate", 37},  {"txtTickdate", 65}, {"txtTickNo", 1}};

// The column order matters here and in the city query: SelectAir and SelectCity store column 1 of
// the chosen row, so AIRID and CITYID must stay second.
const QString kTicketAirlines =
    QStringLiteral("SELECT AIRNAME,AIRID,AIRWAYSCODE,AIRWAYSCODE FROM AIRWAYSMASTER");
const QString kTicketCities =
    QStringLiteral("SELECT CITYNAME,CITYID,CITYCODE,CITYCODE FROM CITYCODES");
const QString kTicketAirlineHeading =
    QStringLiteral("<Airways Name                                                         |<Id  "
                   "                             |");
const QString kTicketCityHeading =
    QStringLiteral("<City Name                                                         |<CityId  "
                   "                             |");
const QString kTicketSupplierHeading =
    QStringLiteral("<Supplier Name                                                         |<Code "
                   "                              |");

// These are the same four columns for which ticketGridLookup returns a list; a column added to one
// needs adding to the other, or its button would have nothing to open.
bool isTicketLookupColumn(int col) {
    return col == tc::Airline || col == tc::From || col == tc::To || col == tc::Vendor;
}
} // namespace

// ---- The ticket grid ----

bool FolderWindow::ticketRowLocked(int row) const {
    // Only a "Y" locks the row; a blank or any other mark leaves it open. txtGrdAirTick_KeyPress
    // asks this before it lets a key through.
    return GrdAirTickets.Grd(row, tc::PricedInvoiced).trimmed() == QLatin1String("Y");
}

// The old cell is left before the row and column change, because GrdAirTickets_LeaveCell writes
// the editor's text to whatever ticketRow_ and ticketCol_ name. With the order reversed, the typed
// text would land in the new cell.
void FolderWindow::moveToTicketCell(int row, int col) {
    if (row < 0 || row >= GrdAirTickets.Rows() || col < 0 || col >= GrdAirTickets.Cols())
        return;
    GrdAirTickets_LeaveCell();
    ticketRow_ = row;
    ticketCol_ = col;
    GrdAirTickets_EnterCell();
}

// Row 0 is the heading and gets no editor. A data cell gets the status list or the text editor,
// and columns past kLastEditedColumn get neither.
void FolderWindow::GrdAirTickets_EnterCell() {
    if (ticketRow_ < 1)
        return;
    iKeyPress = 1;
    const int c = ticketCol_;
    // The status buttons are offered on a ticket number.
    FrmReCan1Visible =
        c == tc::TicketNo && !GrdAirTickets.Grd(ticketRow_, tc::TicketNo).trimmed().isEmpty();
    if (c > kLastEditedColumn) {
        emit stateChanged();
        return;
    }
    const QString cell = GrdAirTickets.Grd(ticketRow_, c);
    // Typing goes straight into the grid through txtGrdAirTick_Change, so this copy is all that
    // cancelTicketCell has to restore the cell from.
    ticketCellEntered_ = cell;
    if (c == tc::Status) {
        // An empty cell does not overwrite the list's text, so the status shown last stays on
        // offer and is stored when the cell is left.
        if (!cell.trimmed().isEmpty())
            ticketEditor_.comboText = cell;
        ticketEditor_.comboVisible = true;
        emit stateChanged();
        emit focusRequested(QStringLiteral("cmbAirTickStatus"));
        return;
    }
    ticketEditor_.text = cell;
    ticketEditor_.visible = true;
    ticketEditor_.buttonVisible = isTicketLookupColumn(c) && !refundMode();
    emit stateChanged();
    // The supplier cell takes no typing, so the focus goes to its lookup button; in refund mode
    // that button is hidden and the text editor gets the focus instead.
    emit focusRequested(c == tc::Vendor && !refundMode() ? QStringLiteral("BtnHGrd")
                                                         : QStringLiteral("txtGrdAirTick"));
}

// Commits the cell being edited: codes are checked and replaced by their stored form, amounts are
// formatted, and the result goes to the grid. Code that changes ticketRow_ or ticketCol_ must call
// this first if the edit is to be kept.
void FolderWindow::GrdAirTickets_LeaveCell() {
    if (ticketRow_ < 1)
        return;
    const int c = ticketCol_;
    if (isTicketLookupColumn(c))
        ticketEditor_.buttonVisible = false;
    // The list's text is written without looking at comboVisible, which is why cancelTicketCell
    // puts the entered text back into comboText.
    if (c == tc::Status) {
        GrdAirTickets.setGrd(ticketRow_, c, ticketEditor_.comboText);
        ticketEditor_.comboVisible = false;
        emit stateChanged();
        return;
    }
    // A hidden editor means nothing is being edited, for example after cancelTicketCell; going on
    // would overwrite the cell with the editor's empty text.
    if (!ticketEditor_.visible)
        return;
    const QString typed = ticketEditor_.text.trimmed();
    // An empty code is no wrong code: the cell is left without a word (a message box here would
    // take the keys typed meanwhile) and stays empty.
    if ((c == tc::Airline || c == tc::From || c == tc::To) && !typed.isEmpty()) {
        // The code as the table holds it replaces the typed one; a code typed in lower case finds
        // its upper-case row. Both look-ups use the code's index.
        const bool airline = c == tc::Airline;
        const QString sql =
            airline
                ? QStringLiteral(
                      "SELECT AIRID FROM AIRWAYSMASTER WHERE AIRID = ? ORDER BY AIRWAYSCODE")
                : QStringLiteral("SELECT CITYID FROM CITYCODES WHERE CITYID = ? ORDER BY CITYCODE");
        // The text is tried as typed first, and a second query is sent only if that finds nothing
        // and upper case would differ: "lhr" may take two queries, "LHR" takes one.
        QString stored = platform::toText(context_.company.scalar(sql, {typed}));
        if (stored.isEmpty() && typed.toUpper() != typed)
            stored = platform::toText(context_.company.scalar(sql, {typed.toUpper()}));
        // An unknown code must be cleared from the editor, since the write below would otherwise
        // leave it standing in the cell, where typing has already put it.
        if (stored.isEmpty()) {
            showMessage(airline ? 52 : 53);
            ticketEditor_.text.clear();
        } else {
            ticketEditor_.text = stored;
        }
    }
    // An amount shows two places once left ("250.00"); text that is no amount stays for the save
    // to name.
    if (c == tc::Payable && !typed.isEmpty())
        ticketEditor_.text = core::formatTypedAmount(2)(ticketEditor_.text);
    // Written even when the editor is empty: txtGrdAirTick_Change ignores empty text, so this is
    // where erasing a cell reaches the grid.
    GrdAirTickets.setGrd(ticketRow_, c, ticketEditor_.text);
    ticketEditor_.text.clear();
    ticketEditor_.visible = false;
    emit stateChanged();
}

// Setting the same text again is no change, so the grid and the pricing lines are refreshed only
// when the text differs.
void FolderWindow::typeIntoTicketEditor(const QString &text) {
    if (ticketEditor_.text == text)
        return;
    ticketEditor_.text = text;
    txtGrdAirTick_Change();
}

// Undoes typing that is already in the grid, so it has to write the old text back and not just
// close the editor.
void FolderWindow::cancelTicketCell() {
    if (!(ticketEditor_.visible || ticketEditor_.comboVisible) || ticketRow_ < 1)
        return;
    // Compared before the cell is restored. Only if typing had altered the cell do the pricing
    // lines need rebuilding from the old text.
    const bool changed = GrdAirTickets.Grd(ticketRow_, ticketCol_) != ticketCellEntered_;
    GrdAirTickets.setGrd(ticketRow_, ticketCol_, ticketCellEntered_);
    ticketEditor_.text.clear();
    ticketEditor_.visible = false;
    ticketEditor_.buttonVisible = false;
    // The status list shows the cell's own text again when it is next entered.
    ticketEditor_.comboText = ticketCellEntered_;
    ticketEditor_.comboVisible = false;
    if (changed)
        SelectPricingDetails();
    emit stateChanged();
    emit focusRequested(QStringLiteral("GrdAirTickets"));
}

// Each change of the text goes into the grid at once and the pricing lines follow it, unchecked
// and unformatted until GrdAirTickets_LeaveCell runs.
void FolderWindow::txtGrdAirTick_Change() {
    if (ticketEditor_.text.isEmpty() || ticketRow_ < 1)
        return;
    GrdAirTickets.setGrd(ticketRow_, ticketCol_, ticketEditor_.text);
    SelectPricingDetails();
}

// Returning 0 swallows the key. The supplier column always does so, because its value must come
// from the lookup together with its code; the payable column lets through what the numeric filter
// accepts.
int FolderWindow::txtGrdAirTick_KeyPress(int keyAscii) const {
    // An invoiced ticket's row takes no typing.
    if (ticketRowLocked(ticketRow_) || ticketCol_ == tc::Vendor)
        return 0;
    if (ticketCol_ == tc::Payable)
        return core::NumericKeyFilter(keyAscii, ticketEditor_.text);
    return keyAscii;
}

// Returns true when the key has been dealt with, even if the cell could not move, and false when
// it is left to the caller.
bool FolderWindow::txtGrdAirTick_KeyDown(int key) {
    if (ticketRow_ < 1)
        return false;
    const int last = GrdAirTickets.Rows() - 1;
    switch (key) {
    case Qt::Key_Delete: {
        if (status_ != int(FolderStatus::Open) && status_ != int(FolderStatus::Saved))
            return false;
        if (!platform::Messages::yes(QStringLiteral("Do you want to Delete the Current Row"),
                                     core::familyTitle()))
            return false;
        // The editor is dropped without GrdAirTickets_LeaveCell, which would write the deleted
        // row's text into the row that moves up into its place.
        ticketEditor_ = {};
        GrdAirTickets.cells().removeRowAt(ticketRow_);
        // Keeps the number of rows the same, so ticketRow_ stays valid even when the last row
        // goes: with 11 rows, deleting row 10 leaves rows 0 to 9, and the new one is row 10 again.
        GrdAirTickets.cells().appendRow();
        SelectPricingDetails();
        GrdAirTickets_EnterCell();
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ticketCol_ > kLastEditedColumn)
            return true;
        GrdAirTickets_LeaveCell();
        if (ticketCol_ < kLastEditedColumn) {
            ++ticketCol_;
        } else {
            // Return in the last edited column wraps to column 0 of the next row. On the last row
            // one is added first: from row 3, column 9, with last = 3, the cursor goes to row 4,
            // column 0.
            if (ticketRow_ == last)
                GrdAirTickets.cells().appendRow();
            ++ticketRow_;
            ticketCol_ = 0;
        }
        GrdAirTickets_EnterCell();
        return true;
    case Qt::Key_Down:
        // Down commits the cell even on the last row, where the editor then stays closed; Up on
        // row 1 changes nothing.
        GrdAirTickets_LeaveCell();
        if (ticketRow_ < last) {
            ++ticketRow_;
            GrdAirTickets_EnterCell();
        }
        return true;
    case Qt::Key_Up:
        if (ticketRow_ > 1)
            moveToTicketCell(ticketRow_ - 1, ticketCol_);
        return true;
    case Qt::Key_Left:
        if (ticketCol_ > 0)
            moveToTicketCell(ticketRow_, ticketCol_ - 1);
        return true;
    case Qt::Key_Right:
        if (ticketCol_ < kLastEditedColumn)
            moveToTicketCell(ticketRow_, ticketCol_ + 1);
        return true;
    default:
        return false;
    }
}

// The choice reaches the grid at once, like typed text, but the pricing lines are not rebuilt for
// a status.
void FolderWindow::typeIntoTicketCombo(const QString &text) {
    ticketEditor_.comboText = text;
    if (ticketRow_ >= 1 && ticketCol_ == tc::Status)
        GrdAirTickets.setGrd(ticketRow_, tc::Status, text);
}

// Return commits the status and goes straight to the VLocator column. On the last row a new one is
// added, so an empty row follows the one being filled in.
bool FolderWindow::cmbAirTickStatus_KeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        GrdAirTickets_LeaveCell();
        ticketCol_ = tc::VLocator;
        if (ticketRow_ == GrdAirTickets.Rows() - 1)
            GrdAirTickets.cells().appendRow();
        GrdAirTickets_EnterCell();
        return true;
    }
    if (key == Qt::Key_Left) {
        moveToTicketCell(ticketRow_, ticketCol_ - 1);
        return true;
    }
    return false;
}

// Columns without a list give no value. From and To share one query and heading, and the last
// field is what tells the two choices apart.
std::optional<FolderLookup> FolderWindow::ticketGridLookup() const {
    switch (ticketCol_) {
    case tc::Airline:
        return FolderLookup{kTicketAirlines, kTicketAirlineHeading, QStringLiteral("SelectAir")};
    case tc::From:
        return FolderLookup{kTicketCities, kTicketCityHeading, QStringLiteral("SelectCity1")};
    case tc::To:
        return FolderLookup{kTicketCities, kTicketCityHeading, QStringLiteral("SelectCity2")};
    case tc::Vendor:
        return FolderLookup{QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM "
                                           "QEL0002 WHERE PRTYCUSTORSUPP=1"),
                            kTicketSupplierHeading, QStringLiteral("SelectSupp")};
    default:
        return std::nullopt;
    }
}

// The column and the code are tested first, so the city table is read only for a filled city cell.
QString FolderWindow::GrdAirTickets_ToolTip(int row, int col) const {
    if (col != tc::From && col != tc::To)
        return {};
    const QString code = GrdAirTickets.Grd(row, col).trimmed();
    return code.isEmpty() ? QString() : folder::FindCityNameFromID(context_.company, code);
}

// With an Open or Saved folder this only starts editing the cell; past Saved it opens the row as
// well.
void FolderWindow::GrdAirTickets_DblClick() {
    GrdAirTickets_EnterCell();
    if (status_ > int(FolderStatus::Saved))
        txtGrdAirTick_DblClick();
}

// The code goes into the editor as well as the cell, because the Return that follows commits the
// editor's text and would otherwise overwrite the chosen code.
void FolderWindow::SelectAir(const QStringList &row) {
    const QString code = row.value(1);
    ticketEditor_.text = code;
    GrdAirTickets.setGrd(ticketRow_, tc::Airline, code);
    txtGrdAirTick_KeyDown(Qt::Key_Return);
}

// column must be the current one: the Return below commits the editor's text to ticketCol_, so a
// different column would leave the code in both cells.
void FolderWindow::SelectCity(int column, const QStringList &row) {
    const QString code = row.value(1);
    ticketEditor_.text = code;
    GrdAirTickets.setGrd(ticketRow_, column, code);
    txtGrdAirTick_KeyDown(Qt::Key_Return);
}

// Name and code are stored together, from columns 0 and 3 of the supplier query, so that the
// visible supplier and its code cannot drift apart.
void FolderWindow::SelectSupp(const QStringList &row) {
    GrdAirTickets.setGrd(ticketRow_, tc::Vendor, row.value(0));
    GrdAirTickets.setGrd(ticketRow_, tc::SupplierCode, row.value(3));
    ticketEditor_.text = row.value(0);
    // With its supplier the ticket has a priced line now, as when its editor's text changes.
    SelectPricingDetails();
    emit stateChanged();
    // Return would move the cursor on even with no editor open, so it is sent only while the cell
    // is being edited.
    if (ticketEditor_.visible)
        txtGrdAirTick_KeyDown(Qt::Key_Return);
}

// ---- Opening a row ----

void FolderWindow::txtGrdAirTick_DblClick() {
    // Three ways out: the ticket number column leads to the register and goes no further, a row
    // with a passenger opens the ticket frame, and a row without one opens the memo frame if its
    // type is ADM or ACM.
    const int row = ticketRow_;
    if (row < 1 || row >= GrdAirTickets.Rows())
        return;
    if (ticketCol_ == tc::TicketNo) {
        const QString text = GrdAirTickets.Grd(row, tc::TicketNo).trimmed();
        // Text that gives no positive number ends here without a word, while a number that belongs
        // to no lot gets message 51.
        const qint64 number = core::leadingWhole(text);
        if (number <= 0)
            return;
        const qint64 lot = reference::lotOfTicket(context_.company, number);
        if (lot == 0) {
            showMessage(51);
            return;
        }
        if (openTicketRegister)
            openTicketRegister(lot, text);
        return;
    }
    if (!GrdAirTickets.Grd(row, tc::Pax).trimmed().isEmpty()) {
        openTicketFrame(row);
        return;
    }
    const QString memo = GrdAirTickets.Grd(row, tc::AdmType).trimmed();
    if ((memo == QLatin1String("ADM") || memo == QLatin1String("ACM")) && openDetailsFrame) {
        ticketEditor_ = {};
        emit stateChanged();
        openDetailsFrame(3, storedMemo(row));
    }
}

// Fills the frame from the row's cells; writeTicketRow is the way back. Boxes are emptied first,
// so nothing of the ticket shown before remains in them, and later steps overwrite earlier ones,
// so their order counts.
void FolderWindow::openTicketFrame(int row) {
    const auto cell = [&](int c) { return GrdAirTickets.Grd(row, c); };
    const bool bspRow = core::leadingWhole(cell(tc::Bsp)) != 0;
    reopenedInputs_.clear();
    // A ticket without BSP on an invoiced folder reopens just its number and date, the same two
    // cells that cmdTickSave_Click writes in that case.
    if (status_ == int(FolderStatus::Invoiced) && !bspRow)
        reopenedInputs_ = {QStringLiteral("txtTickNo"), QStringLiteral("txtTickdate")};
    ticketEditor_.visible = false;
    ticketEditor_.buttonVisible = false;
    // The frame stays hidden while the hook says the retrieve view is showing, yet its boxes are
    // filled all the same. checkTicketFrame then skips the date checks.
    FrmTicketDetailsVisible = !(isRetrieveVisible && isRetrieveVisible());
    iKeyPress = 0;
    for (const QString &name : kTicketClearedBoxes)
        setBox(name, {});
    vsBSPPRTYCODE = 0;
    vsBSPPRTYNAME.clear();
    const QString todayText = platform::dates::toDisplay(today());
    const auto dateOrToday = [&](const QString &text) {
        // A blank or 1 January 1900 stands for no date and becomes today. Other text passes
        // unchanged, even if it is no date, and is left for checkTicketFrame to refuse.
        const QDate d = platform::dates::parseDisplay(text.trimmed());
        return text.trimmed().isEmpty() || (d.isValid() && d == QDate(1900, 1, 1)) ? todayText
                                                                                   : text;
    };
    setBox(QStringLiteral("txtADate"), dateOrToday(cell(37)));
    setBox(QStringLiteral("txtBDate"), dateOrToday(cell(36)));
    emit focusRequested(QStringLiteral("txtVendor"));
    InitTickeGrd();
    // From here on the frame knows its row by this box, not by ticketRow_; saving, paging and the
    // reservation file read it back.
    setBox(QStringLiteral("txtRow"), QString::number(row));
    setBox(QStringLiteral("txtFName"), cell(tc::FileName));
    const QString uploadGds = box(QStringLiteral("txtUploadGDS"));
    setBox(QStringLiteral("txtGDS"), uploadGds.isEmpty() ? cell(tc::Gds) : uploadGds);
    setBox(QStringLiteral("txtVenCode"), cell(tc::ValidatingCode));
    setBox(QStringLiteral("txtVendor"), cell(70));
    setChkBSP(uploadGds == QLatin1String("SABRE") || bspRow);
    chkComOnly = cell(tc::CommissionOnly).trimmed() == QLatin1String("C");
    setBox(QStringLiteral("txtTickTyp"), ticketTypeName(cell(tc::Type)));
    setBox(QStringLiteral("txtAirLn"), cell(tc::Airline));
    for (const auto &[name, col] : {std::pair{QStringLiteral("txtDepCty"), int(tc::From)},
                                    std::pair{QStringLiteral("txtArrCty"), int(tc::To)}}) {
        setBox(name, cell(col));
        const QString city = folder::FindCityNameFromID(context_.company, cell(col));
        if (!city.isEmpty())
            toolTips_.insert(name, city);
    }
    setBox(QStringLiteral("txtTickNo"), cell(tc::TicketNo));
    // Run once the BSP tick and the number are both in place: a row without a ticket number loses
    // the tick again, and the BSP party with it.
    txtTickNo_Change();
    bool journeyOk = false;
    const int journey = cell(35).trimmed().toInt(&journeyOk);
    // Only 0, 1 and 2 are taken; with anything else in the cell the journey box keeps its present
    // choice.
    if (journeyOk && journey >= 0 && journey <= 2)
        cmbJourney = journey;
    setBox(QStringLiteral("txtTickdate"),
           openedTicketDate(cell(tc::TicketDate), context_.year.yearId.toInt(), today()));
    const QString currency = cell(15);
    const bool gbp = currency.trimmed() == QLatin1String("GBP");
    const bool sabre = vsULGDS == QLatin1String("SABRE");
    setBox(QStringLiteral("txtBookBy"), cell(13));
    setBox(QStringLiteral("txtIATA"), cell(14));
    setBox(QStringLiteral("txtCurr"), currency);
    setBox(QStringLiteral("txtFare"), cell(39));
    setBox(QStringLiteral("txtEx"), gbp ? QStringLiteral("1") : cell(40));
    setBox(QStringLiteral("txtFN"), cell(41));
    setBox(QStringLiteral("txtFB"), cell(42));
    // These lines overwrite the rate and fare set just above, so they must stay below them. The
    // rate is worked out from cells 39 and 67 only when cell 67 holds an amount other than zero.
    if (sabre) {
        if (!core::leadingAmount(cell(67).trimmed()).isZero()) {
            setBox(QStringLiteral("txtEx"), sabreExchangeRate(cell(39), cell(67)));
        }
        if (gbp)
            setBox(QStringLiteral("txtFare"), cell(19));
    }
    setBox(QStringLiteral("txtRemarks"), cell(38));
    for (int line = 1; line <= kTicketPriceLines; ++line) {
        const TicketPriceLineMap &m = ticketPriceLine(line);
        const QString type = cell(m.type);
        flxPrice.setText(line, tp::Type, type.isEmpty() ? QString::fromLatin1(m.name) : type);
        if (line == 1) {
            flxPrice.setText(line, tp::Descp,
                             cell(m.sell).isEmpty() ? QString() : QStringLiteral("AIR"));
            // With GBP the text of cell 18 goes in front of the sell amount. With another currency
            // a SABRE import shows cell 67, and in the remaining cases the sell cell is shown
            // alone.
            flxPrice.setText(line, tp::Sell,
                             gbp ? cell(18) + cell(m.sell)
                                 : (!currency.isEmpty() && sabre ? cell(67) : cell(m.sell)));
        } else {
            flxPrice.setText(line, tp::Descp, cell(m.descp));
            // The sign is kept in a cell of its own and joined on as text: "-" and "25.00" give
            // "-25.00".
            flxPrice.setText(line, tp::Sell, cell(m.signColumn) + cell(m.sell));
        }
        flxPrice.setText(line, tp::Buy, cell(m.buy));
        flxPrice.setText(line, tp::CommPercent, cell(m.commPercent));
        flxPrice.setText(line, tp::CommAmount, cell(m.commAmount));
    }
    setBox(QStringLiteral("txtBuyT"), cell(60));
    setBox(QStringLiteral("txtCommPT"), cell(61));
    setBox(QStringLiteral("txtCommAT"), cell(62));
    setBox(QStringLiteral("txtSellT"), cell(29) + cell(30));
    if (chkComOnly) {
        const auto amount = [&](int r, int c) { return core::leadingAmount(flxPrice.text(r, c)); };
        flxPrice.setText(1, tp::Buy, (amount(1, tp::Sell) - amount(1, tp::CommAmount)).toString(2));
        flxPrice.setText(2, tp::Buy, amount(2, tp::Sell).toString(2));
        showTicketTotals(
            recalcTicketLine(flxPrice, priceRow_, priceCol_,
                             {chkComOnly, chkBSP, !box(QStringLiteral("txtUploadNo")).isEmpty()}));
    } else if (flxPrice.text(priceRow_, tp::Buy).trimmed().isEmpty()) {
        PickBuyAmt();
    }
    emit stateChanged();
}

// ---- The frame ----

void FolderWindow::InitTickeGrd() {
    initTicketPriceGrid(flxPrice);
    priceRow_ = 1;
    priceCol_ = 0;
    // Discards an open editor without writing it, so old text cannot end up in the fresh grid.
    priceEditor_ = {};
}

// A total that was not worked out is absent, and its box keeps what it shows; this is not the same
// as a total of zero.
void FolderWindow::showTicketTotals(const TicketPriceTotals &totals) {
    if (totals.buy)
        setBox(QStringLiteral("txtBuyT"), *totals.buy);
    if (totals.commPercent)
        setBox(QStringLiteral("txtCommPT"), *totals.commPercent);
    if (totals.commAmount)
        setBox(QStringLiteral("txtCommAT"), *totals.commAmount);
    if (totals.sell)
        setBox(QStringLiteral("txtSellT"), *totals.sell);
}

void FolderWindow::PickBuyAmt() {
    const bool imported = !box(QStringLiteral("txtUploadNo")).isEmpty();
    // Zero when no BSP party is set; the lookup below then asks for the commission of party 0.
    const qint64 party = vsBSPPRTYCODE;
    try {
        showTicketTotals(pickBuyAmounts(flxPrice, imported, [&](qint64 product) {
            const auto r = context_.company.row(
                QStringLiteral(
                    "SELECT DEFFCOMM FROM QEL0002TYPE WHERE PRTYCODE = ? AND PMCODE = ?"),
                {party, product});
            // A missing row gives no value instead of zero, so pickBuyAmounts can tell a product
            // without an entry from one with a commission of 0.
            return r ? std::optional<Money>(
                           Money::fromVariant(r->value(QStringLiteral("DEFFCOMM"))))
                     : std::nullopt;
        }));
    } catch (const platform::UserError &e) {
        // The step never shows a message; what it wrote so far stays.
        qCWarning(lcTickets) << "payable step ended:" << e.message();
    }
    emit stateChanged();
}

// Use this to change the tick so that the party follows it. cmdTicketZoom_Click sets the field
// directly because it has just cleared the party itself.
void FolderWindow::setChkBSP(bool ticked) {
    chkBSP = ticked;
    chkBSP_Click();
}

// The party is cleared before anything is read, so unticking, a missing File row and a party of 0
// all end with code 0 and no name. The tick itself stays as set.
void FolderWindow::chkBSP_Click() {
    vsBSPPRTYCODE = 0;
    vsBSPPRTYNAME.clear();
    if (chkBSP) {
        const auto file =
            context_.company.row(QStringLiteral("SELECT PRTYCODE, PRTYNAME FROM File"));
        if (file) {
            const qint64 party = platform::toInteger(file->value(QStringLiteral("PRTYCODE")));
            if (party == 0) {
                // Where the setting is made, after the catalogue's text.
                platform::Messages::inform(
                    core::messageText(context_.system, 5, context_.languageId) +
                        QStringLiteral("\n\nThe BSP supplier is set in Settings > Company "
                                       "Preferences."),
                    core::programTitle());
            } else {
                vsBSPPRTYCODE = party;
                vsBSPPRTYNAME = file->text(QStringLiteral("PRTYNAME"));
            }
        }
    }
    emit stateChanged();
}

// The BSP tick needs a ticket number: emptying the number disables the tick and takes it off,
// which also clears the party.
void FolderWindow::txtTickNo_Change() {
    const bool empty = box(QStringLiteral("txtTickNo")).isEmpty();
    chkBSPEnabled = !empty;
    if (empty && chkBSP)
        setChkBSP(false);
    emit stateChanged();
}

// Closes without writing to the ticket grid. txtRow keeps its value, and pageTicket reads it after
// this call.
void FolderWindow::cmdTickCan_Click() {
    FrmTicketDetailsVisible = false;
    reopenedInputs_.clear();
    emit stateChanged();
}

// Stops at the first failure, shows its message and moves the focus to the box at fault. It
// changes no data, so the user can correct the frame and save again.
bool FolderWindow::checkTicketFrame() {
    const auto refuse = [this](qint64 id, const QString &focus) {
        showMessage(id);
        if (!focus.isEmpty())
            emit focusRequested(focus);
        return false;
    };
    const QString tickDate = box(QStringLiteral("txtTickdate")).trimmed();
    if (FrmTicketDetailsVisible) {
        // With BSP the ticket date is required, so a blank gets message 44. Without BSP a blank
        // passes and only a wrong date is refused, with message 45.
        if (chkBSP && !isTicketDate(tickDate))
            return refuse(44, QStringLiteral("txtTickdate"));
        if (!chkBSP && !tickDate.isEmpty() && !isTicketDate(tickDate))
            return refuse(45, QStringLiteral("txtTickdate"));
        if (!isTicketDate(box(QStringLiteral("txtBDate"))))
            return refuse(46, QStringLiteral("txtBDate"));
        if (!isTicketDate(box(QStringLiteral("txtADate"))))
            return refuse(47, QStringLiteral("txtADate"));
    }
    // Tested whether or not the frame is visible. The party must be marked 'Yes' for self-billing,
    // and since no box can put that right, no focus is given.
    if (chkBSP && !context_.company.row(QStringLiteral("SELECT SELFBILLING FROM QEL0002SUPP WHERE "
                                                       "PRTYCODE = ? AND SELFBILLING = 'Yes'"),
                                        {vsBSPPRTYCODE}))
        return refuse(48, {});
    return true;
}

// Writes the whole frame into the row without checking it, so checkTicketFrame has to pass first.
void FolderWindow::writeTicketRow(int row) {
    const auto put = [&](int c, const QString &text) { GrdAirTickets.setGrd(row, c, text); };
    for (const auto &[name, col] : kTicketPlainBoxes)
        put(col, box(QString::fromLatin1(name)));
    // With BSP the party from the File row replaces the row's supplier; without it the supplier
    // chosen in the grid stays.
    if (chkBSP) {
        put(tc::Vendor, vsBSPPRTYNAME);
        put(kVendorCredit, vsBSPPRTYNAME);
        put(tc::SupplierCode, QString::number(vsBSPPRTYCODE));
    }
    put(tc::Bsp, chkBSP ? QStringLiteral("1") : QStringLiteral("0"));
    put(tc::CommissionOnly, CommStatus());
    // A name that matches no ticket type gives a negative code, and the row then keeps the type it
    // had.
    const int type = ticketTypeCode(box(QStringLiteral("txtTickTyp")));
    if (type >= 0)
        put(tc::Type, QString::number(type));
    // The buy total is stored twice: here as the payable that the grid shows, and in cell 60, from
    // which openTicketFrame fills the box again.
    put(tc::Payable, box(QStringLiteral("txtBuyT")));
    put(35, QString::number(cmbJourney));
    for (int line = 1; line <= kTicketPriceLines; ++line) {
        const TicketPriceLineMap &m = ticketPriceLine(line);
        put(m.type, flxPrice.text(line, tp::Type));
        put(m.descp, flxPrice.text(line, tp::Descp));
        put(m.buy, flxPrice.text(line, tp::Buy));
        put(m.commPercent, flxPrice.text(line, tp::CommPercent));
        put(m.commAmount, flxPrice.text(line, tp::CommAmount));
        put(m.sell, flxPrice.text(line, tp::Sell));
    }
    put(60, box(QStringLiteral("txtBuyT")));
    put(61, box(QStringLiteral("txtCommPT")));
    put(62, box(QStringLiteral("txtCommAT")));
    put(30, box(QStringLiteral("txtSellT")));
}

bool FolderWindow::cmdTickSave_Click() {
    // A value still in the pricing editor belongs to the row being written.
    flxPrice_LeaveCell();
    const int row = int(core::leadingWhole(box(QStringLiteral("txtRow"))));
    if (row < 1 || row >= GrdAirTickets.Rows())
        return false;
    // The ticket is already invoiced, so only its number and date are written; the amounts, the
    // checks and the pricing lines are left alone.
    if (status_ == int(FolderStatus::Invoiced) && !chkBSP) {
        GrdAirTickets.setGrd(row, tc::TicketNo, box(QStringLiteral("txtTickNo")));
        GrdAirTickets.setGrd(row, tc::TicketDate, box(QStringLiteral("txtTickdate")));
    } else {
        // A refusal returns before the first cell is written, so the row stays whole and the frame
        // stays open.
        if (!checkTicketFrame())
            return false;
        writeTicketRow(row);
        SelectPricingDetails();
    }
    FrmTicketDetailsVisible = false;
    reopenedInputs_.clear();
    emit stateChanged();
    return true;
}

// Moves the open frame by step rows: from row 3, a step of -1 opens row 2. The present frame is
// closed as by Cancel, and it stays closed if the target lies outside the grid or has no
// passenger.
void FolderWindow::pageTicket(int step) {
    if (!FrmTicketDetailsVisible)
        return;
    flxPrice_LeaveCell();
    cmdTickCan_Click();
    const int row = int(core::leadingWhole(box(QStringLiteral("txtRow")))) + step;
    if (row < 1 || row >= GrdAirTickets.Rows() ||
        GrdAirTickets.Grd(row, tc::Pax).trimmed().isEmpty())
        return;
    ticketRow_ = row;
    // In the ticket number column the double-click would open the register, so the cursor is moved
    // to the passenger column first.
    if (ticketCol_ == tc::TicketNo)
        ticketCol_ = tc::Pax;
    txtGrdAirTick_DblClick();
}

// ---- The frame's pricing grid ----

void FolderWindow::setPriceEditorText(const QString &text) {
    if (priceEditor_.text == text)
        return;
    priceEditor_.text = text;
    txtGrdPrice_Change();
}

// As in the ticket grid, the old cell is left before the position changes. A target outside the
// grid does nothing and the editor stays open.
void FolderWindow::moveToPriceCell(int row, int col) {
    if (row < 1 || row >= flxPrice.Rows() || col < 0 || col >= flxPrice.Cols())
        return;
    flxPrice_LeaveCell();
    priceRow_ = row;
    priceCol_ = col;
    flxPrice_EnterCell();
}

void FolderWindow::flxPrice_EnterCell() {
    iKeyPress = 1;
    if (priceRow_ < 1 || priceRow_ > kTicketPriceLines)
        return;
    priceEditor_.visible = true;
    setPriceEditorText(flxPrice.text(priceRow_, priceCol_));
    emit stateChanged();
    emit focusRequested(QStringLiteral("txtGrdPrice"));
}

void FolderWindow::flxPrice_LeaveCell() {
    // Does nothing when no editor is open, so cmdTickSave_Click and pageTicket can call it without
    // testing first.
    if (priceRow_ < 1 || priceRow_ > kTicketPriceLines || !priceEditor_.visible)
        return;
    // An empty editor leaves the cell as it was.
    if (!priceEditor_.text.isEmpty())
        flxPrice.setText(priceRow_, priceCol_, priceEditor_.text);
    priceEditor_.visible = false;
    // Emptying the editor counts as a change and so recalculates the line. It must follow the
    // write above, because recalcTicketLine works from the grid's cells.
    setPriceEditorText({});
    emit stateChanged();
}

void FolderWindow::typeIntoPriceEditor(const QString &text) {
    setPriceEditorText(text);
}

void FolderWindow::txtGrdPrice_Change() {
    // The editor's text is not passed on: the calculation sees the cell as stored, and a typed
    // value counts once flxPrice_LeaveCell has written it.
    showTicketTotals(
        recalcTicketLine(flxPrice, priceRow_, priceCol_,
                         {chkComOnly, chkBSP, !box(QStringLiteral("txtUploadNo")).isEmpty()}));
}

int FolderWindow::txtGrdPrice_KeyPress(int keyAscii) const {
    // Relies on the text columns standing before Buy and the amounts from Buy onwards; a new text
    // column must go in front of it.
    if (priceCol_ >= tp::Buy)
        return core::NumericKeyFilter(keyAscii, priceEditor_.text);
    return keyAscii;
}

void FolderWindow::txtGrdPrice_KeyDown(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // Return goes along the line but jumps over the commission amount, from CommPercent to Sell.
    // From Sell it goes to Type on the next line.
    if (priceCol_ == tp::Sell)
        moveToPriceCell(priceRow_ + 1, tp::Type);
    else
        moveToPriceCell(priceRow_, priceCol_ == tp::CommPercent ? tp::Sell : priceCol_ + 1);
}

// The two airline buttons share a query, as do the two city buttons; the third field tells the
// choices apart. An unknown button gives no value.
std::optional<FolderLookup> FolderWindow::ticketFrameLookup(const QString &button) const {
    if (button == QLatin1String("cmdAir"))
        return FolderLookup{
            kTicketAirlines, kTicketAirlineHeading, QStringLiteral("TicketAir"), false, 2980, 3000};
    if (button == QLatin1String("cmdVen"))
        return FolderLookup{
            kTicketAirlines, kTicketAirlineHeading, QStringLiteral("TicketSup"), false, 2980, 3000};
    if (button == QLatin1String("cmdDep"))
        return FolderLookup{
            kTicketCities, kTicketCityHeading, QStringLiteral("TicketCity1"), false, 2980, 4000};
    if (button == QLatin1String("cmdArr"))
        return FolderLookup{
            kTicketCities, kTicketCityHeading, QStringLiteral("TicketCity2"), false, 2980, 4330};
    return std::nullopt;
}

// ---- Ticket status, zoom buttons, memos and the reservation file ----

void FolderWindow::cmdVoid_Click(int Index) {
    static const QString kLetters[] = {QStringLiteral("V"), QStringLiteral("I"),
                                       QStringLiteral("N")};
    // An index outside the three letters, or no current data row, writes no status; the buttons
    // are hidden below in either case.
    if (Index >= 0 && Index <= 2 && ticketRow_ >= 1) {
        try {
            TicketStatus(context_.company, GrdAirTickets.Grd(ticketRow_, tc::TicketNo),
                         kLetters[Index], {});
        } catch (const platform::UserError &e) {
            platform::Messages::show(e.message(), core::programTitle());
        }
    }
    FrmReCan1Visible = false;
    emit stateChanged();
}

// A memo needs a row with neither passenger nor ticket number, so it cannot be started on top of a
// ticket, and a folder that is invoiced or a refund of either kind.
bool FolderWindow::memoAllowed() const {
    const bool invoicedKind = status_ == int(FolderStatus::Invoiced) ||
                              status_ == int(FolderStatus::Refund) ||
                              status_ == int(FolderStatus::PartialRefund);
    return invoicedKind && ticketRow_ >= 1 &&
           GrdAirTickets.Grd(ticketRow_, tc::Pax).trimmed().isEmpty() &&
           GrdAirTickets.Grd(ticketRow_, tc::TicketNo).trimmed().isEmpty();
}

// Gives the details frame its texts keyed by box name. A date that cannot be read is passed on as
// it stands in the cell.
QHash<QString, QString> FolderWindow::storedMemo(int row) const {
    const auto cell = [&](int c) { return GrdAirTickets.Grd(row, c); };
    const auto two = [&](int c) { return core::leadingAmount(cell(c).trimmed()).toString(2); };
    const QDate issued = platform::dates::parseDisplay(cell(tc::TicketDate).trimmed());
    // The fare shown is the sum of cells 45 and 47: 90.00 and 10.00 show as 100.00, while
    // txtACoAmt shows the 10.00 by itself.
    return {{QStringLiteral("CmbAType"), cell(tc::AdmType)},
            {QStringLiteral("txtADocno"), cell(tc::TicketNo)},
            {QStringLiteral("DtpAIDate"),
             issued.isValid() ? platform::dates::toDisplay(issued) : cell(tc::TicketDate)},
            {QStringLiteral("cmbAMode"), cell(tc::AdmMode)},
            {QStringLiteral("txtAFare"),
             (core::leadingAmount(cell(45).trimmed()) + core::leadingAmount(cell(47).trimmed()))
                 .toString(2)},
            {QStringLiteral("txtACoRate"), two(46)},
            {QStringLiteral("txtACoAmt"), two(47)},
            {QStringLiteral("txtATax"), two(49)},
            {QStringLiteral("txtAPayable"), two(tc::Payable)},
            {QStringLiteral("txtARemarks"), cell(68)},
            {QStringLiteral("txtAFolder"), box(QStringLiteral("txtFolder"))}};
}

void FolderWindow::cmdTicketZoom_Click(int Index) {
    // The editor can be hidden without leaving the cell, because typed text is already in the
    // grid.
    ticketEditor_.visible = false;
    ticketEditor_.buttonVisible = false;
    const QString todayText = platform::dates::toDisplay(today());
    // Starts a blank ticket without reading the row's cells. txtRow ties it to the current row, so
    // saving writes over that row.
    if (Index == 0) {
        FrmTicketDetailsVisible = true;
        iKeyPress = 0;
        for (const QString &name : kTicketClearedBoxes)
            setBox(name, {});
        vsBSPPRTYCODE = 0;
        vsBSPPRTYNAME.clear();
        setBox(QStringLiteral("txtVenCode"), {});
        chkBSP = false;
        chkComOnly = false;
        setBox(QStringLiteral("txtADate"), todayText);
        setBox(QStringLiteral("txtBDate"), todayText);
        emit focusRequested(QStringLiteral("txtVendor"));
        InitTickeGrd();
        setBox(QStringLiteral("txtRow"), QString::number(ticketRow_));
    } else if (Index == 1 && openDetailsFrame) {
        emit stateChanged();
        openDetailsFrame(1, {{QStringLiteral("txtFolder"), {}},
                             {QStringLiteral("txtTickNo"), {}},
                             {QStringLiteral("txtPass"), {}},
                             {QStringLiteral("dtpTickdate"), todayText}});
    } else if (Index == 2 && memoAllowed() && openDetailsFrame) {
        ticketEditor_.text.clear();
        emit stateChanged();
        openDetailsFrame(2, {{QStringLiteral("CmbAType"), QStringLiteral("ADM")},
                             {QStringLiteral("cmbAMode"), QStringLiteral("Cash")},
                             {QStringLiteral("DtpAIDate"), todayText},
                             {QStringLiteral("txtADocno"), {}},
                             {QStringLiteral("txtAFare"), {}},
                             {QStringLiteral("txtATax"), {}},
                             {QStringLiteral("txtACoRate"), {}},
                             {QStringLiteral("txtACoAmt"), {}},
                             {QStringLiteral("txtAPayable"), {}},
                             {QStringLiteral("txtARemarks"), {}},
                             {QStringLiteral("txtAFolder"), box(QStringLiteral("txtFolder"))}});
    }
    emit stateChanged();
}

// An empty path means there is nothing to open: no archive column for this import, a row outside
// the grid, or a setting that could not be read. Only the last shows a message.
QString FolderWindow::cmdViewRecord_Path() const {
    const QString column = archiveFolderColumn(vsULGDS);
    if (column.isEmpty())
        return {};
    const int row = int(core::leadingWhole(box(QStringLiteral("txtRow"))));
    if (row < 1 || row >= GrdAirTickets.Rows())
        return {};
    try {
        return reservationFilePath(core::GetFileSetting(context_.company, column),
                                   GrdAirTickets.Grd(row, tc::FileName));
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle());
        return {};
    }
}

} // namespace tarvik::travel::folder
