/*
 * Checks, saves and reloads the hand-entered trial balance. INSTANT_TRIAL holds a single set for
 * the whole database, with no session or user column, so a save replaces everything in it. Saving
 * filters the lines, looks up their groups and only then opens the transaction. It doesn't call
 * checkInstantTrial(), so that test is up to the caller.
 */
#include "reports/final/InstantTrial.h"

#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"

#include <map>

namespace tarvik::reports::final {

using platform::Money;

// Refuses only when both totals are zero, which includes a set without lines. The two sides are
// not compared: debit 100 against credit 0 passes.
std::optional<InstantTrialRefusal> checkInstantTrial(const InstantTrialSet &set) {
    Money debit, credit;
    for (const InstantTrialLine &l : set.lines) {
        debit += l.debit;
        credit += l.credit;
    }
    if (debit.isZero() && credit.isZero())
        return InstantTrialRefusal{QStringLiteral("!Invalid Entry, Please varify")};
    return std::nullopt;
}

std::vector<InstantTrialLine> savedLines(const std::vector<InstantTrialLine> &lines) {
    std::vector<InstantTrialLine> out;
    for (const InstantTrialLine &l : lines) {
        // One amount above zero is enough to keep a line; one with only zero or negative amounts
        // is left out.
        if (!(l.debit > Money()) && !(l.credit > Money()))
            continue;
        // The account code nacCode is not among these tests; codeOf() reports a bad one during the
        // save.
        if (l.code.isEmpty() || l.name.isEmpty() || l.kind.isEmpty() || l.ownCode.isEmpty() ||
            l.groupCode.isEmpty())
            continue;
        out.push_back(l);
    }
    return out;
}

namespace {

struct GroupRow {
    QVariant userCode, name, type, trading;
};

// The whole text must be a number: " 12 " passes after trimming, while "12a" and an empty text
// throw.
qint64 codeOf(const QString &text, const InstantTrialLine &l, const char *what) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw platform::UserError(QStringLiteral("Line %1 (%2) carries no valid %3; nothing was "
                                                 "saved.")
                                      .arg(l.slno)
                                      .arg(l.name, QLatin1String(what)));
    return v;
}

} // namespace

// If no line survives the filter, the save still runs and leaves the table empty.
void SaveInstantTrial(const platform::Db &db, const InstantTrialSet &set) {
    const std::vector<InstantTrialLine> lines = savedLines(set.lines);
    // Every group the lines name, read once before anything is written.
    std::map<qint64, GroupRow> groups;
    // The map keeps one entry per code, so ten lines of the same group cost one query.
    for (const InstantTrialLine &l : lines)
        groups.emplace(codeOf(l.groupCode, l, "account group"), GroupRow{});
    for (auto &[code, row] : groups) {
        const auto r = db.row(QStringLiteral("SELECT ACGRPUSRCODE, ACGRPNAME, TYPEOFGRP, "
                                             "GROSSPRFTYN FROM QEL0010 WHERE ACGRPCODE = ?"),
                              {code});
        if (r)
            row = GroupRow{r->at(0), r->at(1), r->at(2), r->at(3)};
        else
            row.type = QVariant(); // marks the group as gone
    }
    // This pass stands before the transaction, so a missing group is reported before the lock is
    // taken or a row deleted. The lookup adds nothing to the map, as the first loop entered the
    // same codes.
    for (const InstantTrialLine &l : lines) {
        const qint64 group = codeOf(l.groupCode, l, "account group");
        if (!groups[group].type.isValid())
            throw platform::UserError(
                QStringLiteral("The account group of line %1 (%2) no longer exists. Pick the "
                               "account again; nothing was saved.")
                    .arg(l.slno)
                    .arg(l.name));
    }

    platform::Transaction tx(db);
    // Two users saving at once: the second waits and then replaces the first one's set whole,
    // rather than deleting only the rows it saw and mixing both sets.
    platform::dialect::holdTransactionLock(db, QStringLiteral("INSTANT_TRIAL"), 0,
                                           platform::dialect::LockMode::Exclusive);
    db.exec(QStringLiteral("DELETE FROM INSTANT_TRIAL"));
    for (const InstantTrialLine &l : lines) {
        const GroupRow &g = groups[codeOf(l.groupCode, l, "account group")];
        const bool party = l.kind == PartyKind;
        // The group's name, type and trading flag come from the rows just read, not from the line.
        // A bad account or party code can still throw here, after the DELETE; the commit is then
        // not reached and the old set stays.
        db.exec(QStringLiteral("INSERT INTO INSTANT_TRIAL (INDATEB, INDATEC, NACCODE, NACCUSRCODE, "
                               "NANAME, ACGRPCODE, ACGRPUSRCODE, ACGRPNAME, TYPEOFGRP, "
                               "GROSSPRFTYN, INDEBIT, INCREDIT, SLNO, INDESC, PRTYCODE) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {platform::dates::toVariant(set.asOn), platform::dates::toVariant(set.yearEnd),
                 codeOf(l.nacCode, l, "account code"), l.code, l.name,
                 codeOf(l.groupCode, l, "account group"), g.userCode, g.name, g.type, g.trading,
                 l.debit.toVariant(), l.credit.toVariant(), l.slno, set.description,
                 party ? QVariant(codeOf(l.ownCode, l, "party code")) : QVariant()});
    }
    tx.commit();
}

InstantTrialSet LoadInstantTrial(const platform::Db &db) {
    InstantTrialSet set;
    const auto rows = db.rows(
        QStringLiteral("SELECT SLNO, NACCUSRCODE, NANAME, INDEBIT, INCREDIT, NACCODE, ACGRPCODE, "
                       "PRTYCODE, INDATEB, INDATEC, INDESC FROM INSTANT_TRIAL ORDER BY SLNO"));
    for (const platform::Row &r : rows) {
        InstantTrialLine l;
        l.slno = platform::toInteger(r.at(0));
        l.code = r.at(1).toString();
        l.name = r.at(2).toString();
        l.debit = Money::fromVariant(r.at(3));
        l.credit = Money::fromVariant(r.at(4));
        const qint64 nac = platform::toInteger(r.at(5));
        l.nacCode = QString::number(nac);
        l.groupCode = QString::number(platform::toInteger(r.at(6)));
        // The debtors and creditors control accounts carry the party lines.
        const bool party = nac == 2 || nac == 3;
        l.kind = party ? PartyKind : NominalKind;
        l.ownCode = party ? QString::number(platform::toInteger(r.at(7))) : l.nacCode;
        set.lines.push_back(std::move(l));
    }
    // The dates and description are repeated on each saved row, so the first one is enough. An
    // empty table gives back a default set.
    if (!rows.empty()) {
        set.savedAsOn = platform::dates::fromVariant(rows.front().at(8));
        set.asOn = set.savedAsOn;
        set.yearEnd = platform::dates::fromVariant(rows.front().at(9));
        set.description = rows.front().at(10).toString();
    }
    return set;
}

} // namespace tarvik::reports::final
