#include "PopupMenuStandIn.h"
#include "accounts/masters/AccountLists.h"
#include "accounts/masters/forms/FList.h"
#include "app/Subsystems.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/TextTableModel.h"
#include "platform/Dialect.h"
#include "platform/Messages.h"
#include "support/ui/CompanyFormFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

using namespace tarvik;
using namespace tarvik::accounts::masters;
using core::rt;

namespace {

class AccountExplorerTest : public test::CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        // Suppliers: 150 debit and 200 credit, even, and one without a year-end row.
        addParty(201, "S1", "Sky Air", 1, 3);
        addParty(202, "S2", "Even Tours", 1, 3);
        addParty(203, "S3", "No Balance Ltd", 1, 3);
        addPartyRow(201, year.end, "150", "200");
        addPartyRow(202, year.end, "100", "100");
        addPartyRow(203, year.start, "10", "0");
        // Customers: a member (state 0) and a lapsed one (state 2).
        addParty(101, "C1", "Alba", 0, 2);
        addParty(102, "C2", "Brio", 0, 2);
        company().exec("UPDATE QEL0002 SET PRTYMEMORNOT = 0 WHERE PRTYCODE = 101");
        company().exec("UPDATE QEL0002 SET PRTYMEMORNOT = 2 WHERE PRTYCODE = 102");
        addPartyRow(101, year.end, "75.5", "0");
        addPartyRow(102, year.end, "0", "0");
        // The companion program's customer.
        addParty(501, "X1", "Companion Customer", 0, 2, "CQEL0002");
        addPartyRow(501, year.end, "5", "0");
    }
    void TearDown() override {
        core::FormRegistry::instance().unloadForm("FList");
        CompanyFormTest::TearDown();
    }
    std::vector<QStringList> list(const QString &view, bool ext = false,
                                  const QString &condition = {}, const QVariantList &values = {}) {
        AccountListRequest r{view, year.end, year.yearId, ext, condition, values, {}};
        std::vector<QString> cells;
        std::vector<quint32> colours;
        readAccountList(company(), r, cells, colours);
        colours_ = colours;
        std::vector<QStringList> rows;
        for (size_t i = 0; i + AccountListColumns <= cells.size(); i += AccountListColumns)
            rows.push_back(QStringList(cells.begin() + qsizetype(i),
                                       cells.begin() + qsizetype(i + AccountListColumns)));
        return rows;
    }
    void store(const char *list, const char *field, const char *condition, const char *value) {
        company().exec("UPDATE Criteria SET cField = ?, cCondition = ?, cValue = ? WHERE "
                       "cmoduleId = ?",
                       {field, condition, value, list});
    }
    forms::FList *openList(const QString &kind) {
        main.setPanelText(4, kind);
        auto *f = qobject_cast<forms::FList *>(core::FormRegistry::instance().form("FList"));
        f->setHeading(kind);
        f->ShowListView();
        return f;
    }

    std::vector<quint32> colours_;
};

TEST_F(AccountExplorerTest, SupplierBalancesShowTheirSideAndAPartyWithoutAYearEndRowIsNotListed) {
    TARVIK_REQUIRE_DATABASE();
    const auto rows = list("Supplier");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{"S2", "Even Tours", "", "", "", "202", "0.00", " "}));
    EXPECT_EQ(rows[1],
              (QStringList{"S1", "Sky Air", "", "", "", "201", "-50.00", "50.00  [Cr.] "}));

    const auto customers = list("Customer");
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_EQ(customers[0][7], "75.50  [Dr.] ");
    EXPECT_EQ(colours_, (std::vector<quint32>{MemberColour, NonMemberColour}));
}

