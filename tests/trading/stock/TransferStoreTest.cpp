/*
 * Tests the stock transfer screens' storage against a real company database: saving, changing,
 * loading and deleting transfers, the rights and lists around them, product search, product
 * activity and the schema upgrade. The fixture seeds products with opening stock, and the tests
 * build records from small line helpers, pass them to the store functions, then read the tables
 * back. The state under test is shared by three places that must agree: transfer headers, their
 * lines, and the running stock rows. So most saving tests end by comparing the stock rows with a
 * recount of the lines. The last tests run two clerks on separate connections to show that this
 * agreement survives simultaneous changes and deletes.
 */
#include "trading/stock/TransferStore.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/SalesMonths.h"
#include "core/posting/StockQuantities.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "support/Refusal.h"
#include "support/TwoClerks.h"
#include "trading/stock/ProductActivity.h"
#include "trading/stock/ProductSearch.h"
#include "trading/stock/TransferLines.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::trading::stock;
using platform::Money;
using platform::Quantity;

namespace {
Quantity qtyOf(const char *text) {
    return Quantity::parse(QString::fromLatin1(text));
}
} // namespace

// Products 1 "Guide book" (NOS, PKT of 12; purchase rates 5 and 50) and 2 "Map" (NOS only),
// both with their stock rows; product 3 "Poster" has no unit rows.
class TransferStoreTest : public test::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // inserts below would run with no database behind them.
        if (IsSkipped())
            return;
        product(1, "GB1", "Guide book", 10);
        product(2, "MAP", "Map", 20);
        // The packet's rate of 50 is deliberately not 12 x 5 = 60, so a test can tell a unit's own
        // stored rate from one worked out from the base unit. Its opening balance is 0, which
        // leaves the product's whole opening on the NOS row.
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL, PRATE) "
                       "VALUES (1, 'PKT', 12, 0, 50)");
        // The underscore in PO_1 is there for the search test, where it must match as a plain
        // character.
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT) VALUES "
                       "(3, 'PO_1', 'Poster', 'NOS')");
        addParty(501, "C1", "Alpha Travel", 0, 2);
        company().exec(
            "INSERT INTO QEL0002_REP (REPID, REPNAME, REPUCODE) VALUES (9, 'Rita', 'R9')");
    }
    void product(qint64 code, const char *userCode, const char *name, int opening) {
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PGRCODE) VALUES "
                       "(?, ?, ?, 'NOS', 4)",
                       {code, userCode, name});
        company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE, OPTBAL, PRATE) "
                       "VALUES (?, 'NOS', 1, ?, 5)",
                       {code, opening});
        // The opening is written as stock already received on both the first and the last day of
        // the year. The year-end row is the one running() reads, so expected figures start from 10
        // and 20, not from 0.
        for (const QDate &d : {year.start, year.end})
            company().exec("INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES "
                           "(?, ?, ?, 0)",
                           {d, code, Quantity::fromWhole(opening).toUnitsVariant()});
    }
    // The rate is 5 whatever the unit, so the amount is five times the quantity as entered. Code
    // and name are fillers, but the name must not be empty because the save check refuses a
    // nameless line.
    static TransferLine line(int row, qint64 product, const char *unit, const char *qty) {
        TransferLine l;
        l.row = row;
        l.product = product;
        l.userCode = QStringLiteral("code");
        l.productName = QStringLiteral("name");
        l.unit = QString::fromLatin1(unit);
        l.qty = qtyOf(qty);
        l.rate = Money::parse(QStringLiteral("5"));
        l.amount = lineAmount(l.qty, l.rate);
        return l;
    }
    // Party code and representative are both filled in for every type, so a test can see which of
    // the two the save keeps. No tranId is set: a test that changes a stored transfer must set it,
    // or start from a loaded record.
    TransferRecord record(int type, std::vector<TransferLine> lines) {
        TransferRecord t;
        t.type = type;
        t.number = QStringLiteral("999");
        t.date = QDate(2026, 5, 3);
        t.reference = QStringLiteral("REF");
        t.partyText = QStringLiteral("Alpha Travel");
        t.partyCode = 501;
        t.repId = 9;
        t.lines = std::move(lines);
        return t;
    }
    // Gives the in and out totals of the year-end stock row, opening included. A missing row reads
    // as zero for both, so it looks the same as a product without stock.
    std::pair<Quantity, Quantity> running(qint64 product) {
        const auto r = company().row(
            "SELECT PMSTOCKIN, PMSTOCKOUT FROM QEL0015 WHERE PMCODE = ? AND BDATE = ?",
            {product, year.end});
        return r ? std::pair{Quantity::fromUnitsVariant(r->value("PMSTOCKIN")),
                             Quantity::fromUnitsVariant(r->value("PMSTOCKOUT"))}
                 : std::pair<Quantity, Quantity>{};
    }
    // Every running row equals the recount of the year's lines.
    void expectStockAgrees() {
        // Product 3 is left out because the fixture gives it no stock rows.
        for (qint64 p : {1, 2}) {
            EXPECT_EQ(running(p), std::pair(core::StockInQty(company(), year, p),
                                            core::StockOutQty(company(), year, p)))
                << "product " << p;
        }
    }
    TransferSaver saver{7, QDate(2026, 6, 1)};
};

