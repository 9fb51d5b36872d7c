/*
 * Holds one car, tour or rail row as named text fields and tags, and moves it between grid and
 * frame through a per-grid table of columns. The constructor calls open(), which loads the grid's
 * current row and looks the supplier up again; the change methods then work on the fields alone,
 * and save() writes them back and runs the grid's change step. Field texts are what the user sees,
 * while tags hold the supplier code, the payable amount and the exchange rate. Storing a field
 * calls no other method, so the caller must run the matching change method after an edit.
 */
#include "travel/folder/ServiceItemDialog.h"

#include "core/lookups/CodeLookups.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Rounding.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/ServiceAmounts.h"
#include "travel/folder/ServiceGrids.h"
#include "travel/folder/SupplierCommission.h"

namespace tarvik::travel::folder {

using platform::Money;

namespace {

// Every grid other than tour and rail falls to "Car", here and in exchange() and productCode(), so
// a new kind of row needs its own case in all three.
QString kindPrefix(FolderGrid grid) {
    switch (grid) {
    case FolderGrid::GrdTour:
        return QStringLiteral("Tour");
    case FolderGrid::GrdRail:
        return QStringLiteral("Rail");
    default:
        return QStringLiteral("Car");
    }
}

} // namespace

// One field of the frame and the grid column it is exchanged with.
struct ServiceItemDialog::Exchange {
    // Text goes both ways unchanged, while Date and Amount are parsed and rewritten in display
    // form. The two Tag kinds use the control's tag instead of its field, so one control can serve
    // two columns.
    enum Kind { Text, Date, Amount, SupplierTag, PayableTag } kind;
    const char *role; // the control's name after "txt"/"dtp"/"cmb" and the prefix
    int column;
};

const std::vector<ServiceItemDialog::Exchange> &ServiceItemDialog::exchange() const {
    using E = Exchange;
    // Supplier and HC each appear twice: the supplier's name is column 0 and its code column 12,
    // the home amount is column 21 and the payable column 10. Columns not listed, such as 13 to
    // 17, are neither read nor written by the dialog.
    static const std::vector<Exchange> car = {
        {E::Text, "Supplier", 0}, {E::SupplierTag, "Supplier", 12},
        {E::Text, "Type", 1},     {E::Text, "Pickup", 2},
        {E::Text, "Dropoff", 3},  {E::Date, "Datein", 4},
        {E::Date, "Dateout", 5},  {E::Text, "Days", 6},
        {E::Text, "Rate", 7},     {E::Text, "KM", 8},
        {E::Text, "Status", 9},   {E::PayableTag, "HC", 10},
        {E::Text, "VNo", 11},     {E::Text, "Payment", 18},
        {E::Text, "Curr", 19},    {E::Amount, "LC", 20},
        {E::Amount, "HC", 21},    {E::Text, "CommOn", 22},
    };
    // A tour has no Rate or KM, so its status and payable sit at 7 and 8 instead of the car's 9
    // and 10.
    static const std::vector<Exchange> tour = {
        {E::Text, "Supplier", 0}, {E::SupplierTag, "Supplier", 12},
        {E::Text, "Type", 1},     {E::Text, "Pickup", 2},
        {E::Text, "Dropoff", 3},  {E::Date, "Datein", 4},
        {E::Date, "Dateout", 5},  {E::Text, "Days", 6},
        {E::Text, "Status", 7},   {E::PayableTag, "HC", 8},
        {E::Text, "VNo", 10},     {E::Text, "Payment", 18},
        {E::Text, "Curr", 19},    {E::Amount, "LC", 20},
        {E::Amount, "HC", 21},    {E::Text, "CommOn", 22},
    };
    // Rail keeps the supplier code in column 13, not 12, and has departure and arrival dates and
    // times in place of a day count.
    static const std::vector<Exchange> rail = {
        {E::Text, "Supplier", 0}, {E::SupplierTag, "Supplier", 13},
        {E::Text, "Type", 1},     {E::Text, "From", 2},
        {E::Date, "DepDate", 3},  {E::Text, "DepTime", 4},
        {E::Text, "To", 5},       {E::Date, "ArrDate", 6},
        {E::Text, "ArrTime", 7},  {E::Text, "Status", 8},
        {E::PayableTag, "HC", 9}, {E::Text, "VNo", 11},
        {E::Text, "Payment", 18}, {E::Text, "Curr", 19},
        {E::Amount, "LC", 20},    {E::Amount, "HC", 21},
        {E::Text, "CommOn", 22},
    };
    return grid_ == FolderGrid::GrdTour ? tour : grid_ == FolderGrid::GrdRail ? rail : car;
}

// Turns a role into the key used in the field and tag maps; for a car, "LC" gives "txtCarLC". The
// keys are case-sensitive, so the irregular spellings below must stay exactly as they are, and a
// role not handled specially gets the "txt" form.
QString ServiceItemDialog::control(const QString &role) const {
    const QString kind = kindPrefix(grid_);
    if (role == QLatin1String("UCode"))
        return grid_ == FolderGrid::GrdRail ? QStringLiteral("txtRailUcode")
                                            : QStringLiteral("txt%1UCode").arg(kind);
    if (role == QLatin1String("SuppName"))
        return grid_ == FolderGrid::GrdCar    ? QStringLiteral("lblCarSuppName")
               : grid_ == FolderGrid::GrdTour ? QStringLiteral("lblSupName")
                                              : QStringLiteral("lblRailSupplier");
    if (role == QLatin1String("CommOn"))
        return QStringLiteral("Cmb%1CommOn").arg(kind);
    if (role == QLatin1String("Status") || role == QLatin1String("Payment"))
        return QStringLiteral("cmb%1%2").arg(kind, role);
    // Both spellings must give one key: the exchange tables use "Datein", the date methods
    // "DateIn".
    if (role == QLatin1String("DateIn") || role == QLatin1String("Datein"))
        return QStringLiteral("dtp%1Datein").arg(kind);
    if (role == QLatin1String("DateOut") || role == QLatin1String("Dateout"))
        return QStringLiteral("dtp%1Dateout").arg(kind);
    if (role == QLatin1String("DepDate") || role == QLatin1String("ArrDate"))
        return QStringLiteral("dtpRail%1").arg(role);
    return QStringLiteral("txt%1%2").arg(kind, role);
}

QString ServiceItemDialog::frameName() const {
    return QStringLiteral("Frm%1").arg(kindPrefix(grid_));
}

// The code selects the supplier's commission row, both for its basis and for its percentage.
qint64 ServiceItemDialog::productCode() const {
    return grid_ == FolderGrid::GrdTour ? 6 : grid_ == FolderGrid::GrdRail ? 7 : 3;
}

ServiceItemDialog::ServiceItemDialog(FolderWindow &window, FolderGrid grid)
    : window_(window), grid_(grid) {
    open();
}

// Fills every field and tag first, then corrects the supplier's fields from the party record, so
// the lookup wins over the name stored in the row.
void ServiceItemDialog::open() {
    const core::STDGRID &g = window_.grid(grid_);
    const int row = g.Row();
    const platform::Db &db = window_.context().company;
    const QString supplier = control(QStringLiteral("Supplier"));
    for (const Exchange &e : exchange()) {
        const QString cell = g.Grd(row, e.column);
        const QString name = control(QString::fromLatin1(e.role));
        switch (e.kind) {
        case Exchange::Text:
            setField(name, cell);
            break;
        case Exchange::Date: {
            const QDate date = platform::dates::parseDisplay(cell.trimmed());
            // An empty or unreadable date cell shows the working date, and save() then writes that
            // date into the row.
            setField(name, platform::dates::toDisplay(
                               date.isValid() ? date : window_.context().workingDate));
            break;
        }
        case Exchange::Amount:
            setField(name, core::leadingAmount(cell).toString(2));
            break;
        case Exchange::SupplierTag:
            setTag(name, cell);
            break;
        case Exchange::PayableTag:
            setTag(name, cell);
            break;
        }
    }
    // Taken before the field is overwritten below, since this is the basis the row was saved with.
    const QString storedBasis = field(control(QStringLiteral("CommOn")));
    // The stored code is looked up again: a party that is no supplier (or none) clears the name.
    const QString code = core::LookupParty(
        db, false, QStringLiteral("PRTYCODE"), QString::number(core::leadingWhole(tag(supplier))),
        core::LookupTarget::custom(
            [this](const QString &t) { setField(control(QStringLiteral("UCode")), t); }),
        core::LookupTarget::custom([this, supplier](const QString &t) { setField(supplier, t); }),
        QStringLiteral("S"));
    setTag(supplier, code);
    // With a supplier basis of "Sales" and "Gross" stored in the row, "Gross" stays; with supplier
    // code 0 the result is "Purchase" whatever the row held.
    QString basis = CommOnFromSupplier(db, core::leadingWhole(code), productCode());
    // The basis stored with the item wins over the supplier's own; no supplier buys at cost.
    if (core::leadingWhole(code) == 0)
        basis = QStringLiteral("Purchase");
    else if (!storedBasis.isEmpty())
        basis = storedBasis;
    setField(control(QStringLiteral("CommOn")), basis);
    setField(control(QStringLiteral("SuppName")), field(supplier));
}

// The lookup writes the user code and name through the two targets and its returned code becomes
// the supplier's tag, which save() needs for the commission. The label is copied last so that it
// shows the new name.
void ServiceItemDialog::userCodeChanged() {
    const QString ucode = control(QStringLiteral("UCode"));
    const QString supplier = control(QStringLiteral("Supplier"));
    const QString code = core::LookupParty(
        window_.context().company, false, QStringLiteral("PRTYUSRCODE"), field(ucode),
        core::LookupTarget::custom([this, ucode](const QString &t) { setField(ucode, t); }),
        core::LookupTarget::custom([this, supplier](const QString &t) { setField(supplier, t); }),
        QStringLiteral("S"));
    setTag(supplier, code);
    setField(control(QStringLiteral("SuppName")), field(supplier));
}

// From the 10th to the 14th gives 4 days, and an end before the start gives a negative count. If
// either date cannot be read the days stay as they are. Rail leaves at once because it has neither
// these date controls nor a day count.
void ServiceItemDialog::dateChanged() {
    if (grid_ == FolderGrid::GrdRail)
        return;
    const QDate in = platform::dates::parseDisplay(field(control(QStringLiteral("DateIn"))));
    const QDate out = platform::dates::parseDisplay(field(control(QStringLiteral("DateOut"))));
    if (in.isValid() && out.isValid())
        setField(control(QStringLiteral("Days")), QString::number(in.daysTo(out)));
}

// The reverse of dateChanged(): a start on the 10th and 4 days put the end on the 14th. Without a
// readable start the end date is left alone.
void ServiceItemDialog::daysChanged() {
    if (grid_ == FolderGrid::GrdRail)
        return;
    const QDate in = platform::dates::parseDisplay(field(control(QStringLiteral("DateIn"))));
    if (in.isValid())
        setField(control(QStringLiteral("DateOut")),
                 platform::dates::toDisplay(
                     in.addDays(core::leadingWhole(field(control(QStringLiteral("Days")))))));
}

// A rate of 0.35 over 200 gives "70.00". Only the amount in the item's currency changes here; the
// home amount follows when amountLeft() runs.
void ServiceItemDialog::rateOrKmLeft() {
    if (grid_ != FolderGrid::GrdCar)
        return;
    setField(control(QStringLiteral("LC")),
             platform::timesFactor(core::leadingAmount(field(control(QStringLiteral("Rate")))),
                                   core::leadingAmount(field(control(QStringLiteral("KM")))),
                                   platform::Round::FourPlaces)
                 .toString(2));
}

// Reads the rate afresh each time, keeps it as the currency's tag and converts: 70 at a rate of
// 0.5 gives a home amount of "35.00".
void ServiceItemDialog::amountLeft() {
    const QString curr = control(QStringLiteral("Curr"));
    // Cleared first so that a currency without a row does not keep the rate of the one before it.
    setTag(curr, QStringLiteral("0"));
    const auto rate = window_.context().company.rows(
        QStringLiteral("SELECT ExRate FROM CURN100 WHERE CID = ?"), {field(curr)});
    if (!rate.empty())
        setTag(curr, rate.front().money(QStringLiteral("ExRate")).toPlainText());
    const QString lcBox = control(QStringLiteral("LC"));
    const Money lc = core::leadingAmount(field(lcBox));
    setField(lcBox, lc.toString(2));
    const Money exRate = core::leadingAmount(tag(curr));
    // An unknown currency converts at par.
    const Money hc =
        exRate.isZero() ? lc : platform::timesFactor(lc, exRate, platform::Round::FourPlaces);
    setField(control(QStringLiteral("HC")), hc.toString(2));
}

// The list's columns are name, user code and party code; a short row gives empty texts. Unlike
// userCodeChanged(), a pick also replaces the commission basis with the supplier's own.
void ServiceItemDialog::supplierPicked(const QStringList &cells) {
    const auto cell = [&](int i) { return i < cells.size() ? cells.at(i) : QString(); };
    const QString supplier = control(QStringLiteral("Supplier"));
    setTag(supplier, cell(2));
    setField(supplier, cell(0));
    setField(control(QStringLiteral("UCode")), cell(1));
    setField(control(QStringLiteral("SuppName")), cell(0));
    setField(
        control(QStringLiteral("CommOn")),
        CommOnFromSupplier(window_.context().company, core::leadingWhole(cell(2)), productCode()));
}

// Leaves both amounts alone. The tag set here lasts only until amountLeft(), which replaces it
// with the rate from the table.
void ServiceItemDialog::currencyPicked(const QStringList &cells) {
    const QString curr = control(QStringLiteral("Curr"));
    setTag(curr, cells.value(2));
    setField(curr, cells.value(1));
}

// Meant for rail, the one kind whose exchange table has From and To; on another grid save() would
// not write the field.
void ServiceItemDialog::stationPicked(bool from, const QStringList &cells) {
    setField(control(from ? QStringLiteral("From") : QStringLiteral("To")), cells.value(1));
}

// Works on the row that is current now, so the grid must still stand on the row the dialog was
// opened from.
void ServiceItemDialog::save() {
    const QString hcBox = control(QStringLiteral("HC"));
    const QString supplier = control(QStringLiteral("Supplier"));
    const Money payable = PayableFromHC(
        window_.context().company, core::leadingWhole(tag(supplier)),
        core::leadingAmount(field(hcBox)), field(control(QStringLiteral("CommOn"))), productCode());
    // Must come before the loop, which copies this tag into the payable column.
    setTag(hcBox, payable.toPlainText());
    core::STDGRID &g = window_.grid(grid_);
    const int row = g.Row();
    for (const Exchange &e : exchange()) {
        const QString name = control(QString::fromLatin1(e.role));
        switch (e.kind) {
        case Exchange::Text:
            g.setGrd(row, e.column, field(name));
            break;
        case Exchange::Date:
            // Parsing and formatting again gives the grid one date form, whatever was typed.
            g.setGrd(row, e.column,
                     platform::dates::toDisplay(platform::dates::parseDisplay(field(name))));
            break;
        case Exchange::Amount:
            g.setGrd(row, e.column, core::leadingAmount(field(name)).toString(2));
            break;
        case Exchange::SupplierTag:
            g.setGrd(row, e.column, tag(name));
            break;
        case Exchange::PayableTag:
            // The payable is worked out to four places but stored in the row with two.
            g.setGrd(row, e.column, core::leadingAmount(tag(name)).toString(2));
            break;
        }
    }
    // Runs once every cell is written, so that the pricing rebuild sees the complete row.
    ServiceGrids &services = window_.services();
    if (grid_ == FolderGrid::GrdTour)
        services.txtGrdTour_Change();
    else if (grid_ == FolderGrid::GrdRail)
        services.txtGrdRail_Change();
    else
        services.txtGrdCar_Change();
}

} // namespace tarvik::travel::folder
