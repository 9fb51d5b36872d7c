#include "core/posting/StockQuantities.h"
#include "platform/Dates.h"
#include "reports/trading/StockReportCells.h"
#include "reports/trading/StockReports.h"

#include <algorithm>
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

// Voucher lines of the year give each document its date and number, once per voucher.
QString documentSql(const core::YearContext &year, const DocumentFamily &f) {
    const QString number =
        f.header ? QStringLiteral("(SELECT MAX(H.BNO) FROM %1 H WHERE H.TRANID = L.TRANID)")
                       .arg(year.table(QString::fromLatin1(f.header)))
                 : QStringLiteral("NULL");
    return QStringLiteral("SELECT L.PMCODE, L.PMUNIT, L.QTY, L.TRANID, V.VRDATE, V.VRNO, %1 AS BNO "
                          "FROM (SELECT TRANID, VRDATE, VRNO FROM %2 WHERE TRANID > 0 AND VRDATE "
                          "<= ? GROUP BY TRANID, VRDATE, VRNO) V INNER JOIN %3 L ON L.TRANID = "
                          "V.TRANID WHERE L.VRTYPE = ? ORDER BY V.VRDATE, L.TRANID")
        .arg(number, year.table(QStringLiteral("QEL0013_")),
             year.table(QString::fromLatin1(f.lines)));
}

} // namespace

engine::ReportGrid stockRegister(const platform::Db &db, const core::YearContext &year,
                                 const InventorySelection &selection, const ProgressStep &step) {
    engine::ReportGrid g = stockGrid(QStringLiteral("<Description|<Doc.Type|<Doc.No|<Unit|>Oty.In|"
                                                    ">Qty.Out|>Balance|<Base Unit"));
    const core::UnitFactors units = core::UnitFactors::load(db);
    const std::map<qint64, Quantity> openings = core::openingStocks(db);
    const VoucherTypeTexts types = VoucherTypeTexts::load(db);
    std::map<qint64, ProductMoves> moves;
    qint64 seq = 0;

    // One pass over each line table for the whole period; rows are bucketed by product.
    for (int i = 0; i < int(std::size(families)); ++i) {
        const DocumentFamily &f = families[i];
        db.forEach(documentSql(year, f), {selection.to, f.type}, [&](const Row &r) {
            const qint64 product = r.integer(QStringLiteral("PMCODE"));
            RegisterLine l;
            l.date = r.date(QStringLiteral("VRDATE"));
            l.unit = r.text(QStringLiteral("PMUNIT"));
            l.qty = r.quantity(QStringLiteral("QTY"));
            const Quantity base = units.toBase(product, l.unit, l.qty);
            l.change = f.inwards ? base : -base;
            ProductMoves &m = moves[product];
            if (l.date < selection.from) {
                m.beforePeriod += l.change;
                return true;
            }
            l.tranId = r.integer(QStringLiteral("TRANID"));
            l.order = i;
            l.seq = ++seq;
            l.type = f.type;
            l.kindText = QString::fromLatin1(f.kind);
            const qint64 vrno = r.integer(QStringLiteral("VRNO"));
            l.number = vrno == 0 && f.header ? r.text(QStringLiteral("BNO")).trimmed()
                                             : QString::number(vrno);
            l.inwards = f.inwards;
            m.documents.push_back(std::move(l));
            return true;
        });
    }
    db.forEach(QStringLiteral("SELECT PMCODE, BDATE, TRANID, VRTYPE, BNO, PMUNIT, QTY, QTY_CONVERT "
                              "FROM %1 WHERE BDATE <= ? ORDER BY BDATE, TRANID, VRTYPE")
                   .arg(year.table(QStringLiteral("QEL0009TR_INOUT_"))),
               {selection.to}, [&](const Row &r) {
                   RegisterLine l;
                   l.type = int(r.integer(QStringLiteral("VRTYPE")));
                   l.inwards = l.type > 30 && l.type < 40;
                   l.movesBalance = l.inwards || (l.type > 40 && l.type < 50);
                   const Quantity base = r.quantity(QStringLiteral("QTY_CONVERT"));
                   l.change = !l.movesBalance ? Quantity() : l.inwards ? base : -base;
                   l.date = r.date(QStringLiteral("BDATE"));
                   ProductMoves &m = moves[r.integer(QStringLiteral("PMCODE"))];
                   if (l.date < selection.from) {
                       m.beforePeriod += l.change;
                       return true;
                   }
                   l.tranId = r.integer(QStringLiteral("TRANID"));
                   l.kindText = types.VoucherTypeText(l.type, QStringLiteral("2"));
                   l.number = r.text(QStringLiteral("BNO"));
                   l.unit = r.text(QStringLiteral("PMUNIT"));
                   l.qty = r.quantity(QStringLiteral("QTY"));
                   m.transfers.push_back(std::move(l));
                   return true;
               });

    int row = 1;
    qint64 group = 0;
    bool anyGroup = false;
    const auto put = [&](const RegisterLine &l, Quantity &balance) {
        g.setText(row, 1, l.kindText);
        g.setText(row, 2, l.number);
        g.setText(row, 3, l.unit);
        g.setText(row, l.inwards ? 4 : 5, qtyCell(l.qty));
        if (l.movesBalance) {
            balance += l.change;
            g.setText(row, 6, qtyCell(balance));
        }
        g.setText(row, 8, QString::number(l.tranId));
        g.setText(row, 10, QString::number(l.type));
        ++row;
    };
    db.forEach(QStringLiteral("SELECT G.PGRCODE, G.PGRROUP, P.PMCODE, P.PMNAME, P.PMUNIT FROM "
                              "QEL0004 P INNER JOIN QEL0016 G ON P.PGRCODE = G.PGRCODE "
                              "ORDER BY G.PGRCODE, P.PMCODE"),
               {}, [&](const Row &r) {
                   if (step)
                       step();
                   const qint64 product = r.integer(QStringLiteral("PMCODE"));
                   const qint64 pgr = r.integer(QStringLiteral("PGRCODE"));
                   if (selection.groupWise && (!anyGroup || pgr != group)) {
                       groupLine(g, row++, 0, r.text(QStringLiteral("PGRROUP")));
                       group = pgr;
                       anyGroup = true;
                   }
                   ProductMoves *m = nullptr;
                   if (const auto it = moves.find(product); it != moves.end())
                       m = &it->second;
                   const auto opening = openings.find(product);
                   Quantity balance = opening == openings.end() ? Quantity() : opening->second;
                   if (m)
                       balance += m->beforePeriod;
                   g.setText(row, 0, r.text(QStringLiteral("PMNAME")) + QStringLiteral("   "));
                   g.setText(row, 1, QStringLiteral("Opening "));
                   if (balance > Quantity())
                       g.setText(row, 6, qtyCell(balance));
                   g.setText(row, 7, r.text(QStringLiteral("PMUNIT")));
                   g.setText(row, 9, QString::number(product));
                   ++row;
                   if (!m)
                       return true;
                   std::sort(m->documents.begin(), m->documents.end(),
                             [](const RegisterLine &a, const RegisterLine &b) {
                                 return std::tie(a.date, a.tranId, a.order, a.seq) <
                                        std::tie(b.date, b.tranId, b.order, b.seq);
                             });
                   for (const RegisterLine &l : m->documents)
                       put(l, balance);
                   for (const RegisterLine &l : m->transfers)
                       put(l, balance);
                   return true;
               });
    g.setRows(row);
    return g;
}

} // namespace tarvik::reports::trading
