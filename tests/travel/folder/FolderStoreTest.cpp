// The folder store: a full save writes the window's folder whole in one transaction, the checks
// refuse it in their order, the restricted re-save touches only what an invoiced folder may
// change, and a load gives back what was stored.
#include "travel/folder/FolderStore.h"
#include "core/posting/FolderTotals.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/OpenItems.h"
#include "core/session/MessageCatalogue.h"
#include "platform/Dates.h"
#include "support/BooksAgree.h"
#include "support/FolderBuilder.h"
#include "support/PostingFixture.h"
#include "support/TwoClerks.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderStatus.h"
#include "travel/folder/FolderTables.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::travel::folder;
using platform::RowValues;
using test::FolderBuilder;

namespace {

// Fixture for the store tests: a record built by FolderBuilder goes through saveFolder or
// checkFolder with the fixed context below. The helpers then read the tables directly with SQL, so
// a fault in loadFolder can't hide a fault in the save.
class FolderStoreTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be tested
        // here before the lines below use the year and the database handles.
        if (IsSkipped())
            return;
        context.year = year;
        context.userId = 7;
        // The working date and today are a day apart on purpose: a test that expects 11 May can
        // pass only if the save took today and not the working date.
        context.workingDate = QDate(2026, 5, 10);
        context.today = QDate(2026, 5, 11);
        context.timeText = QStringLiteral("10:15:00");
        context.system = system();
    }

    // Customer 12 to "PAR": John Smith with a car sold at 100.
    static FolderBuilder parisFolder() {
        // This is the smallest folder the checks accept, and tests add to it or spoil it. The last
        // argument of car and price is the row's number, 1 here, so rows added later are numbered
        // from 2. The sale of 100.00 with VAT of 17.50 makes a gross of 117.50.
        FolderBuilder folder(12, QStringLiteral("Acme Travel"), QStringLiteral("PAR"));
        folder.passenger(QStringLiteral("Smith"), QStringLiteral("John"))
            .car(QStringLiteral("Hertz"), 40, QStringLiteral("80.00"), 1)
            .price(QStringLiteral("Car"), 3, QStringLiteral("80.00"), QStringLiteral("100.00"),
                   QStringLiteral("17.50"), 1);
        return folder;
    }

    QVariant value(const QString &sql, const QVariantList &params = {}) {
        return company().scalar(sql, params);
    }
    QString text(const QString &sql, const QVariantList &params = {}) {
        return platform::toText(value(sql, params));
    }
    // The table name is put into the SQL text because a placeholder can't stand for an identifier,
    // so pass only fixed table names here. The folder number is bound as a parameter.
    qint64 count(const QString &table, const QString &folderNo) {
        return platform::toInteger(value(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FOLDERNO = ?").arg(table), {folderNo}));
    }
    // Builds an expected refusal from the message catalogue, with p1 and p2 as its parameters, so
    // the check tests compare against the catalogue's own English wording and not a copy of it.
    QString message(qint64 id, const QString &p1 = {}, const QString &p2 = {}) {
        return core::messageText(system(), id, QStringLiteral("EN"), p1, p2);
    }

    // Tests may change this freely, as TheChecksRefuseInTheirOrder does with ticketRegister:
    // GoogleTest builds a new fixture object for each test, so no change carries over.
    FolderSaveContext context;
};

// Saves one new folder and reads the header, the price line and the history back column by column,
// to pin the values the save fills in by itself.
TEST_F(FolderStoreTest, ANewFolderIsSavedUnderTheNextNumberWithItsOwnValues) {
    TARVIK_REQUIRE_DATABASE();
    // Peeking must not use the number up: the save below has to receive this same value, and only
    // then may the series stand one higher.
    const qint64 next = core::PeekNextNumber(company(), year, QStringLiteral("FOLDERNO"));
    FolderBuilder folder = parisFolder();
    folder.record().folderNo = QStringLiteral("999"); // the provisional number is not reused
    const QString folderNo = saveFolder(company(), folder.record(), context, SaveKind::Full);

    EXPECT_EQ(folderNo, QString::number(next));
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("FOLDERNO")), next + 1);
    const auto header =
        company().row(QStringLiteral("SELECT * FROM FolderMaster WHERE FOLDERNO = ?"), {folderNo});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->integer(QStringLiteral("STATUS")), 1);
    for (const char *empty : {"OWNER", "PCOMM", "QUOTE", "AGAINST"})
        EXPECT_EQ(header->text(QLatin1String(empty)), QString()) << empty;
    EXPECT_EQ(header->integer(QStringLiteral("PRTYCODE")), 12);
    EXPECT_EQ(header->integer(QStringLiteral("UID")), 7);
    EXPECT_EQ(header->date(QStringLiteral("LUPDATE")), QDate(2026, 5, 11));
    // An option date that was not entered is stored as 1 January 1900 and not as NULL, so code
    // reading this column must treat that day as no date.
    EXPECT_EQ(header->date(QStringLiteral("Optdate")), QDate(1900, 1, 1));
    EXPECT_EQ(header->text(QStringLiteral("Receipt")), QStringLiteral("Not Paid"));

    const auto line = company().row(
        QStringLiteral("SELECT * FROM FolderPriceDetails WHERE FOLDERNO = ?"), {folderNo});
    ASSERT_TRUE(line);
    // These three columns hold exactly one blank, unlike the header columns above, which read as
    // empty text. A trimmed comparison would miss the difference.
    for (const char *blank : {"PRV", "PRP", "PRI"})
        EXPECT_EQ(line->text(QLatin1String(blank)), QStringLiteral(" ")) << blank;
    // Gross is worked out by the save from the line's sale and VAT: 100.00 + 17.50 = 117.50.
    EXPECT_EQ(line->money(QStringLiteral("GROSSAMT")), m("117.50"));
    // The price line carries the folder's customer, 12, and not the car's supplier, 40.
    EXPECT_EQ(line->integer(QStringLiteral("PRTYCODE")), 12);
    EXPECT_EQ(line->integer(QStringLiteral("ITEMNO")), 1);
    EXPECT_EQ(count(QStringLiteral("CarDetails"), folderNo), 1);

    const auto history =
        company().rows(QStringLiteral("SELECT * FROM Message WHERE FOLDERNO = ?"), {folderNo});
    // A first save writes a single history row. The assertion stops the test here if the row is
    // absent, because the lines below index into the result.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].integer(QStringLiteral("ACTIONID")), 1);
    EXPECT_EQ(history[0].text(QStringLiteral("DETAILS")), QStringLiteral("Folder Saved"));
    EXPECT_EQ(history[0].text(QStringLiteral("STATUS")), QStringLiteral("System"));
    EXPECT_EQ(history[0].date(QStringLiteral("ALERTDATE")), QDate(1900, 1, 1));
}

