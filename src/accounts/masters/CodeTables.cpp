/*
 * Loads, checks and stores small keyed records, with one replace-or-add pattern behind the saves.
 * A caller loads a row, keeps its id as `loadedId`, runs the check and then the save; the saves do
 * not repeat the tests for a blank id, name or description, so the check has to come first. Saves
 * keyed by a typed id go through replaceRow, which tests for a clash again inside its transaction,
 * while payment terms are replaced by PAYMENTID. An empty `loadedId` or a zero PAYMENTID means a
 * new record. The only state kept between calls is the fixed table descriptions.
 */
#include "accounts/masters/CodeTables.h"

#include "core/session/AmountField.h"
#include "platform/Dates.h"
#include "platform/RowWriter.h"

namespace tarvik::accounts::masters {

using platform::Db;
using platform::Money;
using platform::RowValues;
using platform::Transaction;
using namespace Qt::Literals::StringLiterals;

namespace {

// Only the message and the box are filled. The box may be empty too, as checkPaymentTerm leaves it
// for a blank description.
RecordRefusal refusal(const QString &message, const QString &box) {
    return {message, QString(), box, QString()};
}

// Whether another row than `keep` holds the id (a changed or new id is checked like a new one).
bool idTaken(const Db &db, const QString &table, const QString &idColumn, const QString &id,
             const QString &keep) {
    // A row keeping its own id must not clash with itself, so the query is skipped: keep "B1" with
    // id "B1" gives false at once, while "B2" is looked up. The comparison is exact, so a change
    // of case counts as a changed id.
    if (!keep.isEmpty() && id == keep)
        return false;
    // Table and column names cannot be bound as parameters, so they are put into the text and only
    // the id is bound. Callers pass fixed names, never typed text.
    return db.row(u"SELECT %1 FROM %2 WHERE %1 = ?"_s.arg(idColumn, table), {id}).has_value();
}

// The replace-or-add of one row in one transaction: the clash test, the old row out, the new in.
void replaceRow(const Db &db, const QString &table, const QString &idColumn, const QString &id,
                const QString &loadedId, const RowValues &row, const RecordRefusal &clash) {
    // The test and both writes share the transaction; a throw leaves before commit, so the old row
    // is not lost when the new one is refused.
    Transaction tx(db);
    if (idTaken(db, table, idColumn, id, loadedId))
        throw CodeRefused(clash);
    // The delete goes by the loaded id and not the new one, so changing "B1" to "B2" moves the row
    // instead of leaving both. It must precede the insert, which may use the same id again. Since
    // the whole row is replaced, a column absent from `row` does not keep its old value.
    if (!loadedId.isEmpty())
        db.exec(u"DELETE FROM %1 WHERE %2 = ?"_s.arg(table, idColumn), {loadedId});
    platform::insertRow(db, table, row);
    tx.commit();
}

// Four decimals is the scale for the typed rates and discounts here; an empty optional means the
// text was not accepted as an amount.
std::optional<Money> numberIn(const QString &text) {
    return core::typedBoxAmount(text, 4);
}

} // namespace

// Built once on the first call, so the returned reference stays valid afterwards. The two closing
// flags are positional, systemTable before profitCentre; the second makes loadCode and saveCode
// handle PCID as well.
const CodeTable &branchCodes() {
    static const CodeTable t{u"BRANCH"_s,
                             u"BRID"_s,
                             u"BRNAME"_s,
                             u"Please Specify Branch ID"_s,
                             u"Please Specify Branch Name"_s,
                             true,
                             true};
    return t;
}

const CodeTable &profitCentreCodes() {
    static const CodeTable t{u"PROFITCENTRE"_s,
                             u"PCID"_s,
                             u"PCNAME"_s,
                             u"Please Specify ProfitCentre ID"_s,
                             u"Please Specify ProfitCentre Name"_s,
                             true,
                             false};
    return t;
}

const CodeTable &marketingCodes() {
    static const CodeTable t{
        u"MARKETINGCODE"_s,       u"MCID"_s, u"MCNAME"_s, u"Please Specify ID"_s,
        u"Please Specify Name"_s, false,     false};
    return t;
}

const CodeTable &businessAreaCodes() {
    static const CodeTable t{
        u"BUSINESSAREA"_s,        u"BAID"_s, u"BANAME"_s, u"Please Specify ID"_s,
        u"Please Specify Name"_s, false,     false};
    return t;
}

// Gives just the table and key, without reading, so the same key can be used apart from codeCopy.
// The id is trimmed as in loadCode, so the copy and the load address the same row.
std::vector<platform::StoredCopy::Part> codeParts(const CodeTable &t, const QString &id) {
    return {{t.table, {{t.idColumn, id.trimmed()}}}};
}

platform::StoredCopy codeCopy(const Db &db, const CodeTable &t, const QString &id) {
    return platform::StoredCopy::read(db, codeParts(t, id));
}

platform::StoredCopy currencyCopy(const Db &db, const QString &id) {
    return platform::StoredCopy::read(db, {{u"CURN100"_s, {{u"CID"_s, id.trimmed()}}}});
}

platform::StoredCopy countryCopy(const Db &db, const QString &id) {
    return platform::StoredCopy::read(db, {{u"CNTRY100"_s, {{u"CID"_s, id.trimmed()}}}});
}

platform::StoredCopy paymentTermCopy(const Db &db, const QString &terms) {
    return platform::StoredCopy::read(db, {{u"PaymentTerms"_s, {{u"PAYM"_s, terms}}}});
}

std::optional<CodeRow> loadCode(const Db &db, const CodeTable &t, const QString &id) {
    const auto r =
        db.row(u"SELECT * FROM %1 WHERE %2 = ?"_s.arg(t.table, t.idColumn), {id.trimmed()});
    if (!r)
        return std::nullopt;
    // PCID is asked for only where the table description says the column exists; other masters
    // give an empty string.
    return CodeRow{r->text(t.idColumn), r->text(t.nameColumn),
                   t.profitCentre ? r->text(u"PCID"_s) : QString()};
}

// Blank tests come before the query, so the database is reached only with a usable id. The result
// is advisory: another user may take the id before the save, which is why saveCode tests again.
std::optional<RecordRefusal> checkCode(const Db &db, const CodeTable &t, const CodeRow &row,
                                       const QString &loadedId) {
    const QString id = row.id.trimmed();
    if (id.isEmpty())
        return refusal(t.emptyId, u"txtID"_s);
    // The name box has a different control name on the profit centre window, hence the choice by
    // table.
    if (row.name.trimmed().isEmpty())
        return refusal(t.emptyName, t.table == u"PROFITCENTRE"_s ? u"txtPcname"_s : u"txtBrname"_s);
    if (idTaken(db, t.table, t.idColumn, id, loadedId.trimmed()))
        return refusal(u"ID is Already Exists!"_s, u"txtID"_s);
    return std::nullopt;
}

// The id is trimmed before both the clash test and the insert, so " B1 " is tested and stored as
// "B1". UID and LUPDATE record who saved the row and on which day.
void saveCode(const Db &db, const CodeTable &t, const CodeRow &row, const QString &loadedId,
              qint64 uid, const QDate &today) {
    const QString id = row.id.trimmed();
    RowValues values{{t.idColumn, id},
                     {t.nameColumn, row.name.trimmed()},
                     {u"UID"_s, uid},
                     {u"LUPDATE"_s, platform::dates::toVariant(today)}};
    if (t.profitCentre)
        values.set(u"PCID"_s, row.pcid.trimmed());
    replaceRow(db, t.table, t.idColumn, id, loadedId.trimmed(), values,
               refusal(u"ID is Already Exists!"_s, u"txtID"_s));
}

void deleteCode(const Db &db, const CodeTable &t, const QString &id) {
    // The number of rows deleted is not looked at, so an id without a row passes without a
    // refusal.
    db.exec(u"DELETE FROM %1 WHERE %2 = ?"_s.arg(t.table, t.idColumn), {id.trimmed()});
}

QString codePickSql(const CodeTable &t) {
    // For the branch table this gives "SELECT BRNAME,BRID,BRID,BRID FROM BRANCH ORDER BY BRNAME;".
    // A reader by position finds the name in column 0 and the id in the other three.
    return u"SELECT %1,%2,%2,%2 FROM %3 ORDER BY %1;"_s.arg(t.nameColumn, t.idColumn, t.table);
}

std::optional<StoredCurrency> loadCurrency(const Db &db, const QString &id) {
    const auto r =
        db.row(u"SELECT CID, CDesc, ExRate FROM CURN100 WHERE CID = ?"_s, {id.trimmed()});
    if (!r)
        return std::nullopt;
    return StoredCurrency{r->text(u"CID"_s), r->text(u"CDesc"_s), r->money(u"ExRate"_s)};
}

std::optional<RecordRefusal> checkCurrency(const Db &db, const Currency &c,
                                           const QString &loadedId) {
    const QString id = c.id.trimmed();
    if (id.isEmpty())
        return refusal(u"Please Specify the Currency ID"_s, u"txtCID"_s);
    const auto rate = numberIn(c.rate);
    // The optional must be tested before it is dereferenced. "abc" fails the first half, "0" and
    // "-1" the second.
    if (!rate || *rate <= Money())
        return refusal(u"Please Specify Exchange Rate"_s, u"txtExRate"_s);
    if (idTaken(db, u"CURN100"_s, u"CID"_s, id, loadedId.trimmed()))
        return refusal(u"Code is Already Exists!"_s, u"txtCID"_s);
    return std::nullopt;
}

void saveCurrency(const Db &db, const Currency &c, const QString &loadedId, qint64 uid,
                  const QDate &today) {
    // The stored id is upper case, so "usd" is tested for a clash and inserted as "USD".
    const QString id = c.id.trimmed().toUpper();
    const auto rate = numberIn(c.rate);
    // The rate is parsed afresh here and dereferenced below, so the test is repeated even though
    // checkCurrency has made it; a refusal at this point comes before any write.
    if (!rate || *rate <= Money())
        throw CodeRefused(refusal(u"Please Specify Exchange Rate"_s, u"txtExRate"_s));
    replaceRow(db, u"CURN100"_s, u"CID"_s, id, loadedId.trimmed(),
               {{u"CID"_s, id},
                {u"CDesc"_s, c.description.trimmed()},
                {u"ExRate"_s, rate->toVariant()},
                {u"UID"_s, uid},
                {u"LUPDATE"_s, platform::dates::toVariant(today)}},
               refusal(u"Code is Already Exists!"_s, u"txtCID"_s));
}

QString shownRate(const Money &rate) {
    // Shows the same four decimals that numberIn accepts, so 1.5 appears as "1.5000".
    return rate.toString(4);
}

std::optional<Country> loadCountry(const Db &db, const QString &id) {
    const auto r = db.row(u"SELECT CID, Country FROM CNTRY100 WHERE CID = ?"_s, {id.trimmed()});
    if (!r)
        return std::nullopt;
    return Country{r->text(u"CID"_s), r->text(u"Country"_s)};
}

namespace {

// A new country's name against the stored ones, without regard to case.
bool countryNameTaken(const Db &db, const QString &name) {
    // Both sides are raised to upper case, so " france " finds a stored "France". Only the typed
    // name is trimmed here; saveCountry trims names before it stores them.
    return db
        .row(u"SELECT CID FROM CNTRY100 WHERE UPPER(Country) = ?"_s, {name.trimmed().toUpper()})
        .has_value();
}

} // namespace

std::optional<RecordRefusal> checkCountry(const Db &db, const Country &c, const QString &loadedId) {
    const QString id = c.id.trimmed();
    if (id.isEmpty())
        return refusal(u"Please Specify the Country ID"_s, u"txtCID"_s);
    if (idTaken(db, u"CNTRY100"_s, u"CID"_s, id, loadedId.trimmed()))
        return refusal(u"Code is Already Exists!"_s, u"txtCID"_s);
    // Only a new country is tested by name. A loaded one would find its own stored row, because
    // the query does not exclude it.
    if (loadedId.trimmed().isEmpty() && countryNameTaken(db, c.name))
        return refusal(u"Country name is Already Exists!"_s, u"txtDesc"_s);
    return std::nullopt;
}

void saveCountry(const Db &db, const Country &c, const QString &loadedId, qint64 uid,
                 const QDate &today) {
    const QString id = c.id.trimmed().toUpper();
    // Opened before the name test, so that the test and the write belong to one unit of work;
    // replaceRow then opens its own transaction within it.
    Transaction tx(db);
    if (loadedId.trimmed().isEmpty() && countryNameTaken(db, c.name))
        throw CodeRefused(refusal(u"Country name is Already Exists!"_s, u"txtDesc"_s));
    replaceRow(db, u"CNTRY100"_s, u"CID"_s, id, loadedId.trimmed(),
               {{u"CID"_s, id},
                {u"Country"_s, c.name.trimmed()},
                {u"UID"_s, uid},
                {u"LUPDATE"_s, platform::dates::toVariant(today)}},
               refusal(u"Code is Already Exists!"_s, u"txtCID"_s));
    tx.commit();
}

std::optional<PaymentTerm> loadPaymentTerm(const Db &db, const QString &terms) {
    // Rows are addressed by the terms code, not by the key, so several may match. The ordering
    // makes the choice fixed: the lowest PAYMENTID comes first.
    const auto r = db.row(u"SELECT * FROM PaymentTerms WHERE PAYM = ? ORDER BY PAYMENTID"_s,
                          {terms.trimmed()});
    if (!r)
        return std::nullopt;
    PaymentTerm p;
    p.paymentId = r->integer(u"PAYMENTID"_s);
    p.terms = r->text(u"PAYM"_s);
    p.description = r->text(u"DESCRIPTION"_s);
    p.payPeriod = r->text(u"PAYPERIOD"_s);
    p.days = r->text(u"TYPEP"_s);
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        // A NULL discount becomes an empty box, whereas a stored zero shows as "0.00". The column
        // names run from 1 and the array from 0, so DISC1 fills discount[0].
        p.discount[i] = r->isNull(u"DISC"_s + n) ? QString() : r->money(u"DISC"_s + n).toString(2);
        p.discountPeriod[i] = r->text(u"DISP"_s + n);
    }
    return p;
}

