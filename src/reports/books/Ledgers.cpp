#include "reports/books/Ledgers.h"

#include "core/posting/Balances.h"
#include "core/posting/PostingSql.h"
#include "platform/Dates.h"
#include "platform/RowWriter.h"
#include "reports/books/VoucherDrillDown.h"
#include "reports/books/VoucherNames.h"

#include <QHash>
#include <QSet>

#include <iterator>
#include <map>
#include <utility>

namespace tarvik::reports::books {

using platform::Db;
using platform::Money;
using platform::Row;

namespace {

enum class LedgerOf { General, Customer, Supplier, None };

LedgerOf kindOf(const QString &mode) {
    if (mode == QLatin1String("General"))
        return LedgerOf::General;
    if (mode == QLatin1String("CustLedger"))
        return LedgerOf::Customer;
    if (mode == QLatin1String("SuppLedger"))
        return LedgerOf::Supplier;
    return LedgerOf::None;
}

struct Account {
    qint64 code = 0;
    QString name;
};

struct Opening {
    Money debit, credit;
};

// The test the parties' statement makes: the name, leading blanks aside, starts "Sundry".
bool namesSundryAccount(const QString &name) {
    qsizetype i = 0;
    while (i < name.size() && name.at(i) == QLatin1Char(' '))
        ++i;
    return QStringView(name).mid(i).startsWith(QLatin1String("Sundry"));
}

// An account as a line's other side: its name, and whether that names a "Sundry" control account.
struct Contra {
    QString name;
    bool sundry = false;
};

// The cells many rows share are made once and shared: each voucher type's name and each amount's
// text.
class SharedCells {
public:
    explicit SharedCells(const Db &db) : types_(voucherTypeNames(db)) {}
    // The type's name, or none when the type has no name.
    const QString *typeName(int vrtype) const {
        const auto t = types_.find(vrtype);
        return t == types_.end() ? nullptr : &t->second;
    }
    // Every account as a line's other side by its code, read once for the book.
    const QHash<qint64, Contra> &contras(const Db &db) {
        if (!contrasRead_) {
            db.forEach(QStringLiteral("SELECT NACCODE, NANAME FROM QEL0011"), {},
                       [&](const Row &row) {
                           const QString name = platform::toText(row.at(1));
                           contras_.insert(platform::toInteger(row.at(0)),
                                           {name, namesSundryAccount(name)});
                           return true;
                       });
            contrasRead_ = true;
        }
        return contras_;
    }
    const QString &amount(const Money &amount) {
        auto it = amounts_.find(amount.units());
        if (it == amounts_.end())
            it = amounts_.insert(amount.units(), amountText(amount));
        return *it;
    }
    // A text lines repeat (a narration, the other side's name), held once by every row that shows
    // it. The last few thousand texts are remembered; a ledger of all different texts starts the
    // memory afresh rather than keep one entry per line.
    QString text(const QString &read) {
        if (const auto found = texts_.constFind(read); found != texts_.cend())
            return *found;
        if (texts_.size() >= TextsKept)
            texts_.clear();
        texts_.insert(read);
        return read;
    }

private:
    static constexpr qsizetype TextsKept = 4096;
    std::map<int, QString> types_;
    QHash<qint64, QString> amounts_;
    QSet<QString> texts_;
    QHash<qint64, Contra> contras_;
    bool contrasRead_ = false;
};

// An account's line rows, written as its lines are read, and their totals.
struct AccountRows {
    std::vector<BookRow> rows;
    Money debit, credit;

