/*
 * Keeps the module tree as flat rows in MODULES, where a module's place follows from the text of
 * its id. Finding a parent cuts the id; finding children or a subtree matches it with LIKE. A new
 * module goes through nextChildModuleId, checkModule and insertModule, an edit through checkModule
 * and replaceModule. The writing functions check neither the right nor the entries, so callers run
 * mayChangeModuleTree and checkModule first.
 */
#include "company/ModuleTree.h"

#include "core/session/Rights.h"
#include "platform/Errors.h"
#include "platform/RowWriter.h"

namespace tarvik::company {

using platform::Db;

namespace {

constexpr int maxChildren = 99;

// A LIKE pattern that matches `text` literally, with "!" as the escape character.
QString likeLiteral(const QString &text) {
    QString out;
    for (const QChar c : text) {
        // The escape character has to be escaped as well: "a_b!" becomes "a!_b!!". The LIKE that
        // takes the result must say ESCAPE '!'.
        if (c == u'!' || c == u'%' || c == u'_')
            out += u'!';
        out += c;
    }
    return out;
}

ModuleRow moduleOf(const platform::Row &r) {
    // The order follows the fields of ModuleRow; all of them are strings, so a swap would compile
    // unnoticed.
    return {r.text(QStringLiteral("MID")), r.text(QStringLiteral("MODU")),
            r.text(QStringLiteral("CONT")), r.text(QStringLiteral("OForm")),
            r.text(QStringLiteral("ContIndex"))};
}

// `where` is joined into the SQL as it stands, so callers pass fixed text and put values in
// `params`. nextChildModuleId relies on the order by MID.
std::vector<ModuleRow> modules(const Db &system, const QString &where, const QVariantList &params) {
    std::vector<ModuleRow> out;
    for (const platform::Row &r :
         system.rows(QStringLiteral("SELECT MID, MODU, CONT, OForm, ContIndex FROM MODULES ") +
                         where + QStringLiteral(" ORDER BY MID"),
                     params))
        out.push_back(moduleOf(r));
    return out;
}

platform::RowValues moduleValues(const ModuleRow &m) {
    return {{QStringLiteral("MID"), m.mid.trimmed()},
            {QStringLiteral("MODU"), m.name.trimmed()},
            {QStringLiteral("CONT"), m.control.trimmed()},
            {QStringLiteral("OForm"), m.form.trimmed()},
            {QStringLiteral("ContIndex"), m.index.trimmed()}};
}

} // namespace

QString parentModuleId(const QString &mid) {
    if (mid == RootModuleId || mid.size() < 2)
        return {};
    if (mid.size() <= 2)
        return RootModuleId;
    // Drops the last point and its two digits: "13.08" gives "13", and "13.08.02" gives "13.08".
    return mid.left(mid.size() - 3);
}

std::vector<ModuleRow> readModules(const Db &system) {
    return modules(system, {}, {});
}

std::optional<ModuleRow> readModule(const Db &system, const QString &mid) {
    const auto rows = modules(system, QStringLiteral("WHERE MID = ?"), {mid});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::vector<ModuleRow> childModules(const Db &system, const QString &parentMid) {
    // Top-level ids do not start with "00.", so they are found by their length of two; the root
    // has that length too and must be left out.
    if (parentMid == RootModuleId)
        return modules(system, QStringLiteral("WHERE MID LIKE '__' AND MID <> '00'"), {});
    return modules(system, QStringLiteral("WHERE MID LIKE ? ESCAPE '!'"),
                   {likeLiteral(parentMid + u'.') + QStringLiteral("__")});
}

QString nextChildModuleId(const Db &system, const QString &parentMid) {
    const auto children = childModules(system, parentMid);
    // The last child by MID has the highest number, since the numbers are zero-padded. Gaps are
    // not filled: after 01, 02 and 05 comes 06.
    const int number = children.empty() ? 1 : children.back().mid.right(2).toInt() + 1;
    if (number > maxChildren)
        throw platform::UserError(QStringLiteral("Entry Limit!"));
    const QString two = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    return parentMid == RootModuleId ? two : parentMid + u'.' + two;
}

QString proposedModuleName(const QString &parentName, const QString &mid) {
    return parentName + u' ' + mid;
}

bool mayChangeModuleTree(const Db &system, qint64 uid) {
    return core::evaluateUserRights(system, uid, ModuleTreeRight).allowed;
}

std::optional<CompanyCheck> checkModule(const Db &system, const ModuleRow &m, ModuleEdit mode,
                                        const QString &oldMid) {
    const QString mid = m.mid.trimmed();
    if (mid.isEmpty())
        return familyRefusal("Please Specify the Module ID", "TxtMID");
    // An edit that keeps its id would find its own row, so the id is looked up only for a new
    // module or a changed id.
    const bool idTaken = (mode == ModuleEdit::Add || mid != oldMid.trimmed()) &&
                         system.row(QStringLiteral("SELECT MID FROM MODULES WHERE MID = ?"), {mid});
    if (idTaken)
        return familyRefusal("Module ID is Already Exists!", "TxtMID");
    const QString name = m.name.trimmed();
    if (name.isEmpty())
        return familyRefusal("Please Specify the Module Name", "TxtModu");
    if (mode == ModuleEdit::Add &&
        system.row(QStringLiteral("SELECT MID FROM MODULES WHERE MODU = ?"), {name}))
        return familyRefusal("Module Name is Already Exists!", "TxtModu");
    return std::nullopt;
}

void insertModule(const Db &system, const ModuleRow &module) {
    platform::insertRow(system, QStringLiteral("MODULES"), moduleValues(module));
}

void replaceModule(const Db &system, const QString &oldMid, const ModuleRow &module) {
    platform::Transaction tx(system);
    // The old row goes first, so that an unchanged id is free again for the insert. Modules below
    // oldMid are not touched and keep their ids.
    system.exec(QStringLiteral("DELETE FROM MODULES WHERE MID = ?"), {oldMid.trimmed()});
    insertModule(system, module);
    tx.commit();
}

int deleteModuleTree(const Db &system, const QString &mid) {
    if (mid.trimmed().isEmpty() || mid == RootModuleId)
        return 0;
    // The point before "%" limits the match to descendants: "13" takes "13.08" and "13.08.01" with
    // it, but not "130".
    return system.exec(QStringLiteral("DELETE FROM MODULES WHERE MID = ? OR MID LIKE ? ESCAPE '!'"),
                       {mid, likeLiteral(mid + u'.') + u'%'});
}

} // namespace tarvik::company
