/*
 * Checks two postings that go with an invoice: the agent's commission, added to a sales voucher
 * that the test completes itself, and the separate cost voucher of type 63 that PO13 writes from
 * the invoice's cost lines. For the cost voucher the tests vary the tick, the invoiced mark, the
 * commission-only code, the pay mode and the ticket rows, then compare the stored lines as SLNO,
 * account, debit, credit. Refunds run through the same calls with the two sides swapped.
 */
#include "InvoicingFixture.h"

#include "platform/Errors.h"
#include "travel/invoicing/AgentCommission.h"
#include "travel/invoicing/CostVoucher.h"

namespace tarvik::test {
namespace {

using travel::invoicing::CostLine;
using travel::invoicing::CostVoucher;
using travel::invoicing::CostVoucherInput;
using travel::invoicing::TicketRow;

class InvoicePostingsTest : public InvoicingTest {
protected:
    // Builds a header that stays the same for all tests; only the lines and the refund flag vary.
    // The tickets stay empty, so a test with BSP tickets must fill them in before posting.
    CostVoucherInput voucher(std::vector<CostLine> lines, bool refund = false) {
        CostVoucherInput in;
        in.invoiceDate = QDate(2026, 5, 15);
        in.folderNo = QStringLiteral("F1");
        // The number under which the lines are stored; a second voucher in the same test needs
        // another one, or lines(63, 31) would mix them.
        in.grniVoucherNo = 31;
        in.costTranId = 9002;
        in.refund = refund;
        in.brid = QStringLiteral("BR1");
        in.pcid = QStringLiteral("PC2");
        in.baid = QStringLiteral("BA3");
        in.grniAccount = Grni;
        in.grniGroup = 16;
        in.bspExpenseAccount = BspExpense;
        in.bspExpenseGroup = 11;
        in.bspIncomeAccount = BspIncome;
        in.bspIncomeGroup = 13;
        in.lines = std::move(lines);
        return in;
    }
    // The defaults describe an ordinary cost line: ticked, not commission-only, paid by us. Buy
    // tax code 1 means that no VAT is taken out, so the buy amount posts in full unless a test
    // changes the code.
    static CostLine line(const char *type, qint64 product, const char *buy, const char *comm,
                         const char *comonly = "N", const char *paymode = "We Pay") {
        CostLine l;
        l.ticked = true;
        l.type = QString::fromLatin1(type);
        l.pmcode = product;
        l.buy = m(buy);
        l.commission = m(comm);
        l.comonly = QString::fromLatin1(comonly);
        l.paymode = QString::fromLatin1(paymode);
        l.buyTaxNo = 1;
        return l;
    }
    // False from PO13 means there was nothing to post, and the commit then has nothing to store.
    // An exception leaves before the commit.
    bool post(const CostVoucherInput &in) {
        platform::Transaction t(company());
        const bool posted = CostVoucher::PO13(company(), year, in);
        t.commit();
        return posted;
    }
};

TEST_F(InvoicePostingsTest, AgentCommissionGoesIntoTheSalesVoucherOnTheSideOfItsMode) {
    struct Case {
        bool refund;
        const char *commission;
        const char *vat;
        QStringList agentLines; // "account Dr Cr" of the SLNO 0 lines
    };
    // An invoice debits commission and VAT, a refund credits them. A zero VAT gets no line, and a
    // commission of zero or below gets no lines at all.
    const Case cases[] = {
        {false, "20.00", "3.50", {"700 20.00 0.00", "710 3.50 0.00"}},
        {true, "20.00", "3.50", {"700 0.00 20.00", "710 0.00 3.50"}},
        {false, "0", "0", {}},
        {false, "-4", "0", {}},
        {false, "12", "0", {"700 12.00 0.00"}},
    };
    qint64 vrno = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commission);
        ++vrno;
        const int vrtype = c.refund ? 11 : 10;
        core::PostingSession s(company(), year,
                               {.vrdate = QDate(2026, 5, 15),
                                .vrno = vrno,
                                .vrtype = vrtype,
                                .vrref = QStringLiteral("F1"),
                                .tranid = 9001});
        // This adds its lines to the open session and returns their total, which the debtor's
        // share must give up for the voucher to balance. In the first case 20.00 + 3.50 = 23.50,
        // so the customer owes 76.50 against sales of 100.
        const platform::Money added =
            travel::invoicing::SaveAgentInput13(s, {.commission = m(c.commission),
                                                    .vat = m(c.vat),
                                                    .refund = c.refund,
                                                    .commissionAccount = AgentCommission,
                                                    .commissionGroup = 12,
                                                    .inputVatAccount = InputVat,
                                                    .inputVatGroup = 18});
        // The rest of the sales voucher: sales against the customer less the agent's share.
        const platform::Money sale = m("100");
        const platform::Money debtor = sale - added;
        // The customer and sales lines take SLNO 1 and 2, so the query below finds the agent's
        // lines by their SLNO 0.
        s.addLine({.prtycode = Customer,
                   .debit = c.refund ? platform::Money() : debtor,
                   .credit = c.refund ? debtor : platform::Money(),
                   .slno = 1});
        s.addLine({.naccode = Sales,
                   .debit = c.refund ? sale : platform::Money(),
                   .credit = c.refund ? platform::Money() : sale,
                   .slno = 2});
        core::ReceivableItem item;
        item.vrdate = QDate(2026, 5, 15);
        item.vrno = vrno;
        item.vrtype = vrtype;
        item.prtycode = Customer;
        // The open item follows the customer's side: 76.50 for the invoice, -76.50 for its refund.
        item.amount = item.balance = c.refund ? -debtor : debtor;
        item.against = vrno;
        s.addReceivableItem(item);
        s.post();
        QStringList agent;
        for (const platform::Row &r : company().rows(
                 QStringLiteral("SELECT NACCODE, DRAMT, CRAMT, TRANID, ACGRPCODE FROM "
                                "QEL0013_2026 WHERE VRTYPE = ? AND VRNO = ? AND SLNO = 0 ORDER "
                                "BY NACCODE"),
                 {vrtype, vrno})) {
            agent << QStringLiteral("%1 %2 %3")
                         .arg(r.integer(QStringLiteral("NACCODE")))
                         .arg(r.money(QStringLiteral("DRAMT")).toString(2),
                              r.money(QStringLiteral("CRAMT")).toString(2));
            EXPECT_EQ(r.integer(QStringLiteral("TRANID")), 9001);
        }
        EXPECT_EQ(agent, c.agentLines);
    }
    expectBooksAgree(company(), year);
}

