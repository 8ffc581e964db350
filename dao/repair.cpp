// Repair of a database file. A sound file is compacted in place. Any other is first copied, byte
// for byte, to a numbered name beside it, which is never deleted once the repair succeeds; then
// indexes out of step with their tables are rebuilt in place, or, when pages are damaged or the
// file is cut short, it is rebuilt from every row that can still be read, table by table, into a
// new file that replaces it once it is verified.
#include "dao/dao_internal.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <limits>
#include <optional>

namespace dao {

using namespace detail;

namespace {

// The engine reports damage of the file with these; anything else stops the repair.
bool isDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR ||
           primary == SQLITE_FORMAT || primary == SQLITE_RANGE;
}

QString text(sqlite3_stmt* st, int col) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)), sqlite3_column_bytes(st, col));
}

struct SchemaObject {
    QString type, name, table, sql;
};

// A free name for the damaged original: "<file>.damaged", then "<file>.damaged2", ...
QString damagedCopyName(const QString& path) {
    for (int n = 1;; ++n) {
        const QString name = path + QStringLiteral(".damaged") + (n == 1 ? QString() : QString::number(n));
        if (!QFileInfo::exists(name) && !QFileInfo::exists(name + QStringLiteral("-wal"))) return name;
    }
}

bool removeIfThere(const QString& name) { return !QFileInfo::exists(name) || QFile::remove(name); }

// False when the file is cut short: it ends inside a page, or before the last page its header
// counts. The count is taken only where the header says it is valid, and only when no log
// holds pages that a checkpoint has not yet written into the file.
bool holdsAllItsPages(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray h = f.read(100);
    if (h.size() < 100) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(h.constData());
    const auto be32 = [b](int at) {
        return (quint32(b[at]) << 24) | (quint32(b[at + 1]) << 16) | (quint32(b[at + 2]) << 8) | quint32(b[at + 3]);
    };
    const quint32 field = (quint32(b[16]) << 8) | quint32(b[17]);
    const qint64 pageSize = field == 1 ? 65536 : field;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return false;
    const qint64 size = f.size();
    if (size % pageSize != 0) return false;
    const bool countValid = be32(24) == be32(92) && be32(28) != 0;
    if (countValid && QFileInfo(path + QStringLiteral("-wal")).size() == 0 && size < qint64(be32(28)) * pageSize)
        return false;
    return true;
}

// The damaged original, byte for byte, with its log when it has one, under a name of its own
// beside it ("<file>.damaged", "<file>.damaged2", ...). Removed again unless kept.
class KeptOriginal {
public:
    explicit KeptOriginal(const QString& path) : name_(damagedCopyName(path)) {
        const QString wal = path + QStringLiteral("-wal");
        const FileSteps steps = FileSteps::real();
        if (!steps.copy(path, name_) || (QFileInfo(wal).size() > 0 && !steps.copy(wal, name_ + QStringLiteral("-wal")))) {
            remove();
            raiseWith(3043, {});
        }
    }
    ~KeptOriginal() {
        if (!kept_) remove();
    }
    QString keep() {
        kept_ = true;
        return name_;
    }

private:
    void remove() {
        QFile::remove(name_);
        QFile::remove(name_ + QStringLiteral("-wal"));
    }
    QString name_;
    bool kept_ = false;
};

