#include "AgeingFixture.h"

#include "accounts/cashbank/CardMasters.h"
#include "accounts/cashbank/CardTables.h"
#include "accounts/cashbank/ClassCredit.h"
#include "accounts/cashbank/TransactionDeletion.h"
#include "accounts/cashbank/VoucherReversal.h"
#include "support/CardDialogStandIn.h"
#include "support/RefusedSeries.h"
#include "support/TakeBackTable.h"

#include <QMap>
#include <map>
#include <mutex>
#include <thread>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;
using platform::Money;
using platform::Row;

namespace {

using FakeCardDialog = test::CardDialogStandIn;

// The card dialog of each clerk's own program: a save on a clerk's thread reads the card that clerk
// filled in.
class ClerksCardDialogs : public CardEntryDialog {
public:
    // Not a pure read: for a thread that has filled nothing, operator[] adds an empty map. That is
    // why fields_ is mutable and the lock is needed here too. A control that was not filled reads
    // as an empty string.
    QString fieldText(const QString &control) const override {
        const std::lock_guard lock(mutex_);
        return fields_[std::this_thread::get_id()].value(control);
    }
    // A save also writes back into the dialog, for example the masked card number, and that must
    // reach only the clerk whose save it is.
    void setFieldText(const QString &control, const QString &text) override {
        const std::lock_guard lock(mutex_);
        fields_[std::this_thread::get_id()][control] = text;
    }
    // There is no window here, so a call that asks for the dialog goes straight on.
    void showModal() override {}
    // Replaces the thread's whole map, so no box of that clerk's previous card remains. It has to
    // be called on the thread that will save.
    void fill(const FakeCardDialog &card) {
        const std::lock_guard lock(mutex_);
        fields_[std::this_thread::get_id()] = card.fields;
    }

private:
    // One mutex guards the outer map, because two threads may add their own entries at the same
    // moment and std::map does not allow that unguarded.
    mutable std::mutex mutex_;
    mutable std::map<std::thread::id, QMap<QString, QString>> fields_;
};

class CardPaymentsTest : public test::AgeingTest {
protected:
    // Two separate accounts, so that the tests can tell the line for the card money from the line
    // for the processor's charge.
    static constexpr qint64 Clearing = 60;
    static constexpr qint64 Charges = 61;

    void SetUp() override {
        test::AgeingTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(Clearing, 13, QStringLiteral("6001"), QStringLiteral("Card Clearing"));
        addAccount(Charges, 13, QStringLiteral("6101"), QStringLiteral("Card Charges"));
        // The dialog is a member of the fixture and ClassCredit is given its address, so the
        // binding must be taken back before the fixture is destroyed.
        ClassCredit::instance().bindDialog(&dialog);
        // This is how saveAgeingVoucher gets to post a voucher paid by card. The 5 is the user id,
        // which the card row is later expected to carry.
        AgeingPosters::instance().card = [](const platform::Db &db, const core::YearContext &y,
                                            AgeingVoucher &v) {
            return postAgeingCard(db, y, v, 5);
        };
    }
    void TearDown() override {
        // Both are cleared before the base class tears down, so that neither shared instance keeps
        // a function or a dialog of a finished test.
        AgeingPosters::instance().card = nullptr;
        ClassCredit::instance().bindDialog(nullptr);
        test::AgeingTest::TearDown();
    }

    // Processor "PDQ1" on the two accounts accepting card type 1 ("Visa") at `rate` percent or
    // the fixed `fixed`, posting its commission apart when `posting` is "Y".
    qint64 processor(const char *rate = "2.5", const char *fixed = "0", const char *posting = "Y") {
        // Number 0 asks for a new card type. In an empty table it becomes 1, the number used in
        // the card list below, so a test that wants the type to be 1 a second time has to empty
        // TCRED first.
        saveCardType(company(), {0, QStringLiteral("Visa")});
        CardProcessor p;
        p.pdId = QStringLiteral("PDQ1");
        p.naccodeAc = QString::number(Clearing);
        p.naccodeAcName = QStringLiteral("Card Clearing");
        p.naccodeCom = QString::number(Charges);
        p.naccodeComName = QStringLiteral("Card Charges");
        p.cards.push_back({1, QStringLiteral("Visa"), QStringLiteral("01/Jan/2026"),
                           QStringLiteral("31/Dec/2026"), QString::fromLatin1(rate),
                           QString::fromLatin1(fixed), QString::fromLatin1(posting)});
        return saveCardProcessor(company(), p);
    }

    // The dialog filled for a card payment of `amount` with `commission`, and stored.
    void pend(qint64 cardNo, qint64 party, const char *amount, const char *commission,
              const char *posting = "Y", const char *vrtype = "50") {
        dialog.fill(cardNo, party, QStringLiteral("Alba Tours"), QString::fromLatin1(amount),
                    QString::fromLatin1(commission), QString::fromLatin1(posting),
                    QString::fromLatin1(vrtype));
        ClassCredit &cards = ClassCredit::instance();
        // saveAgeingVoucher leaves its entry pending, so one from an earlier save or case is
        // dropped here first. The count then stays at one.
        if (cards.count() > 0)
            cards.RemoveItem(cards.count());
        // The 3 becomes the entry's issue number. The amount, by contrast, is read from the dialog
        // when it is asked for.
        cards.addEntry(3);
    }

