/*
 * Reads an ordered SELECT in blocks that start from a row's key instead of a row number.
 * statementOrder takes the text apart without a full SQL parser and refuses what it cannot follow,
 * in which case KeyedList::of gives null. The statement is then wrapped so that its fields are
 * called f0, f1 and so on, and after() and before() read forward or backward from a key.
 * firstStartingWith finds typed text in any mix of case by jumping from one possible spelling to
 * the next. It looks in columns that earlier reads have shown to hold text, so a block must be
 * read first.
 */
#include "lookup/KeyedList.h"

#include "lookup/SubListFill.h"
#include "platform/Errors.h"

#include <QRegularExpression>
#include <algorithm>

namespace tarvik::lookup {

namespace {

// The statement's text split at `separator` where it stands outside brackets and quotes.
QStringList splitTopLevel(const QString &text, QChar separator) {
    // For example "a, COALESCE(b, 0), 'x,y'" gives three parts, because the commas inside the
    // brackets and the quotes do not count.
    QStringList parts;
    int depth = 0;
    QChar quote;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A doubled quote, as in 'it''s', closes and opens again at once, so the text after it is
        // still taken as quoted.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && c == separator) {
            parts << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    // The last part is added even when empty, so empty text gives one empty part; statementOrder
    // refuses such a field.
    parts << text.mid(start).trimmed();
    return parts;
}

struct Word {
    // The index in the text that was scanned, so callers can cut that same text with it.
    int at;
    QString upper;
};

// The words of the statement outside brackets and quotes, upper-cased, with their places.
std::vector<Word> topLevelWords(const QString &sql) {
    std::vector<Word> words;
    int depth = 0;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // A word starts where no letter, digit, underscore or dot stands before it. In
            // "p.ORDER" neither part is taken for the keyword, as "P" is one word and the name
            // after the dot is skipped.
            --depth;
        } else if (depth == 0 && (c.isLetter() || c == u'_') &&
                   (i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == u'_' ||
                                sql.at(i - 1) == u'.'))) {
            int end = i;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'))
                ++end;
            words.push_back({i, sql.mid(i, end - i).toUpper()});
            // The loop adds one itself, so scanning goes on with the character just after the
            // word.
            i = end - 1;
        }
    }
    return words;
}

// Makes two spellings of one expression comparable: p . "Name" and P.NAME both give P.NAME.
QString normalised(const QString &text) {
    QString out;
    for (const QChar c : text)
        if (!c.isSpace() && c != u'"')
            out += c.toUpper();
    return out;
}

// A plain column name without its table: "p.PRTYNAME" gives "PRTYNAME"; "" for an expression.
QString bareColumn(const QString &text) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.\"]+$"));
    const QString n = normalised(text);
    if (!plain.match(n).hasMatch())
        return {};
    // Without a dot lastIndexOf gives -1 and the whole name is kept.
    return n.mid(n.lastIndexOf(u'.') + 1);
}

// An item of the select list as expression and alias ("" when it has none).
std::pair<QString, QString> expressionAndAlias(const QString &item) {
    // Brackets are skipped, so the AS of "CAST(x AS INTEGER)" is not taken for an alias. Searching
    // from the end finds the outer one in "CAST(x AS INTEGER) AS n": the expression is the cast
    // and the alias is n.
    const std::vector<Word> words = topLevelWords(item);
    for (auto w = words.rbegin(); w != words.rend(); ++w)
        if (w->upper == QLatin1String("AS"))
            return {item.left(w->at).trimmed(), item.mid(w->at + 2).trimmed()};
    return {item, {}};
}

// Sorted and without doubles, so front() is the least form: "s" gives S and s, while "5" gives
// itself once. nextCaseFormAbove relies on this order to find the nearest larger form first.
std::vector<QChar> caseForms(QChar c) {
    std::vector<QChar> forms{c, c.toUpper(), c.toLower()};
    std::sort(forms.begin(), forms.end());
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    return forms;
}

