#pragma once
// Saved query definitions of a database, kept in the file itself in the hidden table
// MSysQueries (never listed among the tables): a name, the SQL text, a connect text for a
// pass-through query ("ODBC;..."), whether it returns rows, and its parameters, declared in the
// text by a leading "PARAMETERS name type, ...;" clause. A temporary query has no name and is
// not stored. Running a query binds its parameters' values: a value never becomes SQL text.

#include "dao/dao.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

namespace dao {

struct QueryDef {
    QString Name;  // empty for a temporary query
    QString SQL;
    QString Connect;
    bool ReturnsRecords = true;
    // The declared parameters in order, each with the value it takes when the query runs.
    QList<QPair<QString, Variant>> Parameters;

    bool isPassThrough() const { return Connect.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive); }
    void setParameter(int index, const Variant& value) { Parameters[index].second = value; }
};

class QueryDefs {
public:
    explicit QueryDefs(Database& db) : db_(db) {}
    // The names in the order the queries were made.
    QStringList Names() const;
    // 3078 when no query has that name (compared without regard to case).
    QueryDef Item(const QString& name) const;
    // Makes and stores a query; 3012 when the name is taken, 3125 when it is empty.
    QueryDef Create(const QString& name, const QString& sql);
    // Stores the SQL, connect text and rows flag of a stored query (3078 when it is not stored).
    void Update(const QueryDef& def);
    void Delete(const QString& name);

private:
    Database& db_;
};

// A query made from a text and not stored, its parameters read from the text.
QueryDef TemporaryQuery(const QString& sql);
// The parameter names a "PARAMETERS ...;" clause at the start of the text declares.
QStringList DeclaredParameters(const QString& sql);

// Opens the rows of a query of this database; its parameters bound. Not for pass-through queries.
std::unique_ptr<Recordset> OpenQuery(Database& db, const QueryDef& def, int type = dbOpenDynaset);
// The query's text for a place that takes a text only (a grid's record source): each use of a
// parameter as its value quoted by SqlQuote (Null as Null), the PARAMETERS clause left out.
QString InlineParameters(const QueryDef& def);
// Runs an action query (3065 when it returns rows).
void ExecuteQuery(Database& db, const QueryDef& def, int options = 0);

}  // namespace dao
