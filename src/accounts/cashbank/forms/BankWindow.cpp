/*
 * Runs the bank payment and receipt window: two tabs, each with its own bank, currency, balances
 * and line grid, where most methods work on the one tab() gives. Typing in the code column
 * resolves the account through WhenEditing; finishing a net or VAT cell runs fnCalculateTotal(),
 * which recomputes the lines at the rate held in txtCIDTag and passes the total on to the current
 * balance. BtnSave_Click() closes the open edit, recomputes, checks and saves, and SetForm() then
 * empties the tab for the next document. Texts named ...Tag hold the resolved key or rate behind a
 * visible box, and the save reads its bank from them.
 */
#include "accounts/cashbank/forms/BankWindow.h"

#include "core/forms/FloatingEditorGrid.h"

#include "core/lookups/CodeLookups.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

namespace tarvik::accounts::cashbank::forms {

using core::LookupTarget;
using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;
using platform::Money;

namespace {

// Eleven headed columns and five keys give sixteen, in the same order as the cells array in
// lines(); a column added or moved here has to change there too.
QString bankGridHeading() {
    return QStringLiteral("<Date                      |<GL Code          |<Descrption              "
                          "                "
                          "          |>Net                    |>Vat %         |>Vat Amt          "
                          "|>Total           "
                          "        |>Profit Centre      |>Net HC     |>Vat HC    |>Total HC") +
           // The five key columns behind them, without a heading.
           QStringLiteral("|||||");
}

// A typed date as the cell keeps it; text that is no date stays as typed.
QString dateCell(const QString &text) {
    const QDate d = platform::dates::parseDisplay(text.trimmed());
    return d.isValid() ? platform::dates::toDisplay(d) : text;
}

// The target keeps a reference, so `text` must still exist when the lookup writes. This helper
// takes the looked-up value; tagInto() fills the second writer instead and takes the tag.
LookupTarget into(QString &text) {
    return LookupTarget::custom([&text](const QString &v) { text = v; });
}

LookupTarget tagInto(QString &text) {
    return LookupTarget::custom({}, [&text](const QString &v) { text = v; });
}

// The row is read when the lookup writes, not when the target is made. The code lookup in
// WhenEditing therefore relies on the edited row being the grid's current row.
LookupTarget cellOf(core::STDGRID &g, int col) {
    // A grid cell takes its tag as its text.
    const auto write = [&g, col](const QString &v) { g.setGrd(g.Row(), col, v); };
    return LookupTarget::custom(write, write, true);
}

} // namespace

BankWindow::BankWindow() {
    setupGrid(Rec);
    setupGrid(Pay);
}

// The callbacks set below capture `this` and this tab's grid by address, so they hold good only
// while the window stays where it was constructed.
void BankWindow::setupGrid(Tab &t) {
    core::STDGRID &g = t.Grd;
    g.TheFormatString = bankGridHeading();
    g.InitialRows = GridRows;
    // Enter: 0 to 1, 1 to 3, 3 to 4, 4 to 7, 7 to the next row's date.
    core::forms::useFloatingEditor(
        g, {.firstColumn = DateCol,
            .lastColumn = TotalHCCol,
            .enterOrder = {DateCol, CodeCol, NetCol, VatCol, ProfitCentreCol, -1},
            .arrowsStopAtLast = true,
            .deleteTestColumn = DateCol,
            .deleteMovesTo = DateCol,
            .idColumn = DateCol,
            .unnumbered = true});
    // Editors on the typed columns only; the name and the computed columns take none.
    g.SetObjToArray({QStringLiteral("T"),
                     QStringLiteral("T"),
                     {},
                     QStringLiteral("T"),
                     QStringLiteral("T"),
                     {},
                     {},
                     QStringLiteral("T")});
    g.column(DateCol).picker = core::GridPicker::Calendar;
    g.column(DateCol).formatOnLeave = dateCell;
    for (int c : {DateCol, CodeCol, VatCol, ProfitCentreCol})
        g.column(c).enterClicksPicker = core::GridColumn::EnterClicks::WhenEmpty;
    for (int c : {CodeCol, VatCol, ProfitCentreCol})
        g.column(c).picker = core::GridPicker::Lookup;
    // The code column looks its account up on every keystroke.
    g.column(CodeCol).commitEachKeystroke = true;
    // Both typed number columns are rewritten with two decimals when the cell is left, so 12.5
    // becomes 12.50.
    for (int c : {NetCol, VatCol}) {
        g.column(c).keyFilter = core::GridKeyFilter::Numeric;
        g.column(c).formatOnLeave = core::formatNumber(2);
    }
    g.cells().setAmountColumns({NetCol, VatAmtCol, TotalCol});

    g.WhenEditing = [&g](core::GridEditor, int row, int col) {
        if (col != CodeCol || row < 1)
            return;
        QString group;
        // One lookup fills three cells: the name and the group go through the targets, the account
        // key comes back as the result. It runs on each keystroke, so half-typed codes pass
        // through here as well.
        const QString naccode =
            core::LookupNominal(rt().voConData, QStringLiteral("NACCUSRCODE"), g.Grd(row, CodeCol),
                                {}, cellOf(g, NameCol), cellOf(g, GroupCol), QStringLiteral("N"));
        // Nothing of an earlier match may stay. If "100" names an account and the next key makes
        // it "1005", which names none, the name and group are emptied here and the account key by
        // the line after.
        if (naccode.isEmpty()) {
            g.setGrd(row, NameCol, {});
            g.setGrd(row, GroupCol, {});
        }
        g.setGrd(row, AccountCol, naccode);
    };
    g.WhenStart = [this](core::GridEditor, int, int) { enterAsTab = false; };
    // Only the net amount and the VAT rate trigger a new calculation. It runs on the tab that
    // tab() gives, not on the grid captured above.
    g.WhenFinish = [this](core::GridEditor, int, int col, bool &) {
        enterAsTab = false;
        if (col == NetCol || col == VatCol)
            fnCalculateTotal();
    };
}

void BankWindow::SetForm() {
    // The codes, balances and totals are emptied on both tabs; the grid, the names and the
    // currency below are reset only on the tab in use.
    for (Tab *t : {&Rec, &Pay}) {
        t->txtBankUCode.clear();
        t->txtBankUCodeTag.clear();
        t->txtCID.clear();
        t->txtCIDTag.clear();
        t->txtLastBal.clear();
        t->txtCurBal.clear();
        t->txtSumTotalHC.clear();
    }
    Tab &t = tab();
    t.Grd.Clear();
    t.Grd.HideAll();
    t.lblBankName.clear();
    t.lblBankNameTag.clear();
    t.lblCurrencyName.clear();
    const auto settings =
        rt().voConData.row(QStringLiteral("SELECT Multicurrency, COMCID FROM File"));
    // Without a row in File the currency code stays empty and no rate is looked up.
    if (settings) {
        t.currencyVisible = settings->integer(QStringLiteral("Multicurrency")) == 1;
        t.txtCID = settings->text(QStringLiteral("COMCID"));
        // Has to follow the assignment of txtCID, since it looks up that code and stores the rate
        // the line calculation needs.
        currencyChanged();
    }
    enterAsTab = true;
}

// The typed code yields three things: the account key in txtBankUCodeTag, the bank's name, and its
// group in lblBankNameTag. On an unknown code the name and group are cleared too, so document()
// cannot pair an empty key with the group of the bank before.
void BankWindow::bankCodeChanged() {
    Tab &t = tab();
    t.txtBankUCodeTag =
        core::LookupNominal(rt().voConData, QStringLiteral("NACCUSRCODE"), t.txtBankUCode, {},
                            into(t.lblBankName), tagInto(t.lblBankNameTag), QStringLiteral("B"));
    if (t.txtBankUCodeTag.isEmpty()) {
        t.lblBankName.clear();
        t.lblBankNameTag.clear();
    }
}

// The last balance is read when the box is left, not at each change of the code. It has to be in
// txtLastBal before showCurrentBalance() runs, which works from that text.
void BankWindow::bankCodeLeft() {
    Tab &t = tab();
    t.txtLastBal = bankLastBalance(rt().voConData, core::YearContext::fromRunTime(),
                                   cellNumber(t.txtBankUCodeTag))
                       .toString(2);
    showCurrentBalance();
}

void BankWindow::showCurrentBalance() {
    Tab &t = tab();
    t.txtCurBal = bankCurrentBalance(DocType, cellAmount(t.txtLastBal), cellAmount(t.txtSumTotalHC))
                      .toString(2);
}

void BankWindow::currencyChanged() {
    Tab &t = tab();
    const Money rate = core::LookupCurrency(rt().voConData, t.txtCID, {}, into(t.lblCurrencyName));
    // fnCalculateTotal() reads the rate back from this text, so the calculation works with at most
    // four decimals.
    t.txtCIDTag = rate.toString(4);
}

std::vector<BankLine> BankWindow::lines() const {
    std::vector<BankLine> out;
    const core::STDGRID &g = tab().Grd;
    // Row 0 is the heading. Blank rows are returned as well: element i is grid row i + 1, and
    // showLines() writes back by that rule, so leaving rows out here would put results beside the
    // wrong lines.
    for (int r = 1; r < g.Rows(); ++r) {
        BankLine l;
        // The position in this array is the grid column, so the order must match the column
        // constants: index 3 is the net amount, index 15 the account key.
        QString *cells[ColumnCount] = {&l.date,       &l.code,  &l.name,    &l.net,
                                       &l.vatRate,    &l.vat,   &l.total,   &l.pcid,
                                       &l.netHC,      &l.vatHC, &l.totalHC, &l.vatGroup,
                                       &l.vatAccount, &l.taxno, &l.group,   &l.naccode};
        for (int c = 0; c < ColumnCount; ++c)
            *cells[c] = g.Grd(r, c);
        out.push_back(l);
    }
    return out;
}

// Writes back only the five computed columns; what the user typed and the hidden keys are left
// alone.
void BankWindow::showLines(Tab &t, const std::vector<BankLine> &lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const BankLine &l = lines[i];
        if (!l.complete())
            continue; // an incomplete row keeps what its computed columns held
        const int r = int(i) + 1;
        t.Grd.setGrd(r, VatAmtCol, l.vat);
        t.Grd.setGrd(r, TotalCol, l.total);
        t.Grd.setGrd(r, NetHCCol, l.netHC);
        t.Grd.setGrd(r, VatHCCol, l.vatHC);
        t.Grd.setGrd(r, TotalHCCol, l.totalHC);
    }
}

