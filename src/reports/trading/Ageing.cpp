#include "reports/trading/Ageing.h"

#include "core/posting/PostingSql.h"
#include "core/posting/SalePayment.h"
#include "core/session/RunTimeState.h"
#include "platform/Dates.h"
#include "reports/trading/StatementKinds.h"

#include <limits>

namespace tarvik::reports::trading {

using platform::Money;

namespace {

struct AgeingSide {
    QString header;     // year table base name
    QString openColumn; // the part of NETAMT still open
    QString partyTable;
    int vrType = 0; // the allocations' type of the invoices
    QString partyTitle, allocatedTitle;
    // The columns the total sums the open amounts by before meeting each party: the columns an
    // index carrying the open amount is ordered by, so one pass over it sums them without a sort;
    // none where no index carries it.
    QString totalGroups = {};
    // The test that the open amount of a header `h` is owed on credit: a purchase keeps 1 for
    // credit; a stock sale too, and a travel invoice counts by what it leaves open, whatever its
    // mode.
    QString creditTest = QStringLiteral("h.MODE = '1'");
};

// The open credit invoices of the side (of one party when the selection names one) as a condition
// over the header `h` joined to its party `p`, with its values. The condition is the open sales
// index's own; the open amount is kept off the index's seek, which, stepping party by party, costs
// more than reading the index through.
DocumentFilter openInvoices(const AgeingSide &side, const InventorySelection &selection) {
    DocumentFilter f{QStringLiteral("+h.%1 > 0 AND %2").arg(side.openColumn, side.creditTest), {}};
    if (selection.recordCode > 0) {
        f.sql += QStringLiteral(" AND h.PRTYCODE = ?");
        f.values << selection.recordCode;
    }
    return f;
}

// The list's rows, a block of invoices at a time by TRANID; each block reads its invoices with
// the sums allocated against them in one statement over its TRANID range.
class AgeingRows : public engine::ReportRowSource {
public:
    static constexpr int DocumentsPerBlock = 250;

    AgeingRows(const platform::Db &db, const core::YearContext &year,
               const InventorySelection &selection, const AgeingSide &side, QDate workingDate,
               Progress progress)
        : db_(db), year_(year), side_(side), filter_(openInvoices(side, selection)),
          from_(QStringLiteral("%1 h INNER JOIN %2 p ON p.PRTYCODE = h.PRTYCODE")
                    .arg(year.table(side.header), side.partyTable)),
          workingDate_(workingDate), progress_(std::move(progress)) {}

