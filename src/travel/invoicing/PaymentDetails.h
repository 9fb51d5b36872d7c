#pragma once

#include "travel/invoicing/InvoicePayment.h"

#include <QString>
#include <optional>

namespace tarvik::accounts::cashbank {
class ClassCredit;
}

namespace tarvik::travel::invoicing {

// The payment details button ("V" beside cmMode) and the bank frame's OK, without widgets. The
// window shows tab 0, then hands the frame what PaymentDetails returns; the card dialog is opened
// here through the card store.

// What the details frame FrameMode shows for a mode.
struct FrameSetup {
    bool shown = false;      // false: the frame stays as it is (credit and card modes)
    QString caption;         // "Cash Details" or "Bank Details"
    bool bankFields = false; // method, cheque and transfer fields
    QString bankTag;         // txtBankUCode.Tag: OurBankNACCODE of the settings row
    QString bankCode;        // txtBankUCode: the account found, "" when it is no bank account
    QString bankName;        // txtBank
    QString bankGroup;       // txtBank.Tag
    QString focus;           // the control that takes the focus
};

// The invoice's customer: a new card entry is the customer's from the start.
struct CardCustomer {
    QString partyCode; // txtPartyCode: the PRTYCODE
    QString name;      // txtCustomerName
};

// Card mode: a stored invoice (cmbInvoiceNo above 0) shows its card payment of type 10; else the
// pending entry, or a dialog for the invoice's customer numbered with the next SALESVRNO (not
// drawn) and type "10". The pending entries are left as they are. Cash and bank modes: the
// frame's setup.
FrameSetup PaymentDetails(const platform::Db &db, const core::YearContext &year, PaymentMode mode,
                          const QString &invoiceNoText, accounts::cashbank::ClassCredit &cards,
                          const CardCustomer &customer = {});

// The bank frame's OK refused: its message, the control that takes the focus, and whether the
// transfer fields come to the front.
struct FrameRefusal {
    QString message;
    QString focus;
    bool showNotCheque = false;
};

// BtnModeSave's check, first failure only; nothing outside bank mode or without a method. A
// cheque needs the bank's cheques-received account, since that is the account it debits.
std::optional<FrameRefusal> checkFrameMode(PaymentMode mode, const BankFrameValues &values,
                                           qint64 chequesReceived);

} // namespace tarvik::travel::invoicing