// The least string above every string that starts with `text`.
QString pastEveryStartingWith(const QString &text) {
    QString next = text;
    // text must not be empty. "Sm" gives "Sn", so the range from "Sm" up to but not including "Sn"
    // holds just the strings that begin with "Sm".
    const QChar last = next.back();
    if (last.unicode() == 0xFFFF)
        return next + QChar(0xFFFF);
    next.back() = QChar(last.unicode() + 1);
    return next;
}

// Lists compare as their keys do: field by field, texts by code point, numbers by value.
bool keyBefore(const QVariantList &a, const QVariantList &b) {
    for (int i = 0; i < a.size() && i < b.size(); ++i) {
        // A pair that is neither less nor greater leaves the decision to the next field. Equal
        // lists give false, so this is a strict order and a row is not before itself.
        const QPartialOrdering o = QVariant::compare(a.at(i), b.at(i));
        if (o == QPartialOrdering::Less)
            return true;
        if (o == QPartialOrdering::Greater)
            return false;
    }
    return false;
}

// Bounded probes: a prefix whose case forms begin rows in many places gives up (and finds none)
// rather than walk the list.
constexpr int MostProbes = 64;
// Rows of one case form of a prefix that are sorted apart rather than met in the list's order.
constexpr int ManyRows = 256;

} // namespace

// "smi" gives "SMI", as capitals have lower code points than small letters. No string that starts
// with the prefix in any case sorts below it, so a search can begin there.
QString leastCaseForm(const QString &prefix) {
    QString out;
    out.reserve(prefix.size());
    for (const QChar c : prefix)
        out += caseForms(c).front();
    return out;
}

// Gives the least spelling of the prefix that sorts above text, so a search can skip the rows
// between. With the prefix "sm", the text "SNOW" gives "Sm", "Sz" gives "sM", and "t" gives
// nothing because no spelling is left above it.
std::optional<QString> nextCaseFormAbove(const QString &text, const QString &prefix) {
    // j counts the leading characters of text that agree with the prefix when case is ignored.
    qsizetype j = 0;
    while (j < prefix.size() && j < text.size()) {
        const auto forms = caseForms(prefix.at(j));
        if (std::find(forms.begin(), forms.end(), text.at(j)) == forms.end())
            break;
        ++j;
    }
    if (j == prefix.size())
        return std::nullopt; // `text` itself starts with a case form
    // text is a shorter beginning of the prefix, so completing it gives the nearest spelling: "S"
    // with the prefix "sm" gives "SM".
    if (j == text.size())
        return text + leastCaseForm(prefix.mid(j));
    // A change as far right as possible gives the smallest step up. Where no form at a place is
    // larger, the place before it is raised and what follows starts again at its least form, as
    // when "Sz" becomes "sM".
    for (qsizetype i = j; i >= 0; --i) {
        for (const QChar form : caseForms(prefix.at(i)))
            if (form > text.at(i))
                return text.left(i) + form + leastCaseForm(prefix.mid(i + 1));
    }
    return std::nullopt;
}

