#include "core/posting/PostingSession.h"

#include "core/posting/Balances.h"
#include "core/posting/ContraAccounts.h"
#include "core/posting/PostingSql.h"
#include "core/posting/SummaryTables.h"
#include "core/posting/YearLock.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"

#include <map>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Money;
using platform::Row;
using platform::UserError;
using posting::money;
using posting::text;
using namespace Qt::Literals::StringLiterals;

namespace {

QVariant optional(const std::optional<qint64> &v) {
    return v ? QVariant(*v) : QVariant();
}
QVariant optional(const std::optional<Money> &v) {
    return v ? money(*v) : QVariant();
}
QVariant textOrNull(const QString &v) {
    return v.isEmpty() ? QVariant() : QVariant(v);
}

} // namespace

void RunningMoves::merge(const RunningMoves &other) {
    for (const auto &[code, m] : other.accounts)
        accounts[code].add(m);
    for (const auto &[code, m] : other.parties) {
        parties[code].first += m.first;
        parties[code].second += m.second;
    }
    for (const auto &[code, m] : other.stock.all()) {
        stock.in(code, m.first);
        stock.out(code, m.second);
    }
    vat.add(other.vat);
    customerMonths.merge(other.customerMonths);
}

UnbalancedVoucherError::UnbalancedVoucherError(Money debits, Money credits)
    : UserError(QStringLiteral("The voucher does not balance: debits %1, credits %2. Nothing was "
                               "saved.")
                    .arg(debits.toString(2), credits.toString(2))),
      debits_(debits), credits_(credits) {}

PostingSession::PostingSession(const Db &db, YearContext year, VoucherHeader header)
    : db_(db), year_(std::move(year)), header_(std::move(header)) {}

int PostingSession::addLine(const VoucherLine &line) {
    lines_.push_back(line);
    return line.slno.value_or(int(lines_.size()));
}

void PostingSession::addReceivableItem(const ReceivableItem &item) {
    receivables_.push_back(item);
    if (receivables_.back().yearid.isEmpty())
        receivables_.back().yearid = year_.yearId;
}

void PostingSession::addPayableItem(const PayableItem &item) {
    payables_.push_back(item);
    if (payables_.back().yearid.isEmpty())
        payables_.back().yearid = year_.yearId;
}

void PostingSession::addTaxEntry(const TaxEntry &entry) {
    taxes_.push_back(entry);
}

Money PostingSession::totalDebit() const {
    Money sum;
    for (const VoucherLine &l : lines_)
        sum += l.debit;
    return sum;
}

Money PostingSession::totalCredit() const {
    Money sum;
    for (const VoucherLine &l : lines_)
        sum += l.credit;
    return sum;
}

VoucherLine sidedLine(qint64 account, const Money &amount, int slno) {
    VoucherLine l;
    l.naccode = account;
    (amount > Money() ? l.debit : l.credit) = amount.abs();
    l.slno = slno;
    l.crncycode = 1;
    return l;
}

void checkVoucherTexts(const Db &db, const YearContext &year, const VoucherHeader &header,
                       const std::vector<VoucherLine> &lines) {
    static const QHash<QString, QString> captions = {
        {QStringLiteral("VRREF"), QStringLiteral("Reference")},
        {QStringLiteral("NARR"), QStringLiteral("Narration")},
        {QStringLiteral("COSTCENTRE1"), QStringLiteral("Cost centre 1")},
        {QStringLiteral("COSTCENTRE2"), QStringLiteral("Cost centre 2")},
        {QStringLiteral("PCID"), QStringLiteral("Profit centre")},
        {QStringLiteral("BRID"), QStringLiteral("Branch")},
        {QStringLiteral("BAID"), QStringLiteral("Business area")}};
    const QString table = year.table(QStringLiteral("QEL0013_"));
    // Checked with every save: the columns are listed once.
    static const QStringList headerColumns = {u"VRREF"_s, u"BRID"_s, u"PCID"_s, u"BAID"_s};
    static const QStringList lineColumns = {u"NARR"_s, u"COSTCENTRE1"_s, u"COSTCENTRE2"_s,
                                            u"PCID"_s};
    platform::checkTextLengths(db, table, headerColumns,
                               {header.vrref, header.brid, header.pcid, header.baid},
                               platform::captionedFields(captions));
    for (size_t i = 0; i < lines.size(); ++i) {
        const VoucherLine &l = lines[i];
        // The line's caption is made only for a text that is too long.
        const auto field = [&](const QString &column) {
            return platform::captionedFields(captions,
                                             QStringLiteral("Line %1, ").arg(i + 1))(column);
        };
        platform::checkTextLengths(
            db, table, lineColumns,
            {l.narr, l.costcentre1, l.costcentre2, l.pcid.value_or(header.pcid)}, field);
    }
}

