#include "reports/travel/AtolReports.h"
#include "TravelReportsFixture.h"
#include "core/posting/FolderTotals.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"
#include "platform/SchemaUpgrade.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/travel/AtolReturn.h"
#include "support/BooksAgree.h"
#include "support/StatementPlans.h"

#include <gtest/gtest.h>
#include <map>

using namespace tarvik;
using namespace tarvik::reports::travel;
namespace engine = tarvik::reports::engine;
using platform::Money;

namespace {

using test::dates;

const DateBoxes FirstQuarter2027 = dates({2027, 1, 1}, {2027, 3, 31});

class AtolReportsTest : public test::TravelReportsTest {
protected:
    struct Line {
        const char *folder;
        qint64 invoice;
        int category;
        qint64 product;
        const char *description, *buy, *comm, *sell, *payable;
    };
    void line(const Line &l, const char *commissionOnly = "N") {
        const QDate invoiced(2027, 2, 1);
        company().exec(
            "INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, ITEMNO, "
            "PMCODE, DESCRIPTION, BUYAMT, COMMAMT, SELLAMT, PAYABLE, TYPEOFINV, COMONLY, "
            "YEARID) VALUES (?, ?, ?, 7001, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2026')",
            {l.invoice, l.folder, invoiced, l.invoice * 10, l.product, l.description,
             m(l.buy).toVariant(), m(l.comm).toVariant(), m(l.sell).toVariant(),
             m(l.payable).toVariant(), l.category, QVariant(commissionOnly)});
        core::refreshFolderTotals(company(), QString::fromLatin1(l.folder)); // as a save does
    }
    void pricedItem(const char *folder, qint64 item, const char *supplier) {
        company().exec("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, PRTYCODE, SUPPNAME) "
                       "VALUES (?, ?, 7001, ?)",
                       {folder, item, supplier});
    }
    void passengers(const char *folder, int count) {
        company().exec("UPDATE FolderMaster SET NOOFPASS = ? WHERE FOLDERNO = ?", {count, folder});
    }
    // Many folders and their lines at once, the folder totals rebuilt after them.
    void addFoldersAndLines(const std::vector<QVariantList> &folders,
                            const std::vector<QVariantList> &lines) {
        const platform::Db &co = company();
        platform::Transaction tx(co);
        platform::insertRows(co, "FolderMaster",
                             {"FOLDERNO", "CUSTOMERNAME", "PRTYCODE", "FOLDERDATE", "STATUS"},
                             folders);
        platform::insertRows(
            co, "InvoiceDetails",
            {"INVOICENO", "FOLDERNO", "INVDATE", "ITEMNO", "TYPEOFINV", "BUYAMT", "SELLAMT"},
            lines);
        core::rebuildFolderTotals(co);
        tx.commit();
    }
    void product(qint64 code, const char *name) {
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME) VALUES (?, ?, ?)",
                       {code, QStringLiteral("P%1").arg(code), name});
    }
    // Three folders of the first quarter of 2027 (one of three lines with a refund) and one of
    // the second, lines of the Fully Bonded (3) and Scheduled Bonded (1) categories.
    void quarterFolders() {
        addParty(7001, "C1", "Ann Travel", 0, 2);
        folder("A1", {2027, 1, 10}, 7001, "Ann Travel", 2);
        folder("A2", {2027, 3, 31}, 7001, "Bob Holidays", 1);
        folder("A3", {2027, 2, 14}, 7001, "Cid Tours", 2);
        folder("A4", {2027, 4, 1}, 7001, "Dee Later", 2);
        passengers("A1", 2);
        passengers("A2", 3);
        passengers("A3", 1);
        passengers("A4", 5);
        line({"A1", 11, 3, 1, "A1 flight", "300", "30", "330", "300"});
        line({"A2", 12, 3, 1, "A2 flight", "500", "50", "550", "500"});
        line({"A2", 12, 3, 2, "A2 hotel", "100", "10", "110", "100"});
        line({"A2", 13, 3, 1, "A2 refund", "-200", "-20", "-220", "-200"});
        line({"A3", 14, 1, 1, "A3 flight", "80", "8", "88", "80"});
        line({"A4", 15, 3, 1, "A4 flight", "900", "90", "990", "900"});
    }
    // February's folders besides A3: B1 of the 1st and B2 of the 28th, sharing invoice 30, B2 with
    // a second invoice of two lines; B3 refunded and B4 cancelled; and B5 of 2 March.
    void februaryFolders() {
        folder("B1", {2027, 2, 1}, 7001, "Zed Early", 2);
        folder("B2", {2027, 2, 28}, 7001, "Ann Last", 2);
        folder("B3", {2027, 2, 10}, 7001, "Refunded Rita", 3);
        folder("B4", {2027, 2, 11}, 7001, "Cancelled Carl", 4);
        folder("B5", {2027, 3, 2}, 7001, "March Mo", 2);
        for (const Line &l : {Line{"B1", 30, 3, 1, "B1 flight", "70", "7", "77", "70"},
                              Line{"B2", 30, 1, 1, "B2 hotel", "20.0001", "2", "22", "20"},
                              Line{"B2", 9, 3, 1, "B2 flight", "5", "0", "5.5", "5"},
                              Line{"B2", 9, 3, 2, "B2 car", "0.0001", "0", "0.0001", "0"},
                              Line{"B3", 31, 3, 1, "B3 flight", "40", "4", "44", "40"},
                              Line{"B4", 32, 3, 1, "B4 flight", "60", "6", "66", "60"},
                              Line{"B5", 33, 3, 1, "B5 flight", "90", "9", "99", "90"}})
            line(l);
    }
    // A summary statement's rows as "invoice/first invoiced/folder/customer/buy/sell".
    QStringList rowsOf(const engine::ReportStatement &st) {
        QStringList rows;
        company().forEach(st.sql, st.values, [&](const platform::Row &r) {
            rows << QStringList{r.text("INVOICENO"),
                                r.date("INVDATE").toString(Qt::ISODate),
                                r.text("FOLDERNO"),
                                r.text("CUSTOMERNAME"),
                                r.money("BUYAMT").toString(4),
                                r.money("SELLAMT").toString(4)}
                        .join('/');
            return true;
        });
        return rows;
    }
    // The summary by invoice of `c` totalled here from the lines its detailed statement lists:
    // per invoice the least date, folder and customer name, and the amounts summed.
    QStringList summaryOfLines(AtolChoice c) {
        c.detailed = true;
        c.landscape = false;
        const auto p = atolReportPrint(company(), c);
        struct Invoice {
            QDate date;
            QString folder, customer;
            platform::Money buy, sell;
        };
        std::map<qint64, Invoice> invoices;
        company().forEach(p.statement->sql, p.statement->values, [&](const platform::Row &r) {
            const auto placed = invoices.try_emplace(r.integer("INVOICENO"));
            Invoice &i = placed.first->second;
            const bool added = placed.second;
            const auto least = [added](auto &kept, const auto &value) {
                if (added || value < kept)
                    kept = value;
            };
            least(i.date, r.date("INVDATE"));
            least(i.folder, r.text("FOLDERNO"));
            least(i.customer, r.text("CUSTOMERNAME"));
            i.buy += r.money("BUYAMT");
            i.sell += r.money("SELLAMT");
            return true;
        });
        QStringList rows;
        for (const auto &[number, i] : invoices)
            rows << QStringList{QString::number(number),
                                i.date.toString(Qt::ISODate),
                                i.folder,
                                i.customer,
                                i.buy.toString(4),
                                i.sell.toString(4)}
                        .join('/');
        return rows;
    }
};

