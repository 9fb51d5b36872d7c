/*
 * Sets up seven service grids of the folder window and runs their cell rules: editors, dates, VAT,
 * amounts, arrow keys, pick lists and the item dialog. The constructor calls configure for each
 * grid, which hangs hooks on it; each hook passes on which grid it serves, and the handlers look
 * up what differs between grids in one rules table. A pick travels from WhenPick through lookupFor
 * to openLookup, and its answer comes back to pickReturned under the same key. Handlers write
 * derived cells first and call SelectPricingDetails after them, so that the pricing reads settled
 * rows. The units of the product last looked up are shared between otherProduct and beforeStart.
 */
#include "travel/folder/ServiceGrids.h"

#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "platform/Rounding.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/ServiceAmounts.h"

#include <algorithm>

namespace tarvik::travel::folder {

using core::GridEditor;
using platform::Money;

namespace {

bool holds(const std::vector<int> &columns, int col) {
    return std::find(columns.begin(), columns.end(), col) != columns.end();
}

QString padded(const char *text, int blanks) {
    return QString::fromLatin1(text) + QString(blanks, QLatin1Char(' '));
}

// The blanks follow the text and do not fill it up to a width: "<Type" puts 62 characters before
// the first bar, "<Supplier Name" 71.
QString listHeading(const char *first, const char *second) {
    return padded(first, 57) + u'|' + padded(second, 31) + u'|';
}

// The order of the selected columns matters: pickReturned takes the chosen row's cells by
// position, with the supplier's name in cell 0 and its code in cell 2. In the tax list the code is
// cell 1 and the rate cell 2.
const QString kSupplierSql =
    QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE "
                   "PRTYCUSTORSUPP=1");
const QString kTaxSql = QStringLiteral("SELECT TAXNAME,TAXNO,TAXRATE,TAXNO FROM QEL0012");

// exactProductText gives "0" for a text with a stray character, so a cell is first read as an
// amount and handed on as plain decimal text.
QString leadingText(const QString &text) {
    return core::leadingAmount(text.trimmed()).toPlainText();
}

} // namespace

// What sets one grid apart from the others; one row per grid in kRules.
struct ServiceGrids::Rules {
    // A column with a pick list. The key goes out with the lookup and has to match an entry of the
    // answers table in pickReturned, or the chosen row is not taken.
    struct Pick {
        int column;
        const char *key;
        enum Kind { Supplier, Tax, InsuranceType, Product } kind;
    };
    FolderGrid grid;
    int lastEditorColumn = 18;         // no editor opens beyond it
    std::vector<int> noEditor;         // besides the hidden columns
    std::vector<int> dateColumns;      // checked and rewritten "dd/MMM/yyyy" when left
    std::vector<int> numeric;          // NumericKeyFilter
    std::vector<int> refuseKeys = {0}; // filled by the pick list only
    int statusColumn = -1;             // the status combo ("OK", "Pending", typing allowed)
    bool statusRightMoves = true;      // Right in the status combo moves on
    // whenFinish rebuilds the pricing when this column is left; -1 matches no column, so such a
    // grid needs another trigger there.
    int payColumn = 18;                // the payment-method combo
    bool payArrows = false;            // Left and Right in the payment-method combo move
    QList<int> enterOrder;             // Enter's columns; -1 the next row (added on the last)
    int rightStop = 11;                // Right in the text editor stops here
    qint64 dateMessage = 0;            // the catalogue's message for a cell that is not a date
    // A grid that sets this needs two date columns, the first date listed first, because
    // whenFinish reads both by position.
    int daysColumn = -1;               // days from the first to the second date, both counted
    // 0 leaves the row's VAT alone. A grid that sets a product must also set the two columns
    // below, since defaultVat writes to both.
    qint64 vatProduct = 0;             // its VAT code replaces the row's when Supplier is left
    int vatColumn = -1, vatRateColumn = -1;
    bool opensItem = false; // car, tour and rail rows open in the item dialog
    std::vector<Pick> picks;
    // Rebuilds the pricing after any column is left, not just the payment method.
    bool rebuildOnEveryLeave = false;
};

namespace {

using Pick = ServiceGrids::Rules::Pick;

// columnsUpTo(3, {18, -1}) gives 0, 1, 2, 3, 18, -1.
QList<int> columnsUpTo(int last, QList<int> then) {
    QList<int> order;
    for (int c = 0; c <= last; ++c)
        order << c;
    return order + then;
}

} // namespace

