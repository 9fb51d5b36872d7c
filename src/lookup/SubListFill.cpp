#include "lookup/SubListFill.h"

#include "core/ui/TextTableModel.h"

#include <QRegularExpression>
#include <iterator>
#include <optional>

namespace tarvik::lookup {

using platform::Backend;

namespace {

// Lines gathered a block at a time and joined once at the end: a list of 100,000 lines is then
// moved once, not again at every growth of one vector (and its memory touched afresh each time).
class LineBlocks {
public:
    LineBlocks(std::vector<QString> &into, int columns) : into_(into), columns_(size_t(columns)) {}

    // A new line of empty cells.
    QString *newLine() {
        if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
            blocks_.emplace_back();
            blocks_.back().reserve(columns_ * LinesPerBlock);
        }
        std::vector<QString> &b = blocks_.back();
        b.resize(b.size() + columns_);
        return b.data() + b.size() - columns_;
    }

    void join() {
        if (into_.empty() && blocks_.size() == 1) {
            into_ = std::move(blocks_.front());
            blocks_.clear();
            return;
        }
        size_t total = into_.size();
        for (const auto &b : blocks_)
            total += b.size();
        into_.reserve(total);
        for (auto &b : blocks_)
            std::move(b.begin(), b.end(), std::back_inserter(into_));
        blocks_.clear();
    }

private:
    static constexpr size_t LinesPerBlock = 4096;
    std::vector<QString> &into_;
    size_t columns_;
    std::vector<std::vector<QString>> blocks_;
};

// The statement's text without the semicolons it may end with, to be read as a subquery.
QString asSubquery(const LookupQuery &query) {
    QString sql = query.sql.trimmed();
    while (sql.endsWith(u';'))
        sql.chop(1);
    return sql;
}

// Steps over the statement's lines after the first `skip`, at most `limit` of them when
// limit >= 0, handing `first` the first row the statement gives and `line` each line of the
// block; gives whether a line lies beyond them.
template <typename First, typename Line>
bool forEachLineOfBlock(const platform::Db &db, const LookupQuery &query, int skip, int limit,
                        First &&first, Line &&line) {
    bool more = false;
    bool started = false;
    int seen = 0;
    int taken = 0;
    const BoundRead read = boundedRead(db, query, skip, limit);
    db.forEach(read.query.sql, read.query.params, [&](const platform::Row &row) {
        if (!started) {
            started = true;
            first(row);
        }
        if (seen++ < read.skip)
            return true;
        if (limit >= 0 && taken == limit) {
            more = true;
            return false;
        }
        ++taken;
        line(row);
        return true;
    });
    return more;
}

} // namespace

int invListColumns(int fields) {
    return qMax(fields + 1, 5);
}

void layInvListLine(const platform::Row &row, int columns, platform::Backend backend,
                    QString *line) {
    const int fields = row.size();
    for (int f = 0; f < columns - 1 && f < fields && f < 4; ++f)
        line[f] = core::listCellText(row.at(f), backend);
    // The key: the last field, as the dialog returns it.
    if (fields > 0)
        line[columns - 1] =
            fields - 1 < 4 ? line[fields - 1] : core::listCellText(row.at(fields - 1), backend);
}

void laySubListLine(const platform::Row &row, bool keepCode, const QString &kind,
                    platform::Backend backend, QString *line) {
    const int fields = row.size();
    // A seventh field would land in the kind column: only six are listed.
    for (int f = 0; f < fields && f < 6; ++f)
        line[f] = core::listCellText(row.at(f), backend);
    if (keepCode)
        line[6] = fields <= 0      ? QString()
                  : fields - 1 < 6 ? line[fields - 1]
                                   : core::listCellText(row.at(fields - 1), backend);
    else
        line[6] = kind;
}

BoundRead boundedRead(const platform::Db &db, const LookupQuery &query, int skip, int limit) {
    // SQLite hands the rows over as they are stepped to: the read stops where the block does.
    // PostgreSQL's server sends the whole result before the client can stop, so the block is
    // asked of it: the lines after `skip`, and one more to tell whether the list goes on.
    if (db.backend() != Backend::Postgres || limit < 0)
        return {query, skip};
    QVariantList params = query.params;
    params << qint64(limit) + 1 << qint64(skip);
    return {LookupQuery(QStringLiteral("SELECT * FROM (%1) AS list_lines LIMIT ? OFFSET ?")
                            .arg(asSubquery(query)),
                        params),
            0};
}

