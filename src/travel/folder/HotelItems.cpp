/*
 * Runs the hotel side of a travel folder: the grid of hotel items, a frame that prices a stay
 * night by night from supplier contracts, and a reservation dialog. A row's Kind column decides
 * which of the two editors it opens. Both copy the row into their own boxes or fields, work there,
 * and write back to the same row on save, after which the window recalculates through
 * SelectPricingDetails. Single nights live in flxHotelZoom, tied to their item by row number. Box
 * changes set off further work through boxChanged, so the order in which openFrame fills the boxes
 * matters.
 */
#include "travel/folder/HotelItems.h"

#include "core/lookups/CodeLookups.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "platform/Rounding.h"
#include "travel/folder/SupplierCommission.h"
#include "travel/reference/Hotels.h"

namespace tarvik::travel::folder {

using platform::Money;
namespace hic = hotelItemCol;

namespace {

// a x b to two places, a half away from zero.
Money hotelTimes(Money a, Money b) {
    return platform::timesFactor(a, b, platform::Round::Cent);
}

// Zero is shown as a blank cell, so nights with no price stay empty in the night grid instead of
// showing 0.00.
QString hotelAmountOrEmpty(Money amount) {
    return amount.isZero() ? QString() : amount.toString(2);
}

// The two values the code writes to the Kind column: cmdHSave stores the first, the reservation
// dialog the second. A row typed straight into the grid has an empty Kind until one of them saves
// it.
const QString kHotelInventory = QStringLiteral("Inventory");
const QString kHotelCrs = QStringLiteral("CRS");

// Six captions for a grid of seven columns: the contract sell price has no caption. That is why
// setCols follows setFormatString wherever these headings are set.
const char *const kHotelNightHeadings =
    "Date                 | Rooms         | Rate            | Total FC "
    "        | Total Payble     | Sell                    ";
constexpr int kHotelNightCols = 7;

} // namespace

// ---- Contract rates ----

HotelContractRates HotelContractRates::load(const platform::Db &db, const QString &hotelId,
                                            qint64 supplier, const QString &projectId) {
    // The exchange rate here is the contract's own, from HOTE102, not the one in the currency
    // table that selRecords reads. The sort order is part of the result, because forNight takes
    // the first line that fits. No matching contract gives an empty list, and then no night has a
    // rate.
    HotelContractRates rates;
    const auto rows = db.rows(
        QStringLiteral("SELECT HOTE102.CID, HOTE102.ExRate, HOTE103.RFrom, HOTE103.RTo, "
                       "HOTE103.TYPE, HOTE103.PFC, HOTE103.Sell FROM HOTE102 INNER JOIN HOTE103 "
                       "ON HOTE103.RRID = HOTE102.RRID WHERE HOTE102.HID = ? AND "
                       "HOTE102.PRTYCODE = ? AND HOTE102.PID = ? ORDER BY HOTE102.RRID, "
                       "HOTE103.SLNO"),
        {hotelId, supplier, projectId});
    for (const platform::Row &r : rows)
        rates.lines_.push_back({r.date(QStringLiteral("RFrom")), r.date(QStringLiteral("RTo")),
                                r.text(QStringLiteral("TYPE")), r.text(QStringLiteral("CID")),
                                r.money(QStringLiteral("ExRate")), r.money(QStringLiteral("PFC")),
                                r.money(QStringLiteral("Sell"))});
    return rates;
}

// Finds the rate line for one night by exact room type and date range, both ends included. Where
// ranges overlap the earlier line wins: with lines for 1 to 10 June and 10 to 20 June, the night
// of 10 June takes the first. A line lacking a valid start or end date is passed over, and no
// match gives nullopt, which fillNights shows as a blank rate.
std::optional<ContractRate> HotelContractRates::forNight(const QString &roomType,
                                                         const QDate &night) const {
    for (const ContractRate &line : lines_) {
        if (line.type == roomType && line.from.isValid() && line.to.isValid() &&
            line.from <= night && night <= line.to)
            return line;
    }
    return std::nullopt;
}

// ---- The hotel grid ----

HotelItems::HotelItems(FolderWindow &window) : QObject(&window), window_(window) {
    // The name is the key by which of() finds this object again, so the two strings must stay the
    // same.
    setObjectName(QStringLiteral("HotelItems"));
    // "CR" marks that no project has been picked. cmdHSave tests for it to decide whether to empty
    // the project box.
    tags_.insert(QStringLiteral("txtPro"), QStringLiteral("CR"));
    setUpGrid();
    setUpNightGrid();
    // Boxes set by this class come back through this connection too, which is how setting a date
    // in openFrame ends up pricing the nights.
    connect(&window_, &FolderWindow::boxChanged, this, &HotelItems::boxChanged);
}

HotelItems::~HotelItems() = default;

// Gives the one HotelItems of a window, creating it on first use. The window is its QObject parent
// and deletes it, so callers must not, and the reference must not outlive the window.
HotelItems &HotelItems::of(FolderWindow &window) {
    if (auto *items = window.findChild<HotelItems *>(QStringLiteral("HotelItems"),
                                                     Qt::FindDirectChildrenOnly))
        return *items;
    return *new HotelItems(window);
}

QDate HotelItems::workingDate() const {
    return window_.context().workingDate;
}

bool HotelItems::refundModeR() const {
    return window_.txtReCan == QLatin1String("R");
}

// Sets up the columns and hangs the callbacks on the grid. An edit runs BeforeStart, WhenStart,
// WhenEditing for typed text and WhenFinish. The callbacks capture this object, so the grid must
// not call them after it has gone.
void HotelItems::setUpGrid() {
    core::STDGRID &g = window_.GrdHotel;
    // One entry for each column up to Guest: "T" for text, blank for the two dates and the status,
    // whose own controls are laid over the cell. BeforeStart refuses the columns past Guest, so
    // the two limits must move together.
    QStringList editors;
    for (int c = 0; c <= hic::Guest; ++c)
        editors << (c == hic::DateIn || c == hic::DateOut || c == hic::Status
                        ? QString()
                        : QStringLiteral("T"));
    g.SetObjToArray(editors);
    g.SetMoveCols({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, hic::Guest, -1});
    g.column(hic::Supplier).picker = core::GridPicker::Lookup;
    g.column(hic::Supplier).focusPickerWhenEmpty = true;
    for (int c : {hic::Rooms, hic::Nights, hic::Payable, hic::Voucher})
        g.column(c).keyFilter = core::GridKeyFilter::Numeric;
    g.column(hic::Payable).formatOnLeave = core::formatTypedAmount(2);
    // The date picker and the status list take the keyboard over their cells.
    for (int c : {hic::DateIn, hic::DateOut, hic::Status})
        g.column(c).ownerEditor = true;

    g.BeforeStart = [this](core::GridEditor, int row, int col, bool &freeze) {
        // Row 0 holds the headings, and the columns past Guest are not edited in the grid.
        if (row < 1 || col > hic::Guest) {
            freeze = true;
            return;
        }
        window_.iKeyPress = 1;
        // The supplier comes from its list, except on a refund copy.
        window_.GrdHotel.column(hic::Supplier).picker =
            refundModeR() ? core::GridPicker::None : core::GridPicker::Lookup;
    };
    g.WhenStart = [this](core::GridEditor, int row, int col) {
        const QString cell = window_.GrdHotel.Grd(row, col);
        // Kept so that cancelPicker can put the cell back as it was before the picker opened.
        pickerCellEntered_ = cell;
        if (col == hic::DateIn || col == hic::DateOut) {
            const QDate date = platform::dates::parseDisplay(cell.trimmed());
            // The picker starts from the cell's date, or from the working date when the cell is
            // blank or unreadable. The cell itself is not touched until WhenFinish.
            dtpHotel_ = {true, platform::dates::toDisplay(date.isValid() ? date : workingDate())};
            emit pickersChanged();
        } else if (col == hic::Status) {
            cmbHotelStatus_.visible = true;
            // A blank cell leaves the list on the text it last had, and that text is what
            // WhenFinish writes into the cell.
            if (!cell.trimmed().isEmpty())
                cmbHotelStatus_.text = cell;
            emit pickersChanged();
        }
    };
    g.WhenFinish = [this](core::GridEditor, int row, int col, bool &) {
        core::STDGRID &grid = window_.GrdHotel;
        // The visible flag tells whether there is still something to write. It is cleared before
        // the cell is set, so a second finish for the same cell does nothing, and neither does one
        // that follows cancelPicker.
        if ((col == hic::DateIn || col == hic::DateOut) && dtpHotel_.visible) {
            dtpHotel_.visible = false;
            // With the date control disabled the picker closes and the cell keeps its text.
            if (window_.isInputEnabled(QStringLiteral("dtpHotel"))) {
                // A date typed whole, or a day alone of the month the cell showed.
                const QDate shown = platform::dates::parseDisplay(grid.Grd(row, col).trimmed());
                const QDate date = platform::dates::parseTyped(
                    dtpHotel_.text, shown.isValid() ? shown : workingDate());
                if (date.isValid()) {
                    grid.setGrd(row, col, platform::dates::toDisplay(date));
                } else {
                    // An unreadable date is reported to the user and replaced by the working date,
                    // so the cell does not keep text that the night count below could not parse.
                    const auto &c = window_.context();
                    platform::Messages::inform(core::messageText(c.system, 54, c.languageId),
                                               core::programTitle());
                    grid.setGrd(row, col, platform::dates::toDisplay(workingDate()));
                }
                const QDate in =
                    platform::dates::parseDisplay(grid.Grd(row, hic::DateIn).trimmed());
                const QDate out =
                    platform::dates::parseDisplay(grid.Grd(row, hic::DateOut).trimmed());
                // The nights follow from the two dates: 3 June to 7 June gives 4. With either date
                // blank or unreadable the old count stays. A departure before the arrival gives a
                // negative count.
                if (in.isValid() && out.isValid())
                    grid.setGrd(row, hic::Nights, QString::number(in.daysTo(out)));
                window_.SelectPricingDetails();
            }
            emit pickersChanged();
        } else if (col == hic::Status && cmbHotelStatus_.visible) {
            grid.setGrd(row, col, cmbHotelStatus_.text);
            cmbHotelStatus_.visible = false;
            emit pickersChanged();
        }
    };
    g.WhenEditing = [this](core::GridEditor kind, int, int) {
        if (kind == core::GridEditor::Text)
            txtGrdhotel_Change();
    };
    // The pick is reported as handled for any column, but a list opens for the supplier alone, and
    // then just when an openLookup handler has been set.
    g.WhenPick = [this](core::GridPicker, int, int col, bool &handled) {
        handled = true;
        if (col == hic::Supplier && openLookup)
            openLookup(lookup(QStringLiteral("BtnH2Hotel")));
    };
}

// Copies the text being typed into its cell at once and reprices the folder. It returns early when
// the editor is hidden or empty, so clearing the editor does not clear the cell from here. The
// reservation dialog calls it as well after a save.
void HotelItems::txtGrdhotel_Change() {
    core::STDGRID &g = window_.GrdHotel;
    const QString text = g.editor().text;
    if (!g.editor().visible || text.isEmpty())
        return;
    const int row = g.Row();
    const int col = g.Col();
    g.setGrd(row, col, text);
    // The reverse of the sum in WhenFinish: typing 4 nights against an arrival of 3 June sets the
    // departure to 7 June. Without a readable arrival the departure is left alone.
    if (col == hic::Nights) {
        const QDate in = platform::dates::parseDisplay(g.Grd(row, hic::DateIn).trimmed());
        if (in.isValid())
            g.setGrd(row, hic::DateOut,
                     platform::dates::toDisplay(in.addDays(core::leadingWhole(text))));
    }
    window_.SelectPricingDetails();
}

// Closes an open picker and undoes its effect on the cell. It relies on pickerCellEntered_, which
// WhenStart filled for the cell the grid still stands on.
void HotelItems::cancelPicker() {
    core::STDGRID &g = window_.GrdHotel;
    if (!(dtpHotel_.visible || cmbHotelStatus_.visible) || g.Row() < 1)
        return;
    // The status list wrote its text at once; the date was not written yet.
    g.setGrd(g.Row(), g.Col(), pickerCellEntered_);
    // Hiding the pickers here keeps a later WhenFinish from writing their text over the value just
    // restored.
    dtpHotel_.visible = cmbHotelStatus_.visible = false;
    emit pickersChanged();
    emit focusRequested(QStringLiteral("GrdHotel"));
}

// The supplier cell takes no typed text, because its code must come along with its name. This does
// not depend on refund mode, where BeforeStart also takes the list away.
bool HotelItems::refusesTyping() const {
    const core::STDGRID &g = window_.GrdHotel;
    return g.Row() >= 1 && g.Col() == hic::Supplier;
}

// The text is remembered in any case, but it reaches the cell only while the list is open over a
// status cell, so a late change cannot land in another column.
void HotelItems::cmbHotelStatus_Change(const QString &text) {
    cmbHotelStatus_.text = text;
    core::STDGRID &g = window_.GrdHotel;
    if (cmbHotelStatus_.visible && g.Col() == hic::Status && g.Row() >= 1)
        g.setGrd(g.Row(), hic::Status, text);
}

// Moves on from the picker that has the keyboard. Enter leaves each of the three. Left and Right
// also leave the status list, while in a date picker they do nothing here. MoveNext and MoveBack
// belong to the grid under the picker, so the night grid's picker moves grdHotel1.
void HotelItems::pickerKey(int key) {
    core::STDGRID &g = window_.GrdHotel;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (dtpHotel_.visible && enter) {
        g.MoveNext();
    } else if (cmbHotelStatus_.visible) {
        if (enter || key == Qt::Key_Right)
            g.MoveNext();
        else if (key == Qt::Key_Left)
            g.MoveBack();
    } else if (dtpGrdH_.visible && enter) {
        grdHotel1.MoveNext();
    }
}

// A picker lies over a cell, so it cannot stay open when the cells move beneath it. Its value is
// kept: WhenFinish is called by hand for the current cell, as if the user had left it, and the
// freeze result is ignored.
void HotelItems::gridScrolled() {
    bool freeze = false;
    core::STDGRID &g = window_.GrdHotel;
    if ((dtpHotel_.visible || cmbHotelStatus_.visible) && g.WhenFinish)
        g.WhenFinish(core::GridEditor::None, g.Row(), g.Col(), freeze);
    if (dtpGrdH_.visible && grdHotel1.WhenFinish)
        grdHotel1.WhenFinish(core::GridEditor::None, grdHotel1.Row(), grdHotel1.Col(), freeze);
}

// An untyped row may still become an inventory item, but a CRS row may not, since the frame would
// replace its Kind on save.
bool HotelItems::inventoryOrNone(int row) const {
    const QString kind = window_.GrdHotel.Grd(row, hic::Kind);
    return kind.isEmpty() || kind == kHotelInventory;
}

// Opens the editor that fits the row's Kind and returns true, or returns false when the row has
// none. A row outside the grid counts as having no Kind.
bool HotelItems::txtGrdHotel_DblClick() {
    core::STDGRID &g = window_.GrdHotel;
    const int row = g.Row();
    const QString kind = row >= 1 && row < g.Rows() ? g.Grd(row, hic::Kind) : QString();
    // A row typed straight in has nothing to open: its editor stays, edited where clicked.
    if (kind != kHotelCrs && kind != kHotelInventory)
        return false;
    g.HideAll();
    dtpHotel_.visible = cmbHotelStatus_.visible = false;
    emit pickersChanged();
    if (kind == kHotelCrs)
        emit reservationRequested(row, true);
    else
        openFrame(row);
    return true;
}

// Once the folder is past Saved, a single click opens the item just as a double click does.
void HotelItems::GrdHotel_Click() {
    if (window_.status() > int(FolderStatus::Saved))
        txtGrdHotel_DblClick();
}

// The counterpart of cmdInventory_Click: it takes rows with no Kind or with CRS and ignores
// inventory rows, so an item stays with the editor that saved it.
void HotelItems::cmdCRS_Click() {
    core::STDGRID &g = window_.GrdHotel;
    const int row = g.Row();
    const QString kind = g.Grd(row, hic::Kind);
    if (kind.isEmpty() || kind == kHotelCrs) {
        g.HideAll();
        emit reservationRequested(row, false);
    }
}

void HotelItems::cmdInventory_Click() {
    const int row = window_.GrdHotel.Row();
    if (!inventoryOrNone(row))
        return;
    window_.iKeyPress = 0;
    openFrame(row);
    emit focusRequested(QStringLiteral("txtHotel"));
}

// Looks for a row that owes money to nobody: a payable of 120.00 with a blank or zero supplier
// code makes it true. Rows with a zero or negative payable pass without a supplier.
bool HotelItems::FoundHotelError() const {
    const core::STDGRID &g = window_.GrdHotel;
    for (int r = 1; r < g.Rows(); ++r) {
        if (core::leadingAmount(g.Grd(r, hic::Payable)) > Money() &&
            core::leadingWhole(g.Grd(r, hic::SupplierCode)) == 0)
            return true;
    }
    return false;
}

// Maps a button to the query, headings and target of its pick list. Each query selects more
// columns than its headings caption, so the key travels with the name the user sees. An unknown
// button gives an empty lookup. It needs no object, and the reservation dialog borrows the
// currency list from it.
FolderLookup HotelItems::lookup(const QString &button) {
    const QString supplierSql =
        QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE "
                       "PRTYCUSTORSUPP=1");
    const QString supplierHeading =
        QStringLiteral("<Supplier Name                                                         "
                       "|<Code                               |");
    if (button == QLatin1String("BtnH2Hotel"))
        return {supplierSql, supplierHeading, QStringLiteral("SuppHotel"), false, 0, 0};
    if (button == QLatin1String("cmdSupp1"))
        return {supplierSql + QStringLiteral(" ORDER BY PRTYNAME"),
                supplierHeading,
                QStringLiteral("SelectHSupp"),
                true,
                1780,
                4230};
    if (button == QLatin1String("cmdHotel"))
        return {QStringLiteral("SELECT HName,HID,HID,HID FROM HOTE101 ORDER BY HName"),
                QStringLiteral("<Hotel Name                                                  |< "
                               "ID                                          "),
                QStringLiteral("SelectHotel"),
                true,
                1780,
                4230};
    if (button == QLatin1String("cmdRoom"))
        return {QStringLiteral("SELECT ROOMTYPE,ROOMTYPE,ROOMTYPE,ROOMTYPE,ROOMTYPE FROM HOTE100 "
                               "ORDER BY ROOMTYPE"),
                QStringLiteral("<Room Type                                                    |"),
                QStringLiteral("SelectRoom"),
                true,
                1780,
                4230};
    if (button == QLatin1String("cmdCurr"))
        return {QStringLiteral("SELECT CDesc, CID, ExRate, CID, CID FROM CURN100 ORDER BY CDesc"),
                QStringLiteral("<Currency Description                                          "
                               "       |<CID                                |"),
                QStringLiteral("SelCurr"),
                true,
                3350,
                4500};
    if (button == QLatin1String("cmdPro"))
        return {QStringLiteral("SELECT PName,PID,PID,PID FROM PROJ100 ORDER BY PName"),
                QStringLiteral("<Project Descrption                                            "
                               "       |<ID                               |"),
                QStringLiteral("txtPro"),
                true,
                1780,
                4230};
    return {};
}

