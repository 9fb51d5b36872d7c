/*
 * Lists the year's trade documents and payment allocations, and works out which form a chosen row
 * or button opens. A view name is looked up in one table, whose entry gives the database tables,
 * the voucher types and the layout; the layout then picks the SELECT, the headings and the order
 * of the cells. These three must agree, since readDocumentView appends bare texts and
 * openDocumentRow reads them back by position, hidden key cells included. Counting uses the same
 * tables and conditions as listing, so the two cover the same rows. The database is only read
 * here.
 */
#include "trading/stock/DocumentExplorer.h"

#include "core/posting/SalePayment.h"
#include "core/session/ShortDateFormat.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"

namespace tarvik::trading::stock {

using platform::Db;

namespace {

using namespace columnShare;

// Ties together the SELECT list in documentStatement, the cell order in rowCells and the headings
// in documentColumns. A column added to one layout has to be added in all three, and the positions
// openDocumentRow reads checked again.
enum class Layout { Document, Purchase, Service, Ageing };

// One entry per view. The header and lines fields are base names that yearTable completes with the
// year. The name is also compared as text by travelMark, purchaseSide and openDocumentRow, so
// renaming a view means changing those too.
struct DocumentView {
    const char *name;
    const char *header;
    const char *lines;
    // Empty for Service and Ageing, whose statements are finished before typeList would produce an
    // empty IN list.
    std::vector<int> types;
    Layout layout;
    const char *numberCaption;
    // True sorts by BNO as a number and then by TRANID, false by TRANID alone; read for the
    // Document and Purchase layouts only.
    bool numericOrder;
};

// Built on the first call and not changed after, so pointers to its entries stay valid. The order
// counts: documentSelectorItems takes the first nine, which leaves out the two ageing views at the
// end. An ageing view names the header table of the bills its allocations are set against.
const std::vector<DocumentView> &documentViews() {
    static const std::vector<DocumentView> all{
        {"Sales", "QEL0008SA_", "QEL0009SA_", {10}, Layout::Document, "Sales Bill.No", true},
        {"Manual Sales", "QMANSAH_", "QMANSAD_", {54}, Layout::Document, "Sales Bill.No", true},
        {"Purchase", "QEL0008PU_", "QEL0009PU_", {12, 13}, Layout::Purchase, "Sl.No", false},
        {"Manual Purchase", "QMANPUH_", "QMANPUD_", {56}, Layout::Purchase, "Sl.No", false},
        {"Sales Return", "QEL0008SR_", "QEL0009SR_", {11}, Layout::Document, "Sales Ret.No", true},
        {"Manual Sales Return",
         "QMANSRH_",
         "QMANSRD_",
         {55},
         Layout::Document,
         "Sales Ret.No",
         true},
        {"Purchase Return",
         "QEL0008PR_",
         "QEL0009PR_",
         {13},
         Layout::Document,
         "Purchase.Ret.No",
         false},
        {"Manual Purchase Return",
         "QMANPRH_",
         "QMANPRD_",
         {57},
         Layout::Document,
         "Purchase.Ret.No",
         false},
        {"Service", "QEL0008SINV_", "", {}, Layout::Service, "Service.No", false},
        {"Ageing Receivable", "QEL0008SA_", "", {}, Layout::Ageing, "Doc.No", false},
        {"Ageing Payable", "QEL0008PU_", "", {}, Layout::Ageing, "Doc.No", false},
    };
    return all;
}

// Matches the whole name, case included. Null stands for an unknown view, which the callers turn
// into an empty list, nullopt, -1 or false.
const DocumentView *viewOf(const QString &name) {
    for (const DocumentView &v : documentViews())
        if (name == QLatin1String(v.name))
            return &v;
    return nullptr;
}

// Told from the name: the four views with "Purchase" in it, returns and manual ones included, and
// Ageing Payable. Decides the party and date headings and which party table an ageing view joins.
bool purchaseSide(const DocumentView &v) {
    return QByteArray(v.name).contains("Purchase") || QByteArray(v.name) == "Ageing Payable";
}

// "Cash" or "Credit" for a stock document; a travel invoice's or credit note's own mode.
QString modeText(const QVariant &mode, bool travel) {
    return core::salePaymentText(core::salePayment(mode, travel));
}

// The rows of a view that travel invoicing wrote: its invoices carry INVTYPE 1; its credit notes
// no returned bill, which a stock return always names.
QString travelMark(const DocumentView &v) {
    // The "H." prefix is the alias documentsListed gives the header table; the two have to match.
    if (QByteArray(v.name) == "Sales")
        return core::travelDocumentMark(QStringLiteral("H."), false);
    if (QByteArray(v.name) == "Sales Return")
        return core::travelDocumentMark(QStringLiteral("H."), true);
    // A constant 0 keeps the TRAVELDOC column in every Document view, so rowCells can read
    // position 8 whichever one it is.
    return QStringLiteral("0");
}

// A value that gives no valid date is shown as its stored text.
QString dateText(const QVariant &v) {
    const QDate d = platform::dates::fromVariant(v);
    return d.isValid() ? core::shortDateText(d) : platform::toText(v);
}

// Puts a database row into the order of the visible columns, with the hidden keys last. The
// positions read are those of the SELECT lists in documentStatement and allocationsListed, and the
// number of cells equals that of documentColumns: nine for Purchase, eight for the other layouts.
std::vector<QString> rowCells(const DocumentView &v, const platform::Row &row) {
    const auto text = [&](int i) { return platform::toText(row.at(i)); };
    switch (v.layout) {
    case Layout::Purchase:
        // The last two are swapped against the SELECT, so the voucher type lands in cell 7 and
        // TRANID in cell 8. A Document row also has its type in cell 7 but its TRANID in cell 6,
        // which is why openDocumentRow reads purchases and purchase returns differently.
        return {text(0),
                text(1),
                dateText(row.at(2)),
                text(3),
                modeText(row.at(4), false),
                text(5),
                amountText(row.at(6)),
                text(8),
                text(7)};
    case Layout::Ageing:
        // The number and the raw type come again as hidden cells 6 and 7, because cell 2 holds
        // only the wording of allocationKind.
        return {text(0),
                dateText(row.at(1)),
                allocationKind(platform::toInteger(row.at(2))),
                text(3),
                text(4),
                amountText(row.at(5)),
                text(0),
                text(2)};
    case Layout::Document:
    case Layout::Service:
        break;
    }
    // A Service row reaches this line too and has only positions 0 to 7, so the layout test has to
    // come before at(8).
    const bool travel = v.layout == Layout::Document && platform::toInteger(row.at(8)) == 1;
    return {text(0), dateText(row.at(1)),   text(2), modeText(row.at(3), travel),
            text(4), amountText(row.at(5)), text(6), text(7)};
}

// {12, 13} gives "12, 13", ready for the IN list.
QString typeList(const std::vector<int> &types) {
    QStringList out;
    for (int t : types)
        out << QString::number(t);
    return out.join(QStringLiteral(", "));
}

// Opens the form on an existing document by its number, looked up by TRANID rather than taken from
// the row's text. The voucher type is written first, as the same form serves sales and returns,
// and Enter comes last so that the number is in its box by then.
FormOpening salesSide(const char *form, const char *type, const char *header, const Db &db,
                      const QString &yearId, qint64 tranId) {
    FormOpening o;
    o.form = QString::fromLatin1(form);
    o.unloadFirst = true;
    o.beforeShow = {
        FormStep::write(QStringLiteral("txtVrType"), QString::fromLatin1(type)),
        FormStep::write(QStringLiteral("txtInvNo"),
                        documentNumber(db, QString::fromLatin1(header), yearId, tranId)),
        FormStep::enter(QStringLiteral("txtInvNo"))};
    return o;
}

// These forms are given the TRANID itself, so there is no lookup and no Enter step. The type comes
// from the row because the Purchase view lists both 12 and 13.
FormOpening purchaseSide(const char *form, const QString &type, const QString &tranId) {
    FormOpening o;
    o.form = QString::fromLatin1(form);
    o.unloadFirst = true;
    o.beforeShow = {FormStep::write(QStringLiteral("txtmVrType"), type),
                    FormStep::write(QStringLiteral("TranID"), tranId)};
    return o;
}

// The first word of the kind tells cash from bank, and the side of the view tells receipt from
// payment: "Bank Receipts" in the receivable view writes 3, the number allocationKind words that
// way.
FormOpening ageing(bool receivable, const QStringList &cells) {
    FormOpening o;
    o.form = QStringLiteral("FAgeIng");
    o.unloadFirst = true;
    const QString kind = cells.value(2);
    QString type;
    if (kind.startsWith(QLatin1String("Cash")))
        type = receivable ? QStringLiteral("1") : QStringLiteral("2");
    else if (kind.startsWith(QLatin1String("Bank")))
        type = receivable ? QStringLiteral("3") : QStringLiteral("4");
    // An allocation type without a wording leaves the kind empty, so no type is written; the
    // number still is.
    if (!type.isEmpty())
        o.beforeShow.push_back(FormStep::write(QStringLiteral("txtVrType"), type));
    o.beforeShow.push_back(FormStep::write(
        receivable ? QStringLiteral("txtVouNo") : QStringLiteral("txtVNoPay"), cells.value(6)));
    // Cell 7 is the raw allocation type, passed as a number once the form is shown; text that is
    // no number becomes 0.
    o.afterShow = {
        FormStep::member(QStringLiteral("ZoomingAgeing"), {cells.value(7).trimmed().toInt()})};
    return o;
}

// An empty form name makes a button that opens nothing itself, as Return and View do.
ExplorerCommand command(const char *key, const char *caption, const char *right,
                        const char *heading, const char *form, std::vector<FormStep> before,
                        std::vector<FormStep> after) {
    ExplorerCommand c;
    c.key = QString::fromLatin1(key);
    c.caption = QString::fromLatin1(caption);
    // Without this test an empty right would give a list holding one empty name instead of an
    // empty list.
    if (*right)
        c.rights = {QString::fromLatin1(right)};
    c.heading = QString::fromLatin1(heading);
    c.opening.form = QString::fromLatin1(form);
    c.opening.beforeShow = std::move(before);
    c.opening.afterShow = std::move(after);
    return c;
}

FormStep write(const char *box, const char *text) {
    return FormStep::write(QString::fromLatin1(box), QString::fromLatin1(text));
}

// The headers a document view lists, those of its types with lines, as "table H WHERE ...".
QString documentsListed(const DocumentView &v, const QString &header, const QString &lines) {
    return QStringLiteral("%1 H WHERE H.VRTYPE IN (%2) AND %3")
        .arg(header, typeList(v.types), hasLines(lines));
}

// An ageing view's rows: the allocations against the year's bills of its side, each once with the
// bill's party, from SELECT on.
QString allocationsListed(const DocumentView &v, const ListRequest &r) {
    // The customer companion keeps its customers apart; the allocations name them there.
    const QString parties =
        !purchaseSide(v) && r.extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
    // Grouping by all eight selected columns works as a DISTINCT. The inner joins keep only
    // allocations whose TRANID is in this year's header table and whose party is found. The text
    // ends without ORDER BY: documentStatement adds one, and countDocumentView wraps the text in a
    // subselect.
    return QStringLiteral(
               "SELECT A.AGEBNO, A.AGEDATE, A.AGEVRTYPE, P.PRTYNAME, A.BNO, A.AGEAMT, H.PRTYCODE, "
               "A.TRANID FROM QEL0024 A INNER JOIN %1 H ON A.TRANID = H.TRANID INNER JOIN %2 P ON "
               "P.PRTYCODE = H.PRTYCODE GROUP BY A.AGEBNO, A.AGEDATE, A.AGEVRTYPE, P.PRTYNAME, "
               "A.BNO, A.AGEAMT, H.PRTYCODE, A.TRANID")
        .arg(platform::dialect::yearTable(QString::fromLatin1(v.header), r.yearId), parties);
}

// The request's block of rows, when it asks for one.
void addBlock(ViewStatement &s, const ListRequest &r) {
    // The block clause goes at the end of the statement, so this is called only once the ORDER BY
    // is in place.
    s.sql += platform::dialect::rowBlock(r.skip, r.limit, s.values);
}

} // namespace

const QStringList &documentViewNames() {
    static const QStringList names = [] {
        QStringList out;
        for (const DocumentView &v : documentViews())
            out << QString::fromLatin1(v.name);
        return out;
    }();
    return names;
}

QStringList documentSelectorItems() {
    // Goes by position: a view inserted among the first nine entries of documentViews would push
    // the ninth out of the box.
    return documentViewNames().mid(0, 9);
}

std::vector<ViewColumn> documentColumns(const QString &view) {
    const DocumentView *v = viewOf(view);
    if (!v)
        return {};
    const QString number = QString::fromLatin1(v->numberCaption);
    const QString party =
        purchaseSide(*v) ? QStringLiteral("Supplier") : QStringLiteral("Customer");
    // 20 * 100 / 150 is about 13.3 percent, and the party column's 25 * 100 / 60 about 41.7; the
    // shares are doubles, so nothing is cut to whole numbers.
    const ViewColumn mode{QStringLiteral("Mode"), share4 * 100 / 150};
    const ViewColumn partyColumn{party, share2 * 100 / 60};
    const ViewColumn amount{QStringLiteral("Amount"), share3};
    switch (v->layout) {
    case Layout::Purchase:
        // The two empty columns at the end have width 0 and stand for the keys rowCells puts
        // there. They have to stay, since the cells arrive as one flat run and a shorter heading
        // list would shift each following row.
        return {{number, share1},
                {QStringLiteral("Purchase.No"), share1},
                {QStringLiteral("P.Date"), share5},
                {QStringLiteral("Ref"), share6},
                mode,
                partyColumn,
                amount,
                {},
                {}};
    case Layout::Ageing:
        return {{number, share1},
                {QStringLiteral("Doc.Date"), share5},
                {QStringLiteral("Doc.Type"), share6},
                partyColumn,
                {QStringLiteral("Against.Bill"), share6},
                amount,
                {},
                {}};
    case Layout::Service:
        return {{number, share1},
                {QStringLiteral("Ser.Date"), share5},
                {QStringLiteral("Ref"), share6},
                mode,
                partyColumn,
                amount,
                {},
                {}};
    case Layout::Document:
        break;
    }
    const QString date = purchaseSide(*v) ? QStringLiteral("P.Date") : QStringLiteral("S.Date");
    return {{number, share1},
            {date, share5},
            {QStringLiteral("Ref"), share6},
            mode,
            partyColumn,
            amount,
            {},
            {}};
}

// Reads the view, the year, extCustomer, skip and limit from the request; the filter, onlyKey and
// yearEnd play no part here.
std::optional<ViewStatement> documentStatement(const ListRequest &r) {
    const DocumentView *v = viewOf(r.view);
    if (!v)
        return std::nullopt;
    const QString header = platform::dialect::yearTable(QString::fromLatin1(v->header), r.yearId);
    ViewStatement s;
    switch (v->layout) {
    case Layout::Service:
        // COALESCE keeps an amount when one part is null: NETAMT 100 with a null NETVAT gives 100,
        // where a plain sum would give null.
        s.sql = QStringLiteral("SELECT VRNO, VRDATE, VRREF, MODE, PRTYNAME, "
                               "COALESCE(NETAMT, 0) + COALESCE(NETVAT, 0) AS NETAMOUNT, TRANID, "
                               "PRTYCODE FROM %1 ORDER BY TRANID, VRNO, VRTYPE")
                    .arg(header);
        addBlock(s, r);
        return s;
    case Layout::Ageing:
        // By kind and number, the other columns after them making the order total, so a block
        // starts where the last one ended.
        s.sql = allocationsListed(*v, r) +
                QStringLiteral(" ORDER BY A.AGEVRTYPE, A.AGEBNO, A.AGEDATE, P.PRTYNAME, A.BNO, "
                               "A.AGEAMT, H.PRTYCODE, A.TRANID");
        addBlock(s, r);
        return s;
    case Layout::Document:
    case Layout::Purchase:
        break;
    }
    // Only the Document and Purchase layouts come this far; the others have no line table to name.
    const QString lines = platform::dialect::yearTable(QString::fromLatin1(v->lines), r.yearId);
    const QString columns =
        v->layout == Layout::Purchase
            ? QStringLiteral("H.BSLNO, H.BNO, H.BDATE, H.VRREF, H.MODE, H.PRTYNAME, H.NETAMT, "
                             "H.TRANID, H.VRTYPE")
            : QStringLiteral("H.BNO, H.BDATE, H.VRREF, H.MODE, H.PRTYNAME, H.NETAMT, H.TRANID, "
                             "H.VRTYPE, %1 AS TRAVELDOC")
                  .arg(travelMark(*v));
    // TRANID after the number keeps documents with equal numbers in a fixed order, which reading
    // in blocks relies on.
    s.sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                .arg(columns, documentsListed(*v, header, lines),
                     v->numericOrder
                         ? numericOrder(QStringLiteral("H.BNO")) + QStringLiteral(", H.TRANID")
                         : QStringLiteral("H.TRANID"));
    addBlock(s, r);
    return s;
}

bool documentViewInBlocks(const QString &view) {
    return viewOf(view) != nullptr;
}

// Counts the whole view, whatever skip and limit say, so the result can be larger than what one
// readDocumentView call returns.
int countDocumentView(const Db &db, const ListRequest &r) {
    const DocumentView *v = viewOf(r.view);
    if (!v || !documentViewInBlocks(r.view))
        return -1;
    const QString header = platform::dialect::yearTable(QString::fromLatin1(v->header), r.yearId);
    if (v->layout == Layout::Service)
        return int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(header)).toLongLong());
    // The grouped query is counted from outside, because a COUNT inside it would give one number
    // per group.
    if (v->layout == Layout::Ageing)
        return int(
            db.scalar(
                  QStringLiteral("SELECT COUNT(*) FROM (%1) listed").arg(allocationsListed(*v, r)))
                .toLongLong());
    return int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1")
                             .arg(documentsListed(*v, header,
                                                  platform::dialect::yearTable(
                                                      QString::fromLatin1(v->lines), r.yearId))))
                   .toLongLong());
}

