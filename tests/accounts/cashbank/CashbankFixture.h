/*
 * Seeds a company year for the cash and bank tests and gives them short builders for voucher rows.
 * SetUp runs before the helpers: it opens the year through the base fixture, then adds the
 * accounts, the parties and the current user. The static builders only fill values, while the
 * counter, open-item and running-row helpers work on the company database of that year. postItem
 * goes through a PostingSession, so an item arrives together with its ledger lines, and
 * expectRunningRow then compares stored totals with computed ones.
 */
#pragma once

#include "accounts/cashbank/CashVoucher.h"
#include "accounts/cashbank/JournalVoucher.h"
#include "core/posting/Balances.h"
#include "core/posting/PostingSession.h"
#include "support/BooksAgree.h"
#include "support/CashRows.h"
#include "support/ui/CompanyFormFixture.h"

#include <gtest/gtest.h>

namespace tarvik::test {

// The open year with a customer (100, user code "100"), a supplier (200, "200") and a sales account
// (50, "5001"), and a user whose role may do everything.
class CashbankTest : public CompanyFormTest {
protected:
    static constexpr qint64 Customer = 100;
    static constexpr qint64 Supplier = 200;
    static constexpr qint64 Sales = 50;

    void SetUp() override {
        CompanyFormTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so it is asked for here before
        // anything touches a database that may not be open.
        if (IsSkipped())
            return;
        addAccount(Sales, 13, QStringLiteral("5001"), QStringLiteral("Sales"));
        addParty(Customer, QStringLiteral("100"), QStringLiteral("Alba Tours"), 0, 2);
        addParty(Supplier, QStringLiteral("200"), QStringLiteral("Sky Lines"), 1, 3);
        system().exec(QStringLiteral("INSERT INTO USERS (UID, UNAME, UPWD) VALUES (5, 'clerk', "
                                     "'-')"));
        system().exec(QStringLiteral("INSERT INTO PERMISSIONSS (UID, RID) VALUES (5, 1)"));
        core::rt().viUID = 5;
        // The program date equals the date receipt() puts on its vouchers, so they are entered on
        // the working day.
        core::rt().vdProgramDate = QDate(2026, 6, 1);
    }

