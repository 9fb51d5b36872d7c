#include "travel/folder/forms/Register.h"

#include "core/session/CompanionPrograms.h"
#include "core/session/RunTimeState.h"
#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"
#include "lookup/PickListDialog.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/forms/PricingFrame.h"

namespace tarvik::travel::folder::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;
using core::rt;

namespace {

// The airline master: the companion program when the company uses it, else the form.
std::function<void(QDialog &)> airlineMaster(bool modal) {
    return [modal](QDialog &) {
        if (rt().vbExtAirways)
            core::LaunchAirwaysApp(QString(), u"0"_s);
        else
            openFormByName(u"FAirways"_s, modal);
    };
}

void calendarRows(ReturnTable &t) {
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
    rules.push_back({folder, {u"SelectAir"_s, u"SelectAirLine"_s}, airlineMaster(false)});
    rules.push_back({folder, {u"TicketAir"_s}, airlineMaster(true)});
    rules.push_back({folder, {u"SelectType"_s}, opensForm(u"FInsurance"_s, false)});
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
    first.add(form, {u"SelectCust"_s},
              {w(to::text(u"txtCustomerName"_s), src::cell(0)),
               w(to::text(u"txtPartyCode"_s), src::valueOf(src::cell(3))), step::close(),
               step::focus(u"txtPO"_s)});
    first.add(form, {u"SelectDest"_s},
              {w(to::text(u"txtArrivalPt"_s), src::cell(1)),
               w(to::text(u"txtDestination"_s), src::cell(0)), step::close(),
               step::focus(u"DtpDate"_s)});
    first.add(form, {u"SelectUsers"_s}, {w(to::text(u"txtBookedBy"_s, 0), src::cell(0))});
    second.add(form, {u"SelectBranch"_s}, {w(to::text(u"txtBookedBy"_s, 1), src::key())});
    second.add(form, {u"SelectBusinessarea"_s}, {w(to::text(u"txtBookedBy"_s, 2), src::key())});
    const Source message = [text = src::cell(2)](const ReturnContext &c) {
        return text(c) + u"\r\n\r\n"_s;
    };
    second.add(form, {u"SelectCanMes"_s}, {w(to::appendText(u"txtNotesPrint"_s), message)});
    second.add(u"FDetails"_s, {u"SelectMarketingcode"_s}, {w(to::text(u"txtMCID"_s), src::key())});
    second.setClosing(u"FDetails"_s, {step::send(u"{TAB}"_s)});
}

} // namespace

void registerReturnRows() {
    pricingRows(firstReturnTable());
    pickRows(firstReturnTable(), secondReturnTable());
    calendarRows(monthViewReturnTable());
    newRecordRulesOfFolder(newRecordRules());
    newButtonOnShow().push_back({u"FFolder"_s, {u"SuppHotel"_s, u"SelectUsers"_s}, false});
    newButtonOnShow().push_back({u"FHotelCRS"_s, {u"SelectSupp"_s}, true});
    registerHotelReturnRows();
}

} // namespace tarvik::travel::folder::forms
