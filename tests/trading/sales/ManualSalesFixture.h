/*
 * Gives the manual sales tests a known set of books and short ways to build documents and read
 * back what they posted. SetUp seeds accounts, customers, VAT codes and number series on top of
 * the general trading fixture. Tests then take the ready credit invoice, alter it where needed,
 * save it as the fixed saver, and compare open items, balances and row counts as text.
 */
#pragma once

#include "core/posting/NumberSeries.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "support/BooksAgree.h"
#include "trading/TradingFixture.h"
#include "trading/sales/ManualSalesStore.h"
#include "trading/sales/ManualSalesWindow.h"

#include <gtest/gtest.h>

namespace tarvik::test {

// Cash 1 and debtors 2, income 61 and 62, output VAT 25; VAT code 1 at 5 % and code 2 at 17.5 %,
// both on account 25; customers 12 and 15 on account 2; TRANID next 501, MANSALESVRNO 120,
// MANSALESREVRNO 7.
class ManualSalesTest : public TradingTest {
protected:
    void SetUp() override {
        TradingTest::SetUp();
        if (IsSkipped())
            return;
        // The same user number as in the saver below.
        core::rt().viUID = 3;
        addDebtors();
        addAccount(61, 13, "A61", "Fees");
        addAccount(62, 13, "A62", "Commission");
        addAccount(25, 15, "V25", "Output VAT");
        addCustomers();
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE, TAXACNAME) "
                       "VALUES (1, 'Reduced', 5, 25, 'Output VAT'), (2, 'Standard', 17.5, 25, "
                       "'Output VAT')");
        core::SetNextNumbers(company(), year,
                             {{"TRANID", 501}, {"MANSALESVRNO", 120}, {"MANSALESREVRNO", 7}});
    }
    // Texts are derived from the row and account, so line(1, 61, "100") is code A61 with reference
    // L1. The amount's text and its parsed value come from one literal and cannot differ. VAT code
    // 2, at 17.5 %, applies unless another is given.
    static trading::sales::ManualSalesLine line(int row, qint64 account, const char *amount,
                                                qint64 taxNo = 2) {
        trading::sales::ManualSalesLine l;
        l.row = row;
        l.account = account;
        l.code = QStringLiteral("A%1").arg(account);
        l.name = QStringLiteral("Account %1").arg(account);
        l.reference = QStringLiteral("L%1").arg(row);
        l.narration = QStringLiteral("N%1").arg(row);
        l.amountText = QString::fromLatin1(amount);
        l.amount = m(amount);
        l.taxNo = taxNo;
        return l;
    }
    // The credit invoice of 15/May: 100.00 on 61 and 50.00 on 62, both at 17.5 %.
    trading::sales::ManualSalesRecord creditInvoice() const {
        auto r = creditHeader<trading::sales::ManualSalesRecord>(trading::sales::ManualInvoiceType);
        r.project = QStringLiteral("Summer");
        // The third line holds only its row number, like an untouched grid row; a save must pass
        // over it.
        r.lines = {line(1, 61, "100"), line(2, 62, "50"),
                   trading::sales::ManualSalesLine{.row = 3}};
        return r;
    }
    const trading::sales::ManualSalesSaver saver{3, QDate(2026, 5, 20)};

    // "type amount balance" of each open item, in type order.
    QStringList items() {
        // The number follows the type, as in "54/120 176.25 176.25".
        QStringList out;
        for (const auto &r : company().rows("SELECT VRTYPE, VRNO, AMOUNT, BALANCE FROM TACR "
                                            "ORDER BY VRTYPE, VRNO"))
            out << QStringLiteral("%1/%2 %3 %4")
                       .arg(r.integer(QStringLiteral("VRTYPE")))
                       .arg(r.integer(QStringLiteral("VRNO")))
                       .arg(r.money(QStringLiteral("AMOUNT")).toString(2),
                            r.money(QStringLiteral("BALANCE")).toString(2));
        return out;
    }
    // The default is the number the first invoice draws in a test. Only type 54 is looked up, so a
    // return or receipt that carries the same number is not read by mistake.
    QString invoiceBalance(qint64 number = 120) {
        return platform::Money::fromVariant(
                   company().scalar("SELECT BALANCE FROM TACR WHERE VRTYPE = 54 AND VRNO = ?",
                                    {number}))
            .toString(2);
    }
    // Takes the table's base name with its trailing underscore, such as QMANSAH_, which year.table
    // completes for the year.
    qint64 rowsOf(const char *base) { return count(year.table(QString::fromLatin1(base))); }
};

} // namespace tarvik::test
