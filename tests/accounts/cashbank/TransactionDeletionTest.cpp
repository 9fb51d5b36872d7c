/*
 * Tests the deletion of posted vouchers against a database, both by direct calls to
 * TransactionDeletion::run and through the DeleteWindow dialog. The usual path is to snapshot the
 * books as text with state(), post something, delete it and require the first snapshot back, while
 * the deleted lines turn up in QEL0013_DeleteLog. Refusals are held to the same measure: the
 * snapshot must not move. Dialog questions take their answers from the responder's queue, so an
 * answer has to be queued before the click or escape that asks.
 */
#include "AgeingFixture.h"

#include "accounts/cashbank/AdvanceAllocation.h"
#include "accounts/cashbank/TransactionDeletion.h"
#include "accounts/cashbank/forms/DeleteWindow.h"
#include "platform/Dates.h"
#include "support/TwoClerks.h"

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using forms::DeleteWindow;
using platform::Answer;
using platform::Money;
using platform::Row;

namespace {

// A fixed moment for the tests that call run directly. The dialog is not given it, which is why
// the dialog test compares the logged date with today's instead.
const QDateTime deletedAt(QDate(2026, 7, 1), QTime(9, 30, 15));

// Gives the tests one way to delete, one to seed open items and one to compare the books before
// and after.
class TransactionDeletionTest : public test::AgeingTest {
protected:
    // Deletes as user 5. The empty last argument is the place of the callback that is asked about
    // rights; without one the deletion goes ahead. The year stays text so that tests can pass what
    // a user might type, such as an empty string or 2026x.
    DeletionOutcome remove(int vrtype, qint64 vrno, const QString &yearText = "2026") {
        return TransactionDeletion::run(company(), {vrtype, vrno, yearText, QString::number(vrno)},
                                        5, deletedAt, {});
    }
    // An open item of the customer (TACR) or the supplier (TACP) with its voucher.
    void item(const char *table, qint64 vrno, int vrtype, const char *amount, qint64 against) {
        // The table name just picks the party here. Callers give receipts a negative amount and
        // payments a positive one, and pass 0 for against.
        const bool tacr = QByteArray(table) == "TACR";
        postItem(tacr ? Customer : Supplier, vrno, vrtype, amount, QDate(2026, 5, 20), against);
    }
    // Everything a deletion may change, as one comparable text.
    std::string state() {
        QStringList out;
        // Each query is ordered, since equal books could otherwise compare unequal through row
        // order alone. The delete log is left out on purpose: a successful deletion adds to it, so
        // including it would break the comparison with the earlier state.
        for (const char *sql :
             {"SELECT VRNO, VRTYPE, AMOUNT, BALANCE, AGAINST FROM TACR ORDER BY VRTYPE, VRNO, "
              "AGAINST, AMOUNT",
              "SELECT VRNO, VRTYPE, AMOUNT, BALANCE FROM TACP ORDER BY VRTYPE, VRNO, AMOUNT",
              "SELECT VRNO, VRTYPE, SLNO, NACCODE, DRAMT, CRAMT FROM QEL0013_2026 ORDER BY "
              "VRTYPE, VRNO, SLNO, NACCODE",
              "SELECT VRNO, VRTYPE, SLNO, DRAMT, CRAMT FROM QEL0023_2026 ORDER BY VRTYPE, VRNO, "
              "SLNO",
              "SELECT TRANID, SRECURING FROM BillDetails ORDER BY TRANID",
              "SELECT INVOICENO, BALANCE FROM Invoice ORDER BY INVOICENO",
              "SELECT FOLDERNO, ALREADYPAID, Receipt FROM FolderMaster ORDER BY FOLDERNO",
              "SELECT AGEBNO, AGEAMT, TRANID FROM QEL0024 ORDER BY TRANID",
              "SELECT NBNKVRNO, STATUS FROM QEL0019 ORDER BY NBNKVRNO",
              "SELECT CREDITNO, RECONCILED FROM TCUSTCARD ORDER BY CREDITNO"})
            for (const Row &r : company().rows(QString::fromLatin1(sql))) {
                // Text is kept as it is. Other values go through Money at two places, so that an
                // amount reads the same whichever numeric type the driver returns for it.
                QStringList cells;
                for (int i = 0; i < r.size(); ++i)
                    cells << (r.at(i).typeId() == QMetaType::QString
                                  ? r.at(i).toString()
                                  : Money::fromVariant(r.at(i)).toString(2));
                out << cells.join(u',');
            }
        // As a std::string with line breaks, a mismatch is printed by GoogleTest as readable rows.
        return out.join(u'\n').toStdString();
    }
};

// Saves a cash receipt of 200 that settles bill 501 in full, deletes it through the dialog and
// then looks at the places the save had changed.
TEST_F(TransactionDeletionTest, AnAllocatedCashReceiptGoesWithEverythingItDid) {
    TARVIK_REQUIRE_DATABASE();
    // Taken before the save, not before the deletion, because the deletion has to undo the whole
    // save.
    const std::string before = state();
    const AgeingSaveResult saved =
        saveAgeingVoucher(company(), year, cashReceipt("200", {"200"}), {5});
    ASSERT_TRUE(saved.posted);
    // These checks show that the receipt did settle the bill and write rows of its own. Without
    // them the restored values below would also pass if the save had done nothing.
    ASSERT_EQ(balanceOf("TACR", 501, 10), m("0"));
    ASSERT_GT(count(QStringLiteral("QEL0024")), 0);
    ASSERT_GT(count(QStringLiteral("QEL0023_2026")), 0);

    // Through the dialog, as the user would.
    DeleteWindow w;
    w.txtType = QStringLiteral("Cash Receipt");
    w.txtTypeTag = QStringLiteral("1");
    w.txtNo = QString::number(saved.vrno);
    w.txtYear = QStringLiteral("2026");
    responder.queue(Answer::Yes);
    w.BtnDelete_Click();
    EXPECT_EQ(responder.lastText(), "Transaction Deleted Successfully!");

    // The bill goes from 0 back to 200 in the open items, and the invoice, the bill details and
    // folder F1 must agree that nothing is paid any more.
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("200"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT BALANCE FROM Invoice WHERE INVOICENO = 501")),
              m("200"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT SRECURING FROM BillDetails WHERE TRANID = 9001")),
              m("200"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = "
                                     "'F1'")),
              m("0"));
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT Receipt FROM FolderMaster WHERE FOLDERNO = "
                                              "'F1'")).toString(),
              "Not Paid");
    // Both lines are in the log with the year, the user and the moment; nothing else is left.
    const auto log = company().rows(
        QStringLiteral("SELECT NACCODE, DRAMT, CRAMT, YEARID, UID, LUPDATE, LUPTIME FROM "
                       "QEL0013_DeleteLog WHERE VRNO = ? AND VRTYPE = 1 ORDER BY SLNO"),
        {saved.vrno});
    // Asserted rather than expected, because the two rows are indexed right after and a shorter
    // log would be read out of bounds.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].integer("NACCODE"), 1);
    EXPECT_EQ(log[0].money("DRAMT"), m("200"));
    EXPECT_EQ(log[1].integer("NACCODE"), 2);
    EXPECT_EQ(log[1].money("CRAMT"), m("200"));
    for (const Row &l : log) {
        EXPECT_EQ(l.text("YEARID"), "2026");
        EXPECT_EQ(l.integer("UID"), 5);
        EXPECT_EQ(platform::dates::fromVariant(l.value("LUPDATE")), QDate::currentDate());
        EXPECT_FALSE(l.text("LUPTIME").isEmpty());
    }
    EXPECT_EQ(state(), before);
    // Accounts 1 and 2 are the two sides of the logged posting, so their running rows are checked
    // along with the customer's.
    expectRunningRow(core::PartyLedger, Customer);
    expectRunningRow(core::NominalLedger, 1);
    expectRunningRow(core::NominalLedger, 2);

    // A second deletion finds nothing.
    responder.queue(Answer::Yes);
    w.BtnDelete_Click();
    EXPECT_EQ(responder.lastText(), "Record Not Found!");
    test::expectBooksAgree(company(), year);
}

