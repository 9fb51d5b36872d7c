#pragma once

#include "platform/Db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvik::core::inline posting {

// Reading a per-year family over every year the company holds: one statement that unites the
// years' tables with UNION ALL, so no stored view has to be rebuilt at year end.
//
//   const QStringList years = yearsHolding(db, {"QEL0008PO_", "QEL0009PO_"});
//   const YearsQuery q = acrossYears(years, "SELECT BNO, '{Y}' AS YEARID FROM QEL0008PO_{Y} "
//                                           "WHERE PRTYCODE = ?", {supplier});
//   db.rows("SELECT * FROM (" + q.sql + ") O ORDER BY YEARID", q.values);
//
// The year ids come from the company's own table list and are checked to be four digits before
// they stand in a table name; an empty year list gives an empty statement.

// The years (four digits, oldest first) whose tables of every base exist.
QStringList yearsHolding(const platform::Db &db, const QStringList &bases);

// A statement over several years: `select` once per year with {Y} standing for the checked year
// id, joined by UNION ALL; its values are bound once per year.
struct YearsQuery {
    QString sql;
    QVariantList values;
    bool isEmpty() const { return sql.isEmpty(); }
};
YearsQuery acrossYears(const QStringList &years, const QString &select,
                       const QVariantList &values = {});

} // namespace tarvik::core::inline posting
