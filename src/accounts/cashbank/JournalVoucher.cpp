/*
 * Checks, saves and recalls journal vouchers whose rows arrive as grid texts. Validation returns
 * the first refusal with the grid position to show, while the save functions check the line
 * amounts again and throw instead. New and changed journals share one save path: it names the
 * parties to lock, then hands over a callback that writes the voucher lines and, for party rows,
 * their open items. A new journal draws its number only after its checks; a changed one keeps the
 * number in the entry. Recall turns stored lines back into the same row texts and adds up their
 * totals.
 */
#include "accounts/cashbank/JournalVoucher.h"

#include "core/posting/Balances.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/VoucherAmount.h"
#include "core/session/AmountField.h"
#include "core/session/ProgramTitle.h"

#include <tuple>

namespace tarvik::accounts::cashbank {

using platform::Db;
using platform::Money;
using platform::UserError;

// Decides three things in a save: whether the row's own code is written as the party code, whether
// an open item is added, and whether the party is locked.
bool JournalRow::isParty() const {
    return kind == core::PartyLedger;
}

namespace {

bool blank(const QString &text) {
    return text.trimmed().isEmpty();
}

// A later row with the same account on the other side: the first such row, or none.
std::optional<size_t> duplicateRow(const std::vector<JournalRow> &rows) {
    // Only the rows above the first empty account code are compared.
    size_t end = 0;
    while (end < rows.size() && !rows[end].code.isEmpty())
        ++end;
    for (size_t r = 0; r < end; ++r) {
        const JournalRow &a = rows[r];
        const bool debitSide = !blank(a.debit);
        if (!debitSide && blank(a.credit))
            continue;
        // Looks downwards only, so the later row of a pair is reported. With row 1 debiting an
        // account and row 3 crediting the same one, the result is index 2, which validation shows
        // as row 3. Two rows on the same side are no duplicate.
        for (size_t l = r + 1; l < end; ++l) {
            const JournalRow &b = rows[l];
            const bool otherSide = debitSide ? !blank(b.credit) : !blank(b.debit);
            // Own code and kind must both match, so equal codes of different kinds count as
            // different accounts.
            if (otherSide && b.own.trimmed() == a.own.trimmed() &&
                b.kind.trimmed() == a.kind.trimmed())
                return l;
        }
    }
    return std::nullopt;
}

void writeJournal(core::PostingSession &s, const Db &db, const core::YearContext &year,
                  const JournalEntry &e, qint64 vrno) {
    // One currency amount is read from the entry and repeated on every line.
    const Money currency = cellAmount(e.currency);
    for (const JournalRow &r : e.rows) {
        if (!r.isLine())
            continue;
        core::VoucherLine line{.naccode = cellNumber(r.naccode),
                               .debit = lineAmount(r.debit),
                               .credit = lineAmount(r.credit),
                               .narr = r.narr.trimmed(),
                               .crncycode = 0,
                               .crncyamt = currency,
                               .taxcode = cellNumber(r.taxCode),
                               .costcentre1 = r.cost1.trimmed(),
                               .costcentre2 = r.cost2.trimmed()};
        // A blank group cell leaves the line's group code at its default instead of writing a
        // number for it.
        if (!blank(r.group))
            line.acgrpcode = cellNumber(r.group);
        if (r.isParty())
            line.prtycode = cellNumber(r.own);
        // The line goes in first because its returned number ties the open item to it.
        const int slno = s.addLine(line);
        if (r.isParty()) {
            // The party line's open item, keyed by the journal's own number like an unallocated
            // receipt, so the party's balance moves with its control account.
            auto fill = [&](auto item) {
                item.vrdate = e.date;
                item.slno = slno;
                item.vrno = vrno;
                item.vrtype = Journal;
                item.prtycode = line.prtycode;
                // Signed from the debit side: a debit of 100.00 opens an item of 100.00, a credit
                // of 40.00 one of -40.00. The balance starts equal to the amount, as nothing is
                // settled yet.
                item.amount = item.balance = line.debit - line.credit;
                item.against = vrno;
                item.crncycode = QStringLiteral("0");
                item.vrref = e.ref.trimmed();
                item.ayearid = year.yearId;
                return item;
            };
            // Receivable and payable items are different types with the same field names, so one
            // generic fill serves both.
            if (isCustomerParty(db, line.prtycode))
                s.addReceivableItem(fill(core::ReceivableItem{}));
            else
                s.addPayableItem(fill(core::PayableItem{}));
        }
    }
}

// Saves the journal numbered vrno: a new one, or in place of its stored version (`change`).
void saveJournal(const Db &db, const core::YearContext &year, const JournalEntry &e, qint64 vrno,
                 bool change, const core::DrawnNumbers &drawn = {}) {
    core::DocumentSave save = core::voucherSave(
        db, year, {.vrdate = e.date, .vrno = vrno, .vrtype = Journal, .vrref = e.ref.trimmed()},
        change);
    save.drawn = drawn;
    // The parties are named before the save starts, by the same row test that writeJournal uses to
    // write party items, so each party it touches is in the lock set.
    for (const JournalRow &r : e.rows)
        if (r.isLine() && r.isParty())
            save.locks.parties.insert(cellNumber(r.own));
    // Captures by reference, so the callback must run before this function returns; saveDocument
    // is called while the entry and number are still alive.
    save.write = [&](core::DocumentWork &w) { writeJournal(*w.session, db, year, e, vrno); };
    core::saveDocument(db, year, save);
}

} // namespace

// Adds up every row, even one without an account; validation refuses such a row separately if it
// carries an amount.
JournalTotals journalTotals(const std::vector<JournalRow> &rows) {
    JournalTotals t;
    for (const JournalRow &r : rows) {
        t.debit += lineAmount(r.debit);
        t.credit += lineAmount(r.credit);
    }
    return t;
}

// The credit that would balance the other rows; the current row is left out so its old text
// doesn't distort the result. Other rows with debits of 100.00 and credits of 30.00 give 70.00.
// When credits equal or exceed debits there is nothing to offer.
std::optional<Money> balancingCredit(const std::vector<JournalRow> &rows, size_t current) {
    Money debit, credit;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == current)
            continue;
        debit += lineAmount(rows[i].debit);
        credit += lineAmount(rows[i].credit);
    }
    if (credit < debit)
        return debit - credit;
    return std::nullopt;
}

