// Database files, connections, Execute, transactions, compaction and repair.
#include "dao/dao_internal.h"
#include "dao/server/server_engine.h"
#include "runtime/session_handle.h"
#include "dao/dao_session.h"

#include "runtime/secret.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <deque>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace dao {

namespace detail {

// Not state of a session: a counter that only ever grows, so that a recordset's cached block is
// read again after any write anywhere; sharing it between sessions only costs a reread.
std::atomic<quint64> g_writeGeneration{1};

namespace {
const int kTranslationCacheLimit = 512;
const size_t kStatementPoolLimit = 256;
// Longer texts (generated lists) are seldom run twice: their statements are not kept.
const qsizetype kPooledTextLimit = 4000;

int busyTimeoutMs() {
    const DaoSession* session = runtime::SessionHandle::part<DaoSession>();
    return session ? session->busyTimeoutMs() : 2000;
}

QString fill(int number, const QStringList& args) {
    QString d = jetErrorDescription(number);
    for (const auto& a : args) {
        const int k = d.indexOf(QLatin1Char('|'));
        if (k < 0) break;
        d.replace(k, 1, a);
    }
    d.replace(QLatin1Char('|'), QString());
    return d;
}
}  // namespace

void raiseWith(int number, const QStringList& args, const QString& statement) {
    throw DaoError(number, fill(number, args), statement);
}

int takeInjectedFailure(const QString& path) {
    DaoSession* session = runtime::SessionHandle::part<DaoSession>();
    if (!session || !session->statementHook()) return 0;
    return session->statementHook()(path);
}

QString lastErrorText(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

Stmt::Stmt(sqlite3* db, const QString& sql) {
    const QByteArray u = sql.toUtf8();
    rc_ = sqlite3_prepare_v3(db, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st_, nullptr);
    if (rc_ != SQLITE_OK && st_) {
        sqlite3_finalize(st_);
        st_ = nullptr;
    }
}

Stmt::~Stmt() {
    if (st_) sqlite3_finalize(st_);
}

Stmt& Stmt::operator=(Stmt&& o) noexcept {
    if (this != &o) {
        if (st_) sqlite3_finalize(st_);
        st_ = o.st_;
        server_ = std::move(o.server_);
        rc_ = o.rc_;
        o.st_ = nullptr;
    }
    return *this;
}

// ---------------------------------------------------------------- DatabaseImpl
DatabaseImpl::~DatabaseImpl() { close(); }

Stmt DatabaseImpl::statement(const QString& sql) {
    if (server) {
        int rc = SQLITE_OK;
        auto st = server->prepare(sql, &rc);
        return Stmt(std::move(st), rc);
    }
    return Stmt(db, sql);
}
qint64 DatabaseImpl::lastInsertId() const { return server ? server->lastInsertId : sqlite3_last_insert_rowid(db); }
QString DatabaseImpl::typedValue(int n, int daoType) const {
    if (server) return QStringLiteral("CAST(?%1 AS %2)").arg(n).arg(serverColumnType(daoType));
    return QStringLiteral("?%1").arg(n) + (isTextType(daoType) ? QStringLiteral(" COLLATE JETTEXT") : QString());
}
long DatabaseImpl::changes() const { return server ? server->changes : long(sqlite3_changes(db)); }
void DatabaseImpl::execQuietly(const char* sql) {
    if (server) server->exec(QString::fromUtf8(sql));
    else sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}
bool DatabaseImpl::engineEndedTransaction() const {
    return server ? !server->inTransaction() : sqlite3_get_autocommit(db) != 0;
}

bool DatabaseImpl::close() {
    for (RecordsetImpl* rs : std::vector<RecordsetImpl*>(recordsets)) detachRecordset(rs);
    recordsets.clear();
    dropPool();
    kept.clear();
    schemaVersionStmt_ = Stmt();
    dataVersionStmt_ = Stmt();
    bool whole = true;
    if (server) {
        // The server ends a transaction left open with its connection: nothing of it stays.
        server.reset();
        transDepth = 0;
        lostTransaction.reset();
        noteWrite();
    }
    if (db) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        transDepth = 0;
        lazyFlush = false;
        lostTransaction.reset();
        if (checked) {
            logKeptBy = checkpointOutcome(db, -1);
            whole = logKeptBy == SQLITE_OK;
            sqlite3_close_v2(db);
        } else {
            // A refused open: a log beside the file that is not its own must not go into it.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_close_v2(db);
        }
        db = nullptr;
        noteWrite();
    }
    lock.close();
    // Another process reading through them keeps them; in this process the engine shares them.
    if (!madeCompanions.isEmpty() && !heldByAnotherProcess(path)) {
        for (const QString& made : std::exchange(madeCompanions, {}))
            if (!made.endsWith(QLatin1String("-wal")) || QFileInfo(made).size() == 0) QFile::remove(made);
    }
    return whole;
}

void DatabaseImpl::fail(int rc, const QString& statement, int busyNumber, const QString& tableName) {
    // After an I/O error, a full disk and the like SQLite may have rolled the whole transaction
    // back by itself. The caller's levels stay open (its Rollback ends them), but nothing more
    // may run in them: it would run outside any transaction, without the write lock.
    const bool engineRolledBack = transDepth > 0 && (db || server) && engineEndedTransaction() && !lostTransaction;
    try {
        raiseFor(rc, statement, busyNumber, tableName);
    } catch (const DaoError& e) {
        if (engineRolledBack) lostTransaction = std::make_unique<DaoError>(e);
        throw;
    }
}

void DatabaseImpl::raiseFor(int rc, const QString& statement, int busyNumber, const QString& tableName) {
    if (server && server->lost) server->raiseLast(statement, busyNumber, tableName);
    const QString msg = server ? server->engineMessage() : db ? lastErrorText(db) : QString();
    const int primary = rc & 0xFF;
    if (msg.startsWith(QLatin1String("JET"))) {
        bool ok = false;
        const int n = msg.mid(3).toInt(&ok);
        if (ok) {
            if (n < 1000) throw DaoError(n, runtime::errorDescription(n), statement);
            raiseWith(n, {statement}, statement);
        }
    }
    if (isBusyCode(rc) && server) server->raiseLast(statement, busyNumber, tableName);
    if (isBusyCode(rc))
        raiseWith(busyNumber, {tableName.isEmpty() ? QFileInfo(path).fileName() : tableName}, statement);
    if (primary == SQLITE_CONSTRAINT) {
        static const QRegularExpression notNull(QStringLiteral("NOT NULL constraint failed: [^.]*\\.(.*)$"));
        static const QRegularExpression check(QStringLiteral("CHECK constraint failed: (\\w+):(.*)$"));
        auto m = notNull.match(msg);
        if (m.hasMatch()) raiseWith(3314, {m.captured(1)}, statement);
        m = check.match(msg);
        if (m.hasMatch()) {
            const QString kind = m.captured(1);
            const QString where = m.captured(2);  // "Table.Field"
            if (kind == QLatin1String("size")) raiseWith(3163, {}, statement);
            if (kind == QLatin1String("req")) raiseWith(3314, {where.section(QLatin1Char('.'), 1)}, statement);
            if (kind == QLatin1String("rule") || kind == QLatin1String("trule")) {
                const QString table = where.section(QLatin1Char('.'), 0, 0);
                const QString field = where.section(QLatin1Char('.'), 1);
                QString rule, text;
                if (const TableInfo* t = this->table(table)) {
                    if (kind == QLatin1String("trule")) {
                        rule = t->def.ValidationRule;
                        text = t->def.ValidationText;
                    } else if (const int k = t->find(field); k >= 0) {
                        rule = t->fields[size_t(k)].ValidationRule;
                        text = t->fields[size_t(k)].ValidationText;
                    }
                }
                if (!text.trimmed().isEmpty()) throw DaoError(3317, text, statement);
                raiseWith(3317, {rule, where}, statement);
            }
        }
        raiseWith(3022, {}, statement);
    }
    if (server) server->raiseLast(statement, busyNumber, tableName);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) raiseWith(3343, {path}, statement);
    if (primary == SQLITE_READONLY) raiseWith(3027, {}, statement);
    if (primary == SQLITE_CANTOPEN) raiseWith(3024, {path}, statement);
    // Jet has one number for both; the description says which it was and names the file.
    if (primary == SQLITE_FULL || primary == SQLITE_IOERR) throw logKeptError(rc, path, statement);
    static const QRegularExpression noTable(QStringLiteral("no such table: (?:\\w+\\.)?(.*)$"));
    static const QRegularExpression noColumn(QStringLiteral("no such column: (.*)$"));
    static const QRegularExpression noFunction(QStringLiteral("no such function: (.*)$"));
    static const QRegularExpression noTargetColumn(QStringLiteral("table .* has no column named (.*)$"));
    if (auto m = noTable.match(msg); m.hasMatch()) raiseWith(3078, {m.captured(1)}, statement);
    if (auto m = noTargetColumn.match(msg); m.hasMatch()) raiseWith(3127, {m.captured(1)}, statement);
    if (auto m = noColumn.match(msg); m.hasMatch()) raiseWith(3061, {m.captured(1)}, statement);
    if (auto m = noFunction.match(msg); m.hasMatch()) raiseWith(3085, {m.captured(1)}, statement);
    if (msg.contains(QLatin1String("too large")) || msg.contains(QLatin1String("too many")))
        raiseWith(3360, {}, statement);
    if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("incomplete input"))) {
        const QString head = statement.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        if (head == QLatin1String("INSERT")) raiseWith(3134, {}, statement);
        if (head == QLatin1String("UPDATE")) raiseWith(3144, {}, statement);
        raiseWith(3075, {statement}, statement);
    }
    throw DaoError(3000 + 146, QStringLiteral("ODBC--call failed. ") + msg, statement);
}

