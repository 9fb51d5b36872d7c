#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "reports/books/BookRows.h"
#include "reports/engine/PagedReportModel.h"

#include <QDate>
#include <QString>
#include <memory>

namespace tarvik::reports::books {

// The general, customer and supplier ledgers: for every account or party of a range (the customer
// ledger its customers only, the supplier ledger its suppliers only), in name order, its heading,
// its opening before the period (when asked), its lines of the period and its closing rows. The
// list and the voucher type names are read once; the openings and the lines (with the contra name
// and open-item party of each general ledger line) a block at a time (ledgerRows).
//
// General ledger: each line names the voucher's first opposite-side line (lowest SLNO), or, when
// that is a "Sundry..." control account, the party of the voucher's open item of the year
// (customers first for a debit line, suppliers first for a credit line). Closing: "By Balance
// c/d" / "To Balance c/d" with "[DR.]" / "[CR.]" and a "Total" row; equal totals give the "Total"
// row alone; an account without opening or lines gives no rows at all.
// Party ledgers: the other nominal lines of every voucher that carries an open item of the party
// in the year (control accounts 2 and 3 left out), sides turned to the party's view; closing: a
// "Total" row always, then the balance text when the totals differ.
// Columns: 0 Vr.No, 1 type name, 2 date, 3 account, 4 debit, 5 credit, 6 narration, 13 type
// code, 14 TRANID (or VRNO when the line has none).
struct LedgerRequest {
    QString mode; // "General", "CustLedger", "SuppLedger"; any other builds no rows
    qint64 fromCode = 0, toCode = 0;   // nominal range
    qint64 fromParty = 0, toParty = 0; // party range
    QDate from, to;
    bool withOpening = true;
    bool extCustomer = false; // customers in CQEL0002
};

inline constexpr int LedgerColumns = LedgerLine::Columns;

// "<Vr.No    |<Vr.Type ..." : the ledger grid's headings and alignments.
QString ledgerFormat();
// "General Ledger ", "Customer Ledger ", "Supplier Ledger " or "" for another mode.
QString ledgerTitle(const QString &mode);

// The whole ledger: every block of ledgerRows in turn. Its line rows keep their numbers and
// amounts as numbers (LedgerLine), so the debtors account's hundreds of thousands of lines stay
// small.
Book buildLedger(const platform::Db &db, const core::YearContext &year,
                 const LedgerRequest &request);

// The same rows as the window reads them: an account at a time as the grid scrolls, a long
// account whole days at a time (about `linesPerBlock` lines a block), each block by the
// statements above narrowed to its account and days; an account's totals run on from block to
// block. Openings are read for up to `linesPerBlock` accounts at once, from the first account a
// block reaches without one, each sought by its code. Each row's style is its BookRowKind.
inline constexpr int LedgerLinesPerBlock = 500;
std::shared_ptr<engine::ReportRowSource> ledgerRows(const platform::Db &db,
                                                    const core::YearContext &year,
                                                    const LedgerRequest &request,
                                                    int linesPerBlock = LedgerLinesPerBlock);

// The print row of the Ledger work table of one grid row, with the values of LedgerPrintColumns:
// the number of column 0, the type name, the date (null when none), the account text, the two
// amounts (0 when empty) and the narration.
inline const QStringList LedgerPrintColumns = {QStringLiteral("Vrno"),   QStringLiteral("Vrtype"),
                                               QStringLiteral("VrDate"), QStringLiteral("Account"),
                                               QStringLiteral("Debit"),  QStringLiteral("Credit"),
                                               QStringLiteral("Narr")};
QVariantList ledgerPrintRow(const QStringList &cells);

} // namespace tarvik::reports::books
