#include "company/forms/Register.h"

#include "core/ui/PickListRows.h"

namespace tarvik::company::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

// The company preferences' pick lists: the supplier and accounts go to the first table, the
// currency to the second.
void registerReturnRows() {
    const auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };
    const QString form = u"FCompPreference"_s;

    auto &first = firstReturnTable();
    first.add(form, {u"SelectCust"_s},
              {w(to::text(u"txtPartyName"_s), c(0)), w(to::text(u"txtPartyCode"_s), c(2)),
               step::close()});
    first.add(form, {u"AccountName"_s},
              {w(to::text(u"txtAccountName"_s), c(0)), w(to::text(u"txtAccountCode"_s), c(3)),
               step::close()});
    first.add(form, {u"TxtBSPIncomeAC"_s, u"txtNetvat"_s},
              {w(to::keyBox(), c(0)), w(to::keyBoxTag(), c(3)), step::close()});
    first.add(form, {u"txtOurBank"_s, u"txtGRNI"_s},
              {w(to::keyBox(), c(0)), w(to::keyBoxTag(), src::key()), step::close()});

    // The list's query is "CDesc, CID, ExRate, CID, CID", so key-3 is the exchange rate; the
    // settings save the Tag as the company's rate.
    secondReturnTable().add(form, {u"txtCOMCID"_s},
                            {w(to::keyBox(), src::key()), w(to::keyBoxTag(), src::key(-3))});

    // The administration forms: a role or module into the current grid row, the editor then
    // taking the Enter that moves on; the language, branch and message number into their boxes.
    first.add(u"FRoles"_s, {u"Modules"_s},
              {w(to::text(u"txtGrid"_s), c(1)), w(to::cell(u"GrdTrans"_s, 1), c(0)),
               w(to::cell(u"GrdTrans"_s, 0), c(1)),
               w(to::cellFromLast(u"GrdTrans"_s, 0), src::key()), step::close(),
               step::focus(u"txtGrid"_s), w(to::cell(u"GrdTrans"_s, 2), src::literal(u"All"_s)),
               step::send(u"{ENTER}"_s)});
    first.add(u"FUsers"_s, {u"Roles"_s},
              {w(to::text(u"txtGrid"_s), c(0)), w(to::cell(u"GrdTrans"_s, 1), c(0)),
               w(to::cell(u"GrdTrans"_s, 0), c(1)),
               w(to::cellFromLast(u"GrdTrans"_s, 0), src::key()), step::close(),
               step::focus(u"txtGrid"_s), step::send(u"{ENTER}"_s)});
    auto &second = secondReturnTable();
    second.add(u"FUsers"_s, {u"SelectLanguage"_s},
               {w(to::text(u"txtMessageID"_s), src::key()), w(to::text(u"txtMessage"_s), c(0)),
                step::send(u"{TAB}"_s)});
    second.add(u"FUsers"_s, {u"SelectBranch"_s},
               {w(to::text(u"txtBRID"_s), src::key()), step::send(u"{TAB}"_s)});
    second.add(u"FMessage"_s, {u"SelectMessage"_s},
               {w(to::text(u"txtMsgID"_s), src::key()), step::send(u"{TAB}"_s)});
}

} // namespace tarvik::company::forms
