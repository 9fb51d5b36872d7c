/*
 * Turns a stored cash voucher into one page of plain text with printer control codes and sends it
 * to the printer. PrintReceipt drives the job: it refreshes the phones in the run-time state,
 * copies that state into a layout, has receiptBytes build the page and prints only if there is
 * one. receiptBytes reads the voucher from the database and the styling from the layout, but it
 * also writes the grand total into the shared run-time state, because the words are spelled from
 * there.
 */
#include "accounts/cashbank/ReceiptPrint.h"

#include "accounts/cashbank/CashVoucher.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/IniFile.h"
#include "platform/PlainTextPrint.h"
#include "platform/ProgramFolder.h"

namespace tarvik::accounts::cashbank {

using platform::Money;

void readReceiptPhones(QString &phone1, QString &phone2) {
    const QString file = platform::settingsFile();
    phone1 = platform::ReadIni(file, QStringLiteral("Receipt"), QStringLiteral("Phone1"), {});
    phone2 = platform::ReadIni(file, QStringLiteral("Receipt"), QStringLiteral("Phone2"), {});
}

// Zeros are cut only when there is a point, so "100" keeps its zeros. "100.0000" loses four zeros,
// then the bare point, and gives "100"; "1210.5000" stops at the 5.
QString plainAmount(const QString &fourDecimals) {
    QString t = fourDecimals;
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

std::optional<QByteArray> receiptBytes(const platform::Db &db, const core::YearContext &year,
                                       int vrtype, const QString &number, bool extCustomer,
                                       const ReceiptLayout &layout) {
    // The column choice below is two-way, so without this check any other type would be read as a
    // payment.
    if (vrtype != CashReceipt && vrtype != CashPayment)
        return std::nullopt;
    // Customers of a receipt come from CQEL0002 while the outside customer table is in use.
    const bool ext = vrtype == CashReceipt && extCustomer &&
                     platform::dialect::tableExists(db, QStringLiteral("CQEL0002"));
    const QString sql =
        QStringLiteral("SELECT A.VRDATE, A.%1 AS AMOUNT, B.PRTYNAME FROM %2 A "
                       "INNER JOIN %3 B ON A.PRTYCODE = B.PRTYCODE "
                       "INNER JOIN QEL0011 C ON B.NACCODE = C.NACCODE "
                       "WHERE A.VRNO = ? AND A.SLNO = 1 AND A.VRTYPE = ?")
            .arg(vrtype == CashReceipt ? QStringLiteral("CRAMT") : QStringLiteral("DRAMT"),
                 year.table(QStringLiteral("QEL0023_")),
                 ext ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002"));
    // toLongLong gives 0 for text with a decimal point, so the number is first written without
    // decimals.
    const auto row = db.row(sql, {cellAmount(number).toString(0).toLongLong(), vrtype});
    if (!row)
        return std::nullopt;
    const Money amount = row->money(QStringLiteral("AMOUNT"));
    // Must come before AmountInWords, which is handed only a fresh Money and takes the amount from
    // the run-time state.
    core::rt().vnGrandTotal = amount;
    Money spelled;
    const QString words = core::AmountInWords(spelled);

    const QString esc = QString(QChar(27));
    const QString reverseFeed = esc + QStringLiteral("j1");
    QString out;
    auto line = [&out](const QString &text) { out += text + QStringLiteral("\r\n"); };
    const QString two = QStringLiteral("  ");
    out += reverseFeed + reverseFeed;
    line(reverseFeed);
    QString company = layout.companyName;
    // Leading spaces go so that exactly one stands before the name.
    while (company.startsWith(QLatin1Char(' ')))
        company.remove(0, 1);
    line(layout.doubleWidth + layout.boldOn + QLatin1Char(' ') + company + layout.boldOff);
    line({});
    line(two + core::LeftAlignText(QStringLiteral("Phone No:"), 10) +
         core::LeftAlignText(layout.phone2, 20));
    line(two + QStringLiteral("Resi    : ") + core::LeftAlignText(layout.phone1, 20));
    line({});
    line(layout.boldOn + two +
         (vrtype == CashReceipt ? QStringLiteral("RECEIPT ") : QStringLiteral("PAYMENT ")) +
         layout.boldOff);
    line({});
    const QString numberPart =
        layout.boldOn + two + QStringLiteral("No.") + number + layout.boldOff;
    // The 65 characters include the bold codes, which take no room on paper, so the date's printed
    // column depends on their length.
    line(numberPart.leftJustified(65) + QStringLiteral(" Date :") +
         platform::dates::toDisplay(row->date(QStringLiteral("VRDATE"))));
    line({});
    line(two + QStringLiteral("Received with thanks from Mr./Ms. ") +
         core::LeftAlignText(row->text(QStringLiteral("PRTYNAME")), 50));
    line(two + QStringLiteral("Rs. ") + words + QLatin1Char('.'));
    line({});
    line({});
    line(two + QStringLiteral("Rs. ") + plainAmount(amount.toString(4)) + QStringLiteral("/-"));
    line({});
    line({});
    line(QString(60, QLatin1Char(' ')) + QStringLiteral("Authorised Signatory"));
    for (int i = 0; i < 10; ++i)
        line({});
    // Latin-1 gives one byte per character, which keeps the control codes intact.
    return out.toLatin1();
}

bool PrintReceipt(const platform::Db &db, const core::YearContext &year, int vrtype,
                  const QString &number) {
    core::RunTimeState &s = core::rt();
    readReceiptPhones(s.vsPrintPhone1, s.vsPrintPhone2);
    // Filled by position: all six members are QStrings, so a changed order in ReceiptLayout would
    // still compile and swap texts. The phones must have been read before this copy.
    const ReceiptLayout layout{s.vsCHEAD,          s.vsPrintPhone1, s.vsPrintPhone2,
                               s.vvPrnDoubleWidth, s.vvPrnBoldOn,   s.vvPrnBoldOff};
    const auto bytes = receiptBytes(db, year, vrtype, number, s.vbExtCustomer, layout);
    if (!bytes)
        return false;
    platform::printPlainText(*bytes, vrtype == CashReceipt ? QStringLiteral("Receipt")
                                                           : QStringLiteral("Payment"));
    return true;
}

} // namespace tarvik::accounts::cashbank
