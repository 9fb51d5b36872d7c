#include "reports/trading/AreaRepSales.h"

#include "core/posting/PostingSql.h"
#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "reports/trading/QuantitativeSales.h"
#include "reports/trading/StatementKinds.h"

#include <QLocale>
#include <deque>

namespace tarvik::reports::trading {

using platform::Money;
using platform::Quantity;

namespace {

QString areaDateText(const QDate &date, const QString &format) {
    if (format.isEmpty())
        return platform::dates::toDisplay(date);
    return QLocale::c().toString(date, format);
}

} // namespace

namespace {

constexpr quint8 AreaTotalRow = 1;

QString partiesTable(bool extCustomer) {
    return extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
}

// The area-wise list a block of rows at a time: the areas of the selection by code, each area's
// invoices by date and document, read from a key (the last invoice shown) by one statement over the
// area's parties' invoices, so a block reads no more than the invoices of the areas it shows. The
// key carries what the rows before leave open: the area's running totals, whether its name has
// shown, and the empty rows of areas closed without a total, written only when a row follows (the
// whole grid ends at its last written row).
class AreaWiseRows : public engine::ReportRowSource {
public:
    static constexpr int RowsPerBlock = 250;

    AreaWiseRows(const platform::Db &db, const core::YearContext &year,
                 const InventorySelection &selection, bool extCustomer, QString dateFormat,
                 Progress progress)
        : db_(db), header_(year.table(QStringLiteral("QEL0008SA_"))),
          parties_(partiesTable(extCustomer)), area_(selection.recordCode),
          dateFormat_(std::move(dateFormat)), progress_(std::move(progress)) {}

    Block read(const QVariant &from) override {
        if (!areas_)
            areas_ = areasOfSelection();
        Carried c;
        if (from.isValid())
            c = Carried::of(from.toList());
        Block block;
        while (c.area < areas_->size() && int(block.rows.size()) < RowsPerBlock) {
            const int wanted = RowsPerBlock - int(block.rows.size());
            const bool more = listInvoices(c, wanted, block.rows);
            if (more)
                break;
            closeArea(c, block.rows);
        }
        if (c.area < areas_->size()) {
            block.next = c.key(qint64(block.rows.size()));
            return block;
        }
        // Nothing follows the areas closed without a total; the grid keeps one data row at least.
        if (c.rowsBefore + qint64(block.rows.size()) == 0)
            block.rows.emplace_back();
        return block;
    }

    // The whole list by one ordered statement per area, rather than one a block.
    bool readWhole(const engine::RowReader &onRow, const engine::ReadProgress &progress) override {
        if (!areas_)
            areas_ = areasOfSelection();
        Carried c;
        std::vector<engine::ReportRow> rows;
        qint64 written = 0;
        bool stopped = false;
        const auto flush = [&] {
            for (const engine::ReportRow &row : rows)
                if (!onRow(row))
                    return false;
            written += qint64(rows.size());
            rows.clear();
            return !progress || progress(written);
        };
        while (c.area < areas_->size() && !stopped) {
            readInvoices((*areas_)[c.area], {}, 0, std::nullopt, [&](Invoice &&invoice) {
                showInvoice(c, invoice, rows);
                if (rows.size() >= size_t(RowsPerBlock) && !flush())
                    stopped = true;
                return !stopped;
            });
            if (stopped)
                return false;
            closeArea(c, rows);
            if (!flush())
                return false;
        }
        // Nothing follows the areas closed without a total; the grid keeps one data row at least.
        if (written == 0)
            return onRow(engine::ReportRow());
        return true;
    }

private:
    struct Area {
        qint64 code = 0;
        QString name;
    };
    // What the rows before a block leave for it.
    struct Carried {
        size_t area = 0;
        QDate lastDate; // with lastTranId, the area's last invoice shown; none: from its first
        qint64 lastTranId = 0;
        bool started = false;
        Money net, balance;
        qint64 emptyRows = 0; // owed by areas closed without a total
        qint64 rowsBefore = 0;

