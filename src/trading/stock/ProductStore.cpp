/*
 * Checks, saves, loads and deletes products across QEL0004, its units, travel attributes and stock
 * rows. The check functions return the first refusal as data; the save functions expect a checked
 * record, hold its texts to their columns, draw a code for a new product and then write everything
 * in one transaction. An edit replaces the product's own rows but adjusts its stock rows in place,
 * so what the old rows and the old opening held must be read before they are overwritten. Deletion
 * repeats its checks in the transaction that removes the rows.
 */
#include "trading/stock/ProductStore.h"

#include "core/posting/NumberSeries.h"
#include "core/posting/StockQuantities.h"
#include "core/session/ProgramTitle.h"
#include "platform/Dialect.h"
#include "platform/Messages.h"
#include "platform/RowWriter.h"
#include "trading/stock/CodeTables.h"

#include <QHash>
#include <map>

namespace tarvik::trading::stock {

using platform::Db;
using platform::Money;
using platform::Quantity;
using platform::Row;

namespace {

// Shared by the checks made before a save and the repeat inside it, so the user reads the same
// words whichever one refuses.
const QString ProductCodeTaken =
    QStringLiteral("Product Code is Existing,Please Specify Another Code");

// An edited product's own row is left out, so keeping its code is no clash. For a new product the
// excluded code is 0, and a match under any other PMCODE counts as taken.
bool userCodeTaken(const Db &db, const QString &userCode, const std::optional<qint64> &editing) {
    return db
        .row(QStringLiteral("SELECT PMCODE FROM QEL0004 WHERE PMUSERCODE = ? AND PMCODE <> ?"),
             {userCode.trimmed(), editing.value_or(0)})
        .has_value();
}

// Judges the account names in the boxes, not the account codes that productRow stores. Both the
// record and the wizard checks use it, so the three accounts are asked for in the same order in
// each.
std::optional<StockRefusal> accountRefusal(const ProductRecord &p) {
    if (p.salesAccountName.trimmed().isEmpty())
        return StockRefusal{QStringLiteral("Please specify the Sales A/c"),
                            QStringLiteral("txtAccountName")};
    if (p.purchaseAccountName.trimmed().isEmpty())
        return StockRefusal{QStringLiteral("Please specify the Purchase A/c"),
                            QStringLiteral("txtPMPURAC")};
    if (p.commissionAccountName.trimmed().isEmpty())
        return StockRefusal{QStringLiteral("Please specify the Commission A/c"),
                            QStringLiteral("txtPMCOMMAC")};
    return std::nullopt;
}

qint64 drawProductCode(const Db &db, const core::YearContext &year) {
    return core::drawNumber(db, year, QStringLiteral("PMNO"));
}

// Repeats the check inside the save's transaction, since another user may have stored the code
// after the form was checked. It throws instead of returning, so the save is left before its
// commit.
void refuseTakenUserCode(const Db &db, const ProductRecord &p) {
    if (userCodeTaken(db, p.userCode, p.editing))
        throw StockRefused({ProductCodeTaken, QStringLiteral("TxtCode"), -1, true});
}

// An edit deletes the stored row and inserts this one, so a QEL0004 column that is not listed here
// does not keep its stored value. The fixed values, such as PMSTATUS 0, are likewise written again
// on every save. A new column that must survive an edit has to be carried through ProductRecord
// and loadProduct too.
platform::RowValues productRow(qint64 code, const ProductRecord &p, const Saver &saver) {
    return {{"PMCODE", code},
            {"PMUSERCODE", p.userCode.trimmed()},
            {"PMALIAS", p.alias.trimmed()},
            {"PMNAME", p.name.trimmed()},
            {"PGRCODE", p.groupCode},
            {"PMBCODE", p.brandCode},
            {"PMUNIT", p.baseUnit.trimmed()},
            {"PMUNITVALUE", 1},
            {"TAXNO", p.taxNo},
            {"TAXRATE", p.taxRate.toVariant()},
            {"PMNACCODE", p.salesAccount},
            {"PMTYPE", p.itemType},
            {"PMREORDER", p.reorder.toVariant()},
            {"PMREORDERQty", p.reorderQty.toVariant()},
            {"PMSTATUS", 0},
            {"PMDES1", QStringLiteral("d")},
            {"PMDES2", QStringLiteral("d")},
            {"LUPDATE", saver.date},
            {"UID", saver.uid},
            {"CHEMCODE", p.chemCode},
            {"PMPURAC", p.purchaseAccount},
            {"PMCOMMAC", p.commissionAccount}};
}

// Only the nominal is trimmed; the other texts are stored as typed.
platform::RowValues travelRow(qint64 code, const TravelAttributes &t) {
    return {{"PMCODE", code},
            {"PMTYPE", t.type},
            {"PMDESCR", t.description},
            {"PMVATABLE", t.vatable},
            {"PMCCRATECODE", t.ccRateCode},
            {"DINERSCODE", t.dinersCode},
            {"ALLOWCRS", t.allowCrs},
            {"CRSCODE", t.crsCode},
            {"ALLOWROUTING", t.allowRouting},
            {"PAYCONSCOMM", t.payConsultantComm},
            {"DEFBSP", t.defaultBsp},
            {"DEFCOMMNOM", t.defaultCommNominal.trimmed()},
            {"DEFCOMMCODE", t.defaultCommCode}};
}

// A unit's row without its landed costs.
platform::RowValues unitRow(qint64 code, const ProductUnit &u) {
    // These columns also decide what productCopy watches in the unit rows. A column added here
    // becomes part of that comparison, so one that other programs update while the form is open
    // would then block the save.
    return {{"PMCODE", code},
            {"PMUNIT", u.unit},
            {"PMUNITVALUE", u.factor.toVariant()},
            {"SRATE", u.salesRate.toVariant()},
            {"SSRATE", u.specialRate.toVariant()},
            {"PRATE", u.purchaseRate.toVariant()},
            {"OPTBAL", u.opening.toVariant()}};
}

// The product's texts held to their columns before its code is drawn, so a refusal uses none up.
void checkProductTexts(const Db &db, const ProductRecord &p, const Saver &saver) {
    static const QHash<QString, QString> captions = {
        {QStringLiteral("PMUSERCODE"), QStringLiteral("Code")},
        {QStringLiteral("PMALIAS"), QStringLiteral("Alias")},
        {QStringLiteral("PMNAME"), QStringLiteral("Name")},
        {QStringLiteral("PMUNIT"), QStringLiteral("Base unit")}};
    // The row is built with code 0 because no code has been drawn yet. Using productRow itself
    // means the lengths are measured on the same trimmed values that will be inserted.
    platform::checkTextLengths(db, QStringLiteral("QEL0004"), productRow(0, p, saver),
                               platform::captionedFields(captions));
    static const QHash<QString, QString> travelCaptions = {
        {QStringLiteral("PMTYPE"), QStringLiteral("Type")},
        {QStringLiteral("PMDESCR"), QStringLiteral("Description")},
        {QStringLiteral("PMVATABLE"), QStringLiteral("Vatable")},
        {QStringLiteral("PMCCRATECODE"), QStringLiteral("CC Rate Code")},
        {QStringLiteral("DINERSCODE"), QStringLiteral("Diners Code")},
        {QStringLiteral("ALLOWCRS"), QStringLiteral("Allow via CRS")},
        {QStringLiteral("CRSCODE"), QStringLiteral("CRS Code")},
        {QStringLiteral("ALLOWROUTING"), QStringLiteral("Allow routing")},
        {QStringLiteral("PAYCONSCOMM"), QStringLiteral("Pay Consultant Comm")},
        {QStringLiteral("DEFBSP"), QStringLiteral("Defult to BSP")},
        {QStringLiteral("DEFCOMMNOM"), QStringLiteral("Defult Comm. Nominal")}};
    if (p.travel)
        platform::checkTextLengths(db, QStringLiteral("ProductMaster"), travelRow(0, *p.travel),
                                   platform::captionedFields(travelCaptions));
    // A unit row is checked on its own, and the lambda gives the caption "Unit" whichever column
    // is too long.
    for (const ProductUnit &u : p.units)
        platform::checkTextLengths(db, QStringLiteral("QEL0004UNIT"), unitRow(0, u),
                                   [](const QString &) { return QStringLiteral("Unit"); });
}

// A stored unit's factor and landed costs, which an edit keeps for a unit whose name stays.
struct StoredUnit {
    // Compared with the factor being saved, to find out whether the running stock needs a recount.
    Quantity factor;
    QVariant landedCosts[5];
};

// Keyed by the unit name as stored. A unit renamed in the form finds no entry under its new name,
// so it is treated as a new unit and its landed costs start at 0.
std::map<QString, StoredUnit> storedUnits(const Db &db, qint64 code) {
    std::map<QString, StoredUnit> units;
    for (const Row &r : db.rows(QStringLiteral("SELECT PMUNIT, PMUNITVALUE, LC1, LC2, LC3, LC4, "
                                               "LC5 FROM QEL0004UNIT WHERE PMCODE = ?"),
                                {code})) {
        StoredUnit u{r.quantity(QStringLiteral("PMUNITVALUE")), {}};
        // The costs are read by position: PMUNIT is column 0 and PMUNITVALUE column 1, so LC1 to
        // LC5 are columns 2 to 6. Changing the SELECT list means changing this offset.
        for (int i = 0; i < 5; ++i)
            u.landedCosts[i] = Money::fromVariant(r.at(2 + i)).toVariant();
        units[r.text(QStringLiteral("PMUNIT"))] = u;
    }
    return units;
}

// With an empty `kept`, as for a new product, the five landed costs are written as 0. On an edit a
// unit found in it gets its stored costs back, since the form does not carry them and the old rows
// are already deleted.
void insertUnitRows(const Db &db, qint64 code, const std::vector<ProductUnit> &units,
                    const std::map<QString, StoredUnit> &kept) {
    for (const ProductUnit &u : units) {
        platform::RowValues row = unitRow(code, u);
        const auto it = kept.find(u.unit);
        for (int i = 0; i < 5; ++i)
            row.set(QStringLiteral("LC%1").arg(i + 1),
                    it == kept.end() ? QVariant(0) : it->second.landedCosts[i]);
        platform::insertRow(db, QStringLiteral("QEL0004UNIT"), row);
    }
}

// Both the first and the last day of the year get the same split, as a new product has no
// movements yet that could set them apart. Later edits expect the row of the first day to exist:
// without it saveProduct leaves the stock alone and loadProduct finds no header.
void insertStockRows(const Db &db, const core::YearContext &year, qint64 code, Quantity total) {
    const auto [in, out] = openingSplit(total);
    for (const QDate &date : {year.start, year.end})
        platform::insertRow(db, QStringLiteral("QEL0015"),
                            {{"BDATE", date},
                             {"PMCODE", code},
                             {"PMSTOCKIN", in.toUnitsVariant()},
                             {"PMSTOCKOUT", out.toUnitsVariant()}});
}

// A code of 0 or below means no account was chosen and gives an empty name without a query.
QString accountName(const Db &db, qint64 code) {
    if (code <= 0)
        return {};
    return platform::toText(
        db.scalar(QStringLiteral("SELECT NANAME FROM QEL0011 WHERE NACCODE = ?"), {code}));
}

} // namespace

// At most one side is filled, and neither is ever negative: 12 gives (12, 0), -5 gives (0, 5) and
// 0 gives (0, 0).
std::pair<Quantity, Quantity> openingSplit(const Quantity &total) {
    if (total > Quantity())
        return {total, {}};
    if (total < Quantity())
        return {{}, -total};
    return {};
}

std::optional<StockRefusal> checkRecordProduct(const Db &db, const ProductRecord &p) {
    if (p.userCode.isEmpty())
        return StockRefusal{QStringLiteral("Please specify the Product Code"),
                            QStringLiteral("TxtCode")};
    if (p.taxNo == 0)
        return StockRefusal{QStringLiteral("Please specify the Tax Code"),
                            QStringLiteral("txttaxNo")};
    if (auto refusal = accountRefusal(p))
        return refusal;
    // Passing `editing` lets an edited product keep its own code. The answer can be out of date by
    // the time of the save, which is why saveProduct asks again.
    if (userCodeTaken(db, p.userCode, p.editing))
        return StockRefusal{ProductCodeTaken, QStringLiteral("TxtCode"), -1, true};
    if (p.name.isEmpty())
        return StockRefusal{QStringLiteral("Please Specify the Product Name"),
                            QStringLiteral("txtName")};
    return std::nullopt;
}

std::optional<StockRefusal> checkWizardProduct(const Db &db, const ProductRecord &p) {
    if (p.userCode.isEmpty())
        return StockRefusal{QStringLiteral("Please specify the Product Code"),
                            QStringLiteral("TxtCode"), 1};
    // The wizard only creates products, so no row is excluded from the search.
    if (userCodeTaken(db, p.userCode, std::nullopt))
        return StockRefusal{ProductCodeTaken, QStringLiteral("TxtCode"), -1, true};
    if (p.name.isEmpty())
        return StockRefusal{QStringLiteral("Please Specify the Product Name"),
                            QStringLiteral("txtName"), 1, true};
    if (p.groupCode == 0)
        return StockRefusal{QStringLiteral("Please Specify the Group Name"),
                            QStringLiteral("cmdH2Grd"), 2, true};
    // The record window refuses a product without a tax code: the wizard asks for it here.
    if (p.taxNo == 0)
        return StockRefusal{QStringLiteral("Please specify the Tax Code"),
                            QStringLiteral("txttaxNo"), 3, true};
    if (p.baseUnit.isEmpty())
        return StockRefusal{QStringLiteral("Please Select the Unit"), QStringLiteral("txtBaseUnit"),
                            3, true};
    if (auto refusal = accountRefusal(p))
        return refusal;
    bool baseUnitListed = false;
    std::map<QString, int> seen;
    // Names are compared exactly. With the units PCS, BOX, PCS the third row raises the count for
    // PCS to 2 and is refused. This return comes before the test for the base unit, so a duplicate
    // is reported first.
    for (const ProductUnit &u : p.units) {
        baseUnitListed = baseUnitListed || u.unit == p.baseUnit.trimmed();
        // Two rows of one unit cannot both be stored: the unit names a product's row.
        if (++seen[u.unit] > 1)
            return StockRefusal{QStringLiteral("Same unit already exists"),
                                QStringLiteral("cmbUnit"), 4};
    }
    // An empty unit list ends here too, because the flag is then never set.
    if (!baseUnitListed)
        return StockRefusal{QStringLiteral("Please Enter the Base Unit Details"),
                            QStringLiteral("cmbUnit"), 4, true};
    return std::nullopt;
}

qint64 saveProduct(const Db &db, const core::YearContext &year, const ProductRecord &p,
                   const Saver &saver) {
    // Runs before anything is drawn or written, so a value the window could not read neither uses
    // up a number nor reaches the tables.
    p.cells.refuseUnread();
    checkProductTexts(db, p, saver);
    // An edited product keeps its PMCODE, which its stock rows and the year's lines refer to.
    const qint64 code = p.editing ? *p.editing : drawProductCode(db, year);
    // An empty opening box counts as 0, so on an edit it brings the stored opening down to 0.
    const Quantity total = p.totalOpening.value_or(Quantity());
    platform::Transaction tx(db);
    refuseTakenUserCode(db, p);
    std::map<QString, StoredUnit> kept;
    std::optional<Row> opening;
    if (p.editing) {
        // Has to come before the deletes below: the landed costs and old factors exist only in the
        // rows about to go.
        kept = storedUnits(db, code);
        // Setting PMSTOCKIN to itself changes no figure but locks the row until the transaction
        // ends, and RETURNING hands back the old opening. A second save of the same product has to
        // wait here, so the difference worked out below cannot rest on an opening that someone
        // else is changing. If the row does not exist, `opening` stays empty and the stock is not
        // touched.
        opening = db.row(QStringLiteral("UPDATE QEL0015 SET PMSTOCKIN = PMSTOCKIN WHERE PMCODE = ? "
                                        "AND BDATE = ? RETURNING PMSTOCKIN, PMSTOCKOUT"),
                         {code, year.start});
        // Deleting and inserting again also removes units dropped from the form, and travel
        // attributes the record no longer has. QEL0015 is not in the list because its rows hold
        // the year's stock and are only adjusted.
        for (const char *table : {"QEL0004", "QEL0004UNIT", "ProductMaster"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE PMCODE = ?").arg(QLatin1String(table)),
                    {code});
    }
    platform::insertRow(db, QStringLiteral("QEL0004"), productRow(code, p, saver));
    if (p.travel)
        platform::insertRow(db, QStringLiteral("ProductMaster"), travelRow(code, *p.travel));
    // On an edit the units come after the delete, or their old rows would still stand beside them.
    insertUnitRows(db, code, p.units, kept);
    if (!p.editing) {
        insertStockRows(db, year, code, total);
    } else if (opening) {
        const auto [in, out] = openingSplit(total);
        db.exec(QStringLiteral("UPDATE QEL0015 SET PMSTOCKIN = ?, PMSTOCKOUT = ? WHERE PMCODE = ? "
                               "AND BDATE = ?"),
                {in.toUnitsVariant(), out.toUnitsVariant(), code, year.start});
        // Only units present both before and after the edit are compared. BOX going from 12 to 10
        // sets the flag; adding or removing a unit does not.
        bool factorChanged = false;
        for (const ProductUnit &u : p.units) {
            const auto it = kept.find(u.unit);
            factorChanged = factorChanged || (it != kept.end() && it->second.factor != u.factor);
        }
        // One branch or the other runs, not both. A changed factor calls for a full recount, as
        // the difference in opening cannot express it. Otherwise the two differences are enough: a
        // stored opening of 10 in and 0 out, changed to a total of -4, gives 0 in and 4 out, so
        // -10 is added to the in side and 4 to the out side, a net change of -14.
        if (factorChanged)
            core::RewriteStockRow(db, year, code);
        else
            core::AddToStockRow(
                db, year, code,
                in - Quantity::fromUnitsVariant(opening->value(QStringLiteral("PMSTOCKIN"))),
                out - Quantity::fromUnitsVariant(opening->value(QStringLiteral("PMSTOCKOUT"))));
    }
    tx.commit();
    return code;
}

// Takes the record by value because it clears and fills fields that the caller's copy should keep.
qint64 saveWizardProduct(const Db &db, const core::YearContext &year, ProductRecord p,
                         const QString &brandName, const Saver &saver) {
    p.cells.refuseUnread();
    // Clearing these makes the save create a product without travel attributes, whatever the
    // caller left in the record.
    p.editing.reset();
    p.travel.reset();
    checkProductTexts(db, p, saver);
    const qint64 code = drawProductCode(db, year);
    platform::Transaction tx(db);
    refuseTakenUserCode(db, p);
    // Done inside the transaction so that a brand created here is not kept if the product itself
    // fails to save. It must come before productRow, which reads the brand code.
    if (p.brandCode == 0)
        p.brandCode = brandCodeFor(db, brandName);
    platform::insertRow(db, QStringLiteral("QEL0004"), productRow(code, p, saver));
    // The empty map gives the units landed costs of 0.
    insertUnitRows(db, code, p.units, {});
    insertStockRows(db, year, code, p.totalOpening.value_or(Quantity()));
    tx.commit();
    return code;
}

// The unit rows are limited to the columns of unitRow, so a purchase that updates a landed cost
// while the form is open does not count as a change. For the stock only the two opening figures of
// the year's first day are watched, so the movements of the running row do not matter either.
platform::StoredCopy productCopy(const Db &db, const core::YearContext &year, qint64 product) {
    const platform::RowValues key{{"PMCODE", product}};
    return platform::StoredCopy::read(
        db, {{QStringLiteral("QEL0004"), key},
             {QStringLiteral("ProductMaster"), key},
             {QStringLiteral("QEL0004UNIT"), key, unitRow(product, {}).columns()},
             {QStringLiteral("QEL0015"),
              {{"PMCODE", product}, {"BDATE", year.start}},
              {QStringLiteral("PMSTOCKIN"), QStringLiteral("PMSTOCKOUT")}}});
}

// The `record` inside the result is not ready to save as it stands: units, travel attributes,
// opening and account names are put in LoadedProduct's own fields, and a caller has to carry them
// over into the ProductRecord it saves.
LoadedProduct loadProduct(const Db &db, const core::YearContext &year, qint64 product) {
    LoadedProduct l;
    // The brand and group are left joins, so a product whose brand or group row is gone still
    // loads, with that name empty. The stock row is an inner join: without an opening row for the
    // year's first day there is no header and headerFound stays false, although the units and
    // travel attributes below are still read.
    const auto header = db.row(
        QStringLiteral("SELECT P.*, B.PMBRAND, G.PGRROUP, S.PMSTOCKIN AS OPENIN, S.PMSTOCKOUT AS "
                       "OPENOUT FROM QEL0004 P LEFT JOIN QEL0004BRAND B ON B.PMBCODE = P.PMBCODE "
                       "LEFT JOIN QEL0016 G ON G.PGRCODE = P.PGRCODE INNER JOIN QEL0015 S ON "
                       "S.PMCODE = P.PMCODE AND S.BDATE = ? WHERE P.PMCODE = ?"),
        {year.start, product});
    if (header) {
        ProductRecord &r = l.record;
        l.headerFound = true;
        r.editing = product;
        r.userCode = header->text(QStringLiteral("PMUSERCODE"));
        r.name = header->text(QStringLiteral("PMNAME"));
        r.alias = header->text(QStringLiteral("PMALIAS"));
        r.groupCode = header->integer(QStringLiteral("PGRCODE"));
        r.brandCode = header->integer(QStringLiteral("PMBCODE"));
        r.baseUnit = header->text(QStringLiteral("PMUNIT"));
        r.taxNo = header->integer(QStringLiteral("TAXNO"));
        r.taxRate = header->money(QStringLiteral("TAXRATE"));
        r.reorder = header->quantity(QStringLiteral("PMREORDER"));
        r.reorderQty = header->quantity(QStringLiteral("PMREORDERQty"));
        r.salesAccount = header->integer(QStringLiteral("PMNACCODE"));
        r.purchaseAccount = header->integer(QStringLiteral("PMPURAC"));
        r.commissionAccount = header->integer(QStringLiteral("PMCOMMAC"));
        r.itemType = int(header->integer(QStringLiteral("PMTYPE")));
        r.chemCode = header->integer(QStringLiteral("CHEMCODE"));
        l.brandName = header->text(QStringLiteral("PMBRAND"));
        // No brand name means the brand row is missing or has no name, so the code is dropped
        // instead of being saved again.
        if (header->isNull(QStringLiteral("PMBRAND")))
            r.brandCode = 0;
        l.groupName = header->text(QStringLiteral("PGRROUP"));
        l.salesAccountName = accountName(db, r.salesAccount);
        l.purchaseAccountName = accountName(db, r.purchaseAccount);
        l.commissionAccountName = accountName(db, r.commissionAccount);
        if (r.chemCode > 0)
            l.chemicalName = ingredientName(db, r.chemCode);
        // Reverses openingSplit: 0 in and 5 out reads back as -5.
        l.opening = Quantity::fromUnitsVariant(header->value(QStringLiteral("OPENIN"))) -
                    Quantity::fromUnitsVariant(header->value(QStringLiteral("OPENOUT")));
        l.lastUpdate = header->date(QStringLiteral("LUPDATE"));
        l.uid = header->integer(QStringLiteral("UID"));
    }
    for (const Row &u :
         db.rows(QStringLiteral("SELECT * FROM QEL0004UNIT WHERE PMCODE = ?"), {product}))
        l.units.push_back({u.text(QStringLiteral("PMUNIT")),
                           u.quantity(QStringLiteral("PMUNITVALUE")),
                           u.money(QStringLiteral("SRATE")), u.money(QStringLiteral("SSRATE")),
                           u.money(QStringLiteral("PRATE")), u.quantity(QStringLiteral("OPTBAL"))});
    // Without a ProductMaster row `travel` stays unset, which differs from a row of empty texts:
    // saveProduct writes a row only when it is set. The values are listed in the order of the
    // fields of TravelAttributes, so the two must be changed together.
    if (const auto t =
            db.row(QStringLiteral("SELECT * FROM ProductMaster WHERE PMCODE = ?"), {product}))
        l.travel = TravelAttributes{
            t->text(QStringLiteral("PMTYPE")),      t->text(QStringLiteral("PMDESCR")),
            t->text(QStringLiteral("PMVATABLE")),   t->text(QStringLiteral("PMCCRATECODE")),
            t->text(QStringLiteral("DINERSCODE")),  t->text(QStringLiteral("ALLOWCRS")),
            t->text(QStringLiteral("CRSCODE")),     t->text(QStringLiteral("ALLOWROUTING")),
            t->text(QStringLiteral("PAYCONSCOMM")), t->text(QStringLiteral("DEFBSP")),
            t->text(QStringLiteral("DEFCOMMNOM")),  t->integer(QStringLiteral("DEFCOMMCODE"))};
    return l;
}

// DISTINCT still returns one row for products that have no unit, and that null is skipped.
QStringList unitsInUse(const Db &db) {
    QStringList units;
    for (const Row &r : db.rows(QStringLiteral("SELECT DISTINCT PMUNIT FROM QEL0004")))
        if (!r.isNull(QStringLiteral("PMUNIT")))
            units << r.text(QStringLiteral("PMUNIT"));
    return units;
}

// An unknown tax number gives no value, which lets the caller tell it apart from a known one whose
// rate is 0.
std::optional<Money> taxRateOf(const Db &db, qint64 taxNo) {
    const auto r = db.row(QStringLiteral("SELECT TAXRATE FROM QEL0012 WHERE TAXNO = ?"), {taxNo});
    if (!r)
        return std::nullopt;
    return r->money(QStringLiteral("TAXRATE"));
}

QString productDeletionMessage(ProductDeletion check) {
    // There is no default case, so a compiler that checks enum switches can point out a value
    // added later without a message.
    switch (check) {
    case ProductDeletion::OpeningBalance:
        return QStringLiteral("Deletion is not possible, Opening balance found");
    case ProductDeletion::UsedThisYear:
        return QStringLiteral("Deletion is not possible");
    case ProductDeletion::Allowed:
        break;
    }
    return {};
}

ProductDeletion productDeletionCheck(const Db &db, const QString &yearId, qint64 productCode) {
    // The quantities are added up over the product's units and only a sum above 0 refuses:
    // openings of 10 and -4 give 6, so the product stays.
    const Quantity opening = Quantity::fromVariant(db.scalar(
        QStringLiteral("SELECT SUM(OPTBAL) FROM QEL0004UNIT WHERE PMCODE = ?"), {productCode}));
    if (opening > Quantity())
        return ProductDeletion::OpeningBalance;
    // These are the line tables of the given year only; lines of other years are not looked at. A
    // new kind of document with product lines needs its table here, or products used only there
    // could be deleted.
    for (const char *base : {"QEL0009QT_", "QEL0009PO_", "QEL0009SA_", "QEL0009PU_", "QEL0009SR_",
                             "QEL0009PR_", "QEL0009TR_INOUT_"}) {
        const QString table = platform::dialect::yearTable(QString::fromLatin1(base), yearId);
        if (db.row(QStringLiteral("SELECT PMCODE FROM %1 WHERE PMCODE = ?").arg(table),
                   {productCode}))
            return ProductDeletion::UsedThisYear;
    }
    return ProductDeletion::Allowed;
}

// The check runs in the same transaction as the deletes, so callers need not check first. A
// refusal returns before anything is written and without a commit.
ProductDeletion deleteProduct(const Db &db, const QString &yearId, qint64 productCode) {
    platform::Transaction t(db);
    if (const ProductDeletion check = productDeletionCheck(db, yearId, productCode);
        check != ProductDeletion::Allowed)
        return check;
    // The deletion from QEL0015 has no date condition, so the product's stock rows of all dates
    // go. A failure part way throws past the commit and none of the deletes is kept.
    for (const char *table : {"QEL0004", "QEL0004UNIT", "ProductMaster", "QEL0004BATCH", "QEL0015"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE PMCODE = ?").arg(QLatin1String(table)),
                {productCode});
    t.commit();
    return ProductDeletion::Allowed;
}

bool askAndDeleteProduct(const Db &db, const QString &yearId, qint64 productCode, bool mayDelete,
                         const QString &kind, QWidget *parent) {
    using platform::Messages;
    // Checked before the question, so a user without the right is not asked to confirm something
    // that will be denied.
    if (!mayDelete) {
        Messages::show(QStringLiteral("Your Permission To Delete Particular ") + kind +
                           QStringLiteral(" Is Denied"),
                       core::programTitle(), platform::Buttons::Ok, platform::Icon::Exclamation,
                       parent);
        return false;
    }
    if (!Messages::yes(QStringLiteral("Do you Want to Delete ?"), core::familyTitle(), parent))
        return false;
    // Only UserError is turned into a box here; other exceptions pass on to the caller. After a
    // refusal or a caught error the result is false, so a list that reloads on true is not
    // refreshed for nothing.
    try {
        const ProductDeletion check = deleteProduct(db, yearId, productCode);
        if (check == ProductDeletion::Allowed)
            return true;
        Messages::inform(productDeletionMessage(check), core::programTitle(), parent);
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                       platform::Icon::Critical, parent);
    }
    return false;
}

} // namespace tarvik::trading::stock
