#include "core/posting/DocumentLifecycle.h"

#include "core/posting/SalesMonths.h"
#include "platform/Dialect.h"

#include <QLoggingCategory>
#include <algorithm>

namespace tarvik::core::inline posting {

using platform::Backend;
using platform::Db;
using platform::Row;

Q_LOGGING_CATEGORY(lifecycleLog, "tarvik.posting")

namespace {

// Tries of one save: a deadlock, a serialization failure or locks that changed under it start
// the transaction again.
constexpr int Tries = 4;

QString keyWhere(const platform::RowValues &key) {
    QStringList terms;
    for (const QString &column : key.columns())
        terms << column + QStringLiteral(" = ?");
    return terms.join(QStringLiteral(" AND "));
}

std::optional<Row> readHeader(const Db &db, const DocumentRows &doc, bool lock) {
    const QString forUpdate =
        lock && db.backend() == Backend::Postgres ? QStringLiteral(" FOR UPDATE") : QString();
    if (doc.header.isEmpty()) {
        if (doc.voucherLines.isEmpty())
            return Row{}; // nothing stands for a header: always there to be taken back
        // The voucher's lines stand for its header: stored while any is left.
        if (db.rows(QStringLiteral("SELECT VRNO FROM %1 WHERE %2%3")
                        .arg(doc.voucherLines, keyWhere(doc.key), forUpdate),
                    doc.key.values())
                .empty())
            return std::nullopt;
        return Row{};
    }
    return db.row(
        QStringLiteral("SELECT * FROM %1 WHERE %2%3").arg(doc.header, keyWhere(doc.key), forUpdate),
        doc.key.values());
}

void removeRows(const Db &db, const DocumentRows &doc, bool header) {
    const platform::RowValues &lineKey = doc.lineKey.isEmpty() ? doc.key : doc.lineKey;
    for (const QString &table : doc.lines)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, keyWhere(lineKey)),
                lineKey.values());
    if (header && !doc.header.isEmpty())
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(doc.header, keyWhere(doc.key)),
                doc.key.values());
}

// Whether every lock of `wanted` is among those `taken`.
bool covers(const SaveLocks &taken, const SaveLocks &wanted) {
    const auto within = [](const auto &mine, const auto &theirs) {
        return std::includes(mine.begin(), mine.end(), theirs.begin(), theirs.end());
    };
    return within(taken.folders, wanted.folders) && within(taken.parties, wanted.parties) &&
           within(taken.receivables, wanted.receivables) && within(taken.payables, wanted.payables);
}

enum class Outcome { Done, Gone, Restart };

// The TRANID of a document keyed by it, when it is `keptIn` the rows in question; none otherwise.
std::optional<qint64> tranIdOf(const DocumentRows &doc, bool keptIn) {
    const qsizetype at = doc.key.columns().indexOf(QStringLiteral("TRANID"));
    if (at < 0 || !keptIn)
        return std::nullopt;
    return doc.key.values().at(at).toLongLong();
}

// The TRANID of a sales invoice whose lines the sales summaries' running rows count; none for
// another kind of document.
std::optional<qint64> salesInvoiceOf(const YearContext &year, const DocumentRows &doc) {
    return tranIdOf(doc, doc.lines.contains(year.table(QStringLiteral("QEL0009SA_"))));
}

// The TRANID of a sales invoice whose header the parties' month rows count; none for another
// kind of document.
std::optional<qint64> salesHeaderOf(const YearContext &year, const DocumentRows &doc) {
    return tranIdOf(doc, doc.header == year.table(QStringLiteral("QEL0008SA_")));
}