// Gives nullptr for a grid without a row in the table. The pointer stays valid because the table
// is static and constant.
const ServiceGrids::Rules *ServiceGrids::rulesOf(FolderGrid grid) const {
    using G = FolderGrid;
    // Built once, on the first call. A field left out keeps its default from Rules, so the payment
    // method is in column 18 unless a row says otherwise. The fields must be named in the order
    // Rules declares them, or the code does not compile.
    static const std::vector<Rules> kRules = {
        {.grid = G::GrdCar,
         .dateColumns = {4, 5},
         .numeric = {6, 7, 8, 10, 11},
         .statusColumn = 9,
         .statusRightMoves = false,
         .enterOrder = columnsUpTo(11, {18, -1}),
         .dateMessage = 55,
         .daysColumn = 6,
         .opensItem = true,
         .picks = {{0, "SuppCar", Pick::Supplier}}},
        {.grid = G::GrdTour,
         .dateColumns = {4, 5},
         .numeric = {6, 8, 9},
         .statusColumn = 7,
         .enterOrder = columnsUpTo(10, {18, -1}),
         .rightStop = 10,
         .dateMessage = 59,
         .daysColumn = 6,
         .vatProduct = 6,
         .vatColumn = 9,
         .vatRateColumn = 13,
         .opensItem = true,
         .picks = {{0, "SuppTour", Pick::Supplier}, {9, "TaxCodeTour", Pick::Tax}}},
        {.grid = G::GrdRail,
         .lastEditorColumn = 23,
         .dateColumns = {3, 6},
         .numeric = {4, 7, 9, 10},
         .statusColumn = 8,
         .enterOrder = columnsUpTo(11, {18, 23, -1}),
         .dateMessage = 57,
         .vatProduct = 7,
         .vatColumn = 10,
         .vatRateColumn = 14,
         .opensItem = true,
         .picks = {{0, "SuppRail", Pick::Supplier}, {10, "TaxCodeRail", Pick::Tax}}},
        {.grid = G::GrdCruise,
         .dateColumns = {3, 6},
         .numeric = {4, 7, 9, 10},
         .statusColumn = 8,
         .enterOrder = columnsUpTo(11, {18, -1}),
         .dateMessage = 58,
         .vatProduct = 8,
         .vatColumn = 10,
         .vatRateColumn = 14,
         .picks = {{0, "SuppCruise", Pick::Supplier}, {10, "TaxCodeCruise", Pick::Tax}}},
        {.grid = G::GrdTransfers,
         .lastEditorColumn = 13,
         .dateColumns = {4},
         .numeric = {5, 9, 10},
         .statusColumn = 8,
         .payColumn = 11,
         .payArrows = true,
         .enterOrder = columnsUpTo(13, {-1}),
         .dateMessage = 50,
         .picks = {{0, "SuppTransfers", Pick::Supplier}, {10, "TaxCodeTransfers", Pick::Tax}}},
        {.grid = G::GrdInsurance,
         .noEditor = {insuranceCol::Payable},
         .dateColumns = {4, 5},
         .numeric = {8, 10},
         .refuseKeys = {},
         .statusColumn = 7,
         .statusRightMoves = false,
         .enterOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 18, -1},
         .rightStop = 9,
         .dateMessage = 57,
         .daysColumn = 6,
         .picks = {{1, "SuppIns", Pick::Supplier}, {2, "SelectType", Pick::InsuranceType}},
         .rebuildOnEveryLeave = true},
        {.grid = G::GrdOthers,
         .lastEditorColumn = 9,
         .numeric = {3, 4, 5, 6, 8},
         .payColumn = -1,
         .enterOrder = columnsUpTo(9, {-1}),
         .rightStop = 9,
         .picks = {{1, "Product", Pick::Product},
                   {7, "TaxCodeOthers", Pick::Tax},
                   {9, "SuppOthers", Pick::Supplier}}},
    };
    for (const Rules &r : kRules)
        if (r.grid == grid)
            return &r;
    return nullptr;
}

// The grids of the window must already exist here, because configure changes their columns and
// hooks at once. The hooks keep a pointer to this object, so it has to live as long as the grids
// can call them.
ServiceGrids::ServiceGrids(FolderWindow &window) : QObject(&window), window_(window) {
    for (FolderGrid g :
         {FolderGrid::GrdCar, FolderGrid::GrdTour, FolderGrid::GrdRail, FolderGrid::GrdCruise,
          FolderGrid::GrdTransfers, FolderGrid::GrdInsurance, FolderGrid::GrdOthers})
        configure(g);
}

