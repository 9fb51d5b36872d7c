#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"
#include "trading/common/AccountGrid.h"
#include "trading/purchase/PurchaseDocumentStore.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::trading::purchase {

// Reading a stored purchase document back and deleting it:
//
//   auto doc = loadPurchaseDocument(db, year, 12, tranId);   // header, lines, extras, links
//   auto bills = purchaseBills(db, year, 12, "INV-9981", 30); // the number look-up
//   if (auto r = checkPurchaseDelete(db, year, 12, tranId)) ... // first refusal as data
//   deletePurchaseDocument(db, year, 12, tranId);            // one transaction
//
// The delete takes back everything the save wrote and runs its refusals again under its locks.

// A stored line with its product's user code, name and purchase account; a line whose product is
// gone keeps its own values with those empty.
struct StoredPurchaseLine {
    qint64 product = 0;
    QString userCode, name, unit, description, profitCentre;
    platform::Quantity qty;
    platform::Money rate, amount, vatPercent;
    qint64 vatCode = 0;
    qint64 purchaseAccount = 0;
    // The amount of the taken order's line of the same product; 0 when none.
    platform::Money orderAmount;
};

// A line read from a row holding the line's columns (PMCODE, PMUNIT, QTY, RATE, AMT, TAXNO,
// TAXPER, DESCRIPTION, PCID) and its product's (PMUSERCODE, PMNAME, PMPURAC); no order amount.
StoredPurchaseLine readPurchaseLine(const platform::Row &row);

struct StoredPurchase {
    qint64 tranId = 0;
    int vrType = 0;
    QString reference, number; // VRREF (an order from a folder: its folder number), BNO
    QDate date, billDate;      // BDATE, ORDDATE
    qint64 voucherNo = 0;      // an invoice's BSLNO
    qint64 supplier = 0;
    QString supplierName, address1, address2, address3;
    int mode = 1;
    platform::Money invoiceAmount, freight;
    QString description, projectId, projectName;
    int invType = 0;
    qint64 returnedTranId = 0;   // a return's invoice
    QString returnedBillNo;      // that invoice's BNO, when it exists
    qint64 takenOrderTranId = 0; // the order an invoice took
    qint64 purchaseAccount = 0;  // the purchase account its voucher posted, 0 when none
    QString purchaseAccountName;
    std::vector<StoredPurchaseLine> lines;
    std::vector<common::AccountLine> extras;
};

// The document of that type and TRANID: header and lines in one statement (SLNO order), its extra
// rows, the order it took with that order's line amounts, the posted purchase account. None when
// there is no such document or it has no lines.
std::optional<StoredPurchase> loadPurchaseDocument(const platform::Db &db,
                                                   const core::YearContext &year, int vrType,
                                                   qint64 tranId);

// A row of the bill list: BNO, BDATE, INVAMTPUR, TRANID and an invoice's BSLNO.
struct PurchaseBill {
    QString number;
    QDate date;
    platform::Money amount;
    qint64 tranId = 0;
    qint64 voucherNo = 0;
};

// The documents of the type that carry this number for this supplier, oldest first.
std::vector<PurchaseBill> purchaseBills(const platform::Db &db, const core::YearContext &year,
                                        int vrType, const QString &number, qint64 supplier);

// The year's invoices of every supplier that carry this bill number, which a return may give back.
std::vector<PurchaseBill> returnableInvoices(const platform::Db &db, const core::YearContext &year,
                                             const QString &number);

// The supplier's open order of that number; 0 when none.
qint64 openOrderTranId(const platform::Db &db, const core::YearContext &year, const QString &number,
                       qint64 supplier);

// LUPDATE and UID of the document's header; none without the row.
struct PurchaseStamp {
    QDate date;
    qint64 uid = 0;
};
std::optional<PurchaseStamp> purchaseStamp(const platform::Db &db, const core::YearContext &year,
                                           int vrType, qint64 tranId);

// The Delete refusals that read the database, on the stored document: an invoice whose reference
// is a number (a folder's), an invoice with an allocation, an order an invoice took. The first as
// data; none for a document that is no longer stored.
// A multiple-order invoice with a folder reference is deleted like any other.
std::optional<PurchaseRefusal> checkPurchaseDelete(const platform::Db &db,
                                                   const core::YearContext &year, int vrType,
                                                   qint64 tranId, bool multipleOrders = false);

// Deletes the document with everything its save wrote, in one transaction: its voucher, open
// items, VAT lines, bill record and stock (UnpostDocument), its rows and extra rows; an invoice
// frees the orders it took and removes its price-difference rows from the folder; a credit return
// gives back the raise it made on its invoice and recounts that invoice's returned amount.
// Refusals found inside: PurchaseRefused, nothing written. A document already gone is no error.
void deletePurchaseDocument(const platform::Db &db, const core::YearContext &year, int vrType,
                            qint64 tranId, bool multipleOrders = false);

} // namespace tarvik::trading::purchase
