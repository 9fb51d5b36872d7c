#include "core/posting/StockQuantities.h"
#include "platform/Dates.h"
#include "platform/RowWriter.h"
#include "reports/engine/ReportReadCache.h"
#include "reports/trading/StockReportCells.h"
#include "reports/trading/StockReports.h"

#include <algorithm>
#include <map>
#include <vector>

namespace tarvik::reports::trading {

using platform::Quantity;
using platform::Row;

namespace {

struct DocumentFamily {
    int type;
    const char *kind;
    const char *lines;
    const char *header; // the bill number of a voucher numbered 0; nullptr: none read
    bool inwards;
};

// The order in which the kinds are tested; a document line of a date and voucher keeps it.
constexpr DocumentFamily families[] = {
    {10, "Sales", "QEL0009SA_", nullptr, false},
    {12, "Purchase", "QEL0009PU_", "QEL0008PU_", true},
    {11, "Sales Return", "QEL0009SR_", nullptr, true},
    {13, "Purchase Return", "QEL0009PR_", "QEL0008PR_", false},
};

struct RegisterLine {
    QDate date;
    qint64 tranId = 0;
    int order = 0; // family index for documents, 4 + type for transfers
    qint64 seq = 0;
    int type = 0;
    QString kindText; // documents: the family's kind; transfers: the type's VRREFSTR
    QString number;
    QString unit;
    Quantity qty;    // as entered, in the line's unit
    Quantity change; // signed, in base units; 0 for a unit the product lacks
    bool movesBalance = true;
    bool inwards = false;
};

struct ProductMoves {
    Quantity beforePeriod;
    std::vector<RegisterLine> documents;
    std::vector<RegisterLine> transfers;
};

// The vouchers of one block's lines of a family (the block's products, `products`, placeholders):
// each document's date and number, once per voucher, dated up to the period's end; the header's
// bill number only for a voucher numbered 0. The documents come from the product index and their
// dates and numbers from the voucher lines' document index, neither visiting its table.
QString voucherSql(const core::YearContext &year, const DocumentFamily &f,
                   const QString &products) {
    const QString number =
        f.header ? QStringLiteral("CASE WHEN V.VRNO = 0 THEN (SELECT MAX(H.BNO) FROM %1 H WHERE "
                                  "H.TRANID = V.TRANID) END")
                       .arg(year.table(QString::fromLatin1(f.header)))
                 : QStringLiteral("NULL");
    return QStringLiteral("SELECT DISTINCT V.TRANID, V.VRDATE, V.VRNO, %1 AS BNO FROM %2 V WHERE "
                          "V.TRANID > 0 AND V.VRDATE <= ? AND V.TRANID IN (SELECT TRANID FROM %3 "
                          "WHERE VRTYPE = ? AND PMCODE IN (%4))")
        .arg(number, year.table(QStringLiteral("QEL0013_")),
             year.table(QString::fromLatin1(f.lines)), products);
}

// One block's lines of a family from the product index alone, each read once, in its order (a
// product's lines by document and line, as the register numbers them); their vouchers come from
// voucherSql, so a line is not sought again by its document.
QString blockLinesSql(const core::YearContext &year, const DocumentFamily &f,
                      const QString &products) {
    return QStringLiteral("SELECT PMCODE, PMUNIT, QTY, TRANID FROM %1 WHERE VRTYPE = ? AND PMCODE "
                          "IN (%2) ORDER BY PMCODE, TRANID, SLNO")
        .arg(year.table(QString::fromLatin1(f.lines)), products);
}

// Every line of the year up to the period's end of every grouped product, documents and
// transfers in one statement, in the register's order: by group and product, each product's lines
// before the period first (summed into its opening, in any order), then its document lines by
// date, voucher, kind and line, then its transfer lines by date, transfer and type. ORD is the
// document family's index, or 4 for a transfer.
QString wholeSql(const core::YearContext &year) {
    QStringList parts;
    for (int i = 0; i < int(std::size(families)); ++i) {
        const DocumentFamily &f = families[i];
        const QString lines = year.table(QString::fromLatin1(f.lines));
        const QString number =
            f.header ? QStringLiteral("CASE WHEN V.VRNO = 0 THEN (SELECT MAX(H.BNO) FROM %1 H "
                                      "WHERE H.TRANID = L.TRANID) END")
                           .arg(year.table(QString::fromLatin1(f.header)))
                     : QStringLiteral("NULL");
        parts << QStringLiteral(
                     "SELECT L.PMCODE, L.PMUNIT, L.QTY, CAST(NULL AS NUMERIC) AS QTY_CONVERT, "
                     "L.TRANID, "
                     "V.VRDATE, V.VRNO, %1 AS BNO, %2 AS ORD, L.SLNO, %3 AS VRTYPE "
                     "FROM (SELECT DISTINCT TRANID, VRDATE, VRNO FROM %4 WHERE TRANID "
                     "> 0 AND VRDATE <= ?) V INNER JOIN %5 L ON L.TRANID = V.TRANID "
                     "WHERE L.VRTYPE = %3")
                     .arg(number)
                     .arg(i)
                     .arg(f.type)
                     .arg(year.table(QStringLiteral("QEL0013_")), lines);
    }
    parts << QStringLiteral("SELECT PMCODE, PMUNIT, QTY, QTY_CONVERT, TRANID, BDATE, NULL, BNO, 4, "
                            "NULL, VRTYPE FROM %1 WHERE BDATE <= ?")
                 .arg(year.table(QStringLiteral("QEL0009TR_INOUT_")));
    return QStringLiteral("SELECT X.* FROM (%1) X INNER JOIN QEL0004 P ON P.PMCODE = X.PMCODE "
                          "INNER JOIN QEL0016 G ON G.PGRCODE = P.PGRCODE ORDER BY G.PGRCODE, "
                          "X.PMCODE, CASE WHEN X.VRDATE < ? THEN 0 WHEN X.ORD < 4 THEN 1 ELSE 2 "
                          "END, X.VRDATE, X.TRANID, X.ORD, X.SLNO, X.VRNO, X.VRTYPE")
        .arg(parts.join(QStringLiteral(" UNION ALL ")));
}

struct RegisterProduct {
    qint64 group = 0, code = 0;
    QString groupName, name, unit;
};

// The register's rows, a block of products at a time in group and product order: each block
// reads its products' document and transfer lines of the year up to the period's end through
// the product indexes, so the first screen costs the same whatever the length of the year.
class StockRegisterRows : public engine::ReportRowSource {
public:
    static constexpr int ProductsPerBlock = 50;

