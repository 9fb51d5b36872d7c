/*
 * Checks the list of accounts under their groups, first as the rows readGroupedAccounts returns
 * and then as the FAccList window shows them. Both work on the same small ledger, built in SetUp
 * from opening rows and posted lines, with balances counted up to a report end date. The reader
 * takes that date from the year it is given, while the window test relies on the one in the
 * run-time state, so both have to be set.
 */
#include "LedgerFixture.h"
#include "accounts/masters/GroupedAccounts.h"
#include "accounts/masters/forms/FAccList.h"
#include "accounts/masters/forms/FNomRecord.h"

#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;
using core::rt;

namespace {

class AccountListTest : public test::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // A skip raised in the base SetUp ends only that function; without this return the
        // statements below would run without a database.
        if (IsSkipped())
            return;
        // Two groups of the test's own, and one left empty.
        company().exec("DELETE FROM QEL0011");
        // The accounts were removed just before, so none is left pointing at a deleted group.
        company().exec("DELETE FROM QEL0010");
        for (auto [code, name] :
             {std::pair{3, "Assets"}, std::pair{5, "Income"}, std::pair{4, "Empty Group"}})
            company().exec("INSERT INTO QEL0010 (ACGRPCODE, ACGRPUSRCODE, ACGRPNAME) VALUES "
                           "(?, ?, ?)",
                           {code, QString::number(code), name});
        // Sales goes in first but must be listed last. Petty Cash (10) before Float (11) shows
        // that accounts are not sorted by name.
        addAccount(21, 5, "21", "Sales");
        addAccount(10, 3, "10", "Petty Cash");
        addAccount(11, 3, "11", "Float");
        addNominalRow(10, year.start, "100", "0");
        addLine(10, 5, 1, QDate(2026, 5, 1), "0", "100"); // debit 100, credit 100: zero
        addNominalRow(21, year.start, "0", "5");
        // With the opening credit of 5 this gives 0 - 5 - 20 = -25.00; credits count as negative.
        addLine(21, 5, 2, QDate(2026, 5, 1), "0", "20");
        addLine(11, 5, 3, QDate(2026, 5, 1), "12.5", "0");
        addLine(11, 5, 4, QDate(2027, 3, 20), "1000", "0"); // after the report end
        rt().vdReportTo = QDate(2027, 3, 1);
    }
};

TEST_F(AccountListTest, GroupsComeWithTheirAccountsAndBalances) {
    TARVIK_REQUIRE_DATABASE();
    // The report end leaves out the 1000 posted on 20 March 2027, so Float shows 12.50 and not
    // 1012.50.
    year.reportTo = QDate(2027, 3, 1);
    const auto rows = readGroupedAccounts(company(), year);
    struct Expected {
        bool group;
        const char *name;
        qint64 code;
        const char *balance;
    };
    // Group rows carry code 0, a zero balance is written as blank, and the group without accounts
    // does not appear at all.
    const Expected expected[] = {{true, "Assets", 0, ""},
                                 {false, "Petty Cash", 10, ""},
                                 {false, "Float", 11, "12.50 "},
                                 {true, "Income", 0, ""},
                                 {false, "Sales", 21, "-25.00 "}};
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].group, expected[i].group) << i;
        EXPECT_EQ(rows[i].name, expected[i].name) << i;
        EXPECT_EQ(rows[i].code, expected[i].code) << i;
        if (!rows[i].group) {
            EXPECT_EQ(groupedBalanceText(rows[i].balance), expected[i].balance) << i;
        }
    }
}

TEST_F(AccountListTest, TheWindowListsBoldGroupsAndOpensAnAccount) {
    TARVIK_REQUIRE_DATABASE();
    auto *f = qobject_cast<forms::FAccList *>(core::FormRegistry::instance().form("FAccList"));
    QTableWidget *g = f->GridTrial;
    ASSERT_EQ(g->rowCount(), 5);
    EXPECT_EQ(g->item(0, 1)->text(), "Assets");
    EXPECT_TRUE(g->item(0, 1)->font().bold());
    EXPECT_EQ(g->item(2, 1)->text(), "        ...        Float");
    EXPECT_FALSE(g->item(2, 1)->font().bold());
    EXPECT_EQ(g->item(1, 3)->text(), "");
    EXPECT_EQ(g->item(4, 3)->text(), "-25.00 ");
    EXPECT_TRUE(g->isColumnHidden(4));

    f->openRow(0); // a group row opens nothing
    // loadedForm looks up a form without opening it, so the check does not create what it is
    // looking for.
    EXPECT_FALSE(core::FormRegistry::instance().loadedForm("FNomRecord"));
    f->openRow(4);
    auto *record =
        qobject_cast<forms::FNomRecord *>(core::FormRegistry::instance().loadedForm("FNomRecord"));
    ASSERT_NE(record, nullptr);
    // The window hands the account over through vnRecordCode, which the record form has to find
    // set.
    EXPECT_EQ(rt().vnRecordCode, 21);
    EXPECT_EQ(record->txtName->text(), "Sales");
}

} // namespace
