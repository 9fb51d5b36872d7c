/*
 * Checks ticket ranges in memory and in the company database: filling a range, adding, editing and
 * deleting it, and reading or setting the status of one number. A saved range takes its lot number
 * from the LOTID counter in QEL0001, with one row in QATR100 and one row for each ticket number in
 * QATR200. On screen a status is a word, in the table a letter. An edit compares the lines as
 * loaded with the lines as edited, so most tests load first, change something, save, and then read
 * the table itself.
 */
#include "travel/reference/TicketRegister.h"
#include "platform/Errors.h"
#include "support/PostingFixture.h"

using namespace tarvik;
using namespace tarvik::travel::reference;
using platform::toInteger;

namespace {

class TicketRegisterTest : public test::PostingTest {
protected:
    // The counter holds the number the next range will take: after lot 5 is drawn it reads 6.
    qint64 lotCounter() {
        return toInteger(company().scalar(QStringLiteral("SELECT LOTID FROM QEL0001")));
    }
    // For bad bounds the fill gives no lines, so the refusal has to come from the add itself.
    qint64 addRange(qint64 start, qint64 end) {
        return addTicketRange(company(), year, start, end, fillTicketRange(start, end));
    }
    // "number=letter/folder" for each stored number of the range.
    QStringList stored(qint64 lotId) {
        // Reads the table directly, not through readTickets, so the tests see the stored letter
        // and can tell a null folder from an empty one.
        QStringList out;
        for (const auto &r : company().rows(QStringLiteral("SELECT TicketNo, Status, FolderNo FROM "
                                                           "QATR200 WHERE LotId = ? ORDER BY "
                                                           "TicketNo"),
                                            {lotId}))
            out << QStringLiteral("%1=%2/%3")
                       .arg(r.integer(QStringLiteral("TicketNo")))
                       .arg(r.text(QStringLiteral("Status")),
                            r.isNull(QStringLiteral("FolderNo"))
                                ? QStringLiteral("null")
                                : r.text(QStringLiteral("FolderNo")));
        return out;
    }
};

TEST(TicketStatusWords, MapOneToOneAndAnyOtherWordIsNotIssued) {
    EXPECT_EQ(ticketStatusWords(), (QStringList{"Not Issued", "Issued", "Void"}));
    // The round trip would fail if two words shared a letter.
    for (const QString &w : ticketStatusWords())
        EXPECT_EQ(ticketStatusWord(ticketStatusLetter(w)), w);
    // Matching is by exact case, so "issued" and "VOID" fall back to N like an unknown word. The
    // way back has no such fallback: an unknown letter gives an empty word.
    for (const char *other : {"", "issued", "Cancelled", "VOID"})
        EXPECT_EQ(ticketStatusLetter(QString::fromLatin1(other)), QStringLiteral("N")) << other;
    EXPECT_EQ(ticketStatusWord(QStringLiteral("X")), QString());
}

TEST(TicketRangeFill, FillsOnlyAValidRangeAndKeepsWhatIsKnownOfItsNumbers) {
    // Both ends belong to the range: 7 to 9 is three numbers.
    const auto three = fillTicketRange(7, 9);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three.front(), (TicketLine{7, QStringLiteral("Not Issued"), QString()}));
    EXPECT_EQ(three.back().ticketNo, 9);
    // Bad bounds give an empty list, not an exception: a start of zero, an end before the start,
    // and one number more than the maximum.
    EXPECT_TRUE(fillTicketRange(0, 5).empty());
    EXPECT_TRUE(fillTicketRange(9, 7).empty());
    EXPECT_TRUE(fillTicketRange(1, maxRangeTickets + 1).empty());
    EXPECT_EQ(fillTicketRange(1, maxRangeTickets).size(), size_t(maxRangeTickets));

    // Number 8 lies in the new range and keeps its status and folder; number 3 lies outside and is
    // dropped, so 8 to 10 still gives three lines.
    const std::vector<TicketLine> known{{8, QStringLiteral("Issued"), QStringLiteral("F12")},
                                        {3, QStringLiteral("Void"), QStringLiteral("F1")}};
    const auto grown = fillTicketRange(8, 10, known);
    ASSERT_EQ(grown.size(), 3u);
    EXPECT_EQ(grown[0], known[0]);
    EXPECT_EQ(grown[1].status, QStringLiteral("Not Issued"));
}