// Each table has its own rule for which rows are worth storing and its own form for a value left
// out. The folder mixes rows that must be kept with rows that must be dropped without an error,
// and the counts tell them apart.
TEST_F(FolderStoreTest, RowsAreStoredByEachTablesRuleAndValueForm) {
    TARVIK_REQUIRE_DATABASE();
    FolderBuilder folder = parisFolder();
    using T = FolderTable;
    folder
        .passenger(QStringLiteral("Jones"), QString()) // a last name only: not stored
        .passenger(QString(), QStringLiteral("Ann"))   // a first name only: stored
        .passenger(QStringLiteral("O'Brien"), QStringLiteral("Pat"), QStringLiteral("03/Feb/1980"))
        .car(QStringLiteral("Avis"), 41, QStringLiteral("0.00"), 2) // a car whatever its payable
        .ticket(QStringLiteral("O'Brien/Pat"), QString(), 50, QStringLiteral("10"), 3)
        .ticket(QString(), QString(), 50, QStringLiteral("10"), 4) // neither pax nor number
        .add(T::TourDetails, {{QStringLiteral("SUPPNAME"), QStringLiteral("CityTours")},
                              {QStringLiteral("PAYABLE"), QStringLiteral("0")}})
        .add(T::TourDetails, {{QStringLiteral("SUPPNAME"), QStringLiteral("Walks")},
                              {QStringLiteral("PAYABLE"), QStringLiteral("25")},
                              {QStringLiteral("DATE1"), QStringLiteral("05/May/2026")}})
        .add(T::AirSegDetails, {{QStringLiteral("AIRNAME"), QStringLiteral("BA")},
                                {QStringLiteral("DEPTIME"), QStringLiteral("0930")},
                                {QStringLiteral("DEPCITY"), QStringLiteral("LHR")}})
        .add(T::OthersDetails, {{QStringLiteral("CODE"), QStringLiteral("9")},
                                {QStringLiteral("AMOUNT"), QStringLiteral("5")}});
    const QString no = saveFolder(company(), folder.record(), context, SaveKind::Full);

    // Three of the four passengers remain: John from parisFolder, Ann and Pat. Jones is dropped
    // for want of a first name, while Ann is kept without a last name.
    EXPECT_EQ(count(QStringLiteral("PassengerMaster"), no), 3);
    EXPECT_EQ(text(QStringLiteral("SELECT LASTNAME FROM PassengerMaster WHERE FIRSTNAME = 'Ann'")),
              QString());
    // A passenger without a date of birth is stored without one.
    EXPECT_FALSE(
        platform::dates::fromVariant(
            value(QStringLiteral("SELECT DOB FROM PassengerMaster WHERE FIRSTNAME = 'Ann'")))
            .isValid());
    // The apostrophe must come back as a single character, neither doubled nor cutting the
    // statement short.
    EXPECT_EQ(text(QStringLiteral("SELECT LASTNAME FROM PassengerMaster WHERE FIRSTNAME = 'Pat'")),
              QStringLiteral("O'Brien"));
    // Both cars are stored, Hertz at 80.00 and Avis at 0.00. The tours below follow another rule:
    // the one with a payable of 0 is dropped.
    EXPECT_EQ(count(QStringLiteral("CarDetails"), no), 2);
    // A passenger name is enough to keep a ticket without a number. The row with neither is
    // dropped, which leaves one.
    EXPECT_EQ(count(QStringLiteral("AirTicketDetails"), no), 1);
    EXPECT_EQ(
        platform::dates::fromVariant(value(
            QStringLiteral("SELECT TICKDATE FROM AirTicketDetails WHERE FOLDERNO = ?"), {no})),
        QDate(1900, 1, 1));
    EXPECT_EQ(count(QStringLiteral("TourDetails"), no), 1);
    // The second tour date was left out and is NULL, whereas the missing ticket date above became
    // 1 January 1900. The two tables do not share one form for no date.
    EXPECT_TRUE(
        value(QStringLiteral("SELECT DATE2 FROM TourDetails WHERE FOLDERNO = ?"), {no}).isNull());
    // The time entered as 0930 reads back as 930, so a reader of this column has to put the
    // leading zero back before splitting hours from minutes.
    EXPECT_EQ(text(QStringLiteral("SELECT DEPTIME FROM AirSegDetails WHERE FOLDERNO = ?"), {no}),
              QStringLiteral("930"));
    // Names without a reference row are two blanks.
    EXPECT_EQ(
        text(QStringLiteral("SELECT DEPCITYNAME FROM AirSegDetails WHERE FOLDERNO = ?"), {no}),
        QStringLiteral("  "));
    // A code and an amount alone do not make a row worth storing in this table, even though the
    // amount is not zero.
    EXPECT_EQ(count(QStringLiteral("OthersDetails"), no), 0);
}