// ---- The hotel frame ----

void HotelItems::setTag(const QString &box, const QString &value) {
    // A tag holds the key behind the text of a box, such as the supplier code behind the supplier
    // name. The contains test matters for an empty value: value() returns empty for a missing tag
    // too, and without the test a first empty setting would be neither stored nor signalled.
    if (tags_.value(box) == value && tags_.contains(box))
        return;
    tags_.insert(box, value);
    emit tagChanged(box, value);
}

void HotelItems::setUpNightGrid() {
    core::STDGRID &g = grdHotel1;
    g.cells().setCols(kHotelNightCols);
    g.cells().setRows(10);
    g.cells().setFormatString(QString::fromLatin1(kHotelNightHeadings));
    g.cells().setCols(kHotelNightCols);
    g.TheIDRow = 0;
    // The date column has no text editor, because the date picker dtpGrdH_ covers it.
    g.SetObjToArray({QString(), QStringLiteral("T"), QStringLiteral("T")});
    g.SetMoveCols({nightCol::Date, nightCol::Rooms, nightCol::Rate, -1});
    // Rooms and rate reach the cell when it is left, not on each key, so findTotal in WhenFinish
    // works on whole numbers.
    for (int c : {nightCol::Rooms, nightCol::Rate})
        g.column(c).commitEachKeystroke = false;
    g.BeforeStart = [this](core::GridEditor, int row, int, bool &freeze) {
        if (row < 1) {
            freeze = true;
            return;
        }
        window_.iKeyPress = 1;
    };
    g.WhenStart = [this](core::GridEditor, int row, int col) {
        if (col != nightCol::Date)
            return;
        const QString cell = grdHotel1.Grd(row, col);
        dtpGrdH_.visible = true;
        if (!cell.trimmed().isEmpty())
            dtpGrdH_.text = cell;
        emit pickersChanged();
    };
    g.WhenFinish = [this](core::GridEditor, int row, int col, bool &) {
        if (col == nightCol::Date) {
            if (dtpGrdH_.visible)
                grdHotel1.setGrd(row, col, dtpGrdH_.text);
            // The picker goes back to the working date after each use, so the next blank cell does
            // not open on the date just entered elsewhere.
            dtpGrdH_ = {false, platform::dates::toDisplay(workingDate())};
            emit pickersChanged();
        } else if (col == nightCol::Rooms || col == nightCol::Rate) {
            findTotal(row);
        }
    };
}

