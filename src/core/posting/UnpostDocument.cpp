#include "core/posting/UnpostDocument.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"
#include "core/posting/VatRegister.h"
#include "platform/Dialect.h"

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Money;
using platform::Quantity;
using platform::Row;

namespace {

// Removes the voucher's lines and party lines and returns what the nominal lines had moved; the
// party lines' moves go to `customerMonths`, negated.
AccountMonthMoves removeVoucherLines(const Db &db, const YearContext &year,
                                     const PostedDocument &doc,
                                     CustomerMonthMoves &customerMonths) {
    const QString where = doc.markedLinesOnly
                              ? QStringLiteral("VRTYPE = ? AND VRNO = ? AND AGEINGTRAN = 'T'")
                              : QStringLiteral("VRTYPE = ? AND VRNO = ?");
    const QVariantList key{doc.vrtype, doc.vrno};
    AccountMonthMoves moved = linesByMonth(db, year.table(QStringLiteral("QEL0013_")), where, key);
    for (const Row &r : db.rows(QStringLiteral("SELECT PRTYCODE, VRDATE, VRTYPE, DRAMT, CRAMT FROM "
                                               "%1 WHERE %2")
                                    .arg(year.table(QStringLiteral("QEL0023_")), where),
                                key))
        customerMonths.addLine(
            r.integer(QStringLiteral("PRTYCODE")), r.date(QStringLiteral("VRDATE")),
            int(r.integer(QStringLiteral("VRTYPE"))), r.money(QStringLiteral("DRAMT")),
            r.money(QStringLiteral("CRAMT")), -1);
    for (const QString &base : {QStringLiteral("QEL0013_"), QStringLiteral("QEL0023_")})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(year.table(base), where), key);
    return moved;
}

// Removes the own and settling open items and gathers what the year's ones had moved per party.
// The own items leave out another document's settling item of the same key; the settling items
// are only the document's own.
void removeOpenItems(const Db &db, const YearContext &year, const PostedDocument &doc,
                     const QString &items, RunningMoves &moves) {
    const QString key = QStringLiteral("VRNO = ? AND YEARID = ?");
    std::vector<std::pair<QString, QVariantList>> parts{
        {QStringLiteral("%1 AND VRTYPE = ? AND NOT %2").arg(key, settlesItsDocument(items)),
         {doc.vrno, year.yearId, doc.vrtype}}};
    if (!doc.settlingTypes.empty()) {
        const BoundList types = boundList(doc.settlingTypes);
        QVariantList params{doc.vrno, year.yearId, doc.vrtype};
        params << types.values;
        parts.push_back({QStringLiteral("%1 AND AVRTYPE = ? AND VRTYPE IN (%2) AND %3")
                             .arg(key, types.marks, settlesItsDocument(items)),
                         params});
    }
    QStringList whereParts;
    QVariantList params;
    for (const auto &[where, values] : parts) {
        whereParts << u'(' + where + u')';
        params += values;
    }
    const QString where = whereParts.join(QStringLiteral(" OR "));
    // Only items dated within the year count among the party's movements (as the running rows).
    // Grouped by the party as an expression, so the few rows of the document's key are sought
    // by it rather than the whole ledger read in party order.
    for (const Row &r : db.rows(
             QStringLiteral("SELECT +PRTYCODE AS PRTYCODE, %1 AS DR, %2 AS CR FROM %3 WHERE (%4) "
                            "AND VRDATE <= ? GROUP BY 1")
                 .arg(unitsSum(QStringLiteral("CASE WHEN AMOUNT > 0 THEN AMOUNT ELSE 0 END")),
                      unitsSum(QStringLiteral("CASE WHEN AMOUNT < 0 THEN -AMOUNT ELSE 0 END")),
                      items, where),
             params + QVariantList{year.end})) {
        auto &m = moves.parties[r.integer(QStringLiteral("PRTYCODE"))];
        m.first += unitsToMoney(r.at(1));
        m.second += unitsToMoney(r.at(2));
    }
    for (const Row &r : db.rows(
             QStringLiteral("SELECT PRTYCODE, VRDATE, AMOUNT FROM %1 WHERE %2").arg(items, where),
             params))
        moves.customerMonths.addItem(r.integer(QStringLiteral("PRTYCODE")), year.yearId,
                                     r.date(QStringLiteral("VRDATE")),
                                     r.money(QStringLiteral("AMOUNT")), -1);
    for (const auto &[part, values] : parts)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(items, part), values);
}