TEST_F(FolderStoreTest, TheChecksRefuseInTheirOrder) {
    TARVIK_REQUIRE_DATABASE();
    // Folder 77 is the other folder that the last cases collide with: it holds the locator ABC123
    // and, in the register, ticket 6001 with status I.
    company().exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, STATUS, UPLOADRCL) "
                                  "VALUES ('77', 1, 'ABC123')"));
    company().exec(QStringLiteral("INSERT INTO QATR200 (LotId, TicketNo, Status, FolderNo) VALUES "
                                  "(1, 6001, 'I', '77')"));
    using T = FolderTable;
    // One way to spoil a good folder and the refusal it must bring. ticketRegister stays false
    // unless a case is about the register, so the register can't answer for another check.
    struct Case {
        const char *name;
        std::function<void(FolderBuilder &)> spoil;
        QString expected;
        bool ticketRegister = false;
    };
    // Every case changes a fresh parisFolder, which passes by itself as the line after the loop
    // shows, so the refusal can come only from the change made here.
    const std::vector<Case> cases = {
        {"no number", [](FolderBuilder &f) { f.record().folderNo.clear(); }, message(24)},
        {"no sale", [](FolderBuilder &f) { f.record().totalSell = QStringLiteral("0"); },
         message(25)},
        {"no customer",
         [](FolderBuilder &f) { f.header(QStringLiteral("PRTYCODE"), QStringLiteral("0")); },
         message(26)},
        {"no destination", [](FolderBuilder &f) { f.header(QStringLiteral("DESTINAION"), {}); },
         message(27)},
        {"hotel without supplier",
         [](FolderBuilder &f) {
             // The hotel is complete but for its supplier number, which is 0; zero counts as no
             // supplier.
             f.hotel(QStringLiteral("Ritz"), 0, QStringLiteral("05/May/2026"), QStringLiteral("50"),
                     2);
         },
         message(28)},
        {"bad date",
         [](FolderBuilder &f) {
             f.passenger(QStringLiteral("Smith"), QStringLiteral("Jane"), QStringLiteral("31/Feb"));
         },
         message(29)},
        {"tour without date",
         [](FolderBuilder &f) {
             // A tour with no date at all gets the same message 29 as a date that can't be read,
             // so the date is required here and not merely checked when present.
             f.add(T::TourDetails, {{QStringLiteral("SUPPNAME"), QStringLiteral("Walks")}});
         },
         message(29)},
        {"locator of another folder",
         [](FolderBuilder &f) { f.header(QStringLiteral("UPLOADRCL"), QStringLiteral("ABC123")); },
         QStringLiteral("PNR already exists. You can't save this folder")},
        {"BSP without self-billing supplier",
         [](FolderBuilder &f) {
             // Ticket 6001 belongs to folder 77 in the register, but this case leaves the register
             // off, so the answer has to come from the BSP check on supplier 50.
             f.ticket(QStringLiteral("Smith/John"), QStringLiteral("6001"), 50,
                      QStringLiteral("90"), 2);
             // The flag is set on the row just added, which back() finds because ticket appends to
             // the table.
             f.record()
                 .table(T::AirTicketDetails)
                 .back()
                 .set(QStringLiteral("BSP"), QStringLiteral("1"));
         },
         message(30)},
        {"ticket outside the register",
         [](FolderBuilder &f) {
             // 6002 has no row in QATR200, and with the register on that alone is enough to refuse
             // it. The ticket number becomes the message's first parameter.
             f.ticket(QStringLiteral("Smith/John"), QStringLiteral("6002"), 50,
                      QStringLiteral("90"), 2);
         },
         message(32, QStringLiteral("6002")), true},
        {"ticket of another folder",
         [](FolderBuilder &f) {
             // 6001 is registered to folder 77 with status I, which the message has to spell out
             // as Issued and not show as the stored letter.
             f.ticket(QStringLiteral("Smith/John"), QStringLiteral("6001"), 50,
                      QStringLiteral("90"), 2);
         },
         message(33, QStringLiteral("6001"), QStringLiteral("Issued")), true},
    };
    for (const Case &c : cases) {
        FolderBuilder folder = parisFolder();
        c.spoil(folder);
        // Set anew for each case, so a case that turned the register on does not leave it on for
        // the next.
        context.ticketRegister = c.ticketRegister;
        const auto refusal = checkFolder(company(), folder.record(), context);
        // The assertion guards the dereference on the next line: an empty result means the folder
        // was accepted.
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->message, c.expected) << c.name;
    }
    // The last case left ticketRegister true, yet this folder passes, because it has no tickets to
    // look up.
    EXPECT_FALSE(checkFolder(company(), parisFolder().record(), context));
    // The same locator on a refund copy passes; so does a ticket the register does not hold
    // while the company keeps no register.
    FolderBuilder copy = parisFolder();
    copy.header(QStringLiteral("UPLOADRCL"), QStringLiteral("ABC123"));
    copy.ticket(QStringLiteral("Smith/John"), QStringLiteral("6002"), 50, QStringLiteral("90"), 2);
    copy.record().refundMode = QStringLiteral("R");
    context.ticketRegister = false;
    EXPECT_FALSE(checkFolder(company(), copy.record(), context));
}

TEST_F(FolderStoreTest, TheSaveClearsItsUploadAndIssuesItsTickets) {
    TARVIK_REQUIRE_DATABASE();
    // Upload 17 is the one the folder came from. 18 is the control: it must still be there after
    // the save, which shows that the deletes are limited by upload number.
    for (qint64 upload : {17, 18}) {
        company().exec(QStringLiteral("INSERT INTO GalHeader2 (UPLOADNO, T50RCL) VALUES (?, 'X')"),
                       {upload});
        company().exec(QStringLiteral("INSERT INTO GalA04 (UPLOADNO) VALUES (?)"), {upload});
        company().exec(QStringLiteral("INSERT INTO AmdLineA (UPLOADNO) VALUES (?)"), {upload});
    }
    // The register starts with an N ticket and a V ticket. 5003, also sold on the folder below, is
    // left out of it to see what the save does with an unregistered number.
    company().exec(QStringLiteral("INSERT INTO QATR200 (LotId, TicketNo, Status) VALUES "
                                  "(1, 5001, 'N'), (1, 5002, 'V')"));
    FolderBuilder folder = parisFolder();
    folder.ticket(QStringLiteral("Smith/John"), QStringLiteral("5001"), 50, QStringLiteral("90"), 2)
        .ticket(QStringLiteral("Smith/John"), QStringLiteral("5002"), 50, QStringLiteral("90"), 3)
        .ticket(QStringLiteral("Smith/John"), QStringLiteral("5003"), 50, QStringLiteral("90"), 4);
    // The folder's own upload and its list of uploaded files both carry number 17, but for
    // different reservation systems. The save must clear both, the GalHeader2 and GalA04 rows for
    // the first and the AmdLineA row for the second.
    folder.record().upload = StagedUpload{17, travel::import::ReservationSystem::Galileo};
    folder.record().uploadedFiles = {{17, travel::import::ReservationSystem::Amadeus}};
    const QString no = saveFolder(company(), folder.record(), context, SaveKind::Full);

    for (const char *table : {"GalHeader2", "GalA04", "AmdLineA"}) {
        const auto uploads = company().rows(
            QStringLiteral("SELECT UPLOADNO FROM %1 ORDER BY UPLOADNO").arg(QLatin1String(table)));
        ASSERT_EQ(uploads.size(), 1u) << table;
        EXPECT_EQ(uploads[0].integer(QStringLiteral("UPLOADNO")), 18) << table;
    }
    const auto registered = company().rows(
        QStringLiteral("SELECT TicketNo, Status, FolderNo FROM QATR200 ORDER BY TicketNo"));
    // Still two rows: the save updates tickets the register holds and does not add 5003 to it.
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered[0].text(QStringLiteral("Status")), QStringLiteral("I"));
    EXPECT_EQ(registered[0].text(QStringLiteral("FolderNo")), no);
    // Only the N ticket turned to I. The V ticket keeps its status but still receives the folder
    // number, so the folder number alone does not mean a ticket was issued.
    EXPECT_EQ(registered[1].text(QStringLiteral("Status")), QStringLiteral("V"));
    EXPECT_EQ(registered[1].text(QStringLiteral("FolderNo")), no);
}

