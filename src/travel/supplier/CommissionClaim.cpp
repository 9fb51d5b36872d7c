/*
 * Holds, reconciles and deletes commission claims, each a header row in QTRCOM100 plus the
 * QTRCOM200 lines that carry its document number. Listing and loading fill the window; Hold, Save
 * and Delete take its input back, test it and hand a DocumentSave with callbacks to the document
 * lifecycle, which runs them under the header's lock. Holding assigns lines and stores the header,
 * while Save also writes price-difference invoice lines, a voucher and the customer's receivable
 * item. A refusal found inside the lifecycle travels as a ClaimRefused exception and is returned
 * as an outcome. The header's stamp ties a window to the state it loaded, and storing the claim
 * moves it on.
 */
#include "travel/supplier/CommissionClaim.h"

#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/session/AmountField.h"
#include "core/session/ProgramTitle.h"
#include "platform/Dates.h"
#include "platform/Log.h"
#include "platform/Rounding.h"
#include "platform/RowWriter.h"
#include "travel/supplier/BspBill.h"
#include "travel/supplier/HeldStamp.h"
#include "travel/supplier/SliceStatements.h"

#include <QLoggingCategory>
#include <map>
#include <tuple>

TARVIK_LOG_CATEGORY(logCommissionClaim, "tarvik.supplier")