// Follows one inwards save from the number series to the lines and stock rows, then adds an
// outwards save to show that the two columns move independently.
TEST_F(TransferStoreTest, NewTransferTakesTheSeriesNumberAndMovesStockInBaseUnits) {
    // Peeking does not draw the number, so the save that follows must receive exactly this one and
    // leave the series one higher.
    const qint64 next = core::PeekNextNumber(company(), year, "STKTRAN_31");
    TransferLine incomplete = line(2, 2, "", "4"); // no unit: skipped, leaves a gap
    const SavedTransfer s = saveNewTransfer(
        company(), year, record(31, {line(1, 1, "PKT", "2"), incomplete, line(3, 2, "NOS", "3")}),
        saver);

    EXPECT_EQ(s.number, QString::number(next)); // the typed 999 is ignored
    EXPECT_EQ(core::PeekNextNumber(company(), year, "STKTRAN_31"), next + 1);
    const auto lines = company().rows("SELECT PMCODE, QTY, QTY_CONVERT, SLNO, AMT, BNO, VECHILCODE "
                                      "FROM QEL0009TR_INOUT_2026 ORDER BY SLNO");
    // An ASSERT, because the checks below index into the rows and must not run if there are fewer
    // than two.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].quantity("QTY"), qtyOf("2"));
    // 2 packets of 12 are 24 base units. QTY keeps the 2 as entered, and the amount of 10 is 2 x
    // 5, worked out from the entered quantity and not from the 24.
    EXPECT_EQ(lines[0].quantity("QTY_CONVERT"), qtyOf("24"));
    EXPECT_EQ(lines[0].money("AMT"), m("10"));
    EXPECT_EQ(lines[0].text("BNO"), s.number);
    EXPECT_EQ(lines[0].text("VECHILCODE"), "Alpha Travel");
    // The skipped second row does not close up the numbering: the stored lines are 1 and 3, as on
    // the screen.
    EXPECT_EQ(lines[1].integer("SLNO"), 3);
    // Opening 10 plus 24 gives 34.
    EXPECT_EQ(running(1), std::pair(qtyOf("34"), Quantity()));
    // Opening 20 plus 3 gives 23. Had the line without a unit been counted, its 4 would show here
    // as 27.
    EXPECT_EQ(running(2), std::pair(qtyOf("23"), Quantity()));

    // An outwards type moves the out column.
    saveNewTransfer(company(), year, record(41, {line(1, 2, "NOS", "5")}), saver);
    EXPECT_EQ(running(2), std::pair(qtyOf("23"), qtyOf("5")));
    expectStockAgrees();
    test::expectBooksAgree(company(), year);
}

// Each case spoils one thing in an otherwise valid record, except the first, which lacks both type
// and number. That one proves the order, since the type has to be named before the number.
TEST_F(TransferStoreTest, TheSaveChecksRefuseInOrder) {
    struct Case {
        const char *name;
        int type;
        const char *number;
        TransferLine line;
        const char *message;
    };
    TransferLine noProduct = line(1, 0, "NOS", "1");
    TransferLine noName = line(1, 1, "NOS", "1");
    noName.productName.clear();
    // The messages are compared to the letter, double and trailing spaces included. The number of
    // a single blank counts as not specified, so blanks alone do not pass.
    const Case cases[] = {
        {"no type", 0, "", line(1, 1, "NOS", "1"), "Please  Select  Transfer Type "},
        {"no number", 31, " ", line(1, 1, "NOS", "1"), "Transfer No Is Not Specified "},
        {"no unit", 31, "1", line(1, 1, "", "1"), "Invalid Entry, Please Specify Items "},
        {"zero quantity", 31, "1", line(1, 1, "NOS", "0"), "Invalid Entry, Please Specify Items "},
        {"no product", 31, "1", noProduct, "Invalid Entry, Please Specify Items "},
        {"no name", 31, "1", noName, "Invalid Entry, Please Specify Items "},
    };
    for (const Case &c : cases) {
        TransferRecord t = record(c.type, {c.line});
        t.number = QString::fromLatin1(c.number);
        const auto refusal = checkTransfer(t);
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->message, QString::fromLatin1(c.message)) << c.name;
    }
    // The same record with nothing spoiled passes, which shows that the refusals above come from
    // the spoiled fields and not from the fixture.
    EXPECT_FALSE(checkTransfer(record(31, {line(1, 1, "NOS", "1")})));
}