std::optional<RecordRefusal> checkPaymentTerm(const PaymentTerm &p) {
    if (p.description.trimmed().isEmpty())
        return refusal(u"Please Specify the Decription"_s, QString());
    // The first bad discount decides the box: with "5", "x" and "y" the refusal names
    // txtDiscount2.
    for (int i = 0; i < 3; ++i)
        if (!numberIn(p.discount[i]))
            return refusal(u"Invalid Entry, Please Verify"_s,
                           u"txtDiscount"_s + QString::number(i + 1));
    return std::nullopt;
}

qint64 savePaymentTerm(const Db &db, const PaymentTerm &p) {
    Transaction tx(db);
    qint64 id = p.paymentId;
    // A loaded term keeps its number, so its old row must go before the insert. A new one takes
    // the next number inside the transaction: with 3 and 7 stored, it gets 8. Gaps are not filled.
    if (id > 0)
        db.exec(u"DELETE FROM PaymentTerms WHERE PAYMENTID = ?"_s, {id});
    else
        id = platform::toInteger(db.scalar(u"SELECT MAX(PAYMENTID) FROM PaymentTerms"_s)) + 1;
    RowValues row{{u"PAYMENTID"_s, id},
                  {u"PAYM"_s, p.terms},
                  {u"DESCRIPTION"_s, p.description},
                  {u"PAYPERIOD"_s, p.payPeriod},
                  {u"TYPEP"_s, p.days}};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        const auto d = numberIn(p.discount[i]);
        // The old row may already be deleted at this point; throwing before commit keeps that
        // deletion from taking effect.
        if (!d)
            throw CodeRefused(refusal(u"Invalid Entry, Please Verify"_s, u"txtDiscount"_s + n));
        row.set(u"DISC"_s + n, d->toVariant());
        row.set(u"DISP"_s + n, p.discountPeriod[i]);
    }
    platform::insertRow(db, u"PaymentTerms"_s, row);
    tx.commit();
    return id;
}

} // namespace tarvik::accounts::masters