void DatabaseImpl::exec(const QString& sql) {
    settleReads();
    if (server) {
        if (const int rc = server->exec(sql); rc != SQLITE_OK) fail(rc, sql, 3262);
        return;
    }
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) fail(rc, sql, 3262);
}

const TableInfo* DatabaseImpl::table(const QString& name) {
    if (!schemaLoaded_) loadSchema();
    auto it = tables_.find(name.toCaseFolded());
    return it == tables_.end() ? nullptr : it->second.get();
}

std::shared_ptr<TableInfo> DatabaseImpl::tableShared(const QString& name) {
    if (!schemaLoaded_) loadSchema();
    auto it = tables_.find(name.toCaseFolded());
    return it == tables_.end() ? nullptr : it->second;
}

const TableInfo* DatabaseImpl::requireTable(const QString& name) {
    const TableInfo* t = table(name);
    if (!t) raiseWith(3078, {name});
    return t;
}

void DatabaseImpl::checkSchema() {
    // On a server the catalogue is read again after the connection's own changes; another
    // station's change of the definitions is an upgrade, made while the stations are closed.
    if (server) return;
    if (schemaSure_ && transDepth > 0 && !lostTransaction && !sqlite3_get_autocommit(db)) return;
    if (!schemaVersionStmt_) schemaVersionStmt_ = Stmt(db, QStringLiteral("PRAGMA schema_version"));
    sqlite3_stmt* st = schemaVersionStmt_.get();
    qint64 v = -1;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(rc, QStringLiteral("PRAGMA schema_version"), 3008);
    if (v != schemaVersion_) {
        schemaVersion_ = v;
        schemaChanged();
    }
    // Only inside a transaction that BeginTrans opened: it holds the write lock.
    schemaSure_ = transDepth > 0 && !lostTransaction && !sqlite3_get_autocommit(db);
}

qint64 DatabaseImpl::dataVersionRead() {
    // On a server every look may find others' commits: a row visited again is read again.
    if (server) return ++serverLooks_;
    // The pager moves its counter whenever a read finds that another connection committed.
    unsigned int v = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &v);
    return qint64(v);
}

qint64 DatabaseImpl::dataVersion() {
    if (server) return dataVersionRead();
    // A statement looks at the file now; its result itself is not needed.
    if (!dataVersionStmt_) dataVersionStmt_ = Stmt(db, QStringLiteral("PRAGMA data_version"));
    sqlite3_stmt* st = dataVersionStmt_.get();
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_ROW) fail(rc, QStringLiteral("PRAGMA data_version"), 3008);
    return dataVersionRead();
}

void DatabaseImpl::schemaChanged() {
    kept.clear();
    schemaSure_ = false;
    schemaLoaded_ = false;
    tables_.clear();
    translations_[0].clear();
    translations_[1].clear();
    dropPool();
}

