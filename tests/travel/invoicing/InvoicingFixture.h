#pragma once

#include "accounts/cashbank/ClassCredit.h"
#include "core/posting/PostingSession.h"
#include "platform/Dates.h"
#include "support/AdministratorRight.h"
#include "support/BooksAgree.h"
#include "support/CardDialogStandIn.h"
#include "support/ui/CompanyFormFixture.h"
#include "travel/invoicing/InvoicePayment.h"
#include "travel/invoicing/TravelInvoiceSave.h"

#include <gtest/gtest.h>
#include <map>

namespace tarvik::test {

// Receipts of folder F1 still unallocated, dated 1, 2, ... May: each a cash voucher with the
// customer's credit item standing open on the folder.
inline void addFolderReceipts(const platform::Db &db, const core::YearContext &year,
                              std::initializer_list<const char *> amounts, qint64 customer,
                              qint64 cash) {
    qint64 no = 1;
    for (const char *a : amounts) {
        const platform::Money amount = platform::Money::parse(QString::fromLatin1(a));
        const QDate date(2026, 5, int(no));
        core::PostingSession s(
            db, year, {.vrdate = date, .vrno = no, .vrtype = 1, .vrref = QStringLiteral("F1")});
        s.addLine({.naccode = cash, .debit = amount});
        s.addLine({.prtycode = customer, .credit = amount});
        s.addReceivableItem({.vrdate = date,
                             .vrno = no,
                             .vrtype = 1,
                             .prtycode = customer,
                             .amount = -amount,
                             .balance = -amount,
                             .vrref = QStringLiteral("F1"),
                             .assign = QStringLiteral("F1")});
        s.post();
        ++no;
    }
}

// A travel or package invoice save's context: the company and year, the user, working on 15 May.
inline travel::invoicing::TravelInvoiceContext invoiceContext(const platform::Db &company,
                                                              const platform::Db &system,
                                                              const core::YearContext &year,
                                                              qint64 userId) {
    travel::invoicing::TravelInvoiceContext c;
    c.company = company;
    c.system = system;
    c.year = year;
    c.userId = userId;
    c.workingDate = QDate(2026, 5, 15);
    return c;
}

// The open year with a customer (100) and its folder "F1", the agency's bank (110, cheques
// received on 120) and a bank without a cheques-received account (115), the invoicing accounts
// of the settings row and two products: air (1) and hotel (2), each with a purchase and a
// commission account.
class InvoicingTest : public CompanyFormTest {
protected:
    static constexpr qint64 Customer = 100;
    static constexpr qint64 Bank = 110;
    static constexpr qint64 ChequesReceived = 120;
    static constexpr qint64 PlainBank = 115;
    static constexpr qint64 Grni = 300;
    static constexpr qint64 AirPurchases = 401;
    static constexpr qint64 HotelPurchases = 402;
    static constexpr qint64 BspExpense = 410;
    static constexpr qint64 AirCommission = 601;
    static constexpr qint64 HotelCommission = 602;
    static constexpr qint64 BspIncome = 610;
    static constexpr qint64 AgentCommission = 700;
    static constexpr qint64 InputVat = 710;
    static constexpr qint64 Sales = 800;