    // Writes the line's row from the line as read (its amounts as stored). A general ledger line
    // stands on one side (a debit line's credit is not shown); a party ledger shows the other
    // side's lines from the party's view.
    void add(LedgerLine l, bool general, const SharedCells &shared) {
        if (const QString *name = shared.typeName(l.vrtype)) {
            l.typed = true;
            l.typeName = *name;
        }
        if (general) {
            if (l.debit > Money())
                l.credit = Money();
            else if (l.credit > Money())
                l.debit = Money();
        } else {
            std::swap(l.debit, l.credit);
        }
        debit += l.debit;
        credit += l.credit;
        rows.push_back({BookRowKind::Line, BookCells(std::move(l))});
    }
};
using RowsByCode = std::map<qint64, AccountRows>;

QString customerTable(bool ext) {
    return ext ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
}

std::vector<Account> accounts(const Db &db, LedgerOf kind, const LedgerRequest &r) {
    QString sql;
    QVariantList params;
    if (kind == LedgerOf::General) {
        sql = QStringLiteral("SELECT NACCODE AS CODE, NANAME AS NAME FROM QEL0011 WHERE NACCODE "
                             "BETWEEN ? AND ? ORDER BY NANAME, NACCODE");
        params = {r.fromCode, r.toCode};
    } else {
        const QString table =
            kind == LedgerOf::Customer ? customerTable(r.extCustomer) : QStringLiteral("QEL0002");
        // The parties' table holds customers (PRTYCUSTORSUPP 0) and suppliers (1): a ledger lists
        // its own kind only; the external customers' table holds customers alone.
        const QString ownKind = table == QLatin1String("QEL0002")
                                    ? QStringLiteral(" AND COALESCE(PRTYCUSTORSUPP, 0) = ?")
                                    : QString();
        sql = QStringLiteral("SELECT PRTYCODE AS CODE, PRTYNAME AS NAME FROM ") + table +
              QStringLiteral(" WHERE PRTYCODE BETWEEN ? AND ?") + ownKind +
              QStringLiteral(" ORDER BY PRTYNAME, PRTYCODE");
        params = {r.fromParty, r.toParty};
        if (!ownKind.isEmpty())
            params << (kind == LedgerOf::Customer ? 0 : 1);
    }
    std::vector<Account> list;
    db.forEach(sql, params, [&](const Row &row) {
        list.push_back({row.integer(QStringLiteral("CODE")), row.text(QStringLiteral("NAME"))});
        return true;
    });
    return list;
}

// The codes a statement reads: a request's range, or a list of codes each sought on its own. A
// single code with a period bounds the index search itself; over a range SQLite tests each line's
// date instead, converting it for every comparison.
struct Codes {
    QString test; // over the column `%1`
    QVariantList params;

