#include "reports/books/Ledgers.h"

#include "BooksFixture.h"
#include "platform/SchemaUpgrade.h"
#include "reports/books/BookGrids.h"
#include "reports/engine/PagedReportModel.h"
#include "support/Indexes.h"
#include "support/ScrolledToEnd.h"
#include "support/StatementPlans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace tarvik;
using namespace tarvik::reports::books;

namespace {

// Rows as "kind|c3|c4|c5|c6" for the rows of a ledger, the blank rows left out.
QStringList summary(const Book &book) {
    QStringList out;
    for (const BookRow &r : book.rows) {
        if (r.kind == BookRowKind::Blank)
            continue;
        out << QStringList{r.cells[3], r.cells[4], r.cells[5], r.cells[6]}.join(u'|');
    }
    return out;
}

} // namespace

class LedgersTest : public test::BooksTest {
protected:
    LedgerRequest general(qint64 from, qint64 to, bool withOpening = true) {
        LedgerRequest r;
        r.mode = QStringLiteral("General");
        r.fromCode = from;
        r.toCode = to;
        r.from = d(5, 1);
        r.to = d(5, 31);
        r.withOpening = withOpening;
        return r;
    }
    LedgerRequest party(const QString &mode, qint64 code) {
        LedgerRequest r;
        r.mode = mode;
        r.fromParty = r.toParty = code;
        r.from = d(5, 1);
        r.to = d(5, 31);
        return r;
    }
    Book build(const LedgerRequest &r) { return buildLedger(company(), year, r); }

    // Twelve expense accounts (60 .. 71) and twelve customers (1001 .. 1012), named against the
    // order of their codes, each opened or not by a year-start row, April's lines or May's lines
    // before the 10th, on either side; some with lines from the 10th on, one account with nothing.
    void addOpenedAccounts() {
        for (int i = 0; i < 12; ++i) {
            const qint64 code = 60 + i, customer = 1001 + i;
            const QString last(QChar(u'Z' - i));
            addAccount(code, 3, QStringLiteral("E%1").arg(i), QStringLiteral("Expense ") + last);
            addParty(customer, QStringLiteral("C%1").arg(i), QStringLiteral("Customer ") + last, 0,
                     2);
            const QByteArray amount = QByteArray::number(10 + i);
            if (i % 3 == 0) {
                addNominalRow(code, year.start, amount.constData(), "0");
                addPartyRow(customer, year.start, "0", amount.constData());
            }
            if (i % 4 == 1) {
                line({100 + i, 5, d(4, 2 + i), code, "0", amount.constData(), 1});
                partyLine(100 + i, 5, d(4, 2 + i), customer, amount.constData(), "0");
            }
            if (i % 4 == 2) {
                line({200 + i, 5, d(5, 1 + i % 9), code, amount.constData(), "0", 1});
                partyLine(200 + i, 5, d(5, 1 + i % 9), customer, "0", amount.constData());
            }
            if (i % 2 == 0) {
                line({400 + i, 10, d(5, 10 + i), code, "5", "0", 1, "in the period"});
                line({400 + i, 10, d(5, 10 + i), 2, "0", "5", 2});
                openItem(QStringLiteral("TACR"), 400 + i, 10, customer);
            }
        }
    }
    LedgerRequest fromTheTenth(LedgerRequest r) {
        r.from = d(5, 10);
        r.to = d(6, 30);
        return r;
    }
};

namespace {

// A ledger built whole as the window's grid shows it: the headings, then its rows.
struct WholeLedger {
    const Book &book;
    QStringList headings;
    int rows() const { return int(book.rows.size()) + 1; }
    int cols() const { return LedgerColumns; }
    QString text(int row, int col) const {
        return row == 0 ? headings.value(col) : book.rows[size_t(row - 1)].cells.value(col);
    }
};

} // namespace

