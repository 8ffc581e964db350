#pragma once
// The database engine layer: Jet/DAO-shaped objects over SQLite. Business code talks to its
// databases only through these classes and through Jet SQL text.

#include "runtime/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace dao {

using runtime::Variant;

// ---------------------------------------------------------------- constants
enum DataTypeEnum {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
    dbGUID = 15,
    dbBigInt = 16,
    dbVarBinary = 17,
    dbChar = 18,
    dbNumeric = 19,
    dbDecimal = 20,
    dbFloat = 21,
    dbTime = 22,
    dbTimeStamp = 23,
};

// The DAO type constant for its name ("dbText" -> dbText); 0 when unknown.
int dataTypeFromName(const QString& name);
QString dataTypeName(int type);

enum FieldAttributeEnum {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
    dbUpdatableField = 32,
    dbSystemField = 8192,
    dbHyperlinkField = 32768,
    dbDescending = 1,
};

enum RecordsetTypeEnum {
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

enum RecordsetOptionEnum {
    dbDenyWrite = 1,
    dbDenyRead = 2,
    dbReadOnly = 4,
    dbAppendOnly = 8,
    dbInconsistent = 16,
    dbConsistent = 32,
    dbSQLPassThrough = 64,  // accepted and ignored, as the callers pass it with no effect wanted
    dbFailOnError = 128,
    dbForwardOnly = 256,
    dbSeeChanges = 512,
};

enum EditModeEnum { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

// BeginTrans (and Transaction) options. A commit is forced to the disk: once it returned, it
// survives a power cut. With dbLazyFlush the commit is written but not forced: it survives the
// program's end and reaches the disk with the file's next forced commit; a power cut or a crash
// of the system before then may undo it (never a part of it, and never an earlier commit). For
// writes that are made again when lost, such as a station's own layout rows.
enum TransactionOptionEnum { dbLazyFlush = 1 };

enum DatabaseOptionEnum { dbEncrypt = 2, dbDecrypt = 4, dbVersion30 = 32 };

// Locale text used when a database is created ("the engine's general sort order").
inline const char* dbLangGeneral = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// ---------------------------------------------------------------- errors
// An engine error with Jet's number (3008, 3262, 3024, 3031, 3078, ...) and description.
class DaoError : public runtime::NumberedError {
public:
    DaoError(int number, const QString& description, const QString& statement = QString());
    QString statement() const { return statement_; }

private:
    QString statement_;
};

// Jet's description for an error number.
QString jetErrorDescription(int number);
// True for the errors of a lock that another connection (another station, another program) holds
// for a moment: 3008 (a table opened exclusively), 3262 (a table locked), 3260 (a record locked).
// Each is met the same way wherever it comes: the busy message, then the step again.
bool isBusyError(int number);
// The one way a step meets a busy lock. True when `error` is a busy error and the session waited
// for the lock (DaoSession::setBusyWait: the busy message, then OK): the step runs again. False
// for any other error, and where the session has no wait; the error is then the caller's.
// Every step of Database, Recordset and TableDefs that can run again whole goes through it
// before its busy error reaches the caller.
bool waitWhileBusy(const runtime::NumberedError& error);
// The session's wait itself, for a file that another program holds in a way the caller knows to
// pass (a compaction's exclusive hold met at an open). False where the session has no wait.
bool waitForOtherConnection();
[[noreturn]] void raiseDao(int number, const QString& statement = QString());

// ---------------------------------------------------------------- SQL text helpers
// A text value as a quoted SQL literal: 'O''Brien'. Every value spliced into SQL goes through here.
QString SqlQuote(const QString& value);
// A table or column name as SQL text: [name], for names made at run time (task keys, place
// names). A name containing ] throws DaoError 3125 (not a valid name).
QString SqlName(const QString& name);
// User text inside a Like pattern, matching itself only: the pattern characters [ * ? # each
// put in brackets ("A[*]" for "A*"). Quote the whole pattern with SqlQuote afterwards.
QString SqlLikeText(const QString& text);
// A date serial as a Jet date literal #m-d-yyyy# (with " h:mm:ss" when it has a time part).
QString SqlDate(double serial);
// A number as SQL text: "." decimal, no grouping, up to 15 significant digits.
QString SqlNumber(double value);
// A text's key under the database's text comparison: two texts compare equal exactly when their
// keys are equal (letter case and trailing blanks aside), for lookups kept outside the database.
QString TextKey(const QString& text);

// ---------------------------------------------------------------- schema objects
class Database;
namespace detail {
class DatabaseImpl;
class RecordsetImpl;
}  // namespace detail

// A field definition, as created by TableDef::CreateField and reported back by TableDefs.
struct FieldDef {
    QString Name;
    int Type = dbText;
    int Size = 0;             // 0 = the engine's default for the type
    int Attributes = dbVariableField;
    QString DefaultValue;     // a Jet expression: "' '", "0", "空", ... ; empty = none
    int OrdinalPosition = 0;
    bool Required = false;
    bool AllowZeroLength = false;
    QString ValidationRule;
    QString ValidationText;
};

class TableDef {
public:
    TableDef() = default;
    explicit TableDef(const QString& name);

