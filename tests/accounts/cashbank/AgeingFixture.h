#pragma once

#include "CashbankFixture.h"

#include "accounts/cashbank/AgeingVoucher.h"

namespace tarvik::test {

// The cash-bank company with two open invoices of the customer in its folder "F1" (501 for 200
// and 502 for 150, documents 9001 and 9002), and one of the supplier's bills (701 for 80), each
// posted with its voucher.
class AgeingTest : public CashbankTest {
protected:
    void SetUp() override {
        CashbankTest::SetUp();
        if (IsSkipped())
            return;
        company().exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, ALREADYPAID, PRTYCODE, "
                                      "Receipt) VALUES ('F1', 0, ?, 'Not Paid'), ('F2', 0, ?, "
                                      "'Not Paid')"),
                       {Customer, Supplier});
        invoice(501, 9001, "200", "F1");
        invoice(502, 9002, "150", "F1");
        postItem(Supplier, 701, 12, "-80", QDate(2026, 5, 3), 701, "B-1", "S-77");
    }

    void invoice(qint64 no, qint64 tranId, const char *amount, const char *folder) {
        const QVariant a = QString::fromLatin1(amount);
        const QVariant f = QString::fromLatin1(folder);
        postItem(Customer, no, 10, amount, QDate(2026, 5, 1).addDays(no - 500), no, f.toString(),
                 f.toString());
        company().exec(QStringLiteral("INSERT INTO BillDetails (TRANID, VRTYPE, BNO, PRTYCODE, "
                                      "NETAMT, SRECURING, YEARID) VALUES (?, 10, ?, ?, ?, ?, "
                                      "'2026')"),
                       {tranId, QString::number(no), Customer, a, a});
        company().exec(QStringLiteral("INSERT INTO Invoice (FOLDERNO, NETAMOUNT, BALANCE, "
                                      "INVOICENO, YEARID) VALUES (?, ?, ?, ?, '2026')"),
                       {f, a, a, QString::number(no)});
    }

    // Rows of a table the test itself wrote: the fixture's invoices and bill (types 10, 12) left
    // out.
    qint64 ownRows(const QString &table) {
        return count(table, QStringLiteral("VRTYPE NOT IN (10, 12)"));
    }

    // A customer's cash receipt of `amount` with the customer's open items as the grid shows
    // them, allocated as given (by row).
    accounts::cashbank::AgeingVoucher cashReceipt(const char *amount,
                                                  std::vector<const char *> allocations = {}) {
        using namespace accounts::cashbank;
        AgeingVoucher v;
        v.vrtype = CashReceipt;
        v.method = PayMethod::Cash;
        v.kind = PartyKind::Customer;
        v.number = QStringLiteral("1");
        v.date = QDate(2026, 6, 1);
        v.ref = QStringLiteral("F1");
        v.name = QStringLiteral("Alba Tours");
        v.prtycode = QString::number(Customer);
        v.amount = QString::fromLatin1(amount);
        v.rows = openItems(company(), AgeingSide::Receipt, PartyKind::Customer, Customer);
        for (size_t i = 0; i < allocations.size() && i < v.rows.size(); ++i)
            v.rows[i].alloc = QString::fromLatin1(allocations[i]);
        v.billsTotal = allocatedTotal(v.rows).toString(2);
        return v;
    }

    platform::Money balanceOf(const char *table, qint64 vrno, int vrtype) {
        return platform::Money::fromVariant(
            company().scalar(QStringLiteral("SELECT BALANCE FROM %1 WHERE VRNO = ? AND VRTYPE = ?")
                                 .arg(QString::fromLatin1(table)),
                             {vrno, vrtype}));
    }
    // The rows of the statements as one comparable text: texts as they are, the rest as amounts.
    std::string dump(const std::vector<const char *> &statements) {
        QStringList out;
        for (const char *sql : statements)
            for (const platform::Row &r : company().rows(QString::fromLatin1(sql))) {
                QStringList cells;
                for (int i = 0; i < r.size(); ++i)
                    cells << (r.at(i).typeId() == QMetaType::QString
                                  ? r.at(i).toString()
                                  : platform::Money::fromVariant(r.at(i)).toString(2));
                out << cells.join(u',');
            }
        return out.join(u'\n').toStdString();
    }
    platform::Money moneyOf(const QString &sql, const QVariantList &params = {}) {
        return platform::Money::fromVariant(company().scalar(sql, params));
    }
};

} // namespace tarvik::test
