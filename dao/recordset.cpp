// Recordsets. A dynaset or table recordset over one table is a keyset: the rowids are fixed when
// it opens (rows it adds itself go to the end), and values are read when a row is visited, in
// small blocks that are dropped as soon as anything in the process writes, so updates made by
// Execute while it is open are seen. Rows deleted meanwhile are skipped. Every other source
// (joins, groups, expressions, snapshots) is read-only and holds its rows as they were when it
// opened: they are read a block at a time as the caller reaches them (see
// DatabaseImpl::pendingReads), so a grid over a large join reads one screen, not the whole set.
#include "dao/dao_internal.h"

#include "runtime/functions.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <unordered_set>

namespace dao {

using namespace detail;

namespace detail {

class RecordsetImpl {
public:
    static constexpr long kBlock = 256;

    DatabaseImpl* db = nullptr;
    int type = dbOpenDynaset;
    int options = 0;
    bool updatable = false;
    bool keyset = false;
    QString source;
    QList<Variant> parameters;  // the values of the source's "?", bound whenever it is read

    struct Col {
        QString name;
        FieldDef def;      // type, size; for updatable columns the base field
        QString base;      // base column name (updatable)
    };
    std::vector<Col> cols;
    QHash<QString, int> colIndex;  // case-folded name, once `indexed`
    bool indexed = false;

    // keyset
    std::shared_ptr<TableInfo> info;
    bool everyField = false;  // the columns are the fields of `info`, in its order
    QString table;
    QString keysetSql;
    std::vector<qint64> keys;
    std::vector<char> gone;  // rows deleted (by us or found missing)
    // A plain walk of a table whose rowids are never reused loads its keys a block at a time,
    // together with the values: the members are the rows up to the highest rowid at opening.
    bool lazy = false;
    bool complete = true;
    static constexpr qint64 kKeysReservedAtMost = qint64(1) << 20;
    // Rows this recordset added while its keys were still being read: they join the set after
    // the last member, once that is read, so that adding a row reads no key it does not need.
    std::vector<qint64> addedBeyond;
    qint64 highWater = 0;
    long goneCount = 0;
    std::unordered_map<qint64, long> keyPos;  // built on first bookmark lookup
    // materialized
    QString selectSql;
    // The source's translation, and the same when it traced its output columns to base columns
    // (their types).
    std::shared_ptr<const Translation> translated, known;
    std::vector<std::vector<Variant>> rows;
    // While the rows are being read (`complete` false): the open statement, the type each column
    // is read as, and the columns whose whole numbers are kept as Double (a column of an
    // expression that gave a fraction somewhere).
    Lease rowsStmt;
    // The held values that their field cannot hold (a Date or Currency out of the type's range,
    // written by another program), by row and column (`unreadableAt`): each is kept as the
    // engine holds it and raises 3349 when it is read, so that it stops neither the set nor
    // a walk over its row.
    std::unordered_set<qint64> unreadable;
    qint64 unreadableAt(long i, size_t c) const { return qint64(i) * qint64(rowTypes.size()) + qint64(c); }
    std::vector<int> rowTypes;
    std::vector<char> widened;
    // The number of a query's rows, counted without reading them (-1: not counted).
    long rowsCounted = -1;
    // A forward-only set keeps only the block of rows the walk is in: `rows` begins with the row
    // at `rowsBase`, the rows before it are gone (a move back to one is refused with 3219).
    bool forwardOnly = false;
    long rowsBase = 0;
    // The value of column c in row i of the rows held.
    Variant rowValue(long i, size_t c) const {
        if (i < rowsBase) raiseDao(3219);
        if (rawRows) return rawValue(rowCells[size_t(i - rowsBase) * rowTypes.size() + c], rowTypes[c]);
        if (!unreadable.empty() && unreadable.count(unreadableAt(i, c))) raiseDao(3349);
        return rows[size_t(i - rowsBase)][c];
    }
    // The same, a value its field cannot hold given as the engine holds it: what a search
    // compares, which reads no field for the caller.
    Variant heldValue(long i, size_t c) const {
        if (i < rowsBase) raiseDao(3219);
        if (rawRows) {
            const Cell& cell = rowCells[size_t(i - rowsBase) * rowTypes.size() + c];
            try {
                return rawValue(cell, rowTypes[c]);
            } catch (const DaoError&) {
                return rawValue(cell, 0);
            }
        }
        return rows[size_t(i - rowsBase)][c];
    }

    // Counted by the engine while the rows are still being read: the statement runs in the read
    // the open one holds, so it counts the very rows the set will give.
    long countRows() {
        // An engine that holds the rows of the open read already counts them without a statement
        // of its own, which would read the rows as they are now, not as the set opened.
        if (rowsCounted < 0 && rowsStmt && rowsStmt->rowsHeld() >= 0) rowsCounted = rowsStmt->rowsHeld();
        if (rowsCounted < 0) {
            const QString sql = QStringLiteral("SELECT count(*) FROM (%1) AS counted").arg(selectSql);
            Lease st = db->lease(sql, source);
            bindParameters(*st.get(), parameters);
            const int rc = st.get()->step();
            if (rc != SQLITE_ROW) db->fail(rc, source, 3008);
            rowsCounted = long(st.get()->columnInt64(0));
        }
        return rowsCounted;
    }

    long pos = 0;
    bool bof = true, eof = true;
    long counted = 0;      // RecordCount as DAO gives it
    bool currentGone = false;
    bool noMatch = false;

    // Cache of the keyset block holding the current row. Cells keep SQLite's value as it came;
    // a Variant is made only for the fields the caller reads. A cell holds one value in 16 bytes,
    // so that a walk's long block stays small.
    struct Cell {
        union {
            qint64 i;     // SQLITE_INTEGER
            double d;     // SQLITE_FLOAT
            quint32 off;  // SQLITE_TEXT, SQLITE_BLOB: where the bytes begin
        };
        quint32 len;
        int kind;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
    };
    // An engine value kept in `cell`, its text or bytes appended to `bytes`. `textual`: a binary
    // value is kept as the text the engine reads it as.
    static void readCell(const Stmt& st, int c, Cell& cell, std::string& bytes, bool textual) {
        qint64 whole = 0;
        double real = 0;
        const char* p = nullptr;
        int n = 0;
        cell.kind = st.column(c, &whole, &real, &p, &n, textual);
        switch (cell.kind) {
        case SQLITE_INTEGER: cell.i = whole; break;
        case SQLITE_FLOAT: cell.d = real; break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            cell.off = quint32(bytes.size());
            cell.len = quint32(n);
            if (n > 0) bytes.append(p, size_t(n));
            break;
        }
        default: break;
        }
    }
    long blockStart = -1;
    long blockRows = 0;
    // A block row holds the fetched fields' cells side by side, in `fetched` order: a walk that
    // reads three fields of a wide table keeps three cells a row, not the table's width.
    size_t stride = 0;  // cells of a row of the block: the fields fetched when it was filled
    // Column c (fetched) of the block's row `at` (counted from the block's start).
    const Cell& blockCell(long at, size_t c) const { return cells[size_t(at) * stride + size_t(slot[c])]; }
    quint64 blockGen = 0;
    std::vector<Cell> cells;
    std::string arena;
    std::vector<char> blockHas;
    // Other connections' commits are seen when a row of the block is visited again: the block
    // keeps the database's data version of its fetch and the rows visited since.
    qint64 blockDataVersion = 0;
    std::vector<char> blockSeen;
    // A forward-only set whose columns' types are all known keeps its block as the engine gave
    // it: a Variant is made only for the fields the caller reads, when it reads them (a walk
    // reads a few of them, each once). `rowCells` holds `rawCount` rows of rowTypes.size() cells;
    // a text or binary value is in `rowArena`.
    bool rawRows = false;
    std::vector<Cell> rowCells;
    std::string rowArena;
    long rawCount = 0;

