#include "reports/trading/RepresentativeReports.h"

#include "core/posting/CustomerMonths.h"
#include "core/posting/PostingSql.h"
#include "core/posting/SalePayment.h"
#include "platform/Dialect.h"
#include "platform/RowWriter.h"
#include "reports/engine/ReportReadCache.h"
#include "reports/trading/StatementDocuments.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace tarvik::reports::trading {

using platform::Money;
using platform::Row;

namespace {

constexpr quint32 Cyan = 0x00FFFF;
const QString Indent(14, QLatin1Char(' '));
const QString Performance = QStringLiteral("Representative Performance");

using Amounts = std::unordered_map<qint64, Money>;

// One exact amount per party code from rows of (PRTYCODE, units); a code repeated adds up.
Amounts amountsByParty(const platform::Db &db, const QString &sql, const QVariantList &params) {
    Amounts out;
    db.forEach(sql, params, [&](const Row &r) {
        out[platform::toInteger(r.at(0))] += core::unitsToMoney(r.at(1));
        return true;
    });
    return out;
}

// The units of the customer C's open items of the year in `items` (TACR or TACP) dated up to the
// period's end (debit +, credit -), sought on the party index; its values: the year, the end.
QString openItemsUpToEnd(const QString &items) {
    return QStringLiteral("(SELECT %1 FROM %2 T WHERE T.PRTYCODE = C.PRTYCODE AND T.YEARID = ? AND "
                          "T.VRDATE <= ?)")
        .arg(core::unitsSum(QStringLiteral("T.AMOUNT")), items);
}

// The customers a report covers, as a sub-select with its parameters; an empty sub-select covers
// every party, whose figures the caller picks.
struct Customers {
    QString sql;
    QVariantList params;
    // " AND PRTYCODE IN (...)" (or after `join`), or nothing for every party.
    QString filter(QLatin1StringView join = QLatin1StringView(" AND ")) const {
        return sql.isEmpty() ? QString() : join + QStringLiteral("PRTYCODE IN (%1)").arg(sql);
    }
};

// The year-start rows (debit +, credit -).
Amounts yearStart(const platform::Db &db, const core::YearContext &year, const Customers &c) {
    return amountsByParty(db,
                          QStringLiteral("SELECT PRTYCODE, %1 - %2 FROM QEL0022 WHERE BDATE = ?%3")
                              .arg(core::unitsOf(QStringLiteral("DRAMT")),
                                   core::unitsOf(QStringLiteral("CRAMT")), c.filter()),
                          QVariantList{year.start} + c.params);
}

Amounts plus(Amounts sum, const Amounts &more) {
    for (const auto &[party, amount] : more)
        sum[party] += amount;
    return sum;
}

// The open items of the year dated up to the period's end (debit +, credit -), each table
// grouped on its own party index.
Amounts openItems(const platform::Db &db, const core::YearContext &year, const QDate &to,
                  const Customers &c) {
    const QString items = QStringLiteral("SELECT PRTYCODE, %1 FROM %2 WHERE YEARID = ? AND VRDATE "
                                         "<= ?%3 GROUP BY PRTYCODE")
                              .arg(core::unitsSum(QStringLiteral("AMOUNT")));
    QVariantList params{year.yearId, to};
    params += c.params;
    params << year.yearId << to;
    params += c.params;
    return amountsByParty(db,
                          items.arg(QStringLiteral("TACR"), c.filter()) +
                              QStringLiteral(" UNION ALL ") +
                              items.arg(QStringLiteral("TACP"), c.filter()),
                          params);
}

// The party lines dated before the period's first day (debit +, credit -).
Amounts linesBefore(const platform::Db &db, const core::YearContext &year, const QDate &from,
                    const Customers &c) {
    return amountsByParty(db,
                          QStringLiteral("SELECT PRTYCODE, SUM(%1 - %2) FROM %3 WHERE VRDATE < "
                                         "?%4 GROUP BY PRTYCODE")
                              .arg(core::unitsOf(QStringLiteral("DRAMT")),
                                   core::unitsOf(QStringLiteral("CRAMT")),
                                   year.table(QStringLiteral("QEL0023_")), c.filter()),
                          QVariantList{from} + c.params);
}

// Ledger balances at the period's end: the year-start row and the open items dated up to it.
Amounts ledgerBalances(const platform::Db &db, const core::YearContext &year, const QDate &to,
                       const Customers &c) {
    return plus(yearStart(db, year, c), openItems(db, year, to, c));
}

// Balances before the period's first day: the year-start row and the party lines before it.
Amounts openingBalances(const platform::Db &db, const core::YearContext &year, const QDate &from,
                        const Customers &c) {
    return plus(yearStart(db, year, c), linesBefore(db, year, from, c));
}

// Sales returns of the whole year, cash and credit; a party without any is absent. The party
// index carries the net amount, so every party's are summed from it in its order.
Amounts yearReturns(const platform::Db &db, const core::YearContext &year, const Customers &c) {
    return amountsByParty(db,
                          QStringLiteral("SELECT PRTYCODE, %1 FROM %2%3 GROUP BY PRTYCODE")
                              .arg(core::unitsSum(QStringLiteral("NETAMT")),
                                   year.table(QStringLiteral("QEL0008SR_")),
                                   c.filter(QLatin1StringView(" WHERE "))),
                          c.params);
}

// Cash (type 1) and bank (type 3) receipts of a period, read from the party index alone: the
// voucher type is kept off the type index, which would visit the table for most lines.
QString receiptsSql(const platform::Db &db, const core::YearContext &year, const QString &parties) {
    return QStringLiteral("SELECT PRTYCODE, %1 FROM %2 WHERE VRDATE >= ? AND VRDATE <= ? AND %4 "
                          "IN (1, 3)%3 GROUP BY PRTYCODE")
        .arg(core::unitsSum(QStringLiteral("CRAMT")), year.table(QStringLiteral("QEL0023_")),
             parties, platform::dialect::unindexed(db, QStringLiteral("VRTYPE")));
}

Amounts receipts(const platform::Db &db, const core::YearContext &year, const QDate &from,
                 const QDate &to, const Customers &c) {
    return amountsByParty(db, receiptsSql(db, year, c.filter()), QVariantList{from, to} + c.params);
}

Money amountOf(const Amounts &amounts, qint64 party) {
    const auto it = amounts.find(party);
    return it == amounts.end() ? Money() : it->second;
}

// A cell's amount as the grid shows it; an empty cell counts 0.
Money cellAmount(const engine::ReportRow &r, int col) {
    return Money::parse(r.cell(col).trimmed());
}

// The builders' row cursor: after a row is written an empty row follows when it was the last.
void nextRow(engine::ReportGrid &g, int &row) {
    if (row == g.rows() - 1)
        g.appendRow();
    ++row;
}

const QList<double> &areaWidths() {
    static const QList<double> widths{25, 14, 14, 14, 14, 16, 0, 0};
    return widths;
}

void prepare(RepresentativeReportGrids &out, const QString &format, const QString &totalsFormat,
             const QList<double> &widths) {
    out.grid = engine::ReportGrid(12, 100);
    out.grid.setFormatString(format);
    out.grid.setWidthPercents(widths);
    out.totals = engine::ReportGrid(int(totalsFormat.count(QLatin1Char('|'))) + 1, 1);
    out.totals.setFormatString(totalsFormat);
    out.totals.setWidthPercents(widths);
}

// The grids of the two area reports, their first column titled `first` ("Party" or "Area"); the
// heading names one area's report, else ends in `allAreas`.
void prepareArea(RepresentativeReportGrids &out, const QString &first, bool oneArea,
                 const QString &allAreas) {
    prepare(
        out,
        QStringLiteral("<%1 Description|>Op.Balance|>Sales|S.Return|>Receipts|>Balance").arg(first),
        QStringLiteral("<|>|>||>|>"), areaWidths());
    out.heading = Performance + (oneArea ? QStringLiteral(" [Area Wise Summary]") : allAreas);
    out.grid.styleHeadingRow();
}

// The totals row of the two area reports: figures 1..5 of `totals`.
void writeAreaTotals(engine::ReportGrid &t, const Money (&totals)[6]) {
    t.setText(0, 0, QStringLiteral("    Total  -----------> "));
    for (int c = 1; c <= 4; ++c)
        t.setText(0, c, amountText(totals[c], 0));
    t.setText(0, 5, amountText(totals[5], 5));
}

void step(const std::function<void()> &progress) {
    if (progress)
        progress();
}

QString partyTable(const RepresentativeSelection &s) {
    return s.extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
}

// The representative's customers of a period in print order, with their figures, as the rows of
// "Summary" and "Area Wise": by name, or by area then name, a party without a name first on both
// back ends. A block of customers is found by walking the party table's index in that order and
// looking up each party's sales of the period by representative and customer; where the
// representative sold to few of the parties, the walk gives way to the period's sales grouped by
// customer. Each block then reads its customers' figures by one grouped statement per source. A
// block's key is the last customer's (area, name, code). The whole result, and the totals, read
// every customer's figures at once.
class CustomerRows : public engine::ReportRowSource {
public:
    static constexpr int CustomersPerBlock = 250;
    // Parties a walk looks at before the period's sales are grouped instead.
    static constexpr int PartiesPerWalk = 4000;

