#pragma once
// Opening a query task and running its query: OpenQueryTask, DispatchQuery and the frame every
// query procedure follows (open, empty, conditions, guard, fill, post-process, bind, summary),
// written once. A run carries its own context (QueryRun) instead of module variables shared by
// all queries: the statement being built, its clause and values, the task's key and database.
//
// Condition values are bound as parameters where we build and run the statement; where the
// statement's text is kept (a data control's record source and tag, saved with the task) they
// are quoted. A pattern typed with * ? # [ matches those characters themselves.
//
// A run writes its result table in one transaction: a run that fails keeps the last result. The
// busy errors (dao::isBusyError) show "数据库被占用，稍候请按确定重新尝试。" and the run starts again;
// any other error shows the procedure's tag and the error number, and the task stays usable.

#include "queries/query_catalogue.h"
#include "runtime/variant.h"
#include "schema/field_codes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace dao {
class Database;
}

namespace biz {

class DataSession;
class QueriesSession;
class WorkspaceSession;

// The condition clause of a run: its text with "?" for each value, and its values; and the same
// clause with the values quoted in, for a statement whose text is kept.
struct QueryClause {
    QString text;
    QList<runtime::Variant> parameters;
    QString literal;
    bool isEmpty() const { return text.isEmpty(); }
    // Appends a piece with its value.
    void add(const QString& before, const runtime::Variant& value, const QString& literalValue);
    // An empty clause becomes `guard` (for example " and NoS < 0"), which selects no row.
    void guardWith(const QString& guard);
};

// The clause of `conditions`, each read by `valueOf(code)`: a value counts as filled when it is
// not blank after trimming. Dates go in as dates (a text that is no date raises 13), equality
// values as typed, patterns as "the value anywhere in the field". The date conditions compare
// `dateColumn`.
QueryClause buildQueryClause(const QList<QueryCondition>& conditions,
                             const std::function<QString(const QString& code)>& valueOf,
                             const QString& dateColumn = field::documentDate);

// The summary text: the name, a line break, "---查询结果----", a line break, "单据数: " and the
// count, then for each total three blanks, its caption, ": " and its value in plain text form (a
// sum over no rows, Null, adds nothing after the caption).
QString querySummaryText(const QString& name, const runtime::Variant& count,
                         const QList<std::pair<QString, runtime::Variant>>& totals);
inline const QString kNoSummary = QStringLiteral("   ");
inline const QString kIdleSummary = QStringLiteral("需要您在属性栏填写查询条件");

// One run of one query.
class QueryRun {
public:
    QueryRun(QueriesSession& session, const QueryEntry& entry);

    QueriesSession& session() const { return session_; }
    const QueryEntry& entry() const { return entry_; }
    // The task's key, which names its result table.
    const QString& key() const { return key_; }
    // "Select * From " and the key, what the result grid shows.
    QString wholeTable() const;
    dao::Database& db() const { return *db_; }
    // The data part of the run's session (the dictionary, the settings, the other databases).
    DataSession& data() const;
    QString connection() const;

    // The value of the condition row of that code (by its caption); empty when the bar has none.
    QString conditionValue(const QString& code) const;
    // The clause of the entry's conditions, with its guard.
    QueryClause clause() const;
    // The result or master columns: the QueryFieldList of the name or the fixed list.
    QStringList columns() const;

    // Runs the writes of the run in one transaction on the business database: the result table
    // emptied first, then `writes`. Nothing of it stays when it fails.
    void refill(const std::function<void()>& writes);
    // Binds the entry's data control to `recordSource` (the whole table by default), unless the
    // pane is loading the lines of a master row.
    void bind(const QString& recordSource = QString());
    // Counts the result table's rows and sums the entry's summary items into the summary text.
    void writeSummary();

private:
    QueriesSession& session_;
    const QueryEntry& entry_;
    QString key_;
    std::shared_ptr<dao::Database> db_;
};

// The plain procedure a catalogue row describes.
void runPlainQuery(QueryRun& run);

// GetQueryFieldList: the Shape of the row of "查询中显示的字段" with that name; empty without one.
QString GetQueryFieldList(dao::Database& settings, const QString& name);
// LoadTableColumns: the codes of the column list of a query. Only the rows of the section
// "查询中显示的字段" count; the two lists made on first use are created when missing. For
// 成品入仓库存日报表 one entry per storage place (its T22) follows. No limit on their number.
QStringList LoadTableColumns(const DataSession& data, const QString& name);

// OpenQueryTask: a new query task for the name, through the gate into a task (EnterTaskKind),
// which asks the right 查询 also while a query task is current; refused, the query shown before
// stays current and nothing opens. A name outside the catalogue opens a task without result
// table and condition rows.
void OpenQueryTask(QueriesSession& session, const QString& name);
// DispatchQuery: the query of the current task runs; the pane then loads the detail lines and
// lays itself out. A name whose procedure has not landed says so.
void DispatchQuery(QueriesSession& session);
// The property bar's "查询" of a query task: the master row memory blanked, DispatchQuery, the
// visible grids requeried, the detail lines loaded, the task state saved.
void RunQueryCommand(QueriesSession& session);
// The pane loads the lines of the master grid's current row into the detail grid (FormSub_1).
// Nothing unless both grids show and no load runs; the flag is cleared however the load ends.
void LoadDetailLines(QueriesSession& session);
// The detail statement of a master row for a catalogue entry, its number read from the master
// grid; empty when the entry has no detail source or the number is not there.
QString detailStatement(const DataSession& data, const QueryEntry& entry,
                        const std::function<std::optional<QString>(const QString&)>& masterText);
// A query task taken up again from the task bar: its view shown and its grids bound again to what
// they showed.
void RefreshQueryView(QueriesSession& session);
// Carries out a menu item of the query menus.
void RunQueryMenuItem(QueriesSession& session, MenuAction action, const QString& queryName);

// The query name of the current task: the value of the row of T189.
QString currentQueryName(WorkspaceSession& workspace);

}  // namespace biz
