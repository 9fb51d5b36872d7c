#include "core/posting/DocumentLifecycle.h"

#include "core/posting/FolderTotals.h"
#include "core/posting/SalesMonths.h"
#include "platform/Dialect.h"

#include <algorithm>

namespace tarvik::core::inline posting {

using platform::Backend;
using platform::Db;
using platform::Row;

namespace {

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

// What the stored version locks: its own locks and the folders it wrote.
SaveLocks storedLocksOf(const DocumentSave &s, const Row &stored) {
    SaveLocks locks = s.storedLocks ? s.storedLocks(stored) : SaveLocks{};
    if (s.storedWrites)
        locks.folders.merge(s.storedWrites(stored).folders);
    return locks;
}

// The summaries of what a save's two versions wrote, moved once after its writes in the order
// DocumentLifecycle.h gives.
struct WrittenSummaries {
    std::set<QString> folders;
    SalesMonthMoves salesMonths;
    RunningMoves running; // the sales invoice headers' moves of the parties' month rows

    // The rows `written` as they are stored now, added with `sign` (-1: before the take-back);
    // the sales invoice's header unless its voucher took it already.
    void add(const Db &db, const YearContext &year, const WrittenRows &written, int sign,
             bool headerPosted = false) {
        folders.insert(written.folders.begin(), written.folders.end());
        if (!written.salesInvoice)
            return;
        salesMonths.add(db, year, *written.salesInvoice, sign);
        if (!headerPosted)
            running.customerMonths.addSalesInvoice(db, year, *written.salesInvoice, sign);
    }
};

// One try of a save (`deleting` false) or delete, inside the retry's transaction.
Outcome runOnce(const Db &db, const YearContext &year, const DocumentSave &s, bool deleting) {
    SaveLocks locks = s.locks;
    locks.folders.insert(s.writes.folders.begin(), s.writes.folders.end());
    if (s.change) {
        const auto seen = readHeader(db, s.document, false);
        if (!seen)
            return Outcome::Gone;
        locks.merge(storedLocksOf(s, *seen));
    }
    lockForSave(db, locks);

    DocumentWork work{db, year, s.document, std::nullopt, nullptr, {}, &s.writes};
    if (s.change) {
        work.stored = readHeader(db, s.document, true);
        // Lines another clerk wrote again while this one waited on them are not among those the
        // lock woke to; read afresh they are, and the transaction starts again to lock them.
        if (!work.stored)
            return !s.document.voucherLines.isEmpty() && readHeader(db, s.document, false)
                       ? Outcome::Restart
                       : Outcome::Gone;
        if (!covers(locks, storedLocksOf(s, *work.stored)))
            return Outcome::Restart; // changed between the first read and the lock
    }
    if (s.refuse)
        s.refuse(work);

    std::optional<PostingSession> session;
    if (!deleting && s.voucher) {
        session.emplace(db, year, *s.voucher);
        work.session = &*session;
    }
    WrittenSummaries summaries;
    if (work.stored) {
        if (s.storedWrites)
            summaries.add(db, year, s.storedWrites(*work.stored), -1);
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
        summaries.add(db, year, s.writes, +1, work.headerPosted);
    }
    if (session) {
        session->takeBackOrAdd(summaries.running);
        session->post();
    } else {
        summaries.running.customerMonths.apply(db, year);
    }
    work.stock.apply(db, year);
    summaries.salesMonths.apply(db, year);
    moveFolderSummaries(db, summaries.folders); // locked at step 1
    if (s.afterPost)
        s.afterPost(work);
    return Outcome::Done;
}

// Runs the tries; true when done, false when the document was no longer stored.
bool run(const Db &db, const YearContext &year, const DocumentSave &s, bool deleting) {
    bool stored = true;
    retryConcurrentSave(db, [&] {
        switch (runOnce(db, year, s, deleting)) {
        case Outcome::Done:
            return true;
        case Outcome::Gone:
            if (!deleting)
                throw DocumentGoneError();
            stored = false;
            return true;
        case Outcome::Restart:
            break;
        }
        return false;
    });
    return stored;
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

void WrittenRows::addFolder(const QString &folderNo) {
    if (const QString folder = folderNo.trimmed(); !folder.isEmpty())
        folders.insert(folder);
}

void DocumentWork::post(PostingSession &voucher) {
    if (writes && writes->salesInvoice) {
        RunningMoves header;
        header.customerMonths.addSalesInvoice(db, year, *writes->salesInvoice);
        voucher.takeBackOrAdd(header);
        headerPosted = true;
    }
    voucher.post();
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
