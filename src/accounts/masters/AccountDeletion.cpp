#include "accounts/masters/AccountDeletion.h"

#include "core/posting/SaveLocks.h"
#include "platform/Dialect.h"
#include "platform/Money.h"

#include <QRegularExpression>
#include <QSet>

namespace tarvik::accounts::masters {

using platform::Db;

namespace {

// A row of the year's table `base` + year id for `column` = code; a missing table has none.
bool yearTableHasRow(const Db &db, const core::YearContext &year, const QString &base,
                     const QString &column, qint64 code) {
    const QString table = year.table(base);
    if (!platform::dialect::tableExists(db, table))
        return false;
    return db
        .row(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, column), {code})
        .has_value();
}

// The per-year families that name a party. The open year's party lines and its stock document
// headers are the ones the explorer has always looked at, in this order.
constexpr const char *openYearFamilies[] = {"QEL0023_",   "QEL0008PO_", "QEL0008PU_",
                                            "QEL0008PR_", "QEL0008QT_", "QEL0008SA_",
                                            "QEL0008SR_", "QEL0008SQT_"};
// The other headers of documents that post to a party: service, transfer and manual documents.
constexpr const char *otherDocumentFamilies[] = {"QEL0008SINV_", "QEL0008SPER_", "QEL0008TR_INOUT_",
                                                 "QMANSAH_",     "QMANSRH_",     "QMANPUH_",
                                                 "QMANPRH_"};
// Tables of every year that name a party: open items, bill records and travel invoices.
constexpr const char *allYearTables[] = {"TACR", "TACP", "BillDetails", "Invoice"};

// The company's years, as QEL0001 lists them, the open one among them.
QStringList companyYearIds(const Db &db, const core::YearContext &open) {
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    QStringList years{open.yearId};
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT YEARID FROM QEL0001 ORDER BY YEARID"))) {
        const QString id = r.text(QStringLiteral("YEARID")).trimmed();
        if (fourDigits.match(id).hasMatch() && !years.contains(id))
            years << id;
    }
    return years;
}

// Why a party may not go: a line, an open item, a document or a balance of any year would be
// left naming a party that no longer exists, and its control account would keep money its parties
// no longer add up to. One indexed look-up a table; a per-year table the company lacks counts as
// empty.
std::optional<QString> partyHoldsMoney(const Db &db, const core::YearContext &year, qint64 code) {
    QSet<QString> tables;
    for (const QString &t : platform::dialect::listTables(db))
        tables.insert(t.toLower());
    const auto hasRow = [&](const QString &table) {
        return tables.contains(table.toLower()) &&
               db.row(QStringLiteral("SELECT 1 FROM %1 WHERE PRTYCODE = ? LIMIT 1").arg(table),
                      {code})
                   .has_value();
    };
    for (const char *base : openYearFamilies)
        if (hasRow(year.table(QString::fromLatin1(base))))
            return DeletionNotPossible;
    const QStringList years = companyYearIds(db, year);
    for (const QString &id : years) {
        if (id != year.yearId)
            for (const char *base : openYearFamilies)
                if (hasRow(platform::dialect::yearTable(QString::fromLatin1(base), id)))
                    return PartyTransactionFound;
        for (const char *base : otherDocumentFamilies)
            if (hasRow(platform::dialect::yearTable(QString::fromLatin1(base), id)))
                return PartyTransactionFound;
    }
    for (const char *table : allYearTables)
        if (hasRow(QString::fromLatin1(table)))
            return PartyTransactionFound;
    if (db.row(QStringLiteral("SELECT 1 FROM QEL0022 WHERE PRTYCODE = ? AND (DRAMT <> 0 OR CRAMT "
                              "<> 0) LIMIT 1"),
               {code}))
        return PartyBalanceFound;
    return std::nullopt;
}