// What UnpostDocument takes off the running rows, with the rows removed.
RunningMoves removePostings(const Db &db, const YearContext &year, const PostedDocument &doc) {
    RunningMoves moves;
    if (doc.bothLedgers || !doc.payable)
        removeOpenItems(db, year, doc, QStringLiteral("TACR"), moves);
    if (doc.bothLedgers || doc.payable)
        removeOpenItems(db, year, doc, QStringLiteral("TACP"), moves);
    moves.accounts = removeVoucherLines(db, year, doc, moves.customerMonths);
    const QString vatNumber = doc.vatNumber.isEmpty() ? QString::number(doc.vrno) : doc.vatNumber;
    moves.vat =
        removeTaxEntries(db, year, doc.vrtype, vatNumber,
                         doc.vatParty > 0 ? std::optional<qint64>(doc.vatParty) : std::nullopt);
    if (doc.tranId != 0) {
        db.exec(QStringLiteral("DELETE FROM BillDetails WHERE TRANID = ? AND VRTYPE = ? AND "
                               "YEARID = ?"),
                {doc.tranId, doc.vrtype, year.yearId});
        for (const StockLineTable &t : doc.stock) {
            // The stored base quantities, product by product, negated.
            for (const Row &r : db.rows(QStringLiteral("SELECT PMCODE, QTY_CONVERT FROM %1 "
                                                       "WHERE TRANID = ?")
                                            .arg(year.table(t.lineBase)),
                                        {doc.tranId})) {
                const qint64 product = r.integer(QStringLiteral("PMCODE"));
                const Quantity qty = r.quantity(QStringLiteral("QTY_CONVERT"));
                if (product == 0)
                    continue;
                if (t.inSign != 0)
                    moves.stock.in(product, t.inSign > 0 ? -qty : qty);
                if (t.outSign != 0)
                    moves.stock.out(product, t.outSign > 0 ? -qty : qty);
            }
        }
    }
    return moves;
}

} // namespace

void UnpostDocument(const Db &db, const YearContext &year, const PostedDocument &doc,
                    PostingSession &session) {
    session.takeBackOrAdd(removePostings(db, year, doc));
}

void UnpostDocument(const Db &db, const YearContext &year, const PostedDocument &doc) {
    platform::Transaction tx(db);
    const RunningMoves moves = removePostings(db, year, doc);
    // The register's day rows, then the running rows, each kind in code order, as a posting
    // takes them.
    addToVatDayRows(db, year, moves.vat);
    AccountMonthMoves taken;
    for (const auto &[code, m] : moves.accounts)
        taken[code].add(m, -1);
    AddLinesToRunningRows(db, year, taken);
    // The parties' running rows, a party moved in its month rows alone taken as well, then the
    // month rows they guard.
    std::map<qint64, std::pair<Money, Money>> parties = moves.parties;
    for (const qint64 code : moves.customerMonths.parties())
        parties.try_emplace(code);
    std::set<qint64> rewritten;
    for (const auto &[code, m] : parties)
        if (!AddToRunningRow(db, year, PartyLedger, code, -m.first, -m.second))
            rewritten.insert(code);
    moves.customerMonths.apply(db, year, rewritten);
    moves.stock.apply(db, year);
    tx.commit();
}

} // namespace tarvik::core::inline posting