// Works on a copy of the rows: calculateBankLines() fills in the computed fields, showLines()
// returns them to the grid. The sum must be in txtSumTotalHC before the balance is shown, because
// showCurrentBalance() reads it from there.
void BankWindow::fnCalculateTotal() {
    Tab &t = tab();
    std::vector<BankLine> l = lines();
    const Money total = calculateBankLines(l, cellAmount(t.txtCIDTag));
    showLines(t, l);
    t.txtSumTotalHC = total.toString(2);
    showCurrentBalance();
}

// The bank goes in by the keys bankCodeChanged() resolved, not by the code as typed, and the lines
// include blank rows.
BankDocument BankWindow::document() const {
    BankDocument d;
    d.docType = isPayment() ? BankPayment : BankReceipt;
    d.bank = cellNumber(tab().txtBankUCodeTag);
    d.bankGroup = cellNumber(tab().lblBankNameTag);
    d.lines = lines();
    return d;
}

BankWindow::Focus BankWindow::BtnSave_Click() {
    if (!core::CheckUserRights(isPayment() ? QStringLiteral("05.05.01.01")
                                           : QStringLiteral("05.05.02.01")))
        return Focus::Unchanged;
    tab().Grd.leaveCell(); // what is being typed belongs to the document
    // Must come after leaveCell() and before document(), which copies the computed columns
    // straight from the grid.
    fnCalculateTotal();
    const BankDocument doc = document();
    if (auto refusal = checkBankDocument(doc, core::YearContext::fromRunTime())) {
        Messages::inform(refusal->message, refusal->title);
        // A refusal that names a row opens that cell for editing; one without a row sends the
        // focus to the bank code.
        if (refusal->row > 0) {
            tab().Grd.StartEdit(refusal->row, refusal->col);
            return Focus::Grid;
        }
        return Focus::BankCode;
    }
    std::vector<qint64> numbers;
    try {
        numbers = SaveBankLines(rt().voConData, core::YearContext::fromRunTime(), doc);
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
        return Focus::Unchanged;
    }
    // No numbers back means no line was complete. The tab is not cleared, so the half-filled rows
    // can be finished.
    if (numbers.empty()) {
        Messages::inform(QStringLiteral("There is no complete line to save"), core::programTitle());
        return Focus::Grid;
    }
    Messages::inform(QStringLiteral("Saved successfully"), core::programTitle());
    // Reached only after a successful save; each earlier return leaves the typed document in
    // place.
    SetForm();
    return Focus::BankCode;
}

