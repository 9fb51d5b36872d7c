/*
 * The tests run TravelInvoiceSave against a prepared company database and read the tables back.
 * Each starts from input(), a complete window state for folder F1, and changes the few fields it
 * is about; check() reports the first refusal and save() throws on it. A save that passes draws
 * its numbers, then writes the invoice or credit note, supplier rows, ticket register, room
 * allotments, vouchers and open items together, and a failure takes both rows and numbers back.
 * Two further fixtures add a folder receipt and the ATOL figures, and the tests with two clerks
 * run saves on separate connections.
 */
#include "InvoicingFixture.h"

#include "accounts/cashbank/TransactionDeletion.h"
#include "platform/Errors.h"
#include "reports/engine/TemplatePrint.h"
#include "reports/travel/AtolReports.h"
#include "reports/travel/AtolReturn.h"
#include "support/RefusedSeries.h"
#include "support/ReportPrintout.h"
#include "support/TwoClerks.h"
#include "travel/folder/FolderStatus.h"
#include "travel/invoicing/FolderMoneyAllocation.h"
#include "travel/invoicing/InvoiceSaveChecks.h"
#include "travel/invoicing/InvoiceSupplierRows.h"
#include "travel/invoicing/TravelInvoiceSave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace tarvik::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using platform::Money;
using travel::invoicing::HotelGridRow;
using travel::invoicing::HotelNightRow;
using travel::invoicing::InvoiceLine;
using travel::invoicing::InvoiceSupplierRows;
using travel::invoicing::SaveRefusal;
using travel::invoicing::TicketGridRow;
using travel::invoicing::TravelInvoiceInput;
using travel::invoicing::TravelInvoiceSave;

// Folder F1 saved with three priced lines: a BSP ticket (sell 60), an allotment hotel (sell 40,
// 2 rooms for the nights of 10 to 12 June) and a commission-only line; tax code 2 with its
// input VAT account, both products selling to the sales account, and an allotment of 5 rooms.
class TravelInvoiceSaveTest : public InvoiceSaveTest {
protected:
    // A second sales account, stored with tax code 2, so that a voucher can show sales split over
    // two accounts.
    static constexpr qint64 OtherSales = 810;

    void SetUp() override {
        InvoiceSaveTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one must stop by
        // itself before it touches a database that may not be there.
        if (IsSkipped())
            return;
        // F2 serves as the refund folder of F1 and, in the tests with two clerks, as the second
        // folder to invoice.
        company().exec(u"INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE, ALREADYPAID) "
                       u"VALUES ('F2', 1, ?, 0)"_s,
                       {Customer});
        // The product group is the product code plus 20, so product 1 shows up as group 21 and
        // product 2 as group 22 in the rows the save writes.
        company().exec(u"UPDATE QEL0004 SET PMNACCODE = ?, PGRCODE = PMCODE + 20"_s, {Sales});
        // Code 2 has an input VAT account and sells to OtherSales; code 1 has rate 0, no input VAT
        // account and sells to Sales. Both post output VAT to the same account.
        company().exec(u"INSERT INTO QEL0012 (TAXNO, TAXRATE, TAXACCCODE_PUR, TAXACNAME_PUR, "
                       u"SALEACCCODE, TAXACCCODE) VALUES (2, 20, ?, 'Input VAT', ?, ?), "
                       u"(1, 0, 0, '', ?, ?)"_s,
                       {InputVat, OtherSales, OutputVat, Sales, OutputVat});
        addAccount(OtherSales, 13, u"810"_s, u"Other Sales"_s);
        company().exec(
            u"INSERT INTO HOTE102 (RRID, HID, PRTYCODE, PID) VALUES (1, 'H9', 77, 'P1')"_s);
        // Four nights from 10 to 13 June with 5 rooms each. The input books only the first three,
        // so the fourth shows whether a save touches nights it should leave.
        for (int night = 0; night < 4; ++night)
            company().exec(u"INSERT INTO HOTE104 (RRID, SLNO, RBDate, Commitment, Booked, Balance, "
                           u"TYPE) VALUES (1, ?, ?, 5, 0, 5, 'Twin')"_s,
                           {night + 1, QDate(2026, 6, 10).addDays(night)});
    }

    // A ticked line as the window holds it, all amounts as text. Cost 50, commission 5 and payable
    // 70 are the same for each line, so a test that needs other figures sets them itself. The
    // number slno serves as item number too.
    static InvoiceLine line(const char *type, const char *sell, const char *vat, qint64 slno,
                            const char *comonly = "N", qint64 product = 1) {
        InvoiceLine l;
        l.ticked = true;
        l.type = QString::fromLatin1(type);
        l.description = l.type + u" line"_s;
        l.buy = u"50.00"_s;
        l.commission = u"5.00"_s;
        l.sell = QString::fromLatin1(sell);
        l.lineVat = QString::fromLatin1(vat);
        l.payable = u"70.00"_s;
        l.itemNo = QString::number(slno);
        // A blank state means not invoiced yet; with Y the save passes the line over even when it
        // is ticked.
        l.state = u" "_s;
        l.product = QString::number(product);
        // One tax code for all lines keeps them in a single run of the sales voucher until a test
        // changes it.
        l.taxNo = u"1"_s;
        // The rate is 0 even for the hotel line with its VAT of 8.00: the VAT that reaches the
        // invoice is the amount in lineVat.
        l.salesVatRate = u"0"_s;
        l.supplier = u"77"_s;
        l.comonly = QString::fromLatin1(comonly);
        l.slno = slno;
        return l;
    }

    // The complete window state for folder F1, which passes check() as it stands. Payment mode and
    // refund mark are left at their defaults, so it describes a plain invoice without a payment.
    TravelInvoiceInput input() {
        TravelInvoiceInput in;
        in.folder.txtFolder = u"F1"_s;
        in.folder.statusText = u"Saved"_s;
        in.folder.businessArea = u"BA1"_s;
        in.folder.MCID = u"MC"_s;
        TicketGridRow t;
        // The apostrophe is there on purpose: the name has to arrive in the register unchanged,
        // which it would not if it were pasted into an SQL string.
        t.passenger = u"O'NEIL/ANN"_s;
        t.ticketNo = u"1252400000001"_s;
        t.type = u"ETKT"_s;
        t.supplier = u"77"_s;
        t.iataNo = u"91200011"_s;
        // The register splits the total cost of 55 into the fare of 40 and a tax of 15, the
        // difference of the two.
        t.fare = u"40"_s;
        t.totalCost = u"55"_s;
        t.commission = u"3"_s;
        // The mark 1 sends the ticket to the BSP register; with 0 its line would write a supplier
        // order instead.
        t.bsp = u"1"_s;
        t.ticketDate = u"01/May/2026"_s;
        t.validating = u"125"_s;
        t.slno = 1;
        in.folder.tickets = {t};
        in.folder.hotels = {HotelGridRow{u"Twin"_s, u"77"_s, u"H9"_s, u"Inventory"_s, u"P1"_s, 2}};
        for (const char *d : {"10/Jun/2026", "11/Jun/2026", "12/Jun/2026"})
            in.folder.nights.push_back({u"1"_s, QString::fromLatin1(d), u"2"_s});
        in.folderNo = u"F1"_s;
        in.openLines = 1;
        // Sells of 60 and 40 make up the invoice. The 30 of the third line is commission only and
        // stays out of the total, though its detail row is still written.
        in.lines = {line("Ticket", "60.00", "0.00", 1), line("Hotel", "40.00", "8.00", 2, "N", 2),
                    line("Other", "30.00", "0.00", 3, "C")};
        in.txtPartyCode = QString::number(Customer);
        in.txtCustomerName = u"Alba Tours"_s;
        in.DtpInvDate = u"15/May/2026"_s;
        in.txtCostCenter = u"7"_s;
        in.txtBrID = u"BR"_s;
        in.txtPurchaseOrder = u"PO-1"_s;
        in.txtCreditAmount = u"10.00"_s;
        in.txtCreditCardPer = u"2"_s;
        in.txtAgentComSum = u"5.00"_s;
        in.txtAgentVAT = u"1.00"_s;
        in.txtAgentTotal = u"6.00"_s;
        // This figure is only copied to the detail lines as PAIDAMT. It does not lower the balance
        // of the invoice, which stays at 112 when the folder has no receipts.
        in.txtAlrPaid = u"25.00"_s;
        in.txtPayTerms = u"30 days"_s;
        in.txtBookedBy = u"ann"_s;
        // The ATOL type, stored with the sales header as INVTYPE. Zero or more is a choice; -1 is
        // refused.
        in.cmbType = 1;
        return in;
    }

    TravelInvoiceSave saver() { return TravelInvoiceSave(saveContext()); }
    // The folder window in refund mode: refund folder F2 of folder F1.
    TravelInvoiceInput refundInput() {
        TravelInvoiceInput in = input();
        in.folder.txtReCan = u"R"_s;
        in.folder.txtFolder = u"F2"_s;
        // In refund mode txtFolder is the folder the credit note is written to and temp the folder
        // being refunded. folderNo is left at F1, yet the credit note is stored under F2.
        in.folder.temp = u"F1"_s;
        in.folder.statusText = u"Invoiced"_s;
        return in;
    }
    // Folder F2 made the partial refund copy of F1 with F1's three items, and the window's
    // partial refund of F1's invoice `invoiceNo` through it, every line ticked.
    TravelInvoiceInput partialRefundOfF1(const QString &invoiceNo) {
        // AGAINST ties the copy to its source. The items start with a blank mark so that a test
        // can see which of them the credit note turns to PR.
        company().exec(u"UPDATE FolderMaster SET AGAINST = 'F1' WHERE FOLDERNO = 'F2'"_s);
        for (qint64 item : {1, 2, 3})
            company().exec(u"INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, INVOICED) VALUES "
                           u"('F2', ?, ' ')"_s,
                           {item});
        TravelInvoiceInput in = input();
        in.folder.txtReCan = u"PR"_s;
        in.folder.txtFolder = u"F2"_s;
        in.folder.temp = u"F1"_s;
        // The credit note finds the invoice it lowers by this number together with its year.
        in.txtAgainst = invoiceNo;
        in.txtAgainstYearID = u"2026"_s;
        return in;
    }
    // The save of `in` on a clerk's own connection (which reaches the system tables too).
    std::function<void(const platform::Db &, int)> clerkSave(TravelInvoiceInput in) {
        // The input is copied into the function, as the caller's own is gone by the time the
        // clerks run. The clerk's index is not used: both make the very same save.
        return [this, in](const platform::Db &clerk, int) {
            TravelInvoiceSave(clerkContext(clerk)).save(in);
        };
    }

