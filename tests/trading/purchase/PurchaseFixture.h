/*
 * Builds purchase windows without a screen and supplies the books they work on. SetUp writes
 * accounts, suppliers, a tax code, products and the next numbers; window(), bill() and giveBack()
 * then return filled but unsaved windows, and the test itself calls CmdSave_Click. The remaining
 * helpers turn stored rows into short texts, so that a test can compare whole states before and
 * after a step. Everything hangs on the seeded numbers: giveBack() refers to TRANID 502, so a bill
 * has to be the first document saved.
 */
#pragma once

#include "accounts/cashbank/AgeingVoucher.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/StockQuantities.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "support/BooksAgree.h"
#include "trading/TradingFixture.h"
#include "trading/purchase/PurchaseDocumentStore.h"
#include "trading/purchase/PurchaseWindow.h"

#include <gtest/gtest.h>

namespace tarvik::test {

// A purchase window of kind `mode` (12 invoice, 13 return, 15 order) whose rights are asked of
// `checkRight`.
inline std::unique_ptr<trading::purchase::PurchaseWindow>
purchaseWindow(const trading::purchase::PurchaseContext &c, int mode,
               std::function<bool(const QString &)> checkRight) {
    // Only the rights port is filled; the others keep their defaults.
    trading::purchase::PurchaseWindowPorts ports;
    ports.checkRight = std::move(checkRight);
    auto w = std::make_unique<trading::purchase::PurchaseWindow>(c, ports);
    // The kind has to be set before a TranID is written, because that key loads nothing while no
    // mode is set.
    w->setText("txtmVrType", QString::number(mode));
    return w;
}

// A line typed into a purchase window's grid: product `product` ("Item <product>") bought on
// `account` at `vat` % under tax code `taxNo`.
struct PurchaseLineText {
    // The texts are plain pointers that are not copied here, so they must outlive the call; string
    // literals do.
    int row;
    qint64 product;
    const char *unit, *qty, *rate, *vat;
    qint64 taxNo, account;
};
// Fills the cells but works out no amounts: CalCulateTotalPurchase has to follow before the totals
// can be read or the document saved.
inline void purchaseLine(trading::purchase::PurchaseWindow &w, const PurchaseLineText &t) {
    namespace col = trading::purchase::col;
    core::STDGRID &g = w.GrdTrans;
    // Code and Product take the same number, as do TaxNo and VatCode below, and Vat and VatRate
    // share one rate. A test that needs them to differ must set the cells itself.
    g.setGrd(t.row, col::Code, QString::number(t.product));
    g.setGrd(t.row, col::Description, QStringLiteral("Item %1").arg(t.product));
    g.setGrd(t.row, col::Unit, t.unit);
    g.setGrd(t.row, col::Qty, t.qty);
    g.setGrd(t.row, col::Rate, t.rate);
    g.setGrd(t.row, col::Vat, t.vat);
    g.setGrd(t.row, col::VatRate, t.vat);
    g.setGrd(t.row, col::TaxNo, QString::number(t.taxNo));
    g.setGrd(t.row, col::VatCode, QString::number(t.taxNo));
    g.setGrd(t.row, col::PurchaseAccount, QString::number(t.account));
    g.setGrd(t.row, col::Product, QString::number(t.product));
}

using trading::purchase::PurchaseContext;
using trading::purchase::PurchaseWindow;
using trading::purchase::PurchaseWindowPorts;
namespace col = trading::purchase::col;
using platform::Money;
using platform::Quantity;

// Cash 1 (group 19), creditors 3 (group 16), purchases 51, input VAT 26 (code 2 at 17.5 %),
// carriage 61 (group 12); suppliers 30 and 31 on account 3; product 7 in NOS, product 8 in NOS and
// Packet of 12, both bought on 51 with 100 in stock; TRANID next 502, PURCHASEVRNO 55,
// PURCHASERENO 9, PURCHASEORDERNO 70.
class PurchaseFixture : public TradingTest {
protected:
    void SetUp() override {
        TradingTest::SetUp();
        // GTEST_SKIP in the base set-up only returns from that function, so without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        core::rt().viUID = 4;
        addAccount(3, 16, "CRED", "Creditors");
        // Marks the creditors account that both suppliers are put on below.
        company().exec("UPDATE QEL0011 SET CTRLACC = 'T' WHERE NACCODE = 3");
        addAccount(51, 13, "P51", "Purchases");
        addAccount(26, 15, "V26", "Input VAT");
        addAccount(61, 12, "C61", "Carriage");
        addParty(30, "S30", "Paper Mill", 1, 3);
        addParty(31, "S31", "Ink Works", 1, 3);
        // Purchases and purchase returns under code 2 both go to account 51 and the tax to 26, so
        // a return is posted against the same accounts as its bill.
        company().exec("INSERT INTO QEL0012 (TAXNO, TAXNAME, TAXRATE, PURchACCCODE, PURchNAME, "
                       "PURchRetACCCODE, PURchRetNAME, TAXACCCODE_PUR, TAXACNAME_PUR) VALUES (2, "
                       "'Standard', 17.5, 51, 'Purchases', 51, 'Purchases', 26, 'Input VAT')");
        product(7, {{"NOS", "1"}});
        product(8, {{"NOS", "1"}, {"Packet", "12"}});
        // These seeds fix the ids that the tests spell out: the first saved document is TRANID
        // 502, the first invoice 55, the first return 9 and the first order 70.
        core::SetNextNumbers(
            company(), year,
            {{"TRANID", 502}, {"PURCHASEVRNO", 55}, {"PURCHASERENO", 9}, {"PURCHASEORDERNO", 70}});
    }
    // Each pair is a unit and how many base units it holds, so 2 Packets of product 8 count as 24
    // in stock.
    void product(qint64 code, std::initializer_list<std::pair<const char *, const char *>> units) {
        company().exec("INSERT INTO QEL0004 (PMCODE, PMUSERCODE, PMNAME, PMUNIT, PMPURAC, TAXNO, "
                       "TAXRATE, PGRCODE) VALUES (?, ?, ?, 'NOS', 51, 2, 17.5, 4)",
                       {code, QStringLiteral("%1").arg(code), QStringLiteral("Item %1").arg(code)});
        for (auto [unit, factor] : units)
            company().exec("INSERT INTO QEL0004UNIT (PMCODE, PMUNIT, PMUNITVALUE) VALUES (?, ?, ?)",
                           {code, unit, factor});
        // One row for the start of the year and one for its end, the latter being the running row
        // that stockIn reads. Quantities are stored in millionths, so 100000000 is 100 pieces.
        for (const QDate &date : {year.start, year.end})
            company().exec(
                "INSERT INTO QEL0015 (BDATE, PMCODE, PMSTOCKIN, PMSTOCKOUT) VALUES (?, ?, "
                "100000000, 0)",
                {platform::dates::toVariant(date), code});
    }