// Gives the statement without its ORDER BY, its fields, and the indexes of the fields it is
// ordered by, or nothing when reading by keys could give other rows or another order than the
// statement itself.
std::optional<StatementOrder> statementOrder(const QString &sqlText) {
    QString sql = sqlText.trimmed();
    // A closing semicolon would end up inside the brackets when the body is wrapped as a subquery.
    while (sql.endsWith(u';'))
        sql = sql.chopped(1).trimmed();
    const std::vector<Word> words = topLevelWords(sql);
    // A statement that opens with WITH or a bracket is refused here.
    if (words.empty() || words.front().upper != QLatin1String("SELECT"))
        return std::nullopt;
    int selectEnd = words.front().at + 6;
    int from = -1;
    int orderAt = -1;
    int termsAt = -1;
    for (size_t i = 0; i < words.size(); ++i) {
        const Word &w = words[i];
        // These words combine or cut the result, so a key condition put around the statement would
        // not continue the same list. Inside brackets they do no harm and are not seen.
        static const QStringList refused{QStringLiteral("UNION"),  QStringLiteral("INTERSECT"),
                                         QStringLiteral("EXCEPT"), QStringLiteral("LIMIT"),
                                         QStringLiteral("OFFSET"), QStringLiteral("FETCH")};
        if (refused.contains(w.upper))
            return std::nullopt;
        // DISTINCT or ALL stays in the body but must not become part of the first field's text.
        if (i == 1 && (w.upper == QLatin1String("DISTINCT") || w.upper == QLatin1String("ALL")))
            selectEnd = w.at + w.upper.size();
        if (from < 0 && w.upper == QLatin1String("FROM"))
            from = w.at;
        // The ORDER BY of a window function stands in brackets and is not among these words.
        if (w.upper == QLatin1String("ORDER") && i + 1 < words.size() &&
            words[i + 1].upper == QLatin1String("BY")) {
            orderAt = w.at;
            termsAt = words[i + 1].at + 2;
        }
    }
    // orderAt is still -1 when there is no ORDER BY, so this refuses that case as well.
    if (from < 0 || orderAt < from)
        return std::nullopt;
    StatementOrder out;
    out.body = sql.left(orderAt).trimmed();
    out.fields = splitTopLevel(sql.mid(selectEnd, from - selectEnd), u',');
    std::vector<std::pair<QString, QString>> items;
    for (const QString &f : out.fields) {
        // A star hides how many fields there are, and the names f0, f1 and so on need one for
        // each.
        if (f.isEmpty() || f == QLatin1String("*") || f.endsWith(QLatin1String(".*")))
            return std::nullopt;
        items.push_back(expressionAndAlias(f));
    }
    for (QString term : splitTopLevel(sql.mid(termsAt), u',')) {
        static const QRegularExpression ascending(QStringLiteral("\\s+ASC$"),
                                                  QRegularExpression::CaseInsensitiveOption);
        term.remove(ascending);
        const std::vector<Word> termWords = topLevelWords(term);
        // The key comparisons run one way for the whole row, so a descending term, a rule for
        // Nulls or another collation cannot be followed.
        for (const Word &w : termWords)
            if (w.upper == QLatin1String("DESC") || w.upper == QLatin1String("NULLS") ||
                w.upper == QLatin1String("COLLATE"))
                return std::nullopt;
        int field = -1;
        bool isPlace = false;
        const int place = term.toInt(&isPlace);
        if (isPlace) {
            // A number names a field by its place counted from 1: "ORDER BY 2" gives index 1, and
            // a place outside the select list is refused.
            field = place >= 1 && place <= int(items.size()) ? place - 1 : -1;
        } else {
            const QString wanted = normalised(term);
            // A full match of expression or alias goes first, so an alias wins over a column that
            // merely has the same bare name.
            for (size_t i = 0; i < items.size() && field < 0; ++i)
                if (normalised(items[i].first) == wanted ||
                    (!items[i].second.isEmpty() && normalised(items[i].second) == wanted))
                    field = int(i);
            const QString bare = bareColumn(term);
            // Then the table is ignored: "ORDER BY PRTYNAME" finds the field "p.PRTYNAME".
            for (size_t i = 0; i < items.size() && field < 0 && !bare.isEmpty(); ++i)
                if (bareColumn(items[i].first) == bare)
                    field = int(i);
        }
        if (field < 0)
            return std::nullopt;
        // A field repeated in the ORDER BY cannot change the order and would only lengthen the
        // key.
        if (std::find(out.order.begin(), out.order.end(), field) == out.order.end())
            out.order.push_back(field);
    }
    if (out.order.empty())
        return std::nullopt;
    return out;
}

// The name without table and quotes, the alias going before the expression: p."PRTYCODE" gives
// PRTYCODE, and "x AS CODE" gives CODE.
QString lastFieldName(const StatementOrder &order) {
    if (order.fields.isEmpty())
        return {};
    const auto [expression, alias] = expressionAndAlias(order.fields.last());
    QString name = alias.isEmpty() ? expression : alias;
    name.remove(u'"');
    return name.mid(name.lastIndexOf(u'.') + 1).trimmed();
}

