/*
 * Builds the statements that look up parties and nominal accounts by code, and runs them for typed
 * text. The find function checks the mode, then runs the party statement and, on request, the
 * account statement, collecting both into one list. cashPickList runs nothing: it hands back
 * statement text with its heading and return key. Both paths start from the same two SELECTs,
 * whose five columns must stay in the same order because find reads them by position. Typed text
 * reaches the database only as a bound value, while table names are chosen from constants here.
 */
#include "accounts/cashbank/AccountCandidates.h"

#include "core/posting/Balances.h"

namespace tarvik::accounts::cashbank {

namespace {

// The parties of a table with their control account's group; `where` ends the statement.
QString partySelect(const QString &table, const QString &where) {
    // The inner joins drop a party whose NACCODE has no row in QEL0011, or whose account group has
    // none in QEL0010. The two-argument arg() fills both markers in one pass, so a "%1" still
    // inside `where` would stay unreplaced; callers fill in the table name first.
    return QStringLiteral("SELECT %1.PRTYNAME, %1.PRTYUSRCODE, QEL0011.ACGRPCODE, %1.NACCODE, "
                          "%1.PRTYCODE FROM %1 INNER JOIN QEL0011 ON %1.NACCODE = QEL0011.NACCODE "
                          "INNER JOIN QEL0010 ON QEL0010.ACGRPCODE = QEL0011.ACGRPCODE%2")
        .arg(table, where);
}

// NACCODE is selected twice so that the fifth column, which holds PRTYCODE for a party, is filled
// for an account too.
const QString accountSelect =
    QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                   "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011");
// Cash, control and bank accounts are not offered beside the parties of one kind.
const QString plainAccounts =
    QStringLiteral(" WHERE QEL0011.NACCODE <> 1 AND QEL0011.CTRLACC <> 'T' AND "
                   "QEL0011.NATYPE <> 'B' AND QEL0011.NATYPE <> 'BN'");

bool knownMode(const QString &mode) {
    return mode == u"Customer" || mode == u"Supplier" || mode == u"Nominal";
}

} // namespace

QString AccountCandidates::likePrefix(const QString &typed) {
    // Backslashes are doubled first; done last, this would also double the ones added before "%"
    // and "_". For example " 5_%" becomes "5\_\%%", where only the final "%" is a wildcard. Blank
    // text gives "%", which matches every code that is not null.
    QString t = typed.trimmed();
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return t + QLatin1Char('%');
}

CandidateQuery AccountCandidates::parties(const QString &mode, const QString &typed,
                                          bool extCustomer) {
    // Only customers can come from CQEL0002; the flag has no effect in the other modes.
    const QString table =
        mode == u"Customer" && extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
    QString where = QStringLiteral(" WHERE ");
    // Any mode other than these two gets no kind filter, so both kinds match.
    if (mode == u"Customer")
        where += QStringLiteral("%1.PRTYCUSTORSUPP = 0 AND ").arg(table);
    else if (mode == u"Supplier")
        where += QStringLiteral("%1.PRTYCUSTORSUPP = 1 AND ").arg(table);
    where += QStringLiteral("%1.PRTYUSRCODE LIKE ? ESCAPE '\\'").arg(table);
    return {partySelect(table, where), {likePrefix(typed)}};
}

CandidateQuery AccountCandidates::accounts(const QString &mode, const QString &typed) {
    const QString like = QStringLiteral("QEL0011.NACCUSRCODE LIKE ? ESCAPE '\\'");
    if (mode == u"Nominal")
        return {accountSelect + QStringLiteral(" WHERE ") + like, {likePrefix(typed)}};
    // plainAccounts already opens the WHERE clause, so the prefix test is joined with AND.
    return {accountSelect + plainAccounts + QStringLiteral(" AND ") + like, {likePrefix(typed)}};
}

std::vector<AccountCandidate> AccountCandidates::find(const platform::Db &db, const QString &mode,
                                                      const QString &typed, bool extCustomer,
                                                      bool withAccounts) {
    std::vector<AccountCandidate> out;
    // The statement builders accept any mode text, so an unknown one is stopped here, before the
    // database is queried.
    if (!knownMode(mode))
        return out;
    auto read = [&](const CandidateQuery &q, const QString &kind) {
        for (const platform::Row &r : db.rows(q.sql, q.params))
            out.push_back({r.at(0).toString(), r.at(1).toString(), r.at(2).toString(),
                           r.at(3).toString(), r.at(4).toString(), kind});
    };
    read(parties(mode, typed, extCustomer), core::PartyLedger);
    if (withAccounts)
        read(accounts(mode, typed), core::NominalLedger);
    return out;
}

// The lists' headings, with the widths their blanks give the columns.
const QString codeHeading = QStringLiteral("|<Code                               |");
QString nameHeading(const char *title, int width) {
    // leftJustified pads but does not cut: "Customer Name" at 73 gets 60 blanks, and a longer
    // title would widen the column.
    return QLatin1Char('<') + QString::fromLatin1(title).leftJustified(width) + codeHeading;
}

std::optional<CashPickList> cashPickList(int column, const QString &mode, bool extCustomer) {
    switch (column) {
    case 1: {
        if (!knownMode(mode))
            return std::nullopt;
        CashPickList l;
        l.key = QStringLiteral("SelectAcc");
        l.modal = true;
        if (mode == u"Customer") {
            const QString table =
                extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
            l.sql = partySelect(table, QStringLiteral(" WHERE %1.PRTYCUSTORSUPP = 0").arg(table));
            l.heading = nameHeading("Customer Name", 73);
        } else if (mode == u"Supplier") {
            l.sql = partySelect(QStringLiteral("QEL0002"),
                                QStringLiteral(" WHERE QEL0002.PRTYCUSTORSUPP = 1"));
            l.heading = nameHeading("Supplier Name", 73);
        } else {
            // Only "Nominal" reaches this branch, and it alone fills sqlMore. Its account list
            // leaves out just NATYPE 'B', so it is wider than plainAccounts.
            l.sql = partySelect(QStringLiteral("QEL0002"), QString());
            l.sqlMore = accountSelect + QStringLiteral(" WHERE QEL0011.NATYPE <> 'B'");
            l.heading = nameHeading("A/c Title", 69);
        }
        return l;
    }
    case 3:
        return CashPickList{QStringLiteral("SELECT TAXNAME, TAXRATE, TAXNO, TAXNO FROM QEL0012"),
                            {},
                            QLatin1Char('<') + QStringLiteral("Tax Name").leftJustified(65) +
                                QStringLiteral("|<Rate                               |"),
                            QStringLiteral("SelectTax"),
                            false};
    case 5:
    case 6:
        // Both columns share one list; the key tells the caller which of them was asked for.
        return CashPickList{QStringLiteral("SELECT CCDESC, CCCODE, CCCODE FROM QEL0100"),
                            {},
                            nameHeading("CostCentre Name", 72),
                            column == 5 ? QStringLiteral("SelectCost1")
                                        : QStringLiteral("SelectCost2"),
                            false};
    default:
        return std::nullopt;
    }
}

} // namespace tarvik::accounts::cashbank
