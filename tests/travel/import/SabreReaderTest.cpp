/*
 * Runs SabreReader over small hand-built files and checks the staged rows, the upload numbers and
 * where each file ends up. Lines are built by column position and joined with a line end, then
 * take one of two routes: stage() on one reader, for the parsing rules, or put() and runFolder(),
 * for the whole pass over a directory. The folder route adds what a single stage() cannot show:
 * archiving, the messages, and refusal before a number is drawn. Many tests compare nextUploadNo()
 * before and after, which works because reading it draws nothing. Tests that share one reader
 * between files do so on purpose, to show that no state passes from one file to the next.
 */
#include "travel/import/SabreReader.h"
#include "travel/import/ImportFixture.h"
#include "travel/import/UploadRun.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using namespace tarvik;
using namespace tarvik::travel::import;
namespace booking = tarvik::test::booking;
using booking::record;
using Outcome = FileReport::Outcome;

// Builds an AA line that serves both M0 layouts, so that the character at column 14 alone decides
// which fields are read. Type "5" fills IU0TKI; with type "1" the locator at column 54 reaches
// IU0PNR and IU0TKI stays null. Nothing is put at column 187, where a header declares its number
// of M1 records, so tests can follow this line with one or two passengers without failing the
// count check.
QByteArray aaLine(const QByteArray &type) {
    return record({{1, "AA"},
                   {3, "05"},
                   {5, "JUN"},
                   {8, "1234"},
                   {14, type},
                   {15, "01"},
                   {17, "DK12345678"},
                   {27, "TKI12345678901"},
                   {41, "GB"},
                   {43, "PR1"},
                   {54, "PNRLOC12"},
                   {150, "LONDON"},
                   {226, "05JUN"}},
                  230);
}
// The keys are columns counted from 1: the name at 5 becomes IU1PNM, the "3" at 128 becomes the
// integer IU1SSM, and "NA" at 137 becomes IU1NMA. Moving a key here moves the text out of the
// field the reader cuts.
const QByteArray m1Line = record(
    {{1, "M1"}, {3, "01"}, {5, "SMITH/JOHN MR"}, {69, "PAX REMARK"}, {128, "3"}, {137, "NA"}}, 138);
// The amounts are padded on the left as in a fixed-width field, so these values also test that
// blanks are dropped before the conversion: "  123.45" at column 38 must come out as 123.45 in
// IU2FAR. The ticket number at 234 and the digit at 244 stay text.
const QByteArray m2Line = record({{1, "M2"},
                                  {3, "01"},
                                  {5, "ADT"},
                                  {38, "  123.45"},
                                  {47, "  12.50"},
                                  {88, "       5.00"},
                                  {137, "   10.00"},
                                  {234, "1234567890"},
                                  {244, "1"}},
                                 244);

class SabreReaderTest : public test::ImportFixture {
protected:
    // Fixes the reader type for every test of this class. The call has to be qualified, since this
    // method hides the base's template of the same name and an unqualified
    // runFolder<SabreReader>() would not find it.
    UploadReport runFolder() { return ImportFixture::runFolder<SabreReader>(); }
};