    // Works as of 20 May 2026, the date that shows up as "Last Modified". Every right is granted
    // and its id noted in asked; the callback holds the fixture's pointer, so the window must not
    // outlive the test.
    std::unique_ptr<PurchaseWindow> window(int mode) {
        return purchaseWindow({company(), system(), year, QDate(2026, 5, 20)}, mode,
                              [this](const QString &id) {
                                  asked << id;
                                  return true;
                              });
    }
    static void line(PurchaseWindow &w, int row, qint64 product, const char *unit, const char *qty,
                     const char *rate) {
        // Every line has VAT of 17.5 % under tax code 2 and goes to account 51; for other values
        // call purchaseLine directly.
        purchaseLine(w, {row, product, unit, qty, rate, "17.50", 2, 51});
    }
    // Supplier 30's bill 'INV-9981' of 18/May: 10 NOS of 7 at 6.00, 2 Packet of 8 at 150.00.
    std::unique_ptr<PurchaseWindow> bill(int mode = 1) {
        // Comes to 60.00 + 300.00 = 360.00, with 63.00 VAT 423.00. Each call makes a new window
        // with the same bill number, so saving two gives two bills that differ in TRANID and
        // voucher number.
        auto w = window(12);
        w->setText("TxtINVNO", "INV-9981");
        w->setText("DtpDate", "20/May/2026");
        w->setText("DtpBDate", "18/May/2026");
        w->setText("txtSupp", "Paper Mill");
        w->setText("txtSuppId", "30");
        w->cmMode = mode;
        line(*w, 1, 7, "NOS", "10.00", "6.00");
        line(*w, 2, 8, "Packet", "2.00", "150.00");
        w->CalCulateTotalPurchase();
        return w;
    }
    // A return of 1 Packet of 8 at 150.00 against the bill of TRANID 502.
    std::unique_ptr<PurchaseWindow> giveBack(int mode = 1) {
        // Comes to 150.00 + 26.25 VAT = 176.25.
        auto w = window(13);
        w->setText("DtpDate", "25/May/2026");
        w->setText("DtpBDate", "25/May/2026");
        w->setText("txtSupp", "Paper Mill");
        w->setText("txtSuppId", "30");
        // Both references are typed in by hand, 55 being the voucher number and 502 the TRANID of
        // the first bill, so txtRetBillNo_Validate and its list are passed by.
        w->setText("txtRetBillNo", "55");
        w->setText("txtPBillNo_Return", "502");
        w->cmMode = mode;
        line(*w, 1, 8, "Packet", "1.00", "150.00");
        w->CalCulateTotalPurchase();
        return w;
    }
    // A saved document brought back into a window as the load leaves it.
    static void loaded(PurchaseWindow &w, qint64 tranId, const QString &number) {
        // Written without a mode, the key loads nothing over what the test put in.
        const QString mode = w.text("txtmVrType");
        // The mode is parked at 0 while the key is written and put back straight after; left at 0,
        // the window would have no kind to save or delete.
        w.setText("txtmVrType", "0");
        w.setText("TranID", QString::number(tranId));
        w.setText("txtmVrType", mode);
        // No load has run, so the flag that marks a saved document is set by hand.
        w.setText("TranFind", "T");
        w.setText("TxtINVNO", number);
    }

