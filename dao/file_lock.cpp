// Exclusive and shared opens, and deny-write table locks, across processes and across
// connections of one process: open-file-description locks on a side file "<database>.lock".
// They are released by the kernel when the connection closes or the process dies.
#include "dao/dao_internal.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace dao::detail {

namespace {
// Byte 0: the database (shared = read lock, exclusive = write lock). Tables: one byte each,
// placed by a hash of the case-folded name in a range far from byte 0.
const off_t kTableBase = 1024;
const off_t kTableRange = off_t(1) << 30;

off_t tableByte(const QString& table) {
    const QByteArray key = table.toCaseFolded().toUtf8();
    quint64 h = 1469598103934665603ULL;  // FNV-1a
    for (char c : key) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return kTableBase + off_t(h % quint64(kTableRange));
}

bool setLock(int fd, short type, off_t start, bool* conflictIsWrite = nullptr) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = 1;
    if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if (conflictIsWrite) {
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = start;
        probe.l_len = 1;
        *conflictIsWrite = fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type == F_WRLCK;
    }
    return false;
}
}  // namespace

FileLock::~FileLock() { close(); }

void FileLock::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    tableLocks_.clear();
}

bool FileLock::open(const QString& dbPath) {
    const QByteArray p = QFile::encodeName(dbPath + QStringLiteral(".lock"));
    fd_ = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) fd_ = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    return fd_ >= 0;
}

int FileLock::lockDatabase(bool exclusive) {
    if (fd_ < 0) return 0;  // no place for a lock file (read-only folder): no exclusivity to give
    bool heldExclusively = false;
    if (setLock(fd_, exclusive ? F_WRLCK : F_RDLCK, 0, &heldExclusively)) return 0;
    // Someone holds it exclusively: 3356. We asked for exclusive use of a file others have open: 3045.
    if (heldExclusively && !exclusive) return 3356;
    if (exclusive) {
        struct flock probe {};
        probe.l_type = F_RDLCK;  // a write lock somewhere means an exclusive holder
        probe.l_whence = SEEK_SET;
        probe.l_start = 0;
        probe.l_len = 1;
        if (fcntl(fd_, F_OFD_GETLK, &probe) == 0 && probe.l_type == F_WRLCK) return 3356;
        return 3045;
    }
    return 3356;
}

bool FileLock::lockTable(const QString& table) {
    const QString key = table.toCaseFolded();
    int& count = tableLocks_[key];
    if (count > 0) {
        ++count;
        return true;
    }
    if (fd_ >= 0 && !setLock(fd_, F_WRLCK, tableByte(key))) {
        tableLocks_.remove(key);
        return false;
    }
    count = 1;
    return true;
}

void FileLock::unlockTable(const QString& table) {
    const QString key = table.toCaseFolded();
    auto it = tableLocks_.find(key);
    if (it == tableLocks_.end()) return;
    if (--it.value() > 0) return;
    tableLocks_.erase(it);
    if (fd_ >= 0) setLock(fd_, F_UNLCK, tableByte(key));
}

bool FileLock::tableDenied(const QString& table) const {
    if (fd_ < 0) return false;
    const QString key = table.toCaseFolded();
    if (tableLocks_.contains(key)) return false;  // ours
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = tableByte(key);
    probe.l_len = 1;
    if (fcntl(fd_, F_OFD_GETLK, &probe) != 0) return false;
    return probe.l_type == F_WRLCK;
}

}  // namespace dao::detail