// Empties the night grid and gives it the wanted number of rows, heading included. Editors are
// closed first, so none is left over a cell that has been emptied.
void HotelItems::clearNightGrid(int rows) {
    core::STDGRID &g = grdHotel1;
    g.HideAll();
    g.cells().clearTexts();
    g.cells().setRows(rows);
    g.cells().setFormatString(QString::fromLatin1(kHotelNightHeadings));
    g.cells().setCols(kHotelNightCols);
    dtpGrdH_.visible = false;
    emit pickersChanged();
}

void HotelItems::grdHotel1_LeaveCell() {
    grdHotel1.leaveCell();
}

// Returns the contract lines for the hotel, supplier and project now in the tags, reading the
// database again just when one of the three has changed or openFrame has dropped the cache. The
// reference points into rates_ and goes stale at the next load.
const HotelContractRates &HotelItems::contractRates() {
    const auto key = std::make_tuple(tag(QStringLiteral("txtHotel")).trimmed(),
                                     core::leadingWhole(tag(QStringLiteral("txtSupp"))),
                                     tag(QStringLiteral("txtPro")).trimmed());
    if (!rates_ || key != ratesKey_) {
        rates_ = HotelContractRates::load(window_.context().company, std::get<0>(key),
                                          std::get<1>(key), std::get<2>(key));
        ratesKey_ = key;
    }
    return *rates_;
}

