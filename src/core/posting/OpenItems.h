#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>

namespace tarvik::core::inline posting {

// Open items: one TACR row per customer invoice, receipt or allocation, one TACP row per supplier
// item. AMOUNT above zero is a debit to the party, below zero a credit; BALANCE is the open part
// with the same sign. TACR rows always carry NACCODE 2, TACP rows NACCODE 3, and CRNCYAMT 0.

struct ReceivableItem {
    QDate vrdate;
    qint64 slno = 0;
    qint64 vrno = 0;
    int vrtype = 0;
    qint64 prtycode = 0;
    platform::Money amount;
    qint64 against = 0;
    platform::Money balance;
    QString crncycode;
    QString ordno;
    QString vrref;
    QString yearid;
    QString assign; // folder number
    qint64 paymth = 0;
    qint64 paydoc = 0;
    qint64 avrtype = 0;
    QString ayearid;
    qint64 allocation = 0;
    qint64 allocationno = 0;
    QString allocationyear;
    QString brid; // branch, profit centre and business area are stored trimmed
    QString pcid;
    QString baid;
    bool settling = false; // SETTLING: see settlesItsDocument
};

struct PayableItem {
    QDate vrdate;
    qint64 slno = 0;
    qint64 vrno = 0;
    int vrtype = 0;
    qint64 prtycode = 0;
    platform::Money amount;
    qint64 against = 0;
    platform::Money balance;
    QString crncycode;
    QString ordno;
    QString vrref;
    QString yearid;
    QString invsel;
    qint64 allocation = 0;
    QString supinvno; // the supplier's invoice number
    qint64 paymth = 0;
    qint64 paydoc = 0;
    qint64 avrtype = 0;
    QString ayearid;
    qint64 allocationno = 0;
    QString allocationyear;
    QString brid;
    QString pcid;
    QString baid;
    bool settling = false;
};

// A cash document's settling item (a cash sale's receipt, a cash bill's payment) is stored under
// the document's number with a receipt or payment type: the key of the cash voucher of that
// number, even of the same party. The item carries the mark `settling` (SETTLING 1) and AVRTYPE
// naming its document; the condition holds for such a row of `items` (TACR or TACP, named by its
// table), which goes with its document and never with the voucher.
QString settlesItsDocument(const QString &items);

void InsertReceivableItem(const platform::Db &db, const ReceivableItem &item);
void InsertPayableItem(const platform::Db &db, const PayableItem &item);

// One row of QEL0024: a payment (AGEVRTYPE, AGEBNO, its reference) allocated to a document (its
// TRANID, VRTYPE, bill number and date, open item AGEAINST), in the payment's year.
struct AllocationRow {
    QDate agedate;
    int agevrtype = 0;
    QString agevrref;
    qint64 agebno = 0;
    platform::Money ageamt;
    qint64 ageainst = 0;
    qint64 tranid = 0;
    int vrtype = 0;
    QString bno;
    QDate bdate;
    QString yearid;
};

// The one writer of allocation rows.
void InsertAllocationRow(const platform::Db &db, const AllocationRow &row);

// Sets the open amount of a sales invoice (type 10, SRECURING of QEL0008SA_) or purchase invoice
// (type 12, PRECURING of QEL0008PU_) to its NetAmt less its allocations in QEL0024; other types
// change nothing.
void UpdateInvoiceOpenAmount(const platform::Db &db, const YearContext &year, qint64 tranId,
                             int vrType);

// "Not Paid", "Partial", "Fully Paid" or "Advance": the folder's invoiced amount less returns
// against FolderMaster.ALREADYPAID, both to two decimals.
QString GetFolderPaymentStatus(const platform::Db &db, const QString &folderNo);

} // namespace tarvik::core::inline posting
