#include "reports/books/forms/FCashBook.h"
#include "reports/books/forms/FDayBook.h"
#include "reports/books/forms/FRecPay.h"

#include "BooksFixture.h"
#include "core/ui/FormRegistry.h"
#include "reports/books/BookGrids.h"
#include "reports/books/CashBooks.h"
#include "reports/books/DayBook.h"
#include "reports/books/ReceiptsAndPayments.h"
#include "reports/books/Registers.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "support/StatementPlans.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::books;
using core::rt;
using reports::engine::PagedReportModel;
using reports::engine::ReportGrid;

namespace {

// A paged book read a few vouchers a block shows, once scrolled to its end, the book read in one
// block: every text and every colour, no row lost or repeated, balances running on across the
// blocks.
void expectScrolledToEndAs(QAbstractItemModel &model, const ReportGrid &whole) {
    EXPECT_LT(model.rowCount(), whole.rows()); // the first block only
    while (model.canFetchMore({}))
        model.fetchMore({});
    ASSERT_EQ(model.rowCount(), whole.rows());
    ASSERT_EQ(model.columnCount(), whole.cols());
    for (int r = 0; r < whole.rows(); ++r)
        for (int c = 0; c < whole.cols(); ++c) {
            const QModelIndex at = model.index(r, c);
            ASSERT_EQ(at.data().toString(), whole.text(r, c)) << r << "," << c;
            if (r == 0)
                continue;
            const auto &cell = whole.cell(r, c);
            const QVariant back = at.data(Qt::BackgroundRole);
            EXPECT_EQ(back.isValid() ? std::optional<quint32>(back.value<QColor>().rgb() & 0xFFFFFF)
                                     : std::nullopt,
                      cell.back)
                << r << "," << c;
            const QVariant fore = at.data(Qt::ForegroundRole);
            EXPECT_EQ(fore.isValid() ? std::optional<quint32>(fore.value<QColor>().rgb() & 0xFFFFFF)
                                     : std::nullopt,
                      cell.fore)
                << r << "," << c;
            EXPECT_EQ(at.data(Qt::FontRole).value<QFont>().bold(), cell.bold) << r << "," << c;
        }
}

void expectBlocksReadAsOne(const PagedBook &paged, const ReportGrid &whole, const char *book,
                           int perBlock) {
    SCOPED_TRACE(std::string(book) + ", " + std::to_string(perBlock) + " a block");
    PagedReportModel model;
    model.setSource(paged.layout, paged.rows);
    expectScrolledToEndAs(model, whole);
    // Scrolled back to the start, the first block is read again alike.
    model.setCachedBlocks(2);
    EXPECT_EQ(model.index(1, 3).data().toString(), whole.text(1, 3));
}

} // namespace

// Six days of cash receipts from a customer, rent paid in cash (more each day, so the cash turns
// to credit), journals without cash and bank withdrawals into cash, some of them dated after the
// next day's receipt: four vouchers a day across blocks of one, two, three and five vouchers.
class BookPagesTest : public test::BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        if (IsSkipped())
            return;
        addNominalRow(1, year.start, "500", "0");
        addParty(1001, "C1", "Alba", 0, 2);
        for (int day = 1; day <= 6; ++day) {
            const QDate date = d(5, day);
            const QByteArray receipt = QByteArray::number(100 + day) + ".25";
            const QByteArray rent = QByteArray::number(day * 90);
            line({day, 1, date, 1, receipt.constData(), "0", 1});
            line({day, 1, date, 2, "0", receipt.constData(), 2, "fees"});
            partyLine(day, 1, date, 1001, "0", receipt.constData());
            openItem(QStringLiteral("TACR"), day, 1, 1001);
            line({day, 2, date, 50, rent.constData(), "0", 1, "rent"});
            line({day, 2, date, 1, "0", rent.constData(), 2});
            line({day, 5, date, 50, "7.5", "0", 1});
            line({day, 5, date, 51, "0", "7.5", 2});
            line({day, 4, date, 1, "40", "0", 1});
            line({day, 4, date, 40, "0", "40", 2});
        }
    }

    // The cash book, the day book and the journal report of the period, `perBlock` vouchers a
    // block.
    std::vector<std::pair<const char *, PagedBook>>
    pagedBooks(const QDate &from, const QDate &to,
               int perBlock = VoucherBlockRows::VouchersPerBlock) {
        RecPayRequest journal;
        journal.from = from;
        journal.to = to;
        return {
            {"cash book",
             pagedCashBook(company(), year, {from, to, QString(), false, {}}, perBlock).book},
            {"day book",
             pagedDayBook(company(), year, {from, to, QString(), false}, perBlock).book},
            {"journal report", pagedReceiptsAndPayments(company(), year, journal, perBlock).book}};
    }
};

