#pragma once

#include "core/posting/DocumentLifecycle.h"
#include "core/posting/SaveLocks.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "travel/folder/FolderStatus.h"
#include "travel/invoicing/CostVoucher.h"
#include "travel/invoicing/InvoicePayment.h"
#include "travel/invoicing/InvoiceSalesVoucher.h"
#include "travel/invoicing/TravelInvoiceSave.h"

#include <QString>

namespace tarvik::travel::invoicing {

// The ledger side of an invoice or credit document, one for the travel and the package saves,
// inside the save's transaction:
//   1. the sales voucher (debtors with the party line, agent lines, card charge, sales and VAT)
//      with the customer's open item: an invoice is first covered by the folder's unallocated
//      money (FolderMoneyAllocation); a credit is born settled and lowers the invoice it refunds;
//   2. the cost voucher (PO13);
//   3. the money taken at the save lowers the invoice's own open item; the folder's money and a
//      cash, bank or card receipt taken are recorded as allocations, and the invoice's documents
//      (BillDetails, Invoice, the sales header) follow its open item;
//   4. the folder log, refund statuses and marks (SetFolderStatus) and the folder's payment word.
struct InvoiceLedgerInput {
    SalesVoucherValues voucher; // refund, party, total, card charge, TRANID, agent, sales lines
    CostVoucherInput cost;
    folder::FolderStatusUpdate status; // folder, refunded folder, number, date, log values
    QDate invoiceDate;
    QString brid, pcid, baid;
    bool branchOnInvoiceItem = true; // the invoice's open item carries the branch and profit centre
    qint64 against = 0;              // a credit's refunded invoice and its year
    QString againstYear;
    PaymentMode payment = PaymentMode::Credit;
    platform::Money modeAmount;
    core::OpenItemKey receipt; // the cash, bank or card receipt taken at the save; vrno 0: none
};

struct InvoiceLedgerResult {
    platform::Money openBalance; // the invoice's open item after the folder's money and payment
    bool reloadRefundFolder = false;
    QString receipt; // the folder's payment word
};

// The pieces both saves build their input from: the cost voucher's numbers and fixed accounts, a
// list line as the cost voucher reads it, the agent commission with its accounts.
CostVoucherInput costVoucherFrame(const InvoiceAccounts &a, qint64 grniVoucherNo,
                                  qint64 costTranId);
CostLine costLineOf(const InvoiceLine &l, bool ticked, const QString &invoiced);
AgentCommissionPosting agentPosting(const InvoiceAccounts &a, const QString &commission,
                                    const QString &vat);

// Inside the invoice's save: its sales voucher goes through work.post(), with its header's moves.
InvoiceLedgerResult postInvoiceLedger(core::DocumentWork &work, const InvoiceLedgerInput &in);

} // namespace tarvik::travel::invoicing