void PostingSession::check() {
    if (posted_)
        throw UserError(QStringLiteral("This voucher has already been posted."));
    platform::dialect::checkYearId(year_.yearId);
    if (lines_.empty())
        throw UserError(QStringLiteral("The voucher has no lines."));
    if (!header_.vrdate.isValid() || header_.vrdate < year_.start || header_.vrdate > year_.end)
        throw UserError(QStringLiteral("Date should be within the Financial Year."));
    for (size_t i = 0; i < lines_.size(); ++i) {
        const VoucherLine &l = lines_[i];
        if (!l.debit.isZero() && !l.credit.isZero())
            throw UserError(
                QStringLiteral("Line %1 of the voucher has both a debit and a credit.").arg(i + 1));
        if (l.naccode == 0 && l.prtycode == 0)
            throw UserError(QStringLiteral("Line %1 of the voucher has no account.").arg(i + 1));
    }
    Money dr, cr;
    try {
        dr = totalDebit();
        cr = totalCredit();
    } catch (const platform::MoneyRangeError &) {
        throw UserError(QStringLiteral("The voucher's debits or credits add up to more than the "
                                       "range of amounts, %1. Nothing was saved.")
                            .arg(Money::rangeText()));
    }
    if (dr != cr)
        throw UnbalancedVoucherError(dr, cr);
    checkVoucherTexts(db_, year_, header_, lines_);
}