// Finds the percentage added to the payable when a night has no contract sell price. The first
// contract of the hotel, supplier and project counts if its commission is above zero; otherwise
// the supplier's DEFFCOMM does, on the same condition. Otherwise there is no markup and the sell
// price equals the payable.
std::optional<Money> HotelItems::markup() {
    const auto key = std::make_tuple(tag(QStringLiteral("txtHotel")).trimmed(),
                                     core::leadingWhole(tag(QStringLiteral("txtSupp"))),
                                     tag(QStringLiteral("txtPro")).trimmed());
    if (const auto it = markups_.find(key); it != markups_.end())
        return it->second;
    const platform::Db &db = window_.context().company;
    std::optional<Money> percent;
    const QVariant commission = db.scalar(
        QStringLiteral("SELECT Commission FROM HOTE102 WHERE PRTYCODE = ? AND HID = ? AND PID = ? "
                       "ORDER BY RRID"),
        {std::get<1>(key), std::get<0>(key), std::get<2>(key)});
    if (commission.isValid() && Money::fromVariant(commission) > Money()) {
        percent = Money::fromVariant(commission);
    } else {
        const QVariant deffcomm = db.scalar(
            QStringLiteral("SELECT DEFFCOMM FROM QEL0002TYPE WHERE PRTYCODE = ? AND PMCODE = 2"),
            {std::get<1>(key)});
        if (deffcomm.isValid() && Money::fromVariant(deffcomm) > Money())
            percent = Money::fromVariant(deffcomm);
    }
    // The absence of a markup is cached too, so an item without one does not query the database
    // again for every cell the user leaves.
    markups_.emplace(key, percent);
    return percent;
}

void HotelItems::findTotal() {
    findTotal(grdHotel1.Row());
}

// Reprices one night and then adds up all of them into the boxes. A row outside the grid skips the
// repricing: openFrame passes 0 to total the stored nights without altering them.
void HotelItems::findTotal(int row) {
    core::STDGRID &g = grdHotel1;
    if (row >= 1 && row < g.Rows()) {
        // For 2 rooms at 50.00 and an exchange rate of 0.8, the foreign total is 100.00 and the
        // payable 80.00. A contract sell price of 60.00 makes the sell 120.00; without one a
        // markup of 10 percent makes it 88.00, and with neither it stays 80.00. The foreign total
        // is rounded to two places before it is converted.
        const Money rooms = core::leadingAmount(g.Grd(row, nightCol::Rooms));
        const Money fc = hotelTimes(rooms, core::leadingAmount(g.Grd(row, nightCol::Rate)));
        const Money payable =
            hotelTimes(fc, core::leadingAmount(window_.box(QStringLiteral("txtEx1"))));
        const Money contractSell = core::leadingAmount(g.Grd(row, nightCol::ContractSell));
        Money sell = payable;
        // The contract's sell price goes before any markup and is not multiplied by the exchange
        // rate.
        if (contractSell > Money())
            sell = hotelTimes(rooms, contractSell);
        else if (const auto percent = markup())
            sell = payable + platform::percentOf(payable, *percent, platform::Round::Cent);
        g.setGrd(row, nightCol::TotalFc, hotelAmountOrEmpty(fc));
        g.setGrd(row, nightCol::TotalPayable, hotelAmountOrEmpty(payable));
        g.setGrd(row, nightCol::Sell, hotelAmountOrEmpty(sell));
    }
    // The sums run over nights, so 2 rooms on each of 3 nights give 6 in txtRooms, and txtRate is
    // the sum of the nightly rates.
    Money rooms, rate, fc, lc, sell;
    for (int r = 1; r < g.Rows(); ++r) {
        rooms += core::leadingAmount(g.Grd(r, nightCol::Rooms));
        rate += core::leadingAmount(g.Grd(r, nightCol::Rate));
        fc += core::leadingAmount(g.Grd(r, nightCol::TotalFc));
        lc += core::leadingAmount(g.Grd(r, nightCol::TotalPayable));
        sell += core::leadingAmount(g.Grd(r, nightCol::Sell));
    }
    window_.setBox(QStringLiteral("txtRooms"), QString::number(rooms.units() / Money::Scale));
    window_.setBox(QStringLiteral("txtRate"), rate.toString(2));
    window_.setBox(QStringLiteral("txtFC"), fc.toString(2));
    window_.setBox(QStringLiteral("txtLC"), lc.toString(2));
    window_.setBox(QStringLiteral("txtTPay"), sell.toString(2));
}

// Proposes a currency and exchange rate once hotel, supplier and room type are all known. An item
// whose grid row already has a currency keeps its own. The first contract of the hotel and
// supplier decides, whatever the project. The rate comes from the currency table, and fillNights
// replaces it when a contract line covers a night.
void HotelItems::selRecords() {
    const QString hotel = tag(QStringLiteral("txtHotel")).trimmed();
    const QString supplier = tag(QStringLiteral("txtSupp")).trimmed();
    if (hotel.isEmpty() || supplier.isEmpty() ||
        window_.box(QStringLiteral("txtRoom")).trimmed().isEmpty() ||
        !window_.GrdHotel.Grd(itemRow_, hic::Currency).isEmpty())
        return;
    const auto contract = window_.context().company.row(
        QStringLiteral("SELECT HOTE102.CID, CURN100.ExRate FROM HOTE102 LEFT JOIN CURN100 ON "
                       "CURN100.CID = HOTE102.CID WHERE HOTE102.HID = ? AND HOTE102.PRTYCODE = ? "
                       "ORDER BY HOTE102.RRID"),
        {hotel, core::leadingWhole(supplier)});
    // Without a contract the item is priced in GBP at a rate of 1, so the payable equals the
    // foreign total.
    window_.setBox(QStringLiteral("txtCurr1"),
                   contract ? contract->text(QStringLiteral("CID")) : QStringLiteral("GBP"));
    window_.setBox(QStringLiteral("txtEx1"),
                   contract ? contract->money(QStringLiteral("ExRate")).toPlainText()
                            : QStringLiteral("1"));
}

// Carries a change in one box on to those that depend on it. A supplier's user code brings its
// name and key, hotel, supplier or room bring the currency, and dates or nights refill the night
// grid.
void HotelItems::boxChanged(const QString &name) {
    if (name == QLatin1String("txtSuppUCode")) {
        const auto &c = window_.context();
        const QString code = core::LookupParty(
            c.company, c.extCustomer, QStringLiteral("PRTYUSRCODE"), window_.box(name), {},
            core::LookupTarget::custom(
                [this](const QString &text) { window_.setBox(QStringLiteral("txtSupp"), text); }),
            QStringLiteral("S"));
        setTag(QStringLiteral("txtSupp"), code);
    } else if (name == QLatin1String("txtSupp") || name == QLatin1String("txtHotel") ||
               name == QLatin1String("txtRoom")) {
        selRecords();
    } else if (name == QLatin1String("dtpFrm") || name == QLatin1String("dtpTo")) {
        fillNights();
    } else if (name == QLatin1String("txtNo")) {
        // fillNights writes txtNo itself. Without this test that write would come back here and
        // start working out the departure date again.
        if (fillingNights_)
            return;
        const QDate from = platform::dates::parseDisplay(window_.box(QStringLiteral("dtpFrm")));
        if (!from.isValid())
            return;
        const QString to = platform::dates::toDisplay(
            from.addDays(core::leadingWhole(window_.box(QStringLiteral("txtNo")))));
        // When the departure date comes out unchanged, setting its box would bring about no change
        // to react to, so the nights are filled directly. Otherwise the new date does it: 4 nights
        // from 3 June set dtpTo to 7 June, and its branch above calls fillNights.
        if (to == window_.box(QStringLiteral("dtpTo")))
            fillNights();
        else
            window_.setBox(QStringLiteral("dtpTo"), to);
    }
}

