#include "reports/trading/SalesCategoryReport.h"

#include "core/posting/SalePayment.h"
#include "core/session/TextFormat.h"
#include "platform/Dialect.h"
#include "platform/Money.h"
#include "platform/Quantity.h"
#include "platform/RowWriter.h"
#include "reports/trading/StockReportCells.h"

#include <algorithm>
#include <limits>

namespace tarvik::reports::trading {

using platform::Row;

namespace {

constexpr int gridCols = 14;

QString amountCell(platform::Money amount) {
    return amount.toString(2) + QStringLiteral("   ");
}

// The invoices' condition on the header `H`, with its values. The blocks walk the invoices in
// TRANID order, so on SQLite the date test is kept off the date index (it would take that index
// for a year and sort every invoice).
QString invoiceCondition(const platform::Db &db, const SalesCategoryCriteria &c) {
    QString where = platform::dialect::unindexed(db, QStringLiteral("H.BDATE")) +
                    QStringLiteral(" BETWEEN ? AND ?");
    if (c.customer > 0)
        where += QStringLiteral(" AND H.PRTYCODE = ?");
    if (c.billTranId > 0)
        where += QStringLiteral(" AND H.TRANID = ?");
    return where;
}

QVariantList invoiceValues(const SalesCategoryCriteria &c) {
    QVariantList values{c.from, c.to};
    if (c.customer > 0)
        values << c.customer;
    if (c.billTranId > 0)
        values << c.billTranId;
    return values;
}

// One block's statement over the invoices it names (`count` TRANIDs, already chosen by the
// criteria): each left-joined to its headings (numbered per invoice in the order of their texts, so
// two headings with the same text stay two blocks) and each heading to the lines of its range. An
// invoice without headings comes once with nulls; a heading without lines once with a null line.
// The headings are numbered for the named invoices alone, never for the others of their TRANID
// range (one customer's invoices may span the year). The lines and products are joined one by one
// (not as a nested join) so that each invoice reads its lines by index.
QString blockStatement(const platform::Db &db, const core::YearContext &year, qsizetype count) {
    // Heading texts in code-point order on both back ends, whatever the server's locale.
    const QString byText = db.backend() == platform::Backend::Postgres
                               ? QStringLiteral("UPPER(K.SACATAGORY) COLLATE \"C\", K.SACATAGORY "
                                                "COLLATE \"C\"")
                               : QStringLiteral("UPPER(K.SACATAGORY), K.SACATAGORY");
    const QString ids = platform::placeholders(count);
    return QStringLiteral(
               "SELECT H.TRANID, H.BNO, H.BDATE, H.PRTYNAME, H.MODE, H.INVTYPE, C.HEADING, "
               "C.SACATAGORY, L.SLNO, L.PMUNIT, L.QTY, L.RATE, L.AMT, P.PMCODE, P.PMNAME, "
               "P.PMUSERCODE FROM %1 H "
               "LEFT JOIN (SELECT K.TRANID, K.SACATAGORY, K.ROWFROM, K.ROWTO, ROW_NUMBER() OVER "
               "(PARTITION BY K.TRANID ORDER BY %4, K.ROWFROM, K.ROWTO) AS HEADING FROM %2 K "
               "WHERE K.TRANID IN (%5)) C ON C.TRANID = H.TRANID "
               "LEFT JOIN %3 L ON L.TRANID = C.TRANID AND L.SLNO BETWEEN C.ROWFROM AND C.ROWTO "
               "LEFT JOIN QEL0004 P ON P.PMCODE = L.PMCODE "
               "WHERE H.TRANID IN (%5) "
               "ORDER BY H.TRANID, C.HEADING, L.SLNO")
        .arg(year.table(QStringLiteral("QEL0008SA_")), year.table(QStringLiteral("QELCATSA_")),
             year.table(QStringLiteral("QEL0009SA_")), byText, ids);
}

// Writes a block's rows as the joined rows arrive: an invoice row, each heading with its lines and
// total, one empty row closing the invoice.
class CategoryListing {
public:
    explicit CategoryListing(std::vector<engine::ReportRow> &rows) : rows_(rows) {}

