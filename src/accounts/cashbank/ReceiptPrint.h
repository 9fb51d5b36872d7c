#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarvik::accounts::cashbank {

// The printed cash receipt: one page of plain text with dot-matrix escape codes, describing the
// first party line (SLNO 1) of a cash receipt (type 1) or payment (type 2).
//
//     if (auto bytes = receiptBytes(db, year, 1, "12", extCustomer, layout))
//         platform::printPlainText(*bytes, "Receipt");
//
// Nothing for another type or a voucher whose first line is no party line. Lines end with CR LF.

struct ReceiptLayout {
    QString companyName; // vsCHEAD
    QString phone1;      // vsPrintPhone1: printed after "Resi"
    QString phone2;      // vsPrintPhone2: printed after "Phone No:"
    QString doubleWidth; // vvPrnDoubleWidth
    QString boldOn;      // vvPrnBoldOn
    QString boldOff;     // vvPrnBoldOff
};

// The two telephone texts from Morvane.ini, section [Receipt], keys Phone1 and Phone2.
void readReceiptPhones(QString &phone1, QString &phone2);

// The amount as the database gives a number: no trailing zeros (1210.5, 75, 0.25).
QString plainAmount(const QString &fourDecimals);

// The receipt's bytes; `number` is the number box's text. Sets vnGrandTotal and
// vsAmountInWords as the words are spelled.
std::optional<QByteArray> receiptBytes(const platform::Db &db, const core::YearContext &year,
                                       int vrtype, const QString &number, bool extCustomer,
                                       const ReceiptLayout &layout);

// The window's print: the phones read into the run-time state, the layout from it, the bytes sent
// to the plain-text printer. False when there was nothing to print; a failed print throws
// UserError (the voucher stays saved).
bool PrintReceipt(const platform::Db &db, const core::YearContext &year, int vrtype,
                  const QString &number);

} // namespace tarvik::accounts::cashbank
