#pragma once

#include "lookup/LookupQuery.h"
#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tarvik::lookup {

// The lines a lookup statement gives, laid out in the dialogs' grid columns: columns x lines
// texts, line by line, read straight from the connection's row values.
struct SubListLines {
    int columns = 0;
    std::vector<QString> cells;
    // A line lies beyond the last one read (a read with a limit).
    bool more = false;
    int lineCount() const { return columns > 0 ? int(cells.size() / size_t(columns)) : 0; }
};

// The statement that reads the lines after the first `skip`, at most `limit` of them (limit >= 0)
// and one more that tells whether the list goes on, and the lines its reader still steps over:
// on PostgreSQL the statement bounded to the block (the server would otherwise send every line
// before the first screen), on SQLite the statement itself, its reader stopping at the block.
struct BoundRead {
    LookupQuery query;
    int skip = 0;
};
BoundRead boundedRead(const platform::Db &db, const LookupQuery &query, int skip, int limit);

// The main dialog's columns for a statement of `fields` fields, and a row laid out in them.
int invListColumns(int fields);
void layInvListLine(const platform::Row &row, int columns, platform::Backend backend,
                    QString *line);
// A row in the small dialog's 7 columns, with its code or `kind` in the last.
void laySubListLine(const platform::Row &row, bool keepCode, const QString &kind,
                    platform::Backend backend, QString *line);

// The main dialog's layout: fields 0..3 in columns 0..3, the last field in the last column
// (there are at least five columns, so a short list keeps its key apart from its name columns).
// Reads the lines after the first `skip` (stepped over, not laid out), at most `limit` of them
// when limit >= 0; `more` tells whether the statement has a line beyond them.
SubListLines readInvListLines(const platform::Db &db, const LookupQuery &query, int skip = 0,
                              int limit = -1);
// The same, appending the lines to `into` (lines of the same statement read before), so a list
// read in blocks grows its one store; gives `more`.
bool appendInvListLines(const platform::Db &db, const LookupQuery &query, int skip, int limit,
                        SubListLines &into);
// The number of lines the statement gives, counted by the database.
int countLines(const platform::Db &db, const LookupQuery &query);

// The small dialog's layout: 7 columns, field i in column i (at most six fields), and in column
// 6 either the last field (keepCode) or the LedgerKind: "0002" when the last field is named
// exactly PRTYCODE, else "0011". Appends to `into` the lines after the first `skip`, at most
// `limit` of them when limit >= 0, and gives whether the statement has a line beyond them.
bool appendSubListLines(const platform::Db &db, const LookupQuery &query, bool keepCode, int skip,
                        int limit, SubListLines &into);

// The small dialog's two statements as one list, the second's lines after the first's (the
// first keeps its code when asked, the second always shows its kind), read in blocks whose
// `skip` and `limit` count over both:
//
//   SubListStatements list(db, accounts, parties, keepCode);
//   list.read(0, 256, lines);        // the first block, from either statement or both
//   list.read(255, 512, lines);      // read on
class SubListStatements {
public:
    SubListStatements(platform::Db db, LookupQuery first, LookupQuery second, bool keepCode)
        : db_(std::move(db)), first_(std::move(first)), second_(std::move(second)),
          keepCode_(keepCode) {}
    // Appends the lines after the first `skip`, at most `limit` of them (limit < 0: the rest),
    // and gives whether more lie beyond them; throws platform::DbError.
    bool read(int skip, int limit, SubListLines &into);
    // The number of lines of both, counted by the database.
    int count() const;

private:
    platform::Db db_;
    LookupQuery first_;
    LookupQuery second_;
    bool keepCode_;
    int firstLines_ = -1; // the first statement's lines, once a read has reached its end
};

// The result column names as the statement spells them (PostgreSQL folds unquoted names).
QStringList fieldNamesAsWritten(const QString &sql, const QStringList &driverNames);

} // namespace tarvik::lookup
