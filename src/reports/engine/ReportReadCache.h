#pragma once

#include "platform/Db.h"

namespace tarvik::reports::engine {

// SQLite sorts a statement's rows in memory up to the size of the connection's page cache before
// it moves them to a temporary file, and it keeps that much of the file's pages: a report over a
// year would hold the year in memory. A report's read runs with a smaller cache while this
// stands, and the connection gets its own back after (a Cancel or an error too). PostgreSQL:
// nothing to do.
//
//     const ReportReadCache cache(db);
//     db.forEach(yearSortedStatement, ...);
class ReportReadCache {
public:
    explicit ReportReadCache(const platform::Db &db);
    ~ReportReadCache();
    ReportReadCache(const ReportReadCache &) = delete;
    ReportReadCache &operator=(const ReportReadCache &) = delete;

private:
    static constexpr int ReadCacheKiB = 8192;
    platform::Db db_;
    int kept_ = 0;
};

} // namespace tarvik::reports::engine