// The panel's conditions: the bound statement and the text the panel once pasted.
TEST_F(AtolReportsTest, AtolStatementsPickTheirTemplateAndBindTheirCondition) {
    struct Case {
        const char *name;
        AtolChoice choice;
        const char *file;
        const char *legacyWhere;
    };
    AtolChoice provider;
    provider.dates = FirstQuarter2027;
    provider.category = 0;
    provider.categoryText = "Provider";
    AtolChoice landscape;
    landscape.landscape = true;
    AtolChoice summary;
    summary.detailed = false;
    summary.dates = FirstQuarter2027;
    AtolChoice summary2 = summary;
    summary2.heading = "ATOL Summary Report-2";
    summary2.category = 3;
    const Case cases[] = {
        {"provider is category 0", provider, "crptATOLDetails.rpt",
         " WHERE (((FolderMaster.STATUS) <> 3) AND ((FolderMaster.STATUS) <> 4) AND "
         "(([FolderMaster].[FOLDERDATE] Between ' 01/01/2027 ' And ' 03/31/2027 ' )  AND "
         "([InvoiceDetails].[TYPEOFINV] = 0))) "},
        {"landscape without criteria keeps the refunded folders", landscape,
         "crptATOLDetailsLand.rpt", " WHERE (((FolderMaster.STATUS) <> 4)) "},
        {"All adds no category", summary, "crptATOLSummary.rpt",
         " WHERE (((FolderMaster.STATUS) <> 3) AND ((FolderMaster.STATUS) <> 4) AND "
         "(([FolderMaster].[FOLDERDATE] Between ' 01/01/2027 ' And ' 03/31/2027 ' ) )) "},
        {"the second summary", summary2, "crptATOLSummary2.rpt",
         " WHERE (((FolderMaster.STATUS) <> 3) AND ((FolderMaster.STATUS) <> 4) AND "
         "(([FolderMaster].[FOLDERDATE] Between ' 01/01/2027 ' And ' 03/31/2027 ' )  AND "
         "([InvoiceDetails].[TYPEOFINV] = 3))) "},
    };
    for (const Case &c : cases) {
        const engine::TemplatePrint p = atolReportPrint(company(), c.choice);
        EXPECT_EQ(p.fileName, c.file) << c.name;
        const QString legacy = atolLegacyQuery(c.choice);
        EXPECT_TRUE(legacy.endsWith(QString(c.legacyWhere) + " ORDER BY InvoiceDetails.INVOICENO;"))
            << c.name << "\n"
            << legacy.toStdString();
        ASSERT_TRUE(p.statement);
        EXPECT_FALSE(p.statement->sql.contains('\'')) << c.name; // every value bound
        EXPECT_EQ(p.statement->sql.contains("SUPPNAME"), c.choice.landscape) << c.name;
    }
    const engine::TemplatePrint p = atolReportPrint(company(), provider);
    EXPECT_EQ(p.parameterFields.at(1), "dtpFrom; 01/Jan/2027  ; true");
    EXPECT_EQ(p.parameterFields.at(3), "InvType; Provider  ; true");
    EXPECT_EQ(p.statement->values.size(), 3);
}

TEST_F(AtolReportsTest, SaleAnalysisConditionsFollowTheFilledBoxes) {
    SaleAnalysisChoice bare;
    bare.withoutCommission = true;
    EXPECT_EQ(saleAnalysisCondition(bare).legacy(),
              "([InvoiceDetails].[COMONLY] IS NULL or [InvoiceDetails].[COMONLY] ='N') ");

    SaleAnalysisChoice onlyTo;
    onlyTo.userTo = "zed";
    EXPECT_TRUE(saleAnalysisCondition(onlyTo).isEmpty());
    const engine::TemplatePrint empty = saleAnalysisPrint(onlyTo);
    EXPECT_FALSE(empty.statement->sql.contains("WHERE"));

    SaleAnalysisChoice full;
    full.heading = "Sale Analysis Summary";
    full.dates = FirstQuarter2027;
    full.category = 6;
    full.categoryText = "ATOL to ATOL (Cat 4)";
    full.userFrom = "ann";
    full.userTo = "o'neil";
    full.branch = " B1 ";
    EXPECT_EQ(saleAnalysisCondition(full).legacy(),
              "([InvoiceDetails].[INVDATE] Between '01/Jan/2027' And '31/Mar/2027' )  AND "
              "([InvoiceDetails].[TYPEOFINV] = 6) AND ([FolderMaster].[BOOKEDBY] Between 'ann' "
              "And 'o''neil') AND ([FolderMaster].[BRID] = 'B1') ");
    const engine::TemplatePrint p = saleAnalysisPrint(full);
    EXPECT_EQ(p.fileName, "crptSaleAnalysisSummary.rpt");
    EXPECT_EQ(p.parameterFields.at(3), "Inv. Type; ATOL to ATOL (Cat 4) ;true");
    EXPECT_EQ(p.parameterFields.at(6), "BRID; B1 ;true");
    EXPECT_EQ(p.parameterFields.at(7), "Head; Sale Analysis Summary ;true");
    EXPECT_EQ(p.statement->values.size(), 6);
    EXPECT_FALSE(p.statement->sql.contains('\''));
}