    std::vector<Row> lines(int vrtype, qint64 vrno) {
        // Debits come first, the largest on top, then the credits by size, so the tests can refer
        // to lines by index. A receipt of 100 with a charge of 2.50 gives 97.50, then 2.50, then
        // the credit of 100.
        return company().rows(QStringLiteral("SELECT * FROM QEL0013_2026 WHERE VRTYPE = ? AND "
                                             "VRNO = ? ORDER BY DRAMT DESC, CRAMT DESC"),
                              {vrtype, vrno});
    }
    // Reads a card row without any condition, so the result means something only while the table
    // holds a single one.
    std::optional<Row> cardRow() {
        return company().row(QStringLiteral("SELECT * FROM TCUSTCARD"));
    }
    Money folderPaid(const char *folder) {
        return moneyOf(QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = ?"),
                       {QString::fromLatin1(folder)});
    }
    // A card receipt of the receipts and payments window, as its card method posts it.
    AgeingSaveResult cardReceipt(const char *amount, std::vector<const char *> allocations) {
        // Starts from the fixture's cash receipt with its allocations and changes type and method,
        // which sends it to the card poster. An entry has to be pending before the call.
        AgeingVoucher v = cashReceipt(amount, std::move(allocations));
        v.vrtype = CardReceipt;
        v.method = PayMethod::Card;
        return saveAgeingVoucher(company(), year, v, {5});
    }

    FakeCardDialog dialog;
};

TEST_F(CardPaymentsTest, EmptyTablesGiveTheFirstCardTypeAndProcessorNumberOne) {
    TARVIK_REQUIRE_DATABASE();
    // Asking for the next number does not use it up: the first save still gets 1.
    EXPECT_EQ(nextCardTypeId(company()), 1);
    EXPECT_EQ(saveCardType(company(), {0, QStringLiteral("Visa")}), 1);
    EXPECT_EQ(saveCardType(company(), {0, QStringLiteral("Amex")}), 2);
    EXPECT_EQ(nextCardTypeId(company()), 3);
    // A loaded card type keeps its number; the copies in the processors' rows stay as they were.
    EXPECT_EQ(processor(), 1);
    EXPECT_EQ(saveCardType(company(), {1, QStringLiteral("Visa Debit")}), 1);
    EXPECT_EQ(findCardType(company(), 1)->description, "Visa Debit");
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT CARDDESP FROM TCPDQCARD")).toString(),
              "Visa");
    // Spaces alone count as no description.
    const auto refused = checkCardType({0, QStringLiteral("  ")});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "Please Specify the Description");
}

TEST_F(CardPaymentsTest, ProcessorIdsAreUniqueForNewAndEditedProcessors) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 first = processor();
    CardProcessor other;
    // An id is enough to save a processor; accounts and card types may be left empty.
    other.pdId = QStringLiteral("PDQ2");
    const qint64 second = saveCardProcessor(company(), other);
    EXPECT_EQ(second, first + 1);

    struct Case {
        qint64 cardNo;
        const char *pdId;
        const char *message;
    };
    // Spaces around the id are ignored, so the first case meets the PDQ1 on file. The second is a
    // processor already on file that tries to take the other's id, and the third has nothing but
    // spaces. A card number of 0 stands for a new processor.
    for (const Case &c : {Case{0, " PDQ1 ", "Please Specify Another Credit Card ID"},
                          Case{second, "PDQ1", "Please Specify Another Credit Card ID"},
                          Case{0, "   ", "Please Specify the ID"}}) {
        CardProcessor p;
        p.cardNo = c.cardNo;
        p.pdId = QString::fromLatin1(c.pdId);
        const auto refused = checkCardProcessor(company(), p);
        ASSERT_TRUE(refused) << c.pdId;
        EXPECT_EQ(refused->message, c.message);
        // The save makes the check itself, so a caller that leaves out checkCardProcessor still
        // gets the refusal, here as an exception.
        EXPECT_THROW(saveCardProcessor(company(), p), platform::UserError);
    }
    EXPECT_EQ(count(QStringLiteral("TCPDQ")), 2);
    // The refused edit changed nothing: PDQ2 is still found under its own id and number.
    EXPECT_EQ(findCardProcessor(company(), QStringLiteral("PDQ2"))->cardNo, second);
    // Its own id is no refusal for the processor being edited.
    CardProcessor same = *findCardProcessor(company(), QStringLiteral("PDQ1"));
    EXPECT_FALSE(checkCardProcessor(company(), same));
}

TEST_F(CardPaymentsTest, SavingAProcessorReplacesItsCardTypesAndDropsRowsTypedNotPicked) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 cardNo = processor();
    CardProcessor p = *findCardProcessor(company(), QStringLiteral("PDQ1"));
    // The row comes back as it was typed, with dates and rate as text.
    ASSERT_EQ(p.cards.size(), 1u);
    EXPECT_EQ(p.cards[0].dateFrom, "01/Jan/2026");
    EXPECT_EQ(p.cards[0].rate, "2.5");
    EXPECT_EQ(p.naccodeAc, QString::number(Clearing));
    // The apostrophe has to come through the save unchanged.
    p.address[0] = QStringLiteral("1 King's Road");
    // Card number 0 marks a row that was typed and not picked. Three rows go into the save and two
    // come back.
    p.cards.push_back({0, QStringLiteral("Typed card"), {}, {}, QStringLiteral("1"), {}, {}});
    p.cards.push_back(
        {2, QStringLiteral("Amex"), {}, {}, QStringLiteral("0"), QStringLiteral("1.5"), {}});
    // The same number is returned, so the processor was replaced and not added a second time.
    EXPECT_EQ(saveCardProcessor(company(), p), cardNo);
    const auto again = findCardProcessor(company(), QStringLiteral("PDQ1"));
    EXPECT_EQ(again->address[0], "1 King's Road");
    ASSERT_EQ(again->cards.size(), 2u);
    EXPECT_EQ(count(QStringLiteral("TCPDQCARD"), QStringLiteral("CARDDESP = 'Typed card'")), 0);
    // The card types have to go with their processor; no row may stay behind without one.
    deleteCardProcessor(company(), cardNo);
    EXPECT_EQ(count(QStringLiteral("TCPDQ")), 0);
    EXPECT_EQ(count(QStringLiteral("TCPDQCARD")), 0);
}

