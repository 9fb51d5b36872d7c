// The stores of the travel reference masters, on both back ends: numbering, replacing, loads by
// code, the checks and the one-transaction saves.
#include "ReferenceFixture.h"
#include "travel/reference/Airlines.h"
#include "travel/reference/CityCodes.h"
#include "travel/reference/InsuranceProducts.h"
#include "travel/reference/Projects.h"
#include "travel/reference/RoomTypes.h"

#include <QThread>
#include <atomic>
#include <thread>

using namespace tarvik;
using namespace tarvik::travel::reference;
using platform::Money;

namespace {

// Calls the stores directly, without a window, on the fixture's open company.
class ReferenceStoresTest : public test::ReferenceTest {
protected:
    qint64 count(const char *table) {
        return platform::toInteger(
            company().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))));
    }
};

// A save without a number adds a row under the next number; a save with one replaces that row.
// Codes are not unique, so the number is what identifies an airline.
TEST_F(ReferenceStoresTest, AirlinesAreNumberedFromOneAndReplacedUnderTheirNumber) {
    TARVIK_REQUIRE_DATABASE();
    EXPECT_EQ(saveAirline(company(), {"BA", "British Airways", "UK"}, std::nullopt), 1);
    EXPECT_EQ(saveAirline(company(), {"LH", "Lufthansa", "Germany"}, std::nullopt), 2);
    // The same code again is a new row; a load by code takes the lowest number.
    EXPECT_EQ(saveAirline(company(), {"BA", "Other", ""}, std::nullopt), 3);
    // Spaces around the code are ignored in a load, and a code of spaces alone finds nothing.
    auto ba = loadAirline(company(), " BA ");
    ASSERT_TRUE(ba);
    EXPECT_EQ(ba->number, 1);
    EXPECT_EQ(ba->airline.name, "British Airways");
    EXPECT_FALSE(loadAirline(company(), "XX"));
    EXPECT_FALSE(loadAirline(company(), "  "));

    // The loaded row with a new code keeps its number.
    EXPECT_EQ(saveAirline(company(), {"BX", "British Airways", "UK"}, ba->number), 1);
    EXPECT_EQ(count("AirwaysMaster"), 3);
    EXPECT_EQ(loadAirline(company(), "BX")->number, 1);
    // Row 1 now carries BX, so the lowest number left with code BA is 3.
    EXPECT_EQ(loadAirline(company(), "BA")->number, 3);
    // Texts are stored as typed.
    saveAirline(company(), {"O'", " it's ", ""}, std::nullopt);
    // The apostrophe in the code and the spaces around the name both come back unchanged.
    EXPECT_EQ(loadAirline(company(), "O'")->airline.name, " it's ");
}

// Two users add an airline at the same time. The number is worked out from the rows on file, so
// both can arrive at 1; the later one must then read again and take 2 instead of failing.
TEST_F(ReferenceStoresTest, ANumberTakenByAnotherUserMeanwhileIsReadAgain) {
    TARVIK_REQUIRE_DATABASE();
    // The first user has added airline 1 and not committed yet.
    platform::Transaction first(company());
    company().exec("INSERT INTO AirwaysMaster (AIRWAYSCODE, AIRID, AIRNAME) VALUES (1, 'LH', "
                   "'Lufthansa')");
    // Atomic because this thread polls it while the other one runs. The number and the error are
    // plain variables and may be read only after join().
    std::atomic<bool> done{false};
    qint64 number = 0;
    QString error;
    std::thread second([&] {
        {
            // A second connection, opened in the thread that uses it, because Qt's SQL connections
            // belong to the thread that created them. The inner block closes it before done is
            // set.
            const platform::Db mine = db().openCompanyAgain(QStringLiteral("second-user"));
            try {
                number = saveAirline(mine, {"BA", "British Airways", ""}, std::nullopt);
            } catch (const platform::UserError &e) {
                // Kept as text and compared after the join. An exception that left the thread's
                // function would end the whole test program.
                error = e.message();
            }
        }
        done = true;
    });
    // PostgreSQL: the second user read the same highest number and waits on the first's row.
    // SQLite's writers take turns, so there the second reads after the first has committed.
    if (db().backend() == platform::Backend::Postgres)
        while (!done && platform::toInteger(company().scalar(
                            "SELECT COUNT(*) FROM pg_locks WHERE NOT granted")) == 0)
            QThread::msleep(5);
    // Committing only now makes the clash certain on PostgreSQL: the loop above ended when a lock
    // was being waited for, or when the second user had already finished. The commit turns the
    // second user's 1 into a duplicate.
    first.commit();
    second.join();
    EXPECT_EQ(error, QString());
    EXPECT_EQ(number, 2);
    EXPECT_EQ(loadAirline(company(), "BA")->number, 2);
}

