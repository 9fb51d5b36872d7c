#pragma once

#include "core/lookups/LookupTarget.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QString>

namespace tarvik::core::inline lookups {

// Lookups by code: each finds the row whose field equals the typed value, writes its code and
// name into the caller's targets and returns its key. An unknown or mistyped code is not an
// error: the result is "" (or 0) and the name target is cleared. Field names come from a fixed
// list per table; the value is always bound.

// Party by PRTYCODE, PRTYUSRCODE or PRTYNAME. kind "C" customers (from CQEL0002 when
// extCustomer), "S" suppliers, anything else both. Returns PRTYCODE; the code target gets
// PRTYUSRCODE, the name target PRTYNAME.
QString LookupParty(const platform::Db &db, bool extCustomer, const QString &field,
                    const QString &value, const LookupTarget &codeTarget,
                    const LookupTarget &nameTarget, const QString &kind);

// Nominal account by NACCODE, NACCUSRCODE or NANAME; kind "B" bank accounts only. Returns
// NACCODE; the group goes into the group target's tag (a grid cell: its text). A database
// failure is shown and gives "".
QString LookupNominal(const platform::Db &db, const QString &field, const QString &value,
                      const LookupTarget &codeTarget, const LookupTarget &nameTarget,
                      const LookupTarget &groupTarget, const QString &kind);

// On the system connection. Found: name and id written, the name returned; not found: the id
// cleared, "" returned.
QString LookupProfitCentre(const platform::Db &systemDb, const QString &field, const QString &value,
                           const LookupTarget &nameBox, const LookupTarget &idBox);
QString LookupBranch(const platform::Db &systemDb, const QString &field, const QString &value,
                     const LookupTarget &nameBox, const LookupTarget &idBox);

// Found: id and name written, LID returned; not found: the name cleared, "" returned.
QString LookupLanguage(const platform::Db &db, const QString &field, const QString &value,
                       const LookupTarget &idBox, const LookupTarget &nameBox);

// The currency's ExRate (0 when unknown, and the description cleared).
platform::Money LookupCurrency(const platform::Db &db, const QString &currencyId,
                               const LookupTarget &idTarget, const LookupTarget &descTarget);

// One column of a party, by its code when above 0, else by its user code; "" without a row.
QString GetPartyField(const platform::Db &db, const QString &userCode, const QString &field,
                      qint64 partyCode);

// One column of the settings row File; "" when Null or when there is no row.
QString GetFileSetting(const platform::Db &db, const QString &column);
// ACGRPCODE of a nominal account; 0 when it does not exist.
qint64 GetAccountGroup(const platform::Db &db, qint64 naccode);
// The nominal account standing for a control-account code; 0 without a row.
qint64 GetControlAccountNominal(const platform::Db &db, qint64 controlCode);
// True when the product exists and its sales (purchase) account is set and above 0.
bool GetProductSalesAccount(const platform::Db &db, qint64 product);
bool GetProductPurchaseAccount(const platform::Db &db, qint64 product);
// Short form (Vrfstr) of a voucher type; "" when the type is unknown.
QString GetVoucherFormat(const platform::Db &db, int vrtype);

// The table's own spelling of one of its columns; UserError when it has no such column. Keeps
// column names that callers pass by name out of the statement text unless they are real columns.
QString tableColumn(const platform::Db &db, const QString &table, const QString &column);

} // namespace tarvik::core::inline lookups
