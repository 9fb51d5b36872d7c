#pragma once

#include "FinalAccountFormsFixture.h"

namespace tarvik::test {

// The year 2026 with VAT code 1 at 17.5 %, code 2 zero-rated, and the net-VAT account 50 named in
// the settings row; documents are written straight into the year's tables. The report windows
// and templates of FinalAccountFormsTest come with it.
class VatTest : public FinalAccountFormsTest {
protected:
    void SetUp() override {
        FinalAccountFormsTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(50, 502, "NVAT", "Net VAT");
        addAccount(60, 501, "PCB", "Petty cash box");
        company().exec(
            "INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE) VALUES (1, 'Standard', 17.5)");
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE) VALUES (2, 'Zero', 0)");
        setNetVatAccount(50, "Net VAT");
    }
    void setNetVatAccount(const QVariant &code, const QVariant &name) {
        company().exec("UPDATE File SET NetvatNACCODE = ?, NetvatNANAME = ?", {code, name});
    }
    // A document header of a sales, purchase or manual family ("QEL0008SA_", "QMANPUH_"...).
    void header(const char *base, qint64 tranId, const QString &bno, const QDate &date, int vrtype,
                const char *mode = "1", const char *party = "Pat's Tours") {
        company().exec(QStringLiteral("INSERT INTO %1 (TRANID, BNO, BDATE, MODE, PRTYNAME, NETAMT, "
                                      "VRTYPE) VALUES (?, ?, ?, ?, ?, 0, ?)")
                           .arg(year.table(QString::fromLatin1(base))),
                       {tranId, bno, date, mode, party, vrtype});
    }
    // A line; the manual sales families keep the net amount in RATE.
    void line(const char *base, qint64 tranId, int vrtype, qint64 taxNo, const char *rate,
              const char *amount) {
        const QString table = year.table(QString::fromLatin1(base));
        const bool manualSales = table.startsWith("QMANSAD_") || table.startsWith("QMANSRD_");
        company().exec(
            QStringLiteral("INSERT INTO %1 (TRANID, VRTYPE, TAXNO, TAXPER, %2) "
                           "VALUES (?, ?, ?, ?, ?)")
                .arg(table, manualSales ? QStringLiteral("RATE") : QStringLiteral("AMT")),
            {tranId, vrtype, taxNo, m(rate).toVariant(), m(amount).toVariant()});
    }
    // A sale of one line at 17.5 %.
    void sale(qint64 tranId, const QDate &date, const char *amount, int bno = 0) {
        header("QEL0008SA_", tranId, QString::number(bno ? bno : tranId), date, 10);
        line("QEL0009SA_", tranId, 10, 1, "17.5", amount);
    }
    void purchase(qint64 tranId, const QDate &date, const char *amount) {
        header("QEL0008PU_", tranId, QString::number(tranId), date, 12);
        line("QEL0009PU_", tranId, 12, 1, "17.5", amount);
    }
    void pettyCash(qint64 docNo, const QDate &date, const char *net, const char *box = "BOX1") {
        company().exec(
            QStringLiteral("INSERT INTO %1 (DocNo, PID, PDate, Closing) VALUES (?, ?, ?, 0)")
                .arg(year.table("QPCAS200_")),
            {docNo, box, date});
        company().exec(QStringLiteral("INSERT INTO %1 (DocNo, SLNO, Net, TAXNO, TaxRate) "
                                      "VALUES (?, 1, ?, 1, 17.5)")
                           .arg(year.table("QPCAS201_")),
                       {docNo, m(net).toVariant()});
    }
    void pettyBox(const char *pid, qint64 account) {
        company().exec("INSERT INTO QPCAS100 (PID, Pettycash, NACCODE) VALUES (?, ?, ?)",
                       {pid, pid, account});
    }

    const QDate from{2026, 4, 1};
    const QDate to{2027, 3, 31};
};

} // namespace tarvik::test