    static accounts::cashbank::CashRow row(qint64 naccode, qint64 own, const char *kind,
                                           const char *amount, const char *narr) {
        return cashRow(naccode, own, kind, amount, narr);
    }
    static accounts::cashbank::CashRow party(qint64 code, qint64 control, const char *amount,
                                             const char *narr = "") {
        return partyCashRow(code, control, amount, narr);
    }
    static accounts::cashbank::CashRow account(qint64 code, const char *amount,
                                               const char *narr = "") {
        return accountCashRow(code, amount, narr);
    }
    // A journal grid row posting to `naccode`, its own code `own` and kind as the lists fill them.
    static accounts::cashbank::JournalRow journalLine(qint64 naccode, qint64 own, const char *kind,
                                                      const char *debit, const char *credit,
                                                      const char *code = "x") {
        // The default code "x" is no seeded user code; naccode, own and kind identify the account.
        // For a customer line naccode is the control account (2) and own the party (100), while
        // for a plain account both are the same.
        accounts::cashbank::JournalRow r;
        r.code = QString::fromLatin1(code);
        r.debit = QString::fromLatin1(debit);
        r.credit = QString::fromLatin1(credit);
        r.naccode = QString::number(naccode);
        r.own = QString::number(own);
        r.kind = QString::fromLatin1(kind);
        return r;
    }
    accounts::cashbank::CashVoucherEntry receipt(std::vector<accounts::cashbank::CashRow> rows,
                                                 const QString &mode = QStringLiteral("Customer")) {
        accounts::cashbank::CashVoucherEntry e;
        e.vrtype = accounts::cashbank::CashReceipt;
        e.number = QStringLiteral("1");
        e.date = QDate(2026, 6, 1);
        e.ref = QStringLiteral("R-1");
        e.caption = QStringLiteral("Cash Receipt");
        e.accountKind = mode;
        e.rows = std::move(rows);
        return e;
    }
    void setCounter(const char *column, qint64 value) {
        // A column name cannot be bound as a parameter, so it is put into the SQL text; the value
        // and the year are bound. Pass only column names written in the test.
        company().exec(QStringLiteral("UPDATE QEL0001 SET %1 = ? WHERE YEARID = ?")
                           .arg(QString::fromLatin1(column)),
                       {value, year.yearId});
    }
    qint64 counter(const char *column) {
        return platform::toInteger(
            company().scalar(QStringLiteral("SELECT %1 FROM QEL0001 WHERE YEARID = ?")
                                 .arg(QString::fromLatin1(column)),
                             {year.yearId}));
    }
    // An open item with the voucher that posted it: the party against sales (50), a debit to
    // the party for an amount above zero; TACR for a customer, TACP for a supplier. `extra` is
    // the customer item's folder (ASSIGN) or the supplier item's invoice number (SUPINVNO).
    void postItem(qint64 party, qint64 vrno, int vrtype, const char *amount, const QDate &date,
                  qint64 against, const QString &ref = {}, const QString &extra = {}) {
        const platform::Money a = m(amount);
        const platform::Money zero;
        // Lines and item are collected first and post() comes last. The sign picks the sides: -100
        // credits the party and debits sales by 100, while 60 debits the party and credits sales
        // by 60.
        core::PostingSession s(company(), year,
                               {.vrdate = date, .vrno = vrno, .vrtype = vrtype, .vrref = ref});
        s.addLine(
            {.prtycode = party, .debit = a > zero ? a : zero, .credit = a < zero ? -a : zero});
        s.addLine({.naccode = Sales, .debit = a < zero ? -a : zero, .credit = a > zero ? a : zero});
        // The two item types share these field names but are separate types, so a generic lambda
        // fills either one and returns the copy.
        auto fill = [&](auto item) {
            item.vrdate = date;
            // Number 1 is the party line, which was added first.
            item.slno = 1;
            item.vrno = vrno;
            item.vrtype = vrtype;
            item.prtycode = party;
            // The balance starts equal to the amount, so the item is wholly open.
            item.amount = item.balance = a;
            item.against = against;
            item.vrref = ref;
            return item;
        };
        // The choice of table is read from the database, so the party must have been added before
        // an item is posted for it.
        if (accounts::cashbank::isCustomerParty(company(), party)) {
            core::ReceivableItem item = fill(core::ReceivableItem{});
            item.assign = extra;
            s.addReceivableItem(item);
        } else {
            core::PayableItem item = fill(core::PayableItem{});
            item.supinvno = extra;
            s.addPayableItem(item);
        }
        s.post();
    }

    // The running row of an account or party equals its totals from the lines and items.
    void expectRunningRow(const QString &kind, qint64 code) {
        const bool nominal = kind == core::NominalLedger;
        // The running row is the one dated at the year's end. Its table and key column follow the
        // ledger kind.
        const auto r = company().row(
            QStringLiteral("SELECT DRAMT, CRAMT FROM %1 WHERE %2 = ? AND BDATE = ?")
                .arg(nominal ? QStringLiteral("QEL0014") : QStringLiteral("QEL0022"),
                     nominal ? QStringLiteral("NACCODE") : QStringLiteral("PRTYCODE")),
            {code, year.end});
        // A missing row ends only this helper, before it is dereferenced; the calling test runs
        // on.
        ASSERT_TRUE(r) << kind.toStdString() << " " << code;
        EXPECT_EQ(r->money("DRAMT"), core::TotalDebit(company(), year, code, kind)) << code;
        EXPECT_EQ(r->money("CRAMT"), core::TotalCredit(company(), year, code, kind)) << code;
    }
};

} // namespace tarvik::test
