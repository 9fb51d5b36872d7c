#include "core/posting/Balances.h"
#include "core/posting/PostingSession.h"
#include "core/posting/UnpostDocument.h"
#include "core/posting/VatRegister.h"
#include "platform/Dialect.h"
#include "platform/SchemaUpgrade.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "support/StatementPlans.h"
#include "support/TwoClerks.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::core;
using platform::Money;
namespace schema = platform::schema;

namespace {

// Cash (opening 500 Dr) against sales and rent, by journals of one line each side.
class MonthRowsTest : public test::PostingTest {
protected:
    static constexpr qint64 Cash = 1;
    static constexpr qint64 Sales = 40;
    static constexpr qint64 Rent = 50;

    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(Cash, 20, "CASH", "Cash in hand");
        addAccount(Sales, 13, "SALES", "Sales");
        addAccount(Rent, 3, "RENT", "Rent");
        addNominalRow(Cash, year.start, "500", "0");
        addNominalRow(Cash, year.end, "500", "0");
    }

    // Cash debited by `amount` against `other`, or credited when it is below zero.
    static void journal(const platform::Db &db, const YearContext &y, qint64 vrno,
                        const QDate &date, qint64 other, const char *amount) {
        const Money a = m(amount);
        const Money dr = a > Money() ? a : Money(), cr = a > Money() ? Money() : a.abs();
        PostingSession s(db, y, {.vrdate = date, .vrno = vrno, .vrtype = 5});
        s.addLine({.naccode = Cash, .debit = dr, .credit = cr});
        s.addLine({.naccode = other, .debit = cr, .credit = dr});
        s.post();
    }
    void journal(qint64 vrno, const QDate &date, qint64 other, const char *amount) {
        journal(company(), year, vrno, date, other, amount);
    }

    // The company's schema set back to just before the upgrade file `name` ends with, then
    // upgraded again.
    void upgradeAgainFrom(const char *name) {
        const QStringList files = QDir(schema::upgradeFolder(schema::Family::Company))
                                      .entryList({QStringLiteral("*-") + QLatin1String(name)});
        ASSERT_EQ(files.size(), 1);
        schema::stamp(company(), schema::Family::Company, files.front().left(4).toInt() - 1);
        schema::upgrade(company(), schema::Family::Company);
    }

    std::pair<Money, Money> monthRow(qint64 code, int month) {
        const auto r = company().row("SELECT DRAMT, CRAMT FROM QEL0014M WHERE NACCODE = ? AND "
                                     "YEARID = ? AND YEARMONTH = ?",
                                     {code, year.yearId, month});
        if (!r)
            return {};
        return {r->money("DRAMT"), r->money("CRAMT")};
    }
};

// Saves, an edit that moves a voucher to another month, a deletion and lines a caller wrote
// itself keep each month row equal to its lines; a rebuild writes the same rows.
TEST_F(MonthRowsTest, MonthRowsFollowSavesEditsDeletionsAndRewrites) {
    TARVIK_REQUIRE_DATABASE();
    journal(1, QDate(2026, 4, 1), Sales, "100");
    journal(2, QDate(2026, 4, 30), Rent, "-30");
    journal(3, QDate(2026, 5, 15), Sales, "20");
    journal(4, QDate(2027, 3, 31), Sales, "7.25");
    EXPECT_EQ(monthRow(Cash, 202604), std::pair(m("100"), m("30")));
    EXPECT_EQ(monthRow(Sales, 202703), std::pair(Money(), m("7.25")));

    UnpostDocument(company(), year, {.vrtype = 5, .vrno = 3});
    EXPECT_EQ(monthRow(Cash, 202605), std::pair(Money(), Money()));

    // Voucher 2 changed to June and 45.
    {
        platform::Transaction tx(company());
        PostingSession s(company(), year, {.vrdate = QDate(2026, 6, 2), .vrno = 2, .vrtype = 5});
        UnpostDocument(company(), year, {.vrtype = 5, .vrno = 2}, s);
        s.addLine({.naccode = Cash, .credit = m("45")});
        s.addLine({.naccode = Rent, .debit = m("45")});
        s.post();
        tx.commit();
    }
    EXPECT_EQ(monthRow(Cash, 202604), std::pair(m("100"), Money()));
    EXPECT_EQ(monthRow(Rent, 202606), std::pair(m("45"), Money()));

    // A voucher written by the caller's own SQL, its accounts touched by the next save.
    {
        platform::Transaction tx(company());
        company().exec("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, "
                       "CRAMT, CONTRACODE) VALUES ('2026-08-09', 1, 9, 5, 1, 2.5, 0, 40), "
                       "('2026-08-09', 2, 9, 5, 40, 0, 2.5, 1)");
        PostingSession s(company(), year, {.vrdate = QDate(2026, 8, 10), .vrno = 10, .vrtype = 5});
        s.addLine({.naccode = Cash, .debit = m("3")});
        s.addLine({.naccode = Rent, .credit = m("3")});
        s.touchAccount(Cash);
        s.touchAccount(Sales);
        s.post();
        tx.commit();
    }
    EXPECT_EQ(monthRow(Cash, 202608), std::pair(m("5.5"), Money()));
    test::expectBooksAgree(company(), year);

    company().exec("DELETE FROM QEL0014M");
    RebuildMonthRows(company(), year);
    test::expectBooksAgree(company(), year);
}