// No database is asked for, as the checks look only at the record they are given.
TEST_F(ReferenceStoresTest, ChecksGiveTheirMessageAndBoxInOrder) {
    // Joins the message and the box to receive the focus into one text, as in Please Specify the
    // Name@txtName; an accepted record gives an empty text.
    const auto refusal = [](std::optional<core::RecordRefusal> r) {
        return r ? r->message + u'@' + r->control : QString();
    };
    EXPECT_EQ(refusal(checkAirline({"BA", "  ", ""})), "Please Specify the Name@txtName");
    // An airline needs only its name; a missing code is accepted.
    EXPECT_EQ(refusal(checkAirline({"", "x", ""})), "");
    City city;
    EXPECT_EQ(refusal(checkCity(city)), "Please Specify the Name@txtName");
    // Both the id and the name are missing, and the id is reported first.
    EXPECT_EQ(refusal(checkProject({" ", "", "", "", {}, {}})),
              "Please Specify the Project ID@txtPID");
    EXPECT_EQ(refusal(checkProject({"P1", " ", "", "", {}, {}})),
              "Please Specify Project Descrption@txtPName");
    EXPECT_EQ(refusal(checkProject({"P1", "Congress", "", "", {}, {}})), "");
}

TEST_F(ReferenceStoresTest, CitySaveWritesEveryColumnAndReplacesTheLoadedRow) {
    TARVIK_REQUIRE_DATABASE();
    City c{"LHR",
           "London Heathrow",
           "LON",
           "London",
           "UK",
           "EU",
           "Europe",
           {"d1", "d2", "d3", "d4", "d5"},
           "https://example.org"};
    EXPECT_EQ(saveCity(company(), c, std::nullopt), 1);
    auto loaded = loadCity(company(), "LHR");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->city.descriptions[4], "d5");
    // Differs from the first city in every field but the code, so a column that the replace left
    // alone would keep its old text and be noticed.
    City changed{"LHR",
                 "Heathrow",
                 "LON1",
                 "Greater London",
                 "GB",
                 "E1",
                 "Europe West",
                 {"n1", "n2", "n3", "n4", "n5"},
                 "https://example.net"};
    EXPECT_EQ(saveCity(company(), changed, loaded->number), 1);
    EXPECT_EQ(count("CityCodes"), 1);
    const City back = loadCity(company(), "LHR")->city;
    // Compared as whole lists, so that one failure prints all the columns side by side.
    EXPECT_EQ(
        (QStringList{back.name, back.cityId1, back.name1, back.country, back.globalRegion,
                     back.regionName, back.descriptions[0], back.descriptions[1],
                     back.descriptions[2], back.descriptions[3], back.descriptions[4], back.url}),
        (QStringList{"Heathrow", "LON1", "Greater London", "GB", "E1", "Europe West", "n1", "n2",
                     "n3", "n4", "n5", "https://example.net"}));
}

