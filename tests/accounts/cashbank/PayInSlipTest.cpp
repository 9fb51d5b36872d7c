/*
 * Runs the pay-in slip functions and their window against a test company's database, and reads the
 * results back from the voucher lines and the cheque register. A slip starts as a PayInSlipEntry
 * built from waiting cheques. savePayInSlip posts it as one voucher and marks its cheques as
 * banked, recallPayInSlip finds it again by document number, and reducePayInSlip takes cheques off
 * and posts what is left. The tests share three cheques of June and a counter that gives out
 * document numbers, so a counter has to be set before the save whose number a test names. The
 * later tests put two clerks on separate connections, or drive the window from listing to printing
 * and deleting.
 */
#include "BankDeskFixture.h"

#include "accounts/cashbank/PayInSlip.h"
#include "accounts/cashbank/forms/PayInSlipWindow.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"
#include "support/RefusedSeries.h"
#include "support/TakeBackTable.h"
#include "support/TestPaths.h"
#include "support/TwoClerks.h"

#include <QDir>
#include <QFile>
#include <map>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using forms::PayInSlipWindow;

namespace {

// Starts each test with cheques 1, 2 and 3 waiting at Main Bank. The helpers build a slip either
// through the window (openSlip) or directly as an entry (slipOf and slip).
class PayInSlipTest : public test::BankDeskTest {
protected:
    void SetUp() override {
        test::BankDeskTest::SetUp();
        // A skip raised in the base SetUp only ends that function, so without this test the
        // cheques below would be added with no database behind them.
        if (IsSkipped())
            return;
        // The amounts 100, 50 and 25 give each choice of cheques a sum of its own: 125 can only be
        // cheques 1 and 3, and 175 only all three. A wrong total therefore tells which cheque was
        // missed or added.
        addCheque({.bdocno = 1, .amount = "100", .chequeDate = QDate(2026, 6, 1)});
        addCheque({.bdocno = 2, .amount = "50", .chequeDate = QDate(2026, 6, 2)});
        addCheque({.bdocno = 3, .amount = "25", .chequeDate = QDate(2026, 6, 3)});
    }
    // The window with Main Bank chosen and its cheques of June listed.
    void openSlip(PayInSlipWindow &w) {
        // The window is reset first and the fields filled afterwards. SelectCardReconciliation
        // comes last because it reads the bank and the dates, and refuses to list anything while
        // no bank is chosen.
        w.fpSetPayinslip();
        w.txtBankName = QStringLiteral("Main Bank");
        w.txtBankCode = QString::number(Bank);
        w.txtBankCtrlCode = QString::number(ChequesIn);
        w.txtDateFrom = QStringLiteral("01/Jun/2026");
        w.txtDateTo = QStringLiteral("30/Jun/2026");
        w.SelectCardReconciliation();
    }
    // A slip of Main Bank banked on 5 June, its cheques still to be added.
    static PayInSlipEntry slipOf(const char *slipNo, const char *cash) {
        PayInSlipEntry e;
        e.slipNo = QString::fromLatin1(slipNo);
        e.bankName = QStringLiteral("Main Bank");
        e.bank = Bank;
        e.chequesAccount = ChequesIn;
        e.dateBanked = QStringLiteral("05/Jun/2026");
        e.cash = m(cash);
        return e;
    }
    // Builds the entry from the cheques that wait at the moment of the call. A number in ticked
    // that is not on that list is dropped without a word, so a cheque already banked by an earlier
    // save cannot be put on a second slip this way.
    PayInSlipEntry slip(const char *slipNo, std::vector<qint64> ticked, const char *cash = "0") {
        PayInSlipEntry e = slipOf(slipNo, cash);
        e.cheques = chequesToBank(company(), Bank, QDate(2026, 6, 1), QDate(2026, 6, 30), false);
        // Cheques that are not chosen stay in the entry with ticked false, as in the window's
        // list. The save has to pass over them: a slip built with {1} also carries cheques 2 and
        // 3.
        for (SlipCheque &c : e.cheques)
            c.ticked = std::find(ticked.begin(), ticked.end(), c.bdocno) != ticked.end();
        return e;
    }
};

TEST_F(PayInSlipTest, OnlyWaitingChequesOfTheBankAndRangeAreOffered) {
    TARVIK_REQUIRE_DATABASE();
    // Each cheque added from here on misses the list for a reason of its own: 10 is for another
    // bank, 11 has another payment method, 12 is dated a day after the range, 13 has status RB,
    // and 14 has another voucher type and status.
    addCheque({.bdocno = 10, .bank = OtherBank});
    addCheque({.bdocno = 11, .paymth = 2});
    addCheque({.bdocno = 12, .chequeDate = QDate(2026, 7, 1)});
    addCheque({.bdocno = 13, .status = "RB"});
    addCheque({.bdocno = 14, .vrtype = 4, .status = "P"});
    // Cheque 3 keeps its status and only gains a slip number, which shows that the slip number
    // alone is enough to keep a cheque off the list.
    company().exec("UPDATE QEL0019 SET PAYINSLIP = 9 WHERE BDOCNO = 3");
    const auto list = chequesToBank(company(), Bank, QDate(2026, 6, 1), QDate(2026, 6, 30), false);
    std::vector<qint64> offered;
    for (const SlipCheque &c : list)
        offered.push_back(c.bdocno);
    // Comparing whole vectors checks the order as well as the choice, and the window's ticks by
    // row number depend on that order.
    EXPECT_EQ(offered, (std::vector<qint64>{1, 2}));
    EXPECT_EQ(list[0].party, "Alba Tours");
    EXPECT_EQ(list[0].amount, m("100"));
}

TEST_F(PayInSlipTest, SlipOfThreeChequesAndCashPostsAndBanksThem) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("PAYISLIPVRNO", 4);
    const qint64 docNo = savePayInSlip(company(), year, slip("501", {1, 2, 3}, "20"));
    EXPECT_EQ(docNo, 4);
    const auto rows = voucher(PayInSlipVoucherType, 4);
    ASSERT_EQ(rows.size(), 3u);
    struct Expected {
        int slno;
        qint64 account, group;
        const char *dr, *cr;
    };
    // The bank is debited with 100 + 50 + 25 + 20 = 195. The credits split that sum into 175 for
    // the cheques-received account and 20 for account 1, which gives up the cash.
    const Expected expected[] = {
        {1, Bank, BankGroup, "195", "0"}, {2, ChequesIn, 17, "0", "175"}, {3, 1, 19, "0", "20"}};
    // ASSIGN carries the slip number typed by the clerk, while VRNO is the document number from
    // the counter. VRDATE is the date banked, not the dates of the cheques.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].integer("SLNO"), expected[i].slno);
        EXPECT_EQ(rows[i].integer("NACCODE"), expected[i].account) << i;
        EXPECT_EQ(rows[i].integer("ACGRPCODE"), expected[i].group) << i;
        EXPECT_EQ(rows[i].money("DRAMT"), m(expected[i].dr)) << i;
        EXPECT_EQ(rows[i].money("CRAMT"), m(expected[i].cr)) << i;
        EXPECT_EQ(rows[i].integer("ASSIGN"), 501);
        EXPECT_EQ(rows[i].integer("CRNCYCODE"), 1);
        EXPECT_EQ(rows[i].date("VRDATE"), QDate(2026, 6, 5));
    }
    // PISCash holds the whole 20 on each of the three rows, not a share of it. Adding the column
    // up over the slip would give 60.
    for (qint64 bdocno : {1, 2, 3}) {
        const auto r = cheque(bdocno);
        EXPECT_EQ(r->text("STATUS"), "RB");
        EXPECT_EQ(r->integer("PAYINSLIP"), 501);
        EXPECT_EQ(r->date("DATEBANK"), QDate(2026, 6, 5));
        EXPECT_EQ(r->integer("BANK"), Bank);
        EXPECT_EQ(r->money("PISCash"), m("20"));
        EXPECT_EQ(r->integer("PISDocNo"), 4);
    }
    for (qint64 account : {Bank, ChequesIn, qint64(1)})
        expectRunningRow(core::NominalLedger, account);
}