// One file with every line kind, so that a change to one table's columns shows up beside the
// others. Text lines without a known tag are continuations: each fills the next free column of the
// latest M1 row and, once an M2 has been read, of the latest M2 row as well. "SECOND" is thus the
// second text for the passenger but the first for the ticket, and lands in IU1M5C and IU2NM4. "M8
// EIGHT" counts as text too, because M8 is not a tag the reader stages.
TEST_F(SabreReaderTest, EveryLineKindFillsItsTableAndContinuationsTheLatestRows) {
    const qint64 number = nextUploadNo();
    put("BOOKING1.FIL",
        booking::file(
            {
                aaLine("1"),      // 1
                m1Line,           // 2
                "  FIRST LINE  ", // 3: M1 IU1M3C
                m2Line,           // 4
                "SECOND",         // 5: M1 IU1M5C, M2 IU2NM4
                "",               // 6: skipped
                "M8 EIGHT",       // 7: M1 IU1M7C, M2 IU2NM6
                record({{1, "M3"},
                        {3, "01"},
                        {5, "1"},
                        {8, "BA"},
                        {10, "05JUN"},
                        {19, "LHR"},
                        {22, "LONDON"},
                        {59, "BA"},
                        {61, "0123"},
                        {238, "E"},
                        {241, "SPX"}}),
                record({{1, "M3"},
                        {3, "02"},
                        {5, "3"},
                        {15, "HHL"},
                        {18, "1"},
                        {19, "2"},
                        {20, "01"},
                        {22, "CONF123"},
                        {37, "LON"},
                        {40, "HI"},
                        {42, "10JUN"},
                        {62, "GRAND HOTEL"},
                        {105, "RATE GBP100 "}}),
                record({{1, "M3"},
                        {3, "03"},
                        {5, "2"},
                        {18, "C"},
                        {19, "02"},
                        {21, "CFN"},
                        {36, "OTHER TO THE END"}}),
                record({{1, "M3"}, {3, "04"}, {5, "X"}, {18, "D"}, {36, "LETTER"}}),
                record({{1, "M4"}, {3, "01"}, {5, "ADT"}, {25, "YLOW"}, {40, "  100.00"}}),
                record({{1, "M5"}, {3, "01"}, {5, "AC"}, {48, "ACCOUNTING REST"}}),
                record({{1, "M6"}, {3, "FAR"}, {8, "LON BA NYC 100.00 END"}}),
                record({{1, "M7"}, {3, "01"}, {5, "REMARK TEXT"}}),
                record({{1, "M9"}, {3, "01"}, {5, "QEL AC123"}}),
                record({{1, "M1"}, {3, "02"}, {5, "SMITH/JANE MRS"}}), // 17: a second passenger
                "THIRD",                                               // 18: only the second M1 row
            },
            "\r\n"));

    const UploadReport report = runFolder();

    // Checked first, since a refused or incomplete file would make all later assertions fail with
    // less telling output. The message text is printed with the failure.
    EXPECT_TRUE(report.messages().isEmpty()) << report.messages().join("\n").toStdString();
    ASSERT_EQ(report.files.size(), 1u);
    EXPECT_EQ(report.files[0].outcome, Outcome::Archived);
    EXPECT_EQ(report.files[0].staged.uploadNumbers, QList<qint64>{number});
    EXPECT_EQ(nextUploadNo(), number + 1);
    EXPECT_TRUE(QFileInfo::exists(archivePath("BOOKING1.FIL")));
    EXPECT_FALSE(QFileInfo::exists(uploadPath("BOOKING1.FIL")));
    // The single AA line accounts for two rows, one in SabreHeader and one in SabreM0.
    // Continuations, the blank line and "M8 EIGHT" add none, as they only extend rows that exist.
    // Filtering on UPLOADNO also proves that each row carries the number drawn for this file.
    const auto expected = std::map<QString, int>{
        {"SabreHeader", 1}, {"SabreM0", 1}, {"SabreM1", 2}, {"SabreM2", 1}, {"SabreM3", 4},
        {"SabreM4", 1},     {"SabreM5", 1}, {"SabreM6", 1}, {"SabreM7", 1}, {"SabreM9", 1}};
    for (const auto &[table, rows] : expected)
        EXPECT_EQ(count(table, "UPLOADNO = ?", {number}), rows) << table.toStdString();

    const platform::Row header = onlyRow("SabreHeader");
    EXPECT_EQ(header.text("Header3"), "JUN");
    EXPECT_EQ(header.text("Header4"), "1234");
    const platform::Row m0 = onlyRow("SabreM0");
    EXPECT_EQ(m0.text("IU0TYP"), "1");
    EXPECT_EQ(m0.text("IU0PNR"), "PNRLOC12");
    EXPECT_EQ(m0.text("IU0ONM"), "LONDON");
    EXPECT_EQ(m0.text("IU0MDT"), "05JUN");
    EXPECT_EQ(m0.text("FNAME"), "BOOKING1.FIL");
    EXPECT_TRUE(m0.isNull("IU0TKI")); // a column of the short layout only

    // Sorted by passenger number because a plain SELECT promises no order, and the checks below
    // address the rows by index.
    const auto passengers = company().rows("SELECT * FROM SabreM1 ORDER BY IU1PNO");
    ASSERT_EQ(passengers.size(), 2u);
    EXPECT_EQ(passengers[0].integer("IU1PNO"), 1);
    EXPECT_EQ(passengers[0].text("IU1PNM"), "SMITH/JOHN MR");
    EXPECT_EQ(passengers[0].text("IU1PRK"), "PAX REMARK");
    EXPECT_EQ(passengers[0].integer("IU1SSM"), 3);
    EXPECT_EQ(passengers[0].text("IU1NMA"), "NA");
    EXPECT_EQ(passengers[0].text("IU1M3C"), "FIRST LINE");
    EXPECT_EQ(passengers[0].text("IU1M5C"), "SECOND");
    EXPECT_EQ(passengers[0].text("IU1M7C"), "M8 EIGHT");
    EXPECT_TRUE(passengers[0].isNull("IU1M8C"));
    // A new M1 starts again at its first continuation column, so "THIRD" goes to IU1M3C of the
    // second row and leaves the first passenger as it was.
    EXPECT_EQ(passengers[1].text("IU1M3C"), "THIRD");
    EXPECT_TRUE(passengers[1].isNull("IU1M5C"));

    const platform::Row ticket = onlyRow("SabreM2");
    EXPECT_DOUBLE_EQ(ticket.number("IU2FAR"), 123.45);
    EXPECT_DOUBLE_EQ(ticket.number("IU2TX1"), 12.5);
    EXPECT_DOUBLE_EQ(ticket.number("IU2PEN"), 5.0);
    EXPECT_DOUBLE_EQ(ticket.number("IU2COM"), 10.0);
    EXPECT_EQ(ticket.text("IU2TNO"), "1234567890");
    EXPECT_EQ(ticket.text("IU2DNO"), "1");
    EXPECT_EQ(ticket.text("IU2NM4"), "SECOND");
    EXPECT_EQ(ticket.text("IU2NM6"), "M8 EIGHT");
    // The ticket goes on from where it stood: "SECOND" and "M8 EIGHT" took its first two places,
    // so "THIRD" takes the third, IU2FOP. The tagged lines in between, the second M1 among them,
    // do not end the M2 continuation, and this one line therefore fills a column in both tables.
    EXPECT_EQ(ticket.text("IU2FOP"), "THIRD");
    EXPECT_TRUE(ticket.isNull("IU2ORG"));

    // The character at column 5 of an M3 line picks the layout: "1", "3", or the other layout for
    // the rest. The same column can be cut from different places: IU3CFN comes from column 22 in
    // layout 3 ("CONF123") and from column 21 in the other layout ("CFN"). Columns outside the
    // chosen layout stay null, as IU3CFN does for the first row.
    const auto itinerary = company().rows("SELECT * FROM SabreM3 ORDER BY IU3ITN");
    ASSERT_EQ(itinerary.size(), 4u);
    EXPECT_EQ(itinerary[0].text("IU3DCY"), "LONDON"); // layout 1
    EXPECT_EQ(itinerary[0].text("IU3FLT"), "0123");
    EXPECT_EQ(itinerary[0].text("IU3SPX"), "SPX");
    EXPECT_TRUE(itinerary[0].isNull("IU3CFN"));
    EXPECT_EQ(itinerary[1].integer("IU3PRC"), 3); // layout 3
    EXPECT_EQ(itinerary[1].text("IU3PC2"), "HHL");
    EXPECT_EQ(itinerary[1].text("IU3NOS"), "1");
    EXPECT_EQ(itinerary[1].text("IU3SCC"), "");
    EXPECT_EQ(itinerary[1].text("IU3CFN"), "CONF123");
    EXPECT_EQ(itinerary[1].text("IU3ITT"), "GRAND HOTEL");
    EXPECT_EQ(itinerary[1].text("IU3VR2"), "RATE GBP100");
    EXPECT_EQ(itinerary[2].text("IU3CCN"), "C"); // other layout
    EXPECT_EQ(itinerary[2].text("IU3CFN"), "CFN");
    EXPECT_EQ(itinerary[2].text("IU3VR4"), "OTHER TO THE END");
    // "X" is no number, so IU3PRC becomes 0 and the line is still staged instead of being refused.
    EXPECT_EQ(itinerary[3].integer("IU3PRC"), 0); // a letter: the other layout
    EXPECT_EQ(itinerary[3].text("IU3VR4"), "LETTER");

    EXPECT_EQ(onlyRow("SabreM4").text("IU4FBS"), "YLOW");
    // Unlike the M2 amounts, this one is kept as text: the blanks in front are trimmed but both
    // decimals remain.
    EXPECT_EQ(onlyRow("SabreM4").text("IU4AMT"), "100.00");
    EXPECT_EQ(onlyRow("SabreM5").text("IU5VR8"), "ACCOUNTING REST");
    EXPECT_EQ(onlyRow("SabreM6").text("IU6FC12"), "LON BA NYC 100.00 END");
    EXPECT_EQ(onlyRow("SabreM7").text("IU7RMK"), "REMARK TEXT");
    const platform::Row m9 = onlyRow("SabreM9");
    EXPECT_EQ(m9.text("Details1"), "01");
    EXPECT_EQ(m9.text("Details2"), "QEL AC123");
    // The remark begins with QEL but has no slash after it, so it is stored whole in Details2 and
    // not split into the back-office columns.
    EXPECT_TRUE(m9.isNull("Qel"));
}

