#pragma once
// Private to the engine layer: the SQLite side of the DAO objects. Nothing outside dao/ includes this.

#include "dao/dao.h"
#include "runtime/datetime.h"

#include <QHash>
#include <QSet>
#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dao::detail {

// ---------------------------------------------------------------- types and storage
enum class Storage { Integer, Real, Text, Blob };
Storage storageOf(int daoType);
inline bool isTextType(int t) { return t == dbText || t == dbMemo || t == dbChar || t == dbGUID; }
bool isDateType(int daoType);     // dbDate, dbTime, dbTimeStamp
bool isIntegralType(int daoType); // dbBoolean, dbByte, dbInteger, dbLong, dbBigInt
int defaultSize(int daoType);
// True when `value` can be stored as it is in a whole-number column of that type: a whole number
// inside the type's range. Anything else goes through the column's conversion (halves to even,
// overflow refused), as Jet converts it.
bool fitsIntegral(int daoType, double value);
// True when every value of column type `from` fits a column of whole-number type `to`.
bool integralWidens(int from, int to);

// ---------------------------------------------------------------- schema cache
struct TableInfo {
    QString name;                  // as created
    TableDef def;                  // table properties; fields in presentation order
    std::vector<FieldDef> fields;  // presentation order: OrdinalPosition, then append order
    QHash<QString, int> index;     // case-folded name -> position in fields
    bool stableRowids = false;     // rowids are never reused (the hidden counter column)
    int find(const QString& field) const {
        auto it = index.constFind(field.toCaseFolded());
        return it == index.constEnd() ? -1 : it.value();
    }
    // SQL that the recordsets over every field of the table write again and again, made once per
    // definition (a changed schema brings a new TableInfo): the fetch of every field, and the
    // guarded UPDATE of each set of changed fields (by the set's flags).
    mutable QString everyFieldFetch;
    mutable std::unordered_map<QByteArray, QString> guardedUpdates;
};

// Resolves table names for the translator (case-blind). nullptr when unknown.
class SchemaLookup {
public:
    virtual ~SchemaLookup() = default;
    virtual const TableInfo* table(const QString& name) = 0;
    // The Jet text of the saved query of that name (case-blind); a null text when there is none.
    virtual QString savedQuery(const QString& name) {
        Q_UNUSED(name);
        return QString();
    }
    // The column headings of a crosstab without parameters, as its rows read now; false when
    // they cannot be read here.
    virtual bool crosstabHeadings(const struct Translation& crosstab, QList<Variant>* headings) {
        Q_UNUSED(crosstab);
        Q_UNUSED(headings);
        return false;
    }
};

// ---------------------------------------------------------------- SQL translation
enum class StatementKind { Select, Insert, Update, Delete, AlterAdd, AlterDrop, DropTable, CreateTable,
                           CreateIndex, DropIndex, MakeTable, Crosstab, Other };

// One column of a translated SELECT, when it can be traced to a base column.
struct OutColumn {
    QString name;          // result name as the caller sees it
    QString table;         // base table ("" for an expression)
    QString column;        // base column
    int type = 0;          // DAO type when known, else 0
    int size = 0;
};

class Stmt;

// What a crosstab (Transform <aggregate> Select <row headings> ... Pivot <expr> [In (...)])
// leaves to be done once its column headings are known: the headings are data, read when the
// query opens (or given by its In list), and each becomes a column of its own.
struct Crosstab {
    QString headingsSql;             // the pivot's distinct values, sorted; empty with an In list
    std::vector<Variant> fixedHeadings;
    int pivotType = 0;               // DAO type of the pivot when it is a column, else 0
    QString pivotSql;
    QString head;                    // "SELECT [DISTINCT] <row headings>"
    QString tail;                    // "FROM ..." to the end
    // The Transform expression cut at its aggregates: the text before the first, the first, the
    // text up to the next, ..., the text after the last. In a heading's column each aggregate
    // reads only the rows of that heading.
    QStringList valueParts;
    std::vector<bool> countParts;    // per aggregate: a Count
    OutColumn valueColumn;           // what is known of each heading's column
    std::vector<OutColumn> columns;  // the row headings
    bool columnsKnown = false;
};

// Where the database's pool keeps the idle statements of one text, valid while the pool is of
// that generation: a statement run again and again is found without its text being looked up.
struct PoolSlot {
    std::vector<std::unique_ptr<Stmt>>* idle = nullptr;
    quint64 generation = 0;
};

