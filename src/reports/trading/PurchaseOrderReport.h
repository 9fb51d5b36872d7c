#pragma once

#include "reports/engine/TemplatePrint.h"

#include <QDate>
#include <QString>

namespace tarvik::reports::trading {

// The purchase order reports: the panel's choice turned into a selection formula over the year's
// view QPOPSummary_<year> (one row per order) or QPOPDetails_<year> (one row per order line) and
// printed through "CrptPOPSummary_<year>.rpt" or "CrptPOPDetails_<year>.rpt":
//
//     PurchaseOrderChoice c;   // gathered by the panel
//     engine::printTemplate(purchaseOrderPrint(c));
//
// Pieces, in this order, each after the first joined with " AND ": the date range (both dates
// given), the product range (details only), the supplier range, the posting status, and always
// STATUS<>4. A range takes both codes when both boxes hold a name and a picked code, or only the
// From code when From holds a name and a code and To is empty; a name typed without a pick
// carries no code and adds nothing. Dates come as checked dates, never as typed text.

// One pick box: the name shown and the code its pick left in the tag (0: none).
struct PickedCode {
    QString text;
    qint64 code = 0;
    bool hasCode() const { return code != 0; }
};

enum class PostingStatus { All, Posted, NotPosted };

struct PurchaseOrderChoice {
    QString yearId;
    bool summary = false;
    QDate from, to;           // both valid, or no date range
    QString fromText, toText; // the date boxes as shown (parameters)
    PickedCode supplierFrom, supplierTo, productFrom, productTo;
    PostingStatus status = PostingStatus::All;
    QString statusText; // "All", "Posted" or "Not-Posted"
};

// The status list's text as a status; "All" for any other text.
PostingStatus postingStatus(const QString &text);

QString purchaseOrderFormula(const PurchaseOrderChoice &choice);
// The formula, 5 (summary) or 7 parameter fields and the template of the year.
engine::TemplatePrint purchaseOrderPrint(const PurchaseOrderChoice &choice);

} // namespace tarvik::reports::trading