// Adds to what the vector already holds, without clearing it, so successive blocks can go into the
// same one. In a Sales block the third row starts 2 * 8 = 16 cells after the first. A known view
// without rows gives 0.
int readDocumentView(const Db &db, const ListRequest &r, std::vector<QString> &cells) {
    const DocumentView *v = viewOf(r.view);
    const std::optional<ViewStatement> s = documentStatement(r);
    if (!v || !s)
        return -1;
    int count = 0;
    for (const platform::Row &row : db.rows(s->sql, s->values)) {
        const std::vector<QString> texts = rowCells(*v, row);
        cells.insert(cells.end(), texts.begin(), texts.end());
        ++count;
    }
    return count;
}

// The ageing opening looks at the first word of these texts, so a change of wording has to be made
// there as well.
QString allocationKind(qint64 type) {
    switch (type) {
    case 1:
        return QStringLiteral("Cash Receipts");
    case 2:
        return QStringLiteral("Cash Payment");
    case 3:
        return QStringLiteral("Bank Receipts");
    case 4:
        return QStringLiteral("Bank Payment");
    default:
        return {};
    }
}

// Expects cells as rowCells made them for the same view, hidden ones included. A view not named
// below gives an opening without a form, just as an empty row does.
FormOpening openDocumentRow(const Db &db, const QString &view, const QStringList &cells,
                            const QString &yearId) {
    if (cells.isEmpty() || cells.front().isEmpty())
        return {};
    // The TRANID of a Document row. In a Purchase row cell 6 is the amount, so that branch reads
    // cell 8 instead. A missing or non-numeric cell gives 0.
    const qint64 tranId6 = cells.value(6).trimmed().toLongLong();
    if (view == u"Sales")
        return salesSide("FSales", "10", "QEL0008SA_", db, yearId, tranId6);
    if (view == u"Sales Return")
        return salesSide("FSales", "11", "QEL0008SR_", db, yearId, tranId6);
    if (view == u"Manual Sales")
        return salesSide("FSales2", "54", "QMANSAH_", db, yearId, tranId6);
    if (view == u"Manual Sales Return")
        return salesSide("FSales2", "55", "QMANSRH_", db, yearId, tranId6);
    if (view == u"Purchase")
        return purchaseSide("FPurchFolder", cells.value(7), cells.value(8));
    if (view == u"Manual Purchase")
        return purchaseSide("FPurch2", cells.value(7), cells.value(8));
    if (view == u"Purchase Return")
        return purchaseSide("FPurch", cells.value(7), cells.value(6));
    if (view == u"Manual Purchase Return")
        return purchaseSide("FPurch2", cells.value(7), cells.value(6));
    if (view == u"Service") {
        FormOpening o;
        o.form = QStringLiteral("FService");
        // The number goes in as a member's argument before the form is shown. Unlike the other row
        // openings, this one does not ask for the form to be unloaded first.
        o.beforeShow = {
            FormStep::member(QStringLiteral("fnSelectServiceDetails"), {cells.front(), 16})};
        return o;
    }
    if (view == u"Ageing Receivable" || view == u"Ageing Payable")
        return ageing(view == u"Ageing Receivable", cells);
    return {};
}

