#include "travel/supplier/BspBill.h"

#include "core/posting/DocumentLifecycle.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/session/AmountField.h"
#include "core/session/ProgramTitle.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Log.h"
#include "travel/supplier/HeldStamp.h"
#include "travel/supplier/SliceStatements.h"

#include "platform/RowWriter.h"

#include <QHash>
#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>
#include <map>
#include <variant>

TARVIK_LOG_CATEGORY(logBspBill, "tarvik.supplier")

namespace tarvik::travel::supplier {

using platform::Db;
using platform::Money;
using platform::Row;

namespace {

const QString Morvane = QStringLiteral("Morvane");
const QString InvalidDate = QStringLiteral("Invalid Date.           ");

QVariant dateValue(const QDate &d) {
    return platform::dates::toVariant(d);
}

QVariant moneyValue(const Money &m) {
    return m.toVariant();
}

BspOutcome refuse(std::vector<BspMessage> messages, const QString &focus) {
    return {false, std::move(messages), focus};
}

// A refusal found inside a save or deletion: nothing of it stays.
struct Refused {
    BspOutcome outcome;
};

BspMessage programMessage(const QString &text) {
    return {text, core::programTitle()};
}

BspLine lineFrom(const Row &r) {
    BspLine l;
    l.mark = r.text(QStringLiteral("SELC"));
    l.folder = r.text(QStringLiteral("FOLDER"));
    l.date = r.date(QStringLiteral("TKTDTE"));
    l.ticket = r.text(QStringLiteral("TKTNO"));
    l.fare = r.money(QStringLiteral("FARE"));
    l.tax = r.money(QStringLiteral("TAX"));
    l.comm = r.money(QStringLiteral("COMM"));
    l.cc = r.text(QStringLiteral("CC"));
    l.po = r.money(QStringLiteral("PO"));
    l.payable = r.money(QStringLiteral("PAYB"));
    l.type = r.text(QStringLiteral("TYPE"));
    l.passenger = r.text(QStringLiteral("PASSNAME"));
    l.party = r.integer(QStringLiteral("PRTYCODE"));
    l.branch = r.text(QStringLiteral("BRID"));
    l.profitCentre = r.text(QStringLiteral("PCID"));
    return l;
}

// The invoice values of a folder's line that its price-difference line copies.
const QString differenceSourceColumns =
    QStringLiteral("FOLDERNO, INVOICENO, INVDATE, PRTYCODE, ITEMNO, PMCODE, TYPEOFINV, MODE, "
                   "STATUS, PONO, YEARID, BOOKEDBY, BRID, CCNO");

const QString lineColumns = QStringLiteral(
    "r.SELC, r.FOLDER, r.TKTDTE, r.TKTNO, r.FARE, r.TAX, r.COMM, r.CC, r.PO, r.PAYB, r.TYPE, "
    "r.PASSNAME, r.PRTYCODE, r.BRID, r.PCID, r.IATANO");

// A register line keyed by ticket and folder, with what a mark writes.
struct Mark {
    QString ticket, folder, selc;
    Money payable;
};

// Marks the lines on no bill or on this bill, one statement a slice.
// Returns the lines it marked: fewer than asked when another bill holds some of them now.
int writeMarks(const Db &db, const std::vector<Mark> &marks, qint64 billNo, qint64 newInvno,
               const QString &status) {
    const QString statusSet = status.isEmpty() ? QString() : QStringLiteral(", Status = ?");
    // The register's lines are found through its (TKTNO, FOLDER) index by the slice's keys; a
    // join instead lets SQLite filter the whole register for every slice.
    const QString sameLine =
        QStringLiteral("m.TKTNO = QBSP200.TKTNO AND m.FOLDER = QBSP200.FOLDER");
    const QString sql =
        QStringLiteral("WITH m (TKTNO, FOLDER, SELC, PAYB) AS (VALUES %1) UPDATE QBSP200 SET "
                       "INVNO = ?, SELC = (SELECT m.SELC FROM m WHERE ") +
        sameLine + QStringLiteral("), PAYB = (SELECT m.PAYB FROM m WHERE ") + sameLine +
        QStringLiteral(")") + statusSet +
        // "+INVNO" keeps the bill number from choosing the index: lines go by ticket and folder.
        QStringLiteral(" WHERE (TKTNO, FOLDER) IN (SELECT TKTNO, FOLDER FROM m) AND +INVNO IN "
                       "(0, ?)");
    QVariantList tail{newInvno};
    if (!status.isEmpty())
        tail << status;
    tail << billNo;
    return inSlices(
        db, marks, sql, QStringLiteral("(?, ?, ?, CAST(? AS NUMERIC(19,4)))"),
        [](const Mark &m, QVariantList &p) {
            p << m.ticket << m.folder << m.selc << moneyValue(m.payable);
        },
        tail);
}

// Puts lines of the bill back in the open register at their expected cost; a line that is open
// or on another bill is not this bill's to release.
void releaseLines(const Db &db, const std::vector<Mark> &lines, qint64 billNo) {
    const QString sql =
        QStringLiteral("WITH m (TKTNO, FOLDER) AS (VALUES %1) UPDATE QBSP200 SET INVNO = 0, "
                       "SELC = '', PAYB = PO, Status = 'GR' WHERE (TKTNO, FOLDER) IN (SELECT "
                       "TKTNO, FOLDER FROM m) AND +INVNO = ?");
    inSlices(db, lines, sql, QStringLiteral("(?, ?)"),
             [](const Mark &m, QVariantList &p) { p << m.ticket << m.folder; }, {billNo});
}

void insertTypedLines(const Db &db, const std::vector<const BspLine *> &lines, qint64 billNo,
                      bool reconciled) {
    std::vector<QVariantList> rows;
    for (const BspLine *l : lines)
        rows.push_back({billNo, l->folder.trimmed(), l->passenger, dateValue(l->date),
                        l->ticket.trimmed(), moneyValue(l->fare), moneyValue(l->tax),
                        moneyValue(l->comm), l->cc.trimmed(), moneyValue(l->po),
                        moneyValue(l->payable), l->type.trimmed(),
                        reconciled ? QStringLiteral("R") : l->mark.trimmed(),
                        reconciled ? QVariant(QStringLiteral("IR")) : QVariant()});
    platform::insertRows(db, QStringLiteral("QBSP200"),
                         {"INVNO", "FOLDER", "PASSNAME", "TKTDTE", "TKTNO", "FARE", "TAX", "COMM",
                          "CC", "PO", "PAYB", "TYPE", "SELC", "Status"},
                         rows);
}

// The header of the bill as the window stores it, its stamp moved on from the one the window
// holds (under the header's lock, the stored one).
platform::RowValues billHeader(qint64 billNo, const BspBillInput &in, const QString &selc) {
    return {{"INVNO", billNo},
            {"IATANO", in.iata.trimmed()},
            {"IDATE", dateValue(platform::dates::parseDisplay(in.billDate))},
            {"DATEFROM", dateValue(platform::dates::parseDisplay(in.dateFrom))},
            {"DATETO", dateValue(platform::dates::parseDisplay(in.dateTo))},
            {"REPBAL", moneyValue(in.reportBalance)},
            {"ASSIGNED", moneyValue(in.assigned)},
            {"DIFFERENCE", moneyValue(selc == QLatin1String("R") ? Money() : in.difference)},
            {"SELC", selc},
            {"STAMP", in.stamp.value_or(0) + 1}};
}

// The bill's header as the lifecycle keeps it: a held bill posts nothing and locks nothing else.
core::DocumentSave heldBill(qint64 billNo, bool stored) {
    core::DocumentSave s;
    s.document = {QStringLiteral("QBSP100"), {{"INVNO", billNo}}, {}};
    s.change = stored;
    return s;
}

// "Bill 12 was reconciled by another user after it was loaded; nothing was deleted."
BspOutcome staleBill(qint64 billNo, StaleHeld why, const char *nothing) {
    return refuse({programMessage(staleHeldText(QStringLiteral("Bill"), billNo, why, nothing))},
                  QStringLiteral("TxtINVNO"));
}

// Read under the header's lock: why the stored bill is no longer the held bill of the window's
// stamp (deleted, reconciled or stored again by another clerk); none while it still is.
std::optional<BspOutcome> staleCopy(const std::optional<Row> &stored, qint64 stamp, qint64 billNo,
                                    const char *nothing) {
    if (const auto why = staleHeld(stored, stamp))
        return staleBill(billNo, *why, nothing);
    return std::nullopt;
}

const QString AlreadyExists = QStringLiteral("Invoice no is Already Exists!");

BspOutcome numberTaken() {
    return refuse({{AlreadyExists, Morvane}}, QStringLiteral("TxtINVNO"));
}

// Whether a new bill's number is used: by a stored bill, or (unless the window loaded the number
// and found nothing) by register lines.
bool numberUsed(const Db &db, const BspBillInput &in, qint64 billNo) {
    return db.row(QStringLiteral("SELECT 1 FROM QBSP100 WHERE INVNO = ?"), {billNo}) ||
           (!in.billLoaded &&
            db.row(QStringLiteral("SELECT 1 FROM QBSP200 WHERE INVNO = ?"), {billNo}));
}

// Inserts a new bill's header, before anything else of it is written: a second clerk storing the
// same number at this moment waits on its key and is then refused.
void insertNewBill(const Db &db, const platform::RowValues &header) {
    try {
        platform::insertRow(db, QStringLiteral("QBSP100"), header);
    } catch (const platform::DbError &e) {
        if (!platform::dialect::isUniqueViolation(e))
            throw;
        throw Refused{numberTaken()};
    }
}

// Inside the reconciliation's transaction, before anything else is written: takes the bill's
// number. The stored bill the window shows is locked and must still be the held bill of its stamp;
// a new bill's header is inserted at once.
std::optional<BspOutcome> claimNumber(const Db &db, const BspBillInput &in, qint64 billNo) {
    if (in.stamp)
        return staleCopy(core::lockedHeader(db, heldBill(billNo, true).document), *in.stamp, billNo,
                         "saved");
    if (numberUsed(db, in, billNo))
        return numberTaken();
    insertNewBill(db, billHeader(billNo, in, QStringLiteral("H")));
    return std::nullopt;
}

// Distinct register lines among the marks: a line listed twice is marked once.
int distinctLines(const std::vector<Mark> &marks) {
    std::vector<std::pair<QString, QString>> keys;
    for (const Mark &m : marks)
        keys.emplace_back(m.ticket, m.folder);
    std::sort(keys.begin(), keys.end());
    return int(std::unique(keys.begin(), keys.end()) - keys.begin());
}

// The tests Hold and Save share: the number, a number already used, the period's start date.
std::optional<BspOutcome> checkNumberAndPeriod(const Db &db, const BspBillInput &in) {
    const auto number = billNumber(in.billNo);
    if (!number)
        return refuse({programMessage(QStringLiteral("Please enter the Invoice no!"))},
                      QStringLiteral("TxtINVNO"));
    if (!in.billLoaded &&
        db.row(QStringLiteral("SELECT 1 FROM QBSP200 WHERE INVNO = ?"), {*number}))
        return refuse({{AlreadyExists, Morvane}}, QStringLiteral("TxtINVNO"));
    return std::nullopt;
}

std::optional<BspOutcome> checkPeriodStart(const BspBillInput &in) {
    if (platform::dates::parseDisplay(in.dateFrom).isValid())
        return std::nullopt;
    return refuse(
        {programMessage(InvalidDate), programMessage(QStringLiteral("Please enter date"))},
        QStringLiteral("txtDateFrom"));
}

struct BspSettings {
    qint64 supplier = 0;
    QString supplierName;
    qint64 expense = 0;
    qint64 income = 0;
    qint64 grni = 0;
};

// The settings' accounts, or the first one missing as a refusal (no settings row: the supplier).
std::variant<BspSettings, BspOutcome> readSettings(const Db &db) {
    const auto f = db.row(
        QStringLiteral("SELECT PRTYCODE, PRTYNAME, NACCODE, BSPINACCODE, GrniNACCODE FROM File"));
    BspSettings s;
    if (f) {
        s.supplier = f->integer(QStringLiteral("PRTYCODE"));
        s.supplierName = f->text(QStringLiteral("PRTYNAME")).trimmed();
        s.expense = f->integer(QStringLiteral("NACCODE"));
        s.income = f->integer(QStringLiteral("BSPINACCODE"));
        s.grni = f->integer(QStringLiteral("GrniNACCODE"));
    }
    for (const auto &[code, text] :
         {std::pair{s.supplier, "BSP Supplier not set"},
          std::pair{s.expense, "BSP Expense not set"}, std::pair{s.income, "BSP Income not set"},
          std::pair{s.grni, "GRNI A/c not set"}})
        if (code == 0)
            return refuse({programMessage(QString::fromLatin1(text))}, {});
    return s;
}

// The invoice values each folder's price-difference line copies: its first line of product 1.
std::map<QString, Row> differenceSources(const Db &db, const std::vector<QString> &folders) {
    std::map<QString, Row> sources;
    readInSlices(
        db, folders,
        QStringLiteral("SELECT %1 FROM InvoiceDetails WHERE PMCODE = 1 AND FOLDERNO IN (%2) ORDER "
                       "BY FOLDERNO, INVOICENO, ITEMNO")
            .arg(differenceSourceColumns, QStringLiteral("%1")),
        QStringLiteral("?"), [](const QString &f, QVariantList &p) { p << f; },
        [&](const Row &r) { sources.try_emplace(r.text(QStringLiteral("FOLDERNO")), r); });
    return sources;
}

void writePriceDifferences(const Db &db, const std::vector<const BspLine *> &lines, qint64 billNo) {
    std::vector<QString> folders;
    for (const BspLine *l : lines)
        folders.push_back(l->folder.trimmed());
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    const std::map<QString, Row> sources = differenceSources(db, folders);
    std::vector<PriceDifferenceLine> rows;
    for (const BspLine *l : lines) {
        const auto it = sources.find(l->folder.trimmed());
        if (it == sources.end()) {
            qCInfo(logBspBill).noquote()
                << QStringLiteral("BSP bill %1: folder %2 has no invoice line of product 1; no "
                                  "price-difference line for ticket %3")
                       .arg(billNo)
                       .arg(l->folder.trimmed(), l->ticket.trimmed());
            continue;
        }
        const bool cost = l->po > Money();
        rows.push_back({&it->second, it->second.value(QStringLiteral("ITEMNO")),
                        priceDifferenceText(l->passenger, billNo),
                        cost ? l->payable - l->po : Money(), cost ? Money() : l->po - l->payable});
    }
    writePriceDifferenceLines(db, rows);
}

// The whole number at the start of a ticket number, as the bill reads it.
qint64 leadingNumber(const QString &text) {
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && n < 18 && t.at(n).isDigit())
        ++n;
    return n == 0 ? 0 : t.left(n).toLongLong();
}

// The held bill's Delete: the marked lines back to the open register and, once every listed
// ticket is marked, the bill with the rest of its lines; only while the bill is still the held
// bill of the window's stamp.
BspOutcome deleteHeld(const Db &db, const core::YearContext &year, qint64 billNo,
                      const BspBillInput &in) {
    if (!in.stamp) {
        // The window shows no stored bill, so none is its to delete; one stored under the number
        // since is another clerk's.
        if (db.row(QStringLiteral("SELECT 1 FROM QBSP100 WHERE INVNO = ?"), {billNo}))
            return staleBill(billNo, StaleHeld::Changed, "deleted");
        return {true, {}, {}};
    }
    std::vector<Mark> marked;
    int tickets = 0;
    for (const BspLine &l : in.lines) {
        if (!l.ticket.trimmed().isEmpty())
            ++tickets;
        if (l.marked())
            marked.push_back({l.ticket.trimmed(), l.folder.trimmed(), {}, {}});
    }
    const qint64 stamp = *in.stamp;
    core::DocumentSave save = heldBill(billNo, true);
    save.refuse = [&](core::DocumentWork &w) {
        if (auto refusal = staleCopy(w.stored, stamp, billNo, "deleted"))
            throw Refused{*refusal};
    };
    const BspOutcome gone = staleBill(billNo, StaleHeld::Deleted, "deleted");
    try {
        if (tickets == int(marked.size())) {
            save.takeBack = [&](core::DocumentWork &) {
                releaseLines(db, marked, billNo);
                db.exec(QStringLiteral("UPDATE QBSP200 SET INVNO = 0, SELC = '', PAYB = PO, "
                                       "Status = 'GR' WHERE INVNO = ?"),
                        {billNo});
            };
            if (!core::deleteDocument(db, year, save))
                return gone;
        } else {
            // Only the marked lines leave; the bill stays held, its stamp moved on when it
            // changed.
            save.write = [&](core::DocumentWork &w) {
                if (marked.empty())
                    return;
                releaseLines(db, marked, billNo);
                core::writeHeader(w, {{"STAMP", stamp + 1}});
            };
            core::saveDocument(db, year, save);
        }
    } catch (const Refused &refused) {
        return refused.outcome;
    } catch (const core::DocumentGoneError &) {
        return gone;
    }
    return {true, {}, {}};
}

// The manual purchase header the reconciliation wrote, with its detail row, as the lifecycle
// keeps them.
core::DocumentRows manualPurchase(const core::YearContext &year, const QString &billText, int t) {
    return {year.table(QStringLiteral("QMANPUH_")),
            {{"BNO", billText}, {"VRTYPE", t}},
            {year.table(QStringLiteral("QMANPUD_"))}};
}

BspOutcome deleteReconciled(const Db &db, const core::YearContext &year, qint64 billNo) {
    const QString billText = QString::number(billNo);
    const auto stored = db.row(QStringLiteral("SELECT VRTYPE FROM %1 WHERE BNO = ? AND VRTYPE IN "
                                              "(58, 59)")
                                   .arg(year.table(QStringLiteral("QMANPUH_"))),
                               {billText});
    if (!stored)
        return refuse({programMessage(QStringLiteral(
                          "This bill was not reconciled in the open financial year."))},
                      {});
    const int t = int(stored->integer(QStringLiteral("VRTYPE")));
    core::DocumentSave removal;
    removal.document = manualPurchase(year, billText, t);
    removal.storedLocks = [&](const Row &h) {
        core::SaveLocks locks;
        locks.parties.insert(h.integer(QStringLiteral("PRTYCODE")));
        locks.payables.insert({billNo, t, year.yearId});
        return locks;
    };
    removal.refuse = [&](core::DocumentWork &) {
        if (db.row(QStringLiteral("SELECT 1 FROM TACP WHERE AGAINST = ? AND AVRTYPE = ? AND "
                                  "AYEARID = ? AND NOT (VRNO = ? AND VRTYPE = ?)"),
                   {billNo, t, year.yearId, billNo, t}))
            throw Refused{refuse(
                {programMessage(QStringLiteral("Can not Delete. Invoice already paid."))}, {})};
        const auto settings = readSettings(db);
        if (const auto *refusal = std::get_if<BspOutcome>(&settings))
            throw Refused{*refusal};
    };
    removal.posted = [&](const Row &) {
        return std::optional<core::PostedDocument>({.vrtype = t, .vrno = billNo, .payable = true});
    };
    // The folders' price-difference lines, found from the bill's own stored lines: a line of one
    // of their folders whose text is one of their tags (the tag ends with this bill's number).
    const QString differing =
        QStringLiteral("FROM QBSP200 r WHERE r.INVNO = ? AND r.PO <> 0 AND r.PAYB <> r.PO");
    removal.storedWrites = [&](const Row &) {
        core::WrittenRows written;
        for (const Row &r :
             db.rows(QStringLiteral("SELECT DISTINCT r.FOLDER %1").arg(differing), {billNo}))
            written.addFolder(r.text(QStringLiteral("FOLDER")));
        return written;
    };
    removal.takeBack = [&](core::DocumentWork &) {
        db.exec(QStringLiteral("DELETE FROM InvoiceDetails WHERE FOLDERNO IN (SELECT r.FOLDER %1) "
                               "AND DESCRIPTION IN (SELECT 'Price difference: Passenger ' || "
                               "TRIM(COALESCE(r.PASSNAME, '')) || ' BSPR' || ? %1)")
                    .arg(differing),
                {billNo, billText, billNo});
        db.exec(QStringLiteral("DELETE FROM QBSP201 WHERE INVNO = ?"), {billNo});
        db.exec(QStringLiteral("DELETE FROM QBSP200 WHERE INVNO = ? AND TYPE = 'Other'"), {billNo});
        db.exec(QStringLiteral("UPDATE QBSP200 SET INVNO = 0, SELC = '', PAYB = PO, Status = "
                               "'GR' WHERE INVNO = ?"),
                {billNo});
        db.exec(QStringLiteral("DELETE FROM QBSP100 WHERE INVNO = ?"), {billNo});
    };
    try {
        core::deleteDocument(db, year, removal);
    } catch (const Refused &refused) {
        return refused.outcome;
    }
    return {true, {}, {}};
}

} // namespace