TEST_F(PayInSlipTest, ChequesOnlyAndCashOnlyLeaveOutTheZeroSide) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("PAYISLIPVRNO", 1);
    savePayInSlip(company(), year, slip("1", {1}));
    std::vector<qint64> slnos;
    for (const auto &r : voucher(PayInSlipVoucherType, 1))
        slnos.push_back(r.integer("SLNO"));
    EXPECT_EQ(slnos, (std::vector<qint64>{1, 2}));
    // With no cheque ticked the 30 in cash is the whole slip. It takes document 2, as the save
    // before moved the counter on from 1.
    savePayInSlip(company(), year, slip("2", {}, "30"));
    slnos.clear();
    for (const auto &r : voucher(PayInSlipVoucherType, 2))
        slnos.push_back(r.integer("SLNO"));
    EXPECT_EQ(slnos, (std::vector<qint64>{1, 3}));
    EXPECT_FALSE(recallPayInSlip(company(), year, 2)); // no register row: nothing to recall
}

// Each refusal is asked for twice, from checkPayInSlip for its message and from savePayInSlip,
// which has to throw by itself for a caller that did not check first.
TEST_F(PayInSlipTest, RefusalsWriteNothing) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("PAYISLIPVRNO", 1);
    // Saved before the cases are built, so that number 77 is taken at Main Bank and cheque 1 is no
    // longer offered to them.
    savePayInSlip(company(), year, slip("77", {1}));
    struct Case {
        const char *what;
        PayInSlipEntry entry;
        const char *message;
    };
    // The altered entries use the free number 78 and the waiting cheque 2, so that only the one
    // changed field can be the cause of the refusal.
    PayInSlipEntry noAccount = slip("78", {2});
    noAccount.chequesAccount = 0;
    PayInSlipEntry noBank = slip("78", {2});
    noBank.bankName.clear();
    PayInSlipEntry outside = slip("78", {2});
    outside.dateBanked = QStringLiteral("01/Apr/2027");
    PayInSlipEntry notADate = slip("78", {2});
    // dateBanked is text, so a day that does not exist can reach the check. It gets a message of
    // its own, apart from a real date outside the year, and that message is compared with its
    // trailing spaces.
    notADate.dateBanked = QStringLiteral("31/Feb/2026");
    // Slip number 0 counts as no number. The last case has neither a ticked cheque nor cash, so
    // its total is 0.
    const Case cases[] = {
        {"no slip number", slip("", {2}), "Please enter the Pay-in-Slip no!"},
        {"slip number 0", slip("0", {2}), "Please enter the Pay-in-Slip no!"},
        {"no cheques-received account", noAccount, "Temporary A/c not set for this bank"},
        {"same slip on the same bank", slip("77", {2}), "Pay-in-Slip is Already Exists!"},
        {"no bank", noBank, "Please select the Bank"},
        {"date banked outside the year", outside, "Date should be within the Financial Year."},
        {"date banked no date", notADate, "Invalid Date.           "},
        {"total 0", slip("78", {}), "The Pay-in-Slip has no amount"},
    };
    for (const Case &c : cases) {
        const auto refusal = checkPayInSlip(company(), year, c.entry);
        // Stops the test when no refusal came back, since the next line reads through it.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->message, c.message) << c.what;
        EXPECT_THROW(savePayInSlip(company(), year, c.entry), platform::UserError) << c.what;
    }
    EXPECT_EQ(count("QEL0013_2026"), 2); // the first slip's two lines only
    EXPECT_EQ(cheque(2)->text("STATUS"), "R");
    // The same slip number on another bank is accepted.
    PayInSlipEntry other = slip("77", {});
    // A slip number has to be unique within one bank only. The 10 in cash is needed because this
    // entry has no ticked cheque and would otherwise be refused for its total of 0.
    other.bank = OtherBank;
    other.chequesAccount = ChequesIn;
    other.cash = m("10");
    EXPECT_FALSE(checkPayInSlip(company(), year, other));
}