// Walks one folder through three re-saves: one after a receipt changed the stored paid amount, one
// with a bad row, and one from a window whose status is out of date. The counts of passengers,
// cars and history rows show what each of them left behind.
TEST_F(FolderStoreTest, AResaveKeepsOthersWritesAndAFailureKeepsTheStoredFolder) {
    TARVIK_REQUIRE_DATABASE();
    FolderBuilder folder = parisFolder();
    const QString no = saveFolder(company(), folder.record(), context, SaveKind::Full);
    // A receipt raised the paid amount meanwhile; the window still shows 0.
    company().exec(QStringLiteral("UPDATE FolderMaster SET ALREADYPAID = 40 WHERE FOLDERNO = ?"),
                   {no});
    folder.record().folderNo = no;
    // Together with the number set above this makes the next save a re-save of the same folder. An
    // unstored record gets a new number, whatever number it carries.
    folder.record().stored = true;
    // Marking the tickets as delivered adds a history row of its own, next to the one for the
    // save.
    folder.header(QStringLiteral("TicketDelivered"), QStringLiteral("1"));
    saveFolder(company(), folder.record(), context, SaveKind::Full);
    EXPECT_EQ(platform::Money::fromVariant(value(
                  QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = ?"), {no})),
              m("40"));
    // The 40 paid is also carried to the price lines. With a single line of 117.50 gross, the
    // whole amount lands on that line.
    EXPECT_EQ(
        platform::Money::fromVariant(value(
            QStringLiteral("SELECT PAIDAMT FROM FolderPriceDetails WHERE FOLDERNO = ?"), {no})),
        m("40"));
    // The stored payment text must equal what the posting code works out from the books, so it is
    // compared with that function and not with fixed words.
    EXPECT_EQ(text(QStringLiteral("SELECT Receipt FROM FolderMaster WHERE FOLDERNO = ?"), {no}),
              core::GetFolderPaymentStatus(company(), no));
    EXPECT_EQ(count(QStringLiteral("Message"), no), 3); // saved, saved, ticket delivered
    // A full re-save replaces the folder's rows: two saves of one passenger leave one row, not
    // two.
    EXPECT_EQ(count(QStringLiteral("PassengerMaster"), no), 1);

    // A row the database refuses rolls the whole save back: the stored folder stays as it was.
    folder.passenger(QStringLiteral("Long"), QString(61, QLatin1Char('x')));
    folder.passenger(QStringLiteral("Bad"), QStringLiteral("Date"), QStringLiteral("x"));
    EXPECT_THROW(saveFolder(company(), folder.record(), context, SaveKind::Full),
                 platform::UserError);
    EXPECT_EQ(count(QStringLiteral("PassengerMaster"), no), 1);
    EXPECT_EQ(count(QStringLiteral("CarDetails"), no), 1);
    // The history is part of the same transaction, so the failed save leaves no row saying the
    // folder was saved.
    EXPECT_EQ(count(QStringLiteral("Message"), no), 3);

    // Invoiced by another user meanwhile: refused, nothing changes.
    company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = ?"), {no});
    FolderBuilder stale = parisFolder();
    stale.record().folderNo = no;
    stale.record().stored = true;
    // The window still believes the folder has status 1 while the table says 2. Nothing else in
    // this record is wrong, so the refusal rests on the status.
    stale.record().status = 1;
    EXPECT_THROW(saveFolder(company(), stale.record(), context, SaveKind::Full),
                 platform::UserError);
    EXPECT_EQ(GetFolderStatus(company(), no), 2);
    EXPECT_EQ(count(QStringLiteral("Message"), no), 3);
}

// The loaded folder is changed both in fields a restricted re-save may write and in fields it must
// ignore. It must then store the first kind and drop the second without an error.
TEST_F(FolderStoreTest, TheRestrictedResaveChangesOnlyWhatAnInvoicedFolderMay) {
    TARVIK_REQUIRE_DATABASE();
    FolderBuilder folder = parisFolder();
    // The last arguments become the stored SLNO: ticket 111 is 2, ticket 222 is 3 and the hotel is
    // 4. The query for SLNO 3 further down depends on this.
    folder.ticket(QStringLiteral("Smith/John"), QStringLiteral("111"), 50, QStringLiteral("90"), 2)
        .ticket(QStringLiteral("Smith/John"), QStringLiteral("222"), 50, QStringLiteral("90"), 3)
        .hotel(QStringLiteral("Ritz"), 60, QStringLiteral("05/May/2026"), QStringLiteral("50"), 4)
        .add(FolderTable::AirSegDetails, {{QStringLiteral("AIRNAME"), QStringLiteral("BA")}});
    const QString no = saveFolder(company(), folder.record(), context, SaveKind::Full);
    company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = ?"), {no});

    auto loaded = loadFolder(company(), no);
    ASSERT_TRUE(loaded);
    FolderRecord &r = *loaded;
    // The blanks at both ends are there to show that the note is trimmed before it is stored.
    r.header.set(QStringLiteral("NOTES"), QStringLiteral("  Window seat  "));
    r.header.set(QStringLiteral("CUSTOMERNAME"), QStringLiteral("Changed"));
    // Index 1 is the second ticket, 222 under SLNO 3. Changing only this one shows that the
    // re-save matches tickets row by row and leaves 111 alone.
    r.table(FolderTable::AirTicketDetails)[1].set(QStringLiteral("TICKETNO"),
                                                  QStringLiteral("333"));
    r.table(FolderTable::AirTicketDetails)[1].set(QStringLiteral("TICKDATE"),
                                                  QStringLiteral("02/May/2026"));
    r.table(FolderTable::HotelDetails)[0].set(QStringLiteral("CONFNO"), QStringLiteral("C-9"));
    // Set on the same hotel row as the confirmation number: the row is updated, but only in its
    // permitted columns, so the payable must stay 50.
    r.table(FolderTable::HotelDetails)[0].set(QStringLiteral("PAYABLE"), QStringLiteral("999"));
    r.table(FolderTable::AirSegDetails)[0].set(QStringLiteral("AIRNAME"), QStringLiteral("AF"));
    // Removing rows in the window must not remove them from the tables either; the last check
    // still finds the car.
    r.table(FolderTable::CarDetails).clear();
    saveFolder(company(), r, context, SaveKind::Restricted);

    EXPECT_EQ(GetFolderStatus(company(), no), 2);
    EXPECT_EQ(text(QStringLiteral("SELECT NOTES FROM FolderMaster WHERE FOLDERNO = ?"), {no}),
              QStringLiteral("Window seat"));
    EXPECT_EQ(
        text(QStringLiteral("SELECT CUSTOMERNAME FROM FolderMaster WHERE FOLDERNO = ?"), {no}),
        QStringLiteral("Acme Travel"));
    EXPECT_EQ(text(QStringLiteral("SELECT TICKETNO FROM AirTicketDetails WHERE FOLDERNO = ? "
                                  "ORDER BY SLNO"),
                   {no}),
              QStringLiteral("111"));
    EXPECT_EQ(text(QStringLiteral("SELECT TICKETNO FROM AirTicketDetails WHERE FOLDERNO = ? AND "
                                  "SLNO = 3"),
                   {no}),
              QStringLiteral("333"));
    EXPECT_EQ(text(QStringLiteral("SELECT CONFNO FROM HotelDetails WHERE FOLDERNO = ?"), {no}),
              QStringLiteral("C-9"));
    EXPECT_EQ(platform::Money::fromVariant(value(
                  QStringLiteral("SELECT PAYABLE FROM HotelDetails WHERE FOLDERNO = ?"), {no})),
              m("50"));
    EXPECT_EQ(text(QStringLiteral("SELECT AIRNAME FROM AirSegDetails WHERE FOLDERNO = ?"), {no}),
              QStringLiteral("AF"));
    EXPECT_EQ(count(QStringLiteral("CarDetails"), no), 1);
}

// An invoiced folder's segments changed by the restricted re-save move its ATOL range rows, which
// stand under the first flight.
TEST_F(FolderStoreTest, TheRestrictedResaveMovesTheFoldersRangeRowsToItsFirstFlight) {
    TARVIK_REQUIRE_DATABASE();
    FolderBuilder folder = parisFolder();
    folder.add(FolderTable::AirSegDetails,
               {{QStringLiteral("AIRNAME"), QStringLiteral("BA")},
                {QStringLiteral("AIRDATE"), QStringLiteral("20/May/2026")}});
    const QString no = saveFolder(company(), folder.record(), context, SaveKind::Full);
    company().exec(QStringLiteral("INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, ITEMNO, "
                                  "TYPEOFINV, PAYABLE) VALUES (5, ?, 1, 3, 80)"),
                   {no});
    company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = ?"), {no});
    core::refreshFolderTotals(company(), no); // as the invoice save does
    // A lambda and not a stored value, because the date has to be read again after the re-save.
    const auto firstFlight = [&] {
        return value(QStringLiteral("SELECT AIRDATE FROM AtolRangeInvoices WHERE FOLDERNO = ?"),
                     {no})
            .toDate();
    };
    // Proves that the range row exists under the old date. Without this the later check could not
    // tell a row that moved from one that was first written by the re-save.
    EXPECT_EQ(firstFlight(), QDate(2026, 5, 20));

    auto loaded = loadFolder(company(), no);
    ASSERT_TRUE(loaded);
    loaded->table(FolderTable::AirSegDetails)[0].set(QStringLiteral("AIRDATE"),
                                                     QStringLiteral("02/Jun/2026"));
    // The totals are not refreshed by hand this time: the restricted re-save has to move the range
    // row from 20 May to 2 June by itself.
    saveFolder(company(), *loaded, context, SaveKind::Restricted);
    EXPECT_EQ(firstFlight(), QDate(2026, 6, 2));
    test::expectBooksAgree(company(), year);
}

// Stores a folder whose rows come back in another order than they were entered, loads it, saves
// the loaded record and loads it once more. The second load must match the first, otherwise
// opening and saving a folder would slowly change it.
TEST_F(FolderStoreTest, ALoadGivesBackWhatWasStored) {
    TARVIK_REQUIRE_DATABASE();
    // An unknown folder number gives an empty result and no exception, so callers must test the
    // result before using it.
    EXPECT_FALSE(loadFolder(company(), QStringLiteral("404")));
    FolderBuilder folder = parisFolder();
    // Two hotels entered out of date order, and the nights of the second.
    folder.hotel(QStringLiteral("Late"), 60, QStringLiteral("09/May/2026"), QStringLiteral("50"), 2)
        .hotel(QStringLiteral("Early"), 61, QStringLiteral("02/May/2026"), QStringLiteral("30"), 3)
        .add(FolderTable::HOTELTRANS, {{QStringLiteral("MAPROW"), QStringLiteral("2")},
                                       {QStringLiteral("ITEMNO"), QStringLiteral("1")},
                                       {QStringLiteral("ROOMDATE"), QStringLiteral("02/May/2026")},
                                       {QStringLiteral("ROOMS"), QStringLiteral("1")}});
    // A negative commission, to show that the sign survives both the store and the load.
    folder.record().table(FolderTable::FolderPriceDetails)[0].set(QStringLiteral("COMMAMT"),
                                                                  QStringLiteral("-5"));
    // An agency memo's ticket row: its type, mode and cost voucher must survive a re-save.
    folder.add(FolderTable::AirTicketDetails, {{QStringLiteral("TICKETNO"), QStringLiteral("501")},
                                               {QStringLiteral("ATYPE"), QStringLiteral("ADM")},
                                               {QStringLiteral("AMODE"), QStringLiteral("Cash")},
                                               {QStringLiteral("GRNINO"), QStringLiteral("44")}});
    const QString no = saveFolder(company(), folder.record(), context, SaveKind::Full);

    const auto loaded = loadFolder(company(), no);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->stored);
    EXPECT_EQ(loaded->status, 1);
    EXPECT_EQ(loaded->headerText(QStringLiteral("CUSTOMERNAME")), QStringLiteral("Acme Travel"));
    EXPECT_EQ(loaded->headerText(QStringLiteral("FOLDERDATE")), QStringLiteral("01/May/2026"));
    const auto &line = loaded->table(FolderTable::FolderPriceDetails).at(0);
    EXPECT_EQ(rowText(line, QStringLiteral("COMMAMT")), QStringLiteral("-5"));
    // Entered as 17.50 and given back as 17.5: loaded amounts drop trailing zeros, so compare them
    // as money and not as the text that was typed.
    EXPECT_EQ(rowText(line, QStringLiteral("VAT")), QStringLiteral("17.5"));
    const auto &hotels = loaded->table(FolderTable::HotelDetails);
    ASSERT_EQ(hotels.size(), 2u);
    // The load orders hotels by date, so Early of 2 May comes before Late of 9 May although it was
    // entered second.
    EXPECT_EQ(rowText(hotels[0], QStringLiteral("SUPPNAME")), QStringLiteral("Early"));
    // The row now stands first but remembers the number 3 it was stored under, which keeps its
    // position in the window apart from its identity in the table.
    EXPECT_EQ(rowText(hotels[0], QStringLiteral("STOREDSLNO")), QStringLiteral("3"));
    // The night's item now stands on row 1.
    const auto &nights = loaded->table(FolderTable::HOTELTRANS);
    ASSERT_EQ(nights.size(), 1u);
    // MAPROW counts the hotel's position in the list. The night was entered for position 2, and
    // since the load moved that hotel to the front, the load has to rewrite the reference to 1, or
    // the night would belong to Late.
    EXPECT_EQ(rowText(nights[0], QStringLiteral("MAPROW")), QStringLiteral("1"));
    EXPECT_EQ(loaded->table(FolderTable::PassengerMaster).size(), 1u);

    // Saving the loaded folder again stores the same rows.
    FolderRecord again = *loaded;
    again.totalSell = QStringLiteral("100");
    saveFolder(company(), again, context, SaveKind::Full);
    const auto reloaded = loadFolder(company(), no);
    ASSERT_TRUE(reloaded);
    for (FolderTable t : kFolderTables) {
        // The header is kept apart from the row tables, in the record's header, so there is no row
        // count to compare for it.
        if (t == FolderTable::FolderMaster)
            continue;
        EXPECT_EQ(reloaded->table(t).size(), loaded->table(t).size())
            << folderTableName(t).toStdString();
    }
    // The hotels were already in date order at the second save, so the reference must stay 1. A
    // load that shifted it again would attach the night to the wrong hotel.
    EXPECT_EQ(rowText(reloaded->table(FolderTable::HOTELTRANS)[0], QStringLiteral("MAPROW")),
              QStringLiteral("1"));
    const auto memo = company().row(
        QStringLiteral("SELECT ATYPE, AMODE, GRNINO FROM AirTicketDetails WHERE FOLDERNO = ?"),
        {no});
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->text(QStringLiteral("ATYPE")), QStringLiteral("ADM"));
    EXPECT_EQ(memo->text(QStringLiteral("AMODE")), QStringLiteral("Cash"));
    EXPECT_EQ(memo->integer(QStringLiteral("GRNINO")), 44);
}

