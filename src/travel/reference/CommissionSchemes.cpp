/*
 * Keeps an agent's commission scheme as a COMM100 head and its COMM200 rules, tied together by
 * ACID. The agent's name finds the scheme for loading and copying, while saving and deleting go by
 * ACID. A save checks the entry, draws a number if the scheme is new, then deletes and reinserts
 * head and rules in one transaction, so old and new rules are not compared. The check and the save
 * pass over the same rules, those lacking a date, because both ask hasBothDates.
 */
#include "travel/reference/CommissionSchemes.h"

#include "core/posting/NumberSeries.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/RowWriter.h"
#include "travel/reference/TravelParameters.h"

namespace tarvik::travel::reference {

using platform::Db;
using platform::Money;

namespace {

// Asks only whether both boxes hold text, not whether the text is a date. A row with "abc" in one
// box and a date in the other therefore counts as a rule and is left for checkCommissionScheme to
// refuse.
bool hasBothDates(const CommissionRuleRow &rule) {
    return !rule.dateFrom.trimmed().isEmpty() && !rule.dateTo.trimmed().isEmpty();
}

} // namespace

QStringList paymentFrequencies() {
    return {QStringLiteral("DAILY"), QStringLiteral("WEEKLY"), QStringLiteral("MONTHLY"),
            QStringLiteral("QUARTERLY")};
}

// Both tables carry ACID, so one key selects the head and its rules.
std::vector<platform::StoredCopy::Part> commissionSchemeParts(qint64 acid) {
    const platform::RowValues key{{"ACID", acid}};
    return {{QStringLiteral("COMM100"), key}, {QStringLiteral("COMM200"), key}};
}

platform::StoredCopy commissionSchemeCopy(const Db &db, const QString &agent) {
    // The same condition and order as in loadCommissionScheme, so that both settle on the same
    // scheme when an agent has several.
    const QVariant acid =
        db.scalar(QStringLiteral("SELECT ACID FROM COMM100 WHERE \"User\" = ? ORDER BY ACID"),
                  {agent.trimmed()});
    // A blank name gives an empty copy whatever the query found, just as loadCommissionScheme
    // returns nothing for it.
    if (agent.trimmed().isEmpty() || acid.isNull())
        return {};
    return platform::StoredCopy::read(db, commissionSchemeParts(platform::toInteger(acid)));
}

std::optional<CommissionScheme> loadCommissionScheme(const Db &db, const QString &agent,
                                                     bool extCustomer) {
    const QString name = agent.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    const auto head = db.row(
        QStringLiteral("SELECT ACID, \"User\" AS AGENT, Commission, Payment, UserID FROM COMM100 "
                       "WHERE \"User\" = ? ORDER BY ACID"),
        {name});
    if (!head)
        return std::nullopt;
    CommissionScheme s;
    s.acid = head->integer(QStringLiteral("ACID"));
    s.agent = head->text(QStringLiteral("AGENT"));
    s.agentUid = head->integer(QStringLiteral("UserID"));
    s.commission = head->money(QStringLiteral("Commission"));
    s.payment = head->text(QStringLiteral("Payment"));
    // The LEFT JOINs keep a rule whose product or customer code matches no row. An inner join
    // would hide it from the grid, and the next save, which rewrites the rules from the grid,
    // would then lose it. The customer table's name is put into the text because a placeholder can
    // stand only for a value; the ACID stays bound.
    for (const auto &r :
         db.rows(QStringLiteral("SELECT r.SLNO, r.PMCODE, r.PRTYCODE, r.DFrom, r.DTo, "
                                "r.\"Percent\" AS PCT, m.PMNAME, p.PRTYNAME "
                                "FROM (COMM200 r LEFT JOIN QEL0004 m ON r.PMCODE = m.PMCODE) "
                                "LEFT JOIN %1 p ON r.PRTYCODE = p.PRTYCODE "
                                "WHERE r.ACID = ? ORDER BY r.SLNO")
                     .arg(customerTable(extCustomer)),
                 {s.acid}))
        s.rules.push_back({int(r.integer(QStringLiteral("SLNO"))), r.text(QStringLiteral("PMNAME")),
                           r.text(QStringLiteral("PRTYNAME")), r.date(QStringLiteral("DFrom")),
                           r.date(QStringLiteral("DTo")), r.money(QStringLiteral("PCT")),
                           r.integer(QStringLiteral("PRTYCODE")),
                           r.integer(QStringLiteral("PMCODE"))});
    return s;
}

std::optional<core::RecordRefusal> checkCommissionScheme(const CommissionSchemeEntry &entry) {
    if (const auto blank = core::firstBlank(
            {{entry.agent, QStringLiteral("Please Specify the Agent"), QStringLiteral("txtUser")}}))
        return blank;
    for (const CommissionRuleRow &rule : entry.rules) {
        // The save drops such a rule, so a wrong date in it must not block the save.
        if (!hasBothDates(rule))
            continue;
        // The from date is tried before the to date and the first bad one ends the check: "abc" in
        // row 3 gives Invalid Date "abc" in row 3.
        for (const QString &typed : {rule.dateFrom, rule.dateTo})
            if (!platform::dates::parseDisplay(typed.trimmed()).isValid())
                return core::RecordRefusal{QStringLiteral("Invalid Date \"%1\" in row %2.")
                                               .arg(typed.trimmed())
                                               .arg(rule.gridRow),
                                           QStringLiteral("GrdTrans")};
    }
    return std::nullopt;
}

qint64 saveCommissionScheme(const Db &db, const core::YearContext &year,
                            const CommissionSchemeEntry &entry, std::optional<qint64> storedAcid,
                            qint64 uid, const QDate &today) {
    // Checked here again, before a number is drawn, so a refused entry uses up none. The rules
    // below also rely on it: their dates are parsed without another test.
    if (const auto refusal = checkCommissionScheme(entry))
        throw core::RecordRefused(*refusal);
    qint64 acid = storedAcid.value_or(0);
    if (!storedAcid) {
        // Drawn in its own short step: a long save never holds up another user's numbering.
        acid = core::drawNumber(db, year, QStringLiteral("ACOMMNO"));
    }
    const QString agent = entry.agent.trimmed();
    // The deletes and inserts belong together: committed separately, a failure in between could
    // leave the agent without a scheme. For a newly drawn number the deletes normally find
    // nothing.
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM COMM100 WHERE ACID = ?"), {acid});
    db.exec(QStringLiteral("DELETE FROM COMM200 WHERE ACID = ?"), {acid});
    platform::insertRow(db, QStringLiteral("COMM100"),
                        {{"ACID", acid},
                         {"\"User\"", agent},
                         {"Commission", core::leadingAmount(entry.commission).toVariant()},
                         {"Payment", entry.payment.trimmed()},
                         {"UID", uid},
                         {"LUPDATE", platform::dates::toVariant(today)},
                         {"UserID", entry.agentUid}});
    std::vector<QVariantList> rules;
    for (const CommissionRuleRow &rule : entry.rules) {
        if (!hasBothDates(rule))
            continue;
        // SLNO is the grid row, not a running count, so dropped rules leave gaps: with rows 1 and
        // 3 dated and row 2 not, SLNO 1 and 3 are stored. The values must stand in the order of
        // the column list given to insertRows below.
        rules.push_back(
            {acid, rule.gridRow, rule.productCode, rule.customerCode,
             platform::dates::toVariant(platform::dates::parseDisplay(rule.dateFrom.trimmed())),
             platform::dates::toVariant(platform::dates::parseDisplay(rule.dateTo.trimmed())),
             core::leadingAmount(rule.percent).toVariant(), agent});
    }
    platform::insertRows(
        db, QStringLiteral("COMM200"),
        {"ACID", "SLNO", "PMCODE", "PRTYCODE", "DFrom", "DTo", "\"Percent\"", "\"USer\""}, rules);
    tx.commit();
    return acid;
}

void deleteCommissionScheme(const Db &db, qint64 acid) {
    // One transaction, so that a failure between the two deletes cannot leave rules without their
    // head.
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM COMM100 WHERE ACID = ?"), {acid});
    db.exec(QStringLiteral("DELETE FROM COMM200 WHERE ACID = ?"), {acid});
    tx.commit();
}

// PMCODE is the code a rule stores as its productCode and the one loadCommissionScheme joins on to
// find the name.
QString productPickSql() {
    return QStringLiteral("SELECT PMNAME,PMUSERCODE,PMCODE,PMCODE FROM QEL0004 ORDER BY PMNAME");
}

} // namespace tarvik::travel::reference