struct Translation {
    StatementKind kind = StatementKind::Other;
    QString sql;                  // SQLite text
    QString target;               // table written by INSERT/UPDATE/DELETE, table of DDL
    int parameters = 0;           // the "?" of the text: ?1 ... ?N in `sql`, `whereSql`, `orderSql`
    // SELECT only:
    bool singleTable = false;     // FROM names one table, no DISTINCT/GROUP/aggregates/expressions
    bool hasOrderBy = false;
    QString fromTable;            // the single table (as written)
    QString whereSql;             // translated WHERE text (without the keyword)
    QString orderSql;             // translated ORDER BY text (without the keywords)
    std::vector<OutColumn> columns;  // per output column when known (star expanded)
    bool columnsKnown = false;
    // A crosstab's parts (the kind Crosstab). A make-table query (MakeTable) is the SELECT of
    // its rows in `sql` and `columns`, the table it makes in `target`.
    std::shared_ptr<const Crosstab> crosstab;
    // A lone "?" given to a typed column is converted by the column's rules in the statement
    // (jet_to). `plainSql` is `sql` without those conversions; it runs instead, each
    // such value converted before it is bound (convertForField, which knows the value's own
    // type where the engine sees a number), which also spares the engine a call per value.
    struct Converted {
        int parameter;  // 0-based
        int type;       // the column's
        int size;       // the column's, as checkedSize gives it
        QString call;   // as written into `sql`
    };
    std::vector<Converted> converted;
    QString plainSql;
    mutable PoolSlot plainPool;
    // DDL parsed parts
    std::vector<FieldDef> ddlFields;
    QString ddlColumn;
    // Kept by the database the translation belongs to: the pool's place of `sql`, and the keyset
    // query of a dynaset over it with its place.
    mutable PoolSlot pool;
    mutable QString keysetSql;
    mutable PoolSlot keysetPool;
    // The saved queries the statement reads, by name, with the text each had when translated:
    // the translation holds while they keep it.
    std::vector<std::pair<QString, QString>> sources;
    // It reads a saved crosstab, whose columns are the headings its rows had when translated:
    // the translation holds for one run.
    bool readsHeadings = false;
};

struct TranslateOptions {
    bool failOnError = true;  // Execute without dbFailOnError: rows that break a rule are skipped
    bool expression = false;  // translate a bare expression (criteria, defaults, rules)
    int nesting = 0;          // saved queries read through saved queries to get here
};
// Saved queries reading saved queries go no deeper: a query that reads itself, directly or
// through others, is refused with 3103.
inline constexpr int kNestedQueriesAtMost = 16;

Translation translate(const QString& jetSql, SchemaLookup& schema, const TranslateOptions& opt = {});
// A Jet expression (FindFirst criteria, a validation rule with its column inserted, ...).
QString translateExpression(const QString& jetExpr, SchemaLookup& schema);
// A field validation rule ("<=31 and >0") as an SQLite expression over `column`.
QString translateValidationRule(const QString& rule, const QString& column, SchemaLookup& schema);
// The value of a DefaultValue expression when it is a constant; `isConstant` false when the
// expression must be evaluated (then `sqlExpr` holds its SQLite text).
Variant evaluateDefault(const QString& expr, int daoType, bool* isConstant, QString* sqlExpr,
                        SchemaLookup& schema);
QString quoteIdent(const QString& name);
// The SELECT of a crosstab's rows for its column headings, in their order: a translation of its
// own, the headings bound as the values after the statement's own.
// With `literal`, the headings are written into the text instead (a crosstab read by another
// statement).
std::shared_ptr<const Translation> crosstabSelect(const Translation& crosstab, const QList<Variant>& headings,
                                                  bool literal = false);
// The column a crosstab's heading gives: the value as text, Null as "<>".
QString headingName(const Variant& heading);

