// Recordsets. A dynaset or table recordset over one table is a keyset: the rowids are fixed when
// it opens (rows it adds itself go to the end), and values are read when a row is visited, in
// small blocks that are dropped as soon as anything in the process writes, so updates made by
// Execute while it is open are seen. Rows deleted meanwhile are skipped. Every other source
// (joins, groups, expressions, snapshots) is read once, whole, and is read-only.
#include "dao/dao_internal.h"

#include <QtEndian>

#include <algorithm>
#include <unordered_set>

namespace dao {

using namespace detail;

namespace detail {

class RecordsetImpl {
public:
    static constexpr long kBlock = 64;

    DatabaseImpl* db = nullptr;
    int type = dbOpenDynaset;
    int options = 0;
    bool updatable = false;
    bool keyset = false;
    QString source;

    struct Col {
        QString name;
        FieldDef def;      // type, size; for updatable columns the base field
        QString base;      // base column name (updatable)
    };
    std::vector<Col> cols;
    QHash<QString, int> colIndex;  // case-folded name

    // keyset
    std::shared_ptr<TableInfo> info;
    QString table;
    QString keysetSql;
    std::vector<qint64> keys;
    std::vector<char> gone;  // rows deleted (by us or found missing)
    long goneCount = 0;
    std::unordered_map<qint64, long> keyPos;  // built on first bookmark lookup
    // materialized
    QString selectSql;
    std::vector<OutColumn> known;  // types of the output columns traced to a base column
    std::vector<std::vector<Variant>> rows;

    long pos = 0;
    bool bof = true, eof = true;
    long counted = 0;      // RecordCount as DAO gives it
    bool currentGone = false;
    bool noMatch = false;

    // cache of the keyset block holding the current row
    long blockStart = -1;
    quint64 blockGen = 0;
    std::vector<std::vector<Variant>> block;
    std::vector<char> blockHas;
    Stmt fetchRange, fetchList;

    int editMode = dbEditNone;
    std::vector<Variant> buffer;
    std::vector<char> dirty;
    qint64 lastModified = 0;
    bool hasLastModified = false;
    QHash<QString, std::shared_ptr<Stmt>> insertStmts;

    bool denyHeld = false;

    ~RecordsetImpl() { close(); }

    long size() const { return keyset ? long(keys.size()) : long(rows.size()); }
    long liveCount() const { return size() - goneCount; }
    bool isGone(long i) const { return keyset && gone[size_t(i)]; }

    void checkOpen() const {
        if (!db) raiseDao(3420);
        db->checkOpen();
    }

    void close() {
        if (!db) return;
        if (denyHeld) db->lock.unlockTable(table);
        denyHeld = false;
        fetchRange = Stmt();
        fetchList = Stmt();
        insertStmts.clear();
        auto& list = db->recordsets;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        db = nullptr;
    }

    // ------------------------------------------------------------ loading
    void addColumn(const QString& name, const FieldDef& def, const QString& base) {
        colIndex.insert(name.toCaseFolded(), int(cols.size()));
        cols.push_back({name, def, base});
    }

    void loadKeys() {
        keys.clear();
        gone.clear();
        goneCount = 0;
        keyPos.clear();
        Stmt st(db->db, keysetSql);
        if (!st) db->fail(st.prepareRc(), source, 3008);
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) keys.push_back(sqlite3_column_int64(st.get(), 0));
        if (rc != SQLITE_DONE) db->fail(rc, source, 3008);
        gone.assign(keys.size(), 0);
        blockStart = -1;
    }

