/*
 * Checks, against a test company's database, how an account's vouchers are summed by type, listed,
 * charted by month and traced back to the form that entered them. Some tests drive the activity
 * panel inside the nominal record form; others call the reading functions directly with a company,
 * a year and an account kind. Rows have to be stored before the form is opened or a function is
 * called, because the results come from what the tables hold then. The expected totals follow from
 * the few lines a test adds, so a changed amount means reworking the figures after it.
 */
#include "accounts/masters/AccountActivity.h"
#include "LedgerFixture.h"
#include "VoucherFormStandIn.h"
#include "accounts/masters/forms/AccountActivityPanel.h"
#include "accounts/masters/forms/FNomRecord.h"
#include "core/ui/MonthlyChartView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::masters;
using core::rt;

namespace {

class AccountActivityTest : public test::LedgerTest {
protected:
    // The form learns its account from the runtime state, not from an argument, so the code and
    // the edit flag are set before the registry is asked for it. Unloading first keeps an instance
    // left over from an earlier call, possibly on another account, from being handed back.
    forms::FNomRecord *openOnActivity(qint64 code) {
        core::FormRegistry::instance().unloadForm("FNomRecord");
        rt().vnRecordCode = code;
        rt().vbEditRecord = true;
        auto *f =
            qobject_cast<forms::FNomRecord *>(core::FormRegistry::instance().form("FNomRecord"));
        f->SNominalRecord->setCurrentIndex(1);
        return f;
    }
    // A missing item gives a null string, which compares equal to "", so an expectation of ""
    // can't tell an absent cell from an empty one.
    static QString cell(const QTableWidget *t, int row, int column) {
        const QTableWidgetItem *i = t->item(row, column);
        return i ? i->text() : QString();
    }
    // Account 200 with journals of 500 debit and 200 credit and an opening debit of 100.
    void journalAccount() {
        addAccount(200, 12, "500", "Fares");
        addNominalRow(200, year.start, "100", "0");
        // The two debits make 300 + 200 = 500. The opening 100 sits in the nominal row and not in
        // a voucher, so it stays out of the count of 3.
        addLine(200, 5, 1, QDate(2026, 5, 1), "300", "0");
        addLine(200, 5, 2, QDate(2026, 6, 1), "200", "0");
        addLine(200, 5, 3, QDate(2026, 7, 1), "0", "200");
    }
};

TEST_F(AccountActivityTest, TheSummaryTotalsTheYearAndAddsTheOpeningOnRequest) {
    TARVIK_REQUIRE_DATABASE();
    journalAccount();
    auto *f = openOnActivity(200);
    forms::AccountActivityPanel *a = f->activity;
    ASSERT_EQ(a->ListVActivity->rowCount(), 1);
    EXPECT_EQ(cell(a->ListVActivity, 0, 0), "Journal");
    EXPECT_EQ(cell(a->ListVActivity, 0, 1), "01/Apr/2026 - 31/Mar/2027");
    EXPECT_EQ(cell(a->ListVActivity, 0, 2), "3");
    EXPECT_EQ(cell(a->ListVActivity, 0, 3), "500.00");
    EXPECT_EQ(cell(a->ListVActivity, 0, 4), "200.00");
    EXPECT_EQ(a->labBalanceTitle->text(), "Balance (Dr). ");
    EXPECT_EQ(a->lblBalance->text(), "300.00");
    // Until the box is ticked the opening is left out of both the label and the balance: 500 - 200
    // = 300.
    EXPECT_EQ(a->lblOpBalance->text(), "");

    a->chkOpBalance->click();
    EXPECT_EQ(a->lblOpBalance->text(), "100.00 [Dr.]");
    // The opening joins the debit side: 500 + 100 = 600, and 600 - 200 leaves 400.
    EXPECT_EQ(a->labDrTotal->text(), "600.00");
    EXPECT_EQ(a->lblBalance->text(), "400.00");

    // The vouchers of the row, and a journal drills down to the voucher form.
    a->showVoucherList(0);
    EXPECT_TRUE(a->voucherFrameVisible());
    EXPECT_EQ(a->fmeVou->title(), "Journal");
    ASSERT_EQ(a->lstVouCher->rowCount(), 3);
    EXPECT_EQ(cell(a->lstVouCher, 0, 0), "1");
    EXPECT_EQ(cell(a->lstVouCher, 0, 1), "01/May/2026");
    // Row 2 is the credit voucher. Its debit cell holds a single space, not an empty string.
    EXPECT_EQ(cell(a->lstVouCher, 2, 2), " ");
    EXPECT_EQ(cell(a->lstVouCher, 2, 3), "200.00");
    f->cmdCancel_Click(); // hides the frame, nothing else
    EXPECT_FALSE(a->voucherFrameVisible());
    // The record is still loaded after the cancel; only the voucher frame has gone.
    EXPECT_FALSE(f->formEmpty());
}

TEST_F(AccountActivityTest, AnAccountWithoutLinesShowsNothing) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(200, 12, "500", "Fares");
    addNominalRow(200, year.start, "100", "0");
    auto *f = openOnActivity(200);
    f->activity->chkOpBalance->click();
    // The stored opening of 100 isn't enough to fill the labels: with no voucher lines they stay
    // blank even with the box ticked.
    EXPECT_EQ(f->activity->ListVActivity->rowCount(), 0);
    for (QLabel *l : {f->activity->lblOpBalance, f->activity->lblBalance, f->activity->labDrTotal,
                      f->activity->labCrTotal})
        EXPECT_EQ(l->text(), "") << l->objectName().toStdString();
}

