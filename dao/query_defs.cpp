// Saved queries, stored as rows of MSysQueries, and the binding of their parameters.

#include "dao/query_defs.h"

#include "dao/dao_internal.h"

#include <QRegularExpression>

namespace dao {

namespace {

// Stores named queries as rows of one table, MSysQueries, and turns a query's text and its
// parameter values into a statement that the database can run. Parameter names are not stored:
// they are read from the SQL text whenever a definition is built, and each starts as Null. To run
// a query, the leading clause is cut off, each use of a parameter becomes "?", and the values go
// along as a separate list in the same order. Reading copes with a database that has no such table
// yet; creating a query makes it first.
const QString kTable = QStringLiteral("MSysQueries");

bool hasTable(Database& db) {
    try {
        // The condition is false for every row, so this only tests whether the table can be
        // opened.
        db.OpenRecordset(QStringLiteral("Select Name From MSysQueries Where 1 = 0"), dbOpenSnapshot);
        return true;
    } catch (const DaoError& e) {
        // Only 3078 is taken to mean that the table is absent; any other error goes on to the
        // caller, so a failed read is not mistaken for a missing table.
        if (e.number() == 3078) return false;
        throw;
    }
}

void ensureTable(Database& db) {
    if (hasTable(db)) return;
    db.Execute(QStringLiteral("Create Table MSysQueries (Name Text(64), [SQL] Memo, [Connect] Memo, ReturnsRecords Long)"));
}

QueryDef fromRow(Recordset& rs) {
    QueryDef d;
    d.Name = rs.Value(QStringLiteral("Name")).toString();
    const Variant sql = rs.Value(QStringLiteral("SQL"));
    const Variant connect = rs.Value(QStringLiteral("Connect"));
    d.SQL = sql.isNull() ? QString() : sql.toString();
    d.Connect = connect.isNull() ? QString() : connect.toString();
    d.ReturnsRecords = rs.Value(QStringLiteral("ReturnsRecords")).toDouble() != 0;
    // Values given to an earlier QueryDef are not in the row, so a definition read back has Null
    // for each parameter until setParameter is called.
    for (const QString& p : DeclaredParameters(d.SQL)) d.Parameters.append({p, Variant::null()});
    return d;
}

// The clause "PARAMETERS ...;" at the start of a text: its length, 0 when there is none.
int parametersClauseLength(const QString& sql) {
    static const QRegularExpression clause(QStringLiteral("^\\s*PARAMETERS\\s[^;]*;"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = clause.match(sql);
    return m.hasMatch() ? int(m.capturedLength()) : 0;
}

// The statement with each use of a parameter, outside quotes, as "?", and the values in the
// order of the uses.
QString bindParameters(const QueryDef& def, QList<Variant>* values) {
    // Without the clause the length is 0 and the whole text is kept. The declaration must go, or
    // the names in it would be replaced as uses.
    const QString body = def.SQL.mid(parametersClauseLength(def.SQL));
    auto valueOf = [&](const QString& name) -> const Variant* {
        for (const auto& p : def.Parameters)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) return &p.second;
        return nullptr;
    };
    QString out;
    for (int i = 0; i < body.size();) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < body.size()) {
                if (body.at(j) == c) {
                    // A doubled quote is an escaped one and does not end the literal: 'it''s' is
                    // copied as one piece. An unclosed literal runs to the end of the text.
                    if (j + 1 < body.size() && body.at(j + 1) == c) j += 2;
                    else break;
                } else {
                    ++j;
                }
            }
            out += body.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == QLatin1Char('[')) {
            const int close = body.indexOf(QLatin1Char(']'), i);
            const int end = close < 0 ? int(body.size()) : close + 1;
            const QString name = body.mid(i + 1, end - i - 2);
            if (const Variant* v = valueOf(name); v && (i == 0 || body.at(i - 1) != QLatin1Char('.'))) {
                out += QLatin1Char('?');
                // One value is added for each use, not for each parameter: "a = [p] Or b = p" with
                // p = 5 gives "a = ? Or b = ?" and the values 5, 5.
                values->append(*v);
            } else {
                out += body.mid(i, end - i);
            }
            i = end;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i;
            while (j < body.size() && (body.at(j).isLetterOrNumber() || body.at(j) == QLatin1Char('_'))) ++j;
            const QString word = body.mid(i, j - i);
            // A name next to a dot belongs to a table or field, so T.p stays as written even when
            // p is a parameter. An unqualified p is always taken as the parameter.
            const bool qualified = (i > 0 && body.at(i - 1) == QLatin1Char('.')) || (j < body.size() && body.at(j) == QLatin1Char('.'));
            if (const Variant* v = valueOf(word); v && !qualified) {
                out += QLatin1Char('?');
                values->append(*v);
            } else {
                out += word;
            }
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

namespace detail {
// Null means that no such query exists, while a stored query whose SQL is Null gives an empty
// string that is not null. OpenRecordset tests isNull() to tell a query's name from an unknown
// one, so the two must stay distinct.
QString DatabaseImpl::savedQuery(const QString& name) {
    if (!table(kTable)) return QString();
    Lease st = lease(QStringLiteral("SELECT \"SQL\" FROM \"MSysQueries\" WHERE \"Name\" = ?1 COLLATE JETTEXT"), name);
    bindValue(*st, 1, Variant(name));
    const int rc = st->step();
    if (rc == SQLITE_DONE) return QString();
    if (rc != SQLITE_ROW) fail(rc, name);
    return st->columnType(0) == SQLITE_NULL ? QStringLiteral("") : st->columnText(0);
}
}  // namespace detail

QStringList DeclaredParameters(const QString& sql) {
    const int length = parametersClauseLength(sql);
    if (length == 0) return {};
    // Drops the closing semicolon. "PARAMETERS [a b] Text, n Long;" becomes "[a b] Text, n Long"
    // after the next line and yields the names "a b" and "n".
    QString clause = sql.left(length - 1).trimmed();
    clause = clause.mid(QStringLiteral("PARAMETERS").size()).trimmed();
    QStringList names;
    for (const QString& part : clause.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString p = part.trimmed();
        QString name;
        // A bracketed name may hold spaces, so it ends at the bracket; a plain one ends at the
        // first space, before its type.
        if (p.startsWith(QLatin1Char('['))) name = p.mid(1, p.indexOf(QLatin1Char(']')) - 1);
        else name = p.section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty()) names << name;
    }
    return names;
}

QueryDef TemporaryQuery(const QString& sql) {
    QueryDef d;
    d.SQL = sql;
    for (const QString& p : DeclaredParameters(sql)) d.Parameters.append({p, Variant::null()});
    return d;
}

QStringList QueryDefs::Names() const {
    QStringList names;
    if (!hasTable(db_)) return names;
    auto rs = db_.OpenRecordset(QStringLiteral("Select Name From MSysQueries"), dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) names << rs->Value(QStringLiteral("Name")).toString();
    return names;
}

QueryDef QueryDefs::Item(const QString& name) const {
    if (hasTable(db_)) {
        auto rs = db_.OpenRecordset(QStringLiteral("Select * From MSysQueries Where Name = ?"), dbOpenSnapshot, 0, {name});
        if (!rs->Eof()) return fromRow(*rs);
    }
    detail::raiseWith(3078, {name});
}

QueryDef QueryDefs::Create(const QString& name, const QString& sql) {
    if (name.trimmed().isEmpty()) detail::raiseWith(3125, {name});
    // Done before the transaction begins, so the table's creation is not part of it.
    ensureTable(db_);
    Transaction t(db_);
    auto rs = db_.OpenRecordset(QStringLiteral("Select * From MSysQueries Where Name = ?"), dbOpenDynaset, 0, {name});
    // The lookup and the insert share one transaction and one recordset; a taken name leaves here
    // before anything is added.
    if (!rs->Eof()) detail::raiseWith(3012, {name});
    rs->AddNew();
    rs->SetValue(QStringLiteral("Name"), name);
    rs->SetValue(QStringLiteral("SQL"), sql);
    rs->SetValue(QStringLiteral("Connect"), QString());
    rs->SetValue(QStringLiteral("ReturnsRecords"), 1);
    rs->Update();
    rs->Close();
    t.commit();
    QueryDef d = TemporaryQuery(sql);
    d.Name = name;
    return d;
}

void QueryDefs::Update(const QueryDef& def) {
    // Called only for its error: an Update that matches no row would otherwise pass unnoticed. The
    // name is the key here, so this method cannot rename a query.
    Item(def.Name);
    db_.Execute(QStringLiteral("Update MSysQueries Set [SQL] = ?, [Connect] = ?, ReturnsRecords = ? Where Name = ?"), 0,
                {def.SQL, def.Connect, def.ReturnsRecords ? 1 : 0, def.Name});
}

void QueryDefs::Delete(const QString& name) {
    // Raises 3078 for an unknown name, which the Delete statement alone would not report.
    Item(name);
    db_.Execute(QStringLiteral("Delete From MSysQueries Where Name = ?"), 0, {name});
}

std::unique_ptr<Recordset> OpenQuery(Database& db, const QueryDef& def, int type) {
    QList<Variant> values;
    const QString sql = bindParameters(def, &values);
    return db.OpenRecordset(sql, type, 0, values);
}

QString InlineParameters(const QueryDef& def) {
    QList<Variant> values;
    // Binding first and filling in afterwards lets the same scanner decide what counts as a use;
    // values[k] belongs to the k-th mark filled below.
    const QString sql = bindParameters(def, &values);
    QString out;
    int next = 0;
    bool inQuote = false;
    QChar quote;
    for (const QChar c : sql) {
        if (inQuote) {
            // A doubled quote closes the literal and the next character reopens it, so the state
            // is right again after the pair and a "?" inside quotes is left alone.
            if (c == quote) inQuote = false;
            out += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            inQuote = true;
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?') && next < values.size()) {
            const Variant& v = values[next++];
            // An empty Variant is written as Null too. Anything else passes through toString, so
            // the number 5 reaches SqlQuote as the text 5.
            out += v.isNull() || v.isEmpty() ? QStringLiteral("Null") : SqlQuote(v.toString());
        } else {
            out += c;
        }
    }
    return out;
}

void ExecuteQuery(Database& db, const QueryDef& def, int options) {
    QList<Variant> values;
    // The values list must be filled by this call before Execute receives it, since its order
    // follows the marks in the returned text.
    const QString sql = bindParameters(def, &values);
    db.Execute(sql, options, values);
}

}  // namespace dao
