/*
 * Tests passenger profiles with their attached documents, from the checks before a save to
 * storing, editing, deleting and opening a document. A new profile takes its number from the
 * counter in QEL0001, while an edit keeps its number and replaces the stored fields and documents.
 * The check functions only report a refusal, so a caller runs them before the save. A failed save
 * must leave the earlier record as it was.
 */
#include "travel/reference/PassengerProfiles.h"
#include "support/PostingFixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tarvik;
using namespace tarvik::travel::reference;
using platform::toInteger;

namespace {

class PassengerProfilesTest : public test::PostingTest {
protected:
    // Fields are kept by column name in a map, so a test adds further ones by inserting them.
    static PassengerProfile named(qint64 ppid, const char *first, const char *last) {
        PassengerProfile p;
        p.ppid = ppid;
        p.fields.insert(QStringLiteral("FirstName"), QString::fromLatin1(first));
        p.fields.insert(QStringLiteral("LastName"), QString::fromLatin1(last));
        return p;
    }
    // Passing stored as false takes a new number from the counter; true writes to the number in
    // the profile. The number used is returned either way.
    qint64 save(const PassengerProfile &p, bool stored) {
        return savePassengerProfile(company(), year, p, stored, 3, QDate(2026, 5, 1));
    }
    // Reads the table directly, one string for each document as number, description and path. The
    // sort makes the list comparable whatever order the rows were written in.
    QStringList documents(qint64 ppid) {
        QStringList out;
        for (const auto &r : company().rows(QStringLiteral("SELECT DOCNO, DESCRIPTION, PATH FROM "
                                                           "QTP200 WHERE PPID = ? ORDER BY DOCNO, "
                                                           "PATH"),
                                            {ppid}))
            out << QStringLiteral("%1 %2 %3")
                       .arg(r.integer(QStringLiteral("DOCNO")))
                       .arg(r.text(QStringLiteral("DESCRIPTION")), r.text(QStringLiteral("PATH")));
        return out;
    }
};

TEST_F(PassengerProfilesTest, ANewProfileIsStoredUnderTheCountersNumberWithItsDocuments) {
    // Sets the counter to a known value, so the number proposed and the number stored can both be
    // expected as 8.
    company().exec(QStringLiteral("UPDATE QEL0001 SET QTPNO = 8"));
    EXPECT_EQ(proposedProfileNumber(company(), year), 8);
    // The 55 is only a decoy: a new profile is stored under 8 from the counter, and the last line
    // of the test finds nothing under 55.
    PassengerProfile p = named(55, "  Ada ", "Lovelace");
    p.fields.insert(QStringLiteral("POTel"), QStringLiteral("0161 100"));
    p.fields.insert(QStringLiteral("Smoking"), QStringLiteral("Y"));
    p.fields.insert(QStringLiteral("Meal"), QStringLiteral("Veg"));
    p.fields.insert(QStringLiteral("Notes"), QStringLiteral("O'Brien's friend"));
    // The first two documents have no number and are stored with 0. The third has a number but a
    // blank path, so it is dropped.
    p.documents = {
        {1, QString(), QStringLiteral("Passport"), QStringLiteral("/docs/p.pdf")},
        {2, QString(), QStringLiteral("Visa"), QStringLiteral("/docs/v.pdf")},
        {3, QStringLiteral("4"), QStringLiteral("No path: dropped"), QStringLiteral(" ")}};
    EXPECT_FALSE(checkPassengerProfile(company(), p, false));
    const qint64 ppid = save(p, false);
    EXPECT_EQ(ppid, 8);
    // Saving moves the counter on from 8 to 9; merely proposing the number did not use it up.
    EXPECT_EQ(toInteger(company().scalar(QStringLiteral("SELECT QTPNO FROM QEL0001"))), 9);
    EXPECT_EQ(toInteger(company().scalar(QStringLiteral("SELECT COUNT(*) FROM QTP100"))), 1);
    EXPECT_EQ(documents(ppid), (QStringList{"0 Passport /docs/p.pdf", "0 Visa /docs/v.pdf"}));

    const auto loaded = readPassengerProfile(company(), ppid);
    ASSERT_TRUE(loaded);
    // The blanks around the name were trimmed on the way in.
    EXPECT_EQ(loaded->field(QStringLiteral("FirstName")), QStringLiteral("Ada"));
    EXPECT_EQ(loaded->field(QStringLiteral("POTel")), QStringLiteral("0161 100"));
    EXPECT_EQ(loaded->field(QStringLiteral("Smoking")), QStringLiteral("Y"));
    // A field that was not set reads back as empty text.
    EXPECT_EQ(loaded->field(QStringLiteral("Seat")), QString());
    EXPECT_EQ(loaded->field(QStringLiteral("Notes")), QStringLiteral("O'Brien's friend"));
    ASSERT_EQ(loaded->documents.size(), 2u);
    // Documents that come from the database are marked as stored, which later lets the check tell
    // them from rows added in the window.
    EXPECT_TRUE(loaded->documents[0].stored);
    EXPECT_EQ(loaded->documents[0].docNo, QStringLiteral("0"));
    EXPECT_FALSE(readPassengerProfile(company(), 55));
}

TEST_F(PassengerProfilesTest, TheChecksComeInTheirOrder) {
    const qint64 stored = save(named(0, "Ada", "Lovelace"), false);
    // Gives the stored profile a document number 3, which the clash case below runs into.
    PassengerProfile doc = named(stored, "Ada", "Lovelace");
    doc.documents = {{1, QStringLiteral("3"), QStringLiteral("Passport"), QStringLiteral("/a")}};
    save(doc, true);

    // One row for each refusal: the input, then the message, title, focus and grid row expected.
    // The row is -1 where the refusal does not concern a document. In the first case both names
    // are blank and the first name wins. In the clash case row 1 is the stored document 3 itself
    // and row 2 has the free number 5, so row 3 is the one reported. An empty number and the text
    // x get the same message.
    const struct {
        const char *first, *last;
        qint64 ppid;
        bool stored;
        std::vector<PassengerDocument> documents;
        const char *message, *title;
        ProfileFocus focus;
        int gridRow;
    } cases[] = {
        {" ",
         "",
         0,
         false,
         {},
         "Please Specify First Name",
         "Morvane",
         ProfileFocus::FirstName,
         -1},
        {"A", " ", 0, true, {}, "Please Specify Last Name", "Morvane", ProfileFocus::LastName, -1},
        {"A",
         "B",
         stored,
         false,
         {},
         "ID is Already Exists!",
         "Morvane",
         ProfileFocus::ProfileNumber,
         -1},
        // Added documents of a stored profile: a number it holds, then a path without a number.
        {"A",
         "B",
         stored,
         true,
         {{1, "3", "", "/a", true}, {2, "5", "", "/b", false}, {3, "3", "", "/c", false}},
         "Document no already exists.Please try another.",
         "Tarvik",
         ProfileFocus::DocumentNumber,
         3},
        {"A",
         "B",
         stored,
         true,
         {{4, "", "", "/c", false}},
         "Please enter Document no",
         "Tarvik",
         ProfileFocus::DocumentNumber,
         4},
        {"A",
         "B",
         stored,
         true,
         {{4, "x", "", "/c", false}},
         "Please enter Document no",
         "Tarvik",
         ProfileFocus::DocumentNumber,
         4},
    };
    for (const auto &c : cases) {
        PassengerProfile p = named(c.ppid, c.first, c.last);
        p.documents = c.documents;
        const auto refusal = checkPassengerProfile(company(), p, c.stored);
        // Stops here when nothing was refused, because the lines below read through the result.
        ASSERT_TRUE(refusal) << c.message;
        EXPECT_EQ(refusal->message, QString::fromLatin1(c.message));
        EXPECT_EQ(refusal->title, QString::fromLatin1(c.title));
        EXPECT_EQ(refusal->focus, c.focus) << c.message;
        EXPECT_EQ(refusal->gridRow, c.gridRow) << c.message;
    }
    // No check of the documents of a new profile, nor of added rows without a path.
    PassengerProfile fresh = named(999, "A", "B");
    // Neither the empty number nor 0 is refused, as numbers are checked only for a stored profile.
    fresh.documents = {{1, "", "", "/x", false}, {2, "0", "", "/y", false}};
    EXPECT_FALSE(checkPassengerProfile(company(), fresh, false));
    PassengerProfile pathless = named(stored, "A", "B");
    // Number 3 is already taken and the second number is missing, yet both rows pass because they
    // have no path.
    pathless.documents = {{1, "3", "No path", "", false}, {2, "", "", "", false}};
    EXPECT_FALSE(checkPassengerProfile(company(), pathless, true));
}

TEST_F(PassengerProfilesTest, ASavedEditReplacesTheProfileAndADeleteRemovesIt) {
    PassengerProfile p = named(0, "Ada", "Lovelace");
    p.documents = {{1, QStringLiteral("1"), QStringLiteral("Passport"), QStringLiteral("/a")}};
    // The returned number is kept in the profile, since the edit and the delete below address the
    // record by it.
    p.ppid = save(p, false);
    // Read after the first save, so the comparison further down shows that an edit takes no new
    // number.
    const qint64 counter = toInteger(company().scalar(QStringLiteral("SELECT QTPNO FROM QEL0001")));
    p.fields.insert(QStringLiteral("LastName"), QStringLiteral("King"));
    // The first row keeps number 1 but gets a new description and path, and the second is new; the
    // table must end up with just these two.
    p.documents = {
        {1, QStringLiteral("1"), QStringLiteral("Passport renewed"), QStringLiteral("/b"), true},
        {2, QStringLiteral("2"), QStringLiteral("Visa"), QStringLiteral("/v")}};
    EXPECT_EQ(save(p, true), p.ppid);
    EXPECT_EQ(toInteger(company().scalar(QStringLiteral("SELECT QTPNO FROM QEL0001"))), counter);
    EXPECT_EQ(readPassengerProfile(company(), p.ppid)->field(QStringLiteral("LastName")),
              QStringLiteral("King"));
    EXPECT_EQ(documents(p.ppid), (QStringList{"1 Passport renewed /b", "2 Visa /v"}));

    deletePassengerProfile(company(), p.ppid);
    EXPECT_FALSE(readPassengerProfile(company(), p.ppid));
    // The documents must go with the profile, not only the profile row.
    EXPECT_TRUE(documents(p.ppid).isEmpty());
}

TEST_F(PassengerProfilesTest, AFailedSaveKeepsTheStoredProfile) {
    PassengerProfile p = named(0, "Ada", "Lovelace");
    p.documents = {{1, QStringLiteral("1"), QStringLiteral("Passport"), QStringLiteral("/a")}};
    p.ppid = save(p, false);
    // A description longer than its column is refused alike on both back ends.
    p.fields.insert(QStringLiteral("LastName"), QStringLiteral("King"));
    // The new last name is valid by itself and only the 300 characters fail. That Lovelace and the
    // old document are both still there afterwards shows that the save is undone as a whole.
    p.documents = {{1, QStringLiteral("1"), QString(300, u'x'), QStringLiteral("/bad"), true}};
    EXPECT_THROW(save(p, true), platform::UserError);
    EXPECT_EQ(readPassengerProfile(company(), p.ppid)->field(QStringLiteral("LastName")),
              QStringLiteral("Lovelace"));
    EXPECT_EQ(documents(p.ppid), QStringList{"1 Passport /a"});
}

TEST(PassengerDocuments, OnlyAnExistingFileThatIsNoProgramMayBeOpened) {
    QTemporaryDir dir;
    // Creates a small file and returns its path. With executable set, it adds the owner's execute
    // permission to those the file already has.
    const auto make = [&](const char *name, bool executable = false) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    };
    EXPECT_TRUE(isOpenableDocument(make("passport.pdf")));
    EXPECT_FALSE(isOpenableDocument(make("setup.exe")));
    // The ending is recognised in capitals too.
    EXPECT_FALSE(isOpenableDocument(make("run.SH")));
    // A harmless ending is not enough: the execute permission alone rules the file out.
    EXPECT_FALSE(isOpenableDocument(make("scan.jpg", true)));
    EXPECT_FALSE(isOpenableDocument(dir.filePath(QStringLiteral("missing.pdf"))));
    // A directory exists but is no file, so it is refused like the missing one and the empty path.
    EXPECT_FALSE(isOpenableDocument(dir.path()));
    EXPECT_FALSE(isOpenableDocument(QString()));
}

} // namespace