    // Two clerks at once, each invoicing one folder on a connection of its own: F1 and F2, whose
    // ticket has a number of its own.
    TwoClerksOutcome invoiceF1AndF2AtOnce() {
        // Both folders keep the hotel of input(). Two rooms for each leave 1 of the 5 free a
        // night, so neither save is stopped by the question about missing rooms.
        TravelInvoiceInput second = input();
        second.folder.txtFolder = second.folderNo = u"F2"_s;
        second.folder.tickets.front().ticketNo = u"1252400000002"_s;
        const std::array<TravelInvoiceInput, 2> ins{input(), second};
        // The inputs are captured by reference, so both saves have to be over when twoClerks
        // returns.
        return twoClerks(db(), [&](const platform::Db &clerk, int who) {
            TravelInvoiceSave(clerkContext(clerk)).save(ins[size_t(who)]);
        });
    }

    // What a refusal leaves: the counters as set up and no invoice.
    void expectNothingWritten() {
        EXPECT_EQ(counter("TRANID"), 100);
        EXPECT_EQ(counter("SALESVRNO"), 100);
        EXPECT_EQ(count(u"Invoice"_s), 0);
    }

    // One booked/balance pair for each night in date order, without trailing zeros: 2/3 is two
    // rooms booked and three left. The whole allotment can then be compared as one string.
    QString allotments() {
        QStringList out;
        for (const auto &r : company().rows(u"SELECT Booked, Balance FROM HOTE104 ORDER BY SLNO"_s))
            out << r.money(u"Booked"_s).toPlainText() + u"/"_s +
                       r.money(u"Balance"_s).toPlainText();
        return out.join(u" "_s);
    }
};

// Only a folder with status 1 may be invoiced. Status 2, already invoiced, is refused with message
// 71 unless the folder is in refund mode, and the other statuses give message 69 whatever else is
// set.
TEST_F(TravelInvoiceSaveTest, FolderStatusDecidesWhetherTheSaveMayRun) {
    struct Case {
        int status;
        const char *refund;
        qint64 message; // 0: passes
    } cases[] = {{0, "", 69}, {3, "", 69}, {4, "", 69}, {5, "", 69},
                 {2, "", 71}, {2, "R", 0}, {1, "", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // The cases share one folder row. That works because check() writes nothing and save() is
        // called only where it must refuse, so each case finds the books as they were set up.
        company().exec(u"UPDATE FolderMaster SET STATUS = ? WHERE FOLDERNO = 'F1'"_s, {c.status});
        TravelInvoiceInput in = input();
        in.folder.txtReCan = QString::fromLatin1(c.refund);
        const auto refused = saver().check(in);
        // No refusal is read as 0, which lets passing and refused cases share one comparison.
        EXPECT_EQ(refused ? refused->messageId : 0, c.message);
        if (c.message != 0) {
            EXPECT_THROW(saver().save(in), platform::UserError);
        }
        expectNothingWritten();
    }
    expectBooksAgree(company(), year);
}

// Each case breaks one thing in an input that would otherwise pass, so the refusal can be put down
// to that change. The action tells the window where to lead the user: a date box, the payment
// entry or the bank frame.
TEST_F(TravelInvoiceSaveTest, RefusalsBeforeAnyNumberIsTaken) {
    struct Case {
        const char *name;
        std::function<void(TravelInvoiceInput &)> change;
        qint64 message;
        const char *text; // for the checks without a catalogue message
        SaveRefusal::Action action;
    } cases[] = {
        {"no customer", [](auto &in) { in.txtPartyCode = u"0"_s; }, 70, "",
         SaveRefusal::Action::None},
        {"date outside the year", [](auto &in) { in.DtpInvDate = u"15/May/2027"_s; }, 0,
         "Date should be within the Financial Year.", SaveRefusal::Action::DateBox},
        {"nothing ticked",
         [](auto &in) {
             // Nothing ticked and everything already invoiced end in the same message 25, since in
             // both cases no line is left to handle.
             for (auto &l : in.lines)
                 l.ticked = false;
         },
         25, "", SaveRefusal::Action::None},
        {"every ticked line invoiced",
         [](auto &in) {
             for (auto &l : in.lines)
                 l.state = u"Y"_s;
         },
         25, "", SaveRefusal::Action::None},
        {"cash without amount",
         [](auto &in) {
             // An amount of 0 counts as no amount, so cash mode sends the user to the payment
             // entry.
             in.cmMode = 2;
             in.txtModeAmount = u"0"_s;
         },
         91, "", SaveRefusal::Action::OpenPaymentEntry},
        {"card without entry", [](auto &in) { in.cmMode = 1; }, 74, "",
         SaveRefusal::Action::OpenPaymentEntry},
        {"cheque without number",
         [](auto &in) {
             // Amount, bank, date and drawn bank are all given, which leaves the missing number as
             // the one thing to refuse. The text is the one checkFrameMode produces for the
             // payment frame.
             in.cmMode = 3;
             in.txtModeAmount = u"20"_s;
             in.bank.method = 0;
             in.bank.bank = Bank;
             in.bank.chequeDate = u"14/May/2026"_s;
             in.bank.drawnBank = u"Harbour"_s;
         },
         0, "Cheque no should not be empty", SaveRefusal::Action::BankFrame},
        {"no ATOL type", [](auto &in) { in.cmbType = -1; }, 75, "", SaveRefusal::Action::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TravelInvoiceInput in = input();
        c.change(in);
        const auto refused = saver().check(in);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->messageId, c.message);
        if (c.message == 0) {
            EXPECT_EQ(refused->text, QString::fromLatin1(c.text));
        }
        EXPECT_EQ(refused->action, c.action);
        // save() makes the same checks itself, so a caller that skips check() gets no further.
        EXPECT_THROW(saver().save(in), platform::UserError);
        expectNothingWritten();
    }
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, MissingAccountsAndRightRefuse) {
    TravelInvoiceInput in = input();
    // The accounts are cleared one at a time, and each UPDATE puts back the one before it.
    // Otherwise an earlier refusal would hide the one being tested.
    company().exec(u"UPDATE File SET BSPINACCODE = 0"_s);
    EXPECT_EQ(saver().check(in)->messageId, 77);
    company().exec(u"UPDATE File SET BSPINACCODE = ?, GrniNACCODE = 0"_s, {BspIncome});
    EXPECT_EQ(saver().check(in)->messageId, 78);
    company().exec(u"UPDATE File SET GrniNACCODE = ?, AGTCOMNACODE = 0"_s, {Grni});
    EXPECT_EQ(saver().check(in)->messageId, 79);
    company().exec(u"UPDATE File SET AGTCOMNACODE = ?"_s, {AgentCommission});
    company().exec(u"UPDATE QEL0012 SET TAXACCCODE_PUR = 0"_s);
    EXPECT_EQ(saver().check(in)->text, u"Please set INPUT tax"_s);
    company().exec(u"UPDATE QEL0012 SET TAXACCCODE_PUR = ?"_s, {InputVat});
    // With every account back in place the check passes, so the refusal that follows can only come
    // from the missing right.
    EXPECT_FALSE(saver().check(in));

    // A user without the folder invoice right is refused although the window is open.
    system().exec(u"DELETE FROM PERMISSIONSS WHERE UID = 5"_s);
    // The right is looked up again at each check, so taking it away works at once on an input that
    // has just passed.
    EXPECT_EQ(saver().check(in)->text, u"Permission Denied!"_s);
    expectNothingWritten();
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, InvoiceWritesItsDocumentsLinesAndRegister) {
    TravelInvoiceInput in = input();
    const auto r = saver().save(in);

    // Numbers: TRANID, SALESVRNO, TRANID, GRNI, then a TRANID and order number per line.
    EXPECT_EQ(r.salesTranId, 100);
    // The number printed on the invoice comes from SALESVRNO. It equals the transaction number
    // here only because both series start at 100.
    EXPECT_EQ(r.invoiceNo, u"100"_s);
    EXPECT_EQ(r.costTranId, 101);
    EXPECT_EQ(r.grniVoucherNo, 100);
    // Each line gets its numbers, even the BSP ticket and the commission line, which write no
    // order. Two transaction numbers for the vouchers and three for the lines move TRANID from 100
    // to 105.
    EXPECT_EQ(r.orderTranIds, (std::vector<qint64>{102, 103, 104}));
    EXPECT_EQ(r.poNumbers, u"100 , 101 , 102"_s);
    EXPECT_EQ(counter("TRANID"), 105);

    // Sell 100 + VAT 8 + card charge 10 - agent total 6.
    const auto inv = company().row(u"SELECT * FROM Invoice"_s);
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->money(u"NETAMOUNT"_s), m("112"));
    // The balance equals the total since the folder has no receipts and the input makes no
    // payment.
    EXPECT_EQ(inv->money(u"BALANCE"_s), m("112"));
    EXPECT_EQ(inv->money(u"AGTCOMSUM"_s), m("5"));
    EXPECT_EQ(inv->integer(u"VRTYPE"_s), 10);
    EXPECT_EQ(inv->integer(u"CCNO"_s), 7);
    EXPECT_EQ(count(u"BillDetails"_s, u"VRTYPE = 10 AND BNO = '100' AND NETAMT = 112"_s), 1);
    const auto head = company().row(u"SELECT * FROM QEL0008SA_2026"_s);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->money(u"LT"_s), m("8"));
    EXPECT_EQ(head->integer(u"INVTYPE"_s), 1);
    EXPECT_EQ(head->text(u"FOLDERNO"_s), u"F1"_s);

    // Card charge shared by sell: 6.00 and 4.00; the commission-only line stays out.
    QStringList details;
    for (const auto &d : company().rows(u"SELECT ITEMNO, SELLAMT, CREDITAMT, PAIDAMT, COMONLY "
                                        u"FROM InvoiceDetails ORDER BY ITEMNO"_s))
        details << u"%1 %2 %3 %4 %5"_s.arg(d.integer(u"ITEMNO"_s))
                       .arg(d.money(u"SELLAMT"_s).toPlainText(),
                            d.money(u"CREDITAMT"_s).toPlainText(),
                            d.money(u"PAIDAMT"_s).toPlainText(), d.text(u"COMONLY"_s));
    EXPECT_EQ(details, (QStringList{u"1 60 6 25 N"_s, u"2 40 4 25 N"_s, u"3 30 0 25 C"_s}));

    // The commission line keeps its place as row 3 with a fixed description, no unit and zero
    // quantity and amount. Its empty unit is the double blank in the expected text.
    QStringList sales;
    for (const auto &s : company().rows(u"SELECT SLNO, PMUNIT, QTY, AMT, TAXNO, DESCRIPTION, "
                                        u"PGRCODE FROM QEL0009SA_2026 ORDER BY SLNO"_s))
        sales << u"%1 %2 %3 %4 %5 %6"_s.arg(s.integer(u"SLNO"_s))
                     .arg(s.text(u"PMUNIT"_s), s.money(u"QTY"_s).toPlainText(),
                          s.money(u"AMT"_s).toPlainText(), s.text(u"DESCRIPTION"_s))
                     .arg(s.integer(u"PGRCODE"_s));
    EXPECT_EQ(sales, (QStringList{u"1 NOS 1 60 Ticket line 21"_s, u"2 NOS 1 40 Hotel line 22"_s,
                                  u"3  0 0 Commission Sales 21"_s}));

    const auto bsp = company().row(u"SELECT * FROM QBSP200"_s);
    ASSERT_TRUE(bsp);
    EXPECT_EQ(bsp->text(u"TTYPE"_s), u"TKT"_s);
    EXPECT_EQ(bsp->text(u"PASSNAME"_s), u"O'NEIL/ANN"_s);
    EXPECT_EQ(bsp->money(u"FARE"_s), m("40"));
    EXPECT_EQ(bsp->money(u"TAX"_s), m("15"));
    EXPECT_EQ(bsp->money(u"PO"_s), m("55"));
    // The amount payable is the whole cost of 55; the ticket's commission of 3 is not taken off.
    EXPECT_EQ(bsp->money(u"PAYB"_s), m("55"));
    EXPECT_EQ(bsp->integer(u"INVNO"_s), 0);
    EXPECT_EQ(bsp->text(u"SELC"_s), u""_s);
    EXPECT_EQ(bsp->text(u"Status"_s), u"GR"_s);
    // A single row although the folder has three lines: hotel and commission lines never reach the
    // register.
    EXPECT_EQ(count(u"QBSP200"_s), 1);

    // Status 2 closes the folder to a second plain invoice, as the status test shows.
    EXPECT_EQ(count(u"FolderMaster"_s, u"FOLDERNO = 'F1' AND STATUS = 2 AND PONO = 'PO-1'"_s), 1);
    // The three nights of the allotment hotel are booked; the fourth is untouched.
    EXPECT_EQ(allotments(), u"2/3 2/3 2/3 0/5"_s);
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, CreditNoteNegatesTheInvoiceLinesOnly) {
    // The rooms are booked beforehand so that the refund has something to give back. All four
    // nights are set, and the last must keep its 2/3 because the refund does not cover it.
    company().exec(u"UPDATE HOTE104 SET Booked = 2, Balance = 3"_s);
    TravelInvoiceInput in = refundInput();
    in.lines[0].comonly = u"C"_s; // the ticket refunded as commission only
    const auto r = saver().save(in);
    // Credit notes have a series of their own; the invoice series must not move.
    EXPECT_EQ(counter("SALESREVRNO"), 101);
    EXPECT_EQ(counter("SALESVRNO"), 100);

    const auto inv = company().row(u"SELECT * FROM Invoice"_s);
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->text(u"FOLDERNO"_s), u"F2"_s);
    EXPECT_EQ(inv->integer(u"VRTYPE"_s), 11);
    // The agent's commission and VAT turn negative on a credit note while its net amount stays
    // positive. Code that reads these rows has to take the sign column by column.
    EXPECT_EQ(inv->money(u"AGTCOMSUM"_s), m("-5"));
    EXPECT_EQ(inv->money(u"AGTCOMVAT"_s), m("-1"));
    EXPECT_EQ(inv->money(u"NETAMOUNT"_s), m("52")); // hotel 40 + 8 + 10 - 6
    EXPECT_EQ(count(u"BillDetails"_s, u"VRTYPE = 11"_s), 1);

    const auto d = company().row(u"SELECT * FROM InvoiceDetails WHERE ITEMNO = 2"_s);
    ASSERT_TRUE(d);
    // The hotel line is checked because it is the payable one. Its cost, commission, sell, VAT,
    // payable and paid amounts must all be below zero.
    for (const char *c : {"BUYAMT", "COMMAMT", "SELLAMT", "VATAMT", "PAYABLE", "PAIDAMT"})
        EXPECT_LT(d->money(QString::fromLatin1(c)), Money()) << c;
    EXPECT_EQ(d->money(u"CREDITAMT"_s), m("10")); // the only payable line takes the whole charge
    EXPECT_EQ(d->money(u"CREDITPER"_s), m("2"));

    // Every credit-note line is a full line with its own positive amounts.
    EXPECT_EQ(count(u"QEL0009SR_2026"_s, u"VRTYPE = 11 AND RATE > 0 AND AMT = RATE AND "
                                         u"PMUNIT = 'NOS'"_s),
              3);
    // The credit note is also number 100, as its own series starts there. Type 11 is what tells it
    // from invoice 100.
    EXPECT_EQ(count(u"QEL0008SR_2026"_s, u"BNO = '100' AND VRTYPE = 11"_s), 1);

    const auto bsp = company().row(u"SELECT * FROM QBSP200"_s);
    ASSERT_TRUE(bsp);
    EXPECT_EQ(bsp->text(u"TTYPE"_s), u"RFN"_s);
    // The fare is negated as for any refund, even though the line was made commission only.
    EXPECT_EQ(bsp->money(u"FARE"_s), m("-40"));
    EXPECT_EQ(bsp->money(u"PO"_s), m("3")); // a refunded commission-only ticket: + commission
    // Refunds give the rooms back.
    EXPECT_EQ(allotments(), u"0/5 0/5 0/5 2/3"_s);
    EXPECT_EQ(r.invoiceNo, u"100"_s);
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, CardChargeSharesBySell) {
    struct Case {
        const char *charge, *sell, *total, *share;
    } cases[] = {{"10", "60", "100", "6"}, {"10", "40", "100", "4"}, {"10", "40", "0", "0"},
                 {"10", "1", "3", "3.33"}, {"10", "2", "3", "6.67"}, {"0.05", "1", "2", "0.03"}};
    for (const Case &c : cases)
        EXPECT_EQ(TravelInvoiceSave::cardShare(m(c.charge), m(c.sell), m(c.total)), m(c.share))
            << c.sell << "/" << c.total;
}