// ---------------------------------------------------------------- SQLite helpers
void registerFunctions(sqlite3* db);
// Everything a connection of the layer is given when it opens: busy timeout, error codes, the
// Jet functions and collation, and the pragmas (synchronous, cache, temp store, no automatic
// index). Every connection the layer opens is given it. The benchmarks'
// raw-SQLite baselines call it too, so both sides always run with the same settings. SQLite's
// result code of the pragmas.
int configureConnection(sqlite3* db);
// Moves every commit that the engine's log beside the file still holds into the file itself and
// empties the log, so that the file alone, copied for a backup, holds all that was committed. It
// waits (`db`'s busy handler) only for what keeps the file from being whole: another connection
// writing, or reading an older state of the file. The log is emptied only when nobody reads it
// at that moment, without waiting: what it holds is in the file by then. `busyTimeoutMs` is the
// connection's busy timeout, given back afterwards (negative: the connection is about to close).
// True when the file holds every commit; nothing to do, and true, on a connection that cannot
// write. The connection must have no statement running.
bool checkpointConnection(sqlite3* db, int busyTimeoutMs);
// The same; SQLITE_OK when the file holds every commit, SQLITE_BUSY when a reader of an older state
// kept some in the log, else the engine's error (a full disk, say).
int checkpointOutcome(sqlite3* db, int busyTimeoutMs);
// How every connection of the layer is closed: checkpointed first, so that the file is whole
// whether or not other connections to it (of this process or another) stay open. False when
// the checkpoint could not finish (checkpointConnection).
bool closeConnection(sqlite3* db);
// True when the file alone is complete: nothing of its log is left beside it, and the file and
// its folder are on the disk. What every file the program hands over as one file must be.
bool standsAlone(const QString& path);
// Closes the connection of a file written to be handed over (closeConnection) and confirms that
// the file stands alone. False when it does not: a checkpoint that could not finish leaves the
// file incomplete without its log.
bool closeAsOneFile(sqlite3* db, const QString& path);
// The error for a checkpoint's outcome (checkpointOutcome) or an engine's disk error on `path`:
// 3045 another program reads an older state, 3043 a full disk or another disk error, each with
// its own description naming the file.
DaoError logKeptError(int rc, const QString& path, const QString& statement = QString());
// For an open of a missing file: the original that a replacement stopped by a crash left under
// its second name (DBEngine::KeptOriginalName) put back under its own. False when none is there.
bool putBackKeptOriginal(const QString& path);
Variant columnValue(const Stmt& st, int col, int daoType);  // daoType 0: by storage class
// A text of the engine as a Variant: the string made is handed over, never shared and let go
// again, which a walk would pay for on every field it reads.
inline Variant textVariant(const char* p, qsizetype n) { return Variant(QString::fromUtf8(p, n)); }
// A stored value as a field of `daoType` reads it (0: by the engine's storage class): the one
// reading of every kind of set, whether it reads the engine's value at once (columnValue) or
// keeps it first. `kind` is the engine's type; `whole` the value of an SQLITE_INTEGER, `real`
// of an SQLITE_FLOAT; `p`, `n` the text or bytes of the others. A whole-number field reads a
// number cut toward zero as the engine cuts it; a Currency or date the type cannot hold raises
// 3349 here, where it is read, not somewhere later in the runtime.
inline Variant storedValue(int kind, qint64 whole, double real, const char* p, qsizetype n, int daoType) {
    switch (kind) {
    case SQLITE_NULL: return Variant::null();
    case SQLITE_TEXT: return textVariant(p, n);  // a text reads as it is, whatever the field
    case SQLITE_BLOB:
        if (isTextType(daoType)) return textVariant(p, n);
        return Variant(QByteArray(p, n));
    default: break;
    }
    const bool isInt = kind == SQLITE_INTEGER;
    if (daoType == 0) return isInt ? Variant(whole) : Variant(real);
    if (isTextType(daoType)) return Variant(isInt ? QString::number(whole) : Variant(real).toString());
    const double d = isInt ? double(whole) : real;
    if (isIntegralType(daoType)) {
        // As sqlite3_value_int64 reads a fraction: toward zero, held within the 64-bit range.
        const qint64 w = isInt ? whole
                         : real <= double(std::numeric_limits<qint64>::min()) ? std::numeric_limits<qint64>::min()
                         : real >= double(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                               : qint64(real);
        switch (daoType) {
        case dbBoolean: return Variant(w != 0);
        case dbByte: return Variant::byteValue(quint8(int(w)));
        case dbInteger: return Variant::integer(qint16(int(w)));
        case dbLong: return Variant::longValue(qint32(w));
        default: return Variant(w);
        }
    }
    switch (daoType) {
    case dbCurrency:
        if (!(std::fabs(d * 10000.0) < 9.2e18)) raiseDao(3349);  // Currency::fromDouble's range
        return Variant(runtime::Currency::fromDouble(d));
    case dbSingle: return Variant::single(float(d));
    case dbDate: case dbTime: case dbTimeStamp:
        if (!runtime::serialInRange(d)) raiseDao(3349);
        return Variant::date(d);
    default: return Variant(d);
    }
}
void bindValue(Stmt& st, int idx, const Variant& v);
// Binds the caller's values of "?" to a statement made from a translation (?1 ... ?N); a value
// whose number the statement does not hold (a part of the translation that leaves it out) is skipped.
void bindParameters(Stmt& st, const QList<Variant>& parameters);
// Whether writing an engine value of `engineType` (a whole number: `whole`, a fraction: `real`)
// into a column of `type` stores it as a field of the type takes it on assignment
// (convertForField): jet_to hands such a value back unchanged.
bool conversionKeeps(int engineType, qint64 whole, double real, int type);
// Whether a value bound by bindValue comes back unchanged from the conversion to a column of
// `type` and `size` (a text's, 0 when the table checks it).
bool keptByConversion(const Variant& v, int type, int size = 0);
// Converts a value for a field as Jet does on assignment; raises 13 (cannot convert),
// 6 (overflow), 3163 (too long). The one conversion of every value written: SetValue, a bound
// value, a literal and an expression of a statement (writtenValue, jet_to).
Variant convertForField(const Variant& v, const FieldDef& f);
// A value a statement writes into field `f`: as convertForField converts it. A value the field
// refuses sets `refused` (Null, or 3464 with dbFailOnError); a text too long is given as the
// table's own size check counts it, which leaves its row out or refuses it with 3163, as it
// does every row that breaks a rule.
Variant writtenValue(const Variant& v, const FieldDef& f, bool* refused);
// A value as the SQL literal of its value: a text quoted, bytes as X'..', a number, a date its
// serial, a Yes/No -1 or 0.
QString sqlLiteral(const Variant& v);
// The size a statement's conversion checks of a field: a text's, 0 for the others.
inline int checkedSize(const FieldDef& f) { return (f.Type == dbText || f.Type == dbChar) && f.Size > 0 ? f.Size : 0; }

// The server engine's side of a prepared statement (dao/server): the seam between the layer's one
// logic of statements, recordsets and lookups and the engine that runs them. Its kinds of value and
// results of a step are SQLite's codes (SQLITE_ROW, SQLITE_DONE, SQLITE_INTEGER, ...), which the
// server's statements give too; a failure is a code the layer's error for it is made from
// (DatabaseImpl::fail), with the server's own text kept by its connection.
class ServerStatement {
public:
    virtual ~ServerStatement() = default;
    virtual int step() = 0;
    virtual void reset() = 0;
    virtual void clearBindings() = 0;
    virtual int parameterCount() const = 0;
    // `kind` SQLITE_INTEGER (`whole`), SQLITE_FLOAT (`real`), SQLITE_TEXT or SQLITE_BLOB (`n` bytes
    // at `p`, copied), SQLITE_NULL.
    virtual void bind(int index, int kind, qint64 whole, double real, const char* p, int n) = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int c) const = 0;
    // Every row of its result, when the engine holds them all once it has stepped (else -1).
    virtual long rowsHeld() const = 0;
    // Its rows are read as the caller steps to them, a block at a time, not all at once.
    virtual void streamRows() = 0;
    // Column c of the current row at once, as Stmt::column gives it.
    virtual int column(int c, qint64* whole, double* real, const char** p, int* n) const = 0;
};