// Ann (7) and Bob (8) both have folder `no` open; each adds a passenger of their own.
class FolderTwoUsersTest : public FolderStoreTest {
protected:
    void SetUp() override {
        FolderStoreTest::SetUp();
        if (IsSkipped())
            return;
        // The refusals name the user who saved last, so the user numbers in the contexts need
        // names to be looked up.
        system().exec(QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'ann', 'x'), "
                                     "(8, 'bob', 'x')"));
        // This first save is made by user 7 at 10:15:00, so both windows below start from the same
        // stored state.
        no = saveFolder(company(), parisFolder().record(), context, SaveKind::Full);
        // Both records are loaded before either is saved. Each gets one extra passenger named
        // after its user, so the stored passenger list later shows whose save stands.
        for (auto &[record, name] : {std::pair{&ann, "Ann"}, std::pair{&bob, "Bob"}}) {
            *record = *loadFolder(company(), no);
            record->table(FolderTable::PassengerMaster)
                .push_back({{QStringLiteral("LASTNAME"), QStringLiteral("Doe")},
                            {QStringLiteral("FIRSTNAME"), QString::fromLatin1(name)}});
        }
    }
    // Gives a user and a time to a copy of the shared context. The time matters because the
    // refusal quotes it, which lets a test tell which save the message refers to.
    FolderSaveContext as(qint64 userId, const char *time) {
        FolderSaveContext c = context;
        c.userId = userId;
        c.timeText = QString::fromLatin1(time);
        return c;
    }
    // Sorted by first name, so the expected lists can be written down without regard to the order
    // in which the rows were stored.
    QStringList passengers() {
        QStringList out;
        for (const auto &r : company().rows(QStringLiteral("SELECT FIRSTNAME FROM PassengerMaster "
                                                           "WHERE FOLDERNO = ? ORDER BY FIRSTNAME"),
                                            {no}))
            out << r.text(QStringLiteral("FIRSTNAME"));
        return out;
    }
    // The date in the expected text is the context's today, 11 May, and not the working date of
    // the day before.
    QString savedBy(const char *user, const char *time) {
        return QStringLiteral("Folder %1 was saved by %2 on 11/May/2026 at %3 after you opened "
                              "it; nothing was saved. Open it again to see the changes.")
            .arg(no, QString::fromLatin1(user), QString::fromLatin1(time));
    }

    // The delete test gives this a new number halfway through. savedBy, passengers and that test's
    // lambdas read it when they are called, so they follow the change.
    QString no;
    FolderRecord ann, bob;
};

