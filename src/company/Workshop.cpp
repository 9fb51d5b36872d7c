/*
 * Bulk data tools that import, rebuild, copy or renumber rows, each committing once at its end.
 * The two sheet tools, importParties and setCityUrls, read cells as text through cellText and take
 * the rows that rowsBeforeEnd counts. resetSummaryRows and copyCustomersToCompanion work on whole
 * sets in SQL, while numberHotelLines rewrites its table line by line. The optional callbacks run
 * inside the open transaction, so what they report is not final until the function returns.
 */
#include "company/Workshop.h"

#include "core/posting/NumberSeries.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "platform/RowWriter.h"

#include <QDate>

namespace tarvik::company {

using platform::Db;
using platform::RowValues;
using platform::Sheet;
using platform::UserError;

namespace {

// The party columns read from the sheet as texts, in the party table's order.
const char *const partyTexts[] = {
    "PRTYUSRCODE",   "PRTYNAME",   "PRTYALIAS",   "PRTYADD1",     "PRTYADD2",    "PRTYADD3",
    "PRTYADD4",      "PRTYAREA",   "PRTYPHONE",   "PRTYEMAIL",    "PRTYFAX",     "PRTYITNO",
    "PRTYVATNO",     "CUSTDLNO1",  "CUSTDLNO2",   "PRTYPHONEH",   "PRTYPHONEM",  "PRTYPHONEP",
    "MEMO",          "PRTYEMAILP", "PRTYEMAILO",  "PRTYADD1P",    "PRTYADD2P",   "PRTYADD3P",
    "PRTYADD4P",     "PRTYAREAP",  "PRTYPOSTALB", "PRTYCOUNTRYB", "PRTYPOSTALP", "PRTYCOUNTRYP",
    "ActiveAddrType"};

// A cell as text: a blank cell is "", a whole number has no decimals.
QString cellText(const QVariant &v) {
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // A double that survives the trip through qint64 is whole: 1024.0 becomes "1024", while
        // 10.5 goes on to toString.
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    if (v.typeId() == QMetaType::QDate)
        return platform::dates::toDisplay(v.toDate());
    return v.toString();
}

// A whole number the sheet must give for the row to be written.
qint64 requiredNumber(const Sheet &sheet, qsizetype r, const char *column) {
    const QString text = cellText(sheet.value(r, QString::fromLatin1(column))).trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    // "12" and 12.0 both pass and give 12; a blank cell, "abc" and "12.5" are refused. r counts
    // from 0, so the message adds 1.
    if (text.isEmpty() || !ok || value != double(qint64(value)))
        throw UserError(QStringLiteral("Row %1 of the sheet has no valid %2: \"%3\".")
                            .arg(r + 1)
                            .arg(QLatin1String(column), text));
    return qint64(value);
}

// Three kinds of cell pass: a real date, a blank cell, which becomes the variant of an invalid
// QDate, and text that parseDisplay can read. Other text throws, so a mistyped date is not
// mistaken for a blank one.
QVariant sheetDate(const Sheet &sheet, qsizetype r, const char *column) {
    const QVariant v = sheet.value(r, QString::fromLatin1(column));
    if (v.typeId() == QMetaType::QDate)
        return platform::dates::toVariant(v.toDate());
    const QString text = cellText(v).trimmed();
    if (text.isEmpty())
        return platform::dates::toVariant(QDate());
    const QDate d = platform::dates::parseDisplay(text);
    if (!d.isValid())
        throw UserError(QStringLiteral("Row %1 of the sheet has no valid %2: \"%3\".")
                            .arg(r + 1)
                            .arg(QLatin1String(column), text));
    return platform::dates::toVariant(d);
}

// Builds the row without touching the database and throws when a needed cell is bad. importParties
// relies on both: it calls this with code 0 just to check, dropping the result, and again with the
// drawn code to write. A new rule for a cell belongs here, so that the check pass applies it too.
RowValues partyRow(const Sheet &sheet, qsizetype r, qint64 code) {
    RowValues row;
    row.set(QStringLiteral("PRTYCODE"), code);
    for (const char *c : partyTexts) {
        const QString column = QString::fromLatin1(c);
        const QString text = cellText(sheet.value(r, column));
        // The third address lines are taken as they are.
        const bool asItIs =
            column == QLatin1String("PRTYADD3") || column == QLatin1String("PRTYADD3P");
        row.set(column, asItIs ? text : text.trimmed());
    }
    row.set(QStringLiteral("PRTYAREACODE"),
            qint64(core::leadingNumber(cellText(sheet.value(r, QStringLiteral("PRTYAREACODE"))))));
    for (const char *zero : {"PRTYCREDITLIMIT", "PRTYEXTRA1", "PRTYEXTRA2", "PRTYEXTRA3"})
        row.set(QString::fromLatin1(zero), 0);
    row.set(QStringLiteral("NACCODE"), requiredNumber(sheet, r, "NACCODE"));
    row.set(QStringLiteral("PRTYCUSTORSUPP"), requiredNumber(sheet, r, "PRTYCUSTORSUPP"));
    row.set(QStringLiteral("PRTYMEMORNOT"), 1);
    row.set(QStringLiteral("LUPDATE"), sheetDate(sheet, r, "LUPDATE"));
    row.set(QStringLiteral("UID"), requiredNumber(sheet, r, "UID"));
    return row;
}

// Each of the three summary tables: its key, its master, and the zero row's other columns.
struct SummaryTable {
    // zeroColumns and zeroValues are pasted into the INSERT and pair by position, so both need the
    // same length and order. BDATE and the key are not listed, because resetSummaryRows supplies
    // them.
    const char *table;
    const char *key;
    const char *master;
    const char *zeroColumns;
    const char *zeroValues;
};
// The QEL0022 values must agree with the balance rows that importParties writes for a new party.
const SummaryTable summaryTables[] = {
    {"QEL0014", "NACCODE", "QEL0011", "FLAG1, FLAG2, DRAMT, CRAMT, EXTRA1, EXTRA2",
     "1, 0, 0, 0, 0, 0"},
    {"QEL0022", "PRTYCODE", "QEL0002", "FLAG1, FLAG2, DRAMT, CRAMT", "1, 0, 0, 0"},
    {"QEL0015", "PMCODE", "QEL0004", "PMSTOCKIN, PMSTOCKOUT", "0, 0"},
};

} // namespace

// Works in three passes: check the rows, draw the codes, write. A sheet of 3 rows draws 3 codes,
// then adds 3 rows to QEL0002 and 6 to QEL0022, two for each party.
std::vector<qint64> importParties(const Db &db, const core::YearContext &year, const Sheet &sheet,
                                  const std::function<void(int, const QString &)> &row) {
    const qsizetype count = sheet.rowsBeforeEnd();
    // Every row is checked before a number is drawn or a row written.
    for (qsizetype r = 0; r < count; ++r)
        partyRow(sheet, r, 0);
    std::vector<qint64> codes;
    for (qsizetype r = 0; r < count; ++r) {
        // codes[r] belongs to sheet row r, which the write loop depends on. The number drawn from
        // AUTOCUST is not used; only its advance matters.
        codes.push_back(core::drawNumber(db, year, QStringLiteral("PRTYCODENO")));
        core::drawNumber(db, year, QStringLiteral("AUTOCUST"));
    }
    platform::Transaction tx(db);
    for (qsizetype r = 0; r < count; ++r) {
        const qint64 code = codes[size_t(r)];
        platform::insertRow(db, QStringLiteral("QEL0002"), partyRow(sheet, r, code));
        for (const QDate &date : {year.start, year.end})
            platform::insertRow(db, QStringLiteral("QEL0022"),
                                {{"BDATE", platform::dates::toVariant(date)},
                                 {"PRTYCODE", code},
                                 {"FLAG1", 1},
                                 {"FLAG2", 0},
                                 {"DRAMT", 0},
                                 {"CRAMT", 0}});
        // This runs before the commit, so a party already reported is not kept if a later row
        // fails. An exception from the callback stops the import as well.
        if (row)
            row(int(r + 1), cellText(sheet.value(r, QStringLiteral("PRTYNAME"))).trimmed());
    }
    tx.commit();
    return codes;
}

// Deletes before it inserts, so that a key ends with one row for each date. The DELETE goes by
// year.start and year.end while the INSERT takes SDATE and EDATE from QEL0001, so the context
// passed in must hold the same dates as that year's row.
qint64 resetSummaryRows(const Db &db, const core::YearContext &year) {
    platform::dialect::checkYearId(year.yearId);
    platform::Transaction tx(db);
    qint64 codes = 0;
    for (const SummaryTable &t : summaryTables) {
        const QString table = QString::fromLatin1(t.table);
        const QString key = QString::fromLatin1(t.key);
        const QString master = QString::fromLatin1(t.master);
        // The subquery limits the delete to keys present in the master. Names cannot be bound in
        // SQL, so they are filled in from summaryTables, while dates and the year id are bound.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE BDATE IN (?, ?) AND %2 IN (SELECT %2 FROM %3)")
                    .arg(table, key, master),
                {platform::dates::toVariant(year.start), platform::dates::toVariant(year.end)});
        // The dates come from the year's own row, so the statement binds only the year id.
        for (const char *date : {"SDATE", "EDATE"})
            db.exec(QStringLiteral("INSERT INTO %1 (BDATE, %2, %3) SELECT Y.%4, M.%2, %5 FROM %6 M "
                                   "CROSS JOIN QEL0001 Y WHERE Y.YEARID = ?")
                        .arg(table, key, QLatin1String(t.zeroColumns), QLatin1String(date),
                             QLatin1String(t.zeroValues), master),
                    {year.yearId});
        // Counts master rows, not rows written: 10 accounts, 5 parties and 20 products add up to
        // 35, although they take 70 summary rows.
        codes +=
            platform::toInteger(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(master)));
    }
    tx.commit();
    return codes;
}

