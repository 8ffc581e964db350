// The test file layer: a VFS over the platform's own that counts file operations, fails a chosen
// one, and keeps an undo record of unsynced writes so that a power cut can be played.
#include "dao/testing/fault_vfs.h"

#include <QtGlobal>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace dao::testing {

// The address must stay put while the VFS is registered: SQLite keeps a pointer to vfs,
// vfs.pAppData points back here, and each open ShimFile holds a raw pointer to this object.
struct FaultVfs::State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* base = nullptr;
    std::string name = "jet_fault_vfs";

    // An operation that is made to fail is counted too.
    int counts[11] = {};  // per operation bit
    int armedMask = 0;
    int remaining = 0;
    int times = 1;  // failures left once the armed one is reached; 0: without end
    Fault fault = Fault::IoError;
    bool fired = false;
    // Once set it stays set: from then on writes, truncations, syncs and deletes report success
    // and change nothing, while reads still reach the files.
    bool powerCut = false;

    // What the disk holds for sure: the size at the last sync and the bytes that writes since
    // then replaced, oldest first.
    struct FileLog {
        // -1 until the first write, truncation or sync through this layer has measured the file.
        sqlite3_int64 syncedSize = -1;
        // Offset and old bytes of each replaced range.
        std::vector<std::pair<sqlite3_int64, std::string>> undo;
    };
    // Keyed by path, so handles on the same file share one record, and the record outlives the
    // closing of a handle.
    std::map<std::string, FileLog> logs;
    // The program opens its databases on threads of their own at a start: their writes, the
    // counts and the record of what is on the disk are kept one at a time, and a power cut comes
    // between two writes, never inside one.
    std::recursive_mutex mutex;

    // Counts the operation; true when it is the one to fail.
    bool hit(int op) {
        // Recursive because xWrite, xTruncate and xSync already hold the mutex when they call
        // this.
        std::lock_guard<std::recursive_mutex> lock(mutex);
        for (int bit = 0; bit < 11; ++bit)
            if (op == (1 << bit)) ++counts[bit];
        if (!(armedMask & op)) return false;
        // With remaining at 3, the first two matching calls bring it to 2 and 1 and pass; the
        // third brings it to 0 and fails. After that it stays at 0, so further matches fail at
        // once until times runs out.
        if (remaining > 0 && --remaining > 0) return false;
        fired = true;
        // With times at 0 this branch is never taken and the fault stays armed until disarm.
        if (times > 0 && --times == 0) armedMask = 0;
        return true;
    }

    // The chosen fault changes the code only for writes, truncations and locks; the other
    // operations have one fixed error each.
    int errorFor(int op) const {
        switch (op) {
        case Write:
            return fault == Fault::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        case Truncate:
            return fault == Fault::DiskFull ? SQLITE_FULL : SQLITE_IOERR_TRUNCATE;
        case Lock:
            return fault == Fault::Busy ? SQLITE_BUSY : SQLITE_IOERR_LOCK;
        case Read: return SQLITE_IOERR_READ;
        case Sync: return SQLITE_IOERR_FSYNC;
        case Size: return SQLITE_IOERR_FSTAT;
        case Delete: return SQLITE_IOERR_DELETE;
        case Access: return SQLITE_IOERR_ACCESS;
        case SharedMemory: return SQLITE_IOERR_SHMMAP;
        case Open: return SQLITE_CANTOPEN;
        default: return SQLITE_IOERR;
        }
    }
};

namespace {

using State = FaultVfs::State;

// SQLite sees only the leading sqlite3_file, so base must stay the first member for the casts
// below to hold. The platform's own file object lies right behind this struct, in the same
// allocation.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    State* state;
    std::string* path;  // null for nameless temporary files
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }
State* stateOf(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->state; }

// Creates an empty record on first use, so callers hold the mutex. Null means a nameless file,
// which a power cut leaves alone.
State::FileLog* logOf(sqlite3_file* f) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    if (!shim->path) return nullptr;
    return &shim->state->logs[*shim->path];
}