// A replace that fails halfway must roll back as a whole: the old row is still there, with its
// name, and no second one has appeared.
TEST_F(ReferenceStoresTest, AFailedReplaceLeavesTheOldRow) {
    TARVIK_REQUIRE_DATABASE();
    saveAirline(company(), {"BA", "British Airways", "UK"}, std::nullopt);
    // A name longer than its column fails on PostgreSQL; SQLite keeps any length, so the
    // failure is made the same way on both: the insert names a column the table lacks.
    company().exec("ALTER TABLE AirwaysMaster RENAME COLUMN AIRCOUNTRY TO AIRLAND");
    EXPECT_THROW(saveAirline(company(), {"BA", "Renamed", "UK"}, 1), platform::DbError);
    // The column gets its name back before the load, so that the checks read the table in its
    // normal shape.
    company().exec("ALTER TABLE AirwaysMaster RENAME COLUMN AIRLAND TO AIRCOUNTRY");
    EXPECT_EQ(loadAirline(company(), "BA")->airline.name, "British Airways");
    EXPECT_EQ(count("AirwaysMaster"), 1);
}

TEST_F(ReferenceStoresTest, InsuranceProductIsReplacedWithZeroFiguresAndItsSupplierName) {
    TARVIK_REQUIRE_DATABASE();
    // The product row holds only the supplier's code, 40; the name checked below comes from this
    // party row.
    company().exec("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP) "
                   "VALUES (40, 'INS1', 'Safe Travel Ltd', 1)");
    saveInsuranceProduct(
        company(), {40, "Annual", "Annual cover", Money::parse("17.5"), {}, "Line 1\nLine 2"});
    // The same supplier and type as before, so this replaces the first product. With the one for
    // supplier 0 saved next, two rows remain.
    saveInsuranceProduct(company(), {40, "Annual", "Annual cover \"gold\"", Money::parse("20"),
                                     Money::parse("12.25"), "It's covered"});
    saveInsuranceProduct(company(), {0, "", "", {}, {}, ""}); // no supplier, no type
    EXPECT_EQ(count("Insurance"), 2);
    const auto p = loadInsuranceProduct(company(), "Annual", 40);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->supplierName, "Safe Travel Ltd");
    EXPECT_EQ(p->product.description, "Annual cover \"gold\"");
    // Figures are shown without needless decimals: 20 stays 20, and 12.25 keeps both places.
    EXPECT_EQ(figureText(p->product.vat), "20");
    EXPECT_EQ(figureText(p->product.comm), "12.25");
    EXPECT_EQ(p->product.conditions, "It's covered");
    EXPECT_FALSE(loadInsuranceProduct(company(), "annual", 40)) << "types match exactly";
    EXPECT_FALSE(loadInsuranceProduct(company(), "Annual", 41));
    // Figures left unset are stored as 0 and not as NULL, since a comparison with 0 would not
    // match NULL.
    EXPECT_EQ(platform::toInteger(company().scalar(
                  "SELECT COUNT(*) FROM Insurance WHERE SuppCode = 0 AND VAT = 0 AND Comm = 0")),
              1);
    EXPECT_EQ(figureText(Money::parse("0")), "0");
    EXPECT_EQ(figureText(Money::parse("-2.5")), "-2.5");
}