TEST_F(InvoicePostingsTest, NetCostTakesThePurchaseVatOutOnlyForAVatCode) {
    struct Case {
        const char *buy;
        qint64 code;
        const char *rate;
        const char *net;
    };
    // At 17.5 % the net is the buy divided by 1.175: 117.50 gives 100.00, and 10.00 gives 8.51
    // after rounding. Codes 0 and 1 leave the amount whole even with a rate on the line, a rate of
    // 0 changes nothing, and a negative buy keeps its sign.
    const Case cases[] = {
        {"117.50", 3, "17.5", "100.00"},   {"117.50", 1, "17.5", "117.50"},
        {"117.50", 0, "17.5", "117.50"},   {"10.00", 2, "17.5", "8.51"},
        {"-117.50", 3, "17.5", "-100.00"}, {"50.00", 4, "0", "50.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.buy);
        CostLine l = line("Hotel", 2, c.buy, "0");
        l.buyTaxNo = c.code;
        l.buyTaxRate = m(c.rate);
        EXPECT_EQ(CostVoucher::netCost(l), m(c.net));
    }
}

TEST_F(InvoicePostingsTest, BspTicketIsTheTicketRowOfTheLinesSerialElseOfItsPosition) {
    // Each row holds a flag and a serial; flag 1 marks a BSP ticket.
    const std::vector<TicketRow> tickets{{0, 7}, {1, 8}, {2, 9}};
    EXPECT_TRUE(CostVoucher::BSPUndo(tickets));
    // The 1 here is a serial, not a flag, so no row counts as BSP.
    EXPECT_FALSE(CostVoucher::BSPUndo({{2, 1}, {0, 2}}));
    EXPECT_FALSE(CostVoucher::BSPUndo({}));

    CostLine ticket = line("Ticket", 1, "100", "0");
    // Row 1 has flag 0, so a true result shows that the serial wins over the position.
    ticket.slno = 8;
    EXPECT_TRUE(CostVoucher::isBspTicket(ticket, 1, tickets)); // row 2 by its serial
    ticket.slno = 9;
    EXPECT_FALSE(CostVoucher::isBspTicket(ticket, 2, tickets)); // flag 2 is no BSP
    ticket.slno = 0;
    EXPECT_TRUE(CostVoucher::isBspTicket(ticket, 2, tickets)); // by position
    EXPECT_FALSE(CostVoucher::isBspTicket(ticket, 4, tickets));
    // A serial that matches no row does not fall back on the position, although row 2 would have
    // said yes.
    ticket.slno = 12;
    EXPECT_FALSE(CostVoucher::isBspTicket(ticket, 2, tickets)); // its row is gone
    CostLine hotel = line("Hotel", 2, "100", "0");
    EXPECT_FALSE(CostVoucher::isBspTicket(hotel, 2, tickets));
}

TEST_F(InvoicePostingsTest, CommissionOnlyLinesMoveCommissionFromGrniWithoutAClosingLine) {
    CostLine own = line("Hotel", 2, "0", "25", "C");
    // The customer pays the supplier, so the buy of 300 is not posted and only the commission of
    // 10 is. Serial 5 is a BSP ticket, which sends that commission to account 610.
    CostLine paidDirect = line("Ticket", 1, "300", "10", "N", "Customer Pay Locally");
    paidDirect.slno = 5;
    CostVoucherInput in = voucher({own, paidDirect});
    in.tickets = {{1, 5}};
    ASSERT_TRUE(post(in));
    // Each commission balances within its own SLNO. With no cost on the voucher there is nothing
    // to sum up, so no closing line follows.
    EXPECT_EQ(lines(63, 31), (QStringList{"1 300 25.00 0.00", "1 602 0.00 25.00",
                                          "2 300 10.00 0.00", "2 610 0.00 10.00"}));
    const auto first = company().row(
        QStringLiteral("SELECT * FROM QEL0013_2026 WHERE VRTYPE = 63 ORDER BY SLNO, NACCODE"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->integer(QStringLiteral("TRANID")), 9002);
    EXPECT_EQ(first->text(QStringLiteral("VRREF")), QStringLiteral("F1"));
    EXPECT_EQ(first->text(QStringLiteral("NARR")), QStringLiteral(" "));
    EXPECT_EQ(first->text(QStringLiteral("PCID")), QStringLiteral("PC2"));
    EXPECT_EQ(first->integer(QStringLiteral("ACGRPCODE")), 16);
    expectBooksAgree(company(), year);
}

TEST_F(InvoicePostingsTest, OnlyHandledLinesPostAndRefundSwapsEverySide) {
    CostLine invoicedBefore = line("Hotel", 2, "40", "0");
    invoicedBefore.invoiced = QStringLiteral("Y");
    CostLine hotel = line("Hotel", 2, "117.50", "0");
    hotel.buyTaxNo = 3;
    hotel.buyTaxRate = m("17.5");
    CostLine commission = line("Car", 2, "0", "12", "C");
    CostLine dropped = line("Tour", 2, "60", "5", "D");
    CostLine unticked = line("Hotel", 2, "70", "0");
    unticked.ticked = false;
    CostLine bspTicket = line("Ticket", 1, "50", "0");
    bspTicket.slno = 21;
    // The order decides the SLNOs. A commission line takes its position (the third is 3), a cost
    // line its position plus 1 (the second is 3, the sixth is 7), and the closing line the number
    // of lines plus 1, here 7.
    const std::vector<CostLine> list{invoicedBefore, hotel,    commission,
                                     dropped,        unticked, bspTicket};
    CostVoucherInput in = voucher(list);
    in.tickets = {{0, 20}, {1, 21}};
    ASSERT_TRUE(post(in));
    // The closing 150.00 is the hotel's net 100.00 plus the ticket's 50.00. The commission of
    // 12.00 has already balanced itself and stays out of it.
    EXPECT_EQ(lines(63, 31),
              (QStringList{"3 300 12.00 0.00", "3 402 100.00 0.00", "3 602 0.00 12.00",
                           "7 300 0.00 150.00", "7 410 50.00 0.00"}));

    // The refund: every ticked line, the one invoiced before too, on the other side.
    CostVoucherInput back = voucher(list, true);
    back.grniVoucherNo = 32;
    back.tickets = in.tickets;
    // With its mark blanked this line is no longer passed over and adds its 40.00, so the closing
    // line grows to 40 + 100 + 50 = 190.
    back.lines[0].invoiced = QStringLiteral(" ");
    ASSERT_TRUE(post(back));
    EXPECT_EQ(lines(63, 32),
              (QStringList{"2 402 0.00 40.00", "3 300 0.00 12.00", "3 402 0.00 100.00",
                           "3 602 12.00 0.00", "7 300 190.00 0.00", "7 410 0.00 50.00"}));
    expectBooksAgree(company(), year);
}

TEST_F(InvoicePostingsTest, NothingToPostOrAProductWithoutAccountWritesNothing) {
    CostLine invoicedBefore = line("Hotel", 2, "40", "0");
    invoicedBefore.invoiced = QStringLiteral("Y");
    EXPECT_FALSE(post(voucher({invoicedBefore, line("Tour", 2, "60", "5", "D")})));
    EXPECT_EQ(count(QStringLiteral("QEL0013_2026")), 0);

    // Product 6 exists but has no accounts. The cases try it with a cost and with a commission,
    // then try product 7, which this test does not add.
    company().exec(QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMNAME) VALUES (6, 'Tour')"));
    for (const CostLine &l :
         {line("Tour", 6, "60", "0"), line("Tour", 6, "0", "5", "C"), line("Rail", 7, "60", "0")}) {
        SCOPED_TRACE(l.pmcode);
        // A hotel line that could post stands before the faulty one; the count below shows that
        // nothing of it is kept either.
        EXPECT_THROW(post(voucher({line("Hotel", 2, "40", "0"), l})), platform::UserError);
    }
    EXPECT_EQ(count(QStringLiteral("QEL0013_2026")), 0);
    expectBooksAgree(company(), year);
}

} // namespace
} // namespace tarvik::test