TEST_F(CardPaymentsTest, GridDateCellsAndDialogValues) {
    TARVIK_REQUIRE_DATABASE();
    EXPECT_FALSE(gridDateText(QStringLiteral("31/Feb/2007")));
    EXPECT_FALSE(gridDateText(QStringLiteral("soon")));
    EXPECT_EQ(gridDateText(QStringLiteral("5/mar/2007")).value_or(QString()), "05/Mar/2007");
    EXPECT_EQ(composeValidDate(QStringLiteral("3"), QStringLiteral("2007")), "01/Mar/2007");
    // Month 13 gives an empty text and does not run over into the next year.
    EXPECT_EQ(composeValidDate(QStringLiteral("13"), QStringLiteral("2007")), "");
    const QStringList years = cardYears(2026);
    // The list runs from ten years before the given year to ten years after it.
    EXPECT_EQ(years.front(), "2016");
    EXPECT_EQ(years.back(), "2036");
    EXPECT_EQ(issueNumberOf(QStringLiteral("12")), 12);
    // 2147483647 is the highest value of a signed 32-bit integer. One more, or a number too long
    // even for 64 bits, gives 0 and not a wrapped or shortened value.
    EXPECT_EQ(issueNumberOf(QStringLiteral("2147483647")), 2147483647);
    EXPECT_EQ(issueNumberOf(QStringLiteral("2147483648")), 0);
    EXPECT_EQ(issueNumberOf(QStringLiteral("99999999999999999999")), 0);
    EXPECT_EQ(maskCardNumber(QStringLiteral("4111111111111234")), "************1234");
    // The last four characters stay readable; a number of only three is left as it is.
    EXPECT_EQ(maskCardNumber(QStringLiteral("123")), "123");
    // There are at least two digits before the point, so 5 becomes 05.00. The next case rounds to
    // two decimals, 123.456 to 123.46.
    EXPECT_EQ(amountBoxText(QStringLiteral("5")), "05.00");
    EXPECT_EQ(amountBoxText(QStringLiteral("123.456")), "123.46");
}

TEST_F(CardPaymentsTest, CommissionIsTheRateOrElseTheFixedCharge) {
    TARVIK_REQUIRE_DATABASE();
    struct Case {
        const char *rate, *fixed, *amount, *commission;
    };
    // A rate above zero decides: 33.33 at 1.75 percent is 0.583275, rounded to 0.58, and the fixed
    // 9 is ignored. With a rate of 0 the fixed 1.50 applies.
    for (const Case &c : {Case{"2.5", "0", "200", "5.00"}, Case{"0", "1.5", "200", "1.50"},
                          Case{"1.75", "9", "33.33", "0.58"}}) {
        // The card types are emptied as well, so that processor() creates number 1 again, the
        // number its card row and the lookup below use.
        company().exec(QStringLiteral("DELETE FROM TCPDQCARD"));
        company().exec(QStringLiteral("DELETE FROM TCPDQ"));
        company().exec(QStringLiteral("DELETE FROM TCRED"));
        const qint64 cardNo = processor(c.rate, c.fixed);
        const auto got = cardCommission(company(), cardNo, 1, m(c.amount));
        ASSERT_TRUE(got) << c.rate;
        EXPECT_EQ(got->toString(2), c.commission) << c.rate;
    }
    // A card type the processor does not accept gives no value at all, which a caller can tell
    // from a commission of zero.
    EXPECT_FALSE(cardCommission(company(), 1, 99, m("200")));
}

// The check works on the texts of the boxes alone. It returns the number of the message to show,
// or no value when the entry may be stored.
TEST_F(CardPaymentsTest, DialogChecksNameTheirCatalogueMessage) {
    struct Case {
        const char *name, *customer, *type, *amount, *invoiceType, *panel, *receipt;
        std::optional<int> message;
    };
    // The first four cases leave one box empty each. In the fifth, 99.00 is not the receipt's
    // 100.00 and gives 90. The last differs in the same way, 99 against 100, yet passes: invoice
    // type 10 on the Folder panel is not held to the receipt's amount.
    for (const Case &c : {Case{"", "A", "Visa", "10", "50", "Customer", "10", 86},
                          Case{"P", "", "Visa", "10", "50", "Customer", "10", 87},
                          Case{"P", "A", "", "10", "50", "Customer", "10", 88},
                          Case{"P", "A", "Visa", "", "50", "Customer", "10", 89},
                          Case{"P", "A", "Visa", "99.00", "50", "Customer", "100.00", 90},
                          Case{"P", "A", "Visa", "100", "50", "Supplier", "100.00", std::nullopt},
                          Case{"P", "A", "Visa", "99", "10", "Folder", "100", std::nullopt}}) {
        CardDialogBoxes b{QString::fromLatin1(c.name),        QString::fromLatin1(c.customer),
                          QString::fromLatin1(c.type),        QString::fromLatin1(c.amount),
                          QString::fromLatin1(c.invoiceType), QString::fromLatin1(c.panel),
                          QString::fromLatin1(c.receipt),     QString()};
        EXPECT_EQ(checkCardEntry(b), c.message) << c.name << c.customer << c.type << c.amount;
    }
}

