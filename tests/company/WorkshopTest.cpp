/*
 * Exercises the workshop jobs: importing parties and city addresses from a sheet, resetting the
 * summary rows, copying customers to the companion tables, renumbering hotel lines and listing the
 * tables of a backup. The form tests fill in txtUpload or click a button, let the scripted
 * responder catch the messages, and then read the database and the grid. Where a spoiled sheet or
 * a second run is needed, the function behind the button is called directly. The backup tests also
 * depend on an environment variable that their fixture changes and puts back.
 */
#include "company/Workshop.h"
#include "company/CompanyBackup.h"
#include "company/forms/FWorkshop.h"
#include "core/posting/NumberSeries.h"
#include "core/session/CompanyContext.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/SheetReader.h"
#include "support/TestPaths.h"
#include "support/ui/CompanyFormFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvik;
using core::rt;
using platform::Answer;

namespace {

// The macro is a string literal, so the slash is joined to it at compile time; the result names a
// file in the test data folder.
QString sample(const char *name) {
    return test::sourcePath(QStringLiteral(TARVIK_COMPANY_TEST_DATA "/")) + QLatin1String(name);
}

TEST(SheetReader, ReadsSheet1WithItsColumnNamesAndStopsAtEnd) {
    platform::Workbook book;
    book.open(sample("parties.xls"));
    // Sheet names are matched without regard to case: the fixture below opens the same workbook's
    // sheet as Sheet1.
    const platform::Sheet sheet = book.sheet("sheet1");
    EXPECT_EQ(sheet.columns.first(), "PRTYUSRCODE");
    EXPECT_EQ(sheet.rows.size(), 4u);
    EXPECT_EQ(sheet.rowsBeforeEnd(), 2); // the third row says " End "
    EXPECT_EQ(sheet.value(0, "prtyname").toString(), "O'Brien Travel");
    EXPECT_EQ(sheet.value(0, "NACCODE").toDouble(), 2);
    EXPECT_EQ(sheet.value(0, "LUPDATE").toDate(), QDate(2026, 5, 4));
    EXPECT_TRUE(sheet.value(1, "PRTYADD1").isNull());
    // A null value stands for an empty cell and for an unknown column alike; a caller that must
    // tell them apart has to ask for the column.
    EXPECT_TRUE(sheet.value(0, "NOSUCHCOLUMN").isNull());

    // Gives the message of a refusal, or an empty text if the step went through. Other exceptions
    // are not caught and fail the test.
    const auto refused = [](const std::function<void()> &step) {
        try {
            step();
        } catch (const platform::UserError &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_TRUE(refused([&] { book.sheet("Sheet9"); }).contains("no worksheet \"Sheet9\""));
    platform::Workbook none;
    EXPECT_TRUE(refused([&] { none.open(sample("missing.xls")); }).contains("missing.xls"));
    // A failed open leaves the workbook closed, and asking a closed one for a sheet is refused as
    // well.
    EXPECT_FALSE(none.isOpen());
    EXPECT_FALSE(refused([&] { none.sheet("Sheet1"); }).isEmpty());
}

TEST(OpenExcelConnection, OpensAWorkbookAndRefusesWhatIsNotOne) {
    platform::ScriptedResponder messages;
    EXPECT_TRUE(core::OpenExcelConnection(sample("cities.xls")));
    EXPECT_TRUE(rt().voConExcel.isOpen());
    EXPECT_TRUE(messages.texts().isEmpty());
    // A folder is no workbook. The attempt also gives up the connection that was open from the
    // call before, in the shared rt() state, and shows one message.
    EXPECT_FALSE(
        core::OpenExcelConnection(test::sourcePath(QStringLiteral(TARVIK_COMPANY_TEST_DATA))));
    EXPECT_FALSE(rt().voConExcel.isOpen());
    EXPECT_EQ(messages.texts().size(), 1);
}

// Year 2026 open, with one account, one party and one product already in the company.
class WorkshopTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        // The numbers the next party will take: two imports move them to 502 and 72.
        company().exec("UPDATE QEL0001 SET PRTYCODENO = 500, AUTOCUST = 70");
        addAccount(40, 30, "SALES", "Sales");
        addParty(9, "OLD", "Old party", 0, 2);
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT) VALUES "
                       "(5, 'P5', 'Guide', 'PCS')");
        form = std::make_unique<company::forms::FWorkshop>();
    }
    // The sheet is returned by value and stays usable after its workbook has gone out of scope.
    platform::Sheet sheet(const char *name) {
        platform::Workbook book;
        book.open(sample(name));
        return book.sheet("Sheet1");
    }
    qint64 next(const char *series) {
        return core::PeekNextNumber(company(), year, QString::fromLatin1(series));
    }

    std::unique_ptr<company::forms::FWorkshop> form;
};

