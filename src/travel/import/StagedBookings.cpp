#include "travel/import/StagedBookings.h"

#include <QStringList>

namespace tarvik::travel::import {

namespace {

void removeStaged(const platform::Db &db, const QStringList &tables, const QString &detailSql,
                  const QString &headerSql, const QString &locator, int passes,
                  const StagedProgress &progress) {
    platform::Transaction tx(db);
    for (int pass = 0; pass < passes; ++pass) {
        for (const QString &table : tables) {
            if (progress)
                progress(pass, table);
            db.exec(detailSql.arg(table), {locator});
        }
        db.exec(headerSql, {locator});
    }
    tx.commit();
}

} // namespace

void removeGalileoBooking(const platform::Db &db, const QString &recordLocator, int passes,
                          const StagedProgress &progress) {
    removeStaged(
        db,
        {QStringLiteral("GalA03"), QStringLiteral("GalA04"), QStringLiteral("GalA07"),
         QStringLiteral("GalA08"), QStringLiteral("GalA09"), QStringLiteral("GalA12"),
         QStringLiteral("GalA14"), QStringLiteral("GalA15"), QStringLiteral("GalHeader1"),
         QStringLiteral("GalHeader3"), QStringLiteral("GalHeader4"), QStringLiteral("GalHeader5"),
         QStringLiteral("GalPassenger"), QStringLiteral("GalPassenger1")},
        QStringLiteral("DELETE FROM %1 WHERE UPLOADNO IN "
                       "(SELECT UPLOADNO FROM GalHeader2 WHERE T50RCL = ?)"),
        QStringLiteral("DELETE FROM GalHeader2 WHERE T50RCL = ?"), recordLocator, passes, progress);
}

void removeSabreBooking(const platform::Db &db, const QString &recordLocator, int passes,
                        const StagedProgress &progress) {
    removeStaged(db,
                 {QStringLiteral("SabreHeader"), QStringLiteral("SabreM1"),
                  QStringLiteral("SabreM2"), QStringLiteral("SabreM3"), QStringLiteral("SabreM4"),
                  QStringLiteral("SabreM5"), QStringLiteral("SabreM6"), QStringLiteral("SabreM7"),
                  QStringLiteral("SabreM9")},
                 QStringLiteral("DELETE FROM %1 WHERE %1.UPLOADNO IN "
                                "(SELECT SabreM0.UPLOADNO FROM SabreM0 WHERE SabreM0.IU0PNR = ?)"),
                 QStringLiteral("DELETE FROM SabreM0 WHERE SabreM0.IU0PNR = ?"), recordLocator,
                 passes, progress);
}

} // namespace tarvik::travel::import
