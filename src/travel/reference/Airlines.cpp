/*
 * Reads, checks and writes the airline rows of AirwaysMaster. Loads go by the trimmed airline
 * code, but a save goes by row number, so the number from loadAirline has to be kept and passed
 * back as `replacing`. saveAirline does not call checkAirline itself; the check has to come first.
 */
#include "travel/reference/Airlines.h"

#include "travel/reference/NumberedRows.h"

namespace tarvik::travel::reference {

platform::StoredCopy airlineCopy(const platform::Db &db, const QString &airId) {
    return platform::StoredCopy::read(
        db, {{QStringLiteral("AirwaysMaster"), {{"AIRID", airId.trimmed()}}}});
}

std::optional<StoredAirline> loadAirline(const platform::Db &db, const QString &airId) {
    const QString code = airId.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    // The order decides between rows that share a code: with rows 3 and 7 under one code, row 3 is
    // returned.
    const auto r = db.row(QStringLiteral("SELECT AIRWAYSCODE, AIRID, AIRNAME, AIRCOUNTRY FROM "
                                         "AirwaysMaster WHERE AIRID = ? ORDER BY AIRWAYSCODE "
                                         "LIMIT 1"),
                          {code});
    if (!r)
        return std::nullopt;
    return StoredAirline{r->integer(QStringLiteral("AIRWAYSCODE")),
                         {r->text(QStringLiteral("AIRID")), r->text(QStringLiteral("AIRNAME")),
                          r->text(QStringLiteral("AIRCOUNTRY"))}};
}

// Only the name is required, so a blank code passes.
std::optional<core::RecordRefusal> checkAirline(const Airline &airline) {
    return core::firstBlank(
        {{airline.name, QStringLiteral("Please Specify the Name"), QStringLiteral("txtName")}});
}

qint64 saveAirline(const platform::Db &db, const Airline &airline,
                   std::optional<qint64> replacing) {
    return saveNumberedRow(db, QStringLiteral("AirwaysMaster"), QStringLiteral("AIRWAYSCODE"),
                           {{QStringLiteral("AIRID"), airline.airId},
                            {QStringLiteral("AIRNAME"), airline.name},
                            {QStringLiteral("AIRCOUNTRY"), airline.country}},
                           replacing);
}

} // namespace tarvik::travel::reference