// A quantity cell with no number is named before its line counts incomplete; a text longer than
// its column is refused naming its field before a number is drawn, new or changed.
TEST_F(TransferStoreTest, CellsAndTextsAreCheckedBeforeANumberIsDrawn) {
    TransferRecord unread = record(31, {line(1, 1, "NOS", "0")});
    // The cell reader keeps the label and the unreadable text inside the record, which is how
    // checkTransfer can quote both later. Judged by the quantity alone, the line would only give
    // the general message about an invalid entry.
    unread.lines[0].qty = unread.cells.quantity("Row 1, Qty", "abc");
    const auto refusal = checkTransfer(unread);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Row 1, Qty: \"abc\" is not an amount. Nothing was saved.");
    EXPECT_EQ(refusal->focus, "GrdTrans");

    // A save can draw from two series, the number of the type and the internal TRANID. Both are
    // noted here so that the test can show a refusal uses up neither.
    const qint64 next = core::PeekNextNumber(company(), year, "STKTRAN_31");
    const qint64 tranId = core::PeekNextNumber(company(), year, "TRANID");
    // Two of the cases are one character over the limit, 101 for 100 and 201 for 200, so a check
    // that is off by one would be caught. The line case spoils the second line, to show that the
    // message names the right row.
    const struct {
        std::function<void(TransferRecord &)> spoil;
        const char *message;
    } cases[] = {
        {[](TransferRecord &t) { t.description1 = QString(101, QLatin1Char('d')); },
         "Description 1 is too long: 101 characters where at most 100 are kept. Nothing was "
         "saved."},
        {[](TransferRecord &t) { t.partyText = QString(10000, QLatin1Char('p')); },
         "Party is too long: 10000 characters where at most 100 are kept. Nothing was saved."},
        {[](TransferRecord &t) { t.lines[1].text = QString(201, QLatin1Char('t')); },
         "Row 2, Text is too long: 201 characters where at most 200 are kept. Nothing was saved."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // Built anew for each case, so that one spoiled field does not carry over and hide the
        // next.
        TransferRecord t = record(31, {line(1, 1, "NOS", "1"), line(2, 2, "NOS", "2")});
        c.spoil(t);
        EXPECT_EQ(test::refusalOf([&] { saveNewTransfer(company(), year, t, saver); }), c.message);
    }
    EXPECT_EQ(core::PeekNextNumber(company(), year, "STKTRAN_31"), next);
    EXPECT_EQ(core::PeekNextNumber(company(), year, "TRANID"), tranId);
    EXPECT_EQ(count("QEL0008TR_INOUT_2026"), 0);

    const SavedTransfer saved = saveNewTransfer(
        company(), year, record(31, {line(1, 1, "NOS", "1"), line(2, 2, "NOS", "2")}), saver);
    // The change has one line where the stored transfer has two. If the refusal came only after
    // the old lines were removed, the count of 2 below would fail.
    TransferRecord changed = record(31, {line(1, 1, "NOS", "1")});
    changed.tranId = saved.tranId;
    changed.number = saved.number;
    changed.reference = QString(60, QLatin1Char('r'));
    EXPECT_EQ(test::refusalOf([&] { saveChangedTransfer(company(), year, changed, saver); }),
              "Reference is too long: 60 characters where at most 50 are kept. Nothing was saved.");
    EXPECT_EQ(count("QEL0009TR_INOUT_2026"), 2);
    expectStockAgrees();
    test::expectBooksAgree(company(), year);
}

// The type decides whether the party is a customer or supplier code, a representative or only a
// text. The record offers code 501 and representative 9 each time, and the save must store 0 for
// the one that does not apply.
TEST_F(TransferStoreTest, ThePartyIsStoredByTheKindOfTheType) {
    struct Case {
        int type;
        qint64 partyCode, repId;
        const char *shown; // the party box after loading
    };
    // Types 31 and 44 keep the party code, 36 keeps the representative, and 33 keeps neither and
    // lives by its text alone.
    const Case cases[] = {{31, 501, 0, "Alpha Travel"},
                          {33, 0, 0, "VAN 42"},
                          {36, 0, 9, "Rita"},
                          {44, 501, 0, "Alpha Travel"}};
    for (const Case &c : cases) {
        TransferRecord t = record(c.type, {line(1, 1, "NOS", "1")});
        if (c.type == 33)
            t.partyText = QStringLiteral("VAN 42");
        const SavedTransfer s = saveNewTransfer(company(), year, t, saver);
        const auto h = company().row("SELECT PRTYCODE, REPID, PRTYNAME FROM QEL0008TR_INOUT_2026 "
                                     "WHERE TRANID = ?",
                                     {s.tranId});
        ASSERT_TRUE(h);
        EXPECT_EQ(h->integer("PRTYCODE"), c.partyCode) << c.type;
        EXPECT_EQ(h->integer("REPID"), c.repId) << c.type;
        EXPECT_EQ(h->text("PRTYNAME"), t.partyText) << c.type;
        const auto loaded = loadTransfer(company(), year, c.type, s.number);
        ASSERT_TRUE(loaded);
        // For type 36 the stored PRTYNAME is still "Alpha Travel", yet loading shows "Rita": the
        // name is looked up through the stored representative and not taken from the header text.
        EXPECT_EQ(loaded->record.partyText, QString::fromLatin1(c.shown)) << c.type;
        EXPECT_EQ(loaded->record.tranId, s.tranId);
    }
    test::expectBooksAgree(company(), year);
}