TEST_F(FolderTwoUsersTest, ASaveOverAnotherUsersLaterSaveIsRefusedNamingThem) {
    TARVIK_REQUIRE_DATABASE();
    saveFolder(company(), bob, as(8, "10:20:00"), SaveKind::Full);
    try {
        saveFolder(company(), ann, as(7, "10:25:00"), SaveKind::Full);
        // Reached only if the save did not throw. ADD_FAILURE marks the test as failed and lets it
        // run on, so the checks below still show what was stored.
        ADD_FAILURE() << "Ann's stale window replaced Bob's save";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.message(), savedBy("bob", "10:20:00"));
    }
    // Bob's full save stored his whole list, John and Bob. Ann's passenger is missing because
    // nothing of her refused save was written.
    EXPECT_EQ(passengers(), QStringList({"Bob", "John"}));
    // Opened again, Ann's window saves, and her own saves never stop her.
    FolderRecord again = *loadFolder(company(), no);
    again.header.set(QStringLiteral("NOTES"), QStringLiteral("call back"));
    saveFolder(company(), again, as(7, "10:30:00"), SaveKind::Full);
    // The record is not loaded again after the save at 10:30:00, so it is older than the stored
    // folder. It still passes, because the last save was made by the same user.
    saveFolder(company(), again, as(7, "10:31:00"), SaveKind::Full);
    EXPECT_EQ(text(QStringLiteral("SELECT NOTES FROM FolderMaster WHERE FOLDERNO = ?"), {no}),
              QStringLiteral("call back"));
    EXPECT_EQ(passengers(), QStringList({"Bob", "John"}));
    test::expectBooksAgree(company(), year);
}