// Unlike openDocumentRow, these commands write no number or TRANID, and the voucher type only
// after the form is shown. PurchaseWithPO and Purchase share type 12 and the same view; they
// differ in the form and in ShowProject, which is set before showing.
const std::vector<ExplorerCommand> &documentToolbar() {
    static const std::vector<ExplorerCommand> buttons = [] {
        std::vector<ExplorerCommand> b{
            command("Sales", "Sales", "08.01", "Sales", "FSales", {},
                    {write("cmMode", "Credit"), write("txtVrType", "10")}),
            command("ManualSales", "Manual Sales", "08.02", "Manual Sales", "FSales2", {},
                    {write("cmMode", "Credit"), write("txtVrType", "54")}),
            command("PurchaseWithPO", "Purchase with PO", "08.03", "Purchase", "FPurchFolder",
                    {FormStep::property(QStringLiteral("ShowProject"), false)},
                    {write("cmMode", "Credit"), write("txtmVrType", "12")}),
            command("Purchase", "Purchase", "08.04", "Purchase", "FPurch",
                    {FormStep::property(QStringLiteral("ShowProject"), true)},
                    {write("cmMode", "Credit"), write("txtmVrType", "12"),
                     FormStep::focus(QStringLiteral("txtInvNo"))}),
            command("ManualPurch", "Manual Purch.", "08.05", "Manual Purchase", "FPurch2", {},
                    {write("cmMode", "Credit"), write("txtmVrType", "56"),
                     FormStep::focus(QStringLiteral("DtpDate"))}),
            command("Return", "Return", "", "", "", {}, {}),
            command("Service", "Service", "08.07", "Service", "FService", {}, {}),
            command("MultiPurch", "Multi Purch.", "", "Purchase", "FMultiPurch", {},
                    {write("txtmVrType", "12"), FormStep::focus(QStringLiteral("txtInvNo"))}),
            command("Reports", "Reports", "08.08", "", "FInventoryRpt", {},
                    {write("lblSub(0)", "Inventory"), FormStep::focus(QStringLiteral("TreeM"))}),
            command("View", "View", "", "", "", {}, {}),
        };
        return b;
    }();
    return buttons;
}

