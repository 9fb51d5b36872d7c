#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace tarvik::accounts::cashbank {

// Delete Transaction: removes one receipt, payment, card or allocation voucher of a party by its
// type, number and year, and takes back what it did.
//
//     auto outcome = TransactionDeletion::run(db, {.vrtype = 1, .vrno = 15, .year = "2026",
//                                                  .numberText = "15"}, uid, now, allowed);
//     show outcome.message;
//
// The voucher is found through its open items: first in the table of its type's side (TACR for
// 1, 3, 50, 52; TACP for 2, 4, 51, 53), else in the other; the side that finds it does the whole
// deletion and asks `allowed` for its right ("02.07.01" receivable, "03.06.01" payable). In one
// transaction, after its locks, it looks the voucher up again ("Record Not Found!" when another
// clerk deleted it meanwhile), refuses an advance that an allocation used, a cheque past received
// or paid and a card entry past pending; copies the voucher's lines into QEL0013_DeleteLog with the
// year, the user and the moment; gives back what the voucher settled (documents, folders, items),
// marks its cheque or card row 'D'; removes its lines, party lines, allocation rows and open
// items; and brings the running rows of every account and party of the voucher's year up to
// date. Any refusal or failure leaves everything as it was.

struct DeletionKey {
    int vrtype = 0;
    qint64 vrno = 0;
    QString year;       // the year box as typed; a year id only when it is four digits
    QString numberText; // the number box as typed, for the refusal text
};

struct DeletionOutcome {
    bool deleted = false;
    QString message; // "" when the right was refused (its own box was shown)
};

class TransactionDeletion {
public:
    // The voucher types offered, from QEL1000.
    static QString typeListSql();
    // The side a type is looked for first: true receivable, false payable; none for other types.
    static std::optional<bool> receivableFirst(int vrtype);

    static DeletionOutcome run(const platform::Db &db, const DeletionKey &key, qint64 uid,
                               const QDateTime &now,
                               const std::function<bool(const QString &moduleId)> &allowed);
};

} // namespace tarvik::accounts::cashbank
