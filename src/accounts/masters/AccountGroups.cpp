/*
 * Reads, checks and stores one row of the account group tree in QEL0010. An entry first goes
 * through checkAccountGroup, which looks at the typed fields before it queries for duplicates,
 * dependants and the system flag, and stops at the first refusal. saveAccountGroup then settles
 * the key, works out the place in the tree and writes the row. It does not repeat those checks, so
 * callers must run them first. Both lean on readAccountGroup to look up the parent.
 */
#include "accounts/masters/AccountGroups.h"

#include "core/posting/NumberSeries.h"
#include "platform/RowWriter.h"

namespace tarvik::accounts::masters {

using platform::Db;

platform::StoredCopy accountGroupCopy(const Db &db, qint64 code) {
    return platform::StoredCopy::read(db, {{QStringLiteral("QEL0010"), {{"ACGRPCODE", code}}}});
}

std::optional<AccountGroup> readAccountGroup(const Db &db, qint64 code) {
    const auto row = db.row(QStringLiteral("SELECT ACGRPCODE, ACGRPUSRCODE, ACGRPNAME, "
                                           "SUBACGRPCODE, PRIMEGRPCODE, TYPEOFGRP, GROSSPRFTYN, "
                                           "HARDCODE FROM QEL0010 WHERE ACGRPCODE = ?"),
                            {code});
    if (!row)
        return std::nullopt;
    AccountGroup g;
    g.code = row->integer(QStringLiteral("ACGRPCODE"));
    g.userCode = row->text(QStringLiteral("ACGRPUSRCODE"));
    g.name = row->text(QStringLiteral("ACGRPNAME"));
    g.parent = row->integer(QStringLiteral("SUBACGRPCODE"));
    g.prime = row->integer(QStringLiteral("PRIMEGRPCODE"));
    g.type = int(row->integer(QStringLiteral("TYPEOFGRP")));
    g.grossProfit = row->integer(QStringLiteral("GROSSPRFTYN")) == 1;
    // Trimmed, so a "T" padded with blanks still marks a system group; another value, or an empty
    // one, does not.
    g.system = row->text(QStringLiteral("HARDCODE")).trimmed() == QLatin1String("T");
    return g;
}

// Refusals about the shown group itself (not editable, has dependants, system) set reset; those
// about a typed field leave it false and only name the control to correct.
std::optional<GroupRefusal> checkAccountGroup(const Db &db, const AccountGroupEntry &e) {
    if (!e.editable)
        return GroupRefusal{QStringLiteral("Permission denied..."), QStringLiteral("txtAcGroup"),
                            true};
    if (e.code.trimmed().isEmpty())
        return GroupRefusal{QStringLiteral("Group Code Should Not Be Empty!"),
                            QStringLiteral("txtAcGroupCode")};
    if (e.title.trimmed().isEmpty())
        return GroupRefusal{QStringLiteral("Group Name Should Not Be Empty!"),
                            QStringLiteral("txtAcGroup")};
    // Only a primary group needs a chosen type, since a sub-group's is copied from its parent on
    // saving.
    if (e.primary && e.typeIndex < 0)
        return GroupRefusal{e.typeCaption + QStringLiteral("Should Not Be Empty!"),
                            QStringLiteral("cmbPrimary")};
    // A sub-group needs a parent that exists: a typed title alone names none.
    if (!e.primary && (e.parentId <= 0 || (e.shown && e.parentId == e.groupId) ||
                       !readAccountGroup(db, e.parentId)))
        return GroupRefusal{QStringLiteral("Sub Group  Should Not Be Empty!"),
                            QStringLiteral("txtAcGroup")};
    // The group's own row is left out, so an edit may keep its code. The trimmed code is compared
    // because that is the form saveAccountGroup stores.
    if (db.row(QStringLiteral("SELECT ACGRPCODE FROM QEL0010 WHERE ACGRPUSRCODE = ? AND "
                              "ACGRPCODE <> ?"),
               {e.code.trimmed(), e.groupId}))
        return GroupRefusal{QStringLiteral("Permission denied same code found. "),
                            QStringLiteral("txtAcGroupCode")};
    if (e.shown && e.groupId > 0) {
        // Groups under it, or naming it as their primary group (every primary group does).
        if (db.row(QStringLiteral("SELECT ACGRPCODE FROM QEL0010 WHERE SUBACGRPCODE = ? OR "
                                  "PRIMEGRPCODE = ?"),
                   {e.groupId, e.groupId}))
            return GroupRefusal{QStringLiteral("Permission denied, related sub group found. "),
                                QStringLiteral("txtAcGroup"), true};
        // The stored flag decides here, whatever the entry's editable says.
        if (const auto stored = readAccountGroup(db, e.groupId); stored && stored->system)
            return GroupRefusal{QStringLiteral("Permission denied..."),
                                QStringLiteral("txtAcGroup"), true};
    }
    return std::nullopt;
}

std::optional<qint64> saveAccountGroup(const Db &db, const core::YearContext &year,
                                       const AccountGroupEntry &e) {
    qint64 id = 0;
    // Three cases: a shown group with a key keeps that key, an entry with none shown draws a new
    // number, and a shown group without a key is not saved.
    const bool editing = e.shown && e.groupId > 0;
    if (editing) {
        id = e.groupId;
    } else if (!e.shown) {
        id = core::drawNumber(db, year, QStringLiteral("ACGRPNO"));
        if (id <= 0)
            return std::nullopt;
    } else {
        return std::nullopt;
    }

    qint64 parent = 0, prime = id;
    // List position 2 gives type 3, the lowest that keeps the gross-profit flag; position 0 gives
    // type 1 and drops it.
    int type = e.typeIndex + 1;
    bool gross = e.grossProfit && type >= 3; // only expenses and income enter the gross profit
    if (!e.primary) {
        const auto p = readAccountGroup(db, e.parentId);
        if (!p)
            return std::nullopt;
        parent = p->code;
        // A sub-group of group 12, whose primary group is 3, gets parent 12 and primary group 3.
        // If 12 held no primary group, 12 itself would be used.
        prime = p->prime > 0 ? p->prime : p->code;
        type = p->type;
        gross = p->grossProfit;
    }
    platform::Transaction tx(db);
    // The old row goes first because the new one carries the same ACGRPCODE; sharing a transaction
    // keeps the group from being lost between the two steps.
    if (editing)
        db.exec(QStringLiteral("DELETE FROM QEL0010 WHERE ACGRPCODE = ?"), {id});
    platform::insertRow(db, QStringLiteral("QEL0010"),
                        {{"ACGRPCODE", id},
                         {"ACGRPUSRCODE", e.code.trimmed()},
                         {"ACGRPNAME", e.title.trimmed()},
                         {"SUBACGRPCODE", parent},
                         {"PRIMEGRPCODE", prime},
                         {"TYPEOFGRP", type},
                         {"GROSSPRFTYN", gross ? 1 : 0},
                         {"SUBLEDGERYN", 1}});
    tx.commit();
    return id;
}

} // namespace tarvik::accounts::masters