TEST_F(TicketRegisterTest, ANewRangeStoresEveryNumberNotIssuedUnderTheDrawnNumber) {
    company().exec(QStringLiteral("UPDATE QEL0001 SET LOTID = 4"));
    EXPECT_EQ(proposedLotId(company(), year), 4);
    auto lines = fillTicketRange(1000, 1024);
    lines[2].status = QStringLiteral("Cancelled"); // a word of no status: stored "N"
    lines[3].status = QStringLiteral("Void");
    // Another user drew the proposed number meanwhile: the save takes the next one.
    company().exec(QStringLiteral("UPDATE QEL0001 SET LOTID = 5"));
    const qint64 lot = addTicketRange(company(), year, 1000, 1024, lines);
    // The number is drawn at the save, so the lot is 5 although 4 was proposed, and the counter
    // moves on to 6.
    EXPECT_EQ(lot, 5);
    EXPECT_EQ(lotCounter(), 6);
    const QStringList rows = stored(lot);
    ASSERT_EQ(rows.size(), 25);
    EXPECT_EQ(rows.first(), QStringLiteral("1000=N/null"));
    EXPECT_EQ(rows[2], QStringLiteral("1002=N/null"));
    EXPECT_EQ(rows[3], QStringLiteral("1003=V/null"));
    EXPECT_EQ(rows.last(), QStringLiteral("1024=N/null"));
    const auto range = readTicketRange(company(), lot);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->start, 1000);
    EXPECT_EQ(range->end, 1024);
    EXPECT_EQ(readTickets(company(), lot).size(), 25u);
    EXPECT_EQ(lotOfTicket(company(), 1010), lot);
    // Zero means that the number belongs to no range.
    EXPECT_EQ(lotOfTicket(company(), 999), 0);
}