TEST_F(AccountActivityTest, PartyAndBankSumsArePlacedByVoucherType) {
    TARVIK_REQUIRE_DATABASE();
    addParty(1001, "C1", "Alpha", 0, 2);
    // Party items carry one signed amount. A negative one is reported as a positive credit, so
    // -400 becomes a credit of 400, and the balance is 1000 - 400 - 50 = 550 debit.
    addItem("TACR", 1001, 10, 1, QDate(2026, 5, 1), "1000");
    addItem("TACR", 1001, 1, 2, QDate(2026, 5, 2), "-400");
    addItem("TACR", 1001, 3, 3, QDate(2026, 5, 3), "-50");
    addItem("TACR", 1001, 10, 4, QDate(2027, 3, 30), "9"); // after the report end
    // The end is moved back to 1 March before the read, which leaves the item of 30 March outside.
    // Were it counted, type 10 would show 1009 and a count of 2.
    year.reportTo = QDate(2027, 3, 1);
    ActivitySummary s = readActivitySummary(company(), year, ActivityKind::Customer, 1001, false);
    ASSERT_EQ(s.rows.size(), 3u);
    // Keyed by type so the checks don't depend on row order. Indexing a map creates a blank row
    // for an absent type, which is why the row count is asserted first.
    std::map<int, ActivityRow> byType;
    for (const ActivityRow &r : s.rows)
        byType[r.type] = r;
    EXPECT_EQ(byType[10].debit, m("1000"));
    EXPECT_EQ(byType[10].count, 1);
    EXPECT_EQ(byType[1].credit, m("400"));
    EXPECT_EQ(byType[3].credit, m("50")); // a bank receipt is a credit to the customer
    EXPECT_TRUE(byType[3].debit.isZero());
    EXPECT_EQ(s.balanceSide, BalanceSide::Debit);
    EXPECT_EQ(s.balance, m("550"));

    // A bank account: a receipt's debit, a payment's credit, 50 and 51 crossed over.
    addAccount(300, 20, "900", "Bank", "B");
    addLine(300, 3, 1, QDate(2026, 5, 1), "70", "0");
    addLine(300, 4, 2, QDate(2026, 5, 1), "0", "20");
    addLine(300, 50, 3, QDate(2026, 5, 1), "5", "0");
    s = readActivitySummary(company(), year, ActivityKind::Bank, 300, false);
    // These rows are checked by position, so the order 3, 4, 50 matters here. The type 50 line was
    // stored as a debit of 5 and comes back as a credit of 5.
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0].debit, m("70"));
    EXPECT_EQ(s.rows[1].credit, m("20"));
    EXPECT_EQ(s.rows[2].credit, m("5"));
    EXPECT_TRUE(s.rows[2].debit.isZero());
}

