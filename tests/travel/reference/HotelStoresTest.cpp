/*
 * Tests storing, loading, replacing and deleting hotels and supplier-hotel pairs, together with
 * the checks made before a save and the lookup of gallery pictures. Store tests write through the
 * save functions and verify by loading the record again or by counting raw table rows. The bool
 * passed to a save decides its path: false adds and refuses a key already on file, true replaces
 * the stored record. The checks and the picture lookup need no database and run without the
 * fixture.
 */
#include "support/PostingFixture.h"
#include "travel/reference/Hotels.h"
#include "travel/reference/SupplierHotels.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvik;
using namespace tarvik::travel::reference;
using platform::Money;

namespace {

class HotelStoresTest : public test::PostingTest {
protected:
    // Sets only id and name; city, stars and rooms keep their defaults unless a test fills them.
    static Hotel hotel(const char *id, const char *name) {
        Hotel h;
        h.hid = QString::fromLatin1(id);
        h.name = QString::fromLatin1(name);
        return h;
    }
    qint64 count(const char *table) {
        return test::rows::count(company(), QString::fromLatin1(table));
    }
};

TEST_F(HotelStoresTest, RoomsKeepTheirGridRowsAndRowsWithoutTypeAreDropped) {
    // The hotel carries only city code 7, so the name London expected after loading has to come
    // from this row.
    company().exec(
        "INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME) VALUES (7, 'LON', 'London')");
    // The blanks around the id must be trimmed on saving, since it is loaded as AB1. The
    // apostrophe must survive the SQL unchanged.
    Hotel h = hotel(" AB1 ", "Grand O'Hotel");
    h.cityCode = 7;
    h.star = 4;
    h.rooms = {{1, "DBL", 10, "Sea view", "\\rooms\\dbl.png"},
               {2, " ", 3, "no type: dropped", ""},
               {3, "SGL", 5, "", ""}};
    saveHotel(company(), h, false, 3, QDate(2026, 5, 1));

    const auto loaded = loadHotel(company(), "AB1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->hid, "AB1");
    EXPECT_EQ(loaded->name, "Grand O'Hotel");
    EXPECT_EQ(loaded->cityName, "London");
    EXPECT_EQ(loaded->star, 4);
    ASSERT_EQ(loaded->rooms.size(), 2u);
    // The rooms keep grid rows 1 and 3: dropping the blank type in row 2 leaves a gap and does not
    // renumber the rest.
    EXPECT_EQ(loaded->rooms[0].gridRow, 1);
    EXPECT_EQ(loaded->rooms[0].facilities, "Sea view");
    EXPECT_EQ(loaded->rooms[1].gridRow, 3);
    EXPECT_EQ(loaded->rooms[1].type, "SGL");
    EXPECT_EQ(loaded->rooms[1].rooms, 5);
}

TEST_F(HotelStoresTest, ANewIdOnFileIsRefusedAndAStoredHotelIsReplacedWhole) {
    Hotel h = hotel("H1", "First");
    h.rooms = {{1, "DBL", 2, "", ""}, {2, "SGL", 1, "", ""}};
    saveHotel(company(), h, false, 1, QDate(2026, 5, 1));
    try {
        saveHotel(company(), hotel("H1", "Other"), false, 1, QDate(2026, 5, 1));
        FAIL() << "a second hotel H1 was stored";
    } catch (const core::RecordRefused &e) {
        // The refusal carries both the message and the name of the box to return to.
        EXPECT_EQ(e.refusal(), (core::RecordRefusal{"ID is Already Exists!", "txtHID"}));
    }
    EXPECT_EQ(count("HOTE101"), 1);
    Hotel edited = hotel("H1", "Renamed");
    // Rooms 1 and 2 are replaced by a single room in row 4, so any old row left behind would show
    // in the size below.
    edited.rooms = {{4, "TRP", 1, "", ""}};
    saveHotel(company(), edited, true, 1, QDate(2026, 5, 2));
    const auto loaded = loadHotel(company(), "H1");
    EXPECT_EQ(loaded->name, "Renamed");
    EXPECT_EQ(loaded->cityCode, 0);
    EXPECT_TRUE(loaded->cityName.isEmpty());
    ASSERT_EQ(loaded->rooms.size(), 1u);
    EXPECT_EQ(loaded->rooms[0].gridRow, 4);
    // Deleting must empty both tables, or rows in HOTE201 would outlive their hotel.
    deleteHotel(company(), "H1");
    EXPECT_EQ(count("HOTE101"), 0);
    EXPECT_EQ(count("HOTE201"), 0);
}

TEST(HotelChecks, IdThenName) {
    // Both id and name are empty here, and the id is reported first. A name of two blanks counts
    // as missing too.
    EXPECT_EQ(checkHotel(Hotel{}), (core::RecordRefusal{"Please Specify the Hotel ID", "txtHID"}));
    Hotel h;
    h.hid = "H1";
    h.name = "  ";
    EXPECT_EQ(checkHotel(h), (core::RecordRefusal{"Please Specify Hotel Name", "txtHName"}));
    h.name = "Name";
    EXPECT_FALSE(checkHotel(h));
}

TEST(GalleryPicture, PathsLeadingOutOfTheGalleryShowNothing) {
    QTemporaryDir dir;
    const QString gallery = dir.filePath("Gallery");
    QDir().mkpath(gallery + "/rooms");
    // The second file really exists beside the gallery, so its refusal below is due to where it
    // lies and not to a missing file.
    for (const QString &f : {gallery + "/rooms/a.png", dir.filePath("secret.png")}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A stored path uses backslashes and starts with one, yet is taken relative to the gallery.
    // The expected value is canonical because a temporary directory may itself be reached through
    // a link.
    EXPECT_EQ(galleryPicture(gallery, "\\rooms\\a.png"),
              QFileInfo(gallery + "/rooms/a.png").canonicalFilePath());
    for (const char *bad : {"", "\\..\\secret.png", "..\\secret.png", "\\rooms\\none.png"})
        EXPECT_TRUE(galleryPicture(gallery, bad).isEmpty()) << bad;
}

TEST_F(HotelStoresTest, SupplierHotelPairsAreUniqueWhenAddedAndKeepToTheirOwnTable) {
    saveHotel(company(), hotel("H1", "First"), false, 1, QDate(2026, 5, 1));
    SupplierHotel row{0, 20, "Supplier", "H1", "Ann", 123, "Desc", 2, "Rep", Money::fromWhole(5)};
    const qint64 id = saveSupplierHotel(company(), row, false);
    EXPECT_GT(id, 0);
    try {
        saveSupplierHotel(company(), row, false);
        FAIL() << "the pair was stored twice";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.refusal().message, "Item already exist.");
    }
    EXPECT_EQ(count("HOTE101S"), 1);
    EXPECT_EQ(count("HOTE101"), 1);
    // An edit needs the id returned by the first save; with true the same pair 20 and H1 is no
    // longer a duplicate.
    row.id = id;
    row.contactPerson = "Bob";
    saveSupplierHotel(company(), row, true);
    const auto loaded = loadSupplierHotel(company(), 20, "H1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->id, id);
    EXPECT_EQ(loaded->contactPerson, "Bob");
    EXPECT_EQ(loaded->commission, Money::fromWhole(5));
    EXPECT_FALSE(loadSupplierHotel(company(), 21, "H1"));
    // Without a supplier or hotel no pair is tested.
    saveSupplierHotel(company(), SupplierHotel{}, false);
    saveSupplierHotel(company(), SupplierHotel{}, false);
    // One real pair plus two empty ones makes three rows.
    EXPECT_EQ(count("HOTE101S"), 3);
    EXPECT_EQ(loadHotelListing(company(), "H1")->cityCode, 0);
    EXPECT_FALSE(loadHotelListing(company(), "H9"));
}

} // namespace