// Rebuilds the night grid from the two dates and prices each night from the contract. Whatever was
// typed in the grid is lost, rooms included, and no totals are computed here: they follow when
// rooms or rate are entered. Equal, reversed or unreadable dates leave the grid empty.
// fillingNights_ is a counter so that nested calls keep the guard up until the outermost one ends.
void HotelItems::fillNights() {
    ++fillingNights_;
    clearNightGrid(10);
    const QDate from = platform::dates::parseDisplay(window_.box(QStringLiteral("dtpFrm")));
    const QDate to = platform::dates::parseDisplay(window_.box(QStringLiteral("dtpTo")));
    const qint64 nights = from.isValid() && to.isValid() ? from.daysTo(to) : 0;
    window_.setBox(QStringLiteral("txtNo"), QString::number(nights));
    if (nights > 0) {
        // One row for the heading, one for each night and nine spare ones: a stay of 4 nights
        // gives 14 rows.
        grdHotel1.cells().setRows(int(nights) + 10);
        // This refers to the cached rates, so nothing in the loop may change the hotel, supplier
        // or project tags and ask for contract rates again, nor reopen the frame.
        const HotelContractRates &rates = contractRates();
        const QString roomType = window_.box(QStringLiteral("txtRoom"));
        for (int i = 0; i < nights; ++i) {
            // The departure day is not a night: 3 June to 7 June fills 3, 4, 5 and 6 June, in rows
            // 1 to 4.
            const QDate night = from.addDays(i);
            grdHotel1.setGrd(i + 1, nightCol::Date, platform::dates::toDisplay(night));
            if (const auto rate = rates.forNight(roomType, night)) {
                window_.setBox(QStringLiteral("txtCurr1"), rate->currency);
                window_.setBox(QStringLiteral("txtEx1"), rate->exRate.toPlainText());
                grdHotel1.setGrd(i + 1, nightCol::Rate, rate->pfc.toString(2));
                // Kept out of sight of the user's entries for findTotal, which prefers it to the
                // markup.
                grdHotel1.setGrd(i + 1, nightCol::ContractSell, rate->sell.toPlainText());
            } else {
                grdHotel1.setGrd(i + 1, nightCol::Rate, QString());
            }
        }
    }
    --fillingNights_;
}

void HotelItems::showFrame(bool shown) {
    frameVisible_ = shown;
    emit frameShownChanged(shown);
}

// Loads an item into the frame. Setting a box can trigger lookups and pricing, so the steps have a
// fixed order: item row and currency, then supplier, hotel, room and project, then the dates, and
// last the stored nights over whatever the dates produced.
void HotelItems::openFrame(int row) {
    core::STDGRID &g = window_.GrdHotel;
    if (row < 1 || row >= g.Rows())
        return;
    // Set before any box, because selRecords looks at this row's currency and cmdHSave writes back
    // to this row.
    itemRow_ = row;
    // The contract is read again for every opening.
    rates_.reset();
    markups_.clear();
    showFrame(true);
    const auto &c = window_.context();
    // The currency first: a row without one takes the contract's when the hotel is set.
    window_.setBox(QStringLiteral("txtCurr1"), g.Grd(row, hic::Currency));
    window_.setBox(QStringLiteral("txtEx1"), g.Grd(row, hic::ExRate));
    window_.setBox(QStringLiteral("txtSupp"), g.Grd(row, hic::Supplier));
    setTag(QStringLiteral("txtSupp"), g.Grd(row, hic::SupplierCode));
    // Looks the supplier up by key, which brings in the current name and user code in place of the
    // name stored in the row.
    const QString code =
        core::LookupParty(c.company, c.extCustomer, QStringLiteral("PRTYCODE"),
                          QString::number(core::leadingWhole(g.Grd(row, hic::SupplierCode))),
                          core::LookupTarget::custom([this](const QString &text) {
                              window_.setBox(QStringLiteral("txtSuppUCode"), text);
                          }),
                          core::LookupTarget::custom([this](const QString &text) {
                              window_.setBox(QStringLiteral("txtSupp"), text);
                          }),
                          QStringLiteral("S"));
    setTag(QStringLiteral("txtSupp"), code);
    // The hotel tag goes before its box: the box change runs selRecords, which reads the key from
    // the tag.
    setTag(QStringLiteral("txtHotel"), g.Grd(row, hic::HotelId));
    window_.setBox(QStringLiteral("txtHotel"), g.Grd(row, hic::HotelName));
    window_.setBox(QStringLiteral("txtRoom"), g.Grd(row, hic::Type));
    // The last of the three keys that contractRates needs. All must be in place before the dates
    // below start the pricing.
    setTag(QStringLiteral("txtPro"), g.Grd(row, hic::ProjectId));
    window_.setBox(QStringLiteral("txtPro"), g.Grd(row, hic::ProjectName));
    const QString today = platform::dates::toDisplay(c.today ? c.today() : QDate::currentDate());
    const auto dateOr = [&](int col) {
        const QString cell = g.Grd(row, col).trimmed();
        return cell.isEmpty() ? today : cell;
    };
    window_.setBox(QStringLiteral("dtpFrm"), dateOr(hic::DateIn));
    window_.setBox(QStringLiteral("dtpTo"), dateOr(hic::DateOut));
    // Comes after the dates and can overrule them: with 3 to 7 June in the row but 5 in its nights
    // cell, the departure becomes 8 June.
    window_.setBox(QStringLiteral("txtNo"), g.Grd(row, hic::Nights));
    window_.setBox(QStringLiteral("cmbPayment"), g.Grd(row, hic::PayMode));
    window_.setBox(FolderWindow::arrayName(QStringLiteral("txtHotelNotes"), 0),
                   g.Grd(row, hic::NotesPrinted));
    window_.setBox(FolderWindow::arrayName(QStringLiteral("txtHotelNotes"), 1),
                   g.Grd(row, hic::NotesNotPrinted));

    // The stored nights of this item replace what the dates priced.
    clearNightGrid(13);
    // The store holds the nights of all hotel items together, and MapRow names the grid row a
    // night belongs to.
    const core::STDGRID &store = window_.flxHotelZoom;
    const QString mapRow = QString::number(row);
    int night = 1;
    for (int s = 1; s < store.Rows(); ++s) {
        if (store.Grd(s, storeCol::MapRow) != mapRow ||
            store.Grd(s, storeCol::Kind) != QLatin1String("Hotel"))
            continue;
        grdHotel1.AddOptional(night);
        // The night columns from 0 to Sell are copied to a run of store columns starting at Date,
        // here and in cmdHSave. A column added to one layout must be added at the same place in
        // the other. The contract sell price lies outside the run, in SellTemp.
        for (int col = 0; col <= nightCol::Sell; ++col)
            grdHotel1.setGrd(night, col, store.Grd(s, storeCol::Date + col));
        grdHotel1.setGrd(night, nightCol::ContractSell, store.Grd(s, storeCol::SellTemp));
        ++night;
    }
    findTotal(0);
}