TEST_F(WorkshopTest, ImportStopsAtEndWithTwoNewCodesAndTwoZeroRowsEach) {
    form->txtUpload->setText(sample("parties.xls"));
    form->cmdPreview->click();
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('\n').toStdString();
    EXPECT_EQ(count("QEL0002", "PRTYCODE IN (500, 501)"), 2);
    EXPECT_EQ(count("QEL0002"), 3);
    EXPECT_EQ(next("PRTYCODENO"), 502);
    EXPECT_EQ(next("AUTOCUST"), 72);
    // The import also opens the party's balances: one zero row at each end of the year.
    for (qint64 code : {500, 501})
        EXPECT_EQ(count("QEL0022", "PRTYCODE = ? AND DRAMT = 0 AND CRAMT = 0 AND BDATE IN (?, ?)",
                        {code, year.start, year.end}),
                  2);
    const auto p = company().row("SELECT * FROM QEL0002 WHERE PRTYCODE = 500");
    EXPECT_EQ(p->text("PRTYUSRCODE"), "C100");
    EXPECT_EQ(p->text("PRTYNAME"), "O'Brien Travel");
    EXPECT_EQ(p->text("PRTYADD3"), "  Cork "); // taken as it is
    EXPECT_EQ(p->integer("PRTYAREACODE"), 12);
    EXPECT_EQ(p->integer("NACCODE"), 2);
    EXPECT_EQ(p->integer("PRTYMEMORNOT"), 1);
    EXPECT_EQ(p->date("LUPDATE"), QDate(2026, 5, 4));
    EXPECT_EQ(form->GrdExcel->item(2, 0)->text(), "Harbour Air");
    EXPECT_EQ(form->cmdPreview->text(), "Preview");
    EXPECT_TRUE(form->cmdPreview->isEnabled());
    EXPECT_FALSE(rt().voConExcel.isOpen());
}

TEST_F(WorkshopTest, ARowWithoutItsAccountIsRefusedBeforeAnythingIsWritten) {
    platform::Sheet s = sheet("parties.xls");
    // Takes the account from the second data row; index 1 is named Row 2 in the message. The first
    // row stays good.
    s.rows[1][size_t(s.column("NACCODE"))] = QVariant();
    try {
        company::importParties(company(), year, s);
        FAIL() << "a party without its account was imported";
    } catch (const platform::UserError &e) {
        EXPECT_TRUE(e.message().contains("Row 2")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("NACCODE"));
    }
    // The good first row was not written either and no number was used up, so the rows are checked
    // before the first insert.
    EXPECT_EQ(count("QEL0002"), 1);
    EXPECT_EQ(next("PRTYCODENO"), 500);
}

TEST_F(WorkshopTest, SummaryResetTwiceLeavesTwoZeroRowsPerAccountPartyAndProduct) {
    // One-sided rows with figures in them: the reset has to clear the amounts and also supply the
    // missing end of the year.
    addNominalRow(40, year.start, "5", "0");
    addPartyRow(9, year.end, "3", "0");
    form->Command6->click();
    form->Command6->click();
    EXPECT_EQ(responder.texts(), (QStringList{"Completed", "Completed"}));
    for (const auto &[table, key, master] :
         {std::tuple{"QEL0014", "NACCODE", "QEL0011"}, std::tuple{"QEL0022", "PRTYCODE", "QEL0002"},
          std::tuple{"QEL0015", "PMCODE", "QEL0004"}}) {
        SCOPED_TRACE(table);
        const QVariantList dates{year.start, year.end};
        EXPECT_EQ(count(table, QStringLiteral("BDATE IN (?, ?)"), dates), 2 * count(master));
        // Looks for a code with more or fewer than two rows, which the total above could hide:
        // three for one and one for another still add up to four.
        EXPECT_EQ(company()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM %2 WHERE BDATE "
                                             "IN (?, ?) GROUP BY %1 HAVING COUNT(*) <> 2) odd")
                                  .arg(QLatin1String(key), QLatin1String(table)),
                              dates)
                      .toLongLong(),
                  0);
    }
    EXPECT_EQ(count("QEL0014", "NACCODE = 40 AND DRAMT = 0"), 2);
    EXPECT_EQ(count("QEL0022", "PRTYCODE = 9 AND DRAMT = 0 AND FLAG1 = 1"), 2);
    EXPECT_EQ(form->Command6->text(), "ReCreate Summary tables");
}

