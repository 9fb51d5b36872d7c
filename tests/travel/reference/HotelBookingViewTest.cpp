/*
 * Checks the hotel booking view from its figures to its printed reports. One contracted night with
 * three folders of different status feeds the summary, which sets the committed rooms against the
 * booked ones, and the folder list behind each figure. Two reports are then rendered from the same
 * data through selection formulas and parameter strings. The last test compares those strings
 * literally and needs no database.
 */
#include "travel/reference/HotelBookingView.h"
#include "platform/Dates.h"
#include "reports/engine/ReportRunner.h"
#include "support/PostingFixture.h"
#include "support/TestPaths.h"

using namespace tarvik;
using namespace tarvik::travel::reference;
using platform::Money;

namespace {

// Hotel H1 of supplier 20 in project P1: 10 "DBL" rooms committed for 05/Mar/2008; folders A
// (saved, 2 rooms), B (invoiced, 3) and C (cancelled, 1) hold that night.
class HotelBookingViewTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        // The folders point to this party by its code 10, and its name is what the folder lists
        // show as the customer.
        addParty(10, "C10", "Customer", 0, 2);
        contract(1, "P1", night, "DBL", 10);
        for (const auto &[folder, status, rooms] :
             {std::tuple{"A", 1, 2}, std::tuple{"B", 2, 3}, std::tuple{"C", 4, 1}})
            folderNight(folder, status, "P1", "DBL", night, rooms);
        // Jones has no first name on purpose: the folder list then shows an empty lead guest for
        // B, not the last name alone.
        company().exec("INSERT INTO PassengerMaster (FOLDERNO, LASTNAME, FIRSTNAME, NOTES) VALUES "
                       "('A', 'Smith', 'Ann', 'Late arrival'), ('B', 'Jones', NULL, NULL)");
    }
    // Writes a contract head and its single allotment line, tied together by rrid. Give every
    // contract of a test its own number, or its line will belong to two heads.
    void contract(qint64 rrid, const char *pid, const QDate &d, const char *type, int rooms) {
        company().exec("INSERT INTO HOTE102 (RRID, HID, PRTYCODE, PID) VALUES (?, 'H1', 20, ?)",
                       {rrid, pid});
        company().exec("INSERT INTO HOTE104 (RRID, SLNO, RBDate, TYPE, Commitment) VALUES (?, 1, "
                       "?, ?, ?)",
                       {rrid, platform::dates::toVariant(d), type, rooms});
    }
    // Writes a folder with one hotel item and one booked night. It inserts the folder itself as
    // well, so use it once per folder number.
    void folderNight(const char *folder, int status, const char *pid, const char *type,
                     const QDate &d, int rooms) {
        company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE) VALUES (?, ?, 10)",
                       {folder, status});
        company().exec("INSERT INTO HotelDetails (FOLDERNO, SLNO, HOTELLOC, SUPPRTYCODE, TYPE, "
                       "PID) VALUES (?, 1, 'H1', 20, ?, ?)",
                       {folder, type, pid});
        company().exec("INSERT INTO HOTELTRANS (FOLDERNO, ROOMDATE, ROOMS) VALUES (?, ?, ?)",
                       {folder, platform::dates::toVariant(d), rooms});
    }
    // Shared by the stored rows and the queries; addDays returns a new date, so the tests can look
    // at nearby nights without moving this one.
    const QDate night{2008, 3, 5};
};

TEST_F(HotelBookingViewTest, ANightShowsCommitmentConfirmedInvoicedAndBalance) {
    const auto lines = bookingSummary(company(), "H1", "P1", night, night);
    // Stops the test when no line came back, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].night, night);
    EXPECT_EQ(lines[0].type, "DBL");
    EXPECT_EQ(lines[0].commitment, Money::fromWhole(10));
    EXPECT_EQ(lines[0].confirmed, 2);
    EXPECT_EQ(lines[0].invoiced, 3);
    // 10 committed less 2 confirmed and 3 invoiced leaves 5. The cancelled room of folder C is not
    // taken off.
    EXPECT_EQ(lines[0].balance, Money::fromWhole(5));
    // The cancelled folder is counted here, although its room is missing from the figures above.
    EXPECT_EQ(lines[0].folderCount, 3);
    EXPECT_TRUE(bookingSummary(company(), "H1", "P1", night.addDays(1), night.addDays(9)).empty());
    EXPECT_TRUE(bookingSummary(company(), "H1", "P2", night, night).empty());
}

TEST_F(HotelBookingViewTest, OnlyTheContractOfTheItemsOwnProjectCounts) {
    // Same hotel, night and room type, but another project. Adding its 4 rooms would give a
    // commitment of 14 instead of 10.
    contract(2, "P2", night, "DBL", 4);
    // A night that the allotment does not cover and one no folder books give no line.
    folderNight("D", 1, "P1", "DBL", night.addDays(1), 1);
    // The range now covers three nights: the first has both contract and folders, the second just
    // folder D, the third just this contract. The one expected line shows that a night needs both
    // sides.
    contract(3, "P1", night.addDays(2), "DBL", 6);
    const auto lines = bookingSummary(company(), "H1", "P1", night, night.addDays(2));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].commitment, Money::fromWhole(10));
}

