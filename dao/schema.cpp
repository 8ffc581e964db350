// Table definitions: created through TableDefs, kept as metadata in MSysTableDefs/MSysFieldDefs
// (every property as the caller set it), and enforced by the SQLite table: a collation on text,
// CHECK constraints named after the rule they carry, NOT NULL for Required, a trigger for counters.
#include "dao/dao_internal.h"
#include "dao/server/server_engine.h"

#include <algorithm>

namespace dao {

using namespace detail;

// ---------------------------------------------------------------- TableDef
TableDef::TableDef(const QString& name) : name_(name) {}

// The result belongs to no table yet: the caller fills in the other members and hands it to
// AppendField. Attributes starts as just the fixed or variable flag, so a counter field needs
// dbAutoIncrField added to it. The type is not checked until createTable or addField runs
// validType.
FieldDef TableDef::CreateField(const QString& name, int type, int size) const {
    FieldDef f;
    f.Name = name;
    f.Type = type;
    f.Size = size;
    f.Attributes = (isTextType(type) || storageOf(type) == Storage::Blob) ? dbVariableField : dbFixedField;
    return f;
}

bool TableDef::HasField(const QString& name) const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [&](const FieldDef& f) { return f.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

// The reference points into this object's own field list. AppendField replaces or grows that list,
// so don't hold the reference across such a call.
const FieldDef& TableDef::Field(const QString& name) const {
    for (const auto& f : fields_)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0) return f;
    raiseDao(3265);
}

// Works in two modes. With db_ set, as TableDefs::Item does, the field goes straight into the
// database table. Without it the field is just collected here, to be created with the rest by
// TableDefs::Append. The blank and duplicate name checks come first and serve both modes.
void TableDef::AppendField(const FieldDef& field) {
    if (field.Name.trimmed().isEmpty()) raiseDao(3001);
    if (HasField(field.Name)) raiseWith(3191, {field.Name});
    if (db_) {
        db_->impl()->checkOpen();
        db_->impl()->checkSchema();
        db_->impl()->addField(name_, field);
        // Report the field back as stored.
        if (const TableInfo* t = db_->impl()->table(name_)) {
            // Takes over the whole list, so text given with Size 0 comes back as the 50 that
            // storedSize wrote. Returning here keeps the push_back below from listing the field
            // twice.
            fields_ = t->fields;
            return;
        }
    }
    fields_.push_back(field);
}

// ---------------------------------------------------------------- TableDefs
int TableDefs::Count() const { return int(Names().size()); }

QStringList TableDefs::Names() const {
    DatabaseImpl* d = db_->impl();
    d->checkOpen();
    d->checkSchema();
    QStringList names;
    Stmt st = d->statement(QStringLiteral("SELECT Name FROM MSysTableDefs"));
    if (!st) d->fail(st.prepareRc(), QStringLiteral("MSysTableDefs"), 3008);
    while (st.step() == SQLITE_ROW) {
        const QString n = columnValue(st, 0, dbText).displayText();
        // Tables whose names start with MSys are left out here, and so out of Count as well, but
        // Exists and Item do not filter them.
        if (!n.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)) names << n;
    }
    // As the engine lists them: by name, without regard to case.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names that differ just in case compare equal above; the case-sensitive comparison then
        // decides, which keeps the order the same from call to call.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

bool TableDefs::Exists(const QString& name) const {
    DatabaseImpl* d = db_->impl();
    d->checkOpen();
    d->checkSchema();
    return d->table(name) != nullptr;
}

// Returns a copy, so changing its properties does not touch the database. Setting db_ is what
// makes AppendField on the copy alter the real table, and name_ takes the stored spelling,
// whatever case the caller used.
TableDef TableDefs::Item(const QString& name) const {
    DatabaseImpl* d = db_->impl();
    d->checkOpen();
    d->checkSchema();
    const TableInfo* t = d->table(name);
    if (!t) raiseDao(3265);
    TableDef def = t->def;
    def.name_ = t->name;
    def.fields_ = t->fields;
    def.db_ = db_;
    return def;
}

void Database::EnsureLookupIndex(const QString& table, const QString& field) {
    DatabaseImpl* d = impl();
    // The checks sit inside the retried body, so each new attempt tests the connection and the
    // schema again before it acts.
    d->retryingWhileBusy([&] {
        d->checkOpen();
        d->injected();
        d->checkSchema();
        d->ensureLookupIndex(table, QStringList{field});
    });
}

void Database::EnsureLookupIndex(const QString& table, const QStringList& fields) {
    DatabaseImpl* d = impl();
    d->retryingWhileBusy([&] {
        d->checkOpen();
        d->injected();
        d->checkSchema();
        // An empty list would match no index in ensureLookupIndex and end in a CREATE INDEX
        // without columns, so it is refused first.
        if (fields.isEmpty()) raiseDao(3265);
        d->ensureLookupIndex(table, fields);
    });
}

// The caller's def is const and does not become attached to the database. To add fields to the
// table afterwards, fetch it through Item.
void TableDefs::Append(const TableDef& def) {
    DatabaseImpl* d = db_->impl();
    d->retryingWhileBusy([&] {
        d->checkOpen();
        d->injected();
        d->checkSchema();
        d->createTable(def);
    });
}

void TableDefs::Delete(const QString& name) {
    DatabaseImpl* d = db_->impl();
    d->retryingWhileBusy([&] {
        d->checkOpen();
        d->injected();
        d->checkSchema();
        const TableInfo* t = d->table(name);
        if (!t) raiseDao(3265);
        // Passes the stored spelling, not the caller's, because dropTable deletes the metadata
        // rows by the exact name it is given.
        d->dropTable(t->name);
    });
}

namespace detail {

namespace {

// The size Jet reports for a field: text its length, other types their fixed width.
int storedSize(const FieldDef& f) {
    // Text without a size is recorded as 50 and a larger one is capped: 0 gives 50, 20 stays 20,
    // 300 gives 255.
    if (f.Type == dbText || f.Type == dbChar) return f.Size > 0 ? std::min(f.Size, 255) : 50;
    if (f.Type == dbMemo || f.Type == dbLongBinary) return 0;
    if (f.Type == dbBinary || f.Type == dbVarBinary) return f.Size > 0 ? f.Size : 255;
    return defaultSize(f.Type);
}

QString sqlType(int type, bool onServer) {
    if (onServer) return serverColumnType(type);
    switch (storageOf(type)) {
    case Storage::Integer: return QStringLiteral("INTEGER");
    case Storage::Real: return QStringLiteral("REAL");
    case Storage::Blob: return QStringLiteral("BLOB");
    // Whatever is not integer, real or blob is kept as text. JETTEXT is not built into SQLite, so
    // a connection must register that collation before it can compare or sort these columns.
    default: return QStringLiteral("TEXT COLLATE JETTEXT");
    }
}

// Accepts two runs of type numbers; those between dbMemo and dbGUID are refused. It relies on the
// numeric order of the constants.
bool validType(int t) {
    return (t >= dbBoolean && t <= dbMemo) || (t >= dbGUID && t <= dbTimeStamp);
}

// The column definition; `adding`: for ALTER TABLE ADD COLUMN, which refuses NOT NULL without a
// default and non-constant defaults.
QString columnDdl(const QString& table, const FieldDef& f, SchemaLookup& schema, bool adding, bool onServer) {
    QString ddl = quoteIdent(f.Name) + QLatin1Char(' ') + sqlType(f.Type, onServer);
    bool constant = true;
    QString expr;
    // There are three outcomes: a constant becomes a literal, a constant Null adds no DEFAULT, and
    // anything else goes in as an SQL expression. When adding a column that expression is left out
    // of the DDL, but insertFieldRow still records the default in the metadata.
    const Variant def = evaluateDefault(f.DefaultValue, f.Type, &constant, &expr, schema);
    if (constant && !def.isNull()) ddl += QStringLiteral(" DEFAULT ") + sqlLiteral(def);
    else if (!constant && !adding) ddl += QStringLiteral(" DEFAULT ") + expr;
    const QString where = table + QLatin1Char('.') + f.Name;
    if (f.Required) {
        if (adding) ddl += QStringLiteral(" CONSTRAINT ") + quoteIdent(QStringLiteral("req:") + where) +
                           QStringLiteral(" CHECK (") + quoteIdent(f.Name) + QStringLiteral(" IS NOT NULL)");
        else ddl += QStringLiteral(" NOT NULL");
    }
    // Text of size 20 gets CHECK (length("A") <= 20). A Null passes, since its length is Null and
    // SQLite fails a CHECK only when it is false.
    if ((f.Type == dbText || f.Type == dbChar) && f.Size > 0)
        ddl += QStringLiteral(" CONSTRAINT ") + quoteIdent(QStringLiteral("size:") + where) +
               QStringLiteral(" CHECK (length(") + quoteIdent(f.Name) + QStringLiteral(") <= ") +
               QString::number(f.Size) + QLatin1Char(')');
    // No parentheses are added here, so translateValidationRule has to supply the ones CHECK
    // requires. The table rule in createTable differs: it wraps its translated expression itself.
    if (!f.ValidationRule.trimmed().isEmpty())
        ddl += QStringLiteral(" CONSTRAINT ") + quoteIdent(QStringLiteral("rule:") + where) + QStringLiteral(" CHECK ") +
               translateValidationRule(f.ValidationRule, f.Name, schema);
    return ddl;
}

// A row without a value in a counter field gets the next number; an explicit value is kept
// (duplicates included, the field is no key) and moves the counter past it. Past the field's
// largest number the row is refused (3349): a number the field cannot hold is never given.
QString counterTrigger(const QString& table, const FieldDef& f, bool onServer) {
    if (onServer) return serverCounterTrigger(table, f);
    const QString key = QStringLiteral("TableName = %1 AND FieldName = %2").arg(SqlQuote(table), SqlQuote(f.Name));
    const QString col = quoteIdent(f.Name);
    // Zero stands for no limit, used for dbBigInt; types not named here get the 32-bit maximum.
    // For dbByte the number 255 is still given out, and at NextValue 256 the insert is aborted.
    const qint64 largest = f.Type == dbByte ? 255 : f.Type == dbInteger ? 32767 : f.Type == dbBigInt ? 0 : 2147483647;
    const QString next = largest > 0 ? QStringLiteral("CASE WHEN NextValue > %1 THEN RAISE(ABORT, 'JET3349') ELSE NextValue END")
                                           .arg(largest)
                                     : QStringLiteral("NextValue");
    // With NextValue 5, a Null row is stored as 5 and the counter becomes 6. An explicit 9 then
    // stays and moves the counter to 10; an explicit 3 after that does not fire the trigger.
    // SQLite cannot assign to NEW, hence the UPDATE by rowid. NEW keeps the inserted values, so
    // the second UPDATE still sees the Null. All the texts go into one arg call, so a percent sign
    // in a table name is not taken for a placeholder.
    return QStringLiteral(
               "CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW "
               "WHEN NEW.%3 IS NULL OR NEW.%3 >= (SELECT NextValue FROM MSysCounters WHERE %4) BEGIN "
               "UPDATE %2 SET %3 = (SELECT %5 FROM MSysCounters WHERE %4) "
               "WHERE rowid = NEW.rowid AND NEW.%3 IS NULL; "
               "UPDATE MSysCounters SET NextValue = CASE WHEN NEW.%3 IS NULL THEN NextValue + 1 "
               "ELSE CAST(NEW.%3 AS INTEGER) + 1 END WHERE %4; END")
        .arg(quoteIdent(QStringLiteral("MSysCounter:") + table + QLatin1Char('.') + f.Name), quoteIdent(table), col, key, next);
}

void insertFieldRow(DatabaseImpl& d, const QString& table, const FieldDef& f) {
    Stmt st = d.statement(QStringLiteral("INSERT INTO MSysFieldDefs (TableName, Name, Seq, Type, Size, Attributes, "
                                 "DefaultValue, OrdinalPosition, Required, AllowZeroLength, ValidationRule, "
                                 "ValidationText) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"));
    if (!st) d.fail(st.prepareRc(), QStringLiteral("MSysFieldDefs"), 3262);
    bindValue(st, 1, Variant(table));
    bindValue(st, 2, Variant(f.Name));
    // Seq records the order in which fields were added. The counter lives in memory, outside the
    // savepoint, so a rolled-back change may leave a gap.
    st.bindInt64(3, d.fieldSeqCounter++);
    st.bindInt64(4, f.Type);
    // The size is the one value normalised on its way in; the others are written as the caller set
    // them.
    st.bindInt64(5, storedSize(f));
    st.bindInt64(6, f.Attributes);
    bindValue(st, 7, Variant(f.DefaultValue));
    st.bindInt64(8, f.OrdinalPosition);
    st.bindInt64(9, f.Required ? 1 : 0);
    st.bindInt64(10, f.AllowZeroLength ? 1 : 0);
    bindValue(st, 11, Variant(f.ValidationRule));
    bindValue(st, 12, Variant(f.ValidationText));
    const int rc = st.step();
    if (rc != SQLITE_DONE) d.fail(rc, QStringLiteral("MSysFieldDefs"), 3262);
}

// Must run after the CREATE or ALTER, as it reads the column and puts a trigger on the table.
// Numbering starts after the largest value present: an empty table or a column of Nulls gives 1, a
// column whose default filled existing rows with 10 gives 11.
void addCounter(DatabaseImpl& d, const QString& table, const FieldDef& f) {
    if (!(f.Attributes & dbAutoIncrField)) return;
    d.exec(QStringLiteral("INSERT OR REPLACE INTO MSysCounters (TableName, FieldName, NextValue) "
                          "VALUES (%1, %2, (SELECT coalesce(max(CAST(%3 AS INTEGER)), 0) + 1 FROM %4))")
               .arg(SqlQuote(table), SqlQuote(f.Name), quoteIdent(f.Name), quoteIdent(table)));
    d.exec(counterTrigger(table, f, d.server != nullptr));
}

// Runs `body` in a savepoint: a failure leaves the schema as it was.
template <class F>
void atomically(DatabaseImpl& d, F body) {
    // A savepoint nests inside a transaction the caller may have open. In SQLite it also works
    // without one, where RELEASE commits.
    d.exec(QStringLiteral("SAVEPOINT jet_schema"));
    try {
        body();
        d.exec(QStringLiteral("RELEASE jet_schema"));
    } catch (...) {
        // ROLLBACK TO undoes the work but leaves the savepoint itself open, so RELEASE has to
        // follow.
        d.execQuietly("ROLLBACK TO jet_schema; RELEASE jet_schema");
        d.schemaChanged();
        throw;
    }
    d.schemaChanged();
    noteWrite();
}

}  // namespace

// Checks the definition and builds all the column DDL before the savepoint opens, so a bad type,
// default or rule raises before the database is touched. Inside the savepoint the table comes
// first, then its metadata row, then the field rows and counters.
void DatabaseImpl::createTable(const TableDef& def) {
    const QString name = def.Name();
    if (name.trimmed().isEmpty()) raiseDao(3001);
    checkTransaction();
    if (readOnly) raiseDao(3027);
    if (table(name)) raiseWith(3010, {name});
    // The hidden row id column alone would make a valid SQL table, so a definition without fields
    // has to be refused explicitly.
    if (def.Fields().empty()) raiseDao(3264);
    // Each table starts with this hidden key. AUTOINCREMENT keeps SQLite from reusing the id of a
    // deleted row. A user field of the same name is refused below and in addField.
    QStringList cols{quoteIdent(QString::fromLatin1(kRowIdColumn)) +
                     (server ? QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                             : QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"))};
    for (const auto& f : def.Fields()) {
        if (!validType(f.Type)) raiseDao(3259);
        if (f.Name.compare(QLatin1String(kRowIdColumn), Qt::CaseInsensitive) == 0) raiseWith(3191, {f.Name});
        cols << columnDdl(name, f, *this, false, server != nullptr);
    }
    // The name ends in a dot, as in "trule:T.", which keeps the table.field form with the field
    // left empty. As a table constraint the rule can compare several fields.
    if (!def.ValidationRule.trimmed().isEmpty())
        cols << QStringLiteral("CONSTRAINT ") + quoteIdent(QStringLiteral("trule:") + name + QLatin1Char('.')) +
                    QStringLiteral(" CHECK (") + translateExpression(def.ValidationRule, *this) + QLatin1Char(')');
    atomically(*this, [&] {
        exec(QStringLiteral("CREATE TABLE ") + quoteIdent(name) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
             QLatin1Char(')'));
        Stmt st = statement(QStringLiteral("INSERT INTO MSysTableDefs (Name, Attributes, Connect, SourceTableName, "
                                   "ValidationRule, ValidationText, Seq) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                                   "(SELECT coalesce(max(Seq), 0) + 1 FROM MSysTableDefs))"));
        if (!st) fail(st.prepareRc(), QStringLiteral("MSysTableDefs"), 3262);
        bindValue(st, 1, Variant(name));
        st.bindInt64(2, def.Attributes);
        bindValue(st, 3, Variant(def.Connect));
        bindValue(st, 4, Variant(def.SourceTableName));
        bindValue(st, 5, Variant(def.ValidationRule));
        bindValue(st, 6, Variant(def.ValidationText));
        const int rc = st.step();
        if (rc != SQLITE_DONE) fail(rc, QStringLiteral("MSysTableDefs"), 3262);
        for (const auto& f : def.Fields()) {
            insertFieldRow(*this, name, f);
            addCounter(*this, name, f);
        }
    });
}

void DatabaseImpl::addField(const QString& tableName, const FieldDef& field) {
    checkTransaction();
    if (readOnly) raiseDao(3027);
    const TableInfo* t = table(tableName);
    if (!t) raiseWith(3078, {tableName});
    if (t->find(field.Name) >= 0 || field.Name.compare(QLatin1String(kRowIdColumn), Qt::CaseInsensitive) == 0)
        raiseWith(3191, {field.Name});
    if (!validType(field.Type)) raiseDao(3259);
    if (lock.tableDenied(t->name)) raiseWith(3211, {t->name});
    // Copied before the change, so the steps below do not depend on t, which points into schema
    // information that the change makes out of date.
    const QString name = t->name;
    atomically(*this, [&] {
        exec(QStringLiteral("ALTER TABLE ") + quoteIdent(name) + QStringLiteral(" ADD COLUMN ") +
             columnDdl(name, field, *this, true, server != nullptr));
        insertFieldRow(*this, name, field);
        addCounter(*this, name, field);
    });
}

void DatabaseImpl::dropTable(const QString& tableName) {
    checkTransaction();
    if (readOnly) raiseDao(3027);
    if (lock.tableDenied(tableName)) raiseWith(3211, {tableName});
    atomically(*this, [&] {
        // SQLite removes the table's indexes and triggers, the counter triggers among them, along
        // with it. The metadata and counter rows are ordinary data and need the deletes below.
        exec(QStringLiteral("DROP TABLE ") + quoteIdent(tableName));
        const QString key = SqlQuote(tableName);
        exec(QStringLiteral("DELETE FROM MSysTableDefs WHERE Name = %1").arg(key));
        exec(QStringLiteral("DELETE FROM MSysFieldDefs WHERE TableName = %1").arg(key));
        exec(QStringLiteral("DELETE FROM MSysCounters WHERE TableName = %1").arg(key));
    });
}

namespace {
// The layer's own lookup indexes are named after their table and fields ("MSysIndex:T.A",
// "MSysIndex:T.A+B"); the engine lists them nowhere, and drops them with any of their fields.
const QString kLookupIndexPrefix = QStringLiteral("MSysIndex:");

// The order of the fields is part of the name, so A+B and B+A are two different indexes.
QString lookupIndexName(const QString& table, const QStringList& fields) {
    return kLookupIndexPrefix + table + QLatin1Char('.') + fields.join(QLatin1Char('+'));
}
}  // namespace

// Resolves the fields to their stored names, looks for an index that already serves, and creates
// one when there is none. A repeated call therefore changes nothing.
void DatabaseImpl::ensureLookupIndex(const QString& tableName, const QStringList& fields) {
    const TableInfo* t = table(tableName);
    if (!t) raiseWith(3078, {tableName});
    QStringList cols;
    for (const QString& field : fields) {
        const int k = t->find(field);
        if (k < 0) raiseDao(3265);
        cols << t->fields[size_t(k)].Name;
    }
    // Comes after the names are resolved, so an unknown table or field raises even on a read-only
    // database, which otherwise simply goes without the index.
    if (readOnly) return;
    const QString name = t->name;
    // Any index whose first columns are the fields serves, whoever made it. The server keeps its
    // own indexes' list: the layer's index is made there when it is not.
    Stmt st = server ? Stmt() : Stmt(db, QStringLiteral("SELECT l.name, i.name FROM pragma_index_list(?1) AS l, pragma_index_info(l.name) AS i "
                               "WHERE l.partial = 0 ORDER BY l.name, i.seqno"));
    if (!st && !server) fail(st.prepareRc(), name, 3008);
    if (st) bindValue(st, 1, Variant(name));
    QString index;
    int matched = 0;
    int rc = SQLITE_DONE;
    while (st && (rc = st.step()) == SQLITE_ROW) {
        const QString in = st.columnText(0);
        if (in != index) {
            index = in;
            matched = 0;
        } else if (matched < 0) {
            continue;
        }
        const QString col = st.columnText(1);
        // Counts how many leading columns agree. Looking for A, B, an index on A, B, C reaches 2
        // and serves. One on B, A fails at its first column and is marked -1, which skips its
        // remaining rows. One on A alone stops at 1 and does not serve.
        if (matched < cols.size() && col.compare(cols[matched], Qt::CaseInsensitive) == 0) {
            if (++matched == cols.size()) return;
        } else {
            matched = -1;
        }
    }
    // On the server no query ran and rc still holds its initial SQLITE_DONE, so control goes on to
    // the CREATE INDEX.
    if (rc != SQLITE_DONE) fail(rc, name, 3008);
    st = Stmt();
    if (lock.tableDenied(name)) raiseWith(3211, {name});
    QStringList quoted;
    for (const QString& col : cols) quoted << quoteIdent(col);
    // IF NOT EXISTS covers the server, where no search was made. A single statement needs no
    // savepoint, and the index has no metadata row to keep in step.
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
             .arg(quoteIdent(lookupIndexName(name, cols)), quoteIdent(name), quoted.join(QStringLiteral(", "))));
    schemaChanged();
}

void DatabaseImpl::dropField(const QString& tableName, const QString& field) {
    checkTransaction();
    if (readOnly) raiseDao(3027);
    const TableInfo* t = table(tableName);
    if (!t) raiseWith(3078, {tableName});
    const int k = t->find(field);
    if (k < 0) raiseDao(3265);
    const QString name = t->name;
    const QString col = t->fields[size_t(k)].Name;
    // The order matters: SQLite refuses to drop a column that a trigger or an index still uses, so
    // those go first. Any failure on the way brings all of them back.
    atomically(*this, [&] {
        // Fields that are not counters have no such trigger, hence IF EXISTS. The server's syntax
        // also wants the table named.
        exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteIdent(QStringLiteral("MSysCounter:") + name + QLatin1Char('.') + col) +
             (server ? QStringLiteral(" ON ") + quoteIdent(name) : QString()));
        // The lookup indexes over the field, alone or with others (SQLite drops no indexed column;
        // the server drops them with it).
        QStringList indexes;
        if (!server) {
            // The prefix test limits this to the layer's own indexes. If another index covers the
            // field, DROP COLUMN fails and the whole change is undone. The prefix is plain ASCII,
            // so its UTF-8 size equals the character count that substr expects.
            Stmt st(db, QStringLiteral("SELECT DISTINCT l.name FROM pragma_index_list(?1) AS l, pragma_index_info(l.name) AS i "
                                       "WHERE i.name = ?2 COLLATE NOCASE AND substr(l.name, 1, ?3) = ?4"));
            if (!st) fail(st.prepareRc(), name, 3008);
            bindValue(st, 1, Variant(name));
            bindValue(st, 2, Variant(col));
            st.bindInt64(3, int(kLookupIndexPrefix.toUtf8().size()));
            bindValue(st, 4, Variant(kLookupIndexPrefix));
            int rc;
            while ((rc = st.step()) == SQLITE_ROW)
                indexes << st.columnText(0);
            if (rc != SQLITE_DONE) fail(rc, name, 3008);
        }
        // The names are gathered first and dropped once the query's scope has ended, because
        // SQLite does not drop an index while a statement is still reading.
        for (const QString& index : indexes) exec(QStringLiteral("DROP INDEX IF EXISTS ") + quoteIdent(index));
        dropTrailingNumbers(name, col);
        // The size, rule and required checks written with the column go with it. A table rule that
        // mentions the column makes SQLite refuse the statement, and the savepoint then restores
        // the trigger and indexes.
        exec(QStringLiteral("ALTER TABLE ") + quoteIdent(name) + QStringLiteral(" DROP COLUMN ") + quoteIdent(col));
        exec(QStringLiteral("DELETE FROM MSysFieldDefs WHERE TableName = %1 AND Name = %2").arg(SqlQuote(name), SqlQuote(col)));
        exec(QStringLiteral("DELETE FROM MSysCounters WHERE TableName = %1 AND FieldName = %2").arg(SqlQuote(name), SqlQuote(col)));
    });
}

}  // namespace detail
}  // namespace dao
