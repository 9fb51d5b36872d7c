/*
 * Turns a stock sales document into printable output by three separate routes: a request for the
 * report engine, a plain-text bill and the rows of a receipt preview. The request only names a
 * template and a statement; the document itself is not read here. PrintSales() collects the texts
 * and printer codes, has salesBillBytes() query the invoice and lay it out through BillWriter,
 * then passes the bytes to the printer. The bill and the preview both store their grand total in
 * the shared core::rt().vnGrandTotal just before asking for the amount in words, so that order has
 * to stay.
 */
#include "trading/sales/SalesBillPrint.h"

#include "core/lookups/CodeLookups.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/IniFile.h"
#include "platform/PlainTextPrint.h"
#include "platform/ProgramFolder.h"

namespace tarvik::trading::sales {

using core::CenterText;
using core::LeftAlignText;
using core::RightAlignText;
using platform::Money;

namespace {

// Base names of the header and lines tables for one voucher type; they go through year.table()
// before use in a statement.
struct DocumentTables {
    int vrType;
    const char *header, *lines;
};
constexpr DocumentTables kTables[] = {{10, "QEL0008SA_", "QEL0009SA_"},
                                      {11, "QEL0008SR_", "QEL0009SR_"},
                                      {14, "QEL0008QT_", "QEL0009QT_"}};

// A File setting as a number's text; Null or no row reads 0.
QString fileSettingNumber(const platform::Db &db, const char *column) {
    // Trimming comes before the test, so a value of blanks also reads as 0 and the parameter field
    // keeps a value in the middle, as in "OurBankNACCODE;0;true".
    const QString value = core::GetFileSetting(db, QString::fromLatin1(column)).trimmed();
    return value.isEmpty() ? QStringLiteral("0") : value;
}

QString amount2(const Money &m) {
    return m.toString(2);
}

// The bill as it is written: lines counted from the head down, pages broken as they fill.
class BillWriter {
public:
    // Does not move counter_. Text written this way must already be allowed for, as the bill's
    // head is, or come where the count no longer matters, as the foot does.
    void line(const QString &text) { out_ += text + QStringLiteral("\r\n"); }
    void counted(const QString &text) {
        line(text);
        ++counter_;
    }
    static QString rule78() { return QStringLiteral("  ") + QString(78, u'-'); }
    // A totals row: the label right-aligned in the description column, a 10-character value.
    static QString totalsRow(const QString &label, const QString &value) {
        // The value goes in unpadded, so callers pass exactly 10 characters. The row is then 80
        // wide with the same column borders as an item row: 3, 36, 9, 9, 10 and 4 characters
        // between the bars.
        return QStringLiteral("  |   |") + RightAlignText(label, 36) + u'|' + QString(9, u' ') +
               u'|' + QString(9, u' ') + u'|' + value + u'|' + QString(4, u' ') + u'|';
    }
    static QString ruleValue() { return QString(10, u'-'); }
    static QString amountValue(const Money &m) { return RightAlignText(amount2(m), 10); }

    // The page break; `carried` writes the running total first. The page number grows unless
    // `keepPage`.
    void pageBreak(const Money *carried, int emptyLines, bool keepPage = false) {
        line(rule78());
        // The total is a pointer so that null can mean "no total line"; a zero total would still
        // be printed.
        if (carried)
            line(QStringLiteral("  ") + QString(50, u' ') + QStringLiteral("Total Amount : ") +
                 LeftAlignText(amount2(*carried), 12));
        for (int i = 0; i < emptyLines; ++i)
            line({});
        line(QString(QChar(27)));
        line(CenterText(u'-' + QString::number(page_) + u'-', 75));
        line({});
        line(rule78());
        // The page number, the empty line and the rule just written are the first three lines of
        // the new page.
        counter_ = 3;
        if (!keepPage)
            ++page_;
    }
    void breakAbove(int limit, const Money *carried, int emptyLines) {
        // The test is strict and runs before a row is written. With a limit of 65, a row is still
        // written at 65 and takes the count to 66; the next one breaks first.
        if (counter_ > limit)
            pageBreak(carried, emptyLines);
    }

