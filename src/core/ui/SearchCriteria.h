#pragma once

#include "platform/Db.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace tarvik::core::inline ui {

// The saved search condition of one explorer list: a row of Criteria, kept in the stored format
// the customer companion also reads (cField a column expression, cCondition "Like" or "=", cValue
// the right-hand side as quoted SQL text, "SMI%" between apostrophes for a Like).
//
//   SearchCriteria criteria(QStringLiteral("Customer"), rt().vbExtCustomer);
//   const SearchFilter f = criteria.savedFilter(db);       // empty when there is none
//   sql += f.isEmpty() ? "" : " AND " + f.condition;       // params << f.values
//
// A stored row never reaches a statement as text: the filter is rebuilt from the list's two
// fields (for "CityCodes" any column of CityCodes) and the operators Like, = and <>, with the
// value bound; a row naming anything else is ignored. Like compares without regard to letter case on both back ends.

// One field the search dialog offers: its caption and the column expression stored for it.
struct SearchField {
    QString caption;
    QString expression;
};

// A Criteria row's three values.
struct StoredCriteria {
    QString field;
    QString condition;
    QString value;
    // The explorers apply a row only when all of it is filled.
    bool complete() const;
};

// A condition for a statement's WHERE clause with its bound values.
struct SearchFilter {
    QString condition; // "QEL0002.PRTYNAME LIKE ?"; "" for no filter
    QVariantList values;
    bool isEmpty() const { return condition.isEmpty(); }
};

// What the dialog shows of a stored row.
struct CriteriaChoice {
    int field = -1;     // 0 the name, 1 the code, -1 none
    int condition = -1; // 0 "Like", 1 "Is Equal To", -1 none
    QString value;      // without apostrophes and "%"
};

class SearchCriteria {
public:
    // The lists: "Customer", "Supplier", "Nominal", "Bank", "Product", "SOP", "POP",
    // "CityCodes".
    SearchCriteria(const QString &list, bool extCustomer);

    // The Criteria row of the list: "CustomerDOTNET" for customers while the companion switch
    // is on, else the list itself.
    QString moduleId() const;
    // The two fields (index 0 the name, 1 the code); none for an unknown list.
    const std::vector<SearchField> &fields() const { return fields_; }
    bool isKnown() const { return !fields_.empty(); }

    std::optional<StoredCriteria> read(const platform::Db &db) const;
    // The list's filter from its stored row; empty when the row is missing, incomplete or
    // outside the whitelist.
    SearchFilter savedFilter(const platform::Db &db) const;
    SearchFilter filterOf(const StoredCriteria &stored) const;

    // The row the dialog stores for a field choice (-1 counts as 1), a condition choice (0 Like,
    // anything else "=") and the typed text.
    StoredCriteria toStore(int fieldChoice, int conditionChoice, const QString &text) const;
    // Writes the list's row (values bound); false for a list outside the table.
    bool write(const platform::Db &db, const StoredCriteria &stored) const;
    // What the dialog shows for a stored row.
    static CriteriaChoice choiceOf(const StoredCriteria &stored);

private:
    QString list_;
    bool extCustomer_ = false;
    std::vector<SearchField> fields_;
};

} // namespace tarvik::core::inline ui