TEST_F(LedgersTest, GeneralLedgerClosesEachSideAndDropsEmptyAccounts) {
    // Rent: opening 10 DR, a debit of 100 and a credit of 30 in May, one line outside May.
    addNominalRow(50, year.start, "10", "0");
    line({1, 5, d(5, 2), 50, "100", "0", 1, "May rent"});
    line({1, 5, d(5, 2), 1, "0", "100", 2});
    line({2, 5, d(5, 20), 1, "30", "0", 1});
    line({2, 5, d(5, 20), 50, "0", "30", 2, "refund"});
    line({3, 5, d(6, 2), 50, "999", "0", 1});
    line({3, 5, d(6, 2), 1, "0", "999", 2});
    // Electricity: credits larger.
    line({4, 5, d(5, 3), 51, "0", "25", 2});
    line({4, 5, d(5, 3), 1, "25", "0", 1});

    const Book book = build(general(2, 60));
    // Names in order: Electricity, Rent, Sales (no opening, no lines: no rows at all), Sundry...
    EXPECT_EQ(summary(book),
              (QStringList{"Electricity|||", "Cash||25.00|", "To Balance c/d|25.00||[CR.]",
                           "Total|25.00|25.00|", "Rent|||", "Opening Balance|10.00||",
                           "Cash|100.00||May rent", "Cash||30.00|refund",
                           "By Balance c/d||80.00|[DR.]", "Total|110.00|110.00|"}));
    const BookRow &firstLine = book.rows.at(1);
    EXPECT_EQ(firstLine.cells[0], "4");
    EXPECT_EQ(firstLine.cells[1], "Journal");
    EXPECT_EQ(firstLine.cells[2], "03/May/2026");
    EXPECT_EQ(firstLine.cells[13], "5");
    EXPECT_EQ(firstLine.cells[14], "4");
    EXPECT_EQ(book.title, "General Ledger ");
    EXPECT_EQ(book.period, " As on 01/May/2026 To 31/May/2026");
    // Each line shows its own date, also after lines of another date.
    QStringList dates;
    for (const BookRow &r : book.rows)
        if (r.kind == BookRowKind::Line)
            dates << r.cells[2];
    EXPECT_EQ(dates, (QStringList{"03/May/2026", "02/May/2026", "20/May/2026"}));
    // One account asked alone shows what the range shows for it, opening included.
    EXPECT_EQ(summary(build(general(50, 50))), summary(book).mid(4));

    // Without the opening the movements alone close the account.
    const QStringList noOpening = summary(build(general(50, 50, false)));
    EXPECT_EQ(noOpening.at(1), "Cash|100.00||May rent");
    EXPECT_EQ(noOpening.at(3), "By Balance c/d||70.00|[DR.]");
}

// A line row keeps its numbers as numbers: read whole, in part or past its last column, it gives
// the texts the window shows, and a line without a TRANID shows its number in that column.
TEST_F(LedgersTest, ALineRowReadsAsTheTextsItShows) {
    line({6, 5, d(5, 4), 50, "12.5", "0", 1, "desk", 77});
    line({6, 5, d(5, 4), 1, "0", "12.5", 2});
    const Book rent = build(general(50, 50, false));
    const BookCells &cells = rent.rows.at(1).cells;
    ASSERT_EQ(cells.size(), LedgerColumns);
    EXPECT_EQ(cells.toList(), (QStringList{"6", "Journal", "04/May/2026", "Cash", "12.50", "",
                                           "desk", "", "", "", "", "", "", "5", "77"}));
    EXPECT_EQ(cells.mid(4, 3), (QStringList{"12.50", "", "desk"}));
    EXPECT_EQ(cells.value(LedgerColumns), "");
    EXPECT_EQ(build(general(1, 1, false)).rows.at(1).cells.mid(13), (QStringList{"5", "6"}));
}

// The debtors account's ledger reads hundreds of thousands of lines: the lines, their contra and
// the opening come from the indexes alone and in ledger order, for one account and for a range.
TEST_F(LedgersTest, LinesAreReadFromTheIndexesAloneInLedgerOrder) {
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    for (int v = 1; v <= 40; ++v) {
        line({v, 5, d(4 + v % 3, 1 + v % 20), 2, "10", "0", 1, "sale"});
        line({v, 5, d(4 + v % 3, 1 + v % 20), 40 + v % 2 * 10, "0", "10", 2});
    }
    company().exec("ANALYZE QEL0013_2026");
    std::vector<std::pair<QString, QVariantList>> ran;
    company().observeStatements([&](const QString &sql, const QVariantList &params) {
        if (sql.contains("QEL0013_2026") && !sql.startsWith("EXPLAIN"))
            ran.emplace_back(sql, params);
    });
    for (const auto &[from, to] : {std::pair{2, 2}, std::pair{1, 2}}) {
        ran.clear();
        build(general(from, to));
        ASSERT_EQ(ran.size(), 2u); // the opening and the lines
        for (const auto &[sql, params] : ran)
            for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params)) {
                const QString step = r.text("detail");
                EXPECT_FALSE(step.contains("ORDER BY")) << step.toStdString();
                const QString table = step.section(' ', 1, 1);
                if ((step.startsWith("SEARCH") || step.startsWith("SCAN")) &&
                    QStringList({"L", "C", "QEL0013_2026"}).contains(table)) {
                    EXPECT_TRUE(step.contains("COVERING INDEX")) << step.toStdString();
                }
            }
    }
    company().observeStatements({});
}

