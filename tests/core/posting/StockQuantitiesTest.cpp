/*
 * Checks that stock figures kept by adding moves agree with figures counted from the document
 * lines. The fixture seeds one product with two units, and its helpers insert lines, transfers and
 * stock rows. Units are first converted to the base unit; the in and out totals are then either
 * recounted from the year's tables or added to the running row of QEL0015. The later tests drive
 * the same moves through StockMoves and a PostingSession, and compare the row with a recount or
 * with worked totals.
 */
#include "core/posting/StockQuantities.h"
#include "core/posting/PostingSession.h"
#include "support/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;
using platform::Quantity;

namespace {
Quantity q(const char *text) {
    return Quantity::parse(QString::fromLatin1(text));
}
} // namespace

// Product 1 counts in PCS; a BOX holds 12 PCS. Opening: 10 PCS and 2 BOX = 34 PCS.
class StockQuantitiesTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the inserts would still run.
        if (IsSkipped())
            return;
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT) VALUES "
                       "(1, 'P1', 'Guide book', 'PCS')");
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL) VALUES "
                       "(1, 'PCS', 1, 10)");
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL) VALUES "
                       "(1, 'BOX', 12, 2)");
    }
    // The table name is put into the text because SQL cannot bind a table name as a parameter. The
    // quantity is in the line's own unit, not yet converted.
    void line(const char *table, qint64 tranid, const char *unit, const char *qty,
              qint64 product = 1) {
        company().exec(
            QStringLiteral("INSERT INTO %1 (TRANID, PMCODE, PMUNIT, QTY) VALUES (?, ?, ?, ?)")
                .arg(QString::fromLatin1(table)),
            {tranid, product, unit, QString::fromLatin1(qty)});
    }
    // QTY_CONVERT is counted as it stands, with no unit, so these quantities are already in PCS.
    void transfer(int type, const char *qty) {
        company().exec("INSERT INTO QEL0009TR_INOUT_2026 (TRANID, PMCODE, QTY_CONVERT, VRTYPE) "
                       "VALUES (1, 1, ?, ?)",
                       {QString::fromLatin1(qty), type});
    }
    // Writes two rows for a product: the opening one dated at the year's start and the running one
    // at its end. The date is what tells them apart. Quantities are stored as whole units of a
    // millionth, so 0.3 becomes 300000.
    void stockRows(const char *openingIn, const char *runningIn, const char *runningOut,
                   qint64 product = 1) {
        const QString insert = QStringLiteral(
            "INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES (?, ?, ?, ?)");
        company().exec(insert, {year.start, product, q(openingIn).toUnitsVariant(), 0});
        company().exec(insert, {year.end, product, q(runningIn).toUnitsVariant(),
                                q(runningOut).toUnitsVariant()});
    }
    // A missing row gives two zeros, the same as a row holding zeros; tests that care about the
    // difference count the rows instead.
    std::pair<Quantity, Quantity> running(qint64 product = 1) {
        const auto r = company().row(
            "SELECT PMSTOCKIN, PMSTOCKOUT FROM QEL0015 WHERE PMCODE = ? AND BDATE = ?",
            {product, year.end});
        return r ? std::pair{Quantity::fromUnitsVariant(r->value("PMSTOCKIN")),
                             Quantity::fromUnitsVariant(r->value("PMSTOCKOUT"))}
                 : std::pair<Quantity, Quantity>{};
    }
};

TEST_F(StockQuantitiesTest, UnitsConvertToTheBaseUnit) {
    EXPECT_EQ(ToBaseUnitQty(company(), 1, "BOX", q("3")), q("36"));
    EXPECT_EQ(ToBaseUnitQty(company(), 1, "BOX", q("0.25")), q("3"));
    EXPECT_EQ(ToBaseUnitQty(company(), 1, "PCS", q("2.5")), q("2.5"));
    // An unknown unit, or a product without units, converts to zero rather than raising an error.
    EXPECT_EQ(ToBaseUnitQty(company(), 1, "CRATE", q("3")), Quantity());
    EXPECT_EQ(ToBaseUnitQty(company(), 2, "BOX", q("3")), Quantity());
    EXPECT_EQ(GetOpeningStock(company(), 1), q("34"));
    EXPECT_EQ(GetOpeningStock(company(), 2), Quantity());
}

