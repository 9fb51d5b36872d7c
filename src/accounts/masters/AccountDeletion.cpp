#include "accounts/masters/AccountDeletion.h"

#include "accounts/masters/ControlAccount.h"
#include "platform/Dialect.h"
#include "platform/Money.h"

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

std::optional<QString> deletePartyRows(const Db &db, const core::YearContext &year, qint64 code,
                                       bool companion) {
    static const char *const documents[] = {"QEL0023_",   "QEL0008PO_", "QEL0008PU_",
                                            "QEL0008PR_", "QEL0008QT_", "QEL0008SA_",
                                            "QEL0008SR_", "QEL0008SQT_"};
    for (const char *base : documents)
        if (yearTableHasRow(db, year, QString::fromLatin1(base), QStringLiteral("PRTYCODE"), code))
            return DeletionNotPossible;
    const QString parties = companion ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
    const qint64 control = platform::toInteger(db.scalar(
        QStringLiteral("SELECT NACCODE FROM %1 WHERE PRTYCODE = ?").arg(parties), {code}));
    // Without lines this year the party's share of the running row is its opening alone.
    platform::Money debit, credit;
    if (const auto opening = db.row(QStringLiteral("SELECT DRAMT, CRAMT FROM QEL0022 WHERE "
                                                   "PRTYCODE = ? AND BDATE = ?"),
                                    {code, year.start})) {
        debit = opening->money(QStringLiteral("DRAMT"));
        credit = opening->money(QStringLiteral("CRAMT"));
    }
    if (companion) {
        for (const char *t : {"SCUT100", "SCUT101", "SCUT102"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE CUSTCO = ?").arg(QLatin1String(t)),
                    {code});
    } else {
        db.exec(QStringLiteral("DELETE FROM QEL0002 WHERE PRTYCODE = ?"), {code});
    }
    db.exec(QStringLiteral("DELETE FROM QEL0022 WHERE PRTYCODE = ?"), {code});
    // After the party's rows are gone, so that its opening leaves the control account.
    if (control > 0)
        keepControlAccountRows(db, year, control, -debit, -credit);
    return std::nullopt;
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
    platform::Transaction tx(db);
    std::optional<QString> refusal;
    if (kind == u"Customer" || kind == u"Supplier")
        refusal = deletePartyRows(db, year, code, companionCustomers && kind == u"Customer");
    else if (kind == u"Nominal")
        refusal = deleteNominalRows(db, year, code);
    else if (kind == u"Bank")
        refusal = deleteBankRows(db, year, code);
    if (!refusal)
        tx.commit();
    return refusal;
}

} // namespace tarvik::accounts::masters
