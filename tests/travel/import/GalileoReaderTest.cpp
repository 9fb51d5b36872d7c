/*
 * Tests GalileoReader against a real upload folder, archive folder and company database supplied
 * by the fixture. Most tests build booking bytes with the booking helpers, put them in the upload
 * folder and call runFolder, then compare the report, the staged Gal tables, the place of the file
 * and the next upload number. Two tests call stage directly, to look at single records. Reading
 * the next number before a run is what lets a test predict the numbers the run gives out, so that
 * call has to come first. Refused files are checked for the opposite result: no rows, no number
 * used and the file still in the upload folder.
 */
#include "travel/import/GalileoReader.h"
#include "travel/import/ImportFixture.h"
#include "travel/import/UploadRun.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace {

using namespace tarvik;
using namespace tarvik::travel::import;
namespace booking = tarvik::test::booking;
using booking::record;
using Outcome = FileReport::Outcome;

// GoogleTest builds a new object of this class for each test, so nothing a test keeps in the
// fixture object itself reaches the next one.
class GalileoReaderTest : public test::ImportFixture {
protected:
    // Binds the fixture's folder run to the reader under test. The qualified name is needed
    // because this method hides the base template of the same name.
    UploadReport runFolder() { return ImportFixture::runFolder<GalileoReader>(); }
};