// Each quarter's actual turnover is the sum of its folders' lines, and the printed summary of
// the quarter reads the same total back from its PDF.
TEST_F(AtolReportsTest, TheQuarterActualsAndThePrintedSummaryAgree) {
    TARVIK_REQUIRE_DATABASE();
    quarterFolders();
    const AtolActuals actuals = atolQuarterActuals(company(), 2027);
    EXPECT_EQ(actuals.at(3)[0].turnover.toString(), "770.00"); // 330 + 550 + 110 - 220
    EXPECT_EQ(actuals.at(3)[0].passengers, 5);                 // A1 2 and A2 3, once each
    EXPECT_EQ(actuals.at(1)[0].turnover.toString(), "88.00");
    EXPECT_EQ(actuals.at(3)[1].turnover.toString(), "990.00");

    AtolChoice c;
    c.detailed = false;
    c.dates = FirstQuarter2027;
    c.category = 3;
    c.categoryText = "Fully Bonded (Cat 1)";
    ASSERT_TRUE(engine::printTemplate(atolReportPrint(company(), c)))
        << responder.lastText().toStdString();
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(actuals.at(3)[0].turnover.toString())) << text.toStdString();
    EXPECT_TRUE(text.contains("Bob Holidays"));
    EXPECT_FALSE(text.contains("Cid Tours")); // another category
    EXPECT_FALSE(text.contains("Dee Later")); // another quarter
}

// The summaries come out in print order read from indexes: by invoice, the invoices walked in
// number order when the period holds enough of the folders, else the period's folders sorted;
// by folder, the folders walked in number order. Both readings give the same rows, and a walked
// one sorts nothing (plan looked at on SQLite). Invoice and folder numbers run against the dates.
TEST_F(AtolReportsTest, SummariesReadTheirRowsInPrintOrder) {
    TARVIK_REQUIRE_DATABASE();
    quarterFolders();
    // A folder numbered first and dated late, a cancelled one, and an invoice of A3 numbered
    // before every other.
    folder("A0", {2027, 3, 15}, 7001, "Al First", 2);
    folder("X1", {2027, 2, 2}, 7001, "Cancelled Carl", 4);
    for (const Line &l : {Line{"A0", 16, 1, 1, "A0 flight", "70", "7", "77", "70"},
                          Line{"A3", 10, 3, 1, "A3 hotel", "20", "2", "22", "20"},
                          Line{"X1", 9, 3, 1, "X1 flight", "60", "6", "66", "60"}})
        line(l);
    const struct {
        const char *heading;
        int category;
        QStringList rows; // key/folder/customer/buy/sell in print order
    } cases[] = {
        {"ATOL",
         AllCategories,
         {"10/A3/Cid Tours/20.00/22.00", "11/A1/Ann Travel/300.00/330.00",
          "12/A2/Bob Holidays/600.00/660.00", "13/A2/Bob Holidays/-200.00/-220.00",
          "14/A3/Cid Tours/80.00/88.00", "16/A0/Al First/70.00/77.00"}},
        {"ATOL",
         3,
         {"10/A3/Cid Tours/20.00/22.00", "11/A1/Ann Travel/300.00/330.00",
          "12/A2/Bob Holidays/600.00/660.00", "13/A2/Bob Holidays/-200.00/-220.00"}},
        {"ATOL Summary Report-2",
         AllCategories,
         {"16/A0/Al First/70.00/77.00", "11/A1/Ann Travel/300.00/330.00",
          "12/A2/Bob Holidays/400.00/440.00", "10/A3/Cid Tours/100.00/110.00"}},
    };
    for (const auto &k : cases)
        for (const bool walk : {false, true}) {
            AtolChoice c;
            c.heading = k.heading;
            c.detailed = false;
            c.dates = FirstQuarter2027;
            c.category = k.category;
            c.walkInvoices = walk;
            const auto p = atolReportPrint(company(), c);
            ASSERT_TRUE(p.statement);
            QStringList rows;
            company().forEach(p.statement->sql, p.statement->values, [&](const platform::Row &r) {
                rows << QStringList{r.text("INVOICENO"), r.text("FOLDERNO"), r.text("CUSTOMERNAME"),
                                    r.money("BUYAMT").toString(), r.money("SELLAMT").toString()}
                            .join('/');
                return true;
            });
            EXPECT_EQ(rows, k.rows) << k.heading << k.category << walk;
            if (walk || QLatin1String(k.heading) != QLatin1String("ATOL"))
                for (const QString &step : sqlitePlan(p.statement->sql, p.statement->values))
                    EXPECT_FALSE(step.contains("TEMP B-TREE"))
                        << k.heading << ": " << step.toStdString();
        }
}

// A walk looks each line's folder up as it goes: with more lines than folders, SQLite would
// otherwise first pass over every folder of the period to build a Bloom filter of them.
TEST_F(AtolReportsTest, AWalkOfTheInvoicesLooksEachFolderUpAsItGoes) {
    TARVIK_REQUIRE_DATABASE();
    quarterFolders();
    for (qint64 invoice = 20; invoice < 40; ++invoice)
        line({"A1", invoice, 3, 1, "A1 extra", "1", "0", "1", "1"});
    AtolChoice c;
    c.detailed = false;
    c.dates = FirstQuarter2027;
    c.walkInvoices = true;
    const auto p = atolReportPrint(company(), c);
    ASSERT_TRUE(p.statement);
    for (const QString &step : sqlitePlan(p.statement->sql, p.statement->values))
        EXPECT_FALSE(step.contains("BLOOM") || step.contains("TEMP B-TREE")) << step.toStdString();
}