    void SetUp() override {
        CompanyFormTest::SetUp();
        if (IsSkipped())
            return;
        addParty(Customer, QStringLiteral("100"), QStringLiteral("Alba Tours"), 0, 2);
        addAccount(Bank, 17, QStringLiteral("1100"), QStringLiteral("City Bank"),
                   QStringLiteral("B"));
        addAccount(PlainBank, 17, QStringLiteral("1150"), QStringLiteral("Quay Bank"),
                   QStringLiteral("B"));
        addAccount(ChequesReceived, 17, QStringLiteral("1200"), QStringLiteral("Cheques In"));
        company().exec(QStringLiteral("INSERT INTO QEL0020 (NACCODE, BNKRECONSILACCODE) VALUES "
                                      "(?, ?), (?, 0)"),
                       {Bank, ChequesReceived, PlainBank});
        for (const auto &[code, group, name] :
             {std::tuple{Grni, 16, "GRNI"}, std::tuple{AirPurchases, 11, "Air Purchases"},
              std::tuple{HotelPurchases, 11, "Hotel Purchases"},
              std::tuple{BspExpense, 11, "BSP Expense"},
              std::tuple{AirCommission, 13, "Air Commission"},
              std::tuple{HotelCommission, 13, "Hotel Commission"},
              std::tuple{BspIncome, 13, "BSP Income"},
              std::tuple{AgentCommission, 12, "Agent Commission"},
              std::tuple{InputVat, 18, "Input VAT"}, std::tuple{Sales, 13, "Travel Sales"}})
            addAccount(code, group, QString::number(code), QString::fromLatin1(name));
        company().exec(QStringLiteral("UPDATE File SET OurBankNACCODE = ?, GrniNACCODE = ?, "
                                      "NACCODE = ?, BSPINACCODE = ?, AGTCOMNACODE = ?"),
                       {Bank, Grni, BspExpense, BspIncome, AgentCommission});
        company().exec(QStringLiteral("INSERT INTO QEL0004 (PMCODE, PMNAME, PMPURAC, PMCOMMAC) "
                                      "VALUES (1, 'Air', ?, ?), (2, 'Hotel', ?, ?)"),
                       {AirPurchases, AirCommission, HotelPurchases, HotelCommission});
        company().exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, ALREADYPAID, PRTYCODE, "
                                      "Receipt) VALUES ('F1', 0, ?, 'Not Paid')"),
                       {Customer});
        core::rt().viUID = 5;
    }

    // The receipt of invoice 57 of folder F1, dated 15 May.
    travel::invoicing::InvoiceReceipt receipt(const char *amount) {
        travel::invoicing::InvoiceReceipt r;
        r.invoiceNo = QStringLiteral("57");
        r.folderNo = QStringLiteral("F1");
        r.prtycode = Customer;
        r.invoiceDate = QDate(2026, 5, 15);
        r.modeAmount = QString::fromLatin1(amount);
        r.brid = QStringLiteral(" BR1 ");
        r.pcid = QStringLiteral("PC2");
        r.baid = QStringLiteral(" BA3");
        r.userId = 5;
        return r;
    }

    void setCounter(const char *column, qint64 value) {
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

    // One voucher's nominal lines as "SLNO account Dr Cr", in SLNO and account order.
    QStringList lines(int vrtype, qint64 vrno) {
        QStringList out;
        for (const platform::Row &r : company().rows(
                 QStringLiteral("SELECT SLNO, NACCODE, DRAMT, CRAMT FROM QEL0013_2026 WHERE "
                                "VRTYPE = ? AND VRNO = ? ORDER BY SLNO, NACCODE"),
                 {vrtype, vrno}))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.integer(QStringLiteral("SLNO")))
                       .arg(r.integer(QStringLiteral("NACCODE")))
                       .arg(r.money(QStringLiteral("DRAMT")).toString(2),
                            r.money(QStringLiteral("CRAMT")).toString(2));
        return out;
    }

    platform::Money paid() {
        return platform::Money::fromVariant(company().scalar(
            QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = 'F1'")));
    }
};

// What the travel and the package save tests share: user 5 an administrator, folder F1 saved,
// the output VAT and card-charge control accounts and every number series the saves draw at 100.
class InvoiceSaveTest : public InvoicingTest {
protected:
    static constexpr qint64 OutputVat = 720;
    static constexpr qint64 CardCharges = 730;

    void SetUp() override {
        InvoicingTest::SetUp();
        if (IsSkipped())
            return;
        administrator(system(), 5);
        company().exec(QStringLiteral("UPDATE FolderMaster SET STATUS = 1 WHERE FOLDERNO = 'F1'"));
        addAccount(OutputVat, 18, QStringLiteral("720"), QStringLiteral("Output VAT"));
        addAccount(CardCharges, 13, QStringLiteral("730"), QStringLiteral("Card Charges"));
        company().exec(
            QStringLiteral("INSERT INTO ControlAccount (CTRLCODE, CTRLNACCODE) VALUES (11, ?)"),
            {CardCharges});
        for (const char *c : {"TRANID", "SALESVRNO", "SALESREVRNO", "GRNI", "PURCHASEORDERNO",
                              "NRECTNO", "NBNKRECTNO", "BDOCNO"})
            setCounter(c, 100);
    }

    // The save's context: this company and year, user 5, working on 15 May.
    travel::invoicing::TravelInvoiceContext saveContext() {
        return invoiceContext(company(), system(), year, 5);
    }

    // The same on a clerk's own connection, which reaches the system tables too.
    travel::invoicing::TravelInvoiceContext clerkContext(const platform::Db &clerk) {
        travel::invoicing::TravelInvoiceContext c = saveContext();
        c.company = clerk;
        c.system = clerk;
        return c;
    }

    qint64 count(const QString &table, const QString &where = QStringLiteral("1 = 1")) {
        return platform::toInteger(
            company().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)));
    }

    // A trigger named `name` that fails every row of `event` ("INSERT ON t", "UPDATE OF c ON t")
    // for which `when`, a condition on NEW, holds.
    void refuse(const QString &name, const QString &event,
                const QString &when = QStringLiteral("1 = 1")) {
        if (db().backend() == platform::Backend::Sqlite) {
            company().exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 WHEN %3 BEGIN SELECT "
                                          "RAISE(ABORT, 'refused'); END")
                               .arg(name, event, when));
            return;
        }
        company().exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE "
                                      "EXCEPTION 'refused'; END $$ LANGUAGE plpgsql")
                           .arg(name));
        company().exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 FOR EACH ROW WHEN (%3) "
                                      "EXECUTE FUNCTION %1()")
                           .arg(name, event, when));
    }
};

} // namespace tarvik::test