TEST_F(AccountActivityTest, DrillDownNamesTheFormThatMadeTheVoucher) {
    TARVIK_REQUIRE_DATABASE();
    // Vouchers 11 and 12 differ only in number and in the closing "T" or "F", and that flag
    // decides between FAgeIng and FTran in the cases below.
    addLine(1, 1, 11, QDate(2026, 5, 1), "10", "0", 0, "T");
    addLine(1, 1, 12, QDate(2026, 5, 1), "10", "0", 0, "F");
    addLine(1, 12, 13, QDate(2026, 5, 1), "10", "0", 77);
    company().exec("INSERT INTO QEL0008SA_2026 (TRANID, BNO) VALUES (55, 'INV-9')");
    struct Case {
        ActivityKind kind;
        int type;
        qint64 number;
        qint64 tranId;
        const char *message;
        const char *form;
        const char *member;
    };
    // Three outcomes are covered: a message and no form, neither message nor form, and a form with
    // or without a member to call. Type 3 shows that the kind matters too: a customer gets a
    // message, a nominal account gets nothing. A voucher number of 0 and the unknown type 99 also
    // lead nowhere.
    const Case cases[] = {
        {ActivityKind::Nominal, 9, 1, 0, "Please select from Member Detail", "", ""},
        {ActivityKind::Customer, 9, 1, 0, "Please select from Member Detail", "", ""},
        {ActivityKind::Customer, 3, 1, 0, "Please select detail from Bank Detail", "", ""},
        {ActivityKind::Bank, 4, 1, 0, "", "FTran", "DisplayBankTransaction"},
        {ActivityKind::Nominal, 3, 1, 0, "", "", ""},
        {ActivityKind::Nominal, 5, 0, 0, "", "", ""},
        {ActivityKind::Nominal, 1, 11, 0, "", "FAgeIng", ""},
        {ActivityKind::Nominal, 1, 12, 0, "", "FTran", "DisplayDetails"},
        {ActivityKind::Nominal, 5, 4, 0, "", "FTran", "DisplayJournalDetails"},
        {ActivityKind::Nominal, 10, 4, 55, "", "FSales", "DisplaySalesDetails"},
        {ActivityKind::Customer, 11, 4, 0, "", "FSales", "DisplaySalesReturnDetails"},
        {ActivityKind::Supplier, 12, 13, 0, "", "FPurch", ""},
        {ActivityKind::Nominal, 16, 8, 0, "", "FService", "fnSelectServiceDetails"},
        {ActivityKind::Nominal, 99, 8, 0, "", "", ""},
    };
    for (const Case &c : cases) {
        const DrillDown d = drillDownTarget(
            company(), year, c.kind, {c.number, QDate(2026, 5, 1), {}, {}, c.type, c.tranId});
        const std::string at = "type " + std::to_string(c.type);
        EXPECT_EQ(d.message, c.message) << at;
        EXPECT_EQ(d.form, c.form) << at;
        EXPECT_EQ(d.member, c.member) << at;
    }
    // The nominal line's sales invoice is named by its bill number; the receipts form gets the
    // number in its receipt box; the supplier's purchase finds its document by the lines.
    EXPECT_EQ(drillDownTarget(company(), year, ActivityKind::Nominal, {4, {}, {}, {}, 10, 55})
                  .arguments.value(0),
              "INV-9");
    const DrillDown ageing =
        drillDownTarget(company(), year, ActivityKind::Nominal, {11, {}, {}, {}, 1, 0});
    EXPECT_EQ(ageing.focus, "txtVouNo");
    EXPECT_TRUE(ageing.enterInFocus);
    const DrillDown purchase =
        drillDownTarget(company(), year, ActivityKind::Supplier, {13, {}, {}, {}, 12, 0});
    ASSERT_EQ(purchase.writes.size(), 2u);
    // The voucher is passed with a transaction id of 0, so 77 has to come from the line stored for
    // number 13.
    EXPECT_EQ(purchase.writes[1].value.toLongLong(), 77);
}