    Block read(const QVariant &from) override {
        const qint64 after =
            from.isValid() ? from.toLongLong() : std::numeric_limits<qint64>::min();
        std::vector<qint64> ids;
        db_.forEach(QStringLiteral("SELECT h.TRANID FROM %1 WHERE %2 AND h.TRANID > ? ORDER BY "
                                   "h.TRANID LIMIT ?")
                        .arg(from_, filter_.sql),
                    filter_.values + QVariantList{after, DocumentsPerBlock + 1},
                    [&](const platform::Row &r) {
                        ids.push_back(r.integer(QStringLiteral("TRANID")));
                        return true;
                    });
        Block block;
        if (!ids.empty()) {
            const qint64 last = ids[std::min(ids.size(), size_t(DocumentsPerBlock)) - 1];
            list(after, last, block.rows);
            if (ids.size() > size_t(DocumentsPerBlock))
                block.next = last;
        }
        if (!from.isValid() && ids.empty())
            block.rows.emplace_back(); // an empty list keeps one empty row
        return block;
    }

private:
    void list(qint64 after, qint64 last, std::vector<engine::ReportRow> &rows) {
        db_.forEach(
            QStringLiteral("SELECT p.PRTYNAME, h.BNO, h.BDATE, h.VRREF, h.NETAMT, h.%1 AS OPENAMT, "
                           "h.PRTYCODE, h.VRTYPE, h.TRANID, a.ALLOCATED FROM %2 LEFT JOIN (SELECT "
                           "TRANID, %3 AS ALLOCATED FROM QEL0024 WHERE TRANID > ? AND TRANID <= ? "
                           "AND VRTYPE = ? AND YEARID = ? GROUP BY TRANID) a ON a.TRANID = "
                           "h.TRANID WHERE %4 AND h.TRANID > ? AND h.TRANID <= ? ORDER BY "
                           "h.TRANID")
                .arg(side_.openColumn, from_, core::unitsSum(QStringLiteral("AGEAMT")),
                     filter_.sql),
            QVariantList{after, last, side_.vrType, year_.yearId} + filter_.values +
                QVariantList{after, last},
            [&](const platform::Row &r) {
                stepOn(progress_);
                engine::ReportRow &row = rows.emplace_back();
                row.set(0, r.text(QStringLiteral("PRTYNAME")));
                row.set(1, r.text(QStringLiteral("BNO")));
                const QDate date = r.date(QStringLiteral("BDATE"));
                row.set(2, platform::dates::toDisplay(date));
                row.set(3, r.text(QStringLiteral("VRREF")));
                const Money net = r.money(QStringLiteral("NETAMT"));
                if (!r.isNull(QStringLiteral("NETAMT")))
                    row.set(4, amountText(net, 0));
                row.set(6, amountText(r.money(QStringLiteral("OPENAMT")), 0));
                row.set(8, r.text(QStringLiteral("PRTYCODE")));
                row.set(9, r.text(QStringLiteral("VRTYPE")));
                const Money allocated =
                    Money::fromUnitsVariant(r.value(QStringLiteral("ALLOCATED")));
                if (allocated > Money())
                    row.set(5, amountText(allocated, 0));
                if (date.isValid() && workingDate_.isValid())
                    row.set(7, QString::number(date.daysTo(workingDate_)));
                return true;
            });
    }