    StockRegisterRows(const platform::Db &db, const core::YearContext &year,
                      const InventorySelection &selection, ProgressStep step)
        : db_(db), year_(year), selection_(selection), units_(core::UnitFactors::load(db)),
          openings_(core::openingStocks(db)), types_(VoucherTypeTexts::load(db)),
          step_(std::move(step)) {
        db.forEach(QStringLiteral("SELECT G.PGRCODE, G.PGRROUP, P.PMCODE, P.PMNAME, P.PMUNIT FROM "
                                  "QEL0004 P INNER JOIN QEL0016 G ON P.PGRCODE = G.PGRCODE "
                                  "ORDER BY G.PGRCODE, P.PMCODE"),
                   {}, [&](const Row &r) {
                       products_.push_back(
                           {r.integer(QStringLiteral("PGRCODE")),
                            r.integer(QStringLiteral("PMCODE")), r.text(QStringLiteral("PGRROUP")),
                            r.text(QStringLiteral("PMNAME")), r.text(QStringLiteral("PMUNIT"))});
                       return true;
                   });
    }

    Block read(const QVariant &from) override {
        const size_t first = from.isValid() ? size_t(from.toLongLong()) : 0;
        const size_t end = std::min(products_.size(), first + ProductsPerBlock);
        Block block;
        if (first < end)
            list(first, end, block.rows);
        if (end < products_.size())
            block.next = qint64(end);
        return block;
    }

