/*
 * Checks how the travel parameters are loaded, checked and saved: the GDS user map in QGUS100, the
 * invoice report conditions in INVPRNCON and the keys in the File table. A save drops incomplete
 * rows without a word, refuses duplicate users and directories outside the report folder, and
 * writes the three parts together or not at all. The fixture builds a report folder on disk, and
 * its root is handed to the check, to the save and to the functions that turn a chosen path into
 * the stored text and back.
 */
#include "travel/reference/TravelParameters.h"
#include "ReferenceFixture.h"
#include "platform/Dialect.h"
#include "support/Rows.h"
#include "travel/reference/ReportDirectories.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvik;
using namespace tarvik::travel::reference;

namespace {

// A company with a report folder holding one template folder "Agency" (and one nested in it).
class TravelParametersTest : public test::ReferenceTest {
protected:
    // The base fixture goes first. A failed assertion in here keeps the test body from running on
    // half-made folders.
    void SetUp() override {
        ReferenceTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath(QStringLiteral("Reports/SQL"));
        // mkpath creates the missing parents too, so this one call makes the root, Agency and
        // Nested.
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Agency/Nested")));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Reports/SQL2"))));
    }
    // Ordered by GDS, so that a comparison with an expected map does not hang on the order in
    // which the rows were stored.
    std::vector<GdsUserRow> storedMap() {
        std::vector<GdsUserRow> map;
        for (const auto &r :
             company().rows("SELECT GDS, GDSUSER, QELUSER FROM QGUS100 ORDER BY GDS"))
            map.push_back({r.text("GDS"), r.text("GDSUSER"), r.text("QELUSER")});
        return map;
    }
    qint64 count(const char *table) { return test::rows::count(company(), table); }

    // Removes the folder from the disk when the fixture goes; root is only a path inside it and is
    // of no use afterwards.
    QTemporaryDir dir;
    QString root;
};

TEST_F(TravelParametersTest, ASaveKeepsTheCompleteRowsAndTheKeys) {
    TARVIK_REQUIRE_DATABASE();
    test::rows::addParty(company(), 7, "C7", "Acme Travel", 0, 2);
    TravelParameters p;
    // A map row is kept only when its three texts are all filled. Of these four just Sabre is, and
    // it comes back without the blanks around its texts.
    p.gdsUsers = {{"Galileo", "AB", ""},         // no back-office user: dropped
                  {" Sabre ", " XY ", " anna "}, // kept, trimmed
                  {"", "", ""},
                  {"Amadeus", "", "bob"}};
    // Here the directory decides: a row without one is dropped, whatever else it holds. A row
    // without a customer name is kept, but its code 7 is stored as 0.
    p.invoiceConditions = {{"", "", "", "\\Agency", 0},           // any branch, area, customer
                           {"B1", "A1", "Acme Travel", "", 7},    // no directory: dropped
                           {" B2 ", "A2", "Acme Travel", " ", 7}, // blank directory: dropped
                           {"B3", "", "", "\\Agency", 7},         // no customer name: code 0
                           {"B4", "", "Acme Travel", "", 7}};
    // The one row with every part filled; its customer name comes back on loading because party 7
    // was added above.
    p.invoiceConditions.push_back({"B5", "A5", "Acme Travel", "\\Agency", 7});
    // The apostrophe in the account name must survive the way into the table and back, as the
    // comparison of the keys shows.
    p.keys = {"91-2 345", true, false, true, 911, "Agent's Commission", false};

    saveTravelParameters(company(), p, root);

    EXPECT_EQ(storedMap(), (std::vector<GdsUserRow>{{"Sabre", "XY", "anna"}}));
    const TravelParameters back = loadTravelParameters(company(), false);
    EXPECT_EQ(back.invoiceConditions,
              (std::vector<InvoiceConditionRow>{{"", "", "", "\\Agency", 0},
                                                {"B3", "", "", "\\Agency", 0},
                                                {"B5", "A5", "Acme Travel", "\\Agency", 7}}));
    EXPECT_EQ(back.keys, p.keys);
    // Reads the three ticks straight from the table, without the loader: 1 * 100 + 0 * 10 + 1 =
    // 101, so the first and third are on and the middle one is off.
    EXPECT_EQ(platform::toInteger(company().scalar(
                  "SELECT ShowBAREA * 100 + ShowAGTCOMONINV * 10 + ShowPASSONINV FROM File")),
              101);
}