// The order of the checks decides which message the user sees, since the first refusal ends the
// validation. Grid rows are reported counting from 1.
std::optional<Refusal> JournalValidation(const JournalEntry &entry) {
    if (blank(entry.number))
        return Refusal{QStringLiteral("Please Specify the Voucher Number"), core::familyTitle(),
                       QStringLiteral("txtRecVouNo")};
    // A debit or credit the cell cannot show (more than two decimals, no number) is named first:
    // it reads as nothing, and the checks of the totals below would blame something else.
    for (size_t i = 0; i < entry.rows.size(); ++i) {
        const JournalRow &r = entry.rows[i];
        const std::tuple<const char *, const QString *, int> sides[] = {{"Debit", &r.debit, 4},
                                                                        {"Credit", &r.credit, 5}};
        for (const auto &[name, side, col] : sides) {
            try {
                // Called for its exception only; the amount it returns is not used here.
                core::checkedAmount(core::rowField(int(i) + 1, name), *side,
                                    {.decimals = 2, .sign = core::AmountSign::Any});
            } catch (const platform::UserError &e) {
                return Refusal{e.message(), core::familyTitle(), QStringLiteral("GrdJrnl"),
                               int(i) + 1, col};
            }
        }
    }
    const JournalTotals totals = journalTotals(entry.rows);
    if (totals.debit.isZero() && totals.credit.isZero())
        return Refusal{QStringLiteral("Invalid ") + entry.caption +
                           QStringLiteral(" please check "),
                       core::programTitle()};
    if (const auto dup = duplicateRow(entry.rows))
        return Refusal{QStringLiteral("Duplicate Account Name"), core::programTitle(),
                       QStringLiteral("GrdJrnl"), int(*dup) + 1, 0};
    // Account and amount must come together: an account without an amount points to the debit
    // column, an amount without an account to the name column.
    for (size_t i = 0; i < entry.rows.size(); ++i) {
        const JournalRow &r = entry.rows[i];
        const bool zero = lineAmount(r.debit).isZero() && lineAmount(r.credit).isZero();
        if (r.isLine() && zero)
            return Refusal{QStringLiteral("Please Specify the Amount"), core::familyTitle(),
                           QStringLiteral("GrdJrnl"), int(i) + 1, 4};
        if (!r.isLine() && !zero)
            return Refusal{QStringLiteral("Please Specify the Account Name"), core::familyTitle(),
                           QStringLiteral("GrdJrnl"), int(i) + 1, 1};
    }
    // Compared as two-decimal texts, the precision the cells were held to above.
    if (totals.debit.toString(2) != totals.credit.toString(2))
        return Refusal{QStringLiteral("Debit Total And Credit Total Should be Equal"),
                       core::familyTitle()};
    return std::nullopt;
}