TEST_F(AccountExplorerTest, NominalAndBankViewsReadTheirTypeWithTheGroupName) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(40, 13, "400", "Air Sales");
    addAccount(41, 20, "820", "High Street Bank", "B");
    addAccount(42, 20, "810", "Post Office Bank", "B");
    for (qint64 code : {40, 41, 42})
        addNominalRow(code, year.end, "0", "12.5");
    addNominalRow(1, year.end, "30", "0"); // the delivered cash account, re-dated by creation

    const auto nominal = list("Nominal");
    ASSERT_EQ(nominal.size(), 2u);
    EXPECT_EQ(nominal[0],
              (QStringList{"1", "Cash", "Cash-in-Hand", "0", "0", "1", "30.00", "30.00  [Dr.] "}));
    EXPECT_EQ(nominal[1][1], "Air Sales");
    EXPECT_EQ(nominal[1][2], "Sales Accounts");
    const auto banks = list("Bank"); // by the code the user sees
    ASSERT_EQ(banks.size(), 2u);
    EXPECT_EQ(banks[0][0], "810");
    EXPECT_EQ(banks[1][7], "12.50  [Cr.] ");
    // A bare number stored for the code.
    EXPECT_EQ(list("Bank", false, "qel0011.NACCUSRCODE = ?", {"820"}).size(), 1u);
}

TEST_F(AccountExplorerTest, AgeingReceivableJoinsTheYearsSalesDocumentsOnTheirParty) {
    TARVIK_REQUIRE_DATABASE();
    const QString sales = platform::dialect::yearTable("QEL0008SA_", year.yearId);
    company().exec(
        QString("INSERT INTO %1 (TRANID, BNO, PRTYCODE) VALUES (9, 'INV9', 101)").arg(sales));
    company().exec("INSERT INTO QEL0024 (AGEDATE, AGEVRTYPE, AGEBNO, AGEAMT, TRANID, BNO) "
                   "VALUES (?, 3, 77, 40, 9, 'INV9')",
                   {QDate(2026, 6, 2)});
    const auto rows = list("Ageing Receivable");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mid(0, 7),
              (QStringList{"77", "02/Jun/2026", "3", "Alba", "INV9", "40.00", "101"}));
    EXPECT_TRUE(list("Ageing Payable").empty());
}

// The ageing lists are read in blocks as the window shows them: allocations of one kind (and
// one number) keep their places across blocks, and the count is the whole list's.
TEST_F(AccountExplorerTest, AgeingBlocksJoinToTheWholeListAndTheCountMatches) {
    TARVIK_REQUIRE_DATABASE();
    const QString sales = platform::dialect::yearTable("QEL0008SA_", year.yearId);
    company().exec(QString("INSERT INTO %1 (TRANID, BNO, PRTYCODE) VALUES (9, 'INV9', 101), "
                           "(10, 'INV10', 102)")
                       .arg(sales));
    company().exec("INSERT INTO QEL0024 (AGEDATE, AGEVRTYPE, AGEBNO, AGEAMT, TRANID, BNO) VALUES "
                   "('2026-06-02', 3, 77, 40, 9, 'INV9'), ('2026-06-01', 3, 77, 40, 9, 'INV9'), "
                   "('2026-06-01', 3, 77, 40, 10, 'INV10'), ('2026-06-03', 1, 78, 5, 10, 'INV10'), "
                   "('2026-06-03', 3, 76, 9, 10, 'INV10')");
    const auto whole = list("Ageing Receivable");
    ASSERT_EQ(whole.size(), 5u);
    EXPECT_EQ(whole[0][2], "1");
    AccountListRequest r{"Ageing Receivable", year.end, year.yearId, false, {}, {}, {}};
    EXPECT_EQ(countAccountList(company(), r), 5);
    for (int size : {1, 2, 3}) {
        std::vector<QStringList> blocks;
        bool more = true;
        for (r.skip = 0; more; r.skip += size) {
            r.limit = size;
            std::vector<QString> cells;
            std::vector<quint32> colours;
            more = readAccountList(company(), r, cells, colours);
            for (size_t i = 0; i + AccountListColumns <= cells.size(); i += AccountListColumns)
                blocks.push_back(QStringList(cells.begin() + qsizetype(i),
                                             cells.begin() + qsizetype(i + AccountListColumns)));
        }
        EXPECT_EQ(blocks, whole) << size;
    }
}