// The figures to follow: product 1 goes 10, 22 and back to 10 when its packet line is replaced,
// while product 2 goes 20, 27 and back to 20 on the delete.
TEST_F(TransferStoreTest, AChangeMovesTheOldAndTheNewProductsAndADeleteTakesItsLinesBack) {
    const SavedTransfer s =
        saveNewTransfer(company(), year, record(31, {line(1, 1, "PKT", "1")}), saver);
    EXPECT_EQ(running(1).first, qtyOf("22"));

    auto loaded = loadTransfer(company(), year, 31, s.number);
    ASSERT_TRUE(loaded);
    // Starting from the loaded record keeps its tranId and number, which tie the change to the
    // stored transfer.
    TransferRecord changed = loaded->record;
    changed.lines = {line(1, 2, "NOS", "7")};
    saveChangedTransfer(company(), year, changed, saver);
    // The replaced packet line is taken back, 22 - 12 = 10, although the new lines no longer
    // mention product 1. A change must therefore work from the stored lines as well as the new
    // ones.
    EXPECT_EQ(running(1).first, qtyOf("10"));
    EXPECT_EQ(running(2).first, qtyOf("27"));
    expectStockAgrees();

    // A number another transfer of the type holds is refused, nothing written.
    const SavedTransfer other =
        saveNewTransfer(company(), year, record(31, {line(1, 1, "NOS", "2")}), saver);
    changed.number = other.number;
    // A quantity of 100 would stand out in the stock row if any part of the refused change were
    // written.
    changed.lines = {line(1, 1, "NOS", "100")};
    try {
        saveChangedTransfer(company(), year, changed, saver);
        ADD_FAILURE() << "the taken number was saved";
    } catch (const StockRefused &e) {
        EXPECT_EQ(e.refusal().message, TransferNumberTaken);
    }
    // 10 plus the 2 of the other transfer, and nothing of the refused 100.
    EXPECT_EQ(running(1).first, qtyOf("12"));
    EXPECT_EQ(count("QEL0009TR_INOUT_2026", "TRANID = ?", {s.tranId}), 1);

    deleteTransfer(company(), year, s.tranId);
    EXPECT_EQ(count("QEL0008TR_INOUT_2026", "TRANID = ?", {s.tranId}), 0);
    EXPECT_EQ(running(2).first, qtyOf("20"));
    expectStockAgrees();
    test::expectBooksAgree(company(), year);
}

// Dropping the lines table makes the save fail partway. No header may remain and the stock row
// must still show the opening, so the save has to be all or nothing.
TEST_F(TransferStoreTest, AFailingSaveWritesNothing) {
    company().exec("DROP TABLE QEL0009TR_INOUT_2026");
    EXPECT_THROW(saveNewTransfer(company(), year, record(31, {line(1, 1, "NOS", "1")}), saver),
                 platform::DbError);
    EXPECT_EQ(count("QEL0008TR_INOUT_2026"), 0);
    EXPECT_EQ(running(1).first, qtyOf("10"));
}

TEST_F(TransferStoreTest, LoadingDropsLinesOfProductsNoLongerStored) {
    const SavedTransfer s = saveNewTransfer(
        company(), year, record(41, {line(1, 1, "NOS", "1"), line(2, 2, "NOS", "2")}), saver);
    // Removes only the product's master row. The transfer line stays in its table, so it is the
    // loading that leaves it out.
    company().exec("DELETE FROM QEL0004 WHERE PMCODE = 2");
    const auto loaded = loadTransfer(company(), year, 41, s.number);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->record.lines.size(), 1u);
    // The code comes from the product's master row, as the line was saved with the filler "code".
    EXPECT_EQ(loaded->record.lines[0].userCode, "GB1");
    // A number is unique only within its type, so loading needs both to match; a miss gives an
    // empty result and not an error.
    EXPECT_FALSE(loadTransfer(company(), year, 31, s.number)); // another type
    EXPECT_FALSE(loadTransfer(company(), year, 41, "77"));
}