TEST_F(LedgersTest, EqualTotalsKeepTheLinesUnderATotal) {
    line({1, 5, d(5, 2), 50, "100", "0", 1});
    line({1, 5, d(5, 2), 1, "0", "100", 2});
    line({2, 5, d(5, 9), 50, "0", "100", 1});
    line({2, 5, d(5, 9), 1, "100", "0", 2});
    line({3, 5, d(5, 9), 51, "5", "0", 1});
    line({3, 5, d(5, 9), 1, "0", "5", 2});
    const QStringList rows = summary(build(general(50, 51)));
    EXPECT_EQ(rows, (QStringList{"Electricity|||", "Cash|5.00||", "By Balance c/d||5.00|[DR.]",
                                 "Total|5.00|5.00|", "Rent|||", "Cash|100.00||", "Cash||100.00|",
                                 "Total|100.00|100.00|"}));
}

TEST_F(LedgersTest, ContraIsTheFirstOppositeLineOrTheOpenItemsPartyOfTheYear) {
    addParty(1001, "C1", "Alba", 0, 2);
    addParty(1002, "C2", "Brio", 0, 2);
    addParty(2001, "S1", "Sky Air", 1, 3);
    // A sale: debtors debited, sales and rent credited; the lowest SLNO names the contra.
    line({7, 10, d(5, 4), 2, "150", "0", 3});
    line({7, 10, d(5, 4), 50, "0", "50", 2});
    line({7, 10, d(5, 4), 40, "0", "100", 1, {}, 88});
    // The open item of another year with the same number names another party: not taken.
    openItem("TACR", 7, 10, 1002, "2025", 1);
    openItem("TACR", 7, 10, 1001, "2026", 2);
    // A payment to a supplier: creditors debited, cash credited.
    line({8, 2, d(5, 6), 3, "40", "0", 1});
    line({8, 2, d(5, 6), 1, "0", "40", 2});
    openItem("TACP", 8, 2, 2001);
    // A journal against the debtors without any open item: an empty name.
    line({9, 5, d(5, 7), 2, "0", "12", 1});
    line({9, 5, d(5, 7), 51, "12", "0", 2});

    // Sales' contra is the debtors account: the customer of this year's open item.
    const Book sales = build(general(40, 40));
    EXPECT_EQ(sales.rows.at(1).cells[3], "Alba");
    EXPECT_EQ(sales.rows.at(1).cells[14], "88");
    const Book cash = build(general(1, 1));
    EXPECT_EQ(cash.rows.at(1).cells[3], "Sky Air");
    const Book light = build(general(51, 51));
    EXPECT_EQ(light.rows.at(1).cells[3], "");
    const Book debtors = build(general(2, 2));
    EXPECT_EQ(debtors.rows.at(1).cells[3], "Sales");
}