// A prepared statement of either engine: the layer's logic binds, steps and reads through these
// and never asks which engine runs it. `get` gives the file's own statement to the code that
// only the file has (its checks, its log, its repair).
class Stmt {
public:
    Stmt() = default;
    Stmt(sqlite3* db, const QString& sql);
    // A statement of the server; one it refused is empty, `rc` telling why.
    Stmt(std::unique_ptr<ServerStatement> server, int rc) : server_(std::move(server)), rc_(rc) {}
    ~Stmt();
    Stmt(Stmt&& o) noexcept : st_(o.st_), server_(std::move(o.server_)), rc_(o.rc_) { o.st_ = nullptr; }
    Stmt& operator=(Stmt&& o) noexcept;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return st_; }
    explicit operator bool() const { return st_ != nullptr || server_ != nullptr; }
    int prepareRc() const { return rc_; }

    int step() { return server_ ? server_->step() : sqlite3_step(st_); }
    void reset() {
        if (server_) server_->reset();
        else sqlite3_reset(st_);
    }
    void clearBindings() {
        if (server_) server_->clearBindings();
        else sqlite3_clear_bindings(st_);
    }
    int parameterCount() const { return server_ ? server_->parameterCount() : sqlite3_bind_parameter_count(st_); }
    void bindInt64(int i, qint64 v) {
        if (server_) server_->bind(i, SQLITE_INTEGER, v, 0, nullptr, 0);
        else sqlite3_bind_int64(st_, i, v);
    }
    void bindDouble(int i, double v) {
        if (server_) server_->bind(i, SQLITE_FLOAT, 0, v, nullptr, 0);
        else sqlite3_bind_double(st_, i, v);
    }
    void bindNull(int i) {
        if (server_) server_->bind(i, SQLITE_NULL, 0, 0, nullptr, 0);
        else sqlite3_bind_null(st_, i);
    }
    // The bytes are copied.
    void bindText(int i, const char* p, int n) {
        if (server_) server_->bind(i, SQLITE_TEXT, 0, 0, p, n);
        else sqlite3_bind_text(st_, i, p, n, SQLITE_TRANSIENT);
    }
    void bindBlob(int i, const char* p, int n) {
        if (server_) server_->bind(i, SQLITE_BLOB, 0, 0, p, n);
        else sqlite3_bind_blob(st_, i, p, n, SQLITE_TRANSIENT);
    }
    // The same, the bytes left where they are until the statement is reset.
    void bindTextStatic(int i, const char* p, int n) {
        if (server_) server_->bind(i, SQLITE_TEXT, 0, 0, p, n);
        else sqlite3_bind_text(st_, i, p, n, SQLITE_STATIC);
    }
    void bindBlobStatic(int i, const char* p, int n) {
        if (server_) server_->bind(i, SQLITE_BLOB, 0, 0, p, n);
        else sqlite3_bind_blob(st_, i, p, n, SQLITE_STATIC);
    }
    int columnCount() const { return server_ ? server_->columnCount() : sqlite3_column_count(st_); }
    // The rows of the result that the engine holds already, all of them: -1 when it reads them
    // as they are stepped (the file's).
    long rowsHeld() const { return server_ ? server_->rowsHeld() : -1; }
    // The rows are read as they are stepped to (the file's engine always reads them so): a set
    // over a large query reads the rows the caller reaches, not the whole query.
    void streamRows() {
        if (server_) server_->streamRows();
    }
    QString columnName(int c) const {
        return server_ ? server_->columnName(c) : QString::fromUtf8(sqlite3_column_name(st_, c));
    }
    int columnType(int c) const {
        if (!server_) return sqlite3_column_type(st_, c);
        qint64 whole = 0;
        double real = 0;
        const char* p = nullptr;
        int n = 0;
        return server_->column(c, &whole, &real, &p, &n);
    }
    qint64 columnInt64(int c) const {
        if (!server_) return sqlite3_column_int64(st_, c);
        qint64 whole = 0;
        double real = 0;
        const char* p = nullptr;
        int n = 0;
        switch (server_->column(c, &whole, &real, &p, &n)) {
        case SQLITE_INTEGER: return whole;
        case SQLITE_FLOAT: return qint64(real);
        case SQLITE_TEXT: return QByteArray(p, n).toLongLong();
        default: return 0;
        }
    }
    double columnDouble(int c) const {
        if (!server_) return sqlite3_column_double(st_, c);
        qint64 whole = 0;
        double real = 0;
        const char* p = nullptr;
        int n = 0;
        switch (server_->column(c, &whole, &real, &p, &n)) {
        case SQLITE_INTEGER: return double(whole);
        case SQLITE_FLOAT: return real;
        case SQLITE_TEXT: return QByteArray(p, n).toDouble();
        default: return 0;
        }
    }
    // Column c as text (empty for Null).
    QString columnText(int c) const {
        qint64 whole = 0;
        double real = 0;
        const char* p = nullptr;
        int n = 0;
        switch (column(c, &whole, &real, &p, &n, true)) {
        case SQLITE_INTEGER: return QString::number(whole);
        case SQLITE_FLOAT: return QString::number(real, 'g', 17);
        case SQLITE_TEXT:
        case SQLITE_BLOB: return QString::fromUtf8(p, n);
        default: return QString();
        }
    }
    // Column c as the layer keeps it: its kind, and its whole number, fraction, or text or bytes
    // (`textual`: a binary value read as the text the engine reads it as).
    int column(int c, qint64* whole, double* real, const char** p, int* n, bool textual = false) const {
        if (server_) return server_->column(c, whole, real, p, n);
        // The column taken once, its value read from there: each sqlite3_column_* call takes and
        // gives back the connection's lock, the sqlite3_value_* calls do not.
        sqlite3_value* v = sqlite3_column_value(st_, c);
        const int kind = sqlite3_value_type(v);
        switch (kind) {
        case SQLITE_INTEGER: *whole = sqlite3_value_int64(v); break;
        case SQLITE_FLOAT: *real = sqlite3_value_double(v); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            *p = kind == SQLITE_TEXT || textual ? reinterpret_cast<const char*>(sqlite3_value_text(v))
                                                : static_cast<const char*>(sqlite3_value_blob(v));
            *n = sqlite3_value_bytes(v);
            break;
        default: break;
        }
        return kind;
    }