    // Stock in of a product's running row, checked against the recount.
    QString stockIn(qint64 product) {
        // The product must come from product(), since the result is used without asking whether a
        // row was found.
        const auto r = company().row(
            QStringLiteral("SELECT PMSTOCKIN FROM QEL0015 WHERE PMCODE = ? AND BDATE = ?"),
            {product, platform::dates::toVariant(year.end)});
        const Quantity in = Quantity::fromUnitsVariant(r->value(QStringLiteral("PMSTOCKIN")));
        // The opening 100 has no document behind it, so it is taken off before comparing with the
        // recount: a row of 124 must match 24 counted. A difference fails the test but the text is
        // still returned.
        EXPECT_EQ(in - Quantity::fromWhole(100), core::StockInQty(company(), year, product))
            << product;
        return in.toString(0);
    }
    // "SLNO:account:group:debit/credit" of a voucher's nominal lines.
    QStringList voucher(int vrType, qint64 vrno) {
        QStringList lines;
        for (const auto &r : company().rows(
                 QStringLiteral("SELECT SLNO, NACCODE, ACGRPCODE, DRAMT, CRAMT FROM %1 WHERE "
                                "VRTYPE = ? AND VRNO = ? ORDER BY SLNO, NACCODE")
                     .arg(year.table(QStringLiteral("QEL0013_"))),
                 {vrType, vrno}))
            lines << QStringLiteral("%1:%2:%3:%4/%5")
                         .arg(r.integer(QStringLiteral("SLNO")))
                         .arg(r.integer(QStringLiteral("NACCODE")))
                         .arg(r.integer(QStringLiteral("ACGRPCODE")))
                         .arg(r.money(QStringLiteral("DRAMT")).toPlainText(),
                              r.money(QStringLiteral("CRAMT")).toPlainText());
        return lines;
    }
    QStringList partyLines() {
        // Covers all parties of the year. Lines are sorted by voucher type first, although the
        // line number is printed first.
        QStringList lines;
        for (const auto &r : company().rows(
                 QStringLiteral("SELECT SLNO, VRTYPE, PRTYCODE, DRAMT, CRAMT FROM %1 ORDER BY "
                                "VRTYPE, SLNO")
                     .arg(year.table(QStringLiteral("QEL0023_")))))
            lines << QStringLiteral("%1:%2:%3:%4/%5")
                         .arg(r.integer(QStringLiteral("SLNO")))
                         .arg(r.integer(QStringLiteral("VRTYPE")))
                         .arg(r.integer(QStringLiteral("PRTYCODE")))
                         .arg(r.money(QStringLiteral("DRAMT")).toPlainText(),
                              r.money(QStringLiteral("CRAMT")).toPlainText());
        return lines;
    }
    // "type:vrno:amount:balance:against:avrtype:supinvno" of the supplier items.
    QStringList items() {
        // Reads the whole table without a year or supplier filter, so a stray item of any supplier
        // also breaks a comparison.
        QStringList list;
        for (const auto &r : company().rows(QStringLiteral(
                 "SELECT VRTYPE, VRNO, AMOUNT, BALANCE, AGAINST, AVRTYPE, SUPINVNO FROM TACP "
                 "ORDER BY VRTYPE, VRNO")))
            list << QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
                        .arg(r.integer(QStringLiteral("VRTYPE")))
                        .arg(r.integer(QStringLiteral("VRNO")))
                        .arg(r.money(QStringLiteral("AMOUNT")).toPlainText(),
                             r.money(QStringLiteral("BALANCE")).toPlainText())
                        .arg(r.integer(QStringLiteral("AGAINST")))
                        .arg(r.integer(QStringLiteral("AVRTYPE")))
                        .arg(r.text(QStringLiteral("SUPINVNO")));
        return list;
    }
    // Reads the first row only and joins its columns with slashes; "none" means no row came back,
    // while a null column gives an empty part.
    QString value(const QString &sql, const QVariantList &params = {}) {
        const auto r = company().row(sql, params);
        if (!r)
            return QStringLiteral("none");
        QStringList parts;
        for (int i = 0; i < r->size(); ++i) {
            const QVariant v = r->at(i);
            bool isNumber = false;
            v.toString().toDouble(&isNumber);
            // Whatever reads as a number goes through Money, so 352.50 and 352.5 compare equal
            // however the column is stored. Other text is only trimmed.
            parts << (isNumber ? Money::fromVariant(v).toPlainText() : v.toString().trimmed());
        }
        return parts.join(u'/');
    }
    QString table(const char *base) { return year.table(QString::fromLatin1(base)); }
    qint64 rowsOf(const char *base) { return count(table(base)); }

