#include "company/RebuildTools.h"

#include "core/posting/Balances.h"
#include "core/posting/StockQuantities.h"

namespace tarvik::company {

using platform::Db;

void rebuildFiles(const Db &db, const core::YearContext &year, bool companionCustomers,
                  const std::function<void()> &done) {
    const std::function<void(int)> tick = [&done](int) {
        if (done)
            done();
    };
    std::vector<qint64> parties;
    if (companionCustomers) {
        parties = core::codeList(db, QStringLiteral("SELECT PRTYCODE FROM CQEL0002 WHERE "
                                                    "PRTYCUSTORSUPP = 0 ORDER BY PRTYCODE"));
        const auto suppliers = core::codeList(
            db, QStringLiteral("SELECT PRTYCODE FROM QEL0002 WHERE PRTYCUSTORSUPP = 1 ORDER BY "
                               "PRTYCODE"));
        parties.insert(parties.end(), suppliers.begin(), suppliers.end());
    } else {
        parties = core::codeList(db, QStringLiteral("SELECT PRTYCODE FROM QEL0002 ORDER BY "
                                                    "PRTYCODE"));
    }
    platform::Transaction tx(db);
    core::rewriteRunningRows(
        db, year, core::NominalLedger,
        core::codeList(db, QStringLiteral("SELECT NACCODE FROM QEL0011 ORDER BY NACCODE")), tick);
    core::rewriteRunningRows(db, year, core::PartyLedger, parties, tick);
    tx.commit();
}

void updateStock(const Db &db, const core::YearContext &year, const std::function<void()> &done) {
    const auto products =
        core::codeList(db, QStringLiteral("SELECT PMCODE FROM QEL0004 ORDER BY PMCODE"));
    platform::Transaction tx(db);
    for (qint64 product : products) {
        db.exec(QStringLiteral("UPDATE QEL0015 SET PMSTOCKIN = ? WHERE PMCODE = ? AND BDATE = ?"),
                {core::GetOpeningStock(db, product).toVariant(), product, year.start});
        core::RewriteStockRow(db, year, product);
        if (done)
            done();
    }
    tx.commit();
}

} // namespace tarvik::company
