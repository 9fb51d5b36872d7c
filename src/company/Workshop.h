#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/SheetReader.h"

#include <functional>
#include <vector>

namespace tarvik::company {

// The developer workbench's one-off data tools. Each writes in one transaction: all of it or
// nothing, with the first refusal thrown as a UserError before anything is written.

// Parties of Sheet1 (column names in its first row, rows up to the one whose first cell says
// "end"): each gets a code from PRTYCODENO (AUTOCUST advances too), a QEL0002 row and a zero
// balance row at the year's start and end. A row without NACCODE, PRTYCUSTORSUPP or UID, or with
// a LUPDATE that is not a date, is refused with its row number. The numbers are drawn before the
// rows are written, as every save draws them. row(r, name) follows each party written. Returns
// the new codes in sheet order.
std::vector<qint64> importParties(const platform::Db &db, const core::YearContext &year,
                                  const platform::Sheet &sheet,
                                  const std::function<void(int, const QString &)> &row = {});

// Every nominal account, party and product gets exactly one zero row at the year's start and
// one at its end in QEL0014, QEL0022 and QEL0015 (their other rows there are replaced). Returns
// the number of accounts, parties and products.
qint64 resetSummaryRows(const platform::Db &db, const core::YearContext &year);

struct CompanionCopy {
    qint64 customers = 0;        // SCUT100 rows added
    qint64 invoiceAddresses = 0; // SCUT101 TYPE 'I' rows added
    qint64 postalAddresses = 0;  // SCUT101 TYPE 'P' rows added
};
// QEL0002's customers into the customer companion's SCUT100 and SCUT101, each only where it is
// missing; the companion's login password is left empty, never derived from the party.
CompanionCopy copyCustomersToCompanion(const platform::Db &db);

// The URL of each CityCodes row whose CITYCODE the sheet gives (the number its cell begins with;
// columns CITYCODE, CITYID, URL; rows up to "end"). row(r, cityCode, cityId, url) follows each
// row. Returns the rows updated.
qint64 setCityUrls(const platform::Db &db, const platform::Sheet &sheet,
                   const std::function<void(int, const QVariantList &)> &row = {});

// The hotel lines of each folder numbered 1, 2, ... in SLNO, in folder order (and their earlier
// order within a folder). folder(f) follows each folder. Returns the lines numbered.
qint64 numberHotelLines(const platform::Db &db,
                        const std::function<void(const QString &)> &folder = {});

} // namespace tarvik::company
