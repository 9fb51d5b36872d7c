#include "platform/SqliteConfig.h"

#include <sqlite3.h>

namespace tarvik::platform::sqliteconfig {

namespace {
bool memoryCounted = false;
} // namespace

void configure() {
    static const bool configured = [] {
        // No bulk page-cache allocation for each temporary b-tree (an UPDATE ... RETURNING opens
        // one): freed at the top of the heap, it went back to the system and was taken again on
        // every call. Refused harmlessly if SQLite has started already.
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        // The count of memory costs some 150 locks a save; kept only where a benchmark reads it.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, memoryCounted ? 1 : 0);
        return true;
    }();
    (void)configured;
}

void countMemory() {
    memoryCounted = true;
}

} // namespace tarvik::platform::sqliteconfig
