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
// a record's optional terms row, its commission lines). The save's check runs first in the save's
// own transaction: the parts' rows are locked (PostgreSQL: FOR UPDATE in the order given; SQLite's
// write transaction already keeps every other writer out), read again and compared whole with what
// was loaded; a row changed, added or removed refuses with StaleCopyError. After the write the copy
// is read again inside the same transaction, so the window's next save compares with what it wrote.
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

} // namespace tarvik::platform