// Copies the rows of one table from the damaged file, passing over what cannot be read.
//
// Every step moves on to a higher row number: a damaged page can give rows out of order (the
// zeroed cells of a page cut in the middle all read as row 0), and a scan that followed them back
// would read the same rows again for ever. Such a row, like a row that cannot be read, is taken as
// damage; from there the first row a seek can reach again is searched with a bounded number of
// seeks, so the time spent on a table grows with its rows and its damaged places, never with the
// span of row numbers it leaves out.
class TableSalvage {
public:
    // A table whose rowid is one of its columns (every table the layer makes) keeps its rowids
    // with that column; the others get theirs anew, as compaction gives them.
    TableSalvage(sqlite3* from, sqlite3* to, const QString& table, const QStringList& columns) : table_(table) {
        QStringList quoted, marks;
        for (const QString& c : columns) quoted << quoteIdent(c);
        for (int k = 0; k < columns.size(); ++k) marks << QStringLiteral("?%1").arg(k + 1);
        const QString list = quoted.join(QStringLiteral(", "));
        select_ = Stmt(from, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ?1 ORDER BY rowid").arg(list, quoteIdent(table)));
        one_ = Stmt(from, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?1").arg(list, quoteIdent(table)));
        probe_ = Stmt(from, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ?1 ORDER BY rowid LIMIT 1").arg(quoteIdent(table)));
        insert_ = Stmt(to, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoteIdent(table), list, marks.join(QStringLiteral(", "))));
        columnCount_ = int(columns.size());
    }

    bool prepared() const { return select_ && one_ && probe_ && insert_; }

    // Copies every readable row. `lastRowid` is the highest rowid the table ever gave (0 when
    // unknown), so that rows lost at its end are counted too. The engine numbers rows from 1
    // here (the layer's tables count them up from 1, the others get theirs from the engine), so
    // a row numbered below 1 can only be a damaged cell.
    void run(qint64 lastRowid) {
        const qint64 limit = lastRowid > 0 ? lastRowid : kMax;  // no row lies above it
        qint64 from = 1;  // the next rowid to read, at least
        for (;;) {
            int rc = scanFrom(&from);
            if (rc == SQLITE_DONE) return;
            if (!isDamage(rc)) raise(rc);
            damaged_ = true;
            // Damage at or after `from`: one row whose content cannot be read, or pages.
            std::optional<qint64> next;
            if (!readableAt(from, &next) && !firstReadableAfter(from, limit, &next)) {
                // Nothing readable after the damage: the rows up to the table's last rowid are lost.
                if (lastRowid >= from) lost_ += lastRowid - from + 1;
                else if (lastRowid == 0) endUnknown_ = true;
                return;
            }
            if (!next) {
                if (lastRowid >= from) lost_ += lastRowid - from + 1;
                return;
            }
            lost_ += *next - from;
            if (copyOne(*next) != SQLITE_OK) ++lost_;
            if (*next == kMax) return;
            from = *next + 1;
        }
    }

    long read() const { return read_; }
    long lost() const { return long(lost_); }
    bool damaged() const { return damaged_; }
    bool endUnknown() const { return endUnknown_; }

private:
    static constexpr qint64 kMax = std::numeric_limits<qint64>::max();

    // A failure that is no damage of the file (the new file's disk full, say) stops the repair.
    [[noreturn]] void raise(int rc) const {
        raiseWith(isBusyCode(rc) ? 3008 : 3049, {table_});
    }

    // Reads rows in order from `*from` on, moving it past each row read. SQLITE_DONE at the
    // table's end, SQLITE_CORRUPT at a row out of order, else the engine's error.
    int scanFrom(qint64* from) {
        sqlite3_stmt* st = select_.get();
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, *from);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(st, 0);
            if (id < *from) {
                rc = SQLITE_CORRUPT;
                break;
            }
            if (insertRow(st) == SQLITE_OK) ++read_;
            else ++lost_;
            if (id == kMax) {
                rc = SQLITE_DONE;
                break;
            }
            *from = id + 1;
        }
        sqlite3_reset(st);
        return rc;
    }

    int insertRow(sqlite3_stmt* from) {
        sqlite3_stmt* ins = insert_.get();
        sqlite3_reset(ins);
        for (int k = 0; k < columnCount_; ++k) sqlite3_bind_value(ins, k + 1, sqlite3_column_value(from, k + 1));
        const int rc = sqlite3_step(ins);
        sqlite3_reset(ins);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int copyOne(qint64 id) {
        sqlite3_stmt* st = one_.get();
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, id);
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            rc = insertRow(st);
            if (rc == SQLITE_OK) ++read_;
        }
        sqlite3_reset(st);
        return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    }

    // True when a seek to `at` reaches the table: `next` is then the first rowid from `at` on
    // (none at the table's end). False when the seek meets damage or lands on a row out of order.
    bool readableAt(qint64 at, std::optional<qint64>* next) {
        sqlite3_stmt* st = probe_.get();
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, at);
        const int rc = sqlite3_step(st);
        next->reset();
        if (rc == SQLITE_ROW) *next = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            if (!isDamage(rc)) raise(rc);
            return false;
        }
        return !*next || **next >= at;
    }

    // Past damage at `from` (a seek there fails), the first place up to `limit` where a seek gets
    // through, with the row found there. A few row numbers one by one first (a damaged page of
    // short rows), then steps doubling until a seek gets through, then halving the last step back
    // to where the damage ends: some two hundred seeks at the most. False when no seek up to
    // `limit` gets through.
    bool firstReadableAfter(qint64 from, qint64 limit, std::optional<qint64>* next) {
        constexpr qint64 kOneByOne = 64;
        for (qint64 k = 1; k <= kOneByOne; ++k) {
            if (limit - from < k) return false;
            if (readableAt(from + k, next)) return true;
        }
        qint64 bad = from + kOneByOne, good = 0;
        for (qint64 step = kOneByOne;; step = step > kMax / 2 ? kMax : step * 2) {
            if (bad >= limit) return false;
            const qint64 at = limit - bad <= step ? limit : bad + step;
            if (readableAt(at, next)) {
                good = at;
                break;
            }
            bad = at;
        }
        std::optional<qint64> found = *next;
        while (good - bad > 1) {
            const qint64 middle = bad + (good - bad) / 2;
            if (readableAt(middle, next)) {
                good = middle;
                found = *next;
            } else {
                bad = middle;
            }
        }
        *next = found;
        return true;
    }

    QString table_;
    Stmt select_, one_, probe_, insert_;
    int columnCount_ = 0;
    long read_ = 0;
    qint64 lost_ = 0;
    bool damaged_ = false;
    bool endUnknown_ = false;
};