// The record in logs is kept, so a power cut after the close can still undo unsynced writes.
// SQLite owns the memory of the file object itself; only the path is freed here.
int xClose(sqlite3_file* f) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    const int rc = shim->real->pMethods ? shim->real->pMethods->xClose(shim->real) : SQLITE_OK;
    delete shim->path;
    shim->path = nullptr;
    return rc;
}

int xRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    State* s = stateOf(f);
    if (s->hit(FaultVfs::Read)) return s->errorFor(FaultVfs::Read);
    return realOf(f)->pMethods->xRead(realOf(f), buf, amount, offset);
}

// Keeps the bytes a write or truncation is about to replace, while they are not yet synced.
void remember(sqlite3_file* f, sqlite3_int64 offset, sqlite3_int64 amount) {
    State::FileLog* log = logOf(f);
    if (!log) return;
    sqlite3_file* real = realOf(f);
    sqlite3_int64 size = 0;
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK) return;
    // The first change after opening finds the file as it was, so its size then counts as the
    // synced one. For a file just created that is 0, and a power cut empties it again.
    if (log->syncedSize < 0) log->syncedSize = size;
    // Only bytes that exist can be replaced. With a size of 8192, a write of 4096 at 6144 saves
    // 2048 bytes; one at 8192 saves none, as cutting back to syncedSize removes it.
    const sqlite3_int64 end = std::min(size, offset + amount);
    if (end <= offset) return;
    std::string old(size_t(end - offset), '\0');
    if (real->pMethods->xRead(real, old.data(), int(old.size()), offset) != SQLITE_OK) return;
    log->undo.emplace_back(offset, std::move(old));
}

int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    State* s = stateOf(f);
    std::lock_guard<std::recursive_mutex> lock(s->mutex);
    // Tested before hit, so a write dropped after the power cut is neither counted nor failed.
    if (s->powerCut) return SQLITE_OK;
    if (s->hit(FaultVfs::Write)) return s->errorFor(FaultVfs::Write);
    // Must come before the real write, which destroys the old bytes. The mutex is held across
    // both, so cutPower never finds one without the other.
    remember(f, offset, amount);
    return realOf(f)->pMethods->xWrite(realOf(f), buf, amount, offset);
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    State* s = stateOf(f);
    std::lock_guard<std::recursive_mutex> lock(s->mutex);
    if (s->powerCut) return SQLITE_OK;
    if (s->hit(FaultVfs::Truncate)) return s->errorFor(FaultVfs::Truncate);
    // The amount stands for everything up to the end of the file; half the maximum keeps offset +
    // amount from overflowing in remember.
    remember(f, size, std::numeric_limits<sqlite3_int64>::max() / 2);
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}

int xSync(sqlite3_file* f, int flags) {
    State* s = stateOf(f);
    std::lock_guard<std::recursive_mutex> lock(s->mutex);
    if (s->powerCut) return SQLITE_OK;
    if (s->hit(FaultVfs::Sync)) return s->errorFor(FaultVfs::Sync);
    // What is on the disk for sure is the shim's own record: the platform's sync would only cost
    // time here, the process keeps running whatever the power does.
    Q_UNUSED(flags);
    // Reached only when the sync was not made to fail: after a failed sync the undo record stands,
    // and a power cut still takes those writes back.
    if (State::FileLog* log = logOf(f)) {
        log->undo.clear();
        sqlite3_int64 size = 0;
        if (realOf(f)->pMethods->xFileSize(realOf(f), &size) == SQLITE_OK) log->syncedSize = size;
    }
    return SQLITE_OK;
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    State* s = stateOf(f);
    if (s->hit(FaultVfs::Size)) return s->errorFor(FaultVfs::Size);
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}

int xLock(sqlite3_file* f, int level) {
    State* s = stateOf(f);
    if (s->hit(FaultVfs::Lock)) return s->errorFor(FaultVfs::Lock);
    return realOf(f)->pMethods->xLock(realOf(f), level);
}

int xUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }

// Counted and failed as a lock operation, under the same bit as xLock.
int xCheckReservedLock(sqlite3_file* f, int* out) {
    State* s = stateOf(f);
    if (s->hit(FaultVfs::Lock)) return s->errorFor(FaultVfs::Lock);
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}

int xFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }

int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    State* s = stateOf(f);
    if (s->hit(FaultVfs::SharedMemory)) return s->errorFor(FaultVfs::SharedMemory);
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}

int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    State* s = stateOf(f);
    // Only taking a lock counts and can fail; releasing one always goes through to the platform.
    if ((flags & SQLITE_SHM_LOCK) && s->hit(FaultVfs::Lock))
        return s->fault == FaultVfs::Fault::Busy ? SQLITE_BUSY : SQLITE_IOERR_SHMLOCK;
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}

void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    State* s = stateOf(f);
    // After a power cut the shared memory file is left in place, as deletes no longer reach the
    // disk.
    return realOf(f)->pMethods->xShmUnmap(realOf(f), s->powerCut ? 0 : deleteFlag);
}

// Version 2 offers shared memory, which write-ahead logging uses, but no memory mapping: the two
// null entries belong to version 3. Database content therefore goes through xRead and xWrite,
// where it can be counted and recorded.
const sqlite3_io_methods kMethods = {
    2,         xClose,       xRead,       xWrite,        xTruncate,          xSync,
    xFileSize, xLock,        xUnlock,     xCheckReservedLock, xFileControl,  xSectorSize,
    xDeviceCharacteristics,  xShmMap,     xShmLock,      xShmBarrier,        xShmUnmap,
    nullptr,   nullptr,
};

State* vfsState(sqlite3_vfs* vfs) { return static_cast<State*>(vfs->pAppData); }

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    State* s = vfsState(vfs);
    auto* shim = reinterpret_cast<ShimFile*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->state = s;
    shim->path = nullptr;
    // Null methods tell SQLite that there is nothing to close, which must hold when the open fails
    // below.
    shim->base.pMethods = nullptr;
    if (s->hit(FaultVfs::Open)) return SQLITE_CANTOPEN;
    std::memset(shim->real, 0, size_t(s->base->szOsFile));
    const int rc = s->base->xOpen(s->base, name, shim->real, flags, outFlags);
    // Decided by the methods and not by rc: SQLite calls xClose whenever they are set, even after
    // a failed open, and the platform's file must then be closed through the shim.
    if (shim->real->pMethods) {
        shim->base.pMethods = &kMethods;
        if (name) shim->path = new std::string(name);
    }
    return rc;
}

int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    State* s = vfsState(vfs);
    if (s->powerCut) return SQLITE_OK;
    if (s->hit(FaultVfs::Delete)) return SQLITE_IOERR_DELETE;
    {
        std::lock_guard<std::recursive_mutex> lock(s->mutex);
        // A deletion counts as final at once: a power cut does not bring the file back, and a new
        // file of the same name starts with a fresh record.
        s->logs.erase(name);
    }
    return s->base->xDelete(s->base, name, syncDir);
}

int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    State* s = vfsState(vfs);
    if (s->hit(FaultVfs::Access)) return SQLITE_IOERR_ACCESS;
    return s->base->xAccess(s->base, name, flags, out);
}

int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    State* s = vfsState(vfs);
    return s->base->xFullPathname(s->base, name, n, out);
}

int vfsRandomness(sqlite3_vfs* vfs, int n, char* out) {
    State* s = vfsState(vfs);
    return s->base->xRandomness(s->base, n, out);
}

int vfsSleep(sqlite3_vfs* vfs, int micro) {
    State* s = vfsState(vfs);
    return s->base->xSleep(s->base, micro);
}

int vfsCurrentTime(sqlite3_vfs* vfs, double* out) {
    State* s = vfsState(vfs);
    return s->base->xCurrentTime(s->base, out);
}