        static Carried of(const QVariantList &k) {
            Carried c;
            c.area = size_t(k.value(0).toLongLong());
            c.lastDate = platform::dates::fromVariant(k.value(1));
            c.lastTranId = k.value(2).toLongLong();
            c.started = k.value(3).toBool();
            c.net = Money::fromUnits(k.value(4).toLongLong());
            c.balance = Money::fromUnits(k.value(5).toLongLong());
            c.emptyRows = k.value(6).toLongLong();
            c.rowsBefore = k.value(7).toLongLong();
            return c;
        }
        QVariant key(qint64 rowsRead) const {
            return QVariantList{qint64(area),   platform::dates::toVariant(lastDate),
                                lastTranId,     started,
                                qint64(net.units()), qint64(balance.units()),
                                emptyRows,      rowsBefore + rowsRead};
        }
    };

    std::vector<Area> areasOfSelection() const {
        QVariantList values;
        QString where;
        if (area_ != 0) {
            where = QStringLiteral(" WHERE AREACODE = ?");
            values << area_;
        }
        std::vector<Area> areas;
        db_.forEach(
            QStringLiteral("SELECT AREACODE, AREANAME FROM QEL0002AREA%1 ORDER BY AREACODE")
                .arg(where),
            values, [&](const platform::Row &r) {
                areas.push_back({r.integer(QStringLiteral("AREACODE")),
                                 r.text(QStringLiteral("AREANAME"))});
                return true;
            });
        return areas;
    }

    engine::ReportRow &nextRow(Carried &c, std::vector<engine::ReportRow> &rows) const {
        for (; c.emptyRows > 0; --c.emptyRows)
            rows.emplace_back();
        return rows.emplace_back();
    }

    // One invoice of an area as its row shows it.
    struct Invoice {
        QString party, number;
        QDate date;
        qint64 tranId = 0;
        Money net, open; // as shown, to two decimals
    };

    // Invoices of the area `area` in the list's order after (date, tranId), `limit` of them at most
    // (none: every one), handed to `onInvoice` until it returns false. The area's parties lead,
    // each reading its invoices from the key by its own index; a walk of the year's date index
    // would pass every other area's invoices. PostgreSQL's planner takes that walk for a block
    // (it expects the area's invoices among the first it meets), so there each party is asked
    // for the block's invoices at most, in the order of its index, and the block is the first
    // of those.
    void readInvoices(const Area &area, const QDate &date, qint64 tranId,
                      std::optional<qint64> limit,
                      const std::function<bool(Invoice &&)> &onInvoice) const {
        QVariantList afterValues;
        QString after;
        if (date.isValid()) {
            // The first term lets each party's date index start at the key.
            after = QStringLiteral(
                " AND h.BDATE >= ? AND (h.BDATE > ? OR (h.BDATE = ? AND h.TRANID > ?))");
            const QVariant d = platform::dates::toVariant(date);
            afterValues << d << d << d << tranId;
        }
        QString sql;
        QVariantList values;
        if (limit && db_.backend() == platform::Backend::Postgres) {
            sql = QStringLiteral("SELECT pt.PRTYNAME, h.TRANID, h.BNO, h.BDATE, h.NETAMT, "
                                 "h.SRECURING FROM %1 pt CROSS JOIN LATERAL (SELECT h.TRANID, "
                                 "h.BNO, h.BDATE, h.NETAMT, h.SRECURING FROM %2 h WHERE "
                                 "h.PRTYCODE = pt.PRTYCODE%3 ORDER BY h.BDATE, h.TRANID LIMIT ?) "
                                 "h WHERE pt.PRTYAREACODE = ? ORDER BY h.BDATE, h.TRANID LIMIT ?")
                      .arg(parties_, header_, after);
            values = afterValues;
            values << *limit << area.code << *limit;
        } else {
            sql = QStringLiteral("SELECT pt.PRTYNAME, h.TRANID, h.BNO, h.BDATE, h.NETAMT, "
                                 "h.SRECURING FROM %1 pt INNER JOIN %2 h ON h.PRTYCODE = "
                                 "pt.PRTYCODE WHERE pt.PRTYAREACODE = ?%3 ORDER BY %4, h.TRANID%5")
                      .arg(parties_, header_, after,
                           platform::dialect::unindexed(db_, QStringLiteral("h.BDATE")),
                           limit ? QStringLiteral(" LIMIT ?") : QString());
            values << area.code;
            values += afterValues;
            if (limit)
                values << *limit;
        }
        db_.forEach(sql, values, [&](const platform::Row &r) {
            return onInvoice({r.text(QStringLiteral("PRTYNAME")), r.text(QStringLiteral("BNO")),
                              r.date(QStringLiteral("BDATE")), r.integer(QStringLiteral("TRANID")),
                              r.money(QStringLiteral("NETAMT")).rounded(2),
                              r.money(QStringLiteral("SRECURING")).rounded(2)});
        });
    }