// Only "5" selects the short layout; "1", a blank and an unexpected letter such as "D" all take
// the long one. The AA line holds text for both layouts, so a wrong choice shows as an empty
// layoutColumn and not as a parsing error.
TEST_F(SabreReaderTest, TheTypeCharacterChoosesTheM0LayoutAndTheHeaderIsAlwaysWritten) {
    SabreReader reader(company(), uploadNumbers());
    const struct {
        const char *type;
        const char *layoutColumn; // a column only that layout fills
    } cases[] = {{"5", "IU0TKI"}, {"1", "IU0PNR"}, {" ", "IU0PNR"}, {"D", "IU0PNR"}};
    for (const auto &c : cases) {
        // Both tables are emptied before each case, because the checks below expect a single row
        // in each. The M1 rows are left to pile up, as nothing here counts them.
        company().exec("DELETE FROM SabreM0");
        company().exec("DELETE FROM SabreHeader");
        // Three rows for two lines: the AA line gives a SabreHeader and a SabreM0 row, the M1 line
        // gives one more.
        ASSERT_EQ(reader.stage(booking::file({aaLine(c.type), m1Line}), "T.FIL").rows, 3) << c.type;
        const platform::Row m0 = onlyRow("SabreM0");
        // A blank type is stored trimmed, so the expected value for " " is the empty text.
        EXPECT_EQ(m0.text("IU0TYP"), QString::fromLatin1(c.type).trimmed()) << c.type;
        EXPECT_FALSE(m0.text(c.layoutColumn).isEmpty()) << c.type;
        EXPECT_EQ(count("SabreHeader"), 1) << c.type;
    }
    EXPECT_EQ(onlyRow("SabreM0").text("FNAME"), "T.FIL");
}

