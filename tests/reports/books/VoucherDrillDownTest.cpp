/*
 * Checks how a clicked report row is turned into a plan for opening the voucher's own window.
 * planDrillDown reads the number, type and id from columns that depend on the report variant, asks
 * the lookups about allocations, bills and travel documents, and returns a form with the steps to
 * carry out on it. The table of cases compares each plan as text, and a separate test covers sales
 * bills that belong to travel invoicing. No database is needed, since lambdas stand in for the
 * lookups.
 */
#include "reports/books/VoucherDrillDown.h"

#include <gtest/gtest.h>

using namespace tarvik::reports::books;
using Kind = DrillDownStep::Kind;
using Show = DrillDownPlan::Show;

namespace {

// A ledger row: number in column 0, type code in 13, id in 14.
QStringList ledgerRow(const QString &no, const QString &type, const QString &id) {
    QStringList cells(15, QString());
    cells[0] = no;
    cells[13] = type;
    cells[14] = id;
    return cells;
}

// The first lookup gives the same answer for each voucher, so a case chooses the allocation route
// with one flag. The second finds a document id only for bill B7 and otherwise returns 0. The
// travel lookup is left unset, and a plan for a sale must cope with that.
DrillDownLookups allocated(bool entered) {
    return {[entered](int, qint64) { return entered; },
            [](int, const QString &bill) { return bill == QLatin1String("B7") ? 77 : 0; }};
}

// Puts the steps in one line in the order they would be carried out, so a case fails if a step is
// missing, added or moved. A write reads "name=text" and a call reads "name(arguments)".
QString stepsText(const DrillDownPlan &p) {
    QStringList out;
    for (const DrillDownStep &s : p.steps) {
        switch (s.kind) {
        case Kind::Write:
            out << s.name + QLatin1Char('=') + s.text;
            break;
        case Kind::Focus:
            out << QStringLiteral("focus ") + s.name;
            break;
        case Kind::Enter:
            // The "~" marks an Enter step that does not wait, which would otherwise look the same
            // as one that does.
            out << QStringLiteral("enter ") + s.name + (s.wait ? QString() : QStringLiteral("~"));
            break;
        case Kind::Call: {
            QStringList args;
            for (const QVariant &a : s.arguments)
                args << a.toString();
            out << s.name + QLatin1Char('(') + args.join(u',') + QLatin1Char(')');
            break;
        }
        }
    }
    return out.join(u"; ");
}

} // namespace

// One clicked row and the plan expected from it. An empty form with empty steps means the row must
// open nothing.
struct Case {
    const char *what;
    DrillDownVariant variant;
    QStringList cells;
    bool allocation;
    const char *form;
    const char *accountKind;
    const char *steps;
    Show show;
};

// Carries no state; each Case becomes a test of its own through the instantiation below.
class DrillDownCases : public ::testing::TestWithParam<Case> {};

TEST_P(DrillDownCases, Plan) {
    const Case &c = GetParam();
    const DrillDownPlan p = planDrillDown(c.variant, c.cells, allocated(c.allocation));
    EXPECT_EQ(p.form, QString::fromLatin1(c.form)) << c.what;
    EXPECT_EQ(p.accountKindPanel, QString::fromLatin1(c.accountKind)) << c.what;
    EXPECT_EQ(stepsText(p), QString::fromLatin1(c.steps)) << c.what;
    // An empty plan's show value is not compared, so the one given in such a case has no effect.
    if (!p.isEmpty()) {
        EXPECT_EQ(p.show, c.show) << c.what;
    }
}

// The voucher number is in column 2, the account in column 7 and the type in column 8. An account
// of "0" marks a row that is not a voucher and opens nothing, even when its type is a known one.
static QStringList dayBookRow(const QString &no, const QString &nac, const QString &type) {
    QStringList cells(9, QString());
    cells[2] = no;
    cells[7] = nac;
    cells[8] = type;
    return cells;
}

// These rows carry no type code, so the type comes from the marker in column 1: REC gives 1 and
// PAY gives 2.
static QStringList recPayRow(const QString &marker, const QString &no) {
    return {QString(), marker, no, QString()};
}