// The balance before or up to a date reads the months before its month and the days of its own
// month: the same figures at a month's first day, in its middle and at the year's last day.
TEST_F(MonthRowsTest, BalanceBeforeADateTakesTheMonthsBeforeAndTheDaysOfItsMonth) {
    TARVIK_REQUIRE_DATABASE();
    journal(1, QDate(2026, 4, 1), Sales, "100");
    journal(2, QDate(2026, 4, 30), Rent, "-30");
    journal(3, QDate(2026, 5, 15), Sales, "20");
    journal(4, QDate(2026, 6, 10), Sales, "5");
    journal(5, QDate(2027, 3, 31), Sales, "7.25");
    struct Case {
        qint64 code;
        QDate date;
        const char *comparison;
        bool withOpening;
        const char *balance;
        const char *side;
    };
    const Case cases[] = {
        {Cash, QDate(2026, 4, 1), "<", true, "500", "DR"},
        {Cash, QDate(2026, 4, 1), "<=", true, "600", "DR"},
        {Cash, QDate(2026, 4, 30), "<", true, "600", "DR"},
        {Cash, QDate(2026, 4, 30), "<=", true, "570", "DR"},
        {Cash, QDate(2026, 5, 1), "<", true, "570", "DR"},
        {Cash, QDate(2026, 6, 10), "<", true, "590", "DR"},
        {Cash, QDate(2026, 6, 10), "<=", true, "595", "DR"},
        {Cash, QDate(2027, 3, 31), "<", true, "595", "DR"},
        {Cash, QDate(2027, 3, 31), "<=", true, "602.25", "DR"},
        {Cash, QDate(2026, 6, 10), "<", false, "90", "DR"},
        {Sales, QDate(2026, 5, 15), "<=", true, "120", "CR"},
        {Rent, QDate(2026, 9, 1), "<", false, "30", "DR"},
        {Rent, QDate(2026, 4, 30), "<", false, "0", "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(c.code)
                         .arg(c.comparison, c.date.toString())
                         .toStdString());
        QString side = QStringLiteral("none");
        EXPECT_EQ(
            NominalBalanceAsAt(company(), year, c.code, c.date, c.comparison, c.withOpening, side),
            m(c.balance));
        EXPECT_EQ(side, QString::fromLatin1(c.side));
    }
}

// Two clerks saving to the same account and month at the same moment, round after round, the
// month row made by the first round: every save stands and the month row holds them all.
TEST_F(MonthRowsTest, TwoClerksSavingToOneAccountAndMonthKeepItsMonthRowWhole) {
    TARVIK_REQUIRE_DATABASE();
    const test::ClerkTally t =
        test::twoClerks(db(), 6, [&](const platform::Db &on, int clerk, int round) {
            journal(on, year, 100 + round * 2 + clerk, QDate(2026, 9, 1 + round), Sales, "1.25");
        });
    EXPECT_EQ(t.saved, 12);
    EXPECT_TRUE(t.faults.empty()) << t.faults.front();
    EXPECT_EQ(monthRow(Cash, 202609), std::pair(m("15"), Money()));
    test::expectBooksAgree(company(), year);
}