void ServiceGrids::configure(FolderGrid which) {
    // The rules are used unchecked here and in the hooks, so a grid added to the constructor's
    // list also needs a row in kRules.
    const Rules &r = *rulesOf(which);
    core::STDGRID &g = window_.grid(which);
    const QStringList statuses{QStringLiteral("OK"), QStringLiteral("Pending")};
    const QStringList payMethods{QStringLiteral("We Pay"), QStringLiteral("Customer Paid"),
                                 QStringLiteral("Customer Pay Locally")};
    // Columns beyond lastEditorColumn are not touched and keep the settings the grid gave them.
    for (int c = 0; c <= r.lastEditorColumn; ++c) {
        core::GridColumn &column = g.column(c);
        // The grid writes a typed text itself, and only a text that is not empty.
        column.commitEachKeystroke = false;
        // This test comes first, so a hidden column gets no editor even when the rules name it as
        // status or payment column.
        if (isHiddenColumn(which, c) || holds(r.noEditor, c))
            column.editor = GridEditor::None;
        else if (c == r.statusColumn || c == r.payColumn) {
            column.editor = GridEditor::Combo;
            column.comboIsList = false;
            column.items = c == r.statusColumn ? statuses : payMethods;
        } else if (which == FolderGrid::GrdOthers && c == 2) {
            // The items are filled in by beforeStart each time the cell is entered, because they
            // depend on the product.
            column.editor = GridEditor::Combo; // cmbOtherUnit: the product's units only
        } else
            column.editor = GridEditor::Text;
        if (holds(r.numeric, c))
            column.keyFilter = core::GridKeyFilter::Numeric;
        // The insurance dates have the calendar button cmdDate; the other date cells are typed.
        if (holds(r.dateColumns, c) && which == FolderGrid::GrdInsurance)
            column.picker = core::GridPicker::Calendar;
        for (const Pick &p : r.picks)
            if (p.column == c) {
                column.picker = core::GridPicker::Lookup;
                // The supplier comes from its list; a VAT code may be typed.
                column.focusPickerWhenEmpty = p.kind != Pick::Tax;
            }
    }
    if (which == FolderGrid::GrdInsurance)
        g.column(8).formatOnLeave = core::formatNumber(2);
    g.SetMoveCols(r.enterOrder);
    g.ForceNewRow = true;
    g.FirstColumn = 0;
    g.setLastColumn(r.rightStop);
    g.BeforeStart = [this, which](GridEditor, int row, int col, bool &) {
        beforeStart(which, row, col);
    };
    g.WhenStart = [this, which](GridEditor kind, int row, int col) {
        whenStart(which, kind, row, col);
    };
    // Only the text editor's value is checked and rewritten; a combo's value passes unchanged.
    g.BeforeFinish = [this, which](GridEditor kind, int, int col, QVariant &value, bool &) {
        if (kind == GridEditor::Text)
            beforeFinish(which, col, value);
    };
    g.WhenFinish = [this, which](GridEditor kind, int row, int col, bool &) {
        whenFinish(which, kind, row, col);
    };
    g.WhenEditing = [this, which](GridEditor kind, int row, int col) {
        whenEditing(which, kind, row, col);
    };
    // A pick is marked as handled even when nothing opens, for instance because the window has not
    // set the callback. The Calendar picker is given to the insurance dates alone, so that branch
    // does not ask which grid it is.
    g.WhenPick = [this, which](core::GridPicker picker, int, int, bool &handled) {
        handled = true;
        if (picker == core::GridPicker::Calendar) {
            if (openInsuranceCalendar)
                openInsuranceCalendar();
            return;
        }
        if (const auto list = lookupFor(which); list && openLookup)
            openLookup(*list);
    };
}

bool ServiceGrids::isDateColumn(FolderGrid grid, int col) const {
    const Rules *r = rulesOf(grid);
    return r && holds(r->dateColumns, col);
}

// The working date as a date cell shows it: the value offered for a cell without a date and put in
// for a text that cannot be read as one.
QString ServiceGrids::programDate() const {
    return platform::dates::toDisplay(window_.context().workingDate);
}

// ---- Entering and leaving ----

void ServiceGrids::beforeStart(FolderGrid which, int row, int col) {
    // Row 0 and below are not service rows; the other row handlers refuse them in the same way.
    if (row < 1)
        return;
    window_.iKeyPress = 1;
    core::STDGRID &g = window_.grid(which);
    // Set again on every entry, since txtReCan can change while the grids stay open and the picker
    // set by configure would then be out of step.
    for (const Pick &p : rulesOf(which)->picks)
        if (p.column == col)
            // Suppliers and VAT codes are not picked while refunding.
            g.column(col).picker = window_.txtReCan == QLatin1String("R")
                                       ? core::GridPicker::None
                                       : core::GridPicker::Lookup;
    if (which == FolderGrid::GrdOthers && col == 2) {
        // A copy, so that a unit added for this row does not stay in the shared list and turn up
        // in the next row.
        QStringList units = otherUnits_;
        // A stored unit stays choosable when the list holds another product's units.
        const QString stored = g.Grd(row, col);
        if (!stored.isEmpty() && !units.contains(stored))
            units.prepend(stored);
        g.column(col).items = units;
    }
}