// The lists are compared in order as well as content. Type numbers have gaps, such as 32, and
// asking for one gives nothing.
TEST_F(TransferStoreTest, TypesRightsAndListsByFamily) {
    std::vector<int> in, out;
    for (const auto &e : transferTypesOf(company(), TransferFamily::Inwards))
        in.push_back(e.type);
    for (const auto &e : transferTypesOf(company(), TransferFamily::Outwards))
        out.push_back(e.type);
    EXPECT_EQ(in, (std::vector<int>{31, 33, 34, 36}));
    EXPECT_EQ(out, (std::vector<int>{41, 43, 44, 45, 46}));
    EXPECT_EQ(transferType(33)->caption, " Vehicle No ");
    EXPECT_EQ(transferType(36)->caption, " Representative ");
    EXPECT_EQ(transferType(45)->caption, " Supplier ");
    EXPECT_EQ(transferType(31)->series(), "STKTRAN_31");
    EXPECT_FALSE(transferType(32));

    // The family decides the middle part of the right and the action the last: 31 and 34 are
    // inwards and fall under 07.04, 46 is outwards and falls under 07.05. An unknown type gives an
    // empty text.
    EXPECT_EQ(transferRight(31, TransferAction::New), "07.04.02");
    EXPECT_EQ(transferRight(34, TransferAction::Delete), "07.04.01");
    EXPECT_EQ(transferRight(46, TransferAction::Change), "07.05.03");
    EXPECT_EQ(transferRight(0, TransferAction::New), "");
}

TEST_F(TransferStoreTest, LineProductsUnitsAndAmounts) {
    const auto p = productForLine(company(), 1);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->units.size(), 2u);
    EXPECT_EQ(p->units[size_t(p->selectedUnit)].unit, "NOS"); // the base unit
    // The packet's own rate of 50, not twelve times the base rate, which would be 60.
    EXPECT_EQ(unitRate(*p, "PKT"), m("50"));
    EXPECT_FALSE(productForLine(company(), 3)); // no unit rows
    EXPECT_EQ(productByUserCode(company(), " MAP "), 2);
    EXPECT_FALSE(productByUserCode(company(), "NONE"));

    // 2.5 x 0.33 = 0.825 rounds to 0.83, and the next case takes -0.005 to -0.01: halves round
    // away from zero on both sides.
    EXPECT_EQ(lineAmount(qtyOf("2.5"), m("0.33")), m("0.83"));
    EXPECT_EQ(lineAmount(qtyOf("-1"), m("0.005")), m("-0.01"));
    std::vector<TransferLine> lines{line(1, 1, "NOS", "2.5"), line(2, 1, "", "9")};
    // The line without a unit is incomplete and is left out, so the total is 2.5 and not 11.5.
    EXPECT_EQ(totalQuantity(lines), qtyOf("2.5"));

    EXPECT_EQ(currentStockText(company(), year, 1, "Guide book"),
              "Current Stock, Guide book is 10");
    EXPECT_EQ(plainNumber(qtyOf("12.5")), "12.5");
}

TEST_F(TransferStoreTest, ProductSearchByPrefixTakesWildcardsLiterally) {
    const auto codes = [&](const char *text, int by) {
        QStringList out;
        for (const auto &r : findProducts(company(), QString::fromLatin1(text), by))
            out << r.userCode;
        return out;
    };
    // An empty text lists every product, even product 3, which has no unit rows and so cannot be
    // put on a line.
    EXPECT_EQ(codes("", SearchByName), (QStringList{"GB1", "MAP", "PO_1"})); // by name
    // The lower-case text finds "Guide book", so the match ignores case.
    EXPECT_EQ(codes("gui", SearchByName), QStringList{"GB1"});
    EXPECT_EQ(codes("PO_", SearchByCode), QStringList{"PO_1"});
    // As an SQL pattern "M_P" would match MAP, and the "%" below would match everything. Both must
    // find nothing, because no code or name starts with those characters.
    EXPECT_EQ(codes("M_P", SearchByCode), QStringList{});
    EXPECT_EQ(codes("%", SearchByName), QStringList{});
}