// The summary by invoice over a period inside one month reads the running rows the saves keep:
// the same rows as the lines give, with the day, status and category tested on them. An invoice
// over two folders takes the first folder and customer name; a refunded and a cancelled folder
// stay out. The lines are read for the same days by a period running on to 1 March, a day without
// folders. The month's invoices come from the index in order (plan looked at on SQLite). The
// summary by folder keeps walking the folders.
TEST_F(AtolReportsTest, SummariesOfOneMonthReadTheRunningRowsAsTheLinesGive) {
    TARVIK_REQUIRE_DATABASE();
    quarterFolders(); // A1 in January, A3 of 14 February, A2 and A4 later
    februaryFolders();
    const struct {
        int category;
        DateBoxes dates;
        QStringList rows; // when not read against the lines
        bool againstLines = false;
    } cases[] = {
        {AllCategories, dates({2027, 2, 1}, {2027, 2, 28}), {}, true},
        {3, dates({2027, 2, 1}, {2027, 2, 28}), {}, true},
        {1, dates({2027, 2, 10}, {2027, 2, 28}), {}, true},
        {AllCategories, dates({2027, 2, 10}, {2027, 2, 28}), {}, true},
        {AllCategories,
         dates({2027, 2, 14}, {2027, 2, 28}),
         {"9/2027-02-01/B2/Ann Last/5.0001/5.5001", "14/2027-02-01/A3/Cid Tours/80.0000/88.0000",
          "30/2027-02-01/B2/Ann Last/20.0001/22.0000"}},
        {AllCategories,
         dates({2027, 2, 1}, {2027, 2, 1}),
         {"30/2027-02-01/B1/Zed Early/70.0000/77.0000"}},
        {1, dates({2027, 2, 2}, {2027, 2, 13}), {}},
    };
    for (const auto &k : cases) {
        AtolChoice c;
        c.detailed = false;
        c.dates = k.dates;
        c.category = k.category;
        ASSERT_TRUE(atolSummaryReadsRunningRows(c));
        const auto p = atolReportPrint(company(), c);
        ASSERT_TRUE(p.statement);
        // Every category from the invoices kept whole, one category from its own rows.
        const bool allCategories = k.category == AllCategories;
        EXPECT_EQ(p.statement->sql.contains("AtolFolderInvoices"), !allCategories);
        EXPECT_EQ(p.statement->sql.contains("AtolInvoiceTotals"), allCategories);
        const QStringList fromRows = rowsOf(*p.statement);
        if (!k.againstLines) {
            EXPECT_EQ(fromRows, k.rows) << k.dates.fromText.toStdString();
        } else {
            EXPECT_EQ(fromRows, summaryOfLines(c))
                << k.category << " " << k.dates.fromText.toStdString();
            // A period running on to 1 March, a day without folders, reads the same rows, its
            // months' rows sorted.
            c.dates = dates(k.dates.from, {2027, 3, 1});
            ASSERT_FALSE(atolSummaryReadsRunningRows(c));
            EXPECT_EQ(rowsOf(*atolReportPrint(company(), c).statement), fromRows)
                << k.category << " " << k.dates.fromText.toStdString();
            EXPECT_FALSE(fromRows.isEmpty()) << k.category;
        }
        const QStringList plan = sqlitePlan(p.statement->sql, p.statement->values);
        EXPECT_TRUE(plan.filter("TEMP B-TREE").isEmpty()) << plan.join('\n').toStdString();
        if (!plan.isEmpty())
            EXPECT_TRUE(plan.first().contains(allCategories ? "AtolInvoiceTotals_MONTH_INVOICENO"
                                                            : "AtolFolderInvoices_MONTH"))
                << plan.join('\n').toStdString();
    }
    AtolChoice byFolder;
    byFolder.heading = "ATOL Summary Report-2";
    byFolder.detailed = false;
    byFolder.dates = dates({2027, 2, 1}, {2027, 2, 28});
    EXPECT_FALSE(atolSummaryReadsRunningRows(byFolder));
    test::expectBooksAgree(company(), year);
}