CompanionCopy copyCustomersToCompanion(const Db &db) {
    // The text ends in AND, so each statement built on it has to add a condition of its own.
    const QString customers = QStringLiteral(" FROM QEL0002 WHERE PRTYCUSTORSUPP = 0 AND ");
    // One address block of each customer: its type, its four address columns, and which
    // customers still need it.
    const auto addresses = [&](const char *type, const char *suffix, const QString &missing) {
        // %2 is the ending of the address columns: with "P", PRTYADD1%2 reads PRTYADD1P, and with
        // "" it reads PRTYADD1. The phone, fax and email columns are the same for both types.
        return db.exec(
            QStringLiteral(
                "INSERT INTO SCUT101 (CUSTCO, TYPE, ADD1, ADD2, ADD3, ADD4, ADD5, CONTID, VATNO, "
                "COTNAM, CONTRA, TELEB, TELEH, TELEM, TELEP, FAX, EMAILB, EMAILP, EMAILO, WEBB, "
                "WEBO, USRID, L_UPDATE) SELECT PRTYCODE, '%1', PRTYADD1%2, PRTYADD2%2, PRTYADD3%2, "
                "PRTYADD4%2, '', 'GB', PRTYVATNO, '', '', PRTYPHONE, PRTYPHONEH, PRTYPHONEM, "
                "PRTYPHONEP, PRTYFAX, PRTYEMAIL, PRTYEMAILP, PRTYEMAILO, '', '', UID, LUPDATE")
                .arg(QLatin1String(type), QLatin1String(suffix)) +
            customers + missing);
    };
    CompanionCopy copy;
    platform::Transaction tx(db);
    copy.customers = db.exec(
        QStringLiteral("INSERT INTO SCUT100 (CUSTCO, CUSTUSRCODE, TITLE, NAME, ACSTAT, ACTIVETYPE, "
                       "PAYTERM, PAYM, CREDLIMIT, NEXTCREDDATE, CREDREF, INCLUDORD, BUREAU, "
                       "RESTRICTMAIL, NOTES, GRPID, DEFACCODE, LOGINID, MAILID, LOGINPWD, MEMO, "
                       "L_UPDATE, USRID) SELECT PRTYCODE, PRTYUSRCODE, '', PRTYNAME, 'A', 'I', '', "
                       "'', PRTYCREDITLIMIT, LUPDATE, '', 0, '', 0, '', 'WH', 2, PRTYUSRCODE, '', "
                       "'', MEMO, LUPDATE, UID") +
        customers +
        QStringLiteral("NOT EXISTS (SELECT 1 FROM SCUT100 S WHERE S.CUSTCO = QEL0002.PRTYCODE)"));
    // Must run before the postal insert. It skips a customer that has a SCUT101 row of whatever
    // type, so if the 'P' row went in first, a new customer with a postal address would get no 'I'
    // row.
    copy.invoiceAddresses = addresses(
        "I", "",
        QStringLiteral("NOT EXISTS (SELECT 1 FROM SCUT101 S WHERE S.CUSTCO = QEL0002.PRTYCODE)"));
    copy.postalAddresses = addresses(
        "P", "P",
        QStringLiteral("ActiveAddrType = 'Postal Address' AND NOT EXISTS (SELECT 1 FROM SCUT101 S "
                       "WHERE S.CUSTCO = QEL0002.PRTYCODE AND S.TYPE = 'P')"));
    tx.commit();
    return copy;
}

