#include "accounts/cashbank/TransactionDeletion.h"

#include "accounts/cashbank/AdvanceAllocation.h"
#include "accounts/cashbank/AgeingAllocation.h"
#include "accounts/cashbank/CardTables.h"
#include "accounts/cashbank/FolderPayments.h"
#include "accounts/cashbank/VoucherReversal.h"
#include "core/posting/UnpostDocument.h"
#include "platform/Dates.h"
#include "platform/Errors.h"

#include <QRegularExpression>

namespace tarvik::accounts::cashbank {

using platform::Money;
using platform::Row;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString deletionLineColumns =
    u"VRDATE, SLNO, VRNO, VRTYPE, VRREF, NACCODE, ACGRPCODE, CRNCYCODE, CRNCYAMT, DRAMT, CRAMT, "
    "NARR, TRANID, AGEINGTRAN, TAXCODE, COSTCENTRE1, COSTCENTRE2, ASSIGN, BRID, PCID, BAID"_s;

// A refusal inside the transaction: everything the attempt wrote is rolled back.
struct DeletionRefused {
    QString message;
};

bool isFourDigitYear(const QString &text) {
    static const QRegularExpression fourDigits(u"^[0-9]{4}$"_s);
    return fourDigits.match(text).hasMatch();
}

// The year of the voucher as its running rows need it.
core::YearContext deletedVoucherYear(const platform::Db &db, const QString &yearId) {
    const auto r = db.row(u"SELECT SDATE, EDATE FROM QEL0001 WHERE YEARID = ?"_s, {yearId});
    if (!r)
        throw platform::UserError(
            u"The year %1 is not a financial year of this company."_s.arg(yearId));
    core::YearContext y;
    y.yearId = yearId;
    y.start = platform::dates::fromVariant(r->value(u"SDATE"_s));
    y.end = platform::dates::fromVariant(r->value(u"EDATE"_s));
    return y;
}

// An advance that an allocation used cannot go: the allocation would settle bills with money
// that no longer exists.
void refuseUsedAdvance(const platform::Db &db, const QString &items, bool receivable,
                       const DeletionKey &key) {
    QStringList numbers;
    // "ALLOCATION <> 0" lets the index of allocated items alone serve the look-up.
    for (const Row &r : db.rows(u"SELECT A.VRNO FROM %1 A INNER JOIN QEL1000 B ON A.AVRTYPE = "
                                "B.VRTYPE WHERE A.ALLOCATION = ? AND A.ALLOCATION <> 0 AND "
                                "A.ALLOCATIONNO = ? AND A.ALLOCATIONYEAR = ? AND A.AGAINST <> 0 "
                                "GROUP BY A.VRNO ORDER BY A.VRNO"_s.arg(items),
                                {key.vrno, key.vrtype, key.year}))
        numbers << QString::number(r.integer(u"VRNO"_s));
    if (numbers.isEmpty())
        return;
    throw DeletionRefused{(receivable
                               ? u"Customer allocation Vr. No. "_s + numbers.join(u", "_s)
                               : u"Supplier allocation Vr. No. "_s + numbers.join(u" , "_s)) +
                          u" found against Doc. No. "_s + key.numberText + u" !"_s};
}

// A card voucher whose card store row has been settled, or is already 'D', refuses before anything
// is written; the reversal marks the row 'D'. A voucher without such a row has nothing to check.
void refuseSettledCardRow(const platform::Db &db, bool receivable, const DeletionKey &key) {
    if (key.vrtype != (receivable ? 50 : 51))
        return;
    const auto r = db.row(u"SELECT RECONCILED FROM TCUSTCARD WHERE CREDITNO = ? AND "
                          "CREDITVRTYPE = ? AND YEARID = ?"_s,
                          {key.vrno, key.vrtype, key.year});
    if (!r)
        return;
    const QString state = r->text(u"RECONCILED"_s).trimmed();
    if (state == QLatin1String(CardReconState::Deleted))
        throw DeletionRefused{u"Record already deleted"_s};
    if (state != QLatin1String(CardReconState::Pending))
        throw DeletionRefused{
            (receivable ? u"Can not delete receipt"_s : u"Can not delete payment"_s) +
            u".Credit Card already reconciled"_s};
}

// An allocation voucher gives each bill its own part back (and its folder, for a customer), and
// the advance what the allocation took from it: the first reversal row, the largest, since each
// later one names the advance but consumed what the bill before it left.
void giveBackAllocation(const platform::Db &db, const core::YearContext &year, const QString &items,
                        bool receivable, const DeletionKey &key) {
    const std::vector<Row> rows = db.rows(
        u"SELECT PRTYCODE, AMOUNT, AGAINST, AVRTYPE, AYEARID, ALLOCATION, ALLOCATIONNO, "
        "ALLOCATIONYEAR FROM %1 WHERE VRNO = ? AND VRTYPE = ? AND YEARID = ? AND AGAINST <> 0"_s
            .arg(items),
        {key.vrno, key.vrtype, key.year});
    auto giveBack = [&](const Row &r) {
        // Back in the direction of the item's own amount: a debit item gains, a credit item
        // loses.
        const QVariantList params{r.money(u"AMOUNT"_s).abs().toVariant(), r.integer(u"AGAINST"_s),
                                  r.integer(u"AVRTYPE"_s), r.text(u"AYEARID"_s)};
        for (const QString &direction : {u"+ ? WHERE AMOUNT > 0"_s, u"- ? WHERE AMOUNT <= 0"_s})
            db.exec(u"UPDATE %1 SET BALANCE = BALANCE %2 AND VRNO = ? AND VRTYPE = ? AND "
                    "YEARID = ?"_s.arg(items, direction),
                    params);
    };
    const Row *firstReversal = nullptr;
    for (const Row &r : rows) {
        const bool reversal = r.integer(u"AGAINST"_s) == r.integer(u"ALLOCATION"_s) &&
                              r.integer(u"AVRTYPE"_s) == r.integer(u"ALLOCATIONNO"_s) &&
                              r.text(u"AYEARID"_s) == r.text(u"ALLOCATIONYEAR"_s);
        if (reversal) {
            if (!firstReversal ||
                r.money(u"AMOUNT"_s).abs() > firstReversal->money(u"AMOUNT"_s).abs())
                firstReversal = &r;
            continue;
        }
        giveBack(r);
        if (!receivable)
            continue;
        // The invoice's documents follow its open item back.
        AgeingAllocation::refreshInvoiceOfItem(
            db, year,
            {r.integer(u"AGAINST"_s), int(r.integer(u"AVRTYPE"_s)), r.text(u"AYEARID"_s)});
        const QString folder =
            db.scalar(u"SELECT ASSIGN FROM TACR WHERE VRNO = ? AND VRTYPE = ? "
                      "AND YEARID = ? AND AGAINST = VRNO"_s,
                      {r.integer(u"AGAINST"_s), r.integer(u"AVRTYPE"_s), r.text(u"AYEARID"_s)})
                .toString();
        FolderPayments::move(db, folder, r.integer(u"PRTYCODE"_s), -r.money(u"AMOUNT"_s).abs());
    }
    if (firstReversal)
        giveBack(*firstReversal);
}

} // namespace