    void invoice(const Row &r) {
        closeInvoice();
        engine::ReportRow &row = rows_.emplace_back();
        row.set(0, r.text(QStringLiteral("BNO")));
        row.set(1, r.date(QStringLiteral("BDATE")).toString(QStringLiteral("dd/MM/yy")));
        row.set(2, r.text(QStringLiteral("PRTYNAME")));
        // A travel invoice in the list keeps its own payment mode's position.
        row.set(
            3, core::salePaymentText(core::salePayment(r.value(QStringLiteral("MODE")),
                                                       r.integer(QStringLiteral("INVTYPE")) == 1)));
        open_ = true;
    }

    void heading(const QString &text) {
        closeHeading();
        rows_.emplace_back().set(4, text);
    }

    void line(const Row &r) {
        engine::ReportRow &row = rows_.emplace_back();
        row.set(4,
                QStringLiteral("    %1 [ %2 ]")
                    .arg(r.text(QStringLiteral("PMNAME")), r.text(QStringLiteral("PMUSERCODE"))));
        row.set(5, r.text(QStringLiteral("PMUNIT")));
        const platform::Quantity qty = r.quantity(QStringLiteral("QTY"));
        const platform::Money amount = r.money(QStringLiteral("AMT"));
        row.set(6, qtyCell(qty));
        row.set(7, r.money(QStringLiteral("RATE")).toString(2) + QLatin1Char(' '));
        row.set(8, amountCell(amount));
        qty_ += qty;
        amount_ += amount;
        ++lines_;
    }

    // One empty row after an invoice; the next invoice row goes below it.
    void closeInvoice() {
        if (!open_)
            return;
        closeHeading();
        rows_.emplace_back();
        open_ = false;
    }

private:
    // The heading's total row, in the total colour from the description to the amount.
    void closeHeading() {
        if (lines_ > 0) {
            engine::ReportRow &row = rows_.emplace_back();
            row.set(4, core::CenterText(QStringLiteral("Category Total -------> "), 31));
            row.set(5, QStringLiteral(" "));
            row.set(6, qty_.toString(2));
            row.set(7, QStringLiteral(" "));
            row.set(8, amountCell(amount_));
            for (int col = 4; col <= 8; ++col)
                row.mark(col);
        }
        qty_ = {};
        amount_ = {};
        lines_ = 0;
    }

    std::vector<engine::ReportRow> &rows_;
    bool open_ = false;
    platform::Quantity qty_;
    platform::Money amount_;
    int lines_ = 0;
};

// The report's rows, DocumentsPerBlock invoices a block by TRANID. A block's key is the last
// TRANID before it and the number of rows above it (the grid is padded to its 50 rows at the end).
class CategoryRows : public engine::ReportRowSource {
public:
    static constexpr int DocumentsPerBlock = 250;
    static constexpr int LeastDataRows = 49;

    CategoryRows(const platform::Db &db, const core::YearContext &year,
                 const SalesCategoryCriteria &criteria, std::function<void()> step)
        : db_(db), year_(year), criteria_(criteria),
          invoices_(year.table(QStringLiteral("QEL0008SA_"))),
          condition_(invoiceCondition(db, criteria)), step_(std::move(step)) {}