    CustomerRows(const platform::Db &db, const core::YearContext &year,
                 const RepresentativeSelection &selection, RepresentativeReport report,
                 std::function<void()> progress)
        : db_(db), year_(year), s_(selection), summary_(report == RepresentativeReport::Summary),
          progress_(std::move(progress)) {}

    Block read(const QVariant &from) override {
        Block block;
        QVariantList after = from.toList();
        const bool first = after.isEmpty();
        if (first && !summary_ && oneArea())
            block.rows.push_back(heading(QStringLiteral("Area ---> ") + GetAreaName(db_, s_.area)));
        if (summary_ && !representative())
            return block;
        for (;;) {
            const std::vector<Customer> customers = nextCustomers(after);
            if (first && summary_ && !customers.empty() && block.rows.empty())
                block.rows.push_back(heading(QStringLiteral("Rep ---> ") + *representative_));
            const Figures figures = figuresOf(customers);
            for (const Customer &c : customers)
                addRow(c, figures,
                       [&](engine::ReportRow &&r, Money) { block.rows.push_back(std::move(r)); });
            if (int(customers.size()) < CustomersPerBlock)
                return block;
            after = customers.back().key();
            // A block of a few customers with nothing open reads on, so no block is empty.
            if (block.rows.size() > (first ? 1u : 0u)) {
                block.next = after;
                return block;
            }
        }
    }

    bool readWhole(const engine::RowReader &onRow, const engine::ReadProgress &) override {
        bool going = true;
        whole([&](engine::ReportRow &&r, Money) {
            if (going)
                going = onRow(r);
        });
        return going;
    }

