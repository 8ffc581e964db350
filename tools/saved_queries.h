#pragma once
// The saved-query editor's logic: the saved queries of one database file, saving the statement
// as a new query or into the chosen one, and running either a saved query (its parameters asked
// for) or the typed statement. A row-returning statement gives a record source for a result
// window; a pass-through query runs through the ODBC driver manager.

#include "dao/query_defs.h"
#include "tools/odbc.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace biz::tools {

// What a run ended in.
struct QueryRun {
    enum Kind { Nothing, Rows, Done, Cancelled, Failed };
    Kind kind = Nothing;
    QString caption;       // the result window's caption
    QString recordSource;  // the rows' statement, parameters quoted in
    bool passThrough = false;
    OdbcRows passThroughRows;
};

// The statement counts as row-returning: it begins with SELECT (any case) and holds no " INTO ".
bool returnsRows(const QString& statement);

class SavedQueryEditor : public QObject {
    Q_OBJECT
public:
    // `connect`: the connect text the file opens with (";pwd=..." or empty).
    SavedQueryEditor(const QString& path, const QString& connect, OdbcDriverManager& odbc, QObject* parent = nullptr);
    ~SavedQueryEditor() override;

    const QString& path() const { return path_; }
    const QString& connect() const { return connect_; }
    const QStringList& names() const { return names_; }
    int selected() const { return selected_; }
    QString statement() const { return statement_; }
    void setStatement(const QString& text) { statement_ = text; }

    // RefreshQuerys: the names afresh, none selected.
    void refresh();
    // Chooses a name; its SQL becomes the statement.
    void select(int index);
    // 保存(&S).
    void save();
    // 执行(&E).
    QueryRun run();

Q_SIGNALS:
    void changed();

private:
    bool askParameterValues(dao::QueryDef& def);
    QueryRun showRows(dao::Database& db, const dao::QueryDef& def, const QString& caption);

    QString path_, connect_;
    OdbcDriverManager& odbc_;
    dao::DatabasePtr db_;
    QStringList names_;
    int selected_ = -1;
    QString statement_;
};

}  // namespace biz::tools
