#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "trading/common/AccountGrid.h"
#include "trading/common/VatByCode.h"
#include "trading/sales/SalesBillPrint.h"
#include "trading/sales/SalesDocumentStore.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvik::trading::sales {

// Manual sales: invoices (54) and returns (55) whose lines are income accounts with an amount and
// a VAT code each. The window gathers a ManualSalesRecord:
//
//   if (auto r = checkManualSalesHeader(record)) ...   // number, customer, sales bill
//   if (auto r = checkManualSalesLines(record)) ...    // amounts, an account
//   saveManualSales(db, year, record, saver);          // numbers drawn, one transaction
//
// Each line is credited (a return: debited) on its account with its net amount, each VAT code's
// account with the VAT on the code's summed amounts, and debtors (with the customer's party line
// beside it, as every credit document has) or cash take the grand total (net plus that VAT). A
// changed document is taken back whole (UnpostDocument) and written again under its numbers.

inline constexpr int ManualInvoiceType = 54;
inline constexpr int ManualReturnType = 55;

// A line row of the grid; `row` is its grid row (the stored SLNO).
struct ManualSalesLine {
    int row = 0;
    qint64 account = 0; // hidden column 9
    QString code, name; // shown user code and name
    QString reference, narration, profitCentre;
    QString amountText; // as typed: an empty amount is refused
    platform::Money amount;
    qint64 taxNo = 0;
    // A line counts when its code, name and amount are filled.
    bool filled() const {
        return !code.isEmpty() && !name.isEmpty() && !amountText.trimmed().isEmpty();
    }
};

struct ManualSalesRecord : SalesDocumentHeader {
    ManualSalesRecord() { vrType = ManualInvoiceType; }
    QString project;
    QString salesBillNo; // a return: the invoice it returns
    // A return: the TRANID of the invoice the window took it from (0: typed or loaded), which
    // must still be stored when the return is saved.
    qint64 returnedTranId = 0;
    qint64 repId = 0;
    std::vector<ManualSalesLine> lines; // every line row of the grid
};

struct ManualSalesSaver {
    qint64 uid = 0;
    QDate programDate;
};

// The Save checks before the date, in order: a travel invoice, the number, a credit document's
// customer, a return's sales bill.
std::optional<SalesRefusal> checkManualSalesHeader(const ManualSalesRecord &record);
// The Save checks after the date: an amount on every line with an account (none negative), and
// at least one account. `row` names the line whose amount is asked for.
std::optional<SalesRefusal> checkManualSalesLines(const ManualSalesRecord &record);
// A changed invoice with this year's items of other documents standing against it.
std::optional<SalesRefusal> checkStoredManualSales(const platform::Db &db,
                                                   const core::YearContext &year,
                                                   const ManualSalesRecord &record);

// What the save posts, from the filled lines with each code's rate: the VAT per code and the
// grand total (net plus that VAT).
struct ManualSalesTotals {
    std::vector<common::CodeVat> vat;
    platform::Money net, vatTotal, grand;
};
ManualSalesTotals manualSalesTotals(const ManualSalesRecord &record,
                                    const common::DocumentReferences &refs);

struct SavedManualSales {
    qint64 tranId = 0;
    QString number;
};

// A new document draws TRANID and MANSALESVRNO (a return MANSALESREVRNO) first; then one
// transaction writes it, or takes the stored version back and writes it again. A refusal inside
// is SalesRefused.
SavedManualSales saveManualSales(const platform::Db &db, const core::YearContext &year,
                                 const ManualSalesRecord &record, const ManualSalesSaver &saver);

// A stored document as the window loads it.
struct ManualSalesLoadedLine {
    qint64 account = 0;
    QString code, name, reference, narration, profitCentre;
    platform::Money amount, total, rate;
    qint64 taxNo = 0;
};
struct ManualSalesDocument {
    qint64 tranId = 0;
    QString reference, number, salesBillNo, partyName, address1, address2, address3, project;
    QString disc; // the stored description
    QDate date;
    int mode = 1;
    int invType = 0;
    qint64 party = 0;
    qint64 repId = 0;
    platform::Money netAmount;
    std::vector<ManualSalesLoadedLine> lines;  // in SLNO order; a removed account leaves its
                                               // code and name empty
    std::vector<common::AccountLine> accounts; // the stored VAT rows
    std::optional<QDate> lastUpdate;
    qint64 uid = 0;
};
// The document of that number (compared trimmed, as text) and type; none without its header.
std::optional<ManualSalesDocument> loadManualSales(const platform::Db &db,
                                                   const core::YearContext &year, int vrType,
                                                   const QString &number);

// The customer's manual invoice numbers, for a return's sales bill list.
QStringList manualInvoiceNumbers(const platform::Db &db, const core::YearContext &year,
                                 qint64 customer);

// The Delete refusal: an allocation against the document.
std::optional<SalesRefusal> checkManualSalesDelete(const platform::Db &db,
                                                   const core::YearContext &year, int vrType,
                                                   qint64 tranId);
// Deletes the loaded document with everything its save wrote, in one transaction; a credit
// return gives its amount back to the invoice it named.
void deleteManualSales(const platform::Db &db, const core::YearContext &year, int vrType,
                       qint64 tranId, const QString &number);

// "CrptSalesManual.rpt" in 2005, "CrptSalesManual_" + year + ".rpt" after.
QString manualSalesTemplateName(const QString &yearId);
// The template print of document `number` of the type; none for an empty number.
std::optional<SalesPrintRequest> manualSalesPrintRequest(const platform::Db &db,
                                                         const core::YearContext &year, int vrType,
                                                         const QString &number);

} // namespace tarvik::trading::sales