    // The totals grid (and for "Area Wise" the open total) over every customer of the report,
    // each row of which is handed to `onRow` too when it is set.
    void totals(RepresentativeReportGrids &out,
                const std::function<void(const engine::ReportRow &)> &onRow = {}) {
        if (summary_ && !onRow) {
            summaryTotal(out);
            return;
        }
        Money sums[6], open;
        whole([&](engine::ReportRow &&r, Money openAmount) {
            if (onRow)
                onRow(r);
            for (int c = 1; c <= 5; ++c)
                sums[c] += cellAmount(r, c);
            open += openAmount;
        });
        if (summary_) {
            if (customerCount_ > 0)
                out.totals.setText(0, 1, amountText(sums[1], 2));
            return;
        }
        out.openTotal = amountText(open, 2);
        writeAreaTotals(out.totals, sums);
    }

private:
    // "Summary"'s total without its rows: the period's sales grouped by customer, and the ledger
    // balance of each customer with some of them open sought on the party indexes in the same
    // statement; neither the customers' names nor their order are read. Each balance counts as
    // its row shows it, to the cent.
    void summaryTotal(RepresentativeReportGrids &out) {
        if (!representative())
            return;
        const QString sql =
            QStringLiteral("SELECT C.OPENUNITS, CASE WHEN C.OPENUNITS > 0 THEN %1 - %2 END, CASE "
                           "WHEN C.OPENUNITS > 0 THEN %3 END, CASE WHEN C.OPENUNITS > 0 THEN %4 "
                           "END FROM (SELECT PRTYCODE, %5 AS OPENUNITS FROM %6 WHERE %7 GROUP BY "
                           "PRTYCODE) C INNER JOIN %8 P ON P.PRTYCODE = C.PRTYCODE LEFT JOIN "
                           "QEL0022 B ON B.PRTYCODE = C.PRTYCODE AND B.BDATE = ?")
                .arg(core::unitsOf(QStringLiteral("COALESCE(B.DRAMT, 0)")),
                     core::unitsOf(QStringLiteral("COALESCE(B.CRAMT, 0)")),
                     openItemsUpToEnd(QStringLiteral("TACR")),
                     openItemsUpToEnd(QStringLiteral("TACP")),
                     core::unitsSum(QStringLiteral("SRECURING")),
                     year_.table(QStringLiteral("QEL0008SA_")), salesTest(QString()),
                     partyTable(s_));
        QVariantList params{year_.yearId, s_.to, year_.yearId, s_.to};
        params += salesValues();
        params << year_.start;
        bool any = false;
        Money total;
        db_.forEach(sql, params, [&](const Row &r) {
            any = true;
            if (core::unitsToMoney(r.at(0)) > Money()) {
                const Money balance = core::unitsToMoney(r.at(1)) + core::unitsToMoney(r.at(2)) +
                                      core::unitsToMoney(r.at(3));
                total += Money::parse(balance.toString(2));
            }
            return true;
        });
        if (any)
            out.totals.setText(0, 1, amountText(total, 2));
    }

    struct Customer {
        qint64 party = 0, area = 0;
        QString name, nameKey;
        QVariantList key() const { return {area, nameKey, party}; }
    };
    // Per customer: the period's sales (net, and the amount still open) and the ledger figures.
    struct Figures {
        Amounts net, open, balances, openings, returns, received;
    };
    using RowSink = std::function<void(engine::ReportRow &&, Money open)>;

    bool oneArea() const { return !summary_ && s_.area != 0; }

    static engine::ReportRow heading(const QString &text) {
        engine::ReportRow r;
        r.set(0, text);
        r.mark(0);
        return r;
    }

    // The representative's name; none when there is no such representative.
    const std::optional<QString> &representative() {
        if (!representativeRead_) {
            representativeRead_ = true;
            if (const auto r =
                    db_.row(QStringLiteral("SELECT REPNAME FROM QEL0002_REP WHERE REPID = ?"),
                            {s_.representative}))
                representative_ = r->text(QStringLiteral("REPNAME"));
        }
        return representative_;
    }

    // The report's sales of the period: the representative's, on credit alone for "Area Wise",
    // read from the representatives' index (by customer within a representative), never from the
    // date index, which would visit the table for every sale of the period.
    QString salesTest(const QString &alias) const {
        const QString date = platform::dialect::unindexed(db_, alias + QStringLiteral("BDATE"));
        return QStringLiteral("%1REPID = ? AND %2 >= ? AND %2 <= ?%3")
            .arg(alias, date,
                 summary_ ? QString() : QStringLiteral(" AND ") + core::creditSaleTest(alias));
    }
    QVariantList salesValues() const { return {s_.representative, s_.from, s_.to}; }

    // The print order over alias `p`: area first for "Area Wise".
    QString order(const QString &p) const {
        return (summary_ ? QString() : p + QStringLiteral("PRTYAREACODE, ")) +
               QStringLiteral("COALESCE(%1PRTYNAME, ''), %1PRTYCODE").arg(p);
    }
    // Parties after `after` in print order (and of the area asked for).
    QString partyTest(const QString &p, const QVariantList &after, QVariantList &values) const {
        QStringList tests;
        if (oneArea()) {
            tests << p + QStringLiteral("PRTYAREACODE = ?");
            values << s_.area;
        }
        // The first column's bound alone lets SQLite seek the index: it does not for a row value
        // over an expression.
        if (!after.isEmpty()) {
            if (summary_) {
                tests << QStringLiteral("COALESCE(%1PRTYNAME, '') >= ? AND (COALESCE(%1PRTYNAME, "
                                        "''), %1PRTYCODE) > (?, ?)")
                             .arg(p);
                values << after[1] << after[1] << after[2];
            } else {
                tests << QStringLiteral("%1PRTYAREACODE >= ? AND (%1PRTYAREACODE, "
                                        "COALESCE(%1PRTYNAME, ''), %1PRTYCODE) > (?, ?, ?)")
                             .arg(p);
                values << after[0];
                values += after;
            }
        }
        return tests.join(QStringLiteral(" AND "));
    }
    // Only parties of an area on file count for "Area Wise".
    QString areaKnown(const QString &p) const {
        return summary_ ? QString()
                        : QStringLiteral(" AND EXISTS (SELECT 1 FROM QEL0002AREA A WHERE "
                                         "A.AREACODE = %1PRTYAREACODE)")
                              .arg(p);
    }