QString TransactionDeletion::typeListSql() {
    return u"SELECT VRNAME,VRTYPE,VRTYPE,VRTYPE FROM QEL1000 WHERE VRTYPE IN(1,2,3,4,50,51,52,53)"_s;
}

std::optional<bool> TransactionDeletion::receivableFirst(int vrtype) {
    switch (vrtype) {
    case 1:
    case 3:
    case 50:
    case CustomerAllocation:
        return true;
    case 2:
    case 4:
    case 51:
    case SupplierAllocation:
        return false;
    default:
        return std::nullopt;
    }
}

DeletionOutcome TransactionDeletion::run(const platform::Db &db, const DeletionKey &key, qint64 uid,
                                         const QDateTime &now,
                                         const std::function<bool(const QString &)> &allowed) {
    const std::optional<bool> first = receivableFirst(key.vrtype);
    if (!first)
        return {};
    const DeletionOutcome notFound{false, u"Record Not Found!"_s};
    // The year names a per-year table: nothing is looked up for anything but four digits.
    if (!isFourDigitYear(key.year))
        return notFound;
    // A cash document's settling item of the number is not the voucher's.
    auto found = [&](bool receivable) {
        const QString items = receivable ? u"TACR"_s : u"TACP"_s;
        return db.scalar(u"SELECT COUNT(*) FROM %1 WHERE VRNO = ? AND VRTYPE = ? AND YEARID = ? "
                         "AND NOT %2"_s.arg(items, core::settlesItsDocument(items)),
                         {key.vrno, key.vrtype, key.year})
                   .toLongLong() > 0;
    };
    bool receivable = *first;
    if (!found(receivable)) {
        receivable = !receivable;
        if (!found(receivable))
            return notFound;
    }
    if (allowed && !allowed(receivable ? u"02.07.01"_s : u"03.06.01"_s))
        return {};

    const QString items = receivable ? u"TACR"_s : u"TACP"_s;
    const bool allocation = key.vrtype == CustomerAllocation || key.vrtype == SupplierAllocation;
    try {
        const core::YearContext year = deletedVoucherYear(db, key.year);
        const QString lines = year.table(u"QEL0013_"_s);
        // Deleted as every save runs: its locks in the one order, a deadlock tried again.
        core::retryConcurrentSave(db, [&] {
            // The order every save takes: folders and parties, then the paid items; the running
            // rows come last.
            core::lockForSave(db, VoucherReversal::locks(db, key.vrtype, key.vrno, key.year));
            // Another clerk may have deleted it while this one waited for the locks.
            if (!found(receivable))
                throw DeletionRefused{notFound.message};
            refuseUsedAdvance(db, items, receivable, key);
            refuseSettledCardRow(db, receivable, key);

            db.exec(
                u"INSERT INTO QEL0013_DeleteLog (%1, YEARID, UID, LUPDATE, LUPTIME) SELECT %1, ?, "
                "?, ?, ? FROM %2 WHERE VRNO = ? AND VRTYPE = ?"_s.arg(deletionLineColumns, lines),
                {key.year, uid, platform::dates::toVariant(now.date()),
                 now.time().toString(u"HH:mm:ss"_s), key.vrno, key.vrtype});

            if (allocation) {
                giveBackAllocation(db, year, items, receivable, key);
                core::UnpostDocument(
                    db, year, {.vrtype = key.vrtype, .vrno = key.vrno, .payable = !receivable});
            } else {
                // Documents, folders, items, allocation rows, every line and party line, and the
                // cheque or card row marked 'D' (or refused while banked, cleared or settled).
                VoucherReversal::reverse(
                    db, year, key.vrtype, key.vrno,
                    {.registerRow = ReversalOptions::RegisterRow::MarkDeleted, .allLines = true});
            }
            return true;
        });
    } catch (const DeletionRefused &refusal) {
        return {false, refusal.message};
    } catch (const platform::DbError &error) {
        return {false, error.message() + u"\nNothing was deleted."_s};
    } catch (const platform::UserError &refusal) {
        return {false, refusal.message()};
    }
    return {true, u"Transaction Deleted Successfully!"_s};
}

} // namespace tarvik::accounts::cashbank