    // The row of one invoice, the area's name on its first; the totals and the key move on.
    void showInvoice(Carried &c, const Invoice &invoice, std::vector<engine::ReportRow> &rows) const {
        stepOn(progress_);
        engine::ReportRow &row = nextRow(c, rows);
        if (!c.started) {
            row.set(0, (*areas_)[c.area].name);
            row.mark(0);
            c.started = true;
        }
        // The totals add the amounts as shown, to two decimals.
        row.set(1, invoice.party);
        row.set(2, invoice.number);
        row.set(3, areaDateText(invoice.date, dateFormat_));
        row.set(4, invoice.net.toString(2));
        row.set(5, invoice.open.toString(2));
        c.net += invoice.net;
        c.balance += invoice.open;
        c.lastDate = invoice.date;
        c.lastTranId = invoice.tranId;
    }

    // Up to `wanted` invoices of the current area after the key; true when the area has more.
    // The invoices after the block's are read ahead, a read each time four times the last, and
    // kept for the next block when it starts where this one ends, so an area scrolled block by
    // block is read a few times at most rather than once a block.
    bool listInvoices(Carried &c, int wanted, std::vector<engine::ReportRow> &rows) {
        if (!ahead_ || ahead_->area != c.area || ahead_->afterDate != c.lastDate ||
            ahead_->afterTranId != c.lastTranId)
            ahead_ = ReadAhead{.area = c.area,
                               .afterDate = c.lastDate,
                               .afterTranId = c.lastTranId,
                               .readDate = c.lastDate,
                               .readTranId = c.lastTranId,
                               .nextRead = wanted + 1};
        ReadAhead &a = *ahead_;
        while (qint64(a.invoices.size()) <= wanted && !a.complete) {
            qint64 read = 0;
            readInvoices((*areas_)[c.area], a.readDate, a.readTranId, a.nextRead,
                         [&](Invoice &&invoice) {
                             ++read;
                             a.readDate = invoice.date;
                             a.readTranId = invoice.tranId;
                             a.invoices.push_back(std::move(invoice));
                             return true;
                         });
            a.complete = read < a.nextRead;
            a.nextRead = std::min<qint64>(a.nextRead * 4, MostReadAhead);
        }
        for (int n = 0; n < wanted && !a.invoices.empty(); ++n) {
            showInvoice(c, a.invoices.front(), rows);
            a.invoices.pop_front();
        }
        a.afterDate = c.lastDate;
        a.afterTranId = c.lastTranId;
        return !a.invoices.empty();
    }

    // The area's total row when its amounts net above 0, else an empty row owed; then the next.
    void closeArea(Carried &c, std::vector<engine::ReportRow> &rows) const {
        if (c.net > Money()) {
            engine::ReportRow &row = nextRow(c, rows);
            row.style = AreaTotalRow;
            row.set(3, QStringLiteral("Total"));
            row.set(4, c.net.toString(2));
            row.set(5, c.balance.toString(2));
        } else {
            ++c.emptyRows;
        }
        const qint64 owed = c.emptyRows;
        c = Carried{.area = c.area + 1, .emptyRows = owed, .rowsBefore = c.rowsBefore};
    }

    // What a block read beyond its own invoices, for the next.
    struct ReadAhead {
        size_t area = 0;
        QDate afterDate; // the last invoice shown; the kept invoices follow it
        qint64 afterTranId = 0;
        QDate readDate; // the last invoice read
        qint64 readTranId = 0;
        qint64 nextRead = 0;
        bool complete = false;
        std::deque<Invoice> invoices;
    };
    static constexpr qint64 MostReadAhead = 16384;

