/*
 * Turns the rows of a creation grid into new customers, suppliers or nominal accounts. Both public
 * functions use rowCounts to decide which rows matter, so the check and the store skip the same
 * ones. checkMultiMaster reads the database and returns the first refusal it meets, without
 * writing. storeMultiMaster runs that check itself, draws one key per counted row, checks again
 * inside its transaction and hands the rows to insertNominalAccount or insertQuickParty, so one
 * failing row undoes the whole grid.
 */
#include "accounts/masters/MultipleMaster.h"

#include "accounts/masters/PartyStore.h"
#include "accounts/masters/RecordChecks.h"
#include "core/posting/NumberSeries.h"
#include "core/session/AmountField.h"
#include "core/session/TextFormat.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"

#include <QSet>

namespace tarvik::accounts::masters {

using platform::Db;
using platform::Money;

namespace {

// The match is exact and case-sensitive. Other kinds are handled as parties, and storeMultiMaster
// makes a customer of a party whose kind is not "Supplier".
bool isNominalGrid(const QString &kind) {
    return kind == u"Nominal";
}

// A nominal code "000" has the number 0 and is skipped, while the same text in a party grid
// counts, because there only a blank code is passed over.
bool rowCounts(const QString &kind, const MultiMasterRow &r) {
    return isNominalGrid(kind) ? wholeNumberOf(r.code) != 0 : !r.code.trimmed().isEmpty();
}

// The code as it is compared and stored: a isNominalGrid code as its number ("0012" is 12).
QString gridKey(const QString &kind, const MultiMasterRow &r) {
    return isNominalGrid(kind) ? QString::number(wholeNumberOf(r.code)) : r.code.trimmed();
}

// Case and surrounding blanks do not matter. checkMultiMaster lets a row without a side through
// only when its opening is zero.
bool hasDrOrCr(const MultiMasterRow &r) {
    const QString side = r.drCr.trimmed().toUpper();
    return side == u"DR" || side == u"CR";
}

// Splits the opening into debit and credit, at least one of them zero: 150 with "dr" gives 150 and
// 0, with "Cr" 0 and 150. Whatever is not DR falls to the credit side, which relies on
// checkMultiMaster having refused a non-zero amount without a side.
std::pair<Money, Money> rowOpening(const MultiMasterRow &r) {
    const Money amount = core::readTypedAmount(r.opening, 4).amount;
    if (r.drCr.trimmed().toUpper() == u"DR")
        return {amount, Money()};
    return {Money(), amount};
}

qint64 drawnKey(const Db &db, const core::YearContext &year, const QString &counter) {
    const qint64 code = core::drawNumber(db, year, counter);
    return code;
}

} // namespace

std::optional<MultiMasterRefusal> checkMultiMaster(const Db &db, const QString &kind,
                                                   const QString &group,
                                                   const std::vector<MultiMasterRow> &rows) {
    // Tested before the rows, since nominal accounts cannot be placed without a group. For parties
    // the group is ignored.
    if (isNominalGrid(kind) && wholeNumberOf(group.trimmed()) == 0)
        return MultiMasterRefusal{QStringLiteral("Please Specify the Group Name"), 0, 0};
    QSet<QString> seen;
    bool any = false;
    for (int i = 0; i < int(rows.size()); ++i) {
        const MultiMasterRow &r = rows[size_t(i)];
        if (!rowCounts(kind, r))
            continue;
        any = true;
        // Skipped rows still take up a number, so the caller must pass the blank grid rows too;
        // otherwise the cursor would land on the wrong row.
        const int row = i + 1;
        if (r.name.trimmed().isEmpty())
            return MultiMasterRefusal{isNominalGrid(kind)
                                          ? QStringLiteral("Please Specify the Account Name")
                                          : QStringLiteral("Please Specify the Party Name"),
                                      row, 2};
        // checkedAmount reports by throwing. The exception is turned into a refusal here so that
        // the caller gets a cursor position, as with the other checks.
        try {
            core::checkedAmount(QStringLiteral("Row %1, Opening").arg(row), r.opening,
                                core::anyColumnAmount);
        } catch (const platform::UserError &e) {
            return MultiMasterRefusal{e.message(), row, 4};
        }
        if (!core::readTypedAmount(r.opening, 4).amount.isZero() && !hasDrOrCr(r))
            return MultiMasterRefusal{QStringLiteral("Please Specify Dr Or Cr "), row, 4};
        const QString key = gridKey(kind, r);
        // The party query does not look at the kind, so a code held by a supplier is refused for a
        // new customer as well.
        const bool stored =
            isNominalGrid(kind)
                ? db.row(QStringLiteral("SELECT NACCODE FROM QEL0011 WHERE NACCUSRCODE = ?"), {key})
                      .has_value()
                : db.row(QStringLiteral("SELECT PRTYCODE FROM QEL0002 WHERE PRTYUSRCODE = ?"),
                         {key})
                      .has_value();
        // An earlier row of the same grid rowCounts as stored: both would be saved otherwise.
        if (stored || seen.contains(key))
            return MultiMasterRefusal{
                QStringLiteral("Account Code Exists ,Please specify Another Code"), row, 1};
        seen.insert(key);
    }
    // Also reached for a grid without rows, so storeMultiMaster never opens a transaction with
    // nothing to store.
    if (!any)
        return MultiMasterRefusal{QStringLiteral("Invalid Entry"), 0, 0};
    return std::nullopt;
}

std::vector<qint64> storeMultiMaster(const Db &db, const core::YearContext &year,
                                     const QString &kind, const QString &group,
                                     const std::vector<MultiMasterRow> &rows, qint64 uid,
                                     const QDate &programDate) {
    // A caller that skipped the check still never stores a code twice.
    if (const auto refusal = checkMultiMaster(db, kind, group, rows))
        throw platform::UserError(refusal->message);
    // These point into the caller's rows, which must stay unchanged during the call. counted[i]
    // and keys[i] belong together.
    std::vector<const MultiMasterRow *> counted;
    for (const MultiMasterRow &r : rows)
        if (rowCounts(kind, r))
            counted.push_back(&r);
    // The keys are drawnKey in their own short steps before the one transaction of the store.
    std::vector<qint64> keys;
    // A rollback of the later transaction does not give these numbers back, so a failed store can
    // leave gaps in the keys.
    for (size_t i = 0; i < counted.size(); ++i)
        keys.push_back(drawnKey(db, year,
                                isNominalGrid(kind) ? QStringLiteral("NACCODENO")
                                                    : QStringLiteral("PRTYCODENO")));
    platform::Transaction tx(db);
    // Checked again inside the transaction: another user may have stored one of the codes since.
    if (const auto refusal = checkMultiMaster(db, kind, group, rows))
        throw platform::UserError(refusal->message);
    // Another connection may store one of the codes between the check and the commit; the
    // unique index turns that into the check's own refusal.
    try {
        for (size_t i = 0; i < counted.size(); ++i) {
            const MultiMasterRow &r = *counted[i];
            const auto [debit, credit] = rowOpening(r);
            if (isNominalGrid(kind)) {
                NominalEntry e;
                e.code = gridKey(kind, r);
                e.name = r.name.trimmed();
                e.groupCode = QString::number(wholeNumberOf(group.trimmed()));
                // NominalEntry carries its amounts as text, so the split opening is written out
                // again for insertNominalAccount to parse.
                e.debit = debit.toString(2);
                e.credit = credit.toString(2);
                e.kindColumns = false;
                insertNominalAccount(db, year, keys[i], e, uid, year.start);
            } else {
                QuickParty p;
                p.kind = kind == u"Supplier" ? PartyKind::Supplier : PartyKind::Customer;
                p.code = r.code;
                p.name = r.name;
                p.debit = debit;
                p.credit = credit;
                p.control = p.kind == PartyKind::Supplier ? 3 : 2;
                insertQuickParty(db, year, keys[i], p, uid, programDate);
            }
        }
        // Kept inside the try block so that a code violation reported only at the commit gets the
        // same message.
        tx.commit();
    } catch (const platform::DbError &error) {
        // Only the code indexes (QEL0002_PRTYUSRCODE_UNIQUE, QEL0011_NACCUSRCODE_UNIQUE) mean that.
        if (!platform::dialect::isUniqueViolation(error) ||
            !error.message().contains(QLatin1String("USRCODE"), Qt::CaseInsensitive))
            throw;
        throw platform::UserError(
            QStringLiteral("Account Code Exists ,Please specify Another Code"));
    }
    // One key per counted row, not per grid row: when rows 1 and 3 count, the second key belongs
    // to row 3.
    return keys;
}

} // namespace tarvik::accounts::masters