// A company from before the month rows gets them from the lines of each of its years.
TEST_F(MonthRowsTest, TheUpgradeBuildsTheMonthRowsOfEveryYear) {
    TARVIK_REQUIRE_DATABASE();
    const YearContext older{QStringLiteral("2025"), QDate(2025, 4, 1), QDate(2026, 3, 31), {}};
    addYearRow(older);
    platform::dialect::createYearTables(company(), "2025");
    journal(company(), older, 1, QDate(2025, 12, 31), Sales, "12.34");
    journal(company(), older, 2, QDate(2026, 1, 1), Rent, "-0.01");
    journal(1, QDate(2026, 4, 15), Sales, "0.1");
    journal(2, QDate(2026, 4, 16), Sales, "0.2");
    journal(3, QDate(2026, 11, 3), Rent, "-99999.99");

    company().exec("DROP TABLE QEL0014M");
    upgradeAgainFrom("account-month-rows.sql");

    EXPECT_EQ(monthRow(Cash, 202604), std::pair(m("0.3"), Money()));
    test::expectBooksAgree(company(), older);
    test::expectBooksAgree(company(), year);
}

// Cash sales (type 10) with their output VAT, an agent's commission VAT marked input on some, and
// purchases (type 12): every posting writes its register lines, and the VAT return reads them.
class VatDayRowsTest : public MonthRowsTest {
protected:
    static constexpr qint64 Purchases = 60;
    static constexpr qint64 OutputVat = 25;
    static constexpr qint64 InputVat = 26;

