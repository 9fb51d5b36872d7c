/*
 * Recomputes derived summary and stock rows of a year for a user with the administration right,
 * which is checked before anything else happens.
 */
#include "company/RebuildTools.h"

#include "core/posting/Balances.h"
#include "core/posting/StockQuantities.h"
#include "core/posting/SummaryTables.h"

namespace tarvik::company {

using platform::Db;

void rebuildFiles(const core::RightHolder &user, const Db &db, const core::YearContext &year,
                  bool companionCustomers, const std::function<void()> &done) {
    core::requireRight(user, QString::fromLatin1(core::adminRights::Administration));
    // The wrapper drops the two arguments of the progress callback and tests `done`, because
    // calling an empty std::function throws.
    core::rebuildSummaries(db, year, {companionCustomers, [&done](const QString &, int) {
                                          if (done)
                                              done();
                                      }});
}

void updateStock(const core::RightHolder &user, const Db &db, const core::YearContext &year,
                 const std::function<void()> &done) {
    core::requireRight(user, QString::fromLatin1(core::adminRights::Administration));
    const auto products =
        core::codeList(db, QStringLiteral("SELECT PMCODE FROM QEL0004 ORDER BY PMCODE"));
    platform::Transaction tx(db);
    for (qint64 product : products) {
        db.exec(QStringLiteral("UPDATE QEL0015 SET PMSTOCKIN = ? WHERE PMCODE = ? AND BDATE = ?"),
                {core::GetOpeningStock(db, product).toUnitsVariant(), product, year.start});
        core::RewriteStockRow(db, year, product);
        // Runs inside the open transaction: it reports progress, and nothing is final until the
        // commit after the last product.
        if (done)
            done();
    }
    tx.commit();
}

} // namespace tarvik::company
