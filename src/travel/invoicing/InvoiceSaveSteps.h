#pragma once

#include "core/posting/DocumentLifecycle.h"
#include "core/session/TextFormat.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "travel/invoicing/InvoiceDocumentRows.h"
#include "travel/invoicing/InvoiceLedger.h"
#include "travel/invoicing/InvoicePayment.h"
#include "travel/invoicing/InvoiceSaveChecks.h"
#include "travel/invoicing/InvoiceSupplierRows.h"
#include "travel/invoicing/TravelInvoiceSave.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tarvik::travel::invoicing {

// The steps the travel and the package invoice saves take alike, in their order:
//
//     InvoiceSaveRun run(ctx, in, counter, lines);      // the values the rows share
//     checkInvoiceTexts(db, year, refund, texts);        // from run.invoiceRow(...), ...
//     run.drawNumbers(res);                              // numbers drawn, before the transaction
//     core::DocumentSave save = run.newInvoice(res, folder, items); // locks, checked again
//     save.write = [&](core::DocumentWork &) {
//         run.takePayment(res);                          // the money of the mode
//         insertInvoiceRow(db, run.invoiceRow(res, agentCommission)); ... the save's own rows ...
//         run.postLedger(work, ledger, res);             // ledger from run.ledgerFrame(...)
//     };
//     core::saveDocument(db, year, save);
//     run.finish(res, trimCells);                        // cards cleared, files put back
//
// Each save keeps what is its own: which lines it writes, the sales lines, the voucher lines.
class InvoiceSaveRun {
public:
    // The values the rows share; `counter` and `writtenLines` are what drawNumbers draws.
    InvoiceSaveRun(const TravelInvoiceContext &ctx, const InvoiceWindowValues &in,
                   const QString &counter, int writtenLines);
    // Draws the invoice's numbers from the counter (one order number a written line) and, in cash
    // or bank mode, the receipt's: each in its own short step; a refused save gives them back.
    // Before it the rows carry no numbers (enough to check their texts).
    void drawNumbers(TravelInvoiceResult &res);

    // The save of a new invoice: it writes the folder (and the refunded one) and, unless a
    // credit, the sales invoice `res` drew, whose summaries the lifecycle moves; it locks the
    // party and the refunded invoice's item; under them it reads the folder's status and the
    // lines `itemNos` again and refuses (UserError, folderChangedRefusal) when another clerk
    // invoiced or credited them meanwhile. The caller sets its `write`.
    core::DocumentSave newInvoice(const TravelInvoiceResult &res, const FolderInvoiceValues &folder,
                                  const std::vector<qint64> &itemNos) const;
    // Inside the save: takes the payment of the mode.
    void takePayment(TravelInvoiceResult &res) const;

    // The travel header of the document; a credit takes the credit note type.
    InvoiceRow invoiceRow(const TravelInvoiceResult &res,
                          const platform::Money &agentCommission) const;
    // The bill record takes the document's own type: a credit note 11, apart from the invoices
    // whose number series it shares.
    BillRow billRow(const TravelInvoiceResult &res) const;
    // The sales invoice or return header, with the customer's address.
    SalesDocumentRow salesHeader(const TravelInvoiceResult &res) const;
    // A sales line with the document's own values (number, date, party, mode, branch, profit
    // centre); the caller sets its product, price, text and place.
    SalesDocumentLineRow salesLine(const TravelInvoiceResult &res) const;
    SupplierRowValues supplierValues(const TravelInvoiceResult &res) const;
    // An invoiced line as both saves store it; the caller sets its type of invoice, its card
    // share and its order or VAT code.
    InvoiceDetailRow detailRow(const InvoiceLine &line) const;
    // The BSP register row of a BSP ticket line; whether the line is one.
    bool raiseBspRow(const InvoiceLine &line, int position, bool fareOnCommissionSale) const;

    // The ledger input both saves share; the caller adds its voucher and cost lines.
    // `itemNos`: the refunded lines' item numbers on a credit.
    InvoiceLedgerInput ledgerFrame(const TravelInvoiceResult &res, const InvoiceAccounts &accounts,
                                   std::vector<qint64> itemNos) const;
    // Posts the ledger.
    void postLedger(core::DocumentWork &work, const InvoiceLedgerInput &ledger,
                    TravelInvoiceResult &res) const;

    // Once the save stands: clears the pending card entries a card save took and, for a
    // cancellation, puts its reservation files back (files cannot take part in the transaction).
    void finish(TravelInvoiceResult &res, bool trimCells) const;

    const RefundMode mode;
    const bool refund;
    const QString folderNo;
    const PaymentMode payment;
    const QDate invDate;
    const qint64 party;
    const QString brid, pcid, pono; // trimmed
    const QString modeText;         // the payment-mode index as text
    const platform::Money creditAmount;
    const int sign; // -1 on a credit
    qint64 invoiceNumber = 0;

private:
    InvoiceStamp invoiceStamp() const;
    DocumentStamp documentStamp(const TravelInvoiceResult &res) const;

    const TravelInvoiceContext &ctx_;
    const InvoiceWindowValues &in_;
    const QString counter_;
    const int writtenLines_;
    InvoiceReceipt receipt_;
    core::DrawnNumbers drawn_;
};

} // namespace tarvik::travel::invoicing