TEST_F(WorkshopTest, CompanionCopyAddsOnlyWhatIsMissingAndNoGuessablePassword) {
    company().exec("UPDATE QEL0002 SET ActiveAddrType = 'Postal Address', PRTYADD1P = 'PO 7' "
                   "WHERE PRTYCODE = 9");
    // A supplier, which the copy must pass over; SCUT100 ends with the one customer.
    addParty(10, "SUP", "Supplier", 1, 3);
    responder.setDefault(Answer::Yes);
    form->Command9->click();
    EXPECT_EQ(responder.texts(), (QStringList{"Update SCUT100,SCUT101,SCUT102...?",
                                              "Tables Updated Successfully....!"}));
    EXPECT_EQ(count("SCUT100"), 1);
    EXPECT_EQ(count("SCUT101", "CUSTCO = 9"), 2);
    EXPECT_EQ(count("SCUT101", "CUSTCO = 9 AND TYPE = 'P' AND ADD1 = 'PO 7'"), 1);
    const auto c = company().row("SELECT * FROM SCUT100 WHERE CUSTCO = 9");
    EXPECT_EQ(c->text("LOGINID"), "OLD");
    EXPECT_EQ(c->text("LOGINPWD"), "");
    EXPECT_EQ(c->text("GRPID"), "WH");

    const company::CompanionCopy again = company::copyCustomersToCompanion(company());
    EXPECT_EQ(again.customers + again.invoiceAddresses + again.postalAddresses, 0);
    EXPECT_EQ(count("SCUT101"), 2);
}

TEST_F(WorkshopTest, CityAddressesComeFromTheSheetUpToEnd) {
    company().exec("INSERT INTO CityCodes (CITYCODE, CITYID, CITYNAME) VALUES (12, 'LON', "
                   "'London'), (7, 'PAR', 'Paris'), (99, 'ROM', 'Rome')");
    form->txtUpload->setText(sample("cities.xls"));
    form->Command4->click();
    EXPECT_TRUE(responder.texts().isEmpty());
    // The ampersand and the quotes in the address must reach the database unchanged.
    EXPECT_EQ(company().scalar("SELECT URL FROM CityCodes WHERE CITYCODE = 12").toString(),
              "https://guide.example/london?a=1&b='x'");
    EXPECT_EQ(count("CityCodes", "URL IS NOT NULL"), 2);
    EXPECT_EQ(form->GrdExcel->item(2, 2)->text(), "https://guide.example/paris");
}

TEST_F(WorkshopTest, HotelLinesAreNumberedWithinEachFolder) {
    // Folder 5 has numbers 7, 2 and none at all, folder 6 has 9 and 1; numbering starts at 1 in
    // each, giving 1 to 3 and 1 to 2.
    company().exec("INSERT INTO HotelDetails (FOLDERNO, SLNO) VALUES ('6', 9), ('5', 7), ('5', 2), "
                   "('6', 1), ('5', NULL)");
    form->Command3->click();
    EXPECT_EQ(responder.texts(), QStringList{"Completed"});
    QStringList numbered;
    for (const auto &r : company().rows("SELECT FOLDERNO, SLNO FROM HotelDetails ORDER BY "
                                        "FOLDERNO, SLNO"))
        numbered << r.text("FOLDERNO") + ":" + r.text("SLNO");
    EXPECT_EQ(numbered, (QStringList{"5:1", "5:2", "5:3", "6:1", "6:2"}));
}