    static Codes range(qint64 lo, qint64 hi) {
        return lo == hi ? Codes{QStringLiteral("%1 = ?"), {lo}}
                        : Codes{QStringLiteral("%1 BETWEEN ? AND ?"), {lo, hi}};
    }
    static Codes list(const std::vector<qint64> &codes) {
        Codes c{QStringLiteral("%1 IN (") + platform::placeholders(qsizetype(codes.size())) +
                    QLatin1Char(')'),
                {}};
        for (const qint64 code : codes)
            c.params << code;
        return c;
    }
    QString on(const QString &column) const { return test.arg(column); }
};

// Year-start row plus the lines before the period `from`, for every code of `codes` at once.
std::map<qint64, Opening> openings(const Db &db, const core::YearContext &year, LedgerOf kind,
                                   const Codes &codes, const QDate &from) {
    const bool nominal = kind == LedgerOf::General;
    const QString code = nominal ? QStringLiteral("NACCODE") : QStringLiteral("PRTYCODE");
    const QString balances = nominal ? QStringLiteral("QEL0014") : QStringLiteral("QEL0022");
    const QString lines =
        year.table(nominal ? QStringLiteral("QEL0013_") : QStringLiteral("QEL0023_"));
    // An account's lines before the period are its month rows before the period's month and its
    // lines of that month before the first day, so the read never grows past one month of lines.
    const QString before =
        nominal ? QStringLiteral("SELECT NACCODE, DRAMT, CRAMT FROM QEL0014M WHERE YEARID = ? AND "
                                 "YEARMONTH < ? AND %1 UNION ALL SELECT NACCODE, DRAMT, CRAMT FROM "
                                 "%2 WHERE %1 AND VRDATE >= ? AND VRDATE < ?")
                      .arg(codes.on(code), lines)
                : QStringLiteral("SELECT %1, DRAMT, CRAMT FROM %2 WHERE %3 AND VRDATE < ?")
                      .arg(code, lines, codes.on(code));
    const QVariantList beforeParams =
        nominal ? QVariantList{year.yearId, core::monthKey(from)} + codes.params + codes.params +
                      QVariantList{QDate(from.year(), from.month(), 1), from}
                : codes.params + QVariantList{from};
    const QString sql =
        QStringLiteral("SELECT CODE, %1 AS DR, %2 AS CR FROM ("
                       "SELECT %3 AS CODE, DRAMT, CRAMT FROM %4 WHERE BDATE = ? AND %5 UNION ALL "
                       "%6) X GROUP BY CODE")
            .arg(core::posting::unitsSum(QStringLiteral("DRAMT")),
                 core::posting::unitsSum(QStringLiteral("CRAMT")), code, balances, codes.on(code),
                 before);
    std::map<qint64, Opening> result;
    db.forEach(sql, QVariantList{year.start} + codes.params + beforeParams, [&](const Row &row) {
        result[row.integer(QStringLiteral("CODE"))] = {
            core::posting::unitsToMoney(row.value(QStringLiteral("DR"))),
            core::posting::unitsToMoney(row.value(QStringLiteral("CR")))};
        return true;
    });
    return result;
}

std::map<qint64, Opening> openings(const Db &db, const core::YearContext &year, LedgerOf kind,
                                   const LedgerRequest &r) {
    const Codes codes = kind == LedgerOf::General ? Codes::range(r.fromCode, r.toCode)
                                                  : Codes::range(r.fromParty, r.toParty);
    return openings(db, year, kind, codes, r.from);
}

// The lines and all they show, their other side (written by the saves) included, come from the
// account index alone, in its order. The order goes on to the index's later columns, so vouchers
// of two types sharing a number and a day come in one order whatever plan a server picks.
QString generalLinesSql(const core::YearContext &year, const LedgerRequest &r) {
    return QStringLiteral("SELECT L.NACCODE, L.VRNO, L.VRTYPE, L.VRDATE, L.NARR, L.DRAMT, L.CRAMT, "
                          "L.TRANID, L.CONTRACODE FROM %1 L WHERE %2 AND L.VRDATE BETWEEN ? AND ? "
                          "ORDER BY L.NACCODE, L.VRDATE, L.VRNO, L.SLNO, L.VRTYPE, L.DRAMT, "
                          "L.CRAMT, L.PCID, L.TRANID")
        .arg(year.table(QStringLiteral("QEL0013_")),
             Codes::range(r.fromCode, r.toCode).on(QStringLiteral("L.NACCODE")));
}

// For the lines whose other side is a "Sundry" control account: the party of the voucher's first
// open item of the year, customers and suppliers. Run only when the ledger has such a line.
QString sundryPartiesSql(const core::YearContext &year, bool extCustomer) {
    const QString t = year.table(QStringLiteral("QEL0013_"));
    const QString party = QStringLiteral(
        "(SELECT COALESCE(P.PRTYNAME, '') FROM %1 O INNER JOIN %2 P ON P.PRTYCODE = O.PRTYCODE "
        "WHERE O.VRNO = X.VRNO AND O.VRTYPE = X.VRTYPE AND O.YEARID = ? ORDER BY O.SLNO, "
        "O.PRTYCODE LIMIT 1)");
    return QStringLiteral(
               "SELECT X.VRTYPE, X.VRNO, %1 AS CUSTNAME, %2 AS SUPPNAME FROM "
               "(SELECT L.VRTYPE, L.VRNO FROM %3 L WHERE L.NACCODE BETWEEN ? AND ? AND L.VRDATE "
               "BETWEEN ? AND ? AND L.CONTRACODE IN (SELECT NACCODE FROM QEL0011 WHERE "
               "SUBSTR(LTRIM(COALESCE(NANAME, '')), 1, 6) = 'Sundry')) X")
        .arg(party.arg(QStringLiteral("TACR"), customerTable(extCustomer)),
             party.arg(QStringLiteral("TACP"), QStringLiteral("QEL0002")), t);
}

// The other nominal lines of the vouchers that carry an open item of a party of the range in
// the year; a voucher with several such items counts its lines once. Lines of one voucher sharing
// a number (SLNO 0) are ordered by account and amounts, so both back ends list them alike.
QString partyLinesFrom(const core::YearContext &year, LedgerOf kind) {
    return QStringLiteral(
               "FROM (SELECT DISTINCT PRTYCODE, VRNO, VRTYPE FROM %1 WHERE YEARID = ? AND "
               "PRTYCODE BETWEEN ? AND ?) O "
               "INNER JOIN %2 T ON T.VRNO = O.VRNO AND T.VRTYPE = O.VRTYPE "
               "INNER JOIN QEL0011 A ON A.NACCODE = T.NACCODE "
               "WHERE T.VRDATE BETWEEN ? AND ? AND T.NACCODE <> 2 AND T.NACCODE <> 3")
        .arg(kind == LedgerOf::Customer ? QStringLiteral("TACR") : QStringLiteral("TACP"),
             year.table(QStringLiteral("QEL0013_")));
}

QString partyLinesSql(const core::YearContext &year, LedgerOf kind) {
    return QStringLiteral("SELECT O.PRTYCODE AS NACCODE, T.VRNO, T.VRTYPE, T.VRDATE, A.NANAME AS "
                          "CONTRA, T.NARR, T.DRAMT, T.CRAMT, T.TRANID ") +
           partyLinesFrom(year, kind) +
           QStringLiteral(" ORDER BY O.PRTYCODE, T.VRDATE, T.VRNO, T.VRTYPE, T.SLNO, T.NACCODE, "
                          "T.DRAMT, T.CRAMT");
}

// A line's date as shown. Lines come in date order, so most share the date of the line before
// and take its text without parsing or formatting again.
class DateTexts {
public:
    const QString &operator()(const QVariant &stored) {
        if (!(stored == stored_)) {
            stored_ = stored;
            text_ = platform::dates::toDisplay(platform::dates::fromVariant(stored));
        }
        return text_;
    }

private:
    QVariant stored_;
    QString text_;
};

struct VoucherParties {
    QString customer, supplier;
    bool hasCustomer = false, hasSupplier = false;
};

// A general ledger's line rows with the names of their other sides, each account's written after
// the rows `byCode` holds for it already. Columns are read by position: the debtors account's
// ledger reads hundreds of thousands of rows.
RowsByCode generalLines(const Db &db, const core::YearContext &year, const LedgerRequest &r,
                        SharedCells &shared, RowsByCode byCode) {
    enum Column { Code, Vrno, Vrtype, Date, Narration, Debit, Credit, TranId, ContraCode };
    const QHash<qint64, Contra> &contras = shared.contras(db);
    // The rows whose other side is a "Sundry" control account, named after the parties' query.
    struct Sundry {
        AccountRows *account;
        size_t row;
        int vrtype;
        qint64 vrno;
        bool debitLine;
    };
    std::vector<Sundry> sundry;
    DateTexts dateText;
    qint64 lastCode = 0;
    AccountRows *account = nullptr;
    const QVariantList params =
        Codes::range(r.fromCode, r.toCode).params + QVariantList{r.from, r.to};
    db.forEach(generalLinesSql(year, r), params, [&](const Row &row) {
        LedgerLine l;
        l.vrno = platform::toInteger(row.at(Vrno));
        l.vrtype = int(platform::toInteger(row.at(Vrtype)));
        l.date = dateText(row.at(Date));
        l.narration = shared.text(platform::toText(row.at(Narration)));
        l.debit = Money::fromVariant(row.at(Debit)).rounded(2);
        l.credit = Money::fromVariant(row.at(Credit)).rounded(2);
        l.tranId = platform::toInteger(row.at(TranId));
        const Contra *contra = nullptr;
        if (const QVariant stored = row.at(ContraCode); !stored.isNull()) {
            const auto found = contras.constFind(platform::toInteger(stored));
            if (found != contras.cend()) {
                contra = &*found;
                l.account = contra->name;
            }
        }
        // The lines come in code order: the account's rows are found once per account.
        const qint64 code = platform::toInteger(row.at(Code));
        if (!account || code != lastCode) {
            account = &byCode[code];
            lastCode = code;
        }
        if (contra && contra->sundry)
            sundry.push_back({account, account->rows.size(), l.vrtype, l.vrno, l.debit > Money()});
        account->add(std::move(l), true, shared);
        return true;
    });
    if (sundry.empty())
        return byCode;

    std::map<std::pair<int, qint64>, VoucherParties> parties;
    db.forEach(
        sundryPartiesSql(year, r.extCustomer),
        {year.yearId, year.yearId, r.fromCode, r.toCode, r.from, r.to}, [&](const Row &row) {
            VoucherParties &p =
                parties[{int(platform::toInteger(row.at(0))), platform::toInteger(row.at(1))}];
            p.hasCustomer = !row.at(2).isNull();
            p.customer = platform::toText(row.at(2));
            p.hasSupplier = !row.at(3).isNull();
            p.supplier = platform::toText(row.at(3));
            return true;
        });
    for (const Sundry &line : sundry) {
        QString &name = line.account->rows[line.row].cells.line()->account;
        const auto found = parties.find({line.vrtype, line.vrno});
        if (found == parties.end()) {
            name.clear();
            continue;
        }
        // Customers first for a debit line, suppliers first for a credit line.
        const VoucherParties &p = found->second;
        if (line.debitLine)
            name = p.hasCustomer ? p.customer : p.supplier;
        else
            name = p.hasSupplier ? p.supplier : p.customer;
    }
    return byCode;
}

RowsByCode partyLines(const Db &db, const core::YearContext &year, LedgerOf kind,
                      const LedgerRequest &r, SharedCells &shared, RowsByCode byCode) {
    DateTexts dateText;
    db.forEach(partyLinesSql(year, kind), {year.yearId, r.fromParty, r.toParty, r.from, r.to},
               [&](const Row &row) {
                   LedgerLine l;
                   l.vrno = row.integer(QStringLiteral("VRNO"));
                   l.vrtype = int(row.integer(QStringLiteral("VRTYPE")));
                   l.date = dateText(row.value(QStringLiteral("VRDATE")));
                   l.narration = shared.text(row.text(QStringLiteral("NARR")));
                   l.debit = row.money(QStringLiteral("DRAMT")).rounded(2);
                   l.credit = row.money(QStringLiteral("CRAMT")).rounded(2);
                   l.tranId = row.integer(QStringLiteral("TRANID"));
                   l.account = shared.text(row.text(QStringLiteral("CONTRA")));
                   byCode[row.integer(QStringLiteral("NACCODE"))].add(std::move(l), false, shared);
                   return true;
               });
    return byCode;
}

// The line rows of every account of the range, each account's after the rows `written` holds for
// it already.
RowsByCode lines(const Db &db, const core::YearContext &year, LedgerOf kind, const LedgerRequest &r,
                 SharedCells &shared, RowsByCode written = {}) {
    return kind == LedgerOf::General ? generalLines(db, year, r, shared, std::move(written))
                                     : partyLines(db, year, kind, r, shared, std::move(written));
}

// Writes the rows around an account's lines: each a list of texts, set as `write` gives them.
class Writer {
public:
    explicit Writer(std::vector<BookRow> &rows) : rows_(rows) {}
    void add(BookRowKind kind, std::initializer_list<std::pair<int, QString>> write = {}) {
        QStringList cells(LedgerColumns, QString());
        for (const auto &[col, text] : write)
            cells[col] = text;
        rows_.push_back({kind, std::move(cells)});
    }
    void take(std::vector<BookRow> &&rows) {
        std::move(rows.begin(), rows.end(), std::back_inserter(rows_));
        rows.clear();
    }

private:
    std::vector<BookRow> &rows_;
};

// An account's opening before the period: its size and whether it stands on the debit side.
std::pair<Money, bool> openingOf(const std::map<qint64, Opening> &opened, qint64 code) {
    const auto o = opened.find(code);
    if (o == opened.end())
        return {Money(), true};
    const Money dr = o->second.debit, cr = o->second.credit;
    return {(dr > cr ? dr - cr : cr - dr).rounded(2), dr > cr};
}

// An account's heading and opening rows; the opening added to its side's total.
void openAccount(Writer &w, const Account &account, const Money &opening, bool debitSide,
                 Money &debit, Money &credit) {
    w.add(BookRowKind::Heading, {{3, account.name.trimmed()}});
    if (opening > Money()) {
        w.add(BookRowKind::Opening,
              {{3, QStringLiteral("Opening Balance")}, {debitSide ? 4 : 5, amountText(opening)}});
        (debitSide ? debit : credit) += opening;
    }
}

// An account's closing rows over its totals, and the empty row below them.
void closeAccount(Writer &w, LedgerOf kind, const Money &debit, const Money &credit) {
    if (kind == LedgerOf::General) {
        if (debit > credit)
            w.add(BookRowKind::Balance, {{3, QStringLiteral("By Balance c/d")},
                                         {5, amountText(debit - credit)},
                                         {6, QStringLiteral("[DR.]")}});
        else if (credit > debit)
            w.add(BookRowKind::Balance, {{3, QStringLiteral("To Balance c/d")},
                                         {4, amountText(credit - debit)},
                                         {6, QStringLiteral("[CR.]")}});
        const QString larger = amountText(debit > credit ? debit : credit);
        w.add(BookRowKind::Total, {{3, QStringLiteral("Total")}, {4, larger}, {5, larger}});
    } else {
        w.add(BookRowKind::Total,
              {{3, QStringLiteral("Total")}, {4, amountText(debit)}, {5, amountText(credit)}});
        // The balance text, padded as each party ledger pads it.
        if (debit > credit || credit > debit) {
            const bool customer = kind == LedgerOf::Customer;
            const bool dr = debit > credit;
            const char *lead = customer ? (dr ? "Balance :      " : " Balance :     ")
                                        : (dr ? " Balance :     " : " Balance :    ");
            const char *side = customer ? (dr ? "        [DR.]" : "         [CR.]")
                                        : (dr ? "      [DR.] " : "     [CR.]  ");
            w.add(BookRowKind::PartyBalance,
                  {{3, QLatin1String(lead) + amountText(dr ? debit - credit : credit - debit) +
                           QLatin1String(side)}});
        }
    }
    w.add(BookRowKind::Blank);
}

// The ledger read an account at a time as the grid scrolls, a long account a few days at a time:
// a block takes whole accounts, or whole days of one, up to about `linesPerBlock` lines, each
// read by the statements of the whole ledger narrowed to that account and those days. A block's
// key is the account it starts in, the last day of it read before and the account's totals so
// far.
class LedgerRows : public engine::ReportRowSource {
public:
    LedgerRows(const Db &db, const core::YearContext &year, LedgerRequest request,
               int linesPerBlock)
        : db_(db), year_(year), request_(std::move(request)), kind_(kindOf(request_.mode)),
          perBlock_(std::max(linesPerBlock, 1)), shared_(db) {
        if (kind_ == LedgerOf::None)
            return;
        list_ = accounts(db, kind_, request_);
        openingRead_.assign(list_.size(), !request_.withOpening);
    }