void ServiceGrids::whenStart(FolderGrid which, GridEditor kind, int row, int col) {
    if (row < 1 || kind != GridEditor::Text)
        return;
    core::STDGRID &g = window_.grid(which);
    // A cell with no readable date opens with the working date in its editor; a cell that holds a
    // date opens with that date.
    if (isDateColumn(which, col) &&
        !platform::dates::parseDisplay(g.Grd(row, col).trimmed()).isValid())
        g.editorTextChanged(programDate());
    // The pricing is also rebuilt on entering this column, in addition to the rebuild when a cell
    // of the insurance grid is left.
    if (which == FolderGrid::GrdInsurance && col == 10)
        window_.SelectPricingDetails();
}

// Settles the text before the grid takes it: whatever stands in value on return is what the edit
// ends with. whenFinish then works from the cells.
void ServiceGrids::beforeFinish(FolderGrid which, int col, QVariant &value) {
    core::STDGRID &g = window_.grid(which);
    if (isDateColumn(which, col)) {
        if (window_.inputsLocked()) {
            // A locked folder's date cell keeps what it holds.
            value = g.Grd(g.Row(), col);
            return;
        }
        // The typed text is read against the date in the cell, or the working date when the cell
        // has none. The cell may already hold the new date, because whenEditing writes a complete
        // date as soon as it is typed.
        const QDate shown = platform::dates::parseDisplay(g.Grd(g.Row(), col).trimmed());
        const QDate date = platform::dates::parseTyped(
            value.toString(), shown.isValid() ? shown : window_.context().workingDate);
        if (date.isValid()) {
            value = platform::dates::toDisplay(date);
            return;
        }
        // The text is not kept for correction: after the message the working date takes its place,
        // so the unreadable text does not go on to the cell.
        platform::Messages::show(core::messageText(window_.context().system,
                                                   rulesOf(which)->dateMessage,
                                                   window_.context().languageId),
                                 core::programTitle());
        value = programDate();
        return;
    }
    // Zero or a negative count becomes "1", which insuranceDays turns into an end date equal to
    // the first date.
    if (which == FolderGrid::GrdInsurance && col == 6) {
        const Money days = core::leadingAmount(value.toString().trimmed());
        value = days <= Money() ? QStringLiteral("1") : days.toPlainText();
    }
}

// Works out the cells that depend on the one just left. The order matters: dates, days, VAT and
// product data are written first, and the pricing rebuild comes last so that it reads the finished
// row.
void ServiceGrids::whenFinish(FolderGrid which, GridEditor kind, int row, int col) {
    if (row < 1)
        return;
    const Rules &r = *rulesOf(which);
    core::STDGRID &g = window_.grid(which);
    // Both days count, hence the + 1: from the 10th to the 12th gives 2 + 1 = 3. With either date
    // unreadable the days stay as they are.
    if (kind == GridEditor::Text && isDateColumn(which, col) && r.daysColumn >= 0) {
        const QDate from = platform::dates::parseDisplay(g.Grd(row, r.dateColumns.at(0)).trimmed());
        const QDate to = platform::dates::parseDisplay(g.Grd(row, r.dateColumns.at(1)).trimmed());
        if (from.isValid() && to.isValid())
            g.setGrd(row, r.daysColumn, QString::number(from.daysTo(to) + 1));
    }
    // The days also work the other way round: leaving column 6 moves the end date, while leaving a
    // date column recalculates the days above.
    if (which == FolderGrid::GrdInsurance) {
        if (col == 6)
            insuranceDays(row);
        if (col == 8)
            insurancePayableOf(row);
    }
    // Happens each time Supplier is left, even if the supplier is unchanged, so a VAT code typed
    // earlier in the row is replaced again.
    if (col == 0 && r.vatProduct != 0)
        defaultVat(which, row);
    // The same text goes into both further amount columns; no exchange rate is applied here.
    if (which == FolderGrid::GrdRail && col == railCol::Amount) {
        g.setGrd(row, railCol::AmountLc, g.Grd(row, railCol::Amount));
        g.setGrd(row, railCol::AmountHc, g.Grd(row, railCol::Amount));
    }
    // Has to run before the unit cell in column 2 is entered, because beforeStart fills that combo
    // from the units read here.
    if (which == FolderGrid::GrdOthers && col == 1)
        otherProduct(row);
    // The grid for others has no payment column, so leaving its supplier in column 9 triggers the
    // rebuild instead.
    if (col == r.payColumn || r.rebuildOnEveryLeave || (which == FolderGrid::GrdOthers && col == 9))
        window_.SelectPricingDetails();
}