// Party lines go on the party's control account; lines without a group take their account's.
// One read, after the year's lock, brings the year's closed mark, the voucher's accounts with
// their groups, its parties' control accounts, and whether the voucher has lines already; true
// when it has.
bool PostingSession::resolveLines() {
    std::set<qint64> codes;
    std::set<qint64> parties;
    for (const VoucherLine &l : lines_) {
        if (l.prtycode != 0 && l.naccode == 0)
            parties.insert(l.prtycode);
        else
            codes.insert(l.naccode);
    }
    // Each row: its kind (0 an account, 1 a party, 2 the voucher's lines, 3 the year's row), the
    // account or party (the year's closed mark), the account the line goes on, and that
    // account's code and group as QEL0011 has them (NULL when there is no such account).
    // Joined into room kept for it rather than formatted: the read runs with every save.
    QString sql;
    sql.reserve(640 + 4 * qsizetype(codes.size() + parties.size()));
    // Typed here: PostgreSQL gives the columns of a union the types of its first two reads.
    sql +=
        QLatin1String("SELECT 3 AS KIND, CAST(YRCLOSEDYN AS BIGINT) AS CODE, CAST(NULL AS BIGINT) "
                      "AS NACCODE, CAST(NULL AS BIGINT) AS KNOWN, CAST(NULL AS BIGINT) AS "
                      "ACGRPCODE FROM QEL0001 WHERE YEARID = ? UNION ALL SELECT 2, NULL, NULL, "
                      "NULL, NULL WHERE EXISTS (SELECT 1 FROM ");
    sql += year_.table(QStringLiteral("QEL0013_"));
    sql += QLatin1String(" WHERE VRTYPE = ? AND VRNO = ?)");
    QVariantList params{year_.yearId, header_.vrtype, header_.vrno};
    if (!codes.empty()) {
        const BoundList list = boundList(codes);
        sql += QLatin1String(" UNION ALL SELECT 0, NACCODE, NACCODE, NACCODE, ACGRPCODE FROM "
                             "QEL0011 WHERE NACCODE IN (");
        sql += list.marks;
        sql += QLatin1Char(')');
        params << list.values;
    }
    const auto partyRead = [](const QString &table, const QString &marks) {
        return QStringLiteral("SELECT 1, P.PRTYCODE, P.NACCODE, N.NACCODE, N.ACGRPCODE FROM ") +
               table +
               QStringLiteral(" P LEFT JOIN QEL0011 N ON N.NACCODE = P.NACCODE WHERE P.PRTYCODE "
                              "IN (") +
               marks + QLatin1Char(')');
    };
    if (!parties.empty()) {
        const BoundList list = boundList(parties);
        sql += QLatin1String(" UNION ALL ");
        sql += partyRead(QStringLiteral("QEL0002"), list.marks);
        params << list.values;
    }
    bool closed = false;
    bool joinsLines = false;
    std::map<qint64, qint64> control;
    std::map<qint64, qint64> known;
    const auto take = [&](const Row &r) {
        const qint64 kind = platform::toInteger(r.at(0));
        if (kind == 3) {
            closed = platform::toInteger(r.at(1)) != 0;
            return;
        }
        if (kind == 2) {
            joinsLines = true;
            return;
        }
        if (kind == 1)
            control[platform::toInteger(r.at(1))] = platform::toInteger(r.at(2));
        if (!r.isNull(QStringLiteral("KNOWN")))
            known.emplace(platform::toInteger(r.at(3)), platform::toInteger(r.at(4)));
    };
    for (const Row &r : db_.rows(sql, params))
        take(r);
    if (closed)
        throw ClosedYearError(year_.yearId);
    // A party not among the company's own may be a common one.
    std::vector<qint64> common;
    for (qint64 party : parties)
        if (!control.count(party))
            common.push_back(party);
    if (!common.empty() && platform::dialect::tableExists(db_, QStringLiteral("CQEL0002"))) {
        const BoundList list = boundList(common);
        for (const Row &r :
             db_.rows(partyRead(QStringLiteral("CQEL0002"), list.marks), list.values))
            take(r);
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        VoucherLine &l = lines_[i];
        if (l.prtycode != 0 && l.naccode == 0) {
            const auto it = control.find(l.prtycode);
            l.naccode = it != control.end() ? it->second : 0;
            if (l.naccode == 0)
                throw UserError(QStringLiteral("Party %1 on line %2 of the voucher has no control "
                                               "account.")
                                    .arg(l.prtycode)
                                    .arg(i + 1));
        }
    }
    // A line on a code without a nominal account would sit outside every balance: refused whole.
    for (size_t i = 0; i < lines_.size(); ++i) {
        VoucherLine &l = lines_[i];
        const auto account = known.find(l.naccode);
        if (account == known.end())
            throw UserError(QStringLiteral("Account %1 on line %2 of the voucher does not exist. "
                                           "Nothing was saved.")
                                .arg(l.naccode)
                                .arg(i + 1));
        if (!l.acgrpcode)
            l.acgrpcode = account->second;
    }
    return joinsLines;
}