// The widest check of field positions: the values in galileoBooking stand at fixed columns, so a
// shift of one column in a field table shows up here as a cut or padded value. When the field
// tables change, the helper's record and these expectations must change together.
TEST_F(GalileoReaderTest, ATypicalBookingFillsEveryTableAtItsPositionsUnderOneNumber) {
    // nextUploadNo only looks at the series and draws nothing: the test reads it again after the
    // run and expects exactly one more.
    const qint64 first = nextUploadNo();
    // galileoSized must come before file: the booking carries 01234 as its size, while its 18
    // records with CR ends make 1681 bytes. Without the replacement the header would declare a
    // size the file does not have.
    const QByteArray bytes = booking::file(booking::galileoSized(booking::galileoBooking()));
    put("BOOKING1.MIR", bytes);

    const UploadReport report = runFolder();

    EXPECT_TRUE(report.messages().isEmpty()) << report.messages().join("\n").toStdString();
    // ASSERT instead of EXPECT, because the lines below index files[0]; with an empty report they
    // would read past the vector.
    ASSERT_EQ(report.files.size(), 1u);
    EXPECT_EQ(report.files[0].outcome, Outcome::Archived);
    EXPECT_EQ(report.files[0].staged.rows, 16); // two continuation records fill columns
    EXPECT_EQ(report.files[0].staged.uploadNumbers, QList<qint64>{first});
    EXPECT_EQ(nextUploadNo(), first + 1);
    EXPECT_FALSE(QFileInfo::exists(uploadPath("BOOKING1.MIR")));
    EXPECT_TRUE(QFileInfo::exists(archivePath("BOOKING1.MIR")));

    // The rows add up to the 16 reported above. GalA03 is listed with 0 on purpose: an A03 record
    // that follows an A02 passenger goes to GalPassenger1 instead.
    const auto expected = std::map<QString, int>{
        {"GalHeader1", 1}, {"GalHeader2", 1},   {"GalHeader3", 1},    {"GalHeader4", 1},
        {"GalHeader5", 1}, {"GalPassenger", 2}, {"GalPassenger1", 1}, {"GalA03", 0},
        {"GalA04", 2},     {"GalA07", 1},       {"GalA08", 1},        {"GalA09", 1},
        {"GalA12", 1},     {"GalA14", 1},       {"GalA15", 1}};
    for (const auto &[table, rows] : expected) {
        EXPECT_EQ(count(table), rows) << table.toStdString();
        // The total and the count under this number must agree, so a row staged under a different
        // number would fail one of the two checks.
        EXPECT_EQ(count(table, "UPLOADNO = ?", {first}), rows) << table.toStdString();
    }

    const platform::Row h1 = onlyRow("GalHeader1");
    EXPECT_EQ(h1.text("T50BID"), "T5");
    EXPECT_EQ(h1.integer("T50TRC1"), 1);
    EXPECT_EQ(h1.integer("T50SIZE"), bytes.size());
    // Seven-character dates are expanded on the way in, 05JUN07 to 05/Jun/2007. The five-character
    // segment date further down has no year and stays 05JUN.
    EXPECT_EQ(h1.text("T50DTE"), "05/Jun/2007");
    EXPECT_EQ(h1.text("T50DFT"), "06/Jun/2007");
    EXPECT_EQ(h1.text("T50ISN"), "LONDON TRAVEL LTD");
    EXPECT_EQ(h1.text("T50OUT"), "OUT123");
    EXPECT_EQ(h1.text("FNAME"), "BOOKING1.MIR");
    const platform::Row h2 = onlyRow("GalHeader2");
    EXPECT_EQ(h2.text("T50RCL"), "ABC123");
    EXPECT_EQ(h2.text("T50PNR"), "01/Jun/2007");
    EXPECT_EQ(h2.integer("T50NMC"), 2);
    const platform::Row h3 = onlyRow("GalHeader3");
    EXPECT_DOUBLE_EQ(h3.number("T50FAR"), 123.45);
    // This amount is kept as text with its padding removed, "   12.50" becoming 12.50, while the
    // fare above and the commission below are read as numbers.
    EXPECT_EQ(h3.text("T501TX"), "12.50");
    EXPECT_DOUBLE_EQ(h3.number("T50COM"), 10.0);
    EXPECT_EQ(h3.text("T50RTE"), "1000");
    EXPECT_EQ(h3.text("T50ITC"), "ITCODE12345");
    const platform::Row h4 = onlyRow("GalHeader4");
    // The indicators are single characters of one run: in YNYNY1YNYNYN2YNYN the 6th is 1 and the
    // 13th is 2.
    EXPECT_EQ(h4.integer("T50IN6"), 1);
    EXPECT_EQ(h4.integer("T50IN13"), 2);
    EXPECT_EQ(h4.text("T50SHP"), "SHP1");
    EXPECT_EQ(onlyRow("GalHeader5").integer("T50LSN"), 1);

    // Sorted by ticket number, since a SELECT without an order promises none and the checks below
    // rely on the index.
    const auto passengers = company().rows("SELECT * FROM GalPassenger ORDER BY A02TKT");
    ASSERT_EQ(passengers.size(), 2u);
    EXPECT_EQ(passengers[0].text("A02NMC"), "SMITH/JOHN MR");
    // Eleven digits do not fit 32 bits, whose signed limit is 2147483647, so this fails if the
    // value is narrowed anywhere between the file and the column. The A02SCN check below does the
    // same.
    EXPECT_EQ(passengers[0].integer("A02TRN"), 12345678901);
    EXPECT_EQ(passengers[0].integer("A02TKT"), 1234567890);
    EXPECT_EQ(passengers[1].integer("A02TKT"), 1234567891);
    EXPECT_EQ(passengers[0].integer("A02FIN"), 1);
    const platform::Row p1 = onlyRow("GalPassenger1");
    EXPECT_EQ(p1.text("A02PNI"), "A03");
    EXPECT_EQ(p1.text("A02PTL"), "0207 123 4567");
    EXPECT_EQ(p1.integer("A02PA2"), 30);
    EXPECT_EQ(p1.integer("A02SCN"), 98765432101);

    const auto segments = company().rows("SELECT * FROM GalA04 ORDER BY A04ITN");
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].text("A04CDE"), "BA");
    EXPECT_EQ(segments[0].text("A04DTE"), "05JUN");
    EXPECT_EQ(segments[0].text("A04OCN"), "LONDON");
    EXPECT_EQ(segments[0].integer("A04CGN"), 0); // an empty field
    EXPECT_EQ(segments[0].integer("A04CGD"), 7); // position 111
    // Numeric fields lose their leading zeros: 00730 is stored as 730.
    EXPECT_EQ(segments[0].integer("A04JTM"), 730);
    EXPECT_EQ(segments[1].text("A04GCR"), ""); // past the end of a padded record: empty text
    EXPECT_FALSE(segments[1].isNull("A04GCR"));

    const platform::Row fare = onlyRow("GalA07");
    EXPECT_EQ(fare.text("A07TBF"), "100.00");
    EXPECT_EQ(fare.text("A07TT2"), "30.00");
    EXPECT_EQ(fare.text("A07XFT"), "XFT TEXT");
    // The continuation has no tag of its own and begins straight with a tax code. Its amounts
    // start at position 4 and their codes at 12, in steps of 10, so the twelfth pair stands at 4 +
    // 110 = 114 and 12 + 110 = 122, the last two values checked here.
    EXPECT_EQ(fare.text("A07ITT"), "XT");
    EXPECT_EQ(fare.text("A07IT1"), "5.00");
    EXPECT_EQ(fare.text("A07IT2C"), "YR");
    EXPECT_EQ(fare.text("A07IT12"), "12.00");
    EXPECT_EQ(fare.text("A07IT12C"), "ZZ");
    EXPECT_EQ(onlyRow("GalA08").text("A08END"), "NON REFUNDABLE");
    const platform::Row construction = onlyRow("GalA09");
    EXPECT_EQ(construction.text("A09L51"), "LON BA NYC 100.00 BA LON 50.00");
    // The continuation line is stored whole, its A10 tag included, unlike the first line, which
    // starts after the tag and the fields in front of the text.
    EXPECT_EQ(construction.text("A09L52"), "A10NUC150.00 END ROE1.0");
    EXPECT_EQ(onlyRow("GalA12").text("A12PHA"), "0207 555 0100 AGENCY");
    EXPECT_EQ(onlyRow("GalA14").text("A14RMK"), "FT-PAYMENT BY CARD");
    EXPECT_EQ(onlyRow("GalA15").text("A15RMK"), "SEAT 12A REQUESTED");
}

