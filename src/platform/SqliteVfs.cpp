#include "platform/SqliteVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>

// SQLite writes each log frame as two writes (its 24-byte header, then the page), so a commit
// of twenty pages is forty system calls. This layer wraps the system's default layer and, for
// log files only, gathers contiguous writes in memory. It hands them over in one write when the
// commit frame's page arrives, and before anything else touches the log (a read, a size, a
// sync, a truncation, a close), so the file looks to every reader exactly as before: frames of
// a commit reach the system before the commit is published to other connections, and a crash
// before then loses only frames that were not committed anyway.

namespace tarvik::platform::sqlitevfs {
namespace {

constexpr int frameHeaderSize = 24;
// A transaction that spills more than this before its commit writes out as it goes.
constexpr sqlite3_int64 maxGathered = 4 << 20;
// The default layer writes at most this much in one call (it keeps the low 17 bits of a length).
constexpr sqlite3_int64 maxWrite = 0x1ffff;

sqlite3_vfs *base = nullptr;
sqlite3_vfs layer;

struct File {
    sqlite3_file file;   // must come first: SQLite sees this
    sqlite3_file *inner; // the default layer's file, stored after this struct
    bool gather;         // a log file
    bool flushAfterNextWrite;
    char *data;
    sqlite3_int64 capacity;
    sqlite3_int64 length;
    sqlite3_int64 start; // file offset of data[0]
};

File *self(sqlite3_file *f) {
    return reinterpret_cast<File *>(f);
}

int flush(File *f) {
    if (f->length == 0)
        return SQLITE_OK;
    const sqlite3_int64 length = f->length;
    f->length = 0;
    f->flushAfterNextWrite = false;
    for (sqlite3_int64 done = 0; done < length;) {
        const sqlite3_int64 piece = std::min(length - done, maxWrite);
        if (const int rc =
                f->inner->pMethods->xWrite(f->inner, f->data + done, int(piece), f->start + done);
            rc != SQLITE_OK)
            return rc;
        done += piece;
    }
    return SQLITE_OK;
}

bool isCommitFrameHeader(const void *buffer, int amount) {
    if (amount != frameHeaderSize)
        return false;
    // Bytes 4-7 hold the database size after a commit, and zero on every other frame.
    const auto *b = static_cast<const unsigned char *>(buffer);
    return (b[4] | b[5] | b[6] | b[7]) != 0;
}

int gatherWrite(File *f, const void *buffer, int amount, sqlite3_int64 offset) {
    if (f->length > 0 && offset != f->start + f->length) {
        if (const int rc = flush(f); rc != SQLITE_OK)
            return rc;
    }
    if (f->length + amount > f->capacity) {
        if (f->length + amount > maxGathered) {
            if (const int rc = flush(f); rc != SQLITE_OK)
                return rc;
            return f->inner->pMethods->xWrite(f->inner, buffer, amount, offset);
        }
        sqlite3_int64 capacity = f->capacity ? f->capacity : 64 << 10;
        while (capacity < f->length + amount)
            capacity *= 2;
        auto *grown = static_cast<char *>(sqlite3_realloc64(f->data, sqlite3_uint64(capacity)));
        if (!grown) {
            if (const int rc = flush(f); rc != SQLITE_OK)
                return rc;
            return f->inner->pMethods->xWrite(f->inner, buffer, amount, offset);
        }
        f->data = grown;
        f->capacity = capacity;
    }
    if (f->length == 0)
        f->start = offset;
    std::memcpy(f->data + f->length, buffer, size_t(amount));
    f->length += amount;
    if (f->flushAfterNextWrite)
        return flush(f);
    if (isCommitFrameHeader(buffer, amount))
        f->flushAfterNextWrite = true;
    return SQLITE_OK;
}

int xClose(sqlite3_file *file) {
    File *f = self(file);
    const int flushed = flush(f);
    const int closed = f->inner->pMethods->xClose(f->inner);
    sqlite3_free(f->data);
    f->data = nullptr;
    return flushed != SQLITE_OK ? flushed : closed;
}

int xRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset) {
    File *f = self(file);
    if (const int rc = flush(f); rc != SQLITE_OK)
        return rc;
    return f->inner->pMethods->xRead(f->inner, buffer, amount, offset);
}

int xWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset) {
    File *f = self(file);
    if (!f->gather)
        return f->inner->pMethods->xWrite(f->inner, buffer, amount, offset);
    return gatherWrite(f, buffer, amount, offset);
}

