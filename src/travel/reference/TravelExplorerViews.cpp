/*
 * Builds the SQL of the explorers' list views, runs it and turns the rows into texts. viewQuery
 * pairs a view's statement with the function that formats its rows, blockQuery adds the block of
 * rows asked for, readTravelView runs the result and countTravelView counts the rows without the
 * block. viewColumns describes the headings apart from the queries, so a view's cells and columns
 * must agree in number and order. Folder builds its statement separately, since its search and
 * order come from the request. `others` chooses between two sets of views, which share CityCodes
 * and Airways.
 */
#include "travel/reference/TravelExplorerViews.h"

#include "platform/Dates.h"
#include "platform/Dialect.h"
#include "platform/Money.h"

#include <functional>

namespace tarvik::travel::reference {

namespace {

namespace dates = platform::dates;
using platform::Row;

// A column is sized either by a share in percent or by a width in twips; the measure that is not
// used stays 0.
ViewColumn pctColumn(const char *caption, double percent) {
    return {QString::fromLatin1(caption), percent, 0};
}
ViewColumn twipsColumn(const char *caption, int width) {
    return {QString::fromLatin1(caption), 0, width};
}

// A value that makes no valid date is shown as its own text, so odd stored data stays visible in
// the list.
QString listDateText(const QVariant &v) {
    const QDate d = dates::fromVariant(v);
    return d.isValid() ? dates::toDisplay(d) : platform::toText(v);
}

// A number column as the list shows it: no trailing zeros, whichever back end gave it.
QString listNumberText(const QVariant &v) {
    // Null is caught before the conversion, so an empty cell stays empty and never shows as a
    // number.
    if (v.isNull())
        return {};
    try {
        QString t = platform::Money::fromVariant(v).toString(4);
        // Four decimals are printed and then cut back: 12.5000 becomes 12.5, and 20.0000 loses its
        // zeros and then the point to become 20. Without the test for a point a whole number such
        // as 100 would lose its own zeros.
        if (t.contains(u'.')) {
            while (t.endsWith(u'0'))
                t.chop(1);
            if (t.endsWith(u'.'))
                t.chop(1);
        }
        return t;
    } catch (const platform::UserError &) {
        return platform::toText(v); // not an amount: shown as read
    }
}

// The folder's passenger: of its passengers the first by last name, then first name, looked up
// for each folder listed (a block of folders reads the passengers of its own folders only).
const QString FolderSelect = QStringLiteral(
    "SELECT FolderMaster.FOLDERNO, FolderMaster.FOLDERDATE, FolderMaster.CUSTOMERNAME, "
    "Invoice.INVDATE, FolderMaster.DESTINAION, FolderMaster.STATUS, "
    "FolderMaster.FOLDERNO AS FOLDERKEY, Invoice.INVOICENO, FolderMaster.TicketDelivered, "
    "FolderMaster.Receipt, (SELECT COALESCE(p.FIRSTNAME, '') || ' ' || COALESCE(p.LASTNAME, '') "
    "FROM PassengerMaster p WHERE p.FOLDERNO = FolderMaster.FOLDERNO ORDER BY "
    "COALESCE(p.LASTNAME, ''), COALESCE(p.FIRSTNAME, '') LIMIT 1) AS Pass ");
// A folder without an invoice keeps one row with empty invoice columns, and a folder with several
// invoices gets a row for each. Both the list and its count start from this join, so they agree on
// the number of rows.
const QString FolderRows = QStringLiteral(
    "FROM FolderMaster LEFT OUTER JOIN Invoice ON FolderMaster.FOLDERNO = Invoice.FOLDERNO");

// The folder view's rows: FROM and WHERE, with the condition's values.
ViewStatement folderRows(const TravelListRequest &r) {
    ViewStatement s{FolderRows, {}};
    // A search replaces the date window; the two are never combined. Without `filtered` both are
    // ignored and all folders are listed, even when a search is present.
    if (r.filtered && r.search) {
        const SearchCondition c = folderSearchCondition(*r.search);
        s.sql += QStringLiteral(" WHERE ") + c.sql;
        s.values = c.values;
    } else if (r.filtered) {
        // BETWEEN includes both ends, so the window is 15 days long: a working date of 1 March
        // lists 1 to 15 March.
        s.sql += QStringLiteral(" WHERE FolderMaster.FOLDERDATE BETWEEN ? AND ?");
        s.values = {dates::toVariant(r.workingDate), dates::toVariant(r.workingDate.addDays(14))};
    }
    return s;
}

// The request's block of rows, when it asks for one.
void addBlock(ViewStatement &s, const TravelListRequest &r) {
    // The block clause is appended to the end of the text, so this must run after the ORDER BY has
    // been added, and only once for a statement.
    s.sql += platform::dialect::rowBlock(r.skip, r.limit, s.values);
}

ViewStatement folderStatement(const TravelListRequest &r) {
    ViewStatement s = folderRows(r);
    s.sql = FolderSelect + s.sql;
    // A sort index that names no sortable column falls back to the customer name, the column of
    // index -1, so the ORDER BY below never lacks its first term.
    QString column = folderOrderColumn(r.order.sortIndex);
    if (column.isEmpty())
        column = folderOrderColumn(-1);
    // The direction is repeated on all three terms. Index 2 descending sorts by FOLDERDATE DESC,
    // FOLDERNO DESC, INVOICENO DESC, which is the exact reverse of the ascending list.
    const QString direction = r.order.descending ? QStringLiteral(" DESC") : QString();
    // The folder and invoice numbers keep equal names in one order on both back ends, and make
    // the order total, so a block starts where the last one ended.
    s.sql += QStringLiteral(" ORDER BY ") + column + direction +
             QStringLiteral(", FolderMaster.FOLDERNO") + direction +
             QStringLiteral(", Invoice.INVOICENO") + direction;
    addBlock(s, r);
    return s;
}

using RowTexts = std::function<void(const Row &, std::vector<QString> &)>;

// Cells are read by their position in FolderSelect and pushed in the order of the Folder headings.
// The passenger is selected last, at position 10, but shown fourth; the destination at position 4
// is not shown. A column put into the middle of FolderSelect shifts the positions after it.
RowTexts folderRow() {
    return [](const Row &r, std::vector<QString> &out) {
        out.push_back(platform::toText(r.at(0)));
        out.push_back(listDateText(r.at(1)));
        out.push_back(platform::toText(r.at(2)));
        out.push_back(platform::toText(r.at(10)));
        out.push_back(folderStatusText(platform::toInteger(r.at(5))));
        out.push_back(listDateText(r.at(3)));
        // The untitled column of width 0 carries the folder number a second time, under its alias
        // FOLDERKEY.
        out.push_back(platform::toText(r.at(6)));
        out.push_back(platform::toText(r.at(7)));
        out.push_back(platform::toInteger(r.at(8)) != 0 ? QStringLiteral("Yes") : QString());
        out.push_back(platform::toText(r.at(9)));
    };
}

// Row texts read column by column, with a formatter per column ("" for an empty cell).
enum class Cell { Text, Date, Number, Amount2, Selc, Empty };

// Each pair names a position in the query's row and how to format it; the order of the pairs is
// the order of the cells. A position may be used more than once or left out, as in the product
// view, which repeats the code. The list is moved into the returned function, so that function can
// outlive this call.
RowTexts cellTexts(std::vector<std::pair<int, Cell>> cells) {
    return [cells = std::move(cells)](const Row &r, std::vector<QString> &out) {
        for (const auto &[index, kind] : cells) {
            switch (kind) {
            case Cell::Text:
                out.push_back(platform::toText(r.at(index)));
                break;
            case Cell::Date:
                out.push_back(listDateText(r.at(index)));
                break;
            case Cell::Number:
                out.push_back(listNumberText(r.at(index)));
                break;
            case Cell::Amount2:
                // The value is read as a whole number and the decimals are fixed text, so 7
                // becomes "7.00".
                out.push_back(QString::number(platform::toInteger(r.at(index))) +
                              QStringLiteral(".00"));
                break;
            case Cell::Selc:
                // Only "R" reads as reconciled; any other value, an empty one included, shows as
                // "Holded".
                out.push_back(platform::toText(r.at(index)) == u"R" ? QStringLiteral("Reconciled")
                                                                    : QStringLiteral("Holded"));
                break;
            case Cell::Empty:
                // The index is ignored here. The empty text holds the place of a column without
                // data, so the cells after it stay under their headings.
                out.emplace_back();
                break;
            }
        }
    };
}

struct ViewQuery {
    ViewStatement statement;
    RowTexts row;
};

// The order of the tests decides what each explorer offers. The product view exists only with
// `others`, CityCodes and Airways are tested before the `others` exit and so serve both explorers,
// and the views after it exist only without `others`. An unknown name gives nullopt.
std::optional<ViewQuery> viewQuery(const TravelListRequest &r) {
    const QString &v = r.view;
    if (r.others && v == ProductView)
        return ViewQuery{
            // With onlyKey the statement reads the one product of that code and needs no order;
            // otherwise it lists all products.
            r.onlyKey ? ViewStatement{QStringLiteral("SELECT QEL0004.PMCODE, QEL0004.PMUSERCODE, "
                                                     "QEL0004.PMNAME FROM QEL0004 WHERE "
                                                     "QEL0004.PMCODE = ?"),
                                      {*r.onlyKey}}
                      // The products come in the order of their codes, the order they were
                      // added in: the key makes the order total, so a block starts where the
                      // last one ended.
                      : ViewStatement{QStringLiteral("SELECT QEL0004.PMCODE, QEL0004.PMUSERCODE, "
                                                     "QEL0004.PMNAME FROM QEL0004 "
                                                     "ORDER BY QEL0004.PMCODE"),
                                      {}},
            cellTexts({{1, Cell::Text},
                       {2, Cell::Text},
                       {0, Cell::Text},
                       {1, Cell::Text},
                       {0, Cell::Amount2},
                       {0, Cell::Text}})};
    if (v == u"CityCodes") {
        ViewStatement s{QStringLiteral("SELECT CityCodes.CITYID, CityCodes.CITYNAME, "
                                       "CityCodes.COUNTRY, CityCodes.REGIONNAME FROM CityCodes"),
                        {}};
        // The city condition applies only without `others`. Its placeholders must match cityValues
        // in number and order, since both are taken over as they are.
        if (!r.others && r.filtered && !r.cityCondition.isEmpty()) {
            s.sql += QStringLiteral(" WHERE ") + r.cityCondition;
            s.values = r.cityValues;
        }
        // The code after the name makes the order total, so a block starts where the last
        // one ended.
        s.sql += QStringLiteral(" ORDER BY CityCodes.CITYNAME, CityCodes.CITYCODE");
        return ViewQuery{s, cellTexts({{0, Cell::Text},
                                       {1, Cell::Text},
                                       {2, Cell::Text},
                                       {3, Cell::Text},
                                       {0, Cell::Empty}})};
    }
    if (v == u"Airways") {
        ViewStatement s{QStringLiteral("SELECT AIRID, AIRNAME, AIRCOUNTRY FROM AirwaysMaster"), {}};
        s.sql += QStringLiteral(" ORDER BY AIRNAME, AIRWAYSCODE");
        return ViewQuery{s, cellTexts({{0, Cell::Text},
                                       {1, Cell::Text},
                                       {2, Cell::Text},
                                       {0, Cell::Empty},
                                       {0, Cell::Empty}})};
    }
    if (r.others)
        return std::nullopt;
    if (v == u"Folder")
        return ViewQuery{folderStatement(r), folderRow()};
    if (v == u"BSP")
        return ViewQuery{{QStringLiteral("SELECT INVNO, IATANO, IDATE, DATEFROM, DATETO, SELC "
                                         "FROM QBSP100 ORDER BY INVNO"),
                          {}},
                         cellTexts({{0, Cell::Text},
                                    {1, Cell::Text},
                                    {2, Cell::Date},
                                    {3, Cell::Date},
                                    {4, Cell::Date},
                                    {5, Cell::Selc},
                                    {0, Cell::Text},
                                    {0, Cell::Empty}})};
    // The LEFT JOINs keep a booking whose hotel, supplier or project is not found. The last three
    // cells carry the ids of these, under columns of 0 percent.
    if (v == u"Hotel Booking View")
        return ViewQuery{
            {QStringLiteral("SELECT HOTE102.RRID, HOTE101.HName, QEL0002.PRTYNAME, PROJ100.PName, "
                            "HOTE102.Rep, HOTE102.HID, HOTE102.PRTYCODE, HOTE102.PID "
                            "FROM ((HOTE102 LEFT JOIN HOTE101 ON HOTE102.HID = HOTE101.HID) "
                            "LEFT JOIN QEL0002 ON HOTE102.PRTYCODE = QEL0002.PRTYCODE) "
                            "LEFT JOIN PROJ100 ON HOTE102.PID = PROJ100.PID ORDER BY HOTE102.RRID"),
             {}},
            cellTexts({{0, Cell::Text},
                       {1, Cell::Text},
                       {2, Cell::Text},
                       {3, Cell::Text},
                       {4, Cell::Text},
                       {5, Cell::Text},
                       {6, Cell::Text},
                       {7, Cell::Text}})};
    if (v == u"ATOL")
        return ViewQuery{{QStringLiteral("SELECT VERSION, LICHOLDER, ATOL, VAL, EXPIRYDATE FROM "
                                         "ATOLHEADER ORDER BY VERSION"),
                          {}},
                         cellTexts({{0, Cell::Text},
                                    {1, Cell::Text},
                                    {2, Cell::Text},
                                    {3, Cell::Number},
                                    {4, Cell::Date},
                                    {0, Cell::Empty}})};
    // This join is an inner one, so an insurance whose supplier code is not in QEL0002 is not
    // listed. "Desc" is quoted because DESC is a reserved word of SQL.
    if (v == u"Insurance")
        return ViewQuery{
            {QStringLiteral("SELECT Insurance.Type, QEL0002.PRTYNAME, Insurance.\"Desc\", "
                            "Insurance.VAT, Insurance.Comm, Insurance.SuppCode FROM Insurance, "
                            "QEL0002 WHERE Insurance.SuppCode = QEL0002.PRTYCODE "
                            "ORDER BY Insurance.SuppCode, Insurance.Type"),
             {}},
            cellTexts({{0, Cell::Text},
                       {1, Cell::Text},
                       {2, Cell::Text},
                       {3, Cell::Number},
                       {4, Cell::Number},
                       {5, Cell::Text}})};
    return std::nullopt;
}

// A view's query with the request's block: every view of both explorers is in a total order
// (the folders take their block in folderStatement; a product just saved is one row).
std::optional<ViewQuery> blockQuery(const TravelListRequest &r) {
    auto q = viewQuery(r);
    // Folder is left out because folderStatement has added its block already; a second clause
    // would break the statement.
    if (q && travelViewInBlocks(r.view, r.others) && r.view != u"Folder" && !r.onlyKey)
        addBlock(q->statement, r);
    return q;
}

} // namespace

QStringList travelViewNames() {
    return {QStringLiteral("Hotel Booking View"),
            QStringLiteral("BSP"),
            QStringLiteral("Airways"),
            QStringLiteral("CityCodes"),
            QStringLiteral("Insurance"),
            QStringLiteral("ATOL"),
            QStringLiteral("Folder")};
}

// The tests run in the order of viewQuery, so a view has columns under the same `others` value
// that gives it a query. The number of columns equals the number of cells in a row, with untitled
// columns standing over empty or repeated cells. A change to one needs the same change to the
// other.
std::vector<ViewColumn> viewColumns(const QString &v, bool others) {
    if (others && v == ProductView)
        return {pctColumn("Product Id", 20),
                pctColumn("Product  Name", 80),
                pctColumn("", 0),
                pctColumn("", 0),
                pctColumn("", 0),
                pctColumn("", 0)};
    if (v == u"CityCodes")
        return {pctColumn("City Id", 20), pctColumn("City Name", 30), pctColumn("Country", 30),
                pctColumn("Region Name", 20), pctColumn("", 0)};
    if (v == u"Airways")
        return {pctColumn("Air Id", 20), pctColumn("Airways Name", 40), pctColumn("Country", 40),
                pctColumn("", 0), pctColumn("", 0)};
    if (others)
        return {};
    // The only view that mixes both measures: the folder number takes a percentage and the rest
    // have widths in twips.
    if (v == u"Folder")
        return {pctColumn("Folder No", 10),
                twipsColumn("Departure Date", 1500),
                twipsColumn("Customer", 2300),
                twipsColumn("Passenger", 2000),
                twipsColumn("Status", 1500),
                twipsColumn("Invoice Date", 1800),
                twipsColumn("", 0),
                twipsColumn("Inv. No", 1500),
                twipsColumn("Ticket Delivered", 1400),
                twipsColumn("Receipt", 1500)};
    if (v == u"BSP")
        return {pctColumn("Invoice No", 10),
                pctColumn("IATA No", 15),
                pctColumn("Date", 25),
                pctColumn("From", 20),
                pctColumn("To", 15),
                pctColumn("Status", 15),
                pctColumn("", 0),
                pctColumn("", 0)};
    if (v == u"Hotel Booking View")
        return {pctColumn("SLNO", 10),           pctColumn("Hotel", 15), pctColumn("Supplier", 25),
                pctColumn("Project", 100.0 / 3), pctColumn("Rep", 12.5), pctColumn("HID", 0),
                pctColumn("PartyCode", 0),       pctColumn("PID", 0)};
    if (v == u"ATOL")
        return {pctColumn("Version", 25), pctColumn("Licence Holder", 15), pctColumn("ATOL", 20),
                pctColumn("Value", 20),   pctColumn("Expiry Date", 15),    pctColumn("", 15)};
    if (v == u"Insurance")
        return {pctColumn("Type", 25), pctColumn("Supplier Name", 15), pctColumn("Description", 20),
                pctColumn("VAT", 20),  pctColumn("Commission", 15),    pctColumn("", 15)};
    return {};
}

// The indexes count the Folder headings from 1: 2 is "Departure Date", 6 "Invoice Date" and 8
// "Inv. No". -1 is no heading but the order used when none is chosen.
QString folderOrderColumn(int sortIndex) {
    switch (sortIndex) {
    case -1:
        return QStringLiteral("FolderMaster.CUSTOMERNAME");
    case 2:
        return QStringLiteral("FolderMaster.FOLDERDATE");
    case 6:
        return QStringLiteral("Invoice.INVDATE");
    case 8:
        return QStringLiteral("Invoice.INVOICENO");
    default:
        return {};
    }
}

// Must name the same headings as folderOrderColumn. One listed only here would be accepted as
// sortable and then fall back to the order by customer name.
bool ordersFolders(int headerIndex) {
    return headerIndex == 2 || headerIndex == 6 || headerIndex == 8;
}

// Gives the very statement readTravelView runs, block included, without touching the database.
std::optional<ViewStatement> travelViewStatement(const TravelListRequest &request) {
    auto q = blockQuery(request);
    if (!q)
        return std::nullopt;
    return q->statement;
}

// Also serves as the test for a known view: countTravelView relies on it before it uses
// viewQuery's result. A name added here or to travelViewNames therefore needs its branch in
// viewQuery as well.
bool travelViewInBlocks(const QString &view, bool others) {
    if (others)
        return view == ProductView || view == u"CityCodes" || view == u"Airways";
    return travelViewNames().contains(view);
}

int countTravelView(const platform::Db &db, const TravelListRequest &request) {
    if (!travelViewInBlocks(request.view, request.others))
        return -1;
    // Folder is counted from its FROM and WHERE alone. viewQuery's statement for it already holds
    // the block, which would limit the count to that block, and it would look up a passenger for
    // each folder for nothing.
    if (request.view == u"Folder") {
        const ViewStatement s = folderRows(request);
        return int(
            platform::toInteger(db.scalar(QStringLiteral("SELECT COUNT(*) ") + s.sql, s.values)));
    }
    // viewQuery is used and not blockQuery, so the count covers the whole list. The optional is
    // read without a test because travelViewInBlocks has accepted the view, and viewQuery has a
    // statement for each view it accepts.
    const ViewStatement s = viewQuery(request)->statement;
    return int(platform::toInteger(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) listed").arg(s.sql), s.values)));
}

int readTravelView(const platform::Db &db, const TravelListRequest &request,
                   std::vector<QString> &cells) {
    const auto q = blockQuery(request);
    // -1 means there is no such view, while 0 means a view without rows.
    if (!q)
        return -1;
    int count = 0;
    db.forEach(q->statement.sql, q->statement.values, [&](const Row &r) {
        // Cells are appended one after another with nothing between rows, and the vector is not
        // cleared first. Starting from an empty vector, row n begins at n times the number of
        // columns from viewColumns; with the ten columns of Folder, row 2 begins at cell 20.
        q->row(r, cells);
        ++count;
        return true;
    });
    return count;
}

QString folderStatusText(qint64 status) {
    static const char *const texts[] = {"Open",   "Saved",     "Invoiced",
                                        "Refund", "Cancelled", "Partial Refund"};
    // The status is the position in the table, so 2 gives "Invoiced". The bound keeps other values
    // from reading past the table; a further status needs its text added and the 5 raised
    // together.
    if (status < 0 || status > 5)
        return {};
    return QString::fromLatin1(texts[status]);
}

} // namespace tarvik::travel::reference