TEST_F(TravelParametersTest, NullKeysReadAsEmptyAndUnticked) {
    TARVIK_REQUIRE_DATABASE();
    // Sets the columns behind the keys to NULL; the loader must then give the same as a freshly
    // made TravelKeys.
    company().exec("UPDATE File SET IATANo = NULL, ShowBAREA = NULL, ShowAGTCOMONINV = NULL, "
                   "ShowPASSONINV = NULL, AGTCOMNACODE = NULL, AGTCOMNANAME = NULL, "
                   "EnableTOVU = NULL");
    EXPECT_EQ(loadTravelParameters(company(), false).keys, TravelKeys{});
}

TEST_F(TravelParametersTest, CustomerNamesComeFromTheCompanionTableWhenItIsOn) {
    TARVIK_REQUIRE_DATABASE();
    // The same party code has another name in each table, so the name that comes back tells which
    // table was read.
    test::rows::addParty(company(), 7, "C7", "Ledger Name", 0, 2);
    test::rows::addParty(company(), 7, "C7", "Companion Name", 0, 2, "CQEL0002");
    // Code 8 is in neither table. Its condition must stay in the list with an empty name instead
    // of vanishing for want of a party.
    company().exec("INSERT INTO INVPRNCON (BRID, BAID, PRTYCODE, InvoiceRPT) VALUES "
                   "('', '', 7, ''), ('', '', 8, '')");
    const auto names = [&](bool ext) {
        QStringList out;
        for (const auto &c : loadTravelParameters(company(), ext).invoiceConditions)
            out << c.customer;
        return out;
    };
    EXPECT_EQ(names(false), (QStringList{"Ledger Name", ""}));
    EXPECT_EQ(names(true), (QStringList{"Companion Name", ""}));
    EXPECT_TRUE(customerPickSql(true).contains("FROM CQEL0002"));
}