TEST_F(BookPagesTest, BlocksOfVouchersReadAsTheBookInOneBlock) {
    const QDate from = d(5, 1), to = d(5, 31);
    for (const int perBlock : {1, 2, 3, 5}) {
        const CashBookRequest cash{from, to, QString(), false, {}};
        const PagedCashBook book = pagedCashBook(company(), year, cash, perBlock);
        const CashBook whole = cashBookDescriptive(company(), year, cash);
        expectBlocksReadAsOne(book.book, whole.grid, "cash book", perBlock);
        EXPECT_EQ(book.closingCaption, whole.closingCaption);
        // Opening 500, receipts 622.50 and 240 withdrawn, rent 1,890 paid: 527.50 on credit.
        EXPECT_EQ(*book.closingCaption, "Closing Balance ---->527.50      CR");

        const DayBookRequest day{from, to, QString(), false};
        const PagedDayBook dayBook = pagedDayBook(company(), year, day, perBlock);
        expectBlocksReadAsOne(dayBook.book, buildDayBook(company(), year, day).grid, "day book",
                              perBlock);
        EXPECT_EQ(dayBook.records, "31 Records Found"); // the opening and 30 lines

        for (const int kind : {1, 2, 3}) {
            RecPayRequest r;
            r.kind = kind;
            r.from = from;
            r.to = to;
            const PagedRecPay recPay = pagedReceiptsAndPayments(company(), year, r, perBlock);
            const RecPayReport wholeRecPay = buildReceiptsAndPayments(company(), year, r);
            expectBlocksReadAsOne(recPay.book, wholeRecPay.grid, "receipts and payments", perBlock);
            EXPECT_EQ(recPay.records, wholeRecPay.records);
        }
    }
}

// The ledgers read an account, or whole days of a long one, a block: scrolled to the end, the
// rows of the ledger built whole, with each account's totals running on across its blocks.
TEST_F(BookPagesTest, LedgerBlocksReadAsTheLedgerBuiltWhole) {
    // A supplier's purchases on credit and a payment, so the party ledgers hold lines too.
    addParty(2001, "S1", "Sky Air", 1, 3);
    for (int day = 2; day <= 6; ++day) {
        line({20 + day, 5, d(5, day), 50, "30", "0", 1});
        line({20 + day, 5, d(5, day), 3, "0", "30", 2});
        openItem(QStringLiteral("TACP"), 20 + day, 5, 2001);
    }
    const auto request = [&](const char *mode, qint64 from, qint64 to) {
        LedgerRequest r;
        r.mode = QString::fromLatin1(mode);
        r.fromCode = r.fromParty = from;
        r.toCode = r.toParty = to;
        r.from = d(5, 3); // the lines of 1 and 2 May in the openings
        r.to = d(5, 31);
        return r;
    };
    for (const LedgerRequest &r :
         {request("General", 1, 60), request("General", 50, 50), request("CustLedger", 1001, 1001),
          request("SuppLedger", 2001, 2001)}) {
        const Book whole = buildLedger(company(), year, r);
        ASSERT_GE(whole.rows.size(), 7u) << r.mode.toStdString();
        for (const int perBlock : {1, 2, 3, 7}) {
            SCOPED_TRACE(r.mode.toStdString() + ", " + std::to_string(r.fromCode) + ", " +
                         std::to_string(perBlock) + " lines a block");
            PagedReportModel model;
            const PagedBookGrid paged = pagedLedgerReport(company(), year, r, perBlock);
            model.setSource(paged.book.layout, paged.book.rows);
            if (perBlock <= 3) // an account's few lines fill no more than one block of 7
                EXPECT_LT(model.rowCount(), int(whole.rows.size()) + 1);
            while (model.canFetchMore())
                model.fetchMore();
            ASSERT_EQ(model.rowCount(), int(whole.rows.size()) + 1);
            for (size_t i = 0; i < whole.rows.size(); ++i)
                for (int c = 0; c < LedgerColumns; ++c)
                    ASSERT_EQ(model.text(int(i) + 1, c), whole.rows[i].cells.value(c))
                        << i << "," << c;
            EXPECT_EQ(paged.period, whole.period);
        }
    }
    // The ledger's look: a heading bold white on near black, a balance's side cyan.
    const PagedBookGrid rent = pagedLedgerReport(company(), year, request("General", 50, 50), 2);
    PagedReportModel model;
    model.setSource(rent.book.layout, rent.book.rows);
    EXPECT_EQ(model.index(0, 3).data().toString(), "Account Description");
    EXPECT_EQ(model.index(1, 3).data().toString(), "Rent");
    EXPECT_EQ(model.index(1, 3).data(Qt::BackgroundRole).value<QColor>().rgb() & 0xFFFFFF,
              bookColour::NearBlack);
    EXPECT_TRUE(model.index(1, 3).data(Qt::FontRole).value<QFont>().bold());
}

