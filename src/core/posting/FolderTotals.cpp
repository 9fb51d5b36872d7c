/*
 * Keeps the running summary rows in step with the folder lines that feed them. refreshFolderTotals
 * locks the folders in a transaction and hands them to moveFolderSummaries, which runs the air
 * ticket, agent and ATOL steps in turn. moveFolderShares does the arithmetic for one family of
 * such rows, comparing a folder's kept shares with those its lines give now. Both read the
 * database, so the folder's own rows must be written first.
 */
#include "core/posting/FolderTotals.h"

#include "core/posting/AgentTotals.h"
#include "core/posting/AirTicketTotals.h"
#include "core/posting/AtolTotals.h"
#include "core/posting/SaveLocks.h"
#include "platform/Dates.h"

#include <map>

namespace tarvik::core::inline posting {

using platform::Db;

namespace {

// Each share's sums in whole units: ten-thousandths of an amount, else the count.
using Sums = std::vector<qint64>;
using Shares = std::map<QVariantList, Sums, KeyOrder>;

Shares readShares(const Db &db, const FolderShareFamily &f, const QString &sql,
                  const QString &folderNo) {
    using Kind = FolderShareFamily::Kind;
    Shares shares;
    for (const platform::Row &r : db.rows(sql, {folderNo})) {
        QVariantList key;
        for (const auto &[column, kind] : f.key) {
            const QVariant v = r.value(column);
            // Both reads are brought to the same types here, since the comparison of stored and
            // fresh shares would otherwise see a difference in mere representation. A null stays
            // null.
            key << (v.isNull()              ? QVariant()
                    : kind == Kind::Date    ? QVariant(platform::dates::fromVariant(v))
                    : kind == Kind::Integer ? QVariant(platform::toInteger(v))
                                            : QVariant(platform::toText(v)));
        }
        Sums &s = shares[key];
        s.resize(f.sums.size());
        for (size_t i = 0; i < f.sums.size(); ++i) {
            const QString column = QString::fromLatin1(f.sums[i].name);
            // Rows whose converted keys agree add up: 12.50 in an amount column adds 125000, a
            // count of 3 adds 3.
            s[i] += f.sums[i].decimals > 0 ? r.money(column).units() : r.integer(column);
        }
    }
    return shares;
}

} // namespace

// The flag, not the text, tells a missing name from a present one.
QVariantList nullableName(const QVariant &name) {
    return {name.isNull() ? 1 : 0, name.isNull() ? QStringLiteral("") : name.toString()};
}

void moveFolderShares(const Db &db, const FolderShareFamily &f,
                      const std::set<QString> &folderNos) {
    std::vector<KeyedMoves> moves(f.running.size());
    QStringList columns{QStringLiteral("FOLDERNO")};
    for (const auto &[column, kind] : f.key)
        columns << column;
    for (const SumColumn &c : f.sums)
        columns << QString::fromLatin1(c.name);
    for (const QString &folderNo : folderNos) {
        const Shares before = readShares(
            db, f, QStringLiteral("SELECT * FROM %1 WHERE FOLDERNO = ?").arg(f.table), folderNo);
        const Shares after = readShares(db, f, f.fromLines, folderNo);
        if (before == after)
            continue;
        // A share that went from 100.00 to 130.00 adds -1000000 and then +1300000, a net 300000
        // units; a key found on one side only moves by its whole sums.
        for (const auto &[sign, shares] : {std::pair{-1, &before}, std::pair{+1, &after}})
            for (const auto &[key, sums] : *shares)
                for (size_t t = 0; t < f.running.size(); ++t)
                    for (const QVariantList &runningKey : f.running[t].keysOf(folderNo, key))
                        moves[t].add(runningKey, sums, sign);
        // Replacing the whole set drops keys the lines no longer give. The values follow the order
        // of `columns`: folder, key, sums.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE FOLDERNO = ?").arg(f.table), {folderNo});
        std::vector<QVariantList> rows;
        for (const auto &[key, sums] : after)
            rows.push_back(QVariantList{folderNo} + key + sumValues(f.sums, sums));
        platform::insertRows(db, f.table, columns, rows);
    }
    // Applied only after every folder is read, so folders sharing a running row move it together.
    for (size_t t = 0; t < f.running.size(); ++t)
        moves[t].apply(db, f.running[t].table, f.running[t].key, f.sums);
}

void refreshFolderTotals(const platform::Db &db, const QString &folderNo) {
    refreshFolderTotals(db, QStringList{folderNo});
}

void refreshFolderTotals(const platform::Db &db, const QStringList &folderNos) {
    SaveLocks locks;
    for (const QString &folderNo : folderNos)
        locks.addFolder(folderNo);
    if (locks.folders.empty())
        return;
    // Every folder is locked, in number order, before any of its rows is written; the shared
    // running rows are then taken in key order, so two saves over several folders never wait on
    // each other in a circle. A savepoint keeps the refresh whole.
    platform::Transaction tx(db);
    lockForSave(db, locks);
    moveFolderSummaries(db, locks.folders);
    tx.commit();
}

void moveFolderSummaries(const platform::Db &db, const std::set<QString> &folderNos) {
    if (folderNos.empty())
        return;
    // The fixed order of these steps keeps concurrent saves taking the shared rows in one
    // sequence.
    moveAirTicketRows(db, folderNos);
    moveAgentRows(db, folderNos);
    replaceAtolRows(db, folderNos);
    moveAtolMonthRows(db, folderNos);
}

void rebuildFolderTotals(const platform::Db &db) {
    rebuildAirTicketTotals(db);
    rebuildAgentTotals(db);
    rebuildAtolTotals(db);
}

} // namespace tarvik::core::inline posting