TEST_F(HotelBookingViewTest, TheFoldersBehindAFigureByStatus) {
    struct Case {
        int column;
        // Folder number, customer, lead guest, rooms and comments, joined by a bar; several
        // folders would be separated by semicolons.
        const char *folders;
    } cases[] = {{3, "A|Customer|Smith Ann|2|Late arrival"},
                 {4, "B|Customer||3|"},
                 {2, "B|Customer||3|"},
                 {5, "B|Customer||3|"},
                 {0, "B|Customer||3|"}};
    // Column 3 leads to the confirmed folders, and the other columns tried here, even the night in
    // column 0, lead to the invoiced ones. The cancelled folder C turns up under neither.
    for (const Case &c : cases) {
        QStringList shown;
        for (const auto &l :
             bookingFolders(company(), "H1", "P1", night, "DBL", statusForColumn(c.column)))
            shown << QStringList{l.folderNo, l.customer, l.leadGuest, QString::number(l.rooms),
                                 l.comments}
                         .join('|');
        EXPECT_EQ(shown.join(';'), c.folders) << c.column;
    }
}

TEST_F(HotelBookingViewTest, BothReportsShowTheNightsAndFoldersTheFormulasSelect) {
    using namespace reports::engine;
    ReportInput summary;
    const QStringList parameters =
        previewParameters("05/Mar/2008", "05/Mar/2008", "Grand", "Congress");
    // The position in the list is the key under which the report looks up the parameter, so the
    // order of previewParameters matters.
    for (int i = 0; i < parameters.size(); ++i)
        summary.parameterFields[i] = parameters.at(i);
    summary.selectionFormula = summarySelectionFormula(night, night, "H1", "P1");
    const QString shown = textDump(
        ReportRunner::render(company(), test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES)),
                             "HotelBookSummary.rpt", summary, QDate(2008, 3, 6)));
    EXPECT_TRUE(shown.contains("05/Mar/2008")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Congress")) << shown.toStdString();
    // The copy keeps parameters 0 to 3 of the summary; the details report adds its heading as
    // number 4.
    ReportInput details = summary;
    details.parameterFields[4] = detailsHeadParameter(1);
    // Status 1 selects folder A alone, which is why Smith must be in the text and Jones must not.
    details.selectionFormula = detailsSelectionFormula(night, "H1", "P1", "DBL", 1);
    const QString folders = textDump(
        ReportRunner::render(company(), test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES)),
                             "HotelBookDetails.rpt", details, QDate(2008, 3, 6)));
    EXPECT_TRUE(folders.contains("Hotel Booking Details (Confirmed)")) << folders.toStdString();
    EXPECT_TRUE(folders.contains("Customer")) << folders.toStdString();
    EXPECT_TRUE(folders.contains("Smith")) << folders.toStdString();
    EXPECT_FALSE(folders.contains("Jones")) << folders.toStdString();
}

TEST(HotelBookingPreview, SelectionFormulasAndParameters) {
    const QDate from(2006, 1, 1), to(2006, 1, 31);
    EXPECT_EQ(summarySelectionFormula(from, to, "H1", "P1"),
              "{QHotelBVSummary.ROOMDATE} in Date(2006,01,01) to Date(2006,01,31) AND "
              "{QHotelBVSummary.HOTELLOC} = 'H1' AND {QHotelBVSummary.PID} = 'P1'");
    // With a start and no end the range becomes "from this day on", and an empty project drops its
    // condition.
    EXPECT_EQ(summarySelectionFormula(from, {}, "H1", ""),
              "{QHotelBVSummary.ROOMDATE} >= Date(2006,01,01) AND {QHotelBVSummary.HOTELLOC} = "
              "'H1'");
    // An end date alone gives no date condition at all. The quote in O'K is doubled so that it
    // does not close the string in the formula.
    EXPECT_EQ(summarySelectionFormula({}, to, "O'K", "P1"),
              "{QHotelBVSummary.HOTELLOC} = 'O''K' AND {QHotelBVSummary.PID} = 'P1'");
    EXPECT_EQ(detailsSelectionFormula(QDate(2008, 3, 5), "H1", "P1", "DBL", 1),
              "{QHotelBVDetails.ROOMDATE} = Date(2008,03,05) AND {QHotelBVDetails.HOTELLOC} = "
              "'H1' AND {QHotelBVDetails.PID} = 'P1' AND {QHotelBVDetails.TYPE} = 'DBL' AND "
              "{QHotelBVDetails.STATUS} = 1");
    // A null night and an empty room type leave their conditions out, while the status stays.
    EXPECT_EQ(detailsSelectionFormula({}, "H1", "P1", "", 2),
              "{QHotelBVDetails.HOTELLOC} = 'H1' AND {QHotelBVDetails.PID} = 'P1' AND "
              "{QHotelBVDetails.STATUS} = 2");
    EXPECT_EQ(previewParameters("01/Jan/2006", "31/Jan/2006", "Grand", "Congress"),
              (QStringList{" DFrom; 01/Jan/2006 ;true", " DTo; 31/Jan/2006 ;true",
                           " Hotel; Grand ;true", " Project; Congress ;true"}));
    EXPECT_EQ(detailsHeadParameter(1), " Head; Hotel Booking Details (Confirmed) ;true");
    EXPECT_EQ(detailsHeadParameter(2), " Head; Hotel Booking Details (Invoiced) ;true");
}

} // namespace