    platform::Db db_;
    QString header_, parties_;
    qint64 area_ = 0;
    QString dateFormat_;
    Progress progress_;
    std::optional<std::vector<Area>> areas_;
    std::optional<ReadAhead> ahead_;
};

} // namespace

PagedStatement AreaWiseSalesPages(const platform::Db &db, const core::YearContext &year,
                                  const InventorySelection &selection, bool extCustomer,
                                  const QString &dateFormat, const Progress &progress) {
    engine::ReportGrid g(6, 2);
    g.setHeadings({QStringLiteral("Area"), QStringLiteral("Customer"), QStringLiteral("Bill No"),
                   QStringLiteral("Bill Date"), QStringLiteral("Net Amount"),
                   QStringLiteral("Balance")});
    g.setAlignment(2, Qt::AlignCenter);
    g.setAlignment(3, Qt::AlignLeft | Qt::AlignVCenter);
    PagedStatement p;
    p.layout = engine::layoutOf(g);
    p.layout.widthPercents.clear();
    // Area names cyan on black; an area's total bold on the total colour, "Total" to the right.
    p.layout.look = [](const engine::ReportRow &row, int col) {
        engine::CellLook look;
        if (row.marked & (1u << col)) {
            look.back = 0x00FFFF;
            look.fore = engine::colour::Black;
        } else if (row.style == AreaTotalRow && col >= 3 && col <= 5) {
            look.back = TotalBack;
            look.bold = true;
            if (col == 3)
                look.align = Qt::AlignRight | Qt::AlignVCenter;
        }
        return look;
    };
    QVariantList values;
    QString where;
    if (selection.recordCode != 0) {
        where = QStringLiteral(" WHERE a.AREACODE = ?");
        values << selection.recordCode;
    }
    // Found when an area of the selection has an invoice (the window then maximises).
    p.found = !db.rows(QStringLiteral("SELECT 1 FROM QEL0002AREA a INNER JOIN %1 pt ON "
                                      "pt.PRTYAREACODE = a.AREACODE INNER JOIN %2 h ON h.PRTYCODE "
                                      "= pt.PRTYCODE%3 LIMIT 1")
                           .arg(partiesTable(extCustomer),
                                year.table(QStringLiteral("QEL0008SA_")), where),
                       values)
                   .empty();
    p.rows = std::make_shared<AreaWiseRows>(db, year, selection, extCustomer, dateFormat, progress);
    return p;
}

Statement AreaWiseSales(const platform::Db &db, const core::YearContext &year,
                        const InventorySelection &selection, bool extCustomer,
                        const QString &dateFormat, const Progress &progress) {
    return wholeStatement(
        AreaWiseSalesPages(db, year, selection, extCustomer, dateFormat, progress));
}

namespace {

// What repProductSales reads for the lines of `where` (a condition over the lines `l`, with its
// values).
std::map<RepProductKey, RepProductSales> repProductSalesOf(const platform::Db &db,
                                                           const core::YearContext &year,
                                                           const QDate &from, const QDate &to,
                                                           const QString &where,
                                                           const QVariantList &whereValues) {
    std::map<RepProductKey, RepProductSales> list;
    // The pairs the year's lines name (from its month rows, figures left out), then the period's
    // figures: its whole months from the month rows, its odd days from the lines.
    const SalesOfPeriod sales = salesOfPeriod(year, from, to, where, whereValues);
    QVariantList values{year.yearId};
    values += whereValues;
    values += sales.values;
    const QString sql =
        QStringLiteral(
            "SELECT l.REPID, l.PMCODE, l.PMUNIT, r.REPNAME, r.REPQTY, r.REPAMT, p.PMNAME, "
            "p.PMCODE AS PRODUCT, SUM(l.LINES) AS PERIODLINES, SUM(l.QTYUNITS) AS GTQTY, "
            "SUM(CASE WHEN l.MODE = '1' THEN l.AMTUNITS ELSE 0 END) AS GTCREDITAMT, "
            "SUM(CASE WHEN l.MODE = '0' THEN l.AMTUNITS ELSE 0 END) AS GTCASHAMT FROM (SELECT "
            "l.REPID, l.PMCODE, l.PMUNIT, '' AS MODE, 0 AS LINES, 0 AS QTYUNITS, 0 AS AMTUNITS "
            "FROM SalesMonths l WHERE l.YEARID = ?%1 UNION ALL SELECT REPID, PMCODE, PMUNIT, "
            "MODE, LINES, QTYUNITS, AMTUNITS FROM (%2) s) l INNER JOIN QEL0002_REP r ON "
            "r.REPID = l.REPID LEFT JOIN QEL0004 p ON p.PMCODE = l.PMCODE GROUP BY l.REPID, "
            "l.PMCODE, l.PMUNIT, r.REPNAME, r.REPQTY, r.REPAMT, p.PMNAME, p.PMCODE")
            .arg(where.isEmpty() ? QString() : QStringLiteral(" AND ") + where, sales.sql);
    std::map<RepProductKey, QString> firstUnit;
    db.forEach(sql, values, [&](const platform::Row &r) {
        const RepProductKey key{r.integer(QStringLiteral("REPID")),
                                r.integer(QStringLiteral("PMCODE"))};
        RepProductSales &s = list[key];
        s.repName = r.text(QStringLiteral("REPNAME"));
        s.targetQty = r.quantity(QStringLiteral("REPQTY"));
        s.targetAmount = r.money(QStringLiteral("REPAMT"));
        s.productName = r.text(QStringLiteral("PMNAME"));
        s.credit += Money::fromUnitsVariant(r.value(QStringLiteral("GTCREDITAMT")));
        s.cash += Money::fromUnitsVariant(r.value(QStringLiteral("GTCASHAMT")));
        if (r.isNull(QStringLiteral("PRODUCT")) || r.integer(QStringLiteral("PERIODLINES")) == 0)
            return true;
        // The quantity of one unit only: the first by name that was sold in the period.
        const QString unit = r.text(QStringLiteral("PMUNIT"));
        auto [chosen, first] = firstUnit.try_emplace(key, unit);
        if (first || unit < chosen->second) {
            chosen->second = unit;
            s.quantity = Quantity::fromUnitsVariant(r.value(QStringLiteral("GTQTY")));
        }
        s.soldInPeriod = true;
        return true;
    });
    return list;
}

// The lines the selection's representative and product name, as a condition over the lines `l`;
// none when it lists nothing.
std::optional<DocumentFilter> repLines(qint64 representative, qint64 product) {
    if (representative < 0 || (representative == 0 && product > 0))
        return std::nullopt;
    DocumentFilter f;
    if (representative > 0) {
        f.sql = QStringLiteral("l.REPID = ?");
        f.values << representative;
        if (product > 0) {
            f.sql += QStringLiteral(" AND l.PMCODE = ?");
            f.values << product;
        }
    }
    return f;
}

constexpr int RepPerformanceLeastRows = 99; // data rows: the grid starts with 100

// Representative performance a few representatives at a time by REPID: each block names its
// representatives from their records and reads their lines alone (by the lines' representative
// index), so a block reads no more than its own representatives' lines. Every representative's
// rows are whole within a block: its name row, a row per product, its total; an empty row parts two
// representatives. The key is the last REPID read and the rows above the block.
class RepPerformanceRows : public engine::ReportRowSource {
public:
    static constexpr int RowsPerBlock = 50;
    static constexpr int RepresentativesPerRead = 2;