// Counted by hand: the aggregates agree with the rows they stand for.
TEST_F(BookPagesTest, TotalsAndCountsComeFromTheLinesOfThePeriod) {
    const DayBook day = buildDayBook(company(), year, {d(5, 1), d(5, 31), QString(), false});
    // The debits but cash's: 500 opening, rent 90 x 21 and six journals of 7.50; the credits:
    // the receipts' 622.50, six journals and six withdrawals of 40.
    ASSERT_TRUE(day.totals);
    EXPECT_EQ(day.totals->debit, "2435.00");
    EXPECT_EQ(day.totals->credit, "907.50");
    EXPECT_EQ(day.totals->balance, "-1527.50");
    RecPayRequest journal;
    journal.from = d(5, 1);
    journal.to = d(5, 31);
    // 48 lines and an empty row between each two of the 24 vouchers.
    EXPECT_EQ(*buildReceiptsAndPayments(company(), year, journal).records, "71 Records Found");
    // A voucher whose lines fall on two days, with nothing between them, reads as one.
    line({9, 5, d(5, 6), 50, "1", "0", 1});
    line({9, 5, d(5, 7), 51, "0", "1", 2});
    EXPECT_EQ(*buildReceiptsAndPayments(company(), year, journal).records, "74 Records Found");
}

class BookPageWindowsTest : public test::BookFormsTest {
protected:
    void TearDown() override {
        for (const char *name : {"FDayBook", "FRecPay", "FCashBook"})
            core::FormRegistry::instance().unloadForm(QString::fromLatin1(name));
        delete reports::engine::reportControl().lastPreview();
        reports::engine::reportControl().reset();
        BookFormsTest::TearDown();
    }
    template <typename F> F *open(const char *name) {
        return qobject_cast<F *>(core::FormRegistry::instance().form(QString::fromLatin1(name)));
    }
};

// More vouchers than a block: the windows show the first block, read the rest as the grid
// scrolls, take their totals and counts from the whole period, and print every row.
TEST_F(BookPageWindowsTest, WindowsReadTheirBooksAsTheyScrollAndPrintThemWhole) {
    const int vouchers = VoucherBlockRows::VouchersPerBlock + 40;
    for (int v = 1; v <= vouchers; ++v) {
        line({v, 5, d(5, 1 + v % 28), 50, "2", "0", 1});
        line({v, 5, d(5, 1 + v % 28), 51, "0", "2", 2});
    }
    rt().vdReportFrom = d(5, 1);
    rt().vdReportTo = d(5, 31);

    auto *day = open<forms::FDayBook>("FDayBook");
    ASSERT_NE(day, nullptr);
    QCoreApplication::processEvents(); // the figures outside the first rows come after them
    EXPECT_EQ(day->lblRecord->text(), QString::number(2 * vouchers) + " Records Found");
    EXPECT_EQ(day->lblDrTotal->text(), QString::number(2 * vouchers) + ".00");
    expectScrolledToEndAs(
        *day->GrdDayBook->model(),
        buildDayBook(company(), year, {d(5, 1), d(5, 31), QString(), false}).grid);

    auto *recPay = open<forms::FRecPay>("FRecPay");
    ASSERT_NE(recPay, nullptr);
    EXPECT_EQ(recPay->LblHeading->text(), "Journal Report");
    QCoreApplication::processEvents();
    EXPECT_EQ(recPay->lblRecord->text(), QString::number(3 * vouchers - 1) + " Records Found");
    EXPECT_LT(recPay->grid().rows(), 3 * vouchers);
    QTest::keyClick(recPay->GrdRecPay, Qt::Key_F5);
    EXPECT_EQ(company()
                  .scalar("SELECT COUNT(*) FROM RecPay WHERE SESSIONID = ?", {rt().reportSession})
                  .toInt(),
              2 * vouchers);
}

