// The two kinds of query whose statement needs the data first. A crosstab reads its column
// headings, then its rows with one filtered aggregate per heading. A make-table query finds the
// types of the columns it selects, makes the table, then copies the rows into it.
#include "dao/dao_internal.h"

#include <algorithm>
#include <limits>

namespace dao::detail {

namespace {

// A crosstab's column headings: its In list, or the values its rows have now.
QList<Variant> headingsOf(DatabaseImpl& d, const Crosstab& x, const QList<Variant>& parameters, const QString& statement) {
    QList<Variant> headings(x.fixedHeadings.begin(), x.fixedHeadings.end());
    if (!x.headingsSql.isEmpty()) {
        Lease st = d.lease(x.headingsSql, statement);
        bindParameters(*st, parameters);
        int rc;
        while ((rc = st->step()) == SQLITE_ROW) headings << columnValue(*st, 0, x.pivotType);
        if (rc != SQLITE_DONE) d.fail(rc, statement);
    }
    return headings;
}

}  // namespace

std::shared_ptr<const Translation> openCrosstab(DatabaseImpl& d, const Translation& crosstab, QList<Variant>* parameters,
                                                const QString& statement) {
    const QList<Variant> headings = headingsOf(d, *crosstab.crosstab, *parameters, statement);
    std::shared_ptr<const Translation> rows = crosstabSelect(crosstab, headings);
    *parameters += headings;
    return rows;
}

bool DatabaseImpl::crosstabHeadings(const Translation& crosstab, QList<Variant>* headings) {
    if (!crosstab.crosstab || crosstab.parameters > 0) return false;
    *headings = headingsOf(*this, *crosstab.crosstab, {}, crosstab.crosstab->headingsSql);
    return true;
}

namespace {

// The make-table's writes as one: a transaction of their own, or a level inside the caller's.
class WriteLevel {
public:
    explicit WriteLevel(DatabaseImpl& d) : d_(d), outer_(d.transDepth == 0) {
        d_.doubtSchema();
        d_.exec(outer_ ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT jet_make_table"));
    }
    ~WriteLevel() {
        if (done_) return;
        // The engine may have undone it already after a failure; then there is nothing to undo.
        d_.execQuietly(outer_ ? "ROLLBACK" : "ROLLBACK TO jet_make_table; RELEASE jet_make_table");
        d_.schemaChanged();
        noteWrite();
    }
    void commit() {
        d_.exec(outer_ ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE jet_make_table"));
        done_ = true;
        d_.doubtSchema();
    }
    WriteLevel(const WriteLevel&) = delete;
    WriteLevel& operator=(const WriteLevel&) = delete;

private:
    DatabaseImpl& d_;
    bool outer_;
    bool done_ = false;
};

// What the values of an expression column were, to give it a type as a set over the same rows
// gives one: any text makes it text (memo when one is longer than a text field holds), binary
// data binary, a fraction or a number beyond a Long a Double, whole numbers alone a Long.
struct SeenValues {
    bool text = false, binary = false, fraction = false, wide = false;
    int longest = 0;

    void add(const Stmt& st, int c) {
        switch (st.columnType(c)) {
        case SQLITE_TEXT: {
            text = true;
            longest = std::max(longest, int(st.columnText(c).size()));
            break;
        }
        case SQLITE_BLOB: binary = true; break;
        case SQLITE_FLOAT: fraction = true; break;
        case SQLITE_INTEGER: {
            const qint64 v = st.columnInt64(c);
            if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) wide = true;
            break;
        }
        default: break;
        }
    }
    int type() const {
        if (text) return longest > 255 ? dbMemo : dbText;
        if (binary) return dbLongBinary;
        if (fraction || wide) return dbDouble;
        return dbLong;
    }
};

// The fields of the table a make-table query makes: a column read from a field (or an aggregate
// that keeps its field's type) takes that type and size, any other column the type of its values.
std::vector<FieldDef> madeFields(DatabaseImpl& d, const Translation& tr, const QList<Variant>& parameters,
                                 const QString& statement) {
    Lease st = d.lease(tr.sql, statement);
    const int n = st->columnCount();
    std::vector<FieldDef> fields(static_cast<size_t>(n));
    std::vector<SeenValues> seen(static_cast<size_t>(n));
    bool read = false;
    for (int c = 0; c < n; ++c) {
        const OutColumn* known = tr.columnsKnown && c < int(tr.columns.size()) ? &tr.columns[size_t(c)] : nullptr;
        FieldDef& f = fields[size_t(c)];
        f.Name = known ? known->name : st->columnName(c);
        f.Type = known ? known->type : 0;
        f.Size = known ? known->size : 0;
        read = read || !f.Type;
    }
    if (read) {
        bindParameters(*st, parameters);
        int rc;
        while ((rc = st->step()) == SQLITE_ROW)
            for (int c = 0; c < n; ++c)
                if (!fields[size_t(c)].Type) seen[size_t(c)].add(*st, c);
        if (rc != SQLITE_DONE) d.fail(rc, statement);
    }
    for (int c = 0; c < n; ++c) {
        FieldDef& f = fields[size_t(c)];
        if (!f.Type) {
            f.Type = seen[size_t(c)].type();
            f.Size = 0;
        }
        // Only the type and size go with a column into the new table: no counter, default or rule.
        const FieldDef plain = TableDef().CreateField(f.Name, f.Type, f.Type == dbText && !f.Size ? 255 : f.Size);
        f = plain;
    }
    return fields;
}

}  // namespace

void makeTable(DatabaseImpl& d, const Translation& tr, const QList<Variant>& parameters, const QString& statement) {
    // Making the table drops the database's translations, this one among them.
    const QString target = tr.target;
    const QString select = tr.sql;
    d.checkWritable(QString(), 3262);
    if (d.table(target)) raiseWith(3010, {target});
    WriteLevel level(d);
    TableDef def(target);
    QStringList columns;
    for (const FieldDef& f : madeFields(d, tr, parameters, statement)) {
        def.AppendField(f);
        columns << quoteIdent(f.Name);
    }
    d.createTable(def);
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) %3").arg(quoteIdent(target), columns.join(QStringLiteral(", ")), select);
    Lease st = d.lease(insert, statement, 3262);
    bindParameters(*st, parameters);
    const int rc = st->step();
    if (rc != SQLITE_DONE) d.fail(rc, statement, 3262, target);
    d.recordsAffected = d.changes();
    st.release();
    level.commit();
    noteWrite();
}

}  // namespace dao::detail