void ServiceGrids::whenEditing(FolderGrid which, GridEditor kind, int row, int col) {
    core::STDGRID &g = window_.grid(which);
    if (kind == GridEditor::Combo) {
        // The status follows the combo at once; the pay method is taken when it is left.
        if (col == rulesOf(which)->statusColumn)
            g.setGrd(row, col, g.editor().text);
        return;
    }
    if (kind != GridEditor::Text)
        return;
    // A half-typed date is neither written nor priced: date columns stay out of editorChanged and
    // reach the cell here only once the text is a whole date.
    if (!isDateColumn(which, col)) {
        editorChanged(which);
        return;
    }
    // A whole date (the calendar's answer) is kept at once, so a save before leaving has it.
    const QString text = g.editor().text;
    if (g.editor().visible && platform::dates::parseDisplay(text.trimmed()).isValid())
        g.setGrd(row, col, text);
}

// The change step of the text editor: a text that is not empty goes into the cell at once, a
// car's payable follows rate and kilometres, a product line's amounts follow; then the pricing
// rebuild, on every change. An editor hidden by the item dialog writes nothing.
void ServiceGrids::editorChanged(FolderGrid which) {
    core::STDGRID &g = window_.grid(which);
    const int row = g.Row(), col = g.Col();
    const QString text = g.editor().text;
    // An emptied editor leaves the cell with its last text, but the rebuild below still runs.
    if (g.editor().visible && g.editor().kind == GridEditor::Text && !text.isEmpty()) {
        g.setGrd(row, col, text);
        if (which == FolderGrid::GrdCar && (col == 7 || col == 8))
            g.setGrd(row, carCol::Payable, exactAmount(g.Grd(row, 7), g.Grd(row, 8)));
        // The typed text is written first and the results after it, so in column 8 the calculated
        // total replaces what was typed. 3 units at 12.50 with 5 in column 12 give "37.5" as the
        // amount and "39.375" as the total.
        if (which == FolderGrid::GrdOthers && (col == 3 || col == 4 || col == 7 || col == 8)) {
            g.setGrd(row, othersCol::Amount, exactAmount(g.Grd(row, 3), g.Grd(row, 4)));
            g.setGrd(row, 8, exactTotal(g.Grd(row, 3), g.Grd(row, 4), g.Grd(row, 12)));
        }
    }
    window_.SelectPricingDetails();
}

// Leads straight to the change step without the tests of whenEditing, and works on the grid's
// current row and column. The tour and rail versions below do the same.
void ServiceGrids::txtGrdCar_Change() {
    editorChanged(FolderGrid::GrdCar);
}

void ServiceGrids::txtGrdTour_Change() {
    editorChanged(FolderGrid::GrdTour);
}

void ServiceGrids::txtGrdRail_Change() {
    editorChanged(FolderGrid::GrdRail);
}

void ServiceGrids::GrdRail_LeaveCell() {
    window_.GrdRail.leaveCell();
}

// ---- Keys ----

int ServiceGrids::filterKey(FolderGrid which, int keyAscii) const {
    // Returning 0 drops the character. The refusals come before the grid's own filter, so a column
    // filled from its pick list takes no typing whatever filter it has.
    const Rules *r = rulesOf(which);
    const core::STDGRID &g = window_.grid(which);
    if (r && holds(r->refuseKeys, g.Col()))
        return 0;
    // A policy already invoiced takes no typing.
    if (which == FolderGrid::GrdInsurance &&
        g.Grd(g.Row(), insuranceCol::PricedInvoiced) == QLatin1String("Y"))
        return 0;
    return g.filterEditorChar(keyAscii);
}

// Tells the caller whether the key was used up. With a hidden editor or a grid without rules the
// answer is false and the key is left to the caller.
bool ServiceGrids::editorKey(FolderGrid which, int key) {
    core::STDGRID &g = window_.grid(which);
    if (!rulesOf(which) || !g.editor().visible)
        return false;
    bool handled = false;
    arrowKey(which, g.editor().kind, key, g.Row(), g.Col(), handled);
    return handled;
}