    QString Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }

    // A new field definition (not yet appended).
    FieldDef CreateField(const QString& name, int type, int size = 0) const;
    // Appends a field; on a table that already exists in a database this adds the column there.
    void AppendField(const FieldDef& field);
    const std::vector<FieldDef>& Fields() const { return fields_; }
    bool HasField(const QString& name) const;  // case-blind
    const FieldDef& Field(const QString& name) const;  // 3265 when missing

    int Attributes = 0;
    QString Connect, SourceTableName, ValidationRule, ValidationText;

private:
    friend class Database;
    friend class TableDefs;
    friend class detail::DatabaseImpl;
    QString name_;
    std::vector<FieldDef> fields_;
    Database* db_ = nullptr;  // set once the table exists in a database
};

// The table definitions of an open database. Names are case-blind; names beginning "MSys"
// are never listed.
class TableDefs {
public:
    explicit TableDefs(Database* db) : db_(db) {}
    int Count() const;
    QStringList Names() const;
    bool Exists(const QString& name) const;
    TableDef Item(const QString& name) const;  // 3265 when missing
    void Append(const TableDef& def);          // 3010 when the table exists
    void Delete(const QString& name);          // 3265 when missing
    void Refresh() {}

private:
    Database* db_;
};

// ---------------------------------------------------------------- recordsets
class Recordset;

// One column of a recordset's current row.
class Field {
public:
    QString Name() const;
    int Type() const;
    int Size() const;
    Variant Value() const;            // 3021 without a current record
    void SetValue(const Variant& v);  // only between AddNew/Edit and Update; converts as Jet does
    operator Variant() const { return Value(); }
    Field& operator=(const Variant& v) {
        SetValue(v);
        return *this;
    }

private:
    friend class Recordset;
    Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
    Recordset* rs_;
    int index_;
};

using detail::RecordsetImpl;

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int Type() const;
    bool Updatable() const;

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows);

    long RecordCount() const;      // as DAO reports it: rows visited so far, all after MoveLast
    // The rows of the set, counted without moving the cursor: keys are read until at least
    // `atLeast` rows are known (every row when atLeast is negative). `complete` tells whether
    // that is the whole set. Rows known to be deleted are not counted. A plain walk of a large
    // table reads its keys as it goes; this lets a grid ask for one screen at a time. The rows of
    // a query (a join, a snapshot) are read as the walk reaches them: every row is then counted
    // by the engine without being read.
    long CountRows(long atLeast, bool* complete);
    long AbsolutePosition() const; // -1 without a current row
    void SetAbsolutePosition(long pos);
    QByteArray Bookmark() const;
    void SetBookmark(const QByteArray& bookmark);
    QByteArray LastModified() const;  // bookmark of the row last added or changed

    void FindFirst(const QString& criteria);
    void FindNext(const QString& criteria);
    void FindLast(const QString& criteria);
    void FindPrevious(const QString& criteria);
    bool NoMatch() const;

    int FieldCount() const;
    // The caller is about to read every field of the rows it visits (a grid filling its rows):
    // from the next read on they are fetched together, not widened field by field.
    void ReadsEveryField();
    Field Fields(int index);
    Field Fields(const QString& name);  // case-blind, 3265 when missing
    Field operator[](const QString& name) { return Fields(name); }
    QStringList FieldNames() const;
    int FieldType(int index) const;
    int FieldSize(int index) const;

    // Shorthands for Fields(name).Value() / SetValue().
    Variant Value(const QString& name) { return Fields(name).Value(); }
    void SetValue(const QString& name, const Variant& v) { Fields(name).SetValue(v); }

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const;

    void Requery();
    void Close();
    bool IsOpen() const;

