#pragma once

#include "core/posting/Balances.h"
#include "core/posting/ContraAccounts.h"
#include "support/PostingFixture.h"
#include "support/ui/CompanyFormFixture.h"

#include <QDate>
#include <QString>

namespace tarvik::test {

// A year with the accounts the books read, in place of the delivered ones: cash (1), the debtors
// (2, "Sundry Debtors") and creditors (3, "Sundry Creditors") control accounts and a few nominal
// accounts in their groups; lines (with the other side a save gives them) and open items are
// written straight into the year's tables.
class BooksTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        // The test's own chart in place of the delivered one.
        for (const char *table : {"QEL0014", "QEL0011", "QEL0010"})
            company().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        company().exec(QStringLiteral("INSERT INTO QEL0010 (ACGRPCODE, ACGRPNAME) VALUES "
                                      "(20, 'Cash In Hand'), (21, 'Sundry Debtors Group'), "
                                      "(16, 'Sundry Creditors Group'), (13, 'Sales Accounts'), "
                                      "(3, 'Overheads')"));
        addAccount(1, 20, "CASH", "Cash");
        addAccount(2, 21, "DEBT", "Sundry Debtors");
        addAccount(3, 16, "CRED", "Sundry Creditors");
        addAccount(40, 13, "SALES", "Sales");
        addAccount(50, 3, "RENT", "Rent");
        addAccount(51, 3, "LIGHT", "Electricity");
    }

    struct L {
        qint64 vrno;
        int vrtype;
        QDate date;
        qint64 naccode;
        const char *dr;
        const char *cr;
        int slno = 1;
        QString narr = {};
        qint64 tranId = 0;
        QString ageing = {};
    };
    void line(const L &l) {
        const QVariant group = company().scalar(
            QStringLiteral("SELECT ACGRPCODE FROM QEL0011 WHERE NACCODE = ?"), {l.naccode});
        company().exec(QStringLiteral("INSERT INTO QEL0013_2026 (VRDATE, SLNO, VRNO, VRTYPE, "
                                      "NACCODE, ACGRPCODE, DRAMT, CRAMT, NARR, TRANID, "
                                      "AGEINGTRAN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {l.date, l.slno, l.vrno, l.vrtype, l.naccode, group, m(l.dr).toVariant(),
                        m(l.cr).toVariant(), l.narr, l.tranId,
                        l.ageing.isEmpty() ? QVariant() : QVariant(l.ageing)});
        // The other side and the month row a save writes with its lines.
        core::RewriteContraCodes(company(), year, l.vrtype, l.vrno);
        core::MonthMoves moves;
        moves.add(core::monthKey(l.date), m(l.dr), m(l.cr));
        core::addToMonthRows(company(), year, {{l.naccode, moves}});
    }
    void partyLine(qint64 vrno, int vrtype, const QDate &date, qint64 party, const char *dr,
                   const char *cr) {
        company().exec(QStringLiteral("INSERT INTO QEL0023_2026 (VRDATE, SLNO, VRNO, VRTYPE, "
                                      "PRTYCODE, DRAMT, CRAMT) VALUES (?, 1, ?, ?, ?, ?, ?)"),
                       {date, vrno, vrtype, party, m(dr).toVariant(), m(cr).toVariant()});
    }
    // An open item of a customer (TACR) or supplier (TACP).
    void openItem(const QString &table, qint64 vrno, int vrtype, qint64 party,
                  const QString &yearId = QStringLiteral("2026"), int slno = 1) {
        company().exec(QStringLiteral("INSERT INTO ") + table +
                           QStringLiteral(" (VRDATE, SLNO, VRNO, VRTYPE, PRTYCODE, AMOUNT, "
                                          "YEARID) VALUES (?, ?, ?, ?, ?, 0, ?)"),
                       {QDate(2026, 4, 1), slno, vrno, vrtype, party, yearId});
    }

    QDate d(int month, int day) const { return QDate(2026, month, day); }
};

// The books' chart with the run-time state wired as the book windows read it: both connections,
// the year with the whole year as report period, a recording main window, every message box
// answered and recorded, every subsystem registered.
class BookFormsTest : public BooksTest {
protected:
    void SetUp() override {
        BooksTest::SetUp();
        if (IsSkipped())
            return;
        test::wireCompanyForms(company(), system(), year, &main);
        core::rt().vdReportFrom = year.start;
        core::rt().vdReportTo = year.end;
    }
    void TearDown() override {
        core::resetRunTimeState();
        BooksTest::TearDown();
    }

    RecordingMainWindow main;
    platform::ScriptedResponder responder;
};

} // namespace tarvik::test