TEST_F(TravelInvoiceSaveTest, AllotmentShortOfRoomsAsksAndOnlyItsOwnLinesMoveIt) {
    // One night with a single room left is enough to raise the question, although the other nights
    // have five.
    company().exec(u"UPDATE HOTE104 SET Balance = 1 WHERE SLNO = 2"_s);
    TravelInvoiceInput in = input();
    auto refused = saver().check(in);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->messageId, 80);
    // The value put into the message is the number of rooms still free on the short night.
    EXPECT_EQ(refused->values, QStringList{u"1"_s});
    EXPECT_EQ(refused->action, SaveRefusal::Action::AllotmentQuestion);
    EXPECT_THROW(saver().save(in), platform::UserError); // No: nothing written
    expectNothingWritten();
    EXPECT_EQ(allotments(), u"0/5 0/1 0/5 0/5"_s);

    // The answer is kept for the hotel row that was asked about, so a yes for one hotel does not
    // speak for another.
    in.allotmentAccepted.insert(refused->hotelRow); // Yes
    saver().save(in);
    // Once accepted, the booking goes through in full and the balance of the short night drops to
    // 1 - 2 = -1.
    EXPECT_EQ(allotments(), u"2/3 2/-1 2/3 0/5"_s);

    // A later line invoiced on its own leaves the invoiced hotel's rooms alone.
    company().exec(u"UPDATE FolderMaster SET STATUS = 1 WHERE FOLDERNO = 'F1'"_s);
    TravelInvoiceInput later = input();
    for (auto &l : later.lines)
        l.state = u"Y"_s;
    later.lines.push_back(line("Other", "20.00", "0.00", 4));
    later.allotmentAccepted.clear();
    // No answer about rooms is given here, and none is needed: the hotel line is not handled, so
    // its short night is not looked at.
    saver().save(later);
    EXPECT_EQ(allotments(), u"2/3 2/-1 2/3 0/5"_s);
    EXPECT_EQ(count(u"InvoiceDetails"_s, u"ITEMNO = 4"_s), 1);
    // The ticket is still in the folder, yet it is not registered a second time.
    EXPECT_EQ(count(u"QBSP200"_s), 1);
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, FailureInsideTheSaveLeavesNothingOfIt) {
    // The register refuses the ticket row, after the payment, documents and allotments ran.
    refuse(u"RefuseBsp"_s, u"INSERT ON QBSP200"_s);
    TravelInvoiceInput in = input();
    // A cash payment is included so that the receipt, its number and the folder's paid amount also
    // have something to lose when the save fails.
    in.cmMode = 2;
    in.txtModeAmount = u"50"_s;
    EXPECT_THROW(saver().save(in), platform::UserError);

    // The tables cover the documents, their lines, the register, the voucher lines and the open
    // items. One row left in any of them would mean a write outside the transaction.
    for (const char *t : {"Invoice", "InvoiceDetails", "BillDetails", "QEL0008SA_2026",
                          "QEL0009SA_2026", "QBSP200", "QEL0013_2026", "TACR"})
        EXPECT_EQ(count(QString::fromLatin1(t)), 0) << t;
    EXPECT_EQ(paid(), Money());
    EXPECT_EQ(count(u"FolderMaster"_s, u"FOLDERNO = 'F1' AND STATUS = 1"_s), 1);
    EXPECT_EQ(allotments(), u"0/5 0/5 0/5 0/5"_s);
    // The numbers drawn before the transaction went back to their series.
    EXPECT_EQ(counter("TRANID"), 100);
    EXPECT_EQ(counter("SALESVRNO"), 100);
    EXPECT_EQ(counter("NRECTNO"), 100);
    expectBooksAgree(company(), year);
}