// Writes the frame back to the item's row and its nights to the store, then reprices the folder
// and closes the frame. Nothing is written if the remembered row is no longer in the grid.
void HotelItems::cmdHSave() {
    // Leaves the cell being edited first, so that an entry not yet committed counts in the totals
    // copied below.
    grdHotel1_LeaveCell();
    core::STDGRID &g = window_.GrdHotel;
    const int r = itemRow_;
    if (r < 1 || r >= g.Rows())
        return;
    const auto box = [this](const char *name) { return window_.box(QString::fromLatin1(name)); };
    g.setGrd(r, hic::Supplier, box("txtSupp"));
    g.setGrd(r, hic::SupplierCode, tag(QStringLiteral("txtSupp")));
    g.setGrd(r, hic::HotelName, box("txtHotel"));
    g.setGrd(r, hic::HotelId, tag(QStringLiteral("txtHotel")));
    g.setGrd(r, hic::Rooms, box("txtRooms"));
    g.setGrd(r, hic::Type, box("txtRoom"));
    g.setGrd(r, hic::DateIn, box("dtpFrm"));
    g.setGrd(r, hic::DateOut, box("dtpTo"));
    g.setGrd(r, hic::Nights, box("txtNo"));
    g.setGrd(r, hic::Payable, box("txtLC"));
    g.setGrd(r, hic::Currency, box("txtCurr1"));
    g.setGrd(r, hic::PayMode, box("cmbPayment"));
    // From now on a double click on this row opens the frame again.
    g.setGrd(r, hic::Kind, kHotelInventory);
    g.setGrd(r, hic::ExRate, box("txtEx1"));
    g.setGrd(r, hic::ProjectId, tag(QStringLiteral("txtPro")));
    g.setGrd(r, hic::ProjectName, box("txtPro"));
    g.setGrd(r, hic::SellTotal, box("txtTPay"));
    g.setGrd(r, hic::NotesPrinted,
             window_.box(FolderWindow::arrayName(QStringLiteral("txtHotelNotes"), 0)));
    g.setGrd(r, hic::NotesNotPrinted,
             window_.box(FolderWindow::arrayName(QStringLiteral("txtHotelNotes"), 1)));

    // Night n takes the next store row that is free or already this item's; the item's rows
    // left over from a longer stay are freed, so they are neither saved nor invoiced.
    core::STDGRID &store = window_.flxHotelZoom;
    const QString mapRow = QString::number(r);
    // One flag for each store row, grown together with the store, marking the rows this save has
    // filled. The clean-up at the end frees the item's other rows.
    std::vector<bool> written(std::size_t(store.Rows()), false);
    int s = 1;
    // The first night without rooms ends the list, even if later ones have some. With rooms on
    // nights 1, 2 and 4, just 1 and 2 are stored.
    for (int n = 1; n < grdHotel1.Rows(); ++n) {
        if (grdHotel1.Grd(n, nightCol::Rooms).trimmed().isEmpty())
            break;
        // With store rows 1 to 3 belonging to items 1, 2 and 1, saving three nights of item 1
        // fills rows 1 and 3 and appends row 4. The row of item 2 is stepped over.
        while (s < store.Rows() && !store.Grd(s, storeCol::MapRow).isEmpty() &&
               store.Grd(s, storeCol::MapRow) != mapRow)
            ++s;
        if (s >= store.Rows()) {
            store.cells().appendRow();
            written.push_back(false);
        }
        store.setGrd(s, storeCol::MapRow, mapRow);
        store.setGrd(s, storeCol::FolderNo, box("txtFolder"));
        store.setGrd(s, storeCol::ItemNo, QString::number(n));
        for (int col = 0; col <= nightCol::Sell; ++col)
            store.setGrd(s, storeCol::Date + col, grdHotel1.Grd(n, col));
        store.setGrd(s, storeCol::Kind, QStringLiteral("Hotel"));
        store.setGrd(s, storeCol::SellTemp, grdHotel1.Grd(n, nightCol::ContractSell));
        written[std::size_t(s)] = true;
        ++s;
    }
    for (int left = 1; left < store.Rows(); ++left) {
        // Leftover rows are cleared in place, not removed, so the positions of the other items'
        // nights do not shift while the loop runs.
        if (!written[std::size_t(left)] && store.Grd(left, storeCol::MapRow) == mapRow)
            store.ClearRow(left);
    }

    window_.SelectPricingDetails();
    // A project picked keeps its name; the box of one never picked is emptied.
    if (tag(QStringLiteral("txtPro")) == QLatin1String("CR"))
        window_.setBox(QStringLiteral("txtPro"), {});
    window_.setBox(QStringLiteral("cmbPayment"), {});
    showFrame(false);
}

// Closing is enough to cancel, because the edits live in the boxes and the night grid until
// cmdHSave copies them out. The item's row and the stored nights are still as they were.
void HotelItems::cmdHCancel() {
    showFrame(false);
}

// ---- The reservation dialog ----

HotelReservation::HotelReservation(FolderWindow &window, QObject *parent)
    : QObject(parent), window_(window) {
    // A dialog not yet opened on a row starts with both dates at the working date.
    const QString today = platform::dates::toDisplay(workingDate());
    fields_.insert(QStringLiteral("txtDateIn"), today);
    fields_.insert(QStringLiteral("txtDateOut"), today);
}

const QStringList &HotelReservation::fieldNames() {
    static const QStringList names = {
        QStringLiteral("txtHName"),  QStringLiteral("txtVen"),     QStringLiteral("txtVenUCode"),
        QStringLiteral("txtCity"),   QStringLiteral("txtCurr"),    QStringLiteral("txtLC"),
        QStringLiteral("txtHC"),     QStringLiteral("CmbCommOn"),  QStringLiteral("txtPayable"),
        QStringLiteral("txtDateIn"), QStringLiteral("txtDateOut"), QStringLiteral("txtNights"),
        QStringLiteral("txtPax"),    QStringLiteral("cmbStatus"),  QStringLiteral("cmbPayment"),
        QStringLiteral("txtDesc"),   QStringLiteral("txtVNo"),     QStringLiteral("txtCNo"),
        QStringLiteral("txtGen"),    QStringLiteral("txtAdd"),     QStringLiteral("txtPhone"),
        QStringLiteral("txtfax"),    QStringLiteral("txtRRD"),     QStringLiteral("txtCP")};
    return names;
}

FolderLookup HotelReservation::lookup(const QString &button) {
    if (button == QLatin1String("cmdVen"))
        return {QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE "
                               "PRTYCUSTORSUPP=1"),
                QStringLiteral("<Supplier Name                                                   "
                               "      |<Code                               |"),
                QStringLiteral("SelectSupp"),
                true,
                2980,
                4230};
    if (button == QLatin1String("cmdHotel"))
        return {QStringLiteral("SELECT HName,HID,HID,HID FROM HOTE101"),
                QStringLiteral("<Hotel Name                                                  |< "
                               "ID                                          "),
                QStringLiteral("SelectHotel"),
                true,
                1780,
                4230};
    if (button == QLatin1String("cmdCity"))
        return {QStringLiteral(
                    "SELECT CITYNAME,CITYID,CITYCODE,CITYCODE FROM CityCodes ORDER BY CITYNAME"),
                QStringLiteral("<City Name                                                       "
                               "  |<Id                               |"),
                QStringLiteral("SelCity"),
                true,
                3350,
                4500};
    if (button == QLatin1String("cmdCurr"))
        return HotelItems::lookup(QStringLiteral("cmdCurr"));
    return {};
}

