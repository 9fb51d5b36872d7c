#pragma once

#include "core/session/AmountField.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"
#include "trading/stock/StockRefusal.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::trading::stock {

// Stock transfers: a header in QEL0008TR_INOUT_<year> and one row per complete line in
// QEL0009TR_INOUT_<year>, joined by TRANID. Types 31 to 36 bring stock in, 41 to 46 take it out.
//
//   TransferRecord t = ...;                                 // gathered by FStockTransfer
//   if (auto refusal = checkTransfer(t)) ...                // the first refusal, as data
//   SavedTransfer s = saveNewTransfer(db, year, t, saver);  // numbers drawn, one transaction
//
// Every save, change and delete writes the rows and moves the products' running stock rows by
// the lines' own base-unit quantities (StockMoves) in one transaction: a change or delete first
// takes back what the stored lines moved. Nothing recounts a year.

enum class TransferFamily { Inwards, Outwards };
enum class TransferParty { Customer, Supplier, Representative, Vehicle };

// One type of the transfer window's list.
struct TransferType {
    int type = 0;
    TransferParty party = TransferParty::Customer;
    QString caption; // the party box's caption, e.g. " Customer "
    // "STKTRAN_" + type: the type's number series.
    QString series() const;
};

// The offered types (31, 33, 34, 36, 41, 43, 44, 45, 46); none for any other.
std::optional<TransferType> transferType(int type);
// By the first digit of a transfer type or of the window's mTransferType: 3 in, 4 out.
std::optional<TransferFamily> transferFamily(int type);
bool isInwards(int type);  // 31 to 36
bool isOutwards(int type); // 41 to 46

// The family's entries of QEL1000, as the type list shows them: names and types, inwards in type
// order.
struct TransferTypeEntry {
    int type = 0;
    QString name;
};
std::vector<TransferTypeEntry> transferTypesOf(const platform::Db &db, TransferFamily family);

// The right a step needs, by the family of the transfer's type: "07.04.0n" in, "07.05.0n" out.
enum class TransferAction { Delete = 1, New = 2, Change = 3 };
QString transferRight(int type, TransferAction action);

// A grid row as the window gathers it; `row` is its grid row (the stored SLNO).
struct TransferLine {
    int row = 0;
    QString userCode;
    QString productName;
    QString unit;
    platform::Quantity qty;
    platform::Money rate;
    platform::Money amount;
    QString text; // the line's description (DISC)
    qint64 groupCode = 0;
    qint64 product = 0;
    platform::Quantity converted; // QTY_CONVERT as stored (loading only)
};

// A line counts (is saved, totalled) when code, product name and unit are filled, the quantity
// is above 0 and it has a product.
bool isCompleteLine(const TransferLine &line);

struct TransferRecord {
    std::optional<qint64> tranId; // the stored transfer's TRANID while one is changed
    int type = 0;                 // 0: none chosen
    QString number;               // the number box (a new transfer draws its own)
    QDate date;
    QString reference;
    QString partyText; // the party box: name, representative or vehicle number
    qint64 partyCode = 0;
    qint64 repId = 0;
    QString description1, description2, description3;
    std::vector<TransferLine> lines; // every grid row; only complete lines are written
    core::GatheredCells cells;       // what the window could not read, refused first
};

// Who saves, and the program date.
struct TransferSaver {
    qint64 uid = 0;
    QDate date;
};

// The save's checks in order: a cell that holds no number, a type, a number, at least one
// complete line.
std::optional<StockRefusal> checkTransfer(const TransferRecord &t);

struct SavedTransfer {
    qint64 tranId = 0;
    QString number;
};

// Draws the type's next number and a TRANID (before the transaction; a typed number is ignored),
// then writes header, lines and stock moves in one transaction.
SavedTransfer saveNewTransfer(const platform::Db &db, const core::YearContext &year,
                              const TransferRecord &t, const TransferSaver &saver);
// Rewrites the stored transfer `t.tranId` under the number box's number, in one transaction: the
// stored lines' stock is taken back, the new lines' added. A number another transfer of the type
// holds is refused (StockRefused) with nothing written.
SavedTransfer saveChangedTransfer(const platform::Db &db, const core::YearContext &year,
                                  const TransferRecord &t, const TransferSaver &saver);
// Deletes the stored transfer and takes back its stored lines' stock, in one transaction.
void deleteTransfer(const platform::Db &db, const core::YearContext &year, qint64 tranId);

extern const QString TransferNumberTaken;

// A stored transfer as the window shows it: the party box already resolved by the type's kind
// (a party or representative no longer stored leaves it empty); lines whose product no longer
// exists are left out.
struct LoadedTransfer {
    TransferRecord record;
    QDate lastUpdate;
    qint64 uid = 0;
};
std::optional<LoadedTransfer> loadTransfer(const platform::Db &db, const core::YearContext &year,
                                           int type, const QString &number);

} // namespace tarvik::trading::stock
