#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "trading/purchase/PurchaseDocumentStore.h"
#include "trading/purchase/PurchaseDocuments.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::trading::purchase {

// Manual purchase invoices (56) and returns (57): lines on nominal accounts, each with its VAT
// code, saved, posted, read back and deleted without a window:
//
//   if (auto r = checkManualPurchase(record)) ...               // the Save checks, first refusal
//   SavedPurchase s = saveManualPurchase(db, year, record, saver); // numbers, one transaction
//   auto doc = loadManualPurchase(db, year, 56, s.tranId);
//   deleteManualPurchase(db, year, 56, s.tranId);               // one transaction
//
// The save draws its numbers first (TRANID and the kind's series: the document number is the one
// drawn), then in one transaction takes back a stored version (UnpostDocument, its rows, the raise
// a credit return made on its invoice), writes header, lines and VAT account rows, posts the
// voucher (each line on its own account with its net amount, one VAT row per code, the contra on
// creditors, with the supplier's party line, or cash for the whole amount) with its open items,
// and an invoice's bill record. The VAT rows are rebuilt from the lines' codes, whose rates come
// from QEL0012, so the voucher always balances.

inline constexpr int ManualInvoiceType = 56;
inline constexpr int ManualReturnType = 57;

// A row of the line grid; texts as shown, amounts parsed once.
struct ManualPurchaseLine {
    int row = 0;
    QString code, accountName, reference; // columns 0 to 2
    platform::Money amount;               // column 3, net
    qint64 vatCode = 0;                   // column 4
    QString narration, profitCentre;      // columns 7, 8
    qint64 account = 0;                   // the hidden last column
    // Stored and posted: an account, a name and an amount above 0.
    bool counts() const;
};

struct ManualPurchaseRecord {
    int vrType = 0;
    bool loaded = false;                 // TranFind "T"
    qint64 tranId = 0;                   // a loaded document's
    QString number;                      // TxtINVNO: the supplier's invoice number (56)
    std::optional<QDate> date, billDate; // none: the box was empty; invalid: no date
    bool amountShown = false;            // txtInvAmt holds a total
    int mode = 1;                        // 0 cash, 1 credit
    QString supplierName;
    qint64 supplier = 0;
    QString address1, address2, address3;
    QString reference;
    QString desc1, desc2, desc3;
    QString project;
    qint64 returnedTranId = 0; // the invoice a return gives back (txtPBillNo_Return)
    std::vector<ManualPurchaseLine> lines;
    core::GatheredCells cells; // what the window could not read, refused first

    QString narration() const;
    QString profitCentre() const; // the first line's, which the whole voucher carries
};

// The Save checks in order: those before the document date's own check (the window runs
// IsValidDate and IsDateInFinancialYear between them, which show their own messages), then the
// rest; checkManualPurchase runs both and refuses a date outside the year.
std::optional<PurchaseRefusal> checkManualPurchaseHeader(const ManualPurchaseRecord &record);
std::optional<PurchaseRefusal> checkManualPurchaseEntry(const ManualPurchaseRecord &record);
std::optional<PurchaseRefusal> checkManualPurchase(const core::YearContext &year,
                                                   const ManualPurchaseRecord &record);

// Checks, draws the numbers of a new document, then writes and posts it in one transaction.
// Refusals: PurchaseRefused, before anything is written.
SavedPurchase saveManualPurchase(const platform::Db &db, const core::YearContext &year,
                                 const ManualPurchaseRecord &record, const PurchaseSaver &saver);

struct StoredManualLine {
    qint64 account = 0;
    QString userCode, name, reference, narration, profitCentre;
    platform::Money amount, vatRate;
    qint64 vatCode = 0;
};

struct StoredManualPurchase {
    qint64 tranId = 0;
    int vrType = 0;
    QString reference, number; // VRREF; BNO (the supplier's number, or the return's own)
    QDate date, billDate;      // BDATE, ORDDATE
    qint64 voucherNo = 0;      // an invoice's BSLNO, a return's number
    qint64 supplier = 0;
    QString supplierName, address1, address2, address3;
    int mode = 1;
    platform::Money amount, net, vat; // INVAMTPUR, NETAMT, NETTAXPUR
    QString description, project;
    qint64 returnedTranId = 0; // a return's invoice
    QString returnedBillNo;    // that invoice's BNO, when it exists
    qint64 returnedVoucherNo = 0;
    std::vector<StoredManualLine> lines;
    std::vector<common::AccountLine> accounts; // the VAT account rows
};

// The document of that kind and TRANID, header and lines in one statement (lines in SLNO order,
// their accounts as the master holds them now); none when there is no such document.
std::optional<StoredManualPurchase> loadManualPurchase(const platform::Db &db,
                                                       const core::YearContext &year, int vrType,
                                                       qint64 tranId);

// Whether a saved document already carries the number: an invoice of that supplier with that
// supplier's invoice number, a return with that number.
bool manualNumberTaken(const platform::Db &db, const core::YearContext &year, int vrType,
                       const QString &number, qint64 supplier);

// The year's manual invoices of every supplier with that supplier's invoice number, oldest first.
std::vector<PurchaseBill> returnableManualInvoices(const platform::Db &db,
                                                   const core::YearContext &year,
                                                   const QString &number);

std::optional<PurchaseStamp> manualPurchaseStamp(const platform::Db &db,
                                                 const core::YearContext &year, int vrType,
                                                 qint64 tranId);

// The Delete refusal on the stored document: an invoice a payment is allocated to. None for a
// document no longer stored.
std::optional<PurchaseRefusal> checkManualPurchaseDelete(const platform::Db &db,
                                                         const core::YearContext &year, int vrType,
                                                         qint64 tranId);

// Deletes the document with everything its save wrote, in one transaction: its voucher, open
// items, VAT lines and bill record by what is stored (UnpostDocument), its rows; a credit return
// gives back the raise it made on its invoice and recounts that invoice's returned amount.
// Refusals found under the locks: PurchaseRefused. A document already gone is no error.
void deleteManualPurchase(const platform::Db &db, const core::YearContext &year, int vrType,
                          qint64 tranId);

} // namespace tarvik::trading::purchase