TEST_F(CardPaymentsTest, AnEntryReadsTheDialogAndOneEntryAtMostIsPending) {
    TARVIK_REQUIRE_DATABASE();
    ClassCredit &cards = ClassCredit::instance();
    pend(1, Customer, "100", "2.50");
    pend(1, Customer, "120", "3.00");
    EXPECT_EQ(cards.count(), 1);
    dialog.fields["txtAmount"] = QStringLiteral("130");
    EXPECT_EQ(cards.entry(1)->amount, "130"); // bound, not copied
    EXPECT_EQ(cards.entry(1)->IssueNo, 3);
    // The issue number is not bound: the entry keeps the 3 given to addEntry. A 7 typed later does
    // not change it, and SelectDetails writes the 3 back into the box.
    dialog.fields["txtIssueNo"] = QStringLiteral("7");
    cards.SelectDetails(1);
    EXPECT_EQ(dialog.fields["txtIssueNo"], "3");
    // Entries are counted from 1, and a number beyond the last removes nothing.
    cards.RemoveItem(5);
    EXPECT_EQ(cards.count(), 1);
    cards.RemoveItem(1);
    EXPECT_EQ(cards.count(), 0);
    // With no entry pending the call is no error: it returns no voucher numbers and writes no card
    // row.
    EXPECT_TRUE(
        cards.fnSaveCustomerCardDetails(company(), year, {}, {}, Money(), {}, {}, {}).empty());
    EXPECT_EQ(count(QStringLiteral("TCUSTCARD")), 0);
}

TEST_F(CardPaymentsTest, FullyAllocatedCardReceiptPostsTheClearingAndCommissionLines) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 cardNo = processor();
    pend(cardNo, Customer, "100", "2.50");
    // The counter holds the next number to give out, so this receipt takes 40 and leaves 41.
    setCounter("CREDITCARDNO", 40);
    const AgeingSaveResult r = cardReceipt("100", {"100"});
    ASSERT_TRUE(r.posted);
    EXPECT_EQ(r.vrno, 40);
    EXPECT_EQ(counter("CREDITCARDNO"), 41); // one number for the voucher and its card row

    const auto l = lines(CardReceipt, 40);
    ASSERT_EQ(l.size(), 3u);
    struct Want {
        qint64 naccode;
        const char *dr, *cr;
    };
    // The processor keeps 2.50 of the 100, so 97.50 goes to the clearing account and 2.50 to the
    // charges, while the customers' control account is credited the full 100. Both sides come to
    // the same: 97.50 + 2.50 = 100.
    const Want want[] = {{Clearing, "97.50", "0"}, {Charges, "2.50", "0"}, {2, "0", "100"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(l[i].integer("NACCODE"), want[i].naccode) << i;
        EXPECT_EQ(l[i].money("DRAMT"), m(want[i].dr)) << i;
        EXPECT_EQ(l[i].money("CRAMT"), m(want[i].cr)) << i;
        EXPECT_EQ(l[i].integer("SLNO"), 0) << i;
        EXPECT_EQ(l[i].integer("TRANID"), 0) << i;
    }
    EXPECT_EQ(l[2].integer("ACGRPCODE"), 21);
    // The party ledger gets a single line for the whole 100; the charge does not appear there.
    const auto p = company().rows(QStringLiteral("SELECT * FROM QEL0023_2026 WHERE VRTYPE = 50"));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].integer("SLNO"), 0);
    EXPECT_EQ(p[0].money("CRAMT"), m("100"));

    const auto own = company().row(QStringLiteral("SELECT * FROM TACR WHERE VRTYPE = 50"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->money("AMOUNT"), m("-100"));
    // The allocation uses up the receipt's own item, so of its -100 nothing stays open. Invoice
    // 501 falls by the same amount, from 200 to 100.
    EXPECT_EQ(own->money("BALANCE"), m("0"));
    EXPECT_EQ(own->integer("AGAINST"), 501);
    EXPECT_EQ(own->text("ASSIGN"), "F1");
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("100"));
    EXPECT_EQ(folderPaid("F1"), m("100"));

    const auto card = cardRow();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->integer("CREDITVRTYPE"), 50);
    EXPECT_EQ(card->integer("CREDITNO"), 40);
    EXPECT_EQ(card->text("RECONCILED"), "N");
    EXPECT_EQ(card->text("SECUCODE"), "");
    EXPECT_EQ(card->text("CARDNUMBER"), "***************1234");
    // The quote in this value shows that the text reaches the table as data and does not break the
    // statement.
    EXPECT_EQ(card->text("AUTHORISATION"), "A'1");
    EXPECT_EQ(card->integer("ISSUENO"), 3);
    // The card row keeps amount plus commission, 100 + 2.50, although each side of the ledger
    // voucher comes to 100.
    EXPECT_EQ(card->money("TOTAL"), m("102.50"));
    EXPECT_EQ(card->text("YEARID"), "2026");
    EXPECT_EQ(card->integer("USERID"), 5);
    // The save empties the code and masks the number in the dialog too, not only in the table, so
    // the boxes no longer hold what was typed.
    EXPECT_EQ(dialog.fields["txtSecurityCode"], "");
    EXPECT_EQ(dialog.fields["txtCardNumber"], "***************1234");
    for (qint64 a : {Clearing, Charges, qint64(2)})
        expectRunningRow(core::NominalLedger, a);
    expectRunningRow(core::PartyLedger, Customer);
    test::expectBooksAgree(company(), year);
}