// An M1 row has five continuation columns. L1 to L5 fill IU1M3C to IU1M9C, and L6 is dropped
// without refusing the file. Continuations are not counted as rows, so the result remains 3.
TEST_F(SabreReaderTest, ContinuationsEndAfterTheirLinesAndStartAfreshWithEachFile) {
    SabreReader reader(company(), uploadNumbers());
    const StagedFile first = reader.stage(
        booking::file({aaLine("1"), m1Line, "L1", "L2", "L3", "L4", "L5", "L6 NOWHERE"}), "1.FIL");
    EXPECT_EQ(first.rows, 3);
    const platform::Row row = onlyRow("SabreM1");
    EXPECT_EQ(row.text("IU1M3C"), "L1");
    EXPECT_EQ(row.text("IU1M9C"), "L5");

    // A file ending while its M2 continuation runs: the next file's lines do not reach it.
    reader.stage(booking::file({aaLine("1"), m2Line, "N1", m1Line}), "2.FIL");
    // The M2 row of 2.FIL has taken only N1, so its next free column is IU2NM6. N2 comes before
    // any M1 or M2 of 3.FIL; if the reader kept its position between files, N2 would be written
    // into that column of the earlier upload. With the position reset, N2 and N3 have no row to go
    // to and are dropped.
    const StagedFile third =
        reader.stage(booking::file({aaLine("1"), "N2", "N3", m1Line}), "3.FIL");
    EXPECT_EQ(third.rows, 3);
    const platform::Row ticket = onlyRow("SabreM2");
    EXPECT_EQ(ticket.text("IU2NM4"), "N1");
    EXPECT_TRUE(ticket.isNull("IU2NM6"));
}