    RepPerformanceRows(const platform::Db &db, const core::YearContext &year,
                       const InventorySelection &selection, Progress progress)
        : db_(db), year_(year), selection_(selection),
          lines_(repLines(selection.representative, selection.product)),
          progress_(std::move(progress)) {}

    Block read(const QVariant &from) override {
        const QVariantList key = from.toList();
        std::optional<qint64> after;
        if (!key.isEmpty())
            after = key[0].toLongLong();
        const qint64 rowsBefore = key.isEmpty() ? 0 : key[1].toLongLong();
        Block block;
        bool more = lines_.has_value();
        while (more && int(block.rows.size()) < RowsPerBlock) {
            const std::vector<qint64> reps = nextRepresentatives(after);
            more = reps.size() > size_t(RepresentativesPerRead);
            if (reps.empty())
                break;
            const qint64 last = reps[std::min(reps.size(), size_t(RepresentativesPerRead)) - 1];
            list(after, last, rowsBefore > 0 || !block.rows.empty(), block.rows);
            after = last;
        }
        if (more) {
            block.next = QVariantList{*after, rowsBefore + qint64(block.rows.size())};
            return block;
        }
        // One spare row below the last total, and the grid's hundred rows at least.
        if (rowsBefore + qint64(block.rows.size()) > 0)
            block.rows.emplace_back();
        while (rowsBefore + qint64(block.rows.size()) < RepPerformanceLeastRows)
            block.rows.emplace_back();
        return block;
    }

private:
    // The next representatives with a record after `after`, one more than a read takes.
    std::vector<qint64> nextRepresentatives(std::optional<qint64> after) const {
        QStringList conditions;
        QVariantList values;
        if (after) {
            conditions << QStringLiteral("REPID > ?");
            values << *after;
        }
        if (selection_.representative > 0) {
            conditions << QStringLiteral("REPID = ?");
            values << selection_.representative;
        }
        values << RepresentativesPerRead + 1;
        std::vector<qint64> reps;
        db_.forEach(
            QStringLiteral("SELECT REPID FROM QEL0002_REP%1 ORDER BY REPID LIMIT ?")
                .arg(conditions.isEmpty()
                         ? QString()
                         : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))),
            values, [&](const platform::Row &r) {
                reps.push_back(r.integer(QStringLiteral("REPID")));
                return true;
            });
        return reps;
    }

