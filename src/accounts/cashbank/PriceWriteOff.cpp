/*
 * Lists open receivable items by party and balance range, builds the same kind of selection as
 * formula text, and writes a single item off. The caller passes one entry from items() to
 * writeOff, which relies on the balance in that entry still being the stored one and checks it
 * twice. A write-off posts two opposite voucher lines, adds a receivable item that refers back to
 * the original, and takes the balance off the original, all inside one core::saveDocument call.
 */
#include "accounts/cashbank/PriceWriteOff.h"

#include "accounts/cashbank/AgeingAllocation.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/session/TextFormat.h"
#include "platform/Errors.h"

namespace tarvik::accounts::cashbank {

using platform::Money;
using platform::Row;
using namespace Qt::Literals::StringLiterals;

namespace {

// The query and the formula text both read codes through here, so the same typed text selects the
// same parties in each.
qint64 writeOffCode(const QString &text) {
    return qint64(core::leadingNumber(text));
}

// A number as a formula reads it: no padding, no trailing zeros.
QString formulaNumber(const Money &amount) {
    QString t = amount.toString(4);
    // Stops at the decimal point, so zeros of the whole part survive: 12.5000 becomes 12.5, and
    // 100.0000 becomes "100." and then, with the point removed below, 100.
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t == u"-0"_s ? u"0"_s : t;
}

// A range with one end missing counts as no range at all.
bool bothFilled(const QString &a, const QString &b) {
    return !a.trimmed().isEmpty() && !b.trimmed().isEmpty();
}

} // namespace

// Pads the whole part to at least two digits: 5.5 gives 05.50, -3 gives -03.00 and 123.4 gives
// 123.40. The sign is put on after the padding so that the zero does not land before it, and it is
// taken from the rounded value, so -0.004 shows as 00.00.
QString twoDigitAmount(const Money &amount) {
    const Money shown = amount.rounded(2);
    const QString digits = shown.abs().toString(2);
    const QString padded = digits.indexOf(u'.') < 2 ? u"0"_s + digits : digits;
    return shown < Money() ? u"-"_s + padded : padded;
}

QString PriceWriteOff::simulationCriteria(const WriteOffRange &range) {
    QString criteria;
    // The names decide whether the party range applies, but the codes are what goes into the text.
    if (bothFilled(range.nameFrom, range.nameTo))
        criteria = u"{TACR.PRTYCODE} in "_s + QString::number(writeOffCode(range.codeFrom)) +
                   u" to "_s + QString::number(writeOffCode(range.codeTo));
    // With codes 5 to 9 and amounts 10 to 250.50 the result reads "{TACR.PRTYCODE} in 5 to 9 And
    // {TACR.BALANCE} in  10 to 250.5". With neither range filled it stays empty.
    if (bothFilled(range.amountFrom, range.amountTo))
        criteria += (criteria.isEmpty() ? u" {TACR.BALANCE} in  "_s : u" And {TACR.BALANCE} in  "_s) +
                    formulaNumber(core::leadingAmount(range.amountFrom)) + u" to "_s +
                    formulaNumber(core::leadingAmount(range.amountTo));
    return criteria;
}

// The criteria follow directly after an AND, so the caller must pass a text that is not empty.
QString PriceWriteOff::simulationFormula(const QString &criteria) {
    return u"{TACR.BALANCE} <>0 AND {TACR.AGAINST} <>0 AND "_s + criteria;
}

std::vector<WriteOffItem> PriceWriteOff::items(const platform::Db &db, const WriteOffRange &range) {
    std::vector<WriteOffItem> items;
    // Unlike simulationCriteria, both ranges are applied here whether filled or not. BETWEEN
    // includes both ends and finds nothing when the first is larger than the second; credit
    // balances are negative, so -100 to 0 lists those down to -100.
    for (const Row &r : db.rows(u"SELECT VRNO, VRTYPE, YEARID, PRTYCODE, AGAINST, BALANCE FROM "
                                "TACR WHERE PRTYCODE BETWEEN ? AND ? AND BALANCE BETWEEN ? AND ? "
                                "AND BALANCE <> 0 AND AGAINST <> 0"_s,
                                {writeOffCode(range.codeFrom), writeOffCode(range.codeTo),
                                 core::leadingAmount(range.amountFrom).toVariant(),
                                 core::leadingAmount(range.amountTo).toVariant()}))
        items.push_back({.vrno = r.integer(u"VRNO"_s),
                         .vrtype = int(r.integer(u"VRTYPE"_s)),
                         .yearid = r.text(u"YEARID"_s),
                         .prtycode = r.integer(u"PRTYCODE"_s),
                         .against = r.integer(u"AGAINST"_s),
                         .balance = r.money(u"BALANCE"_s)});
    return items;
}

namespace {

// The item as the list read it, read again (under its lock inside the save): a balance another
// user moved meanwhile is not written off blind.
void checkItemAsRead(const platform::Db &db, const WriteOffItem &item) {
    // No balance means the item is gone or no longer open; any difference from the listed one is
    // refused as well, since the postings are built from the listed amount.
    const auto balance = core::lockedOpenBalance(db, true, {item.vrno, item.vrtype, item.yearid});
    if (!balance || *balance != item.balance)
        throw platform::UserError(
            u"Item %1 was changed or deleted by another user after it was listed; nothing was "
            "written off. Please list the items again."_s.arg(item.vrno));
}

} // namespace

qint64 PriceWriteOff::writeOff(const platform::Db &db, const core::YearContext &year,
                               const WriteOffItem &item, qint64 account, const QDate &date) {
    if (!db.scalar(u"SELECT NACCODE FROM QEL0011 WHERE NACCODE = ?"_s, {account}).isValid())
        throw platform::UserError(u"The GL account of the write-off does not exist."_s);
    // Checked before the number is drawn, so an item that is already outdated uses up none.
    checkItemAsRead(db, item);
    core::DrawnNumbers drawn;
    const qint64 vrno = drawn.draw(db, year, u"PRDVRNO"_s);

    const Money b = item.balance;
    // The sign decides the sides of both lines below. A balance of 80 debits the chosen account
    // and credits the party's line with 80; a balance of -30 credits the account and debits the
    // party with 30, as -b turns it positive.
    const bool debitBalance = b > Money();
    const QString narr = debitBalance ? QString() : u"Write Off"_s;
    core::DocumentSave save = core::voucherSave(
        db, year, {.vrdate = date, .vrno = vrno, .vrtype = WriteOffVoucher, .tranid = 0}, false);
    save.drawn = drawn;
    // The party and the original item are named as locks because the write callback changes both.
    save.locks.parties.insert(item.prtycode);
    save.locks.receivables.insert({item.vrno, item.vrtype, item.yearid});
    // Repeated inside the save because the balance can move between the first check and the moment
    // the locks are held.
    save.refuse = [&](core::DocumentWork &) { checkItemAsRead(db, item); };
    save.write = [&](core::DocumentWork &w) {
        core::PostingSession &s = *w.session;
        // A debit balance goes to the chosen account's debit, a credit balance to its credit.
        s.addLine({.naccode = account,
                   .debit = debitBalance ? b : Money(),
                   .credit = debitBalance ? Money() : -b,
                   .narr = narr,
                   .crncycode = 1,
                   .slno = 1});
        // Mirror image of the line above with the same amount, so the voucher balances; this one
        // carries the party.
        s.addLine({.naccode = 2,
                   .prtycode = item.prtycode,
                   .debit = debitBalance ? Money() : -b,
                   .credit = debitBalance ? b : Money(),
                   .narr = narr,
                   .acgrpcode = 21,
                   .crncycode = 1,
                   .slno = 1});
        // Records the opposite amount, -80 for a balance of 80, against the original item's type
        // and year. Its own balance is zero, so items() will not offer it for write-off.
        s.addReceivableItem({.vrdate = date,
                             .slno = 1,
                             .vrno = vrno,
                             .vrtype = WriteOffVoucher,
                             .prtycode = item.prtycode,
                             .amount = -b,
                             .against = item.against,
                             .balance = Money(),
                             .crncycode = u"0"_s,
                             .yearid = year.yearId,
                             .avrtype = item.vrtype,
                             .ayearid = item.yearid});
        // The balance was just confirmed to equal b, so this brings it to zero.
        db.exec(
            u"UPDATE TACR SET BALANCE = BALANCE - ? WHERE VRNO = ? AND VRTYPE = ? AND YEARID = ? "
            "AND BALANCE <> 0"_s,
            {b.toVariant(), item.vrno, item.vrtype, item.yearid});
        // Comes after the update so that the refresh works from the reduced balance.
        AgeingAllocation::refreshInvoiceOfItem(db, year, {item.vrno, item.vrtype, item.yearid});
    };
    core::saveDocument(db, year, save);
    return vrno;
}

} // namespace tarvik::accounts::cashbank
