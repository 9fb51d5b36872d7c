#pragma once

#include "core/session/RecordRefusal.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::travel::reference {

// Hotels (HOTE101) with their room types (HOTE201).
//
//     if (const auto refusal = checkHotel(h)) ...             // id, then name
//     saveHotel(db, h, stored, viUID, today);                 // "ID is Already Exists!" for a new
//                                                             // id on file; one transaction
//
// A room line is stored only with a room type, under the grid row it stood on (SLNO), so a
// hotel saved with rows 1 and 3 keeps SLNO 1 and 3 and loads them onto rows 1 and 2.

struct HotelRoom {
    int gridRow = 0;    // SLNO
    QString type;       // TYPE; a line without one is not stored
    qint64 rooms = 0;   // Rooms
    QString facilities; // TYPEDesc
    QString image;      // IMAGE
};

struct Hotel {
    QString hid;         // HID, stored trimmed
    QString name;        // HName
    qint64 cityCode = 0; // CITYCODE; 0: none
    QString cityName;    // CityCodes.CITYNAME (read only)
    qint64 star = 0;     // STAR
    QString url, email, image, contactPerson, contactNumber, description, directions;
    std::vector<HotelRoom> rooms;
};

// The hotel of an id (trimmed) with its rooms in SLNO order; nothing for an unknown id.
std::optional<Hotel> loadHotel(const platform::Db &db, const QString &hid);
// The stored rows the window shows, read before the record itself: a change is saved only while
// they are unchanged (StoredCopy).
std::vector<platform::StoredCopy::Part> hotelParts(const QString &hid);
platform::StoredCopy hotelCopy(const platform::Db &db, const QString &hid);
// The checks before a save, in order: "Please Specify the Hotel ID", "Please Specify Hotel Name".
std::optional<core::RecordRefusal> checkHotel(const Hotel &hotel);
// In one transaction: a stored hotel's rows (and rooms) are replaced; a new hotel whose id is on
// file is refused ("ID is Already Exists!", RecordRefused).
void saveHotel(const platform::Db &db, const Hotel &hotel, bool stored, qint64 uid,
               const QDate &today);
// Deletes the hotel of an id and its rooms, in one transaction.
void deleteHotel(const platform::Db &db, const QString &hid);

// Pick lists: hotels (name, then the id), cities (name, code, number), room types.
QString hotelPickSql();
QString cityPickSql();
QString roomTypeListSql();

// The picture file of a stored picture path below the gallery folder; "" when the path is empty,
// leads out of the gallery or names no file.
QString galleryPicture(const QString &galleryFolder, const QString &storedPath);

} // namespace tarvik::travel::reference