    // The rows of the representatives within (after, last]; `parted`: an empty row goes first.
    void list(std::optional<qint64> after, qint64 last, bool parted,
              std::vector<engine::ReportRow> &rows) {
        QString where = lines_->sql.isEmpty() ? QString() : lines_->sql + QStringLiteral(" AND ");
        QVariantList values = lines_->values;
        if (after) {
            where += QStringLiteral("l.REPID > ? AND ");
            values << *after;
        }
        where += QStringLiteral("l.REPID <= ?");
        values << last;
        std::optional<qint64> representative;
        Quantity quantity;
        Money credit, cash;
        const auto writeTotal = [&] {
            engine::ReportRow &row = rows.emplace_back();
            row.set(0, core::CenterText(QStringLiteral("Total --------> "), 30));
            row.set(3, quantityText(quantity, 1));
            row.set(4, amountText(credit, 1));
            row.set(5, amountText(cash, 2));
            for (int c = 0; c <= 5; ++c)
                row.shade(c);
        };
        const auto positive = [](auto value) { return value > decltype(value)(); };
        for (const auto &[key, s] :
             repProductSalesOf(db_, year_, selection_.from, selection_.to, where, values)) {
            stepOn(progress_);
            if (representative != key.first) {
                if (representative)
                    writeTotal();
                if (representative || parted)
                    rows.emplace_back();
                engine::ReportRow &name = rows.emplace_back();
                name.set(0, QStringLiteral(" ") + s.repName);
                name.mark(0);
                if (positive(s.targetQty))
                    name.set(1, quantityText(s.targetQty, 1));
                if (positive(s.targetAmount))
                    name.set(2, amountText(s.targetAmount, 1));
                representative = key.first;
                quantity = Quantity();
                credit = cash = Money();
            }
            // A product without sales in the period leaves its row empty.
            engine::ReportRow &row = rows.emplace_back();
            if (!s.soldInPeriod)
                continue;
            row.set(0, QStringLiteral("   [+] ") + s.productName);
            row.set(14, QString::number(key.second));
            if (positive(s.quantity)) {
                row.set(3, quantityText(s.quantity, 1));
                quantity += s.quantity;
            }
            // The money totals add the amounts as shown, to two decimals.
            if (positive(s.credit)) {
                row.set(4, amountText(s.credit, 1));
                credit += s.credit.rounded(2);
            }
            if (positive(s.cash)) {
                row.set(5, amountText(s.cash, 2));
                cash += s.cash.rounded(2);
            }
        }
        if (representative)
            writeTotal();
    }