TEST_F(AccountExplorerTest, RefreshAlternatesTheCountAndTheCompanionSwitchReadsItsOwnTableAndRow) {
    TARVIK_REQUIRE_DATABASE();
    store("Supplier", "QEL0002.PRTYNAME", "Like", "'sky%'");
    store("Customer", "QEL0002.PRTYNAME", "Like", "'A%'");
    store("CustomerDOTNET", "CQEL0002.PRTYNAME", "Like", "'Comp%'");

    forms::FList *f = openList("Supplier");
    EXPECT_EQ(f->lbl1_3->text(), "(1 Records Found)");
    EXPECT_EQ(f->windowTitle(), "Exploring - Supplier . . .");
    EXPECT_EQ(rt().vsListHead, "Supplier");
    f->pct2->click();
    EXPECT_EQ(f->lbl1_3->text(), "(All Records)");
    EXPECT_EQ(f->controller().model().rowCount(), 2);
    f->pct2->click();
    EXPECT_EQ(f->lbl1_3->text(), "(1 Records Found)");
    EXPECT_TRUE(f->mFlag());

    rt().vbExtCustomer = true;
    f->setHeading("Customer");
    f->lblHead_Click();
    EXPECT_EQ(main.panelText(4), "Customer");
    ASSERT_EQ(f->controller().model().rowCount(), 1);
    EXPECT_EQ(f->controller().model().cell(0, 1), "Companion Customer");
    f->setHeading("Supplier");
    f->lblHead_Click();
    ASSERT_EQ(f->controller().model().rowCount(), 1);
    EXPECT_EQ(f->controller().model().cell(0, 1), "Sky Air");

    rt().vbExtCustomer = false;
    f->setHeading("Customer");
    f->lblHead_Click();
    ASSERT_EQ(f->controller().model().rowCount(), 1);
    EXPECT_EQ(f->controller().model().cell(0, 1), "Alba");

    // A view the window does not know lists nothing.
    f->setHeading("Folder");
    f->ShowListView();
    EXPECT_EQ(f->controller().model().rowCount(), 0);
    EXPECT_FALSE(f->ListV->isEnabled());
}

TEST_F(AccountExplorerTest, ASavedAccountIsAppendedHighlightedOnlyToItsOwnView) {
    TARVIK_REQUIRE_DATABASE();
    forms::FList *f = openList("Supplier");
    f->controller().headerClicked(1); // sorted: the new row still goes last
    addParty(204, "S4", "Aardvark Air", 1, 3);
    addPartyRow(204, year.end, "0", "9");

    QMetaObject::invokeMethod(f, "ActivateNewRecord", Q_ARG(QString, "Customer"),
                              Q_ARG(double, 204));
    EXPECT_EQ(f->controller().model().rowCount(), 2);
    QMetaObject::invokeMethod(f, "ActivateNewRecord", Q_ARG(QString, "Supplier"),
                              Q_ARG(double, 204));
    const auto &m = f->controller().model();
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.cell(2, 1), "Aardvark Air");
    EXPECT_EQ(m.cell(2, 7), "9.00  [Cr.] ");
    EXPECT_EQ(m.rowColour(2), QColor(255, 150, 151));

    // A filtered list whose filter leaves the new account out gets no row.
    store("Supplier", "QEL0002.PRTYNAME", "Like", "'Sky%'");
    f->ShowListView();
    ASSERT_EQ(m.rowCount(), 1);
    QMetaObject::invokeMethod(f, "ActivateNewRecord", Q_ARG(QString, "Supplier"),
                              Q_ARG(double, 204));
    EXPECT_EQ(m.rowCount(), 1);
}

