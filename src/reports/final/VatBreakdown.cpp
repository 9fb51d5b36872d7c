/*
 * Lists the documents behind one amount of the VAT return and plans which form a listed row opens.
 * A key selects an entry of a fixed table, which settles heading, columns, register box, whether
 * net amount or tax is shown, and what a row opens. pagedVatBreakdown returns a source that reads
 * the documents in blocks, with a total that is worked out when called; buildVatBreakdown uses the
 * same source and total to make one complete grid. While the rows are built, two trailing columns
 * receive the document type and an id, and vatDrillDownPlan reads them back from the cells of the
 * chosen row.
 */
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

// What a key stands for. The texts are pointers to string literals, so an entry can be copied
// freely and the copy stays valid.
struct KeyRow {
    const char *key;
    const char *heading;
    ColumnSet columns;
    bool vat;
    Box box;
    Opens opens;
};

// Keys come in pairs that share box, columns and drill-down: the plain key shows the documents'
// amounts, the one ending in TAX their tax. The order here is also the order of vatBreakdownKeys.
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

// The match is exact, case included. An unknown key gives nullptr, which the callers turn into an
// empty result; a pointer that is found refers to the constant table and stays valid for the whole
// run.
const KeyRow *findKey(const QString &key) {
    for (const KeyRow &k : keyRows)
        if (key == QLatin1String(k.key))
            return &k;
    return nullptr;
}

// The type and id sit in the last two columns, behind the five that are shown. vatDrillDownPlan
// relies on the same positions.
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
    // The character widths are shared out over 95 percent. For sales amounts they add up to 11 +
    // 17 + 14 + 73 + 23 = 138, so the first column gets 95 * 11 / 138, about 7.6 percent, and the
    // last about 15.8.
    int total = 0;
    for (const Col &c : cols)
        total += c.width;
    for (int i = 0; i < 5; ++i) {
        // The leading sign sets the alignment: right for the amount, left for the other columns.
        parts << (i == 4 ? u'>' : u'<') + cols[i].text.leftJustified(cols[i].width);
        percents << 95.0 * cols[i].width / total;
    }
    g.setFormatString(parts.join(u'|'));
    // The format string describes five columns, so the count is set after it to make room for the
    // type and id. The added columns get a width of 0.
    g.setCols(GridCols);
    for (int c = 5; c < GridCols; ++c)
        percents << 0;
    g.setWidthPercents(percents);
    g.styleHeadingRow();
}

// The columns as the rules of the paged grid: the texts and alignments the format string gives.
engine::ReportLayout layoutOf(const KeyRow &k) {
    // A throwaway grid takes the column settings, so the paged layout and the grid made from it
    // follow one definition.
    engine::ReportGrid g(GridCols, 1);
    setColumnSet(g, k);
    return engine::layoutOf(g);
}

// Code -> name of the listed codes, one statement.
std::map<qint64, QString> namesOf(const platform::Db &db, const QString &sql,
                                  const std::set<qint64> &codes) {
    std::map<qint64, QString> names;
    // Leaves before the query when there is nothing to look up, since an empty IN list is not
    // valid SQL. The statement passed in must have one %1 for the marks and return CODE and NAME.
    // Codes that are not found are simply absent from the map.
    if (codes.empty())
        return names;
    const core::BoundList list = core::boundList(codes);
    for (const platform::Row &r : db.rows(sql.arg(list.marks), list.values))
        names[r.integer(QStringLiteral("CODE"))] = r.text(QStringLiteral("NAME"));
    return names;
}

// The running total under the grid, rounded after every row as it is shown.
void addToTotal(QString &total, Money value) {
    // The sum goes back through its own two-decimal text each time, so small fractions do not
    // build up: three rows of 0.004 leave the total at 0.00, where adding first would give 0.012
    // and show 0.01.
    total = (value + Money::parse(total)).toString(2) + u' ';
}

Money valueOf(const KeyRow &k, const core::VatRegisterDocument &d) {
    return k.vat ? d.tax : d.amount;
}

// The box's documents, a block of them at a time by the register's block reader; each block
// names its parties, accounts and purchases by one statement each. The last block ends with the
// spare rows, the heading row's among the fifty.
class BreakdownRows : public engine::ReportRowSource {
public:
    // The first block is about a screen of the grid, so a box of few documents spread over a long
    // period shows without seeking a whole block of them; the grid reads the next as it scrolls.
    static constexpr int FirstBlockDocuments = 50;
    // Also limits the name and purchase lookups, as a block cannot bring more than this many
    // different codes into one IN list.
    static constexpr int DocumentsPerBlock = 250;
    static constexpr int SpareRows = 49;

    BreakdownRows(const platform::Db &db, const core::YearContext &year, const KeyRow &key,
                  const QDate &from, const QDate &to)
        : db_(db), year_(year), key_(key), from_(from), to_(to) {}

