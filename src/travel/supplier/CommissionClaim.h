#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "travel/supplier/ReconcileWindow.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::travel::supplier {

// The commission claim: open lines of the commission register QTRCOM200 of a period and product
// range collected into a claim (QTRCOM100) against a customer. The window gathers a
// CommissionClaimInput; Hold, Save and Delete check it, return the first refusal as data (nothing
// written, no number drawn) or write in one transaction.
//
//     auto lines = listCommissionLines(db, year.yearId, {from, to, 0, 0}, 0); // open lines
//     ClaimOutcome o = CommissionClaim::Save(db, year, input, uid);           // o.messages
//
// Every statement is scoped to the year and touches only register lines on no claim (DOCNO 0)
// or on this claim, so two clerks holding claims of one period never take each other's lines.
//
// A stored claim's header carries a stamp (STAMP) that every Hold, Save and delete of held lines
// moves on. A window that loaded a claim keeps its stamp (or the one its own last Hold left);
// Hold, Save and the held claim's Delete go on only while the header, read under its lock, is
// still the held claim of that stamp. One another clerk reconciled, deleted or stored again
// meanwhile is refused ("Claim 501 was reconciled by another user after it was loaded; nothing
// was deleted.") and nothing changes.

// One register line as the claim grid shows it.
struct CommissionLine {
    QString mark; // "H" marked, "R" on a reconciled claim, "" not marked
    QString folder;
    QDate date;
    QString passenger, description;
    qint64 invoiceNo = 0;
    qint64 product = 0;
    QString productName;
    platform::Money commPer, commAmt, receivable;
    QString branch, profitCentre;
    qint64 itemNo = 0;

    bool marked() const { return mark.trimmed() == QLatin1String("H"); }
};

// The period and products of a listing; a product code 0 is none. Both codes: the range; only
// the from-product: that product; otherwise every product.
struct ClaimSelection {
    QDate from, to;
    qint64 productFrom = 0, productTo = 0;
};

// The year's lines of the selection outside cancelled folders, by invoice date: with docNo 0 the
// lines on no claim (unmarked), else those and the claim's own lines with their marks.
std::vector<CommissionLine> listCommissionLines(const platform::Db &db, const QString &yearId,
                                                const ClaimSelection &selection, qint64 docNo);

struct StoredClaim {
    qint64 docNo = 0, invNo = 0;
    QDate invDate, dateFrom, dateTo;
    qint64 productFrom = 0, productTo = 0;
    QString productFromName, productToName;
    platform::Money net;
    qint64 taxNo = 0;
    platform::Money taxPer, taxAmt, total;
    qint64 customer = 0;
    platform::Money reportBalance, assigned, balance;
    QString selc; // "H" or "R"
    std::vector<CommissionLine> lines;
    qint64 stamp = 0; // STAMP: moved on by every store of the claim
    bool reconciled() const { return selc == QLatin1String("R"); }
};

// The year's claim under an invoice number with its lines: a reconciled claim its own lines; a
// held claim its own and the open lines of its period and range (a blank period date reads as the
// year's start or end). None when the year has no claim under the number.
std::optional<StoredClaim> loadCommissionClaim(const platform::Db &db,
                                               const core::YearContext &year, qint64 invNo);

// Tax (net × rate / 100) and total, each to two decimals.
struct ClaimAmounts {
    platform::Money tax, total;
};
ClaimAmounts claimAmounts(const platform::Money &net, const platform::Money &rate);

// What the window holds when Hold, Save or Delete is pressed.
struct CommissionClaimInput {
    QString invNo;            // TxtINVNO as typed
    bool claimLoaded = false; // mClaimLoaded
    QString statusTag;        // TxtSELC's tag: "", "H" or "R"
    qint64 docNo = 0;         // of the loaded claim
    qint64 stamp = 0;         // of the loaded claim, as loaded or as the window's last Hold left it
    QString claimDate, dateFrom, dateTo;
    qint64 productFrom = 0, productTo = 0;
    platform::Money net;
    qint64 taxNo = 0;
    platform::Money taxPer;
    qint64 customer = 0;
    QString customerName;
    platform::Money reportBalance, assigned, balance;
    std::vector<CommissionLine> lines; // the grid's filled rows, in grid order
};

struct ClaimMessage {
    QString text;
    QString title;
};

// What a button did: the messages in order, the control that takes the focus, whether anything
// was stored, and the claim's document number once stored.
struct ClaimOutcome {
    bool done = false;
    std::vector<ClaimMessage> messages;
    QString focus;
    qint64 docNo = 0;
    qint64 stamp = 0; // the held claim's stamp after a Hold or a delete of some of its lines
};

// Comm Amt and Receivable summed over the lines marked "H" or "R".
struct ClaimSums {
    platform::Money commAmt, receivable;
};
ClaimSums claimSums(const std::vector<CommissionLine> &lines);

// "Price difference: Passenger <description> TCPR<document number>".
QString claimDifferenceText(const QString &description, qint64 docNo);

// The claim grid's columns.
namespace ClaimCol {
enum : int {
    Mark = 0,
    Folder = 1,
    Date = 2,
    Passenger = 3,
    Description = 4,
    InvoiceNo = 5,
    Product = 6,
    CommPer = 7,
    CommAmt = 8,
    Receivable = 9,
    Branch = 10,
    ProfitCentre = 11,
    ProductCode = 13,
    ItemNo = 14,
    Count = 15,
};
}
// The claim grid on the reconciliation window: no typed lines, Receivable in Payable's place.
ReconcileLayout commissionLayout();

namespace CommissionClaim {
ClaimOutcome Hold(const platform::Db &db, const core::YearContext &year,
                  const CommissionClaimInput &input, qint64 uid);
// Posts voucher 64: Dr debtors (with the customer) the total, Cr GRNI the expected commission,
// each line's difference to its product's commission account, the tax on its own side.
ClaimOutcome Save(const platform::Db &db, const core::YearContext &year,
                  const CommissionClaimInput &input, qint64 uid);
ClaimOutcome Delete(const platform::Db &db, const core::YearContext &year,
                    const CommissionClaimInput &input);
} // namespace CommissionClaim

} // namespace tarvik::travel::supplier
