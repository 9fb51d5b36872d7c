/*
 * Keeps each airline's class codes and names in FLIGHTCLASS and looks up the name of a class.
 * Callers run checkFlightClasses before replaceFlightClasses, which itself refuses only a blank
 * airline and does not look for duplicates or missing names. Reading, replacing and deleting
 * compare AIRID with "=", which a Null never satisfies, so the general rows stay out of them; only
 * flightClassName asks for those as well.
 */
#include "travel/reference/FlightClasses.h"
#include "platform/RowWriter.h"

#include <QSet>

namespace tarvik::travel::reference {

using platform::Db;
using platform::Icon;
using platform::UserError;

namespace {

const QString selectAirways = QStringLiteral("Please Select Airways");

// Called before the first statement of a replace or delete, so a refusal leaves the table as it
// was. An id of blanks only counts as empty.
void requireAirline(const QString &airId) {
    if (airId.trimmed().isEmpty())
        throw UserError(selectAirways);
}

} // namespace

platform::StoredCopy flightClassCopy(const Db &db, const QString &airId) {
    return platform::StoredCopy::read(db, {{QStringLiteral("FLIGHTCLASS"), {{"AIRID", airId}}}});
}

std::vector<FlightClassRow> readFlightClasses(const Db &db, const QString &airId) {
    std::vector<FlightClassRow> out;
    // The row numbers are not stored: they are counted from 1 in the order of the class codes.
    int n = 0;
    for (const auto &r : db.rows(QStringLiteral("SELECT CLASTYP, CLASDESC FROM FLIGHTCLASS "
                                                "WHERE AIRID = ? ORDER BY CLASTYP"),
                                 {airId}))
        out.push_back({++n, r.text(QStringLiteral("CLASTYP")), r.text(QStringLiteral("CLASDESC"))});
    return out;
}

bool hasDuplicateClass(const std::vector<FlightClassRow> &rows) {
    QSet<QString> seen;
    for (const FlightClassRow &r : rows) {
        if (r.classType.isEmpty())
            continue;
        // Folded as replaceFlightClasses stores it: "y" in one row and "Y" in another would become
        // the same code, so they count as a duplicate.
        const QString code = r.classType.toUpper();
        if (seen.contains(code))
            return true;
        seen.insert(code);
    }
    return false;
}

std::optional<FlightClassRefusal> checkFlightClasses(const QString &airId,
                                                     const std::vector<FlightClassRow> &rows) {
    if (hasDuplicateClass(rows))
        return FlightClassRefusal{QStringLiteral("Duplicate Value Detected"), Icon::Critical};
    if (airId.trimmed().isEmpty())
        return FlightClassRefusal{selectAirways, Icon::Exclamation};
    // Stops at the first row lacking a name and hands back its grid row, so the form can put the
    // cursor there.
    for (const FlightClassRow &r : rows)
        if (!r.classType.isEmpty() && r.name.trimmed().isEmpty())
            return FlightClassRefusal{QStringLiteral("Please specify class name"), Icon::Critical,
                                      r.gridRow};
    return std::nullopt;
}

void replaceFlightClasses(const Db &db, const QString &airId,
                          const std::vector<FlightClassRow> &rows) {
    requireAirline(airId);
    platform::Transaction tx(db);
    // Clearing all rows first also removes classes taken off the grid. A list without any class
    // code leaves the airline with no rows of its own.
    db.exec(QStringLiteral("DELETE FROM FLIGHTCLASS WHERE AIRID = ?"), {airId});
    for (const FlightClassRow &r : rows) {
        if (r.classType.isEmpty())
            continue;
        platform::insertRow(db, QStringLiteral("FLIGHTCLASS"),
                            {{QStringLiteral("AIRID"), airId},
                             {QStringLiteral("CLASTYP"), r.classType.toUpper()},
                             {QStringLiteral("CLASDESC"), r.name}});
    }
    tx.commit();
}

void deleteFlightClasses(const Db &db, const QString &airId) {
    requireAirline(airId);
    db.exec(QStringLiteral("DELETE FROM FLIGHTCLASS WHERE AIRID = ?"), {airId});
}

// At most the airline's row and the general one are wanted, and the CASE ranks them 0 and 1, so
// the first row is the airline's if it has one. The class code is compared as passed, without
// folding, while replaceFlightClasses stores upper case: pass "Y", not "y".
QString flightClassName(const Db &db, const QString &classType, const QString &airId) {
    // The airline's own row first; NULLs sort differently on the two back ends, hence the CASE.
    const auto row = db.row(QStringLiteral("SELECT CLASDESC FROM FLIGHTCLASS "
                                           "WHERE CLASTYP = ? AND (AIRID = ? OR AIRID IS NULL) "
                                           "ORDER BY CASE WHEN AIRID IS NULL THEN 1 ELSE 0 END"),
                            {classType, airId});
    return row ? row->text(QStringLiteral("CLASDESC")) : QString();
}

QString airlinePickSql() {
    return QStringLiteral(
        "SELECT AIRNAME,AIRID,AIRID,AIRID,AIRID FROM AirwaysMaster ORDER BY AIRNAME");
}

} // namespace tarvik::travel::reference
