/*
 * Closes a financial year and opens the next one. run drives the steps: followingYear gives the
 * new dates and id, closingBalances works out a line for each party, account and product,
 * writeBalanceRows stores the lines as the new year's balances, and insertNewYearRow adds its row
 * before its tables are created. The work shares one company transaction, with a second on the
 * system connection when the company list is not visible from the first. maximum_ is shared by the
 * steps and grows as they learn how much there is to do.
 */
#include "company/YearEnd.h"

#include "company/CompanyStore.h"

#include "core/posting/BalanceCarryForward.h"
#include "core/posting/Balances.h"
#include "core/posting/StockQuantities.h"
#include "core/posting/YearLock.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "platform/RowWriter.h"

#include <QSet>
#include <optional>
#include <tuple>

namespace tarvik::company {

using core::YearContext;
using platform::Db;
using platform::Money;
using platform::Transaction;
using platform::UserError;

namespace {

// Number series that start again in each year's row.
const QSet<QString> &yearCounters() {
    // Names here and in companyCounters must be in upper case, because insertNewYearRow looks them
    // up by name.toUpper(). A series in neither set is copied with the value it has.
    static const QSet<QString> names{
        "NRECTNO",        "NPYMTNO",      "NJRNLNO",         "NBNKRECTNO",
        "NBNKPYMTNO",     "SALESVRNO",    "SALESREVRNO",     "QUOTATIONNO",
        "PURCHASEVRNO",   "PURCHASERENO", "PURCHASEORDERNO", "SERVICENO",
        "SERVICEORDERNO", "SERVICEPERNO", "OPBALVRNO",       "STKTRAN_31",
        "STKTRAN_32",     "STKTRAN_33",   "STKTRAN_34",      "STKTRAN_35",
        "STKTRAN_36",     "STKTRAN_41",   "STKTRAN_42",      "STKTRAN_43",
        "STKTRAN_44",     "STKTRAN_45",   "STKTRAN_46",      "MANPURCHVRNO",
        "MANPURCHRENO",   "MANSALESVRNO", "MANSALESREVRNO",  "PETTYPAYVRNO",
        "PRDVRNO",        "PAYISLIPVRNO", "INVOICENO",       "GRNI",
        "TRCOMMVRNO"};
    return names;
}

// Number series that run on across years; a Null among them counts as 1.
const QSet<QString> &companyCounters() {
    static const QSet<QString> names{
        "PRTYCODENO", "NACCODENO",  "ACGRPNO",       "TRANID",   "TAXNO",        "PMGRNO",
        "PMNO",       "BATCHNOINV", "REPRESENTCODE", "AUTOCUST", "AUTOSUPP",     "AUTONOMINAL",
        "AUTOBANK",   "SUPPALLOC",  "CUSTALLOC",     "BSPVRNO",  "CREDITCARDNO", "CREDITPAYNO",
        "FOLDERNO",   "UPLOADNO",   "HRRMVRNO",      "BDOCNO",   "ACOMMNO",      "LOTID",
        "QTPNO",      "ATOLNO"};
    return names;
}

// The closing rule of the carry-forward, on amounts or on quantities.
void closeLine(YearEndLine &line) {
    // Products close on quantities and return early, other lines on debit and credit. The closing
    // fields of the other kind are left as they were.
    if (line.isProduct()) {
        std::tie(line.closingIn, line.closingOut) =
            core::applyClosingRule(line.quantityIn, line.quantityOut);
        return;
    }
    const core::NetBalance net = core::applyClosingRule(line.debit, line.credit);
    line.closingDebit = net.debit;
    line.closingCredit = net.credit;
}

} // namespace

YearContext followingYear(const YearContext &year) {
    YearContext next;
    next.start = year.end.addDays(1);
    const QDate end = year.end.addYears(1);
    // Moves the end to the last day of its month, which matters in February: 28 Feb 2023 plus a
    // year is 28 Feb 2024, and this makes it 29 Feb. An end in mid-month moves too: 15 June 2024
    // leads to 30 June 2025.
    next.end = QDate(end.year(), end.month(), end.daysInMonth());
    next.reportTo = next.end;
    next.yearId = QString::number(year.yearId.toInt() + 1);
    platform::dialect::checkYearId(next.yearId);
    return next;
}

YearEnd::YearEnd(Db company, Db system, QString companyCode)
    : company_(std::move(company)), system_(std::move(system)),
      companyCode_(std::move(companyCode)) {}

void YearEnd::report(const QString &caption, int value, bool tick) {
    if (progress_)
        progress_({caption, value, maximum_, tick});
}

std::vector<YearEndLine> YearEnd::closingBalances(const YearContext &year) {
    // Running rows hold the whole year, whatever report period is set.
    const YearContext whole = year.wholeYear();
    std::vector<YearEndLine> lines;
    int done = 0;

    const auto parties =
        company_.rows(QStringLiteral("SELECT PRTYCODE FROM QEL0002 ORDER BY PRTYCODE"));
    // Assigned here and added to by the later sections, so a second run starts afresh. With 3
    // parties, 10 accounts and 4 products it goes 5, 17, 23.
    maximum_ = int(parties.size()) + 2;
    for (const auto &r : parties) {
        YearEndLine l{QStringLiteral("QEL0002"), r.integer(QStringLiteral("PRTYCODE"))};
        l.debit = core::TotalDebit(company_, whole, l.code, core::PartyLedger);
        l.credit = core::TotalCredit(company_, whole, l.code, core::PartyLedger);
        closeLine(l);
        lines.push_back(l);
        report(QStringLiteral("Year End %1%").arg(done++), int(lines.size()));
    }

    const auto accounts = company_.rows(
        QStringLiteral("SELECT QEL0011.NACCODE, QEL0010.TYPEOFGRP FROM QEL0011 INNER JOIN QEL0010 "
                       "ON QEL0011.ACGRPCODE = QEL0010.ACGRPCODE ORDER BY QEL0011.NACCODE"));
    maximum_ += int(accounts.size()) + 2;
    done = 0;
    for (const auto &r : accounts) {
        YearEndLine l{QStringLiteral("QEL0011"), r.integer(QStringLiteral("NACCODE"))};
        l.debit = core::TotalDebit(company_, whole, l.code, core::NominalLedger);
        l.credit = core::TotalCredit(company_, whole, l.code, core::NominalLedger);
        // Income and expense accounts start the new year at nil.
        const qint64 type = r.integer(QStringLiteral("TYPEOFGRP"));
        if (type == 1 || type == 2)
            closeLine(l);
        // Added for the types that were not closed too, so that their accounts also get balance
        // rows in the new year, with the closing amounts the line was created with.
        lines.push_back(l);
        report(QStringLiteral("Year End %1%").arg(done++), int(lines.size()));
    }

    const auto products =
        company_.rows(QStringLiteral("SELECT PMCODE FROM QEL0004 ORDER BY PMCODE"));
    maximum_ += int(products.size()) + 2;
    done = 0;
    for (const auto &r : products) {
        YearEndLine l{QStringLiteral("QEL0004"), r.integer(QStringLiteral("PMCODE"))};
        l.quantityIn = core::StockInQty(company_, whole, l.code);
        l.quantityOut = core::StockOutQty(company_, whole, l.code);
        closeLine(l);
        lines.push_back(l);
        report(QStringLiteral("Year End %1%").arg(done++), int(lines.size()));
    }
    return lines;
}

// Writes two rows for each line, one at each end of the next year, with the same figures. A party
// closing with 150.00 debit and no credit gets DRAMT 150.00 and CRAMT 0 at both dates. The upsert
// goes by code and date, so a row already there is replaced and not doubled.
void YearEnd::writeBalanceRows(const std::vector<YearEndLine> &lines, const YearContext &next) {
    using platform::upsertRow;
    int step = 0;
    for (const YearEndLine &l : lines) {
        for (const QDate &date : {next.start, next.end}) {
            // The line's master table picks the balance table, and what is neither QEL0002 nor
            // QEL0011 is written as a product. A new kind of line needs its own branch before the
            // last one.
            if (l.table == QLatin1String("QEL0002"))
                upsertRow(company_, QStringLiteral("QEL0022"), {"PRTYCODE", "BDATE"},
                          {{"BDATE", date},
                           {"PRTYCODE", l.code},
                           {"FLAG1", 1},
                           {"FLAG2", 0},
                           {"DRAMT", QVariant::fromValue(l.closingDebit)},
                           {"CRAMT", QVariant::fromValue(l.closingCredit)}});
            else if (l.table == QLatin1String("QEL0011"))
                upsertRow(company_, QStringLiteral("QEL0014"), {"NACCODE", "BDATE"},
                          {{"BDATE", date},
                           {"NACCODE", l.code},
                           {"FLAG1", 1},
                           {"FLAG2", 0},
                           {"DRAMT", QVariant::fromValue(l.closingDebit)},
                           {"CRAMT", QVariant::fromValue(l.closingCredit)},
                           {"EXTRA1", 0},
                           {"EXTRA2", 0}});
            else
                upsertRow(company_, QStringLiteral("QEL0015"), {"PMCODE", "BDATE"},
                          {{"BDATE", date},
                           {"PMCODE", l.code},
                           {"PMSTOCKIN", l.closingIn.toUnitsVariant()},
                           {"PMSTOCKOUT", l.closingOut.toUnitsVariant()}});
        }
        report(QStringLiteral("Year End"), ++step, l.table != QLatin1String("QEL0002"));
    }
}

// Copies the closing year's row column by column, so the other columns carry over without being
// listed here, and replaces only what belongs to one year.
void YearEnd::insertNewYearRow(const YearContext &year, const YearContext &next) {
    const auto current =
        company_.row(QStringLiteral("SELECT * FROM QEL0001 WHERE YEARID = ?"), {year.yearId});
    if (!current)
        throw UserError(QStringLiteral("The financial year %1 cannot be found.").arg(year.yearId));
    platform::RowValues row;
    for (int i = 0; i < current->size(); ++i) {
        const QString name = current->columnName(i);
        if (!platform::dialect::isIdentifier(name))
            continue;
        const QString key = name.toUpper();
        // SALESVRNO 482 restarts at 1, PRTYCODENO 1057 stays 1057, and a Null ATOLNO becomes 1.
        // YRCLOSEDYN has to be set to 0, because run has already marked the row being copied as
        // closed.
        QVariant v = current->at(i);
        if (key == QLatin1String("SDATE"))
            v = next.start;
        else if (key == QLatin1String("EDATE"))
            v = next.end;
        else if (key == QLatin1String("YEARID"))
            v = next.yearId;
        else if (key == QLatin1String("YRCLOSEDYN"))
            v = 0;
        else if (yearCounters().contains(key))
            v = qint64(1);
        else if (companyCounters().contains(key) && v.isNull())
            v = qint64(1);
        row.set(name, v);
    }
    platform::insertRow(company_, QStringLiteral("QEL0001"), row);
}

YearContext YearEnd::run(const YearContext &year) {
    platform::dialect::checkYearId(year.yearId);
    const YearContext next = followingYear(year);
    const bool oneTransaction = seesCompanyList(company_);
    // Without the company list on its connection, the company row's change waits for the
    // company's commit.
    std::optional<Transaction> systemTx;
    // Opened before the company's transaction and therefore destroyed after it, so when a step
    // throws, the company's work ends first.
    if (!oneTransaction)
        systemTx.emplace(system_);
    Transaction tx(company_);
    // Held until the commit: postings under way finish first, later ones wait and are refused.
    if (core::holdYearForClosing(company_, year.yearId))
        throw UserError(QStringLiteral("Year Ending Process Already Done"));

    // Calculated after the hold, so that no posting comes between the sums and the balance rows
    // made from them.
    const std::vector<YearEndLine> lines = closingBalances(year);
    if (lines_)
        lines_(lines);
    writeBalanceRows(lines, next);
    // Without a WHERE this closes every year row in QEL0001. It must come before insertNewYearRow,
    // or the new year would be marked closed as well.
    company_.exec(QStringLiteral("UPDATE QEL0001 SET YRCLOSEDYN = 1"));
    insertNewYearRow(year, next);
    (oneTransaction ? company_ : system_)
        .exec(QStringLiteral("UPDATE QEL0000 SET SDATE = ?, EDATE = ? WHERE COCODE = ?"),
              {next.start, next.end, companyCode_});

    // The 25 makes room for creating the tables, which reports no steps of its own. A maximum of
    // 23 becomes 48; progress stands at 23 during that work and at 47 after the commits.
    maximum_ += 25;
    report(QStringLiteral("Year End"), maximum_ - 25);
    // Every per-year family from its template, keys and indexes included, and the year's views.
    platform::dialect::createYearTables(company_, next.yearId);
    // If the company's commit throws, the system commit is not reached, and a separate company
    // list keeps its old dates.
    tx.commit();
    if (systemTx)
        systemTx->commit();
    report(QStringLiteral("Year End"), maximum_ - 1);
    return next;
}

} // namespace tarvik::company
