/*
 * Fills the shared return tables with the steps that follow a pick made for FFolder or FDetails.
 * Simple picks are written straight into boxes and grid cells; others go through custom steps to
 * the folder window, its service grids or the item frames, which then decide what to do with the
 * row. Those custom steps throw ReturnFailed when the form holds no target for the pick. The
 * new-record rules, which say what opens when a list is asked for a new record, are added here
 * too.
 */
#include "travel/folder/forms/Register.h"

#include "core/session/CompanionPrograms.h"
#include "core/session/RunTimeState.h"
#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"
#include "lookup/PickListDialog.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/ServiceGrids.h"
#include "travel/folder/forms/FFolder.h"
#include "travel/folder/forms/FItemDialog.h"
#include "travel/folder/forms/PricingFrame.h"

namespace tarvik::travel::folder::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;
using core::rt;

namespace {

// The airline master: the companion program when the company uses it, else the form.
std::function<void(QDialog &)> airlineMaster(bool modal) {
    // The modal choice is fixed when the rule is built, but the company's flag is read when the
    // rule runs, so a later change of the flag takes effect without registering again. The modal
    // choice matters to the form alone.
    return [modal](QDialog &) {
        if (rt().vbExtAirways)
            core::LaunchAirwaysApp(QString(), u"0"_s);
        else
            openFormByName(u"FAirways"_s, modal);
    };
}

void calendarRows(ReturnTable &t) {
    // Here the calendar's key and the box differ in name, so each pair is spelled out: TicketDate1
    // fills txtBDate. The FDetails row below needs one name because key and box share it.
    dateRows(t, {u"FFolder"_s},
             {{u"InsDate"_s, u"txtGrdInsurance"_s},
              {u"TicketDate1"_s, u"txtBDate"_s},
              {u"TicketDate2"_s, u"txtADate"_s},
              {u"TicketDate3"_s, u"txtTickdate"_s}});
    sameNamedDateRows(t, {u"FDetails"_s}, {u"txtOptdate"_s});
}

void newRecordRulesOfFolder(std::vector<NewRecordRule> &rules) {
    const QStringList folder{u"FFolder"_s};
    rules.push_back({folder,
                     {u"SelectDest"_s, u"SelectArrCity"_s, u"SelectDepCity"_s, u"SelectCity1"_s,
                      u"SelectCity2"_s},
                     opensForm(u"FCity"_s, false)});
    // The ticket grid and the segment frame open the airline form without blocking; the ticket
    // frame's TicketAir, in the next rule, opens it modally.
    rules.push_back({folder, {u"SelectAir"_s, u"SelectAirLine"_s}, airlineMaster(false)});
    rules.push_back({folder, {u"TicketAir"_s}, airlineMaster(true)});
    rules.push_back({folder, {u"SelectType"_s}, opensForm(u"FInsurance"_s, false)});
    // The pick list is unloaded before the modal currency form opens, so it does not stay open
    // underneath. A dialog of another class is left as it is.
    rules.push_back({folder, {u"SelCurr"_s}, [](QDialog &pickList) {
                         if (auto *list = qobject_cast<lookup::PickListDialog *>(&pickList))
                             list->unload();
                         openFormByName(u"FCurrency"_s, true);
                     }});
    rules.push_back(
        {folder, {u"TicketCity1"_s, u"TicketCity2"_s, u"SelCity"_s}, opensForm(u"FCity"_s, true)});
    rules.push_back({folder, {u"SelectHotel"_s}, opensForm(u"FHMaster"_s, true)});
    rules.push_back({folder, {u"SelectRoom"_s}, opensForm(u"FRoomTypemaster"_s, true)});
    rules.push_back({folder, {u"Product"_s}, opensForm(u"FInvWizard"_s, true, {}, u"Product"_s)});
    // The flag is read at the moment of use, as for the airline master: one of the two opens, not
    // both.
    rules.push_back({folder, {u"PassPro"_s}, [](QDialog &) {
                         if (rt().vbExtPassengerProfile)
                             core::LaunchPassengerProfileApp(0);
                         else
                             openFormByName(u"FPassenger"_s, true);
                     }});
    const QStringList hotelCrs{u"FHotelCRS"_s};
    rules.push_back({hotelCrs, {u"SelectHotel"_s}, opensForm(u"FHMaster"_s, true)});
    rules.push_back({hotelCrs, {u"SelCity"_s}, opensForm(u"FCity"_s, true)});
    rules.push_back({hotelCrs, {u"SelCurr"_s}, opensForm(u"FCurrency"_s, true)});
}

// The pricing line's tax code: the folder window behind the caller's pricing frame does the rest.
void pricingRows(ReturnTable &t) {
    // The frame is tried first because it holds a reference to its window, which works even where
    // the window is not a child of the form. The search for a FolderWindow among the form's
    // children covers a form without the frame.
    t.add(u"FFolder"_s, {u"SelectTax"_s}, {step::custom([](ReturnContext &ctx) {
              QWidget &form = ctx.callerForm();
              FolderWindow *window = nullptr;
              if (auto *frame = form.findChild<PricingFrame *>())
                  window = &frame->folderWindow();
              else
                  window = form.findChild<FolderWindow *>();
              if (!window)
                  throw ReturnFailed(u"FFolder shows no folder"_s);
              window->SelectTax(ctx.cells);
          })});
}

// The header's picks: customer, booked-by user, destination; branch, business area and canned
// messages come by the second table, as does the options frame's marketing code.
void pickRows(ReturnTable &first, ReturnTable &second) {
    const QString form = u"FFolder"_s;
    const auto w = [](Target target, Source source) { return step::write(target, source); };
    // The list closes before the focus step, so the focus lands in the folder with the list
    // already gone.
    first.add(form, {u"SelectCust"_s},
              {w(to::text(u"txtCustomerName"_s), src::cell(0)),
               w(to::text(u"txtPartyCode"_s), src::valueOf(src::cell(3))), step::close(),
               step::focus(u"txtPO"_s)});
    first.add(form, {u"SelectDest"_s},
              {w(to::text(u"txtArrivalPt"_s), src::cell(1)),
               w(to::text(u"txtDestination"_s), src::cell(0)), step::close(),
               step::focus(u"DtpDate"_s)});
    // txtBookedBy is an indexed set of boxes: 0 takes the user, 1 the branch and 2 the business
    // area. The user's box gets the list's first column, the other two get the key.
    first.add(form, {u"SelectUsers"_s}, {w(to::text(u"txtBookedBy"_s, 0), src::cell(0))});
    second.add(form, {u"SelectBranch"_s}, {w(to::text(u"txtBookedBy"_s, 1), src::key())});
    second.add(form, {u"SelectBusinessarea"_s}, {w(to::text(u"txtBookedBy"_s, 2), src::key())});
    // The column source is copied into the lambda because the lambda outlives this function. The
    // blank line keeps appended messages apart: picking "A" and then "B" into empty notes leaves
    // "A", an empty line, "B" and another empty line.
    const Source message = [text = src::cell(2)](const ReturnContext &c) {
        return text(c) + u"\r\n\r\n"_s;
    };
    second.add(form, {u"SelectCanMes"_s}, {w(to::appendText(u"txtNotesPrint"_s), message)});
    second.add(u"FDetails"_s, {u"SelectMarketingcode"_s}, {w(to::text(u"txtMCID"_s), src::key())});
    second.setClosing(u"FDetails"_s, {step::send(u"{TAB}"_s)});
}

// The service grids' lists: the window writes the chosen row into the grid and its editor, then
// Enter moves on.
void serviceGridRows(ReturnTable &t) {
    // The keys share one list of steps, and pickReturned() tells them apart by ctx.key. A key
    // added here must also be handled there; otherwise it returns false and the pick ends in
    // ReturnFailed.
    t.add(u"FFolder"_s,
          {u"SuppIns"_s, u"SelectType"_s, u"Product"_s, u"SuppOthers"_s, u"TaxCodeOthers"_s,
           u"SuppCar"_s, u"SuppTour"_s, u"TaxCodeTour"_s, u"SuppRail"_s, u"TaxCodeRail"_s,
           u"SuppCruise"_s, u"TaxCodeCruise"_s, u"SuppTransfers"_s, u"TaxCodeTransfers"_s},
          {step::close(), step::custom([](ReturnContext &ctx) {
               FolderWindow *window = folderWindowOf(&ctx.callerForm());
               if (!window || !window->services().pickReturned(ctx.key, ctx.cells))
                   throw ReturnFailed(u"FFolder shows no service grid for "_s + ctx.key);
           })});
}

// The item dialog's lists: supplier, currency and stations; a Tab moves on.
void itemDialogRows(ReturnTable &t) {
    // SuppCar, SuppTour and SuppRail are also keys of the folder's service grids; the form name
    // FDetails keeps the two sets of rows apart.
    t.add(u"FDetails"_s,
          {u"SuppCar"_s, u"SuppTour"_s, u"SuppRail"_s, u"CurrCar"_s, u"CurrTour"_s, u"CurrRail"_s,
           u"RailFrom"_s, u"RailTo"_s},
          {step::close(), step::custom([](ReturnContext &ctx) {
               // The frames are asked in turn and the first whose picked() returns true ends the
               // search. A frame must therefore return false for keys that are not its own, or it
               // would keep the pick from the frames after it.
               for (auto *frame : ctx.callerForm().findChildren<ServiceItemFrame *>())
                   if (frame->picked(ctx.key, ctx.cells))
                       return;
               throw ReturnFailed(u"FDetails shows no item frame for "_s + ctx.key);
           }),
           step::send(u"{TAB}"_s)});
}

// The segment frame's airline and cities, and the passenger grid's profile number.
void segmentAndPassengerRows(ReturnTable &t) {
    const QString form = u"FFolder"_s;
    // Each tuple holds the list's key, the box to fill and the box that gets the focus next: a
    // departure city leads to txtArrCity, and an arrival city to txtDepTime.
    for (const auto &[key, box, next] :
         {std::tuple{u"SelectAirLine"_s, u"txtAirLine"_s, u"txtFlightNo"_s},
          std::tuple{u"SelectDepCity"_s, u"txtDepCity"_s, u"txtArrCity"_s},
          std::tuple{u"SelectArrCity"_s, u"txtArrCity"_s, u"txtDepTime"_s}})
        t.add(form, {key},
              {step::write(to::text(box), src::cell(1)), step::close(), step::focus(next)});
    // The key goes into both the grid cell and the floating editor, so neither shows an older
    // profile number than the other.
    t.add(form, {u"PassPro"_s},
          {step::write(to::cell(u"GrdPass"_s, passCol::ProfileId), src::key()),
           step::write(to::text(u"txtGridPass"_s), src::key()), step::hide(u"BtnHPass"_s),
           step::close()});
}

// The ticket grid's picks go through the window's editor (the code check and Enter follow); the
// ticket frame's write its boxes and move on with Tab.
void ticketRows(ReturnTable &t) {
    const QString form = u"FFolder"_s;
    using Member = void (*)(FolderWindow &, const QStringList &);
    // Wraps a window call as a step. The lambdas below capture nothing and so convert to a plain
    // function pointer, which the step can keep by value after this function returns. The window
    // is looked up at each return, so the step does not hold on to a folder that has since closed.
    const auto onWindow = [](Member member) {
        return step::custom([member](ReturnContext &ctx) {
            FolderWindow *window = folderWindowOf(&ctx.callerForm());
            if (!window)
                throw ReturnFailed(u"FFolder shows no folder"_s);
            member(*window, ctx.cells);
        });
    };
    t.add(form, {u"SelectSupp"_s},
          {step::close(),
           onWindow([](FolderWindow &w, const QStringList &row) { w.SelectSupp(row); })});
    t.add(form, {u"SelectAir"_s},
          {step::close(),
           onWindow([](FolderWindow &w, const QStringList &row) { w.SelectAir(row); })});
    // Both city lists call SelectCity(); the column argument alone decides whether the From or the
    // To cell is filled.
    t.add(form, {u"SelectCity1"_s},
          {step::close(), onWindow([](FolderWindow &w, const QStringList &row) {
               w.SelectCity(ticketCol::From, row);
           })});
    t.add(form, {u"SelectCity2"_s},
          {step::close(), onWindow([](FolderWindow &w, const QStringList &row) {
               w.SelectCity(ticketCol::To, row);
           })});
    const auto w = [](Target target, Source source) { return step::write(target, source); };
    // The supplier's code box takes the list's key, whereas the airline and city rows below write
    // column 1 to both of their boxes.
    t.add(form, {u"TicketSup"_s},
          {w(to::text(u"txtVendor"_s), src::cell(0)), w(to::text(u"txtVenCode"_s), src::key()),
           step::close(), step::send(u"{TAB}"_s)});
    t.add(form, {u"TicketAir"_s},
          {w(to::text(u"txtAirLn"_s), src::cell(1)), w(to::text(u"txtAirCode"_s), src::cell(1)),
           step::close(), step::send(u"{TAB}"_s)});
    t.add(form, {u"TicketCity1"_s},
          {w(to::text(u"txtDepCty"_s), src::cell(1)), w(to::text(u"txtCtyCode1"_s), src::cell(1)),
           step::close(), step::send(u"{TAB}"_s)});
    t.add(form, {u"TicketCity2"_s},
          {w(to::text(u"txtArrCty"_s), src::cell(1)), w(to::text(u"txtCtyCode2"_s), src::cell(1)),
           step::close(), step::send(u"{TAB}"_s)});
}

} // namespace

void registerReturnRows() {
    serviceGridRows(firstReturnTable());
    itemDialogRows(firstReturnTable());
    pricingRows(firstReturnTable());
    pickRows(firstReturnTable(), secondReturnTable());
    segmentAndPassengerRows(firstReturnTable());
    ticketRows(firstReturnTable());
    calendarRows(monthViewReturnTable());
    // These rule lists grow by push_back, so registering twice would enter the rules twice.
    newRecordRulesOfFolder(newRecordRules());
    // The entries are per form and key: SelectSupp is listed for FHotelCRS with true, but the
    // folder's own SelectSupp gets no entry here.
    newButtonOnShow().push_back({u"FFolder"_s, {u"SuppHotel"_s, u"SelectUsers"_s}, false});
    newButtonOnShow().push_back({u"FHotelCRS"_s, {u"SelectSupp"_s}, true});
    registerHotelReturnRows();
}

} // namespace tarvik::travel::folder::forms
