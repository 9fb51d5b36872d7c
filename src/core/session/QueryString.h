#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace tarvik::core::inline session {

// A parameter string "Key=Value;Key=Value;": parsed into pairs when Query is set, built by Add.
// Keys are matched without regard to letter case; nothing is trimmed or escaped.
class QueryString {
public:
    QString Query() const { return query_; }
    // Stores the text and parses it; a key given twice throws UserError.
    void setQuery(const QString &text);
    // Rebuilds the pairs from Query. A duplicate key throws; the pairs before it stay.
    void Init();
    // Appends key=value; to Query without parsing it again.
    void Add(const QString &key, const QString &value);
    // The value stored under the key; "" when it is missing.
    QString Item(const QString &key) const;

private:
    QString query_;
    std::vector<std::pair<QString, QString>> pairs_;
};

} // namespace tarvik::core::inline session
