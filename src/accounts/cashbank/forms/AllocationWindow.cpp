/*
 * Lets a customer's or supplier's advances be set against that party's bills in two grids. The
 * account kind given on activation determines the party kind, and through it the caption, counter,
 * lookup and rights. A typed user code is resolved to the party's code, which loads both grids,
 * and each allocation then updates its row's balance and the running total. Saving gathers the
 * rows into an entry, has AdvanceAllocation check and store it, and clears the window for the next
 * one.
 */
#include "accounts/cashbank/forms/AllocationWindow.h"

#include "accounts/cashbank/PriceWriteOff.h"
#include "core/lookups/CodeLookups.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;
using platform::Money;
using namespace Qt::Literals::StringLiterals;

namespace {

// Adds three columns without heading text. The headings name eight columns (0 to 7), so the type,
// folder and year of each document land in columns 8, 9 and 10.
const QString allocationKeyColumns = u"|||"_s;

void tellAllocation(const QString &text) {
    Messages::inform(text, core::programTitle());
}

// The window's amounts: two places, one leading digit at least ("0.00").
QString allocationAmount(const Money &amount) {
    return amount.toString(2);
}

// Starts at row 1 because row 0 holds the headings.
Money allocationColumnSum(const core::STDGRID &g) {
    Money sum;
    for (int r = 1; r < g.Rows(); ++r)
        sum += core::leadingAmount(g.Grd(r, AllocationWindow::AllocCol));
    return sum;
}

} // namespace

QString AllocationWindow::advanceHeading() {
    return u"> Doc Type        |>Doc. No        |> Date                   |> Ref                   "
           "   |> Description                                        |> Net Amount         |> "
           "Allocate             |> Balance            "_s;
}

QString AllocationWindow::billHeading() {
    return u">Doc. Type       |>Doc. No        |> Date                   |> Ref                    "
           "  |> Description                                        |> Net Amount         |> "
           "Allocated           |> Balance            "_s;
}

AllocationWindow::AllocationWindow() {
    setupGrid(flxadv, true);
    setupGrid(flxTran, false);
}

// Both grids behave alike except for their headings, the total shown and where Enter leads. The
// handlers capture this window and the grid by reference, so the window must stay where it was
// built.
void AllocationWindow::setupGrid(core::STDGRID &g, bool advances) {
    g.TheFormatString = (advances ? advanceHeading() : billHeading()) + allocationKeyColumns;
    g.InitialRows = DataRows + 1;
    g.SetObjToArray({u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"T"_s});
    g.SetMoveCols({AllocCol, -1});
    g.ForceNewRow = false;
    g.AllowDeleteRow = false;
    g.ArrowRule = core::STDGRID::Arrows::Adjacent;
    g.FirstColumn = AllocCol;
    g.setLastColumn(AllocCol);
    g.TheIDRow = 0;
    g.TheSLNORow = -1;
    core::GridColumn &col = g.column(AllocCol);
    col.keyFilter = core::GridKeyFilter::Numeric;
    col.commitEachKeystroke = false;
    // A row without a document type in column 0 holds no document and takes no amount. entry()
    // uses the same test to skip rows.
    col.readOnlyWhen = [&g](int row) { return g.Grd(row, 0).isEmpty(); };
    // The editor's text goes into the cell as "0.00"; an empty editor leaves the cell as it is.
    g.BeforeFinish = [&g](core::GridEditor, int row, int c, QVariant &value, bool &) {
        const QString typed = value.toString().trimmed();
        value = typed.isEmpty() ? g.Grd(row, c) : allocationAmount(core::leadingAmount(typed));
    };
    g.WhenFinish = [this, &g, advances](core::GridEditor, int row, int, bool &) {
        cellLeft(g, row, advances);
    };
    // Enter: from an advance to the first bill, from a bill to the save button.
    g.BeforeEnter = [this, &g, advances](int row, int, bool &handled) {
        // Marks Enter as dealt with, since the handler moves on by itself. The editor is closed
        // before cellLeft, which reads the amount from the cell and would otherwise miss what was
        // just typed.
        handled = true;
        g.leaveCell();
        cellLeft(g, row, advances);
        if (advances) {
            flxTran.GoRow(1);
            // The hook is optional: without it the amounts are still updated and only the focus
            // stays where it is.
            if (focusRequest)
                focusRequest(u"flxTran"_s);
        } else if (focusRequest) {
            focusRequest(u"BtnSave"_s);
        }
    };
}

// Recomputes from the cells rather than adjusting the old balance, so calling it twice for one row
// does no harm. A net of 500.00 with 200.00 allocated shows a balance of 300.00.
void AllocationWindow::cellLeft(core::STDGRID &g, int row, bool advances) {
    // Guards against the heading row, rows past the end and blank rows. The total below is
    // refreshed even then.
    if (row >= 1 && row < g.Rows() && !g.Grd(row, 0).isEmpty()) {
        const Money net = core::leadingAmount(g.Grd(row, 5));
        if (!net.isZero())
            g.setGrd(row, BalanceCol,
                     allocationAmount(net - core::leadingAmount(g.Grd(row, AllocCol))));
    }
    // From the advance grid the total is what has been allocated there. From the bill grid it is
    // what is still to be placed: 500.00 from advances less 300.00 on bills shows 200.00.
    txtTotal = allocationAmount(advances ? SumAdvanceAllocations()
                                         : SumAdvanceAllocations() - SumBillAllocations());
}