TEST_F(FolderTwoUsersTest, TwoUsersSavingOneFolderAtOnceKeepOneSaveAndTellTheOther) {
    TARVIK_REQUIRE_DATABASE();
    // The callback runs once for each clerk, 0 for Ann and 1 for Bob, with that clerk's own
    // connection. Both use the same time, so the name is what tells the two possible refusals
    // apart.
    const auto outcome = test::twoClerks(db(), [&](const platform::Db &clerk, int who) {
        FolderSaveContext c = who == 0 ? as(7, "10:20:00") : as(8, "10:20:00");
        // The context copied from the fixture still holds the fixture's system handle; it is
        // replaced so that the clerk's save stays on the clerk's own connection.
        c.system = clerk;
        saveFolder(clerk, who == 0 ? ann : bob, c, SaveKind::Full);
    });
    ASSERT_EQ(outcome.saved(), 1) << outcome.refusal().toStdString();
    const bool annSaved = outcome.clerks[0].saved;
    EXPECT_EQ(outcome.refusal(), savedBy(annSaved ? "ann" : "bob", "10:20:00"));
    EXPECT_EQ(passengers(), QStringList({annSaved ? "Ann" : "Bob", "John"}));
    // Two rows: the save made in SetUp and the winner's. A third would mean the refused save had
    // left its history behind.
    EXPECT_EQ(platform::toInteger(value(QStringLiteral("SELECT COUNT(*) FROM Message WHERE "
                                                       "FOLDERNO = ? AND ACTIONID = 1"),
                                        {no})),
              2);
    test::expectBooksAgree(company(), year);
}

// Ann opened the folder while it was invoiced; its invoice was then cancelled and Bob saved it
// in full on his own connection. Ann's restricted re-save would write her segments and notes over
// Bob's save: refused as the full save refuses, naming Bob.
TEST_F(FolderTwoUsersTest, ARestrictedResaveOverAnotherUsersLaterSaveIsRefused) {
    TARVIK_REQUIRE_DATABASE();
    // The status is changed by plain updates, here and after the load, so neither change counts as
    // a save by a user. Bob's save below is then the only thing that can make Ann's record stale.
    company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = ?"), {no});
    FolderRecord stale = *loadFolder(company(), no);
    stale.header.set(QStringLiteral("NOTES"), QStringLiteral("Ann's note"));
    company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 1 WHERE FOLDERNO = ?"), {no});
    {
        const platform::Db clerk = db().openCompanyAgain(QStringLiteral("bob"));
        FolderSaveContext c = as(8, "10:20:00");
        c.system = clerk;
        saveFolder(clerk, bob, c, SaveKind::Full);
    }
    try {
        saveFolder(company(), stale, as(7, "10:25:00"), SaveKind::Restricted);
        ADD_FAILURE() << "Ann's stale restricted re-save replaced Bob's save";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.message(), savedBy("bob", "10:20:00"));
    }
    // Bob's record had no note, so an empty note shows that Ann's text was not written.
    EXPECT_EQ(text(QStringLiteral("SELECT NOTES FROM FolderMaster WHERE FOLDERNO = ?"), {no}),
              QString());
    EXPECT_EQ(passengers(), QStringList({"Bob", "John"}));

    // At once: whichever goes first, Bob's full save is what stays.
    company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 2 WHERE FOLDERNO = ?"), {no});
    // Both records are loaded afresh after the status went back to 2, so neither is stale when the
    // two saves start.
    stale = *loadFolder(company(), no);
    stale.header.set(QStringLiteral("NOTES"), QStringLiteral("Ann's note"));
    bob = *loadFolder(company(), no);
    bob.status = 2;
    bob.header.set(QStringLiteral("NOTES"), QStringLiteral("Bob's note"));
    const auto outcome = test::twoClerks(db(), [&](const platform::Db &clerk, int who) {
        FolderSaveContext c = who == 0 ? as(7, "10:30:00") : as(8, "10:30:00");
        c.system = clerk;
        saveFolder(clerk, who == 0 ? stale : bob, c,
                   who == 0 ? SaveKind::Restricted : SaveKind::Full);
    });
    // Bob must succeed in either order. If Ann's restricted re-save goes first, it must not turn
    // his full save away as a later save by another user.
    EXPECT_TRUE(outcome.clerks[1].saved) << outcome.clerks[1].refusal.toStdString();
    // Ann has two valid outcomes: she went first and was saved, or she went second and was refused
    // with Bob's name. Any other refusal is an error.
    if (!outcome.clerks[0].saved)
        EXPECT_EQ(outcome.clerks[0].refusal, savedBy("bob", "10:30:00"));
    EXPECT_EQ(text(QStringLiteral("SELECT NOTES FROM FolderMaster WHERE FOLDERNO = ?"), {no}),
              QStringLiteral("Bob's note"));
    test::expectBooksAgree(company(), year);
}