TEST_F(AccountActivityTest, AVoucherOpensItsRegisteredFormOnlyWhenItIsFound) {
    TARVIK_REQUIRE_DATABASE();
    journalAccount();
    for (bool finds : {false, true}) {
        core::FormRegistry::instance().unloadForm("FTran");
        core::FormRegistry::instance().registerForm(
            "FTran", [finds] { return new VoucherFormStandIn(finds); });
        auto *f = openOnActivity(200);
        f->activity->showVoucherList(0);
        // The argument is a row counted from 0, so row 1 is voucher number 2, as the recorded call
        // shows.
        f->activity->openVoucher(1);
        auto *tran =
            qobject_cast<VoucherFormStandIn *>(core::FormRegistry::instance().loadedForm("FTran"));
        ASSERT_NE(tran, nullptr);
        EXPECT_EQ(tran->calls, QStringList{"DisplayJournalDetails(2)"});
        EXPECT_EQ(tran->property("mVrType").toInt(), 5);
        EXPECT_EQ(tran->txtRecVouNo->text(), "2");
        // The form is loaded and asked for the voucher in both passes; only its visibility depends
        // on the answer.
        EXPECT_EQ(tran->isVisible(), finds);
    }
    core::FormRegistry::instance().unloadForm("FTran");
}

TEST_F(AccountActivityTest, TheChartTakesCalendarMonthsOfBothYears) {
    TARVIK_REQUIRE_DATABASE();
    addAccount(200, 12, "500", "Fares");
    addLine(200, 5, 1, QDate(2026, 5, 1), "300", "0");
    addLine(200, 5, 2, QDate(2026, 5, 20), "0", "100");
    addLine(200, 5, 3, QDate(2027, 1, 5), "40", "0");
    MonthlyChart c = readMonthlyChart(company(), year, ActivityKind::Nominal, 200);
    EXPECT_EQ(c.labels[0], "Jan");
    // Slots are calendar months from 0, whatever month the year starts in: May is 4, with 300 -
    // 100 = 200, and January 2027 is 0. June has no lines and stays unset instead of holding zero.
    EXPECT_EQ(c.current[4], m("200"));
    EXPECT_EQ(c.current[0], m("40"));
    EXPECT_FALSE(c.current[5]);
    for (const auto &v : c.previous)
        EXPECT_FALSE(v); // a first year has no previous series

    // A customer: net sales in both years; a receipt does not count.
    test::rows::addYear(company(), "2025", QDate(2025, 4, 1), QDate(2026, 3, 31));
    addParty(1001, "C1", "Alpha", 0, 2);
    addItem("TACR", 1001, 10, 1, QDate(2026, 5, 1), "1000");
    addItem("TACR", 1001, 11, 2, QDate(2026, 5, 9), "-100");
    addItem("TACR", 1001, 1, 3, QDate(2026, 5, 9), "-500");
    addItem("TACR", 1001, 10, 4, QDate(2025, 8, 1), "70", "2025");
    c = readMonthlyChart(company(), year, ActivityKind::Customer, 1001);
    // The return lowers the sale, 1000 - 100 = 900. August of the earlier year lands in slot 7 of
    // the previous series.
    EXPECT_EQ(c.current[4], m("900"));
    EXPECT_EQ(c.previous[7], m("70"));

    // The form's chart tab shows the same table.
    auto *f = new forms::FNomRecord;
    // This form is made directly and not through the registry, so the test has to own it.
    std::unique_ptr<QWidget> owner(f);
    f->LoadRecord(200);
    f->SelectChart();
    EXPECT_EQ(f->MSChart1->chart().current[4], 200.0);
}

} // namespace