// The new file being built, removed unless it takes the original's place.
class NewFile {
public:
    explicit NewFile(const QString& path) : path_(path) { remove(); }
    ~NewFile() {
        close();
        if (!kept_) remove();
    }
    sqlite3* open() {
        if (sqlite3_open_v2(QFile::encodeName(path_).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            return nullptr;
        configureConnection(db_);
        return db_;
    }
    int exec(const QString& sql) { return sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    // False when the file alone is not complete.
    bool close() {
        if (!db_) return true;
        const bool whole = closeAsOneFile(db_, path_);
        db_ = nullptr;
        return whole;
    }
    void keep() { kept_ = true; }

private:
    void remove() {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path_ + QLatin1String(suffix));
    }
    QString path_;
    sqlite3* db_ = nullptr;
    bool kept_ = false;
};

// The file's schema, read whole or not at all: a row of it that cannot be read, or that reads as
// a damaged cell does (out of order, nameless), leaves nothing that could be rebuilt with trust.
std::vector<SchemaObject> schemaOf(sqlite3* db) {
    std::vector<SchemaObject> objects;
    Stmt st(db, QStringLiteral("SELECT rowid, type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"));
    if (!st) raiseWith(3049, {QStringLiteral("sqlite_master")});
    int rc;
    qint64 last = 0;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const qint64 id = sqlite3_column_int64(st.get(), 0);
        const SchemaObject o{text(st.get(), 1), text(st.get(), 2), text(st.get(), 3), text(st.get(), 4)};
        const bool sqlMissing = sqlite3_column_type(st.get(), 4) == SQLITE_NULL;
        if (id <= last || o.type.isEmpty() || o.name.isEmpty() || o.table.isEmpty() ||
            (sqlMissing && o.type != QLatin1String("index")))
            raiseWith(3049, {QStringLiteral("sqlite_master")});
        last = id;
        if (!sqlMissing) objects.push_back(o);
    }
    if (rc != SQLITE_DONE) raiseWith(3049, {QStringLiteral("sqlite_master")});
    return objects;
}

QStringList columnsOf(sqlite3* db, const QString& table) {
    QStringList columns;
    Stmt st(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    const QByteArray t = table.toUtf8();
    sqlite3_bind_text(st.get(), 1, t.constData(), int(t.size()), SQLITE_STATIC);
    while (st && sqlite3_step(st.get()) == SQLITE_ROW) columns << text(st.get(), 0);
    return columns;
}

// The highest rowid an AUTOINCREMENT table ever gave; 0 when unknown.
qint64 lastRowidOf(sqlite3* db, const QString& table) {
    Stmt st(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
    if (!st) return 0;
    const QByteArray t = table.toUtf8();
    sqlite3_bind_text(st.get(), 1, t.constData(), int(t.size()), SQLITE_STATIC);
    return sqlite3_step(st.get()) == SQLITE_ROW ? sqlite3_column_int64(st.get(), 0) : 0;
}

bool isEngineTable(const QString& name) { return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); }

// The layer's own tables, which describe the file (its password among them): a file whose
// description lost rows would come back without its password or with tables of unknown fields.
bool isCatalogueTable(const QString& name) { return name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive); }

// The trailing numbers of key fields and their triggers: they follow the rows of their table, and
// the rows read here need not be every row there was. They are made again from the rows at their
// next use.
// The file's mark (left_log.cpp) is the original's: the rebuilt file takes a new one at its next open.
bool followsTheRows(const QString& name) {
    return name.startsWith(QLatin1String("MSysNumbers"), Qt::CaseInsensitive) ||
           name.compare(QLatin1String("MSysLogMark"), Qt::CaseInsensitive) == 0;
}

// Builds `temp` from every readable row of `from`.
void rebuildFromRows(sqlite3* from, NewFile& file, RepairReport& report) {
    const std::vector<SchemaObject> objects = schemaOf(from);
    sqlite3* to = file.open();
    if (!to) raiseWith(3043, {});
    qint64 userVersion = 0;
    {
        Stmt st(from, QStringLiteral("PRAGMA user_version"));
        if (st && sqlite3_step(st.get()) == SQLITE_ROW) userVersion = sqlite3_column_int64(st.get(), 0);
    }
    // One transaction: the new file is written and synced once.
    if (file.exec(QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2; BEGIN")
                      .arg(kApplicationId)
                      .arg(userVersion)) != SQLITE_OK)
        raiseWith(3043, {});
    for (const SchemaObject& o : objects)
        if (o.type == QLatin1String("table") && !isEngineTable(o.name) && file.exec(o.sql) != SQLITE_OK)
            raiseWith(3049, {o.name});
    for (const SchemaObject& o : objects) {
        if (o.type != QLatin1String("table") || isEngineTable(o.name) || followsTheRows(o.name)) continue;
        TableSalvage salvage(from, to, o.name, columnsOf(from, o.name));
        if (!salvage.prepared()) raiseWith(3049, {o.name});
        const qint64 lastRowid = lastRowidOf(from, o.name);
        salvage.run(lastRowid);
        if (isCatalogueTable(o.name) && (salvage.damaged() || salvage.lost() > 0)) raiseWith(3049, {o.name});
        if (salvage.lost() > 0 || salvage.endUnknown())
            report.losses.push_back({o.name, salvage.read(), salvage.lost(), salvage.endUnknown()});
        // Row numbers are never given twice, also those of rows lost here.
        if (lastRowid > 0)
            file.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, %1) WHERE name = %2")
                          .arg(lastRowid)
                          .arg(SqlQuote(o.name)));
    }
    // Indexes, triggers and views once the rows are in: a trigger must not fire on the copy.
    for (const SchemaObject& o : objects)
        if (o.type != QLatin1String("table") && !followsTheRows(o.name) && file.exec(o.sql) != SQLITE_OK)
            report.objectsNotRebuilt << o.name;
    if (file.exec(QStringLiteral("COMMIT")) != SQLITE_OK) raiseWith(3043, {});
    if (file.exec(QStringLiteral("PRAGMA journal_mode = WAL")) != SQLITE_OK || !passesIntegrityCheck(to))
        raiseWith(3049, {});
    // It takes the original's name as one file: a file that needs its log is no repaired file.
    if (!file.close()) raiseWith(3043, {});
}

}  // namespace

