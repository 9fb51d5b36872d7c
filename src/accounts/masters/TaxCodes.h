#pragma once

#include "core/session/AmountField.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace tarvik::accounts::masters {

// Tax codes (QEL0012): the rate and the six nominal accounts a taxed line posts to.
//
//   TaxEntry e = ...;                            // gathered by FVat
//   if (auto refusal = checkTaxCode(e)) ...      // the first refusal, as data
//   qint64 n = saveTaxCode(db, year, e, uid, programDate);
//
// A new code takes its number from "TAXNO" when it is saved, not the preview the window shows.
// A changed code is updated in place under its own number, in one statement. An account left
// empty is stored as code 0 with an empty name.

// The six accounts in column order: sales tax, sales, sales return, purchase tax, purchase,
// purchase return.
enum TaxAccount { SalesTax, Sales, SalesReturn, PurchaseTax, Purchase, PurchaseReturn };

struct TaxAccountValue {
    qint64 code = 0;
    QString name;
};

struct TaxCode {
    qint64 number = 0;
    QString type; // "C", "L", "N"
    QString name;
    platform::Money rate; // a percentage, to four places
    std::array<TaxAccountValue, 6> accounts;
    qint64 uid = 0;
    QDate updated;
};

std::optional<TaxCode> readTaxCode(const platform::Db &db, qint64 number);
// The stored row FVat shows, read before the code itself: a change is saved only while it is
// unchanged (StoredCopy).
platform::StoredCopy taxCodeCopy(const platform::Db &db, qint64 number);
// Every code in TAXNO order (the list form's rows).
std::vector<TaxCode> readTaxCodes(const platform::Db &db);
// The number the window previews for a new code: the TAXNO counter of the year's row (not
// reserved); 0 without one.
qint64 taxCounterPreview(const platform::Db &db, const core::YearContext &year);

// What FVat holds at Finish.
struct TaxEntry {
    std::optional<qint64> editing; // the loaded code's number while in edit mode
    int typeIndex = -1;            // cmType: 0 "Central Tax", 1 "Local Tax", 2 "Non-Taxable"
    QString name;
    platform::Money rate; // read from the box by `cells`, which keeps a rate that is none
    core::GatheredCells cells;
    std::array<TaxAccountValue, 6> accounts;
};

// The type letter of a list position ("" for none).
QString taxTypeLetter(int typeIndex);
// The list position of a stored letter (-1 for another letter).
int taxTypeIndex(const QString &letter);

struct TaxRefusal {
    QString message;
    int tab = 0;
    QString focus;
};

std::optional<TaxRefusal> checkTaxCode(const TaxEntry &e);

// Stores a checked entry and gives its number. Throws UserError when no number can be drawn.
qint64 saveTaxCode(const platform::Db &db, const core::YearContext &year, const TaxEntry &e,
                   qint64 uid, const QDate &programDate);

} // namespace tarvik::accounts::masters