TEST_F(StockQuantitiesTest, InAndOutOfTheYear) {
    line("QEL0009PU_2026", 1, "BOX", "3");    // +36
    line("QEL0009PU_2026", 1, "CRATE", "5");  // a unit the product does not have: 0
    line("QEL0009PR_2026", 2, "PCS", "4");    // -4
    line("QEL0009SA_2026", 3, "BOX", "1");    // 12 out
    line("QEL0009SA_2026", 3, "PCS", "7.1");  // 7.1 out
    line("QEL0009SR_2026", 4, "PCS", "5");    // a return lowers the out total by 5
    line("QEL0009PU_2026", 5, "BOX", "9", 2); // another product
    // Three transfers in of 0.1 add 0.3.
    for (int type : {31, 35, 36})
        transfer(type, "0.1");
    // Two transfers out of 2 add 4.
    for (int type : {41, 45})
        transfer(type, "2");
    transfer(40, "100"); // neither in nor out
    transfer(30, "100");
    transfer(47, "100");
    // 34 opening + 36 bought - 4 returned + 0.3 transferred = 66.3.
    EXPECT_EQ(StockInQty(company(), year, 1), q("66.3"));
    // 12 + 7.1 sold - 5 returned + 4 transferred = 18.1.
    EXPECT_EQ(StockOutQty(company(), year, 1), q("18.1"));
}

// Two identical lines of one document are two movements.
TEST_F(StockQuantitiesTest, IdenticalLinesOfOneDocumentEachCount) {
    line("QEL0009PU_2026", 7, "BOX", "1");
    line("QEL0009PU_2026", 7, "BOX", "1");
    line("QEL0009SA_2026", 8, "PCS", "3");
    line("QEL0009SA_2026", 8, "PCS", "3");
    // 34 opening + 2 * 12 = 58; merging equal lines would give 46.
    EXPECT_EQ(StockInQty(company(), year, 1), q("58"));
    EXPECT_EQ(StockOutQty(company(), year, 1), q("6"));
}

TEST_F(StockQuantitiesTest, RewriteStockRowUpdatesOnlyTheRunningRow) {
    stockRows("34", "0", "0");
    line("QEL0009SA_2026", 3, "BOX", "2");
    RewriteStockRow(company(), year, 1);
    RewriteStockRow(company(), year, 2); // no row: nothing inserted
    const auto rows = company().rows("SELECT * FROM QEL0015 ORDER BY BDATE");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Quantity::fromUnitsVariant(rows[0].value("PMSTOCKIN")), q("34"));
    // The running row started at 0 and now holds 34, since the recount includes the opening stock.
    // The 2 BOX sold give the 24 out.
    EXPECT_EQ(Quantity::fromUnitsVariant(rows[1].value("PMSTOCKIN")), q("34"));
    EXPECT_EQ(Quantity::fromUnitsVariant(rows[1].value("PMSTOCKOUT")), q("24"));
}

TEST_F(StockQuantitiesTest, AddToStockRowAddsExactlyAndLeavesAMissingRowAlone) {
    stockRows("0", "0", "0");
    for (const char *in : {"0.1", "0.2", "0"})
        AddToStockRow(company(), year, 1, q(in), Quantity());
    EXPECT_EQ(running().first, q("0.3"));
    // Stored exactly: the column equals 0.3 on either back end.
    EXPECT_EQ(count("QEL0015", "PMCODE = 1 AND BDATE = ? AND PMSTOCKIN = ?", {year.end, 300000}),
              1);
    AddToStockRow(company(), year, 1, Quantity(), q("0.7"));
    AddToStockRow(company(), year, 1, Quantity(), -q("0.2")); // a return takes back
    // 0.3 in less 0.5 out: stock in hand may go below zero.
    EXPECT_EQ(StockInHand(company(), year, 1), q("-0.2"));

    AddToStockRow(company(), year, 2, q("5"), Quantity());
    EXPECT_EQ(count("QEL0015", "PMCODE = 2"), 0);
    // No row gives no value, which is distinct from a stock of zero.
    EXPECT_FALSE(StockInHand(company(), year, 2).has_value());
}

