#pragma once

#include "core/posting/PostingSession.h"
#include "platform/Money.h"
#include "travel/invoicing/AgentCommission.h"
#include "travel/invoicing/InvoiceLine.h"

#include <vector>

namespace tarvik::travel::invoicing {

// The sales voucher of a travel invoice (type 10; 11 for a credit note, every side swapped),
// built into the caller's PostingSession:
//   debtors      account 2 (group 21) Dr the invoice total, with the customer's party line; SLNO 0
//   agent lines  agent commission and its input VAT, Dr (SaveAgentInput13); SLNO 0
//   card charge  the card-charge control account (code 11) Cr the charge; SLNO 0, and the
//                document's extra account row in QEL0089SA_
//   sales        Cr per run of handled lines with one sales tax code and, within it, one sales
//                account: the payable lines' sell; SLNO the row that closed the run (rows + 1 for
//                the last), also when the sum is 0
//   output VAT   Cr per run of one tax code: the payable lines' VAT, when above 0, with its VAT
//                register row (the run's sell and VAT; the agent's input VAT has one marked input)
// A line's sales account is its product's, else the tax code's SALEACCCODE; a tax code's VAT
// goes to its TAXACCCODE. Accounts without a group row post with group 0.

struct SalesVoucherLine {
    bool handled = false; // takes part in the runs
    bool payable = false; // its sell and VAT count
    qint64 taxNo = 0;
    qint64 salesAccount = 0;
    platform::Money sell, vat;
};

struct SalesVoucherValues {
    bool refund = false;
    qint64 party = 0;
    platform::Money invoiceTotal;
    platform::Money cardCharge;
    qint64 salesTranId = 0;
    AgentCommissionPosting agent;
    std::vector<SalesVoucherLine> lines;
    int lastRunSlno = 0; // SLNO of the run the lines close with; 0: rows + 1
};

// Adds the debtors line, the agent lines and the card charge (and writes its QEL0089SA_ row).
void addInvoiceDebtorsAndCharges(const platform::Db &db, const core::YearContext &year,
                                 core::PostingSession &voucher, const SalesVoucherValues &v);
// Adds the sales and output VAT lines of the runs; the tax codes are read once.
void addInvoiceSalesRuns(const platform::Db &db, core::PostingSession &voucher,
                         const SalesVoucherValues &v);

} // namespace tarvik::travel::invoicing
