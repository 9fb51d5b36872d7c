#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "travel/invoicing/InvoicePayment.h"
#include "travel/invoicing/TravelInvoiceSave.h"

#include <QList>
#include <functional>
#include <optional>
#include <vector>
#include <utility>

namespace tarvik::travel::invoicing {

// The checks both invoice saves make, each giving its refusal as data (nothing is written).

// A catalogue message by id, `fallback` when the catalogue lacks it.
SaveRefusal invoiceRefusal(qint64 id, const QString &fallback, const QStringList &values = {});

// The user's right to `moduleId`, asked again at the save: "Permission Denied!".
std::optional<SaveRefusal> invoiceRightRefusal(const platform::Db &system, qint64 userId,
                                               const QString &moduleId);

// The checks both saves open with: the folder saved or invoiced (`folderMessage`), a customer
// (70), the invoice date, and on a sale an open line of a folder not yet invoiced (71).
struct FolderInvoiceValues {
    QString folderNo; // the folder window's txtFolder
    qint64 folderMessage = 0;
    QString folderText;
    QString partyCode;
    QString date;
    bool refund = false;
    int openLines = 0;
};
std::optional<SaveRefusal> folderInvoiceRefusal(const platform::Db &db,
                                                const core::YearContext &year,
                                                const FolderInvoiceValues &v);
// Those values from the window, with the save's own message for an unsaved folder.
FolderInvoiceValues folderInvoiceValues(const InvoiceWindowValues &in, qint64 folderMessage,
                                        const QString &folderText);

// The same folder checks made again inside the save's transaction, after the folders are
// locked, on what another clerk may have changed since the window read it: the folder no longer
// saved or invoiced (`folderMessage`: a refund folder already credited), and on a sale the folder
// invoiced or one of the lines `itemNos` already invoiced (71).
std::optional<SaveRefusal> folderChangedRefusal(const platform::Db &db,
                                                const FolderInvoiceValues &v,
                                                const std::vector<qint64> &itemNos);

// An invalid date, or one outside the financial year; the date box takes the focus.
std::optional<SaveRefusal> invoiceDateRefusal(const QString &text, const core::YearContext &year);

// Card mode without a pending card entry (74), cash or bank mode without an amount (91): the
// payment entry of the mode opens after the message.
std::optional<SaveRefusal> paymentEntryRefusal(PaymentMode mode, int pendingCards,
                                               const QString &modeAmount);

// The bank details frame's own check in bank mode.
std::optional<SaveRefusal> bankFrameRefusal(const platform::Db &db, PaymentMode mode,
                                            const BankFrameValues &bank);

// A profit centre the settings require but the window lacks (73, then tab 1).
std::optional<SaveRefusal> profitCentreRefusal(const platform::Db &db, const QString &costCenter);

// The fixed accounts of the settings row and the input VAT account of tax code 2, read into
// `accounts` (79, 76 and 77 with a BSP ticket, 78, the agent commission account when agent
// commission shows on invoices, "Please set INPUT tax").
std::optional<SaveRefusal> invoiceAccountsRefusal(const platform::Db &db, bool bspTicket,
                                                  InvoiceAccounts &accounts);

// The amounts a save reads, before it draws a number: the amount columns of each line it takes
// (`takes`), the window's amount boxes, then `extraBoxes` (a window's own, by field name) and the
// invoice total. Throws UserError naming the field: text that is no amount, more decimals than
// the column keeps, a negative box, or more than the books keep exactly.
void checkInvoiceAmounts(const InvoiceWindowValues &in,
                         const std::function<bool(const InvoiceLine &)> &takes,
                         const QList<std::pair<QString, QString>> &extraBoxes,
                         platform::Money invoiceTotal);

} // namespace tarvik::travel::invoicing
