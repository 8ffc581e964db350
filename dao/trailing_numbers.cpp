// The trailing numbers of a key field, kept by the file itself: which numbers the keys that end in
// eight decimal digits give (with how many rows give each), the runs of numbers none of them
// gives, and the rows whose key does not end that way. Triggers of the table keep the three in
// step on every insert, delete and change of the field, in the writer's own transaction, whichever
// connection or program writes; so a free number is found by a seek instead of a walk over every
// key, however many documents the table holds.
#include "dao/dao_internal.h"

namespace dao {

using namespace detail;

namespace {

// Beyond every number eight digits can give: the upper end of the last free run.
constexpr qint64 kUnbounded = std::numeric_limits<qint64>::max();

const char* kSideTables =
    "CREATE TABLE IF NOT EXISTS MSysNumbersUsed (TableName TEXT COLLATE NOCASE, FieldName TEXT COLLATE NOCASE, "
    "Number INTEGER, Uses INTEGER, PRIMARY KEY (TableName, FieldName, Number)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS MSysNumbersFree (TableName TEXT COLLATE NOCASE, FieldName TEXT COLLATE NOCASE, "
    "Lo INTEGER, Hi INTEGER, PRIMARY KEY (TableName, FieldName, Lo)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS MSysNumbersOther (TableName TEXT COLLATE NOCASE, FieldName TEXT COLLATE NOCASE, "
    "RowNumber INTEGER, PRIMARY KEY (TableName, FieldName, RowNumber)) WITHOUT ROWID;";

const char* const kEvents[] = {"insert", "delete", "update"};

QString triggerName(const QString& table, const QString& field, const char* event) {
    return QStringLiteral("MSysNumbers:%1.%2:%3").arg(table, field, QLatin1String(event));
}

// The statements that count the key `v` (NEW.x or OLD.x) in or out. `where` selects the side
// tables' rows of this table and field.
struct KeyTerms {
    QString where, canonical, number, names;
    KeyTerms(const QString& table, const QString& field, const QString& v) {
        where = QStringLiteral("TableName = %1 AND FieldName = %2").arg(SqlQuote(table), SqlQuote(field));
        names = QStringLiteral("%1, %2").arg(SqlQuote(table), SqlQuote(field));
        canonical = QStringLiteral("coalesce(%1 GLOB '*[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]', 0)").arg(v);
        number = QStringLiteral("CAST(substr(%1, -8) AS INTEGER)").arg(v);
    }
    QString counted() const { return canonical + QStringLiteral(" AND ") + number + QStringLiteral(" > 0"); }
    QString usesOf() const {
        return QStringLiteral("(SELECT Uses FROM MSysNumbersUsed WHERE %1 AND Number = %2)").arg(where, number);
    }
    QString containingLo() const {
        return QStringLiteral("(SELECT max(Lo) FROM MSysNumbersFree WHERE %1 AND Lo <= %2)").arg(where, number);
    }