// The other sides of an older company's lines are filled from its vouchers, and the account index
// carries them again, on the template and on the year (named as either back end named the copy).
TEST_F(LedgersTest, AnOlderCompanysLinesGetTheirOtherSides) {
    const platform::Db &co = company();
    addParty(2001, "S1", "Sky Air", 1, 3);
    line({7, 10, d(5, 4), 2, "150", "0", 3});
    line({7, 10, d(5, 4), 50, "0", "50", 2});
    line({7, 10, d(5, 4), 40, "0", "100", 1});
    line({8, 2, d(5, 6), 3, "40", "0", 1});
    line({8, 2, d(5, 6), 1, "0", "40", 2});
    openItem("TACP", 8, 2, 2001);
    line({9, 5, d(5, 7), 51, "0", "0", 1}); // neither side: no other side
    const QStringList before = summary(build(general(1, 60)));

    const bool sqlite = co.backend() == platform::Backend::Sqlite;
    auto ledgerIndexes = [&](const QString &table) {
        QStringList names;
        for (const test::TableIndex &index : test::tableIndexes(co, table))
            if (index.definition.contains("(NACCODE, VRDATE", Qt::CaseInsensitive))
                names << index.name.toUpper() +
                             (index.definition.contains("CONTRACODE", Qt::CaseInsensitive)
                                  ? QStringLiteral(" with")
                                  : QStringLiteral(" without"));
        return names;
    };
    const QString older = "NACCODE, VRDATE, VRNO, SLNO, VRTYPE, DRAMT, CRAMT, PCID, TRANID, NARR";
    for (const char *t : {"QEL0013_", "QEL0013_2026"}) {
        const QString table = QString::fromLatin1(t);
        for (const QString &index : ledgerIndexes(table))
            co.exec("DROP INDEX " + index.section(' ', 0, 0));
        co.exec("ALTER TABLE " + table + " DROP COLUMN CONTRACODE");
    }
    co.exec("CREATE INDEX QEL0013_NACCODE ON QEL0013_ (" + older + ")");
    // A year table copied on PostgreSQL names its index itself.
    co.exec((sqlite ? "CREATE INDEX QEL0013_2026NACCODE ON QEL0013_2026 ("
                    : "CREATE INDEX ON QEL0013_2026 (") +
            older + ")");
    // The version before 0070-ledger-contra-accounts.
    platform::schema::stamp(co, platform::schema::Family::Company, 69);
    platform::schema::upgrade(co, platform::schema::Family::Company);

    QStringList sides;
    for (const platform::Row &r : co.rows("SELECT VRNO, NACCODE, CONTRACODE FROM QEL0013_2026 "
                                          "ORDER BY VRNO, SLNO"))
        sides << QStringLiteral("%1:%2>%3")
                     .arg(r.integer("VRNO"))
                     .arg(r.integer("NACCODE"))
                     .arg(r.value("CONTRACODE").isNull() ? QStringLiteral("none")
                                                         : r.text("CONTRACODE"));
    EXPECT_EQ(sides, (QStringList{"7:40>2", "7:50>2", "7:2>40", "8:3>1", "8:1>3", "9:51>none"}));
    EXPECT_EQ(ledgerIndexes("QEL0013_"), QStringList{"QEL0013_NACCODE with"});
    EXPECT_EQ(ledgerIndexes("QEL0013_2026"), QStringList{"QEL0013_2026NACCODE with"});
    EXPECT_EQ(summary(build(general(1, 60))), before);
}

TEST_F(LedgersTest, PartyLedgersTurnTheSidesToTheParty) {
    addParty(1001, "C1", "Alba", 0, 2);
    addParty(1002, "C2", "Zeta", 0, 2);
    addParty(2001, "S1", "Sky Air", 1, 3);
    addPartyRow(1001, year.start, "20", "0");
    // An invoice crediting sales, then a receipt debiting cash.
    line({7, 10, d(5, 4), 2, "150", "0", 1});
    line({7, 10, d(5, 4), 40, "0", "150", 2, "tickets", 70});
    openItem("TACR", 7, 10, 1001);
    openItem("TACR", 7, 10, 1001, "2026", 2); // two items of one voucher count its lines once
    line({3, 1, d(5, 9), 1, "60", "0", 1});
    line({3, 1, d(5, 9), 2, "0", "60", 2});
    openItem("TACR", 3, 1, 1001);
    // A supplier's bill: purchases debited.
    line({4, 12, d(5, 10), 50, "80", "0", 1});
    line({4, 12, d(5, 10), 3, "0", "80", 2});
    openItem("TACP", 4, 12, 2001);

    LedgerRequest cust = party("CustLedger", 1001);
    cust.toParty = 1002;
    const Book customers = build(cust);
    EXPECT_EQ(customers.title, "Customer Ledger ");
    EXPECT_EQ(
        summary(customers),
        (QStringList{"Alba|||", "Opening Balance|20.00||", "Sales|150.00||tickets", "Cash||60.00|",
                     "Total|170.00|60.00|", "Balance :      110.00        [DR.]|||", "Zeta|||",
                     "Total|0.00|0.00|"}));
    EXPECT_EQ(customers.rows.at(2).cells[14], "70");
    EXPECT_EQ(customers.rows.at(3).cells[1], "Cash Receipt");

    const QStringList suppliers = summary(build(party("SuppLedger", 2001)));
    EXPECT_EQ(suppliers, (QStringList{"Sky Air|||", "Rent||80.00|", "Total|0.00|80.00|",
                                      " Balance :    80.00     [CR.]  |||"}));
}

TEST_F(LedgersTest, PartyLedgersListTheirOwnKindAndOrderAVouchersLinesAlike) {
    addParty(1001, "C1", "Alba", 0, 2);
    addParty(2001, "S1", "Sky Air", 1, 3);
    // One invoice whose two lines share SLNO 0, the higher account written first.
    line({7, 10, d(5, 4), 2, "120", "0", 0});
    line({7, 10, d(5, 4), 50, "0", "20", 0});
    line({7, 10, d(5, 4), 40, "0", "100", 0});
    openItem("TACR", 7, 10, 1001);
    LedgerRequest cust = party("CustLedger", 1001);
    cust.toParty = 2001;
    EXPECT_EQ(summary(build(cust)),
              (QStringList{"Alba|||", "Sales|100.00||", "Rent|20.00||", "Total|120.00|0.00|",
                           "Balance :      120.00        [DR.]|||"}));
    LedgerRequest supp = party("SuppLedger", 1001);
    supp.toParty = 2001;
    EXPECT_EQ(summary(build(supp)), (QStringList{"Sky Air|||", "Total|0.00|0.00|"}));
}