// The types written, 11, 55, 13 and 57, are those documentViews gives the views named in the
// headings; a change has to be made in both places.
const std::vector<ExplorerCommand> &returnMenu() {
    static const std::vector<ExplorerCommand> entries = [] {
        std::vector<ExplorerCommand> e{
            command("RetSales", "Sales", "08.06.01", "Sales Return", "FSales", {},
                    {write("txtVrType", "11")}),
            command("RetMSales", "Manual Sales", "08.06.02", "Manual Sales Return", "FSales2", {},
                    {write("txtVrType", "55")}),
            command("RetPur", "Purchase", "08.06.03", "Purchase Return", "FPurch",
                    {FormStep::property(QStringLiteral("ShowProject"), false)},
                    {write("txtmVrType", "13")}),
            command("RetMPurch", "Manual Purch.", "08.06.04", "Manual Purchase Return", "FPurch2",
                    {}, {write("txtmVrType", "57")}),
        };
        // Commands start with listHeading true, so it is turned off here for the whole menu.
        for (ExplorerCommand &c : e)
            c.listHeading = false;
        return e;
    }();
    return entries;
}

// Pairs by position with documentViewMenuCaptions; an entry has to be added or moved in both.
QStringList documentViewMenuKeys() {
    return {QStringLiteral("LargeIcon"), QStringLiteral("SmallIcon"), QStringLiteral("List"),
            QStringLiteral("Details")};
}

QStringList documentViewMenuCaptions() {
    return {QStringLiteral("Large Icon"), QStringLiteral("Small Icon"), QStringLiteral("List"),
            QStringLiteral("Details")};
}

} // namespace tarvik::trading::stock
