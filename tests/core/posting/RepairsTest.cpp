/*
 * Checks two data repairs by seeding rows and reading them back. One fills AVRTYPE and AYEARID of
 * TACP items from the item they are against; the other lists folders of a status that have an
 * invoice and closes them. The fixture's helpers write and read TACP, while the folder test passes
 * the list from invoicedFolders straight to closeFolders.
 */
#include "core/posting/FolderStatus.h"
#include "core/posting/TacpRepair.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;

namespace {

class RepairsTest : public test::DatabaseTest {
protected:
    void payable(qint64 vrno, int vrtype, qint64 against, const QString &year) {
        company().exec("INSERT INTO TACP (VRDATE, VRNO, VRTYPE, PRTYCODE, AGAINST, YEARID) "
                       "VALUES (?, ?, ?, 3001, ?, ?)",
                       {QDate(2005, 6, 1), vrno, vrtype, against, year});
    }
    // A null column is shown as "-", so a row the repair never reached ("-/-") can be told from
    // one it set to zero ("0/2005"). The row must exist, since the first result is read without a
    // check.
    QString against(qint64 vrno, const QString &year) {
        const auto rows = company().rows(
            "SELECT AVRTYPE, AYEARID FROM TACP WHERE VRNO = ? AND YEARID = ?", {vrno, year});
        const auto &r = rows.at(0);
        auto text = [&](const char *column) {
            const QVariant v = r.value(column);
            return v.isNull() ? QStringLiteral("-") : v.toString();
        };
        return text("AVRTYPE") + "/" + text("AYEARID");
    }
};

TEST_F(RepairsTest, TacpItemsTakeTheTypeAndYearOfTheItemTheyAreAgainst) {
    payable(10, 7, 10, "2005"); // an invoice, against itself
    payable(11, 8, 10, "2005"); // a payment against it
    payable(12, 9, 0, "2005");  // against nothing
    // Shares number 11 with a 2005 row, so the year list alone keeps it out of the repair.
    payable(11, 8, 10, "2007"); // a year the repair does not touch
    QStringList progress;
    repairTacp(company(), {"2005"}, [&](const QString &text) { progress << text; });
    EXPECT_EQ(against(10, "2005"), "7/2005");
    // Payment 11 has type 8 itself; the 7 comes from invoice 10, which it is against.
    EXPECT_EQ(against(11, "2005"), "7/2005");
    EXPECT_EQ(against(12, "2005"), "0/2005");
    EXPECT_EQ(against(11, "2007"), "-/-");
    EXPECT_EQ(progress, (QStringList{"Updating 2005 Master...", "Updating 2005 Master Completed",
                                     "Updating 2005 trans 1"}));
}

TEST_F(RepairsTest, OnlyInvoicedFoldersOfTheStatusAreClosed) {
    // The minimal folder table carries the status column the explorer lists too.
    for (const auto &[folder, status] :
         {std::pair{"F1", 0}, std::pair{"F2", 0}, std::pair{"F3", 1}, std::pair{"F4", 0}})
        company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS) VALUES (?, ?)",
                       {folder, status});
    for (const char *folder : {"F1", "F3", "F1"}) // F1 has two invoices, F2 and F4 none
        company().exec("INSERT INTO Invoice (FOLDERNO) VALUES (?)", {folder});

    QVariantList open = invoicedFolders(company(), 0);
    QStringList numbers;
    for (const QVariant &v : open)
        numbers << v.toString();
    EXPECT_EQ(numbers, (QStringList{"F1", "F1"})); // one row per invoice, as the join gives them
    // The list names F1 twice, and closing it must cope with that.
    closeFolders(company(), open);
    EXPECT_EQ(company().scalar("SELECT STATUS FROM FolderMaster WHERE FOLDERNO = 'F1'").toInt(), 2);
    EXPECT_EQ(company().scalar("SELECT STATUS FROM FolderMaster WHERE FOLDERNO = 'F2'").toInt(), 0);
    EXPECT_EQ(company().scalar("SELECT STATUS FROM FolderMaster WHERE FOLDERNO = 'F3'").toInt(), 1);
    EXPECT_EQ(invoicedFolders(company(), 1).size(), 1);
}

} // namespace