// The summary by folder of a period inside one month, every category, reads the month's folders
// from the invoices kept whole (core AtolTotals): the same rows as the lines give for the same
// days (a period running on to 1 March, a day without folders, reads the lines), a folder over two
// invoices and an invoice over two folders included, a refunded and a cancelled folder left out;
// in folder order from the month index with nothing sorted (plan looked at on SQLite). One
// category, or a period over two months, keeps the walk over the lines.
TEST_F(AtolReportsTest, TheSummaryByFolderOfOneMonthReadsTheMonthsFoldersAsTheLinesGive) {
    TARVIK_REQUIRE_DATABASE();
    quarterFolders(); // A1 in January, A3 of 14 February, A2 and A4 later
    februaryFolders();
    const struct {
        int category;
        DateBoxes dates;
        bool fromRunningRows;
        QStringList rows; // when not read against the lines
    } cases[] = {
        {AllCategories,
         dates({2027, 2, 1}, {2027, 2, 28}),
         true,
         {"14/2027-02-01/A3/Cid Tours/80.0000/88.0000",
          "30/2027-02-01/B1/Zed Early/70.0000/77.0000",
          "9/2027-02-01/B2/Ann Last/25.0002/27.5001"}},
        {AllCategories, dates({2027, 2, 10}, {2027, 2, 28}), true, {}},
        {AllCategories, dates({2027, 2, 14}, {2027, 2, 28}), true, {}},
        {AllCategories,
         dates({2027, 2, 1}, {2027, 2, 14}),
         true,
         {"14/2027-02-01/A3/Cid Tours/80.0000/88.0000",
          "30/2027-02-01/B1/Zed Early/70.0000/77.0000"}},
        {3, dates({2027, 2, 1}, {2027, 2, 28}), false, {}},
        {AllCategories, dates({2027, 1, 1}, {2027, 2, 28}), false, {}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.dates.fromText.toStdString() + " to " + k.dates.toText.toStdString() +
                     ", category " + std::to_string(k.category));
        AtolChoice c;
        c.heading = "ATOL Summary Report-2";
        c.detailed = false;
        c.dates = k.dates;
        c.category = k.category;
        EXPECT_FALSE(atolSummaryReadsRunningRows(c)); // the window's walk is not asked for it
        const auto p = atolReportPrint(company(), c);
        ASSERT_TRUE(p.statement);
        EXPECT_EQ(p.statement->sql.contains("AtolInvoiceTotals"), k.fromRunningRows);
        const QStringList rows = rowsOf(*p.statement);
        if (!k.rows.isEmpty())
            EXPECT_EQ(rows.join('\n').toStdString(), k.rows.join('\n').toStdString());
        if (!k.fromRunningRows)
            continue;
        if (k.dates.to == QDate(2027, 2, 28)) {
            c.dates = dates(k.dates.from, {2027, 3, 1});
            const auto lines = atolReportPrint(company(), c);
            EXPECT_FALSE(lines.statement->sql.contains("AtolInvoiceTotals"));
            EXPECT_EQ(rows.join('\n').toStdString(),
                      rowsOf(*lines.statement).join('\n').toStdString());
        }
        EXPECT_FALSE(rows.isEmpty());
        const QStringList plan = sqlitePlan(p.statement->sql, p.statement->values);
        EXPECT_TRUE(plan.filter("TEMP B-TREE").isEmpty()) << plan.join('\n').toStdString();
        if (!plan.isEmpty())
            EXPECT_TRUE(plan.first().contains("AtolInvoiceTotals_MONTH_FOLDERNO"))
                << plan.join('\n').toStdString();
    }
    test::expectBooksAgree(company(), year);
}

// The preview of a month's summary by folder, over more pages than it keeps, read in parts from
// the running rows: moved to its end and then a page at a time (PageDown) from the first, each
// page is that of the whole summary the lines give for the same days.
TEST_F(AtolReportsTest, TheMonthsSummaryByFolderPagedIsTheWholeSummaryOfTheLines) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    const platform::Db &co = company();
    // 3,400 folders of February numbered out of date order, every 13th refunded and every 17th
    // cancelled, each with a line on its own invoice and every third with another on a second,
    // in the categories round; and a few of January and March (after its first) around them.
    std::vector<QVariantList> folders, lines;
    for (int i = 1; i <= 3420; ++i) {
        const QString no = QStringLiteral("F%1").arg((i * 7919) % 10007, 5, 10, QLatin1Char('0'));
        const QDate date =
            i > 3400 ? QDate(2027, i % 2 ? 1 : 3, 2 + i % 27) : QDate(2027, 2, 1 + i % 28);
        folders.push_back({no, QStringLiteral("Customer %1").arg(i % 97), 7001, date,
                           i % 13 == 0   ? 3
                           : i % 17 == 0 ? 4
                                         : 2});
        for (int n = 0; n < (i % 3 == 0 ? 2 : 1); ++n)
            lines.push_back({10 * i + n, no, date.addDays(n), 10 * i + n, (i + n) % 8,
                             Money::fromWhole(100 + i % 50).toVariant(),
                             Money::fromWhole(110 + i % 60).toVariant()});
    }
    addFoldersAndLines(folders, lines);
    AtolChoice c;
    c.heading = "ATOL Summary Report-2";
    c.detailed = false;
    c.dates = dates({2027, 2, 1}, {2027, 2, 28});
    const engine::TemplatePrint month = atolReportPrint(company(), c);
    ASSERT_TRUE(month.statement->sql.contains("AtolInvoiceTotals"));
    c.dates = dates({2027, 2, 1}, {2027, 3, 1});
    engine::TemplatePrint fromLines = atolReportPrint(company(), c);
    ASSERT_FALSE(fromLines.statement->sql.contains("AtolInvoiceTotals"));
    fromLines.parameterFields = month.parameterFields; // the same heading

    ASSERT_TRUE(engine::printTemplate(fromLines)) << responder.lastText().toStdString();
    const engine::RenderedReport whole = engine::reportControl().lastPreview()->report();
    expectPagedAsWhole(month, whole);
    test::expectBooksAgree(co, year);
}