private:
    sqlite3_stmt* st_ = nullptr;
    std::unique_ptr<ServerStatement> server_;
    int rc_ = SQLITE_OK;
};

// Incremented by every write this process makes through the layer; open dynasets re-read a row
// whenever it moved since they fetched it.
extern std::atomic<quint64> g_writeGeneration;
inline void noteWrite() { g_writeGeneration.fetch_add(1, std::memory_order_relaxed); }

// ---------------------------------------------------------------- file locks
// Advisory locks on a side file next to the database, held per open file description so that
// two connections in one process are as separate as two processes.
class FileLock {
public:
    ~FileLock();
    bool open(const QString& dbPath);
    // 0 on success, else the Jet error (3356 held exclusively, 3045 in use).
    int lockDatabase(bool exclusive);
    // Deny-write lock of one table: false when another connection holds it.
    bool lockTable(const QString& table);
    void unlockTable(const QString& table);
    // True when another connection denies writes to the table.
    bool tableDenied(const QString& table) const;
    void close();

private:
    int fd_ = -1;
    QHash<QString, int> tableLocks_;  // case-folded name -> count
};

class RecordsetImpl;
class DatabaseImpl;
class ServerConnection;

// A prepared statement lent out by its database's pool (DatabaseImpl::lease). It goes back to
// the pool, reset and without bindings, when the lease ends; a statement of a schema that has
// changed since, or of a database closed meanwhile, is finalized instead.
class Lease {
public:
    Lease() = default;
    ~Lease() { release(); }
    Lease(Lease&& o) noexcept { *this = std::move(o); }
    Lease& operator=(Lease&& o) noexcept;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Stmt* get() const { return stmt_.get(); }
    Stmt* operator->() const { return stmt_.get(); }
    Stmt& operator*() const { return *stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    void release();

private:
    friend class DatabaseImpl;
    DatabaseImpl* owner_ = nullptr;
    QString sql_;
    quint64 generation_ = 0;
    std::unique_ptr<Stmt> stmt_;
    // The pool's list of idle statements of this text, while the pool is of `generation_`: the
    // statement goes back without the text being looked up again.
    std::vector<std::unique_ptr<Stmt>>* slot_ = nullptr;
};

// ---------------------------------------------------------------- database
class DatabaseImpl : public SchemaLookup {
public:
    ~DatabaseImpl() override;