    std::vector<Customer> customersOf(const QString &sql, const QVariantList &values) const {
        std::vector<Customer> out;
        db_.forEach(sql, values, [&](const Row &r) {
            out.push_back({platform::toInteger(r.at(0)),
                           summary_ ? 0 : platform::toInteger(r.at(1)), r.at(2).toString(),
                           r.at(3).toString()});
            return true;
        });
        return out;
    }

    // The customers after `after`, or every one when `limit` is 0, from the period's sales
    // grouped by customer.
    std::vector<Customer> groupedCustomers(const QVariantList &after, int limit) const {
        QVariantList values = salesValues();
        const QString tests = partyTest(QStringLiteral("P."), after, values);
        return customersOf(
            QStringLiteral("SELECT P.PRTYCODE, P.PRTYAREACODE, P.PRTYNAME, COALESCE(P.PRTYNAME, "
                           "'') FROM (SELECT DISTINCT PRTYCODE FROM %1 WHERE %2) C INNER JOIN %3 "
                           "P ON P.PRTYCODE = C.PRTYCODE WHERE 1 = 1%4%5 ORDER BY %6%7")
                .arg(year_.table(QStringLiteral("QEL0008SA_")), salesTest(QString()),
                     partyTable(s_), tests.isEmpty() ? QString() : QStringLiteral(" AND ") + tests,
                     areaKnown(QStringLiteral("P.")), order(QStringLiteral("P.")),
                     limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString()),
            values);
    }

    // The next block's customers: the parties walked in print order, each looked up among the
    // period's sales; when the walk's parties hold fewer customers than a block, the grouped
    // sales give them.
    std::vector<Customer> nextCustomers(const QVariantList &after) {
        if (listed_)
            return listedAfter(after);
        QVariantList values;
        const QString tests = partyTest(QStringLiteral("P."), after, values);
        values += salesValues();
        std::vector<Customer> walked = customersOf(
            QStringLiteral("SELECT W.PRTYCODE, W.PRTYAREACODE, W.PRTYNAME, W.NAMEKEY FROM (SELECT "
                           "P.PRTYCODE, P.PRTYAREACODE, P.PRTYNAME, COALESCE(P.PRTYNAME, '') AS "
                           "NAMEKEY FROM %1 P%2 ORDER BY %3 LIMIT %4) W WHERE EXISTS (SELECT 1 "
                           "FROM %5 S WHERE S.PRTYCODE = W.PRTYCODE AND %6)%7 ORDER BY %8 LIMIT "
                           "%9")
                .arg(partyTable(s_),
                     tests.isEmpty() ? QString() : QStringLiteral(" WHERE ") + tests,
                     order(QStringLiteral("P.")))
                .arg(PartiesPerWalk)
                .arg(year_.table(QStringLiteral("QEL0008SA_")), salesTest(QStringLiteral("S.")),
                     areaKnown(QStringLiteral("W.")),
                     (summary_ ? QString() : QStringLiteral("W.PRTYAREACODE, ")) +
                         QStringLiteral("W.NAMEKEY, W.PRTYCODE"))
                .arg(CustomersPerBlock),
            values);
        if (int(walked.size()) == CustomersPerBlock)
            return walked;
        return listedAfter(after);
    }

    // The customers after `after` from the list of every customer, read once; a customer no longer
    // in it (the period's sales changed meanwhile) is looked for in the grouped sales again.
    std::vector<Customer> listedAfter(const QVariantList &after) {
        const std::vector<Customer> &all = everyCustomer();
        size_t first = 0;
        if (!after.isEmpty()) {
            const qint64 last = after[2].toLongLong();
            const auto it = std::find_if(all.begin(), all.end(),
                                         [last](const Customer &c) { return c.party == last; });
            if (it == all.end())
                return groupedCustomers(after, CustomersPerBlock);
            first = size_t(it - all.begin()) + 1;
        }
        const size_t end = std::min(all.size(), first + CustomersPerBlock);
        return first < end ? std::vector<Customer>(all.begin() + qsizetype(first),
                                                   all.begin() + qsizetype(end))
                           : std::vector<Customer>();
    }
    const std::vector<Customer> &everyCustomer() {
        if (!listed_)
            listed_ = groupedCustomers({}, 0);
        return *listed_;
    }

    // The figures of `customers`: a list of them, or every customer of the report (`all`, whose
    // own sales need no list).
    Figures figures(const Customers &c, bool all = false) const {
        Figures f;
        if (c.sql.isEmpty())
            return f;
        db_.forEach(QStringLiteral("SELECT PRTYCODE, %1, %2 FROM %3 WHERE %4%5 GROUP BY PRTYCODE")
                        .arg(core::unitsSum(QStringLiteral("NETAMT")),
                             core::unitsSum(QStringLiteral("SRECURING")),
                             year_.table(QStringLiteral("QEL0008SA_")), salesTest(QString()),
                             all ? QString() : c.filter()),
                    all ? salesValues() : salesValues() + c.params, [&](const Row &r) {
                        const qint64 party = platform::toInteger(r.at(0));
                        f.net[party] += core::unitsToMoney(r.at(1));
                        f.open[party] += core::unitsToMoney(r.at(2));
                        return true;
                    });
        if (summary_) {
            f.balances = ledgerBalances(db_, year_, s_.to, c);
            return f;
        }
        f.openings = openingBalances(db_, year_, s_.from, c);
        f.returns = yearReturns(db_, year_, c);
        f.received = receipts(db_, year_, s_.from, s_.to, c);
        return f;
    }
    Figures figuresOf(const std::vector<Customer> &customers) const {
        Customers c;
        for (const Customer &customer : customers)
            c.params << customer.party;
        if (!customers.empty())
            c.sql = platform::placeholders(c.params.size());
        return figures(c);
    }