// A month's summary, by invoice and by folder, reads its first page's rows in print order from a
// month index of the invoices kept whole, one row an invoice and folder whatever its categories,
// with nothing sorted before the first page, on both back ends (1,000 folders of February, each
// invoice over two categories, among 5,000 of other months); by invoice the rows the lines give.
TEST_F(AtolReportsTest, AMonthsSummaryReadsItsFirstPartFromTheMonthIndexInPrintOrder) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    const platform::Db &co = company();
    std::vector<QVariantList> folders, lines;
    for (int i = 1; i <= 6000; ++i) {
        const QString no = QStringLiteral("F%1").arg((i * 7919) % 10007, 5, 10, QLatin1Char('0'));
        // Every sixth in February, the others over the year's other months.
        const int month = i % 6 == 0 ? 2 : i % 11 == 0 ? 1 : 3 + i % 10;
        const QDate date(2027, month, 1 + i % 28);
        folders.push_back({no, QStringLiteral("Customer %1").arg(i % 97), 7001, date, 2});
        for (int n = 0; n < 2; ++n)
            lines.push_back({20000 + i, no, date, 2 * i + n, (i + n) % 8,
                             Money::fromWhole(100).toVariant(), Money::fromWhole(110).toVariant()});
    }
    addFoldersAndLines(folders, lines);
    const bool sqlite = co.backend() == platform::Backend::Sqlite;
    for (const char *table : {"FolderMaster", "AtolInvoiceTotals", "AtolFolderInvoices"})
        co.exec(QStringLiteral("ANALYZE ") + table);
    const struct {
        const char *heading, *index;
    } cases[] = {{"ATOL Summary Report", "AtolInvoiceTotals_MONTH_INVOICENO"},
                 {"ATOL Summary Report-2", "AtolInvoiceTotals_MONTH_FOLDERNO"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.heading);
        AtolChoice c;
        c.heading = k.heading;
        c.detailed = false;
        c.dates = dates({2027, 2, 1}, {2027, 2, 28});
        const engine::TemplatePrint p = atolReportPrint(company(), c);
        ASSERT_TRUE(p.statement);
        // A page's rows, read as the preview reads a part of the statement.
        QVariantList values = p.statement->values;
        values << 60 << 0;
        const QStringList steps = test::planSteps(
            co, QStringLiteral("SELECT * FROM (%1) r LIMIT ? OFFSET ?").arg(p.statement->sql),
            values);
        const QString plan = steps.join('\n');
        if (sqlite) {
            EXPECT_TRUE(plan.contains(QLatin1String(k.index))) << plan.toStdString();
            EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
        } else {
            EXPECT_TRUE(steps.value(0).startsWith("Limit")) << plan.toStdString();
            EXPECT_TRUE(plan.contains(QLatin1String(k.index).toString().toLower()))
                << plan.toStdString();
            EXPECT_FALSE(plan.contains("Sort") || plan.contains("Seq Scan")) << plan.toStdString();
        }
        const QStringList rows = rowsOf(*p.statement);
        EXPECT_EQ(rows.size(), 1000);
        if (c.heading != "ATOL Summary Report-2")
            EXPECT_EQ(rows, summaryOfLines(c));
    }
    test::expectBooksAgree(co, year);
}

// The invoices are walked once the period holds a quarter of the folders or more.
TEST_F(AtolReportsTest, TheSummaryWalksTheInvoicesWhenThePeriodHoldsAQuarterOfTheFolders) {
    TARVIK_REQUIRE_DATABASE();
    EXPECT_FALSE(atolWalksInvoices(company(), FirstQuarter2027)); // no folders at all
    quarterFolders(); // three of its four folders in the first quarter, one in April
    folder("B1", {2027, 5, 1}, 7001, "May Folder", 2);
    folder("B2", {2027, 5, 2}, 7001, "May Folder", 2);
    folder("B3", {2027, 5, 3}, 7001, "May Folder", 2);
    folder("B4", {2027, 5, 4}, 7001, "May Folder", 2);
    const struct {
        DateBoxes dates;
        bool walked;
    } cases[] = {
        {FirstQuarter2027, true},                   // 3 of 8
        {dates({2027, 5, 1}, {2027, 5, 2}), true},  // 2 of 8, a quarter
        {dates({2027, 4, 1}, {2027, 4, 1}), false}, // 1 of 8
        {dates({2025, 1, 1}, {2025, 12, 31}), false},
        {{"01/Jan/2027", "", QDate(2027, 1, 1), {}}, true}, // no end: no date test
    };
    for (const auto &k : cases)
        EXPECT_EQ(atolWalksInvoices(company(), k.dates), k.walked)
            << k.dates.fromText.toStdString();
}

// The lines of one invoice, which all share its number, come out in one order on either back end
// and whatever the order they were written in: by folder item, then what they print, text in
// code-point order ("Banana" before "apple") whatever the server's locale; the landscape's
// suppliers of one item alike.
TEST_F(AtolReportsTest, TheDetailedStatementListsAnInvoicesLinesInOneOrder) {
    TARVIK_REQUIRE_DATABASE();
    addParty(7001, "C1", "Ann Travel", 0, 2);
    folder("T1", {2027, 2, 1}, 7001, "Tie Travel", 2);
    {
        const platform::Db &co = company();
        platform::Transaction tx(co);
        // Written against the order they print in.
        platform::insertRows(co, "InvoiceDetails",
                             {"INVOICENO", "FOLDERNO", "INVDATE", "PRTYCODE", "ITEMNO",
                              "DESCRIPTION", "BUYAMT", "SELLAMT", "YEARID"},
                             {{41, "T1", QDate(2027, 2, 1), 7001, 3, "car", 30, 33, "2026"},
                              {41, "T1", QDate(2027, 2, 1), 7001, 2, "apple", 7, 8, "2026"},
                              {41, "T1", QDate(2027, 2, 1), 7001, 1, "hotel", 10, 11, "2026"},
                              {41, "T1", QDate(2027, 2, 1), 7001, 2, "apple", 5, 6, "2026"},
                              {41, "T1", QDate(2027, 2, 1), 7001, 2, "Banana", 9, 9, "2026"},
                              {40, "T1", QDate(2027, 2, 1), 7001, 4, "deposit", 1, 1, "2026"}});
        core::rebuildFolderTotals(co);
        tx.commit();
    }
    pricedItem("T1", 2, "alpha air");
    pricedItem("T1", 2, "Zeta Air");
    pricedItem("T1", 1, "Inn");
    pricedItem("T1", 3, "Cars");
    pricedItem("T1", 4, "Desk");

    const auto printed = [&](bool landscape) {
        AtolChoice c;
        c.dates = FirstQuarter2027;
        c.landscape = landscape;
        const auto p = atolReportPrint(company(), c);
        QStringList rows;
        company().forEach(p.statement->sql, p.statement->values, [&](const platform::Row &r) {
            QString row = r.text("INVOICENO") + '/' + r.text("DESCRIPTION") + '/' +
                          r.money("BUYAMT").toString();
            if (landscape)
                row += '/' + r.text("SUPPNAME");
            rows << row;
            return true;
        });
        return rows;
    };
    EXPECT_EQ(printed(false), (QStringList{"40/deposit/1.00", "41/hotel/10.00", "41/Banana/9.00",
                                           "41/apple/5.00", "41/apple/7.00", "41/car/30.00"}));
    EXPECT_EQ(printed(true),
              (QStringList{"40/deposit/1.00/Desk", "41/hotel/10.00/Inn", "41/Banana/9.00/Zeta Air",
                           "41/Banana/9.00/alpha air", "41/apple/5.00/Zeta Air",
                           "41/apple/5.00/alpha air", "41/apple/7.00/Zeta Air",
                           "41/apple/7.00/alpha air", "41/car/30.00/Cars"}));
    test::expectBooksAgree(company(), year);
}