// Arrow keys move between cells rather than within the text. In the text editor an arrow key is
// marked handled even where there is nowhere to go, as with Up in row 1 or Left in column 0, so it
// has no second effect.
void ServiceGrids::arrowKey(FolderGrid which, GridEditor kind, int key, int row, int col,
                            bool &handled) {
    if (row < 1)
        return;
    const Rules &r = *rulesOf(which);
    core::STDGRID &g = window_.grid(which);
    const auto moveTo = [&](int toRow, int toCol) {
        handled = true;
        g.gridCellChanged(toRow, toCol);
    };
    const bool left = key == Qt::Key_Left, right = key == Qt::Key_Right;
    if (kind == GridEditor::Text) {
        if (key == Qt::Key_Up) {
            handled = true;
            if (row > 1)
                moveTo(row - 1, col);
        } else if (key == Qt::Key_Down) {
            handled = true;
            if (row < g.Rows() - 1) {
                moveTo(row + 1, col);
            } else {
                // The last row stays, its cell committed.
                g.leaveCell();
                g.enterCell();
            }
        } else if (left) {
            handled = true;
            if (col > 0)
                moveTo(row, col - 1);
        } else if (right) {
            handled = true;
            // Compared for equality, so Right is held in that one column only and not in the
            // columns after it.
            if (col != r.rightStop)
                moveTo(row, col + 1);
        }
        return;
    }
    // Up and Down are not handled in a combo and stay available to it.
    if (kind != GridEditor::Combo || !(left || right))
        return;
    // Left and Right are used up even when they do not move. In the car grid's status combo in
    // column 9, Left goes to column 8 while Right does nothing; in the payment combo both move in
    // the transfers grid only.
    handled = true;
    bool moves = true; // the unit list moves both ways
    if (col == r.statusColumn)
        moves = left || r.statusRightMoves;
    else if (col == r.payColumn)
        moves = r.payArrows;
    if (moves)
        moveTo(row, left ? col - 1 : col + 1);
}

// ---- Rules of single grids ----

void ServiceGrids::defaultVat(FolderGrid which, int row) {
    // The VAT comes from one fixed product per grid, named in the rules, and not from the supplier
    // that was chosen.
    const Rules &r = *rulesOf(which);
    const auto product = window_.context().company.rows(
        QStringLiteral("SELECT PMNAME, TAXNO, TAXRATE FROM QEL0004 WHERE PMCODE = ?"),
        {r.vatProduct});
    if (product.empty())
        return; // no product row: the row keeps its VAT
    core::STDGRID &g = window_.grid(which);
    g.setGrd(row, r.vatColumn, product.front().text(QStringLiteral("TAXNO")));
    g.setGrd(row, r.vatRateColumn, product.front().money(QStringLiteral("TAXRATE")).toPlainText());
}

void ServiceGrids::insuranceDays(int row) {
    core::STDGRID &g = window_.GrdInsurance;
    const QDate from = platform::dates::parseDisplay(g.Grd(row, 4).trimmed());
    // Without a readable first date there is nothing to count from, and the end date stays as it
    // is.
    if (!from.isValid())
        return;
    // The first day counts as day one, so 7 days from the 1st add 6 and end on the 7th. This is
    // the reverse of the day count in whenFinish.
    const qint64 days = core::leadingWhole(g.Grd(row, 6));
    g.setGrd(row, 5, platform::dates::toDisplay(from.addDays(days - 1)));
}

// Column 14 holds the VAT percentage and column 15 the commission percentage, both filled when a
// policy type is picked. The database is asked only if both are empty and the row has a type, so a
// picked or already read pair is used as it stands.
void ServiceGrids::insurancePayableOf(int row) {
    core::STDGRID &g = window_.GrdInsurance;
    // A reloaded folder has no product percentages: they are read again from the policy type.
    if (g.Grd(row, 14).isEmpty() && g.Grd(row, 15).isEmpty() && !g.Grd(row, 2).isEmpty()) {
        const auto product = window_.context().company.rows(
            QStringLiteral("SELECT VAT, Comm FROM Insurance WHERE SuppCode = ? AND Type = ?"),
            {core::leadingWhole(g.Grd(row, 11)), g.Grd(row, 2)});
        // When supplier and type match no product, both columns stay empty and the payable is
        // calculated from the empty cells.
        if (!product.empty()) {
            g.setGrd(row, 14, product.front().money(QStringLiteral("VAT")).toPlainText());
            g.setGrd(row, 15, product.front().money(QStringLiteral("Comm")).toPlainText());
        }
    }
    const Money payable =
        insurancePayable(core::leadingAmount(g.Grd(row, insuranceCol::Gross)),
                         core::leadingAmount(g.Grd(row, 14)), core::leadingAmount(g.Grd(row, 15)));
    // The calculation carries four decimal places; the cell gets two.
    g.setGrd(row, insuranceCol::Payable, payable.toString(2));
}

