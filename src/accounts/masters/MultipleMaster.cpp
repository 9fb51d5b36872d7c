#include "accounts/masters/MultipleMaster.h"

#include "accounts/masters/PartyStore.h"
#include "accounts/masters/RecordChecks.h"
#include "core/posting/NumberSeries.h"
#include "platform/Errors.h"

#include <QSet>

namespace tarvik::accounts::masters {

using platform::Db;
using platform::Money;

namespace {

const QString Morvane = QStringLiteral("Morvane");

bool nominal(const QString &kind) {
    return kind == u"Nominal";
}

bool counts(const QString &kind, const MultiMasterRow &r) {
    return nominal(kind) ? wholeNumberOf(r.code) != 0 : !r.code.trimmed().isEmpty();
}

// The code as it is compared and stored: a nominal code as its number ("0012" is 12).
QString keyOf(const QString &kind, const MultiMasterRow &r) {
    return nominal(kind) ? QString::number(wholeNumberOf(r.code)) : r.code.trimmed();
}

bool drOrCr(const MultiMasterRow &r) {
    const QString side = r.drCr.trimmed().toUpper();
    return side == u"DR" || side == u"CR";
}

std::pair<Money, Money> openingOf(const MultiMasterRow &r) {
    const Money amount = amountOf(r.opening);
    if (r.drCr.trimmed().toUpper() == u"DR")
        return {amount, Money()};
    return {Money(), amount};
}

qint64 drawn(const Db &db, const core::YearContext &year, const QString &counter) {
    const auto code = core::GetNextNumber(db, year, counter);
    if (!code || *code <= 0)
        throw platform::UserError(QStringLiteral("No account number could be drawn: the year %1 "
                                                 "has no counter row.")
                                      .arg(year.yearId));
    return *code;
}

} // namespace

std::optional<MultiMasterRefusal> checkMultiMaster(const Db &db, const QString &kind,
                                                   const QString &group,
                                                   const std::vector<MultiMasterRow> &rows) {
    if (nominal(kind) && wholeNumberOf(group.trimmed()) == 0)
        return MultiMasterRefusal{QStringLiteral("Please Specify the Group Name"), 0, 0};
    QSet<QString> seen;
    bool any = false;
    for (int i = 0; i < int(rows.size()); ++i) {
        const MultiMasterRow &r = rows[size_t(i)];
        if (!counts(kind, r))
            continue;
        any = true;
        const int row = i + 1;
        if (r.name.trimmed().isEmpty())
            return MultiMasterRefusal{nominal(kind) ? QStringLiteral("Please Specify the Account Name")
                                                    : QStringLiteral("Please Specify the Party Name"),
                                      row, 2};
        if (!amountOf(r.opening).isZero() && !drOrCr(r))
            return MultiMasterRefusal{QStringLiteral("Please Specify Dr Or Cr "), row, 4};
        const QString key = keyOf(kind, r);
        const bool stored =
            nominal(kind)
                ? db.row(QStringLiteral("SELECT NACCODE FROM QEL0011 WHERE NACCUSRCODE = ?"), {key})
                      .has_value()
                : db.row(QStringLiteral("SELECT PRTYCODE FROM QEL0002 WHERE PRTYUSRCODE = ?"),
                         {key})
                      .has_value();
        // An earlier row of the same grid counts as stored: both would be saved otherwise.
        if (stored || seen.contains(key))
            return MultiMasterRefusal{
                QStringLiteral("Account Code Exists ,Please specify Another Code"), row, 1};
        seen.insert(key);
    }
    if (!any)
        return MultiMasterRefusal{QStringLiteral("Invalid Entry"), 0, 0};
    return std::nullopt;
}

std::vector<qint64> storeMultiMaster(const Db &db, const core::YearContext &year,
                                     const QString &kind, const QString &group,
                                     const std::vector<MultiMasterRow> &rows, qint64 uid,
                                     const QDate &programDate) {
    std::vector<const MultiMasterRow *> counted;
    for (const MultiMasterRow &r : rows)
        if (counts(kind, r))
            counted.push_back(&r);
    // The keys are drawn in their own short steps before the one transaction of the store.
    std::vector<qint64> keys;
    for (size_t i = 0; i < counted.size(); ++i)
        keys.push_back(drawn(db, year,
                             nominal(kind) ? QStringLiteral("NACCODENO")
                                           : QStringLiteral("PRTYCODENO")));
    platform::Transaction tx(db);
    for (size_t i = 0; i < counted.size(); ++i) {
        const MultiMasterRow &r = *counted[i];
        const auto [debit, credit] = openingOf(r);
        if (nominal(kind)) {
            NominalEntry e;
            e.code = keyOf(kind, r);
            e.name = r.name.trimmed();
            e.groupCode = QString::number(wholeNumberOf(group.trimmed()));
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
    tx.commit();
    return keys;
}

} // namespace tarvik::accounts::masters
