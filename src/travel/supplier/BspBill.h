#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::travel::supplier {

// The BSP bill: a period of the ticket register QBSP200 matched against the bill keyed in. The
// window gathers its boxes and grids into a BspBillInput; Hold, Save and Delete check it, return
// the first refusal as data (nothing written) or write in one transaction.
//
//     BspListing l = SelectCardReconciliation(db, from, to);   // open lines of the period
//     std::optional<StoredBspBill> b = loadBspBill(db, 12);       // b->stamp into input.stamp
//     BspOutcome o = BspBill::Save(db, year, input, uid);         // o.messages to show
//
// Every statement only touches register lines that are on no bill (INVNO 0) or on this bill, so
// two clerks holding bills of one period never take each other's lines.
//
// A stored bill's header carries a stamp (STAMP) that every Hold, Save and delete of held lines
// moves on. A window that shows a stored bill keeps the stamp it loaded (or its own last Hold
// left); Hold, Save and the held bill's Delete lock the header through the document lifecycle and
// go on only while it is still the held bill of that stamp. A bill another clerk reconciled,
// deleted or stored again meanwhile is refused ("Bill 12 was reconciled by another user after it
// was loaded; nothing was deleted.") and nothing changes: a stale window never frees the tickets
// of a reconciled bill, nor writes its marks over another clerk's.

// One register line as the ticket grid shows it.
struct BspLine {
    QString mark; // "H" marked, "R" marked on a reconciled bill, "" not marked
    QString folder;
    QDate date;
    QString ticket;
    platform::Money fare, tax, comm;
    QString cc;
    platform::Money po, payable;
    QString type; // "Other": typed on the bill
    QString passenger;
    qint64 party = 0;
    QString branch, profitCentre;

    bool marked() const { return mark.trimmed() == QLatin1String("H"); }
    bool typed() const { return type.trimmed() == QLatin1String("Other"); }
};

// One extra nominal line of the "ADM/ACM" tab; slno is its grid row.
struct BspExtraLine {
    int slno = 0;
    qint64 naccode = 0;
    QString userCode, name, narration;
    platform::Money debit, credit;
    qint64 group = 0;
};

struct BspListing {
    std::vector<BspLine> lines;
    std::optional<QString> iata; // the last line's IATA number; none for an empty period
};

// The register lines of the period on no bill, outside cancelled folders, by ticket number.
BspListing SelectCardReconciliation(const platform::Db &db, const QDate &from, const QDate &to);

struct StoredBspBill {
    qint64 invno = 0;
    QDate billDate, dateFrom, dateTo;
    QString iata;
    platform::Money reportBalance, assigned, difference;
    QString selc; // "H" or "R"
    std::vector<BspLine> lines;
    std::vector<BspExtraLine> extras;
    qint64 stamp = 0; // STAMP: moved on by every store of the bill
    bool reconciled() const { return selc == QLatin1String("R"); }
};

// A stored bill with its lines: a reconciled bill its own lines; a held bill its own lines and
// the open lines of its period. None when nothing is stored under the number.
std::optional<StoredBspBill> loadBspBill(const platform::Db &db, qint64 invno);

// What the window holds when Hold, Save or Delete is pressed.
struct BspBillInput {
    QString billNo;          // TxtINVNO as typed
    bool billLoaded = false; // mBillLoaded
    QString statusTag;       // TxtSELC's tag: "", "H" or "R"
    QString billDate, iata, dateFrom, dateTo;
    platform::Money reportBalance, assigned, difference;
    std::vector<BspLine> lines; // the ticket grid's filled rows, in grid order
    std::vector<BspExtraLine> extras;
    QString branch, profitCentre; // of the ticket grid's first row
    // The stamp of the stored bill the window shows, as it loaded it or its last Hold left it;
    // none: the window shows no stored bill (a new one, or a number not stored when loaded).
    std::optional<qint64> stamp;
};

struct BspMessage {
    QString text;
    QString title;
};

// What a button did: the messages to show in order, the control that takes the focus, and
// whether anything was stored.
struct BspOutcome {
    bool done = false;
    std::vector<BspMessage> messages;
    QString focus;
    std::optional<qint64> stamp; // the held bill's stamp after a Hold; none after anything else
};

// A positive whole bill number, or none.
std::optional<qint64> billNumber(const QString &text);

// The sums of the marked lines: PO, Payable and the voucher type they give (58 above zero).
struct BspSums {
    platform::Money po, payable;
    int voucherType() const { return payable > platform::Money() ? 58 : 59; }
};
BspSums markedSums(const std::vector<BspLine> &lines);

namespace BspBill {
BspOutcome Hold(const platform::Db &db, const core::YearContext &year, const BspBillInput &input);
BspOutcome Save(const platform::Db &db, const core::YearContext &year, const BspBillInput &input,
                qint64 uid);
BspOutcome Delete(const platform::Db &db, const core::YearContext &year, const BspBillInput &input);
} // namespace BspBill

// The price-difference line's description: "Price difference: Passenger <name> BSPR<bill>".
QString priceDifferenceText(const QString &passenger, qint64 billNo);

// A price-difference line of a BSP bill or commission claim: an invoice line of the folder that
// copies the invoice values of `source` (the folder's line it differs from; FOLDERNO, INVOICENO,
// INVDATE, PRTYCODE, PMCODE, TYPEOFINV, MODE, STATUS, PONO, YEARID, BOOKEDBY, BRID, CCNO) with its
// own item number, text and amounts.
struct PriceDifferenceLine {
    const platform::Row *source = nullptr;
    QVariant itemNo;
    QString description;
    platform::Money buy, comm;
};

// Writes the lines into InvoiceDetails, a statement a slice; the save names their folders
// (DocumentSave::writes), so the lifecycle moves their summaries.
void writePriceDifferenceLines(const platform::Db &db,
                               const std::vector<PriceDifferenceLine> &lines);

} // namespace tarvik::travel::supplier
