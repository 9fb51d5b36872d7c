/*
 * Runs the journal tab on the grid and fields that live in TranWindow. The grid's callbacks, set
 * once in setupGrid(), keep the totals, the opposite amount and the account candidates current
 * while cells are edited. save() closes the open cell, validates an entry() built from the window,
 * posts it and clears the tab; DisplayJournalDetails() loads a voucher and marks it as recalled,
 * which later makes post() update it and not add a new one. Methods that return a Focus tell the
 * caller where the cursor should go.
 */
#include "accounts/cashbank/forms/JournalTab.h"

#include "accounts/cashbank/forms/TakeCandidate.h"
#include "core/forms/FloatingEditorGrid.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

namespace tarvik::accounts::cashbank::forms {

using core::GridEditor;
using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;
using Focus = TranWindow::Focus;

// Keeps a reference, so the window must outlive the tab. The callbacks capture this, so the tab
// must also stay at its address as long as the grid can call them.
JournalTab::JournalTab(TranWindow &window) : w_(window) {
    setupGrid();
}

void JournalTab::setupGrid() {
    core::STDGRID &g = w_.GrdJrnl;
    // The four extra separators add columns with no heading for the keys of the account: group,
    // naccode, own and kind.
    g.TheFormatString = TranWindow::journalHeading() + QStringLiteral("||||");
    g.InitialRows = TranWindow::GridRows;
    core::forms::useFloatingEditor(
        g, {.firstColumn = CodeCol,
            .lastColumn = Cost2Col,
            .textBoxes = true,
            .enterOrder = {NameCol, NarrCol, TaxCol, DebitCol, CreditCol, Cost1Col, Cost2Col, -1},
            .arrowsStopAtLast = true,
            .deleteTestColumn = NameCol,
            .deleteEntersRowAbove = true,
            .idColumn = KindCol,
            .unnumbered = true});
    for (int c = CodeCol; c <= Cost2Col; ++c)
        g.column(c).maxLength = 50;
    // Must follow the loop above, since it cuts the limit of 50 to 12 for the numeric columns.
    for (int c : {CodeCol, TaxCol, DebitCol, CreditCol}) {
        g.column(c).keyFilter = core::GridKeyFilter::Numeric;
        g.column(c).maxLength = 12;
    }
    for (int c : {NameCol, TaxCol, Cost1Col, Cost2Col})
        g.column(c).picker = core::GridPicker::Lookup;
    g.column(NameCol).focusPickerWhenEmpty = true;
    // Both amounts show "0.00" when left.
    g.column(DebitCol).formatOnLeave = core::formatNumber(2);
    g.column(CreditCol).formatOnLeave = core::formatNumber(2);
    g.cells().setAmountColumns({DebitCol, CreditCol});

    // The amount goes into the cell at each edit so that the totals, which read cells and not the
    // editor, count it at once: typing 12.5 stores "12.50". An emptied editor changes neither the
    // cell nor the totals here.
    g.WhenEditing = [this](GridEditor, int row, int col) {
        const QString text = w_.GrdJrnl.editor().text;
        if ((col == DebitCol || col == CreditCol) && !text.isEmpty()) {
            w_.GrdJrnl.setGrd(row, col, cellAmount(text).toString(2));
            refreshTotals();
        } else if (col == CodeCol) {
            fillCandidates(text);
        }
    };
    g.WhenFinish = [this](GridEditor, int row, int col, bool &) { leftCell(row, col); };
    g.WhenStart = [this](GridEditor, int, int) { refreshTotals(); };
    // Enter on a typed code completes the row from the candidates, and handled keeps the grid from
    // making its own move as well. On a blank code the grid's normal Enter applies.
    g.BeforeEnter = [this](int, int col, bool &handled) {
        if (col != CodeCol || w_.GrdJrnl.editor().text.trimmed().isEmpty())
            return;
        handled = true;
        takeCandidate();
    };
}

// The cell was left: a typed amount clears the other side; leaving the account, tax or a cost
// centre puts what the other rows lack on the credit side into this row's credit.
void JournalTab::leftCell(int row, int col) {
    core::STDGRID &g = w_.GrdJrnl;
    // The candidates belong to the code being typed and must not survive into another cell.
    candidates.clear();
    if (row > 0) {
        // Only an amount above zero clears the other side. Leaving the debit at 100.00 turns a
        // credit of 40.00 into "0.00", while passing through an empty debit keeps that credit.
        if (col == DebitCol && cellAmount(g.Grd(row, DebitCol)) > platform::Money())
            g.setGrd(row, CreditCol, QStringLiteral("0.00"));
        else if (col == CreditCol && cellAmount(g.Grd(row, CreditCol)) > platform::Money())
            g.setGrd(row, DebitCol, QStringLiteral("0.00"));
        else if (col == NameCol || col == TaxCol || col == Cost1Col || col == Cost2Col) {
            // rows() starts with grid row 1, so grid row 3 is element 2. When no credit is
            // returned, the cell keeps its value.
            if (const auto credit = balancingCredit(rows(), size_t(row - 1)))
                g.setGrd(row, CreditCol, credit->toString(2));
        }
    }
    refreshTotals();
}

void JournalTab::refreshTotals() {
    const JournalTotals t = journalTotals(rows());
    w_.lblDrTotal = t.debit.toString(2);
    w_.lblCrTotal = t.credit.toString(2);
}

// Runs on each edit of the code, so the old list is dropped first. A text that does not amount to
// more than zero finds nothing and spares the database query.
void JournalTab::fillCandidates(const QString &typed) {
    candidates.clear();
    if (cellAmount(typed) <= platform::Money())
        return;
    // The bank mode offers what the nominal mode offers.
    const QString mode = w_.accountKind == u"Bank" ? QStringLiteral("Nominal") : w_.accountKind;
    candidates = AccountCandidates::find(rt().voConData, mode, typed, rt().vbExtCustomer,
                                         rt().vbCMULTY_LIST);
}

// The list is moved out before the grid is touched, because finishing a cell runs leftCell(),
// which clears candidates. The clear() afterwards gives the moved-from vector a definite empty
// state.
void JournalTab::takeCandidate() {
    const std::vector<AccountCandidate> taken = std::move(candidates);
    candidates.clear();
    forms::takeCandidate(w_.GrdJrnl, taken, {GroupCol, NacCol, OwnCol, KindCol});
}

// Skips the heading in row 0 but keeps blank rows, so that an element's index is its grid row less
// one. The cells are listed in the order of JournalRow's fields; a change there has to be made
// here too.
std::vector<JournalRow> JournalTab::rows() const {
    std::vector<JournalRow> out;
    const core::STDGRID &g = w_.GrdJrnl;
    for (int r = 1; r < g.Rows(); ++r)
        out.push_back({g.Grd(r, CodeCol), g.Grd(r, NameCol), g.Grd(r, NarrCol), g.Grd(r, TaxCol),
                       g.Grd(r, DebitCol), g.Grd(r, CreditCol), g.Grd(r, Cost1Col),
                       g.Grd(r, Cost2Col), g.Grd(r, GroupCol), g.Grd(r, NacCol), g.Grd(r, OwnCol),
                       g.Grd(r, KindCol)});
    return out;
}

JournalEntry JournalTab::entry() const {
    JournalEntry e;
    e.number = w_.txtRecVouNo;
    // A recalled voucher keeps the number it was loaded under, whatever the box says now: with 57
    // recalled and 58 typed, the entry still carries 57. Any txtFind other than "False" counts as
    // recalled.
    if (w_.txtFind != u"False" && w_.recalledNo > 0)
        e.number = QString::number(w_.recalledNo);
    e.date = platform::dates::parseDisplay(w_.dtpTransDate);
    e.ref = w_.txtRefNo;
    e.currency = w_.txtCurrency;
    e.caption = w_.lblName;
    e.recalled = w_.txtFind != u"False";
    e.rows = rows();
    return e;
}

// Depends on the grid's current column. Names come from a query and tax codes from the shared list
// 3; for other columns there is no list.
std::optional<CashPickList> JournalTab::pickList() const {
    const int col = w_.GrdJrnl.Col();
    if (col == NameCol)
        return CashPickList{QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, "
                                           "QEL0011.ACGRPCODE, QEL0011.NACCODE, QEL0011.NACCODE "
                                           "FROM QEL0011"),
                            {},
                            QLatin1Char('<') + QStringLiteral("A/c Title").leftJustified(71) +
                                QStringLiteral("|<Code                          |"),
                            QStringLiteral("SelectAcc"),
                            true};
    if (col == TaxCol)
        return cashPickList(3, w_.accountKind, false);
    return std::nullopt;
}

