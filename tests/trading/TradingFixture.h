#pragma once

#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "support/RunTimeFixture.h"
#include "trading/sales/SalesDocumentStore.h"

#include <QDate>
#include <QString>

namespace tarvik::test {

// An item row of a sales document: product P<product> ("Item <product>") in category BOOKS.
struct SalesItemText {
    int row;
    qint64 product;
    const char *unit, *qty, *rate, *amount, *vatPercent;
    qint64 taxNo, salesAccount;
};
inline trading::sales::SalesItemRow salesItem(const SalesItemText &t) {
    trading::sales::SalesItemRow i;
    i.row = t.row;
    i.code = QStringLiteral("P%1").arg(t.product);
    i.name = QStringLiteral("Item %1").arg(t.product);
    i.unit = QString::fromLatin1(t.unit);
    i.qty = platform::Quantity::parse(QString::fromLatin1(t.qty));
    i.rate = platform::Money::parse(QString::fromLatin1(t.rate));
    i.amount = platform::Money::parse(QString::fromLatin1(t.amount));
    i.vatPercent = platform::Money::parse(QString::fromLatin1(t.vatPercent));
    i.vatCode = t.taxNo;
    i.taxNo = t.taxNo;
    i.salesAccount = t.salesAccount;
    i.product = t.product;
    i.category = QStringLiteral("BOOKS");
    return i;
}

// A company year for the trading saves: the run-time state on the year's dates, cash on account 1
// in group 19.
class TradingTest : public RunTimeTest {
protected:
    void SetUp() override {
        RunTimeTest::SetUp();
        if (IsSkipped())
            return;
        core::rt().vdSDATE = year.start;
        core::rt().vdEDATE = year.end;
        addAccount(1, 19, "CASH", "Cash", "C");
    }
    // Debtors on account 2 (group 21) as the control account.
    void addDebtors() {
        addAccount(2, 21, "DEBT", "Debtors");
        company().exec("UPDATE QEL0011 SET CTRLACC = 'T' WHERE NACCODE = 2");
    }
    // Customers 12 and 15 on account 2.
    void addCustomers() {
        addParty(12, "C12", "Alpha Travel", 0, 2);
        addParty(15, "C15", "Beta Tours", 0, 2);
    }

    // The header of document 120 of 15/May, on credit to customer 12, reference REF1.
    template <typename Record> static Record creditHeader(int vrType) {
        Record r;
        r.vrType = vrType;
        r.number = QStringLiteral("120");
        r.date = QDate(2026, 5, 15);
        r.mode = 1;
        r.customer = 12;
        r.customerName = QStringLiteral("Alpha Travel");
        r.reference = QStringLiteral("REF1");
        return r;
    }
    // A record as its window gathers it while the saved document is open.
    template <typename Record>
    static Record loaded(Record r, qint64 tranId, const char *number, qint64 party) {
        r.editing = true;
        r.tranId = tranId;
        r.loadedNo = QString::fromLatin1(number);
        r.loadedParty = party;
        return r;
    }

    // "debit/credit" of a running row (BDATE = year end); "none" without one.
    QString running(const char *table, const char *key, qint64 code) {
        const auto r = company().row(QStringLiteral("SELECT DRAMT, CRAMT FROM %1 WHERE %2 = ? AND "
                                                    "BDATE = ?")
                                         .arg(QString::fromLatin1(table), QString::fromLatin1(key)),
                                     {code, platform::dates::toVariant(year.end)});
        if (!r)
            return QStringLiteral("none");
        return r->money(QStringLiteral("DRAMT")).toPlainText() + u'/' +
               r->money(QStringLiteral("CRAMT")).toPlainText();
    }
    QString account(qint64 code) { return running("QEL0014", "NACCODE", code); }
    QString party(qint64 code) { return running("QEL0022", "PRTYCODE", code); }
};

} // namespace tarvik::test
