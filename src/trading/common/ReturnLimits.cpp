/*
 * Works out what an invoice can still give back, in money and in quantity per product, and words
 * the refusals. A return's save first locks the invoice header, then compares its total with
 * amountLeftToReturn and its lines with firstLineBeyondInvoice. Both count stored returns linked
 * to the invoice, except the one being saved. The figures hold only while that lock does, so they
 * belong in the same transaction. returnStandsAgainst serves the other side, where the invoice
 * itself is to be deleted.
 */
#include "trading/common/ReturnLimits.h"

#include "core/posting/DocumentLifecycle.h"
#include "trading/common/DocumentRows.h"

#include <algorithm>
#include <map>

namespace tarvik::trading::common {

using platform::Db;
using platform::Money;
using platform::Quantity;

std::optional<platform::Row> lockedReturnedInvoice(const Db &db, const core::YearContext &year,
                                                   const ReturnTables &tables,
                                                   qint64 invoiceTranId) {
    if (invoiceTranId <= 0)
        return std::nullopt;
    return core::lockedHeader(
        db, {yearTable(year, tables.invoiceHeader), {{"TRANID", invoiceTranId}}, {}});
}

// The inner query translates the TRANID into the key the link column holds, so this works for
// links by number too. An invoice that is not stored yields no key and so no return.
bool returnStandsAgainst(const Db &db, const core::YearContext &year, const ReturnTables &tables,
                         qint64 invoiceTranId) {
    return invoiceTranId > 0 &&
           db.row(QStringLiteral("SELECT r.TRANID FROM %1 r WHERE r.%2 IN (SELECT i.%3 FROM %4 i "
                                 "WHERE i.TRANID = ?)")
                      .arg(yearTable(year, tables.returnHeader), QLatin1String(tables.link),
                           QLatin1String(tables.invoiceKey), yearTable(year, tables.invoiceHeader)),
                  {invoiceTranId})
               .has_value();
}

Money amountLeftToReturn(const Db &db, const core::YearContext &year, const ReturnTables &tables,
                         qint64 invoiceTranId, qint64 returnTranId) {
    const QString amount = QString::fromLatin1(tables.amount);
    const Money invoiced =
        Money::fromVariant(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE TRANID = ?")
                                         .arg(amount, yearTable(year, tables.invoiceHeader)),
                                     {invoiceTranId}));
    // COALESCE turns the NULL that SUM gives over no rows into 0, so an invoice without other
    // returns has its full amount left. The link is matched with the TRANID itself, so the tables
    // passed must link by TRANID.
    const Money returned = Money::fromVariant(db.scalar(
        QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = ? AND TRANID <> ?")
            .arg(amount, yearTable(year, tables.returnHeader), QLatin1String(tables.link)),
        {invoiceTranId, returnTranId}));
    return invoiced - returned;
}

std::optional<size_t> firstLineBeyondInvoice(const Db &db, const core::YearContext &year,
                                             const ReturnTables &tables, qint64 invoiceTranId,
                                             qint64 returnTranId,
                                             const std::vector<ReturnedQuantity> &lines) {
    // What is left per product, in base units. Lines of one product are added together, so an
    // invoice with 6 and 4 of it starts at 10.
    std::map<qint64, Quantity> left;
    for (const platform::Row &l :
         db.rows(QStringLiteral("SELECT PMCODE, QTY_CONVERT FROM %1 WHERE TRANID = ?")
                     .arg(yearTable(year, tables.invoiceLines)),
                 {invoiceTranId}))
        left[l.integer(QStringLiteral("PMCODE"))] += l.quantity(QStringLiteral("QTY_CONVERT"));
    for (const platform::Row &l : db.rows(
             QStringLiteral("SELECT L.PMCODE, L.QTY_CONVERT FROM %1 L INNER JOIN %2 H ON H.TRANID "
                            "= L.TRANID WHERE H.%3 = ? AND H.TRANID <> ?")
                 .arg(yearTable(year, tables.returnLines), yearTable(year, tables.returnHeader),
                      QLatin1String(tables.link)),
             {invoiceTranId, returnTranId}))
        left[l.integer(QStringLiteral("PMCODE"))] -= l.quantity(QStringLiteral("QTY_CONVERT"));
    for (size_t i = 0; i < lines.size(); ++i) {
        // A product not on the invoice is created here at 0, so any positive quantity of it is
        // refused. The reference writes back into the map, which makes lines of one product count
        // together: with 6 left, lines of 4 and 3 leave 2 and then -1, and index 1 is returned.
        // The index counts from 0 in lines and is not a grid row.
        Quantity &still = left[lines[i].product];
        still -= lines[i].base;
        if (still < Quantity())
            return i;
    }
    return std::nullopt;
}

QString invoiceStoodAgainstText() {
    return QStringLiteral("You Cann't Edit this Invoice,Related transaction Found!");
}

QString returnedInvoiceGoneText() {
    return QStringLiteral("The invoice this return gives back is no longer stored (another user "
                          "deleted it); nothing was saved.");
}

QString returnAboveInvoiceText(Money amount, const QString &invoiceNo, Money left) {
    // When other returns already exceed the invoice, the negative remainder is shown as 0.00.
    return QStringLiteral("The return of %1 is more than invoice %2 has left to return (%3); "
                          "nothing was saved.")
        .arg(amount.toString(2), invoiceNo.trimmed(), std::max(left, Money()).toString(2));
}

QString quantityAboveInvoiceText(const QString &item, const QString &invoiceNo, const char *dealt) {
    // All three texts go in through one arg call, so a % sign in an item's name is not taken for a
    // placeholder.
    return QStringLiteral("%1: the quantity returned is more than invoice %2 %3 less its returns; "
                          "nothing was saved.")
        .arg(item.trimmed(), invoiceNo.trimmed(), QLatin1String(dealt));
}

} // namespace tarvik::trading::common