std::optional<qint64> billNumber(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (const QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    const qint64 n = t.toLongLong();
    return n > 0 ? std::optional<qint64>(n) : std::nullopt;
}

QString priceDifferenceText(const QString &passenger, qint64 billNo) {
    return QStringLiteral("Price difference: Passenger ") + passenger.trimmed() +
           QStringLiteral(" BSPR") + QString::number(billNo);
}

void writePriceDifferenceLines(const Db &db, const std::vector<PriceDifferenceLine> &lines) {
    std::vector<QVariantList> rows;
    for (const PriceDifferenceLine &d : lines) {
        const Row &s = *d.source;
        rows.push_back({s.value(QStringLiteral("INVOICENO")), s.value(QStringLiteral("FOLDERNO")),
                        s.value(QStringLiteral("INVDATE")), s.value(QStringLiteral("PRTYCODE")),
                        d.itemNo, s.value(QStringLiteral("PMCODE")), d.description,
                        moneyValue(d.buy), moneyValue(d.comm), s.value(QStringLiteral("TYPEOFINV")),
                        s.value(QStringLiteral("MODE")), s.text(QStringLiteral("STATUS")),
                        s.value(QStringLiteral("PONO")), s.value(QStringLiteral("YEARID")),
                        s.text(QStringLiteral("BOOKEDBY")), s.value(QStringLiteral("BRID")),
                        s.text(QStringLiteral("CCNO"))});
    }
    platform::insertRows(db, QStringLiteral("InvoiceDetails"),
                         {"INVOICENO", "FOLDERNO", "INVDATE", "PRTYCODE", "ITEMNO", "PMCODE",
                          "DESCRIPTION", "BUYAMT", "COMMAMT", "TYPEOFINV", "MODE", "STATUS", "PONO",
                          "YEARID", "BOOKEDBY", "BRID", "CCNO"},
                         rows);
}

BspSums markedSums(const std::vector<BspLine> &lines) {
    BspSums s;
    for (const BspLine &l : lines) {
        const QString m = l.mark.trimmed();
        if (m == QLatin1String("H") || m == QLatin1String("R")) {
            s.po += l.po;
            s.payable += l.payable;
        }
    }
    return s;
}

BspListing SelectCardReconciliation(const Db &db, const QDate &from, const QDate &to) {
    BspListing out;
    db.forEach(QStringLiteral("SELECT %1 FROM QBSP200 r LEFT JOIN FolderMaster f ON r.FOLDER = "
                              "f.FOLDERNO WHERE r.INVNO = 0 AND r.TKTDTE BETWEEN ? AND ? AND "
                              "(f.STATUS <> 4 OR f.STATUS IS NULL) ORDER BY r.TKTNO")
                   .arg(lineColumns),
               {dateValue(from), dateValue(to)}, [&](const Row &r) {
                   BspLine l = lineFrom(r);
                   l.mark.clear(); // a period lists no marks
                   out.lines.push_back(std::move(l));
                   out.iata = r.text(QStringLiteral("IATANO"));
                   return true;
               });
    return out;
}

std::optional<StoredBspBill> loadBspBill(const Db &db, qint64 invno) {
    const auto h = db.row(QStringLiteral("SELECT INVNO, IATANO, IDATE, DATEFROM, DATETO, REPBAL, "
                                         "ASSIGNED, DIFFERENCE, SELC, STAMP FROM QBSP100 WHERE "
                                         "INVNO = ?"),
                          {invno});
    if (!h)
        return std::nullopt;
    StoredBspBill b;
    b.invno = invno;
    b.iata = h->text(QStringLiteral("IATANO"));
    b.billDate = h->date(QStringLiteral("IDATE"));
    b.dateFrom = h->date(QStringLiteral("DATEFROM"));
    b.dateTo = h->date(QStringLiteral("DATETO"));
    b.reportBalance = h->money(QStringLiteral("REPBAL"));
    b.assigned = h->money(QStringLiteral("ASSIGNED"));
    b.difference = h->money(QStringLiteral("DIFFERENCE"));
    b.selc = h->text(QStringLiteral("SELC"));
    b.stamp = h->integer(QStringLiteral("STAMP"));
    // A held bill lists its own lines, whatever their date (a typed line without one too), and
    // the open lines of its period; never the lines of another bill.
    const QString sql =
        b.reconciled()
            ? QStringLiteral("SELECT %1 FROM QBSP200 r WHERE r.INVNO = ? ORDER BY r.TKTNO")
                  .arg(lineColumns)
            : QStringLiteral("SELECT %1 FROM QBSP200 r LEFT JOIN FolderMaster f ON r.FOLDER = "
                             "f.FOLDERNO WHERE (f.STATUS <> 4 OR f.STATUS IS NULL) AND "
                             "COALESCE(r.SELC, '') <> 'R' AND (r.INVNO = ? OR (r.INVNO = 0 AND "
                             "r.TKTDTE BETWEEN ? AND ?)) ORDER BY r.TKTNO")
                  .arg(lineColumns);
    const QVariantList params =
        b.reconciled() ? QVariantList{invno}
                       : QVariantList{invno, dateValue(b.dateFrom), dateValue(b.dateTo)};
    db.forEach(sql, params, [&](const Row &r) {
        b.lines.push_back(lineFrom(r));
        return true;
    });
    for (const Row &r : db.rows(
             QStringLiteral("SELECT m.SLNO, m.NACCODE, n.NACCUSRCODE, n.NANAME, m.NARRATION, "
                            "m.DRAMT, m.CRAMT, n.ACGRPCODE FROM QBSP201 m LEFT JOIN QEL0011 n ON "
                            "m.NACCODE = n.NACCODE WHERE m.INVNO = ? ORDER BY m.SLNO"),
             {invno}))
        b.extras.push_back(
            {int(r.integer(QStringLiteral("SLNO"))), r.integer(QStringLiteral("NACCODE")),
             r.text(QStringLiteral("NACCUSRCODE")), r.text(QStringLiteral("NANAME")),
             r.text(QStringLiteral("NARRATION")), r.money(QStringLiteral("DRAMT")),
             r.money(QStringLiteral("CRAMT")), r.integer(QStringLiteral("ACGRPCODE"))});
    return b;
}

namespace BspBill {

namespace {

// The bill's amounts, before anything is written or a number drawn: each within what the books
// keep exactly (refunds and ADM/ACM lines carry either sign), the extra lines' sides not below
// zero, and the sums the voucher posts.
void checkBspAmounts(const BspBillInput &in) {
    for (std::size_t i = 0; i < in.lines.size(); ++i) {
        const BspLine &l = in.lines[i];
        const auto field = [&](const char *column) {
            return QStringLiteral("Line %1, %2").arg(i + 1).arg(QLatin1String(column));
        };
        const std::pair<const char *, const Money *> amounts[] = {{"Fare", &l.fare},
                                                                  {"Tax", &l.tax},
                                                                  {"Commission", &l.comm},
                                                                  {"PO", &l.po},
                                                                  {"Payable", &l.payable}};
        for (const auto &[column, amount] : amounts)
            core::checkAmount(field(column), *amount, core::anyColumnAmount);
    }
    for (const BspExtraLine &e : in.extras) {
        const QString field = QStringLiteral("ADM/ACM line %1, ").arg(e.slno);
        core::checkAmount(field + QStringLiteral("Debit"), e.debit, {.decimals = 4});
        core::checkAmount(field + QStringLiteral("Credit"), e.credit, {.decimals = 4});
    }
    core::checkAmount(QStringLiteral("Report balance"), in.reportBalance, core::anyColumnAmount);
    core::checkAmount(QStringLiteral("Assigned"), in.assigned, core::anyColumnAmount);
    core::checkAmount(QStringLiteral("Difference"), in.difference, core::anyColumnAmount);
    const BspSums sums = markedSums(in.lines);
    core::checkAmount(QStringLiteral("Total PO"), sums.po, core::anyColumnAmount);
    core::checkAmount(QStringLiteral("Total payable"), sums.payable, core::anyColumnAmount);
}

// The texts the bill writes held to their columns before anything is written or a number
// drawn: the typed lines, the header's IATA number, the ADM/ACM lines and the voucher's branch and
// profit centre.
void checkBspTexts(const Db &db, const core::YearContext *year, const BspBillInput &in) {
    static const QHash<QString, QString> captions = {
        {QStringLiteral("FOLDER"), QStringLiteral("Folder")},
        {QStringLiteral("PASSNAME"), QStringLiteral("Passenger")},
        {QStringLiteral("TKTNO"), QStringLiteral("Ticket")},
        {QStringLiteral("CC"), QStringLiteral("CC")},
        {QStringLiteral("TYPE"), QStringLiteral("Type")},
        {QStringLiteral("SELC"), QStringLiteral("Mark")},
        {QStringLiteral("IATANO"), QStringLiteral("IATA No")},
        {QStringLiteral("NANAME"), QStringLiteral("Account")},
        {QStringLiteral("NARRATION"), QStringLiteral("Narration")}};
    for (std::size_t i = 0; i < in.lines.size(); ++i) {
        const BspLine &l = in.lines[i];
        if (!l.typed())
            continue;
        platform::checkTextLengths(
            db, QStringLiteral("QBSP200"),
            {{"FOLDER", l.folder.trimmed()},
             {"PASSNAME", l.passenger},
             {"TKTNO", l.ticket.trimmed()},
             {"CC", l.cc.trimmed()},
             {"TYPE", l.type.trimmed()},
             {"SELC", l.mark.trimmed()}},
            platform::captionedFields(captions, QStringLiteral("Line %1, ").arg(i + 1)));
    }
    platform::checkTextLengths(db, QStringLiteral("QBSP100"), {{"IATANO", in.iata.trimmed()}},
                               platform::captionedFields(captions));
    for (const BspExtraLine &e : in.extras)
        platform::checkTextLengths(
            db, QStringLiteral("QBSP201"),
            {{"NANAME", e.name.trimmed()}, {"NARRATION", e.narration.trimmed()}},
            platform::captionedFields(captions, QStringLiteral("ADM/ACM line %1, ").arg(e.slno)));
    if (year)
        core::checkVoucherTexts(
            db, *year, {.brid = in.branch.trimmed(), .pcid = in.profitCentre.trimmed()}, {});
}

} // namespace

BspOutcome Hold(const Db &db, const core::YearContext &year, const BspBillInput &in) {
    checkBspAmounts(in);
    checkBspTexts(db, nullptr, in);
    if (in.statusTag == QLatin1String("R"))
        return {};
    if (auto refusal = checkNumberAndPeriod(db, in))
        return *refusal;
    if (auto refusal = checkPeriodStart(in))
        return *refusal;
    const qint64 billNo = *billNumber(in.billNo);
    std::vector<Mark> marks;
    std::vector<const BspLine *> typed;
    for (const BspLine &l : in.lines) {
        if (l.folder.trimmed().isEmpty())
            continue;
        if (l.typed())
            typed.push_back(&l);
        else
            marks.push_back({l.ticket.trimmed(), l.folder.trimmed(), l.mark.trimmed(), l.payable});
    }
    // The bill the window shows stored is changed in place under its header's lock; a new one
    // takes its number with its header, before its lines.
    core::DocumentSave save = heldBill(billNo, in.stamp.has_value());
    save.refuse = [&](core::DocumentWork &w) {
        if (!in.stamp) {
            if (numberUsed(db, in, billNo))
                throw Refused{numberTaken()};
        } else if (auto refusal = staleCopy(w.stored, *in.stamp, billNo, "saved")) {
            throw Refused{*refusal};
        }
    };
    save.write = [&](core::DocumentWork &w) {
        const platform::RowValues header = billHeader(billNo, in, QStringLiteral("H"));
        if (w.stored)
            core::writeHeader(w, header);
        else
            insertNewBill(db, header);
        db.exec(QStringLiteral("DELETE FROM QBSP200 WHERE INVNO = ? AND TYPE = 'Other'"), {billNo});
        insertTypedLines(db, typed, billNo, false);
        writeMarks(db, marks, billNo, billNo, {});
    };
    try {
        core::saveDocument(db, year, save);
    } catch (const Refused &refused) {
        return refused.outcome;
    } catch (const core::DocumentGoneError &) {
        return staleBill(billNo, StaleHeld::Deleted, "saved");
    }
    return {true,
            {programMessage(QStringLiteral("Holded Successfully"))},
            {},
            in.stamp.value_or(0) + 1};
}

BspOutcome Save(const Db &db, const core::YearContext &year, const BspBillInput &in, qint64 uid) {
    checkBspAmounts(in);
    checkBspTexts(db, &year, in);
    if (in.statusTag == QLatin1String("R"))
        return {};
    if (auto refusal = checkNumberAndPeriod(db, in))
        return *refusal;
    const QDate billDate = platform::dates::parseDisplay(in.billDate);
    if (!billDate.isValid())
        return refuse({programMessage(InvalidDate), programMessage(InvalidDate)},
                      QStringLiteral("txtIDATE"));
    if (billDate < year.start || billDate > year.end)
        return refuse({programMessage(QStringLiteral("Date should be within the Financial Year."))},
                      QStringLiteral("txtIDATE"));
    if (auto refusal = checkPeriodStart(in))
        return *refusal;
    if (!in.difference.isZero())
        return refuse(
            {programMessage(QStringLiteral("There is some difference in Reconcilation!"))}, {});
    const BspSums sums = markedSums(in.lines);
    const int t = sums.voucherType();
    const auto read = readSettings(db);
    if (const auto *refusal = std::get_if<BspOutcome>(&read))
        return *refusal;
    const BspSettings &settings = std::get<BspSettings>(read);
    const qint64 billNo = *billNumber(in.billNo);

    core::DrawnNumbers drawn;
    const qint64 tranId = drawn.draw(db, year, QStringLiteral("TRANID"));
    const qint64 serial = drawn.draw(db, year, QStringLiteral("BSPVRNO"));

    std::vector<Mark> marks;
    std::vector<Mark> unmarked;
    std::vector<const BspLine *> typed, differences;
    for (const BspLine &l : in.lines) {
        if (l.marked()) {
            if (l.typed())
                typed.push_back(&l);
            else
                marks.push_back(
                    {l.ticket.trimmed(), l.folder.trimmed(), QStringLiteral("R"), l.payable});
            if (l.payable != l.po && !l.po.isZero())
                differences.push_back(&l);
        } else if (leadingNumber(l.ticket) > 0) {
            unmarked.push_back({l.ticket.trimmed(), l.folder.trimmed(), {}, {}});
        }
    }
    const Money assigned = in.assigned;
    const Money a = assigned.abs();
    const QString billText = QString::number(billNo);

    core::DocumentSave save;
    save.document = manualPurchase(year, billText, t);
    save.drawn = drawn;
    save.locks.parties.insert(settings.supplier);
    for (const BspLine *l : differences)
        save.writes.addFolder(l->folder); // its price-difference lines
    save.voucher = core::VoucherHeader{.vrdate = billDate,
                                       .vrno = billNo,
                                       .vrtype = t,
                                       .tranid = 0,
                                       .brid = in.branch.trimmed(),
                                       .pcid = in.profitCentre.trimmed()};
    save.refuse = [&](core::DocumentWork &) {
        if (auto refusal = claimNumber(db, in, billNo))
            throw Refused{*refusal};
    };
    save.write = [&](core::DocumentWork &w) {
        db.exec(QStringLiteral("DELETE FROM QBSP200 WHERE INVNO = ? AND TYPE = 'Other'"), {billNo});
        db.exec(QStringLiteral("DELETE FROM QBSP201 WHERE INVNO = ?"), {billNo});
        std::vector<const BspExtraLine *> extras;
        std::vector<QVariantList> extraRows;
        for (const BspExtraLine &e : in.extras)
            if (e.naccode > 0) {
                extras.push_back(&e);
                extraRows.push_back({billNo, e.slno, e.name.trimmed(), e.narration.trimmed(),
                                     moneyValue(e.debit), moneyValue(e.credit), e.naccode});
            }
        platform::insertRows(db, QStringLiteral("QBSP201"),
                             {"INVNO", "SLNO", "NANAME", "NARRATION", "DRAMT", "CRAMT", "NACCODE"},
                             extraRows);
        insertTypedLines(db, typed, billNo, true);
        // The sums posted are the screen's: every line they came from must be this bill's now.
        if (writeMarks(db, marks, billNo, billNo, QStringLiteral("IR")) < distinctLines(marks))
            throw Refused{refuse({programMessage(QStringLiteral(
                                     "Some of the marked tickets are on another bill now; nothing "
                                     "was saved. Please load the bill again."))},
                                 {})};
        releaseLines(db, unmarked, billNo);
        writePriceDifferences(db, differences, billNo);
        platform::updateRow(db, QStringLiteral("QBSP100"),
                            billHeader(billNo, in, QStringLiteral("R")), {{"INVNO", billNo}});

        core::writeHeader(w, {{"TRANID", tranId},
                              {"VRTYPE", t},
                              {"BNO", billText},
                              {"BDATE", dateValue(billDate)},
                              {"ORDDATE", dateValue(billDate)},
                              {"BSLNO", serial},
                              {"PRTYCODE", settings.supplier},
                              {"PRTYNAME", settings.supplierName},
                              {"MODE", QStringLiteral("1")},
                              {"NETAMT", moneyValue(a)},
                              {"INVAMTPUR", moneyValue(a)},
                              {"PRECURING", moneyValue(a)},
                              {"LUPDATE", dateValue(billDate)},
                              {"UID", uid}});
        platform::insertRow(db, year.table(QStringLiteral("QMANPUD_")),
                            {{"TRANID", tranId},
                             {"VRTYPE", t},
                             {"PMCODE", settings.grni},
                             {"AMT", moneyValue(a)},
                             {"SLNO", 1},
                             {"TAXNO", 1},
                             {"BNO", billText},
                             {"BDATE", dateValue(billDate)},
                             {"PRTYCODE", settings.supplier},
                             {"MODE", QStringLiteral("1")}});

        // Each line on the side of its own sign, so the voucher balances whatever the signs of
        // the expected and the billed sums.
        core::PostingSession &voucher = *w.session;
        int slno = 1;
        voucher.addLine(core::sidedLine(settings.grni, sums.po, slno++));
        if (sums.payable != sums.po)
            voucher.addLine(core::sidedLine(settings.expense, sums.payable - sums.po, slno++));
        for (const BspExtraLine *e : extras) {
            const int line = slno++;
            if (e->debit.isZero() && e->credit.isZero())
                continue;
            core::VoucherLine l;
            l.naccode = e->naccode;
            l.acgrpcode = e->group;
            l.crncycode = 1;
            l.slno = line;
            if (!e->debit.isZero())
                l.debit = e->debit;
            else
                l.credit = e->credit;
            voucher.addLine(l);
        }
        // The creditors line carries the supplier, so its party ledger shows the bill beside the
        // open item.
        core::VoucherLine creditors = core::sidedLine(3, -assigned, slno);
        creditors.prtycode = settings.supplier;
        voucher.addLine(creditors);
        core::PayableItem item;
        item.vrdate = billDate;
        item.slno = 1;
        item.vrno = billNo;
        item.vrtype = t;
        item.prtycode = settings.supplier;
        item.amount = assigned > Money() ? -a : a;
        item.balance = item.amount;
        item.against = billNo;
        item.crncycode = QStringLiteral("0");
        item.yearid = year.yearId;
        item.supinvno = billText;
        item.avrtype = t;
        item.ayearid = year.yearId;
        voucher.addPayableItem(item);
    };
    try {
        core::saveDocument(db, year, save);
    } catch (const Refused &refused) {
        return refused.outcome;
    }
    return {true, {programMessage(QStringLiteral("Reconciled Successfully"))}, {}};
}

BspOutcome Delete(const Db &db, const core::YearContext &year, const BspBillInput &in) {
    if (!in.billLoaded)
        return {};
    const auto number = billNumber(in.billNo);
    if (!number)
        return refuse({programMessage(QStringLiteral("Please enter the Invoice no!"))},
                      QStringLiteral("TxtINVNO"));
    if (in.statusTag == QLatin1String("R"))
        return deleteReconciled(db, year, *number);
    return deleteHeld(db, year, *number, in);
}

} // namespace BspBill

} // namespace tarvik::travel::supplier