    platform::Db db_;
    core::YearContext year_;
    AgeingSide side_;
    DocumentFilter filter_;
    QString from_;
    QDate workingDate_;
    Progress progress_;
};

// The sum of the open invoices of `f` whose party is on file, in units: summed by the side's
// groups first where it has them, so each group, not each invoice, looks its party up.
QString openSum(const core::YearContext &year, const AgeingSide &side, const DocumentFilter &f) {
    const QString amount = core::unitsSum(QStringLiteral("h.") + side.openColumn);
    if (side.totalGroups.isEmpty())
        return QStringLiteral("SELECT %1 AS OPENSUM FROM %2 h INNER JOIN %3 p ON p.PRTYCODE = "
                              "h.PRTYCODE WHERE %4")
            .arg(amount, year.table(side.header), side.partyTable, f.sql);
    return QStringLiteral(
               "SELECT SUM(g.OPENUNITS) AS OPENSUM FROM (SELECT h.PRTYCODE, %1 AS OPENUNITS FROM "
               "%2 h WHERE %3 GROUP BY %4) g INNER JOIN %5 p ON p.PRTYCODE = "
               "g.PRTYCODE")
        .arg(amount, year.table(side.header), f.sql, side.totalGroups, side.partyTable);
}

// The list with its total from one aggregate over the open invoices, read apart; the window's
// size stays as it is (never "found"), and nothing found leaves the total label alone.
PagedStatement ageingScreen(const platform::Db &db, const core::YearContext &year,
                            const InventorySelection &selection, const AgeingSide &side,
                            const QDate &workingDate, const Progress &progress) {
    const DocumentFilter f = openInvoices(side, selection);
    const QString open =
        QStringLiteral("FROM %1 h INNER JOIN %2 p ON p.PRTYCODE = h.PRTYCODE WHERE %3")
            .arg(year.table(side.header), side.partyTable, f.sql);
    const bool any =
        db.row(QStringLiteral("SELECT h.TRANID ") + open + QStringLiteral(" LIMIT 1"), f.values)
            .has_value();
    PagedStatement p;
    // The party code and VRTYPE columns come only with rows.
    p.layout =
        statementLayout(any ? 10 : 8,
                        {side.partyTitle, QStringLiteral("Inv.No"), QStringLiteral("Inv.Date"),
                         QStringLiteral("Ref"), QStringLiteral("Net Amount"), side.allocatedTitle,
                         QStringLiteral("Balance"), QStringLiteral("Ex. [Days]")},
                        {4, 5, 6});
    if (any)
        p.totals = [db, f, open = openSum(year, side, f)]() -> std::optional<QString> {
            const std::optional<platform::Row> sum = db.row(open, f.values);
            return amountText(
                sum ? core::unitsToMoney(sum->value(QStringLiteral("OPENSUM"))) : Money(), 0);
        };
    p.rows = std::make_shared<AgeingRows>(db, year, selection, side, workingDate, progress);
    return p;
}

// Receivables name their customers from CQEL0002 when the customer companion is on.
AgeingSide receivableSide(bool extCustomer) {
    return {QStringLiteral("QEL0008SA_"), QStringLiteral("SRECURING"),
            extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002"), 10,
            QStringLiteral("Customer"), QStringLiteral("Received"),
            // The open invoices' own index, ordered by party, carries the open amount.
            QStringLiteral("h.PRTYCODE"), core::openCreditTest(QStringLiteral("h."))};
}

AgeingSide payableSide() {
    return {QStringLiteral("QEL0008PU_"), QStringLiteral("PRECURING"),
            QStringLiteral("QEL0002"),    12,
            QStringLiteral("Supplier"),   QStringLiteral("Paid")};
}

} // namespace

PagedStatement AgeingReceivableScreen(const platform::Db &db, const core::YearContext &year,
                                      const InventorySelection &selection,
                                      const AgeingOptions &options, const Progress &progress) {
    return ageingScreen(db, year, selection, receivableSide(options.extCustomer),
                        options.workingDate, progress);
}

PagedStatement AgeingPayableScreen(const platform::Db &db, const core::YearContext &year,
                                   const InventorySelection &selection,
                                   const AgeingOptions &options, const Progress &progress) {
    return ageingScreen(db, year, selection, payableSide(), options.workingDate, progress);
}

Statement AgeingReceivable(const platform::Db &db, const core::YearContext &year,
                           const InventorySelection &selection, const AgeingOptions &options,
                           const Progress &progress) {
    return wholeStatement(AgeingReceivableScreen(db, year, selection, options, progress));
}

Statement AgeingPayable(const platform::Db &db, const core::YearContext &year,
                        const InventorySelection &selection, const AgeingOptions &options,
                        const Progress &progress) {
    return wholeStatement(AgeingPayableScreen(db, year, selection, options, progress));
}

std::vector<StatementKind> ageingKinds() {
    const auto options = [] {
        const core::RunTimeState &s = core::rt();
        return AgeingOptions{s.vdProgramDate, s.vbExtCustomer};
    };
    const StatementBuilder receivable =
        [options](const platform::Db &db, const core::YearContext &year,
                  const InventorySelection &sel, const Progress &progress) {
            return AgeingReceivable(db, year, sel, options(), progress);
        };
    const StatementBuilder payable =
        [options](const platform::Db &db, const core::YearContext &year,
                  const InventorySelection &sel, const Progress &progress) {
            return AgeingPayable(db, year, sel, options(), progress);
        };
    // The total over every open invoice follows the window's first screen.
    const auto screen = [options](auto builder) -> PagedStatementBuilder {
        return [options, builder](const platform::Db &db, const core::YearContext &year,
                                  const InventorySelection &sel, const Progress &progress) {
            return builder(db, year, sel, options(), progress);
        };
    };
    // The party code and VRTYPE columns stay hidden; the rows open nothing.
    return {{.heading = QStringLiteral("Receivable Ageing Reports"),
             .build = receivable,
             .pages = withTotal(screen(AgeingReceivableScreen)),
             .screen = screen(AgeingReceivableScreen),
             .widths = {18, 11, 13, 12, 11, 11, 12.5, 8, 0, 0},
             .ageingTotals = true},
            {.heading = QStringLiteral("Payable Ageing Reports"),
             .build = payable,
             .pages = withTotal(screen(AgeingPayableScreen)),
             .screen = screen(AgeingPayableScreen),
             .widths = {16, 11, 15, 12, 11, 11, 12.5, 8, 0, 0},
             .ageingTotals = true}};
}

} // namespace tarvik::reports::trading
