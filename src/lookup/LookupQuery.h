#pragma once

#include <QString>
#include <QVariantList>

namespace tarvik::lookup {

// The statement a lookup list is filled from: SQL text written by program code, and bound
// values for anything the user typed.
struct LookupQuery {
    LookupQuery() = default;
    LookupQuery(const QString &sqlText, const QVariantList &values = {})
        : sql(sqlText), params(values) {}
    LookupQuery(const char *sqlText) : sql(QString::fromUtf8(sqlText)) {}

    bool isEmpty() const { return sql.trimmed().isEmpty(); }

    QString sql;
    QVariantList params;
};

} // namespace tarvik::lookup