void DatabaseImpl::loadSchema() {
    tables_.clear();
    {
        Stmt st = statement(QStringLiteral("SELECT Name, Attributes, Connect, SourceTableName, ValidationRule, "
                                           "ValidationText FROM MSysTableDefs"));
        if (!st) fail(st.prepareRc(), QStringLiteral("MSysTableDefs"), 3008);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            auto info = std::make_shared<TableInfo>();
            auto text = [&](int c) { return columnValue(st, c, dbText).displayText(); };
            info->name = text(0);
            info->def.SetName(info->name);
            info->def.Attributes = int(st.columnInt64(1));
            info->def.Connect = text(2);
            info->def.SourceTableName = text(3);
            info->def.ValidationRule = text(4);
            info->def.ValidationText = text(5);
            tables_[info->name.toCaseFolded()] = info;
        }
        if (rc != SQLITE_DONE) fail(rc, QStringLiteral("MSysTableDefs"), 3008);
    }
    Stmt st = statement(QStringLiteral("SELECT TableName, Name, Type, Size, Attributes, DefaultValue, OrdinalPosition, "
                                       "Required, AllowZeroLength, ValidationRule, ValidationText, Seq FROM MSysFieldDefs "
                                       "ORDER BY TableName, Seq"));
    if (!st) fail(st.prepareRc(), QStringLiteral("MSysFieldDefs"), 3008);
    int rc;
    std::unordered_map<QString, std::vector<std::pair<int, FieldDef>>> fields;
    while ((rc = st.step()) == SQLITE_ROW) {
        auto text = [&](int c) { return columnValue(st, c, dbText).displayText(); };
        FieldDef f;
        f.Name = text(1);
        f.Type = int(st.columnInt64(2));
        f.Size = int(st.columnInt64(3));
        f.Attributes = int(st.columnInt64(4));
        f.DefaultValue = text(5);
        f.OrdinalPosition = int(st.columnInt64(6));
        f.Required = int(st.columnInt64(7)) != 0;
        f.AllowZeroLength = int(st.columnInt64(8)) != 0;
        f.ValidationRule = text(9);
        f.ValidationText = text(10);
        const int seq = int(st.columnInt64(11));
        fieldSeqCounter = std::max(fieldSeqCounter, seq + 1);
        fields[text(0).toCaseFolded()].emplace_back(seq, f);
    }
    if (rc != SQLITE_DONE) fail(rc, QStringLiteral("MSysFieldDefs"), 3008);
    for (auto& [key, list] : fields) {
        auto it = tables_.find(key);
        if (it == tables_.end()) continue;
        TableInfo& info = *it->second;
        // Fields are presented by OrdinalPosition; fields that share a position keep their append order.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            if (a.second.OrdinalPosition != b.second.OrdinalPosition)
                return a.second.OrdinalPosition < b.second.OrdinalPosition;
            return a.first < b.first;
        });
        for (auto& [seq, f] : list) {
            info.index.insert(f.Name.toCaseFolded(), int(info.fields.size()));
            info.fields.push_back(f);
        }
        info.def.fields_ = info.fields;
    }
    if (server) {
        // Every table the server holds for the program numbers its rows by an identity.
        for (auto& [key, info] : tables_) info->stableRowids = true;
    } else {
        Stmt st(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND instr(sql, ?1) > 0"));
        const QByteArray marker = QByteArray("\"") + kRowIdColumn + "\" INTEGER PRIMARY KEY AUTOINCREMENT";
        sqlite3_bind_text(st.get(), 1, marker.constData(), int(marker.size()), SQLITE_STATIC);
        while (st && st.step() == SQLITE_ROW) {
            auto it = tables_.find(columnValue(st, 0, dbText).displayText().toCaseFolded());
            if (it != tables_.end()) it->second->stableRowids = true;
        }
    }
    schemaLoaded_ = true;
}

std::shared_ptr<const Translation> DatabaseImpl::translation(const QString& sql, bool failOnError) {
    auto& cache = translations_[failOnError ? 1 : 0];
    auto it = cache.find(sql);
    if (it != cache.end()) {
        // A statement reading saved queries holds while each of them reads as it did.
        bool current = true;
        for (const auto& [name, text] : it->second->sources) current = current && savedQuery(name) == text;
        if (current) return it->second;
        cache.erase(it);
    }
    TranslateOptions opt;
    opt.failOnError = failOnError;
    auto tr = std::make_shared<Translation>(translate(sql, *this, opt));
    if (cache.size() >= kTranslationCacheLimit) cache.clear();
    // Long generated lists are not worth keeping; a statement over a crosstab's headings holds
    // for this run only.
    if (sql.size() > 4000 || tr->readsHeadings) {
        lastTranslation_ = tr;
        return tr;
    }
    cache.emplace(sql, tr);
    return tr;
}

Lease DatabaseImpl::lease(const QString& sql, const QString& statement, int busyNumber, PoolSlot* known) {
    Lease l;
    l.owner_ = this;
    l.sql_ = sql;
    l.generation_ = poolGeneration_;
    if (known && known->idle && known->generation == poolGeneration_) {
        l.slot_ = known->idle;
    } else if (sql.size() <= kPooledTextLimit) {
        l.slot_ = &idle_[sql];
        if (known) *known = {l.slot_, poolGeneration_};
    }
    if (l.slot_ && !l.slot_->empty()) {
        l.stmt_ = std::move(l.slot_->back());
        l.slot_->pop_back();
        --idleCount_;
        return l;
    }
    l.stmt_ = std::make_unique<Stmt>(this->statement(sql));
    if (!*l.stmt_) {
        const int rc = l.stmt_->prepareRc();
        l.stmt_.reset();
        fail(rc, statement, busyNumber);
    }
    return l;
}

void DatabaseImpl::giveBack(Lease& l) {
    l.stmt_->reset();
    l.stmt_->clearBindings();
    // Long generated texts are seldom run twice; a full pool starts again.
    if (l.generation_ != poolGeneration_ || !db || !l.slot_) return;
    if (idleCount_ >= kStatementPoolLimit) {
        dropPool();
        l.slot_ = &idle_[l.sql_];
    }
    l.slot_->push_back(std::move(l.stmt_));
    ++idleCount_;
}

void DatabaseImpl::dropPool() {
    idle_.clear();
    idleCount_ = 0;
    ++poolGeneration_;
}

