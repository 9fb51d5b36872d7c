#pragma once

#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/SaveLocks.h"
#include "core/posting/StockQuantities.h"
#include "core/posting/UnpostDocument.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Errors.h"
#include "platform/RowWriter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <set>

namespace tarvik::core::inline posting {

// The one save and delete of a stored document, over a small description of its kind:
//
//   DocumentSave s;
//   s.document = {year.table("QEL0008SA_"), {{"TRANID", tranId}}, {lines, charges}};
//   s.change = editing;                               // numbers drawn before, once
//   s.drawn = drawn;                                  // a new one's numbers (DrawnNumbers)
//   s.locks.parties.insert(customer);                 // what the new version locks
//   s.storedLocks = [&](const Row &h) { ... };        // what the stored version locks
//   s.voucher = VoucherHeader{...};                   // none: no voucher (orders, transfers)
//   s.refuse = [&](DocumentWork &w) { ... };          // checks under the locks; throw to refuse
//   s.posted = [&](const Row &h) { return PostedDocument{...}; };
//   s.takeBack = [&](DocumentWork &w) { ... };        // what the stored version did beyond it
//   s.write = [&](DocumentWork &w) { writeHeader(w, header); ... };
//   s.afterPost = [&](DocumentWork &w) { ... };       // what it keeps of the posted running rows
//   s.writes.addFolder(folderNo);                     // what it writes that summaries are kept of
//   s.storedWrites = [&](const Row &h) { ... };       // what the stored version wrote of them
//   saveDocument(db, year, s);                        // or deleteDocument(db, year, s)
//
// One transaction, its locks always in this order, so two saves never wait on each other in a
// circle:
//   1. folders (those the new and the stored version write among them) and parties, then the paid
//      items (open items) of the new and the stored version, each in key order (lockForSave);
//   2. the stored header, with SELECT ... FOR UPDATE on a row every save keeps: a change updates
//      the header in place and removes and writes again only its lines, so a clerk who waited
//      wakes to the row the first one wrote. A header gone meanwhile refuses the change
//      (DocumentGoneError); a delete finds nothing to do. When the locked header names parties or
//      items that step 1 did not lock (another clerk changed it meanwhile), the transaction starts
//      again with them. A voucher without a header (voucherRows) locks its lines in its place:
//      every change writes them again, so a clerk who waited on them wakes to none; when the
//      voucher is stored by then the transaction starts again, otherwise it is gone as a header
//      would be;
//   3. the orders and documents a kind takes inside its write (a guarded UPDATE), after its
//      header;
//   4. the running rows of accounts, parties and products last, in code order, through the
//      posting session's post() (a kind without a voucher applies its stock moves the same way).
// SQLite's write lock (BEGIN IMMEDIATE) already puts every save in a line. Between 2 and 4 the
// stored version is taken back (the kind's takeBack, then UnpostDocument of what it posted) and
// its lines removed, then the kind writes the new version and the voucher is posted. Every
// summary of what the two versions wrote (WrittenRows) moves once, after the writes, in this order:
//   a. the running rows of accounts, parties and products and the VAT day rows, with the parties'
//      month rows (a sales invoice's header among their moves), through post() (a kind that posts
//      its own voucher in `write` through work.post()); a kind without a voucher: the parties'
//      month rows, then its stock moves (work.stock, products in code order);
//   b. the sales summaries' month rows of the sales invoice's lines (SalesMonths), in key order;
//   c. the folders' summaries, in key order (moveFolderSummaries; a save outside the lifecycle
//      that writes a folder's rows takes the same step through refreshFolderTotals);
//   d. what the kind keeps of the running rows (afterPost).
// A deadlock or serialization failure runs the transaction again (nothing of it stayed; the retry
// the batch saves share, retryConcurrentSave) and, when it keeps failing, ends as
// ConcurrentSaveError; every refusal leaves nothing written, and gives the numbers
// the new document drew back to their series (giveBackNumbers) unless the refusal is that one of
// them is already stored (a unique key broken, or DrawnNumberHeld: the series stands behind its
// rows and moves on).

// The stored rows of one document. A voucher with no header row of its own (a cash, journal,
// bank or card voucher) leaves `header` empty: its stored version is its voucher, taken back on
// every change and delete. Its lines stand for the header (voucherRows): locked in step 2, and the
// voucher gone when none is left, so a window that recalled it cannot post it again once another
// clerk deleted it.
struct DocumentRows {
    QString header;          // the header table, full per-year name; empty: none
    platform::RowValues key; // the header's key: {{"TRANID", 501}}, {{"VRNO", "7"}, {"VRTYPE", 16}}
    QStringList lines;       // tables whose rows of the same key are removed and written again
    platform::RowValues lineKey; // the lines' key where it is narrower than the header's
    // A voucher without a header: the table of its lines, whose rows of `key` (its type and
    // number) stand for the header. Empty: the header stands for itself, or nothing does.
    QString voucherLines;
};

// The rows of the voucher of that type and number in the year, which has no header: its lines.
DocumentRows voucherRows(const YearContext &year, int vrtype, qint64 vrno);

// What a version of a document writes that summaries are kept of beyond its voucher's lines.
struct WrittenRows {
    // Folders whose header, price lines, invoices or invoice lines it writes; "" is left out.
    std::set<QString> folders;
    // The sales invoice (QEL0008SA_ header, QEL0009SA_ lines) it writes, by TRANID.
    std::optional<qint64> salesInvoice;
    void addFolder(const QString &folderNo);
};

// What a kind's steps work with inside the transaction.
struct DocumentWork {
    platform::Db db;
    YearContext year;
    const DocumentRows &document;
    std::optional<platform::Row> stored; // the stored header under its lock; none: a new one
    PostingSession *session = nullptr;   // a kind with a voucher
    StockMoves stock;                    // a kind without one: its stock, applied at the end
    const WrittenRows *writes = nullptr; // what the new version writes
    bool headerPosted = false;

