#pragma once

#include "platform/Db.h"
#include "platform/Errors.h"
#include "platform/RowWriter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tarvik::platform {

// What a record window loaded of a stored record, kept so that its save writes only over the rows
// it showed: a clerk whose copy is older than what another clerk stored since is refused, and
// nothing is written.
//
//     copy_ = StoredCopy::read(db, {{"QEL0002", {{"PRTYCODE", code}}},
//                                   {"QEL0002CUST", {{"PRTYCODE", code}}}});
//     const Party p = readParty(db, year, code);   // read after the copy: a change between the two
//                                                  // refuses the save instead of being lost
//     ...
//     saveUnchanged(db, copy_, [&] { updateParty(db, year, code, entry, uid, today); });
//
// A part is every row of one table under its key (its columns, or all of them) (none, one or many:
// a record's optional terms row, its commission lines, the set of rows a grid loaded); a part
// without a key is every row of its table (a window that shows and replaces a whole table). The
// save's check runs first in the save's own transaction: the parts' rows are locked (PostgreSQL:
// a lock per part that every check of the same part waits for, so rows added by a save that
// committed meanwhile are seen, then FOR UPDATE in the order given; SQLite's write transaction
// already keeps every other writer out), read again and compared whole with what was loaded; a
// row changed, added or removed refuses with StaleCopyError. After the write the copy is read
// again inside the same transaction, so the window's next save compares with what it wrote; a
// save that can change the record's key (or adds the record) names the parts under the key it
// wrote, and the copy follows the record there.
// The first part is the record's own row: when it is gone, the refusal says the record was
// deleted. An empty copy (a new record) checks nothing.
class StoredCopy {
public:
    struct Part {
        QString table;
        RowValues key;
        // The columns the record shows; empty: every column. A table whose rows other saves also
        // write (a product unit's last costs) names the record's own.
        QStringList columns = {};
    };

    StoredCopy() = default;
    // The rows of every part as they are stored now.
    static StoredCopy read(const Db &db, std::vector<Part> parts);

    bool isEmpty() const { return parts_.empty(); }
    // Throws StaleCopyError unless every part holds the rows read (the rows locked first).
    void checkUnchanged(const Db &db) const;
    // The rows of the same parts read again.
    void reread(const Db &db);

private:
    // Each row as its "column=value" texts (null apart from empty), the rows of a part sorted.
    using Rows = std::vector<QStringList>;
    static Rows rowsOf(const Db &db, const Part &part, bool lock);

    std::vector<Part> parts_;
    std::vector<Rows> rows_;
};

// A save over a copy another user's save has changed since it was loaded.
class StaleCopyError : public UserError {
public:
    explicit StaleCopyError(bool gone);
};

// `write` in one transaction after copy.checkUnchanged (a nested transaction of `write` becomes a
// savepoint of it); the copy is read again before the commit. An empty copy: `write` alone.
void saveUnchanged(const Db &db, StoredCopy &copy, const std::function<void()> &write);
// The same, the copy then read under the parts `written` gives after the write (the key the
// record was written with): a changed key or an added record keeps the window's next save checked
// against the row it wrote. With `written`, an empty copy is read after its write too.
//
//     saveUnchanged(db, copy_, [&] { id = saveHotel(db, row); },
//                   [&] { return supplierHotelParts(row.partyCode, row.hotelId); });
void saveUnchanged(const Db &db, StoredCopy &copy, const std::function<void()> &write,
                   const std::function<std::vector<StoredCopy::Part>()> &written);

} // namespace tarvik::platform
