#pragma once

#include "core/posting/PostingSession.h"
#include "core/session/YearContext.h"
#include "platform/Db.h"

#include <QString>
#include <vector>

namespace tarvik::core::inline posting {

// Taking back exactly what a saved document posted, from what is stored and never by a rescan:
//
//   PostedDocument doc{.vrtype = 10, .vrno = 120, .tranId = 501, .settlingTypes = {1},
//                      .stock = {{"QEL0009SA_", 0, +1}}};
//   UnpostDocument(db, year, doc);           // a deletion: moves its running rows itself
//
//   PostingSession s(db, year, {...});       // a changed document, inside the save's transaction:
//   UnpostDocument(db, year, doc, s);        // rows removed now, the running rows moved at post()
//   ... the new version's lines ...          // with the new version's own, each row once
//   s.post();
//
// It is the one take-back of a stored voucher: a document's change and deletion, a voucher's edit
// in its window and the cash book's Delete Transaction all run it, each adding only what its kind
// did beyond the voucher (a cheque's register row, a card mark, a log).
//
// It removes the voucher (the year's QEL0013_ and QEL0023_ lines of VRTYPE and VRNO), the
// document's own open items (VRNO, VRTYPE, the year, not marked settling) and those that settled
// it at once (VRNO, a type of settlingTypes, AVRTYPE = VRTYPE, the year, marked settling: see
// settlesItsDocument), its VAT register lines, its bill record and,
// for each stored line of the listed tables (keyed by TRANID), the stock its QTY_CONVERT moved.
// The accounts' running rows go back by the removed lines, the parties' by the removed items of
// the year, the products' by the stored base quantities. The document's own header and line
// rows are the caller's. Run it inside the caller's transaction (it opens one of its own too).

// A line table whose lines moved stock by QTY_CONVERT: +1 or -1 on PMSTOCKIN and PMSTOCKOUT as
// the saves add it (a sale 0/+1, a sales return 0/-1, a purchase +1/0).
struct StockLineTable {
    QString lineBase; // per-year base name, e.g. "QEL0009SA_"
    int inSign = 0;
    int outSign = 0;
};

struct PostedDocument {
    int vrtype = 0;
    qint64 vrno = 0;
    qint64 tranId = 0;                 // the bill record's and stored lines' key; 0: neither
    bool payable = false;              // open items in TACP (a supplier's document) instead of TACR
    bool bothLedgers = false;          // open items in TACR and TACP (a voucher of either party)
    bool markedLinesOnly = false;      // only the lines marked AGEINGTRAN 'T' (the allocation's)
    QString vatNumber;                 // the VAT register's VRNO; empty: vrno as text
    qint64 vatParty = 0;               // above 0: only that party's VAT lines of the number
    std::vector<int> settlingTypes;    // e.g. {1}: a cash sale's receipt item
    std::vector<StockLineTable> stock; // the lines whose stock is given back
};

// Removes the document's postings now and hands their running-row movements to `session`, which
// takes them off at post().
void UnpostDocument(const platform::Db &db, const YearContext &year, const PostedDocument &doc,
                    PostingSession &session);

// Removes the document's postings and moves the running rows back, in one transaction.
void UnpostDocument(const platform::Db &db, const YearContext &year, const PostedDocument &doc);

} // namespace tarvik::core::inline posting
