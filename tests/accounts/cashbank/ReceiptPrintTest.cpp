/*
 * Posts small cash vouchers and checks the bytes they are printed as, line by line, then checks
 * how those bytes reach the printer or a print file. The fixture replaces the plain text sink with
 * one that records a print or throws, so a window's save-and-print can be watched without a
 * device. That sink must be installed after the base set-up and taken out before the fixture dies.
 * The last test needs no fixture and writes real files under Qt's test locations.
 */
#include "CashbankFixture.h"

#include "accounts/cashbank/ReceiptPrint.h"
#include "accounts/cashbank/forms/TranWindow.h"
#include "core/session/TextFormat.h"
#include "platform/IniFile.h"
#include "platform/PlainTextPrint.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QStandardPaths>

using namespace tarvik;
using namespace tarvik::accounts::cashbank;

namespace {

class ReceiptPrintTest : public test::CashbankTest {
protected:
    void SetUp() override {
        test::CashbankTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so the flag is tested
        // here before going on.
        if (IsSkipped())
            return;
        platform::setPlainTextSink([this](const QByteArray &bytes, const QString &name) {
            // Read at print time, so a test can turn failure on and off between two saves. The
            // throw comes before push_back, so a failed print leaves no entry in printed.
            if (failPrint)
                throw platform::UserError(QStringLiteral("Device I/O error"));
            printed.push_back({bytes, name});
        });
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's address, which is gone once the test object is
        // destroyed.
        platform::setPlainTextSink({});
        test::CashbankTest::TearDown();
    }
    // Filled by position. The first phone, 555-1, is expected on the "Resi" line and the second,
    // 555-2, on "Phone No"; the name's two leading blanks come out as one.
    static ReceiptLayout layout() {
        return {QStringLiteral("  Sun Travel"),
                QStringLiteral("555-1"),
                QStringLiteral("555-2"),
                QString(QChar(14)),
                QStringLiteral("\x1b"
                               "E"),
                QStringLiteral("\x1b"
                               "F")};
    }
    // Posts through the routine for the type and returns the new voucher number. Any type other
    // than CashReceipt goes to the payment routine.
    qint64 saved(int vrtype, std::vector<CashRow> rows) {
        CashVoucherEntry e = receipt(std::move(rows));
        e.vrtype = vrtype;
        return vrtype == CashReceipt ? SaveReceiptTransaction(company(), year, e)
                                     : SavePaymentTransaction(company(), year, e);
    }
    // Latin-1 maps one byte to one character, so control bytes survive for comparison. Bytes
    // ending in CR LF give an extra empty string at the end.
    static QStringList linesOf(const QByteArray &bytes) {
        return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    }