    void loadRows() {
        rows.clear();
        Stmt st(db->db, selectSql);
        if (!st) db->fail(st.prepareRc(), source, 3008);
        const int n = sqlite3_column_count(st.get());
        const bool fresh = cols.empty();
        std::vector<int> types(size_t(n), 0);
        for (int c = 0; c < n; ++c) {
            if (!fresh && c < int(cols.size())) types[size_t(c)] = cols[size_t(c)].def.Type;
            else if (c < int(known.size())) types[size_t(c)] = known[size_t(c)].type;
        }
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            std::vector<Variant> row;
            row.reserve(size_t(n));
            for (int c = 0; c < n; ++c) row.push_back(columnValue(st.get(), c, types[size_t(c)]));
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) db->fail(rc, source, 3008);
        if (!fresh) return;
        for (int c = 0; c < n; ++c) {
            FieldDef f;
            f.Name = QString::fromUtf8(sqlite3_column_name(st.get(), c));
            if (types[size_t(c)]) {
                f.Type = types[size_t(c)];
                f.Size = known[size_t(c)].size ? known[size_t(c)].size : defaultSize(f.Type);
                addColumn(f.Name, f, known[size_t(c)].column);
                continue;
            }
            // An expression takes the type of its values.
            f.Type = dbText;
            f.Size = 255;
            for (const auto& row : rows) {
                const Variant& v = row[size_t(c)];
                if (v.isNull()) continue;
                if (v.isString()) break;
                if (v.type() == runtime::VarType::Binary) {
                    f.Type = dbLongBinary;
                    f.Size = 0;
                    break;
                }
                if (v.type() == runtime::VarType::Long) {
                    f.Type = dbLong;
                    f.Size = 4;
                    continue;
                }
                f.Type = dbDouble;
                f.Size = 8;
                break;
            }
            addColumn(f.Name, f, QString());
            if (f.Type == dbDouble)
                for (auto& row : rows) {
                    Variant& v = row[size_t(c)];
                    if (v.type() == runtime::VarType::Long) v = Variant(v.toDouble());
                }
        }
    }

    void start() {
        pos = 0;
        currentGone = false;
        editMode = dbEditNone;
        blockStart = -1;
        if (keyset) loadKeys();
        else loadRows();
        bof = eof = size() == 0;
        counted = type == dbOpenTable ? size() : (size() > 0 ? 1 : 0);
        if (size() > 0) settle(+1);
    }

