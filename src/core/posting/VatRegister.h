#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>

namespace tarvik::core::inline posting {

// One VAT register line (TAXTAB_ of the year). A document's lines are named by its voucher type
// (0 to 255) and its number compared as text.
struct TaxEntry {
    QDate tdate;
    int vrtype = 0;
    QString vrno;
    qint64 slno = 0;
    qint64 naccode1 = 0; // the sales invoice writes the debtors control account 2
    qint64 naccode2 = 0; // the line's income or expense account
    qint64 partycode = 0;
    platform::Money amount; // net amount of the line
    platform::Money tax;
    qint64 taxtype = 0;
};

void InsertTaxEntry(const platform::Db &db, const YearContext &year, const TaxEntry &entry);
void DeleteTaxEntries(const platform::Db &db, const YearContext &year, int vrtype,
                      const QString &vrno);
// Only the party's lines: a supplier's bill number is no key of its own across suppliers.
void DeleteTaxEntries(const platform::Db &db, const YearContext &year, int vrtype,
                      const QString &vrno, qint64 partycode);

} // namespace tarvik::core::posting
