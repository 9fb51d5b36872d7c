/*
 * Checks, saves and recalls cash receipts and payments. A voucher is one cash line for the total,
 * set against one line for each grid row that has an account, and a party row also gets an open
 * item. A new voucher has its amounts and texts checked before a number is drawn, and is then
 * written through the shared document save; a change goes the same way under its existing number,
 * unless the receipts and payments window owns the voucher. Recall reads the lines back with one
 * joined statement and rebuilds grid rows from them, leaving out the cash line. The cell readers
 * at the top are shared by the checks and the writing, so both see the same figures.
 */
#include "accounts/cashbank/CashVoucher.h"

#include "accounts/cashbank/BankAgeingPosting.h"

#include "core/posting/Balances.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/VoucherAmount.h"
#include "core/session/AmountField.h"
#include "core/session/ProgramTitle.h"
#include "core/session/TextFormat.h"
#include "platform/Dialect.h"

namespace tarvik::accounts::cashbank {

using platform::Db;
using platform::Money;
using platform::Row;
using platform::UserError;

bool CashRow::isParty() const {
    return kind == core::PartyLedger;
}

Money cellAmount(const QString &text) {
    return core::leadingAmount(text);
}

// Goes through the text without decimals, where cellWhole divides the units instead. Text that
// does not convert to an integer gives 0.
qint64 cellNumber(const QString &text) {
    return cellAmount(text).toString(0).toLongLong();
}

// Integer division drops the fraction towards zero: 12.75 gives 12 and -12.75 gives -12.
qint64 cellWhole(const QString &text) {
    return cellAmount(text).units() / Money::Scale;
}

// Takes just the amount from the reading and drops whatever else it reports, so unreadable text
// has to be refused beforehand by core::checkedAmount. The zero test, the total and the written
// lines all use this reading, which keeps them in agreement.
Money lineAmount(const QString &text) {
    return core::readTypedAmount(text, 2).amount;
}

// Adds up all rows, even those that are not lines and will not be written. The total matches the
// written lines because ReceiptValidation refuses an amount on a row without an account, so that
// check belongs before a save.
Money cashTotal(const std::vector<CashRow> &rows) {
    Money total;
    for (const CashRow &r : rows)
        total += lineAmount(r.amount);
    return total;
}

// Returns the first refusal in a fixed order: voucher number, readable amounts, total, then
// account and amount of each row. Reading the amounts comes before the total, because the total
// would otherwise be built from text that could not be read. Row numbers in a refusal count from
// 1.
std::optional<Refusal> ReceiptValidation(const CashVoucherEntry &entry) {
    if (entry.number.trimmed().isEmpty())
        return Refusal{QStringLiteral("Please Specify the Voucher Number"), core::familyTitle(),
                       QStringLiteral("txtRecVouNo")};
    for (size_t i = 0; i < entry.rows.size(); ++i) {
        if (!entry.rows[i].isLine())
            continue;
        // The shared check throws; catching it here turns the message into a refusal that also
        // names the grid cell.
        try {
            // The sign and the pence are the save's own checks, after the total's.
            core::checkedAmount(QStringLiteral("Row %1, Amount").arg(i + 1), entry.rows[i].amount,
                                core::anyColumnAmount);
        } catch (const UserError &e) {
            return Refusal{e.message(), core::familyTitle(), QStringLiteral("GrdTrans"), int(i) + 1,
                           4};
        }
    }
    // This refuses an empty grid, and also rows that cancel out, such as 50 and -50.
    if (cashTotal(entry.rows).isZero())
        return Refusal{QStringLiteral("Invalid ") + entry.caption +
                           QStringLiteral(" please check "),
                       core::programTitle()};
    // Account and amount must come together. A row with neither is passed over, so blank rows in
    // the grid do no harm.
    for (size_t i = 0; i < entry.rows.size(); ++i) {
        const CashRow &r = entry.rows[i];
        const bool zero = r.amount.trimmed().isEmpty() || lineAmount(r.amount).isZero();
        if (!r.isLine() && !zero)
            return Refusal{QStringLiteral("Please Specify the Account Name"), core::familyTitle(),
                           QStringLiteral("GrdTrans"), int(i) + 1, 1};
        if (r.isLine() && zero)
            return Refusal{QStringLiteral("Please Specify the Amount"), core::familyTitle(),
                           QStringLiteral("GrdTrans"), int(i) + 1, 4};
    }
    return std::nullopt;
}

// Any other account kind gives an empty text, which the caller has to handle as "no right named".
QString cashSaveRight(const QString &accountKind) {
    if (accountKind == u"Customer")
        return QStringLiteral("02.07.02");
    if (accountKind == u"Supplier")
        return QStringLiteral("03.06.02");
    if (accountKind == u"Nominal")
        return QStringLiteral("04.05.02");
    return {};
}

// Either sign is enough: a line of the voucher flagged 'T' in the year's own line table, or a row
// in QEL0024, which is filtered by YEARID instead. A query that finds no row gives an invalid
// value, so isValid() here means "a row exists".
bool ownedByAllocationWindow(const Db &db, const core::YearContext &year, int vrtype, qint64 vrno) {
    const QString lines = year.table(QStringLiteral("QEL0013_"));
    return db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE VRTYPE = ? AND VRNO = ? AND "
                                    "AGEINGTRAN = 'T'")
                         .arg(lines),
                     {vrtype, vrno})
               .isValid() ||
           db.scalar(QStringLiteral("SELECT 1 FROM QEL0024 WHERE AGEBNO = ? AND AGEVRTYPE = ? AND "
                                    "YEARID = ?"),
                     {vrno, vrtype, year.yearId})
               .isValid();
}