int xTruncate(sqlite3_file *file, sqlite3_int64 size) {
    File *f = self(file);
    if (const int rc = flush(f); rc != SQLITE_OK)
        return rc;
    return f->inner->pMethods->xTruncate(f->inner, size);
}

int xSync(sqlite3_file *file, int flags) {
    File *f = self(file);
    if (const int rc = flush(f); rc != SQLITE_OK)
        return rc;
    return f->inner->pMethods->xSync(f->inner, flags);
}

int xFileSize(sqlite3_file *file, sqlite3_int64 *size) {
    File *f = self(file);
    if (const int rc = flush(f); rc != SQLITE_OK)
        return rc;
    return f->inner->pMethods->xFileSize(f->inner, size);
}

int xLock(sqlite3_file *file, int level) {
    return self(file)->inner->pMethods->xLock(self(file)->inner, level);
}

int xUnlock(sqlite3_file *file, int level) {
    return self(file)->inner->pMethods->xUnlock(self(file)->inner, level);
}

int xCheckReservedLock(sqlite3_file *file, int *result) {
    return self(file)->inner->pMethods->xCheckReservedLock(self(file)->inner, result);
}

int xFileControl(sqlite3_file *file, int op, void *arg) {
    File *f = self(file);
    if (const int rc = flush(f); rc != SQLITE_OK)
        return rc;
    return f->inner->pMethods->xFileControl(f->inner, op, arg);
}

int xSectorSize(sqlite3_file *file) {
    return self(file)->inner->pMethods->xSectorSize(self(file)->inner);
}

int xDeviceCharacteristics(sqlite3_file *file) {
    return self(file)->inner->pMethods->xDeviceCharacteristics(self(file)->inner);
}

int xShmMap(sqlite3_file *file, int page, int pageSize, int extend, void volatile **mapped) {
    return self(file)->inner->pMethods->xShmMap(self(file)->inner, page, pageSize, extend,
                                                mapped);
}

int xShmLock(sqlite3_file *file, int offset, int n, int flags) {
    return self(file)->inner->pMethods->xShmLock(self(file)->inner, offset, n, flags);
}

void xShmBarrier(sqlite3_file *file) {
    self(file)->inner->pMethods->xShmBarrier(self(file)->inner);
}

int xShmUnmap(sqlite3_file *file, int deleteFlag) {
    return self(file)->inner->pMethods->xShmUnmap(self(file)->inner, deleteFlag);
}

int xFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **pointer) {
    File *f = self(file);
    if (const int rc = flush(f); rc != SQLITE_OK)
        return rc;
    return f->inner->pMethods->xFetch(f->inner, offset, amount, pointer);
}

int xUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *pointer) {
    return self(file)->inner->pMethods->xUnfetch(self(file)->inner, offset, pointer);
}

// One table per version of the inner file's methods, so SQLite never calls an entry the inner
// layer lacks.
sqlite3_io_methods methodsOfVersion(int version) {
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = xClose;
    m.xRead = xRead;
    m.xWrite = xWrite;
    m.xTruncate = xTruncate;
    m.xSync = xSync;
    m.xFileSize = xFileSize;
    m.xLock = xLock;
    m.xUnlock = xUnlock;
    m.xCheckReservedLock = xCheckReservedLock;
    m.xFileControl = xFileControl;
    m.xSectorSize = xSectorSize;
    m.xDeviceCharacteristics = xDeviceCharacteristics;
    if (version >= 2) {
        m.xShmMap = xShmMap;
        m.xShmLock = xShmLock;
        m.xShmBarrier = xShmBarrier;
        m.xShmUnmap = xShmUnmap;
    }
    if (version >= 3) {
        m.xFetch = xFetch;
        m.xUnfetch = xUnfetch;
    }
    return m;
}

