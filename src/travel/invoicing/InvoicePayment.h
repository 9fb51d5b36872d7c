#pragma once

#include "core/posting/NumberSeries.h"
#include "core/posting/SaveLocks.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tarvik::accounts::cashbank {
class ClassCredit;
}

namespace tarvik::travel::invoicing {

// The payment taken when an invoice is saved, as the invoice windows' saves call it:
//
//     InvoiceReceipt r = ...;                             // gathered from the window
//     drawReceiptNumbers(db, year, PaymentMode::Cash, r, drawn); // before the save's transaction
//     ... the save's transaction opens ...
//     InvoicePayment::SaveCashDetails(db, year, r);       // or SaveBankDetails(db, year, r, bank)
//
// Each writes a receipt voucher with the customer's open item against the invoice (settled: its
// balance is 0, the save lowers the invoice's own item), raises the folder's paid amount and
// writes the folder log line. They open no transaction of their own: run them inside the save's.

// The payment mode list cmMode, by index.
enum class PaymentMode { Credit = 0, Card = 1, Cash = 2, Bank = 3 };

inline constexpr int CashReceiptType = 1;
inline constexpr int BankReceiptType = 3;
inline constexpr int TravelInvoiceType = 10;
inline constexpr int CreditNoteType = 11;

// What a cash or bank receipt at invoicing reads of the window.
struct InvoiceReceipt {
    QString invoiceNo;   // InvNo: the number the save took for the invoice
    QString folderNo;    // vsFolderNo
    qint64 prtycode = 0; // txtPartyCode
    QDate invoiceDate;   // DtpInvDate: the date of every row
    QString modeAmount;  // txtModeAmount as typed; its leading number is the amount
    QString brid;        // txtBrID
    QString pcid;        // txtCostCenter
    QString baid;        // the folder's business area, txtBookedBy(2)
    qint64 userId = 0;   // viUID, for the cheque row and the folder log
    // Drawn by drawReceiptNumbers: the receipt number (NRECTNO or NBNKRECTNO) and, for a bank
    // receipt, the bank document number (BDOCNO).
    qint64 receiptNo = 0;
    qint64 bdocno = 0;
};

// The bank details frame's values in bank mode.
struct BankFrameValues {
    int method = -1;    // cmbPAYMTH index: -1 none, 0 Cheque, 1 Bacs, 2 Bank Transfer, 3 Others
    QString chequeNo;   // txtChqNo
    QString chequeDate; // dtpChkDate
    QString drawnBank;  // txtDrnBank
    QString ncDate;     // dtpNCDate
    QString ncRef;      // txtNCRef
    qint64 bank = 0;    // txtBankUCode.Tag: the agency's bank account
};

// The amount a receipt takes: the leading number of txtModeAmount.
platform::Money receiptAmount(const InvoiceReceipt &r);

// Checks the amount (above zero, whole pence: UserError otherwise) and draws the receipt's
// numbers into `r`, kept in `drawn`; cash: NRECTNO; bank: NBNKRECTNO and BDOCNO; other modes draw
// nothing.
void drawReceiptNumbers(const platform::Db &db, const core::YearContext &year, PaymentMode mode,
                        InvoiceReceipt &r, core::DrawnNumbers &drawn);

// The numbers an invoice save draws before its transaction, in this order: the document's TRANID,
// its number from `counter`, the cost voucher's TRANID and GRNI number, then per handled line a
// TRANID and a PURCHASEORDERNO, each kept in `drawn`. A missing series is refused (UserError).
struct InvoiceNumbers {
    qint64 salesTranId = 0;
    QString invoiceNo;
    qint64 costTranId = 0;
    qint64 grniVoucherNo = 0;
    std::vector<qint64> orderTranIds;
    std::vector<qint64> orderNumbers;
    QString poNumbers; // the order numbers joined with " , "
};
InvoiceNumbers drawInvoiceNumbers(const platform::Db &db, const core::YearContext &year,
                                  const QString &counter, int handledLines,
                                  core::DrawnNumbers &drawn);

// A receipt at invoicing from the window's boxes as typed (party code and date are parsed here).
InvoiceReceipt invoiceReceipt(const QString &invoiceNo, const QString &folderNo,
                              const QString &partyCode, const QString &dateText,
                              const QString &modeAmount, const QString &brid, const QString &pcid,
                              const QString &baid, qint64 userId);

// The bank's cheques-received account (QEL0020.BNKRECONSILACCODE); 0 when it has none.
qint64 chequesReceivedAccount(const platform::Db &db, qint64 bank);

class InvoicePayment {
public:
    // Cash receipt (type 1): cash Dr, debtors control Cr with the customer's line beside it, the
    // open item against the invoice, the folder's paid amount and "Mode : Cash Receipts" log line.
    static void SaveCashDetails(const platform::Db &db, const core::YearContext &year,
                                const InvoiceReceipt &r);
    // Bank receipt (type 3): the cheque register row, the bank side Dr (the cheques-received
    // account for a cheque, the bank for every other method), debtors control Cr, the open item
    // with the method and document number, the folder and the "Mode : Bank Receipts" log line.
    // A cheque on a bank without a cheques-received account is refused (UserError).
    static void SaveBankDetails(const platform::Db &db, const core::YearContext &year,
                                const InvoiceReceipt &r, const BankFrameValues &bank);
};

// What a save took at invoicing: the amount and the receipt's own open item, which the invoice
// records as an allocation (vrno 0 when no item was written: credit, or a card without processor).
struct TakenPayment {
    platform::Money amount;
    core::OpenItemKey item;
};

// Takes the payment of the save's mode inside its transaction: the first pending card entry as the
// card receipt of the document, or the cash or bank receipt (numbers drawn before); credit takes
// nothing.
TakenPayment takePaymentAtInvoicing(const platform::Db &db, const core::YearContext &year,
                                    PaymentMode mode, accounts::cashbank::ClassCredit *cards,
                                    const InvoiceReceipt &r, const BankFrameValues &bank);

} // namespace tarvik::travel::invoicing