QString allocationWindowMessage() {
    return QStringLiteral("This voucher was saved in the Receipts and Payments window. Please "
                          "change it there.");
}

// QEL0002 is asked first; CQEL0002 is tried only when the party has no row there and the table
// exists in this database. A kind of 0 means a customer.
bool isCustomerParty(const Db &db, qint64 prtycode) {
    QVariant kind = db.scalar(
        QStringLiteral("SELECT PRTYCUSTORSUPP FROM QEL0002 WHERE PRTYCODE = ?"), {prtycode});
    if (!kind.isValid() && platform::dialect::tableExists(db, QStringLiteral("CQEL0002")))
        kind = db.scalar(QStringLiteral("SELECT PRTYCUSTORSUPP FROM CQEL0002 WHERE PRTYCODE = ?"),
                         {prtycode});
    return platform::toInteger(kind) == 0;
}

namespace {

// The open item of a party row goes to the table of the mode's kind; in Nominal mode, where both
// kinds are offered, to the table of the party's own kind.
bool itemIsReceivable(const Db &db, const CashVoucherEntry &e, qint64 party) {
    // Outside Nominal mode the two voucher types fall back differently: a receipt is receivable
    // only for "Customer", while a payment is receivable for everything except "Supplier".
    if (e.accountKind == u"Nominal")
        return isCustomerParty(db, party);
    if (e.vrtype == CashReceipt)
        return e.accountKind == u"Customer";
    return e.accountKind != u"Supplier";
}

// A row's narration as stored: a payment's account line is trimmed.
QString rowNarration(const CashVoucherEntry &e, const CashRow &r) {
    // checkCashTexts and writeCash both take the narration from here, so the text that was checked
    // is the text that is stored.
    return e.vrtype == CashReceipt || r.isParty() ? r.narr : r.narr.trimmed();
}

// The cash line carries the total on one side and the rows the opposite side. A receipt with rows
// of 60 and 40 debits cash with 100 and credits 60 and 40; a payment swaps the sides.
void writeCash(core::PostingSession &s, const Db &db, const core::YearContext &year,
               const CashVoucherEntry &e, qint64 vrno) {
    const bool receipt = e.vrtype == CashReceipt;
    const Money currency = cellAmount(e.currency);
    const Money total = cashTotal(e.rows);
    core::VoucherLine cash{.naccode = CashAccount,
                           .narr = receipt ? QStringLiteral("Cash Receipt")
                                           : QStringLiteral("Cash Payment"),
                           .acgrpcode = CashAccountGroup,
                           .crncycode = 0,
                           .crncyamt = currency,
                           .slno = 1};
    (receipt ? cash.debit : cash.credit) = total;
    s.addLine(cash);
    // Counts written lines only, so skipped rows leave no gap. It starts at 1, the number the cash
    // line also carries; recallVoucherLines keeps the two apart by leaving out account 1.
    int slno = 1;
    for (const CashRow &r : e.rows) {
        if (!r.isLine())
            continue;
        const Money amount = lineAmount(r.amount);
        core::VoucherLine line{.naccode = cellNumber(r.naccode),
                               .narr = rowNarration(e, r),
                               .crncycode = 0,
                               .crncyamt = currency,
                               .taxcode = cellNumber(r.taxCode),
                               .costcentre1 = r.cost1,
                               .costcentre2 = r.cost2,
                               .slno = slno};
        // Without a group the line keeps the default of VoucherLine instead of a number read from
        // blank text.
        if (!r.group.trimmed().isEmpty())
            line.acgrpcode = cellNumber(r.group);
        (receipt ? line.credit : line.debit) = amount;
        // For a party row `naccode` holds the control account and `own` the party, the same split
        // that recallVoucherLines restores. The open item gets the line's SLNO and a signed
        // amount: a receipt of 60 is stored as -60, a payment of 60 as 60.
        if (r.isParty()) {
            const qint64 party = cellNumber(r.own);
            line.prtycode = party;
            addPartyItem(s, year,
                         {.receivable = itemIsReceivable(db, e, party),
                          .date = e.date,
                          .slno = slno,
                          .vrno = vrno,
                          .vrtype = e.vrtype,
                          .party = party,
                          .amount = receipt ? -amount : amount});
        }
        s.addLine(line);
        // Moved on only after both the item and its line have used the number; recall joins a
        // party to its line by SLNO.
        ++slno;
    }
}

// Saves the voucher numbered vrno: a new one, or in place of its stored version (`change`).
void saveCash(const Db &db, const core::YearContext &year, const CashVoucherEntry &e, qint64 vrno,
              bool change, const core::DrawnNumbers &drawn = {}) {
    core::DocumentSave save = core::voucherSave(
        db, year, {.vrdate = e.date, .vrno = vrno, .vrtype = e.vrtype, .vrref = e.ref.trimmed()},
        change);
    save.drawn = drawn;
    // The parties are gathered before the save starts, so that it knows which ones to lock before
    // writeCash adds their items.
    for (const CashRow &r : e.rows)
        if (r.isLine() && r.isParty())
            save.locks.parties.insert(cellNumber(r.own));
    // Only a change can meet a voucher of the other window; a newly drawn number has no stored
    // version to protect.
    if (change)
        save.refuse = [&](core::DocumentWork &) {
            if (ownedByAllocationWindow(db, year, e.vrtype, vrno))
                throw UserError(allocationWindowMessage());
        };
    // Both callbacks refer to this function's arguments instead of copying them, so `save` must
    // not be kept beyond this call.
    save.write = [&](core::DocumentWork &w) { writeCash(*w.session, db, year, e, vrno); };
    core::saveDocument(db, year, save);
}

// Each line's amount as typed, and the voucher's total, before a number is drawn or anything
// written.
void checkLineAmounts(const CashVoucherEntry &e) {
    // The index counts skipped rows too, so the message names the row as the grid shows it: with a
    // blank first row, the first line is reported as row 2.
    for (size_t i = 0; i < e.rows.size(); ++i) {
        if (!e.rows[i].isLine())
            continue;
        const Money amount = core::checkedAmount(QStringLiteral("Row %1, Amount").arg(i + 1),
                                                 e.rows[i].amount, core::anyColumnAmount);
        core::checkVoucherAmount(amount, int(i) + 1);
    }
    // Checked separately, since lines that pass one by one can still add up to a total that does
    // not.
    core::checkAmount(QStringLiteral("Total"), cashTotal(e.rows));
}

// The texts the voucher will write, numbered as its lines (the cash line first), before a number
// is drawn.
void checkCashTexts(const Db &db, const core::YearContext &year, const CashVoucherEntry &e) {
    std::vector<core::VoucherLine> lines(1);
    for (const CashRow &r : e.rows)
        if (r.isLine())
            lines.push_back(
                {.narr = rowNarration(e, r), .costcentre1 = r.cost1, .costcentre2 = r.cost2});
    core::checkVoucherTexts(db, year, {.vrref = e.ref.trimmed()}, lines);
}

// The entry is taken by value so that the type can be set on a private copy; whatever type the
// caller left in it has no effect. Both checks throw before the draw, so a refused voucher uses up
// no number.
qint64 saveNew(const Db &db, const core::YearContext &year, CashVoucherEntry e, int vrtype,
               const QString &counter) {
    e.vrtype = vrtype;
    checkLineAmounts(e);
    checkCashTexts(db, year, e);
    // Drawn in its own short step before the transaction, so a long save blocks nobody's numbers.
    core::DrawnNumbers drawn;
    const qint64 number = drawn.draw(db, year, counter);
    saveCash(db, year, e, number, false, drawn);
    return number;
}

} // namespace