BankWindow::Focus BankWindow::BtnCancel_Click() {
    if (Messages::confirmDiscard(QStringLiteral("Are you sure you want to Exit this Form"),
                                 core::familyTitle(), Icon::Question))
        return Focus::Close;
    return Focus::Unchanged;
}

// The last member tells which tab's box the pick is for, so the payment and receipt windows share
// one statement but not one key.
BankWindow::PickList BankWindow::bankList() const {
    return {QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                           "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE "
                           "QEL0011.CTRLACC='F' and QEL0011.NATYPE='B' ORDER BY QEL0011.NANAME;"),
            QStringLiteral("<Bank Name                                                         "
                           "|<Code                               |"),
            isPayment() ? QStringLiteral("txtBankUCodePay") : QStringLiteral("txtBankUCodeRec")};
}

BankWindow::PickList BankWindow::currencyList() const {
    return {QStringLiteral("SELECT CDesc, CID, ExRate, CID, CID FROM CURN100 ORDER BY CDesc;"),
            QStringLiteral("<Currency Description                                                 "
                           "|<CID                                |"),
            isPayment() ? QStringLiteral("txtCIDPay") : QStringLiteral("txtCIDRec")};
}

// The grid's current column chooses the list, so it has to be on the clicked cell before this is
// called. Columns without a lookup, the date among them, give none.
std::optional<BankWindow::PickList> BankWindow::gridPickList() const {
    const bool pay = isPayment();
    switch (tab().Grd.Col()) {
    case CodeCol:
        return PickList{
            QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                           "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE "
                           "QEL0011.CTRLACC='F' and QEL0011.NATYPE='N' ORDER BY QEL0011.NANAME;"),
            QStringLiteral("<Account Name                                                         "
                           "|<Code                               |"),
            pay ? QStringLiteral("Account") : QStringLiteral("AccountRec")};
    case VatCol: {
        // Receipts credit the output VAT account, payments debit the input one.
        const QString account =
            pay ? QStringLiteral("TAXACCCODE_PUR") : QStringLiteral("TAXACCCODE");
        // The account column goes into both places marked %1: for a payment the list selects
        // QEL0012.TAXACCCODE_PUR and joins on that same column. The outer join keeps a tax whose
        // account is not found, with an empty group.
        return PickList{
            QStringLiteral("SELECT QEL0012.TAXNAME, QEL0012.TAXRATE, QEL0011.ACGRPCODE, "
                           "QEL0012.%1,QEL0012.TAXNO FROM QEL0012 LEFT OUTER JOIN QEL0011 ON "
                           "QEL0012.%1 = QEL0011.NACCODE ORDER BY QEL0012.TAXNO")
                .arg(account),
            QStringLiteral("<Tax Name                                                         "
                           "|<Rate                               |"),
            pay ? QStringLiteral("Tax") : QStringLiteral("TaxRec")};
    }
    // The id is repeated where the account lists carry the group and account codes.
    case ProfitCentreCol:
        return PickList{
            QStringLiteral("SELECT PCNAME,PCID,PCID,PCID FROM PROFITCENTRE ORDER BY PCNAME;"),
            QStringLiteral("<Profit Centre Name                                                 "
                           "       |<ID                        |"),
            pay ? QStringLiteral("SelectProCentre") : QStringLiteral("SelectProCentreRec")};
    default:
        return std::nullopt;
    }
}

} // namespace tarvik::accounts::cashbank::forms