// Sales, returns and purchases as their headers and lines; a transfer in and out.
class ProductActivityTest : public TransferStoreTest {
protected:
    // Writes a header and its first line straight into the tables of the given family and year,
    // bypassing any save. The header goes in first because the month moves in addLine get only the
    // tranId and must find the bill's date in the tables.
    void document(const char *family, qint64 tranId, const char *number, const QDate &date,
                  const char *unit, const char *qty, const QString &yearId = "2026") {
        company().exec(
            QStringLiteral("INSERT INTO QEL0008%1_%2 (TRANID, BNO, BDATE) VALUES (?, ?, ?)")
                .arg(QLatin1String(family), yearId),
            {tranId, number, date});
        addLine(family, tranId, unit, qty, yearId);
    }
    void addLine(const char *family, qint64 tranId, const char *unit, const char *qty,
                 const QString &yearId = "2026") {
        // A sale of the open year moves the sales month rows, as a save does.
        const bool sale = QLatin1String(family) == QLatin1String("SA") && yearId == year.yearId;
        // Works by difference: the bill is taken out of the months as it stood before the insert
        // and added again afterwards. For the second line of S1 that is -2 and then +4, so the
        // month rises by 2.
        core::SalesMonthMoves months;
        if (sale)
            months.add(company(), year, tranId, -1);
        company().exec(QStringLiteral("INSERT INTO QEL0009%1_%2 (TRANID, PMCODE, PMUNIT, QTY) "
                                      "VALUES (?, 1, ?, ?)")
                           .arg(QLatin1String(family), yearId),
                       {tranId, unit, QString::fromLatin1(qty)});
        if (sale) {
            months.add(company(), year, tranId, +1);
            months.apply(company(), year);
        }
        // And the stock row, in base units: purchases in, sales out, returns back.
        if (yearId != year.yearId)
            return;
        // The stock row counts base units, so a packet is converted first: 1 PKT becomes 12.
        const Quantity base =
            core::ToBaseUnitQty(company(), 1, QString::fromLatin1(unit), qtyOf(qty));
        const QLatin1String kind(family);
        // A return lowers the side its goods first moved on, so a sales return of 1 takes 1 off
        // the out column and does not add to the in column. The activity list shows the same
        // return as stock in; the balance comes out equal either way.
        core::AddToStockRow(company(), year, 1,
                            kind == QLatin1String("PU")   ? base
                            : kind == QLatin1String("PR") ? -base
                                                          : Quantity(),
                            kind == QLatin1String("SA")   ? base
                            : kind == QLatin1String("SR") ? -base
                                                          : Quantity());
    }
};

// The opening stock is added only when the caller passes it: without it the balance of a product
// with no movements is 0, with it 10.
TEST_F(ProductActivityTest, NoMovementsGiveAnEmptyListAndTheOpeningOnRequest) {
    const ProductActivity a = readProductActivity(company(), year, 1);
    EXPECT_TRUE(a.rows.empty());
    EXPECT_EQ(activityTotals(a, std::nullopt).balance, Quantity());
    EXPECT_EQ(activityTotals(a, core::GetOpeningStock(company(), 1)).balance, qtyOf("10"));
    const ProductMonthlySales m = readMonthlySales(company(), year, 1);
    EXPECT_TRUE(m.previousYearId.isEmpty()); // the company's first year
}

// Puts sales, a return, a purchase and two transfers on product 1 and follows them through the
// summary rows, the vouchers behind a row and the monthly sales. Equal lines, equal dates and
// packets are mixed in on purpose, since those are where a count or a sum goes wrong.
TEST_F(ProductActivityTest, RowsPerKindTotalsVouchersAndMonths) {
    document("SA", 1, "S1", QDate(2027, 2, 3), "NOS", "2");
    addLine("SA", 1, "NOS", "2"); // two equal lines of one bill: both count
    document("SA", 2, "S2", QDate(2027, 2, 3), "PKT", "1");
    document("SA", 3, "S3", QDate(2026, 3 + 1, 20), "NOS", "1");
    document("SR", 4, "R1", QDate(2027, 3, 25), "NOS", "1");
    document("PU", 5, "P1", QDate(2026, 5, 2), "PKT", "2");
    saveNewTransfer(company(), year, record(31, {line(1, 1, "NOS", "3")}), saver);
    saveNewTransfer(company(), year, record(45, {line(1, 1, "PKT", "1")}), saver);

    const ProductActivity a = readProductActivity(company(), year, 1);
    ASSERT_EQ(a.rows.size(), 5u);
    EXPECT_EQ(a.rows[0].kind, "Sales");
    EXPECT_TRUE(a.rows[0].reportPeriod);
    // Counts lines and not bills: S1 has two, S2 and S3 one each.
    EXPECT_EQ(a.rows[0].count, 4);
    // 2 + 2 + 12 + 1 = 17 base units. Dropping one of the two equal lines of S1 would give 15.
    EXPECT_EQ(a.rows[0].out, qtyOf("17"));
    EXPECT_EQ(a.rows[1].kind, "Sales Return");
    EXPECT_EQ(a.rows[1].first, QDate(2027, 3, 25));
    EXPECT_EQ(a.rows[1].last, QDate(2027, 3, 25));
    EXPECT_EQ(a.rows[1].in, qtyOf("1"));
    EXPECT_EQ(a.rows[2].in, qtyOf("24"));
    EXPECT_EQ(a.rows[3].kind, "Stock Inwards [General]");
    EXPECT_EQ(a.rows[3].in, qtyOf("3"));
    EXPECT_EQ(a.rows[4].type, 45);
    EXPECT_EQ(a.rows[4].out, qtyOf("12"));
    // In: 10 opening + 1 returned + 24 purchased + 3 transferred = 38. Out: 17 sold + 12
    // transferred = 29. The balance is 9.
    const ActivityTotals t = activityTotals(a, qtyOf("10"));
    EXPECT_EQ(t.totalIn, qtyOf("38"));
    EXPECT_EQ(t.totalOut, qtyOf("29"));
    EXPECT_EQ(t.balance, qtyOf("9"));

    const auto sales = readProductVouchers(company(), year, 1, 10);
    // Here it is one entry per bill: the two lines of S1 merge into a single voucher of 4. The
    // earliest date comes first, so S3 of April 2026 precedes the bills of February 2027.
    ASSERT_EQ(sales.size(), 3u);
    EXPECT_EQ(sales[0].number, "S3");
    EXPECT_EQ(sales[1].number, "S1");
    EXPECT_EQ(sales[1].out, qtyOf("4"));
    // The side a voucher does not move is empty, not zero.
    EXPECT_FALSE(sales[1].in);
    const auto transfersIn = readProductVouchers(company(), year, 1, 31);
    ASSERT_EQ(transfersIn.size(), 1u);
    EXPECT_EQ(transfersIn[0].in, qtyOf("3"));
    EXPECT_TRUE(readProductVouchers(company(), year, 1, 5).empty());

    // The previous year counts once QEL0001 has it.
    const core::YearContext previous{"2025", QDate(2025, 4, 1), QDate(2026, 3, 31), QDate()};
    // Both steps are needed before the sale can be written: the year row makes the year known, and
    // the call after it creates the tables the sale goes into.
    addYearRow(previous);
    platform::dialect::createYearTables(company(), "2025");
    // For a year other than the open one addLine writes only the line and leaves the month and
    // stock rows of the open year alone.
    document("SA", 9, "O1", QDate(2025, 6, 1), "NOS", "6", "2025");
    const ProductMonthlySales m = readMonthlySales(company(), year, 1);
    // The months are indexed from January = 0 whatever month the year starts in, so February is 1.
    // Its 16 is the 4 of S1 plus the packet of 12 of S2.
    EXPECT_EQ(m.current[1], qtyOf("16")); // February
    EXPECT_EQ(m.current[3], qtyOf("1"));  // April
    EXPECT_FALSE(m.current[0]);
    EXPECT_EQ(m.previousYearId, "2025");
    EXPECT_TRUE(m.previousHasSales);
    EXPECT_EQ(m.previous[5], qtyOf("6"));
    test::expectBooksAgree(company(), year);
}

