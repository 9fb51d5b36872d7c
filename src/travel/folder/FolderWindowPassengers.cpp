// The folder window's passenger grid GrdPass: its editors, key moves and the links by row to the
// ticket, hotel, insurance and rail grids.
#include "travel/folder/FolderWindow.h"

#include "core/session/TextFormat.h"
#include "platform/Dates.h"

namespace tarvik::travel::folder {

using core::GridEditor;

namespace {

constexpr int kLastFlag = passCol::Transfers;
// Columns of GrdPass whose tick links the passenger to another grid.
constexpr int kHotelFlag = 9, kRailFlag = 12, kInsuranceFlag = 14;
// Columns of the hotel, insurance and rail grids that receive the traveller's name, in that order.
constexpr int kHotelGuest = 42, kInsurancePassenger = 0, kRailPassengers = 23;

// Also the checkTrue value of the flag columns; the two must agree, or no tick would be
// recognised.
const QString kFlagSet = QStringLiteral("Y");

// Both ends are included, so the flags have to stay one unbroken run of columns from Air to
// Transfers.
bool isFlag(int col) {
    return col >= passCol::Air && col <= kLastFlag;
}

// The control that edits a column, as the input lock names it.
QString editorName(int col) {
    if (col == passCol::Title)
        return QStringLiteral("cmbTitle");
    if (col == passCol::Type)
        return QStringLiteral("cmbType");
    return isFlag(col) ? QStringLiteral("chkGrid") : QStringLiteral("txtGridPass");
}

// The name other grids show for a passenger: first name, a blank, last name.
QString travellerName(const core::STDGRID &pass, int row) {
    return pass.Grd(row, passCol::FirstName) + QLatin1Char(' ') + pass.Grd(row, passCol::Last);
}

// Writes the name into a grid's cell of the passenger's row, growing the grid to reach it.
void writeLinked(core::STDGRID &target, int row, int col, const QString &name) {
    target.AddOptional(row);
    target.setGrd(row, col, name);
}

// Unlike writeLinked this never grows the grid: a row that does not exist has nothing to clear.
// Only the cell is emptied and the row stays, so later rows keep matching their passengers.
void emptyLinked(core::STDGRID &target, int row, int col) {
    if (row < target.Rows())
        target.setGrd(row, col, {});
}

} // namespace

void FolderWindow::setUpPassengerGrid() {
    // The list goes by position: eight fixed entries, then one "H" for each flag column.
    QStringList editors = {QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("L"),
                           QStringLiteral("L"), QStringLiteral("T"), QStringLiteral("T"),
                           QStringLiteral("T"), QStringLiteral("T")};
    for (int c = passCol::Air; c <= kLastFlag; ++c)
        editors << QStringLiteral("H");
    GrdPass.SetObjToArray(editors);
    // Titles and types outside the lists may be typed.
    for (const auto &[col, items] :
         {std::pair{passCol::Title,
                    QStringList{QStringLiteral("MR"), QStringLiteral("MRS"), QStringLiteral("MS"),
                                QStringLiteral("PROF"), QStringLiteral("DOCTOR")}},
          std::pair{passCol::Type, QStringList{QStringLiteral("Adult"), QStringLiteral("Child"),
                                               QStringLiteral("Infant")}}}) {
        GrdPass.column(col).comboIsList = false;
        GrdPass.column(col).items = items;
    }
    GrdPass.column(passCol::ProfileId).picker = core::GridPicker::Lookup;
    for (int c = passCol::Air; c <= kLastFlag; ++c) {
        GrdPass.column(c).checkTrue = kFlagSet;
        // An unticked flag is stored as an empty text, the same as one never touched, so the code
        // only has to compare with "Y".
        GrdPass.column(c).checkFalse = QString();
    }

    // The grid asks this before it opens an editor; setting freeze keeps the cell closed.
    GrdPass.BeforeStart = [this](GridEditor, int row, int col, bool &freeze) {
        if (row < 1)
            return;
        iKeyPress = 1;
        // Past the flags, and on a locked folder, no editor opens.
        freeze = col > kLastFlag || !isInputEnabled(editorName(col));
    };
    GrdPass.WhenStart = [this](GridEditor, int row, int col) {
        if (row >= 1 && col == passCol::ProfileId && !refundMode())
            emit focusRequested(QStringLiteral("BtnHPass"));
    };
    GrdPass.BeforeFinish = [this](GridEditor, int row, int col, QVariant &value, bool &) {
        if (row < 1 || col != passCol::DOB)
            return;
        const QString typed = value.toString().trimmed();
        const QDate born = platform::dates::parseDisplay(typed);
        if (born.isValid()) {
            // The accepted date is written back in the display format, whichever readable form was
            // typed.
            value = platform::dates::toDisplay(born);
            return;
        }
        // No date is ever made up: an empty date of birth stays empty, a bad one is said and
        // taken out.
        if (!typed.isEmpty())
            showMessage(49);
        value = QString();
    };
    GrdPass.WhenFinish = [this](GridEditor, int row, int col, bool &) {
        if (row >= 1 && isFlag(col))
            GrdPass.cells().setAlignment(col, Qt::AlignCenter);
        // Any finished cell leads to a new count, since a last name may have been filled or
        // removed.
        countPassengers();
    };
    GrdPass.WhenEditing = [this](GridEditor editor, int row, int col) {
        passengerCellEdited(editor, row, col);
    };
}

// Reacts while the editor is still open, so the linked grids and the pricing follow at once. Row
// 0, the header, is ignored.
void FolderWindow::passengerCellEdited(GridEditor editor, int row, int col) {
    if (row < 1)
        return;
    switch (editor) {
    case GridEditor::Text:
        // Emptying a name leaves the names in the other grids as they were.
        if (GrdPass.editor().text.isEmpty())
            return;
        // Names are passed on only when the other half is filled too, so no half name reaches the
        // tickets.
        if ((col == passCol::FirstName && !GrdPass.Grd(row, passCol::Last).isEmpty()) ||
            (col == passCol::Last && !GrdPass.Grd(row, passCol::FirstName).isEmpty()))
            passengerNameTyped(row);
        return;
    case GridEditor::Combo:
        if (col == passCol::Type)
            SelectPricingDetails();
        return;
    case GridEditor::Check:
        passengerFlagClicked(row, col);
        return;
    default:
        return;
    }
}

// The ticket grid gets the name in the passenger's own row in any case, the hotel grid only while
// the hotel flag is ticked. Insurance and rail are not touched here; they are written when their
// flag is clicked.
void FolderWindow::passengerNameTyped(int row) {
    const QString name = travellerName(GrdPass, row);
    writeLinked(GrdAirTickets, row, ticketCol::Pax, name);
    if (GrdPass.Grd(row, kHotelFlag) == kFlagSet)
        writeLinked(GrdHotel, row, kHotelGuest, name);
    else
        emptyLinked(GrdHotel, row, kHotelGuest);
}

// Ticking writes the traveller's name into the linked grid and unticking empties that cell. Flags
// other than hotel, insurance and rail have no linked grid, but every flag click leads to
// SelectPricingDetails.
void FolderWindow::passengerFlagClicked(int row, int col) {
    GrdPass.cells().setAlignment(col, Qt::AlignCenter);
    const bool ticked = GrdPass.Grd(row, col) == kFlagSet;
    const auto link = [&](core::STDGRID &target, int targetCol) {
        if (ticked)
            writeLinked(target, row, targetCol, travellerName(GrdPass, row));
        else
            emptyLinked(target, row, targetCol);
    };
    if (col == kHotelFlag)
        link(GrdHotel, kHotelGuest);
    else if (col == kInsuranceFlag)
        link(GrdInsurance, kInsurancePassenger);
    else if (col == kRailFlag)
        // Rebuilt on clearing too, so that an unticked traveller leaves the list.
        rebuildRailPassengers();
    SelectPricingDetails();
}

// Rail keeps all its travellers in one cell of row 1 instead of one row each. With the flag set
// for Ann Lee and Tom Fox the cell reads "Ann Lee, Tom Fox"; with none set it becomes empty.
void FolderWindow::rebuildRailPassengers() {
    QStringList names;
    for (int r = 1; r < GrdPass.Rows(); ++r)
        if (GrdPass.Grd(r, kRailFlag) == kFlagSet)
            names << travellerName(GrdPass, r);
    GrdRail.AddOptional(1);
    GrdRail.setGrd(1, kRailPassengers, names.join(QStringLiteral(", ")));
}

// A row counts as a passenger once it has a last name. Names go to the ticket grid by running
// number, not by grid row: with last names in rows 1 and 3, the tickets get them in rows 1 and 2
// and the box shows 2. No passengers give an empty box, not 0.
void FolderWindow::countPassengers() {
    int passengers = 0;
    for (int r = 1; r < GrdPass.Rows(); ++r) {
        if (GrdPass.Grd(r, passCol::Last).isEmpty())
            continue;
        ++passengers;
        writeLinked(GrdAirTickets, passengers, ticketCol::Pax, travellerName(GrdPass, r));
    }
    setBox(QStringLiteral("txtNoofPass"), passengers > 0 ? QString::number(passengers) : QString());
}

// True means the key has been dealt with here; false leaves it to the caller.
bool FolderWindow::txtGridPass_KeyDown(int key) {
    const int row = GrdPass.Row();
    const int col = GrdPass.Col();
    if (row < 1 || row >= GrdPass.Rows())
        return false;
    // Returns true so that a move can end a chain of conditions: if one fails, no editor opens and
    // the key counts as unhandled.
    const auto move = [this](int r, int c) {
        GrdPass.StartEdit(r, c);
        return true;
    };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the last flag goes on to the next passenger, starting at the last name. On the
        // final row a new one is appended first, because the move needs a row to land on.
        if (GrdPass.editor().kind == GridEditor::Check && col == kLastFlag) {
            if (row == GrdPass.Rows() - 1)
                GrdPass.cells().appendRow();
            return move(row + 1, passCol::Last);
        }
        // Enter is swallowed here, since no editor opens beyond the flags.
        if (GrdPass.editor().kind == GridEditor::Text && col >= kLastFlag)
            return true;
        return move(row, col + 1);
    case Qt::Key_Right:
        // The profile number is reached by the pick only.
        return col != passCol::Notes && col + 1 < GrdPass.Cols() && move(row, col + 1);
    case Qt::Key_Left:
        return col != passCol::Last && move(row, col - 1);
    case Qt::Key_Down:
        // The cell is left even on the last row, where no move follows.
        GrdPass.leaveCell();
        if (row < GrdPass.Rows() - 1)
            move(row + 1, col);
        return true;
    case Qt::Key_Up:
        // Row 1 is the top passenger; going higher would reach the header.
        return row != 1 && move(row - 1, col);
    default:
        return false;
    }
}