void ServiceGrids::otherProduct(int row) {
    core::STDGRID &g = window_.GrdOthers;
    // The join gives one row per unit, each repeating the product's VAT. A product without units
    // gives no row at all, and its VAT is then not taken over either.
    const auto units = window_.context().company.rows(
        QStringLiteral("SELECT p.PMNAME, p.TAXNO, p.TAXRATE, u.PMUNIT FROM QEL0004 p "
                       "JOIN QEL0004UNIT u ON u.PMCODE = p.PMCODE WHERE p.PMCODE = ? "
                       "ORDER BY u.PMUNIT"),
        {core::leadingWhole(g.Grd(row, othersCol::Code))});
    // Cleared before the early return, so that a product without units does not offer those of the
    // product before it.
    otherUnits_.clear();
    if (units.empty())
        return;
    // Column 7 takes the VAT code and column 12 its rate, which editorChanged uses for the total.
    g.setGrd(row, 7, units.front().text(QStringLiteral("TAXNO")));
    g.setGrd(row, 12, units.front().money(QStringLiteral("TAXRATE")).toPlainText());
    for (const auto &unit : units)
        otherUnits_ << unit.text(QStringLiteral("PMUNIT"));
}

// ---- Lookups ----

std::optional<FolderLookup> ServiceGrids::lookupFor(FolderGrid which) const {
    // Describes the list for the grid's current column, and gives nothing when that column has no
    // pick.
    const Rules *r = rulesOf(which);
    if (!r)
        return std::nullopt;
    const core::STDGRID &g = window_.grid(which);
    for (const Pick &p : r->picks) {
        if (p.column != g.Col())
            continue;
        switch (p.kind) {
        case Pick::Supplier:
            return FolderLookup{kSupplierSql, listHeading("<Supplier Name", "<Code"),
                                QString::fromLatin1(p.key)};
        case Pick::Tax:
            return FolderLookup{kTaxSql, listHeading("<Tax Name", "<Code"),
                                QString::fromLatin1(p.key)};
        case Pick::Product:
            return FolderLookup{QStringLiteral("SELECT PMNAME,PMCODE,PMCODE,PMCODE FROM QEL0004"),
                                listHeading("<Product Name", "<Code"), QString::fromLatin1(p.key)};
        // Column 11 is filled when the supplier is picked, so the list of types depends on the
        // supplier having been chosen first.
        case Pick::InsuranceType: {
            // The supplier's code as a whole number: the statement takes nothing else from the
            // cell.
            const qint64 supplier = core::leadingWhole(g.Grd(g.Row(), 11));
            return FolderLookup{QStringLiteral("SELECT Type,\"Desc\",VAT,Comm FROM Insurance "
                                               "WHERE SuppCode=%1 ORDER BY Type")
                                    .arg(supplier),
                                listHeading("<Type", "<Desc"), QString::fromLatin1(p.key)};
        }
        }
    }
    return std::nullopt;
}

