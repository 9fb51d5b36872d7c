#include "accounts/cashbank/AdvanceAllocation.h"

#include "accounts/cashbank/AgeingAllocation.h"
#include "accounts/cashbank/FolderPayments.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/VoucherAmount.h"
#include "core/session/MessageCatalogue.h"
#include "platform/Dates.h"
#include "platform/Errors.h"

namespace tarvik::accounts::cashbank {

using platform::Money;
using platform::Row;
using namespace Qt::Literals::StringLiterals;

namespace {

bool customerSide(AllocationParty p) {
    return p == AllocationParty::Customer;
}

std::vector<AllocationItem> allocationItems(const platform::Db &db, AllocationParty party,
                                      qint64 prtycode, bool advances) {
    const bool customer = customerSide(party);
    // A customer's advance is a credit (BALANCE < 0), a supplier's a debit.
    const bool negative = customer == advances;
    const QString table = customer ? u"TACR"_s : u"TACP"_s;
    std::vector<AllocationItem> items;
    for (const Row &r : db.rows(u"SELECT I.VRNO, I.VRDATE, I.VRREF, I.BALANCE, I.VRTYPE, I.YEARID, "
                                "%1 AS FOLDER, T.VRNAME FROM %2 I INNER JOIN QEL1000 T ON "
                                "I.VRTYPE = T.VRTYPE WHERE I.PRTYCODE = ? AND I.BALANCE %3 0 "
                                "ORDER BY I.VRDATE"_s.arg(customer ? u"I.ASSIGN"_s : u"''"_s, table,
                                                          negative ? u"<"_s : u">"_s),
                                {prtycode})) {
        AllocationItem i;
        i.vrname = r.text(u"VRNAME"_s);
        i.vrno = r.integer(u"VRNO"_s);
        i.vrdate = platform::dates::fromVariant(r.value(u"VRDATE"_s));
        i.vrref = r.text(u"VRREF"_s);
        i.net = r.money(u"BALANCE"_s).abs();
        i.vrtype = int(r.integer(u"VRTYPE"_s));
        i.assign = r.text(u"FOLDER"_s);
        i.yearid = r.text(u"YEARID"_s);
        items.push_back(std::move(i));
    }
    return items;
}

core::OpenItemKey keyOf(const AllocationItem &item) {
    return {item.vrno, item.vrtype, item.yearid};
}

// Every advance and bill the entry uses, read again (under its lock inside the save): refused
// when it is gone or its open balance is no longer what the window read (another clerk paid,
// allocated or deleted it meanwhile), or when a bill is given more than it has open.
void checkItemsAsRead(const platform::Db &db, const AllocationEntry &entry) {
    const bool customer = customerSide(entry.party);
    auto check = [&](const AllocationItem &item, bool advance) {
        if (item.allocate.isZero())
            return;
        core::checkVoucherAmount(item.allocate);
        // A customer's advance is a credit (below zero), its bill a debit; a supplier's the
        // other way round.
        const Money asRead = advance == customer ? -item.net : item.net;
        const std::optional<Money> balance = core::lockedOpenBalance(db, customer, keyOf(item));
        if (!balance || *balance != asRead)
            throw platform::UserError(
                u"%1 %2 was changed or deleted by another user after it was read; nothing was "
                "saved. Please read the party's items again."_s.arg(item.vrname.trimmed())
                    .arg(item.vrno));
        if (!advance && item.allocate > item.net)
            throw platform::UserError(
                core::catalogueText(1091, u"Invoice <<1>> has only <<2>> open; nothing was saved."_s,
                                    QString::number(item.vrno), item.net.toString(2)));
    };
    for (const AllocationItem &a : entry.advances)
        check(a, true);
    for (const AllocationItem &b : entry.bills)
        check(b, false);
}

core::SaveLocks locksOf(const AllocationEntry &entry) {
    core::SaveLocks locks;
    locks.parties.insert(entry.prtycode);
    auto &items = customerSide(entry.party) ? locks.receivables : locks.payables;
    for (const auto *list : {&entry.advances, &entry.bills})
        for (const AllocationItem &i : *list)
            if (!i.allocate.isZero()) {
                locks.addFolder(i.assign);
                items.insert(keyOf(i));
            }
    return locks;
}

// The save's rows and voucher, under the number drawn before it and the save's locks.
void writeAllocation(const platform::Db &db, const core::YearContext &year,
                     const AllocationEntry &entry, qint64 vrno) {
    const bool customer = customerSide(entry.party);
    const int vrtype = customer ? CustomerAllocation : SupplierAllocation;
    const qint64 control = customer ? 2 : 3;
    const qint64 group = customer ? 21 : 16;

    core::PostingSession s(db, year, {.vrdate = entry.date, .vrno = vrno, .vrtype = vrtype,
                                      .vrref = entry.ref, .tranid = 0});
    auto line = [&](int slno, const Money &debit, const Money &credit) {
        s.addLine({.naccode = control, .debit = debit, .credit = credit, .narr = {},
                   .acgrpcode = group, .crncycode = 1, .crncyamt = Money(), .slno = slno});
    };

    const AllocationItem *advance = nullptr;
    for (const AllocationItem &a : entry.advances)
        if (!a.allocate.isZero()) {
            advance = &a;
            line(0, Money(), a.allocate);
            break;
        }

    const QString items = customer ? u"TACR"_s : u"TACP"_s;
    // What is still open of the advance as each bill takes its part, and the remainder row the
    // previous bill re-issued (cleared when the next bill consumes it).
    Money open = advance ? advance->net : Money();
    std::optional<size_t> pendingRemainder;
    std::vector<core::ReceivableItem> receivables;
    std::vector<core::PayableItem> payables;
    auto item = [&](qint64 slno, const Money &amount, qint64 against, const Money &balance,
                    int avrtype, const QString &ayearid) {
        if (customer) {
            receivables.push_back({.vrdate = entry.date, .slno = slno, .vrno = vrno,
                                   .vrtype = vrtype, .prtycode = entry.prtycode, .amount = amount,
                                   .against = against, .balance = balance, .crncycode = u"0"_s,
                                   .vrref = entry.ref, .yearid = year.yearId, .avrtype = avrtype,
                                   .ayearid = ayearid, .allocation = advance->vrno,
                                   .allocationno = advance->vrtype,
                                   .allocationyear = advance->yearid});
        } else {
            payables.push_back({.vrdate = entry.date, .slno = slno, .vrno = vrno, .vrtype = vrtype,
                                .prtycode = entry.prtycode, .amount = amount, .against = against,
                                .balance = balance, .crncycode = u"0"_s, .vrref = entry.ref,
                                .yearid = year.yearId, .allocation = advance->vrno,
                                .avrtype = avrtype, .ayearid = ayearid,
                                .allocationno = advance->vrtype,
                                .allocationyear = advance->yearid});
        }
    };
    auto clearRemainder = [&](size_t index) {
        if (customer)
            receivables[index].balance = Money();
        else
            payables[index].balance = Money();
    };

    int k = 0;
    for (const AllocationItem &bill : entry.bills) {
        if (bill.allocate.isZero())
            continue;
        const Money b = bill.allocate;
        line(++k, b, Money());
        if (!advance)
            continue;
        const Money a = open;
        // A customer's credits are negative, a supplier's positive.
        auto signed_ = [customer](const Money &v) { return customer ? -v : v; };
        // Settlement of the bill.
        item(1, signed_(b), bill.vrno, Money(), bill.vrtype, bill.yearid);
        db.exec(u"UPDATE %1 SET BALANCE = BALANCE %2 ? WHERE VRNO = ? AND VRTYPE = ? AND "
                "YEARID = ? AND BALANCE <> 0"_s.arg(items, customer ? u"-"_s : u"+"_s),
                {b.toVariant(), bill.vrno, bill.vrtype, bill.yearid});
        if (customer) {
            // The invoice's documents follow its open item.
            AgeingAllocation::refreshInvoiceOfItem(db, year, keyOf(bill));
            FolderPayments::move(db, bill.assign, entry.prtycode, b);
        }
        // Reversal of the credit being consumed.
        item(2, -signed_(a), advance->vrno, Money(), advance->vrtype, advance->yearid);
        if (k == 1) {
            db.exec(u"UPDATE %1 SET BALANCE = 0 WHERE VRNO = ? AND VRTYPE = ? AND YEARID = ? AND "
                    "BALANCE %2 0"_s.arg(items, customer ? u"<"_s : u">"_s),
                    {advance->vrno, advance->vrtype, advance->yearid});
        } else if (pendingRemainder) {
            clearRemainder(*pendingRemainder);
        }
        // The rest re-issued as a new advance; only a rest still in the party's favour is
        // consumed by the next bill.
        const Money rest = signed_(a - b);
        item(3, rest, 0, rest, 0, customer ? advance->yearid : year.yearId);
        const size_t index = customer ? receivables.size() - 1 : payables.size() - 1;
        pendingRemainder = (a - b) > Money() ? std::optional<size_t>(index) : std::nullopt;
        open = a - b;
    }

    for (const core::ReceivableItem &r : receivables)
        s.addReceivableItem(r);
    for (const core::PayableItem &p : payables)
        s.addPayableItem(p);
    // Nothing allocated: the number is used up, and nothing moves the party's rows.
    if (k > 0 || advance)
        s.post();
}

} // namespace

std::vector<AllocationItem> AdvanceAllocation::advances(const platform::Db &db,
                                                        AllocationParty party, qint64 prtycode) {
    return allocationItems(db, party, prtycode, true);
}

std::vector<AllocationItem> AdvanceAllocation::bills(const platform::Db &db, AllocationParty party,
                                                     qint64 prtycode) {
    return allocationItems(db, party, prtycode, false);
}

Money AdvanceAllocation::total(const AllocationEntry &entry) {
    Money sum;
    for (const AllocationItem &a : entry.advances)
        sum += a.allocate;
    for (const AllocationItem &b : entry.bills)
        sum -= b.allocate;
    return sum;
}

std::optional<AllocationRefusal> AdvanceAllocation::check(const AllocationEntry &entry) {
    const AllocationItem *advance = nullptr;
    for (const AllocationItem &a : entry.advances) {
        if (a.allocate.isZero())
            continue;
        if (advance)
            return AllocationRefusal{u"You can settle the advances one-at-a-time."_s, {}};
        advance = &a;
    }
    if (advance && advance->net < advance->allocate)
        return AllocationRefusal{u"Can not Allocate this much Amount."_s, {}};
    if (!total(entry).isZero())
        return AllocationRefusal{u"Total allocation should be zero"_s, u"txtTotal"_s};
    if (!entry.date.isValid())
        return AllocationRefusal{u"Invalid date"_s, u"dtpDate"_s};
    return std::nullopt;
}

QString AdvanceAllocation::counterOf(AllocationParty party) {
    return customerSide(party) ? u"CUSTALLOC"_s : u"SUPPALLOC"_s;
}

qint64 AdvanceAllocation::ReadCounterValue(const platform::Db &db, const core::YearContext &year,
                                           const QString &counterName) {
    // The series holds the last number used: the next allocation takes one more.
    const qint64 stored = core::PeekNextNumber(db, year, counterName);
    return stored == 0 ? 0 : stored + 1;
}

qint64 AdvanceAllocation::save(const platform::Db &db, const core::YearContext &year,
                               const AllocationEntry &entry) {
    // Read before a number is drawn, and again under the locks inside the save.
    checkItemsAsRead(db, entry);
    // The stored value is the last number used; the draw leaves the new one stored.
    core::DrawnNumbers drawn;
    const qint64 vrno = drawn.draw(db, year, counterOf(entry.party)) + 1;

    core::DocumentSave save;
    save.drawn = drawn;
    save.locks = locksOf(entry);
    save.refuse = [&](core::DocumentWork &) { checkItemsAsRead(db, entry); };
    save.write = [&](core::DocumentWork &) { writeAllocation(db, year, entry, vrno); };
    core::saveDocument(db, year, save);
    return vrno;
}

} // namespace tarvik::accounts::cashbank
