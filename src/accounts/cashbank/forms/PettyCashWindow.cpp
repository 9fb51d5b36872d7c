/*
 * Keeps a petty cash voucher in step with its line grid, from typing through save, recall and
 * delete. Edits in the grid call back into fnCalculate for the totals and CalculateVAT for the VAT
 * rows, both of which read the lines afresh from the cells. voucher() then gathers boxes, lines
 * and VAT rows for the check and the save, so those two have to run before it. editMode marks a
 * recalled voucher, which is the only kind that can be deleted. idle tells Cancel whether there is
 * work to clear before it offers to close.
 */
#include "accounts/cashbank/forms/PettyCashWindow.h"

#include "core/forms/FloatingEditorGrid.h"
#include "core/posting/NumberSeries.h"
#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

namespace tarvik::accounts::cashbank::forms {

using core::GridEditor;
using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;
using platform::Money;

namespace {

const QString zeroAmount = QStringLiteral("0.00");

// Nine columns in the order of Column: "<" aligns left, ">" aligns right, and the three bars at
// the end give group, rate and account no heading text.
QString gridHeading() {
    return QStringLiteral("<Code        |<Account Name                                            "
                          "      |<Narration                               |>Net                 "
                          "     |>Tax          |>Gross                       |||");
}

} // namespace

PettyCashWindow::PettyCashWindow() {
    setupGrid();
}

// Sets up the columns and the edit callbacks. The callbacks capture this, so the window must stay
// at the same address for as long as its grid may call them.
void PettyCashWindow::setupGrid() {
    core::STDGRID &g = GrdTrans;
    g.TheFormatString = gridHeading();
    g.InitialRows = GridRows;
    // Code and Gross take no editor; Delete moves to the code first.
    core::forms::useFloatingEditor(g, {.firstColumn = NameCol,
                                       .lastColumn = TaxCol,
                                       .textBoxes = true,
                                       .enterOrder = {NameCol, NarrCol, NetCol, TaxCol, -1},
                                       .arrowsStopAtLast = true,
                                       .deleteTestColumn = CodeCol,
                                       .deleteMovesTo = CodeCol,
                                       .deleteEntersRowAbove = true,
                                       .idColumn = CodeCol,
                                       .unnumbered = true});
    // Enter opens the account list only while the name is empty, so a filled row can be passed
    // through with Enter. The tax column opens its list each time.
    g.column(NameCol).picker = core::GridPicker::Lookup;
    g.column(NameCol).enterClicksPicker = core::GridColumn::EnterClicks::WhenEmpty;
    g.column(TaxCol).picker = core::GridPicker::Lookup;
    g.column(TaxCol).enterClicksPicker = core::GridColumn::EnterClicks::Always;
    g.column(NetCol).keyFilter = core::GridKeyFilter::Numeric;
    // fnCalculate reads the cells, not the editor, so each key has to reach the cell for the
    // totals to follow the typing.
    g.column(NetCol).commitEachKeystroke = true;
    g.column(NetCol).formatOnLeave = core::formatNumber(2);
    g.cells().setAmountColumns({NetCol, GrossCol});

    // Only the totals follow each key. The VAT rows need the database connection and wait until
    // the cell is finished.
    g.WhenEditing = [this](GridEditor, int, int col) {
        if (col == NetCol)
            fnCalculate();
    };
    // Starting an edit counts as work in progress: from here Cancel clears the voucher before it
    // offers to close.
    g.WhenStart = [this](GridEditor, int, int) {
        idle = false;
        fnCalculate();
        CalculateVAT();
    };
    g.WhenFinish = [this](GridEditor, int, int col, bool &) {
        if (col == NetCol) {
            fnCalculate();
            CalculateVAT();
        }
    };
}

// Includes empty rows on purpose. Line i of the result is grid row i + 1, and fnCalculate writes
// back by that rule, so leaving rows out here would put amounts in the wrong rows.
std::vector<PettyCashLine> PettyCashWindow::lines() const {
    std::vector<PettyCashLine> out;
    const core::STDGRID &g = GrdTrans;
    for (int r = 1; r < g.Rows(); ++r)
        out.push_back({g.Grd(r, CodeCol), g.Grd(r, NameCol), g.Grd(r, NarrCol), g.Grd(r, NetCol),
                       g.Grd(r, TaxCol), g.Grd(r, GrossCol), g.Grd(r, GroupCol), g.Grd(r, RateCol),
                       g.Grd(r, AccountCol)});
    return out;
}

// The VAT rows are taken as they stand in GrdAdd. Call CalculateVAT after the last change to the
// lines, or the voucher carries old ones.
PettyCashVoucher PettyCashWindow::voucher() const {
    PettyCashVoucher v;
    v.docNo = txtDocNo;
    v.pid = txtPIDTag;
    v.boxAccount = boxAccount;
    v.date = platform::dates::parseDisplay(DtpPDate);
    v.opening = cellAmount(txtOpening);
    v.limit = cellAmount(txtPLimit);
    v.recalled = editMode;
    v.lines = lines();
    v.vat = GrdAdd;
    return v;
}

// The date is set here and not in NewPettyCashVoucher, so the date box keeps its value from one
// saved voucher to the next.
void PettyCashWindow::Form_Load() {
    NewPettyCashVoucher();
    DtpPDate = platform::dates::toDisplay(rt().workingDate());
}

// Leaves the date, txtDocNoTag and recalledTotal alone; DisplayDetails relies on txtDocNoTag
// surviving this call.
void PettyCashWindow::ClearGrid() {
    txtDocNo.clear();
    txtPID.clear();
    txtPIDTag.clear();
    txtRetrive.clear();
    GrdTrans.Clear();
    GrdTrans.HideAll();
    GrdAdd.clear();
    txtNetTax = TxtGrossTotal = txtPLimit = txtOpening = txtClosing = zeroAmount;
    TxtGrossTotalTag.clear();
    boxAccount = boxGroup = 0;
    editMode = false;
}

void PettyCashWindow::NewPettyCashVoucher() {
    ClearGrid();
    idle = true;
    enterAsTab = true;
    recalledTotal = Money();
    BtnDeleteEnabled = false;
    // Only a look at the next number; the save returns the one really used. If none is found, the
    // box stays empty from ClearGrid.
    const qint64 next = core::PeekNextNumber(rt().voConData, core::YearContext::fromRunTime(),
                                             QStringLiteral("PETTYPAYVRNO"));
    if (next > 0)
        txtDocNo = QString::number(next);
}

// Expects the box's code in txtPIDTag. An unknown code changes nothing and sends the focus back to
// the box.
PettyCashWindow::Focus PettyCashWindow::boxChosen() {
    const auto box = SelectDetails(rt().voConData, core::YearContext::fromRunTime(), txtPIDTag);
    if (!box)
        return Focus::Box;
    boxAccount = box->naccode;
    // boxAccount is bound to the placeholder, so it must be set before this query.
    boxGroup = platform::toInteger(rt().voConData.scalar(
        QStringLiteral("SELECT ACGRPCODE FROM QEL0011 WHERE NACCODE = ?"), {boxAccount}));
    txtPID = box->name;
    txtPLimit = box->limit;
    txtOpening = box->balance;
    txtClosing = txtOpening;
    // The totals are worked out from the opening balance, so lines typed before the box was chosen
    // need a new closing figure.
    fnCalculate();
    return Focus::Date;
}

// The net sum goes to TxtGrossTotalTag, beside the gross total in TxtGrossTotal.
void PettyCashWindow::showTotals(const PettyCashTotals &t) {
    txtNetTax = t.tax.toString(2);
    TxtGrossTotal = t.total.toString(2);
    TxtGrossTotalTag = t.net.toString(2);
    txtClosing = t.closing.toString(2);
}

void PettyCashWindow::fnCalculate() {
    std::vector<PettyCashLine> l = lines();
    // The cashbank qualifier is needed: inside the class the bare name would find this method
    // instead. The function fills in each gross on the local copy, which is then carried to the
    // grid.
    const PettyCashTotals t = cashbank::fnCalculate(l, cellAmount(txtOpening));
    // Row 0 is the heading, so l[0] belongs to grid row 1. Rows that are not complete keep the
    // gross cell they have.
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].complete())
            GrdTrans.setGrd(int(i) + 1, GrossCol, l[i].gross);
    showTotals(t);
}