// The declared size counts one byte for a line end, so the same sized records must be accepted
// with CR LF too, where the file is 18 bytes longer than it declares.
TEST_F(GalileoReaderTest, EveryLineEndStoresTheSameRowsUnderOneNumberAFile) {
    const QList<QByteArray> records = booking::galileoSized(booking::galileoBooking());
    const struct {
        const char *name;
        QByteArray bytes;
    } files[] = {{"A_CR.MIR", booking::file(records, "\r")},
                 {"B_CRLF.MIR", booking::file(records, "\r\n")},
                 {"C_LF.MIR", booking::file(records, "\n")}};
    // Holds the rows of the CR file by table; the two later files are compared with them.
    std::map<QString, QList<QStringList>> firstFile;
    for (const auto &f : files) {
        // Empties the tables before each file, so the rows compared come from that file alone.
        for (const QString &t : test::galileoTables)
            company().exec("DELETE FROM " + t);
        put(f.name, f.bytes);
        // Read again for each file, because the run before has used up a number.
        const qint64 number = nextUploadNo();
        const UploadReport report = runFolder();
        ASSERT_EQ(report.files.size(), 1u) << f.name;
        EXPECT_EQ(report.files[0].outcome, Outcome::Archived) << f.name;
        EXPECT_EQ(report.files[0].staged.uploadNumbers, QList<qint64>{number}) << f.name;
        for (const QString &t : test::galileoTables) {
            // The upload number changes from file to file, so the comparison below relies on
            // stagedRows not returning it.
            const QList<QStringList> rows = stagedRows(t);
            EXPECT_EQ(count(t, "UPLOADNO <> ?", {number}), 0) << f.name << t.toStdString();
            if (firstFile.count(t) == 0)
                firstFile[t] = rows;
            // For the first file this compares the rows with themselves; the check has force from
            // the second file on.
            EXPECT_EQ(rows, firstFile[t]) << f.name << " " << t.toStdString();
        }
    }
}

// A file is staged as a unit: when the database refuses one record, the rows already made from the
// same file must go as well, and the files after it must still be read.
TEST_F(GalileoReaderTest, ARefusedRecordLeavesNothingOfItsFileAndTheRunGoesOn) {
    // Sets up the refusal for one exact remark, which only B.MIR holds, so A and C can store their
    // A14 records.
    refuseRow("GalA14", "A14RMK", "REFUSE ME");
    const qint64 first = nextUploadNo();
    put("A.MIR", booking::galileoFile({record({{1, "A14"}, {4, "FIRST FILE"}})}));
    put("B.MIR",
        booking::galileoFile(
            {record({{1, "A02"}, {4, "JONES/ANN"}}), record({{1, "A04"}, {6, "BA"}}),
             record({{1, "A14"}, {4, "REFUSE ME"}}), record({{1, "A14"}, {4, "NEVER READ"}})},
            "\r\n"));
    put("C.MIR", booking::galileoFile({record({{1, "A14"}, {4, "THIRD FILE"}})}));

    const UploadReport report = runFolder();

    EXPECT_EQ(report.messages(),
              QStringList{"Invalid File Format in Line Number 4 Of File: " + uploadPath("B.MIR")});
    ASSERT_EQ(report.files.size(), 3u);
    EXPECT_EQ(report.files[1].outcome, Outcome::Refused);
    EXPECT_EQ(report.files[1].staged.failedLine, 4);
    EXPECT_EQ(report.filesRead(), 2);
    EXPECT_EQ(report.filesRefused(), 1);
    // Nothing of B stays staged, its number neither: A and C went through, C with the next.
    EXPECT_TRUE(report.files[1].staged.uploadNumbers.isEmpty());
    // Filtered by name because A and C each hold a passenger too, the one galileoFile adds when
    // the records have none.
    EXPECT_EQ(count("GalPassenger", "A02NMC = 'JONES/ANN'"), 0);
    EXPECT_EQ(count("GalA04"), 0);
    EXPECT_EQ(count("GalA14", "UPLOADNO = ?", {first}), 1);
    // C gets the number right after A's, so a refused file leaves no gap in the series.
    EXPECT_EQ(count("GalA14", "UPLOADNO = ?", {first + 1}), 1);
    EXPECT_EQ(count("GalA14"), 2);
    EXPECT_EQ(nextUploadNo(), first + 2);
    // The refused file has to remain where it was, so that it can be corrected and read by a later
    // run.
    EXPECT_TRUE(QFileInfo::exists(uploadPath("B.MIR")));
    EXPECT_FALSE(QFileInfo::exists(archivePath("B.MIR")));
    for (const char *name : {"A.MIR", "C.MIR"}) {
        EXPECT_FALSE(QFileInfo::exists(uploadPath(name))) << name;
        EXPECT_TRUE(QFileInfo::exists(archivePath(name))) << name;
    }
}

