#pragma once

#include "platform/Db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvik::company {

// A financial year worked out from its start year and month.
struct FinancialYear {
    QString yearId; // the four-digit start year
    QDate start;
    QDate end;
};

// First day of the month in the year, to the last day of the month before it a year later.
FinancialYear financialYearDates(int year, int month);

// What the company window gathers for a new company.
struct NewCompany {
    QString name;
    QString street1;
    QString street2;
    QString town;
    QString country;
    QString pin;
    QString phone;
    QString fax;
    QString email;
    QString web;
    QString vatNo;
    QString dlNo1;
    QString dlNo2;
    QString security; // the "Security" password; stored as a hash
    qint64 currencyCode = 1;
    int maintainIndex = 0;
    int startYear = 0;  // 0 = not chosen
    int startMonth = 0; // 1..12, 0 = not chosen
    bool makeDefault = false;
};

// A refused entry: the message, the control that takes the focus, and the box title
// ("" = the program title).
struct CompanyCheck {
    QString message;
    QString field;
    QString title;
};

// A refusal in a box titled with the product family's name ("Morvane").
inline CompanyCheck familyRefusal(const QString &message, const QString &field) {
    return {message, field, QStringLiteral("Morvane")};
}

// The entry checks of a new company, in their order; nothing when all pass.
std::optional<CompanyCheck> checkNewCompany(const NewCompany &company);
// An e-mail address is accepted when empty or holding both "@" and ".".
bool isAcceptableEmail(const QString &email);
// True when a company of that name (trimmed) exists.
bool isDuplicateCompanyName(const platform::Db &system, const QString &name);

// The numeric highest code plus one, zero-padded: "001", "010", "099" -> "0100" -> "0101".
QString nextCompanyCode(const platform::Db &system);
QString formatCompanyCode(qint64 number);

struct CreatedCompany {
    QString code;
    QString path; // QEL0000.CPATH: the SQLite file or the PostgreSQL schema
    FinancialYear year;
};

// Creates the company: its QEL0000 row on the system connection and its own database (a new
// SQLite file in <program folder>/<code>/, or a new PostgreSQL schema beside the system
// schema) with the first year's tables and year row. Whole or not at all: on PostgreSQL one
// transaction, on SQLite a failure removes the new file. Throws UserError.
CreatedCompany createCompany(const platform::Db &system, const NewCompany &company);

// Removes a company database that createCompany made (its file and folder, or its schema).
void dropCompanyDatabase(const platform::Db &system, const QString &path);

// True when the company connection can change the company list QEL0000 in its own transaction
// (PostgreSQL: the system schema on its search path; SQLite: the list in the company's own file,
// since the system database is attached read-only), so one transaction can change both.
bool seesCompanyList(const platform::Db &company);

// The list of companies: codes and names, ordered by name.
struct CompanyListEntry {
    QString code;
    QString name;
};
std::vector<CompanyListEntry> listCompanies(const platform::Db &system);

// "UPDATE QEL0000 SET CDEFAULT" to 'F' for every company but `code`, 'T' for `code`.
void makeDefaultCompany(const platform::Db &system, const QString &code);

} // namespace tarvik::company
