#pragma once

#include "core/ui/CallerKeyedReturn.h"

#include <QStringList>
#include <functional>
#include <vector>

class QDialog;

namespace tarvik::core::inline ui {

// What the pick lists (the lookup dialogs) do for a caller form: their return tables, the
// new-record button's rules and when that button shows. The lists run them; each subsystem adds
// the rows of its own forms in its forms/ReturnRows.cpp, e.g.
//   firstReturnTable().add("FRecord", {"SelectArea"},
//       {step::write(to::text("txtArea"), src::cell(0)), step::close(), step::focus("txtPhone")});
// They live in the core so that the core's own forms can add rows too.

// The big list's tables: the first runs first; the second (ReturnSelectionRest) only for pairs
// the first lacks.
ReturnTable &firstReturnTable();
ReturnTable &secondReturnTable();
// The small list's table.
ReturnTable &subListReturnTable();

// The new-record button of the big list: what it opens for a caller form and key. `open` gets
// the list itself.
struct NewRecordRule {
    QStringList forms; // empty: any form (tried after the rules that name forms)
    QStringList keys;
    std::function<void(QDialog &pickList)> open;
};
std::vector<NewRecordRule> &newRecordRules();

// Whether the big list's new-record button shows for a caller form and key: the rules of the
// fill, and those applied each time the list is shown; every rule that matches applies, in the
// order added.
struct NewButtonRule {
    QString form;
    QStringList keys; // empty: any key
    bool visible = false;
};
std::vector<NewButtonRule> &newButtonOnFill();
std::vector<NewButtonRule> &newButtonOnShow();

// Opens a form by name, modal or not; a form nobody registered opens nothing.
void openFormByName(const QString &name, bool modal);
// A rule's action: sets the main window's panels 4 (account kind) and 6 (item kind) when given,
// then opens the form.
std::function<void(QDialog &)> opensForm(const QString &form, bool modal,
                                         const QString &accountKind = {},
                                         const QString &itemKind = {});

} // namespace tarvik::core::inline ui