// Checked and deleted under the party's lock, which every save for the party takes first: a
// document another clerk saves meanwhile is seen, and refuses the deletion.
std::optional<QString> deletePartyRows(const Db &db, const core::YearContext &year, qint64 code,
                                       bool companion) {
    std::optional<QString> refusal;
    core::retryConcurrentSave(db, [&] {
        core::SaveLocks locks;
        locks.parties.insert(code);
        core::lockForSave(db, locks);
        refusal = partyHoldsMoney(db, year, code);
        if (refusal)
            return true;
        if (companion) {
            for (const char *t : {"SCUT100", "SCUT101", "SCUT102"})
                db.exec(QStringLiteral("DELETE FROM %1 WHERE CUSTCO = ?").arg(QLatin1String(t)),
                        {code});
        } else {
            db.exec(QStringLiteral("DELETE FROM QEL0002 WHERE PRTYCODE = ?"), {code});
        }
        // Its balance rows all hold nothing: its control account keeps what it has.
        db.exec(QStringLiteral("DELETE FROM QEL0022 WHERE PRTYCODE = ?"), {code});
        for (const QString &id : companyYearIds(db, year))
            db.exec(QStringLiteral("DELETE FROM CustomerMonths WHERE YEARID = ? AND PRTYCODE = ?"),
                    {id, code});
        return true;
    });
    return refusal;
}

// An account's balance rows, and its month rows of the year (zeros once its lines of the year are
// gone).
void deleteBalanceRows(const Db &db, const core::YearContext &year, qint64 code) {
    db.exec(QStringLiteral("DELETE FROM QEL0014 WHERE NACCODE = ?"), {code});
    db.exec(QStringLiteral("DELETE FROM QEL0014M WHERE NACCODE = ? AND YEARID = ?"),
            {code, year.yearId});
}

std::optional<QString> deleteNominalRows(const Db &db, const core::YearContext &year, qint64 code) {
    if (db.row(QStringLiteral("SELECT 1 FROM QEL0011 WHERE NACCODE = ? AND HARDCODE = 'T'"),
               {code}) ||
        yearTableHasRow(db, year, QStringLiteral("QEL0013_"), QStringLiteral("NACCODE"), code))
        return DeletionNotPossible;
    db.exec(QStringLiteral("DELETE FROM QEL0011 WHERE NACCODE = ? AND HARDCODE = 'F'"), {code});
    deleteBalanceRows(db, year, code);
    return std::nullopt;
}

std::optional<QString> deleteBankRows(const Db &db, const core::YearContext &year, qint64 code) {
    if (const auto opening =
            db.row(QStringLiteral("SELECT DRAMT, CRAMT FROM QEL0014 WHERE NACCODE = ? AND "
                                  "BDATE = ?"),
                   {code, year.start})) {
        const platform::Money zero;
        if (platform::Money::fromVariant(opening->value(QStringLiteral("DRAMT"))) > zero ||
            platform::Money::fromVariant(opening->value(QStringLiteral("CRAMT"))) > zero)
            return BankOpeningFound;
    }
    if (yearTableHasRow(db, year, QStringLiteral("QEL0013_"), QStringLiteral("NACCODE"), code) ||
        db.row(QStringLiteral("SELECT 1 FROM QEL0019 WHERE BNKCODE = ? AND YEARID = ? LIMIT 1"),
               {code, year.yearId}))
        return BankTransactionFound;
    db.exec(QStringLiteral("DELETE FROM QEL0011 WHERE NACCODE = ?"), {code});
    deleteBalanceRows(db, year, code);
    db.exec(QStringLiteral("DELETE FROM QEL0020 WHERE NACCODE = ?"), {code});
    return std::nullopt;
}

} // namespace

std::optional<QString> deleteAccount(const Db &db, const core::YearContext &year,
                                     const QString &kind, qint64 code, bool companionCustomers) {
    if (kind == u"Customer" || kind == u"Supplier")
        return deletePartyRows(db, year, code, companionCustomers && kind == u"Customer");
    platform::Transaction tx(db);
    std::optional<QString> refusal;
    if (kind == u"Nominal")
        refusal = deleteNominalRows(db, year, code);
    else if (kind == u"Bank")
        refusal = deleteBankRows(db, year, code);
    if (!refusal)
        tx.commit();
    return refusal;
}

} // namespace tarvik::accounts::masters