// Gives five vouchers one obstacle apiece and checks that the refusal carries the message for that
// obstacle, changes nothing in the snapshot and logs nothing.
TEST_F(TransactionDeletionTest, RefusalsLeaveEverythingAsItWas) {
    TARVIK_REQUIRE_DATABASE();
    // Bank receipts 40 (cheque on a slip) and 41 (already deleted), card receipt 45 (settled),
    // card payment 46 (settled), receipt 15 used by allocation 7.
    item("TACR", 40, 3, "-30", 0);
    item("TACR", 41, 3, "-30", 0);
    item("TACR", 45, 50, "-20", 0);
    item("TACP", 46, 51, "20", 0);
    item("TACR", 15, 1, "-100", 0);
    // The status alone separates these two: RB leads to the reconciled message for 40, D to the
    // already deleted message for 41.
    for (const auto &[no, status] : {std::pair{40, "RB"}, std::pair{41, "D"}})
        company().exec(QStringLiteral("INSERT INTO QEL0019 (NBNKVRNO, VRTYPE, YEARID, STATUS, "
                                      "BDOCNO) VALUES (?, 3, '2026', ?, ?)"),
                       {no, QString::fromLatin1(status), no});
    // The Y is what blocks the deletion; the next test inserts the same rows with N and they can
    // be deleted.
    for (const auto &[no, type] : {std::pair{45, 50}, std::pair{46, 51}})
        company().exec(QStringLiteral("INSERT INTO TCUSTCARD (CARDNO, CREDITNO, CREDITVRTYPE, "
                                      "YEARID, RECONCILED) VALUES (1, ?, ?, '2026', 'Y')"),
                       {no, type});
    // With the counter at 6 the allocation saved below gets number 7, the number the last refusal
    // message must name.
    setCounter("CUSTALLOC", 6);
    AllocationEntry e;
    e.date = QDate(2026, 6, 10);
    e.prtycode = Customer;
    e.advances = AdvanceAllocation::advances(company(), AllocationParty::Customer, Customer);
    e.bills = AdvanceAllocation::bills(company(), AllocationParty::Customer, Customer);
    // The customer also has items 40, 41 and 45 open, so receipt 15 is found by its number and not
    // by its position in the list.
    for (AllocationItem &a : e.advances)
        if (a.vrno == 15)
            a.allocate = m("100");
    // The bill takes the same 100 as the advance gives, so the two sides of the allocation match.
    e.bills[0].allocate = m("100");
    ASSERT_EQ(AdvanceAllocation::save(company(), year, e), 7);

    struct Case {
        int vrtype;
        qint64 vrno;
        const char *message;
    };
    const Case cases[] = {
        {3, 40, "Can not delete receipt.Cheque already reconciled"},
        {3, 41, "Record already deleted"},
        {50, 45, "Can not delete receipt.Credit Card already reconciled"},
        {51, 46, "Can not delete payment.Credit Card already reconciled"},
        {1, 15, "Customer allocation Vr. No. 7 found against Doc. No. 15 !"},
    };
    // Taken after the allocation is saved, so that the allocation belongs to the state the
    // refusals must preserve.
    const std::string before = state();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const DeletionOutcome o = remove(c.vrtype, c.vrno);
        EXPECT_FALSE(o.deleted);
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(count(QStringLiteral("QEL0013_DeleteLog")), 0);
    }
}

