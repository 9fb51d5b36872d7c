#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "reports/final/FinalAccountPrints.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace tarvik::reports::final {

// The VAT return of a period, worked out without a window.
//
//     const VatReturn r = computeVatReturn(db, year, from, to);   // the eleven rows a) to g)
//     const VatStatementPrint p = vatStatementPrint(db, year, from, to);
//
// Every figure comes from the VAT register of the year (core/posting/VatRegister.h), the one
// source the breakdown, the printed statement and the UK report read too: each registered
// document counts once, in the box its voucher type names, at the net amount and VAT it posted,
// so the return's output less input VAT is what the VAT accounts moved by. The captions are
// running sums rounded to two decimals after every document; the side totals keep four places.
// The opening of row a) is the net-VAT account's balance before the period start: its year-start
// row plus its lines dated before the start. Reads only.

// The nine boxes in the order the return reads them.
enum class VatBox { B, B2, C, C2, D, D2, E, E2, F };
inline constexpr int VatBoxCount = 9;

// Nominal bank vouchers with a VAT line: their register rows count in b2) (receipts) and c2)
// (payments).
inline constexpr int BankReceiptType = 3;
inline constexpr int BankPaymentType = 4;

// A box's two captions as the buttons show them ("" = nothing found).
struct VatBoxCaptions {
    QString amount;
    QString vat;
};

// The settings row's net-VAT account: `code` 0 when it is not set.
struct NetVatAccount {
    bool rowFound = false;
    bool set = false; // code above 0 and a name that is not blank
    qint64 code = 0;
};
NetVatAccount readNetVatAccount(const platform::Db &db);

struct VatReturn {
    bool netVatNotSet = false; // the row names no account: "Net Vat not set" is said
    QString openingError;      // the opening could not be read: said, the rest goes on
    // Debit minus credit of the net-VAT account before the period (> 0 receivable).
    platform::Money openingBalance;
    QString openingLabel;   // "" = LblOpp keeps its text
    QString openingCaption; // BtnATax
    std::array<VatBoxCaptions, VatBoxCount> boxes;
    platform::Money outputNet, outputVat, inputNet, inputVat;
    platform::Money net;
    QString netLabel;   // "" = LblClose keeps its text
    QString netCaption; // BtnFTax
    QString formula;    // BtnF's caption and tool tip
};

// The opening of row a): the balance of the account before `from`.
platform::Money netVatOpening(const platform::Db &db, const core::YearContext &year, qint64 code,
                              const QDate &from);

// Generate's figures for the period from..to (both inclusive). `step` runs once before the first
// box statement and once per row read (the progress panel).
VatReturn computeVatReturn(const platform::Db &db, const core::YearContext &year, const QDate &from,
                           const QDate &to, const std::function<void()> &step = {});

// The sums of the VAT register over from..to (both inclusive), as the return counts them: output
// VAT and sales amount less the sales returns', input VAT and purchase amount less the purchase
// returns'.
struct VatViewTotals {
    platform::Money outputVat, outputNet, inputVat, inputNet;
};
VatViewTotals vatViewTotals(const platform::Db &db, const core::YearContext &year,
                            const QDate &from, const QDate &to);

// What Print hands the report control, or why it prints nothing.
struct VatStatementPrint {
    enum class Refusal { None, NetVatNotSet };
    Refusal refusal = Refusal::None;
    engine::TemplatePrint request; // parameter fields 0 to 10, the formula and the template
};
VatStatementPrint vatStatementPrint(const platform::Db &db, const core::YearContext &year,
                                    const QDate &from, const QDate &to);

} // namespace tarvik::reports::final