// Receipts and payments count separately, so one of each may bear the same number; a voucher is
// identified by type and number together.
qint64 SaveReceiptTransaction(const Db &db, const core::YearContext &year,
                              const CashVoucherEntry &entry) {
    return saveNew(db, year, entry, CashReceipt, QStringLiteral("NRECTNO"));
}

qint64 SavePaymentTransaction(const Db &db, const core::YearContext &year,
                              const CashVoucherEntry &entry) {
    return saveNew(db, year, entry, CashPayment, QStringLiteral("NPYMTNO"));
}

// Unlike the two saves above, the type comes from the entry. It decides the debit and credit sides
// and which stored voucher is replaced, so anything but the two cash types is refused first.
qint64 UpdateTransaction(const Db &db, const core::YearContext &year,
                         const CashVoucherEntry &entry) {
    if (entry.vrtype != CashReceipt && entry.vrtype != CashPayment)
        throw UserError(QStringLiteral("Only a cash receipt or payment can be saved here."));
    checkLineAmounts(entry);
    const qint64 vrno = cellNumber(entry.number);
    saveCash(db, year, entry, vrno, true);
    return vrno;
}

// The party and account tables are joined with LEFT JOIN, so a line whose party or account no
// longer exists still comes back with its amounts and texts. Account 1, the cash side, is left out
// by the statement.
std::vector<RecalledLine> recallVoucherLines(const Db &db, const core::YearContext &year,
                                             qint64 vrno, int vrtype, bool extCustomer) {
    const QString lines = year.table(QStringLiteral("QEL0013_"));
    const QString partyLines = year.table(QStringLiteral("QEL0023_"));
    // The table test keeps the statement from naming CQEL0002 in a database that lacks it. When it
    // is joined, its control account is preferred over that of QEL0002, and PGROUP is the group of
    // whichever was chosen.
    const bool ext = extCustomer && platform::dialect::tableExists(db, QStringLiteral("CQEL0002"));
    // One statement for the whole voucher: each line with its party line, party and accounts.
    const QString sql =
        QStringLiteral(
            "SELECT L.VRDATE, L.SLNO, L.VRNO, L.VRREF, L.NACCODE, L.DRAMT, L.CRAMT, L.NARR, "
            "L.TAXCODE, L.COSTCENTRE1, L.COSTCENTRE2, P.PRTYCODE AS PARTY, "
            "B.PRTYUSRCODE, B.PRTYNAME, B.NACCODE AS PNACCODE, %1, "
            "A.NACCUSRCODE, A.NANAME, A.ACGRPCODE "
            "FROM %2 L "
            "LEFT JOIN %3 P ON P.VRTYPE = L.VRTYPE AND P.VRNO = L.VRNO AND P.SLNO = L.SLNO "
            "LEFT JOIN QEL0002 B ON B.PRTYCODE = P.PRTYCODE %4"
            "LEFT JOIN QEL0011 C ON C.NACCODE = %5 "
            "LEFT JOIN QEL0011 A ON A.NACCODE = L.NACCODE "
            "WHERE L.VRTYPE = ? AND L.VRNO = ? AND L.NACCODE <> 1 ORDER BY L.SLNO")
            .arg(ext ? QStringLiteral("X.PRTYUSRCODE AS XUSRCODE, X.PRTYNAME AS XNAME, X.NACCODE "
                                      "AS XNACCODE, C.ACGRPCODE AS PGROUP")
                     : QStringLiteral("C.ACGRPCODE AS PGROUP"),
                 lines, partyLines,
                 ext ? QStringLiteral("LEFT JOIN CQEL0002 X ON X.PRTYCODE = P.PRTYCODE ")
                     : QString(),
                 ext ? QStringLiteral("COALESCE(X.NACCODE, B.NACCODE)")
                     : QStringLiteral("B.NACCODE"));
    // Turns a null column into empty text, for columns a line may leave unset.
    auto optionalText = [](const Row &r, const char *column) {
        const QString name = QString::fromLatin1(column);
        return r.isNull(name) ? QString() : r.text(name);
    };
    std::vector<RecalledLine> out;
    for (const Row &l : db.rows(sql, {vrtype, vrno})) {
        RecalledLine line;
        CashRow &row = line.row;
        if (!l.isNull(QStringLiteral("PARTY"))) {
            // Must follow the same preference as the COALESCE in the statement; otherwise the row
            // would pair one table's control account with the group of the other's.
            const bool fromExt = ext && !l.isNull(QStringLiteral("XNACCODE"));
            const QString control =
                fromExt ? l.text(QStringLiteral("XNACCODE")) : l.text(QStringLiteral("PNACCODE"));
            // When the control account or its group is missing, the row keeps no account at all
            // rather than half of one; its texts and amounts are still filled in below.
            if (!control.isEmpty() && !l.isNull(QStringLiteral("PGROUP"))) {
                row.code =
                    l.text(fromExt ? QStringLiteral("XUSRCODE") : QStringLiteral("PRTYUSRCODE"));
                row.name = l.text(fromExt ? QStringLiteral("XNAME") : QStringLiteral("PRTYNAME"));
                row.group = l.text(QStringLiteral("PGROUP"));
                row.naccode = control;
                row.own = l.text(QStringLiteral("PARTY"));
                row.kind = core::PartyLedger;
            }
        } else if (!l.isNull(QStringLiteral("NANAME")) ||
                   !l.isNull(QStringLiteral("NACCUSRCODE"))) {
            row.code = l.text(QStringLiteral("NACCUSRCODE"));
            row.name = l.text(QStringLiteral("NANAME"));
            row.group = l.text(QStringLiteral("ACGRPCODE"));
            // A nominal account is its own ledger entry, so both fields hold the same number,
            // whereas a party row keeps the party in `own`.
            row.naccode = row.own = l.text(QStringLiteral("NACCODE"));
            row.kind = core::NominalLedger;
        }
        row.narr = optionalText(l, "NARR");
        row.taxCode = optionalText(l, "TAXCODE");
        row.cost1 = optionalText(l, "COSTCENTRE1");
        row.cost2 = optionalText(l, "COSTCENTRE2");
        line.debit = l.money(QStringLiteral("DRAMT"));
        line.credit = l.money(QStringLiteral("CRAMT"));
        line.ref = l.text(QStringLiteral("VRREF"));
        line.date = l.date(QStringLiteral("VRDATE"));
        line.vrno = l.integer(QStringLiteral("VRNO"));
        out.push_back(std::move(line));
    }
    return out;
}