TEST_F(TicketRegisterTest, BadAndOverlappingRangesAreRefusedAndWriteNothing) {
    const qint64 lot = addRange(500, 509);
    // Taken after the good range is stored, so any later change would come from a refused one.
    const qint64 counter = lotCounter();
    // The last two cases share a single number with 500 - 509, first its end and then its start,
    // so both ends count as taken. The messages name range 1, which relies on the fixture's
    // counter starting at 1.
    const struct {
        qint64 start, end;
        const char *message;
    } cases[] = {
        {0, 10, "Enter valid range"},
        {10, 0, "Enter valid range"},
        {20, 10, "Enter valid range"},
        {1, maxRangeTickets + 1, "Enter valid range"},
        {509, 600, "The range overlaps the stored range 1 (500 - 509)"},
        {400, 500, "The range overlaps the stored range 1 (500 - 509)"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(checkTicketRange(company(), c.start, c.end).value_or(QString()),
                  QString::fromLatin1(c.message))
            << c.start << "-" << c.end;
        // Caught by hand because the message is compared too, and must equal the one
        // checkTicketRange gives beforehand.
        try {
            addRange(c.start, c.end);
            ADD_FAILURE() << c.start << "-" << c.end << " was stored";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
    // A refused range uses up no lot number.
    EXPECT_EQ(lotCounter(), counter);
    EXPECT_EQ(toInteger(company().scalar(QStringLiteral("SELECT COUNT(*) FROM QATR100"))), 1);
    EXPECT_EQ(stored(lot).size(), 10);
    // The range itself may keep its own numbers when edited.
    EXPECT_FALSE(checkTicketRange(company(), 500, 520, lot));
    // 510 directly follows 509 and is free.
    EXPECT_FALSE(checkTicketRange(company(), 510, 520));
}

TEST_F(TicketRegisterTest, AnEditWritesOnlyWhatTheUserChanged) {
    const qint64 lot = addRange(100, 104);
    // This snapshot is older than the two status changes below, as if the edit window had been
    // open all the while.
    const auto loaded = readTickets(company(), lot);
    // Meanwhile folders issue 101 and void 103.
    setTicketStatus(company(), 101, QStringLiteral("I"), QStringLiteral("F7"));
    setTicketStatus(company(), 103, QStringLiteral("V"), QStringLiteral("F8"));

    // The user grows the range to 106, drops 100 and marks 102 issued.
    auto lines = fillTicketRange(101, 106, loaded);
    ASSERT_EQ(lines[1].ticketNo, 102);
    lines[1].status = QStringLiteral("Issued");
    lines[5].status = QStringLiteral("Void"); // 106, new
    saveEditedTicketRange(company(), {lot, 101, 106}, loaded, lines);
    EXPECT_EQ(stored(lot), (QStringList{"101=I/F7", "102=I/null", "103=V/F8", "104=N/null",
                                        "105=N/null", "106=V/null"}));
    const auto range = readTicketRange(company(), lot);
    EXPECT_EQ(range->start, 101);
    EXPECT_EQ(range->end, 106);

    // A status the user changes back is written, the folder stays.
    auto again = readTickets(company(), lot);
    // The comparison needs a fresh read. Against the first snapshot, 101 set to Not Issued would
    // look unchanged and would not be written.
    auto changed = again;
    changed[0].status = QStringLiteral("Not Issued");
    saveEditedTicketRange(company(), {lot, 101, 106}, again, changed);
    EXPECT_EQ(stored(lot).first(), QStringLiteral("101=N/F7"));
}

TEST_F(TicketRegisterTest, AFailedEditLeavesTheRangeAsItWas) {
    const qint64 lot = addRange(100, 104);
    const qint64 other = addRange(200, 204);
    const auto loaded = readTickets(company(), lot);
    // Growing to 200 meets the first number of the other range. None of 105 to 199 may remain
    // either, hence the count of five below.
    EXPECT_THROW(saveEditedTicketRange(company(), {lot, 100, 200}, loaded,
                                       fillTicketRange(100, 200, loaded)),
                 platform::UserError);
    EXPECT_EQ(stored(lot).size(), 5);
    EXPECT_EQ(readTicketRange(company(), lot)->end, 104);
    // A range deleted by another user is not brought back by an edit.
    deleteTicketRange(company(), other);
    // With nothing loaded every line looks new, yet the save must fail because the range's own row
    // is gone.
    EXPECT_THROW(saveEditedTicketRange(company(), {other, 200, 204}, {}, fillTicketRange(200, 204)),
                 platform::UserError);
    EXPECT_FALSE(readTicketRange(company(), other));
    EXPECT_TRUE(stored(other).isEmpty());
}

TEST_F(TicketRegisterTest, DeletingARangeRemovesItsNumbers) {
    const qint64 lot = addRange(100, 104);
    // A second range shows that the delete keeps to its own lot.
    const qint64 kept = addRange(300, 301);
    deleteTicketRange(company(), lot);
    EXPECT_FALSE(readTicketRange(company(), lot));
    EXPECT_TRUE(stored(lot).isEmpty());
    EXPECT_EQ(stored(kept).size(), 2);
}

TEST_F(TicketRegisterTest, TheFolderReadsAndSetsANumbersStatus) {
    addRange(100, 102);
    // An empty answer means this folder may use the number: it is free or already the folder's
    // own. Otherwise the stored letter comes back, or E when no range holds the number.
    EXPECT_EQ(ticketStatusFor(company(), 100, QStringLiteral("F1")), QString()); // free
    EXPECT_EQ(ticketStatusFor(company(), 999, QStringLiteral("F1")), QStringLiteral("E"));
    EXPECT_TRUE(setTicketStatus(company(), 100, QStringLiteral("I"), QStringLiteral("F1")));
    EXPECT_EQ(ticketStatusFor(company(), 100, QStringLiteral("F1")), QString()); // its own
    EXPECT_EQ(ticketStatusFor(company(), 100, QStringLiteral("F2")), QStringLiteral("I"));
    EXPECT_TRUE(setTicketStatus(company(), 100, QStringLiteral("V")));
    EXPECT_EQ(ticketStatusFor(company(), 100, QStringLiteral("F2")), QStringLiteral("V"));
    // False tells the caller that no stored number was there to change.
    EXPECT_FALSE(setTicketStatus(company(), 999, QStringLiteral("I"), QStringLiteral("F1")));
}

} // namespace