// A long list reads as it shows: its first block with the whole count, then the rest as the
// view scrolls, every party once in name-then-code order with its colour, however the names tie
// at a block's edge. A party added between two reads arrives; a saved one is listed once, last.
TEST_F(AccountExplorerTest, ALongListReadsInBlocksAndListsEveryPartyOnce) {
    TARVIK_REQUIRE_DATABASE();
    // 700 customers, three to a name, so ties straddle the blocks' edges; membership by code.
    company().exec("INSERT INTO QEL0002 (PRTYCODE, PRTYUSRCODE, PRTYNAME, PRTYCUSTORSUPP, NACCODE, "
                   "PRTYMEMORNOT) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                   "WHERE i < 700) SELECT 1700 - i, 'L' || i, 'Party ' || (1000 + i / 3), 0, 2, "
                   "i % 3 FROM n");
    company().exec("INSERT INTO QEL0022 (BDATE, PRTYCODE, FLAG1, FLAG2, DRAMT, CRAMT) SELECT ?, "
                   "PRTYCODE, 1, 0, PRTYCODE, 0 FROM QEL0002 WHERE PRTYCODE >= 1000",
                   {year.end});
    forms::FList *f = openList("Customer");
    core::TextTableModel &m = f->controller().model();
    EXPECT_EQ(f->lbl1_3->text(), "(702 Records Found)"); // with Alba and Brio
    EXPECT_EQ(m.rowCount(), core::TextTableModel::FirstBlock);
    ASSERT_TRUE(m.canFetchMore());

    addParty(999, "L0", "Aaron", 0, 2);
    addPartyRow(999, year.end, "0", "0");
    m.fetchMore();
    EXPECT_EQ(m.cell(0, 1), "Aaron");
    m.fetchThrough(-1);
    EXPECT_FALSE(m.canFetchMore());
    ASSERT_EQ(m.rowCount(), 703);
    QSet<QString> codes;
    for (int r = 0; r < m.rowCount(); ++r) {
        const qint64 code = m.cell(r, 5).toLongLong();
        codes.insert(m.cell(r, 5));
        if (r > 0) {
            const QString before = m.cell(r - 1, 1);
            EXPECT_TRUE(before < m.cell(r, 1) ||
                        (before == m.cell(r, 1) && m.cell(r - 1, 5).toLongLong() < code))
                << r;
        }
        if (code < 1000)
            continue;
        const int state = int((1700 - code) % 3);
        EXPECT_EQ(m.rowColour(r), state == 0   ? QColor(0, 0, 255)
                                  : state == 2 ? QColor(255, 0, 0)
                                               : QColor())
            << r;
        EXPECT_EQ(m.cell(r, 7), QString("%1.00  [Dr.] ").arg(code)) << r;
    }
    EXPECT_EQ(codes.size(), 703);

    // A save while the list still reads: the list is read to its end and the saved party
    // stands once, highlighted, at the end.
    f->ShowListView();
    addParty(2000, "L2000", "Party 1100", 0, 2);
    addPartyRow(2000, year.end, "0", "0");
    QMetaObject::invokeMethod(f, "ActivateNewRecord", Q_ARG(QString, "Customer"),
                              Q_ARG(double, 2000));
    ASSERT_EQ(m.rowCount(), 704);
    EXPECT_EQ(m.cell(703, 5), "2000");
    EXPECT_EQ(m.rowColour(703), QColor(255, 150, 151));
    EXPECT_EQ(f->lbl1_3->text(), "(704 Records Found)");
    int listed = 0;
    for (int r = 0; r < m.rowCount(); ++r)
        listed += m.cell(r, 5) == "2000" ? 1 : 0;
    EXPECT_EQ(listed, 1);

    // A heading click sorts the whole list, read or not.
    f->ShowListView();
    f->controller().headerClicked(0);
    EXPECT_EQ(m.rowCount(), 704);
}

// The first block walks the name index in its order: no sort of every party before it.
TEST_F(AccountExplorerTest, APartyListsBlockWalksTheNameIndex) {
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    AccountListRequest r{"Customer", year.end, year.yearId, false, {}, {}, {}};
    r.limit = core::TextTableModel::FirstBlock;
    const AccountListStatement s = accountListStatement(r);
    QStringList plan;
    for (const platform::Row &row : company().rows("EXPLAIN QUERY PLAN " + s.sql, s.params))
        plan << row.text("detail");
    EXPECT_TRUE(plan.join('\n').contains("USING INDEX QEL0002_PRTYNAME"))
        << plan.join('\n').toStdString();
    for (const QString &step : plan)
        EXPECT_FALSE(step == "USE TEMP B-TREE FOR ORDER BY") << step.toStdString();
}