std::optional<RecalledCashVoucher> DisplayDetails(const Db &db, const core::YearContext &year,
                                                  qint64 vrno, int vrtype, bool extCustomer) {
    const std::vector<RecalledLine> lines = recallVoucherLines(db, year, vrno, vrtype, extCustomer);
    // A voucher that has nothing but lines on account 1 also counts as not found, because recall
    // leaves those out.
    if (lines.empty())
        return std::nullopt;
    RecalledCashVoucher v;
    for (const RecalledLine &l : lines) {
        CashRow row = l.row;
        // Reads the side that writeCash gave the rows: debit for a payment, credit for a receipt.
        const Money amount = vrtype == CashPayment ? l.debit : l.credit;
        row.amount = amount.toString(2);
        // The total is added up again from the rows, since the cash line that holds it is not
        // among the recalled lines.
        v.total += amount;
        // Reference, date and number are taken from every line in turn, so the last line's values
        // remain.
        v.ref = l.ref;
        v.date = l.date;
        v.vrno = l.vrno;
        v.rows.push_back(row);
    }
    // The same test makes UpdateTransaction refuse, so a voucher shown as read-only is also one
    // that cannot be saved here.
    v.readOnly = ownedByAllocationWindow(db, year, vrtype, vrno);
    return v;
}

} // namespace tarvik::accounts::cashbank
