// Files that must be whole by themselves: a file the program hands over as one file (an exchange
// file, a compacted or repaired copy), and a new file put in the place of a database file, which
// never leaves the folder without a whole file under the database's name.
#include "dao/dao_internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace dao {

namespace detail {

namespace {

const char* const kCompanions[] = {"-journal", "-wal", "-shm"};

bool syncDescriptor(const QByteArray& path, int flags, bool folder) {
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems do not sync a folder (EINVAL): there a name is on the disk with its file.
    const bool ok = ::fsync(fd) == 0 || (folder && errno == EINVAL);
    ::close(fd);
    return ok;
}

// The name of `path` in its folder on the disk.
bool syncFolderOf(const QString& path) {
    return syncDescriptor(QFile::encodeName(QFileInfo(path).absolutePath()), O_RDONLY | O_DIRECTORY, true);
}

// The content of `path` and its name on the disk.
bool syncToDisk(const QString& path) {
    return syncDescriptor(QFile::encodeName(QFileInfo(path).absoluteFilePath()), O_RDONLY, false) && syncFolderOf(path);
}

bool removeWithCompanions(const QString& path) {
    for (const char* suffix : kCompanions) QFile::remove(path + QLatin1String(suffix));
    if (QFileInfo::exists(path)) QFile::remove(path);
    return !QFileInfo::exists(path);
}

}  // namespace

bool standsAlone(const QString& path) {
    // A log with anything in it holds what the file lacks, or may: a file handed over without it
    // would be incomplete, or read as damaged.
    return QFileInfo::exists(path) && QFileInfo(path + QStringLiteral("-wal")).size() == 0 && syncToDisk(path);
}

bool closeAsOneFile(sqlite3* db, const QString& path) {
    const bool checkpointed = closeConnection(db);
    return checkpointed && standsAlone(path);
}

bool putBackKeptOriginal(const QString& path) {
    const QString kept = DBEngine::KeptOriginalName(path);
    if (QFileInfo::exists(path) || !QFileInfo(kept).isFile()) return false;
    // Its log goes with it (it may hold the last commits), and no other log may be read as its own.
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString companion = path + QLatin1String(suffix);
        const QString keptCompanion = kept + QLatin1String(suffix);
        if (QFileInfo::exists(keptCompanion)) {
            QFile::remove(companion);
            if (::rename(QFile::encodeName(keptCompanion).constData(), QFile::encodeName(companion).constData()) != 0)
                return false;
        } else if (QFileInfo::exists(companion) && !removeStaleCompanions(path)) {
            return false;
        }
    }
    // Another station starting at the same moment may have put it back first.
    const bool back = ::rename(QFile::encodeName(kept).constData(), QFile::encodeName(path).constData()) == 0 ||
                      QFileInfo::exists(path);
    if (back) {
        syncFolderOf(path);
        qWarning("%s was missing after a replacement that did not finish: its original %s is back under its name",
                 qUtf8Printable(path), qUtf8Printable(kept));
    }
    return back;
}

}  // namespace detail

using namespace detail;

FileSteps FileSteps::real() {
    FileSteps s;
    s.copy = [](const QString& from, const QString& to) { return QFile::copy(from, to) && syncToDisk(to); };
    s.keep = [](const QString& from, const QString& to) {
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return syncFolderOf(to);
        return QFile::copy(from, to) && syncToDisk(to);
    };
    s.rename = [](const QString& from, const QString& to) {
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 && syncFolderOf(to);
    };
    s.remove = removeWithCompanions;
    return s;
}

QString DBEngine::KeptOriginalName(const QString& target) { return target + QStringLiteral(".old"); }

bool DBEngine::ReplaceDatabaseFile(const QString& target, const QString& incoming, const FileSteps& steps) {
    // The log and its index beside the name are the original's: the new file takes the name only
    // when the log holds nothing and no other program reads the original through them.
    if (QFileInfo(target + QStringLiteral("-wal")).size() > 0 || heldByAnotherProcess(target)) raiseReadByAnother(target);
    const QString kept = KeptOriginalName(target);
    // One left by a replacement that stopped is the original of a file that has its name again
    // (put back, or replaced after all): nothing of it is wanted any more.
    if (!steps.remove(kept)) return false;
    if (!steps.keep(target, kept)) {
        steps.remove(kept);
        return false;
    }
    if (!steps.rename(incoming, target)) {
        steps.remove(kept);
        return false;
    }
    steps.remove(kept);
    return true;
}

void Database::CloseAsOneFile() {
    DatabaseImpl& d = *impl_;
    d.checkOpen();
    const QString path = d.path;
    // Inside a transaction its work is not committed: the file would lack it.
    const bool committed = d.transDepth == 0 && sqlite3_get_autocommit(d.db);
    if (committed) d.settleReads();
    const int outcome = committed ? checkpointOutcome(d.db, d.busyTimeoutMs) : SQLITE_OK;
    d.close();
    if (outcome != SQLITE_OK) throw logKeptError(outcome, path);
    if (!committed || !standsAlone(path))
        throw DaoError(3043, jetErrorDescription(3043) + QStringLiteral(" %1 单独不是完整的文件：它的改动没有全部写入。")
                                                             .arg(QDir::toNativeSeparators(path)));
}

Database::LogKept Database::LogKeptBecause() const {
    switch (impl_->logKeptBy & 0xFF) {
    case SQLITE_OK: return LogKept::No;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return LogKept::OtherReader;
    case SQLITE_FULL: return LogKept::DiskFull;
    default: return LogKept::DiskError;
    }
}

QString Database::UnwritableFile() const { return impl_->unwritable; }

namespace detail {

void raiseReadByAnother(const QString& path) {
    throw DaoError(3045, QStringLiteral("另有程序正在读 %1，现在不能用新的文件代替它，文件没有改动。请关闭读它的程序以后再试。")
                             .arg(QDir::toNativeSeparators(path)));
}

DaoError logKeptError(int rc, const QString& path, const QString& statement) {
    const QString name = QDir::toNativeSeparators(path);
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DaoError(3045, QStringLiteral("另有程序正在读 %1，它的改动现在不能全部写入文件。").arg(name), statement);
    case SQLITE_FULL:
        return DaoError(3043, jetErrorDescription(3043) + QStringLiteral(" 存放 %1 的磁盘已满。").arg(name), statement);
    default:
        return DaoError(3043, jetErrorDescription(3043) + QStringLiteral(" %1 不能读出或写入。").arg(name), statement);
    }
}

}  // namespace detail

}  // namespace dao
