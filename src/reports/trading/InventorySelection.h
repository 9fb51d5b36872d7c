#pragma once

#include <QDate>
#include <QObject>
#include <QString>

namespace tarvik::reports::trading {

// What an OK of the inventory report centre hands the window that builds the report: the
// report, the period the panel showed (so the period shown is the period used) and what the
// panel chose. Plain values; the report windows never read the centre's controls.
struct InventorySelection {
    QString heading;        // the report's name ("Sales Statement", "Stock Position" ...)
    QDate from, to;         // the period of the report
    qint64 recordCode = 0;  // party, area, product or group code; 0 = all
    bool groupWise = false; // "Group Wise" chosen on the consolidated or stock-register panel
    // The quantitative analyses: by customer, group or product, over a range of codes.
    enum class Quantitative { None, Customer, Group, Product };
    Quantitative quantitative = Quantitative::None;
    qint64 rangeFrom = 0, rangeTo = 0; // quantitative From/To codes, or the product-group range
    qint64 representative = 0;         // REPID; 0 = all
    qint64 product = 0;                // the representative performance's product; 0 = all
    qint64 area = 0;                   // the representative reports' area; 0 = all
    QString representativeKind;        // "Summary", "Area Wise" or "Area Wise Summary"
    qint64 billTranId = 0;             // the category report's bill; 0 = every bill
};

// A report window that takes the centre's selection (statement, stock, representative and
// category windows). The centre reaches it with qobject_cast and only shows a window without it.
class InventoryReportWindow {
public:
    virtual ~InventoryReportWindow() = default;
    virtual void setInventorySelection(const InventorySelection &selection) = 0;
};

} // namespace tarvik::reports::trading

Q_DECLARE_INTERFACE(tarvik::reports::trading::InventoryReportWindow,
                    "travel.tarvik.InventoryReportWindow/1")