// The cheque or card row outlives its voucher: the deletion marks it D instead of removing it,
// which is why it can still be read afterwards.
TEST_F(TransactionDeletionTest, TheChequeOrCardRowOfADeletedVoucherIsMarkedDeleted) {
    TARVIK_REQUIRE_DATABASE();
    item("TACR", 42, 3, "-30", 0);
    item("TACP", 43, 4, "30", 0);
    item("TACR", 45, 50, "-20", 0);
    item("TACP", 46, 51, "20", 0);
    // Statuses R and P let the deletion through, unlike RB in the refusal test.
    for (const auto &[no, type, status, docNo] :
         {std::tuple{42, 3, "R", QVariant(42)}, std::tuple{43, 4, "P", QVariant(43)}})
        company().exec(QStringLiteral("INSERT INTO QEL0019 (NBNKVRNO, VRTYPE, YEARID, STATUS, "
                                      "BDOCNO) VALUES (?, ?, '2026', ?, ?)"),
                       {no, type, QString::fromLatin1(status), docNo});
    for (const auto &[no, type] : {std::pair{45, 50}, std::pair{46, 51}})
        company().exec(QStringLiteral("INSERT INTO TCUSTCARD (CARDNO, CREDITNO, CREDITVRTYPE, "
                                      "YEARID, RECONCILED) VALUES (1, ?, ?, '2026', 'N')"),
                       {no, type});
    struct Case {
        int vrtype;
        qint64 vrno;
        const char *sql;
    };
    for (const Case &c :
         {Case{3, 42, "SELECT STATUS FROM QEL0019 WHERE NBNKVRNO = 42"},
          Case{4, 43, "SELECT STATUS FROM QEL0019 WHERE NBNKVRNO = 43"},
          Case{50, 45, "SELECT RECONCILED FROM TCUSTCARD WHERE CREDITNO = 45"},
          Case{51, 46, "SELECT RECONCILED FROM TCUSTCARD WHERE CREDITNO = 46"}}) {
        SCOPED_TRACE(c.vrno);
        EXPECT_TRUE(remove(c.vrtype, c.vrno).deleted);
        EXPECT_EQ(company().scalar(QString::fromLatin1(c.sql)).toString(), "D");
        // Deleting it again finds nothing.
        EXPECT_EQ(remove(c.vrtype, c.vrno).message, "Record Not Found!");
    }
}

