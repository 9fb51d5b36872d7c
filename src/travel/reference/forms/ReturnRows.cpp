/*
 * Fills the shared tables that decide what happens in a calling window when a calendar or pick
 * list hands back its choice. registerReturnRows is the entry: it works on the month-view, first
 * and second return tables, partly through the helpers above it. A row is found by window name and
 * key and holds steps in the order listed, which copy cells or the record key into boxes, Tags and
 * grid cells and may then refire, close or send a key. Rules for opening a master window from a
 * pick are added at the end.
 */
#include "travel/reference/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

#include <QAbstractItemView>

namespace tarvik::travel::reference::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

namespace {

// The commission-rule grid moves on to column 1 of the next line after its last column (4).
std::vector<Step> agentCommissionAdvance() {
    // The old cell is left before the move and the new one entered after it, so the window's
    // handlers each run with the matching cell current. The names listed beside each custom step
    // repeat those used in its body and have to be changed together with them.
    return {
        step::custom(
            [](ReturnContext &c) { invokeMember(&c.callerForm(), u"GrdTrans_LeaveCell"_s); },
            {ReachedName::member(u"GrdTrans_LeaveCell"_s, 0)}),
        step::custom(
            [](ReturnContext &c) {
                QAbstractItemView *g = callerGrid(c.callerForm(), u"GrdTrans"_s);
                QAbstractItemModel *m = g->model();
                const QModelIndex cur = g->currentIndex();
                // Without a current cell there is no row or column to move from, so the step fails
                // instead of picking a target.
                if (!cur.isValid())
                    throw ReturnFailed(u"GrdTrans has no current row"_s);
                if (cur.column() == 4) {
                    // A line is appended only when the last one is current. With 3 rows and the
                    // cell at row 2, column 4, row 3 is inserted and becomes current at column 1;
                    // from row 0, column 4, the move goes to row 1 without an insert.
                    if (cur.row() == m->rowCount() - 1)
                        m->insertRows(m->rowCount(), 1);
                    g->setCurrentIndex(m->index(cur.row() + 1, 1));
                } else {
                    g->setCurrentIndex(m->index(cur.row(), cur.column() + 1));
                }
            },
            {ReachedName::grid(u"GrdTrans"_s)}),
        step::custom(
            [](ReturnContext &c) { invokeMember(&c.callerForm(), u"GrdTrans_EnterCell"_s); },
            {ReachedName::member(u"GrdTrans_EnterCell"_s, 0)}),
    };
}

// For plain boxes the key and the target share one name, so the date goes back to the box that
// asked for it.
void calendarRows(ReturnTable &t) {
    sameNamedDateRows(t, {u"FTravelCommission"_s},
                      {u"txtDateFrom"_s, u"txtDateTo"_s, u"txtIDATE"_s});
    // A grid date lands in the floating editor first, and the refire step then names the grid that
    // editor serves. This matters for FRoomRates, which has two editors and two grids.
    sameNamedDateRows(t, {u"FTravelCommission"_s}, {u"txtGrid"_s}, {step::refire(u"GrdCard"_s)});
    sameNamedDateRows(t, {u"FRoomRates"_s}, {u"txtGrid"_s}, {step::refire(u"GrdTrans"_s)});
    sameNamedDateRows(t, {u"FRoomRates"_s}, {u"txtInvGrid"_s}, {step::refire(u"GrdInvTrans"_s)});
    {
        // The date has to be in txtGrid before the advance steps run, because GrdTrans_LeaveCell
        // is called while the old cell is still current.
        std::vector<Step> steps{dateInto(u"txtGrid"_s)};
        for (const Step &s : agentCommissionAdvance())
            steps.push_back(s);
        t.addAnyKey(u"FAgentCommission"_s, steps);
    }
    sameNamedDateRows(t, {u"FProject"_s}, {u"txtSDate"_s, u"txtEDate"_s});
    sameNamedDateRows(t, {u"FInvTravel"_s},
                      {u"txtBSPReStmtDateFrom"_s, u"TxtBSPReStmtDateTo"_s, u"txtBSPReStmtDate"_s});
    sameNamedDateRows(t, {u"FHotelBView"_s}, {u"txtHInvStDFrom"_s, u"txtHInvStDTo"_s});
    // Closing steps are set for the window and not for a key, so both date boxes above share this
    // Tab.
    t.setClosing(u"FHotelBView"_s, {step::send(u"{TAB}"_s)});
}

// The picks of the hotel master, the rate setup, the supplier-hotel window and the booking view.
void hotelRows() {
    auto &first = firstReturnTable();
    // The box shows a cell of the picked row while its Tag keeps the record key, so the window can
    // display one value and still hold the other.
    first.add(u"FHMaster"_s, {u"txtCITYCODE"_s},
              {step::write(to::text(u"txtCITYCODE"_s), src::cell(0)),
               step::write(to::tag(u"txtCITYCODE"_s), src::key())});
    first.add(u"FHMaster"_s, {u"txtHID"_s}, {step::write(to::text(u"txtHID"_s), src::key())});
    // FHMRoomType is a key and not the name of a box written here, so the targets are spelled out.
    // Both the editor and column 2 are filled before the refire.
    first.add(u"FHMaster"_s, {u"FHMRoomType"_s},
              {step::write(to::text(u"txtGrid"_s), src::cell(0)),
               step::write(to::cell(u"GrdTrans"_s, 2), src::cell(1)), step::refire()});
    // One row serves two boxes: keyBox and keyBoxTag stand for the box named by the key, so a pick
    // for txtPID does not land in txtHID.
    first.add(u"FRoomRates"_s, {u"txtHID"_s, u"txtPID"_s},
              {step::write(to::keyBox(), src::cell(0)), step::write(to::keyBoxTag(), src::key())});
    first.add(u"FRoomRates"_s, {u"txtPRTYCODE"_s},
              {step::write(to::text(u"txtPRTYCODE"_s), src::cell(0)),
               step::write(to::tag(u"txtPRTYCODE"_s), src::key()),
               step::write(to::text(u"txtPartyUCode"_s), src::cell(1))});
    first.add(u"FRoomRates"_s, {u"txtCID"_s},
              {step::write(to::text(u"txtCID"_s), src::key()),
               step::write(to::text(u"txtExRate"_s), src::cell(2))});
    first.add(u"FRoomRates"_s, {u"SelectUsers"_s},
              {step::write(to::text(u"txtRep"_s), src::cell(0)),
               step::write(to::tag(u"txtRep"_s), src::key())});
    first.add(u"FRoomRates"_s, {u"FRRMRoomType"_s},
              {step::write(to::text(u"txtGrid"_s), src::cell(0)), step::refire()});
    // This is the window's second room-type pick. It fills the other editor, so its refire names
    // GrdInvTrans.
    first.add(
        u"FRoomRates"_s, {u"FRRMRoomInvType"_s},
        {step::write(to::text(u"txtInvGrid"_s), src::cell(0)), step::refire(u"GrdInvTrans"_s)});
    // In the FHotelmaster rows the Tag comes from a numbered cell and not from the record key: 2
    // for users, 3 for suppliers and locations, 1 for hotels. Reordering the columns of one of
    // those lists means changing its number here.
    first.add(u"FHotelmaster"_s, {u"SelectUsers"_s},
              {step::write(to::text(u"txtRep"_s), src::cell(0)),
               step::write(to::tag(u"txtRep"_s), src::cell(2))});
    first.add(u"FHotelmaster"_s, {u"SelectSupp"_s},
              {step::write(to::tag(u"txtSupp"_s), src::cell(3)),
               step::write(to::text(u"txtSupp"_s), src::cell(0))});
    first.add(u"FHotelmaster"_s, {u"SelectLoc"_s},
              {step::write(to::text(u"txtLoc"_s), src::cell(0)),
               step::write(to::tag(u"txtLoc"_s), src::cell(3))});
    first.add(u"FHotelmaster"_s, {u"SelectHotel"_s},
              {step::write(to::tag(u"txtHotel"_s), src::cell(1)),
               step::write(to::text(u"txtHotel"_s), src::cell(0))});
    first.setClosing(u"FHotelmaster"_s, {step::send(u"{TAB}"_s)});
    secondReturnTable().add(u"FHotelBView"_s, {u"txtHInvStHFrom"_s, u"txtHInvStPFrom"_s},
                            {step::write(to::keyBox(), src::cell(0)),
                             step::write(to::keyBoxTag(), src::key()), step::send(u"{TAB}"_s)});
}

// The user map's user, the print conditions' branch, area and customer, the commission
// account; the window sends the Enter that writes the cell after the list has closed.
void travelParameterRows(ReturnTable &t) {
    // The value goes into both the floating editor and the grid cell, so the two agree when the
    // list closes.
    t.add(u"FTrParameter"_s, {u"SelectUsers1"_s},
          {step::write(to::text(u"txtGrid"_s), src::cell(0)),
           step::write(to::cell(u"GrdTrans"_s, 2), src::cell(0)), step::close()});
    t.add(u"FTrParameter"_s, {u"SelectBranch"_s},
          {step::write(to::text(u"txtInvoice"_s), src::key()),
           step::write(to::cell(u"grdInvoice"_s, 0), src::key()), step::close()});
    t.add(u"FTrParameter"_s, {u"SelectBusinessarea"_s},
          {step::write(to::text(u"txtInvoice"_s), src::key()),
           step::write(to::cell(u"grdInvoice"_s, 1), src::key()), step::close()});
    t.add(u"FTrParameter"_s, {u"SelectCust"_s},
          {step::write(to::text(u"txtInvoice"_s), src::cell(0)),
           step::write(to::cell(u"grdInvoice"_s, 2), src::cell(0)),
           step::write(to::cellFromLast(u"grdInvoice"_s, 0), src::key()), step::close()});
    t.add(u"FTrParameter"_s, {u"txtAGTCOMNACODE"_s},
          {step::write(to::text(u"txtAGTCOMNACODE"_s), src::cell(0)),
           step::write(to::tag(u"txtAGTCOMNACODE"_s), src::key()), step::close()});
}

// The agent into the agent box; a product or customer into the rule grid, then the next cell.
void agentCommissionRows(ReturnTable &t) {
    t.add(u"FAgentCommission"_s, {u"SelectUsers"_s},
          {step::write(to::text(u"txtUser"_s), src::cell(0)),
           step::write(to::tag(u"txtUser"_s), src::key())});
    // The product key uses offset 0 and the customer key offset -1, so the two picks keep their
    // keys in different cells of a rule line.
    t.add(u"FAgentCommission"_s, {u"Product"_s},
          {step::write(to::text(u"txtGrid"_s), src::cell(0)),
           step::write(to::cellFromLast(u"GrdTrans"_s, 0), src::key()), step::refire()});
    t.add(u"FAgentCommission"_s, {u"Customer"_s},
          {step::write(to::text(u"txtGrid"_s), src::cell(0)),
           step::write(to::cellFromLast(u"GrdTrans"_s, -1), src::key()), step::refire()});
}

} // namespace