// The table sets out what a ticket line owes its supplier. An ordinary line writes an order header
// and line, commission D a header and a receivable, and commission C or a customer paying locally
// just the receivable. A BSP ticket writes none of them, as the register stands in for the order.
// A refund follows the same pattern, and a cancellation writes nothing.
TEST_F(TravelInvoiceSaveTest, SupplierRowsFollowTheLineAndTheMode) {
    struct Case {
        const char *name;
        const char *comonly, *paymode, *bsp, *reCan, *lblReCan;
        int headers, orderLines, receivables;
    } cases[] = {
        {"ordinary", "N", "", "0", "", "", 1, 1, 0},
        {"commission D", "D", "", "0", "", "", 1, 0, 1},
        {"commission C", "C", "", "0", "", "", 0, 0, 1},
        {"customer paid", "N", "Customer Pay Locally", "0", "", "", 0, 0, 1},
        {"BSP ticket", "N", "", "1", "", "", 0, 0, 0},
        {"BSP ticket commission C", "C", "", "1", "", "", 0, 0, 0},
        {"refund", "N", "", "0", "R", "", 1, 1, 0},
        {"refund commission D", "D", "", "0", "PR", "", 1, 0, 1},
        {"cancellation", "N", "", "0", "R", "C", 0, 0, 0},
        {"cancellation commission C", "C", "", "0", "R", "C", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the rows of the previous save are removed before the
        // counting. The status goes back to 1 because that save has moved the folder on and the
        // next would be refused.
        for (const char *t : {"QEL0008PO_2026", "QEL0009PO_2026", "QTRCOM200"})
            company().exec(u"DELETE FROM %1"_s.arg(QString::fromLatin1(t)));
        company().exec(u"UPDATE FolderMaster SET STATUS = 1"_s);
        TravelInvoiceInput in = input();
        in.lines.resize(1); // the ticket line alone
        in.lines[0].comonly = QString::fromLatin1(c.comonly);
        in.lines[0].paymode = QString::fromLatin1(c.paymode);
        in.folder.tickets[0].bsp = QString::fromLatin1(c.bsp);
        in.folder.txtReCan = QString::fromLatin1(c.reCan);
        in.folder.lblReCan = QString::fromLatin1(c.lblReCan);
        // Without the card charge and agent amounts, the invoice total depends on the ticket line
        // alone.
        in.txtCreditAmount = u"0"_s;
        in.txtAgentComSum = in.txtAgentVAT = in.txtAgentTotal = u"0"_s;
        // refund() looks at the mark set just above, so it can be asked only after txtReCan is
        // filled.
        if (in.folder.refund()) {
            in.folder.txtFolder = u"F2"_s;
            in.folder.temp = u"F1"_s;
        }
        saver().save(in);
        EXPECT_EQ(count(u"QEL0008PO_2026"_s), c.headers);
        EXPECT_EQ(count(u"QEL0009PO_2026"_s), c.orderLines);
        EXPECT_EQ(count(u"QTRCOM200"_s), c.receivables);
        // A refund negates the order's net amount, never its gross cost and tax.
        EXPECT_EQ(
            count(u"QEL0008PO_2026"_s, in.folder.refund() ? u"NETAMT > 0"_s : u"NETAMT < 0"_s), 0);
        EXPECT_EQ(count(u"QEL0008PO_2026"_s, u"INVAMTPUR < 0"_s), 0);
    }
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, OrderCarriesTheCostNetOfItsPurchaseVat) {
    // The name is stored with blanks around it, and the product id below has them too; the order
    // header must hold both trimmed.
    addParty(77, u"S77"_s, u" Sun Hotels "_s, 1, 3);
    company().exec(u"UPDATE QEL0002 SET PRTYADD1 = 'Quay 1' WHERE PRTYCODE = 77"_s);
    // The payable of 9 is a value no line of the input has, so the 70 and 0 found at the end must
    // have been written by the save.
    for (qint64 item : {1, 2, 3})
        company().exec(u"INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, INVOICED, PAYABLEAMT) "
                       u"VALUES ('F1', ?, '', 9)"_s,
                       {item});
    TravelInvoiceInput in = input();
    InvoiceLine &hotel = in.lines[1];
    // The cost includes its VAT: 117.50 at 17.5 percent is 100 net, because 117.50 / 1.175 = 100.
    // The order carries the net amount and keeps the gross in INVAMTPUR.
    hotel.buy = u"117.50"_s;
    hotel.buyTaxNo = u"3"_s;
    hotel.buyTaxRate = u"17.5"_s;
    hotel.pid = u" P1 "_s;
    in.lines[2].payable = u""_s; // shown blank: 0 or less
    const auto r = saver().save(in);

    // Only the hotel line writes an order, as the ticket is a BSP one and the third line is
    // commission only. The row read here is therefore the only one, and it belongs to index 1 of
    // the numbers returned.
    const auto head = company().row(u"SELECT * FROM QEL0008PO_2026"_s);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->integer(u"TRANID"_s), r.orderTranIds[1]);
    EXPECT_EQ(head->text(u"BNO"_s), QString::number(r.orderNumbers[1]));
    EXPECT_EQ(head->money(u"NETAMT"_s), m("100"));
    EXPECT_EQ(head->money(u"INVAMTPUR"_s), m("117.50"));
    EXPECT_EQ(head->money(u"NETTAXPUR"_s), m("8"));
    EXPECT_EQ(head->text(u"PRTYNAME"_s), u"Sun Hotels"_s);
    EXPECT_EQ(head->text(u"PID"_s), u"P1"_s);
    EXPECT_EQ(head->text(u"STATUS"_s), u"GR"_s);
    EXPECT_EQ(head->integer(u"TRANID_PORDER"_s), 0);
    const auto line = company().row(u"SELECT * FROM QEL0009PO_2026"_s);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->money(u"RATE"_s), m("100"));
    EXPECT_EQ(line->money(u"AMT"_s), m("100"));
    // BNO means different things in the two tables: in the header it is the order number, in the
    // order line the number of the sales invoice.
    EXPECT_EQ(line->text(u"BNO"_s), r.invoiceNo);
    EXPECT_EQ(line->integer(u"SLNO"_s), 2);
    EXPECT_EQ(line->integer(u"PGRCODE"_s), 22);
    // Every handled line is marked invoiced with the payable the list shows.
    EXPECT_EQ(count(u"FolderPriceDetails"_s, u"INVOICED = 'Y' AND PAYABLEAMT = 70"_s), 2);
    EXPECT_EQ(count(u"FolderPriceDetails"_s, u"INVOICED = 'Y' AND PAYABLEAMT = 0"_s), 1);
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, CommissionReceivableOfARefundIsNegativeWithAPositivePercent) {
    TravelInvoiceInput in = input();
    in.folder.txtReCan = u"R"_s;
    in.folder.txtFolder = u"F2"_s;
    in.folder.temp = u"F1"_s;
    InvoiceLine &c = in.lines[2]; // the commission-only line
    // The cost of 117.50 splits into 100 net and 17.50 VAT, and 11.75 of commission on 117.50 is
    // 10 percent. In the refund every amount is negated, but the percentage is a ratio and stays
    // positive.
    c.buy = u"117.50"_s;
    c.buyTaxNo = u"3"_s;
    c.buyTaxRate = u"17.5"_s;
    c.commission = u"11.75"_s;
    c.pid = u" P2"_s;
    saver().save(in);
    const auto row = company().row(u"SELECT * FROM QTRCOM200"_s);
    ASSERT_TRUE(row);
    for (const auto &[column, value] :
         {std::pair{"RATE", "-100"}, std::pair{"AMT", "-100"}, std::pair{"VAT", "-17.50"},
          std::pair{"TOTAMT", "-117.50"}, std::pair{"COMMAMT", "-11.75"},
          std::pair{"COMMREC", "-11.75"}, std::pair{"COMMPER", "10"}})
        EXPECT_EQ(row->money(QString::fromLatin1(column)), m(value)) << column;
    EXPECT_EQ(row->text(u"Status"_s), u"GR"_s);
    EXPECT_EQ(row->integer(u"DOCNO"_s), 0);
    EXPECT_EQ(row->text(u"FOLDERNO"_s), u"F2"_s);
    // The receivable keeps the product id with its leading blank, unlike the order header, which
    // trims it.
    EXPECT_EQ(row->text(u"PID"_s), u" P2"_s);
    EXPECT_EQ(row->text(u"YEARID"_s), u"2026"_s);

    // A commission without cost has no percent.
    struct Case {
        const char *commission, *cost, *percent;
    } percents[] = {{"5", "50", "10"}, {"5", "0", "0"}, {"1", "3", "33.3333"}};
    // The percentage is commission x 100 / cost to four decimals, so 1 on 3 gives 33.3333. A cost
    // of 0 gives 0 and is never divided by.
    for (const Case &p : percents)
        EXPECT_EQ(InvoiceSupplierRows::commissionPercent(m(p.commission), m(p.cost)), m(p.percent))
            << p.commission << "/" << p.cost;
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, SalesAndCostVouchersBalanceLineByLine) {
    TravelInvoiceInput in = input();
    // The ticket's cost is made different from the hotel's 50 so that the two expense accounts can
    // be told apart in the voucher.
    in.lines[0].buy = u"100.00"_s; // the BSP ticket's cost
    const auto r = saver().save(in);
    // Debtors Dr 112 with the customer's line; agent commission 5 and its VAT 1; card charge Cr
    // 10; one run of tax code 1: sales 100 and VAT 8 at the rows + 1.
    EXPECT_EQ(lines(10, 100),
              (QStringList{u"0 2 112.00 0.00"_s, u"0 700 5.00 0.00"_s, u"0 710 1.00 0.00"_s,
                           u"0 730 0.00 10.00"_s, u"4 720 0.00 8.00"_s, u"4 800 0.00 100.00"_s}));
    EXPECT_EQ(
        count(u"QEL0023_2026"_s, u"VRTYPE = 10 AND VRNO = 100 AND SLNO = 0 AND DRAMT = 112"_s), 1);
    // The card charge posting carries transaction 100, the number drawn for the sales side; the
    // cost side has 101.
    EXPECT_EQ(count(u"QEL0089SA_2026"_s, u"NACCODE = 730 AND CRAMT = 10 AND TRANID = 100"_s), 1);
    // Costs 100 (BSP expense) and 50 (hotel) at their rows + 1, the commission line's pair at its
    // row, the GRNI credit of 150 at the rows + 1.
    EXPECT_EQ(lines(63, r.grniVoucherNo),
              (QStringList{u"2 410 100.00 0.00"_s, u"3 300 5.00 0.00"_s, u"3 402 50.00 0.00"_s,
                           u"3 601 0.00 5.00"_s, u"4 300 0.00 150.00"_s}));
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, SalesRunsCloseOnEveryChangeOfTaxCodeAndAccount) {
    TravelInvoiceInput in = input();
    in.txtCreditAmount = u"0"_s;
    in.txtAgentComSum = in.txtAgentVAT = in.txtAgentTotal = u"0"_s;
    // Tax codes 1, 1, 2, 1; the second line changes the sales account within the first run; the
    // last run holds only a commission line.
    in.lines = {line("Other", "10.00", "1.00", 1), line("Other", "20.00", "2.00", 2),
                line("Other", "30.00", "3.00", 3), line("Other", "40.00", "0.00", 4, "C")};
    // The account given on the line takes the place of the usual one. The tax code is unchanged,
    // so the sales split while the VAT of both lines is still added up.
    in.lines[1].salesAccount = QString::number(OtherSales);
    in.lines[2].taxNo = u"2"_s;
    // The lines are all of type Other, so no ticket or hotel is left to bring in register rows or
    // rooms.
    in.folder.tickets.clear();
    in.folder.hotels.clear();
    saver().save(in);
    EXPECT_EQ(lines(10, 100),
              (QStringList{u"0 2 66.00 0.00"_s, u"2 800 0.00 10.00"_s, u"3 720 0.00 3.00"_s,
                           u"3 810 0.00 20.00"_s, u"4 720 0.00 3.00"_s, u"4 810 0.00 30.00"_s,
                           u"5 800 0.00 0.00"_s}));
    expectBooksAgree(company(), year);
}

