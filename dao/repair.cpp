// Repair of a database file. A sound file is compacted in place; indexes out of step with their
// tables are rebuilt in place; a file with damaged pages is rebuilt from every row that can still
// be read, table by table, into a new file that replaces it once it is verified. The damaged
// original is kept beside it under a numbered name and never deleted.
#include "dao/dao_internal.h"

#include <QFile>
#include <QFileInfo>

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

// Copies the rows of one table from the damaged file, passing over what cannot be read.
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
    // unknown), so that rows lost at its end are counted too.
    void run(qint64 lastRowid) {
        qint64 from = std::numeric_limits<qint64>::min();  // the next rowid to read, at least
        for (;;) {
            int rc = scanFrom(&from);
            if (rc == SQLITE_DONE) return;
            if (!isDamage(rc)) raise(rc);
            // Damage at or after `from`: either one row whose content cannot be read, or pages.
            std::optional<qint64> next;
            rc = probe(from, &next);
            if (rc == SQLITE_OK) {
                if (!next) return;
                if (copyOne(*next) != SQLITE_OK) ++lost_;
                if (*next == std::numeric_limits<qint64>::max()) return;
                from = *next + 1;
                continue;
            }
            if (!isDamage(rc)) raise(rc);
            const qint64 first = std::max<qint64>(from, 1);
            if (!firstReadableFrom(from, &next) || !next) {
                // Nothing readable after the damage: the rows up to the table's last rowid are lost.
                if (lastRowid >= first) lost_ += lastRowid - first + 1;
                return;
            }
            if (*next > first) lost_ += *next - first;
            from = *next;
        }
    }

    long read() const { return read_; }
    long lost() const { return long(lost_); }

private:
    // A failure that is no damage of the file (the new file's disk full, say) stops the repair.
    [[noreturn]] void raise(int rc) const {
        raiseWith((rc & 0xFF) == SQLITE_BUSY ? 3008 : 3049, {table_});
    }

    int scanFrom(qint64* from) {
        sqlite3_stmt* st = select_.get();
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, *from);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(st, 0);
            if (insertRow(st) == SQLITE_OK) ++read_;
            else ++lost_;
            if (id == std::numeric_limits<qint64>::max()) {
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

    // SQLITE_OK with the first rowid from `from` on (none at the table's end), or the error.
    int probe(qint64 from, std::optional<qint64>* next) {
        sqlite3_stmt* st = probe_.get();
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, from);
        const int rc = sqlite3_step(st);
        next->reset();
        if (rc == SQLITE_ROW) *next = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // From the smallest bound above `from` where a seek gets past the damage, the first row
    // there. Row numbers are tried one by one first (damage spans a page or a few of rows
    // numbered in sequence), then by doubling steps. False when nothing after it can be read.
    bool firstReadableFrom(qint64 from, std::optional<qint64>* next) {
        const qint64 base = std::max<qint64>(from, 0);
        const qint64 max = std::numeric_limits<qint64>::max();
        const auto tryAt = [&](qint64 step) {
            const int rc = probe(base + step, next);
            if (rc != SQLITE_OK && !isDamage(rc)) raise(rc);
            return rc == SQLITE_OK;
        };
        for (qint64 step = 1; step <= 100000; ++step) {
            if (base > max - step) return false;
            if (tryAt(step)) return true;
        }
        for (qint64 step = 200000; step > 0 && base <= max - step; step *= 2)
            if (tryAt(step)) return true;
        return false;
    }

    QString table_;
    Stmt select_, one_, probe_, insert_;
    int columnCount_ = 0;
    long read_ = 0;
    qint64 lost_ = 0;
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
    void close() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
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

std::vector<SchemaObject> schemaOf(sqlite3* db) {
    std::vector<SchemaObject> objects;
    Stmt st(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"));
    if (!st) raiseWith(3049, {QStringLiteral("sqlite_master")});
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        objects.push_back({text(st.get(), 0), text(st.get(), 1), text(st.get(), 2), text(st.get(), 3)});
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
        if (o.type != QLatin1String("table") || isEngineTable(o.name)) continue;
        TableSalvage salvage(from, to, o.name, columnsOf(from, o.name));
        if (!salvage.prepared()) raiseWith(3049, {o.name});
        const qint64 lastRowid = lastRowidOf(from, o.name);
        salvage.run(lastRowid);
        if (salvage.lost() > 0) report.losses.push_back({o.name, salvage.read(), salvage.lost()});
        // Row numbers are never given twice, also those of rows lost here.
        if (lastRowid > 0)
            file.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, %1) WHERE name = %2")
                          .arg(lastRowid)
                          .arg(SqlQuote(o.name)));
    }
    // Indexes, triggers and views once the rows are in: a trigger must not fire on the copy.
    for (const SchemaObject& o : objects)
        if (o.type != QLatin1String("table") && file.exec(o.sql) != SQLITE_OK) report.objectsNotRebuilt << o.name;
    if (file.exec(QStringLiteral("COMMIT")) != SQLITE_OK) raiseWith(3043, {});
    if (file.exec(QStringLiteral("PRAGMA journal_mode = WAL")) != SQLITE_OK || !passesIntegrityCheck(to))
        raiseWith(3049, {});
    file.close();
}

}  // namespace

RepairReport DBEngine::RepairDatabase(const QString& path) {
    if (!QFileInfo::exists(path)) raiseWith(3024, {path});
    RepairReport report;
    auto impl = openImpl(path, true, false, QString(), false, true);
    if (passesIntegrityCheck(impl->db)) {
        impl->exec(QStringLiteral("VACUUM"));
        return report;
    }
    // Indexes out of step with their tables are built again from the tables; that fails when a
    // table cannot be read, and changes nothing then.
    if (sqlite3_exec(impl->db, "REINDEX", nullptr, nullptr, nullptr) == SQLITE_OK && passesIntegrityCheck(impl->db)) {
        report.indexesRebuilt = true;
        return report;
    }
    NewFile file(path + QStringLiteral(".repairing"));
    rebuildFromRows(impl->db, file, report);
    impl->close();
    // The original, with its log, is kept under a name of its own; nothing of it stays beside the
    // new file, whose pages its log would otherwise overwrite.
    const QString damaged = damagedCopyName(path);
    if (!QFile::rename(path, damaged)) raiseWith(3049, {path});
    if (QFileInfo::exists(path + QStringLiteral("-wal"))) QFile::rename(path + QStringLiteral("-wal"), damaged + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    if (!QFile::rename(path + QStringLiteral(".repairing"), path)) {
        QFile::rename(damaged, path);
        raiseWith(3049, {path});
    }
    file.keep();
    report.rebuiltFromRows = true;
    report.damagedCopy = damaged;
    return report;
}

}  // namespace dao