// After documents saved, edited and deleted by their own moves, the running row holds what a
// recount of the lines gives.
TEST_F(StockQuantitiesTest, MovesOfSavesEditsAndDeletionsMatchTheRecount) {
    stockRows("34", "34", "0");
    struct Line {
        const char *table;
        qint64 tranid;
        const char *unit;
        const char *qty;
    };
    // Turns a line into its move. Returns lower the total of their own side instead of raising the
    // other: a purchase return is a negative in, a sales return a negative out. A sign of -1
    // reverses the line, which is how a deletion takes it back.
    const auto move = [&](StockMoves &moves, const Line &l, int sign) {
        const QString table = QString::fromLatin1(l.table);
        const Quantity base = ToBaseUnitQty(company(), 1, l.unit, q(l.qty)) * int64_t(sign);
        if (table.startsWith("QEL0009PU"))
            moves.in(1, base);
        else if (table.startsWith("QEL0009PR"))
            moves.in(1, -base);
        else if (table.startsWith("QEL0009SA"))
            moves.out(1, base);
        else
            moves.out(1, -base);
    };
    const auto save = [&](const std::vector<Line> &lines) {
        StockMoves moves;
        for (const Line &l : lines) {
            line(l.table, l.tranid, l.unit, l.qty);
            move(moves, l, 1);
        }
        platform::Transaction tx(company());
        moves.apply(company(), year);
        tx.commit();
    };
    // The first DELETE removes all lines of the document in that table, and later ones find
    // nothing. The list must therefore name every stored line with its quantity, or the moves
    // would take back less than was deleted.
    const auto remove = [&](const std::vector<Line> &lines) {
        StockMoves moves;
        for (const Line &l : lines) {
            company().exec(
                QStringLiteral("DELETE FROM %1 WHERE TRANID = ?").arg(QString::fromLatin1(l.table)),
                {l.tranid});
            move(moves, l, -1);
        }
        moves.apply(company(), year);
    };
    // In total: 34 + 30 + 0.1 = 64.1.
    save({{"QEL0009PU_2026", 1, "BOX", "2.5"}, {"QEL0009PU_2026", 1, "PCS", "0.1"}});
    // Out total: 7.3 + 12 = 19.3; the return below makes it 19.1.
    save({{"QEL0009SA_2026", 2, "PCS", "7.3"}, {"QEL0009SA_2026", 2, "BOX", "1"}});
    save({{"QEL0009SR_2026", 3, "PCS", "0.2"}});
    // Takes 6 off the in total, leaving 58.1.
    save({{"QEL0009PR_2026", 4, "BOX", "0.5"}});
    // The sale edited: its stored lines taken back, the new ones applied.
    remove({{"QEL0009SA_2026", 2, "PCS", "7.3"}, {"QEL0009SA_2026", 2, "BOX", "1"}});
    // Taking back 19.3 left the out total at -0.2; these lines bring it to 3.1, and removing the
    // return then gives 3.3.
    save({{"QEL0009SA_2026", 2, "PCS", "3.3"}});
    remove({{"QEL0009SR_2026", 3, "PCS", "0.2"}});

    // Read before the recount, which overwrites the same row.
    const auto added = running();
    EXPECT_EQ(added.first, q("58.1"));
    EXPECT_EQ(added.second, q("3.3"));
    RewriteStockRow(company(), year, 1);
    EXPECT_EQ(running(), added);
}

TEST_F(StockQuantitiesTest, PostingSessionAppliesTheDocumentsStockMoves) {
    stockRows("34", "34", "0");
    stockRows("0", "0", "0", 2);
    addAccount(100, 13, "SALES", "Sales");
    addAccount(101, 19, "CASH", "Cash");
    PostingSession s(company(), year, {.vrdate = QDate(2026, 5, 1), .vrno = 1, .vrtype = 10});
    // Debit and credit are both 10, so the voucher balances.
    s.addLine({.naccode = 101, .debit = m("10")});
    s.addLine({.naccode = 100, .credit = m("10")});
    s.addStock(1, Quantity(), q("1.5"));
    s.addStock(1, Quantity(), q("0.5"));
    // Moves that come to nothing leave the product's row as it was.
    s.addStock(2, q("3"), Quantity());
    s.addStock(2, q("-3"), Quantity());
    s.post();
    // The two outs of product 1 add up: 1.5 + 0.5 = 2.
    EXPECT_EQ(running(1), std::pair(q("34"), q("2")));
    EXPECT_EQ(running(2), std::pair(Quantity(), Quantity()));
}
