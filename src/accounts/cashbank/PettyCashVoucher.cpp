/*
 * Turns a petty cash voucher from grid rows into totals, VAT rows and postings, and takes it back
 * out or reads it again. Control runs from fnCalculate and CalculateVAT through
 * checkPettyCashVoucher to fnSavePettyash, which hands core::saveDocument a set of callbacks built
 * by pettyCashSave. Totals, VAT and posting all leave out a row that is not complete(), so a
 * change to that test moves all of them together. The VAT rows travel inside the voucher and are
 * posted as given, so they must be computed again after any change to the lines. Saving and
 * deleting share pettyCashSave, which also keeps the box balances in step with the accounts posted
 * to.
 */
#include "accounts/cashbank/PettyCashVoucher.h"

#include "core/posting/Balances.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/UnpostDocument.h"
#include "core/posting/VatRegister.h"
#include "core/posting/VoucherAmount.h"
#include "core/session/AmountField.h"
#include "core/session/ProgramTitle.h"
#include "platform/Rounding.h"
#include "platform/RowWriter.h"

#include <algorithm>
#include <memory>

namespace tarvik::accounts::cashbank {

using platform::Db;
using platform::Money;
using platform::Round;
using platform::UserError;

namespace {

// The stored voucher's credit and the box it was paid from.
struct StoredPettyCash {
    QString pid;
    Money total;
};

// Reads the box from the header and the total from the voucher lines. The box's cash account is
// credited in one line, so the sum of CRAMT is what left the box. Without a header there is no
// voucher, and the lines are not read at all.
std::optional<StoredPettyCash> storedVoucher(const Db &db, const core::YearContext &year,
                                             qint64 docNo) {
    const auto header = db.row(QStringLiteral("SELECT PID FROM %1 WHERE DocNo = ?")
                                   .arg(year.table(QStringLiteral("QPCAS200_"))),
                               {docNo});
    if (!header)
        return std::nullopt;
    const QVariant credit =
        db.scalar(QStringLiteral("SELECT SUM(CRAMT) FROM %1 WHERE VRTYPE = ? AND VRNO = ?")
                      .arg(year.table(QStringLiteral("QEL0013_"))),
                  {PettyCashVoucherType, docNo});
    return StoredPettyCash{header->text(QStringLiteral("PID")), Money::fromVariant(credit)};
}

// Its voucher lines and VAT lines, whose removal takes their movements off the running rows and
// so gives the box it was paid from its total back.
core::PostedDocument postingsOf(qint64 docNo) {
    return {.vrtype = PettyCashVoucherType, .vrno = docNo};
}

// The accounts a stored voucher posted to: any of them may hold a box whose copy of its
// balance must follow.
std::vector<qint64> postedAccounts(const Db &db, const core::YearContext &year, qint64 docNo) {
    // The list covers the line accounts, the VAT accounts and the box's own cash account alike,
    // because a petty cash line may itself pay into another box's account.
    return core::codeList(db,
                          QStringLiteral("SELECT DISTINCT NACCODE FROM %1 WHERE VRTYPE = ? AND "
                                         "VRNO = ?")
                              .arg(year.table(QStringLiteral("QEL0013_"))),
                          {PettyCashVoucherType, docNo});
}

void refreshBoxes(const Db &db, const core::YearContext &year, std::vector<qint64> accounts) {
    // std::unique drops only neighbouring repeats, so the sort has to come first: 9, 5, 9 becomes
    // 5, 9, 9 and then 5, 9. Each account is then refreshed once, however many versions or lines
    // named it.
    std::sort(accounts.begin(), accounts.end());
    accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
    for (qint64 account : accounts)
        refreshPettyCashBalance(db, year, account);
}

// The new version's header, lines and voucher lines, inside its save.
void writeVoucher(core::DocumentWork &w, const PettyCashVoucher &v, qint64 docNo, qint64 uid,
                  const QDate &today) {
    const Db &db = w.db;
    const core::YearContext &year = w.year;
    const Money credit = pettyCashPosted(v);
    // Closing is the opening less the credit actually posted, so the header agrees with the
    // voucher lines and not with the per-line rounding of fnCalculate. An opening of 500 and a
    // credit of 157.50 store 342.50.
    core::writeHeader(w, {{QStringLiteral("DocNo"), docNo},
                          {QStringLiteral("PID"), v.pid},
                          {QStringLiteral("PDate"), v.date},
                          {QStringLiteral("Opening"), v.opening.toVariant()},
                          {QStringLiteral("Closing"), (v.opening - credit).toVariant()},
                          {QStringLiteral("PLimit"), v.limit.toVariant()},
                          {QStringLiteral("UID"), uid},
                          {QStringLiteral("LUPDATE"), today}});
    core::PostingSession &s = *w.session;
    const QString lineTable = year.table(QStringLiteral("QPCAS201_"));
    int slno = 0;
    for (const PettyCashLine &l : v.lines) {
        // Skipped before slno moves on, so the stored lines are numbered without gaps: when grid
        // rows 1 and 3 are complete, they become SLNO 1 and 2.
        if (!l.complete())
            continue;
        ++slno;
        const Money net = lineAmount(l.net);
        const qint64 account = cellNumber(l.naccode);
        const qint64 taxno = cellNumber(l.tax);
        platform::insertRow(db, lineTable,
                            {{QStringLiteral("DocNo"), docNo},
                             {QStringLiteral("SLNO"), slno},
                             {QStringLiteral("NACCODE"), account},
                             {QStringLiteral("Narr"), l.narr},
                             {QStringLiteral("Net"), net.toVariant()},
                             {QStringLiteral("TAXNO"), taxno},
                             {QStringLiteral("TaxRate"), cellAmount(l.rate).toVariant()},
                             {QStringLiteral("Gross"), pettyCashGross(net, l.rate).toVariant()}});
        // The debit is the Net and not the Gross; the VAT follows in lines of its own below.
        // Debiting the gross here would count the VAT twice.
        core::VoucherLine line{.naccode = account,
                               .debit = net,
                               .narr = l.narr.trimmed(),
                               .crncycode = 1,
                               .slno = slno};
        // An empty group cell leaves the account group at VoucherLine's default instead of
        // overwriting it with a number read from blank text.
        if (!l.group.trimmed().isEmpty())
            line.acgrpcode = cellNumber(l.group);
        s.addLine(line);
        // The register row holds this line's own tax to four places, so 1.09 at 5 percent goes in
        // as 0.0545, while the posted VAT is rounded to the cent once per tax code. The tax is
        // worked out from the rate in the line's cell.
        if (taxno > 1)
            s.addTaxEntry({.tdate = v.date,
                           .vrtype = PettyCashVoucherType,
                           .vrno = QString::number(docNo),
                           .slno = slno,
                           .naccode1 = 0,
                           .naccode2 = account,
                           .partycode = 0,
                           .amount = net,
                           .tax = platform::percentOf(net, cellAmount(l.rate), Round::FourPlaces),
                           .taxtype = taxno});
    }
    // VAT lines carry the numbering on from the last complete line: after three lines the first
    // VAT line gets SLNO 4. Unlike those lines they have no row in QPCAS201_, so a recall does not
    // bring them back as grid rows.
    for (const PettyCashVat &vat : v.vat)
        s.addLine({.naccode = vat.naccode, .debit = vat.debit, .crncycode = 1, .slno = ++slno});
    // This amount was summed by pettyCashPosted over the same complete lines and VAT rows debited
    // above. Any new debit added to this function must be added there too, or the voucher no
    // longer balances.
    s.addLine({.naccode = v.boxAccount, .credit = credit, .crncycode = 1, .slno = 2});
}

// The save or delete of voucher `docNo`: its header and lines, the voucher taken back, and the
// boxes of every account the stored and the new version posted to brought up to date last.
core::DocumentSave pettyCashSave(const core::YearContext &year, qint64 docNo, bool change,
                                 const QDate &date) {
    // The stored version's accounts, read before it is taken back.
    const auto touched = std::make_shared<std::vector<qint64>>();
    // The callbacks run after this function has returned, so they hold the shared list and the
    // number by value; a reference to a local would dangle by then. Both callbacks must share one
    // list, because takeBack fills what afterPost reads.
    core::DocumentSave s;
    s.document = {year.table(QStringLiteral("QPCAS200_")),
                  {{QStringLiteral("DocNo"), docNo}},
                  {year.table(QStringLiteral("QPCAS201_"))}};
    // True for a recalled voucher and for a delete, false for a newly drawn number.
    s.change = change;
    s.voucher = core::VoucherHeader{.vrdate = date,
                                    .vrno = docNo,
                                    .vrtype = PettyCashVoucherType,
                                    .vrref = QString(),
                                    .tranid = 0};
    // The header row is not needed: type and number alone identify the voucher and VAT lines to
    // remove.
    s.posted = [docNo](const platform::Row &) {
        return std::optional<core::PostedDocument>(postingsOf(docNo));
    };
    // Once the stored lines are gone, their accounts can no longer be looked up, so they are noted
    // here.
    s.takeBack = [docNo, touched](core::DocumentWork &w) {
        *touched = postedAccounts(w.db, w.year, docNo);
    };
    s.afterPost = [docNo, touched](core::DocumentWork &w) {
        std::vector<qint64> accounts = *touched;
        const std::vector<qint64> posted = postedAccounts(w.db, w.year, docNo);
        // Both versions count. If a voucher is recalled and paid from another box, the old box's
        // account appears only in the stored version and the new one only in the fresh lines;
        // leaving out either would leave that box with an outdated balance. For a new voucher the
        // first list is empty.
        accounts.insert(accounts.end(), posted.begin(), posted.end());
        refreshBoxes(w.db, w.year, std::move(accounts));
    };
    return s;
}

} // namespace

// Code and name are tested untrimmed, so a cell holding only blanks counts as filled. A negative
// Net also counts, as only zero is ruled out.
bool PettyCashLine::complete() const {
    return !code.isEmpty() && !name.isEmpty() && !lineAmount(net).isZero();
}

// Looks at the account number alone, whatever the Net. The check uses this wider test to find rows
// where an account was picked but no amount typed, which complete() would pass over silently.
bool PettyCashLine::hasAccount() const {
    return cellNumber(naccode) != 0;
}

// For 1.09 at 5 percent this takes 105 percent of 1.09, which is 1.1445, and gives 1.14.
Money pettyCashGross(Money net, const QString &rate) {
    // Net x (100 + rate) / 100 rounded once: the gross as the line shows it.
    return platform::percentOf(net, Money::fromWhole(100) + cellAmount(rate), Round::Cent);
}

// Changes the caller's lines: Gross is rewritten on complete lines, while an incomplete line keeps
// whatever text its Gross cell had.
PettyCashTotals fnCalculate(std::vector<PettyCashLine> &lines, Money opening) {
    PettyCashTotals t;
    for (PettyCashLine &l : lines) {
        if (!l.complete())
            continue;
        const Money net = lineAmount(l.net);
        const Money gross = pettyCashGross(net, l.rate);
        l.gross = gross.toString(2);
        t.net += net;
        // Taken as the difference of the rounded gross and the net, so net and tax add up to the
        // total exactly: 1.14 less 1.09 gives 0.05.
        t.tax += gross - net;
        t.total += gross;
    }
    t.closing = opening - t.total;
    return t;
}

// Goes through the codes table and gathers the lines for each code, so the result has at most one
// row per table row. A line whose code is not in the table adds no VAT row.
std::vector<PettyCashVat> CalculateVAT(const Db &db, const std::vector<PettyCashLine> &lines) {
    std::vector<PettyCashVat> out;
    for (const platform::Row &code :
         db.rows(QStringLiteral("SELECT TAXNO, TAXRATE, TAXACCCODE_PUR, TAXACNAME_PUR FROM "
                                "QEL0012 ORDER BY TAXNO"))) {
        const qint64 taxno = code.integer(QStringLiteral("TAXNO"));
        Money sum;
        // The test for an empty cell keeps a line without a tax code from being counted under a
        // code whose number equals what blank text reads as.
        for (const PettyCashLine &l : lines)
            if (l.complete() && cellNumber(l.tax) == taxno && !l.tax.trimmed().isEmpty())
                sum += lineAmount(l.net);
        // The rate comes from the codes table, not from the line's rate cell that fnCalculate
        // uses.
        const Money rate = code.money(QStringLiteral("TAXRATE"));
        // Nets that cancel out, such as 50 and -50 on one code, leave no VAT row.
        if (sum.isZero() || rate <= Money())
            continue;
        // Rounded once on the sum: two lines of 1.09 at 5 percent make 2.18 and a VAT of 0.109,
        // posted as 0.11, where rounding each line would give 0.05 twice.
        out.push_back({code.integer(QStringLiteral("TAXACCCODE_PUR")),
                       code.text(QStringLiteral("TAXACNAME_PUR")),
                       platform::percentOf(sum, rate, Round::Cent), taxno});
    }
    return out;
}

// Nets of 100 and 50 with one VAT row of 7.50 give 157.50. The VAT rows are taken as they stand in
// the voucher.
Money pettyCashPosted(const PettyCashVoucher &v) {
    Money sum;
    for (const PettyCashLine &l : v.lines)
        if (l.complete())
            sum += lineAmount(l.net);
    for (const PettyCashVat &vat : v.vat)
        sum += vat.debit;
    return sum;
}

// Works on the totals handed in, which must come from fnCalculate on these same lines and opening.
std::optional<Refusal> checkPettyCashVoucher(const PettyCashVoucher &v,
                                             const PettyCashTotals &totals) {
    if (v.pid.trimmed().isEmpty())
        return Refusal{QStringLiteral("Please Specify the Petty Cash"), core::familyTitle(),
                       QStringLiteral("txtPID")};
    // Spending the box down to exactly zero is allowed: with an opening of 100 a total of 100
    // passes and 100.01 is refused.
    if (totals.closing < Money())
        return Refusal{QStringLiteral("There is no cash balance"), core::familyTitle()};
    bool anyAccount = false;
    for (size_t i = 0; i < v.lines.size(); ++i) {
        const PettyCashLine &l = v.lines[i];
        if (!l.hasAccount())
            continue;
        anyAccount = true;
        const Money net = lineAmount(l.net);
        if (net.isZero())
            return Refusal{QStringLiteral("Please Specify the Amount"), core::programTitle(),
                           QStringLiteral("GrdTrans"), int(i) + 1, 3};
        // The limit applies to the gross of each single row, not to the voucher, and a limit of
        // zero means none. With a limit of 50, a Net of 48 at 5 percent is 50.40 and refused,
        // while two untaxed rows of 40 pass.
        if (!v.limit.isZero() && pettyCashGross(net, l.rate) > v.limit)
            return Refusal{QStringLiteral("Limit reached!"), core::programTitle(),
                           QStringLiteral("GrdTrans"), int(i) + 1, 3};
    }
    if (!anyAccount)
        return Refusal{QStringLiteral("Please Specify the Account"), core::familyTitle()};
    return std::nullopt;
}

qint64 fnSavePettyash(const Db &db, const core::YearContext &year, const PettyCashVoucher &v,
                      qint64 uid, const QDate &today) {
    // Without a cash account the credit would have nowhere to go, so this stops before a number is
    // drawn.
    if (v.boxAccount <= 0)
        throw UserError(QStringLiteral("The petty cash box has no cash account; nothing was "
                                       "saved."));
    // Every typed net, so text that is no amount is named instead of leaving its line out.
    for (size_t i = 0; i < v.lines.size(); ++i) {
        const Money net = core::checkedAmount(QStringLiteral("Row %1, Net").arg(i + 1),
                                              v.lines[i].net, core::anyColumnAmount);
        // Only lines that will be posted must also meet the voucher's own amount rule; the check
        // above covers incomplete ones too.
        if (v.lines[i].complete())
            core::checkVoucherAmount(net, int(i) + 1);
    }
    // The narrations the voucher will write, before its number is drawn.
    std::vector<core::VoucherLine> lines;
    for (size_t i = 0; i < v.lines.size(); ++i) {
        const PettyCashLine &l = v.lines[i];
        if (!l.complete())
            continue;
        // The line table stores the narration as typed, so its length is checked untrimmed; the
        // voucher line gets the trimmed text, which is what checkVoucherTexts sees.
        platform::checkTextLengths(
            db, year.table(QStringLiteral("QPCAS201_")), {{QStringLiteral("Narr"), l.narr}},
            [i](const QString &) { return QStringLiteral("Row %1, Narration").arg(i + 1); });
        lines.push_back({.narr = l.narr.trimmed()});
    }
    core::checkVoucherTexts(db, year, {}, lines);
    qint64 docNo = 0;
    core::DrawnNumbers drawn;
    // A recalled voucher keeps its number, so the save replaces its rows under the same key.
    if (v.recalled) {
        docNo = cellNumber(v.docNo);
    } else {
        // Drawn in its own short step before the transaction, so a long save blocks nobody.
        docNo = drawn.draw(db, year, QStringLiteral("PETTYPAYVRNO"));
    }
    core::DocumentSave save = pettyCashSave(year, docNo, v.recalled, v.date);
    save.drawn = drawn;
    // Capturing by reference is sound here because saveDocument runs the callback before this
    // function returns.
    save.write = [&](core::DocumentWork &w) { writeVoucher(w, v, docNo, uid, today); };
    try {
        // A voucher that was recalled but has since been deleted surfaces as DocumentGoneError and
        // is turned into the message the user sees.
        core::saveDocument(db, year, save);
    } catch (const core::DocumentGoneError &) {
        throw UserError(QStringLiteral("Transaction not Found!"));
    }
    return docNo;
}

// No write callback is set, so the stored version is taken back and nothing replaces it. The empty
// date is passed because no new voucher lines are dated.
bool deletePettyCashVoucher(const Db &db, const core::YearContext &year, qint64 docNo) {
    return core::deleteDocument(db, year, pettyCashSave(year, docNo, true, {}));
}

std::optional<RecalledPettyCash> recallPettyCashVoucher(const Db &db, const core::YearContext &year,
                                                        qint64 docNo) {
    // Box name and cash account are the box's current ones, while opening and limit are those
    // stored with the voucher. The inner joins mean that a voucher whose box or box account is
    // gone is not recalled.
    const auto h =
        db.row(QStringLiteral("SELECT H.DocNo, H.PID, H.PDate, H.Opening, H.PLimit, P.Pettycash, "
                              "P.NACCODE FROM %1 H INNER JOIN QPCAS100 P ON P.PID = H.PID "
                              "INNER JOIN QEL0011 A ON A.NACCODE = P.NACCODE WHERE H.DocNo = ?")
                   .arg(year.table(QStringLiteral("QPCAS200_"))),
               {docNo});
    if (!h)
        return std::nullopt;
    RecalledPettyCash r;
    r.docNo = h->integer(QStringLiteral("DocNo"));
    r.pid = h->text(QStringLiteral("PID"));
    r.boxName = h->text(QStringLiteral("Pettycash"));
    r.boxAccount = h->integer(QStringLiteral("NACCODE"));
    r.date = h->date(QStringLiteral("PDate"));
    r.opening = h->money(QStringLiteral("Opening"));
    r.limit = h->money(QStringLiteral("PLimit"));
    // The header was found just above, so the result is used without a test.
    r.total = storedVoucher(db, year, docNo)->total;
    // Gross is left empty for fnCalculate to fill, and the VAT rows are not part of the result:
    // the caller gets them from CalculateVAT. The values follow the member order of PettyCashLine,
    // so a reordered struct would mix up the cells.
    for (const platform::Row &l :
         db.rows(QStringLiteral("SELECT L.NACCODE, L.Narr, L.Net, L.TAXNO, L.TaxRate, "
                                "A.NACCUSRCODE, A.NANAME, A.ACGRPCODE FROM %1 L INNER JOIN "
                                "QEL0011 A ON A.NACCODE = L.NACCODE WHERE L.DocNo = ? "
                                "ORDER BY L.SLNO")
                     .arg(year.table(QStringLiteral("QPCAS201_"))),
                 {docNo}))
        r.lines.push_back(
            {l.text(QStringLiteral("NACCUSRCODE")), l.text(QStringLiteral("NANAME")),
             l.text(QStringLiteral("Narr")), l.money(QStringLiteral("Net")).toString(2),
             l.text(QStringLiteral("TAXNO")), QString(), l.text(QStringLiteral("ACGRPCODE")),
             l.money(QStringLiteral("TaxRate")).toString(2), l.text(QStringLiteral("NACCODE"))});
    return r;
}

} // namespace tarvik::accounts::cashbank