// A run stages its files a batch at a time, more than one batch here: each file under its own
// number, in file order, on every row it made.
TEST_F(GalileoReaderTest, FilesOfOneRunTakeConsecutiveNumbersInFileOrderOnTheirOwnRows) {
    constexpr int files = 70;
    const qint64 first = nextUploadNo();
    for (int i = 0; i < files; ++i) {
        // Two digits keep name order and number order the same: F2 would sort after F10, but F02
        // sorts before it.
        const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
        put("F" + n + ".MIR", booking::galileoFile({record({{1, "A02"}, {4, "PAX/" + n}}),
                                                    record({{1, "A14"}, {4, "FILE " + n}})}));
    }

    const UploadReport report = runFolder();

    EXPECT_TRUE(report.messages().isEmpty()) << report.messages().join("\n").toStdString();
    ASSERT_EQ(report.files.size(), size_t(files));
    for (int i = 0; i < files; ++i) {
        const QString n = QString::number(i).rightJustified(2, '0');
        const qint64 number = first + i;
        EXPECT_EQ(report.files[size_t(i)].staged.uploadNumbers, QList<qint64>{number}) << i;
        // Three rows come from the T5 header, the A02 passenger and the A14 remark.
        EXPECT_EQ(report.files[size_t(i)].staged.rows, 3) << i;
        EXPECT_EQ(count("GalHeader1", "UPLOADNO = ? AND FNAME = ?", {number, "F" + n + ".MIR"}), 1)
            << i;
        // The passenger is the second record of its file and the remark the third, yet both are
        // expected in the tables of their tags: a known tag takes precedence over the header table
        // that goes with the place.
        EXPECT_EQ(count("GalPassenger", "UPLOADNO = ? AND A02NMC = ?", {number, "PAX/" + n}), 1)
            << i;
        EXPECT_EQ(count("GalA14", "UPLOADNO = ? AND A14RMK = ?", {number, "FILE " + n}), 1) << i;
    }
    EXPECT_EQ(count("GalA14"), files);
    EXPECT_EQ(nextUploadNo(), first + files);
}

// Without the year row no number can be drawn: each file of the batch says so and stays.
TEST_F(GalileoReaderTest, FilesWithoutANumberSeriesAreEachReportedAndKept) {
    // Removes the row the numbers are drawn from, so drawing fails for a reason that lies outside
    // the files.
    company().exec("DELETE FROM QEL0001");
    for (const char *name : {"A.MIR", "B.MIR"})
        put(name, booking::galileoFile({record({{1, "A14"}, {4, "NO NUMBER"}})}));

    const UploadReport report = runFolder();

    ASSERT_EQ(report.files.size(), 2u);
    for (const FileReport &file : report.files) {
        // NotRead is kept apart from Refused: no record of the file was at fault, so the file can
        // be staged once the series is back.
        EXPECT_EQ(file.outcome, Outcome::NotRead);
        EXPECT_TRUE(file.message.startsWith("The file " + file.path + " was not staged: "))
            << file.message.toStdString();
        EXPECT_TRUE(QFileInfo::exists(file.path));
    }
    for (const QString &t : test::galileoTables)
        EXPECT_EQ(count(t), 0) << t.toStdString();
}