    void SetUp() override {
        MonthRowsTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(Purchases, 30, "PUR", "Purchases");
        addAccount(OutputVat, 15, "VOUT", "Output VAT");
        addAccount(InputVat, 15, "VIN", "Input VAT");
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE, "
                       "TAXACCCODE_PUR) VALUES (1, 'Standard', 17.5, 25, 26)");
    }

    struct Document {
        int vrtype = 10;
        qint64 vrno = 0;
        QDate date;
        const char *net = "0";
        const char *vat = "0";
        const char *inputVat = nullptr; // a sale's commission VAT, registered as input
        const char *moreNet = nullptr;  // a second line of the document's own side, without VAT
    };

    static void post(const Document &d, PostingSession &s) {
        const bool sale = d.vrtype == 10;
        const Money net = m(d.net), vat = m(d.vat);
        const Money total = net + vat;
        s.addLine(
            {.naccode = Cash, .debit = sale ? total : Money(), .credit = sale ? Money() : total});
        s.addLine({.naccode = sale ? Sales : Purchases,
                   .debit = sale ? Money() : net,
                   .credit = sale ? net : Money()});
        s.addLine({.naccode = sale ? OutputVat : InputVat,
                   .debit = sale ? Money() : vat,
                   .credit = sale ? vat : Money()});
        const TaxEntry entry{.tdate = d.date,
                             .vrtype = d.vrtype,
                             .vrno = QString::number(d.vrno),
                             .slno = 1,
                             .naccode2 = sale ? Sales : Purchases,
                             .amount = net,
                             .tax = vat,
                             .taxtype = 1};
        s.addTaxEntry(entry);
        if (d.inputVat) {
            const Money commission = m(d.inputVat);
            s.addLine({.naccode = InputVat, .debit = commission});
            s.addLine({.naccode = Cash, .credit = commission});
            TaxEntry input = entry;
            input.slno = 2;
            input.amount = Money();
            input.tax = commission;
            input.input = true;
            s.addTaxEntry(input);
        }
        if (d.moreNet) {
            const Money more = m(d.moreNet);
            s.addLine(
                {.naccode = Cash, .debit = sale ? more : Money(), .credit = sale ? Money() : more});
            s.addLine({.naccode = sale ? Sales : Purchases,
                       .debit = sale ? Money() : more,
                       .credit = sale ? more : Money()});
            TaxEntry second = entry;
            second.slno = 3;
            second.amount = more;
            second.tax = Money();
            s.addTaxEntry(second);
        }
    }
    static void save(const platform::Db &db, const YearContext &y, const Document &d) {
        PostingSession s(db, y, {.vrdate = d.date, .vrno = d.vrno, .vrtype = d.vrtype});
        post(d, s);
        s.post();
    }
    void save(const Document &d) { save(company(), year, d); }
    // The stored document replaced by `d` in one transaction, as an edit does.
    void change(const Document &d) {
        platform::Transaction tx(company());
        PostingSession s(company(), year, {.vrdate = d.date, .vrno = d.vrno, .vrtype = d.vrtype});
        UnpostDocument(company(), year, {.vrtype = d.vrtype, .vrno = d.vrno}, s);
        post(d, s);
        s.post();
        tx.commit();
    }

    // The return's totals read from the lines alone: each document of the period added.
    VatRegisterTotals fromLines(const QDate &from, const QDate &to) {
        VatRegisterTotals t;
        for (const VatRegisterDocument &d : vatRegisterDocuments(company(), year, from, to))
            t.add(d.kind, d.amount, d.tax);
        return t;
    }
    void expectTotalsAsTheLines(const QDate &from, const QDate &to) {
        SCOPED_TRACE(QStringLiteral("%1 to %2")
                         .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate))
                         .toStdString());
        const VatRegisterTotals lines = fromLines(from, to);
        const VatRegisterTotals t = vatRegisterTotals(company(), year, from, to);
        EXPECT_EQ(t.outputVat, lines.outputVat);
        EXPECT_EQ(t.outputNet, lines.outputNet);
        EXPECT_EQ(t.inputVat, lines.inputVat);
        EXPECT_EQ(t.inputNet, lines.inputNet);
        const auto boxes = vatRegisterBoxTotals(company(), year, from, to);
        ASSERT_TRUE(boxes.has_value());
        EXPECT_EQ(boxes->totals.outputVat, lines.outputVat);
        EXPECT_EQ(boxes->totals.inputNet, lines.inputNet);
    }
    // The year, whole months, parts of months at either edge, days inside one month, one day and
    // an empty period.
    void expectEveryPeriodAsTheLines() {
        const std::pair<QDate, QDate> periods[] = {
            {year.start, year.end},
            {QDate(2026, 4, 1), QDate(2026, 4, 30)},
            {QDate(2026, 4, 2), QDate(2026, 6, 30)},
            {QDate(2026, 4, 1), QDate(2026, 6, 14)},
            {QDate(2026, 4, 30), QDate(2026, 6, 1)},
            {QDate(2026, 5, 10), QDate(2026, 5, 20)},
            {QDate(2026, 6, 15), QDate(2026, 6, 15)},
            {QDate(2026, 7, 1), QDate(2026, 6, 30)},
        };
        for (const auto &[from, to] : periods)
            expectTotalsAsTheLines(from, to);
    }

    // Each box as the return shows it when it reads the documents one by one in date order: every
    // document added to its box's captions, which show it rounded to the cent.
    std::array<VatBoxTotals, 9> boxesInDateOrder(const QDate &from, const QDate &to) {
        std::array<VatBoxTotals, 9> out;
        for (const VatRegisterDocument &d : vatRegisterDocuments(company(), year, from, to)) {
            VatBoxTotals &b = out[size_t(d.kind.box)];
            b.any = true;
            b.amount += d.amount;
            b.tax += d.tax;
            b.shownAmount = (b.shownAmount + d.amount).rounded(2);
            b.shownTax = (b.shownTax + d.tax).rounded(2);
        }
        return out;
    }

    std::optional<VatBoxTotals> salesBox(const QDate &from, const QDate &to) {
        const auto boxes = vatRegisterBoxTotals(company(), year, from, to);
        if (!boxes)
            return std::nullopt;
        return boxes->boxes[size_t(VatReturnBox::Sales)];
    }
};