    struct Print {
        QByteArray bytes;
        QString name;
    };
    std::vector<Print> printed;
    bool failPrint = false;
};

TEST_F(ReceiptPrintTest, ReceiptPrintsTheFirstPartyLineWithItsWordsAndFigures) {
    TARVIK_REQUIRE_DATABASE();
    // Two parties: only the first one's name and amount are printed.
    addParty(101, QStringLiteral("101"), QStringLiteral("Second Party"), 0, 2);
    const qint64 no = saved(CashReceipt, {party(Customer, 2, "1210.50"), party(101, 2, "99")});
    const auto bytes =
        receiptBytes(company(), year, CashReceipt, QString::number(no), false, layout());
    ASSERT_TRUE(bytes);
    const QString esc = QStringLiteral("\x1b");
    const QString bold = esc + QStringLiteral("E"), plain = esc + QStringLiteral("F");
    // The padding to 65 below counts the escape characters too: for voucher 1 that is 2 + 5 + 1 +
    // 2 = 10 characters, so 55 blanks follow and the date starts after 61 visible columns.
    const QString number = bold + QStringLiteral("  No.") + QString::number(no) + plain;
    // Eighteen lines up to the signature; the ten blank ones added below make 28. The figures drop
    // a trailing zero, so 1210.50 prints as 1210.5.
    QStringList expected{esc + "j1" + esc + "j1" + esc + "j1",
                         QString(QChar(14)) + bold + " Sun Travel" + plain,
                         "",
                         "  Phone No: 555-2               ",
                         "  Resi    : 555-1               ",
                         "",
                         bold + "  RECEIPT " + plain,
                         "",
                         number.leftJustified(65) + " Date :01/Jun/2026",
                         "",
                         "  Received with thanks from Mr./Ms. " +
                             QStringLiteral("Alba Tours").leftJustified(50),
                         "  Rs. " + core::spellAmount(m("1210.50")) + ".",
                         "",
                         "",
                         "  Rs. 1210.5/-",
                         "",
                         "",
                         QString(60, QLatin1Char(' ')) + "Authorised Signatory"};
    for (int i = 0; i < 10; ++i)
        expected << QString();
    expected << QString(); // after the last line's CR LF
    EXPECT_EQ(linesOf(*bytes), expected);
    // The session total is the first party's amount, not the voucher's 1309.50.
    EXPECT_EQ(core::rt().vnGrandTotal, m("1210.50"));
}

TEST_F(ReceiptPrintTest, PaymentsNominalFirstRowsAndOtherTypes) {
    TARVIK_REQUIRE_DATABASE();
    const qint64 payment = saved(CashPayment, {party(Supplier, 3, "75")});
    const auto bytes =
        receiptBytes(company(), year, CashPayment, QString::number(payment), false, layout());
    ASSERT_TRUE(bytes);
    // Positions match the full list in the test above: 6 is the title, 10 the party and 14 the
    // figures. The thanks line keeps its receipt wording on a payment.
    const QStringList lines = linesOf(*bytes);
    EXPECT_EQ(lines[6], "\x1b"
                        "E  PAYMENT \x1b"
                        "F");
    EXPECT_EQ(lines[10], "  Received with thanks from Mr./Ms. " +
                             QStringLiteral("Sky Lines").leftJustified(50));
    EXPECT_EQ(lines[14], "  Rs. 75/-");

    // A nominal account in the first row means no receipt at all, even though a party follows in
    // the second.
    const qint64 nominal = saved(CashReceipt, {account(Sales, "40"), party(Customer, 2, "10")});
    EXPECT_FALSE(
        receiptBytes(company(), year, CashReceipt, QString::number(nominal), false, layout()));
    EXPECT_FALSE(receiptBytes(company(), year, 5, QString::number(payment), false, layout()));
}

TEST_F(ReceiptPrintTest, SaveAndPrintSendsTheReceiptAndAFailedPrintKeepsTheVoucher) {
    TARVIK_REQUIRE_DATABASE();
    platform::WriteIni(platform::settingsFile(), QStringLiteral("Receipt"),
                       QStringLiteral("Phone2"), QStringLiteral("0207 111"));
    core::rt().vbCMULTY_LIST = true;
    // The good pass runs first, so printed holds exactly one entry when it is checked. In the
    // failing pass the voucher row must still be there, which holds only if the posting is
    // complete before the print is tried.
    for (bool fail : {false, true}) {
        failPrint = fail;
        responder.clear();
        accounts::cashbank::forms::TranWindow w;
        w.Form_Load(QStringLiteral("Customer"), QStringLiteral("Transaction"));
        w.chkSavePrint = true;
        w.GrdTrans.StartEdit(1, 0);
        w.GrdTrans.editorTextChanged(QStringLiteral("100"));
        w.GrdTrans.editorKey(Qt::Key_Return);
        w.GrdTrans.StartEdit(1, 4);
        w.GrdTrans.editorTextChanged(QStringLiteral("20"));
        w.BtnSave_Click();
        EXPECT_EQ(count("QEL0023_2026", "VRNO = ?", {w.savedNo}), 1) << fail;
        if (fail) {
            EXPECT_EQ(responder.lastText(), "Device I/O error");
        } else {
            ASSERT_EQ(printed.size(), 1u);
            EXPECT_EQ(printed[0].name, "Receipt");
            EXPECT_EQ(core::rt().vsPrintPhone2, "0207 111");
            EXPECT_TRUE(printed[0].bytes.contains("  Phone No: 0207 111"));
            EXPECT_EQ(responder.texts(), QStringList{"Saved Successfully"});
        }
    }
}

TEST(PlainTextPrintTest, WritesTheBytesToANewFileInThePrintFolder) {
    // Keeps the files out of the user's own data folders.
    QStandardPaths::setTestModeEnabled(true);
    // The length is given outright: escape, E, blank, four letters, CR and LF make 9 bytes.
    const QByteArray bytes("\x1b"
                           "E bold\r\n",
                           9);
    // Blanks, slashes and dots in the title must not shape the path: "Cash receipt/../x" becomes
    // "Cash-receipt-x-" plus a part that differs between the two calls.
    const QString first = platform::writePrintFile(bytes, QStringLiteral("Cash receipt/../x"));
    const QString second = platform::writePrintFile(bytes, QStringLiteral("Cash receipt/../x"));
    EXPECT_NE(first, second);
    for (const QString &path : {first, second}) {
        EXPECT_TRUE(path.contains(QStringLiteral("/Print/Cash-receipt-x-"))) << path.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
        f.remove();
    }
}

} // namespace
