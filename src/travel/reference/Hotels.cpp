/*
 * Loads, checks, saves and deletes a hotel together with its room types, which lie in two tables
 * under the same HID. A caller takes hotelCopy first, then loadHotel, and runs checkHotel before
 * saveHotel, which does not check for blank fields itself. Saving replaces the rows of both tables
 * in one transaction instead of updating them. The remaining functions supply the SQL of pick
 * lists and turn a stored picture path into a file inside the gallery folder.
 */
#include "travel/reference/Hotels.h"

#include "platform/Dates.h"
#include "platform/RowWriter.h"

#include <QDir>
#include <QFileInfo>

namespace tarvik::travel::reference {

using platform::Db;

// The id is trimmed as in saveHotel, so the key matches the stored form. One key serves both
// tables, and a change to a room row counts as a change to the hotel.
std::vector<platform::StoredCopy::Part> hotelParts(const QString &hid) {
    const platform::RowValues key{{"HID", hid.trimmed()}};
    return {{QStringLiteral("HOTE101"), key}, {QStringLiteral("HOTE201"), key}};
}

// Has to be read before loadHotel: taken afterwards, it could already contain another user's
// change that the loaded record lacks, and a save would then overwrite that change unnoticed.
platform::StoredCopy hotelCopy(const platform::Db &db, const QString &hid) {
    return platform::StoredCopy::read(db, hotelParts(hid));
}

// A blank id returns before any query. The LEFT JOIN keeps a hotel whose city code is 0 or
// unknown; an inner join would make such a hotel impossible to load.
std::optional<Hotel> loadHotel(const Db &db, const QString &hid) {
    const QString id = hid.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const auto r = db.row(QStringLiteral("SELECT HOTE101.*, CityCodes.CITYNAME FROM HOTE101 LEFT "
                                         "JOIN CityCodes ON HOTE101.CITYCODE = CityCodes.CITYCODE "
                                         "WHERE HOTE101.HID = ?"),
                          {id});
    if (!r)
        return std::nullopt;
    Hotel h;
    h.hid = r->text(QStringLiteral("HID"));
    h.name = r->text(QStringLiteral("HName"));
    h.cityCode = r->integer(QStringLiteral("CITYCODE"));
    h.cityName = r->text(QStringLiteral("CITYNAME"));
    h.star = r->integer(QStringLiteral("STAR"));
    h.url = r->text(QStringLiteral("URL"));
    h.email = r->text(QStringLiteral("EMAIL"));
    h.image = r->text(QStringLiteral("IMAGE"));
    h.contactPerson = r->text(QStringLiteral("CPerson"));
    h.contactNumber = r->text(QStringLiteral("CNumber"));
    h.description = r->text(QStringLiteral("HDes"));
    h.directions = r->text(QStringLiteral("Directions"));
    // gridRow receives the stored SLNO, not the position in the result, so rooms saved on rows 1
    // and 3 come back with 1 and 3.
    for (const auto &room :
         db.rows(QStringLiteral("SELECT SLNO, TYPE, Rooms, TYPEDesc, IMAGE FROM HOTE201 WHERE HID "
                                "= ? ORDER BY SLNO"),
                 {id}))
        h.rooms.push_back({int(room.integer(QStringLiteral("SLNO"))),
                           room.text(QStringLiteral("TYPE")), room.integer(QStringLiteral("Rooms")),
                           room.text(QStringLiteral("TYPEDesc")),
                           room.text(QStringLiteral("IMAGE"))});
    return h;
}

// Only these two fields are required. A city code of 0 passes, and so does a room line without a
// type, which saveHotel then leaves out. Each entry also names the input box its message belongs
// to.
std::optional<core::RecordRefusal> checkHotel(const Hotel &hotel) {
    return core::firstBlank(
        {{hotel.hid, QStringLiteral("Please Specify the Hotel ID"), QStringLiteral("txtHID")},
         {hotel.name, QStringLiteral("Please Specify Hotel Name"), QStringLiteral("txtHName")}});
}

// With `stored` set, hotel.hid must still be the id that was loaded, because the deletes and the
// inserts both use it; the rows of a former id would stay.
void saveHotel(const Db &db, const Hotel &hotel, bool stored, qint64 uid, const QDate &today) {
    const QString id = hotel.hid.trimmed();
    platform::Transaction tx(db);
    if (stored) {
        db.exec(QStringLiteral("DELETE FROM HOTE101 WHERE HID = ?"), {id});
        db.exec(QStringLiteral("DELETE FROM HOTE201 WHERE HID = ?"), {id});
    } else if (db.row(QStringLiteral("SELECT HID FROM HOTE101 WHERE HID = ?"), {id})) {
        // Thrown before anything is written, so the hotel already on file keeps its row and rooms.
        throw core::RecordRefused(
            {QStringLiteral("ID is Already Exists!"), QStringLiteral("txtHID")});
    }
    // A stored hotel's row has just been deleted, so this list must name every column worth
    // keeping: one missing here loses its value at each save. cityName is left out because it
    // belongs to CityCodes.
    platform::insertRow(db, QStringLiteral("HOTE101"),
                        {{QStringLiteral("HID"), id},
                         {QStringLiteral("HName"), hotel.name.trimmed()},
                         {QStringLiteral("CITYCODE"), hotel.cityCode},
                         {QStringLiteral("STAR"), hotel.star},
                         {QStringLiteral("URL"), hotel.url.trimmed()},
                         {QStringLiteral("EMAIL"), hotel.email.trimmed()},
                         {QStringLiteral("IMAGE"), hotel.image.trimmed()},
                         {QStringLiteral("UID"), uid},
                         {QStringLiteral("LUPDATE"), platform::dates::toVariant(today)},
                         {QStringLiteral("CPerson"), hotel.contactPerson.trimmed()},
                         {QStringLiteral("CNumber"), hotel.contactNumber.trimmed()},
                         {QStringLiteral("HDes"), hotel.description.trimmed()},
                         {QStringLiteral("Directions"), hotel.directions.trimmed()}});
    // Since the old room rows are gone by now, clearing a room's type removes that room from the
    // hotel.
    for (const HotelRoom &room : hotel.rooms) {
        if (room.type.trimmed().isEmpty())
            continue;
        platform::insertRow(db, QStringLiteral("HOTE201"),
                            {{QStringLiteral("HID"), id},
                             {QStringLiteral("SLNO"), room.gridRow},
                             {QStringLiteral("TYPE"), room.type.trimmed()},
                             {QStringLiteral("Rooms"), room.rooms},
                             {QStringLiteral("TYPEDesc"), room.facilities.trimmed()},
                             {QStringLiteral("IMAGE"), room.image.trimmed()}});
    }
    tx.commit();
}

// An id that is not on file deletes nothing and raises no error here.
void deleteHotel(const Db &db, const QString &hid) {
    const QString id = hid.trimmed();
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM HOTE101 WHERE HID = ?"), {id});
    db.exec(QStringLiteral("DELETE FROM HOTE201 WHERE HID = ?"), {id});
    tx.commit();
}

// The id fills the last three columns, which gives the list the same four-column shape as
// cityPickSql.
QString hotelPickSql() {
    return QStringLiteral("SELECT HName,HID,HID,HID FROM HOTE101 ORDER BY HName");
}

QString cityPickSql() {
    return QStringLiteral("SELECT CITYNAME,CITYID,CITYCODE,CITYCODE FROM CityCodes ORDER BY "
                          "CITYNAME");
}

QString roomTypeListSql() {
    return QStringLiteral("SELECT HOTE100.ROOMTYPE, HOTE100.DESCRIPTION,HOTE100.DESCRIPTION,"
                          "HOTE100.DESCRIPTION,HOTE100.DESCRIPTION From HOTE100 ORDER BY "
                          "HOTE100.ROOMTYPE");
}

QString galleryPicture(const QString &galleryFolder, const QString &storedPath) {
    QString relative = storedPath.trimmed();
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // QDir::filePath returns an absolute path unchanged, ignoring the folder, so leading slashes
    // must go first: "\pics\h1.jpg" becomes "pics/h1.jpg".
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    if (relative.isEmpty())
        return {};
    const QFileInfo root(galleryFolder);
    const QFileInfo file(QDir(galleryFolder).filePath(relative));
    // canonicalFilePath gives "" for a missing path. Without the test on root, rootPath would be
    // just "/" and the prefix check below would accept any absolute path on Unix.
    if (!root.exists() || !file.exists() || !file.isFile())
        return {};
    // Canonical paths have ".." and symbolic links resolved, so the comparison sees where the file
    // really lies. The added slash keeps a gallery "/data/pics" from matching "/data/pics2/a.jpg".
    const QString rootPath = root.canonicalFilePath() + QLatin1Char('/');
    const QString filePath = file.canonicalFilePath();
    return filePath.startsWith(rootPath) ? filePath : QString();
}

} // namespace tarvik::travel::reference