    sqlite3* db = nullptr;
    // A database on a server instead (its address in `path`): the statements are prepared there,
    // and what only a file has (its log, its locks, its checks) is left out.
    std::unique_ptr<ServerConnection> server;
    QString path;
    bool exclusive = false;
    bool readOnly = false;
    FileLock lock;
    int busyTimeoutMs = 2000;        // as the connection was given it at its opening
    // The open's checks passed: only then may its close move the log beside the file into the
    // file. A refused open leaves the file and its log as they were.
    bool checked = false;
    // Where a log that did not fit the file was moved before the open, or empty.
    QString logSetAside;
    int transDepth = 0;              // levels opened by BeginTrans and not yet ended
    // The connection commits without forcing the commit to the disk (dbLazyFlush): set for the
    // transaction that asked for it, forced again when it ends.
    bool lazyFlush = false;
    void setLazyFlush(bool lazy);
    void endOfTransaction();
    // The error after which SQLite rolled the open transaction back by itself; until the caller's
    // Rollback ends its levels, nothing more runs in them.
    std::unique_ptr<DaoError> lostTransaction;
    long recordsAffected = 0;
    std::vector<RecordsetImpl*> recordsets;
    // Read-only sets of a query (joins, groups, snapshots) read their rows as the caller reaches
    // them, their statement left open meanwhile: the rows are those of the moment they opened.
    // Before this connection writes, begins or ends a transaction, or changes the schema, each
    // such set reads the rest of its rows, so a write of its own never shows in a set opened
    // before it, and the connection holds no old read when it writes.
    // Inside a transaction a write to one table (`written`) leaves reading the sets that read one
    // other table alone: it cannot show in them, and the transaction's read is the write's own.
    int pendingReads = 0;
    void settleReads(const QString& written = QString()) {
        if (pendingReads > 0) finishPendingReads(written);
    }
    void finishPendingReads(const QString& written);

    const TableInfo* table(const QString& name) override;
    QString savedQuery(const QString& name) override;  // query_defs.cpp
    bool crosstabHeadings(const Translation& crosstab, QList<Variant>* headings) override;  // query_kinds.cpp
    std::shared_ptr<TableInfo> tableShared(const QString& name);
    const TableInfo* requireTable(const QString& name);  // 3078 when missing
    void checkSchema();      // drops the caches when another connection changed the schema
    // A number that moves whenever another connection (of this process or another) commits:
    // as of the file now, and (without a statement, so cheaply) as of this connection's last read.
    qint64 dataVersion();
    qint64 dataVersionRead();
    void schemaChanged();    // after our own DDL
    // What callers keep of the content (Database::KeptWhileUnchanged), with the state of the file
    // it was worked out from: others' commits and this connection's row changes.
    struct Kept {
        qint64 dataVersion = 0;
        qint64 changes = 0;
        std::shared_ptr<const void> value;
    };
    std::unordered_map<QString, Kept> kept;
    // After a statement that may have changed the schema by itself, or at either end of a
    // transaction: the next statement looks again.
    void doubtSchema() { schemaSure_ = false; }
    const Translation& translateCached(const QString& sql, bool failOnError) { return *translation(sql, failOnError); }
    // The same, shared: a recordset keeps what it needs of it for as long as it is open.
    std::shared_ptr<const Translation> translation(const QString& sql, bool failOnError);
    // A prepared statement of SQL the layer wrote or translated, from the pool when one is idle:
    // each recordset, lookup and Execute of the same text prepares it once per connection
    // instead of once per use. A failure to prepare raises the Jet error for `statement`.
    // `slot`, when given, remembers where the pool keeps the text.
    Lease lease(const QString& sql, const QString& statement, int busyNumber = 3008, PoolSlot* slot = nullptr);