    // Fetches the block of keys holding index i; rows no longer there are marked gone.
    void fetchBlock(long i) {
        const long s = (i / kBlock) * kBlock;
        const long e = std::min(size(), s + kBlock);
        block.assign(size_t(e - s), {});
        blockHas.assign(size_t(e - s), 0);
        qint64 lo = keys[size_t(s)], hi = keys[size_t(s)];
        bool ascending = true;
        for (long k = s + 1; k < e; ++k) {
            if (keys[size_t(k)] <= keys[size_t(k - 1)]) ascending = false;
            lo = std::min(lo, keys[size_t(k)]);
            hi = std::max(hi, keys[size_t(k)]);
        }
        sqlite3_stmt* st;
        if (ascending && hi - lo < 4 * kBlock) {
            st = fetchRange.get();
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, lo);
            sqlite3_bind_int64(st, 2, hi);
        } else {
            st = fetchList.get();
            sqlite3_reset(st);
            for (long k = 0; k < kBlock; ++k) {
                if (s + k < e) sqlite3_bind_int64(st, int(k + 1), keys[size_t(s + k)]);
                else sqlite3_bind_null(st, int(k + 1));
            }
        }
        int rc;
        long probe = s;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(st, 0);
            long at = -1;
            if (ascending) {
                while (probe < e && keys[size_t(probe)] < id) ++probe;
                if (probe < e && keys[size_t(probe)] == id) at = probe;
            } else {
                for (long k = s; k < e; ++k)
                    if (keys[size_t(k)] == id) {
                        at = k;
                        break;
                    }
            }
            if (at < 0) continue;
            auto& row = block[size_t(at - s)];
            row.reserve(cols.size());
            for (size_t c = 0; c < cols.size(); ++c) row.push_back(columnValue(st, int(c) + 1, cols[c].def.Type));
            blockHas[size_t(at - s)] = 1;
        }
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) db->fail(rc, source, 3008);
        for (long k = s; k < e; ++k)
            if (!blockHas[size_t(k - s)] && !gone[size_t(k)]) {
                gone[size_t(k)] = 1;
                ++goneCount;
            }
        blockStart = s;
        blockGen = g_writeGeneration.load(std::memory_order_relaxed);
    }

    bool blockValid(long i) const {
        return blockStart >= 0 && i >= blockStart && i < blockStart + long(block.size()) &&
               blockGen == g_writeGeneration.load(std::memory_order_relaxed);
    }

    // Moves from pos in direction dir past rows that are gone; sets BOF/EOF at the ends.
    void settle(int dir) {
        currentGone = false;
        while (pos >= 0 && pos < size()) {
            if (keyset) {
                if (!gone[size_t(pos)] && !blockValid(pos)) fetchBlock(pos);
                if (!gone[size_t(pos)]) break;
            } else {
                break;
            }
            pos += dir;
        }
        if (pos >= size()) {
            pos = size();
            eof = true;
            bof = size() == 0 || liveCount() == 0;
        } else if (pos < 0) {
            pos = -1;
            bof = true;
            eof = size() == 0 || liveCount() == 0;
        } else {
            bof = eof = false;
            counted = std::max(counted, pos + 1);
        }
    }

    bool hasCurrent() const { return !bof && !eof && pos >= 0 && pos < size() && !currentGone; }

    void requireCurrent() const {
        if (!hasCurrent()) raiseDao(currentGone ? 3167 : 3021);
    }

    // The current row's values, read fresh when anything was written since they were fetched.
    const std::vector<Variant>& currentRow() {
        requireCurrent();
        if (!keyset) return rows[size_t(pos)];
        if (!blockValid(pos)) fetchBlock(pos);
        if (gone[size_t(pos)]) {
            currentGone = true;
            raiseDao(3167);
        }
        return block[size_t(pos - blockStart)];
    }

    void cancelEdit() {
        editMode = dbEditNone;
        buffer.clear();
        dirty.clear();
    }

    void beforeMove() {
        checkOpen();
        if (editMode != dbEditNone) cancelEdit();  // moving drops an unsaved edit, as DAO does
    }

    // ------------------------------------------------------------ writing
    void checkUpdatable() {
        if (!updatable) raiseDao(3027);
        if (db->readOnly) raiseDao(3027);
    }

    Variant defaultFor(const Col& c) {
        bool constant = true;
        QString expr;
        Variant v = evaluateDefault(c.def.DefaultValue, c.def.Type, &constant, &expr, *db);
        if (!constant) {
            Stmt st(db->db, QStringLiteral("SELECT ") + expr);
            if (st && sqlite3_step(st.get()) == SQLITE_ROW) {
                try {
                    v = convertForField(columnValue(st.get(), 0, 0), c.def);
                } catch (const std::exception&) {
                    v = Variant::null();
                }
            }
        }
        if ((c.def.Attributes & dbAutoIncrField) && v.isNull()) {
            Stmt st(db->db, QStringLiteral("SELECT NextValue FROM MSysCounters WHERE TableName = ?1 AND FieldName = ?2"));
            if (st) {
                bindValue(st.get(), 1, Variant(table));
                bindValue(st.get(), 2, Variant(c.base));
                if (sqlite3_step(st.get()) == SQLITE_ROW) v = columnValue(st.get(), 0, c.def.Type);
            }
        }
        return v;
    }

    void writeFailed(int rc, const QString& what) { db->fail(rc, what, 3260, table); }

    void update() {
        checkOpen();
        if (editMode == dbEditNone) raiseDao(3020);
        db->injected();
        db->checkWritable(table, 3262);
        if (editMode == dbEditAdd) {
            QStringList names, marks;
            QString key;
            std::vector<int> which;
            for (size_t c = 0; c < cols.size(); ++c)
                if (dirty[c]) {
                    names << quoteIdent(cols[c].base);
                    marks << QStringLiteral("?%1").arg(which.size() + 1);
                    which.push_back(int(c));
                    key += QString::number(c) + QLatin1Char(',');
                }
            auto it = insertStmts.find(key);
            if (it == insertStmts.end()) {
                const QString sql = names.isEmpty()
                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(table))
                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoteIdent(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
                auto st = std::make_shared<Stmt>(db->db, sql);
                if (!*st) db->fail(st->prepareRc(), sql, 3260);
                it = insertStmts.insert(key, st);
            }
            sqlite3_stmt* st = it.value()->get();
            sqlite3_reset(st);
            for (size_t k = 0; k < which.size(); ++k) bindValue(st, int(k + 1), buffer[size_t(which[k])]);
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) writeFailed(rc, source);
            const qint64 id = sqlite3_last_insert_rowid(db->db);
            noteWrite();
            // A row added through the recordset joins it at the end.
            keys.push_back(id);
            gone.push_back(0);
            if (!keyPos.empty()) keyPos[id] = long(keys.size()) - 1;
            ++counted;
            if (eof && pos == long(keys.size()) - 1) pos = long(keys.size());  // stay at EOF
            lastModified = id;
            hasLastModified = true;
        } else {
            const qint64 id = keys[size_t(pos)];
            QStringList sets;
            std::vector<int> which;
            for (size_t c = 0; c < cols.size(); ++c)
                if (dirty[c]) {
                    sets << quoteIdent(cols[c].base) + QStringLiteral(" = ?") + QString::number(which.size() + 1);
                    which.push_back(int(c));
                }
            if (!which.empty()) {
                const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                        .arg(quoteIdent(table), sets.join(QStringLiteral(", ")))
                                        .arg(which.size() + 1);
                Stmt st(db->db, sql);
                if (!st) db->fail(st.prepareRc(), sql, 3260);
                for (size_t k = 0; k < which.size(); ++k) bindValue(st.get(), int(k + 1), buffer[size_t(which[k])]);
                sqlite3_bind_int64(st.get(), int(which.size() + 1), id);
                const int rc = sqlite3_step(st.get());
                if (rc != SQLITE_DONE) writeFailed(rc, source);
                if (sqlite3_changes(db->db) == 0) {
                    cancelEdit();
                    if (!gone[size_t(pos)]) {
                        gone[size_t(pos)] = 1;
                        ++goneCount;
                    }
                    currentGone = true;
                    raiseDao(3167);
                }
                noteWrite();
            }
            lastModified = id;
            hasLastModified = true;
        }
        cancelEdit();
    }

    void remove() {
        checkOpen();
        checkUpdatable();
        if (editMode != dbEditNone) cancelEdit();
        requireCurrent();
        db->injected();
        db->checkWritable(table, 3262);
        const qint64 id = keys[size_t(pos)];
        Stmt st(db->db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteIdent(table)));
        if (!st) db->fail(st.prepareRc(), source, 3260);
        sqlite3_bind_int64(st.get(), 1, id);
        const int rc = sqlite3_step(st.get());
        if (rc != SQLITE_DONE) writeFailed(rc, source);
        const bool existed = sqlite3_changes(db->db) > 0;
        noteWrite();
        if (!gone[size_t(pos)]) {
            gone[size_t(pos)] = 1;
            ++goneCount;
        }
        if (existed && counted > 0) --counted;
        currentGone = true;
        if (!existed) raiseDao(3167);
    }

    // ------------------------------------------------------------ finding
    QString criteriaSql(const QString& criteria) { return translateExpression(criteria, *db); }

    void find(const QString& criteria, long from, int dir) {
        checkOpen();
        if (editMode != dbEditNone) cancelEdit();
        const QString expr = criteriaSql(criteria);
        long found = -1;
        if (keyset) {
            std::unordered_set<qint64> hits;
            const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE (%2)").arg(quoteIdent(table), expr);
            Stmt st(db->db, sql);
            if (!st) db->fail(st.prepareRc(), criteria, 3008);
            int rc;
            while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) hits.insert(sqlite3_column_int64(st.get(), 0));
            if (rc != SQLITE_DONE) db->fail(rc, criteria, 3008);
            for (long i = from; i >= 0 && i < size(); i += dir)
                if (!gone[size_t(i)] && hits.count(keys[size_t(i)])) {
                    found = i;
                    break;
                }
        } else {
            // Each row's values stand in for the columns of a one-row select.
            QStringList parts;
            for (size_t c = 0; c < cols.size(); ++c) {
                QString p = QStringLiteral("?%1").arg(c + 1);
                if (isTextType(cols[c].def.Type)) p += QStringLiteral(" COLLATE JETTEXT");
                parts << p + QStringLiteral(" AS ") + quoteIdent(cols[c].name);
            }
            const QString sql = QStringLiteral("SELECT (%1) FROM (SELECT %2)").arg(expr, parts.join(QStringLiteral(", ")));
            Stmt st(db->db, sql);
            if (!st) db->fail(st.prepareRc(), criteria, 3008);
            for (long i = from; i >= 0 && i < size(); i += dir) {
                sqlite3_reset(st.get());
                for (size_t c = 0; c < cols.size(); ++c) bindValue(st.get(), int(c + 1), rows[size_t(i)][c]);
                const int rc = sqlite3_step(st.get());
                if (rc != SQLITE_ROW) db->fail(rc, criteria, 3008);
                if (sqlite3_column_type(st.get(), 0) != SQLITE_NULL && sqlite3_column_double(st.get(), 0) != 0) {
                    found = i;
                    break;
                }
            }
        }
        noMatch = found < 0;
        if (found >= 0) {
            pos = found;
            settle(dir);
        }
    }

    long indexOfKey(qint64 id) {
        if (keyPos.empty())
            for (long i = 0; i < long(keys.size()); ++i) keyPos[keys[size_t(i)]] = i;
        auto it = keyPos.find(id);
        return it == keyPos.end() ? -1 : it->second;
    }
};

}  // namespace detail

