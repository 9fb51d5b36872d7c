#pragma once

#include "platform/Db.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace tarvik::accounts::cashbank {

// The accounts and parties a voucher grid offers for a code typed in its code column, and the
// statements of its pick lists. The typed text is bound as a LIKE prefix with "%" and "_"
// escaped, so it matches only codes that begin with it as written.
//
//     auto found = AccountCandidates::find(db, "Customer", "10", extCustomer, withAccounts);
//
// Modes (status-bar panel 4): "Customer" the customers, "Supplier" the suppliers, "Nominal"
// the parties of both kinds; then, when withAccounts, the nominal accounts (outside "Nominal"
// without the cash, control and bank accounts).

struct AccountCandidate {
    QString name;     // list column 0
    QString userCode; // 1
    QString group;    // 2
    QString naccode;  // 3: the account posted to
    QString own;      // 4: PRTYCODE or NACCODE
    QString kind;     // 5: "0002" party, "0011" account
};

struct CandidateQuery {
    QString sql;
    QVariantList params;
};

class AccountCandidates {
public:
    // The party statement and the account statement for a typed prefix.
    static CandidateQuery parties(const QString &mode, const QString &typed, bool extCustomer);
    static CandidateQuery accounts(const QString &mode, const QString &typed);
    // Parties first, then (withAccounts) accounts, each in the database's order.
    static std::vector<AccountCandidate> find(const platform::Db &db, const QString &mode,
                                              const QString &typed, bool extCustomer,
                                              bool withAccounts);
    // "10%" -> "10\%\%" style: the text with the LIKE wildcards escaped by "\", then "%".
    static QString likePrefix(const QString &typed);
};

// The pick list of a grid column: statements, heading, return key and whether it is modal.
struct CashPickList {
    QString sql;
    QString sqlMore;
    QString heading;
    QString key;
    bool modal = false;
};

// The list of column 1 (accounts by mode), 3 (tax), 5 and 6 (cost centres); none elsewhere or
// in column 1 outside the three modes.
std::optional<CashPickList> cashPickList(int column, const QString &mode, bool extCustomer);

} // namespace tarvik::accounts::cashbank