    Block read(const QVariant &from) override {
        size_t i = 0;
        QDate after; // the account's last day read; none: the account is not begun
        Money debit, credit;
        if (from.isValid()) {
            const QVariantList key = from.toList();
            i = size_t(key.value(0).toLongLong());
            after = key.value(1).toDate();
            debit = Money::fromUnits(key.value(2).toLongLong());
            credit = Money::fromUnits(key.value(3).toLongLong());
        }
        std::vector<BookRow> rows;
        Writer w(rows);
        Block block;
        while (i < list_.size()) {
            const Account &account = list_[i];
            const bool begun = after.isValid();
            // The block reads on from the account's next line's day, as many whole days as
            // it holds (at least one).
            const QDate first =
                dayOfLine(account.code, begun ? after.addDays(1) : request_.from, 0);
            QDate last = request_.to;
            RowsByCode byCode;
            if (first.isValid()) {
                const int room = std::max(perBlock_ - int(rows.size()), 1);
                const QDate over = dayOfLine(account.code, first, room);
                if (over.isValid())
                    last = over > first ? over.addDays(-1) : over;
                byCode = lines(db_, year_, kind_, narrowed(account.code, first, last), shared_);
            }
            AccountRows &accountLines = byCode[account.code];
            const bool ends = last >= request_.to;
            if (!begun) {
                readOpenings(i);
                const auto [opening, debitSide] = openingOf(opened_, account.code);
                // An account with nothing to show gives its place to the next one.
                if (kind_ == LedgerOf::General && opening.isZero() && accountLines.rows.empty() &&
                    ends) {
                    ++i;
                    continue;
                }
                openAccount(w, account, opening, debitSide, debit, credit);
            }
            w.take(std::move(accountLines.rows));
            debit += accountLines.debit;
            credit += accountLines.credit;
            if (!ends) {
                block.next =
                    QVariantList{qint64(i), last, qint64(debit.units()), qint64(credit.units())};
                break;
            }
            closeAccount(w, kind_, debit, credit);
            ++i;
            after = QDate();
            debit = credit = Money();
            if (int(rows.size()) >= perBlock_ && i < list_.size()) {
                block.next = QVariantList{qint64(i), QDate(), qint64(0), qint64(0)};
                break;
            }
        }
        block.rows.reserve(rows.size());
        for (const BookRow &r : rows) {
            engine::ReportRow &out = block.rows.emplace_back();
            out.style = quint8(r.kind);
            out.cells.resize(size_t(r.cells.size()));
            // A line's amounts take the texts the block's lines share.
            const LedgerLine *line = r.cells.line();
            for (int c = 0; c < int(out.cells.size()); ++c)
                if (line && (c == 4 || c == 5)) {
                    const Money &amount = c == 4 ? line->debit : line->credit;
                    if (!amount.isZero())
                        out.cells[size_t(c)] = shared_.amount(amount);
                } else {
                    out.cells[size_t(c)] = r.cells.at(c);
                }
        }
        return block;
    }

private:
    // The ledger's request for one account's lines of the days first..last.
    LedgerRequest narrowed(qint64 code, const QDate &first, const QDate &last) const {
        LedgerRequest r = request_;
        r.fromCode = r.toCode = r.fromParty = r.toParty = code;
        r.from = first;
        r.to = last;
        return r;
    }