    platform::Db db_;
    core::YearContext year_;
    InventorySelection selection_;
    std::optional<DocumentFilter> lines_;
    Progress progress_;
};

} // namespace

std::map<RepProductKey, RepProductSales> repProductSales(const platform::Db &db,
                                                         const core::YearContext &year,
                                                         const QDate &from, const QDate &to,
                                                         qint64 representative, qint64 product) {
    const std::optional<DocumentFilter> lines = repLines(representative, product);
    if (!lines)
        return {};
    return repProductSalesOf(db, year, from, to, lines->sql, lines->values);
}

PagedStatement RepresentPerformancePages(const platform::Db &db, const core::YearContext &year,
                                         const InventorySelection &selection,
                                         const Progress &progress) {
    engine::ReportGrid g(15, 2);
    g.setHeadings({QStringLiteral("Representative"), QStringLiteral("Target Qty"),
                   QStringLiteral("Target Amount"), QStringLiteral("Ach Qty"),
                   QStringLiteral("Ach Cr.Amt"), QStringLiteral("Ach Cash.Amt")});
    for (int c = 1; c <= 5; ++c)
        g.setAlignment(c, Qt::AlignRight | Qt::AlignBottom);
    PagedStatement p;
    p.layout = engine::layoutOf(g);
    p.layout.widthPercents.clear();
    p.layout.shadeBack = TotalBack;
    p.layout.shadeFore = engine::colour::Black;
    // Found when a line of the year names a representative on file (the window then maximises).
    if (const std::optional<DocumentFilter> lines =
            repLines(selection.representative, selection.product))
        p.found = !db.rows(QStringLiteral("SELECT 1 FROM %1 l INNER JOIN %2 h ON h.TRANID = "
                                          "l.TRANID INNER JOIN QEL0002_REP r ON r.REPID = "
                                          "l.REPID%3 LIMIT 1")
                               .arg(year.table(QStringLiteral("QEL0009SA_")),
                                    year.table(QStringLiteral("QEL0008SA_")),
                                    lines->sql.isEmpty() ? QString()
                                                         : QStringLiteral(" WHERE ") + lines->sql),
                           lines->values)
                       .empty();
    p.rows = std::make_shared<RepPerformanceRows>(db, year, selection, progress);
    return p;
}

Statement RepresentPerformance(const platform::Db &db, const core::YearContext &year,
                               const InventorySelection &selection, const Progress &progress) {
    return wholeStatement(RepresentPerformancePages(db, year, selection, progress));
}

std::vector<StatementKind> areaRepKinds() {
    using T = StatementDrill::Target;
    StatementKind area{.heading = QStringLiteral("Area Wise Sales"),
                       .build =
                           [](const platform::Db &db, const core::YearContext &year,
                              const InventorySelection &sel, const Progress &progress) {
                               return AreaWiseSales(db, year, sel, core::rt().vbExtCustomer,
                                                    core::GetLocaleString(core::LOCALE_SSHORTDATE),
                                                    progress);
                           },
                       // The grid reads its areas' invoices as it scrolls.
                       .pages =
                           [](const platform::Db &db, const core::YearContext &year,
                              const InventorySelection &sel, const Progress &progress) {
                               return AreaWiseSalesPages(
                                   db, year, sel, core::rt().vbExtCustomer,
                                   core::GetLocaleString(core::LOCALE_SSHORTDATE), progress);
                           },
                       .hideHelp = false,
                       .emptyCaption = true,
                       .widths = {23, 22, 7, 14, 14, 15},
                       .drill = {.target = T::Sales, .keyColumn = 2, .vrType = 10}};
    StatementKind performance{.heading = QStringLiteral("Representative Performance"),
                              .build = RepresentPerformance,
                              // The grid reads a few representatives at a time as it scrolls.
                              .pages = RepresentPerformancePages,
                              .emptyTotal = false,
                              .hideTotalCaption = true,
                              .centrePeriod = true,
                              .widths = {35, 12.25, 12.25, 12.25, 12.25, 12.25, 0, 0},
                              .drill = {.target = T::Product}};
    return {area, performance};
}

} // namespace tarvik::reports::trading