// Folder money is used up from the oldest receipt on until the invoice is covered or the money
// runs out. Receipts are credits and have negative balances, so -10 means 10 still to spend. With
// receipts of 30 and 30 and an invoice of 50, the first gives 30 and the second 20.
TEST_F(TravelInvoiceSaveTest, FolderMoneyIsTakenOldestFirstAndOpenDebitsStay) {
    struct Case {
        const char *name;
        std::initializer_list<const char *> receipts;
        const char *total;
        const char *after; // the receipts' balances afterwards
        const char *rest;  // the invoice's open balance
    } cases[] = {
        {"one receipt used up", {"60"}, "100", "0", "40"},
        {"one receipt partly left", {"60"}, "50", "-10", "0"},
        {"the older first", {"30", "30"}, "50", "0 -10", "0"},
        {"no money", {}, "50", "", "50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Open items and allocations of the previous case are cleared, as they hang on the same
        // folder and would be counted again.
        company().exec(u"DELETE FROM TACR"_s);
        addFolderReceipts(company(), year, c.receipts, Customer, Bank);
        // An earlier invoice's open debit on the same folder is no money of it.
        company().exec(u"INSERT INTO TACR (VRDATE, VRNO, VRTYPE, PRTYCODE, AMOUNT, BALANCE, VRREF, "
                       u"YEARID) VALUES (?, 9, 10, ?, 20, 20, 'F1', '2026')"_s,
                       {platform::dates::toVariant(QDate(2026, 4, 30)), Customer});
        company().exec(u"DELETE FROM QEL0024"_s);
        // The allocation is called on its own here, so the test supplies the transaction that the
        // save would otherwise have open around it.
        platform::Transaction t(company());
        // The work is done as the object is built, and its value as Money is the part of the total
        // that no receipt covered. 100 is the invoice and 9001 the transaction the allocation rows
        // are stored under.
        const Money rest = travel::invoicing::FolderMoneyAllocation(
            company(), {u"F1"_s, 100, 9001, QDate(2026, 5, 15), u"2026"_s}, m(c.total));
        t.commit();
        EXPECT_EQ(rest, m(c.rest));
        // Each receipt keeps its amount; what it gave stands against invoice 100, named by an
        // allocation row.
        QStringList after, spent;
        // A receipt can be spread over several rows once part of it is spent, so amounts and
        // balances are added up by receipt number before they are compared.
        for (const auto &r : company().rows(
                 u"SELECT VRNO, SUM(AMOUNT) AS A, SUM(BALANCE) AS B FROM TACR WHERE VRTYPE = 1 "
                 u"GROUP BY VRNO ORDER BY MIN(VRDATE), VRNO"_s)) {
            after << r.money(u"B"_s).toPlainText();
            // With an amount of -60 and a balance of -10 the receipt has given -10 - -60 = 50. An
            // untouched receipt has equal sums and gives 0.
            const Money given = r.money(u"B"_s) - r.money(u"A"_s);
            const Money allocated = Money::fromVariant(company().scalar(
                u"SELECT SUM(AGEAMT) FROM QEL0024 WHERE AGEBNO = ? AND AGEVRTYPE = 1 AND "
                u"AGEAINST = 100 AND TRANID = 9001"_s,
                {r.integer(u"VRNO"_s)}));
            // The spent part stands as closed rows pointing at invoice 100. They are negative like
            // the receipt, hence the change of sign below.
            const Money against = Money::fromVariant(company().scalar(
                u"SELECT SUM(AMOUNT) FROM TACR WHERE VRNO = ? AND VRTYPE = 1 AND AGAINST = 100 "
                u"AND AVRTYPE = 10 AND BALANCE = 0"_s,
                {r.integer(u"VRNO"_s)}));
            spent << given.toPlainText() + u'/' + allocated.toPlainText() + u'/' +
                         (-against).toPlainText();
        }
        EXPECT_EQ(after.join(u" "_s), QString::fromLatin1(c.after));
        // Three records of the same money have to agree: the drop in the balance, the allocation
        // rows and the closed rows against the invoice.
        for (const QString &s : spent) {
            const QStringList parts = s.split(u'/');
            EXPECT_EQ(parts[0], parts[1]) << s.toStdString();
            EXPECT_EQ(parts[0], parts[2]) << s.toStdString();
        }
        // The earlier invoice keeps its whole 20. An allocation that took any open item of the
        // folder, not just credits, would have eaten into it.
        EXPECT_EQ(count(u"TACR"_s, u"VRTYPE = 10 AND BALANCE = 20"_s), 1);
    }
}

TEST_F(TravelInvoiceSaveTest, InvoiceTakesTheFolderMoneyThenThePaymentAndLogsItself) {
    addFolderReceipts(company(), year, {"30", "20"}, Customer, Bank);
    // Set to 30 + 20, the sum of the receipts, so that the folder and its open items agree before
    // the save.
    company().exec(u"UPDATE FolderMaster SET ALREADYPAID = 50 WHERE FOLDERNO = 'F1'"_s);
    TravelInvoiceInput in = input();
    in.cmMode = 2;
    in.txtModeAmount = u"12"_s;
    const auto r = saver().save(in);
    // 112 less the earlier 50, less the 12 taken now.
    const auto item = company().row(u"SELECT * FROM TACR WHERE VRTYPE = 10"_s);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->money(u"AMOUNT"_s), m("112"));
    EXPECT_EQ(item->money(u"BALANCE"_s), m("50"));
    EXPECT_EQ(item->text(u"VRREF"_s), u"F1"_s);
    EXPECT_EQ(item->integer(u"AVRTYPE"_s), 10);
    // This takes in the cash receipt made by the save itself, which must be spent on the invoice
    // just like the two older ones.
    EXPECT_EQ(count(u"TACR"_s, u"VRTYPE = 1 AND BALANCE <> 0"_s), 0);
    // The word is Partial because 50 of the 112 is still open after all payments.
    EXPECT_EQ(r.receipt, u"Partial"_s);
    EXPECT_EQ(count(u"FolderMaster"_s, u"FOLDERNO = 'F1' AND Receipt = 'Partial'"_s), 1);
    const auto log = company().row(u"SELECT * FROM Message WHERE ACTIONID = 2"_s);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->text(u"DETAILS"_s),
              u"Inv No:100 Dt:15/May/2026 P.O.Nos.:100 , 101 , 102  Net. Amt.:112.00"_s);
    EXPECT_EQ(log->text(u"STATUS"_s), u"System"_s);
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, FolderLogTextsOfTheModes) {
    // The texts are built from the values alone, with no save behind them. Fields not named here
    // keep their defaults, which makes this a plain invoice at first.
    travel::folder::FolderStatusUpdate u{.folderNo = u"F9"_s,
                                         .invoiceNo = u"45"_s,
                                         .invoiceDate = QDate(2006, 3, 14),
                                         .netAmount = m("250"),
                                         .poNumbers = u"311 , 312"_s};
    EXPECT_EQ(travel::folder::folderStatusLogText(u),
              u"Inv No:45 Dt:14/Mar/2006 P.O.Nos.:311 , 312  Net. Amt.:250.00"_s);
    // A plain invoice refunds no folder, so there is no second text to log.
    EXPECT_EQ(travel::folder::refundedFolderLogText(u), QString());
    u.txtReCan = u"PR"_s;
    EXPECT_EQ(travel::folder::refundedFolderLogText(u),
              u"Partial Refunded (No:45 Dt:14/Mar/2006  Net. Amt.:250.00) using Folder No.F9"_s);
    // The label C decides the wording: with it a refund is logged as cancelled, while the mark PR
    // without it reads as partially refunded.
    u.txtReCan = u"R"_s;
    u.lblReCan = u"C"_s;
    EXPECT_EQ(travel::folder::refundedFolderLogText(u),
              u"Cancelled (No:45 Dt:14/Mar/2006  Net. Amt.:250.00) using Folder No.F9"_s);
}

