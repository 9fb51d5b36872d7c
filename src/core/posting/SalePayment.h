#pragma once

#include <QString>
#include <QVariant>

namespace tarvik::core::inline posting {

// How a sales document was paid, read from its MODE by its kind. The stock sales documents keep 0
// for cash and 1 for credit; a travel or package invoice (INVTYPE 1) and a travel credit note, in
// the same tables, keep the position of their payment mode: 0 credit, 1 card, 2 cash, 3 bank.
// Every report and summary that counts credit or cash sales reads the mode through here.
//
//     salePayment(row.value("MODE"), row.integer("INVTYPE") == 1) == SalePayment::Credit
//     "... WHERE " + creditSaleTest("h.")   // h.MODE and h.INVTYPE of a QEL0008SA_ header
enum class SalePayment { Credit, Card, Cash, Bank };

SalePayment salePayment(const QVariant &mode, bool travel);
// "Credit", "Card Payment", "Cash", "Bank".
QString salePaymentText(SalePayment payment);

// Whether a sale counts among its customer's credit sales (the representative reports, the
// customers' month rows): a stock sale on credit, or a travel invoice the customer's ledger carries
// whole, on credit or paid at its save in cash or by bank (that payment is a receipt of its own
// on the ledger, counted among the receipts). A travel invoice paid by card at its save is not: the
// reports count no card receipt.
bool creditSale(SalePayment payment, bool travel);
// The SQL test of creditSale over a sales invoice header (its columns after `alias`).
QString creditSaleTest(const QString &alias = {});
// The SQL test that a sales invoice header's open amount (SRECURING) is owed on credit, as the
// ageing lists read it: a stock sale on credit, or a travel invoice whatever its mode, which leaves
// open what its payment at the save did not cover.
QString openCreditTest(const QString &alias = {});
// The SQL value 1 for a header that travel invoicing wrote, 0 for a stock document's: an invoice
// carries INVTYPE 1; a travel credit note (`returns`) names no returned bill, which a stock
// return always does.
QString travelDocumentMark(const QString &alias, bool returns);

} // namespace tarvik::core::inline posting