    // A customer's row: in "Summary" only while something of the period's sales is open.
    void addRow(const Customer &c, const Figures &f, const RowSink &sink) const {
        step(progress_);
        const Money open = amountOf(f.open, c.party);
        engine::ReportRow r;
        if (summary_) {
            if (open <= Money())
                return;
            r.set(0, Indent + c.name);
            r.set(1, amountText(amountOf(f.balances, c.party), 4));
            sink(std::move(r), open);
            return;
        }
        const Money opening = amountOf(f.openings, c.party), sale = amountOf(f.net, c.party);
        r.set(0, (oneArea() ? Indent : QString()) + c.name);
        r.set(1, opening.toPlainText());
        r.set(2, amountText(sale, 0));
        Money returned;
        if (const auto it = f.returns.find(c.party); it != f.returns.end()) {
            r.set(3, amountText(it->second, 1));
            returned = cellAmount(r, 3);
        }
        r.set(4, amountText(amountOf(f.received, c.party), 1));
        r.set(5, amountText(cellAmount(r, 1) + sale - (returned + cellAmount(r, 4)), 6));
        sink(std::move(r), open);
    }

    // Every row of the report from the first, each customer's figures read at once.
    void whole(const RowSink &sink) {
        customerCount_ = 0;
        if (oneArea())
            sink(heading(QStringLiteral("Area ---> ") + GetAreaName(db_, s_.area)), Money());
        if (summary_ && !representative())
            return;
        const std::vector<Customer> &customers = everyCustomer();
        customerCount_ = customers.size();
        if (customers.empty())
            return;
        if (summary_)
            sink(heading(QStringLiteral("Rep ---> ") + *representative_), Money());
        const Figures f =
            figures({QStringLiteral("SELECT PRTYCODE FROM %1 WHERE %2")
                         .arg(year_.table(QStringLiteral("QEL0008SA_")), salesTest(QString())),
                     salesValues()},
                    true);
        for (const Customer &c : customers)
            addRow(c, f, sink);
    }