// A line's debit or credit: never below zero, in whole pence.
void checkLineAmounts(const JournalEntry &e) {
    for (size_t i = 0; i < e.rows.size(); ++i) {
        const JournalRow &r = e.rows[i];
        if (!r.isLine())
            continue;
        const std::pair<const char *, const QString *> sides[] = {{"Debit", &r.debit},
                                                                  {"Credit", &r.credit}};
        for (const auto &[name, side] : sides) {
            // The cell shows two places: more is refused naming it, never rounded.
            const Money amount = core::checkedAmount(
                QStringLiteral("Row %1, %2").arg(i + 1).arg(QLatin1String(name)), *side,
                {.decimals = 2, .sign = core::AmountSign::Any});
            // A line's empty side reads as zero and skips the voucher check, which is meant for
            // the side that carries the amount.
            if (!amount.isZero())
                core::checkVoucherAmount(amount, int(i) + 1);
        }
    }
}

// The texts the voucher will write, before its number is drawn.
void checkJournalTexts(const Db &db, const core::YearContext &year, const JournalEntry &e) {
    std::vector<core::VoucherLine> lines;
    for (const JournalRow &r : e.rows)
        if (r.isLine())
            lines.push_back({.narr = r.narr.trimmed(),
                             .costcentre1 = r.cost1.trimmed(),
                             .costcentre2 = r.cost2.trimmed()});
    core::checkVoucherTexts(db, year, {.vrref = e.ref.trimmed()}, lines);
}

qint64 SaveJournalTransaction(const Db &db, const core::YearContext &year,
                              const JournalEntry &entry) {
    // Both checks throw before the draw, so a refused entry uses up no journal number.
    checkLineAmounts(entry);
    checkJournalTexts(db, year, entry);
    // Drawn in its own short step before the transaction, so a long save blocks nobody's numbers.
    core::DrawnNumbers drawn;
    const qint64 number = drawn.draw(db, year, QStringLiteral("NJRNLNO"));
    // The drawn numbers travel with the save, which receives them along with the document.
    saveJournal(db, year, entry, number, false, drawn);
    return number;
}

qint64 UpdateJournalTransaction(const Db &db, const core::YearContext &year,
                                const JournalEntry &entry) {
    checkLineAmounts(entry);
    // The number comes from the entry, not from the counter, and picks the stored voucher to
    // replace.
    const qint64 vrno = cellNumber(entry.number);
    saveJournal(db, year, entry, vrno, true);
    return vrno;
}

std::optional<RecalledJournal> DisplayJournalDetails(const Db &db, const core::YearContext &year,
                                                     qint64 vrno, int vrtype, bool extCustomer) {
    const std::vector<RecalledLine> lines = recallVoucherLines(db, year, vrno, vrtype, extCustomer);
    // No stored lines means no such journal, told apart from a journal with zero totals.
    if (lines.empty())
        return std::nullopt;
    RecalledJournal j;
    for (const RecalledLine &l : lines) {
        const CashRow &c = l.row;
        // Filled by position, so this order must follow the field order of JournalRow. Both sides
        // become two-decimal texts; a side without an amount comes back as "0.00", not blank.
        j.rows.push_back({c.code, c.name, c.narr, c.taxCode, l.debit.toString(2),
                          l.credit.toString(2), c.cost1, c.cost2, c.group, c.naccode, c.own,
                          c.kind});
        j.totals.debit += l.debit;
        j.totals.credit += l.credit;
        // Number, reference and date are taken from each line in turn, so the last line's values
        // remain.
        j.vrno = l.vrno;
        j.ref = l.ref;
        j.date = l.date;
    }
    return j;
}

} // namespace tarvik::accounts::cashbank