// Meant to run once, from registerAll: the rules at the end are appended with push_back, so a
// second call would add them again.
void registerReturnRows() {
    calendarRows(monthViewReturnTable());
    // The airline picked for its booking classes: its code into the Tag, its name into the box.
    secondReturnTable().add(u"FAirClass"_s, {u"txtAir"_s},
                            {step::write(to::tag(u"txtAir"_s), src::cell(1)),
                             step::write(to::text(u"txtAir"_s), src::cell(0))});
    // The travel reference masters' picks.
    firstReturnTable().addAnyKey(u"FInsurance"_s,
                                 {step::write(to::text(u"txtSup"_s), src::cell(0)),
                                  step::write(to::text(u"txtSuppId"_s), src::key()),
                                  step::write(to::text(u"txtSupUcode"_s), src::cell(1))});
    firstReturnTable().add(u"FProject"_s, {u"txtPID"_s},
                           {step::write(to::text(u"txtPID"_s), src::key())});
    firstReturnTable().add(u"FRoomTypemaster"_s, {u"SelectRoom"_s},
                           {step::write(to::text(u"txtType"_s), src::cell(0))});
    firstReturnTable().setClosing(u"FRoomTypemaster"_s, {step::send(u"{TAB}"_s)});

    // The ticket register's range pick shows the range picked; the passenger pick gives a number.
    secondReturnTable().add(u"FTicketMaster"_s, {u"SelectLotId"_s},
                            {step::write(to::text(u"txtID"_s), src::cell(0))});
    // The steps run in this order, so selRecords has been called on the window before the Tab is
    // sent.
    secondReturnTable().setClosing(u"FTicketMaster"_s,
                                   {step::run(u"selRecords"_s), step::send(u"{TAB}"_s)});
    secondReturnTable().add(u"FPassenger"_s, {u"txtID"_s},
                            {step::write(to::text(u"txtID"_s), src::key())});
    hotelRows();
    travelParameterRows(secondReturnTable());
    agentCommissionRows(secondReturnTable());
    auto &rules = newRecordRules();
    rules.push_back({{u"FHMaster"_s}, {u"FHMRoomType"_s}, opensForm(u"FRoomTypemaster"_s, true)});
    rules.push_back({{u"FRoomRates"_s}, {u"txtPID"_s}, opensForm(u"FProject"_s, true)});
    rules.push_back({{u"FRoomRates"_s}, {u"txtCID"_s}, opensForm(u"FCurrency"_s, true)});
    rules.push_back(
        {{u"FRoomRates"_s}, {u"FRRMRoomType"_s}, opensForm(u"FRoomTypemaster"_s, true)});
    for (const QString &form : {u"FHMaster"_s, u"FPassenger"_s, u"FTicketMaster"_s})
        newButtonOnShow().push_back({form, {}, false});
    // The BSP panel's bill pick: the bill number into its box.
    firstReturnTable().add(u"FInvTravel"_s, {u"TxtBSPReInvoiceno"_s},
                           {step::write(to::text(u"TxtBSPReInvoiceno"_s), src::key())});
}

} // namespace tarvik::travel::reference::forms