    // Reads one block. An invalid `from` means the start of the box; otherwise it is the list of
    // date, type and number that an earlier call returned as `next`, and reading goes on after
    // that document.
    Block read(const QVariant &from) override {
        std::optional<core::VatDocumentKey> after;
        if (from.isValid()) {
            const QVariantList key = from.toList();
            after = core::VatDocumentKey{key.value(0), key.value(1).toInt(), key.value(2)};
        }
        const core::VatDocumentBlock documents =
            core::vatRegisterDocumentBlock(db_, year_, from_, to_, key_.box, after,
                                           after ? DocumentsPerBlock : FirstBlockDocuments);
        Block block;
        block.rows = rowsOf(documents.documents);
        // The spare rows belong after the last document, so they are added when no further block
        // follows; added to each block they would leave gaps in the middle of the list. A box
        // without documents still yields the 49 empty rows.
        if (documents.next)
            block.next =
                QVariantList{documents.next->tdate, documents.next->vrtype, documents.next->vrno};
        else
            block.rows.resize(block.rows.size() + SpareRows);
        return block;
    }

private:
    std::vector<engine::ReportRow> rowsOf(const std::vector<core::VatRegisterDocument> &docs) const;

    // Held by value, because the source is handed out in a shared pointer and lives on after
    // pagedVatBreakdown has returned and its reference parameters may be gone.
    platform::Db db_;
    core::YearContext year_;
    KeyRow key_;
    QDate from_, to_;
};

std::vector<engine::ReportRow>
BreakdownRows::rowsOf(const std::vector<core::VatRegisterDocument> &docs) const {
    // Sets, so a party or account that occurs on many documents is looked up once.
    std::set<qint64> parties, accounts, vouchers;
    // A document with a party code is named by its party; one with party code 0 is named by the
    // account in naccode2. The same test decides below between "Credit" and "Cash" and picks the
    // map for the name.
    for (const core::VatRegisterDocument &d : docs) {
        (d.partycode != 0 ? parties : accounts).insert(d.partycode != 0 ? d.partycode : d.naccode2);
        if (key_.opens == Opens::Purchase)
            vouchers.insert(d.vrno.toLongLong());
    }
    const auto partyNames = namesOf(
        db_,
        QStringLiteral("SELECT PRTYCODE AS CODE, PRTYNAME AS NAME FROM QEL0002 WHERE PRTYCODE "
                       "IN (%1)"),
        parties);
    const auto accountNames = namesOf(
        db_,
        QStringLiteral("SELECT NACCODE AS CODE, NANAME AS NAME FROM QEL0011 WHERE NACCODE IN "
                       "(%1)"),
        accounts);
    // A purchase opens on its TRANID: an invoice's header keeps the voucher number the register
    // names it by (BSLNO), a return's header its number (BNO).
    std::map<std::pair<int, qint64>, qint64> tranIds;
    // The map's key holds the document type as well as the number, so an invoice 12 and a return
    // 12 of different types do not overwrite each other.
    if (!vouchers.empty()) {
        QStringList texts;
        for (qint64 v : vouchers)
            texts << QString::number(v);
        // Column and table names are put into the text, while the numbers are bound. BSLNO is
        // compared with integers and BNO with texts, so each call brings its own list; the number
        // found is read as text, trimmed and converted, which gives both tables the same form of
        // key.
        const auto read = [&](const char *header, const char *key, const core::BoundList &list) {
            for (const platform::Row &row : db_.rows(
                     QStringLiteral("SELECT VRTYPE, %1 AS VNO, TRANID FROM %2 WHERE %1 IN (%3)")
                         .arg(QLatin1String(key), year_.table(QString::fromLatin1(header)),
                              list.marks),
                     list.values))
                tranIds[{int(row.integer(QStringLiteral("VRTYPE"))),
                         row.text(QStringLiteral("VNO")).trimmed().toLongLong()}] =
                    row.integer(QStringLiteral("TRANID"));
        };
        read("QEL0008PU_", "BSLNO", core::boundList(vouchers));
        read("QEL0008PR_", "BNO", core::boundList(texts));
    }
    std::vector<engine::ReportRow> rows(docs.size());
    for (size_t i = 0; i < docs.size(); ++i) {
        const core::VatRegisterDocument &d = docs[i];
        engine::ReportRow &row = rows[i];
        row.set(0, d.vrno);
        row.set(1, platform::dates::toDisplay(d.tdate));
        row.set(2, d.partycode != 0 ? QStringLiteral("Credit") : QStringLiteral("Cash"));
        const auto &names = d.partycode != 0 ? partyNames : accountNames;
        const auto name = names.find(d.partycode != 0 ? d.partycode : d.naccode2);
        // A code without a name leaves the cell empty, and the document is listed all the same.
        row.set(3, name == names.end() ? QString() : name->second);
        row.set(4, valueOf(key_, d).toString(2));
        // The id starts as the voucher number and is replaced by the TRANID for purchases. If no
        // header is found it becomes 0, the id cell stays empty, and vatDrillDownPlan opens
        // nothing for that row. A number that is not numeric converts to 0 and ends the same way.
        qint64 id = d.vrno.toLongLong();
        if (key_.opens == Opens::Purchase) {
            const auto t = tranIds.find({d.vrtype, id});
            id = t == tranIds.end() ? 0 : t->second;
        }
        row.set(TypeCol, QString::number(d.vrtype));
        row.set(IdCol, id > 0 ? QString::number(id) : QString());
    }
    return rows;
}