// Sets three endings side by side. The empty file is archived and uses up a number though it
// stages no row. The file with the rejected row is Refused: its transaction is undone, number
// included. The file without a passenger is Incomplete: it is turned away before anything is
// written.
TEST_F(SabreReaderTest, EmptyFilesTakeANumberAndARefusedLineLeavesNothingOfItsFile) {
    // Makes the database reject this one value, so the failure comes in the middle of a file,
    // after the AA rows have been written. That is what gives the rollback something to undo.
    refuseRow("SabreM7", "IU7RMK", "REFUSE ME");
    const qint64 first = nextUploadNo();
    put("A_EMPTY.FIL", "");
    put("B_REFUSED.FIL",
        booking::file({aaLine("1"), record({{1, "M7"}, {5, "REFUSE ME"}}), m1Line}));
    put("C_NOTHING.FIL", booking::file({"UNTAGGED"}));

    const UploadReport report = runFolder();

    ASSERT_EQ(report.files.size(), 3u);
    EXPECT_EQ(report.files[0].outcome, Outcome::Archived);
    EXPECT_EQ(report.files[0].staged.uploadNumbers, QList<qint64>{first});
    EXPECT_TRUE(QFileInfo::exists(archivePath("A_EMPTY.FIL")));
    EXPECT_EQ(report.files[1].outcome, Outcome::Refused);
    EXPECT_EQ(report.files[2].outcome, Outcome::Incomplete);
    // The M7 line is the second of its file, hence "Line Number 2". The third file also lacks a
    // header, but the missing passenger is the reason reported, so that check comes before the one
    // for the header.
    EXPECT_EQ(
        report.messages(),
        (QStringList{
            "Invalid File Format in Line Number 2 Of File: " + uploadPath("B_REFUSED.FIL"),
            incompleteMessage(uploadPath("C_NOTHING.FIL"), "it holds no passenger record (M1)")}));
    for (const QString &t : test::sabreTables)
        EXPECT_EQ(count(t), 0) << t.toStdString();
    EXPECT_TRUE(QFileInfo::exists(uploadPath("B_REFUSED.FIL")));
    EXPECT_TRUE(QFileInfo::exists(uploadPath("C_NOTHING.FIL")));
    // One a file read, but the refused file's went back with its rows.
    EXPECT_TRUE(report.files[1].staged.uploadNumbers.isEmpty());
    EXPECT_TRUE(report.files[2].staged.uploadNumbers.isEmpty());
    // Three files were handled but the number moved on by one, for the empty file alone.
    EXPECT_EQ(nextUploadNo(), first + 1);
}

} // namespace

