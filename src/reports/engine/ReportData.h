#pragma once

#include "platform/Db.h"
#include "reports/engine/ReportTemplate.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tarvik::reports::engine {

// A statement that replaces a template's own query: code-built text with every value bound.
struct ReportStatement {
    QString sql;
    QVariantList values;
    // The statement gives its rows in the template's group and sort order already, so the
    // engine sorts them no more: SQLite would sort a grouped statement's rows again, since it
    // cannot see the order through the query it wraps it in.
    bool ordered = false;
    // A statement giving the number of rows the statement gives, with the same values, where
    // they are counted for less than they are read (its look-ups per row left out); empty: the
    // rows are counted as they are read.
    QString countSql;
};

// A parameter field text "name; value ;true": the name before the first ";", the value up to
// the last ";" (the rest when there is only one), both trimmed; values may hold line breaks.
struct ParameterField {
    QString name;
    QString value;
};
ParameterField parseParameterField(const QString &text);

// Everything one run is given besides the template.
struct ReportInput {
    std::map<int, QString> parameterFields; // by index, the texts as set
    QString selectionFormula;
    std::optional<ReportStatement> sqlQuery;
    std::map<QString, QString> formulas; // name lower-cased -> value shown
    QString yearId;                      // for "{yr}" in table names
    QVariant session;                    // work tables with a session column

    // Parameter values by lower-cased name, the template's defaults under them.
    std::map<QString, QString> parameterValues(const ReportTemplate &t) const;
    std::map<QString, QString> formulaValues(const ReportTemplate &t) const;
};

// The rows a report is drawn from, in report order.
class ReportRows {
public:
    // Index of a field key ("table.column"), or -1 when the rows do not hold it.
    int indexOf(const QString &key) const;
    QVariant value(size_t row, const QString &key) const;

    std::vector<std::vector<QVariant>> rows;
    std::map<QString, int> byKey;    // join and work-table sources
    std::map<QString, int> byColumn; // statement sources: result column (lower case)
    QStringList tables;              // statement sources: the table names fields may use
    // A summary's rows each stand for several lines: the column holding how many, which a
    // count of rows adds up instead of counting the row once (-1: every row is one line).
    int linesColumn = -1;
};

// A part of a report's rows: `limit` rows (none: all) after the first `offset`, in report order.
struct RowRange {
    qint64 offset = 0;
    std::optional<qint64> limit;
};

class ReportData {
public:
    struct Query {
        QString sql;
        QVariantList values;
        ReportRows shape; // column mapping, no rows yet
    };
    // Builds the report's statement: exposed columns, the selection formula as a bound
    // WHERE clause, the group and sort order. Throws UserError or DbError.
    static Query buildQuery(const platform::Db &db, const ReportTemplate &t,
                            const ReportInput &input);
    static ReportRows fetch(const platform::Db &db, const ReportTemplate &t,
                            const ReportInput &input);
    // The same rows handed over one at a time as they are read, none kept; `shape` takes the
    // column mapping before the first row. The receiver may throw to stop the reading.
    using RowReceiver = std::function<void(std::vector<QVariant> &&values)>;
    static void forEachRow(const platform::Db &db, const ReportTemplate &t,
                           const ReportInput &input, ReportRows &shape, const RowReceiver &onRow,
                           const RowRange &range = {});
    // How many rows forEachRow would hand over, counted by the database without reading them.
    static qint64 countRows(const platform::Db &db, const ReportTemplate &t,
                            const ReportInput &input);
    // A table name with "{yr}" replaced by the (checked) year id.
    static QString tableName(const QString &name, const QString &yearId);
};

} // namespace tarvik::reports::engine