    // A number given once more; the first use takes it out of its free run, split in two.
    QString countIn() const {
        const QString n = number;
        return QStringLiteral(
                   "INSERT INTO MSysNumbersUsed (TableName, FieldName, Number, Uses) SELECT %1, %2, 0 "
                   "WHERE %3 AND NOT EXISTS (SELECT 1 FROM MSysNumbersUsed WHERE %4 AND Number = %2); "
                   "UPDATE MSysNumbersUsed SET Uses = Uses + 1 WHERE %4 AND Number = %2 AND %3; "
                   "INSERT INTO MSysNumbersFree (TableName, FieldName, Lo, Hi) SELECT %1, %2 + 1, Hi "
                   "FROM MSysNumbersFree WHERE %4 AND Lo = %5 AND Hi > %2 AND %3 AND %6 = 1; "
                   "UPDATE MSysNumbersFree SET Hi = %2 - 1 WHERE %4 AND Lo = %5 AND Lo < %2 AND Hi >= %2 AND %3 "
                   "AND %6 = 1; "
                   "DELETE FROM MSysNumbersFree WHERE %4 AND Lo = %2 AND %3 AND %6 = 1; ")
            .arg(names, n, counted(), where, containingLo(), usesOf());
    }
    // A number given once less; when no key gives it any more it is free again.
    QString countOut() const {
        return QStringLiteral(
                   "UPDATE MSysNumbersUsed SET Uses = Uses - 1 WHERE %1 AND Number = %2 AND %3; "
                   "INSERT INTO MSysNumbersFree (TableName, FieldName, Lo, Hi) SELECT %4, %2, %2 "
                   "WHERE %3 AND %5 = 0; "
                   "DELETE FROM MSysNumbersUsed WHERE %1 AND Number = %2 AND Uses <= 0 AND %3; ")
            .arg(where, number, counted(), names, usesOf());
    }
};

QString noteNumberless(const QString& table, const QString& field, const QString& v, const QString& row) {
    const KeyTerms k(table, field, v);
    return QStringLiteral("INSERT INTO MSysNumbersOther (TableName, FieldName, RowNumber) SELECT %1, %2 "
                          "WHERE NOT %3; ")
        .arg(k.names, row, k.canonical);
}

QString forgetRow(const QString& table, const QString& field, const QString& row) {
    const KeyTerms k(table, field, QString());
    return QStringLiteral("DELETE FROM MSysNumbersOther WHERE %1 AND RowNumber = %2; ").arg(k.where, row);
}

bool textField(const TableInfo& t, const QString& field) {
    const int k = t.find(field);
    return k >= 0 && isTextType(t.fields[size_t(k)].Type);
}

}  // namespace

namespace detail {

bool DatabaseImpl::trailingNumbersKept(const QString& table, const QString& field) {
    // The server keeps no such index: the callers read the numbers from the keys themselves.
    if (server) return false;
    Stmt st(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 "
                               "COLLATE NOCASE AND name IN (?2, ?3, ?4)"));
    if (!st) fail(st.prepareRc(), table, 3008);
    bindValue(st, 1, Variant(table));
    for (int i = 0; i < 3; ++i) bindValue(st, i + 2, Variant(triggerName(table, field, kEvents[i])));
    const int rc = st.step();
    if (rc != SQLITE_ROW) fail(rc, table, 3008);
    return int(st.columnInt64(0)) == 3;
}

bool DatabaseImpl::ensureTrailingNumbers(const QString& tableName, const QString& fieldName) {
    if (server) return false;
    const TableInfo* t = requireTable(tableName);
    const int k = t->find(fieldName);
    if (k < 0) raiseDao(3265);
    if (!textField(*t, fieldName)) return false;
    const QString table = t->name, field = t->fields[size_t(k)].Name;
    if (trailingNumbersKept(table, field)) return true;
    if (readOnly || lostTransaction) return false;
    const QString col = quoteIdent(field), from = quoteIdent(table);
    const KeyTerms all(table, field, col), added(table, field, QStringLiteral("NEW.") + col),
        removed(table, field, QStringLiteral("OLD.") + col);
    // One savepoint: the index is made whole or not at all (and with the caller's transaction,
    // it goes if that is rolled back).
    settleReads();
    if (sqlite3_exec(db, "SAVEPOINT trailing_numbers", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    try {
        exec(QString::fromLatin1(kSideTables));
        for (const char* event : kEvents) exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteIdent(triggerName(table, field, event)));
        for (const char* side : {"MSysNumbersUsed", "MSysNumbersFree", "MSysNumbersOther"})
            exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(side), all.where));
        exec(QStringLiteral("INSERT INTO MSysNumbersUsed (TableName, FieldName, Number, Uses) SELECT %1, %2, count(*) "
                            "FROM %3 WHERE %4 GROUP BY %2")
                 .arg(all.names, all.number, from, all.counted()));
        exec(QStringLiteral("INSERT INTO MSysNumbersOther (TableName, FieldName, RowNumber) SELECT %1, rowid FROM %2 "
                            "WHERE NOT %3")
                 .arg(all.names, from, all.canonical));
        // The runs between the numbers given, and the open run after the highest.
        exec(QStringLiteral("INSERT INTO MSysNumbersFree (TableName, FieldName, Lo, Hi) SELECT %1, Before + 1, Number - 1 "
                            "FROM (SELECT Number, coalesce(lag(Number) OVER (ORDER BY Number), 0) AS Before "
                            "FROM MSysNumbersUsed WHERE %2) WHERE Number > Before + 1")
                 .arg(all.names, all.where));
        exec(QStringLiteral("INSERT INTO MSysNumbersFree (TableName, FieldName, Lo, Hi) SELECT %1, "
                            "coalesce(max(Number), 0) + 1, %2 FROM MSysNumbersUsed WHERE %3")
                 .arg(all.names)
                 .arg(kUnbounded)
                 .arg(all.where));
        const QString head = QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW BEGIN ");
        exec(head.arg(quoteIdent(triggerName(table, field, "insert")), QStringLiteral("INSERT"), from) +
             added.countIn() + noteNumberless(table, field, QStringLiteral("NEW.") + col, QStringLiteral("NEW.rowid")) +
             QStringLiteral("END"));
        exec(head.arg(quoteIdent(triggerName(table, field, "delete")), QStringLiteral("DELETE"), from) +
             removed.countOut() + forgetRow(table, field, QStringLiteral("OLD.rowid")) + QStringLiteral("END"));
        // A row that is given another row number takes its note along.
        const QString changed = t->stableRowids ? col + QStringLiteral(", ") + quoteIdent(QString::fromLatin1(kRowIdColumn)) : col;
        exec(head.arg(quoteIdent(triggerName(table, field, "update")), QStringLiteral("UPDATE OF ") + changed, from) +
             removed.countOut() + forgetRow(table, field, QStringLiteral("OLD.rowid")) + added.countIn() +
             noteNumberless(table, field, QStringLiteral("NEW.") + col, QStringLiteral("NEW.rowid")) +
             QStringLiteral("END"));
        exec(QStringLiteral("RELEASE trailing_numbers"));
    } catch (const DaoError&) {
        sqlite3_exec(db, "ROLLBACK TO trailing_numbers; RELEASE trailing_numbers", nullptr, nullptr, nullptr);
        schemaChanged();
        return false;
    }
    schemaChanged();
    return true;
}