namespace {

// A file cut in the middle of a line, or holding no passenger, is refused whole: named with its
// reason, nothing staged, no number drawn, left in the upload directory.
TEST_F(SabreReaderTest, CutFilesAndFilesWithoutAPassengerAreRefusedWhole) {
    // Written with "\r\n" so that the cuts below have known sizes: chopping 2 bytes removes just
    // the last line end, while dropping 40 bytes ends the file inside the M3 line. In both cases
    // the header and the passenger are intact, so the missing line end is the sole ground for
    // refusal.
    const QByteArray whole = booking::file(
        {aaLine("1"), m1Line,
         record(
             {{1, "M3"}, {3, "01"}, {5, "1"}, {8, "BA"}, {19, "LHR"}, {59, "BA"}, {61, "0123"}})},
        "\r\n");
    const struct {
        const char *name;
        QByteArray bytes;
        const char *reason;
    } files[] = {
        {"CUT.FIL", whole.left(whole.size() - 40), "its last record has no line end"},
        {"NO_END.FIL", whole.chopped(2), "its last record has no line end"},
        {"GARBAGE.FIL", booking::file({"XX GARBAGE", "M7 NO PASSENGER"}),
         "it holds no passenger record (M1)"},
    };
    SabreReader reader(company(), uploadNumbers());
    for (const auto &f : files) {
        put(f.name, f.bytes);
        // Asks the reader directly as well as through the run below. If the two disagree, the
        // fault lies in the run's handling and not in the check itself.
        EXPECT_EQ(reader.incompleteReason(f.bytes), f.reason) << f.name;
    }
    const qint64 number = nextUploadNo();

    const UploadReport report = runFolder();

    QStringList expected;
    for (const auto &f : files)
        expected << incompleteMessage(uploadPath(f.name), f.reason);
    // Both lists are sorted, so the test does not depend on the order in which the run takes the
    // files.
    std::sort(expected.begin(), expected.end());
    QStringList messages = report.messages();
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, expected);
    for (const auto &f : files) {
        EXPECT_TRUE(QFileInfo::exists(uploadPath(f.name))) << f.name;
        EXPECT_FALSE(QFileInfo::exists(archivePath(f.name))) << f.name;
    }
    for (const QString &t : test::sabreTables)
        EXPECT_EQ(count(t), 0) << t.toStdString();
    EXPECT_EQ(nextUploadNo(), number);
    // The counterpart: the uncut bytes give no reason, so the refusals above come from the cuts
    // and not from the way the file was built.
    EXPECT_EQ(reader.incompleteReason(whole), QString());
}

// "AA" at the start is not enough for a header: columns 3 and 5 must also hold a possible day and
// a month name. If the tag alone decided, the 202 false lines would each add a SabreHeader and a
// SabreM0 row, and the count would be 407 instead of 3. They stand before the M1 line, so as text
// they have no row to continue and vanish.
TEST_F(SabreReaderTest, AnAaLineWithoutTheHeadersFixedFieldsIsNoHeader) {
    SabreReader reader(company(), uploadNumbers());
    // Lines of garbage that merely begin "AAA": text, not thousands of headers.
    QList<QByteArray> garbage{aaLine("1")};
    for (int i = 0; i < 200; ++i)
        garbage << QByteArray("AAA") + QByteArray(60, char('A' + i % 26));
    garbage << record({{1, "AA"}, {3, "32"}, {5, "JUN"}}, 60) // no such day
            << record({{1, "AA"}, {3, "05"}, {5, "XYZ"}}, 60) // no such month
            << m1Line;
    const StagedFile staged = reader.stage(booking::file(garbage), "G.FIL");
    EXPECT_EQ(staged.rows, 3);
    EXPECT_EQ(count("SabreHeader") + count("SabreM0"), 2);
    // The day and month in any letter case make a header.
    EXPECT_EQ(
        reader
            .stage(booking::file({record({{1, "AA"}, {3, "31"}, {5, "dec"}}, 60), m1Line}), "H.FIL")
            .rows,
        3);
}

} // namespace

