#pragma once

#include "core/session/RecordRefusal.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvik::travel::reference {

// Staff commission schemes: one scheme per agent (COMM100) with its rules (COMM200), each a
// percent for a product and/or a customer within a date range. "User", "USer" and "Percent"
// are always written double-quoted.
//
//     if (const auto refusal = checkCommissionScheme(scheme)) ...   // nothing written
//     acid = saveCommissionScheme(db, year, scheme, storedAcid, viUID, today);
//
// A new scheme's number is drawn from ACOMMNO before the save's transaction opens; a stored
// scheme is rewritten under its own number. Only rules with both dates are stored, each under
// its grid row as SLNO.

// The payment frequencies, the first preselected.
QStringList paymentFrequencies();

// A rule as the grid holds it.
struct CommissionRuleRow {
    int gridRow{0};
    QString product;  // the product's name, shown
    QString customer; // the customer's name, shown
    QString dateFrom; // "dd/MMM/yyyy" as typed
    QString dateTo;
    QString percent; // as typed
    qint64 customerCode{0};
    qint64 productCode{0};
};

// The window's values.
struct CommissionSchemeEntry {
    QString agent;      // the user's name
    qint64 agentUid{0}; // the user's UID (the Tag of the agent box)
    QString commission; // as typed
    QString payment;
    std::vector<CommissionRuleRow> rules;
};

// A stored rule as the grid shows it.
struct CommissionRule {
    int slno{0};
    QString product;  // "" when the code names no product
    QString customer; // "" when the code names no customer
    QDate dateFrom, dateTo;
    platform::Money percent;
    qint64 customerCode{0};
    qint64 productCode{0};
};

struct CommissionScheme {
    qint64 acid{0};
    QString agent;
    qint64 agentUid{0};
    platform::Money commission;
    QString payment;
    std::vector<CommissionRule> rules; // by SLNO
};

// The scheme of an agent, found by name (trimmed; the lowest ACID when there are several), with
// its rules and the names of their products and customers (CQEL0002 with the customer
// companion). Nothing for a blank name or an agent without a scheme.
// The stored rows of the agent's scheme (its head and rules), read before the scheme itself: a
// change is saved only while they are unchanged (StoredCopy). Empty when the agent has none.
platform::StoredCopy commissionSchemeCopy(const platform::Db &db, const QString &agent);
// The parts of the scheme stored under `acid`, the rows its copy follows after a save.
std::vector<platform::StoredCopy::Part> commissionSchemeParts(qint64 acid);
std::optional<CommissionScheme> loadCommissionScheme(const platform::Db &db, const QString &agent,
                                                     bool extCustomer);
// "Please Specify the Agent" (focus txtUser); then a stored rule's date that is not a date.
std::optional<core::RecordRefusal> checkCommissionScheme(const CommissionSchemeEntry &entry);
// Checks, draws the number of a new scheme (storedAcid empty), then in one transaction replaces
// the scheme and its rules. Returns the scheme's number.
qint64 saveCommissionScheme(const platform::Db &db, const core::YearContext &year,
                            const CommissionSchemeEntry &entry, std::optional<qint64> storedAcid,
                            qint64 uid, const QDate &today);
// Deletes a scheme and its rules in one transaction.
void deleteCommissionScheme(const platform::Db &db, qint64 acid);

// The product pick list (the agent and customer lists are those of TravelParameters.h).
QString productPickSql();

} // namespace tarvik::travel::reference