void DatabaseImpl::dropTrailingNumbers(const QString& table, const QString& field) {
    if (server) return;
    for (const char* event : kEvents) exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + quoteIdent(triggerName(table, field, event)));
}

}  // namespace detail

bool Database::EnsureTrailingNumbers(const QString& table, const QString& field) {
    DatabaseImpl* d = impl();
    d->checkOpen();
    d->checkSchema();
    return d->ensureTrailingNumbers(table, field);
}

qint64 Database::FreeTrailingNumber(const QString& table, const QString& field, qint64 from) {
    DatabaseImpl* d = impl();
    d->checkOpen();
    // The run that holds `from`, else the first run after it; the open run is always there.
    const QString sql = QStringLiteral("SELECT CASE WHEN (SELECT Hi FROM MSysNumbersFree WHERE TableName = ?1 AND "
                                       "FieldName = ?2 AND Lo <= ?3 ORDER BY Lo DESC LIMIT 1) >= ?3 THEN ?3 ELSE "
                                       "(SELECT min(Lo) FROM MSysNumbersFree WHERE TableName = ?1 AND FieldName = ?2 "
                                       "AND Lo > ?3) END");
    Lease lease = d->lease(sql, table);
    Stmt& st = *lease;
    bindValue(st, 1, Variant(table));
    bindValue(st, 2, Variant(field));
    st.bindInt64(3, from);
    const int rc = st.step();
    if (rc != SQLITE_ROW) d->fail(rc, table, 3008, table);
    if (st.columnType(0) == SQLITE_NULL) raiseDao(3265);  // no index kept for them
    return st.columnInt64(0);
}

QList<Variant> Database::KeysWithoutTrailingNumber(const QString& table, const QString& field) {
    DatabaseImpl* d = impl();
    d->checkOpen();
    d->checkSchema();
    const TableInfo* t = d->requireTable(table);
    const int k = t->find(field);
    if (k < 0) raiseDao(3265);
    const FieldDef& f = t->fields[size_t(k)];
    Lease lease = d->lease(QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (SELECT RowNumber FROM MSysNumbersOther "
                                       "WHERE TableName = ?1 AND FieldName = ?2) ORDER BY rowid")
                            .arg(quoteIdent(f.Name), quoteIdent(t->name)),
                        t->name);
    Stmt& st = *lease;
    bindValue(st, 1, Variant(t->name));
    bindValue(st, 2, Variant(f.Name));
    QList<Variant> keys;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) keys << columnValue(st, 0, f.Type);
    if (rc != SQLITE_DONE) d->fail(rc, t->name, 3008, t->name);
    return keys;
}

}  // namespace dao
