#include "reports/final/VatBreakdown.h"
#include "reports/final/VatReturn.h"

#include "core/posting/PostingSql.h"
#include "core/posting/VatRegister.h"
#include "platform/Dates.h"

#include <map>
#include <set>

namespace tarvik::reports::final {

using platform::Money;

namespace {

enum class ColumnSet { Sales, Purchases, PettyCash };
enum class Opens { Nothing, Sale, SalesReturn, Purchase };
using Box = core::VatReturnBox;

struct KeyRow {
    const char *key;
    const char *heading;
    ColumnSet columns;
    bool vat;
    Box box;
    Opens opens;
};

constexpr KeyRow keyRows[] = {
    {"S", " VAT Breakdown - VAT on Sales", ColumnSet::Sales, false, Box::Sales, Opens::Sale},
    {"STAX", " VAT Breakdown - VAT on Sales", ColumnSet::Sales, true, Box::Sales, Opens::Sale},
    {"MS", " VAT Breakdown - VAT on Manual Sales", ColumnSet::Sales, false, Box::ManualSales,
     Opens::Nothing},
    {"MSTAX", " VAT Breakdown - VAT on Manual Sales", ColumnSet::Sales, true, Box::ManualSales,
     Opens::Nothing},
    {"P", " VAT Breakdown - VAT on Purchase", ColumnSet::Purchases, false, Box::Purchases,
     Opens::Purchase},
    {"PTAX", " VAT Breakdown - VAT on Purchase", ColumnSet::Purchases, true, Box::Purchases,
     Opens::Purchase},
    {"MP", " VAT Breakdown - VAT on Manual Purchase", ColumnSet::Purchases, false,
     Box::ManualPurchases, Opens::Nothing},
    {"MPTAX", " VAT Breakdown - VAT on Manul Purchase", ColumnSet::Purchases, true,
     Box::ManualPurchases, Opens::Nothing},
    {"SR", " VAT Breakdown - VAT on Sales Returns", ColumnSet::Sales, false, Box::SalesReturns,
     Opens::SalesReturn},
    {"SRTAX", " VAT Breakdown - VAT on Sales Returns", ColumnSet::Sales, true, Box::SalesReturns,
     Opens::SalesReturn},
    {"MSR", " VAT Breakdown - VAT on Manual Sales Returns", ColumnSet::Sales, false,
     Box::ManualSalesReturns, Opens::Nothing},
    {"MSRTAX", " VAT Breakdown - VAT on Manual Sales Returns", ColumnSet::Sales, true,
     Box::ManualSalesReturns, Opens::Nothing},
    {"PR", " VAT Breakdown - VAT on Purchase Returns", ColumnSet::Purchases, false,
     Box::PurchaseReturns, Opens::Purchase},
    {"PRTAX", " VAT Breakdown - VAT on Purchase Returns", ColumnSet::Purchases, true,
     Box::PurchaseReturns, Opens::Purchase},
    {"MPR", " VAT Breakdown - VAT on Manual Purchase Returns", ColumnSet::Purchases, false,
     Box::ManualPurchaseReturns, Opens::Nothing},
    {"MPRTAX", " VAT Breakdown - VAT on Manual Purchase Returns", ColumnSet::Purchases, true,
     Box::ManualPurchaseReturns, Opens::Nothing},
    {"PETTY", " VAT Breakdown - VAT on Petty Cash", ColumnSet::PettyCash, false, Box::PettyCash,
     Opens::Nothing},
    {"PETTYTAX", " VAT Breakdown - VAT on Petty Cash", ColumnSet::PettyCash, true, Box::PettyCash,
     Opens::Nothing},
};

const KeyRow *findKey(const QString &key) {
    for (const KeyRow &k : keyRows)
        if (key == QLatin1String(k.key))
            return &k;
    return nullptr;
}

constexpr int GridCols = 10;
constexpr int TypeCol = GridCols - 2;
constexpr int IdCol = GridCols - 1;

// Heading texts padded to their widths in characters, which size the columns.
void setColumnSet(engine::ReportGrid &g, const KeyRow &k) {
    const bool sales = k.columns == ColumnSet::Sales;
    const bool petty = k.columns == ColumnSet::PettyCash;
    struct Col {
        QString text;
        int width;
    };
    const Col cols[5] = {
        {sales ? QStringLiteral("Bill.No") : QStringLiteral("Inv.No"), 11},
        {sales ? QStringLiteral("Bill Date") : QStringLiteral("Inv Date"), 17},
        {QStringLiteral("Mode"), 14},
        {sales   ? QStringLiteral("Customer")
         : petty ? QStringLiteral("Account")
                 : QStringLiteral("Supplier"),
         petty ? 70 : 73},
        {k.vat ? QStringLiteral("VAT Amount") : QStringLiteral("Amount"), !k.vat  ? 23
                                                                          : sales ? 20
                                                                                  : 18},
    };
    QStringList parts;
    QList<double> percents;
    int total = 0;
    for (const Col &c : cols)
        total += c.width;
    for (int i = 0; i < 5; ++i) {
        parts << (i == 4 ? u'>' : u'<') + cols[i].text.leftJustified(cols[i].width);
        percents << 95.0 * cols[i].width / total;
    }
    g.setFormatString(parts.join(u'|'));
    g.setCols(GridCols);
    for (int c = 5; c < GridCols; ++c)
        percents << 0;
    g.setWidthPercents(percents);
    g.styleHeadingRow();
}

// Code -> name of the listed codes, one statement.
std::map<qint64, QString> namesOf(const platform::Db &db, const QString &sql,
                                  const std::set<qint64> &codes) {
    std::map<qint64, QString> names;
    if (codes.empty())
        return names;
    const core::BoundList list = core::boundList(codes);
    for (const platform::Row &r : db.rows(sql.arg(list.marks), list.values))
        names[r.integer(QStringLiteral("CODE"))] = r.text(QStringLiteral("NAME"));
    return names;
}

constexpr int ServiceInvoiceType = 16;

// The service form, closed first when open, loaded with the invoice's number.
books::DrillDownPlan serviceInvoiceOpener(const QString &number) {
    books::DrillDownPlan plan;
    plan.form = QStringLiteral("FService");
    plan.unloadFirst = true;
    books::DrillDownStep load;
    load.kind = books::DrillDownStep::Kind::Call;
    load.name = QStringLiteral("fnSelectServiceDetails");
    load.arguments = {number, ServiceInvoiceType};
    plan.steps = {load};
    plan.show = books::DrillDownPlan::Show::Always;
    return plan;
}

} // namespace

const QStringList &vatBreakdownKeys() {
    static const QStringList keys = [] {
        QStringList out;
        for (const KeyRow &k : keyRows)
            out << QString::fromLatin1(k.key);
        return out;
    }();
    return keys;
}

VatBreakdown buildVatBreakdown(const platform::Db &db, const core::YearContext &year,
                               const QString &key, const QDate &from, const QDate &to) {
    VatBreakdown b;
    const KeyRow *k = findKey(key);
    if (!k)
        return b;
    b.heading = QString::fromLatin1(k->heading);
    std::vector<core::VatRegisterDocument> docs;
    std::set<qint64> parties, accounts, vouchers;
    for (core::VatRegisterDocument &d : core::vatRegisterDocuments(db, year, from, to)) {
        if (d.kind.box != k->box)
            continue;
        (d.partycode != 0 ? parties : accounts).insert(d.partycode != 0 ? d.partycode : d.naccode2);
        if (k->opens == Opens::Purchase)
            vouchers.insert(d.vrno.toLongLong());
        docs.push_back(std::move(d));
    }
    const auto partyNames = namesOf(
        db,
        QStringLiteral("SELECT PRTYCODE AS CODE, PRTYNAME AS NAME FROM QEL0002 WHERE PRTYCODE "
                       "IN (%1)"),
        parties);
    const auto accountNames = namesOf(
        db,
        QStringLiteral("SELECT NACCODE AS CODE, NANAME AS NAME FROM QEL0011 WHERE NACCODE IN "
                       "(%1)"),
        accounts);
    // A purchase opens on its TRANID: an invoice's header keeps the voucher number the register
    // names it by (BSLNO), a return's header its number (BNO).
    std::map<std::pair<int, qint64>, qint64> tranIds;
    if (!vouchers.empty()) {
        QStringList texts;
        for (qint64 v : vouchers)
            texts << QString::number(v);
        const auto read = [&](const char *header, const char *key, const core::BoundList &list) {
            for (const platform::Row &row :
                 db.rows(QStringLiteral("SELECT VRTYPE, %1 AS VNO, TRANID FROM %2 WHERE %1 IN (%3)")
                             .arg(QLatin1String(key), year.table(QString::fromLatin1(header)),
                                  list.marks),
                         list.values))
                tranIds[{int(row.integer(QStringLiteral("VRTYPE"))),
                         row.text(QStringLiteral("VNO")).trimmed().toLongLong()}] =
                    row.integer(QStringLiteral("TRANID"));
        };
        read("QEL0008PU_", "BSLNO", core::boundList(vouchers));
        read("QEL0008PR_", "BNO", core::boundList(texts));
    }
    // The rows found and fifty spare ones, the heading row among them.
    b.grid = engine::ReportGrid(GridCols, docs.empty() ? 50 : int(docs.size()) + 50);
    setColumnSet(b.grid, *k);
    int r = 0;
    for (const core::VatRegisterDocument &d : docs) {
        ++r;
        const Money value = k->vat ? d.tax : d.amount;
        b.grid.setText(r, 0, d.vrno);
        b.grid.setText(r, 1, platform::dates::toDisplay(d.tdate));
        b.grid.setText(r, 2, d.partycode != 0 ? QStringLiteral("Credit") : QStringLiteral("Cash"));
        const auto &names = d.partycode != 0 ? partyNames : accountNames;
        const auto name = names.find(d.partycode != 0 ? d.partycode : d.naccode2);
        b.grid.setText(r, 3, name == names.end() ? QString() : name->second);
        b.grid.setText(r, 4, value.toString(2));
        // A running total, rounded after every row as it is shown.
        b.total = (value + Money::parse(b.total)).toString(2) + u' ';
        qint64 id = d.vrno.toLongLong();
        if (k->opens == Opens::Purchase) {
            const auto t = tranIds.find({d.vrtype, id});
            id = t == tranIds.end() ? 0 : t->second;
        }
        b.grid.setText(r, IdCol, id > 0 ? QString::number(id) : QString());
        b.grid.setText(r, TypeCol, QString::number(d.vrtype));
    }
    return b;
}

books::DrillDownPlan vatDrillDownPlan(const QString &key, const QStringList &cells) {
    const KeyRow *k = findKey(key);
    if (!k || cells.size() < GridCols)
        return {};
    const qint64 id = books::cellValue(cells.at(IdCol));
    if (id <= 0)
        return {};
    switch (k->opens) {
    case Opens::Sale:
        if (books::cellValue(cells.at(TypeCol)) == ServiceInvoiceType)
            return serviceInvoiceOpener(cells.at(0).trimmed());
        return books::salesDocumentOpener(10, books::cellValue(cells.at(0)));
    case Opens::SalesReturn:
        return books::salesDocumentOpener(11, books::cellValue(cells.at(0)));
    case Opens::Purchase:
        return books::purchaseDocumentOpener(int(books::cellValue(cells.at(TypeCol))), id);
    case Opens::Nothing:
        break;
    }
    return {};
}

} // namespace tarvik::reports::final
