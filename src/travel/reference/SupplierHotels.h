#pragma once

#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/StoredCopy.h"

#include <QString>
#include <optional>

namespace tarvik::travel::reference {

// Supplier-hotel rows of the "Hotel Rate Master" window (HOTE101S): per supplier and hotel the
// supplier's contact, description, representative and commission. They are kept apart from the
// hotels, so hotel lists list hotels only.
//
//     saveSupplierHotel(db, row, editing);   // adding a pair on file: "Item already exist."
//
// No box is required: a row of empty values may be stored.

struct SupplierHotel {
    qint64 id = 0;        // ID, given by the database
    qint64 partyCode = 0; // PRTYCODE (the supplier)
    QString supplierName; // SUPPNAME
    QString hotelId;      // HOTELID
    QString contactPerson;
    qint64 contactNumber = 0;
    QString description;
    qint64 repId = 0;
    QString rep;
    platform::Money commission;
};

// What the hotel list (HotelMaster) shows of a hotel, with its city's name.
struct HotelListing {
    QString cityName;
    qint64 cityCode = 0;
    qint64 star = 0;
    QString url, image, email;
};

// The stored rows the window shows, read before the record itself: a change is saved only while
// they are unchanged (StoredCopy). An edit may move the row to another supplier or hotel: the
// parts under the pair it was written with are what the copy follows.
std::vector<platform::StoredCopy::Part> supplierHotelParts(qint64 partyCode,
                                                           const QString &hotelId);
platform::StoredCopy supplierHotelCopy(const platform::Db &db, qint64 partyCode,
                                       const QString &hotelId);
// The row of a supplier and hotel; nothing when there is none.
std::optional<SupplierHotel> loadSupplierHotel(const platform::Db &db, qint64 partyCode,
                                               const QString &hotelId);
// The hotel list's row of a hotel id; nothing for an unknown id.
std::optional<HotelListing> loadHotelListing(const platform::Db &db, const QString &hotelId);

// Adds the row (not editing) or replaces the row of its ID (editing), in one transaction.
// Adding a supplier and hotel that are both given and already on file is refused with
// RecordRefused "Item already exist.", nothing written. Returns the row's ID.
qint64 saveSupplierHotel(const platform::Db &db, const SupplierHotel &row, bool editing);

// Pick lists of the window: suppliers, hotels, the rep.
QString hotelSupplierPickSql();
QString hotelNamePickSql();
QString repPickSql();

} // namespace tarvik::travel::reference