// The entry is built while both cheques wait, and cheque 2 is banked behind its back. The save has
// to look at the register again instead of relying on the list it is given, and it takes all or
// nothing: cheque 1, still free, keeps status R and no voucher line remains.
TEST_F(PayInSlipTest, AChequeBankedMeanwhileRefusesTheWholeSlip) {
    TARVIK_REQUIRE_DATABASE();
    const PayInSlipEntry e = slip("9", {1, 2});
    company().exec("UPDATE QEL0019 SET STATUS = 'RB', PAYINSLIP = 8 WHERE BDOCNO = 2");
    EXPECT_THROW(savePayInSlip(company(), year, e), platform::UserError);
    EXPECT_EQ(cheque(1)->text("STATUS"), "R");
    EXPECT_EQ(count("QEL0013_2026"), 0);
}

TEST_F(PayInSlipTest, RecallReduceAndDelete) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("PAYISLIPVRNO", 6);
    savePayInSlip(company(), year, slip("300", {1, 2, 3}, "20"));
    // Recall goes by document number 6, not by the slip number 300 that the clerk typed.
    auto recalled = recallPayInSlip(company(), year, 6);
    ASSERT_TRUE(recalled);
    EXPECT_EQ(recalled->slipNo, 300);
    EXPECT_EQ(recalled->bank, Bank);
    EXPECT_EQ(recalled->bankName, "Main Bank");
    EXPECT_EQ(recalled->cash, m("20"));
    EXPECT_EQ(recalled->dateBanked, QDate(2026, 6, 5));
    EXPECT_EQ(recalled->cheques.size(), 3u);

    // Cheque 2 taken off: the voucher is posted again for 1 and 3 and the cash.
    reducePayInSlip(company(), year, *recalled, {2});
    const auto rows = voucher(PayInSlipVoucherType, 6);
    ASSERT_EQ(rows.size(), 3u);
    // 100 + 25 = 125 in cheques and the unchanged 20 in cash make 145. The document keeps its
    // number 6.
    EXPECT_EQ(rows[0].money("DRAMT"), m("145"));
    EXPECT_EQ(rows[1].money("CRAMT"), m("125"));
    EXPECT_EQ(rows[2].money("CRAMT"), m("20"));
    EXPECT_EQ(rows[0].integer("TRANID"), 0);
    // A cheque taken off gets back status R and loses both its slip and its document number.
    // chequesToBank passes over a cheque that still carries a slip number, so clearing the status
    // alone would not offer it again.
    EXPECT_EQ(cheque(2)->text("STATUS"), "R");
    EXPECT_EQ(cheque(2)->integer("PAYINSLIP"), 0);
    EXPECT_EQ(cheque(2)->integer("PISDocNo"), 0);

    // Every cheque taken off: the slip is gone.
    recalled = recallPayInSlip(company(), year, 6);
    ASSERT_TRUE(recalled);
    // Cheques 1 and 3 are the last on the slip. The cash does not keep the voucher alive: its 20
    // goes with them, and recall finds no register row for document 6 any more.
    reducePayInSlip(company(), year, *recalled, {1, 3});
    EXPECT_TRUE(voucher(PayInSlipVoucherType, 6).empty());
    for (qint64 bdocno : {1, 2, 3})
        EXPECT_EQ(cheque(bdocno)->text("STATUS"), "R") << bdocno;
    EXPECT_FALSE(recallPayInSlip(company(), year, 6));
    for (qint64 account : {Bank, ChequesIn, qint64(1)})
        expectRunningRow(core::NominalLedger, account);
}

