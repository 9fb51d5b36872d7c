#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace tarvik::accounts::masters {

// The account explorer's lists, read without widgets. Every view gives rows of eight texts:
//
//   view               0            1         2          3          4          5 (key)   6 (hidden)
//   7 Customer/Supplier  PRTYUSRCODE  PRTYNAME  PRTYADD1   PRTYAREA   PRTYPHONE  PRTYCODE  GtBal
//   balance Nominal/Bank       NACCUSRCODE  NANAME    ACGRPNAME  COSTCENTER DEPARTMENT NACCODE
//   GtBal      balance Ageing Rec./Pay.   AGEBNO       AGEDATE   AGEVRTYPE  PRTYNAME   BNO AGEAMT
//   PRTYCODE   (hidden)
//
// GtBal is the year-end balance row's debit minus credit: an account without that row is not
// listed. Customers read CQEL0002 while the companion switch is on (balances stay in QEL0022).
// A customer whose membership state is 0 is coloured blue, 2 red. The saved filter comes in as a
// condition over the view's own columns with its values bound (SearchCriteria), never as text
// from the Criteria row.
//
// A long list is read in blocks: `skip` and `limit` take the rows of one block of the view's
// order, which for parties then ends with the code, so two reads agree on where a block ends.

inline constexpr int AccountListColumns = 8;
inline constexpr quint32 MemberColour = 0x0000FF;    // PRTYMEMORNOT 0
inline constexpr quint32 NonMemberColour = 0xFF0000; // PRTYMEMORNOT 2

struct AccountListRequest {
    QString view;
    QDate yearEnd;
    QString yearId;
    bool extCustomer = false;
    QString filterCondition; // "" for none
    QVariantList filterValues;
    std::optional<qint64> onlyKey; // one account, for the row appended after a save
    int skip = 0;                  // rows stepped over
    int limit = -1;                // at most this many rows; -1 all the rest
};

// The party table a view reads: CQEL0002 for customers under the companion switch.
QString partyTable(const QString &view, bool extCustomer);

struct AccountListStatement {
    QString sql;
    QVariantList params;
};
// The statement of a view (empty sql for an unknown view).
AccountListStatement accountListStatement(const AccountListRequest &request);
// Runs it: eight texts per row, row by row, and a colour per row (0 for the default). True when
// a row lies beyond the request's limit.
bool readAccountList(const platform::Db &db, const AccountListRequest &request,
                     std::vector<QString> &cells, std::vector<quint32> &colours);
// The statement counting the rows the view gives (skip and limit aside), on `db`'s back end.
AccountListStatement accountCountStatement(const platform::Db &db,
                                           const AccountListRequest &request);
// Runs it.
int countAccountList(const platform::Db &db, const AccountListRequest &request);

// The balance column: the absolute value "0.00" followed by "  [Dr.] " for a debit or
// "  [Cr.] " for a credit; a single blank for 0.
QString balanceText(const platform::Money &balance);

} // namespace tarvik::accounts::masters