private:
    friend class Database;
    friend class Field;
    friend class detail::RecordsetImpl;
    explicit Recordset(std::unique_ptr<RecordsetImpl> impl);
    std::unique_ptr<RecordsetImpl> impl_;
};

// ---------------------------------------------------------------- database
using detail::DatabaseImpl;

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString Name() const;  // the path it was opened with
    bool IsOpen() const;
    bool IsExclusive() const;
    // False when the file cannot be written: opened read-only, or a file or folder that may not
    // be written (every write is then refused with 3027).
    bool Updatable() const;

    // Runs an action query. Without dbFailOnError, rows that cannot be changed are skipped and
    // values that cannot convert are stored as Null, as Jet does.
    //
    // Values may be bound instead of spliced into the text (both here and in OpenRecordset): each
    // "?" outside quotes takes the next of `parameters`, compared and converted on writing as the
    // same value would be in its place, and never read as SQL. A statement run again and again with
    // other values is then translated and prepared once per connection instead of once per value.
    // 3061 when the number of values is not the number of "?"; 3075 for a "?" in a definition.
    void Execute(const QString& sql, int options = 0, const QList<Variant>& parameters = {});
    // `sql` with "%1" standing for a list of marks (… Where NoS In (%1)) run over `keys`, a
    // bounded number of keys to a statement, so that a long list neither passes the engine's limit
    // of bound values nor makes a new statement text for every length.
    void ExecuteForKeys(const QString& sql, const QList<Variant>& keys, int options = 0);
    // An Insert with "%1" standing for its lists of values (Insert Into T (A, B) Values %1) run
    // over `rows`, each a row's values (as many as the first row has), several rows to a
    // statement within the engine's limit of bound values. The rows, their order and their values
    // are those a statement per row gives, and so is a failure: the rows before a failing row
    // are written, its error is raised, none after it is tried. RecordsAffected counts them all.
    void ExecuteForRows(const QString& sql, const QList<QList<Variant>>& rows, int options = 0);
    long RecordsAffected() const;

    std::unique_ptr<Recordset> OpenRecordset(const QString& source, int type = dbOpenDynaset,
                                             int options = 0, const QList<Variant>& parameters = {});

    dao::TableDefs TableDefs() { return dao::TableDefs(this); }
    dao::TableDef CreateTableDef(const QString& name) const { return dao::TableDef(name); }

    // An index that speeds up searches of `table` by `field`, made when no index of the table
    // begins with the field. It is no part of the table's definition (TableDefs do not list it),
    // changes no result (rows that a statement does not order keep their stored order) and goes
    // with the field or the table. Nothing happens on a read-only database. 3078 when the table
    // is missing, 3265 when the field is.
    void EnsureLookupIndex(const QString& table, const QString& field);
    // The same over several fields in their order (a goods item's unit by code and name), made
    // when no index of the table begins with them all; it serves searches by its first fields too.
    // It goes with any of its fields or with the table.
    void EnsureLookupIndex(const QString& table, const QStringList& fields);

    // The numbers that the keys of a text field give by their last eight characters, when those
    // are all decimal digits ("JHD00000012" gives 12, whatever comes before), kept by the file
    // itself: triggers of the table count every insert, delete and change of the field in or out,
    // in the writer's transaction, whoever writes. A free number is then found with a seek rather
    // than a walk over every key. Like a lookup index it is no part of the table's definition and
    // goes with the field or the table (a table made again has none until it is asked for).
    // EnsureTrailingNumbers makes it on first use, with one pass over the table, inside the
    // caller's transaction when one is open; false when it is not there and cannot be made (a
    // read-only database, a field that is not text, a write refused now): then nothing is kept
    // and the caller reads the keys itself. 3078 when the table is missing, 3265 when the field is.
    bool EnsureTrailingNumbers(const QString& table, const QString& field);
    // With it kept: the smallest number from `from` on that no key ending in eight digits gives.
    qint64 FreeTrailingNumber(const QString& table, const QString& field, qint64 from);
    // With it kept: the values of the rows whose key does not end in eight digits (Null among
    // them), in stored order.
    QList<Variant> KeysWithoutTrailingNumber(const QString& table, const QString& field);

    // db.Recordsets.Refresh: kept for the callers, nothing to do here.
    void RecordsetsRefresh() {}

    void BeginTrans(int options = 0);
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const;

    // What a caller works out from this file's content (a small table read whole, say), kept
    // with the database under `key` and given again while the content may not have changed:
    // `build` runs again after any change by this connection, a commit by any other connection
    // (of this process or another) and a change of definitions. Inside a transaction nothing is
    // kept, as what was read may still be rolled back: `build` runs on every call. An error of
    // `build` goes to the caller and keeps nothing. Only this file is watched: a value worked
    // out from a linked table's file is not to be kept here.
    template <class T, class Build>
    std::shared_ptr<const T> KeptWhileUnchanged(const QString& key, Build&& build) {
        return std::static_pointer_cast<const T>(keptWhileUnchanged(
            key, [&]() -> std::shared_ptr<const void> { return std::make_shared<const T>(build()); }));
    }
    // The same, but nothing inside a transaction: there the caller reads only what it needs,
    // rather than working the whole value out again on every call.
    template <class T, class Build>
    std::shared_ptr<const T> KeptOutsideTransaction(const QString& key, Build&& build) {
        if (TransactionDepth() > 0) return nullptr;
        return KeptWhileUnchanged<T>(key, std::forward<Build>(build));
    }

    // Moves every commit still held in the engine's log beside the file into the file itself, so
    // that the file alone (a copy of it for a backup) holds all that was committed. It waits,
    // up to the busy timeout, only for another connection (of this process or another) writing
    // or reading an older state of the file. False when one of them kept it from finishing, or
    // inside a transaction, where nothing is committed yet; true on a read-only database.
    bool Checkpoint();
    // Ends every recordset of the database, rolls back an open transaction, checkpoints as above
    // and lets the file go. The file alone then holds every commit made through this connection,
    // whether or not other connections to it stay open.
    // False when the file alone does not hold them all: the checkpoint could not finish (another
    // connection, of this process or another, reads an older state of the file). The log beside
    // the file then still holds them: nothing is lost while it stays there.
    bool Close();
    // Where a log left beside the file, that was not the file's own (from another file, or of
    // work later than a file put back from a copy), was moved before the file was opened; empty
    // when none was. The file was opened as it stands by itself.
    QString LogSetAside() const;
    // Why the last Close or Checkpoint that returned false left commits in the log beside the file.
    enum class LogKept { No, OtherReader, DiskFull, DiskError };
    LogKept LogKeptBecause() const;
    // The first of the files a write goes to (the database file, its log, the log's index) that
    // this open may not write; empty when it may write them all or was opened for reading.
    QString UnwritableFile() const;
    // Lets go of a file the program hands over as one file (an exchange file, a compacted or
    // repaired copy): every commit moved from the engine's log into the file, no log left beside
    // it and the file on the disk, so that the file alone is complete. When that cannot be made
    // the file alone is not complete, and the caller removes it rather than say it was made:
    // 3045 another program reads an older state of it, 3043 a full disk or another disk error, or
    // a transaction still open, each told by its own description naming the file. The
    // connection is closed either way.
    void CloseAsOneFile();

    DatabaseImpl* impl() const { return impl_.get(); }