// Bob deletes the folder Ann still has open; her later save, full or restricted, would bring it
// back without its history: refused, nothing written. At once, the folder is gone either way.
TEST_F(FolderTwoUsersTest, ASaveOfAFolderAnotherUserDeletedIsRefused) {
    TARVIK_REQUIRE_DATABASE();
    const auto deleted = [&] {
        return QStringLiteral("Folder %1 has been deleted by another user since it was opened; "
                              "nothing was saved.")
            .arg(no);
    };
    const auto nothingLeft = [&] {
        // Goes through the whole list of folder tables, header included, so a table added to
        // kFolderTables is covered here without a change. The history is not counted by that loop
        // and is checked after it.
        for (FolderTable table : kFolderTables)
            EXPECT_EQ(count(folderTableName(table), no), 0) << folderTableName(table).toStdString();
        EXPECT_EQ(count(QStringLiteral("Message"), no), 0);
    };
    {
        const platform::Db clerk = db().openCompanyAgain(QStringLiteral("bob"));
        // A result of 0 means the folder was deleted. The assertion stops the test otherwise,
        // since the refusals below make sense only for a folder that is gone.
        ASSERT_EQ(deleteFolderWhole(clerk, no), 0);
    }
    // The same record can be used for both kinds, because a refused save writes nothing and the
    // folder is still missing at the second attempt.
    for (SaveKind kind : {SaveKind::Full, SaveKind::Restricted}) {
        try {
            saveFolder(company(), ann, as(7, "10:25:00"), kind);
            ADD_FAILURE() << "a deleted folder was saved again";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.message(), deleted());
        }
        nothingLeft();
    }

    no = saveFolder(company(), parisFolder().record(), context, SaveKind::Full);
    ann = *loadFolder(company(), no);
    const auto outcome = test::twoClerks(db(), [&](const platform::Db &clerk, int who) {
        if (who == 1) {
            // deleteFolderWhole reports a refusal by its return value, while the outcome is judged
            // by exceptions. Throwing here makes a failed delete count as a refusal and not as a
            // success.
            if (deleteFolderWhole(clerk, no) != 0)
                throw platform::UserError(QStringLiteral("delete refused"));
            return;
        }
        FolderSaveContext c = as(7, "10:30:00");
        c.system = clerk;
        saveFolder(clerk, ann, c, SaveKind::Full);
    });
    EXPECT_TRUE(outcome.clerks[1].saved) << outcome.clerks[1].refusal.toStdString();
    // If Ann's save came first it succeeded, and the delete then removed it. If it came second, it
    // must be told about the deletion. No row may be left in either case.
    if (!outcome.clerks[0].saved)
        EXPECT_EQ(outcome.clerks[0].refusal, deleted());
    nothingLeft();
    test::expectBooksAgree(company(), year);
}

} // namespace

namespace {

// What the save refuses before it draws the folder number: a text longer than its column, an
// amount that is no amount or larger than the books keep exactly; a grouped amount is read whole.
TEST_F(FolderStoreTest, FieldsAreCheckedBeforeTheNumberIsDrawn) {
    TARVIK_REQUIRE_DATABASE();
    // Taken before the refused saves, so that it can be compared afterwards and then matched with
    // the number the first good save receives.
    const qint64 next = core::PeekNextNumber(company(), year, QStringLiteral("FOLDERNO"));
    struct Case {
        QString customer;
        QString payable;
        QString message;
    };
    // Each entry has one bad field and a good value in the other. 1e20 is refused for its form, as
    // exponents are not read, while 123456789012345.67 is well formed but has 15 digits before the
    // point where the limit has 11.
    const Case refused[] = {
        {QString(10000, QLatin1Char('x')), QStringLiteral("80.00"),
         QStringLiteral("Customer name is too long: 10000 characters where at most 100 are "
                        "kept. Nothing was saved.")},
        {QStringLiteral("Acme Travel"), QStringLiteral("1e20"),
         QStringLiteral("Car line 1, Payable: \"1e20\" is not an amount. Nothing was saved.")},
        {QStringLiteral("Acme Travel"), QStringLiteral("abc"),
         QStringLiteral("Car line 1, Payable: \"abc\" is not an amount. Nothing was saved.")},
        {QStringLiteral("Acme Travel"), QStringLiteral("123456789012345.67"),
         QStringLiteral("Car line 1, Payable: the amount 123456789012345.67 is larger than "
                        "99,999,999,999.9999, the largest amount the books keep exactly. Nothing "
                        "was saved.")},
    };
    for (const Case &c : refused) {
        FolderBuilder folder(12, c.customer, QStringLiteral("PAR"));
        folder.passenger(QStringLiteral("Smith"), QStringLiteral("John"))
            .car(QStringLiteral("Hertz"), 40, c.payable, 1);
        try {
            saveFolder(company(), folder.record(), context, SaveKind::Full);
            ADD_FAILURE() << c.message.toStdString() << ": saved";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // Four refusals and the series has not moved. A number drawn before the checks could have left
    // a gap in the folder numbers.
    EXPECT_EQ(core::PeekNextNumber(company(), year, QStringLiteral("FOLDERNO")), next);
    EXPECT_EQ(platform::toInteger(value(QStringLiteral("SELECT COUNT(*) FROM FolderMaster"))), 0);

    // Exactly 100 characters, the most the column keeps, so this pins the limit from the accepted
    // side.
    FolderBuilder folder(12, QString(100, QLatin1Char('y')), QStringLiteral("PAR"));
    folder.passenger(QStringLiteral("Smith"), QStringLiteral("John"))
        .car(QStringLiteral("Hertz"), 40, QStringLiteral("1,000.50"), 1);
    const QString no = saveFolder(company(), folder.record(), context, SaveKind::Full);
    EXPECT_EQ(no, QString::number(next));
    // The comma is read as a grouping mark: 1,000.50 becomes 1000.50, neither cut to 1 at the
    // comma nor refused.
    EXPECT_EQ(platform::Money::fromVariant(
                  value(QStringLiteral("SELECT PAYABLE FROM CarDetails WHERE FOLDERNO = ?"), {no})),
              m("1000.50"));
}

} // namespace