// ---------------------------------------------------------------- Database::OpenRecordset
std::unique_ptr<Recordset> Database::OpenRecordset(const QString& source, int type, int options) {
    DatabaseImpl& d = *impl_;
    d.checkOpen();
    d.injected();
    d.checkSchema();
    auto rs = std::make_unique<RecordsetImpl>();
    rs->db = &d;
    rs->type = type == 0 ? dbOpenDynaset : type;
    rs->options = options;
    rs->source = source;

    // A bare table name opens the table; anything else is a query.
    const QString trimmed = source.trimmed();
    QString tableName;
    if (!trimmed.contains(QLatin1Char(' ')) && !trimmed.isEmpty()) {
        tableName = trimmed;
        if (tableName.startsWith(QLatin1Char('[')) && tableName.endsWith(QLatin1Char(']')))
            tableName = tableName.mid(1, tableName.size() - 2);
    }
    Translation tr;
    if (!tableName.isEmpty()) {
        d.requireTable(tableName);
        tr = translate(QStringLiteral("Select * From [%1]").arg(tableName), d);
    } else {
        tr = d.translateCached(source, true);
        if (tr.kind != StatementKind::Select) raiseDao(3219);
    }
    const bool wantsKeyset = rs->type != dbOpenSnapshot && rs->type != dbOpenForwardOnly && tr.singleTable;
    if (wantsKeyset) {
        rs->info = d.tableShared(tr.fromTable);
        if (!rs->info) raiseWith(3078, {tr.fromTable});
        rs->table = rs->info->name;
        rs->keyset = true;
        rs->updatable = !(options & dbReadOnly) && !d.readOnly;
        QStringList colSql;
        for (const auto& oc : tr.columns) {
            const int k = rs->info->find(oc.column);
            if (k < 0) raiseWith(3061, {oc.column});
            const FieldDef& f = rs->info->fields[size_t(k)];
            rs->addColumn(oc.name, f, f.Name);
            colSql << quoteIdent(f.Name);
        }
        QString order = tr.orderSql.isEmpty() ? QStringLiteral("rowid") : tr.orderSql + QStringLiteral(", rowid");
        rs->keysetSql = QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3")
                            .arg(quoteIdent(rs->table),
                                 tr.whereSql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + tr.whereSql, order);
        const QString cols = colSql.join(QStringLiteral(", "));
        rs->fetchRange = Stmt(d.db, QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid")
                                        .arg(cols.isEmpty() ? QString() : QStringLiteral(", ") + cols, quoteIdent(rs->table)));
        QStringList marks;
        for (long k = 1; k <= RecordsetImpl::kBlock; ++k) marks << QStringLiteral("?%1").arg(k);
        rs->fetchList = Stmt(d.db, QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid IN (%3)")
                                       .arg(cols.isEmpty() ? QString() : QStringLiteral(", ") + cols, quoteIdent(rs->table),
                                            marks.join(QLatin1Char(','))));
        if (!rs->fetchRange) d.fail(rs->fetchRange.prepareRc(), source, 3008);
        if (!rs->fetchList) d.fail(rs->fetchList.prepareRc(), source, 3008);
        if (options & dbDenyWrite) {
            if (!d.lock.lockTable(rs->table)) raiseWith(3262, {rs->table});
            rs->denyHeld = true;
        }
    } else {
        rs->selectSql = tr.sql;
        if (tr.columnsKnown) rs->known = tr.columns;
    }
    d.recordsets.push_back(rs.get());
    try {
        rs->start();
    } catch (...) {
        rs->close();
        throw;
    }
    return std::unique_ptr<Recordset>(new Recordset(std::move(rs)));
}