Lease& Lease::operator=(Lease&& o) noexcept {
    if (this != &o) {
        release();
        owner_ = o.owner_;
        sql_ = std::move(o.sql_);
        generation_ = o.generation_;
        stmt_ = std::move(o.stmt_);
        slot_ = o.slot_;
        o.owner_ = nullptr;
        o.slot_ = nullptr;
    }
    return *this;
}

void Lease::release() {
    if (stmt_ && owner_) owner_->giveBack(*this);
    stmt_.reset();
    owner_ = nullptr;
    slot_ = nullptr;
}

void DatabaseImpl::checkTransaction() const {
    if (lostTransaction) throw *lostTransaction;
}

void DatabaseImpl::checkWritable(const QString& tableName, int busyNumber) {
    checkTransaction();
    settleReads(tableName);
    if (readOnly) raiseDao(3027);
    if (!tableName.isEmpty() && lock.tableDenied(tableName)) raiseWith(busyNumber, {tableName});
}

void DatabaseImpl::injected() {
    if (const int n = takeInjectedFailure(path)) raiseWith(n, {QFileInfo(path).fileName()});
}

// ---------------------------------------------------------------- passwords
// The password in a connect or locale text: what follows "pwd=" up to the next ";".
QString passwordFrom(const QString& text, bool* present) {
    static const QRegularExpression re(QStringLiteral("(?:^|;)\\s*pwd=([^;]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    *present = m.hasMatch();
    return m.hasMatch() ? m.captured(1) : QString();
}

bool checkpointConnection(sqlite3* db, int busyTimeoutMs) { return checkpointOutcome(db, busyTimeoutMs) == SQLITE_OK; }

int checkpointOutcome(sqlite3* db, int busyTimeoutMs) {
    if (!db || sqlite3_db_readonly(db, "main") != 0) return SQLITE_OK;
    int logFrames = 0, copied = 0;
    // FULL waits for a writer and for readers of an older state, and then copies the whole log.
    const int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_FULL, &logFrames, &copied);
    if (rc != SQLITE_OK) return rc;
    if (logFrames > 0) {
        // TRUNCATE would wait for every reader of the log as well, for nothing the file lacks.
        sqlite3_busy_handler(db, nullptr, nullptr);
        sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (busyTimeoutMs >= 0) sqlite3_busy_timeout(db, busyTimeoutMs);
    }
    return copied >= logFrames ? SQLITE_OK : SQLITE_BUSY;
}

bool closeConnection(sqlite3* db) {
    if (!db) return true;
    const bool whole = checkpointConnection(db, -1);
    sqlite3_close_v2(db);
    return whole;
}

int configureConnection(sqlite3* db) {
    sqlite3_busy_timeout(db, busyTimeoutMs());
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    registerFunctions(db);
    // FULL: a commit that returned is on the disk, also after a power cut (in WAL mode this is one
    // sync of the log per commit).
    // No automatic index: the engine screens the lookups of one with a filter of the keys as
    // stored (for a text, its length), which knows nothing of the text collation, so a join on
    // keys that differ in letter case or trailing blanks only would lose those rows without an
    // error. A search that needs an index has a real one (the tables' own, EnsureLookupIndex).
    return sqlite3_exec(db,
                        "PRAGMA synchronous=FULL; PRAGMA cache_size=-16000; PRAGMA temp_store=MEMORY; "
                        "PRAGMA automatic_index=OFF;",
                        nullptr, nullptr, nullptr);
}

namespace {

// 0 when the file is one of ours, else the reason (3343 unrecognised, 3024 unreadable).
int checkHeader(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 3051;
    const QByteArray h = f.read(100);
    if (h.size() < 100 || !h.startsWith(QByteArray("SQLite format 3\0", 16))) return 3343;
    const auto* p = reinterpret_cast<const unsigned char*>(h.constData()) + 68;
    const qint32 id = qint32((quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]));
    return id == kApplicationId ? 0 : 3343;
}

const char* kCatalog =
    "CREATE TABLE MSysInfo (Name TEXT PRIMARY KEY COLLATE NOCASE, Value TEXT);"
    "CREATE TABLE MSysTableDefs (Name TEXT PRIMARY KEY COLLATE NOCASE, Attributes INTEGER, Connect TEXT, "
    "SourceTableName TEXT, ValidationRule TEXT, ValidationText TEXT, Seq INTEGER);"
    "CREATE TABLE MSysFieldDefs (TableName TEXT COLLATE NOCASE, Name TEXT COLLATE NOCASE, Seq INTEGER, "
    "Type INTEGER, Size INTEGER, Attributes INTEGER, DefaultValue TEXT, OrdinalPosition INTEGER, "
    "Required INTEGER, AllowZeroLength INTEGER, ValidationRule TEXT, ValidationText TEXT, "
    "PRIMARY KEY (TableName, Name));"
    "CREATE TABLE MSysCounters (TableName TEXT COLLATE NOCASE, FieldName TEXT COLLATE NOCASE, "
    "NextValue INTEGER, PRIMARY KEY (TableName, FieldName));";

// A row of the file's own information; an empty text when there is none. SQLite's result code
// when it cannot be read.
int readInfo(sqlite3* db, const char* name, QString* value) {
    value->clear();
    Stmt st(db, QStringLiteral("SELECT Value FROM MSysInfo WHERE Name = ?1"));
    if (!st) return st.prepareRc();
    sqlite3_bind_text(st.get(), 1, name, -1, SQLITE_STATIC);
    const int rc = st.step();
    if (rc == SQLITE_ROW) *value = columnValue(st, 0, dbText).displayText();
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Writes a row of the file's own information; SQLite's result code.
int setInfo(sqlite3* db, const char* name, const QString& value) {
    Stmt st(db, QStringLiteral("INSERT OR REPLACE INTO MSysInfo (Name, Value) VALUES (?1, ?2)"));
    if (!st) return st.prepareRc();
    sqlite3_bind_text(st.get(), 1, name, -1, SQLITE_STATIC);
    bindValue(st, 2, value.isNull() ? Variant::null() : Variant(value));
    const int rc = st.step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The stored password hash, for the check at opening. Whatever keeps it from being read refuses
// the open: the busy error while another connection holds the file, 3343 for a damaged file,
// 3031 for anything else. An open never goes ahead unchecked.
QString storedPassword(DatabaseImpl& impl) {
    QString stored;
    const int rc = readInfo(impl.db, "Password", &stored);
    if (rc == SQLITE_OK) return stored;
    if (isBusyCode(rc)) raiseWith(3008, {QFileInfo(impl.path).fileName()});
    if ((rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB) raiseWith(3343, {impl.path});
    raiseWith(3031, {});
}

}  // namespace

QString firstUnwritable(const QString& path) {
    const auto writable = [](const QString& f) { return ::access(QFile::encodeName(f).constData(), W_OK) == 0; };
    if (!writable(path)) return path;
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString companion = path + QLatin1String(suffix);
        if (QFileInfo::exists(companion) && !writable(companion)) return companion;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!writable(folder)) return folder;
    return QString();
}

int refusalOf(sqlite3* db, const QString& path, const QString& connect) {
    // What the engine answers when the file cannot be read: a refusal when what it read is not a
    // file of ours, else not a judgement of the file at all.
    const auto unread = [&](int rc) {
        if (isBusyCode(rc)) raiseWith(3008, {QFileInfo(path).fileName()});
        return (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB ? 3343 : -1;
    };
    {
        Stmt st(db, QStringLiteral("SELECT (SELECT application_id FROM pragma_application_id()), "
                                   "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                   "('MSysInfo', 'MSysTableDefs', 'MSysFieldDefs'))"));
        if (!st) return unread(st.prepareRc());
        const int rc = st.step();
        if (rc != SQLITE_ROW) return unread(rc);
        if (int(st.columnInt64(0)) != kApplicationId || int(st.columnInt64(1)) != 3) return 3343;
    }
    QString stored;
    if (const int rc = readInfo(db, "Password", &stored); rc != SQLITE_OK) return unread(rc);
    if (stored.isEmpty()) return 0;
    bool given = false;
    return runtime::verifySecret(passwordFrom(connect, &given), stored) ? 0 : 3031;
}

bool heldByAnotherConnection(const QString& path) {
    // A connection of this layer, in this process or another, holds the side lock...
    FileLock lock;
    if (lock.open(QFileInfo(path).absoluteFilePath()) && lock.lockDatabase(true) != 0) return true;
    lock.close();
    return heldByAnotherProcess(path);
}

bool heldByAnotherProcess(const QString& path) {
    // Every SQLite connection of another process holds a read lock on byte 128 of the WAL index.
    // The locks are read from the kernel's list: a descriptor of the index opened and closed here
    // would end every lock this process's own connections hold on it.
    struct stat st {};
    if (::stat(QFile::encodeName(path + QStringLiteral("-shm")).constData(), &st) != 0) return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return false;
    const QByteArray file = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(quint64(st.st_ino));
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    // "1: POSIX  ADVISORY  READ 1234 fd:01:5678 128 128"; a waiter's line has "->" after the number.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 8 || f.at(1) == "->" || f.at(5) != file || f.at(4) == self) continue;
        const qint64 start = f.at(6).toLongLong();
        const qint64 end = f.at(7) == "EOF" ? std::numeric_limits<qint64>::max() : f.at(7).toLongLong();
        if (start <= 128 && 128 <= end) return true;
    }
    return false;
}

bool removeStaleCompanions(const QString& path) {
    const QString wal = path + QStringLiteral("-wal");
    const QString shm = path + QStringLiteral("-shm");
    if (!QFileInfo::exists(wal) && !QFileInfo::exists(shm)) return true;
    if (heldByAnotherConnection(path)) return false;
    QFile::remove(wal);
    QFile::remove(shm);
    return !QFileInfo::exists(wal) && !QFileInfo::exists(shm);
}

bool passesIntegrityCheck(sqlite3* db) {
    Stmt check(db, QStringLiteral("PRAGMA integrity_check"));
    return check && check.step() == SQLITE_ROW &&
           columnValue(check, 0, dbText).displayText() == QLatin1String("ok");
}

std::unique_ptr<DatabaseImpl> openImpl(const QString& path, bool exclusive, bool readOnly, const QString& connect,
                                       bool checkPassword, bool damaged) {
    // A replacement stopped by a crash may have left the original only under its second name.
    if (!path.trimmed().isEmpty() && !QFileInfo::exists(path)) putBackKeptOriginal(path);
    const QFileInfo fi(path);
    if (path.trimmed().isEmpty() || !fi.exists() || fi.isDir()) raiseWith(3024, {path});
    if (const int bad = checkHeader(path)) raiseWith(bad, {path});
    // A log left beside the file is read only when it is the file's own.
    const QString setAside = checkPassword && !damaged ? settleLeftLog(path, connect) : QString();
    auto impl = std::make_unique<DatabaseImpl>();
    impl->path = path;
    impl->exclusive = exclusive;
    impl->readOnly = readOnly;
    impl->lock.open(fi.absoluteFilePath());
    if (const int held = impl->lock.lockDatabase(exclusive)) raiseWith(held, {path});
    QByteArray p = QFile::encodeName(path);
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (!readOnly) {
        // The engine tells only of the file itself; its log and the log's index it opens for
        // reading as they are, and fails at the first write. The open is for reading then, and
        // whatever it makes beside the file goes again when it closes.
        impl->unwritable = firstUnwritable(path);
        if (!impl->unwritable.isEmpty()) {
            impl->readOnly = true;
            for (const char* suffix : {"-wal", "-shm"})
                if (!QFileInfo::exists(path + QLatin1String(suffix))) impl->madeCompanions << path + QLatin1String(suffix);
        }
    }
    if (::access(QFile::encodeName(fi.absolutePath()).constData(), W_OK) != 0 &&
        QFileInfo(path + QStringLiteral("-wal")).size() == 0) {
        // A folder we may not write takes no WAL index beside the file, and no log can be there to
        // read: the file is read as it stands, and writes are refused as for any read-only open.
        p = QUrl::fromLocalFile(fi.absoluteFilePath()).toEncoded() + "?immutable=1";
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
        impl->readOnly = true;
    }
    int rc = sqlite3_open_v2(p.constData(), &impl->db, flags, nullptr);
    if (rc != SQLITE_OK) impl->fail(rc, path, 3008);
    // A file we may not write is opened for reading by the engine: every write is refused alike.
    if (sqlite3_db_readonly(impl->db, "main") == 1) impl->readOnly = true;
    // A file cut short is refused whole unless the engine is told to read what is there.
    if (damaged) sqlite3_exec(impl->db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    rc = configureConnection(impl->db);
    if (rc != SQLITE_OK) impl->fail(rc, path, 3008);
    impl->busyTimeoutMs = busyTimeoutMs();
    if (checkPassword) {
        const int refused = refusalOf(impl->db, path, connect);
        if (refused == 3343) raiseWith(3343, {path});
        if (refused != 0) raiseWith(3031, {});
    }
    impl->checked = true;
    impl->logSetAside = setAside;
    if (!impl->readOnly && checkPassword && !damaged) impl->keepOwnLog();
    return impl;
}

}  // namespace detail

using namespace detail;

// ---------------------------------------------------------------- Database
Database::Database(std::unique_ptr<DatabaseImpl> impl) : impl_(std::move(impl)) {}
Database::~Database() = default;

QString Database::Name() const { return impl_->path; }
bool Database::IsOpen() const { return impl_ && impl_->db; }
bool Database::IsExclusive() const { return impl_->exclusive; }
bool Database::Updatable() const { return impl_ && impl_->db && !impl_->readOnly; }
long Database::RecordsAffected() const { return impl_->recordsAffected; }
int Database::TransactionDepth() const { return impl_->transDepth; }

std::shared_ptr<const void> Database::keptWhileUnchanged(const QString& key,
                                                         const std::function<std::shared_ptr<const void>()>& build) {
    DatabaseImpl& d = *impl_;
    d.checkOpen();
    if (d.transDepth > 0 || !sqlite3_get_autocommit(d.db)) return build();
    // Looking at the file is a statement of its own, that can fail like any other.
    d.injected();
    // Taken before `build` reads: a change made meanwhile shows as a change at the next call.
    // Definitions changed by this connection drop what is kept (schemaChanged); changed by
    // another, they come with its commit.
    const qint64 version = d.dataVersion();
    const qint64 changes = sqlite3_total_changes64(d.db);
    const auto found = d.kept.find(key);
    if (found != d.kept.end() && found->second.dataVersion == version && found->second.changes == changes)
        return found->second.value;
    d.kept.erase(key);
    std::shared_ptr<const void> value = build();
    d.kept[key] = {version, changes, value};
    return value;
}

bool Database::Close() {
    return impl_ ? impl_->close() : true;
}

QString Database::LogSetAside() const { return impl_->logSetAside; }

bool Database::Checkpoint() {
    DatabaseImpl& d = *impl_;
    d.checkOpen();
    // Inside a transaction nothing of it is committed yet, and its lock is this connection's own.
    if (d.transDepth > 0 || !sqlite3_get_autocommit(d.db)) return false;
    // A query set reading as the caller walks would hold its old state of the file.
    d.settleReads();
    d.logKeptBy = checkpointOutcome(d.db, d.busyTimeoutMs);
    if (d.logKeptBy != SQLITE_OK) return false;
    // The next log starts from a state of the file that no copy made before has.
    d.renewLog(false);
    return true;
}

void Database::ExecuteForKeys(const QString& sql, const QList<Variant>& keys, int options) {
    constexpr qsizetype kBatch = 200;
    for (qsizetype from = 0; from < keys.size(); from += kBatch) {
        const qsizetype n = std::min(kBatch, keys.size() - from);
        Execute(sql.arg(QStringList(n, QStringLiteral("?")).join(QLatin1Char(','))), options, keys.mid(from, n));
    }
}

namespace detail {
// Execute's work. With `undoneStepReturns`, a statement that fails while it runs and that the
// engine undid whole, the caller's transaction still open, gives false instead of its error.
bool runAction(DatabaseImpl& d, const QString& sql, int options, const QList<Variant>& parameters, bool undoneStepReturns);
}  // namespace detail

void Database::ExecuteForRows(const QString& sql, const QList<QList<Variant>>& rows, int options) {
    // 999 values is the smallest limit any build of the engine sets. The rows of a statement
    // are a power of two, so that a run makes a handful of statement texts, whatever its length,
    // and their text is one the pool keeps: a longer one would be prepared again for each use.
    constexpr qsizetype kValues = 999, kRows = 64;
    const bool failOnError = (options & dbFailOnError) != 0;
    if (!rows.isEmpty()) impl_->checkOpen();
    long changed = 0;
    for (qsizetype from = 0; from < rows.size();) {
        const qsizetype width = std::max<qsizetype>(rows.at(from).size(), 1);
        const QString marks = QLatin1Char('(') + QStringList(rows.at(from).size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                              QLatin1Char(')');
        const auto statement = [&](qsizetype count) { return sql.arg(QStringList(count, marks).join(QLatin1Char(','))); };
        qsizetype n = 1;
        while (n * 2 <= std::min(rows.size() - from, kRows) && n * 2 * width <= kValues) n *= 2;
        while (n > 1 && impl_->translateCached(statement(n), failOnError).sql.size() > kPooledTextLimit) n /= 2;
        QList<Variant> values;
        values.reserve(n * width);
        for (qsizetype r = from; r < from + n; ++r) values += rows.at(r);
        if (!impl_->retryingWhileBusy([&] { return runAction(*impl_, statement(n), options, values, n > 1); })) {
            // A row of the statement failed and the engine undid the statement: the rows are run
            // one by one, so that those before the failing one stay and its error is the one told.
            for (qsizetype r = from; r < from + n; ++r) {
                Execute(sql.arg(marks), options, rows.at(r));
                changed += impl_->recordsAffected;
            }
        } else {
            changed += impl_->recordsAffected;
        }
        from += n;
    }
    impl_->recordsAffected = changed;
}

void Database::Execute(const QString& sql, int options, const QList<Variant>& parameters) {
    impl_->retryingWhileBusy([&] { return runAction(*impl_, sql, options, parameters, false); });
}

namespace detail {

bool runAction(DatabaseImpl& d, const QString& sql, int options, const QList<Variant>& parameters, bool undoneStepReturns) {
    d.checkOpen();
    d.injected();
    d.checkTransaction();
    d.checkSchema();
    const bool failOnError = (options & dbFailOnError) != 0;
    const Translation& tr = d.translateCached(sql, failOnError);
    if (parameters.size() != tr.parameters) raiseDao(3061, sql);
    switch (tr.kind) {
    case StatementKind::Select:
    case StatementKind::Crosstab: raiseWith(3065, {}, sql);
    case StatementKind::MakeTable: makeTable(d, tr, parameters, sql); return true;
    case StatementKind::AlterAdd: {
        if (d.readOnly) raiseDao(3027);
        const TableInfo* t = d.requireTable(tr.target);
        d.addField(t->name, tr.ddlFields.front());
        return true;
    }
    case StatementKind::AlterDrop: {
        if (d.readOnly) raiseDao(3027);
        const TableInfo* t = d.requireTable(tr.target);
        d.dropField(t->name, tr.ddlColumn);
        return true;
    }
    case StatementKind::DropTable: {
        if (d.readOnly) raiseDao(3027);
        const TableInfo* t = d.requireTable(tr.target);
        d.dropTable(t->name);
        return true;
    }
    case StatementKind::CreateTable: {
        if (d.readOnly) raiseDao(3027);
        TableDef def(tr.target);
        int pos = 0;
        for (FieldDef f : tr.ddlFields) {
            f.OrdinalPosition = pos++;
            def.AppendField(f);
        }
        d.createTable(def);
        return true;
    }
    case StatementKind::CreateIndex:
    case StatementKind::DropIndex:
        if (d.readOnly) raiseDao(3027);
        d.exec(tr.sql);
        d.schemaChanged();
        return true;
    default: break;
    }
    d.checkWritable(tr.target, 3262);
    // A write of its own is a transaction of its own: a log it would begin begins with the mark's step.
    const bool ownTransaction = d.marksLog && d.transDepth == 0 && sqlite3_get_autocommit(d.db);
    if (ownTransaction && logStartsAnew(d.db, d.path)) d.renewLog(false);
    // A value bound alone to a typed column is given as the field takes it on assignment, its
    // own type known (a date into a text is its date, not its serial); one that the field
    // refuses is what the column's conversion makes of it: Null, or 3464 with dbFailOnError.
    const bool plain = !tr.plainSql.isEmpty();
    QList<Variant> converted;
    for (size_t k = 0; plain && k < tr.converted.size(); ++k) {
        const auto& c = tr.converted[k];
        if (keptByConversion(parameters[c.parameter], c.type, c.size)) continue;
        if (converted.isEmpty()) converted = parameters;
        FieldDef f;
        f.Type = c.type;
        f.Size = c.size;
        bool refused = false;
        converted[c.parameter] = writtenValue(parameters[c.parameter], f, &refused);
        if (refused && failOnError) {
            if (undoneStepReturns) return false;
            raiseWith(3464, {sql}, sql);
        }
    }
    Lease st = plain ? d.lease(tr.plainSql, tr.plainSql, 3008, &tr.plainPool) : d.lease(tr.sql, tr.sql, 3008, &tr.pool);
    bindParameters(*st.get(), converted.isEmpty() ? parameters : converted);
    const int rc = st.get()->step();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        st.get()->reset();
        // The engine undoes a failed statement's own changes; after a busy file, or when it gave
        // up the whole transaction, nothing is to be gained by running the statement again.
        const bool transactionLost = d.transDepth > 0 && d.engineEndedTransaction();
        if (undoneStepReturns && !isBusyCode(rc) && !transactionLost) return false;
        d.fail(rc, sql, 3262, tr.target);
    }
    d.recordsAffected = d.changes();
    st.release();
    if (tr.kind == StatementKind::Other) d.doubtSchema();
    noteWrite();
    if (ownTransaction) d.afterCommit();
    return true;
}

}  // namespace detail

void DatabaseImpl::setLazyFlush(bool lazy) {
    if (lazy == lazyFlush || server) return;
    exec(lazy ? QStringLiteral("PRAGMA synchronous = NORMAL") : QStringLiteral("PRAGMA synchronous = FULL"));
    lazyFlush = lazy;
}

void DatabaseImpl::endOfTransaction() {
    if (transDepth != 0 || !lazyFlush || !db) return;
    // Cannot fail outside a transaction; should it all the same, the next BeginTrans sets it.
    if (sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) == SQLITE_OK) lazyFlush = false;
}

void Database::BeginTrans(int options) {
    DatabaseImpl& d = *impl_;
    d.checkOpen();
    d.checkTransaction();
    if (d.transDepth == 0) {
        // The level of a commit can be changed only outside a transaction.
        d.setLazyFlush(options & dbLazyFlush);
        d.doubtSchema();
        try {
            d.retryingWhileBusy([&] { d.exec(QStringLiteral("BEGIN IMMEDIATE")); });
            if (d.marksLog) {
                if (const int rc = markNewLog(d.db, d.path); rc != SQLITE_OK) {
                    d.execQuietly("ROLLBACK");
                    d.fail(rc, QStringLiteral("BEGIN"), 3262);
                }
            }
        } catch (...) {
            d.endOfTransaction();
            throw;
        }
    } else {
        d.exec(QStringLiteral("SAVEPOINT jet_%1").arg(d.transDepth));
    }
    ++d.transDepth;
}

void Database::CommitTrans() {
    DatabaseImpl& d = *impl_;
    d.checkOpen();
    if (d.transDepth == 0) raiseDao(3034);
    // A transaction the engine already rolled back commits nothing: the caller hears so and
    // ends the level with Rollback.
    d.checkTransaction();
    if (d.transDepth == 1) {
        d.doubtSchema();
        d.exec(QStringLiteral("COMMIT"));
    } else {
        d.exec(QStringLiteral("RELEASE jet_%1").arg(d.transDepth - 1));
    }
    --d.transDepth;
    d.endOfTransaction();
    if (d.transDepth == 0) d.afterCommit();
}

void Database::Rollback() {
    DatabaseImpl& d = *impl_;
    d.checkOpen();
    if (d.transDepth == 0) raiseDao(3034);
    if (d.lostTransaction) {
        // The engine has undone it all already; only the caller's level is left to end.
        if (--d.transDepth == 0) d.lostTransaction.reset();
    } else {
        if (d.transDepth == 1) d.exec(QStringLiteral("ROLLBACK"));
        else d.exec(QStringLiteral("ROLLBACK TO jet_%1; RELEASE jet_%1").arg(d.transDepth - 1));
        --d.transDepth;
    }
    d.endOfTransaction();
    noteWrite();
    d.schemaChanged();
}

Transaction::Transaction(Database& db, int options) : db_(db) { db_.BeginTrans(options); }

Transaction::~Transaction() {
    if (done_) return;
    try {
        db_.Rollback();
    } catch (...) {
        // The connection is gone or already rolled back; nothing more to undo.
    }
}

void Transaction::commit() {
    db_.CommitTrans();
    done_ = true;
}

// ---------------------------------------------------------------- DBEngine
DatabasePtr DBEngine::OpenDatabase(const QString& path, bool exclusive, bool readOnly, const QString& connect) {
    if (isServerAddress(path)) return DatabasePtr(new Database(openServerImpl(path, connect, false)));
    auto impl = openImpl(path, exclusive, readOnly, connect, true);
    return DatabasePtr(new Database(std::move(impl)));
}

DatabasePtr DBEngine::CreateDatabase(const QString& path, const QString& locale, int options) {
    Q_UNUSED(options);  // the files are not encrypted: dbEncrypt is accepted and has no effect
    if (isServerAddress(path)) return DatabasePtr(new Database(openServerImpl(path, locale, true)));
    if (path.trimmed().isEmpty()) raiseWith(3001, {});
    if (QFileInfo::exists(path)) raiseWith(3204, {path});
    // A log left beside the name by an earlier file would be read as the new file's.
    if (!removeStaleCompanions(path)) raiseWith(3045, {path});
    bool hasPwd = false;
    const QString pwd = passwordFrom(locale, &hasPwd);
    const QByteArray p = QFile::encodeName(path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto cleanup = [&] {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    };
    if (rc != SQLITE_OK) {
        cleanup();
        raiseWith(rc == SQLITE_CANTOPEN ? 3044 : 3043, {path});
    }
    configureConnection(db);
    const QString init = QStringLiteral("PRAGMA application_id = %1; PRAGMA journal_mode = WAL; "
                                        "PRAGMA synchronous = FULL; BEGIN; ")
                             .arg(kApplicationId) +
                         QString::fromLatin1(kCatalog);
    rc = sqlite3_exec(db, init.toUtf8().constData(), nullptr, nullptr, nullptr);
    // The catalogue and the file's information, the password hash with them, are one
    // transaction: a file is made whole, with its password, or not at all.
    QString localeText = locale;
    if (hasPwd) localeText = locale.left(locale.indexOf(QLatin1String("pwd="), 0, Qt::CaseInsensitive)).chopped(0);
    if (rc == SQLITE_OK) rc = setInfo(db, "Locale", localeText);
    if (rc == SQLITE_OK) rc = setInfo(db, "Version", QStringLiteral("1"));
    if (rc == SQLITE_OK && hasPwd && !pwd.isEmpty()) rc = setInfo(db, "Password", runtime::hashSecret(pwd, runtime::kFilePasswordIterations));
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        cleanup();
        raiseWith(3043, {path});
    }
    closeConnection(db);
    db = nullptr;
    return OpenDatabase(path, false, false, hasPwd ? QStringLiteral(";pwd=") + pwd : QString());
}

void DBEngine::CompactDatabase(const QString& source, const QString& destination, const QString& destinationLocale,
                               int options, const QString& sourceConnect) {
    if (!QFileInfo::exists(source)) raiseWith(3024, {source});
    if (QFileInfo::exists(destination)) raiseWith(3204, {destination});
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(destination).absoluteFilePath()) raiseWith(3204, {destination});
    DatabasePtr src;
    try {
        src = OpenDatabase(source, true, false, sourceConnect);
    } catch (const DaoError& e) {
        if (e.number() == 3031) raiseWith(3001, {});  // at compaction Jet calls a wrong password an invalid argument
        throw;
    }
    CompactDatabase(*src, destination, destinationLocale, options);
}

void DBEngine::CompactDatabase(Database& source, const QString& destination, const QString& destinationLocale,
                               int options) {
    Q_UNUSED(options);
    DatabaseImpl& src = *source.impl();
    src.checkOpen();
    if (QFileInfo::exists(destination)) raiseWith(3204, {destination});
    if (QFileInfo(src.path).absoluteFilePath() == QFileInfo(destination).absoluteFilePath()) raiseWith(3204, {destination});
    // A log left beside the destination by an earlier file would be read as the copy's.
    if (!removeStaleCompanions(destination)) raiseWith(3045, {destination});
    const QString storedPwd = storedPassword(src);
    // The copy is to take the file's place alone: every commit must be in the file and the log
    // empty, which another program reading it (a report tool, say) keeps from being made.
    int logFrames = -1;
    const int emptied = sqlite3_wal_checkpoint_v2(src.db, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, nullptr);
    if (!isBusyCode(emptied) && emptied != SQLITE_OK) src.fail(emptied, QStringLiteral("PRAGMA wal_checkpoint"));
    if (emptied != SQLITE_OK || logFrames != 0 || heldByAnotherProcess(src.path)) raiseReadByAnother(src.path);
    // The copy is made beside the destination and moved into place only once it is complete and
    // verified; the source is never touched.
    const QString temp = destination + QStringLiteral(".compacting");
    QFile::remove(temp);
    if (!removeStaleCompanions(temp)) raiseWith(3045, {temp});
    try {
        src.exec(QStringLiteral("VACUUM INTO ") + SqlQuote(temp));
    } catch (const DaoError&) {
        QFile::remove(temp);
        throw;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The copy's indexes use the engine's text order: the check below needs it to read them.
    if (rc == SQLITE_OK) configureConnection(db);
    if (rc == SQLITE_OK) {
        // The copy carries the password it is meant to have, or it is not made.
        bool hasPwd = false;
        const QString pwd = passwordFrom(destinationLocale, &hasPwd);
        if (hasPwd) {
            if (pwd.isEmpty()) rc = sqlite3_exec(db, "DELETE FROM MSysInfo WHERE Name = 'Password'", nullptr, nullptr, nullptr);
            else rc = setInfo(db, "Password", runtime::hashSecret(pwd, runtime::kFilePasswordIterations));
        } else if (!storedPwd.isEmpty()) {
            rc = setInfo(db, "Password", storedPwd);
        }
        // Unlike the file it is made from, so that no log of that file is ever read into it.
        if (rc == SQLITE_OK) rc = markFile(db);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    }
    const bool verified = rc == SQLITE_OK && passesIntegrityCheck(db);
    // The copy is moved and copied as one file, without a log beside it: all of it in the file.
    const bool whole = closeAsOneFile(db, temp);
    if (!verified || !whole || !QFile::rename(temp, destination)) {
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(temp + QLatin1String(suffix));
        raiseWith(rc == SQLITE_OK && whole ? 3049 : 3043, {destination});
    }
}

}  // namespace dao