SubListLines readInvListLines(const platform::Db &db, const LookupQuery &query, int skip,
                              int limit) {
    SubListLines out;
    out.columns = 6;
    appendInvListLines(db, query, skip, limit, out);
    return out;
}

bool appendInvListLines(const platform::Db &db, const LookupQuery &query, int skip, int limit,
                        SubListLines &out) {
    out.more = false;
    if (query.isEmpty())
        return false;
    const Backend backend = db.backend();
    int fields = 0;
    std::optional<LineBlocks> lines;
    out.more = forEachLineOfBlock(
        db, query, skip, limit,
        [&](const platform::Row &row) {
            fields = row.size();
            out.columns = invListColumns(fields);
            lines.emplace(out.cells, out.columns);
        },
        [&](const platform::Row &row) {
            layInvListLine(row, out.columns, backend, lines->newLine());
        });
    if (lines)
        lines->join();
    return out.more;
}

int countLines(const platform::Db &db, const LookupQuery &query) {
    if (query.isEmpty())
        return 0;
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) AS list_lines").arg(asSubquery(query)),
                query.params)
        .toInt();
}

QStringList fieldNamesAsWritten(const QString &sql, const QStringList &driverNames) {
    QStringList out;
    // The select list: up to the first FROM outside brackets.
    int depth = 0;
    int end = sql.size();
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 &&
                 sql.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 &&
                 (i == 0 || !sql.at(i - 1).isLetterOrNumber()) &&
                 (i + 4 >= sql.size() || !sql.at(i + 4).isLetterOrNumber())) {
            end = i;
            break;
        }
    }
    const QString selectList = sql.left(end);
    for (const QString &name : driverNames) {
        const QRegularExpression word(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
            QRegularExpression::CaseInsensitiveOption);
        QString spelled = name;
        auto it = word.globalMatch(selectList);
        while (it.hasNext())
            spelled = it.next().captured(0); // the last mention: an alias wins over the column
        out << spelled;
    }
    return out;
}

bool appendSubListLines(const platform::Db &db, const LookupQuery &query, bool keepCode, int skip,
                        int limit, SubListLines &into) {
    into.columns = 7;
    into.more = false;
    if (query.isEmpty())
        return false;
    const Backend backend = db.backend();
    int fields = 0;
    QString kind;
    LineBlocks lines(into.cells, 7);
    into.more = forEachLineOfBlock(
        db, query, skip, limit,
        [&](const platform::Row &row) {
            fields = row.size();
            QStringList names;
            for (int i = 0; i < fields; ++i)
                names << row.columnName(i);
            if (backend == Backend::Postgres)
                names = fieldNamesAsWritten(query.sql, names);
            const bool lastIsParty = fields > 0 && names.last() == QLatin1String("PRTYCODE");
            kind = lastIsParty ? QStringLiteral("0002") : QStringLiteral("0011");
        },
        [&](const platform::Row &row) {
            laySubListLine(row, keepCode, kind, backend, lines.newLine());
        });
    lines.join();
    return into.more;
}

bool SubListStatements::read(int skip, int limit, SubListLines &into) {
    // A read from the start learns afresh where the first statement ends.
    if (skip == 0)
        firstLines_ = -1;
    if (firstLines_ < 0 || skip < firstLines_) {
        const int before = into.lineCount();
        if (appendSubListLines(db_, first_, keepCode_, skip, limit, into))
            return true;
        const int taken = into.lineCount() - before;
        // A read that stepped past the first statement's end (its lines went meanwhile) did
        // not see where it ends: it is counted.
        firstLines_ = taken > 0 || skip == 0 ? skip + taken : countLines(db_, first_);
        if (limit >= 0)
            limit -= taken;
        if (taken > 0 || skip == 0)
            return appendSubListLines(db_, second_, false, 0, limit, into);
    }
    return appendSubListLines(db_, second_, false, qMax(0, skip - firstLines_), limit, into);
}

int SubListStatements::count() const {
    return countLines(db_, first_) + countLines(db_, second_);
}

} // namespace tarvik::lookup
