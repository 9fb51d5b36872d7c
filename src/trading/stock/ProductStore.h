#pragma once

#include "core/session/AmountField.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"
#include "platform/StoredCopy.h"
#include "trading/stock/ProductUnits.h"
#include "trading/stock/StockRefusal.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace tarvik::trading::stock {

// Products: QEL0004, its units (QEL0004UNIT), its travel attributes (ProductMaster) and its
// opening stock rows (QEL0015).
//
//   ProductRecord p = ...;                                   // gathered by FInvRecord
//   if (auto refusal = checkRecordProduct(db, p)) ...        // the first refusal, as data
//   qint64 code = saveProduct(db, year, p, saver);           // one transaction
//
// A new product takes its code from the counter "PMNO", drawn before the transaction; the user
// code's uniqueness is checked again inside it (StockRefused), backed by a unique index. Stock
// moves by the save's own quantities: a new product's opening goes into both stock rows; an
// edited opening adds its change to the running row; a changed unit factor recounts the
// product's running row.

// Travel attributes (ProductMaster), as typed.
struct TravelAttributes {
    QString type;
    QString description;
    QString vatable;
    QString ccRateCode;
    QString dinersCode;
    QString allowCrs;
    QString crsCode;
    QString allowRouting;
    QString payConsultantComm;
    QString defaultBsp;
    QString defaultCommNominal;
    qint64 defaultCommCode = 0;
};

struct ProductRecord {
    std::optional<qint64> editing; // the stored product's PMCODE while one is edited
    QString userCode;
    QString name;
    QString alias;
    qint64 groupCode = 0;
    qint64 brandCode = 0;
    QString baseUnit;
    qint64 taxNo = 0;
    platform::Money taxRate;
    qint64 salesAccount = 0;
    qint64 purchaseAccount = 0;
    qint64 commissionAccount = 0;
    QString salesAccountName; // the boxes the checks read
    QString purchaseAccountName;
    QString commissionAccountName;
    int itemType = 0; // 0 stock, 1 non-stock, 2 service item
    platform::Quantity reorder;
    platform::Quantity reorderQty;
    qint64 chemCode = 0;
    std::vector<ProductUnit> units;
    // The product record writes these; the wizard writes none.
    std::optional<TravelAttributes> travel;
    // The total opening as the box shows it (the units' total); none for an empty box.
    std::optional<platform::Quantity> totalOpening;
    core::GatheredCells cells; // what the window could not read, refused first
};

// Who saves, and the program date.
struct Saver {
    qint64 uid = 0;
    QDate date;
};

// A product as loaded into the record form.
struct LoadedProduct {
    ProductRecord record;
    // The header rows come only with the product's opening row of the year.
    bool headerFound = false;
    QString groupName;
    QString brandName;
    QString chemicalName;
    QString salesAccountName;
    QString purchaseAccountName;
    QString commissionAccountName;
    platform::Quantity opening; // PMSTOCKIN - PMSTOCKOUT of the opening row
    QDate lastUpdate;
    qint64 uid = 0;
    std::vector<ProductUnit> units;
    std::optional<TravelAttributes> travel;
};

LoadedProduct loadProduct(const platform::Db &db, const core::YearContext &year, qint64 product);
// The stored rows the product record shows (the product, its travel attributes, its units without
// the last costs purchases keep in them, its opening), read before loadProduct: a change is saved
// only while they are unchanged (StoredCopy).
platform::StoredCopy productCopy(const platform::Db &db, const core::YearContext &year,
                                 qint64 product);

// The record's checks in order: code, tax code, the three accounts, a user code another product
// holds, name.
std::optional<StockRefusal> checkRecordProduct(const platform::Db &db, const ProductRecord &p);
// The wizard's checks in order: code, user code held, name, group, tax code, base unit,
// accounts, base unit among the units.
std::optional<StockRefusal> checkWizardProduct(const platform::Db &db, const ProductRecord &p);

// Writes a checked product in one transaction and gives its code. `brandName`: for the wizard,
// a brand code of 0 takes the brand of that name, created with the next code when missing.
qint64 saveProduct(const platform::Db &db, const core::YearContext &year, const ProductRecord &p,
                   const Saver &saver);
qint64 saveWizardProduct(const platform::Db &db, const core::YearContext &year, ProductRecord p,
                         const QString &brandName, const Saver &saver);

// The stored opening split of a total: above 0 into PMSTOCKIN, below 0 into PMSTOCKOUT, so that
// PMSTOCKIN - PMSTOCKOUT reads back the total.
std::pair<platform::Quantity, platform::Quantity> openingSplit(const platform::Quantity &total);

// The units products use, in the order the query gives them.
QStringList unitsInUse(const platform::Db &db);

// The tax code's rate, when the number is one (Enter in the tax box).
std::optional<platform::Money> taxRateOf(const platform::Db &db, qint64 taxNo);

// Deleting a product from an explorer: refused while a unit holds an opening quantity, or while
// the product stands on a line of the year's orders, invoices, returns or transfers; otherwise
// the product goes with its units, travel attributes, batches and stock rows in one transaction.
//
//   if (const ProductDeletion d = deleteProduct(db, yearId, code); d != ProductDeletion::Allowed)
//       show(productDeletionMessage(d));
enum class ProductDeletion { Allowed, OpeningBalance, UsedThisYear };

// The refusal's message ("" when allowed).
QString productDeletionMessage(ProductDeletion check);

// The opening quantities first, then the year's quotation, purchase order, sales, purchase,
// sales return, purchase return and transfer lines. A year id that is not four digits is refused.
ProductDeletion productDeletionCheck(const platform::Db &db, const QString &yearId,
                                     qint64 productCode);

// Checks again and deletes inside one transaction; the refusal when one holds (nothing deleted).
ProductDeletion deleteProduct(const platform::Db &db, const QString &yearId, qint64 productCode);

// The explorers' Delete as a whole: without the delete right (`mayDelete`) the denial naming the
// list's kind; then "Do you Want to Delete ?", the checks and the deletion, each refusal or error
// in a box (through Messages). True when the product was deleted.
bool askAndDeleteProduct(const platform::Db &db, const QString &yearId, qint64 productCode,
                         bool mayDelete, const QString &kind, QWidget *parent = nullptr);

} // namespace tarvik::trading::stock
