/*
 * Fills the parameter fields of the printed VAT return from the company's row for the year and the
 * VAT totals of the period. The company block and the totals are read first, then everything is
 * turned into text here, so the template receives finished strings. Nothing is printed at this
 * point: the caller gets the filled description and passes it on.
 */
#include "reports/trading/UkVatReport.h"

#include "platform/Dates.h"
#include "reports/final/VatReturn.h"

#include <QLocale>

namespace tarvik::reports::trading {

using platform::Money;

namespace {

// The C locale keeps the month names English whatever the machine's language; an invalid date
// gives an empty string.
QString printedDate(const QDate &d) {
    return QLocale::c().toString(d, QStringLiteral("dd MMM yyyy"));
}

} // namespace

VatCompanyBlock vatCompanyBlock(const platform::Db &db, const QString &yearId) {
    VatCompanyBlock b;
    const auto row =
        db.row(QStringLiteral("SELECT CHEAD, CSTREET, CSTREET2, CTOWN, CCOUNTRY, CPIN, CVATNO "
                              "FROM QEL0001 WHERE YEARID = ?"),
               {yearId});
    if (!row)
        return b;
    QString address = row->text(QStringLiteral("CHEAD"));
    // Empty parts are skipped, so a company without a second street line gets no blank line in its
    // address.
    for (const char *line : {"CSTREET", "CSTREET2", "CTOWN", "CCOUNTRY", "CPIN"}) {
        const QString value = row->text(QLatin1String(line));
        if (!value.isEmpty())
            address += QStringLiteral("\r\n") + value;
    }
    b.address = address.toUpper();
    b.vatNumber = row->text(QStringLiteral("CVATNO"));
    return b;
}

engine::TemplatePrint ukVatReportPrint(const platform::Db &db, const core::YearContext &year,
                                       const QDate &from, const QDate &to,
                                       const QString &returnDueText) {
    const VatCompanyBlock company = vatCompanyBlock(db, year.yearId);
    const final::VatViewTotals t = final::vatViewTotals(db, year, from, to);
    // Signed: output VAT of 200.00 and input VAT of 250.00 give -50.00, and box 5 receives it that
    // way.
    const Money net = t.outputVat - t.inputVat;
    const QDate due = platform::dates::parseDisplay(returnDueText);

    engine::TemplatePrint p;
    p.fileName = QStringLiteral("UKVATReport.rpt");
    p.connect = false;
    auto &f = p.parameterFields;
    f[0] = engine::parameterField(QStringLiteral("Address"), company.address);
    f[1] = engine::parameterField(QStringLiteral("RegNo"), company.vatNumber);
    // Month without padding, then the year's last two digits padded with a zero: a period ending
    // on 31 March 2009 gives "3 09". Only the end date counts.
    f[2] = engine::parameterField(
        QStringLiteral("Period"),
        QStringLiteral("%1 %2").arg(to.month()).arg(to.year() % 100, 2, 10, QLatin1Char('0')));
    f[3] = engine::parameterField(QStringLiteral("ForThePeriodFrom"), printedDate(from));
    f[4] = engine::parameterField(QStringLiteral("ForThePeriodTo"), printedDate(to));
    f[5] = engine::parameterField(QStringLiteral("ReturnDueDate"),
                                  due.isValid() ? printedDate(due) : returnDueText);
    // The fields named "1" to "9" are the boxes, box n at index n + 5. Box 2's zero is written
    // again inside box 3's sum, and `net` starts from box 1, so a box 2 with a real amount has to
    // be carried into both.
    f[6] = engine::parameterField(QStringLiteral("1"), t.outputVat.toString(2));
    f[7] = engine::parameterField(QStringLiteral("2"), Money().toString(2));
    f[8] = engine::parameterField(QStringLiteral("3"), (t.outputVat + Money()).toString(2));
    f[9] = engine::parameterField(QStringLiteral("4"), t.inputVat.toString(2));
    f[10] = engine::parameterField(QStringLiteral("5"), net.toString(2));
    f[11] = engine::parameterField(QStringLiteral("6"), t.outputNet.toString(2));
    f[12] = engine::parameterField(QStringLiteral("7"), t.inputNet.toString(2));
    f[13] = engine::parameterField(QStringLiteral("8"), Money().toString(2));
    f[14] = engine::parameterField(QStringLiteral("9"), Money().toString(2));
    return p;
}

} // namespace tarvik::reports::trading
