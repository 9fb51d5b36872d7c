/*
 * Keeps the supplier and hotel pairs of HOTE101S and looks up what HotelMaster shows of a hotel. A
 * caller takes the StoredCopy of a pair, loads the row and hands the changed row to
 * saveSupplierHotel, which finds it by the ID that came with the load and not by the pair.
 * columnsOf maps the struct to the columns for insert and update alike; loadSupplierHotel holds
 * the reverse mapping, so a new column needs both.
 */
#include "travel/reference/SupplierHotels.h"

#include "core/session/RecordRefusal.h"
#include "platform/RowWriter.h"

namespace tarvik::travel::reference {

using platform::Db;

namespace {

// ID is left out: an insert lets the database give it, and an update uses it as the key. Supplier
// and hotel are included, so an edit can move the row to another pair.
platform::RowValues columnsOf(const SupplierHotel &r) {
    return {{QStringLiteral("PRTYCODE"), r.partyCode},
            {QStringLiteral("SUPPNAME"), r.supplierName},
            {QStringLiteral("HOTELID"), r.hotelId},
            {QStringLiteral("CPERSON"), r.contactPerson},
            {QStringLiteral("CNUMBER"), r.contactNumber},
            {QStringLiteral("DESCRIPTION"), r.description},
            {QStringLiteral("REPID"), r.repId},
            {QStringLiteral("REP"), r.rep},
            {QStringLiteral("COMM"), r.commission.toVariant()}};
}

} // namespace

std::vector<platform::StoredCopy::Part> supplierHotelParts(qint64 partyCode,
                                                           const QString &hotelId) {
    return {{QStringLiteral("HOTE101S"), {{"PRTYCODE", partyCode}, {"HOTELID", hotelId}}}};
}

platform::StoredCopy supplierHotelCopy(const Db &db, qint64 partyCode, const QString &hotelId) {
    return platform::StoredCopy::read(db, supplierHotelParts(partyCode, hotelId));
}

std::optional<SupplierHotel> loadSupplierHotel(const Db &db, qint64 partyCode,
                                               const QString &hotelId) {
    // ORDER BY ID settles which row comes first where several share a pair, as rows without a
    // supplier or hotel id may.
    const auto r = db.row(QStringLiteral("SELECT * FROM HOTE101S WHERE PRTYCODE = ? AND HOTELID = "
                                         "? ORDER BY ID"),
                          {partyCode, hotelId});
    if (!r)
        return std::nullopt;
    SupplierHotel h;
    h.id = r->integer(QStringLiteral("ID"));
    h.partyCode = r->integer(QStringLiteral("PRTYCODE"));
    h.supplierName = r->text(QStringLiteral("SUPPNAME"));
    h.hotelId = r->text(QStringLiteral("HOTELID"));
    h.contactPerson = r->text(QStringLiteral("CPERSON"));
    h.contactNumber = r->integer(QStringLiteral("CNUMBER"));
    h.description = r->text(QStringLiteral("DESCRIPTION"));
    h.repId = r->integer(QStringLiteral("REPID"));
    h.rep = r->text(QStringLiteral("REP"));
    h.commission = r->money(QStringLiteral("COMM"));
    return h;
}

std::optional<HotelListing> loadHotelListing(const Db &db, const QString &hotelId) {
    // The LEFT JOIN keeps a hotel whose city code is not in CityCodes; its city name then has no
    // value. CityCodes adds only CITYNAME, so CITYCODE is the hotel's own.
    const auto r =
        db.row(QStringLiteral("SELECT HotelMaster.*, CityCodes.CITYNAME FROM HotelMaster "
                              "LEFT JOIN CityCodes ON HotelMaster.CITYCODE = "
                              "CityCodes.CITYCODE WHERE HotelMaster.HID = ?"),
               {hotelId});
    if (!r)
        return std::nullopt;
    return HotelListing{r->text(QStringLiteral("CITYNAME")), r->integer(QStringLiteral("CITYCODE")),
                        r->integer(QStringLiteral("STAR")),  r->text(QStringLiteral("URL")),
                        r->text(QStringLiteral("IMAGE")),    r->text(QStringLiteral("EMAIL"))};
}

qint64 saveSupplierHotel(const Db &db, const SupplierHotel &row, bool editing) {
    platform::Transaction tx(db);
    qint64 id = row.id;
    if (editing) {
        platform::updateRow(db, QStringLiteral("HOTE101S"), columnsOf(row),
                            {{QStringLiteral("ID"), row.id}});
    } else {
        // Only a complete pair must be new. Supplier 12 with hotel "H1" is refused when on file,
        // while supplier 0 or an empty hotel id skips the query, so such rows can be added
        // repeatedly. The throw leaves before the commit.
        if (row.partyCode != 0 && !row.hotelId.isEmpty() &&
            db.row(QStringLiteral("SELECT ID FROM HOTE101S WHERE PRTYCODE = ? AND HOTELID = ?"),
                   {row.partyCode, row.hotelId}))
            throw core::RecordRefused({QStringLiteral("Item already exist."), QString()});
        platform::insertRow(db, QStringLiteral("HOTE101S"), columnsOf(row));
        // The new ID is read back inside the transaction, by the pair just written. MAX picks the
        // highest ID where the pair has more rows.
        id = platform::toInteger(
            db.scalar(QStringLiteral("SELECT MAX(ID) FROM HOTE101S WHERE PRTYCODE = ? AND "
                                     "HOTELID = ?"),
                      {row.partyCode, row.hotelId}));
    }
    tx.commit();
    return id;
}

QString hotelSupplierPickSql() {
    return QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE "
                          "PRTYCUSTORSUPP=1 ORDER BY PRTYNAME");
}

// The hotels offered come from HOTE101, while loadHotelListing looks an id up in HotelMaster.
QString hotelNamePickSql() {
    return QStringLiteral("SELECT HName,HID FROM HOTE101 ORDER BY HName");
}

QString repPickSql() {
    return QStringLiteral("SELECT UNAME,UID,UID,UID,UID FROM USERS ORDER BY UNAME");
}

} // namespace tarvik::travel::reference