    // Cash payment 9 of 1 June to supplier 30: `amount`, allocated whole to its one open item.
    void payAllocated(const char *amount) {
        using namespace accounts::cashbank;
        // Sets the payment series so that the voucher number checked at the end is known
        // beforehand.
        core::SetNextNumbers(company(), year, {{"NPYMTNO", 9}});
        AgeingVoucher payment;
        payment.vrtype = CashPayment;
        payment.method = PayMethod::Cash;
        payment.kind = PartyKind::Supplier;
        payment.date = QDate(2026, 6, 1);
        payment.name = QStringLiteral("Paper Mill");
        payment.prtycode = QStringLiteral("30");
        payment.amount = payment.billsTotal = QString::fromLatin1(amount);
        payment.rows = openItems(company(), AgeingSide::Payment, PartyKind::Supplier, 30);
        // With more than one open item, or none, putting the whole amount on the first would mean
        // nothing, so the helper stops here.
        ASSERT_EQ(payment.rows.size(), 1u);
        payment.rows[0].alloc = payment.amount;
        ASSERT_EQ(saveAgeingVoucher(company(), year, payment, {}).vrno, 9);
    }
    // What a save of a purchase document moves: the supplier's items and party lines, the running
    // rows of supplier 30 and of products 7 and 8, the bill records and the voucher lines.
    QStringList moved() {
        // Meant to be taken before and after a step and compared as a whole. Calling stockIn also
        // checks the running stock of both products against the recount each time.
        QStringList out = items() + partyLines();
        out << running("QEL0022", "PRTYCODE", 30) << stockIn(7) << stockIn(8);
        for (const auto &r : company().rows(QStringLiteral(
                 "SELECT TRANID, VRTYPE, PRTYCODE, NETAMT, SRECURING, RETURNAMT FROM BillDetails "
                 "ORDER BY TRANID")))
            out << QStringLiteral("bill %1/%2/%3/%4/%5/%6")
                       .arg(r.integer(QStringLiteral("TRANID")))
                       .arg(r.integer(QStringLiteral("VRTYPE")))
                       .arg(r.integer(QStringLiteral("PRTYCODE")))
                       .arg(r.money(QStringLiteral("NETAMT")).toPlainText(),
                            r.money(QStringLiteral("SRECURING")).toPlainText(),
                            r.money(QStringLiteral("RETURNAMT")).toPlainText());
        // Unlike voucher(), this takes the lines of every voucher in the year, so one posted under
        // an unexpected number shows too.
        for (const auto &r : company().rows(
                 QStringLiteral("SELECT VRTYPE, VRNO, NACCODE, DRAMT, CRAMT FROM %1 ORDER BY "
                                "VRTYPE, VRNO, SLNO, NACCODE")
                     .arg(year.table(QStringLiteral("QEL0013_")))))
            out << QStringLiteral("line %1/%2/%3/%4/%5")
                       .arg(r.integer(QStringLiteral("VRTYPE")))
                       .arg(r.integer(QStringLiteral("VRNO")))
                       .arg(r.integer(QStringLiteral("NACCODE")))
                       .arg(r.money(QStringLiteral("DRAMT")).toPlainText(),
                            r.money(QStringLiteral("CRAMT")).toPlainText());
        return out;
    }

    // Answers are queued before the click that asks for them. Its texts build up over the test, so
    // compare from a remembered size or look at the last one.
    platform::ScriptedResponder responder;
    // Filled by the rights callback of window(), in the order the windows ask.
    QStringList asked;
};

} // namespace tarvik::test