namespace {

// ---- Two clerks at once, each on a connection and thread of its own ----

TEST_F(TransferStoreTest, TwoClerksChangingOneTransferAtOnceKeepTheStockRowsEqualToTheRecount) {
    // The two changes replace the same transfer with different products, so each save must take
    // back whatever lines the other clerk left last. Working from lines read too early would make
    // the stock rows drift from the recount.
    const SavedTransfer s =
        saveNewTransfer(company(), year, record(41, {line(1, 1, "NOS", "2")}), saver);
    TransferRecord first = loadTransfer(company(), year, 41, s.number)->record;
    TransferRecord second = first;
    first.lines = {line(1, 1, "NOS", "3"), line(2, 2, "NOS", "1")};
    second.lines = {line(1, 2, "NOS", "5")};
    const TransferRecord changes[] = {first, second};
    // The save must use the connection handed to the lambda and not company(), since each clerk
    // runs on a thread with a connection of its own.
    const test::ClerkTally t =
        test::twoClerks(db(), 20, [&](const platform::Db &on, int clerk, int) {
            saveChangedTransfer(on, year, changes[clerk], saver);
        });
    // 2 clerks x 20 rounds: a clash may make one wait, but may not make a save fail.
    EXPECT_EQ(t.saved, 40);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(t.faults.empty()) << t.faults.front();
    EXPECT_EQ(count("QEL0008TR_INOUT_2026"), 1);
    // Which clerk saves last is open, so the test compares with the recount and not with fixed
    // figures.
    expectStockAgrees();
    test::expectBooksAgree(company(), year);
}

// Two races that checks made before writing cannot settle alone: two transfers taking one free
// number, and a change meeting the delete of its own transfer.
TEST_F(TransferStoreTest, ADeletedTransferStaysDeletedAndTwoChangesCannotShareANumber) {
    const SavedTransfer a =
        saveNewTransfer(company(), year, record(41, {line(1, 1, "NOS", "2")}), saver);
    const SavedTransfer b =
        saveNewTransfer(company(), year, record(41, {line(1, 2, "NOS", "4")}), saver);
    // Both clerks give their transfer the same new number at once: one keeps it.
    TransferRecord renamed[] = {loadTransfer(company(), year, 41, a.number)->record,
                                loadTransfer(company(), year, 41, b.number)->record};
    for (TransferRecord &r : renamed)
        r.number = QStringLiteral("7777");
    const test::ClerkTally numbered =
        test::twoClerks(db(), 1, [&](const platform::Db &on, int clerk, int) {
            saveChangedTransfer(on, year, renamed[clerk], saver);
        });
    EXPECT_EQ(numbered.saved, 1);
    EXPECT_TRUE(numbered.faults.empty()) << numbered.faults.front();
    // The losing clerk must get the ordinary message about a taken number and not a database
    // fault, which would be listed under faults.
    EXPECT_EQ(numbered.refused.count(TransferNumberTaken.toStdString()), 1u);
    EXPECT_EQ(count("QEL0008TR_INOUT_2026", "BNO = '7777'"), 1);

    // One clerk deletes transfer a while the other changes it.
    TransferRecord changed = renamed[0];
    // Back to the transfer's own first number, which no other transfer holds, so the race below
    // cannot be refused over the number whichever clerk won 7777.
    changed.number = a.number;
    changed.lines = {line(1, 1, "NOS", "6")};
    const test::ClerkTally raced =
        test::twoClerks(db(), 1, [&](const platform::Db &on, int clerk, int) {
            if (clerk == 0)
                deleteTransfer(on, year, a.tranId);
            else
                saveChangedTransfer(on, year, changed, saver);
        });
    EXPECT_TRUE(raced.faults.empty());
    // Two outcomes are right. If the change comes first, both succeed and the delete removes the
    // changed transfer; if the delete comes first, the change is refused. Either way nothing of
    // the transfer may remain.
    EXPECT_TRUE(raced.saved == 2 || raced.refused.size() == 1);
    EXPECT_EQ(count("QEL0008TR_INOUT_2026", "TRANID = ?", {a.tranId}), 0);
    EXPECT_EQ(count("QEL0009TR_INOUT_2026", "TRANID = ?", {a.tranId}), 0);
    expectStockAgrees();

    // A change of a transfer no longer stored is refused and brings nothing back.
    EXPECT_THROW(saveChangedTransfer(company(), year, changed, saver), platform::UserError);
    EXPECT_EQ(count("QEL0008TR_INOUT_2026", "TRANID = ?", {a.tranId}), 0);
    expectStockAgrees();
    test::expectBooksAgree(company(), year);
}

} // namespace