TEST_F(TravelInvoiceSaveTest, CreditNoteSettlesAtOnceAndLowersTheInvoiceItRefunds) {
    const auto invoice = saver().save(input()); // invoice 100 of F1, open 112
    TravelInvoiceInput in = partialRefundOfF1(invoice.invoiceNo);
    in.lines[1].ticked = false; // the hotel stays
    // The blanks around the year must be trimmed, or the invoice would not be found and AYEARID
    // would hold them.
    in.txtAgainstYearID = u" 2026 "_s;
    const auto r = saver().save(in); // ticket 60 + card 10 - agent 6 = 64
    const auto credit = company().row(u"SELECT * FROM TACR WHERE VRTYPE = 11"_s);
    ASSERT_TRUE(credit);
    // The credit note is a negative item that is settled at once: its 64 goes to the invoice,
    // which falls from 112 to 48, and nothing of it stays open.
    EXPECT_EQ(credit->money(u"AMOUNT"_s), m("-64"));
    EXPECT_EQ(credit->money(u"BALANCE"_s), m("0"));
    EXPECT_EQ(credit->integer(u"AGAINST"_s), 100);
    EXPECT_EQ(credit->text(u"AYEARID"_s), u"2026"_s);
    EXPECT_EQ(count(u"TACR"_s, u"VRTYPE = 10 AND VRNO = 100 AND BALANCE = 48"_s), 1);
    // Both folders partly refunded; only the refunded lines take the mark.
    EXPECT_EQ(count(u"FolderMaster"_s, u"FOLDERNO IN ('F1', 'F2') AND STATUS = 5"_s), 2);
    // Two lines are marked, the ticket and the commission line. The latter adds nothing to the 64
    // but was ticked, and so counts as refunded.
    EXPECT_EQ(count(u"FolderPriceDetails"_s, u"FOLDERNO = 'F2' AND INVOICED = 'PR'"_s), 2);
    EXPECT_EQ(count(u"InvoiceDetails"_s, u"FOLDERNO = 'F1' AND STATUS = 'PR'"_s), 2);
    EXPECT_EQ(count(u"InvoiceDetails"_s, u"ITEMNO = 2 AND STATUS = 'PR'"_s), 0);
    EXPECT_TRUE(r.reloadRefundFolder);
    // The refund is logged twice, once for each of the two folders.
    EXPECT_EQ(count(u"Message"_s, u"ACTIONID = 7"_s), 2);
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, CancellationDropsTheRefundedFolderOrdersOfThisYearOnly) {
    saver().save(input());
    // A receivable of the same folder in another year, to show that the cancellation keeps to the
    // year it runs in.
    company().exec(u"INSERT INTO QTRCOM200 (FOLDERNO, Status, YEARID) VALUES ('F1', 'GR', "
                   u"'2025')"_s);
    TravelInvoiceInput in = input();
    in.folder.txtReCan = u"R"_s;
    in.folder.lblReCan = u"C"_s;
    in.folder.txtFolder = u"F2"_s;
    in.folder.temp = u"F1"_s;
    saver().save(in);
    // The orders of the cancelled folder stay in the table and are only marked D. Since a
    // cancellation writes no orders itself, no other row can blur the counts.
    EXPECT_EQ(count(u"QEL0008PO_2026"_s, u"FOLDERNO = 'F1' AND STATUS <> 'D'"_s), 0);
    EXPECT_EQ(count(u"QTRCOM200"_s, u"FOLDERNO = 'F1' AND Status = 'D'"_s), 1);
    EXPECT_EQ(count(u"QTRCOM200"_s, u"YEARID = '2025' AND Status = 'GR'"_s), 1);
    EXPECT_EQ(count(u"FolderMaster"_s, u"FOLDERNO IN ('F1', 'F2') AND STATUS = 4"_s), 2);
    EXPECT_EQ(count(u"Message"_s, u"ACTIONID = 4"_s), 2);
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, FaultAtTheLastWriteLeavesNothingThenTheSameSaveSucceeds) {
    addFolderReceipts(company(), year, {"30", "20"}, Customer, Bank);
    company().exec(u"UPDATE FolderMaster SET ALREADYPAID = 50 WHERE FOLDERNO = 'F1'"_s);
    // The folder's payment word is written last ("Partial"); the cash receipt's own, earlier,
    // is "Advance".
    refuse(u"RefuseWord"_s, u"UPDATE OF Receipt ON FolderMaster"_s, u"NEW.Receipt = 'Partial'"_s);
    TravelInvoiceInput in = input();
    in.cmMode = 2;
    in.txtModeAmount = u"12"_s;
    EXPECT_THROW(saver().save(in), platform::UserError);
    for (const char *t :
         {"Invoice", "InvoiceDetails", "BillDetails", "QEL0008SA_2026", "QEL0009SA_2026", "QBSP200",
          "QEL0008PO_2026", "QEL0009PO_2026", "QTRCOM200", "QEL0089SA_2026", "Message"})
        EXPECT_EQ(count(QString::fromLatin1(t)), 0) << t;
    // Receipts are left out of this count by their type 1, so it covers the sales and cost
    // vouchers of the failed save.
    EXPECT_EQ(count(u"QEL0013_2026"_s, u"VRTYPE <> 1"_s), 0);
    // Only the two older receipts are left, each with its full balance. The cash receipt of 12 is
    // gone with the rest, and so is what the invoice had taken from them.
    EXPECT_EQ(count(u"TACR"_s), 2);
    EXPECT_EQ(count(u"TACR"_s, u"BALANCE IN (-30, -20)"_s), 2);
    EXPECT_EQ(paid(), m("50"));
    EXPECT_EQ(allotments(), u"0/5 0/5 0/5 0/5"_s);

    // SQLite drops a trigger by its name alone; the other backend wants the table named as well.
    company().exec(db().backend() == platform::Backend::Sqlite
                       ? u"DROP TRIGGER RefuseWord"_s
                       : u"DROP TRIGGER RefuseWord ON FolderMaster"_s);
    // The input is the one that failed, unchanged: the failed attempt must leave nothing that
    // blocks a second try.
    const auto r = saver().save(in);
    EXPECT_EQ(r.receipt, u"Partial"_s);
    EXPECT_EQ(count(u"TACR"_s, u"VRTYPE = 10 AND BALANCE = 50"_s), 1);
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, CancelledFolderFilesGoBackToTheUploadDirectoryOnly) {
    // The directory and everything in it are removed when this object goes out of scope, also
    // after a failed assertion.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    for (const char *sub : {"upload", "archive", "archive/inner"})
        ASSERT_TRUE(dir.mkpath(QString::fromLatin1(sub)));
    // ASSERT_TRUE can be used here because the lambda returns nothing; a failure leaves only the
    // lambda, not the test.
    auto write = [&](const QString &path, const QByteArray &text) {
        QFile f(dir.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // The archive holds the file to bring back, and the upload directory already has one of that
    // name with other content. The texts differ so that the test can tell which of them survives.
    write(u"archive/PNR1.MIR"_s, "booking");
    write(u"upload/PNR1.MIR"_s, "older copy");
    write(u"archive/inner/PNR2.MIR"_s, "kept");
    write(u"secret.txt"_s, "outside");
    // UPLOADDIRNAME is where files are put back and DESTDIRNAME where they are taken from.
    company().exec(u"UPDATE File SET UPLOADDIRNAME = ?, DESTDIRNAME = ?"_s,
                   {dir.filePath(u"upload"_s), dir.filePath(u"archive"_s)});
    using travel::invoicing::RollBackUploadFile;
    // Three tickets of one file, a hand-keyed ticket, and names that would leave the directory.
    const std::vector<travel::invoicing::UploadedTicketFile> tickets{
        {u"ANN"_s, u"PNR1.MIR"_s}, {u"BOB"_s, u"PNR1.MIR"_s},      {u"CAT"_s, u"PNR1.MIR"_s},
        {u"DAN"_s, u""_s},         {u"EVE"_s, u"../secret.txt"_s}, {u"FAY"_s, u"inner/PNR2.MIR"_s}};
    // The function can be called by itself, and for another booking system or none it must move
    // nothing.
    EXPECT_TRUE(RollBackUploadFile(company(), u"SABRE"_s, tickets).isEmpty());
    EXPECT_TRUE(RollBackUploadFile(company(), u""_s, tickets).isEmpty());

    TravelInvoiceInput in = input();
    in.folder.txtReCan = u"R"_s;
    in.folder.lblReCan = u"C"_s;
    in.folder.txtFolder = u"F2"_s;
    in.folder.temp = u"F1"_s;
    // The system's name decides whether files are moved at all; the cancellation mark above is
    // what makes the save look at them.
    in.folder.vsULGDS = u"GALILEO"_s;
    in.folder.ticketFiles = tickets;
    const auto r = saver().save(in);
    // Three tickets share one file, so it is moved and reported once. The empty name and the two
    // names with a path in them are passed over without an error.
    EXPECT_EQ(r.filesPutBack, QStringList{u"PNR1.MIR"_s});
    QFile back(dir.filePath(u"upload/PNR1.MIR"_s));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The archived content has replaced the older copy.
    EXPECT_EQ(back.readAll(), "booking");
    EXPECT_FALSE(QFile::exists(dir.filePath(u"archive/PNR1.MIR"_s)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"secret.txt"_s)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"archive/inner/PNR2.MIR"_s)));
    // The root still holds only the file it started with, so nothing was written one level up
    // either.
    EXPECT_EQ(dir.entryList({u"*"_s}, QDir::Files), QStringList{u"secret.txt"_s});

    // A system without directories set leaves everything alone.
    company().exec(u"UPDATE File SET UPLOADDIRNAME = ' '"_s);
    write(u"archive/PNR1.MIR"_s, "again");
    EXPECT_TRUE(RollBackUploadFile(company(), u"GALILEO"_s, tickets).isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath(u"archive/PNR1.MIR"_s)));
    expectBooksAgree(company(), year);
}

// ---- Two clerks at once, each on a connection of its own ----

TEST_F(TravelInvoiceSaveTest, TwoClerksInvoicingOneFolderAtOnceMakeOneInvoice) {
    // Both clerks save the same state of the window, in which every line is still open; which of
    // them wins does not matter.
    const TravelInvoiceInput in = input();
    const TwoClerksOutcome outcome = twoClerks(db(), clerkSave(in));
    expectOneStood(outcome, u"This item of the folder is already invoiced"_s);
    EXPECT_EQ(count(u"Invoice"_s), 1);
    EXPECT_EQ(count(u"BillDetails"_s), 1);
    EXPECT_EQ(count(u"QEL0008SA_2026"_s), 1);
    EXPECT_EQ(count(u"QBSP200"_s), 1); // the BSP ticket registered once
    EXPECT_EQ(count(u"TACR"_s, u"VRTYPE = 10"_s), 1);
    EXPECT_EQ(allotments(), u"2/3 2/3 2/3 0/5"_s); // the rooms booked once
    expectBooksAgree(company(), year);
}

// Two clerks invoicing two folders of one airline at once, each on a connection of its own: both
// invoices stand, and the air ticket summaries' running row of the airline's month counts both
// tickets.
TEST_F(TravelInvoiceSaveTest, TwoClerksInvoicingTwoFoldersOfOneAirlineBothCountInItsMonth) {
    // The price rows give each ticket the airline name under which the month is kept. Without the
    // same name in both folders the saves would not meet in one row.
    for (const char *folder : {"F1", "F2"})
        company().exec(u"INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, PMCODE, SUPPNAME, "
                       u"BUYAMT, COMMAMT, SELLAMT) VALUES (?, 1, 1, 'Sky Air', 50, 5, 60)"_s,
                       {QString::fromLatin1(folder)});
    const TwoClerksOutcome outcome = invoiceF1AndF2AtOnce();
    EXPECT_EQ(outcome.saved(), 2) << outcome.refusal().toStdString();
    // The month comes from the invoice date of 15 May. A count of 1 here would mean that one clerk
    // had overwritten what the other had just added.
    EXPECT_EQ(
        count(u"AirTicketMonths"_s,
              u"KIND = 'S' AND KEYNAME = 'Sky Air' AND INVMONTH = '2026-05' AND TICKETS = 2"_s),
        1);
    expectBooksAgree(company(), year);
}