qint64 setCityUrls(const Db &db, const Sheet &sheet,
                   const std::function<void(int, const QVariantList &)> &row) {
    const qsizetype count = sheet.rowsBeforeEnd();
    qint64 updated = 0;
    platform::Transaction tx(db);
    for (qsizetype r = 0; r < count; ++r) {
        const QString code = cellText(sheet.value(r, QStringLiteral("CITYCODE"))).trimmed();
        const QString url = cellText(sheet.value(r, QStringLiteral("URL")));
        // Called before the update, and also for a code that matches no city, so there can be more
        // calls than rows updated.
        if (row)
            row(int(r + 1), {code, cellText(sheet.value(r, QStringLiteral("CITYID"))), url});
        // CITYCODE is the city's row number: the number the cell begins with.
        updated += db.exec(QStringLiteral("UPDATE CityCodes SET URL = ? WHERE CITYCODE = ?"),
                           {url, qint64(core::leadingNumber(code))});
    }
    tx.commit();
    return updated;
}

qint64 numberHotelLines(const Db &db, const std::function<void(const QString &)> &folder) {
    // The lines have no key of their own: they are read in order, emptied and written back
    // numbered, in one transaction.
    platform::Transaction tx(db);
    // The sort brings each folder's lines together, which the change of folder below relies on,
    // and keeps their earlier SLNO order. The lines have to be in memory by now, as the table is
    // emptied next.
    const auto lines =
        db.rows(QStringLiteral("SELECT * FROM HotelDetails ORDER BY FOLDERNO, SLNO"));
    db.exec(QStringLiteral("DELETE FROM HotelDetails"));
    QString previous;
    qint64 counter = 0;
    bool first = true;
    for (const platform::Row &line : lines) {
        RowValues row;
        QString folderNo;
        for (int i = 0; i < line.size(); ++i) {
            const QString name = line.columnName(i);
            if (!platform::dialect::isIdentifier(name))
                continue;
            if (name.compare(QLatin1String("FOLDERNO"), Qt::CaseInsensitive) == 0)
                folderNo = line.at(i).toString();
            row.set(name, line.at(i));
        }
        // first is needed because previous starts empty: a blank folder number at the top would
        // compare equal to it, and its lines would be numbered from 0 without a callback.
        if (first || folderNo != previous) {
            counter = 1;
            if (folder)
                folder(folderNo);
        }
        first = false;
        previous = folderNo;
        // Set after the copied columns, so that the new number takes the old one's place. SLNO 5
        // and 9 in one folder and 2 in the next become 1, 2 and 1.
        row.set(QStringLiteral("SLNO"), counter++);
        platform::insertRow(db, QStringLiteral("HotelDetails"), row);
    }
    tx.commit();
    return qint64(lines.size());
}

} // namespace tarvik::company