namespace detail {
void DatabaseImpl::detachRecordset(RecordsetImpl* rs) { rs->close(); }
}  // namespace detail

// ---------------------------------------------------------------- Recordset
Recordset::Recordset(std::unique_ptr<RecordsetImpl> impl) : impl_(std::move(impl)) {}
Recordset::~Recordset() = default;

int Recordset::Type() const { return impl_->type; }
bool Recordset::Updatable() const { return impl_->updatable; }
bool Recordset::IsOpen() const { return impl_->db != nullptr; }

bool Recordset::Eof() const {
    impl_->checkOpen();
    return impl_->eof;
}
bool Recordset::Bof() const {
    impl_->checkOpen();
    return impl_->bof;
}

void Recordset::MoveFirst() {
    RecordsetImpl& r = *impl_;
    r.beforeMove();
    if (r.liveCount() == 0) raiseDao(3021);
    r.pos = 0;
    r.settle(+1);
}

void Recordset::MoveLast() {
    RecordsetImpl& r = *impl_;
    r.beforeMove();
    if (r.liveCount() == 0) raiseDao(3021);
    r.pos = r.size() - 1;
    r.settle(-1);
    r.counted = std::max(r.counted, r.size());
}

void Recordset::MoveNext() {
    RecordsetImpl& r = *impl_;
    r.beforeMove();
    if (r.eof) raiseDao(3021);
    ++r.pos;
    r.settle(+1);
}

