/*
 * Lowers SQLite's page cache for the object's lifetime; db_ is set only after a change, so
 * otherwise the destructor restores nothing.
 */
#include "reports/engine/ReportReadCache.h"

#include "platform/Errors.h"

#include <QLoggingCategory>

namespace tarvik::reports::engine {

namespace {
Q_LOGGING_CATEGORY(lcReadCache, "tarvik.reports")
} // namespace

ReportReadCache::ReportReadCache(const platform::Db &db) {
    if (db.backend() != platform::Backend::Sqlite)
        return;
    const int kept = db.scalar(QStringLiteral("PRAGMA cache_size")).toInt();
    // Negative sizes are KiB, positive ones pages: -2000 is small enough to keep, -65536 becomes
    // -8192.
    if (kept < 0 && kept >= -ReadCacheKiB)
        return;
    db.exec(QStringLiteral("PRAGMA cache_size=-%1").arg(ReadCacheKiB));
    db_ = db;
    kept_ = kept;
}

ReportReadCache::~ReportReadCache() {
    if (!db_.isOpen())
        return;
    // An exception leaving a destructor would end the program.
    try {
        db_.exec(QStringLiteral("PRAGMA cache_size=%1").arg(kept_));
    } catch (const platform::DbError &e) {
        qCWarning(lcReadCache) << "the page cache was not set back:" << e.message();
    }
}

} // namespace tarvik::reports::engine