// Looks for vouchers that do not exist next to one that does, and checks that the existing one is
// not taken by mistake.
TEST_F(TransactionDeletionTest, NothingFoundOnEitherSideIsRecordNotFound) {
    TARVIK_REQUIRE_DATABASE();
    item("TACR", 15, 1, "-100", 0);
    const std::string before = state();
    struct Case {
        int vrtype;
        qint64 vrno;
        const char *year;
    };
    // The stored receipt is type 1, number 15, year 2026. Each case differs from it in one field,
    // so a lookup that ignored that field, or read 2026x as 2026, would delete the receipt and
    // fail here.
    for (const Case &c : {Case{1, 99, "2026"}, Case{1, 15, ""}, Case{1, 15, "26"},
                          Case{1, 15, "2026x"}, Case{1, 15, "2025"}, Case{2, 15, "2026"}}) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(remove(c.vrtype, c.vrno, QString::fromLatin1(c.year)).message,
                  "Record Not Found!");
    }
    // No type picked: nothing at all.
    EXPECT_EQ(remove(0, 15).message, "");
    // One comparison at the end covers the six cases and the call without a type.
    EXPECT_EQ(state(), before);
}

// Two clerks delete the same receipt of 200.00 at once, each on a connection and thread of its
// own, round after round: one deletion happens and is logged once, and the clerk who waited for
// the other's locks is told the receipt is gone.
TEST_F(TransactionDeletionTest, TwoClerksDeletingOneReceiptDeleteItOnceAndTellTheSecondItIsGone) {
    TARVIK_REQUIRE_DATABASE();
    const std::string before = state();
    // A single round might happen to run the two deletions one after the other; repeating it gives
    // them more chances to overlap.
    constexpr int Rounds = 8;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        const AgeingSaveResult saved =
            saveAgeingVoucher(company(), year, cashReceipt("200", {"200"}), {5});
        ASSERT_TRUE(saved.posted);
        ASSERT_EQ(balanceOf("TACR", 501, 10), m("0"));
        const test::TwoClerksOutcome outcome =
            test::twoClerks(db(), [&](const platform::Db &on, int) {
                // The deletion has to run on the connection handed to this clerk, not on
                // company(), or the two threads would share one connection and not compete for
                // locks.
                const DeletionOutcome o = TransactionDeletion::run(
                    on, {1, saved.vrno, "2026", QString::number(saved.vrno)}, 5, deletedAt, {});
                // A refusal comes back as a result and not as an exception. It is thrown here so
                // that the helper counts this clerk as refused and keeps the message.
                if (!o.deleted)
                    throw platform::UserError(o.message);
            });
        EXPECT_EQ(outcome.saved(), 1) << outcome.refusal().toStdString();
        EXPECT_EQ(outcome.refusal(), "Record Not Found!");
        // One receipt has two lines, so logging it twice would give 4. The count by number also
        // relies on a new receipt number in each round, as a reused one would find 4 in the second
        // round.
        EXPECT_EQ(count(QStringLiteral("QEL0013_DeleteLog"),
                        QStringLiteral("VRNO = ? AND VRTYPE = 1"), {saved.vrno}),
                  2);
        EXPECT_EQ(balanceOf("TACR", 501, 10), m("200"));
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = "
                                         "'F1'")),
                  m("0"));
    }
    // Eight receipts saved and eight deleted must add up to no change at all.
    EXPECT_EQ(state(), before);
    expectRunningRow(core::PartyLedger, Customer);
    expectRunningRow(core::NominalLedger, 1);
    expectRunningRow(core::NominalLedger, 2);
    test::expectBooksAgree(company(), year);
}