    // A statement of its own (not from the pool) on this database's engine; one that could not be
    // prepared is empty, its prepareRc telling why.
    Stmt statement(const QString& sql);
    // The row number the last insert of this connection gave, and the rows its last write changed.
    qint64 lastInsertId() const;
    long changes() const;
    // The value "?n" as a value of a field of `daoType` in a statement, where nothing else in it
    // says which type it has: a text compared by the text rule.
    QString typedValue(int n, int daoType) const;
    // Runs SQL that the layer wrote itself (no translation); raises DaoError on failure.
    void exec(const QString& sql);
    // The same where nothing is to be done about a failure (undoing a step that failed already).
    void execQuietly(const char* sql);
    // Maps an SQLite failure to the Jet error; `busyNumber` is the one a busy database gives here.
    [[noreturn]] void fail(int rc, const QString& statement, int busyNumber = 3008,
                           const QString& tableName = QString());
    [[noreturn]] void raiseFor(int rc, const QString& statement, int busyNumber, const QString& tableName);

    void checkOpen() const {                                  // 3420 once closed
        if (!db && !server) raiseDao(3420);
    }
    // True when the engine gave up the open transaction by itself after a failure.
    bool engineEndedTransaction() const;
    void checkTransaction() const;                            // the lost transaction's error
    void checkWritable(const QString& table, int busyNumber); // read-only, others' deny-write, lost transaction
    void injected();                                          // the test switch
    // Runs a step of the caller's that the engine undoes whole when it meets a busy lock: while
    // no transaction of the caller's is open, a busy error waits as the session says
    // (waitWhileBusy) and the step runs again. Inside a transaction the error goes to the caller,
    // whose whole transaction is what can run again.
    template <class Step>
    auto retryingWhileBusy(Step&& step) -> decltype(step()) {
        for (;;) {
            const bool outside = transDepth == 0;
            try {
                return step();
            } catch (const DaoError& e) {
                if (!outside || !waitWhileBusy(e)) throw;
            }
        }
    }
    // False when the file alone does not hold every commit made through this connection: the
    // checkpoint before the close could not finish (another connection reads an older state).
    bool close();
    void detachRecordset(RecordsetImpl* rs);
    // The log of a file opened for writing (left_log.cpp): the engine's own checkpoints are off
    // and the layer empties it, so that every log it writes begins with the mark's step.
    bool marksLog = false;
    // The outcome of the last checkpoint that was to make the file whole (checkpointOutcome).
    int logKeptBy = SQLITE_OK;
    // A file of those a write goes to that may not be written (Database::UnwritableFile), and the
    // companion files this open then made beside the file, which its close removes.
    QString unwritable;
    QStringList madeCompanions;
    int logFrames = 0;  // in the log after this connection's last commit
    void keepOwnLog();  // at the open, after its checks
    // The file given a new mark, and the log begun after it, when the log begins anew;
    // `emptyFirst`: the log is emptied first, when nobody reads it.
    void renewLog(bool emptyFirst);
    void afterCommit();  // empties a long log

    // Schema changes (schema.cpp)
    void createTable(const TableDef& def);
    void addField(const QString& table, const FieldDef& field);
    void dropTable(const QString& table);
    void dropField(const QString& table, const QString& field);
    void ensureLookupIndex(const QString& table, const QStringList& fields);
    // The trailing numbers of a key field (trailing_numbers.cpp): kept when the table's three
    // triggers are there; made (false when they cannot be); their triggers dropped with the field.
    bool trailingNumbersKept(const QString& table, const QString& field);
    bool ensureTrailingNumbers(const QString& table, const QString& field);
    void dropTrailingNumbers(const QString& table, const QString& field);