// Returns Number after a successful save, JournalGrid when a cell has to be corrected, and
// Unchanged when posting failed.
Focus JournalTab::save() {
    w_.GrdJrnl.leaveCell(); // what is being typed belongs to the voucher
    refreshTotals();
    const JournalEntry e = entry();
    if (auto refusal = JournalValidation(e)) {
        Messages::inform(refusal->message, refusal->title);
        // A refusal that names a row reopens that very cell. Otherwise a named control sends the
        // cursor to the number, and a refusal with neither leaves the focus alone.
        if (refusal->row > 0) {
            w_.GrdJrnl.StartEdit(refusal->row, refusal->col);
            return Focus::JournalGrid;
        }
        return refusal->control.isEmpty() ? Focus::Unchanged : Focus::Number;
    }
    const bool recalled = e.recalled;
    const bool saved = post();
    if (recalled) {
        w_.txtFind = QStringLiteral("False");
        w_.FreshVoucher = false;
    }
    if (!saved)
        return Focus::Unchanged;
    ClearJourGrid();
    if (recalled)
        w_.FreshVoucher = false;
    w_.EnterMovesOn = true;
    return Focus::Number;
}

// Builds the entry afresh from the window and lets its recalled flag choose between update and
// save. A UserError is shown and becomes false; other exceptions pass through to the caller.
bool JournalTab::post() {
    const JournalEntry e = entry();
    const core::YearContext year = core::YearContext::fromRunTime();
    try {
        if (e.recalled)
            UpdateJournalTransaction(rt().voConData, year, e);
        else
            SaveJournalTransaction(rt().voConData, year, e);
        return true;
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
        return false;
    }
}