    platform::Db db_;
    core::YearContext year_;
    RepresentativeSelection s_;
    bool summary_;
    std::function<void()> progress_;
    bool representativeRead_ = false;
    std::optional<QString> representative_;
    size_t customerCount_ = 0;
    std::optional<std::vector<Customer>> listed_; // every customer in print order, once needed
};

// A customer of "Area Wise Summary" with the figures of its row, in the order of the grid's
// columns 1..5: opening, credit sales, returns, receipts, balance.
struct AreaCustomer {
    qint64 area = 0;
    Money figures[6];
};

// Each row of `sql` (PRTYCODE, then amounts in units) added to the figures of that customer, the
// row's amounts going to the columns `columns` names; parties that are not customers are passed
// over.
void addToCustomers(const platform::Db &db, const QString &sql, const QVariantList &params,
                    std::initializer_list<int> columns,
                    std::unordered_map<qint64, AreaCustomer> &customers) {
    db.forEach(sql, params, [&](const Row &r) {
        const auto it = customers.find(platform::toInteger(r.at(0)));
        if (it == customers.end())
            return true;
        int at = 1;
        for (const int column : columns)
            it->second.figures[column] += core::unitsToMoney(r.at(at++));
        return true;
    });
}

// The customers' figures after their credit sales and year-start rows, on PostgreSQL: one pass
// over each source's party index, every party's sums matched with the customers, which its
// executor runs far sooner than a subquery for each customer.
void addPassesToCustomers(const platform::Db &db, const core::YearContext &year,
                          const RepresentativeSelection &s,
                          std::unordered_map<qint64, AreaCustomer> &customers) {
    // The party lines before the period and the cash (type 1) and bank (type 3) receipts of the
    // period, in one pass.
    addToCustomers(db,
                   QStringLiteral("SELECT PRTYCODE, SUM(CASE WHEN VRDATE < ? THEN %1 - %2 ELSE 0 "
                                  "END), SUM(CASE WHEN VRDATE >= ? AND VRDATE <= ? AND VRTYPE IN "
                                  "(1, 3) THEN %2 ELSE 0 END) FROM %3 GROUP BY PRTYCODE")
                       .arg(core::unitsOf(QStringLiteral("DRAMT")),
                            core::unitsOf(QStringLiteral("CRAMT")),
                            year.table(QStringLiteral("QEL0023_"))),
                   {s.from, s.from, s.to}, {1, 4}, customers);
    // The sales returns of the whole year.
    addToCustomers(db,
                   QStringLiteral("SELECT PRTYCODE, %1 FROM %2 GROUP BY PRTYCODE")
                       .arg(core::unitsSum(QStringLiteral("NETAMT")),
                            year.table(QStringLiteral("QEL0008SR_"))),
                   {}, {3}, customers);
    // The open items of the year dated up to the period's end (debit +, credit -).
    for (const char *items : {"TACR", "TACP"})
        addToCustomers(db,
                       QStringLiteral("SELECT PRTYCODE, %1 FROM %2 WHERE YEARID = ? AND VRDATE <= "
                                      "? GROUP BY PRTYCODE")
                           .arg(core::unitsSum(QStringLiteral("AMOUNT")), QLatin1String(items)),
                       {year.yearId, s.to}, {5}, customers);
}

// Each area's figures of "Area Wise Summary", in the order of the grid's columns 1..5.
using AreaFigures = std::unordered_map<qint64, std::array<Money, 6>>;

// The figures of a whole-month period by customer area, from the parties' month rows (one a
// customer, its months before the period and in it added up) with their areas and year-start
// rows; false, and nothing read, for a period that is not whole months of the year. The sales
// returns are the year's.
//   SQLite: the month rows read in party order, each party's other rows and returns sought from
//     them (it keeps the order of a CROSS JOIN; a walk of the parties by area would seek every
//     party's month row instead), and each customer added to its area here.
//   PostgreSQL: the same sums by area on the server, the returns grouped by party in one pass: a
//     seek for each customer cost it more than the rest together, and handing over every customer
//     cost the client as much as the server's work. The month rows' few sums are taken before the
//     joins (OFFSET 0 keeps the planner from merging them into the joins), which would otherwise
//     carry each row's every month.
bool areasFromMonthRows(const platform::Db &db, const core::YearContext &year,
                        const RepresentativeSelection &s, AreaFigures &areas) {
    const int before = core::customerMonthBefore(year, s.from);
    const int last = core::customerMonthTo(year, s.to);
    if (before == 0 || last == 0 || s.from > s.to)
        return false;
    using Sum = core::CustomerMonthSum;
    const auto inPeriod = [&](Sum sum) {
        return core::customerMonthTotal(year, sum, before, last, QStringLiteral("E"));
    };
    // A customer's credit sales, party lines before the period, receipts and open items up to
    // its end, and that it sold on credit in the period.
    const QString sales = inPeriod(Sum::CreditUnits);
    const QString linesBefore =
        core::customerMonthTotal(year, Sum::LineUnits, 0, before, QStringLiteral("E"));
    const QString received = inPeriod(Sum::ReceiptUnits);
    const QString items =
        core::customerMonthTotal(year, Sum::ItemUnits, 0, last, QStringLiteral("E"));
    const QString soldOnCredit = inPeriod(Sum::CreditSales) + QStringLiteral(" > 0");
    const QString returns = year.table(QStringLiteral("QEL0008SR_"));
    if (db.backend() == platform::Backend::Sqlite) {
        const QString yearStart = core::unitsOf(QStringLiteral("COALESCE(B.DRAMT, 0)")) +
                                  QStringLiteral(" - ") +
                                  core::unitsOf(QStringLiteral("COALESCE(B.CRAMT, 0)"));
        const QString sql =
            QStringLiteral("SELECT P.PRTYAREACODE, %1, %2 + %3, %4, (SELECT %5 FROM %6 R WHERE "
                           "R.PRTYCODE = E.PRTYCODE), %2 + %7 FROM CustomerMonths E CROSS JOIN %8 "
                           "P CROSS JOIN QEL0002AREA A LEFT JOIN QEL0022 B ON B.PRTYCODE = "
                           "E.PRTYCODE AND B.BDATE = ? WHERE P.PRTYCODE = E.PRTYCODE AND "
                           "P.PRTYAREACODE = A.AREACODE AND E.YEARID = ? AND %9")
                .arg(sales, yearStart, linesBefore, received,
                     core::unitsSum(QStringLiteral("R.NETAMT")), returns, items, partyTable(s),
                     soldOnCredit);
        db.forEach(sql, {year.start, year.yearId}, [&](const Row &r) {
            std::array<Money, 6> &area = areas[platform::toInteger(r.at(0))];
            area[2] += core::unitsToMoney(r.at(1));
            area[1] += core::unitsToMoney(r.at(2));
            area[4] += core::unitsToMoney(r.at(3));
            area[3] += core::unitsToMoney(r.at(4));
            area[5] += core::unitsToMoney(r.at(5));
            return true;
        });
        return true;
    }
    // The year-start rows and the returns are NUMERIC of four places there, so their sums are
    // exact and turn into units once an area; only areas on file count.
    const QString sql =
        QStringLiteral(
            "SELECT G.* FROM (SELECT P.PRTYAREACODE AS AREA, SUM(E.SALES), SUM(E.BEFORE), "
            "SUM(E.RECEIVED), %1, SUM(E.ITEMS), %2 FROM (SELECT E.PRTYCODE, %3 AS SALES, %4 AS "
            "BEFORE, %5 AS RECEIVED, %6 AS ITEMS FROM CustomerMonths E WHERE E.YEARID = ? AND %7 "
            "OFFSET 0) E INNER JOIN %8 P ON P.PRTYCODE = E.PRTYCODE LEFT JOIN QEL0022 B ON "
            "B.PRTYCODE = E.PRTYCODE AND B.BDATE = ? LEFT JOIN (SELECT PRTYCODE, SUM(NETAMT) AS "
            "NETAMT FROM %9 GROUP BY PRTYCODE) R ON R.PRTYCODE = E.PRTYCODE GROUP BY "
            "P.PRTYAREACODE) G INNER JOIN QEL0002AREA A ON A.AREACODE = G.AREA")
            .arg(core::unitsOf(QStringLiteral("COALESCE(SUM(R.NETAMT), 0)")),
                 core::unitsOf(QStringLiteral(
                     "COALESCE(SUM(COALESCE(B.DRAMT, 0) - COALESCE(B.CRAMT, 0)), 0)")),
                 sales, linesBefore, received, items, soldOnCredit, partyTable(s), returns);
    db.forEach(sql, {year.yearId, year.start}, [&](const Row &r) {
        std::array<Money, 6> &area = areas[platform::toInteger(r.at(0))];
        // The year-start rows open both the opening and the balance.
        const Money yearStart = core::unitsToMoney(r.at(6));
        area[2] += core::unitsToMoney(r.at(1));
        area[1] += yearStart + core::unitsToMoney(r.at(2));
        area[4] += core::unitsToMoney(r.at(3));
        area[3] += core::unitsToMoney(r.at(4));
        area[5] += yearStart + core::unitsToMoney(r.at(5));
        return true;
    });
    return true;
}

// The customers' figures of any other period: each customer's credit sales of the period (the
// party index of the sales read whole in its order) with its area and year-start row, and the rest
// of its figures. SQLite seeks those on the party indexes of the other sources in the same
// statement, customer by customer in party order: the seeks read only the customers' lines of the
// dates each figure needs, where a pass over a whole source would read every party's and every
// date's (and every year's open items) and hand each party's sums over to be matched with the
// customers.
void customersFromLines(const platform::Db &db, const core::YearContext &year,
                        const RepresentativeSelection &s,
                        std::unordered_map<qint64, AreaCustomer> &customers) {
    const bool seek = db.backend() == platform::Backend::Sqlite;
    // Per customer, after its year-start row: the party lines before the period, its cash
    // (type 1) and bank (type 3) receipts (the type kept off its index), the year's sales
    // returns and the open items up to the period's end (debit +, credit -).
    QString sought;
    QVariantList params;
    if (seek) {
        const QString lines = year.table(QStringLiteral("QEL0023_"));
        sought =
            QStringLiteral(", (SELECT SUM(%1 - %2) FROM %3 L WHERE L.PRTYCODE = C.PRTYCODE AND "
                           "L.VRDATE < ?), (SELECT %4 FROM %3 L WHERE L.PRTYCODE = C.PRTYCODE AND "
                           "L.VRDATE >= ? AND L.VRDATE <= ? AND %5 IN (1, 3)), (SELECT %6 FROM %7 "
                           "R WHERE R.PRTYCODE = C.PRTYCODE)")
                .arg(core::unitsOf(QStringLiteral("L.DRAMT")),
                     core::unitsOf(QStringLiteral("L.CRAMT")), lines,
                     core::unitsSum(QStringLiteral("L.CRAMT")),
                     platform::dialect::unindexed(db, QStringLiteral("L.VRTYPE")),
                     core::unitsSum(QStringLiteral("R.NETAMT")),
                     year.table(QStringLiteral("QEL0008SR_"))) +
            QStringLiteral(", ") + openItemsUpToEnd(QStringLiteral("TACR")) + QStringLiteral(", ") +
            openItemsUpToEnd(QStringLiteral("TACP"));
        params = {s.from, s.from, s.to, year.yearId, s.to, year.yearId, s.to};
    }
    // The period holds most of a year's sales: the party index, which carries the date, the mode
    // and the net amount, is read whole in the grouping's order, rather than the date index,
    // which would fetch every row. Only the sales have a BDATE, so it needs no alias.
    const QString date = platform::dialect::unindexed(db, QStringLiteral("BDATE"));
    // Customers of no known area are left out.
    const QString sql =
        QStringLiteral("SELECT C.PRTYCODE, P.PRTYAREACODE, C.SSALE, %1 - %2%3 FROM (SELECT "
                       "PRTYCODE, %4 AS SSALE FROM %5 WHERE %8 AND %6 >= ? AND %6 <= ? "
                       "GROUP BY PRTYCODE) C INNER JOIN %7 P ON P.PRTYCODE = C.PRTYCODE INNER JOIN "
                       "QEL0002AREA A ON P.PRTYAREACODE = A.AREACODE LEFT JOIN QEL0022 B ON "
                       "B.PRTYCODE = C.PRTYCODE AND B.BDATE = ?")
            .arg(core::unitsOf(QStringLiteral("COALESCE(B.DRAMT, 0)")),
                 core::unitsOf(QStringLiteral("COALESCE(B.CRAMT, 0)")), sought,
                 core::unitsSum(QStringLiteral("NETAMT")), year.table(QStringLiteral("QEL0008SA_")),
                 date, partyTable(s), core::creditSaleTest());
    params << s.from << s.to << year.start;
    db.forEach(sql, params, [&](const Row &r) {
        AreaCustomer &c = customers[platform::toInteger(r.at(0))];
        c.area = platform::toInteger(r.at(1));
        c.figures[2] += core::unitsToMoney(r.at(2));
        // The year-start row opens both the opening and the balance.
        const Money yearStart = core::unitsToMoney(r.at(3));
        c.figures[1] += yearStart;
        c.figures[5] += yearStart;
        if (seek) {
            c.figures[1] += core::unitsToMoney(r.at(4));
            c.figures[4] += core::unitsToMoney(r.at(5));
            c.figures[3] += core::unitsToMoney(r.at(6));
            c.figures[5] += core::unitsToMoney(r.at(7)) + core::unitsToMoney(r.at(8));
        }
        return true;
    });
    if (!seek && !customers.empty())
        addPassesToCustomers(db, year, s, customers);
}

// "Area Wise Summary": every customer with a credit sale in the period, its figures added up by
// area in name order.
void fillAreaSummary(const platform::Db &db, const core::YearContext &year,
                     const RepresentativeSelection &s, RepresentativeReportGrids &out,
                     const std::function<void()> &progress) {
    if (s.representative == 0)
        return;
    // The statements read a year of index pages once: the report's small cache serves them as
    // well, where a fresh connection's own cache grew page by page and cost more than the reads.
    const engine::ReportReadCache cache(db);
    AreaFigures byArea;
    if (!areasFromMonthRows(db, year, s, byArea)) {
        std::unordered_map<qint64, AreaCustomer> customers;
        customersFromLines(db, year, s, customers);
        for (const auto &[party, c] : customers)
            for (int col = 1; col <= 5; ++col)
                byArea[c.area][size_t(col)] += c.figures[col];
    }

    Money totals[6];
    for (const auto &[code, area] : byArea)
        for (int col = 1; col <= 5; ++col)
            totals[col] += area[size_t(col)];
    if (!byArea.empty()) {
        engine::ReportGrid &g = out.grid;
        int row = 1;
        // Areas in name order, then by code.
        db.forEach(QStringLiteral("SELECT AREACODE, AREANAME FROM QEL0002AREA ORDER BY AREANAME, "
                                  "AREACODE"),
                   {}, [&](const Row &r) {
                       const qint64 areaCode = platform::toInteger(r.at(0));
                       const auto area = byArea.find(areaCode);
                       if (area == byArea.end())
                           return true;
                       step(progress);
                       nextRow(g, row);
                       g.setText(row, 0, r.text(QStringLiteral("AREANAME")));
                       static constexpr int blanks[6] = {0, 1, 1, 1, 1, 7};
                       for (int c = 1; c <= 5; ++c)
                           g.setText(row, c, amountText(area->second[size_t(c)], blanks[c]));
                       return true;
                   });
    }
    writeAreaTotals(out.totals, totals);
}

// The grids of "Summary" or "Area Wise" laid out in `out`, with the source of their rows.
CustomerRows customerRows(const platform::Db &db, const core::YearContext &year,
                          const RepresentativeSelection &s, RepresentativeReportGrids &out,
                          const std::function<void()> &progress) {
    if (out.report == RepresentativeReport::Summary) {
        prepare(out, QStringLiteral("<Party Description|>Balance"), QStringLiteral("<|>"),
                {70, 25, 0, 0, 0, 0, 0, 0});
        out.heading = Performance + QStringLiteral(" [Summary]");
        out.totals.setText(0, 0, QStringLiteral("     Total ------->  "));
        out.grid.styleHeadingRow();
    } else {
        prepareArea(out, QStringLiteral("Party"), s.area != 0, QStringLiteral(" Summary"));
    }
    return CustomerRows(db, year, s, out.report, progress);
}

} // namespace

