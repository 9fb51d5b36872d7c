#pragma once

#include "platform/Db.h"
#include "reports/engine/ReportGrid.h"

#include <QDate>
#include <QString>

namespace tarvik::reports::books {

// The open credit invoices of a customer or a supplier with their age in months, and the
// allocations of one invoice, without a window.
//
//     AgedList list = buildAgedList(db, "2026", AgedSide::Customer, party, programDate);
//     AgedCollection c = buildAgedCollection(db, AgedSide::Customer, list.grid.text(1, 9));
//
// The list is one statement: the year's credit invoices still open (a purchase's MODE '1'; a
// sale's mode read by its kind, so a travel invoice on credit is listed), with their
// voucher type's name and their allocated sum of the year joined in (a LEFT JOIN on the
// allocations grouped by TRANID, VRTYPE, YEARID). A cash invoice or a fully allocated one is
// never listed. Both sides keep the invoice's TRANID in column 9 for the double-click.

// The side is taken from the account kind register: "Customer", "Supplier", anything else None.
enum class AgedSide { None, Customer, Supplier };
AgedSide agedSideOf(const QString &accountKind);

// Calendar-month boundaries from the invoice date to `at`; the days play no part, and an
// invoice dated after `at` is negative.
int ageInMonths(const QDate &invoice, const QDate &at);

inline constexpr int AgedGridCols = 12;
inline constexpr int AgedTranIdCol = 9;

struct AgedList {
    QString caption;                               // the window's caption
    QString partyHead;                             // LBLHEAD; "" leaves it as it was
    engine::ReportGrid grid;                       // GrdAged
    QString netTotal, balanceTotal, receivedTotal; // NetGt, BalGt, RecGt
};

// party <= 0: every party's open invoices. Side None gives an empty list.
AgedList buildAgedList(const platform::Db &db, const QString &yearId, AgedSide side, qint64 party,
                       const QDate &programDate);

// The allocated sum of one invoice in the year (0 when it has none, and for side None).
platform::Money allocatedAmount(const platform::Db &db, const QString &yearId, AgedSide side,
                                qint64 tranId);

struct AgedCollection {
    bool found = false;
    QString caption;         // "Collection Details Of [" + the first allocation's AGEAINST + "]"
    engine::ReportGrid grid; // GrdColl
};
AgedCollection buildAgedCollection(const platform::Db &db, AgedSide side, qint64 tranId);

} // namespace tarvik::reports::books