    // Posts a voucher the kind writes itself inside `write` (a save without `voucher`), once its
    // sales invoice's header is written: the header's moves of the parties' month rows go with it.
    void post(PostingSession &voucher);
};

struct DocumentSave {
    DocumentRows document;
    bool change = false; // the stored document of `document.key` is changed (or deleted)
    DrawnNumbers drawn;  // what a new document drew before the transaction
    SaveLocks locks;     // what the new version locks
    // What the stored version locks (its parties, own items, the items it moved); read first
    // without a lock and again under it.
    std::function<SaveLocks(const platform::Row &stored)> storedLocks;
    std::optional<VoucherHeader> voucher;       // the new version's voucher; none: it posts nothing
    std::function<void(DocumentWork &)> refuse; // the checks made again under the locks
    std::function<std::optional<PostedDocument>(const platform::Row &stored)> posted;
    std::function<void(DocumentWork &)> takeBack; // what the stored version did beyond its voucher
    std::function<void(DocumentWork &)> write;    // the new version (not called by a delete)
    // What the kind keeps from the running rows once the voucher is posted (a box's copy of its
    // balance); last, by a delete too.
    std::function<void(DocumentWork &)> afterPost;
    WrittenRows writes; // what the new version writes: its folders are locked at step 1
    // What the stored version wrote, whose summaries its take-back moves; read first without a
    // lock and again under it, as storedLocks.
    std::function<WrittenRows(const platform::Row &stored)> storedWrites;
};

// A change of a document another user deleted meanwhile; nothing was written.
class DocumentGoneError : public platform::UserError {
public:
    DocumentGoneError();
};

// Saves a new document or a change of a stored one, in one transaction.
void saveDocument(const platform::Db &db, const YearContext &year, const DocumentSave &save);

// Deletes the stored document (its header and lines) with what it posted and did, in one
// transaction; false when it was no longer stored.
bool deleteDocument(const platform::Db &db, const YearContext &year, const DocumentSave &save);

// The header of `document.key` under its row lock (another document's, inside a save's
// transaction); none when it is not stored.
std::optional<platform::Row> lockedHeader(const platform::Db &db, const DocumentRows &document);

// The header of the new version: inserted for a new document, updated in place for a change.
void writeHeader(const DocumentWork &work, const platform::RowValues &row);

// The save (or delete) of a voucher with no header row, numbered `voucher.vrno`: a change takes
// back the stored voucher (its lines and its own open items in both ledgers) after locking the
// parties of its party lines and those items, then its lines (voucherRows); one no longer stored
// is refused (DocumentGoneError). The caller adds the new version's parties to `locks`, its
// `write` (lines through `work.session`) and what its kind does beyond the voucher.
DocumentSave voucherSave(const platform::Db &db, const YearContext &year,
                         const VoucherHeader &voucher, bool change);

} // namespace tarvik::core::inline posting