// Does not itself reset the voucher number or txtFind; save() and DisplayJournalDetails() set what
// they need around it. HideAll comes last so that no editor stays open over the emptied grid.
void JournalTab::ClearJourGrid() {
    w_.txtRefNo.clear();
    w_.txtCurrency.clear();
    w_.GrdJrnl.Clear();
    w_.lblDrTotal = w_.lblCrTotal = QStringLiteral("0");
    w_.SetFormDetailTran();
    w_.GrdJrnl.HideAll();
}

Focus JournalTab::DisplayJournalDetails(qint64 voucherNo) {
    // A blank number box stops the recall before anything on the tab is cleared.
    if (w_.txtRecVouNo.trimmed().isEmpty())
        return Focus::Number;
    ClearJourGrid();
    // The namespace is needed, as the plain name would find this member function and not the one
    // that reads the database.
    const auto j = cashbank::DisplayJournalDetails(rt().voConData, core::YearContext::fromRunTime(),
                                                   voucherNo, w_.vrType(), rt().vbExtCustomer);
    if (!j) {
        w_.txtFind = QStringLiteral("False");
        w_.EnterMovesOn = true;
        return Focus::Number;
    }
    core::STDGRID &g = w_.GrdJrnl;
    int i = 1;
    for (const JournalRow &r : j->rows) {
        g.AddOptional(i);
        // Laid out in grid column order, since the loop below uses the index as the column number;
        // the account's four keys come last.
        const QString cells[ColumnCount] = {r.code,  r.name,  r.narr,  r.taxCode, r.debit, r.credit,
                                            r.cost1, r.cost2, r.group, r.naccode, r.own,   r.kind};
        for (int c = 0; c < ColumnCount; ++c)
            g.setGrd(i, c, cells[c]);
        ++i;
    }
    w_.tabPage = 1;
    w_.txtRefNo = j->ref;
    w_.dtpTransDate = platform::dates::toDisplay(j->date);
    w_.txtRecVouNo = QString::number(j->vrno);
    // "True" and recalledNo together make the next save an update of this voucher. They are set
    // after the clearing and loading, so a voucher that is not found never gets this far.
    w_.txtFind = QStringLiteral("True");
    w_.EnterMovesOn = true;
    w_.FreshVoucher = false;
    w_.recalledNo = j->vrno;
    w_.lblDrTotal = j->totals.debit.toString(2);
    w_.lblCrTotal = j->totals.credit.toString(2);
    return Focus::Number;
}

// Starts at the name in the first row, passing over the code column.
Focus JournalTab::currencyEnter() {
    w_.GrdJrnl.StartEdit(1, NameCol);
    return Focus::JournalGrid;
}

} // namespace tarvik::accounts::cashbank::forms