TEST_F(AtolReportsTest, StatementsLeaveOutRefundedAndCancelledFoldersButTheLandscapeKeepsRefunds) {
    TARVIK_REQUIRE_DATABASE();
    quarterFolders();
    folder("R1", {2027, 2, 1}, 7001, "Refunded Rita", 3);
    folder("X1", {2027, 2, 2}, 7001, "Cancelled Carl", 4);
    line({"R1", 21, 3, 1, "R1 flight", "40", "4", "44", "40"});
    line({"X1", 22, 3, 1, "X1 flight", "60", "6", "66", "60"});
    pricedItem("R1", 210, "Sky's Air");
    pricedItem("A1", 110, "Sun Air");

    AtolChoice c;
    c.dates = FirstQuarter2027;
    ASSERT_TRUE(engine::printTemplate(atolReportPrint(company(), c)))
        << responder.lastText().toStdString();
    QString text = printedText();
    EXPECT_TRUE(text.contains("A2 refund")) << text.toStdString();
    EXPECT_TRUE(text.contains("858.00")); // 330 + 550 + 110 - 220 + 88
    for (const char *absent : {"Refunded Rita", "Cancelled Carl", "A4 flight"})
        EXPECT_FALSE(text.contains(absent)) << absent;

    c.landscape = true;
    ASSERT_TRUE(engine::printTemplate(atolReportPrint(company(), c)))
        << responder.lastText().toStdString();
    text = printedText();
    EXPECT_TRUE(text.contains("Refunded Rita")) << text.toStdString();
    EXPECT_TRUE(text.contains("Sky's Air"));
    EXPECT_TRUE(text.contains("Sun Air"));
    EXPECT_FALSE(text.contains("Cancelled Carl"));

    c.landscape = false;
    c.detailed = false;
    c.heading = "ATOL Summary Report-2";
    ASSERT_TRUE(engine::printTemplate(atolReportPrint(company(), c)))
        << responder.lastText().toStdString();
    text = printedText();
    EXPECT_TRUE(text.contains("ATOL Summary Report-2")) << text.toStdString();
    EXPECT_TRUE(text.contains("440.00")); // folder A2: 550 + 110 - 220
}