// Saves, an edit that moves a document to another month and deletions keep the day rows equal to
// the lines, and the return reads the same figures from
// them as from the lines, whatever the period's edges.
TEST_F(VatDayRowsTest, DayRowsFollowSavesEditsAndDeletions) {
    TARVIK_REQUIRE_DATABASE();
    save({.vrno = 1, .date = QDate(2026, 4, 1), .net = "100", .vat = "17.5"});
    save({.vrno = 2, .date = QDate(2026, 4, 30), .net = "40", .vat = "7", .inputVat = "1.4"});
    save({.vrno = 3, .date = QDate(2026, 5, 15), .net = "20", .vat = "3.5"});
    save({.vrtype = 12, .vrno = 4, .date = QDate(2026, 6, 15), .net = "60", .vat = "10.5"});
    save({.vrno = 5, .date = QDate(2027, 3, 31), .net = "8", .vat = "1.4"});
    test::expectBooksAgree(company(), year);
    expectEveryPeriodAsTheLines();

    change({.vrno = 2, .date = QDate(2026, 6, 1), .net = "50", .vat = "8.75", .inputVat = "2"});
    test::expectBooksAgree(company(), year);
    expectEveryPeriodAsTheLines();

    // May's only sale goes: its box shows nothing found, though its day keeps a row of zeros.
    UnpostDocument(company(), year, {.vrtype = 10, .vrno = 3});
    const auto may = salesBox(QDate(2026, 5, 1), QDate(2026, 5, 31));
    ASSERT_TRUE(may.has_value());
    EXPECT_FALSE(may->any);
    EXPECT_TRUE(salesBox(QDate(2026, 6, 1), QDate(2026, 6, 30))->any);
    test::expectBooksAgree(company(), year);
    expectEveryPeriodAsTheLines();

    // A document of four places: the boxes are then read from the documents, the totals still
    // from the day rows.
    save({.vrtype = 12, .vrno = 6, .date = QDate(2026, 5, 2), .net = "0.0049", .vat = "0.0001"});
    const auto purchases = [&] {
        return vatRegisterBoxTotals(company(), year, year.start, year.end)
            ->boxes[size_t(VatReturnBox::Purchases)];
    };
    EXPECT_EQ(purchases().tax, m("12.5001"));
    EXPECT_EQ(purchases().shownTax, m("12.5"));
    expectTotalsAsTheLines(year.start, year.end);
    UnpostDocument(company(), year, {.vrtype = 12, .vrno = 6});
    EXPECT_EQ(purchases().tax, m("12.5"));
    test::expectBooksAgree(company(), year);

    company().exec("DELETE FROM VatRegisterDays");
    RebuildVatDayRows(company(), year);
    test::expectBooksAgree(company(), year);
    expectEveryPeriodAsTheLines();
}