// The allocation lookup moves a receipt or payment from FTran to FAgeIng, and the two types fill
// different boxes there. A sale is found by its number and type, but a purchase by its id: the
// ledger row carries 41 itself, while the day book looks up B7 to get 77. An unknown bill B9 still
// opens FPurch, with id 0. The marker " PAY " shows that blanks round it are ignored, and
// 9000000000 that numbers may pass 32 bits. The payment from receipts and payments expects the
// Customer panel, where the ledger's expects Supplier.
INSTANTIATE_TEST_SUITE_P(
    VoucherDrillDown, DrillDownCases,
    ::testing::Values(
        Case{"allocation receipt", DrillDownVariant::Ledger, ledgerRow("12", "1", "12"), true,
             "FAgeIng", "", "txtVrType=1; txtVouNo=12; focus txtVouNo; enter txtVouNo",
             Show::Always},
        Case{"plain receipt", DrillDownVariant::Ledger, ledgerRow("12", "1", "12"), false, "FTran",
             "Customer", "txtFind=; mVrType=1; txtRecVouNo=12; DisplayDetails(12,1)",
             Show::WhenFound},
        Case{"payment", DrillDownVariant::Ledger, ledgerRow("9000000000", "2", "9000000000"), false,
             "FTran", "Supplier",
             "txtFind=; mVrType=2; txtRecVouNo=9000000000; DisplayDetails(9000000000,2)",
             Show::WhenFound},
        Case{"allocation payment", DrillDownVariant::Ledger, ledgerRow("4", "2", "4"), true,
             "FAgeIng", "", "txtVrType=2; txtVNoPay=4; focus txtVNoPay; enter txtVNoPay",
             Show::Always},
        Case{"journal", DrillDownVariant::Ledger, ledgerRow("5", "5", "5"), false, "FTran",
             "Nominal", "mVrType=5; txtRecVouNo=5; DisplayJournalDetails(5)", Show::WhenFound},
        Case{"journal in the cash book", DrillDownVariant::CashBook,
             QStringList{"", "5", "", "5", "5"}, false, "", "", "", Show::Never},
        Case{"sale", DrillDownVariant::Ledger, ledgerRow("31", "10", "900"), false, "FSales", "",
             "txtVrType=10; DisplaySalesDetails(31,10)", Show::Always},
        Case{"purchase return", DrillDownVariant::Ledger, ledgerRow("3", "13", "41"), false,
             "FPurch", "", "txtmVrType=13; TranID=41", Show::WhenTranId},
        Case{"service", DrillDownVariant::Ledger, ledgerRow("8", "16", "8"), false, "FService", "",
             "fnSelectServiceDetails(8,16)", Show::Always},
        Case{"heading row", DrillDownVariant::Ledger, ledgerRow("", "", ""), false, "", "", "",
             Show::Never},
        Case{"total row", DrillDownVariant::Ledger, ledgerRow("", "", "0"), false, "", "", "",
             Show::Never},
        Case{"unknown type", DrillDownVariant::Ledger, ledgerRow("3", "20", "3"), false, "", "", "",
             Show::Never},
        Case{"day book bank", DrillDownVariant::DayBook, dayBookRow("70000", "1", "4"), false,
             "FTran", "Bank",
             "mVrType=4; txtRecVouNo=70000; DisplayBankTransaction(70000,4); enter txtRecVouNo~",
             Show::WhenFound},
        Case{"day book purchase without a document", DrillDownVariant::DayBook,
             dayBookRow("B9", "1", "12"), false, "FPurch", "", "txtmVrType=12; TranID=0",
             Show::Always},
        Case{"day book purchase", DrillDownVariant::DayBook, dayBookRow("B7", "1", "12"), false,
             "FPurch", "", "txtmVrType=12; TranID=77", Show::Always},
        Case{"day book non-voucher", DrillDownVariant::DayBook, dayBookRow("3", "0", "1"), false,
             "", "", "", Show::Never},
        Case{"receipts and payments payment", DrillDownVariant::RecPay, recPayRow(" PAY ", "6"),
             false, "FTran", "Customer",
             "mVrType=2; txtRecVouNo=6; DisplayDetails(6,2); enter txtRecVouNo~", Show::WhenFound},
        Case{"receipts and payments allocation receipt", DrillDownVariant::RecPay,
             recPayRow("REC", "6"), true, "FAgeIng", "",
             "txtVrType=1; txtVouNo=6; focus txtVouNo; enter txtVouNo~", Show::Always},
        Case{"receipts and payments other marker", DrillDownVariant::RecPay, recPayRow("SINV", "6"),
             false, "", "", "", Show::Never}));

// Text without a leading number gives 0 rather than an error, which lets heading and total rows
// pass through. The last value does not fit in 32 bits, so the result must be wider.
TEST(VoucherDrillDown, CellValueTakesTheLeadingNumber) {
    EXPECT_EQ(cellValue(""), 0);
    EXPECT_EQ(cellValue(" 12 "), 12);
    EXPECT_EQ(cellValue("12abc"), 12);
    EXPECT_EQ(cellValue("abc"), 0);
    EXPECT_EQ(cellValue("9000000000"), 9000000000LL);
}

