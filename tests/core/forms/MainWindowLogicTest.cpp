/*
 * Checks helpers behind the main window: the alert clock, the alerts due for a user, web
 * addresses, field files and signed account totals. The clock, address and file cases work on
 * plain values, with a settable clock and a temporary folder. The alert and total cases write
 * their rows through company() first and then query the same connection, so what they expect
 * follows from the rows they insert.
 */
#include "core/posting/Balances.h"
#include "core/session/DueAlerts.h"
#include "core/session/FieldFiles.h"
#include "core/session/RunTimeState.h"
#include "core/ui/WindowUtilities.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using namespace tarvik;
using namespace tarvik::core;

namespace {

TEST(AlertClockTest, LooksEvery600SecondsOnAMonotonicClockWhateverTheTimeOfDay) {
    // The lambda reads ms by reference, so adding to ms moves the clock on without any waiting.
    qint64 ms = 0;
    AlertClock clock([&] { return ms; });
    // The last-look marker set the evening before (seconds since midnight).
    const qint64 evening = 23 * 3600 + 55 * 60;
    EXPECT_FALSE(clock.due(evening));
    ms += 600 * 1000;
    EXPECT_FALSE(clock.due(evening)); // not more than 600 seconds yet
    ms += 1000;
    EXPECT_TRUE(clock.due(evening)); // past midnight by now, still due
    clock.restart(120);
    EXPECT_FALSE(clock.due(120));
    // A company opening or a closed alert window sets a new marker: the count starts again.
    ms += 500 * 1000;
    EXPECT_FALSE(clock.due(777));
    ms += 500 * 1000;
    // By now 1000 seconds have passed since restart(120) but only 500 since the marker 777 was
    // first seen, so it is the changed marker that keeps this false. With 101 seconds more the
    // count is 601, which is over 600.
    EXPECT_FALSE(clock.due(777));
    ms += 101 * 1000;
    EXPECT_TRUE(clock.due(777));
}

class DueAlertsTest : public test::DatabaseTest {};

TEST_F(DueAlertsTest, TodaysOpenAlertsOfTheUserOrOfNobodyOnceTheirTimeHasCome) {
    company().exec("INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (100, 'Call back', 'U')");
    const QDate today(2026, 12, 13);
    struct Alert {
        const char *details, *time, *status, *assigned;
        QDate date;
    };
    // At 16:30 only two rows qualify: "mine", due in that very minute, and "anyone", whose blank
    // ASSIGNED counts as nobody. The others each fail on one point: the user, the status, one
    // minute too late, or the date.
    const Alert alerts[] = {
        {"mine", "1630", "Open", "anna", today},
        {"anyone", "0900", "WIP", "   ", today},
        {"other", "0900", "Open", "bob", today},
        {"closed", "0900", "Closed", "anna", today},
        {"later", "1631", "Open", "anna", today},
        {"yesterday", "0900", "Open", "anna", today.addDays(-1)},
    };
    for (const Alert &a : alerts)
        company().exec("INSERT INTO Message (FOLDERNO, ACTIONID, DETAILS, ALERTDATE, ALERTTIME, "
                       "STATUS, ASSIGNED) VALUES ('10025', 100, ?, ?, ?, ?, ?)",
                       {a.details, a.date, a.time, a.status, a.assigned});
    const auto due = dueAlerts(company(), "anna", QDateTime(today, QTime(16, 30)));
    QStringList details;
    for (const auto &a : due)
        details << a.details;
    // Sorting keeps the check free of the order in which dueAlerts returns its rows. Both due rows
    // share action and folder, so front() may be either one.
    details.sort();
    EXPECT_EQ(details, (QStringList{"anyone", "mine"}));
    EXPECT_EQ(due.front().action, "Call back");
    EXPECT_EQ(due.front().folderNo, "10025");
    EXPECT_TRUE(dueAlerts(company(), "anna", QDateTime(today, QTime(8, 59))).empty());
}

TEST(WebAddressTest, SchemeIsAddedAndOnlyWebPagesAreOpened) {
    EXPECT_EQ(AddWebScheme("HTTPS://Example.com/x"), "HTTPS://Example.com/x");
    EXPECT_EQ(AddWebScheme("http://a.b"), "http://a.b");
    EXPECT_EQ(AddWebScheme("www.example.com"), "http://www.example.com");

    EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(OpenUrl("javascript:alert(1)"));
    EXPECT_FALSE(OpenUrl(""));

    // WebUrl trims and parses, so the scheme and host come out in lower case where AddWebScheme
    // keeps the text as typed. "localhost:8080/x" must be read as host and port, although its
    // first part has the shape of a scheme.
    const struct {
        const char *typed;
        const char *url; // "" when refused
    } cases[] = {{" www.example.com/a?b=1 ", "http://www.example.com/a?b=1"},
                 {"HTTPS://Example.com/x", "https://example.com/x"},
                 {"localhost:8080/x", "http://localhost:8080/x"},
                 {"127.0.0.1:8080", "http://127.0.0.1:8080"},
                 {"file:///etc/passwd", ""},
                 {"FILE:/etc/passwd", ""},
                 {"javascript:alert(1)", ""},
                 {"about:blank", ""},
                 {"data:text/html,x", ""},
                 {"ftp://example.com/f", ""},
                 {"/etc/passwd", ""},
                 {"", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // A refused address gives an empty QUrl, whose toString() is the empty text in the table.
        EXPECT_EQ(WebUrl(QString::fromLatin1(c.typed)).toString(), QString::fromLatin1(c.url));
    }
}

TEST(FieldTransferTest, PiecesOf16384AndRoundTrip) {
    EXPECT_EQ(fieldPieces(16384, 16384), (QList<qint64>{16384}));
    EXPECT_EQ(fieldPieces(16385, 16384), (QList<qint64>{16384, 1}));
    // A piece size of -1 falls back to 16384, which leaves 20000 - 16384 = 3616 for the second
    // piece. A length of 0 still gives one piece, of size 0.
    EXPECT_EQ(fieldPieces(20000, -1), (QList<qint64>{16384, 3616}));
    EXPECT_EQ(fieldPieces(0, 16384), (QList<qint64>{0}));

    QTemporaryDir dir;
    const QString in = dir.filePath("logo.bin"), out = dir.filePath("copy.bin");
    // 40000 bytes need three pieces (16384, 16384 and 7232), and the pattern takes in every byte
    // value, zero included.
    QByteArray bytes(40000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QVariant value = FileToField(in, FieldKind::LongBinary, 16384);
    EXPECT_EQ(value.toByteArray(), bytes);
    // The length 20000 is less than the field holds, so only the first 20000 bytes reach the file.
    FieldToFile(value, FieldKind::LongBinary, out, 20000, 16384);
    QFile copy(out);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes.left(20000));
    EXPECT_THROW(FileToField(dir.filePath("missing"), FieldKind::LongText, 16384),
                 platform::UserError);
}

} // namespace

namespace {

class SignedTotalTest : public test::DatabaseTest {};

TEST_F(SignedTotalTest, SignByCodeAndSide) {
    const YearContext year{"2026", QDate(2026, 4, 1), QDate(2027, 3, 31), QDate()};
    // Both codes get the same debit of 100 and credit of 30, so a difference in the totals can
    // come only from the code.
    for (qint64 code : {1, 5})
        company().exec("INSERT INTO QEL0014 (NACCODE, BDATE, DRAMT, CRAMT) VALUES (?, ?, 100, 30)",
                       {code, year.start});
    struct Case {
        qint64 code;
        int side;
        qint64 whole;
    };
    // Code 1 gives the debit for side 1 and the negated credit for side 2; code 5 has the two
    // sides swapped. Side 0 nets both, 100 - 30 = 70, and side 3 gives zero.
    const Case cases[] = {{1, 1, 100}, {1, 2, -30}, {1, 3, 0},
                          {5, 1, -30}, {5, 2, 100}, {5, 0, 70}};
    for (const Case &c : cases)
        EXPECT_EQ(SignedAccountTotal(company(), year, c.code, NominalLedger, c.side),
                  platform::Money::fromWhole(c.whole))
            << c.code << " side " << c.side;
}

} // namespace