void Recordset::MovePrevious() {
    RecordsetImpl& r = *impl_;
    r.beforeMove();
    if (r.bof) raiseDao(3021);
    --r.pos;
    r.settle(-1);
}

void Recordset::Move(long rows) {
    RecordsetImpl& r = *impl_;
    r.beforeMove();
    if (rows == 0) {
        r.requireCurrent();
        r.blockStart = -1;  // re-read the row
        return;
    }
    if ((rows > 0 && r.eof) || (rows < 0 && r.bof)) raiseDao(3021);
    const int dir = rows > 0 ? 1 : -1;
    long steps = rows > 0 ? rows : -rows;
    while (steps-- > 0 && r.pos >= 0 && r.pos < r.size()) {
        r.pos += dir;
        r.settle(dir);
    }
}

long Recordset::RecordCount() const {
    const RecordsetImpl& r = *impl_;
    r.checkOpen();
    return std::min(r.counted, r.liveCount());
}

long Recordset::AbsolutePosition() const {
    const RecordsetImpl& r = *impl_;
    r.checkOpen();
    if (!r.hasCurrent()) return -1;
    if (!r.keyset || r.goneCount == 0) return r.pos;
    long p = 0;
    for (long i = 0; i < r.pos; ++i)
        if (!r.gone[size_t(i)]) ++p;
    return p;
}

void Recordset::SetAbsolutePosition(long position) {
    RecordsetImpl& r = *impl_;
    r.beforeMove();
    if (position < 0 || position >= r.liveCount()) raiseDao(3001);
    long i = position;
    if (r.goneCount > 0) {
        long live = -1;
        for (i = 0; i < r.size(); ++i)
            if (!r.isGone(i) && ++live == position) break;
    }
    r.pos = i;
    r.settle(+1);
}

static QByteArray bookmarkOf(qint64 v) {
    QByteArray b(8, Qt::Uninitialized);
    qToLittleEndian<qint64>(v, b.data());
    return b;
}

QByteArray Recordset::Bookmark() const {
    const RecordsetImpl& r = *impl_;
    r.checkOpen();
    r.requireCurrent();
    return bookmarkOf(r.keyset ? r.keys[size_t(r.pos)] : qint64(r.pos));
}

void Recordset::SetBookmark(const QByteArray& bookmark) {
    RecordsetImpl& r = *impl_;
    r.beforeMove();
    if (bookmark.size() != 8) raiseDao(3159);
    const qint64 v = qFromLittleEndian<qint64>(bookmark.constData());
    long i = r.keyset ? r.indexOfKey(v) : long(v);
    if (i < 0 || i >= r.size() || r.isGone(i)) raiseDao(3159);
    r.pos = i;
    r.settle(+1);
    if (r.pos != i) raiseDao(3167);
}