// A cash receipt can come from a supplier, so finding nothing in TACR must not end the search. The
// test also covers the question about the user's right.
TEST_F(TransactionDeletionTest, ASuppliersReceiptIsFoundOnThePayableSide) {
    TARVIK_REQUIRE_DATABASE();
    // Cash receipt 33 from the supplier: its open item is in TACP, its folder reference is none.
    item("TACP", 33, 1, "-25", 0);
    std::vector<QString> asked;
    // The callback notes the right it is asked for and grants it, so the check below proves both
    // which right was asked and that it was asked once.
    const DeletionOutcome o = TransactionDeletion::run(
        company(), {1, 33, "2026", "33"}, 5, deletedAt, [&](const QString &right) {
            asked.push_back(right);
            return true;
        });
    EXPECT_TRUE(o.deleted) << o.message.toStdString();
    EXPECT_EQ(asked, std::vector<QString>{"03.06.01"});
    EXPECT_EQ(count(QStringLiteral("TACP"), QStringLiteral("VRNO = 33")), 0);
    expectRunningRow(core::PartyLedger, Supplier);
    // A refused right deletes nothing.
    item("TACR", 34, 1, "-25", 0);
    // A refused right gives an empty message, the same as when no type is picked. The message
    // alone does not show that the voucher was kept, hence the count that follows.
    EXPECT_EQ(TransactionDeletion::run(company(), {1, 34, "2026", "34"}, 5, deletedAt,
                                       [](const QString &) { return false; })
                  .message,
              "");
    EXPECT_EQ(count(QStringLiteral("TACR"), QStringLiteral("VRNO = 34")), 1);
    test::expectBooksAgree(company(), year);
}

// Spreads one advance of 100 over two bills as 60 and 40. Deleting the allocation must bring the
// advance back to -100; giving back the full 100 once per bill would overshoot.
TEST_F(TransactionDeletionTest, AnAllocationOverSeveralBillsGivesTheAdvanceBackOnce) {
    TARVIK_REQUIRE_DATABASE();
    item("TACR", 15, 1, "-100", 0);
    // Includes the advance but not the allocation, since only the allocation is deleted below.
    const std::string before = state();
    setCounter("CUSTALLOC", 6);
    AllocationEntry e;
    e.date = QDate(2026, 6, 10);
    e.prtycode = Customer;
    e.advances = AdvanceAllocation::advances(company(), AllocationParty::Customer, Customer);
    e.bills = AdvanceAllocation::bills(company(), AllocationParty::Customer, Customer);
    // The sizes are asserted because the entries are then addressed by position. Receipt 15 is the
    // sole advance here, so no search by number is needed.
    ASSERT_EQ(e.advances.size(), 1u);
    ASSERT_EQ(e.bills.size(), 2u);
    e.advances[0].allocate = m("100");
    e.bills[0].allocate = m("60");
    e.bills[1].allocate = m("40");
    ASSERT_EQ(AdvanceAllocation::save(company(), year, e), 7);
    // Both parts count towards folder F1, 60 + 40 = 100, so the deletion has two amounts to take
    // off it to reach 0.
    ASSERT_EQ(moneyOf(QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = "
                                     "'F1'")),
              m("100"));

    const DeletionOutcome o = remove(CustomerAllocation, 7);
    EXPECT_TRUE(o.deleted) << o.message.toStdString();
    EXPECT_EQ(balanceOf("TACR", 15, 1), m("-100"));
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("200"));
    EXPECT_EQ(balanceOf("TACR", 502, 10), m("150"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = "
                                     "'F1'")),
              m("0"));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(count(QStringLiteral("QEL0013_DeleteLog"), QStringLiteral("VRNO = 7 AND VRTYPE = 52")),
              3);
    expectRunningRow(core::PartyLedger, Customer);
    expectRunningRow(core::NominalLedger, 2);
    test::expectBooksAgree(company(), year);
}