// Replaces all VAT rows rather than adjusting them, so a changed or removed line leaves nothing
// behind.
void PettyCashWindow::CalculateVAT() {
    GrdAdd = cashbank::CalculateVAT(rt().voConData, lines());
}

// The tax code is already in the cell, so totals and VAT come first. The row is read again after
// the move, which makes the edit start on the new row.
void PettyCashWindow::taxPicked() {
    fnCalculate();
    CalculateVAT();
    GrdTrans.leaveCell();
    GrdTrans.MoveNextRow(true, false, false);
    GrdTrans.StartEdit(GrdTrans.Row(), NameCol);
}

bool PettyCashWindow::dateLeft() {
    const QDate d = platform::dates::parseDisplay(DtpPDate);
    // A date that can be read is put into display form for the check; any other text is passed as
    // typed. DtpPDate itself is not rewritten.
    return core::IsDateInFinancialYear(d.isValid() ? platform::dates::toDisplay(d) : DtpPDate);
}

// The order matters: close the open cell, recompute, check the voucher, check the date, then
// write. Any refusal returns before the reset, so the entered voucher stays on screen.
PettyCashWindow::Focus PettyCashWindow::BtnSave_Click() {
    if (!core::CheckUserRights(QStringLiteral("06.01.02")))
        return Focus::Unchanged;
    GrdTrans.leaveCell(); // what is being typed belongs to the voucher
    fnCalculate();
    CalculateVAT();
    PettyCashTotals totals;
    // Only the closing balance is filled in, read back from the box that fnCalculate has just
    // written.
    totals.closing = cellAmount(txtClosing);
    if (auto refusal = checkPettyCashVoucher(voucher(), totals)) {
        // The line messages come with the OK button alone; the others with the information icon.
        Messages::show(refusal->message, refusal->title, Buttons::Ok,
                       refusal->row > 0 ? Icon::None : Icon::Information);
        // A refusal with a row opens the editor in the faulty cell. One without a row goes to the
        // box when it names a control, otherwise the focus stays.
        if (refusal->row > 0) {
            GrdTrans.StartEdit(refusal->row, refusal->col);
            return Focus::Grid;
        }
        return refusal->control.isEmpty() ? Focus::Unchanged : Focus::Box;
    }
    // A typed date is checked as the calendar checks a chosen one.
    if (!dateLeft())
        return Focus::Date;
    if (!fnSavePettyash())
        return Focus::Unchanged;
    NewPettyCashVoucher();
    return Focus::Box;
}