void PostingSession::post() {
    check();

    const QString lines = year_.table(QStringLiteral("QEL0013_"));
    const QString partyLines = year_.table(QStringLiteral("QEL0023_"));
    const QVariant tranid = optional(header_.tranid);
    const QVariant ageing = textOrNull(header_.ageingtran);

    platform::Transaction tx(db_);
    // Before any read: a year end under way finishes first, and then this year is closed.
    holdYearForPosting(db_, year_.yearId);
    // Control accounts and groups are read in the save's own snapshot, so an account changed
    // meanwhile cannot slip between the read and the lines.
    const bool joinsLines = resolveLines();
    // Each line's other side goes in with it; a voucher that already has lines of an earlier
    // writer takes its other sides from all its lines once they are written.
    std::vector<LineSide> sides;
    sides.reserve(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i) {
        const VoucherLine &l = lines_[i];
        sides.push_back({l.slno.value_or(int(i) + 1), l.naccode, l.debit, l.credit});
    }
    const std::vector<std::optional<qint64>> contra = contraCodes(sides);
    std::vector<QVariantList> lineRows, partyRows;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const VoucherLine &l = lines_[i];
        const qint64 slno = l.slno.value_or(int(i) + 1);
        lineRows.push_back({header_.vrdate,
                            slno,
                            header_.vrno,
                            header_.vrtype,
                            text(header_.vrref),
                            l.naccode,
                            optional(l.acgrpcode),
                            optional(l.crncycode),
                            optional(l.crncyamt),
                            money(l.debit),
                            money(l.credit),
                            text(l.narr),
                            tranid,
                            ageing,
                            optional(l.taxcode),
                            textOrNull(l.costcentre1),
                            textOrNull(l.costcentre2),
                            optional(l.assign),
                            text(header_.brid),
                            text(l.pcid.value_or(header_.pcid)),
                            text(header_.baid),
                            optional(contra[i])});
        if (l.prtycode != 0)
            partyRows.push_back({header_.vrdate, l.partySlno.value_or(slno), header_.vrno,
                                 header_.vrtype, l.prtycode, money(l.debit), money(l.credit),
                                 tranid, ageing});
    }
    static const platform::RowInsert lineInsert(
        {"VRDATE",    "SLNO",       "VRNO",     "VRTYPE",      "VRREF",       "NACCODE",
         "ACGRPCODE", "CRNCYCODE",  "CRNCYAMT", "DRAMT",       "CRAMT",       "NARR",
         "TRANID",    "AGEINGTRAN", "TAXCODE",  "COSTCENTRE1", "COSTCENTRE2", "ASSIGN",
         "BRID",      "PCID",       "BAID",     "CONTRACODE"});
    static const platform::RowInsert partyLineInsert(
        {"VRDATE", "SLNO", "VRNO", "VRTYPE", "PRTYCODE", "DRAMT", "CRAMT", "TRANID", "AGEINGTRAN"});
    lineInsert.runInSave(db_, lines, lineRows);
    partyLineInsert.runInSave(db_, partyLines, partyRows);
    if (joinsLines)
        RewriteContraCodes(db_, year_, header_.vrtype, header_.vrno);
    for (const ReceivableItem &item : receivables_)
        InsertReceivableItem(db_, item);
    for (const PayableItem &item : payables_)
        InsertPayableItem(db_, item);
    // The register's day rows before the running rows, as every save and deletion takes them.
    VatDayMoves vat = addedMoves_.vat;
    for (const TaxEntry &entry : taxes_) {
        InsertTaxEntry(db_, year_, entry);
        vat.add(entry);
    }
    addToVatDayRows(db_, year_, vat);

    // Each running row once, in code order so that two saves take the rows in the same order and
    // never wait on each other in a circle. The save's own movements are added; rows the caller
    // wrote itself (touched) are recomputed from all their lines.
    AccountMonthMoves accountMoves;
    const int month = monthKey(header_.vrdate);
    for (const VoucherLine &l : lines_)
        accountMoves[l.naccode].add(month, l.debit, l.credit);
    std::map<qint64, std::pair<Money, Money>> partyMoves;
    auto addItem = [&](qint64 party, const QString &yearId, const QDate &date,
                       const Money &amount) {
        if (yearId != year_.yearId || date > year_.end)
            return; // not among this year's movements
        auto &m = partyMoves[party];
        (amount > Money() ? m.first : m.second) += amount.abs();
    };
    for (const ReceivableItem &item : receivables_)
        addItem(item.prtycode, item.yearid, item.vrdate, item.amount);
    for (const PayableItem &item : payables_)
        addItem(item.prtycode, item.yearid, item.vrdate, item.amount);
    for (const auto &[code, m] : addedMoves_.accounts)
        accountMoves[code].add(m, -1);
    for (const auto &[code, m] : addedMoves_.parties) {
        partyMoves[code].first -= m.first;
        partyMoves[code].second -= m.second;
    }
    for (const auto &[code, moves] : accountMoves)
        accounts_.insert(code);
    // The parties' month rows take the voucher's party lines and open items; a party moved there
    // alone still has its running row taken first, which guards them.
    CustomerMonthMoves customerMonths = addedMoves_.customerMonths;
    for (const VoucherLine &l : lines_)
        if (l.prtycode != 0)
            customerMonths.addLine(l.prtycode, header_.vrdate, header_.vrtype, l.debit, l.credit);
    for (const ReceivableItem &item : receivables_)
        customerMonths.addItem(item.prtycode, item.yearid, item.vrdate, item.amount);
    for (const PayableItem &item : payables_)
        customerMonths.addItem(item.prtycode, item.yearid, item.vrdate, item.amount);
    for (const qint64 code : customerMonths.parties())
        partyMoves.try_emplace(code);
    for (const auto &[code, moves] : partyMoves)
        parties_.insert(code);
    // The month rows of the accounts added to wait for the last of their running rows' locks,
    // which guard them, and go in one statement.
    AccountMonthMoves months;
    for (qint64 code : accounts_) {
        const auto it = accountMoves.find(code);
        if (touchedAccounts_.count(code) || it == accountMoves.end())
            RewriteRunningRow(db_, year_, NominalLedger, code);
        else if (addLinesToRunningRow(db_, year_, code, it->second))
            months.emplace(code, it->second);
    }
    addToMonthRows(db_, year_, months);
    std::set<qint64> rewritten; // running rows, with their month rows, set from the sources
    for (qint64 code : parties_) {
        const auto it = partyMoves.find(code);
        if (it != partyMoves.end() &&
            !AddToRunningRow(db_, year_, PartyLedger, code, it->second.first, it->second.second))
            rewritten.insert(code);
    }
    customerMonths.apply(db_, year_, rewritten);
    StockMoves stock = stock_;
    for (const auto &[code, m] : addedMoves_.stock.all()) {
        stock.in(code, m.first);
        stock.out(code, m.second);
    }
    stock.apply(db_, year_);
    tx.commit();
    posted_ = true;
}