private:
    friend class DBEngine;
    explicit Database(std::unique_ptr<DatabaseImpl> impl);
    std::shared_ptr<const void> keptWhileUnchanged(const QString& key,
                                                   const std::function<std::shared_ptr<const void>()>& build);
    std::unique_ptr<Recordset> openRecordsetOnce(const QString& source, int type, int options,
                                                 const QList<Variant>& parameters);
    std::unique_ptr<DatabaseImpl> impl_;
};

using DatabasePtr = std::shared_ptr<Database>;

// Commits at commit(), rolls back when it goes out of scope otherwise.
class Transaction {
public:
    explicit Transaction(Database& db, int options = 0);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
};

// ---------------------------------------------------------------- engine
// What RepairDatabase did to a file. A sound file is compacted in place. A file that is not sound
// is first copied as it stands, with its log, beside it ("<file>.damaged", then
// "<file>.damaged2", ...), a copy never deleted once the repair succeeds. Then indexes that do
// not match their tables are rebuilt in place; a file with pages that cannot be read, or cut
// short, is rebuilt from every row that can be read, table by table, into a new verified file
// that takes its name.
struct RepairReport {
    bool indexesRebuilt = false;
    bool rebuiltFromRows = false;
    QString damagedCopy;  // where the original is kept, whenever the file was not sound
    struct Loss {
        QString table;
        long rowsRead = 0;
        // Rows that could not be read, counted by the row numbers missing among the rows read
        // (rows deleted earlier among them count too).
        long rowsLost = 0;
        // Rows after the last one read could not be reached, and the file no longer says how many
        // there were: they are not in rowsLost.
        bool moreLost = false;
    };
    std::vector<Loss> losses;           // the tables of which rows could not be read
    QStringList objectsNotRebuilt;      // indexes, triggers or views the rows read no longer allow
};