Money AllocationWindow::SumAdvanceAllocations() const {
    return allocationColumnSum(flxadv);
}

Money AllocationWindow::SumBillAllocations() const {
    return allocationColumnSum(flxTran);
}

// Any other account kind gives no party. The callers then leave the grids empty, offer no pick
// list and save nothing.
std::optional<AllocationParty> AllocationWindow::party() const {
    if (accountKind == u"Customer")
        return AllocationParty::Customer;
    if (accountKind == u"Supplier")
        return AllocationParty::Supplier;
    return std::nullopt;
}

void AllocationWindow::Form_Load() {
    dtpDate = platform::dates::toDisplay(QDate::currentDate());
    AllocationEnterMode = false;
    // The headings show from the start: a window first shown in an active main window is not
    // activated until the user leaves and comes back.
    clearGrids();
}

void AllocationWindow::clearGrids() {
    for (core::STDGRID *g : {&flxadv, &flxTran}) {
        g->Clear();
        g->DoFString();
        g->HideAll();
        g->GoRow(1);
    }
}

void AllocationWindow::showCounter() {
    const auto p = party();
    // Without a party there is no counter to read, so the number box is emptied.
    txtTransNo =
        p ? QString::number(AdvanceAllocation::ReadCounterValue(
                rt().voConData, core::YearContext::fromRunTime(), AdvanceAllocation::counterOf(*p)))
          : QString();
}

QString AllocationWindow::Form_Activate(const QString &accountKindPanel) {
    // Stored first, because party() reads it and the caption and counter below depend on the
    // result.
    accountKind = accountKindPanel;
    txtRef.clear();
    txtAcCode.clear();
    txtName.clear();
    clearGrids();
    const auto p = party();
    caption = !p                                ? QString()
              : *p == AllocationParty::Customer ? u"Customer Allocation"_s
                                                : u"Supplier Allocation"_s;
    showCounter();
    return u"txtRef"_s;
}

// Empties the boxes directly instead of through txtID_Change, so no documents are loaded. The
// counter is read last and shows the number for the next allocation.
void AllocationWindow::clrform() {
    txtRef.clear();
    txtAcCode.clear();
    txtName.clear();
    txtID.clear();
    txtTotal.clear();
    clearGrids();
    showCounter();
}

void AllocationWindow::txtAcCode_Change(const QString &userCode) {
    txtAcCode = userCode;
    const auto p = party();
    // An unknown account kind passes an empty text, which places no customer or supplier limit on
    // the lookup call.
    const QString kind = !p ? QString() : *p == AllocationParty::Customer ? u"C"_s : u"S"_s;
    const QString code = core::LookupParty(
        rt().voConData, rt().vbExtCustomer, u"PRTYUSRCODE"_s, userCode, {},
        core::LookupTarget::custom([this](const QString &t) { txtName = t; }), kind);
    // Goes through the change handler so that the grids follow the party. An empty code clears
    // them.
    txtID_Change(code);
}

void AllocationWindow::txtID_Change(const QString &prtycode) {
    txtID = prtycode;
    FillAllocationGrids();
}

void AllocationWindow::FillAllocationGrids() {
    // Old rows go before the party is tested, so a missing or unknown party leaves empty grids and
    // not the documents of the one before.
    clearGrids();
    txtTotal.clear();
    const auto p = party();
    const qint64 code = qint64(core::leadingNumber(txtID));
    if (!p || txtID.trimmed().isEmpty())
        return;
    // Column 9 (the folder) is the bill grid's only.
    const auto fill = [](core::STDGRID &g, const std::vector<AllocationItem> &items, bool bills) {
        int r = 1;
        for (const AllocationItem &i : items) {
            // Adds a row only when the documents outnumber the rows the grid already has.
            if (r >= g.Rows())
                g.AddOptional(r);
            // The cells follow the column order that entry() reads back. The balance starts equal
            // to the net amount because nothing is allocated yet: a net of 500.00 shows an empty
            // allocation and a balance of 500.00.
            const QString cells[ColumnCount] = {i.vrname,
                                                QString::number(i.vrno),
                                                platform::dates::toDisplay(i.vrdate),
                                                i.vrref,
                                                QString(),
                                                allocationAmount(i.net),
                                                QString(),
                                                allocationAmount(i.net),
                                                QString::number(i.vrtype),
                                                bills ? i.assign : QString(),
                                                i.yearid};
            for (int c = 0; c < ColumnCount; ++c)
                g.setGrd(r, c, cells[c]);
            ++r;
        }
        g.GoRow(1);
    };
    fill(flxadv, AdvanceAllocation::advances(rt().voConData, *p, code), false);
    fill(flxTran, AdvanceAllocation::bills(rt().voConData, *p, code), true);
}

