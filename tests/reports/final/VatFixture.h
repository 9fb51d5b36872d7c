#pragma once

#include "FinalAccountFormsFixture.h"
#include "core/posting/VatRegister.h"
#include "platform/Rounding.h"
#include "reports/final/VatReturn.h"

namespace tarvik::test {

// The year 2026 with VAT code 1 at 17.5 %, code 2 zero-rated, and the net-VAT account 50 named in
// the settings row; customer 12 and supplier 13. Documents are written straight into the year's
// tables with their VAT register rows, which the return reads. The report windows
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
        addParty(12, "PT", "Pat's Tours", 0, 2);
        addParty(13, "SP", "Sun Air", 1, 3);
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
    // One document's row of the VAT register, which every figure of the return reads.
    void registered(int vrtype, const QString &vrno, const QDate &date, const char *amount,
                    const char *tax, qint64 party = 0, qint64 account = 0, bool input = false) {
        company().exec(QStringLiteral("INSERT INTO %1 (TDATE, VRTYPE, VRNO, SLNO, PARTYCODE, "
                                      "NACCODE2, AMOUNT, TAX, VATSIDE) VALUES (?, ?, ?, 1, ?, ?, "
                                      "?, ?, ?)")
                           .arg(year.table("TAXTAB_")),
                       {date, vrtype, vrno, party, account, m(amount).toVariant(),
                        m(tax).toVariant(), input ? QVariant("I") : QVariant()});
        core::RebuildVatDayRows(company(), year);
    }
    static QString vatAt17(const char *amount) {
        return platform::percentOf(m(amount), m("17.5"), platform::Round::FourPlaces).toString(4);
    }
    // A sale of one line at 17.5 % to customer 12 (Pat's Tours), registered under its bill number.
    void sale(qint64 tranId, const QDate &date, const char *amount, int bno = 0) {
        const QString no = QString::number(bno ? bno : tranId);
        header("QEL0008SA_", tranId, no, date, 10);
        line("QEL0009SA_", tranId, 10, 1, "17.5", amount);
        registered(10, no, date, amount, vatAt17(amount).toLatin1().constData(), 12);
    }
    // A purchase of one line at 17.5 %, its voucher number (BSLNO) its TRANID.
    void purchase(qint64 tranId, const QDate &date, const char *amount) {
        header("QEL0008PU_", tranId, QString::number(tranId), date, 12);
        company().exec(QStringLiteral("UPDATE %1 SET BSLNO = TRANID WHERE TRANID = ?")
                           .arg(year.table("QEL0008PU_")),
                       {tranId});
        line("QEL0009PU_", tranId, 12, 1, "17.5", amount);
        registered(12, QString::number(tranId), date, amount,
                   vatAt17(amount).toLatin1().constData(), 13);
    }
    // A petty cash voucher of one line at 17.5 %, registered on its box's account.
    void pettyCash(qint64 docNo, const QDate &date, const char *net, const char *box = "BOX1") {
        company().exec(
            QStringLiteral("INSERT INTO %1 (DocNo, PID, PDate, Closing) VALUES (?, ?, ?, 0)")
                .arg(year.table("QPCAS200_")),
            {docNo, box, date});
        company().exec(QStringLiteral("INSERT INTO %1 (DocNo, SLNO, Net, TAXNO, TaxRate) "
                                      "VALUES (?, 1, ?, 1, 17.5)")
                           .arg(year.table("QPCAS201_")),
                       {docNo, m(net).toVariant()});
        const qint64 account = platform::toInteger(
            company().scalar("SELECT NACCODE FROM QPCAS100 WHERE PID = ?", {box}));
        registered(60, QString::number(docNo), date, net, vatAt17(net).toLatin1().constData(), 0,
                   account);
    }
    void pettyBox(const char *pid, qint64 account) {
        company().exec("INSERT INTO QPCAS100 (PID, Pettycash, NACCODE) VALUES (?, ?, ?)",
                       {pid, pid, account});
    }

    const QDate from{2026, 4, 1};
    const QDate to{2027, 3, 31};
};

} // namespace tarvik::test