    // The openings of the account `i` and of the accounts after it that have none read yet, as
    // many as a block holds lines: each sought by its code, so a block's openings read only its
    // accounts' rows, never the lines of the accounts between.
    void readOpenings(size_t i) {
        if (openingRead_[i])
            return;
        std::vector<qint64> codes;
        for (size_t j = i; j < list_.size() && int(codes.size()) < perBlock_ && !openingRead_[j];
             ++j) {
            codes.push_back(list_[j].code);
            openingRead_[j] = true;
        }
        opened_.merge(openings(db_, year_, kind_, Codes::list(codes), request_.from));
    }

    // The day of the account's line `offset` lines on from the day `first` (0: its first); none
    // when it has no more lines in the period.
    QDate dayOfLine(qint64 code, const QDate &first, int offset) const {
        QVariant day;
        if (kind_ == LedgerOf::General)
            day = db_.scalar(QStringLiteral("SELECT L.VRDATE FROM %1 L WHERE L.NACCODE = ? AND "
                                            "L.VRDATE BETWEEN ? AND ? ORDER BY L.VRDATE LIMIT 1 "
                                            "OFFSET ?")
                                 .arg(year_.table(QStringLiteral("QEL0013_"))),
                             {code, first, request_.to, offset});
        else
            day = db_.scalar(QStringLiteral("SELECT T.VRDATE ") + partyLinesFrom(year_, kind_) +
                                 QStringLiteral(" ORDER BY T.VRDATE LIMIT 1 OFFSET ?"),
                             {year_.yearId, code, code, first, request_.to, offset});
        return day.isValid() && !day.isNull() ? platform::dates::fromVariant(day) : QDate();
    }

