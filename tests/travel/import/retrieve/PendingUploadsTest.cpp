/*
 * Stages bookings of four reservation systems in the company database and checks what the import
 * code makes of them there. Galileo bookings go through the fixture's stage(), the others through
 * plain inserts made here. The first test reads them back with pendingUploads and compares the
 * rows, flattened to text, in their order. The second calls removeUpload for one system after the
 * other and counts what is left in the tables.
 */
#include "travel/import/retrieve/PendingUploads.h"
#include "travel/import/StagedBookings.h"
#include "travel/import/retrieve/RetrieveFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvik;
using travel::import::ReservationSystem;
using travel::import::retrieve::PendingUpload;
using travel::import::retrieve::pendingUploads;

class PendingUploadsTest : public test::RetrieveFixture {
protected:
    // What the outside loader writes for one Amadeus and one Worldspan booking.
    void amadeus(qint64 upload, const QString &locator, bool agentLine) {
        company().exec("INSERT INTO AmdHeadAMD (UPLOADNO, RECLOC) VALUES (?, ?)",
                       {upload, locator});
        company().exec("INSERT INTO AmdLineI (UPLOADNO, PSGRLNME, PSGRFNME, PSGRTITLE, PSGRID) "
                       "VALUES (?, 'KHAN', 'ALI', 'MR', 'ADT')",
                       {upload});
        if (agentLine)
            company().exec("INSERT INTO AmdLineC (UPLOADNO, BKAGT) VALUES (?, 'AG')", {upload});
        company().exec("INSERT INTO AmdLineU_Hotel (UPLOADNO, DETAILS) VALUES (?, 'HTL')",
                       {upload});
    }
    void worldspan(qint64 upload, const QString &locator, bool agentLine) {
        company().exec("INSERT INTO WSPPNRADD (UPLOADNO, PNRADD, DLCI) VALUES (?, ?, '03JUN')",
                       {upload, locator});
        company().exec("INSERT INTO WSPPNAME (UPLOADNO, SURNAME, FRSTNAME, PassengerID) "
                       "VALUES (?, 'LEE', 'ANN', 1)",
                       {upload});
        // Upload 202 goes without this row and is absent from the expected list: a Worldspan
        // booking is listed only once its agent row is there.
        if (agentLine)
            company().exec("INSERT INTO WSPAGNTSINE (UPLOADNO, BAGENT) VALUES (?, 'WS')", {upload});
        // The list shows nothing of this value; the table is filled so that the removal test has a
        // row to clear in it.
        company().exec("INSERT INTO WSPCLNTACNO (UPLOADNO, CLNTACNO) VALUES (?, 'ACME')", {upload});
    }
    // The type decides whether the booking is listed: 101 with type 1 is expected in the list, 102
    // with type 3 is not. The stored date has no year, so 15JAN comes out as 15/JAN/2026, with the
    // year passed to pendingUploads.
    void sabre(qint64 upload, const QString &locator, const QString &type) {
        company().exec("INSERT INTO SabreM0 (UPLOADNO, IU0PNR, IU0TYP, IU0MDT, IU0IAG) VALUES "
                       "(?, ?, ?, '15JAN', 'SB')",
                       {upload, locator, type});
        company().exec(
            "INSERT INTO SabreM1 (UPLOADNO, IU1PNM, SEQNO) VALUES (?, 'ROE/RICHARD MR', 1)",
            {upload});
    }
    static QStringList shown(const std::vector<PendingUpload> &rows) {
        QStringList out;
        // An empty field still leaves its bar, so the Amadeus row without a date reads
        // KHAN/ALI||AIR.
        for (const PendingUpload &u : rows)
            out << QStringList{u.source, u.staff, u.booking, QString::number(u.uploadNo),
                               u.name,   u.date,  u.code}
                       .join('|');
        return out;
    }
};

TEST_F(PendingUploadsTest, EverySystemsPassengersAreListedInLocatorOrder) {
    TARVIK_REQUIRE_DATABASE();
    test::galileo::Booking three;
    three.locator = "GAL001";
    three.passengers = {{"SMITH/JOHN MR*ADT"}, {"SMITH/JANE MRS*ADT"}, {"SMITH/AMY*CHD"}};
    const qint64 galileo = stage(three);
    test::galileo::Booking headless;
    headless.locator = "GAL002";
    const qint64 noHeader = stage(headless);
    // Only the header goes. The passenger row stays, so the upload is still listed, with staff,
    // locator and date empty.
    company().exec("DELETE FROM GalHeader2 WHERE UPLOADNO = ?", {noHeader});
    sabre(101, "SAB001", "1");
    sabre(102, "SAB002", "3");
    worldspan(201, "WSP001", true);
    worldspan(202, "WSP002", false);
    amadeus(301, "AMD001", true);

    const QStringList rows = shown(pendingUploads(company(), "2026"));
    const QString g = QString::number(galileo);
    QStringList expected{"AMADEUS|AG|AMD001|301|KHAN/ALI||AIR",
                         "GALILEO|JD|GAL001|" + g + "|SMITH/JOHN MR*ADT|02/Jun/2026|MIR",
                         "GALILEO|JD|GAL001|" + g + "|SMITH/JANE MRS*ADT|02/Jun/2026|MIR",
                         "GALILEO|JD|GAL001|" + g + "|SMITH/AMY*CHD|02/Jun/2026|MIR",
                         "SABRE|SB|SAB001|101|ROE/RICHARD MR|15/JAN/2026|FIL",
                         "WORLDSPAN|WS|WSP001|201|LEE/ANN|03JUN|PRT"};
    // Without its header the booking has no locator: the back ends sort that apart.
    const QString headlessRow =
        "GALILEO|||" + QString::number(noHeader) + "|SMITH/JOHN MR*ADT||MIR";
    ASSERT_TRUE(rows.contains(headlessRow)) << rows.join("\n").toStdString();
    QStringList rest = rows;
    rest.removeAll(headlessRow);
    EXPECT_EQ(rest, expected) << rows.join("\n").toStdString();
}

TEST_F(PendingUploadsTest, RemovingAnUploadClearsEveryTableOfItsSystemOnly) {
    TARVIK_REQUIRE_DATABASE();
    // Both systems use upload number 7, so a removal that went by the number alone would empty the
    // other system's tables too.
    amadeus(7, "AMD001", true);
    worldspan(7, "WSP001", true);
    // The cases share one set of rows and depend on their order: Amadeus goes first, while the
    // Worldspan rows it must spare still exist.
    const struct {
        ReservationSystem system;
        QStringList gone, kept;
    } cases[] = {
        {ReservationSystem::Amadeus,
         {"AmdHeadAMD", "AmdLineI", "AmdLineC", "AmdLineU_Hotel"},
         {"WSPPNRADD", "WSPCLNTACNO"}},
        {ReservationSystem::Worldspan, {"WSPPNRADD", "WSPPNAME", "WSPAGNTSINE", "WSPCLNTACNO"}, {}},
    };
    for (const auto &c : cases) {
        {
            platform::Transaction tx(company());
            travel::import::removeUpload(company(), 7, c.system);
            tx.commit();
        }
        for (const QString &t : c.gone)
            EXPECT_EQ(count(t), 0) << t.toStdString();
        for (const QString &t : c.kept)
            EXPECT_EQ(count(t), 1) << t.toStdString();
    }
}

} // namespace
