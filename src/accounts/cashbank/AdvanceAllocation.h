#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::accounts::cashbank {

// The allocation of one advance of a party against its open bills after the fact:
//
//     auto advances = AdvanceAllocation::advances(db, AllocationParty::Customer, prtycode);
//     auto bills = AdvanceAllocation::bills(db, AllocationParty::Customer, prtycode);
//     ... the user fills `allocate` ...
//     if (auto refusal = AdvanceAllocation::check(entry)) { show it; stop }
//     qint64 n = AdvanceAllocation::save(db, year, entry);
//
// check() returns the first refusal of the window's checks. save() draws the number
// (CUSTALLOC or SUPPALLOC, whose stored value is the last number used) and then, in one
// transaction, writes a type 52 or 53 voucher on the party control account only (SLNO 0 the
// advance, 1, 2, ... the bills; no party line), three open items per settled bill, the bills'
// new balances, the consumed advance (or remainder) cleared, the folders' paid amount
// (customers) and the party's running row.

enum class AllocationParty { Customer, Supplier };

inline constexpr int CustomerAllocation = 52;
inline constexpr int SupplierAllocation = 53;

// One open item in a grid, as the fill reads it.
struct AllocationItem {
    QString vrname;
    qint64 vrno = 0;
    QDate vrdate;
    QString vrref;
    platform::Money net; // the absolute open balance
    int vrtype = 0;
    QString assign; // the folder (bills of a customer)
    QString yearid;
    platform::Money allocate; // what the user gives it (Allocate / Allocated)
};

struct AllocationEntry {
    AllocationParty party = AllocationParty::Customer;
    QDate date; // invalid: the date box holds no date
    QString ref;
    qint64 prtycode = 0;
    std::vector<AllocationItem> advances;
    std::vector<AllocationItem> bills;
};

struct AllocationRefusal {
    QString message;
    QString focus; // the control that takes the focus, "" for none
};

class AdvanceAllocation {
public:
    // The party's advances (TACR BALANCE < 0, TACP BALANCE > 0) and bills (the other sign), of
    // every year, by date.
    static std::vector<AllocationItem> advances(const platform::Db &db, AllocationParty party,
                                                qint64 prtycode);
    static std::vector<AllocationItem> bills(const platform::Db &db, AllocationParty party,
                                             qint64 prtycode);

    // Sum of the advances' Allocate less the bills' Allocated (the Total Allocation box).
    static platform::Money total(const AllocationEntry &entry);
    static std::optional<AllocationRefusal> check(const AllocationEntry &entry);

    // The number the next allocation of the side will take (stored + 1, 1 when Null, 0 without
    // a year row); writes nothing.
    static qint64 ReadCounterValue(const platform::Db &db, const core::YearContext &year,
                                   const QString &counterName);
    static QString counterOf(AllocationParty party);

    // Writes the allocation and returns its number. Throws UserError (nothing written) when the
    // number series has no row or the voucher is unsound.
    static qint64 save(const platform::Db &db, const core::YearContext &year,
                       const AllocationEntry &entry);
};

} // namespace tarvik::accounts::cashbank