// Continuation records have no key of their own and belong to whatever was stored last. One reader
// stages two files here, to prove that this memory ends with the file and moves on with each new
// fare.
TEST_F(GalileoReaderTest, ContinuationsFollowTheLastTagOfTheSameFileOnly) {
    // The same reader must serve both files; with a new one for the second, nothing could carry
    // over and the first check would prove nothing.
    GalileoReader reader(company(), uploadNumbers());
    // The first file ends on an "A02" passenger: the next file's leading record continues nothing.
    ASSERT_EQ(
        reader.stage(booking::galileoFile({record({{1, "A02"}, {4, "ONE/PAX"}})}), "1.MIR").result,
        StagedFile::Result::Stored);
    const StagedFile second =
        reader.stage(booking::file({
                         booking::galileoHeader(),                    // 1: GalHeader1
                         "",                                          // 2: empty: no GalHeader2
                         record({{1, "TWO"}}),                        // 3: record 3: GalHeader3
                         record({{1, "GBP"}}),                        // 4: GalHeader4
                         record({{1, "005"}}),                        // 5: GalHeader5
                         record({{1, "SIX"}}),                        // 6: nothing
                         record({{1, "a02"}, {4, "LOWER/CASE"}}),     // 7: after T5: nothing
                         record({{1, "A07"}, {4, "01"}, {6, "GBP"}}), // 8
                         record({{1, "XT "}, {12, "AA"}}),            // 9: fills the first fare
                         record({{1, "A07"}, {4, "02"}, {6, "USD"}}), // 10
                         record({{1, "YQ "}, {12, "BB"}}), // 11: fills the second fare only
                         record({{1, "ZZ "}, {12, "CC"}}), // 12: the latest continuation wins
                         record({{1, "A09"}, {4, "01"}, {7, "LINE ONE"}}),
                         record({{1, "A10"}, {4, "LINE TWO"}}),
                         record({{1, "A02"}, {4, "TWO/PAX"}}),
                     }),
                     "2.MIR");
    ASSERT_EQ(second.result, StagedFile::Result::Stored);
    // value(0) gives 0 for an empty list instead of failing, so a missing number shows up as a
    // failed count below.
    const QVariantList upload{second.uploadNumbers.value(0)};
    EXPECT_EQ(count("GalPassenger1"), 0);
    EXPECT_EQ(count("GalHeader1", "UPLOADNO = ?", upload), 1);
    EXPECT_EQ(count("GalHeader2"), 0);
    // Records 3 to 5 are told apart by their place alone. Their short texts land in the first
    // columns: TWO as the currency, G as the first indicator and 005 as the number 5.
    EXPECT_EQ(count("GalHeader3", "T50CUR = 'TWO'"), 1);
    EXPECT_EQ(count("GalHeader4", "T50IN1 = 'G'"), 1);
    EXPECT_EQ(count("GalHeader5", "T50CRN = 5"), 1);
    // Sorted by A07FSI, which puts fare 01 before 02, so the indexes below match the order in the
    // file.
    const auto fares = company().rows("SELECT * FROM GalA07 ORDER BY A07FSI");
    ASSERT_EQ(fares.size(), 2u);
    EXPECT_EQ(fares[0].text("A07ITT"), "XT");
    EXPECT_EQ(fares[0].text("A07IT1C"), "AA");
    EXPECT_EQ(fares[1].text("A07ITT"), "ZZ");
    EXPECT_EQ(fares[1].text("A07IT1C"), "CC");
    EXPECT_EQ(onlyRow("GalA09").text("A09L52"), "A10LINE TWO");
    // Of 15 records, eight make a row: four headers, two fares, one fare construction and one
    // passenger. The empty record, the two that match nothing, the three tax continuations and the
    // A10 line add none.
    EXPECT_EQ(second.rows, 8);
}

// An empty record still takes up its place. If the splitter dropped it, GBP would become record 2
// and go to GalHeader2.
TEST_F(GalileoReaderTest, AnEmptyRecordTwoLeavesGalHeader2OutAndRecordThreeStillHeader3) {
    GalileoReader reader(company(), uploadNumbers());
    const StagedFile staged =
        reader.stage(booking::galileoHeader() + "\r\rGBP\rA02PAX/ONE\r", "E.MIR");
    EXPECT_EQ(staged.rows, 3);
    EXPECT_EQ(count("GalHeader2"), 0);
    EXPECT_EQ(count("GalHeader3", "T50CUR = 'GBP'"), 1);
}