    // The whole register by one statement over the year's lines in the register's order: the
    // blocks seek each product's lines through the product indexes, this reads them all once.
    bool readWhole(const engine::RowReader &onRow, const engine::ReadProgress &progress) override {
        std::vector<engine::ReportRow> rows;
        qint64 read = 0;
        const auto flush = [&] {
            for (const engine::ReportRow &r : rows)
                if (!onRow(r))
                    return false;
            read += qint64(rows.size());
            rows.clear();
            return !progress || progress(read);
        };
        size_t next = 0;    // the first product not yet written
        ProductMoves moves; // the lines of product `next` read so far
        bool stopped = false;
        // Writes the products before `to` (the current one with its lines, the others bare).
        const auto writeUpTo = [&](size_t to) {
            for (; next < to; ++next) {
                writeProduct(next, &moves, rows); // a product without lines: empty moves
                moves = ProductMoves();
                if (rows.size() >= FlushRows && !flush()) {
                    stopped = true;
                    return false;
                }
            }
            return true;
        };
        qint64 seq = 0;
        const engine::ReportReadCache cache(db_); // the year's lines are sorted
        db_.forEach(wholeSql(year_), wholeValues(), [&](const Row &r) {
            const qint64 product = r.integer(QStringLiteral("PMCODE"));
            // The products come in the list's order; those without lines are written bare.
            size_t at = next;
            while (at < products_.size() && products_[at].code != product)
                ++at;
            if (at == products_.size())
                return true; // not reached for a grouped product
            if (!writeUpTo(at))
                return false;
            const int ord = int(r.integer(QStringLiteral("ORD")));
            if (ord < int(std::size(families)))
                addDocumentLine(r, ord, ++seq, moves);
            else
                addTransferLine(r, moves);
            return true;
        });
        if (stopped || !writeUpTo(products_.size()))
            return false;
        return flush();
    }

private:
    static constexpr size_t FlushRows = 1000;

    QVariantList wholeValues() const {
        QVariantList values;
        for (size_t i = 0; i <= std::size(families); ++i)
            values << selection_.to;
        values << selection_.from;
        return values;
    }

    void list(size_t first, size_t end, std::vector<engine::ReportRow> &rows) {
        QVariantList codes;
        for (size_t i = first; i < end; ++i)
            codes << products_[i].code;
        std::map<qint64, ProductMoves> moves = movesOf(platform::placeholders(codes.size()), codes);
        for (size_t i = first; i < end; ++i) {
            const auto it = moves.find(products_[i].code);
            writeProduct(i, it == moves.end() ? nullptr : &it->second, rows);
        }
    }

    // Product `i`'s rows: its group line where its group starts, its opening and, with `m`, its
    // lines of the period with the running balance.
    void writeProduct(size_t i, ProductMoves *m, std::vector<engine::ReportRow> &rows) {
        const auto put = [&](const RegisterLine &l, Quantity &balance) {
            engine::ReportRow &row = rows.emplace_back();
            row.set(1, l.kindText);
            row.set(2, l.number);
            row.set(3, l.unit);
            row.set(l.inwards ? 4 : 5, qtyCell(l.qty));
            if (l.movesBalance) {
                balance += l.change;
                row.set(6, qtyCell(balance));
            }
            row.set(8, QString::number(l.tranId));
            row.set(10, QString::number(l.type));
        };
        const RegisterProduct &p = products_[i];
        if (step_)
            step_();
        if (selection_.groupWise && (i == 0 || products_[i - 1].group != p.group)) {
            engine::ReportRow &row = rows.emplace_back();
            row.set(0, p.groupName);
            row.mark(0);
        }
        const auto opening = openings_.find(p.code);
        Quantity balance = opening == openings_.end() ? Quantity() : opening->second;
        if (m)
            balance += m->beforePeriod;
        engine::ReportRow &row = rows.emplace_back();
        row.set(0, p.name + QStringLiteral("   "));
        row.set(1, QStringLiteral("Opening "));
        if (balance > Quantity())
            row.set(6, qtyCell(balance));
        row.set(7, p.unit);
        row.set(9, QString::number(p.code));
        if (!m)
            return;
        std::sort(m->documents.begin(), m->documents.end(),
                  [](const RegisterLine &a, const RegisterLine &b) {
                      return std::tie(a.date, a.tranId, a.order, a.seq) <
                             std::tie(b.date, b.tranId, b.order, b.seq);
                  });
        for (const RegisterLine &l : m->documents)
            put(l, balance);
        for (const RegisterLine &l : m->transfers)
            put(l, balance);
    }