// Two clerks invoicing two folders of one booker at once, each on a connection of its own: both
// invoices stand, and the booker's running row of the month counts the lines of both.
TEST_F(TravelInvoiceSaveTest, TwoClerksInvoicingTwoFoldersOfOneBookerBothCountInItsMonth) {
    company().exec(u"INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, PMCODE, SUPPNAME, BUYAMT, "
                   u"COMMAMT, SELLAMT) VALUES ('F2', 1, 1, 'Sky Air', 50, 5, 60)"_s);
    // All folders get the same booker, so both saves have to update a single row for the month.
    company().exec(u"UPDATE FolderMaster SET BOOKEDBY = 'ann'"_s);
    const TwoClerksOutcome outcome = invoiceF1AndF2AtOnce();
    EXPECT_EQ(outcome.saved(), 2) << outcome.refusal().toStdString();
    // The expected number is taken from the detail rows themselves. The comparison below makes
    // sure that F2 has added some, as otherwise the lines of F1 alone would satisfy the test.
    const qint64 lines = count(u"InvoiceDetails"_s, u"FOLDERNO IN ('F1', 'F2')"_s);
    EXPECT_GT(lines, count(u"InvoiceDetails"_s, u"FOLDERNO = 'F1'"_s));
    EXPECT_EQ(count(u"AgentMonths"_s, u"BOOKEDBY = 'ann' AND INVMONTH = '2026-05' AND LINES = "_s +
                                          QString::number(lines)),
              1);
    expectBooksAgree(company(), year);
}

TEST_F(TravelInvoiceSaveTest, TwoClerksCreditingOneRefundFolderAtOnceMakeOneCreditNote) {
    // The rooms start as booked so that a second credit note would show up as rooms given back
    // twice.
    company().exec(u"UPDATE HOTE104 SET Booked = 2, Balance = 3"_s);
    const TwoClerksOutcome outcome = twoClerks(db(), clerkSave(refundInput()));
    // The first credit note changes the status of F2, so the second clerk no longer finds it in
    // the state that a credit note needs.
    expectOneStood(outcome, u"The folder must be saved before it is invoiced."_s);
    EXPECT_EQ(count(u"Invoice"_s, u"VRTYPE = 11"_s), 1);
    EXPECT_EQ(count(u"TACR"_s, u"VRTYPE = 11"_s), 1);
    EXPECT_EQ(allotments(), u"0/5 0/5 0/5 2/3"_s); // the nights given back once
    expectBooksAgree(company(), year);
}

// An invoice paid in cash and the credit note of its refund, each refused under its lock because
// year end closed the year meanwhile, leave every series they draw from where it was.
TEST_F(TravelInvoiceSaveTest, AnInvoiceRefusedUnderItsLockLeavesItsSeriesWhereTheyWere) {
    const auto saved = [this](const platform::Db &on, const TravelInvoiceInput &in) {
        return TravelInvoiceSave(clerkContext(on)).save(in).invoiceNo.toLongLong();
    };
    TravelInvoiceInput cash = input();
    cash.cmMode = 2;
    cash.txtModeAmount = u"12"_s;
    // Each entry lists the series its save draws from. Cash adds NRECTNO for the receipt, and the
    // credit note takes its number from SALESREVRNO instead of SALESVRNO.
    expectRefusedSavesLeaveTheirSeries(
        db(), year,
        {{"invoice paid in cash",
          {"SALESVRNO", "TRANID", "GRNI", "PURCHASEORDERNO", "NRECTNO"},
          [&](const platform::Db &on) { return saved(on, cash); }},
         {"credit note",
          {"SALESREVRNO", "TRANID", "GRNI", "PURCHASEORDERNO"},
          [&](const platform::Db &on) { return saved(on, refundInput()); }}});
}

// Folder F1's cash receipt 1 of 50, which the invoice of 112 takes.
class SpentReceiptTest : public TravelInvoiceSaveTest {
protected:
    void SetUp() override {
        TravelInvoiceSaveTest::SetUp();
        if (IsSkipped())
            return;
        addFolderReceipts(company(), year, {"50"}, Customer, Bank);
        // The paid amount of the folder is set to match the receipt, as the deletion later has to
        // bring it down to 0.
        company().exec(u"UPDATE FolderMaster SET ALREADYPAID = 50 WHERE FOLDERNO = 'F1'"_s);
    }
    travel::invoicing::TravelInvoiceInput creditInvoice() {
        TravelInvoiceInput in = input();
        in.txtCreditAmount = u"0"_s; // no card charge: the invoice is 102
        return in;
    }
    // Deletes receipt number 1 of type 1 on the connection given, so that a test can also run it
    // as a second clerk. The time is fixed and the user is 5.
    accounts::cashbank::DeletionOutcome deleteReceipt(const platform::Db &on) {
        return accounts::cashbank::TransactionDeletion::run(
            on, {1, 1, u"2026"_s, u"1"_s}, 5, QDateTime(QDate(2026, 6, 2), QTime(9, 0)), {});
    }
    // The invoice's open item, Invoice.BALANCE, BillDetails.SRECURING and the sales header's.
    QString invoiceOpen() {
        // The open amount of an invoice is stored in four places that have to move together. One
        // string with all four shows at once if one is left behind.
        QStringList out;
        for (const char *sql : {"SELECT SUM(BALANCE) FROM TACR WHERE VRTYPE = 10 AND VRNO = 100",
                                "SELECT BALANCE FROM Invoice WHERE INVOICENO = 100",
                                "SELECT SRECURING FROM BillDetails WHERE BNO = '100'",
                                "SELECT SRECURING FROM QEL0008SA_2026 WHERE BNO = '100'"})
            out << Money::fromVariant(company().scalar(QString::fromLatin1(sql))).toPlainText();
        return out.join(u" "_s);
    }
};

TEST_F(SpentReceiptTest, DeletingAReceiptAnInvoiceSpentGivesTheInvoiceItsAmountBack) {
    saver().save(creditInvoice());
    // The invoice of 102 has taken the whole receipt: 102 - 50 = 52 in all four places.
    EXPECT_EQ(invoiceOpen(), u"52 52 52 52"_s);
    EXPECT_EQ(count(u"QEL0024"_s, u"AGEBNO = 1 AND AGEVRTYPE = 1 AND AGEAMT = 50"_s), 1);

    // The allocation row checked above is the link from the receipt to the invoice. The deletion
    // gives the 50 back to the invoice and removes that row as well.
    const auto deleted = deleteReceipt(company());
    ASSERT_TRUE(deleted.deleted) << deleted.message.toStdString();
    // No money of the receipt is left, so neither is any part of the invoice paid by it.
    EXPECT_EQ(invoiceOpen(), u"102 102 102 102"_s);
    EXPECT_EQ(count(u"TACR"_s, u"VRTYPE = 1"_s), 0);
    EXPECT_EQ(count(u"QEL0024"_s), 0);
    EXPECT_EQ(paid(), Money());
    expectBooksAgree(company(), year);
}

TEST_F(SpentReceiptTest, AReceiptDeletedWhileItsFolderIsInvoicedIsNeverSpentTwice) {
    const TravelInvoiceInput in = creditInvoice();
    const auto invoice = clerkSave(in);
    const TwoClerksOutcome outcome = twoClerks(db(), [&](const platform::Db &clerk, int who) {
        // Clerk 0 invoices and clerk 1 deletes the receipt, with nothing to fix their order.
        if (who == 0) {
            invoice(clerk, who);
            return;
        }
        const auto deleted = deleteReceipt(clerk);
        // The deletion reports a refusal in its result, whereas a failed save throws. Thrown here
        // as an error, it counts as a refusal for this clerk too.
        if (!deleted.deleted)
            throw platform::UserError(deleted.message);
    });
    // Whichever went first, both stand and the invoice is open by its whole amount.
    EXPECT_EQ(outcome.saved(), 2) << outcome.refusal().toStdString();
    // If the invoice comes first, the deletion returns its 50; if the deletion comes first, there
    // is no receipt to take. Either way 102 is open. An amount of 52 would be money from a receipt
    // that no longer exists.
    EXPECT_EQ(invoiceOpen(), u"102 102 102 102"_s);
    EXPECT_EQ(count(u"TACR"_s, u"VRTYPE = 1"_s), 0);
    EXPECT_EQ(count(u"QEL0024"_s), 0);
    expectBooksAgree(company(), year);
}

// The invoice of 102 takes the folder's receipt of 50 and a card payment of 30 at its save: the
// card receipt is an allocation of the invoice as the receipt is. Deleting the card receipt gives
// the invoice and the folder's paid amount exactly what it took, once.
TEST_F(SpentReceiptTest, ACardPaymentTakenAtInvoicingIsAnAllocationAndItsDeletionGivesItBack) {
    CardDialogStandIn dialog;
    accounts::cashbank::ClassCredit &cards = accounts::cashbank::ClassCredit::instance();
    cards.bindDialog(&dialog);
    // A guard rather than an owner: its deleter only unbinds the dialog. It runs on every way out,
    // including a failed assertion, and before the dialog is destroyed, because it was declared
    // later.
    const std::unique_ptr<void, void (*)(void *)> unbind(&cards, [](void *c) {
        static_cast<accounts::cashbank::ClassCredit *>(c)->bindDialog(nullptr);
    });
    // Card 3 needs its bank account and its charges account for the card receipt to be posted.
    company().exec(u"INSERT INTO TCPDQ (CARDNO, PDID, NACCODEAC, NACCODECOM) VALUES (3, 'Desk', "
                   u"?, ?)"_s,
                   {Bank, CardCharges});
    setCounter("CREDITCARDNO", 40);
    // The fields must be filled before addEntry is called, since the entry is made from what the
    // dialog holds at that moment.
    for (const auto &[field, value] :
         {std::pair{"txtCardNo", "3"}, std::pair{"txtCardName", "Desk"},
          std::pair{"txtPRTYCODE", "100"}, std::pair{"txtCustomer", "Alba Tours"},
          std::pair{"txtDate", "15/May/2026"}, std::pair{"txtAmount", "30.00"},
          std::pair{"txtCardType", "Visa"}, std::pair{"txtCardNumber", "4111111111111111"}})
        dialog.fields[QString::fromLatin1(field)] = QString::fromLatin1(value);
    cards.addEntry(0);
    TravelInvoiceInput in = creditInvoice();
    in.cmMode = 1;
    travel::invoicing::TravelInvoiceContext c = saveContext();
    // The save finds the card entries only through this pointer, which is why the context is built
    // by hand here instead of through saver().
    c.cards = &cards;
    TravelInvoiceSave(c).save(in);

    // Both payments are taken: 102 - 50 - 30 = 22. The paid amount of the folder goes from 50 to
    // 80.
    EXPECT_EQ(invoiceOpen(), u"22 22 22 22"_s);
    EXPECT_EQ(paid(), m("80"));
    // The card receipt is number 40, the next of its series, and of type 50. It needs an
    // allocation row like the cash receipt, as the deletion follows that row back to the invoice.
    EXPECT_EQ(count(u"QEL0024"_s, u"AGEBNO = 40 AND AGEVRTYPE = 50 AND AGEAMT = 30 AND "
                                  u"AGEAINST = 100"_s),
              1);

    const auto deleted = accounts::cashbank::TransactionDeletion::run(
        company(), {50, 40, u"2026"_s, u"40"_s}, 5, QDateTime(QDate(2026, 6, 2), QTime(9, 0)), {});
    ASSERT_TRUE(deleted.deleted) << deleted.message.toStdString();
    // Only the 30 comes back, so 22 becomes 52. The 50 of the cash receipt stays spent on the
    // invoice.
    EXPECT_EQ(invoiceOpen(), u"52 52 52 52"_s);
    EXPECT_EQ(paid(), m("50"));
    EXPECT_EQ(count(u"TACR"_s, u"VRTYPE = 50"_s), 0);
    EXPECT_EQ(count(u"QEL0024"_s), 1); // the cash receipt's
    expectBooksAgree(company(), year);
}