// The returned number stands in txtDocNo when the success message appears; BtnSave_Click then
// resets the window and the next free number takes its place. The posting is given the computer's
// date besides the voucher's own.
bool PettyCashWindow::fnSavePettyash() {
    try {
        const qint64 no = cashbank::fnSavePettyash(rt().voConData, core::YearContext::fromRunTime(),
                                                   voucher(), rt().viUID, QDate::currentDate());
        txtDocNo = QString::number(no);
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
        return false;
    }
    Messages::inform(QStringLiteral("Saved Successfully!"), core::programTitle());
    return true;
}

// Text that is not a whole number becomes 0, which DisplayDetails reports as not found without a
// query: " 57 " looks up 57, "12a" looks up 0.
PettyCashWindow::Focus PettyCashWindow::retriveEnter() {
    if (txtRetrive.trimmed().isEmpty())
        return Focus::Unchanged;
    editMode = false;
    bool ok = false;
    const qint64 no = txtRetrive.trimmed().toLongLong(&ok);
    return DisplayDetails(ok ? no : 0);
}

// Clears the window before the lookup, so a miss leaves an empty voucher with the earlier document
// number put back from txtDocNoTag. A hit turns on editMode and the delete button.
PettyCashWindow::Focus PettyCashWindow::DisplayDetails(qint64 docNo) {
    recalledTotal = Money();
    txtDocNoTag = txtDocNo;
    // ClearGrid empties the search box, so its text is kept aside and restored to show what was
    // asked for.
    const QString retrive = txtRetrive;
    const QString date = DtpPDate;
    ClearGrid();
    txtRetrive = retrive;
    DtpPDate = date;
    const auto v =
        docNo > 0 ? recallPettyCashVoucher(rt().voConData, core::YearContext::fromRunTime(), docNo)
                  : std::nullopt;
    if (!v) {
        Messages::inform(QStringLiteral("Transaction not Found!"), core::programTitle());
        txtDocNo = txtDocNoTag;
        editMode = false;
        BtnDeleteEnabled = false;
        return Focus::Retrive;
    }
    editMode = true;
    BtnDeleteEnabled = true;
    idle = false;
    txtDocNo = QString::number(v->docNo);
    txtPIDTag = v->pid;
    txtPID = v->boxName;
    DtpPDate = platform::dates::toDisplay(v->date);
    txtOpening = v->opening.toString(2);
    txtPLimit = v->limit.toString(2);
    boxAccount = v->boxAccount;
    boxGroup = platform::toInteger(rt().voConData.scalar(
        QStringLiteral("SELECT ACGRPCODE FROM QEL0011 WHERE NACCODE = ?"), {boxAccount}));
    int row = 1;
    for (const PettyCashLine &l : v->lines) {
        GrdTrans.AddOptional(row);
        // Listed in Column order. Gross stays blank here because fnCalculate fills it after all
        // lines are in.
        const QString cells[ColumnCount] = {l.code, l.name,  l.narr, l.net,    l.tax,
                                            {},     l.group, l.rate, l.naccode};
        for (int c = 0; c < ColumnCount; ++c)
            GrdTrans.setGrd(row, c, cells[c]);
        ++row;
    }
    // Needs both the lines and the opening balance in place, so it follows them.
    fnCalculate();
    CalculateVAT();
    // The stored total overrides the computed one on screen until the next fnCalculate writes
    // TxtGrossTotal again.
    recalledTotal = v->total;
    TxtGrossTotal = v->total.toString(2);
    return Focus::Box;
}