RepresentativeReport representativeReportOf(const QString &kind) {
    if (kind == QLatin1String("Summary"))
        return RepresentativeReport::Summary;
    if (kind == QLatin1String("Area Wise"))
        return RepresentativeReport::AreaWise;
    if (kind == QLatin1String("Area Wise Summary"))
        return RepresentativeReport::AreaWiseSummary;
    return RepresentativeReport::None;
}

void buildRepresentativeReport(const platform::Db &db, const core::YearContext &year,
                               const RepresentativeSelection &selection,
                               RepresentativeReportGrids &out,
                               const std::function<void()> &progress) {
    out = RepresentativeReportGrids();
    out.report = representativeReportOf(selection.kind);
    out.grid = engine::ReportGrid(12, 100);
    switch (out.report) {
    case RepresentativeReport::None:
        return;
    case RepresentativeReport::Summary:
    case RepresentativeReport::AreaWise: {
        CustomerRows rows = customerRows(db, year, selection, out, progress);
        engine::ReportGrid &g = out.grid;
        int row = 1;
        rows.totals(out, [&](const engine::ReportRow &r) {
            for (int c = 0; c < g.cols(); ++c) {
                if (!r.cell(c).isEmpty())
                    g.setText(row, c, r.cell(c));
                if (r.marked & (1u << c))
                    g.setBack(row, c, Cyan);
            }
            nextRow(g, row);
        });
        return;
    }
    case RepresentativeReport::AreaWiseSummary:
        prepareArea(out, QStringLiteral("Area"), selection.area != 0,
                    QStringLiteral("[Area Wise Summary]"));
        fillAreaSummary(db, year, selection, out, progress);
        return;
    }
}