    void readRawRow(const Stmt& st, Cell* row) {
        for (size_t c = 0; c < rowTypes.size(); ++c) readCell(st, int(c), row[c], rowArena, isTextType(rowTypes[c]));
    }

    // A held cell as columnValue reads the engine's value for the same type: by the one reading
    // of a stored value, whichever kind of set holds it.
    static Variant valueOf(const Cell& cell, const char* bytes, int type) {
        switch (cell.kind) {
        case SQLITE_INTEGER: return storedValue(cell.kind, cell.i, 0, nullptr, 0, type);
        case SQLITE_FLOAT: return storedValue(cell.kind, 0, cell.d, nullptr, 0, type);
        case SQLITE_TEXT:
        case SQLITE_BLOB: return storedValue(cell.kind, 0, 0, bytes + cell.off, qsizetype(cell.len), type);
        default: return Variant::null();
        }
    }
    Variant rawValue(const Cell& cell, int type) const { return valueOf(cell, rowArena.data(), type); }

    bool ascending = true;  // keys in rowid order (no Order By): finds can stop at the first hit
    // Only the fields the caller has read are fetched; reading another one widens the fetch.
    // The statements come from the database's pool when they are needed: a block of keys in
    // order is read as a range, any other block by a list of as many keys as it holds (rounded
    // up to a power of two, so that a handful of texts serve every size).
    std::vector<char> wanted;
    std::vector<int> fetched;
    std::vector<int> slot;  // per column: its cell's place in a block row, -1 when not fetched
    QString fetchColumns;  // ", col, col" of the fetched fields
    Lease fetchRange, fetchList, lazyStmt;
    long fetchListSize = 0;

    void prepareFetch() {
        fetched.clear();
        slot.assign(cols.size(), -1);
        fetchColumns.clear();
        const bool all = everyField && std::find(wanted.begin(), wanted.end(), 0) == wanted.end();
        for (size_t c = 0; c < cols.size(); ++c)
            if (wanted[c]) {
                slot[c] = int(fetched.size());
                fetched.push_back(int(c));
                if (!all) fetchColumns += QStringLiteral(", ") + quoteIdent(cols[c].base);
            }
        if (all) {
            if (info->everyFieldFetch.isEmpty())
                for (size_t c = 0; c < cols.size(); ++c) info->everyFieldFetch += QStringLiteral(", ") + quoteIdent(cols[c].base);
            fetchColumns = info->everyFieldFetch;
        }
        fetchRange = Lease();
        fetchList = Lease();
        lazyStmt = Lease();
        blockStart = -1;
    }

    Stmt* rangeStatement() {
        if (!fetchRange)
            fetchRange = db->lease(QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid")
                                       .arg(fetchColumns, quoteIdent(table)),
                                   source);
        return fetchRange.get();
    }

    Stmt* listStatement(long keyCount) {
        long size = 1;
        while (size < keyCount) size *= 2;
        if (!fetchList || fetchListSize != size) {
            fetchList = Lease();
            QStringList marks;
            for (long k = 1; k <= size; ++k) marks << QStringLiteral("?%1").arg(k);
            fetchList = db->lease(QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid IN (%3)")
                                      .arg(fetchColumns, quoteIdent(table), marks.join(QLatin1Char(','))),
                                  source);
            fetchListSize = size;
        }
        return fetchList.get();
    }

    // A set of a few rows (a lookup by code) fetches every field at the first read: one row read
    // whole costs less than a read for each further field the caller asks for.
    static constexpr long kFetchedWhole = 8;
    void want(size_t c) {
        if (wanted[c]) return;
        if (complete && long(keys.size()) <= kFetchedWhole) std::fill(wanted.begin(), wanted.end(), 1);
        else wanted[c] = 1;
        prepareFetch();
    }

    int editMode = dbEditNone;
    std::vector<Variant> buffer;
    std::vector<char> dirty;
    // The row as Edit read it, value for value as stored: Update writes only while the row
    // still holds exactly these.
    std::vector<Cell> original;
    QByteArray originalArena;
    qint64 lastModified = 0;
    bool hasLastModified = false;
    std::unordered_map<QByteArray, Lease> insertStmts;

    bool denyHeld = false;

    ~RecordsetImpl() { close(); }

    long size() const {
        if (!complete) const_cast<RecordsetImpl*>(this)->completeKeys();
        return loaded();
    }
    long loaded() const {
        return keyset ? long(keys.size()) : rowsBase + (rawRows ? rawCount : long(rows.size()));
    }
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
        fetchRange = Lease();
        fetchList = Lease();
        lazyStmt = Lease();
        stopReading();
        findStmt.reset();
        counterStmt.reset();
        insertStmts.clear();
        auto& list = db->recordsets;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        db = nullptr;
    }

    // ------------------------------------------------------------ loading
    void addColumn(const QString& name, const FieldDef& def, const QString& base) {
        cols.push_back({name, def, base});
    }

    // The column of a name, without regard to case; -1 when there is none. Of two columns with
    // one name the later answers. A set of a few columns, such as a lookup's, is searched: an
    // index made for each of thousands of small sets would cost more than it saves. A wider set is
    // indexed when it is first asked by name.
    static constexpr size_t kSearchedColumns = 8;
    int columnOf(const QString& name) {
        if (!indexed && cols.size() <= kSearchedColumns) {
            for (size_t c = cols.size(); c-- > 0;)
                if (cols[c].name.compare(name, Qt::CaseInsensitive) == 0) return int(c);
            return -1;
        }
        if (!indexed) {
            colIndex.clear();
            for (size_t c = 0; c < cols.size(); ++c) colIndex.insert(cols[c].name.toCaseFolded(), int(c));
            indexed = true;
        }
        // A walk asks for the same few names row after row: each is found again by its exact
        // text, without folding it anew.
        for (const auto& [asked, at] : recentNames)
            if (at >= 0 && asked == name) return at;
        const auto it = colIndex.constFind(name.toCaseFolded());
        const int at = it == colIndex.constEnd() ? -1 : it.value();
        if (at >= 0) recentNames[recentNext++ % recentNames.size()] = {name, at};
        return at;
    }
    std::array<std::pair<QString, int>, 4> recentNames{{{QString(), -1}, {QString(), -1}, {QString(), -1}, {QString(), -1}}};
    size_t recentNext = 0;