    Db db_;
    core::YearContext year_;
    LedgerRequest request_;
    LedgerOf kind_;
    int perBlock_;
    SharedCells shared_;
    std::vector<Account> list_;
    std::vector<bool> openingRead_; // by place in list_
    std::map<qint64, Opening> opened_;
};

} // namespace

QString ledgerFormat() {
    return QStringLiteral(
        "<Vr.No    |<Vr.Type   |<Vr.Date                 |<Account Name                          "
        "              |>Debit                     |>Credit                   |<Narration         "
        "                                     |");
}

QString ledgerTitle(const QString &mode) {
    switch (kindOf(mode)) {
    case LedgerOf::General:
        return QStringLiteral("General Ledger ");
    case LedgerOf::Customer:
        return QStringLiteral("Customer Ledger ");
    case LedgerOf::Supplier:
        return QStringLiteral("Supplier Ledger ");
    case LedgerOf::None:
        break;
    }
    return {};
}

std::shared_ptr<engine::ReportRowSource> ledgerRows(const Db &db, const core::YearContext &year,
                                                    const LedgerRequest &request,
                                                    int linesPerBlock) {
    return std::make_shared<LedgerRows>(db, year, request, linesPerBlock);
}

Book buildLedger(const Db &db, const core::YearContext &year, const LedgerRequest &request) {
    Book book;
    book.format = ledgerFormat();
    book.title = ledgerTitle(request.mode);
    book.period = QStringLiteral(" As on ") + platform::dates::toDisplay(request.from) +
                  QStringLiteral(" To ") + platform::dates::toDisplay(request.to);
    const LedgerOf kind = kindOf(request.mode);
    if (kind == LedgerOf::None)
        return book;
    const std::vector<Account> list = accounts(db, kind, request);
    if (list.empty())
        return book;
    const std::map<qint64, Opening> opened =
        request.withOpening ? openings(db, year, kind, request) : std::map<qint64, Opening>{};
    SharedCells shared(db);
    const bool general = kind == LedgerOf::General;

    // A ledger of one account (the debtors account's holds hundreds of thousands of lines) reads
    // its lines straight under its heading and opening, so its rows are never copied into a
    // second list.
    if (list.size() == 1) {
        const Account &account = list.front();
        const auto [opening, debitSide] = openingOf(opened, account.code);
        std::vector<BookRow> head;
        Writer hw(head);
        Money debit, credit;
        openAccount(hw, account, opening, debitSide, debit, credit);
        const size_t headRows = head.size();
        RowsByCode written;
        written[account.code].rows = std::move(head);
        RowsByCode read = lines(db, year, kind, request, shared, std::move(written));
        AccountRows &rows = read[account.code];
        // An account with nothing to show gives no rows.
        if (general && opening.isZero() && rows.rows.size() == headRows)
            return book;
        book.rows = std::move(rows.rows);
        Writer w(book.rows);
        closeAccount(w, kind, debit + rows.debit, credit + rows.credit);
        return book;
    }

    RowsByCode byCode = lines(db, year, kind, request, shared);
    size_t lineRows = 0;
    for (const auto &[code, account] : byCode)
        lineRows += account.rows.size();
    book.rows.reserve(lineRows + 6 * list.size());
    Writer w(book.rows);
    for (const Account &account : list) {
        const auto found = byCode.find(account.code);
        AccountRows none;
        AccountRows &accountLines = found == byCode.end() ? none : found->second;
        const auto [opening, debitSide] = openingOf(opened, account.code);
        // An account with nothing to show gives its place to the next one.
        if (general && opening.isZero() && accountLines.rows.empty())
            continue;
        Money debit, credit;
        openAccount(w, account, opening, debitSide, debit, credit);
        w.take(std::move(accountLines.rows));
        debit += accountLines.debit;
        credit += accountLines.credit;
        closeAccount(w, kind, debit, credit);
    }
    return book;
}

QVariantList ledgerPrintRow(const QStringList &c) {
    const QDate date = platform::dates::parseDisplay(c.value(2).trimmed());
    return {cellValue(c.value(0)),
            c.value(1).trimmed(),
            date.isValid() ? platform::dates::toVariant(date) : QVariant(),
            c.value(3).trimmed(),
            Money::parse(c.value(4)).toVariant(),
            Money::parse(c.value(5)).toVariant(),
            c.value(6).trimmed()};
}

} // namespace tarvik::reports::books
