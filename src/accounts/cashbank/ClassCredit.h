#pragma once

#include "accounts/cashbank/AgeingVoucher.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvik::accounts::cashbank {

// The card payment store: the one pending card payment of the document being entered, and the
// saves that write it as a card receipt (type 50) or a card payment (type 51).
//
//     ClassCredit &cards = ClassCredit::instance();
//     cards.bindDialog(&dialog);            // the card entry dialog, while it is loaded
//     cards.addEntry(issueNo);              // its OK: the entry reads the dialog's fields
//     cards.fnSaveCustomerCardDetails(db, year, invNo, folderNo, amt, flag, partyType, ctx);
//     cards.RemoveItem(cards.count());      // after the document's save
//
// An entry holds no copy of its texts: it reads the dialog's fields whenever it is read, so it
// shows what the dialog shows. Only its number and the issue number are values. While no dialog
// is bound the store holds no entry (a dialog that unloads takes its entry with it).
//
// A save draws the card voucher number of each entry (CREDITCARDNO, CREDITPAYNO) before its
// transaction and writes everything in it: the TCUSTCARD row and, when the processor is on file
// and the party is known, the voucher through core::PostingSession (SLNO 0 on every line), the
// party's open items and the folders' paid amount; then the dialog's security code is emptied
// and its card number masked. An entry without a processor ends the save:
// neither it nor a later one is saved, and no number is taken. The card number is stored masked
// to its last four digits and the security code is never stored.

// The dialog an entry is bound to: its fields by control name (txtCardNo, txtAmount, ...).
class CardEntryDialog {
public:
    virtual ~CardEntryDialog() = default;
    virtual QString fieldText(const QString &control) const = 0;
    virtual void setFieldText(const QString &control, const QString &text) = 0;
    // Shows the dialog modally (the display of a saved card payment).
    virtual void showModal() = 0;
};

// One entry as read at one moment, in the store's order.
struct CardEntry {
    int ColNo = 0;
    QString CardNo, CardName, CardDate, PrtyCode, PrtyName, CardType, CardId, CardNumber, ValidFrom,
        ValidTo, SecurityCode;
    qint64 IssueNo = 0;
    QString amount, Commission, Total, Authorisation, InvoiceNo, VrType, Posting;
};

// What the saves read besides the entry: the main window's AccountKindPanel, the receipts and
// payments window's grids and references, the folder window's folder number.
struct CardSaveContext {
    QString accountKindPanel;
    std::vector<AgeingGridRow> receiptRows; // GrdTrans
    std::vector<AgeingGridRow> paymentRows; // GrdPay
    QString receiptRef;                     // txtRef
    QString paymentRef;                     // txtRefPay
    QString folderNo;                       // FFolder.txtFolder
    qint64 userId = 0;
    // The number of the first entry when the caller drew it already from the same counter
    // (the receipts and payments window, whose allocation carries the same number).
    std::optional<qint64> number;
};

class ClassCredit {
public:
    static ClassCredit &instance();

    void bindDialog(CardEntryDialog *dialog);
    CardEntryDialog *dialog() const { return dialog_; }

    // The number of pending entries (ColNo.Count): 0 or 1.
    int count() const { return int(entries_.size()); }
    // Adds an entry bound to the dialog's fields, with the issue number read now.
    void addEntry(qint64 issueNo);
    // Entry colNo (1-based) as the dialog shows it now; nothing when there is none.
    std::optional<CardEntry> entry(int colNo) const;

    // Puts entry ColNo into the dialog's fields.
    void SelectDetails(int ColNo);
    // Removes entry CollNo; a missing entry is ignored.
    void RemoveItem(int CollNo);

    // Saves every pending entry as a card receipt; returns the card voucher numbers written.
    std::vector<qint64> fnSaveCustomerCardDetails(const platform::Db &db,
                                                  const core::YearContext &year,
                                                  const QString &InvNo, const QString &FNo,
                                                  platform::Money amt, const QString &flag,
                                                  const QString &FageingPartyType,
                                                  const CardSaveContext &ctx);
    // Saves every pending entry as a card payment.
    std::vector<qint64> fnSaveSupplierCardDetails(const platform::Db &db,
                                                  const core::YearContext &year,
                                                  const QString &FageingPartyType,
                                                  const CardSaveContext &ctx);
    // Shows the saved card payment of a document in the dialog; false (nothing shown) when
    // there is none.
    bool fnFillCollection(const platform::Db &db, qint64 InvoiceNo, int VoucherType);

private:
    struct Pending {
        int colNo = 0;
        qint64 issueNo = 0;
    };
    std::vector<qint64> save(const platform::Db &db, const core::YearContext &year, bool receipt,
                             const QString &InvNo, const QString &FNo, platform::Money amt,
                             const QString &flag, const QString &partyType,
                             const CardSaveContext &ctx);

    CardEntryDialog *dialog_ = nullptr;
    std::vector<Pending> entries_;
};

// The card method of the receipts and payments window's save (its AgeingPosters card poster):
// the pending entry saved as the voucher's card receipt or payment under the voucher's number,
// with the side's grid and reference; the card date goes into the voucher for the folder
// history. False when nothing was written (no entry, or one without processor).
bool postAgeingCard(const platform::Db &db, const core::YearContext &year, AgeingVoucher &v,
                    qint64 userId);

// What the card dialog's OK checks, as texts of its boxes and of the receipts and payments
// window (txtAmount, txtAmountPay) that opened it.
struct CardDialogBoxes {
    QString cardName;    // txtCardName
    QString customer;    // txtCustomer
    QString cardType;    // txtCardType
    QString amount;      // txtAmount
    QString invoiceType; // txtInvoiceType
    QString accountKindPanel;
    QString ageingReceiptAmount; // FAgeIng.txtAmount
    QString ageingPaymentAmount; // FAgeIng.txtAmountPay
};
// The catalogue message of the first refusal: 86 no processor, 87 no party, 88 no card type,
// 89 no amount, 90 a card receipt or payment whose amount differs from the window's.
std::optional<int> checkCardEntry(const CardDialogBoxes &b);
// The amount box when it is left: two decimals, at least two digits before the point ("05.00").
QString amountBoxText(const QString &text);

// The processor's charge on an amount for a card type: amount x RATE / 100, or the fixed
// AMOUNT when RATE is 0, to two decimals; nothing when the processor has no such card type.
std::optional<platform::Money> cardCommission(const platform::Db &db, qint64 cardNo, qint64 cardId,
                                              platform::Money amount);
// "01/Mar/2007" from month "3" and year "2007"; "" when they make no date.
QString composeValidDate(const QString &month, const QString &year);
// The years the valid-from and valid-to lists offer: ten before to ten after `currentYear`.
QStringList cardYears(int currentYear);
// The issue number a text reads: its leading number, 0 above 2147483647.
qint64 issueNumberOf(const QString &text);
// The card number as it is stored and shown again: every character but the last four digits
// hidden ("************1234").
QString maskCardNumber(const QString &cardNumber);

} // namespace tarvik::accounts::cashbank