// The windows show their first rows with the figures below them empty, and take the figures once
// the rows are on screen; a window re-run or closed before then is written no stale figure.
TEST_F(BookPageWindowsTest, FiguresOutsideTheFirstRowsComeOnceTheRowsAreOnScreen) {
    const int vouchers = VoucherBlockRows::VouchersPerBlock + 40;
    for (int v = 1; v <= vouchers; ++v) {
        line({v, 5, d(5, 1 + v % 28), 50, "2", "0", 1});
        line({v, 5, d(5, 1 + v % 28), 51, "0", "2", 2});
    }
    line({vouchers + 1, 1, d(5, 2), 50, "0", "30", 1});
    line({vouchers + 1, 1, d(5, 2), 1, "30", "0", 2});
    rt().vdReportFrom = d(5, 1);
    rt().vdReportTo = d(5, 31);
    rt().registers<Registers>().viDayBookKind = 0;

    auto *day = open<forms::FDayBook>("FDayBook");
    auto *recPay = open<forms::FRecPay>("FRecPay");
    auto *cash = open<forms::FCashBook>("FCashBook");
    ASSERT_TRUE(day && recPay && cash);
    const QString dayRecords = QString::number(2 * vouchers + 1) + " Records Found";
    const QString journalRecords = QString::number(3 * vouchers + 2) + " Records Found";
    const QString closing = "Closing Balance ---->30.00      DR";
    const auto figures = [&] {
        return QStringList{day->lblRecord->text(),    day->lblDrTotal->text(),
                           day->lblCrTotal->text(),   day->lblBalance->text(),
                           recPay->lblRecord->text(), cash->lblClosingBalance->text()};
    };
    const QStringList empty(6);
    const QStringList whole{dayRecords,
                            QString::number(2 * vouchers) + ".00",
                            QString::number(2 * vouchers + 30) + ".00",
                            "30.00",
                            journalRecords,
                            closing};
    // The first rows are there before the figures, on screen or not.
    EXPECT_EQ(figures(), empty);
    EXPECT_GT(day->grid().rows(), 1);
    EXPECT_FALSE(recPay->grid().text(1, 2).isEmpty());
    EXPECT_EQ(cash->grid().text(2, 3), "By Balance c/d");
    day->show();
    cash->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(figures(), whole);
    // The same figures the whole books give.
    const DayBook dayWhole = buildDayBook(company(), year, {d(5, 1), d(5, 31), QString(), false});
    EXPECT_EQ(dayWhole.records, dayRecords);
    EXPECT_EQ(
        *cashBookDescriptive(company(), year, {d(5, 1), d(5, 31), {}, false, {}}).closingCaption,
        closing);

    // Run again over the receipt's day alone, then again over the month before the first
    // figures come: only the last run's are written.
    rt().vdReportFrom = rt().vdReportTo = d(5, 2);
    day->DayBookDetails();
    recPay->ReceiptsAndPayments();
    rt().vbRefreshOnActivate = true;
    cash->Form_Activate();
    EXPECT_EQ(figures(), empty);
    rt().vdReportFrom = d(5, 1);
    rt().vdReportTo = d(5, 31);
    day->DayBookDetails();
    recPay->ReceiptsAndPayments();
    cash->Form_Activate();
    rt().vbRefreshOnActivate = false;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(figures(), whole);

    // Closed or unloaded before its figures come: nothing written, nothing called on a window
    // that is gone.
    day->DayBookDetails();
    cash->Form_Activate();
    rt().vbRefreshOnActivate = true;
    cash->Form_Activate();
    rt().vbRefreshOnActivate = false;
    day->close();
    cash->close();
    recPay->ReceiptsAndPayments();
    core::FormRegistry::instance().unloadForm(QStringLiteral("FRecPay"));
    QCoreApplication::processEvents();
    EXPECT_EQ(day->lblRecord->text(), QString());
    EXPECT_EQ(cash->lblClosingBalance->text(), QString());
}