QDate HotelReservation::workingDate() const {
    return window_.context().workingDate;
}

void HotelReservation::setTag(const QString &name, const QString &value) {
    tags_.insert(name, value);
}

// Stores a field and lets dependent fields follow. Equal text returns at once, which ends the
// circle between dates and nights: from 3 June, typing 5 nights sets the departure to 8 June,
// whose change computes 5 nights again and stops there.
void HotelReservation::setField(const QString &name, const QString &text) {
    if (fields_.value(name) == text && fields_.contains(name))
        return;
    fields_.insert(name, text);
    // A raised counter holds back the follow-up work while several fields are loaded, yet
    // listeners still hear of each change.
    if (!updating_)
        changedField(name);
    emit changed();
}

// Works out what depends on a changed field. Dates give the nights, nights give the departure and
// the payable, and the home amount gives the payable. Changing a date therefore reaches the
// payable by way of the nights, if their number changes.
void HotelReservation::changedField(const QString &name) {
    if (name == QLatin1String("txtHC")) {
        recomputePayable();
    } else if (name == QLatin1String("txtDateIn") || name == QLatin1String("txtDateOut")) {
        const QDate in = platform::dates::parseDisplay(field(QStringLiteral("txtDateIn")));
        const QDate out = platform::dates::parseDisplay(field(QStringLiteral("txtDateOut")));
        if (in.isValid() && out.isValid())
            setField(QStringLiteral("txtNights"), QString::number(in.daysTo(out)));
    } else if (name == QLatin1String("txtNights")) {
        const QDate in = platform::dates::parseDisplay(field(QStringLiteral("txtDateIn")));
        if (in.isValid())
            setField(QStringLiteral("txtDateOut"),
                     platform::dates::toDisplay(in.addDays(core::leadingWhole(field(name)))));
        recomputePayable();
    } else if (name == QLatin1String("txtVenUCode")) {
        const auto &c = window_.context();
        // Held up so that the name written by the lookup is stored without follow-up work.
        ++updating_;
        const QString code =
            core::LookupParty(c.company, c.extCustomer, QStringLiteral("PRTYUSRCODE"), field(name),
                              {}, core::LookupTarget::custom([this](const QString &text) {
                                  setField(QStringLiteral("txtVen"), text);
                              }),
                              QStringLiteral("S"));
        --updating_;
        setTag(QStringLiteral("txtVen"), code);
    }
}

// Fills the dialog from a grid row and remembers the row for cmdSave_Click. A row outside the grid
// is ignored and the dialog keeps what it had.
void HotelReservation::open(int row, bool fromDoubleClick) {
    const core::STDGRID &g = window_.GrdHotel;
    if (row < 1 || row >= g.Rows())
        return;
    row_ = row;
    const auto cell = [&](int col) { return g.Grd(row, col); };
    const auto number = [&](int col) { return core::leadingAmount(cell(col)).toPlainText(); };
    // The fields go in one by one, and without this a half-loaded row would recompute the nights
    // and the payable. The user sees the stored figures as they are.
    ++updating_;
    setField(QStringLiteral("txtHName"), cell(hic::HotelName));
    setTag(QStringLiteral("txtHName"), cell(hic::HotelId));
    setField(QStringLiteral("txtVen"), cell(hic::Supplier));
    setTag(QStringLiteral("txtVen"), cell(hic::SupplierCode));
    const auto &c = window_.context();
    const QString code =
        core::LookupParty(c.company, c.extCustomer, QStringLiteral("PRTYCODE"),
                          QString::number(core::leadingWhole(cell(hic::SupplierCode))),
                          core::LookupTarget::custom([this](const QString &text) {
                              setField(QStringLiteral("txtVenUCode"), text);
                          }),
                          core::LookupTarget::custom([this](const QString &text) {
                              setField(QStringLiteral("txtVen"), text);
                          }),
                          QStringLiteral("S"));
    setTag(QStringLiteral("txtVen"), code);
    // First the supplier's own basis. Further down the basis stored in the row replaces it if
    // there is one, and with no supplier it becomes Purchase.
    SetCommOnFromSupplier(core::leadingWhole(code));
    setField(QStringLiteral("txtCity"), cell(hic::City));
    setTag(QStringLiteral("txtCity"), cell(hic::CityCode));
    setField(QStringLiteral("txtCurr"), cell(hic::Currency));
    setField(QStringLiteral("txtLC"), number(hic::AmountLc));
    setField(QStringLiteral("txtHC"), number(hic::AmountHc));
    setField(QStringLiteral("txtPayable"), number(hic::Payable));
    const QString program = platform::dates::toDisplay(workingDate());
    // A double click shows the row's dates as they stand, blank included. Opened otherwise, a
    // blank date becomes the working date.
    const auto dateOf = [&](int col) {
        return fromDoubleClick || !cell(col).trimmed().isEmpty() ? cell(col) : program;
    };
    setField(QStringLiteral("txtDateIn"), dateOf(hic::DateIn));
    setField(QStringLiteral("txtDateOut"), dateOf(hic::DateOut));
    setField(QStringLiteral("txtNights"), cell(hic::Nights));
    setField(QStringLiteral("txtPax"), cell(hic::Pax));
    setField(QStringLiteral("cmbStatus"), cell(hic::Status));
    setField(QStringLiteral("cmbPayment"), cell(hic::PayMode));
    const std::pair<const char *, int> texts[] = {
        {"txtDesc", hic::RoomDesc},   {"txtVNo", hic::Voucher},  {"txtCNo", hic::ConfirmationNo},
        {"txtGen", hic::GeneralInfo}, {"txtAdd", hic::Address},  {"txtPhone", hic::Phone},
        {"txtfax", hic::Fax},         {"txtRRD", hic::RateDesc}, {"txtCP", hic::CancelPolicy}};
    for (const auto &[name, col] : texts)
        setField(QString::fromLatin1(name), cell(col));
    const qint64 vendor = core::leadingWhole(tag(QStringLiteral("txtVen")));
    if (vendor != 0 && !cell(hic::CommOn).isEmpty())
        setField(QStringLiteral("CmbCommOn"), cell(hic::CommOn));
    else if (vendor == 0)
        setField(QStringLiteral("CmbCommOn"), QStringLiteral("Purchase"));
    --updating_;
    // Locked from Invoiced through PartialRefund, both included. isInputEnabled then decides field
    // by field.
    locked_ = window_.status() >= int(FolderStatus::Invoiced) &&
              window_.status() <= int(FolderStatus::PartialRefund);
    emit changed();
}

// In a locked folder the descriptive texts, the voucher and the confirmation number can still be
// edited. Supplier, dates and amounts cannot, since they are not in the list.
bool HotelReservation::isInputEnabled(const QString &control) const {
    static const QStringList open = {
        QStringLiteral("txtAdd"), QStringLiteral("txtDesc"), QStringLiteral("txtVNo"),
        QStringLiteral("txtCNo"), QStringLiteral("txtGen"),  QStringLiteral("txtPhone"),
        QStringLiteral("txtfax"), QStringLiteral("txtRRD"),  QStringLiteral("txtCP")};
    return !locked_ || open.contains(control);
}

void HotelReservation::SetCommOnFromSupplier(qint64 vllSUPPCODE) {
    setField(QStringLiteral("CmbCommOn"),
             CommOnFromSupplier(window_.context().company, vllSUPPCODE, 2));
}