// The ATOL figures of invoices the save wrote: folder F1 (February, 2 passengers) invoiced Fully
// Bonded with its three lines, its refund copy F2 crediting the ticket, and folder F3 (May, 4
// passengers) invoiced Scheduled Bonded. Each quarter's actuals are the sums of the category's
// saved lines; the refund copy's passengers are its source's and count once; the printed summary
// reads the same total back.
class AtolOfSavedInvoicesTest : public TravelInvoiceSaveTest {
protected:
    void SetUp() override {
        TravelInvoiceSaveTest::SetUp();
        if (IsSkipped())
            return;
        // The printed summary needs its templates in the folder of the test database, where they
        // have to be before anything is printed.
        installReportTemplates(db().folder(), QStringLiteral(TARVIK_REPORT_TEMPLATES));
        core::rt().vbLoggedIn = true;
        company().exec(u"INSERT INTO FolderMaster (FOLDERNO, STATUS, PRTYCODE, ALREADYPAID) "
                       u"VALUES ('F3', 1, ?, 0)"_s,
                       {Customer});
        // The folder date decides the quarter, not the invoice date: every invoice here is dated
        // 15 May, yet F1 and F2 are counted in the first quarter. F2 has the date and passengers
        // of F1, as a copy would.
        for (const auto &[folder, date, passengers] :
             {std::tuple{"F1", QDate(2026, 2, 10), 2}, std::tuple{"F2", QDate(2026, 2, 10), 2},
              std::tuple{"F3", QDate(2026, 5, 5), 4}})
            company().exec(
                u"UPDATE FolderMaster SET FOLDERDATE = ?, NOOFPASS = ? WHERE "
                u"FOLDERNO = ?"_s,
                {platform::dates::toVariant(date), passengers, QString::fromLatin1(folder)});
    }
    void TearDown() override {
        // The report control outlives the test, so the preview is deleted while lastPreview() can
        // still reach it, and then the control is reset for the next test.
        delete reports::engine::reportControl().lastPreview();
        reports::engine::reportControl().reset();
        TravelInvoiceSaveTest::TearDown();
    }
    // Adds up a column over all saved lines of one category, so the report is held to the rows
    // themselves. The column name is put into the text because a name cannot be bound as a
    // parameter.
    Money lineSum(int category, const char *column) {
        return Money::fromVariant(
            company().scalar(u"SELECT SUM(%1) FROM InvoiceDetails WHERE TYPEOFINV = ?"_s.arg(
                                 QString::fromLatin1(column)),
                             {category}));
    }
};

TEST_F(AtolOfSavedInvoicesTest, QuarterActualsAreTheSavedLinesAndThePrintedSummaryAgrees) {
    TravelInvoiceInput in = input();
    in.cmbType = 3; // Fully Bonded (Cat 1)
    const auto invoice = saver().save(in);

    // Partial refund of the ticket through the refund copy F2.
    TravelInvoiceInput credit = partialRefundOfF1(invoice.invoiceNo);
    // The credit note has to be in the category of the invoice, or its negative sell would lower
    // the turnover of another one.
    credit.cmbType = 3;
    credit.lines[1].ticked = false;
    credit.lines[2].ticked = false;
    saver().save(credit);

    TravelInvoiceInput other = input();
    other.cmbType = 1; // Scheduled Bonded (Cat 2)
    other.folder.txtFolder = u"F3"_s;
    other.folderNo = u"F3"_s;
    // F3 has a single line of type Other, so the tickets and hotels copied from F1 are dropped.
    other.folder.tickets.clear();
    other.folder.hotels.clear();
    other.folder.nights.clear();
    other.lines = {line("Other", "25.00", "0.00", 1)};
    saver().save(other);

    const reports::travel::AtolActuals actuals =
        reports::travel::atolQuarterActuals(company(), 2026);
    // The first index is the category and the second the quarter counted from 0, so this is
    // category 3 from January to March. The commission line's sell of 30 counts as turnover
    // although it is not in the invoice total.
    EXPECT_EQ(actuals.at(3)[0].turnover, lineSum(3, "SELLAMT"));
    EXPECT_EQ(actuals.at(3)[0].turnover, m("70")); // 60 + 40 + 30, less the ticket's 60
    EXPECT_EQ(actuals.at(3)[0].passengers, 2);     // F1's, once: F2 is its refund copy
    EXPECT_EQ(actuals.at(1)[1].turnover, lineSum(1, "SELLAMT"));
    EXPECT_EQ(actuals.at(1)[1].turnover, m("25"));
    EXPECT_EQ(actuals.at(1)[1].passengers, 4);
    // Quarter 1 is left out because it holds the 25 checked above; the others must be exactly
    // zero.
    for (size_t q : {0, 2, 3})
        EXPECT_EQ(actuals.at(1)[q].turnover, Money()) << q;

    reports::travel::AtolChoice c;
    c.detailed = false;
    // The range matches the first quarter, which makes the printed total comparable with element 0
    // of the actuals.
    c.dates = {u"01/Jan/2026"_s, u"31/Mar/2026"_s, QDate(2026, 1, 1), QDate(2026, 3, 31)};
    c.category = 3;
    c.categoryText = u"Fully Bonded (Cat 1)"_s;
    ASSERT_TRUE(reports::engine::printTemplate(reports::travel::atolReportPrint(company(), c)));
    const QString text = lastPreviewPdfText();
    EXPECT_TRUE(text.contains(actuals.at(3)[0].turnover.toString())) << text.toStdString();
    expectBooksAgree(company(), year);
}

// Amounts are held to what the books keep exactly and texts to their columns before any number
// is drawn: a line or box that is no amount, or beyond the limit, and a text too long (a
// 10,000-character customer name) are refused naming their field; at the limits the invoice saves
// and the books agree.
TEST_F(TravelInvoiceSaveTest, AmountsAndTextsBeyondTheirLimitsAreRefusedBeforeAnyNumber) {
    // The messages name the line and field, which is why they are compared word for word. The
    // twenty-digit sell is more than 64 bits can hold and must still be reported as too large, not
    // as unreadable. In the total case the sell itself is within the limit: 99,999,999,948 + 40 +
    // 8 + 10 - 6 is exactly 100,000,000,000, so only the sum can be refused.
    const struct {
        const char *name;
        std::function<void(TravelInvoiceInput &)> change;
        const char *message;
    } cases[] = {
        {"sell", [](auto &in) { in.lines[0].sell = u"123456789012345.67"_s; },
         "Line 1, Sell: the amount 123456789012345.67 is larger than 99,999,999,999.9999, the "
         "largest amount the books keep exactly. Nothing was saved."},
        {"unreadable sell", [](auto &in) { in.lines[1].sell = u"nan"_s; },
         "Line 2, Sell: \"nan\" is not an amount. Nothing was saved."},
        {"beyond any amount", [](auto &in) { in.lines[0].sell = u"99999999999999999999"_s; },
         "Line 1, Sell: the amount 99999999999999999999 is larger than 99,999,999,999.9999, the "
         "largest amount the books keep exactly. Nothing was saved."},
        {"card charge of half a penny", [](auto &in) { in.txtCreditAmount = u"0.005"_s; },
         "Card charge: the amount 0.005 has more than 2 decimals. Nothing was saved."},
        {"one step beyond in the total", [](auto &in) { in.lines[0].sell = u"99999999948.00"_s; },
         "Invoice total: the amount 100000000000 is larger than 99,999,999,999.9999, the largest "
         "amount the books keep exactly. Nothing was saved."},
        {"customer name", [](auto &in) { in.txtCustomerName = QString(10000, u'n'); },
         "Customer name is too long: 10000 characters where at most 100 are kept. Nothing was "
         "saved."},
        {"description", [](auto &in) { in.lines[1].description = QString(256, u'd'); },
         "Line 2, Description is too long: 256 characters where at most 255 are kept. Nothing "
         "was saved."},
        {"payment terms", [](auto &in) { in.txtPayTerms = QString(51, u't'); },
         "Line 1, Payment terms is too long: 51 characters where at most 50 are kept. Nothing "
         "was saved."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TravelInvoiceInput in = input();
        c.change(in);
        // Caught by hand because the text is compared. Should the save go through after all,
        // ADD_FAILURE reports it, as no exception would reach the comparison.
        try {
            saver().save(in);
            ADD_FAILURE() << "saved";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        expectNothingWritten();
    }

    // Sell 99,999,999,947.99 + 40 + VAT 8 + card charge 10 - agent total 6: the limit exactly.
    TravelInvoiceInput in = input();
    in.lines[0].sell = u"99999999947.99"_s;
    // A hundred characters is the most the name may have, so this has to pass; the header read
    // below must hold all of them, not a shortened name.
    in.txtCustomerName = QString(100, u'n');
    const auto r = saver().save(in);
    EXPECT_EQ(r.invoiceTotal, m("99999999999.99"));
    const auto inv = company().row(u"SELECT NETAMOUNT FROM Invoice"_s);
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->money(u"NETAMOUNT"_s), m("99999999999.99"));
    const auto header = company().row(u"SELECT PRTYNAME FROM QEL0008SA_2026"_s);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(u"PRTYNAME"_s), in.txtCustomerName);
    expectBooksAgree(company(), year);
}

} // namespace
} // namespace tarvik::test