// A sales bill that travel invoicing wrote opens the invoice window that raised it under that
// window's right in every variant that opens sales documents: the travel invoice window under the
// invoice's or credit note's right, the package invoice window under its own for either; a stock
// bill of the same number still opens FSales.
TEST(VoucherDrillDown, ATravelBillOpensItsInvoiceWindowUnderItsRight) {
    struct Row {
        const char *what;
        DrillDownVariant variant;
        QStringList cells;
        int type;
    };
    // A cash book row has the number in column 1 and the type in column 8, unlike the ledger row
    // built above.
    const QStringList cashBookSale{"", "31", "", "", "", "", "", "", "10", "900"};
    // The day book number has blanks round it, and the lookup must still be asked for plain "31".
    const Row rows[] = {
        {"ledger invoice", DrillDownVariant::Ledger, ledgerRow("31", "10", "900"), 10},
        {"ledger credit note", DrillDownVariant::Ledger, ledgerRow("31", "11", "900"), 11},
        {"cash book invoice", DrillDownVariant::CashBook, cashBookSale, 10},
        {"day book credit note", DrillDownVariant::DayBook, dayBookRow(" 31 ", "1", "11"), 11},
    };
    for (const Row &r : rows) {
        for (const bool package : {false, true}) {
            SCOPED_TRACE(std::string(r.what) + (package ? ", package" : ", travel"));
            DrillDownLookups lookups = allocated(false);
            // Records each question put to the lookup. The comparison below with a list of one
            // entry proves that it is asked once per plan, with the right type and bill.
            QStringList asked;
            lookups.travelDocument = [&asked, package](int type, const QString &bill) {
                asked << QString::number(type) + u':' + bill;
                return std::optional<tarvik::core::TravelSalesDocument>(
                    tarvik::core::TravelSalesDocument{QStringLiteral("F-500"), 31, package});
            };
            const DrillDownPlan travel = planDrillDown(r.variant, r.cells, lookups);
            EXPECT_EQ(asked, QStringList{QString::number(r.type) + QStringLiteral(":31")});
            EXPECT_EQ(travel.form, package ? "FInvPackage" : "FInvoice");
            // The package flag decides before the type does: a package credit note needs the same
            // right as a package invoice, and only the other travel bills differ between types 10
            // and 11.
            EXPECT_EQ(travel.right, package        ? "01.12.01.03"
                                    : r.type == 10 ? "01.12.01.09"
                                                   : "01.12.01.06");
            // The plan must stop here if there is no travel invoice, since the lines below
            // dereference it.
            ASSERT_TRUE(travel.travelInvoice);
            EXPECT_EQ(travel.travelInvoice->folderNo, "F-500");
            EXPECT_EQ(travel.travelInvoice->invoiceNo, 31);
            EXPECT_EQ(travel.travelInvoice->package, package);
            // The window is given the folder and invoice number through travelInvoice, so there
            // are no boxes to fill or calls to make.
            EXPECT_TRUE(travel.steps.empty());
        }

        DrillDownLookups lookups = allocated(false);
        // An empty answer means the bill is not from travel invoicing. The plan must then fall
        // back to FSales with no right and no travel invoice, although the number is the same.
        lookups.travelDocument = [](int, const QString &) {
            return std::optional<tarvik::core::TravelSalesDocument>();
        };
        const DrillDownPlan stock = planDrillDown(r.variant, r.cells, lookups);
        EXPECT_EQ(stock.form, "FSales");
        EXPECT_TRUE(stock.right.isEmpty());
        EXPECT_FALSE(stock.travelInvoice);
    }
    // The opener other reports share (the VAT breakdown) routes the same way.
    DrillDownLookups lookups;
    // The package flag is left at its default, which must be false for type 11 to open FInvoice.
    // The bill arrives as text even though the opener is given the number 31.
    lookups.travelDocument = [](int, const QString &bill) {
        return std::optional<tarvik::core::TravelSalesDocument>(
            tarvik::core::TravelSalesDocument{QStringLiteral("F-500"), bill.toLongLong()});
    };
    const DrillDownPlan shared = salesDocumentOpener(11, 31, lookups);
    EXPECT_EQ(shared.form, "FInvoice");
    EXPECT_EQ(shared.right, "01.12.01.06");
    // Called without lookups, the opener cannot know of travel bills and goes to FSales.
    EXPECT_EQ(salesDocumentOpener(11, 31).form, "FSales");
}