// Puts a chosen row into the grid's current row. Returns false, with nothing written, for an
// unknown key or when the current row is not a service row.
bool ServiceGrids::pickReturned(const QString &key, const QStringList &cells) {
    // For "TaxCodeTour", cell 1, the tax code, goes to column 9 and its editor, and cell 2, the
    // rate, to column 13. Literals are fixed texts written whatever was chosen: a transfers
    // supplier also sets columns 10 and 14.
    struct Answer {
        const char *key;
        FolderGrid grid;
        int column;
        int editorCell;                             // the cell the editor (the column) takes
        std::vector<std::pair<int, int>> fromCells; // column, chosen row's cell
        std::vector<std::pair<int, const char *>> literals;
    };
    using G = FolderGrid;
    static const std::vector<Answer> answers = {
        {"SuppCar", G::GrdCar, 0, 0, {{12, 2}}, {}},
        {"SuppTour", G::GrdTour, 0, 0, {{12, 2}}, {}},
        {"TaxCodeTour", G::GrdTour, 9, 1, {{13, 2}}, {}},
        {"SuppRail", G::GrdRail, 0, 0, {{13, 2}}, {}},
        {"TaxCodeRail", G::GrdRail, 10, 1, {{14, 2}}, {}},
        {"SuppCruise", G::GrdCruise, 0, 0, {{13, 2}}, {}},
        {"TaxCodeCruise", G::GrdCruise, 10, 1, {{14, 2}}, {}},
        {"SuppTransfers", G::GrdTransfers, 0, 0, {{15, 2}}, {{10, "1"}, {14, "0"}}},
        {"TaxCodeTransfers", G::GrdTransfers, 10, 1, {{14, 2}}, {}},
        {"SuppIns", G::GrdInsurance, 1, 0, {{11, 2}}, {}},
        {"SelectType", G::GrdInsurance, 2, 0, {{14, 2}, {15, 3}}, {}},
        {"Product", G::GrdOthers, 1, 0, {{0, 1}}, {}},
        {"TaxCodeOthers", G::GrdOthers, 7, 1, {{12, 2}}, {}},
        {"SuppOthers", G::GrdOthers, 9, 0, {{11, 2}}, {}},
    };
    const auto it = std::find_if(answers.begin(), answers.end(),
                                 [&](const Answer &a) { return key == QLatin1String(a.key); });
    if (it == answers.end())
        return false;
    core::STDGRID &g = window_.grid(it->grid);
    const int row = g.Row();
    if (row < 1 || row >= g.Rows())
        return false;
    // A chosen row with fewer cells than expected gives empty texts instead of an access beyond
    // the list.
    const auto cell = [&](int i) { return i < cells.size() ? cells.at(i) : QString(); };
    // The accompanying cells are written before the editor is closed below, because leaving the
    // cell runs whenFinish, which reads them: the product code for the units, or the percentages
    // for the pricing.
    for (const auto &[col, from] : it->fromCells)
        g.setGrd(row, col, cell(from));
    for (const auto &[col, text] : it->literals)
        g.setGrd(row, col, QString::fromLatin1(text));
    const QString chosen = cell(it->editorCell);
    g.setGrd(row, it->column, chosen);
    // The editor is driven only if it is still open as a text editor on the picked column.
    // Otherwise the cell written above is the whole result and the grid does not move on.
    const bool editing =
        g.editor().visible && g.editor().kind == GridEditor::Text && g.Col() == it->column;
    if (editing) {
        g.editorTextChanged(chosen);
        // The list closes with Enter in the editor: the cell is left and the next one entered.
        g.editorKey(Qt::Key_Return);
    }
    return true;
}

// ---- The item dialog ----

void ServiceGrids::gridClicked(FolderGrid which) {
    // A click opens the item only while the window's status is above 1; a double click in the
    // editor, below, does not ask for the status.
    const Rules *r = rulesOf(which);
    if (r && r->opensItem && window_.status() > 1)
        openItem(which);
}

void ServiceGrids::editorDoubleClicked(FolderGrid which) {
    const Rules *r = rulesOf(which);
    if (r && r->opensItem)
        openItem(which);
}

void ServiceGrids::openItem(FolderGrid which) {
    core::STDGRID &g = window_.grid(which);
    if (g.Row() < 1)
        return;
    // The editor is hidden before the dialog opens, since editorChanged ignores a hidden editor;
    // its old text therefore cannot overwrite cells while the dialog is in use.
    g.HideAll();
    if (openItemDialog)
        openItemDialog(which);
}

// ---- Amounts ----

Money ServiceGrids::insurancePayable(Money gross, Money vatPercent, Money commissionPercent) {
    // Takes the VAT out of the gross amount. With gross 110, VAT 10 and commission 20, net is 110
    // x 100 / 110 = 100.
    const Money net =
        platform::shareOf(gross, Money::fromWhole(100), Money::fromWhole(100) + vatPercent,
                          platform::Round::FourPlaces);
    // Commission is taken from the net amount only: 100 x 80 / 100 = 80 remains.
    const Money commissionKept =
        platform::shareOf(net, Money::fromWhole(100) - commissionPercent, Money::fromWhole(100),
                          platform::Round::FourPlaces);
    // The VAT is added back in full, 80 + 10 = 90. Taking it as gross less net, not from the
    // percentage again, keeps net and VAT adding up to the gross after rounding.
    return commissionKept + (gross - net);
}

// "3" and "12.50" give "37.5": the product keeps its decimals but no trailing zeros.
QString ServiceGrids::exactAmount(const QString &qty, const QString &rate) {
    return exactProductText({leadingText(qty), leadingText(rate)});
}

QString ServiceGrids::exactTotal(const QString &qty, const QString &rate,
                                 const QString &vatPercent) {
    // Amount x (100 + VAT) / 100, every digit kept.
    const Money factor = Money::fromWhole(100) + core::leadingAmount(vatPercent.trimmed());
    // Multiplying by 0.01 stands in for the division by 100, so the whole calculation is one exact
    // product: 3 x 12.5 x 105 x 0.01 = 39.375.
    return exactProductText(
        {leadingText(qty), leadingText(rate), factor.toPlainText(), QStringLiteral("0.01")});
}

} // namespace tarvik::travel::folder