std::optional<RepresentativePages> representativePages(const platform::Db &db,
                                                       const core::YearContext &year,
                                                       const RepresentativeSelection &selection,
                                                       RepresentativeReportGrids &out,
                                                       const std::function<void()> &progress) {
    out = RepresentativeReportGrids();
    out.report = representativeReportOf(selection.kind);
    if (out.report != RepresentativeReport::Summary && out.report != RepresentativeReport::AreaWise)
        return std::nullopt;
    auto rows = std::make_shared<CustomerRows>(customerRows(db, year, selection, out, progress));
    RepresentativePages pages;
    pages.layout = engine::layoutOf(out.grid);
    pages.layout.markBack = Cyan;
    pages.rows = rows;
    pages.totals = [rows](RepresentativeReportGrids &grids) { rows->totals(grids); };
    return pages;
}

QString GetAreaName(const platform::Db &db, qint64 areaCode) {
    const auto r =
        db.row(QStringLiteral("SELECT AREANAME FROM QEL0002AREA WHERE AREACODE = ?"), {areaCode});
    return r ? r->text(QStringLiteral("AREANAME")) : QString();
}

Money PartyReceipts(const platform::Db &db, const core::YearContext &year, qint64 party,
                    const QDate &from, const QDate &to) {
    return amountOf(amountsByParty(db, receiptsSql(db, year, QStringLiteral(" AND PRTYCODE = ?")),
                                   {from, to, party}),
                    party);
}

} // namespace tarvik::reports::trading