// Each refusal names its rows and leaves every table as it was.
TEST_F(TravelParametersTest, RefusalsWriteNothing) {
    TARVIK_REQUIRE_DATABASE();
    // Content that an accepted save would replace, so that a refusal which still wrote something
    // shows up.
    company().exec("INSERT INTO QGUS100 (GDS, GDSUSER, QELUSER) VALUES ('Sabre', 'OLD', 'ann')");
    company().exec("UPDATE File SET IATANo = 'KEEP'");
    // In the first case the rows 1 and 3 clash although their back-office users differ, while AB
    // under Sabre in row 2 does not: the GDS and its user count as a pair. The directories show
    // the rule for the stored text: a leading backslash and the name of an existing folder
    // directly under the root, so neither "Agency" nor "\Agency\Nested" will do.
    const struct {
        std::vector<GdsUserRow> map;
        QString directory;
        QString message;
    } cases[] = {
        {{{"Galileo", "AB", "ann"}, {"Sabre", "AB", "bob"}, {"Galileo", "AB", "cyd"}},
         "",
         "The GDS user AB of Galileo is entered twice (rows 1 and 3)."},
        {{},
         "/etc",
         "The invoice directory \"/etc\" of row 2 is not the report folder or a folder in it."},
        {{},
         "C:\\Reports",
         "The invoice directory \"C:\\Reports\" of row 2 is not the report folder or a folder in "
         "it."},
        {{},
         "\\..",
         "The invoice directory \"\\..\" of row 2 is not the report folder or a folder in it."},
        {{},
         "\\..\\SQL2",
         "The invoice directory \"\\..\\SQL2\" of row 2 is not the report folder or a folder in "
         "it."},
        {{},
         "\\Agency\\Nested",
         "The invoice directory \"\\Agency\\Nested\" of row 2 is not the report folder or a folder "
         "in it."},
        {{},
         "\\Missing",
         "The invoice directory \"\\Missing\" of row 2 is not the report folder or a folder in "
         "it."},
        {{},
         "Agency",
         "The invoice directory \"Agency\" of row 2 is not the report folder or a folder in it."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TravelParameters p;
        p.gdsUsers = c.map;
        // The first condition is valid in every case. That makes the faulty one row 2 in the
        // message, and shows that a good row is not stored when another is refused.
        p.invoiceConditions = {{"", "", "", "\\Agency", 0}, {"B1", "", "", c.directory, 0}};
        p.keys.iataNo = QStringLiteral("NEW");
        // The check works on the parameters and the folder alone; the save below must come to the
        // same refusal by itself, even if the caller has not checked first.
        const auto refusal = checkTravelParameters(p, root);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_THROW(saveTravelParameters(company(), p, root), core::RecordRefused);
        EXPECT_EQ(storedMap(), (std::vector<GdsUserRow>{{"Sabre", "OLD", "ann"}}));
        EXPECT_EQ(count("INVPRNCON"), 0);
        EXPECT_EQ(company().scalar("SELECT IATANo FROM File").toString(), "KEEP");
    }
}

TEST_F(TravelParametersTest, AFailedSaveRollsEverythingBack) {
    TARVIK_REQUIRE_DATABASE();
    company().exec("INSERT INTO QGUS100 (GDS, GDSUSER, QELUSER) VALUES ('Sabre', 'OLD', 'ann')");
    // Without the File table the keys have nowhere to go, so the save fails in the database and
    // not in the check of its input.
    platform::dialect::dropTable(company(), "File");
    TravelParameters p;
    p.gdsUsers = {{"Galileo", "AB", "bob"}};
    p.invoiceConditions = {{"", "", "", "", 0}};
    EXPECT_THROW(saveTravelParameters(company(), p, root), platform::UserError);
    EXPECT_EQ(storedMap(), (std::vector<GdsUserRow>{{"Sabre", "OLD", "ann"}}));
    EXPECT_EQ(count("INVPRNCON"), 0);
}

// Canonical paths decide, never a text prefix: "SQL2" beside the root is outside it.
TEST_F(TravelParametersTest, OnlyTheReportFolderAndItsOwnFoldersAreChosen) {
    const QString reports = dir.filePath(QStringLiteral("Reports"));
    // A link that lies inside the root but leads to the folder beside it; by its text alone it
    // would pass for a folder like Agency.
    ASSERT_TRUE(QFile::link(dir.filePath("Reports/SQL2"), root + QStringLiteral("/Elsewhere")));
    // An empty text is a valid answer and stands for the root itself; nullopt means that the
    // folder may not be chosen. "Agency/../Agency" is resolved before it is judged, so it gives
    // the same text as "Agency".
    const struct {
        QString chosen;
        std::optional<QString> text;
    } cases[] = {
        {root, QString()},
        {root + "/", QString()},
        {root + "/Agency", QStringLiteral("\\Agency")},
        {root + "/Agency/../Agency", QStringLiteral("\\Agency")},
        {root + "/Agency/Nested", std::nullopt},
        {reports + "/SQL2", std::nullopt},
        {reports, std::nullopt},
        {root + "/Elsewhere", std::nullopt}, // a link leading out of the folder
        {root + "/Missing", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        EXPECT_EQ(reportDirectoryText(root, c.chosen), c.text);
    }
    // The way back, from stored text to path, applies the same rule: a link out of the folder
    // gives no path even when its text is already stored.
    EXPECT_EQ(reportDirectoryPath(root, "\\Agency"), QDir(root).filePath("Agency"));
    EXPECT_FALSE(reportDirectoryPath(root, "\\Elsewhere"));
}

TEST_F(TravelParametersTest, TheCommissionAccountListOffersExpenseAndIncomeAccountsOnly) {
    TARVIK_REQUIRE_DATABASE();
    // The third value is the kind of account: 3 and 4 must be offered, 1 and 2 must not.
    test::rows::addAccount(company(), 901, 3, "901", "Commission Paid");
    test::rows::addAccount(company(), 902, 4, "902", "Commission Earned");
    test::rows::addAccount(company(), 903, 1, "903", "Cash Float");
    test::rows::addAccount(company(), 904, 2, "904", "Agents Payable");
    // The names are looked up one by one, so other accounts in the company do not disturb the
    // test.
    QStringList names;
    for (const auto &r : company().rows(agentCommissionAccountPickSql()))
        names << r.text("NANAME");
    EXPECT_TRUE(names.contains("Commission Paid"));
    EXPECT_TRUE(names.contains("Commission Earned"));
    EXPECT_FALSE(names.contains("Cash Float"));
    EXPECT_FALSE(names.contains("Agents Payable"));
}

} // namespace