std::shared_ptr<KeyedList> KeyedList::of(const platform::Db &db, const LookupQuery &query,
                                         const Columns &columns, Layout layout) {
    auto order = statementOrder(query.sql);
    if (!order)
        return nullptr;
    // Worked out before the order is moved into the new list, which empties it here.
    const int width = columns(int(order->fields.size()));
    return std::shared_ptr<KeyedList>(
        new KeyedList(db, query, std::move(*order), width, std::move(layout)));
}

KeyedList::KeyedList(platform::Db db, LookupQuery query, StatementOrder order, int columns,
                     Layout layout)
    : db_(std::move(db)), query_(std::move(query)), order_(std::move(order)), columns_(columns),
      layout_(std::move(layout)) {
    // With three fields ordered by the first, the keys become fields 0 and 2, and each block's key
    // lists hold those two values in that order.
    keys_ = order_.order;
    // The key the list returns (its last field) settles two rows of one name.
    const int last = int(order_.fields.size()) - 1;
    if (std::find(keys_.begin(), keys_.end(), last) == keys_.end())
        keys_.push_back(last);
    // Nothing counts as text until read() has met a string in the field.
    isText_.assign(order_.fields.size(), false);
}

// For two fields with key 0 this gives "WITH list_lines (f0, f1) AS (...) SELECT * FROM list_lines
// ORDER BY f0". Values are bound by position: the query's own first, then those of the condition,
// and the limit last.
QString KeyedList::statement(const QString &where, bool descending, bool limited,
                             bool sortedApart) const {
    QStringList names;
    for (int i = 0; i < int(order_.fields.size()); ++i)
        names << QStringLiteral("f%1").arg(i);
    // "+f0" keeps SQLite from walking the order's index (a few rows found by another are sorted).
    const QString term = sortedApart && db_.backend() == platform::Backend::Sqlite
                             ? QStringLiteral("+f%1")
                             : QStringLiteral("f%1");
    QStringList order;
    for (int k : keys_)
        order << (descending ? term.arg(k) + QStringLiteral(" DESC") : term.arg(k));
    QString sql = QStringLiteral("WITH list_lines (%1) AS (%2) SELECT * FROM list_lines")
                      .arg(names.join(QStringLiteral(", ")), order_.body);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    if (limited)
        sql += QStringLiteral(" LIMIT ?");
    return sql;
}

QString KeyedList::beyond(const QVariantList &key, bool forward, bool inclusive, int from,
                          QVariantList &values) const {
    const QString beyondOp = forward ? QStringLiteral(">") : QStringLiteral("<");
    // Equality is allowed on the last key alone; on an earlier one it would let in rows that a
    // later key places on the wrong side.
    const QString lastOp = inclusive ? beyondOp + u'=' : beyondOp;
    // With keys f0 and f2 at "Smith" and 7, forward and inclusive, the result is "f0 >= ? AND (f0
    // > ? OR (f0 = ? AND f2 >= ?))" with the values Smith, Smith, Smith, 7.
    const int m = int(keys_.size());
    // (k0 > a OR (k0 = a AND (k1 > b OR (k1 = b AND k2 >= c)))), built from the last key out.
    QString condition;
    QVariantList conditionValues;
    for (int j = m - 1; j >= from; --j) {
        const QString f = QStringLiteral("f%1").arg(keys_[size_t(j)]);
        if (j == m - 1) {
            condition = f + u' ' + lastOp + QStringLiteral(" ?");
            conditionValues = {key.value(j)};
        } else {
            condition = QStringLiteral("(%1 %2 ? OR (%1 = ? AND %3))").arg(f, beyondOp, condition);
            // The outer key's two values go before the inner ones, in step with the question marks
            // in the text.
            conditionValues = QVariantList{key.value(j), key.value(j)} + conditionValues;
        }
    }
    // With one key left the condition is already a plain range.
    if (m - from == 1) {
        values += conditionValues;
        return condition;
    }
    // The first key bounds the range alone too, so the read starts in its index.
    const QString first = QStringLiteral("f%1 %2= ? AND ").arg(keys_[size_t(from)]).arg(beyondOp);
    values << key.value(from);
    values += conditionValues;
    return first + condition;
}