TEST_F(CardPaymentsTest, WhatTheStoreWritesByProcessorPartyAndPostingFlag) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 cardNo = processor();
    struct Case {
        qint64 cardNo, party;
        const char *posting;
        qint64 cardRows, lines, numbersTaken;
    };
    // Without a processor number nothing is written and no voucher number is taken. A missing
    // party or a processor not on file still leaves the card row and takes a number, but posts no
    // lines. With an empty posting flag there are two lines, as the commission has none of its
    // own.
    for (const Case &c : {Case{0, Customer, "Y", 0, 0, 0},          // no processor
                          Case{cardNo, 0, "Y", 1, 0, 1},            // no party
                          Case{cardNo + 7, Customer, "Y", 1, 0, 1}, // processor not on file
                          Case{cardNo, Customer, "", 1, 2, 1}}) {   // commission not posted
        // Each case starts with these tables empty and the counter at 10, so what is counted is
        // its own. The last case is left in place and read below as voucher 10, so the order of
        // the cases matters.
        company().exec(QStringLiteral("DELETE FROM TCUSTCARD"));
        company().exec(QStringLiteral("DELETE FROM QEL0013_2026"));
        setCounter("CREDITCARDNO", 10);
        pend(c.cardNo, c.party, "100", "2.50", c.posting);
        // The context names no allocated rows, which is why no open item of type 50 is expected at
        // the end.
        CardSaveContext ctx;
        ctx.accountKindPanel = QStringLiteral("Customer");
        ClassCredit::instance().fnSaveCustomerCardDetails(company(), year, {}, {}, Money(), {},
                                                          QStringLiteral("Customer"), ctx);
        EXPECT_EQ(count(QStringLiteral("TCUSTCARD")), c.cardRows) << c.cardNo << c.party;
        EXPECT_EQ(ownRows(QStringLiteral("QEL0013_2026")), c.lines) << c.cardNo << c.party;
        EXPECT_EQ(counter("CREDITCARDNO"), 10 + c.numbersTaken) << c.cardNo << c.party;
    }
    const auto l = lines(CardReceipt, 10);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].integer("NACCODE"), Clearing);
    // With no commission line the clearing account takes the full 100, where the posting flag
    // would have made it 97.50.
    EXPECT_EQ(l[0].money("DRAMT"), m("100"));
    EXPECT_EQ(count(QStringLiteral("TACR"), QStringLiteral("VRTYPE = 50")), 0);
}

TEST_F(CardPaymentsTest, CardPaymentToASupplierPostsTheOtherSides) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 cardNo = processor();
    // Type 51 is the card payment, which takes its number from a counter of its own, CREDITPAYNO.
    pend(cardNo, Supplier, "80", "2.00", "Y", "51");
    setCounter("CREDITPAYNO", 3);
    CardSaveContext ctx;
    ctx.accountKindPanel = QStringLiteral("Supplier");
    ctx.paymentRows = openItems(company(), AgeingSide::Payment, PartyKind::Supplier, Supplier);
    ASSERT_EQ(ctx.paymentRows.size(), 1u);
    // 80.00 is allocated to the supplier's one open item, 701, as the payment grid would do it.
    ctx.paymentRows[0].alloc = QStringLiteral("80.00");
    ctx.paymentRef = QStringLiteral("P-9");
    const auto written = ClassCredit::instance().fnSaveSupplierCardDetails(
        company(), year, QStringLiteral("Supplier"), ctx);
    // The call returns the numbers of the vouchers it wrote, here one for the single pending
    // entry.
    ASSERT_EQ(written, std::vector<qint64>{3});
    const auto l = lines(CardPayment, 3);
    ASSERT_EQ(l.size(), 3u);
    // A receipt turned round: the suppliers' control account is debited 80, and the credit is
    // split into 78 on the clearing account and 2 on the charges.
    EXPECT_EQ(l[0].integer("NACCODE"), 3);
    EXPECT_EQ(l[0].integer("ACGRPCODE"), 16);
    EXPECT_EQ(l[0].money("DRAMT"), m("80"));
    EXPECT_EQ(l[1].integer("NACCODE"), Clearing);
    EXPECT_EQ(l[1].money("CRAMT"), m("78"));
    EXPECT_EQ(l[2].money("CRAMT"), m("2"));
    // The payment reference goes to the open item below; the ledger line has a single space in its
    // place.
    EXPECT_EQ(l[0].text("VRREF"), " ");
    const auto item = company().row(QStringLiteral("SELECT * FROM TACP WHERE VRTYPE = 51"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->money("AMOUNT"), m("80"));
    EXPECT_EQ(item->integer("AGAINST"), 701);
    EXPECT_EQ(item->text("VRREF"), "P-9");
    EXPECT_EQ(cardRow()->integer("CREDITVRTYPE"), 51);
    expectRunningRow(core::PartyLedger, Supplier);
    test::expectBooksAgree(company(), year);
}

TEST_F(CardPaymentsTest, ASupplierCardReceiptWritesItsAllocatedPartsAsPayableItems) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 cardNo = processor();
    pend(cardNo, Supplier, "30", "0");
    CardSaveContext ctx;
    ctx.accountKindPanel = QStringLiteral("Supplier");
    // The grid row is made by hand with just what names the item and its part: invoice number,
    // type, date and allocated amount.
    AgeingGridRow row;
    row.invNo = QStringLiteral("701");
    row.invDate = QStringLiteral("03/May/2026");
    row.alloc = QStringLiteral("30.00");
    row.vrType = QStringLiteral("12");
    ctx.receiptRows = {row};
    ClassCredit::instance().fnSaveCustomerCardDetails(company(), year, {}, {}, Money(), {},
                                                      QStringLiteral("Supplier"), ctx);
    // The party decides the table and the voucher the sign: a supplier's item belongs in TACP even
    // for a receipt, and there it is -30.
    EXPECT_EQ(count(QStringLiteral("TACR"), QStringLiteral("VRTYPE = 50")), 0);
    const auto item = company().row(QStringLiteral("SELECT * FROM TACP WHERE VRTYPE = 50"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->money("AMOUNT"), m("-30"));
    EXPECT_EQ(item->integer("AGAINST"), 701);
    EXPECT_EQ(item->text("AYEARID"), "2026");
    EXPECT_EQ(count(QStringLiteral("QEL0013_2026"),
                    QStringLiteral("VRTYPE = 50 AND NACCODE = 3 AND ACGRPCODE = 16")),
              1);
    test::expectBooksAgree(company(), year);
}

