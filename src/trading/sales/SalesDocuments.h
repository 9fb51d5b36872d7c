#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "trading/common/AccountGrid.h"
#include "trading/common/EarlierPrices.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tarvik::trading::sales {

// The three stock sales documents by voucher type.
enum class SalesKind { Invoice = 10, Return = 11, Order = 14 };
std::optional<SalesKind> salesKind(int vrType);
// Per-year base names of the kind's header and line tables.
QString headerTable(SalesKind kind);
QString lineTable(SalesKind kind);

struct SalesHeader {
    qint64 tranId = 0;
    QString reference, number, orderNo, partyName, address1, address2, address3, remark, mode;
    QDate date;
    int invType = 0;
    qint64 party = 0;
    qint64 representative = 0;
    platform::Money netAmount;
};

// A stored line with its product's code, name and sales account; a line whose product is gone
// keeps its own values and empty product fields.
struct SalesLine {
    qint64 product = 0;
    QString userCode, name, unit, description, profitCentre;
    qint64 salesAccount = 0;
    qint64 taxNo = 0;
    qint64 representative = 0;
    platform::Money qty, rate, free, discount, taxPercent, amount;
};

struct SalesCategory {
    int rowFrom = 0;
    int rowTo = 0;
};

struct SalesDocument {
    SalesHeader header;
    std::vector<SalesLine> lines;
    // The posting's lines other than cash (1) and debtors (2), with the account names.
    std::vector<common::AccountLine> extraAccounts;
    std::vector<SalesCategory> categories;
};

// The document of that number (compared trimmed, as text) and type: header and lines in one
// statement, lines in SLNO order; with its extra account lines and, for an invoice, its category
// rows when asked. None when there is no such header.
std::optional<SalesDocument> loadSalesDocument(const platform::Db &db,
                                               const core::YearContext &year, SalesKind kind,
                                               const QString &number, int vrType,
                                               bool withPostingLines);

// A header's last change: LUPDATE and UID; none without the row.
struct LastChange {
    QDate date;
    qint64 uid = 0;
};
std::optional<LastChange> lastChange(const platform::Db &db, const core::YearContext &year,
                                     SalesKind kind, qint64 tranId);

// The numbers the reference box offers for a customer: a sale the customer's orders, a return the
// customer's invoices that no return names in ORDNO, an order none.
QStringList referenceNumbers(const platform::Db &db, const core::YearContext &year, SalesKind kind,
                             qint64 customer);

// Earlier prices of a product to one party: shared with the purchase window.
using common::EarlierPrice;
using common::earlierPrices;
using common::EarlierPricesSource;

} // namespace tarvik::trading::sales