// Reads one of the two parts of the list: rows with a Null first key, or rows with a value there.
// Without a key the whole part is read from its near end; the result tells whether that part has
// more rows than the limit.
bool KeyedList::readSection(bool nullSection, const QVariantList *key, bool forward, bool inclusive,
                            int limit, Block &out) const {
    const QString f = QStringLiteral("f%1").arg(keys_.front());
    QVariantList values = query_.params;
    QString where = f + (nullSection ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
    if (key && !nullSection) {
        where = beyond(*key, forward, inclusive, 0, values);
    } else if (key) {
        // Rows without a first key stand in the order of the keys after it.
        if (keys_.size() > 1)
            where += QStringLiteral(" AND ") + beyond(*key, forward, inclusive, 1, values);
        else if (!inclusive)
            where += QStringLiteral(" AND 1 = 0");
    }
    // One row more than wanted is asked for, which lets read() see that the list goes on. A
    // negative limit means no limit.
    if (limit >= 0)
        values << qint64(limit) + 1;
    return read(statement(where, !forward, limit >= 0, false), values, limit, out);
}

// Appends to out, so cells and keys already there stay; true means a row beyond the limit was met.
// isText_ is updated on the way.
bool KeyedList::read(const QString &sql, const QVariantList &values, int limit, Block &out) const {
    bool more = false;
    int taken = 0;
    const int fields = int(order_.fields.size());
    db_.forEach(sql, values, [&](const platform::Row &row) {
        // The extra row proves there is more but is not laid out; returning false ends the
        // reading.
        if (limit >= 0 && taken == limit) {
            more = true;
            return false;
        }
        // The keys are picked by field index, so a text split into another number of fields would
        // give wrong keys without any sign.
        if (row.size() != fields)
            throw platform::DbError(QStringLiteral("The list's fields are not those of its text."),
                                    sql);
        ++taken;
        // Room for one line is made first and the layout writes into it, so the cells of line n
        // start at n times the column count.
        const size_t at = out.cells.size();
        out.cells.resize(at + size_t(columns_));
        layout_(row, columns_, out.cells.data() + at);
        QVariantList key;
        key.reserve(qsizetype(keys_.size()));
        for (int k : keys_)
            key << row.at(k);
        out.keys.push_back(std::move(key));
        // A Null says nothing about its field, so the field stays open until a row with a value
        // comes. Once found to be text, it is not checked again.
        for (int f = 0; f < fields; ++f)
            if (!isText_[size_t(f)]) {
                const QVariant v = row.at(f);
                isText_[size_t(f)] = !v.isNull() && v.typeId() == QMetaType::QString;
            }
        return true;
    });
    return more;
}

// Rows whose first key is Null come first on SQLite and last on PostgreSQL, and no comparison
// reaches them: a read from a key goes on into their section, or out of it, by a read of its own.
void KeyedList::after(const QVariantList &key, bool inclusive, int limit, Block &out) {
    // No key means the start of the list, and one plain read covers both the Null rows and the
    // others in the database's own order.
    if (key.isEmpty()) {
        QVariantList values = query_.params;
        if (limit >= 0)
            values << qint64(limit) + 1;
        out.more = read(statement({}, false, limit >= 0, false), values, limit, out);
        return;
    }
    const bool inNulls = key.value(0).isNull();
    const size_t before = out.keys.size();
    out.more = readSection(inNulls, &key, true, inclusive, limit, out);
    const bool nullsFirst = db_.backend() == platform::Backend::Sqlite;
    // Going forward, a second part follows after the Null rows on SQLite, or after the rows with
    // values on PostgreSQL.
    if (!out.more && inNulls == nullsFirst) {
        // With a limit of 50 and 30 rows found, 20 are left. With 0 left the second read adds
        // nothing but still finds out whether more rows follow.
        const int left = limit < 0 ? -1 : limit - int(out.keys.size() - before);
        out.more = readSection(!inNulls, nullptr, true, false, left, out);
    }
}

void KeyedList::before(const QVariantList &key, int limit, Block &out) {
    Block nearestFirst;
    if (key.isEmpty()) {
        QVariantList values = query_.params;
        if (limit >= 0)
            values << qint64(limit) + 1;
        out.more = read(statement({}, true, limit >= 0, false), values, limit, nearestFirst);
    } else {
        const bool inNulls = key.value(0).isNull();
        out.more = readSection(inNulls, &key, false, false, limit, nearestFirst);
        const bool nullsFirst = db_.backend() == platform::Backend::Sqlite;
        // The mirror of after(): going backward, the rows with values lead back into the Null rows
        // on SQLite, and the Null rows lead back to the others on PostgreSQL.
        if (!out.more && inNulls != nullsFirst) {
            const int left = limit < 0 ? -1 : limit - int(nearestFirst.keys.size());
            out.more = readSection(!inNulls, nullptr, false, false, left, nearestFirst);
        }
    }
    const size_t rows = nearestFirst.keys.size();
    const size_t width = size_t(columns_);
    out.cells.reserve(out.cells.size() + rows * width);
    // Whole lines are reversed while the cells within a line keep their order; the count is tested
    // before it drops, so the unsigned index never goes below zero.
    for (size_t r = rows; r-- > 0;) {
        for (size_t c = 0; c < width; ++c)
            out.cells.push_back(std::move(nearestFirst.cells[r * width + c]));
        out.keys.push_back(std::move(nearestFirst.keys[r]));
    }
}

int KeyedList::count() {
    return countLines(db_, query_);
}

bool KeyedList::fieldIsText(int field) const {
    return field >= 0 && size_t(field) < isText_.size() && isText_[size_t(field)];
}

// For the list's first key the first row found is also the first in list order. With "sm" the
// search starts at "SM"; if the next row is "SNOW" it jumps to "Sm", where "Smith" would be the
// answer.
std::optional<QVariantList> KeyedList::firstMatchInOrder(const QString &prefix) {
    const QString f = QStringLiteral("f%1").arg(keys_.front());
    QString from = leastCaseForm(prefix);
    for (int probe = 0; probe < MostProbes; ++probe) {
        QVariantList values = query_.params;
        values << from << qint64(1);
        Block b;
        // The statement itself is limited to one row through its bound 1, so read() gets no limit
        // of its own.
        read(statement(f + QStringLiteral(" >= ?"), false, true, false), values, -1, b);
        if (b.keys.empty())
            return std::nullopt;
        const QString text = b.keys.front().value(0).toString();
        if (text.startsWith(prefix, Qt::CaseInsensitive))
            return b.keys.front();
        const auto next = nextCaseFormAbove(text, prefix);
        if (!next)
            return std::nullopt;
        // The new start lies above the text just read, so each probe moves forward.
        from = *next;
    }
    return std::nullopt;
}

// Finds the earliest row in list order whose given column starts with the prefix, for a column the
// list is not primarily ordered by. When `before` is given, a row that does not come ahead of it
// is no gain, and nothing is returned.
std::optional<QVariantList>
KeyedList::firstMatchOfField(int field, const QString &prefix,
                             const std::optional<QVariantList> &before) {
    // The case forms of the prefix that begin rows, found in the column's own order, and the
    // first row of the list's order among each form's rows.
    const QString f = QStringLiteral("f%1").arg(field);
    QStringList names;
    for (int i = 0; i < int(order_.fields.size()); ++i)
        names << QStringLiteral("f%1").arg(i);
    const QString inColumnOrder =
        QStringLiteral("WITH list_lines (%1) AS (%2) SELECT %3 FROM list_lines WHERE %3 >= ? "
                       "ORDER BY %3 LIMIT 1")
            .arg(names.join(QStringLiteral(", ")), order_.body, f);
    std::optional<QVariantList> best;
    QString from = leastCaseForm(prefix);
    for (int probe = 0; probe < MostProbes; ++probe) {
        QVariantList values = query_.params;
        values << from;
        const auto found = db_.row(inColumnOrder, values);
        if (!found)
            break;
        const QString text = platform::toText(found->at(0));
        // No row starts with a spelling between from and this text, so the search jumps to the
        // next spelling above it.
        if (!text.startsWith(prefix, Qt::CaseInsensitive)) {
            const auto next = nextCaseFormAbove(text, prefix);
            if (!next)
                break;
            from = *next;
            continue;
        }
        // The prefix as this row spells it: "Smith" found for "sm" gives "Sm". The rows from "Sm"
        // up to "Sn" are dealt with now, and the next probe starts at "Sn".
        const QString form = text.left(prefix.size());
        from = pastEveryStartingWith(form);
        // Few rows of this form: found by the column's index and sorted into the list's order.
        // Many: met walking the list's order, no further than the best line found so far.
        QVariantList formValues = query_.params;
        formValues << form << from;
        // The inner LIMIT stops the count at ManyRows, so a very common beginning costs no more
        // than that to recognise.
        const bool few =
            db_.scalar(QStringLiteral("WITH list_lines (%1) AS (%2) SELECT COUNT(*) FROM (SELECT "
                                      "1 FROM list_lines WHERE %3 >= ? AND %3 < ? LIMIT %4) AS m")
                           .arg(names.join(QStringLiteral(", ")), order_.body, f)
                           .arg(ManyRows),
                       formValues)
                .toLongLong() < ManyRows;
        const bool sqlite = db_.backend() == platform::Backend::Sqlite;
        // On SQLite the plus sign keeps the column's index out of use, so the rows are met in the
        // list's order and the first match ends the read.
        QString where = few || !sqlite ? QStringLiteral("%1 >= ? AND %1 < ?").arg(f)
                                       : QStringLiteral("+%1 >= ? AND +%1 < ?").arg(f);
        const std::optional<QVariantList> bound = best ? best : before;
        // The bound's values are appended after form and from, matching the order of the
        // conditions in the text. The bound's own row is let in here, and keyBefore sorts it out
        // afterwards.
        if (!few && bound)
            where += QStringLiteral(" AND ") + beyond(*bound, false, true, 0, formValues);
        formValues << qint64(1);
        Block b;
        read(statement(where, false, true, few), formValues, -1, b);
        // The spellings are met in the column's order, not the list's, so a later one may still
        // hold an earlier line.
        if (!b.keys.empty() && (!best || keyBefore(b.keys.front(), *best)))
            best = b.keys.front();
    }
    if (best && before && !keyBefore(*best, *before))
        return std::nullopt;
    return best;
}

std::optional<QVariantList> KeyedList::firstStartingWith(const QString &prefix,
                                                         const std::vector<int> &columns) {
    // The order's own column first: a line found there bounds the search of another column.
    std::vector<int> ordered = columns;
    // The partition is stable, so the other columns keep the order the caller gave them.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [this](int column) { return column == keys_.front(); });
    std::optional<QVariantList> best;
    for (int column : ordered) {
        // Skips an index outside the fields and a column in which no text has been read so far.
        if (column < 0 || column >= int(order_.fields.size()) || !fieldIsText(column))
            continue;
        std::optional<QVariantList> found;
        if (column == keys_.front()) {
            found = firstMatchInOrder(prefix);
        } else {
            try {
                // The best line so far is passed on, so a column with many matches is not walked
                // beyond it.
                found = firstMatchOfField(column, prefix, best);
            } catch (const platform::DbError &) {
                // A column of numbers shown as text (PostgreSQL's NUMERIC) takes no typed
                // text: it is not looked in again.
                isText_[size_t(column)] = false;
            }
        }
        // On equal keys the line found first stays.
        if (found && (!best || keyBefore(*found, *best)))
            best = found;
    }
    return best;
}

} // namespace tarvik::lookup