// One try of a save (`deleting` false) or delete, inside its own transaction.
Outcome runOnce(const Db &db, const YearContext &year, const DocumentSave &s, bool deleting) {
    platform::Transaction tx(db);
    SaveLocks locks = s.locks;
    if (s.change) {
        const auto seen = readHeader(db, s.document, false);
        if (!seen)
            return Outcome::Gone;
        if (s.storedLocks)
            locks.merge(s.storedLocks(*seen));
    }
    lockForSave(db, locks);

    DocumentWork work{db, year, s.document, std::nullopt, nullptr, {}};
    if (s.change) {
        work.stored = readHeader(db, s.document, true);
        // Lines another clerk wrote again while this one waited on them are not among those the
        // lock woke to; read afresh they are, and the transaction starts again to lock them.
        if (!work.stored)
            return !s.document.voucherLines.isEmpty() && readHeader(db, s.document, false)
                       ? Outcome::Restart
                       : Outcome::Gone;
        if (s.storedLocks && !covers(locks, s.storedLocks(*work.stored)))
            return Outcome::Restart; // changed between the first read and the lock
    }
    if (s.refuse)
        s.refuse(work);

    std::optional<PostingSession> session;
    if (!deleting && s.voucher) {
        session.emplace(db, year, *s.voucher);
        work.session = &*session;
    }
    const std::optional<qint64> salesInvoice = salesInvoiceOf(year, s.document);
    SalesMonthMoves salesMonths;
    // A sales invoice's header moves its customer's month rows: the stored one taken off, the
    // written one added, with the save's other moves (or after a delete's).
    const std::optional<qint64> salesHeader = salesHeaderOf(year, s.document);
    RunningMoves headers;
    const auto headerMoves = [&](int sign) {
        headers.customerMonths.addSalesInvoice(db, year, *salesHeader, sign);
    };
    if (salesHeader && work.stored)
        headerMoves(-1);
    if (work.stored) {
        if (salesInvoice)
            salesMonths.add(db, year, *salesInvoice, -1);
        if (s.takeBack)
            s.takeBack(work);
        if (const auto posted = s.posted ? s.posted(*work.stored) : std::nullopt) {
            if (session)
                UnpostDocument(db, year, *posted, *session);
            else
                UnpostDocument(db, year, *posted); // a delete: moves its running rows itself
        }
        removeRows(db, s.document, deleting);
    }
    if (!deleting) {
        s.write(work);
        if (salesInvoice)
            salesMonths.add(db, year, *salesInvoice, +1);
        if (salesHeader)
            headerMoves(+1);
    }
    if (session) {
        session->takeBack(headers);
        session->post();
    } else {
        headers.customerMonths.apply(db, year);
    }
    work.stock.apply(db, year);
    salesMonths.apply(db, year);
    if (s.afterPost)
        s.afterPost(work);
    tx.commit();
    return Outcome::Done;
}

// Runs the tries; true when done, false when the document was no longer stored.
bool run(const Db &db, const YearContext &year, const DocumentSave &s, bool deleting) {
    for (int attempt = 1;; ++attempt) {
        try {
            switch (runOnce(db, year, s, deleting)) {
            case Outcome::Done:
                return true;
            case Outcome::Gone:
                if (deleting)
                    return false;
                throw DocumentGoneError();
            case Outcome::Restart:
                break;
            }
        } catch (const ConcurrentSaveError &) {
            throw;
        } catch (const platform::ConnectionLostError &) {
            throw;
        } catch (const platform::DbError &error) {
            if (!isConcurrencyFailure(error))
                throw;
            qCInfo(lifecycleLog) << "save tried again after" << error.code();
        }
        if (attempt >= Tries)
            throw ConcurrentSaveError();
    }
}

} // namespace

DocumentGoneError::DocumentGoneError()
    : UserError(QStringLiteral(
          "The document is no longer stored (another user deleted it); nothing was saved.")) {}

void saveDocument(const Db &db, const YearContext &year, const DocumentSave &save) {
    giveBackIfRefused(db, year, save.drawn, [&] { run(db, year, save, false); });
}

bool deleteDocument(const Db &db, const YearContext &year, const DocumentSave &save) {
    DocumentSave removal = save;
    removal.change = true;
    return run(db, year, removal, true);
}

std::optional<Row> lockedHeader(const Db &db, const DocumentRows &document) {
    return readHeader(db, document, true);
}

void writeHeader(const DocumentWork &work, const platform::RowValues &row) {
    if (work.stored)
        platform::updateRow(work.db, work.document.header, row, work.document.key);
    else
        platform::insertRow(work.db, work.document.header, row);
}

DocumentRows voucherRows(const YearContext &year, int vrtype, qint64 vrno) {
    DocumentRows rows;
    rows.key = {{"VRTYPE", vrtype}, {"VRNO", vrno}};
    rows.voucherLines = year.table(QStringLiteral("QEL0013_"));
    return rows;
}

DocumentSave voucherSave(const Db &db, const YearContext &year, const VoucherHeader &voucher,
                         bool change) {
    DocumentSave s;
    s.document = voucherRows(year, voucher.vrtype, voucher.vrno);
    s.change = change;
    s.voucher = voucher;
    const PostedDocument posted{
        .vrtype = voucher.vrtype, .vrno = voucher.vrno, .bothLedgers = true};
    s.storedLocks = [db, year, posted](const Row &) {
        SaveLocks locks;
        for (const Row &r :
             db.rows(QStringLiteral("SELECT DISTINCT PRTYCODE FROM %1 WHERE VRTYPE = "
                                    "? AND VRNO = ?")
                         .arg(year.table(QStringLiteral("QEL0023_"))),
                     {posted.vrtype, posted.vrno}))
            locks.parties.insert(r.integer(QStringLiteral("PRTYCODE")));
        const OpenItemKey own{posted.vrno, posted.vrtype, year.yearId};
        locks.receivables.insert(own);
        locks.payables.insert(own);
        return locks;
    };
    s.posted = [posted](const Row &) { return std::optional<PostedDocument>(posted); };
    return s;
}

} // namespace tarvik::core::inline posting
