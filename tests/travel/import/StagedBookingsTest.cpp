#include "travel/import/StagedBookings.h"
#include "platform/Dialect.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::import;

namespace {

// The staged tables as far as the clean-up reads them: an upload number, and the record locator
// in the header of each system.
class StagedBookingsTest : public test::DatabaseTest {
protected:
    void stage(const QString &header, const QString &locatorColumn,
               const QStringList &detailTables) {
        // Uploads 1 and 2 carry ABC123, upload 3 another booking.
        for (const auto &[upload, locator] :
             {std::pair{1, "ABC123"}, std::pair{2, "ABC123"}, std::pair{3, "XYZ789"}}) {
            company().exec(QStringLiteral("INSERT INTO %1 (UPLOADNO, %2) VALUES (?, ?)")
                               .arg(header, locatorColumn),
                           {upload, locator});
            for (const QString &t : detailTables)
                company().exec(QStringLiteral("INSERT INTO %1 (UPLOADNO) VALUES (?)").arg(t),
                               {upload});
        }
    }
    int count(const QString &table) {
        return company().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

const QStringList galileoDetails{"GalA03",       "GalA04",       "GalA07",     "GalA08",
                                 "GalA09",       "GalA12",       "GalA14",     "GalA15",
                                 "GalHeader1",   "GalHeader3",   "GalHeader4", "GalHeader5",
                                 "GalPassenger", "GalPassenger1"};
const QStringList sabreDetails{"SabreHeader", "SabreM1", "SabreM2", "SabreM3", "SabreM4",
                               "SabreM5",     "SabreM6", "SabreM7", "SabreM9"};

TEST_F(StagedBookingsTest, OnlyTheUploadsOfTheLocatorGoDetailsBeforeTheHeader) {
    stage("GalHeader2", "T50RCL", galileoDetails);
    stage("SabreM0", "IU0PNR", sabreDetails);

    QStringList seen;
    removeGalileoBooking(company(), "ABC123", 2, [&](int pass, const QString &table) {
        seen << QString::number(pass) + table;
    });
    for (const QString &t : galileoDetails + QStringList{"GalHeader2"})
        EXPECT_EQ(count(t), 1) << t.toStdString();
    EXPECT_EQ(seen.size(), 2 * galileoDetails.size()); // every detail table, once a round
    EXPECT_EQ(seen.first(), "0GalA03");
    EXPECT_EQ(seen.last(), "1GalPassenger1");
    EXPECT_EQ(count("SabreM0"), 3); // the other system's staging is left alone

    removeSabreBooking(company(), "XYZ789", 1);
    for (const QString &t : sabreDetails + QStringList{"SabreM0"})
        EXPECT_EQ(count(t), 2) << t.toStdString();
}

TEST_F(StagedBookingsTest, AFailureLeavesEveryStagedRowInPlace) {
    // A staging without one of its detail tables: the header never goes alone.
    platform::dialect::dropTable(company(), galileoDetails[5]);
    stage("GalHeader2", "T50RCL", galileoDetails.mid(0, 5));
    EXPECT_THROW(removeGalileoBooking(company(), "ABC123", 1), platform::UserError);
    EXPECT_EQ(count("GalHeader2"), 3);
    EXPECT_EQ(count("GalA03"), 3);
}

} // namespace