void DeleteYearTransactions(const Db &db, const YearContext &year) {
    static const QStringList before = {
        QStringLiteral("QEL0008PO_"),       QStringLiteral("QEL0009PO_"),
        QStringLiteral("QEL0008PU_"),       QStringLiteral("QEL0009PU_"),
        QStringLiteral("QEL0008PR_"),       QStringLiteral("QEL0009PR_"),
        QStringLiteral("QEL0008QT_"),       QStringLiteral("QEL0009QT_"),
        QStringLiteral("QEL0008SA_"),       QStringLiteral("QEL0009SA_"),
        QStringLiteral("QEL0008SR_"),       QStringLiteral("QEL0009SR_"),
        QStringLiteral("QEL0008SINV_"),     QStringLiteral("QEL0009SINV_"),
        QStringLiteral("QEL0008SPER_"),     QStringLiteral("QEL0008TR_INOUT_"),
        QStringLiteral("QEL0009TR_INOUT_"), QStringLiteral("QEL0013_"),
        QStringLiteral("QEL0023_")};
    static const QStringList after = {QStringLiteral("QEL0089SA_"), QStringLiteral("QEL0089SR_"),
                                      QStringLiteral("QEL0089_"), QStringLiteral("QELCATSA_")};
    QStringList emptied;
    auto empty = [&](const QString &base) {
        const QString table = year.table(base);
        if (platform::dialect::tableExists(db, table))
            db.exec(QStringLiteral("DELETE FROM ") + table);
        emptied << table;
    };
    platform::Transaction tx(db);
    for (const QString &base : before)
        empty(base);
    // Allocations are kept for all years in one table: only the open year's go.
    db.exec(QStringLiteral("DELETE FROM QEL0024 WHERE YEARID = ?"), {year.yearId});
    for (const QString &base : after)
        empty(base);
    // The running rows go back to their year-start rows, and the summaries follow the lines.
    rebuildSummariesOf(db, emptied);
    tx.commit();
}

} // namespace tarvik::core::inline posting
