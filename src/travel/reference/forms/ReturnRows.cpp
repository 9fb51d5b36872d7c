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
    return {
        step::custom(
            [](ReturnContext &c) { invokeMember(&c.callerForm(), u"GrdTrans_LeaveCell"_s); },
            {ReachedName::member(u"GrdTrans_LeaveCell"_s, 0)}),
        step::custom(
            [](ReturnContext &c) {
                QAbstractItemView *g = callerGrid(c.callerForm(), u"GrdTrans"_s);
                QAbstractItemModel *m = g->model();
                const QModelIndex cur = g->currentIndex();
                if (!cur.isValid())
                    throw ReturnFailed(u"GrdTrans has no current row"_s);
                if (cur.column() == 4) {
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

void calendarRows(ReturnTable &t) {
    sameNamedDateRows(t, {u"FTravelCommission"_s},
                      {u"txtDateFrom"_s, u"txtDateTo"_s, u"txtIDATE"_s});
    sameNamedDateRows(t, {u"FTravelCommission"_s}, {u"txtGrid"_s}, {step::refire(u"GrdCard"_s)});
    sameNamedDateRows(t, {u"FRoomRates"_s}, {u"txtGrid"_s}, {step::refire(u"GrdTrans"_s)});
    sameNamedDateRows(t, {u"FRoomRates"_s}, {u"txtInvGrid"_s}, {step::refire(u"GrdInvTrans"_s)});
    {
        std::vector<Step> steps{dateInto(u"txtGrid"_s)};
        for (const Step &s : agentCommissionAdvance())
            steps.push_back(s);
        t.addAnyKey(u"FAgentCommission"_s, steps);
    }
    sameNamedDateRows(t, {u"FProject"_s}, {u"txtSDate"_s, u"txtEDate"_s});
    sameNamedDateRows(t, {u"FInvTravel"_s},
                      {u"txtBSPReStmtDateFrom"_s, u"TxtBSPReStmtDateTo"_s, u"txtBSPReStmtDate"_s});
    sameNamedDateRows(t, {u"FHotelBView"_s}, {u"txtHInvStDFrom"_s, u"txtHInvStDTo"_s});
    t.setClosing(u"FHotelBView"_s, {step::send(u"{TAB}"_s)});
}

} // namespace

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
    secondReturnTable().setClosing(u"FTicketMaster"_s,
                                   {step::run(u"selRecords"_s), step::send(u"{TAB}"_s)});
    secondReturnTable().add(u"FPassenger"_s, {u"txtID"_s},
                            {step::write(to::text(u"txtID"_s), src::key())});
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
