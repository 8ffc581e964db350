// The engine's log left beside a database file when no connection holds it: replayed at the next
// open only when it is the file's own. A log from another file, or one of work later than a file
// put back from a copy, would otherwise be read into the file, and a refused open's close would
// even move it there for good.
#include "dao/dao_internal.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <sys/stat.h>

namespace dao::detail {

namespace {

const qint64 kLogHeaderSize = 32;

QString logOf(const QString& path) { return path + QStringLiteral("-wal"); }
// The note a close leaves beside a log it could not empty (noteLeftLog).
QString noteOf(const QString& path) { return path + QStringLiteral("-wal.base"); }

// What tells a log apart from any other (its header holds the checkpoint's sequence number and
// the salts that every frame of it carries) and how far it reaches; empty when there is none.
QString logIdentity(const QString& path) {
    QFile log(logOf(path));
    if (!log.open(QIODevice::ReadOnly) || log.size() < kLogHeaderSize) return QString();
    const QByteArray header = log.read(kLogHeaderSize);
    if (header.size() < kLogHeaderSize) return QString();
    return QString::fromLatin1(header.toHex()) + QLatin1Char(' ') + QString::number(log.size());
}

// The file as the file system has it: putting another copy in its place, or writing it, changes
// this, even when the contents put back are the same bytes (the change time cannot be set back).
QString fileIdentity(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    return QStringLiteral("%1 %2 %3 %4.%5 %6.%7")
        .arg(quint64(st.st_dev))
        .arg(quint64(st.st_ino))
        .arg(qint64(st.st_size))
        .arg(qint64(st.st_mtim.tv_sec))
        .arg(qint64(st.st_mtim.tv_nsec))
        .arg(qint64(st.st_ctim.tv_sec))
        .arg(qint64(st.st_ctim.tv_nsec));
}

// A connection that reads without ever writing the file or its log; null when it cannot open.
// `alone`: the file by itself, whatever log lies beside it.
sqlite3* openForLooking(const QString& path, bool alone) {
    QByteArray name = QFile::encodeName(path);
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (alone) {
        name = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) != SQLITE_OK || configureConnection(db) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

bool structureIsSound(sqlite3* db) {
    Stmt check(db, QStringLiteral("PRAGMA quick_check"));
    return check && sqlite3_step(check.get()) == SQLITE_ROW &&
           columnValue(check.get(), 0, dbText).displayText() == QLatin1String("ok");
}

// As refusalOf, and 3343 also for a file whose pages do not make one sound file: the pages of
// another database's log laid over the file's may read as a file of ours until its tables are
// walked. -1 also when it could not be opened.
int refusalOfLooking(const QString& path, const QString& connect, bool alone) {
    sqlite3* db = openForLooking(path, alone);
    if (!db) return -1;
    int refusal = -1;
    try {
        refusal = refusalOf(db, path, connect);
        if (refusal == 0 && !structureIsSound(db)) refusal = 3343;
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    sqlite3_close_v2(db);
    return refusal;
}

// A name beside the file that no file has yet: "<file>-wal.set-aside-<time>[-n]".
QString asideName(const QString& path) {
    const QString base = logOf(path) + QStringLiteral(".set-aside-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n) name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

}  // namespace

void noteLeftLog(const QString& path) {
    const QString logId = logIdentity(path);
    const QString note = noteOf(path);
    if (logId.isEmpty()) {
        if (QFileInfo::exists(note)) QFile::remove(note);
        return;
    }
    QSaveFile file(note);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write((logId + QLatin1Char('\n') + fileIdentity(path) + QLatin1Char('\n')).toUtf8());
    file.commit();
}

QString settleLeftLog(const QString& path, const QString& connect) {
    const QString log = logOf(path);
    const QString note = noteOf(path);
    if (QFileInfo(log).size() <= 0) {
        if (QFileInfo::exists(note)) QFile::remove(note);
        return QString();
    }
    // A log that another connection holds is alive, whatever it holds. While it is looked at, a
    // station of this layer that comes to open the file is kept out.
    if (heldByAnotherConnection(path)) return QString();
    FileLock guard;
    if (guard.open(QFileInfo(path).absoluteFilePath()) && guard.lockDatabase(true) != 0) return QString();

    // The file put back, or written by something else, since a close of ours left this log.
    bool putBack = false;
    if (QFile noted(note); noted.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(noted.readAll()).split(QLatin1Char('\n'));
        noted.close();
        if (lines.size() >= 2 && lines.at(0) == logIdentity(path)) putBack = lines.at(1) != fileIdentity(path);
        else QFile::remove(note);  // of an earlier log
    }
    if (!putBack) {
        const int withLog = refusalOfLooking(path, connect, false);
        if (withLog != 3031 && withLog != 3343) {
            // The log fits, or nothing can be told: the open reads it as the engine always does.
            if (withLog == 0) QFile::remove(note);
            return QString();
        }
    }
    // The file by itself must pass where the log made it fail, and so must a file put back, to
    // be opened without the log.
    if (refusalOfLooking(path, connect, true) != 0) {
        if (putBack) raiseWith(3343, {path});
        return QString();  // the open refuses the file as it would anyway, both left as they are
    }
    const QString aside = asideName(path);
    if (!QFile::rename(log, aside)) raiseWith(3051, {path});
    // The index of the log moved aside describes nothing beside the file any more.
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(note);
    qWarning("the log beside %s was not the file's own and is kept as %s", qUtf8Printable(path), qUtf8Printable(aside));
    return aside;
}

}  // namespace dao::detail