    Block read(const QVariant &from) override {
        const QVariantList key = from.toList();
        const qint64 after =
            key.isEmpty() ? std::numeric_limits<qint64>::min() : key[0].toLongLong();
        const qint64 rowsBefore = key.isEmpty() ? 0 : key[1].toLongLong();
        std::vector<qint64> ids;
        db_.forEach(QStringLiteral("SELECT H.TRANID FROM %1 H WHERE %2 AND H.TRANID > ? ORDER BY "
                                   "H.TRANID LIMIT ?")
                        .arg(invoices_, condition_),
                    invoiceValues(criteria_) << after << DocumentsPerBlock + 1, [&](const Row &r) {
                        ids.push_back(r.integer(QStringLiteral("TRANID")));
                        return true;
                    });
        Block block;
        const bool more = ids.size() > size_t(DocumentsPerBlock);
        if (!ids.empty()) {
            ids.resize(std::min(ids.size(), size_t(DocumentsPerBlock)));
            const qint64 last = ids.back();
            list(ids, block.rows);
            if (more)
                block.next = QVariantList{last, rowsBefore + qint64(block.rows.size())};
        }
        if (!more) {
            // A spare row below the last invoice's empty row, and at least 50 rows in all.
            block.rows.emplace_back();
            while (rowsBefore + qint64(block.rows.size()) < LeastDataRows)
                block.rows.emplace_back();
        }
        return block;
    }

private:
    void list(const std::vector<qint64> &ids, std::vector<engine::ReportRow> &rows) {
        CategoryListing listing(rows);
        qint64 tranId = 0, heading = 0;
        bool first = true;
        QVariantList named;
        for (qint64 id : ids)
            named << id;
        db_.forEach(blockStatement(db_, year_, named.size()), named + named,
                    [&](const Row &r) {
                        const qint64 t = r.integer(QStringLiteral("TRANID"));
                        if (first || t != tranId) {
                            step();
                            listing.invoice(r);
                            tranId = t;
                            heading = 0;
                            first = false;
                        }
                        const qint64 h = r.integer(QStringLiteral("HEADING"));
                        if (h == 0)
                            return true;
                        if (h != heading) {
                            listing.heading(r.text(QStringLiteral("SACATAGORY")));
                            heading = h;
                        }
                        // A line whose product is not on file is not listed, as a line outside
                        // every range.
                        if (!r.isNull(QStringLiteral("PMCODE"))) {
                            step();
                            listing.line(r);
                        }
                        return true;
                    });
        listing.closeInvoice();
    }
    void step() const {
        if (step_)
            step_();
    }

    platform::Db db_;
    core::YearContext year_;
    SalesCategoryCriteria criteria_;
    QString invoices_, condition_;
    std::function<void()> step_;
};

} // namespace

engine::ReportLayout salesCategoryLayout() {
    engine::ReportLayout l;
    l.cols = gridCols;
    l.headings = {
        QStringLiteral("Inv.No"), QStringLiteral("Inv.Date"),    QStringLiteral("Customer"),
        QStringLiteral("P.Mode"), QStringLiteral("Description"), QStringLiteral("Unit"),
        QStringLiteral("Qty"),    QStringLiteral("Rate"),        QStringLiteral("Amount")};
    l.alignments.assign(size_t(gridCols), Qt::AlignLeft | Qt::AlignVCenter);
    for (int col : {6, 7, 8})
        l.alignments[size_t(col)] = Qt::AlignRight | Qt::AlignVCenter;
    l.widthPercents = salesCategoryWidths();
    // The category totals' light red behind black text.
    l.markBack = stockColour::ProductTotal;
    l.markFore = engine::colour::Black;
    return l;
}

std::shared_ptr<engine::ReportRowSource> salesCategoryRows(const platform::Db &db,
                                                           const core::YearContext &year,
                                                           const SalesCategoryCriteria &criteria,
                                                           const std::function<void()> &step) {
    return std::make_shared<CategoryRows>(db, year, criteria, step);
}

engine::ReportGrid SalesCatagoryReport(const platform::Db &db, const core::YearContext &year,
                                       const SalesCategoryCriteria &criteria,
                                       const std::function<void()> &step) {
    CategoryRows rows(db, year, criteria, step);
    return engine::gridOf(salesCategoryLayout(), rows);
}

QList<double> salesCategoryWidths() {
    return {4.5, 7.5, 17, 5.7, 25.6, 5.5, 9, 10, 12, 0, 0, 0, 0, 0};
}

QString salesCategoryInvoiceAt(const engine::ReportTable &grid, int row) {
    if (row < 1)
        return {};
    const QString number = grid.text(row, 0);
    return core::leadingNumber(number) > 0 ? number : QString();
}

} // namespace tarvik::reports::trading