// The count agrees with the rows read: the kind, the year-end row (S3 has only the year's start),
// the filter and the companion's customer table all count as they list.
TEST_F(AccountExplorerTest, APartyCountAgreesWithTheRowsItsViewReads) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *view;
        bool ext;
        const char *condition;
        QVariantList values;
        int rows;
    };
    const Case cases[] = {{"Customer", false, "", {}, 2},
                          {"Supplier", false, "", {}, 2},
                          {"Supplier", false, "QEL0002.PRTYNAME LIKE ?", {"%Air%"}, 1},
                          {"Supplier", false, "QEL0002.PRTYNAME LIKE ?", {"No%"}, 0},
                          {"Customer", true, "", {}, 1}};
    for (const Case &c : cases) {
        AccountListRequest r{c.view, year.end, year.yearId, c.ext, c.condition, c.values, {}};
        EXPECT_EQ(list(c.view, c.ext, c.condition, c.values).size(), size_t(c.rows))
            << c.view << " " << c.condition;
        EXPECT_EQ(countAccountList(company(), r), c.rows) << c.view << " " << c.condition;
    }
}

// The count reads the parties in their stored order, each year-end row from its key: no walk of
// the name index fetching every party's row out of order.
TEST_F(AccountExplorerTest, APartyCountReadsThePartiesInTheirStoredOrder) {
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    for (const char *view : {"Customer", "Supplier"}) {
        const AccountListStatement s =
            accountCountStatement(company(), {view, year.end, year.yearId, false, {}, {}, {}});
        QStringList plan;
        for (const platform::Row &row : company().rows("EXPLAIN QUERY PLAN " + s.sql, s.params))
            plan << row.text("detail");
        const QString steps = plan.join('\n');
        ASSERT_EQ(plan.size(), 2) << view << ": " << steps.toStdString();
        EXPECT_EQ(plan[0], "SCAN QEL0002") << view;
        EXPECT_TRUE(plan[1].startsWith("SEARCH QEL0022 USING COVERING INDEX"))
            << view << ": " << steps.toStdString();
    }
}

TEST_F(AccountExplorerTest, HeadingClicksSortAsTextDescendingFirstWithOneToggle) {
    TARVIK_REQUIRE_DATABASE();
    forms::FList *f = openList("Supplier");
    addParty(204, "S10", "Aardvark Air", 1, 3);
    addPartyRow(204, year.end, "0", "0");
    f->ShowListView();
    auto codes = [f] {
        QStringList out;
        for (int r = 0; r < f->controller().model().rowCount(); ++r)
            out << f->controller().model().cell(r, 0);
        return out;
    };
    EXPECT_EQ(f->controller().headerClicked(0), Qt::DescendingOrder);
    EXPECT_EQ(codes(), (QStringList{"S2", "S10", "S1"})); // as text
    EXPECT_EQ(f->controller().headerClicked(1), Qt::AscendingOrder);
    EXPECT_EQ(codes(), (QStringList{"S10", "S2", "S1"}));
    EXPECT_EQ(f->controller().headerClicked(1), Qt::DescendingOrder);

    // Selecting a row sets the record code and the side labels.
    f->selectRow(2);
    EXPECT_EQ(rt().vnRecordCode, 204);
    EXPECT_EQ(f->lblV[0]->text(), "S10 [Aardvark Air ]");
    EXPECT_EQ(f->lblV[1]->text(), "");
    f->selectRow(0);
    EXPECT_EQ(f->lblV[2]->text(), "50.00  [Cr.]      ");
}

TEST_F(AccountExplorerTest, ARightClickAsksThePopupMenuFormForTheKindsMenu) {
    TARVIK_REQUIRE_DATABASE();
    // The factory outlives the test (later tests of the process open the menu form too): it
    // keeps what it made in a place of its own, never in this test's stack.
    auto made = std::make_shared<PopupMenuStandIn *>(nullptr);
    core::FormRegistry::instance().registerForm("frmSubMenu", [made] {
        *made = new PopupMenuStandIn;
        return *made;
    });
    forms::FList *f = openList("Supplier");
    emit f->ListV->customContextMenuRequested({});
    PopupMenuStandIn *menus = *made;
    ASSERT_NE(menus, nullptr);
    main.setPanelText(4, "Bank");
    emit f->ListV->customContextMenuRequested({});
    main.setPanelText(4, "Folder"); // no menu for another kind
    emit f->ListV->customContextMenuRequested({});
    EXPECT_EQ(menus->shown, (QStringList{"supp", "bank"}));
    core::FormRegistry::instance().unloadForm("frmSubMenu");
}

} // namespace