TEST_F(CardPaymentsTest, AFolderCardReceiptWritesOneItemPerAllocatedRowForTheFolder) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 cardNo = processor();
    pend(cardNo, Customer, "400", "0");
    // Of the 400 only 350 is allocated, 200 to invoice 501 and 150 to 502.
    AgeingVoucher v = cashReceipt("400", {"200", "150"});
    v.vrtype = CardReceipt;
    v.method = PayMethod::Card;
    v.folderNo = QStringLiteral("F1");
    ASSERT_TRUE(saveAgeingVoucher(company(), year, v, {5}).posted);
    // AVRTYPE is 0 on the part of the receipt that is not set against an invoice. The filter
    // leaves that row out here, and it is checked by itself below.
    const auto items = company().rows(
        QStringLiteral("SELECT * FROM TACR WHERE VRTYPE = 50 AND AVRTYPE <> 0 ORDER BY AGAINST"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].integer("AGAINST"), 501);
    EXPECT_EQ(items[0].money("AMOUNT"), m("-200"));
    EXPECT_EQ(items[1].integer("AGAINST"), 502);
    EXPECT_EQ(items[1].money("AMOUNT"), m("-150"));
    for (const Row &i : items)
        EXPECT_EQ(i.text("ASSIGN"), "F1");
    // The folder is paid the card's whole amount; the rest of 50 stays open as the receipt's.
    EXPECT_EQ(folderPaid("F1"), m("400"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT BALANCE FROM TACR WHERE VRTYPE = 50 AND AVRTYPE = 0")),
              m("-50"));
    // One card row serves both invoices and carries the number of the first, 501.
    EXPECT_EQ(cardRow()->integer("INVOICENO"), 501);
    test::expectBooksAgree(company(), year);
}

TEST_F(CardPaymentsTest, ATravelInvoicePaidByCardLeavesOneItemAndLogsTheFolder) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 cardNo = processor();
    // The 10 is the type of the invoice. The card row keeps it, so that the payment can be found
    // from the invoice, while the ledger voucher itself has type 50.
    pend(cardNo, Customer, "200", "5.00", "Y", "10");
    CardSaveContext ctx;
    ctx.accountKindPanel = QStringLiteral("Folder");
    ctx.userId = 5;
    // Invoice, folder and amount come as arguments here and not as grid rows, and the one open
    // item is written from them.
    ClassCredit::instance().fnSaveCustomerCardDetails(company(), year, QStringLiteral("501"),
                                                      QStringLiteral("F1"), m("200"), {}, {}, ctx);
    const auto item = company().row(QStringLiteral("SELECT * FROM TACR WHERE VRTYPE = 50"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->money("AMOUNT"), m("-200"));
    EXPECT_EQ(item->integer("AGAINST"), 501);
    EXPECT_EQ(item->integer("AVRTYPE"), 10);
    EXPECT_EQ(item->text("ASSIGN"), "F1");
    EXPECT_EQ(folderPaid("F1"), m("200"));
    EXPECT_EQ(count(QStringLiteral("Message"),
                    QStringLiteral("FOLDERNO = 'F1' AND DETAILS LIKE '%Credit Card Receipts'")),
              1);
    EXPECT_EQ(cardRow()->integer("INVOICENO"), 501);
    EXPECT_EQ(cardRow()->integer("VRTYPE"), 10);

    // The invoice's card button shows it again; the pending entry is not touched.
    FakeCardDialog shown;
    ClassCredit::instance().bindDialog(&shown);
    // The card row is found by invoice number and type, written into the bound dialog and shown
    // once. Validity dates are also taken apart for the boxes, so 01/Mar/2025 puts 3 into the
    // month box.
    EXPECT_TRUE(ClassCredit::instance().fnFillCollection(company(), 501, 10));
    EXPECT_EQ(shown.shown, 1);
    EXPECT_EQ(shown.fields["txtAmount"], "200.00");
    EXPECT_EQ(shown.fields["txtCommission"], "5.00");
    EXPECT_EQ(shown.fields["txtCardNumber"], "***************1234");
    EXPECT_EQ(shown.fields["txtValidFrom"], "01/Mar/2025");
    EXPECT_EQ(shown.fields["cmbMonth"], "3");
    EXPECT_EQ(shown.fields["cmbYear1"], "2029");
    // The code is not in the card row, so there is nothing to fill this box with.
    EXPECT_EQ(shown.fields["txtSecurityCode"], "");
    // Invoice 502 has no card row, so the call returns false and the dialog is not shown a second
    // time.
    EXPECT_FALSE(ClassCredit::instance().fnFillCollection(company(), 502, 10));
    EXPECT_EQ(shown.shown, 1);
    test::expectBooksAgree(company(), year);
}