// The store takes the window's state as an argument, and the same type can be added, refused,
// updated or ignored depending on it.
TEST_F(ReferenceStoresTest, RoomTypesAreAddedOnceAndEditedByDescriptionOnly) {
    TARVIK_REQUIRE_DATABASE();
    // Gives the message of a refused save, or an empty text if the save went through. The
    // description x is never expected on file afterwards.
    const auto refusedWith = [&](RoomTypeEdit edit, const char *type) {
        try {
            saveRoomType(company(), edit, QString::fromLatin1(type), "x");
        } catch (const core::RecordRefused &e) {
            return e.refusal().message;
        }
        return QString();
    };
    EXPECT_EQ(refusedWith(RoomTypeEdit::Adding, ""), "Enter room type.");
    EXPECT_EQ(saveRoomType(company(), RoomTypeEdit::Adding, "DBL", "Guest's choice"),
              RoomTypeSaved::Added);
    EXPECT_EQ(roomTypeDescription(company(), "DBL"), "Guest's choice");
    EXPECT_EQ(refusedWith(RoomTypeEdit::Adding, "DBL"), "Room Type Already Exist!");
    // With no edit under way a type on file is still refused as a duplicate, while a new one, TWN,
    // is passed over: the result is Nothing and no row is written.
    EXPECT_EQ(refusedWith(RoomTypeEdit::None, "DBL"), "Room Type Already Exist!");
    EXPECT_EQ(saveRoomType(company(), RoomTypeEdit::None, "TWN", "x"), RoomTypeSaved::Nothing);
    EXPECT_FALSE(roomTypeDescription(company(), "TWN"));
    // Editing changes the description under the same type, so the table still has a single row at
    // the end.
    EXPECT_EQ(saveRoomType(company(), RoomTypeEdit::Editing, "DBL", "Double"),
              RoomTypeSaved::Updated);
    EXPECT_EQ(roomTypeDescription(company(), "DBL"), "Double");
    EXPECT_EQ(count("HOTE100"), 1);
}

TEST_F(ReferenceStoresTest, ProjectsKeepNullDatesAndRefuseATakenIdForANewProject) {
    TARVIK_REQUIRE_DATABASE();
    const QDate today(2026, 5, 4);
    // The flag false marks a new project. The user number and the date are passed in, so the test
    // can use 7 and a fixed day whatever the session holds.
    saveProject(company(), {" CONF ", "Congress", "", "", {}, {}}, false, 7, today);
    // The id was trimmed to CONF, and the two empty dates are NULL in the table.
    EXPECT_EQ(platform::toInteger(company().scalar(
                  "SELECT COUNT(*) FROM PROJ100 WHERE PID = 'CONF' AND SDate IS NULL AND "
                  "EDate IS NULL AND UID = 7")),
              1);
    auto p = loadProject(company(), "CONF");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->start.isValid());
    EXPECT_TRUE(p->sponsor.isEmpty());

    // Caught by hand and not with EXPECT_THROW, because the refusal's message and box are to be
    // compared too. ADD_FAILURE covers the case where nothing is thrown.
    try {
        saveProject(company(), {"CONF", "Another", "", "", {}, {}}, false, 7, today);
        ADD_FAILURE() << "a new project with a taken id was saved";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.refusal(), (core::RecordRefusal{"ID is Already Exists!", "txtPID"}));
    }
    // The refused save left the stored project as it was.
    EXPECT_EQ(loadProject(company(), "CONF")->name, "Congress");

    // Re-saving a stored project replaces every column; an end before the start is taken.
    saveProject(
        company(),
        {"CONF", "Congress 2026", " ACME ", "Client's", QDate(2026, 6, 10), QDate(2026, 6, 1)},
        true, 9, today.addDays(1));
    p = loadProject(company(), "CONF");
    EXPECT_EQ(p->name, "Congress 2026");
    // The sponsor is trimmed on saving: the spaces around ACME are gone.
    EXPECT_EQ(p->sponsor, "ACME");
    EXPECT_EQ(p->client, "Client's");
    EXPECT_EQ(p->start, QDate(2026, 6, 10));
    EXPECT_EQ(p->end, QDate(2026, 6, 1));
    // The row names its last saver and day: user 9 has taken the place of 7, and the date is 5 May
    // 2026, one day after the first save.
    const auto row = company().row("SELECT UID, LUPDATE FROM PROJ100 WHERE PID = 'CONF'");
    EXPECT_EQ(row->integer("UID"), 9);
    EXPECT_EQ(row->date("LUPDATE"), today.addDays(1));
    EXPECT_EQ(count("PROJ100"), 1);

    // The leading space is ignored, so the delete finds CONF.
    deleteProject(company(), " CONF");
    EXPECT_EQ(count("PROJ100"), 0);
}

} // namespace