TEST_F(LedgersTest, CustomersOfTheCompanionTableAndUnknownModes) {
    addParty(1001, "C1", "Held Elsewhere", 0, 2, QStringLiteral("CQEL0002"));
    addParty(1001, "C1", "Alba", 0, 2);
    LedgerRequest r = party("CustLedger", 1001);
    r.extCustomer = true;
    EXPECT_EQ(build(r).rows.at(0).cells[3], "Held Elsewhere");
    r.mode = QStringLiteral("Schedule");
    EXPECT_TRUE(build(r).rows.empty());
}

// A block reads the openings of the accounts it reaches, a block's worth of accounts at a time:
// scrolled to the end, the ledger built whole, wherever the blocks and the reads of the openings
// fall.
TEST_F(LedgersTest, OpeningsReadWithTheirBlocksAsTheLedgerBuiltWhole) {
    addOpenedAccounts();
    LedgerRequest customers = party(QStringLiteral("CustLedger"), 1001);
    customers.toParty = 1012;
    for (const LedgerRequest &r : {fromTheTenth(general(1, 99)), fromTheTenth(customers)}) {
        const Book whole = build(r);
        EXPECT_EQ(
            std::count_if(whole.rows.begin(), whole.rows.end(),
                          [](const BookRow &row) { return row.kind == BookRowKind::Opening; }),
            7) // the 1st, 2nd, 3rd, 4th, 6th, 7th and 11th of each kind; the 10th's rows cancel out
            << r.mode.toStdString();
        for (const int perBlock : {1, 2, 3, 5}) {
            SCOPED_TRACE(r.mode.toStdString() + ", " + std::to_string(perBlock) + " a block");
            const PagedBookGrid paged = pagedLedgerReport(company(), year, r, perBlock);
            reports::engine::PagedReportModel model;
            model.setSource(paged.book.layout, paged.book.rows);
            test::expectScrolledToEndAsWhole(&model,
                                             WholeLedger{whole, paged.book.layout.headings});
        }
    }
}

// The first block of a ledger of every account reads the openings of its own accounts alone, each
// account's month rows and lines before the period sought on their indexes by its code, never a
// walk over the lines of every account of the range.
TEST_F(LedgersTest, AFirstBlocksOpeningsAreSoughtByTheirAccounts) {
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    addOpenedAccounts();
    for (const char *table : {"QEL0014", "QEL0014M", "QEL0013_2026", "QEL0022", "QEL0023_2026"})
        company().exec(QStringLiteral("ANALYZE ") + QLatin1String(table));
    LedgerRequest customers = party(QStringLiteral("CustLedger"), 1001);
    customers.toParty = 1012;
    for (const LedgerRequest &r : {fromTheTenth(general(1, 99)), fromTheTenth(customers)}) {
        const bool general = r.mode == QLatin1String("General");
        const QString plans = test::plansOfStatements(
            company(), [&] { ledgerRows(company(), year, r, 3)->read({}); });
        const QString lines =
            general ? QStringLiteral("QEL0013_2026") : QStringLiteral("QEL0023_2026");
        // The balance rows are one or two an account; the lines before the period are many.
        const QStringList expected =
            general ? QStringList{"SEARCH QEL0014M USING INDEX sqlite_autoindex_QEL0014M_1 "
                                  "(NACCODE=? AND YEARID=? AND YEARMONTH<?)",
                                  "SEARCH QEL0013_2026 USING COVERING INDEX QEL0013_2026NACCODE "
                                  "(NACCODE=? AND VRDATE>? AND VRDATE<?)"}
                    : QStringList{"SEARCH QEL0023_2026 USING COVERING INDEX QEL0023_2026PRTYCODE "
                                  "(PRTYCODE=? AND VRDATE<?)"};
        for (const QString &step : expected)
            EXPECT_TRUE(plans.contains(step)) << step.toStdString() << "\n" << plans.toStdString();
        EXPECT_FALSE(plans.contains(QStringLiteral("SCAN ") + lines)) << plans.toStdString();
    }
}
