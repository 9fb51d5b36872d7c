/*
 * Describes, as rows of steps, what happens in the selection dialog when a pick list or calendar
 * returns a choice. A row is found by the dialog's name and a key.
 */
#include "reports/books/forms/Register.h"

#include "core/session/RunTimeState.h"
#include "core/ui/PickListRows.h"
#include "core/ui/PopupReturns.h"

namespace tarvik::reports::books::forms {

using namespace Qt::Literals::StringLiterals;
using namespace core::ui;

namespace {

// "integer of cN" into a register; a text that is not a number ends the row.
Step setRegister(qint64 core::RunTimeState::*field, int column) {
    return [field, column](ReturnContext &c) {
        bool ok = false;
        const QString text = c.cell(column);
        const double v = text.trimmed().toDouble(&ok);
        if (!ok)
            throw ReturnFailed(u"not a number: "_s + text);
        core::rt().*field = qRound64(v);
    };
}

} // namespace

void registerReturnRows() {
    auto w = [](Target target, Source source) { return step::write(target, source); };
    const auto c = [](int i) { return src::cell(i); };
    ReturnTable &t = subListReturnTable();
    // Cell 0 is the name shown in the box, cells 3 and 4 the account code and party kept in the
    // run-time state. After the From end the focus moves to the To box.
    t.add(u"FSubLedger"_s, {u"Ledger"_s, u"CustLedger"_s, u"SuppLedger"_s, u"Schedule"_s},
          {w(to::text(u"txtFrom"_s), c(0)), setRegister(&core::RunTimeState::vnLedgerFromCode, 3),
           setRegister(&core::RunTimeState::viLedgerFromParty, 4), step::close(),
           step::focus(u"txtToLedger"_s)});
    // Keys ending in 1 are the To end of the same four modes; focus then goes to the opening
    // choice.
    t.add(u"FSubLedger"_s, {u"Ledger1"_s, u"CustLedger1"_s, u"SuppLedger1"_s, u"Schedule1"_s},
          {w(to::text(u"txtToLedger"_s), c(0)), setRegister(&core::RunTimeState::vnLedgerToCode, 3),
           setRegister(&core::RunTimeState::viLedgerToParty, 4), step::close(),
           step::focus(u"cmbBalance"_s)});
    // These keys are the ones BtnHDatefrom_Click and BtnHDateto_Click pass to SetMonthView; change
    // both sides together.
    dateRows(monthViewReturnTable(), {u"FSubLedger"_s},
             {{u"FolderDateFrom"_s, u"txtDateFrom"_s}, {u"FolderDateTo"_s, u"txtDateTo"_s}});
}

} // namespace tarvik::reports::books::forms
