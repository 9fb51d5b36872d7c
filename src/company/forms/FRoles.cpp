/*
 * Edits a role: its name and a grid of privileges, one module per row with a property word. The
 * constructor sets up the grid on top of AdminRecordForm, loadRecord() fills the boxes from the
 * database, and entry() gathers them again for both check() and store(), so the two work on the
 * same values. Grid row 0 is the heading, and privileges start at row 1.
 */
#include "company/forms/FRoles.h"

#include "company/UserAccounts.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "lookup/FInvSubList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace tarvik::company::forms {

using core::rt;

namespace {
constexpr int midColumn = 0;
constexpr int nameColumn = 1;
constexpr int propColumn = 2;
} // namespace

FRoles::FRoles(QWidget *parent)
    : AdminRecordForm(QStringLiteral("FRoles"), QStringLiteral("Role Setup"),
                      QStringLiteral("Role Setup"), parent) {
    txtCust->setMaxLength(50);
    SSTab1->addTab(new QWidget, QString()); // the two tabs hidden on activation
    SSTab1->addTab(new QWidget, QString());
    // As a child of the viewport the list shares the coordinates of the cells it is laid over.
    cmbProp = new QComboBox(GrdTrans->viewport());
    cmbProp->setObjectName(QStringLiteral("cmbProp"));
    txtGrid->setMaxLength(255);

    binding->SetAllObjects(GrdTrans, txtGrid, nullptr, cmbProp, nullptr);
    binding->SetPickerButton(BtnHGrd);
    Gx.SetObjToArray({QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("L")});
    Gx.SetMoveCols({midColumn, propColumn, -1});
    for (int c : {midColumn, nameColumn}) {
        core::GridColumn &col = Gx.column(c);
        col.picker = core::GridPicker::Lookup;
        col.enterClicksPicker = core::GridColumn::EnterClicks::WhenEmpty;
        col.commitEachKeystroke = false;
        col.maxLength = 255;
    }
    Gx.column(propColumn).items = privilegeWords();
    Gx.TheFormatString = padded(QStringLiteral("<Module ID"), 39) + u'|' +
                         padded(QStringLiteral("<Module Name"), 139) + u'|' +
                         padded(QStringLiteral("<Property"), 19);
    Gx.TheResizes = {20, 55, 20};
    // The handler already set is kept and called first; assigning a new one alone would lose its
    // work.
    const auto previousStart = Gx.BeforeStart;
    Gx.BeforeStart = [this, previousStart](core::GridEditor o, int row, int col, bool &freeze) {
        // The word is written into the cell itself, so entry() reads "All" even if the user leaves
        // the list unchanged.
        previousStart(o, row, col, freeze);
        // The word list shows "All" for a row without a word.
        if (col == propColumn && row >= 1 && Gx.Grd(row, propColumn).isEmpty())
            Gx.setGrd(row, propColumn, QStringLiteral("All"));
    };
    // The module's name comes only from the pick list: what is typed over it is not kept.
    Gx.BeforeFinish = [this](core::GridEditor, int row, int col, QVariant &value, bool &) {
        if (col == nameColumn)
            value = Gx.Grd(row, nameColumn);
    };
    finishBuild();
}

qint64 FRoles::proposedId() {
    return nextRoleId(rt().voConSystem);
}

platform::StoredCopy FRoles::copyOf(qint64 id) {
    return roleCopy(rt().voConSystem, id);
}

// Returns false before touching a box when the role has no name on record, so the screen keeps
// what it showed.
bool FRoles::loadRecord(qint64 id) {
    const auto name = roleName(rt().voConSystem, id);
    if (!name)
        return false;
    txtCust->setText(*name);
    const auto privileges = rolePrivileges(rt().voConSystem, id);
    // One row more than the privileges, for the heading: three privileges make four rows, filled
    // from 1 to 3. A role without privileges leaves only the heading.
    setGridRows(int(privileges.size()) + 1);
    int row = 1;
    for (const Privilege &p : privileges) {
        Gx.setGrd(row, midColumn, p.mid);
        Gx.setGrd(row, nameColumn, p.module);
        Gx.setGrd(row, propColumn, p.prop);
        ++row;
    }
    return true;
}

// Takes the rows as they stand, blank ones included; the id stays text as typed.
RoleEntry FRoles::entry() const {
    RoleEntry e;
    e.id = txtInvNo->text();
    e.name = txtCust->text();
    for (int r = 1; r < Gx.Rows(); ++r)
        e.privileges.push_back(
            {Gx.Grd(r, midColumn), Gx.Grd(r, nameColumn), Gx.Grd(r, propColumn)});
    return e;
}

std::optional<CompanyCheck> FRoles::check() {
    std::optional<CompanyCheck> refusal;
    core::runGuarded(this, [&] { refusal = checkRole(rt().voConSystem, entry(), loadedId()); });
    return refusal;
}

// Not wrapped in runGuarded, unlike check(), so an exception from saving goes on to the caller.
void FRoles::store() {
    saveRole(rt().voConSystem, entry(), loadedId());
}

void FRoles::remove(qint64 id) {
    deleteRole(rt().voConSystem, id);
}

void FRoles::pickRow() {
    lookup::showInvList(
        this,
        lookup::LookupQuery(QStringLiteral("SELECT MODU, MID, MID, MID FROM MODULES ORDER BY MID")),
        padded(QStringLiteral("<Module Name"), 69) + u'|' +
            padded(QStringLiteral("<Module ID"), 40) + u'|',
        QStringLiteral("Modules"), 1370 + 2000, 50 + 1500, false);
}

// Enter in the name box starts editing the first privilege; true reports the key as handled, and
// other widgets get false.
bool FRoles::enterIn(QWidget *w) {
    if (w != txtCust)
        return false;
    Gx.StartEdit(1, midColumn);
    return true;
}

} // namespace tarvik::company::forms