    // A document line of family `i` (PMCODE, VRDATE, PMUNIT, QTY, TRANID, VRNO, BNO): before the
    // period into the opening, else listed.
    void addDocumentLine(const Row &r, int i, qint64 seq, ProductMoves &m) const {
        addDocumentLine({r.integer(QStringLiteral("PMCODE")), r.text(QStringLiteral("PMUNIT")),
                         r.quantity(QStringLiteral("QTY")), r.integer(QStringLiteral("TRANID"))},
                        {r.date(QStringLiteral("VRDATE")), r.integer(QStringLiteral("VRNO")),
                         r.text(QStringLiteral("BNO"))},
                        i, seq, m);
    }

    struct DocumentLine {
        qint64 product = 0;
        QString unit;
        Quantity qty;
        qint64 tranId = 0;
    };
    struct Voucher {
        QDate date;
        qint64 number = 0;
        QString billNumber; // the header's, shown for a voucher numbered 0
    };

    void addDocumentLine(const DocumentLine &d, const Voucher &v, int i, qint64 seq,
                         ProductMoves &m) const {
        const DocumentFamily &f = families[i];
        RegisterLine l;
        l.date = v.date;
        l.unit = d.unit;
        l.qty = d.qty;
        const Quantity base = units_.toBase(d.product, l.unit, l.qty);
        l.change = f.inwards ? base : -base;
        if (l.date < selection_.from) {
            m.beforePeriod += l.change;
            return;
        }
        l.tranId = d.tranId;
        l.order = i;
        l.seq = seq;
        l.type = f.type;
        l.kindText = QString::fromLatin1(f.kind);
        l.number = v.number == 0 && f.header ? v.billNumber.trimmed() : QString::number(v.number);
        l.inwards = f.inwards;
        m.documents.push_back(std::move(l));
    }

    // A transfer line (VRTYPE, QTY_CONVERT, BDATE or VRDATE, TRANID, BNO, PMUNIT, QTY).
    void addTransferLine(const Row &r, ProductMoves &m) const {
        RegisterLine l;
        l.type = int(r.integer(QStringLiteral("VRTYPE")));
        l.inwards = l.type > 30 && l.type < 40;
        l.movesBalance = l.inwards || (l.type > 40 && l.type < 50);
        const Quantity base = r.quantity(QStringLiteral("QTY_CONVERT"));
        l.change = !l.movesBalance ? Quantity() : l.inwards ? base : -base;
        l.date = r.date(r.has(QStringLiteral("BDATE")) ? QStringLiteral("BDATE")
                                                       : QStringLiteral("VRDATE"));
        if (l.date < selection_.from) {
            m.beforePeriod += l.change;
            return;
        }
        l.tranId = r.integer(QStringLiteral("TRANID"));
        l.kindText = types_.VoucherTypeText(l.type, QStringLiteral("2"));
        l.number = r.text(QStringLiteral("BNO"));
        l.unit = r.text(QStringLiteral("PMUNIT"));
        l.qty = r.quantity(QStringLiteral("QTY"));
        m.transfers.push_back(std::move(l));
    }

