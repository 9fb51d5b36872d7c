/*
 * Describes, as table rows, what happens in a calling window when the user chooses something in a
 * popup list or calendar. Each row names the caller and the control it applies to, and holds steps
 * that copy parts of the chosen row into the caller, then may close the popup or move the focus.
 * The helpers fill one table each, and registerReturnRows() hands them the shared tables.
 */
#include "reports/final/forms/Register.h"

#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

#include <QAbstractItemView>

namespace tarvik::reports::final::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

namespace {

// The kind column of a trial balance line: party or nominal.
Step setKind(int lastOffset, const QString &grid, bool party) {
    // Writes the same codes that the key guards below test, 0002 for a party and 0011 for a
    // nominal.
    return step::write(to::cellFromLast(grid, lastOffset),
                       src::literal(party ? u"0002"_s : u"0011"_s));
}

void subListRows(ReturnTable &t) {
    auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };

    t.add(u"FFinalAcc"_s, {u"CustomerName"_s},
          {w(to::text(u"txtMemberName"_s), c(0)), w(to::text(u"txtRefNo"_s), c(1)),
           w(to::text(u"txtMemPartyCode"_s), c(3))});
    // The first two writes apply whatever the key. With key 0002, offset -1 gets 0002, -2 gets
    // list cell 4, -3 cell 2 and -4 cell 3. With 0011, list cell 3 goes to both -2 and -4. Another
    // key leaves these four alone.
    t.addAnyKey(u"FEntryTrialBalance"_s,
                {w(to::cell(u"Grd"_s, 2), c(0)), w(to::cell(u"Grd"_s, 1), c(1)),
                 step::when(guard::keyIs(u"0002"_s),
                            {setKind(-1, u"Grd"_s, true), w(to::cellFromLast(u"Grd"_s, -2), c(4)),
                             w(to::cellFromLast(u"Grd"_s, -3), c(2)),
                             w(to::cellFromLast(u"Grd"_s, -4), c(3))}),
                 step::when(guard::keyIs(u"0011"_s),
                            {setKind(-1, u"Grd"_s, false), w(to::cellFromLast(u"Grd"_s, -2), c(3)),
                             w(to::cellFromLast(u"Grd"_s, -3), c(2)),
                             w(to::cellFromLast(u"Grd"_s, -4), c(3))}),
                 step::custom(
                     [](ReturnContext &ctx) {
                         // Stays on the current row and moves to column 3, before the popup closes
                         // and the grid takes the focus.
                         QAbstractItemView *g = callerGrid(ctx.callerForm(), u"Grd"_s);
                         g->setCurrentIndex(g->model()->index(g->currentIndex().row(), 3));
                     },
                     {ReachedName::grid(u"Grd"_s)}),
                 step::close(), step::focus(u"Grd"_s)});
}

// The profit centre of the profit and loss frame: the chosen row's key (PCID).
void profitCentreRows(ReturnTable &t) {
    t.add(u"FFinalAcc"_s, {u"SelectProCentre"_s},
          {step::write(to::text(u"txtPCID"_s), src::key()), step::close()});
}

void calendarRows(ReturnTable &t) {
    sameNamedDateRows(t, {u"FFinalAcc"_s},
                      {u"DayStartDate"_s, u"DayEndDate"_s, u"CashStartDate"_s, u"CashEndDate"_s,
                       u"txtStartSummary"_s, u"txtEndSummary"_s});
    // Registered apart from DtpDate2 because this date alone has an extra step, sending a key
    // after the date is written.
    sameNamedDateRows(t, {u"FNetVat"_s}, {u"DtpDate1"_s}, {step::send(u"{BREAK}"_s)});
    sameNamedDateRows(t, {u"FNetVat"_s}, {u"DtpDate2"_s});
}

} // namespace

// Meant to run once: push_back() would add a second FFinalAcc entry if it ran again.
void registerReturnRows() {
    subListRows(subListReturnTable());
    profitCentreRows(firstReturnTable());
    calendarRows(monthViewReturnTable());
    newButtonOnShow().push_back({u"FFinalAcc"_s, {}, false});
}

} // namespace tarvik::reports::final::forms