TEST_F(CardPaymentsTest, AnInvoicePaidByCardCreditsTheCustomerTheAmountAndTheCommissionIsTheAgencys) {
    TARVIK_REQUIRE_DATABASE();
    // 150.00 by card at a 2% charge: the card row keeps 150.00 + 3.00 = 153.00, the customer is
    // credited the 150.00 paid, and the 3.00 is the processor's charge to the agency.
    const qint64 cardNo = processor("2", "0", "Y");
    pend(cardNo, Customer, "150", "3.00", "Y", "10");
    setCounter("CREDITCARDNO", 7);
    CardSaveContext ctx;
    ctx.accountKindPanel = QStringLiteral("Folder");
    ctx.userId = 5;
    ClassCredit::instance().fnSaveCustomerCardDetails(company(), year, QStringLiteral("501"),
                                                      QStringLiteral("F1"), m("150"), {}, {}, ctx);
    const auto card = cardRow();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->money("AMOUNT"), m("150"));
    EXPECT_EQ(card->money("COMMISSION"), m("3"));
    EXPECT_EQ(card->money("TOTAL"), m("153"));
    const auto l = lines(CardReceipt, 7);
    ASSERT_EQ(l.size(), 3u);
    // The charge comes out of the money received: 150 - 3 = 147 reaches the clearing account, and
    // the customer's line is not reduced by it.
    EXPECT_EQ(l[0].money("DRAMT"), m("147"));
    EXPECT_EQ(l[1].money("DRAMT"), m("3"));
    EXPECT_EQ(l[2].integer("NACCODE"), 2);
    EXPECT_EQ(l[2].money("CRAMT"), m("150"));
    const auto p = company().rows(QStringLiteral("SELECT * FROM QEL0023_2026 WHERE VRTYPE = 50"));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].money("CRAMT"), m("150"));
    const auto item = company().row(QStringLiteral("SELECT * FROM TACR WHERE VRTYPE = 50"));
    ASSERT_TRUE(item);
    // The open item follows the 150 paid and not the 153 the card row has as its total.
    EXPECT_EQ(item->money("AMOUNT"), m("-150"));
    test::expectBooksAgree(company(), year);
}

TEST_F(CardPaymentsTest, ReversalTakesBackAPendingCardReceiptAndRefusesAConfirmedOne) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 cardNo = processor();
    pend(cardNo, Customer, "100", "2.50");
    setCounter("CREDITCARDNO", 40);
    // 60 of the 100 is allocated, so folder F1 counts 60 as paid and invoice 501 falls to 140. The
    // reversal has to take both back.
    ASSERT_TRUE(cardReceipt("100", {"60"}).posted);
    ASSERT_EQ(folderPaid("F1"), m("60"));

    ReversalOptions marking;
    marking.registerRow = ReversalOptions::RegisterRow::MarkDeleted;
    struct Case {
        const char *state;
        bool mark;
        const char *message;
    };
    // A card in state Y is refused with either setting for the register row. One in state D has
    // already been marked deleted and cannot be marked again. The state is set by hand in the
    // table.
    for (const Case &c : {Case{"Y", false, "Can not delete receipt.Credit Card already reconciled"},
                          Case{"Y", true, "Can not delete receipt.Credit Card already reconciled"},
                          Case{"D", true, "Record already deleted"}}) {
        company().exec(QStringLiteral("UPDATE TCUSTCARD SET RECONCILED = ?"),
                       {QString::fromLatin1(c.state)});
        // A reversal that goes through counts as a failure here, and after each refusal the
        // voucher must still have its three lines.
        try {
            VoucherReversal::reverse(company(), year, CardReceipt, 40,
                                     c.mark ? marking : ReversalOptions{});
            ADD_FAILURE() << c.state;
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(lines(CardReceipt, 40).size(), 3u) << c.state;
    }
    // The voucher deletion keeps the card row, marked deleted.
    company().exec(QStringLiteral("UPDATE TCUSTCARD SET RECONCILED = 'N'"));
    VoucherReversal::reverse(company(), year, CardReceipt, 40, marking);
    EXPECT_TRUE(lines(CardReceipt, 40).empty());
    EXPECT_EQ(ownRows(QStringLiteral("QEL0023_2026")), 0);
    EXPECT_EQ(count(QStringLiteral("TACR"), QStringLiteral("VRTYPE = 50")), 0);
    EXPECT_EQ(cardRow()->text("RECONCILED"), "D");
    // Back to where things stood before the receipt: nothing paid on the folder, and invoice 501
    // open with its full 200 again.
    EXPECT_EQ(folderPaid("F1"), m("0"));
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("200"));
    for (qint64 a : {Clearing, Charges, qint64(2)})
        expectRunningRow(core::NominalLedger, a);
    expectRunningRow(core::PartyLedger, Customer);
    test::expectBooksAgree(company(), year);
}

TEST_F(CardPaymentsTest, ARecalledCardReceiptSavedAgainReplacesItsCardRow) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 cardNo = processor();
    pend(cardNo, Customer, "100", "2.50");
    setCounter("CREDITCARDNO", 40);
    ASSERT_TRUE(cardReceipt("100", {"60"}).posted);
    // No second pend is needed: the entry is still pending after the first save, and the dialog
    // keeps its boxes.
    AgeingVoucher v = cashReceipt("100", {"60"});
    v.vrtype = CardReceipt;
    v.method = PayMethod::Card;
    v.number = QStringLiteral("40");
    // Together with the number 40 this makes the save replace that voucher and not take a new
    // number.
    v.recalled = true;
    ASSERT_TRUE(saveAgeingVoucher(company(), year, v, {5}).posted);
    EXPECT_EQ(count(QStringLiteral("TCUSTCARD")), 1);
    EXPECT_EQ(cardRow()->text("RECONCILED"), "N");
    EXPECT_EQ(lines(CardReceipt, 40).size(), 3u);
    // The allocation counts once, not twice: the first version's 60 is taken back when the second
    // is saved. The folder stays at 60, the invoice at 200 - 60 = 140, and the counter at 41.
    EXPECT_EQ(folderPaid("F1"), m("60"));
    EXPECT_EQ(balanceOf("TACR", 501, 10), m("140"));
    EXPECT_EQ(counter("CREDITCARDNO"), 41);
    test::expectBooksAgree(company(), year);
}

