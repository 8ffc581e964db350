// The engine's log beside a database file, and whether a log left there belongs to the file.
//
// A log holds pages written over one state of the file: read over any other state (a copy put back,
// another file), it makes a state that never existed, or a damaged file. Which state a log was
// written over is told by content alone, never by the file's times, place or inode, which backup
// tools, copies and permission changes alter while the bytes stay as they were:
//  - every file the layer writes holds a mark, one row of MSysLogMark: a random number (Mark) and
//    the mark of the state it was written over (After);
//  - the first transaction of every new log moves the mark on (After = Mark, Mark = a new number),
//    so every log of the layer holds, with its first commit, the mark of the state it starts from;
//  - the layer empties logs itself (the engine's automatic checkpoints are off), and after each
//    emptying it gives the file a new mark at once, so that the state a new log starts from has a
//    mark no earlier state (and no copy of one) has;
//  - a log left beside the file is the file's own when the file alone holds the mark the log starts
//    from, or the log's last mark (a checkpoint moved part of the log into the file already).
// Deciding reads a row of the file, a row through the log and the headers of the log's frames: it
// costs the same for any file size. A log that does not write the mark was written by another
// program, over this file or over another: it is read only when the file read through it is sound
// page by page, which reads the whole file.
#include "dao/dao_internal.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cstring>
#include <optional>

namespace dao::detail {

namespace {

QString logOf(const QString& path) { return path + QStringLiteral("-wal"); }

// The mark's step: the mark the state was written over, and a new one.
const char* const kMarkStep =
    "CREATE TABLE IF NOT EXISTS MSysLogMark (Id INTEGER PRIMARY KEY, Mark INTEGER NOT NULL, After INTEGER NOT NULL);"
    "INSERT INTO MSysLogMark (Id, Mark, After) VALUES (1, random(), 0) "
    "ON CONFLICT (Id) DO UPDATE SET After = Mark, Mark = excluded.Mark;";

struct Mark {
    qint64 mark = 0;  // 0: the file has none (made before marks, or by another program)
    qint64 after = 0;
    quint32 page = 0;  // where the row lies, 0 when there is none
};

quint32 bigEndian(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// Whether the log beside `path` writes page `page` (the engine's documented log format): a frame
// of the log as it stands, its salts those of the log's header. Reads the frames' headers only.
bool logWritesPage(const QString& path, quint32 page) {
    if (page == 0) return false;
    QFile log(path + QStringLiteral("-wal"));
    if (!log.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = log.read(32);
    if (head.size() < 32 || (bigEndian(head.constData()) & 0xFFFFFFFEu) != 0x377F0682u) return false;
    const qint64 pageSize = bigEndian(head.constData() + 8) == 1 ? 65536 : bigEndian(head.constData() + 8);
    if (pageSize < 512) return false;
    const QByteArray salts = head.mid(16, 8);
    for (qint64 at = 32;; at += 24 + pageSize) {
        if (!log.seek(at)) return false;
        const QByteArray frame = log.read(24);
        if (frame.size() < 24 || frame.mid(8, 8) != salts) return false;
        if (bigEndian(frame.constData()) == page) return true;
    }
}

// The engine's index of the log (its documented layout), as `db` maps it: the header is kept
// twice, the count of frames in the log at byte 16; the count of them already in the file at
// byte 96. Read through the engine's own mapping: a descriptor of the index opened and closed
// here would end every lock this process holds on it.
bool logIndexCounts(sqlite3* db, quint32* frames, quint32* inFile) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods ||
        file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return false;
    void volatile* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, 32768, 0, &region) != SQLITE_OK || !region) return false;
    char head[136];
    std::memcpy(head, const_cast<const void*>(region), sizeof head);
    if (std::memcmp(head, head + 48, 48) != 0 || head[12] == 0) return false;
    std::memcpy(frames, head + 16, 4);
    std::memcpy(inFile, head + 96, 4);
    return true;
}

// A connection that reads without ever writing the file or its log; the engine's code when it
// cannot be opened or configured. `alone`: the file by itself, whatever log lies beside it.
int openForLooking(const QString& path, bool alone, sqlite3** out) {
    QByteArray name = QFile::encodeName(path);
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (alone) {
        name = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK) rc = configureConnection(db);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    *out = db;
    return SQLITE_OK;
}

std::optional<Mark> readMark(sqlite3* db) {
    Stmt table(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'MSysLogMark'"));
    if (!table) return std::nullopt;
    int rc = sqlite3_step(table.get());
    if (rc == SQLITE_DONE) return Mark{};
    if (rc != SQLITE_ROW) return std::nullopt;
    Mark m;
    m.page = quint32(sqlite3_column_int64(table.get(), 0));
    Stmt st(db, QStringLiteral("SELECT Mark, After FROM MSysLogMark WHERE Id = 1"));
    if (!st) return std::nullopt;
    rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE) return m;
    if (rc != SQLITE_ROW) return std::nullopt;
    m.mark = sqlite3_column_int64(st.get(), 0);
    m.after = sqlite3_column_int64(st.get(), 1);
    return m;
}

// The file as the open would find it (alone, or through its log): the refusal's number (0 when
// it opens; 3343 also when its structure cannot even be read), with the mark it holds.
struct Look {
    int refusal = -1;  // -1: nothing could be told
    std::optional<Mark> mark;
};

// `whole`: the file's structure is checked whole as well (the engine's quick check).
Look lookAt(const QString& path, const QString& connect, bool alone, bool whole = false) {
    Look look;
    sqlite3* db = nullptr;
    const int rc = openForLooking(path, alone, &db);
    if (rc != SQLITE_OK) {
        // Pages laid over the file's that leave even its schema unreadable.
        const int primary = rc & 0xFF;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) look.refusal = 3343;
        return look;
    }
    try {
        look.refusal = refusalOf(db, path, connect);
        if (look.refusal == 0) look.mark = readMark(db);
        // Pages of another file laid over the file's may read as a file of ours until a table
        // of it is read.
        if (look.refusal == 0 && !look.mark) look.refusal = 3343;
        if (look.refusal == 0 && whole) {
            Stmt check(db, QStringLiteral("PRAGMA quick_check"));
            if (!check || sqlite3_step(check.get()) != SQLITE_ROW ||
                columnValue(check, 0, dbText).displayText() != QLatin1String("ok"))
                look.refusal = 3343;
        }
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    sqlite3_close_v2(db);
    return look;
}

// A name beside the file that no file has yet: "<file>-wal.set-aside-<time>[-n]".
QString asideName(const QString& path) {
    const QString base = logOf(path) + QStringLiteral(".set-aside-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n) name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

int onCommit(void* impl, sqlite3*, const char*, int frames) {
    static_cast<DatabaseImpl*>(impl)->logFrames = frames;
    return SQLITE_OK;
}

}  // namespace

bool logStartsAnew(sqlite3* db, const QString& path) {
    if (QFileInfo(logOf(path)).size() <= 0) return true;
    // A log whose every frame is in the file already is started again from its beginning by the
    // next writer, unless a reader still reads in it: the file alone holds the state it starts from.
    quint32 frames = 0, inFile = 0;
    return logIndexCounts(db, &frames, &inFile) && frames == inFile;
}

int markNewLog(sqlite3* db, const QString& path) {
    if (!logStartsAnew(db, path)) return SQLITE_OK;
    return sqlite3_exec(db, kMarkStep, nullptr, nullptr, nullptr);
}

int markFile(sqlite3* db) { return sqlite3_exec(db, kMarkStep, nullptr, nullptr, nullptr); }

void DatabaseImpl::keepOwnLog() {
    {
        Stmt st(db, QStringLiteral("PRAGMA journal_mode"));
        marksLog = st && sqlite3_step(st.get()) == SQLITE_ROW &&
                   qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)), "wal") == 0;
    }
    if (!marksLog) return;
    sqlite3_wal_autocheckpoint(db, 0);
    sqlite3_wal_hook(db, onCommit, this);
    renewLog(false);
}

