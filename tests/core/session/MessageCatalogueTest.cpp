/*
 * Runs the message catalogue and the folder log against a prepared database. The fixture stores a
 * few texts in QMES100, and the first test sets the language in the shared run-time state before
 * asking for each text. The second test writes log rows through both forms of AddFolderMessage,
 * one taking the action date as text and one as a QDate, and reads them back from the company
 * database.
 */
#include "support/IdentityFixture.h"

#include "core/session/MessageCatalogue.h"
#include "platform/Dates.h"

using namespace tarvik;
using core::rt;

namespace {

class MessageCatalogueTest : public test::IdentityTest {
protected:
    void SetUp() override {
        IdentityTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here, before any statement is run on the database.
        if (IsSkipped())
            return;
        addText(1001, "EN", QStringLiteral("Folder <<1>> for <<2>>; see <<1>>."));
        addText(1001, "FR", QStringLiteral("Dossier <<1>>"));
        // An invalid QVariant is bound as NULL, so this row exists but has no display text.
        addText(1002, "EN", QVariant());
        addText(1003, "EN", QStringLiteral("<<4>><<3>><<2>><<1>>"));
    }
    void addText(qint64 id, const char *lid, const QVariant &display) {
        system().exec(QStringLiteral("INSERT INTO QMES100 (ID, LID, DESCRIPTION, DISPLAY, MSGTYPE, "
                                     "SYSMSG) VALUES (?, ?, 'test', ?, 'Information', 'N')"),
                      {id, QString::fromLatin1(lid), display});
    }
};

TEST_F(MessageCatalogueTest, TextsByLanguageWithPlaceholders) {
    struct Case {
        qint64 id;
        const char *lid;
        QString p1, p2, p3, p4;
        QString expected;
    };
    // The message number and this double line break lead the result even when no text is found, as
    // 1002 (NULL text) and 4242 (no row) show.
    const QString br = QStringLiteral("\r\n\r\n");
    const Case cases[] = {
        {1001, "FR", "F12", "", "", "", "1001" + br + "Dossier F12"},
        // No DE text: the EN one; an empty p2 leaves its placeholder as it is.
        {1001, "DE", "F12", "", "", "", "1001" + br + "Folder F12 for <<2>>; see F12."},
        {1001, "EN", "", "Smith", "", "", "1001" + br + "Folder <<1>> for Smith; see <<1>>."},
        {1003, "EN", "a", "b", "c", "d", "1003" + br + "dcba"},
        {1002, "EN", "x", "", "", "", "1002" + br},
        {4242, "FR", "x", "", "", "", "4242" + br},
    };
    for (const Case &c : cases) {
        rt().vsLID = QString::fromLatin1(c.lid);
        EXPECT_EQ(core::GetMessageText(c.id, c.p1, c.p2, c.p3, c.p4), c.expected)
            << c.id << " " << c.lid;
    }
}

TEST_F(MessageCatalogueTest, FolderLogRows) {
    core::AddFolderMessage(QStringLiteral("F100"), 3, QStringLiteral("05/Apr/2026"),
                           QStringLiteral("10:15:00"), 2, QStringLiteral("Invoice's note"),
                           QString(), QString(), QStringLiteral("Closed"), QString());
    core::AddFolderMessage(QStringLiteral("F100"), 3, QDate(2026, 4, 6), QStringLiteral("11:00:00"),
                           9, QStringLiteral("Call back"), QStringLiteral("07/Apr/2026"),
                           QStringLiteral("1630"), QStringLiteral("Open"), QStringLiteral("alice"));
    // ACTIONID is 2 for the first call and 9 for the second, so the ordering fixes which row is
    // which.
    const auto rows = company().rows(QStringLiteral(
        "SELECT FOLDERNO, USERID, ACTIONDATE, ACTIONID, DETAILS, ALERTDATE, ALERTTIME, STATUS, "
        "ASSIGNED FROM Message ORDER BY ACTIONID"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].date(QStringLiteral("ACTIONDATE")), QDate(2026, 4, 5));
    // The first call passes an empty alert date, which is stored as 1 January 1900 and not as
    // NULL.
    EXPECT_EQ(rows[0].date(QStringLiteral("ALERTDATE")), QDate(1900, 1, 1));
    EXPECT_EQ(rows[0].text(QStringLiteral("DETAILS")), QStringLiteral("Invoice's note"));
    EXPECT_EQ(rows[1].date(QStringLiteral("ALERTDATE")), QDate(2026, 4, 7));
    EXPECT_EQ(rows[1].text(QStringLiteral("ALERTTIME")), QStringLiteral("1630"));
    EXPECT_EQ(rows[1].text(QStringLiteral("ASSIGNED")), QStringLiteral("alice"));
    EXPECT_EQ(rows[1].integer(QStringLiteral("USERID")), 3);

    // February has no 31st, so the date text cannot be converted and the call ends in a UserError.
    EXPECT_THROW(core::AddFolderMessage(QStringLiteral("F100"), 3, QStringLiteral("31/Feb/2026"),
                                        QString(), 1, QString(), QString(), QString(),
                                        QStringLiteral("Closed"), QString()),
                 platform::UserError);
}

} // namespace