// A slip deleted (every cheque taken off) leaves the books and the cheque register as before its
// save, alone and with two clerks deleting it at once; two clerks banking cheques of their own at
// once post each slip once.
TEST_F(PayInSlipTest, DeletionsLeaveTheBooksAndTheRegisterOfNoSave) {
    TARVIK_REQUIRE_DATABASE();
    // A cheque of each amount the table saves; a version banks its cheque and 10 in cash.
    const std::map<QString, qint64> chequeOf{{"100", 11}, {"40", 12}, {"75", 13}};
    // The pointer from qPrintable lives only until the end of this statement, so the amount has to
    // be used within the call.
    for (const auto &[amount, bdocno] : chequeOf)
        addCheque({.bdocno = bdocno, .amount = qPrintable(amount)});
    setCounter("PAYISLIPVRNO", 1);
    // The amount also serves as the slip number: "100" becomes slip 100 with cheque 11. The cheque
    // is filled in by hand because slip() reads through company(), while this has to work on the
    // connection it is handed. An amount missing from the map throws at the lookup.
    const auto save = [&](const platform::Db &on, const char *amount) {
        PayInSlipEntry e = slipOf(amount, "10");
        SlipCheque c;
        c.bdocno = chequeOf.at(e.slipNo);
        c.chequeNo = QStringLiteral("CH%1").arg(c.bdocno);
        c.amount = m(amount);
        c.ticked = true;
        e.cheques = {c};
        return savePayInSlip(on, year, e);
    };
    // With two clerks deleting at once the slip may be gone by the time the second one recalls it,
    // which is no error here. Deleting means taking every recalled cheque off.
    const auto remove = [&](const platform::Db &on, qint64 docNo) {
        const auto recalled = recallPayInSlip(on, year, docNo);
        if (!recalled)
            return;
        std::vector<qint64> all;
        for (const SlipCheque &c : recalled->cheques)
            all.push_back(c.bdocno);
        reducePayInSlip(on, year, *recalled, all);
    };
    // Puts the register into text that can be compared, in a fixed order. COALESCE makes an empty
    // slip number and 0 read the same, as both mean that the cheque is on no slip.
    const auto chequeRows = [&](const platform::Db &on) {
        QStringList out;
        for (const platform::Row &r : on.rows(
                 "SELECT BDOCNO, STATUS, COALESCE(PAYINSLIP, 0) AS PAYINSLIP, PISCash FROM QEL0019 "
                 "ORDER BY BDOCNO"))
            out << QStringLiteral("cheque %1 %2 slip %3 cash %4")
                       .arg(r.text("BDOCNO"), r.text("STATUS"), r.text("PAYINSLIP"),
                            r.money("PISCash").toString(2));
        return out;
    };
    const test::TakeBackKind slip{"pay-in slip", save, {}, remove, chequeRows};
    test::expectTakeBacksAsFreshSaves(db(), year, {slip});
    // A new one refused under its lock leaves its series where it was.
    test::expectRefusedSavesLeaveTheirSeries(db(), year,
                                             {test::refusedSaveOf(slip, {"PAYISLIPVRNO"})});
}