void DatabaseImpl::renewLog(bool emptyFirst) {
    if (!marksLog || transDepth > 0 || !sqlite3_get_autocommit(db)) return;
    // Nothing here waits: a reader keeps the log from being emptied, and a station writing has
    // begun the log with its own step.
    sqlite3_busy_handler(db, nullptr, nullptr);
    const auto empty = [this] {
        int frames = -1;
        return sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, &frames, nullptr) == SQLITE_OK && frames == 0;
    };
    const auto step = [this] {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        if (markNewLog(db, path) == SQLITE_OK && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // The file takes a new mark, and the log that begins after it starts from that mark. What is
    // not done (a full disk, another station) leaves the next write to begin the log with its
    // step, as any write of the layer does.
    if ((!emptyFirst || empty()) && logStartsAnew(db, path) && step() && empty()) step();
    sqlite3_busy_timeout(db, busyTimeoutMs);
    logFrames = 0;
    noteWrite();
}

void DatabaseImpl::afterCommit() {
    // The engine's own checkpoint would start new logs that no step of the layer begins.
    constexpr int kFramesBeforeEmptying = 1000;
    if (logFrames >= kFramesBeforeEmptying) renewLog(true);
}

QString settleLeftLog(const QString& path, const QString& connect) {
    const QString log = logOf(path);
    // What an earlier way of telling logs apart left beside the file.
    if (QFileInfo::exists(log + QStringLiteral(".base"))) QFile::remove(log + QStringLiteral(".base"));
    if (QFileInfo(log).size() <= 0) return QString();
    // A log that another connection holds is alive, whatever it holds. While it is looked at, a
    // station of this layer that comes to open the file is kept out.
    if (heldByAnotherConnection(path)) return QString();
    FileLock guard;
    if (guard.open(QFileInfo(path).absoluteFilePath()) && guard.lockDatabase(true) != 0) return QString();

    const Look alone = lookAt(path, connect, true);
    // A log the layer wrote writes the mark's page; one that does not was written by another
    // program, over this file or another: only a look at every page tells whether it fits.
    const bool marked = alone.mark && logWritesPage(path, alone.mark->page);
    const Look withLog = lookAt(path, connect, false, !marked);
    bool own = true;
    if (withLog.refusal == 3031 || withLog.refusal == 3343) {
        own = false;  // the log makes a file that is not this one, or no file at all
    } else if (withLog.refusal == 0 && alone.refusal == 0) {
        const Mark& l = *withLog.mark;
        const qint64 f = alone.mark->mark;
        own = f == l.after || f == l.mark;
    }
    if (own) return QString();
    // Without the log the file must pass by itself; else both are left as they are and the open
    // refuses the file as it would anyway.
    if (alone.refusal != 0) return QString();
    const QString aside = asideName(path);
    if (!QFile::rename(log, aside)) raiseWith(3051, {path});
    // The index of the log moved aside describes nothing beside the file any more.
    QFile::remove(path + QStringLiteral("-shm"));
    qWarning("the log beside %s was not the file's own and is kept as %s", qUtf8Printable(path), qUtf8Printable(aside));
    return aside;
}

}  // namespace dao::detail