// Separates three kinds of file without a booking: zero bytes is archived in silence, line ends
// alone give nothing to store, and a record without a T5 header makes the file incomplete. The
// last two stay and are named in the messages.
TEST_F(GalileoReaderTest, EmptyFilesTakeNoNumberAndFilesWithoutRowsAreReportedAndKept) {
    const qint64 first = nextUploadNo();
    put("EMPTY.MIR", "");
    put("LINE_ENDS.MIR", "\r\n\r\n");
    put("NO_TAG.MIR", booking::file({record({{1, "X99"}, {4, "NOTHING"}})}));

    const UploadReport report = runFolder();

    ASSERT_EQ(report.files.size(), 3u);
    EXPECT_EQ(report.files[0].outcome, Outcome::Archived);
    EXPECT_TRUE(report.files[0].staged.uploadNumbers.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(archivePath("EMPTY.MIR")));
    EXPECT_FALSE(QFileInfo::exists(uploadPath("EMPTY.MIR")));
    EXPECT_EQ(report.files[1].outcome, Outcome::NothingStored);
    // A record without the header record before it is no whole booking file.
    EXPECT_EQ(report.files[2].outcome, Outcome::Incomplete);
    // Files 1 and 2 are the two kept ones; the empty file at 0 was checked above and has moved to
    // the archive.
    for (size_t i : {1u, 2u}) {
        EXPECT_TRUE(QFileInfo::exists(report.files[i].path)) << i;
        EXPECT_FALSE(QFileInfo::exists(archivePath(QFileInfo(report.files[i].path).fileName())));
    }
    EXPECT_EQ(report.messages(),
              (QStringList{"Nothing was staged from the file " + uploadPath("LINE_ENDS.MIR") +
                               ": it holds no booking record. It stays in the upload directory.",
                           incompleteMessage(uploadPath("NO_TAG.MIR"),
                                             "its header record (T5, with the size of the "
                                             "file) is missing")}));
    // No file took a number.
    EXPECT_EQ(nextUploadNo(), first);
}

} // namespace