// Restore lists what the backup named in Morvane.ini holds, from a program folder of its own.
class WorkshopRestoreTest : public WorkshopTest {
protected:
    void SetUp() override {
        // The form is already built when the variable changes, so the settings have to be read at
        // the click and not in its constructor.
        WorkshopTest::SetUp();
        previousHome_ = qgetenv("MORVANE_HOME");
        qputenv("MORVANE_HOME", home_.path().toUtf8());
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the earlier value goes back before
        // later tests run.
        qputenv("MORVANE_HOME", previousHome_);
        WorkshopTest::TearDown();
    }
    void setBackupFile(const QString &path) {
        platform::WriteIni(platform::settingsFile(), "Workshop", "BackupFile", path);
    }
    QStringList listed() const {
        QStringList names;
        for (int r = 0; r < form->GrdExcel->rowCount(); ++r)
            if (const QTableWidgetItem *item = form->GrdExcel->item(r, 0))
                names << item->text();
        return names;
    }

    QTemporaryDir home_;
    QByteArray previousHome_;
};

TEST_F(WorkshopRestoreTest, ListsTheTablesOfTheBackupInTheGridAndCountsThem) {
    TARVIK_REQUIRE_DATABASE();
    company::writeCompanyBackup(company(), home_.filePath("company.backup"));
    // A table made after the backup is not in it.
    company().exec("CREATE TABLE AfterBackup (ID INTEGER)");
    setBackupFile("company.backup"); // beside the program
    form->Command7->click();
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join('\n').toStdString();

    QStringList expected = platform::dialect::listTables(company());
    // Compared without case because PostgreSQL folds an unquoted table name to lower case.
    expected.removeIf(
        [](const QString &t) { return t.compare("AfterBackup", Qt::CaseInsensitive) == 0; });
    QStringList names = listed();
    EXPECT_EQ(form->GrdExcel->item(0, 0), nullptr); // the list starts at row 1
    // Checked before the sort below, while names still has the order of the grid.
    EXPECT_EQ(form->GrdExcel->item(1, 0)->text(), names.first());
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(names.contains("QEL0002", Qt::CaseInsensitive));
    EXPECT_EQ(form->Command7->text(), QString::number(expected.size()));
    EXPECT_FALSE(form->Command6->isEnabled());
    EXPECT_TRUE(form->Command7->isEnabled());
}

TEST_F(WorkshopRestoreTest, AMissingUnsetOrForeignBackupSaysSoAndLeavesTheGridEmpty) {
    TARVIK_REQUIRE_DATABASE();
    QFile foreign(home_.filePath("notes.txt"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a backup of anything\n");
    foreign.close();
    const struct {
        const char *setting;
        const char *message;
    } cases[] = {
        {"", "No backup file is set"}, {"missing.backup", "does not exist"}, {"notes.txt", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        // Planted in the grid for each round so that a failed listing is seen to clear what was
        // there.
        form->GrdExcel->setItem(3, 0, new QTableWidgetItem("left over"));
        responder.clear();
        setBackupFile(QString::fromLatin1(c.setting));
        form->Command7->click();
        ASSERT_EQ(responder.texts().size(), 1);
        EXPECT_TRUE(responder.lastText().contains(QString::fromLatin1(c.message)))
            << responder.lastText().toStdString();
        EXPECT_TRUE(listed().isEmpty());
        EXPECT_EQ(form->Command7->text(), "Restore");
    }
}

// Only entries of the kind TABLE count. TABLE DATA names qel0002 a second time, and the sequence
// and the constraint carry names built on it too; none of these may reach the list.
TEST(DumpList, NamesTheTablesOfATableOfContentsAndNothingElse) {
    const QString list =
        QStringLiteral(";\n; Archive created at 2026-12-14 10:00:00 UTC\n;     dbname: tarvik\n;\n"
                       "; Selected TOC Entries:\n;\n"
                       "6; 2615 16385 SCHEMA - c001 postgres\n"
                       "215; 1259 16390 TABLE c001 qel0002 postgres\n"
                       "216; 1259 16398 TABLE c001 qel0013_2026 postgres\n"
                       "217; 1259 16399 SEQUENCE c001 qel0002_id_seq postgres\n"
                       "3301; 0 16390 TABLE DATA c001 qel0002 postgres\n"
                       "3302; 2606 16401 CONSTRAINT c001 qel0002 qel0002_pkey postgres\n");
    EXPECT_EQ(company::tablesInDumpList(list), (QStringList{"qel0002", "qel0013_2026"}));
}

} // namespace
