#include "CashbankFixture.h"

#include "accounts/cashbank/BankTransaction.h"
#include "accounts/cashbank/PettyCashVoucher.h"
#include "support/TwoClerks.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;

namespace {

// A change or deletion of a voucher leaves the books exactly as a fresh save of the new version
// (or no save at all) would: the take-back removes what the stored version posted, no more.
class VoucherTakeBackTest : public test::CashbankTest {
protected:
    // The books as a voucher's number does not change them: every running row, and the open
    // items of each party.
    QStringList books() {
        QStringList out;
        for (const platform::Row &r : company().rows(
                 "SELECT 'A' AS K, NACCODE AS CODE, DRAMT, CRAMT FROM QEL0014 WHERE BDATE = ? "
                 "UNION ALL SELECT 'P', PRTYCODE, DRAMT, CRAMT FROM QEL0022 WHERE BDATE = ? "
                 "UNION ALL SELECT 'R', PRTYCODE, SUM(AMOUNT), SUM(BALANCE) FROM TACR GROUP BY "
                 "PRTYCODE UNION ALL SELECT 'S', PRTYCODE, SUM(AMOUNT), SUM(BALANCE) FROM TACP "
                 "GROUP BY PRTYCODE",
                 {year.end, year.end})) {
            const platform::Money dr = r.money(QStringLiteral("DRAMT"));
            const platform::Money cr = r.money(QStringLiteral("CRAMT"));
            if (!dr.isZero() || !cr.isZero())
                out << QStringLiteral("%1 %2 %3/%4")
                           .arg(r.text(QStringLiteral("K")), r.text(QStringLiteral("CODE")),
                                dr.toString(2), cr.toString(2));
        }
        out.sort();
        return out;
    }

    // One kind of voucher: its save (new), its change under a number and its deletion, each
    // version given by its amount.
    struct Kind {
        const char *name;
        std::function<qint64(const platform::Db &, const char *amount)> save;
        std::function<void(const platform::Db &, qint64 vrno, const char *amount)> change;
        int vrtype;
        // Its own deletion; none: the cash book's Delete Transaction.
        std::function<void(const platform::Db &, qint64 vrno)> remove = {};
    };

    static constexpr qint64 BoxCash = 70;
    static constexpr qint64 Stationery = 61;

    // A petty cash box on its own account, funded from the sales account.
    void addPettyCashBox() {
        addAccount(BoxCash, 19, QStringLiteral("7000"), QStringLiteral("Petty Cash"));
        addAccount(Stationery, 13, QStringLiteral("6101"), QStringLiteral("Stationery"));
        core::PostingSession s(company(), year,
                               {.vrdate = QDate(2026, 5, 1), .vrno = 1, .vrtype = 4});
        s.addLine({.naccode = BoxCash, .debit = m("500"), .crncycode = 1});
        s.addLine({.naccode = Sales, .credit = m("500"), .crncycode = 1});
        s.post();
        company().exec("INSERT INTO QPCAS100 (PID, Pettycash, Type, NACCODE, PLimit, UserID, "
                       "Blocked, Balance) VALUES ('PC1', 'Box PC1', 60, ?, '0', '', 0, '500')",
                       {BoxCash});
    }

    PettyCashVoucher pettyCashVersion(const char *amount) {
        PettyCashVoucher v;
        v.pid = QStringLiteral("PC1");
        v.boxAccount = BoxCash;
        v.date = QDate(2026, 6, 1);
        v.opening = m("500");
        v.lines = {{QString::number(Stationery), QStringLiteral("acc"), QStringLiteral("pens"),
                    QString::fromLatin1(amount), QStringLiteral("1"), QString(), QString(),
                    QStringLiteral("0"), QString::number(Stationery)}};
        return v;
    }

    CashVoucherEntry cashVersion(int vrtype, const char *amount) {
        // A version names the other party too, so a change moves a party's items elsewhere.
        const bool big = QByteArray(amount).toDouble() > 50;
        CashVoucherEntry e = vrtype == CashReceipt
                                 ? receipt({party(big ? Customer : Supplier, big ? 2 : 3, amount)},
                                           QStringLiteral("Nominal"))
                                 : receipt({party(big ? Supplier : Customer, big ? 3 : 2, amount)},
                                           QStringLiteral("Nominal"));
        e.vrtype = vrtype;
        return e;
    }

