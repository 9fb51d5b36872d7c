#pragma once

#include "core/posting/YearUnion.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace tarvik::travel::supplier {

// The folder purchase orders a supplier bill picks from. An order is open for a supplier and a
// kind while it is addressed to the supplier, no bill has taken it (POSTED not 1), its STATUS is
// 'GR', it is a folder line's order (COMONLY 'N') and its NETAMT has the kind's sign: above 0 for
// an invoice, below 0 for a purchase return. Orders of every year are read through one UNION ALL
// over the years' tables (core acrossYears), so nothing needs keeping up at year end.
//
//     auto entries = listOpenOrders(db, "2026", supplier, BillKind::Invoice, OrderSearch::Folder);
//     auto orders = pickOpenOrders(db, "2026", supplier, BillKind::Invoice, OrderSearch::Folder,
//                                  entries.front());   // the orders with their lines, one read

enum class BillKind { Invoice = 12, PurchaseReturn = 13 };
enum class OrderSearch { PO, Folder, Project };

// "Invoice" / "Purchase Return", as the kind list shows them.
QString billKindText(BillKind kind);

// The company's years that hold both order tables, oldest first.
QStringList orderYears(const platform::Db &db);

using core::acrossYears;
using core::YearsQuery;

// An entry of the pick list: the order number, folder number or project id, with its year.
struct PickEntry {
    QString text;
    QString yearId;
    friend bool operator==(const PickEntry &, const PickEntry &) = default;
};

struct OrderLine {
    int slno = 0;
    qint64 productCode = 0;
    QString productUserCode, productName, unit, description, profitCentre;
    platform::Quantity qty;
    platform::Money rate, amount;
    qint64 taxNo = 0;
    platform::Money taxPercent;
    // AMT rounded once to the cent, plus TAXPER of that figure rounded once: the order's total
    // from the same rounded figures a bill's line takes, so a line billed as ordered differs by
    // nothing.
    platform::Money amountWithVat() const;
};

struct OpenOrder {
    qint64 tranId = 0;
    QString yearId;
    QString reference, orderNo, folderNo, projectId;
    qint64 supplier = 0;
    platform::Money netAmount, grossAmount, freight;
    std::vector<OrderLine> lines; // by SLNO
    // The reference a bill shows: VRREF, or the folder number when VRREF is a single blank.
    QString billReference() const;
};

// The pick list of a supplier's open orders of the kind: "PO" each order number and "Folder" each
// folder once per year, over all years; "Project" each project id once, of the current year only.
std::vector<PickEntry> listOpenOrders(const platform::Db &db, const QString &currentYear,
                                      qint64 supplier, BillKind kind, OrderSearch search);

// The open orders an entry stands for, with their lines (lines without a product row are left
// out, and an order without lines with them): "PO" the orders of that number in the entry's year,
// "Folder" every open order of the folder in any year, "Project" those of the current year.
// Ordered by year, order and SLNO.
std::vector<OpenOrder> pickOpenOrders(const platform::Db &db, const QString &currentYear,
                                      qint64 supplier, BillKind kind, OrderSearch search,
                                      const PickEntry &entry);

// One order of a year with its lines, open or not (a saved bill's order); none without lines.
std::optional<OpenOrder> loadOrder(const platform::Db &db, const QString &yearId, qint64 tranId);

} // namespace tarvik::travel::supplier
