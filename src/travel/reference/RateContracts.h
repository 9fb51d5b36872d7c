#pragma once

#include "core/session/RecordRefusal.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::travel::reference {

// Hotel rate contracts: one supplier's rooms of one hotel within one project (HOTE102), its rate
// lines with the price build-up (HOTE103) and its nightly allotment (HOTE104).
//
//     const RateBuildUp b = buildRate(line.inputs, contract.exRate);   // pure, on Money
//     if (FoundAnyDateError(contract.lines)) ...                       // "Invalid Date"
//     contract.rrid = saveContract(db, year, contract, stored, viUID, today);
//
// A save draws a new contract's number from HRRMVRNO before its transaction, then replaces the
// header, lines and allotment in one transaction. Only lines with a rate above 0 and allotment
// rows with a night are stored, each under its grid row (SLNO). A night keeps the Booked that is
// stored at the moment of the save (travel invoicing books against it while the window is open)
// and its Balance becomes Commitment - Booked.

// What the user enters on a rate line.
struct RateInputs {
    platform::Money rate;
    bool gross = false;
    platform::Money comm; // Comm %
    platform::Money tax;
    platform::Money markup; // 1st Markup %
    platform::Money otherCharges;
};

// The computed columns of a rate line, each rounded to 2 decimals before the next step uses it.
struct RateBuildUp {
    platform::Money buy, pfc, plc, total, lc, sell;
    friend bool operator==(const RateBuildUp &, const RateBuildUp &) = default;
};

// Buy = Rate + Rate x Comm / 100 (gross) or Rate x 100 / (100 + Comm); PFC = Buy + Tax;
// PLC = PFC x exchange rate; Total = PFC + PFC x Markup / 100; LC = Total x exchange rate;
// Sell = LC + other charges. Each step rounds half away from zero to 2 decimals. A net rate with
// Comm % of -100 has no Buy: 0.
RateBuildUp buildRate(const RateInputs &inputs, const platform::Money &exRate);

struct RateLine {
    int gridRow = 0;
    QDate from, to; // invalid: the cell holds no date
    QString type;
    RateInputs inputs;
    QString plan;
};

struct Allotment {
    int gridRow = 0;
    QDate night;
    QString type;
    platform::Money commitment, booked, balance;
};

struct RateContract {
    qint64 rrid = 0;
    QString hid, hotelName;
    qint64 partyCode = 0;
    QString supplierName;
    QString pid, projectName;
    QString cid;
    platform::Money commission;
    QString rep;
    platform::Money exRate;
    std::vector<RateLine> lines;
    std::vector<Allotment> allotment;
};

// The contract of a hotel, supplier and project (the lowest number when there are several),
// with its lines and allotment in SLNO order; nothing when there is none. The project is matched
// on the contract's own PID, so a contract whose project was deleted still loads.
std::optional<RateContract> loadContract(const platform::Db &db, const QString &hid,
                                         qint64 partyCode, const QString &pid);

// The stored rows of that contract, read before it: a save replaces them only while none changed
// since (StoredCopy). A night's Booked and Balance are left out: invoicing keeps them.
platform::StoredCopy contractCopy(const platform::Db &db, const QString &hid, qint64 partyCode,
                                  const QString &pid);

// The checks before a save, in order: "Please Specify the Hotel" (txtHID), "Please Specify the
// Supplier" (txtPartyUCode), "Please Specify the Project" (txtPID), on the names shown.
std::optional<core::RecordRefusal> checkContract(const RateContract &contract);
// True when a line with a rate above 0 lacks a valid From or To date.
bool FoundAnyDateError(const std::vector<RateLine> &lines);

// Saves the contract (see above); returns its number.
qint64 saveContract(const platform::Db &db, const core::YearContext &year,
                    const RateContract &contract, bool stored, qint64 uid, const QDate &today);
// Deletes the contract's header, lines and allotment in one transaction.
void deleteContract(const platform::Db &db, qint64 rrid);

// Pick lists of the rate setup: suppliers, currencies (with their rates), users.
QString currencyPickSql();

} // namespace tarvik::travel::reference
