/*
 * Turns a document's figures and texts into row values and measures those texts before anything is
 * written. The two line-text builders trim as the rows are stored, and checkDocumentTexts holds
 * their result against the year's tables: header first, then lines, then the voucher.
 * writeAccountRows stores the account rows themselves. No state is kept here, so the caller sets
 * the order: check the texts, draw the numbers, then write.
 */
#include "trading/common/DocumentRows.h"

namespace tarvik::trading::common {

using platform::Db;

// A null QString would bind as SQL NULL, so it becomes an empty string that is not null; a string
// that is merely empty passes through unchanged.
QVariant textValue(const QString &value) {
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// The whole trimmed text must be a number: " 42 " gives 42, while 12.5, 12a and a value beyond 64
// bits fail the conversion and give 0.
qint64 numberValue(const QString &text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString yearTable(const core::YearContext &year, const char *base) {
    return year.table(QString::fromLatin1(base));
}

qint64 productGroup(const Db &db, qint64 product) {
    return platform::toInteger(
        db.scalar(QStringLiteral("SELECT PGRCODE FROM QEL0004 WHERE PMCODE = ?"), {product}));
}

void writeAccountRows(const Db &db, const QString &table, const std::vector<AccountLine> &rows,
                      qint64 tranId, bool postedOnly) {
    for (const AccountLine &a : rows) {
        const platform::Money debit = a.debit.value_or(platform::Money()),
                              credit = a.credit.value_or(platform::Money());
        // An amount of 0 or less counts as none, but one positive side is enough: debit -5 with an
        // empty credit is left out, while debit -5 with credit 10 is written with both figures.
        if (postedOnly &&
            (a.code == 0 || (debit <= platform::Money() && credit <= platform::Money())))
            continue;
        platform::insertRow(db, table,
                            {{"NACCODE", a.code},
                             {"NANAME", textValue(a.name.trimmed())},
                             {"DRAMT", debit.toVariant()},
                             {"CRAMT", credit.toVariant()},
                             {"NARRATION", textValue(a.narration.trimmed())},
                             {"TRANID", tranId}});
    }
}

QHash<QString, QString> documentFields() {
    return {{QStringLiteral("VRREF"), QStringLiteral("Reference")},
            {QStringLiteral("BNO"), QStringLiteral("Number")},
            {QStringLiteral("ORDNO"), QStringLiteral("Order No")},
            {QStringLiteral("PRTYNAME"), QStringLiteral("Party")},
            {QStringLiteral("PRTYADD1"), QStringLiteral("Address 1")},
            {QStringLiteral("PRTYADD2"), QStringLiteral("Address 2")},
            {QStringLiteral("PRTYADD3"), QStringLiteral("Address 3")},
            {QStringLiteral("DISC"), QStringLiteral("Description")},
            {QStringLiteral("PID"), QStringLiteral("Project")},
            {QStringLiteral("PNAME"), QStringLiteral("Project")},
            {QStringLiteral("PROJECT"), QStringLiteral("Project")},
            {QStringLiteral("MODE"), QStringLiteral("Mode")},
            {QStringLiteral("PMUNIT"), QStringLiteral("Unit")},
            {QStringLiteral("DESCRIPTION"), QStringLiteral("Description")},
            {QStringLiteral("PCID"), QStringLiteral("Profit centre")},
            {QStringLiteral("CATAG"), QStringLiteral("Category")},
            {QStringLiteral("REFE"), QStringLiteral("Reference")},
            {QStringLiteral("NANAME"), QStringLiteral("Account Name")},
            {QStringLiteral("NARRATION"), QStringLiteral("Narration")}};
}

void checkDocumentTexts(const Db &db, const core::YearContext &year, const char *headerTable,
                        const platform::RowValues &header, const char *lineTable,
                        const std::vector<LineTexts> &lines,
                        const std::optional<core::VoucherHeader> &voucher,
                        const QHash<QString, QString> &fields) {
    platform::checkTextLengths(db, yearTable(year, headerTable), header,
                               platform::captionedFields(fields));
    const QString linesOf = yearTable(year, lineTable);
    // The captions are built anew for each line because they carry its grid row: a DESCRIPTION too
    // long on row 3 is named "Row 3, Description".
    for (const LineTexts &line : lines)
        platform::checkTextLengths(
            db, linesOf, line.texts,
            platform::captionedFields(fields, QStringLiteral("Row %1, ").arg(line.row)));
    // A document that posts nothing passes no voucher, and its checks end with the lines.
    if (voucher)
        core::checkVoucherTexts(db, year, *voucher, {});
}

// The unit goes in untrimmed, unlike the other two texts, so its length is measured with any
// blanks it has.
LineTexts itemLineTexts(int row, const QString &unit, const QString &lineText,
                        const QString &profitCentre) {
    return {
        row,
        {{"PMUNIT", unit}, {"DESCRIPTION", lineText.trimmed()}, {"PCID", profitCentre.trimmed()}}};
}

LineTexts manualLineTexts(int row, const QString &narration, const QString &reference,
                          const QString &profitCentre) {
    return {row,
            {{"DESCRIPTION", narration.trimmed()},
             {"REFE", reference.trimmed()},
             {"PCID", profitCentre.trimmed()}}};
}

} // namespace tarvik::trading::common
