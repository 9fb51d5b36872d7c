/*
 * Prepares the accounts and register rows that cheque tests start from, and reads back what a save
 * left behind. SetUp extends the base company and has to run first, because addCheque refers to
 * the accounts it creates. A test names the cheque fields that differ from the defaults, runs the
 * code under test, then looks up the register row by BDOCNO and the ledger lines by voucher type
 * and number.
 */
#pragma once

#include "CashbankFixture.h"

namespace tarvik::test {

// The cashbank company with two banks (120 with cheques-received account 121 and cheques-paid
// account 122; 130 with neither) and a helper that writes cheque register rows.
class BankDeskTest : public CashbankTest {
protected:
    static constexpr qint64 Bank = 120;
    static constexpr qint64 BankGroup = 18;
    static constexpr qint64 ChequesIn = 121;
    static constexpr qint64 ChequesOut = 122;
    static constexpr qint64 OtherBank = 130;

    void SetUp() override {
        CashbankTest::SetUp();
        // A skip raised in the base set-up only returns from that function, so it is checked again
        // here before the inserts run.
        if (IsSkipped())
            return;
        addAccount(Bank, BankGroup, QStringLiteral("1200"), QStringLiteral("Main Bank"),
                   QStringLiteral("B"));
        addAccount(OtherBank, BankGroup, QStringLiteral("1300"), QStringLiteral("Other Bank"),
                   QStringLiteral("B"));
        addAccount(ChequesIn, 17, QStringLiteral("1210"), QStringLiteral("Cheques Received"));
        addAccount(ChequesOut, 20, QStringLiteral("1220"), QStringLiteral("Cheques Paid"));
        // OtherBank gets a row too, with 0 in both account columns, so the lack of cheque accounts
        // is stored as zero and not as a missing row.
        company().exec("INSERT INTO QEL0020 (NACCODE, BNKRECONSILACCODE, BNKREPAIDCCODE) VALUES "
                       "(?, ?, ?), (?, 0, 0)",
                       {Bank, ChequesIn, ChequesOut, OtherBank});
    }

    // The defaults describe a cheque received from Customer. For a paid cheque a test sets vrtype
    // 4 and also the matching status and party, since only the cheque account follows from vrtype.
    // Designated initialisers must keep the order of the fields.
    struct Cheque {
        qint64 bdocno;
        int vrtype = 3;
        const char *amount = "100";
        QDate chequeDate = QDate(2026, 6, 1);
        qint64 bank = Bank;
        int paymth = 1;
        const char *status = "R";
        qint64 party = Customer;
        const char *yearId = "2026";
    };
    // One number identifies the row throughout: bdocno 12 gives NBNKVRNO 12, CHQNO CH12 and BDOCNO
    // 12. The control account is ChequesIn for vrtype 3 and ChequesOut otherwise, whichever bank
    // is named.
    void addCheque(const Cheque &c) {
        company().exec(
            "INSERT INTO QEL0019 (CHQRIDATE, NBNKVRNO, VRTYPE, CHQNO, CHQDATE, BANKNAME, PRTYCODE, "
            "NACCODE, CHQAMT, PARTYTablType, CRNCYCODE, BNKCODE, BNKCTRLCODE, LUPDATE, UID, REF, "
            "PAYMTH, BDOCNO, YEARID, STATUS) VALUES (?, ?, ?, ?, ?, 'Drawn Bank', ?, ?, ?, '0002', "
            "1, ?, ?, ?, 5, '', ?, ?, ?, ?)",
            {c.chequeDate, c.bdocno, c.vrtype, QStringLiteral("CH%1").arg(c.bdocno), c.chequeDate,
             c.party, c.vrtype == 3 ? ChequesIn : ChequesOut, QString::fromLatin1(c.amount), c.bank,
             c.vrtype == 3 ? ChequesIn : ChequesOut, c.chequeDate, c.paymth, c.bdocno,
             QString::fromLatin1(c.yearId), QString::fromLatin1(c.status)});
    }
    std::optional<platform::Row> cheque(qint64 bdocno) {
        return company().row("SELECT STATUS, PAYINSLIP, PISCash, PISDocNo, BANK, DATEBANK, "
                             "CHQCLEARDATE, CHQRECDPYMT, CRNCYCODE, CRNCYAMT, UID FROM QEL0019 "
                             "WHERE BDOCNO = ?",
                             {bdocno});
    }
    // Sorted by SLNO so that a test can address the lines by index; only the 2026 ledger table is
    // read.
    std::vector<platform::Row> voucher(int type, qint64 no) {
        return company().rows("SELECT SLNO, NACCODE, ACGRPCODE, DRAMT, CRAMT, CRNCYCODE, TRANID, "
                              "ASSIGN, VRREF, NARR, VRDATE FROM QEL0013_2026 WHERE VRTYPE = ? AND "
                              "VRNO = ? ORDER BY SLNO",
                              {type, no});
    }
};

} // namespace tarvik::test