    // The block's products' lines of the year up to the period's end: those before the period
    // summed into the opening, those within it listed.
    std::map<qint64, ProductMoves> movesOf(const QString &inList, const QVariantList &codes) {
        std::map<qint64, ProductMoves> moves;
        qint64 seq = 0;
        for (int i = 0; i < int(std::size(families)); ++i) {
            const DocumentFamily &f = families[i];
            std::multimap<qint64, Voucher> vouchers;
            db_.forEach(voucherSql(year_, f, inList), QVariantList{selection_.to, f.type} + codes,
                        [&](const Row &r) {
                            vouchers.emplace(r.integer(QStringLiteral("TRANID")),
                                             Voucher{r.date(QStringLiteral("VRDATE")),
                                                     r.integer(QStringLiteral("VRNO")),
                                                     r.text(QStringLiteral("BNO"))});
                            return true;
                        });
            if (vouchers.empty())
                continue;
            db_.forEach(blockLinesSql(year_, f, inList), QVariantList{f.type} + codes,
                        [&](const Row &r) {
                            const DocumentLine d{r.integer(QStringLiteral("PMCODE")),
                                                 r.text(QStringLiteral("PMUNIT")),
                                                 r.quantity(QStringLiteral("QTY")),
                                                 r.integer(QStringLiteral("TRANID"))};
                            const auto [from, to] = vouchers.equal_range(d.tranId);
                            for (auto v = from; v != to; ++v)
                                addDocumentLine(d, v->second, i, ++seq, moves[d.product]);
                            return true;
                        });
        }
        db_.forEach(
            QStringLiteral("SELECT PMCODE, BDATE, TRANID, VRTYPE, BNO, PMUNIT, QTY, QTY_CONVERT "
                           "FROM %1 WHERE BDATE <= ? AND PMCODE IN (%2) ORDER BY BDATE, TRANID, "
                           "VRTYPE")
                .arg(year_.table(QStringLiteral("QEL0009TR_INOUT_")), inList),
            QVariantList{selection_.to} + codes, [&](const Row &r) {
                addTransferLine(r, moves[r.integer(QStringLiteral("PMCODE"))]);
                return true;
            });
        return moves;
    }

    platform::Db db_;
    core::YearContext year_;
    InventorySelection selection_;
    core::UnitFactors units_;
    std::map<qint64, Quantity> openings_;
    VoucherTypeTexts types_;
    ProgressStep step_;
    std::vector<RegisterProduct> products_;
};

} // namespace

engine::ReportLayout stockRegisterLayout() {
    engine::ReportLayout l;
    l.cols = 11;
    l.headings = {QStringLiteral("Description"), QStringLiteral("Doc.Type"),
                  QStringLiteral("Doc.No"),      QStringLiteral("Unit"),
                  QStringLiteral("Oty.In"),      QStringLiteral("Qty.Out"),
                  QStringLiteral("Balance"),     QStringLiteral("Base Unit")};
    l.alignments.assign(11, Qt::AlignLeft | Qt::AlignVCenter);
    for (int col : {4, 5, 6})
        l.alignments[size_t(col)] = Qt::AlignRight | Qt::AlignVCenter;
    l.widthPercents = stockReportWidths(StockReport::StockRegister);
    l.markBack = stockColour::GroupLine; // the group lines
    l.markFore = engine::colour::Black;
    return l;
}

std::shared_ptr<engine::ReportRowSource> stockRegisterRows(const platform::Db &db,
                                                           const core::YearContext &year,
                                                           const InventorySelection &selection,
                                                           const ProgressStep &step) {
    return std::make_shared<StockRegisterRows>(db, year, selection, step);
}

engine::ReportGrid stockRegister(const platform::Db &db, const core::YearContext &year,
                                 const InventorySelection &selection, const ProgressStep &step) {
    StockRegisterRows rows(db, year, selection, step);
    return engine::gridOf(stockRegisterLayout(), rows);
}

} // namespace tarvik::reports::trading