// Two clerks taking different cheques off one recalled slip at once: both stand, and the slip's
// voucher posts only the cheque still on it, with the cash.
TEST_F(PayInSlipTest, TwoClerksTakingChequesOffOneSlipPostWhatStaysOnIt) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("PAYISLIPVRNO", 6);
    savePayInSlip(company(), year, slip("300", {1, 2, 3}, "20"));
    const auto recalled = recallPayInSlip(company(), year, 6);
    ASSERT_TRUE(recalled);
    // Both clerks work from the same recalled copy, read before either change. For whichever comes
    // second, that copy still lists the cheque the other has just taken off.
    const auto outcome = test::twoClerks(db(), [&](const platform::Db &on, int clerk) {
        reducePayInSlip(on, year, *recalled, {clerk == 0 ? 1 : 2});
    });
    EXPECT_EQ(outcome.saved(), 2) << outcome.refusal().toStdString();
    const auto rows = voucher(PayInSlipVoucherType, 6);
    ASSERT_EQ(rows.size(), 3u);
    // Cheque 3 and the cash make 25 + 20 = 45. Posting from the stale copy would give 145 or 95,
    // depending on which clerk came last.
    EXPECT_EQ(rows[0].money("DRAMT"), m("45"));
    EXPECT_EQ(rows[1].money("CRAMT"), m("25"));
    EXPECT_EQ(rows[2].money("CRAMT"), m("20"));
    for (const qint64 bdocno : {1, 2})
        EXPECT_EQ(cheque(bdocno)->text("STATUS"), "R") << bdocno;
    EXPECT_EQ(cheque(3)->text("STATUS"), "RB");
    test::expectBooksAgree(company(), year);
}