AllocationWindow::PickList AllocationWindow::partyPickList() const {
    const auto p = party();
    // Without a party the caller gets a list with an empty heading and return key.
    if (!p)
        return {};
    const bool customer = *p == AllocationParty::Customer;
    // Customers come from the other table when vbExtCustomer is set; suppliers stay in QEL0002.
    // The name is one of these two literals and replaces each %1 of the statement, while the party
    // kind is bound as a parameter.
    const QString parties = customer && rt().vbExtCustomer ? u"CQEL0002"_s : u"QEL0002"_s;
    PickList list;
    list.query = lookup::LookupQuery(
        u"SELECT %1.PRTYNAME, %1.PRTYUSRCODE, QEL0011.ACGRPCODE, %1.PRTYCODE FROM QEL0010 INNER "
        "JOIN (%1 INNER JOIN QEL0011 ON %1.NACCODE = QEL0011.NACCODE) ON QEL0010.ACGRPCODE = "
        "QEL0011.ACGRPCODE WHERE PRTYCUSTORSUPP = ? ORDER BY %1.PRTYNAME"_s.arg(parties),
        {customer ? 0 : 1});
    list.heading = (customer ? u"<Customer Name"_s : u"<Supplier Name"_s) + QString(57, u' ') +
                   u"|<Code"_s + QString(31, u' ') + u"|"_s;
    list.returnKey = customer ? u"SelectCust"_s : u"SelectSupp"_s;
    return list;
}

// Turns the grid texts back into typed values for the check and the save.
AllocationEntry AllocationWindow::entry() const {
    AllocationEntry e;
    // The fallback only gives the field a value. BtnSave_Click has already returned when there is
    // no party.
    e.party = party().value_or(AllocationParty::Customer);
    e.date = platform::dates::parseDisplay(dtpDate);
    e.ref = txtRef;
    e.prtycode = qint64(core::leadingNumber(txtID));
    const auto rows = [](const core::STDGRID &g) {
        std::vector<AllocationItem> items;
        for (int r = 1; r < g.Rows(); ++r) {
            // Skips the unused rows, so the lists hold documents only.
            if (g.Grd(r, 0).isEmpty())
                continue;
            AllocationItem i;
            i.vrname = g.Grd(r, 0);
            i.vrno = qint64(core::leadingNumber(g.Grd(r, 1)));
            i.vrref = g.Grd(r, 3);
            i.net = core::leadingAmount(g.Grd(r, 5));
            i.allocate = core::leadingAmount(g.Grd(r, AllocCol));
            // The type, folder and year come from the columns without headings and identify the
            // document together with its number.
            i.vrtype = int(core::leadingNumber(g.Grd(r, 8)));
            i.assign = g.Grd(r, 9);
            i.yearid = g.Grd(r, 10);
            items.push_back(std::move(i));
        }
        return items;
    };
    e.advances = rows(flxadv);
    e.bills = rows(flxTran);
    return e;
}

QString AllocationWindow::BtnSave_Click() {
    const auto p = party();
    if (!p)
        return {};
    if (!core::CheckUserRights(*p == AllocationParty::Customer ? u"02.06.02"_s : u"03.05.02"_s, 0))
        return {};
    // Commits an amount still being typed in the bill grid. This and cellLeft must come before
    // entry(), which reads only the cells.
    flxTran.leaveCell();
    cellLeft(flxTran, flxTran.Row(), false);
    const AllocationEntry e = entry();
    // The first refusal ends the save with nothing stored, and its focus text names where to
    // continue.
    if (const auto refusal = AdvanceAllocation::check(e)) {
        tellAllocation(refusal->message);
        return refusal->focus;
    }
    try {
        AdvanceAllocation::save(rt().voConData, core::YearContext::fromRunTime(), e);
    } catch (const platform::UserError &error) {
        // The method returns before clrform, so the allocations stay on show and the save can be
        // tried again.
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
        return {};
    }
    // The accounts list, when open, shows what the allocation settled.
    core::refreshOpenList(u"FList"_s, u"FListRefresh"_s);
    Messages::inform(u"Saved Successfully"_s, core::familyTitle());
    // Clears only after a successful save, and reads the counter again for the next entry.
    clrform();
    AllocationEnterMode = false;
    return u"txtRef"_s;
}

void AllocationWindow::BtnDelete_Click() {
    const auto p = party();
    if (p)
        core::CheckUserRights(*p == AllocationParty::Customer ? u"02.06.01"_s : u"03.05.01"_s, 0);
}

// Drops the typed allocations without a question; only leaving the window asks, through
// confirmExit.
QString AllocationWindow::BtnCancel_Click() {
    clrform();
    return u"txtRef"_s;
}

bool AllocationWindow::confirmExit() {
    return Messages::confirmDiscard(u"Are you sure you want to Exit this Form"_s, u"Morvane"_s,
                                    Icon::Question);
}

} // namespace tarvik::accounts::cashbank::forms