namespace tarvik::travel::supplier {

using platform::Db;
using platform::Money;
using platform::Row;

namespace {

const QString claimTitle = QStringLiteral("Morvane");
const QString claimInvalidDate = QStringLiteral("Invalid Date.           ");
// Shared by the claim's voucher, its tax entry and its receivable item. The deletion looks for
// payments by the same type, so rows already stored depend on this value.
constexpr int ClaimVoucherType = 64;
// The nominal account debited with the claim's total; the tax entry names it as its first account.
constexpr qint64 Debtors = 2;

// The trailing 0 is the document number: a refusal names no claim, even when a loaded one was
// refused.
ClaimOutcome refuseClaim(std::vector<ClaimMessage> messages, const QString &focus) {
    return {false, std::move(messages), focus, 0};
}

// A refusal found inside a save or deletion: nothing of it stays.
struct ClaimRefused {
    // Thrown from a refuse callback and caught in storeClaim or the two delete functions, which
    // return it unchanged.
    ClaimOutcome outcome;
};

ClaimMessage claimProgramMessage(const QString &text) {
    return {text, core::programTitle()};
}

QVariant claimDateValue(const QDate &d) {
    return platform::dates::toVariant(d);
}

// The prefixes are the aliases of claimLineSource, and claimLineFrom reads the columns by name, so
// the three change together.
const QString claimLineColumns = QStringLiteral(
    "c.SELC, c.FOLDERNO, c.FIDATE, c.PASSNAME, c.DESCRIPTION, c.INVOICENO, c.PMCODE, "
    "p.PMNAME, c.COMMPER, c.COMMAMT, c.COMMREC, c.BRID, c.PCID, c.ITEMNO");
// Left joins keep a register line whose product or folder has no row of its own.
const QString claimLineSource =
    QStringLiteral("FROM QTRCOM200 c LEFT JOIN QEL0004 p ON c.PMCODE = p.PMCODE LEFT JOIN "
                   "FolderMaster f ON c.FOLDERNO = f.FOLDERNO");

CommissionLine claimLineFrom(const Row &r) {
    CommissionLine l;
    l.mark = r.text(QStringLiteral("SELC"));
    l.folder = r.text(QStringLiteral("FOLDERNO"));
    l.date = r.date(QStringLiteral("FIDATE"));
    l.passenger = r.text(QStringLiteral("PASSNAME"));
    l.description = r.text(QStringLiteral("DESCRIPTION"));
    l.invoiceNo = r.integer(QStringLiteral("INVOICENO"));
    l.product = r.integer(QStringLiteral("PMCODE"));
    l.productName = r.text(QStringLiteral("PMNAME"));
    l.commPer = r.money(QStringLiteral("COMMPER"));
    l.commAmt = r.money(QStringLiteral("COMMAMT"));
    l.receivable = r.money(QStringLiteral("COMMREC"));
    l.branch = r.text(QStringLiteral("BRID"));
    l.profitCentre = r.text(QStringLiteral("PCID"));
    l.itemNo = r.integer(QStringLiteral("ITEMNO"));
    return l;
}

// The period and product conditions of a listing, with their values appended to `params`.
QString selectionCondition(const ClaimSelection &s, QVariantList &params) {
    // Text and values are added in step, so `params` must already hold the values of every
    // placeholder before this condition. Products 10 to 20 give a BETWEEN, 10 with no upper end
    // gives an equality, and without a lower product there is no product condition, whatever the
    // upper one says.
    QString sql = QStringLiteral("c.FIDATE BETWEEN ? AND ?");
    params << claimDateValue(s.from) << claimDateValue(s.to);
    if (s.productFrom > 0 && s.productTo > 0) {
        sql += QStringLiteral(" AND c.PMCODE BETWEEN ? AND ?");
        params << s.productFrom << s.productTo;
    } else if (s.productFrom > 0) {
        sql += QStringLiteral(" AND c.PMCODE = ?");
        params << s.productFrom;
    }
    return sql;
}

// A register line as a claim's statements find it: its folder and item in the year.
struct LineMark {
    QString folder;
    qint64 itemNo = 0;
    // The mark to store: the line's own on a Hold, "R" on a Save. Where lines are only released,
    // it and the receivable stay empty because the release statement does not use them.
    QString selc;
    Money receivable;
};

// The year is not compared here; the outer WHERE already limits the update to one year.
const QString sameClaimLine =
    QStringLiteral("m.FOLDERNO = QTRCOM200.FOLDERNO AND m.ITEMNO = QTRCOM200.ITEMNO");

// Puts lines on the claim `docNo` with their marks and receivables (Status too when given); only
// lines on no claim or already on this one.
void assignLines(const Db &db, const QString &yearId, const std::vector<LineMark> &marks,
                 qint64 docNo, const QString &status) {
    // A Hold passes no status and leaves the column as it is; a Save passes "IR".
    const QString statusSet = status.isEmpty() ? QString() : QStringLiteral(", Status = ?");
    // The new mark and receivable are fetched by a subquery for each register row, so a folder and
    // item pair may occur only once in the list; twice in one slice would give the subquery two
    // rows.
    const QString sql =
        QStringLiteral("WITH m (FOLDERNO, ITEMNO, SELC, COMMREC) AS (VALUES %1) UPDATE "
                       "QTRCOM200 SET DOCNO = ?, SELC = (SELECT m.SELC FROM m WHERE ") +
        sameClaimLine + QStringLiteral("), COMMREC = (SELECT m.COMMREC FROM m WHERE ") +
        sameClaimLine + QStringLiteral(")") + statusSet +
        QStringLiteral(" WHERE (FOLDERNO, ITEMNO) IN (SELECT FOLDERNO, ITEMNO FROM m) AND YEARID "
                       "= ? AND DOCNO IN (0, ?)");
    // Bound in the order the text has them after the VALUES list: the claim number to set, the
    // status if there is one, the year, and the claim number again for the DOCNO test.
    QVariantList tail{docNo};
    if (!status.isEmpty())
        tail << status;
    tail << yearId << docNo;
    inSlices(
        db, marks, sql, QStringLiteral("(?, CAST(? AS BIGINT), ?, CAST(? AS NUMERIC(19,4)))"),
        [](const LineMark &m, QVariantList &p) {
            p << m.folder << m.itemNo << m.selc << m.receivable.toVariant();
        },
        tail);
}

// Gives lines of the claim back to the open register at their expected commission; with
// `alsoOpen` the listed open lines take back their expected commission too.
void releaseClaimLines(const Db &db, const QString &yearId, const std::vector<LineMark> &lines,
                       qint64 docNo, bool alsoOpen) {
    // The DOCNO test reads IN (0, ?) with `alsoOpen` and IN (?) without. Save uses the wide form,
    // so an unticked line goes back to its expected commission whether or not it was on the claim:
    // a receivable typed as 45.00 against a commission of 50.00 becomes 50.00 again. Deleting a
    // held claim uses the narrow form and leaves open lines alone.
    const QString sql =
        QStringLiteral("WITH m (FOLDERNO, ITEMNO) AS (VALUES %1) UPDATE QTRCOM200 SET DOCNO = 0, "
                       "SELC = '', COMMREC = COMMAMT, Status = 'GR' WHERE (FOLDERNO, ITEMNO) IN "
                       "(SELECT FOLDERNO, ITEMNO FROM m) AND YEARID = ? AND DOCNO IN (%2?)")
            .arg(QStringLiteral("%1"), alsoOpen ? QStringLiteral("0, ") : QString());
    inSlices(db, lines, sql, QStringLiteral("(?, CAST(? AS BIGINT))"),
             [](const LineMark &m, QVariantList &p) { p << m.folder << m.itemNo; },
             {yearId, docNo});
}

// Works by claim number instead of a list, so it also frees lines of the claim that the window
// does not show.
void releaseClaim(const Db &db, const QString &yearId, qint64 docNo) {
    db.exec(QStringLiteral("UPDATE QTRCOM200 SET DOCNO = 0, SELC = '', COMMREC = COMMAMT, Status = "
                           "'GR' WHERE YEARID = ? AND DOCNO = ?"),
            {yearId, docNo});
}

// Whether the window shows a stored claim: the one it loaded.
bool storedClaim(const CommissionClaimInput &in) {
    return in.claimLoaded && in.docNo > 0;
}

// The stamp a store of the claim leaves on its header.
qint64 nextStamp(const CommissionClaimInput &in) {
    // A new claim starts at 1, and one loaded with stamp 4 is stored with 5. Counting from the
    // window's stamp is enough, because refuseStaleClaim lets the store go on only while the
    // header still carries that stamp. Hold and Save return the same value, so it can serve as the
    // window's next stamp.
    return storedClaim(in) ? in.stamp + 1 : 1;
}

// The header as Hold and Save both write it; they differ in the SELC they pass. Tax and total come
// from `amounts`, calculated afresh, not from figures shown in the window.
platform::RowValues claimHeader(const core::YearContext &year, qint64 docNo, qint64 invNo,
                                const CommissionClaimInput &in, const ClaimAmounts &amounts,
                                const QString &selc, qint64 uid) {
    const auto date = [](const QString &text) {
        return claimDateValue(platform::dates::parseDisplay(text));
    };
    // Save has already refused a balance other than zero. A held claim keeps its open difference
    // for the next load.
    const bool reconciled = selc == QLatin1String("R");
    return {{"DOCNO", docNo},
            {"INVNO", invNo},
            {"INVDATE", date(in.claimDate)},
            {"DATEFROM", date(in.dateFrom)},
            {"DATETO", date(in.dateTo)},
            {"PMCODEFROM", in.productFrom},
            {"PMCODETO", in.productTo},
            {"NetAmt", in.net.toVariant()},
            {"TaxNo", in.taxNo},
            {"TaxPer", in.taxPer.toVariant()},
            {"TaxAmt", amounts.tax.toVariant()},
            {"Total", amounts.total.toVariant()},
            {"CUSTPRTYCODE", in.customer},
            {"REPBAL", in.reportBalance.toVariant()},
            {"ASSIGNED", in.assigned.toVariant()},
            {"BALANCE", (reconciled ? Money() : in.balance).toVariant()},
            {"SELC", selc},
            {"STAMP", nextStamp(in)},
            {"UID", uid},
            {"LUPDATE", claimDateValue(QDate::currentDate())},
            {"YEARID", year.yearId}};
}

// The lifecycle of a claim: its header row, its customer and own item locked, and the voucher of
// a stored claim that was reconciled taken back.
core::DocumentSave claimSave(const core::YearContext &year, qint64 docNo, bool stored) {
    // The header is found by year and document number. The invoice number is no key here, since a
    // loaded claim may be stored under a different one.
    core::DocumentSave s;
    s.document = {QStringLiteral("QTRCOM100"), {{"YEARID", year.yearId}, {"DOCNO", docNo}}, {}};
    s.change = stored;
    // The locks follow the stored header, whose customer may differ from the one now in the
    // window; Save adds the new one itself. A claim held without a customer locks no party. Year
    // and number are captured by value because the callback runs after this function has returned.
    s.storedLocks = [year, docNo](const Row &h) {
        core::SaveLocks locks;
        if (const qint64 customer = h.integer(QStringLiteral("CUSTPRTYCODE")); customer > 0)
            locks.parties.insert(customer);
        locks.receivables.insert({docNo, ClaimVoucherType, year.yearId});
        return locks;
    };
    // SELC decides: a held claim has posted nothing, so there is no voucher to name.
    s.posted = [docNo](const Row &h) -> std::optional<core::PostedDocument> {
        if (h.text(QStringLiteral("SELC")).trimmed() != QLatin1String("R"))
            return std::nullopt;
        return core::PostedDocument{.vrtype = ClaimVoucherType, .vrno = docNo};
    };
    return s;
}

// "Claim 501 was reconciled by another user after it was loaded; nothing was deleted."
ClaimOutcome staleClaim(const CommissionClaimInput &in, StaleHeld why, const char *nothing) {
    // The text names the claim by the invoice number in the window, not by its document number,
    // with 0 if that cannot be read.
    return refuseClaim(
        {claimProgramMessage(staleHeldText(QStringLiteral("Claim"),
                                           billNumber(in.invNo).value_or(0), why, nothing))},
        QStringLiteral("TxtINVNO"));
}

// Under the header's lock, a stored claim must still be the held claim of the window's stamp.
void refuseStaleClaim(core::DocumentSave &save, const CommissionClaimInput &in,
                      const char *nothing) {
    if (!storedClaim(in))
        return;
    // The input is captured by reference, so it must outlive the save; the callers keep it for the
    // whole call. Throwing leaves the lifecycle before the write callback has stored anything.
    save.refuse = [&in, nothing](core::DocumentWork &w) {
        if (const auto why = staleHeld(w.stored, in.stamp))
            throw ClaimRefused{staleClaim(in, *why, nothing)};
    };
}

// The invoice number, and whether another claim holds it: the first refusal of Hold and Save.
std::optional<ClaimOutcome> checkNumber(const Db &db, const core::YearContext &year,
                                        const CommissionClaimInput &in) {
    const auto number = billNumber(in.invNo);
    if (!number)
        return refuseClaim({claimProgramMessage(QStringLiteral("Please enter the Invoice no!"))},
                           QStringLiteral("TxtINVNO"));
    // A loaded claim may keep its own number; never one another claim holds, of any year.
    const qint64 self = storedClaim(in) ? in.docNo : 0;
    // The search covers all years, and the year and document number together leave out the claim
    // itself. A new claim passes 0, having no row of its own to leave out.
    if (db.row(QStringLiteral("SELECT 1 FROM QTRCOM100 WHERE INVNO = ? AND NOT (YEARID = ? AND "
                              "DOCNO = ?)"),
               {*number, year.yearId, self}))
        return refuseClaim({{QStringLiteral("Invoice no is Already Exists!"), claimTitle}},
                           QStringLiteral("TxtINVNO"));
    return std::nullopt;
}

// A new claim's document number, drawn only once every test has passed.
qint64 claimDocNo(const Db &db, const core::YearContext &year, const CommissionClaimInput &in,
                  core::DrawnNumbers &drawn) {
    // A loaded claim keeps its number, so `drawn` stays empty and there is nothing to give back if
    // the store is refused.
    if (storedClaim(in))
        return in.docNo;
    return drawn.draw(db, year, QStringLiteral("TRCOMMVRNO"));
}

// The account credited with the expected commission. A missing settings row gives 0, which both
// Save and the deletion of a reconciled claim refuse.
qint64 grniAccount(const Db &db) {
    const auto f = db.row(QStringLiteral("SELECT GrniNACCODE FROM File"));
    return f ? f->integer(QStringLiteral("GrniNACCODE")) : 0;
}

using ClaimDifferenceKey = std::tuple<QString, qint64, qint64>; // folder, product, item

// The first invoice line of each differing line's folder, product and item: the values its
// price-difference line copies.
std::map<ClaimDifferenceKey, Row>
claimDifferenceSources(const Db &db, const std::vector<const CommissionLine *> &lines) {
    std::map<ClaimDifferenceKey, Row> sources;
    readInSlices(
        db, lines,
        QStringLiteral("WITH k (FOLDERNO, PMCODE, ITEMNO) AS (VALUES %1) SELECT FOLDERNO, "
                       "INVOICENO, INVDATE, PRTYCODE, PMCODE, ITEMNO, TYPEOFINV, MODE, STATUS, "
                       "PONO, YEARID, BOOKEDBY, BRID, CCNO FROM InvoiceDetails WHERE (FOLDERNO, "
                       "PMCODE, ITEMNO) IN (SELECT FOLDERNO, PMCODE, ITEMNO FROM k) ORDER BY "
                       "FOLDERNO, PMCODE, ITEMNO, INVOICENO"),
        QStringLiteral("(?, CAST(? AS BIGINT), CAST(? AS BIGINT))"),
        [](const CommissionLine *l, QVariantList &p) {
            // The folder is trimmed here and again in the lookup of writeClaimDifferences; the two
            // must stay alike for the keys to meet.
            p << l->folder.trimmed() << l->product << l->itemNo;
        },
        [&](const Row &r) {
            // Rows come by invoice number within a key and try_emplace keeps the first, so with
            // invoices 310 and 325 for one item the values of 310 are copied.
            sources.try_emplace(ClaimDifferenceKey{r.text(QStringLiteral("FOLDERNO")),
                                                   r.integer(QStringLiteral("PMCODE")),
                                                   r.integer(QStringLiteral("ITEMNO"))},
                                r);
        });
    return sources;
}

void writeClaimDifferences(const Db &db, const std::vector<const CommissionLine *> &lines,
                           qint64 docNo) {
    // The rows built below point at the Row objects inside this map, so it has to live until
    // writePriceDifferenceLines has returned.
    const auto sources = claimDifferenceSources(db, lines);
    std::vector<PriceDifferenceLine> rows;
    for (const CommissionLine *l : lines) {
        const auto it = sources.find({l->folder.trimmed(), l->product, l->itemNo});
        // Without an invoice line there are no values to copy, so the line is logged and passed
        // over. Its difference is still posted on the voucher, because Save builds those lines
        // separately.
        if (it == sources.end()) {
            qCInfo(logCommissionClaim).noquote()
                << QStringLiteral("Commission claim %1: folder %2 has no invoice line of product "
                                  "%3, item %4; no price-difference line")
                       .arg(docNo)
                       .arg(l->folder.trimmed())
                       .arg(l->product)
                       .arg(l->itemNo);
            continue;
        }
        // Item number 0 is what the deletion later searches for, together with the text. The
        // amount is what was received beyond the expected commission: 45.00 against 50.00 gives
        // -5.00.
        rows.push_back({&it->second, 0, claimDifferenceText(l->description, docNo), Money(),
                        l->receivable - l->commAmt});
    }
    writePriceDifferenceLines(db, rows);
}

// The commission account of each product (0 when the product or its account is missing).
std::map<qint64, qint64> commissionAccounts(const Db &db,
                                            const std::vector<const CommissionLine *> &lines) {
    // Each product is entered with 0 first, so the lookup with at() in Save finds an entry even if
    // the query returns no row for it. The map also reduces repeated products to one before they
    // are queried.
    std::map<qint64, qint64> accounts;
    for (const CommissionLine *l : lines)
        accounts.emplace(l->product, 0);
    std::vector<qint64> products;
    for (const auto &[product, account] : accounts)
        products.push_back(product);
    readInSlices(
        db, products, QStringLiteral("SELECT PMCODE, PMCOMMAC FROM QEL0004 WHERE PMCODE IN (%1)"),
        QStringLiteral("?"), [](qint64 product, QVariantList &p) { p << product; },
        [&](const Row &r) {
            accounts[r.integer(QStringLiteral("PMCODE"))] = r.integer(QStringLiteral("PMCOMMAC"));
        });
    return accounts;
}

// Deletes the held claim or only takes lines off it, depending on how many of the listed lines are
// marked. With five listed and five marked the claim goes; with two marked, those two are released
// and the claim stays held with the rest.
ClaimOutcome deleteHeldClaim(const Db &db, const core::YearContext &year, qint64 docNo,
                             const CommissionClaimInput &in) {
    std::vector<LineMark> marked;
    int listed = 0;
    for (const CommissionLine &l : in.lines) {
        if (!l.folder.trimmed().isEmpty())
            ++listed;
        if (l.marked())
            marked.push_back({l.folder.trimmed(), l.itemNo, {}, {}});
    }
    core::DocumentSave save = claimSave(year, docNo, true);
    refuseStaleClaim(save, in, "deleted");
    const auto release = [&](core::DocumentWork &) {
        releaseClaimLines(db, year.yearId, marked, docNo, false);
    };
    // Built ahead because two paths end in it: deleteDocument returning false and a
    // DocumentGoneError.
    const ClaimOutcome gone = staleClaim(in, StaleHeld::Deleted, "deleted");
    try {
        // An empty grid counts as fully marked, 0 of 0, so the whole claim is deleted.
        if (listed == int(marked.size())) {
            // The marked lines go first, then whatever still carries the claim's number, such as
            // lines the window did not list.
            save.takeBack = [&](core::DocumentWork &w) {
                release(w);
                releaseClaim(db, year.yearId, docNo);
            };
            if (!core::deleteDocument(db, year, save))
                return gone;
        } else {
            // Only the marked lines leave; the claim stays held, its stamp moved on when it
            // changed.
            save.write = [&](core::DocumentWork &w) {
                // With nothing marked the header is not touched and the old stamp is returned
                // below. Otherwise both the header and the returned outcome move from, say, 4 to
                // 5, so the window can go on with the remaining lines.
                if (marked.empty())
                    return;
                release(w);
                core::writeHeader(w, {{"STAMP", in.stamp + 1}});
            };
            core::saveDocument(db, year, save);
        }
    } catch (const ClaimRefused &refused) {
        return refused.outcome;
    } catch (const core::DocumentGoneError &) {
        return gone;
    }
    return {true, {}, {}, docNo, marked.empty() ? in.stamp : in.stamp + 1};
}

// Undoes a reconciliation as a whole; the marks in the window play no part. The callbacks refuse
// while payments exist, remove the price-difference lines and free the register lines, while the
// voucher is named to the lifecycle by claimSave.
ClaimOutcome deleteReconciledClaim(const Db &db, const core::YearContext &year,
                                   const CommissionClaimInput &in) {
    const qint64 docNo = in.docNo;
    core::DocumentSave removal = claimSave(year, docNo, true);
    removal.refuse = [&](core::DocumentWork &) {
        // The claim's own receivable item is stored with both its number and its AGAINST set to
        // the claim, so the NOT leaves it out. Another row against the claim counts as a payment.
        if (db.row(QStringLiteral("SELECT 1 FROM TACR WHERE AGAINST = ? AND AVRTYPE = ? AND "
                                  "AYEARID = ? AND NOT (VRNO = ? AND VRTYPE = ?)"),
                   {docNo, ClaimVoucherType, year.yearId, docNo, ClaimVoucherType}))
            throw ClaimRefused{refuseClaim(
                {claimProgramMessage(QStringLiteral("Payment already received. Delete the receipt "
                                                    "first"))},
                {})};
        if (grniAccount(db) == 0)
            throw ClaimRefused{
                refuseClaim({claimProgramMessage(QStringLiteral("GRNI A/c not set"))}, {})};
    };
    // The price-difference lines, found from the claim's own differing lines: a line of one of
    // their folders whose text is one of their tags (the tag ends with this claim's number).
    const QString differing = QStringLiteral(
        "FROM QTRCOM200 c WHERE c.YEARID = ? AND c.DOCNO = ? AND c.COMMREC <> c.COMMAMT");
    // Names the folders that lose invoice lines, so that the lifecycle can move their summaries,
    // as save.writes does when the lines are written.
    removal.storedWrites = [&](const Row &) {
        core::WrittenRows written;
        for (const Row &r : db.rows(QStringLiteral("SELECT DISTINCT c.FOLDERNO %1").arg(differing),
                                    {year.yearId, docNo}))
            written.addFolder(r.text(QStringLiteral("FOLDERNO")));
        return written;
    };
    removal.takeBack = [&](core::DocumentWork &) {
        // This must come before releaseClaim, which resets DOCNO and COMMREC: afterwards no line
        // would count as differing and the invoice lines would stay behind. Both %1 take the same
        // condition, so year and number are bound twice, around the number that ends the tag.
        db.exec(QStringLiteral("DELETE FROM InvoiceDetails WHERE ITEMNO = 0 AND FOLDERNO IN "
                               "(SELECT c.FOLDERNO %1) AND DESCRIPTION IN (SELECT 'Price "
                               "difference: Passenger ' || TRIM(COALESCE(c.DESCRIPTION, '')) || "
                               "' TCPR' || ? %1)")
                    .arg(differing),
                {year.yearId, docNo, QString::number(docNo), year.yearId, docNo});
        releaseClaim(db, year.yearId, docNo);
    };
    try {
        if (!core::deleteDocument(db, year, removal))
            return staleClaim(in, StaleHeld::Deleted, "deleted");
    } catch (const ClaimRefused &refused) {
        return refused.outcome;
    }
    return {true, {}, {}, docNo};
}

} // namespace

ReconcileLayout commissionLayout() {
    ReconcileLayout l;
    l.cardFormat = QStringLiteral(
        "^Select|<Folder           |<Date                  |<Passenger    |<Description     "
        "|<Invoice No   |<Product        |>Comm %   |>Comm Amt   |>Receivable   |||||");
    l.cardColumns = ClaimCol::Count;
    // A claim has no ticket column; commission and receivable take the places of PO and payable in
    // the shared layout.
    l.ticketColumn = -1;
    l.poColumn = ClaimCol::CommAmt;
    l.payableColumn = ClaimCol::Receivable;
    l.initialRows = 23;
    l.typedLines = false;
    return l;
}

// The tax is rounded to the cent before it is added: 33.33 at 20 percent gives 6.67 and a total of
// 40.00. A negative net gives a negative tax, which Save posts on the other side.
ClaimAmounts claimAmounts(const Money &net, const Money &rate) {
    const Money tax = platform::percentOf(net, rate, platform::Round::Cent);
    return {tax, (net + tax).rounded(2)};
}

// Both marks count, so held and reconciled lines add up the same way. Save takes the commission
// sum from here for the GRNI credit.
ClaimSums claimSums(const std::vector<CommissionLine> &lines) {
    ClaimSums s;
    for (const CommissionLine &l : lines) {
        const QString m = l.mark.trimmed();
        if (m == QLatin1String("H") || m == QLatin1String("R")) {
            s.commAmt += l.commAmt;
            s.receivable += l.receivable;
        }
    }
    return s;
}

// For description ABC and claim 501 this gives "Price difference: Passenger ABC TCPR501".
// deleteReconciledClaim builds the same text in SQL to find the lines again, so the wording and
// the trimming must match there, and in rows already stored.
QString claimDifferenceText(const QString &description, qint64 docNo) {
    return QStringLiteral("Price difference: Passenger ") + description.trimmed() +
           QStringLiteral(" TCPR") + QString::number(docNo);
}

std::vector<CommissionLine> listCommissionLines(const Db &db, const QString &yearId,
                                                const ClaimSelection &selection, qint64 docNo) {
    QVariantList params{yearId};
    // Lines of folders with status 4 are left out. The NULL test is needed because a comparison
    // with NULL is not true, which would also drop lines without a folder row.
    QString where = QStringLiteral("c.YEARID = ? AND (f.STATUS <> 4 OR f.STATUS IS NULL) AND ");
    if (docNo > 0) {
        // A held claim lists its own lines, whatever their date, and the open lines.
        where +=
            QStringLiteral("COALESCE(c.SELC, '') <> 'R' AND (c.DOCNO = ? OR (c.DOCNO = 0 AND ");
        params << docNo;
        where += selectionCondition(selection, params) + QStringLiteral("))");
    } else {
        where += QStringLiteral("c.DOCNO = 0 AND ") + selectionCondition(selection, params);
    }
    std::vector<CommissionLine> out;
    db.forEach(QStringLiteral("SELECT %1 %2 WHERE %3 ORDER BY c.FIDATE, c.FOLDERNO, c.ITEMNO")
                   .arg(claimLineColumns, claimLineSource, where),
               params, [&](const Row &r) {
                   CommissionLine l = claimLineFrom(r);
                   if (docNo == 0)
                       l.mark.clear(); // a new selection lists no marks
                   out.push_back(std::move(l));
                   return true;
               });
    return out;
}

std::optional<StoredClaim> loadCommissionClaim(const Db &db, const core::YearContext &year,
                                               qint64 invNo) {
    // The lookup stays within the year. The joins only add the names of the two products, and as
    // left joins they still return a claim stored without a product range.
    const auto h = db.row(
        QStringLiteral("SELECT h.*, a.PMNAME AS PMNAMEFROM, b.PMNAME AS PMNAMETO FROM QTRCOM100 h "
                       "LEFT JOIN QEL0004 a ON h.PMCODEFROM = a.PMCODE LEFT JOIN QEL0004 b ON "
                       "h.PMCODETO = b.PMCODE WHERE h.YEARID = ? AND h.INVNO = ?"),
        {year.yearId, invNo});
    if (!h)
        return std::nullopt;
    StoredClaim c;
    c.docNo = h->integer(QStringLiteral("DOCNO"));
    c.invNo = invNo;
    c.invDate = h->date(QStringLiteral("INVDATE"));
    c.dateFrom = h->date(QStringLiteral("DATEFROM"));
    c.dateTo = h->date(QStringLiteral("DATETO"));
    c.productFrom = h->integer(QStringLiteral("PMCODEFROM"));
    c.productTo = h->integer(QStringLiteral("PMCODETO"));
    c.productFromName = h->text(QStringLiteral("PMNAMEFROM"));
    c.productToName = h->text(QStringLiteral("PMNAMETO"));
    c.net = h->money(QStringLiteral("NetAmt"));
    c.taxNo = h->integer(QStringLiteral("TaxNo"));
    c.taxPer = h->money(QStringLiteral("TaxPer"));
    c.taxAmt = h->money(QStringLiteral("TaxAmt"));
    c.total = h->money(QStringLiteral("Total"));
    c.customer = h->integer(QStringLiteral("CUSTPRTYCODE"));
    c.reportBalance = h->money(QStringLiteral("REPBAL"));
    c.assigned = h->money(QStringLiteral("ASSIGNED"));
    c.balance = h->money(QStringLiteral("BALANCE"));
    c.selc = h->text(QStringLiteral("SELC"));
    c.stamp = h->integer(QStringLiteral("STAMP"));
    // A header without a usable period falls back to the ends of the financial year, so the open
    // lines can still be selected.
    if (!c.dateFrom.isValid())
        c.dateFrom = year.start;
    if (!c.dateTo.isValid())
        c.dateTo = year.end;
    // A reconciled claim needs its own query, because listCommissionLines drops lines marked "R"
    // and would add open ones.
    if (c.reconciled()) {
        db.forEach(QStringLiteral("SELECT %1 %2 WHERE c.YEARID = ? AND c.DOCNO = ? ORDER BY "
                                  "c.FIDATE, c.FOLDERNO, c.ITEMNO")
                       .arg(claimLineColumns, claimLineSource),
                   {year.yearId, c.docNo}, [&](const Row &r) {
                       c.lines.push_back(claimLineFrom(r));
                       return true;
                   });
    } else {
        c.lines = listCommissionLines(db, year.yearId,
                                      {c.dateFrom, c.dateTo, c.productFrom, c.productTo}, c.docNo);
    }
    return c;
}

namespace {

// The claim's amounts, before a number is drawn: each within what the books keep exactly (a
// refunded line's commission and a net claimed back carry their sign).
void checkClaimAmounts(const CommissionClaimInput &in) {
    // Unmarked lines are tested as well, since Hold stores their receivables too. Messages count
    // lines from 1.
    for (std::size_t i = 0; i < in.lines.size(); ++i) {
        const CommissionLine &l = in.lines[i];
        const QString row = QStringLiteral("Line %1, ").arg(i + 1);
        core::checkAmount(row + QStringLiteral("Commission"), l.commAmt, core::anyColumnAmount);
        core::checkAmount(row + QStringLiteral("Receivable"), l.receivable, core::anyColumnAmount);
    }
    core::checkAmount(QStringLiteral("Net"), in.net, core::anyColumnAmount);
    core::checkAmount(QStringLiteral("Report balance"), in.reportBalance, core::anyColumnAmount);
    core::checkAmount(QStringLiteral("Assigned"), in.assigned, core::anyColumnAmount);
    core::checkAmount(QStringLiteral("Balance"), in.balance, core::anyColumnAmount);
}

// The texts a reconciled claim writes held to their columns before its number is drawn: each
// differing line's price-difference text (it ends with the claim's number: the loaded claim's, or
// the one the series gives next) and the voucher's branch and profit centres.
void checkClaimTexts(const Db &db, const core::YearContext &year, const CommissionClaimInput &in) {
    // The number is part of the text being measured: claim 1000 needs one character more than 999.
    // A new claim therefore peeks at the series, and the number itself is drawn later in
    // claimDocNo.
    const qint64 docNo = in.claimLoaded && in.docNo > 0
                             ? in.docNo
                             : core::PeekNextNumber(db, year, QStringLiteral("TRCOMMVRNO"));
    std::vector<core::VoucherLine> lines;
    for (std::size_t i = 0; i < in.lines.size(); ++i) {
        const CommissionLine &l = in.lines[i];
        // The same choice as `differences` in Save: a line received at its expected commission
        // writes no text of its own, so there is nothing to measure.
        if (!l.marked() || l.receivable == l.commAmt)
            continue;
        platform::checkTextLengths(
            db, QStringLiteral("InvoiceDetails"),
            {{"DESCRIPTION", claimDifferenceText(l.description, docNo)}}, [i](const QString &) {
                return QStringLiteral("Line %1, Price difference").arg(i + 1);
            });
        lines.push_back({.pcid = l.profitCentre.trimmed()});
    }
    // The voucher takes branch and profit centre from the first line, as Save does; with no lines
    // both are empty.
    const CommissionLine *first = in.lines.empty() ? nullptr : &in.lines.front();
    core::checkVoucherTexts(db, year,
                            {.brid = first ? first->branch.trimmed() : QString(),
                             .pcid = first ? first->profitCentre.trimmed() : QString()},
                            lines);
}

// Holds or reconciles the claim: a stored one only while it is still the held claim the window
// loaded.
std::optional<ClaimOutcome> storeClaim(const Db &db, const core::YearContext &year,
                                       const core::DocumentSave &save,
                                       const CommissionClaimInput &in) {
    // The two expected exceptions become outcomes, and others pass on to the caller. No value
    // means the claim was stored.
    try {
        core::saveDocument(db, year, save);
    } catch (const ClaimRefused &refused) {
        return refused.outcome;
    } catch (const core::DocumentGoneError &) {
        return staleClaim(in, StaleHeld::Deleted, "saved");
    }
    return std::nullopt;
}

} // namespace

namespace CommissionClaim {

// Stores work in progress: besides the amounts it asks only for a usable invoice number, so dates,
// customer and difference may still be open.
ClaimOutcome Hold(const Db &db, const core::YearContext &year, const CommissionClaimInput &in,
                  qint64 uid) {
    checkClaimAmounts(in);
    // A reconciled claim is not stored again; the empty outcome carries no message.
    if (in.statusTag == QLatin1String("R"))
        return {};
    if (auto refusal = checkNumber(db, year, in))
        return *refusal;
    // checkNumber has already refused a number that cannot be read, so there is a value here.
    const qint64 invNo = *billNumber(in.invNo);
    const ClaimAmounts amounts = claimAmounts(in.net, in.taxPer);
    // Every line with a folder goes on the claim, marked or not, and keeps its receivable as
    // typed; blank grid rows are skipped.
    std::vector<LineMark> marks;
    for (const CommissionLine &l : in.lines)
        if (!l.folder.trimmed().isEmpty())
            marks.push_back({l.folder.trimmed(), l.itemNo, l.mark.trimmed(), l.receivable});
    core::DrawnNumbers drawn;
    const qint64 docNo = claimDocNo(db, year, in, drawn);

    core::DocumentSave save = claimSave(year, docNo, storedClaim(in));
    save.drawn = drawn;
    refuseStaleClaim(save, in, "saved");
    save.write = [&](core::DocumentWork &w) {
        assignLines(db, year.yearId, marks, docNo, {});
        core::writeHeader(w,
                          claimHeader(year, docNo, invNo, in, amounts, QStringLiteral("H"), uid));
    };
    if (auto refusal = storeClaim(db, year, save, in))
        return *refusal;
    return {true,
            {claimProgramMessage(QStringLiteral("Holded Successfully"))},
            {},
            docNo,
            nextStamp(in)};
}

// Returns the first refusal, so the order of the tests decides which message is shown. The
// document number is drawn after them all, just before the save is put together.
ClaimOutcome Save(const Db &db, const core::YearContext &year, const CommissionClaimInput &in,
                  qint64 uid) {
    checkClaimAmounts(in);
    if (in.statusTag == QLatin1String("R"))
        return {};
    // checkNumber repeats this test further down. Asking here first reports a missing number
    // before a wrong balance, while the search for a duplicate waits until balance and customer
    // are in order.
    if (!billNumber(in.invNo))
        return refuseClaim({claimProgramMessage(QStringLiteral("Please enter the Invoice no!"))},
                           QStringLiteral("TxtINVNO"));
    if (in.reportBalance != in.net)
        return refuseClaim(
            {claimProgramMessage(QStringLiteral("Report balance should be equal to net amount!"))},
            QStringLiteral("TxtREPBAL"));
    if (in.customerName.trimmed().isEmpty() || in.customer <= 0)
        return refuseClaim({claimProgramMessage(QStringLiteral("Please select the customer !"))},
                           QStringLiteral("txtCUSTPRTYUCODE"));
    if (auto refusal = checkNumber(db, year, in))
        return *refusal;
    const QDate claimDate = platform::dates::parseDisplay(in.claimDate);
    if (!claimDate.isValid())
        return refuseClaim({claimProgramMessage(claimInvalidDate)}, QStringLiteral("txtIDATE"));
    if (claimDate < year.start || claimDate > year.end)
        return refuseClaim(
            {claimProgramMessage(QStringLiteral("Date should be within the Financial Year."))},
            QStringLiteral("txtIDATE"));
    if (!in.balance.isZero())
        return refuseClaim(
            {claimProgramMessage(QStringLiteral("There is some difference in Reconcilation!"))},
            {});
    const qint64 taxAccount = [&] {
        const auto t =
            db.row(QStringLiteral("SELECT TAXACCCODE FROM QEL0012 WHERE TAXNO = ?"), {in.taxNo});
        return t ? t->integer(QStringLiteral("TAXACCCODE")) : 0;
    }();
    // A settings row without the account, or no settings row at all: the credit has nowhere to go.
    const qint64 grni = grniAccount(db);
    if (grni == 0)
        return refuseClaim({claimProgramMessage(QStringLiteral("GRNI A/c not set"))}, {});
    const qint64 invNo = *billNumber(in.invNo);
    const ClaimAmounts amounts = claimAmounts(in.net, in.taxPer);
    const ClaimSums sums = claimSums(in.lines);

    // Marked lines are stored as reconciled, and unmarked ones with a folder are released. Blank
    // rows and lines with some other mark are in neither list and stay as they are. `differences`
    // is the part of the marked lines whose receivable is not the expected commission.
    std::vector<LineMark> marks, unmarked;
    std::vector<const CommissionLine *> differences;
    for (const CommissionLine &l : in.lines) {
        if (l.marked()) {
            marks.push_back({l.folder.trimmed(), l.itemNo, QStringLiteral("R"), l.receivable});
            if (l.receivable != l.commAmt)
                differences.push_back(&l);
        } else if (l.mark.trimmed().isEmpty() && !l.folder.trimmed().isEmpty()) {
            unmarked.push_back({l.folder.trimmed(), l.itemNo, {}, {}});
        }
    }
    const std::map<qint64, qint64> commission = commissionAccounts(db, differences);
    const CommissionLine *first = in.lines.empty() ? nullptr : &in.lines.front();
    checkClaimTexts(db, year, in);
    core::DrawnNumbers drawn;
    const qint64 docNo = claimDocNo(db, year, in, drawn);

    core::DocumentSave save = claimSave(year, docNo, storedClaim(in));
    save.drawn = drawn;
    refuseStaleClaim(save, in, "saved");
    save.locks.parties.insert(in.customer);
    for (const CommissionLine *l : differences)
        save.writes.addFolder(l->folder); // its price-difference lines
    // The voucher takes the claim's document number, which is how claimSave names it when the
    // claim is deleted.
    save.voucher = core::VoucherHeader{.vrdate = claimDate,
                                       .vrno = docNo,
                                       .vrtype = ClaimVoucherType,
                                       .tranid = 0,
                                       .brid = first ? first->branch.trimmed() : QString(),
                                       .pcid = first ? first->profitCentre.trimmed() : QString()};
    save.write = [&](core::DocumentWork &w) {
        assignLines(db, year.yearId, marks, docNo, QStringLiteral("IR"));
        releaseClaimLines(db, year.yearId, unmarked, docNo, true);
        writeClaimDifferences(db, differences, docNo);
        core::writeHeader(w,
                          claimHeader(year, docNo, invNo, in, amounts, QStringLiteral("R"), uid));

        core::PostingSession &voucher = *w.session;
        // Lines are numbered as they are added: 1 the debtors, 2 GRNI, then the differences, then
        // the tax. The receivable item uses 1, the number of the debtors line.
        int slno = 1;
        // A positive amount is a debit, a negative one a credit. With commission 100.00,
        // receivable and net 95.00 and tax 19.00, the debtors get 114.00 debit, GRNI 100.00
        // credit, the difference 5.00 debit and the tax 19.00 credit, which comes to zero. This
        // holds only when the net equals the receivables of the marked lines.
        core::VoucherLine debtors = core::sidedLine(Debtors, amounts.total, slno++);
        debtors.prtycode = in.customer;
        voucher.addLine(debtors);
        voucher.addLine(core::sidedLine(grni, -sums.commAmt, slno++));
        for (const CommissionLine *l : differences) {
            // Less received than expected debits the product's commission account; 55.00 received
            // against 50.00 gives -5.00, a credit.
            core::VoucherLine line =
                core::sidedLine(commission.at(l->product), l->commAmt - l->receivable, slno++);
            line.pcid = l->profitCentre.trimmed();
            voucher.addLine(line);
        }
        // A claim over refund lines has a negative tax: it posts on the debit side, and its
        // register row keeps the sign, so it lowers the output VAT.
        if (!amounts.tax.isZero()) {
            // The voucher line and the tax entry share one line number, so it is moved on only at
            // its second use.
            voucher.addLine(core::sidedLine(taxAccount, -amounts.tax, slno));
            voucher.addTaxEntry({.tdate = claimDate,
                                 .vrtype = ClaimVoucherType,
                                 .vrno = QString::number(docNo),
                                 .slno = slno++,
                                 .naccode1 = Debtors,
                                 .naccode2 = grni,
                                 .partycode = in.customer,
                                 .amount = in.net,
                                 .tax = amounts.tax,
                                 .taxtype = in.taxNo});
        }
        // The customer's open item starts with the full total as its balance and stands against
        // itself. deleteReconciledClaim relies on that to tell it from payments.
        core::ReceivableItem item;
        item.vrdate = claimDate;
        item.slno = 1;
        item.vrno = docNo;
        item.vrtype = ClaimVoucherType;
        item.prtycode = in.customer;
        item.amount = amounts.total;
        item.balance = amounts.total;
        item.against = docNo;
        item.crncycode = QStringLiteral("0");
        item.ordno = in.invNo.trimmed();
        item.yearid = year.yearId;
        item.avrtype = ClaimVoucherType;
        item.ayearid = year.yearId;
        item.brid = first ? first->branch.trimmed() : QString();
        item.pcid = first ? first->profitCentre.trimmed() : QString();
        voucher.addReceivableItem(item);
    };
    if (auto refusal = storeClaim(db, year, save, in))
        return *refusal;
    return {true,
            {claimProgramMessage(QStringLiteral("Reconciled Successfully"))},
            {},
            docNo,
            nextStamp(in)};
}

// The window's status tag picks the path: "R" undoes a reconciliation, anything else is handled as
// a held claim. With no claim loaded there is nothing to delete, and the empty outcome says
// nothing.
ClaimOutcome Delete(const Db &db, const core::YearContext &year, const CommissionClaimInput &in) {
    if (!in.claimLoaded || in.docNo <= 0)
        return {};
    if (!billNumber(in.invNo))
        return refuseClaim({claimProgramMessage(QStringLiteral("Please enter the Invoice no!"))},
                           QStringLiteral("TxtINVNO"));
    if (in.statusTag == QLatin1String("R"))
        return deleteReconciledClaim(db, year, in);
    return deleteHeldClaim(db, year, in.docNo, in);
}

} // namespace CommissionClaim

} // namespace tarvik::travel::supplier