    int fieldSeqCounter = 0;

private:
    void loadSchema();
    bool schemaLoaded_ = false;
    qint64 schemaVersion_ = -1;
    // Checked inside this connection's write transaction: until it ends no other connection can
    // change the schema, and this one says so itself (schemaChanged).
    bool schemaSure_ = false;
    Stmt schemaVersionStmt_;
    qint64 serverLooks_ = 0;
    Stmt dataVersionStmt_;
    std::unordered_map<QString, std::shared_ptr<TableInfo>> tables_;  // case-folded name
    // Hashes kept with the keys: texts of one length (one statement per place table, say) are
    // told apart without comparing them.
    std::unordered_map<QString, std::shared_ptr<Translation>> translations_[2];
    std::shared_ptr<Translation> lastTranslation_;
    friend class Lease;
    void giveBack(Lease& lease);
    void dropPool();
    std::unordered_map<QString, std::vector<std::unique_ptr<Stmt>>> idle_;
    size_t idleCount_ = 0;
    quint64 poolGeneration_ = 1;
};

// Every table made here carries this hidden column: its rowids then grow with each insert and are
// never reused, so an open keyset cannot mistake a new row for a deleted member.
inline const char* kRowIdColumn = "MSysRowId";

// Marks a file as one of ours: PRAGMA application_id, stored in the SQLite header at offset 68.
inline constexpr qint32 kApplicationId = 0x4A455444;
// True when the engine's own check of the whole file finds nothing wrong.
bool passesIntegrityCheck(sqlite3* db);
// Removes a -wal and -shm beside `path` that no connection holds (an earlier file's, left
// behind); false when a connection holds them.
bool removeStaleCompanions(const QString& path);
// True when a connection other than the caller's holds `path`: one of this layer (its side
// lock), in this process or another, or an SQLite connection of another process (its read lock
// on the log's index). A log beside a held file is alive and is never moved or judged.
bool heldByAnotherConnection(const QString& path);
// True when an SQLite connection of another process holds `path` (its lock on the log's index).
bool heldByAnotherProcess(const QString& path);
// The first of the files a write to `path` goes to that may not be written: the file, its log
// and the log's index when they are there, its folder; empty when none.
QString firstUnwritable(const QString& path);
// 3045 for a file that another program holds while it was to be replaced (compaction, repair):
// nothing of it was changed.
[[noreturn]] void raiseReadByAnother(const QString& path);
// 0 when `db` reads as a file of ours that `connect` opens: its format, its catalogue and its
// password; else the refusal's number (3343 the format or catalogue, 3031 the password), or -1
// when it could not be read (the busy error is raised).
int refusalOf(sqlite3* db, const QString& path, const QString& connect);
// Before `path` is opened: a log left beside it, that no connection holds and that is not the
// file's own, is moved to a name of its own, and that name given back (else empty). The log is
// the file's own unless the file read through it fails the open's checks (or cannot be read at
// all) where the file alone passes, or the file alone holds neither the mark the log starts from
// nor the log's last mark (left_log.cpp): a file put back from a copy, another file's log. A log
// that is not the file's own beside a file that fails by itself is left, and the open refuses.
QString settleLeftLog(const QString& path, const QString& connect);
// True when the next write begins the log beside `path` anew: it is empty, or all of it is in the
// file already.
bool logStartsAnew(sqlite3* db, const QString& path);
// Inside a write transaction of `db` on `path`: when the log begins anew, its first step moves the
// file's mark on. The engine's code.
int markNewLog(sqlite3* db, const QString& path);
// Gives the file of `db` a new mark (a copy made to stand alone, unlike any other file).
int markFile(sqlite3* db);

// The queries that read data before their statement is whole (query_kinds.cpp).
// A crosstab's rows: its headings read (or its In list taken), their values added to
// `parameters` after the caller's; the translation of the rows' SELECT.
std::shared_ptr<const Translation> openCrosstab(DatabaseImpl& d, const Translation& crosstab, QList<Variant>* parameters,
                                                const QString& statement);
// Runs a make-table query: the table made with the selected columns' types, its rows inserted,
// all or nothing. 3010 when the table exists.
void makeTable(DatabaseImpl& d, const Translation& tr, const QList<Variant>& parameters, const QString& statement);

// `damaged`: for repair, the pages that are there are read even when the file is cut short.
std::unique_ptr<DatabaseImpl> openImpl(const QString& path, bool exclusive, bool readOnly, const QString& connect,
                                       bool checkPassword, bool damaged = false);
QString passwordFrom(const QString& text, bool* present);
// A business database on a server (server_database.cpp); `create` makes it first.
std::unique_ptr<DatabaseImpl> openServerImpl(const QString& address, const QString& connect, bool create);
[[noreturn]] void raiseWith(int number, const QStringList& args, const QString& statement = QString());

// Test switch state.
int takeInjectedFailure(const QString& path);  // 0 when none pending; `path`: the statement's database

QString lastErrorText(sqlite3* db);

// The engine's answer to a step that met a lock another connection holds: SQLite's busy and
// locked results, with or without their extended codes.
inline bool isBusyCode(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

}  // namespace dao::detail

