#pragma once

#include "company/CompanyStore.h"
#include "platform/Db.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::company {

// The module tree in MODULES, on the system connection: "00" is the root, a top-level module has
// two digits, a child its parent's id, a point and two digits. The tree rules live here: the
// parent of a node, the next child's id, a node's children and subtree. A change to the tree is
// allowed to the holders of the right ModuleTreeRight; an edit replaces a row in one
// transaction and never takes another module's id.

inline const QString RootModuleId = QStringLiteral("00");
// The right that lets a user change the tree and open the super user's row.
inline const QString ModuleTreeRight = QStringLiteral("13.08");

struct ModuleRow {
    QString mid;
    QString name;
    QString control;
    QString form;
    QString index;
};

// The node a module hangs under: "" for the root, the root for a two-character id, else the id
// without its last three characters.
QString parentModuleId(const QString &mid);

// Every module, parents before their children (by MID).
std::vector<ModuleRow> readModules(const platform::Db &system);
// One module; nothing when it does not exist.
std::optional<ModuleRow> readModule(const platform::Db &system, const QString &mid);
// The children of a node (the top level for the root), by MID.
std::vector<ModuleRow> childModules(const platform::Db &system, const QString &parentMid);

// The id New proposes under parentMid: the number after that of its last child (01 without
// children), two digits, after a point unless the parent is the root. Throws UserError
// "Entry Limit!" past 99.
QString nextChildModuleId(const platform::Db &system, const QString &parentMid);
// The name New proposes: the parent's name, a blank and the new id.
QString proposedModuleName(const QString &parentName, const QString &mid);

// True when the user holds the right to change the module tree.
bool mayChangeModuleTree(const platform::Db &system, qint64 uid);

enum class ModuleEdit { Add, Edit };
// The detail dialog's checks in their order (title "Morvane"); oldMid is the module edited.
std::optional<CompanyCheck> checkModule(const platform::Db &system, const ModuleRow &module,
                                        ModuleEdit mode, const QString &oldMid = {});
void insertModule(const platform::Db &system, const ModuleRow &module);
// Replaces oldMid by module in one transaction; the roles' privileges on oldMid stay as they are.
void replaceModule(const platform::Db &system, const QString &oldMid, const ModuleRow &module);
// Deletes a module and everything below it (never the root); returns the rows deleted.
int deleteModuleTree(const platform::Db &system, const QString &mid);

} // namespace tarvik::company
