/*
 * Reads, checks and writes single rows of CityCodes. loadCity and cityCopy both trim the code
 * before searching, so the stored copy and the record come from the same code. saveCity builds the
 * complete row and leaves adding or replacing to saveNumberedRow. It does not call checkCity, so
 * the caller runs that check first.
 */
#include "travel/reference/CityCodes.h"

#include "travel/reference/NumberedRows.h"

namespace tarvik::travel::reference {

namespace {

// The array counts from 0 and the columns from 1: i = 0 gives DESCRIPTION1, i = 4 gives
// DESCRIPTION5. Load and save both take the column name from here, which keeps them in step.
QString descriptionColumn(int i) {
    return QStringLiteral("DESCRIPTION%1").arg(i + 1);
}

} // namespace

// Keyed by CITYID and not by CITYCODE, so rows sharing the code belong to the copy too.
platform::StoredCopy cityCopy(const platform::Db &db, const QString &cityId) {
    return platform::StoredCopy::read(
        db, {{QStringLiteral("CityCodes"), {{"CITYID", cityId.trimmed()}}}});
}

std::optional<StoredCity> loadCity(const platform::Db &db, const QString &cityId) {
    const QString code = cityId.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    const auto r = db.row(QStringLiteral("SELECT * FROM CityCodes WHERE CITYID = ? ORDER BY "
                                         "CITYCODE LIMIT 1"),
                          {code});
    if (!r)
        return std::nullopt;
    StoredCity s;
    s.number = r->integer(QStringLiteral("CITYCODE"));
    City &c = s.city;
    c.cityId = r->text(QStringLiteral("CITYID"));
    c.name = r->text(QStringLiteral("CITYNAME"));
    c.cityId1 = r->text(QStringLiteral("CITYID1"));
    c.name1 = r->text(QStringLiteral("CITYNAME1"));
    c.country = r->text(QStringLiteral("COUNTRY"));
    c.globalRegion = r->text(QStringLiteral("GLOBALREGION"));
    c.regionName = r->text(QStringLiteral("REGIONNAME"));
    for (int i = 0; i < int(c.descriptions.size()); ++i)
        c.descriptions[size_t(i)] = r->text(descriptionColumn(i));
    c.url = r->text(QStringLiteral("URL"));
    return s;
}

std::optional<core::RecordRefusal> checkCity(const City &city) {
    return core::firstBlank(
        {{city.name, QStringLiteral("Please Specify the Name"), QStringLiteral("txtName")}});
}

// CITYCODE is missing from the row on purpose: its column name goes to saveNumberedRow separately,
// along with the number to keep, if there is one.
qint64 saveCity(const platform::Db &db, const City &city, std::optional<qint64> replacing) {
    platform::RowValues row{{QStringLiteral("CITYID"), city.cityId},
                            {QStringLiteral("CITYNAME"), city.name},
                            {QStringLiteral("CITYID1"), city.cityId1},
                            {QStringLiteral("CITYNAME1"), city.name1},
                            {QStringLiteral("COUNTRY"), city.country},
                            {QStringLiteral("GLOBALREGION"), city.globalRegion},
                            {QStringLiteral("REGIONNAME"), city.regionName}};
    for (int i = 0; i < int(city.descriptions.size()); ++i)
        row.set(descriptionColumn(i), city.descriptions[size_t(i)]);
    row.set(QStringLiteral("URL"), city.url);
    return saveNumberedRow(db, QStringLiteral("CityCodes"), QStringLiteral("CITYCODE"),
                           std::move(row), replacing);
}

} // namespace tarvik::travel::reference
