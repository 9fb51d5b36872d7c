/*
 * Sets up the company data that the BSP bill tests share and turns register lines into the input
 * that Hold, Save and Delete take. A test writes lines with `reg`, reads them back through
 * `period` or `loaded`, marks some of them and passes them to `input`, which fills in the fixed
 * June 2026 window. The tables are then read back as short strings, so that an expectation shows a
 * whole row at once. Marks and payables have to be set before `input` is called, because the
 * assigned amount is summed there.
 */
#pragma once

#include "platform/Dates.h"
#include "support/BooksAgree.h"
#include "support/PostingFixture.h"
#include "travel/supplier/BspBill.h"

#include <QStringList>

namespace tarvik::test {

// A BSP bill's window as gathered for the period `from` to `to`, dated its last day: the lines
// given (marks set by the caller) and the marked payable assigned.
inline travel::supplier::BspBillInput bspBillInput(const QString &billNo,
                                                   std::vector<travel::supplier::BspLine> lines,
                                                   const QDate &from, const QDate &to) {
    travel::supplier::BspBillInput in;
    in.billNo = billNo;
    in.billDate = platform::dates::toDisplay(to);
    in.iata = QStringLiteral("9123");
    in.dateFrom = platform::dates::toDisplay(from);
    in.dateTo = in.billDate;
    in.lines = std::move(lines);
    // `front()` on an empty vector is undefined, so a bill without lines keeps the default branch
    // and profit centre.
    if (!in.lines.empty()) {
        in.branch = in.lines.front().branch;
        in.profitCentre = in.lines.front().profitCentre;
    }
    // Summed once, from the marks as they stand now. A test that changes a mark, a payable or the
    // extras afterwards has to set `assigned` and `reportBalance` itself if they matter to it.
    const auto sums = travel::supplier::markedSums(in.lines);
    in.assigned = sums.payable;
    in.reportBalance = in.assigned;
    return in;
}

// A company with the year 2026 open, the BSP settings (supplier, expense, income and GRNI
// accounts) and helpers that write register lines, folders and invoice lines.
class BspBillTest : public PostingTest {
protected:
    static constexpr qint64 Bsp = 5001;
    static constexpr qint64 Grni = 401, Expense = 701, Income = 702, Memo = 703;

    void SetUp() override {
        PostingTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it is checked here before the
        // company is touched.
        if (IsSkipped())
            return;
        addAccount(Grni, 15, QStringLiteral("401"), QStringLiteral("Goods Received"));
        addAccount(Expense, 10, QStringLiteral("701"), QStringLiteral("BSP Expense"));
        addAccount(Income, 9, QStringLiteral("702"), QStringLiteral("BSP Income"));
        addAccount(Memo, 10, QStringLiteral("703"), QStringLiteral("Agency Memos"));
        // The supplier's side of a voucher lands on account 3, which is why the expected vouchers
        // end in rows such as `3 3 0.00/110.00`.
        addParty(Bsp, QStringLiteral("B1"), QStringLiteral("BSP Settlement"), 1, 3);
        company().exec("UPDATE File SET PRTYCODE = ?, PRTYNAME = 'BSP Settlement', NACCODE = ?, "
                       "BSPINACCODE = ?, GrniNACCODE = ?, GrniNANAME = 'Goods Received'",
                       {Bsp, Expense, Income, Grni});
    }

    static QDate d(int day, int month = 6) { return QDate(2026, month, day); }

    // The defaults describe an open line: `invno` 0 puts it on no bill. `payable` left null takes
    // the value of `po`, so a line has a price difference only where a test gives one.
    struct Reg {
        QString folder, ticket;
        QDate date;
        const char *po = "100";
        QString passenger = QStringLiteral("Ann Lee");
        qint64 invno = 0;
        QString selc;
        QString type = QStringLiteral("TKT");
        const char *payable = nullptr;
        QString iata = QStringLiteral("9123");
    };
    void reg(const Reg &r) { reg(company(), r); }
    // Takes the connection, so that a clerk working on its own one can add lines too. Fare, tax
    // and commission stay 80, 20 and 5 whatever `po` is; the expected postings follow PO and PAYB.
    void reg(const platform::Db &db, const Reg &r) {
        db.exec(
            "INSERT INTO QBSP200 (FOLDER, PASSNAME, TKTDTE, TKTNO, FARE, TAX, COMM, PO, PAYB, "
            "TYPE, "
            "IATANO, PRTYCODE, Status, BRID, PCID, TTYPE, INVNO, SELC) VALUES (?, ?, ?, ?, 80, 20, "
            "5, ?, ?, ?, ?, ?, 'GR', 'B1', 'P1', 'TKT', ?, ?)",
            {r.folder, r.passenger, platform::dates::toVariant(r.date), r.ticket,
             m(r.po).toVariant(), m(r.payable ? r.payable : r.po).toVariant(), r.type, r.iata, Bsp,
             r.invno, r.selc});
    }
    void folder(const QString &no, int status) {
        company().exec("INSERT INTO FolderMaster (FOLDERNO, STATUS) VALUES (?, ?)", {no, status});
    }
    void invoiceLine(const QString &folderNo, qint64 invoice) {
        company().exec(
            "INSERT INTO InvoiceDetails (INVOICENO, FOLDERNO, INVDATE, PRTYCODE, ITEMNO, "
            "PMCODE, DESCRIPTION, TYPEOFINV, MODE, STATUS, PONO, YEARID, BOOKEDBY, "
            "BRID, CCNO) VALUES (?, ?, '2026-05-01', 2001, 1, 1, 'Ticket', 1, 0, '', "
            "'', '2026', 'ann', 'B1', 'CC1')",
            {invoice, folderNo});
    }

    // A bill's window as gathered: lines from the listing (marks set by the test).
    travel::supplier::BspBillInput input(const QString &billNo,
                                         std::vector<travel::supplier::BspLine> lines) {
        return bspBillInput(billNo, std::move(lines), d(1), d(30));
    }
    // The stored bill as the window shows it once loaded: its lines, its state and its stamp.
    travel::supplier::BspBillInput loaded(qint64 billNo, const platform::Db *on = nullptr) {
        const auto bill = travel::supplier::loadBspBill(on ? *on : company(), billNo);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing bill is
        // recorded as a failure and an empty input is returned.
        EXPECT_TRUE(bill) << billNo;
        if (!bill)
            return {};
        auto in = input(QString::number(billNo), bill->lines);
        in.billLoaded = true;
        in.statusTag = bill->selc;
        in.stamp = bill->stamp;
        return in;
    }
    std::vector<travel::supplier::BspLine> period() {
        return travel::supplier::SelectCardReconciliation(company(), d(1), d(30)).lines;
    }
    static QStringList texts(const travel::supplier::BspOutcome &o) {
        QStringList out;
        for (const auto &msg : o.messages)
            out << msg.text;
        return out;
    }
    // Gives ticket, bill number, mark, payable and status. An empty mark leaves two spaces, as in
    // `102 0  100.00 GR`, and the expected strings must keep both.
    QStringList registerRows() {
        QStringList out;
        for (const auto &r : company().rows(
                 "SELECT TKTNO, INVNO, SELC, PAYB, Status FROM QBSP200 ORDER BY TKTNO, FOLDER"))
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.text("TKTNO"))
                       .arg(r.integer("INVNO"))
                       .arg(r.text("SELC"), r.money("PAYB").toString(2), r.text("Status"));
        return out;
    }
};

} // namespace tarvik::test