const sqlite3_io_methods methods[] = {methodsOfVersion(1), methodsOfVersion(2),
                                      methodsOfVersion(3)};

constexpr int innerOffset = int((sizeof(File) + 7) & ~size_t(7));

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags) {
    File *f = self(file);
    std::memset(f, 0, sizeof(File));
    f->inner = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(file) + innerOffset);
    const int rc = base->xOpen(base, name, f->inner, flags, outFlags);
    if (rc != SQLITE_OK || !f->inner->pMethods) {
        // SQLite closes a file only when its methods are set.
        if (f->inner->pMethods)
            f->inner->pMethods->xClose(f->inner);
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    f->gather = (flags & SQLITE_OPEN_WAL) != 0;
    const int version = f->inner->pMethods->iVersion;
    f->file.pMethods = &methods[version < 1 ? 0 : version > 3 ? 2 : version - 1];
    return SQLITE_OK;
}

// Everything but opening files goes to the default layer as it is.
int xDelete(sqlite3_vfs *, const char *name, int syncDir) {
    return base->xDelete(base, name, syncDir);
}
int xAccess(sqlite3_vfs *, const char *name, int flags, int *result) {
    return base->xAccess(base, name, flags, result);
}
int xFullPathname(sqlite3_vfs *, const char *name, int size, char *out) {
    return base->xFullPathname(base, name, size, out);
}
void *xDlOpen(sqlite3_vfs *, const char *name) {
    return base->xDlOpen(base, name);
}
void xDlError(sqlite3_vfs *, int size, char *message) {
    base->xDlError(base, size, message);
}
void (*xDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void) {
    return base->xDlSym(base, handle, symbol);
}
void xDlClose(sqlite3_vfs *, void *handle) {
    base->xDlClose(base, handle);
}
int xRandomness(sqlite3_vfs *, int size, char *out) {
    return base->xRandomness(base, size, out);
}
int xSleep(sqlite3_vfs *, int microseconds) {
    return base->xSleep(base, microseconds);
}
int xCurrentTime(sqlite3_vfs *, double *now) {
    return base->xCurrentTime(base, now);
}
int xGetLastError(sqlite3_vfs *, int size, char *out) {
    return base->xGetLastError(base, size, out);
}
int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now) {
    return base->xCurrentTimeInt64(base, now);
}
int xSetSystemCall(sqlite3_vfs *, const char *name, sqlite3_syscall_ptr call) {
    return base->xSetSystemCall(base, name, call);
}
sqlite3_syscall_ptr xGetSystemCall(sqlite3_vfs *, const char *name) {
    return base->xGetSystemCall(base, name);
}
const char *xNextSystemCall(sqlite3_vfs *, const char *name) {
    return base->xNextSystemCall(base, name);
}

} // namespace

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sqlite3_initialize() != SQLITE_OK)
            return;
        base = sqlite3_vfs_find(nullptr);
        if (!base || base->iVersion < 3)
            return;
        layer = sqlite3_vfs{};
        layer.iVersion = 3;
        layer.szOsFile = innerOffset + base->szOsFile;
        layer.mxPathname = base->mxPathname;
        layer.zName = "tarvik-gathered-log";
        layer.xOpen = xOpen;
        layer.xDelete = xDelete;
        layer.xAccess = xAccess;
        layer.xFullPathname = xFullPathname;
        layer.xDlOpen = xDlOpen;
        layer.xDlError = xDlError;
        layer.xDlSym = xDlSym;
        layer.xDlClose = xDlClose;
        layer.xRandomness = xRandomness;
        layer.xSleep = xSleep;
        layer.xCurrentTime = xCurrentTime;
        layer.xGetLastError = xGetLastError;
        layer.xCurrentTimeInt64 = xCurrentTimeInt64;
        layer.xSetSystemCall = xSetSystemCall;
        layer.xGetSystemCall = xGetSystemCall;
        layer.xNextSystemCall = xNextSystemCall;
        sqlite3_vfs_register(&layer, 1);
    });
}

} // namespace tarvik::platform::sqlitevfs