// Up and Down are not handled here, so they stay free for the list itself. The column is not
// checked, which relies on the title and type columns having a neighbour on either side.
bool FolderWindow::cmbPass_KeyDown(int key) {
    const int row = GrdPass.Row();
    const int col = GrdPass.Col();
    if (row < 1 || row >= GrdPass.Rows())
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        GrdPass.StartEdit(row, col + 1);
        return true;
    case Qt::Key_Left:
        GrdPass.StartEdit(row, col - 1);
        return true;
    default:
        return false;
    }
}

// Returning 0 in the profile column drops the typed character, so the number can only come from
// the pick.
int FolderWindow::txtGridPass_KeyPress(int keyAscii) const {
    return GrdPass.Col() == passCol::ProfileId ? 0 : keyAscii;
}

// Gives the profile to open for a double click on either name column. 0 stands for none: another
// column, an empty cell or a number that is not positive.
qint64 FolderWindow::txtGridPass_DblClick() const {
    const int col = GrdPass.Col();
    if (col != passCol::Last && col != passCol::FirstName)
        return 0;
    const qint64 profile =
        core::leadingWhole(GrdPass.Grd(GrdPass.Row(), passCol::ProfileId).trimmed());
    return profile > 0 ? profile : 0;
}

FolderLookup FolderWindow::passengerProfileLookup() const {
    FolderLookup l;
    // COALESCE keeps a person with only one name in the list, since joining with a null would make
    // the whole text null. ORDER BY 1 sorts by this joined text, so by last name first.
    l.sql = QStringLiteral("SELECT COALESCE(LastName, '') || ' ' || COALESCE(FirstName, ''), PPID, "
                           "PPID, PPID FROM QTP100 ORDER BY 1");
    l.heading = QStringLiteral("<Name                                             "
                               "                               "
                               "|<ID                        |");
    l.returnKey = QStringLiteral("PassPro");
    l.modal = true;
    return l;
}

} // namespace tarvik::travel::folder