// LTot: the box's caption as the VAT return shows it, from the box's totals; where a negative
// document makes it depend on the order, added up over the documents as the rows show them.
QString totalOf(const platform::Db &db, const core::YearContext &year, const KeyRow &k,
                const QDate &from, const QDate &to) {
    // The quick way takes the totals of all boxes in one call and picks this one. A box without
    // documents gives no text at all rather than "0.00".
    if (const auto boxes = core::vatRegisterBoxTotals(db, year, from, to)) {
        const core::VatBoxTotals &box = boxes->boxes[size_t(k.box)];
        return box.any ? (k.vat ? box.shownTax : box.shownAmount).toString(2) + u' ' : QString();
    }
    QString total;
    std::optional<core::VatDocumentKey> after;
    // The slower way walks through the box in blocks of 4096, each starting after the key the last
    // one returned. The first pass runs with no key, and the loop ends when a block names no
    // successor.
    do {
        core::VatDocumentBlock block =
            core::vatRegisterDocumentBlock(db, year, from, to, k.box, after, 4096);
        for (const core::VatRegisterDocument &d : block.documents)
            addToTotal(total, valueOf(k, d));
        after = std::move(block.next);
    } while (after);
    return total;
}

// Serves both as the type that marks a sales row as a service invoice and as the argument the form
// is loaded with.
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

// Built on the first call and kept, so the returned reference stays valid and later calls cost
// nothing.
const QStringList &vatBreakdownKeys() {
    static const QStringList keys = [] {
        QStringList out;
        for (const KeyRow &k : keyRows)
            out << QString::fromLatin1(k.key);
        return out;
    }();
    return keys;
}

// For an unknown key the result has no row source, which is what buildVatBreakdown checks. Nothing
// is read from the register here: rows come when the source is asked for a block.
PagedVatBreakdown pagedVatBreakdown(const platform::Db &db, const core::YearContext &year,
                                    const QString &key, const QDate &from, const QDate &to) {
    PagedVatBreakdown b;
    const KeyRow *k = findKey(key);
    if (!k)
        return b;
    b.heading = QString::fromLatin1(k->heading);
    b.layout = layoutOf(*k);
    b.rows = std::make_shared<BreakdownRows>(db, year, *k, from, to);
    // Captured by copy so the function can be called after this one has returned. k may be kept as
    // a pointer because it refers to the constant table.
    b.total = [db, year, k, from, to] { return totalOf(db, year, *k, from, to); };
    return b;
}

VatBreakdown buildVatBreakdown(const platform::Db &db, const core::YearContext &year,
                               const QString &key, const QDate &from, const QDate &to) {
    VatBreakdown b;
    PagedVatBreakdown paged = pagedVatBreakdown(db, year, key, from, to);
    if (!paged.rows)
        return b;
    b.heading = paged.heading;
    // The grid and the total read the register separately; the total is not added up from the
    // grid's cells.
    b.grid = engine::gridOf(paged.layout, *paged.rows);
    b.total = paged.total();
    return b;
}

// `cells` are the texts of one row, hidden columns included; a shorter list gives an empty plan.
// So do an unknown key and a row without a positive id, such as a spare row.
books::DrillDownPlan vatDrillDownPlan(const QString &key, const QStringList &cells,
                                      const books::DrillDownLookups &lookups) {
    const KeyRow *k = findKey(key);
    if (!k || cells.size() < GridCols)
        return {};
    const qint64 id = books::cellValue(cells.at(IdCol));
    if (id <= 0)
        return {};
    switch (k->opens) {
    case Opens::Sale:
        // For sales and returns the id above serves just as a check that the row holds a document;
        // the number passed on comes from column 0. The type column separates service invoices,
        // which have their own form, from the other sales documents.
        if (books::cellValue(cells.at(TypeCol)) == ServiceInvoiceType)
            return serviceInvoiceOpener(cells.at(0).trimmed());
        return books::salesDocumentOpener(10, books::cellValue(cells.at(0)), lookups);
    case Opens::SalesReturn:
        return books::salesDocumentOpener(11, books::cellValue(cells.at(0)), lookups);
    case Opens::Purchase:
        // Purchases are opened by the id, which holds the TRANID here, together with the type that
        // tells invoices and returns apart.
        return books::purchaseDocumentOpener(int(books::cellValue(cells.at(TypeCol))), id);
    case Opens::Nothing:
        break;
    }
    return {};
}

} // namespace tarvik::reports::final