// Deletes only in editMode. After a refusal by the database the voucher stays shown; after success
// the window starts a new one.
PettyCashWindow::Focus PettyCashWindow::BtnDelete_Click() {
    if (!core::CheckUserRights(QStringLiteral("06.01.01")))
        return Focus::Unchanged;
    if (!Messages::yes(QStringLiteral("Do you Want To Delete"), core::familyTitle()))
        return Focus::Unchanged;
    const qint64 no = cellAmount(txtDocNo).toString(0).toLongLong();
    if (no == 0 || !editMode)
        return Focus::Unchanged;
    try {
        deletePettyCashVoucher(rt().voConData, core::YearContext::fromRunTime(), no);
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
        return Focus::Unchanged;
    }
    NewPettyCashVoucher();
    return Focus::Box;
}

// With work in progress the first Cancel only clears, which sets idle again; the next one asks
// whether to close.
PettyCashWindow::Focus PettyCashWindow::BtnCancel_Click() {
    if (!idle) {
        NewPettyCashVoucher();
        return Focus::Box;
    }
    if (Messages::confirmDiscard(QStringLiteral("Do you want to Exit this Form"),
                                 core::familyTitle(), Icon::Question))
        return Focus::Close;
    return Focus::Unchanged;
}

// Depends on the grid's current column and returns nothing outside the name and tax columns. Both
// statements return four columns, which is why TAXNO is selected twice.
std::optional<PettyCashWindow::PickList> PettyCashWindow::pickList() const {
    if (GrdTrans.Col() == NameCol)
        return PickList{
            // COALESCE counts an account with no CTRLACC value as 'F', so it is listed; accounts
            // with another value are left out.
            QStringLiteral("SELECT NANAME, NACCUSRCODE, ACGRPCODE, NACCODE FROM "
                           "QEL0011 WHERE COALESCE(CTRLACC, 'F') = 'F' ORDER BY NANAME"),
            pickListHeading("Account Name", "Code"), QStringLiteral("AccountItem")};
    if (GrdTrans.Col() == TaxCol)
        return PickList{QStringLiteral("SELECT TAXNAME, TAXRATE, TAXNO, TAXNO FROM QEL0012"),
                        QLatin1Char('<') + QStringLiteral("Tax Name").leftJustified(65) +
                            QStringLiteral("|<Rate                               |"),
                        QStringLiteral("SelectTax")};
    return std::nullopt;
}

// The code picked from this list belongs in txtPIDTag, where boxChosen looks for it.
PettyCashWindow::PickList PettyCashWindow::boxList() {
    return {pettyCashVoucherBoxListSql(), pickListHeading("Petty Cash", "Code"),
            QStringLiteral("txtPID")};
}

} // namespace tarvik::accounts::cashbank::forms
