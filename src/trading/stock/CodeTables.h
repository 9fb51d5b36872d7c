#pragma once

#include "platform/Db.h"
#include "platform/StoredCopy.h"
#include "trading/stock/StockRefusal.h"

#include <QString>
#include <optional>

namespace tarvik::trading::stock {

// The small code tables of products and customers: brands (QEL0004BRAND) and sales areas
// (QEL0002AREA) alike, with a code of highest + 1, and ingredients (QEL0004CHEMICAL), whose code
// the database gives. Names of brands and areas are stored trimmed, ingredients as typed.

struct CodeTable {
    QString table;
    QString codeColumn;
    QString nameColumn;
    QString emptyName; // the message for an empty name
};
const CodeTable &brandTable();
const CodeTable &areaTable();

// The code a new entry would take now: highest + 1, 1 for an empty table (the window shows it;
// the save works it out again).
qint64 nextCode(const platform::Db &db, const CodeTable &t);
// The stored rows the window shows, read before the record itself: a change is saved only while
// they are unchanged (StoredCopy).
platform::StoredCopy codeCopy(const platform::Db &db, const CodeTable &t, qint64 code);
std::optional<QString> codeName(const platform::Db &db, const CodeTable &t, qint64 code);
// Empty name (trimmed): the table's message, information icon.
std::optional<StockRefusal> checkCodeName(const CodeTable &t, const QString &name);
// Renames `editing` or inserts under highest + 1, worked out inside the transaction; gives the
// code written.
qint64 saveCode(const platform::Db &db, const CodeTable &t, std::optional<qint64> editing,
                const QString &name);

// The brand named exactly so, created with highest + 1 when there is none; runs inside the
// caller's transaction.
qint64 brandCodeFor(const platform::Db &db, const QString &name);

struct Ingredient {
    qint64 code = 0;
    QString name;
    QString description;
};
// The stored rows the window shows, read before the record itself: a change is saved only while
// they are unchanged (StoredCopy).
platform::StoredCopy ingredientCopy(const platform::Db &db, qint64 code);
std::optional<Ingredient> loadIngredient(const platform::Db &db, qint64 code);
QString ingredientName(const platform::Db &db, qint64 code);
// Inserts a new ingredient or changes a shown one (code above 0); an empty name writes nothing.
// Gives the code written, none when nothing was.
std::optional<qint64> saveIngredient(const platform::Db &db, bool shown, const Ingredient &i);

} // namespace tarvik::trading::stock