// Days whose lines are all of whole cents come from the day rows and only the days holding a
// part-cent line have their documents grouped from the lines: the boxes show what the documents
// read one by one in date order show, whatever the period. A document below zero on a part-cent
// day, or a half cent that a negative document of a whole-cent day could round the other way,
// leaves the boxes to that reading.
TEST_F(VatDayRowsTest, OnlyPartCentDaysAreGroupedFromTheLines) {
    TARVIK_REQUIRE_DATABASE();
    // Part-cent days 2 and 3 May (one holding a whole-cent document too) and 1 June (a document
    // whose lines mix), between whole-cent days. The year's VAT comes to whole cents, as the VAT
    // accounts post it.
    save({.vrno = 1, .date = QDate(2026, 4, 10), .net = "100", .vat = "17.5"});
    save({.vrno = 2, .date = QDate(2026, 5, 2), .net = "0.1234", .vat = "0.0216"});
    save({.vrno = 3, .date = QDate(2026, 5, 2), .net = "10", .vat = "1.75"});
    save({.vrtype = 12, .vrno = 4, .date = QDate(2026, 5, 3), .net = "20.0049", .vat = "3.5"});
    save({.vrno = 5, .date = QDate(2026, 6, 1), .net = "5", .vat = "0.8784", .moreNet = "0.0051"});
    save({.vrtype = 12, .vrno = 6, .date = QDate(2026, 7, 1), .net = "60", .vat = "10.5"});

    const Document belowZero{.vrno = 7, .date = QDate(2026, 4, 20), .net = "-200", .vat = "-35"};
    const Document halfCent{.vrno = 8, .date = QDate(2026, 5, 3), .net = "0.005", .vat = "0"};
    const Document belowZeroOfPartCents{
        .vrno = 9, .date = QDate(2026, 5, 2), .net = "-1", .vat = "-0.1751"};
    const Document belowZeroOnAPartCentDay{
        .vrno = 10, .date = QDate(2026, 5, 3), .net = "-1", .vat = "-0.17"};
    struct Case {
        const char *what;
        std::vector<Document> added;
        bool fromDayRows; // over the year
    };
    const Case cases[] = {
        {"no document below zero", {}, true},
        {"a negative document on a whole-cent day", {belowZero}, true},
        {"a half cent", {halfCent}, true},
        {"a half cent after a negative document", {belowZero, halfCent}, false},
        {"a negative document on a part-cent day", {belowZeroOfPartCents}, false},
        {"a negative document of whole cents on a part-cent day", {belowZeroOnAPartCentDay}, false},
    };
    const std::pair<QDate, QDate> periods[] = {
        {year.start, year.end},
        {QDate(2026, 5, 2), QDate(2026, 5, 2)},
        {QDate(2026, 4, 15), QDate(2026, 5, 2)},
        {QDate(2026, 5, 3), QDate(2026, 6, 30)},
        {QDate(2026, 5, 1), QDate(2026, 5, 31)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const Document &d : c.added)
            save(d);
        EXPECT_EQ(vatRegisterBoxTotals(company(), year, year.start, year.end).has_value(),
                  c.fromDayRows);
        for (const auto &[from, to] : periods) {
            SCOPED_TRACE(QStringLiteral("%1 to %2")
                             .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate))
                             .toStdString());
            const auto boxes = vatRegisterBoxTotals(company(), year, from, to);
            if (!boxes)
                continue;
            const std::array<VatBoxTotals, 9> expected = boxesInDateOrder(from, to);
            for (size_t box = 0; box < expected.size(); ++box) {
                SCOPED_TRACE(box);
                const VatBoxTotals &b = boxes->boxes[box], &e = expected[box];
                EXPECT_EQ(b.any, e.any);
                EXPECT_EQ(b.amount, e.amount);
                EXPECT_EQ(b.tax, e.tax);
                EXPECT_EQ(b.shownAmount, e.shownAmount);
                EXPECT_EQ(b.shownTax, e.shownTax);
            }
        }
        for (const Document &d : c.added)
            UnpostDocument(company(), year, {.vrtype = d.vrtype, .vrno = d.vrno});
    }
    test::expectBooksAgree(company(), year);
}