namespace {

// The text after "QEL/" is split at each slash, and the position decides the part. An empty part
// keeps its place: in "PO-77//12" the branch is empty and "12" is still the cost centre. A sixth
// part is ignored and blanks around a part are trimmed. "QEL/" alone is a back-office remark with
// five empty parts, which differs from no result at all; the prefix must be in capitals and
// include the slash.
TEST(SabreBackOfficeRemark, QelRemarksGiveTheirFivePartsAndOthersNone) {
    const struct {
        const char *remark;
        bool backOffice;
        const char *customer, *arrival, *reference, *branch, *costCentre;
    } cases[] = {
        {"QEL/C012/NYC/PO-77//12", true, "C012", "NYC", "PO-77", "", "12"},
        {"QEL/ C1 /LON", true, "C1", "LON", "", "", ""}, // missing parts are empty
        {"QEL/", true, "", "", "", "", ""},
        {"QEL/A/B/C/D/E/EXTRA", true, "A", "B", "C", "D", "E"},
        // Each part cut to its column: 20 characters for the customer's user code.
        {"QEL/ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, "ABCDEFGHIJKLMNOPQRST", "", "", "", ""},
        {"QEL AC123", false, "", "", "", "", ""},
        {"qel/C012", false, "", "", "", "", ""},
        {"CALL BEFORE 6PM", false, "", "", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.remark);
        const auto remark = backOfficeRemark(c.remark);
        // Stops the test on a mismatch, so that the parts below are read only from a remark that
        // exists.
        ASSERT_EQ(remark.has_value(), c.backOffice);
        if (!remark)
            continue;
        EXPECT_EQ(remark->customer, c.customer);
        EXPECT_EQ(remark->arrivalPoint, c.arrival);
        EXPECT_EQ(remark->reference, c.reference);
        EXPECT_EQ(remark->branch, c.branch);
        EXPECT_EQ(remark->costCentre, c.costCentre);
    }
}

// Covers two special cases of storage. A QEL remark is kept whole in Details2 and also split over
// six columns. A layout 3 hotel line marked HHT at column 15 also keeps its text from column 36 in
// IU3VR4, a column layout 3 otherwise leaves null, as the HHL line shows.
TEST_F(SabreReaderTest, BackOfficeRemarksAndHhtHotelLinesKeepWhatTheRetrieveReads) {
    SabreReader reader(company(), uploadNumbers());
    const QList<QByteArray> lines{
        aaLine("1"),
        record({{1, "M9"}, {3, "01"}, {5, "QEL/C012/NYC/PO-77/BR1/12"}}),
        record({{1, "M9"}, {3, "02"}, {5, "CALL BEFORE 6PM"}}),
        record({{1, "M3"}, {3, "01"}, {5, "3"}, {15, "HHT"}, {36, "LON/OUT19MAY/PARK HOTEL"}}),
        record({{1, "M3"}, {3, "02"}, {5, "3"}, {15, "HHL"}, {36, "NOT DETAILS"}}),
        m1Line};
    ASSERT_EQ(reader.stage(booking::file(lines), "R.FIL").result, StagedFile::Result::Stored);

    const auto remarks = company().rows("SELECT * FROM SabreM9 ORDER BY Details1");
    ASSERT_EQ(remarks.size(), 2u);
    EXPECT_EQ(remarks[0].text("Details2"), "QEL/C012/NYC/PO-77/BR1/12");
    const struct {
        const char *column, *value;
    } backOffice[] = {{"Qel", "QEL"},  {"ac", "C012"}, {"FD", "NYC"},
                      {"PO", "PO-77"}, {"BR", "BR1"},  {"CC", "12"}};
    for (const auto &f : backOffice) {
        EXPECT_EQ(remarks[0].text(f.column), f.value) << f.column;
        // The plain remark must leave these columns null, not empty, so that a query can tell it
        // from a QEL remark with missing parts.
        EXPECT_TRUE(remarks[1].isNull(f.column)) << f.column;
    }

    const auto hotels = company().rows("SELECT * FROM SabreM3 ORDER BY IU3ITN");
    ASSERT_EQ(hotels.size(), 2u);
    EXPECT_EQ(hotels[0].text("IU3VR4"), "LON/OUT19MAY/PARK HOTEL");
    // The layout 3 cut still applies to the same text. It begins at column 36, so IU3CAC, three
    // characters from column 37, takes "ON/" out of "LON/OUT19MAY".
    EXPECT_EQ(hotels[0].text("IU3CAC"), "ON/"); // layout 3 all the same
    EXPECT_TRUE(hotels[1].isNull("IU3VR4"));
    EXPECT_TRUE(hotels[0].isNull("IU3RRC"));
}

} // namespace

#include "support/SabreBookings.h"

namespace {

// Files that end at a line boundary but lack a record their header counts, or their header
// itself, are refused whole whatever their line ends: each named with its reason, nothing
// staged, no number drawn, every file left in the upload directory. End-of-file bytes a transfer
// left after the last line are no part of the file.
TEST_F(SabreReaderTest, FilesShortOfARecordTheirHeaderCountsAreRefusedWhole) {
    test::sabre::Booking party;
    party.passengers = {
        {"01", "SMITH/JOHN MR"}, {"02", "SMITH/JANE MRS"}, {"03", "SMITH/TOM MSTR"}};
    party.segments = {test::sabre::Segment{}, test::sabre::Segment{}};
    // A default segment has a number of its own, so the second one is renumbered to keep the two
    // apart.
    party.segments[1].number = "02";
    const QList<QByteArray> lines = test::sabre::lines(party);
    // Guards the premise of the test: offset 186 is column 187, where the header declares three
    // passengers. Without that figure, dropping an M1 line would not contradict the header and the
    // first case would prove nothing.
    ASSERT_EQ(lines[0].mid(186, 3), "003");
    // Drops the last line with the tag but leaves the header as it was, so its count is then one
    // too high: 3 declared, 2 read.
    const auto without = [&](const char *tag) { return booking::withoutLast(lines, tag); };
    const struct {
        const char *name;
        QList<QByteArray> lines;
        const char *reason;
    } cuts[] = {
        {"LAST_PASSENGER", without("M1"), "its header declares 3 M1 records, but 2 were read"},
        {"LAST_SEGMENT", without("M3"), "its header declares 2 M3 records, but 1 were read"},
        {"NO_HEADER", lines.mid(1), "its first line is not its header record (AA)"},
    };
    const struct {
        const char *suffix;
        QByteArray lineEnd, tail;
    } ends[] = {{"_CR", "\r", ""}, {"_CRLF", "\r\n", ""}, {"_CRLF_EOF", "\r\n", "\x1a"}};
    QStringList expected;
    SabreReader reader(company(), uploadNumbers());
    for (const auto &c : cuts)
        for (const auto &e : ends) {
            const QString name = QString::fromLatin1(c.name) + e.suffix + ".FIL";
            // The tail goes after the last line end. If it counted as content, the file would seem
            // to end in an unfinished line and every "_CRLF_EOF" case would report that reason
            // instead of its own.
            const QByteArray bytes = booking::file(c.lines, e.lineEnd) + e.tail;
            put(name, bytes);
            EXPECT_EQ(reader.incompleteReason(bytes), c.reason) << name.toStdString();
            expected << incompleteMessage(uploadPath(name), c.reason);
        }
    const qint64 number = nextUploadNo();

    const UploadReport report = runFolder();

    expected.sort();
    EXPECT_EQ(report.messages().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    for (const FileReport &f : report.files) {
        EXPECT_EQ(f.outcome, Outcome::Incomplete) << f.path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(f.path)) << f.path.toStdString();
    }
    for (const QString &t : test::sabreTables)
        EXPECT_EQ(count(t), 0) << t.toStdString();
    EXPECT_EQ(nextUploadNo(), number);

    // The whole booking is read with either line end, an end-of-file byte after it or not.
    for (const FileReport &f : report.files)
        QFile::remove(f.path);
    // The nine cut files had to be removed first: the run reads the whole directory and would
    // report them again, and the check for no messages would fail.
    for (const auto &e : ends)
        put(QString("WHOLE") + e.suffix + ".FIL", booking::file(lines, e.lineEnd) + e.tail);
    const UploadReport whole = runFolder();
    EXPECT_TRUE(whole.messages().isEmpty()) << whole.messages().join(u'\n').toStdString();
    EXPECT_EQ(whole.filesStored(), 3);
    // Three files with three passengers and two segments each: 9 and 6 rows. A line end read
    // wrongly in one variant would show here as a different total.
    EXPECT_EQ(count("SabreM1"), 3 * 3);
    EXPECT_EQ(count("SabreM3"), 3 * 2);
    // The end-of-file byte continued no row.
    EXPECT_EQ(count("SabreM2", "IU2NM4 IS NOT NULL AND IU2NM4 <> ''"), 0);
}

} // namespace
