#pragma once

#include "core/ui/TextTableModel.h"
#include "lookup/LookupQuery.h"
#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::lookup {

// How a lookup statement is ordered, read from its text: its select list, and the fields its
// trailing ORDER BY names (ascending terms that are fields of the list, by name, alias or place).
struct StatementOrder {
    QString body;           // the statement without its ORDER BY and closing semicolons
    QStringList fields;     // the select list's expressions, as written
    std::vector<int> order; // the fields the list is ordered by, first to last
};
// None when the statement's order cannot be read by its fields (no ORDER BY, a descending or
// computed term, a field list with "*", a compound statement).
std::optional<StatementOrder> statementOrder(const QString &sql);

// The name the statement gives its last field, as written: its alias, else its column without
// the table ("QEL0002.PRTYCODE" gives "PRTYCODE").
QString lastFieldName(const StatementOrder &order);

// A pick list read by the keys of its order: the statement's order with its last field (the key
// the list returns) after it, so two rows of one name keep one place, and every block read from a
// row's key through the index of that order. A typed prefix is found by the index as well (the
// list's own order for its first ordering column, a column's own index for another):
//
//   auto list = KeyedList::of(db, query, columnsOf, layout);  // none: read by place as before
//   list->after({}, false, 256, block);                // the first block
//   if (auto key = list->firstStartingWith(u"smi"_s, {0, 1})) model.showAround(*key);
//
// Texts compare in the code-point order of SQLite's BINARY and PostgreSQL's C collation, which
// the company databases use; upper and lower case are told apart by the index, not by the match,
// so a prefix is looked for in each case its letters take where rows begin so.
class KeyedList : public core::KeyedRows {
public:
    // The list's columns for a statement of so many fields, and a row laid out in them.
    using Columns = std::function<int(int fields)>;
    using Layout = std::function<void(const platform::Row &row, int columns, QString *line)>;

    // None when the statement's order cannot be read by its fields.
    static std::shared_ptr<KeyedList> of(const platform::Db &db, const LookupQuery &query,
                                         const Columns &columns, Layout layout);
    int columns() const { return columns_; }

    void after(const QVariantList &key, bool inclusive, int limit, Block &out) override;
    void before(const QVariantList &key, int limit, Block &out) override;
    int count() override;
    std::optional<QVariantList> firstStartingWith(const QString &prefix,
                                                  const std::vector<int> &columns) override;

    const std::vector<int> &keyFields() const { return keys_; }

private:
    KeyedList(platform::Db db, LookupQuery query, StatementOrder order, int columns, Layout layout);

    // `WITH list_lines(f0, ...) AS (body) SELECT * FROM list_lines WHERE ... ORDER BY ...`;
    // `sortedApart`: the rows are found by another index and sorted.
    QString statement(const QString &where, bool descending, bool limited, bool sortedApart) const;
    // The condition of the rows after (or before) a key by its keys from the `from`th on, its
    // values appended to `values`.
    QString beyond(const QVariantList &key, bool forward, bool inclusive, int from,
                   QVariantList &values) const;
    // Reads the rows whose first key is Null (or is not) after or before `key` (from the
    // section's own end when null); gives whether one more came.
    bool readSection(bool nullSection, const QVariantList *key, bool forward, bool inclusive,
                     int limit, Block &out) const;
    // Reads rows into `out` (at most `limit`, limit < 0 all); gives whether one more came.
    bool read(const QString &sql, const QVariantList &values, int limit, Block &out) const;
    std::optional<QVariantList> firstMatchInOrder(const QString &prefix);
    // The first line whose `field` starts with the prefix, when it comes before `before`.
    std::optional<QVariantList> firstMatchOfField(int field, const QString &prefix,
                                                  const std::optional<QVariantList> &before);
    bool fieldIsText(int field) const;

    platform::Db db_;
    LookupQuery query_;
    StatementOrder order_;
    std::vector<int> keys_;
    int columns_;
    Layout layout_;
    mutable std::vector<bool> isText_;
};

// The least string above `text` that starts with a case form of `prefix` (a character of the
// prefix matches itself, its upper and its lower case), given that `text` itself does not; none
// when no string above `text` does. Strings compare by code point.
std::optional<QString> nextCaseFormAbove(const QString &text, const QString &prefix);
// The prefix with each letter in its least case form.
QString leastCaseForm(const QString &prefix);

} // namespace tarvik::lookup
