/*
 * Reads, checks and stores the tax codes of QEL0012. The accountColumns table ties the six account
 * column pairs to the positions of TaxAccount, and both reading and saving loop over it, so the
 * table, the enum and the accounts arrays must keep the same order. A save builds one row for both
 * cases, validates it, and then either updates the code being edited or draws a number and
 * inserts. checkTaxCode is expected to have passed first, because the save does not look for a
 * missing name, type or account.
 */
#include "accounts/masters/TaxCodes.h"

#include "core/posting/NumberSeries.h"
#include "platform/RowWriter.h"

namespace tarvik::accounts::masters {

using platform::Db;

namespace {

// The code and name columns of each account, in TaxAccount order.
const std::array<std::pair<const char *, const char *>, 6> accountColumns{{
    {"TAXACCCODE", "TAXACNAME"},
    {"SALEACCCODE", "SALEACNAME"},
    {"SALESRACCCODE", "SALESRACNAME"},
    {"TAXACCCODE_PUR", "TAXACNAME_PUR"},
    {"PURchACCCODE", "PURchNAME"},
    {"PURchRetACCCODE", "PURchRetNAME"},
}};

// Shared by the single and the list reader, which append their own WHERE or ORDER BY with a
// leading space. A column that taxCodeOf reads must be listed here too.
const QString selectCodes = QStringLiteral(
    "SELECT TAXNO, TAXTYPE, TAXNAME, TAXRATE, TAXACCCODE, TAXACNAME, SALEACCCODE, SALEACNAME, "
    "SALESRACCCODE, SALESRACNAME, TAXACCCODE_PUR, TAXACNAME_PUR, PURchACCCODE, PURchNAME, "
    "PURchRetACCCODE, PURchRetNAME, UID, L_UPDATE FROM QEL0012");

TaxCode taxCodeOf(const platform::Row &r) {
    TaxCode t;
    t.number = r.integer(QStringLiteral("TAXNO"));
    t.type = r.text(QStringLiteral("TAXTYPE")).trimmed();
    t.name = r.text(QStringLiteral("TAXNAME"));
    t.rate = r.money(QStringLiteral("TAXRATE"));
    for (size_t i = 0; i < accountColumns.size(); ++i) {
        // Position i means the same account on both sides: i = 1 reads SALEACCCODE and SALEACNAME
        // into accounts[Sales].
        t.accounts[i].code = r.integer(QString::fromLatin1(accountColumns[i].first));
        t.accounts[i].name = r.text(QString::fromLatin1(accountColumns[i].second));
    }
    t.uid = r.integer(QStringLiteral("UID"));
    t.updated = r.date(QStringLiteral("L_UPDATE"));
    return t;
}

} // namespace

platform::StoredCopy taxCodeCopy(const Db &db, qint64 number) {
    return platform::StoredCopy::read(db, {{QStringLiteral("QEL0012"), {{"TAXNO", number}}}});
}

std::optional<TaxCode> readTaxCode(const Db &db, qint64 number) {
    const auto r = db.row(selectCodes + QStringLiteral(" WHERE TAXNO = ?"), {number});
    if (!r)
        return std::nullopt;
    return taxCodeOf(*r);
}

std::vector<TaxCode> readTaxCodes(const Db &db) {
    std::vector<TaxCode> codes;
    for (const auto &r : db.rows(selectCodes + QStringLiteral(" ORDER BY TAXNO")))
        codes.push_back(taxCodeOf(r));
    return codes;
}

qint64 taxCounterPreview(const Db &db, const core::YearContext &year) {
    const QVariant v =
        db.scalar(QStringLiteral("SELECT TAXNO FROM QEL0001 WHERE YEARID = ?"), {year.yearId});
    // An invalid variant means that the year has no row, which is reported as 0 and not as an
    // error.
    return v.isValid() ? platform::toInteger(v) : 0;
}

// Inverse of taxTypeIndex: 2 gives "N" and "N" gives 2. The empty result for other positions is
// also how checkTaxCode recognises that no type is selected.
QString taxTypeLetter(int typeIndex) {
    switch (typeIndex) {
    case 0:
        return QStringLiteral("C");
    case 1:
        return QStringLiteral("L");
    case 2:
        return QStringLiteral("N");
    default:
        return {};
    }
}

int taxTypeIndex(const QString &letter) {
    // Trimmed so that a letter stored with padding still finds its list position.
    const QString l = letter.trimmed();
    return l == QLatin1String("C")   ? 0
           : l == QLatin1String("L") ? 1
           : l == QLatin1String("N") ? 2
                                     : -1;
}

std::optional<TaxRefusal> checkTaxCode(const TaxEntry &e) {
    // Comes first because a rate that could not be read leaves e.rate without the typed value; the
    // reason is kept in cells.
    if (!e.cells.refusal().isEmpty())
        return TaxRefusal{e.cells.refusal(), 0, QStringLiteral("txtTaxRate")};
    if (e.name.trimmed().isEmpty())
        return TaxRefusal{QStringLiteral("Please Specify the Tax Name"), 0,
                          QStringLiteral("txtTaxName")};
    if (taxTypeLetter(e.typeIndex).isEmpty())
        return TaxRefusal{QStringLiteral("Please Select the Tax Type"), 0,
                          QStringLiteral("cmType")};
    // Of the six accounts, just Sales and Purchase are compulsory. The two tax and two return
    // accounts may stay at code 0. The middle value of the refusal is the tab to open, 1 for sales
    // and 2 for purchase.
    if (e.accounts[Sales].code == 0)
        return TaxRefusal{QStringLiteral("Please Specify the Sales Account"), 1,
                          QStringLiteral("BtnH2Sales")};
    if (e.accounts[Purchase].code == 0)
        return TaxRefusal{QStringLiteral("Please Specify the Purchase Account"), 2,
                          QStringLiteral("BtnH2Pur")};
    return std::nullopt;
}

qint64 saveTaxCode(const Db &db, const core::YearContext &year, const TaxEntry &e, qint64 uid,
                   const QDate &programDate) {
    // TAXNO is left out on purpose: an update uses it as the key, and an insert adds it once the
    // number is known.
    platform::RowValues row{{"TAXTYPE", taxTypeLetter(e.typeIndex)},
                            {"TAXNAME", e.name.trimmed()},
                            {"TAXRATE", e.rate.toVariant()}};
    for (size_t i = 0; i < accountColumns.size(); ++i) {
        row.set(QString::fromLatin1(accountColumns[i].first), e.accounts[i].code);
        row.set(QString::fromLatin1(accountColumns[i].second), e.accounts[i].name.trimmed());
    }
    row.set(QStringLiteral("UID"), uid).set(QStringLiteral("L_UPDATE"), programDate);
    // Refused before a number is drawn, so a refusal uses none up.
    e.cells.refuseUnread();
    // The length check names the caption "Tax Name" for TAXNAME, so the user is told about the box
    // and not the column.
    platform::checkTextLengths(
        db, QStringLiteral("QEL0012"), row,
        platform::captionedFields({{QStringLiteral("TAXNAME"), QStringLiteral("Tax Name")}}));
    if (e.editing) {
        // An edit of a code another user has just deleted writes it again under its number.
        platform::Transaction tx(db);
        // The count of updated rows tells whether the code still exists. Editing number 12 after
        // its row has gone updates 0 rows, so 12 is added to the row and inserted, within the same
        // transaction.
        if (platform::updateRow(db, QStringLiteral("QEL0012"), row, {{"TAXNO", *e.editing}}) == 0) {
            row.set(QStringLiteral("TAXNO"), *e.editing);
            platform::insertRow(db, QStringLiteral("QEL0012"), row);
        }
        tx.commit();
        return *e.editing;
    }
    // The drawn value is used as it is, unlike a representative's id, which adds 1: with the
    // counter at 7 the new code is number 7.
    const qint64 number = core::drawNumber(db, year, QStringLiteral("TAXNO"));
    row.set(QStringLiteral("TAXNO"), number);
    platform::insertRow(db, QStringLiteral("QEL0012"), row);
    return number;
}

} // namespace tarvik::accounts::masters
