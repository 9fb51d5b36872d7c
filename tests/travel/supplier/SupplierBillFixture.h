/*
 * Seeds a company for supplier bill tests and turns a bill model into the record that is saved.
 * SetUp runs first and adds the years, accounts, suppliers, tax codes and products; a test then
 * adds its orders with addOrder, picks them into a model and passes that model to
 * supplierBillRecord. The model's totals must already be calculated at that point, because the
 * amounts are read from them. Orders refer to the seeded product and supplier codes and go into
 * the tables of their own year.
 */
#pragma once

#include "app/Subsystems.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dialect.h"
#include "platform/Messages.h"
#include "support/PostingFixture.h"
#include "travel/supplier/SupplierBillModel.h"
#include "travel/supplier/SupplierBillStore.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace tarvik::test {

// Supplier `supplier`'s bill SUP-1 of 28 May, entered on 1 June, as the window gathers it from
// the bill `b` picked by `entry` (a folder number).
inline travel::supplier::SupplierBillRecord
supplierBillRecord(const travel::supplier::SupplierBillModel &b, const QString &entry,
                   qint64 supplier, const QString &supplierName) {
    travel::supplier::SupplierBillRecord r;
    r.kind = b.kind;
    r.billNo = QStringLiteral("SUP-1");
    r.date = QDate(2026, 6, 1);
    r.billDate = QDate(2026, 5, 28);
    const travel::supplier::BillTotals &t = b.totals();
    // The invoice amount and net VAT are read back from display text; the typed net, typed tax and
    // grand total are taken over as numbers.
    r.invoiceAmount = core::leadingAmount(t.txtInvAmt);
    r.typedNet = t.amount;
    r.typedTax = t.vat;
    r.grandTotal = t.grand;
    r.accountTotal = t.grand;
    r.netVat = core::leadingAmount(t.lblNetVat);
    r.hasQuantity = !t.lblGtQty.isEmpty();
    r.supplier = supplier;
    r.supplierName = supplierName;
    r.reference = b.header.reference;
    r.searchBy = QStringLiteral("Folder");
    r.orderId = entry;
    travel::supplier::gatherRows(b, r);
    return r;
}

// A company with the years 2025 and 2026 (2026 open), the GRNI account, a supplier, two
// products with purchase accounts and a 17.5 per cent tax code; orders are seeded per test.
class SupplierBillTest : public PostingTest {
protected:
    static constexpr qint64 Supplier = 5001;
    static constexpr qint64 OtherSupplier = 5002;
    static constexpr qint64 Grni = 401, Purchases = 501, InputVat = 601;
    static constexpr qint64 Flight = 11, Hotel = 12;

    void SetUp() override {
        PostingTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this test the
        // seeding below would still run.
        if (IsSkipped())
            return;
        const platform::Db &co = company();
        rows::addYear(co, QStringLiteral("2025"), QDate(2025, 4, 1), QDate(2026, 3, 31));
        // An order can sit in the earlier year while its bill is entered in 2026, so 2025 needs
        // its own set of year tables as well as its row.
        platform::dialect::createYearTables(co, QStringLiteral("2025"));
        addAccount(Grni, 15, QStringLiteral("401"), QStringLiteral("Goods Received"));
        addAccount(Purchases, 10, QStringLiteral("501"), QStringLiteral("Travel Purchases"));
        addAccount(InputVat, 12, QStringLiteral("601"), QStringLiteral("Input VAT"));
        addParty(Supplier, QStringLiteral("S1"), QStringLiteral("Sun Hotels"), 1, 3);
        addParty(OtherSupplier, QStringLiteral("S2"), QStringLiteral("Moon Air"), 1, 3);
        co.exec("UPDATE File SET GrniNACCODE = ?, GrniNANAME = 'Goods Received'", {Grni});
        co.exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, TAXACCCODE_PUR, TAXACNAME_PUR) "
                "VALUES (1, 'Exempt', 0, 0, ''), (2, 'Standard', 17.5, ?, 'Input VAT')",
                {InputVat});
        product(Flight, QStringLiteral("FL"), QStringLiteral("Flight"), Purchases);
        product(Hotel, QStringLiteral("HT"), QStringLiteral("Hotel"), Purchases);
    }

    void product(qint64 code, const QString &userCode, const QString &name, qint64 purchaseAc) {
        // A purchaseAc of 0 is stored as NULL, so a product can be made without a purchase
        // account.
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, TAXNO, TAXRATE, "
                       "PMPURAC) VALUES (?, ?, ?, 'NOS', 2, 17.5, ?)",
                       {code, userCode, name, purchaseAc == 0 ? QVariant() : QVariant(purchaseAc)});
    }

    // The quantity is stored as 1, so `amount` serves as both rate and amount. An amount of "-100"
    // makes a return line.
    struct Line {
        qint64 product;
        const char *amount;
        const char *taxPercent = "17.5";
    };
    struct Order {
        QString year = QStringLiteral("2026");
        qint64 tranId = 0;
        QString orderNo, folderNo;
        QString projectId;
        qint64 supplier = Supplier;
        const char *netAmount = "100";
        QVariant status = QStringLiteral("GR");
        QVariant comOnly = QStringLiteral("N");
        QVariant posted;
        std::vector<Line> lines;
        QString reference = QStringLiteral(" ");
    };
    void addOrder(const Order &o) {
        const platform::Db &co = company();
        // NETAMT keeps the sign and INVAMTPUR takes the absolute value: "-100" is stored as -100
        // and 100. The year is put into the table name because a name cannot be bound as a
        // parameter.
        co.exec(QStringLiteral("INSERT INTO QEL0008PO_%1 (TRANID, VRTYPE, VRREF, BNO, PRTYCODE, "
                               "NETAMT, INVAMTPUR, FRIGHTPUR, FOLDERNO, PID, POSTED, STATUS, "
                               "COMONLY) VALUES (?, 15, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)")
                    .arg(o.year),
                {o.tranId, o.reference, o.orderNo, o.supplier, m(o.netAmount).toVariant(),
                 m(o.netAmount).abs().toVariant(), o.folderNo, o.projectId, o.posted, o.status,
                 o.comOnly});
        // Lines are numbered from 1 in the order given. The tax code is 2 on each line, even when
        // taxPercent is "0".
        int slno = 0;
        for (const Line &l : o.lines)
            co.exec(QStringLiteral("INSERT INTO QEL0009PO_%1 (TRANID, VRTYPE, PMCODE, PMUNIT, QTY, "
                                   "RATE, AMT, SLNO, DESCRIPTION, TAXNO, TAXPER, PCID) VALUES (?, "
                                   "15, ?, 'NOS', 1, ?, ?, ?, 'Line', 2, ?, 'PC1')")
                        .arg(o.year),
                    {o.tranId, l.product, m(l.amount).toVariant(), m(l.amount).toVariant(), ++slno,
                     m(l.taxPercent).toVariant()});
    }

    // Each entry becomes text@year, so that equal texts from two years stay distinct.
    static QStringList entries(const std::vector<travel::supplier::PickEntry> &list) {
        QStringList out;
        for (const auto &e : list)
            out << e.text + QLatin1Char('@') + e.yearId;
        return out;
    }
};

} // namespace tarvik::test