TEST_F(PayInSlipTest, RecallKeepsToTheOpenYear) {
    TARVIK_REQUIRE_DATABASE();
    // Document 6 of the year before, banked then.
    addCheque({.bdocno = 20, .chequeDate = QDate(2026, 3, 1), .status = "RB", .yearId = "2025"});
    // The slip's columns are set by hand, since savePayInSlip would bank the cheque in the open
    // year.
    company().exec("UPDATE QEL0019 SET PISDocNo = 6, PAYINSLIP = 40, BANK = ?, DATEBANK = ? "
                   "WHERE BDOCNO = 20",
                   {Bank, QDate(2026, 3, 2)});
    EXPECT_FALSE(recallPayInSlip(company(), year, 6));
    // The new slip takes the same document number 6. Recall must then bring back cheque 1 alone,
    // without cheque 20 of the other year.
    setCounter("PAYISLIPVRNO", 6);
    savePayInSlip(company(), year, slip("41", {1}));
    const auto recalled = recallPayInSlip(company(), year, 6);
    ASSERT_TRUE(recalled);
    ASSERT_EQ(recalled->cheques.size(), 1u);
    EXPECT_EQ(recalled->cheques[0].bdocno, 1);
}

TEST_F(PayInSlipTest, WindowTicksTotalsSavesRecallsAndPrints) {
    TARVIK_REQUIRE_DATABASE();
    setCounter("PAYISLIPVRNO", 3);
    PayInSlipWindow w;
    w.fpSetPayinslip();
    EXPECT_EQ(w.txtDocNo, "3");
    // No bank is chosen yet, so the listing is refused and the focus goes to the field that has to
    // be filled.
    EXPECT_EQ(w.SelectCardReconciliation(), PayInSlipWindow::Focus::BankName);
    EXPECT_EQ(responder.lastText(), "Please select the Bank");
    openSlip(w);
    ASSERT_EQ(w.cheques.size(), 3u);
    // Rows count from 1: rows 1 and 3 are the cheques of 100 and 25, together 125.00. A tick
    // beyond the last row changes nothing.
    w.tick(1, true);
    w.tick(3, true);
    w.tick(9, true); // an empty row
    EXPECT_EQ(w.txtAmount, "125.00");
    w.txtCash = QStringLiteral("20");
    w.cashLeft();
    EXPECT_EQ(w.txtCash, "20.00");
    EXPECT_EQ(w.txtTotal, "145.00");
    // The refused save leaves the list, the ticks and the cash in place, so adding the slip number
    // is enough for the next click to succeed.
    EXPECT_EQ(w.BtnUpdate_Click(), PayInSlipWindow::Focus::Payinslip);
    EXPECT_EQ(responder.lastText(), "Please enter the Pay-in-Slip no!");
    w.TxtPayinslip = QStringLiteral("12");
    EXPECT_EQ(w.BtnUpdate_Click(), PayInSlipWindow::Focus::Payinslip);
    EXPECT_EQ(voucher(PayInSlipVoucherType, 3).size(), 3u);
    EXPECT_TRUE(w.cheques.empty()); // reset for the next slip
    EXPECT_EQ(w.txtDocNo, "4");

    w.txtDocNoRet = QStringLiteral("3");
    w.recall();
    EXPECT_TRUE(w.recalled);
    EXPECT_TRUE(w.cashLocked);
    EXPECT_EQ(w.TxtPayinslip, "12");
    EXPECT_EQ(w.txtAmount, "125.00");
    EXPECT_EQ(w.txtTotal, "145.00");
    EXPECT_EQ(w.txtBankName, "Main Bank");
    w.tick(1, false); // stays on the slip
    // The amount now shows what the slip will keep. Cheque 1 with its 100 stays, and the 25 of
    // cheque 3 comes off when BtnDelete_Click runs below.
    EXPECT_EQ(w.txtAmount, "100.00");

    // The delivered template, where the report control looks for it.
    qputenv("MORVANE_HOME", db().folder().toUtf8());
    const QDir templates(QDir(db().folder()).filePath(QStringLiteral("Reports/SQL")));
    // QFile::copy does not create folders, so the path has to exist first.
    QDir().mkpath(templates.path());
    QFile::copy(test::sourcePath(QStringLiteral(TARVIK_REPORT_TEMPLATES "/PayinslipPrint.rpt")),
                templates.filePath(QStringLiteral("PayinslipPrint.rpt")));
    ASSERT_TRUE(w.BtnPrint_Click()) << responder.texts().join(u'\n').toStdString();
    reports::engine::ReportPreview *preview = reports::engine::reportControl().lastPreview();
    ASSERT_NE(preview, nullptr);
    const QString printed = reports::engine::textDump(preview->report());
    // The print shows the slip as it is stored, with both cheques and 125.00, even though the
    // window's amount has already dropped to 100.00.
    for (const char *shown : {"CH1", "CH3", "Main Bank", "Alba Tours", "125.00", "20.00"})
        EXPECT_TRUE(printed.contains(QString::fromLatin1(shown))) << shown << "\n"
                                                                  << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("CH2")));
    // The test frees the preview itself. The checks that follow read the report control, which
    // still holds the input of the last print.
    delete preview;
    const auto &input = reports::engine::reportControl().input();
    EXPECT_EQ(input.parameterFields.at(0), " Payinslip; 12 ;true");
    EXPECT_EQ(input.parameterFields.at(1), " Header; Pay-in-Slip ;true");
    EXPECT_EQ(input.parameterFields.at(8), " PrmRefNo; Cash ;true");
    EXPECT_EQ(input.parameterFields.at(10), " PrmDesc;   ;true");
    EXPECT_TRUE(input.selectionFormula.startsWith("{Payinslip.PISDocNo} = 3 "));
    EXPECT_EQ(reports::engine::reportControl().reportFileName(), "PayinslipPrint.rpt");
    EXPECT_EQ(reports::engine::reportControl().dataSourceName(), "Morvane");

    // The answer has to be queued before the click, so that it is there when the window asks.
    responder.queue(platform::Answer::Yes);
    EXPECT_EQ(w.BtnDelete_Click(), PayInSlipWindow::Focus::Payinslip);
    EXPECT_EQ(cheque(3)->text("STATUS"), "R");
    EXPECT_EQ(cheque(1)->text("STATUS"), "RB");
    const auto rows = voucher(PayInSlipVoucherType, 3);
    ASSERT_EQ(rows.size(), 3u);
    // Cheque 1 and the cash are left, 100 + 20 = 120, so the slip lives on as document 3 with its
    // three lines.
    EXPECT_EQ(rows[0].money("DRAMT"), m("120"));
}

} // namespace