// The payable is recomputed explicitly, because changedField has no branch for the basis.
void HotelReservation::CmbCommOn_Click(const QString &basis) {
    setField(QStringLiteral("CmbCommOn"), basis);
    recomputePayable();
}

// Converts the local amount into txtHC with the currency's rate: 100 at 0.8 gives 80.00. A
// currency with no rate, or a rate of zero, passes the amount through unchanged. The payable
// follows through setField when txtHC gets a new text.
void HotelReservation::txtLC_LostFocus() {
    const QVariant rate =
        window_.context().company.scalar(QStringLiteral("SELECT ExRate FROM CURN100 WHERE CID = ?"),
                                         {field(QStringLiteral("txtCurr")).trimmed()});
    const Money exRate = rate.isValid() && !rate.isNull() ? Money::fromVariant(rate) : Money();
    setTag(QStringLiteral("txtCurr"), exRate.toPlainText());
    const Money lc = core::leadingAmount(field(QStringLiteral("txtLC")));
    setField(QStringLiteral("txtLC"), twoDigitAmount(lc));
    setField(QStringLiteral("txtHC"),
             twoDigitAmount(exRate.isZero() ? lc : hotelTimes(lc, exRate)));
}

// Takes the payable for one night from the home amount, the supplier and the basis, then
// multiplies it by the nights: 80.00 for 4 nights gives 320.00. With no nights entered it shows
// one night's amount instead of zero. The tag keeps the amount for a single night.
void HotelReservation::recomputePayable() {
    const Money perNight = PayableFromHC(
        window_.context().company, core::leadingWhole(tag(QStringLiteral("txtVen"))),
        core::leadingAmount(field(QStringLiteral("txtHC"))), field(QStringLiteral("CmbCommOn")), 2);
    setTag(QStringLiteral("txtPayable"), perNight.toPlainText());
    const qint64 nights = core::leadingWhole(field(QStringLiteral("txtNights")));
    ++updating_;
    setField(QStringLiteral("txtPayable"),
             (nights != 0 ? perNight * nights : perNight).toString(2));
    --updating_;
}

void HotelReservation::PositionMe() {
    window_.iKeyPress = 0;
}

// Entering one of these four fields sets the window's iKeyPress to 1. Leaving them does not set it
// back; PositionMe does.
void HotelReservation::textGotFocus(const QString &control) {
    if (control == QLatin1String("txtCP") || control == QLatin1String("txtAdd") ||
        control == QLatin1String("txtGen") || control == QLatin1String("txtRRD"))
        window_.iKeyPress = 1;
}

// Writes the dialog back to its row. The payable is computed afresh first, so it agrees with the
// supplier, basis and nights now in the fields, and a figure loaded from the row or typed over is
// replaced.
void HotelReservation::cmdSave_Click() {
    recomputePayable();
    core::STDGRID &g = window_.GrdHotel;
    const int r = row_;
    if (r < 1 || r >= g.Rows())
        return;
    const auto number = [&](const char *name) {
        return core::leadingAmount(field(QString::fromLatin1(name))).toPlainText();
    };
    const std::pair<const char *, int> texts[] = {
        {"txtHName", hic::HotelName}, {"txtVen", hic::Supplier},  {"txtCity", hic::City},
        {"txtCurr", hic::Currency},   {"CmbCommOn", hic::CommOn}, {"txtDateIn", hic::DateIn},
        {"txtDateOut", hic::DateOut}, {"cmbStatus", hic::Status}, {"cmbPayment", hic::PayMode},
        {"txtDesc", hic::RoomDesc},   {"txtVNo", hic::Voucher},   {"txtCNo", hic::ConfirmationNo},
        {"txtGen", hic::GeneralInfo}, {"txtAdd", hic::Address},   {"txtPhone", hic::Phone},
        {"txtfax", hic::Fax},         {"txtRRD", hic::RateDesc},  {"txtCP", hic::CancelPolicy}};
    for (const auto &[name, col] : texts)
        g.setGrd(r, col, field(QString::fromLatin1(name)));
    g.setGrd(r, hic::HotelId, tag(QStringLiteral("txtHName")));
    g.setGrd(r, hic::SupplierCode, tag(QStringLiteral("txtVen")));
    g.setGrd(r, hic::CityCode, tag(QStringLiteral("txtCity")));
    g.setGrd(r, hic::AmountLc, number("txtLC"));
    g.setGrd(r, hic::AmountHc, number("txtHC"));
    // The payable goes in with two decimals, as the grid shows it, while the two amounts above are
    // stored as plain numbers.
    g.setGrd(r, hic::Payable, core::leadingAmount(field(QStringLiteral("txtPayable"))).toString(2));
    g.setGrd(r, hic::Nights,
             QString::number(core::leadingWhole(field(QStringLiteral("txtNights")))));
    g.setGrd(r, hic::Pax, QString::number(core::leadingWhole(field(QStringLiteral("txtPax")))));
    g.setGrd(r, hic::Kind, kHotelCrs);
    // This acts just when the grid's own editor is open with text in it, and otherwise returns
    // without repricing. The call below is needed for that case.
    HotelItems::of(window_).txtGrdhotel_Change();
    window_.SelectPricingDetails();
}

// ---- The hotel card ----

HotelCard loadHotelCard(const platform::Db &db, const QString &hotelId, const QString &roomType,
                        const QString &hotelName, const QString &galleryFolder) {
    // Collects what is known of a hotel and leaves the rest of the card at its defaults. A blank
    // or unknown hotel id gives no hotel details, an empty room type no facilities, and an empty
    // hotel name no room picture. These conditions are tested separately, so a card can be partly
    // filled.
    HotelCard card;
    const QString id = hotelId.trimmed();
    if (!id.isEmpty()) {
        if (const auto hotel =
                db.row(QStringLiteral("SELECT * FROM HOTE101 WHERE HID = ?"), {id})) {
            card.name = hotel->text(QStringLiteral("HName"));
            card.location = platform::toText(db.scalar(
                QStringLiteral("SELECT CITYNAME FROM CityCodes WHERE CITYCODE = (SELECT CITYCODE "
                               "FROM HOTE101 WHERE HID = ?)"),
                {id}));
            card.star = hotel->text(QStringLiteral("STAR"));
            card.hotelFacilities = hotel->text(QStringLiteral("HDes"));
            card.web = hotel->text(QStringLiteral("URL"));
            card.hotelPicture =
                reference::galleryPicture(galleryFolder, hotel->text(QStringLiteral("IMAGE")));
        }
    }
    if (!roomType.isEmpty())
        card.roomFacilities = platform::toText(
            db.scalar(QStringLiteral("SELECT TYPEDesc FROM HOTE201 WHERE HID = ? AND TYPE = ?"),
                      {id, roomType}));
    if (hotelName.isEmpty())
        return card;
    card.roomPicture = reference::galleryPicture(
        galleryFolder, platform::toText(db.scalar(
                           QStringLiteral("SELECT IMAGE FROM HOTE201 WHERE HID = ? AND TYPE = ?"),
                           {id, roomType})));
    return card;
}

// Writes an amount with two decimals and at least two digits before the point: 5 becomes 05.00,
// 12.5 becomes 12.50 and -3.2 becomes -03.20. The sign is taken off first, because in -3.20 the
// point would not be at position 1 and the leading zero would be missed.
QString twoDigitAmount(const Money &amount) {
    QString text = amount.abs().toString(2);
    if (text.indexOf(QLatin1Char('.')) == 1)
        text.prepend(QLatin1Char('0'));
    return amount < Money() ? QStringLiteral("-") + text : text;
}

} // namespace tarvik::travel::folder
