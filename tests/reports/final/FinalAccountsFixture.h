/*
 * Sets up the books and the logged-in state on which the final accounts' tests build, and gives
 * them short ways to add a group or post a voucher. Tests add their own balances before they open
 * a window or build a report.
 */
#pragma once

#include "core/posting/PostingSession.h"
#include "core/session/RunTimeState.h"
#include "support/ui/CompanyFormFixture.h"

namespace tarvik::test {

// The year 2026 with a small chart: cash (asset), a bank loan (liability), sales (income) and
// rent (expense), each in its own group; an administrator logged in.
class FinalAccountsTest : public CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        company().exec("DELETE FROM QEL0014");
        company().exec("DELETE FROM QEL0011");
        // Groups are emptied last and filled again before the accounts that name them.
        company().exec("DELETE FROM QEL0010");
        // The last two values are TYPEOFGRP and GROSSPRFTYN: type 1 is an asset, 2 a liability, 3
        // an expense and 4 income, and only Sales sets the second.
        addGroup(501, "G-AS", "Assets", 1, 0);
        addGroup(502, "G-LI", "Liabilities", 2, 0);
        addGroup(503, "G-IN", "Sales", 4, 1);
        addGroup(504, "G-EX", "Rent's", 3, 0);
        addAccount(1, 501, "CASH", "Cash");
        addAccount(20, 502, "LOAN", "Bank loan");
        addAccount(30, 503, "SAL", "Sales");
        addAccount(40, 504, "RENT", "Rent's office");
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (1, 'admin', 'x')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (1, 1)");
        core::RunTimeState &s = core::rt();
        s.vbLoggedIn = true;
        s.viUID = 1;
        s.vsUNAME = "admin";
        s.vdReportFrom = year.start;
        s.vdReportTo = year.end;
        // A working date inside the year but at neither end lets a test tell it from the balance
        // dates.
        s.vdProgramDate = QDate(2026, 10, 5);
        s.vsCHEAD = "Tarvik Travel";
        s.vsCSTREET1 = "1 High Street";
    }

    void addGroup(qint64 code, const char *userCode, const char *name, const QVariant &type,
                  const QVariant &trading) {
        // SUBACGRPCODE and PRIMEGRPCODE both take the group's own code, so it refers to no other
        // group.
        company().exec("INSERT INTO QEL0010 (ACGRPCODE, ACGRPUSRCODE, ACGRPNAME, SUBACGRPCODE, "
                       "PRIMEGRPCODE, TYPEOFGRP, GROSSPRFTYN) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {code, userCode, name, code, code, type, trading});
    }
    // A two-line voucher: debit one account, credit another.
    void post(qint64 vrno, const QDate &date, qint64 debitAccount, qint64 creditAccount,
              const char *amount, const QString &pcid = {}) {
        core::PostingSession p(company(), year,
                               {.vrdate = date, .vrno = vrno, .vrtype = 5, .pcid = pcid});
        // Both lines take the same amount, so the voucher balances: debit 1, credit 30 and "70"
        // make a cash sale of 70.
        p.addLine({.naccode = debitAccount, .debit = m(amount)});
        p.addLine({.naccode = creditAccount, .credit = m(amount)});
        p.post();
    }
};

} // namespace tarvik::test