namespace {

TEST_F(GalileoReaderTest, AFileCutShortStaysWholeInTheUploadDirectoryWithItsReason) {
    // The booking declares its own size in its header record, as the reservation system does.
    const QByteArray whole = booking::file(booking::galileoSized(booking::galileoBooking()));
    // Half of 1681 bytes is 840, still with a readable header, so the message can name both sizes.
    const QByteArray half = whole.left(whole.size() / 2);
    put("HALF.MIR", half);
    // Seven bytes hold the T5 tag but end before the size at position 11, so the header counts as
    // missing even though its tag is there.
    put("SEVEN.MIR", whole.left(7));
    put("WHOLE.MIR", whole);
    const qint64 number = nextUploadNo();

    const UploadReport report = runFolder();

    ASSERT_EQ(report.files.size(), 3u);
    EXPECT_EQ(report.messages(),
              (QStringList{incompleteMessage(uploadPath("HALF.MIR"),
                                             QString("it declares %1 bytes, but only %2 were read")
                                                 .arg(whole.size())
                                                 .arg(half.size())),
                           incompleteMessage(uploadPath("SEVEN.MIR"),
                                             "its header record (T5, with the size of the "
                                             "file) is missing")}));
    for (const char *name : {"HALF.MIR", "SEVEN.MIR"})
        EXPECT_TRUE(QFileInfo::exists(uploadPath(name))) << name;
    EXPECT_TRUE(QFileInfo::exists(archivePath("WHOLE.MIR")));
    // Only the whole file was staged, under the one number drawn.
    for (const QString &t : test::galileoTables)
        EXPECT_EQ(count(t, "UPLOADNO <> ?", {number}), 0) << t.toStdString();
    EXPECT_EQ(count("GalHeader1"), 1);
    // One number is gone after three files: the check for completeness comes before a number is
    // drawn.
    EXPECT_EQ(nextUploadNo(), number + 1);
}

// Files cut or without a booking in them are refused whole: each named with its reason, nothing
// staged, no number drawn, every file left in the upload directory.
TEST_F(GalileoReaderTest, CutFilesAndFilesWithoutAPassengerAreRefusedWhole) {
    // A booking whose last record ends at its fare of 100.00, eight records, sized exactly.
    const QList<QByteArray> records = booking::galileoSized(
        {booking::galileoHeader(), record({{18, "ABC123"}}, 63), record({{1, "GBP"}}, 96),
         record({{1, "YNYN"}}, 51), record({{1, "002"}}, 48),
         record({{1, "A02"}, {4, "SMITH/JOHN MR"}}, 79), record({{1, "A04"}, {6, "BA"}}, 60),
         record(
             {{1, "A07"}, {4, "01"}, {6, "GBP"}, {9, QByteArray("100.00").rightJustified(12)}})});
    // The eight records have 15 + 63 + 96 + 51 + 48 + 79 + 60 + 20 = 432 bytes, and 8 line ends
    // make 440.
    const QByteArray whole = booking::file(records);
    // The cuts below depend on the file ending in the fare, so this guards them against a later
    // change to the records.
    ASSERT_TRUE(whole.endsWith("100.00\r"));
    const QByteArray crlf = booking::file(records, "\r\n");
    // A booking of 52 records with 45 passengers, copied with CR LF line ends and its last
    // passenger record gone: it ends at a record boundary, one record short.
    QList<QByteArray> party = {booking::galileoHeader(),
                               record({{18, "PTY045"}}, 63),
                               record({{1, "GBP"}}, 96),
                               record({{1, "YNYN"}}, 51),
                               record({{1, "002"}}, 48),
                               record({{1, "A04"}, {6, "BA"}}, 60),
                               record({{1, "A07"}, {4, "01"}, {6, "GBP"}})};
    for (int p = 1; p <= 45; ++p)
        party << record({{1, "A02"}, {4, "PASSENGER/" + QByteArray::number(p) + " MR"}}, 79);
    // Sized only after all passengers are in. The short copy below keeps this header and so
    // declares the 3948 bytes of the full party.
    party = booking::galileoSized(party);
    ASSERT_EQ(party.size(), 52);
    const qint64 partySize = booking::file(party).size();
    // The record and its one CR, 79 + 1 = 80 bytes, as line ends are counted for the size.
    const qint64 lastPassenger = party.last().size() + 1;
    // With CR LF this copy has 3919 bytes, just 29 below the declared 3948 and fewer than its 51
    // line ends. A tolerance of one byte per record would let it pass; counting each pair as one
    // byte gives 3868 and shows the missing 80.
    const QByteArray partyShort = booking::file(party.mid(0, 51), "\r\n");
    // Sized correctly, so the missing passenger is the only reason left to refuse it.
    const QList<QByteArray> noPassenger =
        booking::galileoSized({booking::galileoHeader(), record({{1, "XYZ"}, {4, "GARBAGE"}}),
                               record({{1, "QQQ"}, {4, "MORE GARBAGE"}})});
    // The expected counts follow from the cut. CRLF_CUT loses 5 of 448 bytes, and the remaining
    // 443 hold 7 full CR LF pairs, which gives 436, or 440 - 4: the lost LF never counted. LONGER
    // adds 9 bytes and is refused as well, so the size must match in both directions.
    const struct {
        const char *name;
        QByteArray bytes;
        QString reason;
    } files[] = {
        // Fewer bytes missing than the file has records: the fare would read 10.00.
        {"FARE_CUT.MIR", whole.chopped(5),
         QString("it declares %1 bytes, but only %2 were read")
             .arg(whole.size())
             .arg(whole.size() - 5)},
        {"LONGER.MIR", whole + "A14EXTRA\r",
         QString("it declares %1 bytes, but %2 were read").arg(whole.size()).arg(whole.size() + 9)},
        {"CRLF_CUT.MIR", crlf.chopped(5),
         QString("it declares %1 bytes, but only %2 were read (each CR LF line end counted as one "
                 "byte)")
             .arg(whole.size())
             .arg(whole.size() - 4)},
        {"CRLF_LAST_PASSENGER.MIR", partyShort,
         QString("it declares %1 bytes, but only %2 were read (each CR LF line end counted as one "
                 "byte)")
             .arg(partySize)
             .arg(partySize - lastPassenger)},
        {"NO_PASSENGER.MIR", booking::file(noPassenger), "it holds no passenger record (A02)"},
    };
    for (const auto &f : files)
        put(f.name, f.bytes);
    const qint64 number = nextUploadNo();

    const UploadReport report = runFolder();

    // The run reads the files in name order.
    QStringList expected;
    for (const auto &f : files)
        expected << incompleteMessage(uploadPath(f.name), f.reason);
    // The messages differ first in the file path, so sorting them gives the name order of the run;
    // the array above is in another order.
    expected.sort();
    EXPECT_EQ(report.messages().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    for (const auto &f : files) {
        EXPECT_TRUE(QFileInfo::exists(uploadPath(f.name))) << f.name;
        EXPECT_FALSE(QFileInfo::exists(archivePath(f.name))) << f.name;
    }
    for (const QString &t : test::galileoTables)
        EXPECT_EQ(count(t), 0) << t.toStdString();
    EXPECT_EQ(nextUploadNo(), number);

    // The whole booking, CR or CR LF, is read; so is the party of 45 passengers with CR LF.
    put("WHOLE.MIR", whole);
    put("WHOLE_CRLF.MIR", crlf);
    put("PARTY_CRLF.MIR", booking::file(party, "\r\n"));
    // The refused files are still in the folder and would be reported again, which would break the
    // check for an empty message list.
    for (const auto &f : files)
        QFile::remove(uploadPath(f.name));
    EXPECT_TRUE(runFolder().messages().isEmpty());
    // Two rows, from WHOLE and WHOLE_CRLF; the party's fare record ends after its currency and has
    // no amount.
    EXPECT_EQ(count("GalA07", "A07TBF = '100.00'"), 2);
    EXPECT_EQ(count("GalPassenger"), 2 + 45);
}

} // namespace

namespace {

// What a transfer leaves after the last record (end-of-file bytes, more line ends) is no part of
// the file: a whole booking is read whole, exactly as without it, and one short of its last
// passenger or segment is still refused whole.
TEST_F(GalileoReaderTest, BytesATransferLeftAfterTheLastRecordAreNeitherReadNorCounted) {
    const QList<QByteArray> records = booking::galileoSized(booking::galileoBooking());
    // The records without the last of the tag's, the size still the whole booking's.
    const auto without = [&](const char *tag) { return booking::withoutLast(records, tag); };
    // The size of the whole booking with CR ends, 1681, which the cut files go on declaring.
    const qint64 size = booking::file(records).size();
    const struct {
        const char *name;
        QByteArray lineEnd, tail;
    } transfers[] = {
        {"EOF", "\r", "\x1a"},
        {"EOF_CRLF", "\r\n", "\x1a"},
        {"EXTRA_ENDS", "\r", "\r\r\r"},
        {"EXTRA_CRLF", "\r\n", "\r\n\r\n\x1a\x1a"},
    };
    QStringList expected;
    // Four kinds of tail with two kinds of cut make eight files. Each cut file still has a
    // passenger and ends in its usual last record, so the size alone gives it away.
    for (const auto &t : transfers)
        for (const char *tag : {"A02", "A04"}) {
            const QList<QByteArray> cut = without(tag);
            const QByteArray bytes = booking::file(cut, t.lineEnd) + t.tail;
            const QString name = QString("%1_NO_LAST_%2.MIR").arg(t.name, tag);
            // The expected count is taken from the cut records with CR ends and without the tail:
            // 1681 - 80 = 1601 without the last passenger and 1681 - 161 = 1520 without the last
            // segment. Tail bytes that were counted would hide part of that gap.
            const QString reason =
                QString("it declares %1 bytes, but only %2 were read%3")
                    .arg(size)
                    .arg(booking::file(cut).size())
                    .arg(t.lineEnd == "\r\n" ? " (each CR LF line end counted as one byte)" : "");
            put(name, bytes);
            // Asks the check directly as well, so a failure shows whether the reason itself is
            // wrong or the way the run reports it.
            EXPECT_EQ(galileoIncompleteReason(bytes), reason) << name.toStdString();
            expected << incompleteMessage(uploadPath(name), reason);
        }
    const qint64 number = nextUploadNo();

    UploadReport report = runFolder();

    expected.sort();
    EXPECT_EQ(report.messages().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    for (const FileReport &f : report.files)
        EXPECT_TRUE(QFileInfo::exists(f.path)) << f.path.toStdString();
    for (const QString &t : test::galileoTables)
        EXPECT_EQ(count(t), 0) << t.toStdString();
    EXPECT_EQ(nextUploadNo(), number);

    // Whole, each is staged as the plain file is.
    for (const FileReport &f : report.files)
        QFile::remove(f.path);
    // The same booking without a tail gives the rows to compare with. The refused files have to be
    // gone first, or this run would report them again.
    put("PLAIN.MIR", booking::file(records));
    ASSERT_TRUE(runFolder().messages().isEmpty());
    QMap<QString, QList<QStringList>> plain;
    for (const QString &t : test::galileoTables) {
        plain[t] = stagedRows(t);
        // Each table is emptied once its rows are kept, so the next file is compared on its own
        // rows alone.
        company().exec("DELETE FROM " + t);
    }
    for (const auto &t : transfers) {
        SCOPED_TRACE(t.name);
        put(QString(t.name) + ".MIR", booking::file(records, t.lineEnd) + t.tail);
        report = runFolder();
        EXPECT_TRUE(report.messages().isEmpty()) << report.messages().join(u'\n').toStdString();
        // One file only: the ones before it were archived and are not read a second time.
        EXPECT_EQ(report.filesStored(), 1);
        for (const QString &table : test::galileoTables) {
            EXPECT_EQ(stagedRows(table), plain[table]) << table.toStdString();
            company().exec("DELETE FROM " + table);
        }
    }
}

} // namespace
