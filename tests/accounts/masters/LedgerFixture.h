#pragma once

#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "support/ui/CompanyFormFixture.h"

#include <QDate>
#include <initializer_list>

namespace tarvik::test {

// The company forms' fixture with a user who holds every right and the nominal panel shown, and
// builders for the lines, open items and counters the nominal ledger's forms read.
class LedgerTest : public CompanyFormTest {
protected:
    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        system().exec("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (7, 'Clerk', 'x')");
        system().exec("INSERT INTO PERMISSIONSS (UID, RID) VALUES (7, 1)");
        core::RunTimeState &s = core::rt();
        s.viUID = 7;
        s.vdProgramDate = QDate(2026, 6, 15);
        s.vdReportFrom = year.start;
        s.vdReportTo = year.end;
        main.setPanelText(4, "Nominal");
    }
    void TearDown() override {
        for (const char *f : {"FNomRecord", "FAccList", "FVat", "FTaxCodes", "FList"})
            core::FormRegistry::instance().unloadForm(f);
        CompanyFormTest::TearDown();
    }

    void setCounter(const char *column, qint64 value) {
        company().exec(QString("UPDATE QEL0001 SET %1 = ? WHERE YEARID = ?").arg(column),
                       {value, year.yearId});
    }
    // One nominal line of the year.
    void addLine(qint64 account, int type, qint64 number, const QDate &date, const char *dr,
                 const char *cr, qint64 tranId = 0, const char *ageing = "F") {
        company().exec(
            "INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, NACCODE, DRAMT, "
            "CRAMT, TRANID, AGEINGTRAN) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?)",
            {date, number, type, account, m(dr).toVariant(), m(cr).toVariant(), tranId, ageing});
    }
    // A customer's (TACR) or supplier's (TACP) open item: amount > 0 a debit.
    void addItem(const char *table, qint64 party, int type, qint64 number, const QDate &date,
                 const char *amount, const QString &yearId = "2026") {
        company().exec(
            QString("INSERT INTO %1 (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, NACCODE, "
                    "AMOUNT, BALANCE, YEARID) VALUES (?, 1, ?, ?, ?, 2, ?, ?, ?)")
                .arg(table),
            {date, number, type, party, m(amount).toVariant(), m(amount).toVariant(), yearId});
    }
};

} // namespace tarvik::test