    QString out_;
    // The head in salesBillBytes() is 14 calls of line(), from the reverse feed to the rule under
    // the column titles. Adding or removing a head line means changing this number too.
    int counter_ = 14;
    // The number is printed at the top of the page that follows a break, so the first one printed
    // is 2.
    int page_ = 2;
};

} // namespace

QString salesTemplateName(const QString &yearId) {
    return yearId == u"2005" ? QStringLiteral("CrptSales.rpt")
                             : QStringLiteral("CrptSales_") + yearId + QStringLiteral(".rpt");
}

// Reads the two File settings but does not check that the document exists; a number without a
// document still gives a request.
std::optional<SalesPrintRequest> salesPrintRequest(const platform::Db &db,
                                                   const core::YearContext &year, int vrType,
                                                   const QString &number) {
    const QString trimmed = number.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const DocumentTables *tables = nullptr;
    for (const DocumentTables &t : kTables)
        if (t.vrType == vrType)
            tables = &t;
    // A voucher type outside kTables has no tables to read, so it gets no request.
    if (!tables)
        return std::nullopt;
    SalesPrintRequest r;
    r.fileName = salesTemplateName(year.yearId);
    r.parameterFields = {QStringLiteral("OurBankNACCODE;") +
                             fileSettingNumber(db, "OurBankNACCODE") + QStringLiteral(";true"),
                         QStringLiteral("BankPrintonInvoice;") +
                             fileSettingNumber(db, "BankPrintonInvoice") + QStringLiteral(";true")};
    // The document's own lines and header, found by the header's indexed number (its lines carry
    // the same); the template reads columns by name.
    r.sql = QStringLiteral("SELECT L.*, H.*, P.*, P.PMNAME FROM %1 L INNER JOIN %2 H ON "
                           "L.TRANID = H.TRANID INNER JOIN QEL0004 P ON L.PMCODE = P.PMCODE "
                           "WHERE H.BNO = ?")
                .arg(year.table(QString::fromLatin1(tables->lines)),
                     year.table(QString::fromLatin1(tables->header)));
    // The number is bound to the statement's one placeholder; table names cannot be bound, which
    // is why they are inserted as text.
    r.values = {trimmed};
    return r;
}

// Fills just the four fixed texts. The company name, tax mode and printer codes stay as they were,
// so the caller sets them before salesBillBytes().
void readSalesBillHead(SalesBillHead &head) {
    const QString file = platform::settingsFile();
    const QString section = QStringLiteral("SalesBill");
    head.officePhone = platform::ReadIni(file, section, QStringLiteral("OfficePhone"), {});
    head.residencePhone = platform::ReadIni(file, section, QStringLiteral("ResidencePhone"), {});
    head.registration1 = platform::ReadIni(file, section, QStringLiteral("Registration1"), {});
    head.registration2 = platform::ReadIni(file, section, QStringLiteral("Registration2"), {});
}

std::optional<QByteArray> salesBillBytes(const platform::Db &db, const core::YearContext &year,
                                         const QString &invoiceNo, const SalesBillHead &head) {
    // Gives one row per item line, with the header's columns repeated on each. The inner joins
    // drop a line whose product is not in QEL0004, and an invoice left without lines yields no
    // rows.
    const auto rows = db.rows(
        QStringLiteral("SELECT H.BNO, H.BDATE, H.PRTYNAME, H.PRTYADD1, H.PRTYADD2, H.NETAMT, "
                       "H.LT, H.TRANID, L.SLNO, L.QTY, L.RATE, L.AMT, L.TAXPER, P.PMNAME, "
                       "P.PMALIAS FROM %1 H INNER JOIN %2 L ON H.TRANID = L.TRANID INNER JOIN "
                       "QEL0004 P ON L.PMCODE = P.PMCODE WHERE H.BNO = ? ORDER BY L.SLNO")
            .arg(year.table(QStringLiteral("QEL0008SA_")),
                 year.table(QStringLiteral("QEL0009SA_"))),
        {invoiceNo.trimmed()});
    if (rows.empty())
        return std::nullopt;
    const platform::Row &h = rows.front();
    const Money lt = h.money(QStringLiteral("LT"));

    BillWriter w;
    const QString esc = QString(QChar(27));
    const QString reverseFeed = esc + QStringLiteral("j1");
    // These two codes are appended directly because line() would put a CR LF after each.
    w.out_ += reverseFeed + reverseFeed;
    w.line(reverseFeed);
    QString company = head.companyName;
    while (company.startsWith(u' '))
        company.remove(0, 1);
    w.line(head.doubleWidth + head.boldOn + u' ' + company + head.boldOff);
    w.line({});
    w.line(QStringLiteral("  ") + LeftAlignText(QStringLiteral("Phone No:"), 10) +
           LeftAlignText(head.officePhone, 20) + QString(13, u' ') +
           QStringLiteral("K.G.S.T. No.") + head.registration1);
    w.line(QStringLiteral("  Resi    : ") + LeftAlignText(head.residencePhone, 20) +
           QString(13, u' ') + QStringLiteral("C.S.T.   No. ") + head.registration2);
    w.line(QStringLiteral("  "));
    // The label stays the same whatever the payment mode.
    const QString title = head.boldOn + QStringLiteral("  CREDIT BILL NO. ") +
                          h.text(QStringLiteral("BNO")) + head.boldOff;
    // The 65 characters include the bold codes, so the visible text is padded to fewer. A longer
    // title is not cut and pushes the date to the right.
    w.line(title.leftJustified(65) + QStringLiteral(" Date :") +
           platform::dates::toDisplay(h.date(QStringLiteral("BDATE"))));
    w.line(BillWriter::rule78());
    for (const char *column : {"PRTYNAME", "PRTYADD1", "PRTYADD2"})
        w.line(QStringLiteral("  |") + LeftAlignText(h.text(QString::fromLatin1(column)), 76) +
               u'|');
    const QString tableRule = QStringLiteral("  |") + QString(76, u'-') + u'|';
    w.line(tableRule);
    w.line(head.boldOn + QStringLiteral("  |") + LeftAlignText(QStringLiteral("Sl"), 3) + u'|' +
           LeftAlignText(QStringLiteral("Item Description"), 36) + u'|' +
           LeftAlignText(QStringLiteral(" Qty."), 9) + u'|' +
           LeftAlignText(QStringLiteral("Rate."), 9) + u'|' +
           LeftAlignText(QStringLiteral("Amount."), 10) + u'|' +
           LeftAlignText(head.vatMode ? QStringLiteral("VAT.") : QStringLiteral("S.T.  "), 4) +
           u'|' + head.boldOff);
    w.line(tableRule);

    Money running;
    for (const platform::Row &r : rows) {
        // The carried total covers the rows already printed, because this row's amount is added
        // only after it is written. The first page takes 52 items (14 + 52 = 66), and the 53rd
        // starts a new page.
        w.breakAbove(65, &running, 5);
        const Money amount = r.money(QStringLiteral("AMT"));
        w.counted(QStringLiteral("  |") + LeftAlignText(r.text(QStringLiteral("SLNO")), 3) + u'|' +
                  LeftAlignText(r.text(QStringLiteral("PMALIAS")), 36) + u'|' +
                  RightAlignText(amount2(r.money(QStringLiteral("QTY"))), 9) + u'|' +
                  RightAlignText(amount2(r.money(QStringLiteral("RATE"))), 9) + u'|' +
                  RightAlignText(amount2(amount), 10) + u'|' +
                  RightAlignText(r.money(QStringLiteral("TAXPER")).toPlainText(), 4) + u'|');
        running += amount;
    }
    w.breakAbove(67, nullptr, 7);
    w.counted(BillWriter::totalsRow({}, BillWriter::ruleValue()));
    w.counted(BillWriter::totalsRow({}, BillWriter::amountValue(running)));
    if (lt > Money()) {
        w.counted(BillWriter::totalsRow(QStringLiteral("L.T."), BillWriter::amountValue(lt)));
        // Checked again because rows were added since the last test. If the items end at 66, the
        // subtotal takes the count to 68 and the L.T. row to 69, so this rule and total move to a
        // new page.
        w.breakAbove(67, nullptr, 7);
        w.counted(BillWriter::totalsRow({}, BillWriter::ruleValue()));
        // From here on the running total includes the L.T., so the grand total must not add it
        // again.
        running += lt;
        w.counted(BillWriter::totalsRow({}, BillWriter::amountValue(running)));
    }
    // Charges are summed apart from the running total, as no subtotal is printed after them.
    Money additions, deductions;
    for (const platform::Row &c :
         db.rows(QStringLiteral("SELECT NANAME, DRAMT, CRAMT FROM %1 WHERE TRANID = ?")
                     .arg(year.table(QStringLiteral("QEL0089SA_"))),
                 {h.integer(QStringLiteral("TRANID"))})) {
        const Money debit = c.money(QStringLiteral("DRAMT"));
        const Money credit = c.money(QStringLiteral("CRAMT"));
        const QString name = c.text(QStringLiteral("NANAME"));
        w.breakAbove(67, nullptr, 7);
        // The debit is tested first: a row with both sides above zero counts as a deduction only,
        // and one with neither prints nothing.
        if (debit > Money()) {
            w.counted(BillWriter::totalsRow(QStringLiteral("Less ") + name,
                                            BillWriter::amountValue(debit)));
            deductions += debit;
        } else if (credit > Money()) {
            w.counted(BillWriter::totalsRow(QStringLiteral("Add ") + name,
                                            BillWriter::amountValue(credit)));
            additions += credit;
        }
    }
    // The grand total and the foot never start below line 58 of a page.
    if (w.counter_ > 58) {
        if (w.counter_ < 74)
            for (int i = w.counter_; i < 67; ++i)
                w.line(QStringLiteral("  |   |") + QString(36, u' ') + u'|' + QString(9, u' ') +
                       u'|' + QString(9, u' ') + u'|' + QString(10, u' ') + u'|' +
                       QString(4, u' ') + u'|');
        w.pageBreak(nullptr, 7, true);
    }
    // Worked out from the printed rows, not taken from the stored NETAMT. Items of 100.00 with
    // L.T. 5.00, an addition of 10.00 and a deduction of 3.00 give 112.00.
    const Money grandTotal = running + additions - deductions;
    w.line(BillWriter::totalsRow({}, BillWriter::ruleValue()));
    w.line(
        BillWriter::totalsRow(QStringLiteral("GRAND TOTAL"), BillWriter::amountValue(grandTotal)));
    w.line(BillWriter::totalsRow({}, QString(10, u'=')));

    // AmountInWords() is not handed the total, only a fresh Money, so the total has to be in the
    // session state before the call.
    core::rt().vnGrandTotal = grandTotal;
    Money spelled;
    const QString words = core::AmountInWords(spelled);
    w.line(BillWriter::rule78());
    w.line(QStringLiteral("  |Rs.") + LeftAlignText(words, 72) + QStringLiteral(".|"));
    w.line(QStringLiteral("  |") + LeftAlignText(QStringLiteral(" Note. : "), 76) + u'|');
    w.line(BillWriter::rule78());
    w.line(QStringLiteral("  E. & O.E. ") + QString(32, u' ') + QStringLiteral("For ") +
           head.companyName);
    w.line({});
    w.line({});
    w.line(QString(58, u' ') + QStringLiteral("Authorised Signatory"));
    for (int i = 0; i < 5; ++i)
        w.line({});
    // Gives one byte per character, which keeps the printer codes intact; characters outside
    // Latin-1 are lost.
    return w.out_.toLatin1();
}

bool PrintSales(const platform::Db &db, const core::YearContext &year, const QString &invoiceNo) {
    core::RunTimeState &s = core::rt();
    SalesBillHead head;
    readSalesBillHead(head);
    head.companyName = s.vsCHEAD;
    head.vatMode = s.vbVATMode;
    head.doubleWidth = s.vvPrnDoubleWidth;
    head.boldOn = s.vvPrnBoldOn;
    head.boldOff = s.vvPrnBoldOff;
    const auto bytes = salesBillBytes(db, year, invoiceNo, head);
    // No value means the query found no lines, so nothing is sent to the printer.
    if (!bytes)
        return false;
    platform::printPlainText(*bytes, s.vbCPRINT_TOFILE ? QStringLiteral("SalesBill.txt")
                                                       : QStringLiteral("SalesBill"));
    return true;
}

// The names match the cells of salesReceiptRows() by position: cell 10 is Field11 and cell 13 is
// Field14. Both functions must keep to 14.
QStringList salesReceiptColumns() {
    QStringList columns;
    for (int i = 1; i <= 14; ++i)
        columns << QStringLiteral("Field%1").arg(i);
    return columns;
}

// Writes the items first, then a spacer, the charges heading, the tax and the charges. Like the
// bill, it overwrites the session's grand total.
std::vector<QVariantList> salesReceiptRows(const SalesReceiptInput &in) {
    core::rt().vnGrandTotal = in.grandTotal;
    Money spelled;
    const QString words = core::AmountInWords(spelled);
    std::vector<QVariantList> rows;
    // Cells a row leaves empty stay Null.
    const auto row = [&](QVariantList cells) {
        // Must come before the two assignments below: the callers pass at most 13 cells, so index
        // 13 does not exist until the list has grown.
        cells.resize(14);
        cells[10] = in.companyName;
        cells[13] = words;
        rows.push_back(std::move(cells));
    };
    int serial = 0;
    for (const SalesReceiptItem &i : in.items)
        row({in.number,
             in.date,
             in.customer,
             in.address1,
             ++serial,
             i.name,
             i.qty.toVariant(),
             i.discount.toVariant(),
             i.amount.toVariant(),
             i.total.toVariant(),
             {},
             in.companyStreet,
             in.officePhone});
    // The spacer is written even when nothing follows it, and like the other rows it carries the
    // company name and the words.
    row({{}, {}, {}, {}, {}, QStringLiteral(" ")});
    if (!in.charges.empty())
        row({{}, {}, {}, {}, {}, QStringLiteral("Other Charges")});
    // A tax of zero or less gets no row. The tax does not depend on the charges, so it can appear
    // without the "Other Charges" heading.
    if (in.netTax > Money())
        row({{},
             {},
             {},
             {},
             {},
             QStringLiteral("          Tax Collected"),
             {},
             {},
             in.netTax.toVariant()});
    // A debit is shown as a negative amount, so 5.00 becomes -5.00, where the bill prints "Less"
    // and a positive figure. Serial 0 keeps charges out of the item numbering.
    for (const SalesReceiptCharge &c : in.charges)
        row({in.number,
             in.date,
             in.customer,
             in.address1,
             0,
             QString(10, u' ') + c.name,
             0,
             0,
             (c.debit > Money() ? -c.debit : c.credit).toVariant(),
             0,
             {},
             in.companyStreet,
             in.officePhone});
    return rows;
}

} // namespace tarvik::trading::sales