RepairReport DBEngine::RepairDatabase(const QString& path) {
    if (!QFileInfo::exists(path)) raiseWith(3024, {path});
    RepairReport report;
    const bool whole = holdsAllItsPages(path);
    auto impl = openImpl(path, true, false, QString(), false, true);
    if (whole && passesIntegrityCheck(impl->db)) {
        impl->exec(QStringLiteral("VACUUM"));
        return report;
    }
    // The rebuilt file takes the original's place with no log beside it: another program reading
    // the original through its log would keep it, and read the new file through it.
    if (heldByAnotherProcess(path)) raiseReadByAnother(path);
    // Nothing is written to the file before its bytes are kept; they go again when the repair
    // fails, which leaves the file as it was.
    KeptOriginal original(path);
    // Indexes out of step with their tables are built again from the tables, in one transaction
    // that is kept only when the whole file then passes the check.
    if (whole && sqlite3_exec(impl->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        if (sqlite3_exec(impl->db, "REINDEX", nullptr, nullptr, nullptr) == SQLITE_OK && passesIntegrityCheck(impl->db) &&
            sqlite3_exec(impl->db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            report.indexesRebuilt = true;
            report.damagedCopy = original.keep();
            return report;
        }
        sqlite3_exec(impl->db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    NewFile file(path + QStringLiteral(".repairing"));
    rebuildFromRows(impl->db, file, report);
    // The original stays open, exclusively, until the new file has its name: no other connection
    // writes into the file that is replaced. From here the original's log goes, and the original
    // with it: its copy stays, whatever follows.
    if (heldByAnotherProcess(path)) raiseReadByAnother(path);
    report.damagedCopy = original.keep();
    checkpointConnection(impl->db, impl->busyTimeoutMs);
    // Nothing of the original's log may stay beside the new file, whose pages it would overwrite.
    for (const char* companion : {"-wal", "-shm"})
        if (!removeIfThere(path + QLatin1String(companion))) raiseWith(3049, {path});
    // One rename over the original: the folder never lacks a whole file under its name.
    if (!FileSteps::real().rename(path + QStringLiteral(".repairing"), path)) raiseWith(3049, {path});
    file.keep();
    impl->close();
    report.rebuiltFromRows = true;
    return report;
}

}  // namespace dao