QByteArray Recordset::LastModified() const {
    const RecordsetImpl& r = *impl_;
    r.checkOpen();
    if (!r.hasLastModified) raiseDao(3021);
    return bookmarkOf(r.lastModified);
}

void Recordset::FindFirst(const QString& criteria) { impl_->find(criteria, 0, +1); }
void Recordset::FindLast(const QString& criteria) { impl_->find(criteria, impl_->size() - 1, -1); }
void Recordset::FindNext(const QString& criteria) {
    RecordsetImpl& r = *impl_;
    r.find(criteria, r.bof ? 0 : r.pos + (r.currentGone ? 0 : 1), +1);
}
void Recordset::FindPrevious(const QString& criteria) {
    RecordsetImpl& r = *impl_;
    r.find(criteria, r.eof ? r.size() - 1 : r.pos - 1, -1);
}
bool Recordset::NoMatch() const { return impl_->noMatch; }

int Recordset::FieldCount() const { return int(impl_->cols.size()); }

Field Recordset::Fields(int index) {
    impl_->checkOpen();
    if (index < 0 || index >= int(impl_->cols.size())) raiseDao(3265);
    return Field(this, index);
}

Field Recordset::Fields(const QString& name) {
    impl_->checkOpen();
    auto it = impl_->colIndex.constFind(name.toCaseFolded());
    if (it == impl_->colIndex.constEnd()) raiseDao(3265);
    return Field(this, it.value());
}

QStringList Recordset::FieldNames() const {
    QStringList n;
    for (const auto& c : impl_->cols) n << c.name;
    return n;
}
int Recordset::FieldType(int index) const { return impl_->cols.at(size_t(index)).def.Type; }
int Recordset::FieldSize(int index) const { return impl_->cols.at(size_t(index)).def.Size; }

void Recordset::AddNew() {
    RecordsetImpl& r = *impl_;
    r.checkOpen();
    r.checkUpdatable();
    r.buffer.clear();
    for (const auto& c : r.cols) r.buffer.push_back(r.defaultFor(c));
    r.dirty.assign(r.cols.size(), 0);
    r.editMode = dbEditAdd;
}

void Recordset::Edit() {
    RecordsetImpl& r = *impl_;
    r.checkOpen();
    r.checkUpdatable();
    r.blockStart = -1;  // edit the row as it is now
    r.buffer = r.currentRow();
    r.dirty.assign(r.cols.size(), 0);
    r.editMode = dbEditInProgress;
}

void Recordset::Update() { impl_->update(); }

void Recordset::CancelUpdate() {
    RecordsetImpl& r = *impl_;
    r.checkOpen();
    if (r.editMode == dbEditNone) raiseDao(3020);
    r.cancelEdit();
}

void Recordset::Delete() { impl_->remove(); }

int Recordset::EditMode() const { return impl_->editMode; }

void Recordset::Requery() {
    RecordsetImpl& r = *impl_;
    r.checkOpen();
    r.db->checkSchema();
    r.start();
}

void Recordset::Close() { impl_->close(); }

// ---------------------------------------------------------------- Field
QString Field::Name() const { return rs_->impl_->cols.at(size_t(index_)).name; }
int Field::Type() const { return rs_->impl_->cols.at(size_t(index_)).def.Type; }
int Field::Size() const { return rs_->impl_->cols.at(size_t(index_)).def.Size; }

Variant Field::Value() const {
    RecordsetImpl& r = *rs_->impl_;
    r.checkOpen();
    if (r.editMode != dbEditNone) return r.buffer[size_t(index_)];
    return r.currentRow()[size_t(index_)];
}

void Field::SetValue(const Variant& v) {
    RecordsetImpl& r = *rs_->impl_;
    r.checkOpen();
    if (!r.updatable) raiseDao(3027);
    if (r.editMode == dbEditNone) raiseDao(3020);
    const auto& col = r.cols[size_t(index_)];
    Variant converted;
    try {
        converted = convertForField(v, col.def);
    } catch (const runtime::RuntimeError& e) {
        // A value that cannot become the field's type is refused here, before anything is written.
        throw DaoError(e.number(), e.description());
    }
    r.buffer[size_t(index_)] = converted;
    r.dirty[size_t(index_)] = 1;
}

}  // namespace dao
