#pragma once

namespace tarvik::platform::sqlitevfs {

// Makes SQLite's default file layer one that hands a transaction's write-ahead log frames to
// the system in one write at commit, instead of two writes a page. Call before the first
// connection opens; calling again does nothing.
void install();

} // namespace tarvik::platform::sqlitevfs