namespace {

// Covers three kinds of stored duplicates: the same header twice, two transfers of one type
// sharing a number, and a shared number that already fills its column. The upgrade has to resolve
// them before the schema can enforce uniqueness.
TEST_F(TransferStoreTest, TheUpgradeMakesOneHeaderOfAnyStoredTwiceAndKeepsSharedNumbersApart) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    // A year of the previous version, written by saves that raced.
    platform::dialect::dropTable(co, QStringLiteral("QEL0008TR_INOUT_2026"));
    // Made anew without any unique key, as otherwise the duplicate rows below could not be
    // inserted.
    co.exec("CREATE TABLE QEL0008TR_INOUT_2026 (TRANID BIGINT NOT NULL, VRTYPE INTEGER, BNO "
            "VARCHAR(30), PRTYCODE BIGINT DEFAULT 0, PRTYNAME VARCHAR(100))");
    co.exec("INSERT INTO QEL0008TR_INOUT_2026 (TRANID, VRTYPE, BNO, PRTYNAME) VALUES (1, 41, '5', "
            "'a'), (1, 41, '5', 'a'), (2, 41, '5', 'b'), (3, 31, '5', 'c'), (4, 41, "
            "'123456789012345678901234567890', 'd'), (5, 41, '123456789012345678901234567890', "
            "'e')");
    // The stamp must come before the upgrade: it marks the database as version 58, so that the
    // steps after that version run on the table just made.
    platform::schema::stamp(co, platform::schema::Family::Company, 58);
    platform::schema::upgrade(co, platform::schema::Family::Company);

    QStringList rows;
    for (const auto &r : co.rows("SELECT TRANID, VRTYPE, BNO FROM QEL0008TR_INOUT_2026 ORDER BY "
                                 "TRANID"))
        rows << QStringLiteral("%1:%2:%3")
                    .arg(r.integer("TRANID"))
                    .arg(r.integer("VRTYPE"))
                    .arg(r.text("BNO"));
    // The lower TRANID keeps the number and the other gets # and its own TRANID, so transfer 2
    // becomes 5#2. Type 31 may keep its 5, being another series. For transfer 5 the 30-character
    // number is cut to 28, so that with #5 it still fits the column.
    EXPECT_EQ(rows,
              (QStringList{"1:41:5", "2:41:5#2", "3:31:5", "4:41:123456789012345678901234567890",
                           "5:41:1234567890123456789012345678#5"}));
    // From now on the schema itself refuses a second header or number.
    for (const char *again : {"(1, 41, '9', 'x')", "(9, 41, '5', 'x')"})
        EXPECT_THROW(co.exec(QStringLiteral("INSERT INTO QEL0008TR_INOUT_2026 (TRANID, VRTYPE, "
                                            "BNO, PRTYNAME) VALUES ") +
                             QString::fromLatin1(again)),
                     platform::DbError)
            << again;
}

} // namespace
