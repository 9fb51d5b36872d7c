#pragma once

namespace tarvik::platform::sqliteconfig {

// SQLite's process-wide settings, made before its first connection opens (a later call does
// nothing): no bulk page cache, and no count of the memory it holds unless countMemory() asked
// for one first.
void configure();

// SQLite counts the memory it holds (sqlite3_status) only when this is called before the first
// connection opens: the count takes a process-wide lock at every allocation and release.
void countMemory();

} // namespace tarvik::platform::sqliteconfig