// Pins the layout the log shares with the voucher lines. A column added, dropped or moved in one
// table without the other fails here.
TEST_F(TransactionDeletionTest, TheLogKeepsTheLineColumnsInTheirOrder) {
    TARVIK_REQUIRE_DATABASE();
    // The condition 1 = 0 matches no row, so the query yields column names without reading data.
    const QStringList lines =
        company().columnNames(QStringLiteral("SELECT * FROM QEL0013_2026 WHERE 1 = 0"));
    QStringList log =
        company().columnNames(QStringLiteral("SELECT * FROM QEL0013_DeleteLog WHERE 1 = 0"));
    // Must hold before the list is cut: 21 columns are shared with the log and the 22nd stays
    // behind. With the four columns added below the log has 25.
    ASSERT_EQ(lines.size(), 22);
    // Both sides are put in upper case so that the spelling of a name does not count, just its
    // place.
    for (QString &c : log)
        c = c.toUpper();
    // The line's own columns; its other side (CONTRACODE, last) is the ledgers' and stays behind.
    QStringList expected;
    for (const QString &c : lines.mid(0, 21))
        expected << c.toUpper();
    EXPECT_EQ(lines.last().toUpper(), "CONTRACODE");
    expected << "YEARID" << "UID" << "LUPDATE" << "LUPTIME";
    EXPECT_EQ(log, expected);
}

// Escape works in two steps: a filled form is cleared without a question and stays open, and an
// empty one asks before it closes.
TEST_F(TransactionDeletionTest, TheDialogsEscapeClearsFirstAndThenAsksToLeave) {
    TARVIK_REQUIRE_DATABASE();
    item("TACR", 15, 1, "-100", 0);
    DeleteWindow w;
    w.txtNo = QStringLiteral("15");
    w.txtYear = QStringLiteral("2026");
    // No type picked: after the question nothing happens.
    responder.queue(Answer::Yes);
    w.BtnDelete_Click();
    // The whole list is compared, which proves that neither a success nor a not found message
    // followed the question.
    EXPECT_EQ(responder.texts(), QStringList{"Do you want to delete this transaction?"});
    EXPECT_EQ(count(QStringLiteral("TACR"), QStringLiteral("VRNO = 15")), 1);
    // False means the window stays open. No answer is queued for this call, as clearing asks
    // nothing.
    EXPECT_FALSE(w.escape());
    EXPECT_TRUE(w.txtNo.isEmpty());
    // A cleared type is the text 0, not an empty string; it stands for type 0, which the deletion
    // treats as no type picked.
    EXPECT_EQ(w.txtTypeTag, "0");
    responder.queue(Answer::No);
    EXPECT_FALSE(w.escape());
    EXPECT_EQ(responder.lastText(), "Do you want to exit this form?");
    responder.queue(Answer::Yes);
    EXPECT_TRUE(w.escape());
    // The picker offers these eight voucher types, so a change to the deletable types has to be
    // made here too.
    EXPECT_EQ(DeleteWindow::typeList().sql,
              "SELECT VRNAME,VRTYPE,VRTYPE,VRTYPE FROM QEL1000 WHERE VRTYPE IN(1,2,3,4,50,51,52,53)");
}

} // namespace