    JournalEntry journalVersion(const char *amount) {
        JournalEntry e;
        e.number = QStringLiteral("1");
        e.date = QDate(2026, 6, 1);
        e.ref = QStringLiteral("J-1");
        e.rows = {journalLine(2, Customer, "0002", amount, "0.00"),
                  journalLine(Sales, Sales, "0011", "0.00", amount)};
        return e;
    }

    std::vector<Kind> kinds() {
        return {
            {"cash receipt",
             [this](const platform::Db &db, const char *a) {
                 return SaveReceiptTransaction(db, year, cashVersion(CashReceipt, a));
             },
             [this](const platform::Db &db, qint64 no, const char *a) {
                 CashVoucherEntry e = cashVersion(CashReceipt, a);
                 e.number = QString::number(no);
                 e.recalled = true;
                 UpdateTransaction(db, year, e);
             },
             CashReceipt},
            {"cash payment",
             [this](const platform::Db &db, const char *a) {
                 return SavePaymentTransaction(db, year, cashVersion(CashPayment, a));
             },
             [this](const platform::Db &db, qint64 no, const char *a) {
                 CashVoucherEntry e = cashVersion(CashPayment, a);
                 e.number = QString::number(no);
                 e.recalled = true;
                 UpdateTransaction(db, year, e);
             },
             CashPayment},
            {"journal",
             [this](const platform::Db &db, const char *a) {
                 return SaveJournalTransaction(db, year, journalVersion(a));
             },
             [this](const platform::Db &db, qint64 no, const char *a) {
                 JournalEntry e = journalVersion(a);
                 e.number = QString::number(no);
                 UpdateJournalTransaction(db, year, e);
             },
             Journal},
            {"petty cash",
             [this](const platform::Db &db, const char *a) {
                 return fnSavePettyash(db, year, pettyCashVersion(a), 5, QDate(2026, 6, 2));
             },
             [this](const platform::Db &db, qint64 no, const char *a) {
                 PettyCashVoucher v = pettyCashVersion(a);
                 v.recalled = true;
                 v.docNo = QString::number(no);
                 fnSavePettyash(db, year, v, 5, QDate(2026, 6, 2));
             },
             PettyCashVoucherType,
             [this](const platform::Db &db, qint64 no) {
                 EXPECT_TRUE(deletePettyCashVoucher(db, year, no));
             }},
        };
    }
};

TEST_F(VoucherTakeBackTest, ChangesAndDeletionsLeaveTheBooksOfAFreshSave) {
    TARVIK_REQUIRE_DATABASE();
    addPettyCashBox();
    for (const Kind &k : kinds()) {
        SCOPED_TRACE(k.name);
        const auto remove = [&](qint64 no) {
            if (k.remove)
                k.remove(company(), no);
            else
                DeleteTranVoucher(company(), year, k.vrtype, no);
        };
        const QStringList before = books();
        // What a fresh save of each version leaves.
        std::map<std::string, QStringList> fresh;
        for (const char *amount : {"100", "40", "75"}) {
            const qint64 no = k.save(company(), amount);
            fresh[amount] = books();
            remove(no);
            EXPECT_EQ(books(), before) << amount;
        }

        const qint64 no = k.save(company(), "100");
        k.change(company(), no, "40");
        EXPECT_EQ(books(), fresh["40"]);
        test::expectBooksAgree(company(), year);
        k.change(company(), no, "100");
        EXPECT_EQ(books(), fresh["100"]);

        // Two clerks changing it at once: both stand, one after the other.
        const auto outcome = test::twoClerks(db(), [&](const platform::Db &on, int clerk) {
            k.change(on, no, clerk == 0 ? "40" : "75");
        });
        EXPECT_EQ(outcome.saved(), 2) << outcome.refusal().toStdString();
        const QStringList after = books();
        EXPECT_TRUE(after == fresh["40"] || after == fresh["75"])
            << after.join(u"; ").toStdString();
        test::expectBooksAgree(company(), year);

        remove(no);
        EXPECT_EQ(books(), before);
        test::expectBooksAgree(company(), year);
    }
}

} // namespace