TEST_F(AtolReportsTest, SaleAnalysisTotalsEachProductAndCanLeaveOutCommissionOnlyLines) {
    TARVIK_REQUIRE_DATABASE();
    quarterFolders();
    product(1, "Air Ticket");
    product(2, "Hotel");
    line({"A3", 16, 1, 2, "A3 commission", "0", "25", "0", "0"}, "Y");
    SaleAnalysisChoice c;
    c.heading = "Sale Analysis Summary";
    ASSERT_TRUE(engine::printTemplate(saleAnalysisPrint(c))) << responder.lastText().toStdString();
    QString text = printedText();
    // Air: 330 + 550 - 220 + 88 + 990 sold; hotel 110 sold and 10 + 25 commission.
    EXPECT_TRUE(text.contains("1738.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("35.00"));
    EXPECT_LT(text.indexOf("Air Ticket"), text.indexOf("Hotel")); // product code order

    c.withoutCommission = true;
    ASSERT_TRUE(engine::printTemplate(saleAnalysisPrint(c))) << responder.lastText().toStdString();
    text = printedText();
    EXPECT_FALSE(text.contains("35.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("10.00"));
}

// Two users run the range report at once: each prints only its own rows, and the totals are
// those of the printed rows.
TEST_F(AtolReportsTest, TwoSessionsFillingTheRangeReportEachPrintOnlyTheirOwnRows) {
    TARVIK_REQUIRE_DATABASE();
    quarterFolders();
    line({"A1", 17, 6, 1, "A1 other holder", "70", "0", "70", "70"});
    line({"A4", 18, 2, 1, "A4 supplier", "45", "0", "45", "45"});
    pricedItem("A1", 170, "O'Hara Flights");
    company().exec("INSERT INTO AirSegDetails (FOLDERNO, ITEMNO, AIRDATE) VALUES ('A4', 1, ?)",
                   {QDate(2027, 3, 20)}); // A4 flies in the first quarter
    // The item and the segment written as the folder save writes them, which refreshes.
    core::refreshFolderTotals(company(), QStringList{"A1", "A4"});

    const qint64 mine = 101, theirs = 202;
    const AtolRangeTotals first = fillAtolRange(company(), mine, {2027, 1, 1}, {2027, 3, 31});
    const AtolRangeTotals second = fillAtolRange(company(), theirs, {2027, 1, 1}, {2027, 1, 31});
    EXPECT_EQ(first.own.toString(), "1680.00"); // 300 + 600 - 200 + 80 + 900 (A4 by its flight)
    EXPECT_EQ(first.other.toString(), "115.00");
    EXPECT_EQ(second.own.toString(), "300.00");
    EXPECT_EQ(second.other.toString(), "70.00");
    EXPECT_EQ(company()
                  .scalar("SELECT SUPPNAME FROM AtolReport WHERE SESSIONID = ? AND INVOICENO = 17",
                          {mine})
                  .toString(),
              "O'Hara Flights");

    ASSERT_TRUE(engine::printTemplate(atolRangePrint(mine))) << responder.lastText().toStdString();
    QString text = printedText();
    EXPECT_TRUE(text.contains("01/Jan/2027")) << text.toStdString();
    EXPECT_TRUE(text.contains("1680.00"));
    EXPECT_TRUE(text.contains("O'Hara Flights"));
    ASSERT_TRUE(engine::printTemplate(atolRangePrint(theirs)))
        << responder.lastText().toStdString();
    text = printedText();
    EXPECT_TRUE(text.contains("31/Jan/2027")) << text.toStdString();
    EXPECT_FALSE(text.contains("1680.00"));
    EXPECT_FALSE(text.contains("45.00"));

    // Filling again replaces only that session's rows; an empty range still prints its period.
    fillAtolRange(company(), mine, {2027, 7, 1}, {2027, 7, 31});
    ASSERT_TRUE(engine::printTemplate(atolRangePrint(mine))) << responder.lastText().toStdString();
    text = printedText();
    EXPECT_TRUE(text.contains("01/Jul/2027")) << text.toStdString();
    EXPECT_FALSE(text.contains("1680.00"));
    EXPECT_EQ(company()
                  .scalar("SELECT COUNT(*) FROM AtolReportOwn WHERE SESSIONID = ?", {theirs})
                  .toInt(),
              1);
    test::expectBooksAgree(company(), year);
}

// The range report's rows come from the running rows the saves keep; for every range they are
// the rows the stored queries give from the lines: folders dated by their first flight, a folder
// without flights by its own date, a cancelled folder left out, a line's supplier its item's.
TEST_F(AtolReportsTest, TheRangeFillGivesTheRowsOfTheStoredQueries) {
    TARVIK_REQUIRE_DATABASE();
    quarterFolders();
    folder("A5", {2027, 2, 1}, 7001, "Cancelled Carl", 4);
    passengers("A5", 3);
    line({"A5", 19, 3, 1, "A5 flight", "60", "0", "60", "60"});
    line({"A1", 17, 6, 1, "A1 other holder", "70", "0", "70", "70"});
    line({"A4", 18, 2, 1, "A4 supplier", "45", "0", "45", "45"});
    line({"A3", 20, 4, 1, "A3 agency", "10", "0", "10", "10"});
    pricedItem("A1", 170, "O'Hara Flights");
    pricedItem("A2", 120, "Sky's Air");
    company().exec("INSERT INTO AirSegDetails (FOLDERNO, ITEMNO, AIRDATE) VALUES ('A4', 1, ?), "
                   "('A4', 2, ?), ('A2', 1, ?)",
                   {QDate(2027, 3, 20), QDate(2027, 5, 2), QDate(2027, 4, 2)});
    core::refreshFolderTotals(company(), QStringList{"A1", "A2", "A4"}); // as the saves do

    // A work table's rows of the session, or a stored query's of the range, in one order.
    const auto rows = [&](const QString &sql, const QVariantList &values) {
        QStringList out;
        for (const platform::Row &r : company().rows(sql, values))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.text("INVOICENO"), r.money("PAYABLE").toString(), r.text("TYPEOFINV"),
                            r.text("SUPPNAME"), r.text("NOOFPASS"));
        return out;
    };
    const qint64 session = 303;
    const auto filled = [&](const char *table) {
        return rows(QStringLiteral("SELECT INVOICENO, PAYABLE, TYPEOFINV, SUPPNAME, NOOFPASS FROM "
                                   "%1 WHERE SESSIONID = ? ORDER BY INVOICENO, TYPEOFINV")
                        .arg(QLatin1String(table)),
                    {session});
    };
    const auto queried = [&](const char *query, const QDate &from, const QDate &to) {
        return rows(QStringLiteral("SELECT InvoiceNo AS INVOICENO, SumOfPayable AS PAYABLE, "
                                   "TYPEOFINV, SUPPNAME, NOOFPASS FROM %1 WHERE AirDate >= ? AND "
                                   "AirDate <= ? ORDER BY InvoiceNo, TYPEOFINV")
                        .arg(QLatin1String(query)),
                    {from, to});
    };
    const struct {
        QDate from, to;
        qsizetype own, other; // rows of each table
    } ranges[] = {
        {{2027, 1, 1}, {2027, 3, 31}, 3, 2},  // A4 in by its first flight, A2 out by its own
        {{2027, 1, 10}, {2027, 1, 10}, 1, 1}, // one day
        {{2027, 3, 31}, {2027, 4, 30}, 2, 0}, // A2's flight, not A4's later one
        {{2027, 1, 1}, {2027, 12, 31}, 5, 2}, // the year
        {{2027, 6, 1}, {2027, 6, 30}, 0, 0},  // nothing
    };
    for (const auto &r : ranges) {
        fillAtolRange(company(), session, r.from, r.to);
        const QString range =
            r.from.toString(Qt::ISODate) + QLatin1Char(' ') + r.to.toString(Qt::ISODate);
        EXPECT_EQ(filled("AtolReportOwn"), queried("QryOwn", r.from, r.to)) << range.toStdString();
        EXPECT_EQ(filled("AtolReport"), queried("Query8", r.from, r.to)) << range.toStdString();
        EXPECT_EQ(filled("AtolReportOwn").size(), r.own) << range.toStdString();
        EXPECT_EQ(filled("AtolReport").size(), r.other) << range.toStdString();
    }
    test::expectBooksAgree(company(), year);
}

// A company from before the range report: the upgrade creates its tables and views.
TEST_F(AtolReportsTest, AnOlderCompanyGetsTheReportViewsAndWorkTables) {
    TARVIK_REQUIRE_DATABASE();
    const platform::Db &co = company();
    for (const char *view :
         {"AtolPackage", "Query8", "QryOwn", "CustSalesSum", "CCReStmt", "PCashPay_2026"})
        co.exec(QStringLiteral("DROP VIEW %1").arg(view));
    for (const char *table : {"Atol", "AtolReport", "AtolReportOwn"})
        platform::dialect::dropTable(co, table);
    platform::schema::stamp(co, platform::schema::Family::Company, 43);

    platform::schema::upgrade(co, platform::schema::Family::Company);

    for (const char *view :
         {"AtolPackage", "Query8", "QryOwn", "CustSalesSum", "CCReStmt", "PCashPay_2026"})
        EXPECT_EQ(co.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(view)).toInt(), 0)
            << view;
}

} // namespace
