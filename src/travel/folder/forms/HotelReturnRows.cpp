// The pick lists' returns into the hotel tab, the hotel frame and the reservation dialog.
#include "travel/folder/forms/Register.h"

#include "core/ui/PickListRows.h"

#include <QWidget>

namespace tarvik::travel::folder::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

// Each row names the calling form, the pick-list key and the steps that carry the picked row back.
// SelectHotel and SelCurr occur under both forms with different target boxes, so the form name is
// needed to tell them apart.
void registerHotelReturnRows() {
    const auto w = [](Target target, Source source) { return step::write(target, source); };
    ReturnTable &first = firstReturnTable();
    const QString folder = u"FFolder"_s;
    // The grid cell and its editor get the same column, so they agree when Enter is sent. Focus
    // goes to the editor before the key, which needs a receiver.
    first.add(folder, {u"SuppHotel"_s},
              {w(to::cell(u"GrdHotel"_s, 0), src::cell(0)),
               w(to::cell(u"GrdHotel"_s, 10), src::cell(3)),
               w(to::text(u"txtGrdHotel"_s), src::cell(0)), step::hide(u"BtnH2Hotel"_s),
               step::close(), step::focusIfVisible(u"txtGrdHotel"_s), step::send(u"{ENTER}"_s)});
    first.add(folder, {u"SelectHSupp"_s},
              {w(to::tag(u"txtSupp"_s), src::cell(3)), w(to::text(u"txtSupp"_s), src::cell(0)),
               w(to::text(u"txtSuppUCode"_s), src::cell(1))});
    first.add(folder, {u"SelectHotel"_s},
              {w(to::tag(u"txtHotel"_s), src::cell(1)), w(to::text(u"txtHotel"_s), src::cell(0))});
    first.add(folder, {u"SelectRoom"_s}, {w(to::text(u"txtRoom"_s), src::cell(0))});
    first.add(folder, {u"txtPro"_s},
              {w(to::tag(u"txtPro"_s), src::key()), w(to::text(u"txtPro"_s), src::cell(0))});
    first.add(folder, {u"SelCurr"_s},
              {w(to::text(u"txtEx1"_s), src::cell(2)), w(to::text(u"txtCurr1"_s), src::key())});

    ReturnTable &second = secondReturnTable();
    const QString crs = u"FHotelCRS"_s;
    second.add(crs, {u"SelectHotel"_s},
               {w(to::tag(u"txtHName"_s), src::cell(1)), w(to::text(u"txtHName"_s), src::cell(0))});
    // The lambda reads the Tag when the step runs, not when the table is built.
    const Source vendorTag(
        [](const ReturnContext &c) {
            return valueText(
                callerControl(c.callerForm(), u"txtVen"_s)->property("Tag").toString());
        },
        ReachedNames{ReachedName::control(u"txtVen"_s)});
    // The Tag must be written before SetCommOnFromSupplier runs, because vendorTag reads it as the
    // argument; in the other order the step would get the previous supplier's Tag.
    second.add(crs, {u"SelectSupp"_s},
               {w(to::tag(u"txtVen"_s), src::cell(3)), w(to::text(u"txtVen"_s), src::cell(0)),
                step::run(u"SetCommOnFromSupplier"_s, {vendorTag}),
                w(to::text(u"txtVenUCode"_s), src::cell(1))});
    second.add(crs, {u"SelCity"_s},
               {w(to::tag(u"txtCity"_s), src::key()), w(to::text(u"txtCity"_s), src::cell(0))});
    second.add(crs, {u"SelCurr"_s},
               {w(to::tag(u"txtCurr"_s), src::cell(2)), w(to::text(u"txtCurr"_s), src::key())});
    // Set once for the form, which is why the rows above carry no Tab step of their own.
    second.setClosing(crs, {step::send(u"{TAB}"_s)});
}

} // namespace tarvik::travel::folder::forms