// A card receipt or payment changed or deleted (the cash book's Delete Transaction) leaves the
// books, the folder's paid amount, the invoices' balances and the live card rows exactly as a fresh
// save of the new version (or no save at all) would, alone and with two clerks at once.
TEST_F(CardPaymentsTest, ChangesAndDeletionsLeaveTheBooksOfAFreshSave) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 cardNo = processor();
    // Two clerks save at the same time in this test, so the fixture's single dialog will not do;
    // here each thread reads boxes of its own.
    ClerksCardDialogs clerks;
    ClassCredit &cards = ClassCredit::instance();
    cards.bindDialog(&clerks);
    cards.addEntry(3); // the one pending entry; each clerk's dialog fills it in
    // A version pays half its amount against the party's first open item.
    const auto version = [&](const platform::Db &on, int vrtype, const char *amount) {
        const bool receipt = vrtype == CardReceipt;
        const qint64 party = receipt ? Customer : Supplier;
        FakeCardDialog card;
        card.fill(cardNo, party, QStringLiteral("Alba Tours"), QString::fromLatin1(amount),
                  QStringLiteral("2.00"), QStringLiteral("Y"), QString::number(vrtype));
        // Fills the dialog of the calling thread, so a version has to be built on the same thread
        // that then saves it.
        clerks.fill(card);
        AgeingVoucher v;
        v.vrtype = vrtype;
        v.method = PayMethod::Card;
        v.kind = receipt ? PartyKind::Customer : PartyKind::Supplier;
        v.date = QDate(2026, 6, 1);
        v.ref = QStringLiteral("C-1");
        v.name = QStringLiteral("Alba Tours");
        v.prtycode = QString::number(party);
        v.amount = QString::fromLatin1(amount);
        // The open items are read anew for each version, because earlier saves change their
        // balances. The at(0) below throws if the party has none.
        v.rows = openItems(on, receipt ? AgeingSide::Receipt : AgeingSide::Payment, v.kind, party);
        // An amount of 100 would set 50.00 against the first item and leave the other 50.00 of the
        // voucher open.
        v.rows.at(0).alloc = Money::parse(v.amount).dividedBy(2).toString(2);
        v.billsTotal = allocatedTotal(v.rows).toString(2);
        return v;
    };
    // Packs what the shared checks need for one voucher type: how to save, change and delete it,
    // and which figures to compare. vrtype is captured by value because these functions run after
    // this lambda has returned; version lives as long as the test and can be captured by
    // reference.
    const auto kind = [&](const char *name, int vrtype) {
        return test::TakeBackKind{
            name,
            [&, vrtype](const platform::Db &on, const char *amount) {
                const AgeingSaveResult r =
                    saveAgeingVoucher(on, year, version(on, vrtype, amount), {5});
                EXPECT_TRUE(r.posted);
                return r.vrno;
            },
            [&, vrtype](const platform::Db &on, qint64 no, const char *amount) {
                AgeingVoucher v = version(on, vrtype, amount);
                v.number = QString::number(no);
                v.recalled = true;
                EXPECT_TRUE(saveAgeingVoucher(on, year, v, {5}).posted);
            },
            [vrtype](const platform::Db &on, qint64 no) {
                const DeletionOutcome o =
                    TransactionDeletion::run(on,
                                             {.vrtype = vrtype,
                                              .vrno = no,
                                              .year = "2026",
                                              .numberText = QString::number(no)},
                                             5, QDateTime(QDate(2026, 6, 2), QTime(9, 0)), {});
                // A refused deletion is reported in the outcome. It is turned into the exception a
                // refused save throws, so that a refusal looks the same from outside for both.
                if (!o.deleted)
                    throw platform::UserError(o.message);
            },
            [](const platform::Db &on) {
                QStringList out;
                // Cards marked D are left out, because a deletion can keep such a row where a
                // fresh save would have none. The casts give the key column the same text type in
                // the three parts of the union.
                for (const platform::Row &r : on.rows(
                         "SELECT 'card' AS K, CAST(CREDITVRTYPE AS VARCHAR(30)) AS C, AMOUNT AS A "
                         "FROM "
                         "TCUSTCARD WHERE RECONCILED <> 'D' UNION ALL SELECT 'folder', "
                         "CAST(FOLDERNO AS VARCHAR(30)), ALREADYPAID FROM FolderMaster UNION ALL "
                         "SELECT 'invoice', CAST(INVOICENO AS VARCHAR(30)), BALANCE FROM Invoice"))
                    out << QStringLiteral("%1 %2 %3")
                               .arg(r.text("K"), r.text("C"), r.money("A").toString(2));
                // The query has no order of its own, so the list is sorted to make two of them
                // comparable.
                out.sort();
                return out;
            },
            test::DocumentGone};
    };
    test::expectTakeBacksAsFreshSaves(
        db(), year, {kind("card receipt", CardReceipt), kind("card payment", CardPayment)});
    // A new one refused under its lock leaves its series where they were.
    test::expectRefusedSavesLeaveTheirSeries(
        db(), year,
        {test::refusedSaveOf(kind("card receipt", CardReceipt), {"CREDITCARDNO"}),
         test::refusedSaveOf(kind("card payment", CardPayment), {"CREDITPAYNO"})});
    // ClassCredit outlives the test, so the entry added at the start must not be left for the next
    // one.
    cards.RemoveItem(cards.count());
}

} // namespace