    // The rest of the keys, without values (of a query's rows: the rest of the rows).
    void completeKeys() {
        if (complete) return;
        if (!keyset) {
            readRows(-1);
            return;
        }
        Lease st = db->lease(QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ?1 AND rowid <= ?2 ORDER BY rowid")
                                 .arg(quoteIdent(table)),
                             source);
        makeRoomForTheWalk();
        st.get()->bindInt64(1, keys.empty() ? std::numeric_limits<qint64>::min() : keys.back());
        st.get()->bindInt64(2, highWater);
        int rc;
        while ((rc = st.get()->step()) == SQLITE_ROW) {
            keys.push_back(st.get()->columnInt64(0));
            gone.push_back(0);
        }
        if (rc != SQLITE_DONE) db->fail(rc, source, 3008);
        keysComplete();
    }

    // The members' rowids lie from 1 to the highest: once a set reads past its first block it is
    // taken to walk on, and room for every key at once spares the copies of the keys as they grow,
    // which cost more than reading them. A set that reads a row or two (most lookups and postings
    // open such sets by the dozen) is not given that room. Memory not reached stays untouched; a
    // table numbered far beyond its rows grows as it goes.
    void makeRoomForTheWalk() {
        const size_t room = size_t(std::clamp<qint64>(highWater, 0, kKeysReservedAtMost));
        if (keys.capacity() >= room) return;
        keys.reserve(room);
        gone.reserve(room);
    }

    void keysComplete() {
        complete = true;
        for (const qint64 id : addedBeyond) appendKey(id);
        addedBeyond.clear();
    }

    void appendKey(qint64 id) {
        if (!keys.empty() && id <= keys.back()) ascending = false;
        keys.push_back(id);
        gone.push_back(0);
        if (!keyPos.empty()) keyPos[id] = long(keys.size()) - 1;
    }