int vfsGetLastError(sqlite3_vfs* vfs, int n, char* out) {
    State* s = vfsState(vfs);
    return s->base->xGetLastError ? s->base->xGetLastError(s->base, n, out) : 0;
}

int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    State* s = vfsState(vfs);
    return s->base->xCurrentTimeInt64(s->base, out);
}

}  // namespace

FaultVfs::FaultVfs() : state_(std::make_unique<State>()) {
    State& s = *state_;
    // Taken before registering below; afterwards the default would be this VFS itself and every
    // call would loop.
    s.base = sqlite3_vfs_find(nullptr);
    s.vfs.iVersion = 2;
    // SQLite allocates this many bytes per file, room for the shim and the platform's file object
    // behind it.
    s.vfs.szOsFile = int(sizeof(ShimFile)) + s.base->szOsFile;
    s.vfs.mxPathname = s.base->mxPathname;
    s.vfs.zName = s.name.c_str();
    s.vfs.pAppData = &s;
    s.vfs.xOpen = vfsOpen;
    s.vfs.xDelete = vfsDelete;
    s.vfs.xAccess = vfsAccess;
    s.vfs.xFullPathname = vfsFullPathname;
    s.vfs.xDlOpen = s.base->xDlOpen;
    s.vfs.xDlError = s.base->xDlError;
    s.vfs.xDlSym = s.base->xDlSym;
    s.vfs.xDlClose = s.base->xDlClose;
    s.vfs.xRandomness = vfsRandomness;
    s.vfs.xSleep = vfsSleep;
    s.vfs.xCurrentTime = vfsCurrentTime;
    s.vfs.xGetLastError = vfsGetLastError;
    s.vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // Registered as the default, so databases opened without naming a VFS pass through here.
    sqlite3_vfs_register(&s.vfs, 1);
}

// Files opened through this VFS must be closed before, since they still point to the state that is
// freed next.
FaultVfs::~FaultVfs() { sqlite3_vfs_unregister(&state_->vfs); }

// Arms the n-th matching operation from now, where 1 is the very next; mask may join several
// operations, which then share the one countdown. The totals in counts run on.
void FaultVfs::failOperation(int n, int mask, Fault fault, int times) {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    state_->armedMask = mask;
    state_->remaining = n;
    state_->times = times;
    state_->fault = fault;
    state_->fired = false;
}

// The answer of failed() is kept, so it can still be asked afterwards.
void FaultVfs::disarm() {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    state_->armedMask = 0;
}

bool FaultVfs::failed() const { return state_->fired; }

// Sums over the operations in mask since construction.
int FaultVfs::count(int mask) const {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    int total = 0;
    for (int bit = 0; bit < 11; ++bit)
        if (mask & (1 << bit)) total += state_->counts[bit];
    return total;
}


// Puts each recorded file back to its last synced content and size, working on the files directly
// and not through SQLite.
void FaultVfs::cutPower() {
    State& s = *state_;
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.powerCut = true;
    for (auto& [path, log] : s.logs) {
        if (log.syncedSize < 0 && log.undo.empty()) continue;
        // Without O_CREAT, so a file that is gone is not made anew.
        const int fd = ::open(path.c_str(), O_RDWR);
        if (fd < 0) continue;
        // Newest first, so the oldest bytes win: if A was overwritten by B and then C, the record
        // holds A, B, and playing it back writes B, then A. Bytes lost to a truncation are written
        // past the end and lengthen the file again.
        for (auto it = log.undo.rbegin(); it != log.undo.rend(); ++it)
            if (::pwrite(fd, it->second.data(), it->second.size(), off_t(it->first)) < 0) break;
        if (log.syncedSize >= 0 && ::ftruncate(fd, off_t(log.syncedSize)) != 0) {
            // The file keeps its length; the undone bytes are back all the same.
        }
        ::close(fd);
        log.undo.clear();
    }
}

}  // namespace dao::testing