// A part-cent day of many documents reads only its part-cent ones from the lines, seeking them in
// the register's index of odd lines and their lines in the date index; the boxes are those of the
// documents read one by one.
TEST_F(VatDayRowsTest, APartCentDayReadsOnlyItsPartCentDocumentsFromTheLines) {
    TARVIK_REQUIRE_DATABASE();
    const QDate day(2026, 5, 2);
    for (qint64 no = 1; no <= 20; ++no)
        save(
            {.vrtype = no % 2 == 0 ? 10 : 12, .vrno = no, .date = day, .net = "10", .vat = "1.75"});
    // Part-cent documents whose VAT comes to whole cents together, as the VAT accounts post it.
    save({.vrno = 21, .date = day, .net = "5", .vat = "0.8816", .moreNet = "0.0051"});
    save({.vrtype = 12, .vrno = 22, .date = day.addDays(1), .net = "0.0049", .vat = "0.0016"});

    std::optional<VatRegisterBoxes> boxes;
    const auto read = [&] { boxes = vatRegisterBoxTotals(company(), year, year.start, year.end); };
    if (company().backend() == platform::Backend::Sqlite) {
        // The steps that read the register: its odd lines by date, then each document's lines.
        QStringList steps;
        for (const QString &step : test::plansOfStatements(company(), read).split(u'\n'))
            if ((step.startsWith("SEARCH ") || step.startsWith("SCAN ")) &&
                (step.contains("TAXTAB_") || step.startsWith("SCAN L")))
                steps << step;
        const QString odd = "SEARCH " + year.table("TAXTAB_") + " USING COVERING INDEX " +
                            year.table("TAXTAB_") + "ODD_TDATE (TDATE>? AND TDATE<?)";
        EXPECT_EQ(steps.join(u'\n').toStdString(),
                  QStringList({odd, odd,
                               "SEARCH L USING COVERING INDEX " + year.table("TAXTAB_") +
                                   "TDATE (TDATE=? AND VRTYPE=? AND VRNO=? AND PARTYCODE=? AND "
                                   "VATSIDE=?)"})
                      .join(u'\n')
                      .toStdString());
    } else {
        read();
    }
    ASSERT_TRUE(boxes.has_value());
    const std::array<VatBoxTotals, 9> expected = boxesInDateOrder(year.start, year.end);
    for (size_t box = 0; box < expected.size(); ++box) {
        SCOPED_TRACE(box);
        EXPECT_EQ(boxes->boxes[box].any, expected[box].any);
        EXPECT_EQ(boxes->boxes[box].shownAmount, expected[box].shownAmount);
        EXPECT_EQ(boxes->boxes[box].shownTax, expected[box].shownTax);
    }
    test::expectBooksAgree(company(), year);
}

// Two clerks saving sales of one day at the same moment, round after round, on connections and
// threads of their own: every save stands and the day's rows hold them all.
TEST_F(VatDayRowsTest, TwoClerksSavingSalesOfOneDayKeepItsRowsWhole) {
    TARVIK_REQUIRE_DATABASE();
    const test::ClerkTally t =
        test::twoClerks(db(), 6, [&](const platform::Db &on, int clerk, int round) {
            save(on, year,
                 {.vrno = 100 + round * 2 + clerk,
                  .date = QDate(2026, 9, 1),
                  .net = "10",
                  .vat = "1.75",
                  .inputVat = clerk == 0 ? "0.35" : nullptr});
        });
    EXPECT_TRUE(t.faults.empty()) << t.faults.front();
    const VatRegisterTotals september =
        vatRegisterTotals(company(), year, QDate(2026, 9, 1), QDate(2026, 9, 30));
    Money expected;
    for (int i = 0; i < t.saved; ++i)
        expected += m("1.75");
    EXPECT_EQ(september.outputVat, expected);
    test::expectBooksAgree(company(), year);
}

// A company from before the day rows gets them from the register lines of each of its years.
TEST_F(VatDayRowsTest, TheUpgradeBuildsTheDayRowsOfEveryYear) {
    TARVIK_REQUIRE_DATABASE();
    const YearContext older{QStringLiteral("2025"), QDate(2025, 4, 1), QDate(2026, 3, 31), {}};
    addYearRow(older);
    platform::dialect::createYearTables(company(), "2025");
    save(company(), older, {.vrno = 1, .date = QDate(2025, 12, 31), .net = "12.34", .vat = "2.16"});
    save({.vrno = 1, .date = QDate(2026, 4, 15), .net = "0.1", .vat = "0.02", .inputVat = "1"});
    save({.vrtype = 12, .vrno = 2, .date = QDate(2026, 11, 3), .net = "99999.99", .vat = "0"});
    // A line the register had before a side was kept, with no amount.
    company().exec("INSERT INTO TAXTAB_2026 (TDATE, VRTYPE, VRNO, TAX) VALUES ('2026-11-04', 12, "
                   "'3', 0)");

    company().exec("DROP TABLE VatRegisterDays");
    upgradeAgainFrom("vat-register-days.sql");

    test::expectBooksAgree(company(), older);
    test::expectBooksAgree(company(), year);
    expectTotalsAsTheLines(year.start, year.end);
}

} // namespace