// A block after the first starts at its key in the date index and reads on in print order: no
// sort of the period's lines (a voucher's few lines are put in SLNO order as they come).
TEST_F(BookPagesTest, BlocksStartAtTheirKeyInTheDateIndex) {
    if (company().backend() != platform::Backend::Sqlite)
        GTEST_SKIP() << "the plans of PostgreSQL are looked at on a filled company";
    company().exec("ANALYZE QEL0013_2026");
    for (const auto &[name, book] : pagedBooks(d(5, 1), d(5, 31), 3)) {
        const QVariant second = book.rows->read({}).next;
        ASSERT_TRUE(second.isValid()) << name;
        std::vector<std::pair<QString, QVariantList>> ran;
        company().observeStatements([&](const QString &sql, const QVariantList &params) {
            if (sql.contains("QEL0013_2026") && !sql.startsWith("EXPLAIN"))
                ran.emplace_back(sql, params);
        });
        book.rows->read(second);
        company().observeStatements({});
        ASSERT_EQ(ran.size(), 2u) << name; // the block's end and its lines
        for (const auto &[sql, params] : ran) {
            // The statement's own steps; its name look-ups sort a voucher's few open items.
            QStringList plan;
            for (const platform::Row &r : company().rows("EXPLAIN QUERY PLAN " + sql, params))
                if (r.integer("parent") == 0)
                    plan << r.text("detail");
            const QString steps = plan.join(u'\n');
            // The lines' search stops at the block's last voucher.
            const QString end = sql.contains("GROUP BY")
                                    ? QString()
                                    : QStringLiteral(" AND \\(VRDATE,VRTYPE,"
                                                     "VRNO\\)<\\(\\?,\\?,\\?\\)");
            EXPECT_TRUE(steps.contains(
                QRegularExpression("SEARCH L USING (COVERING )?INDEX QEL0013_2026VRDATE "
                                   "\\(\\(VRDATE,VRTYPE,VRNO\\)>\\(\\?,\\?,\\?\\)" +
                                   end)))
                << name << "\n"
                << steps.toStdString();
            EXPECT_FALSE(steps.contains(QRegularExpression("TEMP B-TREE FOR (GROUP BY|ORDER BY)")))
                << name << "\n"
                << steps.toStdString();
        }
    }
}

// On PostgreSQL too a block reads its own days through the date index, on a year whose dates lie
// scattered through the table (not in the order they were written): a key's row comparison alone
// looks to the planner like a third of the year, and it would read the group index whole.
TEST_F(BookPagesTest, BlocksReadTheirDaysThroughTheDateIndexOnAFilledYear) {
    if (company().backend() != platform::Backend::Postgres)
        GTEST_SKIP() << "SQLite's plans: BlocksStartAtTheirKeyInTheDateIndex";
    // 30,000 two-line vouchers, a day after the other round the year: cash on line 1, rent,
    // light or sales on line 2.
    company().exec("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, ACGRPCODE, "
                   "DRAMT, CRAMT, NARR) SELECT CAST('2026-04-01' AS DATE) + CAST(v % 360 AS "
                   "INTEGER), s, v, CASE v % 4 WHEN 0 THEN 1 WHEN 1 THEN 2 WHEN 2 THEN 5 ELSE 4 "
                   "END, CASE WHEN s = 1 THEN 1 WHEN v % 3 = 0 THEN 40 WHEN v % 3 = 1 THEN 50 "
                   "ELSE 51 END, CASE s WHEN 1 THEN 20 ELSE 3 END, 10, 0, 'filled' FROM "
                   "generate_series(1000, 30999) v CROSS JOIN generate_series(1, 2) s");
    company().exec("ANALYZE QEL0013_2026");
    for (const auto &named : pagedBooks(d(9, 1), d(9, 30))) {
        const char *name = named.first;
        const PagedBook &book = named.second;
        QVariant next;
        const auto ran = test::statementsRun(company(), "QEL0013_2026", [&] {
            next = book.rows->read({}).next;
            ASSERT_TRUE(next.isValid()) << name;
            book.rows->read(next);
        });
        for (const auto &[sql, params] : ran) {
            if (!sql.contains("ORDER BY L.VRDATE, L.VRTYPE, L.VRNO"))
                continue; // the period's first day and the like
            const QString plan = test::planSteps(company(), sql, params).join(u'\n');
            EXPECT_TRUE(plan.contains(
                QRegularExpression("Scan (using|on) qel0013_2026_vrdate_vrtype_vrno_idx")))
                << name << "\n"
                << plan.toStdString();
            EXPECT_FALSE(plan.contains(QRegularExpression(
                "Seq Scan on qel0013_2026 l\\b|Scan using "
                "qel0013_2026_(?!vrdate_vrtype_vrno_idx)\\S+ on qel0013_2026 l\\b")))
                << name << "\n"
                << plan.toStdString();
        }
    }
}
