#pragma once

#include "accounts/masters/NominalAccounts.h"
#include "platform/Db.h"
#include "platform/Errors.h"
#include "platform/Money.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tarvik::accounts::masters {

// The small code tables: the id-and-name masters (branch, profit centre, marketing code,
// business area), currencies, countries and payment terms. Each check gives its first refusal as
// data (message, box); each save runs in one transaction and never overwrites another row: a
// loaded row is replaced under its own id, a new or changed id that already exists is refused
// (CodeRefused, nothing written), so two users adding the same id cannot both succeed.

// A refusal found inside a save's transaction, after rolling back.
class CodeRefused : public platform::UserError {
public:
    explicit CodeRefused(RecordRefusal refusal)
        : UserError(refusal.message), refusal_(std::move(refusal)) {}
    const RecordRefusal &refusal() const { return refusal_; }

private:
    RecordRefusal refusal_;
};

// One id-and-name master: its table, columns and messages. BRANCH and PROFITCENTRE live in the
// system database, the other two in the company's.
struct CodeTable {
    QString table;
    QString idColumn;
    QString nameColumn;
    QString emptyId;
    QString emptyName;
    bool systemTable = false;
    bool profitCentre = false; // BRANCH carries PCID
};
const CodeTable &branchCodes();
const CodeTable &profitCentreCodes();
const CodeTable &marketingCodes();
const CodeTable &businessAreaCodes();

struct CodeRow {
    QString id;
    QString name;
    QString pcid; // branches only
};

// The row of the id (trimmed); nothing when there is none.
std::optional<CodeRow> loadCode(const platform::Db &db, const CodeTable &t, const QString &id);
// The stored rows a master shows, each read before its load: a change is saved only while they
// are unchanged (StoredCopy).
std::vector<platform::StoredCopy::Part> codeParts(const CodeTable &t, const QString &id);
platform::StoredCopy codeCopy(const platform::Db &db, const CodeTable &t, const QString &id);
platform::StoredCopy currencyCopy(const platform::Db &db, const QString &id);
platform::StoredCopy countryCopy(const platform::Db &db, const QString &id);
platform::StoredCopy paymentTermCopy(const platform::Db &db, const QString &terms);
// Empty id, empty name (trimmed), then an id another row holds: "ID is Already Exists!".
// `loadedId` is the id of the row on the window ("" for a new one): keeping it is no clash.
std::optional<RecordRefusal> checkCode(const platform::Db &db, const CodeTable &t,
                                       const CodeRow &row, const QString &loadedId);
// Stores a checked row (values trimmed): replaces `loadedId` or adds it; the clash test again
// inside the transaction (CodeRefused).
void saveCode(const platform::Db &db, const CodeTable &t, const CodeRow &row,
              const QString &loadedId, qint64 uid, const QDate &today);
void deleteCode(const platform::Db &db, const CodeTable &t, const QString &id);
// "SELECT name, id, id, id FROM table ORDER BY name": the pick list of the master.
QString codePickSql(const CodeTable &t);

// Currencies (CURN100). A rate is kept to four decimals.
struct Currency {
    QString id;
    QString description;
    QString rate; // as typed
};
struct StoredCurrency {
    QString id;
    QString description;
    platform::Money rate;
};
std::optional<StoredCurrency> loadCurrency(const platform::Db &db, const QString &id);
// "Please Specify the Currency ID", "Please Specify Exchange Rate" (blank, not a number, 0 or
// less), "Code is Already Exists!" for a new or changed id that exists.
std::optional<RecordRefusal> checkCurrency(const platform::Db &db, const Currency &c,
                                           const QString &loadedId);
void saveCurrency(const platform::Db &db, const Currency &c, const QString &loadedId, qint64 uid,
                  const QDate &today);
// The rate as the master shows it: four decimals ("1.2345").
QString shownRate(const platform::Money &rate);

// Countries (CNTRY100): the name may be empty; a new country's name must differ from every
// stored one without regard to case ("Country name is Already Exists!").
struct Country {
    QString id;
    QString name;
};
std::optional<Country> loadCountry(const platform::Db &db, const QString &id);
std::optional<RecordRefusal> checkCountry(const platform::Db &db, const Country &c,
                                          const QString &loadedId);
void saveCountry(const platform::Db &db, const Country &c, const QString &loadedId, qint64 uid,
                 const QDate &today);

// Payment terms, loaded by their terms code PAYM; a new row takes the highest PAYMENTID + 1.
struct PaymentTerm {
    qint64 paymentId = 0; // 0: a new row
    QString terms;
    QString description;
    QString payPeriod;
    QString days;
    QString discount[3]; // as typed; empty is 0
    QString discountPeriod[3];
};
std::optional<PaymentTerm> loadPaymentTerm(const platform::Db &db, const QString &terms);
// "Please Specify the Decription" when the description is blank; a discount that is not a
// number is refused too ("Invalid Entry, Please Verify").
std::optional<RecordRefusal> checkPaymentTerm(const PaymentTerm &p);
// Stores a checked term: replaces its PAYMENTID or adds the next; gives the PAYMENTID.
qint64 savePaymentTerm(const platform::Db &db, const PaymentTerm &p);

} // namespace tarvik::accounts::masters