// The file operations of putting a new file in the place of a database file, replaceable so that
// a test can make one of them fail or end the process there.
struct FileSteps {
    // A whole copy of `from` at `to`, on the disk when it returns true.
    std::function<bool(const QString& from, const QString& to)> copy;
    // A second name for a file, which keeps it once its first name is given to another: a hard
    // link, or a whole copy where the folder takes no links.
    std::function<bool(const QString& from, const QString& to)> keep;
    // One rename, which takes the place of a file of the new name when there is one.
    std::function<bool(const QString& from, const QString& to)> rename;
    // A database file with its companion files (its log and the log's index).
    std::function<bool(const QString& path)> remove;
    static FileSteps real();
};

class DBEngine {
public:
    // Creates a new database file. `locale` is the locale text, optionally followed by ";pwd=<password>".
    // 3204 when the file exists.
    static DatabasePtr CreateDatabase(const QString& path, const QString& locale, int options = 0);
    // Opens a database. `connect` may hold ";pwd=<password>". 3024 missing file, 3343 foreign
    // file, 3031 wrong password, 3356/3045 held exclusively elsewhere.
    static DatabasePtr OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                                    const QString& connect = QString());
    static void CompactDatabase(const QString& source, const QString& destination,
                                const QString& destinationLocale = QString(), int options = 0,
                                const QString& sourceConnect = QString());
    // The same from a database the caller has open, exclusively when the copy is to take the
    // file's place: nothing else then writes the file from before the copy is made until the
    // caller lets it go, after ReplaceDatabaseFile. 3045, with nothing made, when another program
    // reads the file: its log cannot be emptied, and the copy could not take the file's place.
    static void CompactDatabase(Database& source, const QString& destination,
                                const QString& destinationLocale = QString(), int options = 0);
    // Puts `incoming`, a whole database file without a log, in the place of `target`, so that at
    // no moment the folder lacks a whole file under the target's name: the original is first
    // kept under a second name ("<target>.old"), then `incoming` takes the name by one rename,
    // and the second name goes last. False when a step fails; `target` is then as it was and
    // `incoming` stays for the caller to remove. 3045, before any step, when the log beside
    // `target` holds anything or another program reads `target`: they are the original's, and a
    // new file beside them would be read through them. The caller holds `target` open exclusively
    // throughout, so that no other connection writes into the file that is replaced.
    static bool ReplaceDatabaseFile(const QString& target, const QString& incoming,
                                    const FileSteps& steps = FileSteps::real());
    // Where a replacement stopped midway by a crash keeps the original: "<target>.old". Opening a
    // missing file whose original lies there puts it back under its name first.
    static QString KeptOriginalName(const QString& target);
    // Repairs a database file (3024 missing, 3356/3045 in use elsewhere, 3049 when nothing can
    // be made of it, which then stays as it was). See RepairReport.
    static RepairReport RepairDatabase(const QString& path);
};

}  // namespace dao
