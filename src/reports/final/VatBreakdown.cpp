#include "reports/final/VatBreakdown.h"
#include "reports/final/VatReturn.h"

#include "core/posting/PostingSql.h"
#include "platform/Dates.h"

namespace tarvik::reports::final {

using platform::Money;

namespace {

enum class ColumnSet { Sales, Purchases, PettyCash };
enum class Opens { Nothing, Sale, SalesReturn, Purchase };

struct KeyRow {
    const char *key;
    const char *heading;
    ColumnSet columns;
    bool vat;
    const char *header;
    const char *lines;
    const char *amount; // the line's net amount column
    bool skipBspBills;
    Opens opens;
    int bankType = 0;      // nominal bank vouchers of this type add their VAT register rows
    bool services = false; // the service invoices add their lines
};

constexpr KeyRow keyRows[] = {
    {"S", " VAT Breakdown - VAT on Sales", ColumnSet::Sales, false, "QEL0008SA_", "QEL0009SA_",
     "AMT", false, Opens::Sale, 0, true},
    {"STAX", " VAT Breakdown - VAT on Sales", ColumnSet::Sales, true, "QEL0008SA_", "QEL0009SA_",
     "AMT", false, Opens::Sale, 0, true},
    {"MS", " VAT Breakdown - VAT on Manual Sales", ColumnSet::Sales, false, "QMANSAH_", "QMANSAD_",
     "RATE", false, Opens::Nothing, BankReceiptType},
    {"MSTAX", " VAT Breakdown - VAT on Manual Sales", ColumnSet::Sales, true, "QMANSAH_",
     "QMANSAD_", "RATE", false, Opens::Nothing, BankReceiptType},
    {"P", " VAT Breakdown - VAT on Purchase", ColumnSet::Purchases, false, "QEL0008PU_",
     "QEL0009PU_", "AMT", false, Opens::Purchase},
    {"PTAX", " VAT Breakdown - VAT on Purchase", ColumnSet::Purchases, true, "QEL0008PU_",
     "QEL0009PU_", "AMT", false, Opens::Purchase},
    {"MP", " VAT Breakdown - VAT on Manual Purchase", ColumnSet::Purchases, false, "QMANPUH_",
     "QMANPUD_", "AMT", true, Opens::Nothing, BankPaymentType},
    {"MPTAX", " VAT Breakdown - VAT on Manul Purchase", ColumnSet::Purchases, true, "QMANPUH_",
     "QMANPUD_", "AMT", true, Opens::Nothing, BankPaymentType},
    {"SR", " VAT Breakdown - VAT on Sales Returns", ColumnSet::Sales, false, "QEL0008SR_",
     "QEL0009SR_", "AMT", false, Opens::SalesReturn},
    {"SRTAX", " VAT Breakdown - VAT on Sales Returns", ColumnSet::Sales, true, "QEL0008SR_",
     "QEL0009SR_", "AMT", false, Opens::SalesReturn},
    {"MSR", " VAT Breakdown - VAT on Manual Sales Returns", ColumnSet::Sales, false, "QMANSRH_",
     "QMANSRD_", "RATE", false, Opens::Nothing},
    {"MSRTAX", " VAT Breakdown - VAT on Manual Sales Returns", ColumnSet::Sales, true, "QMANSRH_",
     "QMANSRD_", "RATE", false, Opens::Nothing},
    {"PR", " VAT Breakdown - VAT on Purchase Returns", ColumnSet::Purchases, false, "QEL0008PR_",
     "QEL0009PR_", "AMT", false, Opens::Purchase},
    {"PRTAX", " VAT Breakdown - VAT on Purchase Returns", ColumnSet::Purchases, true, "QEL0008PR_",
     "QEL0009PR_", "AMT", false, Opens::Purchase},
    {"MPR", " VAT Breakdown - VAT on Manual Purchase Returns", ColumnSet::Purchases, false,
     "QMANPRH_", "QMANPRD_", "AMT", false, Opens::Nothing},
    {"MPRTAX", " VAT Breakdown - VAT on Manual Purchase Returns", ColumnSet::Purchases, true,
     "QMANPRH_", "QMANPRD_", "AMT", false, Opens::Nothing},
    {"PETTY", " VAT Breakdown - VAT on Petty Cash", ColumnSet::PettyCash, false, "QPCAS200_",
     "QPCAS201_", "Net", false, Opens::Nothing},
    {"PETTYTAX", " VAT Breakdown - VAT on Petty Cash", ColumnSet::PettyCash, true, "QPCAS200_",
     "QPCAS201_", "Net", false, Opens::Nothing},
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

QString statement(const core::YearContext &year, const KeyRow &k) {
    const QString H = year.table(QString::fromLatin1(k.header));
    const QString L = year.table(QString::fromLatin1(k.lines));
    const QString amount = QStringLiteral("L.") + QString::fromLatin1(k.amount);
    if (k.columns == ColumnSet::PettyCash) {
        const QString value = k.vat ? core::unitsSum(amount + QStringLiteral(" * L.TaxRate / 100"))
                                    : core::unitsSum(amount);
        return QStringLiteral(
                   "SELECT H.DocNo AS BNO, H.PDate AS BDATE, '' AS MODE, A.NANAME AS PRTYNAME, "
                   "H.Closing AS NETAMT, H.DocNo AS TRANID, 60 AS VRTYPE, %1 AS VALUE "
                   "FROM %2 H INNER JOIN %3 L ON L.DocNo = H.DocNo "
                   "INNER JOIN QPCAS100 B ON H.PID = B.PID "
                   "LEFT JOIN QEL0011 A ON B.NACCODE = A.NACCODE "
                   "WHERE H.PDate >= ? AND H.PDate <= ? "
                   "GROUP BY H.DocNo, H.PDate, A.NANAME, H.Closing ORDER BY H.PDate, H.DocNo")
            .arg(value, H, L);
    }
    const QString value = k.vat ? core::unitsSum(amount + QStringLiteral(" * L.TAXPER / 100"))
                                : core::unitsSum(amount);
    const QString documents =
        QStringLiteral("SELECT H.BNO, H.BDATE, H.MODE, H.PRTYNAME, H.NETAMT, H.TRANID, "
                       "H.VRTYPE, %1 AS VALUE FROM %2 L INNER JOIN %3 H ON L.TRANID = H.TRANID "
                       "WHERE %4H.BDATE >= ? AND H.BDATE <= ? "
                       "GROUP BY H.BNO, H.BDATE, H.MODE, H.PRTYNAME, H.NETAMT, H.TRANID, "
                       "H.VRTYPE")
            .arg(value, L, H, k.skipBspBills ? QStringLiteral("H.VRTYPE <> 59 AND ") : QString());
    if (k.services) {
        // A service invoice is known by its number and type; MODE is a number there.
        const QString services =
            QStringLiteral(
                "SELECT H.VRNO AS BNO, H.VRDATE AS BDATE, CAST(H.MODE AS VARCHAR(2)) AS MODE, "
                "H.PRTYNAME, H.NETAMT, H.TRANID, H.VRTYPE, %1 AS VALUE FROM %2 L INNER JOIN %3 H "
                "ON L.VRNO = H.VRNO AND L.VRTYPE = H.VRTYPE "
                "WHERE H.VRDATE >= ? AND H.VRDATE <= ? "
                "GROUP BY H.VRNO, H.VRDATE, H.MODE, H.PRTYNAME, H.NETAMT, H.TRANID, H.VRTYPE")
                .arg(value, year.table(QStringLiteral("QEL0009SINV_")),
                     year.table(QStringLiteral("QEL0008SINV_")));
        return QStringLiteral("SELECT * FROM (%1 UNION ALL %2) T ORDER BY BDATE, VRTYPE, TRANID")
            .arg(documents, services);
    }
    if (k.bankType == 0)
        return documents + QStringLiteral(" ORDER BY H.BDATE, H.TRANID");
    // A bank voucher shows its number, the line's account and what the bank moved.
    const QString bank =
        QStringLiteral("SELECT R.VRNO AS BNO, R.TDATE AS BDATE, '' AS MODE, A.NANAME AS PRTYNAME, "
                       "R.AMOUNT + R.TAX AS NETAMT, CAST(R.VRNO AS BIGINT) AS TRANID, R.VRTYPE, "
                       "%1 AS VALUE FROM %2 R LEFT JOIN QEL0011 A ON A.NACCODE = R.NACCODE2 "
                       "WHERE R.VRTYPE = %3 AND R.TDATE >= ? AND R.TDATE <= ? "
                       "GROUP BY R.VRNO, R.TDATE, A.NANAME, R.AMOUNT, R.TAX, R.VRTYPE")
            .arg(core::unitsSum(k.vat ? QStringLiteral("R.TAX") : QStringLiteral("R.AMOUNT")),
                 year.table(QStringLiteral("TAXTAB_")), QString::number(k.bankType));
    return QStringLiteral("SELECT * FROM (%1 UNION ALL %2) T ORDER BY BDATE, TRANID")
        .arg(documents, bank);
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

bool isCredit(const QString &mode) {
    bool ok = false;
    return mode.trimmed().toDouble(&ok) == 1.0 && ok;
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
    QVariantList period{platform::dates::toVariant(from), platform::dates::toVariant(to)};
    if (k->bankType != 0 || k->services)
        period += period;
    const std::vector<platform::Row> rows = db.rows(statement(year, *k), period);
    // The rows found and fifty spare ones, the heading row among them.
    b.grid = engine::ReportGrid(GridCols, rows.empty() ? 50 : int(rows.size()) + 50);
    setColumnSet(b.grid, *k);
    int r = 0;
    for (const platform::Row &row : rows) {
        ++r;
        const Money value = core::unitsToMoney(row.value(QStringLiteral("VALUE")));
        b.grid.setText(r, 0, row.text(QStringLiteral("BNO")));
        b.grid.setText(r, 1, platform::dates::toDisplay(row.date(QStringLiteral("BDATE"))));
        b.grid.setText(r, 2,
                       isCredit(row.text(QStringLiteral("MODE"))) ? QStringLiteral("Credit")
                                                                  : QStringLiteral("Cash"));
        b.grid.setText(r, 3, row.text(QStringLiteral("PRTYNAME")));
        b.grid.setText(r, 4, value.toString(2));
        // A running total, rounded after every row as it is shown.
        b.total = (value + Money::parse(b.total)).toString(2) + u' ';
        b.grid.setText(r, IdCol, QString::number(row.integer(QStringLiteral("TRANID"))));
        b.grid.setText(r, TypeCol, QString::number(row.integer(QStringLiteral("VRTYPE"))));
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