    // The next block of keys with their values (lazy keysets), or of a query's rows.
    void loadMore() {
        if (!keyset) {
            readRows(kBlock);
            return;
        }
        if (!lazyStmt)
            // The members' last row is told here, not by the statement, which is spared a test of
            // every row; the block's length bounds what a server sends at once.
            lazyStmt = db->lease(QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid > ?1 ORDER BY rowid LIMIT ?2")
                                     .arg(fetchColumns, quoteIdent(table)),
                                 source);
        Stmt& st = *lazyStmt.get();
        st.reset();
        st.bindInt64(1, keys.empty() ? std::numeric_limits<qint64>::min() : keys.back());
        const long s = long(keys.size());
        if (s >= kBlock) makeRoomForTheWalk();
        const long block = walkBlock();
        st.bindInt64(2, block);
        const size_t ncols = fetched.size();
        stride = ncols;
        // Every cell of a returned row is overwritten.
        if (cells.size() < size_t(block) * ncols) cells.resize(size_t(block) * ncols);
        arena.clear();
        int rc = SQLITE_DONE;
        long n = 0;
        while (n < block && (rc = st.step()) == SQLITE_ROW) {
            const qint64 id = st.columnInt64(0);
            if (id > highWater) {
                rc = SQLITE_DONE;
                break;
            }
            keys.push_back(id);
            gone.push_back(0);
            readCells(st, cells.data() + size_t(n) * ncols);
            ++n;
        }
        st.reset();
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) db->fail(rc, source, 3008);
        blockStart = s;
        blockRows = n;
        if (n < block) keysComplete();
        blockHas.assign(size_t(n), 1);
        stampBlock();
    }

    // Each block of a lazy walk ends the engine's read and begins another, which costs more than
    // the block's rows when blocks are short. A walk that goes on past its first blocks is read in
    // longer ones; a grid's first screen and a lookup still read one short block.
    static constexpr long kLongestWalkBlock = 8 * kBlock;
    long lazyBlocks = 0;  // blocks loaded since the keys were begun
    long walkBlock() {
        const long block = std::min(kBlock << std::min(lazyBlocks, 3L), kLongestWalkBlock);
        ++lazyBlocks;
        return block;
    }

    void stampBlock() {
        blockGen = g_writeGeneration.load(std::memory_order_relaxed);
        blockDataVersion = db->dataVersionRead();  // the fetch has just read
        blockSeen.assign(size_t(blockRows), 0);
    }

    void loadKeys() {
        keys.clear();
        gone.clear();
        goneCount = 0;
        keyPos.clear();
        addedBeyond.clear();
        lazyBlocks = 0;
        if (lazy) {
            complete = false;
            Lease st = db->lease(QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteIdent(table)), source);
            const int rc = st.get()->step();
            if (rc != SQLITE_ROW) db->fail(rc, source, 3008);
            highWater = st.get()->columnInt64(0);
            if (st.get()->columnType(0) == SQLITE_NULL) complete = true;
            blockStart = -1;
            ascending = true;
            return;
        }
        Lease st = db->lease(keysetSql, source, 3008, &translated->keysetPool);
        bindParameters(*st.get(), parameters);
        int rc;
        while ((rc = st.get()->step()) == SQLITE_ROW) keys.push_back(st.get()->columnInt64(0));
        if (rc != SQLITE_DONE) db->fail(rc, source, 3008);
        gone.assign(keys.size(), 0);
        blockStart = -1;
        ascending = std::is_sorted(keys.begin(), keys.end());
    }

    void stopReading() {
        if (!rowsStmt) return;
        rowsStmt = Lease();
        if (!complete && db) --db->pendingReads;
        complete = true;
    }

    // Up to `count` more rows of a query (every row left when negative); with `replace`, in
    // place of the rows held, which the walk has passed.
    void readRows(long count, bool replace = false) {
        if (complete) return;
        Stmt& st = *rowsStmt.get();
        const int n = int(rowTypes.size());
        int rc = SQLITE_ROW;
        if (rawRows) {
            if (replace) {
                rowsBase += rawCount;
                rawCount = 0;
                rowArena.clear();
            }
            for (long k = 0; count < 0 || k < count; ++k) {
                rc = st.step();
                if (rc != SQLITE_ROW) break;
                if (rowCells.size() < size_t(rawCount + 1) * size_t(n)) rowCells.resize(size_t(rawCount + 1) * size_t(n));
                readRawRow(st, &rowCells[size_t(rawCount) * size_t(n)]);
                ++rawCount;
            }
        }
        if (replace && !rawRows) rowsBase += long(rows.size());
        size_t at = replace ? 0 : rows.size();
        for (long k = 0; !rawRows && (count < 0 || k < count); ++k) {
            rc = st.step();
            if (rc != SQLITE_ROW) break;
            if (at >= rows.size()) {
                rows.emplace_back();
                rows.back().reserve(size_t(n));
            }
            std::vector<Variant>& row = rows[at];
            row.resize(size_t(n));
            for (int c = 0; c < n; ++c) {
                try {
                    row[size_t(c)] = columnValue(st, c, rowTypes[size_t(c)]);
                } catch (const DaoError&) {
                    row[size_t(c)] = columnValue(st, c, 0);
                    unreadable.insert(unreadableAt(rowsBase + long(at), size_t(c)));
                }
                if (widened[size_t(c)] && row[size_t(c)].type() == runtime::VarType::Long)
                    row[size_t(c)] = Variant(row[size_t(c)].toDouble());
            }
            ++at;
        }
        if (replace && !rawRows) rows.resize(at);
        if (rc == SQLITE_ROW) return;
        if (rc != SQLITE_DONE) {
            try {
                db->fail(rc, source, 3008);
            } catch (...) {
                stopReading();
                throw;
            }
        }
        stopReading();
    }

    void loadRows() {
        stopReading();
        unreadable.clear();
        rows.clear();
        rowCells.clear();
        rowArena.clear();
        rawCount = 0;
        rowsBase = 0;
        rowsCounted = -1;
        rowsStmt = db->lease(selectSql, source, 3008, &translated->pool);
        complete = false;
        ++db->pendingReads;
        Stmt& st = *rowsStmt.get();
        st.streamRows();
        bindParameters(st, parameters);
        const int n = st.columnCount();
        const bool fresh = cols.empty();
        rowTypes.assign(size_t(n), 0);
        widened.assign(size_t(n), 0);
        for (int c = 0; c < n; ++c) {
            if (!fresh && c < int(cols.size())) rowTypes[size_t(c)] = cols[size_t(c)].def.Type;
            else if (known && c < int(known->columns.size())) rowTypes[size_t(c)] = known->columns[size_t(c)].type;
        }
        rawRows = forwardOnly && std::find(rowTypes.begin(), rowTypes.end(), 0) == rowTypes.end();
        // Named now: the statement goes back to the pool once its last row is read.
        QStringList names;
        if (fresh)
            for (int c = 0; c < n; ++c) names << st.columnName(c);
        readRows(kBlock);
        if (!fresh) return;
        // An expression takes the type of its values: the first text, binary or fraction among
        // them decides; whole numbers alone leave it open until every row has been read.
        auto typeOf = [&](int c, FieldDef& f) {
            f.Type = dbText;
            f.Size = 255;
            for (const auto& row : rows) {
                const Variant& v = row[size_t(c)];
                if (v.isNull()) continue;
                if (v.isString()) return true;
                if (v.type() == runtime::VarType::Binary) {
                    f.Type = dbLongBinary;
                    f.Size = 0;
                    return true;
                }
                if (v.type() == runtime::VarType::Long) {
                    f.Type = dbLong;
                    f.Size = 4;
                    continue;
                }
                f.Type = dbDouble;
                f.Size = 8;
                return true;
            }
            return false;
        };
        for (int c = 0; c < n && !complete; ++c) {
            FieldDef f;
            if (!rowTypes[size_t(c)] && !typeOf(c, f)) readRows(-1);
        }
        for (int c = 0; c < n; ++c) {
            FieldDef f;
            f.Name = names[c];
            if (rowTypes[size_t(c)]) {
                f.Type = rowTypes[size_t(c)];
                const OutColumn& oc = known->columns[size_t(c)];
                f.Size = oc.size ? oc.size : defaultSize(f.Type);
                addColumn(f.Name, f, oc.column);
                continue;
            }
            typeOf(c, f);
            addColumn(f.Name, f, QString());
            if (f.Type == dbDouble) {
                widened[size_t(c)] = 1;
                for (auto& row : rows) {
                    Variant& v = row[size_t(c)];
                    if (v.type() == runtime::VarType::Long) v = Variant(v.toDouble());
                }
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
        bof = eof = loaded() == 0 && complete;
        counted = 0;
        // Keys just read name rows that are there: before any field is wanted, reading the first
        // row again would tell nothing. Its values are fetched when the caller first reads one.
        if (!eof && !(keyset && !lazy && fetched.empty())) settle(+1);
        counted = eof ? 0 : 1;
    }

    // Fetches the block of keys holding index i; rows no longer there are marked gone.
    void fetchBlock(long i) {
        const long s = (i / kBlock) * kBlock;
        const long e = std::min(loaded(), s + kBlock);
        const size_t ncols = fetched.size();
        stride = ncols;
        blockRows = e - s;
        // Sized to the block: a one-row lookup makes room for one row, not for a full block.
        if (cells.size() < size_t(blockRows) * ncols) cells.resize(size_t(blockRows) * ncols);
        arena.clear();  // keeps its capacity from block to block
        blockHas.assign(size_t(blockRows), 0);
        qint64 lo = keys[size_t(s)], hi = keys[size_t(s)];
        bool inOrder = true;
        for (long k = s + 1; k < e; ++k) {
            if (keys[size_t(k)] <= keys[size_t(k - 1)]) inOrder = false;
            lo = std::min(lo, keys[size_t(k)]);
            hi = std::max(hi, keys[size_t(k)]);
        }
        Stmt* stp;
        if (inOrder && hi - lo < 4 * kBlock) {
            stp = rangeStatement();
            stp->reset();
            stp->bindInt64(1, lo);
            stp->bindInt64(2, hi);
        } else {
            stp = listStatement(e - s);
            stp->reset();
            for (long k = 0; k < fetchListSize; ++k) {
                if (s + k < e) stp->bindInt64(int(k + 1), keys[size_t(s + k)]);
                else stp->bindNull(int(k + 1));
            }
        }
        Stmt& st = *stp;
        int rc;
        long probe = s;
        while ((rc = st.step()) == SQLITE_ROW) {
            const qint64 id = st.columnInt64(0);
            long at = -1;
            if (inOrder) {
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
            readCells(st, cells.data() + size_t(at - s) * ncols);
            blockHas[size_t(at - s)] = 1;
        }
        st.reset();
        if (rc != SQLITE_DONE) db->fail(rc, source, 3008);
        for (long k = s; k < e; ++k)
            if (!blockHas[size_t(k - s)] && !gone[size_t(k)]) {
                gone[size_t(k)] = 1;
                ++goneCount;
            }
        blockStart = s;
        stampBlock();
        blockSeen[size_t(i - s)] = 1;  // fetched for this row: it is being visited
    }

    void readCells(const Stmt& st, Cell* row) {
        for (size_t k = 0; k < fetched.size(); ++k) readCell(st, int(k) + 1, row[k], arena, false);
    }

    Variant cellValue(const Cell& cell, int type) const { return valueOf(cell, arena.data(), type); }

    bool blockValid(long i) const {
        return blockStart >= 0 && i >= blockStart && i < blockStart + blockRows &&
               blockGen == g_writeGeneration.load(std::memory_order_relaxed);
    }

    // A row of a fresh block visited again after another connection committed: its values may be
    // old. A walk that visits each row once never asks.
    bool staleOnRevisit(long i) {
        return blockSeen[size_t(i - blockStart)] && db->dataVersion() != blockDataVersion;
    }

    // Moves from pos in direction dir past rows that are gone; sets BOF/EOF at the ends.
    void settle(int dir) {
        currentGone = false;
        // A walk's step within its block, to a row fetched and not visited yet: there is no row
        // to search for and nothing to fetch.
        if (keyset && pos >= 0 && blockValid(pos) && !gone[size_t(pos)] && !blockSeen[size_t(pos - blockStart)]) {
            blockSeen[size_t(pos - blockStart)] = 1;
            bof = eof = false;
            counted = std::max(counted, pos + 1);
            return;
        }
        while (pos >= 0) {
            if (keyset) {
                if (pos >= long(keys.size())) {
                    if (complete) break;
                    loadMore();
                    continue;
                }
                if (!gone[size_t(pos)] && (!blockValid(pos) || staleOnRevisit(pos))) fetchBlock(pos);
                if (!gone[size_t(pos)]) {
                    blockSeen[size_t(pos - blockStart)] = 1;
                    break;
                }
            } else {
                if (pos < rowsBase) raiseDao(3219);
                if (pos >= loaded() && !complete) {
                    // The walk has passed every row held: a forward-only set lets them go and
                    // reads the next block into their place.
                    readRows(kBlock, forwardOnly);
                    continue;
                }
                break;
            }
            pos += dir;
        }
        if (pos >= loaded()) {
            pos = loaded();
            eof = true;
            bof = loaded() == 0 || liveCount() == 0;
        } else if (pos < 0) {
            pos = -1;
            bof = true;
            eof = size() == 0 || liveCount() == 0;
        } else {
            bof = eof = false;
            counted = std::max(counted, pos + 1);
        }
    }

    bool hasCurrent() const { return !bof && !eof && pos >= 0 && pos < loaded() && !currentGone; }

    void requireCurrent() const {
        if (!hasCurrent()) raiseDao(currentGone ? 3167 : 3021);
    }

    // Move 0: the current row read again now; a row deleted meanwhile is found deleted here.
    void reread() {
        if (!keyset) return;
        fetchBlock(pos);
        if (gone[size_t(pos)]) {
            currentGone = true;
            raiseDao(3167);
        }
    }

    // Whether row i of a keyset is still in the table, as of now.
    bool rowThere(long i) {
        if (!gone[size_t(i)] && (!blockValid(i) || db->dataVersion() != blockDataVersion)) fetchBlock(i);
        return !gone[size_t(i)];
    }

    // The current row's values, read fresh when anything was written since they were fetched.
    Variant currentValue(size_t c) {
        requireCurrent();
        if (!keyset) return rowValue(pos, c);
        want(c);
        if (!blockValid(pos)) fetchBlock(pos);
        if (gone[size_t(pos)]) {
            currentGone = true;
            raiseDao(3167);
        }
        return cellValue(blockCell(pos - blockStart, c), cols[c].def.Type);
    }
    std::vector<Variant> currentValues() {
        // Every field at once: one wider fetch instead of one more for each field not read yet.
        if (keyset && std::find(wanted.begin(), wanted.end(), 0) != wanted.end()) {
            requireCurrent();
            std::fill(wanted.begin(), wanted.end(), 1);
            prepareFetch();
        }
        std::vector<Variant> out;
        out.reserve(cols.size());
        for (size_t c = 0; c < cols.size(); ++c) out.push_back(currentValue(c));
        return out;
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

    // Defaults as the new row shows them: constants worked out once, expressions each time.
    struct Default {
        bool constant = true;
        Variant value;
        QString expr;
        // Bytes, which a table made before its column held defaults of bytes lacks: written
        // with the added row, so that the row gets the default it shows.
        bool writtenWithRow = false;
    };
    std::vector<Default> defaults;
    std::unique_ptr<Stmt> counterStmt;
    std::vector<char> counterPending;  // per column of an added row: its number not looked up yet

    // The number the added row's counter will get, shown before Update as the engine shows it.
    Variant counterPreview(size_t index) {
        counterPending[index] = 0;
        const Col& c = cols[index];
        Variant v = Variant::null();
        if (!counterStmt)
            counterStmt = std::make_unique<Stmt>(db->statement(
                QStringLiteral("SELECT NextValue FROM MSysCounters WHERE TableName = ?1 AND FieldName = ?2")));
        Stmt& st = *counterStmt;
        if (st) {
            st.reset();
            bindValue(st, 1, Variant(table));
            bindValue(st, 2, Variant(c.base));
            // A number past the field's range is none it will be given (the insert is refused).
            if (st.step() == SQLITE_ROW && fitsIntegral(c.def.Type, double(st.columnInt64(0))))
                v = columnValue(st, 0, c.def.Type);
            st.reset();
        }
        return v;
    }

    Variant defaultFor(size_t index) {
        const Col& c = cols[index];
        if (defaults.size() != cols.size()) {
            defaults.assign(cols.size(), {});
            for (size_t k = 0; k < cols.size(); ++k) {
                defaults[k].value = evaluateDefault(cols[k].def.DefaultValue, cols[k].def.Type, &defaults[k].constant,
                                                    &defaults[k].expr, *db);
                defaults[k].writtenWithRow = defaults[k].constant && !defaults[k].value.isNull() &&
                                             storageOf(cols[k].def.Type) == Storage::Blob;
            }
        }
        const Default& dv = defaults[index];
        Variant v = dv.value;
        const QString& expr = dv.expr;
        if (!dv.constant) {
            Stmt st = db->statement(QStringLiteral("SELECT ") + expr);
            if (st && st.step() == SQLITE_ROW) {
                try {
                    v = convertForField(columnValue(st, 0, 0), c.def);
                } catch (const std::exception&) {
                    v = Variant::null();
                }
            }
        }
        // A counter's number is looked up when the caller reads it before Update: most rows are
        // added without reading it, and an engine on a server would be asked for each.
        if ((c.def.Attributes & dbAutoIncrField) && v.isNull()) counterPending[index] = 1;
        return v;
    }

    void writeFailed(int rc, const QString& what) { db->fail(rc, what, 3260, table); }

    void update() {
        checkOpen();
        if (editMode == dbEditNone) raiseDao(3020);
        db->injected();
        db->checkWritable(table, 3262);
        if (editMode == dbEditAdd) {
            // One prepared INSERT per set of assigned fields.
            const QByteArray key(dirty.data(), qsizetype(dirty.size()));
            auto it = insertStmts.find(key);
            if (it == insertStmts.end()) {
                QStringList names, marks;
                for (size_t c = 0; c < cols.size(); ++c)
                    if (dirty[c]) {
                        names << quoteIdent(cols[c].base);
                        marks << QStringLiteral("?%1").arg(names.size());
                    }
                const QString sql = names.isEmpty()
                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdent(table))
                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoteIdent(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
                // From the pool: the recordsets that add rows to a table one after another
                // share the statement instead of preparing it each.
                it = insertStmts.emplace(key, db->lease(sql, sql, 3260)).first;
            }
            Stmt& st = *it->second.get();
            st.reset();
            int param = 0;
            for (size_t c = 0; c < cols.size(); ++c)
                if (dirty[c]) bindValue(st, ++param, buffer[c]);
            const int rc = st.step();
            st.reset();
            if (rc != SQLITE_DONE) writeFailed(rc, source);
            const qint64 id = db->lastInsertId();
            noteWrite();
            const bool wasEof = eof && pos >= loaded();
            // A row added through the recordset joins it at the end.
            if (complete) appendKey(id);
            else addedBeyond.push_back(id);
            ++counted;
            if (wasEof) pos = loaded();  // stay at EOF
            lastModified = id;
            hasLastModified = true;
        } else {
            const qint64 id = keys[size_t(pos)];
            std::vector<int> which;
            for (size_t c = 0; c < cols.size(); ++c)
                if (dirty[c]) which.push_back(int(c));
            if (!which.empty()) {
                const int first = int(which.size()) + 2;
                const QString sql = guardedUpdate(which);
                Lease st = db->lease(sql, sql, 3260);
                for (size_t k = 0; k < which.size(); ++k) bindValue(*st.get(), int(k + 1), buffer[size_t(which[k])]);
                st.get()->bindInt64(int(which.size() + 1), id);
                for (size_t c = 0; c < cols.size(); ++c) bindCell(*st.get(), first + int(c), original[c]);
                const int rc = st.get()->step();
                if (rc != SQLITE_DONE) writeFailed(rc, source);
                if (db->changes() == 0) {
                    if (rowExists(id)) raiseDao(3197);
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

    // Optimistic: the row is written only while every field still holds what Edit read (compared
    // as stored, letter case included). Otherwise another user changed it meanwhile and the change
    // is refused, never lost. The changed fields `which` are bound first, then the rowid, then
    // what Edit read of every field.
    QString guardedUpdate(const std::vector<int>& which) {
        QString* kept = nullptr;
        if (everyField) {
            kept = &info->guardedUpdates[QByteArray(dirty.data(), qsizetype(dirty.size()))];
            if (!kept->isEmpty()) return *kept;
        }
        QStringList sets;
        for (size_t k = 0; k < which.size(); ++k)
            sets << quoteIdent(cols[size_t(which[k])].base) + QStringLiteral(" = ?") + QString::number(k + 1);
        QStringList same;
        const int first = int(which.size()) + 2;
        for (size_t c = 0; c < cols.size(); ++c)
            same << quoteIdent(cols[c].base) + QStringLiteral(" IS ?") + QString::number(first + int(c)) +
                        QStringLiteral(" COLLATE BINARY");
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3 AND %4")
                                .arg(quoteIdent(table), sets.join(QStringLiteral(", ")))
                                .arg(which.size() + 1)
                                .arg(same.join(QStringLiteral(" AND ")));
        if (kept) *kept = sql;
        return sql;
    }

    // Keeps the current row's stored values as Edit read them.
    void keepOriginal() {
        // Edit has fetched every field.
        original.resize(cols.size());
        for (size_t c = 0; c < cols.size(); ++c) original[c] = blockCell(pos - blockStart, c);
        originalArena.clear();
        for (Cell& cell : original) {
            if (cell.kind != SQLITE_TEXT && cell.kind != SQLITE_BLOB) continue;
            const QByteArray bytes(arena.data() + cell.off, qsizetype(cell.len));
            cell.off = quint32(originalArena.size());
            originalArena.append(bytes);
        }
    }

    void bindCell(Stmt& st, int index, const Cell& cell) const {
        switch (cell.kind) {
        case SQLITE_INTEGER: st.bindInt64(index, cell.i); break;
        case SQLITE_FLOAT: st.bindDouble(index, cell.d); break;
        case SQLITE_TEXT: st.bindTextStatic(index, originalArena.constData() + cell.off, int(cell.len)); break;
        case SQLITE_BLOB: st.bindBlobStatic(index, originalArena.constData() + cell.off, int(cell.len)); break;
        default: st.bindNull(index); break;
        }
    }

    bool rowExists(qint64 id) {
        Lease st = db->lease(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(quoteIdent(table)), source);
        st.get()->bindInt64(1, id);
        const int rc = st.get()->step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) db->fail(rc, source, 3008);
        return rc == SQLITE_ROW;
    }

    void remove() {
        checkOpen();
        checkUpdatable();
        if (editMode != dbEditNone) cancelEdit();
        requireCurrent();
        db->injected();
        db->checkWritable(table, 3262);
        const qint64 id = keys[size_t(pos)];
        Lease st = db->lease(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteIdent(table)), source, 3260);
        st.get()->bindInt64(1, id);
        const int rc = st.get()->step();
        if (rc != SQLITE_DONE) writeFailed(rc, source);
        const bool existed = db->changes() > 0;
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
    QString findCriteria;
    int findDir = 0;
    std::unique_ptr<Stmt> findStmt;

    void find(const QString& criteria, long from, int dir) {
        checkOpen();
        if (editMode != dbEditNone) cancelEdit();
        const QString expr = (keyset && ascending && findCriteria == criteria && findDir == dir && findStmt)
                                 ? QString()
                                 : criteriaSql(criteria);
        long found = -1;
        if (keyset) completeKeys();
        if (keyset && ascending) {
            // Keys in rowid order: walk the matching rows from the starting key, stop at the first
            // one that belongs to the set.
            if (from >= 0 && from < size()) {
                if (findCriteria != criteria || findDir != dir) {
                    const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE rowid %2 ?1 AND (%3) ORDER BY rowid%4")
                                            .arg(quoteIdent(table), dir > 0 ? QStringLiteral(">=") : QStringLiteral("<="),
                                                 expr, dir > 0 ? QString() : QStringLiteral(" DESC"));
                    findStmt = std::make_unique<Stmt>(db->statement(sql));
                    if (!*findStmt) {
                        const int rc = findStmt->prepareRc();
                        findStmt.reset();
                        findCriteria.clear();
                        db->fail(rc, criteria, 3008);
                    }
                    findCriteria = criteria;
                    findDir = dir;
                }
                Stmt& st = *findStmt;
                st.reset();
                st.bindInt64(1, keys[size_t(from)]);
                int rc;
                while ((rc = st.step()) == SQLITE_ROW) {
                    const qint64 id = st.columnInt64(0);
                    const auto it = std::lower_bound(keys.begin(), keys.end(), id);
                    if (it == keys.end() || *it != id) continue;
                    const long i = long(it - keys.begin());
                    if ((dir > 0 ? i >= from : i <= from) && !gone[size_t(i)]) {
                        found = i;
                        break;
                    }
                }
                st.reset();
                if (rc != SQLITE_ROW && rc != SQLITE_DONE) db->fail(rc, criteria, 3008);
            }
        } else if (keyset) {
            std::unordered_set<qint64> hits;
            const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE (%2)").arg(quoteIdent(table), expr);
            Stmt st = db->statement(sql);
            if (!st) db->fail(st.prepareRc(), criteria, 3008);
            int rc;
            while ((rc = st.step()) == SQLITE_ROW) hits.insert(st.columnInt64(0));
            if (rc != SQLITE_DONE) db->fail(rc, criteria, 3008);
            for (long i = from; i >= 0 && i < size(); i += dir)
                if (!gone[size_t(i)] && hits.count(keys[size_t(i)])) {
                    found = i;
                    break;
                }
        } else {
            // Each row's values stand in for the columns of a one-row select.
            QStringList parts;
            for (size_t c = 0; c < cols.size(); ++c)
                parts << db->typedValue(int(c + 1), cols[c].def.Type) + QStringLiteral(" AS ") + quoteIdent(cols[c].name);
            const QString sql = QStringLiteral("SELECT (%1) FROM (SELECT %2) AS held").arg(expr, parts.join(QStringLiteral(", ")));
            Stmt st = db->statement(sql);
            if (!st) db->fail(st.prepareRc(), criteria, 3008);
            for (long i = from; i >= 0 && i < size(); i += dir) {
                st.reset();
                for (size_t c = 0; c < cols.size(); ++c) bindValue(st, int(c + 1), heldValue(i, c));
                const int rc = st.step();
                if (rc != SQLITE_ROW) db->fail(rc, criteria, 3008);
                if (st.columnType(0) != SQLITE_NULL && st.columnDouble(0) != 0) {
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
        completeKeys();
        if (keyPos.empty())
            for (long i = 0; i < long(keys.size()); ++i) keyPos[keys[size_t(i)]] = i;
        auto it = keyPos.find(id);
        return it == keyPos.end() ? -1 : it->second;
    }
};

}  // namespace detail

// ---------------------------------------------------------------- Database::OpenRecordset
std::unique_ptr<Recordset> Database::OpenRecordset(const QString& source, int type, int options,
                                                   const QList<Variant>& parameters) {
    return impl_->retryingWhileBusy([&] { return openRecordsetOnce(source, type, options, parameters); });
}

std::unique_ptr<Recordset> Database::openRecordsetOnce(const QString& source, int type, int options,
                                                       const QList<Variant>& parameters) {
    DatabaseImpl& d = *impl_;
    d.checkOpen();
    d.injected();
    d.checkSchema();
    auto rs = std::make_unique<RecordsetImpl>();
    rs->db = &d;
    rs->type = type == 0 ? dbOpenDynaset : type;
    rs->options = options;
    rs->forwardOnly = rs->type == dbOpenForwardOnly || (options & dbForwardOnly);
    rs->source = source;
    rs->parameters = parameters;

    // A bare table name opens the table; anything else is a query.
    const QString trimmed = source.trimmed();
    QString tableName;
    if (!trimmed.contains(QLatin1Char(' ')) && !trimmed.isEmpty()) {
        tableName = trimmed;
        if (tableName.startsWith(QLatin1Char('[')) && tableName.endsWith(QLatin1Char(']')))
            tableName = tableName.mid(1, tableName.size() - 2);
    }
    // The name of a saved query opens the rows it selects.
    if (!tableName.isEmpty() && !d.table(tableName) && d.savedQuery(tableName).isNull()) d.requireTable(tableName);
    std::shared_ptr<const Translation> shared =
        d.translation(tableName.isEmpty() ? source : QStringLiteral("Select * From [%1]").arg(tableName), true);
    if (shared->kind == StatementKind::Crosstab) {
        if (parameters.size() != shared->parameters) raiseDao(3061, source);
        shared = openCrosstab(d, *shared, &rs->parameters, source);
    }
    const Translation& tr = *shared;
    rs->translated = shared;
    if (tr.kind != StatementKind::Select) raiseDao(3219);
    if (rs->parameters.size() != tr.parameters) raiseDao(3061, source);
    const bool wantsKeyset = rs->type != dbOpenSnapshot && rs->type != dbOpenForwardOnly && tr.singleTable;
    if (wantsKeyset) {
        rs->info = d.tableShared(tr.fromTable);
        if (!rs->info) raiseWith(3078, {tr.fromTable});
        rs->table = rs->info->name;
        rs->keyset = true;
        rs->updatable = !(options & dbReadOnly) && !d.readOnly;
        const std::vector<FieldDef>& fields = rs->info->fields;
        const bool wholeTable = tr.columns.size() == fields.size() &&
                                std::equal(tr.columns.begin(), tr.columns.end(), fields.begin(),
                                           [](const OutColumn& oc, const FieldDef& f) { return oc.name == f.Name && oc.column == f.Name; });
        if (wholeTable) {
            // Every field in the table's order ("*"): the table's own name index serves.
            rs->colIndex = rs->info->index;
            rs->indexed = true;
            rs->everyField = true;
            rs->cols.reserve(fields.size());
            for (const FieldDef& f : fields) rs->cols.push_back({f.Name, f, f.Name});
        } else {
            for (const auto& oc : tr.columns) {
                const int k = rs->info->find(oc.column);
                if (k < 0) raiseWith(3061, {oc.column});
                const FieldDef& f = fields[size_t(k)];
                rs->addColumn(oc.name, f, f.Name);
            }
        }
        if (tr.keysetSql.isEmpty()) {
            const QString order = tr.orderSql.isEmpty() ? QStringLiteral("rowid") : tr.orderSql + QStringLiteral(", rowid");
            tr.keysetSql = QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3")
                               .arg(quoteIdent(rs->table),
                                    tr.whereSql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + tr.whereSql, order);
        }
        rs->keysetSql = tr.keysetSql;
        rs->lazy = rs->info->stableRowids && tr.whereSql.isEmpty() && tr.orderSql.isEmpty();
        rs->wanted.assign(rs->cols.size(), 0);
        rs->prepareFetch();
        if (options & dbDenyWrite) {
            if (!d.lock.lockTable(rs->table)) raiseWith(3262, {rs->table});
            rs->denyHeld = true;
        }
    } else {
        rs->selectSql = tr.sql;
        if (tr.columnsKnown) rs->known = shared;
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

void DatabaseImpl::finishPendingReads(const QString& written) {
    // A set of one table and no subquery reads nothing else; the counters' and the keys' own
    // tables, which a write's triggers change, are left to no set.
    const TableInfo* target = transDepth > 0 && !written.isEmpty() ? table(written) : nullptr;
    const auto apart = [&](const RecordsetImpl& rs) {
        const Translation* tr = rs.translated.get();
        return target && !target->name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive) && tr &&
               tr->kind == StatementKind::Select && tr->singleTable && !tr->fromTable.isEmpty() &&
               !tr->fromTable.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive) &&
               tr->fromTable.compare(target->name, Qt::CaseInsensitive) != 0 &&
               !tr->whereSql.contains(QLatin1String("select"), Qt::CaseInsensitive);
    };
    for (RecordsetImpl* rs : std::vector<RecordsetImpl*>(recordsets))
        if (!rs->keyset && !rs->complete && !apart(*rs)) rs->completeKeys();
}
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
    r.pos = 0;
    r.settle(+1);
    if (r.eof) raiseDao(3021);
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
        r.reread();
        return;
    }
    if ((rows > 0 && r.eof) || (rows < 0 && r.bof)) raiseDao(3021);
    // BOF and EOF are places of their own, before the first row and after the last: a move
    // back from EOF reaches the last row, and a move past an end stops there.
    const int dir = rows > 0 ? 1 : -1;
    long steps = rows > 0 ? rows : -rows;
    while (steps-- > 0) {
        r.pos += dir;
        r.settle(dir);
        if (r.pos < 0 || r.pos >= r.loaded()) break;
    }
}

long Recordset::RecordCount() const {
    const RecordsetImpl& r = *impl_;
    r.checkOpen();
    // A table recordset knows its count; the others count the rows reached so far.
    if (r.type == dbOpenTable) return r.liveCount();
    if (!r.complete) return std::min(r.counted, r.loaded() - r.goneCount);
    return std::min(r.counted, r.liveCount());
}

long Recordset::CountRows(long atLeast, bool* complete) {
    RecordsetImpl& r = *impl_;
    r.checkOpen();
    if (!r.keyset && !r.complete && atLeast < 0) {
        if (complete) *complete = true;
        return r.countRows();
    }
    if (!r.complete) {
        if (atLeast < 0) r.completeKeys();
        while (!r.complete && r.loaded() - r.goneCount < atLeast) r.loadMore();
    }
    if (complete) *complete = r.complete;
    return r.loaded() - (r.keyset ? r.goneCount : 0);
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
    if (position < 0) raiseDao(3001);
    if (!r.complete && r.goneCount == 0) {
        // A walk whose keys are read as it goes: read as far as the position, no further.
        while (!r.complete && position >= r.loaded()) r.loadMore();
        if (position < r.loaded()) {
            r.pos = position;
            r.settle(+1);
            return;
        }
    }
    if (position >= r.liveCount()) raiseDao(3001);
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
    if (i < 0 || (i >= r.loaded() && i >= r.size())) raiseDao(3159);
    // A row deleted meanwhile, through this set or another, is refused where it is: the set
    // stays on the row it was on.
    if (r.isGone(i) || (r.keyset && !r.rowThere(i))) raiseDao(3167);
    r.pos = i;
    r.settle(+1);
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

void Recordset::ReadsEveryField() {
    RecordsetImpl& r = *impl_;
    r.checkOpen();
    if (!r.keyset || std::find(r.wanted.begin(), r.wanted.end(), 0) == r.wanted.end()) return;
    std::fill(r.wanted.begin(), r.wanted.end(), 1);
    r.prepareFetch();
}

Field Recordset::Fields(int index) {
    impl_->checkOpen();
    if (index < 0 || index >= int(impl_->cols.size())) raiseDao(3265);
    return Field(this, index);
}

Field Recordset::Fields(const QString& name) {
    impl_->checkOpen();
    const int index = impl_->columnOf(name);
    if (index < 0) raiseDao(3265);
    return Field(this, index);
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
    r.counterPending.assign(r.cols.size(), 0);
    for (size_t c = 0; c < r.cols.size(); ++c) r.buffer.push_back(r.defaultFor(c));
    r.dirty.assign(r.cols.size(), 0);
    for (size_t c = 0; c < r.cols.size(); ++c)
        if (r.defaults[c].writtenWithRow) r.dirty[c] = 1;
    r.editMode = dbEditAdd;
}

void Recordset::Edit() {
    RecordsetImpl& r = *impl_;
    r.checkOpen();
    r.checkUpdatable();
    r.blockStart = -1;  // edit the row as it is now
    r.buffer = r.currentValues();
    r.keepOriginal();
    r.dirty.assign(r.cols.size(), 0);
    r.editMode = dbEditInProgress;
}

void Recordset::Update() {
    if (DatabaseImpl* d = impl_->db) d->retryingWhileBusy([this] { impl_->update(); });
    else impl_->update();
}

void Recordset::CancelUpdate() {
    RecordsetImpl& r = *impl_;
    r.checkOpen();
    if (r.editMode == dbEditNone) raiseDao(3020);
    r.cancelEdit();
}

void Recordset::Delete() {
    if (DatabaseImpl* d = impl_->db) d->retryingWhileBusy([this] { impl_->remove(); });
    else impl_->remove();
}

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
    // The walk's path: a current row of a keyset whose block is fresh. Only keysets fill a
    // block, and only rows of the set (neither end) lie in one.
    const size_t c = size_t(index_);
    const long at = r.pos - r.blockStart;
    if (r.blockStart >= 0 && at >= 0 && at < r.blockRows &&
        r.blockGen == g_writeGeneration.load(std::memory_order_relaxed) && r.slot[c] >= 0 && r.editMode == dbEditNone &&
        !r.currentGone && !r.bof && !r.eof && r.db && !r.gone[size_t(r.pos)]) {
        return r.cellValue(r.blockCell(at, c), r.cols[c].def.Type);
    }
    // The same for a query's rows: a current row is one the set holds.
    if (!r.keyset && r.editMode == dbEditNone && !r.currentGone && !r.bof && !r.eof && r.db && r.pos >= r.rowsBase &&
        r.pos < r.loaded())
        return r.rowValue(r.pos, c);
    r.checkOpen();
    if (r.editMode == dbEditAdd && r.counterPending[c] && !r.dirty[c]) r.buffer[c] = r.counterPreview(c);
    if (r.editMode != dbEditNone) return r.buffer[size_t(index_)];
    return r.currentValue(size_t(index_));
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
